// The run of the OK checks, and the record rules (checks 1 to 22).
#include "animals/masterrecordchecks.h"

#include <charconv>
#include <limits>
#include <vector>

#include "common/animal/grouphistory.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Reads the leading decimal digits of a code. from_chars skips no blanks, hence the trim, and it
// leaves value untouched when nothing can be read or the number overflows, so such text counts as
// 0. "091" gives 91 and "09A" gives 9.
std::uint32_t numericValue(std::string_view text)
{
    const std::string_view t = trimmed(text);
    std::uint32_t value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// Relies on the form's own flag and does not look at the gender code, so the flag must already
// agree with the chosen gender when the checks start.
bool female(const CheckRun& run)
{
    return run.form.LOC.FEMALE;
}

// 1
CheckResult gender(CheckRun& run)
{
    const std::string_view code = clip(run.form.LOC.GENDER.code);
    // Tests the code text on the form, not the number in the record. "000" is treated like a
    // blank, so it does not count as a choice.
    if (code.empty() || code == "000")
        return refuseCheck(run, "The Animal's Gender Code is Compulsory", Control::Gender);
    return std::nullopt;
}

// 2
CheckResult genderAndBreed(CheckRun& run)
{
    const MasterRecord& f = run.form;
    if (!f.changing()) return std::nullopt;
    // Both must differ from the values kept in ORIGGENDER and ORIGBRDCODE before this refuses; a
    // change of one alone passes. The breed goes through equalKeyText while the gender is compared
    // character for character.
    if (clip(f.LOC.GENDER.code) != clip(f.LOC.ORIGGENDER) && !equalKeyText(clip(f.rec.BRDCODE), f.LOC.ORIGBRDCODE))
        return refuseCheck(
            run,
            "Please do not change the Gender and\rthe Breed Code during the same Edit...\r\rChange the One "
            "first and then the Other !",
            Control::Breed);
    return std::nullopt;
}

// 3, 4, 5, 7, 8, 9: a code that must be chosen.
template <auto Field, Control Focus>
CheckResult compulsory(CheckRun& run, std::string_view text)
{
    // Field and Focus are template arguments, so one body serves each compulsory code and the
    // wrappers keep the plain signature that the check table needs. Zero in the record is the
    // "nothing chosen" value; the text on the form is not consulted.
    if (run.form.rec.*Field == 0) return refuseCheck(run, text, Focus);
    return std::nullopt;
}

CheckResult registrationStatus(CheckRun& run)
{
    return compulsory<&ADAMD::Record::REGSTATUS, Control::RegStatus>(run,
                                                                     "The Animal's Registration Status is Compulsory");
}

CheckResult identificationMethod(CheckRun& run)
{
    return compulsory<&ADAMD::Record::IDNMETHOD, Control::IdnMethod>(
        run, "The Animal's Identification Method is Compulsory");
}

CheckResult section(CheckRun& run)
{
    return compulsory<&ADAMD::Record::HBSECTION, Control::Section>(run, "The Animal's Section is Compulsory");
}

// 6
CheckResult sectionOfStatus(CheckRun& run)
{
    const MasterLocals& loc = run.form.LOC;
    // Works on code texts, where the compulsory checks look at record numbers. Status "002" or
    // "004" accepts just the sections "091" and "999"; status "001", "003", "006" or "007" accepts
    // up to 90, so "090" passes and "091" is refused. With another status the section is not
    // restricted here.
    if (codeIn(loc.REGSTATUS.code, {"002", "004"})) {
        if (!codeIn(loc.SECCODE.code, {"091", "999"}))
            return refuseCheck(run, "The Section of a Recorded/Commercial Animal must be \"091\" or \"999\"",
                               Control::Section);
    } else if (codeIn(loc.REGSTATUS.code, {"001", "003", "006", "007"}) && numericValue(loc.SECCODE.code) > 90) {
        return refuseCheck(run, "The Section of a Registered Animal must be < \"091\"", Control::Section);
    }
    return std::nullopt;
}

CheckResult colour(CheckRun& run)
{
    return compulsory<&ADAMD::Record::COLOUR, Control::Colour>(run, "The Animal's Colour Code is Compulsory");
}

CheckResult country(CheckRun& run)
{
    return compulsory<&ADAMD::Record::COUNTRY, Control::Country>(run, "The Animal's Country of Origin is Compulsory");
}

CheckResult activeStatus(CheckRun& run)
{
    return compulsory<&ADAMD::Record::INHRDSTATUS, Control::ActiveStatus>(run,
                                                                          "The Animal's Active Status is Compulsory");
}

// 10, 12, 13: a code chosen needs its date.
CheckResult wisaDate(CheckRun& run)
{
    // The rule runs one way: a code without a date is refused, but a date without a code passes.
    // The production and feeding group checks work in the same way.
    if (run.form.rec.WISA != 0 && run.form.rec.WISADATE.isNull())
        return refuseCheck(run, "The Where-is-Animal Date is Compulsory", Control::WisaDate);
    return std::nullopt;
}

// 11
CheckResult eyePigmentation(CheckRun& run)
{
    const MasterRecord& f = run.form;
    // The rule binds breed SIM alone; other breeds pass whatever their eye code. For SIM, both a
    // zero number in the record and the code "999" count as not chosen.
    if (!equalKeyText(clip(f.rec.BRDCODE), "SIM")) return std::nullopt;
    if (f.rec.EYEPIGMENT == 0 || clip(f.LOC.EYECODE.code) == "999")
        return refuseCheck(run, "The Animal's Eye Pigmentation Code is Compulsory", Control::EyeCode);
    return std::nullopt;
}

CheckResult productionGroupDate(CheckRun& run)
{
    if (run.form.rec.PRODNUMB != 0 && run.form.rec.PGDATE.isNull())
        return refuseCheck(run, "The Production Group Date is Compulsory", Control::PgDate);
    return std::nullopt;
}

CheckResult feedingGroupDate(CheckRun& run)
{
    if (run.form.rec.FEEDNUMB != 0 && run.form.rec.FGDATE.isNull())
        return refuseCheck(run, "The Feeding Group Date is Compulsory", Control::FgDate);
    return std::nullopt;
}

// 14
CheckResult outDate(CheckRun& run)
{
    const auto& r = run.form.rec;
    // A missing out date passes, and so does leaving on the day of birth, because only an earlier
    // date is refused.
    if (!r.OUTDATE.isNull() && r.OUTDATE < r.BRTDATE)
        return refuseCheck(run, "The Animal cannot leave the Flock before it was born", Control::OutDate);
    return std::nullopt;
}

// 15, 16: a group date after birth, not in the future, not before the last move.
struct GroupDateTexts {
    std::string_view beforeBirth;
    std::string_view future;
    // A prefix, unlike the two complete messages above it: groupMove appends the date of the last
    // change and a closing sentence.
    std::string_view lastChange;
};

// Shared by both kinds of group: the caller supplies the function that finds the last move, the
// texts and the control. The tests go from cheap to costly, so the history is read only for a date
// that lies between birth and today, both included.
CheckResult groupMove(CheckRun& run, Date date, Date (*lastMove)(DataContext&, std::uint32_t, std::uint32_t*),
                      const GroupDateTexts& texts, Control focus)
{
    if (date.isNull()) return std::nullopt;
    if (date < run.form.rec.BRTDATE) return refuseCheck(run, texts.beforeBirth, focus);
    if (date > run.today) return refuseCheck(run, texts.future, focus);
    // The history function also hands back a group through this pointer. The rule needs just the
    // date, so the value is not used.
    std::uint32_t group = 0;
    const Date last = lastMove(run.ctx, run.form.rec.ANIMNUMB, &group);
    // An animal with no earlier move has a null date here and passes. A new date equal to the last
    // one is accepted, as the message promises.
    if (!last.isNull() && date < last)
        return refuseCheck(
            run,
            std::string(texts.lastChange) + messageDate(last) + "\rThe New Date must be On or After the Last Date.",
            focus);
    return std::nullopt;
}

CheckResult productionGroupMove(CheckRun& run)
{
    return groupMove(
        run, run.form.rec.PGDATE, common::GetLastPGChangeDate,
        {"The Animal cannot be in a Production Group before it was born",
         "The Production Group Date Cannot be a Date in the Future", "The Last Production Group Change was on "},
        Control::PgDate);
}

CheckResult feedingGroupMove(CheckRun& run)
{
    return groupMove(run, run.form.rec.FGDATE, common::GetLastFGChangeDate,
                     {"The Animal cannot be in a Feeding Group before it was born",
                      "The Feeding Group Date Cannot be a Date in the Future", "The Last Feeding Group Change was on "},
                     Control::FgDate);
}

// 17
CheckResult wisaDateRange(CheckRun& run)
{
    const auto& r = run.form.rec;
    // Both limits are inclusive: the day of birth and today are accepted. A missing date is left
    // to check 10, which refuses it only when a code was chosen.
    if (r.WISADATE.isNull()) return std::nullopt;
    if (r.WISADATE < r.BRTDATE)
        return refuseCheck(run, "The Animal can only be a Bright Idea before it was born", Control::WisaDate);
    if (r.WISADATE > run.today)
        return refuseCheck(run, "The Where-is-Animal Date Cannot be a Date in the Future", Control::WisaDate);
    return std::nullopt;
}

// 18
CheckResult lactationAndUdder(CheckRun& run)
{
    auto& r = run.form.rec;
    // For an animal that is not female this check corrects instead of refusing: both udder fields
    // are set to "N", and they stay so even if a later check fails.
    if (!female(run)) {
        r.RFQSTATUS = "N";
        r.LFQSTATUS = "N";
        return std::nullopt;
    }
    // True when either of the two udder fields has the status, so one "A" is enough to refuse an
    // animal with lactation number 0, and one "N" to refuse an animal with a higher number.
    const auto udderIs = [&](std::string_view status) {
        return clip(r.RFQSTATUS) == status || clip(r.LFQSTATUS) == status;
    };
    if (r.LACTSTATUS != 0 && r.LACTNUMB == 0)
        return refuseCheck(run, "A Theave cannot be a Lactating Animal", Control::LactStatus);
    if (r.LACTNUMB == 0 && udderIs("A"))
        return refuseCheck(run, "The Udder Status of a Theave cannot be 'Active'", Control::RfqStatus);
    if (r.LACTNUMB > 0 && udderIs("N"))
        return refuseCheck(run, "The Udder Status of a Ewe cannot be 'Not Applicable'", Control::RfqStatus);
    return std::nullopt;
}

// Ends the questions whose Yes rewrites the record. The question about an animal without lambing
// records does not carry it, because a Yes there changes nothing.
constexpr std::string_view kUpdateAccordingly = "\r\rCan the Master Animal Record be Updated Accordingly";

// 19
CheckResult lambingReconciled(CheckRun& run)
{
    // A record being added is not compared with the lambing table; only a change to an existing
    // female is.
    if (!run.form.changing() || !female(run)) return std::nullopt;
    auto& r = run.form.rec;
    auto lambing = run.ctx.access<ADCALF99>();
    lambing->clear();
    lambing.rec().ANIMNUMB = r.ANIMNUMB;
    // The largest number the field can hold puts the position past the animal's last lactation, so
    // a single step back lands on her latest lambing. That step can also land on another animal
    // when she has none, which is why ANIMNUMB is compared after the read.
    lambing.rec().LACTNUMB = std::numeric_limits<std::uint16_t>::max();
    lambing->setPosition(ADREPZ::ANIMLACTNUMBK);
    if (lambing->previous() == 0 && lambing.rec().ANIMNUMB == r.ANIMNUMB) {
        const ADREP::Record last = lambing.rec();
        // Number and date are asked about separately, so one may be corrected and the other
        // declined. A No returns the control directly, without refuseCheck, since the question has
        // already been shown. A number accepted before the date is declined stays in the record.
        if (last.LACTNUMB != r.LACTNUMB) {
            if (!askWarning(run.port,
                            "The Master Animal Record's Lactation Number\ris not the same as what is in the "
                            "Lambing Table: " +
                                std::to_string(last.LACTNUMB) + std::string(kUpdateAccordingly)))
                return Control::LactNumb;
            r.LACTNUMB = last.LACTNUMB;
        }
        if (last.CALFDATE != r.LASTCALFDATE) {
            if (!askWarning(run.port,
                            "The Master Animal Record's Last Lamb Date\ris not the same as what is in the "
                            "Lambing Table: " +
                                messageDate(last.CALFDATE) + std::string(kUpdateAccordingly)))
                return Control::LastCalfDate;
            r.LASTCALFDATE = last.CALFDATE;
        }
    } else if (r.LACTNUMB > 0) {
        // Reached when the record claims a lactation but no lambing was found. Yes keeps the
        // entered number; a number of 0 without lambings needs no question.
        if (!askWarning(run.port,
                        "There is NOT Lambing Records for this Animal...\rMust the Entered Lactation "
                        "Number be Accepted"))
            return Control::LactNumb;
    }
    return std::nullopt;
}

// 20 (its first rule is also the lamb date's check on leaving)
CheckResult lambedAfterBirth(CheckRun& run)
{
    const auto& r = run.form.rec;
    if (!r.LASTCALFDATE.isNull() && r.LASTCALFDATE < r.BRTDATE)
        return refuseCheck(run, "The Animal cannot Lamb before it was born", Control::LastCalfDate);
    return std::nullopt;
}

CheckResult lambingDates(CheckRun& run)
{
    // Runs after the reconciliation with the lambing table, so it judges the number and date as
    // corrected there.
    if (!female(run)) return std::nullopt;
    const auto& r = run.form.rec;
    if (!r.LASTCALFDATE.isNull()) {
        if (auto failed = lambedAfterBirth(run)) return failed;
        // Days since birth against the minimum bred age (months of 30.4375
        // days) and gestation, in ten-thousandths of a day so it stays exact.
        const std::int64_t days = r.LASTCALFDATE - r.BRTDATE;
        // With a minimum age of 8 months and a gestation of 150 days this is 8 * 304375 + 150 *
        // 10000 = 3935000, or 393.5 days. A lambing 393 days after birth gives 3930000 and raises
        // the question; one after 394 days does not.
        const std::int64_t least =
            std::int64_t{run.form.LOC.MINBREDAGE} * 304375 + std::int64_t{run.form.LOC.MINGESTATION} * 10000;
        if (days * 10000 < least &&
            !askWarning(run.port,
                        "The Animal must have been mated before the Minimum Bred Age\rAccept the Last Lamb "
                        "Date ?"))
            return Control::LastCalfDate;
        if (r.LACTNUMB == 0)
            return refuseCheck(run, "An Animal that has Lambed must have a Lactation number", Control::LactNumb);
    } else if (r.LACTNUMB > 0) {
        return refuseCheck(run, "An Animal with a Lactation Number must have a Last Lamb Date", Control::LastCalfDate);
    }
    // A weaning date needs a lamb date strictly before it: without a lamb date, or with both on
    // the same day, it is refused.
    if (!r.PROJDRYDATE.isNull() && (r.LASTCALFDATE.isNull() || r.PROJDRYDATE <= r.LASTCALFDATE))
        return refuseCheck(run, "The Animal cannot be Weaned before it Lambed", Control::ProjDryDate);
    return std::nullopt;
}

// 21
CheckResult matingsReconciled(CheckRun& run)
{
    if (!run.form.changing() || !female(run)) return std::nullopt;
    auto& r = run.form.rec;
    std::uint8_t lastResult = 0;       // LOC:PDRESULT[1]
    std::uint8_t confirmedResult = 0;  // LOC:PDRESULT[2]
    Date lastMating;                   // LOC:LASTMATDATE
    auto matings = run.ctx.access<ADOEST99>();
    matings->clear();
    matings.rec().ANIMNUMB = r.ANIMNUMB;
    // The lactation number is part of the key, so check 19 has to come first: a number corrected
    // there decides which matings are looked at here.
    matings.rec().LACTNUMB = r.LACTNUMB;
    // Highest date and time place the position after the last mating of this lactation, so that
    // previous() walks from the newest to the oldest.
    matings.rec().OESDATE = Date(std::numeric_limits<std::int32_t>::max());
    matings.rec().OESTIME = Time(std::numeric_limits<std::int32_t>::max());
    matings->setPosition(ADOESZ::ANIMLACTNUMBOESDATETIMEK);
    const auto ofThisLactation = [&] {
        return matings.rec().ANIMNUMB == r.ANIMNUMB && matings.rec().LACTNUMB == r.LACTNUMB;
    };
    if (matings->previous() == 0 && ofThisLactation()) {
        // lastResult is taken from the newest mating alone, while the loop goes on back to the
        // first non-zero result. Results of 0, 0 and 5 from newest to oldest give lastResult 0 and
        // confirmedResult 5. If the lactation has no non-zero result, confirmedResult ends as 0.
        lastResult = matings.rec().PDRESULT;
        lastMating = matings.rec().MATDATE;
        do {
            confirmedResult = matings.rec().PDRESULT;
        } while (confirmedResult == 0 && matings->previous() == 0 && ofThisLactation());
    }
    // At most one of the two questions is asked in a run: this one needs every result to be 0, and
    // then lastResult is 0 too and the next condition cannot hold.
    if (r.PREGSTATUS != 0 && confirmedResult == 0) {
        if (!askWarning(run.port,
                        "There is not a Confirmed Pregnancy Status\rfor the Animal during the current "
                        "Lactation" +
                            std::string(kUpdateAccordingly)))
            return Control::PregStatus;
        // The expected lamb date and the weaning date go together with the status; otherwise the
        // later date rules would still judge dates of a pregnancy that was withdrawn.
        r.PREGSTATUS = 0;
        r.EXPCALFDATE = Date();
        r.PROJDRYDATE = Date();
    }
    if (r.PREGSTATUS == 0 && lastResult != 0) {
        if (!askWarning(run.port,
                        "The Animal was Confirmed Pregnant for the\rlast Mating during the current "
                        "Lactation" +
                            std::string(kUpdateAccordingly)))
            return Control::PregStatus;
        r.PREGSTATUS = lastResult;
        // The expected date is counted from the newest mating, the same one that supplied the
        // result. The weaning date is left as it was.
        r.EXPCALFDATE = lastMating.addDays(run.form.LOC.AVGGESTATION);
    }
    return std::nullopt;
}

// 22 (its first two rules are also the expected lamb date's check on leaving)
CheckResult expectedLambDate(CheckRun& run)
{
    const auto& r = run.form.rec;
    if (r.EXPCALFDATE.isNull()) return std::nullopt;
    if (r.EXPCALFDATE < r.BRTDATE)
        return refuseCheck(run, "The Animal cannot Lamb before it was born", Control::ExpCalfDate);
    // The expected date must be strictly after the last lambing; the same day is refused.
    if (!r.LASTCALFDATE.isNull() && r.EXPCALFDATE <= r.LASTCALFDATE)
        return refuseCheck(run, "The Animal cannot Lamb before the previous Lamb was born", Control::ExpCalfDate);
    return std::nullopt;
}

CheckResult lambingAndWeaning(CheckRun& run)
{
    if (!female(run)) return std::nullopt;
    if (auto failed = expectedLambDate(run)) return failed;
    const auto& r = run.form.rec;
    // Compared only when both dates are present. Weaning on the expected lambing day itself is
    // accepted.
    if (!r.PROJDRYDATE.isNull() && !r.EXPCALFDATE.isNull() && r.EXPCALFDATE < r.PROJDRYDATE)
        return refuseCheck(run, "The Animal must be Weaned before it can Lamb again", Control::ProjDryDate);
    return std::nullopt;
}

// The order matters: codes are known to be present before rules combine them, and check 19 settles
// the lactation number that 20 and 21 use. Check 21 may set or clear the expected date that 22
// then tests. The numbers are labels; the position in the table decides what runs first.
const OkCheck kRecordRules[] = {
    {1, gender},
    {2, genderAndBreed},
    {3, registrationStatus},
    {4, identificationMethod},
    {5, section},
    {6, sectionOfStatus},
    {7, colour},
    {8, country},
    {9, activeStatus},
    {10, wisaDate},
    {11, eyePigmentation},
    {12, productionGroupDate},
    {13, feedingGroupDate},
    {14, outDate},
    {15, productionGroupMove},
    {16, feedingGroupMove},
    {17, wisaDateRange},
    {18, lactationAndUdder},
    {19, lambingReconciled},
    {20, lambingDates},
    {21, matingsReconciled},
    {22, lambingAndWeaning},
};

}  // namespace

std::span<const OkCheck> recordRuleChecks()
{
    return kRecordRules;
}

std::span<const OkCheck> okChecks()
{
    // Joined once, on the first call, and kept for the life of the program, so the returned span
    // stays valid. The insert calls parentAndNumberChecks twice, which requires both spans to view
    // the same array.
    static const std::vector<OkCheck> all = [] {
        std::vector<OkCheck> v(recordRuleChecks().begin(), recordRuleChecks().end());
        v.insert(v.end(), parentAndNumberChecks().begin(), parentAndNumberChecks().end());
        return v;
    }();
    return all;
}

OkOutcome runOkChecks(DataContext& ctx, MasterRecord& form, UserPort& port)
{
    // Today is read once and shared, so a run that passes midnight still measures every date
    // against the same day.
    CheckRun run{ctx, form, port, Date::today()};
    OkOutcome outcome{true, Control::None};
    for (const OkCheck& check : okChecks())
        if (const CheckResult failed = check.run(run)) {
            outcome = OkOutcome{false, *failed};
            break;
        }
    // A question answered Yes may have changed the lactation or pregnancy:
    // the fields they ask for follow, so that the next OK asks for no date
    // the answer emptied.
    applyLactationStates(form);
    if (outcome.passed) form.LOC.VALIDATED = true;
    return outcome;
}

// Uses the same functions as the OK run, so the messages cannot drift apart. The ones picked here
// neither ask a question nor change the record; for the lamb dates the smaller helpers stand in
// for checks 20 and 22, leaving out their comparisons with the weaning date and the minimum bred
// age.
CheckResult leftDateCheck(CheckRun& run, Control control)
{
    switch (control) {
        case Control::OutDate:
            return outDate(run);
        case Control::PgDate:
            return productionGroupMove(run);
        case Control::FgDate:
            return feedingGroupMove(run);
        case Control::WisaDate:
            return wisaDateRange(run);
        case Control::LastCalfDate:
            return lambedAfterBirth(run);
        case Control::ExpCalfDate:
            return expectedLambDate(run);
        default:
            return std::nullopt;
    }
}

CheckResult refuseCheck(CheckRun& run, std::string_view text, Control focus)
{
    tellWarning(run.port, text);
    // The control becomes a filled optional, and that alone marks the failure; even Control::None
    // returned this way would end the run.
    return focus;
}

std::string messageDate(Date date)
{
    return formatPicture(date, "@d06");
}

}  // namespace vlk::animals
