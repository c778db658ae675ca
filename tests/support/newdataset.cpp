#include "support/newdataset.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "runtime/storechoice.h"
#include "runtime/tablesql.h"
#include "support/testend.h"

namespace vlk::test {

namespace {

// `path` below `folder`, or nothing when it is empty or lies elsewhere.
std::filesystem::path below(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    if (path.empty()) return {};
    const std::filesystem::path relative = path.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative;
}

DatabasePaths placed(const std::filesystem::path& folder, const DatabasePaths& relative)
{
    DatabasePaths paths = relative;
    paths.data = folder / relative.data;
    if (!relative.program.empty()) paths.program = folder / relative.program;
    if (!relative.work.empty()) paths.work = folder / relative.work;
    return paths;
}

// The kept data set of this arrangement, made now if the run has none yet;
// empty when it cannot be had.
std::filesystem::path kept(const std::filesystem::path& root, const DatabasePaths& relative)
{
    std::string name = relative.data.generic_string() + "+" + relative.program.generic_string() + "+"
                       + relative.work.generic_string() + (relative.userTablesInData ? "+user" : "");
    for (char& c : name)
        if (c == '/' || c == '.') c = '_';
    const std::filesystem::path made = root / name;
    std::error_code ec;
    if (std::filesystem::is_directory(made, ec)) return made;

    // Made aside and moved in whole, so that a test running beside this one
    // never copies half a data set; the second of two makers keeps the first's.
    std::filesystem::create_directories(root, ec);
    std::string pattern = (root / "making-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    const std::filesystem::path aside = pattern;
    const DatabasePaths paths = placed(aside, relative);
    bool done = std::filesystem::create_directories(paths.data.parent_path(), ec) || !ec;
    if (done) {
        std::string error;
        auto db = dict::openDataSet(paths, OpenMode::CreateData, &error, dict::ParameterRecords::LeftToCaller);
        done = db != nullptr;
    }
    // The writers' queue file names the process that wrote last: each test's
    // own is made as it first writes.
    if (done) std::filesystem::remove(Database::queueFile(paths), ec);
    if (done) std::filesystem::rename(aside, made, ec);
    if (!done || ec) std::filesystem::remove_all(aside, ec);
    return std::filesystem::is_directory(made, ec) ? made : std::filesystem::path();
}

// A connection that created the tables knows them: one that finds a table
// gone reports it rather than making it again, as a test that drops one to
// make a read fail needs. Opening an existing data set leaves each to be
// looked for on first use, so the copy's connection is told of all of them
// here, in one transaction as Database::createTables does.
bool tablesKnown(Database& db)
{
    if (db.begin(Writes::DataSet) != 0) return false;
    for (const TableDecl* d : dict::allTables()) {
        if (d->isAlias() || d->location == Location::Import || d->location == Location::Export) continue;
        if (!db.tableSql(*d).ensureCreated()) {
            db.rollback();
            return false;
        }
    }
    return db.commit() == 0;
}

// On the test server (VLK_TEST_STORE=server) each new data set is a database
// of its own, copied from a template database the first of the process's
// data sets makes with every table and the first records, as the kept data
// sets above: the program's schema then belongs to the test as a program
// folder of its own does, and test programs run beside each other never
// meet. A database is dropped once nothing holds it open any more (looked
// at as each new one is made) and the rest as the test main ends its tests.
//
// Under ctest (VLK_TEST_SHARED_TEMPLATES=1: the fixture's server lives for
// the one run) the templates are the run's rather than each program's: the
// first program that needs one makes it under a name of its own and gives
// it the run's name once it is whole, holding a lock of the server's
// meanwhile; the others wait for the lock and copy what it made. Nobody
// connects to a template once it is made, as a copy of it wants.
//
// Those last ones go before the exit begins (testend.h), never at exit: the
// connection they are dropped on may have been lost (the server halted and
// resumed meanwhile), and making it again needs libraries that the exit may
// already have ended.
class ServerDataSets {
public:
    static ServerDataSets& instance()
    {
        static ServerDataSets sets;
        return sets;
    }

    std::unique_ptr<Database> open(const DatabasePaths& paths, std::string* error)
    {
        const std::optional<StoreChoice> choice = copy(paths, error);
        if (!choice) return nullptr;
        auto db = dict::openDataSet(paths, *choice, OpenMode::Existing, error, dict::ParameterRecords::Seeded, workRun());
        if (db) opened_[paths.data.string()] = Opened{*choice, paths.work, workRun()};
        return db;
    }

    // A copy of the template of the arrangement `paths` has, unopened: the
    // store that names it.
    std::optional<StoreChoice> copy(const DatabasePaths& paths, std::string* error)
    {
        if (!admin_ && !connect(error)) return std::nullopt;
        dropUnused();
        const std::string* model = templateFor(paths, error);
        if (!model) return std::nullopt;
        const std::string name = "vd" + std::to_string(::getpid()) + "_" + std::to_string(++made_);
        // Copied file by file: a quarter less of the server's time than
        // through its log, which the test server does not keep for safety.
        if (admin_->exec("CREATE DATABASE " + sqlName(name) + " TEMPLATE " + sqlName(*model) + " STRATEGY FILE_COPY")
            != 0) {
            if (error) *error = "cannot copy the template data set: " + admin_->errorText();
            return std::nullopt;
        }
        made_names_.push_back(name);
        StoreChoice choice = base_;
        choice.server.database = name;
        return choice;
    }

    // The data set made at `paths.data` once more, with the work tables of
    // its first connection when `paths.work` is its work file, else of a
    // run of their own; nullptr when no data set was made there.
    bool holds(const DatabasePaths& paths) const { return opened_.count(paths.data.string()) != 0; }

    std::unique_ptr<Database> again(const DatabasePaths& paths, std::string* error)
    {
        const auto found = opened_.find(paths.data.string());
        if (found == opened_.end()) {
            if (error) *error = "no data set of the test at " + paths.data.string();
            return nullptr;
        }
        static std::uint32_t others = 1;
        const std::uint32_t run = paths.work == found->second.work
                                      ? found->second.workRun
                                      : static_cast<std::uint32_t>(::getpid()) % 100000 * 1000 + ++others;
        return Database::open(paths, found->second.choice, nullptr, OpenMode::Existing, error, run);
    }

private:
    ServerDataSets()
    {
        atTestsEnd([this] { end(); });
    }

    // Drops what the process made and lets go of the server.
    void end()
    {
        if (!admin_) return;
        for (const std::string& name : made_names_) admin_->exec("DROP DATABASE IF EXISTS " + sqlName(name) + " WITH (FORCE)");
        for (const std::string& name : ownTemplates_)
            admin_->exec("DROP DATABASE IF EXISTS " + sqlName(name) + " WITH (FORCE)");
        made_names_.clear();
        ownTemplates_.clear();
        templates_.clear();
        opened_.clear();
        admin_.reset();
    }

    // The run whose work tables a data set's first connection uses. A run's
    // template is made with the run every program's data sets then open
    // with: each is a database of its own, so one number never meets
    // another's, and the work tables the making left are theirs too.
    static std::uint32_t workRun()
    {
        if (sharedTemplates()) return 99999001;
        return static_cast<std::uint32_t>(::getpid()) % 100000 * 1000 + 1;
    }

    // Whether the templates are the run's (under ctest) rather than the process's.
    static bool sharedTemplates()
    {
        const char* sharing = ::getenv("VLK_TEST_SHARED_TEMPLATES");
        return sharing && std::string(sharing) == "1";
    }

    bool connect(std::string* error)
    {
        const char* file = ::getenv("VLK_TEST_SERVER");
        if (!file || !*file) {
            if (error) *error = "VLK_TEST_STORE=server wants VLK_TEST_SERVER: run the tests through ctest";
            return false;
        }
        std::string why;
        auto choice = readStoreChoice(std::filesystem::path(file), &why);
        if (!choice || choice->kind != StoreKind::Server) {
            if (error) *error = std::string(file) + " names no test server: " + why;
            return false;
        }
        base_ = *choice;
        // Databases are made and dropped from the server's own first
        // database, which the tests' data sets never use.
        StoreChoice home = base_;
        home.server.database = "postgres";
        home.server.schema = "vlk_test_admin";
        admin_ = Database::open({}, home, nullptr, OpenMode::CreateData, error);
        return admin_ != nullptr;
    }

    // The template of an arrangement (the user tables with the data set or
    // with the program's), made now when the process has none yet.
    const std::string* templateFor(const DatabasePaths& paths, std::string* error)
    {
        if (const auto found = templates_.find(paths.userTablesInData); found != templates_.end()) return &found->second;
        const std::string suffix = paths.userTablesInData ? "_user" : "";
        const std::string own = "vt" + std::to_string(::getpid()) + suffix;
        if (!sharedTemplates()) {
            if (!makeTemplate(paths, own, error)) return nullptr;
            ownTemplates_.push_back(own);
            return &templates_.emplace(paths.userTablesInData, own).first->second;
        }
        const std::string run = "vt_run" + suffix;
        const std::vector<SqlValue> lock{std::int64_t{kTemplateLock}, std::int64_t{paths.userTablesInData ? 1 : 0}};
        if (!admin_->query("SELECT pg_advisory_lock($1::int4, $2::int4)", lock)) {
            if (error) *error = "cannot wait for the run's template data set: " + admin_->errorText();
            return nullptr;
        }
        const auto made = admin_->query("SELECT COUNT(*) FROM pg_database WHERE datname = $1", {run});
        bool whole = made && !made->empty() && std::get<std::int64_t>(made->front().front()) > 0;
        if (!whole && makeTemplate(paths, own, error)) {
            whole = admin_->exec("ALTER DATABASE " + sqlName(own) + " RENAME TO " + sqlName(run)) == 0;
            if (!whole) {
                if (error) *error = "cannot name the run's template data set: " + admin_->errorText();
                admin_->exec("DROP DATABASE IF EXISTS " + sqlName(own) + " WITH (FORCE)");
            }
        }
        admin_->query("SELECT pg_advisory_unlock($1::int4, $2::int4)", lock);
        if (!whole) return nullptr;
        return &templates_.emplace(paths.userTablesInData, run).first->second;
    }

    // A template of the arrangement `paths` has, as the database `name`.
    bool makeTemplate(const DatabasePaths& paths, const std::string& name, std::string* error)
    {
        admin_->exec("DROP DATABASE IF EXISTS " + sqlName(name) + " WITH (FORCE)");
        if (admin_->exec("CREATE DATABASE " + sqlName(name)) != 0) {
            if (error) *error = "cannot make the template data set: " + admin_->errorText();
            return false;
        }
        StoreChoice choice = base_;
        choice.server.database = name;
        // Without the records that name the first test's folders: each
        // copy's are seeded with its own.
        auto db = dict::openDataSet(paths, choice, OpenMode::CreateData, error, dict::ParameterRecords::LeftToCaller,
                                    workRun());
        if (!db) {
            admin_->exec("DROP DATABASE IF EXISTS " + sqlName(name) + " WITH (FORCE)");
            return false;
        }
        return true;
    }

    // Drops each data set no connection holds any more.
    void dropUnused()
    {
        std::vector<std::string> kept;
        for (const std::string& name : made_names_) {
            const auto held = admin_->query("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = $1", {name});
            const bool free = held && !held->empty() && std::get<std::int64_t>(held->front().front()) == 0;
            if (!free || admin_->exec("DROP DATABASE IF EXISTS " + sqlName(name)) != 0) kept.push_back(name);
        }
        made_names_ = std::move(kept);
    }

    struct Opened {
        StoreChoice choice;
        std::filesystem::path work;
        std::uint32_t workRun;
    };

    StoreChoice base_;
    std::unique_ptr<Database> admin_;
    std::map<std::string, Opened> opened_;
    // The lock the programs of a run take turns under to make its templates.
    static constexpr std::int32_t kTemplateLock = 0x564c4b54;
    std::map<bool, std::string> templates_;
    std::vector<std::string> ownTemplates_;   // the process's own, dropped as it ends
    std::vector<std::string> made_names_;
    std::uint32_t made_ = 0;
};

}  // namespace

bool dataSetsOnServer()
{
    const char* store = ::getenv("VLK_TEST_STORE");
    return store && std::string(store) == "server";
}

std::optional<StoreChoice> newServerDataSet(const DatabasePaths& paths, std::string* error)
{
    if (!dataSetsOnServer()) {
        if (error) *error = "the tests run on files (VLK_TEST_STORE is not server)";
        return std::nullopt;
    }
    return ServerDataSets::instance().copy(paths, error);
}

std::unique_ptr<Database> newDataSet(const std::filesystem::path& folder, const DatabasePaths& paths,
                                     std::string* error)
{
    if (dataSetsOnServer()) return ServerDataSets::instance().open(paths, error);
    const char* root = ::getenv("VLK_TEST_DATASETS");
    DatabasePaths relative = paths;
    relative.data = below(folder, paths.data);
    relative.program = below(folder, paths.program);
    relative.work = below(folder, paths.work);
    const bool arranged = !relative.data.empty() && relative.program.empty() == paths.program.empty()
                          && relative.work.empty() == paths.work.empty();
    if (root && *root && arranged) {
        const std::filesystem::path made = kept(root, relative);
        std::error_code ec;
        if (!made.empty()) {
            std::filesystem::copy(made, folder,
                                  std::filesystem::copy_options::recursive
                                      | std::filesystem::copy_options::overwrite_existing,
                                  ec);
            if (!ec) {
                auto db = dict::openDataSet(paths, OpenMode::Existing, error);
                if (db && !tablesKnown(*db)) {
                    if (error) *error = "cannot take the copied tables: " + db->errorText();
                    return nullptr;
                }
                return db;
            }
        }
    }
    return dict::openDataSet(paths, OpenMode::CreateData, error);
}

std::unique_ptr<Database> openDataSetAgain(const DatabasePaths& paths, std::string* error)
{
    // A test's own data set in a file (one it made without newDataSet) stays
    // in its file.
    if (dataSetsOnServer() && ServerDataSets::instance().holds(paths))
        return ServerDataSets::instance().again(paths, error);
    return Database::open(paths, OpenMode::Existing, error);
}

}  // namespace vlk::test
