/*
 * Fills two work tables, mortality categories and the reasons under them, and checks what a user's
 * pick from them amounts to. The fixture reads both tables back in key order through the shared
 * context. For the pick it puts records straight into the table buffers, because the choice is
 * taken from there. One test walks the rows through fill, refill and emptying, the other needs no
 * stored rows at all.
 */
#include "common/selection/mortalityreasons.h"

#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "common/selection/selectionfixture.h"

namespace vlk::common {
namespace {

using namespace vlk::dict;

class MortalityReasonsTest : public test::SelectionTest {
protected:
    std::vector<WRK5::Record> categories()
    {
        std::vector<WRK5::Record> out;
        auto rows = ctx().access<WRKTAB05>();
        rows->clear();
        rows->setOrder(WRK5::MOCCCODEK);
        while (rows->next() == 0) out.push_back(rows.rec());
        return out;
    }
    std::vector<WRK6::Record> reasons()
    {
        std::vector<WRK6::Record> out;
        auto rows = ctx().access<WRKTAB06>();
        rows->clear();
        rows->setOrder(WRK6::TABNUMBMORCCODEK);
        while (rows->next() == 0) out.push_back(rows.rec());
        return out;
    }
    // Nothing is inserted here: access hands out the buffer that belongs to the context, so the
    // two records are still there when the choice is worked out.
    MortalityChoice choose(const WRK5::Record& category, const WRK6::Record& reason)
    {
        ctx().access<WRKTAB05>().rec() = category;
        ctx().access<WRKTAB06>().rec() = reason;
        return chosenMortalityReason(ctx());
    }
};

TEST_F(MortalityReasonsTest, ListsEveryCategoryWithItsOwnReasonsAndLeavesNothingBehind)
{
    const std::uint16_t disease = codeNumber("MOCC", "DIG");
    ASSERT_NE(disease, 0);
    addUserCode(501, "DIG", "PNE", "Pneumonia");
    addUserCode(502, "DIG", "ENT", "Enterotoxaemia");
    // This code must be passed over. A fill that took user codes of any category would list three
    // reasons below instead of two.
    addUserCode(503, "XYZ", "OTH", "Not a mortality category");

    fillMortalityReasonRows(ctx());
    const auto cats = categories();
    ASSERT_FALSE(cats.empty());
    const auto dis = std::find_if(cats.begin(), cats.end(), [](const WRK5::Record& r) { return r.MOCCCODE == "DIG"; });
    ASSERT_NE(dis, cats.end());
    EXPECT_EQ(dis->TABNUMB, disease);
    EXPECT_EQ(dis->MOCCNUMB, disease);

    const auto listed = reasons();
    ASSERT_EQ(listed.size(), 2u);
    // PNE was added first, yet ENT leads, so the order comes from the reason code and not from the
    // user code number or the insertion.
    EXPECT_EQ(listed[0].MORCCODE, "ENT");
    EXPECT_EQ(listed[1].MORCCODE, "PNE");
    for (const auto& r : listed) EXPECT_EQ(r.TABNUMB, disease);
    // The fill must close whatever transaction it opens, or later writes would land inside it.
    EXPECT_EQ(db().transactionDepth(), 0);

    // A second fill starts afresh rather than adding to the lists.
    fillMortalityReasonRows(ctx());
    EXPECT_EQ(categories().size(), cats.size());
    EXPECT_EQ(reasons().size(), 2u);

    emptyMortalityReasonRows(ctx());
    EXPECT_TRUE(categories().empty());
    EXPECT_TRUE(reasons().empty());
}

TEST_F(MortalityReasonsTest, TheChoiceCountsAReasonOnlyUnderItsOwnCategoryAndNeverForUnknown)
{
    WRK5::Record category{};
    category.TABNUMB = 7;
    category.MOCCCODE = "DIG";
    WRK6::Record reason{};
    reason.TABNUMB = 7;
    reason.MORCNUMB = 501;

    const MortalityChoice own = choose(category, reason);
    EXPECT_EQ(own.category, 7);
    EXPECT_EQ(own.reason, 501);

    reason.TABNUMB = 8;   // listed under another category
    EXPECT_EQ(choose(category, reason).reason, 0);

    // The reason belongs to category 7 again, so only the code UNK can drop it: 7 and 501 give 7
    // and 0.
    category.MOCCCODE = "UNK";
    reason.TABNUMB = 7;
    const MortalityChoice unknown = choose(category, reason);
    EXPECT_EQ(unknown.category, 7);
    EXPECT_EQ(unknown.reason, 0);

    EXPECT_EQ(choose(WRK5::Record{}, WRK6::Record{}).category, 0);
}

}  // namespace
}  // namespace vlk::common
