// What every window of the system stands on.
//
// A window runs one procedure. Its ProcedureWindow holds what that procedure
// owns beside its controls: its name (the window's section in the
// window-settings file, where its place is kept), the settings file, the data
// context when the window has one of its own, and the focus highlight. It is
// also the one barrier of a halted procedure: a handler dispatched through
// guard() or on() that meets a fatal data error (ProcedureHalted, thrown once
// the error was rolled back, logged and shown) closes this window and no
// other, and the halt never crosses the Qt event loop. Any other exception
// that reaches the barrier ends the procedure the same way, once the
// program's failure report has logged it and told the user. Each handler
// is one user action (runtime/useraction.h): a read that failed in an earlier
// one holds back none of its commits or prints.
//
// Modal windows run through runModal(), where the one test driver answers
// them: message boxes, file dialogs, lookups, tick lists and forms alike.
#pragma once

#include <QDialog>
#include <QObject>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/procedurehalted.h"
#include "runtime/useraction.h"

class QAbstractButton;
class QLineEdit;
class QShortcut;

namespace vlk {
class DataContext;
class UserPort;
class WindowRights;
struct RightsList;
}  // namespace vlk

namespace vlk::ui {

class FocusHighlightClass;

// The wait cursor for as long as the guard lives, restored however the work
// ends (a halt included).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Called with every modal dialog once its own event loop runs, so that tests
// and scripted demos can inspect and answer it; a dialog the driver leaves
// open is rejected. Empty: dialogs wait for the user.
using ModalDriver = std::function<void(QDialog&)>;
void setModalDriver(ModalDriver driver);
// Runs `dialog` modally (through the driver when one is set) and returns its
// result. A window other than a message asked for while the thread has a
// transaction open is not run: Rejected, as if cancelled, and counted
// (runtime/writescope.h).
int runModal(QDialog& dialog);
// Runs `dialog` as runModal() does, through the driver and until it closes,
// but leaves the program's other windows open to input: the caller keeps out
// of them what must wait for the dialog.
int runBeside(QDialog& dialog);
// Modal windows run so far, process-wide: a form tells why it refused unless
// the work that refused showed the user something (a lookup, a question).
std::uint64_t modalsRun();

// The window-settings file of the window `widget` stands in: its procedure
// window's, or the frame's for a widget of the frame; empty for none. A
// dialog keeps its place in the file of the window that opened it.
std::filesystem::path windowSettingsOf(const QWidget* widget);

// The window `widget` stands in: the frame's child it is laid in (the
// child's own widget) or the window of its own around it; `widget` itself
// when it is one of those.
QWidget& windowStoodIn(QWidget& widget);

// Runs `work` once `window`, being shown, stands on the screen: after what
// its opening queued, so that a bar the work shows is seen and its stop
// button answers. Never once the window has gone.
void afterShown(QWidget& window, std::function<void()> work);

// How an exception other than a halt that escaped a procedure is reported
// before the procedure ends: logged and told to the user as a fatal error of
// that procedure, with the exception's text. The program sets it once (the
// common error handler, which ends by throwing the halt it reported); unset,
// the failure goes to the standard error stream.
using FailureReport = std::function<void(std::string_view procedure, std::string_view what)>;
void setFailureReport(FailureReport report);

class ProcedureWindow : public QObject {
public:
    // Attaches to `window`, which owns it. An empty settings file keeps no place.
    ProcedureWindow(QWidget& window, std::string procedure, std::filesystem::path settingsFile = {});
    ~ProcedureWindow() override;

    // The procedure part of `window`, or null when it has none.
    static ProcedureWindow* of(const QWidget& window);

    QWidget& window() const { return window_; }
    const std::string& procedure() const { return procedure_; }
    const std::filesystem::path& settingsFile() const { return settingsFile_; }

    // A window with a data context of its own keeps it here; it lives as long as the window.
    DataContext& adoptContext(std::unique_ptr<DataContext> context);
    DataContext* context() const { return context_.get(); }

    // The window's place as the user left it, within the room it has (see
    // ui/windowplacement.h), and storing it when it closes (once; later calls
    // do nothing). As its controls stand by then, its labels become their
    // fields' buddies, its disabled fields are kept readable
    // (ui/windowlooks.h) and Tab goes as its layouts stand (ui/taborder.h).
    void restorePlacement();
    void savePlacement();

    // The frame's focus highlight on the window's controls (made once).
    FocusHighlightClass& highlightFocus();

    // Ctrl+F8 in the window: `setUp` opens the rights set-up of the window's
    // control list, for those allowed to set rights up (anyone else is told
    // why on `port`). A window of its own takes the key itself; in a frame's
    // child the frame takes it (one key of one window in two shortcuts fires
    // neither) and hands it to the window the focus is in.
    using RightsSetUp = std::function<void(QWidget& window, const RightsList& rights)>;
    void offerRightsSetUp(const WindowRights& rights, UserPort& port, RightsSetUp setUp);
    // The control list Ctrl+F8 sets up here; null when the window offers none.
    const RightsList* rightsSetUp() const;
    // Ctrl+F8 at `widget`: the set-up offered by the window it stands in, or
    // by the nearest window around it inside its own top-level window; false
    // when none offers one.
    static bool setUpRightsAt(QWidget* widget);

    // The barrier. Runs `handler`; when the procedure halts or any other
    // exception escapes it (reported first), the window closes (unless it
    // is closing already) and false is returned. A procedure stopped by the
    // user's cancelled wait for another station leaves the window as it is.
    template <class F>
    bool guard(F&& handler)
    {
        const UserAction action(procedure_);
        try {
            std::forward<F>(handler)();
            return true;
        } catch (const ProcedureHalted& halt) {
            if (!halt.waitCancelled()) halted(std::current_exception());
        } catch (const std::exception& e) {
            halted(reportEscaped(procedure_, e.what()));
        } catch (...) {
            halted(reportEscaped(procedure_, UnknownFailure));
        }
        return false;
    }

    // Calls `handler` with `args`, or with none when it takes none.
    template <class F, class... Args>
    static void callWithWhatItTakes(const F& handler, Args&&... args)
    {
        if constexpr (std::is_invocable_v<const F&, Args...>)
            handler(std::forward<Args>(args)...);
        else
            handler();
    }

    // Connects `signal` of `sender` to `handler` behind the barrier; the
    // handler takes the signal's arguments or none.
    template <class Sender, class Signal, class F>
    QMetaObject::Connection on(const Sender* sender, Signal signal, F handler)
    {
        return QObject::connect(sender, signal, this, [self = this, handler = std::move(handler)](auto&&... args) {
            self->guard([&] { callWithWhatItTakes(handler, std::forward<decltype(args)>(args)...); });
        });
    }

    // Runs work that builds or fills the window of `procedure` before it
    // exists (nothing to close yet); false when the procedure halted or
    // another exception escaped it (reported).
    template <class F>
    static bool beforeOpening(std::string_view procedure, F&& work)
    {
        const UserAction action(procedure);
        try {
            std::forward<F>(work)();
            return true;
        } catch (const ProcedureHalted&) {
        } catch (const std::exception& e) {
            reportEscaped(procedure, e.what());
        } catch (...) {
            reportEscaped(procedure, UnknownFailure);
        }
        return false;
    }

    // What else a halt ends besides the window (the program, for one that
    // cannot go on without the data it lost).
    void setOnHalt(std::function<void()> onHalt) { onHalt_ = std::move(onHalt); }
    bool halted() const { return static_cast<bool>(halt_); }
    // A dialog run for its caller's procedure hands the halt on once it closed.
    void passHaltOn() const;

    // Set while the window closes, so that a halt then does not close it twice.
    void setClosing() { closing_ = true; }
    bool closing() const { return closing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr const char* UnknownFailure = "An exception of an unknown kind";
    // Reports what escaped `procedure` through the failure report, and gives
    // the halt that ends it.
    static std::exception_ptr reportEscaped(std::string_view procedure, const char* what) noexcept;
    void halted(std::exception_ptr halt);
    // Leaves the window as its Escape does, unless it is closing already.
    void leave();

    QWidget& window_;
    std::string procedure_;
    std::filesystem::path settingsFile_;
    std::unique_ptr<DataContext> context_;
    FocusHighlightClass* focus_ = nullptr;
    std::function<void()> onHalt_;
    std::exception_ptr halt_;
    bool placementSaved_ = false;
    bool closing_ = false;
    struct OfferedSetUp {
        const WindowRights* rights;
        UserPort* port;
        RightsSetUp setUp;
    };
    std::optional<OfferedSetUp> rightsSetUp_;
    QShortcut* rightsKey_ = nullptr;
    // The key taken while the window stands on its own, let go inside a frame's child.
    void followRightsKey();
};

// A modal window on the procedure-window base: its place is restored by
// finishOpening() and stored when it closes, and it carries the focus highlight.
class ProcedureDialog : public QDialog {
public:
    ProcedureDialog(std::string procedure, std::filesystem::path settingsFile, QWidget* parent = nullptr);

    ProcedureWindow& procedure() const { return *procedure_; }

    // Puts the dialog where it was left and lights up the focused control;
    // called once the controls are in place.
    void finishOpening();

    // Runs the dialog modally through the driver.
    int runModal() { return ui::runModal(*this); }

    // Closes the dialog; a dialog laid into another window as a page leaves
    // that window instead (windowStoodIn()), as Escape there does.
    void done(int result) override;

    // A button that leaves the dialog unsaved (its Cancel): the focus going to
    // it leaves a field without its check.
    void setWayOut(QWidget* button) { wayOut_ = button; }
    QWidget* wayOut() const { return wayOut_; }
    // Whether `event` is the focus leaving a field for another control of the
    // dialog, on which the field's check runs: not while the dialog closes,
    // nor for the focus going to its way out or to a pop-up.
    bool leftForAnotherControl(const QEvent& event) const;
    // Whether the focus now on `now` has left a field for another control of
    // the window the dialog stands in (a page's the window of its tab): not
    // while the dialog closes, nor for its way out or the way out of the
    // window it is laid into, nor for the window itself,
    // its frame or another window of the program. A press on a button that takes no focus
    // (a Cancel or Close in a frame's child) hands the focus to the child's
    // frame: the check then would swallow the press. The focus gone nowhere
    // (by `reason`, the focus change's) leaves the field within the window
    // unless it went with the window's turn: gone to another program's
    // window or another of the frame's children, the field stands unchecked
    // until the user leaves it within the window or an action checks it.
    bool leavesForAnotherControl(const QWidget* now, Qt::FocusReason reason = Qt::OtherFocusReason) const;
    // A button whose click checks the window's entries itself (a run button,
    // a browse's action) or, by design, checks nothing (Erase, a box's button
    // that only ticks): a press of the mouse on it leaves the check of the
    // field it takes the focus from to its click.
    static void checksAsItClicks(QAbstractButton* button);
    // Such a button, when a press of the mouse gives it the focus as the
    // focus leaves a field (`reason`, the focus change's), its click still to
    // come; null for any other change. The field's check then waits for the
    // click's action: run as the button is pressed, its message or lookup
    // would take the click.
    static QAbstractButton* pressedButton(QWidget* now, Qt::FocusReason reason);
    // `check` of the field left for `pressed`, run once the button is let go
    // (after its click, when there is one), wherever the mouse is let go.
    void checkWhenLetGo(QAbstractButton* pressed, std::function<void()> check);
    // A press of the mouse on `pressed` (any button, `reason` the focus
    // change's) as the check of the field it leaves asks its question: the
    // mouse is let go in the question, so the button never sees it and would
    // stay down. Once the press is through, the button is let go and, when
    // `passed`, clicked, as the user meant. Nothing for another change, nor
    // while the mouse is still held (its release clicks as ever).
    void finishPressTakenByCheck(QWidget* now, Qt::FocusReason reason, bool passed);
    // An entry whose text its entering proposed (it read `before`) stands
    // selected, so that what is typed replaces it; selected again once the
    // click that brought the focus has placed its cursor.
    static void selectProposed(QLineEdit* line, const QString& before);

private:
    ProcedureWindow* procedure_;
    QWidget* wayOut_ = nullptr;
};

}  // namespace vlk::ui
