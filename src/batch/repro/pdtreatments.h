// The health records a batch examination leaves on a ewe: the health
// activity, the ovary (PD batch) or post-partum examination with its findings,
// one treatment per treatment line of hers in WRKTAB08 and the dose off the
// dispensary's stock; the recheck a result asks for; and what a treatment
// line takes as it is made (its location, follow-up and cost).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/tablemanager.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// What the batch gives every ewe's records.
struct ExaminationParticulars {
    Date examDate;
    std::uint32_t activity = 0;  // GUAHA:AHNUMBER
    std::string fupType;
    Date fupDate;
    std::uint16_t examiner = 0;
    Date treatDate;
    Time treatTime;
    std::uint16_t treater = 0;
};

// Which examination record the batch writes, and the steps its failures
// report under.
enum class ExaminationKind { Ovary, PostPartum };
struct ExaminationSteps {
    std::string_view procedure;
    std::uint16_t activityNumber, activityAdd, examNumber, examAdd, treatmentNumber, treatmentAdd, stock;
};

// "R" and "1" to "4" ask for a recheck; "C" is clean.
bool asksRecheck(std::string_view result);
// The days of the recheck option "1" to "4" the row's result chose (by
// WRK2:PPRDAYS); 0 for "C", "R" or an option out of range.
std::uint16_t recheckDays(const dict::WRK2::Record& row);
// A period the examination's one-byte field cannot hold is refused with the
// reason rather than stored cut.
std::optional<std::string> recheckRefusal(const dict::WRK2::Record& row);

// Inside the caller's write scope. The PD batch writes nothing for a ewe
// with neither an examination type nor treatment lines, and an ovary record
// only with an examination type; the post-partum batch always writes both
// records. The row's WRK2:DAYSPPR takes the recheck days. False when nothing
// was written.
//
// `numbers`, one for a whole pass whose records of these tables all come
// through here: each kind's number is taken (highest + 1) at its first record
// inside the pass's scope, which holds the write lock, and counts on from
// there. Without it every record takes its number anew.
struct ExaminationNumbers {
    std::uint32_t activity = 0;
    std::uint32_t examination = 0;
    std::uint32_t treatment = 0;
};
// What postExamination and recheckRefusal read and write of the row beside
// its animal: the examination's type, result, findings, remarks and recheck days.
inline constexpr ReadField ExaminationFields[] = {
    dict::WRK2::EXAMTYPE,  dict::WRK2::PPRESULT,  dict::WRK2::HEATSPOT,  dict::WRK2::Remarks,   dict::WRK2::DAYSPPR,
    dict::WRK2::PPRDAYS,   dict::WRK2::PPRDAYS1,  dict::WRK2::PPRDAYS2,  dict::WRK2::PPRDAYS3,  dict::WRK2::PPRDAYS4,
    dict::WRK2::UTERUSSTS, dict::WRK2::LOVARYSTS, dict::WRK2::ROVARYSTS, dict::WRK2::LOFOSTS,   dict::WRK2::ROFOSTS,
    dict::WRK2::LOCLSTS,   dict::WRK2::ROCLSTS};
// Inside the pass's write scope: the reason the ewe's row is refused when a
// treatment line of hers names a dispensary item another station deleted
// since (deletedItemRefusal), or gives a dose its item's stock as now stored
// cannot take (stockUnitsRefusal); nullopt otherwise.
std::optional<std::string> treatmentLinesRefusal(DataContext& ctx, std::uint32_t ewe, std::string_view procedure,
                                                 std::uint16_t step);
bool postExamination(DataContext& ctx, const ExaminationParticulars& p, const dict::ADAMD::Record& ewe,
                     dict::WRK2::Record& row, ExaminationKind kind, const ExaminationSteps& steps,
                     std::string_view login, ExaminationNumbers* numbers = nullptr);

// The location of a new treatment line: the udder-quarter code "999" except
// for the mastitis and udder categories, which leave it to the user.
struct TreatmentLocation {
    std::string code;
    std::uint16_t number = 0;
    friend bool operator==(const TreatmentLocation&, const TreatmentLocation&) = default;
};
TreatmentLocation GetTreatmentLocation(DataContext& ctx, std::string_view category);

// The follow-up of a treatment line by the item's repeat unit; a unit the
// items do not use leaves `current` as it stands.
struct FollowUpMoment {
    Date date;
    Time time;
    friend bool operator==(const FollowUpMoment&, const FollowUpMoment&) = default;
};
FollowUpMoment CalcFollowUpDateTime(std::string_view units, std::uint16_t interval, Date treated, Time time,
                                    FollowUpMoment current);

// The dose at the price of the item's latest purchase on or before the
// treatment date, to the cent; 0 without one.
Decimal CalcTreatmentCost(DataContext& ctx, std::uint32_t item, Date treated, const Decimal& dose);

}  // namespace vlk::batch
