// Every fixed report's layout binds only fields the dictionary has and
// variables it declares, so a bad layout fails here rather than in a run.
#include <gtest/gtest.h>

#include "reportengine/textmetrics.h"
#include "reports/common/layouts.h"

namespace vlk::reports {
namespace {

TEST(Layouts, EveryRegisteredLayoutBindsKnownNames)
{
    const auto layouts = registeredLayouts();
    ASSERT_FALSE(layouts.empty());
    for (const ReportLayout* l : layouts) {
        EXPECT_FALSE(l->name.empty());
        EXPECT_EQ(unknownBindings(*l), std::vector<std::string>{}) << l->name;
    }
}

// No column of a fixed report prints over its neighbour.
TEST(Layouts, NoControlOfAnyRegisteredLayoutPrintsOverAnother)
{
    for (const ReportLayout* l : registeredLayouts())
        EXPECT_EQ(overprintingControls(*l, standardTextMeasure()), std::vector<std::string>{}) << l->name;
}

TEST(Layouts, ControlsThatPrintOverEachOtherAreNamed)
{
    ReportLayout l = ReportLayout::a4("Bad");
    l.variables = {"LOC:CODE", "LOC:DESC", "LOC:UNITS", "LOC:NOTE"};
    Band detail(BandKind::Detail, 8, {}, -1, "detail");
    detail.controls = {
        field(5, 0, "LOC:CODE", "s6", 11),         // text values are cut at their boxes: these touch nothing
        field(16, 0, "LOC:DESC", "s30", 60),
        field(70, 0, "LOC:UNITS", "n-12.1", 8),    // twelve digits, right-aligned, run back into the description
        text(100, 0, "Stock"), text(106, 0, "Value"),   // the fixed texts' own widths: "Stock" passes 107
        text(100, 4, "Below"),                           // another line: apart
        field(150, 0, "LOC:NOTE", "s40", 30).growing(),  // grows down over what stands under it
        text(155, 6, "Under"),
        line(0, 0, 185, 0),                              // rules print no text
        field(120, 4, "LOC:CODE", "s10", 5).printedWhole(),   // ten characters reach past its box
        text(130, 4, "Next"),
    };
    l.bands = {detail};
    const auto found = overprintingControls(l, standardTextMeasure());
    ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("Bad: detail: LOC:DESC (16.0 to 76.0 mm) and LOC:UNITS (", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("Bad: detail: \"Stock\" (100.0 to 107.", 0), 0u) << found[1];
    EXPECT_NE(found[1].find("and \"Value\""), std::string::npos) << found[1];
    EXPECT_EQ(found[2].rfind("Bad: detail: LOC:NOTE (150.0 to 180.0 mm) and \"Under\" (155.0 to ", 0), 0u) << found[2];
    EXPECT_EQ(found[3].rfind("Bad: detail: LOC:CODE (120.0 to 135.7 mm) and \"Next\"", 0), 0u) << found[3];
}

TEST(Layouts, UnknownFieldsAndUndeclaredVariablesAreNamed)
{
    ReportLayout l = ReportLayout::a4("Bad");
    l.variables = {"LOC:HEAD00"};
    l.groups = {{"WRK1:NOSUCH", false}};
    l.bands = {{BandKind::Detail,
                4,
                {field(0, 0, "WRK1:IDENNUMB", "s14"), field(0, 0, "wrk1:remarks", ""), field(0, 0, "loc:head00", ""),
                 field(0, 0, "WRK1:IDENNUMBX", "s14"), field(0, 0, "LOC:HEAD01", ""), field(0, 0, "XYZ9:A", ""),
                 sumTotal(0, 0, "IDENNUMB", "n4")}}};
    EXPECT_EQ(unknownBindings(l), (std::vector<std::string>{"Bad: WRK1:IDENNUMBX (detail)", "Bad: LOC:HEAD01 (detail)",
                                                            "Bad: XYZ9:A (detail)", "Bad: IDENNUMB (detail)",
                                                            "Bad: WRK1:NOSUCH (group break)"}));
}

}  // namespace
}  // namespace vlk::reports
