#include "maintenance/restoredrows.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/textencoding.h"

namespace vlk::maintenance {
namespace {

constexpr int kPageRows = 256;

std::string columnName(const TableDecl& decl, const Column& column)
{
    return std::string(decl.prefix) + ":" + column.name;
}

// Why `value` cannot stand in `column`; empty when it can. The value is put
// into `record` as the engine would read it.
std::string badValue(const TableDecl& decl, const Column& column, const SqlValue& value, void* record)
{
    if (column.field < 0) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) return "is not a text";
        if (!isValidUtf8(*text)) return "is not valid text";
        if (utf8Length(*text) > decl.memos[static_cast<std::size_t>(column.element)].size) return "is too long";
        *static_cast<std::string*>(decl.memoAddress(record, column.element)) = *text;
        return {};
    }
    const FieldDecl& field = decl.fields[static_cast<std::size_t>(column.field)];
    switch (column.kind) {
    case ColumnKind::Text: {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) return "is not a text";
        if (!isValidUtf8(*text)) return "is not valid text";
        if (utf8Length(*text) > field.textLength()) return "is longer than the field";
        setFieldValue(decl, record, column.field, column.element, FieldValue(*text));
        return {};
    }
    case ColumnKind::Real: {
        const auto* real = std::get_if<double>(&value);
        if (!real) return "is not a number";
        const double most = field.type == FieldType::REAL ? DBL_MAX : FLT_MAX;
        if (!std::isfinite(*real) || std::fabs(*real) > most) return "is out of the field's range";
        setFieldValue(decl, record, column.field, column.element, FieldValue(*real));
        return {};
    }
    case ColumnKind::Integer: {
        const auto* number = std::get_if<std::int64_t>(&value);
        if (!number) return "is not a whole number";
        // A decimal is kept as a count of its smallest unit; a number of more
        // digits than any decimal holds throws on the way in.
        try {
            const FieldValue typed = field.type == FieldType::DECIMAL ? FieldValue(Decimal::fromUnits(*number, field.places))
                                                                      : FieldValue(*number);
            if (setFieldValue(decl, record, column.field, column.element, typed)) return {};
        } catch (const DecimalOverflow&) {
        }
        return "is out of the field's range";
    }
    }
    return {};
}

}  // namespace

RestoredRowsCheck checkRestoredRows(DataContext& ctx, const TableDecl& decl, const RowsCheckedFn& checked)
{
    Database& db = ctx.db();
    TableSql& table = db.tableSql(decl);
    TableManager& manager = ctx.manager(decl);
    const std::vector<Column>& columns = table.columns();
    std::string select = "SELECT rowid";
    for (const Column& c : columns) select += ", " + sqlName(c.name);
    select += " FROM " + table.qualifiedName() + " WHERE rowid > ?1 ORDER BY rowid LIMIT " + std::to_string(kPageRows);

    const std::string label(decl.label);
    RecordPtr record = makeRecord(decl);
    RestoredRowsCheck result;
    const auto bad = [&](std::string why) {
        result.bad = std::move(why);
        return result;
    };
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        const auto page = db.query(select, {after});
        if (!page) return bad(label + " cannot be read: " + db.errorText());
        for (const SqlRow& row : *page) {
            after = std::get<std::int64_t>(row.front());
            const std::string where = "row " + std::to_string(after) + " of " + label;
            clearRecord(decl, record.get());
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const std::string why = badValue(decl, columns[i], row[i + 1], record.get());
                if (!why.empty()) return bad(where + ": the value of " + columnName(decl, columns[i]) + " " + why);
            }
            manager.copyRecordFrom(record.get());
            for (const CheckDecl& check : decl.checks) {
                if (manager.validateField(check.field + 1, false) == 0) continue;
                const FieldDecl& field = decl.fields[check.field];
                return bad(where + ": " + std::string(decl.prefix) + ":" + std::string(field.name)
                           + " does not pass its check (" + std::string(check.messageText) + ")");
            }
            ++result.checked;
        }
        if (checked && !checked(result.checked)) {
            result.stopped = true;
            return result;
        }
        if (page->size() < static_cast<std::size_t>(kPageRows)) return result;
    }
}

}  // namespace vlk::maintenance
