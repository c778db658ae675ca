// The feeding-material suppliers and buyers without windows: numbers taken
// inside the write, the other-data-sets question, and the reference checks
// over the feeding materials, purchases and sales.
#include "masterdata/feedingpartners.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/tables.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::masterdata;

// Builds the full refusal text from its first sentence, which names the table that holds the
// reference.
std::string warning(const std::string& first)
{
    return first + "...\rThe record cannot be deleted while this reference exist.";
}

// Suppliers and buyers go through insertRecord, which numbers them, while materials, purchases and
// sales are inserted directly with the numbers a test needs.
class FeedingPartnerTest : public FlockTest {
protected:
    std::int64_t addSupplier(const std::string& code)
    {
        auto s = ctx().access<GUSER15A>();
        s->clear();
        s.rec().SUPCODE = code;
        s.rec().SUPCOMP = "Company " + code;
        // SUPNUMB is not set here; insertRecord assigns it within the write.
        EXPECT_EQ(insertRecord(ctx(), suppliers_, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        return s->currentRowid();
    }
    // A 0 for either supplier means that the material names none in that place.
    void addMaterial(std::uint32_t number, std::uint16_t primary, std::uint16_t secondary)
    {
        auto m = ctx().access<GUSER16A>();
        m->clear();
        m.rec().MATNUMB = number;
        m.rec().MATCODE = "M" + std::to_string(number);
        m.rec().PRISUPP = primary;
        m.rec().SECSUPP = secondary;
        ASSERT_EQ(m->insert(), 0);
    }
    void addPurchase(std::uint16_t supplier)
    {
        auto p = ctx().access<GUSER16C>();
        p->clear();
        p.rec().MATNUMB = 1;
        p.rec().SUPNUMB = supplier;
        ASSERT_EQ(p->insert(), 0);
    }

    FormMember suppliers_ = feedingPartnerMember(FeedingPartner::Supplier);
    FormMember buyers_ = feedingPartnerMember(FeedingPartner::Buyer);
};

TEST_F(FeedingPartnerTest, SuppliersAreRefusedByMaterialsBeforePurchases)
{
    for (const char* code : {"S1", "S2", "S3", "S4"}) addSupplier(code);
    // A new access shows the record of the last insert, so this is the number S4 received, the
    // fourth in a row from 1.
    EXPECT_EQ(ctx().access<GUSER15A>().rec().SUPNUMB, 4);
    addMaterial(1, 0, 2);    // supplier 2 only as the secondary supplier
    addMaterial(2, 1, 0);
    addPurchase(1);          // supplier 1 in a material and a purchase
    addPurchase(3);

    const std::string materials = warning("The Feeding Material Supplier is Referenced in the Feeding Material table");
    struct Case {
        std::uint16_t supplier;
        ReferenceResult result;
        std::string message;
    };
    // Supplier 1 is named by a material and by a purchase but gets the materials message, which
    // shows that materials are checked first. Supplier 4 is named nowhere.
    const std::vector<Case> cases = {
        {1, ReferenceResult::Referenced, materials},
        {2, ReferenceResult::Referenced, materials},
        {3, ReferenceResult::Referenced,
         warning("The Feeding Material Supplier is Referenced in the Feeding Material Purchases table")},
        {4, ReferenceResult::Free, ""},
    };
    for (const Case& c : cases) {
        // Drops the messages of the case before, or the check for silence on a free supplier would
        // fail.
        port_.clear();
        EXPECT_EQ(ChkFeedingMaterialSupplierRefInt(ctx(), c.supplier), c.result) << c.supplier;
        if (c.result == ReferenceResult::Referenced)
            EXPECT_EQ(port_.lastMessage().text, c.message) << c.supplier;
        else
            EXPECT_TRUE(port_.messages().empty());
    }
}

TEST_F(FeedingPartnerTest, ABuyerASaleNamesIsRefusedAndAFreeOneGoes)
{
    auto b = ctx().access<GUSER15B>();
    std::vector<std::int64_t> rows;
    for (const char* code : {"B1", "B2"}) {
        b->clear();
        b.rec().BUYCODE = code;
        ASSERT_EQ(insertRecord(ctx(), buyers_, WindowRights(nullptr, {})), 0);
        // Row ids are kept because deleteRecord goes by the row, whereas the sale below refers to
        // the buyer's number.
        rows.push_back(b->currentRowid());
    }
    EXPECT_EQ(b.rec().BUYNUMB, 2);
    auto sale = ctx().access<GUSER16E>();
    sale->clear();
    sale.rec().MATNUMB = 1;
    // Buyer 1 is B1, the first one inserted.
    sale.rec().BUYNUMB = 1;
    ASSERT_EQ(sale->insert(), 0);

    EXPECT_EQ(deleteRecord(ctx(), buyers_, WindowRights(nullptr, {}), rows[0]), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text,
              warning("The Feeding Material Buyer is Referenced in the Feeding Material Buyer table"));
    // Set before the call, as the question comes up during the delete.
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), buyers_, WindowRights(nullptr, {}), rows[1]), Response::Completed);
    // The question is still the last message, so a completed delete adds nothing after it.
    EXPECT_EQ(port_.lastMessage().text, "Are you sure you want to delete the highlighted record?");
}

}  // namespace
}  // namespace vlk::test
