// The empty report frames: their windows wait for Print, then one page with
// the title twice, an empty line, a thin rule and the footer.
#include <gtest/gtest.h>

#include "reports/reportfixture.h"
#include "reports/common/reportframes.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Runs two frame reports through the fixture's host, first without Print being pressed and then
// with it, and measures the page that results. The host's answer has to be set before the report
// is called, because the call returns only its final response. Positions are compared as exact
// numbers, so a shifted rule or footer fails.
const Date kToday = Date::fromYmd(2026, 12, 19);

class ReportFrames : public ReportTest {};

TEST_F(ReportFrames, NothingPrintsUntilPrintIsPressed)
{
    EXPECT_EQ(Print_HWReport_Portrait_Template(ctx(), host_, kToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
    // The procedure name reaches the host even though the run was cancelled.
    EXPECT_EQ(host_.procedure(), "Print_HWReport_Portrait_Template");
    host_.pressCancel();
    EXPECT_EQ(Print_HWReport_Landscape_Template(ctx(), host_, kToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
}

TEST_F(ReportFrames, EachFramePrintsOnePageOfItsWidth)
{
    struct Case {
        // Both frames share this signature, so one loop body can call either through the pointer.
        Response (*print)(DataContext&, ReportHost&, Date);
        const char* title;
        double width, footerY, pageNumberX;
    };
    const Case cases[] = {{Print_HWReport_Portrait_Template, "Portrait Template Report", 185, 270, 177},
                          {Print_HWReport_Landscape_Template, "Landscape Template Report", 270, 190, 261}};
    for (const Case& c : cases) {
        host_.pressPrint();
        EXPECT_EQ(c.print(ctx(), host_, kToday), Response::Completed) << c.title;
        ASSERT_EQ(previewed().pageCount(), 1u);
        const Page& page = previewed().pages[0];
        const auto titles = textsOf(page);
        // Guards the two indexed reads below; the centred title must come first and the one at x
        // 12 second.
        ASSERT_GE(titles.size(), 2u);
        EXPECT_EQ(titles[0]->text, c.title);
        EXPECT_EQ(titles[0]->align, HAlign::Centre);
        EXPECT_EQ(titles[0]->width, c.width);
        EXPECT_EQ(titles[1]->text, c.title);
        EXPECT_EQ(titles[1]->x, 12.0);
        const TextItem* number = findText(page, "Page:    1");
        ASSERT_NE(number, nullptr) << c.title;
        EXPECT_EQ(number->x, c.pageNumberX);
        // The page number sits 1 below the footer rule: 271 in portrait, 191 in landscape.
        EXPECT_EQ(number->y, c.footerY + 1);
        EXPECT_NE(findText(page, "19/12/2026"), nullptr);
        // The header's rule, the thin rule under the empty line, the footer's.
        std::vector<double> rules;
        for (const auto& item : page.items)
            if (const auto* l = std::get_if<LineItem>(&item)) {
                rules.push_back(l->y1);
                EXPECT_EQ(l->x2 - l->x1, c.width);
            }
        // Compares order and count too, so an additional rule or a swapped pair fails; portrait
        // expects 24, 29, 270.
        EXPECT_EQ(rules, (std::vector<double>{24, 29, c.footerY}));
    }
}

}  // namespace
}  // namespace vlk::test
