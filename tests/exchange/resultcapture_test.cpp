/*
 * Checks how the registry's answers to transmitted notifications are captured by hand.
 * compileNotificationResults fills WRKTAB02 with one row for each open notification, answers are
 * set by markResults or typed into the rows, and postNotificationResults carries them to the
 * lambings, histories and animals. Rows must therefore be compiled before they are answered, and
 * answered before they are posted. The tests also change the stored records between these steps,
 * to show that the pass checks them again when it posts.
 */
#include "exchange/resultcapture.h"

#include <gtest/gtest.h>

#include "dictionary/generated/ADHIS01A.h"
#include "exchangefixture.h"

namespace vlk::exchange {
namespace {

using namespace dict;

class ResultCaptureTest : public test::ExchangeTest {
protected:
    // A transmitted lambing whose lamb has master record `lamb`, to be
    // registered ("001"), recorded as commercial ("002") or neither ("003").
    void addSentLamb(std::uint32_t number, std::uint32_t lamb, const std::string& iden, const std::string& required)
    {
        addLambing(number, iden, "002", "T");
        addAnimal(lamb, iden, "001", Date::fromYmd(2024, 2, 20), "MER");
        // The lambing is linked to its lamb only after both exist. PROGNUMB is the path by which
        // posting reaches the animal's record, and REQREGSTS decides whether a registration number
        // is demanded.
        auto l = ctx().access<ADREP01A>();
        l.rec().BNOTNUMB = number;
        ASSERT_EQ(l->fetch(ADREP::BNOTNUMBK), 0);
        l.rec().PROGNUMB = lamb;
        l.rec().REQREGSTS = codeNumber("REQC", required);
        ASSERT_EQ(l->update(), 0);
    }
    // Stands in for a user typing into a compiled row. The row is found by its identity, so a test
    // must compile first and give each animal an identity of its own.
    void answer(const std::string& iden, const std::string& answer, const std::string& registration = {},
                const std::string& section = {})
    {
        auto w = ctx().access<WRKTAB02>();
        w.rec().IDENNUMB = iden;
        ASSERT_EQ(w->fetch(WRK2::IDENNUMBK), 0);
        w.rec().ACCEPTED = answer;
        w.rec().REGNUMB = registration;
        w.rec().SYSCODE02 = section;
        ASSERT_EQ(w->update(), 0);
    }
    // Fetches the animal anew at each call and returns a copy, so a check made after a pass sees
    // the stored values.
    ADAMD::Record animal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        EXPECT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        return a.rec();
    }
};

TEST_F(ResultCaptureTest, ListsTheTransmittedNotificationsOfTheFlocksDamsAndAnimals)
{
    addSentLamb(77, 20, "LAMB-1", "001");
    addLambing(78, "LAMB-DOR", "002", "T", "E", "DOR");   // another breed's dam
    addLambing(79, "LAMB-NEW", "002", "U");                // not yet sent
    // The three ewes differ only in the history code added below: "013" is listed as "CNT", "012"
    // as "TNT", and "003" is not listed. With LAMB-1 that makes the three rows expected.
    for (const auto& [number, iden] : {std::pair{30u, "EWE-C"}, std::pair{31u, "EWE-T"}, std::pair{32u, "EWE-X"}}) {
        addAnimal(number, iden, "001", Date::fromYmd(2020, 1, 1), "MER");
        addPedigree(number, 11, 10);
    }
    addHistory(90, 30, "013");
    addHistory(91, 31, "012");
    addHistory(92, 32, "003");
    EXPECT_EQ(compileNotificationResults(ctx(), 1, "MER"), 3u);
    EXPECT_EQ(row("LAMB-1").PRODGROUP, "LNT");
    EXPECT_EQ(row("LAMB-1").SYSCODE01, "001");
    // Rows start as "U", unanswered, and this is the state that markResults looks for.
    EXPECT_EQ(row("LAMB-1").ACCEPTED, "U");
    EXPECT_EQ(row("LAMB-1").BDAMIDENNUMB, "DAM-1");
    EXPECT_EQ(row("EWE-C").PRODGROUP, "CNT");
    EXPECT_EQ(row("EWE-T").PRODGROUP, "TNT");
    EXPECT_EQ(row("EWE-T").SIREIDENNUMB, "SIRE-1");
}

// The marks accept only what is still unanswered; the pass posts the
// answers, registers an accepted commercial lamb without a number, refuses a
// registered one without its number, and leaves an unanswered row alone.
TEST_F(ResultCaptureTest, PostsTheAnswersAndRegistersAcceptedLambs)
{
    addSentLamb(77, 20, "LAMB-COM", "002");
    addSentLamb(78, 21, "LAMB-REG", "001");
    addSentLamb(79, 22, "LAMB-COM-R", "002");
    addSentLamb(80, 23, "LAMB-WAIT", "003");
    addAnimal(30, "EWE-C", "001", Date::fromYmd(2020, 1, 1), "MER");
    addPedigree(30, 11, 10);
    addHistory(90, 30, "013");
    compileNotificationResults(ctx(), 1, "MER");
    // Answered before the marks are set, to show that marking leaves an existing "R" alone; only
    // LAMB-COM is counted.
    answer("LAMB-COM-R", "R");
    EXPECT_EQ(markResults(ctx(), ResultMark::CommercialLambs), 1u);
    // Marking a commercial lamb also fills in its section, so it can be posted with nothing typed.
    EXPECT_EQ(row("LAMB-COM").SYSCODE02, "091");
    EXPECT_EQ(row("LAMB-COM-R").ACCEPTED, "R");
    EXPECT_EQ(markResults(ctx(), ResultMark::Cancellations), 1u);
    answer("LAMB-REG", "A", "", "051");

    const batch::PassOutcome first = postNotificationResults(ctx(), users(), "MER");
    // The three posted are LAMB-COM, LAMB-COM-R and EWE-C. A refusal by the registry counts as
    // posted, because it is an answer that was recorded; the one refused row is LAMB-REG, which
    // could not be posted at all.
    EXPECT_EQ(first.posted, 3u);
    EXPECT_EQ(first.refused, 1u);
    EXPECT_EQ(lambing(77).BNOTFLAG, "A");
    EXPECT_EQ(animal(20).REGSTATUS, codeNumber("REGC", "004"));
    EXPECT_EQ(animal(20).HBSECTION, codeNumber("SECC", "091", "MER"));
    EXPECT_EQ(lambing(79).BNOTFLAG, "R");
    // The lambing of a row that was not posted stays "T", so it still counts as transmitted and
    // unanswered.
    EXPECT_EQ(lambing(78).BNOTFLAG, "T");
    EXPECT_EQ(row("LAMB-REG").Rejections, "The Registration Number is Compulsory");
    EXPECT_EQ(lambing(80).BNOTFLAG, "T");
    EXPECT_EQ(row("LAMB-WAIT").POSTED, batch::kPending);
    EXPECT_EQ(historyState(90), "A");

    // Rows already posted are not taken again, and the unanswered one still has nothing to post.
    const batch::PassOutcome again = postNotificationResults(ctx(), users(), "MER");
    EXPECT_EQ(again.posted, 0u);
}

// The registry's result file imported, or another capture posted, after
// these rows were compiled: the answer recorded there stands, and the row
// says why it was not posted.
TEST_F(ResultCaptureTest, AnAnswerRecordedMeanwhileElsewhereIsNotOverwritten)
{
    addSentLamb(77, 20, "LAMB-COM", "002");
    addSentLamb(78, 21, "LAMB-WAIT", "003");
    addAnimal(30, "EWE-C", "001", Date::fromYmd(2020, 1, 1), "MER");
    addPedigree(30, 11, 10);
    addHistory(90, 30, "013");
    compileNotificationResults(ctx(), 1, "MER");
    // The states are changed after compiling, so the rows still show "U" while the records already
    // hold "A".
    setLambState(77, "A");
    setHistoryState(90, "A");
    answer("LAMB-COM", "R");
    answer("LAMB-WAIT", "A");
    answer("EWE-C", "R");

    const batch::PassOutcome outcome = postNotificationResults(ctx(), users(), "MER");
    // LAMB-WAIT is posted because its lambing is still "T". One outdated row does not stop the
    // others in the same pass.
    EXPECT_EQ(outcome.posted, 1u);
    EXPECT_EQ(outcome.refused, 2u);
    EXPECT_EQ(lambing(77).BNOTFLAG, "A");
    EXPECT_EQ(historyState(90), "A");
    // Accepted without a number: the required status "003" does not demand one, unlike the "001"
    // of a lamb to be registered.
    EXPECT_EQ(lambing(78).BNOTFLAG, "A");
    for (const char* iden : {"LAMB-COM", "EWE-C"}) {
        EXPECT_EQ(row(iden).POSTED, batch::kRefused) << iden;
        EXPECT_NE(row(iden).Rejections.find("meanwhile"), std::string::npos) << iden;
    }
}

// A registration number typed for an accepted lamb that another animal was
// given since is refused as the pass finds it stored; one still free is
// written to the lamb.
TEST_F(ResultCaptureTest, ANumberGivenToAnotherAnimalSinceItWasTypedIsNotPosted)
{
    addSentLamb(77, 20, "LAMB-REG", "001");
    addSentLamb(78, 21, "LAMB-FREE", "001");
    compileNotificationResults(ctx(), 1, "MER");
    answer("LAMB-REG", "A", "424242", "051");
    answer("LAMB-FREE", "A", "434343", "051");
    // The number goes to EWE-40 only after it was typed for LAMB-REG, so a check made at typing
    // time could not have found the clash.
    registered(addAnimal(40, "EWE-40", "001", Date::fromYmd(2020, 1, 1), "MER"), "424242");

    const batch::PassOutcome outcome = postNotificationResults(ctx(), users(), "MER");
    EXPECT_EQ(outcome.posted, 1u);
    EXPECT_EQ(outcome.refused, 1u);
    EXPECT_NE(row("LAMB-REG").Rejections.find("already allocated to an Animal:\rIdentity Number: EWE-40"),
              std::string::npos)
        << row("LAMB-REG").Rejections;
    // The refusal leaves both records as they were: no number on the lamb, and the lambing still
    // "T".
    EXPECT_EQ(animal(20).REGNUMB, "");
    EXPECT_EQ(lambing(77).BNOTFLAG, "T");
    EXPECT_EQ(animal(21).REGNUMB, "434343");
    EXPECT_EQ(lambing(78).BNOTFLAG, "A");
}

TEST_F(ResultCaptureTest, TheCellsRefuseWhatTheRegistryWouldNotTake)
{
    addSentLamb(77, 20, "LAMB-REG", "001");
    addSentLamb(78, 21, "LAMB-COM", "002");
    compileNotificationResults(ctx(), 1, "MER");
    EXPECT_TRUE(answerRefusal("X").has_value());
    EXPECT_FALSE(answerRefusal("R").has_value());

    // These are copies taken before any answer is typed, so the checks below do not depend on
    // later changes to the rows.
    const WRK2::Record registered = row("LAMB-REG");
    const WRK2::Record commercial = row("LAMB-COM");
    // The typed "51" is filled to the three-character code "051", which is the form to store.
    const SectionCheck proper = checkSection(ctx(), registered, "MER", "51");
    EXPECT_EQ(proper.code, "051");
    EXPECT_TRUE(proper.known && proper.refusal.empty());
    // Section 091 is for commercial lambs and 051 for registered ones, so each is refused for the
    // other kind. A code that does not exist, such as "777", is reported through known instead.
    EXPECT_NE(checkSection(ctx(), registered, "MER", "91").refusal.find("cannot be used for Registered"), std::string::npos);
    EXPECT_NE(checkSection(ctx(), commercial, "MER", "051").refusal.find("Commercial"), std::string::npos);
    EXPECT_FALSE(checkSection(ctx(), commercial, "MER", "777").known);

    // The number is only typed on another row and not yet on any animal; the check must search the
    // work rows as well as the stored animals.
    answer("LAMB-COM", "A", "555123");
    EXPECT_NE(checkRegistrationNumber(ctx(), registered, "555123").refusal.find("already allocated to a Lamb"),
              std::string::npos);
    EXPECT_NE(checkRegistrationNumber(ctx(), registered, "987654").refusal.find("Identity Number: SIRE-1"),
              std::string::npos);
    EXPECT_TRUE(checkRegistrationNumber(ctx(), registered, "424242").refusal.empty());
}

}  // namespace
}  // namespace vlk::exchange
