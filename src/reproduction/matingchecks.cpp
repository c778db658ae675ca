/*
 * Judges the ewe, sire, biological dam, operator and spacing of a mating before it is saved. The
 * checks write nothing: they read animals, weighings and parameters, put their message or question
 * to the UserPort, and hand back a focus or a verdict. The operator checks differ in returning the
 * refusal's text and leaving the telling to the caller. acceptNamedSire judges a sire as he is
 * named, while checkSireAtMating judges him against the mating as it stands at OK. A refusal
 * cannot be overridden; a question lets the mating through on a yes.
 */
#include "reproduction/matingchecks.h"

#include "common/animal/animalchecks.h"
#include "common/animalparent.h"
#include "common/animal/inbreeding.h"
#include "common/operatorresponsibilities.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"
#include "dictionary/generated/ADGRW01A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

// Shows the text and yields the focus in one expression. Since the message is already shown here,
// a caller of these checks must not warn again for the same refusal.
std::optional<MatingFocus> told(UserPort& port, std::string_view text, MatingFocus focus)
{
    tellWarning(port, text);
    return focus;
}

}  // namespace

// Relies on the key giving the animal's weighings newest date first: later rows are stepped over
// and the first one on or before `date` is the answer. With weighings on 1 May and 20 May, a date
// of 10 May returns the mass of 1 May. Nullopt means there was no weighing that early, which is
// not the same as a mass of zero.
std::optional<Decimal> massOn(DataContext& ctx, std::uint32_t animal, Date date)
{
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    while (w->next() == 0)
        if (w.rec().MEASDATE <= date) return w.rec().WEIGHT;
    return std::nullopt;
}

std::optional<std::string> responsibilityRefusal(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                                                 std::string_view text)
{
    // Operator 0 means none was entered and passes, so a form that requires an operator has to
    // test for that itself, as measurementChecks does.
    if (flockOperator == 0 || common::CheckFOprResponsibility(ctx, flockOperator, code) != 0) return std::nullopt;
    return std::string(text);
}

// diagnosisTexts changes more than the wording: with it, code "007" falls through to nullopt,
// while without it the operator is held to responsibility "005".
std::optional<std::string> matingOperatorRefusal(DataContext& ctx, std::uint16_t flockOperator,
                                                 std::string_view impregnation, bool diagnosisTexts)
{
    if (codeIn(impregnation, {"001"}))
        return responsibilityRefusal(ctx, flockOperator, "003",
                                     "This Operator does not have the Natural Service Supervisor Responsibility");
    if (codeIn(impregnation, {"003", "006", "008"}))
        return responsibilityRefusal(
            ctx, flockOperator, "004",
            diagnosisTexts ? "This Operator does not have the Artificial Inseminator Responsibility"
                           : "This Operator does not have the Artificial or Laparoscopic Inseminator Responsibility");
    if (codeIn(impregnation, {"004"}) || (!diagnosisTexts && codeIn(impregnation, {"007"})))
        return responsibilityRefusal(ctx, flockOperator, "005",
                                     diagnosisTexts ? "This Operator does not have the Embryo Transfer Responsibility"
                                                    : "This Operator does not have the Embryo Transfer/Flushing "
                                                      "Responsibility");
    return std::nullopt;
}

bool impossibleTime(Time time)
{
    // A null time counts as not given and passes.
    return !time.isNull() && !time.isValid();
}

std::optional<MatingFocus> checkEweAtMating(DataContext& ctx, const Ewe& ewe, Date mating, UserPort& port)
{
    const ADAMD::Record& a = ewe.animal;
    const HDHBT::Record& p = ewe.params;
    // A last lambing date marks a ewe who has lambed; the return at the end of this branch keeps
    // the maiden ewe's age and mass checks from her.
    if (!a.LASTCALFDATE.isNull()) {
        if (mating < a.LASTCALFDATE)
            return told(port, "The animal cannot be mated before her last Lamb Date", MatingFocus::MatingDate);
        // With MINVWP at 45, a mating 44 days after lambing asks and one after 45 days passes.
        if (mating - a.LASTCALFDATE < p.MINVWP &&
            !askWarning(port, "The mating is before the voluntary\r       waiting period is over\rAccept the entered "
                              "Mating Information"))
            return MatingFocus::MatingDate;
        return std::nullopt;
    }
    // Puberty refuses outright, whereas the bred age and bred mass below are questions the user
    // may accept.
    if (youngerThanMonths(a.BRTDATE, mating, p.PUBERTYFEM))
        return told(port, "This animal has not reached puberty on the Mating Date", MatingFocus::MatingDate);
    if (youngerThanMonths(a.BRTDATE, mating, p.MINBREDAGE) &&
        !askWarning(port, "The Theave has not reached the Minimum Bred Age\r   Accept the entered Mating Information"))
        return MatingFocus::MatingDate;
    // A ewe without a weighing on or before the mating is not asked about, because massOn then
    // gives nullopt.
    if (const auto mass = massOn(ctx, a.ANIMNUMB, mating); mass && *mass < p.MINBREDWGHT &&
        !askWarning(port, "The Theave has not reached the Minimum Bred Mass\r     Accept the entered Mating "
                          "Information"))
        return MatingFocus::MatingDate;
    return std::nullopt;
}

std::optional<MatingFocus> checkSireAtMating(DataContext& ctx, const Ewe& ewe, std::uint32_t sireNumber,
                                             std::string_view impregnation, Date mating, std::uint16_t puberty,
                                             UserPort& port)
{
    // No sire passes here; whether the impregnation code requires one is left to the caller.
    if (sireNumber == 0) return std::nullopt;
    // One another station deleted since he was chosen: told as deleted.
    if (common::animalStillStored(ctx, sireNumber) != 0) return MatingFocus::Sire;
    const auto sire = readAnimal(ctx, sireNumber);
    if (!sire || !isMale(ctx, *sire))
        return told(port, "The Selected Sire is not a Male Animal", MatingFocus::Sire);
    if (youngerThanMonths(sire->BRTDATE, mating, puberty))
        return told(port, "This Sire has not reached puberty on the Mating Date", MatingFocus::Sire);
    // For a natural service, a sire whose status is neither "000" nor "001" must not have left
    // before the mating: gone on 10 March, he passes for the 10th and is refused for the 11th.
    if (codeIn(impregnation, {"001"}) && !codeIn(codeOf(ctx, sire->INHRDSTATUS), {"000", "001"}) &&
        sire->OUTDATE < mating)
        return told(port, "The Sire was not Alive and in the Flock on the Mating Date", MatingFocus::Sire);
    std::string message;
    if (common::CheckSpecieCode(ctx, sire->BRDCODE, ewe.animal.BRDCODE, message) == 0)
        return told(port, message, MatingFocus::Sire);
    return std::nullopt;
}

// Stops at the first refusal or no, so later checks are not reached until the earlier ones let him
// through. NotMale is kept apart from Refused so that a caller can tell a wrong animal from a sire
// who was turned down.
SireVerdict acceptNamedSire(DataContext& ctx, const ADAMD::Record& ewe, std::uint32_t number, Date on,
                            const NamedSireRules& rules, UserPort& port)
{
    const auto sire = readAnimal(ctx, number);
    if (!sire || !isMale(ctx, *sire)) {
        tellWarning(port, "The Selected Sire is not a Male Animal");
        return SireVerdict::NotMale;
    }
    const std::string accept(rules.accept);
    if (const auto bits = rules.askInbreeding ? common::CheckInbreedingLevel(ctx, ewe.ANIMNUMB, sire->ANIMNUMB) : 0;
        bits != 0) {
        const std::string text = "Potential In-Breeding Problem with: " + std::string(clip(sire->IDENNUMB)) + "\r\r" +
                                 std::string(clip(common::BUILDINBREEDINGMESSAGE(static_cast<std::uint32_t>(bits),
                                                                                 clip(ewe.IDENNUMB)))) +
                                 "\r\r" + accept;
        const unsigned shown = rules.relatedDefaultYes ? Button::Yes : Button::No;
        if (port.message(text, "Warning", Icon::Question, Button::Yes | Button::No, shown) != Button::Yes)
            return SireVerdict::Refused;
    }
    if (rules.checkPuberty) {
        auto p = ctx.access<HDHBRB99>();
        p->clear();
        p.rec().HRDNUMB = sire->HRDNUMB;
        p.rec().BRDCODE = sire->BRDCODE;
        // The age comes from the sire's own flock and breed, where checkSireAtMating uses the
        // months its caller passes. Without a parameter row the limit is 0 months.
        const std::uint16_t puberty = p->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0 ? p.rec().PUBERTYMALE : 0;
        if (youngerThanMonths(sire->BRTDATE, on, puberty)) {
            tellWarning(port, "This Sire has not reached puberty on the " + std::string(rules.day));
            return SireVerdict::Refused;
        }
    }
    if (sire->ACTSTATUS == 0 &&
        !askWarning(port, "The Sire is not an Active Breeding Animal\r\r" + std::string(rules.inactiveIndent) + accept))
        return SireVerdict::Refused;
    if (sire->FERTSTATUS == 0 && !askWarning(port, "  The Sire is marked Sterile\r\r" + accept))
        return SireVerdict::Refused;
    std::string message;
    if (common::CheckSpecieCode(ctx, sire->BRDCODE, ewe.BRDCODE, message) == 0) {
        tellWarning(port, message);
        return SireVerdict::Refused;
    }
    return SireVerdict::Accepted;
}

std::optional<MatingFocus> checkDamAtMating(DataContext& ctx, const Ewe& ewe, std::uint32_t damNumber, Date mating,
                                            const DamPuberty& puberty, std::string_view sameAnimalText,
                                            UserPort& port)
{
    if (damNumber == 0) return std::nullopt;
    if (common::animalStillStored(ctx, damNumber) != 0) return MatingFocus::BiologicalDam;
    const auto dam = readAnimal(ctx, damNumber);
    if (!dam || !isFemale(ctx, *dam))
        return told(port, "The Selected Biological Dam is not a Female Animal", MatingFocus::BiologicalDam);
    // A yes lets the ewe stand as her own biological dam, and the age check below still applies to
    // her.
    if (damNumber == ewe.animal.ANIMNUMB &&
        !askWarning(port, std::string(sameAnimalText) + "\rAccept the entered Mating Information"))
        return MatingFocus::BiologicalDam;
    // `puberty` is called this late so that a callback which reads parameters runs for a dam known
    // to be on file and female.
    if (youngerThanMonths(dam->BRTDATE, mating, puberty(*dam)))
        return told(port, "The Biological Dam has not reached puberty on the Mating Date", MatingFocus::BiologicalDam);
    return std::nullopt;
}

std::optional<MatingFocus> checkSpacing(DataContext& ctx, const Ewe& ewe, std::uint16_t lactation, Date mating,
                                        Time time, std::uint16_t heatInterval, const SpacingTexts& texts,
                                        UserPort& port)
{
    const auto latest = newestHeat(ctx, ewe.animal.ANIMNUMB, lactation);
    if (!latest) return std::nullopt;
    const HDHBT::Record& p = ewe.params;
    // Date, time and the word used in the messages must all follow this one choice, or the user
    // would be shown a heat's date as a mating's.
    const bool mated = !latest->MATDATE.isNull();
    const Date last = mated ? latest->MATDATE : latest->OESDATE;
    const Time lastTime = mated ? latest->MATTIME : latest->OESTIME;
    const std::string_view kind = mated ? "Mating" : (texts.diagnosis ? "Oestrus" : "Heat");
    // An equal moment is refused as well: after a last mating on 5 June at 08:00, 08:00 that day
    // is refused and 08:01 goes on to the interval test.
    if (mating < last || (mating == last && time <= lastTime))
        return told(port,
                    "There is already a recorded " + std::string(kind) + " on:\r" + messageDate(last) + " - " +
                        messageTime(lastTime),
                    MatingFocus::MatingDate);
    const std::uint16_t shortest = texts.diagnosis ? 19 : p.MINCYCLE;
    const std::uint16_t longest = texts.diagnosis ? 23 : p.MAXCYCLE;
    const std::string tail = std::string(texts.diagnosis ? " days between this\r  Mating and last recorded "
                                                         : " days between this\r  Mating and the last recorded ") +
                             std::string(kind) + "\r" + std::string(texts.question);
    // Counts calendar days and ignores the times. Under the diagnosis limits 18 days asks, 19 to
    // 23 pass silently and 24 asks.
    const std::int32_t days = mating - last;
    // On the mating form an interval past ABOGESTATION gets no "more than" question here;
    // matingOkChecks puts its own to the user for a pregnant ewe.
    if (days < shortest) {
        if (!askWarning(port, "There is less than " + std::to_string(shortest) + tail)) return MatingFocus::MatingDate;
    } else if (days > longest && (texts.diagnosis || heatInterval <= p.ABOGESTATION)) {
        if (!askWarning(port, "There is more than " + std::to_string(longest) + tail)) return MatingFocus::MatingDate;
    }
    return std::nullopt;
}

}  // namespace vlk::reproduction
