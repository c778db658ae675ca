// What the examination batches' rows take cell by cell, and the lists they
// take it from: the uterus, ovary, follicle and corpus luteum status codes
// (one set per window, loaded as it opens and read by its detail form), the
// checks of the result, examination type, heat aid and status cells, and
// the treatment lines of a ewe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/repro/pdresultscompile.h"
#include "dictionary/generated/WRKTAB08.h"
#include "runtime/recordio.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

using Refusal = std::optional<std::string>;

struct StatusCode {
    std::uint8_t index = 0;  // its rank in code order, 1 upwards
    std::uint16_t number = 0;
    std::string code;
    std::string description;
};
enum class StatusList { Uterus, Ovary, Follicle, Corpus };
struct StatusCodeQueues {
    std::array<std::vector<StatusCode>, 4> lists;
    const std::vector<StatusCode>& of(StatusList list) const { return lists[static_cast<int>(list)]; }
    const StatusCode* byIndex(StatusList list, std::uint8_t index) const;
    const StatusCode* byNumber(StatusList list, std::uint16_t number) const;
};
// The user codes of "UTS" (30 at most), "OVA", "FOL" and "CLS" (15 each) in
// code order; a list with more is told once and takes the first it can hold.
StatusCodeQueues loadStatusCodeQueues(DataContext& ctx);

// How a cell of the row starts: a row without a mark (or the edit the double
// click started) is left; a row not marked not pregnant reaches only its
// remarks.
enum class CellStart { Abandon, MoveOn, Edit };
CellStart startPDCell(const dict::WRK2::Record& row, bool remarks, bool& skipEdit);

// The result cell: "C" when blank before the edit; "C", "R" and the recheck
// options the row's flock offers are taken, the option's number kept.
// `cleanText` is the batch's own words for "C".
std::string resultBefore(std::string_view current);
Refusal acceptResult(dict::WRK2::Record& row, std::string_view text, std::string_view cleanText);
inline constexpr std::string_view PDCleanText = "(Clean Uterus - No Recheck)";

// The examination type: blank takes the flock's default before the edit.
std::string examTypeBefore(DataContext& ctx, const dict::WRK2::Record& row);
Refusal acceptExamType(dict::WRK2::Record& row, std::string_view text);
// The heat detection aid: "N" when blank before the edit.
Refusal acceptHeatSpot(dict::WRK2::Record& row, std::string_view text);

// The seven status cells with their category and number field.
struct StatusCell {
    FieldId code;
    FieldId number;
    std::string_view category;
    StatusList list;
};
const std::array<StatusCell, 7>& statusCells();
// A status cell left: blank takes number 0; a number is written with three
// figures; a code of the category is taken with its number. False when the
// category has no such code, for the user to choose one.
bool acceptStatusCode(DataContext& ctx, dict::WRK2::Record& row, const StatusCell& cell, std::string_view text);

// The treatment lines of a ewe: only a ewe found not pregnant takes them.
Refusal pdMayTreat(const dict::WRK2::Record& row);
// Her lines replaced by one per item chosen, each with the item's dose,
// repeats and withdrawal, its follow-up from the batch's treatment date and
// time, its cost and the location of `category`, in one work-only scope.
void insertTreatmentLines(DataContext& ctx, const ExaminationBatch& p, std::string_view category,
                          std::uint32_t ewe, const std::vector<std::uint32_t>& items, std::string_view procedure);
void deleteTreatmentLines(DataContext& ctx, std::uint32_t ewe, std::string_view procedure);
// A line's dose typed: its cost anew from the item and the batch's
// treatment date (a line without an item keeps its cost).
void costDosage(DataContext& ctx, const ExaminationBatch& p, dict::WRK8::Record& line);
// A line's dose edited: its cost anew.
void changeDosage(DataContext& ctx, const ExaminationBatch& p, std::int64_t line, const Decimal& dose,
                  std::string_view procedure);

}  // namespace vlk::batch
