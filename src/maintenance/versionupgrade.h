// The version upgrade program krn: after a program update the main program
// runs it (right after the structure upgrade vlk00) and waits for it. It
// brings the current data set's data up to this version in seventeen steps
// and ends by itself; it asks nothing unless the data folder is missing, and
// stops for the user only to show a duplicated tattoo number.
//
//   krn [/N | /S | /B]
//
// Leading blanks are ignored and only the first two characters count: "/B"
// (in any case) keeps the user tables in the data set's database, anything
// else in the program folder's. Every step tests whether its change is
// already in the data or rewrites only the records whose values differ, so
// a second run changes nothing.
//
// The exit status tells the caller how the run ended: 0 after all seventeen
// steps, 1 after a stop at start-up or a step that failed (the failing step's
// open block is rolled back; what earlier blocks committed stays).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/serverdataset.h"

namespace vlk {
class Database;
class ServerPassword;
struct DatabasePaths;
class DataContext;
class ErrorManager;
class UserPort;
}  // namespace vlk

namespace vlk::maintenance {

inline constexpr std::string_view UpgradeProcedure = "Main";
inline constexpr std::string_view UpgradeHeading = "Upgrade to VLK Version 10.0r";
inline constexpr std::string_view UpgradeWindowCaption = "Upgrade Statistics...";
// In the work-file log in place of a login, and in the error log's user column.
inline constexpr std::string_view UpgradeRunName = "UTIL V1.0f";
inline constexpr std::string_view UpgradeErrorUser = "KRN.EXE";

// What the progress window shows: the run's heading, the step that runs and
// a bar from 0 to a bound each step sets.
class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;
    virtual void heading(std::string_view text) = 0;
    virtual void text(std::string_view text) = 0;
    virtual void bound(std::uint32_t upper) = 0;
    virtual void value(std::uint32_t value) = 0;
};

// A progress that shows nothing.
class SilentProgress : public UpgradeProgress {
public:
    void heading(std::string_view) override {}
    void text(std::string_view) override {}
    void bound(std::uint32_t) override {}
    void value(std::uint32_t) override {}
};

// What every step works with: the run's tables and the step counter all steps
// share, shown as the bar's value.
class UpgradeStep {
public:
    UpgradeStep(DataContext& ctx, UpgradeProgress& progress) : ctx_(ctx), progress_(progress) {}

    DataContext& ctx() { return ctx_; }
    UpgradeProgress& progress() { return progress_; }
    std::uint32_t counter() const { return counter_; }

    // Counter 0, the bar's bound and the step's text.
    void begin(std::string_view text, std::uint32_t bound);
    // Counter + 1, shown.
    void tick();
    // Counter 0, shown.
    void reset();
    // Counter 0, shown, and the text emptied.
    void end();

private:
    DataContext& ctx_;
    UpgradeProgress& progress_;
    std::uint32_t counter_ = 0;
};

// A note in the error log that ends nothing: a step that left something
// undone on purpose says so there, under the procedure name "Main".
void logUpgradeNote(DataContext& ctx, std::uint16_t position, std::string_view table, std::string_view message);

// The seventeen steps in the order of the run. A failure ends the run through
// the error handler (ProcedureHalted).
void runUpgradeSteps(UpgradeStep& step);

class VersionUpgrade {
public:
    VersionUpgrade(std::filesystem::path programFolder, UserPort& port);
    ~VersionUpgrade();
    VersionUpgrade(const VersionUpgrade&) = delete;
    VersionUpgrade& operator=(const VersionUpgrade&) = delete;

    // Asked for the server login's password when the data set is kept on a
    // database server and the user's own password file has none the server
    // takes (the prompt names login and host); nullopt gives up.
    void setPasswordAsk(ServerPasswordAsk ask)
    {
        askPassword_ = std::move(ask);
    }

    // The data folder (created only on the user's word), the user tables'
    // place from the tail, the leftover files HDATA08A and HDATA08B, the
    // databases (or the data set's schema on its server, the program's tables
    // in the server's program schema) and this run's work-file log record.
    // False when the program must end; the reason has been shown.
    bool start(std::string_view tail);
    // The steps; false when one failed (the error handler has told the user).
    bool run(UpgradeProgress& progress);
    // Removes this run's work-file log record and work database, and only
    // those: another run of the program folder keeps its number and files.
    void finish();

    // "VLK Utility - [flock - data folder]"
    std::string caption() const;
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    bool userTablesInData() const { return userTablesInData_; }
    std::uint32_t runNumber() const { return run_; }
    DataContext& context() { return *ctx_; }

private:
    // The data set on its server, with the password the user typed for it
    // when one was wanted; nullptr when it cannot be opened (*error says why).
    std::unique_ptr<Database> openOnServer(const DatabasePaths& paths, const StoreChoice& store,
                                           std::uint32_t workRun, std::string* error);

    std::filesystem::path programFolder_;
    UserPort& port_;
    ServerPasswordAsk askPassword_;
    std::unique_ptr<ServerPassword> password_;
    std::unique_ptr<ErrorManager> errors_;
    std::filesystem::path dataFolder_;
    std::string flock_;
    bool userTablesInData_ = false;
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
    std::uint32_t run_ = 0;
    // The data set's files, found sound at the start, and whether every
    // step ran: then they are noted as left sound.
    std::vector<std::filesystem::path> soundFiles_;
    bool completed_ = false;
};

// The whole program without its windows: start, steps, close-down; the exit
// status as above.
int runVersionUpgrade(VersionUpgrade& program, std::string_view tail, UpgradeProgress& progress);

}  // namespace vlk::maintenance
