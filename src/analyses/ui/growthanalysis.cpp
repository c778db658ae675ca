// PrtGrowthAnalysisMass: the filter block, a weigh-date range, a weigh type
// and the report's order, compiled into the window's own rows and printed;
// the window closes after the preview and stays when no animal qualifies.
#include "analyses/growthanalysis.h"

#include <array>
#include <memory>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "reports/summaries/growthanalysismass.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

enum : int { kDateTick = 1, kStart, kEnd, kTypeTick, kType, kSort };

// The order buttons top to bottom and the sort option each stands for (the
// sub-group's stands last).
constexpr GrowthSort kSortButtons[] = {GrowthSort::Identity,     GrowthSort::ProductionGroup, GrowthSort::FeedingGroup,
                                       GrowthSort::WhereIs,      GrowthSort::Mass,            GrowthSort::MassVariance,
                                       GrowthSort::Adg,          GrowthSort::Ada,             GrowthSort::SubGroup};

struct MassWindow {
    explicit MassWindow(DataContext& ctx) : cells(ctx, options.block) {}
    GrowthOptions options;
    common::FilterBlockCells cells;
};
using State = std::shared_ptr<MassWindow>;

void display(FilterWindow& w, const State& s)
{
    s->cells.display(w);
    const GrowthOptions& o = s->options;
    w.setTicked(kDateTick, o.weighDate);
    w.setActive(kStart, o.weighDate, o.weighDate);
    w.setActive(kEnd, o.weighDate, o.weighDate);
    if (!o.weighDate) {
        w.setText(kStart, {});
        w.setText(kEnd, {});
    }
    w.setTicked(kTypeTick, o.weighType);
    w.setActive(kType, o.weighType);
    w.setChoice(kType, o.weighType ? o.type : -1);
    if (w.choice(kSort) < 0) w.setChoice(kSort, 0);
}

bool compileAndPrint(FilterWindow& w, const State& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    if (!s->cells.compileAllowed(w)) return false;
    GrowthOptions& o = s->options;
    o.start = dateIn(w, kStart);
    o.end = dateIn(w, kEnd);
    o.sort = kSortButtons[std::max(0, w.choice(kSort))];
    const GrowthOptions asked = o;
    const Date today = Date::today();
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileGrowthAnalysisMass(ctx, asked, today, progress);
    };
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    const common::FilterBlock& b = asked.block;
    const std::array<std::uint8_t, 10> flags = {b.flock, b.breed, b.lactation, b.gender,
                                                b.groups.breedingGroups, b.groups.productionGroups,
                                                b.groups.feedingGroups, b.groups.whereIsAnimal,
                                                asked.weighDate, asked.weighType};
    reports::GrowthAnalysisFilter filter{flags, b.flockNumber, b.minLactation, b.maxLactation, b.genderCode.code,
                                         b.breedCode};
    window.print([&](reports::ReportHost& host) { reports::PrintGrowthAnalysisMass(window.context(), host, filter); });
    return true;
}

ui::FilterBox weighBox(const State& s)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Weighing Filters ");
    box.row = 1;
    box.keepAtTop = true;
    box.lines = {
        {FilterCell::tick(kDateTick, QStringLiteral(" Weigh Date")).onClick([s](FilterWindow& w, bool on) {
            s->options.weighDate = on;
            w.redisplay();
            if (on) w.focus(kStart);
        })},
        {FilterCell::label(QStringLiteral("Start Date .:")),
         FilterCell::entry(kStart, 10).through("@d06B").onLeave([](FilterWindow& w) {
             rangeDateLeft(optionWindow(w), "Weigh", kStart, kStart, kEnd);
         })},
        {FilterCell::label(QStringLiteral("End Date .:")),
         FilterCell::entry(kEnd, 10).through("@d06B").onLeave([](FilterWindow& w) {
             rangeDateLeft(optionWindow(w), "Weigh", kEnd, kStart, kEnd);
         })},
        {FilterCell::tick(kTypeTick, QStringLiteral(" Weigh Type")).onClick([s](FilterWindow& w, bool on) {
            s->options.weighType = on;
            s->options.type = 0;
            w.redisplay();
        })},
        {FilterCell::options(kType, {},
                             {QStringLiteral(" (0) - Reweigh {RW}"), QStringLiteral(" (1) - Birth Weight {BW}"),
                              QStringLiteral(" (2) - Lambing Weight {LW}"), QStringLiteral(" (3) - Wean Weight (Lam) {WL}"),
                              QStringLiteral(" (4) - Wean Weight (Ewe) {WE}"), QStringLiteral(" (5) - Mating Weight {MW}")})
             .tipped(QStringLiteral("Weigh Type/Category"))
             .onChoose([s](FilterWindow&, int choice) {
                 if (choice >= 0) s->options.type = static_cast<std::uint8_t>(choice);
             })}};
    return box;
}

std::vector<ui::FilterBox> massBoxes(const State& s)
{
    ui::FilterBox sort = optionGroupBox(
        QStringLiteral(" Report Sort Options "), 1, 1,
        FilterCell::options(kSort, {},
                            {QStringLiteral(" Identity Number"), QStringLiteral(" Production Group"),
                             QStringLiteral(" Feeding Group"), QStringLiteral(" Where-is-Animal"), QStringLiteral(" Mass"),
                             QStringLiteral(" Mass Variance"), QStringLiteral(" ADG"), QStringLiteral(" ADA"),
                             QStringLiteral(" S-Breeding Group")}));
    std::vector<ui::FilterBox> boxes = wholeFilterBlock(s->cells);
    boxes.push_back(weighBox(s));
    boxes.push_back(sort);
    return boxes;
}

ui::FilterDefinition massWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<MassWindow>(ctx);
    ui::FilterDefinition def = optionDefinition(
        kGrowthAnalysisMass, QStringLiteral("Compile and Print a Growth Analysis Report on Mass..."), ctx,
        std::move(settings), QStringLiteral("Compile and Print the Growth Analysis on Mass"));
    def.boxes = massBoxes(s);
    hookOptionWindow(def, s, display, compileAndPrint);
    return def;
}

}  // namespace

QWidget* openGrowthAnalysisMass(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, massWindow);
}

}  // namespace vlk::analyses
