// The buyer and seller lists: by code or by name, as the browse shows them.
#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "reports/reference/tradelists.h"
#include "reports/referencelistfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// Puts the same parties in the buyer and the seller table, prints each list to a preview and reads
// the page back as rows of text or as single items. Both printers share one signature, so a loop
// can hold either as a function pointer and check it alike. The procedure name and the preview are
// read from the host after each print, before the next one starts.
const Date kTradeListsToday = Date::fromYmd(2026, 12, 17);

class TradeLists : public ReferenceListTest {
protected:
    // The same three parties in both tables; the second has no numbers at all.
    void addParties()
    {
        // The codes run B01, B02, B03 while the names sort Alpha, Mike, Zulu, so a list that
        // ignored its order argument would fail one of the two checks.
        const std::vector<std::array<const char*, 3>> parties{
            {"B01", "Zulu Farms", "012 345 6789"}, {"B02", "Alpha Trust", ""}, {"B03", "Mike Smit", "021 000 1111"}};
        std::uint32_t n = 0;
        for (const auto& [code, name, tel] : parties) {
            ++n;
            // The telephone decides all three numbers. B02 has none, so its cell and fax are empty
            // too, and since rows() joins only texts that exist, the party reads back as "B02 |
            // Alpha Trust".
            const bool numbers = *tel != '\0';
            // Buyer and seller records name these four fields alike, so one generic lambda fills
            // both.
            auto contact = [&](auto& r) {
                r.TELNUMBER = tel;
                r.CELLNUMBER = numbers ? "082 1" : "";
                r.FAXNUMBER = numbers ? "086 2" : "";
                r.EMAIL = "farm@example.org";
            };
            add<dict::GUSER04A>([&](auto& r) {
                r.BUYNUMB = n;
                r.BUYERCODE = code;
                r.BUYERNAME = name;
                r.BUYMEMBER = "M123456";
                contact(r);
            });
            add<dict::GUSER05A>([&](auto& r) {
                r.SELNUMB = n;
                r.SELLERCODE = code;
                r.SELLERNAME = name;
                contact(r);
            });
        }
    }
};

TEST_F(TradeLists, ByCodeOrByNameUnderTheirHeadings)
{
    addParties();
    const Rows byCode{"B01 | Zulu Farms | 012 345 6789 | 082 1 | 086 2", "B02 | Alpha Trust",
                      "B03 | Mike Smit | 021 000 1111 | 082 1 | 086 2"};
    // Alpha, Mike, Zulu: the same rows at indexes 1, 2 and 0.
    const Rows byName{byCode[1], byCode[2], byCode[0]};
    using Print = Response (*)(DataContext&, ReportHost&, TradeListOrder, Date);
    const struct {
        Print print;
        std::string word;
    } lists[] = {{PrintBuyerInformation, "Buyer"}, {PrintSellerInformation, "Seller"}};
    for (const auto& list : lists) {
        // The second text starts with a blank, so "Buyer" and " Code" join to "Buyer Code" in the
        // trace and in the expected sort line.
        const std::tuple<TradeListOrder, const char*, Rows> orders[] = {{TradeListOrder::ByCode, " Code", byCode},
                                                                        {TradeListOrder::ByName, " Name", byName}};
        for (const auto& [order, sortedOn, body] : orders) {
            SCOPED_TRACE(list.word + sortedOn);
            EXPECT_EQ(list.print(ctx(), host_, order, kTradeListsToday), Response::Completed);
            EXPECT_EQ(host_.procedure(), "Print" + list.word + "Information");
            const PageDocument& doc = previewed();
            ASSERT_EQ(doc.pageCount(), 1u);
            const Page& page = doc.pages[0];
            EXPECT_EQ(findText(page, list.word + " Information")->align, HAlign::Centre);
            // A band includes its top but not its bottom, so a text at exactly 30 mm counts as
            // body and not as heading.
            EXPECT_EQ(bodyRows(page, 19, 30),
                      (Rows{"Report Sorted on " + list.word + sortedOn,
                            "Code | Name | Telephone Number | Cell Number | Fax Number"}));
            EXPECT_EQ(bodyRows(page, 30, 270), body);
            // Kept with the party, never printed.
            EXPECT_EQ(countText(doc, "M123456"), 0);
            EXPECT_EQ(countText(doc, "farm@example.org"), 0);
        }
    }
}

// A code and a name as long as they are typed, in wide capitals, print
// whole, each ending before the column after it.
TEST_F(TradeLists, TheLongestCodeAndNamePrintWholeBeforeTheNumbers)
{
    // Parentheses matter: braces would make two-character strings, as the values would be read as
    // a list of characters.
    const std::string code(6, 'W'), name(40, 'W');
    add<dict::GUSER04A>([&](auto& r) {
        r.BUYNUMB = 1;
        r.BUYERCODE = code;
        r.BUYERNAME = name;
        r.TELNUMBER = "+27 (0)12 345 6789 0";
    });
    add<dict::GUSER05A>([&](auto& r) {
        r.SELNUMB = 1;
        r.SELLERCODE = code;
        r.SELLERNAME = name;
        r.TELNUMBER = "+27 (0)12 345 6789 0";
    });
    using Print = Response (*)(DataContext&, ReportHost&, TradeListOrder, Date);
    for (Print print : {Print(PrintBuyerInformation), Print(PrintSellerInformation)}) {
        ASSERT_EQ(print(ctx(), host_, TradeListOrder::ByCode, kTradeListsToday), Response::Completed);
        const Page& page = previewed().pages.at(0);
        const TextItem* shownCode = findText(page, code);
        const TextItem* shownName = findText(page, name);
        const TextItem* tel = findText(page, "+27 (0)12 345 6789 0");
        ASSERT_NE(shownCode, nullptr) << host_.procedure();
        ASSERT_NE(shownName, nullptr) << host_.procedure();
        ASSERT_NE(tel, nullptr);
        // The right edge is the left edge plus the width in the font the item was printed with, so
        // a narrowed text is measured as it stands. Merely touching the next column fails too.
        EXPECT_LT(shownCode->x + host_.measure().width(code, shownCode->font), shownName->x) << host_.procedure();
        EXPECT_LT(shownName->x + host_.measure().width(name, shownName->font), tel->x) << host_.procedure();
    }
}

}  // namespace
}  // namespace vlk::test
