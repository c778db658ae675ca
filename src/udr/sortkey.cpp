/*
 * Builds the sort key of a report row, one slice per call, and settles the key the row finally
 * keeps. BUILDSORTFIELDSTRING fetches a column's value as text, from a stored field or a computed
 * one, and lays it over the letters from the key's next position; SortKey carries the position
 * from call to call, so the columns must be passed in their sort order. skip moves the position on
 * without writing. rowKey comes last and falls back on the row's number when no slice held
 * anything.
 */
#include "udr/sortkey.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"
#include "udr/selection.h"

namespace vlk::udr {

namespace {

// Added to numbers before they go through the picture, since a minus sign would not compare in
// order: -5.25 becomes 999999994.7499 and 3 becomes 1000000002.9999, which sort rightly as text.
const Decimal kNumberOffset = Decimal::fromUnits(9999999999999, 4);   // 999999999.9999

char typeOf(const ReportColumn& c) { return c.row.FLDTYPE.empty() ? ' ' : c.row.FLDTYPE[0]; }

std::string throughSortPicture(const ReportColumn& c, const FieldValue& value)
{
    // Without a sort picture the value's plain text is the slice, still padded or cut to the width
    // later.
    if (!c.sortPicture) return textOf(value);
    return std::visit([&](const auto& v) { return c.sortPicture->format(v); }, value);
}

// Leading blanks go first, so that an indented text sorts by its first letter; the cut counts
// letters, not bytes.
std::string cutText(const ReportColumn& c, std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(utf8Prefix(text, c.row.SORTWIDTH));
}

std::optional<std::string> fieldSlice(const ReportColumn& c)
{
    const FieldValue value = valueOf(c.looksUp() ? c.shown : c.own);
    switch (typeOf(c)) {
    case 'D':
    case 'L':
    case 'T': return throughSortPicture(c, value);
    // The sum is rounded to four decimals, as many as the offset itself has.
    case 'N': return throughSortPicture(c, FieldValue{(decimalOf(value) + kNumberOffset).rounded(4)});
    case 'S': return cutText(c, textOf(value));
    default: return std::nullopt;
    }
}

std::optional<std::string> computedSlice(DataContext& ctx, const ReportColumn& c, std::uint32_t animal, Date today,
                                         const dict::ADAMD::Record* walked)
{
    // No value at all leaves the slice blank, while the caller still moves the position on by the
    // width.
    if (!c.computed || *c.computed == ComputedField::Dummy) return std::nullopt;
    const ComputedValue v = computeField(ctx, *c.computed, animal, today, walked);
    switch (v.kind) {
    // Whole numbers get the same offset as decimals, fraction included: 7 becomes 1000000006.9999.
    case ComputedKind::Whole: return throughSortPicture(c, FieldValue{Decimal::fromInt(v.whole) + kNumberOffset});
    case ComputedKind::Decimal: return throughSortPicture(c, FieldValue{(v.decimal + kNumberOffset).rounded(4)});
    case ComputedKind::Date: return throughSortPicture(c, FieldValue{std::int64_t{v.date.count()}});
    case ComputedKind::Text: return cutText(c, v.text);
    case ComputedKind::None: break;
    }
    return std::nullopt;
}

}  // namespace

void BUILDSORTFIELDSTRING(DataContext& ctx, const ReportColumn& c, bool found, std::uint32_t animal, Date today,
                          SortKey& key, const dict::ADAMD::Record* walked)
{
    const std::size_t width = c.row.SORTWIDTH;
    // From position 1 a width of 12 gives last 12 and then next 13. A width of 0 gives last below
    // next, so nothing is written and the position stays.
    key.last = static_cast<std::uint16_t>(std::min<std::size_t>(std::size_t(key.next) + width - 1, kKeyWidth));
    std::string_view name = c.row.CFFNAME;
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    std::optional<std::string> value;
    // A blank name is a plain field and needs no record found; a name starting with CFF is
    // computed, whatever `found` says; any other name is a related animal's field and is read only
    // when its record was found.
    if (clip(name).empty())
        value = fieldSlice(c);
    else if (name.substr(0, 3) == "CFF")
        value = computedSlice(ctx, c, animal, today, walked);
    else if (found)
        value = fieldSlice(c);
    if (value && key.last >= key.next) {
        // Positions count letters: a slice takes as many as its width
        // whatever bytes they need, so a key compares slice by slice.
        const std::size_t letters = std::size_t(key.last - key.next + 1);
        const std::string slice = padded(*value, letters);
        if (key.text.empty()) key.text.assign(kKeyWidth, ' ');
        // Letter positions are turned into byte offsets on the text as it stands, because earlier
        // slices may hold letters of several bytes.
        const std::size_t from = utf8Prefix(key.text, std::size_t(key.next - 1)).size();
        const std::size_t to = utf8Prefix(key.text, std::size_t(key.last)).size();
        key.text.replace(from, to - from, slice);
        if (slice.find_first_not_of(' ') != std::string::npos) key.blank = false;
    }
    // Stops at 255, where open() turns false; a slice started there would share the last letter.
    key.next = static_cast<std::uint16_t>(std::min<std::size_t>(std::size_t(key.last) + 1, kKeyWidth));
}

void SortKey::skip(std::uint16_t width)
{
    last = static_cast<std::uint16_t>(std::min<std::size_t>(std::size_t(next) + width - 1, kKeyWidth));
    next = static_cast<std::uint16_t>(std::min<std::size_t>(std::size_t(last) + 1, kKeyWidth));
}

std::string rowKey(SortKey key, std::uint32_t rowNumber)
{
    if (!key.blank) return std::move(key.text);
    // Row 42 becomes 0000000000042; the leading zeros make the text order the number order.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%013u", rowNumber);
    return digits;
}

std::string GetStringFieldPicture(std::uint16_t width)
{
    if (width < 1 || width > 80) return "@s80";
    return "@s" + std::to_string(width);
}

}  // namespace vlk::udr
