/*
 * Moves values between records in memory, laid out as a TableDecl describes, and SQLite columns,
 * display text or typed input. One path asks the table for an element's address on each access;
 * the other works from ColumnSlots, offsets taken once from a sample record, which RowFill
 * arranges to read, compare, copy, clear and normalise whole rows. Decimals go to and from the
 * database as a whole count of units in the field's places. A record must be normalised before
 * bindSlot() binds its texts. Loading pulls an integer outside its range to the nearest value,
 * while setFieldValue() refuses it.
 */
#include "runtime/recordio.h"
#include "runtime/slotstore.h"

#include <cstdio>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/date.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/textencoding.h"

namespace vlk {
namespace {

// The cast is unchecked: T must be the very type the record holds for this field (std::string,
// float, double or Decimal), so callers look at the field's type first. The reference points into
// the record itself.
template <class T>
T& at(const TableDecl& decl, void* record, int field, int element)
{
    return *static_cast<T*>(decl.fieldAddress(record, field, element));
}

// fieldAddress() takes a mutable pointer, hence the const_cast; constness is put back on the
// result, so nothing is written through it.
template <class T>
const T& at(const TableDecl& decl, const void* record, int field, int element)
{
    return *static_cast<const T*>(decl.fieldAddress(const_cast<void*>(record), field, element));
}

// The index is not checked, and a negative one would turn into a huge subscript. Code that also
// handles memos, such as columnSlot(), tests the sign before it comes here.
const FieldDecl& fieldOf(const TableDecl& decl, int field)
{
    return decl.fields[static_cast<std::size_t>(field)];
}

// Range of the integer types, for assignments by name.
bool integerFits(FieldType type, std::int64_t v)
{
    // DATE and TIME are held as 32-bit counts and share the bounds of LONG. Types with no integer
    // range of their own pass, so the answer means something only for an integer field.
    switch (type) {
    case FieldType::BYTE: return v >= 0 && v <= 255;
    case FieldType::SHORT: return v >= -32768 && v <= 32767;
    case FieldType::USHORT: return v >= 0 && v <= 65535;
    case FieldType::LONG:
    case FieldType::DATE:
    case FieldType::TIME: return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    case FieldType::ULONG: return v >= 0 && v <= std::numeric_limits<std::uint32_t>::max();
    default: return true;
    }
}

bool isText(FieldType t)
{
    return t == FieldType::STRING || t == FieldType::CSTRING;
}

bool isReal(FieldType t)
{
    return t == FieldType::SREAL || t == FieldType::REAL || t == FieldType::BFLOAT4;
}

// Several field types share a slot kind where they are held alike: SREAL and BFLOAT4 are both a
// float in memory, STRING and CSTRING both a std::string. The mapping is therefore one way: a kind
// does not tell which declared type it came from.
SlotKind slotKindOf(FieldType t)
{
    switch (t) {
    case FieldType::BYTE: return SlotKind::Byte;
    case FieldType::SHORT: return SlotKind::Short;
    case FieldType::USHORT: return SlotKind::UShort;
    case FieldType::DATE: return SlotKind::Date;
    case FieldType::TIME: return SlotKind::Time;
    case FieldType::LONG: return SlotKind::Long;
    case FieldType::ULONG: return SlotKind::ULong;
    case FieldType::SREAL:
    case FieldType::BFLOAT4: return SlotKind::Float;
    case FieldType::REAL: return SlotKind::Double;
    case FieldType::DECIMAL: return SlotKind::Decimal;
    case FieldType::STRING:
    case FieldType::CSTRING: return SlotKind::Text;
    }
    // Reached only by a value that is none of the enumerators listed.
    return SlotKind::Long;
}

// Clamps before it narrows, so 3000000000 gives 2147483647 and not the negative number its low 32
// bits would spell.
std::int32_t clamped32(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A stored integer outside its field's range (a damaged row: typed and
// restored values are checked) reads as the nearest value the field holds,
// never wrapped round into a different, plausible-looking number.
void storeSaturated(SlotKind kind, void* at, std::int64_t v)
{
    // The width written follows from the kind alone, so `at` must point to a slot of exactly that
    // kind. For a Byte, 300 is stored as 255 and -5 as 0.
    switch (kind) {
    case SlotKind::Byte: *static_cast<std::uint8_t*>(at) = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); break;
    case SlotKind::Short:
        *static_cast<std::int16_t*>(at) = static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
        break;
    case SlotKind::UShort:
        *static_cast<std::uint16_t*>(at) = static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535));
        break;
    case SlotKind::Long: *static_cast<std::int32_t*>(at) = clamped32(v); break;
    case SlotKind::ULong:
        *static_cast<std::uint32_t*>(at) =
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
        break;
    case SlotKind::Date: *static_cast<Date*>(at) = Date(clamped32(v)); break;
    case SlotKind::Time: *static_cast<Time*>(at) = Time(clamped32(v)); break;
    // Reals, decimals and texts are left untouched; storeSlotInteger() deals with those kinds
    // before it calls here.
    default: break;
    }
}

// For integer, date and time fields only: the kind of any other field falls through
// storeSaturated() and nothing is stored. The value is clamped without a word, so a caller that
// has to refuse it checks integerFits() beforehand, as setFieldValue() does.
void setInteger(const TableDecl& decl, void* record, int field, int element, std::int64_t v)
{
    storeSaturated(slotKindOf(fieldOf(decl, field).type), decl.fieldAddress(record, field, element), v);
}

std::int64_t getInteger(const TableDecl& decl, const void* record, int field, int element)
{
    return heldInteger(slotKindOf(fieldOf(decl, field).type), decl.fieldAddress(const_cast<void*>(record), field, element));
}

}  // namespace

// A stored count of units that no decimal holds (a restored or damaged row)
// becomes the largest decimal of its sign. No field narrower than that holds
// it either: its picture shows # fill, and a write of the record is refused
// (normaliseRecord), so the stored value is never replaced unawares.
Decimal decimalOfStoredUnits(std::int64_t units, int places)
{
    // Eighteen nines. Clamping comes before the decimal is made, and both ends are the same
    // distance from zero, so a negative count keeps its sign. An ordinary count passes unchanged:
    // 12345 with 2 places is 123.45.
    constexpr std::int64_t most = 999'999'999'999'999'999;
    return Decimal::fromUnits(std::clamp(units, -most, most), places);
}

namespace {

// The field's element as the store holds it, handed to `take` as a
// std::string_view (a text, less its trailing blanks), a double or an
// std::int64_t.
template <class Take>
decltype(auto) withElementValue(const TableDecl& decl, const void* record, int field, int element, Take&& take)
{
    // Each return hands on what `take` returns, so `take` must give the same type for all three
    // kinds of value. A text arrives as a view into the record or into a local string, good only
    // during the call: `take` must copy what it wants to keep.
    const FieldDecl& f = fieldOf(decl, field);
    if (isText(f.type)) {
        // Each character takes at least one byte, so a text of at most textLength() bytes cannot
        // have too many characters. Only a longer one pays for the copy that assignString() makes.
        const std::string& s = at<std::string>(decl, record, field, element);
        // A text no longer in bytes than the field is in characters is kept
        // whole, less its trailing blanks.
        if (s.size() <= f.textLength()) return take(clip(s));
        const std::string cut = assignString(s, f.textLength());
        return take(clip(cut));
    }
    if (f.type == FieldType::SREAL || f.type == FieldType::BFLOAT4)
        return take(static_cast<double>(at<float>(decl, record, field, element)));
    if (f.type == FieldType::REAL) return take(at<double>(decl, record, field, element));
    if (f.type == FieldType::DECIMAL) {
        // The decimal may be held in other places than its field's, so it is rounded to those
        // first and the count has one meaning for the column: 1.5 in a field of 2 places goes out
        // as 150.
        const Decimal& d = at<Decimal>(decl, record, field, element);
        // Stays 0 when the rounding overflows, so the caller gets a number and no exception.
        std::int64_t units = 0;
        try {
            units = d.rounded(f.places).units();
        } catch (const DecimalOverflow&) {
        }
        return take(units);
    }
    return take(getInteger(decl, record, field, element));
}

}  // namespace

SqlValue elementSqlValue(const TableDecl& decl, const void* record, int field, int element)
{
    // The view ends with the call, so a text is copied into the SqlValue; the numbers are held by
    // value already.
    return withElementValue(decl, record, field, element, []<class V>(V value) {
        if constexpr (std::is_same_v<V, std::string_view>) return SqlValue(std::string(value));
        else return SqlValue(value);
    });
}

void elementSqlText(const TableDecl& decl, const void* record, int field, int element, std::string& out)
{
    // Gives the same value as elementSqlValue(), but as text written into the caller's string,
    // which can be used again from one element to the next.
    withElementValue(decl, record, field, element, [&]<class V>(V value) {
        if constexpr (std::is_same_v<V, std::string_view>) {
            out.assign(value);
        } else {
            // Room for the longest result: an std::int64_t takes at most 20 characters and the
            // shortest form of a double that reads back exactly takes 24, so the error code of
            // to_chars is not looked at. A whole double has no point here: 2.0 gives 2, where
            // sqlText() gives 2.0.
            char buf[40];
            out.assign(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
        }
    });
}

std::string shownValue(const SqlValue& value, const FieldDecl& field, const Picture* picture)
{
    // The alternative held by the value decides the path, and the field is consulted only for an
    // integer, which may be a decimal's count of units. `picture` may be null, and each path then
    // has a plain form of its own.
    if (const auto* text = std::get_if<std::string>(&value)) return picture ? picture->format(*text) : *text;
    if (const auto* real = std::get_if<double>(&value)) {
        if (picture) return picture->format(*real);
        char buf[32];
        // %g keeps six significant digits, so without a picture 1234567 shows as 1.23457e+06. This
        // is for display, not for writing back.
        std::snprintf(buf, sizeof buf, "%g", *real);
        return buf;
    }
    const std::int64_t number = std::get<std::int64_t>(value);
    // With no places the count of units is the number itself, so decimals of that sort go the same
    // way as integers.
    if (field.type != FieldType::DECIMAL || field.places <= 0)
        return picture ? picture->format(number) : std::to_string(number);
    // The units as decimal text, so that no count is too large to show.
    std::string digits = std::to_string(number);
    // The sign is taken off as a character and put back at the end. Negating the number would
    // overflow for the smallest std::int64_t.
    const bool negative = number < 0;
    if (negative) digits.erase(0, 1);
    const auto places = static_cast<std::size_t>(field.places);
    // Pads with zeros until one digit stands before the point. With 2 places, -5 becomes 5, then
    // 005, then 0.05, and at last -0.05.
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
    if (negative) digits.insert(0, 1, '-');
    return picture ? picture->format(std::string_view(digits)) : digits;
}

std::string shownWhole(const SqlValue& value, const FieldDecl& field, const Picture* picture)
{
    // The picture is tried as declared first; only a value that does not fit it is formatted a
    // second time.
    std::string shown = shownValue(value, field, picture);
    // A text longer than its picture shows whole too: cut, a list would hide
    // the end of what is stored and a form would write it back short.
    const auto* text = std::get_if<std::string>(&value);
    // Trailing blanks do not count as lost text, and the length is in characters, not bytes. A
    // picture of width 0 sets no limit to compare with.
    const bool textCut = text && picture && picture->kind() == PictureKind::String && picture->width() > 0 &&
                         utf8Length(clip(*text)) > static_cast<std::size_t>(picture->width());
    // The first test catches a text cut short, the second a result the picture itself reports as
    // overflowed. With no picture nothing can be cut, and the first result stands.
    if (picture && (textCut || picture->overflowed(shown))) {
        const Picture whole = picture->wholeWidth();
        shown = shownValue(value, field, &whole);
    }
    return shown;
}

// Writes a value so that its kind can still be told from the text: a real keeps a point or an
// exponent and an integer has neither.
std::string sqlText(const SqlValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", *d);
        std::string out = text;
        // The letter n stands for inf and nan, which must not get a .0 behind them; e covers
        // exponents such as 1e+20. A bare 2 becomes 2.0, so that it is not read as an integer.
        if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
        return out;
    }
    return std::get<std::string>(value);
}

// SQLite counts parameters from 1, and `index` is passed on as it is.
void bindSqlValue(sqlite3_stmt* st, int index, const SqlValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(st, index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        sqlite3_bind_double(st, index, *d);
    else {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the value may go away
        // before the statement is stepped. The length is given in bytes, so a zero byte inside the
        // text does not end it.
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
}

// A negative `field` means a memo, and `element` is then the memo's index. The sample serves only
// to measure the distance from the record's start to the element; its values play no part, and the
// offset holds for any record with the same layout.
ColumnSlot columnSlot(const TableDecl& decl, const void* sample, int field, int element)
{
    void* record = const_cast<void*>(sample);
    const void* at = field >= 0 ? decl.fieldAddress(record, field, element) : decl.memoAddress(record, element);
    const auto offset = static_cast<std::uint32_t>(static_cast<const char*>(at) - static_cast<const char*>(sample));
    // A memo is held as a std::string, so it becomes a text slot with the memo's size as its
    // length.
    if (field < 0) return {offset, SlotKind::Text, 0, 0, static_cast<std::uint32_t>(decl.memos[static_cast<std::size_t>(element)].size)};
    const FieldDecl& f = fieldOf(decl, field);
    // Places and digits matter only to decimals and the length only to texts; for other kinds they
    // are 0 and nobody reads them.
    if (f.type == FieldType::DECIMAL) return {offset, SlotKind::Decimal, f.places, f.digits, 0};
    return {offset, slotKindOf(f.type), 0, 0, isText(f.type) ? static_cast<std::uint32_t>(f.textLength()) : 0u};
}

// The integer is taken as a stored column value, so for a decimal it is a count of units: 150 in a
// slot of 2 places becomes 1.50, not 150.
void storeSlotInteger(const ColumnSlot& slot, void* record, std::int64_t value)
{
    void* at = static_cast<char*>(record) + slot.offset;
    switch (slot.kind) {
    case SlotKind::Text: *static_cast<std::string*>(at) = std::to_string(value); break;
    case SlotKind::Float: *static_cast<float*>(at) = static_cast<float>(value); break;
    case SlotKind::Double: *static_cast<double*>(at) = static_cast<double>(value); break;
    case SlotKind::Decimal: *static_cast<Decimal*>(at) = decimalOfStoredUnits(value, slot.places); break;
    default: storeSaturated(slot.kind, at, value); break;
    }
}

// Takes a real that SQLite returned for a column, whatever the slot's kind is.
void storeSlotReal(const ColumnSlot& slot, void* record, double value)
{
    void* at = static_cast<char*>(record) + slot.offset;
    // Kinds other than the two reals take the part before the point, and a decimal takes that as
    // its units. The bounds lie just inside the 64-bit range, since converting a double beyond it
    // is undefined. NaN fails both comparisons; it and anything out of bounds leave the slot as it
    // was.
    if (slot.kind == SlotKind::Float)
        *static_cast<float*>(at) = static_cast<float>(value);
    else if (slot.kind == SlotKind::Double)
        *static_cast<double*>(at) = value;
    else if (value > -9.2e18 && value < 9.2e18)
        storeSlotInteger(slot, record, static_cast<std::int64_t>(value));
}

void storeSlotText(const ColumnSlot& slot, void* record, std::string_view value)
{
    // For a slot that is not a text, the leading whole number is read: 12abc gives 12 and abc
    // gives 0. The copy into a std::string is needed because strtoll() looks for a closing zero,
    // which a string_view does not promise.
    if (slot.kind == SlotKind::Text)
        static_cast<std::string*>(static_cast<void*>(static_cast<char*>(record) + slot.offset))->assign(value);
    else
        storeSlotInteger(slot, record, std::strtoll(std::string(value).c_str(), nullptr, 10));
}

namespace {

// Column `column` of the row into a slot of kind `Kind` at `at`, its range
// held as storeSaturated() holds it.
template <SlotKind Kind>
inline void fillSlot(sqlite3_stmt* st, int column, void* at, std::uint8_t places)
{
    // The kind is a template argument, so each instance holds a single branch. SQLite converts the
    // column to the type asked for and gives 0 for NULL, so a NULL number fills the slot with
    // zero.
    if constexpr (Kind == SlotKind::Text) {
        // sqlite3_column_text() must come before sqlite3_column_bytes(): it may convert the value
        // to UTF-8, and the byte count has to be that of the converted text. For NULL the pointer
        // is null and the count 0, which makes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        static_cast<std::string*>(at)->assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
    } else if constexpr (Kind == SlotKind::Byte) {
        *static_cast<std::uint8_t*>(at) =
            static_cast<std::uint8_t>(std::clamp<std::int64_t>(sqlite3_column_int64(st, column), 0, 255));
    } else if constexpr (Kind == SlotKind::Short) {
        *static_cast<std::int16_t*>(at) =
            static_cast<std::int16_t>(std::clamp<std::int64_t>(sqlite3_column_int64(st, column), -32768, 32767));
    } else if constexpr (Kind == SlotKind::UShort) {
        *static_cast<std::uint16_t*>(at) =
            static_cast<std::uint16_t>(std::clamp<std::int64_t>(sqlite3_column_int64(st, column), 0, 65535));
    } else if constexpr (Kind == SlotKind::Long) {
        *static_cast<std::int32_t*>(at) = clamped32(sqlite3_column_int64(st, column));
    } else if constexpr (Kind == SlotKind::ULong) {
        *static_cast<std::uint32_t*>(at) = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(sqlite3_column_int64(st, column), 0, std::numeric_limits<std::uint32_t>::max()));
    } else if constexpr (Kind == SlotKind::Date) {
        *static_cast<Date*>(at) = Date(clamped32(sqlite3_column_int64(st, column)));
    } else if constexpr (Kind == SlotKind::Time) {
        *static_cast<Time*>(at) = Time(clamped32(sqlite3_column_int64(st, column)));
    } else if constexpr (Kind == SlotKind::Float) {
        *static_cast<float*>(at) = static_cast<float>(sqlite3_column_double(st, column));
    } else if constexpr (Kind == SlotKind::Double) {
        *static_cast<double*>(at) = sqlite3_column_double(st, column);
    } else {
        // A kind added later without a branch of its own stops the build here instead of being
        // read as a decimal.
        static_assert(Kind == SlotKind::Decimal);
        *static_cast<Decimal*>(at) = decimalOfStoredUnits(sqlite3_column_int64(st, column), places);
    }
}

}  // namespace

// The statement must stand on a row, and the slots must be in column order: slot 0 takes column
// `first`, slot 1 the one after it. Strings and decimals are assigned to, so the record must
// already hold constructed objects.
void readSlots(sqlite3_stmt* st, int first, std::span<const ColumnSlot> slots, void* record)
{
    char* base = static_cast<char*>(record);
    int column = first;
    for (const ColumnSlot& slot : slots) {
        void* at = base + slot.offset;
        // Each case turns the run-time kind into the matching instance of fillSlot(). Only the
        // decimal has a use for the places.
        switch (slot.kind) {
        case SlotKind::Text: fillSlot<SlotKind::Text>(st, column, at, 0); break;
        case SlotKind::Byte: fillSlot<SlotKind::Byte>(st, column, at, 0); break;
        case SlotKind::Short: fillSlot<SlotKind::Short>(st, column, at, 0); break;
        case SlotKind::UShort: fillSlot<SlotKind::UShort>(st, column, at, 0); break;
        case SlotKind::Long: fillSlot<SlotKind::Long>(st, column, at, 0); break;
        case SlotKind::ULong: fillSlot<SlotKind::ULong>(st, column, at, 0); break;
        case SlotKind::Date: fillSlot<SlotKind::Date>(st, column, at, 0); break;
        case SlotKind::Time: fillSlot<SlotKind::Time>(st, column, at, 0); break;
        case SlotKind::Float: fillSlot<SlotKind::Float>(st, column, at, 0); break;
        case SlotKind::Double: fillSlot<SlotKind::Double>(st, column, at, 0); break;
        case SlotKind::Decimal: fillSlot<SlotKind::Decimal>(st, column, at, slot.places); break;
        }
        ++column;
    }
}

namespace {

// Calls `f.template operator()<Kind>()` for the kind `kind`.
template <class F>
inline void withKind(SlotKind kind, F&& f)
{
    // Every case is compiled for every callable passed in, so `f` must build for all kinds, even
    // those it will not meet at run time. A callable that can handle only some of them guards
    // itself with `if constexpr`. A value that is no kind calls nothing.
    switch (kind) {
    case SlotKind::Byte: f.template operator()<SlotKind::Byte>(); break;
    case SlotKind::Short: f.template operator()<SlotKind::Short>(); break;
    case SlotKind::UShort: f.template operator()<SlotKind::UShort>(); break;
    case SlotKind::Long: f.template operator()<SlotKind::Long>(); break;
    case SlotKind::ULong: f.template operator()<SlotKind::ULong>(); break;
    case SlotKind::Date: f.template operator()<SlotKind::Date>(); break;
    case SlotKind::Time: f.template operator()<SlotKind::Time>(); break;
    case SlotKind::Float: f.template operator()<SlotKind::Float>(); break;
    case SlotKind::Double: f.template operator()<SlotKind::Double>(); break;
    case SlotKind::Decimal: f.template operator()<SlotKind::Decimal>(); break;
    case SlotKind::Text: f.template operator()<SlotKind::Text>(); break;
    }
}

// The bytes a slot of a kind other than a text or a decimal takes: held
// plainly, copied as bytes.
template <SlotKind Kind>
constexpr std::size_t plainBytes()
{
    // The signed and unsigned kinds of one width share a branch, since only the size matters to a
    // byte copy or comparison.
    if constexpr (Kind == SlotKind::Byte) return sizeof(std::uint8_t);
    else if constexpr (Kind == SlotKind::Short || Kind == SlotKind::UShort) return sizeof(std::uint16_t);
    else if constexpr (Kind == SlotKind::Long || Kind == SlotKind::ULong) return sizeof(std::uint32_t);
    else if constexpr (Kind == SlotKind::Date) return sizeof(Date);
    else if constexpr (Kind == SlotKind::Time) return sizeof(Time);
    else if constexpr (Kind == SlotKind::Float) return sizeof(float);
    else {
        static_assert(Kind == SlotKind::Double);
        return sizeof(double);
    }
}
// RowFill::copy() and sameHeld() treat dates and times as raw bytes, which the language allows for
// copying only while the types stay trivially copyable.
static_assert(std::is_trivially_copyable_v<Date> && std::is_trivially_copyable_v<Time>);

// The bytes a slot of `kind` takes in a record.
std::size_t slotBytes(SlotKind kind)
{
    // Used while a RowFill is built, to find where slots end, not for each row.
    std::size_t n = 0;
    withKind(kind, [&n]<SlotKind Kind>() {
        if constexpr (Kind == SlotKind::Text) n = sizeof(std::string);
        else if constexpr (Kind == SlotKind::Decimal) n = sizeof(Decimal);
        else n = plainBytes<Kind>();
    });
    return n;
}

// Those of an integer kind (a date's and a time's count too); 0 for any other.
std::size_t integerBytes(SlotKind kind)
{
    // Leans on the order of SlotKind: integer, date and time kinds stand before Float, and the
    // reals, decimals and texts from there on. A new integer kind put after Float would be missed
    // here and in the other comparisons with Float.
    return kind < SlotKind::Float ? slotBytes(kind) : 0;
}

}  // namespace

// Copies what it needs out of the slots, so the span may go away afterwards. All the tables the
// other methods use are built here, once, and those methods are const.
RowFill::RowFill(std::span<const ColumnSlot> slots)
{
    // A few columns are taken in column order, each by its kind, as a loop
    // written by hand for them would; many, a kind at a time.
    perColumn_ = slots.size() <= kPerColumn;
    // Text is the last of the kinds, so its value plus one is their number.
    constexpr std::size_t kinds = static_cast<std::size_t>(SlotKind::Text) + 1;
    // The column number is kept with each place because grouping by kind breaks the link between a
    // place's position and its column.
    const auto place = [&](std::size_t c) {
        places_.push_back({static_cast<std::uint32_t>(c), slots[c].offset, slots[c].length, slots[c].places,
                           slots[c].digits, slots[c].kind});
    };
    // The runs, limits and words are not built in this form, so methods that use them look at
    // perColumn_ first.
    if (perColumn_) {
        for (std::size_t c = 0; c < slots.size(); ++c) place(c);
        return;
    }
    // Going through the kinds in enum order puts the integer kinds first, then the reals, decimals
    // and texts, with the columns of one kind still ascending. Columns of kinds Long, Text, Long,
    // were they many enough to be grouped, would be placed as 0, 2, 1.
    for (std::size_t kind = 0; kind < kinds; ++kind) {
        const auto begin = static_cast<std::uint32_t>(places_.size());
        for (std::size_t c = 0; c < slots.size(); ++c)
            if (static_cast<std::size_t>(slots[c].kind) == kind) place(c);
        const auto end = static_cast<std::uint32_t>(places_.size());
        // Kinds with no column get no run. The decimal and text ranges are set even when empty,
        // with begin equal to end, so loops over them simply do nothing.
        if (end > begin) runs_.push_back({static_cast<SlotKind>(kind), begin, end});
        if (static_cast<SlotKind>(kind) == SlotKind::Decimal) decimals_ = {SlotKind::Decimal, begin, end};
        if (static_cast<SlotKind>(kind) == SlotKind::Text) texts_ = {SlotKind::Text, begin, end};
    }
    for (std::uint32_t i = decimals_.begin; i < decimals_.end; ++i) {
        // 0 for a field no decimal fits, which leaves each to tryFitted().
        const Place& p = places_[i];
        std::int64_t limit = 0;
        if (p.digits >= 1 && p.digits <= Decimal::kMaxDigits && p.places <= p.digits) {
            // Ten to the power of the digits, the first count too large for the field. With 5
            // digits the limit is 100000, and counts from -99999 to 99999 lie strictly inside it.
            limit = 1;
            for (int k = 0; k < p.digits; ++k) limit *= 10;
        }
        decimalLimits_.push_back(limit);
    }
    // The index of the first run that is not of an integer kind, or the number of runs when there
    // is none. It works as a dividing line only because the runs are in enum order.
    realRuns_ = static_cast<std::size_t>(
        std::find_if(runs_.begin(), runs_.end(), [](const Run& r) { return r.kind >= SlotKind::Float; }) - runs_.begin());
    // The words that hold the integer slots, in the record's order. No word
    // reaches past the end of the last slot, so none reaches past the
    // record: the last one is moved back where it would.
    std::size_t recordEnd = 0;
    // Measured from the slots themselves, as the record's full size is not known here.
    for (const Place& p : places_) recordEnd = std::max<std::size_t>(recordEnd, p.offset + slotBytes(p.kind));
    // A record this short has no room for even one word, so the integers are then compared by
    // their runs.
    if (recordEnd < sizeof(std::uint64_t)) return;
    // An ordered map, so the words come out by ascending offset and the comparison walks forward
    // through the record.
    std::map<std::size_t, std::vector<WordSlot>> words;
    for (const Place& p : places_) {
        const std::size_t n = integerBytes(p.kind);
        if (n == 0) continue;
        // Rounds down to a multiple of 8, then pulls back at the record's end. A 2-byte slot at 20
        // in a record ending at 22 gives 16 by rounding and 14 by the end, so its word covers
        // bytes 14 to 21. A word may overlap its neighbour, which does no harm since each mask
        // covers only its own slots.
        const std::size_t from = std::min(p.offset / sizeof(std::uint64_t) * sizeof(std::uint64_t),
                                          recordEnd - sizeof(std::uint64_t));
        // A slot no word holds whole (none, where each lies at its own
        // alignment) leaves the integers to be looked over kind by kind.
        if (p.offset + n > from + sizeof(std::uint64_t)) return;
        // The mask is laid out as bytes in memory and then copied into the integer, so it matches
        // a word loaded from the record whatever the machine's byte order. For the slot at 20 in
        // the word from 14, bytes 6 and 7 are set.
        unsigned char bytes[sizeof(std::uint64_t)] = {};
        std::memset(bytes + (p.offset - from), 0xff, n);
        WordSlot slot{0, p.column};
        std::memcpy(&slot.mask, bytes, sizeof slot.mask);
        words[from].push_back(slot);
    }
    for (const auto& [from, held] : words) {
        // The slots of all words go into one flat vector, each word keeping its range in it. The
        // word's own mask joins those of its slots, so one test tells whether any of them changed.
        Word word{static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(wordSlots_.size()), 0, 0};
        for (const WordSlot& slot : held) word.mask |= slot.mask;
        wordSlots_.insert(wordSlots_.end(), held.begin(), held.end());
        word.end = static_cast<std::uint32_t>(wordSlots_.size());
        integerWords_.push_back(word);
    }
    // Set only here, once every integer slot has found its word. One slot left out would be a
    // change that heldApart() does not see, hence the plain returns above.
    integersByWord_ = true;
}

template <class F>
void RowFill::eachPlace(F&& f) const
{
    // `f` gets the kind as a template argument and the place as its parameter. In this form the
    // order is that of the columns, in the other that of the kinds, so `f` must not count on
    // columns arriving in sequence.
    if (perColumn_) {
        for (const Place& p : places_) withKind(p.kind, [&]<SlotKind Kind>() { f.template operator()<Kind>(p); });
        return;
    }
    // A kind the columns do not hold costs nothing; each kind's columns go
    // in a loop of their own, which the processor follows without a guess
    // per column.
    const Place* const all = places_.data();
    for (const Run& r : runs_) {
        // Plain pointers are taken once per run, and the kind is resolved once per run, not once
        // per column.
        const Place* const from = all + r.begin;
        const Place* const to = all + r.end;
        withKind(r.kind, [&f, from, to]<SlotKind Kind>() {
            for (const Place* p = from; p != to; ++p) f.template operator()<Kind>(*p);
        });
    }
}

void RowFill::read(sqlite3_stmt* st, int first, void* record) const
{
    // Every row of every read passes here.
    char* base = static_cast<char*>(record);
    // Captured by value, so that they stay in registers across the calls.
    eachPlace([st, first, base]<SlotKind Kind>(const Place& p) {
        // The column comes from the place and not from a running counter, since the places may be
        // grouped by kind.
        fillSlot<Kind>(st, first + static_cast<int>(p.column), base + p.offset, p.places);
    });
}

// The counterpart of fillSlot(): what is bound here reads back into a slot of the same kind.
// Decimals go out as their count of units in the slot's places.
void bindSlot(sqlite3_stmt* st, int index, const ColumnSlot& slot, const void* record)
{
    const void* at = static_cast<const char*>(record) + slot.offset;
    switch (slot.kind) {
    case SlotKind::Text: {
        // The buffer was normalised before a write, so the text is already cut.
        const std::string_view s = clip(*static_cast<const std::string*>(at));
        // With SQLITE_STATIC SQLite keeps the pointer and makes no copy, which saves one per text.
        // The record's string must therefore stay alive and unchanged until the statement is done
        // with it or the parameter is bound anew.
        sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        break;
    }
    case SlotKind::Float: sqlite3_bind_double(st, index, static_cast<double>(*static_cast<const float*>(at))); break;
    case SlotKind::Double: sqlite3_bind_double(st, index, *static_cast<const double*>(at)); break;
    case SlotKind::Decimal: {
        // Rounded to the slot's places before the units are taken, since the count means nothing
        // without them. An overflow leaves 0 to be bound.
        std::int64_t units = 0;
        try {
            units = static_cast<const Decimal*>(at)->rounded(slot.places).units();
        } catch (const DecimalOverflow&) {
        }
        sqlite3_bind_int64(st, index, units);
        break;
    }
    default: sqlite3_bind_int64(st, index, heldInteger(slot.kind, at)); break;
    }
}

namespace {

// Whether two slots of a kind hold the same value, as held.
template <SlotKind Kind>
inline bool sameHeld(const void* x, const void* y)
{
    // Texts are compared as they lie, trailing blanks included, so `ab` and `ab` with a blank
    // behind it count as different until the record is normalised.
    if constexpr (Kind == SlotKind::Text) {
        return *static_cast<const std::string*>(x) == *static_cast<const std::string*>(y);
    } else if constexpr (Kind == SlotKind::Float) {
        // Compared as numbers, not as bytes: 0.0 and -0.0 are alike, while a NaN differs even from
        // itself and is reported as a change.
        return *static_cast<const float*>(x) == *static_cast<const float*>(y);
    } else if constexpr (Kind == SlotKind::Double) {
        return *static_cast<const double*>(x) == *static_cast<const double*>(y);
    } else if constexpr (Kind == SlotKind::Decimal) {
        // The places count as well as the units, so 1.5 (15 units, 1 place) and 1.50 (150 units, 2
        // places) are told apart although they are the same number.
        const auto& d = *static_cast<const Decimal*>(x);
        const auto& e = *static_cast<const Decimal*>(y);
        return d.units() == e.units() && d.places() == e.places();
    } else {
        // An integer (a date's and a time's count too) is the same value
        // exactly where its bytes are the same: compared as they lie, with
        // no turn through the kind's value.
        return std::memcmp(x, y, plainBytes<Kind>()) == 0;
    }
}

}  // namespace

// Both records must have the layout the slot was taken from, since one offset is applied to the
// two of them.
bool sameInSlot(const ColumnSlot& slot, const void* a, const void* b)
{
    const void* x = static_cast<const char*>(a) + slot.offset;
    const void* y = static_cast<const char*>(b) + slot.offset;
    switch (slot.kind) {
    case SlotKind::Byte: return sameHeld<SlotKind::Byte>(x, y);
    case SlotKind::Short: return sameHeld<SlotKind::Short>(x, y);
    case SlotKind::UShort: return sameHeld<SlotKind::UShort>(x, y);
    case SlotKind::Long: return sameHeld<SlotKind::Long>(x, y);
    case SlotKind::ULong: return sameHeld<SlotKind::ULong>(x, y);
    case SlotKind::Date: return sameHeld<SlotKind::Date>(x, y);
    case SlotKind::Time: return sameHeld<SlotKind::Time>(x, y);
    case SlotKind::Float: return sameHeld<SlotKind::Float>(x, y);
    case SlotKind::Double: return sameHeld<SlotKind::Double>(x, y);
    case SlotKind::Decimal: return sameHeld<SlotKind::Decimal>(x, y);
    case SlotKind::Text: return sameHeld<SlotKind::Text>(x, y);
    }
    return false;
}

namespace {

// Whether any slot at [from, to) of an integer kind (those before the
// reals) differs between the two records: every slot looked at, with no
// branch per slot, as a change leaves nearly all of them alike.
template <SlotKind Kind, class Place>
bool anyIntegerApart(const char* x, const char* y, const Place* from, const Place* to)
{
    // Keeps reals, decimals and texts out: they need comparisons of their own, and the branch-free
    // loop is meant for cheap ones.
    static_assert(Kind < SlotKind::Float);
    bool apart = false;
    for (; from != to; ++from) apart |= !sameHeld<Kind>(x + from->offset, y + from->offset);
    return apart;
}

// The columns at [from, to), of one kind, whose slots the two records hold
// apart: added to `apart`.
template <SlotKind Kind, class Place>
void placesApart(const char* x, const char* y, const Place* from, const Place* to, std::vector<int>& apart)
{
    // Adds to the list without clearing it, so that several runs can report into the same one. An
    // empty range adds nothing.
    for (; from != to; ++from)
        if (!sameHeld<Kind>(x + from->offset, y + from->offset)) apart.push_back(static_cast<int>(from->column));
}

// As placesApart() for texts: two at a time told alike where both are empty
// in both records, as most texts of a change are.
template <class Place>
void textsApart(const char* x, const char* y, const Place* from, const Place* to, std::vector<int>& apart)
{
    // Reads the length in place: the offset must be that of a constructed std::string.
    const auto size = [](const char* record, const Place* p) {
        return reinterpret_cast<const std::string*>(record + p->offset)->size();
    };
    for (; to - from >= 2; from += 2) {
        const std::size_t a = size(x, from), b = size(x, from + 1);
        // The four sizes joined by | are 0 only when all four are 0. If any is not, both texts go
        // through the full comparison, so the shortcut cannot hide a difference.
        if ((a | b | size(y, from) | size(y, from + 1)) != 0) placesApart<SlotKind::Text>(x, y, from, from + 2, apart);
    }
    // With an odd number of texts one is left over and compared by itself.
    if (from != to) placesApart<SlotKind::Text>(x, y, from, to, apart);
}

}  // namespace

void RowFill::heldApart(const void* a, const void* b, std::vector<int>& apart) const
{
    // The list holds only this comparison's result, whatever the caller had in it. Its storage can
    // serve again from one call to the next.
    apart.clear();
    const char* const x = static_cast<const char*>(a);
    const char* const y = static_cast<const char*>(b);
    if (perColumn_) {
        // The places are in column order here, so the list comes out ascending without a sort.
        for (const Place& p : places_)
            withKind(p.kind, [x, y, &p, &apart]<SlotKind Kind>() { placesApart<Kind>(x, y, &p, &p + 1, apart); });
        return;
    }
    // A kind's columns are looked over in one loop; the integers, which a
    // change leaves alike nearly always, are first told alike or not all
    // together, a word of the record at a time (its other bytes left out).
    if (integersByWord_) {
        for (const Word& w : integerWords_) {
            // The exclusive or leaves a bit set wherever the two words differ, and the mask drops
            // the bytes between the integer slots, such as padding or parts of a string.
            const std::uint64_t differ =
                (bitsAt<std::uint64_t>(x + w.offset) ^ bitsAt<std::uint64_t>(y + w.offset)) & w.mask;
            if (differ == 0) continue;
            // Only for a word that did change: each slot's own mask tells whether the difference
            // touches its bytes. A slot belongs to a single word, so its column is listed once.
            for (std::uint32_t i = w.first; i < w.end; ++i)
                if (differ & wordSlots_[i].mask) apart.push_back(static_cast<int>(wordSlots_[i].column));
        }
    }
    const Place* const all = places_.data();
    // Where the words have dealt with the integers, their runs are skipped; starting from 0 then
    // would list a changed integer twice.
    for (std::size_t i = integersByWord_ ? realRuns_ : 0; i < runs_.size(); ++i) {
        const Run& r = runs_[i];
        const Place* const from = all + r.begin;
        const Place* const to = all + r.end;
        switch (r.kind) {
        case SlotKind::Float: placesApart<SlotKind::Float>(x, y, from, to, apart); break;
        case SlotKind::Double: placesApart<SlotKind::Double>(x, y, from, to, apart); break;
        case SlotKind::Decimal: placesApart<SlotKind::Decimal>(x, y, from, to, apart); break;
        case SlotKind::Text: textsApart(x, y, from, to, apart); break;
        default:
            // Only integer kinds get here, but withKind() is compiled for all of them, so the `if
            // constexpr` keeps the others away from the assertion in anyIntegerApart(). The quick
            // pass runs first, and the columns are sought out only when something in the run
            // differs.
            withKind(r.kind, [x, y, from, to, &apart]<SlotKind Kind>() {
                if constexpr (Kind < SlotKind::Float)
                    if (anyIntegerApart<Kind>(x, y, from, to)) placesApart<Kind>(x, y, from, to, apart);
            });
        }
    }
    // Grouping and word order mix up the columns: if column 0 is a text and column 1 a Long and
    // both changed, they are found as 1, 0. Sorting gives the caller ascending columns in either
    // form.
    if (apart.size() > 1) std::sort(apart.begin(), apart.end());
}

// Only the slots are copied; other bytes of the record keep what they had. Both records must be
// constructed, since strings and decimals are assigned.
void RowFill::copy(void* to, const void* from) const
{
    char* x = static_cast<char*>(to);
    const char* y = static_cast<const char*>(from);
    eachPlace([x, y]<SlotKind Kind>(const Place& p) {
        const std::uint32_t at = p.offset;
        // A string owns its storage, so its bytes must not be copied: two records would then hold
        // the same buffer. Assignment makes a copy of the text.
        if constexpr (Kind == SlotKind::Text) {
            *reinterpret_cast<std::string*>(x + at) = *reinterpret_cast<const std::string*>(y + at);
        } else if constexpr (Kind == SlotKind::Decimal) {
            *reinterpret_cast<Decimal*>(x + at) = *reinterpret_cast<const Decimal*>(y + at);
        } else {
            std::memcpy(x + at, y + at, plainBytes<Kind>());
        }
    });
}

// The same for one slot, when the kind is known only at run time.
void copySlot(const ColumnSlot& slot, void* to, const void* from)
{
    void* x = static_cast<char*>(to) + slot.offset;
    const void* y = static_cast<const char*>(from) + slot.offset;
    switch (slot.kind) {
    case SlotKind::Text: *static_cast<std::string*>(x) = *static_cast<const std::string*>(y); break;
    case SlotKind::Float: *static_cast<float*>(x) = *static_cast<const float*>(y); break;
    case SlotKind::Double: *static_cast<double*>(x) = *static_cast<const double*>(y); break;
    case SlotKind::Decimal: *static_cast<Decimal*>(x) = *static_cast<const Decimal*>(y); break;
    default: storeSaturated(slot.kind, x, heldInteger(slot.kind, y)); break;
    }
}

// Sets an element from a value in its database form, where an integer for a decimal field is a
// count of units. setFieldValue() takes an integer as the number itself: with 2 places, 1234 means
// 12.34 here and 1234.00 there.
void setElementFromSql(const TableDecl& decl, void* record, int field, int element, const SqlValue& value)
{
    const FieldDecl& f = fieldOf(decl, field);
    // setFieldValue() turns any of the three alternatives into text and cuts it to the field's
    // length, so its result needs no check.
    if (isText(f.type)) {
        std::visit([&](const auto& v) { setFieldValue(decl, record, field, element, FieldValue(v)); }, value);
        return;
    }
    const auto* real = std::get_if<double>(&value);
    if (real && isReal(f.type)) {
        setFieldValue(decl, record, field, element, FieldValue(*real));
        return;
    }
    // Stays 0 for whatever gives no number: a text that does not parse, a NaN or a real beyond the
    // bounds.
    std::int64_t v = 0;
    if (const auto* i = std::get_if<std::int64_t>(&value))
        v = *i;
    else if (real) {
        // Only a value inside the 64-bit range converts; anything else (and
        // NaN) is no number at all.
        if (*real > -9.2e18 && *real < 9.2e18) v = static_cast<std::int64_t>(*real);
    } else if (auto parsed = Decimal::parse(std::get<std::string>(value)))
        v = parsed->truncated();
    if (isReal(f.type)) {
        setFieldValue(decl, record, field, element, FieldValue(static_cast<double>(v)));
    } else if (f.type == FieldType::DECIMAL) {
        // The declared digits are not checked at this point, only the most a decimal can hold. A
        // count too long for its field is found when the record is normalised.
        at<Decimal>(decl, record, field, element) = decimalOfStoredUnits(v, f.places);
    } else {
        // Clamped to the field's range, as on reading a row, not refused.
        setInteger(decl, record, field, element, v);
    }
}

namespace {

// Every element and memo of the table's record, where it stands in any
// record of it, taken from the first record cleared: a record is cleared
// without asking the table where each of its fields is.
}  // namespace

// The record is needed only when the table is first met, to measure offsets from; later calls on
// the same thread find the fill in the map.
const RowFill& clearingFill(const TableDecl& decl, const void* record)
{
    // One map per thread, so no lock is needed. The key is the address of the declaration, so a
    // TableDecl must stay where it is and keep its fields for as long as it is used here.
    thread_local std::unordered_map<const TableDecl*, RowFill> known;
    auto it = known.find(&decl);
    if (it == known.end()) {
        std::vector<ColumnSlot> slots;
        // All elements of an array field get a slot each. Leaving out an element or a memo would
        // let an old value survive in a record taken for blank.
        for (std::size_t fi = 0; fi < decl.fields.size(); ++fi)
            for (int e = 0; e < decl.fields[fi].elements(); ++e)
                slots.push_back(columnSlot(decl, record, static_cast<int>(fi), e));
        // The -1 tells columnSlot() to treat the last argument as a memo's index.
        for (std::size_t m = 0; m < decl.memos.size(); ++m) slots.push_back(columnSlot(decl, record, -1, static_cast<int>(m)));
        it = known.emplace(&decl, RowFill(slots)).first;
    }
    // The reference stays good when other tables are added: an unordered_map does not move its
    // elements when it grows.
    return it->second;
}

void clearRecord(const TableDecl& decl, void* record)
{
    clearingFill(decl, record).clear(record);
}

void RowFill::clear(void* record) const
{
    char* base = static_cast<char*>(record);
    eachPlace([base]<SlotKind Kind>(const Place& p) {
        // Every kind gets its own zero: an empty text, a date or time of count 0, and a decimal of
        // 0 units in the field's places, so that it is already in the form normalised() passes at
        // once.
        char* at = base + p.offset;
        if constexpr (Kind == SlotKind::Text) reinterpret_cast<std::string*>(at)->clear();
        else if constexpr (Kind == SlotKind::Decimal) *reinterpret_cast<Decimal*>(at) = Decimal::fromUnits(0, p.places);
        else if constexpr (Kind == SlotKind::Float) *reinterpret_cast<float*>(at) = 0;
        else if constexpr (Kind == SlotKind::Double) *reinterpret_cast<double*>(at) = 0;
        else if constexpr (Kind == SlotKind::Byte) *reinterpret_cast<std::uint8_t*>(at) = 0;
        else if constexpr (Kind == SlotKind::Short) *reinterpret_cast<std::int16_t*>(at) = 0;
        else if constexpr (Kind == SlotKind::UShort) *reinterpret_cast<std::uint16_t*>(at) = 0;
        else if constexpr (Kind == SlotKind::Long) *reinterpret_cast<std::int32_t*>(at) = 0;
        else if constexpr (Kind == SlotKind::ULong) *reinterpret_cast<std::uint32_t*>(at) = 0;
        else if constexpr (Kind == SlotKind::Date) *reinterpret_cast<Date*>(at) = Date(0);
        else *reinterpret_cast<Time*>(at) = Time(0);
    });
}

namespace {

// As assignString(), in place: a text no longer in bytes than the field is
// in characters, without a trailing blank, is kept as it is.
void cutText(std::string& s, std::size_t n)
{
    // With n = 5, `abc` is left alone, while `abc` with a trailing blank is assigned anew. A text
    // of four 2-byte characters also goes to assignString(), as its 8 bytes are more than 5,
    // although its characters do fit.
    if (s.size() > n || (!s.empty() && s.back() == ' ')) s = assignString(s, n);
}

}  // namespace

// Makes the record ready to be written: decimals in their fields' digits and places, texts cut. On
// false, *failed names the column of the decimal that does not fit; `failed` may be null.
bool RowFill::normalise(void* record, std::size_t* failed) const
{
    return normalised(record, failed, true);
}

// Fits the decimals only and leaves texts with their full length and trailing blanks.
bool RowFill::roundDecimals(void* record, std::size_t* failed) const
{
    return normalised(record, failed, false);
}

bool RowFill::normalised(void* record, std::size_t* failed, bool texts) const
{
    char* base = static_cast<char*>(record);
    // Brings one decimal into its field's form, or reports its column and leaves the decimal as it
    // is.
    const auto fits = [&](const Place& p) {
        Decimal& d = *reinterpret_cast<Decimal*>(base + p.offset);
        // Most decimals are held in their field's places, and fit as they are.
        if (!perColumn_) {
            // The limits run parallel to the decimals, so the index is the place's distance from
            // the first of them. It comes from the address of `p`, which must therefore be an
            // element of places_ and not a copy.
            const std::int64_t limit = decimalLimits_[static_cast<std::size_t>(&p - places_.data()) - decimals_.begin];
            // Being in the field's places already and inside the limit, nothing needs to be
            // rewritten. A limit of 0 can never pass both comparisons, which is how such a field
            // ends up in tryFitted().
            if (d.places() == p.places && d.units() < limit && d.units() > -limit) return true;
        }
        const auto fitted = d.tryFitted({p.digits, p.places});
        if (!fitted) {
            if (failed) *failed = p.column;
            return false;
        }
        // Stored back even where only the places changed, so that sameHeld() later compares
        // decimals of equal form.
        d = *fitted;
        return true;
    };
    const auto cut = [&](const Place& p) { cutText(*reinterpret_cast<std::string*>(base + p.offset), p.length); };
    // The first decimal that fails ends the pass, and slots before it have already been changed.
    // After false the record may be partly normalised.
    if (perColumn_) {
        for (const Place& p : places_)
            if (p.kind == SlotKind::Text && texts) cut(p);
            else if (p.kind == SlotKind::Decimal && !fits(p)) return false;
        return true;
    }
    // Only the texts and the decimals are looked at: the decimals first, in
    // column order, so the first that fails is named as normaliseRecord()
    // names it.
    for (std::uint32_t i = decimals_.begin; i < decimals_.end; ++i)
        if (!fits(places_[i])) return false;
    // Reached only when all decimals fit, so in the grouped form a refused record keeps its texts
    // as they were.
    if (texts)
        for (std::uint32_t i = texts_.begin; i < texts_.end; ++i) cut(places_[i]);
    return true;
}

// Does the same from plain slots, without a RowFill built beforehand. *failedSlot is the index
// into `slots`, and it is set only when false is returned.
bool normaliseRecord(std::span<const ColumnSlot> slots, void* record, std::size_t* failedSlot)
{
    char* base = static_cast<char*>(record);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ColumnSlot& slot = slots[i];
        if (slot.kind == SlotKind::Text) {
            cutText(*static_cast<std::string*>(static_cast<void*>(base + slot.offset)), slot.length);
        } else if (slot.kind == SlotKind::Decimal) {
            Decimal& d = *static_cast<Decimal*>(static_cast<void*>(base + slot.offset));
            const auto fitted = d.tryFitted({slot.digits, slot.places});
            if (!fitted) {
                if (failedSlot) *failedSlot = i;
                return false;
            }
            d = *fitted;
        }
    }
    return true;
}

// Gives the value as the record holds it: a text uncut and with its blanks, a decimal as a Decimal
// in the places it has. withElementValue() gives the stored form instead, a clipped text and a
// count of units.
FieldValue getFieldValue(const TableDecl& decl, const void* record, int field, int element)
{
    const FieldDecl& f = fieldOf(decl, field);
    if (isText(f.type)) return at<std::string>(decl, record, field, element);
    if (f.type == FieldType::SREAL || f.type == FieldType::BFLOAT4)
        return static_cast<double>(at<float>(decl, record, field, element));
    if (f.type == FieldType::REAL) return at<double>(decl, record, field, element);
    if (f.type == FieldType::DECIMAL) return at<Decimal>(decl, record, field, element);
    return getInteger(decl, record, field, element);
}

// Avoids the copy getFieldValue() makes of a text. The pointer leads into the record and lasts no
// longer than the string there; a field that is not a text gives null.
const std::string* fieldText(const TableDecl& decl, const void* record, int field, int element)
{
    if (!isText(fieldOf(decl, field).type)) return nullptr;
    return &at<std::string>(decl, record, field, element);
}

// Assigns by name or from typed input, converting to the field's type. Each refusal returns before
// anything is stored, so after false the element still has its old value.
bool setFieldValue(const TableDecl& decl, void* record, int field, int element, const FieldValue& value)
{
    const FieldDecl& f = fieldOf(decl, field);
    // A text field accepts any value. Numbers are written out first, and a text that is too long
    // is cut, not refused.
    if (isText(f.type)) {
        std::string text;
        if (const auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (const auto* i = std::get_if<std::int64_t>(&value))
            text = std::to_string(*i);
        else if (const auto* d = std::get_if<Decimal>(&value))
            text = d->toString();
        else {
            char buf[64];
            // Writes the shortest text that reads back as the same double, well within the 64
            // bytes.
            const auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(value));
            text.assign(buf, r.ptr);
        }
        at<std::string>(decl, record, field, element) = assignString(text, f.textLength());
        return true;
    }
    // Everything else takes a number.
    std::optional<Decimal> number;
    // The value travels either as a Decimal or as a double. A double is kept as one until the
    // field's type is known, so that a real field receives it without a detour through a decimal.
    double real = 0;
    bool isRealValue = false;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (isReal(f.type)) {
            real = static_cast<double>(*i);
            isRealValue = true;
        } else if (*i > -1000000000000000000 && *i < 1000000000000000000) {
            number = Decimal::fromInt(*i);
        } else {
            return false;   // more digits than any integer or decimal field holds
        }
    } else if (const auto* d = std::get_if<Decimal>(&value))
        number = *d;
    else if (const auto* r = std::get_if<double>(&value)) {
        real = *r;
        isRealValue = true;
    } else {
        number = Decimal::parse(std::get<std::string>(value));
        if (!number) return false;
    }
    if (isReal(f.type)) {
        // `number` is set whenever isRealValue is false, since the paths that set neither have
        // returned already.
        const double v = isRealValue ? real : number->toDouble();
        if (f.type == FieldType::REAL)
            at<double>(decl, record, field, element) = v;
        else
            at<float>(decl, record, field, element) = static_cast<float>(v);
        return true;
    }
    // Both the conversion from a double and the fitting may overflow; that is an ordinary refusal
    // to the caller, not an exception.
    try {
        if (isRealValue) {
            // Infinity and NaN can be stored in a real field, which was dealt with above, but have
            // no decimal or integer form.
            if (!std::isfinite(real)) return false;
            number = Decimal::fromDouble(real, f.type == FieldType::DECIMAL ? f.places : 0);
        }
        if (f.type == FieldType::DECIMAL) {
            const auto fitted = number->tryFitted({f.digits, f.places});
            if (!fitted) return false;
            at<Decimal>(decl, record, field, element) = *fitted;
            return true;
        }
        // Integers take the whole part, as an assignment to an integer does.
        const std::int64_t v = number->truncated();
        // The check has to come before setInteger(), which would clamp: 300 for a BYTE is refused
        // here, where the clamp would quietly store 255.
        if (!integerFits(f.type, v)) return false;
        setInteger(decl, record, field, element, v);
        return true;
    } catch (const DecimalOverflow&) {
        return false;
    }
}

// Gives the lowest and highest number a field can hold, both included. Callers take nullopt as no
// bounds known, not as nothing allowed.
std::optional<NumberRange> heldRange(const FieldDecl& field)
{
    const auto whole = [](std::int64_t low, std::int64_t high) {
        return NumberRange{Decimal::fromInt(low), Decimal::fromInt(high)};
    };
    switch (field.type) {
    case FieldType::BYTE: return whole(0, 255);
    case FieldType::SHORT: return whole(-32768, 32767);
    case FieldType::USHORT: return whole(0, 65535);
    case FieldType::LONG: return whole(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case FieldType::ULONG: return whole(0, std::numeric_limits<std::uint32_t>::max());
    case FieldType::DECIMAL: {
        // Builds a row of nines, one per digit, and sets the point by the places: 5 digits with 2
        // places give 99999 units, so the range runs from -999.99 to 999.99.
        std::int64_t units = 0;
        for (int i = 0; i < field.digits; ++i) units = units * 10 + 9;
        const Decimal high = Decimal::fromUnits(units, field.places);
        return NumberRange{-high, high};
    }
    // Dates, times, reals and texts have no range to state.
    default: return std::nullopt;
    }
}

bool fieldHolds(const TableDecl& table, FieldId field, const Decimal& value)
{
    // Without a range any number is taken to fit. Only the bounds are compared, so a value with
    // more places than the field has still passes if it lies between them.
    const auto range = heldRange(table.fields[static_cast<std::size_t>(field.index)]);
    return !range || (value >= range->low && value <= range->high);
}

std::string fieldTakes(const FieldDecl& field, const Picture* picture)
{
    // A picture words the answer itself and is given the range, so that the text can take the
    // field's bounds into account.
    if (picture) return picture->takes(heldRange(field));
    if (isText(field.type)) return "text";
    if (const auto range = heldRange(field)) {
        // The places of the upper bound tell whether fractions are possible. A BYTE is described
        // as a whole number from 0 to 255.
        const std::string number = range->high.places() == 0 ? "a whole number" : "a number";
        return number + " from " + range->low.toString() + " to " + range->high.toString();
    }
    // Left for the types that have no range and are not texts: reals, dates and times.
    return "a number";
}

namespace {

// A name with the table's prefix ("ADAMD:ANIMNUMB") or without; nullopt when
// it carries another table's prefix.
std::optional<std::string_view> withoutPrefix(const TableDecl& decl, std::string_view name)
{
    // Only the part before the first colon is compared with the prefix, so of a name in three
    // parts the last two come back together, colon and all.
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return name;
    if (!equalKeyText(name.substr(0, colon), decl.prefix)) return std::nullopt;
    return name.substr(colon + 1);
}

template <class Items>
int findNamed(const Items& items, std::string_view name)
{
    // The first match wins, and names are compared by equalKeyText(), as prefixes and groups are.
    // Gives -1 when nothing matches.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (equalKeyText(items[i].name, name)) return static_cast<int>(i);
    return -1;
}

}  // namespace

int findField(const TableDecl& decl, std::string_view name)
{
    // Accepts FIELD, PREFIX:FIELD, GROUP:FIELD and PREFIX:GROUP:FIELD, and returns -1 for anything
    // else. The first part is tried as the prefix before it is tried as a group, so the prefix
    // wins where the two are spelt alike.
    const auto bare = withoutPrefix(decl, name);
    if (bare) {
        const auto colon = bare->find(':');
        // Nothing is left to split, so this lookup is final; a name that fails here is not tried
        // as a group.
        if (colon == std::string_view::npos) return findNamed(decl.fields, *bare);
        name = *bare;   // PREFIX:GROUP:FIELD
    }
    // GROUP:FIELD, with or without the prefix before it.
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return -1;
    // The field is found by its own name first and its group is checked afterwards. A field that
    // belongs to no group is not found by a name that gives one.
    const int field = findNamed(decl.fields, name.substr(colon + 1));
    if (field < 0 || decl.fields[static_cast<std::size_t>(field)].group.empty()) return -1;
    return equalKeyText(decl.fields[static_cast<std::size_t>(field)].group, name.substr(0, colon)) ? field : -1;
}

int findKey(const TableDecl& decl, std::string_view name)
{
    // Keys have no groups, so only the prefix is taken off. Another table's prefix gives -1, as an
    // unknown key does.
    const auto bare = withoutPrefix(decl, name);
    return bare ? findNamed(decl.keys, *bare) : -1;
}

// Writes the field's first element as text, without a picture. Unlike elementSqlText(), it gives a
// decimal with its point and not as a count of units.
std::string elementCheckText(const TableDecl& decl, const void* record, int field)
{
    const FieldDecl& f = fieldOf(decl, field);
    if (isText(f.type)) return std::string(clip(at<std::string>(decl, record, field, 0)));
    if (f.type == FieldType::DECIMAL) return at<Decimal>(decl, record, field, 0).toString();
    if (isReal(f.type)) {
        char buf[64];
        // The shortest form that reads back exactly. A float is widened to a double first, so one
        // set to 0.1 is written as 0.10000000149011612.
        const auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(getFieldValue(decl, record, field)));
        return std::string(buf, r.ptr);
    }
    return std::to_string(getInteger(decl, record, field, 0));
}

// Reads the first element as a number whatever its type. nullopt means that it has none: a text
// that does not parse, or a real no decimal can hold.
std::optional<Decimal> elementNumber(const TableDecl& decl, const void* record, int field)
{
    const FieldDecl& f = fieldOf(decl, field);
    if (isText(f.type)) {
        // Text read as a number: blank is 0, as the old conversion had it.
        const std::string_view text = trimmed(at<std::string>(decl, record, field, 0));
        return text.empty() ? Decimal() : Decimal::parse(text);
    }
    if (f.type == FieldType::DECIMAL) return at<Decimal>(decl, record, field, 0);
    if (isReal(f.type)) {
        try {
            // Reals are taken to 6 places, so digits further behind the point are not part of the
            // result.
            return Decimal::fromDouble(std::get<double>(getFieldValue(decl, record, field)), 6);
        } catch (const DecimalOverflow&) {
            return std::nullopt;
        }
    }
    // Dates and times come here too and give their count.
    return Decimal::fromInt(getInteger(decl, record, field, 0));
}

}  // namespace vlk
