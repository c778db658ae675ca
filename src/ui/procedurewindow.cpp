#include "ui/procedurewindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <iostream>

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/textlinefile.h"
#include "runtime/writescope.h"
#include "ui/focushighlight.h"
#include "ui/mainframe.h"
#include "ui/qtstring.h"
#include "ui/taborder.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

namespace {

ModalDriver& driver()
{
    static ModalDriver d;
    return d;
}

constexpr const char* ProcedureProperty = "vlkProcedureWindow";

// Leaves `window` as its Escape does: a dialog is rejected, any other window
// closed; a frame's child closes as its title bar closes it, the window with it.
void leaveWindow(QWidget& window)
{
    if (auto* child = qobject_cast<QMdiSubWindow*>(window.parentWidget())) {
        child->close();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

FailureReport& failureReport()
{
    static FailureReport report;
    return report;
}

}  // namespace

void setFailureReport(FailureReport report)
{
    failureReport() = std::move(report);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void setModalDriver(ModalDriver d)
{
    driver() = std::move(d);
}

namespace {
std::uint64_t gModalsRun = 0;
}

std::uint64_t modalsRun()
{
    return gModalsRun;
}

namespace {

int runDialog(QDialog& dialog, bool modal)
{
    // A message inside a transaction is the port's to hold back or count; any
    // other window would hold the tables locked while it waits, and is refused.
    if (!qobject_cast<QMessageBox*>(&dialog) && windowRefusedInsideTransaction()) return QDialog::Rejected;
    ++gModalsRun;
    // A dialog opens wide enough to show its caption whole in its title bar
    // (one whose place was kept opens as it was left).
    if (!qobject_cast<QMessageBox*>(&dialog)) widenForCaption(dialog);
    if (driver()) {
        // Posted before exec so that it runs inside the dialog's own loop,
        // where a click ends exec as the user's click would.
        const ModalDriver d = driver();
        QTimer::singleShot(0, &dialog, [&dialog, d] {
            d(dialog);
            if (dialog.isVisible()) dialog.reject();
        });
    }
    if (modal) return dialog.exec();
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    if (dialog.isVisible()) loop.exec(QEventLoop::DialogExec);
    return dialog.result();
}

}  // namespace

int runModal(QDialog& dialog)
{
    return runDialog(dialog, true);
}

int runBeside(QDialog& dialog)
{
    return runDialog(dialog, false);
}

std::filesystem::path windowSettingsOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const ProcedureWindow* window = ProcedureWindow::of(*w)) return window->settingsFile();
        if (const auto* frame = dynamic_cast<const MainFrame*>(w)) return frame->windowSettingsFile();
    }
    return {};
}

QWidget& windowStoodIn(QWidget& widget)
{
    QWidget* window = &widget;
    while (!window->isWindow() && window->parentWidget() && !qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        window = window->parentWidget();
    return *window;
}

void afterShown(QWidget& window, std::function<void()> work)
{
    // Twice queued: the first call runs with what the opening queued, the
    // second after it, once the window has been shown and painted.
    QWidget* at = &window;
    QMetaObject::invokeMethod(
        at,
        [at, work = std::move(work)]() mutable {
            QMetaObject::invokeMethod(at, std::move(work), Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

ProcedureWindow::ProcedureWindow(QWidget& window, std::string procedure, std::filesystem::path settingsFile)
    : QObject(&window), window_(window), procedure_(std::move(procedure)), settingsFile_(std::move(settingsFile))
{
    window_.setProperty(ProcedureProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // For its caption, and, laid into a frame's child, for Escape on the
    // child itself (eventFilter).
    window_.installEventFilter(this);
}

ProcedureWindow::~ProcedureWindow() = default;

ProcedureWindow* ProcedureWindow::of(const QWidget& window)
{
    return static_cast<ProcedureWindow*>(window.property(ProcedureProperty).value<QObject*>());
}

DataContext& ProcedureWindow::adoptContext(std::unique_ptr<DataContext> context)
{
    context_ = std::move(context);
    return *context_;
}

namespace {

// The settings section a window's place is kept under: its procedure's name,
// or that name and ".Form" for a window opened over a window of the same
// procedure (a browse's form of its own rows), so that neither opens where
// the other was left.
std::string placementSection(const ProcedureWindow& window)
{
    std::string section = window.procedure();
    for (const QWidget* up = window.window().parentWidget(); up; up = up->parentWidget())
        if (const ProcedureWindow* above = ProcedureWindow::of(*up);
            above && above != &window && above->procedure() == window.procedure()) {
            section += ".Form";
            break;
        }
    return section;
}

}  // namespace

void ProcedureWindow::restorePlacement()
{
    // The window's controls stand by now.
    labelFields(window_);
    keepReadableWhenDisabled(window_);
    restoreWindowPlacement(window_, settingsFile_, placementSection(*this));
    // As the fitting left them: a form's rows may have gone on to the next tab.
    followLayoutInTabOrder(window_);
}

void ProcedureWindow::savePlacement()
{
    if (placementSaved_) return;
    placementSaved_ = true;
    if (!settingsFile_.empty()) saveWindowPlacement(window_, settingsFile_, placementSection(*this));
}

FocusHighlightClass& ProcedureWindow::highlightFocus()
{
    if (!focus_) {
        focus_ = new FocusHighlightClass(window_);
        focus_->Init(FocusHighlightSettings::standard());
    }
    return *focus_;
}

void ProcedureWindow::offerRightsSetUp(const WindowRights& rights, UserPort& port, RightsSetUp setUp)
{
    rightsSetUp_ = OfferedSetUp{&rights, &port, std::move(setUp)};
    followRightsKey();
}

const RightsList* ProcedureWindow::rightsSetUp() const
{
    return rightsSetUp_ ? &rightsSetUp_->rights->list() : nullptr;
}

bool ProcedureWindow::setUpRightsAt(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        ProcedureWindow* window = of(*w);
        if (window && window->rightsSetUp_) {
            window->guard([window] {
                const OfferedSetUp& offered = *window->rightsSetUp_;
                if (offered.rights->requireSetUp(*offered.port)) offered.setUp(window->window_, offered.rights->list());
            });
            return true;
        }
        if (w->isWindow()) break;
    }
    return false;
}

void ProcedureWindow::followRightsKey()
{
    const bool own = window_.isWindow();
    if (own && !rightsKey_) {
        rightsKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), &window_);
        connect(rightsKey_, &QShortcut::activated, this, [this] {
            QWidget* at = QApplication::focusWidget();
            if (!at || at->window() != &window_) at = &window_;
            setUpRightsAt(at);
        });
    } else if (!own && rightsKey_) {
        delete rightsKey_;
        rightsKey_ = nullptr;
    }
}

bool ProcedureWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        if (rightsSetUp_) followRightsKey();
        if (auto* child = qobject_cast<QMdiSubWindow*>(window_.parentWidget())) child->installEventFilter(this);
    }
    // Controls that need more room once the window stands (a description
    // shown beside a chosen code) widen it rather than squeeze its prompts.
    if (watched == &window_ && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, &window_, [w = &window_] { growToWhatItNeeds(*w); });
    // A button a window adds once it stands (a browse's Select) comes into the order where it stands.
    if (watched == &window_ && event->type() == QEvent::Show)
        followLayoutInTabOrder(window_);
    // A caption is one line, whatever name it takes (one stored with a line
    // break through a paste or an import): a title bar on two lines hides its
    // buttons. Setting it again sends this event once more, then break-free.
    if (watched == &window_ && event->type() == QEvent::WindowTitleChange) {
        const QString caption = window_.windowTitle();
        if (caption.contains(QLatin1Char('\n')) || caption.contains(QLatin1Char('\r')))
            window_.setWindowTitle(fromUtf8(oneLine(caption.toStdString())));
    }
    // The frame's child itself has the focus (a tab clicked hid the control
    // that had it): Escape there leaves the window, as it does in the window.
    if (watched != &window_ && watched == window_.parentWidget() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel) && QApplication::focusWidget() == watched) {
        leave();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ProcedureWindow::leave()
{
    if (closing_) return;
    leaveWindow(window_);
}

void ProcedureWindow::passHaltOn() const
{
    if (halt_) std::rethrow_exception(halt_);
}

std::exception_ptr ProcedureWindow::reportEscaped(std::string_view procedure, const char* what) noexcept
{
    try {
        if (failureReport())
            failureReport()(procedure, what);
        else
            std::cerr << "velkora: " << procedure << ": " << what << '\n';
    } catch (const ProcedureHalted&) {
        return std::current_exception();
    } catch (...) {
        // A report that fails itself still ends the procedure as a halt would.
    }
    try {
        return std::make_exception_ptr(ProcedureHalted(ErrorCode::Unexpected, what));
    } catch (...) {
        return std::current_exception();
    }
}

void ProcedureWindow::halted(std::exception_ptr halt)
{
    halt_ = std::move(halt);
    if (onHalt_) onHalt_();
    if (closing_) return;
    closing_ = true;
    leaveWindow(window_);
}

ProcedureDialog::ProcedureDialog(std::string procedure, std::filesystem::path settingsFile, QWidget* parent)
    : QDialog(parent)
{
    procedure_ = new ProcedureWindow(*this, std::move(procedure), std::move(settingsFile));
}

void ProcedureDialog::finishOpening()
{
    procedure_->restorePlacement();
    procedure_->highlightFocus();
}

bool ProcedureDialog::leftForAnotherControl(const QEvent& event) const
{
    if (event.type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    if (reason == Qt::PopupFocusReason) return false;
    return leavesForAnotherControl(QApplication::focusWidget(), reason);
}

namespace {

// Whether the focus gone nowhere by `reason` went with the turn of `window`:
// to another program's window, or, laid into a frame's child, to another of
// the frame's children, which the frame made its active one first.
bool lostItsTurn(const QWidget& window, Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason) return true;
    const auto* child = qobject_cast<const QMdiSubWindow*>(window.parentWidget());
    return child && !child->windowState().testFlag(Qt::WindowActive);
}

}  // namespace

bool ProcedureDialog::leavesForAnotherControl(const QWidget* now, Qt::FocusReason reason) const
{
    if (procedure_->closing()) return false;
    const QWidget& window = windowStoodIn(const_cast<ProcedureDialog&>(*this));
    // The focus gone nowhere: within the window (the control that had it
    // hidden) the field was left. Gone with the window's turn (another
    // program's window, or another of the frame's children, whose activation
    // takes the focus out of this one first) it was not: the user comes back
    // to it as typed, and it is checked as it is left within the window or
    // by the action that acts on it.
    if (!now) return !lostItsTurn(window, reason);
    // A press on the way out moves the focus to it before it is clicked: a
    // check then, with its message or lookup, would swallow the click.
    if (wayOut_ && now == wayOut_) return false;
    // Laid into another window as its page: that window's way out (its
    // Close) leaves the page's fields unchecked as well.
    for (const QWidget* at = parentWidget(); at && (at == &window || window.isAncestorOf(at)); at = at->parentWidget())
        if (const auto* host = dynamic_cast<const ProcedureDialog*>(at); host && host->wayOut_ && now == host->wayOut_)
            return false;
    return now != &window && window.isAncestorOf(now);
}

namespace {
constexpr const char* ChecksAsItClicks = "vlkChecksAsItClicks";
}

void ProcedureDialog::checksAsItClicks(QAbstractButton* button)
{
    if (button) button->setProperty(ChecksAsItClicks, true);
}

namespace {

// Waits on a pressed button for the mouse to be let go, then queues its
// check on the window and goes.
class LetGoCheck : public QObject {
public:
    LetGoCheck(QObject* window, std::function<void()> check) : QObject(window), check_(std::move(check)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            QMetaObject::invokeMethod(parent(), check_, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> check_;
};

}  // namespace

void ProcedureDialog::checkWhenLetGo(QAbstractButton* pressed, std::function<void()> check)
{
    pressed->installEventFilter(new LetGoCheck(this, std::move(check)));
}

void ProcedureDialog::finishPressTakenByCheck(QWidget* now, Qt::FocusReason reason, bool passed)
{
    auto* button = qobject_cast<QAbstractButton*>(now);
    if (reason != Qt::MouseFocusReason || !button) return;
    QPointer<QAbstractButton> pressed(button);
    QMetaObject::invokeMethod(
        this,
        [this, pressed, passed] {
            if (!pressed || !pressed->isDown() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
            pressed->setDown(false);
            if (passed && pressed->isEnabled() && pressed->isVisible() && !procedure().closing()) pressed->click();
        },
        Qt::QueuedConnection);
}

void ProcedureDialog::selectProposed(QLineEdit* line, const QString& before)
{
    if (!line || !line->hasFocus() || line->text() == before) return;
    line->selectAll();
    QMetaObject::invokeMethod(
        line, [line = QPointer<QLineEdit>(line)] { if (line && line->hasFocus()) line->selectAll(); },
        Qt::QueuedConnection);
}

QAbstractButton* ProcedureDialog::pressedButton(QWidget* now, Qt::FocusReason reason)
{
    auto* button = qobject_cast<QAbstractButton*>(now);
    return reason == Qt::MouseFocusReason && button && button->property(ChecksAsItClicks).toBool() ? button : nullptr;
}

void ProcedureDialog::done(int result)
{
    // A page laid into another window: Escape or a halt there leaves that
    // window, never the frame around it.
    if (QWidget& window = windowStoodIn(*this); &window != this) {
        leaveWindow(window);
        return;
    }
    procedure_->setClosing();
    procedure_->savePlacement();
    QDialog::done(result);
}

}  // namespace vlk::ui
