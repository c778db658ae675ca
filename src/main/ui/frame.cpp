#include "main/ui/frame.h"

#include "common/errorhandler.h"
#include "dictionary/globals.h"
#include "main/ui/datasetwindows.h"
#include "main/ui/mainmenu.h"
#include "runtime/accesscontrol.h"
#include "runtime/date.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "main/ui/accessdialogs.h"
#include "ui/focushighlight.h"
#include "ui/procedurewindow.h"
#include "ui/recordsadded.h"
#include "ui/reportpainter.h"
#include "ui/updateform.h"
#include "ui/icons.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace vlk::main {

using namespace vlk::session;

namespace {

using FrameAction = std::function<void(Frame&)>;

// What the frame does itself, by the action names of the menu table; the
// actions of other windows' libraries are in the procedure registry.
QHash<QString, FrameAction>& frameActions()
{
    static QHash<QString, FrameAction> actions{
        {QStringLiteral("SelectFlockDataset"), [](Frame& f) { f.selectDataSet(); }},
        {QStringLiteral("LogonAgain"), [](Frame& f) { f.logOnAgain(); }},
        {QStringLiteral("PrintSetup"), [](Frame& f) { f.printSetup(); }},
        {QStringLiteral("Exit"), [](Frame& f) { f.close(); }},
        {QStringLiteral("Tile"), [](Frame& f) { ui::tileWindows(*f.mdiArea()); }},
        {QStringLiteral("Cascade"), [](Frame& f) { ui::cascadeWindows(*f.mdiArea()); }},
        {QStringLiteral("ArrangeIcons"), [](Frame& f) { ui::arrangeIcons(*f.mdiArea()); }},
    };
    return actions;
}

QString clipped(const std::string& text)
{
    return QString::fromStdString(std::string(clip(text)));
}

bool hasFrameAction(const QString& action)
{
    return frameActions().contains(action) || ui::ProcedureRegistry::instance().hasAction(action);
}

bool hasWindow(const QString& procedure)
{
    return ui::ProcedureRegistry::instance().hasWindow(procedure);
}

}  // namespace

DataContext& Frame::context()
{
    return run_.context();
}

Frame::Frame(ProgramRun& run, UserPort& port, QWidget* parent)
    : ui::MainFrame(parent), run_(run), port_(port), timer_(new QTimer(this))
{
    setWindowSettingsFile(run.windowSettingsFile());
    setWindowIcon(ui::appIcon(ui::AppIcon::Application));
    buildMenus();
    buildToolbar();
    // The frame's one Ctrl+F8: the rights of the child the user is in, the
    // frame's where that child protects nothing or no child is active.
    auto* rightsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this);
    connect(rightsKey, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* child = mdiArea()->activeSubWindow()) {
            // The focus may stand on the child's own frame.
            QWidget* at = QApplication::focusWidget();
            if (QWidget* inside = child->widget(); !at || !inside || !inside->isAncestorOf(at)) at = inside;
            if (at && ui::ProcedureWindow::setUpRightsAt(at)) return;
        }
        editRights();
    });
    connect(timer_, &QTimer::timeout, this, &Frame::tick);
    timer_->start(1000);
    fetchFrameRights();
    skipNextFetch();
    refreshFrameStatus();
    tick();
    // The touch keyboard has no counterpart here.
    focusHighlight_ = new ui::FocusHighlightClass(*this);
    focusHighlight_->Init(ui::FocusHighlightSettings::standard());
    focusHighlight_->SetTouchKeyboard(false, false);
    // What escapes a window's procedure is logged and told on the run's
    // context, as a fatal data error of that procedure is.
    ui::setFailureReport([this](std::string_view procedure, std::string_view what) {
        common::reportEscapedFailure(context(), procedure, what);
    });
}

Frame::~Frame()
{
    ui::setFailureReport({});
    // The printer Print Setup chose is the frame's own.
    delete printer_;
}

void Frame::buildMenus()
{
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& entry : frameMenu()) {
        const QString path = QString::fromUtf8(entry.path);
        QMenu* menu = menus.value(path);
        if (!menu) {
            // A top-level menu: submenus were made by their own entries.
            menu = menuBar()->addMenu(path);
            menu->setToolTipsVisible(true);
            menu->menuAction()->setStatusTip(QString::fromUtf8(menuStatus(entry.path)));
            menus.insert(path, menu);
        }
        if (entry.flags & MenuSeparator) {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.flags & MenuSubmenu) {
            QMenu* sub = menu->addMenu(caption);
            sub->setToolTipsVisible(true);
            sub->menuAction()->setStatusTip(QString::fromUtf8(entry.status));
            menus.insert(path + QLatin1Char('|') + caption, sub);
            continue;
        }
        QAction* action = menu->addAction(caption);
        // A lookup with nothing to choose from names the item whose window adds its records.
        QString item = path;
        item.replace(QLatin1Char('|'), QStringLiteral(" > "));
        // Without its access letters; a doubled "&" is the "&" the menu shows.
        item = QString(item + QStringLiteral(" > ") + caption)
                   .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                   .remove(QLatin1Char('&'))
                   .replace(QLatin1Char('\x01'), QLatin1Char('&'));
        ui::setMenuItemOf(QString::fromUtf8(entry.action), item);
        action->setStatusTip(QString::fromUtf8(entry.status));
        if (entry.flags & MenuPrinter) action->setIcon(ui::appIcon(ui::AppIcon::Print));
        const QString name = QString::fromUtf8(entry.action);
        const bool frameThread = entry.flags & MenuFrameThread;
        // An item is live when its procedure opens a window or runs as an action.
        const bool available = frameThread ? hasFrameAction(name) : hasWindow(name) || hasFrameAction(name);
        if (!available) {
            action->setEnabled(false);
            action->setToolTip(QString::fromUtf8(NotYetAvailableTip));
        }
        const unsigned flags = entry.flags;
        connect(action, &QAction::triggered, this, [this, name, flags] {
            if ((flags & MenuFrameThread) || !hasWindow(name)) {
                runFrameAction(name);
                return;
            }
            if (flags & MenuClearsAnimal) {
                dict::GBL.ANIMNUMB = 0;
                dict::GBL.FLKNUMB = 0;
            }
            startProcedure(name, (flags & MenuBlankMode) ? QString(8, QLatin1Char(' ')) : QString());
        });
        if (!menuActions_.contains(name)) menuActions_.insert(name, action);
    }
}

void Frame::buildToolbar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("FrameToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolbarEntry& entry : frameToolbar()) {
        const QString name = QString::fromUtf8(entry.action);
        QAction* action = bar->addAction(QString::fromUtf8(entry.text));
        action->setToolTip(QString::fromUtf8(entry.tip));
        action->setStatusTip(QString::fromUtf8(entry.tip));
        const bool exit = name == QLatin1String("Exit");
        action->setIcon(ui::appIcon(exit ? ui::AppIcon::Exit
                                         : name == QLatin1String("CreateVLKSBackup") ? ui::AppIcon::Backup
                                                                                    : ui::AppIcon::AnimalRecords));
        if (!exit && !hasWindow(name)) {
            action->setEnabled(false);
            action->setToolTip(QString::fromUtf8(NotYetAvailableTip));
        }
        connect(action, &QAction::triggered, this, [this, name, exit] {
            if (exit)
                close();
            else
                startProcedure(name);
        });
        toolbarActions_.insert(name, action);
    }
}

QAction* Frame::menuAction(const QString& action) const
{
    return menuActions_.value(action);
}

QAction* Frame::toolbarAction(const QString& action) const
{
    return toolbarActions_.value(action);
}

bool Frame::startProcedure(const QString& procedure, const QString& mode)
{
    const auto* factory = ui::ProcedureRegistry::instance().window(procedure);
    if (!factory) return false;
    QWidget* window = nullptr;
    if (!ui::ProcedureWindow::beforeOpening(procedure.toStdString(), [&] { window = (*factory)(*this, mode); }))
        return false;
    if (!window) return false;
    openChild(window, procedure);
    return true;
}

void Frame::runFrameAction(const QString& action)
{
    // An action runs its procedure's windows modally: what ends it ends here.
    ui::ProcedureWindow::beforeOpening(action.toStdString(), [&] {
        if (const auto own = frameActions().constFind(action); own != frameActions().constEnd())
            (*own)(*this);
        else if (const auto* run = ui::ProcedureRegistry::instance().action(action))
            (*run)(*this);
    });
    applyFrameRights();
}

void Frame::refreshFrameStatus()
{
    AccessControl& access = run_.access();
    dict::GBL.CURRENTLOGIN = access.currentLogin();
    dict::GBL.CURRENTLEVEL = access.currentLevel();
    setLoginZone(clipped(dict::GBL.CURRENTLOGIN));
    setWindowTitle(QStringLiteral("VLK - ") + clipped(dict::GBL.VERSION) + QStringLiteral(" [") +
                   clipped(dict::GAR.FOLDERS[3]) + QStringLiteral("]"));
    if (QAction* operators = menuAction(QStringLiteral("ds_operatorbrowse")); operators && hasFrameAction(QStringLiteral("ds_operatorbrowse"))) {
        const bool supervisor = dict::GBL.CURRENTLEVEL == AccessControl::kSupervisorLevel;
        operators->setEnabled(supervisor);
        operators->setToolTip(supervisor ? QString() : QString::fromUtf8(OperatorsNeedSupervisorTip));
    }
    applyFrameRights();
}

void Frame::fetchFrameRights()
{
    if (skipNextFetch_) {
        skipNextFetch_ = false;
        return;
    }
    rights_ = run_.access().rightsFor("Main", MainControlList);
}

void Frame::applyFrameRights()
{
    // Never enables: the level rule and availability decide that.
    if (rights_.size() < 3 || rights_[2] != '1') {
        QAction* operators = menuAction(QStringLiteral("ds_operatorbrowse"));
        if (operators && operators->isEnabled()) {
            operators->setEnabled(false);
            operators->setToolTip(QString::fromUtf8(OperatorsNotAllowedTip));
        }
    }
}

void Frame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        fetchFrameRights();
        applyFrameRights();
    }
    ui::MainFrame::changeEvent(event);
}

void Frame::tick()
{
    if (dict::GBL.TERMINATE == 1) {
        timer_->stop();
        QTimer::singleShot(0, this, &Frame::close);
    }
    // Today as dd/mm/yyyy, the day with its leading zero.
    setDateZone(QString::fromStdString(formatPicture(Date::today(), "@d06")));
}

void Frame::selectDataSet()
{
    std::optional<DataSetChoice> choice;
    {
        // The list works on the data set in use: it is gone, with its data
        // context, before the switch closes that data set.
        SelectFlockDataset list(run_.context(), run_.access(), run_.environment().programFolder,
                                windowSettingsFile(), this);
        if (!list.allowed()) {
            port_.message(AccessRestrictedText, "Velkora", Icon::Exclamation, Button::Ok);
            return;
        }
        if (ui::runModal(list) == QDialog::Accepted) choice = list.choice();
    }
    // The windows open work on the data set in use: they close first, each as
    // its own Close would, and one that stays open keeps the program on it.
    if (choice && run_.switchDataSet(*choice, [this] { return closeChildren(); }) == StartOutcome::Stopped) {
        failed_ = true;
        close();
        return;
    }
    if (choice) ui::forgetFormHistory();
    // The data set in use may have been renamed in the list.
    run_.followDataSetName();
    refreshFrameStatus();
}

void Frame::logOnAgain()
{
    LogOnAgainDialog dialog(run_.access(), this);
    ui::runModal(dialog);   // a refused or cancelled log-in keeps the user who was logged in
    skipNextFetch_ = false;
    fetchFrameRights();
    if (rights_.empty() || rights_[0] != '1') {
        port_.message(AccessRestrictedText, "Velkora", Icon::Exclamation, Button::Ok);
        QTimer::singleShot(0, this, &Frame::close);
        return;
    }
    refreshFrameStatus();
}

void Frame::editRights()
{
    if (const auto* run = ui::ProcedureRegistry::instance().action(QStringLiteral("RightsEditor"))) (*run)(*this);
    skipNextFetch_ = false;
    fetchFrameRights();
    applyFrameRights();
}

void Frame::setUpRights(QWidget& window, const RightsList& rights)
{
    // The window's set-up key has refused anyone but an administrator; what
    // the editor stores takes effect when the window next gains the focus.
    RightsEditorDialog::runRightsEditor(run_.access(), QString::fromStdString(rights.window),
                                        QString::fromStdString(rights.controlList), &window);
}

void Frame::printSetup()
{
    if (!printer_) printer_ = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer_, this);
    dialog.setWindowTitle(QStringLiteral("Setup Printer"));
    // What the user accepts is where every report prints from then on.
    if (ui::runModal(dialog) == QDialog::Accepted) ui::setChosenPrinter(*printer_);
}

void Frame::autoCompileCheck()
{
    if (const auto* run = ui::ProcedureRegistry::instance().action(QStringLiteral("AutoCompileAtStartUp")))
        (*run)(*this);
}

}  // namespace vlk::main
