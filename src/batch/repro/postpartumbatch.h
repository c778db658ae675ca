// The post-partum batch window's rules without the window: the next visit as
// it is left, Enter All Clean, Clear, the highlight on a row left unmarked,
// and the cells of the result, examination type and findings, which a posted
// row no longer takes.
#pragma once

#include <cstdint>
#include <string_view>

#include "batch/repro/pdresultsbatch.h"
#include "batch/repro/pdresultscells.h"
#include "batch/repro/postpartumcompile.h"

namespace vlk::batch {

inline constexpr ExaminerResponsibility PostPartumExaminer{
    "019", PostPartumProcedure, "Unable the read Post Partum Examination System Code record",
    "This Operator does not have the Post Partum Examination Responsibility"};
inline constexpr std::string_view PostPartumCleanText = "(Clean Uterus)";

// The next visit must come after the examination date, and be given.
Refusal acceptPostPartumNextVisit(const PostPartumParticulars& p);

// Every open row found clean, examined as her flock's default ("S" without
// one), findings and remarks cleared; the treatment lines stay.
void enterAllClean(DataContext& ctx, PostPartumParticulars& p);
// An open row's result, examination, findings, remarks and lines taken back.
void clearPostPartumRow(DataContext& ctx, std::int64_t rowid);
// A row highlighted without a result loses its treatment lines.
void highlightPostPartumRow(DataContext& ctx, std::int64_t rowid);

// A row carries a result the posting takes: "C", "R" or "1" to "4".
bool postPartumMarked(const dict::WRK2::Record& row);
// The result cell left: blank takes the mark off; a result the flock offers
// marks the row, and one that asks no recheck clears the findings.
Refusal acceptPostPartumResult(PostPartumParticulars& p, dict::WRK2::Record& row, std::string_view text);
// The examination type before its edit (blank takes the flock's default)
// and after it: "S", "R" or "T", left blank only on a recheck.
std::string postPartumExamTypeBefore(DataContext& ctx, const dict::WRK2::Record& row);
Refusal acceptPostPartumExamType(dict::WRK2::Record& row, std::string_view text);
// How a cell of the row starts: a posted row is passed over; without a
// result the examination type, and without a recheck the findings, are
// emptied and passed over.
enum class PostPartumCell { Result, ExamType, Finding, Remarks };
CellStart startPostPartumCell(dict::WRK2::Record& row, PostPartumCell cell, const StatusCell* finding = nullptr);
// Whether the cell takes the focus as the row stands (its start above,
// nothing changed).
bool postPartumCellOpen(const dict::WRK2::Record& row, PostPartumCell cell, const StatusCell* finding = nullptr);
// The result left in place: as acceptPostPartumResult, and what the result
// closed (the examination type without a result, the findings without a
// recheck) emptied as the edit passes over it.
Refusal leavePostPartumResult(PostPartumParticulars& p, dict::WRK2::Record& row, std::string_view text);
// Only a marked ewe takes treatment lines.
Refusal postPartumMayTreat(const dict::WRK2::Record& row);

}  // namespace vlk::batch
