// PrtReproductionList: the ewes' filters and the services the slots show,
// compiled into the window's own rows and printed, or written to the day's
// comma-separated file in the export folder; the window closes after the
// preview and after an export.
#include "analyses/reproductionlistoptions.h"

#include <memory>

#include "analyses/reproductionlistexport.h"
#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/filterblockcells.h"
#include "reports/registers/reproductionlist.h"
#include "runtime/workerprogress.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The one id defined here. The other entries belong to the shared cells of OptionState and use ids
// from the common block, such as kBlockMinLactation.
enum : int { ServiceOption = 1 };

// Keeps the filter state and the export folder together for the handlers, which share it through
// ReproductionListState. The folder is used only by the export.
struct ListWindow {
    ListWindow(DataContext& c, std::filesystem::path folder) : state(c), dataFolder(std::move(folder)) {}
    OptionState<ReproductionListOptions> state;
    std::filesystem::path dataFolder;
};
using ReproductionListState = std::shared_ptr<ListWindow>;

void displayReproductionList(FilterWindow& w, const ReproductionListState& s)
{
    s->state.cells.display(w);
    // The service option counts from 1 and the choices from 0, so option 2, the last three
    // services, is choice 1. serviceOptionBox adds the 1 back.
    w.setChoice(ServiceOption, s->state.options.serviceOption - 1);
}

// The options as the window holds them; false, told, when the lactation
// range is refused.
bool optionsTaken(FilterWindow& w, const ReproductionListState& s)
{
    // The entries must be taken before the check, which looks at the stored block and not at the
    // window.
    s->state.cells.take(w);
    if (!s->state.options.block.lactationRangeRefused()) return true;
    optionWindow(w).warn(common::LactationRangeWarning);
    w.focus(common::kBlockMinLactation);
    return false;
}

// The compile step common to printing and exporting, so both work from rows gathered in the same
// way. The references it captures need only last until compileRows returns.
OptionWindow::Compiled compiled(OptionWindow& window, const ReproductionListOptions& asked)
{
    const Date today = Date::today();
    return window.compileRows(
        [&](DataContext& ctx, WorkerProgress& progress) { return CompileReproductionList(ctx, asked, today, progress); },
        NoAnimalsText);
}

bool compileAndPrintReproductionList(FilterWindow& w, const ReproductionListState& s)
{
    OptionWindow& window = optionWindow(w);
    if (!optionsTaken(w, s)) return false;
    // Copied only after optionsTaken has stored the entries; an earlier copy would hold the
    // previous filters.
    const ReproductionListOptions asked = s->state.options;
    if (compiled(window, asked) != OptionWindow::Compiled::Rows) return false;
    // The flock number counts only while the flock filter is on. With 12 entered but the filter
    // off, the report is given 0.
    const std::uint16_t flock = asked.block.flock ? asked.block.flockNumber : 0;
    window.print([&](reports::ReportHost& host) {
        reports::PrintReproductionList(window.context(), host, flock, asked.serviceOption);
    });
    return true;
}

// Settles the options and the target file before any compiling, so a refused range or a missing
// target costs no waiting.
bool compileAndExport(FilterWindow& w, const ReproductionListState& s)
{
    OptionWindow& window = optionWindow(w);
    if (!optionsTaken(w, s)) return false;
    const Date today = Date::today();
    // Decides what happens to the window when there is no target file: it closes, unless
    // reproductionExportTarget has set this to false.
    bool close = true;
    const auto file = reproductionExportTarget(window.context(), window.port(), s->dataFolder, today, close);
    if (!file) return close;
    const ReproductionListOptions asked = s->state.options;
    if (compiled(window, asked) != OptionWindow::Compiled::Rows) return false;
    std::optional<std::uint32_t> rows;
    std::string error;
    // A second run after the rows are compiled: the first gathers them, this one writes them to
    // the file. The row count and the error text come back through the captured variables.
    const bool ran = window.compile([&](DataContext& ctx, WorkerProgress& progress) {
        rows = ExportReproductionList(ctx, *file, progress, &error);
    });
    // A run that did not complete leaves the window open and reports no result.
    if (!ran) return false;
    // Reached whenever the run completed; the optional row count and the error text are both
    // passed on so that the message can tell how it went. The window closes either way.
    tellReproductionExport(window.port(), *file, rows, error);
    return true;
}

ui::FilterBox serviceOptionBox(const ReproductionListState& s)
{
    FilterCell options =
        FilterCell::options(ServiceOption, {},
                            {QStringLiteral(" 1st, 2nd && Last Service"), QStringLiteral(" Last 3 Services")})
            .onChoose([s](FilterWindow&, int choice) {
                // A negative choice is ignored, so the option never becomes 0. Choice 0 is stored
                // as 1, and choice 1 as 2.
                if (choice >= 0) s->state.options.serviceOption = static_cast<std::uint8_t>(choice + 1);
            });
    ui::FilterBox box = optionGroupBox(QStringLiteral(" Service Statistics Options "), 1, 0, std::move(options));
    box.columnSpan = 2;
    return box;
}

ui::FilterDefinition reproductionListWindow(DataContext& ctx, std::filesystem::path settings,
                                            std::filesystem::path dataFolder)
{
    // The state comes first because the boxes below are built from its cells and the handlers keep
    // it alive.
    auto s = std::make_shared<ListWindow>(ctx, std::move(dataFolder));
    ui::FilterDefinition def = optionDefinition(kReproductionList, QStringLiteral("Print Reproduction List..."), ctx,
                                                std::move(settings),
                                                QStringLiteral("Compile and Print the Reproduction Report"));
    def.boxes = {eweFilterOptions(s->state.cells), eweFilterParameters(s->state.cells), serviceOptionBox(s)};
    // The doubled ampersand shows as one; the single one makes x the shortcut letter.
    def.secondRunButton = ui::FilterButton{QStringLiteral("Compile && E&xport"), {}, QStringLiteral("CmpExpBtn"),
                                           QStringLiteral("document-export"), QStyle::SP_DialogSaveButton};
    def.secondRun = [s](FilterWindow& w) { return compileAndExport(w, s); };
    // Connects the display and the ordinary run button; the export has its own handler, set above.
    hookOptionWindow(def, s, displayReproductionList, compileAndPrintReproductionList);
    return def;
}

}  // namespace

QWidget* openReproductionList(ui::ProcedureHost& host)
{
    // The folder is read once, when the window is asked for, and the factory keeps a copy. A later
    // change of the entry does not reach an open window.
    const std::filesystem::path dataFolder = std::string(trimmed(dict::GarData::entry(dict::GAR.FOLDERS, 2)));
    return openOptionWindow(host, std::nullopt, [dataFolder](DataContext& ctx, std::filesystem::path settings) {
        return reproductionListWindow(ctx, std::move(settings), dataFolder);
    });
}

}  // namespace vlk::analyses
