// The period of the feeding-material information (PrtFeedingMaterialInformation):
// a start and an end date, each checked as it is left, and Print, which runs
// the report with the dates as they stand (empty ones too) into its preview.
#include "settings/feedingmaterialprint.h"

#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/filterwindow.h"
#include "ui/qtreporthost.h"

namespace vlk::settings {

namespace {

constexpr int kStart = 1;
constexpr int kEnd = 2;

FeedingMaterialPeriod periodOf(const ui::FilterWindow& window)
{
    return {window.date(kStart).value_or(Date()), window.date(kEnd).value_or(Date())};
}

// A date left: its warning under "Warning", the focus back on it.
std::function<void(ui::FilterWindow&)> checked(DataContext& ctx, int id,
                                               std::optional<std::string> (*refusal)(const FeedingMaterialPeriod&, Date))
{
    return [&ctx, id, refusal](ui::FilterWindow& window) {
        if (const auto warning = refusal(periodOf(window), Date::today())) {
            ctx.errors().port().message(*warning, "Warning", Icon::Exclamation, Button::Ok);
            window.focus(id);
        }
    };
}

ui::FilterLine dateLine(const char* prompt, int id, std::function<void(ui::FilterWindow&)> leave)
{
    return {ui::FilterCell::label(QString::fromUtf8(prompt)),
            ui::FilterCell::entry(id, 10).through("@d06B").onLeave(std::move(leave))};
}

}  // namespace

Response PrtFeedingMaterialInformation(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent)
{
    ui::FilterDefinition def;
    def.procedure = std::string(FeedingMaterialPrintProcedure);
    def.settingsFile = settings;
    def.port = &ctx.errors().port();
    def.caption = QStringLiteral("Print Feeding Material Information");
    ui::FilterBox box;
    box.lines = {dateLine("Feeding Purchase/Consumed Start Date .:", kStart, checked(ctx, kStart, startDateRefusal)),
                 dateLine("Feeding Purchase/Consumed End Date .:", kEnd, checked(ctx, kEnd, endDateRefusal))};
    def.boxes = {box};
    def.runButton = ui::FilterButton{QStringLiteral("Print"), QStringLiteral("Print the Feeding Material Information"),
                                     {}, QStringLiteral("document-print"), QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Cancel the Print Process");
    Response printed = Response::Cancelled;
    def.run = [&ctx, &printed, settings](ui::FilterWindow& window) {
        ui::QtReportHost host(ctx.errors().port(), settings, &window);
        printed = printFeedingMaterialPeriod(ctx, host, periodOf(window));
        return true;
    };
    ui::FilterWindow window(def, parent);
    window.open();
    window.runModal();
    window.procedure().passHaltOn();
    return printed;
}

}  // namespace vlk::settings
