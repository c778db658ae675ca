// The write every health form's OK makes (writeRecord in its one write
// scope), refused by the data set: the refusal told after the scope, the form
// as the user typed it, and OK again storing what was typed; for each form.
#include "health/healthrecords.h"

#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "health/ailmentchange.h"
#include "health/healthactivity.h"
#include "health/hoofcare.h"
#include "health/hoofcarebrowse.h"
#include "health/hoofdetail.h"
#include "health/mastitis.h"
#include "health/medicalbrowse.h"
#include "health/substance.h"
#include "health/treatment.h"
#include "health/uterusexam.h"
#include "healthfixture.h"
#include "support/formdifferences.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::health;
using dict::ADATA01A;
using dict::HDATA01B;

// Sets up one ewe with an ailment for each kind of form, so a test opens its form by ailment
// number. Each test fills a form, asserts that its OK checks pass, then hands the save to
// refuseThenRetry and reads the stored rows back.
class RefusedHealthOkTest : public HealthTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, which would not run unless called here.
        HealthTest::SetUp();
        addActivity(1, "MAS", "MAST01");
        addActivity(2, "GEN", "VAC01");
        addActivity(3, "OVA", "OVA01");
        // The ten in stock are the baseline for the stock checks of the treatment and health
        // activity tests.
        addItem(1, "OXY", Decimal::fromInt(10));
        addUserCode(1, "UTS", "001");
        // The arguments are ailment number, activity number and date, and the first two numbers
        // cross over: ailment 1 has activity 2 (GEN), ailment 2 has activity 1 (MAS), and ailment
        // 3 has activity 3 (OVA). The tests below depend on this pairing.
        addAilment(1, 2, day(2024, 3, 5));
        addAilment(2, 1, day(2024, 3, 5));
        addAilment(3, 3, day(2024, 3, 5));
        // The treatment and mastitis tests choose no operator themselves; with this parameter set,
        // a new mastitis form opens with the vet as its examiner.
        params([](dict::HDHBT::Record& p) { p.MEDHOPRNUMB = kVet; });
    }
    // Callers name Form explicitly, because it cannot be deduced from a lambda passed where a
    // std::function is expected. The changed callback returns the differences between two forms as
    // text, so a field left out of it goes unchecked: extend the matching callback when a form
    // gains a member. Leaving out expected passes an empty function.
    template <class Form>
    void refuseThenRetry(std::string_view what, std::string_view table, Form& form,
                         const std::function<int(Form&)>& save,
                         const std::function<std::string(const Form&, const Form&)>& changed,
                         const std::function<void(Form&)>& expected = {})
    {
        // The test:: qualifier is needed, since inside the class the plain name finds this member
        // and hides the namespace function.
        test::refuseThenRetry(db(), port_, what, table, form, save, changed, expected);
    }
    // Adds the ailment a form carries to a comparison already begun, and returns the same object
    // so that text() can end the chain. It is static because the comparison lambdas capture
    // nothing and so have no fixture object to call it on.
    static FormDifferences& ailment(FormDifferences& d, const Ailment& a, const Ailment& b)
    {
        return d.record<dict::ADMED01A>("ailment", a.rec, b.rec).part("ailment.category", a.category, b.category);
    }
};

TEST_F(RefusedHealthOkTest, ATreatment)
{
    // Ailment 1 is the general one, with no treatment yet, so the counts below start from zero.
    auto form = openTreatment(ctx(), Request::Insert, kEwe, 1, std::nullopt, 0, port_);
    ASSERT_TRUE(form);
    form->rec.TREATTIME = Time::fromHms(22, 0);
    form->rec.Remarks = "typed";
    // The accept functions return the field that still needs attention, so None means the entry
    // was taken. The dosage is accepted after the item.
    ASSERT_EQ(acceptItem(ctx(), *form, 1, port_), TreatmentField::None) << lastText();
    ASSERT_EQ(acceptDosage(ctx(), *form, port_), TreatmentField::None) << lastText();
    ASSERT_TRUE(treatmentOkChecks(ctx(), *form, port_).passed) << lastText();
    // The save callback runs saveTreatment alone, which is why the OK checks had to pass
    // beforehand. The last callback states the one expected departure from the typed form:
    // okPressed is false after the refusal.
    refuseThenRetry<TreatmentForm>(
        "INSERT", "ADMED01B", *form, [&](TreatmentForm& f) { return saveTreatment(ctx(), f, "owner"); },
        [](const TreatmentForm& a, const TreatmentForm& b) {
            // A named object is needed here, because ailment() takes a non-const reference and a
            // temporary cannot bind to it.
            FormDifferences d;
            d.record<dict::ADMED01B>("rec", a.rec, b.rec)
                .record<dict::ADMED01B>("asRead", a.asRead, b.asRead)
                .record<ADATA01A>("animal", a.animal, b.animal)
                .record<HDATA01B>("params", a.params, b.params)
                .part("request", a.request, b.request)
                .part("itemCode", a.itemCode, b.itemCode)
                .part("itemDescription", a.itemDescription, b.itemDescription)
                .part("half", a.half, b.half)
                .part("treatedBy", a.treatedBy, b.treatedBy)
                .part("okPressed", a.okPressed, b.okPressed);
            return ailment(d, a.ailment, b.ailment).text();
        },
        [](TreatmentForm& f) { f.okPressed = false; });
    const auto stored = treatmentsOf(ctx(), 1);
    // Exactly one row shows that the refused attempt left nothing behind and that the retry did
    // not store the treatment twice.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Remarks, "typed");
    EXPECT_EQ(stored[0].DOSAGE, form->rec.DOSAGE);
    // The dose must leave stock once, although the save ran twice. With a dose of 3 the stock is
    // 7; 4 would mean that the refused attempt had kept its deduction.
    EXPECT_EQ(stock(1), Decimal::fromInt(10) - form->rec.DOSAGE);
}

TEST_F(RefusedHealthOkTest, AnAilmentChange)
{
    auto form = openAilmentChange(ctx(), Request::Change, kEwe, 1, std::nullopt, port_);
    ASSERT_TRUE(form);
    form->rec.Remarks = "typed";
    ASSERT_TRUE(ailmentChangeOkChecks(ctx(), *form, port_).passed) << lastText();
    // A change rewrites a row that exists, so the statement to refuse is the UPDATE of the
    // ailment, not an INSERT.
    refuseThenRetry<AilmentChangeForm>(
        "UPDATE", "ADMED01A", *form, [&](AilmentChangeForm& f) { return saveAilmentChange(ctx(), f, "owner"); },
        [](const AilmentChangeForm& a, const AilmentChangeForm& b) {
            return FormDifferences()
                .record<dict::ADMED01A>("rec", a.rec, b.rec)
                .record<dict::ADMED01A>("asRead", a.asRead, b.asRead)
                .record<ADATA01A>("animal", a.animal, b.animal)
                .part("request", a.request, b.request)
                .part("male", a.male, b.male)
                .part("categoryArgument", a.categoryArgument, b.categoryArgument)
                .part("category", a.category, b.category)
                .part("activityCode", a.activityCode, b.activityCode)
                .part("activityDescription", a.activityDescription, b.activityDescription)
                .text();
        });
    // The 2 is the activity number, not the ailment number: ailment 1 is the one ailment with that
    // activity. On an empty list at() throws, where an index would be undefined behaviour.
    EXPECT_EQ(ailmentsOf(ctx(), kEwe, 2).at(0).Remarks, "typed");
}

TEST_F(RefusedHealthOkTest, AMastitisExamination)
{
    // Ailment 2 is the mastitis one; the form does not open for an ailment of another kind. The
    // empty date leaves the form to propose one, here the ailment's own day, as no examination
    // precedes it.
    auto form = openMastitis(ctx(), WindowRights(nullptr, mastitisRights()), Request::Insert, kEwe, 2, Date(), port_);
    ASSERT_TRUE(form);
    // A fresh form proposes "H", so "M" proves that the typed value was stored. A "D" would also
    // be carried to the ewe's own record.
    form->rec.RFQSTATUS = "M";
    form->rec.UDDSCC = 900;
    ASSERT_TRUE(mastitisOkChecks(ctx(), *form, port_).passed) << lastText();
    refuseThenRetry<MastitisForm>(
        "INSERT", "ADMED01C", *form, [&](MastitisForm& f) { return saveMastitis(ctx(), f, "owner"); },
        [](const MastitisForm& a, const MastitisForm& b) {
            FormDifferences d;
            d.record<dict::ADMED01C>("rec", a.rec, b.rec)
                .record<dict::ADMED01C>("asRead", a.asRead, b.asRead)
                .record<ADATA01A>("animal", a.animal, b.animal)
                .record<HDATA01B>("params", a.params, b.params)
                .part("request", a.request, b.request)
                .part("examiner", a.examiner, b.examiner)
                .part("rightLocked", a.rightLocked, b.rightLocked)
                .part("leftLocked", a.leftLocked, b.leftLocked);
            return ailment(d, a.ailment, b.ailment).text();
        });
    const auto stored = udderExamsOf(ctx(), 2);
    // One examination, not two, after a refused and a repeated save.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].RFQSTATUS, "M");
    EXPECT_EQ(stored[0].UDDSCC, 900);
}

// The trimming first, then a finding of another claw under it.
TEST_F(RefusedHealthOkTest, AHoofTrimmingAndAFinding)
{
    auto form = openHoofCare(ctx(), Request::Insert, kEwe, 0, port_);
    ASSERT_TRUE(form);
    // OK asks for the trim date when it is empty, so it has to be set before the checks.
    form->rec.TRIMDATE = day(2024, 3, 5);
    // A block has to be ticked as examined to be stored as a finding; unticking it blanks what it
    // holds.
    setClawExamined(*form, *screenIndex("LF", "I"), true);
    ASSERT_TRUE(acceptDiagnosis(ctx(), *form, *screenIndex("LF", "I"), 0, codeNumber("HCDC", "002")));
    ASSERT_TRUE(hoofCareOkChecks(ctx(), *form, port_).passed) << lastText();
    refuseThenRetry<HoofCareForm>(
        "INSERT", "ADMED11A", *form, [&](HoofCareForm& f) { return saveHoofCare(ctx(), f, "owner"); },
        [](const HoofCareForm& a, const HoofCareForm& b) {
            return FormDifferences()
                .record<dict::ADMED11A>("rec", a.rec, b.rec)
                .record<dict::ADMED11A>("asRead", a.asRead, b.asRead)
                .record<ADATA01A>("animal", a.animal, b.animal)
                .part("request", a.request, b.request)
                .part("technician", a.technician, b.technician)
                .part("claws", a.claws, b.claws)
                .text();
        });
    ASSERT_EQ(trimmingsOf(ctx(), kEwe).size(), 1u);
    // The finding is written along with its header, so a single OK on the trimming form must yield
    // both rows.
    ASSERT_EQ(findingsOf(ctx(), 1, false).size(), 1u);

    // The 1 is the number of the trimming just stored. Foot and claw are empty because a new
    // finding has them chosen on the form.
    auto finding = openHoofDetail(ctx(), Request::Insert, kEwe, 1, "", "", port_);
    ASSERT_TRUE(finding);
    // This has to be a claw other than the left front inner, because a claw that already has its
    // finding is refused.
    finding->foot = "RF";
    finding->claw = "O";
    ASSERT_TRUE(acceptDetailDiagnosis(ctx(), *finding, 0, codeNumber("HCDC", "001")));
    finding->severities[0] = "1";
    ASSERT_TRUE(hoofDetailOkChecks(ctx(), *finding, port_).passed) << lastText();
    refuseThenRetry<HoofDetailForm>(
        "INSERT", "ADMED11B", *finding, [&](HoofDetailForm& f) { return saveHoofDetail(ctx(), f, "clerk"); },
        [](const HoofDetailForm& a, const HoofDetailForm& b) {
            return FormDifferences()
                .record<dict::ADMED11B>("rec", a.rec, b.rec)
                .record<dict::ADMED11B>("asRead", a.asRead, b.asRead)
                .record<ADATA01A>("animal", a.animal, b.animal)
                .part("request", a.request, b.request)
                .part("header", a.header, b.header)
                .part("trimDate", a.trimDate, b.trimDate)
                .part("foot", a.foot, b.foot)
                .part("claw", a.claw, b.claw)
                .part("diagnoses", a.diagnoses, b.diagnoses)
                .part("severities", a.severities, b.severities)
                .text();
        });
    // The stored rows are checked, not the form, since a successful save clears the form for the
    // next claw. Passing true orders by foot and claw, so LF comes first and the new RF finding is
    // at index 1.
    const auto findings = findingsOf(ctx(), 1, true);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[1].FOOTID, "RF");
    EXPECT_EQ(findings[1].SEVERITY1, "1");
}

// The examination stored as its form opened, written again at OK; then a
// substance of it.
TEST_F(RefusedHealthOkTest, AnOvaryExaminationAndASubstance)
{
    // Ailment 3 carries the ovary activity, and the 0 stands where an existing examination's
    // number would go.
    auto form = openUterusExam(ctx(), ExamKind::Ovary, WindowRights(nullptr, examRights(ExamKind::Ovary)),
                               Request::Insert, kEwe, 3, 0, port_);
    ASSERT_TRUE(form);
    ASSERT_EQ(acceptExaminer(ctx(), *form, 3, port_), ExamField::None) << lastText();
    acceptStatus(ctx(), form->exam, Status::Uterus, 1);
    form->exam.remarks = "typed";
    ASSERT_TRUE(examOkChecks(ctx(), *form, port_).passed) << lastText();
    refuseThenRetry<UterusExamForm>(
        "UPDATE", "ADMED01D", *form, [&](UterusExamForm& f) { return saveUterusExam(ctx(), f, "owner"); },
        [](const UterusExamForm& a, const UterusExamForm& b) {
            FormDifferences d;
            d.record<ADATA01A>("animal", a.animal, b.animal)
                .record<HDATA01B>("params", a.params, b.params)
                .record<dict::ADMED01D>("ovaryAsRead", a.ovaryAsRead, b.ovaryAsRead)
                .record<dict::ADMED01F>("postPartumAsRead", a.postPartumAsRead, b.postPartumAsRead)
                .part("kind", a.kind, b.kind)
                .part("calledWith", a.calledWith, b.calledWith)
                .part("request", a.request, b.request)
                .part("exam", a.exam, b.exam)
                .part("okPressed", a.okPressed, b.okPressed)
                .part("completed", a.completed, b.completed);
            return ailment(d, a.ailment, b.ailment).text();
        });
    // The callback above compares completed as well, so the refusal must leave it unchanged; it is
    // true once the retry has stored the examination.
    EXPECT_TRUE(form->completed);
    auto stored = ctx().access<dict::ADMED01D>();
    stored->clear();
    stored->setPhysicalOrder();
    // A result of 0 means a row was read. Physical order needs no key, and the first row is the
    // examination under test.
    ASSERT_EQ(stored->next(), 0);
    EXPECT_EQ(stored.rec().Remarks, "typed");
    EXPECT_EQ(clip(stored.rec().USERNAME), "owner");

    // The substance belongs to the examination by its number, so the examination has to be stored
    // first.
    auto substance = openSubstance(ctx(), Request::Insert, form->exam.number, 0);
    ASSERT_TRUE(substance);
    substance->rec.SUBNUMB = 4;
    ASSERT_TRUE(substanceOkCheck(*substance, port_)) << lastText();
    const auto sameSubstance = [](const SubstanceForm& a, const SubstanceForm& b) {
        return FormDifferences()
            .record<dict::ADMED01E>("rec", a.rec, b.rec)
            .record<dict::ADMED01E>("asRead", a.asRead, b.asRead)
            .part("request", a.request, b.request)
            .part("exam", a.exam, b.exam)
            .part("expressedEnabled", a.expressedEnabled, b.expressedEnabled)
            .text();
    };
    refuseThenRetry<SubstanceForm>("INSERT", "ADMED01E", *substance,
                                   [&](SubstanceForm& f) { return saveSubstance(ctx(), f); }, sameSubstance);
    auto substances = ctx().access<dict::ADMED01E>();
    substances->clear();
    substances->setPhysicalOrder();
    ASSERT_EQ(substances->next(), 0);
    EXPECT_EQ(substances.rec().SUBNUMB, 4);
    // A nonzero result means there is no second row, so the retry added the substance once.
    EXPECT_NE(substances->next(), 0);
}

TEST_F(RefusedHealthOkTest, AHealthActivityWithItsTreatment)
{
    auto form = openHealthActivity(ctx(), Request::Insert, kEwe, Date(), std::nullopt, port_);
    ASSERT_TRUE(form);
    // The day after the fixture's ailments, so the new ailment differs from ailment 1, which has
    // the same activity.
    form->rec.AILDATE = day(2024, 3, 6);
    ASSERT_EQ(acceptAilmentDate(*form, port_), ActivityField::None) << lastText();
    // The category goes in before the activity; activity 2 was added under GEN.
    ASSERT_EQ(acceptCategory(ctx(), *form, codeNumber("AHAC", "GEN"), port_), ActivityField::None) << lastText();
    ASSERT_EQ(acceptActivity(ctx(), *form, 2, port_), ActivityField::None) << lastText();
    form->treatmentTime = Time::fromHms(8, 0);
    ASSERT_EQ(acceptOperator(ctx(), *form, OperatorEntry::Treatment, kVet, port_), ActivityField::None);
    // Picks item 1, whose stock is checked at the end. No dose is typed in this test.
    ASSERT_EQ(pickTreatments(ctx(), *form, {1}), ActivityField::None);
    form->rec.Remarks = "typed";
    ASSERT_TRUE(healthActivityOkChecks(ctx(), *form, port_).passed) << lastText();
    // One save writes the ailment and its treatment, and the refusal hits the ailment's insert.
    // The checks below cover both records and the stock.
    refuseThenRetry<HealthActivityForm>(
        "INSERT", "ADMED01A", *form, [&](HealthActivityForm& f) { return saveHealthActivity(ctx(), f, "owner"); },
        [](const HealthActivityForm& a, const HealthActivityForm& b) {
            return FormDifferences()
                .record<dict::ADMED01A>("rec", a.rec, b.rec)
                .record<ADATA01A>("animal", a.animal, b.animal)
                .record<HDATA01B>("params", a.params, b.params)
                .part("request", a.request, b.request)
                .part("male", a.male, b.male)
                .part("female", a.female, b.female)
                .part("categoryArgument", a.categoryArgument, b.categoryArgument)
                .part("category", a.category, b.category)
                .part("activityCode", a.activityCode, b.activityCode)
                .part("activityDescription", a.activityDescription, b.activityDescription)
                .part("treatmentGroup", a.treatmentGroup, b.treatmentGroup)
                .part("tab", a.tab, b.tab)
                .part("udder", a.udder, b.udder)
                .part("ovary", a.ovary, b.ovary)
                .part("postPartum", a.postPartum, b.postPartum)
                .part("treatmentDate", a.treatmentDate, b.treatmentDate)
                .part("treatmentTime", a.treatmentTime, b.treatmentTime)
                .part("treatmentOperator", a.treatmentOperator, b.treatmentOperator)
                .part("treatments", a.treatments, b.treatments)
                .part("okPassed", a.okPassed, b.okPassed)
                .text();
        });
    const auto ailments = ailmentsOf(ctx(), kEwe, 2);
    // Ailment 1 from SetUp and the new one share activity 2; a third would be a leftover of the
    // refused attempt.
    ASSERT_EQ(ailments.size(), 2u);
    // The new ailment's number is taken from the saved form, and the treatment must be stored
    // under that same number.
    const auto stored = treatmentsOf(ctx(), form->rec.AILNUMB);
    ASSERT_EQ(stored.size(), 1u);
    // The dose is read from the stored row, as the test never set one; the stock must have fallen
    // by it exactly once.
    EXPECT_EQ(stock(1), Decimal::fromInt(10) - stored[0].DOSAGE);
}

}  // namespace
}  // namespace vlk::test
