// Posting and un-posting a breeding sub-group's matings on a fixture flock:
// a mating for every nominated ewe that may be mated, the reasons of those
// passed over, the representing sire of several sires, the ewes restored by
// un-posting, and a failure in the middle that leaves nothing half posted.
#include <gtest/gtest.h>

#include "groupsfixture.h"
#include "runtime/procedurehalted.h"
#include "settings/groupmatings.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::settings;
using namespace vlk::dict;

// The seven days between these dates put a posted mating on 5 March and its heat on 4 March. The
// lambing, birth and earlier mating dates in the tests are counted back from that heat, so moving
// either constant changes the expected values.
const Date kStart = Date::fromYmd(2024, 3, 1);
const Date kEnd = Date::fromYmd(2024, 3, 8);

// Each test starts from group 1 with sub-group 10, coded RAMS-A, and ram 100 as its one sire. One
// sire means post() has no question to ask, so tests about a representing sire nominate a second
// ram first.
class GroupMatings : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        addGroup(1, "BG24", kStart, kEnd);
        addSubGroup(10, 1, "RAMS-A");
        addRam(100, "RAM-100");
        nominateSire(10, 100);
    }
    // A ewe nominated to sub-group 10.
    void nominated(std::uint32_t number, Date born = Date::fromYmd(2021, 1, 10), Date lambed = Date(),
                   const std::string& status = "001")
    {
        // The defaults describe a ewe that gets a mating: over three years old, without a lambing
        // date, status 001. A test changes just the argument whose effect it checks.
        addEwe(number, "EWE-" + std::to_string(number), born, lambed, 1, status);
        nominateEwe(10, number);
    }
    // The crossbred sheep's flock/breed row a generated sire takes.
    void addCrossbredRow()
    {
        // The row is added first, then read back by its number, because PUBERTYMALE is set through
        // an update of the fetched row. The 6 is the age in months from which the generated sire's
        // birth date is worked out.
        addFlockBreed(2, 1, "SXS");
        auto b = ctx().access<HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 2;
        ASSERT_EQ(b->fetch(HDHBT::BRDNUMBK), 0);
        b.rec().PUBERTYMALE = 6;
        ASSERT_EQ(b->update(), 0);
    }
    PostingResult post(std::uint32_t sub = 10) { return PostSubGroupMatings(ctx(), sub, choices_, poster_); }

    // Holds each question put during a posting, in order. An empty list proves that the posting
    // settled on its sire without asking.
    std::vector<std::string> asked_;
    SireChoice answer_ = SireChoice::Generate;
    std::optional<std::uint32_t> selected_;
    // Both lambdas capture the fixture, not the values, so a test may change answer_ or selected_
    // between postings and the next post() sees the change. An empty selected_ stands for a
    // cancelled selection.
    PostingChoices choices_{[this](std::string_view q) {
                                asked_.emplace_back(q);
                                return answer_;
                            },
                            [this] { return selected_; }};
    // A fixed name, date and time take the place of the clock, so the stamp on a mating can be
    // compared exactly.
    Poster poster_{"CLERK", Date::fromYmd(2024, 3, 20), Time::fromHms(9, 30)};
};

// Half the days from start to end are added to the start. An end before the start counts
// backwards: 24 February is six days before 1 March in leap year 2024, so three days back gives 27
// February.
TEST(GroupMatingDate, IsTheMiddleOfThePeriodRoundedAwayFromZero)
{
    const struct {
        Date start, end, mating;
    } cases[] = {
        {kStart, kEnd, Date::fromYmd(2024, 3, 5)},   // 7 / 2 = 3.5 gives 4
        {kStart, Date::fromYmd(2024, 3, 7), Date::fromYmd(2024, 3, 4)},
        {kStart, kStart, kStart},
        {kStart, Date::fromYmd(2024, 2, 24), Date::fromYmd(2024, 2, 27)},   // -6 / 2
    };
    for (const auto& c : cases) EXPECT_EQ(groupMatingDate(c.start, c.end), c.mating) << c.end.count();
}

// Six ewes cover both outcomes: 1, 2 and 6 get a mating, while 3, 4 and 5 are passed over, each
// for a different reason.
TEST_F(GroupMatings, EveryEligibleEweGetsAMatingBySubGroupsSire)
{
    // The 120 days run to the heat on 4 March; counted to the mating on 5 March they would be 121.
    nominated(1, Date::fromYmd(2020, 1, 1), Date::fromYmd(2023, 11, 5));   // lambed 120 days before the heat
    nominated(2, Date::fromYmd(2023, 1, 1));                               // a maiden of 14 months
    nominated(3);
    animal(3, [](ADAMD::Record& r) { r.PREGSTATUS = 1; });
    nominated(4, Date::fromYmd(2021, 1, 10), Date(), "020");               // bought in, not alive in the flock
    nominated(5);
    // With ewe 6 this fixes the boundary: a mating on the start date itself already bars the ewe,
    // although the message says "After", and one on the day before does not.
    addMating(900, 5, 1, kStart, kStart);                                  // mated on the start date
    nominated(6);
    addMating(901, 6, 1, Date::fromYmd(2024, 2, 28), Date::fromYmd(2024, 2, 29));   // the day before

    const PostingResult r = post();
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.created, 3u);
    EXPECT_EQ(r.sire, 100u);
    EXPECT_TRUE(asked_.empty());

    const auto first = matingsOf(1);
    ASSERT_EQ(first.size(), 1u);
    const ADOES::Record& m = first[0];
    // The heat is set at 18:00 on the evening before, twelve hours ahead of the mating at 06:00.
    EXPECT_EQ(m.OESDATE, Date::fromYmd(2024, 3, 4));
    EXPECT_EQ(m.OESTIME, Time::fromHms(18, 0));
    EXPECT_EQ(m.MATDATE, Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(m.MATTIME, Time::fromHms(6, 0));
    EXPECT_EQ(m.SIRENUMB, 100u);
    EXPECT_EQ(m.IMPREGNATION, codeNumber("IMPC", "001"));
    EXPECT_EQ(m.OESCODE, codeNumber("OESC", "999"));
    EXPECT_EQ(m.UTERUSSTATUS, codeNumber("UTSC", "000"));
    EXPECT_EQ(m.RECOCODE, codeNumber("SIRC", "001"));
    EXPECT_EQ(clip(m.OESDIM), "120");
    EXPECT_EQ(m.OESINTER, 0);
    EXPECT_EQ(clip(m.MATUSERNAME), "CLERK");
    EXPECT_EQ(m.MATUSERDATE, poster_.today);
    // The nominated ewe's row keeps the number of its posted mating. Ewes passed over keep 0 here.
    EXPECT_EQ(ewe(10, 1).OESNUMB, m.OESNUMB);
    EXPECT_EQ(clip(matingsOf(2).at(0).OESDIM), "14m");
    // The earlier mating gives the interval from its heat.
    const auto sixth = matingsOf(6);
    // The older mating stays as the first row and the posted one follows. From the heat on 28
    // February to the heat on 4 March is 5 days; from the mating on 29 February it would be 4.
    ASSERT_EQ(sixth.size(), 2u);
    EXPECT_EQ(sixth[1].OESINTER, 5);

    // Numbered after the highest stored mating.
    EXPECT_EQ(m.OESNUMB, 902u);
    EXPECT_EQ(subGroup(10).MATPOST, 1);

    const struct {
        std::uint32_t ewe;
        const char* message;
    } passed[] = {
        {3, "The Animal is Confirmed Pregnant\r\nA Mating Record was not Created"},
        {4, "The Animal is not an Alive In-Flock Animal"},
        {5, "The Animal has a Mating After the Breeding Group Start Date"},
    };
    for (const auto& p : passed) {
        const HDBGE::Record e = ewe(10, p.ewe);
        EXPECT_EQ(e.ERRORFLAG, 1) << p.ewe;
        EXPECT_EQ(e.ErrorMsg, p.message);
        EXPECT_EQ(e.OESNUMB, 0u);
    }
    // Ewe 5 still has just the mating she came with.
    EXPECT_EQ(matingsOf(5).size(), 1u);
    EXPECT_EQ(ewe(10, 1).ERRORFLAG, 0);
    expectNothingShownInTransaction();
}

// A posting that creates no mating must not set MATPOST, or the sub-group would count as posted
// with nothing to un-post.
TEST_F(GroupMatings, NoEligibleEweLeavesTheSubGroupUnposted)
{
    nominated(3);
    animal(3, [](ADAMD::Record& r) { r.PREGSTATUS = 1; });
    EXPECT_EQ(post().created, 0u);
    EXPECT_EQ(subGroup(10).MATPOST, 0);
}

TEST_F(GroupMatings, SeveralSiresOfOneSpeciesGenerateARepresentingSireFoundAgainLater)
{
    // The second ram is of another breed but the same species, which is why the generated sire can
    // take the crossbred code SXS.
    addRam(101, "RAM-101", "AFO");
    nominateSire(10, 101);
    addCrossbredRow();
    nominated(1);
    nominated(2);

    const PostingResult r = post();
    // The question is put once for the sub-group, not once for each of its two ewes.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0],
              "There is not a Sire (RAMS-A) Record to Represent the 2 Nominated Sires of the Sub-Breeding Group.\r\r"
              "\tCan the Post Function Generate a Sire Record with the Sub-Breeding Group Code as Identity\r"
              "\t\tor do you want to Select a \"Representing\" Sire?");
    EXPECT_EQ(r.created, 2u);
    ASSERT_EQ(r.sire, 102u);   // the next animal number
    const ADAMD::Record generated = stored(102);
    EXPECT_EQ(clip(generated.IDENNUMB), "RAMS-A");
    EXPECT_EQ(clip(generated.BRDCODE), "SXS");
    EXPECT_EQ(generated.HRDNUMB, 1);
    EXPECT_EQ(generated.GENDER, codeNumber("GENC", "002"));
    EXPECT_EQ(generated.IDNMETHOD, codeNumber("IDMC", "003", "SXS"));
    // 7 x 30.4375 is 213.06, taken as 213 whole days before the start date.
    EXPECT_EQ(generated.BRTDATE, kStart.addDays(-213));   // (6 + 1) x 30.4375
    EXPECT_EQ(clip(generated.NAME), "Sub-group RAMS-A");
    EXPECT_EQ(rowsOf<ADATA01B>(), 1);
    // Matings by a representing sire carry code 005, where those of a single nominated sire carry
    // 001.
    EXPECT_EQ(matingsOf(1).at(0).IMPREGNATION, codeNumber("IMPC", "005"));
    EXPECT_EQ(matingsOf(1).at(0).SIRENUMB, 102u);

    // Un-posting removes the matings but leaves animal 102, so the second posting uses it again.
    // The questions are cleared first so that the check below covers the second posting alone.
    UnPostSubGroupMatings(ctx(), 10);
    asked_.clear();
    EXPECT_EQ(post().sire, 102u);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(GroupMatings, TheRepresentingSireIsRefusedOrChosenBeforeAnythingIsWritten)
{
    addRam(101, "RAM-101", "BAG");   // a goat
    nominateSire(10, 101);
    nominated(1);
    // Counted once the rams and the ewe are in, so any sire generated by a refused posting would
    // show as one more.
    const std::int64_t animals = rowsOf<ADATA01A>();

    // Sires of two species: no sire to generate.
    EXPECT_TRUE(post().refused);
    EXPECT_NE(port_.lastMessage().text.find("different Species"), std::string::npos);
    EXPECT_EQ(rowsOf<ADATA01A>(), animals);
    EXPECT_EQ(rowsOf<ADREP02A>(), 0);

    answer_ = SireChoice::Abort;
    EXPECT_TRUE(post().refused);
    EXPECT_EQ(rowsOf<ADREP02A>(), 0);

    // A cancelled selection posts with the sire of the highest number.
    answer_ = SireChoice::Select;
    EXPECT_EQ(post().sire, 101u);
    // The sub-group is un-posted so that it can be posted again. Ram 100 is then selected because
    // he is not the highest number, which tells a real selection from the fallback to 101.
    UnPostSubGroupMatings(ctx(), 10);
    selected_ = 100;
    EXPECT_EQ(post().sire, 100u);
    EXPECT_EQ(subGroup(10).MATPOST, 1);
}

// Four ewes, four cases: 1 was found pregnant on the posted mating, 2 has a later heat, 3 is
// untouched and 4 has lost her mating row. Un-posting handles 1 and 3 and keeps 2 and 4 with a
// reason.
TEST_F(GroupMatings, UnPostingRestoresTheEwesUnlessSomethingFollowedThePosting)
{
    nominated(1);
    nominated(2);
    nominated(3);
    nominated(4);
    post();
    // Read before un-posting, which sets the number on the ewe's row back to 0.
    const std::uint32_t diagnosed = ewe(10, 1).OESNUMB;
    // Ewe 4's posted mating was deleted elsewhere.
    ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADREP02A WHERE ANIMNUMB = 4")), 0);
    // Ewe 1 was found pregnant on the posted mating; ewe 2 came on heat again.
    {
        auto m = ctx().access<ADREP02A>();
        m->clear();
        m.rec().OESNUMB = diagnosed;
        ASSERT_EQ(m->fetch(ADOES::OESNUMBK), 0);
        m.rec().PDDATE = Date::fromYmd(2024, 4, 10);
        ASSERT_EQ(m->update(), 0);
    }
    animal(1, [](ADAMD::Record& r) {
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = Date::fromYmd(2024, 7, 30);
        r.PROJDRYDATE = Date::fromYmd(2024, 6, 1);
    });
    changeEwe(10, 1, [](HDBGE::Record& e) {
        e.PREGSTATUS = 1;
        e.MULTPROG = 2;
    });
    // A heat on 22 March without a mating date is enough to keep the posted mating.
    addMating(950, 2, 1, Date::fromYmd(2024, 3, 22), Date());
    changeSubGroup(10, [](HDSBG::Record& s) {
        s.NOPREG = 1;
        s.NOPREX = 2;
        s.NOLAMB = 3;
    });

    EXPECT_EQ(UnPostSubGroupMatings(ctx(), 10), 2u);
    EXPECT_TRUE(matingsOf(1).empty());
    EXPECT_TRUE(matingsOf(3).empty());
    const ADAMD::Record first = stored(1);
    EXPECT_EQ(first.PREGSTATUS, 0);
    EXPECT_TRUE(first.EXPCALFDATE.isNull());
    EXPECT_TRUE(first.PROJDRYDATE.isNull());
    const HDBGE::Record restored = ewe(10, 1);
    EXPECT_EQ(restored.OESNUMB, 0u);
    EXPECT_EQ(restored.PREGSTATUS, 0);
    EXPECT_EQ(restored.MULTPROG, 0);

    const HDBGE::Record kept = ewe(10, 2);
    EXPECT_NE(kept.OESNUMB, 0u);
    EXPECT_EQ(kept.ErrorMsg, "There is a Heat/Mating Record after the Sub-Breeding Group Mating\r\nThe Sub-Breeding "
                             "Group Mating Record was not Deleted");
    // Both rows stay, the posted mating and number 950.
    EXPECT_EQ(matingsOf(2).size(), 2u);
    EXPECT_NE(ewe(10, 4).OESNUMB, 0u);
    EXPECT_EQ(ewe(10, 4).ErrorMsg, "Unable to Read the Associated Sub-Breeding Group Mating Record\r\nThe "
                                   "Sub-Breeding Group Mating Record was not Deleted");

    // The sub-group counts as un-posted even though ewes 2 and 4 still hold their mating numbers.
    const HDSBG::Record s = subGroup(10);
    EXPECT_EQ(s.MATPOST, 0);
    EXPECT_EQ(s.NOPREG, 0);
    EXPECT_EQ(s.NOLAMB, 3);   // kept, and counted into the group
    const HDBGT::Record g = group(1);
    EXPECT_EQ(g.NOLAMB, 3);
    EXPECT_EQ(g.NOPREG, 0);
}

// A large group's lambs and expected lambs add up past what its counters
// hold: they are kept at the most, never wrapped round to a few, and its
// lambing percentage is of the lambs as counted.
TEST_F(GroupMatings, UnPostingKeepsAGroupsSumsPastSixteenBitsAtTheMost)
{
    nominated(1);
    post();
    for (const std::uint32_t sub : {11u, 12u}) {
        addSubGroup(sub, 1, "FLOCK-" + std::to_string(sub));
        changeSubGroup(sub, [](HDSBG::Record& s) {
            s.NOEWES = 30000;
            s.NOPREX = 40000;
            s.NOPROG = 40000;
            s.NOLAMB = 25000;
        });
    }
    // The two large sub-groups of 30,000 ewes and the one ewe of sub-group 10 make 60,001.
    changeGroup(1, [](HDBGT::Record& g) { g.NOEWES = 60001; });

    EXPECT_EQ(UnPostSubGroupMatings(ctx(), 10), 1u);
    const HDBGT::Record g = group(1);
    // Twice 40,000 is 80,000, which would wrap to 14,464 in sixteen bits. The lamb sum of 50,000
    // fits and is stored as it is.
    EXPECT_EQ(g.NOPREX, 65535);
    EXPECT_EQ(g.NOPROG, 65535);
    EXPECT_EQ(g.NOLAMB, 50000);
    // 80,000 / 60,001 gives 133.33 percent; worked from the capped 65,535 it would be 109.22.
    EXPECT_EQ(g.LAMPER, Decimal::fromUnits(13333, 2));   // 80,000 lambs of 60,001 ewes
}

TEST_F(GroupMatings, AFailureInTheMiddleLeavesNothingHalfPosted)
{
    addRam(101, "RAM-101", "AFO");
    nominateSire(10, 101);
    addCrossbredRow();
    for (std::uint32_t e = 1; e <= 4; ++e) nominated(e);
    // An error text from before the posting shows whether changes to the ewes' rows are undone
    // too, not just the inserts.
    changeEwe(10, 2, [](HDBGE::Record& e) {
        e.ERRORFLAG = 1;
        e.ErrorMsg = "From the last posting";
    });
    const std::int64_t animals = rowsOf<ADATA01A>();
    // Refusing the third of four ewes makes the posting fail after it has begun, with a sire to
    // generate as well.
    refuse("INSERT", "ADREP02A", "NEW.ANIMNUMB = 3");

    EXPECT_THROW(post(), ProcedureHalted);
    EXPECT_EQ(rowsOf<ADREP02A>(), 0);
    EXPECT_EQ(rowsOf<ADATA01A>(), animals);   // no representing sire either
    EXPECT_EQ(rowsOf<ADATA01B>(), 0);
    EXPECT_EQ(subGroup(10).MATPOST, 0);
    for (std::uint32_t e = 1; e <= 4; ++e) EXPECT_EQ(ewe(10, e).OESNUMB, 0u) << e;
    EXPECT_EQ(ewe(10, 2).ErrorMsg, "From the last posting");
}

TEST_F(GroupMatings, AFailureInTheMiddleOfAnUnPostingLeavesThePostingWhole)
{
    for (std::uint32_t e = 1; e <= 3; ++e) nominated(e);
    post();
    refuse("DELETE", "ADREP02A", "OLD.ANIMNUMB = 2");
    EXPECT_THROW(UnPostSubGroupMatings(ctx(), 10), ProcedureHalted);
    EXPECT_EQ(rowsOf<ADREP02A>(), 3);
    EXPECT_EQ(subGroup(10).MATPOST, 1);
    // Each ewe must still point at her own mating, so the links are checked as well as the row
    // count.
    for (std::uint32_t e = 1; e <= 3; ++e) EXPECT_EQ(ewe(10, e).OESNUMB, matingsOf(e).at(0).OESNUMB) << e;
}

TEST_F(GroupMatings, ASubGroupsPostingHasNoCancelInsideIt)
{
    for (std::uint32_t e = 1; e <= 3; ++e) nominated(e);
    // A cancel at the first step would stop the posting at once if it were heeded; all three
    // matings are made all the same.
    port_.cancelProgressAt(1);
    EXPECT_EQ(post().created, 3u);
    EXPECT_EQ(rowsOf<ADREP02A>(), 3);
    // Its window offers none either; the group's posting offers it between sub-groups.
    const auto starts = [&] {
        // The entries pile up over the whole test, so each call returns one more window than the
        // last, and back() is the latest one opened.
        std::vector<bool> offered;
        for (const auto& e : port_.entries())
            if (e.kind == ScriptedUserPort::Kind::ProgressStart) offered.push_back(e.cancelOffered);
        return offered;
    };
    EXPECT_EQ(starts(), std::vector<bool>{false});
    UnPostSubGroupMatings(ctx(), 10);
    EXPECT_EQ(starts(), (std::vector<bool>{false, false}));
    postGroupMatings(ctx(), 1, choices_, poster_);
    EXPECT_EQ(starts().back(), true);
}

TEST_F(GroupMatings, AGroupIsPostedSubGroupBySubGroupAndCancelledOnlyBetweenThem)
{
    addSubGroup(11, 1, "RAMS-B");
    addRam(101, "RAM-101");
    nominateSire(11, 101);
    for (std::uint32_t e = 1; e <= 3; ++e) nominated(e);
    for (std::uint32_t e = 4; e <= 6; ++e) {
        addEwe(e, "EWE-" + std::to_string(e));
        nominateEwe(11, e);
    }
    // Cancel pressed at the second ewe of the first sub-group.
    port_.cancelProgressAt(2);
    // The cancel arrives during sub-group 10, which is still finished with all three ewes;
    // sub-group 11 is not begun.
    const GroupPosting posting = postGroupMatings(ctx(), 1, choices_, poster_);
    EXPECT_TRUE(posting.cancelled);
    EXPECT_EQ(posting.subGroups, 1u);
    EXPECT_EQ(posting.created, 3u);
    EXPECT_EQ(subGroup(10).MATPOST, 1);
    EXPECT_EQ(subGroup(11).MATPOST, 0);
    EXPECT_EQ(rowsOf<ADREP02A>(), 3);

    // A second run takes up the sub-group left over and does not post sub-group 10 again, hence a
    // count of one.
    const GroupPosting rest = postGroupMatings(ctx(), 1, choices_, poster_);
    EXPECT_FALSE(rest.cancelled);
    EXPECT_EQ(rest.subGroups, 1u);
    EXPECT_EQ(matingsOf(5).at(0).SIRENUMB, 101u);
}

}  // namespace
}  // namespace vlk::test
