#include "session/datasets.h"

#include "dictionary/generated/GDATA00A.h"
#include "runtime/accesscontrol.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/formmember.h"
#include "runtime/textencoding.h"
#include "runtime/userport.h"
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

namespace {

// How many characters a data set's folder may have: what its field holds.
std::size_t folderLimit()
{
    return GDATA00A_decl.fields[static_cast<std::size_t>(GDSET::DSDIRECTORY.index)].textLength();
}

std::uint16_t insertDataSet(DataContext& ctx, std::string_view name, std::string_view folder)
{
    if (const auto refusal = blankFolderRefusal(folder)) {
        ctx.errors().port().message(*refusal, "Data Set", Icon::Exclamation, Button::Ok);
        return 0;
    }
    // Cut to its field, the folder would name another folder than the one
    // the user gave (and be offered for creation as such).
    if (utf8Length(folder) > folderLimit()) {
        ctx.errors().port().message("The folder\r" + std::string(folder) + "\ris longer than the " +
                                        std::to_string(folderLimit()) +
                                        " characters a data set's folder may have. Choose a shorter one.",
                                    "Data Set", Icon::Exclamation, Button::Ok);
        return 0;
    }
    auto table = ctx.access<GDATA00A>();
    table->clear();
    table.rec().DSNAME = std::string(name);
    table.rec().DSDIRECTORY = std::string(folder);
    if (table->insert() != 0) return 0;
    return table.rec().DSNUMBER;
}

}  // namespace

std::optional<std::string> blankFolderRefusal(std::string_view folder)
{
    if (!clip(folder).empty()) return std::nullopt;
    return requiredText("Data Set Folder") + "\rA data set keeps its tables in a folder of its own.";
}

std::uint16_t addDataSet(DataContext& ctx, AccessControl& access, std::string_view name, std::string_view folder)
{
    if (!access.requireRight(ctx.errors().port(), DataSetWindow, DataSetControlList, DataSetInsertRight)) return 0;
    return insertDataSet(ctx, name, folder);
}

void recordFirstDataSet(DataContext& ctx, std::string_view name, std::string_view folder)
{
    // A folder the list cannot hold stays out of it; the start goes on.
    if (utf8Length(folder) > folderLimit()) return;
    WriteScope scope(ctx);
    // A station that holds the lock is writing the list itself.
    if (!scope.started()) return;
    auto table = ctx.access<GDATA00A>();
    table->setPhysicalOrder();
    if (table->next() == 0) return;
    // The start-up's own record, made for whoever logged in.
    if (insertDataSet(ctx, name, folder) != 0) scope.commit();
}

bool renameDataSet(DataContext& ctx, AccessControl& access, DataSetRecord& asRead, std::string_view name)
{
    if (!access.requireRight(ctx.errors().port(), DataSetWindow, DataSetControlList, DataSetEditRight)) return false;
    auto table = ctx.access<GDATA00A>();
    table->clear();
    table.rec().DSNUMBER = asRead.number;
    if (table->fetch(GDSET::DSNUMBERK) != 0) {
        MessageArgs args;
        args.file = GDATA00A_decl.label;
        args.errorText = "The record has been deleted by another user";
        ctx.errors().throwMessage(Msg::PutError, args);
        return false;
    }
    // Written only over the record as the form showed it: a name or folder
    // another station saved meanwhile is never overwritten.
    GDSET::Record before = table.rec();
    before.DSNAME = asRead.name;
    before.DSDIRECTORY = asRead.folder;
    table.rec() = before;
    table.rec().DSNAME = std::string(name);
    const int rc = table->updateIfUnchanged(&before);
    asRead = {before.DSNUMBER, std::string(clip(before.DSNAME)), std::string(clip(before.DSDIRECTORY))};
    return rc == 0;
}

FormMember dataSetMember(AccessControl& access)
{
    FormMember member;
    member.table = &GDATA00A::decl();
    member.procedure = "EditDataSets";
    member.rights = {std::string(DataSetWindow), std::string(DataSetControlList)};
    member.insert = [&access](DataContext& ctx, void* record) {
        const auto& typed = *static_cast<const GDSET::Record*>(record);
        const std::string name(clip(typed.DSNAME));
        const std::string folder(clip(typed.DSDIRECTORY));
        return addDataSet(ctx, access, name, folder) != 0 ? 0 : ErrorCode::Cancelled;
    };
    return member;
}

}  // namespace vlk::session
