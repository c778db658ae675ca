// PrtGrowthAnalysisMass: the filter block, a weigh-date range, a weigh type
// and the report's order, compiled into the window's own rows and printed;
// the window closes after the preview and stays when no animal qualifies.
#include "analyses/growthanalysis.h"

#include <array>
#include <memory>
#include <span>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "reports/summaries/growthanalysismass.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Takes the animals, weigh dates, weigh type and sort order of a growth analysis, compiles the
// rows and prints the report, for the chosen animals or for the progeny of chosen parents.
// massWindow builds the window's description around one shared MassWindow, which the handlers keep
// alive and change. displayGrowth carries that state to the controls, and compileAndPrintGrowth
// carries the controls back into it. The compile then works on a copy of the options, and printing
// follows only when compileGrowth reports rows.
enum : int { kGrowthDateTick = 1, kGrowthStart, kGrowthEnd, kTypeTick, kGrowthType, kSort };

// The order buttons top to bottom and the sort option each stands for (on
// the mass window the sub-group's stands last).
struct SortButton {
    GrowthSort sort;
    const char* text;
};
// A row's position is the number of its option button. Labels and lookup both read this table, so
// rows can move without other changes. Choice 4 is Mass here, but Feeding Group in the progeny's
// table.
constexpr SortButton kMassSorts[] = {
    {GrowthSort::Identity, " Identity Number"}, {GrowthSort::ProductionGroup, " Production Group"},
    {GrowthSort::FeedingGroup, " Feeding Group"}, {GrowthSort::WhereIs, " Where-is-Animal"},
    {GrowthSort::Mass, " Mass"}, {GrowthSort::MassVariance, " Mass Variance"}, {GrowthSort::Adg, " ADG"},
    {GrowthSort::Ada, " ADA"}, {GrowthSort::SubGroup, " S-Breeding Group"}};
constexpr SortButton kProgenySorts[] = {
    {GrowthSort::Identity, " Identity Number"}, {GrowthSort::DamIdentity, " B-Dam Identity"},
    {GrowthSort::SubGroup, " S-Breeding Group"}, {GrowthSort::ProductionGroup, " Production Group"},
    {GrowthSort::FeedingGroup, " Feeding Group"}, {GrowthSort::WhereIs, " Where-is-Animal"},
    {GrowthSort::Mass, " Mass"}, {GrowthSort::MassVariance, " Mass Variance"}, {GrowthSort::Adg, " ADG"},
    {GrowthSort::Ada, " ADA"}};

struct MassWindow {
    // The cells are built on options.block, inside this same object, so the object has to stay
    // where it is; massWindow creates it on the heap and shares it.
    MassWindow(DataContext& ctx, bool forProgeny) : cells(ctx, options.block), progeny(forProgeny)
    {
        if (!progeny) return;
        // The progeny's parents are ewes: the gender stands on "001".
        options.block.gender = true;
        // When the code is not found in the table, a bare "001" without description stands in, so
        // the gender filter still has a code.
        options.block.genderCode = common::findCodeChoice(ctx, "GENC", "001").value_or(common::CodeChoice{"001", 0, {}});
    }
    // Declared before cells because members are built in declaration order and cells takes
    // options.block.
    GrowthOptions options;
    common::FilterBlockCells cells;
    bool progeny;
    std::span<const SortButton> sorts() const
    {
        // Both tables are constants that last for the whole program, so the span stays valid after
        // the call.
        return progeny ? std::span<const SortButton>(kProgenySorts) : std::span<const SortButton>(kMassSorts);
    }
};
using GrowthState = std::shared_ptr<MassWindow>;

void displayGrowth(FilterWindow& w, const GrowthState& s)
{
    s->cells.display(w);
    // The progeny's gender is fixed, so its tick and code are locked. This follows the display of
    // the cells, whose own settings for these two controls would otherwise come last.
    if (s->progeny) {
        w.setActive(common::kBlockGenderTick, false);
        w.setActive(common::kBlockGenderCode, false);
    }
    const GrowthOptions& o = s->options;
    displayTickedRange(w, kGrowthDateTick, kGrowthStart, kGrowthEnd, o.weighDate);
    w.setTicked(kTypeTick, o.weighType);
    w.setActive(kGrowthType, o.weighType);
    // -1 leaves no button chosen while the type filter is off.
    w.setChoice(kGrowthType, o.weighType ? o.type : -1);
    // The first order is the default only until one is chosen. The choice lives in the window and
    // not in the options, so a redisplay must not reset it.
    if (w.choice(kSort) < 0) w.setChoice(kSort, 0);
}

// The compile on the worker; false, told, when it wrote no row (for the
// progeny: no parent, or no lamb).
bool compileGrowth(OptionWindow& window, bool progeny, const GrowthOptions& asked, Date today)
{
    // For the mass report compileRows also gives the message for an empty result. The progeny
    // needs its own handling, as it has two different reasons for having no rows.
    if (!progeny) {
        const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
            return compileGrowthAnalysisMass(ctx, asked, today, progress);
        };
        return window.compileRows(compile, NoAnimalsText) == OptionWindow::Compiled::Rows;
    }
    // Filled by the work and read only after compile has returned.
    std::uint32_t parents = 0;
    CompileOutcome outcome;
    const bool done = window.compile([&](DataContext& ctx, WorkerProgress& progress) {
        ProgenyCompiled c = compileGrowthAnalysisProgeny(ctx, asked, today, progress);
        parents = c.parents;
        outcome = std::move(c.outcome);
    });
    // The compile did not finish, so neither the outcome nor the number of parents is used.
    if (!done) return false;
    // Warnings and misses come before the test of the rows, so the user sees them even when
    // nothing can be printed.
    for (const std::string& warning : outcome.warnings) window.warn(warning, "Warning...");
    outcome.misses.tell(window.port());
    if (outcome.rows > 0) return true;
    // With 12 parents and no rows the text is the one for missing progeny; with 0 parents it is
    // the one for missing parents.
    window.warn(parents == 0 ? NoParentsText : NoProgenyText);
    return false;
}

bool compileAndPrintGrowth(FilterWindow& w, const GrowthState& s)
{
    OptionWindow& window = optionWindow(w);
    // The block's cells have to be read before compileAllowed, which is followed by reading the
    // remaining controls.
    s->cells.take(w);
    if (!s->cells.compileAllowed(w)) return false;
    GrowthOptions& o = s->options;
    o.start = dateIn(w, kGrowthStart);
    o.end = dateIn(w, kGrowthEnd);
    // A choice of -1, none made, is raised to 0 and gives the first order of the table.
    o.sort = s->sorts()[static_cast<std::size_t>(std::max(0, w.choice(kSort)))].sort;
    // The work reads this copy, so changes made through the window's handlers do not reach a
    // compile under way.
    const GrowthOptions asked = o;
    const Date today = Date::today();
    if (!compileGrowth(window, s->progeny, asked, today)) return false;
    const common::FilterBlock& b = asked.block;
    // The positions carry the meaning: eight ticks of the filter block, then weigh date and weigh
    // type.
    const std::array<std::uint8_t, 10> flags = {b.flock, b.breed, b.lactation, b.gender,
                                                b.groups.breedingGroups, b.groups.productionGroups,
                                                b.groups.feedingGroups, b.groups.whereIsAnimal,
                                                asked.weighDate, asked.weighType};
    // Built from the same copy as the rows, so the heading cannot name filters other than those
    // compiled.
    reports::GrowthAnalysisFilter filter{flags, b.flockNumber, b.minLactation, b.maxLactation, b.genderCode.code,
                                         b.breedCode};
    window.print([&](reports::ReportHost& host) {
        if (s->progeny) reports::PrintGrowthAnalysisProgeny(window.context(), host, filter);
        else reports::PrintGrowthAnalysisMass(window.context(), host, filter);
    });
    return true;
}

ui::FilterBox weighBox(const GrowthState& s)
{
    const QString prefix = s->progeny ? QStringLiteral(" Progeny") : QString();
    ui::FilterBox box;
    box.caption = QStringLiteral(" Weighing Filters ");
    box.row = 1;
    box.keepAtTop = true;
    box.lines = tickedRangeLines(kGrowthDateTick, kGrowthStart, kGrowthEnd, prefix + QStringLiteral(" Weigh Date"),
                                 "Weigh", [s](bool on) { s->options.weighDate = on; });
    // Appended to the date lines, so date and type filters share one box.
    box.lines.insert(box.lines.end(), {
        {FilterCell::tick(kTypeTick, prefix + QStringLiteral(" Weigh Type")).onClick([s](FilterWindow& w, bool on) {
            // Either way of clicking puts the type back to 0. Once ticked, the redisplay shows the
            // (0) button chosen; once cleared, it shows none and turns the options off.
            s->options.weighType = on;
            s->options.type = 0;
            w.redisplay();
        })},
        {FilterCell::options(kGrowthType, {},
                             {QStringLiteral(" (0) - Reweigh {RW}"), QStringLiteral(" (1) - Birth Weight {BW}"),
                              QStringLiteral(" (2) - Lambing Weight {LW}"), QStringLiteral(" (3) - Wean Weight (Lam) {WL}"),
                              QStringLiteral(" (4) - Wean Weight (Ewe) {WE}"), QStringLiteral(" (5) - Mating Weight {MW}")})
             .tipped(QStringLiteral("Weigh Type/Category"))
             .onChoose([s](FilterWindow&, int choice) {
                 // Negative choices are skipped because the cast would turn -1 into 255, which is
                 // no type on offer.
                 if (choice >= 0) s->options.type = static_cast<std::uint8_t>(choice);
             })}});
    return box;
}

std::vector<ui::FilterBox> massBoxes(const GrowthState& s)
{
    std::vector<QString> sorts;
    // Added in table order, so that the button number can index the same table later.
    for (const SortButton& b : s->sorts()) sorts.push_back(QString::fromLatin1(b.text));
    ui::FilterBox sort =
        optionGroupBox(QStringLiteral(" Report Sort Options "), 1, 1, FilterCell::options(kSort, {}, sorts));
    // The filter block comes first, then the weighing filters, then the sort options.
    std::vector<ui::FilterBox> boxes = wholeFilterBlock(s->cells);
    boxes.push_back(weighBox(s));
    boxes.push_back(sort);
    return boxes;
}

ui::FilterDefinition massWindow(DataContext& ctx, std::filesystem::path settings, bool progeny)
{
    auto s = std::make_shared<MassWindow>(ctx, progeny);
    ui::FilterDefinition def =
        progeny ? optionDefinition(kGrowthAnalysisProgeny,
                                   QStringLiteral("Compile and Print a Growth Analysis Report for the Progeny..."), ctx,
                                   std::move(settings), QStringLiteral("Compile and Print the Growth Analysis of the Progeny"))
                : optionDefinition(kGrowthAnalysisMass, QStringLiteral("Compile and Print a Growth Analysis Report on Mass..."),
                                   ctx, std::move(settings), QStringLiteral("Compile and Print the Growth Analysis on Mass"));
    // The handlers inside the boxes hold their own share of the state, so it lives as long as the
    // definition that carries them.
    def.boxes = massBoxes(s);
    hookOptionWindow(def, s, displayGrowth, compileAndPrintGrowth);
    return def;
}

}  // namespace

QWidget* openGrowthAnalysisMass(ui::ProcedureHost& host, bool progeny)
{
    return openOptionWindow(host, std::nullopt, [progeny](DataContext& ctx, std::filesystem::path settings) {
        return massWindow(ctx, std::move(settings), progeny);
    });
}

}  // namespace vlk::analyses
