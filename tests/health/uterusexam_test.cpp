// The examination forms on a real data set: a new uterus and ovary or
// post-partum examination stored as the form opens and removed with its
// substances when it does not complete (the treatments of its day stay), its
// OK as a change, a failure of the removal's last write, the rights, the
// examiner's responsibility and the treatments listed by the examination's
// date; the substances entered one after another.
#include "health/uterusexam.h"

#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01E.h"
#include "health/substance.h"
#include "health/treatment.h"
#include "healthfixture.h"
#include "runtime/accesscontrol.h"
#include "support/ownerandclerk.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kCystsNotReconcilable = "The No of Cysts and Cyst Type is not reconcilable";
// The carriage return belongs to the compared text: the two literals join into one string that
// must equal lastText() to the character.
const std::string kNoOvaryResponsibilityText = "This Operator does not have Pregnancy Determination\r"
    "or Post Partum Examination Responsibility";
const std::string kNoPostPartumResponsibilityText = "This Operator does not have the Post Partum Examination Responsibility";
const std::string kWindowRefusedText = "AccessRestricted\r\rYou have no right to use this window.";

using namespace vlk::health;

// One ewe, kEwe, has three ailments of different categories, and the tests open forms on them.
// Opening with Request::Insert already writes an examination row, so row counts taken after open()
// include it until closeUterusExam() runs on a form that was not saved.
class ExamTest : public HealthTest {
protected:
    // The base fixture is set up first, then the rows the tests refer to by number.
    void SetUp() override
    {
        HealthTest::SetUp();
        addActivity(3, "OVA", "OVA01");
        addActivity(4, "PPE", "PPE01");
        addActivity(2, "GEN", "VAC01");
        // The second argument is the activity: ailment 1 hangs on activity 3 (OVA), ailment 2 on 4
        // (PPE) and ailment 3 on 2 (GEN). Ailment 3 therefore fits neither form, which the refusal
        // test needs. The dates matter too, as a new examination takes its first date from its
        // ailment.
        addAilment(1, 3, day(2024, 3, 5));
        addAilment(2, 4, day(2024, 3, 6));
        addAilment(3, 2, day(2024, 3, 6));
        // Numbers 1 and 2 are what acceptStatus() is given later; the reopened form must show them
        // as codes 001 and 002.
        addUserCode(1, "UTS", "001");
        addUserCode(2, "CLS", "002");
        addItem(1, "OXY", Decimal::fromInt(10));
    }
    // Built without an access control, these rights let the forms open; the refusal test builds
    // its own from a real login instead.
    WindowRights all(ExamKind kind) { return WindowRights(nullptr, examRights(kind)); }
    // The result is empty when the form is refused, so callers assert it before they use it. The
    // defaults ask for a new examination, number 0; a stored one needs both Request::Change and
    // its number.
    std::optional<UterusExamForm> open(ExamKind kind, std::uint32_t ailment, Request request = Request::Insert,
                                       std::uint32_t number = 0)
    {
        return openUterusExam(ctx(), kind, all(kind), request, kEwe, ailment, number, port_);
    }
    // A substance of examination `exam` with `cysts` follicular cysts.
    void addSubstance(std::uint32_t exam, std::uint16_t cysts)
    {
        // The ASSERT_ macros leave the function with a plain return, so this helper has to stay
        // void.
        auto s = openSubstance(ctx(), Request::Insert, exam, 0);
        ASSERT_TRUE(s);
        // The count goes in before acceptCystCount(), which works from it and puts the type back
        // to "N" when it is 0. The type is chosen after that call, so the choice stands.
        s->rec.CYSTNUMB = cysts;
        acceptCystCount(*s);
        // Count and type must agree or the OK check refuses the record: 2 cysts go with "F", 0
        // with "N".
        s->rec.CYSTTYPE = cysts != 0 ? "F" : "N";
        ASSERT_TRUE(substanceOkCheck(*s, port_));
        ASSERT_EQ(saveSubstance(ctx(), *s), 0);
    }
    // A treatment of the ailment given on `date` through the treatment form.
    void treat(std::uint32_t ailment, Date date)
    {
        // The steps follow the order of the entry form: item, half, the checks of OK, then the
        // save. Item 1 is the one SetUp() added.
        auto t = openTreatment(ctx(), Request::Insert, kEwe, ailment, date, 0, port_);
        ASSERT_TRUE(t);
        ASSERT_EQ(acceptItem(ctx(), *t, 1, port_), TreatmentField::None);
        ASSERT_EQ(acceptHalf(ctx(), *t, codeNumber("UQTC", "999")), TreatmentField::None);
        // On a refusal the last message shown is printed, which tells which check stopped the
        // treatment.
        ASSERT_TRUE(treatmentOkChecks(ctx(), *t, port_).passed) << lastText();
        ASSERT_EQ(saveTreatment(ctx(), *t, "owner"), 0);
    }
};

TEST_F(ExamTest, ANewOvaryExaminationIsStoredAtOnceAndGoesWithItsSubstancesOnCancel)
{
    auto form = open(ExamKind::Ovary, 1);
    ASSERT_TRUE(form);
    EXPECT_EQ(examCaption(*form), "Add a Uterus/Ovary Record for: EWE-10 - Bella");
    // The row is stored by now, so the request has turned from Insert into Change, while the
    // caption still says "Add". A later OK therefore updates this row and does not insert a second
    // one.
    EXPECT_EQ(form->request, Request::Change);
    EXPECT_EQ(form->exam.number, 1u);
    EXPECT_EQ(form->exam.date, day(2024, 3, 5));  // the ailment's: none before
    EXPECT_EQ(form->exam.type, "R");
    ASSERT_EQ(rowsOf<dict::ADMED01D>(), 1);

    // One substance without cysts and one with two, so the removal has more than one row to take
    // along.
    addSubstance(1, 0);
    addSubstance(1, 2);
    treat(1, form->exam.date);
    EXPECT_EQ(treatmentsOn(ctx(), 1, form->exam.date).size(), 1u);
    // saveUterusExam() was not called, so closing counts as a cancel and removes what opening had
    // stored.
    closeUterusExam(ctx(), *form);
    EXPECT_EQ(rowsOf<dict::ADMED01D>(), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01E>(), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 1);  // the treatment stays with the ailment
}

TEST_F(ExamTest, OkWritesTheStoredExaminationAsAChange)
{
    auto form = open(ExamKind::Ovary, 1);
    ASSERT_TRUE(form);
    // A refused examiner returns the field to go back to. Examiner 4 lacks the responsibility for
    // this form; examiner 3 has it and is read back below as "PD".
    EXPECT_EQ(acceptExaminer(ctx(), *form, 4, port_), ExamField::Examiner);
    EXPECT_EQ(lastText(), kNoOvaryResponsibilityText);
    EXPECT_EQ(acceptExaminer(ctx(), *form, 3, port_), ExamField::None);
    acceptStatus(ctx(), form->exam, Status::Uterus, 1);
    acceptStatus(ctx(), form->exam, Status::RightCorpusLuteum, 2);
    form->exam.heatAid = true;
    acceptRecheck(form->exam, true, 14);
    ASSERT_TRUE(examOkChecks(ctx(), *form, port_).passed) << lastText();
    ASSERT_EQ(saveUterusExam(ctx(), *form, "owner"), 0);
    closeUterusExam(ctx(), *form);  // completed: it stays
    ASSERT_EQ(rowsOf<dict::ADMED01D>(), 1);

    // Reopened by number, the values come from the stored row and not from the form that wrote
    // them.
    auto change = open(ExamKind::Ovary, 1, Request::Change, 1);
    ASSERT_TRUE(change);
    EXPECT_EQ(examCaption(*change), "Edit Uterus/Ovary Record for: EWE-10 - Bella");
    EXPECT_EQ(change->exam.status(Status::Uterus).code, "001");
    EXPECT_EQ(change->exam.status(Status::RightCorpusLuteum).code, "002");
    EXPECT_EQ(change->exam.examiner.identity, "PD");
    EXPECT_TRUE(change->exam.heatAid);
    EXPECT_EQ(change->exam.recheckDays, 14);
    EXPECT_EQ(change->exam.user, "owner");

    // The next new examination is proposed on the day after.
    auto next = open(ExamKind::Ovary, 1);
    ASSERT_TRUE(next);
    // The stored examination is of 5 March, so 6 March is proposed.
    EXPECT_EQ(next->exam.date, day(2024, 3, 6));
    next->exam.date = day(2024, 3, 4);
    // 4 March lies one day before the ailment's 5 March, so the checks fail and send the user back
    // to the date. The message writes the day first: 05/03/2024 is 5 March.
    EXPECT_EQ(examOkChecks(ctx(), *next, port_).focus, ExamField::ExamDate);
    EXPECT_EQ(lastText(), "The Ovary Examination Date cannot be before the Ailment Date (05/03/2024)");
    // Moved onto the first one's day: its unique key refuses it.
    next->exam.date = day(2024, 3, 5);
    // The OK checks do not see the clash of dates; it comes out as a nonzero result of the save.
    ASSERT_TRUE(examOkChecks(ctx(), *next, port_).passed);
    EXPECT_NE(saveUterusExam(ctx(), *next, "owner"), 0);
    // The failed save did not complete the form, so closing still removes the row that opening had
    // stored, and the first examination alone is left.
    closeUterusExam(ctx(), *next);
    EXPECT_EQ(rowsOf<dict::ADMED01D>(), 1);
    expectNothingShownInTransaction();
}

// The removal's last write, the examination itself, fails: its substances
// are still there.
TEST_F(ExamTest, AFailedRemovalLeavesTheExaminationAndItsSubstances)
{
    auto form = open(ExamKind::Ovary, 1);
    ASSERT_TRUE(form);
    addSubstance(1, 0);
    // Refusing deletes from the examination's table alone lets the removal get as far as its last
    // step before it fails.
    refuseDeletesFrom("ADMED01D");
    // The failure leaves as an exception. The substance counted afterwards shows that the removal
    // holds or falls as a whole.
    EXPECT_THROW(closeUterusExam(ctx(), *form), ProcedureHalted);
    EXPECT_EQ(rowsOf<dict::ADMED01D>(), 1);
    EXPECT_EQ(rowsOf<dict::ADMED01E>(), 1);
}

TEST_F(ExamTest, APostPartumExaminationFollowsTheSamePattern)
{
    auto form = open(ExamKind::PostPartum, 2);
    ASSERT_TRUE(form);
    EXPECT_EQ(examCaption(*form), "Add a Post Partum Record for: EWE-10 - Bella");
    EXPECT_EQ(form->exam.type, "S");
    EXPECT_EQ(form->exam.date, day(2024, 3, 6));
    // The reverse of the ovary form: examiner 3, accepted there, is refused here.
    EXPECT_EQ(acceptExaminer(ctx(), *form, 3, port_), ExamField::Examiner);
    EXPECT_EQ(lastText(), kNoPostPartumResponsibilityText);
    EXPECT_EQ(acceptExaminer(ctx(), *form, 0, port_), ExamField::None);  // none is accepted
    treat(2, day(2024, 3, 6));
    treat(2, day(2024, 3, 7));
    // Ailment 2 has treatments on 6 and 7 March; the one on the examination's own date is counted.
    EXPECT_EQ(treatmentsOn(ctx(), 2, form->exam.date).size(), 1u);
    // The same choice expressed as conditions: there are two, and the second is on the treatment
    // date. Without it the treatment of 7 March would be listed as well.
    const auto conditions = treatmentsOnConditions(2, form->exam.date);
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[1].field, dict::ADMTS::TREATDATE.index);
    ASSERT_TRUE(examOkChecks(ctx(), *form, port_).passed);
    ASSERT_EQ(saveUterusExam(ctx(), *form, "owner"), 0);
    closeUterusExam(ctx(), *form);
    EXPECT_EQ(rowsOf<dict::ADMED01F>(), 1);

    // Cancelled after a change: nothing is removed.
    auto change = open(ExamKind::PostPartum, 2, Request::Change, 1);
    // This form was opened on a stored row and did not create it, so closing without OK must leave
    // the row alone.
    ASSERT_TRUE(change);
    closeUterusExam(ctx(), *change);
    EXPECT_EQ(rowsOf<dict::ADMED01F>(), 1);
    // The answer is set before the call, so that it is ready when the deletion asks.
    port_.answer(Button::Yes);
    EXPECT_EQ(
        deleteUterusExam(ctx(), users(), deletesBy(medicalBrowseRights(), "DeletePPEBtn"), ExamKind::PostPartum, 1),
        Response::Completed);
    EXPECT_EQ(rowsOf<dict::ADMED01F>(), 0);
}

TEST_F(ExamTest, AFormOpensOnlyForItsCategoryAndItsRights)
{
    // Ailment 3 is of category GEN. The next refusal crosses the categories, and the third asks
    // for ailment 0, which was not added.
    EXPECT_FALSE(open(ExamKind::Ovary, 3));
    EXPECT_EQ(lastText(), "The Associated Ailment record is not Ovary related");
    EXPECT_FALSE(open(ExamKind::PostPartum, 1));
    EXPECT_EQ(lastText(), "The Associated Ailment record is not Post Partum related");
    EXPECT_FALSE(open(ExamKind::Ovary, 0));
    EXPECT_EQ(rowsOf<dict::ADMED01D>(), 0);

    // A clerk without the form's Access is refused before anything is stored.
    const auto access = ownerAndClerk(db());
    const RightsList list = examRights(ExamKind::Ovary);
    // The owner takes the right away while logged in; the clerk logs in afterwards, and the rights
    // are built from that login.
    ASSERT_EQ(access->setRights(list.window, "CLERK", "0"), AccessResult::Ok);
    access->logOut();
    ASSERT_EQ(access->logIn("CLERK", ClerkPassword), AccessResult::Ok);
    const WindowRights refused(access.get(), list);
    // Ailment 1 opens well with full rights, so the refusal here can come from the rights alone.
    EXPECT_FALSE(openUterusExam(ctx(), ExamKind::Ovary, refused, Request::Insert, kEwe, 1, 0, port_));
    EXPECT_EQ(lastText(), kWindowRefusedText);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    EXPECT_EQ(rowsOf<dict::ADMED01D>(), 0);
}

TEST_F(ExamTest, SubstancesAreEnteredOneAfterAnother)
{
    auto form = open(ExamKind::Ovary, 1);
    ASSERT_TRUE(form);
    // One form serves all three entries: each save leaves it ready for the next new record.
    auto s = openSubstance(ctx(), Request::Insert, 1, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(substanceCaption(*s), "Add a new Substance record");
    for (int i = 0; i < 3; ++i) {
        // On the second and third rounds these checks show that the save has put the defaults
        // back.
        EXPECT_EQ(s->rec.LOCATION, "R");
        EXPECT_EQ(s->rec.CYSTTYPE, "N");
        // Each record carries its turn as a mark: the first is saved with 1, the third with 3.
        // Reading number n back with mark n proves that the substances are numbered in the order
        // of entry.
        s->rec.SUBNUMB = static_cast<std::uint16_t>(i + 1);
        ASSERT_TRUE(substanceOkCheck(*s, port_));
        ASSERT_EQ(saveSubstance(ctx(), *s), 0);
    }
    for (std::uint32_t n = 1; n <= 3; ++n) {
        auto stored = openSubstance(ctx(), Request::Change, 1, n);
        ASSERT_TRUE(stored) << n;
        EXPECT_EQ(stored->rec.SUBNUMB, n);
    }
    // Cysts and their type must agree.
    s->rec.CYSTNUMB = 2;
    // Two cysts open the count of expressed ones, but the type still stands at "N", so the check
    // refuses the pair.
    acceptCystCount(*s);
    EXPECT_TRUE(s->expressedEnabled);
    EXPECT_FALSE(substanceOkCheck(*s, port_));
    EXPECT_EQ(lastText(), kCystsNotReconcilable);
    s->rec.CYSTTYPE = "L";
    s->rec.CYSTEXPRES = 1;
    // Going back to 0 cysts must clear what depended on them: type "L" returns to "N", the 1
    // expressed cyst to 0, and its entry is closed.
    s->rec.CYSTNUMB = 0;
    acceptCystCount(*s);
    EXPECT_EQ(s->rec.CYSTTYPE, "N");
    EXPECT_EQ(s->rec.CYSTEXPRES, 0);
    EXPECT_FALSE(s->expressedEnabled);
}

}  // namespace
}  // namespace vlk::test
