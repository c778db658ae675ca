#include "common/selection/worktables.h"

#include "dictionary/generated/WRKTAB07.h"
#include "common/flockfixture.h"
#include "runtime/database.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

class WorkTableEmptier : public FlockTest {
protected:
    void fill(int rows)
    {
        auto w = ctx().access<WRKTAB07>();
        WriteScope tx(db());
        for (int i = 0; i < rows; ++i) {
            w->clear();
            ASSERT_EQ(w->tryInsert(), 0);
        }
        tx.commit();
    }
    std::int64_t rows() { return ctx().manager(WRKTAB07::decl()).recordCount(); }
};

TEST_F(WorkTableEmptier, EmptiesTheTableWithProgress)
{
    for (int n : {0, 250}) {
        port_.clear();
        fill(n);
        common::EMPTYWORKTABLE07(ctx(), "CmpAttentionList   ");
        EXPECT_EQ(rows(), 0);
        const auto e = port_.entries();
        ASSERT_GE(e.size(), 3u);
        EXPECT_EQ(e.front().kind, ScriptedUserPort::Kind::ProgressStart);
        EXPECT_EQ(e.front().caption, "Clearing Work Table...");
        EXPECT_EQ(e.front().count, n);   // the bar's range is the rows there were
        EXPECT_EQ(e[1].text, "Clearing Work Table 7...");
        EXPECT_EQ(e[e.size() - 2].count, n);   // and it ends full
        EXPECT_EQ(e.back().kind, ScriptedUserPort::Kind::ProgressFinish);
        EXPECT_EQ(db().transactionDepth(), 0);
    }
}

TEST_F(WorkTableEmptier, InsideTheCallersTransactionItIsUndoneWithIt)
{
    fill(3);
    WriteScope tx(db());
    common::EMPTYWORKTABLE07(ctx(), "Caller");
    EXPECT_EQ(rows(), 0);
    tx.rollback();
    EXPECT_EQ(rows(), 3);
}

TEST_F(WorkTableEmptier, EmptiesOnlyTheCallersOwnList)
{
    fill(2);
    auto other = std::make_unique<DataContext>(db(), errors_);
    auto w = other->access<WRKTAB07>();
    w->clear();
    ASSERT_EQ(w->tryInsert(), 0);
    common::EMPTYWORKTABLE07(ctx(), "Caller");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(other->manager(WRKTAB07::decl()).recordCount(), 1);
}

}  // namespace
}  // namespace vlk::test
