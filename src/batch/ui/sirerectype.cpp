// SelectSireRecommendationType: the kind of recommendation a sire
// recommendation batch is about, asked as its window opens.
#include <QPushButton>

#include "batch/records/sirerecfilter.h"
#include "batch/ui/recordbatchwindows.h"
#include "ui/filterwindow.h"
#include "ui/procedurewindow.h"
#include "ui/qtstring.h"

namespace vlk::batch {

namespace {

enum : int { TypeChoice = 1 };

}  // namespace

char SelectSireRecommendationType(QWidget* parent)
{
    int chosen = 1;   // natural service or AI unless changed
    ui::FilterDefinition def;
    def.procedure = std::string(SireRecTypeProcedure);
    def.settingsFile = ui::windowSettingsOf(parent);
    def.caption = ui::fromUtf8(SireRecTypeCaption);
    ui::FilterBox box;
    box.lines.push_back({ui::FilterCell::options(TypeChoice, QStringLiteral(" Sire Recommendation Type "),
                                                 {QStringLiteral(" Embryo Flushing"), QStringLiteral(" Natural Service or AI")})
                             .onChoose([&chosen](ui::FilterWindow&, int c) { chosen = c; })});
    def.boxes.push_back(std::move(box));
    def.runButton = ui::FilterButton{QStringLiteral("  Ne&xt"), QStringLiteral("Close the Sire Recommendation Type Selection Window")};
    // Enter on the choice goes on, as the window's one button does.
    def.runButton.autoDefault = true;
    def.display = [&chosen](ui::FilterWindow& w) { w.setChoice(TypeChoice, chosen); };
    def.run = [](ui::FilterWindow&) { return true; };
    ui::FilterWindow window(std::move(def), parent);
    window.cancelButton()->hide();
    window.open();
    window.runModal();
    return chosen == 0 ? 'F' : 'N';
}

}  // namespace vlk::batch
