/*
 * Checks that ticked ids are numbered from 1 in the order ticked, that unticking closes gaps, and
 * that ticking again moves an id last without renumbering.
 */
#include "runtime/tickpriorities.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

enum : std::int64_t { A = 1, B = 2, C = 3 };

TEST(TickPrioritiesTest, OrderTickedAndClosingUp)
{
    TickPriorities t;
    t.toggle(C);
    t.toggle(A);
    t.toggle(B);
    EXPECT_EQ(t.priority(C), 1);
    EXPECT_EQ(t.priority(A), 2);
    EXPECT_EQ(t.priority(B), 3);
    EXPECT_EQ(t.inPriorityOrder(), (std::vector<std::int64_t>{C, A, B}));
    t.toggle(A);
    EXPECT_EQ(t.priority(A), 0);
    EXPECT_EQ(t.priority(C), 1);
    EXPECT_EQ(t.priority(B), 2);
    EXPECT_EQ(t.count(), 2);
}

TEST(TickPrioritiesTest, TickAgainMovesLastAndTickAllCountsOn)
{
    TickPriorities t;
    t.tick(C);
    t.tick(C);
    EXPECT_EQ(t.priority(C), 2);   // no renumbering: nobody holds 1
    t.clear();
    t.tick(C);
    // C holds 1, so A and B get 2 and 3, and C moves on to 4.
    t.tickAll({A, B, C});
    EXPECT_EQ(t.priority(A), 2);
    EXPECT_EQ(t.priority(B), 3);
    EXPECT_EQ(t.priority(C), 4);
    // All that remain are numbered afresh: A goes from 2 to 1, C from 4 to 2.
    t.untick(B);
    EXPECT_EQ(t.inPriorityOrder(), (std::vector<std::int64_t>{A, C}));
    EXPECT_EQ(t.priority(C), 2);
    t.untick(B);   // not ticked: nothing moves
    EXPECT_EQ(t.priority(A), 1);
    t.clear();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.nextPriority(), 1);
}

}  // namespace
}  // namespace vlk
