// The combined list for the vet's visit.
#include "attention/fillvetlist.h"

#include <gtest/gtest.h>

#include "attention/printdispatch.h"
#include "reportengine/pagedocument.h"
#include "fillexaminationfixture.h"

namespace vlk::test {
namespace {

// Report type 'V' is set for every test here. A test ticks categories, fills the list through the
// dispatcher or directly, and then checks both the work rows and the messages shown on port_.
class VetListTest : public ExaminationPrintTest {
protected:
    void SetUp() override
    {
        ExaminationPrintTest::SetUp();
        print_.reportType = 'V';
    }
    // codes and selected run in parallel, so the position of the code is the position to mark.
    // Zero slots are passed over, and a code that has no slot ticks nothing and raises no failure.
    void tick(const std::string& code)
    {
        for (std::size_t i = 0; i < print_.codes.size(); ++i)
            if (print_.codes[i] != 0 && print_.codes[i] == codeNumber("ATTC", code)) print_.selected[i] = true;
    }
    // Gives the animal's first row, or null when it has none. The pointer is into the caller's
    // vector, which must stay alive and unchanged while it is used.
    const dict::WRK1::Record* rowOf(const std::vector<dict::WRK1::Record>& rows, std::uint32_t animal)
    {
        for (const auto& r : rows)
            if (r.ANIMNUMB == animal) return &r;
        return nullptr;
    }
    // Returns the message texts in the order they were shown. On the way it checks that each one
    // was an information message shown with no transaction open, so a call tests more than the
    // texts.
    std::vector<std::string> warnings()
    {
        std::vector<std::string> texts;
        for (const auto& m : port_.messages()) {
            EXPECT_EQ(m.openTransactions, 0) << m.text;
            EXPECT_EQ(m.icon, Icon::Information) << m.text;
            texts.push_back(m.text);
        }
        return texts;
    }
};

// Eight entries for four ewes must end as four rows. Ewe 10's entries are added as MED, NIL, 1PD
// and she still comes out under 1PD, so the list's own order of categories decides and not the
// order of the entries.
TEST_F(VetListTest, AnAnimalIsListedOnceUnderItsFirstCategoryInTheListsOrder)
{
    addSheep(900, 1, "DOP", "RAM-900", "002");
    addEwe(10);
    addHeat(1, 10, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(10, "MED");
    addEntry(10, "NIL");
    addEntry(10, "1PD", 1, [](dict::ADATT::Record& e) { e.STRDATE = Date::fromYmd(2024, 2, 20); });
    addEwe(11);
    addEntry(11, "MED", 0, [](dict::ADATT::Record& e) { e.ENDDATE = Date::fromYmd(2024, 4, 5); });
    addEntry(11, "NIL");
    addEwe(12);
    addHeat(2, 12, Date::fromYmd(2024, 2, 9), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(12, "BOD");
    addEwe(13);
    addHeat(3, 13, Date::fromYmd(2024, 2, 9), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(13, "HOD");
    addEntry(13, "DTL");
    for (const char* code : {"MED", "NIL", "1PD", "BOD", "HOD", "DTL"}) tick(code);

    const auto result = attention::runPrintDispatch(ctx(), print_, host_);
    // The list does not handle DTL, but that shows as a warning only: the dispatcher still reports
    // nothing as unprinted, and ewe 13 gets her row from HOD.
    EXPECT_TRUE(result.unprinted.empty());
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rowOf(rows, 10)->ATTCATEG, "1PD");
    EXPECT_EQ(rowOf(rows, 10)->MATEHEATDATE, "01/02/24");
    // 1 February plus 38 days is 10 March 2024. Counting to the entry's STRDATE of 20 February
    // would give 19.
    EXPECT_EQ(rowOf(rows, 10)->MATEHEATDAYS, "38");   // heat to the start of the due period
    EXPECT_EQ(rowOf(rows, 10)->BULLIDEN, "RAM-900");
    EXPECT_EQ(rowOf(rows, 10)->LACTSTATUS, "D");
    // A not-in-lamb row goes under the category the list counts it by.
    EXPECT_EQ(rowOf(rows, 11)->ATTCATEG, "NIC");
    // A breeding overdue shows the mating as it stands, its days in brackets.
    EXPECT_EQ(rowOf(rows, 12)->ATTCATEG, "BOD");
    EXPECT_EQ(rowOf(rows, 12)->MATEHEATDATE, "09/02/24");
    // 9 February plus 30 days is 10 March, the same day the count for ewe 10 runs to.
    EXPECT_EQ(rowOf(rows, 12)->MATEHEATDAYS, "(30)");
    // A heat overdue only counts the services.
    EXPECT_EQ(rowOf(rows, 13)->NOSERVICES, 1);
    EXPECT_EQ(rowOf(rows, 13)->MATEHEATDATE, "");
    EXPECT_EQ(warnings(),
              std::vector<std::string>{"The Combined VET Visit function do NOT cater for Attention Category: DTL"});
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_EQ(port_.messages().front().icon, Icon::Information);
    ASSERT_TRUE(host_.previewed());
    // Each category's count on the summary agrees with its rows.
    const auto counted = [&](const std::string& caption) {
        std::vector<const reports::TextItem*> texts;
        for (const auto& page : host_.previewed()->pages)
            for (const auto& item : page.items)
                if (const auto* t = std::get_if<reports::TextItem>(&item)) texts.push_back(t);
        // The document holds loose text items, so a count is found by position: the first item at
        // the same height as the caption and to the right of it. If the caption is absent, the
        // returned "no ..." text makes the comparison fail and names it.
        for (const auto* label : texts)
            if (label->text == caption)
                for (const auto* t : texts)
                    if (t != label && t->y == label->y && t->x > label->x) return t->text;
        return std::string("no ") + caption;
    };
    EXPECT_EQ(counted("1st PD (1PD) Records Printed .:"), "1");
    EXPECT_EQ(counted("Not in Lamb (NiL) Records Printed .:"), "1");
    EXPECT_EQ(counted("Breeding Overdue (BOD) Records Printed .:"), "1");
    // One row each for 1PD, NIL, BOD and HOD. The NIL row is counted under its own caption
    // although the row itself shows NIC.
    EXPECT_EQ(counted("Total Records Printed .:"), "4");
}

// Three entries, one row: ewe 20 lacks the parameters of her flock, ewe 21 lacks an earlier
// mating, and ewe 22 has all that is needed. A gap in one entry must not stop the rest of the
// list.
TEST_F(VetListTest, AnEntryMissingItsParametersOrEarlierMatingIsWarnedOfAndLeftOut)
{
    addFlock(3, "Klipkop");   // no flock/breed parameters
    addEwe(20, Date::fromYmd(2023, 9, 1), 3);
    addHeat(1, 20, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
    addEntry(20, "1PD", 1);
    // A heat after the diagnosis with no diagnosed mating before it.
    addEwe(21);
    addHeat(2, 21, Date::fromYmd(2024, 2, 20), [&](dict::ADOES::Record& r) { r.OESCODE = codeNumber("OESC", "003"); });
    addEntry(21, "2PD", 2);
    // With one, the row shows that mating and the heat's place after the diagnosis.
    addEwe(22);
    addHeat(3, 22, Date::fromYmd(2024, 1, 5), [&](dict::ADOES::Record& r) {
        mate(r);
        r.PDDATE = Date::fromYmd(2024, 2, 10);
    });
    // This heat comes ten days after the diagnosis of 10 February. The entry points to it as row
    // 4, while MATDATE must come from row 3, the mating of 5 January.
    addHeat(4, 22, Date::fromYmd(2024, 2, 20), [&](dict::ADOES::Record& r) { r.OESCODE = codeNumber("OESC", "003"); });
    addEntry(22, "2PD", 4);
    tick("1PD");
    tick("2PD");

    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillCombinedVetList(run), 1u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ANIMNUMB, 22u);
    EXPECT_EQ(rows[0].SCDESC10, "Pst-PD");
    EXPECT_EQ(rows[0].MATDATE, Date::fromYmd(2024, 1, 5));
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Unable to read Flock/Breed Parameter record for: EWE-20",
                                                    "Unable to find Associated Mating record for: EWE-21"}));
}

// Examinations on 1 October and 1 November make the row "PPE-2". The one of 1 January lies after
// the examination shown, so it does not raise the number to 3.
TEST_F(VetListTest, AnExaminationRowCountsTheLactationsRechecksUpToItsExamination)
{
    addEwe(10);
    examine(1, 10, 1, Date::fromYmd(2023, 10, 1), {31, 0, true, ""});
    examine(2, 10, 1, Date::fromYmd(2023, 11, 1), {31, 32, true, "Swollen"});
    examine(3, 10, 1, Date::fromYmd(2024, 1, 1), {0, 0, true, ""});
    treat(1, 2, Date::fromYmd(2023, 11, 1), 8, 4, 20);
    addEntry(10, "PPE", 0, [](dict::ADATT::Record& e) {
        e.AHNUMBER = 2;
        e.DPENNUMB = 1002;
    });
    tick("PPE");
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillCombinedVetList(run), 1u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SYSCODE10, "PPE");
    EXPECT_EQ(rows[0].SCDESC10, "PPE-2");
    EXPECT_EQ(rows[0].SYSCODE03, "UT1");
    EXPECT_EQ(rows[0].SYSCODE04, "CL");   // the right corpus luteum
    // The treatments come first under a heading with the examination's date, then the
    // examination's own remarks, with a carriage return and line feed between the parts.
    EXPECT_EQ(rows[0].Remarks,
              "Treatments during Post Partum Examination on 01/11/2023:-\r\nOxytocin (2.0)\r\nRemarks: Swollen");
}

}  // namespace
}  // namespace vlk::test
