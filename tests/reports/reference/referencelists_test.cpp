// What every reference list shares: layouts that bind only known names, and
// the "No Records" notice, with no preview, when there is nothing to list.
#include <gtest/gtest.h>

#include <functional>

#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "reports/common/layouts.h"
#include "reports/common/wholecolumns.h"
#include "reports/reference/referencelists.h"
#include "reports/referencelistfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

TEST(ReferenceListLayouts, BindOnlyKnownNames)
{
    const auto layouts = referenceListLayouts();
    ASSERT_EQ(layouts.size(), 14u);
    for (const ReportLayout* l : layouts) EXPECT_EQ(unknownBindings(*l), std::vector<std::string>{}) << l->name;
}

// A column with room for its characters as figures prints a code or a name
// typed in capitals whole, narrowed to its box, where the lists cut it (a
// buyer's code of six capitals printed as its first four).
TEST(ReferenceListLayouts, NoneCutsAColumnWithRoomForItsCharacters)
{
    for (const ReportLayout* l : referenceListLayouts())
        for (const Band& b : l->bands)
            for (const Control& c : b.controls)
                EXPECT_FALSE(cutsOrSpillsItsColumn(*l, c, standardTextMeasure())) << l->name << ": " << c.text;
}

using ReferenceLists = ReferenceListTest;

TEST_F(ReferenceLists, WithNothingToListEndWithNoRecordsAndNoPreview)
{
    const Date today = Date::fromYmd(2026, 12, 17);
    // The seeded tables emptied; a catalogued table that is not marked.
    empty<dict::GDATA02A>();
    empty<dict::GDATA01A>();
    empty<dict::GDATA00D>();
    empty<dict::GDATA00C>();
    add<dict::GDATA00C>([](auto& r) {
        r.TABNUMB = 1;
        r.TABNAME = "ADATA01A";
        r.TABSELECT = 0;
    });
    const std::vector<std::pair<std::string, std::function<Response()>>> lists{
        {"system codes", [&] { return PrintSystemCodes(ctx(), host_, today); }},
        {"breeds", [&] { return PrintBreedCodes(ctx(), host_, today); }},
        {"user codes", [&] { return PrintUserCodes(ctx(), host_, today); }},
        {"user tables", [&] { return PrintUserTableCodes(ctx(), host_, 9, today); }},
        {"classification traits", [&] { return PrintClassificationTraits(ctx(), host_, today); }},
        {"BLUP traits", [&] { return PrintRSABlupTraits(ctx(), host_, today); }},
        {"table definitions", [&] { return PrintTableDefinitions(ctx(), host_, today); }},
        {"buyers", [&] { return PrintBuyerInformation(ctx(), host_, TradeListOrder::ByName, today); }},
        {"sellers", [&] { return PrintSellerInformation(ctx(), host_, TradeListOrder::ByCode, today); }},
    };
    for (const auto& [name, print] : lists) {
        SCOPED_TRACE(name);
        port_.clear();
        expectNoRecords(print());
        EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    }
}

TEST_F(ReferenceLists, CancelInTheProgressWindowStopsWithoutAPreview)
{
    host_.cancelAtProgress(2);
    EXPECT_EQ(PrintBreedCodes(ctx(), host_, Date::fromYmd(2026, 12, 17)), Response::Cancelled);
    EXPECT_EQ(host_.progressKind(), ProgressKind::Progress);
    EXPECT_EQ(host_.procedure(), "PrintBreedCodes");
    EXPECT_EQ(host_.progressCalls(), 2);
    EXPECT_FALSE(host_.progressOpen());
    EXPECT_FALSE(host_.previewed().has_value());
    EXPECT_TRUE(port_.messages().empty());
}

}  // namespace
}  // namespace vlk::test
