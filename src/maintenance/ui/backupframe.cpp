/*
 * Builds the backup program's main window, whose menu and toolbar open the backup, restore and
 * remove windows as its children. A single table drives both bars: the constructor makes two
 * actions from each row and ties them to the same opening method. Those methods pass their new
 * window through openWhole. A one-second timer keeps the date in the status bar current and
 * watches the program's end flag, which closes the frame.
 */
#include "maintenance/ui/backupframe.h"

#include "maintenance/backupprogram.h"
#include "maintenance/ui/backupwindows.h"
#include "runtime/date.h"
#include "runtime/picture.h"
#include "ui/filterwindow.h"
#include "ui/focushighlight.h"
#include "ui/icons.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace vlk::maintenance {

namespace {

// Menu and toolbar keep their own texts and tips, as the two may differ: the remove row's toolbar
// tip also names the backup folder.
struct Item {
    const char* menuText;
    const char* menuTip;
    const char* toolText;
    const char* toolTip;
    ui::AppIcon icon;
    // A pointer to member, called on the frame that owns the action.
    QWidget* (BackupFrame::*open)();
};

constexpr Item Items[] = {
    {"&Backup", "Backup the Sheep Flock Data", "&Backup", "Backup the Sheep Flock Data", ui::AppIcon::Backup,
     &BackupFrame::openBackup},
    {"&Restore", "Restore the Sheep Flock Data", "&Restore", "Restore the Sheep Flock Data", ui::AppIcon::Restore,
     &BackupFrame::openRestore},
    {"Re&move", "Remove Old Backup Files", "Re&move", "Remove Old Backup Files from Backup Folder", ui::AppIcon::Delete,
     &BackupFrame::openRemove},
};

}  // namespace

BackupFrame::BackupFrame(BackupProgram& program, AccessControl& access, QWidget* parent)
    : ui::MainFrame(parent), program_(program), access_(access), timer_(new QTimer(this))
{
    setWindowTitle(QString::fromStdString(program.caption()));
    setWindowIcon(ui::appIcon(ui::AppIcon::Application));
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    // Qt's saveState and restoreState know a toolbar by its object name, so a changed name no
    // longer matches a saved layout.
    bar->setObjectName(QStringLiteral("BackupToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Item& item : Items) {
        QAction* menuAction = file->addAction(QString::fromUtf8(item.menuText));
        menuAction->setStatusTip(QString::fromUtf8(item.menuTip));
        QAction* toolAction = bar->addAction(ui::appIcon(item.icon), QString::fromUtf8(item.toolText));
        toolAction->setToolTip(QString::fromUtf8(item.toolTip));
        toolAction->setStatusTip(QString::fromUtf8(item.toolTip));
        const auto open = item.open;
        connect(menuAction, &QAction::triggered, this, [this, open] { (this->*open)(); });
        connect(toolAction, &QAction::triggered, this, [this, open] { (this->*open)(); });
    }
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setStatusTip(QStringLiteral("Exit this application"));
    QAction* toolExit = bar->addAction(ui::appIcon(ui::AppIcon::Exit), QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &BackupFrame::close);
    connect(toolExit, &QAction::triggered, this, &BackupFrame::close);

    auto* highlight = new ui::FocusHighlightClass(*this);
    highlight->Init(ui::FocusHighlightSettings::standard());
    connect(timer_, &QTimer::timeout, this, &BackupFrame::tick);
    timer_->start(1000);
    // Called once directly, so the date shows at once and not only after the first second.
    tick();
}

QString BackupFrame::statusDate()
{
    static const char* const Days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const Date today = Date::today();
    // The weekday number indexes the names from Sunday as 0, so 3 gives "Wednesday". The formatted
    // date is trimmed of the blanks around it.
    return QString::fromUtf8(Days[today.dayOfWeek()]) + QStringLiteral(", ") +
           QString::fromStdString(formatPicture(today, "@D4")).trimmed();
}

void BackupFrame::tick()
{
    setDateZone(statusDate());
    // The flag is polled, so the frame may react up to a second after it is set.
    if (program_.endProgram) {
        // Stopped first, so that later ticks do not queue further closes.
        timer_->stop();
        // Queued rather than called: the close runs from the event loop, after this handler or, on
        // the first tick, the constructor has returned.
        QTimer::singleShot(0, this, &BackupFrame::close);
    }
}

// Each window opens with its caption whole, however few its controls.
QWidget* BackupFrame::openWhole(QWidget* window, const QString& procedure)
{
    // A null window opens nothing, and the null is passed on to the caller.
    if (!window) return nullptr;
    // Widened before it is handed over as a child.
    ui::widenForCaption(*window);
    openChild(window, procedure);
    return window;
}

QWidget* BackupFrame::openBackup()
{
    return openWhole(makeBackupWindow(*this), QStringLiteral("CreateVLKSBackup"));
}

QWidget* BackupFrame::openRestore()
{
    return openWhole(makeRestoreWindow(*this), QStringLiteral("RestoreVLKSTables"));
}

QWidget* BackupFrame::openRemove()
{
    return openWhole(makeRemoveWindow(*this), QStringLiteral("RemoveBackupFiles"));
}

}  // namespace vlk::maintenance
