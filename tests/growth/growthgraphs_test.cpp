// The growth and lactation graphs' points on a real data set: the standards
// placed at the months their weeks come to, the measurements of the growth
// period, the age axis, a chosen lactation's period and its scale.
#include "growth/growthgraphs.h"

#include "growthfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::growth;
using Points = std::vector<std::pair<std::size_t, double>>;

class GrowthGraphTest : public GrowthTest {
protected:
    std::vector<GrowthMonth> list(std::uint32_t animal, GrowthGraphKind kind = GrowthGraphKind::Mass)
    {
        return growthPointList(ctx(), kind, stored(animal), port_);
    }
    LactationGraph lactationWindow(std::uint32_t ewe = kEwe, LactationGraphKind kind = LactationGraphKind::Mass)
    {
        auto window = ViewLactationGraph(ctx(), kind, ewe, port_);
        if (!window) throw std::runtime_error("the graph did not open: " + lastText());
        return std::move(*window);
    }
};

TEST(GrowthGraphAges, WeeksAndDaysComeToWholeMonthsHalvesUp)
{
    const std::pair<int, int> weeks[] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}, {8, 2}, {9, 2}, {13, 3}, {26, 6}, {52, 12}};
    for (const auto& [w, months] : weeks) EXPECT_EQ(monthsOfWeeks(w), months) << w << " weeks";
    const std::pair<int, int> days[] = {{0, 0}, {15, 0}, {16, 1}, {100, 3}, {107, 4}, {852, 28}};
    for (const auto& [d, months] : days) EXPECT_EQ(monthsOfDays(d), months) << d << " days";
}

TEST(GrowthGraphScale, TheAxisTakesRoundStepsAroundTheValues)
{
    const struct {
        double lowest, highest;
        int divisions;
        GraphScale expected;
    } cases[] = {
        {3.5, 35.4, 5, {0, 50, 10}},
        {58.5, 63.0, 9, {58.5, 63, 0.5}},
        {52.0, 71.5, 9, {50, 72.5, 2.5}},
        {60, 60, 5, {0, 100, 20}},
        {0, 0, 9, {0, 9, 1}},
    };
    for (const auto& c : cases) {
        const GraphScale s = graphScale(c.lowest, c.highest, c.divisions);
        EXPECT_DOUBLE_EQ(s.minimum, c.expected.minimum) << c.lowest << ".." << c.highest;
        EXPECT_DOUBLE_EQ(s.maximum, c.expected.maximum) << c.lowest << ".." << c.highest;
        EXPECT_DOUBLE_EQ(s.step, c.expected.step) << c.lowest << ".." << c.highest;
    }
}

// A ram lamb between the standards of his flock/breed for rams, kept in weeks.
TEST_F(GrowthGraphTest, TheStandardsStandAtTheMonthsOfTheirWeeksBetweenTheAnimalsMasses)
{
    addStandard("002", 0, "3.5", "5.5");
    addStandard("002", 4, "8.0", "12.0");
    addStandard("002", 8, "12.0", "18.0");
    addStandard("002", 9, "13.0", "19.0");  // the same month as week 8: the later stands
    addStandard("002", 13, "20.0", "30.0");
    addStandard("001", 4, "7.0", "11.0");  // the ewes' standard
    const Date born = lambed();
    addWeighing(kLamb, born, "4.0", 1);
    addWeighing(kLamb, born.addDays(16), "9.0");
    addWeighing(kLamb, born.addDays(92), "31.0");
    addWeighing(kLamb, born.addDays(100), "34.0");  // the same month as day 92: the later stands
    addWeighing(kLamb, born.addDays(107), "35.4", 3);

    const std::vector<GrowthMonth> months = list(kLamb);
    const std::vector<GrowthMonth> expected = {
        {0, 5.5, 4.0, 3.5}, {1, 12, 9.0, 8}, {2, 19, 0, 13}, {3, 30, 34.0, 20}, {4, 0, 35.4, 0}};
    EXPECT_EQ(months, expected);

    const auto graph = ViewGrowthGraph(ctx(), GrowthGraphKind::Mass, kLamb, port_);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->title, "Mass Growth Curve for: LAMB-30");
    EXPECT_EQ(std::tuple(graph->xTitle, graph->yTitle), std::tuple("Age (Months)", "Kilogram"));
    // The axis to month 6, the age of every second month of the list on it.
    EXPECT_EQ(graph->labels, (std::vector<std::string>{"0", "", "2", "", "4", "", ""}));
    ASSERT_EQ(graph->lines.size(), 3u);
    EXPECT_EQ(graph->lines[0].name, "Maximum Mass");
    EXPECT_EQ(graph->lines[1].name, "Animal's Mass");
    EXPECT_EQ(graph->lines[2].name, "Minimum Mass");
    EXPECT_EQ(graph->lines[0].points, (Points{{0, 5.5}, {1, 12}, {2, 19}, {3, 30}}));
    EXPECT_EQ(graph->lines[1].points, (Points{{0, 4.0}, {1, 9.0}, {3, 34.0}, {4, 35.4}}));
    EXPECT_EQ(graph->lines[2].points, (Points{{0, 3.5}, {1, 8}, {2, 13}, {3, 20}}));
    EXPECT_EQ(std::tuple(graph->scale.minimum, graph->scale.maximum, graph->scale.step), std::tuple(0.0, 50.0, 10.0));
    EXPECT_EQ(port_.messages().size(), 0u);

    // Heights between their standards, the month without a height standard
    // leaving a gap in the standards only.
    addStandard("002", 17, "0", "0", 40, 48);
    addHeight(kLamb, born.addDays(120), 45);
    const auto height = ViewGrowthGraph(ctx(), GrowthGraphKind::Height, kLamb, port_);
    ASSERT_TRUE(height);
    EXPECT_EQ(height->title, "Height Growth Curve for: LAMB-30");
    EXPECT_EQ(height->yTitle, "Centimeters");
    EXPECT_EQ(height->lines[0].name, "Maximum Height");
    EXPECT_EQ(height->lines[0].points, (Points{{4, 48}}));
    EXPECT_EQ(height->lines[1].points, (Points{{4, 45}}));
    EXPECT_EQ(height->labels.size(), 7u);
}

TEST_F(GrowthGraphTest, TheAgeAxisEndsAtTheEvenMonthPastTheGreatestAge)
{
    EXPECT_EQ(growthGraph(GrowthGraphKind::Mass, "", {{24, 0, 50, 0}}).labels.size(), 27u);
    const auto past25 = growthGraph(GrowthGraphKind::Mass, "", {{25, 0, 50, 0}}).labels;
    EXPECT_EQ(past25.size(), 27u);
    EXPECT_EQ(past25[25], "25");
    // A month with nothing to draw is no point: the axis ends past the drawn ones.
    EXPECT_EQ(growthGraph(GrowthGraphKind::Mass, "", {{3, 0, 50, 0}, {30, 0, 0, 0}}).labels.size(), 5u);
    // Every second month of the list is labelled, however far apart they stand.
    EXPECT_EQ(growthGraph(GrowthGraphKind::Mass, "", {{0, 0, 4, 0}, {1, 0, 9, 0}, {3, 0, 20, 0}, {7, 0, 40, 0}}).labels,
              (std::vector<std::string>{"0", "", "", "3", "", "", "", "", ""}));

    // Neither standards nor measurements: an empty graph to month 2.
    const auto empty = ViewGrowthGraph(ctx(), GrowthGraphKind::Mass, kRam, port_);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->labels, (std::vector<std::string>{"", "", ""}));
    for (const GraphLine& line : empty->lines) EXPECT_TRUE(line.points.empty());
    EXPECT_EQ(port_.messages().size(), 0u);
    EXPECT_FALSE(ViewGrowthGraph(ctx(), GrowthGraphKind::Mass, 0, port_));
    EXPECT_EQ(port_.messages().size(), 0u);
}

// Rams grow for 852 days, ewes until their first lambing.
TEST_F(GrowthGraphTest, TheGrowthPeriodEndsAtTheFirstLambingOr852DaysAfterBirth)
{
    const Date ramBorn = Date::fromYmd(2019, 6, 1);
    EXPECT_EQ(growthPeriodEnd(ctx(), stored(kRam), MassGrowthGraphProcedure), ramBorn.addDays(852));
    addWeighing(kRam, ramBorn.addDays(852), "80.0");
    addWeighing(kRam, ramBorn.addDays(853), "81.0");
    addWeighing(kRam, ramBorn.addDays(900), "82.0");
    const auto ram = list(kRam);
    ASSERT_EQ(ram.size(), 1u);
    EXPECT_EQ(ram[0].age, 28);
    EXPECT_EQ(ram[0].animal, 80.0);

    // The ewe's first lambing record is of lactation 1: she grows up to that day.
    EXPECT_EQ(growthPeriodEnd(ctx(), stored(kEwe), MassGrowthGraphProcedure), Date::fromYmd(2022, 9, 1));
    addWeighing(kEwe, Date::fromYmd(2022, 9, 1), "58.0");
    addWeighing(kEwe, Date::fromYmd(2022, 9, 2), "52.0");
    EXPECT_EQ(list(kEwe).back().animal, 58.0);

    // A ewe whose earliest lambing is not of lactation 1, and one that has not lambed.
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.LACTNUMB = 2; });
    addLambing(3, kMaiden, Date::fromYmd(2024, 6, 1), 2);
    const Date maidenBorn = Date::fromYmd(2023, 1, 1);
    EXPECT_EQ(growthPeriodEnd(ctx(), stored(kMaiden), MassGrowthGraphProcedure), maidenBorn.addDays(852));
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.LACTNUMB = 0; });
    EXPECT_EQ(growthPeriodEnd(ctx(), stored(kMaiden), MassGrowthGraphProcedure), maidenBorn.addDays(852));
}

// Without a flock/breed record the animal's measurements are drawn alone.
TEST_F(GrowthGraphTest, AnAnimalWithoutFlockBreedParametersIsDrawnWithoutStandards)
{
    addStandard("002", 0, "3.5", "5.5");
    addWeighing(kLamb, lambed(), "4.0", 1);
    addWeighing(kLamb, lambed().addDays(30), "11.0");
    animal(kLamb, [](dict::ADAMD::Record& r) { r.HRDNUMB = 2; });
    const auto graph = ViewGrowthGraph(ctx(), GrowthGraphKind::Mass, kLamb, port_);
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->lines[0].points.empty());
    EXPECT_TRUE(graph->lines[2].points.empty());
    EXPECT_EQ(graph->lines[1].points, (Points{{0, 4.0}, {1, 11.0}}));
    EXPECT_EQ(port_.messages().size(), 0u);
}

TEST_F(GrowthGraphTest, AMeasurementBeforeBirthIsToldAndEndsTheReading)
{
    addStandard("002", 0, "3.5", "5.5");
    addWeighing(kLamb, lambed().addDays(-1), "4.0");
    addWeighing(kLamb, lambed().addDays(30), "11.0");
    const auto months = list(kLamb);
    EXPECT_EQ(months, (std::vector<GrowthMonth>{{0, 5.5, 0, 3.5}}));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(lastText(), "The Animal has a Weight Measurement (09/01/2024) before it's Birth Date");
    EXPECT_EQ(lastCaption(), "Warning");

    addHeight(kLamb, lambed().addDays(-2), 30);
    list(kLamb, GrowthGraphKind::Height);
    EXPECT_EQ(lastText(), "The Animal has a Height Measurement (08/01/2024) before it's Birth Date");
}

// The current lactation, from the last lambing to today, on an axis of the
// ewe's own masses.
TEST_F(GrowthGraphTest, ALactationGraphOpensOnTheCurrentLactation)
{
    addWeighing(kEwe, Date::fromYmd(2023, 1, 1), "55.0");  // the first lactation
    addWeighing(kEwe, lambed(), "61.0");
    addWeighing(kEwe, lambed().addDays(30), "58.5");
    addWeighing(kEwe, lambed().addDays(100), "63.0");
    const LactationGraph window = lactationWindow();
    EXPECT_EQ(window.period, (LactationPeriod{2, lambed(), Date::today()}));
    EXPECT_EQ(window.graph.title, "Lactation Mass Curve for: EWE-10 - Bella");
    EXPECT_EQ(std::tuple(window.graph.xTitle, window.graph.yTitle), std::tuple("Days Lactating", "Kilogram"));
    EXPECT_EQ(window.graph.labels, (std::vector<std::string>{"0", "30", "100"}));
    ASSERT_EQ(window.graph.lines.size(), 1u);
    EXPECT_EQ(window.graph.lines[0].name, "Lactation Number: 2");
    EXPECT_EQ(window.graph.lines[0].points, (Points{{0, 61.0}, {1, 58.5}, {2, 63.0}}));
    EXPECT_EQ(std::tuple(window.graph.scale.minimum, window.graph.scale.maximum), std::tuple(58.5, 63.0));

    // Scores on their fixed axis; a score of 0 is labelled but not drawn.
    addScore(kEwe, lambed().addDays(5), "3.5");
    addScore(kEwe, lambed().addDays(40), "0.0");
    const LactationGraph bcs = lactationWindow(kEwe, LactationGraphKind::ConditionScore);
    EXPECT_EQ(bcs.graph.title, "Lactation BCS Curve for: EWE-10 - Bella");
    EXPECT_EQ(bcs.graph.yTitle, "Body Condition Score (BCS)");
    EXPECT_EQ(bcs.graph.labels, (std::vector<std::string>{"5", "40"}));
    EXPECT_EQ(bcs.graph.lines[0].points, (Points{{0, 3.5}}));
    EXPECT_EQ(std::tuple(bcs.graph.scale.minimum, bcs.graph.scale.maximum, bcs.graph.scale.step),
              std::tuple(0.0, 5.0, 1.0));

    EXPECT_FALSE(ViewLactationGraph(ctx(), LactationGraphKind::Mass, kRam, port_));
    EXPECT_EQ(lastText(), "This Graph is Only Available for Animals that has Lambed");
    EXPECT_FALSE(ViewLactationGraph(ctx(), LactationGraphKind::Mass, 99, port_));
    EXPECT_EQ(lastText(), "Unable to read Animal record:\rRecord Not Found");
}

// Twins of lactation 1 give it two lambing records: the period runs to the
// lambing of lactation 2.
TEST_F(GrowthGraphTest, AChosenLactationRunsFromItsLambingToTheNext)
{
    const Date third = Date::fromYmd(2025, 1, 5);
    animal(kEwe, [&](dict::ADAMD::Record& r) {
        r.LACTNUMB = 3;
        r.LASTCALFDATE = third;
    });
    addLambing(4, kEwe, Date::fromYmd(2022, 9, 1), 1);  // the twin
    addWeighing(kEwe, Date::fromYmd(2022, 9, 1), "57.0");
    addWeighing(kEwe, Date::fromYmd(2023, 1, 1), "55.0");
    addWeighing(kEwe, lambed().addDays(30), "58.5");
    LactationGraph window = lactationWindow();
    EXPECT_EQ(window.period, (LactationPeriod{3, third, Date::today()}));

    ASSERT_TRUE(chooseLactation(ctx(), window, 1, port_)) << lastText();
    EXPECT_EQ(window.period, (LactationPeriod{1, Date::fromYmd(2022, 9, 1), lambed()}));
    EXPECT_EQ(window.graph.labels, (std::vector<std::string>{"0", "122"}));
    EXPECT_EQ(window.graph.lines[0].name, "Lactation Number: 1");
    // The lactation before the last ends at the last lambing, without its record.
    ASSERT_TRUE(chooseLactation(ctx(), window, 2, port_));
    EXPECT_EQ(window.period, (LactationPeriod{2, lambed(), third}));
    EXPECT_EQ(window.graph.labels, (std::vector<std::string>{"30"}));
    ASSERT_TRUE(chooseLactation(ctx(), window, 3, port_));
    EXPECT_EQ(window.period, (LactationPeriod{3, third, Date::today()}));
    EXPECT_EQ(port_.messages().size(), 0u);

    // Refused: the graph stays on the lactation drawn before.
    EXPECT_FALSE(chooseLactation(ctx(), window, 0, port_));
    EXPECT_EQ(port_.messages().size(), 0u);
    EXPECT_FALSE(chooseLactation(ctx(), window, 5, port_));
    EXPECT_EQ(lastText(), "The Animal has only 3 Lactations");
    EXPECT_EQ(window.period.lactation, 3);
}

TEST_F(GrowthGraphTest, ALactationWithoutItsLambingRecordsIsRefused)
{
    animal(kMaiden, [](dict::ADAMD::Record& r) {
        r.LACTNUMB = 4;
        r.LASTCALFDATE = Date::fromYmd(2025, 1, 1);
    });
    addLambing(5, kMaiden, Date::fromYmd(2023, 6, 1), 2);
    LactationGraph window = lactationWindow(kMaiden);
    EXPECT_FALSE(chooseLactation(ctx(), window, 1, port_));
    EXPECT_EQ(lastText(), "There is not a Lambing Record for Lactation Number: 1 try another Lactation (1)");
    EXPECT_FALSE(chooseLactation(ctx(), window, 2, port_));
    EXPECT_EQ(lastText(), "There is not a Lambing Record for Lactation Number: 3 try another Lactation (2)");
    addLambing(6, kMaiden, Date::fromYmd(2024, 6, 1), 4);
    EXPECT_FALSE(chooseLactation(ctx(), window, 2, port_));
    EXPECT_EQ(lastText(), "There is not a Lambing Record for Lactation Number: 3 try another Lactation (3)");
    EXPECT_EQ(window.period.lactation, 4);
}

}  // namespace
}  // namespace vlk::test
