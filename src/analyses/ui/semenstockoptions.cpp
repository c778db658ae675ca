// PrtSemenStockStatistics: which sires' semen stock statistics to list,
// compiled into the window's own rows and printed; a protected window whose
// Print asks the user's right again. The window closes after Print.
#include "analyses/semenstockoptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "reports/analyses/semenstockprints.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Filter is the group of choices; SemenStockMessage is the display handed to compileRows.
enum : int { Filter = 1, SemenStockMessage };

// Only the filter needs remembering. The context is not kept here, since the print takes it from
// the window.
struct StockWindow {
    SemenStockFilter filter = SemenStockFilter::Stock;
};
using SemenStockState = std::shared_ptr<StockWindow>;

void displaySemenStock(FilterWindow& w, const SemenStockState& s)
{
    // The numeric value of the filter is used directly as the position of the choice, so the texts
    // in semenStockWindow must stay in the order of the SemenStockFilter values.
    w.setChoice(Filter, static_cast<int>(s->filter));
}

// Three outcomes: a cancelled compile leaves the window open, rows are printed and the window
// closes, and a compile without rows closes it with nothing printed. A missing right also leaves
// it open.
bool printSemenStock(FilterWindow& w, const SemenStockState& s)
{
    OptionWindow& window = optionWindow(w);
    if (!window.mayUse("PrintBtn")) return false;
    // Copied into the compile, so the rows and the report go by the same filter even if the state
    // changes in between.
    const SemenStockFilter filter = s->filter;
    const auto compile = [filter](DataContext& ctx, WorkerProgress& progress) {
        return compileSemenStockStatistics(ctx, filter, progress);
    };
    const OptionWindow::Compiled compiled = window.compileRows(compile, NoSemenStockText, SemenStockMessage);
    if (compiled == OptionWindow::Compiled::Cancelled) return false;
    if (compiled == OptionWindow::Compiled::Rows)
        window.print([&](reports::ReportHost& host) {
            // The report takes the filter as a plain number, so it relies on the enum's values as
            // well.
            reports::PrintSemenStockStatistics(window.context(), host, static_cast<std::uint8_t>(filter));
        });
    return true;
}

ui::FilterDefinition semenStockWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<StockWindow>();
    ui::FilterDefinition def = optionDefinition(kSemenStockStatistics,
                                                QStringLiteral("Print Semen Stock Statistics Report..."), ctx,
                                                std::move(settings), QString());
    def.runButton.text = QStringLiteral("&Print");
    def.runButton.objectName = QStringLiteral("PrintBtn");
    def.cancelButton.text = QStringLiteral("  Cl&ose");
    def.cancelButton.tip = QStringLiteral("Close the Print Window");
    FilterCell filter =
        FilterCell::options(Filter, {},
                            {QStringLiteral(" All the Animals with Semen Stock Statistics"),
                             QStringLiteral(" Active Breeding Sires and/or Animals with Semen Stock"),
                             QStringLiteral(" Only Animals with Semen Stock")})
            .onChoose([s](FilterWindow&, int choice) {
                // The position becomes the filter by a cast, with nothing to catch a value outside
                // the enum. A text added to the list therefore needs a matching SemenStockFilter
                // value. A negative position is left out.
                if (choice >= 0) s->filter = static_cast<SemenStockFilter>(choice);
            });
    ui::FilterBox box = optionGroupBox(QStringLiteral("Semen Stock Filter Options "), 0, 0, std::move(filter));
    // The message shares the box with the choices, and its room is sized for sixty wide letters.
    box.lines.push_back({FilterCell::display(SemenStockMessage).roomFor(QString(60, QLatin1Char('W')))});
    def.boxes = {std::move(box)};
    def.display = [s](FilterWindow& w) { displaySemenStock(w, s); };
    def.run = [s](FilterWindow& w) { return printSemenStock(w, s); };
    def.firstFocus = Filter;
    return def;
}

}  // namespace

// The rights given here cover the opening; printSemenStock asks for the button's right at each
// press.
QWidget* openSemenStockStatistics(ui::ProcedureHost& host)
{
    return openOptionWindow(host, printRights(kSemenStockStatistics), semenStockWindow);
}

}  // namespace vlk::analyses
