/*
 * Adds the rules of weighing to the general evaluation form: which weigh categories suit an
 * animal, whether a new record fits its category, and what is stored with the mass. openMass
 * builds the form, massOkChecks runs the checks in a fixed order and stops at the first that
 * fails, and saveMass writes through saveEvaluation with steps of its own. Those steps work out
 * the gains and, for a new ewe wean weighing, end the ewe's lactation on her master record. The
 * category checks compare the measurement date with birth, lambing, mating or the recommended
 * lactation length.
 */
#include "growth/massrecord.h"

#include <cstdlib>

#include "common/animal/growth.h"
#include "common/animal/parentinformation.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"

namespace vlk::growth {

using namespace vlk::dict;

namespace {

constexpr std::string_view kRefusalCaption = "Warning...";
constexpr std::string_view kQuestionCaption = "Warning/Quaestion...";
constexpr std::string_view kAcceptEweWean = "Accept the \"Wean Weight (Ewe)\" Category for the Weigh Record?";
constexpr std::uint16_t kDryOffStep = 2;

constexpr WeighCategoryChoice kChoices[] = {
    {WeighCategory::Reweigh, " (0) Reweigh"},          {WeighCategory::Birth, " (1) Birth Weight"},
    {WeighCategory::Lambing, " (2) Lambing Weight"},   {WeighCategory::LambWean, " (3) Wean Weight (Lamb)"},
    {WeighCategory::EweWean, " (4) Wean Weight (Ewe)"}, {WeighCategory::Mating, " (5) Mating Weight"},
};

// A refusal names the date as the field to return to, because the category checks that use it all
// turn on the measurement date.
EvaluationOutcome refused(UserPort& port, std::string_view text)
{
    tellWarning(port, text, kRefusalCaption);
    return {false, EvaluationField::Date};
}

// Unlike refused, this leaves the decision to the user: a yes passes the check, a no sends them
// back to the date.
EvaluationOutcome asked(UserPort& port, std::string_view text)
{
    if (askQuestion(port, text, kQuestionCaption)) return {true, EvaluationField::None};
    return {false, EvaluationField::Date};
}

// The recommended lactation length of a ewe in her first or a later lactation.
std::uint16_t lactationLength(const HDHBT::Record& params, std::uint16_t lactation)
{
    return lactation == 1 ? params.LACTLEN_1ST : params.LACTLEN_MAT;
}

// Needs a lambing on exactly this date. Any result other than a found record, a failed read
// included, counts as no lambing.
bool lambedOn(DataContext& ctx, std::uint32_t dam, Date date)
{
    auto lambing = ctx.access<ADCALF99>();
    lambing->clear();
    lambing.rec().ANIMNUMB = dam;
    lambing.rec().CALFDATE = date;
    return lambing->fetch(ADREPZ::ANIMNUMBCALFDATEK) == 0;
}

bool matedOn(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, Date date)
{
    auto mating = ctx.access<ADOEST99>();
    mating->clear();
    // The lactation number is part of the key, so a mating recorded under another lactation does
    // not match even on the same date.
    mating.rec().ANIMNUMB = ewe;
    mating.rec().LACTNUMB = lactation;
    mating.rec().MATDATE = date;
    return mating->fetch(ADOESZ::ANIMLACTNUMBMATDATEK) == 0;
}

EvaluationOutcome lambWeanCheck(DataContext& ctx, const MassForm& form, Date date, UserPort& port)
{
    std::uint32_t dam = 0;
    std::uint16_t flock = 0;
    std::uint16_t lactation = 0;
    std::string breed;
    const std::string identity = common::GetExtBiologicalDamInformation(ctx, form.form.animal.ANIMNUMB, &dam, &flock,
                                                                        nullptr, nullptr, &breed, &lactation);
    // The lookup reports through its output arguments, and a dam number still at 0 means that no
    // dam was found.
    if (dam == 0) return refused(port, "Unable to Obtain Information of the Biological Dam for this Animal.");
    auto params = ctx.access<HDHBRB99>();
    params->clear();
    // The parameters are those of the dam's flock and breed, not the lamb's, since the lamb's age
    // is measured against the length of her lactation.
    params.rec().HRDNUMB = flock;
    params.rec().BRDCODE = breed;
    if (params->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0)
        return refused(port, "Unable to Read Flock/Breed Parameters Record for the Biological Dam (" +
                                 std::string(clip(identity)) + ").");
    const std::int32_t length = lactationLength(params.rec(), lactation);
    const std::int32_t age = date - form.form.animal.BRTDATE;
    // The limits are inclusive: with a length of 90 days and a variation of 10, a lamb of 80 or
    // 100 days passes and one of 101 is refused.
    if (std::abs(std::abs(age) - length) <= params.rec().MAXWEANVAR) return {true, EvaluationField::None};
    return refused(port, "The Age of the Lamb (" + std::to_string(age) + " Days) is not within " +
                             std::to_string(params.rec().MAXWEANVAR) +
                             " Days of the Recommended Lactation Length (" + std::to_string(length) +
                             ") on the Measuring Day.");
}

EvaluationOutcome eweWeanCheck(const MassForm& form, Date date, UserPort& port)
{
    const ADAMD::Record& ewe = form.form.animal;
    if (ewe.LACTNUMB == 0)
        return refused(port,
                       "This Animal has not Lambed, the \"Wean Weight (Ewe)\" Category cannot be used to Add a Weigh "
                       "Record");
    // A ewe already dry may still have been weighed at weaning, so this is a question and not a
    // refusal. It comes before the length test, which is then not made.
    if (ewe.LACTSTATUS == 0) return asked(port, "\tThe Ewe is not Lactating\r" + std::string(kAcceptEweWean));
    // Without parameters of her own (a blank breed code) no length is
    // recommended, and the user decides.
    const HDHBT::Record params = form.form.params.value_or(HDHBT::Record{});
    const std::int32_t length = lactationLength(params, ewe.LACTNUMB);
    // Compares the weighing with the day the lactation was due to end. With a length of 90 days
    // and a variation of 5, days 85 to 95 after lambing pass without a question.
    if (std::abs(date - ewe.LASTCALFDATE.addDays(length)) <= params.MAXWEANVAR) return {true, EvaluationField::None};
    return asked(port, "The Lactation Length of the Ewe (" + std::to_string(date - ewe.LASTCALFDATE) +
                           " Days) is not within " + std::to_string(params.MAXWEANVAR) +
                           " Days\rof the Recommended Lactation Length (" + std::to_string(length) +
                           ") on the Measuring Day.\r\r" + std::string(kAcceptEweWean));
}

// The gain since birth needs the flock/breed parameters of the animal as
// stored now; without them (no breed code, or none kept for its breed in its
// flock) the weighing is stored without it.
bool gainSinceBirthKnown(DataContext& ctx, std::uint32_t animal)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) return true;  // the gain's own read tells what went wrong
    // The stored code may be all blanks, so it is clipped before the test for empty.
    if (clip(a.rec().BRDCODE).empty()) return false;
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = a.rec().HRDNUMB;
    p.rec().BRDCODE = a.rec().BRDCODE;
    return p->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0;
}

// Inside the weighing's write scope, once it was added.
void dryOff(DataContext& ctx, std::uint32_t ewe)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = ewe;
    int rc = a->fetch(ADAMD::ANIMNUMBK);
    // The update is tried only on a record that was read, which keeps its other fields intact.
    // Either failure is left in rc, so one report below covers both.
    if (rc == 0) {
        // Zero is the status that eweWeanCheck takes as not lactating. The projected dry date is
        // cleared with it, as there is no drying off left to expect.
        a.rec().LACTSTATUS = 0;
        a.rec().PROJDRYDATE = Date();
        rc = a->tryUpdate();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, MassProcedure, kDryOffStep, 1, rc, ADATA01A_decl.label, errorText(ctx, rc),
                                   "Unable to Update Master Animal Record");
}

}  // namespace

std::span<const WeighCategoryChoice> weighCategoryChoices()
{
    return kChoices;
}

std::optional<MassForm> openMass(DataContext& ctx, Request request, std::uint32_t animal, Date stored,
                                 UserPort& port)
{
    auto form = openEvaluation(ctx, Evaluation::Mass, request, animal, stored, port);
    if (!form) return std::nullopt;
    // Read before the form is moved into the result on the next line; afterwards form->animal
    // could no longer be relied on.
    std::string gender = common::GetExtSystemCodeData(ctx, form->animal.GENDER);
    return MassForm{std::move(*form), std::move(gender)};
}

bool categoryChoosable(const MassForm& form, WeighCategory category)
{
    // Only a gender classed as male narrows the choice; any other class, female or not, leaves all
    // the categories open.
    const bool male = common::genderClass(form.gender) == common::GenderClass::Male;
    return !male || (category != WeighCategory::Lambing && category != WeighCategory::EweWean &&
                     category != WeighCategory::Mating);
}

bool takeScaleReading(MassForm& form, devices::ScaleMassReading::State state, const Decimal& mass)
{
    // The state is tested first, so an unfinished reading never touches the form. A finished one
    // is rounded to one decimal, 42.36 becoming 42.4, and the result is whether the form accepted
    // it.
    return state == devices::ScaleMassReading::State::Finished && form.form.rec.setValue(mass.rounded(1));
}

EvaluationOutcome weighCategoryCheck(DataContext& ctx, MassForm& form, UserPort& port)
{
    // The category is tested when a weighing is added; a stored one that is being changed passes
    // without these checks.
    if (!form.form.inserting()) return {true, EvaluationField::None};
    const ADAMD::Record& animal = form.form.animal;
    const Date date = form.weighing().MEASDATE;
    switch (static_cast<WeighCategory>(form.weighing().WGHTYPE)) {
    case WeighCategory::Birth:
        if (date != animal.BRTDATE)
            return refused(port,
                           "The Measurement Date is not the same as the Birth Date to Add a \"Birth Weight\" Record");
        break;
    case WeighCategory::Lambing:
        if (!lambedOn(ctx, animal.ANIMNUMB, date))
            return refused(port,
                           "There is not an Associated Lambing Record for the Measuring Date to Add a \"Lambing "
                           "Weight\" Record");
        break;
    case WeighCategory::LambWean: return lambWeanCheck(ctx, form, date, port);
    case WeighCategory::EweWean: return eweWeanCheck(form, date, port);
    case WeighCategory::Mating:
        if (!matedOn(ctx, animal.ANIMNUMB, animal.LACTNUMB, date))
            return refused(port,
                           "There is not an Associated Mating Record for the Measuring Date to Add a \"Mating "
                           "Weight\" Record");
        break;
    // A reweigh is tied to no event, so any date will do.
    case WeighCategory::Reweigh: break;
    }
    return {true, EvaluationField::None};
}

EvaluationOutcome massOkChecks(DataContext& ctx, MassForm& form, const ChooseOperator& choose, UserPort& port)
{
    // The order decides which message the user sees when several things are wrong: duplicate,
    // category, the remaining fields, then the mass. Each failure returns its own outcome, so the
    // form knows which field to go back to.
    if (const EvaluationOutcome duplicate = duplicateEvaluationCheck(ctx, form.form, port); !duplicate.passed)
        return duplicate;
    if (const EvaluationOutcome category = weighCategoryCheck(ctx, form, port); !category.passed) return category;
    if (const EvaluationOutcome fields = acceptEvaluationFields(ctx, form.form, choose, port); !fields.passed)
        return fields;
    // A weighing of nothing would be a mass the animal never had, and its gains false.
    if (form.weighing().WEIGHT.units() <= 0) {
        tellWarning(port, MassAboveNoughtText);
        return {false, EvaluationField::Value};
    }
    return {true, EvaluationField::None};
}

int saveMass(DataContext& ctx, MassForm& form, std::string_view login)
{
    EvaluationWriteSteps steps;
    steps.before = [](DataContext& c, EvaluationForm& f) {
        // The general form hands out its record untyped. The cast holds because openMass opened it
        // as a mass evaluation.
        auto& w = *static_cast<ADAWS::Record*>(f.rec.data());
        const ADAMD::Record& a = f.animal;
        // Both gains are worked out again from the mass and date being saved, so changing a stored
        // weighing also renews them.
        w.ADG = common::CALCADG(c, a.ANIMNUMB, w.WEIGHT, w.MEASDATE);
        w.ADA = gainSinceBirthKnown(c, a.ANIMNUMB)
                    ? common::CalcADA(c, a.ANIMNUMB, a.LACTNUMB, a.GENDER, a.BRTDATE, w.WEIGHT, w.MEASDATE)
                    : std::int16_t{0};
    };
    // Tied to adding the record, so a later change to an old wean weighing does not dry off a ewe
    // that may have lambed again since. For other weighings the step stays unset.
    if (form.form.inserting() && form.weighing().WGHTYPE == static_cast<std::uint8_t>(WeighCategory::EweWean))
        steps.after = [](DataContext& c, EvaluationForm& f) { dryOff(c, f.animal.ANIMNUMB); };
    return saveEvaluation(ctx, form.form, login, steps);
}

}  // namespace vlk::growth
