// The growth curve graphs as a chart draws them: the points of each set, the
// ages on the axis, the titles and the scale, from the stored standards.
#include "settings/growthcurves.h"

#include "dictionary/generated/HDATA01F.h"
#include "runtime/procedurehalted.h"
#include "settings/newflockbreed.h"
#include "settingsfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::settings;

// Checks the growth curve graphs first on rows made by hand, with no data set, and then on stored
// rows read through ViewGrowthCurveGraphs. A point pairs an index into the axis labels with a
// value, so points mean something only beside the labels of the same graph. The kg helper
// dereferences the parsed result directly, so its text must be a valid decimal.
Decimal kg(const char* text) { return *Decimal::parse(text); }

// The return type spells out what a point is, so the expected lists below can be written as plain
// pairs of label index and value.
std::vector<std::pair<std::size_t, double>> pointsOf(const CurveSet& set)
{
    return set.points;
}

TEST(GrowthCurves, PointsWithoutAValueAreLeftOutOfTheirSetOnly)
{
    // Each row gives age, minimum and maximum mass, then minimum and maximum height. Age 27 comes
    // first to show that the rows get sorted, and the flock name ends in blanks that must not
    // reach the titles.
    const auto curves = growthCurves("Karoo Flock   ", "Merino", "Female", {
        {27, kg("30.0"), kg("40.5"), 50, 60},
        {1, kg("3.0"), kg("4.0"), 0, 25},
        {2, kg("0.0"), kg("5.0"), 0, 0},    // no minimum mass, no heights
        {3, kg("0.0"), kg("0.0"), 20, 26},  // no mass at all
        {4, kg("0.0"), kg("0.0"), 0, 0},    // nothing: on both axes all the same
    });
    EXPECT_EQ(curves.caption, "Growth Curves for: Karoo Flock - Merino - Female");
    EXPECT_EQ(curves.mass.title, "Mass Growth Curve for: Karoo Flock - Merino - Female");
    EXPECT_EQ(curves.height.title, "Height Growth Curve for: Karoo Flock - Merino - Female");
    EXPECT_EQ(std::tuple(curves.mass.xTitle, curves.mass.yTitle), std::tuple("Age (Weeks)", "Kilogram"));
    EXPECT_EQ(curves.height.yTitle, "Centimeter");
    EXPECT_EQ(std::tuple(curves.mass.lines[0].name, curves.mass.lines[1].name),
              std::tuple("Maximum Mass", "Minimum Mass"));
    EXPECT_EQ(std::tuple(curves.height.lines[0].name, curves.height.lines[1].name),
              std::tuple("Maximum Height", "Minimum Height"));

    // In age order, every age on each axis; the points where values are given.
    const std::vector<std::string> ages{"1", "2", "3", "4", "27"};
    // Sorted as numbers: as text, "27" would come before "3". Age 4 has no values but keeps its
    // place, so age 27 is at index 4.
    EXPECT_EQ(curves.mass.labels, ages);
    // Ages 1, 2 and 27 have a maximum mass, at indexes 0, 1 and 4; the zeros of ages 3 and 4 are
    // left out, not drawn as 0.
    EXPECT_EQ(pointsOf(curves.mass.lines[0]), (std::vector<std::pair<std::size_t, double>>{{0, 4.0}, {1, 5.0}, {4, 40.5}}));
    // Age 2 is missing here although its maximum of 5.0 is drawn above: a zero drops the point
    // from its own line only.
    EXPECT_EQ(pointsOf(curves.mass.lines[1]), (std::vector<std::pair<std::size_t, double>>{{0, 3.0}, {4, 30.0}}));
    EXPECT_EQ(curves.height.labels, ages);
    EXPECT_EQ(pointsOf(curves.height.lines[0]), (std::vector<std::pair<std::size_t, double>>{{0, 25}, {2, 26}, {4, 60}}));
    EXPECT_EQ(pointsOf(curves.height.lines[1]), (std::vector<std::pair<std::size_t, double>>{{2, 20}, {4, 50}}));
    // The highest mass, 40.5, is rounded up to 50, while a highest height of exactly 60 gets no
    // extra step.
    EXPECT_EQ(std::tuple(curves.mass.scale.maximum, curves.mass.scale.step), std::tuple(50.0, 10.0));
    EXPECT_EQ(std::tuple(curves.height.scale.maximum, curves.height.scale.step), std::tuple(60.0, 10.0));

    const std::string longName(200, 'x');
    // The title is cut to 128 characters, and an empty list of rows is accepted.
    EXPECT_EQ(growthCurves(longName, "Merino", "Female", {}).mass.title.size(), 128u);
}

TEST(GrowthCurves, TheScaleHoldsTheHighestValueInRoundSteps)
{
    // The steps are 1 or 2 times a power of ten, widened when more than 8 would be needed. For
    // 7.5, steps of 1 reach 8 in exactly 8; for 10 they would take 10, so the step becomes 2. For
    // 1234, steps of 200 reach 1400 in 7.
    const struct {
        double highest, maximum, step;
    } cases[] = {{0, 10, 2}, {1, 1, 0.2}, {7.5, 8, 1}, {10, 10, 2}, {40.5, 50, 10}, {60, 60, 10}, {99, 100, 20},
                 {101, 120, 20}, {1234, 1400, 200}};
    for (const auto& c : cases) {
        const CurveScale s = curveScale(c.highest);
        EXPECT_EQ(s.minimum, 0) << c.highest;
        EXPECT_DOUBLE_EQ(s.maximum, c.maximum) << c.highest;
        EXPECT_DOUBLE_EQ(s.step, c.step) << c.highest;
        // The small allowance covers rounding in the division, as a step like 0.2 has no exact
        // binary form.
        EXPECT_LE(s.maximum / s.step, 8.0 + 1e-9) << c.highest;
    }
}

// Flock/breed row 11 belongs to flock 1; the differing numbers would show up a mix-up of the two
// keys.
class StoredGrowthCurves : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
        addFlockBreed(11, 1, "MER");
    }
};

TEST_F(StoredGrowthCurves, AFreshlySeededRowShowsGraphsWithoutPoints)
{
    SeedGrowthStandards(ctx(), 11, "021");
    const auto curves = ViewGrowthCurveGraphs(ctx(), 11, codeNumber("GENC", "001"));
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->caption, "Growth Curves for: Karoo Flock - Merino - Female");
    const std::size_t ages = curves->mass.labels.size();
    // With no ages at all, the empty point lists below would prove nothing.
    EXPECT_GT(ages, 0u);
    EXPECT_EQ(curves->height.labels.size(), ages);
    for (const GrowthCurve* graph : {&curves->mass, &curves->height})
        for (const CurveSet& set : graph->lines) EXPECT_TRUE(set.points.empty());

    // Values given later show, in age order, for that gender only.
    auto g = ctx().access<HDATA01F>();
    g.rec().BRDNUMB = 11;
    g.rec().GENDER = codeNumber("GENC", "001");
    // Age 39 is written before age 1, so the order checked below cannot come from the order of
    // writing.
    for (std::uint8_t age : {39, 1}) {
        g.rec().AGE = age;
        // The flock/breed and gender stay in the record between rounds; only the age changes. The
        // fetch also proves that both ages were seeded.
        ASSERT_EQ(g->fetch(HDGRC::BRDGENDERNUMBAGEK), 0);
        g.rec().MAXMASS = kg("50.0");
        ASSERT_EQ(g->update(), 0);
    }
    const auto filled = ViewGrowthCurveGraphs(ctx(), 11, codeNumber("GENC", "001"));
    EXPECT_EQ(filled->mass.labels.size(), ages);
    std::vector<std::string> drawn;
    // Turns indexes back into ages, so the check does not depend on where the seeded ages stand on
    // the axis.
    for (const auto& [index, value] : filled->mass.lines[0].points) drawn.push_back(filled->mass.labels[index]);
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "39"}));
    EXPECT_TRUE(ViewGrowthCurveGraphs(ctx(), 11, codeNumber("GENC", "002"))->mass.lines[0].points.empty());
}

TEST_F(StoredGrowthCurves, NoRowOrGenderOpensNoWindowAndAMissingOneEndsIt)
{
    // A zero for the row or the gender returns nothing without halting, unlike a number that is
    // given but not found.
    EXPECT_EQ(ViewGrowthCurveGraphs(ctx(), 0, codeNumber("GENC", "001")), std::nullopt);
    EXPECT_EQ(ViewGrowthCurveGraphs(ctx(), 11, 0), std::nullopt);
    EXPECT_THROW(ViewGrowthCurveGraphs(ctx(), 12, codeNumber("GENC", "001")), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Flock/Breed Header record"), std::string::npos);
    // Row 11 exists, so the flock/breed read succeeds and the halt comes from the gender, a number
    // no code is expected to have.
    EXPECT_THROW(ViewGrowthCurveGraphs(ctx(), 11, 60000), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Gender System Code record"), std::string::npos);
}

}  // namespace
}  // namespace vlk::test
