#include "support/newdataset.h"

#include <stdlib.h>

#include <system_error>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "runtime/tablesql.h"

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

}  // namespace

std::unique_ptr<Database> newDataSet(const std::filesystem::path& folder, const DatabasePaths& paths,
                                     std::string* error)
{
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

}  // namespace vlk::test
