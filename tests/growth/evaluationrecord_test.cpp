// The evaluation form's rules and writes on a real data set, one form for
// ten tables: what an add opens with, what leaving the date, the value and
// the operator refuse, the duplicate test, the add, the change against
// another user's change, and the delete.
#include "growth/evaluationrecord.h"

#include <functional>

#include "dictionary/generated/ADGRW04A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/GDATA02A.h"
#include "growthfixture.h"
#include "runtime/procedurehalted.h"
#include "support/refusedread.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::growth;

// Opens, checks, saves and deletes evaluation rows through one form type, the table being picked
// by an Evaluation value. A form comes from openEvaluation, is filled through its rec, goes
// through evaluationOkChecks and is written by saveEvaluation; the date, value and operator checks
// are also called on their own. What the user would be told collects in port_ during a test, so a
// test that counts messages either counts from its start or clears the port first.
class EvaluationTest : public GrowthTest {
protected:
    EvaluationForm opened(std::optional<EvaluationForm> form)
    {
        // Throwing fails the test with the last message told, and works here where an ASSERT
        // cannot, since the function returns a value. Callers can then use the form without
        // testing it.
        if (!form) throw std::runtime_error("the form did not open: " + lastText());
        return std::move(*form);
    }
    EvaluationForm adding(Evaluation which, std::uint32_t animal = kEwe)
    {
        // An add has no date yet, so a null one is passed; a change needs the date, which together
        // with the animal finds the row.
        return opened(openEvaluation(ctx(), which, Request::Insert, animal, Date(), port_));
    }
    EvaluationForm changing(Evaluation which, Date date, std::uint32_t animal = kEwe)
    {
        return opened(openEvaluation(ctx(), which, Request::Change, animal, date, port_));
    }
    // The user picks nothing from the operator selection, or `chosen`.
    static ChooseOperator picks(std::optional<std::uint16_t> chosen, int* asked = nullptr)
    {
        // The choice is captured by value and may outlive this call, but the counter is only
        // pointed to and must live as long as the chooser. An empty choice is a cancelled
        // selection.
        return [chosen, asked] {
            if (asked) ++*asked;
            return chosen;
        };
    }
};

TEST_F(EvaluationTest, AnAddOpensOnTheAnimalWithTheMembersDefaultOperator)
{
    const EvaluationForm score = adding(Evaluation::ConditionScore);
    EXPECT_EQ(score.caption, "Add a Condition Score Record for: EWE-10 - Bella");
    EXPECT_EQ(score.rec.animal(), kEwe);
    EXPECT_EQ(score.rec.flockOperator(), kScorer);
    EXPECT_EQ(score.operatorIden, "BCS");
    EXPECT_EQ(score.operatorName, "Operator BCS");
    EXPECT_FALSE(score.dateLocked());

    // Each member proposes the operator its table names.
    EXPECT_EQ(adding(Evaluation::Height).rec.flockOperator(), kMeasurer);
    EXPECT_EQ(adding(Evaluation::RumenFill).rec.flockOperator(), kWeigher);
    EXPECT_EQ(adding(Evaluation::JawSwelling).rec.flockOperator(), kScorer);
    // The ram's caption ends with its identity, without the dash and name that follow the ewe's.
    const EvaluationForm height = adding(Evaluation::Height, kRam);
    EXPECT_EQ(height.caption, "Add a Height Record for: RAM-20");

    // An operator no longer on file is kept by number but shows nothing.
    params([](dict::HDHBT::Record& p) { p.CONHOPRNUMB = 44; });
    // The form reads the parameters as it opens, so the change to operator 44 has to come before
    // this line.
    const EvaluationForm gone = adding(Evaluation::TailSoiling);
    EXPECT_EQ(gone.rec.flockOperator(), 44);
    EXPECT_EQ(gone.operatorIden, "");
    EXPECT_EQ(port_.messages().size(), 0u);
}

// Parameters another animal's form read earlier are no default for an animal
// without a breed code.
TEST_F(EvaluationTest, WithoutABreedCodeNoDefaultOperatorIsOffered)
{
    // This form is thrown away: it is opened only so that the ewe's parameters have been read
    // before the ram's form asks for its own.
    adding(Evaluation::ConditionScore, kEwe);
    animal(kRam, [](dict::ADAMD::Record& r) { r.BRDCODE = ""; });
    const EvaluationForm form = adding(Evaluation::ConditionScore, kRam);
    EXPECT_FALSE(form.params);
    EXPECT_EQ(form.rec.flockOperator(), 0);
    EXPECT_EQ(form.operatorIden, "");
}

TEST_F(EvaluationTest, AnAnimalOrParametersThatCannotBeReadOpenNoForm)
{
    // Animal number 0 opens nothing and says nothing, whereas 99, a number not on file, is
    // answered with a warning.
    EXPECT_FALSE(openEvaluation(ctx(), Evaluation::Height, Request::Insert, 0, Date(), port_));
    EXPECT_EQ(port_.messages().size(), 0u);

    EXPECT_FALSE(openEvaluation(ctx(), Evaluation::Height, Request::Insert, 99, Date(), port_));
    EXPECT_EQ(lastText(), "Unable to read Animal record:\rRecord Not Found");
    EXPECT_EQ(lastCaption(), "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Information);

    // A breed code without a parameter record opens no form, unlike the blank code of the test
    // above, which opens one without a default operator.
    animal(kRam, [](dict::ADAMD::Record& r) { r.BRDCODE = "MER"; });
    EXPECT_FALSE(openEvaluation(ctx(), Evaluation::Height, Request::Insert, kRam, Date(), port_));
    EXPECT_EQ(lastText(), "Unable to read Flock/Breed Parameter record:\rRecord Not Found");
}

TEST_F(EvaluationTest, TheDateMayBeNeitherInTheFutureNorBeforeBirth)
{
    const Date born = Date::fromYmd(2020, 4, 1);
    struct Case {
        Evaluation which;
        Date date;
        const char* refusal;  // nullptr: accepted
    };
    // Both limits are inclusive: today and the day of birth pass, one day beyond either is
    // refused. A null date passes here too, since only the checks at OK insist on one. The wording
    // follows the table: evaluation, measuring or weigh date.
    const Case cases[] = {
        {Evaluation::ConditionScore, Date::today(), nullptr},
        {Evaluation::ConditionScore, born, nullptr},
        {Evaluation::ConditionScore, Date(), nullptr},
        {Evaluation::ConditionScore, Date::today().addDays(1), "The Evaluation Date cannot be a date in the future"},
        {Evaluation::NoseDischarge, born.addDays(-1), "The Evaluation Date cannot be before the Animal's Birth date"},
        {Evaluation::Height, Date::today().addDays(1), "The Measuring Date cannot be a date in the future"},
        {Evaluation::Height, born.addDays(-1), "The Measuring Date cannot be before the Animal's Birth date"},
        {Evaluation::Mass, born.addDays(-1), "The Weigh Date cannot be before the Animal's Birth date"},
    };
    for (const Case& c : cases) {
        // Without this, a refusal from an earlier case would still be counted when an accepted one
        // expects no messages.
        port_.clear();
        EvaluationForm form = adding(c.which);
        form.rec.setDate(c.date);
        const EvaluationField focus = acceptEvaluationDate(form, port_);
        if (!c.refusal) {
            EXPECT_EQ(focus, EvaluationField::None) << c.date.count();
            EXPECT_EQ(port_.messages().size(), 0u);
        } else {
            EXPECT_EQ(focus, EvaluationField::Date) << c.refusal;
            EXPECT_EQ(lastText(), c.refusal);
            EXPECT_EQ(lastCaption(), "Warning");
        }
    }
}

// The table's own range of each score, its range told when it refuses.
TEST_F(EvaluationTest, TheValueKeepsToItsTablesRange)
{
    struct Case {
        Evaluation which;
        const char* value;
        bool accepted;
    };
    // The cases sit on the limits. A condition score goes from 0 to 5.0 with decimals, so 5.1 is
    // refused, while eye anaemia starts at 1 and rumen fill at 0.
    const Case cases[] = {
        {Evaluation::ConditionScore, "5.0", true},  {Evaluation::ConditionScore, "0", true},
        {Evaluation::ConditionScore, "5.1", false}, {Evaluation::EyeAnaemia, "0", false},
        {Evaluation::EyeAnaemia, "1", true},        {Evaluation::NoseDischarge, "0", false},
        {Evaluation::JawSwelling, "5", true},       {Evaluation::RumenFill, "0", true},
        {Evaluation::FaecalDigestibility, "6", false}, {Evaluation::TailSoiling, "0", true},
        {Evaluation::Height, "250", true},          {Evaluation::Mass, "0", true},
    };
    for (const Case& c : cases) {
        EvaluationForm form = adding(c.which);
        // Setting a value and testing its range are separate steps: 5.1 can be set in a condition
        // score and is refused only by the check that follows.
        ASSERT_TRUE(form.rec.setValue(*Decimal::parse(c.value))) << c.value;
        EXPECT_EQ(acceptEvaluationValue(ctx(), form), c.accepted) << evaluationMember(c.which).procedure << " "
                                                                  << c.value;
    }
    // The port is not cleared in the loop, so the refusals add up: condition score 5.1, eye
    // anaemia 0, nose discharge 0 and faecal digestibility 6. A new refused case raises this
    // count.
    EXPECT_EQ(port_.messages().size(), 4u);   // one for each value refused
    EXPECT_EQ(lastCaption(), "Range Error");
    // A score is a whole number.
    EvaluationForm rumen = adding(Evaluation::RumenFill);
    // A value the field cannot hold is turned down by setValue itself, and the form keeps the 0 it
    // opened with.
    EXPECT_FALSE(rumen.rec.setValue(*Decimal::parse("2.5")));
    EXPECT_EQ(rumen.rec.value(), Decimal::fromInt(0));
}

TEST_F(EvaluationTest, TheOperatorIsLookedUpAndMustHoldTheResponsibility)
{
    EvaluationForm form = adding(Evaluation::ConditionScore);
    int asked = 0;
    // A code left empty keeps the default operator, whose responsibility is tested.
    form.operatorIden.clear();
    EXPECT_TRUE(acceptEvaluationOperator(ctx(), form, picks(std::nullopt, &asked), port_));
    EXPECT_EQ(form.rec.flockOperator(), kScorer);

    form.operatorIden = "HGT";
    // "HGT" is on file, so no selection opens. The form takes that operator over before the
    // responsibility is tested, which is why the number and name below are the refused operator's.
    EXPECT_FALSE(acceptEvaluationOperator(ctx(), form, picks(std::nullopt, &asked), port_));
    EXPECT_EQ(lastText(), "This Operator does not have the Condition Score Responsibility");
    EXPECT_EQ(form.rec.flockOperator(), kMeasurer);
    EXPECT_EQ(form.operatorName, "Operator HGT");

    // A code not on file opens the selection; cancelled, the operator goes.
    port_.clear();
    form.operatorIden = "XYZ";
    // Cancelling the selection fails the check without any message; the operator number goes back
    // to 0 and the name is emptied.
    EXPECT_FALSE(acceptEvaluationOperator(ctx(), form, picks(std::nullopt, &asked), port_));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.rec.flockOperator(), 0);
    EXPECT_EQ(form.operatorName, "");
    EXPECT_EQ(port_.messages().size(), 0u);

    form.operatorIden = "XYZ";
    // The operator picked replaces the unknown code, so the form shows "BCS" where "XYZ" was
    // typed.
    EXPECT_TRUE(acceptEvaluationOperator(ctx(), form, picks(kScorer, &asked), port_));
    EXPECT_EQ(form.operatorIden, "BCS");
    EXPECT_EQ(form.rec.flockOperator(), kScorer);

    // No operator at all: nothing to test.
    form.rec.setOperator(0);
    form.operatorIden.clear();
    EXPECT_TRUE(acceptEvaluationOperator(ctx(), form, picks(std::nullopt, &asked), port_));
    // Only the two rounds with "XYZ" asked for a selection; an empty code and a code on file never
    // did.
    EXPECT_EQ(asked, 2);

    // F4 shows the operator chosen; the ruminant scores share one responsibility.
    EvaluationForm faecal = adding(Evaluation::FaecalConsistency);
    // The lookup puts the operator into the form without testing the responsibility; the refusal
    // comes only when the field is accepted.
    lookUpEvaluationOperator(ctx(), faecal, picks(kHelper));
    EXPECT_EQ(faecal.operatorIden, "HLP");
    EXPECT_FALSE(acceptEvaluationOperator(ctx(), faecal, {}, port_));
    EXPECT_EQ(lastText(), "This Operator does not have the Ruminant Evaluation Responsibility");
}

TEST_F(EvaluationTest, AMissingResponsibilityCodeEndsTheForm)
{
    // The form is opened while the code is still on file, so it is the operator check, not the
    // opening, that meets the missing record.
    EvaluationForm form = adding(Evaluation::ConditionScore);
    auto code = ctx().access<dict::GDATA02A>();
    code->clear();
    code.rec().SCNUMBER = codeNumber("RSPC", "014");
    ASSERT_EQ(code->fetch(dict::GDSCD::SCNUMBERK), 0);
    ASSERT_EQ(code->remove(), 0);
    // A missing code is not treated as an operator without the responsibility: the user is told,
    // and the procedure is halted by an exception instead of a false return.
    EXPECT_THROW(acceptEvaluationOperator(ctx(), form, {}, port_), ProcedureHalted);
    EXPECT_NE(lastText().find("Unable the read Condition Score System Code record"), std::string::npos);
}

// A new row must be later than every row of its kind the animal has.
TEST_F(EvaluationTest, AnAddOnOrBeforeTheLatestRowIsRefused)
{
    addScore(kEwe, Date::fromYmd(2024, 3, 1), "3.0");
    addHeight(kEwe, Date::fromYmd(2024, 6, 1), 70);  // another kind: no matter
    EvaluationForm form = adding(Evaluation::ConditionScore);
    // The same day and an earlier day are both tried, because the new date must be strictly later
    // than the newest row of this kind.
    for (const Date date : {Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 2, 1)}) {
        form.rec.setDate(date);
        const EvaluationOutcome outcome = evaluationOkChecks(ctx(), form, {}, port_);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.focus, EvaluationField::Date);
        EXPECT_EQ(lastText(),
                  "There is already a Condition Score record for this\rAnimal on or after the date of this "
                  "Evaluation...");
    }
    // One day after the score of 1 March is enough, although the height of 1 June is later still:
    // rows of another kind do not count.
    form.rec.setDate(Date::fromYmd(2024, 3, 2));
    EXPECT_TRUE(evaluationOkChecks(ctx(), form, {}, port_).passed);

    // No row goes without its date, the first of its kind for the animal
    // neither: it would stand before birth and be every later row's previous.
    const std::pair<Evaluation, const char*> undated[] = {
        {Evaluation::ConditionScore, "The Evaluation Date must be entered"},
        {Evaluation::Height, "The Measuring Date must be entered"},
        {Evaluation::Mass, "The Weigh Date must be entered"},
    };
    // These forms keep the null date they open with. The date check alone lets that pass, so it is
    // the OK checks that refuse it, each with its table's own name for the date.
    for (const auto& [which, text] : undated) {
        EvaluationForm first = adding(which, kRam);
        ASSERT_TRUE(first.rec.date().isNull());
        const EvaluationOutcome outcome = evaluationOkChecks(ctx(), first, {}, port_);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.focus, EvaluationField::Date);
        EXPECT_EQ(lastText(), text);
    }
    EvaluationForm height = adding(Evaluation::Height, kRam);
    height.rec.setDate(Date::fromYmd(2024, 2, 1));
    // The ewe's height of 1 June does not stand in the way of the ram's of 1 February, as only the
    // animal's own rows are compared.
    EXPECT_TRUE(evaluationOkChecks(ctx(), height, {}, port_).passed);
    ASSERT_EQ(saveEvaluation(ctx(), height, "owner"), 0);
    // One height is the ewe's from the start of the test, the other the ram's just saved.
    EXPECT_EQ(rowsOf<dict::ADGRW02A>(), 2);
}

// The duplicate test reads the animal's newest row: a read that fails is no
// animal without rows, which would let an add stand before every row stored.
TEST_F(EvaluationTest, ARefusedReadOfTheNewestRowEndsTheAdd)
{
    addScore(kEwe, Date::fromYmd(2024, 3, 1), "3.0");
    EvaluationForm form = adding(Evaluation::ConditionScore);
    // This date lies before the stored score, so taking a failed read for an empty table would
    // wrongly let the add through.
    form.rec.setDate(Date::fromYmd(2024, 2, 1));
    // Made only after the form is open, and in force until the end of the test. The assertion
    // below makes sure the refusal is in place, as otherwise the reads would simply succeed.
    RefusedRead refused(ctx(), dict::ADGRW03A::decl());
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(duplicateEvaluationCheck(ctx(), form, port_), ProcedureHalted);
    // The function that finds the newest date must throw as well, since an empty result from it
    // would look like an animal without rows.
    EXPECT_THROW(newestEvaluationDate(ctx(), evaluationMember(Evaluation::ConditionScore), kEwe), ProcedureHalted);
}

TEST_F(EvaluationTest, AnAddIsStoredWithWhoAndWhen)
{
    EvaluationForm form = adding(Evaluation::RumenFill);
    form.rec.setDate(Date::fromYmd(2024, 4, 2));
    form.rec.setValue(Decimal::fromInt(4));
    form.rec.setRemarks("Full");
    // Rumen fill can be stored without an operator, and the row then holds 0; the parasite tables
    // in the next test refuse that.
    form.rec.setOperator(0);
    form.operatorIden.clear();
    ASSERT_TRUE(evaluationOkChecks(ctx(), form, {}, port_).passed) << lastText();
    ASSERT_EQ(saveEvaluation(ctx(), form, "owner"), 0);

    auto rf = ctx().access<dict::ADRFST99>();
    // The row is read back by its key, animal and date, into a cleared record, so the values
    // checked come from the table and not from the form.
    rf->clear();
    rf.rec().ANIMNUMB = kEwe;
    rf.rec().EVALDATE = Date::fromYmd(2024, 4, 2);
    ASSERT_EQ(rf->fetch(dict::ADARFZ::ANIMNUMBEVALDATEK), 0);
    EXPECT_EQ(rf.rec().RUMENFILL, 4);
    EXPECT_EQ(rf.rec().HOPRNUMB, 0);
    EXPECT_EQ(rf.rec().Remarks, "Full");
    EXPECT_EQ(clip(rf.rec().USERNAME), "owner");
    EXPECT_EQ(rf.rec().USERDATE, Date::today());
    // The time differs with every run, so only its presence is checked.
    EXPECT_FALSE(rf.rec().USERTIME.isNull());
    EXPECT_EQ(port_.messages().size(), 0u);
}

// The four parasite tables want an operator on file: the table's check of
// the whole record refuses the row before anything is written.
TEST_F(EvaluationTest, AParasiteScoreWithoutAnOperatorIsNotSaved)
{
    EvaluationForm form = adding(Evaluation::EyeAnaemia);
    form.rec.setDate(Date::fromYmd(2024, 4, 2));
    form.rec.setValue(Decimal::fromInt(2));
    form.rec.setOperator(0);
    // The save is called without the OK checks before it, so the refusal is shown to come from the
    // save itself.
    EXPECT_NE(saveEvaluation(ctx(), form, "owner"), 0);
    EXPECT_NE(lastText().find("Flock operator internal identification number"), std::string::npos) << lastText();
    EXPECT_EQ(rowsOf<dict::ADGRW08A>(), 0);

    // The same form is used again: after a refused save it is enough to correct the operator and
    // save once more.
    form.rec.setOperator(kHelper);
    EXPECT_EQ(saveEvaluation(ctx(), form, "owner"), 0);
    EXPECT_EQ(rowsOf<dict::ADGRW08A>(), 1);
}

TEST_F(EvaluationTest, AChangeKeepsItsDateAndRefusesAnotherUsersChange)
{
    addScore(kEwe, Date::fromYmd(2024, 3, 1), "3.0");
    addScore(kEwe, Date::fromYmd(2024, 4, 1), "3.5");
    // The earlier of the two rows is opened on purpose: an add with this date would be refused
    // because of the row of 1 April.
    EvaluationForm form = changing(Evaluation::ConditionScore, Date::fromYmd(2024, 3, 1));
    EXPECT_EQ(form.caption, "Edit Condition Score Record for: EWE-10 - Bella");
    EXPECT_TRUE(form.dateLocked());
    EXPECT_EQ(form.rec.value(), kg("3.0"));
    EXPECT_EQ(form.rec.flockOperator(), 0);  // a change proposes no operator

    // No duplicate test on a change, though a later row exists.
    form.rec.setValue(kg("2.5"));
    form.rec.setOperator(kScorer);
    ASSERT_TRUE(evaluationOkChecks(ctx(), form, {}, port_).passed) << lastText();
    ASSERT_EQ(saveEvaluation(ctx(), form, "owner"), 0);

    // Another user changes the row meanwhile: this form's write is refused.
    auto s = ctx().access<dict::ADGRW03A>();
    // This separate record plays the other user. It fetches the row after the form's first save,
    // finding 2.5, and stores 4.0 behind the form's back.
    s->clear();
    s.rec().ANIMNUMB = kEwe;
    s.rec().EVALDATE = Date::fromYmd(2024, 3, 1);
    ASSERT_EQ(s->fetch(dict::ADACS::ANIMNUMBEVALDATEK), 0);
    EXPECT_EQ(s.rec().CONDSCORE, kg("2.5"));
    EXPECT_EQ(s.rec().HOPRNUMB, kScorer);
    s.rec().CONDSCORE = kg("4.0");
    ASSERT_EQ(s->update(), 0);
    form.rec.setValue(kg("1.0"));
    // The form still goes by the row as it knew it, so the stored 4.0 is noticed and the typed 1.0
    // is not written.
    EXPECT_EQ(saveEvaluation(ctx(), form, "owner"), ErrorCode::ChangedByOther);
    EXPECT_EQ(lastCaption(), "Record Changed");
    // After the refusal the form holds the row as it now stands, which the next save is compared
    // with.
    EXPECT_EQ(form.asRead.value(), kg("4.0"));
    // Cleared and fetched again, because the record still holds the 4.0 set above and would pass
    // the check without any read.
    s->clear();
    s.rec().ANIMNUMB = kEwe;
    s.rec().EVALDATE = Date::fromYmd(2024, 3, 1);
    ASSERT_EQ(s->fetch(dict::ADACS::ANIMNUMBEVALDATEK), 0);
    EXPECT_EQ(s.rec().CONDSCORE, kg("4.0"));
}

// OK refused inside its write scope leaves the form as the user typed it,
// without the stamp of the save; once the cause is gone, OK again stores
// what was typed. A row another user deleted is said to be gone.
TEST_F(EvaluationTest, ARefusedOkLeavesTheFormAsTypedForOkAgain)
{
    const Date day = Date::fromYmd(2024, 4, 2);
    addHeight(kEwe, day, 70);
    // Gives the height stored for the day, or nothing when the row is gone, so a deleted row
    // cannot be mistaken for a height of 0.
    const auto storedHeight = [&] {
        auto h = ctx().access<dict::ADHGHT99>();
        h->clear();
        h.rec().ANIMNUMB = kEwe;
        h.rec().MEASDATE = day;
        return h->fetch(dict::ADAHSZ::ANIMNUMBMEASDATEK) == 0 ? std::optional<std::uint16_t>(h.rec().HEIGHT)
                                                              : std::nullopt;
    };
    // The cases run in order on the same tables. The height starts at 70, the second case ends
    // with 72 stored, and the third opens that row before deleting it.
    const struct {
        const char* what;
        Evaluation which;
        Request request;
        std::function<void()> meanwhile;
        int refusal;
        const char* told;
        // An empty function ends the case after the refusal. A function that does nothing means
        // something else: OK is tried again at once, since the refusal has already brought the
        // form's copy of the row up to date.
        std::function<void()> clear;  // none: nothing to try again
    } cases[] = {
        {"a score of that day added meanwhile", Evaluation::ConditionScore, Request::Insert,
         [&] { addScore(kEwe, day, "2.0"); }, ErrorCode::DuplicateKey, nullptr,
         [&] { ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADGRW03A")), 0); }},
        {"the height changed meanwhile", Evaluation::Height, Request::Change,
         [&] { ASSERT_EQ(db().exec(onStore(ctx(), "UPDATE ADGRW02A SET HEIGHT = 75")), 0); }, ErrorCode::ChangedByOther, nullptr,
         [] {}},
        {"the height deleted meanwhile", Evaluation::Height, Request::Change,
         [&] { ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADGRW02A")), 0); }, ErrorCode::RecordNotAvailable,
         "Error: (The record has been deleted by another user) attempting to change a record in ADGRW02A.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EvaluationForm form = c.request == Request::Insert ? adding(c.which) : changing(c.which, day);
        form.rec.setDate(day);
        form.rec.setValue(c.which == Evaluation::Height ? Decimal::fromInt(72) : kg("3.5"));
        form.rec.setRemarks("typed");
        form.rec.setOperator(0);
        form.operatorIden.clear();
        ASSERT_TRUE(evaluationOkChecks(ctx(), form, {}, port_).passed) << lastText();
        // The other user acts between the checks and the save. Any earlier, the duplicate test
        // would refuse the added score and the write would never meet the existing key.
        c.meanwhile();
        // Copied just before the save, so that whatever the refused save leaves behind in the
        // form, its user and time stamp included, shows up in the comparison.
        EvaluationForm typed = form;
        port_.clear();
        EXPECT_EQ(saveEvaluation(ctx(), form, "owner"), c.refusal);
        ASSERT_FALSE(port_.messages().empty());
        if (c.told) {
            EXPECT_EQ(lastText(), c.told);
        }
        if (c.refusal == ErrorCode::ChangedByOther) {
            EXPECT_EQ(form.asRead.value(), Decimal::fromInt(75));
            // The row as read is the one part a refusal may renew, here to the height of 75. It is
            // copied over so that the comparison covers all the rest.
            typed.asRead = form.asRead;
        }
        EXPECT_EQ(changedOf(typed, form), "");
        if (!c.clear) continue;
        c.clear();
        // The second save goes through without the form being filled in again, so what is stored
        // is what was typed the first time.
        ASSERT_EQ(saveEvaluation(ctx(), form, "owner"), 0);
        if (c.which == Evaluation::Height) {
            // The typed 72 replaces the other user's 75, which the form has known since the
            // refusal.
            EXPECT_EQ(storedHeight(), 72);
        } else {
            auto s = ctx().access<dict::ADCDSC99>();
            s->clear();
            s.rec().ANIMNUMB = kEwe;
            s.rec().EVALDATE = day;
            ASSERT_EQ(s->fetch(dict::ADACSZ::ANIMNUMBEVALDATEK), 0);
            EXPECT_EQ(s.rec().CONDSCORE, kg("3.5"));
            EXPECT_EQ(s.rec().Remarks, "typed");
            EXPECT_EQ(clip(s.rec().USERNAME), "owner");
        }
    }
    // The third case deleted the height, and its refused change must not have brought the row
    // back.
    EXPECT_FALSE(storedHeight());
    // A message waits for the user, so it must not be shown while a transaction is open and
    // holding the data.
    for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
}

TEST_F(EvaluationTest, ADeleteAsksAndRemovesOnlyItsRow)
{
    addScore(kEwe, Date::fromYmd(2024, 3, 1), "3.0");
    addScore(kEwe, Date::fromYmd(2024, 4, 1), "3.5");
    // The answer is queued before the delete, which asks its question during the call.
    port_.answer(Button::No);
    EXPECT_EQ(deleteEvaluation(ctx(), users(), Evaluation::ConditionScore, kEwe, Date::fromYmd(2024, 3, 1)),
              Response::Cancelled);
    EXPECT_EQ(lastText(), "Are you sure you want to delete the highlighted record?");
    EXPECT_EQ(rowsOf<dict::ADGRW03A>(), 2);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteEvaluation(ctx(), users(), Evaluation::ConditionScore, kEwe, Date::fromYmd(2024, 3, 1)),
              Response::Completed);
    // The score of 1 April remains: the date is part of the key, so the animal's other rows are
    // left alone.
    EXPECT_EQ(rowsOf<dict::ADGRW03A>(), 1);
    // The row gone (another station's list still shows it): the delete says
    // so rather than nothing, and removes nothing else.
    EXPECT_EQ(deleteEvaluation(ctx(), users(), Evaluation::ConditionScore, kEwe, Date::fromYmd(2024, 3, 1)),
              Response::Cancelled);
    // The result is the same as when the user answers No, so it is the message that tells a
    // vanished row from a declined delete.
    EXPECT_EQ(port_.lastMessage().caption, "Record Update Error");
    EXPECT_NE(lastText().find(std::string(RecordDeletedText)), std::string::npos) << lastText();
    EXPECT_EQ(rowsOf<dict::ADGRW03A>(), 1);
}

}  // namespace
}  // namespace vlk::test
