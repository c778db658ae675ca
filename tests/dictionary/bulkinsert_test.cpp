// A bulk insert writes blocks of records exactly as the same inserts one by
// one would, refusals and all.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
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

// A block of sparse records (each holding values in other columns, texts
// too long, decimals to round) stores what the records added one by one
// store; on a server it goes a block of rows to a statement.
TEST_F(BulkInsertTest, ABlockOfSparseRecordsStoresWhatEachAddedAloneStores)
{
    auto parent = ctx().access<TST01A>();
    std::vector<TSTA::Record> given(257);
    for (std::uint32_t i = 0; i < given.size(); ++i) {
        TSTA::Record& r = given[i];
        r.NUMB = i + 1;
        r.CODE = "C" + std::to_string(i + 1);
        if (i % 3 == 0) r.KIND = "A";
        if (i % 2 == 0) r.PRICE = Decimal::fromUnits(i * 10 + 5, 3);
        if (i % 4 == 1) r.GRID[i % 3][i % 2] = static_cast<std::uint16_t>(i);
        if (i % 5 == 0) r.STAMP = Date::fromYmd(2024, 1 + i % 12, 1 + i % 28);
        if (i % 6 == 2) r.GRPCODE = "GROUPED";   // cut to its four characters
        if (i % 7 == 3) r.Notes = "note " + std::to_string(i);
    }
    using Row = std::tuple<std::uint32_t, std::string, std::string, std::string,
                           std::array<std::array<std::uint16_t, 2>, 3>, std::int64_t, std::string, std::string>;
    const auto stored = [&] {
        std::vector<Row> rows;
        parent->setOrder(TSTA::NUMBK);
        while (parent->next() == 0) {
            const TSTA::Record& r = parent.rec();
            rows.emplace_back(r.NUMB, r.CODE, r.KIND, r.PRICE.toString(), r.GRID, r.STAMP.count(), r.GRPCODE,
                              r.Notes);
        }
        return rows;
    };
    // One stored before, so that what each way adds is taken back alone.
    parent->clear();
    parent.rec().NUMB = 1000;
    parent.rec().CODE = "BEFORE";
    ASSERT_EQ(parent->tryInsert(), 0);
    std::vector<std::vector<Row>> ways;
    for (const bool block : {true, false}) {
        std::vector<TSTA::Record> records = given;
        {
            WriteScope scope(ctx());
            ASSERT_TRUE(scope.started());
            SparseInsert sparse(parent.manager());
            if (block) {
                std::vector<void*> each;
                for (TSTA::Record& r : records) each.push_back(&r);
                std::size_t refused = 99;
                ASSERT_EQ(sparse.add(each, refused), 0);
                EXPECT_EQ(refused, 0u);
            } else {
                for (TSTA::Record& r : records) ASSERT_EQ(sparse.add(&r), 0);
            }
            ways.push_back(stored());
        }
        EXPECT_EQ(count("TST01A"), 1);   // uncommitted: taken back
    }
    ASSERT_EQ(ways[0].size(), given.size() + 1);
    EXPECT_EQ(ways[0], ways[1]);
    EXPECT_EQ(std::get<3>(ways[0][0]), "0.01");    // 0.005 rounds up
    EXPECT_EQ(std::get<6>(ways[0][2]), "GROU");
    EXPECT_EQ(std::get<7>(ways[0][3]), "note 3");
    EXPECT_EQ(std::get<5>(ways[0][1]), 0);
}

// In a block a record refused (a unique key held, a value too large) is
// told as its own insert tells it, at its index, with the records before it
// added and none after it.
TEST_F(BulkInsertTest, ARecordRefusedInASparseBlockIsToldAtItsIndex)
{
    auto parent = ctx().access<TST01A>();
    parent->clear();
    parent.rec().NUMB = 100;
    parent.rec().CODE = "TAKEN";
    ASSERT_EQ(parent->tryInsert(), 0);
    struct Case {
        const char* what;
        std::size_t at;
        void (*spoil)(TSTA::Record&);
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"a unique key held", 30, [](TSTA::Record& r) { r.CODE = "taken"; }, ErrorCode::DuplicateKey, "Code"},
        {"a value too large", 5, [](TSTA::Record& r) { r.PRICE = Decimal::fromUnits(12345678901, 2); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TSTA::Record> records(40);
        for (std::uint32_t i = 0; i < records.size(); ++i) {
            records[i].NUMB = i + 1;
            records[i].CODE = "C" + std::to_string(i + 1);
        }
        c.spoil(records[c.at]);
        int alone = 0;
        std::string aloneText;
        {
            WriteScope scope(ctx());
            SparseInsert sparse(parent.manager());
            TSTA::Record spoilt = records[c.at];
            alone = sparse.add(&spoilt);
            aloneText = ErrorManager::lastError().text;
        }
        ASSERT_NE(alone, 0);
        if (c.code != 0) {
            EXPECT_EQ(alone, c.code);
        }
        WriteScope scope(ctx());
        SparseInsert sparse(parent.manager());
        std::vector<void*> each;
        for (TSTA::Record& r : records) each.push_back(&r);
        std::size_t refused = 0;
        EXPECT_EQ(sparse.add(each, refused), alone);
        EXPECT_EQ(refused, c.at);
        EXPECT_EQ(ErrorManager::lastError().text, aloneText);
        if (!c.text.empty()) {
            EXPECT_EQ(aloneText, c.text);
        }
        EXPECT_EQ(count("TST01A"), static_cast<long long>(1 + c.at));
    }
    EXPECT_EQ(count("TST01A"), 1);
}

}  // namespace
}  // namespace vlk::test
