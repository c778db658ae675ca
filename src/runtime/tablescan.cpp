#include "runtime/tablescan.h"

#include <sqlite3.h>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablesql.h"

namespace vlk {

std::int64_t ScanRow::rowid() const
{
    return sqlite3_column_int64(st_, 0);
}

std::int64_t ScanRow::integer(std::size_t field) const
{
    return sqlite3_column_int64(st_, static_cast<int>(field) + 1);
}

std::string_view ScanRow::text(std::size_t field) const
{
    const int column = static_cast<int>(field) + 1;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(st_, column))};
}

Decimal ScanRow::decimal(std::size_t field) const
{
    return decimalOfStoredUnits(integer(field), slots_[field].places);
}

int scanTable(DataContext& ctx, const TableDecl& decl, std::span<const FieldId> fields,
              const std::function<void(const ScanRow&)>& each)
{
    Database& db = ctx.db();
    TableSql& sql = db.tableSql(decl, ctx.workInstanceFor(decl));
    const auto fail = [&](int code) {
        ErrorManager::setLastError(code, db.errorText(), decl.main().label);
        return code;
    };
    if (!sql.ensureCreated()) return fail(ErrorCode::DataError);
    std::vector<int> columns;
    std::vector<ColumnSlot> slots;
    for (const FieldId f : fields) {
        columns.push_back(sql.firstColumn(f.index));
        slots.push_back(sql.columnSlots()[static_cast<std::size_t>(columns.back())]);
    }
    sqlite3_stmt* st = sql.scan(columns);
    if (!st) return fail(ErrorCode::DataError);
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() { sqlite3_reset(st); }
    } reset{st};
    const ScanRow row(st, slots);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) each(row);
    if (rc == SQLITE_DONE) return ErrorCode::None;
    const int primary = rc & 0xff;
    return fail(primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? ErrorCode::IsLocked : ErrorCode::DataError);
}

}  // namespace vlk
