// ExpFlockCompositionSummary and ExpFlockBreedAnalysisSummary: the export
// windows of the composition and flock/breed analysis browses. Each opens on
// the highlighted row's date, only once its export folder is there (created
// when the user agrees), keeps the period in order and the file names within
// their 128 characters, asks before a file is replaced and writes on a
// worker (analyses/analysisexports.h), then says what it wrote and closes.
#include <QString>

#include <memory>

#include "analyses/analysisexports.h"
#include "analyses/fertilityentries.h"
#include "analyses/reportoptionwindow.h"
#include "analyses/ui/flockanalyses.h"
#include "analyses/ui/optionwindow.h"
#include "common/folderutils.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/workerprogress.h"
#include "ui/lookupdefinition.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Cell ids used by both windows. The breed window has only kStart, kEnd and kFile, so code shared
// by the two must not touch the other cells without checking which window it serves.
enum Cell { kOption = 1, kFlockTick, kBreedTick, kFlock, kFlockName, kBreed, kBreedName, kStart, kEnd, kFile, kSireFile };

constexpr std::string_view kAllFlocks = "Include Animals regardless of Flock Number";
constexpr std::string_view kAllBreeds = "All the Breeds";

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// What one open window knows. The callbacks of its cells hold it through a shared pointer, so it
// lives as long as any of them. The entries are redrawn from this state, which makes it, and not
// the text on screen, the source for flock, breed and period. The file names are the exception:
// they live only in their cells. The data context is held by reference and must outlive the
// window.
struct ExportState {
    ExportState(DataContext& c, std::filesystem::path f) : ctx(c), folder(std::move(f)) {}
    DataContext& ctx;
    std::filesystem::path folder;
    CompositionExportChoice choice;
    std::string flockName, breedName;
    bool allFlocks = false;
};
using State = std::shared_ptr<ExportState>;

std::string dateText(Date d) { return formatPicture(static_cast<std::int64_t>(d.count()), "@d06B"); }

// The file names of the period, as the window shows them by default.
void nameFiles(FilterWindow& w, const State& s, bool composition)
{
    const CompositionExportChoice& c = s->choice;
    // With either date missing there is no period to name, so the names already shown stay as they
    // are.
    if (c.start.isNull() || c.end.isNull()) return;
    if (composition) {
        w.setText(kFile, q(compositionSummaryFile(s->folder, c.start, c.end).string()));
        w.setText(kSireFile, q(compositionSireFile(s->folder, c.start, c.end).string()));
    } else {
        w.setText(kFile, q(breedSummaryFile(s->folder, c.start, c.end).string()));
    }
}

// A date left: the period kept in order, the names made anew.
void leaveDate(FilterWindow& w, const State& s, bool start, bool composition)
{
    // The date goes into the state before it is checked, and the flag picks which end of the
    // period is meant.
    CompositionExportChoice& c = s->choice;
    (start ? c.start : c.end) = dateIn(w, start ? kStart : kEnd);
    // Dates out of order are mended by copying the other end. With an end of 1 February, a start
    // of 1 March becomes 1 February, a period of one day. Equal dates are allowed. The focus goes
    // back to the entry, and the file names are made when it is left again.
    if (!c.start.isNull() && !c.end.isNull() && c.start > c.end) {
        optionWindow(w).warn(start ? "The Start Date Cannot be After the End Date"
                                   : "The End Date Cannot be Before the Start Date");
        (start ? c.start : c.end) = start ? c.end : c.start;
        w.setText(start ? kStart : kEnd, q(dateText(start ? c.start : c.end)));
        w.focus(start ? kStart : kEnd);
        return;
    }
    // Runs each time a date is left in order, so a name typed by hand is replaced by the default
    // for the period.
    nameFiles(w, s, composition);
}

// Only the length is judged here. The text is trimmed first, so blanks around the name do not
// count towards it.
void leaveName(FilterWindow& w, int id)
{
    const std::string warning = exportNameTooLong(w.text(id).trimmed().toStdString());
    if (warning.empty()) return;
    optionWindow(w).warn(warning);
    w.focus(id);
}

FilterCell dateEntry(int id, const State& s, bool composition)
{
    // The callback captures the shared state by value, which keeps it alive after this function
    // has returned.
    return FilterCell::entry(id, 10).through("@d06B").onLeave([s, id, composition](FilterWindow& w) {
        leaveDate(w, s, id == kStart, composition);
    });
}

FilterCell nameEntry(int id, const State& s, bool composition)
{
    return FilterCell::entry(id, 255)
        .roomFor(QString(100, QLatin1Char('n')))
        .onLeave([id](FilterWindow& w) { leaveName(w, id); })
        .onEnter([s, id, composition](FilterWindow& w) {
            // Entering a name that was emptied brings the default back. In the composition window
            // nameFiles sets both names, so the other one is made anew too.
            if (w.text(id).trimmed().isEmpty()) nameFiles(w, s, composition);
        });
}

// The files of the window as typed; none when one is too long.
std::optional<std::filesystem::path> typedFile(FilterWindow& w, int id)
{
    const std::string name = w.text(id).trimmed().toStdString();
    // Both an empty and an overlong name stop the export. leaveName gives the warning and the
    // focus for one that is too long; an empty name gets its focus from the line after.
    if (name.empty() || !exportNameTooLong(name).empty()) {
        leaveName(w, id);
        if (name.empty()) w.focus(id);
        return std::nullopt;
    }
    return std::filesystem::path(name);
}

// ---- The composition export ----

void showComposition(FilterWindow& w, const State& s)
{
    const CompositionExportChoice& c = s->choice;
    w.setChoice(kOption, s->allFlocks ? 1 : 0);
    w.setTicked(kFlockTick, c.byFlock);
    w.setTicked(kBreedTick, c.byBreed);
    for (const int tick : {kFlockTick, kBreedTick}) w.setActive(tick, !s->allFlocks);
    // With all flocks chosen both ticks are off, yet the entries still show their values, flock 0
    // and breed "000", with the descriptions. With selected flocks an unticked entry is shown
    // blank.
    const bool flockShown = c.byFlock || s->allFlocks, breedShown = c.byBreed || s->allFlocks;
    w.setText(kFlock, flockShown ? QString::number(c.flock) : QString());
    w.setText(kFlockName, flockShown ? q(s->flockName) : QString());
    w.setText(kBreed, breedShown ? q(c.breed) : QString());
    w.setText(kBreedName, breedShown ? q(s->breedName) : QString());
    w.setActive(kFlock, c.byFlock, c.byFlock);
    w.setActive(kBreed, c.byBreed, c.byBreed);
    w.setText(kStart, q(dateText(c.start)));
    w.setText(kEnd, q(dateText(c.end)));
}

void chooseOption(FilterWindow& w, const State& s, int choice)
{
    // A negative choice means that no option is selected, so the state is left alone.
    if (choice < 0) return;
    CompositionExportChoice& c = s->choice;
    s->allFlocks = choice == 1;
    // Either option starts from a clean slate: both ticks go off and the flock and breed chosen
    // earlier are dropped. "000" stands for all breeds, while an empty code means none has been
    // chosen yet.
    c.byFlock = c.byBreed = false;
    c.flock = 0;
    c.breed = s->allFlocks ? "000" : "";
    s->flockName = s->allFlocks ? std::string(kAllFlocks) : std::string();
    s->breedName = s->allFlocks ? std::string(kAllBreeds) : std::string();
    showComposition(w, s);
}

// Ticking offers the opening flock found from the system parameters; number 0 there is shown as
// all flocks. Unticking clears number and name.
void tickFlock(FilterWindow& w, const State& s, bool on)
{
    CompositionExportChoice& c = s->choice;
    c.byFlock = on;
    c.flock = 0;
    s->flockName.clear();
    if (on) {
        const OpeningFlock flock = openingFlock(s->ctx, readSystemParameters(s->ctx, CompositionExportProcedure));
        c.flock = flock.number;
        s->flockName = flock.number ? flock.name : std::string(kAllFlocks);
    }
    showComposition(w, s);
    // The focus moves after the redraw because showComposition is what switches the flock entry on
    // or off.
    w.focus(on ? kFlock : kBreedTick);
}

void tickBreed(FilterWindow& w, const State& s, bool on)
{
    CompositionExportChoice& c = s->choice;
    c.byBreed = on;
    c.breed.clear();
    s->breedName.clear();
    if (on) {
        const std::string system(clip(readSystemParameters(s->ctx, CompositionExportProcedure).BRDCODE));
        // The breed code of the system parameters is offered only if it is accepted for flock 0,
        // whether or not a flock is ticked. Otherwise the entry opens empty and the user has to
        // fill it.
        const BreedLeft b = system.empty() ? BreedLeft{} : fertilityBreedLeft(s->ctx, 0, system);
        if (!system.empty() && b.next == BreedLeft::Next::Accept) {
            c.breed = b.code;
            s->breedName = b.code == "000" ? std::string(kAllBreeds) : b.name;
        }
    }
    showComposition(w, s);
    w.focus(on ? kBreed : kStart);
}

// Reached both from the lookup of the entry and from leaveFlock when the typed number has no name
// on file. A cancelled lookup clears the name and returns the focus to the entry.
void chooseFlock(FilterWindow& w, const State& s)
{
    if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(s->ctx, &w), common::SelFlock(), &w)) {
        s->choice.flock = chosen->HRDNUMB;
        s->flockName = std::string(clip(chosen->HERDNAME));
    } else {
        s->flockName.clear();
        w.focus(kFlock);
    }
    showComposition(w, s);
}

// Three ways out: 0 or an empty entry means all flocks, a number on file gets its name, and any
// other number opens the lookup. The cast cannot cut the number short, because the entry holds 0
// to 65535.
void leaveFlock(FilterWindow& w, const State& s)
{
    s->choice.flock = static_cast<std::uint16_t>(w.number(kFlock).value_or(0));
    if (s->choice.flock == 0) {
        s->flockName = std::string(kAllFlocks);
        showComposition(w, s);
        return;
    }
    if (const auto name = fertilityFlockName(s->ctx, s->choice.flock)) {
        s->flockName = *name;
        showComposition(w, s);
        return;
    }
    chooseFlock(w, s);
}

// Common end of typing and choosing a breed. The code kept is the one in the result, while the
// code passed in only words the refusal. A refusal empties the breed, so a refused code cannot
// reach the export.
void takeBreed(FilterWindow& w, const State& s, const BreedLeft& b, const std::string& code)
{
    if (b.next == BreedLeft::Next::Refuse) {
        optionWindow(w).warn("Breed Code: " + code + " is not represented in any Flock");
        s->choice.breed.clear();
        s->breedName.clear();
        w.focus(kBreed);
    } else {
        s->choice.breed = b.code;
        s->breedName = b.code == "000" ? std::string(kAllBreeds) : b.name;
    }
    showComposition(w, s);
}

void chooseBreed(FilterWindow& w, const State& s)
{
    // The ticked flock narrows the breeds; 0 stands for no such limit, as when only the breed is
    // ticked.
    const std::uint16_t flock = s->choice.byFlock ? s->choice.flock : 0;
    const std::optional<std::string> code = chooseBreedCode(w, s->ctx, flock);
    // A cancelled choice counts as no breed, not as a return to the earlier one.
    if (!code) {
        s->choice.breed.clear();
        s->breedName.clear();
        showComposition(w, s);
        w.focus(kBreed);
        return;
    }
    // A breed picked from the list still goes through the same check for the flock and may be
    // refused by takeBreed.
    takeBreed(w, s, fertilityBreedChosen(s->ctx, flock, *code), *code);
}

void leaveBreed(FilterWindow& w, const State& s)
{
    const std::uint16_t flock = s->choice.byFlock ? s->choice.flock : 0;
    const std::string typed = typedBreedCode(w.text(kBreed).toStdString());
    const BreedLeft b = fertilityBreedLeft(s->ctx, flock, typed);
    // Either lookup outcome leads to chooseBreed, which works out from the flock which list to
    // show. Accept and Refuse are both left to takeBreed.
    if (b.next == BreedLeft::Next::LookupBreeds || b.next == BreedLeft::Next::LookupFlockBreeds)
        chooseBreed(w, s);
    else
        takeBreed(w, s, b, typed);
}

// The flock's only breed, offered as the breed is entered.
void enterBreed(FilterWindow& w, const State& s)
{
    // An offer is made only for one specific flock and only while no breed is chosen, so it never
    // overwrites a code already there.
    if (!s->choice.byFlock || s->choice.flock == 0 || !s->choice.breed.empty()) return;
    if (const auto only = onlyMembership(s->ctx, s->choice.flock)) {
        s->choice.breed = only->breed;
        s->breedName = fertilityBreedChosen(s->ctx, s->choice.flock, only->breed).name;
        showComposition(w, s);
    }
}

// Checks run from the cheapest to the ones that ask the user, and nothing is written until all
// have passed. True means the worker has finished; an error it met is handed to
// tellCompositionExport and does not turn the result to false.
bool exportComposition(FilterWindow& w, const State& s)
{
    OptionWindow& window = optionWindow(w);
    const auto summary = typedFile(w, kFile);
    // The second name is checked only when the first is good, so the user gets one warning at a
    // time and the focus stays on the first bad entry.
    const auto sires = summary ? typedFile(w, kSireFile) : std::nullopt;
    if (!summary || !sires) return false;
    // A ticked breed row needs a code. The flock row has no such test, because flock 0 is a valid
    // answer there.
    if (s->choice.byBreed && s->choice.breed.empty()) {
        w.focus(kBreed);
        return false;
    }
    // Both files are asked about before either is written, so refusing the second leaves the first
    // untouched as well.
    for (const auto& [file, id] : {std::pair{*summary, int(kFile)}, std::pair{*sires, int(kSireFile)}})
        if (!replaceCompositionFileAgreed(window.port(), file)) {
            w.focus(id);
            return false;
        }
    // A copy for the worker, so it does not read the state the window's handlers change. The
    // lambda also refers to locals of this function, so compile must not return before the work is
    // done.
    const CompositionExportChoice asked = s->choice;
    std::optional<std::uint32_t> rows;
    std::string error;
    if (!window.compile([&](DataContext& ctx, WorkerProgress& progress) {
            rows = ExportFlockCompositionSummary(ctx, asked, *summary, *sires, progress, &error);
        }))
        return false;
    tellCompositionExport(window.port(), *summary, *sires, rows, error);
    return true;
}

std::vector<ui::FilterBox> compositionBoxes(const State& s)
{
    ui::FilterBox option = optionGroupBox(
        QStringLiteral("Selection Option "), 0, 0,
        FilterCell::options(kOption, {}, {QStringLiteral(" Selected Flocks / Breeds"), QStringLiteral(" All Flocks / Breeds")})
            .onChoose([s](FilterWindow& w, int choice) { chooseOption(w, s, choice); }));
    ui::FilterBox ticks = filterOptionsBox(
        {{FilterCell::tick(kFlockTick, QStringLiteral("Flock Number")).onClick([s](FilterWindow& w, bool on) { tickFlock(w, s, on); })},
         {FilterCell::tick(kBreedTick, QStringLiteral("Breed Code")).onClick([s](FilterWindow& w, bool on) { tickBreed(w, s, on); })}});
    // The ticks stand on the left of the second row and their entries on the right, with the
    // option box above and the period box below across both columns.
    ticks.row = 1;
    ui::FilterBox entries = filterParametersBox(
        {{FilterCell::label(QStringLiteral("Flock Number .:")),
          FilterCell::entry(kFlock, 6).through("@n6").holding(0, 65535).onLeave([s](FilterWindow& w) { leaveFlock(w, s); })
              .onLookup([s](FilterWindow& w) { chooseFlock(w, s); }),
          FilterCell::display(kFlockName).roomFor(q(kAllFlocks))},
         {FilterCell::label(QStringLiteral("Breed Code .:")),
          FilterCell::entry(kBreed, 3).inCapitals().onLeave([s](FilterWindow& w) { leaveBreed(w, s); })
              .onLookup([s](FilterWindow& w) { chooseBreed(w, s); }).onEnter([s](FilterWindow& w) { enterBreed(w, s); }),
          FilterCell::display(kBreedName).roomFor(q(kAllBreeds))}});
    entries.row = 1;
    entries.column = 1;
    ui::FilterBox period;
    period.caption = QStringLiteral("Export Period and Files");
    period.row = 2;
    period.columnSpan = 2;
    period.lines = {{FilterCell::label(QStringLiteral("Export Period Start Date .:")), dateEntry(kStart, s, true),
                     FilterCell::label(QStringLiteral("End Date .:")), dateEntry(kEnd, s, true)},
                    {FilterCell::label(QStringLiteral("Export File Names .:")), nameEntry(kFile, s, true).spanning(3)},
                    {FilterCell::label(QString()), nameEntry(kSireFile, s, true).spanning(3)}};
    return {option, ticks, entries, period};
}

// The part the two export windows have in common. The caller still has to add the boxes, the first
// focus, the display and the run handler.
ui::FilterDefinition exportDefinition(DataContext& ctx, std::filesystem::path settings, std::string_view procedure,
                                      QString caption)
{
    ui::FilterDefinition def = optionDefinition(procedure, std::move(caption), ctx, std::move(settings), QString());
    def.runButton = ui::FilterButton{QStringLiteral("Exp&ort"), QString(), QStringLiteral("ExportBtn"),
                                     QStringLiteral("document-save"), QStyle::SP_DialogSaveButton};
    return def;
}

ui::FilterDefinition compositionWindow(DataContext& ctx, std::filesystem::path settings, const State& s)
{
    ui::FilterDefinition def = exportDefinition(ctx, std::move(settings), CompositionExportProcedure,
                                                QStringLiteral("Export Flock Composition Summary Information..."));
    def.boxes = compositionBoxes(s);
    def.firstFocus = kOption;
    // Runs when the window is shown: the state goes into the entries, then the default names are
    // made from the same dates.
    def.display = [s](FilterWindow& w) {
        showComposition(w, s);
        nameFiles(w, s, true);
    };
    def.run = [s](FilterWindow& w) { return exportComposition(w, s); };
    return def;
}

// ---- The flock/breed analysis export ----

bool exportBreed(FilterWindow& w, const State& s)
{
    OptionWindow& window = optionWindow(w);
    const auto file = typedFile(w, kFile);
    // typedFile has already warned or moved the focus, so there is nothing more to tell here.
    if (!file) return false;
    if (!replaceAgreed(window.port(), *file)) {
        w.focus(kFile);
        return false;
    }
    // The dates are copied out of the state before the worker starts, for the same reason as in
    // exportComposition.
    const Date start = s->choice.start, end = s->choice.end;
    std::optional<std::uint32_t> rows;
    std::string error;
    if (!window.compile([&](DataContext& ctx, WorkerProgress& progress) {
            rows = ExportFlockBreedAnalysisSummary(ctx, start, end, *file, progress, &error);
        }))
        return false;
    tellBreedExport(window.port(), *file, rows, error);
    return true;
}

// The entries are built with composition false, so nameFiles sets kFile alone; this window has no
// cell for kSireFile.
ui::FilterDefinition breedWindow(DataContext& ctx, std::filesystem::path settings, const State& s)
{
    ui::FilterDefinition def = exportDefinition(ctx, std::move(settings), BreedExportProcedure,
                                                QStringLiteral("Export Flock/Breed Analysis Summary Information..."));
    ui::FilterBox box;
    box.lines = {{FilterCell::label(QStringLiteral("Export Period Start Date .:")), dateEntry(kStart, s, false),
                  FilterCell::label(QStringLiteral("End Date .:")), dateEntry(kEnd, s, false)},
                 {FilterCell::label(QStringLiteral("Export File Name .:")), nameEntry(kFile, s, false).spanning(3)}};
    def.boxes = {box};
    def.firstFocus = kStart;
    def.display = [s](FilterWindow& w) {
        w.setText(kStart, q(dateText(s->choice.start)));
        w.setText(kEnd, q(dateText(s->choice.end)));
        nameFiles(w, s, false);
    };
    def.run = [s](FilterWindow& w) { return exportBreed(w, s); };
    return def;
}

std::filesystem::path dataFolder() { return std::string(trimmed(GarData::entry(GAR.FOLDERS, 2))); }

// The window over the date, once its folder is ready.
void openExport(ui::ProcedureHost& host, DataContext& ctx, Date date, QWidget* parent, bool composition)
{
    const std::filesystem::path folder =
        composition ? common::GeneralExportFolder(ctx, dataFolder(), CompositionExportProcedure)
                    : common::ConsultantExportFolder(ctx, dataFolder(), BreedExportProcedure);
    // Without the folder no window opens at all. This comes first because the default file names
    // are built on that folder.
    if (!exportFolderReady(ctx.errors().port(), folder)) return;
    auto s = std::make_shared<ExportState>(ctx, folder);
    // The period opens as a single day, which satisfies the order of dates from the start.
    s->choice.start = s->choice.end = date;
    ui::FilterDefinition def = composition ? compositionWindow(ctx, host.windowSettingsFile(), s)
                                           : breedWindow(ctx, host.windowSettingsFile(), s);
    OptionWindow window(std::move(def), std::nullopt, host);
    // In Qt, setParent without flags turns a window into an embedded child. Passing its own flags
    // back keeps it a window of its own.
    window.setParent(parent, window.windowFlags());
    window.open();
    // The window is a local object, so the modal run has to end before this function returns and
    // destroys it.
    ui::runModal(window);
}

}  // namespace

void ExpFlockCompositionSummary(ui::ProcedureHost& host, DataContext& ctx, Date date, QWidget* parent)
{
    openExport(host, ctx, date, parent, true);
}

void ExpFlockBreedAnalysisSummary(ui::ProcedureHost& host, DataContext& ctx, Date date, QWidget* parent)
{
    openExport(host, ctx, date, parent, false);
}

}  // namespace vlk::analyses
