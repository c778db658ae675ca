// A scan hands every record's chosen fields as stored, in the order the
// records were added, and lets go of its statement however it ends. A pass
// along a key hands them in the key's order, ties in the order added, and
// two passes alike may be walked side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scannedparents.h"
#include "runtime/date.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablescan.h"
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

// The codes a pass hands, to its end.
std::vector<std::string> passed(KeyOrderScan& pass)
{
    std::vector<std::string> out;
    while (pass.next()) out.emplace_back(pass.text(0));
    EXPECT_FALSE(pass.failed());
    EXPECT_FALSE(pass.atRow());
    return out;
}

TEST_F(TableScanTest, APassAlongAKeyHandsItsOrderAndTwoAlikeWalkSideBySide)
{
    auto parent = ctx().access<TST01A>();
    struct Added {
        const char* code;
        const char* kind;
        int day;
    };
    for (const Added& a : {Added{"A", "B", 1}, Added{"B", "A", 1}, Added{"C", "B", 3}, Added{"D", "", 0},
                           Added{"E", "A", 1}, Added{"F", "A", 2}}) {
        parent->clear();
        parent.rec().NUMB = static_cast<std::uint32_t>(a.code[0]);
        parent.rec().CODE = a.code;
        parent.rec().KIND = a.kind;
        parent.rec().STAMP = a.day ? Date::fromYmd(2024, 1, a.day) : Date();
        ASSERT_EQ(parent->tryInsert(), 0);
    }
    const FieldId code[] = {TSTA::CODE};
    // Kind, then the latest stamp first, ties in the order added; D, with
    // neither, is left out.
    const std::vector<std::string> all{"F", "B", "E", "C", "A"};
    KeyOrderScan first(ctx(), TST01A::decl(), TSTA::KINDSTAMPK, code);
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.text(0), "F");
    // A second pass alike while the first is open reads the whole table too,
    // and the first goes on where it was.
    {
        KeyOrderScan second(ctx(), TST01A::decl(), TSTA::KINDSTAMPK, code);
        EXPECT_EQ(passed(second), all);
    }
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.text(0), "B");
    std::vector<std::string> rest = passed(first);
    rest.insert(rest.begin(), {"F", "B"});
    EXPECT_EQ(rest, all);

    const SqlValue kind[] = {std::string("B")};
    KeyOrderScan ofKind(ctx(), TST01A::decl(), TSTA::KINDSTAMPK, code, kind);
    EXPECT_EQ(passed(ofKind), (std::vector<std::string>{"C", "A"}));

    // A pass let go before its end leaves no read open: a write scope begins.
    {
        KeyOrderScan early(ctx(), TST01A::decl(), TSTA::KINDSTAMPK, code);
        ASSERT_TRUE(early.next());
    }
    WriteScope scope(ctx());
    ASSERT_TRUE(scope.started());
    ASSERT_EQ(scope.commit(), 0);
}

}  // namespace
}  // namespace vlk::test
