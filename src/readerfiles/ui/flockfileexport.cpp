// Comms > Hand-Held Equipment > Tru-Test Stick Reader Interface > Export Herd
// Information to Stick Reader: the filters, the group exported and the
// receiving equipment, then Export writes the reader's load file and the
// window closes.
#include <QDialog>

#include "common/ui/breedinggroupwindow.h"
#include "common/ui/chosenrecords.h"
#include "common/ui/codelookups.h"
#include "common/ui/equipmentlookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA06A.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/globals.h"
#include "readerfiles/flockexportform.h"
#include "readerfiles/flockfileexport.h"
#include "readerfiles/readerflockfile.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/filterwindow.h"
#include "ui/lookupdefinition.h"
#include "ui/procedureregistry.h"

namespace vlk::readerfiles {

namespace {

// Enumerators without a value count on from the one before, so FlockName is 12, GenderName 16 and
// Message 23. The filter ticks take the low numbers through tickOf, which is why the entries start
// at 11: an id here must not meet one of those.
enum Control {
    FlockEntry = 11, FlockName, BreedEntry, BreedName, GenderEntry, GenderName, GroupChoice = 20, Equipment, Version,
    Message
};
// display() works out the same id as f + 1, so the two must change together.
constexpr int tickOf(FlockExportFilter f) { return static_cast<int>(f) + 1; }
QString q(const std::string& s) { return QString::fromStdString(s); }

// The form is the window's state and the controls are its picture. A handler passes what was typed
// or chosen to the form's accept functions and then calls redisplay(), which draws the controls
// from form_ again. A new control therefore needs its value in the form as well, or the next
// redraw will not show it.
class FlockFileExportWindow : public ui::FilterWindow {
public:
    // The base class is built before port_, ctx_ and form_ exist. That is why definition() gets
    // the port from the host and may do no more with `this` than store it in handlers that run
    // later.
    FlockFileExportWindow(ui::ProcedureHost& host, std::unique_ptr<DataContext> own)
        : ui::FilterWindow(definition(this, host.windowSettingsFile(), host.port()), host.hostWidget()), port_(host.port())
    {
        // Ownership of the context goes to the procedure here, and ctx_ merely points at it. The
        // form is then opened on that context, and open() comes last because display() reads
        // form_.
        ctx_ = &procedure().adoptContext(std::move(own));
        form_ = openFlockExportForm(*ctx_);
        open();
    }

private:
    static ui::FilterDefinition definition(FlockFileExportWindow* self, std::filesystem::path settings, UserPort& port);
    static ui::FilterBox filtersBox(FlockFileExportWindow* self);
    static ui::FilterBox exportBox(FlockFileExportWindow* self);
    void display();
    void ticked(FlockExportFilter f, bool on);
    void flockLeft(bool lookupAtOnce);
    void breedLeft(bool lookupAtOnce);
    void genderLeft(bool lookupAtOnce);
    void equipmentLeft(bool lookupAtOnce);
    bool exportPressed();

    // A reference to the host's port, which must outlive the window.
    UserPort& port_;
    DataContext* ctx_ = nullptr;
    FlockExportForm form_;
};

// Runs while the base class is still being built, so `self` is captured for the handlers and none
// of its members is read here.
ui::FilterBox FlockFileExportWindow::filtersBox(FlockFileExportWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox box;
    box.caption = QStringLiteral("Filters");
    box.widens = true;
    // The handler copies `self` and the filter, so it does not depend on this local helper, which
    // is gone once the box is returned.
    const auto tick = [self](FlockExportFilter f, const char* text) {
        return FilterCell::checkBox(tickOf(f), QString::fromLatin1(text)).onClick([self, f](ui::FilterWindow&, bool on) {
            self->ticked(f, on);
        });
    };
    // The range 0 to 65535 is that of the 16-bit flock number flockLeft() casts to, so a number
    // the entry takes is not cut by the cast. Leaving the entry and asking for its lookup run the
    // same method, told apart by the flag.
    box.lines.push_back({tick(ByFlock, " Flock Number"), FilterCell::label(QStringLiteral("Flock # .:")),
                         FilterCell::entry(FlockEntry, 5)
                             .through("@n_5")
                             .holding(0, 65535)
                             .onLeave([self](ui::FilterWindow&) { self->flockLeft(false); })
                             .onLookup([self](ui::FilterWindow&) { self->flockLeft(true); }),
                         FilterCell::label({}, FlockName).roomFor(QString::fromLatin1(kAllFlocks.data(), static_cast<qsizetype>(kAllFlocks.size())))});
    box.lines.push_back({tick(ByBreed, " Breed Code"), FilterCell::label(QStringLiteral("Breed Code .:")),
                         FilterCell::entry(BreedEntry, 3).inCapitals()
                             .onLeave([self](ui::FilterWindow&) { self->breedLeft(false); })
                             .onLookup([self](ui::FilterWindow&) { self->breedLeft(true); }),
                         FilterCell::label({}, BreedName)});
    box.lines.push_back({tick(ByGender, " Gender"), FilterCell::label(QStringLiteral("Gender Code .:")),
                         FilterCell::entry(GenderEntry, 3)
                             .onLeave([self](ui::FilterWindow&) { self->genderLeft(false); })
                             .onLookup([self](ui::FilterWindow&) { self->genderLeft(true); }),
                         FilterCell::label({}, GenderName)});
    // These four filters have no entry beside them: what they filter on is picked in the list
    // window that ticked() opens.
    box.lines.push_back({tick(ByBreedingGroups, " Breeding Group(s)")});
    box.lines.push_back({tick(ByProductionGroups, " Production Group(s)")});
    box.lines.push_back({tick(ByFeedingGroups, " Feeding Group(s)")});
    box.lines.push_back({tick(ByWhereIsAnimal, " Where-is-Animal(s)")});
    box.stretchColumn = 3;
    return box;
}

ui::FilterBox FlockFileExportWindow::exportBox(FlockFileExportWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox box;
    box.caption = QStringLiteral("Export");
    box.row = 1;
    box.widens = true;
    box.lines.push_back({FilterCell::options(GroupChoice, QStringLiteral(" Group Identity to be Exported"),
                                             {QStringLiteral(" Breeding Group"), QStringLiteral(" Production Group"),
                                              QStringLiteral(" Feeding Group"), QStringLiteral(" Where-is-Animal")})
                             .spanning(3)
                             .onChoose([self](ui::FilterWindow&, int choice) {
                                 // The letter is taken by position, so the choice at index 2,
                                 // Feeding Group, stores 'F'. The clamp turns a choice of -1 into
                                 // 0 and so into 'B'. The order of the letters must match the
                                 // option texts above, and display() searches the same string to
                                 // get back from letter to choice.
                                 self->form_.group = "BPFW"[std::clamp(choice, 0, 3)];
                             })});
    box.lines.push_back({FilterCell::label(QStringLiteral("Tru-Test Stck Reader Identity .:")),
                         FilterCell::entry(Equipment, 24)
                             .onLeave([self](ui::FilterWindow&) { self->equipmentLeft(false); })
                             .onLookup([self](ui::FilterWindow&) { self->equipmentLeft(true); }),
                         FilterCell::display(Version).tipped(QStringLiteral("The equipment's version"))});
    // What the export is doing while it writes, beside the window's bar.
    box.lines.push_back({FilterCell::display(Message).spanning(3).roomFor(
        QString::fromLatin1(kReaderFlockProgressText.data(), static_cast<qsizetype>(kReaderFlockProgressText.size())))});
    box.stretchColumn = 1;
    return box;
}

// The handlers stored here reach the window through `self` once it is open. The value
// exportPressed() returns goes back to the base window: true after a written file, false when the
// window is to stay.
ui::FilterDefinition FlockFileExportWindow::definition(FlockFileExportWindow* self, std::filesystem::path settings,
                                                      UserPort& port)
{
    ui::FilterDefinition def;
    def.port = &port;
    def.procedure = std::string(kFlockFileWindow);
    def.settingsFile = std::move(settings);
    def.caption = QStringLiteral("Export Flock Data to the Tru-Test Stick Reader");
    def.boxes = {filtersBox(self), exportBox(self)};
    def.runButton = {QStringLiteral("&Export"), QStringLiteral("Write the Flock's Animals to the Stick Reader's Load File"),
                     QStringLiteral("ExportButton"), QStringLiteral("document-save"), QStyle::SP_DialogSaveButton, true};
    def.cancelButton = {QStringLiteral("Cl&ose"), QStringLiteral("Close the window without exporting")};
    def.progress = true;
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->exportPressed(); };
    return def;
}

// Draws the whole window from form_, so text that was typed but not taken into the form is
// replaced. Flock 0 stands for no flock and is shown as a blank entry.
void FlockFileExportWindow::display()
{
    for (int f = ByFlock; f <= ByWhereIsAnimal; ++f) setTicked(f + 1, form_.filters[static_cast<std::size_t>(f)]);
    setText(FlockEntry, form_.flock ? QString::number(form_.flock) : QString());
    setText(FlockName, q(form_.flockName));
    setText(BreedEntry, q(form_.breed));
    setText(BreedName, q(form_.breedName));
    setText(GenderEntry, q(form_.genderCode));
    setText(GenderName, q(form_.genderName));
    // Each of the three entries follows its own tick, so unticking a filter closes the entry on
    // the next redraw.
    setActive(FlockEntry, form_.filters[ByFlock], form_.filters[ByFlock]);
    setActive(BreedEntry, form_.filters[ByBreed], form_.filters[ByBreed]);
    setActive(GenderEntry, form_.filters[ByGender], form_.filters[ByGender]);
    // The reverse of the option handler: 'P' is found at position 1 and selects the second option.
    setChoice(GroupChoice, static_cast<int>(std::string_view("BPFW").find(form_.group)));
    setText(Equipment, q(form_.equipmentName));
    setText(Version, q(form_.equipmentVersion));
}

// The form is told of the tick first, then the matching list window opens for a group filter that
// was switched on, and the redraw follows. When the form answers false, the focus goes to the
// flock tick, whichever filter was clicked.
void FlockFileExportWindow::ticked(FlockExportFilter f, bool on)
{
    const bool taken = tickFlockExportFilter(*ctx_, form_, f, on);
    if (on && f == ByBreedingGroups) common::SelMultipleBreedingGroups(*ctx_, {}, this);
    if (on && f == ByProductionGroups) common::SelMultipleProductionGroups(*ctx_, std::nullopt, {}, {}, this);
    if (on && f == ByFeedingGroups) common::SelMultipleFeedingGroups(*ctx_, {}, {}, this);
    if (on && f == ByWhereIsAnimal) common::SelMultipleWhereIsAnimal(*ctx_, this);
    redisplay();
    if (!taken) focus(tickOf(ByFlock));
}

// Leaving the entry offers the typed number to the form, a blank counting as 0, and opens the
// flock list if the form answers Lookup. The lookup key skips that first step and opens the list
// at once. A flock picked from the list goes through acceptExportFlock() like a typed one, so the
// form is filled in one place.
void FlockFileExportWindow::flockLeft(bool lookupAtOnce)
{
    const EntryOutcome r =
        lookupAtOnce ? EntryOutcome{EntryOutcome::Lookup, {}}
                     : acceptExportFlock(*ctx_, form_, static_cast<std::uint16_t>(number(FlockEntry).value_or(0)));
    if (r.kind == EntryOutcome::Lookup) {
        if (const auto c = common::chooseRecordFor(*ctx_, this, common::RecordLookup::Flock, {})) {
            acceptExportFlock(*ctx_, form_, static_cast<std::uint16_t>(c->number));
        } else {
            // Nothing was picked: the entry shows the form's flock again and keeps the focus for
            // another try.
            redisplay();
            focus(FlockEntry);
            return;
        }
    }
    redisplay();
}

// Works like flockLeft(), with two differences: the list depends on whether a flock is chosen, and
// a code can be refused with a warning.
void FlockFileExportWindow::breedLeft(bool lookupAtOnce)
{
    // The lookup key asks for a flock first. Leaving the entry does not, so a breed can still be
    // typed while the flock is 0.
    if (lookupAtOnce && form_.flock == 0) {
        focus(FlockEntry);
        return;
    }
    EntryOutcome r = lookupAtOnce ? EntryOutcome{EntryOutcome::Lookup, {}}
                                  : acceptExportBreed(*ctx_, form_, text(BreedEntry).toStdString());
    if (r.kind == EntryOutcome::Lookup) {
        std::optional<std::string> chosen;
        // With a flock chosen the list is that flock's breeds, and without one it is the general
        // breed list. Because of the early return above, the general list is reached only from a
        // typed code the form wants looked up.
        if (form_.flock != 0) {
            ui::LookupContext context;
            context.flock = form_.flock;
            if (const auto c = common::chooseRecordFor(*ctx_, this, common::RecordLookup::FlockBreed, context))
                chosen = c->code;
        } else if (const auto b = ui::choose<dict::GDATA01A>(ui::callFrom(*ctx_, this), common::SelBreedCode(), this)) {
            chosen = b->BRDCODE;
        }
        if (!chosen) {
            // The form is told before the redraw, so that the redraw shows whatever the form makes
            // of an entry left without a choice.
            leaveExportEntryUnchosen(form_, ExportEntry::Breed);
            redisplay();
            focus(BreedEntry);
            return;
        }
        // The outcome is kept in r, so a code picked from the list is tested for refusal below
        // just as a typed one is.
        r = acceptExportBreed(*ctx_, form_, *chosen);
    }
    if (r.kind == EntryOutcome::Refused) {
        port_.notify(r.warning, "Warning", Icon::Warning);
        focus(BreedEntry);
    }
    redisplay();
}

void FlockFileExportWindow::genderLeft(bool lookupAtOnce)
{
    const EntryOutcome r = lookupAtOnce ? EntryOutcome{EntryOutcome::Lookup, {}}
                                        : acceptExportGender(*ctx_, form_, text(GenderEntry).toStdString());
    if (r.kind == EntryOutcome::Lookup) {
        // The gender codes are kept among the system codes, so the lookup has to be narrowed to
        // its category and breed before the list opens.
        ui::LookupContext context;
        context.category = "GENC";
        context.breed = "000";
        const auto c = common::chooseRecordFor(*ctx_, this, common::RecordLookup::SystemCode, context);
        if (!c) {
            leaveExportEntryUnchosen(form_, ExportEntry::Gender);
            redisplay();
            focus(GenderEntry);
            return;
        }
        acceptExportGender(*ctx_, form_, c->code);
    }
    redisplay();
}

// Typed text is matched by acceptExportEquipment(), while a record picked from the list is passed
// on by its number, which needs no matching by name.
void FlockFileExportWindow::equipmentLeft(bool lookupAtOnce)
{
    const EntryOutcome r = lookupAtOnce ? EntryOutcome{EntryOutcome::Lookup, {}}
                                        : acceptExportEquipment(*ctx_, form_, text(Equipment).toStdString());
    if (r.kind == EntryOutcome::Lookup) {
        ui::LookupContext context;
        // The list is narrowed to the same group that exportPressed() demands, so the two strings
        // must stay equal.
        context.sendGroup = "HAND_HELD_EQ";
        const auto e = ui::choose<dict::GDATA06A>(ui::callFrom(*ctx_, this, context), common::SelAccessaryEquipment(),
                                                  this);
        if (!e) {
            leaveExportEntryUnchosen(form_, ExportEntry::Equipment);
            redisplay();
            focus(Equipment);
            return;
        }
        chooseExportEquipment(*ctx_, form_, e->SENDNUMB);
    }
    redisplay();
}

bool FlockFileExportWindow::exportPressed()
{
    // Both tests must pass: equipment number 0 fails even if the group fits. The run is still
    // called, but with an empty filter, no folder and no writer, and the false result keeps the
    // window open with the focus on the equipment.
    if (form_.equipment.number == 0 || form_.equipment.sendGroup != "HAND_HELD_EQ") {
        runFlockFileExport(*ctx_, port_, form_.equipment, {}, {}, Date::today());
        focus(Equipment);
        return false;
    }
    const ReaderFlockFilter filter = flockExportFilter(form_);
    // The date is taken once, so the run and the file writer agree on it even if midnight passes
    // during the export.
    const Date today = Date::today();
    // The flock is written on a worker, the window repainting with its bar
    // and Cancel; a cancelled export leaves the window open and the old file
    // as it was.
    const auto written = runFlockFileExport(
        *ctx_, port_, form_.equipment, filter, std::filesystem::path(dict::GAR.FOLDERS[1]), today,
        [&](const std::filesystem::path& file) -> std::optional<ReaderFlockExport> {
            // The worker fills `out` by reference, so it may be read only after runOnWorker() has
            // returned true. An empty result travels back through the run, makes `written` empty
            // and so leaves the window open.
            ReaderFlockExport out;
            if (!runOnWorker(
                    *ctx_,
                    [&](DataContext& worker, WorkerProgress& progress) {
                        // The work uses the context handed to the worker and not ctx_, which
                        // belongs to the window. Message is the control that shows the progress
                        // text.
                        out = exportReaderFlockFile(worker, file, filter, today, &progress);
                    },
                    Message))
                return std::nullopt;
            return out;
        });
    return written.has_value();
}

}  // namespace

void registerFlockFileExport(ui::ProcedureRegistry& registry)
{
    registry.addWindow(QString::fromUtf8(kFlockFileWindow.data(), static_cast<qsizetype>(kFlockFileWindow.size())),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* {
                           // The window gets a context of its own on the host's database and error
                           // manager. The pointer passes through the constructor to the procedure.
                           auto own = std::make_unique<DataContext>(host.context().db(), host.context().errors());
                           auto* w = new FlockFileExportWindow(host, std::move(own));
                           // The window is created with a plain new, and this attribute makes Qt
                           // delete it on closing. The caller must not delete it or keep the
                           // pointer beyond that.
                           w->setAttribute(Qt::WA_DeleteOnClose);
                           w->show();
                           return w;
                       });
}

}  // namespace vlk::readerfiles
