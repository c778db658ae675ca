// Comms > Weighing Equipment: the scale the mass file comes from and the day
// the animals were weighed; Ok opens the imported-mass browse on them and
// the window closes.
#include "dictionary/globals.h"
#include "readerfiles/importedmasses.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "readerfiles/weighingequipment.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::readerfiles {

namespace {

enum WeighingControl { Maker = 1, WeighDate };

class WeighingEquipmentWindow : public ui::FilterWindow {
public:
    // definition() is given the host parameter because host_ is not yet set while the base class
    // is being built. Its lambdas use self later, when the members exist.
    explicit WeighingEquipmentWindow(ui::ProcedureHost& host)
        : ui::FilterWindow(definition(this, host), host.hostWidget()), host_(host)
    {
        open();
    }

private:
    static ui::FilterDefinition definition(WeighingEquipmentWindow* self, ui::ProcedureHost& host);
    void warn(const std::string& text) { host_.port().message(text, "Warning", Icon::Exclamation, Button::Ok); }
    // The weigh date typed, or nullopt (told, the focus on it) when it is refused.
    std::optional<Date> takeDate(bool required);
    bool openBrowse();

    ui::ProcedureHost& host_;
    MassBrowseCall call_;
    std::optional<QString> refused_;   // the date text last refused, and told
};

ui::FilterDefinition WeighingEquipmentWindow::definition(WeighingEquipmentWindow* self, ui::ProcedureHost& host)
{
    using ui::FilterCell;
    ui::FilterDefinition def;
    def.procedure = std::string(kWeighingEquipment);
    def.settingsFile = host.windowSettingsFile();
    def.port = &host.port();
    def.caption = QStringLiteral("Select Weighing Equipment Manufacturer...");
    ui::FilterBox box;
    box.lines.push_back({FilterCell::options(Maker, QStringLiteral("Weighing Equipment Manufacturer"),
                                             {QStringLiteral("Rudd Scale (M700)"), QStringLiteral("LMI Scale (LS-2)")})
                             .spanning(2)
                             .onChoose([self](ui::FilterWindow&, int choice) {
                                 // Choice 1 is the LMI scale and any other choice the Rudd scale,
                                 // matching the places the display callback sets.
                                 self->call_.scale = choice == 1 ? Scale::Lmi : Scale::Rudd;
                             })});
    // Leaving the entry checks the date with required false, so a user may pass through it while
    // it is blank. Ok repeats the check with required true.
    box.lines.push_back({FilterCell::label(QStringLiteral("Weigh Date .:")),
                         FilterCell::entry(WeighDate, 10)
                             .through("@d06B")
                             .tipped(QStringLiteral("The day the animals were weighed"))
                             .onLeave([self](ui::FilterWindow&) { self->takeDate(false); })});
    box.keepAtTop = true;
    def.boxes = {box};
    def.firstFocus = WeighDate;
    def.runButton = ui::FilterButton{QStringLiteral("&Ok"), QStringLiteral("Open the Imported Mass Records of the Scale"),
                                     QStringLiteral("OkButton"), {}, QStyle::SP_DialogOkButton, true};
    def.cancelButton.tip = QStringLiteral("Close the window");
    // The date shown comes from call_, which takeDate() changes only for an accepted date. A
    // redisplay therefore replaces refused text with the last date accepted.
    def.display = [self](ui::FilterWindow& w) {
        w.setChoice(Maker, self->call_.scale == Scale::Lmi ? 1 : 0);
        w.setDate(WeighDate, self->call_.weighDate);
        w.setActive(WeighDate, true, true);
    };
    def.run = [self](ui::FilterWindow&) { return self->openBrowse(); };
    return def;
}

// Serves both leaving the entry and pressing Ok. An accepted date is stored in call_ as well as
// returned; a refused one leaves call_ as it was.
std::optional<Date> WeighingEquipmentWindow::takeDate(bool required)
{
    // The raw text is kept beside the date because repeated refusals are recognised by what was
    // typed. An entry that yields no date counts as a null date.
    const QString shown = text(WeighDate);
    const Date typed = date(WeighDate).value_or(Date());
    std::optional<std::string> refusal = weighDateRefusal(typed, Date::today());
    // The rows of the import take this date: without it none could be posted.
    if (!refusal && required && typed.isNull()) refusal = requiredText("Weigh Date");
    // Say a future date is typed and Ok pressed: leaving the entry warns and remembers the text,
    // then Ok finds the same text and stays silent, yet still returns nullopt. Leaving the entry
    // again with that text warns again, since required is then false.
    if (refusal) {
        // Ok pressed from the entry checks it as leaving it does: told once.
        if (!required || refused_ != shown) warn(*refusal);
        // Set after the comparison above; set earlier, it would equal the shown text and silence
        // each refusal on Ok.
        refused_ = shown;
        focus(WeighDate);
        return std::nullopt;
    }
    // Forgetting the refused text lets the same text be told again if it is typed after an
    // accepted date.
    refused_.reset();
    call_.weighDate = typed;
    return typed;
}

bool WeighingEquipmentWindow::openBrowse()
{
    // The check must come first, because it stores the date that massBrowseMode() then reads from
    // call_. With the LMI scale and a day count of 81000 the browse is started with "2 81000".
    if (!takeDate(true)) return false;
    host_.startProcedure(ui::fromUtf8(kImportedMassBrowse), ui::fromUtf8(massBrowseMode(call_)));
    return true;
}

}  // namespace

void registerWeighingEquipment(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(kWeighingEquipment), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        // The window deletes itself on closing, so the registry's caller gets a pointer that is
        // good only until then.
        auto* w = new WeighingEquipmentWindow(host);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    });
}

}  // namespace vlk::readerfiles
