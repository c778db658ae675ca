// The semen suppliers without windows: the number taken inside the write and
// the reference check over the semen stock and purchases.
#include "masterdata/semensuppliers.h"

#include <gtest/gtest.h>

#include "common/flockfixture.h"
#include "dictionary/generated/tables.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::masterdata;

// Suppliers are added through insertRecord so that they get their number inside the write, while
// stock and purchase rows are inserted directly and refer to a supplier by that number. The test
// therefore depends on the order in which suppliers are added.
class SemenSupplierTest : public FlockTest {
protected:
    std::int64_t addSupplier(const std::string& code)
    {
        auto s = ctx().access<GUSER03A>();
        s->clear();
        s.rec().SEMAGENT = code;
        s.rec().COMPNAME = "Company " + code;
        EXPECT_EQ(insertRecord(ctx(), member_, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        return s->currentRowid();
    }
    // The rows name animal 1, which the test adds beforehand. A failed ASSERT here leaves only
    // this helper, not the test that called it.
    void addStock(std::uint32_t agent)
    {
        auto s = ctx().access<ADCSS02A>();
        s->clear();
        s.rec().AGTNUMB = agent;
        s.rec().ANIMNUMB = 1;
        ASSERT_EQ(s->insert(), 0);
    }
    void addPurchase(std::uint32_t agent)
    {
        auto p = ctx().access<ADCSS03A>();
        p->clear();
        p.rec().AGTNUMB = agent;
        p.rec().ANIMNUMB = 1;
        ASSERT_EQ(p->insert(), 0);
    }

    FormMember member_ = semenSupplierMember();
};

// The ending is common to both warnings; only the table named in front of it differs.
std::string warning(const std::string& first)
{
    return first + "...\rThe record cannot be deleted while this reference exist.";
}

TEST_F(SemenSupplierTest, StockSpeaksBeforePurchasesAndAFreeSupplierGoesAfterTwoQuestions)
{
    addAnimal(1, "A-1");
    // The three cases: supplier 1 will be in stock and purchases, supplier 2 in purchases only,
    // and supplier 3 in neither.
    const std::int64_t both = addSupplier("AG1");
    const std::int64_t purchased = addSupplier("AG2");
    const std::int64_t free = addSupplier("AG3");
    EXPECT_EQ(ctx().access<GUSER03A>().rec().AGTNUMB, 3u);
    addStock(1);
    addPurchase(1);
    addPurchase(2);

    // Supplier 1 is in both tables, yet the message names the stock, so the stock is looked at
    // first. The purchases are told only for supplier 2, which has no stock.
    EXPECT_EQ(ChkSemenSupplierRefInt(ctx(), 1), ReferenceResult::Referenced);
    EXPECT_EQ(port_.lastMessage().text, warning("The Semen Supplier is Referenced in the Semen Supplier/Agents table"));
    EXPECT_EQ(deleteRecord(ctx(), member_, WindowRights(nullptr, {}), purchased), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, warning("The Semen Supplier is Referenced in the Semen Purchases table"));
    EXPECT_EQ(deleteRecord(ctx(), member_, WindowRights(nullptr, {}), both), Response::Cancelled);

    // The earlier warnings are dropped so that the count below shows just the two questions.
    port_.clear();
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member_, WindowRights(nullptr, {}), free), Response::Completed);
    EXPECT_EQ(port_.messages().size(), 2u);
    // The freed highest number is given again.
    addSupplier("AG4");
    EXPECT_EQ(ctx().access<GUSER03A>().rec().AGTNUMB, 3u);
}

}  // namespace
}  // namespace vlk::test
