// The examination detail forms of the PD results and post-partum batches
// without their windows: one row of the window's own WRKTAB02 shown as the
// findings of its examination, each status a position in the window's own
// status-code list, and OK writing them back into the row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/repro/pdresultscells.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// The seven findings in the order OK writes them, each with its list.
struct ExamFinding {
    StatusList list;
    std::string dict::WRK2::Record::*code;
    std::uint16_t dict::WRK2::Record::*number;
};
const std::array<ExamFinding, 7>& examFindings();

// The captions of a list's radios: " CODE - " and the description cut to
// the room the form gives it (the uterus's 45, or 35 when it holds more
// than 15 codes; the ovary's, follicle's and corpus's 20).
std::vector<std::string> statusCaptions(const StatusCodeQueues& queues, StatusList list);

struct ExamForm {
    std::int64_t rowid = 0;
    std::string examType;
    std::string heatSpot;     // the PD form's heat aid, "N" or "Y"
    std::uint8_t recheck = 0;  // 0 clean, 1 next visit, 2 to 5 the periods 1 to 4, NoRecheck none chosen
    std::array<std::uint8_t, 7> findings{};  // positions in their lists, 0 none
    std::string remarks;
    std::array<std::string, 4> periodCaptions;
    std::array<bool, 4> periodOpen{};
    bool findingsOpen = true;  // the post-partum form's findings follow its result
};
inline constexpr std::uint8_t NoRecheck = 255;

// CapturePDEResults: the row of `intNumb`; nothing for 0. A row never
// examined opens clean with the flock's examination type (or rectal), no
// heat aid and nothing found, whatever the row holds.
std::optional<ExamForm> openPDExamForm(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues);
void savePDExamForm(DataContext& ctx, const ExamForm& form, const StatusCodeQueues& queues);

// CapturePPEResults: as the PD form without the heat aid; the result leads,
// its findings open only for a recheck. A row without its flock's
// parameters ends the procedure.
inline constexpr std::string_view PostPartumFormProcedure = "CapturePPEResults";
inline constexpr std::string_view PDFormProcedure = "CapturePDEResults";
std::optional<ExamForm> openPPExamForm(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues);
// Choosing clean clears the findings and closes them; any recheck opens them.
void chooseRecheck(ExamForm& form, std::uint8_t recheck);
// OK: the row marked for posting with its result and findings.
void savePPExamForm(DataContext& ctx, const ExamForm& form, const StatusCodeQueues& queues);

}  // namespace vlk::batch
