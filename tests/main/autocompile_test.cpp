/*
 * Checks when the automatic compiles fall due and what AutoCompileCheck does about it. The first
 * tests feed plain dates to the single rules, without a database. The fixture tests then store
 * parameters and records, run the whole check with a callback in place of the compile windows, and
 * look at three results: the starts the callback received, the AUTOCOMP flags in GBL and the
 * messages in port_. The compiles form a chain of composition, analysis and stock history, in
 * which a started one ends the run and the later ones wait for another run. GBL is shared by the
 * whole process, so it is reset before each fixture test.
 */
#include "main/autocompile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA11A.h"
#include "dictionary/globals.h"

namespace vlk::main {


namespace {

// The texts the program shows, word for word.
const std::string kNothingDueText = "No automatic compile is due: the Flock Composition Summary, the Flock/Breed Analysis and the Dispensary Stock History are up to date.";

using namespace vlk::dict;

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

TEST(FeedingMaterialReminder, DueOnlyWhenMoreDaysThanTheIntervalHavePassed)
{
    // A fixed date keeps the rows independent of the clock; 31 days earlier is 17 February 2026.
    const Date today = ymd(2026, 3, 20);
    struct Case {
        Date last;
        std::uint16_t interval;
        std::optional<std::int32_t> days;
    };
    // The limit is strict: 31 days against an interval of 30 gives a reminder, 30 against 30 does
    // not. The result is the full number of days since the last date, 31 here, and not the one day
    // by which the interval was passed.
    const Case cases[] = {
        {today.addDays(-31), 30, 31},
        {today.addDays(-30), 30, std::nullopt},
        {today.addDays(-31), 31, std::nullopt},
        {Date(), 30, std::nullopt},                // never calculated
        {today.addDays(-400), 0, std::nullopt},    // reminder switched off
        {today.addDays(5), 1, std::nullopt},       // dated ahead of today
    };
    // These rows carry no name, so a failure prints the last date's count and the interval to tell
    // which one it was.
    for (const Case& c : cases)
        EXPECT_EQ(feedingMaterialReminderDays(today, c.last, c.interval), c.days) << c.last.count() << " " << c.interval;
}

TEST(FlockCompositionDue, DayOfMonthAndTheNewestSnapshotsMonthAndYear)
{
    struct Case {
        const char* what;
        Date today;
        std::uint8_t dayOfMonth;
        Date snapshot;
        bool due;
    };
    // The day of the month is a gate that comes before the snapshot: on the 14th with day 15
    // nothing is due even though no snapshot exists. Past the gate only a snapshot of the same
    // month and the same year counts as up to date. The row dated next year shows that a later
    // snapshot does not count either, so the rule is a match and not a comparison of age.
    const Case cases[] = {
        {"switched off", ymd(2026, 3, 20), 0, Date(), false},
        {"before the day", ymd(2026, 3, 14), 15, Date(), false},
        {"on the day, none yet", ymd(2026, 3, 15), 15, Date(), true},
        {"on the day, last month's", ymd(2026, 3, 15), 15, ymd(2026, 2, 28), true},
        {"this month's", ymd(2026, 3, 15), 15, ymd(2026, 3, 1), false},
        {"same month of last year", ymd(2026, 3, 20), 1, ymd(2025, 3, 20), true},
        {"dated next year", ymd(2026, 3, 20), 1, ymd(2027, 3, 1), true},
    };
    for (const Case& c : cases) EXPECT_EQ(flockCompositionDue(c.today, c.dayOfMonth, c.snapshot), c.due) << c.what;
}

TEST(FlockBreedAnalysisDue, UpToDateOnlyWhenTheLatestEndsInTheCalendarMonthBefore)
{
    struct Case {
        const char* what;
        Date today;
        Date latestEnd;
        bool due;
    };
    // The January rows guard the step across the year: the month before January 2026 is December
    // 2025. A rule that looked at the month alone would accept December 2020, and one that forgot
    // to take a year off would accept December 2026. An analysis that ends in the current month is
    // also due, because only the month before satisfies the rule.
    const Case cases[] = {
        {"none", ymd(2026, 3, 5), Date(), true},
        {"last month", ymd(2026, 3, 5), ymd(2026, 2, 28), false},
        {"two months back", ymd(2026, 3, 5), ymd(2026, 1, 31), true},
        {"last month's number a year back", ymd(2026, 3, 5), ymd(2025, 2, 28), true},
        {"already this month", ymd(2026, 3, 5), ymd(2026, 3, 31), true},
        {"January, December before", ymd(2026, 1, 5), ymd(2025, 12, 31), false},
        {"January, November before", ymd(2026, 1, 5), ymd(2025, 11, 30), true},
        {"January, December long ago", ymd(2026, 1, 5), ymd(2020, 12, 31), true},
        {"January, December of this year", ymd(2026, 1, 5), ymd(2026, 12, 31), true},
    };
    for (const Case& c : cases) EXPECT_EQ(flockBreedAnalysisDue(c.today, c.latestEnd), c.due) << c.what;
}

TEST(DispensaryStockHistoryDue, DueUnlessTheNewestIsOfThisMonthAndYear)
{
    const Date today = ymd(2026, 3, 20);
    // An empty Date stands for a table without records and makes the compile due.
    EXPECT_TRUE(dispensaryStockHistoryDue(today, Date()));
    EXPECT_FALSE(dispensaryStockHistoryDue(today, ymd(2026, 3, 1)));
    EXPECT_TRUE(dispensaryStockHistoryDue(today, ymd(2026, 2, 28)));
    // Same day and month but a year back: the year has to be compared too.
    EXPECT_TRUE(dispensaryStockHistoryDue(today, ymd(2025, 3, 20)));
}

TEST(AnalysisMode, IsTheDateAsEightDigits)
{
    // Month and day are padded with zeros, so 5 January gives 0105 and the text keeps its eight
    // digits.
    EXPECT_EQ(analysisMode(ymd(2026, 1, 5)), "20260105");
    EXPECT_EQ(analysisMode(ymd(1999, 12, 31)), "19991231");
}

// Runs the check against a real data set. The helpers below write records through ctx(), and each
// test chooses dates around its own fixed today to make a compile due or not.
class AutoCompileTest : public test::FlockTest {
protected:
    using Start = std::pair<std::string, std::string>;

    void SetUp() override
    {
        // The reset comes before the base set-up, so that whatever the base puts into the globals
        // is still there when the test starts.
        resetGlobals();
        FlockTest::SetUp();
    }

    // Runs the check with a callback that answers Started to whatever it is offered. The returned
    // list holds the offers in order, so one entry means that the chain stopped at the first
    // compile that started.
    std::vector<Start> check(Date today)
    {
        std::vector<Start> started;
        AutoCompileCheck(ctx(), port_, today, [&](std::string_view procedure, std::string_view mode) {
            // The list makes its own strings from the views, so it stays valid after the check has
            // returned.
            started.emplace_back(procedure, mode);
            // Taken inside the callback to catch the value at the moment of the start; reading GBL
            // after the check would not show whether it was set in time.
            flockAtStart_ = GBL.FLKNUMB;
            return CompileStart::Started;
        });
        return started;
    }
    // Keeps the value from the latest start; a check that starts nothing leaves it as it was.
    std::uint16_t flockAtStart_ = 0;
    // In chain order: composition, analysis, stock history. A 1 says that the compile is due, also
    // when it was not the one started.
    std::vector<int> flags() const { return {GBL.AUTOCOMPCOMP, GBL.AUTOCOMPANAL, GBL.AUTOCOMPDISP}; }

    // Changes the stored system parameters through a context of their own, as
    // the parameters form would.
    template <class Change>
    void changeParameters(Change change)
    {
        DataContext form(db(), errors_);
        auto system = form.access<GDATA03A>();
        // Physical order needs no key: the first next() brings the first stored record into the
        // buffer.
        system->setPhysicalOrder();
        // A failing ASSERT leaves only this helper. The failure is recorded, but the calling test
        // runs on with the parameters unchanged.
        ASSERT_EQ(system->next(), 0);
        change(system.rec());
        ASSERT_EQ(system->update(), 0);
    }
    void addSnapshot(std::uint32_t number, std::uint16_t flock, Date date)
    {
        auto s = ctx().access<HDATA03A>();
        // Empties the buffer first, so that fields not set below hold nothing from an earlier
        // record.
        s->clear();
        s.rec().COMPNUMB = number;
        s.rec().HRDNUMB = flock;
        s.rec().BRDCODE = "DOR";
        s.rec().COMPDATE = date;
        ASSERT_EQ(s->insert(), 0);
    }
    void addAnalysis(std::uint32_t number, std::uint16_t flock, Date lastDate)
    {
        auto a = ctx().access<HDATA11A>();
        a->clear();
        a.rec().ANANUMB = number;
        a.rec().HRDNUMB = flock;
        a.rec().BRDCODE = "DOR";
        a.rec().LASTDATE = lastDate;
        ASSERT_EQ(a->insert(), 0);
    }
    void addStockTake(Date date)
    {
        auto h = ctx().access<GUSER02S>();
        h->clear();
        h.rec().STOCKDATE = date;
        ASSERT_EQ(h->insert(), 0);
    }
    void addFlock(std::uint16_t number, const std::string& prefix)
    {
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = number;
        f.rec().HRDPREFIX = prefix;
        ASSERT_EQ(f->insert(), 0);
    }
};

TEST_F(AutoCompileTest, NewDataSetStartsOnlyTheCompositionAndLeavesTheOthersToTheChain)
{
    const auto started = check(ymd(2026, 3, 20));   // seeded parameters: composition from the 1st
    EXPECT_EQ(started, (std::vector<Start>{{"BrwFlockCompositionSummary", "AutoComp"}}));
    // One compile was started, yet all three flags are set, since with empty tables all three are
    // due.
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(AutoCompileTest, TheNewestRecordOfEachTableDecidesWhatIsStarted)
{
    const Date today = ymd(2026, 1, 20);
    // Older records first in the tables, so reading the wrong end shows.
    addSnapshot(1, 1, ymd(2025, 1, 20));
    // This snapshot belongs to another flock than the first, yet it settles the composition for
    // the whole data set. Number 1 is from the same month a year earlier and would make it due if
    // it were the one read.
    addSnapshot(2, 2, ymd(2026, 1, 3));
    // The month before January 2026 is December 2025, so an analysis that ends in November is one
    // month short.
    addAnalysis(1, 1, ymd(2025, 11, 30));
    // The analysis gets the date as its mode, where the other two compiles get AutoComp.
    EXPECT_EQ(check(today), (std::vector<Start>{{"BrwFlockBreedAnalysis", "20260120"}}));
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 1}));

    addAnalysis(2, 1, ymd(2025, 12, 31));
    // The right month of the wrong year, so the stock history stays due and, with the analysis
    // settled, is the next in the chain.
    addStockTake(ymd(2025, 1, 31));
    EXPECT_EQ(check(today), (std::vector<Start>{{"BrwDispensaryStockHistory", "AutoComp"}}));
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 1}));

    addStockTake(ymd(2026, 1, 2));
    EXPECT_TRUE(check(today).empty());
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0}));
}

TEST_F(AutoCompileTest, ASecondRunAfterTheCompositionStartsTheNextDueOne)
{
    const Date today = ymd(2026, 3, 20);
    // Settles the stock history beforehand, which leaves the composition and the analysis as the
    // two due compiles.
    addStockTake(ymd(2026, 3, 1));
    EXPECT_EQ(check(today).front().first, "BrwFlockCompositionSummary");
    addSnapshot(1, 0, today);   // what that compile leaves
    EXPECT_EQ(check(today), (std::vector<Start>{{"BrwFlockBreedAnalysis", "20260320"}}));
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0}));
}

TEST_F(AutoCompileTest, ReadsTheStoredParametersAndRemindsOfTheFeedingMaterial)
{
    const Date today = ymd(2026, 3, 20);
    // The frame's buffer as start-up read it.
    auto system = ctx().access<GDATA03A>();
    // Leaves this context with a record read before the change below. The check gets the same
    // context and must still go by what is stored, or it would miss the new values.
    system->setPhysicalOrder();
    ASSERT_EQ(system->next(), 0);
    changeParameters([&](GDATA03A::Record& r) {
        // Zero switches the composition off, so the chain begins with the analysis.
        r.HRDCMPFLAG = 0;
        // From 7 February to 20 March 2026 is 21 plus 20, so 41 days, one more than the interval
        // of 40.
        r.FMCDATE = ymd(2026, 2, 7);
        r.FMCINTVAL = 40;
    });

    const auto started = check(today);
    EXPECT_EQ(started, (std::vector<Start>{{"BrwFlockBreedAnalysis", "20260320"}}));
    ASSERT_EQ(port_.messages().size(), 1u);
    const auto shown = port_.lastMessage();
    EXPECT_EQ(shown.caption, "Warning");
    EXPECT_EQ(shown.icon, Icon::Information);
    EXPECT_EQ(shown.buttons, Button::Ok);
    EXPECT_EQ(shown.text,
              "Feeding Material Consumed was last Updated on: 07/02/2026\r"
              "        That is 41 Day(s) in the past.\r"
              "\r"
              "       Update the Animal's Production and Feeding Groups,\r"
              "the Actual Daily Feeding for Production and Feeding Groups\r"
              "and then run the Update Feeding Material Consumed Function!\r");

    // The port collects messages, so the first reminder must go before the next check can be seen
    // to show none.
    port_.clear();
    // 41 days against an interval of 41 is not more than the interval, so the reminder stays away.
    changeParameters([](GDATA03A::Record& r) { r.FMCINTVAL = 41; });
    check(today);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(AutoCompileTest, SetsTheCurrentFlockOnlyWhenItsMasterRecordExists)
{
    addFlock(5, "ZA123");
    // Recognisable values, so that both a wrongly changed and a wrongly kept global show.
    GBL.FLKNUMB = 2;
    GBL.CMPPREFIX = "OLD";

    // The test adds flock 5 only, so the stored number 7 finds no master record and both globals
    // keep their old values.
    changeParameters([](GDATA03A::Record& r) { r.HRDNUMB = 7; });
    check(ymd(2026, 3, 20));
    EXPECT_EQ(GBL.FLKNUMB, 2);
    EXPECT_EQ(GBL.CMPPREFIX, "OLD");

    changeParameters([](GDATA03A::Record& r) { r.HRDNUMB = 5; });
    // Stops the test if no compile was started, because flockAtStart_ would then still hold the 2
    // from the check before.
    ASSERT_EQ(check(ymd(2026, 3, 20)).size(), 1u);
    EXPECT_EQ(flockAtStart_, 5);   // in place before the compile's thread can read it
    EXPECT_EQ(GBL.FLKNUMB, 5);
    EXPECT_EQ(GBL.CMPPREFIX, "ZA123");
}

// A due compile this version does not have, or whose window did not open,
// hands the chain to the next due one; the check tells what it started, what
// it could not, or that nothing was due.
TEST_F(AutoCompileTest, EveryRunHasAnOutcomeToTell)
{
    const Date today = ymd(2026, 3, 20);
    std::vector<std::string> tried;
    // Plays the compile windows: the procedure named by the first argument is answered as not in
    // this version, the one named by the second as not opened, and the rest as started. The list
    // is cleared on every run and so holds the procedures of the latest one only.
    const auto run = [&](std::string_view missing, std::string_view refused = {}) {
        tried.clear();
        return AutoCompileCheck(ctx(), port_, today, [&](std::string_view procedure, std::string_view) {
            tried.emplace_back(procedure);
            if (procedure == missing) return CompileStart::NotInThisVersion;
            return procedure == refused ? CompileStart::NotOpened : CompileStart::Started;
        });
    };
    // The check has already run when this is called, as its outcome is the argument. Clearing the
    // port here drops whatever the check itself showed, so the one message counted is the
    // outcome's.
    const auto told = [&](const AutoCompileOutcome& outcome) {
        port_.clear();
        tellAutoCompileOutcome(port_, outcome);
        EXPECT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().caption, "Information");
        return port_.lastMessage().text;
    };
    addAnalysis(1, 1, ymd(2026, 2, 28));   // the analysis is up to date

    // A new data set: the composition is due but missing, so the stock history is compiled.
    EXPECT_EQ(told(run(FlockCompositionProcedure)),
              "The Flock Composition Summary is due, but this version of Velkora cannot compile it yet.\r"
              "The Dispensary Stock History was due: its compile has been started.");
    EXPECT_EQ(tried, (std::vector<std::string>{"BrwFlockCompositionSummary", "BrwDispensaryStockHistory"}));
    // A window that halted or was refused as it opened is not said to have started.
    EXPECT_EQ(told(run("", FlockCompositionProcedure)),
              "The Flock Composition Summary is due, but its compile was not started.\r"
              "The Dispensary Stock History was due: its compile has been started.");
    // Neither compile started, so each due one gets a line with its own reason and no line speaks
    // of a start.
    EXPECT_EQ(told(run(FlockCompositionProcedure, DispensaryStockHistoryProcedure)),
              "The Flock Composition Summary is due, but this version of Velkora cannot compile it yet.\r"
              "The Dispensary Stock History is due, but its compile was not started.");

    // Switched off, the composition is no longer due and drops out of the text altogether.
    changeParameters([](GDATA03A::Record& r) { r.HRDCMPFLAG = 0; });
    EXPECT_EQ(told(run("")), "The Dispensary Stock History was due: its compile has been started.");
    EXPECT_EQ(told(run(DispensaryStockHistoryProcedure)),
              "The Dispensary Stock History is due, but this version of Velkora cannot compile it yet.");
    // With this month's stock take nothing is due any more, so the callback is not called and the
    // list stays empty.
    addStockTake(ymd(2026, 3, 2));
    EXPECT_EQ(told(run("")), kNothingDueText);
    EXPECT_TRUE(tried.empty());
}

}  // namespace
}  // namespace vlk::main
