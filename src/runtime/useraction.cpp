#include "runtime/useraction.h"

#include <atomic>
#include <map>
#include <mutex>

namespace vlk {
namespace {

std::atomic<std::uint64_t> actionsBegun{0};
thread_local std::uint64_t currentAction = 0;
thread_local int actionDepth = 0;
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

UserAction::UserAction()
{
    if (actionDepth++ == 0) currentAction = ++actionsBegun;
}

UserAction::UserAction(std::uint64_t action)
{
    if (actionDepth++ == 0) currentAction = action;
}

UserAction::~UserAction()
{
    --actionDepth;
}

std::uint64_t UserAction::current()
{
    return currentAction;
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
    KeptReads& kept = keptReads();
    const std::lock_guard hold(kept.lock);
    const KeptRead* first = nullptr;
    for (const auto& [connection, k] : kept.byConnection)
        if (ofThisAction(k) && (!first || k.order < first->order)) first = &k;
    if (!first) return std::nullopt;
    return first->read;
}

void UserAction::answerFailedRead(const void* connection)
{
    KeptReads& kept = keptReads();
    const std::lock_guard hold(kept.lock);
    kept.byConnection.erase(connection);
}

}  // namespace vlk
