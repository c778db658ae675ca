// The sellers and buyers without windows, on a new installation's data set:
// numbers taken inside the write, the history's reference checks, the
// sellers' second question and the buyer's member number.
#include "masterdata/sellersbuyers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/tables.h"
#include "masterdata/feedingpartners.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::masterdata;

// Blanks are accepted only at the end or as the whole entry: "123    " and "   " pass, " 123" does
// not. A sign or a decimal point is refused too, so the rule is digits only and not any number.
TEST(BuyerMemberNumber, BlankOrDigitsWithTrailingBlanksPass)
{
    struct Case {
        std::string typed;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"", true},       {"1234567", true}, {"123    ", true}, {" 123", false},
        {"+123", false},  {"12.5", false},   {"12a", false},    {"   ", true},
    };
    for (const Case& c : cases) {
        const auto refusal = buyerMemberRefusal(c.typed);
        // An empty result means the entry passes; the text is looked at only when there is one.
        EXPECT_EQ(!refusal.has_value(), c.passes) << '"' << c.typed << '"';
        if (refusal) {
            EXPECT_EQ(*refusal, "The Buyer Member Number must be Numeric");
        }
    }
}

// Sellers and buyers are added through insertRecord with their form member, the way that gives
// them their numbers, and are deleted through the same member so that its checks and questions
// run. Each test starts with a new fixture, so the numbers follow from the order of the calls: the
// first seller is 1, the second 2, and buyers count on their own.
class SellerBuyerTest : public FlockTest {
protected:
    // Returns the rowid, which is what deleteRecord and exists take; it is not the seller's
    // number. EXPECT is used because ASSERT cannot stand in a function that returns a value, so a
    // failed insert is reported with the last message and the test goes on.
    std::int64_t addSeller(const std::string& code)
    {
        auto s = ctx().access<GUSER05A>();
        s->clear();
        s.rec().SELLERCODE = code;
        s.rec().SELLERNAME = "Seller " + code;
        EXPECT_EQ(insertRecord(ctx(), sellers_, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        return s->currentRowid();
    }
    std::int64_t addBuyer(const std::string& code)
    {
        auto b = ctx().access<GUSER04A>();
        b->clear();
        b.rec().BUYERCODE = code;
        b.rec().BUYERNAME = "Buyer " + code;
        EXPECT_EQ(insertRecord(ctx(), buyers_, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        return b->currentRowid();
    }
    // Reads into a record of its own, so the shared record that a test may still be using is not
    // overwritten. A result of 0 means the row is stored.
    template <class Tag>
    bool exists(std::int64_t rowid)
    {
        RecordPtr r = makeRecord(Tag::decl());
        return ctx().manager(Tag::decl()).readStored(rowid, r.get()) == 0;
    }

    FormMember sellers_ = sellerMember();
    FormMember buyers_ = buyerMember();
};

TEST_F(SellerBuyerTest, NumbersStartAtOneAndTheHighestFreedIsGivenAgain)
{
    addSeller("S1");
    const std::int64_t second = addSeller("S2");
    addBuyer("B1");
    // The shared record still holds the last insert, so its number can be read without a fetch.
    // The buyer gets 1 although two sellers were added before.
    EXPECT_EQ(ctx().access<GUSER04A>().rec().BUYNUMB, 1u);
    EXPECT_EQ(ctx().access<GUSER05A>().rec().SELNUMB, 2u);

    // Two questions for a seller: the short one, then the table's own.
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), sellers_, WindowRights(nullptr, {}), second), Response::Completed);
    ASSERT_EQ(port_.messages().size(), 2u);
    // With S2 gone the highest seller number left is 1, so S3 is given 2 again.
    addSeller("S3");
    EXPECT_EQ(ctx().access<GUSER05A>().rec().SELNUMB, 2u);

    // A duplicate code is refused; the record keeps what was typed.
    auto s = ctx().access<GUSER05A>();
    s->clear();
    s.rec().SELLERCODE = "S1";
    EXPECT_NE(insertRecord(ctx(), sellers_, WindowRights(nullptr, {})), 0);
}

TEST_F(SellerBuyerTest, APartyTheHistoryNamesIsRefusedAndAFreeOneGoes)
{
    // The order fixes the numbers the history rows below refer to: S1 and B1 become 1, S2 and B2
    // become 2.
    const std::int64_t seller = addSeller("S1");
    const std::int64_t freeSeller = addSeller("S2");
    const std::int64_t buyer = addBuyer("B1");
    const std::int64_t freeBuyer = addBuyer("B2");
    // The history rows are inserted straight through their tables; they only have to name seller 1
    // and buyer 1.
    auto bought = ctx().access<ADHIS01D>();
    bought->clear();
    bought.rec().HISNUMB = 10;
    bought.rec().SELNUMB = 1;
    ASSERT_EQ(bought->insert(), 0);
    auto sold = ctx().access<ADHIS01C>();
    sold->clear();
    sold.rec().HISNUMB = 11;
    sold.rec().BUYNUMB = 1;
    ASSERT_EQ(sold->insert(), 0);

    // No answer is prepared, because the reference check refuses the delete before any question is
    // asked.
    EXPECT_EQ(deleteRecord(ctx(), sellers_, WindowRights(nullptr, {}), seller), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The Seller is Referenced in the Bought History table...\r"
                                        "The record cannot be deleted while this reference exist.");
    EXPECT_EQ(deleteRecord(ctx(), buyers_, WindowRights(nullptr, {}), buyer), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The Buyer is Referenced in the Sold History table...\r"
                                        "The record cannot be deleted while this reference exist.");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_TRUE(exists<GUSER05A>(seller));
    EXPECT_TRUE(exists<GUSER04A>(buyer));
    // The check takes the seller's number, here S2's, and not the rowid.
    EXPECT_EQ(ChkSellerRefInt(ctx(), 2), ReferenceResult::Free);

    // A No to the seller's second question keeps the record.
    port_.answer(Button::Yes);
    port_.answer(Button::No);
    EXPECT_EQ(deleteRecord(ctx(), sellers_, WindowRights(nullptr, {}), freeSeller), Response::Cancelled);
    // The last message carries the table's own caption, which shows that the No went to the second
    // question and not to the first.
    EXPECT_EQ(port_.lastMessage().caption, "Confirm Delete");
    EXPECT_TRUE(exists<GUSER05A>(freeSeller));
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), sellers_, WindowRights(nullptr, {}), freeSeller), Response::Completed);
    EXPECT_FALSE(exists<GUSER05A>(freeSeller));
    // A buyer goes after one question.
    port_.clear();
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), buyers_, WindowRights(nullptr, {}), freeBuyer), Response::Completed);
    EXPECT_EQ(port_.messages().size(), 1u);
    EXPECT_FALSE(exists<GUSER04A>(freeBuyer));
}

// A seller, buyer or feeding-material partner saved without its code is
// refused with a warning that names the code, before anything is written;
// with a code it is stored.
TEST_F(SellerBuyerTest, APartnerWithoutItsCodeIsRefused)
{
    // The code field is held by its id, so one loop can fill and check four different tables.
    struct Case {
        FormMember member;
        FieldId code;
        std::string warning;
    };
    const Case cases[] = {
        {sellerMember(), GUSEL::SELLERCODE, "The Seller Code cannot be blank"},
        {buyerMember(), GUBUY::BUYERCODE, "The Buyer Code cannot be blank"},
        {feedingPartnerMember(FeedingPartner::Supplier), GUSUP::SUPCODE,
         "The Feeding Material Supplier Code cannot be blank"},
        {feedingPartnerMember(FeedingPartner::Buyer), GUFMB::BUYCODE, "The Feeding Material Buyer Code cannot be blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        const TableDecl& table = *c.member.table;
        TableManager& manager = ctx().manager(table);
        // Blanks only must be refused just like an empty code.
        for (const char* code : {"", "   "}) {
            manager.clear();
            setFieldValue(table, manager.record(), c.code.index, 0, FieldValue(std::string(code)));
            std::optional<RecordRefusal> refused;
            // This form of the call also hands back the refusal, so the test can check which field
            // it points at.
            EXPECT_NE(insertRecord(ctx(), c.member, WindowRights(nullptr, {}), refused), 0);
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->field.index, c.code.index);
            EXPECT_EQ(port_.lastMessage().text, c.warning);
            EXPECT_EQ(port_.lastMessage().caption, "Warning");
            // The table was empty at the start, so a count of 0 proves that the refusal came
            // before the write.
            EXPECT_EQ(manager.recordCount(), 0);
        }
        // The same table with a code filled in stores one record, which shows that the blank code
        // was the only obstacle.
        manager.clear();
        setFieldValue(table, manager.record(), c.code.index, 0, FieldValue(std::string("X1")));
        EXPECT_EQ(insertRecord(ctx(), c.member, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        EXPECT_EQ(manager.recordCount(), 1);
    }
}

}  // namespace
}  // namespace vlk::test
