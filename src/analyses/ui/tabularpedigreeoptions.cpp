// PrtTabularPedigreeList: the flock, breed, lactation, gender, sire, days
// lactating and group filters, three or eleven generations and the order of
// the three, compiled into the window's own rows and printed as the list
// asked for; the window stays open for another compile.
#include "analyses/tabularpedigreeoptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "analyses/ui/sireentry.h"
#include "common/ui/filterblockcells.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;
using common::BlockRow;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Used both as the entry's label and as the prompt passed to sireUnchosen, so the two name the
// field alike.
constexpr std::string_view kPedigreeSirePrompt = "Sire Identity .:";

// Cell ids by which the handlers, the display and the compile step address this window's own
// cells.
enum : int { PedigreeSireTick = 1, PedigreeSireIdentity, PedigreeSireName, DaysTick, Days, Generations, PedigreeSort };

using PedigreeWindow = OptionState<TabularPedigreeOptions>;
using PedigreeState = std::shared_ptr<PedigreeWindow>;

// Indexed by the sort button chosen: choice 1, Sire, stores 'S', and the display searches the same
// array to get from 'S' back to 1. The order must therefore match the button texts.
constexpr char kPedigreeSorts[] = {'A', 'S', 'D'};

// Each handler holds the shared state, so it stays alive as long as the window's cells do.
std::vector<ui::FilterLine> ownTicks(const PedigreeState& s)
{
    ui::FilterLine sire = {FilterCell::tick(PedigreeSireTick, QStringLiteral(" Sire Identity")).onClick([s](FilterWindow& w, bool on) {
        s->options.sire = on;
        // Unticking also drops the sire chosen, so no old identity remains behind a filter that is
        // off.
        if (!on) clearSire(s->options);
        // The redisplay comes before the focus because the display makes the entry active from the
        // tick just stored; until then the cursor would be sent to an inactive cell.
        w.redisplay();
        if (on) w.focus(PedigreeSireIdentity);
    })};
    ui::FilterLine days = {FilterCell::tick(DaysTick, QStringLiteral(" Days Lactating")).onClick([s](FilterWindow& w, bool on) {
        tickDaysLactating(s->options, on);
        w.redisplay();
        if (on) w.focus(Days);
    })};
    return {std::move(sire), std::move(days)};
}

// The ticks run in the order flock, breed, lactation, gender, sire, days and groups. The block's
// own cells keep their values in s->cells, the sire and the days in s->options.
ui::FilterBox filterOptionsPedigree(const PedigreeState& s)
{
    common::FilterBlockCells& c = s->cells;
    std::vector<ui::FilterLine> ticks = {c.tick(BlockRow::Flock, QStringLiteral(" Flock Number")),
                                         c.tick(BlockRow::Breed, QStringLiteral(" Breed Code")),
                                         c.tick(BlockRow::Lactation, QStringLiteral(" Lactation Number")),
                                         c.tick(BlockRow::Gender, QStringLiteral(" Gender"))};
    for (ui::FilterLine& line : ownTicks(s)) ticks.push_back(std::move(line));
    for (ui::FilterLine& line : groupTicks(c)) ticks.push_back(std::move(line));
    return filterOptionsBox(std::move(ticks));
}

// The entries that go with the ticks, in the same order. Lactation may need several lines, so the
// block supplies them as a list.
ui::FilterBox filterParametersPedigree(const PedigreeState& s)
{
    common::FilterBlockCells& c = s->cells;
    std::vector<ui::FilterLine> lines = {
        c.entries(BlockRow::Flock, QStringLiteral("Flock Number .:")),
        c.entries(BlockRow::Breed, QStringLiteral("Breed Code .:"), QStringLiteral("Breed Code"))};
    for (ui::FilterLine& line : c.lactationLines()) lines.push_back(std::move(line));
    lines.push_back(c.entries(BlockRow::Gender, QStringLiteral("Gender Code .:")));
    // The length is passed along because a string_view does not promise a closing null.
    lines.push_back({FilterCell::label(QString::fromLatin1(kPedigreeSirePrompt.data(), int(kPedigreeSirePrompt.size()))),
                     FilterCell::entry(PedigreeSireIdentity, 14)
                         .inCapitals()
                         .onLeave([s](FilterWindow& w) { sireLeft(w, s->ctx, s->options, PedigreeSireIdentity); })
                         .onLookup([s](FilterWindow& w) {
                             // The cells are refreshed only when the lookup reports true;
                             // otherwise what they show is left alone.
                             if (sireLookup(w, s->ctx, s->options)) w.redisplay();
                         }),
                     FilterCell::display(PedigreeSireName).tipped(QStringLiteral("Animal's name")).roomFor(QString(40, QLatin1Char('W')))});
    lines.push_back({FilterCell::label(QStringLiteral("Days Lact .:")),
                     FilterCell::entry(Days, 5).through("@n5").onLeave([s](FilterWindow& w) {
                         // An empty entry has no number and is stored as 0.
                         s->options.days = static_cast<std::uint16_t>(w.number(Days).value_or(0));
                     })});
    return filterParametersBox(std::move(lines));
}

std::vector<ui::FilterBox> optionBoxesPedigree(const PedigreeState& s)
{
    ui::FilterCell generations =
        FilterCell::options(Generations, {}, {QStringLiteral(" 3-Generations"), QStringLiteral(" 11-Generations")})
            .onChoose([s](FilterWindow& w, int choice) {
                // Choice 1 is the second button, eleven generations; any other value means three.
                // The redisplay is needed because the sort box is active for three generations
                // only.
                chooseGenerations(s->options, choice == 1);
                w.redisplay();
            });
    ui::FilterCell sort =
        FilterCell::options(PedigreeSort, {},
                            {QStringLiteral(" Animal "), QStringLiteral(" Sire "), QStringLiteral(" Dam")})
            .choiceTipped({QStringLiteral("Sort on Animal Identity"), QStringLiteral("Sort on Sire Identity"),
                           QStringLiteral("Sort on Dam Identity")})
            .onChoose([s](FilterWindow&, int choice) {
                // A negative choice means no button is chosen and must not index the array, so the
                // earlier sort stays.
                if (choice >= 0) s->options.sort = kPedigreeSorts[choice];
            });
    return {optionGroupBox(QStringLiteral(" Generation Options "), 1, 0, std::move(generations)),
            optionGroupBox(QStringLiteral(" Report Sort Options (Identity) "), 1, 1, std::move(sort))};
}

// Copies the options to the cells, never the other way, so a handler must store its change in the
// options before it asks for a redisplay.
void displayPedigree(FilterWindow& w, const PedigreeState& s)
{
    const TabularPedigreeOptions& o = s->options;
    s->cells.display(w);
    w.setTicked(PedigreeSireTick, o.sire);
    w.setText(PedigreeSireIdentity, QString::fromStdString(o.sireIdentity));
    w.setText(PedigreeSireName, QString::fromStdString(o.sireName));
    w.setActive(PedigreeSireIdentity, o.sire, o.sire);
    w.setTicked(DaysTick, o.daysLactating);
    w.setNumber(Days, o.days);
    w.setActive(Days, o.daysLactating);
    w.setChoice(Generations, o.elevenGenerations ? 1 : 0);
    // Finds the button for the stored letter: 'D' matches at index 2 and selects Dam. A letter not
    // in the array leaves the choice as it is.
    for (int i = 0; i < 3; ++i)
        if (kPedigreeSorts[i] == o.sort) w.setChoice(PedigreeSort, i);
    w.setActive(PedigreeSort, !o.elevenGenerations);
}

// Run by the window's button. It returns false on every path, after a successful print too, which
// keeps the window open for another compile.
bool compileAndPrintPedigree(FilterWindow& w, const PedigreeState& s)
{
    OptionWindow& window = optionWindow(w);
    // The checks come before any work: first the filter block's, then that a ticked sire filter
    // has a sire chosen.
    if (!s->cells.compileAllowed(w)) return false;
    if (sireUnchosen(w, s->options, PedigreeSireIdentity, kPedigreeSirePrompt)) return false;
    // Read again from the cell, so the compile uses the number now shown even if the entry's leave
    // handler has not run.
    if (s->options.daysLactating) s->options.days = static_cast<std::uint16_t>(w.number(Days).value_or(0));
    // The compile and the print both take this one copy, so the printed list matches the rows
    // compiled for it.
    const TabularPedigreeOptions asked = s->options;
    const Date today = Date::today();
    // The captures are references to locals, which is sound because compileRows hands back its
    // result before this function goes on.
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return CompileOutcome(compileTabularPedigree(ctx, asked, today, progress));
    };
    // Anything but rows, such as an empty result, ends here without a print.
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    window.print([&](reports::ReportHost& host) { printTabularPedigree(window.context(), host, asked); });
    return false;
}

ui::FilterDefinition tabularPedigreeWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<PedigreeWindow>(ctx);
    // A plain pointer on purpose: the state owns the cells and the cells own this handler, so a
    // shared pointer here would form a cycle and the state would never be freed.
    s->cells.changed = [state = s.get()](FilterWindow&) { followGender(state->options); };
    ui::FilterDefinition def =
        optionDefinition(kTabularPedigree, QStringLiteral("Print Tabular Pedigree List..."), ctx, std::move(settings),
                         QStringLiteral("Compile and Print the Tabular Pedigree Report"));
    def.boxes = {filterOptionsPedigree(s), filterParametersPedigree(s)};
    // The generation and sort boxes are added after the two filter boxes.
    for (ui::FilterBox& box : optionBoxesPedigree(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, displayPedigree, compileAndPrintPedigree);
    return def;
}

}  // namespace

// No rights list is passed for this window, hence the nullopt.
QWidget* openTabularPedigree(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, tabularPedigreeWindow);
}

}  // namespace vlk::analyses
