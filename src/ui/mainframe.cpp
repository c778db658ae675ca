#include "ui/mainframe.h"

#include "ui/windowplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

namespace vlk::ui {

namespace {

constexpr const char* ProcedureProperty = "vlkProcedure";

// Saves a child's place when it closes, before Qt deletes it, and keeps its
// normal place as it moves, so that a child closed minimised or maximised is
// saved where and as large as it will stand once restored.
class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QMdiSubWindow* child, const MainFrame* frame) : QObject(child), frame_(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events come also while the child is taken down, no longer one by then.
        auto* child = qobject_cast<QMdiSubWindow*>(watched);
        if (!child) return false;
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            !(child->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            child->setProperty(NormalPlaceProperty, child->geometry());
        if (event->type() == QEvent::Close && !frame_->windowSettingsFile().empty()) {
            saveWindowPlacement(*child, frame_->windowSettingsFile(),
                                child->property(ProcedureProperty).toString().toStdString());
        }
        return false;
    }

private:
    const MainFrame* frame_;
};

bool isAccessKey(const QString& text, const QKeySequence& pressed)
{
    const QKeySequence key = QKeySequence::mnemonic(text);
    return !key.isEmpty() && key == pressed;
}

// Whether a control of `child` answers `pressed` as its access key (Qt
// registers one for a button's text, a group box's title, a tab's text and a
// label with a buddy).
bool ownsAccessKey(const QWidget& child, const QKeySequence& pressed)
{
    for (const QWidget* w : child.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (isAccessKey(button->text(), pressed)) return true;
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->buddy() && isAccessKey(label->text(), pressed)) return true;
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            if (isAccessKey(box->title(), pressed)) return true;
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && isAccessKey(tabs->tabText(i), pressed)) return true;
        }
    }
    return false;
}

// The tabs that stand over a part of a window without pages (a list's
// orders), when there are more than one to turn to.
QTabBar* orderTabsOf(QWidget& part)
{
    if (qobject_cast<QTabWidget*>(&part)) return nullptr;
    for (auto* bar : part.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && bar->isEnabled() && bar->count() > 1) return bar;
    return nullptr;
}

// The next tab of `bar` the user may turn to (the one before, backward).
int nextTab(const QTabBar& bar, bool onward)
{
    const int count = bar.count();
    int tab = bar.currentIndex();
    for (int i = 0; i < count; ++i) {
        tab = (tab + (onward ? 1 : count - 1)) % count;
        if (bar.isTabEnabled(tab) && bar.isTabVisible(tab)) break;
    }
    return tab;
}

// The next page of `tabs` the user may turn to (the one before, backward),
// brought forward with the focus in it, on its first control Tab reaches.
void turnPage(QTabWidget& tabs, bool onward)
{
    const int page = nextTab(*tabs.tabBar(), onward);
    if (page == tabs.currentIndex()) return;
    tabs.setCurrentIndex(page);
    QWidget* shown = tabs.currentWidget();
    if (shown->isAncestorOf(QApplication::focusWidget())) return;
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain())
        if (shown->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    shown->setFocus(Qt::TabFocusReason);
}

}  // namespace

bool MainFrame::event(QEvent* event)
{
    // Qt finds both the child's and the menu bar's access key in this window
    // and takes the key as ambiguous, which the menu bar answers by opening
    // its menu. For this one key press the menu bar stands aside, so the key
    // is the child's alone.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* bar = qobject_cast<QMenuBar*>(menuWidget());
        const QMdiSubWindow* child = mdi_->activeSubWindow();
        const QWidget* focus = QApplication::focusWidget();
        if (bar && bar->isEnabled() && child && focus && child->isAncestorOf(focus)
            && (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            && ownsAccessKey(*child, QKeySequence(key->keyCombination()))) {
            bar->setEnabled(false);
            QTimer::singleShot(0, bar, [bar] { bar->setEnabled(true); });
        }
    }
    return QMainWindow::event(event);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The area brings a child forward only as it becomes active: the active
    // child left under another (by Tile, or a window opened over it) stays
    // there when clicked.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        for (auto* w = static_cast<QWidget*>(watched); w && !w->isWindow(); w = w->parentWidget()) {
            auto* child = qobject_cast<QMdiSubWindow*>(w);
            if (!child || child->mdiArea() != mdi_) continue;
            if (mdi_->activeSubWindow() != child)
                mdi_->setActiveSubWindow(child);
            else if (mdi_->subWindowList(QMdiArea::StackingOrder).constLast() != child)
                child->raise();
            break;
        }
    }
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the tabs the focus is
    // in, as the tabs themselves would: the area takes the key first for its
    // children (in a dialog a child opened too), so it is handed to the tabs.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && !qobject_cast<QTabWidget*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool turning = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                             (key->modifiers() & Qt::ControlModifier) &&
                             !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
        const bool onward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (turning)
            for (auto* w = static_cast<QWidget*>(watched)->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
                if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->count() > 1) {
                    turnPage(*tabs, onward);
                    return true;
                }
                // A list's tabs of its orders stand over it without pages of
                // their own: the focus stays in the list or its locator.
                if (auto* bar = orderTabsOf(*w)) {
                    bar->setCurrentIndex(nextTab(*bar, onward));
                    return true;
                }
            }
    }
    // Ctrl+F6 goes to the frame's next window and Ctrl+Shift+F6 to the one
    // before, wherever the focus is in the frame, also where Ctrl+Tab turns
    // the tabs the focus is in; a dialog open over the frame keeps it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F6 && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier &&
            static_cast<QWidget*>(watched)->window() == this) {
            stepChild(!(mods & Qt::ShiftModifier));
            return true;
        }
    }
    // Enter on a button that has the keyboard focus presses it, as Space
    // does, in every window: the windows keep Enter from pressing a button
    // the focus is not on, and Qt leaves such a button deaf to Enter.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat() &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button->hasFocus() &&
            button->isEnabled() && !button->autoDefault() && !button->isDefault()) {
            button->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), loginZone_(new QLabel(this)), dateZone_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Velkora"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A child that closes hands over to the one used before it (the list a
    // graph or a form was opened from), not to the first the frame opened.
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdi_);
    // Zone 1 is the status bar's own message area (menu and control tips).
    statusBar()->addPermanentWidget(loginZone_);
    statusBar()->addPermanentWidget(dateZone_);
    resize(1024, 720);
    qApp->installEventFilter(this);
}

void MainFrame::stepChild(bool onward)
{
    // In the order the children opened, whichever was used last.
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (!child->isHidden()) open << child;
    if (open.isEmpty()) return;
    const qsizetype at = open.indexOf(mdi_->activeSubWindow());
    const qsizetype count = open.size();
    const qsizetype next = at < 0 ? 0 : (at + (onward ? 1 : count - 1)) % count;
    mdi_->setActiveSubWindow(open[next]);
}

QMdiSubWindow* MainFrame::openChild(QWidget* window, const QString& procedure)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* child = mdi_->addSubWindow(window);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setProperty(ProcedureProperty, procedure);
    child->installEventFilter(new PlacementKeeper(child, this));
    // A window given its size (a list its declared size) opens at that size
    // in its frame, not at the least its controls need.
    if (window->testAttribute(Qt::WA_Resized)) {
        const QSize given = window->size();
        child->resize(child->sizeHint().expandedTo(given + (child->sizeHint() - window->sizeHint())));
        // The frame's own edges measured once laid out, not guessed from the hints.
        if (child->layout()) child->layout()->activate();
        child->resize(child->size() + given - window->size());
    }
    // A window that closes itself takes its frame along.
    // Queued: when the child itself is closing, the call dies with it.
    connect(window, &QObject::destroyed, child, &QMdiSubWindow::close, Qt::QueuedConnection);
    restoreWindowPlacement(*child, settingsFile_, procedure.toStdString());
    child->show();
    // The area may place a new child where part of it is out of sight.
    keepInside(*child, roomOf(*child));
    return child;
}

QList<QMdiSubWindow*> MainFrame::children(const QString& procedure) const
{
    QList<QMdiSubWindow*> found;
    for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (child->property(ProcedureProperty).toString() == procedure) found << child;
    return found;
}

bool MainFrame::closeChildren()
{
    QList<QPointer<QMdiSubWindow>> open;
    for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder)) open << child;
    bool closed = true;
    for (const QPointer<QMdiSubWindow>& child : open) {
        if (!child || child->isHidden()) continue;
        if (!child->close()) {
            closed = false;
            break;
        }
    }
    // Closed, a child waits for the event loop to be deleted.
    for (const QPointer<QMdiSubWindow>& child : open)
        if (child && child->isHidden()) delete child.data();
    return closed;
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Asked while a window waits in a loop of its own (a dialog, its work
    // running), the frame closes once that wait is over: the children must
    // not go under the code that waits.
    if (QThread::currentThread()->loopLevel() > 1) {
        event->ignore();
        // A window whose work runs is asked to stop it meanwhile.
        for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder))
            if (QWidget* inside = child->widget(); inside && inside->property(WorkRunning).toBool()) inside->close();
        QTimer::singleShot(50, this, &QWidget::close);
        return;
    }
    // Each child closes as its own Close would and goes as it does.
    QList<QPointer<QMdiSubWindow>> open;
    for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder)) open << child;
    QMdiSubWindow* stayed = nullptr;
    for (const QPointer<QMdiSubWindow>& child : open) {
        if (!child || child->isHidden()) continue;
        if (!child->close()) {
            stayed = child;
            break;
        }
    }
    if (!stayed) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    // One stopping its work first is followed by the frame once it has
    // gone; one that refused keeps the frame.
    const QWidget* inside = stayed->widget();
    if (inside && inside->property(ClosesOnceItsWorkStops).toBool())
        connect(stayed, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &QWidget::close); });
}

void MainFrame::setLoginZone(const QString& login)
{
    loginZone_->setText(login);
}

void MainFrame::setDateZone(const QString& date)
{
    dateZone_->setText(date);
}

}  // namespace vlk::ui
