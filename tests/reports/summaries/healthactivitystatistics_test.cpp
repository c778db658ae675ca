// The animal health activity statistics: a column per chosen activity by its
// sequence number, a rule after every fifth animal and the count at the end.
#include <gtest/gtest.h>

#include "dictionary/generated/WRKTAB15.h"
#include "dictionary/globals.h"
#include "reports/captionvalues.h"
#include "reports/reportfixture.h"
#include "reports/summaries/healthactivitystatistics.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Exercises the health activity printer, which takes its animals from WRKTAB15 and its column
// headings from the global queue GQU.AHACT. Tests fill either or both, print to the host and check
// positions, order and counts on the page. The fixture empties the queue after each test because
// it would otherwise carry over.
const Date kHealthActivityToday = Date::fromYmd(2026, 12, 19);

class HealthActivityStatistics : public ReportTest {
protected:
    void animal(const std::string& iden, Date born, const std::string& first = {}, const std::string& tenth = {})
    {
        auto w = ctx().access<dict::WRKTAB15>();
        w->clear();
        w.rec().IDENNUMB = iden;
        w.rec().BRTDATE = born;
        w.rec().ANIMAGE = "2:03";
        w.rec().ACTDATE01 = first;
        w.rec().ACTDATE10 = tenth;
        ASSERT_EQ(w->insert(), 0);
    }
    // Clearing here rather than in the test body means it also happens after a failed ASSERT.
    void TearDown() override
    {
        dict::GQU.AHACT.clear();
        ReportTest::TearDown();
    }
};

TEST_F(HealthActivityStatistics, ColumnsFollowTheSequenceNumbersAndTheQueueKeepsItsOrder)
{
    // Out of order, and an eleventh the caller should have refused.
    dict::GQU.AHACT = {{3, 3, "VACC"}, {1, 1, "DRENCH"}, {2, 2, "DIP"}, {11, 11, "EXTRA"}};
    animal("E1", Date::fromYmd(2024, 5, 1), "03/11/26 (2)");
    EXPECT_EQ(PrintAnimalHealthActivityStatistics(ctx(), host_, 1, kHealthActivityToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Animal Health Activity Statistics"), nullptr);
    // The sequence number chooses the column, not the place in the queue: 1 stands at 49, 2 at 72
    // and 3 at 96. Number 11 gets no column.
    EXPECT_EQ(findText(page, "DRENCH")->x, 49.0);
    EXPECT_EQ(findText(page, "DIP")->x, 72.0);
    EXPECT_EQ(findText(page, "VACC")->x, 96.0);
    EXPECT_EQ(findText(page, "EXTRA"), nullptr);
    EXPECT_NE(findText(page, "03/11/26 (2)"), nullptr);
    ASSERT_EQ(dict::GQU.AHACT.size(), 4u);
    // The first entry is still number 3, so printing in sequence must not reorder the caller's
    // queue.
    EXPECT_EQ(dict::GQU.AHACT[0].SEQNUMB, 3u);
}

TEST_F(HealthActivityStatistics, ARuleFollowsEveryFifthAnimalAndTheBirthOrderBreaksTiesOnIdentity)
{
    const Date born = Date::fromYmd(2024, 5, 1);
    // Ten animals share a birth date and go in shuffled, so only their identities can order them.
    // Z is older and comes first, which puts the rules after D, the fifth row, and J, the tenth.
    for (const char* iden : {"K", "B", "J", "A", "I", "C", "H", "D", "G", "E"}) animal(iden, born);
    animal("Z", Date::fromYmd(2023, 1, 1));
    EXPECT_EQ(PrintAnimalHealthActivityStatistics(ctx(), host_, 2, kHealthActivityToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    // The last entry is the footer's date, which shares this x position with the identities.
    EXPECT_EQ(columnAt(page, 11),
              (std::vector<std::string>{"Z", "A", "B", "C", "D", "E", "G", "H", "I", "J", "K", "19/12/2026"}));
    // The header's, two separators, the closing band's two and the footer's.
    EXPECT_EQ(lineCount(page), 2u + 1 + 2 + 2 + 1);
    EXPECT_EQ(valueAfter(page, "Records Printed .:"), "11");
}

TEST_F(HealthActivityStatistics, NoAnimalsEndsWithNoRecords)
{
    // With no rows the result is Cancelled and no preview is made.
    EXPECT_EQ(PrintAnimalHealthActivityStatistics(ctx(), host_, 1, kHealthActivityToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
