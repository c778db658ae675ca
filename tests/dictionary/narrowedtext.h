// The text-length case of the structure upgrade, as both stores meet it: the
// fixture's TST01A holds CODE values 'ABCDEFGHIJ', 'ABCDEFGHI KL' and
// 'ÄBCDEFGHIJK' (STRING(10)), TST03A TEXT values '1234567' and '12345678'
// (CSTRING(8): 7 characters).
#pragma once

#include <gtest/gtest.h>

#include "runtime/schemaupgrade.h"

namespace vlk::testdict {

// What the upgrade that refuses them reports.
inline void expectNarrowingsRefused(const SchemaUpgradeReport& refused)
{
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.narrowings.size(), 2u);
    EXPECT_EQ(refused.narrowings[0].table, "TST01A");
    EXPECT_EQ(refused.narrowings[0].column, "CODE");
    EXPECT_EQ(refused.narrowings[0].length, 10u);
    EXPECT_EQ(refused.narrowings[0].rows, 2) << "characters are counted, not bytes";
    EXPECT_EQ(refused.narrowings[1].table, "TST03A");
    EXPECT_EQ(refused.narrowings[1].length, 7u);
    EXPECT_EQ(refused.narrowings[1].rows, 1);
    EXPECT_TRUE(refused.changes.empty());
}

}  // namespace vlk::testdict
