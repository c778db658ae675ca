// PrtNumber_of_ProgenyWeaned: the ewes' filters of the inter-lambing
// statistics and the lambing period (two years up to today unless changed),
// compiled into the window's own rows with each ewe's lambs weaned and
// printed; the window closes after the preview.
#include "analyses/progenyweanedoptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/filterblockcells.h"
#include "reports/analyses/lambingstatistics.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// These ids share the window with the filter block's own cells and must differ from theirs.
enum : int { FirstDate = 1, LastDate };

// `block` must stay declared before `cells`, which is built on it. The window's hooks share one of
// these through WeanedState, so it lives as long as they do.
struct WeanedWindow {
    explicit WeanedWindow(DataContext& ctx) : cells(ctx, block) {}
    common::FilterBlock block;
    common::FilterBlockCells cells;
    WeaningPeriod period = defaultWeaningPeriod(Date::today());
};
using WeanedState = std::shared_ptr<WeanedWindow>;

// Told under its caption; the focus where it says, the end cleared where it says.
void refuse(FilterWindow& w, const WeanedState& s, const WeaningRefusal& refusal)
{
    optionWindow(w).warn(refusal.warning, refusal.caption);
    // The end is cleared in the state as well as in its entry; otherwise the next display would
    // bring the refused date back.
    if (refusal.clearEnd) {
        s->period.last = Date();
        w.setDate(LastDate, Date());
    }
    using Focus = WeaningRefusal::Focus;
    // A refusal that names neither date sends the focus to the filter block's minimum lactation.
    const int field = refusal.focus == Focus::End     ? int{LastDate}
                      : refusal.focus == Focus::Start ? int{FirstDate}
                                                      : int{common::kBlockMinLactation};
    w.focus(field);
}

ui::FilterBox periodBoxWeaned(const WeanedState& s)
{
    const auto checked = [s](bool start) {
        return [s, start](FilterWindow& w) {
            const Date first = dateIn(w, FirstDate);
            // Both dates are stored before the check, so a refused date stays in the state unless
            // refuse clears the end.
            s->period = {first, dateIn(w, LastDate)};
            const auto refusal = start ? weaningStartLeft(first, Date::today())
                                       : weaningEndLeft(first, dateIn(w, LastDate), Date::today());
            if (refusal) refuse(w, s, *refusal);
        };
    };
    ui::FilterBox box;
    box.caption = QStringLiteral(" Lambing Period ");
    box.row = 1;
    box.column = 1;
    box.lines = {{FilterCell::label(QStringLiteral("Progeny Wean for Lambings during the Period .:")),
                  FilterCell::entry(FirstDate, 10).through("@d06B").onLeave(checked(true)),
                  FilterCell::label(QStringLiteral("to")),
                  FilterCell::entry(LastDate, 10).through("@d06B").onLeave(checked(false))}};
    return box;
}

void displayWeaned(FilterWindow& w, const WeanedState& s)
{
    s->cells.display(w);
    w.setDate(FirstDate, s->period.first);
    w.setDate(LastDate, s->period.last);
}

bool compileAndPrintWeaned(FilterWindow& w, const WeanedState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    s->period = {dateIn(w, FirstDate), dateIn(w, LastDate)};
    // False keeps the window open with its entries for another try.
    if (const auto refusal = weaningCompileRefusal(s->block, s->period.first, s->period.last, Date::today())) {
        refuse(w, s, *refusal);
        return false;
    }
    // The worker gets copies, so it reads nothing the window's hooks may write. They are captured
    // by reference, which holds because compileRows returns after the job has ended.
    const common::FilterBlock asked = s->block;
    const WeaningPeriod period = s->period;
    const Date today = Date::today();
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileProgenyWeaned(ctx, asked, period, today, progress);
    };
    // Cancelled and Nothing both stay on the window; compileRows has already told the user when no
    // row was written.
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    // An unticked flock row gives 0 even if a number still stands in it: flock false with
    // flockNumber 12 prints with 0.
    const std::uint16_t flock = asked.flock ? asked.flockNumber : 0;
    window.print([&](reports::ReportHost& host) {
        reports::PrintNumber_of_ProgenyWeaned(window.context(), host, flock, period.first, period.last);
    });
    return true;
}

ui::FilterDefinition progenyWeanedWindow(DataContext& ctx, std::filesystem::path settings)
{
    // Each hook copies this pointer, so the state outlives this function. `ctx` is the context
    // that openOptionWindow hands over to the window.
    auto s = std::make_shared<WeanedWindow>(ctx);
    ui::FilterDefinition def = optionDefinition(
        kProgenyWeaned, QStringLiteral("Print Number of Progeny Weaned per Ewe during Previous 2 Years..."), ctx,
        std::move(settings), QStringLiteral("Compile and Print the Reproduction Report"));
    def.boxes = {eweFilterOptions(s->cells), eweFilterParameters(s->cells), periodBoxWeaned(s)};
    hookOptionWindow(def, s, displayWeaned, compileAndPrintWeaned);
    return def;
}

}  // namespace

QWidget* openProgenyWeaned(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, progenyWeanedWindow);
}

}  // namespace vlk::analyses
