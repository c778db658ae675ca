// ViewAnimalPedigree: one animal's pedigree over three generations, fifteen
// boxes with each animal's status text, and the printed pedigree of the
// animal the window shows.
#include "animals/pedigreeview.h"

#include <QPlainTextEdit>

#include <memory>

#include "animals/ui/animalrecordwindows.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "ui/icons.h"
#include "ui/panelwindow.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::animals {

namespace {

// The generations left to right: the animal over eight rows, its parents
// over four each, the grandparents over two, the great-grandparents one each.
ui::PanelBox boxOf(std::size_t position)
{
    ui::PanelBox box;
    box.prompt = ui::fromUtf8(pedigreePrompt(position + 1));
    box.text = true;
    const std::size_t generation = position == 0 ? 0 : position < 3 ? 1 : position < 7 ? 2 : 3;
    const std::size_t first = (std::size_t{1} << generation) - 1;
    box.column = static_cast<int>(generation);
    box.rowSpan = 8 >> generation;
    box.row = static_cast<int>(position - first) * box.rowSpan;
    box.textLines = generation == 3 ? 3 : 6;
    if (generation == 2) box.note = QStringLiteral("Great-grandparents ->");
    return box;
}

void print(ui::PanelWindow& window, const PedigreeView& view)
{
    const int option = ui::chooseOption(
        ui::OptionChoice{std::string(reports::PedigreeReportProcedure), QStringLiteral("Report Progress..."),
                         QStringLiteral(" Lactation Option "),
                         {QStringLiteral(" Un-Official"), QStringLiteral(" Official (Actual)"),
                          QStringLiteral(" Official (305d)")},
                         0, QStringLiteral("Print"), QStringLiteral("Print the Pedigree Report")},
        window.procedure().settingsFile(), &window);
    if (option < 0) return;
    DataContext& ctx = *window.procedure().context();
    ui::QtReportHost host(ctx.errors().port(), window.procedure().settingsFile(), &window);
    printPedigree(ctx, host, view, static_cast<reports::LactationOption>(option + 1));
}

}  // namespace

QWidget* makeAnimalPedigreeView(DataContext& caller, std::uint32_t animal, const std::filesystem::path& settings,
                                QWidget* parent)
{
    if (animal == 0) return nullptr;
    auto own = std::make_unique<DataContext>(caller.db(), caller.errors());
    auto view = std::make_shared<PedigreeView>();
    bool shown = false;
    if (!ui::ProcedureWindow::beforeOpening(PedigreeProcedure, [&] {
            if (auto read = ViewAnimalPedigree(*own, animal, Date::today(), own->errors().port())) {
                *view = std::move(*read);
                shown = true;
            }
        }) ||
        !shown)
        return nullptr;

    ui::PanelWindowDefinition def;
    def.procedure = std::string(PedigreeProcedure);
    def.caption = ui::fromUtf8(view->caption);
    def.tab = QStringLiteral("Tab 1");
    def.closeTip = QStringLiteral("Close the View Window");
    for (std::size_t p = 0; p < view->texts.size(); ++p) def.boxes.push_back(boxOf(p));
    // The window prints the animal it shows, whatever another window hands over meanwhile.
    def.buttons = {ui::PanelButton{QStringLiteral("Print"), QStringLiteral("Print 3-Generation Pedigree of Displayed Animal"),
                                   ui::appIcon(ui::AppIcon::Print),
                                   [view](ui::PanelWindow& window) { print(window, *view); }}};
    auto* window = new ui::PanelWindow(std::move(def), settings, parent);
    window->procedure().adoptContext(std::move(own));
    for (std::size_t p = 0; p < view->texts.size(); ++p) {
        // The lines end in a carriage return and a line feed; the box breaks on either.
        QString text = ui::fromUtf8(view->texts[p]);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        window->text(p)->setPlainText(text);
    }
    return window;
}

}  // namespace vlk::animals
