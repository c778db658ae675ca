/*
 * Finds the first restored row a typed entry could not have produced, and words the reason for the
 * user. A row goes through two passes sharing one record: badValue() tests the stored values and
 * puts them into the record, then the table manager gets a copy and runs the dictionary's checks
 * on it. The second pass relies on the first having filled the whole record. The small helpers
 * supply the pieces of the sentence: table, field, value found and rule broken. The first failure
 * ends the walk, so one reason at most is given.
 */
#include "maintenance/restoredrows.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dictionary/reportcatalogue.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/textencoding.h"

namespace vlk::maintenance {
namespace {

// Used both as the query's LIMIT and as the test for the last page in checkRestoredRows(); the two
// must stay equal or the walk ends early or runs on.
constexpr int kPageRows = 256;

// The table as a farmer knows it: its description, and its name for whoever
// looks further.
std::string tableNamed(const TableDecl& decl)
{
    // The catalogue is searched by the main declaration's label; a table without a described entry
    // there is named by its label alone.
    const TableDecl& main = decl.main();
    for (const dict::CatalogueTableRow& row : dict::reportCatalogue())
        if (row.label == main.label && !row.description.empty())
            return "the table " + std::string(main.label) + " (" + std::string(row.description) + ")";
    return "the table " + std::string(main.label);
}

std::string fieldNamed(const TableDecl& decl, const Column& column)
{
    // A memo column has a negative field index and so no description to show; it is named by
    // prefix and column name only.
    const std::string name = std::string(decl.prefix) + ":" + column.name;
    const std::string_view description =
        column.field < 0 ? std::string_view() : decl.fields[static_cast<std::size_t>(column.field)].description;
    return description.empty() ? "the field " + name : "the field \"" + std::string(description) + "\" (" + name + ")";
}

// A text shown in a reason: quoted, cut to a readable length.
std::string inQuotes(std::string_view text)
{
    // Counted in characters, not bytes, so the cut does not split a multi-byte character.
    constexpr std::size_t kShown = 30;
    if (utf8Length(text) <= kShown && isValidUtf8(text)) return "'" + std::string(text) + "'";
    return "'" + std::string(utf8Prefix(text, kShown)) + "...'";
}

// What a stored value is, as the reason tells it.
std::string holds(const SqlValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value)) return "holds " + std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value)) {
        char buf[64];
        // Without a precision, to_chars writes the shortest digits that read back as the same
        // double, which fit the buffer easily.
        const auto r = std::to_chars(buf, buf + sizeof buf, *real);
        return "holds " + std::string(buf, r.ptr);
    }
    const std::string& text = std::get<std::string>(value);
    if (trimmed(text).empty()) return "is blank";
    return "holds " + inQuotes(text);
}

// Why `value` cannot stand in `column`; empty when it can. The value is put
// into `record` as the engine would read it.
std::string badValue(const TableDecl& decl, const Column& column, const SqlValue& value, void* record)
{
    // For a memo, column.element is the index into decl.memos, and the text is assigned straight
    // to the record's string rather than through setFieldValue().
    if (column.field < 0) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) return "but must be a text";
        if (!isValidUtf8(*text)) return "is not readable text";
        const std::size_t most = decl.memos[static_cast<std::size_t>(column.element)].size;
        if (utf8Length(*text) > most)
            return "which is " + std::to_string(utf8Length(*text)) + " characters long, where it may be at most "
                   + std::to_string(most);
        *static_cast<std::string*>(decl.memoAddress(record, column.element)) = *text;
        return {};
    }
    // From here column.field is a valid index. Each case tests the stored kind first, because a
    // value of another kind must not reach setFieldValue().
    const FieldDecl& field = decl.fields[static_cast<std::size_t>(column.field)];
    switch (column.kind) {
    case ColumnKind::Text: {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) return "but must be a text";
        if (!isValidUtf8(*text)) return "is not readable text";
        if (utf8Length(*text) > field.textLength())
            return "which is " + std::to_string(utf8Length(*text)) + " characters long, where it may be at most "
                   + std::to_string(field.textLength());
        setFieldValue(decl, record, column.field, column.element, FieldValue(*text));
        return {};
    }
    case ColumnKind::Real: {
        const auto* real = std::get_if<double>(&value);
        if (!real) return "but must be a number";
        // A REAL field takes the full range of a double, other real fields that of a float: 1e39
        // passes in the first and is refused in the second. The isfinite() test is needed for NaN,
        // which compares false with any limit.
        const double most = field.type == FieldType::REAL ? DBL_MAX : FLT_MAX;
        if (!std::isfinite(*real) || std::fabs(*real) > most) return "which is beyond what the field can hold";
        setFieldValue(decl, record, column.field, column.element, FieldValue(*real));
        return {};
    }
    case ColumnKind::Integer: {
        const auto* number = std::get_if<std::int64_t>(&value);
        if (!number) return "but must be a whole number";
        // A decimal is kept as a count of its smallest unit; a number of more
        // digits than any decimal holds throws on the way in.
        try {
            // With two places, a stored 1250 becomes the decimal 12.50.
            const FieldValue typed = field.type == FieldType::DECIMAL ? FieldValue(Decimal::fromUnits(*number, field.places))
                                                                      : FieldValue(*number);
            // A value that does not fit shows up in two ways, a false result here or a
            // DecimalOverflow; both fall through to the same reason below.
            if (setFieldValue(decl, record, column.field, column.element, typed)) return {};
        } catch (const DecimalOverflow&) {
        }
        return "which is beyond what the field can hold";
    }
    }
    return {};
}

// The rule a dictionary check holds a field to, in words.
std::string ruleOf(const CheckDecl& check)
{
    switch (check.kind) {
    case CheckKind::InList: {
        // "]A[]D[]N[" lists A, D and N.
        std::string codes;
        // For "]A[]D[]N[" the first round has at 0 and close 2 and takes "A", then moves to the
        // "]" at 3; the result is "A, D, N". An entry without its closing bracket ends the list.
        for (std::size_t at = check.list.find(']'); at != std::string_view::npos;) {
            const std::size_t close = check.list.find('[', at + 1);
            if (close == std::string_view::npos) break;
            if (!codes.empty()) codes += ", ";
            codes += std::string(check.list.substr(at + 1, close - at - 1));
            at = check.list.find(']', close + 1);
        }
        return "must be one of " + codes + " (" + std::string(check.messageText) + ")";
    }
    case CheckKind::InRange:
        return "must be from " + std::string(check.low) + " to " + std::string(check.high);
    case CheckKind::AtMost:
        return "must be at most " + std::string(check.high);
    case CheckKind::Exists:
        return "must be found in " + tableNamed(*check.other);
    }
    return {};
}

// A link left empty (a number 0, a blank text) points at no record: the
// forms store an optional link so (a hoof trimming with no technician), and
// such a row is restored as it was stored.
bool linksNothing(const TableDecl& decl, const void* record, const CheckDecl& check)
{
    // Only Exists checks are excused; an empty value still has to meet a list or range check.
    if (check.kind != CheckKind::Exists) return false;
    const FieldValue value = getFieldValue(decl, record, check.field);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number == 0;
    if (const auto* real = std::get_if<double>(&value)) return *real == 0;
    if (const auto* decimal = std::get_if<Decimal>(&value)) return decimal->isZero();
    return trimmed(std::get<std::string>(value)).empty();
}

}  // namespace

// Pages by key instead of by offset: each query starts after the last rowid seen. The caller must
// look at both `bad` and `stopped`, since a stopped check leaves `bad` empty.
RestoredRowsCheck checkRestoredRows(DataContext& ctx, const TableDecl& decl, const RowsCheckedFn& checked)
{
    Database& db = ctx.db();
    TableSql& table = db.tableSql(decl);
    TableManager& manager = ctx.manager(decl);
    const std::vector<Column>& columns = table.columns();
    // The rowid comes first, so the value of columns[i] is at row[i + 1] below.
    std::string select = "SELECT rowid";
    for (const Column& c : columns) select += ", " + sqlName(c.name);
    select += " FROM " + table.qualifiedName() + " WHERE rowid > ?1 ORDER BY rowid LIMIT " + std::to_string(kPageRows);

    const std::string label(decl.label);
    RecordPtr record = makeRecord(decl);
    RestoredRowsCheck result;
    // The result keeps the count of rows that passed before the failure.
    const auto bad = [&](std::string why) {
        result.bad = std::move(why);
        return result;
    };
    // Starting at the lowest number instead of 0 takes in negative rowids too.
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        const auto page = db.query(select, {after});
        if (!page) return bad(label + " cannot be read: " + db.errorText());
        for (const SqlRow& row : *page) {
            after = std::get<std::int64_t>(row.front());
            const std::string where = "row " + std::to_string(after) + " of " + tableNamed(decl);
            // The one record serves every row, so it is cleared to keep the previous row's values
            // out of this one.
            clearRecord(decl, record.get());
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const std::string why = badValue(decl, columns[i], row[i + 1], record.get());
                if (!why.empty()) {
                    const auto* text = std::get_if<std::string>(&row[i + 1]);
                    // Text that is not valid UTF-8 is left out of the reason; other values are
                    // shown before it, as in "holds 70000, which is beyond what the field can
                    // hold".
                    const std::string found = text && !isValidUtf8(*text) ? std::string() : holds(row[i + 1]) + ", ";
                    return bad(where + ": " + fieldNamed(decl, columns[i]) + " " + (found.empty() ? why : found + why));
                }
            }
            // validateField() works on the manager's own record, so the row must be copied there
            // before the checks run.
            manager.copyRecordFrom(record.get());
            for (const CheckDecl& check : decl.checks) {
                if (linksNothing(decl, record.get(), check)) continue;
                // Zero means the field passed. The manager numbers fields from 1, the declaration
                // from 0.
                if (manager.validateField(check.field + 1, false) == 0) continue;
                // Checks name a field, not an element, so the field's first column stands for it
                // in the reason.
                const auto column = std::find_if(columns.begin(), columns.end(), [&](const Column& c) {
                    return c.field == static_cast<int>(check.field) && c.element == 0;
                });
                if (column == columns.end()) return bad(where + ": a checked field has no column");
                const std::string value = elementCheckText(decl, record.get(), check.field);
                const std::string found = value.empty()                      ? "is blank"
                                          : column->kind == ColumnKind::Text ? "holds " + inQuotes(value)
                                                                             : "holds " + value;
                return bad(where + ": " + fieldNamed(decl, *column) + " " + found + ", and " + ruleOf(check));
            }
            ++result.checked;
        }
        // Asked after the last page as well, so a false answer there still marks the check as
        // stopped.
        if (checked && !checked(result.checked)) {
            result.stopped = true;
            return result;
        }
        // A short page is the last: 600 rows come as 256, 256 and 88. A table of exactly 256 rows
        // needs a second, empty page to end.
        if (page->size() < static_cast<std::size_t>(kPageRows)) return result;
    }
}

}  // namespace vlk::maintenance
