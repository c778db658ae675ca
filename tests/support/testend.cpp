/*
 * Holds clean-up functions in one program-wide list, made on first use, until the test main
 * empties and runs it.
 */
#include "support/testend.h"

#include <utility>
#include <vector>

namespace vlk::test {

namespace {

std::vector<std::function<void()>>& atEnd()
{
    static std::vector<std::function<void()>> ends;
    return ends;
}

}  // namespace

void atTestsEnd(std::function<void()> f)
{
    atEnd().push_back(std::move(f));
}

void endTests()
{
    // Moved out first, so a function that registers another while running cannot invalidate the
    // loop's iterators; the newcomer waits for another call.
    std::vector<std::function<void()>> ends = std::move(atEnd());
    atEnd().clear();
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) (*it)();
}

}  // namespace vlk::test
