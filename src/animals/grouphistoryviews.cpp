/*
 * Lists one animal's production or feeding group changes and deletes a single one of them.
 * GroupKind picks the twin throughout: its texts, its history table and, through the rowsOf
 * template, its record fields and group table. Each GroupChangeRow carries the row id that
 * updateGroupChange later needs, together with the same kind, to find the row again. The list and
 * the delete form take their rights and procedure names from the same GroupHistoryTexts, so both
 * sides of a twin stay in step.
 */
#include "animals/grouphistoryviews.h"

#include <string>
#include <type_traits>

#include "common/animal/animalstepping.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Filled by position in the order GroupHistoryTexts declares its members. Nearly all are string
// views, so two swapped lines would still compile and show the wrong text.
constexpr GroupHistoryTexts kProduction{
    "ViewProductionGroupHistory",
    "UpdHistoricalPGChangeRecord",
    "View Historical Production Group Information",
    "View Historical Production Group Information for: ",
    "PG Enter",
    "Production Group",
    235,
    "Edit the Historical Production Group Record",
    "Delete the Historical Production Group Record",
    "Delete Historical PG Change Record",
    "The Function is Only Used to Delete an Historical PG Change Record",
};
constexpr GroupHistoryTexts kFeeding{
    "ViewFeedingGroupHistory",
    "UpdHistoricalFGChangeRecord",
    "View Historical Feeding Group Information",
    "View Historical Feeding Group Information for: ",
    "FG Enter",
    "Feeding Group",
    272,
    "Edit the Historical Feeding Group Record",
    "Delete the Historical Feeding Group Record",
    "Delete Historical FG Change Record",
    "The Function is Only Used to Delete an Historical FG Change Record",
};

// Must name the table groupChangeRows reads for the same kind: a row id from one history table
// means nothing in the other, or names an unrelated row there.
const TableDecl& historyTable(GroupKind kind)
{
    return kind == GroupKind::Production ? ADATA01E_decl : ADATA01F_decl;
}

// Reads the row ids of the animal's changes through the given key first, then each row by its id,
// and looks up the group's code and description. The rows keep the order of the key.
template <class History, class Groups>
std::vector<GroupChangeRow> rowsOf(DataContext& ctx, GroupKind kind, KeyId key, KeyId groupKey, std::uint32_t animal)
{
    std::vector<GroupChangeRow> out;
    const std::string_view procedure = groupHistoryTexts(kind).viewProcedure;
    const std::string message = "Unable to Read " + std::string(History::decl().label) + " records";
    TableManager& t = ctx.manager(History::decl());
    const std::vector<std::int64_t> rowids =
        common::rowidsOrHalt(t, key.index, {SqlValue(std::int64_t{animal})}, procedure, 1, message);
    typename History::Record r;
    auto group = ctx.access<Groups>();
    for (std::int64_t rowid : rowids) {
        // A change deleted since the rowids were read is passed over.
        if (const int rc = t.readStored(rowid, &r); rc == ErrorCode::NoRecord)
            continue;
        else if (rc != 0)
            common::haltOnFailedRead(t, procedure, 1, rc, message);
        GroupChangeRow row;
        row.rowid = rowid;
        row.LACTNUMB = r.LACTNUMB;
        // The twins' records name their fields differently, so the branch is chosen at compile
        // time; a plain if would have to compile both field sets against either record.
        if constexpr (std::is_same_v<History, ADATA01E>) {
            row.date = r.PGDATE;
            row.time = r.PGTIME;
            row.group = r.PRODNUMB;
        } else {
            row.date = r.FGDATE;
            row.time = r.FGTIME;
            row.group = r.FEEDNUMB;
        }
        // Cleared for each row so that nothing of the previous group is left in the buffer before
        // the key field is set.
        group->clear();
        group.rec().GROUPNUMB = row.group;
        // Group 0 counts as not on file without a read. A group number such as 12 that is no
        // longer on file gives a row with group 12 and blank texts; a result other than success or
        // NoRecord halts, so a failed read is not shown as a missing group.
        if (const int rc = row.group != 0 ? group->fetch(groupKey) : ErrorCode::NoRecord; rc == 0) {
            row.code = std::string(clip(group.rec().GROUPCODE));
            row.description = std::string(clip(group.rec().GROUPDESC));
        } else if (rc != ErrorCode::NoRecord) {
            common::haltOnFailedRead(group.manager(), procedure, 1, rc,
                                     "Unable to Read " + std::string(Groups::decl().label) + " records");
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace

const GroupHistoryTexts& groupHistoryTexts(GroupKind kind)
{
    return kind == GroupKind::Production ? kProduction : kFeeding;
}

// The delete entry named here is the one updateGroupChange asks for, so the button and the delete
// itself hang on the same right.
RightsList groupHistoryRights(GroupKind kind)
{
    RightsList list{std::string(groupHistoryTexts(kind).viewProcedure), paddedControlList({AccessEntry, DeleteEntry})};
    list.entries = KitEntries{std::string(), std::string(), std::string(DeleteEntry), std::string()};
    return list;
}

// Record type, group table and both keys belong together per kind. The keys are passed as plain
// KeyId values, so the compiler would not notice one taken from the other twin.
std::vector<GroupChangeRow> groupChangeRows(DataContext& ctx, GroupKind kind, std::uint32_t animal)
{
    if (kind == GroupKind::Production)
        return rowsOf<ADATA01E, HDGRTP99>(ctx, kind, ADPGH::ANIMNUMBPGDATETIMEDK, HDPGTZ::GROUPNUMBK, animal);
    return rowsOf<ADATA01F, HDGRTF99>(ctx, kind, ADFGH::ANIMNUMBFGDATETIMEDK, HDFGTZ::GROUPNUMBK, animal);
}

std::optional<std::string> groupHistoryCaption(DataContext& ctx, GroupKind kind, std::uint32_t animal, UserPort& port)
{
    const auto a = common::readShownAnimal(ctx, animal, port);
    if (!a) return std::nullopt;
    std::string caption = common::animalCaption(groupHistoryTexts(kind).captionPrefix, *a);
    // Family 0 means none, and the caption then ends without the " - " part.
    if (a->FAMILY != 0) caption += " - " + std::string(clip(common::GetEweFamilyName(ctx, a->FAMILY)));
    return caption;
}

// Answers Completed only once the delete is committed; a refusal, a "No" or a row that could not
// be fetched gives Cancelled, so the caller can tell whether its list has changed.
Response updateGroupChange(DataContext& ctx, AccessControl& access, GroupKind kind, Request request,
                           std::int64_t rowid)
{
    UserPort& port = ctx.errors().port();
    switch (request) {
    case Request::Change: port.message(NoUpdateText, InvalidRequestCaption, Icon::Exclamation, Button::Ok); break;
    case Request::Insert: port.message(NoInsertText, InvalidRequestCaption, Icon::Exclamation, Button::Ok); break;
    case Request::Delete: {
        // The right and the question come before the write scope is opened, so no write is held
        // open while the user decides. The question's default button is No.
        if (!requireEntry(access, port, groupHistoryRights(kind), DeleteEntry)) break;
        if (port.message(ShortDeleteQuestion, ErrorManager::title(Msg::ConfirmDelete), Icon::Question,
                         Button::Yes | Button::No, Button::No) != Button::Yes)
            break;
        const std::string_view procedure = groupHistoryTexts(kind).formProcedure;
        TableManager& t = ctx.manager(historyTable(kind));
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, procedure, 1, historyTable(kind).label);
        // remove() takes no row id and works on the row fetched here, so the fetch must succeed
        // first. Leaving at this point skips the commit.
        if (t.fetchRowid(rowid) != 0) break;   // deleted meanwhile
        if (const int rc = t.remove(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 2, 1, rc, historyTable(kind).label,
                                       ErrorManager::lastError().text, "Unable to Delete Group Change Record");
        common::commitOrHalt(scope, ctx, procedure, 1, historyTable(kind).label);
        return Response::Completed;
    }
    default: break;
    }
    return Response::Cancelled;
}

}  // namespace vlk::animals
