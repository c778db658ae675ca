// An open in-flock list without its window: the build step and what it tells
// afterwards, the day's stamp, the user's filter, the counters, and whether
// a list holds a built table counted per list.
#include "inflock/inflocklist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/globals.h"
#include "runtime/workerprogress.h"
#include "inflockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::inflock;

// The notice of the day's potential problems, word for word, for two animals.
const std::string kTwoProblems =
    "There is 2 Potential Problem Animals...\r\r"
    "Any one of the following problems was Identified:\r\r"
    "Animal is pregnant and should have Lambed already.\r"
    "Animal is still lactating and has passed the Projected Wean Date.\r"
    "Animal is NOT Mated and Beyond the specified days since Lambing or Birth.\r"
    "Animal is NOT in Lamb and Beyond the specified days since Lambing or Birth.\r\r"
    "The potential problems are displayed once a day the first time the Active\r"
    "Browse is used for the day. To view the potential problems for today again...\r\r"
    "Delete/Modify the Potential Problem Warning Date from the System\r"
    "Parameters record and open the Active Female Animal Browse again.\r\r"
    "                    To view and/or print them Answer \"Yes\".\r";

// Opens lists on contexts of their own over one database and checks what a build leaves behind:
// rows, counters, messages, the day's stamp and the process-wide flags. The flock is chosen so
// that one ewe has problems, one belongs to a flock and breed without parameters, and one animal
// is a ram. Tests set the answer on port_ before building, because the question is put during
// build().
class InFlockListTest : public InFlockTest {
protected:
    void SetUp() override
    {
        InFlockTest::SetUp();
        addFlock(2, "Kareeberg");
        // At 200 days since lambing she is past both the 60-day limit for not bred and the 120-day
        // limit for not in lamb, so she alone yields two problem rows.
        addEwe(1, "E01", daysAgo(900), daysAgo(200), [](auto& r) { r.LACTSTATUS = 1; });   // overdue: D, F
        addEwe(2, "M02", daysAgo(900), daysAgo(200), {}, "001", 2, "MER");                  // no parameters
        addRam(3, "R03", daysAgo(800));
    }

    // What the potential-problem window would see, and that it was opened.
    std::vector<std::string> viewed;
    int views = 0;
    // The rows are copied while the viewer runs, since the list empties the problem table
    // afterwards. The closure keeps references to the fixture and the list's context, so both must
    // outlive the build.
    ProblemViewer viewer(DataContext& list)
    {
        return [this, &list] {
            ++views;
            viewed = problemRows(list);
        };
    }
    std::vector<std::string> captions()
    {
        std::vector<std::string> out;
        for (const auto& m : port_.messages()) out.push_back(m.caption);
        return out;
    }
    // Only the first filter slot is filled. It keeps E01 and R03 and drops M02, who is in flock 2.
    common::AnimalFilter flockOne()
    {
        common::AnimalFilter f;
        f.SELFILCAT[0] = 1;
        f.SYSFILNUM[0] = 1;
        return f;
    }
};

TEST_F(InFlockListTest, TheDaysProblemsAreOfferedAfterTheBuildAndYesStampsTheDay)
{
    DataContext ctx2(db(), errors_);
    InFlockList list(ctx2, ListKind::Female, "anna");
    port_.answer(Button::Yes);
    list.build(viewer(ctx2), today);

    EXPECT_EQ(captions(), (std::vector<std::string>{"Warning", "Warning/Question"}));
    // A message waits for the user, so none may be shown while a transaction is still open.
    for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    // The first warning names the flock and breed pair that has no parameters, here M02's.
    EXPECT_NE(port_.messages()[0].text.find("2/MER"), std::string::npos);
    const auto question = port_.lastMessage();
    EXPECT_EQ(question.text, kTwoProblems);
    EXPECT_EQ(question.defaultButton, Button::Yes);
    EXPECT_EQ(views, 1);
    // Both rows belong to E01, which is where the 2 in the question's text comes from.
    EXPECT_EQ(viewed, (std::vector<std::string>{"D:E01", "F:E01"}));
    EXPECT_EQ(problemDate(), today);
    // The viewer saw two rows, yet none are left once build() returns.
    EXPECT_TRUE(problemRows(ctx2).empty());
    EXPECT_EQ(list.counter(CounterField::Count::Rows), 2);
    // Both ewes have lambed, but only E01 carries LACTSTATUS 1, so the counter follows the status
    // and not the lambing date.
    EXPECT_EQ(list.counter(CounterField::Count::Lactating), 1);

    // Stamped: the next build of the day checks nothing and asks nothing.
    port_.clear();
    list.build(viewer(ctx2), today);
    // Even the 2/MER warning stays away, because it belongs to the check that the stamp switches
    // off.
    EXPECT_EQ(captions(), (std::vector<std::string>{}));
}

// The build on a window's worker: stopped by the user's cancel once it has
// emptied the list's table it leaves the list's rows and counters as they
// were and asks nothing; run to its end it stands as a build on the list's
// own context does, the question put afterwards.
TEST_F(InFlockListTest, ABuildOnTheWorkerStoppedPartWayLeavesTheListAsItWas)
{
    DataContext ctx2(db(), errors_);
    InFlockList list(ctx2, ListKind::Female, "anna");
    port_.answer(Button::No);
    // Answering No leaves the day unstamped, which lets the last build of this test put the
    // question again.
    ASSERT_TRUE(list.build(viewer(ctx2), today));
    ASSERT_EQ(list.counter(CounterField::Count::Rows), 2);
    // Reads in physical order, so comparing two results also shows a change in the order of the
    // rows.
    const auto listed = [&] {
        auto t = ctx2.access<dict::WRKTAB03>();
        std::vector<std::uint32_t> animals;
        t->setPhysicalOrder();
        while (t->next() == 0) animals.push_back(t.rec().ANIMNUMB);
        return animals;
    };
    const std::vector<std::uint32_t> before = listed();
    // Thirty more ewes make a finished build differ from the old one, 32 rows against 2. Without
    // them the unchanged rows after the cancel would prove nothing.
    for (std::uint32_t n = 10; n < 40; ++n) addEwe(n, "N" + std::to_string(n), daysAgo(700));
    port_.clear();

    // The worker's own context, sharing the list's work tables, as a
    // window's worker runs the build.
    int steps = 0;
    // Makes a runner for build(). The flag is captured by value because the returned closure
    // outlives this call's parameter; the rest are locals of the test and can be taken by
    // reference.
    const auto onWorker = [&](bool cancel) {
        return [&, cancel](const InFlockList::BuildWork& work) {
            DataContext worker(db(), errors_);
            // This has to come before the work runs, or the rows would go into tables that ctx2
            // does not see.
            worker.shareWorkTablesWith(ctx2);
            WorkerProgress progress;
            progress.cycleAt(1'000'000);
            // The cancel is already set when the work starts, so the outcome does not depend on
            // timing between threads.
            if (cancel) progress.cancel();
            try {
                work(worker, progress);
            } catch (const WorkCancelled&) {
                // False tells build() that the work did not finish, and build() passes the same
                // result on to its caller.
                return false;
            }
            steps = progress.value();
            return true;
        };
    };
    EXPECT_FALSE(list.build(viewer(ctx2), today, onWorker(true)));
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(list.counter(CounterField::Count::Rows), 2);
    EXPECT_TRUE(port_.messages().empty());
    // The cancelled build leaves no problem rows behind for a later question to count.
    EXPECT_TRUE(problemRows(ctx2).empty());

    port_.answer(Button::No);
    EXPECT_TRUE(list.build(viewer(ctx2), today, onWorker(false)));
    EXPECT_EQ(steps, 0);   // the bar back at its start
    EXPECT_EQ(list.counter(CounterField::Count::Rows), 32);
    EXPECT_EQ(listed().size(), 32u);
    EXPECT_EQ(captions().back(), "Warning/Question");
}

TEST_F(InFlockListTest, NoLeavesTheDayUnstampedAndStillEmptiesTheProblems)
{
    DataContext ctx2(db(), errors_);
    InFlockList list(ctx2, ListKind::Female, "anna");
    port_.answer(Button::No);
    list.build(viewer(ctx2), today);
    EXPECT_EQ(views, 0);
    EXPECT_TRUE(problemDate().isNull());
    EXPECT_TRUE(problemRows(ctx2).empty());
}

TEST_F(InFlockListTest, AFilteredBuildWarnsFirstAndLeavesTheDayUnstamped)
{
    // Saved as "anna" and opened as "Anna": the login is matched without regard to case. The
    // letter "I" is the female list's key, while "A" is that of the all-animals list.
    common::saveFilter(ctx(), "anna", "I", flockOne());
    DataContext ctx2(db(), errors_);
    InFlockList list(ctx2, ListKind::Female, "Anna");
    ASSERT_TRUE(list.filterOn());
    port_.answer(Button::Yes);
    list.build(viewer(ctx2), today);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Warning", "Warning/Question"}));
    // The captions equal those of the unfiltered build, so the text has to tell them apart. With
    // flock 1 alone M02 is not checked, and this warning is the filter's. Searching with rfind at
    // position 0 tests that the text starts this way.
    EXPECT_EQ(port_.messages()[0].text.rfind("IN-FLOCK FEMALE ANIMAL FILTER SETTINGS WAS APPLIED !!!\r\r", 0), 0u);
    EXPECT_EQ(views, 1);
    // A Yes stamps the day only for an unfiltered build; a filtered one has not looked at the
    // whole flock.
    EXPECT_TRUE(problemDate().isNull());

    // So the question comes again on the next build.
    port_.clear();
    port_.answer(Button::No);
    list.build(viewer(ctx2), today);
    EXPECT_EQ(captions().back(), "Warning/Question");
}

TEST_F(InFlockListTest, TheMaleListTellsNeitherTheFilterWarningNorTheProblems)
{
    DataContext ctx2(db(), errors_);
    InFlockList list(ctx2, ListKind::Male, "anna");
    // Confirming a filter also builds the list, which is why the counter is filled without a call
    // to build().
    list.filterConfirmed(flockOne(), "anna", viewer(ctx2), today);
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(list.counter(CounterField::Count::Rows), 1);
}

TEST_F(InFlockListTest, AConfirmedFilterIsKeptPerLoginAndList)
{
    DataContext ctx2(db(), errors_);
    {
        InFlockList list(ctx2, ListKind::All, "anna");
        port_.answer(Button::No);
        list.filterConfirmed(flockOne(), "anna", viewer(ctx2), today);
        EXPECT_EQ(list.counter(CounterField::Count::Rows), 2);   // E01 and R03 of flock 1
        EXPECT_EQ(list.counter(CounterField::Count::Females), 1);
        EXPECT_EQ(list.counter(CounterField::Count::Males), 1);
    }
    // The filter is found under the all-animals letter only, so the female list of the same login
    // stays unfiltered.
    EXPECT_EQ(common::loadSavedFilter(ctx(), "ANNA", "A"), flockOne());
    EXPECT_FALSE(common::loadSavedFilter(ctx(), "ANNA", "I").has_value());
    InFlockList again(ctx2, ListKind::All, "anna");
    EXPECT_TRUE(again.filterOn());
    InFlockList other(ctx2, ListKind::All, "bob");
    EXPECT_FALSE(other.filterOn());

    // Bob logged on again over anna's open list: what he confirms is his.
    again.keepFilter(common::AnimalFilter{}, "bob");
    EXPECT_EQ(common::loadSavedFilter(ctx(), "BOB", "A"), common::AnimalFilter{});
    EXPECT_EQ(common::loadSavedFilter(ctx(), "ANNA", "A"), flockOne());
}

TEST_F(InFlockListTest, ClosingOneListLeavesAnotherListsFlagStanding)
{
    // With the day stamped no question arises, so the builds below can do without a viewer.
    setProblemDate(today);
    DataContext a(db(), errors_), b(db(), errors_), c(db(), errors_);
    // Held by pointer so that each list can be closed at a chosen moment. The contexts are
    // declared first and so outlive the lists that use them.
    auto female = std::make_unique<InFlockList>(a, ListKind::Female, "anna");
    auto all = std::make_unique<InFlockList>(b, ListKind::All, "anna");
    auto male = std::make_unique<InFlockList>(c, ListKind::Male, "anna");
    EXPECT_EQ(dict::GBL.INFLOCK, 0);   // opened, not yet built
    female->build({}, today);
    all->build({}, today);
    all->build({}, today);   // a refresh counts the list once
    male->build({}, today);
    EXPECT_EQ(builtLists(ListKind::All), 1);
    // The female and all-animals lists share this flag, and the male list has its own. It may drop
    // to 0 only when the last built list of the pair closes.
    EXPECT_EQ(dict::GBL.INFLOCK, 1);
    EXPECT_EQ(dict::GBL.MALES, 1);
    female.reset();
    EXPECT_EQ(dict::GBL.INFLOCK, 1);
    all.reset();
    EXPECT_EQ(dict::GBL.INFLOCK, 0);
    EXPECT_EQ(dict::GBL.MALES, 1);
    male.reset();
    EXPECT_EQ(dict::GBL.MALES, 0);
}

TEST_F(InFlockListTest, TheStatisticsWindowsGetTheHighlightedAnimalsNumberAndFlock)
{
    DataContext ctx2(db(), errors_);
    InFlockList list(ctx2, ListKind::Female, "anna");
    // The globals last for the whole process, so they are cleared first; a value left by another
    // test could otherwise pass for the hand-over.
    dict::GBL.ANIMNUMB = 0;
    dict::GBL.FLKNUMB = 0;
    EXPECT_TRUE(list.handOver(2));
    EXPECT_EQ(dict::GBL.ANIMNUMB, 2u);
    EXPECT_EQ(dict::GBL.FLKNUMB, 2);
    // Neither 0 nor the unknown animal 99 is handed over, and both leave the earlier values, 2 and
    // 2, in place.
    EXPECT_FALSE(list.handOver(0));
    EXPECT_FALSE(list.handOver(99));
    EXPECT_EQ(dict::GBL.ANIMNUMB, 2u);
    EXPECT_FALSE(statisticsEnabled(false));
    // The number has to reach 3 and the flag has to be true; either one alone is not enough.
    EXPECT_FALSE(popupEditEnabled(true, 2));
    EXPECT_TRUE(popupEditEnabled(true, 3));
    EXPECT_FALSE(popupEditEnabled(false, 3));
}

TEST_F(InFlockListTest, TheTagReaderFollowsTheTagTypeAndFillsTheElectronicNumberTab)
{
    EXPECT_EQ(tagReader("H"), TagReader::HighFrequency);
    EXPECT_EQ(tagReader("L"), TagReader::LowFrequency);
    EXPECT_EQ(tagReader("N"), TagReader::None);
    EXPECT_EQ(tagReadFailure(TagReader::LowFrequency), "Unable to Read a Low Frequency Tag Number?");
    for (ListKind kind : {ListKind::Female, ListKind::Male, ListKind::All}) {
        // The tab's position is asked for per list, because the three lists have 17, 10 and 20
        // tabs and no common index can be assumed.
        const SortOrder& tab = listSetup(kind).orders[electronicNumberTab(kind)];
        EXPECT_EQ(tab.tab, "Electronic Number");
        EXPECT_EQ(tab.prompt, "Find by Electronic Number .:");
    }
}

TEST_F(InFlockListTest, EachListHasItsOwnTabsOverItsOwnTable)
{
    EXPECT_EQ(listSetup(ListKind::Female).orders.size(), 17u);
    EXPECT_EQ(listSetup(ListKind::Male).orders.size(), 10u);
    EXPECT_EQ(listSetup(ListKind::All).orders.size(), 20u);
    for (ListKind kind : {ListKind::Female, ListKind::Male, ListKind::All}) {
        const ListSetup& s = listSetup(kind);
        for (const SortOrder& o : s.orders) {
            // A tab holds only the key's index, so it must be looked up in this list's own work
            // table; the same index in another table may be a different key.
            const KeyDecl& key = s.workTable->keys[static_cast<std::size_t>(o.key.index)];
            // The locator searches the key's leading field.
            EXPECT_EQ(static_cast<int>(key.components.front().field), o.field.index) << s.procedure << " " << o.tab;
            // The two sides must match in both directions: a tab that steps, or the Age tab, has
            // no prompt, and any other tab must have one.
            EXPECT_EQ(o.prompt.empty(), o.locator == Locator::Step || o.tab == "Age") << o.tab;
        }
        for (const ListColumn& c : s.columns) {
            // A master column takes its field index from the animal file and not from the work
            // table, so the bound has to come from the matching declaration.
            const TableDecl& decl = c.master ? *dict::findTable("ADATA01A") : *s.workTable;
            EXPECT_LT(c.field.index, static_cast<int>(decl.fields.size())) << c.header;
        }
    }
}

}  // namespace
}  // namespace vlk::test
