// A scan hands every record's chosen fields as stored, in the order the
// records were added, and lets go of its statement however it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scannedparents.h"
#include "runtime/procedurehalted.h"
#include "runtime/writescope.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

using TableScanTest = ParentScanTest;

TEST_F(TableScanTest, AScanHandsStoredValuesAndLetsGoOfItsStatementWhenEndedEarly)
{
    auto parent = ctx().access<TST01A>();
    for (std::uint32_t n = 1; n <= 5; ++n) {
        parent->clear();
        parent.rec().NUMB = n;
        parent.rec().CODE = "C" + std::to_string(n) + "  ";
        parent.rec().PRICE = Decimal::fromUnits(n * 100 + 1, 2);
        ASSERT_EQ(parent->tryInsert(), 0);
    }
    EXPECT_EQ(scanned().front(), (Parent{1, "C1", "1.01"}));
    // A damaged decimal reads as a record would read it.
    ASSERT_EQ(db().exec("UPDATE " + onStore("TST01A SET PRICE = 9223372036854775807 WHERE NUMB = 5")), 0);
    EXPECT_EQ(scanned().back().price, "9999999999999999.99");

    const FieldId numb[] = {TSTA::NUMB};
    EXPECT_THROW(scanTable(ctx(), TST01A::decl(), numb,
                           [](const ScanRow& r) {
                               if (r.integer(0) == 2) throw ProcedureHalted(1, "ended");
                           }),
                 ProcedureHalted);
    // The statement was reset: a write scope begins and commits, and a new
    // scan reads from the start.
    WriteScope scope(ctx());
    ASSERT_TRUE(scope.started());
    parent->clear();
    parent.rec().NUMB = 6;
    parent.rec().CODE = "C6";
    ASSERT_EQ(parent->tryInsert(), 0);
    ASSERT_EQ(scope.commit(), 0);
    EXPECT_EQ(scanned().size(), 6u);
}

}  // namespace
}  // namespace vlk::test
