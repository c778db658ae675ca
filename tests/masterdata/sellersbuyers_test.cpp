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
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::masterdata;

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
        EXPECT_EQ(!refusal.has_value(), c.passes) << '"' << c.typed << '"';
        if (refusal) {
            EXPECT_EQ(*refusal, "The Buyer Member Number must be Numeric");
        }
    }
}

class SellerBuyerTest : public FlockTest {
protected:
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
    EXPECT_EQ(ctx().access<GUSER04A>().rec().BUYNUMB, 1u);
    EXPECT_EQ(ctx().access<GUSER05A>().rec().SELNUMB, 2u);

    // Two questions for a seller: the short one, then the table's own.
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), sellers_, WindowRights(nullptr, {}), second), Response::Completed);
    ASSERT_EQ(port_.messages().size(), 2u);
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
    const std::int64_t seller = addSeller("S1");
    const std::int64_t freeSeller = addSeller("S2");
    const std::int64_t buyer = addBuyer("B1");
    const std::int64_t freeBuyer = addBuyer("B2");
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

    EXPECT_EQ(deleteRecord(ctx(), sellers_, WindowRights(nullptr, {}), seller), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The Seller is Referenced in the Bought History table...\r"
                                        "The record cannot be deleted while this reference exist.");
    EXPECT_EQ(deleteRecord(ctx(), buyers_, WindowRights(nullptr, {}), buyer), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The Buyer is Referenced in the Sold History table...\r"
                                        "The record cannot be deleted while this reference exist.");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_TRUE(exists<GUSER05A>(seller));
    EXPECT_TRUE(exists<GUSER04A>(buyer));
    EXPECT_EQ(ChkSellerRefInt(ctx(), 2), ReferenceResult::Free);

    // A No to the seller's second question keeps the record.
    port_.answer(Button::Yes);
    port_.answer(Button::No);
    EXPECT_EQ(deleteRecord(ctx(), sellers_, WindowRights(nullptr, {}), freeSeller), Response::Cancelled);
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

}  // namespace
}  // namespace vlk::test
