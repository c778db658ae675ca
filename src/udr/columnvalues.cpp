#include "udr/columnvalues.h"

#include "dictionary/generated/ADATA01A.h"
#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"
#include "runtime/textlinefile.h"
#include "udr/selection.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

char typeOf(const ReportColumn& c) { return c.row.FLDTYPE.empty() ? ' ' : c.row.FLDTYPE[0]; }

std::size_t numberOf(const ReportColumn& c) { return c.row.SEQNUMB > 0 ? std::size_t(c.row.SEQNUMB) : 0; }

// A number its commas push past the column's picture (65,535 in "@n5")
// prints without them, as wide as the column: never as "#" for a value the
// field holds and its picture's digits show.
std::string throughPicture(const ReportColumn& c, const FieldValue& value)
{
    if (!c.picture) return textOf(value);
    const auto through = [&value](const Picture& picture) {
        return std::visit([&](const auto& v) { return picture.format(v); }, value);
    };
    std::string shown = through(*c.picture);
    if (c.picture->grouping() && c.picture->overflowed(shown)) {
        std::string plain = through(c.picture->ungrouped());
        if (!c.picture->overflowed(plain)) return plain;
    }
    return shown;
}

// A line break typed in a name or a remark prints as one blank, as the
// export writes it: a print line holds no break.
std::string cutText(const ReportColumn& c, std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return oneLine(utf8Prefix(text, c.row.PRTWIDTH));
}

std::string computedText(const ReportColumn& c, const ComputedValue& v)
{
    switch (v.kind) {
    case ComputedKind::Whole: return throughPicture(c, FieldValue{v.whole});
    case ComputedKind::Decimal: return throughPicture(c, FieldValue{v.decimal});
    case ComputedKind::Date: return throughPicture(c, FieldValue{std::int64_t{v.date.count()}});
    case ComputedKind::Text: return cutText(c, v.text);
    case ComputedKind::None: break;
    }
    return {};
}

}  // namespace

void ColumnTotals::add(std::size_t column, const Decimal& value)
{
    if (column < 1 || column > kMostColumns) return;
    Decimal& sum = sums[column - 1];
    sum = (sum + value).rounded(4);
}

void ReportRow::store(std::size_t column, std::string text)
{
    if (column < 1 || column > kMostColumns) return;
    // 80 letters, not bytes: a name of letters beyond ASCII keeps them all,
    // none cut in half.
    if (text.size() > kCellWidth) text.resize(utf8Prefix(text, kCellWidth).size());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (cells.size() < column) cells.resize(column);
    cells[column - 1] = std::move(text);
}

bool totalled(const ReportColumn& c)
{
    return typeOf(c) == 'N' && (c.row.SUMAVGFLD == "S" || c.row.SUMAVGFLD == "A");
}

std::string columnText(const ReportColumn& c, const FieldValue& value)
{
    switch (typeOf(c)) {
    case 'D':
    case 'L':
    case 'T':
    case 'N': return throughPicture(c, value);
    case 'S': {
        if (const auto* text = std::get_if<std::string>(&value)) return cutText(c, *text);
        return cutText(c, textOf(value));
    }
    default: return {};
    }
}

void ExtPrimaryTableFieldReport(const ReportColumn& c, ReportRow& row, ColumnTotals& totals)
{
    // A text is cut from the buffer as it stands; no text is totalled.
    if (typeOf(c) == 'S')
        if (const std::string* text = textIn(c.own)) return row.store(numberOf(c), cutText(c, *text));
    const FieldValue value = valueOf(c.own);
    row.store(numberOf(c), columnText(c, value));
    if (totalled(c)) totals.add(numberOf(c), decimalOf(value));
}

void ExtLookUpTableFieldReport(const ReportColumn& c, ReportRow& row)
{
    row.store(numberOf(c), columnText(c, valueOf(c.shown)));
}

void ExtCalculatedFieldReport(DataContext& ctx, const ReportColumn& c, std::uint32_t animal, Date today,
                              ReportRow& row, ColumnTotals& totals, const ADAMD::Record* walked)
{
    if (c.reachFault || !c.computed) raise(ctx, *c.reachFault);
    const ComputedValue v = computeField(ctx, *c.computed, animal, today, walked);
    if (totalled(c) && v.kind == ComputedKind::Whole) totals.add(numberOf(c), Decimal::fromInt(v.whole));
    if (totalled(c) && v.kind == ComputedKind::Decimal) totals.add(numberOf(c), v.decimal);
    if (c.storeFault) raise(ctx, *c.storeFault);
    row.store(numberOf(c), computedText(c, v));
}

bool ExtRelatedAnimalFieldReport(DataContext& ctx, const ReportColumn& c, const ADAMD::Record& animal, ReportRow& row,
                                 ColumnTotals& totals)
{
    if (!c.statistic) raise(ctx, *c.reachFault);
    if (!primeStatistic(ctx, *c.statistic, animal.ANIMNUMB, animal.LACTNUMB, c.row.CFFPARAM)) return false;
    if (!c.looksUp())
        ExtPrimaryTableFieldReport(c, row, totals);
    else if (PrimeLookUpRecordExport(ctx, c))
        ExtLookUpTableFieldReport(c, row);
    return true;
}

}  // namespace vlk::udr
