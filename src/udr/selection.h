// Whether the records a report's walk stands on pass its selection. The
// criteria of one run are grouped by the record prefix they test; a member
// asks, table by table, for the record it has just read into its buffer:
// ValidateCurrentRecord for a real table's fields (plain, or through a
// look-up of the related record), ValidateCalcFieldRecord for the computed
// fields and ValidateRelaTableRecord for the related-animal statistics of
// the master animal (the record in the run's ADATA01A buffer). Every
// criterion of the prefix must hold; each walk stops at the first that
// fails. The boolean operator stored with a criterion ("And", "Stop") is
// not consulted: all criteria are joined by AND.
//
// Values are compared on what the records hold, never in SQL: a text
// without its trailing blanks, with its letter case and leading blanks; a
// number as an exact decimal; a date or a time as its count; a logical as a
// number. A related record that does not exist fails its criterion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/date.h"
#include "udr/definitions.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

class Selection {
public:
    // The criteria (numbered 1 to n) are bound to `ctx`, the run's context.
    Selection(DataContext& ctx, std::vector<Criterion> criteria, Date today = Date::today());

    bool ValidateCurrentRecord(std::string_view prefix);
    // `walked`: the master animal's record where the walk holds it itself,
    // for the computed fields to take (computeField).
    bool ValidateCalcFieldRecord(std::string_view prefix = "ADCFF", const dict::ADAMD::Record* walked = nullptr);
    bool ValidateRelaTableRecord(std::string_view prefix = "ADRAT");
    // Whether a criterion of any prefix tests "ADOES:LACTNUMB" (as written).
    bool ValidateLactationNumber() const;
    // Whether a criterion tests a field of `prefix`.
    bool names(std::string_view prefix) const;

    const std::vector<Criterion>& criteria() const { return criteria_; }

private:
    const std::vector<std::size_t>* rowsOf(std::string_view prefix) const;
    // One criterion as a plain or look-up test of the records in their buffers.
    bool testField(const Criterion& c);
    bool testComputed(const Criterion& c, const dict::ADAMD::Record* walked);

    DataContext& ctx_;
    std::vector<Criterion> criteria_;
    Date today_;
    std::vector<std::pair<std::string, std::vector<std::size_t>>> byPrefix_;
};

// The single tests: `value` against the criterion's value by its type and
// operator (an operator the type does not admit is the criterion's fault,
// raised here).
bool passes(DataContext& ctx, const Criterion& criterion, const FieldValue& value);
bool passes(DataContext& ctx, const Criterion& criterion, const ComputedValue& value);

// Values as the engine compares, prints and sorts them.
std::int64_t wholeOf(const FieldValue& value);
Decimal decimalOf(const FieldValue& value);
std::string textOf(const FieldValue& value);

}  // namespace vlk::udr
