// BrwPrtUserDefReports: the standard reports, each with the selection and
// the layout it joins; Insert, Edit and Delete run the standard-report form
// (UpdPrtUserDefReports), Print builds the highlighted report and shows it
// in the preview. The form picks the selection and the layout by their
// identities (F4, or a typed identity not found, opens their lists) and
// shows the category of each; OK refuses two categories.
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/reportlookups.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER09A.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "udr/designcategory.h"
#include "udr/exportreport.h"
#include "udr/printreport.h"
#include "udr/standardreports.h"
#include "udr/ui/udrwindows.h"
#include "ui/listpane.h"
#include "ui/browseview.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The form hands out its record untyped, so this cast holds only for a form over the
// standard-report member, which standardReportForm sets. The result refers to the form's own
// record, not a copy, so the category functions below read the choice as it stands in the form.
GUSRP::Record& reportOf(ui::UpdateForm& form) { return *static_cast<GUSRP::Record*>(form.record()); }

// Turns the selection browse into a pick list for the form, so that the columns and orders are
// defined in one place.
ui::LookupDefinition selectionLookup(AccessControl* access)
{
    ui::LookupDefinition def;
    // Assigning through the ListDefinition base takes just the list part of the browse; its form
    // and button settings have no place in a look-up.
    static_cast<ui::ListDefinition&>(def) = selectionBrowse(access);
    def.closeButton = true;
    // Two keys are needed because the user types an identity while the report stores a number:
    // SELIDENK finds the typed identity, SELNUMBK finds the selection again from a stored SELNUMB.
    def.codeKey = GURSH::SELIDENK;
    def.description = GURSH::SELDESC;
    def.number = GURSH::SELNUMB;
    def.numberKey = GURSH::SELNUMBK;
    return def;
}

// The shared layout list already comes as a look-up, so just its links to the identity,
// description and number are added here.
ui::LookupDefinition layoutLookup(AccessControl* access)
{
    ui::LookupDefinition def = common::SelectUserDefReport(access);
    def.codeKey = GUSRH::REPIDENK;
    def.description = GUSRH::REPDESC;
    def.number = GUSRH::REPNUMB;
    def.numberKey = GUSRH::REPNUMBK;
    return def;
}

using CategoryOf = std::uint16_t (*)(ui::UpdateForm&);

// The category's code and description, blank for none.
QString categoryText(ui::UpdateForm& form, CategoryOf category)
{
    // A number without a category gives an empty result, which must be tested before it is read. A
    // code AB described as Sheep would show as "AB  Sheep", with two spaces between.
    const auto code = categoryNumbered(form.context(), category(form));
    return code ? ui::fromUtf8(code->code + "  " + code->description) : QString();
}

// The chosen selection's or layout's identity, its description beside it;
// the category shown under it (`shownAt`) follows the choice.
ui::FormField chosenBy(FieldId field, const char* label, const char* tip, ui::LookupDefinition lookup,
                       const char* shownAt, CategoryOf category)
{
    ui::LookupField l = ui::lookupThrough(std::move(lookup));
    // The report's field holds the number of the chosen record, not the identity shown in the
    // control; the joins of the browse depend on that.
    l.storesNumber = true;
    l.keepOnCancel = true;
    ui::FormField f = ui::codeField(field, QString::fromUtf8(label), QString::fromUtf8(tip), std::move(l));
    // The category control is found by its prompt, so shownAt must match the label given to
    // categoryShown letter for letter. With a different text no editor is found and the old
    // category stays on show. The lambda keeps the bare pointer, so shownAt must outlive the form,
    // as the string literals passed here do.
    f.leave = [shownAt, category](ui::UpdateForm& form) {
        if (QLineEdit* shown = form.editor(QString::fromUtf8(shownAt))) shown->setText(categoryText(form, category));
        // Leaving is accepted whatever the category, so the user can change the selection first
        // and the layout after it, even if the two disagree in between.
        return true;
    };
    return f;
}

ui::FormField categoryShown(const char* label, CategoryOf category)
{
    // The field is bound to no column of the record: -1 stands in place of a field, and the text
    // comes from the shows function below.
    ui::FormField f{FieldId{-1}, QString::fromUtf8(label), QStringLiteral("The system code and its description")};
    f.displayOnly = true;
    f.picture = "@s72";
    f.shows = [category](ui::UpdateForm& form) { return categoryText(form, category); };
    return f;
}

// Worked out afresh from the SELNUMB in the form's record on each call, so the text shown follows
// a new choice without anything being stored for it.
std::uint16_t selectionCategoryOf(ui::UpdateForm& form)
{
    return selectionCategory(form.context(), reportOf(form).SELNUMB);
}

std::uint16_t layoutCategoryOf(ui::UpdateForm& form)
{
    return layoutCategory(form.context(), reportOf(form).REPNUMB);
}

ui::FormDefinition standardReportForm(AccessControl* access)
{
    ui::FormDefinition def;
    def.member = standardReportMember();
    def.insertCaption = QStringLiteral("Add a new Standard User Defined Report");
    def.changeCaption = QStringLiteral("Edit the  Standard User Defined Report");
    def.fields = {
        ui::historyField(GUSRP::RPTIDEN, QStringLiteral("Printout Identity .:"),
                         QStringLiteral("Unique User Identity Code for the printout")),
        ui::historyField(GUSRP::RPTDESC, QStringLiteral("Printout Description .:"),
                         QStringLiteral("Description of the printout")),
        ui::historyField(GUSRP::REPHEAD1, QStringLiteral("Printout Heading Line 1 .:"),
                         QStringLiteral("Printout Heading Line 1")),
        ui::historyField(GUSRP::REPHEAD2, QStringLiteral("Printout Heading Line 2 .:"),
                         QStringLiteral("Printout Heading Line 2")),
        chosenBy(GUSRP::SELNUMB, "Selection Identity .:", "Unique User Identity Code for the selection",
                 selectionLookup(access), "Selection Category Code .:", selectionCategoryOf),
        categoryShown("Selection Category Code .:", selectionCategoryOf),
        chosenBy(GUSRP::REPNUMB, "Report Identity .:", "Unique User Identity Code for the report",
                 layoutLookup(access), "Report Category Code .:", layoutCategoryOf),
        categoryShown("Report Category Code .:", layoutCategoryOf),
    };
    // Groups are set by position, counted from zero: 0 to 3 are the identity, description and two
    // headings, 4 and 5 the selection with its category, 6 and 7 the layout with its category. A
    // field added ahead of these shifts them, and the indexes must move too.
    def.fields[4].group = def.fields[5].group = QStringLiteral("Selection Criteria");
    def.fields[6].group = def.fields[7].group = QStringLiteral("Report Layout");
    return def;
}

// The highlighted standard report as stored. One another station deleted
// since the list showed it is told so, and the list shows what is stored.
const GUSRP::Record* storedReport(ui::MaintenanceBrowse& browse, const ui::Highlighted& highlighted)
{
    // A record supplied with the highlight is used as it is; otherwise the row is read again by
    // its rowid.
    if (highlighted.record) return static_cast<const GUSRP::Record*>(highlighted.record);
    DataContext& ctx = browse.context();
    const std::int64_t rowid = browse.browse().currentRowid();
    // Rowid 0 means no current row, so nothing is read. After a successful read the result points
    // into the context's GUSER09A record, which a later read of that table can overwrite.
    if (rowid != 0 && readStillStored(ctx, standardReportMember(), rowid)) return &ctx.access<GUSER09A>().rec();
    // Reached with no row or a row no longer stored; the callers take the null as the sign to
    // stop.
    browse.browse().refresh();
    return nullptr;
}

void print(ui::MaintenanceBrowse& browse, const ui::Highlighted& highlighted)
{
    const GUSRP::Record* stored = storedReport(browse, highlighted);
    if (!stored) return;
    // Copied before the report is built, because the pointer may lead into the shared table record
    // and building reads through the same context.
    const GUSRP::Record report = *stored;
    ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
    printStandardReport(browse.context(), host, report);
    browse.mainList().browse().setFocus();
}

// Takes the same route as print, including the copy of the record, but hands the result to the
// export with the folder to write in.
void exportReport(ui::MaintenanceBrowse& browse, const ui::Highlighted& highlighted)
{
    const GUSRP::Record* stored = storedReport(browse, highlighted);
    if (!stored) return;
    const GUSRP::Record report = *stored;
    ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
    exportStandardReport(browse.context(), host, report, runFolder(1));
    browse.mainList().browse().setFocus();
}

}  // namespace

// Describes the browse as data: the table, its two joined tables, the columns, the orders, the
// edit form and the extra buttons.
ui::BrowseMember dispatcherBrowse(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GUSER09A_decl;
    def.procedure = std::string(DispatcherProcedure);
    def.caption = QStringLiteral("Browse Standard User Defined Report Records");
    def.widthDlu = 640;
    def.heightDlu = 300;
    // Six columns under three group headings, two for each of the printout, the selection and the
    // layout. Their order is that of the first six queue entries, so the two lists must be changed
    // together.
    def.format = "[52L(2)|M~Printout Identity~C(0)@s12@150L(2)|M~Printout Description~C(0)@s80@]"
                 "|M~Standard Reports~C(0)[52L(2)|M~Selection Iden~C(0)@s12@120L(2)|M~Description~C(0)@s65@]"
                 "|M~Selected Selection Criteria~C(0)[52L(2)|M~Report Iden~C(0)@s12@150L(2)|M~Description~C(0)@s80@]"
                 "|M~Selected Report Layout~C(0)";
    // The position of a join is the number ListField uses below: 0 reaches the selection, 1 the
    // layout. Swapping them would make those entries name fields of the wrong table.
    def.joins = {ui::ListJoin{&GUSER08A_decl, GURSH::SELNUMBK, GUSRP::SELNUMB},
                 ui::ListJoin{&GUSER07A_decl, GUSRH::REPNUMBK, GUSRP::REPNUMB}};
    // The last five entries have no column of their own: the row carries the report's number, the
    // two numbers it joins on and its heading lines.
    def.queue = {GUSRP::RPTIDEN, GUSRP::RPTDESC, ui::ListField(0, GURSH::SELIDEN), ui::ListField(0, GURSH::SELDESC),
                 ui::ListField(1, GUSRH::REPIDEN), ui::ListField(1, GUSRH::REPDESC), GUSRP::RPTNUMB,
                 GUSRP::SELNUMB, GUSRP::REPNUMB, GUSRP::REPHEAD1, GUSRP::REPHEAD2};
    def.orders = {ui::BrowseOrder{QStringLiteral("Printout Identity"), GUSRP::RPTIDENK, ui::LocatorKind::Incremental},
                  ui::BrowseOrder{QStringLiteral("Printout Description"), GUSRP::RPTDESCK,
                                  ui::LocatorKind::Incremental}};
    def.form = standardReportForm(access);
    def.insertTip = QStringLiteral("Add a Standard User Defined Report");
    def.editTip = QStringLiteral("Edit the Highlighted Standard User Defined Report");
    def.deleteTip = QStringLiteral("Delete the Highlighted Standard User Defined Report");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    // The button handlers keep a reference to the browse they are added to, and pass it on with
    // the row highlighted at the press.
    def.dress = [](ui::MaintenanceBrowse& browse) {
        // An empty list has nothing to print or export: both wait for a report.
        QPushButton* printing =
            browse.addButton(0, QStringLiteral("&Print"), QStringLiteral("Print the Highlighted User defined Report"),
                             [&browse](const ui::Highlighted& h) { print(browse, h); });
        browse.needsRows(printing);
        QPushButton* exporting = browse.addButton(1, QStringLiteral("E&xport"),
                                                  QStringLiteral("Export the Information to a CSV File"),
                                                  [&browse](const ui::Highlighted& h) { exportReport(browse, h); });
        exporting->setStatusTip(QStringLiteral("Export the Information to a Comma Separator Value (CSV) File"));
        browse.needsRows(exporting);
    };
    return def;
}

}  // namespace vlk::udr
