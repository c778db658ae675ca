#include "maintenance/structureupgrade.h"

#include <ostream>
#include <string>

#include "dictionary/catalogue.h"
#include "maintenance/backupprogram.h"
#include "maintenance/serverdataset.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "runtime/database.h"
#include "runtime/filesoundness.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/schemaupgrade.h"
#include "runtime/serverconnection.h"

namespace vlk::maintenance {

namespace fs = std::filesystem;

fs::path currentDataFolder(const fs::path& programFolder)
{
    const std::string recorded(clip(session::readCurrentDataSet(programFolder).dataFolder.string()));
    fs::path dataFolder = recorded.empty() ? programFolder : fs::path(recorded);
    if (dataFolder.is_relative()) dataFolder = programFolder / dataFolder;
    return dataFolder;
}

namespace {

// The report's lines, true when the tables are in the declared shape.
bool told(const SchemaUpgradeReport& report, std::ostream& out, std::ostream& err)
{
    for (const std::string& line : report.lines()) (report.ok ? out : err) << line << '\n';
    return report.ok;
}

}  // namespace

int runStructureUpgrade(UserPort& port, const fs::path& programFolder, std::string_view tail, std::ostream& out,
                        std::ostream& err, const ServerPasswordAsk& askPassword)
{
    const auto fail = [&err](const std::string& message) {
        err << "vlk00: " << message << '\n';
        return 1;
    };
    const session::CurrentDataSet current = session::readCurrentDataSet(programFolder);
    const fs::path dataFolder = currentDataFolder(programFolder);
    if (!enterDataFolder(port, programFolder, dataFolder, current.flock, true))
        return fail("the data folder " + dataFolder.string() + " is not available");

    std::error_code ec;
    std::string error;
    const auto store = dataSetStore(dataFolder, &error);
    if (!store) return fail(error);
    if (store->kind == StoreKind::Server) {
        // The data set's tables in its schema on the server, the program's
        // tables (and Single User's user tables) in the server's program
        // schema, where the program keeps them for a data set on the server,
        // and in the program folder's database, which its other data sets use.
        const fs::path programDb = Folders::joinFolderFile(programFolder, session::ProgramDatabaseName);
        if (!fs::exists(programDb, ec))
            return fail("the program folder's database " + programDb.string() + " does not exist");
        const bool userTablesInData = parseCommandTail(tail).text == "/B";
        auto conn = connectToServer(store->server, askPassword, &error);
        if (!conn) return fail(error);
        conn->setRun(0, userTablesInData);
        if (!conn->ensureProgramAndWorkSchemas()) return fail(conn->errorText());
        auto db = Database::open({programDb, {}, {}, false}, OpenMode::Existing, &error);
        if (!db) return fail(error);
        std::vector<const TableDecl*> programTables;
        for (const TableDecl* d : dict::allTables())
            if (d->location == Location::Program || (!userTablesInData && d->location == Location::User))
                programTables.push_back(d);
        std::vector<const TableDecl*> serverTables = dataSetTables(userTablesInData);
        for (const TableDecl* d : programTables)
            if (!d->isAlias()) serverTables.push_back(d);
        const SchemaUpgradeReport onServer = upgradeSchema(*conn, serverTables);
        if (!told(onServer, out, err)) return fail("the table structures were not upgraded");
        const SchemaUpgradeReport inFolder = upgradeSchema(*db, programTables);
        if (!told(inFolder, out, err)) return fail("the program folder's table structures were not upgraded");
        if (onServer.nothingToDo() && inFolder.nothingToDo()) out << "nothing to do\n";
        return 0;
    }

    DatabasePaths paths;
    paths.data = Folders::joinFolderFile(dataFolder, session::DataSetDatabaseName);
    if (!fs::exists(paths.data, ec)) return fail("no data set: " + paths.data.string() + " does not exist");
    paths.program = Folders::joinFolderFile(programFolder, session::ProgramDatabaseName);
    if (!fs::exists(paths.program, ec))
        return fail("the program folder's database " + paths.program.string() + " does not exist");
    paths.userTablesInData = parseCommandTail(tail).text == "/B";
    auto db = Database::open(paths, OpenMode::Existing, &error);
    if (!db) return fail(error);
    // Nothing is written over a file that cannot be written or whose pages
    // do not hold together; opened first, so a cut-short commit is played back.
    for (const fs::path& file : {paths.data, paths.program})
        if (std::string why = unsoundDatabaseFileText(file); !why.empty()) return fail(why);

    const SchemaUpgradeReport report = upgradeSchema(*db, dict::allTables());
    db.reset();
    if (!told(report, out, err)) return fail("the table structures were not upgraded");
    if (report.nothingToDo()) out << "nothing to do\n";
    // Left sound: the version upgrade that follows need not read the pages again.
    for (const fs::path& file : {paths.data, paths.program}) markDatabaseFileSound(file);
    return 0;
}

}  // namespace vlk::maintenance
