#include "runtime/useraction.h"

#include <atomic>

namespace vlk {
namespace {

std::atomic<std::uint64_t> actionsBegun{0};
thread_local std::uint64_t currentAction = 0;
thread_local int actionDepth = 0;

}  // namespace

UserAction::UserAction()
{
    if (actionDepth++ == 0) currentAction = ++actionsBegun;
}

UserAction::~UserAction()
{
    --actionDepth;
}

std::uint64_t UserAction::current()
{
    return currentAction;
}

}  // namespace vlk
