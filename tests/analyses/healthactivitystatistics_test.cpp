// The health activity statistics: the chosen activities numbered by code,
// what Compile refuses, and a row per animal with its age and, under each
// activity, its last incident of the highest lactation and the count of all.
#include <gtest/gtest.h>

#include "analyses/healthactivitystatistics.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB15.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

const Date kHealthActivityToday = Date::fromYmd(2023, 6, 30);

TEST(HealthActivityRules, RefusalsAndIncidentTexts)
{
    EXPECT_EQ(activityRefusal(0, 3), NoCategoryText);
    EXPECT_EQ(activityRefusal(3, 0), ActivityCountText);
    EXPECT_EQ(activityRefusal(3, 11), ActivityCountText);
    EXPECT_FALSE(activityRefusal(9, 10));
    EXPECT_EQ(incidentText(Date::fromYmd(2009, 3, 14), 3), "14/03/09 (3)");
    EXPECT_EQ(incidentText(Date::fromYmd(2009, 3, 14), 100), "14/03/09 (100)");
    EXPECT_EQ(incidentText(Date::fromYmd(2009, 3, 14), 65535), "14/03/09 (65535)");
}

class HealthActivityCompile : public BreedingTest {
protected:
    void activity(std::uint32_t number, const std::string& code)
    {
        add<dict::GUSER02A>([&](auto& r) {
            r.AHNUMBER = number;
            r.ACTCODE = code;
        });
    }
    void incident(std::uint32_t animal, std::uint32_t activity, std::uint16_t lactation, Date date)
    {
        ++incidents_;
        add<dict::ADMED01A>([&](auto& r) {
            r.AILNUMB = incidents_;
            r.ANIMNUMB = animal;
            r.AHNUMBER = activity;
            r.LACTNUMB = lactation;
            r.AILDATE = date;
        });
    }
    std::uint32_t incidents_ = 0;
};

TEST_F(HealthActivityCompile, LastIncidentOfTheHighestLactationAndTheCount)
{
    activity(1, "VAC");
    activity(2, "DIP");
    std::vector<dict::AhActRow> chosen{{1, 0, ""}, {2, 0, ""}};
    numberActivities(ctx(), chosen);
    EXPECT_EQ(chosen[0].ACTCODE, "DIP");   // by code, whatever the order ticked
    EXPECT_EQ(chosen[0].SEQNUMB, 1);
    EXPECT_EQ(chosen[1].ACTCODE, "VAC");
    EXPECT_EQ(chosen[1].SEQNUMB, 2);

    addFlock(1, "Home", "DOR");
    addAnimal(1, "EWE-1", "001", Date::fromYmd(2022, 4, 16));   // 440 days old, lactation 0
    addAnimal(2, "RAM-1", "002", Date::fromYmd(2022, 1, 1));
    changeAnimal(2, [](dict::ADAMD::Record& a) { a.LACTNUMB = 7; });
    incident(1, 1, 1, Date::fromYmd(2009, 5, 20));
    incident(1, 1, 2, Date::fromYmd(2009, 2, 10));
    incident(1, 3, 2, Date::fromYmd(2009, 6, 1));   // not chosen

    HealthActivityOptions o;
    o.block.lactation = true;   // 1 to 2: the male passes whatever his lactation
    o.block.minLactation = 1;
    o.block.maxLactation = 2;
    EXPECT_EQ(compileHealthActivityStatistics(ctx(), o, chosen, kHealthActivityToday, progress).rows, 1u);
    auto rows = rowsOf<dict::WRKTAB15>(dict::WRKF::IDENNUMBK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "RAM-1");

    o.block.lactation = false;
    ASSERT_EQ(compileHealthActivityStatistics(ctx(), o, chosen, kHealthActivityToday, progress).rows, 2u);
    rows = rowsOf<dict::WRKTAB15>(dict::WRKF::IDENNUMBK);
    const dict::WRKF::Record& ewe = rows[0];
    EXPECT_EQ(std::string(clip(ewe.ANIMAGE)), "14.5m");
    EXPECT_EQ(std::string(clip(ewe.ACTDATE01)), "");
    EXPECT_EQ(ewe.ACTNUMB01, 0);
    EXPECT_EQ(std::string(clip(ewe.ACTDATE02)), "10/02/09 (2)");
    EXPECT_EQ(ewe.ACTNUMB02, 2);
}

// A ewe that never lambed keeps her months' place in the row's six
// characters however old she is: 3,142 days are 103.2 months.
TEST_F(HealthActivityCompile, AnOldMaidenEwesMonthsKeepTheirPlace)
{
    activity(1, "VAC");
    std::vector<dict::AhActRow> chosen{{1, 0, ""}};
    numberActivities(ctx(), chosen);
    addFlock(1, "Home", "DOR");
    addAnimal(1, "EWE-1", "001", kHealthActivityToday.addDays(-3142));
    ASSERT_EQ(compileHealthActivityStatistics(ctx(), HealthActivityOptions{}, chosen, kHealthActivityToday, progress)
                  .rows,
              1u);
    const auto rows = rowsOf<dict::WRKTAB15>(dict::WRKF::IDENNUMBK);
    EXPECT_EQ(std::string(clip(rows.at(0).ANIMAGE)), "103.2m");
}

}  // namespace
}  // namespace vlk::test
