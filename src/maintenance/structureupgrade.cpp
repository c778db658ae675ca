#include "maintenance/structureupgrade.h"

#include <ostream>
#include <string>

#include "dictionary/catalogue.h"
#include "maintenance/backupprogram.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/schemaupgrade.h"

namespace vlk::maintenance {

namespace fs = std::filesystem;

fs::path currentDataFolder(const fs::path& programFolder)
{
    const std::string recorded(clip(session::readCurrentDataSet(programFolder).dataFolder.string()));
    fs::path dataFolder = recorded.empty() ? programFolder : fs::path(recorded);
    if (dataFolder.is_relative()) dataFolder = programFolder / dataFolder;
    return dataFolder;
}

int runStructureUpgrade(UserPort& port, const fs::path& programFolder, std::string_view tail, std::ostream& out,
                        std::ostream& err)
{
    const auto fail = [&err](const std::string& message) {
        err << "vlk00: " << message << '\n';
        return 1;
    };
    const session::CurrentDataSet current = session::readCurrentDataSet(programFolder);
    const fs::path dataFolder = currentDataFolder(programFolder);
    if (!enterDataFolder(port, programFolder, dataFolder, current.flock))
        return fail("the data folder " + dataFolder.string() + " is not available");

    std::error_code ec;
    DatabasePaths paths;
    paths.data = Folders::joinFolderFile(dataFolder, session::DataSetDatabaseName);
    if (!fs::exists(paths.data, ec)) return fail("no data set: " + paths.data.string() + " does not exist");
    paths.program = Folders::joinFolderFile(programFolder, session::ProgramDatabaseName);
    if (!fs::exists(paths.program, ec))
        return fail("the program folder's database " + paths.program.string() + " does not exist");
    paths.userTablesInData = parseCommandTail(tail).text == "/B";
    std::string error;
    auto db = Database::open(paths, OpenMode::Existing, &error);
    if (!db) return fail(error);

    const SchemaUpgradeReport report = upgradeSchema(*db, dict::allTables());
    for (const std::string& line : report.lines()) (report.ok ? out : err) << line << '\n';
    if (!report.ok) return fail("the table structures were not upgraded");
    if (report.nothingToDo()) out << "nothing to do\n";
    return 0;
}

}  // namespace vlk::maintenance
