// PrtEweFamilyInformation: a flock, one of its ewe families and a layout of
// the master animal category chosen (each typed or picked with F4), live,
// historical or all of the family's animals, printed or exported; the
// window stays open for the next family until Close.
#include "udr/ewefamily.h"

#include <memory>
#include <optional>

#include "common/ui/flocklookups.h"
#include "common/ui/reportlookups.h"
#include "common/ui/worktablelookups.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "udr/ui/udrwindows.h"
#include "ui/filterwindow.h"
#include "ui/lookupdefinition.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::udr {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The control ids of the window, from 1 for the flock number to 9 for the message line.
enum : int { FlockNumber = 1, FlockName, Family, LayoutIdentity, LayoutName, CategoryCode, CategoryName, Status, Message };

// In the order of the option texts in entries(): the position of a choice on the screen is its
// index here, so the two must be changed together.
constexpr FamilyStatus kStatuses[] = {FamilyStatus::Live, FamilyStatus::Historical, FamilyStatus::Both};

// What the window's handlers share. Each handler holds it through a shared pointer, so it lives as
// long as the last of them; `ctx` is a plain reference to a context that must outlive them. The
// handlers write here first and redisplay afterwards, and `choice` is what the print and the
// export receive.
struct FamilyWindow {
    explicit FamilyWindow(DataContext& c, AccessControl* a) : ctx(c), access(a) {}
    DataContext& ctx;
    AccessControl* access;
    EweFamilyChoice choice;
    std::uint16_t flock = 0;
    std::string flockName, layoutName, categoryCode, categoryName;
};
using State = std::shared_ptr<FamilyWindow>;

// Picking a flock sets both its number and its name. Declining empties the name but leaves the
// number, and flockLeft reads the empty name as the sign that nothing was picked.
void flockLookup(FilterWindow& w, const State& s)
{
    if (const auto picked = ui::choose<HDATA01A>(ui::callFrom(s->ctx, &w), common::SelFlock(), &w)) {
        s->flock = picked->HRDNUMB;
        s->flockName = std::string(clip(picked->HERDNAME));
        w.redisplay();
        return;
    }
    s->flockName.clear();
    w.redisplay();
    w.focus(FlockNumber);
}

// Declared ahead because flockLeft rechecks the family through it.
void familyLeft(FilterWindow& w, const State& s);

// A family typed before the flock changed is the new flock's family of that
// name, checked as leaving the family field checks it.
void flockLeft(FilterWindow& w, const State& s)
{
    // Kept before the field's number overwrites it, since the comparison at the end decides
    // whether the family has to be checked again.
    const std::uint16_t before = s->flock;
    const std::int64_t typed = w.number(FlockNumber).value_or(0);
    // The number is narrowed to 16 bits before its range is tested: 70000 would become 4464. The
    // test below is therefore made on `typed`, which sends such a number to the lookup instead of
    // fetching flock 4464.
    s->flock = static_cast<std::uint16_t>(typed);
    if (typed == 0) return;
    auto flocks = s->ctx.access<HDATA01A>();
    flocks->clear();
    flocks.rec().HRDNUMB = s->flock;
    if (typed <= 0xFFFF && flocks->fetch(HDHBS::FLKNUMBK) == 0) {
        s->flockName = std::string(clip(flocks.rec().HERDNAME));
        w.redisplay();
    } else {
        flockLookup(w, s);
        if (s->flockName.empty()) return;
    }
    // The lookup may have set another flock than the one typed, so the final number is compared.
    // Going from flock 12 to 15 with family A entered looks for family A of flock 15; leaving the
    // field with 12 unchanged checks nothing again.
    if (s->flock != before && !trimmed(w.text(Family).toStdString()).empty()) familyLeft(w, s);
}

// Offers the families of the current flock. The number and the name are always set or cleared as a
// pair, so the run never gets one family's number under another's name.
void familyLookup(FilterWindow& w, const State& s)
{
    GBL.FLKNUMB = s->flock;
    if (const auto picked = common::chooseEweFamily(ui::callFrom(s->ctx, &w), s->flock, &w)) {
        s->choice.family = picked->CFAMNUMB;
        s->choice.familyName = std::string(clip(picked->FAMILY));
        w.redisplay();
        return;
    }
    // Left unchosen: no family was taken, so the field shows none.
    s->choice.family = 0;
    s->choice.familyName.clear();
    w.redisplay();
    w.focus(Family);
}

// A blank family is no family: the run collects what the field shows, the
// animals that belong to none, never a family accepted before it was blanked.
void familyLeft(FilterWindow& w, const State& s)
{
    const std::string typed(trimmed(w.text(Family).toStdString()));
    // Stored before the search so that a found family is shown as typed. If the search fails, the
    // lookup replaces it with the family picked or with nothing.
    s->choice.familyName = typed;
    if (typed.empty()) {
        s->choice.family = 0;
        return;
    }
    GBL.FLKNUMB = s->flock;
    auto families = s->ctx.access<ADATA01C>();
    families->clear();
    // The key joins flock and family name, so both parts are set: the same name in another flock
    // is not a match.
    families.rec().HRDNUMB = s->flock;
    families.rec().FAMILY = typed;
    if (families->fetch(ADFAM::FLKNUMBFAMILYK) == 0) {
        s->choice.family = families.rec().CFAMNUMB;
        return;
    }
    familyLookup(w, s);
}

// Copies the parts of a layout record that the run and the window need. Handing it an empty record
// is how layoutLeft drops a layout accepted earlier, so a field added here is dropped along with
// the rest.
void takeLayout(const State& s, const GUSRH::Record& layout)
{
    s->choice.layout = layout.REPNUMB;
    s->choice.layoutIdentity = std::string(clip(layout.REPIDEN));
    s->choice.category = layout.REPCATEG;
    s->layoutName = std::string(clip(layout.REPDESC));
}

// The category's code and description shown; a layout of another category
// than the master animal's is told and the focus goes back to it.
void showCategory(FilterWindow& w, const State& s)
{
    // Emptied first, so that having no layout, no category or a category that cannot be found
    // shows blanks rather than the last layout's category.
    s->categoryCode.clear();
    s->categoryName.clear();
    if (s->choice.layout != 0 && s->choice.category != 0) {
        auto code = s->ctx.access<GDATA02A>();
        code->clear();
        code.rec().SCNUMBER = s->choice.category;
        if (code->fetch(GDSCD::SCNUMBERK) == 0) {
            s->categoryCode = std::string(clip(code.rec().SYSCODE));
            s->categoryName = std::string(clip(code.rec().SCDESCRIP));
        }
    }
    w.redisplay();
    // An empty code raises no message, which lets a layout be cleared silently. The code is
    // compared as text, leading zeros included. The redisplay comes before the message so that the
    // category complained of is already on the screen.
    if (!s->categoryCode.empty() && s->categoryCode != "001") {
        s->ctx.errors().port().message(
            "Only Category \"001\" User Defind Reports can be used to Print Ewe Family Information", "Warning",
            Icon::Exclamation, Button::Ok);
        w.focus(LayoutIdentity);
    }
}

// Tells the caller whether a layout was picked. A picked one has been through showCategory
// already, so the caller must not move the focus afterwards: showCategory may have sent it back to
// the layout field.
bool layoutLookup(FilterWindow& w, const State& s)
{
    if (const auto picked =
            ui::choose<GUSER07A>(ui::callFrom(s->ctx, &w), common::SelectUserDefReport(s->access), &w)) {
        takeLayout(s, *picked);
        showCategory(w, s);
        return true;
    }
    return false;
}

void layoutLeft(FilterWindow& w, const State& s)
{
    const std::string typed(trimmed(w.text(LayoutIdentity).toStdString()));
    // A blank layout is none, whatever was accepted before it was blanked.
    if (typed.empty()) {
        takeLayout(s, GUSRH::Record{});
        return showCategory(w, s);
    }
    auto layouts = s->ctx.access<GUSER07A>();
    layouts->clear();
    layouts.rec().REPIDEN = typed;
    if (layouts->fetch(GUSRH::REPIDENK) == 0) {
        takeLayout(s, layouts.rec());
        return showCategory(w, s);
    }
    // Reached when the typed identity matches no layout.
    if (layoutLookup(w, s)) return;
    // Left unchosen: no layout, and none shown.
    takeLayout(s, GUSRH::Record{});
    showCategory(w, s);
    w.focus(LayoutIdentity);
}

ui::FilterBox entries(const State& s)
{
    ui::FilterBox box;
    box.stretchColumn = 2;
    box.keepAtTop = true;
    // Turns one of the plain functions above into a handler that takes just the window. The state
    // is captured by value, so each handler keeps it alive.
    const auto hook = [s](void (*f)(FilterWindow&, const State&)) { return [s, f](FilterWindow& w) { f(w, s); }; };
    box.lines = {
        {FilterCell::label(QStringLiteral("Flock Number .:")),
         FilterCell::entry(FlockNumber, 5).through("@n_5B").holding(0, 65535).tipped(QStringLiteral("The Flock number"))
             .onLeave(hook(flockLeft)).onLookup(hook(flockLookup)),
         FilterCell::display(FlockName).tipped(QStringLiteral("The Flock name")).roomFor(QString(36, QLatin1Char('W')))},
        {FilterCell::label(QStringLiteral("Ewe Family .:")),
         FilterCell::entry(Family, 25).inCapitals().tipped(QStringLiteral("Ewe Family Identity"))
             .roomFor(QString(25, QLatin1Char('W')))
             .onLeave(hook(familyLeft)).onLookup(hook(familyLookup))},
        {FilterCell::label(QStringLiteral("Report Identity .:")),
         FilterCell::entry(LayoutIdentity, 12).inCapitals().tipped(QStringLiteral("User Defined Report Identity"))
             .onLeave(hook(layoutLeft)).onLookup([s](FilterWindow& w) { layoutLookup(w, s); }),
         FilterCell::display(LayoutName).roomFor(QString(36, QLatin1Char('W')))},
        {FilterCell::label(QStringLiteral("Report Category .:")), FilterCell::display(CategoryCode).roomFor("WWW"),
         FilterCell::display(CategoryName).roomFor(QString(36, QLatin1Char('W')))},
        {FilterCell::options(Status, QStringLiteral(" Live Animal Status Filter Options "),
                             {QStringLiteral(" Only Live Animals"), QStringLiteral(" Only Historial Animals"),
                              QStringLiteral(" Live and Historical Animals")})
             .spanning(3)
             .onChoose([s](FilterWindow&, int choice) {
                 // An index outside the three choices leaves the status as it was and keeps the
                 // array from being read past its ends. Choice 1, for example, gives Historical.
                 if (choice >= 0 && choice < 3) s->choice.status = kStatuses[choice];
             })},
        {FilterCell::display(Message).spanning(3)}};
    return box;
}

// The family collected on a worker, its line and the bar shown meanwhile.
EweFamilyCollector onWorker(FilterWindow& w, const State& s)
{
    // An empty result means the work did not run through, which differs from 0, a run that
    // collected no animals. `count` and `choice` are captured by reference, so the work has to be
    // over when runOnWorker returns. The work uses the context it is handed, not `s->ctx`. The
    // window is held by reference too, so the collector must not outlive it.
    return [&w, s](const EweFamilyChoice& choice) -> std::optional<std::uint64_t> {
        std::uint64_t count = 0;
        const bool ran = w.runOnWorker(
            s->ctx, [&](DataContext& ctx, WorkerProgress& progress) { count = collectEweFamily(ctx, choice, progress); },
            Message);
        if (!ran) return std::nullopt;
        return count;
    };
}

// Writes the shared state over all the controls but the message line. Text the user typed survives
// a redisplay only if the handler stored it in the state first, as familyLeft does with the name.
void display(FilterWindow& w, const State& s)
{
    w.setNumber(FlockNumber, s->flock);
    w.setText(FlockName, QString::fromStdString(s->flockName));
    w.setText(Family, QString::fromStdString(s->choice.familyName));
    w.setText(LayoutIdentity, QString::fromStdString(s->choice.layoutIdentity));
    w.setText(LayoutName, QString::fromStdString(s->layoutName));
    w.setText(CategoryCode, QString::fromStdString(s->categoryCode));
    w.setText(CategoryName, QString::fromStdString(s->categoryName));
    // The reverse of the mapping in the options' handler: the status is looked up to find its
    // position among the choices.
    for (int i = 0; i < 3; ++i)
        if (kStatuses[i] == s->choice.status) w.setChoice(Status, i);
}

// A refused print or export puts the focus in the entry to mend.
void backTo(FilterWindow& w, EweFamilyRefusal refused)
{
    // Any other value, None included, leaves the focus where it is.
    if (refused == EweFamilyRefusal::Layout) w.focus(LayoutIdentity);
    if (refused == EweFamilyRefusal::Family) w.focus(Family);
}

ui::FilterDefinition familyWindow(const State& s, std::filesystem::path settings)
{
    ui::FilterDefinition def;
    def.procedure = std::string(EweFamilyProcedure);
    def.settingsFile = std::move(settings);
    def.caption = QStringLiteral("Print Ewe Family Information");
    def.port = &s->ctx.errors().port();
    def.context = &s->ctx;
    def.boxes = {entries(s)};
    def.firstFocus = FlockNumber;
    def.progress = true;
    def.runButton = ui::FilterButton{QStringLiteral("&Print"),
                                     QStringLiteral("Print the Animal Information for the Supplied Ewe Family"),
                                     QStringLiteral("PRINTBTN"), QStringLiteral("document-print"), std::nullopt};
    def.secondRunButton = ui::FilterButton{QStringLiteral("&Export"),
                                           QStringLiteral("Export the Animal Information for the Supplied Ewe Family"),
                                           QStringLiteral("EXPORTBTN"), QStringLiteral("document-save"), std::nullopt};
    def.cancelButton = ui::FilterButton{QStringLiteral("  Cl&ose"),
                                        QStringLiteral("Close the Print Ewe Family Information Window"),
                                        QStringLiteral("CLOSEBTN"), {}, QStyle::SP_DialogCloseButton};
    def.display = [s](FilterWindow& w) { display(w, s); };
    // The result is false whether or not anything was printed, so the window stays open for the
    // next family. `refused` starts as None and is changed only through the pointer passed along,
    // so a run that reports no refusal does not move the focus.
    def.run = [s](FilterWindow& w) {
        ui::QtReportHost host(s->ctx.errors().port(), w.definition().settingsFile, &w);
        EweFamilyRefusal refused = EweFamilyRefusal::None;
        printEweFamily(s->ctx, host, s->choice, onWorker(w, s), &refused);
        backTo(w, refused);
        return false;
    };
    // As the print above, but the export also takes the folder to write to.
    def.secondRun = [s](FilterWindow& w) {
        ui::QtReportHost host(s->ctx.errors().port(), w.definition().settingsFile, &w);
        EweFamilyRefusal refused = EweFamilyRefusal::None;
        exportEweFamily(s->ctx, host, s->choice, runFolder(1), onWorker(w, s), &refused);
        backTo(w, refused);
        return false;
    };
    return def;
}

}  // namespace

QWidget* openEweFamilyInformation(ui::ProcedureHost& host)
{
    // The window has a context of its own on the host's database and error manager. The state
    // below refers to it, so it is declared first and, on an early return, destroyed last.
    auto own = std::make_unique<DataContext>(host.context().db(), host.context().errors());
    auto s = std::make_shared<FamilyWindow>(*own, host.accessControl());
    const std::optional<std::uint16_t> flock = eweFamilyOpeningFlock(s->ctx, &s->flockName);
    // Without an opening flock no window is built, and the caller gets a null pointer.
    if (!flock) return nullptr;
    s->flock = *flock;
    auto* window = new FilterWindow(familyWindow(s, host.windowSettingsFile()));
    // Moving the pointer hands over the ownership without moving the context itself, so the
    // reference in the shared state stays valid. It is done before the window opens, as its
    // handlers work through that reference.
    window->procedure().adoptContext(std::move(own));
    window->open();
    return window;
}

}  // namespace vlk::udr
