// The dispensary stock print from the rows its callers leave in work
// table 9: one line per item in sort order, a blank value for nothing, a
// minus sign for negative stock and an exact total.
#include <gtest/gtest.h>

#include "dictionary/generated/WRKTAB09.h"
#include "reports/dispensaryprints.h"
#include "referencelistfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

class DispensaryPrints : public ReferenceListTest {
protected:
    void addStock(const std::string& code, const char* units, const char* value)
    {
        add<dict::WRKTAB09>([&](auto& r) {
            r.STRSORT = code;
            r.DPENCODE = code;
            r.DPENDESC = "Item " + code;
            r.MEATWDRAW = 14;
            r.DOSAGE = Decimal::fromUnits(25, 1);
            r.DPENUNITS = Decimal::parse(units)->rounded(1);
            r.TOTVALUE = Decimal::parse(value)->rounded(2);
        });
    }
};

TEST_F(DispensaryPrints, StockAsOnADateWithItsTotal)
{
    addStock("ZZZ", "40", "10.10");
    addStock("AAA", "-3", "0");
    // Many small values that binary floating point would not add exactly.
    for (int i = 0; i < 30; ++i) addStock("M" + std::to_string(10 + i), "1", "0.10");
    EXPECT_EQ(PrintDispensaryStock(ctx(), host_, Date::fromYmd(2026, 11, 30), Date::fromYmd(2026, 12, 17)),
              Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintDispensaryStock");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(findText(page, "Dispensary Stock")->align, HAlign::Centre);
    EXPECT_TRUE(findText(page, "Dispansary Item Stock as on: 30/11/2026"));
    const auto body = bodyRows(page, 30);
    ASSERT_GE(body.size(), 33u);
    EXPECT_EQ(body.front(), "AAA | Item AAA | 14 | 2.5 | -3.0");
    EXPECT_EQ(body[31], "ZZZ | Item ZZZ | 14 | 2.5 | 40.0 | 10.10");
    EXPECT_EQ(body[32], "13.10");
    EXPECT_EQ(countText(doc, "17/12/2026"), 1);
}

}  // namespace
}  // namespace vlk::test
