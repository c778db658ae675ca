/*
 * Imports small CSV texts into the work rows, posts one category of readings at a time, and checks
 * both the stored records and what is left on the rows. Matings, groups and earlier weighings are
 * set up before the import where a case needs them. Import has to precede posting, since posting
 * takes the rows on which the category is still selected. A reading is then either written and
 * marked as posted, or refused with its reason in Rejections and a number in the category's own
 * error field. A new import replaces the rows, so one test can run several cases in turn.
 */
#include "readerfiles/stickreaderposting.h"

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "readerfiles/readerfixture.h"

namespace vlk::test {
namespace {

using readerfiles::postReaderCategory;
using readerfiles::ReaderCategory;
using readerfiles::ReaderPosting;
using reproduction::messageDate;

class StickReaderPosting : public StickReaderTest {
protected:
    ReaderPosting post(ReaderCategory c)
    {
        // The list holds one number per category: the 3 comes back as PDHOPRNUMB on a posted
        // diagnosis and the 4 as HOPRNUMB on a posted weight. Changing the order here breaks those
        // two checks.
        return postReaderCategory(ctx(), c, {3, 4, 0, 0, 0},
                                  {"OWNER", Date::fromYmd(2026, 4, 1), Time::fromHms(9, 0)});
    }
    // The one row's rejections, read back as stored.
    std::string rejections() { return workRows().at(0).Rejections; }
};

TEST_F(StickReaderPosting, PregnantResultWritesTheDiagnosisTheEweAndHerGroup)
{
    nominate(kEwe, 1);
    import("EID,VID,DATE,PD RESULT\r\n982000111,EWE-10,15/04/2026,2\r\n");
    const ReaderPosting r = post(ReaderCategory::Pregnancy);
    EXPECT_EQ(r.posted, 1u);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.lastDiagnosisDate, Date::fromYmd(2026, 4, 15));
    const auto m = row(1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->PDDATE, Date::fromYmd(2026, 4, 15));
    EXPECT_EQ(m->PDDATE1, Date::fromYmd(2026, 4, 15));
    EXPECT_EQ(m->PDRESULT1, 1);
    EXPECT_EQ(m->MULTPROG, 2);
    // Days from the mating on 1 March to the diagnosis on 15 April: 30 + 15 = 45.
    EXPECT_EQ(m->DAYSCIC, 45);
    EXPECT_EQ(m->PDHOPRNUMB, 3);
    EXPECT_EQ(m->PDUSERNAME, "OWNER");
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    // Counted from the mating, not from the diagnosis: 1 March plus 147 days is 26 July 2026.
    EXPECT_EQ(stored(kEwe).EXPCALFDATE, Date::fromYmd(2026, 3, 1).addDays(147));
    EXPECT_EQ(groupCount(kEwe), std::make_pair(std::uint16_t{1}, std::uint8_t{1}));
    const auto rows = workRows();
    EXPECT_EQ(rows[0].PDE_POSTED, 1);
    // Posting clears the selection, and that is what keeps a second run from writing the same
    // diagnosis again.
    EXPECT_EQ(rows[0].PDE_SELECT, 0);
    EXPECT_EQ(rows[0].POSTED, 1);
    // Posted once: a second run finds nothing selected.
    EXPECT_EQ(post(ReaderCategory::Pregnancy).posted, 0u);
}

TEST_F(StickReaderPosting, RecheckAndTheMatingsChecks)
{
    nominate(kEwe, 1);
    import("EID,VID,DATE,PD RESULT\r\n982000111,EWE-10,15/04/2026,9\r\n");
    post(ReaderCategory::Pregnancy);
    EXPECT_EQ(row(1)->RECHECK, 1);
    // A recheck leaves the result at 0, so the RECHECK flag is what records that this diagnosis
    // was made.
    EXPECT_EQ(row(1)->PDRESULT1, 0);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_EQ(groupCount(kEwe).second, 2);

    // The same PD date again and an earlier one are refused; the ATTCODE the
    // reader gave now names the second slot.
    for (const char* date : {"15/04/2026", "10/04/2026"}) {
        import(std::string("EID,VID,DATE,PD RESULT\r\n982000111,EWE-10,") + date + ",1\r\n");
        const ReaderPosting r = post(ReaderCategory::Pregnancy);
        EXPECT_EQ(r.rejected, 1u) << date;
        const auto rows = workRows();
        EXPECT_EQ(rows[0].PDEWARNERR, 1) << date;
        EXPECT_EQ(rows[0].PDE_SELECT, 0) << date;
    }
    // This is the row of the loop's last import, dated 10/04; the date quoted is the one already
    // stored on the mating, not the one refused.
    EXPECT_EQ(rejections(), "There is a Later PDE Result for the Mating ( 15/04/2026)");
    import("EID,VID,DATE,PD RESULT\r\n982000111,EWE-10,20/04/2026,1\r\n");
    EXPECT_EQ(post(ReaderCategory::Pregnancy).posted, 1u);
    // The later diagnosis fills the second slot and the first keeps its date. The two refused
    // readings used up no slot.
    EXPECT_EQ(row(1)->PDDATE2, Date::fromYmd(2026, 4, 20));
    EXPECT_EQ(row(1)->PDDATE1, Date::fromYmd(2026, 4, 15));
}

TEST_F(StickReaderPosting, EweHerGroupDoesNotListIsPostedAndWarnedOfAfterwards)
{
    // The ewe's own record names group 7 while only the other ewe is nominated, so looking up her
    // nomination fails. That yields a warning, not a refusal: the diagnosis still counts as
    // posted.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.BRDGNUMB = 7; });
    nominate(kMaiden, 0);   // the group stands without the ewe
    animal(kEwe, [](dict::ADAMD::Record& r) { r.BRDGNUMB = 7; });
    import("EID,VID,DATE,PD RESULT\r\n982000111,EWE-10,15/04/2026,0\r\n");
    const ReaderPosting r = post(ReaderCategory::Pregnancy);
    EXPECT_EQ(r.posted, 1u);
    EXPECT_EQ(r.warnings, std::vector<std::string>{"Unable to Read Breeding Group Nominated Ewe Record (EWE-10)"});
}

TEST_F(StickReaderPosting, WeightsAreCheckedBeforeTheyAreWritten)
{
    addWeighing(kEwe, Date::fromYmd(2026, 3, 10), 600);
    struct Case {
        const char* line;
        std::string rejection;
    };
    // The weighing of 10/03/2026 sets the limit. The same day is already refused, so the cases
    // meant to reach another check are dated 11/03. Failed checks add up, joined by a line break,
    // as the undated case shows with two reasons.
    const Case cases[] = {
        {"10/03/2026,0,61", "There is Already a Weight (10/03/2026) on/or after the new Date (10/03/2026)"},
        {"11/03/2026,6,61", "The Weight Type/Category is Invalid ( 6.0)"},
        {"11/03/2026,0,", "No Mass was Supplied for this Animal"},
        // Undated: before any birth, and the later checks still run.
        {",0,61", "The New Measuring Date (" + messageDate(Date()) +
                      ") is before the Animals Birth Date (01/04/2020)\r\nThere is Already a Weight (10/03/2026) "
                      "on/or after the new Date (" + messageDate(Date()) + ")"},
        {"11/03/2026,1,61",
         "The Measurement Date (11/03/2026) is not the same as the Birth Date (01/04/2020) to Add a \"Birth Weight\" Record"},
        {"11/03/2026,5,61", "There is not an Associated Mating Record for the Measuring Date to Add a \"Mating Weight\" Record"},
    };
    for (const Case& c : cases) {
        import(std::string("EID,VID,DATE,W-TYPE,W-MASS\r\n982000111,EWE-10,") + c.line + "\r\n");
        EXPECT_EQ(post(ReaderCategory::Weight).rejected, 1u) << c.line;
        EXPECT_EQ(rejections(), c.rejection) << c.line;
        EXPECT_EQ(workRows()[0].WGHWARNERR, 2) << c.line;
    }
    // An undated weight of an animal never weighed is not stored undated.
    import("EID,VID,DATE,W-TYPE,W-MASS\r\n982000222,RAM-20,,0,80\r\n");
    EXPECT_EQ(post(ReaderCategory::Weight).rejected, 1u);
    auto undated = ctx().access<dict::ADGRW01A>();
    undated->clear();
    undated.rec().ANIMNUMB = kRam;
    // Only the animal number is held fixed, so a weighing stored under any date, an empty one
    // included, would be found.
    undated->setRange(dict::ADAWS::ANIMNUMBMEASDATEK, 1);
    EXPECT_NE(undated->next(), 0);
    import("EID,VID,DATE,W-TYPE,W-MASS\r\n982000111,EWE-10,01/03/2026,5,63.5\r\n"
           "982000222,RAM-20,11/03/2026,0,80\r\n");
    EXPECT_EQ(post(ReaderCategory::Weight).posted, 1u);   // the ewe's is before her latest weighing
    auto w = ctx().access<dict::ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = kRam;
    w.rec().MEASDATE = Date::fromYmd(2026, 3, 11);
    ASSERT_EQ(w->fetch(dict::ADAWS::ANIMNUMBMEASDATEK), 0);
    EXPECT_EQ(w.rec().WEIGHT.toString(), "80.0");
    EXPECT_EQ(w.rec().HOPRNUMB, 4);
}

TEST_F(StickReaderPosting, ScoresOutOfRangeAreRefusedAndEveryCategoryPostsOnItsOwn)
{
    import("EID,VID,DATE,C.SCORE,FAMACHA,DAG SCORE\r\n982000111,EWE-10,15/04/2026,,6,3\r\n");
    // The score column is present but empty, so the row is selected with 0.0 and the refusal comes
    // only at posting.
    EXPECT_EQ(post(ReaderCategory::Condition).rejected, 1u);
    EXPECT_EQ(post(ReaderCategory::Famacha).rejected, 1u);
    EXPECT_EQ(rejections(), "The Body Condition Score is out of Range ( 0.0)\r\nThe Famacha Score is out of Range ( 6)");
    EXPECT_EQ(post(ReaderCategory::Dag).posted, 1u);
    const auto rows = workRows();
    EXPECT_EQ(rows[0].DAG_POSTED, 1);
    // Each category marks a refusal with its own number: 1 for pregnancy, 2 for weight, 3 for
    // condition, 4 for Famacha.
    EXPECT_EQ(rows[0].BCSWARNERR, 3);
    EXPECT_EQ(rows[0].FAMWARNERR, 4);
    // The posting leaves the reasons of the categories it did not post beside their marks.
    EXPECT_EQ(rows[0].Rejections,
              "The Body Condition Score is out of Range ( 0.0)\r\nThe Famacha Score is out of Range ( 6)");

    import("EID,VID,DATE,C.SCORE\r\n982000111,EWE-10,15/04/2026,3.5\r\n982000111,EWE-10,15/04/2026,3\r\n");
    const ReaderPosting r = post(ReaderCategory::Condition);
    EXPECT_EQ(r.posted, 1u);
    // Both rows carry the same date. The first is stored before the second is checked, so the
    // second is refused because of a score posted in the same run.
    EXPECT_EQ(r.rejected, 1u);
    EXPECT_EQ(workRows()[1].Rejections,
              "There is Already a Body Condition Score (15/04/2026) on/or after the new Date (15/04/2026)");
}

}  // namespace
}  // namespace vlk::test
