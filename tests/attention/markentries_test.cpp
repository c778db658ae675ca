// Marking and clearing entries by category on a real data set: which
// entries the flock and the ticked codes reach, and the warning when none is
// ticked.
#include <gtest/gtest.h>

#include "attention/clearentries.h"
#include "attention/markentries.h"
#include "attentionfixture.h"
#include "runtime/workerprogress.h"

using namespace vlk;
using namespace vlk::attention;

namespace {

class MarkEntriesTest : public test::AttentionTest {
protected:
    void SetUp() override
    {
        AttentionTest::SetUp();
        addEwe(10, Date::fromYmd(2023, 9, 1), 1);
        addEwe(20, Date::fromYmd(2023, 9, 1), 2);
        addOldEntry(10, "1PD");
        addOldEntry(20, "1PD");
        addOldEntry(30, "1PD");   // her animal record is gone
        addOldEntry(10, "DTL");
        addUserEntry(10);
    }
    void addUserEntry(std::uint32_t animal)
    {
        auto e = ctx().access<dict::ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = animal;
        e.rec().UATTCODE = 7;
        ASSERT_EQ(e->insert(), 0);
    }
    std::vector<std::uint32_t> marked(const std::string& code)
    {
        std::vector<std::uint32_t> animals;
        for (const auto& e : entries(code))
            if (e.FULLPRNT == 1) animals.push_back(e.ANIMNUMB);
        std::sort(animals.begin(), animals.end());
        return animals;
    }
};

TEST_F(MarkEntriesTest, AFlockMarksItsOwnAnimalsAndAllFlocksEveryEntryOfTheTickedCodes)
{
    CategoryForm form(ctx(), false);
    form.setTicked(1, true);
    ASSERT_TRUE(form.enterFlock(1));
    EXPECT_EQ(form.flockName(), "Bergvlei");
    EXPECT_FALSE(markEntries(ctx(), form, 1));
    EXPECT_EQ(marked("1PD"), (std::vector<std::uint32_t>{10}));
    EXPECT_TRUE(marked("DTL").empty());

    ASSERT_TRUE(form.enterFlock(0));
    EXPECT_EQ(form.flockName(), kAllFlocksText);
    EXPECT_FALSE(markEntries(ctx(), form, 1));
    EXPECT_EQ(marked("1PD"), (std::vector<std::uint32_t>{10, 20, 30}));

    // Unmarking one flock leaves the others' marks.
    ASSERT_TRUE(form.enterFlock(2));
    EXPECT_FALSE(markEntries(ctx(), form, 0));
    EXPECT_EQ(marked("1PD"), (std::vector<std::uint32_t>{10, 30}));
    // A flock that does not exist, its lookup left unchosen: the window
    // shows it with no name, and marking or clearing reaches none of the
    // animals of the flock that stood there before.
    EXPECT_FALSE(form.enterFlock(9));
    EXPECT_TRUE(form.flockName().empty());
    EXPECT_EQ(form.flock(), 9);
    EXPECT_FALSE(markEntries(ctx(), form, 1));
    EXPECT_EQ(marked("1PD"), (std::vector<std::uint32_t>{10, 30}));
    EXPECT_FALSE(clearEntries(ctx(), form));
    EXPECT_EQ(animalsOf("1PD"), (std::vector<std::uint32_t>{10, 20, 30}));
}

// The flock field as the marking or clearing finds it: a flock not on file,
// or text that is no flock, its lookup left unchosen, is refused rather than
// acted on; every flock (0 or blank) and a flock on file stand.
TEST_F(MarkEntriesTest, AFlockShownThatIsNotOnFileIsRefused)
{
    const std::optional<std::string> refused{"The value typed is not valid for: Flock Number"};
    CategoryForm form(ctx(), true);
    ASSERT_TRUE(form.enterFlock(1));
    EXPECT_EQ(form.flockRefusal("1"), std::nullopt);
    EXPECT_EQ(form.flockRefusal(" 1 "), std::nullopt);
    EXPECT_FALSE(form.enterFlock(9));
    EXPECT_EQ(form.flockRefusal("9"), refused);

    // Text the field cannot read leaves the flock before it standing
    // (here every flock), whatever it shows.
    ASSERT_TRUE(form.enterFlock(0));
    EXPECT_EQ(form.flockRefusal("0"), std::nullopt);
    EXPECT_EQ(form.flockRefusal(""), std::nullopt);
    for (const char* shown : {"abc", "1x", "-1", "99999", "99999999999999999999"})
        EXPECT_EQ(form.flockRefusal(shown), refused) << shown;

    // A flock on file chosen after one that is not.
    EXPECT_FALSE(form.enterFlock(9));
    ASSERT_TRUE(form.enterFlock(2));
    EXPECT_EQ(form.flockRefusal("2"), std::nullopt);
}

TEST_F(MarkEntriesTest, NothingTickedIsToldByModeAndWritesNothing)
{
    CategoryForm form(ctx(), true);
    form.setAll(false);
    const auto select = markEntries(ctx(), form, 1);
    ASSERT_TRUE(select);
    EXPECT_NE(select->find("must be Selected"), std::string::npos);
    EXPECT_NE(markEntries(ctx(), form, 0)->find("must be Deselected"), std::string::npos);
    EXPECT_EQ(*clearEntries(ctx(), form),
              "You must select at least one of the Attention\roptions for which the attention list must be cleared");
    EXPECT_EQ(entries("1PD").size(), 3u);
}

TEST_F(MarkEntriesTest, ClearingDeletesTheTickedCodesOfTheFlockAndNeverAUserEntry)
{
    CategoryForm form(ctx(), true);
    form.setGroup(1, false);   // lambing related: DTL stays
    ASSERT_TRUE(form.enterFlock(1));
    EXPECT_FALSE(clearEntries(ctx(), form));
    EXPECT_EQ(animalsOf("1PD"), (std::vector<std::uint32_t>{20, 30}));

    ASSERT_TRUE(form.enterFlock(0));
    EXPECT_FALSE(clearEntries(ctx(), form));
    EXPECT_TRUE(entries("1PD").empty());
    EXPECT_EQ(animalsOf("DTL"), (std::vector<std::uint32_t>{10}));
    EXPECT_EQ(ctx().access<dict::ADATT01A>()->recordCount(), 2);   // DTL and the user entry
}

// On the window's worker: a cancel leaves every mark and every entry as it
// was; run to its end the work does what it does on the window's thread.
TEST_F(MarkEntriesTest, ACancelOnTheWorkerLeavesEveryEntryAsItWas)
{
    CategoryForm form(ctx(), true);
    ASSERT_TRUE(form.enterFlock(0));
    ASSERT_FALSE(markEntries(ctx(), form, 1));
    for (const bool clearing : {false, true}) {
        SCOPED_TRACE(clearing ? "clear" : "deselect");
        WorkerProgress cancelled;
        cancelled.cancel();
        EXPECT_THROW(clearing ? clearEntries(ctx(), form, &cancelled) : markEntries(ctx(), form, 0, &cancelled),
                     WorkCancelled);
        EXPECT_EQ(marked("1PD"), (std::vector<std::uint32_t>{10, 20, 30}));
        EXPECT_EQ(ctx().access<dict::ADATT01A>()->recordCount(), 5);
    }
    WorkerProgress bar;
    EXPECT_FALSE(markEntries(ctx(), form, 0, &bar));
    EXPECT_TRUE(marked("1PD").empty());
    EXPECT_EQ(bar.cycle(), 5);   // the bar spans the four entries marked
    EXPECT_FALSE(clearEntries(ctx(), form, &bar));
    EXPECT_EQ(ctx().access<dict::ADATT01A>()->recordCount(), 1);   // the user entry
}

}  // namespace
