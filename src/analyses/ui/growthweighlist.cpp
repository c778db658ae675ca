// PrtGrowthWeighList: the filter block and the report's form (the extended
// list with columns to write in, or the condensed sheet of identities),
// compiled into the window's own rows and printed; the window closes after
// the preview and stays with its options when no animal qualifies.
#include "analyses/growthweighlist.h"

#include <memory>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "reports/common/multicolumnlists.h"
#include "reports/summaries/extgrowthweighlist.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Takes a filter block and one of two report forms, compiles the animals to be weighed and prints
// them. The shared WeighWindow holds the filters, while the report form stays in the window and is
// read once the rows exist. An empty or unfinished compile returns false and leaves the window
// open for other filters.
enum : int { kReportOption = 1 };

struct WeighWindow {
    // The cells work on the block beside them, so block is declared first and the object must not
    // move.
    explicit WeighWindow(DataContext& ctx) : cells(ctx, block) {}
    common::FilterBlock block;
    common::FilterBlockCells cells;
};
using WeighListState = std::shared_ptr<WeighWindow>;

void displayWeighList(FilterWindow& w, const WeighListState& s)
{
    s->cells.display(w);
    // Extended is the default; a choice already made survives a redisplay.
    if (w.choice(kReportOption) < 0) w.setChoice(kReportOption, 0);
}

// The filters as the extended list's heading names them.
reports::WeighListFilters weighListFilters(const common::FilterBlock& b)
{
    reports::WeighListFilters f;
    // Eight switches told apart by position alone, so their order must agree with the heading that
    // reads them.
    f.switches = {b.flock, b.breed, b.lactation, b.gender, b.groups.breedingGroups, b.groups.productionGroups,
                  b.groups.feedingGroups, b.groups.whereIsAnimal};
    f.flock = b.flockNumber;
    f.lowestLactation = b.minLactation;
    f.highestLactation = b.maxLactation;
    f.gender = b.genderCode.code;
    f.breed = b.breedCode;
    return f;
}

bool compileAndPrintWeighList(FilterWindow& w, const WeighListState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    if (!s->cells.compileAllowed(w)) return false;
    // A copy for the compile and for the heading printed later, so both describe the same filters.
    const common::FilterBlock asked = s->block;
    // Read once, so rows and report carry the same day.
    const Date today = Date::today();
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileGrowthWeighList(ctx, asked, today, progress);
    };
    // Anything but rows stops here and keeps the window open; NoAnimalsText is the message handed
    // over for an empty result.
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    // Only choice 1 is the condensed sheet. Choice 0, and -1 if none were set, print the extended
    // list.
    const bool extended = w.choice(kReportOption) != 1;
    window.print([&](reports::ReportHost& host) {
        // Only the extended list is given the filters; the condensed sheet gets just the day.
        if (extended) reports::PrintExtGrowthWeighList(window.context(), host, weighListFilters(asked), today);
        else reports::PrintConGrowthWeighList(window.context(), host, today);
    });
    return true;
}

std::vector<ui::FilterBox> weighListBoxes(const WeighListState& s)
{
    ui::FilterBox report = optionGroupBox(
        QStringLiteral(" Report Options "), 1, 1,
        FilterCell::options(kReportOption, {}, {QStringLiteral(" &Extended"), QStringLiteral(" &Condensed")}));
    std::vector<ui::FilterBox> boxes = wholeFilterBlock(s->cells);
    boxes.push_back(report);
    return boxes;
}

ui::FilterDefinition weighListWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<WeighWindow>(ctx);
    ui::FilterDefinition def =
        optionDefinition(kGrowthWeighList, QStringLiteral("Compile & Print Growth List Report..."), ctx,
                         std::move(settings), QStringLiteral("Compile and Print the Growth Weigh List"));
    def.boxes = weighListBoxes(s);
    // Display and compile both receive this state, so what one stores the other shows.
    hookOptionWindow(def, s, displayWeighList, compileAndPrintWeighList);
    return def;
}

}  // namespace

QWidget* openGrowthWeighList(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, weighListWindow);
}

}  // namespace vlk::analyses
