// ViewProductionGroupHistory and ViewFeedingGroupHistory: the production
// (feeding) groups one animal entered, newest first, and the form that only
// deletes one change (UpdHistoricalPGChangeRecord, UpdHistoricalFGChangeRecord).
// The view keeps the animal it opened for.
#include "animals/grouphistoryviews.h"

#include "animals/ui/animalrecordwindows.h"
#include "common/animalparent.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Names the columns in which the production and the feeding tables differ, so that one browse
// definition serves both kinds. The first five fields belong to the history table, the last three
// to the table of groups joined to it. It refers to the declarations and does not own them.
struct GroupTable {
    const TableDecl* history;
    FieldId animal, lactation, date, group;
    KeyId order;
    const TableDecl* groups;
    KeyId groupKey;
    FieldId code, description;
};

GroupTable tableOf(GroupKind kind)
{
    // The values are matched to the members by position. Animal, lactation, date and group share
    // one type, so two of them exchanged would still compile and show or filter by the wrong
    // column.
    if (kind == GroupKind::Production)
        return {&ADATA01E_decl,   ADPGH::ANIMNUMB, ADPGH::LACTNUMB, ADPGH::PGDATE,    ADPGH::PRODNUMB,
                ADPGH::ANIMNUMBPGDATETIMEDK, &HDATA06A_decl, HDPGT::GROUPNUMBK, HDPGT::GROUPCODE, HDPGT::GROUPDESC};
    return {&ADATA01F_decl,   ADFGH::ANIMNUMB, ADFGH::LACTNUMB, ADFGH::FGDATE,    ADFGH::FEEDNUMB,
            ADFGH::ANIMNUMBFGDATETIMEDK, &HDATA07A_decl, HDFGT::GROUPNUMBK, HDFGT::GROUPCODE, HDFGT::GROUPDESC};
}

ui::BrowseMember groupHistoryMember(AccessControl* access, GroupKind kind, std::uint32_t animal, std::string caption)
{
    const GroupHistoryTexts& texts = groupHistoryTexts(kind);
    const GroupTable t = tableOf(kind);
    ui::BrowseMember def;
    def.table = t.history;
    def.procedure = std::string(texts.viewProcedure);
    def.caption = ui::fromUtf8(caption);
    def.listTip = QStringLiteral("Browsing Test-Day Result Records");
    def.widthDlu = 380;
    def.heightDlu = 200;
    // Five columns are laid out here, lactation number to description, and the first five queue
    // entries fill them in that order. The width of the description and two headers come from the
    // texts of the kind.
    def.format = "[18C(2)|M~No~C(0)@n2@]|M~Lact~[45L(2)|M~Date~C(0)@d06B@]|M~" + std::string(texts.enterHeader) +
                 "~[40L(2)|M~Code~@s8@" + std::to_string(texts.descriptionWidth) + "L(2)|M~Description~@s68@]|M~" +
                 std::string(texts.groupHeader) + "~";
    // ListField(0, ...) takes its value from the first entry of joins, the group table found by
    // the row's group number. Animal and group stand last and have no column.
    def.queue = {t.lactation, t.date, ui::ListField(0, t.code), ui::ListField(0, t.description), t.animal, t.group};
    def.joins = {ui::ListJoin{t.groups, t.groupKey, t.group}};
    def.orders = {ui::BrowseOrder{QStringLiteral("Tab 1"), t.order, ui::LocatorKind::Step, t.date.index}};
    // Read for the animal the view opened on, whoever hands another over later.
    def.conditions = [animal, field = t.animal](const ui::LookupContext&, TableManager&) {
        // The number is widened to a signed 64-bit value, so one above 2147483647, say 3000000000,
        // does not turn negative in the comparison.
        return std::vector<ui::BrowseCondition>{{field, Compare::Equal, SqlValue(std::int64_t{animal})}};
    };
    def.inserts = false;
    def.editTip = ui::fromUtf8(texts.editTip);
    def.deleteTip = ui::fromUtf8(texts.deleteTip);
    def.closeTip = QStringLiteral("Close the Browse Window");
    // The table has to be set before the next line, which dereferences it to find the parent.
    def.form.member.table = t.history;
    def.form.member.parent = common::animalParent(*def.form.member.table);
    def.form.member.procedure = std::string(texts.formProcedure);
    def.form.member.rights = groupHistoryRights(kind);
    // The access pointer is kept and dereferenced when a form runs, so it must be valid then and
    // not just while the browse is being built.
    def.runForm = [access, kind](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t*, QWidget*) {
        return updateGroupChange(ctx, *access, kind, request, rowid);
    };
    return def;
}

}  // namespace

// Gives null without opening anything for animal 0 or when no caption can be had for the animal.
// The caption is read first because it goes into the definition.
QWidget* makeGroupHistoryView(ui::ProcedureHost& host, GroupKind kind, std::uint32_t animal)
{
    DataContext& ctx = host.context();
    if (animal == 0) return nullptr;
    const auto caption = groupHistoryCaption(ctx, kind, animal, ctx.errors().port());
    if (!caption) return nullptr;
    ui::BrowseMember def = groupHistoryMember(host.accessControl(), kind, animal, *caption);
    // Works on def.form, so it has to come before def is moved into the browse.
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(ctx, std::move(def), host.accessControl(), host.windowSettingsFile());
}

}  // namespace vlk::animals
