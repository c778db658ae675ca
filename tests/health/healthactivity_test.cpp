// The health-activity insert form on a real data set: a mastitis case with
// two treatments stored with its stock debits, udder record and the ewe's
// dead half in one write scope; a failure of its last write; two forms open
// at once; the follow-up from the course of the activity; the category's
// rules and tabs; and what OK refuses.
#include "health/healthactivity.h"

#include <functional>

#include "common/dispensarystock.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "health/medicalbrowse.h"
#include "healthfixture.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kChangeRefusedText = "This form cannot be used to update a record";
const std::string kNoOvaryResponsibilityText = "This Operator does not have Pregnancy Determination\r"
    "or Post Partum Examination Responsibility";

using namespace vlk::health;

class HealthActivityTest : public HealthTest {
protected:
    void SetUp() override
    {
        HealthTest::SetUp();
        addActivity(1, "MAS", "MAST01");
        addActivity(2, "GEN", "VAC01", "W", 3, 2);
        addActivity(3, "OVA", "OVA01");
        addActivity(5, "FER", "FER01");
        addItem(1, "OXY", Decimal::fromInt(10), Decimal::fromInt(2), "H", 3, 12, 7);
        addItem(2, "PEN", Decimal::fromInt(5), Decimal::fromUnits(15, 1), "D", 2, 1);
        addPurchase(1, day(2024, 1, 1), Decimal::fromUnits(12500, 4));
        addUserCode(1, "OVA", "001");
        addUserCode(2, "UTS", "002");
    }
    // A new ailment of the ewe on 5 March 2024 in `category`, treated at 08:00.
    HealthActivityForm opened(DataContext& c, const std::string& category, std::uint32_t activity)
    {
        auto form = openHealthActivity(c, Request::Insert, kEwe, Date(), std::nullopt, port_);
        EXPECT_TRUE(form);
        HealthActivityForm f = form ? *form : HealthActivityForm{};
        f.rec.AILDATE = day(2024, 3, 5);
        EXPECT_EQ(acceptAilmentDate(f, port_), ActivityField::None);
        EXPECT_EQ(acceptCategory(c, f, codeNumber("AHAC", category), port_), ActivityField::None) << lastText();
        EXPECT_EQ(acceptActivity(c, f, activity, port_), ActivityField::None) << lastText();
        f.treatmentTime = Time::fromHms(8, 0);
        return f;
    }
    // The ewe's mastitis: the right half with mastitis, the left dead.
    HealthActivityForm mastitisCase(DataContext& c)
    {
        HealthActivityForm f = opened(c, "MAS", 1);
        f.udder.right = "M";
        f.udder.left = "D";
        f.udder.cellCount = 850;
        EXPECT_EQ(acceptOperator(c, f, OperatorEntry::Mastitis, kVet, port_), ActivityField::None);
        EXPECT_EQ(acceptOperator(c, f, OperatorEntry::Treatment, kVet, port_), ActivityField::None);
        EXPECT_EQ(pickTreatments(c, f, {2, 1}), ActivityField::None);
        return f;
    }
    int okAndSave(DataContext& c, HealthActivityForm& f)
    {
        const ActivityOutcome outcome = healthActivityOkChecks(c, f, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        return outcome.passed ? saveHealthActivity(c, f, "owner") : -1;
    }
};

TEST_F(HealthActivityTest, AMastitisCaseStoresItsTreatmentsStockUdderAndDeadHalfTogether)
{
    HealthActivityForm form = mastitisCase(ctx());
    EXPECT_EQ(healthActivityCaption(form), "Add a Health Record for: EWE-10 - Bella");
    EXPECT_EQ(form.tab, DetailTab::Mastitis);
    EXPECT_EQ(form.udder.date, day(2024, 3, 5));
    ASSERT_EQ(form.treatments.size(), 2u);
    const TreatmentRow& oxy = form.treatments[0];
    EXPECT_EQ(oxy.code, "OXY");
    EXPECT_EQ(oxy.dosage, Decimal::fromUnits(20, 1));
    EXPECT_EQ(oxy.followUpDate, day(2024, 3, 5));
    EXPECT_EQ(oxy.followUpTime, Time::fromHms(20, 0));
    EXPECT_EQ(oxy.cost, Decimal::fromUnits(250, 2));
    EXPECT_EQ(oxy.withdrawal, 7);
    EXPECT_EQ(oxy.half.code, "001");  // only the right half has mastitis
    EXPECT_EQ(form.treatments[1].code, "PEN");
    EXPECT_EQ(form.treatments[1].followUpDate, day(2024, 3, 6));
    EXPECT_EQ(form.treatments[1].cost, Decimal::fromUnits(0, 2));  // never bought
    editTreatmentDosage(ctx(), form, 0, Decimal::fromInt(3));
    EXPECT_EQ(form.treatments[0].cost, Decimal::fromUnits(375, 2));
    editTreatmentRemarks(form, 1, "Left in the crush");

    // Another window changes the ewe meanwhile: only her halves are written.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.NAME = "Bella II"; });
    ASSERT_EQ(okAndSave(ctx(), form), 0);
    EXPECT_EQ(form.rec.AILNUMB, 1u);
    const auto ailments = ailmentsOf(ctx(), kEwe);
    ASSERT_EQ(ailments.size(), 1u);
    EXPECT_EQ(ailments[0].LACTNUMB, 2);
    EXPECT_EQ(clip(ailments[0].USERNAME), "owner");
    const auto treatments = treatmentsOf(ctx(), 1);
    ASSERT_EQ(treatments.size(), 2u);
    EXPECT_EQ(stock(1), Decimal::fromInt(7));
    EXPECT_EQ(stock(2), Decimal::fromUnits(35, 1));
    for (const auto& t : treatments) {
        EXPECT_EQ(t.TREATTIME, Time::fromHms(8, 0));
        EXPECT_EQ(t.HOPRNUMB, kVet);
    }
    const auto udder = udderExamsOf(ctx(), 1);
    ASSERT_EQ(udder.size(), 1u);
    EXPECT_EQ(udder[0].RFQSTATUS, "M");
    EXPECT_EQ(udder[0].LFQSTATUS, "D");
    EXPECT_EQ(udder[0].UDDSCC, 850);
    EXPECT_EQ(stored(kEwe).LFQSTATUS, "D");
    EXPECT_EQ(clip(stored(kEwe).RFQSTATUS), "");
    EXPECT_EQ(clip(stored(kEwe).NAME), "Bella II");
    expectNothingShownInTransaction();
}

// A dose the item's stock cannot give within the 999,999.9 units it holds
// is refused at OK with its reason, and nothing is written.
TEST_F(HealthActivityTest, ADoseTheStockCannotGiveIsRefused)
{
    HealthActivityForm form = mastitisCase(ctx());
    ASSERT_EQ(common::addDispensaryStock(ctx(), 1, Decimal::fromInt(-999999)), 0);  // 10 - 999,999
    editTreatmentDosage(ctx(), form, 0, Decimal::fromUnits(9, 1));                     // to -999,989.9: fits
    ASSERT_TRUE(healthActivityOkChecks(ctx(), form, port_).passed) << lastText();
    form.okPassed = false;
    editTreatmentDosage(ctx(), form, 0, Decimal::fromUnits(110, 1));  // to -1,000,000
    const ActivityOutcome outcome = healthActivityOkChecks(ctx(), form, port_);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.focus, ActivityField::Treatments);
    EXPECT_EQ(lastText(), "The Stock Units of the Dispensary Item (OXY) cannot give this Dosage:\r"
                          "they would be less than -999,999.9 Units.");
    EXPECT_EQ(rowsOf<dict::ADMED01A>(), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(-999989));
}

// A dose whose cost at the item's price passes the 99,999.99 a treatment's
// cost holds is refused where it is typed, the row as it was, and at OK, so
// that the write never meets it and ends the form.
TEST_F(HealthActivityTest, ADoseWhoseCostATreatmentCannotHoldIsRefused)
{
    HealthActivityForm form = mastitisCase(ctx());
    const std::string kTooCostly = "The Cost of this Dosage (100,000.00) is more than\r"
                                   "a Treatment Cost can hold (99,999.99): give a smaller Dosage.";
    // OXY at 1.25 a unit.
    EXPECT_EQ(editTreatmentDosage(ctx(), form, 0, Decimal::fromInt(80000)), kTooCostly);
    EXPECT_EQ(form.treatments[0].dosage, Decimal::fromUnits(20, 1));
    EXPECT_EQ(form.treatments[0].cost, Decimal::fromUnits(250, 2));
    EXPECT_EQ(editTreatmentDosage(ctx(), form, 0, Decimal::fromUnits(799999, 1)), std::nullopt);
    EXPECT_EQ(form.treatments[0].cost, Decimal::fromUnits(9999988, 2));

    form.treatments[0].dosage = Decimal::fromInt(80000);
    form.treatments[0].cost = Decimal::fromUnits(10000000, 2);
    const ActivityOutcome outcome = healthActivityOkChecks(ctx(), form, port_);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.focus, ActivityField::Treatments);
    EXPECT_EQ(lastText(), "OXY: " + kTooCostly);
    EXPECT_EQ(rowsOf<dict::ADMED01A>(), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(10));
}

// The last write, the ewe's dead half, fails: the ailment, its treatments,
// the stock debits and the udder record go with it.
TEST_F(HealthActivityTest, AFailedLastWriteLeavesTheDataSetUnchanged)
{
    HealthActivityForm form = mastitisCase(ctx());
    ASSERT_TRUE(healthActivityOkChecks(ctx(), form, port_).passed) << lastText();
    refuseUpdatesOf("ADATA01A");
    EXPECT_THROW(saveHealthActivity(ctx(), form, "owner"), ProcedureHalted);
    EXPECT_EQ(rowsOf<dict::ADMED01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01C>(), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(10));
    EXPECT_EQ(stock(2), Decimal::fromInt(5));
    EXPECT_EQ(clip(stored(kEwe).LFQSTATUS), "");
    expectNothingShownInTransaction();
}

// Two forms open at once each keep their own list and debit their own doses.
TEST_F(HealthActivityTest, TwoFormsOpenAtOnceKeepTheirOwnTreatmentsAndDebitOnceEach)
{
    DataContext other(db(), errors_);
    HealthActivityForm first = opened(ctx(), "GEN", 2);
    HealthActivityForm second = opened(other, "GEN", 2);
    ASSERT_EQ(pickTreatments(ctx(), first, {1}), ActivityField::None);
    ASSERT_EQ(pickTreatments(other, second, {1, 2}), ActivityField::None);
    EXPECT_EQ(first.treatments.size(), 1u);
    ASSERT_EQ(okAndSave(ctx(), first), 0);
    ASSERT_EQ(okAndSave(other, second), 0);
    EXPECT_EQ(treatmentsOf(ctx(), first.rec.AILNUMB).size(), 1u);
    EXPECT_EQ(treatmentsOf(ctx(), second.rec.AILNUMB).size(), 2u);
    EXPECT_NE(first.rec.AILNUMB, second.rec.AILNUMB);
    EXPECT_EQ(stock(1), Decimal::fromInt(6));
    EXPECT_EQ(stock(2), Decimal::fromUnits(35, 1));
}

TEST_F(HealthActivityTest, TheFollowUpFollowsTheAnimalsCourseOfTheActivity)
{
    // Fewer than three earlier applications: repeated two weeks on.
    HealthActivityForm form = opened(ctx(), "GEN", 2);
    EXPECT_EQ(form.rec.FUPTYPE, "R");
    EXPECT_EQ(form.rec.FUPDATE, day(2024, 3, 19));

    for (std::uint32_t n = 1; n <= 3; ++n) addAilment(n, 2, day(2023, 1, n));
    port_.clear();
    form = opened(ctx(), "GEN", 2);
    EXPECT_EQ(form.rec.FUPTYPE, "N");
    EXPECT_TRUE(form.rec.FUPDATE.isNull());
    EXPECT_EQ(lastText(), "This is the Last Application of the\rSelected Activity for this Animal...");

    addAilment(4, 2, day(2023, 2, 1), kEwe, 1);  // any lactation counts
    auto again = openHealthActivity(ctx(), Request::Insert, kEwe, day(2024, 3, 5), std::nullopt, port_);
    ASSERT_TRUE(again);
    ASSERT_EQ(acceptCategory(ctx(), *again, codeNumber("AHAC", "GEN"), port_), ActivityField::None);
    port_.answer(Button::No);
    EXPECT_EQ(acceptActivity(ctx(), *again, 2, port_), ActivityField::Cancel);
    EXPECT_EQ(port_.lastMessage().text.substr(0, 41), "This Animal has already recieved all the\r");

    // A follow-up already given is left alone.
    auto given = openHealthActivity(ctx(), Request::Insert, kEwe, day(2024, 3, 5), std::nullopt, port_);
    ASSERT_TRUE(given);
    given->rec.FUPTYPE = "E";
    given->rec.FUPDATE = day(2024, 4, 1);
    ASSERT_EQ(acceptCategory(ctx(), *given, codeNumber("AHAC", "GEN"), port_), ActivityField::None);
    EXPECT_EQ(acceptActivity(ctx(), *given, 2, port_), ActivityField::None);
    EXPECT_EQ(given->rec.FUPDATE, day(2024, 4, 1));
}

TEST_F(HealthActivityTest, TheCategoryIsHeldToTheCallersAndToTheAnimal)
{
    auto linked = openHealthActivity(ctx(), Request::Insert, kEwe, day(2024, 3, 5), "FER", port_);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->category.code, "FER");
    EXPECT_EQ(linked->treatmentDate, day(2024, 3, 5));
    EXPECT_EQ(acceptCategory(ctx(), *linked, codeNumber("AHAC", "GEN"), port_), ActivityField::Category);
    EXPECT_EQ(lastText(), "Only the Default Animal Health Category: FER\ris allowed when animal health transactions "
                          "are\rto be linked to the Mating or PD transactions");
    EXPECT_EQ(acceptCategory(ctx(), *linked, codeNumber("AHAC", "FER"), port_), ActivityField::None);
    EXPECT_EQ(linked->tab, DetailTab::None);

    auto ram = openHealthActivity(ctx(), Request::Insert, kRam, day(2024, 3, 5), std::nullopt, port_);
    ASSERT_TRUE(ram);
    EXPECT_EQ(ram->rec.LACTNUMB, 0);
    EXPECT_EQ(acceptCategory(ctx(), *ram, codeNumber("AHAC", "UDD"), port_), ActivityField::Category);
    EXPECT_EQ(lastText(),
              "The Selected Animal Health Activity Category (UDD)\rcannot be used for Male Animal Veterinary records.");

    // An activity of another category is not one of this category's.
    auto ewe = openHealthActivity(ctx(), Request::Insert, kEwe, day(2024, 3, 5), std::nullopt, port_);
    ASSERT_TRUE(ewe);
    EXPECT_EQ(acceptActivity(ctx(), *ewe, 1, port_), ActivityField::Category);
    ASSERT_EQ(acceptCategory(ctx(), *ewe, codeNumber("AHAC", "OVA"), port_), ActivityField::None);
    EXPECT_EQ(ewe->tab, DetailTab::Ovary);
    EXPECT_EQ(ewe->ovary.type, "R");
    EXPECT_EQ(ewe->ovary.date, day(2024, 3, 5));
    EXPECT_EQ(acceptActivity(ctx(), *ewe, 1, port_), ActivityField::Activity);
    EXPECT_EQ(ewe->rec.AHNUMBER, 0u);

    EXPECT_FALSE(openHealthActivity(ctx(), Request::Change, kEwe, Date(), std::nullopt, port_));
    EXPECT_EQ(lastText(), kChangeRefusedText);
    EXPECT_FALSE(openHealthActivity(ctx(), Request::Insert, 0, Date(), std::nullopt, port_));
}

TEST_F(HealthActivityTest, AMastitisStartsFromTheLatestMastitisOfTheLactation)
{
    addAilment(1, 1, day(2024, 2, 1));
    addAilment(2, 2, day(2024, 2, 20));  // not a mastitis: passed over
    auto udder = ctx().access<dict::ADMED01C>();
    for (const auto& [date, right] : {std::pair{day(2024, 2, 1), "H"}, std::pair{day(2024, 2, 3), "M"}}) {
        udder->clear();
        udder.rec().AILNUMB = 1;
        udder.rec().MASTDATE = date;
        udder.rec().RFQSTATUS = right;
        udder.rec().LFQSTATUS = "M";
        ASSERT_EQ(udder->insert(), 0);
    }
    animal(kEwe, [](dict::ADAMD::Record& r) { r.LFQSTATUS = "D"; });
    HealthActivityForm form = opened(ctx(), "MAS", 1);
    EXPECT_EQ(form.udder.right, "M");
    EXPECT_FALSE(form.udder.rightLocked);
    EXPECT_EQ(form.udder.left, "D");
    EXPECT_TRUE(form.udder.leftLocked);

    // Changing a half wants the operator who examined; no half defaults
    // while neither has mastitis, and OK wants one then.
    form.udder.right = "H";
    EXPECT_EQ(healthActivityOkChecks(ctx(), form, port_).focus, ActivityField::MastitisOperator);
    EXPECT_EQ(lastText(), "A value is required for: Herd Operator Identity");
    ASSERT_EQ(acceptOperator(ctx(), form, OperatorEntry::Mastitis, kVet, port_), ActivityField::None);
    ASSERT_EQ(pickTreatments(ctx(), form, {2}), ActivityField::None);
    EXPECT_EQ(form.treatments[0].half.number, 0);
    const ActivityOutcome refused = healthActivityOkChecks(ctx(), form, port_);
    EXPECT_EQ(refused.focus, ActivityField::Treatments);
    EXPECT_EQ(lastText(), "There is not a Udder Half Code for the Treatment Record\rof Dispensary Item: PEN - Item PEN");
    EXPECT_EQ(editTreatmentHalf(ctx(), form, 0, "", port_), std::optional<bool>(false));
    EXPECT_EQ(lastText().substr(0, 44), "Please Select one of the Udder Half Options\r");
    EXPECT_EQ(editTreatmentHalf(ctx(), form, 0, "4", port_), std::nullopt);  // "004" is not on file
    EXPECT_EQ(editTreatmentHalf(ctx(), form, 0, "2", port_), std::optional<bool>(true));
    EXPECT_EQ(form.treatments[0].half.code, "002");
    EXPECT_TRUE(healthActivityOkChecks(ctx(), form, port_).passed) << lastText();
}

TEST_F(HealthActivityTest, AnOvaryCaseWritesItsExaminationOnlyWhenAStatusIsGiven)
{
    HealthActivityForm form = opened(ctx(), "OVA", 3);
    EXPECT_EQ(acceptOperator(ctx(), form, OperatorEntry::Ovary, 4, port_), ActivityField::OvaryOperator);
    EXPECT_EQ(lastText(), kNoOvaryResponsibilityText);
    EXPECT_EQ(acceptOperator(ctx(), form, OperatorEntry::Ovary, 3, port_), ActivityField::None);
    form.ovary.remarks = "Dropped without a status";
    ASSERT_EQ(okAndSave(ctx(), form), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01D>(), 0);

    HealthActivityForm second = opened(ctx(), "OVA", 3);
    ASSERT_EQ(acceptOperator(ctx(), second, OperatorEntry::Ovary, 3, port_), ActivityField::None);
    acceptStatus(ctx(), second.ovary, Status::Uterus, 2);
    acceptStatus(ctx(), second.ovary, Status::LeftOvary, 2);  // a code of another category
    EXPECT_EQ(second.ovary.status(Status::LeftOvary).number, 0);
    acceptRecheck(second.ovary, true, 14);
    ASSERT_EQ(okAndSave(ctx(), second), 0);
    const auto exams = ovaryExamsOf(ctx(), second.rec.AILNUMB);
    ASSERT_EQ(exams.size(), 1u);
    EXPECT_EQ(exams[0].UTERUSSTS, 2);
    EXPECT_EQ(exams[0].HOPRNUMB, 3);
    EXPECT_EQ(exams[0].EXAMTYPE, "R");
    EXPECT_EQ(exams[0].EXAMDATE, day(2024, 3, 5));
    EXPECT_EQ(exams[0].PPRDAYS, 14);
}

// The examination of the category's tab is of the ailment's day, however
// the user went through the fields: the date typed or corrected after the
// category was chosen dates the udder record and the ovary examination.
TEST_F(HealthActivityTest, TheExaminationIsOfTheAilmentsDayTypedAfterTheCategory)
{
    auto mastitis = openHealthActivity(ctx(), Request::Insert, kEwe, Date(), std::nullopt, port_);
    ASSERT_TRUE(mastitis);
    ASSERT_EQ(acceptCategory(ctx(), *mastitis, codeNumber("AHAC", "MAS"), port_), ActivityField::None);
    ASSERT_EQ(acceptActivity(ctx(), *mastitis, 1, port_), ActivityField::None);
    mastitis->rec.AILDATE = day(2024, 3, 5);
    ASSERT_EQ(acceptAilmentDate(*mastitis, port_), ActivityField::None);
    EXPECT_EQ(mastitis->udder.date, day(2024, 3, 5));
    ASSERT_EQ(okAndSave(ctx(), *mastitis), 0);
    const auto udder = udderExamsOf(ctx(), mastitis->rec.AILNUMB);
    ASSERT_EQ(udder.size(), 1u);
    EXPECT_EQ(udder[0].MASTDATE, day(2024, 3, 5));

    HealthActivityForm ovary = opened(ctx(), "OVA", 3);
    acceptStatus(ctx(), ovary.ovary, Status::Uterus, 2);
    ovary.rec.AILDATE = day(2024, 3, 4);
    ASSERT_EQ(acceptAilmentDate(ovary, port_), ActivityField::None);
    ASSERT_EQ(okAndSave(ctx(), ovary), 0);
    const auto exams = ovaryExamsOf(ctx(), ovary.rec.AILNUMB);
    ASSERT_EQ(exams.size(), 1u);
    EXPECT_EQ(exams[0].EXAMDATE, day(2024, 3, 4));
}

// The table refuses the ailment as typed (an activity gone meanwhile):
// nothing is written and the form stays open.
TEST_F(HealthActivityTest, AnAilmentTheTableRefusesWritesNothing)
{
    HealthActivityForm form = mastitisCase(ctx());
    ASSERT_TRUE(healthActivityOkChecks(ctx(), form, port_).passed) << lastText();
    form.rec.AHNUMBER = 99;
    EXPECT_NE(saveHealthActivity(ctx(), form, "owner"), 0);
    EXPECT_EQ(form.rec.AILNUMB, 0u);
    EXPECT_EQ(rowsOf<dict::ADMED01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(10));
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

// Another station deletes one of the items listed, or the ewe, while her
// new ailment is open: OK writes no ailment, no treatment (none naming an
// item that is gone, whose number the next new item would take) and no
// stock debit, and says what was deleted once the write has ended.
TEST_F(HealthActivityTest, AnAilmentOfWhatAnotherStationDeletedWritesNothing)
{
    // The item first: the ewe is still there for the second form.
    const struct {
        std::vector<std::uint32_t> items;
        std::function<void()> deleteMeanwhile;
    } cases[] = {{{1, 2}, [this] { deleteItemMeanwhile(2); }}, {{1}, [this] { deleteAnimalMeanwhile(kEwe); }}};
    for (const auto& [items, deleteMeanwhile] : cases) {
        HealthActivityForm form = opened(ctx(), "GEN", 2);
        EXPECT_EQ(acceptOperator(ctx(), form, OperatorEntry::Treatment, kVet, port_), ActivityField::None);
        EXPECT_EQ(pickTreatments(ctx(), form, items), ActivityField::None);
        ASSERT_TRUE(healthActivityOkChecks(ctx(), form, port_).passed) << lastText();
        deleteMeanwhile();
        port_.clear();
        EXPECT_NE(saveHealthActivity(ctx(), form, "owner"), 0);
        EXPECT_EQ(rowsOf<dict::ADMED01A>(), 0);
        EXPECT_EQ(rowsOf<dict::ADMED01B>(), 0);
        EXPECT_EQ(stock(1), Decimal::fromInt(10));
        EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos) << lastText();
        EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    }
}

TEST_F(HealthActivityTest, OkRefusesTheFieldsThatAreStillWrong)
{
    HealthActivityForm form = opened(ctx(), "GEN", 2);
    form.rec.FUPDATE = Date();
    EXPECT_EQ(healthActivityOkChecks(ctx(), form, port_).focus, ActivityField::FollowUpDate);
    // A repeat without its date is asked for, not only given the focus.
    EXPECT_EQ(lastText(), "A value is required for: Follow-up Date");
    form.rec.FUPDATE = day(2024, 3, 5);
    const ActivityOutcome early = healthActivityOkChecks(ctx(), form, port_);
    EXPECT_EQ(early.focus, ActivityField::FollowUpDate);
    EXPECT_EQ(lastText(), "The Follow-up date must be a date after the Ailment date");
    EXPECT_FALSE(form.okPassed);  // the rules are the fields' own again

    form.rec.FUPTYPE = "N";
    form.rec.AILDATE = day(2024, 1, 9);
    EXPECT_EQ(healthActivityOkChecks(ctx(), form, port_).focus, ActivityField::AilmentDate);
    EXPECT_EQ(lastText(), "The Ailment Date cannot be before the Last Lamb Date");
    form.rec.AILDATE = day(2024, 3, 5);
    form.treatmentTime = Time();
    EXPECT_EQ(pickTreatments(ctx(), form, {1}), ActivityField::TreatmentTime);
    EXPECT_TRUE(form.treatments.empty());
    // The button that offers the items says what they still want instead of only moving the focus.
    EXPECT_EQ(treatmentsWant(form, port_), ActivityField::TreatmentTime);
    EXPECT_EQ(lastText(), "A value is required for: Treatment Time");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    const Date treatedOn = form.treatmentDate;
    form.treatmentDate = Date();
    EXPECT_EQ(treatmentsWant(form, port_), ActivityField::AilmentDate);
    EXPECT_EQ(lastText(), "A value is required for: Ailment Date");
    form.treatmentDate = treatedOn;
    const std::size_t told = port_.messages().size();
    form.treatmentTime = Time::fromHms(9, 0);
    EXPECT_EQ(treatmentsWant(form, port_), ActivityField::None);
    EXPECT_EQ(port_.messages().size(), told);
    ASSERT_EQ(pickTreatments(ctx(), form, {2}), ActivityField::None);
    ASSERT_EQ(pickTreatments(ctx(), form, {}), ActivityField::None);  // nothing ticked keeps them
    ASSERT_EQ(form.treatments.size(), 1u);
    ASSERT_EQ(pickTreatments(ctx(), form, {1}), ActivityField::None);  // a new pick replaces them
    ASSERT_EQ(form.treatments.size(), 1u);
    EXPECT_EQ(form.treatments[0].code, "OXY");
    port_.answer(Button::No);
    clearTreatments(form, port_);
    EXPECT_EQ(form.treatments.size(), 1u);
    port_.answer(Button::Yes);
    clearTreatments(form, port_);
    EXPECT_TRUE(form.treatments.empty());
    EXPECT_TRUE(healthActivityOkChecks(ctx(), form, port_).passed) << lastText();
}

}  // namespace
}  // namespace vlk::test
