/*
 * Ties a run's scratch database to a record in the work-file log through one number, which becomes
 * both the record's key and the file name. startRun commits the record before it clears the files
 * of that name, and endRun takes the record out before it deletes them. For runs that never
 * reached endRun, removeLeftoversOfCrashedRuns drops the records first and then lets
 * removeEndedRunsWorkFiles compare the folder with the log. That sweep relies on a file name being
 * readable back into its number, so the writing and the parsing of names must change together.
 */
#include "session/workfiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "dictionary/generated/GDATA00B.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/folders.h"
#include "runtime/writescope.h"

namespace vlk::session {

namespace fs = std::filesystem;

namespace {

// SQLite keeps these beside a database while it is in use.
constexpr std::string_view DatabaseCompanions[] = {"", "-journal", "-wal", "-shm"};

// "W000123.db" and its companions give 123.
std::optional<std::uint32_t> runOfWorkFile(std::string_view name)
{
    // The empty suffix matches any name, so a companion is turned down there by its length and
    // matched on a later turn: "W000123.db-wal" has 14 characters, and 10 once "-wal" is cut off.
    for (std::string_view suffix : DatabaseCompanions) {
        if (!name.ends_with(suffix)) continue;
        const std::string_view base = name.substr(0, name.size() - suffix.size());
        // Exactly six digits are checked before the conversion, so std::stoul can neither throw
        // nor exceed 999999.
        if (base.size() == 10 && base[0] == 'W' && base.ends_with(".db")
            && std::all_of(base.begin() + 1, base.begin() + 7, [](char c) { return c >= '0' && c <= '9'; }))
            return static_cast<std::uint32_t>(std::stoul(std::string(base.substr(1, 6))));
    }
    return std::nullopt;
}

// "velkora-data.db-mj1A2B3C94F": a database's name, "-mj" and hex digits.
bool isSuperJournal(std::string_view name)
{
    const std::size_t mark = name.rfind("-mj");
    // A name ending in "-mj" is refused here because all_of is true for an empty range.
    if (mark == std::string_view::npos || mark == 0 || mark + 3 == name.size()) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark) + 3, name.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Falls back to 90 when no error is recorded, so that a failed start still reports a non-zero
// code.
int failureCode()
{
    const int code = ErrorManager::lastError().code;
    return code != 0 ? code : 90;
}

}  // namespace

void removeWorkDatabase(const fs::path& database)
{
    for (std::string_view suffix : DatabaseCompanions) {
        std::error_code ec;   // a file in use stays; nobody is told
        fs::remove(database.string() + std::string(suffix), ec);
    }
}

std::string workDatabaseName(std::uint32_t run)
{
    char name[32];
    // The width pads but does not cut: 1000000 would give seven digits, a name runOfWorkFile does
    // not recognise. MaxRunNumber keeps startRun below that.
    std::snprintf(name, sizeof name, "W%06u.db", static_cast<unsigned>(run));
    return name;
}

fs::path workDatabasePath(const fs::path& programFolder, std::uint32_t run)
{
    return Folders::joinFolderFile(programFolder, workDatabaseName(run));
}

RunStart startRun(DataContext& ctx, const fs::path& programFolder, std::string_view login, Date today, Time now)
{
    RunStart result;
    WriteScope scope(ctx);
    if (!scope.started()) {
        result.error = scope.errorText();
        result.message = "Unable to Logout Relevant Table(s)";
        result.step = 17;
        result.code = failureCode();
        return result;
    }
    auto log = ctx.access<dict::GDATA00B>();
    log->clear();
    // Positioning at the largest possible key and stepping back lands on the highest logged
    // number: with 7 and 41 in the log, the new run is 42.
    log.rec().WFNUMB = 0xFFFFFFFFu;
    log->setPosition(dict::GDWRK::WFNUMBK);
    // Added in 64 bits, since a logged 0xFFFFFFFF plus one would wrap to 0 in 32 bits and pass the
    // limit check below.
    const std::uint64_t run = log->previous() == 0 ? std::uint64_t(log.rec().WFNUMB) + 1 : 1;
    if (run > MaxRunNumber) {
        scope.rollback();
        result.error = "Work File Log Number Exceed 999,999";
        result.message = "Clear the User Log file GDATA00B.TPS... Before the Program can continue !!!";
        result.step = 18;
        result.code = -999;
        return result;
    }
    log->clear();
    log.rec().WFNUMB = static_cast<std::uint32_t>(run);
    // The run's work tables share one database; the first name records it.
    log.rec().WF1NAME = workDatabaseName(log.rec().WFNUMB);
    log.rec().WFUSER = std::string(login.substr(0, 12));
    log.rec().LOGDATE = today;
    log.rec().LOGTIME = now;
    // The commit is tried only after a successful insert, and the error text is taken from
    // whichever of the two failed.
    if (const int added = log->tryInsert(); added != 0 || scope.commit() != 0) {
        result.error = added != 0 ? ctx.db().errorText() : scope.errorText();
        result.message = "Unable to Add Work File Log record";
        result.step = 19;
        result.code = failureCode();
        return result;
    }
    // Set only once the record is committed, because ok() judges the start by this number.
    result.run = static_cast<std::uint32_t>(run);
    result.workDatabase = workDatabasePath(programFolder, result.run);
    removeWorkDatabase(result.workDatabase);
    return result;
}

void removeEndedRunsWorkFiles(DataContext& ctx, const fs::path& programFolder)
{
    // A database and its companions give the same number, so the set has the log asked once for
    // them.
    std::set<std::uint32_t> runs;
    std::error_code ec;
    for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec))
        if (const auto run = runOfWorkFile(it->path().filename().string())) runs.insert(*run);
    auto log = ctx.access<dict::GDATA00B>();
    for (std::uint32_t run : runs) {
        log->clear();
        log.rec().WFNUMB = run;
        // Only a log that plainly has no such run frees its files; a busy or
        // failing read keeps them.
        if (log->fetch(dict::GDWRK::WFNUMBK) == ErrorCode::NoRecord)
            removeWorkDatabase(workDatabasePath(programFolder, run));
    }
}

void removeLeftoversOfCrashedRuns(DataContext& ctx, const fs::path& programFolder, const fs::path& dataFolder,
                                  std::uint32_t run)
{
    {
        auto log = ctx.access<dict::GDATA00B>();
        // The numbers are collected first and the records deleted afterwards, so the loop does not
        // remove records from under its own position.
        std::vector<std::uint32_t> ended;
        log->clear();
        log->setPosition(dict::GDWRK::WFNUMBK);
        while (log->next() == 0)
            if (log.rec().WFNUMB != run) ended.push_back(log.rec().WFNUMB);
        WriteScope scope(ctx);
        if (scope.started()) {
            for (std::uint32_t number : ended) {
                log->clear();
                log.rec().WFNUMB = number;
                if (log->fetch(dict::GDWRK::WFNUMBK) == 0) log->remove();
            }
            scope.commit();
        }
    }
    // Has to follow the deletions above, as files are freed only when their record is gone. If the
    // write could not start, the records remain and so do their files.
    removeEndedRunsWorkFiles(ctx, programFolder);
    std::error_code ec;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec))
        if (isSuperJournal(it->path().filename().string())) {
            // Kept apart from ec, which the loop tests: one file that cannot be removed must not
            // end the sweep.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
}

bool endRun(DataContext& ctx, const fs::path& programFolder, std::uint32_t run, std::string* error)
{
    bool ok = true;
    if (run != 0) {
        auto log = ctx.access<dict::GDATA00B>();
        log->clear();
        log.rec().WFNUMB = run;
        // A record that is not found counts as success; only a failed removal makes the result
        // false.
        if (log->fetch(dict::GDWRK::WFNUMBK) == 0 && log.rec().WFNUMB == run && log->remove() != 0) {
            ok = false;
            if (error) *error = ctx.db().errorText() + "\rUnable to remove Work File Log record";
        }
    }
    removeWorkDatabase(workDatabasePath(programFolder, run));
    return ok;
}

}  // namespace vlk::session
