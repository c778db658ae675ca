// The mass form on a real data set: the weigh categories' tests, the scale's
// reading, the daily gains stored with a weighing, and a ewe dried off with
// her wean weight in the weighing's write scope, or not at all.
#include "growth/massrecord.h"

#include <stdexcept>

#include "growthfixture.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::growth;

class MassTest : public GrowthTest {
protected:
    MassForm adding(std::uint32_t animal = kLamb)
    {
        auto form = openMass(ctx(), Request::Insert, animal, Date(), port_);
        if (!form) throw std::runtime_error("the form did not open: " + lastText());
        return std::move(*form);
    }
    MassForm typed(std::uint32_t animal, Date date, const char* mass, WeighCategory category)
    {
        MassForm form = adding(animal);
        form.weighing().MEASDATE = date;
        form.weighing().WEIGHT = kg(mass);
        form.weighing().WGHTYPE = static_cast<std::uint8_t>(category);
        return form;
    }
    // OK pressed: the checks, and the write once they passed.
    int ok(MassForm& form)
    {
        const EvaluationOutcome outcome = massOkChecks(ctx(), form, {}, port_);
        if (!outcome.passed) return -1;
        return saveMass(ctx(), form, "owner");
    }
    EvaluationOutcome category(std::uint32_t animal, Date date, WeighCategory category)
    {
        MassForm form = typed(animal, date, "30.0", category);
        return weighCategoryCheck(ctx(), form, port_);
    }
};

TEST_F(MassTest, ANewWeighingIsAReweighByTheGrowthOperator)
{
    const MassForm form = adding();
    EXPECT_EQ(form.form.caption, "Add a Mass Record for: LAMB-30");
    EXPECT_EQ(form.weighing().WGHTYPE, 0);
    EXPECT_EQ(form.weighing().HOPRNUMB, kWeigher);
    EXPECT_EQ(form.gender, "002");
    const auto texts = weighCategoryChoices();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[3].text, " (3) Wean Weight (Lamb)");
}

// A ram is never weighed at lambing, as a weaned ewe or at mating.
TEST_F(MassTest, AMaleCannotChooseTheEweCategories)
{
    const MassForm ram = adding(kRam);
    const MassForm ewe = adding(kEwe);
    for (const WeighCategoryChoice& c : weighCategoryChoices()) {
        const bool eweOnly = c.category == WeighCategory::Lambing || c.category == WeighCategory::EweWean ||
                             c.category == WeighCategory::Mating;
        EXPECT_EQ(categoryChoosable(ram, c.category), !eweOnly) << c.text;
        EXPECT_TRUE(categoryChoosable(ewe, c.category)) << c.text;
    }
}

TEST_F(MassTest, EachCategoryIsTestedAgainstTheAnimalsRecords)
{
    addMating(1, kEwe, 1, Date::fromYmd(2023, 4, 1));
    addMating(2, kEwe, 2, Date::fromYmd(2024, 3, 1));
    addPedigree(kRam, 0, 0);
    const Date born = lambed();
    struct Case {
        std::uint32_t animal;
        Date date;
        WeighCategory category;
        const char* refusal;  // nullptr: accepted
    };
    const Case cases[] = {
        {kLamb, Date::fromYmd(2024, 2, 2), WeighCategory::Reweigh, nullptr},
        {kLamb, born, WeighCategory::Birth, nullptr},
        {kLamb, born.addDays(1), WeighCategory::Birth,
         "The Measurement Date is not the same as the Birth Date to Add a \"Birth Weight\" Record"},
        {kEwe, lambed(), WeighCategory::Lambing, nullptr},
        {kEwe, lambed().addDays(1), WeighCategory::Lambing,
         "There is not an Associated Lambing Record for the Measuring Date to Add a \"Lambing Weight\" Record"},
        {kEwe, Date::fromYmd(2024, 3, 1), WeighCategory::Mating, nullptr},
        {kEwe, Date::fromYmd(2024, 3, 2), WeighCategory::Mating,
         "There is not an Associated Mating Record for the Measuring Date to Add a \"Mating Weight\" Record"},
        // A mating of an earlier lactation does not count.
        {kEwe, Date::fromYmd(2023, 4, 1), WeighCategory::Mating,
         "There is not an Associated Mating Record for the Measuring Date to Add a \"Mating Weight\" Record"},
        // The dam is in her second lactation: 100 days, 7 either side.
        {kLamb, born.addDays(107), WeighCategory::LambWean, nullptr},
        {kLamb, born.addDays(93), WeighCategory::LambWean, nullptr},
        {kLamb, born.addDays(108), WeighCategory::LambWean,
         "The Age of the Lamb (108 Days) is not within 7 Days of the Recommended Lactation Length (100) on the "
         "Measuring Day."},
        {kRam, Date::fromYmd(2019, 9, 1), WeighCategory::LambWean,
         "Unable to Obtain Information of the Biological Dam for this Animal."},
    };
    for (const Case& c : cases) {
        port_.clear();
        const EvaluationOutcome outcome = category(c.animal, c.date, c.category);
        if (!c.refusal) {
            EXPECT_TRUE(outcome.passed) << static_cast<int>(c.category) << " " << lastText();
            EXPECT_EQ(port_.messages().size(), 0u);
        } else {
            EXPECT_FALSE(outcome.passed) << c.refusal;
            EXPECT_EQ(outcome.focus, EvaluationField::Date);
            EXPECT_EQ(lastText(), c.refusal);
            EXPECT_EQ(lastCaption(), "Warning...");
        }
    }

    // A dam in her first lactation: 90 days; her flock/breed parameters missing.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.LACTNUMB = 1; });
    EXPECT_TRUE(category(kLamb, born.addDays(97), WeighCategory::LambWean).passed);
    EXPECT_FALSE(category(kLamb, born.addDays(98), WeighCategory::LambWean).passed);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.HRDNUMB = 2; });
    EXPECT_FALSE(category(kLamb, born.addDays(97), WeighCategory::LambWean).passed);
    EXPECT_EQ(lastText(), "Unable to Read Flock/Breed Parameters Record for the Biological Dam (EWE-10).");
}

TEST_F(MassTest, AEwesWeanWeightAsksWhenSheIsNotDueForWeaning)
{
    // She lambed on 10 January: due on 19 April, 7 days either side.
    EXPECT_TRUE(category(kEwe, Date::fromYmd(2024, 4, 26), WeighCategory::EweWean).passed);
    EXPECT_EQ(port_.messages().size(), 0u);

    port_.answer(Button::No);
    const EvaluationOutcome no = category(kEwe, Date::fromYmd(2024, 5, 1), WeighCategory::EweWean);
    EXPECT_FALSE(no.passed);
    EXPECT_EQ(no.focus, EvaluationField::Date);
    EXPECT_EQ(lastText(),
              "The Lactation Length of the Ewe (112 Days) is not within 7 Days\rof the Recommended Lactation Length "
              "(100) on the Measuring Day.\r\rAccept the \"Wean Weight (Ewe)\" Category for the Weigh Record?");
    EXPECT_EQ(lastCaption(), "Warning/Quaestion...");
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::No);
    port_.answer(Button::Yes);
    EXPECT_TRUE(category(kEwe, Date::fromYmd(2024, 5, 1), WeighCategory::EweWean).passed);

    animal(kEwe, [](dict::ADAMD::Record& r) { r.LACTSTATUS = 0; });
    port_.answer(Button::Yes);
    EXPECT_TRUE(category(kEwe, Date::fromYmd(2024, 4, 19), WeighCategory::EweWean).passed);
    EXPECT_EQ(lastText(), "\tThe Ewe is not Lactating\rAccept the \"Wean Weight (Ewe)\" Category for the Weigh Record?");

    animal(kEwe, [](dict::ADAMD::Record& r) { r.LACTNUMB = 0; });
    EXPECT_FALSE(category(kEwe, Date::fromYmd(2024, 4, 19), WeighCategory::EweWean).passed);
    EXPECT_EQ(lastText(),
              "This Animal has not Lambed, the \"Wean Weight (Ewe)\" Category cannot be used to Add a Weigh Record");
}

TEST_F(MassTest, TheScaleSetsTheMassOnlyWhenItsReadingCompletes)
{
    MassForm form = adding();
    form.weighing().WEIGHT = kg("12.5");
    EXPECT_FALSE(takeScaleReading(form, devices::ScaleMassReading::State::Closed, kg("0")));
    EXPECT_FALSE(takeScaleReading(form, devices::ScaleMassReading::State::Polling, kg("30.0")));
    EXPECT_EQ(form.weighing().WEIGHT, kg("12.5"));
    EXPECT_TRUE(takeScaleReading(form, devices::ScaleMassReading::State::Finished, kg("31.4")));
    EXPECT_EQ(form.weighing().WEIGHT, kg("31.4"));
}

// A weighing of 0 kg would store a gain of the whole mass lost: OK refuses
// it with its reason and the focus on the mass, on an add and a change alike.
TEST_F(MassTest, AWeighingNeedsAMassAboveNought)
{
    const Date born = lambed();
    MassForm birth = typed(kLamb, born, "4.0", WeighCategory::Birth);
    ASSERT_EQ(ok(birth), 0) << lastText();
    MassForm nothing = typed(kLamb, born.addDays(30), "0.0", WeighCategory::Reweigh);
    const EvaluationOutcome refused = massOkChecks(ctx(), nothing, {}, port_);
    EXPECT_FALSE(refused.passed);
    EXPECT_EQ(refused.focus, EvaluationField::Value);
    EXPECT_EQ(lastText(), "The Mass of the Animal must be more than 0 Kg");
    EXPECT_EQ(lastCaption(), "Warning");
    EXPECT_FALSE(weighing(kLamb, born.addDays(30)));

    auto changed = openMass(ctx(), Request::Change, kLamb, born, port_);
    ASSERT_TRUE(changed);
    changed->weighing().WEIGHT = kg("0.0");
    EXPECT_EQ(ok(*changed), -1);
    EXPECT_EQ(weighing(kLamb, born)->WEIGHT, kg("4.0"));
    changed->weighing().WEIGHT = kg("0.1");
    EXPECT_EQ(ok(*changed), 0) << lastText();
}

// A lamb weighed at birth, at 100 days and at weaning; gains in grams a day.
TEST_F(MassTest, EachWeighingStoresItsGainsSinceThePreviousAndSinceBirth)
{
    const Date born = lambed();
    MassForm birth = typed(kLamb, born, "4.0", WeighCategory::Birth);
    ASSERT_EQ(ok(birth), 0) << lastText();
    MassForm hundred = typed(kLamb, born.addDays(100), "34.0", WeighCategory::Reweigh);
    ASSERT_EQ(ok(hundred), 0) << lastText();
    MassForm wean = typed(kLamb, born.addDays(107), "35.4", WeighCategory::LambWean);
    ASSERT_EQ(ok(wean), 0) << lastText();
    EXPECT_EQ(weighing(kLamb, born)->ADG, 0);
    EXPECT_EQ(weighing(kLamb, born)->ADA, 0);
    EXPECT_EQ(weighing(kLamb, born.addDays(100))->ADG, 300);
    EXPECT_EQ(weighing(kLamb, born.addDays(100))->ADA, 300);
    EXPECT_EQ(weighing(kLamb, born.addDays(107))->ADG, 200);
    EXPECT_EQ(weighing(kLamb, born.addDays(107))->ADA, 293);
    EXPECT_EQ(weighing(kLamb, born.addDays(107))->WGHTYPE, 3);
    EXPECT_EQ(clip(weighing(kLamb, born.addDays(107))->USERNAME), "owner");

    // A change works out its own gains again and leaves the later ones alone.
    auto changed = openMass(ctx(), Request::Change, kLamb, born.addDays(100), port_);
    ASSERT_TRUE(changed);
    changed->weighing().WEIGHT = kg("31.0");
    ASSERT_EQ(ok(*changed), 0) << lastText();
    EXPECT_EQ(weighing(kLamb, born.addDays(100))->ADG, 270);
    EXPECT_EQ(weighing(kLamb, born.addDays(100))->ADA, 270);
    EXPECT_EQ(weighing(kLamb, born.addDays(107))->ADG, 200);

    // A ram past 28 months gains nothing since birth; his first weighing
    // nothing since the previous.
    MassForm ram = typed(kRam, Date::fromYmd(2024, 2, 1), "95.0", WeighCategory::Reweigh);
    ASSERT_EQ(ok(ram), 0) << lastText();
    EXPECT_EQ(weighing(kRam, Date::fromYmd(2024, 2, 1))->ADA, 0);
    EXPECT_EQ(weighing(kRam, Date::fromYmd(2024, 2, 1))->ADG, 0);
    EXPECT_EQ(port_.messages().size(), 0u);
}

// The drying off reads the ewe afresh in the weighing's scope: what another
// user changed on her since the form opened stays.
TEST_F(MassTest, AEwesWeanWeightDriesHerOffWithTheWeighing)
{
    MassForm form = typed(kEwe, Date::fromYmd(2024, 4, 19), "61.5", WeighCategory::EweWean);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.NAME = "Bella II"; });
    ASSERT_EQ(ok(form), 0) << lastText();
    const dict::ADAMD::Record ewe = stored(kEwe);
    EXPECT_EQ(ewe.LACTSTATUS, 0);
    EXPECT_TRUE(ewe.PROJDRYDATE.isNull());
    EXPECT_EQ(clip(ewe.NAME), "Bella II");
    EXPECT_EQ(ewe.LACTNUMB, 2);
    EXPECT_EQ(ewe.LASTCALFDATE, lambed());
    ASSERT_TRUE(weighing(kEwe, Date::fromYmd(2024, 4, 19)));

    // A reweigh of a lactating ewe leaves her as she is; so does a changed wean weight.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.LACTSTATUS = 1; });
    MassForm reweigh = typed(kEwe, Date::fromYmd(2024, 4, 20), "61.0", WeighCategory::Reweigh);
    ASSERT_EQ(ok(reweigh), 0);
    auto changed = openMass(ctx(), Request::Change, kEwe, Date::fromYmd(2024, 4, 19), port_);
    ASSERT_TRUE(changed);
    ASSERT_EQ(ok(*changed), 0);
    EXPECT_EQ(stored(kEwe).LACTSTATUS, 1);
}

// The form stays as the user typed it, without the gains worked out for the
// write, and OK again stores it and dries her off.
TEST_F(MassTest, AFailedAddLeavesTheEweAndTheFormAsTheyWereForOkAgain)
{
    addWeighing(kEwe, Date::fromYmd(2024, 3, 19), "60.0");
    RefusedWrite refused(db(), "INSERT", "ADGRW01A");
    ASSERT_TRUE(refused.made());
    MassForm form = typed(kEwe, Date::fromYmd(2024, 4, 19), "61.5", WeighCategory::EweWean);
    const MassForm before = form;
    EXPECT_GT(ok(form), 0);
    const dict::ADAMD::Record ewe = stored(kEwe);
    EXPECT_EQ(ewe.LACTSTATUS, 1);
    EXPECT_EQ(ewe.PROJDRYDATE, Date::fromYmd(2024, 5, 1));
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 1);
    EXPECT_FALSE(port_.messages().empty());  // the failure, told once the scope ended
    EXPECT_EQ(changedOf(before.form, form.form), "");
    EXPECT_EQ(form.gender, before.gender);

    refused.lift();
    ASSERT_EQ(ok(form), 0) << lastText();
    const auto saved = weighing(kEwe, Date::fromYmd(2024, 4, 19));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->WEIGHT, kg("61.5"));
    EXPECT_EQ(saved->ADG, 48);
    EXPECT_EQ(stored(kEwe).LACTSTATUS, 0);
}

// The gain since birth stands on the animal's flock/breed parameters: a
// weighing of an animal without them, with no breed code or with none kept
// for its breed since the form opened, is stored without that gain.
TEST_F(MassTest, WithoutFlockBreedParametersAWeighingHasNoGainSinceBirth)
{
    const Date born = lambed();
    MassForm birth = typed(kLamb, born, "4.0", WeighCategory::Birth);
    ASSERT_EQ(ok(birth), 0) << lastText();

    animal(kLamb, [](dict::ADAMD::Record& r) { r.BRDCODE = ""; });
    MassForm blank = typed(kLamb, born.addDays(100), "34.0", WeighCategory::Reweigh);
    EXPECT_FALSE(blank.form.params);
    ASSERT_EQ(ok(blank), 0) << lastText();
    EXPECT_EQ(weighing(kLamb, born.addDays(100))->ADG, 300);
    EXPECT_EQ(weighing(kLamb, born.addDays(100))->ADA, 0);

    animal(kLamb, [](dict::ADAMD::Record& r) { r.BRDCODE = "DOP"; });
    MassForm unkept = typed(kLamb, born.addDays(107), "35.4", WeighCategory::Reweigh);
    ASSERT_TRUE(unkept.form.params);
    ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM HDATA01B")), 0);
    ASSERT_EQ(ok(unkept), 0) << lastText();
    EXPECT_EQ(weighing(kLamb, born.addDays(107))->ADG, 200);
    EXPECT_EQ(weighing(kLamb, born.addDays(107))->ADA, 0);
    EXPECT_EQ(port_.messages().size(), 0u);
}

TEST_F(MassTest, AFailedDryingOffTakesTheWeighingBack)
{
    refuseUpdatesOf("ADATA01A");
    MassForm form = typed(kEwe, Date::fromYmd(2024, 4, 19), "61.5", WeighCategory::EweWean);
    ASSERT_TRUE(massOkChecks(ctx(), form, {}, port_).passed);
    EXPECT_THROW(saveMass(ctx(), form, "owner"), ProcedureHalted);
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 0);
    EXPECT_EQ(stored(kEwe).LACTSTATUS, 1);
    EXPECT_NE(lastText().find("Unable to Update Master Animal Record"), std::string::npos) << lastText();
}

}  // namespace
}  // namespace vlk::test
