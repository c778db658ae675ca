// A walk of a work table told the fields its caller reads, and a change of
// many rows in one statement: what each reads, writes and leaves, on either
// store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "enginetest.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using dict::ADATA01A;
using dict::WRKTAB02;
namespace ADAMD = dict::ADAMD;
namespace WRK2 = dict::WRK2;

class NarrowWalkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        fill();
        work_ = tableName(WRKTAB02::decl(), ctx().workInstanceFor(WRKTAB02::decl()));
    }
    void fill()
    {
        auto w = ctx().access<WRKTAB02>();
        for (std::uint32_t n = 1; n <= kRows; ++n) {
            w->clear();
            w.rec().INTNUMB = n;
            w.rec().IDENNUMB = "E" + std::to_string(n);
            w.rec().NAME = "Ewe " + std::to_string(n);
            w.rec().SELECTED = n % 3 == 0 ? 0 : 1;
            w.rec().WEIGHT = Decimal::fromUnits(n * 10, 1);
            w.rec().Remarks = "remark " + std::to_string(n);
            ASSERT_EQ(w->tryInsert(), 0);
        }
    }

    // Every row as stored, in the order added: number, name, mark, posted
    // state, weight, remarks and rejections.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        auto w = ctx().access<WRKTAB02>();
        w->setPhysicalOrder();
        while (w->next() == 0) {
            const WRK2::Record& r = w.rec();
            out.push_back(std::to_string(r.INTNUMB) + "|" + std::string(clip(r.NAME)) + "|" + std::to_string(r.SELECTED)
                          + "|" + std::to_string(r.POSTED) + "|" + r.WEIGHT.toString() + "|" + r.Remarks + "|"
                          + r.Rejections);
        }
        return out;
    }

    // A posting pass over the marked rows that reads their weight and writes
    // their state, and that writes another row through a second buffer of
    // the table half way, so that the rest of its changes are compared with
    // the rows as stored.
    void post()
    {
        TableManager walk(ctx(), WRKTAB02::decl());
        walk.walkReads({WRK2::POSTED, WRK2::WEIGHT, WRK2::Rejections});
        auto& row = *static_cast<WRK2::Record*>(walk.record());
        WriteScope scope(ctx(), Writes::WorkOnly);
        ASSERT_TRUE(scope.started());
        walk.clear();
        row.SELECTED = 1;
        walk.walkForUpdate(WRK2::SELECTEDK, 1);
        int seen = 0;
        while (walk.next() == 0) {
            // What the walk was not told of it does not read.
            if (!ctx().db().walksReadWholeRows()) {
                EXPECT_EQ(clip(row.NAME), "") << row.INTNUMB;
            }
            if (++seen == 5) {
                auto other = ctx().access<WRKTAB02>();
                other->clear();
                other.rec().INTNUMB = kRows;
                ASSERT_EQ(other->fetch(WRK2::INTNUMBK), 0);
                other.rec().NAME = "renamed";
                ASSERT_EQ(other->tryUpdate(), 0);
            }
            const bool heavy = row.WEIGHT > Decimal::fromInt(10);
            row.POSTED = heavy ? 1 : 2;
            row.Rejections = heavy ? "" : "too light";
            row.SELECTED = 0;
            ASSERT_EQ(walk.tryUpdate(), 0);
        }
        ASSERT_EQ(scope.commit(), 0);
    }

    static constexpr std::uint32_t kRows = 40;
    std::string work_;
};

// The pass reads the marked rows' weights a page at a time and writes their
// state: it leaves every row as the same pass reading whole rows leaves it,
// the name another buffer gave a row it had read ahead kept.
TEST_F(NarrowWalkTest, ANarrowedPassLeavesWhatTheWholeRowPassLeaves)
{
    ctx().db().setWalksReadWholeRows(true);
    post();
    const std::vector<std::string> whole = rows();
    ctx().db().setWalksReadWholeRows(false);
    auto w = ctx().access<WRKTAB02>();
    ASSERT_EQ(w->removeAll(), 0);
    fill();
    post();
    EXPECT_EQ(rows(), whole);
    EXPECT_EQ(whole.back().substr(0, 11), std::to_string(kRows) + "|renamed|");
    EXPECT_NE(whole.front().find("|too light"), std::string::npos);
}

// A record a narrowed walk read is written in what it read alone, even once
// another writer's change of the table makes it compare with the stored
// row: what another station wrote in the other columns stays.
TEST_F(NarrowWalkTest, ANarrowedRecordNeverWritesWhatItDidNotRead)
{
    TableManager walk(ctx(), WRKTAB02::decl());
    walk.walkReads({WRK2::POSTED});
    auto& row = *static_cast<WRK2::Record*>(walk.record());
    walk.walkPhysicalOrderForUpdate();
    ASSERT_EQ(walk.next(), 0);
    ASSERT_EQ(db().exec("UPDATE " + work_ + " SET " + sqlName("NAME") + " = 'elsewhere' WHERE rowid = "
                        + std::to_string(walk.currentRowid())),
              0);
    auto other = ctx().access<WRKTAB02>();
    other->clear();
    other.rec().INTNUMB = 2;
    ASSERT_EQ(other->fetch(WRK2::INTNUMBK), 0);
    other.rec().POSTED = 1;
    ASSERT_EQ(other->tryUpdate(), 0);
    row.POSTED = 1;
    row.WEIGHT = Decimal::fromInt(99);   // not read: not written
    ASSERT_EQ(walk.tryUpdate(), 0);
    const std::vector<std::string> stored = rows();
    EXPECT_EQ(stored[0], "1|elsewhere|1|1|1.0|remark 1|");
    EXPECT_EQ(stored[1], "2|Ewe 2|1|1|2.0|remark 2|");
}

// A table the data set shares, read narrow: a fetch and a read by rowid
// take what they were told and the key, a change writes that alone, and the
// check against another station's change compares that alone, so that what
// another station wrote in the other columns stays and a change of what was
// read is refused.
TEST_F(NarrowWalkTest, ASharedRecordReadNarrowIsComparedAndWrittenInWhatItRead)
{
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 7;
    a.rec().IDENNUMB = "A7";
    a.rec().BRDCODE = "DOP";
    a.rec().PRODNUMB = 3;
    ASSERT_EQ(a->tryInsert(), 0);
    const std::string animals = tableName(ADATA01A::decl());
    const auto stored = [&] {
        a->clear();
        a.rec().ANIMNUMB = 7;
        EXPECT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        const ADAMD::Record& r = a.rec();
        return std::string(clip(r.IDENNUMB)) + "|" + std::string(clip(r.BRDCODE)) + "|" + std::to_string(r.PRODNUMB)
               + "|" + std::to_string(r.PGDATE.count());
    };

    TableManager narrow(ctx(), ADATA01A::decl());
    narrow.readsOnly({ADAMD::PRODNUMB, ADAMD::PGDATE});
    auto& rec = *static_cast<ADAMD::Record*>(narrow.record());
    narrow.clear();
    rec.ANIMNUMB = 7;
    ASSERT_EQ(narrow.fetch(ADAMD::ANIMNUMBK), 0);
    EXPECT_EQ(rec.PRODNUMB, 3);
    EXPECT_EQ(clip(rec.IDENNUMB), "");
    const RecordPtr asRead = makeRecord(ADATA01A::decl());
    ADATA01A::decl().copyRecord(asRead.get(), &rec);

    ASSERT_EQ(db().exec("UPDATE " + animals + " SET " + sqlName("IDENNUMB") + " = 'ELSEWHERE'"), 0);
    rec.PRODNUMB = 4;
    rec.BRDCODE = "XYZ";   // not read: not written
    ASSERT_EQ(narrow.tryUpdateIfUnchanged(asRead.get()), 0);
    EXPECT_EQ(stored(), "ELSEWHERE|DOP|4|0");

    ASSERT_EQ(db().exec("UPDATE " + animals + " SET " + sqlName("PGDATE") + " = 5"), 0);
    rec.PRODNUMB = 5;
    EXPECT_EQ(narrow.tryUpdateIfUnchanged(asRead.get()), ErrorCode::ChangedByOther);
    EXPECT_EQ(stored(), "ELSEWHERE|DOP|4|5");

    // Read again by its rowid, the record is written in what it read.
    ASSERT_EQ(narrow.fetchRowid(narrow.currentRowid()), 0);
    EXPECT_EQ(rec.PGDATE.count(), 5);
    rec.PRODNUMB = 6;
    ASSERT_EQ(narrow.tryUpdate(), 0);
    EXPECT_EQ(stored(), "ELSEWHERE|DOP|6|5");
}

// Marks in one statement: the rows changed, only where each column's
// condition holds and its value differs, the rows ahead of a walk read
// again after it, and a failure told as the table's write.
TEST_F(NarrowWalkTest, AChangeOfManyRowsSetsEachColumnWhereItsConditionHolds)
{
    TableManager marks(ctx(), WRKTAB02::decl());
    marks.setPhysicalOrder();
    ASSERT_EQ(marks.next(), 0);
    const RowsWhere light{{{CursorCondition(WRK2::WEIGHT, Compare::LessOrEqual, std::int64_t{100})}}};
    const RowsWhere ofTwo{{{CursorCondition(WRK2::INTNUMB, Compare::Equal, std::int64_t{2})},
                           {CursorCondition(WRK2::IDENNUMB, Compare::Equal, std::string("e4"))}}};
    struct Case {
        const char* what;
        std::vector<ColumnChange> changes;
        RowsWhere where;
        std::int64_t changed;
    };
    const Case cases[] = {
        {"every row marked", {ColumnChange(WRK2::SELECTED, std::int64_t{1})}, {}, kRows / 3},
        {"again: nothing left to change", {ColumnChange(WRK2::SELECTED, std::int64_t{1})}, {}, 0},
        {"the rows of either condition",
         {ColumnChange(WRK2::POSTED, std::int64_t{2}), ColumnChange(WRK2::Rejections, "refused")},
         ofTwo,
         2},
        {"each column where its own condition holds",
         {ColumnChange(WRK2::POSTED, std::int64_t{1}, light), ColumnChange(WRK2::Remarks, "")},
         {},
         kRows},
        {"a text's case is a change", {ColumnChange(WRK2::Rejections, "REFUSED")}, ofTwo, 2},
    };
    for (const Case& c : cases) {
        WriteScope scope(ctx(), Writes::WorkOnly);
        ASSERT_TRUE(scope.started());
        EXPECT_EQ(marks.changeRows(c.changes, c.where), c.changed) << c.what;
        ASSERT_EQ(scope.commit(), 0);
    }
    const std::vector<std::string> stored = rows();
    EXPECT_EQ(stored[1], "2|Ewe 2|1|1|2.0||REFUSED");
    EXPECT_EQ(stored[3], "4|Ewe 4|1|1|4.0||REFUSED");
    EXPECT_EQ(stored[9], "10|Ewe 10|1|1|10.0||");
    EXPECT_EQ(stored[10], "11|Ewe 11|1|0|11.0||");
    // The walk read its first rows ahead before the changes: it reads again.
    ASSERT_EQ(marks.next(), 0);
    auto& r = *static_cast<WRK2::Record*>(marks.record());
    EXPECT_EQ(r.POSTED, 1);
    EXPECT_EQ(r.Rejections, "REFUSED");

    ASSERT_EQ(db().exec("DROP TABLE " + work_), 0);
    EXPECT_EQ(marks.changeRows({ColumnChange(WRK2::SELECTED, std::int64_t{0})}, {}), -1);
    EXPECT_NE(ErrorManager::lastError().code, 0);
}

// A change made a block of rows at a time: every block told, the blocks
// together what the one statement changes; a throw out of a block's call
// leaves the open scope to take back the blocks before it, and without a
// scope nothing is changed.
TEST_F(NarrowWalkTest, AChangeInBlocksStandsOrFallsWithItsScope)
{
    TableManager marks(ctx(), WRKTAB02::decl());
    const std::vector<std::string> before = rows();
    const std::vector<ColumnChange> mark{ColumnChange(WRK2::SELECTED, std::int64_t{1})};
    struct Stop {};
    {
        WriteScope scope(ctx(), Writes::WorkOnly);
        ASSERT_TRUE(scope.started());
        std::int64_t told = 0;
        EXPECT_THROW(marks.changeRows(mark, {},
                                      [&](std::int64_t done, std::int64_t) {
                                          told = done;
                                          if (done == 2) throw Stop{};
                                      },
                                      4),
                     Stop);
        EXPECT_EQ(told, 2);
    }
    EXPECT_EQ(rows(), before);

    EXPECT_EQ(marks.changeRows(mark, {}, [](std::int64_t, std::int64_t) {}, 4), -1);
    EXPECT_EQ(rows(), before);

    WriteScope scope(ctx(), Writes::WorkOnly);
    ASSERT_TRUE(scope.started());
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    const RowsWhere light{{{CursorCondition(WRK2::WEIGHT, Compare::LessOrEqual, std::int64_t{100})}}};
    EXPECT_EQ(marks.changeRows(mark, light, [&](std::int64_t done, std::int64_t of) { told.emplace_back(done, of); },
                               4),
              3);   // rows 3, 6 and 9 of the ten that weigh up to 10.0
    ASSERT_EQ(scope.commit(), 0);
    const std::int64_t blocks = (kRows + 3) / 4;
    ASSERT_EQ(static_cast<std::int64_t>(told.size()), blocks);
    EXPECT_EQ(told.back(), std::make_pair(blocks, blocks));
    const std::vector<std::string> after = rows();
    EXPECT_EQ(after[2], "3|Ewe 3|1|0|3.0|remark 3|");
    EXPECT_EQ(after[11], before[11]);
}

}  // namespace
}  // namespace vlk::test
