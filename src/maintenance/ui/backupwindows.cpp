#include "maintenance/ui/backupwindows.h"

#include "common/errorhandler.h"
#include "session/startupsettings.h"
#include "session/workfiles.h"
#include "maintenance/backup.h"
#include "maintenance/backupprogram.h"
#include "maintenance/restore.h"
#include "maintenance/ui/backupframe.h"
#include "maintenance/ui/supervisorlogin.h"
#include "runtime/accesscontrol.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "ui/focushighlight.h"
#include "ui/procedurewindow.h"
#include "ui/windowplacement.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vlk::maintenance {

namespace fs = std::filesystem;

namespace {

QGroupBox* optionGroup(const QString& title, QRadioButton* first, QRadioButton* second, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

QPushButton* button(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

std::string text(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

// Archive progress shown through the user port; Cancel stops the work.
ArchiveProgressFn archiveProgress(UserPort& port)
{
    return [&port](const ArchiveProgress& p) {
        return port.progressStep(static_cast<std::int64_t>(p.done), p.entry);
    };
}

// A fatal table error has been shown and logged: the program ends.
void endAfterFatalError(BackupProgram& program)
{
    common::showTerminationText(program.port());
    program.endProgram = true;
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

QWidget* makeBackupWindow(BackupFrame& frame)
{
    return new BackupWindow(frame);
}

QWidget* makeRestoreWindow(BackupFrame& frame)
{
    return new RestoreWindow(frame);
}

QWidget* makeRemoveWindow(BackupFrame& frame)
{
    return new RemoveBackupFilesWindow(frame);
}

BackupWindow::BackupWindow(BackupFrame& frame, QWidget* parent)
    : QWidget(parent),
      procedure_(new ui::ProcedureWindow(*this, "CreateVLKSBackup")),
      program_(frame.program()),
      destination_(new QLineEdit(QString::fromStdString(frame.program().backupFolder().string()), this)),
      singleFile_(new QRadioButton(QStringLiteral(" Single File"), this)),
      multipleVolumes_(new QRadioButton(QStringLiteral(" Multiple Volumes"), this)),
      oneMegabyte_(new QRadioButton(QStringLiteral(" 1 Megabyte"), this)),
      twoMegabyte_(new QRadioButton(QStringLiteral(" 2 Megabyte"), this)),
      singleUser_(new QRadioButton(QStringLiteral(" Single User"), this)),
      buroUser_(new QRadioButton(QStringLiteral(" Buro User"), this)),
      backup_(button(QStringLiteral("&Backup"), QStringLiteral("Make a Backup of the Sheep Flock Data"), this))
{
    procedure_->setOnHalt([this] { endAfterFatalError(program_); });
    setObjectName(QStringLiteral("CreateVLKSBackup"));
    setWindowTitle(QStringLiteral("Backup Sheep Flock Data..."));
    destination_->setMaxLength(128);
    // A folder's path is read whole, as a long text is in every form.
    destination_->setMinimumWidth(destination_->fontMetrics().averageCharWidth() * 60);
    method_ = optionGroup(QStringLiteral(" Backup Method "), singleFile_, multipleVolumes_, this);
    volumeSize_ = optionGroup(QStringLiteral(" Max. Volume Size "), oneMegabyte_, twoMegabyte_, this);
    userType_ = optionGroup(QStringLiteral(" User Type "), singleUser_, buroUser_, this);
    (program_.method == 'M' ? multipleVolumes_ : singleFile_)->setChecked(true);
    (program_.volumeSize == '2' ? twoMegabyte_ : oneMegabyte_)->setChecked(true);
    if (program_.userType == 'S') singleUser_->setChecked(true);
    if (program_.userType == 'B') buroUser_->setChecked(true);
    // Options passed on the command line are shown, not changed.
    const bool fixed = program_.tail().given();
    method_->setEnabled(!fixed);
    userType_->setEnabled(!fixed);
    volumeSize_->setEnabled(!fixed && program_.method == 'M');

    auto* cancel = button(QStringLiteral("Cancel"), {}, this);
    connect(multipleVolumes_, &QRadioButton::toggled, this, &BackupWindow::methodChosen);
    connect(destination_, &QLineEdit::editingFinished, this, &BackupWindow::acceptDestination);
    procedure_->on(backup_, &QPushButton::clicked, [this] { startBackup(); });
    connect(cancel, &QPushButton::clicked, this, &BackupWindow::close);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Backup Destination Folder .:"), destination_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backup_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(method_);
    layout->addWidget(volumeSize_);
    layout->addWidget(userType_);
    layout->addLayout(buttons);
    procedure_->highlightFocus();
}

void BackupWindow::methodChosen()
{
    volumeSize_->setEnabled(method_->isEnabled() && multipleVolumes_->isChecked());
}

void BackupWindow::acceptDestination()
{
    const std::string folder = text(destination_);
    if (folder.empty()) return;
    if (!ensureBackupFolder(program_.port(), folder)) destination_->clear();
}

void BackupWindow::startBackup()
{
    program_.method = multipleVolumes_->isChecked() ? 'M' : 'S';
    program_.volumeSize = twoMegabyte_->isChecked() ? '2' : '1';
    program_.userType = buroUser_->isChecked() ? 'B' : singleUser_->isChecked() ? 'S' : ' ';
    const std::string folder = text(destination_);
    if (folder.empty() || !ensureBackupFolder(program_.port(), folder)) {
        destination_->clear();
        destination_->setFocus();
        return;
    }
    BackupRequest request;
    request.programFolder = program_.programFolder();
    request.destination = folder;
    request.method = program_.method;
    request.volumeSize = program_.volumeSize;
    request.userType = program_.userType;
    request.askPassword = passwordDialog(this);
    // A fatal table error ends the program through the window's barrier.
    BackupOutcome outcome;
    {
        ProgressScope progress(program_.port(), "Backup Sheep Flock Data...", 0);
        outcome = backupAllDataSets(program_.context(), program_.port(), request, archiveProgress(program_.port()));
        progress.finish();
    }
    if (outcome.sequence == 0 && !outcome.cancelled) return;   // refused before any data set: try again
    session::removeEndedRunsWorkFiles(program_.context(), program_.programFolder());
    saved_ = outcome.saved > 0;
    close();
}

void BackupWindow::closeEvent(QCloseEvent* event)
{
    if (saved_) program_.endProgram = true;
    program_.tail() = CommandTail{};
    QWidget::closeEvent(event);
}

RestoreWindow::RestoreWindow(BackupFrame& frame, QWidget* parent)
    : QWidget(parent),
      procedure_(new ui::ProcedureWindow(*this, "RestoreVLKSTables")),
      frame_(frame),
      program_(frame.program()),
      singleFile_(new QRadioButton(QStringLiteral(" Single File"), this)),
      multipleVolumes_(new QRadioButton(QStringLiteral(" Multiple Volumes"), this)),
      singleUser_(new QRadioButton(QStringLiteral(" Single User"), this)),
      buroUser_(new QRadioButton(QStringLiteral(" Buro User"), this)),
      restore_(button(QStringLiteral("&Restore"), QStringLiteral("Restore the Sheep Flock Data"), this))
{
    setObjectName(QStringLiteral("RestoreVLKSTables"));
    setWindowTitle(QStringLiteral("Restore Sheep Flock Data from a Backup File..."));
    method_ = optionGroup(QStringLiteral(" Backup Method Used "), singleFile_, multipleVolumes_, this);
    userType_ = optionGroup(QStringLiteral(" User Type "), singleUser_, buroUser_, this);
    (program_.method == 'M' ? multipleVolumes_ : singleFile_)->setChecked(true);
    if (program_.userType == 'S') singleUser_->setChecked(true);
    if (program_.userType == 'B') buroUser_->setChecked(true);
    const bool fixed = program_.tail().given();
    method_->setEnabled(!fixed);
    userType_->setEnabled(!fixed);

    auto* cancel = button(QStringLiteral("Cancel"), {}, this);
    procedure_->on(restore_, &QPushButton::clicked, [this] { startRestore(); });
    connect(cancel, &QPushButton::clicked, this, &RestoreWindow::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restore_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(method_);
    layout->addWidget(userType_);
    layout->addLayout(buttons);
    procedure_->highlightFocus();
    // Started by the main program: straight to choosing the backup file.
    if (fixed) QTimer::singleShot(0, this, &RestoreWindow::startRestore);
}

// Restoring replaces the data set's tables: only a supervisor may, whoever
// started the program and however.
bool RestoreWindow::supervisorPresent()
{
    AccessControl& access = frame_.access();
    if (access.loggedIn() && access.isAdministrator()) return true;
    SupervisorLogInDialog login(access, this);
    if (login.runModal() == QDialog::Accepted && access.isAdministrator()) return true;
    if (access.loggedIn()) access.logOut();
    program_.port().message(SupervisorOnlyText, "Warning", Icon::Exclamation,
                            Button::Ok);
    return false;
}

void RestoreWindow::startRestore()
{
    program_.method = multipleVolumes_->isChecked() ? 'M' : 'S';
    program_.userType = buroUser_->isChecked() ? 'B' : singleUser_->isChecked() ? 'S' : ' ';
    UserPort& port = program_.port();
    if (!supervisorPresent()) return;

    fs::path start = program_.backupFolder();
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
        start = program_.programFolder();
    }
    const auto chosen = port.chooseFile("Select a Backup File...", start, restoreFileFilter(program_.method == 'M'),
                                        false);
    if (!chosen) {
        port.message("File Dialog was Cancelled...\rThe Restore Function was Aborted", "Warning", Icon::Exclamation,
                     Button::Ok);
        close();
        return;
    }
    if (!isVelkoraBackupName(*chosen)) {
        port.message(notVelkoraBackupText(*chosen), "Warning...", Icon::Exclamation, Button::Ok);
        return;
    }
    const bool matching = backupMatchesDataFolder(*chosen, program_.dataFolder());
    if (port.message(restoreQuestionText(*chosen, program_.dataFolder(), matching), restoreQuestionCaption(matching),
                     matching ? Icon::Question : Icon::Exclamation, Button::Yes | Button::No, Button::Yes)
        != Button::Yes) {
        close();
        return;
    }
    RestoreRequest request;
    request.archive = *chosen;
    request.dataFolder = program_.dataFolder();
    request.programFolder = program_.programFolder();
    request.userType = program_.userType == 'B' ? session::UserType::BuroUser : session::UserType::SingleUser;
    request.access = &frame_.access();
    request.askPassword = passwordDialog(this);
    RestoreResult result;
    {
        ProgressScope progress(port, "Restore Sheep Flock Data...", 0);
        result = restoreFromArchive(request, [&progress](const RestoreProgress& p) {
            return progress.step(static_cast<std::int64_t>(p.done), p.item);
        });
    }
    for (const RestoreMessage& message : result.messages)
        port.message(message.text, message.caption,
                     message.caption == "Information" ? Icon::Information : Icon::Exclamation, Button::Ok);
    restored_ = result.ok;
    close();
}

void RestoreWindow::closeEvent(QCloseEvent* event)
{
    if (restored_) program_.endProgram = true;
    program_.tail() = CommandTail{};
    QWidget::closeEvent(event);
}

RemoveBackupFilesWindow::RemoveBackupFilesWindow(BackupFrame& frame, QWidget* parent)
    : QWidget(parent),
      procedure_(new ui::ProcedureWindow(*this, "RemoveBackupFiles")),
      frame_(frame),
      folder_(new QLineEdit(QString::fromStdString(frame.program().backupFolder().string()), this)),
      date_(new QDateEdit(QDate::currentDate().addDays(-30), this)),
      list_(new QTableWidget(0, 4, this)),
      count_(new QLabel(QStringLiteral("0"), this)),
      compile_(button(QStringLiteral("C&ompile"), QStringLiteral("Compile a List of Backup Files"), this)),
      remove_(button(QStringLiteral("Remove"), QStringLiteral("Remove Old Backup Files from Backup Folder"), this))
{
    setObjectName(QStringLiteral("RemoveBackupFiles"));
    setWindowTitle(QStringLiteral("Remove Old Backup Files from Backup Folder..."));
    folder_->setMaxLength(128);
    folder_->setToolTip(QStringLiteral("Backup Folder Name"));
    date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date_->setCalendarPopup(true);
    date_->setToolTip(QStringLiteral("Remove Backup Files Created Prior to the Date Supplied"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Time"),
                                      QStringLiteral("Size")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->hide();
    // An archive's name is read whole before it is removed: the list opens
    // as wide as this data set's names, and widens for any longer one found.
    list_->setWordWrap(false);
    const std::string typical = backupArchiveName('S', dataFolderName(frame.program().dataFolder().string()),
                                                  Date::fromYmd(2000, 12, 28), 88);
    list_->setColumnWidth(0, list_->fontMetrics().horizontalAdvance(QString::fromStdString(typical)) +
                                 2 * list_->style()->pixelMetric(QStyle::PM_HeaderMargin));

    auto* cancel = button(QStringLiteral("Cancel"), {}, this);
    connect(folder_, &QLineEdit::editingFinished, this, [this] {
        if (!folder_->text().trimmed().isEmpty() && folderAccepted()) compileList();
    });
    connect(date_, &QDateEdit::editingFinished, this, [this] {
        if (folder_->text().trimmed().isEmpty()) {
            folder_->setFocus();
            return;
        }
        compileList();
        list_->setFocus();
    });
    connect(compile_, &QPushButton::clicked, this, [this] {
        if (folder_->text().trimmed().isEmpty()) {
            folder_->setFocus();
            return;
        }
        if (!folderAccepted()) return;
        compileList();
        list_->setFocus();
    });
    procedure_->on(remove_, &QPushButton::clicked, [this] { removeListed(); });
    connect(cancel, &QPushButton::clicked, this, &RemoveBackupFilesWindow::close);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Backup Folder Name .:"), folder_);
    form->addRow(QStringLiteral("File Remove Date .:"), date_);
    form->addRow(QStringLiteral("Backup Files Listed .:"), count_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(compile_);
    buttons->addStretch();
    buttons->addWidget(remove_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    procedure_->highlightFocus();
    ui::showColumnsWhole(*list_);
}

bool RemoveBackupFilesWindow::folderAccepted()
{
    std::error_code ec;
    const fs::path folder = text(folder_);
    if (fs::is_directory(folder, ec)) return true;
    frame_.program().port().message("The Backup Folder: " + folder.string() + " does not Exist", "Warning",
                                    Icon::Exclamation, Button::Ok);
    folder_->clear();
    folder_->setFocus();
    return false;
}

void RemoveBackupFilesWindow::compileList()
{
    const QDate d = date_->date();
    listedFolder_ = text(folder_);
    listed_ = listOldBackups(listedFolder_, Date::fromYmd(d.year(), d.month(), d.day()));
    list_->setRowCount(static_cast<int>(listed_.size()));
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const OldBackup& b = listed_[i];
        const int row = static_cast<int>(i);
        list_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(b.name)));
        list_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(formatPicture(b.date, "@d06B"))));
        list_->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(formatPicture(b.time, "@t1"))));
        auto* size = new QTableWidgetItem(QString::number(b.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(row, 3, size);
    }
    count_->setText(QString::number(listed_.size()));
    if (listed_.empty()) return;
    const auto* view = static_cast<const QAbstractItemView*>(list_);
    for (int c = 0; c < list_->columnCount(); ++c)
        list_->setColumnWidth(c, std::max(list_->columnWidth(c), view->sizeHintForColumn(c)));
    ui::showColumnsWhole(*list_);
    // The list's room grows with it, inside the frame as on its own.
    QWidget* room = parentWidget() ? parentWidget() : this;
    if (const int wanted = room->minimumSizeHint().width(); room->width() < wanted) room->resize(wanted, room->height());
}

void RemoveBackupFilesWindow::removeListed()
{
    const QDate d = date_->date();
    const int removed = removeOldBackups(frame_.program().port(), listedFolder_, listed_,
                                         Date::fromYmd(d.year(), d.month(), d.day()));
    count_->setText(QString::number(removed));
    close();
}

}  // namespace vlk::maintenance
