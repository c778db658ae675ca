// The PD examination lists filled from the attention entries and printed on
// a headless host.
#include "attention/fillpregnancy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "printfixture.h"
#include "reportengine/headlesshost.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using attention::LactationClass;

// Fills the first and second PD lists and checks the service each entry leads to, the dates
// derived from it, the printed pages and the warnings. An entry names a heat by number; the fill
// takes the mating from it, or for the second PD from an earlier heat, and uses the flock and
// breed parameters for the expected lambing. Rows are written in one transaction, with warnings
// held until it is committed and the preview shown if any rows remain. The last test checks that a
// halt undoes the whole list.
class FillPregnancyTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // The expected lambing date is the mating date plus this gestation, so a flock and breed
        // without such a record cannot be listed.
        params(1, [](dict::HDHBT::Record& p) { p.AVGGESTATION = 147; });
        print_.codes[0] = codeNumber("ATTC", "1PD");
        print_.codes[1] = codeNumber("ATTC", "2PD");
        print_.sort = 'I';
    }
    // Looks for the text inside each text item, so a match may be part of a longer one, but words
    // split over two items are not found. Items of other kinds are skipped.
    static bool shows(const reports::PageDocument& doc, const std::string& text)
    {
        for (const auto& page : doc.pages)
            for (const auto& item : page.items)
                if (const auto* t = std::get_if<reports::TextItem>(&item); t && t->text.find(text) != std::string::npos)
                    return true;
        return false;
    }

    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

TEST_F(FillPregnancyTest, FirstPdListsTheServiceOfTheHeatAndPrintsCondensed)
{
    addEwe(10);
    addEwe(11, Date());   // a maiden: on the theaves' list, not the ewes'
    animal(10, [](dict::ADAMD::Record& a) { a.RFQSTATUS = "A"; });
    addHeat(1, 10, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    // The heat's lactation is set to 0 to agree with a ewe that has not lambed.
    addHeat(2, 11, Date::fromYmd(2024, 2, 2), [&](dict::ADOES::Record& r) {
        r.LACTNUMB = 0;
        mate(r);
    });
    addEntry(10, "1PD", 1);
    addEntry(11, "1PD", 2);
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentions1PD(run, print_.codes[0], LactationClass::Ewes), 1u);
    const auto ewes = workRows();
    ASSERT_EQ(ewes.size(), 1u);
    EXPECT_EQ(ewes[0].ANIMNUMB, 10u);
    EXPECT_EQ(ewes[0].MATDATE, Date::fromYmd(2024, 2, 1));
    // 147 days after 1 February 2024 is 27 June; the 38 days in lamb run from the mating to 10
    // March.
    EXPECT_EQ(ewes[0].EXPLAMBDATE, Date::fromYmd(2024, 2, 1).addDays(147));
    EXPECT_EQ(ewes[0].DAYSINLAMB, 38);
    EXPECT_EQ(ewes[0].NOSERVICES, 1);
    EXPECT_EQ(ewes[0].LACTSTATUS, "D");
    EXPECT_EQ(ewes[0].RWFIELD01, "H");
    ASSERT_TRUE(host_.previewed());
    EXPECT_TRUE(shows(*host_.previewed(), "Ewe 1st PD Examination Attention List"));
    EXPECT_TRUE(shows(*host_.previewed(), "EWE-10"));

    // A second host keeps this preview apart from the first, so the check that EWE-10 is absent
    // cannot be answered by the ewes' pages.
    reports::HeadlessReportHost theaves;
    attention::FillRun second{ctx(), print_, theaves};
    EXPECT_EQ(attention::FillAttentions1PD(second, print_.codes[0], LactationClass::Theaves), 1u);
    ASSERT_TRUE(theaves.previewed());
    EXPECT_TRUE(shows(*theaves.previewed(), "Theave 1st PD Examination Attention List"));
    EXPECT_FALSE(shows(*theaves.previewed(), "EWE-10"));
}

// A mating saved without its time derives no heat: its days in lamb count
// from the mating, not from day 0 nor as none.
TEST_F(FillPregnancyTest, AServiceWithoutAHeatDateCountsItsDaysInLambFromTheMating)
{
    addEwe(10);
    // The fields are set by hand instead of through mate(), to give the mating a date and leave
    // the heat's date and time empty.
    addHeat(1, 10, Date(), [&](dict::ADOES::Record& r) {
        r.OESTIME = Time();
        r.MATDATE = Date::fromYmd(2024, 2, 1);
        r.SIRENUMB = 900;
        r.IMPREGNATION = codeNumber("IMPC", "001");
    });
    addEntry(10, "1PD", 1);
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentions1PD(run, print_.codes[0], LactationClass::Ewes), 1u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].DAYSINLAMB, 38);
}

TEST_F(FillPregnancyTest, NothingPrintedWithoutRowsAndOnlyMarkedEntriesInFullDetail)
{
    addEwe(10);
    addHeat(1, 10, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(10, "1PD", 1);   // not marked for the card
    print_.reportType = 'F';
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentions1PD(run, print_.codes[0], LactationClass::Ewes), 0u);
    // An empty list shows neither an empty page nor a message.
    EXPECT_FALSE(host_.previewed());
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(FillPregnancyTest, MissingParametersOrHeatWarnAfterTheCommitAndSkipTheAnimal)
{
    addEwe(10);
    addEwe(12);
    addSheep(20, 1, "MER", "MER-20");   // no parameters for flock 1's Merinos
    // Gives her a lactation so that she counts among the ewes and gets as far as the parameter
    // lookup.
    animal(20, [](dict::ADAMD::Record& a) { a.LACTNUMB = 1; });
    addHeat(1, 10, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    addHeat(3, 20, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(10, "1PD", 1);
    addEntry(12, "1PD", 99);   // her heat is gone
    addEntry(20, "1PD", 3);
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentions1PD(run, print_.codes[0], LactationClass::Ewes), 1u);
    std::vector<std::string> warned;
    for (const auto& m : port_.messages()) warned.push_back(m.text);
    // The warnings come in the order of the entries, ewe 12 before sheep 20, and one entry's
    // failure does not stop those after it.
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_EQ(warned[0].rfind("Unable to read Attention List Associated Reproduction record for: EWE-12\r", 0), 0u);
    EXPECT_EQ(warned[0].find('\n'), std::string::npos);
    EXPECT_EQ(warned[1], "Unable to read Flock/Breed Parameter record for: MER-20");
    expectNothingShownInTransaction();
    // Ewe 10's row is still printed, so skipped animals do not hold back the list.
    ASSERT_TRUE(host_.previewed());
}

TEST_F(FillPregnancyTest, SecondPdShowsTheEarlierMatingOfAHeatWithoutMating)
{
    addEwe(10);
    addEwe(11);
    addHeat(1, 10, Date::fromYmd(2024, 1, 5), [&](dict::ADOES::Record& r) {
        mate(r);
        r.PDDATE = Date::fromYmd(2024, 2, 5);
    });
    // The entry names this unmated heat. The fill goes back to the mating of 5 January, which has
    // a PD date, and counts 65 days in lamb from there to 10 March.
    addHeat(2, 10, Date::fromYmd(2024, 2, 20), [&](dict::ADOES::Record& r) { r.OESCODE = codeNumber("OESC", "003"); });
    addHeat(3, 11, Date::fromYmd(2024, 2, 20), [&](dict::ADOES::Record& r) { r.OESCODE = codeNumber("OESC", "003"); });
    addEntry(10, "2PD", 2);
    addEntry(11, "2PD", 3);   // no earlier mating with a PD
    attention::FillRun run{ctx(), print_, host_};
    // Ewe 11 has no mating to go back to, so she is left out of the count and gets a warning
    // instead.
    EXPECT_EQ(attention::FillAttentions2PD(run, print_.codes[1], LactationClass::Ewes), 1u);
    const auto found = workRows();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].RECHECK, "P");
    EXPECT_EQ(found[0].MATDATE, Date::fromYmd(2024, 1, 5));
    EXPECT_EQ(found[0].DAYSINLAMB, Date::fromYmd(2024, 3, 10).count() - Date::fromYmd(2024, 1, 5).count());
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "Unable to find Associated Mating record for: EWE-11");
}

// A list longer than the blocks its rows are added in: every ewe's row, in
// the order the entries gave them their numbers; and a list halted halfway,
// after its first blocks were added, keeps none of its rows.
TEST_F(FillPregnancyTest, ALongListKeepsEveryRowInOrderAndOneHaltedHalfwayNone)
{
    constexpr std::uint32_t ewes = 300;
    {
        // One transaction around all the inserts, which must be committed before the scope closes
        // for the records to stay. The fill below starts after it has ended.
        WriteScope flock(ctx());
        for (std::uint32_t n = 1; n <= ewes; ++n) {
            addEwe(n);
            // Ewe, heat and entry share the number n, so a row with the wrong animal or number
            // shows up at once.
            addHeat(n, n, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
            addEntry(n, "1PD", n);
        }
        ASSERT_EQ(flock.commit(), 0);
    }
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentions1PD(run, print_.codes[0], LactationClass::Ewes), ewes);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), ewes);
    for (std::uint32_t n = 1; n <= ewes; ++n) {
        EXPECT_EQ(rows[n - 1].ANIMNUMB, n);
        EXPECT_EQ(rows[n - 1].INTNUMB, n) << "numbered in the entries' order";
        EXPECT_EQ(rows[n - 1].MATDATE, Date::fromYmd(2024, 2, 1)) << n;
    }
    ASSERT_TRUE(host_.previewed());
    EXPECT_TRUE(shows(*host_.previewed(), "EWE-300"));

    // Counted outside the lambda and captured by reference, so the test can still read it after
    // the fill has thrown.
    std::uint32_t filled = 0;
    const attention::RowFiller haltsAt250 = [&](attention::FillRun&, const dict::ADATT::Record&,
                                                const dict::ADAMD::Record& a, dict::WRK1::Record& row) {
        // The 250th call throws, after 249 rows were accepted. This is far enough in for some
        // blocks to have reached the table already.
        if (++filled == 250) throw ProcedureHalted(ErrorCode::DataError, "Unable to read the entry's records");
        row.ANIMNUMB = a.ANIMNUMB;
        return true;
    };
    attention::FillRun halted{ctx(), print_, host_};
    EXPECT_THROW(attention::fillEntries(halted, print_.codes[0], LactationClass::Ewes, {65, 66}, {}, haltsAt250),
                 ProcedureHalted);
    // The filler is not called again after the halt, so the exception leaves the loop at once.
    EXPECT_EQ(filled, 250u);
    // Neither the halted list's rows nor the 300 of the list before it are left in the table.
    EXPECT_TRUE(workRows().empty());
}

}  // namespace
}  // namespace vlk::test
