#include "runtime/filesoundness.h"

#include <sqlite3.h>

namespace vlk {

std::string unsoundDatabaseFileText(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string why;
    if (opened != SQLITE_OK) {
        why = file.string() + " cannot be opened: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
    } else if (sqlite3_db_readonly(db, "main") == 1) {
        why = file.string() + " cannot be written: the file or its folder is read-only";
    } else {
        // The first finding, past the line that names the database.
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
        std::string found;
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            found = text ? text : "";
            if (found.rfind("*** ", 0) != 0) break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            why = file.string() + " cannot be read: " + sqlite3_errmsg(db);
        else if (found != "ok")
            why = file.string() + " is damaged: " + found;
        // SQLite's text breaks its lines on a line feed; the messages on a carriage return.
        for (char& c : why)
            if (c == '\n') c = '\r';
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return why;
}

}  // namespace vlk
