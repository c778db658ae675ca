// BrwGenUserDefReports: the report layouts with their categories and, beside
// them, the columns of the highlighted layout; Insert, Edit and Delete run
// the layout form, the columns' Edit the column form; the print line's width
// stands under the list.
#include "common/ui/reportlookups.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "runtime/formmember.h"
#include "udr/designcategory.h"
#include "udr/layoutform.h"
#include "udr/ui/udrwindows.h"
#include "ui/procedurewindow.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The record comes as an untyped pointer. The cast holds only while the list this summary stands
// under has the layout table as its main table; a null pointer gives 0.
QString printLine(DataContext& ctx, const void* layout)
{
    if (!layout) return QStringLiteral("0");
    return QString::number(storedPrintLineWidth(ctx, static_cast<const GUSRH::Record*>(layout)->REPNUMB));
}

// The first label has its value worked out by printLine. The second is a fixed sentence, so its
// function returns an empty text.
std::vector<ui::SummaryLabel> printLineSummary()
{
    return {{QStringLiteral("Total Number of Characters in Print Line .:"), printLine},
            {QStringLiteral("Print Lines up to 120 characters will print in Portrait mode. From 121 to \u00b1170 "
                            "characters will print in Landscape mode."),
             [](DataContext&, const void*) { return QString(); }, true}};
}

ui::ListDefinition columnList()
{
    ui::ListDefinition def;
    def.table = &GUSER07B_decl;
    def.procedure = std::string(LayoutBrowseProcedure);
    def.listControl = 2;
    def.listTip = QStringLiteral("The Columns of the highlighted User Defined Report");
    // The first eleven fields of the queue fill these columns in order, from Seq to the sort
    // width, so a column added or moved here needs the same change there. The last two, the
    // layout's and the field's numbers, have no column.
    def.format = "20R(2)|M~Seq~C(0)@n3@150L(2)|M~Field Name~C(0)S(240)@s80@80L(2)|M~Head Line 1~C(0)@s20@"
                 "80L(2)|M~Head Line 2~C(0)@s20@50L(2)|M~Picture~C(0)@s20@24R(2)|M~Width~C(0)@n5@"
                 "[14C(2)|M~Cd~C(0)@s1@50L(2)|M~Picture~C(0)@s20@]|M~Sum/Avg~C(0)"
                 "[14C(2)|MI~Fld~C(0)@n3@50L(2)|M~Picture~C(0)@s20@24R(2)|M~Width~C(0)@n5@]|M~Sort~C(0)";
    // A column row holds just its field's number; the description comes from the field table
    // through this join, which the queue names as number 0.
    def.joins = {ui::ListJoin{&GDATA00D_decl, GDFLD::FLDNUMBERK, GUSRD::FLDNUMB}};
    def.queue = {GUSRD::SEQNUMB,   ui::ListField(0, GDFLD::DESCRIPTION), GUSRD::HEADLINE1, GUSRD::HEADLINE2,
                 GUSRD::PICTURE,   GUSRD::PRTWIDTH,  GUSRD::SUMAVGFLD, GUSRD::SAPICTURE, GUSRD::SORTFIELD,
                 GUSRD::SORTPICTURE, GUSRD::SORTWIDTH, GUSRD::REPNUMB, GUSRD::FLDNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Columns"), GUSRD::REPSEQNUMBK, ui::LocatorKind::None}};
    // A sort field of 1 is marked with a tick.
    def.icons = {{GUSRD::SORTFIELD, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    return def;
}

ui::FollowingList columns()
{
    ui::FollowingList following;
    // The columns listed are those whose layout number equals that of the highlighted layout.
    following.link = GUSRD::REPNUMB;
    following.key = GUSRH::REPNUMB;
    ui::BrowseMember& def = following.member;
    // Assigns the list part alone; the settings that make it a browse follow.
    static_cast<ui::ListDefinition&>(def) = columnList();
    def.form = columnForm();
    // Columns are edited here but not added or removed: that is done in the layout form, with
    // Include and Exclude on its work list.
    def.inserts = false;
    def.deletes = false;
    def.keys = false;
    def.editTip = QStringLiteral("Edit the Highlighted Reporting Field Record\r\nFine Tune the appearance of the field "
                                 "on the report\r\nby adjusting the heading and/or print width.");
    return following;
}

ui::ListDefinition layoutList()
{
    // Starts from the lookup other windows use to pick a layout, so a change to that lookup's
    // columns or order shows here too. Procedure, caption and size are this window's own.
    ui::ListDefinition def = common::SelectUserDefReport();
    def.procedure = std::string(LayoutBrowseProcedure);
    def.caption = QStringLiteral("Browse User Defined Reports");
    // Wide enough for the columns' list whole, sort settings and all, once a
    // long field name (a weighing's daily gains) has widened its first column.
    def.widthDlu = 740;
    def.heightDlu = 300;
    return def;
}

}  // namespace

ui::BrowseMember layoutBrowse(AccessControl* access)
{
    ui::BrowseMember def;
    static_cast<ui::ListDefinition&>(def) = layoutList();
    def.form.member = layoutMember(access);
    def.insertTip = QStringLiteral("Add a new User Defined Report Layout");
    def.editTip = QStringLiteral("Edit the Highlighted User Defined Report Layout");
    def.deleteTip = QStringLiteral("Delete the Highlighted User Defined Report Layout and its Columns");
    def.closeTip = QStringLiteral("Close the Browse Window");
    // Delete is dealt with first and opens no form, so `written` is not set for it. Insert has no
    // stored row to check and goes straight to the form. `access` is captured as a pointer and
    // must stay valid while the browse can run.
    def.runForm = [access](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                           QWidget* parent) {
        if (request == Request::Delete)
            return deleteRecord(ctx, layoutMember(access), WindowRights(access, layoutRights()), rowid);
        // A layout another station deleted since the list showed it is told
        // so; the form, which reads it as it opens, does not open on nothing.
        if (request == Request::Change && !readStillStored(ctx, layoutMember(access), rowid))
            return Response::Cancelled;
        return runLayoutForm(ctx, access, request, rowid, ui::windowSettingsOf(parent), parent, written);
    };
    def.summaries = printLineSummary();
    def.following = {columns()};
    return def;
}

std::optional<GUSRH::Record> chooseLayout(DataContext& ctx, AccessControl* access,
                                          const std::filesystem::path& settingsFile, QWidget* parent)
{
    ui::BrowseMember def = layoutBrowse(access);
    // The rights are read from the definition before it is moved into the browse; after the move
    // it must not be relied on.
    if (!openAllowed(ctx, WindowRights(access, def.form.member.rights))) return std::nullopt;
    PickingBrowse browse(ctx, std::move(def), access, settingsFile, parent,
                         QStringLiteral("Select the Highlighted User Defined Report"));
    browse.runModal();
    browse.procedure().passHaltOn();
    // A row id of 0 means that the browse was left without choosing.
    if (browse.chosen() == 0) return std::nullopt;
    // The chosen row is fetched afresh instead of being taken from the list. If it can no longer
    // be read, the caller gets the same empty answer as for no choice. The record is returned by
    // value, so it outlives the browse and its context.
    auto layout = browse.context().access<GUSER07A>();
    if (layout->fetchRowid(browse.chosen()) != 0) return std::nullopt;
    return layout.rec();
}

}  // namespace vlk::udr
