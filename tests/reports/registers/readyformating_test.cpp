// The ready-for-mating list: a line per heat seen in the period, with the
// period in its heading and the rows counted at the end.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "reports/reportfixture.h"
#include "reports/registers/readyformating.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kReadyForMatingToday = Date::fromYmd(2026, 12, 19);

class ReadyForMating : public ReportTest {};

TEST_F(ReadyForMating, TheHeadingGivesThePeriodAndAZeroTimeNothing)
{
    const std::array<Date, 2> dates{Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 3, 2)};
    EXPECT_EQ(heatPeriodLine({Time::fromHms(6, 0), Time::fromHms(18, 0)}, dates),
              "List of Animals on Heat from: 01/03/2024 at: 06:00 to: 02/03/2024 at: 18:00");
    EXPECT_EQ(heatPeriodLine({Time(), Time::fromHms(18, 0)}, dates),
              "List of Animals on Heat from: 01/03/2024 at:  to: 02/03/2024 at: 18:00");
}

TEST_F(ReadyForMating, EveryRowPrintsAndCountsWithZeroFiguresBlank)
{
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = "E-1";
        w.rec().IDENNUMB = "E-1";
        w.rec().OESDATE = Date::fromYmd(2024, 3, 1);
        w.rec().OESTIME = Time::fromHms(7, 30);
        w.rec().BULLIDEN = "RAM-2";
        ASSERT_EQ(w->insert(), 0);
    }
    addWork1("E-1b", "E-1", "second heat");
    const std::array<Date, 2> dates{Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 3, 2)};
    EXPECT_EQ(PrintReadyForMatingAnimals(ctx(), host_, {Time::fromHms(6, 0), Time::fromHms(18, 0)}, dates, kReadyForMatingToday),
              Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Serviceable Animals"), nullptr);
    EXPECT_NE(findText(page, "List of Animals on Heat from: 01/03/2024 at: 06:00 to: 02/03/2024 at: 18:00"), nullptr);
    EXPECT_EQ(valueAfter(page, "E-1"), "01/03/24");
    EXPECT_NE(findText(page, "07:30"), nullptr);
    EXPECT_NE(findText(page, "second heat"), nullptr);
    EXPECT_EQ(findText(page, "0"), nullptr);          // no zero mass, score or counts
    EXPECT_EQ(valueAfter(page, "Records Printed .:"), "2");   // an animal of two rows counts twice
}

// Days lactating print whole to four figures: a ewe whose drying off was
// never recorded has lactated a thousand days and more.
TEST_F(ReadyForMating, DaysLactatingPrintWholeToFourFigures)
{
    addWork1("E-1", "E-1", "", 0, [](dict::WRK1::Record& r) { r.DAYSLACTAT = 9999; });
    const std::array<Date, 2> dates{Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 3, 2)};
    ASSERT_EQ(PrintReadyForMatingAnimals(ctx(), host_, {}, dates, kReadyForMatingToday), Response::Completed);
    EXPECT_EQ(valueAfter(previewed().pages.at(0), "E-1"), "9999");
}

TEST_F(ReadyForMating, AnEmptyTableSaysSo)
{
    EXPECT_EQ(PrintReadyForMatingAnimals(ctx(), host_, {}, {}, kReadyForMatingToday), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().caption, "No Records");
}

}  // namespace
}  // namespace vlk::test
