// PrtInterLambingStatistics: the flock, breed, lactation range and group
// filters of the ewes, compiled into the window's own rows with each ewe's
// average inter-lambing period and printed; the window closes after the
// preview.
#include "analyses/interlambingoptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/filterblockcells.h"
#include "reports/analyses/lambingstatistics.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using common::BlockRow;
using ui::FilterWindow;

namespace {

// The block is declared before the cells because they are constructed with it; the other order
// would hand them a field not yet built.
struct EweWindow {
    explicit EweWindow(DataContext& ctx) : cells(ctx, block) {}
    common::FilterBlock block;
    common::FilterBlockCells cells;
};
using InterlambingState = std::shared_ptr<EweWindow>;

void displayInterlambing(FilterWindow& w, const InterlambingState& s)
{
    s->cells.display(w);
}

bool compileAndPrintInterlambing(FilterWindow& w, const InterlambingState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    // Judged on the block just taken from the window, so take has to come first. A refusal is
    // shown, the cursor goes to the minimum lactation and false leaves the window open for a
    // correction.
    if (const auto refusal = interLambingRefusal(s->block)) {
        window.warn(*refusal);
        w.focus(common::kBlockMinLactation);
        return false;
    }
    const common::FilterBlock asked = s->block;
    // Read once before the work starts, so one date serves the whole compile even if it runs past
    // midnight.
    const Date today = Date::today();
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileInterLambingStatistics(ctx, asked, today, progress);
    };
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    // The number stays in the block when its tick is off, so the tick decides: flock 12 unticked
    // is printed as 0, ticked as 12.
    const std::uint16_t flock = asked.flock ? asked.flockNumber : 0;
    window.print([&](reports::ReportHost& host) { reports::PrintInterLambingStatistics(window.context(), host, flock); });
    // Reached only after rows were compiled and the print was called; true lets the window close.
    return true;
}

ui::FilterDefinition interLambingWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<EweWindow>(ctx);
    ui::FilterDefinition def =
        optionDefinition(kInterLambingStatistics, QStringLiteral("Print Inter-Lambing Period Statistics..."), ctx,
                         std::move(settings), QStringLiteral("Compile and Print the Reproduction Report"));
    // These two boxes hold the whole filter; this report adds no cells of its own.
    def.boxes = {eweFilterOptions(s->cells), eweFilterParameters(s->cells)};
    hookOptionWindow(def, s, displayInterlambing, compileAndPrintInterlambing);
    return def;
}

}  // namespace

QWidget* openInterLambingStatistics(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, interLambingWindow);
}

}  // namespace vlk::analyses
