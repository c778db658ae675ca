// The PD results batch window's rules without the window: the particulars
// as each is left, and the marks of the rows (pregnant with the number of
// foetuses, not pregnant, re-check, none), each in one work-only scope over
// the window's own WRKTAB02 and the ewe's treatment lines in WRKTAB08.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/repro/pdresultscompile.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// A refusal's text; an empty text keeps the focus without a message.
using Refusal = std::optional<std::string>;

// The PD date left: none keeps the focus; a date after today is refused and
// takes the treatment date with it; otherwise an empty treatment date takes it.
Refusal acceptPDDate(PDParticulars& p, Date today);
// The next visit must come after the PD date.
Refusal acceptNextVetDate(const PDParticulars& p);
// The treatment time left: none is taken; a time to come on today is
// refused; a time changed from `entered` gives every treatment line its
// follow-up anew.
Refusal acceptTreatmentTime(DataContext& ctx, ExaminationBatch& p, Date today, Time now, Time entered,
                            std::string_view procedure = PDProcedure);
// The activity of the batch's category by its code, with its description
// and no follow-up; false when the category has no such activity.
bool acceptActivity(DataContext& ctx, ExaminationBatch& p, std::string_view code);
// The operators by number, each with the responsibility the batch needs
// ("006" PD or "019" post partum, "007" treatment); a refusal is told and
// the operator stays.
struct ExaminerResponsibility {
    std::string_view code;
    std::string_view procedure;
    std::string_view codeMessage;
    std::string_view refusal;
};
inline constexpr ExaminerResponsibility PDExaminer{
    "006", PDProcedure, "Unable the read Pregnancy Determination System Code record",
    "This Operator does not have the Pregnancy Determination Responsibility"};
bool acceptExaminer(DataContext& ctx, ExaminationBatch& p, std::uint16_t number,
                    const ExaminerResponsibility& needed = PDExaminer);
bool acceptTreater(DataContext& ctx, ExaminationBatch& p, std::uint16_t number,
                   std::string_view procedure = PDProcedure);
// Entering an empty treatment operator copies the examiner.
void enterTreater(ExaminationBatch& p);

// The single-row marks of the row `rowid`; each sets the unposted reminder.
// Pregnant: `foetuses` (1 to 6), the findings cleared and her treatment
// lines deleted. Not pregnant: no foetuses, all else kept. Re-check: no
// foetuses, the findings cleared, remarks and lines kept. Deselect: no mark,
// findings, remarks and lines gone, the foetuses left.
void markPregnant(DataContext& ctx, PDParticulars& p, std::int64_t rowid, std::uint8_t foetuses);
void markNotPregnant(DataContext& ctx, PDParticulars& p, std::int64_t rowid);
void markRecheck(DataContext& ctx, PDParticulars& p, std::int64_t rowid);
void deselectRow(DataContext& ctx, std::int64_t rowid);
// The double click: none, pregnant, not pregnant, re-check and none again; a
// step to anything but not pregnant clears what was examined and her lines.
void cycleMark(DataContext& ctx, PDParticulars& p, std::int64_t rowid);

// The marks of every row, asked first when rows hold another mark (No
// changes nothing: false). Deselecting clears the reminder; all pregnant
// (single) clears remarks and findings and leaves the treatment lines.
bool deselectAll(DataContext& ctx, PDParticulars& p);
bool markAllPregnant(DataContext& ctx, PDParticulars& p);
bool markAllNotPregnant(DataContext& ctx, PDParticulars& p);

// While the batch holds treatment lines, their time must be given.
bool treatmentTimeRequired(DataContext& ctx);

}  // namespace vlk::batch
