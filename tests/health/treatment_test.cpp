// The treatment form and the ailment's change and delete form on a real data
// set: a new treatment's defaults by the course of its item, the stock
// question and the price, its debit in the scope that stores it, a failure
// of that last write; a change and a delete that give the stock back; and
// an ailment's change, and its delete refused while a treatment refers to it.
#include "health/treatment.h"

#include "common/dispensarystock.h"
#include "dictionary/generated/ADMED01B.h"
#include "health/ailmentchange.h"
#include "healthfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kInsertRefusedText = "This form cannot be used to insert a record";
const std::string kNoMedicalTreatmentText = "This Operator does not have the Medical Treatment Responsibility";

using namespace vlk::health;

class TreatmentTest : public HealthTest {
protected:
    void SetUp() override
    {
        HealthTest::SetUp();
        addActivity(1, "MAS", "MAST01");
        addActivity(2, "GEN", "VAC01");
        addItem(1, "OXY", Decimal::fromInt(4), Decimal::fromInt(4), "H", 2, 30, 7);
        addItem(2, "PEN", Decimal::fromInt(5), Decimal::fromUnits(15, 1), "N");
        addPurchase(1, day(2024, 1, 1), Decimal::fromUnits(12500, 4));
        addAilment(1, 2, day(2024, 3, 5));
        addAilment(2, 1, day(2024, 3, 5));
        params([](dict::HDHBT::Record& p) { p.MEDHOPRNUMB = kVet; });
    }
    // A new treatment of ailment 1 at 22:00 on its day with the item given.
    TreatmentForm given(std::uint32_t item, std::uint32_t ailment = 1)
    {
        auto form = openTreatment(ctx(), Request::Insert, kEwe, ailment, std::nullopt, 0, port_);
        EXPECT_TRUE(form);
        TreatmentForm f = form ? *form : TreatmentForm{};
        f.rec.TREATTIME = Time::fromHms(22, 0);
        EXPECT_EQ(acceptItem(ctx(), f, item, port_), TreatmentField::None) << lastText();
        EXPECT_EQ(acceptDosage(ctx(), f, port_), TreatmentField::None) << lastText();
        return f;
    }
    int okAndSave(TreatmentForm& f)
    {
        const TreatmentOutcome outcome = treatmentOkChecks(ctx(), f, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        return outcome.passed ? saveTreatment(ctx(), f, "owner") : -1;
    }
    void storeTreatment(std::uint32_t number, std::uint32_t ailment, std::uint32_t item)
    {
        auto t = ctx().access<dict::ADMED01B>();
        t->clear();
        t.rec().TRTNUMB = number;
        t.rec().AILNUMB = ailment;
        t.rec().TREATDATE = day(2024, 3, 5);
        t.rec().DPENNUMB = item;
        t.rec().TREATLOC = codeNumber("UQTC", "999");
        ASSERT_EQ(t->insert(), 0);
    }
};

TEST_F(TreatmentTest, ANewTreatmentTakesItsItemsDefaultsPriceAndDebit)
{
    TreatmentForm form = given(1);
    EXPECT_EQ(treatmentCaption(form), "Add a Treatment Record for: EWE-10 - Bella");
    EXPECT_EQ(form.rec.TREATDATE, day(2024, 3, 5));  // the ailment's
    EXPECT_EQ(form.treatedBy.identity, "VET");
    EXPECT_EQ(form.half.code, "999");                 // no udder ailment
    EXPECT_EQ(form.rec.DOSAGE, Decimal::fromUnits(40, 1));
    EXPECT_EQ(form.rec.MEATWDRAW, 7);
    // 30 hours after 22:00: two days on, at 04:00 exactly.
    EXPECT_EQ(form.rec.FUPDATE, day(2024, 3, 7));
    EXPECT_EQ(form.rec.FUPTIME, Time::fromHms(4, 0));
    EXPECT_EQ(form.rec.TRTCOST, Decimal::fromUnits(500, 2));
    EXPECT_TRUE(port_.messages().empty());  // the stock equals the dose: nothing asked

    ASSERT_EQ(okAndSave(form), 0);
    EXPECT_EQ(form.rec.TRTNUMB, 1u);
    EXPECT_EQ(stock(1), Decimal::fromInt(0));
    expectNothingShownInTransaction();

}

// The stock holds what was given: a smaller dose gives the difference back,
// a larger one takes it (asked about past the stock), another item gives the
// whole stored dose back to the first and takes the new one, and a delete
// gives the dose back.
TEST_F(TreatmentTest, AChangedOrDeletedTreatmentGivesItsStockBack)
{
    TreatmentForm form = given(1);
    ASSERT_EQ(okAndSave(form), 0);
    ASSERT_EQ(stock(1), Decimal::fromInt(0));
    const auto changed = [&] {
        auto change = openTreatment(ctx(), Request::Change, kEwe, 1, std::nullopt, form.rec.TRTNUMB, port_);
        EXPECT_TRUE(change);
        return change ? *change : TreatmentForm{};
    };

    TreatmentForm smaller = changed();
    EXPECT_EQ(treatmentCaption(smaller), "Edit Treatment Record for: EWE-10 - Bella");
    EXPECT_EQ(smaller.itemCode, "OXY");
    smaller.rec.DOSAGE = Decimal::fromInt(1);
    EXPECT_EQ(acceptDosage(ctx(), smaller, port_), TreatmentField::None);
    EXPECT_TRUE(port_.messages().empty());
    ASSERT_EQ(okAndSave(smaller), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(3));
    expectNothingShownInTransaction();

    // 1 to 4.1 takes 3.1 of a stock of 3: asked, No stores nothing.
    TreatmentForm larger = changed();
    larger.rec.DOSAGE = Decimal::fromUnits(41, 1);
    port_.answer(Button::No);
    EXPECT_EQ(acceptDosage(ctx(), larger, port_), TreatmentField::Dosage);
    EXPECT_EQ(lastText(), "The Stock Level (3) is below the\rDosage being applied...  Accept the Enter Dosage");
    larger.rec.DOSAGE = Decimal::fromInt(4);  // takes the 3 on hand: nothing asked
    const std::size_t asked = port_.messages().size();
    EXPECT_EQ(acceptDosage(ctx(), larger, port_), TreatmentField::None);
    ASSERT_EQ(okAndSave(larger), 0);
    EXPECT_EQ(port_.messages().size(), asked);
    EXPECT_EQ(stock(1), Decimal::fromInt(0));

    TreatmentForm other = changed();
    EXPECT_EQ(acceptItem(ctx(), other, 2, port_), TreatmentField::None);
    other.rec.DOSAGE = Decimal::fromUnits(15, 1);
    EXPECT_EQ(acceptDosage(ctx(), other, port_), TreatmentField::None);
    ASSERT_EQ(okAndSave(other), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(4));
    EXPECT_EQ(stock(2), Decimal::fromUnits(35, 1));

    port_.answer(Button::Yes);
    EXPECT_EQ(deleteTreatment(ctx(), users(), deletesBy(medicalBrowseRights(), "DeleteTRSBtn"), form.rec.TRTNUMB),
              Response::Completed);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(4));
    EXPECT_EQ(stock(2), Decimal::fromInt(5));
}

// The stock holds 999,999.9 units either way: a dose that would take it
// past that is refused when the dosage is left and at OK, and so is a
// delete that would give it back past that; what passed is written, the
// program going on either way.
TEST_F(TreatmentTest, AStockItsFieldCannotHoldIsRefusedWithItsReason)
{
    const std::string kGive = "The Stock Units of the Dispensary Item (EDGE) cannot give this Dosage:\r"
                              "they would be less than -999,999.9 Units.";
    const std::string kTakeBack = "The Stock Units of the Dispensary Item (EDGE) cannot take back this Dosage:\r"
                                  "they would be more than 999,999.9 Units.";
    addItem(3, "EDGE", Decimal::fromUnits(-9999989, 1), Decimal::fromInt(1));
    port_.answer(Button::Yes);  // the stock is below the dose
    TreatmentForm edge = given(3);
    ASSERT_EQ(okAndSave(edge), 0);
    EXPECT_EQ(stock(3), Decimal::fromUnits(-9999999, 1));

    auto beyond = openTreatment(ctx(), Request::Insert, kEwe, 1, std::nullopt, 0, port_);
    ASSERT_TRUE(beyond);
    beyond->rec.TREATTIME = Time::fromHms(22, 0);
    EXPECT_EQ(acceptItem(ctx(), *beyond, 3, port_), TreatmentField::None);
    beyond->rec.DOSAGE = Decimal::fromUnits(1, 1);
    EXPECT_EQ(acceptDosage(ctx(), *beyond, port_), TreatmentField::Dosage);
    EXPECT_EQ(lastText(), kGive);
    EXPECT_EQ(treatmentOkChecks(ctx(), *beyond, port_).focus, TreatmentField::Dosage);
    EXPECT_EQ(lastText(), kGive);

    // A purchase fills the stock to its top meanwhile: the dose cannot go back.
    ASSERT_EQ(common::addDispensaryStock(ctx(), 3, Decimal::fromUnits(19999998, 1)), 0);
    ASSERT_EQ(stock(3), Decimal::fromUnits(9999999, 1));
    auto smaller = openTreatment(ctx(), Request::Change, kEwe, 1, std::nullopt, edge.rec.TRTNUMB, port_);
    ASSERT_TRUE(smaller);
    smaller->rec.DOSAGE = Decimal::fromUnits(9, 1);
    EXPECT_EQ(acceptDosage(ctx(), *smaller, port_), TreatmentField::Dosage);
    EXPECT_EQ(lastText(), kTakeBack);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteTreatment(ctx(), users(), deletesBy(medicalBrowseRights(), "DeleteTRSBtn"), edge.rec.TRTNUMB),
              Response::Cancelled);
    EXPECT_EQ(lastText(), kTakeBack);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 1);
    EXPECT_EQ(stock(3), Decimal::fromUnits(9999999, 1));
    expectNothingShownInTransaction();
}

TEST_F(TreatmentTest, TheCourseOfTheItemDecidesTheFollowUp)
{
    storeTreatment(1, 1, 1);
    storeTreatment(2, 1, 2);  // another item does not count
    TreatmentForm second = given(1);
    EXPECT_FALSE(second.rec.FUPDATE.isNull());

    storeTreatment(3, 1, 1);
    port_.clear();
    TreatmentForm last = given(1);
    EXPECT_TRUE(last.rec.FUPDATE.isNull());
    EXPECT_EQ(port_.messages().front().text,
              "This is the Last Application for the\rSelected Dispensary Item of this Course...");

    storeTreatment(4, 1, 1);
    auto beyond = openTreatment(ctx(), Request::Insert, kEwe, 1, day(2024, 3, 6), 0, port_);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->rec.TREATDATE, day(2024, 3, 6));  // the caller's date
    port_.answer(Button::No);
    EXPECT_EQ(acceptItem(ctx(), *beyond, 1, port_), TreatmentField::Cancel);

    // An item without repeats leaves the follow-up empty; one typed first stays.
    TreatmentForm none = given(2);
    EXPECT_TRUE(none.rec.FUPDATE.isNull());
    auto typed = openTreatment(ctx(), Request::Insert, kEwe, 1, std::nullopt, 0, port_);
    ASSERT_TRUE(typed);
    typed->rec.FUPDATE = day(2024, 4, 1);
    typed->rec.TRTCOST = Decimal::fromUnits(99, 2);
    typed->rec.DOSAGE = Decimal::fromInt(1);
    ASSERT_NE(acceptItem(ctx(), *typed, 1, port_), TreatmentField::Cancel);
    EXPECT_EQ(typed->rec.FUPDATE, day(2024, 4, 1));
    EXPECT_EQ(typed->rec.DOSAGE, Decimal::fromUnits(10, 1));
    EXPECT_EQ(acceptDosage(ctx(), *typed, port_), TreatmentField::None);
    EXPECT_EQ(typed->rec.TRTCOST, Decimal::fromUnits(99, 2));
}

// The wrong item picked first and corrected: the dosage, withdrawal,
// follow-up and price it brought make way for the right item's, and a price
// the form worked out follows the dose; what the user typed stays.
TEST_F(TreatmentTest, AnotherItemChosenInsteadBringsItsOwnDefaultsAndPrice)
{
    addItem(3, "IVM", Decimal::fromInt(10), Decimal::fromInt(3), "D", 2, 1, 21);
    addPurchase(3, day(2024, 1, 1), Decimal::fromInt(2));
    TreatmentForm form = given(1);
    ASSERT_EQ(form.rec.TRTCOST, Decimal::fromUnits(500, 2));
    ASSERT_EQ(acceptItem(ctx(), form, 3, port_), TreatmentField::None);
    EXPECT_EQ(form.itemCode, "IVM");
    EXPECT_EQ(form.rec.DOSAGE, Decimal::fromInt(3));
    EXPECT_EQ(form.rec.MEATWDRAW, 21);
    EXPECT_EQ(form.rec.FUPDATE, day(2024, 3, 6));
    EXPECT_EQ(form.rec.FUPTIME, Time::fromHms(22, 0));
    ASSERT_EQ(acceptDosage(ctx(), form, port_), TreatmentField::None);
    EXPECT_EQ(form.rec.TRTCOST, Decimal::fromUnits(600, 2));
    form.rec.DOSAGE = Decimal::fromInt(5);
    ASSERT_EQ(acceptDosage(ctx(), form, port_), TreatmentField::None);
    EXPECT_EQ(form.rec.TRTCOST, Decimal::fromUnits(1000, 2));

    // Typed values stay, through another dose and another item.
    form.rec.TRTCOST = Decimal::fromUnits(999, 2);
    form.rec.DOSAGE = Decimal::fromInt(6);
    ASSERT_EQ(acceptDosage(ctx(), form, port_), TreatmentField::None);
    EXPECT_EQ(form.rec.TRTCOST, Decimal::fromUnits(999, 2));
    form.rec.MEATWDRAW = 30;
    port_.answer(Button::Yes);  // the stock of 4 is below the dose
    ASSERT_EQ(acceptItem(ctx(), form, 1, port_), TreatmentField::None);
    ASSERT_EQ(acceptDosage(ctx(), form, port_), TreatmentField::None);
    EXPECT_EQ(form.rec.DOSAGE, Decimal::fromInt(6));
    EXPECT_EQ(form.rec.MEATWDRAW, 30);
    EXPECT_EQ(form.rec.FUPDATE, day(2024, 3, 7));
    EXPECT_EQ(form.rec.TRTCOST, Decimal::fromUnits(999, 2));
    ASSERT_EQ(okAndSave(form), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(-2));
    EXPECT_EQ(stock(3), Decimal::fromInt(10));
}

// A dose priced past the 99,999.99 a treatment's cost holds is refused at
// the dosage with its reason, the cost left as it was.
TEST_F(TreatmentTest, ADoseWhoseCostTheTreatmentCannotHoldIsRefused)
{
    addItem(3, "IVM", Decimal::fromInt(10), Decimal::fromInt(3), "D", 2, 1, 21);
    addPurchase(3, day(2024, 1, 1), Decimal::fromInt(2));
    TreatmentForm form = given(1);
    ASSERT_EQ(acceptItem(ctx(), form, 3, port_), TreatmentField::None);
    ASSERT_EQ(acceptDosage(ctx(), form, port_), TreatmentField::None);
    form.rec.DOSAGE = Decimal::fromInt(50000);
    port_.answer(Button::Yes);  // the stock of 10 is below the dose
    EXPECT_EQ(acceptDosage(ctx(), form, port_), TreatmentField::Dosage);
    EXPECT_EQ(lastText(), "The Cost of this Dosage (100,000.00) is more than\r"
                          "a Treatment Cost can hold (99,999.99): give a smaller Dosage.");
    EXPECT_EQ(form.rec.TRTCOST, Decimal::fromUnits(600, 2));
}

TEST_F(TreatmentTest, AStockBelowTheDoseIsAskedAbout)
{
    auto form = openTreatment(ctx(), Request::Insert, kEwe, 1, std::nullopt, 0, port_);
    ASSERT_TRUE(form);
    form->rec.DOSAGE = Decimal::fromUnits(41, 1);
    ASSERT_EQ(acceptItem(ctx(), *form, 1, port_), TreatmentField::None);
    port_.answer(Button::No);
    EXPECT_EQ(acceptDosage(ctx(), *form, port_), TreatmentField::Dosage);
    EXPECT_EQ(lastText(), "The Stock Level (4) is below the\rDosage being applied...  Accept the Enter Dosage");
    EXPECT_TRUE(form->rec.TRTCOST.isZero());
    port_.answer(Button::Yes);
    EXPECT_EQ(acceptDosage(ctx(), *form, port_), TreatmentField::None);
    EXPECT_EQ(form->rec.TRTCOST, Decimal::fromUnits(513, 2));  // 5.125
    ASSERT_EQ(okAndSave(*form), 0);
    EXPECT_EQ(stock(1), Decimal::fromUnits(-1, 1));  // the stock may go below nothing
}

// Another station's treatment of the item saved while this form was open
// left the stock below this dose: OK asks as leaving the dosage would have,
// and No stores nothing; a stock the user said Yes to is not asked again.
TEST_F(TreatmentTest, AStockTakenMeanwhileIsAskedAboutAtOk)
{
    TreatmentForm form = given(1);  // 4 units for a dose of 4: nothing asked
    EXPECT_TRUE(port_.messages().empty());
    TreatmentForm other = given(1);
    ASSERT_EQ(okAndSave(other), 0);
    ASSERT_EQ(stock(1), Decimal::fromInt(0));

    port_.answer(Button::No);
    const TreatmentOutcome refused = treatmentOkChecks(ctx(), form, port_);
    EXPECT_FALSE(refused.passed);
    EXPECT_EQ(refused.focus, TreatmentField::Dosage);
    EXPECT_EQ(lastText(), "The Stock Level (0) is below the\rDosage being applied...  Accept the Enter Dosage");
    EXPECT_FALSE(form.okPressed);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 1);
    EXPECT_EQ(stock(1), Decimal::fromInt(0));

    port_.answer(Button::Yes);
    const std::size_t asked = port_.messages().size();
    ASSERT_EQ(okAndSave(form), 0);
    EXPECT_EQ(port_.messages().size(), asked + 1);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 2);
    EXPECT_EQ(stock(1), Decimal::fromInt(-4));
    expectNothingShownInTransaction();

    // Yes to a stock of -4 holds for that stock at OK, not for a lower one.
    port_.answer(Button::Yes);  // asked as the dosage is left
    TreatmentForm third = given(1);
    ASSERT_TRUE(third.belowStock);
    const std::size_t before = port_.messages().size();
    ASSERT_TRUE(treatmentOkChecks(ctx(), third, port_).passed);
    EXPECT_EQ(port_.messages().size(), before);
    third.okPressed = false;
    ASSERT_EQ(common::addDispensaryStock(ctx(), 1, Decimal::fromInt(-1)), 0);
    port_.answer(Button::No);
    EXPECT_FALSE(treatmentOkChecks(ctx(), third, port_).passed);
    EXPECT_EQ(lastText(), "The Stock Level (-5) is below the\rDosage being applied...  Accept the Enter Dosage");
}

// The item deleted by another station while a new treatment of it, or a
// change to it, was open: nothing is stored and the user is told.
TEST_F(TreatmentTest, ATreatmentOfAnItemAnotherStationDeletedWritesNothing)
{
    storeTreatment(1, 1, 1);
    auto change = openTreatment(ctx(), Request::Change, kEwe, 1, std::nullopt, 1, port_);
    ASSERT_TRUE(change);
    ASSERT_EQ(acceptItem(ctx(), *change, 2, port_), TreatmentField::None);
    ASSERT_TRUE(treatmentOkChecks(ctx(), *change, port_).passed) << lastText();
    TreatmentForm added = given(2);
    ASSERT_TRUE(treatmentOkChecks(ctx(), added, port_).passed) << lastText();
    deleteItemMeanwhile(2);
    for (TreatmentForm* form : {&added, &*change}) {
        port_.clear();
        EXPECT_NE(saveTreatment(ctx(), *form, "owner"), 0);
        EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos) << lastText();
        EXPECT_EQ(port_.lastMessage().openTransactions, 0);
        EXPECT_FALSE(form->okPressed);
    }
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 1);
    auto t = ctx().access<dict::ADMTRT99>();
    t->clear();
    t.rec().TRTNUMB = 1;
    ASSERT_EQ(t->fetch(dict::ADMTSZ::TRTNUMBK), 0);
    EXPECT_EQ(t.rec().DPENNUMB, 1u);
}

// The treatment is the scope's last write: when it fails the debit goes too,
// and the form stays open to try again.
TEST_F(TreatmentTest, AFailedLastWriteLeavesTheStockUnchanged)
{
    TreatmentForm form = given(1);
    ASSERT_TRUE(treatmentOkChecks(ctx(), form, port_).passed);
    refuseInsertsInto("ADMED01B");
    EXPECT_NE(saveTreatment(ctx(), form, "owner"), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01B>(), 0);
    EXPECT_EQ(stock(1), Decimal::fromInt(4));
    EXPECT_EQ(form.rec.TRTNUMB, 0u);
    EXPECT_FALSE(form.okPressed);
    expectNothingShownInTransaction();
}

TEST_F(TreatmentTest, TheFieldsRefuseWhatDoesNotFit)
{
    TreatmentForm mastitis = given(2, 2);
    EXPECT_EQ(mastitis.half.number, 0);  // the user chooses the half of an udder ailment
    EXPECT_EQ(treatmentOkChecks(ctx(), mastitis, port_).focus, TreatmentField::Half);
    // OK says what the half wants, by the ailment's category.
    EXPECT_EQ(lastText(), "Please Select one of the Udder Half Options\rWhen the Treatment is Applicable to Mastitis.");
    EXPECT_EQ(acceptHalf(ctx(), mastitis, codeNumber("CANC", "001")), TreatmentField::Half);
    EXPECT_EQ(acceptHalf(ctx(), mastitis, codeNumber("UQTC", "002")), TreatmentField::None);
    EXPECT_EQ(acceptTreatmentOperator(ctx(), mastitis, 2, port_), TreatmentField::Operator);
    EXPECT_EQ(lastText(), kNoMedicalTreatmentText);
    mastitis.rec.TREATDATE = day(2024, 3, 4);
    EXPECT_EQ(treatmentOkChecks(ctx(), mastitis, port_).focus, TreatmentField::TreatmentDate);
    EXPECT_EQ(lastText(), "The Treatment Date cannot be before the Ailment Date (05/03/2024)");
    mastitis.rec.TREATDATE = Date::today().addDays(1);
    EXPECT_EQ(acceptTreatmentDate(mastitis, port_), TreatmentField::TreatmentDate);

    EXPECT_FALSE(openTreatment(ctx(), Request::Insert, kEwe, 0, std::nullopt, 0, port_));
    port_.clear();
    EXPECT_FALSE(openTreatment(ctx(), Request::Insert, kEwe, 9, std::nullopt, 0, port_));
    EXPECT_EQ(lastText().substr(0, 30), "Unable to read Ailment record:");
}

TEST_F(TreatmentTest, AnAilmentChangesItsHeaderAndIsDeletedOnlyWithoutDetails)
{
    EXPECT_FALSE(openAilmentChange(ctx(), Request::Insert, kEwe, 1, std::nullopt, port_));
    EXPECT_EQ(lastText(), kInsertRefusedText);
    auto form = openAilmentChange(ctx(), Request::Change, kRam, 1, std::nullopt, port_);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->category.code, "GEN");
    EXPECT_EQ(form->activityCode, "VAC01");
    // Without the caller's category any is taken, a male's udder one too.
    EXPECT_EQ(acceptChangedCategory(ctx(), *form, codeNumber("AHAC", "MAS"), port_), AilmentField::None);
    EXPECT_EQ(acceptChangedActivity(ctx(), *form, 2), AilmentField::Activity);
    EXPECT_EQ(acceptChangedActivity(ctx(), *form, 1), AilmentField::None);
    form->rec.FUPTYPE = "E";
    EXPECT_EQ(ailmentChangeOkChecks(ctx(), *form, port_).focus, AilmentField::FollowUpDate);
    EXPECT_EQ(lastText(), "A value is required for: Follow-up Date");
    form->rec.FUPDATE = day(2024, 3, 20);
    ASSERT_TRUE(ailmentChangeOkChecks(ctx(), *form, port_).passed) << lastText();

    // Another user saved the ailment meanwhile: refused, and shown.
    auto other = openAilmentChange(ctx(), Request::Change, kRam, 1, std::nullopt, port_);
    ASSERT_TRUE(other);
    other->rec.Remarks = "Seen by the vet";
    ASSERT_EQ(saveAilmentChange(ctx(), *other, "clerk"), 0);
    EXPECT_EQ(saveAilmentChange(ctx(), *form, "owner"), ErrorCode::ChangedByOther);
    EXPECT_EQ(form->asRead.Remarks, "Seen by the vet");
    ASSERT_EQ(saveAilmentChange(ctx(), *form, "owner"), 0);

    // A treatment refers to it: the delete is refused and it stays.
    storeTreatment(1, 1, 1);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteAilment(ctx(), users(), deletesBy(medicalBrowseRights(), "DeleteAHSBtn"), 1), Response::Cancelled);
    EXPECT_EQ(rowsOf<dict::ADMED01A>(), 2);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteAilment(ctx(), users(), deletesBy(medicalBrowseRights(), "DeleteAHSBtn"), 2), Response::Completed);
    EXPECT_EQ(rowsOf<dict::ADMED01A>(), 1);
    expectNothingShownInTransaction();
}

}  // namespace
}  // namespace vlk::test
