// Moving field values between typed records, SQL statements and the
// by-name access that reports and imports use.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/picture.h"
#include "runtime/tabledecl.h"

struct sqlite3_stmt;

namespace vlk {

// A field element's value as SQL holds it: integers (dates, times and the
// units of decimals included), reals, text.
using SqlValue = std::variant<std::int64_t, double, std::string>;

// The value as SQL shows it as text: integers in decimal, reals to 15
// significant digits with a decimal point.
std::string sqlText(const SqlValue& value);

// A stored value as a list shows it: through `picture` (none: as stored;
// reals to six significant digits). Whatever a restored or damaged row holds
// is shown, never thrown: a decimal too large for its type keeps its digits.
std::string shownValue(const SqlValue& value, const FieldDecl& field, const Picture* picture);
// The same as a window shows it: a number too wide for `picture` shows whole
// through the picture as wide as it needs, never as its "#" fill, and a text
// longer than the picture shows all of it.
std::string shownWhole(const SqlValue& value, const FieldDecl& field, const Picture* picture);

// A field element's value by name: dates and times as their counts.
using FieldValue = std::variant<std::int64_t, double, Decimal, std::string>;

// Record buffer access, element by element.
SqlValue elementSqlValue(const TableDecl& decl, const void* record, int field, int element);
// The same as the text a server is sent it in (numbers in the shortest text
// that reads back as the same value), into `out`, whose room is used again.
void elementSqlText(const TableDecl& decl, const void* record, int field, int element, std::string& out);
void bindSqlValue(sqlite3_stmt* st, int index, const SqlValue& value);
// Sets an element from an SQL value of a field of possibly another type
// (a link or key copied between tables); a decimal as readSlots() reads it.
void setElementFromSql(const TableDecl& decl, void* record, int field, int element, const SqlValue& value);

// A stored count of units as a record reads it: one that no decimal holds
// (a restored or damaged row) becomes the largest decimal of its sign.
Decimal decimalOfStoredUnits(std::int64_t units, int places);

// Where one column of a table's statements lives in the table's records and
// how it is held there, worked out once per table (TableSql::columnSlots()),
// so that a row is read, bound or compared with one decision per column.
// Every record of a table and of its aliases has the one layout.
enum class SlotKind : std::uint8_t { Byte, Short, UShort, Long, ULong, Date, Time, Float, Double, Decimal, Text };
struct ColumnSlot {
    std::uint32_t offset;   // bytes from the start of the record
    SlotKind kind;
    std::uint8_t places;    // of a decimal
    std::uint8_t digits;    // of a decimal
    std::uint32_t length;   // of a text, in characters
};
// The slot of a field's element, or of a memo (`field` -1, `element` its
// index), found in `sample`, a record of the table.
ColumnSlot columnSlot(const TableDecl& decl, const void* sample, int field, int element);
// The columns from `first` on into `record`. A stored integer outside its
// field's range reads as the nearest value the field holds; a stored decimal
// of more digits than any decimal holds reads as the largest decimal of its
// sign: shown as # fill, refused when written back.
void readSlots(sqlite3_stmt* st, int first, std::span<const ColumnSlot> slots, void* record);
// A table's slots in the order a row fills them fastest: the columns of each
// kind of slot together, so that a record is filled in one loop per kind
// instead of a decision per column. Made once per table; a row fills a
// record with the values readSlots() gives it.
class RowFill {
public:
    RowFill() = default;
    explicit RowFill(std::span<const ColumnSlot> slots);
    // The columns from `first` on into `record`, as readSlots() reads them.
    void read(sqlite3_stmt* st, int first, void* record) const;
    // Sets `apart` to the columns whose slots the two records hold apart, as
    // sameInSlot() tells them, in column order.
    void heldApart(const void* a, const void* b, std::vector<int>& apart) const;
    // The columns' values of `from` into `to` (records of the table), as
    // copySlot() copies each.
    void copy(void* to, const void* from) const;
    // Blanks and zeroes the columns' slots, as clearRecord() does.
    void clear(void* record) const;
    // Cuts the texts and rounds the decimals, as normaliseRecord() does over
    // the same slots, looking at no other column; false, naming the column
    // (counted from the first) in `failed`, when a decimal does not fit.
    bool normalise(void* record, std::size_t* failed) const;
    // As normalise(), the decimals alone.
    bool roundDecimals(void* record, std::size_t* failed) const;

private:
    struct Place {
        std::uint32_t column;   // counted from the first column read
        std::uint32_t offset;
        std::uint32_t length;   // of a text
        std::uint8_t places;    // of a decimal
        std::uint8_t digits;
        SlotKind kind;
    };
    // The places of one kind, [begin, end) of places_.
    struct Run {
        SlotKind kind;
        std::uint32_t begin;
        std::uint32_t end;
    };
    // Calls `f.template operator()<Kind>(place)` for each place.
    template <class F>
    void eachPlace(F&& f) const;
    bool normalised(void* record, std::size_t* failed, bool texts) const;
    // Up to so many columns are taken in column order.
    static constexpr std::size_t kPerColumn = 8;
    bool perColumn_ = true;
    // In column order when perColumn_; otherwise by kind, in SlotKind
    // order, and in column order within a kind.
    std::vector<Place> places_;
    std::vector<Run> runs_;       // the kinds the columns hold, in SlotKind order, unless perColumn_
    std::size_t realRuns_ = 0;    // where the runs of kinds after the integers begin
    Run decimals_{SlotKind::Decimal, 0, 0};   // of places_, unless perColumn_
    Run texts_{SlotKind::Text, 0, 0};
    // Of each decimal of decimals_, the units its field holds below: one of
    // the field's places within them fits as it is.
    std::vector<std::int64_t> decimalLimits_;
    // Unless perColumn_: the words of a record that hold the integer slots
    // (dates' and times' counts too), each with the bytes of it they take,
    // so that two records are told alike in all of them a word at a time;
    // a word's slots [first, end) of wordSlots_, each with its bytes.
    struct Word {
        std::uint32_t offset;
        std::uint32_t first;
        std::uint32_t end;
        std::uint64_t mask;
    };
    struct WordSlot {
        std::uint64_t mask;
        std::uint32_t column;
    };
    std::vector<Word> integerWords_;
    std::vector<WordSlot> wordSlots_;
    bool integersByWord_ = false;
};
// The bytes of a record at `at` as they lie, read as `Bits` (an unsigned
// integer of their width) wherever they are aligned.
template <class Bits>
inline Bits bitsAt(const void* at)
{
    Bits bits;
    std::memcpy(&bits, at, sizeof bits);
    return bits;
}
// The text is bound in place, so `record` must stand unchanged until the
// statement has been stepped.
void bindSlot(sqlite3_stmt* st, int index, const ColumnSlot& slot, const void* record);
// The integer a slot of an integer kind (a date's and a time's count too)
// holds; 0 for a slot of any other kind.
inline std::int64_t heldInteger(SlotKind kind, const void* at)
{
    switch (kind) {
    case SlotKind::Byte: return *static_cast<const std::uint8_t*>(at);
    case SlotKind::Short: return *static_cast<const std::int16_t*>(at);
    case SlotKind::UShort: return *static_cast<const std::uint16_t*>(at);
    case SlotKind::Long: return *static_cast<const std::int32_t*>(at);
    case SlotKind::ULong: return *static_cast<const std::uint32_t*>(at);
    case SlotKind::Date: return static_cast<const Date*>(at)->count();
    case SlotKind::Time: return static_cast<const Time*>(at)->count();
    default: return 0;
    }
}
// Whether the two records hold the same value there, as held: a text with
// its case and blanks.
bool sameInSlot(const ColumnSlot& slot, const void* a, const void* b);
void copySlot(const ColumnSlot& slot, void* to, const void* from);

// Blanks and zeroes every field and memo.
void clearRecord(const TableDecl& decl, void* record);
// The fill over every field's element and memo of the table's records that
// clearRecord() clears with, made from `record`, the first record cleared.
const RowFill& clearingFill(const TableDecl& decl, const void* record);
// Cuts the texts of `slots` to their length and rounds their decimals to
// their places; false, naming the slot's index in `failedSlot`, when a
// decimal does not fit.
bool normaliseRecord(std::span<const ColumnSlot> slots, void* record, std::size_t* failedSlot);

FieldValue getFieldValue(const TableDecl& decl, const void* record, int field, int element = 0);
// A text field's element as the record holds it, read without a copy; null
// for a field of another type.
const std::string* fieldText(const TableDecl& decl, const void* record, int field, int element = 0);
// Assigns with the field's own rules (texts cut, decimals rounded); false
// when the value cannot be taken (not a number, out of the type's range).
bool setFieldValue(const TableDecl& decl, void* record, int field, int element, const FieldValue& value);

// The values a number field's type holds (a decimal's digits and places);
// nullopt for text, reals, dates and times.
std::optional<NumberRange> heldRange(const FieldDecl& field);
// Whether the field holds `value` as its type stores it (within heldRange),
// for a check before a write that adds to it; true for a field of no range.
bool fieldHolds(const TableDecl& table, FieldId field, const Decimal& value);
// What the field takes as typed through `picture` (none: as stored), said as
// Picture::takes says it.
std::string fieldTakes(const FieldDecl& field, const Picture* picture);

// The field called `name` ("ADAMD:ANIMNUMB" or "ANIMNUMB", any case; a field
// of a group also as "SDFLT:ARR:SELFILCAT" or "ARR:SELFILCAT"); -1 if none.
int findField(const TableDecl& decl, std::string_view name);
int findKey(const TableDecl& decl, std::string_view name);

// The text a list check looks up: clipped text, or the digits of a number.
std::string elementCheckText(const TableDecl& decl, const void* record, int field);
// The value as an exact decimal, for range checks; nullopt for text that is not a number.
std::optional<Decimal> elementNumber(const TableDecl& decl, const void* record, int field);

}  // namespace vlk
