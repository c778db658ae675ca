/*
 * Drives the multiple-choice lists through one shared work table: a fill procedure writes the
 * candidates, the user ticks rows, and a queue procedure moves the ticked ones to a global queue
 * and empties the table. The fill also empties that queue, so a window that is cancelled leaves no
 * choice behind. Since the lists share the table, only one can be open at a time. Some lists open
 * with rows already ticked, from the current flock, a remembered choice or a flock's default
 * group.
 */
#include "common/selection/ticklists.h"

#include <functional>

#include "common/servicelog.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "common/selection/selectionfixture.h"
#include "runtime/procedurehalted.h"
#include "support/refusedread.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using dict::GQU;

class TickListTest : public SelectionTest {
protected:
    // Ticks the rows whose INTNUMB is given, as the kit's tick buttons do.
    void tick(std::initializer_list<std::uint32_t> numbers)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        for (std::uint32_t n : numbers) {
            // INTNUMB holds the number of whatever the list offers, be it a user code, a flock or
            // a group, so one helper serves all lists.
            w->clear();
            w.rec().INTNUMB = n;
            ASSERT_EQ(w->fetch(dict::WRK9::INTNUMBK), 0) << n;
            w.rec().SELECTED = 1;
            ASSERT_EQ(w->update(), 0);
        }
    }
    std::int64_t rows() { return ctx().access<dict::WRKTAB09>()->recordCount(); }
    // The procedure name only serves to label a read error in the log, so this one name does for
    // counting the ticks of any list.
    std::int64_t ticked() { return countTickedRows(ctx(), "SelMultipleWhereIsAnimal"); }
};

TEST_F(TickListTest, WhereIsAnimalCodesComeBackInCodeOrderAndCancelLeavesTheQueueEmpty)
{
    addUserCode(21, "WIA", "KB", "Kraal B");
    addUserCode(20, "WIA", "KA", "Kraal A");
    addUserCode(30, "BLK", "BM");
    GQU.WISA = {{99}};   // a previous choice is never kept
    fillWhereIsAnimalRows(ctx());
    EXPECT_TRUE(GQU.WISA.empty());
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(ticked(), 0);

    tick({21, 20});   // ticked in reverse code order
    EXPECT_EQ(ticked(), 2);
    queueWhereIsAnimal(ctx());
    // Code 21 was ticked first, but KA sorts before KB, so 20 leads the queue.
    ASSERT_EQ(GQU.WISA.size(), 2u);
    EXPECT_EQ(GQU.WISA[0].UCNUMBER, 20);
    EXPECT_EQ(GQU.WISA[1].UCNUMBER, 21);
    // Queueing also clears the work table, which leaves it free for the next list.
    EXPECT_EQ(rows(), 0);

    fillWhereIsAnimalRows(ctx());   // opened again and cancelled
    EXPECT_TRUE(GQU.WISA.empty());

    fillUserCommentRows(ctx());
    tick({30});
    queueUserComments(ctx());
    ASSERT_EQ(GQU.UCDC.size(), 1u);
    EXPECT_EQ(GQU.UCDC[0].UCNUMBER, 30);
}

TEST_F(TickListTest, CodeListsOfferTheirFamilysCandidates)
{
    fillCancellationReasonRows(ctx(), "CANC");
    auto w = ctx().access<dict::WRKTAB09>();
    w->clear();
    w.rec().CANCODE = "000";
    EXPECT_NE(w->fetch(dict::WRK9::CANCODEK), 0);   // "000" is never a reason
    // Eleven agrees with the twelve CANC codes tested in selectionchecks_test.cpp less 000.
    EXPECT_EQ(rows(), 11);

    fillVetVisitCodeRows(ctx());
    w->setOrder(dict::WRK9::ACTCODEK);
    // Cancellation rows left over from the previous fill would carry none of these codes, so the
    // loop also shows that a fill replaces the list before it.
    while (w->next() == 0) {
        const std::string code(w.rec().ACTCODE);
        EXPECT_TRUE(code == "1PD" || code == "2PD" || code == "HOD" || code == "BOD" || code == "NIC" ||
                    code == "IRC" || code == "PPE" || code == "INO")
            << code;
    }

    fillSystemCodeRows(ctx(), "CANC", "000");
    const std::uint16_t died = codeNumber("CANC", "011");
    const std::uint16_t sold = codeNumber("CANC", "012");
    w->clear();
    // The priorities run against the code order: 012 gets 1 and 011 gets 2. Only a queue sorted by
    // SELPRIORITY puts the sold code first.
    for (auto [n, priority] : {std::pair{sold, 1}, std::pair{died, 2}}) {
        w->clear();
        w.rec().INTNUMB = n;
        ASSERT_EQ(w->fetch(dict::WRK9::INTNUMBK), 0);
        w.rec().SELECTED = 1;
        w.rec().SELPRIORITY = static_cast<std::uint16_t>(priority);
        ASSERT_EQ(w->update(), 0);
    }
    queueSystemCodesByPriority(ctx(), "SelMultipleSystemCodes");
    ASSERT_EQ(GQU.SCDC.size(), 2u);
    EXPECT_EQ(GQU.SCDC[0].SCNUMBER, sold);
    EXPECT_EQ(GQU.SCDC[1].SCNUMBER, died);
}

TEST_F(TickListTest, FlockListStartsWithTheCurrentFlockTicked)
{
    addFlock(2, "Two");
    addFlock(9, "Nine");
    addFlock(10, "Ten");
    auto p = ctx().access<dict::GDATA03A>();
    // The current flock is taken from the first record of this table, which is reached in physical
    // order because no key value is known here.
    p->setPhysicalOrder();
    ASSERT_EQ(p->next(), 0);
    p.rec().HRDNUMB = 9;
    ASSERT_EQ(p->update(), 0);

    fillFlockRows(ctx());
    // The test ticks nothing itself, so the one tick, and flock 9 in the queue, come from the
    // fill.
    EXPECT_EQ(ticked(), 1);
    queueFlocks(ctx());
    ASSERT_EQ(GQU.FLKNO.size(), 1u);
    EXPECT_EQ(GQU.FLKNO[0].FLKNUMB, 9);
}

TEST_F(TickListTest, ProductionGroupsRememberTheChoiceOfADollarCategory)
{
    addProductionGroup(1, "P1");
    addProductionGroup(2, "P2");
    addProductionGroup(3, "P3");

    fillProductionGroupRows(ctx(), std::nullopt, "$AB");
    EXPECT_EQ(ticked(), 0);
    // Group 3 is ticked before group 1, but the queue lists 1 first, so it follows the list and
    // not the clicks.
    tick({3, 1});
    queueProductionGroups(ctx(), "$AB");
    ASSERT_EQ(GQU.PGRP.size(), 2u);
    EXPECT_EQ(GQU.PGRP[0].GROUPNUMB, 1u);
    EXPECT_EQ(GQU.PGRP[1].GROUPNUMB, 3u);

    fillProductionGroupRows(ctx(), std::nullopt, "$AB");
    // The remembered choice comes back as ticks in the rows, not as queue entries. The queue fills
    // only on OK, so a cancel here still selects nothing.
    EXPECT_TRUE(GQU.PGRP.empty());
    EXPECT_EQ(ticked(), 2);
    fillProductionGroupRows(ctx(), std::nullopt, "$CD");   // its own memory
    EXPECT_EQ(ticked(), 0);
    fillProductionGroupRows(ctx(), std::nullopt, "XAB");   // never remembered
    EXPECT_EQ(ticked(), 0);

    fillProductionGroupRows(ctx(), std::nullopt, "$AB");
    queueProductionGroups(ctx(), "$AB");   // OK after unticking nothing keeps the two
    fillProductionGroupRows(ctx(), std::nullopt, "$AB");
    EXPECT_EQ(ticked(), 2);
}

// Ticked rows that cannot be read at OK are no choice of nothing: the queue
// stays empty, the remembered choice of a "$" category stays as it was, and
// the procedure ends with the read's error; the ticks a window shows as it
// opens, and their count, likewise.
TEST_F(TickListTest, TicksThatCannotBeReadStoreNothing)
{
    addUserCode(20, "WIA", "KA");
    addUserCode(30, "BLK", "BM");
    addFlock(9, "Nine");
    addProductionGroup(1, "P1");
    addProductionGroup(3, "P3");
    fillProductionGroupRows(ctx(), std::nullopt, "$AB");
    tick({3, 1});
    queueProductionGroups(ctx(), "$AB");   // remembered: 1 and 3
    const std::uint16_t died = codeNumber("CANC", "011");

    // One case is a window from fill to OK. A ticked value of 0 means that the fill brings its own
    // ticks, as the remembered production groups do, and queued tells whether anything reached the
    // window's queue.
    struct Case {
        const char* procedure;
        std::function<void()> fill;
        std::uint32_t ticked;
        std::function<void()> queue;
        std::function<bool()> queued;
    };
    const Case cases[] = {
        {"SelMultipleWhereIsAnimal", [&] { fillWhereIsAnimalRows(ctx()); }, 20, [&] { queueWhereIsAnimal(ctx()); },
         [] { return !GQU.WISA.empty(); }},
        {"SelMultipleUserComments", [&] { fillUserCommentRows(ctx()); }, 30, [&] { queueUserComments(ctx()); },
         [] { return !GQU.UCDC.empty(); }},
        {"SelMultipleSystemCodes", [&] { fillSystemCodeRows(ctx(), "CANC", "000"); }, died,
         [&] { queueSystemCodesByPriority(ctx(), "SelMultipleSystemCodes"); }, [] { return !GQU.SCDC.empty(); }},
        {"SelMultipleCancellationReasons", [&] { fillCancellationReasonRows(ctx(), "CANC"); }, died,
         [&] { queueCancellationReasons(ctx()); }, [] { return !GQU.SCDC.empty(); }},
        {"SelMultipleFlockNumbers", [&] { fillFlockRows(ctx()); }, 9, [&] { queueFlocks(ctx()); },
         [] { return !GQU.FLKNO.empty(); }},
        {"SelMultipleProductionGroups", [&] { fillProductionGroupRows(ctx(), std::nullopt, "$AB"); }, 0,
         [&] { queueProductionGroups(ctx(), "$AB"); }, [] { return !GQU.PGRP.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        c.fill();
        if (c.ticked) tick({c.ticked});
        // Log entries of earlier cases remain, so the count is taken afresh before each refusal.
        const std::size_t logged = loggedErrors(ctx()).size();
        {
            // The work table can be read again once this object goes out of scope. The fill and
            // the ticks therefore come before it, and the next case can start normally.
            RefusedRead refused(ctx(), dict::WRKTAB09::decl());
            ASSERT_TRUE(refused.made());
            EXPECT_THROW(c.queue(), ProcedureHalted);
            EXPECT_FALSE(c.queued());
            EXPECT_THROW(tickedRowids(ctx(), c.procedure), ProcedureHalted);
            EXPECT_THROW(countTickedRows(ctx(), c.procedure), ProcedureHalted);
        }
        const auto log = loggedErrors(ctx());
        // Each of the three calls halts on its own and logs one entry, so the log grows by exactly
        // three.
        ASSERT_EQ(log.size(), logged + 3);
        EXPECT_EQ(log.back(), (LoggedError{c.procedure, 3, "WRKTAB09", "Unable to Read Work Table record"}));
    }
    // Groups 1 and 3 are still remembered after the failed OK. Had it stored an empty choice, no
    // row would be ticked here.
    fillProductionGroupRows(ctx(), std::nullopt, "$AB");
    EXPECT_EQ(ticked(), 2);
}

TEST_F(TickListTest, DueToSteamUpTicksTheFlocksDefaultGroups)
{
    addProductionGroup(1, "P1");
    addProductionGroup(2, "P2");
    addFlock(12, "Twelve");
    addFlock(13, "Thirteen");
    auto fb = ctx().access<dict::HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = 13;
    fb.rec().BRDCODE = "DOR";
    ASSERT_EQ(fb->fetch(dict::HDHBT::FLKNUMBBRDCODEK), 0);
    // HSPGNUMB on the flock and breed record names the default group. Only flock 13 gets one, so
    // flock 12 serves as the contrast.
    fb.rec().HSPGNUMB = 2;
    ASSERT_EQ(fb->update(), 0);

    // Flock 0 stands for all flocks, so the default of flock 13 is ticked. Flock 12 alone ticks
    // nothing, flock 13 alone ticks one row.
    fillProductionGroupRows(ctx(), std::uint16_t{0}, "DTS");
    EXPECT_EQ(ticked(), 1);
    fillProductionGroupRows(ctx(), std::uint16_t{12}, "DTS");
    EXPECT_EQ(ticked(), 0);
    fillProductionGroupRows(ctx(), std::uint16_t{13}, "DTS");
    EXPECT_EQ(ticked(), 1);
    // No flock given is not the same as flock 0: without a value no default is looked up and no
    // row is ticked.
    fillProductionGroupRows(ctx(), std::nullopt, "DTS");
    EXPECT_EQ(ticked(), 0);
}

}  // namespace
}  // namespace vlk::test
