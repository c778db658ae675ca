#include "maintenance/ui/backupwindows.h"

#include "common/errorhandler.h"
#include "session/startupsettings.h"
#include "session/workfiles.h"
#include "maintenance/backup.h"
#include "maintenance/backupprogram.h"
#include "maintenance/backupremoval.h"
#include "maintenance/restore.h"
#include "maintenance/ui/backupframe.h"
#include "maintenance/ui/supervisorlogin.h"
#include "runtime/accesscontrol.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/heldrowlist.h"
#include "ui/windowplacement.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace vlk::maintenance {

namespace fs = std::filesystem;

using ui::FilterBox;
using ui::FilterButton;
using ui::FilterCell;
using ui::FilterDefinition;
using ui::FilterWindow;

namespace {

// A folder's path is read whole, as a long text is in every form.
const QString FolderRoom(60, QLatin1Char('x'));

std::string trimmedText(const FilterWindow& w, int id)
{
    return w.text(id).trimmed().toStdString();
}

// The bar fills for each file or table in turn, named above it: the share
// done of what it holds, in thousandths. One of unknown length (the check of
// a database, a server's table by its rows) moves round the bar a step each
// time the work tells how it goes.
constexpr std::int64_t kBarSteps = 1000;

class BarShare {
public:
    std::int64_t operator()(std::uint64_t done, std::uint64_t total)
    {
        if (total == 0) return round_ = (round_ + 1) % kBarSteps;
        return static_cast<std::int64_t>(std::min(done, total) * static_cast<std::uint64_t>(kBarSteps) / total);
    }

private:
    std::int64_t round_ = 0;
};

// Archive progress shown through the user port; Cancel stops the work.
ArchiveProgressFn archiveProgress(UserPort& port)
{
    return [&port, share = BarShare{}](const ArchiveProgress& p) mutable {
        return port.progressStep(share(p.done, p.total), p.entry);
    };
}

// A fatal table error has been shown and logged: the program ends.
void endAfterFatalError(BackupProgram& program)
{
    common::showTerminationText(program.port());
    program.endProgram = true;
}

// An entry left empty that the action needs: said, and the focus there.
void askFor(FilterWindow& w, UserPort& port, int id, std::string_view prompt)
{
    port.message(requiredText(fieldName(prompt)), "Warning", Icon::Exclamation, Button::Ok);
    w.focus(id);
}

FilterButton runButton(QString text, QString tip, QStyle::StandardPixmap icon = QStyle::SP_DialogApplyButton)
{
    return FilterButton{std::move(text), std::move(tip), {}, {}, icon};
}

FilterCell twoOptions(int id, const char* caption, const char* first, const char* second)
{
    return FilterCell::options(id, QString::fromLatin1(caption), {QString::fromLatin1(first), QString::fromLatin1(second)})
        .sideBySide()
        .spanning(2);
}

// The program's user type as an option's choice: none while blank.
int userTypeChoice(char userType)
{
    return userType == 'S' ? 0 : userType == 'B' ? 1 : -1;
}

char chosenUserType(const FilterWindow& w, int id)
{
    const int chosen = w.choice(id);
    return chosen == 1 ? 'B' : chosen == 0 ? 'S' : ' ';
}

FilterDefinition windowOf(BackupProgram& program, const char* procedure, const char* caption)
{
    FilterDefinition def;
    def.procedure = procedure;
    def.caption = QString::fromLatin1(caption);
    def.objectName = QString::fromLatin1(procedure);
    def.port = &program.port();
    return def;
}

// ---- Backup

constexpr const char* DestinationPrompt = "Backup Destination Folder .:";

// The destination as it is left and before the backup: a folder that does
// not exist is offered to be made, and emptied when it is not.
bool destinationAccepted(FilterWindow& w, UserPort& port)
{
    const std::string folder = trimmedText(w, BackupDestination);
    if (folder.empty()) {
        askFor(w, port, BackupDestination, DestinationPrompt);
        return false;
    }
    if (ensureBackupFolder(port, folder)) return true;
    w.setText(BackupDestination, {});
    w.focus(BackupDestination);
    return false;
}

// Backup pressed, the entry being typed in checked: true when the window is
// to close, the backup run through every data set.
bool backupPressed(BackupProgram& program, FilterWindow& w, bool& saved)
{
    program.method = w.choice(BackupMethod) == 1 ? 'M' : 'S';
    program.volumeSize = w.choice(BackupVolumeSize) == 1 ? '2' : '1';
    program.userType = chosenUserType(w, BackupUserType);
    // The folder shown as the window opened is checked as a typed one is.
    if (!destinationAccepted(w, program.port())) return false;
    BackupRequest request;
    request.programFolder = program.programFolder();
    request.destination = trimmedText(w, BackupDestination);
    request.method = program.method;
    request.volumeSize = program.volumeSize;
    request.userType = program.userType;
    request.askPassword = passwordDialog(&w);
    // A fatal table error ends the program through the window's barrier.
    BackupOutcome outcome;
    {
        ProgressScope progress(program.port(), "Backup Sheep Flock Data...", kBarSteps);
        outcome = backupAllDataSets(program.context(), program.port(), request, archiveProgress(program.port()));
        progress.finish();
    }
    if (outcome.sequence == 0 && !outcome.cancelled) return false;   // refused before any data set: try again
    session::removeEndedRunsWorkFiles(program.context(), program.programFolder());
    saved = outcome.saved > 0;
    return true;
}

FilterDefinition backupDefinition(BackupProgram& program, std::shared_ptr<bool> saved)
{
    FilterDefinition def = windowOf(program, "CreateVLKSBackup", "Backup Sheep Flock Data...");
    // Options passed on the command line are shown, not changed.
    const bool fixed = program.tail().given();
    // The folder the window opened with is checked by Backup, not as the
    // focus passes through it (or on to another window) unchanged.
    const QString shown = QString::fromStdString(program.backupFolder().string());
    FilterBox box;
    box.stretchColumn = 1;
    box.lines.push_back({FilterCell::label(QString::fromLatin1(DestinationPrompt)),
                         FilterCell::entry(BackupDestination, 128).roomFor(FolderRoom).onLeave(
                             [&program, shown](FilterWindow& w) {
                                 if (w.text(BackupDestination) != shown) destinationAccepted(w, program.port());
                             })});
    box.lines.push_back({twoOptions(BackupMethod, " Backup Method ", " Single File", " Multiple Volumes")
                             .onChoose([fixed](FilterWindow& w, int chosen) {
                                 w.setActive(BackupVolumeSize, !fixed && chosen == 1);
                             })});
    box.lines.push_back({twoOptions(BackupVolumeSize, " Max. Volume Size ", " 1 Megabyte", " 2 Megabyte")});
    box.lines.push_back({twoOptions(BackupUserType, " User Type ", " Single User", " Buro User")});
    def.boxes.push_back(std::move(box));
    def.runButton = runButton(QStringLiteral("&Backup"), QStringLiteral("Make a Backup of the Sheep Flock Data"));
    def.firstFocus = BackupDestination;

    def.display = [&program, fixed, shown](FilterWindow& w) {
        w.setText(BackupDestination, shown);
        w.setChoice(BackupMethod, program.method == 'M' ? 1 : 0);
        w.setChoice(BackupVolumeSize, program.volumeSize == '2' ? 1 : 0);
        w.setChoice(BackupUserType, userTypeChoice(program.userType));
        w.setActive(BackupMethod, !fixed);
        w.setActive(BackupUserType, !fixed);
        w.setActive(BackupVolumeSize, !fixed && program.method == 'M');
    };
    def.run = [&program, saved](FilterWindow& w) { return backupPressed(program, w, *saved); };
    def.closing = [&program, saved](FilterWindow&, int) {
        if (*saved) program.endProgram = true;
        program.tail() = CommandTail{};
    };
    return def;
}

// ---- Restore

// Restoring replaces the data set's tables: only a supervisor may, whoever
// started the program and however.
bool supervisorPresent(BackupFrame& frame, QWidget& window)
{
    AccessControl& access = frame.access();
    if (access.loggedIn() && access.isAdministrator()) return true;
    SupervisorLogInDialog login(access, &window);
    if (login.runModal() == QDialog::Accepted && access.isAdministrator()) return true;
    if (access.loggedIn()) access.logOut();
    frame.program().port().message(SupervisorOnlyText, "Warning", Icon::Exclamation, Button::Ok);
    return false;
}

// True when the window is to close: the restore ran, or the user gave it up.
bool restoreChosen(BackupFrame& frame, FilterWindow& w, bool& restored)
{
    BackupProgram& program = frame.program();
    program.method = w.choice(RestoreMethod) == 1 ? 'M' : 'S';
    program.userType = chosenUserType(w, RestoreUserType);
    UserPort& port = program.port();
    if (!supervisorPresent(frame, w)) return false;

    fs::path start = program.backupFolder();
    // Opening the folder tells why it cannot be used, where a mere test would not.
    std::error_code why;
    if (start.empty())
        why = std::make_error_code(std::errc::no_such_file_or_directory);
    else
        fs::directory_iterator probe(start, why);
    if (why) {
        port.message("The Default Backup Folder " + start.string() + " is not Accessible:\rError Message: " +
                         std::to_string(why.value()) + " - " + why.message() + "\r\r"
                     "The Program Folder will be used as Starting Point\rto Locate the desired Backup File. If the "
                     "Backup\ris Located on an External Device, Insert/Activate\rthe Device before you proceed to "
                     "Select the Backup File.\r",
                     "Warning", Icon::Exclamation, Button::Ok);
        start = program.programFolder();
    }
    const auto chosen = port.chooseFile("Select a Backup File...", start, restoreFileFilter(program.method == 'M'),
                                        false);
    if (!chosen) {
        port.message("File Dialog was Cancelled...\rThe Restore Function was Aborted", "Warning", Icon::Exclamation,
                     Button::Ok);
        return true;
    }
    if (!isVelkoraBackupName(*chosen)) {
        port.message(notVelkoraBackupText(*chosen), "Warning...", Icon::Exclamation, Button::Ok);
        return false;
    }
    const bool matching = backupMatchesDataFolder(*chosen, program.dataFolder());
    if (port.message(restoreQuestionText(*chosen, program.dataFolder(), matching), restoreQuestionCaption(matching),
                     matching ? Icon::Question : Icon::Exclamation, Button::Yes | Button::No, Button::Yes)
        != Button::Yes)
        return true;
    RestoreRequest request;
    request.archive = *chosen;
    request.dataFolder = program.dataFolder();
    request.programFolder = program.programFolder();
    request.userType = program.userType == 'B' ? session::UserType::BuroUser : session::UserType::SingleUser;
    request.access = &frame.access();
    request.askPassword = passwordDialog(&w);
    RestoreResult result;
    {
        ProgressScope progress(port, "Restore Sheep Flock Data...", kBarSteps);
        result = restoreFromArchive(request, [&progress, share = BarShare{}](const RestoreProgress& p) mutable {
            return progress.step(share(p.done, p.total), p.item);
        });
    }
    // Its outcome is said with the window's one icon, the success as a failure.
    for (const RestoreMessage& message : result.messages)
        port.message(message.text, message.caption, Icon::Exclamation, Button::Ok);
    restored = result.ok;
    return true;
}

FilterDefinition restoreDefinition(BackupFrame& frame, std::shared_ptr<bool> restored)
{
    BackupProgram& program = frame.program();
    FilterDefinition def = windowOf(program, "RestoreVLKSTables", "Restore Sheep Flock Data from a Backup File...");
    const bool fixed = program.tail().given();
    FilterBox box;
    box.lines.push_back({twoOptions(RestoreMethod, " Backup Method Used ", " Single File", " Multiple Volumes")});
    box.lines.push_back({twoOptions(RestoreUserType, " User Type ", " Single User", " Buro User")});
    def.boxes.push_back(std::move(box));
    def.runButton = runButton(QStringLiteral("&Restore"), QStringLiteral("Restore the Sheep Flock Data"));
    def.display = [&program, fixed](FilterWindow& w) {
        w.setChoice(RestoreMethod, program.method == 'M' ? 1 : 0);
        w.setChoice(RestoreUserType, userTypeChoice(program.userType));
        w.setActive(RestoreMethod, !fixed);
        w.setActive(RestoreUserType, !fixed);
    };
    def.run = [&frame, restored](FilterWindow& w) { return restoreChosen(frame, w, *restored); };
    def.closing = [&program, restored](FilterWindow&, int) {
        if (*restored) program.endProgram = true;
        program.tail() = CommandTail{};
    };
    return def;
}

// ---- Removal of old backups

constexpr const char* FolderPrompt = "Backup Folder Name .:";
constexpr const char* DatePrompt = "File Remove Date .:";
constexpr const char* RemoveDatePicture = "@d06B";
constexpr const char* OldBackupsFormat =
    "120L(2)|M~Name~@s255@44L(2)|M~Date~@d06@28L(2)|M~Time~@t1@56R(2)|M~Size~@n13@";

// The folder, the date and the list compiled from them: the removal asks
// about and deletes exactly what was listed, from where it was listed, before
// the date it was listed for, whatever the entries hold since.
struct RemoveState {
    fs::path listedFolder;
    Date listedBefore;
    std::vector<OldBackup> listed;
};

bool folderExists(FilterWindow& w, UserPort& port)
{
    std::error_code ec;
    const fs::path folder = trimmedText(w, RemoveFolder);
    if (fs::is_directory(folder, ec)) return true;
    port.message("The Backup Folder: " + folder.string() + " does not Exist", "Warning", Icon::Exclamation, Button::Ok);
    w.setText(RemoveFolder, {});
    w.focus(RemoveFolder);
    return false;
}

Date removeDate(const FilterWindow& w)
{
    return w.date(RemoveDate).value_or(Date{});
}

void compileList(FilterWindow& w, RemoveState& state)
{
    state.listedFolder = trimmedText(w, RemoveFolder);
    state.listedBefore = removeDate(w);
    state.listed = listOldBackups(state.listedFolder, state.listedBefore);
    std::vector<ui::ListRow> rows;
    rows.reserve(state.listed.size());
    for (const OldBackup& b : state.listed)
        rows.push_back({{QString::fromStdString(b.name), QString::fromStdString(formatPicture(b.date, "@d06B")),
                         QString::fromStdString(formatPicture(b.time, "@t1")), QString::number(b.size)}});
    ui::HeldRowList& list = *w.heldRows(RemoveList);
    list.setRows(std::move(rows));
    w.setText(RemoveListed, QString::number(state.listed.size()));
    if (state.listed.empty()) return;
    ui::showColumnsWholeAtTheirWidths(*list.table());
    list.setMinimumWidth(std::max(list.minimumWidth(), list.table()->minimumWidth()));
    // The list's room grows with it, inside the frame as on its own: the
    // window is no narrower than its layout now wants (its caption's width
    // being the least it was given).
    w.layout()->activate();
    w.setMinimumWidth(std::max(w.minimumWidth(), w.minimumSizeHint().width()));
    QWidget* room = w.parentWidget() ? w.parentWidget() : &w;
    if (const int wanted = room->minimumSizeHint().width(); room->width() < wanted) {
        room->resize(wanted, room->height());
        // Widened, it stays in sight: moved back inside the frame, not behind its scroll bars.
        if (const QRect inside = ui::roomOf(*room); !inside.isNull()) ui::keepInside(*room, inside);
    }
}

void focusList(FilterWindow& w)
{
    w.heldRows(RemoveList)->table()->setFocus(Qt::OtherFocusReason);
}

// Compile pressed: the list compiled once the folder and the date stand.
bool compilePressed(UserPort& port, FilterWindow& w, RemoveState& state)
{
    if (trimmedText(w, RemoveFolder).empty()) {
        askFor(w, port, RemoveFolder, FolderPrompt);
        return false;
    }
    if (!folderExists(w, port)) return false;
    if (removeDate(w).isNull()) {
        askFor(w, port, RemoveDate, DatePrompt);
        return false;
    }
    compileList(w, state);
    focusList(w);
    return false;
}

FilterDefinition removeDefinition(BackupProgram& program, std::shared_ptr<RemoveState> state)
{
    FilterDefinition def = windowOf(program, "RemoveBackupFiles", "Remove Old Backup Files from Backup Folder...");
    UserPort& port = program.port();
    const QString shown = QString::fromStdString(program.backupFolder().string());
    FilterBox box;
    box.stretchColumn = 2;
    // A folder changed and accepted compiles the list at once; one that does
    // not exist is emptied. The folder the window opened with waits for Compile.
    box.lines.push_back(
        {FilterCell::label(QString::fromLatin1(FolderPrompt)),
         FilterCell::entry(RemoveFolder, 128)
             .spanning(2)
             .roomFor(FolderRoom)
             .tipped(QStringLiteral("Backup Folder Name"))
             .onLeave([&port, state, shown](FilterWindow& w) {
                 if (w.text(RemoveFolder) == shown || trimmedText(w, RemoveFolder).empty() || !folderExists(w, port))
                     return;
                 if (!removeDate(w).isNull()) compileList(w, *state);
             })});
    // The date accepted compiles the list and goes there; without a folder, to the folder.
    box.lines.push_back({FilterCell::label(QString::fromLatin1(DatePrompt)),
                         FilterCell::entry(RemoveDate, 10)
                             .through(RemoveDatePicture)
                             .tipped(QStringLiteral("Remove Backup Files Created Prior to the Date Supplied"))
                             .onLeave([state](FilterWindow& w) {
                                 if (trimmedText(w, RemoveFolder).empty()) {
                                     w.focus(RemoveFolder);
                                     return;
                                 }
                                 if (removeDate(w).isNull()) return;
                                 compileList(w, *state);
                                 focusList(w);
                             })});
    box.lines.push_back({FilterCell::label(QStringLiteral("Backup Files Listed .:")),
                         FilterCell::display(RemoveListed).roomFor(QStringLiteral("999999"))});
    box.lines.push_back({FilterCell::heldRows(RemoveList, OldBackupsFormat).spanning(3)});
    def.boxes.push_back(std::move(box));
    def.enterChecks = true;
    def.firstFocus = RemoveFolder;
    def.runButton = runButton(QStringLiteral("C&ompile"), QStringLiteral("Compile a List of Backup Files"));
    def.secondRunButton = runButton(QStringLiteral("Remove"), QStringLiteral("Remove Old Backup Files from Backup Folder"),
                                    QStyle::SP_TrashIcon);

    def.display = [shown](FilterWindow& w) {
        w.setText(RemoveFolder, shown);
        const QDate monthAgo = QDate::currentDate().addDays(-30);
        w.setDate(RemoveDate, Date::fromYmd(monthAgo.year(), monthAgo.month(), monthAgo.day()));
        w.setText(RemoveListed, QStringLiteral("0"));
    };
    def.run = [&port, state](FilterWindow& w) { return compilePressed(port, w, *state); };
    def.secondRun = [&port, state](FilterWindow& w) {
        // Before any compile nothing is listed, and the date is the entry's.
        const Date before = state->listedBefore.isNull() ? removeDate(w) : state->listedBefore;
        const int removed = removeOldBackups(port, state->listedFolder, state->listed, before);
        w.setText(RemoveListed, QString::number(removed));
        return true;
    };
    return def;
}

}  // namespace

ServerPasswordAsk passwordDialog(QWidget* parent)
{
    return [parent](const std::string& prompt) -> std::optional<std::string> {
        bool ok = false;
        const QString typed = QInputDialog::getText(parent, QStringLiteral("Database Server"),
                                                    QString::fromStdString(prompt), QLineEdit::Password, {}, &ok);
        if (!ok || typed.isEmpty()) return std::nullopt;
        return typed.toStdString();
    };
}

FilterWindow* makeBackupWindow(BackupFrame& frame)
{
    BackupProgram& program = frame.program();
    auto* w = new FilterWindow(backupDefinition(program, std::make_shared<bool>(false)));
    w->procedure().setOnHalt([&program] { endAfterFatalError(program); });
    w->open();
    return w;
}

FilterWindow* makeRestoreWindow(BackupFrame& frame)
{
    const bool fixed = frame.program().tail().given();
    auto* w = new FilterWindow(restoreDefinition(frame, std::make_shared<bool>(false)));
    w->open();
    // Started by the main program: straight to choosing the backup file.
    if (fixed) QTimer::singleShot(0, w, [w] { w->runPressed(); });
    return w;
}

FilterWindow* makeRemoveWindow(BackupFrame& frame)
{
    auto* w = new FilterWindow(removeDefinition(frame.program(), std::make_shared<RemoveState>()));
    // An archive's name is read whole before it is removed: the list opens
    // as wide as this data set's names, and widens for any longer one found.
    QTableView& table = *w->heldRows(RemoveList)->table();
    const std::string typical = backupArchiveName('S', dataFolderName(frame.program().dataFolder().string()),
                                                  Date::fromYmd(2000, 12, 28), 88);
    table.setColumnWidth(0, std::max(table.columnWidth(0),
                                     table.fontMetrics().horizontalAdvance(QString::fromStdString(typical)) +
                                         2 * table.style()->pixelMetric(QStyle::PM_HeaderMargin)));
    w->heldRows(RemoveList)->setMinimumWidth(w->heldRows(RemoveList)->sizeHint().width());
    w->open();
    return w;
}

}  // namespace vlk::maintenance
