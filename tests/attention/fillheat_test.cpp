// The heat, breeding and cycle lists filled from their entries.
#include "attention/fillheat.h"

#include <gtest/gtest.h>

#include "printfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

using attention::LactationClass;

// Fills the breeding overdue, irregular cycle, 21-day and not-in-lamb lists for two ewes and a ram
// and checks their dates, day counts and warnings. Each test adds heats and entries, takes a run
// from run(), and after the fill reads the work table and the messages collected by port_. An
// entry whose animal or heat is missing gives no row, and whether it also gives a warning depends
// on the list. Messages must not appear while a transaction is open.
class FillHeatTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        addEwe(10);
        addEwe(11);
        addSheep(900, 1, "DOP", "RAM-900", "002");
        // Sorting by 'D' puts a date at the front of STRSORT, which the cycle list's keys depend
        // on.
        print_.sort = 'D';
    }
    attention::FillRun run()
    {
        attention::FillRun r{ctx(), print_, host_};
        // Later than the entries' 10 March, so a count up to the printing date can be told from
        // one up to the due date.
        r.today = Date::fromYmd(2024, 4, 1);
        return r;
    }
    std::vector<std::string> warnings()
    {
        std::vector<std::string> texts;
        for (const auto& m : port_.messages()) texts.push_back(m.text);
        return texts;
    }
    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

TEST_F(FillHeatTest, BreedingOverdueCountsDaysOpenAndWarnsOfAGoneAnimal)
{
    addHeat(1, 10, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(10, "BOD");
    addEntry(11, "BOD");   // no mating: no days open
    addEntry(77, "BOD");   // her animal is gone
    auto r = run();
    EXPECT_EQ(attention::FillAttentionsBOD(r, codeNumber("ATTC", "BOD"), LactationClass::Ewes), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].NOSERVICES, 1);
    EXPECT_EQ(rows[0].MATDATE, Date::fromYmd(2024, 2, 1));
    // Counted from the mating on 1 February to 10 March, not to the run's 1 April, which would
    // give 60.
    EXPECT_EQ(rows[0].DAYSOPEN, 38);
    EXPECT_EQ(rows[1].NOSERVICES, 0);
    EXPECT_EQ(rows[1].DAYSOPEN, 0);
    ASSERT_EQ(warnings().size(), 1u);
    // rfind with position 0 tests that the text starts this way, leaving the rest of the message
    // open.
    EXPECT_EQ(warnings()[0].rfind("Unable to Read Master Animal Record (77)\r", 0), 0u);
    EXPECT_EQ(warnings()[0].find('\n'), std::string::npos) << "lines break with \\r alone";
    expectNothingShownInTransaction();

    // The others leave a gone animal out without a word; the irregular
    // cycles count days in milk to the printing date.
    port_.clear();
    addEntry(10, "IRC");
    addEntry(77, "IRC");
    EXPECT_EQ(attention::FillAttentionsIRC(r, codeNumber("ATTC", "IRC"), LactationClass::Ewes), 1u);
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(workRows()[0].DAYSLACTAT, Date::fromYmd(2024, 4, 1).count() - Date::fromYmd(2023, 9, 1).count());
    EXPECT_EQ(workRows()[0].DAYSOPEN, 0);
}

TEST_F(FillHeatTest, CycleListsSortOnTheHeatAndWarnOfAMissingOne)
{
    addHeat(1, 10, Date::fromYmd(2024, 3, 3));
    addHeat(2, 11, Date::fromYmd(2024, 3, 1));
    addEntry(10, "21D", 1);
    addEntry(11, "21D", 2);
    // Heat 99 is not on file. Ewe 10 still has her row through her other entry, so the warning is
    // about the entry and not the animal.
    addEntry(10, "21D", 99);
    auto r = run();
    EXPECT_EQ(attention::FillAttentions21D(r, codeNumber("ATTC", "21D"), LactationClass::Ewes), 2u);
    std::vector<std::string> keys;
    for (const auto& row : workRows()) keys.push_back(row.STRSORT);
    // The keys are sorted here because the rows are not relied on to come back in STRSORT order.
    // The dates in them are those of the heats.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"20240301-EWE-11", "20240303-EWE-10"}));
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].rfind("Unable to read Attention List Associated Reproduction record for: EWE-10\r", 0), 0u);
    EXPECT_EQ(warnings()[0].find('\n'), std::string::npos);
}

TEST_F(FillHeatTest, NotInLambShowsTheHeatWhenTheMatingDidNotHoldElseTheMatingsSire)
{
    // Ewe 10 came on heat again after her mating; ewe 11 was mated and held.
    addHeat(1, 10, Date::fromYmd(2024, 1, 5), [&](dict::ADOES::Record& r) { mate(r); });
    addHeat(2, 10, Date::fromYmd(2024, 2, 20));
    addHeat(3, 11, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(10, "NIL");
    addEntry(11, "NIL");
    auto r = run();
    EXPECT_EQ(attention::FillAttentionsNIL(r, codeNumber("ATTC", "NIL"), LactationClass::Ewes), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    // The later heat was not mated and does not count as a service.
    EXPECT_EQ(rows[0].NOSERVICES, 1);
    // The heat date the pregnancy status gives, that of her service.
    EXPECT_EQ(rows[0].OESDATE, Date::fromYmd(2024, 1, 5));
    EXPECT_EQ(rows[0].MATDATE, Date::fromYmd(2024, 1, 5));
    // From 5 January to the run's 1 April is 87 days. Ewe 11, with no heat after her mating, has
    // none.
    EXPECT_EQ(rows[0].DAYSOPEN, Date::fromYmd(2024, 4, 1).count() - Date::fromYmd(2024, 1, 5).count());
    EXPECT_EQ(rows[0].BULLIDEN, "");
    EXPECT_EQ(rows[1].MATDATE, Date::fromYmd(2024, 2, 1));
    EXPECT_EQ(rows[1].BULLIDEN, "RAM-900");
    EXPECT_EQ(rows[1].DAYSOPEN, 0);
}

}  // namespace
}  // namespace vlk::test
