#include "runtime/useraction.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vlk {
namespace {

std::atomic<std::uint64_t> actionsBegun{0};
thread_local std::uint64_t currentAction = 0;
thread_local int actionDepth = 0;
// The procedures the thread's actions named, innermost last ("" for one
// that named none).
thread_local std::vector<std::string> actionProcedures;
// Unlike a thread's id, never given to a later thread.
std::atomic<std::uint64_t> threadsSeen{0};
thread_local const std::uint64_t thisThread = ++threadsSeen;

struct KeptRead {
    std::uint64_t action = 0;
    std::uint64_t thread = 0;   // tells the threads outside any action (0) apart
    std::uint64_t order = 0;    // which of two connections failed first
    FailedRead read;
};

// Every connection's kept failure, whichever thread uses it: a connection
// may end on another thread than the one it failed on. Never destroyed, so
// that a connection closed as the process exits still finds it.
struct KeptReads {
    std::mutex lock;
    std::map<const void*, KeptRead> byConnection;
    std::uint64_t failures = 0;
};

KeptReads& keptReads()
{
    static KeptReads* const kept = new KeptReads;
    return *kept;
}

bool ofThisAction(const KeptRead& k)
{
    return k.action == currentAction && (currentAction != 0 || k.thread == thisThread);
}

}  // namespace

UserAction::UserAction() : UserAction(std::string_view{}) {}

UserAction::UserAction(std::string_view procedure)
{
    if (actionDepth++ == 0) currentAction = ++actionsBegun;
    actionProcedures.emplace_back(procedure);
}

UserAction::UserAction(std::uint64_t action)
{
    if (actionDepth++ == 0) currentAction = action;
    actionProcedures.emplace_back();
}

UserAction::~UserAction()
{
    --actionDepth;
    if (!actionProcedures.empty()) actionProcedures.pop_back();
}

std::uint64_t UserAction::current()
{
    return currentAction;
}

bool UserAction::active()
{
    return actionDepth > 0;
}

std::string_view UserAction::procedure()
{
    for (auto it = actionProcedures.rbegin(); it != actionProcedures.rend(); ++it)
        if (!it->empty()) return *it;
    return {};
}

void UserAction::readFailed(const void* connection, FailedRead read)
{
    KeptReads& kept = keptReads();
    const std::lock_guard hold(kept.lock);
    KeptRead& k = kept.byConnection[connection];
    if (k.order != 0 && ofThisAction(k)) return;
    k = {currentAction, thisThread, ++kept.failures, std::move(read)};
}

const FailedRead* UserAction::unansweredRead(const void* connection)
{
    KeptReads& kept = keptReads();
    const std::lock_guard hold(kept.lock);
    const auto it = kept.byConnection.find(connection);
    return it != kept.byConnection.end() && ofThisAction(it->second) ? &it->second.read : nullptr;
}

std::optional<FailedRead> UserAction::unansweredRead()
{
    std::optional<Unanswered> first = firstUnansweredRead();
    if (!first) return std::nullopt;
    return std::move(first->read);
}

std::optional<UserAction::Unanswered> UserAction::firstUnansweredRead()
{
    KeptReads& kept = keptReads();
    const std::lock_guard hold(kept.lock);
    const void* firstConnection = nullptr;
    const KeptRead* first = nullptr;
    for (const auto& [connection, k] : kept.byConnection)
        if (ofThisAction(k) && (!first || k.order < first->order)) {
            first = &k;
            firstConnection = connection;
        }
    if (!first) return std::nullopt;
    return Unanswered{firstConnection, first->read};
}

void UserAction::answerFailedRead(const void* connection)
{
    KeptReads& kept = keptReads();
    const std::lock_guard hold(kept.lock);
    kept.byConnection.erase(connection);
}

}  // namespace vlk
