// The comment/black-mark and low-semen lists filled from their entries.
#include "attention/fillgeneral.h"

#include <gtest/gtest.h>

#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER03A.h"
#include "printfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

// Fills the comment list and the low-semen list and compares the remarks each builds. The first
// takes its text from a user code when the entry names one; the second starts from the entry's
// note and adds the agent's details. Both need their lookup records on file before the fill is
// called, and both leave their rows in the work table for workRows().
class FillGeneralTest : public PrintTest {
protected:
    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

TEST_F(FillGeneralTest, BlackMarkReplacesTheRemarks)
{
    {
        auto u = ctx().access<dict::GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = 77;
        u.rec().CATEGORY = "BLM";
        u.rec().USERCODE = "KCK";
        u.rec().UCDESCRIP = "Kicks at milking";
        ASSERT_EQ(u->insert(), 0);
    }
    addEwe(10);
    addEwe(11);
    addEntry(10, "COM", 0, [](dict::ADATT::Record& e) {
        // The entry refers to the user code by number. The code and description joined by a dash
        // then take the place of \"old text\"; ewe 11's entry names no code and keeps its own
        // remarks.
        e.UATTCODE = 77;
        e.Remarks = "old text";
    });
    addEntry(11, "COM", 0, [](dict::ADATT::Record& e) { e.Remarks = "keeps hers"; });
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsCOM(run, codeNumber("ATTC", "COM"), attention::LactationClass::All), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Remarks, "KCK - Kicks at milking");
    EXPECT_EQ(rows[1].Remarks, "keeps hers");
    EXPECT_TRUE(host_.previewed());
}

TEST_F(FillGeneralTest, LowSemenListsTheSiresAgentsWithoutTheEwesFilters)
{
    addSheep(900, 1, "DOP", "RAM-900", "002");
    addSheep(901, 1, "DOP", "RAM-901", "002");   // no stock: left out
    addSheep(902, 1, "DOP", "RAM-902", "002");   // stock but no agent's record
    {
        auto s = ctx().access<dict::ADCSS01A>();
        for (std::uint32_t ram : {900u, 902u}) {
            // The handle is used for both rams, so the record is emptied before each insert and
            // nothing of the first carries over.
            s->clear();
            s.rec().ANIMNUMB = ram;
            s.rec().STRAWIDEN = "S-" + std::to_string(ram);
            s.rec().SEMSTOCK = *Decimal::parse("3.00");
            ASSERT_EQ(s->insert(), 0);
        }
        auto g = ctx().access<dict::GUSER03A>();
        // The agent is tied to a ram through ADCSS02A, which also holds the price. Ram 900 gets
        // such a record and ram 902 does not, so the two rows show the remarks with and without
        // the agent's line.
        g->clear();
        g.rec().AGTNUMB = 5;
        g.rec().COMPNAME = "Genetics Co";
        g.rec().CONTACTPER = "Jan";
        g.rec().TELNUMBER = "021";
        g.rec().CELLNUMBER = "082";
        ASSERT_EQ(g->insert(), 0);
        auto a = ctx().access<dict::ADCSS02A>();
        a->clear();
        a.rec().ANIMNUMB = 900;
        a.rec().AGTNUMB = 5;
        a.rec().CURSEMPRICE = *Decimal::parse("120.50");
        ASSERT_EQ(a->insert(), 0);
    }
    for (std::uint32_t ram : {900u, 901u, 902u})
        addEntry(ram, "SEM", 0, [](dict::ADATT::Record& e) { e.Remarks = "Low\r\n\"/ Semen Stock = 3.00 \\\""; });
    print_.filters.tick(attention::PrintFilter::None, false);
    // With OnlyEwes ticked a list that honoured the filter would hold none of these rams. The two
    // rows show that this list passes it by.
    print_.filters.tick(attention::PrintFilter::OnlyEwes);
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsSEM(run, codeNumber("ATTC", "SEM"), attention::LactationClass::All), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].STRAWIDEN, "S-900");
    // The agent's line follows the break already in the note. Fields with no value keep their
    // label, as Availability does here.
    EXPECT_EQ(rows[0].Remarks,
              "Low\r\nCompany: Genetics Co;  Contact: Jan;  Tel: 021;  Cell: 082;  Price: 120.50;  Availability:");
    // The stock the rule noted is the row's own column, never the note's markup.
    EXPECT_EQ(rows[1].STRAWIDEN, "S-902");
    EXPECT_EQ(rows[1].Remarks, "Low\r\n");
}

}  // namespace
}  // namespace vlk::test
