/*
 * Work table 7 is emptied under three conditions, and the services that fill and tick the
 * selection lists are run against a locked data set. The emptying must report its progress, join a
 * transaction its caller has open, and leave the rows of another DataContext alone. For the lock,
 * a second station opens the same data set with a work file of its own and keeps a write
 * uncommitted while each service runs here.
 */
#include "common/selection/worktables.h"

#include <functional>

#include "common/selection/breedinggroupticks.h"
#include "common/selection/healthactivityticks.h"
#include "common/selection/mortalityreasons.h"
#include "common/selection/selectionfixture.h"
#include "common/selection/ticklists.h"
#include "common/selection/tickwrites.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB06.h"
#include "dictionary/generated/WRKTAB07.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/database.h"
#include "runtime/writescope.h"
#include "support/newdataset.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

class WorkTableEmptier : public FlockTest {
protected:
    // ASSERT_EQ returns from the function it stands in, so a failed insert ends fill but not the
    // test that called it. Only the commit at the end makes the rows stay.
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
    // An empty table must still give a start, a text and a finish, so that a bar with range 0 is
    // opened and closed like the others.
    for (int n : {0, 250}) {
        // The entries are read by position from the front. Without this the pass with 250 rows
        // would look at the start entry of the pass before it, whose count is 0.
        port_.clear();
        fill(n);
        common::EMPTYWORKTABLE07(ctx(), "CmpAttentionList   ");
        EXPECT_EQ(rows(), 0);
        const auto e = port_.entries();
        // This guards the indexing below: with one entry, size() - 2 would wrap round. With
        // exactly three, e[1] and the last but one are the same entry, which then carries both the
        // text and the final count.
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
    // The rows are gone within the open transaction but must come back with its rollback. A commit
    // of the emptying's own that took effect at once would leave 0 rows instead of 3.
    common::EMPTYWORKTABLE07(ctx(), "Caller");
    EXPECT_EQ(rows(), 0);
    tx.rollback();
    EXPECT_EQ(rows(), 3);
}

TEST_F(WorkTableEmptier, EmptiesOnlyTheCallersOwnList)
{
    fill(2);
    // Both contexts use one Database, so the lists are kept apart by context and not by
    // connection. Each count is taken through its own context's manager.
    auto other = std::make_unique<DataContext>(db(), errors_);
    auto w = other->access<WRKTAB07>();
    w->clear();
    ASSERT_EQ(w->tryInsert(), 0);
    common::EMPTYWORKTABLE07(ctx(), "Caller");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(other->manager(WRKTAB07::decl()).recordCount(), 1);
}

// The selection windows fill and tick their own work tables while another
// station is in the middle of a posting: they neither wait for it nor stop it.
class WorkTableWriters : public SelectionTest {
protected:
    std::vector<std::int64_t> workRows()
    {
        auto w = ctx().access<WRKTAB09>();
        w->setPhysicalOrder();
        std::vector<std::int64_t> rows;
        while (w->next() == 0) rows.push_back(w->currentRowid());
        return rows;
    }
};

TEST_F(WorkTableWriters, RunWhileAnotherStationHoldsTheDataSetsWriteLock)
{
    addBreedingGroup(1, "BG1");
    addSubGroup(11, 1);
    addUserCode(501, "DIG", "PNE", "Pneumonia");
    addUserCode(601, "WIA", "001", "Camp one");
    auto activity = ctx().access<GUSER02A>();
    activity->clear();
    activity.rec().AHNUMBER = 1;
    activity.rec().AHACODE = codeNumber("AHAC", "INO");
    activity.rec().ACTCODE = "PULPY";
    activity.rec().REPUNITS = "S";
    ASSERT_EQ(activity->insert(), 0);
    addAnimal(1, "A1");

    DatabasePaths paths = db().paths();
    // Only the work file differs. The lock taken below therefore falls on the shared data set, not
    // on the work tables the first station is about to write.
    paths.work = dir_.path() / "other-work.db";
    std::string error;
    auto station = test::openDataSetAgain(paths, &error);
    ASSERT_TRUE(station) << error;
    ScriptedUserPort otherPort;
    ErrorManager otherErrors(otherPort);
    DataContext other(*station, otherErrors);
    // Held open until the commit at the end of the test. It is declared after the station and the
    // context it works on, so it is also destroyed before them.
    WriteScope posting(other);
    ASSERT_TRUE(posting.started());
    auto animal = other.access<ADATA01A>();
    animal->clear();
    animal.rec().ANIMNUMB = 1;
    ASSERT_EQ(animal->fetch(ADAMD::ANIMNUMBK), 0);
    animal.rec().NUMBSIBL = 2;
    // Makes the posting a real pending write on the shared data, not just an opened transaction.
    ASSERT_EQ(animal->tryUpdate(), 0);
    // A writer of the data set would give up here at once.
    db().setBusyTimeout(100);

    using common::RowTick;
    struct Writer {
        const char* name;
        std::function<std::int64_t(DataContext&)> run;   // what it left in its work table
        std::int64_t rows;
    };
    const Writer writers[] = {
        {"mortality reasons",
         [](DataContext& c) {
             common::fillMortalityReasonRows(c);
             return c.manager(WRKTAB06::decl()).recordCount();
         },
         1},
        {"breeding groups",
         [](DataContext& c) {
             // Sub-group 11 is unticked before the last call. A total of 2 from one group and one
             // sub-group therefore means that ticking group 1 ticks its sub-group as well.
             common::fillBreedingGroupRows(c);
             common::tickAllBreedingGroups(c, true);
             common::tickSubGroup(c, 1, 11, false);
             common::tickAllSubGroups(c, 0, false);
             common::tickBreedingGroup(c, 1, true);
             return common::countTickedBreedingGroups(c) + common::countTickedSubGroups(c);
         },
         2},
        {"health activities",
         [](DataContext& c) {
             // The activity stored above has the code of INO and the unit S, so it meets both
             // arguments and is the one row expected.
             common::fillHealthActivityRows(c, "INO", "|S|");
             return c.manager(WRKTAB09::decl()).recordCount();
         },
         1},
        {"ticks",
         [this](DataContext& c) {
             common::fillWhereIsAnimalRows(c);
             // workRows reads through ctx(), the same context that is handed in as c. Read through
             // another one, the row ids would not belong to the list just filled.
             const std::vector<std::int64_t> rows = workRows();
             common::markTickedAnimals(c, rows);
             std::vector<RowTick> ticks;
             for (const std::int64_t row : rows) ticks.push_back({row, true, 3});
             common::storeQueueTicks(c, "SelMultipleWhereIsAnimal", ticks);
             return common::countTickedRows(c, "SelMultipleWhereIsAnimal");
         },
         1},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // No count can be -1, so a service that throws also fails the comparison below.
        std::int64_t rows = -1;
        EXPECT_NO_THROW(rows = w.run(ctx()));
        EXPECT_EQ(rows, w.rows);
    }
    // The other direction: the first station's work must not have stopped the posting, which still
    // has to commit.
    EXPECT_EQ(posting.commit(), 0) << posting.errorText();
}

}  // namespace
}  // namespace vlk::test
