// The lambing, production and group lists filled from their entries.
#include "attention/fillproduction.h"

#include <gtest/gtest.h>

#include "printfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

using attention::LactationClass;

// Ewes 10 and 11, a sire and a donor are on file before each test. A test adds its entries, calls
// one fill function per category and reads the result back with workRows().
class FillProductionTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        addEwe(10);
        addEwe(11);
        addSheep(900, 1, "DOP", "RAM-900", "002");
        addSheep(950, 1, "DOP", "DONOR-950");
        // Ewe 10 is expected to lamb on 20 June and ewe 11 on 5 June, the reverse of their number
        // order, so the keys in STRSORT show that the date leads and not the animal.
        for (std::uint32_t ewe : {10u, 11u}) {
            animal(ewe, [ewe](dict::ADAMD::Record& a) {
                a.EXPCALFDATE = Date::fromYmd(2024, 6, ewe == 10 ? 20 : 5);
                a.PREGSTATUS = 1;
            });
        }
        print_.sort = 'D';
    }
    // A diagnosed pregnancy of the ewe, by `sire` (0: none recorded).
    void diagnosed(std::uint32_t row, std::uint32_t ewe, std::uint32_t sire, const std::string& impregnation = "001")
    {
        addHeat(row, ewe, Date::fromYmd(2024, 1, 20), [&](dict::ADOES::Record& r) {
            mate(r, impregnation);
            r.SIRENUMB = sire;
            // The donor and the multiple birth of 2 are on the heat whatever the sire, so a blank
            // or a 0 in a row comes from the fill and not from missing data.
            r.GDAMNUMB = 950;
            r.PDDATE = Date::fromYmd(2024, 2, 25);
            r.PDRESULT = 1;
            r.MULTPROG = 2;
            r.NOSERVICES = 1;
        });
    }
    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

TEST_F(FillProductionTest, DueToLambSortsByTheExpectedLambingAndTakesOnlyASiredDiagnosis)
{
    diagnosed(1, 10, 900, "004");
    diagnosed(2, 11, 0);
    addEntry(10, "DTL");
    addEntry(11, "DTL");
    attention::FillRun run{ctx(), print_, host_};
    // A fixed day keeps the counts independent of the clock: 1 March to 20 June 2024 is 111 days.
    run.today = Date::fromYmd(2024, 3, 1);
    EXPECT_EQ(attention::FillAttentionsDTL(run, codeNumber("ATTC", "DTL"), LactationClass::Ewes), 2u);
    auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].STRSORT, "20240620-EWE-10");
    EXPECT_EQ(rows[1].STRSORT, "20240605-EWE-11");
    EXPECT_EQ(rows[0].BULLIDEN, "RAM-900");
    EXPECT_EQ(rows[0].BDAMIDEN, "DONOR-950");   // an embryo's genetic dam
    EXPECT_EQ(rows[0].MULTPROG, 2);
    EXPECT_EQ(rows[0].DAYSTOLAMB, Date::fromYmd(2024, 6, 20).count() - Date::fromYmd(2024, 3, 1).count());
    EXPECT_EQ(rows[1].MULTPROG, 0);
    EXPECT_EQ(rows[1].BULLIDEN, "");

    // Due to steam up takes the multiple birth of a diagnosis without a sire.
    addEntry(11, "DTS");
    EXPECT_EQ(attention::FillAttentionsDTS(run, codeNumber("ATTC", "DTS"), LactationClass::Ewes), 1u);
    rows = workRows();
    // The DTL fill left two rows and this one leaves a single row, so a fill replaces the rows of
    // the fill before it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MULTPROG, 2);
    EXPECT_EQ(rows[0].BDAMIDEN, "");
}

TEST_F(FillProductionTest, WeaningAndMastitisShowTheLactationState)
{
    animal(11, [](dict::ADAMD::Record& a) { a.LACTSTATUS = 1; });
    addEntry(10, "DTW");
    addEntry(11, "DTW");
    attention::FillRun run{ctx(), print_, host_};
    run.today = Date::fromYmd(2024, 3, 1);
    EXPECT_EQ(attention::FillAttentionsDTW(run, codeNumber("ATTC", "DTW"), LactationClass::Ewes), 2u);
    auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].LACTSTATUS, "D");
    EXPECT_EQ(rows[0].DAYSLACTAT, 0);
    EXPECT_EQ(rows[1].LACTSTATUS, "L");
    // The days run from 1 September 2023 to run.today, 182 days. Ewe 10, shown as "D", has 0
    // instead.
    EXPECT_EQ(rows[1].DAYSLACTAT, Date::fromYmd(2024, 3, 1).count() - Date::fromYmd(2023, 9, 1).count());
    EXPECT_EQ(rows[1].PRJWEANDATE, Date::fromYmd(2024, 3, 10));

    // In Full Detail only the marked entries.
    addEntry(10, "MAS", 0, [](dict::ADATT::Record& e) { e.FULLPRNT = 1; });
    addEntry(11, "MAS");
    // The run was built before this change and still goes from one row to two after the next, so
    // it reads print_ in place and print_ must outlive it.
    print_.reportType = 'F';
    EXPECT_EQ(attention::FillAttentionsMAS(run, codeNumber("ATTC", "MAS"), LactationClass::Ewes), 1u);
    print_.reportType = 'C';
    EXPECT_EQ(attention::FillAttentionsMAS(run, codeNumber("ATTC", "MAS"), LactationClass::Ewes), 2u);
    EXPECT_TRUE(host_.previewed());
}

}  // namespace
}  // namespace vlk::test
