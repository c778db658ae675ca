/*
 * Takes a reader file through import and posting and then tests what the analysis of a category
 * makes of it. The analysis writes its figures into the same work rows the import filled, so the
 * tests read workRows() after it, while a headless host tells whether a report was previewed.
 * Posting has to come before the analysis, because a reading that was not posted is left out of
 * it. A print can also go through a runner that cancels it part way.
 */
#include "readerfiles/stickreaderanalyses.h"

#include "readerfiles/readerfixture.h"
#include "reportengine/headlesshost.h"
#include "reports/reportfixture.h"
#include "support/runninghere.h"

namespace vlk::test {
namespace {

using readerfiles::ReaderCategory;

const Date kAnalysesToday = Date::fromYmd(2026, 4, 1);

class StickReaderAnalyses : public StickReaderTest {
protected:
    // The import comes first, as posting works on the rows it leaves. A second call's import
    // replaces those rows, so the earlier reading is then known just from what was posted.
    void postFile(const std::string& text, ReaderCategory c)
    {
        import(text);
        readerfiles::postReaderCategory(ctx(), c, {}, {"OWNER", kAnalysesToday, Time()});
    }
};

TEST_F(StickReaderAnalyses, PostedScoresShowTheirChangeFromTheOneBefore)
{
    postFile("EID,VID,DATE,C.SCORE\r\n982000111,EWE-10,10/03/2026,3.5\r\n", ReaderCategory::Condition);
    postFile("EID,VID,DATE,C.SCORE\r\n982000111,EWE-10,20/03/2026,2.5\r\n982000222,RAM-20,20/03/2026,4\r\n",
             ReaderCategory::Condition);
    readerfiles::prepareReaderAnalysis(ctx(), ReaderCategory::Condition);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CONDSCORE.toString(), "2.5");
    EXPECT_EQ(rows[0].PRVCONDSCORE.toString(), "3.5");
    // A fall from 3.5 to 2.5 shows as 1.0, without a minus sign.
    EXPECT_EQ(rows[0].CONDSCOREVAR.toString(), "1.0");
    EXPECT_EQ(rows[0].BCSEVDATE, Date::fromYmd(2026, 3, 20));
    EXPECT_EQ(rows[1].CONDSCOREVAR.toString(), "0.0");   // the ram's first score
}

TEST_F(StickReaderAnalyses, PostedWeightsPrintByBreedingGroupWithTheUngroupedLast)
{
    addWeighing(kEwe, Date::fromYmd(2026, 3, 1), 600);
    // Just the ewe is put in a breeding group, so that one print has both a grouped and an
    // ungrouped row.
    nominate(kEwe, 1);
    postFile("EID,VID,DATE,W-MASS\r\n982000111,EWE-10,20/03/2026,63\r\n982000222,RAM-20,20/03/2026,80\r\n",
             ReaderCategory::Weight);
    reports::HeadlessReportHost host;
    readerfiles::printReaderAnalysis(ctx(), host, ReaderCategory::Weight, kAnalysesToday);
    EXPECT_TRUE(host.previewed());
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].STRSORT, "BG7-EWE-10");
    EXPECT_EQ(rows[0].DMGAINPRV.toString(), "3.0");
    // Twenty Z's sort behind a group such as BG7, which is what puts the ungrouped animals last.
    EXPECT_EQ(rows[1].GRPBREAK, std::string(20, 'Z'));
}

// The analyses are of what was posted: a reading the posting refused is no
// animal's latest score or weight, and its row does not print.
TEST_F(StickReaderAnalyses, OnlyTheRowsPostedInTheCategoryPrint)
{
    import("EID,VID,DATE,W-MASS,C.SCORE\r\n982000111,EWE-10,20/03/2026,63,3.5\r\n"
           "982000222,RAM-20,20/03/2026,,7\r\n");
    // The ram fails in both categories: it has no weight, and its score of 7 is one the posting
    // refuses.
    for (ReaderCategory c : {ReaderCategory::Weight, ReaderCategory::Condition})
        readerfiles::postReaderCategory(ctx(), c, {}, {"OWNER", kAnalysesToday, Time()});
    for (ReaderCategory c : {ReaderCategory::Weight, ReaderCategory::Condition}) {
        reports::HeadlessReportHost host;
        readerfiles::printReaderAnalysis(ctx(), host, c, kAnalysesToday);
        // Stops the test here if nothing was previewed, as the next lines dereference the preview.
        ASSERT_TRUE(host.previewed());
        EXPECT_EQ(countText(*host.previewed(), "EWE-10"), 1) << static_cast<int>(c);
        EXPECT_EQ(countText(*host.previewed(), "RAM-20"), 0) << static_cast<int>(c);
    }
}

// The rows are refreshed on the window's worker, the bar spanning them: a
// Cancel part way takes back every row refreshed and prints nothing; run to
// its end, the analysis prints from the rows refreshed.
TEST_F(StickReaderAnalyses, PrintRefreshesTheRowsThroughTheWindowsRunner)
{
    postFile("EID,VID,DATE,W-MASS\r\n982000111,EWE-10,20/03/2026,63\r\n982000222,RAM-20,20/03/2026,80\r\n",
             ReaderCategory::Weight);
    const std::string ungrouped(20, 'Z');
    // If the ram's row held the Z's before the print, neither run below could show that it had
    // been refreshed.
    ASSERT_NE(workRows().at(1).GRPBREAK, ungrouped);
    {
        reports::HeadlessReportHost host;
        EXPECT_FALSE(readerfiles::printReaderAnalysis(ctx(), host, ReaderCategory::Weight, kAnalysesToday,
                                                      runningHereUntil(ctx(), 2)));
        EXPECT_FALSE(host.previewed());
        // A row refreshed before the Cancel is the one that would stay changed if the work were
        // not taken back.
        EXPECT_NE(workRows().at(0).GRPBREAK, ungrouped);
    }
    reports::HeadlessReportHost host;
    int span = 0;
    EXPECT_TRUE(readerfiles::printReaderAnalysis(ctx(), host, ReaderCategory::Weight, kAnalysesToday,
                                                 runningHereUntil(ctx(), 0, &span)));
    EXPECT_TRUE(host.previewed());
    EXPECT_EQ(span, 3);
    EXPECT_EQ(workRows().at(1).GRPBREAK, ungrouped);
}

}  // namespace
}  // namespace vlk::test
