// One user action of a thread: what a window does for one press, choice or
// key, or the opening of a window from the menu (the window kit begins one
// around each of its handlers). A read of the runtime that fails within an
// action and that nobody answers for keeps the action from going on as if
// whole (Database::unansweredRead); the next action begins without it. An
// action begun within another (a modal window's handler inside the handler
// that opened it) is part of it.
#pragma once

#include <cstdint>

namespace vlk {

class UserAction {
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

    // The thread's current action, unique in the process: it changes as each
    // outermost action of the thread begins; 0 before the first.
    static std::uint64_t current();
};

}  // namespace vlk
