// Buyers and sellers of a history transaction: which transactions take
// them, the co-owner rules over the other rows, the primary owner, and rows
// without a key of their own changed and deleted one at a time.
#include <gtest/gtest.h>

#include <string>

#include "animals/animalrecordsfixture.h"
#include "animals/buyersellers.h"
#include "animals/historybrowse.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "support/refusedwrite.h"
#include "support/samerecord.h"

namespace vlk::test {
namespace {

using animals::FieldResult;
using animals::Party;
using animals::PartyControl;
using animals::PartyForm;

// Drives the buyer and seller form in the order a user would: open it on a transaction, accept a
// transfer code, accept a party code, run the OK checks, save. Results are then read back from the
// stored rows and from the messages collected by port_. Rows have no key of their own, so a change
// or delete names its row by the rowid taken from an earlier listing or form. The tests share one
// ewe and a small set of buyers and a seller, and each adds the transactions it needs.
constexpr std::uint32_t kEwe = 5;

class BuyerSellerTest : public AnimalRecordsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it creates the flock and breed rows that the stored ewe
        // refers to.
        AnimalRecordsTest::SetUp();
        addStored(kEwe, "EWE-5", "001");
        for (std::uint32_t b : {1u, 2u, 3u}) {
            auto buyer = ctx().access<dict::GUSER04A>();
            buyer->clear();
            buyer.rec().BUYNUMB = b;
            buyer.rec().BUYERCODE = "B" + std::to_string(b);
            buyer.rec().BUYERNAME = "Buyer " + std::to_string(b);
            ASSERT_EQ(buyer->insert(), 0);
        }
        auto seller = ctx().access<dict::GUSER05A>();
        seller->clear();
        seller.rec().SELNUMB = 1;
        seller.rec().SELLERCODE = "S1";
        // 42 characters, longer than the 30 the seller list shows, so the first test can see the
        // name cut.
        seller.rec().SELLERNAME = std::string(36, 'x') + " Farms";
        ASSERT_EQ(seller->insert(), 0);
    }

    // The cancellation code decides which party the transaction takes: in these tests 012 takes
    // buyers, 020 a seller and 011 neither a buyer nor a message-free refusal.
    void addTransaction(std::uint32_t number, const std::string& code)
    {
        auto h = ctx().access<dict::ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = number;
        h.rec().ANIMNUMB = kEwe;
        h.rec().CANCODE = codeNumber("CANC", code);
        h.rec().CNOTTYPE = "N";
        h.rec().CNOTFLAG = "U";
        ASSERT_EQ(h->insert(), 0);
    }
    // Gives no form when the transaction doesn't take that party. A rowid of 0 goes with an
    // insert; a change needs the rowid of a stored row.
    std::optional<PartyForm> open(Party party, Request request, std::uint32_t transaction, std::int64_t rowid = 0)
    {
        return animals::openParty(ctx(), party, request, transaction, rowid, kEwe, port_);
    }
    // A buyer row entered through the form.
    int enter(std::uint32_t transaction, const std::string& transfer, const std::string& buyer, bool primary = false,
              std::int64_t price = 0)
    {
        // Returns -1 when no form opens, -2 when the OK checks refuse, otherwise the result of the
        // save, where 0 means stored. Tests can so tell a rule's refusal from a failed write.
        auto form = open(Party::Buyer, Request::Insert, transaction);
        EXPECT_TRUE(form);
        if (!form) return -1;
        EXPECT_EQ(animals::acceptTransferCode(ctx(), *form, transfer).result, FieldResult::Accepted);
        EXPECT_EQ(animals::acceptPartyCode(ctx(), *form, buyer).result, FieldResult::Accepted);
        // Under a single buyer's code the form has already set and locked the primary mark, so the
        // caller's wish is applied only where a user could change it.
        if (!form->primaryLocked) form->buyer.PRMOWNER = primary ? 1 : 0;
        // The price is given in cents: 50000 is 500.00.
        form->buyer.PRICE = Decimal::fromUnits(price, 2);
        if (animals::partyOkChecks(ctx(), *form, port_).result != FieldResult::Accepted) return -2;
        return animals::saveParty(ctx(), *form, "owner", port_);
    }
};

// Buyers are taken only by a test station, a sale or a cull; a seller only
// by a purchase; transaction 0 opens nothing, silently.
TEST_F(BuyerSellerTest, WhichTransactionsTakeBuyersAndSellers)
{
    addTransaction(1, "011");
    addTransaction(2, "020");
    addTransaction(3, "012");
    EXPECT_FALSE(open(Party::Buyer, Request::Insert, 1));
    EXPECT_EQ(port_.lastMessage().text, "The History Header record is not a \"Test Station\", \"Sold\" or \"Culled\" "
                                        "Transaction...\r\rBuyer Particulars are Applicable only to these Cancellation "
                                        "codes");
    // The purchase is refused for a buyer here and accepted for a seller below, so the refusal
    // depends on the party and not on the transaction alone.
    EXPECT_FALSE(open(Party::Buyer, Request::Insert, 2));
    EXPECT_FALSE(open(Party::Seller, Request::Insert, 3));
    EXPECT_EQ(port_.lastMessage().text, "The History Header record is not a 'Bought' Transaction...\r\rSeller "
                                        "Particulars are Applicable only to this Cancellation code");
    // The count is taken before the call because the earlier refusals have already left messages;
    // only an unchanged count proves silence.
    const std::size_t told = port_.messages().size();
    EXPECT_FALSE(open(Party::Buyer, Request::Insert, 0));
    EXPECT_EQ(port_.messages().size(), told);
    auto form = open(Party::Seller, Request::Insert, 2);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->caption, "Add a Seller Record for: EWE-5");
    // Sellers have transfer codes of their own: "1" here, where buyers use codes such as "001".
    ASSERT_EQ(animals::acceptTransferCode(ctx(), *form, "1").result, FieldResult::Accepted);
    ASSERT_EQ(animals::acceptPartyCode(ctx(), *form, "S1").result, FieldResult::Accepted);
    ASSERT_EQ(animals::partyOkChecks(ctx(), *form, port_).result, FieldResult::Accepted);
    ASSERT_EQ(animals::saveParty(ctx(), *form, "owner", port_), 0);
    const auto sellers = animals::sellerRows(ctx(), 2);
    ASSERT_EQ(sellers.size(), 1u);
    // Only the 30 leading x's are left; " Farms" starts at position 37 and is lost.
    EXPECT_EQ(sellers[0].name, std::string(30, 'x'));
}

// A single buyer is the primary owner and stays alone; co-owners share one
// transfer code; a price belongs on the primary owner's row.
TEST_F(BuyerSellerTest, TheCoOwnerRules)
{
    addTransaction(1, "012");
    auto single = open(Party::Buyer, Request::Insert, 1);
    // Accepting 001 is enough to lock the primary mark, before any buyer is chosen.
    ASSERT_EQ(animals::acceptTransferCode(ctx(), *single, "001").result, FieldResult::Accepted);
    EXPECT_TRUE(single->primaryLocked);
    EXPECT_EQ(single->buyer.PRMOWNER, 1);
    // No buyer code has been accepted yet, so the checks send the focus to that control.
    EXPECT_EQ(animals::partyOkChecks(ctx(), *single, port_).focus, PartyControl::PartyCode);
    ASSERT_EQ(enter(1, "001", "B1"), 0);
    // B1 already stands under 001, so the checks refuse a second buyer and nothing is saved.
    EXPECT_EQ(enter(1, "001", "B2"), -2);
    EXPECT_EQ(port_.lastMessage().text, "There can be only own Buyer for the Selected Transfer Code");

    addTransaction(2, "012");
    // A missing primary owner is only a reminder: the message appears, yet the result is 0 and the
    // row is stored.
    ASSERT_EQ(enter(2, "002", "B1", false, 0), 0);
    EXPECT_EQ(port_.lastMessage().text, "\"One\" of the Co-Owners/Users must be marked as the Primary Owner\r\rHis "
                                        "particulars will be used by the Electronic Notification Function...");
    // A price on a row that isn't the primary owner's doesn't block the save either. Its message
    // is read one before the last, since another message follows it.
    ASSERT_EQ(enter(2, "002", "B2", false, 50000), 0);
    EXPECT_EQ(port_.messages()[port_.messages().size() - 2].text, "Enter the total Selling Price on the record of the "
                                                                  "Primary Buyer");
    // The stored rows carry 002, so 003 is refused, unlike the two reminders above.
    EXPECT_EQ(enter(2, "003", "B3"), -2);
    EXPECT_EQ(port_.lastMessage().text, "The Transfer Code for all the Co-Owner/User\rTransactions must all be the "
                                        "same code...");
    const auto buyers = animals::buyerRows(ctx(), 2);
    // Two rows, not three: the refused B3 left nothing behind.
    ASSERT_EQ(buyers.size(), 2u);
    // The 500.00 typed for B2 was not kept; the row holds zero.
    EXPECT_EQ(buyers[1].rec.PRICE, Decimal::fromUnits(0, 2));
    EXPECT_EQ(buyers[0].transferCode, "002");

    // The single buyer's rule guards a new row: a co-owner's row changed to a
    // single buyer's code is stored beside the other.
    auto changed = open(Party::Buyer, Request::Change, 2, buyers[1].rowid);
    ASSERT_TRUE(changed);
    ASSERT_EQ(animals::acceptTransferCode(ctx(), *changed, "001").result, FieldResult::Accepted);
    ASSERT_EQ(animals::partyOkChecks(ctx(), *changed, port_).result, FieldResult::Accepted) << port_.lastMessage().text;
    ASSERT_EQ(animals::saveParty(ctx(), *changed, "owner", port_), 0);
    EXPECT_EQ(animals::buyerRows(ctx(), 2)[1].transferCode, "001");
    // Looks at all messages of the test so far: a message shown with a transaction open would hold
    // it while the user reads.
    expectNothingShownInTransaction();

    // A transaction with buyers is not deleted.
    port_.answer(Button::Yes);
    // The queued Yes makes sure that a Cancelled result comes from the buyers on the transaction
    // and not from the user's answer.
    EXPECT_EQ(animals::deleteHistory(ctx(), users(), 2), Response::Cancelled);
    // Both transactions added above are still there.
    EXPECT_EQ(rowsIn(dict::ADHIS01A_decl), 2);
}

// The only co-owner's row changes its transfer code: the check looks at the
// transaction's other rows, of which there are none.
TEST_F(BuyerSellerTest, TheOnlyCoOwnerChangesItsTransferCode)
{
    addTransaction(1, "012");
    // Entered as primary owner, so the later change concerns the transfer code alone.
    ASSERT_EQ(enter(1, "002", "B1", true), 0);
    const auto rows = animals::buyerRows(ctx(), 1);
    ASSERT_EQ(rows.size(), 1u);
    auto form = open(Party::Buyer, Request::Change, 1, rows[0].rowid);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->caption, "Edit Buyer Record for: EWE-5");
    // A form opened for change shows the codes as text, looked up from what the row stores.
    EXPECT_EQ(form->TRFCODE, "002");
    EXPECT_EQ(form->partyCode, "B1");
    // If the check counted the row being edited among the others, its stored 002 would clash with
    // 003 and the change would be refused.
    ASSERT_EQ(animals::acceptTransferCode(ctx(), *form, "003").result, FieldResult::Accepted);
    ASSERT_EQ(animals::partyOkChecks(ctx(), *form, port_).result, FieldResult::Accepted);
    ASSERT_EQ(animals::saveParty(ctx(), *form, "owner", port_), 0);
    EXPECT_EQ(animals::buyerRows(ctx(), 1)[0].transferCode, "003");
    // Still one row: the change rewrote it and didn't add a second.
    EXPECT_EQ(rowsIn(dict::ADHIS01C_decl), 1);
}

// Two rows alike in every value: a change and a delete each touch the one
// row named, and a row changed meanwhile is not overwritten.
TEST_F(BuyerSellerTest, TwoRowsWithEqualValuesChangeSeparately)
{
    addTransaction(1, "012");
    // Both entries are the same buyer, code and zero price, neither of them primary, so only the
    // rowid tells them apart.
    ASSERT_EQ(enter(1, "002", "B1"), 0);
    ASSERT_EQ(enter(1, "002", "B1"), 0);
    auto rows = animals::buyerRows(ctx(), 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rec.BUYNUMB, rows[1].rec.BUYNUMB);

    auto first = open(Party::Buyer, Request::Change, 1, rows[0].rowid);
    ASSERT_TRUE(first);
    first->buyer.PRMOWNER = 1;
    first->buyer.PRICE = Decimal::fromUnits(120000, 2);
    first->buyer.Remarks = "Primary";
    ASSERT_EQ(animals::partyOkChecks(ctx(), *first, port_).result, FieldResult::Accepted);
    ASSERT_EQ(animals::saveParty(ctx(), *first, "owner", port_), 0);
    rows = animals::buyerRows(ctx(), 1);
    int primary = 0;
    // A write that found its row by values would mark both rows and give 2.
    for (const auto& r : rows) primary += r.primary ? 1 : 0;
    EXPECT_EQ(primary, 1);

    // Both forms read the same stored row before either saves, as two sessions would. The one
    // saved second holds an outdated copy.
    auto stale = open(Party::Buyer, Request::Change, 1, first->rowid);
    auto other = open(Party::Buyer, Request::Change, 1, first->rowid);
    other->buyer.Remarks = "Theirs";
    ASSERT_EQ(animals::saveParty(ctx(), *other, "clerk", port_), 0);
    stale->buyer.Remarks = "Mine";
    EXPECT_EQ(animals::saveParty(ctx(), *stale, "owner", port_), ErrorCode::ChangedByOther);
    // The refusal also refreshes the form's copy of the row as read, so the user can be shown the
    // other's values and a later OK compares with them.
    EXPECT_EQ(stale->buyerAsRead.Remarks, "Theirs");

    port_.answer(Button::Yes);
    // Deletes the row made primary above; finding no primary mark on the row that remains proves
    // that the named one went.
    EXPECT_EQ(animals::deleteParty(ctx(), users(), Party::Buyer, first->rowid, port_), Response::Completed);
    rows = animals::buyerRows(ctx(), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].primary);
    // Answering No leaves the row in place, so the count below stays at 1.
    port_.answer(Button::No);
    EXPECT_EQ(animals::deleteParty(ctx(), users(), Party::Buyer, rows[0].rowid, port_), Response::Cancelled);
    EXPECT_EQ(rowsIn(dict::ADHIS01C_decl), 1);
}

// OK refused inside its write scope leaves the row as typed, its stamp not
// taken: a buyer another user changed meanwhile, a seller whose write fails;
// OK again, once told or once the write goes, stores what was typed.
TEST_F(BuyerSellerTest, ARefusedWriteLeavesTheRowAsTypedForOkAgain)
{
    addTransaction(1, "012");
    addTransaction(2, "020");
    ASSERT_EQ(enter(1, "001", "B1"), 0);
    // These two steps make up one press of OK. They are kept apart because the refusal under test
    // comes from the save, after the checks have passed.
    const auto ok = [&](PartyForm& f) {
        return animals::partyOkChecks(ctx(), f, port_).result == FieldResult::Accepted;
    };
    const auto save = [&](PartyForm& f) { return animals::saveParty(ctx(), f, "clerk", port_); };
    // Compares both records whichever party is used, so a refused save that touched the user stamp
    // or another field is reported by field name.
    const auto asTyped = [](const PartyForm& typed, const PartyForm& now) {
        EXPECT_EQ(differingFields(dict::ADHIS01C_decl, typed.buyer, now.buyer), std::vector<std::string>{});
        EXPECT_EQ(differingFields(dict::ADHIS01D_decl, typed.seller, now.seller), std::vector<std::string>{});
        EXPECT_EQ(now.rowid, typed.rowid);
        EXPECT_EQ(now.partyCode, typed.partyCode);
    };

    const std::int64_t rowid = animals::buyerRows(ctx(), 1)[0].rowid;
    // Read before the other user's change is stored, which makes this copy outdated by the time of
    // the first OK.
    auto buyer = open(Party::Buyer, Request::Change, 1, rowid);
    ASSERT_TRUE(buyer);
    buyer->buyer.Remarks = "Mine";
    buyer->buyer.PRICE = Decimal::fromUnits(90000, 2);
    expectRefusedThenStored<PartyForm>(
        *buyer, {.ok = ok,
                 .meanwhile =
                     [&] {
                         // The other user opens and saves the same row in between, so the stored
                         // Remarks no longer match what the first form read.
                         auto other = open(Party::Buyer, Request::Change, 1, rowid);
                         ASSERT_TRUE(other);
                         other->buyer.Remarks = "Theirs";
                         ASSERT_EQ(animals::saveParty(ctx(), *other, "owner", port_), 0);
                     },
                 .save = save,
                 .refusal = ErrorCode::ChangedByOther,
                 .asTyped =
                     [&](const PartyForm& typed, const PartyForm& now) {
                         asTyped(typed, now);
                         // The typed fields stay as they were while the as-read copy moves on to
                         // the other's values. That is why clearCause is empty here: the next OK
                         // has a current copy to compare with.
                         EXPECT_EQ(now.buyerAsRead.Remarks, "Theirs");
                     },
                 .clearCause = {}});
    // The second OK replaces "Theirs" with what was typed, and the stamp now names clerk, not the
    // owner who saved in between.
    EXPECT_EQ(animals::buyerRows(ctx(), 1)[0].rec.Remarks, "Mine");
    EXPECT_EQ(clip(animals::buyerRows(ctx(), 1)[0].rec.USERNAME), "clerk");

    // The second case is an insert, where no stored row exists to conflict with; the refusal has
    // to come from the database itself.
    auto seller = open(Party::Seller, Request::Insert, 2);
    ASSERT_TRUE(seller);
    ASSERT_EQ(animals::acceptTransferCode(ctx(), *seller, "1").result, FieldResult::Accepted);
    ASSERT_EQ(animals::acceptPartyCode(ctx(), *seller, "S1").result, FieldResult::Accepted);
    seller->seller.Remarks = "Bought at the sale";
    expectRefusedThenStored<PartyForm>(
        *seller, {.ok = ok,
                  .meanwhile = [&] { refuse("INSERT", "ADHIS01D"); },
                  .save = save,
                  // as the engine reports a row the database refuses: SQLite counts a trigger's
                  // abort among its constraints, a server tells it as a failure of its own
                  .refusal = db().onServer() ? ErrorCode::DataError : ErrorCode::DuplicateKey,
                  .asTyped =
                      [&](const PartyForm& typed, const PartyForm& now) {
                          asTyped(typed, now);
                          // The failed insert must leave no row, or the next OK would store a
                          // second one.
                          EXPECT_EQ(rowsIn(dict::ADHIS01D_decl), 0);
                      },
                  .clearCause = [&] { liftRefusals(); }});
    // One row after two presses of OK: the retry inserted the seller once, with the remarks typed
    // before the refusal.
    ASSERT_EQ(animals::sellerRows(ctx(), 2).size(), 1u);
    EXPECT_EQ(animals::sellerRows(ctx(), 2)[0].rec.Remarks, "Bought at the sale");
    expectNothingShownInTransaction();
}

}  // namespace
}  // namespace vlk::test
