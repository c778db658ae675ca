// A bulk insert writes blocks of records exactly as the same inserts one by
// one would, refusals and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scannedparents.h"
#include "runtime/bulkinsert.h"
#include "runtime/writescope.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

class BulkInsertTest : public ParentScanTest {
protected:
    // `n` parents numbered from `first`, coded "C<number>", added in bulk.
    int addParents(BulkInsert& bulk, std::uint32_t first, std::uint32_t n)
    {
        auto parent = ctx().access<TST01A>();
        for (std::uint32_t i = first; i < first + n; ++i) {
            parent->clear();
            parent.rec().NUMB = i;
            parent.rec().CODE = "C" + std::to_string(i);
            parent.rec().PRICE = Decimal::fromUnits(i * 10 + 5, 3);  // rounded to two places as written
            if (const int rc = bulk.add(); rc != 0) return rc;
        }
        return bulk.finish();
    }
};

TEST_F(BulkInsertTest, BlocksAndTheirRemainderWriteEveryRecordAsAnInsertWould)
{
    auto parent = ctx().access<TST01A>();
    WriteScope scope(ctx());
    ASSERT_TRUE(scope.started());
    BulkInsert bulk(parent.manager());
    // More than one block and a remainder, whatever the block's size.
    ASSERT_EQ(addParents(bulk, 1, 257), 0);
    EXPECT_EQ(bulk.added(), 257);
    ASSERT_EQ(scope.commit(), 0);
    const std::vector<Parent> rows = scanned();
    ASSERT_EQ(rows.size(), 257u);
    EXPECT_EQ(rows.front(), (Parent{1, "C1", "0.02"}));     // 0.015 rounds up
    EXPECT_EQ(rows.back(), (Parent{257, "C257", "2.58"}));
    // A walk reads them as it reads what the manager inserted.
    parent->clear();
    parent.rec().CODE = "C200";
    ASSERT_EQ(parent->fetch(TSTA::CODEK), 0);
    EXPECT_EQ(parent.rec().NUMB, 200u);
}

TEST_F(BulkInsertTest, ADuplicateInABlockIsRefusedAsAnInsertWithTheRecordsBeforeItAdded)
{
    auto parent = ctx().access<TST01A>();
    parent->clear();
    parent.rec().NUMB = 40;
    parent.rec().CODE = "TAKEN";
    ASSERT_EQ(parent->tryInsert(), 0);
    {
        WriteScope scope(ctx());
        BulkInsert bulk(parent.manager());
        ASSERT_EQ(addParents(bulk, 1, 30), 0);
        parent->clear();
        parent.rec().NUMB = 41;
        parent.rec().CODE = "taken";  // the code's key ignores case
        ASSERT_EQ(bulk.add(), 0);     // held in the block, not yet written
        EXPECT_EQ(bulk.finish(), ErrorCode::DuplicateKey);
        EXPECT_EQ(ErrorManager::lastError().text, "Code");
        EXPECT_EQ(bulk.added(), 30);
        // The buffer is the caller's as it left it.
        EXPECT_EQ(parent.rec().NUMB, 41u);
        EXPECT_EQ(count("TST01A"), 31);
        // Uncommitted, the scope takes all of it back.
    }
    EXPECT_EQ(count("TST01A"), 1);
}

TEST_F(BulkInsertTest, OutsideAScopeOrOnAnAutoNumberedKeyEachRecordIsAnInsertOfItsOwn)
{
    {
        auto parent = ctx().access<TST01A>();
        BulkInsert bulk(parent.manager());
        ASSERT_EQ(addParents(bulk, 1, 3), 0);
        EXPECT_EQ(bulk.added(), 3);
    }
    EXPECT_EQ(count("TST01A"), 3);  // each committed on its own

    auto numbered = ctx().access<TST05A>();
    WriteScope scope(ctx(), Writes::WorkOnly);
    ASSERT_TRUE(scope.started());
    BulkInsert bulk(numbered.manager());
    for (int i = 0; i < 3; ++i) {
        numbered->clear();
        ASSERT_EQ(bulk.add(), 0);
    }
    ASSERT_EQ(bulk.finish(), 0);
    ASSERT_EQ(scope.commit(), 0);
    std::vector<std::int64_t> ids;
    const FieldId id[] = {TSTE::ID};
    ASSERT_EQ(scanTable(ctx(), TST05A::decl(), id, [&](const ScanRow& r) { ids.push_back(r.integer(0)); }), 0);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
}

// A sparse insert binds only what differs from a cleared record: the rest
// takes the table's defaults, so the row reads back as the insert's would;
// a duplicate key is refused as an insert refuses it.
TEST_F(BulkInsertTest, ASparseInsertStoresWhatAnInsertWouldAndRefusesAlike)
{
    auto parent = ctx().access<TST01A>();
    {
        WriteScope scope(ctx());
        SparseInsert sparse(parent.manager());
        TST01A::Record r;
        r.NUMB = 7;
        r.CODE = "SEVEN";
        r.PRICE = Decimal::fromUnits(1235, 3);   // rounded to two places as written
        EXPECT_EQ(sparse.add(&r), 0);
        TST01A::Record nothing;
        nothing.NUMB = 8;
        nothing.CODE = "EIGHT";
        EXPECT_EQ(sparse.add(&nothing), 0);
        TST01A::Record again = r;
        again.NUMB = 9;
        again.CODE = "seven";   // the code's key ignores case
        EXPECT_EQ(sparse.add(&again), ErrorCode::DuplicateKey);
        ASSERT_EQ(scope.commit(), 0);
    }
    const std::vector<Parent> rows = scanned();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front(), (Parent{7, "SEVEN", "1.24"}));
    EXPECT_EQ(rows.back(), (Parent{8, "EIGHT", "0.00"}));
    // Outside a scope it goes through the manager's own insert.
    SparseInsert sparse(parent.manager());
    TST01A::Record alone;
    alone.NUMB = 10;
    alone.CODE = "TEN";
    EXPECT_EQ(sparse.add(&alone), 0);
    EXPECT_EQ(count("TST01A"), 3);
}

}  // namespace
}  // namespace vlk::test
