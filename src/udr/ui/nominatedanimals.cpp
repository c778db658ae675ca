// BrwPrtNominatedAnimals: the scratch list of nominated animals (Insert
// takes an animal by its identity, and its flock where the identity is more
// than one animal's; Delete drops one), the saved lists with their form
// (UpdNominatedAnimalData) and the animals of the highlighted one on a tab
// of their own, Populate bringing a saved list back into the scratch list,
// and Print and Export of the scratch list through a layout of the master
// animal category.
#include "udr/nominatedanimals.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "common/selection/worktables.h"
#include "common/ui/reportlookups.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER14A.h"
#include "dictionary/generated/GUSER14B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "udr/ui/udrwindows.h"
#include "ui/browseview.h"
#include "ui/countshown.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::udr {

using namespace vlk::dict;
using ui::FilterCell;

namespace {

// These numbers are the control ids under which savedPage() places its two lists and by which
// list() finds them again, so the same constant has to be used in both places.
enum : int { SavedLists = 1, SavedAnimals };

// State shared by the saved lists' page and the window's buttons. The closures hold it through a
// shared_ptr by value, so it lives as long as the last of them. The page pointer stays null until
// savedPage() has run, which is why its users test it first.
struct NominatedWindow {
    ui::FilterWindow* saved = nullptr;   // the saved lists' page
};
using State = std::shared_ptr<NominatedWindow>;

// Both captions are the same text because the browse switches edits off: a nominated animal is
// added or deleted, not changed.
ui::FormDefinition scratchForm()
{
    ui::FormDefinition def;
    def.member = scratchMember();
    def.insertCaption = QStringLiteral("Add a Nominated Animal");
    def.changeCaption = def.insertCaption;
    ui::FormField identity{WRK2::IDENNUMB, QStringLiteral("Identity .:"), QStringLiteral("The animal's identity")};
    identity.capitals = true;
    // One animal of the identity settles its flock; several leave it to be typed.
    identity.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        // A blank identity gets the same answer as an unknown one and is refused before any look
        // into the animals.
        if (text.trimmed().isEmpty()) return std::string(NoSuchAnimalText);
        // The trimmed text is searched, so spaces typed around an identity do not turn it into an
        // unknown one.
        const IdentityAnimals found = animalsOfIdentity(form.context(), text.trimmed().toStdString());
        if (found.count == 0) return std::string(NoSuchAnimalText);
        if (found.count == 1) {
            form.setText(WRK2::FLKNUMB, QString::number(found.flock));
        } else {
            // The flock is emptied first, because a number filled in for an identity typed earlier
            // would otherwise pass for this one's. With three animals of the identity, say, the
            // field is blank and the cursor stands in it. The identity itself is accepted either
            // way, by the nullopt below.
            form.setText(WRK2::FLKNUMB, QString());
            form.moveTo(WRK2::FLKNUMB);
        }
        return std::nullopt;
    };
    ui::FormField flock{WRK2::FLKNUMB, QStringLiteral("Flk No .:"), QStringLiteral("The animal's flock number")};
    flock.picture = "@n_5";   // every flock, 1 to 65535, without a comma
    def.fields = {identity, flock};
    return def;
}

// The form asks for the name alone. The check trims before it tests, so a name of spaces is
// refused like an empty one.
ui::FormDefinition savedListForm()
{
    ui::FormDefinition def;
    def.member = nominatedListMember();
    def.insertCaption = QStringLiteral("Add a new Nominated Header Record");
    def.changeCaption = QStringLiteral("Edit the Nominated Header Record");
    ui::FormField name{GUNAH::REPIDEN, QStringLiteral("Report Identity .:"),
                       QStringLiteral("Nominated Animal Report Identity")};
    name.history = true;
    name.check = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        if (!text.trimmed().isEmpty()) return std::nullopt;
        return std::string("Report Identity is required");
    };
    def.fields = {name};
    return def;
}

std::shared_ptr<ui::BrowseMember> savedLists()
{
    auto def = std::make_shared<ui::BrowseMember>();
    def->table = &GUSER14A_decl;
    def->procedure = std::string(NominatedFormProcedure);
    def->format = "240L(2)|M~Report Identity~@s68@";
    // The format has one column and takes the first field. REPNUMB travels in the queue without a
    // column of its own.
    def->queue = {GUNAH::REPIDEN, GUNAH::REPNUMB};
    def->orders = {ui::BrowseOrder{QStringLiteral("Report Identity"), GUNAH::REPIDENK, ui::LocatorKind::Step}};
    def->form = savedListForm();
    def->insertTip = QStringLiteral("Insert a new Nominated Animal Header Record");
    def->editTip = QStringLiteral("Edit the Highlighted Nominated Animal Header Record");
    def->deleteTip = QStringLiteral("Delete the Highlighted Nominated Animal Header Record");
    return def;
}

std::shared_ptr<ui::BrowseMember> savedAnimals()
{
    auto def = std::make_shared<ui::BrowseMember>();
    def->table = &GUSER14B_decl;
    def->procedure = std::string(NominatedProcedure);
    def->format = "[60L(2)|M~Identity~C(0)@s14@]|M~Animal~C(0)[24R(2)|M~ No~C(0)@n_6@]|M~Flk~C(0)"
                  "160L(2)|M~Animals Name~@s65@";
    // A saved row is tied to its animal by ANIMNUMB. Identity, flock and name are read from the
    // animal's record through this join, so the list shows them as they stand now and not as they
    // were when the list was saved.
    def->joins = {ui::ListJoin{&ADATA01A_decl, ADAMD::ANIMNUMBK, GUNAD::ANIMNUMB}};
    // The first three fields fill the three columns of the format in this order; REPNUMB and
    // ANIMNUMB follow without a column. A new column needs its field put before those two.
    def->queue = {ui::ListField(0, ADAMD::IDENNUMB), ui::ListField(0, ADAMD::HRDNUMB), ui::ListField(0, ADAMD::NAME),
                  GUNAD::REPNUMB, GUNAD::ANIMNUMB};
    // The order runs by list number, the same field showSavedAnimals() sets its condition on.
    // There is no locator, as the rows of one list share that number.
    def->orders = {ui::BrowseOrder{QStringLiteral("Saved Animals"), GUNAD::REPNUMBK, ui::LocatorKind::None}};
    // The saved animals are only looked at here; nominating and dropping animals happens in the
    // scratch list.
    def->updates = false;
    return def;
}

// The highlighted saved list's number, 0 for none.
std::uint32_t highlightedList(DataContext& ctx, const State& s)
{
    // The pane is missing until the page has been built, which counts as no list highlighted.
    ui::ListPane* lists = s->saved ? s->saved->list(SavedLists) : nullptr;
    const std::int64_t rowid = lists ? lists->browse().currentRowid() : 0;
    auto header = ctx.access<GUSER14AZ>();
    // The header is read again by its rowid, so a row that can no longer be fetched also answers
    // 0. The test for rowid 0 stands first and spares the fetch when nothing is highlighted.
    return rowid != 0 && header->fetchRowid(rowid) == 0 ? header.rec().REPNUMB : 0;
}

// Runs on a change of row in the saved lists and once from savedPage() for the first fill.
void showSavedAnimals(DataContext& ctx, const State& s)
{
    ui::ListPane* animals = s->saved ? s->saved->list(SavedAnimals) : nullptr;
    if (!animals) return;
    // With no list highlighted the condition asks for list number 0, instead of leaving the number
    // of the list shown before in place.
    animals->model().setConditions({{GUNAD::REPNUMB, Compare::Equal, SqlValue{std::int64_t{highlightedList(ctx, s)}}}});
    animals->browse().setCurrentRow(0);
}

// Builds the tab from two list boxes one under the other, the lower following the highlight of the
// upper. The page is created with the tab's parent, and the shared state gets a plain pointer to
// it.
QWidget* savedPage(const State& s, ui::MaintenanceBrowse& window, QWidget* parent)
{
    ui::FilterDefinition def;
    def.procedure = std::string(NominatedProcedure);
    def.embedded = true;
    def.port = &window.context().errors().port();
    def.context = &window.context();
    ui::FilterBox lists;
    lists.caption = QStringLiteral(" Saved Nominated Lists ");
    lists.stretchColumn = 0;
    // The closure takes the state by value and the window by reference: the state is kept alive by
    // it, while the window has to outlive the page.
    lists.lines = {{FilterCell::list(SavedLists, savedLists()).onRowChange([s, &window](ui::FilterWindow&) {
        showSavedAnimals(window.context(), s);
    })}};
    // The animals under the lists, each as wide as the window: side by side
    // a list named at its longest left the animals' names off the screen.
    ui::FilterBox animals;
    animals.caption = QStringLiteral(" Animals of the Highlighted List ");
    animals.row = 1;
    animals.stretchColumn = 0;
    animals.lines = {{FilterCell::list(SavedAnimals, savedAnimals())}};
    def.boxes = {lists, animals};
    auto* page = new ui::FilterWindow(std::move(def), parent);
    // Noted before open(), since the row callback reaches both lists through this pointer and does
    // nothing while it is null.
    s->saved = page;
    page->open();
    // Nothing is run from this page, its definition has no run handler, so the button has no use
    // here.
    page->runButton()->hide();
    // The first fill is asked for outright and does not depend on a change of row being told while
    // the page opens.
    showSavedAnimals(window.context(), s);
    return page;
}

// The layout chosen in the picker; nullopt when none was.
std::optional<NominatedLayout> chooseLayout(ui::MaintenanceBrowse& browse, AccessControl* access)
{
    DataContext& ctx = browse.context();
    // With an empty scratch list the picker is not opened; the focus goes to Insert, the way to
    // fill it. The caller gets the same nullopt as for a picker left without a choice.
    if (scratchCount(ctx) == 0) {
        browse.insertButton()->setFocus();
        return std::nullopt;
    }
    auto layout = ctx.access<GUSER07A>();
    // The request is a value of the shared context, so it is set just before the lookup and put
    // back to None right after it. That comes before the test of the outcome, so a cancelled
    // choice does not leave Select behind for the next procedure.
    ctx.GLOBALREQUEST = Request::Select;
    const bool chosen = ui::runLookup(ui::callFrom(ctx, &browse), common::SelectUserDefReport(access), &browse);
    ctx.GLOBALREQUEST = Request::None;
    if (!chosen) return std::nullopt;
    // The chosen layout is read from the record of this context. Number, name and category go into
    // a value of their own, so printing no longer depends on what that record holds later.
    return NominatedLayout{layout.rec().REPNUMB, std::string(clip(layout.rec().REPIDEN)), layout.rec().REPCATEG};
}

// Takes the animals of the highlighted saved list into the scratch list. The list's number is
// settled before the question, so nobody is asked about replacing animals when there is no list to
// take them from.
void populate(ui::MaintenanceBrowse& browse, const State& s)
{
    DataContext& ctx = browse.context();
    const std::uint32_t list = highlightedList(ctx, s);
    if (list == 0) return browse.mainList().browse().setFocus();
    // The question is put only when the scratch list holds animals; an empty one is filled at
    // once. Any answer but Yes leaves it as it was.
    if (scratchCount(ctx) > 0 && ctx.errors().port().message(PopulateQuestion, "Question", Icon::Question,
                                                             Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return browse.mainList().browse().setFocus();
    populateScratch(ctx, list);
    // Rows and count are refreshed separately: the list reads its rows again, and the summary line
    // counts the scratch table anew.
    browse.mainList().browse().refresh();
    browse.refreshSummaries();
}

// Adds the window's three further buttons. It looks for the saved lists' page in the shared state,
// so Populate is tied to that list's rows only if the page exists by then.
void dress(ui::MaintenanceBrowse& browse, const State& s, AccessControl* access)
{
    // Shared by Print and Export, which differ only in the flag. Each button's closure keeps a
    // copy of this one, as the local is gone when a button is pressed; the browse it refers to
    // owns the buttons.
    const auto report = [&browse, access](bool exporting) {
        const auto layout = chooseLayout(browse, access);
        // Covers both an empty scratch list and a picker left without a choice. The focus stays
        // where chooseLayout() or the picker left it.
        if (!layout) return;
        ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
        if (exporting)
            exportNominated(browse.context(), host, *layout, runFolder(1));
        else
            printNominated(browse.context(), host, *layout);
        browse.mainList().browse().setFocus();
    };
    // Before Close.
    const auto beforeClose = [&browse] { return browse.buttonRow()->count() - 1; };
    // Print and Export take the scratch list: with no animal nominated there is nothing to take.
    browse.needsRows(browse.addButton(beforeClose(), QStringLiteral("&Print"), QStringLiteral("Print the Nominated Animals"),
                                      [report](const ui::Highlighted&) { report(false); }));
    // The position is worked out anew for each button. With five items in the row Print goes in at
    // index 4, Export at 5 and Populate at 6, and the item that was last stays last.
    browse.needsRows(browse.addButton(beforeClose(), QStringLiteral("E&xport"),
                                      QStringLiteral("Export the Nominated Animal Information"),
                                      [report](const ui::Highlighted&) { report(true); }));
    // Kept in a variable because this button, unlike the two above, depends on the rows of the
    // saved lists and not on those of the main list.
    QPushButton* populating =
        browse.addButton(beforeClose(), QStringLiteral("Pop&ulate"),
                         QStringLiteral("Populate the Work Table with the Saved Nomited Animals"),
                         [&browse, s](const ui::Highlighted&) { populate(browse, s); });
    // Populate takes the highlighted saved list: with none saved there is none to take.
    if (ui::ListPane* lists = s->saved ? s->saved->list(SavedLists) : nullptr) browse.needsRows(populating, lists);
}

}  // namespace

// Describes the whole window; the work is done in the closures. One state object is made per call
// and shared by the page's factory, which fills it, and by dress, which reads it.
ui::BrowseMember nominatedBrowse(AccessControl* access)
{
    auto s = std::make_shared<NominatedWindow>();
    ui::BrowseMember def;
    def.table = &WRKTAB02_decl;
    def.procedure = std::string(NominatedProcedure);
    def.caption = QStringLiteral("Browse and Print Nominated Animal User Defined Reports");
    def.listTip = QStringLiteral("Browsing Nominated Animal Records");
    def.widthDlu = 560;
    def.heightDlu = 280;
    def.format = "[60L(2)|M~Identity~C(0)@s14@]|M~Animal~C(0)[28R(2)|M~No~C(0)@n_6@]|M~Flk~C(0)"
                 "160L(2)|M~Animals Name~@s65@";
    // Identity, flock and name match the three columns of the format; INTNUMB and ANIMNUMB ride
    // along without one.
    def.queue = {WRK2::IDENNUMB, WRK2::FLKNUMB, WRK2::NAME, WRK2::INTNUMB, WRK2::ANIMNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Nominated Animals"), WRK2::IDENNUMBK, ui::LocatorKind::Step}};
    def.form = scratchForm();
    def.edits = false;
    def.insertTip = QStringLiteral("Add a new Animal Reference for Printing");
    def.deleteTip = QStringLiteral("Delete the Highlighted record from the Print List");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.listTab = QStringLiteral("Nominated Animals");
    def.pages = {ui::BrowsePage{QStringLiteral("Saved Lists"), [s](ui::MaintenanceBrowse& window, QWidget* parent) {
                                    return savedPage(s, window, parent);
                                }}};
    // The number comes from the scratch table and not from the rows the list has loaded so far.
    def.summaries = {ui::SummaryLabel{QStringLiteral("No. Records .:"), [](DataContext& ctx, const void*) {
                                          return ui::countShown(scratchCount(ctx));
                                      }}};
    def.dress = [s, access](ui::MaintenanceBrowse& browse) {
        // The scratch list is the window's own: empty as it opens and as it closes.
        common::EMPTYWORKTABLE02(browse.context(), NominatedProcedure);
        // Read again after the emptying, so that no row remains on show which is no longer in the
        // table.
        browse.mainList().browse().refresh();
        dress(browse, s, access);
    };
    def.closing = [](ui::MaintenanceBrowse& browse) { common::EMPTYWORKTABLE02(browse.context(), NominatedProcedure); };
    return def;
}

}  // namespace vlk::udr
