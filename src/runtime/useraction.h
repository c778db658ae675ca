// One user action of a thread: what a window does for one press, choice or
// key, or the opening of a window from the menu (the window kit begins one
// around each of its handlers). A read of the runtime that fails within an
// action and that nobody answers for keeps the action from going on as if
// whole: no commit of its connection (Database::unansweredRead) and no file
// of the action put in place (ReplacingFile::commit); the next action begins
// without it. An action begun within another (a modal window's handler
// inside the handler that opened it) is part of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

struct TableDecl;

// A read of a table manager that failed (a walk's next or previous, a
// fetch), as it is kept until someone answers for it.
struct FailedRead {
    const TableDecl* table = nullptr;   // the main table read
    int code = 0;                       // what the read answered (ErrorCode)
    std::string text;                   // the store's text at that moment
};

class UserAction {
public:
    UserAction();
    // An action of the procedure `procedure` (the window whose handler runs
    // it), which a failure told on its behalf is logged under.
    explicit UserAction(std::string_view procedure);
    // Joins `action` of another thread, as the work a window runs on a worker
    // does: what fails in either is the other's too.
    explicit UserAction(std::uint64_t action);
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

    // The thread's current action, unique in the process: it changes as each
    // outermost action of the thread begins; 0 before the first.
    static std::uint64_t current();
    // Whether the thread is inside an action now (not only after one).
    static bool active();
    // The procedure the innermost action of the thread named; empty when
    // none did.
    static std::string_view procedure();

    // The failed reads of the thread's current action, one kept for each
    // connection (a Database) until it is answered, as the connection's latch
    // (Database::readFailed and unansweredRead): the first failure of a
    // connection within the action is the cause, what fails after it often
    // follows from it. A failure of another action, or of another thread
    // outside any action, is none of this one's.
    static void readFailed(const void* connection, FailedRead read);
    static const FailedRead* unansweredRead(const void* connection);
    // The first failure of the action on any connection: what a file of the
    // action would be written without.
    static std::optional<FailedRead> unansweredRead();
    // The same with the connection it failed on.
    struct Unanswered {
        const void* connection = nullptr;
        FailedRead read;
    };
    static std::optional<Unanswered> firstUnansweredRead();
    // The failure of `connection` was told, or the connection is gone.
    static void answerFailedRead(const void* connection);
};

}  // namespace vlk
