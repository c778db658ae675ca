// ExpVozeLambNotificationTransactions and ExpGradeLambNotificationTransactions:
// the outstanding lamb and cancellation notifications of one flock and breed,
// compiled into the rows of the window's own work table, marked, and
// exported into the registry's files with their printed copies and log.
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "batch/frame/batchframework.h"
#include "batch/ui/batchfilterwindow.h"
#include "common/folderutils.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "exchange/notificationexport.h"
#include "exchange/registrylines.h"
#include "exchange/resultcapture.h"
#include "exchange/ui/exchangewindows.h"
#include "exchange/ui/notificationrows.h"
#include "common/ui/flockbreedentries.h"
#include "reports/notifications/cancellationtransferforms.h"
#include "reports/notifications/lambnotifications.h"
#include "reports/notifications/notificationlogs.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"

namespace vlk::exchange {

using namespace vlk::dict;

namespace {

// What the window keeps between its hooks: which export it is and the pair
// its rows were compiled for.
struct ExportWindow {
    // Set once, before the hooks are built; some of them copy it at that moment, so a later change
    // would reach only part of the window.
    bool commercial = false;
    // Describes the rows in the list, not what the header says now. The user can type another
    // flock after a compile, so exports, copies and the log take the pair from here.
    CompiledPair pair;
    std::string_view procedure() const { return commercial ? kCommercialExport : kRegisteredExport; }
};
using State = std::shared_ptr<ExportWindow>;

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

UserPort& portOf(ui::MaintenanceBrowse& w)
{
    return w.context().errors().port();
}

// The export takes the breed by its lists, the commercial one by its species.
common::BreedRule breedRule(const State& state)
{
    // Captures the flag alone, so the rule does not keep the window's state alive. No value means
    // accepted; a text is the refusal to show.
    return [commercial = state->commercial](DataContext& ctx, std::uint16_t flock,
                                            std::string_view breed) -> std::optional<std::string> {
        const BreedEntry entry = readBreedEntry(ctx, commercial, flock, breed);
        if (entry.accepted) return std::nullopt;
        return breedRefusal(breed, entry.name);
    };
}

// An empty list gets row -1, which is no current row. The counters are worked out again last, from
// the rows as they now stand.
void refreshList(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    w.refreshSummaries();
}

// The compile runs on the window's worker under its bar: Close there stops
// it with the rows compiled before, their marks and the pair as they were.
void compile(ui::MaintenanceBrowse& w, const State& state)
{
    // The check can open a lookup and replace what was typed, so flock and breed are read below
    // it. Reading them earlier could compile a pair that is no longer on the screen.
    if (!common::flockAndBreedHold(w, breedRule(state))) return;
    const std::uint16_t flock = *common::enteredFlock(w);
    const std::string breed = common::enteredBreed(w);
    const bool commercial = state->commercial;
    // The worker writes into this local. It reaches the shared state only after a complete run,
    // which is how a stopped compile leaves the earlier pair in place.
    CompiledPair compiled;
    // Flock, breed and the kind of export are taken from the window beforehand, so the work on the
    // other thread needs no widget.
    if (!w.runOnWorker([&](DataContext& worker, WorkerProgress& progress) {
            if (commercial)
                compileCommercialNotifications(worker, flock, breed, compiled, &progress);
            else
                compileRegisteredNotifications(worker, flock, breed, compiled, &progress);
        }))
        return;
    state->pair = std::move(compiled);
    refreshList(w);
    w.browse().table()->setFocus();
}

// The export folder, made when the user agrees; nullopt when there is none.
std::optional<std::filesystem::path> exportFolder(ui::MaintenanceBrowse& w, const State& state)
{
    const auto folder = registryExportFolder(w.context(), runFolder(1), state->procedure());
    if (!folder) return std::nullopt;
    // With an error code the test does not throw: a folder that cannot be examined counts as
    // missing and leads to the question.
    std::error_code ec;
    if (std::filesystem::is_directory(*folder, ec)) return folder;
    UserPort& port = portOf(w);
    const std::string question = "The Folder: \r" + folder->string() + "\r"
                                 + (state->commercial ? "Do not Exist... Do you wish to create the Folder?"
                                                      : "Does not Exist... Do you wish to create the Folder?");
    // Declining is told as the end of the export, and the empty result makes exportRows stop
    // before any file is written.
    if (port.message(question, "Warning!", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes) {
        port.message("The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...",
                     "Warning", Icon::Exclamation, Button::Ok);
        return std::nullopt;
    }
    if (common::CREATENEWFOLDER(port, folder->string()) != 1) return std::nullopt;
    return folder;
}

// The printed copies the user asked for, of the rows a writer has just
// written: a registered flock's lambs a line or a page each, as asked.
struct HardCopy {
    // These defaults matter, because askHardCopy leaves oneLinePerLamb alone when it skips the
    // second question.
    bool wanted = false;
    bool oneLinePerLamb = true;
    std::uint8_t order = 1;
};

HardCopy askHardCopy(ui::MaintenanceBrowse& w, const State& state, int tab)
{
    HardCopy copy;
    copy.order = printOrderOfTab(tab);
    UserPort& port = portOf(w);
    copy.wanted = port.message("Do you want a Hard Copy of the Actual Notification Transactions Exported?\r\r  The "
                               "function will always generate a Log of the Exported Transactions",
                               "Question", Icon::Question, Button::Yes | Button::No, Button::No)
                  == Button::Yes;
    // The layout is asked only when copies are wanted, the flock is a registered one and at least
    // one lamb is selected. With cancellations alone selected, for instance, the user sees a
    // single question.
    if (copy.wanted && !state->commercial && batch::countRows(w.context(), "LNT").selected > 0)
        copy.oneLinePerLamb =
            port.message("Answer \"Yes\" to Print the Lamb Notifications, One Line per Animal\rAnswer \"No\" to "
                         "Print the Lamb Notifications, One Page per Animal\r\rThe One Page per Animal option must "
                         "be used for Embryo Transfer Lambs\r",
                         "Warning", Icon::Exclamation, Button::Yes | Button::No, Button::Yes)
            == Button::Yes;
    return copy;
}

// Called through request.written with the writer's own context, which is passed on so that the
// report reads the rows the writer has just dealt with. The identifying fields come from the
// compiled pair and not from the header.
void printCopies(ui::MaintenanceBrowse& w, const State& state, const HardCopy& copy, DataContext& ctx,
                 ExportFileKind kind)
{
    ui::QtReportHost host(portOf(w), w.procedure().settingsFile(), &w);
    reports::LambNotificationRequest request;
    request.copies = 1;
    request.flock = state->pair.flock;
    request.membership = state->pair.membership;
    request.member = state->pair.member;
    request.breed = state->pair.breed;
    request.order = static_cast<reports::LambNotificationOrder>(copy.order);
    // Cancellations have a single layout, so the kind is tested first. Lambs go landscape for a
    // commercial flock whatever was answered, and portrait only for a registered flock whose user
    // chose one page per animal.
    if (kind == ExportFileKind::Cancellation)
        reports::PrintVozeCancellationNotifications(ctx, host, request);
    else if (state->commercial || copy.oneLinePerLamb)
        reports::PrintVozeLambNotificationsLandscape(ctx, host, request);
    else
        reports::PrintVozeLambNotificationsPortrait(ctx, host, request);
}

// Runs after the writers have finished, on the window's own context. The kinds come from the
// export's result, so the log follows what was written and not what was selected.
void printLog(ui::MaintenanceBrowse& w, const State& state, const ExportResult& result)
{
    ui::QtReportHost host(portOf(w), w.procedure().settingsFile(), &w);
    reports::NotificationLogRequest request;
    request.flock = state->pair.flock;
    request.breed = state->pair.breed;
    request.member = digitsField(state->pair.member, 7, "Member Number").text;
    request.kinds = result.kinds;
    reports::PrintNotificationExportLog(w.context(), host, request);
}

// Everything the user has to decide is settled first: the entries, the right, the refusals, the
// folder and the copies. Only then do the writers run, and the outcome decides what is told. Each
// early return before the writers leaves the rows as they were.
void exportRows(ui::MaintenanceBrowse& w, const State& state, const ui::Highlighted& at)
{
    if (!w.checkEntries()) return;
    UserPort& port = portOf(w);
    // The same right protects the button in dress; it is required again here before any work
    // begins.
    if (!w.mainList().rights().require(port, "ExportBtn")) return;
    // An entry that cannot be read as a flock becomes 0 and goes to exportRefusal like any other
    // value. The folder is left blank until the request has passed that check.
    ExportRequest request{common::enteredFlock(w).value_or(0), common::enteredBreed(w), {}, Date::today()};
    // Gets both the compiled pair and the entries as they read now, since the two can differ after
    // retyping. The refusal itself says whether the focus belongs on the breed.
    if (const auto refused = exportRefusal(w.context(), state->pair, request)) {
        port.message(refused->message, "Warning", Icon::Exclamation, Button::Ok);
        if (refused->breed) w.headerEntry(common::kBreedEntry)->setFocus();
        return;
    }
    // Comes after the refusals because it may create a folder: an export refused above leaves
    // nothing new on the disk.
    const auto folder = exportFolder(w, state);
    if (!folder) {
        w.setFocus();
        return;
    }
    request.folder = *folder;
    const HardCopy copy = askHardCopy(w, state, at.order);
    // The hook is left unset when no copies are wanted. It refers to copy in this frame, which
    // holds because the export below runs to its end before the function returns.
    if (copy.wanted)
        request.written = [&](DataContext& ctx, ExportFileKind kind, std::uint32_t) {
            printCopies(w, state, copy, ctx, kind);
        };
    // The writers run on the window's worker under its bar spanning the
    // rows selected: Close there stops them with nothing exported.
    const std::uint32_t rows =
        batch::countRows(w.context(), "LNT").selected + batch::countRows(w.context(), "CNT").selected;
    // The export hands its pass to this function instead of running it itself, which keeps threads
    // and the progress bar out of the export code.
    request.run = [&w, rows](const batch::StepWork& pass) {
        return batch::runPassOnWorker(w, rows, pass, "Exporting the Selected Transactions...");
    };
    ExportResult result;
    if (w.accessControl()) result = exportNotifications(w.context(), *w.accessControl(), state->pair, request);
    // A cancelled export changed nothing, so the list, its marks and the current row are left
    // without a refresh. The other outcomes read the list again, failures included, so that rows
    // and counters show what the work table now holds.
    if (result.status == ExportResult::Status::Cancelled) return;
    refreshList(w);
    // Ends here without a message of its own, unlike the failures below, which show the text the
    // export returned.
    if (result.status == ExportResult::Status::NotAllowed) return;
    if (result.status != ExportResult::Status::Exported) {
        port.message(result.message, "Warning", Icon::Exclamation, Button::Ok);
        return;
    }
    // One box does two jobs: the message reports the export and its Yes prints the log. Answering
    // No skips the printing and does not undo the export.
    if (port.message(result.message, "Information/Question", Icon::Question, Button::Yes | Button::No, Button::Yes)
        == Button::Yes)
        printLog(w, state, result);
}

// ---- the window's definition

const std::vector<ui::HeadedColumn>& columns()
{
    // Built at the first call and kept, so the reference stays valid. The list's format and its
    // queue are both made from this one vector, which keeps the displayed columns and the fetched
    // fields in step.
    static const std::vector<ui::HeadedColumn> list = notificationColumns("Ex", "Can or Trf");
    return list;
}

std::vector<ui::BrowseOrder> listOrders()
{
    const auto tab = [](const char* name, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::None};
    };
    // The position of the current tab travels as at.order into printOrderOfTab, which picks the
    // sort order of the printed copies. Check that function before adding or moving a tab here.
    return {tab("Lamb Date", WRK2::PRODGROUPBRTDATEK), tab("Identity Number", WRK2::PRODGROUPIDENNUMBK),
            tab("Action Required", WRK2::SYSCODE02IDENNUMBK), tab("Biological Dam", WRK2::PRODGROUPBDAMIDENK),
            tab("Sire Identity", WRK2::PRODGROUPSIREIDENK)};
}

// Lambs and cancellations: compiled, selected and exported, a line each.
std::vector<ui::SummaryLabel> counters()
{
    // Gives three labels for each kind: compiled, selected and exported. They keep no totals but
    // count the work table again whenever they are asked.
    std::vector<ui::SummaryLabel> labels;
    for (const auto& [kind, caption] : {std::pair{"LNT", "Lambs .:"}, std::pair{"CNT", "Cancellations .:"}}) {
        // Each label's function keeps its own copy of the kind, because it is called long after
        // this loop has ended.
        const std::string k = kind;
        labels.push_back({QString::fromLatin1(caption),
                          [k](DataContext& ctx, const void*) { return notificationCount(batch::countRows(ctx, k).rows); },
                          k == "CNT"});
        labels.push_back({QStringLiteral("Sel .:"),
                          [k](DataContext& ctx, const void*) { return notificationCount(batch::countRows(ctx, k).selected); }});
        labels.push_back({QStringLiteral("Exp .:"),
                          [k](DataContext& ctx, const void*) { return notificationCount(batch::countRows(ctx, k).posted); }});
    }
    return labels;
}

// Compile, the kind selections and Export beside the marks; the window opens
// on the flock and breed of the system parameters, compiled at once.
void dress(ui::MaintenanceBrowse& w, const State& state)
{
    // The view points at a procedure name constant, not at the state, so the buttons built from it
    // may keep it.
    const std::string_view procedure = state->procedure();
    const auto kind = [&w, procedure](const char* k) { return selectKind(w, procedure, k); };
    w.addButton(0, QStringLiteral("Select LNT"),
                state->commercial ? QString() : QStringLiteral("Select all the Lamb Notification Transactions"),
                kind("LNT"));
    w.addButton(1, QStringLiteral("Select CNT"),
                state->commercial ? QString() : QStringLiteral("Select all the Cancellation Notification Transactions"),
                kind("CNT"));
    // Compile and Export stand before Close.
    const auto beforeClose = [&w] { return w.buttonRow()->indexOf(w.closeButton()); };
    // The position is worked out anew for each button. If Close stands at 5, Compile goes in at 5
    // and pushes Close to 6, so Export then goes in at 6: between Compile and Close. A position
    // stored once would put Export ahead of Compile.
    w.addButton(beforeClose(), QStringLiteral("Compile"),
                    state->commercial ? QStringLiteral("Compile the Lamb, Cancellation and/or Transfer Notification Transactions")
                                      : QStringLiteral("Compile the Lamb and/or Cancellation Notification Transactions"),
                    [&w, state](const ui::Highlighted&) { compile(w, state); });
    QPushButton* exportButton =
        w.addButton(beforeClose(), QStringLiteral("Export"),
                    QStringLiteral("Export the Selected Transactions to a text\nfile ready for Transmission to Studbook."),
                    [&w, state](const ui::Highlighted& at) { exportRows(w, state, at); });
    exportButton->setStatusTip(QStringLiteral("Export the Selected Transactions to a text file"));
    // The control name must match the one in the rights list of exportMember and the one
    // exportRows requires. A different spelling in one place would separate the button from its
    // right.
    w.protectControl(exportButton, "ExportBtn");
    const ExportOpening opening = exportOpening(w.context(), state->commercial);
    // The entries are filled before the compile is queued, since compile takes its flock and breed
    // from them. The queued call has the window as its context object, so Qt drops it if the
    // window is destroyed first.
    common::showFlockAndBreed(w, opening.flock, opening.flockName, opening.breed, opening.breedName);
    // Once the window is on the screen, so that the compile's bar shows and
    // Close can stop it.
    if (opening.compileAtOnce)
        QMetaObject::invokeMethod(
            &w, [&w, state] { w.procedure().guard([&w, state] { compile(w, state); }); }, Qt::QueuedConnection);
}

// Turns the state into a definition that a general browse window can run. The state's flag must be
// final by now: the caption, the procedure, the marks and the breed rule are all fixed from it
// here, while dress keeps the shared state itself.
ui::BrowseMember exportMember(const State& state)
{
    const std::string procedure(state->procedure());
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = procedure;
    def.caption = state->commercial
                      ? QStringLiteral("Export Commercial Animal Lamb and/or Cancellation Notification Transactions (Voze)...")
                      : QStringLiteral("Export Lamb and/or Cancellation Notification Transactions...");
    def.listTip = QStringLiteral("Browsing Lamb/Cancellation/Transfer Notification Records");
    def.widthDlu = 560;
    def.heightDlu = 300;
    // Format and queue come from the same columns and have to change together.
    def.format = ui::groupedListFormat(columns());
    def.queue = ui::listQueueOf(columns());
    def.orders = listOrders();
    def.icons = notificationIcons();
    // The check behind these entries is the rule that compile applies again, so a breed that
    // passes on leaving the field is judged alike when Compile is pressed.
    def.header = common::flockBreedEntries(5, "@n_6", breedRule(state));
    def.updates = false;
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = procedure;
    // ExportBtn is listed here so that the right can be granted or refused; a refused control is
    // disabled.
    def.form.member.rights = RightsList{procedure, paddedControlList({"Access", "ExportBtn"}), RefusedControl::Disable,
                                        KitEntries{"", "", "", ""}};
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = notificationMarks(state->procedure());
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Transaction cannot be Exported")}};
    def.summaries = counters();
    def.dress = [state](ui::MaintenanceBrowse& w) { dress(w, state); };
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openNotificationExport(ui::ProcedureHost& host, bool commercial)
{
    // Shared ownership is needed because this function returns while the window is still open. The
    // definition's hook and the buttons made by dress hold copies, and the state goes when the
    // last of them does.
    auto state = std::make_shared<ExportWindow>();
    state->commercial = commercial;
    ui::BrowseMember def = exportMember(state);
    // Has to come before the next line, which moves the definition away.
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

// Ties procedure names to openers that the registry calls later, so each opener captures its
// values by copy. Openers of lasting windows return the widget; the intakes do all their work
// inside the call and return null.
void registerExchangeProcedures(ui::ProcedureRegistry& registry)
{
    // One opener serves two names: false gives the registered export and true the commercial one.
    for (const bool commercial : {false, true})
        registry.addWindow(q(commercial ? kCommercialExport : kRegisteredExport),
                           [commercial](ui::ProcedureHost& host, const QString&) -> QWidget* {
                               return openNotificationExport(host, commercial);
                           });
    // The intakes run from their file-type windows to the archive move; no window stays open.
    using Import = std::uint32_t (*)(DataContext&, const std::filesystem::path&, QWidget*, const std::filesystem::path&);
    // The two imports share a signature, so a table of name, kind and function pointer covers
    // both. Another import of that shape needs one more row and no new code.
    for (const auto& [procedure, kind, import] :
         {std::tuple{"ImpVozeCancellationResults", IntakeKind::Cancellations, Import{ImportVozeCancellationResults}},
          std::tuple{"ImpVozeLambNotificationResults", IntakeKind::Lambs, Import{ImportVozeLambNotificationResults}}})
        registry.addWindow(QString::fromLatin1(procedure),
                           [kind, import](ui::ProcedureHost& host, const QString&) -> QWidget* {
                               const std::filesystem::path settings = host.windowSettingsFile();
                               QWidget* parent = host.hostWidget();
                               // Returns after the whole intake has run, which is why the inner
                               // function may refer to host. Its count of changed records is not
                               // used here.
                               runIntake(host.context(), kind, settings, parent,
                                         [&host, settings, parent, import](const std::filesystem::path& csv) {
                                             return import(host.context(), settings, parent, csv);
                                         });
                               return nullptr;
                           });
    // Registered apart from the table because its import also takes the access control and a
    // flock, which does not fit the shared signature.
    registry.addWindow(QStringLiteral("ImpVozeAnimalInformation"), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        runAnimalInformationIntake(host);
        return nullptr;
    });
    // Unlike the intakes above it, this one opens a window that stays, so the widget is returned.
    registry.addWindow(q(kResultCapture),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* { return openResultCapture(host); });
}

}  // namespace vlk::exchange
