// PrtReproductionStatistics: the flock, breed and period whose heats,
// services and pregnancy diagnoses are counted, by heat/mating date or by PD
// date, and printed by the report of its own; a protected window whose
// Compile & Print asks the user's right again. The window closes after the
// preview.
#include "analyses/reproductionstatisticsoptions.h"

#include <memory>

#include "analyses/fertilityentries.h"
#include "analyses/ui/breedingreports.h"
#include "analyses/ui/flockbreedlines.h"
#include "analyses/ui/optionwindow.h"
#include "runtime/picture.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The first four ids are passed on to the shared flock and breed helpers through
// kStatisticsFlockBreed; the others are handled here.
enum : int {
    StatisticsFlock = 1, StatisticsFlockName, Breed, StatisticsBreedName, Start, End, Analysis, StatisticsMessage
};
constexpr FlockBreedIds kStatisticsFlockBreed{StatisticsFlock, StatisticsFlockName, Breed, StatisticsBreedName};
constexpr const char* kFlockPicture = "@n_6B";

// The window's state, shared by its handlers. The flock and breed entries have a shared pointer of
// their own because flockBreedLines and flockBreedStand take them without the rest. analysis is
// 'M' for the heat or mating date and 'P' for the PD date.
struct StatisticsWindow {
    explicit StatisticsWindow(DataContext& c) : ctx(c) {}
    DataContext& ctx;
    std::shared_ptr<FertilityEntries> entries = std::make_shared<FertilityEntries>();
    char analysis = 'M';
};
using ReproductionState = std::shared_ptr<StatisticsWindow>;

// Shows the flock, the breed and the analysis type. The dates are not written here: they stay in
// their entries until compileAndPrintStatistics reads them.
void displayStatistics(FilterWindow& w, const ReproductionState& s)
{
    showFlockBreed(w, *s->entries, kStatisticsFlockBreed, kFlockPicture);
    w.setChoice(Analysis, s->analysis == 'M' ? 0 : 1);
}

// Checks the right, the period, and the flock and breed, in that order, before compiling. Each
// failed check returns false and leaves the window open.
bool compileAndPrintStatistics(FilterWindow& w, const ReproductionState& s)
{
    OptionWindow& window = optionWindow(w);
    if (!window.mayUse("PrintBtn")) return false;
    // A working copy: the dates read next go into it and not into the shared entries.
    ReproductionStatisticsOptions asked{s->entries->choice, s->analysis};
    asked.choice.start = dateIn(w, Start);
    asked.choice.end = dateIn(w, End);
    if (const auto refusal = analysisPeriodRefusal(asked.choice.start, asked.choice.end, Date::today())) {
        // The warning may be empty, in which case only the focus shows which date was refused.
        if (!refusal->warning.empty()) window.warn(refusal->warning);
        w.focus(refusal->focus == FertilityField::Start ? Start : End);
        return false;
    }
    if (!flockBreedStand(w, s->ctx, s->entries, kStatisticsFlockBreed, kFlockPicture)) return false;
    // Taken again because asked was copied before flockBreedStand ran, and that check may have
    // changed the flock or breed in the shared entries. Without these two lines the compile could
    // use the older values.
    asked.choice.flock = s->entries->choice.flock;
    asked.choice.breed = s->entries->choice.breed;
    // Filled by the compile through a reference and read only once the run is known to have
    // completed.
    CompiledStatistics compiled;
    const bool ran = window.compile(
        [&](DataContext& ctx, WorkerProgress& progress) {
            compiled = asked.analysis == 'M' ? CompileMatingStatistics(ctx, asked, progress)
                                             : CompilePDStatistics(ctx, asked, progress);
        },
        StatisticsMessage);
    if (!ran) return false;
    // Warnings and misses are told before the report opens. They do not stop the print.
    for (const std::string& warning : compiled.outcome.warnings) window.warn(warning, "Warning...");
    compiled.outcome.misses.tell(window.port());
    reports::ReproductionStatistics& statistics = compiled.statistics;
    // The names are added here from the entries, since the compile is given only the options.
    statistics.flockName = s->entries->flockName;
    statistics.breedName = s->entries->breedName;
    window.print([&](reports::ReportHost& host) {
        // The same test as in the compile above: each analysis has its own compile and its own
        // print, and the two choices must agree.
        if (asked.analysis == 'M')
            reports::PrintMatingStatistics(window.context(), host, statistics);
        else
            reports::PrintPDStatistics(window.context(), host, statistics);
    });
    return true;
}

ui::FilterDefinition statisticsWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<StatisticsWindow>(ctx);
    *s->entries = openingFertilityEntries(ctx, Date::today(), kReproductionStatistics);
    // Flock and breed keep their opening values, but both dates go back to a default Date, so no
    // period is carried in the shared entries.
    s->entries->choice.start = s->entries->choice.end = Date();
    ui::FilterDefinition def = optionDefinition(
        kReproductionStatistics, QStringLiteral("Print Reproduction Statistics for a Specified Period..."), ctx,
        std::move(settings), QStringLiteral("Print Reproduction Statistics for a specified period"));
    def.cancelButton.text = QStringLiteral("Cl&ose");
    def.cancelButton.tip = QStringLiteral("Close the Print Window");
    // Alt+O is Close's here.
    def.runButton.text = QStringLiteral("&Compile && Print");
    ui::FilterBox entries;
    entries.keepAtTop = true;
    entries.stretchColumn = 2;
    entries.lines = flockBreedLines(ctx, s->entries, kStatisticsFlockBreed, kFlockPicture);
    // Builds both date entries, so they share one width and one picture and differ only in id and
    // tip. They have no leave handler; the dates are read at the run.
    const auto date = [](int id, QString tip) { return FilterCell::entry(id, 10).through("@d06B").tipped(std::move(tip)); };
    entries.lines.push_back({FilterCell::label(QStringLiteral("Activity Period:- Start Date .:")),
                             date(Start, QStringLiteral("Analysis Period Start Date"))});
    entries.lines.push_back({FilterCell::label(QStringLiteral("End Date .:")),
                             date(End, QStringLiteral("Analysis Period End Date"))});
    FilterCell analysis = FilterCell::options(Analysis, {},
                                              {QStringLiteral(" According to Heat/Mating Date"),
                                               QStringLiteral(" According to PD Date")})
                              .onChoose([s](FilterWindow&, int choice) {
                                  // Choice 0 is 'M' and choice 1 is 'P', the reverse of the
                                  // mapping in displayStatistics. With no choice the analysis
                                  // stays as it was.
                                  if (choice >= 0) s->analysis = choice == 0 ? 'M' : 'P';
                              });
    ui::FilterBox type = optionGroupBox(QStringLiteral(" Analysis Type "), 4, 0, std::move(analysis));
    type.columnSpan = 3;
    // The display that receives the compile's progress message, placed under the choices in the
    // same box.
    type.lines.push_back({FilterCell::display(StatisticsMessage).roomFor(QString(60, QLatin1Char('W')))});
    def.boxes = {std::move(entries), std::move(type)};
    def.display = [s](FilterWindow& w) { displayStatistics(w, s); };
    def.run = [s](FilterWindow& w) { return compileAndPrintStatistics(w, s); };
    def.firstFocus = StatisticsFlock;
    return def;
}

}  // namespace

// Opening is tied to the print rights, and the run asks for the right once more.
QWidget* openReproductionStatistics(ui::ProcedureHost& host)
{
    return openOptionWindow(host, printRights(kReproductionStatistics), statisticsWindow);
}

}  // namespace vlk::analyses
