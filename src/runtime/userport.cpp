#include "runtime/userport.h"

#include <array>
#include <atomic>
#include <bit>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "runtime/database.h"
#include "runtime/procedurehalted.h"
#include "runtime/tabledecl.h"
#include "runtime/useraction.h"

namespace vlk {
namespace {

struct HeldMessage {
    UserPort* port;
    std::string text;
    std::string caption;
    Icon icon;
    unsigned buttons;
    unsigned defaultButton;
};

thread_local int tOpenTransactions = 0;
// Made when a message is first held and gone once all are shown: a plain
// pointer has no destructor, so a port that outlives the thread's own
// objects can still look at it.
thread_local std::deque<HeldMessage>* tHeld = nullptr;
thread_local std::uint64_t tTold = 0;
std::atomic<std::uint64_t> gShownInsideTransaction{0};
std::atomic<std::uint64_t> gShownWithLineFeed{0};

}  // namespace

UserPort::~UserPort()
{
    if (tHeld) std::erase_if(*tHeld, [this](const HeldMessage& m) { return m.port == this; });
}

namespace {

std::atomic<UnansweredReadTeller> gUnansweredReadTeller{nullptr};

[[noreturn]] void tellFailedRead(UserPort& port, const UserAction::Unanswered& unanswered)
{
    // Every connection of the action is a Database (Database::readFailed).
    auto& db = *static_cast<Database*>(const_cast<void*>(unanswered.connection));
    const FailedRead& read = unanswered.read;
    if (const UnansweredReadTeller teller = gUnansweredReadTeller.load()) teller(port, db, read);
    while (db.transactionDepth() > 0) db.rollback();
    db.answerFailedRead();
    port.message("Table: " + std::string(read.table ? read.table->label : std::string_view{}) + "\rError: " + read.text
                     + "\rMessage: " + std::string(UnansweredReadMessage),
                 "Fatal Data Access Error...", Icon::Exclamation, Button::Ok);
    throw ProcedureHalted(read.code, std::string(UnansweredReadMessage));
}

}  // namespace

void setUnansweredReadTeller(UnansweredReadTeller teller)
{
    gUnansweredReadTeller.store(teller);
}

void UserPort::tellUnansweredRead()
{
    if (!UserAction::active() || std::uncaught_exceptions() != 0) return;
    if (const std::optional<UserAction::Unanswered> unanswered = UserAction::firstUnansweredRead())
        tellFailedRead(*this, *unanswered);
}

unsigned UserPort::message(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                           unsigned defaultButton)
{
    // A message raised while unwinding (a destructor's) cannot end anything;
    // one that tells the read's failure in its own words (a file refused for
    // it, a delete refused) is that read told.
    if (UserAction::active() && std::uncaught_exceptions() == 0)
        if (const std::optional<UserAction::Unanswered> unanswered = UserAction::firstUnansweredRead();
            unanswered && (unanswered->read.text.empty() || text.find(unanswered->read.text) == std::string_view::npos))
            tellFailedRead(*this, *unanswered);
    ++told_;
    ++tTold;
    if (hasBareLineFeed(text)) ++gShownWithLineFeed;
    if (tOpenTransactions > 0) {
        if (const std::optional<unsigned> kept = keptAnswer(text, caption, buttons)) return *kept;
        if (std::popcount(buttons) <= 1) {
            if (!tHeld) tHeld = new std::deque<HeldMessage>;
            tHeld->push_back({this, std::string(text), std::string(caption), icon, buttons, defaultButton});
            return buttons ? buttons : Button::Ok;
        }
        ++gShownInsideTransaction;
    }
    return showMessage(text, caption, icon, buttons, defaultButton);
}

unsigned UserPort::showOn(UserPort& port, std::string_view text, std::string_view caption, Icon icon,
                          unsigned buttons, unsigned defaultButton)
{
    ++port.told_;
    ++tTold;
    return port.showMessage(text, caption, icon, buttons, defaultButton);
}

std::uint64_t UserPort::toldOnThisThread()
{
    return tTold;
}

std::optional<unsigned> UserPort::keptAnswer(std::string_view, std::string_view, unsigned)
{
    return std::nullopt;
}

int openTransactions()
{
    return tOpenTransactions;
}

void transactionOpened()
{
    ++tOpenTransactions;
}

void transactionsClosed()
{
    if (tOpenTransactions > 0) --tOpenTransactions;
    // A message shown here may start and end a transaction of its own (a
    // window's event loop runs), which shows its own held messages in turn.
    while (tOpenTransactions == 0 && tHeld && !tHeld->empty()) {
        HeldMessage m = std::move(tHeld->front());
        tHeld->pop_front();
        // A notice that cannot be shown is not worth ending the program for,
        // and this runs when a transaction is undone during unwinding.
        try {
            m.port->showMessage(m.text, m.caption, m.icon, m.buttons, m.defaultButton);
        } catch (...) {
        }
    }
    if (tOpenTransactions == 0 && tHeld && tHeld->empty()) {
        delete tHeld;
        tHeld = nullptr;
    }
}

std::uint64_t shownInsideTransaction()
{
    return gShownInsideTransaction.load();
}

std::uint64_t shownWithLineFeed()
{
    return gShownWithLineFeed.load();
}

bool hasBareLineFeed(std::string_view text)
{
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r') return true;
    return false;
}

std::string buttonNames(unsigned buttons)
{
    static constexpr std::array<std::pair<unsigned, const char*>, 8> kNames{{
        {Button::Ok, "Ok"},
        {Button::Yes, "Yes"},
        {Button::No, "No"},
        {Button::Abort, "Abort"},
        {Button::Retry, "Retry"},
        {Button::Ignore, "Ignore"},
        {Button::Cancel, "Cancel"},
        {Button::Help, "Help"},
    }};
    std::string names;
    unsigned known = 0;
    for (const auto& [bit, name] : kNames) {
        known |= bit;
        if (buttons & bit) {
            if (!names.empty())
                names += '|';
            names += name;
        }
    }
    if (const unsigned rest = buttons & ~known) {
        if (!names.empty())
            names += '|';
        names += std::to_string(rest);
    }
    return names.empty() ? "none" : names;
}

void UserPort::notify(std::string_view text, std::string_view caption, Icon icon)
{
    message(text, caption, icon, Button::Ok, Button::Ok);
}

bool UserPort::askYesNo(std::string_view text, std::string_view caption, bool defaultYes)
{
    return message(text, caption, Icon::Question, Button::Yes | Button::No,
                   defaultYes ? Button::Yes : Button::No)
           == Button::Yes;
}

ProgressScope::ProgressScope(UserPort& port, std::string_view caption, std::int64_t total, bool cancellable)
    : port_(port), cancellable_(cancellable)
{
    port_.progressStart(caption, total);
    if (!cancellable_) port_.progressWithoutCancel();
}

ProgressScope::~ProgressScope()
{
    // A destructor must not throw; a failing dialog while unwinding is not
    // worth ending the program for.
    try {
        finish();
    } catch (...) {
    }
}

bool ProgressScope::step(std::int64_t done, std::string_view text)
{
    if (cancelled_) return false;
    // Without Cancel a step the port reports cancelled goes on all the same.
    if (!port_.progressStep(done, text) && cancellable_) cancelled_ = true;
    return !cancelled_;
}

void ProgressScope::finish()
{
    if (finished_)
        return;
    finished_ = true;
    port_.progressFinish();
}

unsigned QuietUserPort::showMessage(std::string_view, std::string_view, Icon, unsigned buttons, unsigned defaultButton)
{
    if (defaultButton & buttons) return defaultButton;
    for (unsigned b = 1; b <= Button::Help; b <<= 1)
        if (buttons & b) return b;
    return Button::Ok;
}

}  // namespace vlk
