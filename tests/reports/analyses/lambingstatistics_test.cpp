// The lambing statistics: a line per ewe and the flock's figure, the
// inter-lambing average weighted by each ewe's intervals.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reports/referencelistfixture.h"
#include "reports/reportfixture.h"
#include "reports/analyses/lambingstatistics.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Fills the work table WRKTAB01 by hand, one row per ewe, and lets the prints read it, so no
// lambings are compiled here. The figures of interest stand in the last body row, which gives the
// number of ewes and then the flock's figure. The last test removes the table itself to show how a
// print ends when its read fails.
const Date kLambingStatisticsToday = Date::fromYmd(2026, 12, 19);

class LambingStatistics : public ReportTest {
protected:
    // interval is the ewe's own average in days and intervals the number of lambing intervals
    // behind it, the weight of that average.
    void addEwe(const char* iden, std::uint16_t interval, std::uint16_t intervals, std::uint16_t weaned)
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = iden;
        r.IDENNUMB = iden;
        r.INTLAMBPER = interval;
        r.ILPLACTATIONS = intervals;
        r.PROGWEANED = weaned;
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(LambingStatistics, TheFlockAverageWeighsEachEweByHerIntervals)
{
    addEwe("E1", 370, 1, 2);
    addEwe("E2", 360, 2, 1);
    // Taken in as a third equal figure, her 300 days would pull the average down to 343.
    addEwe("E3", 300, 0, 0);   // no interval: printed and counted, not averaged
    ASSERT_EQ(PrintInterLambingStatistics(ctx(), host_, 0, kLambingStatisticsToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintInterLambingStatistics");
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "All the Flocks"), nullptr);
    EXPECT_NE(findText(page, "Inter-Lambing Period Statistics"), nullptr);
    // 1090 days over 3 intervals: 363, not the ewes' mean 365.
    EXPECT_EQ(bodyRows(page, 30, 270).back(), "Records Printed: | 3 | 363");
}

TEST_F(LambingStatistics, ProgenyWeanedTotalsEachEwesFigure)
{
    addEwe("E1", 0, 0, 2);
    addEwe("E2", 0, 0, 3);
    // The two dates reach the heading; the rows get no date here, so both ewes count, 2 + 3 = 5.
    ASSERT_EQ(PrintNumber_of_ProgenyWeaned(ctx(), host_, 0, Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 6, 30),
                                           kLambingStatisticsToday),
              Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintNumber_of_ProgenyWeaned");
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Progeny Weaned for Lambings during the Period 01/01/2026 to 30/06/2026"), nullptr);
    EXPECT_NE(findText(page, "Current"), nullptr);
    EXPECT_EQ(bodyRows(page, 30, 270).back(), "Records Printed: | 2 | 5");
}

TEST_F(LambingStatistics, AFailedReadEndsTheReport)
{
    addEwe("E1", 370, 1, 2);
    const TableDecl& work = dict::WRKTAB01::decl();
    // The name is resolved for this context's own instance of the work table, so the table dropped
    // is the one the print goes on to read.
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(work, ctx().workInstanceFor(work)).qualifiedName()), 0);
    // The failed read leaves the print as an exception and not as a Response, so a caller that
    // looks at the answer alone would not meet it.
    EXPECT_THROW(PrintInterLambingStatistics(ctx(), host_, 0, kLambingStatisticsToday), ProcedureHalted);
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
