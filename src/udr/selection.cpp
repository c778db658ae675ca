/*
 * Decides whether the records now in the run's buffers satisfy a report's criteria. The
 * constructor binds the criteria and groups them by prefix; each record check takes the group of
 * its prefix, and a prefix without criteria passes. Every test ends in passes, which brings the
 * value to the criterion's type through wholeOf, decimalOf or textOf and compares by operator
 * number in ordered or textual. The caller must have read the records first, since only look-ups,
 * computed fields and statistics fetch anything themselves.
 */
#include "udr/selection.h"

#include <charconv>
#include <cmath>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::udr {

using namespace vlk::dict;

std::int64_t wholeOf(const FieldValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const auto* d = std::get_if<Decimal>(&value)) return d->truncated();
    if (const auto* r = std::get_if<double>(&value)) return std::isfinite(*r) ? static_cast<std::int64_t>(*r) : 0;
    // Text is read as a whole number if every character belongs to it, else as a decimal with its
    // fraction cut, else it counts as 0. So "12" and "12.7" both give 12.
    const std::string_view text = trimmed(std::get<std::string>(value));
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && end == text.data() + text.size()) return n;
    if (const auto d = Decimal::parse(text)) return d->truncated();
    return 0;
}

Decimal decimalOf(const FieldValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return Decimal::fromInt(*i);
    if (const auto* d = std::get_if<Decimal>(&value)) return *d;
    if (const auto* r = std::get_if<double>(&value)) {
        // A real is taken at eight places, as exactly as a decimal holds it.
        if (!std::isfinite(*r)) return Decimal::fromInt(0);
        // From 1e9 up no places are kept: 1234567890.5 becomes a whole number, while 2.125 keeps
        // its fraction.
        if (std::fabs(*r) < 1e9) return Decimal::fromDouble(*r, 8);
        return Decimal::fromDouble(*r, 0);
    }
    if (const auto d = Decimal::parse(std::get<std::string>(value))) return *d;
    return Decimal::fromInt(0);
}

std::string textOf(const FieldValue& value)
{
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<Decimal>(&value)) return d->toString();
    return sqlText(SqlValue{std::get<double>(value)});
}

namespace {

template <class T>
bool ordered(std::uint8_t op, const T& field, const T& criterion)
{
    // An operator outside 1 to 6 filters nothing here; a criterion with a compareFault has already
    // been raised by passes.
    switch (op) {
    case 1: return field == criterion;
    case 2: return field < criterion;
    case 3: return field > criterion;
    case 4: return field != criterion;
    case 5: return field <= criterion;
    case 6: return field >= criterion;
    default: return true;
    }
}

bool textual(std::uint8_t op, std::string_view field, std::string_view criterion)
{
    field = clip(field);
    criterion = clip(criterion);
    switch (op) {
    case 1: return field == criterion;
    case 4: return field != criterion;
    // A blank criterion clips to an empty text, which is found at the start of any field, so
    // operator 7 then passes everything.
    case 7: return field.find(criterion) != std::string_view::npos;
    default: return true;
    }
}

char typeOf(const std::string& fieldType) { return fieldType.empty() ? ' ' : fieldType[0]; }

}  // namespace

bool passes(DataContext& ctx, const Criterion& c, const FieldValue& value)
{
    if (c.compareFault) raise(ctx, *c.compareFault);
    const ScrtRow& r = c.row;
    switch (typeOf(r.FLDTYPE)) {
    case 'D': return ordered<std::int64_t>(r.CONDOPER, wholeOf(value), r.DATVALUE.count());
    case 'T': return ordered<std::int64_t>(r.CONDOPER, wholeOf(value), r.TIMVALUE.count());
    case 'L': return ordered<std::int64_t>(r.CONDOPER, wholeOf(value), r.LOGVALUE);
    case 'N': return ordered<Decimal>(r.CONDOPER, decimalOf(value), r.NUMVALUE);
    case 'S': return textual(r.CONDOPER, textOf(value), r.STRVALUE);
    default: return true;
    }
}

bool passes(DataContext& ctx, const Criterion& c, const ComputedValue& value)
{
    if (c.compareFault) raise(ctx, *c.compareFault);
    const ScrtRow& r = c.row;
    switch (value.kind) {
    // The whole number is widened rather than the criterion cut: 5 < 5.5 holds, where 5 < 5 would
    // not.
    case ComputedKind::Whole: return ordered<Decimal>(r.CONDOPER, Decimal::fromInt(value.whole), r.NUMVALUE);
    case ComputedKind::Decimal: return ordered<Decimal>(r.CONDOPER, value.decimal, r.NUMVALUE);
    case ComputedKind::Date: return ordered<std::int64_t>(r.CONDOPER, value.date.count(), r.DATVALUE.count());
    // Only the first 80 characters take part, so a word beginning at the 81st is not found by
    // operator 7.
    case ComputedKind::Text: return textual(r.CONDOPER, std::string_view(value.text).substr(0, 80), r.STRVALUE);
    case ComputedKind::None: return true;
    }
    return true;
}

Selection::Selection(DataContext& ctx, std::vector<Criterion> criteria, Date today)
    : ctx_(ctx), criteria_(std::move(criteria)), today_(today)
{
    // Binding is done on the member, after the move, so that what is bound is the copy the tests
    // use.
    bind(criteria_, ctx_);
    for (std::size_t i = 0; i < criteria_.size(); ++i) {
        const std::string prefix(clip(criteria_[i].row.TABPREFIX));
        // Groups hold indexes in the criteria's own order: prefixes ADAMD, ADCFF, ADAMD give ADAMD
        // {0, 2} and ADCFF {1}.
        auto group = byPrefix_.begin();
        while (group != byPrefix_.end() && group->first != prefix) ++group;
        if (group == byPrefix_.end()) group = byPrefix_.insert(group, {prefix, {}});
        group->second.push_back(i);
    }
}

const std::vector<std::size_t>* Selection::rowsOf(std::string_view prefix) const
{
    prefix = clip(prefix);
    for (const auto& [p, rows] : byPrefix_)
        if (p == prefix) return &rows;
    return nullptr;
}

bool Selection::names(std::string_view prefix) const { return rowsOf(prefix) != nullptr; }

bool Selection::testField(const Criterion& c)
{
    if (!c.looksUp()) return passes(ctx_, c, valueOf(c.own));
    // Without a related record there is no value to compare, so the criterion fails even for
    // operator 4, "not equal".
    if (!PrimeLookUpRecordSelect(ctx_, c)) return false;
    return passes(ctx_, c, valueOf(c.related));
}

bool Selection::ValidateCurrentRecord(std::string_view prefix)
{
    const auto* rows = rowsOf(prefix);
    if (!rows) return true;
    for (const std::size_t i : *rows)
        if (!testField(criteria_[i])) return false;
    return true;
}

bool Selection::testComputed(const Criterion& c, const ADAMD::Record* walked)
{
    if (clip(c.row.CFFNAME).empty()) return true;
    if (c.reachFault) raise(ctx_, *c.reachFault);
    // passes would raise this too, but only after the field had been computed.
    if (c.compareFault) raise(ctx_, *c.compareFault);
    const auto& animal = ctx_.access<ADATA01A>().rec();
    return passes(ctx_, c, computeField(ctx_, *c.computed, animal.ANIMNUMB, today_, walked));
}

bool Selection::ValidateCalcFieldRecord(std::string_view prefix, const ADAMD::Record* walked)
{
    const auto* rows = rowsOf(prefix);
    if (!rows) return true;
    for (const std::size_t i : *rows)
        if (!testComputed(criteria_[i], walked)) return false;
    return true;
}

bool Selection::ValidateRelaTableRecord(std::string_view prefix)
{
    const auto* rows = rowsOf(prefix);
    if (!rows) return true;
    const auto& animal = ctx_.access<ADATA01A>().rec();
    for (const std::size_t i : *rows) {
        const Criterion& c = criteria_[i];
        // The next line dereferences statistic, so this relies on raise not returning.
        if (!c.statistic) raise(ctx_, *c.reachFault);
        // The statistic must be primed for this animal before testField reads it; when it cannot
        // be, the animal fails.
        if (!primeStatistic(ctx_, *c.statistic, animal.ANIMNUMB, animal.LACTNUMB, c.row.CFFPARAM)) return false;
        if (!testField(c)) return false;
    }
    return true;
}

bool Selection::ValidateLactationNumber() const
{
    // Goes through the criteria themselves, because byPrefix_ is keyed by the prefix alone and not
    // by the field's full name.
    for (const Criterion& c : criteria_)
        if (clip(c.row.PREFIXFIELD) == "ADOES:LACTNUMB") return true;
    return false;
}

}  // namespace vlk::udr
