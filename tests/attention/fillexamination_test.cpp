// The medical examination and follow-up treatment lists.
#include "attention/fillexamination.h"

#include <gtest/gtest.h>

#include "attention/printdispatch.h"
#include "dictionary/generated/GUSER02B.h"
#include "fillexaminationfixture.h"
#include "printfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

using attention::LactationClass;

// Puts sheep, heats and attention entries on file, fills the follow-up, medical and post-partum
// lists from them and reads the work table back. Most tests wrap ctx(), print_ and host_ in a
// FillRun and call one fill directly; the last goes through the print dispatcher instead. The
// return value counts the entries listed, workRows() gives the columns, and the host tells whether
// a preview was shown. The sheep and entries must be on file before the fill runs, since it reads
// them from there.
class FillExaminationTest : public PrintTest {
protected:
    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

TEST_F(FillExaminationTest, AgeAtTheDueDateOrFirstLambingAndTheItemToGive)
{
    {
        auto d = ctx().access<dict::GUSER02B>();
        d->clear();
        d.rec().DPENNUMB = 4;
        d.rec().DPENDESC = "Oxytetracycline";
        ASSERT_EQ(d->insert(), 0);
    }
    // One column holds two ages. Ewe 10 gets her age at her first lambing, 18 months on 1 November
    // 2022; ewe 11 has no lambing date, so hers is taken at the entry's due date.
    addEwe(10, Date::fromYmd(2022, 11, 1));   // first lambing at 18 months
    addEwe(11, Date());                       // a maiden, 34 months on 10 March 2024
    addEntry(10, "FUM", 0, [](dict::ADATT::Record& e) { e.DPENNUMB = 4; });
    addEntry(11, "FUM");
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsFUM(run, codeNumber("ATTC", "FUM"), LactationClass::All), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].AGEATLAMB, 18);
    // The days in milk run from the lambing to 10 March 2024: 365 days to 1 November 2023 and 130
    // more make 495.
    EXPECT_EQ(rows[0].DAYSLACTAT, Date::fromYmd(2024, 3, 10).count() - Date::fromYmd(2022, 11, 1).count());
    EXPECT_EQ(rows[0].SCDESC03, "Oxytetracycline");
    EXPECT_EQ(rows[1].AGEATLAMB, 34);
    EXPECT_EQ(rows[1].SCDESC03, "");
    EXPECT_TRUE(host_.previewed());
}

TEST_F(FillExaminationTest, MedicalExaminationCardsTakeOnlyTheMarkedEntries)
{
    addEwe(10);
    addEwe(11);
    addEntry(10, "MED", 0, [](dict::ADATT::Record& e) { e.FULLPRNT = 1; });
    addEntry(11, "MED");
    print_.reportType = 'F';
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsMED(run, codeNumber("ATTC", "MED"), LactationClass::All), 1u);
    // The run refers to print_ and does not copy it, so changing the report type here changes what
    // the same run lists: 'F' took the entry with FULLPRNT set, 'C' takes both.
    print_.reportType = 'C';
    EXPECT_EQ(attention::FillAttentionsMED(run, codeNumber("ATTC", "MED"), LactationClass::All), 2u);
}

using PostPartumTest = ExaminationPrintTest;

TEST_F(PostPartumTest, AServedEweShowsHerLatestMatingAnOpenOneHerLastHeatInBrackets)
{
    addSheep(900, 1, "DOP", "RAM-900", "002");
    addEwe(12);
    animal(12, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    addHeat(1, 12, Date::fromYmd(2024, 1, 10), [&](dict::ADOES::Record& r) { mate(r); });
    addHeat(2, 12, Date::fromYmd(2024, 1, 30), [&](dict::ADOES::Record& r) {
        mate(r);
        r.PDDATE = Date::fromYmd(2024, 3, 1);
        r.PDRESULT = 1;
    });
    addEntry(12, "FTR");
    addEwe(13);
    addHeat(3, 13, Date::fromYmd(2024, 3, 1));
    addEntry(13, "FTR");
    addEwe(14, Date());   // a maiden is no ewe to examine after lambing
    addEntry(14, "FTR");

    attention::FillRun run{ctx(), print_, host_};
    // Set a month after the entries' 10 March so that the two day counts differ. The mated ewe's
    // MATEHEATDAYS runs from 30 January to 10 March, 40 days; the open ewe's DAYSINLAMB runs from
    // 1 March to this date, also 40.
    run.today = Date::fromYmd(2024, 4, 10);
    EXPECT_EQ(attention::FillAttentionsPPE(run, codeNumber("ATTC", "FTR"), LactationClass::Ewes, 2), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].NOSERVICES, 2);
    EXPECT_EQ(rows[0].PREGSTATUS, "P");
    EXPECT_EQ(rows[0].BULLIDEN, "RAM-900");
    EXPECT_EQ(rows[0].SYSCODE10, "001");
    EXPECT_EQ(rows[0].MATEHEATDATE, "30/01/24");
    EXPECT_EQ(rows[0].MATEHEATDAYS, "40");
    EXPECT_EQ(rows[1].NOSERVICES, 0);
    EXPECT_EQ(rows[1].MATDATE, Date::fromYmd(2024, 3, 1));
    EXPECT_EQ(rows[1].MATEHEATDATE, "(01/03/24)");
    EXPECT_EQ(rows[1].DAYSINLAMB, 40);
    EXPECT_EQ(rows[1].BULLIDEN, "");
}

TEST_F(PostPartumTest, PrintRunsThePostPartumAndRecheckListsOfTheEwes)
{
    addEwe(10);
    addEntry(10, "PPE");
    addEntry(10, "FTR", 0, [](dict::ADATT::Record& e) { e.FULLPRNT = 1; });
    addEwe(11);
    addEntry(11, "FTR");
    // The selection is indexed from 0 while the result numbers the lists from 1, so slots 3 and 20
    // come back as 4 and 21, in ascending order.
    print_.selected[3] = true;    // FTR
    print_.selected[20] = true;   // PPE
    const auto result = attention::runPrintDispatch(ctx(), print_, host_);
    EXPECT_EQ(result.ran, (std::vector<int>{4, 21}));
    EXPECT_TRUE(result.unprinted.empty());
    EXPECT_EQ(workRows().size(), 1u);   // the last list's: the post-partum one
    print_.selected[20] = false;
    print_.reportType = 'F';
    attention::runPrintDispatch(ctx(), print_, host_);
    ASSERT_EQ(workRows().size(), 1u);   // only the marked entry on the card
    EXPECT_EQ(workRows()[0].ANIMNUMB, 10u);
}

}  // namespace
}  // namespace vlk::test
