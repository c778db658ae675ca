// Every fixed report's layout binds only fields the dictionary has and
// variables it declares, so a bad layout fails here rather than in a run.
#include <gtest/gtest.h>

#include "reports/reportlayout.h"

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
