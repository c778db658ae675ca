// SelectBatchLambingReportType: the logs of a lambing batch to print, ticked
// among those that have rows.
#include <QPushButton>

#include <array>

#include "batch/ui/lambingwindows.h"
#include "ui/filterwindow.h"

namespace vlk::batch {

namespace {

// Asks in a modal window which logs to print, one check box for each flag of LambingReportTypes.
// The table of choices links a box's id to its flag, so building, showing and reading back walk
// the same three entries. The run handler keeps a reference to the caller's flags, which holds
// because runModal returns before the function does.
struct Choice {
    int id;
    const char* text;
    bool LambingReportTypes::*flag;
};
constexpr std::array<Choice, 3> kChoices{{{1, " Posted Lambings", &LambingReportTypes::posted},
                                          {2, " Error Log", &LambingReportTypes::errors},
                                          {3, " Warning Log", &LambingReportTypes::warnings}}};

ui::FilterBox choicesBox()
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Reports ");
    box.keepAtTop = true;
    for (const Choice& c : kChoices) box.lines.push_back({ui::FilterCell::checkBox(c.id, QString::fromUtf8(c.text))});
    return box;
}

}  // namespace

void SelectBatchLambingReportType(LambingReportTypes& types, const std::filesystem::path& settings, QWidget* parent)
{
    // The flags as they came, copied into the display handler: a log not offered stays unticked
    // and disabled, even after run has written to types.
    const LambingReportTypes offered = types;
    ui::FilterDefinition def;
    def.procedure = "SelectBatchLambingReportType";
    def.settingsFile = settings;
    def.caption = QStringLiteral("Select a Batch Lambing Report Type...");
    def.boxes.push_back(choicesBox());
    def.runButton = ui::FilterButton{QStringLiteral("  Ne&xt"),
                                     QStringLiteral("Close the Batch Lambing Report Type Selection Window"),
                                     {},
                                     QStringLiteral("go-next"),
                                     QStyle::SP_ArrowForward,
                                     true};
    def.display = [offered](ui::FilterWindow& w) {
        for (const Choice& c : kChoices) {
            w.setTicked(c.id, offered.*c.flag);
            w.setActive(c.id, offered.*c.flag);
        }
    };
    def.run = [&types](ui::FilterWindow& w) {
        // A disabled box reads as unticked, so with posted and errors offered and errors unticked,
        // only posted comes back true.
        for (const Choice& c : kChoices) types.*c.flag = w.ticked(c.id);
        return true;
    };
    ui::FilterWindow window(std::move(def), parent);
    // Next is the only way on; Escape and the close leave the flags alone.
    window.cancelButton()->hide();
    window.open();
    window.runModal();
}

}  // namespace vlk::batch
