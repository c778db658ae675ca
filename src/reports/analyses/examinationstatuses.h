// What the prints of the examination batches share: the findings of a batch
// of ovary and uterus examinations counted per user code (uterus statuses
// per animal, ovary, corpus luteum and follicle statuses per left and right
// side) and their four dissections on paper, each printed only when it holds
// an entry, uterus and ovary in the order of their code, corpus luteum and
// follicle in the order of their number; the page with its two heading
// lines; a batch row's animal; and the menu's window asking for a period.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportoptions.h"
#include "reportengine/reportvalues.h"
#include "runtime/date.h"
#include "runtime/readscope.h"

namespace vlk {
class DataContext;
class WriteScope;
}

namespace vlk::reports {

class HandDrivenRun;

struct StatusEntry {
    std::uint16_t number = 0;
    std::string code;
    std::string description;
    std::uint32_t left = 0;   // the uterus's animals
    std::uint32_t right = 0;
};

class StatusDissection {
public:
    // Status 0 counts nowhere; a new entry takes its user code's text.
    void count(DataContext& ctx, std::uint16_t number, bool right = false);
    bool empty() const { return entries_.empty(); }
    std::vector<StatusEntry> byNumber() const;
    std::vector<StatusEntry> byCode() const;

private:
    std::map<std::uint16_t, StatusEntry> entries_;
};

// The seven statuses of one examination, as its record holds them.
struct ExaminationStatuses {
    std::uint16_t uterus = 0, leftOvary = 0, rightOvary = 0, leftFollicle = 0, rightFollicle = 0, leftCorpus = 0,
                  rightCorpus = 0;
};

struct StatusFindings {
    StatusDissection uterus, ovary, corpus, follicle;
    void count(DataContext& ctx, const ExaminationStatuses& s);
    bool empty() const { return uterus.empty() && ovary.empty() && corpus.empty() && follicle.empty(); }
};

// The heads and lines of the four dissections, 190 mm across, and the
// variables their lines print.
std::vector<Band> statusDissectionBands();
std::vector<std::string> statusDissectionVariables();
// Prints each dissection with an entry, each followed by the band `rule`.
void printStatusDissections(HandDrivenRun& run, const StatusFindings& findings, std::string_view rule);

// A portrait page 190 mm across with the heading LOC:HEAD00 over LOC:HEAD01
// and the footer's date and page; the caller's bands go between.
ReportLayout examinationPrintLayout(std::string name, std::vector<Band> bands, std::vector<std::string> variables);
// "<single> dd/mm/yyyy" without an end, "<range> dd/mm/yyyy to dd/mm/yyyy" with one.
std::string examinationPeriod(std::string_view single, std::string_view range, Date start, std::optional<Date> end);
void setExaminationHeading(ReportVariables& vars, std::string title, std::string period, Date today);

// The animal of a batch row; one not on file is told, with no read lock
// held, and passed over.
std::optional<dict::ADAMD::Record> batchRowAnimal(DataContext& ctx, const dict::WRK2::Record& row);

// The menu's rows: the context's WRKTAB02 emptied, then in one work-only
// scope a posted row for each candidate the caller hands in turn, as it
// walks its records, that `fill` takes; an animal enters once, with the
// first candidate taken. Nothing is held but the row in hand, whatever the
// period, and the reads of every 256 candidates, the caller's walk among
// them, share one read lock. A missing animal or a failed write ends
// `procedure`.
class PeriodRows {
public:
    PeriodRows(DataContext& ctx, std::string_view procedure);
    ~PeriodRows();
    PeriodRows(const PeriodRows&) = delete;
    PeriodRows& operator=(const PeriodRows&) = delete;

    void add(std::uint32_t animal, const std::function<bool(const dict::ADAMD::Record&, dict::WRK2::Record&)>& fill);
    // Commits the rows and gives how many were written.
    std::uint32_t finish();

private:
    DataContext& ctx_;
    std::string procedure_;
    std::unique_ptr<WriteScope> scope_;
    std::optional<ReadBlocks> reading_;
    std::uint32_t written_ = 0;
};

// The start and end date of the menu's print: a start after today or an end
// before the start is refused, then `build` fills the rows of the period in
// `ctx`'s work table on the window's worker, a step of its progress for
// every record it reads, and a period without any is refused with `none`,
// the dates `emptied` (0 the start, 1 the end) for another.
using PeriodBuild = std::function<std::uint32_t(DataContext& worker, Date start, Date end, WorkerProgress& progress)>;
ReportOptions examinationPeriodOptions(std::string startPrompt, Date today, DataContext& ctx, PeriodBuild build,
                                       std::string none, std::vector<std::size_t> emptied);

}  // namespace vlk::reports
