// The user port: how Qt-free code talks to the user.
//
// Core code never includes Qt. It shows messages, asks questions, reports
// progress and lets the user choose files and folders through this small
// abstract port. The Qt program implements it with message boxes and progress
// dialogs; tests use ScriptedUserPort, which records what was shown and answers
// from a script.
//
// Long work runs on worker threads, so an implementation must accept calls from
// any thread (the Qt one hands them over to the window thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

enum class Icon { None, Information, Warning, Error, Question, Exclamation };

// Buttons are bit flags with the old runtime's values, so that translated code
// reads as it did: message(..., Button::Yes | Button::No, Button::No).
namespace Button {
constexpr unsigned Ok = 1;
constexpr unsigned Yes = 2;
constexpr unsigned No = 4;
constexpr unsigned Abort = 8;
constexpr unsigned Retry = 16;
constexpr unsigned Ignore = 32;
constexpr unsigned Cancel = 64;
constexpr unsigned Help = 128;
}  // namespace Button

// "Yes|No" for Button::Yes | Button::No, "none" for 0; for messages in test
// faults and logs.
std::string buttonNames(unsigned buttons);

class UserPort {
public:
    UserPort() = default;
    UserPort(const UserPort&) = delete;
    UserPort& operator=(const UserPort&) = delete;
    // Drops what this port still holds back: nobody is left to show it on.
    virtual ~UserPort();

    // Shows text (verbatim: the system's messages carry their own tabs and
    // line breaks) and returns the one button pressed. defaultButton 0 means
    // the first button offered. A message breaks its lines as the system
    // does, with a carriage return ("\r"; "\r\n" where a text has both); a
    // bare line feed is counted (shownWithLineFeed) as the fault it is.
    //
    // While the calling thread has a transaction open, a notice (one button,
    // or none) is held back and shown when the thread's last transaction
    // ends, and its button is returned at once. A question cannot wait for an
    // answer: it is shown at once, and counted (shownInsideTransaction) as
    // the fault it is.
    unsigned message(std::string_view text, std::string_view caption, Icon icon = Icon::Information,
                     unsigned buttons = Button::Ok, unsigned defaultButton = 0);

    // Messages raised through this port so far, held back ones too: a window
    // that refuses tells why unless the work that refused told it already.
    std::uint64_t told() const { return told_; }
    // Messages raised on this thread so far, through any port: a window told
    // why through a port it was not given (its member's own) has been told.
    static std::uint64_t toldOnThisThread();

    // Inside a user action whose read failed and was not answered
    // (runtime/useraction.h), no message is shown: what the action would say
    // stands on what the read left out ("There is not any ... that Qualify",
    // a question over a count it could not make). The read's failure is told
    // instead and the action ends (setUnansweredReadTeller), so that nothing
    // written later can take a failed read for "none" before the user. A
    // message that holds the read's own text tells it, and is shown.
    // Outside any action, and while unwinding, every message is shown.
    //
    // What a window shows that it read itself (a count under a list, a
    // counter of a batch) stands on its reads as a message does: inside an
    // action whose read failed unanswered, the failure is told as above and
    // the action ends, so that no -1 or 0 of a failed count is shown as the
    // records there are. Nothing happens otherwise.
    void tellUnansweredRead();

    // A message with only an OK button.
    void notify(std::string_view text, std::string_view caption, Icon icon = Icon::Information);
    // A Yes/No question; true when the user pressed Yes.
    bool askYesNo(std::string_view text, std::string_view caption, bool defaultYes = true);

    // Progress of long work over total steps. progressStep returns false once
    // the user has pressed Cancel; the work then stops and rolls back.
    virtual void progressStart(std::string_view caption, std::int64_t total) = 0;
    virtual bool progressStep(std::int64_t done, std::string_view text = {}) = 0;
    virtual void progressFinish() = 0;
    // Called right after progressStart for work that cannot stop part-way
    // (written whole or not at all): the window offers no Cancel. Unset:
    // Cancel is offered.
    virtual void progressWithoutCancel() {}

    // nullopt when the user cancelled. filter is in the old runtime's form
    // ("Text files|*.txt|All files|*.*").
    virtual std::optional<std::filesystem::path> chooseFile(std::string_view caption,
                                                            const std::filesystem::path& startFolder,
                                                            std::string_view filter,
                                                            bool forSaving) = 0;
    virtual std::optional<std::filesystem::path> chooseFolder(std::string_view caption,
                                                              const std::filesystem::path& startFolder) = 0;

protected:
    // What the port does to show a message; message() decides when.
    virtual unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                                 unsigned defaultButton) = 0;
    // The answer this port already holds for a message raised while the
    // thread has a transaction open (a save's checks run again inside its
    // write scope, each question answered as the user answered it before the
    // scope, a notice told then not told again): the message is then neither
    // shown, held nor counted. nullopt, as for every port but such a one: a
    // question shown at once and counted, a notice held back.
    virtual std::optional<unsigned> keptAnswer(std::string_view text, std::string_view caption, unsigned buttons);
    // Shows a message on `port` as its message() would once it decided to
    // show it now: for a port that stands in for another and passes on what
    // its own message() already held back or counted.
    static unsigned showOn(UserPort& port, std::string_view text, std::string_view caption, Icon icon,
                           unsigned buttons, unsigned defaultButton);

private:
    friend void transactionsClosed();
    std::uint64_t told_ = 0;
};

class Database;
struct FailedRead;

// What a failure told in place of a message says it was.
inline constexpr std::string_view UnansweredReadMessage = "Unable to Read Relevant Table(s)";

// How a message raised after an unanswered read failure of its action tells
// that failure and ends the action, on the connection that failed: it must
// throw (ProcedureHalted). Unset, the read's table and text are shown on the
// port as a fatal data-access error and the action halts; the common failure
// path sets its own, which also logs the failure.
using UnansweredReadTeller = void (*)(UserPort& port, Database& connection, const FailedRead& read);
void setUnansweredReadTeller(UnansweredReadTeller teller);

// The calling thread's open transactions, across every connection it uses.
// The database raises the count when an outermost transaction begins and
// lowers it when that transaction commits or rolls back; at 0 the messages
// held back meanwhile are shown, in order, each on the port it was raised on.
int openTransactions();
void transactionOpened();
// Never throws: it runs when a transaction is undone during unwinding.
void transactionsClosed();

// Process-wide: messages shown (not held back) while the showing thread had
// a transaction open. Tests fail any test during which it rose.
std::uint64_t shownInsideTransaction();

// Process-wide: messages whose lines break on a bare line feed rather than
// the system's carriage return. Tests fail any test during which it rose.
std::uint64_t shownWithLineFeed();
// Whether `text` breaks a line on a line feed without a carriage return before it.
bool hasBareLineFeed(std::string_view text);

// A port for work done where nobody is watching (setting up a new folder):
// shows nothing, answers every question with its default button and cancels
// every choice.
class QuietUserPort : public UserPort {
public:
    void progressStart(std::string_view, std::int64_t) override {}
    bool progressStep(std::int64_t, std::string_view) override { return true; }
    void progressFinish() override {}
    std::optional<std::filesystem::path> chooseFile(std::string_view, const std::filesystem::path&, std::string_view,
                                                    bool) override
    {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFolder(std::string_view, const std::filesystem::path&) override
    {
        return std::nullopt;
    }

protected:
    unsigned showMessage(std::string_view, std::string_view, Icon, unsigned buttons, unsigned defaultButton) override;
};

// Starts progress on construction and finishes it on destruction, so that an
// early return or an exception never leaves a progress dialog open.
class ProgressScope {
public:
    // `cancellable` false: no Cancel is offered, and every step goes on.
    ProgressScope(UserPort& port, std::string_view caption, std::int64_t total, bool cancellable = true);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // False once the user has cancelled (and from then on).
    bool step(std::int64_t done, std::string_view text = {});
    bool cancelled() const { return cancelled_; }
    // Finishes now; the destructor then does nothing.
    void finish();

private:
    UserPort& port_;
    bool cancellable_ = true;
    bool finished_ = false;
    bool cancelled_ = false;
};

}  // namespace vlk
