#include "runtime/fixedstring.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vlk {
namespace {

TEST(FixedStringTest, AssignmentCutsToTheFieldLength)
{
    EXPECT_EQ(assignString("ABCDEFG", 4), "ABCD");
    EXPECT_EQ(assignString("AB  ", 4), "AB");
    EXPECT_EQ(assignString("ABC D", 4), "ABC");   // the cut leaves a blank at the end
    EXPECT_EQ(assignCString("ABCDEFG", 4), "ABC");
    EXPECT_EQ(assignCString("X", 1), "");
    EXPECT_EQ(assignString("Zoë Müller", 3), "Zoë");   // characters, not bytes
    EXPECT_EQ(padded("ab", 4), "ab  ");
    EXPECT_EQ(padded("éé", 1), "é");
    EXPECT_EQ(clip("  a b  "), "  a b");
    EXPECT_EQ(trimmed("  a b  "), "a b");
}

TEST(FixedStringTest, KeysIgnoreCaseAndTrailingBlanks)
{
    EXPECT_TRUE(equalKeyText("ZA123", "za123   "));
    EXPECT_LT(compareKeyText("ab", "abc"), 0);
    EXPECT_GT(compareKeyText("B", "a"), 0);
    // Folding to lower case puts '_' before the letters, as the indexes do.
    EXPECT_LT(compareKeyText("A_", "AA"), 0);
    std::vector<std::string> v = {"b", "A", "a ", "_", "B1"};
    std::stable_sort(v.begin(), v.end(),
                     [](const std::string& x, const std::string& y) { return compareKeyText(x, y) < 0; });
    EXPECT_EQ(v, (std::vector<std::string>{"_", "A", "a ", "b", "B1"}));
    EXPECT_EQ(upperAscii("ab_é"), "AB_é");
}

}  // namespace
}  // namespace vlk
