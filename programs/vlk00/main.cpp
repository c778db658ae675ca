// vlk00: brings the tables of the current data set's database and of the
// program folder's database to the shape this version declares.
//
//   vlk00 [/N | /S | /B]
//
// The program folder is Folders::programFolder(); its settings file
// VLK_PRG.INI names the data folder in [DATASET] DataPath (the program folder
// when missing; a relative path is taken from the program folder). The data
// set's database is <data folder>/velkora-data.db, the program folder's
// <program folder>/velkora-program.db; both must exist, nothing is created
// here but missing tables. A tail of exactly "/B" keeps the user tables in
// the data set's database; any other tail, in the program folder's.
//
// No windows: the report goes to stdout, failures to stderr. Exit status 0
// when both databases are in the declared shape, 1 otherwise.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>

#include "dictionary/catalogue.h"
#include "runtime/database.h"
#include "runtime/folders.h"
#include "runtime/inifile.h"
#include "runtime/schemaupgrade.h"

namespace {

constexpr const char* kDataSetFile = "velkora-data.db";
constexpr const char* kProgramFile = "velkora-program.db";
constexpr std::size_t kTailLength = 40;

// The whole tail, trimmed, in capitals, at most its first 40 characters.
std::string commandTail(int argc, char** argv)
{
    std::string tail;
    for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
    const auto first = tail.find_first_not_of(' ');
    tail = first == std::string::npos ? std::string() : tail.substr(first);
    tail = tail.substr(0, std::min(tail.size(), kTailLength));
    while (!tail.empty() && tail.back() == ' ') tail.pop_back();
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail;
}

int fail(const std::string& message)
{
    std::cerr << "vlk00: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::string tail = commandTail(argc, argv);
    const fs::path programFolder = vlk::Folders::programFolder();
    const fs::path settings = vlk::Folders::joinFolderFile(programFolder, "VLK_PRG.INI");
    fs::path dataFolder = vlk::readIniEntry(settings, "DATASET", "DataPath", programFolder.string());
    while (dataFolder.string().size() > 1 && dataFolder.string().back() == ' ')
        dataFolder = dataFolder.string().substr(0, dataFolder.string().size() - 1);
    if (dataFolder.empty()) dataFolder = programFolder;
    if (dataFolder.is_relative()) dataFolder = programFolder / dataFolder;

    std::error_code ec;
    if (!fs::is_directory(dataFolder, ec)) return fail("the data folder " + dataFolder.string() + " does not exist");
    vlk::DatabasePaths paths;
    paths.data = vlk::Folders::joinFolderFile(dataFolder, kDataSetFile);
    if (!fs::exists(paths.data, ec)) return fail("no data set: " + paths.data.string() + " does not exist");
    const fs::path programDb = vlk::Folders::joinFolderFile(programFolder, kProgramFile);
    if (!fs::exists(programDb, ec)) return fail("the program folder's database " + programDb.string() + " does not exist");
    paths.program = programDb;
    paths.userTablesInData = tail == "/B";
    std::string error;
    auto db = vlk::Database::open(paths, vlk::OpenMode::Existing, &error);
    if (!db) return fail(error);

    const vlk::SchemaUpgradeReport report = vlk::upgradeSchema(*db, vlk::dict::allTables());
    for (const std::string& line : report.lines()) (report.ok ? std::cout : std::cerr) << line << '\n';
    if (!report.ok) return fail("the table structures were not upgraded");
    if (report.nothingToDo()) std::cout << "nothing to do\n";
    return 0;
}
