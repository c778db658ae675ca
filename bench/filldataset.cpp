// Fills a data set for the real program to be measured on: the flock of
// ewes the attention list's benchmark fills (VLK_BENCH_EWES of them, 20,000
// unless given, with about twenty records each and a ram to every hundred),
// made beside the benchmarks' own data sets and copied whole into the data
// folder given as its data set's database; and among the program folder's
// user tables the health activities its ailments name and the report
// writer's ten-column master report as standard report 1.
//
//   filldataset PROGRAM-FOLDER DATA-FOLDER
//
// Start the program once first, so that its program folder and the data
// folder exist, and close it; then fill the folder and start it again.
#include <filesystem>
#include <iostream>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/catalogue.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/seed.h"
#include "ewesflock.h"
#include "maintenance/restoredrows.h"
#include "session/programrun.h"
#include "standardreports.h"

namespace {

namespace fs = std::filesystem;
using namespace vlk;

int refuse(const std::string& why)
{
    std::cerr << "filldataset: " << why << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: filldataset PROGRAM-FOLDER DATA-FOLDER\n";
        return 2;
    }
    const fs::path programFolder = argv[1], dataFolder = argv[2];
    const fs::path program = programFolder / session::ProgramDatabaseName;
    const fs::path data = dataFolder / session::DataSetDatabaseName;
    if (!fs::is_regular_file(program) || !fs::is_regular_file(data))
        return refuse("start the program once first: " + program.string() + " and " + data.string() +
                      " are not both there");
    std::uint16_t female = 0;
    {
        bench::EwesFlock flock("filldataset");
        female = flock.code("GENC", "001");
        const fs::path made = flock.paths.data;
        flock.ctx.reset();
        flock.db.reset();
        std::error_code ec;
        fs::copy_file(made, data, fs::copy_options::overwrite_existing, ec);
        if (ec) return refuse(ec.message());
    }
    bench::BenchFolder work("filldatasetwork");
    const DatabasePaths paths{data, program, work.dir / "work.db", false};
    auto db = dict::openDataSet(paths, OpenMode::Existing);
    bench::SilentPort port;
    ErrorManager errors(port);
    DataContext ctx(*db, errors);
    // The flock's records name system codes by their numbers in the program folder.
    if (common::GetIntSystemCodeData(ctx, "GENC", "000", "001") != female)
        return refuse("the program folder numbers its system codes otherwise than the benchmarks' data sets");
    // The copy names the exchange folders of the benchmarks' own data set, a
    // temporary folder gone by now: it takes the data folder's own, as the
    // program made them.
    {
        WriteScope scope(ctx);
        auto folders = ctx.access<dict::SDATA02A>();
        folders->clear();
        folders->setPhysicalOrder();
        if (folders->next() != 0) return refuse("the copied data set has no folder paths record");
        dict::primeFolderPaths(&folders.rec(), dataFolder, false);
        if (folders->tryUpdate() != 0 || scope.commit() != 0)
            return refuse("the folder paths of " + data.string() + " could not be set");
    }
    {
        WriteScope scope(ctx);
        bench::addHealthActivities(ctx);
        if (scope.commit() != 0) return refuse("the health activities could not be added to the program folder");
    }
    bench::storeMasterReport(ctx);
    // What is filled must come back from a backup: each row a restore would
    // refuse is told, and the fill fails.
    bool restores = true;
    for (const TableDecl* decl : dict::allTables()) {
        if (decl->isAlias() || (decl->location != Location::Data && decl->location != Location::User)) continue;
        const maintenance::RestoredRowsCheck check = maintenance::checkRestoredRows(ctx, *decl);
        if (check.bad.empty()) continue;
        std::cerr << "filldataset: a restore would refuse " << check.bad << '\n';
        restores = false;
    }
    if (!restores) return 1;
    std::cout << bench::kEwes << " ewes and " << bench::kRams << " rams in " << data.string()
              << ", the master report as standard report 1 in " << program.string() << '\n';
    return 0;
}
