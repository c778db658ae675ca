// The lambing batch window's rules without the window: its opening and
// closing over the window's own work tables, the first tab's defaults as
// they are left, and what Post and the closing say of the rows left.
#include "batch/repro/lambingbatchdefaults.h"

#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "batch/lambingbatchfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class LambingBatchDefaultsTest : public LambingBatchTest {
protected:
    // Puts a row straight into the work table, past the dam check, because these tests need no
    // more than a dam number and a posting state.
    void row(std::uint32_t dam, std::uint8_t posted)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().INTNUMB = dam;
        w.rec().POSTED = posted;
        ASSERT_EQ(w->insert(), 0);
    }
    ScriptedWindows windows_;
};

TEST_F(LambingBatchDefaultsTest, OpeningTakesTheSystemsFlagsAndStartsAnEmptyBatch)
{
    auto p = ctx().access<dict::GDATA03A>();
    p->setPhysicalOrder();
    // Update works on the current record, so the system's record is read before its flags are
    // changed.
    ASSERT_EQ(p->next(), 0);
    // The two flags get opposite values, so mixing them up would fail both checks.
    p.rec().CLRNSRFLAG = 1;
    p.rec().CLRESRFLAG = 0;
    ASSERT_EQ(p->update(), 0);
    // A row from before the opening; the count of 0 afterwards shows that opening empties the
    // table.
    row(kEwe, 0);
    batchRow(kEwe);

    const LambingBatchTab tab = openLambingBatch(ctx());
    EXPECT_TRUE(tab.settings.clearNormalRecommendations);
    EXPECT_FALSE(tab.settings.clearFlushingRecommendations);
    EXPECT_FALSE(tab.settings.maleLambsJoinEweFamily);
    EXPECT_TRUE(tab.defaults.lambDate.isNull());
    EXPECT_EQ(CountLambingRows(ctx()).all, 0u);
    EXPECT_EQ(lambingBatchScope().size(), 330u);
}

TEST_F(LambingBatchDefaultsTest, TheLambDateMayNotLieAhead)
{
    // The present day is handed in, so the result does not depend on the clock. Today passes and
    // tomorrow is refused.
    const Date today = Date::fromYmd(2025, 3, 1);
    EXPECT_EQ(lambDateRefusal(today.addDays(1), today), "The Lamb Date cannot be a Date in the Future");
    EXPECT_FALSE(lambDateRefusal(today, today));
    // A blank date is no fault here; the dam check is what calls it compulsory.
    EXPECT_FALSE(lambDateRefusal(Date(), today));
}

TEST_F(LambingBatchDefaultsTest, TheDefaultsAreLookedUpAndABlankOneClearsItsGroup)
{
    auto g = ctx().access<dict::HDATA06A>();
    g->clear();
    g.rec().GROUPNUMB = 9;
    g.rec().GROUPCODE = "LAMBED";
    g.rec().GROUPDESC = "Lambed ewes";
    ASSERT_EQ(g->insert(), 0);
    auto u = ctx().access<dict::GUSER01A>();
    u->clear();
    u.rec().UCNUMBER = 70;
    u.rec().CATEGORY = "WIA";
    u.rec().USERCODE = "007";
    u.rec().UCDESCRIP = "Lambing camp";
    ASSERT_EQ(u->insert(), 0);

    LambingBatchTab tab;
    // Typed in small letters, yet it finds the group LAMBED. Acceptance fills both the number used
    // by the batch and the description shown on the tab.
    tab.damProduction.code = "lambed";
    EXPECT_TRUE(acceptLambingDefault(ctx(), windows_, tab, LambingDefault::DamProduction));
    EXPECT_EQ(tab.defaults.damProduction, 9u);
    EXPECT_EQ(tab.damProduction.description, "Lambed ewes");
    tab.progenyWhereIs.code = "7";
    EXPECT_TRUE(acceptLambingDefault(ctx(), windows_, tab, LambingDefault::ProgenyWhereIs));
    // The code is rewritten in its stored three-digit form, 7 becoming 007.
    EXPECT_EQ(tab.progenyWhereIs.code, "007");
    EXPECT_EQ(tab.defaults.progenyWhereIs, 70);

    // An empty default is a valid choice: it is accepted, and the number and description from
    // before go with the code.
    tab.damProduction.code.clear();
    EXPECT_TRUE(acceptLambingDefault(ctx(), windows_, tab, LambingDefault::DamProduction));
    EXPECT_EQ(tab.defaults.damProduction, 0u);
    EXPECT_EQ(tab.damProduction.description, "");

    // Not on file: the group lookup opens; cancelled, the group is none.
    tab.damFeeding.code = "NONE";
    windows_.answer(std::nullopt);
    EXPECT_FALSE(acceptLambingDefault(ctx(), windows_, tab, LambingDefault::DamFeeding));
    EXPECT_EQ(tab.defaults.damFeeding, 0u);
    // A single entry also shows that the codes found earlier, and the blank one, opened no window.
    EXPECT_EQ(windows_.opened, (std::vector<lambing::Lookup>{lambing::Lookup::SelFeedingGroup}));
}

TEST_F(LambingBatchDefaultsTest, TheLambsFlockNamesItselfOrIsChosen)
{
    LambingBatchTab tab;
    tab.defaults.flock = 2;
    EXPECT_TRUE(acceptLambFlock(ctx(), windows_, tab));
    EXPECT_EQ(tab.flockName, "Rietfontein");
    // Flock 9 is not on file, so the window opens and the choice replaces both number and name.
    tab.defaults.flock = 9;
    windows_.answer(lambing::Chosen{1, "1", "Bergvlei"});
    EXPECT_TRUE(acceptLambFlock(ctx(), windows_, tab));
    EXPECT_EQ(tab.defaults.flock, 1);
    EXPECT_EQ(tab.flockName, "Bergvlei");
    tab.defaults.flock = 9;
    windows_.answer(std::nullopt);
    EXPECT_FALSE(acceptLambFlock(ctx(), windows_, tab));
    // A cancel keeps the number the user typed but blanks the name, so the name of another flock
    // does not stand beside it. The groups differ here: there a cancel sets the number to 0.
    EXPECT_EQ(tab.defaults.flock, 9);
    EXPECT_EQ(tab.flockName, "");
}

TEST_F(LambingBatchDefaultsTest, PostAndClosingSpeakOfTheRowsLeftToPost)
{
    EXPECT_FALSE(nothingToPost(ctx())) << "an empty batch posts nothing and says nothing";
    EXPECT_FALSE(closingQuestion(ctx()));
    // States 1 and 3 do not count as left to post, so these two rows bring the message that
    // nothing is left and no question on closing.
    row(1, 1);
    row(2, 3);
    EXPECT_EQ(nothingToPost(ctx()), "There is no Un-Posted Lambings.");
    EXPECT_FALSE(closingQuestion(ctx()));
    // States 0 and 2 are both still to be posted: two rows with 0 and one with 2 make the 3 in the
    // question, out of five rows in all.
    row(3, 0);
    row(4, 0);
    row(5, 2);
    EXPECT_FALSE(nothingToPost(ctx()));
    EXPECT_EQ(closingQuestion(ctx()),
              "There is 3 Un-Posted Lambings.\r\rTo Post the Lambings...   Select \"Post\" !\r      Otherwise it would "
              "be Lost !");
    closeLambingBatch(ctx());
    EXPECT_EQ(CountLambingRows(ctx()).all, 0u);
}

TEST_F(LambingBatchDefaultsTest, TwoOpenBatchesKeepTheirOwnRowsAndLogs)
{
    row(kEwe, 2);
    dict::WRK9::Record faulty = batchRow(kEwe);
    addLambingMessage(ctx(), faulty, LambingLog::Errors, "faulty");
    {
        // Both contexts use the same database, so the rows have to be kept apart by context. The
        // second batch counts its own single row and not the ewe's.
        DataContext other(db(), ctx().errors());  // a second batch opening and closing
        openLambingBatch(other);
        auto w = other.access<dict::WRKTAB09>();
        w->clear();
        w.rec().INTNUMB = kDonor;
        ASSERT_EQ(w->insert(), 0);
        EXPECT_EQ(CountLambingRows(other).all, 1u);
        // Opening and closing both clear work tables. The checks after this block show that the
        // first batch keeps its row, its posting state and its log.
        closeLambingBatch(other);
    }
    EXPECT_EQ(CountLambingRows(ctx()).all, 1u);
    EXPECT_EQ(batchRow(kEwe).POSTED, 2);
    EXPECT_EQ(errorLog(kEwe), "faulty");
}

// F4 opens the selection window at once, a where-is-animal code's told its
// category; a choice is taken whole, a cancelled one changes nothing.
TEST_F(LambingBatchDefaultsTest, F4ChoosesAtOnceAndACancelLeavesTheDefault)
{
    LambingBatchTab tab;
    windows_.answer(lambing::Chosen{7, "WIA7", "Camp seven"});
    lookUpLambingDefault(windows_, tab, LambingDefault::DamWhereIs);
    EXPECT_EQ(tab.defaults.damWhereIs, 7);
    EXPECT_EQ(tab.damWhereIs, (lambing::CodeText{"WIA7", "Camp seven"}));
    windows_.answer(std::nullopt);
    // The tab now holds the code WIA7, and the window opens all the same: F4 does not first look
    // at what is there, unlike leaving the field.
    lookUpLambingDefault(windows_, tab, LambingDefault::DamWhereIs);
    EXPECT_EQ(tab.defaults.damWhereIs, 7);
    EXPECT_EQ(tab.damWhereIs.code, "WIA7");
    EXPECT_EQ(windows_.opened, (std::vector<lambing::Lookup>{lambing::Lookup::SelUserCode, lambing::Lookup::SelUserCode}));

    windows_.answer(lambing::Chosen{2, "2", "Rietfontein"});
    lookUpLambFlock(ctx(), windows_, tab);
    EXPECT_EQ(tab.defaults.flock, 2);
    EXPECT_EQ(tab.flockName, "Rietfontein");
    windows_.answer(std::nullopt);
    lookUpLambFlock(ctx(), windows_, tab);
    // Unlike a cancel on leaving the field with an unknown flock, a cancelled F4 keeps the name as
    // well as the number.
    EXPECT_EQ(tab.defaults.flock, 2);
    EXPECT_EQ(tab.flockName, "Rietfontein");
}

}  // namespace
}  // namespace vlk::test
