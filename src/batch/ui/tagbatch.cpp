// BatchUpdateRFIDTagNumbers: the window's own rows compiled through the flock
// and tag filter or imported from the hand-held reader's tag file, each
// given its new tag typed into its tag cell or read with the tag reader,
// posted to the animals in one pass and the changes printed.
#include <QHBoxLayout>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/frame/reprobatch.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "batch/groups/tagbatch.h"
#include "batch/groups/tagfileimport.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/batchlist.h"
#include "batch/ui/groupbatchfilter.h"
#include "batch/ui/groupbatchwindows.h"
#include "devices/ui/lftagreader.h"
#include "devices/ui/uhftagprogramming.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reportengine/viewreport.h"
#include "reports/registers/tagimportlog.h"
#include "reports/registers/tagnumberlist.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/errormanager.h"
#include "runtime/relationmanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/singlerecordform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The flock batch's columns with the tag after the identity and the tag as
// compiled carried unseen.
std::vector<BatchColumn> tagBatchColumns()
{
    std::vector<BatchColumn> list = flockBatchColumns();
    list.insert(list.begin() + 1, BatchColumn{"RFID Tag", "Number", WRK2::ELTNUMB, 24, "s24"});
    list.push_back({"", "", WRK2::ELTNUMB_ORIG, 0, "s24"});
    return list;
}

std::vector<ui::BrowseOrder> tagBatchOrders()
{
    return {ui::BrowseOrder{QStringLiteral("Identity No"), WRK2::STRSORTK, ui::LocatorKind::Entry, WRK2::STRSORT.index,
                            {}, QStringLiteral("Find By Identity Number .:")},
            ui::BrowseOrder{QStringLiteral(" RFID Tag"), WRK2::ELTNUMBK, ui::LocatorKind::Entry, WRK2::ELTNUMB.index,
                            {}, QStringLiteral("Find by RFID Tag Number .:")}};
}

// The tag cell, edited in place: a tag other than the one compiled marks the row.
void tagCell(ui::BrowseMember& def)
{
    def.updates = true;
    def.edits = true;
    def.editInPlace = true;
    def.editTip = QStringLiteral("Type the new RFID Tag Number of the highlighted Animal");
    ui::FormField tag{WRK2::ELTNUMB, QStringLiteral("Number"), QStringLiteral("The animal's new RFID tag number")};
    // A typed tag's refusals come under the batch's own caption, "Warning...".
    tag.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        const auto& row = *static_cast<const WRK2::Record*>(form.record());
        const auto refusal = typedTagRefusal(form.context(), row.ANIMNUMB, text.trimmed().toStdString());
        if (!refusal) return std::nullopt;
        form.context().errors().port().message(*refusal, "Warning...", Icon::Exclamation, Button::Ok);
        return std::string();
    };
    def.form.fields = {tag};
    def.form.member.change = [](DataContext& ctx, void* record, void* asRead) {
        auto& row = *static_cast<WRK2::Record*>(record);
        row.ELTNUMB = std::string(clip(row.ELTNUMB));
        if (row.ELTNUMB != clip(row.ELTNUMB_ORIG)) {
            row.SELECTED = 1;
            row.POSTED = kPending;
        }
        return ctx.relation(WRKTAB02::decl()).updateIfUnchanged(asRead);
    };
}

// The tag button: the highlighted row's new tag read from the low-frequency
// reader, or a new high-frequency tag programmed with its new identity.
void recordTag(ui::MaintenanceBrowse& browse, const ui::Highlighted& at)
{
    if (!at.record) return;
    DataContext& ctx = browse.context();
    const auto& row = *static_cast<const WRK2::Record*>(at.record);
    std::string tag;
    std::string identity = std::string(clip(row.IDENNUMB));
    const std::string type(clip(GBL.TAGTYPE));
    std::uint8_t got = 0;
    if (type == "H")
        got = devices::ProgramUHFTagOldAnimals(ctx, row.ANIMNUMB, identity, tag, &browse);
    else if (type == "L")
        got = devices::ReadLowFrequencyTagNumbers(ctx, tag, nullptr, &browse);
    if (got != 1) return;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, TagBatchProcedure, 9, "WRKTAB02");
    auto rows = ctx.access<WRKTAB02>();
    if (const int rc = rows->fetchRowid(at.rowid); rc != 0)
        common::haltOnFailedRead(rows.manager(), TagBatchProcedure, 9, rc, "Unable to Update Work Table Record");
    rows.rec().ELTNUMB = tag;
    if (type == "H") rows.rec().IDENNUMB = identity;
    rows.rec().SELECTED = 1;
    rows.rec().POSTED = kPending;
    if (const int rc = rows->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, TagBatchProcedure, 9, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table Record");
    common::commitOrHalt(scope, ctx, TagBatchProcedure, 9, "WRKTAB02");
}

// The general import and archive folders of the folder paths.
struct ImportFolders {
    std::filesystem::path import, archive;
};
ImportFolders importFolders(DataContext& ctx)
{
    auto paths = ctx.access<SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    if (paths->next() != 0) return {};
    return {std::string(clip(paths.rec().GENDIRIMP)), std::string(clip(paths.rec().GENDIRARC))};
}

// The marked rows posted, as the group batches post: the right asked here,
// the pass on the browse's worker under its bar, which Close or Escape stops
// with nothing posted (the window then closes). Whether it ran to its end.
bool postTags(ui::MaintenanceBrowse& browse, bool& changesPosted)
{
    const std::string tagType(clip(GBL.TAGTYPE));
    const PassOnWorker pass = postOnWorker(browse, browse.accessControl(), TagBatchProcedure,
                                           [&](DataContext& worker, const std::function<void()>& step) {
                                               return postTagPass(worker, tagType, step);
                                           });
    if (pass.outcome.posted > 0) changesPosted = true;
    return pass.whole || pass.outcome.notAllowed;
}

// New tags not posted yet are offered for posting before they would be lost;
// false when that posting was stopped (the window closes).
bool offerPendingPost(ui::MaintenanceBrowse& browse, bool& changesPosted)
{
    DataContext& ctx = browse.context();
    if (countSelected(ctx, TagBatchProcedure) == 0) return true;
    if (ctx.errors().port().message("There is Newly Recorded Tags that was not Posted...\r\r\tto Post the changes "
                                    "answer \"Yes\"...\r\tOtherwise it would be lost!",
                                    "Warning", Icon::Exclamation, Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return true;
    return postTags(browse, changesPosted);
}

// The file's lines read into the rows on the worker of the import's own
// window, under its bar and the file's name; nullopt when the user closed it
// as they were read, which leaves no row.
std::optional<TagImport> readTagFile(ui::MaintenanceBrowse& browse, const std::filesystem::path& file)
{
    DataContext& ctx = browse.context();
    constexpr int kProgressText = 1;
    ui::FilterDefinition def;
    def.procedure = std::string(TagImportProcedure);
    def.settingsFile = browse.procedure().settingsFile();
    def.port = &ctx.errors().port();
    def.caption = QStringLiteral("Import Tag Numbers Recorded by the Agrident APR600 Equipment...");
    ui::FilterBox box;
    box.lines.push_back({ui::FilterCell::display(kProgressText).roomFor(QString(90, QLatin1Char('n')))});
    def.boxes.push_back(std::move(box));
    const QString importing = QString::fromStdString("Importing: " + file.string());
    def.display = [importing](ui::FilterWindow& w) {
        if (!w.working()) w.setText(kProgressText, importing);
    };
    def.progress = true;
    // Opening presses Import; Close, Escape or the close box stops it.
    def.runsOnOpening = true;
    def.runButton = ui::FilterButton{QStringLiteral("&Import"), QStringLiteral("Import the Tag Numbers File"), {},
                                     QStringLiteral("document-import"), QStyle::SP_DialogApplyButton};
    def.cancelButton.text = QStringLiteral("&Close");
    def.cancelButton.tip = QStringLiteral("Stop the Import: no Tag Number is listed");
    def.cancelTakesFocus = true;
    std::optional<TagImport> done;
    def.run = [&ctx, &file, &done](ui::FilterWindow& w) {
        TagImport read;
        if (!w.runOnWorker(ctx, [&](DataContext& worker, WorkerProgress& progress) {
                progress.setText("Importing: " + file.string());
                read = ImportAgridentAPR600CSVFile(worker, file, &progress);
            }, kProgressText))
            return false;
        done = read;
        return true;
    };
    {
        ui::FilterWindow window(std::move(def), &browse);
        window.open();
        window.runModal();
        window.procedure().passHaltOn();
    }
    // Closed as the import ended, it lists nothing all the same.
    if (!done) {
        common::EMPTYWORKTABLE02(ctx, TagImportProcedure);
        common::EMPTYWORKTABLE01(ctx, TagImportProcedure);
    }
    return done;
}

// Import: the reader's tag file chosen in the import folder, its lines read
// into the rows and what was received, recorded and refused told. False
// when the list was kept as it stood (a pending post stopped, or the rows
// kept).
bool importTags(ui::MaintenanceBrowse& browse, bool& changesPosted,
                const std::function<void(ui::MaintenanceBrowse&)>& changes)
{
    DataContext& ctx = browse.context();
    UserPort& port = ctx.errors().port();
    if (!offerPendingPost(browse, changesPosted)) return false;
    if (!clearForTagImport(ctx, changesPosted, [&] { changes(browse); })) return false;
    const ImportFolders folders = importFolders(ctx);
    const auto file = port.chooseFile("Select the Agrident APR600 Tag Numbers File...", folders.import,
                                      "Comma Separator Value (*.CSV) File|*.CSV", false);
    if (!file) return true;
    const std::optional<TagImport> read = readTagFile(browse, *file);
    if (!read) return true;
    const TagImport& done = *read;
    if (!done.fileError.empty()) {
        port.message("The Tag Numbers File could not be read:\r" + done.fileError + "\r\rNothing was Imported.",
                     "Warning", Icon::Exclamation, Button::Ok);
        return true;
    }
    port.message("Import Records Received\t= " + std::to_string(done.received) + "\rImport Records Recorded\t= " +
                     std::to_string(done.recorded) + "\rRejected Records\t\t= " + std::to_string(done.rejected),
                 "Warning", Icon::Exclamation, Button::Ok);
    if (done.rejected != 0) {
        ui::QtReportHost host(port, browse.procedure().settingsFile(), &browse);
        reports::PrintAPR600ImportErrorLog(ctx, host, file->string());
    }
    if (done.recorded != 0) offerArchiveMove(port, *file, folders.import, folders.archive);
    return true;
}

// The list of every row's animal with its identity and tag as now stored,
// in the order the user chooses.
void printTagNumberList(ui::MaintenanceBrowse& browse)
{
    DataContext& ctx = browse.context();
    ui::FilterDefinition def;
    def.procedure = "PrtVID_EID_RFIDTagNumbers";
    def.settingsFile = browse.procedure().settingsFile();
    def.port = &ctx.errors().port();
    def.caption = QStringLiteral("Print the PRX VID & EID Numbers of Animals with a RFID Tag...");
    ui::FilterBox box;
    box.lines = {{ui::FilterCell::options(1, QStringLiteral(" Report Sort Options "),
                                          {QStringLiteral(" PRX Identity Number"),
                                           QStringLiteral(" RFID/Electronic Tag Number")})}};
    def.boxes = {box};
    def.progress = true;
    def.runButton = ui::FilterButton{QStringLiteral("&Print"), QStringLiteral("Print the Animals of the Browse List"),
                                     {}, QStringLiteral("document-print"), QStyle::SP_DialogApplyButton};
    def.cancelButton.text = QStringLiteral("Close");
    def.display = [](ui::FilterWindow& w) {
        if (w.choice(1) < 0) w.setChoice(1, 0);
    };
    def.run = [&ctx, &browse](ui::FilterWindow& w) {
        const auto sort = static_cast<std::uint8_t>(w.choice(1) == 1 ? 2 : 1);
        if (fillTagNumberList(ctx, sort) == 0) {
            ctx.errors().port().message("There is not Animals in the Browse List to Print", "Warning...",
                                        Icon::Exclamation, Button::Ok);
            return true;
        }
        ui::QtReportHost host(ctx.errors().port(), browse.procedure().settingsFile(), &w);
        reports::PrintVID_EID_RFIDTagNumbers(ctx, host, sort);
        return true;
    };
    ui::FilterWindow window(def, &browse);
    window.open();
    window.runModal();
    window.procedure().passHaltOn();
}

// Print: all the animals of the list, or only the tags posted.
void choosePrint(ui::MaintenanceBrowse& browse, bool& changesPosted,
                 const std::function<void(ui::MaintenanceBrowse&)>& changes)
{
    ui::FilterDefinition def;
    def.procedure = std::string(TagBatchProcedure) + "Print";
    def.settingsFile = browse.procedure().settingsFile();
    def.caption = QStringLiteral("Report Type Question...");
    ui::FilterBox box;
    box.lines = {{ui::FilterCell::label(
                     QStringLiteral("Print all Animals in Browse List or Only the Posted Tag Number Changes?"))},
                 {ui::FilterCell::options(1, {}, {QStringLiteral("&All Animals"), QStringLiteral("&Tag Number Changes")})}};
    def.boxes = {box};
    def.runButton = ui::FilterButton{QStringLiteral("&OK"), {}, {}, {}, QStyle::SP_DialogOkButton};
    def.cancelButton.text = QStringLiteral("Abort");
    int chosen = -1;
    def.display = [](ui::FilterWindow& w) {
        if (w.choice(1) < 0) w.setChoice(1, 0);
    };
    def.run = [&chosen](ui::FilterWindow& w) {
        chosen = w.choice(1);
        return true;
    };
    {
        ui::FilterWindow window(def, &browse);
        window.open();
        window.runModal();
        window.procedure().passHaltOn();
    }
    if (chosen == 0) printTagNumberList(browse);
    if (chosen == 1) {
        changes(browse);
        changesPosted = false;
    }
}

// The changes posted since the last print, or "no records" when none were.
void printTagChanges(ui::MaintenanceBrowse& browse)
{
    DataContext& ctx = browse.context();
    if (buildTagChangeLog(ctx) == 0) {
        reports::tellNoRecords(ctx.errors().port());
        return;
    }
    ui::QtReportHost host(ctx.errors().port(), browse.procedure().settingsFile(), &browse);
    reports::PrintRFIDTagNumberChanges(ctx, host);
}

ui::BrowseMember tagBatchMember()
{
    GroupBatchWindow window;
    window.procedure = std::string(TagBatchProcedure);
    window.caption = QStringLiteral("Batch Update the RFID Tag Numbers");
    window.columns = tagBatchColumns();
    window.orders = tagBatchOrders();
    window.printQuestion = TagPrintQuestion;
    window.printQuestionIcon = Icon::Exclamation;
    window.compileTip = QStringLiteral("Compile the RFID Tag Number Browse List");
    window.postTip = QStringLiteral("Post RFID Tag Number Changes");
    window.printTip = QStringLiteral("Print the Posted RFID Tag Number Changes");
    window.compile = [](ui::MaintenanceBrowse& browse) {
        return runGroupFilter(browse.context(), {GroupKind::WhereIs, true}, browse.procedure().settingsFile(), &browse);
    };
    window.post = [](ui::MaintenanceBrowse& browse) {
        if (!checkTagPosting(browse.context(), false)) return false;
        bool posted = false;
        postTags(browse, posted);
        return posted;
    };
    window.print = printTagChanges;
    const std::shared_ptr<bool> changesPosted = window.changesPosted;
    window.printPressed = [changesPosted, changes = window.print](ui::MaintenanceBrowse& browse) {
        choosePrint(browse, *changesPosted, changes);
    };
    const auto changes = window.print;
    ui::BrowseMember def = batchWindowMember(std::move(window));
    tagCell(def);
    const auto closing = def.closing;
    def.closing = [closing, changesPosted](ui::MaintenanceBrowse& browse) {
        offerPendingPost(browse, *changesPosted);
        closing(browse);
    };
    const auto dressed = def.dress;
    def.dress = [dressed, changesPosted, changes](ui::MaintenanceBrowse& browse) {
        dressed(browse);
        const int at = browse.closePlace() - 2;
        browse.addButton(at, QStringLiteral("&Import"),
                         QStringLiteral("Import Tag Numbers recorded by the Agrident APR600 (CSV File)"),
                         [&browse, changesPosted, changes](const ui::Highlighted&) {
                             // Refreshed whatever the import did: the questions before it may empty the list.
                             const bool imported = importTags(browse, *changesPosted, changes);
                             browse.browse().refresh();
                             browse.refreshSummaries();
                             if (imported) browse.browse().setCurrentRow(0);
                         });
        browse.addButton(at + 1, QStringLiteral("&Tag"), QStringLiteral("Record a new RFID Tag Number"),
                         [&browse](const ui::Highlighted& where) {
                             recordTag(browse, where);
                             browse.browse().refresh();
                             browse.refreshSummaries();
                         });
    };
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openTagBatch(ui::ProcedureHost& host)
{
    return openBatchWindow(host, tagBatchMember());
}

}  // namespace vlk::batch
