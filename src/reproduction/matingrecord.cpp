/*
 * Carries a mating from an opened form to the stored cycle row, and takes a stored one back. A
 * form starts in openNewMating or openMatingChange, gets its proposals from acceptImpregnation and
 * deriveHeat, passes matingOkChecks and is written by saveMating, with MatingForm holding the
 * state between them. Its validated flag is set when the checks pass, stops the proposals from
 * altering approved values, and drops when a save fails. Heat and mating share one row, so a
 * change can add a first mating to a stored heat, and deleteMating clears the mating while keeping
 * the row. Questions are asked before a write scope opens.
 */
#include "reproduction/matingrecord.h"

#include "common/animal/growth.h"
#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reproduction/deletecheck.h"
#include "reproduction/heatrecord.h"
#include "reproduction/matingchecks.h"
#include "reproduction/reproductionbrowse.h"
#include "reproduction/semenstock.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writeastyped.h"
#include "runtime/writescope.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

// Tables named when saveMating starts and commits its scope; a table newly written inside that
// scope belongs in this list too.
constexpr std::string_view kScopeTables = "ADATA01A,ADCSS01A,ADCSS01B,ADOEST99,ADGRW01A,ADGRW02A,ADGRW03A";

// Error reports carry this name. It depends on the request, so it must be taken before saveMating
// turns an insert into a change.
std::string_view procedureOf(const MatingForm& form)
{
    return form.inserting() ? NewMatingProcedure : MatingProcedure;
}

// An empty text moves the focus without a message. That is used for a required field left blank,
// and for checks that have already shown their own text or question.
MatingOutcome refused(UserPort& port, std::string_view text, MatingField focus)
{
    if (!text.empty()) tellWarning(port, text);
    return {false, focus, false};
}

// Maps the focus of the shared checks onto this form's fields. A value added to MatingFocus
// without a case here would end as None, and the refusal would leave the user without a field to
// go to.
MatingField fieldOf(MatingFocus focus)
{
    switch (focus) {
        case MatingFocus::MatingDate: return MatingField::MatingDate;
        case MatingFocus::MatingTime: return MatingField::MatingTime;
        case MatingFocus::Sire: return MatingField::Sire;
        case MatingFocus::BiologicalDam: return MatingField::BiologicalDam;
    }
    return MatingField::None;
}

// The puberty age a biological dam is held to: a new mating holds her to the
// ewe's flock and breed, a stored mating's change to her own, whose
// parameters must be on file.
std::uint16_t damPuberty(DataContext& ctx, const MatingForm& form, const ADAMD::Record& dam)
{
    if (form.inserting()) return form.ewe.params.PUBERTYFEM;
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = dam.HRDNUMB;
    p.rec().BRDCODE = dam.BRDCODE;
    // A failed read goes to the error handler here, unlike in acceptNamedSire, where a missing
    // parameter row counts as 0 months.
    if (const int rc = p->fetch(HDHBBZ::FLKNUMBBRDCODEK); rc != 0)
        common::GLOBALERRORHANDLER(ctx, MatingProcedure, 7, 1, rc, HDATA01B_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to read Biological Dam Flock/Breed Parameter record");
    return p.rec().PUBERTYFEM;
}

// A measurement at mating when the animal already has one on or after the
// mating date, and an operator it needs.
template <class Alias>
std::optional<Date> latestOf(DataContext& ctx, std::uint32_t animal, KeyId key, Date Alias::Record::*date)
{
    auto m = ctx.access<Alias>();
    m->clear();
    m.rec().ANIMNUMB = animal;
    // The range fixes the animal alone and the key runs from the newest date, so a single next()
    // finds the latest measurement; nullopt means she has none.
    m->setRange(key, 1);
    if (m->next() != 0) return std::nullopt;
    return m.rec().*date;
}

// Operators are judged first, and an operator left at 0 passes that round. A measurement that was
// entered must then be later than the last one on file and must name its operator. With a mass
// stored on 10 May, a mating on 10 May or earlier is refused and one on 11 May goes through. A
// measurement left at zero is skipped, so nothing about it is asked or required.
std::optional<MatingOutcome> measurementChecks(DataContext& ctx, const MatingForm& form, UserPort& port)
{
    const Measurements& m = form.measured;
    const std::uint32_t ewe = form.ewe.animal.ANIMNUMB;
    const Date mating = form.rec.MATDATE;
    const struct {
        std::uint16_t op;
        const char* code;
        const char* text;
        MatingField focus;
    } operators[] = {
        {m.massOperator, "012", "This Operator does not have Mass Measurement Responsibility", MatingField::MassOperator},
        {m.heightOperator, "013", "This Operator does not have Height Measurement Responsibility",
         MatingField::HeightOperator},
        {m.scoreOperator, "014", "This Operator does not have the Condition Score Responsibility",
         MatingField::ScoreOperator},
    };
    for (const auto& o : operators)
        if (const auto refusal = responsibilityRefusal(ctx, o.op, o.code, o.text)) return refused(port, *refusal, o.focus);
    if (m.mass.units() > 0) {
        if (const auto last = latestOf<ADWGHT99>(ctx, ewe, ADAWSZ::ANIMNUMBMEASDATEDK, &ADAWS::Record::MEASDATE);
            last && *last >= mating)
            return refused(port, "There is already a Mass record for this\rAnimal on or after the Mating Date...",
                           MatingField::Mass);
        // The operator's right was checked above, but 0 passes there; this is what makes the
        // operator mandatory once a mass is given. Height and score follow the same pattern.
        if (m.massOperator == 0) return refused(port, {}, MatingField::MassOperator);
    }
    if (m.height != 0) {
        if (const auto last = latestOf<ADHGHT99>(ctx, ewe, ADAHSZ::ANIMNUMBMEASDATEDK, &ADAHS::Record::MEASDATE);
            last && *last >= mating)
            return refused(port, "There is already a Height record for this\rAnimal on or after the Mating Date...",
                           MatingField::Height);
        if (m.heightOperator == 0) return refused(port, {}, MatingField::HeightOperator);
    }
    if (m.score.units() > 0) {
        if (const auto last = latestOf<ADCDSC99>(ctx, ewe, ADACSZ::ANIMNUMBEVALDATEDK, &ADACS::Record::EVALDATE);
            last && *last >= mating)
            return refused(port,
                           "There is already a Condition Score record for\rthis Animal on or after the Mating Date...",
                           MatingField::Score);
        if (m.scoreOperator == 0) return refused(port, {}, MatingField::ScoreOperator);
    }
    return std::nullopt;
}

// What a new mating's stock needs: straws and a flask and canister holding them.
std::optional<MatingOutcome> semenChecks(DataContext& ctx, const MatingForm& form, UserPort& port)
{
    const ADOES::Record& r = form.rec;
    // Stock matters for a new mating with a semen code and a named sire; a change to an old mating
    // leaves the stock levels alone.
    if (!form.newMating() || !usesSemen(codeOf(ctx, r.IMPREGNATION)) || r.SIRENUMB == 0) return std::nullopt;
    if (r.NOSTRAWS.units() <= 0) return refused(port, {}, MatingField::Straws);
    if (form.stockRow == 0) return refused(port, {}, MatingField::Canister);
    const SireStock stock = loadSireStock(ctx, r.SIRENUMB);
    // Using the whole stock is allowed: with 3 straws on hand, 3 pass and 4 are refused. This is
    // an early answer for the user, as debitSemen can still refuse inside the scope.
    if (r.NOSTRAWS > stock.stock) return refused(port, NotEnoughForSireText, MatingField::Straws);
    return std::nullopt;
}

// Must run inside saveMating's open scope, so that the measurements are committed together with
// the mating. The rows are dated on the mating, not on the day of entry, and measurementChecks has
// already made sure that none on file is as late.
void writeMeasurements(DataContext& ctx, const MatingForm& form, std::string_view login)
{
    const Measurements& m = form.measured;
    const ADAMD::Record& ewe = form.ewe.animal;
    const Date date = form.rec.MATDATE;
    // The login is fitted to the 12 characters used for the user name.
    const std::string user = assignString(login, 12);
    const std::string_view procedure = procedureOf(form);
    const auto halt = [&](int rc, const TableDecl& table, std::string_view message) {
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 40, 1, rc, table.label, common::readErrorText(ctx, rc), message);
    };
    if (m.mass.units() > 0) {
        // Both gains are worked out before the insert, while the new mass is not yet on file; it
        // is handed over as an argument instead.
        const std::int16_t adg = common::CALCADG(ctx, ewe.ANIMNUMB, m.mass, date);
        const std::int16_t ada =
            common::CalcADA(ctx, ewe.ANIMNUMB, ewe.LACTNUMB, ewe.GENDER, ewe.BRTDATE, m.mass, date);
        auto w = ctx.access<ADGRW01A>();
        w->clear();
        // The record is filled by position, here and in the two inserts below, so a change to the
        // field order in the generated declarations would move values into the wrong columns.
        w.rec() = {ewe.ANIMNUMB, date, m.mass, 5, adg, ada, m.massOperator, user, Date::today(), Time::now(), {}};
        halt(w->tryInsert(), ADGRW01A_decl, "Unable to Add Mass record");
    }
    if (m.height != 0) {
        auto h = ctx.access<ADGRW02A>();
        h->clear();
        h.rec() = {ewe.ANIMNUMB, date, m.height, m.heightOperator, user, Date::today(), Time::now(), {}};
        halt(h->tryInsert(), ADGRW02A_decl, "Unable to Add Height record");
    }
    if (m.score.units() > 0) {
        auto s = ctx.access<ADGRW03A>();
        s->clear();
        s.rec() = {ewe.ANIMNUMB, date, m.score, m.scoreOperator, user, Date::today(), Time::now(), {}};
        halt(s->tryInsert(), ADGRW03A_decl, "Unable to Add Condition Score");
    }
}


}  // namespace

// Decides per code which inputs are required, open or cleared, and which responsibility the
// operator needs. Codes without a branch keep the defaults of ImpregnationFields.
// acceptImpregnation acts on the cleared entries, and matingOkChecks uses the sire entry to insist
// on a sire.
ImpregnationFields impregnationFields(std::string_view code, bool newMating)
{
    using E = Entry;
    ImpregnationFields f;
    const std::string_view c = clip(code);
    if (c == "001" || c == "002") {
        // Code "002" takes a sire on a new mating but not on a stored one: new, the sire is
        // required and the operator open; stored, both are cleared.
        const bool sire = c == "001" || newMating;
        f.sire = sire ? E::Required : E::Cleared;
        f.matingOperator = sire ? E::Open : E::Cleared;
        f.responsibility = c == "001" ? "003" : "";
        f.heatOnMating = true;
    } else if (c == "005") {
        f.heatOnMating = true;
    } else if (c == "004") {
        f.sire = f.matingOperator = f.biologicalDam = E::Required;
        f.responsibility = "005";
    } else if (c == "003" || c == "006" || c == "007" || c == "008") {
        f.sire = f.matingOperator = f.straws = E::Required;
        // Flask and canister pick the stock row to debit, and a stored mating debits nothing, so
        // both are cleared there.
        f.flask = newMating ? E::Open : E::Cleared;
        f.canister = newMating ? E::Required : E::Cleared;
        // Code "006" is the one in this group that cannot go without a batch number.
        f.batch = c == "006" ? E::Required : E::Open;
        f.responsibility = c == "007" ? "005" : "004";
    }
    return f;
}

// Nullopt covers no ewe, a ewe who cannot be read, and a no to the barren question, so the caller
// opens no form in these cases. The mating starts on today's date in the ewe's current lactation.
std::optional<MatingForm> openNewMating(DataContext& ctx, std::uint32_t ewe, UserPort& port)
{
    if (ewe == 0) return std::nullopt;
    auto found = readEwe(ctx, ewe, port);
    if (!found) return std::nullopt;
    if (found->animal.FERTSTATUS == 0 && !askWarning(port, BarrenMatingQuestion)) return std::nullopt;
    MatingForm form;
    form.request = Request::Insert;
    form.ewe = std::move(*found);
    form.rec.LACTNUMB = form.ewe.animal.LACTNUMB;
    form.rec.MATDATE = Date::today();
    // The count of earlier matings is kept on the form because the recommended sire depends on it.
    form.matings = matingsOfLactation(ctx, ewe, form.rec.LACTNUMB);
    return form;
}

std::optional<MatingForm> openMatingChange(DataContext& ctx, Request request, std::uint32_t ewe, std::uint32_t row,
                                           UserPort& port)
{
    const auto stored = openStoredCycle(ctx, request == Request::Insert, ewe, row, port);
    if (!stored) return std::nullopt;
    MatingForm form;
    form.request = request;
    form.ewe = stored->ewe;
    // asRead keeps the row untouched while rec is edited; the save hands both to writeCycleRow,
    // and acceptImpregnation takes the nominated sire from asRead.
    form.rec = form.asRead = stored->row;
    // A change of a heat row without a mating date is the first mating on that heat. It gets the
    // proposals of a new mating although the row already exists.
    form.firstMating = request == Request::Change && stored->row.MATDATE.isNull();
    form.matings = matingsOfLactation(ctx, ewe, stored->row.LACTNUMB, stored->row.OESDATE);
    // Returns before the defaults below, which would otherwise overwrite the date, code and uterus
    // status of a mating already recorded.
    if (!form.firstMating) {
        if (request == Request::Change && !stored->row.MATDATE.isNull() &&
            usesSemen(codeOf(ctx, stored->row.IMPREGNATION)))
            tellWarning(port, "Editing old Mating records does NOT adjust semen stock levels !\rIf the stock levels "
                              "are effected, then it must be adjusted manually");
        return form;
    }
    if (form.ewe.animal.FERTSTATUS == 0 && !askWarning(port, BarrenMatingQuestion)) return std::nullopt;
    const HDHBT::Record& p = form.ewe.params;
    const Moment mating = matingAfterHeat(stored->row.OESDATE, stored->row.OESTIME);
    form.rec.MATDATE = mating.date;
    form.rec.MATTIME = mating.time;
    form.rec.IMPREGNATION = p.IMPREGNATION;
    form.rec.UTERUSSTATUS = p.UTERUSSTATUS;
    // The recommendation code noted with the heat wins over the flock's: NRECOCODE 4 with
    // SIRERECOMM 2 gives 4, and NRECOCODE 0 gives 2.
    form.rec.RECOCODE = stored->row.NRECOCODE != 0 ? stored->row.NRECOCODE : p.SIRERECOMM;
    return form;
}

void acceptImpregnation(DataContext& ctx, MatingForm& form)
{
    ADOES::Record& r = form.rec;
    // Once the checks have passed, nothing may be cleared or proposed any more, or the save would
    // write values the user did not approve.
    if (r.IMPREGNATION == 0 || form.validated) return;
    const std::string code = codeOf(ctx, r.IMPREGNATION);
    // Values the chosen code has no use for are emptied first, so they cannot be stored unseen.
    // Changing a stored mating to "002", for example, sets the sire and the mating operator to 0.
    const ImpregnationFields fields = impregnationFields(code, form.newMating());
    if (fields.sire == Entry::Cleared) r.SIRENUMB = 0;
    if (fields.matingOperator == Entry::Cleared) r.MATHOPRNUMB = 0;
    if (fields.straws == Entry::Cleared) r.NOSTRAWS = Decimal::fromUnits(0, 2);
    if (fields.canister == Entry::Cleared) form.stockRow = 0;
    if (fields.batch == Entry::Cleared) r.BATNUMB.clear();
    if (fields.biologicalDam == Entry::Cleared) r.GDAMNUMB = 0, r.EMBRYOAGE = 0;
    // What follows are proposals for a new mating; a stored one keeps what it has, apart from the
    // fields just cleared.
    if (!form.newMating()) return;

    const HDHBT::Record& p = form.ewe.params;
    // Fills an empty field and leaves a typed operator alone. The flock's default is taken if that
    // operator is still on file.
    const auto defaultOperator = [&](std::uint16_t& field, std::uint16_t flockDefault) {
        if (field == 0 && operatorOnFile(ctx, flockDefault)) field = flockDefault;
    };
    // The heat observer is proposed on an insert alone, since a first mating on a stored heat
    // already has the heat's own observer.
    if (form.inserting() && codeIn(code, {"001", "003", "006", "007", "008"}))
        defaultOperator(r.OESHOPRNUMB, p.HEATHOPRNUMB);
    if (codeIn(code, {"003", "006", "008"})) defaultOperator(r.MATHOPRNUMB, p.MATHOPRNUMB);
    if (code == "007") defaultOperator(r.MATHOPRNUMB, p.FLSHHOPRNUMB);
    if (code == "004") defaultOperator(r.MATHOPRNUMB, p.EMBHOPRNUMB);
    // A flushing sets the heat code outright, replacing one already entered.
    if (form.inserting() && code == "007") r.OESCODE = codeNumberOf(ctx, "OESC", "007");

    // A sire already named is kept. Codes "002" and "004" get no proposal even where a sire is
    // required, so the user has to name him.
    if (r.SIRENUMB != 0 || fields.sire == Entry::Cleared || code == "002" || code == "004") return;
    // The sire nominated with the heat comes before a recommendation, and returning here leaves
    // the recommendation code as openMatingChange set it.
    if (form.firstMating && form.asRead.NSSIRENUMB != 0) {
        r.SIRENUMB = form.asRead.NSSIRENUMB;
        return;
    }
    if (const auto recommendation = latestRecommendation(ctx, form.ewe.animal.ANIMNUMB, code == "007" ? "F" : "N")) {
        const RecommendedSire sire = recommendedSire(*recommendation, form.matings, p);
        r.SIRENUMB = sire.sire;
        // A recommendation without a code leaves the present RECOCODE standing.
        if (sire.code != 0) r.RECOCODE = sire.code;
    }
}

std::optional<std::string> conditionScoreRefusal(const Decimal& score)
{
    // 50 units with one decimal is 5.0, so 5.0 itself passes and 5.1 is refused.
    if (score <= Decimal::fromUnits(50, 1)) return std::nullopt;
    return entryRefusalText("Condition Score", "a score from 0 to 5.0", score.rounded(1).toString());
}

void deriveHeat(DataContext& ctx, MatingForm& form)
{
    // The heat is derived for an insert alone; a change has its stored heat, which must not move
    // when the mating date is edited.
    if (!form.inserting() || form.validated) return;
    ADOES::Record& r = form.rec;
    const Moment heat = heatOfMating(codeOf(ctx, r.IMPREGNATION), r.MATDATE, r.MATTIME);
    // No heat follows from this code and date, so the heat fields stay as they are.
    if (heat.date.isNull()) return;
    r.OESDATE = heat.date;
    r.OESTIME = heat.time;
    // Needs the new heat date in the row, so it has to come after the two assignments above.
    newHeatFigures(ctx, form.ewe.animal, r);
}

// Runs from plain date and time rules to reads and then to questions in rough order, and returns
// at the first failure with the field to go to. The validated flag is set at the very end, so a
// form that failed halfway does not count as checked. Some steps differ between an insert and a
// change, because a change works on a heat that is already stored.
MatingOutcome matingOkChecks(DataContext& ctx, MatingForm& form, UserPort& port)
{
    ADOES::Record& r = form.rec;
    const ADAMD::Record& a = form.ewe.animal;
    const HDHBT::Record& p = form.ewe.params;
    const std::string code = codeOf(ctx, r.IMPREGNATION);
    // Cancels the form instead of moving the focus, because no entry could make a row of an
    // earlier lactation editable.
    if (!form.inserting() && r.LACTNUMB != a.LACTNUMB) {
        tellWarning(port, "The Mating Transactions of a Previous Lactation Cannot be Edited");
        return {false, MatingField::None, true};
    }
    // Has to come first: the comparisons below all need a mating date.
    if (r.MATDATE.isNull()) return refused(port, {}, MatingField::MatingDate);
    if (impossibleTime(r.MATTIME))
        return refused(port, "The Mating Time must be a time from 00:00 to 23:59", MatingField::MatingTime);
    if (r.MATDATE > Date::today())
        return refused(port, "The Mating Date cannot be a date in the future", MatingField::MatingDate);
    // The clock matters for today's date alone; for an earlier day, any valid time has already
    // passed.
    if (r.MATDATE == Date::today() && r.MATTIME > Time::now())
        return refused(port, "The Mating Time cannot be a time in the future", MatingField::MatingTime);
    if (!a.BRTDATE.isNull() && r.MATDATE < a.BRTDATE)
        return refused(port, "The Mating Date cannot be before the Birth Date of the Animal", MatingField::MatingDate);
    if (form.inserting() && code == "004")
        return refused(port,
                       "Due to the fact that the period between the Heat date\rand Transplant date could be anything "
                       "from 4 to 9 days\rit would be very inaccurate to create a default Heat record.\r\rFirst "
                       "\"Insert\" a Heat record and then \"Edit\" under Matings\rto Data Capture the Embryo Transplant "
                       "Particulars accurately!",
                       MatingField::Impregnation);

    // The mating against its heat.
    if (!r.OESDATE.isNull()) {
        if (r.MATDATE < r.OESDATE)
            return refused(port, "The Mating Date must follow the Heat Date", MatingField::MatingDate);
        // Times are compared on the same day and when both are known; a missing one cannot refuse
        // the mating.
        if (r.MATDATE == r.OESDATE && !r.MATTIME.isNull() && !r.OESTIME.isNull() && r.MATTIME < r.OESTIME)
            return refused(port, "The Mating Time must follow the Heat Time", MatingField::MatingTime);
        if (form.inserting()) {
            if (r.MATDATE - r.OESDATE > 2)
                return refused(port, "The Mating and Heat Dates must be within 36 hours of each other",
                               MatingField::MatingDate);
        } else {
            // A heat on the 1st at 08:00 allows a mating until the 2nd at 20:00, which is 36
            // hours; 37 hours is refused. An embryo transfer gets 240 hours, or ten days.
            const std::uint32_t hours = common::CALCPERIOD(r.OESDATE, r.OESTIME, r.MATDATE, r.MATTIME);
            const bool transfer = code == "004";
            if (hours > (transfer ? 240u : 36u))
                return refused(port,
                               std::string(transfer ? "The Heat and Embryo Transfer must be within 240 hours of each "
                                                      "other ("
                                                    : "The Heat and Mating must be within 36 hours of each other (") +
                                   std::to_string(hours) + ")",
                               MatingField::MatingDate);
        }
    }
    // The check has shown its own message or question, so the refusal passes an empty text and
    // sets the focus alone.
    if (const auto focus = checkEweAtMating(ctx, form.ewe, r.MATDATE, port)) return refused(port, {}, fieldOf(*focus));

    if (form.inserting()) {
        const std::string n = std::to_string(p.ABOGESTATION);
        // With ABOGESTATION at 90, a pregnant ewe asks from an interval of 91 days. The user is
        // pointed to a lambing record, since by then the mating may belong to a new lactation.
        if (a.PREGSTATUS != 0 && r.OESINTER > p.ABOGESTATION &&
            !askWarning(port, "There is more than " + n +
                                  " Days since the previous mating !\r\rAccording to the System Parameter an abortion "
                                  "after " +
                                  n +
                                  "\rdays in Lamb as the end of the current lactation and the\rstart of a new "
                                  "lactation, in which case you should abort\rthe recording of the Mating and add a "
                                  "Lambing Record first.\r\r                 Accept the entered Mating Date?\r"))
            return refused(port, {}, MatingField::MatingDate);
        // Made for an insert alone: on a change the row being edited is itself stored and could be
        // the newest heat it is compared with.
        if (const auto focus = checkSpacing(ctx, form.ewe, r.LACTNUMB, r.MATDATE, r.MATTIME, r.OESINTER,
                                            {"Accept the entered Mating Information", false}, port))
            return refused(port, {}, fieldOf(*focus));
        if (r.SIRENUMB == 0 && impregnationFields(code).sire == Entry::Required)
            return refused(port, {}, MatingField::Impregnation);
    }
    // The sire is held here to the male puberty age of the ewe's parameters, not to that of his
    // own flock and breed.
    if (const auto focus = checkSireAtMating(ctx, form.ewe, r.SIRENUMB, code, r.MATDATE, p.PUBERTYMALE, port))
        return refused(port, {}, fieldOf(*focus));
    if (const auto focus =
            checkDamAtMating(ctx, form.ewe, r.GDAMNUMB, r.MATDATE,
                             [&](const ADAMD::Record& dam) { return damPuberty(ctx, form, dam); },
                             "The recipient and donor is the same animal", port))
        return refused(port, {}, fieldOf(*focus));
    if (const auto refusal = matingOperatorRefusal(ctx, r.MATHOPRNUMB, code))
        return refused(port, *refusal, MatingField::Operator);
    if (form.inserting())
        if (const auto refusal = responsibilityRefusal(
                ctx, r.OESHOPRNUMB, "002", "This Operator does not have the Heat/Oestrus Observation Responsibility"))
            return refused(port, *refusal, MatingField::HeatObserver);
    // semenChecks and measurementChecks return a complete outcome with their message already
    // shown, so it is passed on unchanged.
    if (const auto refusal = semenChecks(ctx, form, port)) return *refusal;
    if (form.newMating())
        if (const auto refusal = measurementChecks(ctx, form, port)) return *refusal;
    // Asked last, when no other check can still turn the mating down, so the user does not agree
    // to lose the pregnancy for nothing. saveMating does the clearing.
    if (form.inserting() && a.PREGSTATUS != 0 &&
        !askWarning(port, "This Animal was confirmed pregnant !!\rIf the Mating information is accepted\rthe "
                          "pregnancy status will be cleared\r\rAccept the entered Mating Information"))
        return refused(port, {}, MatingField::MatingDate);
    form.validated = true;
    return {true, MatingField::None, false};
}

EweNow eweAsStored(DataContext& ctx, MatingForm& form, std::string_view* changed)
{
    const EweNow now = takeEweAsStored(ctx, form, changed);
    // A new mating belongs to the ewe's current lactation, so a changed ewe moves the row, the
    // count of matings and the derived heat. A stored row keeps its own lactation and heat.
    if (now == EweNow::Changed && form.inserting()) {
        form.rec.LACTNUMB = form.ewe.animal.LACTNUMB;
        form.matings = matingsOfLactation(ctx, form.ewe.animal.ANIMNUMB, form.rec.LACTNUMB);
        // deriveHeat does nothing while validated is set, so this refresh depends on
        // takeEweAsStored having dropped the flag.
        deriveHeat(ctx, form);
    }
    return now;
}

// Gathers answers and writes nothing. A change to a mating already recorded asks nothing and
// returns empty answers; the re-check flags are offered on an insert alone.
SaveAnswers matingQuestions(DataContext& ctx, MatingForm& form, UserPort& port)
{
    SaveAnswers asked;
    if (!form.newMating()) return asked;
    // The question appears for a ewe marked barren; for others the flag is false without asking.
    asked.clearBarren = form.ewe.animal.FERTSTATUS == 0 && askQuestion(port, BarrenQuestion);
    if (form.inserting())
        asked.rechecks = askRechecksToClear(ctx, port, form.ewe.animal.ANIMNUMB, form.rec.LACTNUMB);
    return asked;
}

int saveMating(DataContext& ctx, MatingForm& typed, std::string_view login, UserPort& port)
{
    // A request that is neither an insert nor a change writes nothing and counts as success.
    if (!typed.inserting() && typed.request != Request::Change) return 0;
    const int rc = writeAsTyped(typed, [&](MatingForm& form) {
        ADOES::Record& r = form.rec;
        const std::string_view procedure = procedureOf(form);
        const std::string user = assignString(login, 12);
        r.MATUSERNAME = user;
        r.MATUSERDATE = Date::today();
        r.MATUSERTIME = Time::now();
        const std::uint32_t ewe = form.ewe.animal.ANIMNUMB;

        // Every question before the scope opens.
        const SaveAnswers asked = form.answers ? *form.answers : matingQuestions(ctx, form, port);
        // Answers already on the form are used as given, so the user is not asked a second time.
        const bool clearBarren = asked.clearBarren;
        const std::vector<std::uint32_t>& rechecks = asked.rechecks;

        // Collected inside the scope and shown after it has closed, so that no message box holds
        // the scope open while it waits for the user.
        std::vector<std::string> notices;
        std::optional<std::string> refusal;
        int written = 0;
        {
            WriteScope scope(ctx);
            common::haltUnlessStarted(scope, ctx, procedure, 5, kScopeTables);
            if (form.inserting()) {
                // The number is taken inside the scope, together with the row that uses it.
                r.OESNUMB = takeCycleNumber(ctx, procedure, 1);
                r.ANIMNUMB = ewe;
                const std::uint16_t generated = codeNumberOf(ctx, "OESC", "999");
                if (r.OESCODE == 0) r.OESCODE = generated;
                // A heat created from the mating was not observed by anyone, so its observer is
                // emptied, even one proposed earlier. OESCODE 0 becomes the number of "999" and
                // then falls under this line as well.
                if (r.OESCODE == generated) r.OESHOPRNUMB = 0;
                r.OESUSERNAME = user;
                // The heat's stamp copies the mating's, so both carry the same moment.
                r.OESUSERDATE = r.MATUSERDATE;
                r.OESUSERTIME = r.MATUSERTIME;
            }
            written = writeCycleRow(ctx, r, form.asRead, form.inserting());
            // The ewe, the stock and the measurements are touched for a new mating alone, and not
            // at all when the row could not be written.
            if (written == 0 && form.newMating()) {
                updateEwe(ctx, ewe, procedure, 6, [&](ADAMD::Record& a) {
                    if (a.PREGSTATUS != 0) clearPregnancy(a);
                    // Tests the ewe's stored record again, so the flag and the remarks change
                    // together and just when she is still marked barren.
                    if (clearBarren && a.FERTSTATUS == 0) {
                        a.FERTSTATUS = 1;
                        a.Remarks = common::STRIPMEMOTEXT(1, a.Remarks, BarrenTag);
                    }
                });
                const std::string code = codeOf(ctx, r.IMPREGNATION);
                refusal = debitSemen(ctx, {r.SIRENUMB, form.stockRow, r.NOSTRAWS, code}, form.ewe.params, procedure,
                                     notices);
                if (!refusal) {
                    if (code == "004") countEmbryoTransfer(ctx, r.SIRENUMB, procedure);
                    writeMeasurements(ctx, form, login);
                    clearRechecks(ctx, rechecks, procedure, 12);
                } else {
                    // The cycle row and the ewe have already been changed in this scope; a nonzero
                    // code skips the commit below, and the caller learns that nothing was saved.
                    written = ErrorCode::Cancelled;
                }
            }
            if (written == 0) common::commitOrHalt(scope, ctx, procedure, 5, kScopeTables);
        }
        if (refusal) tellWarning(port, *refusal);
        for (const std::string& notice : notices) tellWarning(port, notice);
        if (written != 0) return written;
        // The form now stands for the stored row: a further save compares with what was just
        // written and runs as a change, so it takes no second number and debits no stock again.
        form.asRead = r;
        form.firstMating = false;
        if (form.inserting()) form.request = Request::Change;
        return 0;
    });
    // After a failed save, OK has to run the checks again, because what they were based on may
    // have changed.
    if (rc != 0) typed.validated = false;
    return rc;
}

// Removes the mating but keeps the heat: the row is cleared of its mating and updated, not
// deleted. The user's right, the references and the confirmation come before the scope, and the
// references and the row are looked at again inside it. False means nothing was committed.
bool deleteMating(DataContext& ctx, AccessControl& access, std::uint32_t number, UserPort& port)
{
    if (!requireEntry(access, port, reproductionBrowseRights(), MatingDeleteEntry)) return false;
    const auto row = cycleRow(ctx, number);
    if (!row) return false;
    // A result of 3 stops the delete here, before the user is asked to confirm.
    if (ChkMatingRefInt(ctx, DeleteKind::Mating, row->OESDATE, row->MATDATE, row->PDDATE, row->ANIMNUMB,
                        row->OESNUMB, row->LACTNUMB) == 3)
        return false;
    const auto ewe = readEwe(ctx, row->ANIMNUMB, port);
    if (!ewe) return false;
    // No is the default button, so a stray Enter does not delete.
    if (port.message(DeleteQuestionText, DeleteQuestionCaption, Icon::Question, Button::Yes | Button::No, Button::No) !=
        Button::Yes)
        return false;
    if (!row->MATDATE.isNull() && codeIn(codeOf(ctx, row->IMPREGNATION), {"003", "007"}))
        tellWarning(port, StockNotAdjustedText);

    constexpr std::string_view kTables = "ADREP02A,ADATA01A,HDATA04D";
    // The returns between here and the commit leave the scope uncommitted, so a late refusal
    // changes nothing.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, MatingProcedure, 3, kTables);
    // Searched again as stored, for a reference another station added since the question.
    if (referencedAsStored(ctx, DeleteKind::Mating, number)) return false;
    // The row as asked about: what another station changed since is not cleared unseen.
    if (!cycleRowAsAsked(ctx, *row, "the mating")) return false;
    // The row is fetched afresh and that copy is cleared; writing back the one read before the
    // question would skip the scope's own read.
    auto stored = ctx.access<ADREP02A>();
    stored->clear();
    stored.rec().OESNUMB = number;
    int rc = stored->fetch(ADOES::OESNUMBK);
    if (rc == 0) {
        clearMating(stored.rec());
        // A failed fetch and a failed update share `rc`, so both end in the one error report
        // below.
        rc = stored->tryUpdate();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, MatingProcedure, 1, 1, rc, ADREP02A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Update Mating record");
    // With the mating gone, a pregnancy recorded for the ewe is cleared as well, in the same
    // scope, so row and ewe cannot disagree.
    updateEwe(ctx, row->ANIMNUMB, MatingProcedure, 2, [](ADAMD::Record& a) {
        if (a.PREGSTATUS != 0) clearPregnancy(a);
    });
    nominatedEweDiagnosed(ctx, ewe->animal, number, 0, 0, MatingProcedure, 4);
    common::commitOrHalt(scope, ctx, MatingProcedure, 3, kTables);
    return true;
}

}  // namespace vlk::reproduction
