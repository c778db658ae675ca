/*
 * Ticks made in a list must reach the WRKTAB09 work table as one unit: either the named rows are
 * stored, or the call throws ProcedureHalted and the table stands as before. Both tests insert
 * rows through addRow, run the service on the returned row ids and read the two stored fields back
 * with tickOf. The transaction depth is compared with zero afterwards, so a transaction left open
 * is noticed.
 */
#include "common/selection/tickwrites.h"

#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB09.h"
#include "common/selection/selectionfixture.h"

namespace vlk::common {
namespace {

using namespace vlk::dict;

class TickWritesTest : public test::SelectionTest {
protected:
    std::int64_t addRow(std::uint32_t group, std::uint8_t selected = 0, std::uint16_t priority = 0)
    {
        auto rows = ctx().access<WRKTAB09>();
        rows->clear();
        rows.rec().GROUPNUMB = group;
        rows.rec().GROUPCODE = "G" + std::to_string(group);
        rows.rec().SELECTED = selected;
        rows.rec().SELPRIORITY = priority;
        EXPECT_EQ(rows->insert(), 0);
        return rows->currentRowid();
    }
    std::pair<int, int> tickOf(std::int64_t rowid)
    {
        auto rows = ctx().access<WRKTAB09>();
        EXPECT_EQ(rows->fetchRowid(rowid), 0);
        return {rows.rec().SELECTED, rows.rec().SELPRIORITY};
    }
};

TEST_F(TickWritesTest, QueueTicksAreWrittenBackWithTheirPriorities)
{
    const std::int64_t a = addRow(1, 1, 1);
    const std::int64_t b = addRow(2);
    const std::int64_t c = addRow(3, 1, 2);
    storeQueueTicks(ctx(), "SelMultipleTest", {{a, false, 0}, {b, true, 2}, {c, true, 1}});
    EXPECT_EQ(tickOf(a), (std::pair{0, 0}));
    EXPECT_EQ(tickOf(b), (std::pair{1, 2}));
    EXPECT_EQ(tickOf(c), (std::pair{1, 1}));
    EXPECT_EQ(db().transactionDepth(), 0);
    // A row that is gone ends the procedure, and nothing of the action stays.
    EXPECT_THROW(storeQueueTicks(ctx(), "SelMultipleTest", {{a, true, 1}, {999, true, 2}}), ProcedureHalted);
    // Row a already stood at 0/0 from the call before. Had its half of the failed call stayed,
    // this would read 1/1.
    EXPECT_EQ(tickOf(a), (std::pair{0, 0}));
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(TickWritesTest, TickedAnimalsAreMarkedSelected)
{
    const std::int64_t a = addRow(1);
    const std::int64_t b = addRow(2);
    markTickedAnimals(ctx(), {});
    markTickedAnimals(ctx(), {b});
    EXPECT_EQ(tickOf(a).first, 0);
    EXPECT_EQ(tickOf(b).first, 1);
    // A tick whose row has gone ends the procedure and stores none of them,
    // rather than going on without it.
    EXPECT_THROW(markTickedAnimals(ctx(), {a, 999}), ProcedureHalted);
    // Row a comes before 999 in the list, so its 0 shows that an earlier tick is not kept either.
    EXPECT_EQ(tickOf(a).first, 0);
    EXPECT_EQ(db().transactionDepth(), 0);
}

}  // namespace
}  // namespace vlk::common
