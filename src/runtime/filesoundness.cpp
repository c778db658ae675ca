#include "runtime/filesoundness.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace vlk {

namespace fs = std::filesystem;

namespace {

fs::path noteOf(const fs::path& file) { return fs::path(file.string() + "-sound"); }

// The file as the file system keeps it: which file it is, its length and when
// its contents and its inode last changed (the last not settable by a
// program). Empty when it cannot be read.
std::string fileState(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::ostringstream out;
    out << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec
        << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec;
    return out.str();
}

// A journal beside the file holds a commit not yet ended or one to play back.
bool journalBeside(const fs::path& file)
{
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal"}) {
        const fs::path journal(file.string() + suffix);
        if (fs::exists(journal, ec) && (std::string_view(suffix) == "-journal" || fs::file_size(journal, ec) > 0))
            return true;
    }
    return false;
}

std::string quickCheckFinding(sqlite3* db, const fs::path& file)
{
    // The first finding, past the line that names the database (a row of
    // its own, or the first line of the finding's row).
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    std::string found;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        found = text ? text : "";
        if (found.rfind("*** ", 0) != 0) break;
        if (const std::size_t end = found.find('\n'); end != std::string::npos) {
            found.erase(0, end + 1);
            break;
        }
    }
    std::string why;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        why = file.string() + " cannot be read: " + sqlite3_errmsg(db);
    else if (found != "ok")
        why = file.string() + " is damaged: " + found;
    sqlite3_finalize(st);
    return why;
}

}  // namespace

std::string unsoundDatabaseFileText(const fs::path& file)
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string why;
    if (opened != SQLITE_OK)
        why = file.string() + " cannot be opened: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
    else if (sqlite3_db_readonly(db, "main") == 1)
        why = file.string() + " cannot be written: the file or its folder is read-only";
    else if (!databaseFileAsMarkedSound(file))
        why = quickCheckFinding(db, file);
    sqlite3_close_v2(db);
    // SQLite's text breaks its lines on a line feed; the messages on a carriage return.
    for (char& c : why)
        if (c == '\n') c = '\r';
    return why;
}

void markDatabaseFileSound(const fs::path& file)
{
    const std::string state = fileState(file);
    std::error_code ec;
    if (state.empty() || journalBeside(file)) {
        fs::remove(noteOf(file), ec);
        return;
    }
    std::ofstream(noteOf(file), std::ios::trunc) << state << '\n';
}

bool databaseFileAsMarkedSound(const fs::path& file)
{
    std::ifstream in(noteOf(file));
    std::string noted;
    if (!in || !std::getline(in, noted)) return false;
    const std::string state = fileState(file);
    return !state.empty() && noted == state && !journalBeside(file);
}

}  // namespace vlk
