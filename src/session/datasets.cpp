#include "session/datasets.h"

#include "dictionary/generated/GDATA00A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/writescope.h"

namespace vlk::session {


using namespace vlk::dict;

std::vector<DataSetRecord> listDataSets(DataContext& ctx)
{
    std::vector<DataSetRecord> sets;
    auto table = ctx.access<GDATA00A>();
    table->clear();
    table->setOrder(GDSET::DSNAMEK);
    while (table->next() == 0) {
        const auto& r = table.rec();
        sets.push_back({r.DSNUMBER, std::string(clip(r.DSNAME)), std::string(clip(r.DSDIRECTORY))});
    }
    return sets;
}

std::string proposedDataSetFolder(const std::filesystem::path& programFolder)
{
    return Folders::joinFolderFile(programFolder, "DATA").string();
}

std::uint16_t addDataSet(DataContext& ctx, std::string_view name, std::string_view folder)
{
    auto table = ctx.access<GDATA00A>();
    table->clear();
    table.rec().DSNAME = std::string(name);
    table.rec().DSDIRECTORY = std::string(folder);
    if (table->insert() != 0) return 0;
    return table.rec().DSNUMBER;
}

void recordFirstDataSet(DataContext& ctx, std::string_view name, std::string_view folder)
{
    WriteScope scope(ctx);
    // A station that holds the lock is writing the list itself.
    if (!scope.started()) return;
    auto table = ctx.access<GDATA00A>();
    table->setPhysicalOrder();
    if (table->next() == 0) return;
    if (addDataSet(ctx, name, folder) != 0) scope.commit();
}

bool renameDataSet(DataContext& ctx, std::uint16_t number, std::string_view name)
{
    // Read where it is written: a folder changed meanwhile by another station stays.
    WriteScope scope(ctx);
    if (!scope.started()) return false;
    auto table = ctx.access<GDATA00A>();
    table->clear();
    table.rec().DSNUMBER = number;
    if (table->fetch(GDSET::DSNUMBERK) != 0) return false;
    table.rec().DSNAME = std::string(name);
    return table->update() == 0 && scope.commit() == 0;
}

}  // namespace vlk::session
