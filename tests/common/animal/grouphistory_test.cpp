/*
 * Stores small sets of group moves and breeding groups through the dictionary's record accessors,
 * then checks what the group-history functions read back or recount. One fixture writes production
 * and feeding moves for lookups by date. The other builds groups, sub-groups, ewes and sires,
 * linked by GROUPNUMB and SUBGRPNUM. Helpers and tested functions share the fixture's ctx(), so
 * rows must be inserted before the call that reads them. Recount results are checked by fetching
 * the stored rows again.
 */
#include "common/animal/grouphistory.h"

#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "common/flockfixture.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::common;

const Date kMay1 = Date::fromYmd(2021, 5, 1);

class GroupHistoryTest : public FlockTest {
protected:
    void moveToProduction(std::uint32_t animal, std::uint32_t group, Date date, Time time)
    {
        auto h = ctx().access<ADATA01E>();
        h->clear();
        h.rec().ANIMNUMB = animal;
        h.rec().PRODNUMB = group;
        h.rec().PGDATE = date;
        h.rec().PGTIME = time;
        ASSERT_EQ(h->insert(), 0);
    }
    void moveToFeeding(std::uint32_t animal, std::uint32_t group, Date date, Time time)
    {
        auto h = ctx().access<ADATA01F>();
        h->clear();
        h.rec().ANIMNUMB = animal;
        h.rec().FEEDNUMB = group;
        h.rec().FGDATE = date;
        h.rec().FGTIME = time;
        ASSERT_EQ(h->insert(), 0);
    }
};

TEST_F(GroupHistoryTest, GroupOnADateAndLastChange)
{
    // Animal 1 moves twice on 1 May, at 8:00 to group 20 and at 14:00 to group 30, so a lookup for
    // that date must let the later time win and give 30.
    moveToProduction(1, 10, kMay1.addDays(-30), Time::fromHms(9, 0));
    moveToProduction(1, 20, kMay1, Time::fromHms(8, 0));
    moveToProduction(1, 30, kMay1, Time::fromHms(14, 0));
    // Animal 2's one move lies after 1 May: the lookup on that date gives 0, yet the last change
    // still reports 11 May.
    moveToProduction(2, 99, kMay1.addDays(10), Time::fromHms(8, 0));
    moveToFeeding(1, 7, kMay1.addDays(-5), Time::fromHms(10, 0));
    // A move with a default Time must still count on its own date, so day 5 gives 8 rather than 7.
    moveToFeeding(1, 8, kMay1.addDays(5), Time());

    EXPECT_EQ(GetPGasonDateSupplied(ctx(), 1, kMay1), 30u);
    EXPECT_EQ(GetPGasonDateSupplied(ctx(), 1, kMay1.addDays(-1)), 10u);
    // One day before the first move, which was 30 days before 1 May, there is no group yet.
    EXPECT_EQ(GetPGasonDateSupplied(ctx(), 1, kMay1.addDays(-31)), 0u);
    EXPECT_EQ(GetPGasonDateSupplied(ctx(), 2, kMay1), 0u);
    EXPECT_EQ(GetPGasonDateSupplied(ctx(), 0, kMay1), 0u);
    std::uint32_t group = 1234;
    EXPECT_EQ(GetLastPGChangeDate(ctx(), 1, &group), kMay1);
    EXPECT_EQ(group, 30u);
    // Animal 3 has no moves: the date comes back empty and the 30 left from the previous call must
    // be overwritten with 0.
    EXPECT_EQ(GetLastPGChangeDate(ctx(), 3, &group), Date());
    EXPECT_EQ(group, 0u);
    EXPECT_EQ(GetLastPGChangeDate(ctx(), 2), kMay1.addDays(10));

    EXPECT_EQ(GetFGasonDateSupplied(ctx(), 1, kMay1), 7u);
    EXPECT_EQ(GetFGasonDateSupplied(ctx(), 1, kMay1.addDays(5)), 8u);
    EXPECT_EQ(GetLastFGChangeDate(ctx(), 1, &group), kMay1.addDays(5));
    EXPECT_EQ(group, 8u);
}

class BreedingGroupTest : public FlockTest {
protected:
    // NOSIRES and NOEWES are fixed figures unrelated to the rows a test adds, so a recount that
    // touched them would show.
    void addGroup(std::uint32_t group, std::uint16_t preg = 0, std::uint16_t prex = 0)
    {
        auto g = ctx().access<HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = group;
        g.rec().GROUPCODE = "G" + std::to_string(group);
        g.rec().NOSIRES = 2;
        g.rec().NOEWES = 9;
        g.rec().NOPREG = preg;
        g.rec().NOPREX = prex;
        ASSERT_EQ(g->insert(), 0);
    }
    // NOPREX is not set here and stays as clear() leaves it; preg lets a test start from a stale
    // count.
    void addSubGroup(std::uint32_t sub, std::uint32_t group, std::uint16_t preg = 0)
    {
        auto s = ctx().access<HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        s.rec().GROUPNUMB = group;
        s.rec().SUBGRPCDE = "S" + std::to_string(sub);
        s.rec().NOEWES = 4;
        s.rec().NOPREG = preg;
        ASSERT_EQ(s->insert(), 0);
    }
    void addEwe(std::uint32_t sub, std::uint32_t ewe, std::uint8_t pregnant = 0, std::uint8_t lambs = 0)
    {
        auto e = ctx().access<HDATA04D>();
        e->clear();
        e.rec().SUBGRPNUM = sub;
        e.rec().ANIMNUMB = ewe;
        e.rec().PREGSTATUS = pregnant;
        e.rec().MULTPROG = lambs;
        ASSERT_EQ(e->insert(), 0);
    }
    void addSire(std::uint32_t sub, std::uint32_t ram)
    {
        auto s = ctx().access<HDATA04C>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        s.rec().ANIMNUMB = ram;
        ASSERT_EQ(s->insert(), 0);
    }
    // Uses EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value; a failed
    // fetch is reported and the record is still returned.
    HDBGT::Record group(std::uint32_t number)
    {
        auto g = ctx().access<HDATA04A>();
        g.rec().GROUPNUMB = number;
        EXPECT_EQ(g->fetch(HDBGT::GROUPNUMBK), 0);
        return g.rec();
    }
    HDSBG::Record subGroup(std::uint32_t number)
    {
        auto s = ctx().access<HDATA04B>();
        s.rec().SUBGRPNUM = number;
        EXPECT_EQ(s->fetch(HDSBG::SUBGRPNUMK), 0);
        return s.rec();
    }
};

TEST_F(BreedingGroupTest, SubGroupListingAnAnimal)
{
    addGroup(1);
    addGroup(2);
    // Sub-group 7 was added first, so it comes first among the group's.
    addSubGroup(7, 1);
    addSubGroup(5, 1);
    addSubGroup(6, 2);
    // Ewe 100 is in both sub-groups of group 1, so the expected 7 shows that insertion order
    // decides, not the lower number.
    addEwe(5, 100);
    addEwe(7, 100);
    addEwe(6, 101);
    addSire(5, 200);

    EXPECT_EQ(GetIntSub_BreedingGroupEwes(ctx(), 100, 1), 7u);
    EXPECT_EQ(GetIntSub_BreedingGroupEwes(ctx(), 101, 1), 0u);   // listed only in another group
    EXPECT_EQ(GetIntSub_BreedingGroupEwes(ctx(), 101, 2), 6u);
    EXPECT_EQ(GetIntSub_BreedingGroupEwes(ctx(), 200, 1), 0u);   // a sire, not a ewe
    EXPECT_EQ(GetIntSub_BreedingGroupRams(ctx(), 200, 1), 5u);
    EXPECT_EQ(GetIntSub_BreedingGroupRams(ctx(), 100, 1), 0u);
    EXPECT_EQ(GetIntSub_BreedingGroupEwes(ctx(), 100, 3), 0u);   // no such group
}

TEST_F(BreedingGroupTest, RecountsPregnanciesOfEverySubGroupAndTheGroup)
{
    // The stale 50s must be replaced by the new totals, not added to.
    addGroup(1, 50, 50);
    addSubGroup(10, 1, 40);
    // Sub-group 10 ends with 3 pregnant ewes and 1 + 2 + 2 = 5 expected lambs.
    addEwe(10, 100, 1, 1);
    addEwe(10, 101, 1, 2);
    addEwe(10, 102, 1, 2);
    addEwe(10, 103, 0, 3);   // not pregnant: its lambs are not expected
    addSubGroup(11, 1);
    addEwe(11, 104, 1, 3);
    addEwe(11, 105, 2, 1);   // other pregnancy states do not count
    addSubGroup(12, 1, 9);   // no ewes at all
    addGroup(2, 8, 8);       // no sub-groups
    addSubGroup(20, 3, 9);   // a sub-group of a group that is missing

    UpdBreedingGroupRecords(ctx(), 1);
    UpdBreedingGroupRecords(ctx(), 2);
    // Group 3 has no row of its own, so its sub-group 20 must keep the stale 9.
    UpdBreedingGroupRecords(ctx(), 3);

    const struct {
        std::uint32_t sub;
        std::uint16_t preg, prex;
    } subs[] = {{10, 3, 5}, {11, 1, 3}, {12, 0, 0}, {20, 9, 0}};
    for (const auto& s : subs) {
        const auto r = subGroup(s.sub);
        EXPECT_EQ(r.NOPREG, s.preg) << s.sub;
        EXPECT_EQ(r.NOPREX, s.prex) << s.sub;
        EXPECT_EQ(r.NOEWES, 4) << s.sub;
    }
    // The group holds the sums over its sub-groups: 3 + 1 + 0 pregnancies and 5 + 3 + 0 lambs.
    EXPECT_EQ(group(1).NOPREG, 4);
    EXPECT_EQ(group(1).NOPREX, 8);
    EXPECT_EQ(group(1).NOSIRES, 2);
    EXPECT_EQ(group(1).NOEWES, 9);
    EXPECT_EQ(group(2).NOPREG, 0);
    EXPECT_EQ(group(2).NOPREX, 0);
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(BreedingGroupTest, RecountJoinsTheCallersTransaction)
{
    addGroup(1);
    addSubGroup(10, 1);
    addEwe(10, 100, 1, 2);
    {
        WriteScope tx(db());
        UpdBreedingGroupRecords(ctx(), 1);
        // Depth is still 1 after the call, so the recount left the caller's transaction open for
        // the caller to end.
        EXPECT_EQ(db().transactionDepth(), 1);
        tx.rollback();
    }
    // Had the recount committed by itself, the rollback could not undo it and both counts would
    // read 1.
    EXPECT_EQ(group(1).NOPREG, 0);
    EXPECT_EQ(subGroup(10).NOPREG, 0);
}

}  // namespace
}  // namespace vlk::test
