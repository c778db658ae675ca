// History transactions of an animal with their reasons: the code and date
// rules, OK's checks, and the one write scope of the transaction, its
// reasons and what it changes in the animal's records; the reason forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animals/animalrecordsfixture.h"
#include "animals/cancellationreasons.h"
#include "animals/historybrowse.h"
#include "animals/historytransaction.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"
#include "support/samerecord.h"

namespace vlk::test {
namespace {

using animals::FieldResult;
using animals::HistoryControl;
using animals::HistoryForm;

constexpr std::uint32_t kHistoryEwe = 5;

class HistoryTest : public AnimalRecordsTest {
protected:
    void SetUp() override
    {
        AnimalRecordsTest::SetUp();
        addStored(kHistoryEwe, "EWE-5", "001");
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        b.rec().BNOTTYPE = "E";
        ASSERT_EQ(b->update(), 0);
    }

    HistoryForm opened(std::uint32_t animal = kHistoryEwe)
    {
        auto form = animals::openHistory(ctx(), Request::Insert, animal, 0, port_);
        EXPECT_TRUE(form);
        return form ? *form : HistoryForm{};
    }
    // A new transaction with its code and date accepted.
    HistoryForm withCode(const std::string& code, Date date = Date::fromYmd(2024, 3, 1), std::uint32_t animal = kHistoryEwe)
    {
        HistoryForm form = opened(animal);
        EXPECT_EQ(animals::acceptCancellationCode(ctx(), form, code, port_).result, FieldResult::Accepted) << code;
        form.rec.TRNDATE = date;
        EXPECT_EQ(animals::acceptTransactionDate(ctx(), form, Date::fromYmd(2024, 6, 1), port_).result,
                  FieldResult::Accepted);
        return form;
    }
    void addReason(HistoryForm& form, const std::string& category, const std::string& code)
    {
        dict::ADCUL::Record r{};
        r.CULLREASON = codeNumber(category, code);
        form.reasons.push_back(r);
    }
    int okAndSave(HistoryForm& form)
    {
        if (animals::historyOkChecks(ctx(), form, port_).result != FieldResult::Accepted) return -1;
        return animals::saveHistory(ctx(), form, "owner");
    }
};

// A cull with two reasons: one write scope stores the transaction numbered
// there, its reasons, and takes the ewe out of the flock: out date, groups
// and where-is-animal cleared, her tag kept in her remarks, her pregnancy
// ended.
TEST_F(HistoryTest, AnInsertWithItsReasonsIsOneWrite)
{
    addGroup(true, 5, "PG5");
    updateStored(kHistoryEwe, [](dict::ADAMD::Record& r) {
        r.PRODNUMB = 5;
        r.PGDATE = Date::fromYmd(2024, 1, 1);
        r.ELTNUMB = "982000123";
        r.Remarks = "Quiet";
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = Date::fromYmd(2024, 7, 1);
    });
    HistoryForm form = withCode("13");
    EXPECT_EQ(form.CANCODE, "013");
    EXPECT_EQ(form.tab, animals::ReasonsTab::Culling);
    addReason(form, "CULC", "007");
    addReason(form, "CULC", "005");
    EXPECT_EQ(rowsIn(dict::ADHIS01A_decl), 0);   // nothing before OK

    const std::uint64_t transactions = db().transactionSerial();
    ASSERT_EQ(okAndSave(form), 0);
    EXPECT_EQ(db().transactionSerial(), transactions + 1);
    EXPECT_EQ(form.rec.HISNUMB, 1u);
    EXPECT_EQ(rowsWith(dict::ADHIS01B_decl, dict::ADCUL::HISNUMB, 1), 2);
    const auto stored = this->stored(kHistoryEwe);
    EXPECT_EQ(stored.INHRDSTATUS, codeNumber("CANC", "013"));
    EXPECT_EQ(stored.OUTDATE, Date::fromYmd(2024, 3, 1));
    EXPECT_EQ(stored.PRODNUMB, 0u);
    EXPECT_TRUE(stored.PGDATE.isNull());
    EXPECT_EQ(clip(stored.ELTNUMB), "");
    EXPECT_EQ(clip(stored.Remarks), "Quiet\r\nElec No. was: 982000123");
    EXPECT_EQ(stored.PREGSTATUS, 0);
    EXPECT_TRUE(stored.EXPCALFDATE.isNull());
    const auto rows = animals::historyRows(ctx(), kHistoryEwe);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].code, "013");
    EXPECT_EQ(clip(rows[0].rec.CNOTFLAG), "U");
    EXPECT_EQ(clip(rows[0].rec.CNOTTYPE), "E");
    EXPECT_EQ(clip(rows[0].rec.USERNAME), "owner");
    expectNothingShownInTransaction();
}

// What each code does to the master record, and a sale that keeps the
// pregnancy; a purchase or re-instatement tells the society nothing.
TEST_F(HistoryTest, WhatEachCodeChanges)
{
    updateStored(kHistoryEwe, [&](dict::ADAMD::Record& r) {
        r.PREGSTATUS = 1;
        r.REGSTATUS = codeNumber("REGC", "001");
    });
    HistoryForm sale = withCode("12");
    ASSERT_EQ(okAndSave(sale), 0);
    EXPECT_EQ(port_.lastMessage().text, "Remeber to Add the Buyer's particilars if it is important\ror if the "
                                        "Society/Studbook must be notified, in which case it is compulsory !");
    EXPECT_EQ(stored(kHistoryEwe).PREGSTATUS, 1);

    addStored(6, "EWE-6", "001");
    HistoryForm commercial = withCode("001", Date::fromYmd(2024, 3, 1), 6);
    ASSERT_EQ(okAndSave(commercial), 0);
    EXPECT_EQ(stored(6).REGSTATUS, codeNumber("REGC", "004"));
    EXPECT_EQ(stored(6).HBSECTION, codeNumber("SECC", "091", "DOP"));
    EXPECT_TRUE(stored(6).OUTDATE.isNull());

    addStored(7, "EWE-7", "001");
    HistoryForm bought = withCode("020", Date::fromYmd(2024, 3, 1), 7);
    ASSERT_EQ(okAndSave(bought), 0);
    EXPECT_EQ(port_.lastMessage().text, "Remeber to Add the Seller's particilars if it is important");
    EXPECT_EQ(stored(7).INHRDSTATUS, codeNumber("CANC", "000"));
    EXPECT_EQ(clip(bought.rec.CNOTTYPE), "N");
    EXPECT_EQ(clip(bought.rec.CNOTFLAG), "A");
    expectNothingShownInTransaction();
}

// The code as typed, the codes refused, and the re-instatement asked about
// for an animal already cancelled.
TEST_F(HistoryTest, TheCancellationCodeRules)
{
    HistoryForm form = opened();
    EXPECT_EQ(animals::acceptCancellationCode(ctx(), form, "", port_).result, FieldResult::Accepted);
    EXPECT_EQ(form.CANCODE, "000");
    EXPECT_EQ(animals::acceptCancellationCode(ctx(), form, "999", port_).result, FieldResult::Refused);
    EXPECT_EQ(port_.lastMessage().text, "The 'Not Applicable' Cancellation Code is not Allowed");
    EXPECT_EQ(animals::acceptCancellationCode(ctx(), form, "77", port_).result, FieldResult::OpenLookup);
    EXPECT_EQ(animals::chooseCancellationCode(ctx(), form, std::nullopt, port_).result, FieldResult::Refused);
    EXPECT_EQ(form.rec.CANCODE, 0);

    updateStored(kHistoryEwe, [&](dict::ADAMD::Record& r) {
        r.INHRDSTATUS = codeNumber("CANC", "013");
        r.OUTDATE = Date::fromYmd(2023, 1, 1);
    });
    HistoryForm again = opened();
    EXPECT_EQ(again.ACTIVESTATUS, "013");
    EXPECT_EQ(animals::acceptCancellationCode(ctx(), again, "012", port_).result, FieldResult::Refused);
    EXPECT_EQ(port_.lastMessage().text, "The Animal is Already Cancelled !\rIt cannot be cancelled again...");
    port_.answer(Button::No);
    EXPECT_EQ(animals::acceptCancellationCode(ctx(), again, "000", port_).result, FieldResult::Refused);
    port_.answer(Button::Yes);
    EXPECT_EQ(animals::acceptCancellationCode(ctx(), again, "000", port_).result, FieldResult::Accepted);
    again.rec.TRNDATE = Date::fromYmd(2024, 2, 1);
    ASSERT_EQ(okAndSave(again), 0);
    EXPECT_TRUE(stored(kHistoryEwe).OUTDATE.isNull());
    EXPECT_EQ(stored(kHistoryEwe).INHRDSTATUS, codeNumber("CANC", "000"));
}

// The date: not in the future, not before birth, not before the latest
// transaction (the same day passes).
TEST_F(HistoryTest, TheTransactionDateRules)
{
    HistoryForm first = withCode("002", Date::fromYmd(2024, 3, 1));
    ASSERT_EQ(okAndSave(first), 0);
    const Date today = Date::fromYmd(2024, 6, 1);
    HistoryForm form = opened();
    form.rec.TRNDATE = Date::fromYmd(2024, 3, 1);
    EXPECT_EQ(animals::acceptTransactionDate(ctx(), form, today, port_).focus, HistoryControl::CancellationCode);
    ASSERT_EQ(animals::acceptCancellationCode(ctx(), form, "000", port_).result, FieldResult::Accepted);
    for (auto [date, passes] : {std::pair{Date::fromYmd(2024, 3, 1), true}, std::pair{Date::fromYmd(2024, 2, 29), false},
                                std::pair{Date::fromYmd(2024, 6, 2), false}, std::pair{Date::fromYmd(2017, 1, 1), false},
                                std::pair{Date(), true}}) {
        form.rec.TRNDATE = date;
        EXPECT_EQ(animals::acceptTransactionDate(ctx(), form, today, port_).result == FieldResult::Accepted, passes)
            << date.count();
    }
}

// A death needs a mortality reason: a culling reason among its reasons is
// taken off the list, told, and the save refused; nothing is written.
TEST_F(HistoryTest, ADeathWithoutAMortalityReasonIsRefused)
{
    HistoryForm form = withCode("011");
    EXPECT_EQ(form.tab, animals::ReasonsTab::Mortality);
    addReason(form, "CULC", "001");
    EXPECT_EQ(animals::historyOkChecks(ctx(), form, port_).focus, HistoryControl::ReasonInsert);
    ASSERT_GE(port_.messages().size(), 2u);
    EXPECT_EQ(port_.messages()[port_.messages().size() - 2].text,
              "The Mortality Category with Code: 001\ris not a Mortality Category record... was deleted");
    EXPECT_EQ(port_.lastMessage().text, "At least one Mortality Reason is Compulsory\rwhen the Cancellation Reason is "
                                        "\"Animal Died\"");
    EXPECT_TRUE(form.reasons.empty());
    EXPECT_EQ(rowsIn(dict::ADHIS01A_decl), 0);

    addReason(form, "MOCC", "UNK");
    ASSERT_EQ(okAndSave(form), 0);
    EXPECT_EQ(rowsWith(dict::ADHIS01B_decl, dict::ADCUL::HISNUMB, form.rec.HISNUMB), 1);
}

// Two users adding a transaction at once: each number is taken as its save
// writes, so both are stored.
TEST_F(HistoryTest, TwoNewTransactionsOpenedTogetherAreBothStored)
{
    addStored(6, "EWE-6", "001");
    HistoryForm first = withCode("002");
    HistoryForm second = withCode("012", Date::fromYmd(2024, 3, 1), 6);
    ASSERT_EQ(okAndSave(second), 0);
    ASSERT_EQ(okAndSave(first), 0);
    EXPECT_EQ(second.rec.HISNUMB, 1u);
    EXPECT_EQ(first.rec.HISNUMB, 2u);
    EXPECT_EQ(rowsIn(dict::ADHIS01A_decl), 2);
}

// A failed last write (a reason) takes back the transaction and the change
// of the animal.
// Another station deletes the ewe once OK's checks passed: the save writes
// no transaction and no reason, and says she was deleted.
TEST_F(HistoryTest, ATransactionOfAnEweAnotherStationDeletedWritesNothing)
{
    HistoryForm form = withCode("13");
    addReason(form, "CULC", "007");
    ASSERT_EQ(animals::historyOkChecks(ctx(), form, port_).result, FieldResult::Accepted);
    {
        auto ewe = ctx().access<dict::ADATA01A>();
        ewe->clear();
        ewe.rec().ANIMNUMB = kHistoryEwe;
        ASSERT_EQ(ewe->fetch(dict::ADAMD::ANIMNUMBK), 0);
        ASSERT_EQ(ewe->remove(), 0);
    }
    port_.clear();
    EXPECT_NE(animals::saveHistory(ctx(), form, "owner"), 0);
    EXPECT_EQ(rowsIn(dict::ADHIS01A_decl), 0);
    EXPECT_EQ(rowsIn(dict::ADHIS01B_decl), 0);
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos)
        << port_.lastMessage().text;
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

TEST_F(HistoryTest, AFailedWriteLeavesTheAnimalAsItWas)
{
    HistoryForm form = withCode("013");
    addReason(form, "CULC", "002");
    refuse("INSERT", "ADHIS01B");
    ASSERT_EQ(animals::historyOkChecks(ctx(), form, port_).result, FieldResult::Accepted);
    EXPECT_THROW(animals::saveHistory(ctx(), form, "owner"), ProcedureHalted);
    EXPECT_EQ(rowsIn(dict::ADHIS01A_decl), 0);
    EXPECT_EQ(stored(kHistoryEwe).INHRDSTATUS, codeNumber("CANC", "000"));
    EXPECT_EQ(rowsIn(dict::GDERRLOG_decl), 1);
    expectNothingShownInTransaction();
}

// A ewe marked barren for culling reasons: a new cull offers them, and Yes
// makes them the transaction's reasons.
TEST_F(HistoryTest, ACullTakesTheBarrenReasons)
{
    updateStored(kHistoryEwe, [](dict::ADAMD::Record& r) {
        r.Remarks = "Notes\r\n\"/ Reason(s) for marking an Animal Barren:\r\n[002] - Failed to conceive (infertile)\r\n"
                    "[005] - Udder problems \\\"";
    });
    HistoryForm form = opened();
    port_.answer(Button::Yes);
    ASSERT_EQ(animals::acceptCancellationCode(ctx(), form, "013", port_).result, FieldResult::Accepted);
    EXPECT_EQ(port_.lastMessage().caption, "Question");
    ASSERT_EQ(form.reasons.size(), 2u);
    EXPECT_EQ(form.reasons[0].CULLREASON, codeNumber("CULC", "002"));
    EXPECT_EQ(form.reasons[1].CULLREASON, codeNumber("CULC", "005"));
    EXPECT_TRUE(form.barrenReasonsTaken);
    // Leaving the code again does not ask again.
    ASSERT_EQ(animals::acceptCancellationCode(ctx(), form, "013", port_).result, FieldResult::Accepted);
    EXPECT_EQ(port_.unusedAnswers(), 0u);
}

// A lamb whose birth the society never accepted becomes a recorded lamb
// when it dies, and its death is not notified.
TEST_F(HistoryTest, ADeadUnacceptedLambIsRecordedAndNotNotified)
{
    addStored(8, "LAMB-8", "002");
    updateStored(8, [&](dict::ADAMD::Record& r) { r.REGSTATUS = codeNumber("REGC", "002"); });
    addLamb(70, kHistoryEwe, Date::fromYmd(2024, 1, 5), 1, "LAMB-8", 8);
    auto l = ctx().access<dict::ADREP01A>();
    l->clear();
    l.rec().BNOTNUMB = 70;
    ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
    l.rec().BNOTFLAG = "R";
    ASSERT_EQ(l->update(), 0);
    HistoryForm form = withCode("011", Date::fromYmd(2024, 3, 1), 8);
    addReason(form, "MOCC", "UNK");
    ASSERT_EQ(okAndSave(form), 0);
    ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
    EXPECT_EQ(l.rec().REQREGSTS, codeNumber("REQC", "003"));
    EXPECT_EQ(clip(form.rec.CNOTTYPE), "N");
    EXPECT_EQ(clip(form.rec.CNOTFLAG), "A");
}

// A transaction another user changed meanwhile is refused with the form as
// typed, its stamp not taken; OK again, told, stores what was typed.
TEST_F(HistoryTest, ARefusedWriteLeavesTheTransactionAsTypedForOkAgain)
{
    HistoryForm form = withCode("012");
    ASSERT_EQ(okAndSave(form), 0);
    auto change = animals::openHistory(ctx(), Request::Change, kHistoryEwe, form.rec.HISNUMB, port_);
    ASSERT_TRUE(change);
    change->rec.Remarks = "Sold at the auction";
    expectRefusedThenStored<HistoryForm>(
        *change,
        {.ok = [&](HistoryForm& f) {
             return animals::historyOkChecks(ctx(), f, port_).result == FieldResult::Accepted;
         },
         .meanwhile =
             [&] {
                 auto other = animals::openHistory(ctx(), Request::Change, kHistoryEwe, form.rec.HISNUMB, port_);
                 ASSERT_TRUE(other);
                 other->rec.Remarks = "Theirs";
                 ASSERT_EQ(okAndSave(*other), 0);
             },
         .save = [&](HistoryForm& f) { return animals::saveHistory(ctx(), f, "clerk"); },
         .refusal = ErrorCode::ChangedByOther,
         .asTyped =
             [&](const HistoryForm& typed, const HistoryForm& now) {
                 EXPECT_EQ(differingFields(dict::ADHIS01A_decl, typed.rec, now.rec), std::vector<std::string>{});
                 EXPECT_EQ(now.asRead.Remarks, "Theirs");
                 EXPECT_EQ(now.reasons.size(), typed.reasons.size());
                 EXPECT_FALSE(now.okPressed);
             },
         .clearCause = {}});
    EXPECT_EQ(animals::historyRows(ctx(), kHistoryEwe)[0].rec.Remarks, "Sold at the auction");
    EXPECT_EQ(clip(animals::historyRows(ctx(), kHistoryEwe)[0].rec.USERNAME), "clerk");
    expectNothingShownInTransaction();
}

// A change edits the remarks and the notification state only: the code and
// date are locked, the animal is not touched, and a row changed meanwhile
// is refused.
TEST_F(HistoryTest, AChangeOfATransaction)
{
    HistoryForm form = withCode("012");
    ASSERT_EQ(okAndSave(form), 0);
    auto change = animals::openHistory(ctx(), Request::Change, kHistoryEwe, form.rec.HISNUMB, port_);
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->codeLocked);
    EXPECT_EQ(change->stateRadios, (animals::StateRadios{true, false, false, false}));
    change->rec.CNOTTYPE = "N";
    animals::acceptNotificationType(*change);
    EXPECT_EQ(clip(change->rec.CNOTFLAG), "U");
    change->rec.Remarks = "Sold at the auction";
    updateStored(kHistoryEwe, [](dict::ADAMD::Record& r) { r.NAME = "Renamed"; });
    ASSERT_EQ(okAndSave(*change), 0);
    EXPECT_EQ(animals::historyRows(ctx(), kHistoryEwe)[0].rec.Remarks, "Sold at the auction");
    EXPECT_EQ(clip(stored(kHistoryEwe).NAME), "Renamed");

    auto stale = animals::openHistory(ctx(), Request::Change, kHistoryEwe, form.rec.HISNUMB, port_);
    ASSERT_TRUE(stale);
    auto other = animals::openHistory(ctx(), Request::Change, kHistoryEwe, form.rec.HISNUMB, port_);
    other->rec.Remarks = "First";
    ASSERT_EQ(okAndSave(*other), 0);
    stale->rec.Remarks = "Second";
    EXPECT_EQ(okAndSave(*stale), ErrorCode::ChangedByOther);
    EXPECT_EQ(stale->asRead.Remarks, "First");

    // A rejected notification marked accepted.
    auto rejected = animals::openHistory(ctx(), Request::Change, kHistoryEwe, form.rec.HISNUMB, port_);
    rejected->rec.CNOTFLAG = "R";
    port_.answer(Button::Yes);
    EXPECT_TRUE(animals::markRejectedAccepted(*rejected, "clerk", port_));
    EXPECT_EQ(clip(rejected->rec.CNOTFLAG), "A");
    EXPECT_EQ(animals::stateRadiosFor("T", {}), (animals::StateRadios{false, true, true, true}));
}

// The reason forms: a culling code typed short, a mortality category with
// and without its reasons, and the code every reason needs.
TEST_F(HistoryTest, TheReasonForms)
{
    HistoryForm history = withCode("011");
    auto culling = animals::openReason(ctx(), animals::ReasonKind::Culling, Request::Insert, history);
    EXPECT_EQ(animals::reasonOkCheck(culling).focus, animals::ReasonControl::Code);
    ASSERT_EQ(animals::acceptReasonCode(ctx(), culling, "7").result, FieldResult::Accepted);
    EXPECT_EQ(culling.code, "007");
    EXPECT_EQ(animals::acceptReasonCode(ctx(), culling, "").result, FieldResult::Accepted);
    EXPECT_EQ(culling.code, "000");

    EXPECT_EQ(animals::reasonKindFor(history), animals::ReasonKind::Mortality);
    addUserCode(50, "DIG", "BLT");
    auto death = animals::openReason(ctx(), animals::ReasonKind::Mortality, Request::Insert, history);
    EXPECT_EQ(animals::reasonOkCheck(death).focus, animals::ReasonControl::Code);
    ASSERT_EQ(animals::acceptReasonCode(ctx(), death, "DIG").result, FieldResult::Accepted);
    EXPECT_TRUE(death.reasonRequired);
    EXPECT_EQ(animals::reasonOkCheck(death).focus, animals::ReasonControl::Reason);
    EXPECT_EQ(animals::acceptMortalityReason(ctx(), death, "XYZ").result, FieldResult::OpenLookup);
    ASSERT_EQ(animals::acceptMortalityReason(ctx(), death, "BLT").result, FieldResult::Accepted);
    EXPECT_EQ(death.rec.MORTREASON, 50);
    EXPECT_EQ(animals::reasonOkCheck(death).result, FieldResult::Accepted);
    // The category taken again (as OK does) keeps its reason; another
    // category drops a reason of the one before, which OK then asks for,
    // rather than keep showing it or take the new category's reason of that code.
    ASSERT_EQ(animals::acceptReasonCode(ctx(), death, "DIG").result, FieldResult::Accepted);
    EXPECT_EQ(death.rec.MORTREASON, 50);
    addUserCode(51, "CIR", "BLT");
    ASSERT_EQ(animals::acceptReasonCode(ctx(), death, "CIR").result, FieldResult::Accepted);
    EXPECT_EQ(death.rec.MORTREASON, 0);
    EXPECT_EQ(death.reasonCode, "");
    EXPECT_EQ(death.reasonDescription, "");
    EXPECT_EQ(animals::reasonOkCheck(death).focus, animals::ReasonControl::Reason);
    ASSERT_EQ(animals::acceptMortalityReason(ctx(), death, "BLT").result, FieldResult::Accepted);
    EXPECT_EQ(death.rec.MORTREASON, 51);
    ASSERT_EQ(animals::acceptReasonCode(ctx(), death, "UNK").result, FieldResult::Accepted);
    EXPECT_FALSE(death.reasonRequired);
    EXPECT_EQ(death.rec.MORTREASON, 0);
    EXPECT_EQ(animals::reasonOkCheck(death).result, FieldResult::Accepted);
    animals::keepReason(history, death);

    auto changed = animals::openReason(ctx(), animals::ReasonKind::Mortality, Request::Change, history, 0);
    EXPECT_EQ(changed.code, "UNK");
    animals::chooseMortalityPair(ctx(), changed, codeNumber("MOCC", "DIG"), 50);
    EXPECT_EQ(changed.reasonCode, "BLT");
    animals::keepReason(history, changed);
    ASSERT_EQ(history.reasons.size(), 1u);
    EXPECT_EQ(history.reasons[0].MORTREASON, 50);
    port_.answer(Button::Yes);
    EXPECT_TRUE(animals::removeReason(history, 0, port_));
    EXPECT_TRUE(history.reasons.empty());
}

// The delete of a transaction takes its reasons; one with buyers is refused.
TEST_F(HistoryTest, ADeleteTakesTheReasons)
{
    HistoryForm form = withCode("013");
    addReason(form, "CULC", "002");
    ASSERT_EQ(okAndSave(form), 0);
    port_.answer(Button::Yes);
    EXPECT_EQ(animals::deleteHistory(ctx(), users(), form.rec.HISNUMB),
              Response::Completed);
    EXPECT_EQ(rowsIn(dict::ADHIS01A_decl), 0);
    EXPECT_EQ(rowsIn(dict::ADHIS01B_decl), 0);
}

}  // namespace
}  // namespace vlk::test
