#include "runtime/tablescan.h"

#include <sqlite3.h>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/serverconnection.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"

namespace vlk {

std::int64_t ScanRow::rowid() const
{
    return server_ ? server_->integer(0) : sqlite3_column_int64(st_, 0);
}

std::int64_t ScanRow::integer(std::size_t field) const
{
    const int column = static_cast<int>(field) + 1;
    return server_ ? server_->integer(column) : sqlite3_column_int64(st_, column);
}

std::string_view ScanRow::text(std::size_t field) const
{
    const int column = static_cast<int>(field) + 1;
    if (server_) return server_->text(column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(st_, column))};
}

Decimal ScanRow::decimal(std::size_t field) const
{
    return decimalOfStoredUnits(integer(field), slots_[field].places);
}

StoreOutcome LocalTable::scan(std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each,
                              std::string* why)
{
    std::vector<int> columns;
    std::vector<ColumnSlot> slots;
    for (const FieldId f : fields) {
        columns.push_back(sql_.firstColumn(f.index));
        slots.push_back(sql_.columnSlots()[static_cast<std::size_t>(columns.back())]);
    }
    sqlite3_stmt* st = sql_.scan(columns);
    const auto failed = [&](StoreOutcome outcome) {
        if (why) *why = db_.errorText();
        return outcome;
    };
    if (!st) return failed(StoreOutcome::Failed);
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() { sqlite3_reset(st); }
    } reset{st};
    const ScanRow row(st, slots);
    int rc = SQLITE_ROW;
    while ((rc = Database::step(st)) == SQLITE_ROW) each(row);
    if (rc == SQLITE_DONE) return StoreOutcome::Done;
    const int primary = rc & 0xff;
    return failed(primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? StoreOutcome::Busy : StoreOutcome::Failed);
}

int scanTable(StoreTable& table, const TableDecl& decl, std::span<const FieldId> fields,
              const std::function<void(const ScanRow&)>& each)
{
    std::string why;
    const StoreOutcome outcome = table.scan(fields, each, &why);
    if (outcome == StoreOutcome::Done) return ErrorCode::None;
    const int code = outcome == StoreOutcome::Busy ? ErrorCode::IsLocked : ErrorCode::DataError;
    ErrorManager::setLastError(code, why, decl.main().label);
    return code;
}

int scanTable(DataContext& ctx, const TableDecl& decl, std::span<const FieldId> fields,
              const std::function<void(const ScanRow&)>& each)
{
    Database& db = ctx.db();
    StoreTable& table = db.storeTable(decl, ctx.workInstanceFor(decl));
    if (!table.ensureCreated()) {
        ErrorManager::setLastError(ErrorCode::DataError, db.errorText(), decl.main().label);
        db.readFailed({&decl.main(), ErrorCode::DataError, db.errorText()});
        return ErrorCode::DataError;
    }
    const int code = scanTable(table, decl, fields, each);
    // A pass that stopped short is no end of the table: the connection keeps
    // it as it keeps a walk's.
    if (code != ErrorCode::None) db.readFailed({&decl.main(), code, ErrorManager::lastError().text});
    return code;
}

}  // namespace vlk
