/*
 * Records the pregnancy diagnosis of a ewe in three modes: Insert adds a diagnosis with the heat
 * and mating it implies, Capture puts a first or re-check diagnosis on a stored row, and Final
 * changes a finished one. An open function builds the DiagnosisForm, and the field handlers then
 * adjust its record as the user types. diagnosisOkChecks must pass before saveDiagnosis; it sets
 * the validated flag, which stops those handlers from changing the record again. The save writes
 * the cycle row, the ewe, her group histories and the counts in one write scope, and the delete
 * takes a diagnosis back in a scope of its own.
 */
#include "reproduction/pregnancyrecord.h"

#include "common/animal/grouphistory.h"
#include "common/animal/reprocounters.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "reproduction/deletecheck.h"
#include "reproduction/heatrecord.h"
#include "reproduction/matingchecks.h"
#include "reproduction/reproductionbrowse.h"
#include "reproduction/semenstock.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/writeastyped.h"
#include "runtime/writescope.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

// Named at both the start and the commit of a save's scope; deleteDiagnosis names a shorter list
// of its own.
constexpr std::string_view kScopeTables = "ADATA01A,ADATA01E,ADATA01F,ADCSS01A,ADCSS01B,ADREP02A,HDATA04D";

std::string_view procedureOf(const DiagnosisForm& form)
{
    return form.mode == DiagnosisMode::Insert ? NewDiagnosisProcedure : DiagnosisProcedure;
}

// An empty text refuses without a message and only moves the focus: either the field is plainly
// empty, or the check that failed has already told the user.
DiagnosisOutcome refused(UserPort& port, std::string_view text, DiagnosisField focus)
{
    if (!text.empty()) tellWarning(port, text);
    return {false, focus, false};
}

DiagnosisField fieldOf(MatingFocus focus)
{
    switch (focus) {
        case MatingFocus::MatingDate: return DiagnosisField::PdDate;  // the mating follows the diagnosis
        case MatingFocus::MatingTime: return DiagnosisField::MatingTime;
        case MatingFocus::Sire: return DiagnosisField::Sire;
        case MatingFocus::BiologicalDam: return DiagnosisField::BiologicalDam;
    }
    return DiagnosisField::None;
}

// Counts to the last possible day, so every service of the lactation is in it; deriveImpliedMating
// counts a capture's services only up to the diagnosis date.
std::uint16_t servicesOf(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation)
{
    return static_cast<std::uint16_t>(common::GETNUMBERSERVICES(ctx, ewe, lactation, Date(Date::kLastDay)));
}

// The pregnant mating a post-diagnosis heat belongs to: the newest earlier
// row of the lactation with a mating and a pregnant diagnosis.
std::optional<ADOES::Record> borrowedMating(DataContext& ctx, const ADOES::Record& heat)
{
    auto rows = ctx.access<ADOEST99>();
    rows->clear();
    rows.rec().ANIMNUMB = heat.ANIMNUMB;
    rows.rec().LACTNUMB = heat.LACTNUMB;
    // The range is held on the first two key parts, ewe and lactation. The loop returns its first
    // match, so which mating is borrowed rests on the order of this key.
    rows->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
    while (rows->next() == 0) {
        const ADOES::Record& r = rows.rec();
        // Rows of the same day pass, the heat itself among them, but it has no mating date here
        // and so fails the next test.
        if (r.OESDATE > heat.OESDATE) continue;
        if (r.PDRESULT != 0 && !r.MATDATE.isNull()) return r;
    }
    return std::nullopt;
}

// A group and its date against the ewe's last change and the diagnosis.
struct GroupDates {
    std::uint32_t group;
    Date date;
    std::uint32_t current;
    Date lastChange;
    std::string_view name;  // "Production", "Feeding"
    DiagnosisField focus;
};

// Returns nullopt when the group passes. No group needs no date, while a group without a date is
// refused silently.
std::optional<DiagnosisOutcome> groupDateChecks(const GroupDates& g, UserPort& port)
{
    if (g.group == 0) return std::nullopt;
    if (g.date.isNull()) return refused(port, {}, g.focus);
    if (g.date > Date::today())
        return refused(port, "The " + std::string(g.name) + " Group Date cannot be a date in the future", g.focus);
    // The day of the last change itself is accepted: after a change on 10 March, 10 March passes
    // and 9 March is refused.
    if (!g.lastChange.isNull() && g.date < g.lastChange)
        return refused(port,
                       "The Last " + std::string(g.name) + " Group Change was on " + messageDate(g.lastChange) +
                           "\rThe New Date must be On or After the Last Date.",
                       g.focus);
    return std::nullopt;
}

// Compares with the groups the form opened with, the same test by which saveDiagnosis updates the
// ewe, so her record and her history change together. A group set back to 0 counts as a change
// too.
void writeHistory(DataContext& ctx, const DiagnosisForm& form, const ADAMD::Record& ewe, std::string_view procedure)
{
    const ADOES::Record& r = form.rec;
    const Time now = Time::now();
    if (r.PGNUMB != form.openingProduction) {
        auto h = ctx.access<ADATA01E>();
        h->clear();
        // Filled by position, so the values must follow the field order of the record.
        h.rec() = {ewe.ANIMNUMB, ewe.LACTNUMB, r.PGNUMB, r.PGDATE, now};
        if (const int rc = h->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 20, 1, rc, ADATA01E_decl.label, common::readErrorText(ctx, rc),
                                       "Unable to Add Production Group Change History Record");
    }
    if (r.FGNUMB != form.openingFeeding) {
        auto h = ctx.access<ADATA01F>();
        h->clear();
        h.rec() = {ewe.ANIMNUMB, ewe.LACTNUMB, r.FGNUMB, r.FGDATE, now};
        if (const int rc = h->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 21, 1, rc, ADATA01F_decl.label, common::readErrorText(ctx, rc),
                                       "Unable to Add Feeding Group Change History Record");
    }
}

// A pregnant ewe's groups: her own production group, else a maiden's of the
// flock; a maiden's feeding group of the flock, else her own.
void pregnantGroups(DiagnosisForm& form)
{
    ADOES::Record& r = form.rec;
    const ADAMD::Record& a = form.ewe.animal;
    const HDHBT::Record& p = form.ewe.params;
    // Her own group keeps its own date, while the flock's group is dated from the diagnosis. A
    // maiden without a group, in a flock whose PHPGNUMB is 5, gets group 5 as of PDDATE.
    if (a.PRODNUMB != 0) {
        r.PGNUMB = a.PRODNUMB;
        r.PGDATE = a.PGDATE;
    } else if (a.LACTNUMB == 0 && p.PHPGNUMB != 0) {
        r.PGNUMB = p.PHPGNUMB;
        r.PGDATE = r.PDDATE;
    }
    // Here the flock's group comes before the maiden's own, the reverse of the production group. A
    // maiden in a flock without one matches neither branch, and the feeding group in the record
    // stays as it was.
    if (a.LACTNUMB == 0 && p.PHFGNUMB != 0) {
        r.FGNUMB = p.PHFGNUMB;
        r.FGDATE = r.PDDATE;
    } else if (a.LACTNUMB != 0 && a.FEEDNUMB != 0) {
        r.FGNUMB = a.FEEDNUMB;
        r.FGDATE = a.FGDATE;
    }
}

}  // namespace

// Opens as pregnant with one lamb expected. The groups stay out of the record until proposeGroups
// runs with a diagnosis date; the opening groups are kept apart as the baseline for later changes.
std::optional<DiagnosisForm> openNewDiagnosis(DataContext& ctx, std::uint32_t ewe, UserPort& port)
{
    if (ewe == 0) return std::nullopt;
    auto found = readEwe(ctx, ewe, port);
    if (!found) return std::nullopt;
    DiagnosisForm form;
    form.ewe = std::move(*found);
    const ADAMD::Record& a = form.ewe.animal;
    ADOES::Record& r = form.rec;
    r.LACTNUMB = a.LACTNUMB;
    r.PDRESULT = 1;
    r.MULTPROG = 1;
    r.OESCODE = codeNumberOf(ctx, "OESC", "999");
    r.UTERUSSTATUS = codeNumberOf(ctx, "UTSC", "999");
    // The flock's usual operator is proposed only while still on file, otherwise the field stays
    // empty for the user.
    if (operatorOnFile(ctx, form.ewe.params.PDHOPRNUMB)) r.PDHOPRNUMB = form.ewe.params.PDHOPRNUMB;
    form.openingProduction = a.PRODNUMB;
    form.openingFeeding = a.FEEDNUMB;
    form.services = servicesOf(ctx, ewe, a.LACTNUMB);
    // The notice only informs; the form opens all the same.
    if (const auto notice = capturedMatingNotice(ctx, form.ewe)) tellWarning(port, *notice);
    return form;
}

// Looks at the newest heat of the present lactation only. A mating whose diagnosis is stored
// without a re-check is finished and gives no notice.
std::optional<std::string> capturedMatingNotice(DataContext& ctx, const Ewe& ewe)
{
    const auto latest = newestHeat(ctx, ewe.animal.ANIMNUMB, ewe.animal.LACTNUMB);
    // Its change captures a first or a re-check diagnosis.
    if (!latest || latest->MATDATE.isNull() || (!latest->PDDATE.isNull() && latest->RECHECK == 0))
        return std::nullopt;
    return "There is already a recorded Mating on:\r" + messageDate(latest->MATDATE) + " - " +
           messageTime(latest->MATTIME) + "\r\rIts PD is entered with \"Edit\" under Pregnancy Determinations";
}

// Gives nullopt when the row cannot be opened, in some cases after a message. The stored row is
// kept twice: rec is edited, and asRead stays as read for the save to compare with.
std::optional<DiagnosisForm> openDiagnosisChange(DataContext& ctx, Request request, std::uint32_t ewe,
                                                 std::uint32_t row, UserPort& port)
{
    const auto stored = openStoredCycle(ctx, request == Request::Insert, ewe, row, port);
    if (!stored) return std::nullopt;
    DiagnosisForm form;
    form.request = request;
    form.ewe = stored->ewe;
    form.rec = form.asRead = stored->row;
    const bool diagnosed = !stored->row.PDDATE.isNull();
    // A row without a diagnosis has nothing to view, so only a change may open it.
    if (!diagnosed && request != Request::Change) return std::nullopt;
    // A change of a row with no PDDATE, or with RECHECK set, is a Capture; with a PDDATE and
    // RECHECK 0 it is Final. A view is always Final.
    form.mode = request == Request::Change && (!diagnosed || stored->row.RECHECK != 0) ? DiagnosisMode::Capture
                                                                                     : DiagnosisMode::Final;
    // A row without a mating can still take a diagnosis when it is a heat coded "003" and an
    // earlier pregnant mating of the lactation can be borrowed; without one the form does not
    // open.
    if (stored->row.MATDATE.isNull()) {
        if (codeOf(ctx, stored->row.OESCODE) == "003") form.borrowed = borrowedMating(ctx, stored->row);
        if (!form.borrowed) {
            tellWarning(port, "There is not an Associated Mating record:\r" +
                                  common::readErrorText(ctx, ErrorCode::NoRecord));
            return std::nullopt;
        }
    } else if (codeOf(ctx, stored->row.IMPREGNATION) == "007") {
        tellWarning(port, "An Animal cannot be confirmed Pregnant after an Embryo Flushing Exercise");
        return std::nullopt;
    }
    if (form.mode == DiagnosisMode::Final && request == Request::Change) tellWarning(port, FinalDiagnosisNotice);

    const ADAMD::Record& a = form.ewe.animal;
    const HDHBT::Record& p = form.ewe.params;
    ADOES::Record& r = form.rec;
    // A capture starts from pregnant, one lamb and no re-check, whatever an earlier diagnosis on
    // the row said. The opening groups come from the ewe, before pregnantGroups proposes others,
    // so a proposed group counts as a change.
    if (form.mode == DiagnosisMode::Capture) {
        r.PDRESULT = 1;
        r.MULTPROG = 1;
        r.RECHECK = 0;
        form.openingProduction = a.PRODNUMB;
        form.openingFeeding = a.FEEDNUMB;
        pregnantGroups(form);
        if (operatorOnFile(ctx, p.PDHOPRNUMB)) r.PDHOPRNUMB = p.PDHOPRNUMB;
    } else {
        // A finished diagnosis shows the groups stored with it, and the ewe's fill only an empty
        // one. The opening groups are taken after the fill, so the fill is no change.
        if (r.PGNUMB == 0) r.PGNUMB = a.PRODNUMB, r.PGDATE = a.PGDATE;
        if (r.FGNUMB == 0) r.FGNUMB = a.FEEDNUMB, r.FGDATE = a.FGDATE;
        form.openingProduction = r.PGNUMB;
        form.openingFeeding = r.FGNUMB;
    }
    return form;
}

// A capture has its mating and only needs the days in lamb and services worked out; an insert
// needs the mating and heat themselves. It may be called after any field, as it leaves the record
// alone while a value it needs is missing.
void deriveImpliedMating(DataContext& ctx, DiagnosisForm& form)
{
    ADOES::Record& r = form.rec;
    if (form.mode == DiagnosisMode::Capture && !form.validated && !r.PDDATE.isNull()) {
        // A stored mating: the days in lamb count from its heat.
        r.DAYSCIC = form.pregnant() ? heatInterval(form.heatDate(), r.PDDATE) : 0;
        r.NOSERVICES = static_cast<std::uint16_t>(
            common::GETNUMBERSERVICES(ctx, form.ewe.animal.ANIMNUMB, r.LACTNUMB, r.PDDATE));
        return;
    }
    if (form.mode != DiagnosisMode::Insert || form.validated) return;
    if (form.pregnant()) {
        // Counting back needs the diagnosis date, the days in lamb and the impregnation; until all
        // three are in, the mating stays as it was.
        if (r.PDDATE.isNull() || r.DAYSCIC == 0 || r.IMPREGNATION == 0) return;
        const ImpliedMating implied = matingOfDiagnosis(codeOf(ctx, r.IMPREGNATION), r.PDDATE, r.DAYSCIC);
        r.MATDATE = implied.mating.date;
        r.MATTIME = implied.mating.time;
        r.OESDATE = implied.heat.date;
        r.OESTIME = implied.heat.time;
    } else {
        // A mating typed for an open ewe: its heat the evening before.
        if (r.MATDATE.isNull() || r.MATTIME.isNull()) return;
        // A mating typed for 10 May at 08:00 gives a heat on 9 May at 18:00.
        r.OESDATE = r.MATDATE.addDays(-1);
        r.OESTIME = Time::fromHms(18, 0);
    }
    // The implied mating is not stored yet, so it is added to the count: with 2 services on file
    // this one is the third.
    r.NOSERVICES = static_cast<std::uint16_t>(form.services + 1);
    // Runs last, once the heat's date and time stand in the record.
    newHeatFigures(ctx, form.ewe.animal, r);
}

// Any other code gives the default, in which every field is cleared and locked. A batch that a
// mating must have is optional here.
ImpregnationFields impliedMatingFields(std::string_view code)
{
    if (!codeIn(code, {"001", "003", "006", "008"})) return {};
    ImpregnationFields fields = impregnationFields(code);
    if (fields.batch == Entry::Required) fields.batch = Entry::Open;
    return fields;
}

// Applies an impregnation code to a new diagnosis: fields the code does not use are emptied, and
// an operator and sire are proposed where none is named.
void setUpImpregnation(DataContext& ctx, DiagnosisForm& form)
{
    ADOES::Record& r = form.rec;
    if (form.mode != DiagnosisMode::Insert || form.validated || r.IMPREGNATION == 0) return;
    const std::string code = codeOf(ctx, r.IMPREGNATION);
    // These two codes leave the record as it is, and setUpCode is not moved on to them.
    if (codeIn(code, {"004", "007"})) return;
    form.setUpCode = r.IMPREGNATION;
    const HDHBT::Record& p = form.ewe.params;
    const ImpregnationFields fields = impliedMatingFields(code);
    if (fields.matingOperator == Entry::Required && r.MATHOPRNUMB == 0 && operatorOnFile(ctx, p.MATHOPRNUMB))
        r.MATHOPRNUMB = p.MATHOPRNUMB;
    // The chosen stock row goes with the straws, so no flask stays selected for a mating that uses
    // none.
    if (fields.straws == Entry::Cleared) {
        r.NOSTRAWS = Decimal::fromUnits(0, 2);
        form.stockRow = 0;
    }
    if (fields.batch == Entry::Cleared) r.BATNUMB.clear();
    r.GDAMNUMB = 0;
    // Without a sire there is no mating operator either, and the return skips the recommendation
    // that would name a sire again.
    if (fields.sire == Entry::Cleared) {
        r.SIRENUMB = 0;
        r.MATHOPRNUMB = 0;
        return;
    }
    if (r.SIRENUMB != 0) return;
    const auto recommendation = latestRecommendation(ctx, form.ewe.animal.ANIMNUMB);
    if (!recommendation) return;
    // The fourth choice is no diagnosis's.
    const RecommendedSire proposed = recommendedSire(*recommendation, form.services, p, false);
    // Sire and recommendation code are judged apart: the sire must be readable and the code on
    // file, so one can be taken without the other.
    if (proposed.sire != 0 && readAnimal(ctx, proposed.sire)) r.SIRENUMB = proposed.sire;
    if (!codeOf(ctx, proposed.code).empty()) r.RECOCODE = proposed.code;
}

// Too few days is a question the user may accept; too many is a refusal that sends the user back
// to the diagnosis date. With DAYSPD1 at 30 and MAXGESTATION at 160, 25 days asks, 30 to 160 pass
// and 161 is refused.
DaysInLambVerdict acceptDaysInLamb(DiagnosisForm& form, UserPort& port)
{
    const HDHBT::Record& p = form.ewe.params;
    const std::uint16_t days = form.rec.DAYSCIC;
    if (!form.pregnant() || form.validated) return DaysInLambVerdict::Accepted;
    if (days < p.DAYSPD1 &&
        !askWarning(port, "This Animal is not " + std::to_string(p.DAYSPD1) +
                              " days in Lamb yet\rContinue with PD Data Capturing"))
        return DaysInLambVerdict::Cancel;
    if (days > p.MAXGESTATION) {
        const std::string n = std::to_string(p.MAXGESTATION);
        tellWarning(port, form.mode == DiagnosisMode::Insert
                              ? "The Animal is longer than the Maximum\rGestation (" + n + ") Period in Lamb."
                              : "The Animal is longer than the Maximum Gestation (" + n +
                                    ")\rPeriod in Lamb. Either the PD Date is incorrect or the\r     PD is associated "
                                    "with the wrong mating");
        return DaysInLambVerdict::PdDate;
    }
    return DaysInLambVerdict::Accepted;
}

// Does nothing before the diagnosis date is in, because the proposed dates are taken from it. An
// open ewe is offered the groups she already has.
void proposeGroups(DataContext& ctx, DiagnosisForm& form)
{
    ADOES::Record& r = form.rec;
    const ADAMD::Record& a = form.ewe.animal;
    const HDHBT::Record& p = form.ewe.params;
    if (r.PDDATE.isNull() || form.validated) return;
    if (form.pregnant()) {
        pregnantGroups(form);
        if (!codeOf(ctx, p.SIRERECOMM).empty()) r.RECOCODE = p.SIRERECOMM;
    } else {
        if (a.PRODNUMB != 0) r.PGNUMB = a.PRODNUMB, r.PGDATE = a.PGDATE;
        if (a.FEEDNUMB != 0) r.FGNUMB = a.FEEDNUMB, r.FGDATE = a.FGDATE;
    }
    // A capture moves each group date that is set to the diagnosis date, a kept group's as well;
    // an empty date stays empty.
    if (form.mode == DiagnosisMode::Capture) {
        if (!r.PGDATE.isNull()) r.PGDATE = r.PDDATE;
        if (!r.FGDATE.isNull()) r.FGDATE = r.PDDATE;
    }
}

// Returns None for an accepted date and for an empty one; diagnosisOkChecks asks for the missing
// date itself. A mating on the day of the diagnosis passes.
DiagnosisField acceptMatingDate(const DiagnosisForm& form, UserPort& port)
{
    const ADOES::Record& r = form.rec;
    if (r.MATDATE.isNull()) return DiagnosisField::None;
    if (r.MATDATE > Date::today())
        return refused(port, "Mating Date cannot be a date in the future", DiagnosisField::MatingDate).focus;
    if (!r.PDDATE.isNull() && r.PDDATE < r.MATDATE)
        return refused(port, "Mating Date cannot be after the PD Date", DiagnosisField::MatingDate).focus;
    return DiagnosisField::None;
}

// A group once chosen counts as required for any ewe. With none chosen, a maiden needs none, and a
// ewe with a lactation needs one only under status "G" or "R".
bool productionGroupRequired(const Ewe& ewe, std::uint32_t group)
{
    const std::string_view status = clip(ewe.params.REGSTATUS);
    return group != 0 || (ewe.animal.LACTNUMB != 0 && (status == "G" || status == "R"));
}

void takeGroupDate(DiagnosisForm& form, bool production)
{
    if (form.validated || form.mode == DiagnosisMode::Final) return;
    ADOES::Record& r = form.rec;
    const ADAMD::Record& a = form.ewe.animal;
    const std::uint32_t group = production ? r.PGNUMB : r.FGNUMB;
    // A reference into the record, so the assignments below change the row itself.
    Date& date = production ? r.PGDATE : r.FGDATE;
    if (group == 0) {
        date = Date();
        return;
    }
    // The ewe's own group: a capture's as it opened, a new diagnosis's as
    // its date found it (none before).
    std::uint32_t own = production ? form.openingProduction : form.openingFeeding;
    if (form.mode == DiagnosisMode::Insert) own = r.PDDATE.isNull() ? 0 : (production ? a.PRODNUMB : a.FEEDNUMB);
    // The ewe's own group keeps the date it has, another takes the diagnosis date. With group 4
    // since 1 March and a diagnosis on 20 May, keeping 4 leaves 1 March and choosing 7 gives 20
    // May; going back to 4 then keeps 20 May.
    if (!date.isNull() && group == own) return;
    date = r.PDDATE;
}

// Undoes the groups proposed for a pregnant ewe once she is found open. Only a group that differs
// is put back, so an unchanged one keeps the date it carries.
void restoreOpeningGroups(DiagnosisForm& form)
{
    if (form.mode != DiagnosisMode::Capture || form.validated) return;
    ADOES::Record& r = form.rec;
    const ADAMD::Record& a = form.ewe.animal;
    if (r.PGNUMB != form.openingProduction) {
        r.PGNUMB = form.openingProduction;
        r.PGDATE = form.openingProduction != 0 ? a.PGDATE : Date();
    }
    if (r.FGNUMB != form.openingFeeding) {
        r.FGNUMB = form.openingFeeding;
        r.FGDATE = form.openingFeeding != 0 ? a.FGDATE : Date();
    }
}

// Brings the fields that hang on the result into line when it is switched between pregnant and
// open.
void takeDiagnosisResult(DataContext& ctx, DiagnosisForm& form)
{
    ADOES::Record& r = form.rec;
    if (form.validated) return;
    if (form.pregnant()) {
        if (r.MULTPROG == 0) r.MULTPROG = 1;
        r.RECHECK = 0;
    } else {
        r.MULTPROG = 0;
        restoreOpeningGroups(form);
        // An open ewe's mating is typed rather than worked out, so without a diagnosis date it
        // starts empty.
        if (form.mode == DiagnosisMode::Insert && r.PDDATE.isNull()) {
            r.MATDATE = Date();
            r.MATTIME = Time();
        }
    }
    // Has to follow the new result: the days in lamb are 0 for an open ewe and the interval from
    // the heat for a pregnant one.
    if (form.mode == DiagnosisMode::Capture) deriveImpliedMating(ctx, form);
}

// Stops at the first failure and returns the field to go to. It also completes the record, setting
// the progeny of an open ewe to 0 and working out a mating still missing.
DiagnosisOutcome diagnosisOkChecks(DataContext& ctx, DiagnosisForm& form, UserPort& port)
{
    ADOES::Record& r = form.rec;
    const ADAMD::Record& a = form.ewe.animal;
    const HDHBT::Record& p = form.ewe.params;
    const bool inserting = form.mode == DiagnosisMode::Insert;
    // The only refusal that cancels the form, as no field could put it right.
    if (!inserting && r.LACTNUMB != a.LACTNUMB) {
        tellWarning(port, "The PD Transactions of a Previous Lactation Cannot be Edited");
        return {false, DiagnosisField::None, true};
    }
    if (r.PDDATE.isNull()) return refused(port, {}, DiagnosisField::PdDate);
    if (r.PDDATE > Date::today()) return refused(port, "PD Date cannot be a date in the future", DiagnosisField::PdDate);
    if (!a.BRTDATE.isNull() && r.PDDATE < a.BRTDATE)
        return refused(port, "The PD Date cannot be before the Birth Date of the Animal", DiagnosisField::PdDate);
    // A stored mating is diagnosed on its day or later, never before it.
    if (!inserting) {
        // A heat after a diagnosis has no mating date of its own, so the borrowed mating's is
        // used.
        const Date mated = form.borrowed ? form.borrowed->MATDATE : r.MATDATE;
        if (!mated.isNull() && r.PDDATE < mated)
            return refused(port, "The PD Date cannot be before the Mating Date: " + messageDate(mated),
                           DiagnosisField::PdDate);
    }
    // The same day is refused as well: after a diagnosis on 12 June the next can be dated 13 June
    // at the earliest. A finished diagnosis is exempt, since the newest one found may be itself.
    if (form.mode != DiagnosisMode::Final)
        if (const auto last = newestDiagnosis(ctx, a.ANIMNUMB, r.LACTNUMB); last && last->PDDATE >= r.PDDATE)
            return refused(port, "The new PD Date cannot be before a Previously Recorded PD Date",
                           DiagnosisField::PdDate);
    if (form.request == Request::Insert || form.request == Request::Change)
        if (const auto refusal = responsibilityRefusal(
                ctx, r.PDHOPRNUMB, "006", "This Operator does not have the Pregnancy Determination Responsibility"))
            return refused(port, *refusal, DiagnosisField::Inspector);
    if (!form.pregnant()) {
        r.MULTPROG = 0;
    } else if (r.MULTPROG == 0) {
        port.message("The Number of Potential Progeny cannot be \"Not Applicable\"", "Warning...", Icon::Exclamation,
                     Button::Ok);
        return {false, DiagnosisField::Progeny, false};
    }
    if (const auto refusal = groupDateChecks({r.PGNUMB, r.PGDATE, a.PRODNUMB, common::GetLastPGChangeDate(ctx, a.ANIMNUMB),
                                              "Production", DiagnosisField::ProductionGroupDate},
                                             port))
        return *refusal;
    if (const auto refusal = groupDateChecks({r.FGNUMB, r.FGDATE, a.FEEDNUMB, common::GetLastFGChangeDate(ctx, a.ANIMNUMB),
                                              "Feeding", DiagnosisField::FeedingGroupDate},
                                             port))
        return *refusal;
    // Only a group that differs from the ewe's own is held to the diagnosis date; a group she
    // keeps may have started long before.
    if (form.mode != DiagnosisMode::Final) {
        if (r.PGNUMB != a.PRODNUMB && r.PGNUMB != 0 && r.PGDATE < r.PDDATE)
            return refused(port, "The new Production Group Date cannot be before the PD Date",
                           DiagnosisField::ProductionGroupDate);
        if (r.FGNUMB != a.FEEDNUMB && r.FGNUMB != 0 && r.FGDATE < r.PDDATE)
            return refused(port, "The new Feeding Group Date cannot be before the PD Date",
                           DiagnosisField::FeedingGroupDate);
    }
    if (inserting) {
        if (r.MATDATE.isNull()) {
            if (!form.pregnant()) return refused(port, requiredText("Mating Date"), DiagnosisField::MatingDate);
            // The mating is worked out from these; a field typed last and not
            // left (OK pressed in it) has not worked it out yet.
            if (r.DAYSCIC == 0) return refused(port, requiredText("Days Ewe in Lamb"), DiagnosisField::DaysInLamb);
            if (r.IMPREGNATION == 0) return refused(port, requiredText("Impregnation"), DiagnosisField::Impregnation);
            deriveImpliedMating(ctx, form);
        }
        if (impossibleTime(r.MATTIME))
            return refused(port, "The Mating Time must be a time from 00:00 to 23:59", DiagnosisField::MatingTime);
        // acceptMatingDate has already told the reason, hence the empty text.
        if (const DiagnosisField focus = acceptMatingDate(form, port); focus != DiagnosisField::None)
            return refused(port, {}, focus);
        // An embryo transfer or a flushing left after its notice is not checked again.
        const std::string code = codeOf(ctx, r.IMPREGNATION);
        // The shared checks show their own messages, so this only reopens the form and turns their
        // focus into a field of this one.
        const auto fail = [&](MatingFocus focus) {
            form.validated = false;
            return refused(port, {}, fieldOf(focus));
        };
        if (const auto focus = checkEweAtMating(ctx, form.ewe, r.MATDATE, port)) return fail(*focus);
        if (const auto focus = checkSireAtMating(ctx, form.ewe, r.SIRENUMB, code, r.MATDATE, p.PUBERTYMALE, port))
            return fail(*focus);
        if (const auto focus = checkDamAtMating(ctx, form.ewe, r.GDAMNUMB, r.MATDATE,
                                                [&](const ADAMD::Record&) { return p.PUBERTYFEM; },
                                                "The recipient and donar is the same animal", port))
            return fail(*focus);
        if (const auto focus = checkSpacing(ctx, form.ewe, r.LACTNUMB, r.MATDATE, r.MATTIME, r.OESINTER,
                                            {"Accept the entered PD Information", true}, port))
            return fail(*focus);
        if (const auto refusal = matingOperatorRefusal(ctx, r.MATHOPRNUMB, code, true))
            return refused(port, *refusal, DiagnosisField::Operator);
        // With these codes a named sire means semen was used, so the straws and the stock row they
        // come from must both be given; debitSemen takes both in the save.
        if (codeIn(code, {"003", "006", "008"}) && r.SIRENUMB != 0) {
            if (r.NOSTRAWS.units() <= 0) return refused(port, {}, DiagnosisField::Straws);
            if (form.stockRow == 0) return refused(port, {}, DiagnosisField::Canister);
        }
    }
    // From here the field handlers leave the record alone; a failed save clears the flag again.
    form.validated = true;
    return {true, DiagnosisField::None, false};
}

// Adds to the refreshed ewe what this form derived from her. A finished diagnosis needs none of
// it, as its save does not write to her.
EweNow eweAsStored(DataContext& ctx, DiagnosisForm& form, std::string_view* changed)
{
    const EweNow now = takeEweAsStored(ctx, form, changed);
    if (now != EweNow::Changed || form.mode == DiagnosisMode::Final) return now;
    const ADAMD::Record& a = form.ewe.animal;
    ADOES::Record& r = form.rec;
    // Moves the baseline to the groups now stored, so the save does not take another station's
    // change for one made here.
    form.openingProduction = a.PRODNUMB;
    form.openingFeeding = a.FEEDNUMB;
    if (form.mode != DiagnosisMode::Insert) return now;
    r.LACTNUMB = a.LACTNUMB;
    form.services = servicesOf(ctx, a.ANIMNUMB, a.LACTNUMB);
    // Without a heat worked out yet, there are no figures to renew.
    if (r.OESDATE.isNull()) return now;
    r.NOSERVICES = static_cast<std::uint16_t>(form.services + 1);
    newHeatFigures(ctx, a, r);
    return now;
}

// Returns 0 when written, and also for a view, which writes nothing. On a failure the scope is
// left without its commit.
int saveDiagnosis(DataContext& ctx, DiagnosisForm& typed, std::string_view login, UserPort& port)
{
    if (typed.request != Request::Insert && typed.request != Request::Change) return 0;
    const int rc = writeAsTyped(typed, [&](DiagnosisForm& form) {
        ADOES::Record& r = form.rec;
        const std::string_view procedure = procedureOf(form);
        const std::string user = assignString(login, 12);
        const Date today = Date::today();
        const Time now = Time::now();
        r.PDUSERNAME = user;
        r.PDUSERDATE = today;
        r.PDUSERTIME = now;
        const bool inserting = form.mode == DiagnosisMode::Insert;
        const bool capturing = form.mode != DiagnosisMode::Final;
        const std::uint32_t eweNumber = form.ewe.animal.ANIMNUMB;

        // Asked before the scope opens.
        const bool clearBarren =
            capturing && form.pregnant() && form.ewe.animal.FERTSTATUS == 0 && askQuestion(port, BarrenQuestion);

        // Collected while the scope is open and told after it closes, so that no message waits on
        // the user in the middle of the writes.
        std::vector<std::string> notices;
        std::optional<std::string> refusal;
        int written = 0;
        {
            WriteScope scope(ctx);
            common::haltUnlessStarted(scope, ctx, procedure, 14, kScopeTables);
            if (inserting) {
                // The number is taken inside the scope, together with the row that uses it.
                r.OESNUMB = takeCycleNumber(ctx, procedure, 13);
                r.ANIMNUMB = eweNumber;
                // An insert creates heat, mating and diagnosis in one row, so all three parts
                // carry the same user and time.
                r.OESUSERNAME = r.MATUSERNAME = user;
                r.OESUSERDATE = r.MATUSERDATE = today;
                r.OESUSERTIME = r.MATUSERTIME = now;
            }
            const std::string code = codeOf(ctx, form.borrowed ? form.borrowed->IMPREGNATION : r.IMPREGNATION);
            if (capturing) {
                const HDHBT::Record& p = form.ewe.params;
                // A heat after a diagnosis that is now found open gets its code from its interval:
                // with RESGESTATION at 42, 41 days gives "004" and 42 gives "005". A row still to
                // be re-checked keeps its code.
                if (!form.pregnant() && form.borrowed && r.RECHECK == 0)
                    r.OESCODE = codeNumberOf(ctx, "OESC", r.OESINTER < p.RESGESTATION ? "004" : "005");
                ADAMD::Record stored;
                updateEwe(ctx, eweNumber, procedure, 16, [&](ADAMD::Record& a) {
                    if (form.pregnant()) {
                        a.PREGSTATUS = 1;
                        // Tested again on the stored row, because the question was asked about the
                        // ewe as the form held her.
                        if (clearBarren && a.FERTSTATUS == 0) {
                            a.FERTSTATUS = 1;
                            a.Remarks = common::STRIPMEMOTEXT(1, a.Remarks, BarrenTag);
                        }
                        // The insert counts from its mating, a capture from the heat.
                        a.EXPCALFDATE = (inserting ? r.MATDATE : form.heatDate()).addDays(p.AVGGESTATION);
                    } else {
                        clearPregnancy(a);
                    }
                    // Only a group changed in the form is written; otherwise the ewe's stored
                    // group and date stay untouched.
                    if (r.PGNUMB != form.openingProduction) a.PRODNUMB = r.PGNUMB, a.PGDATE = r.PGDATE;
                    if (r.FGNUMB != form.openingFeeding) a.FEEDNUMB = r.FGNUMB, a.FGDATE = r.FGDATE;
                    // Slots 1 to 3 pick the ewe's three marks; any other value writes none.
                    if (form.commentSlot >= 1 && form.commentSlot <= 3) {
                        std::uint16_t* marks[] = {&a.BLACKMARK1, &a.BLACKMARK2, &a.BLACKMARK3};
                        *marks[form.commentSlot - 1] = form.comment;
                    }
                    // Copied out because writeHistory needs her number and lactation after the
                    // update.
                    stored = a;
                });
                writeHistory(ctx, form, stored, procedure);
                // A borrowed mating's sire gets the conception, since the heat's own row has no
                // mating.
                if (form.pregnant())
                    countPositiveConception(ctx, form.borrowed ? form.borrowed->SIRENUMB : r.SIRENUMB, code,
                                            procedure, 17);
                // Only an insert brings a new mating with it; a capture belongs to one stored
                // earlier, so no straws are debited.
                if (inserting)
                    refusal = debitSemen(ctx, {r.SIRENUMB, form.stockRow, r.NOSTRAWS, code}, p, procedure, notices);
                // A refused debit becomes a failure code, which skips the row and the commit below
                // and so gives up the ewe's changes too.
                if (refusal) written = ErrorCode::Cancelled;
            }
            if (written == 0) written = writeCycleRow(ctx, r, form.asRead, inserting);
            // These follow the row's write and run for a capture only, as an insert has no earlier
            // embryo or nomination row to bring up to date here.
            if (written == 0 && capturing && !inserting) {
                if (code == "004" && r.EMBNUMB != 0) common::CNTPOSITIVECONCEPTIONS(ctx, r.OESNUMB);
                nominatedEweDiagnosed(ctx, form.ewe.animal, r.OESNUMB, r.PDRESULT, r.MULTPROG, procedure, 25);
            }
            if (written == 0) common::commitOrHalt(scope, ctx, procedure, 14, kScopeTables);
        }
        if (refusal) tellWarning(port, *refusal);
        for (const std::string& notice : notices) tellWarning(port, notice);
        // The row as written becomes the new basis for comparison.
        if (written == 0) form.asRead = r;
        return written;
    });
    // Reopens the form, so the fields react again and the checks have to be passed once more.
    if (rc != 0) typed.validated = false;
    return rc;
}

// Takes back the diagnosis only; the row stays with its heat and mating. Returns true once
// committed, and each refusal before that leaves the data as it was.
bool deleteDiagnosis(DataContext& ctx, AccessControl& access, std::uint32_t number, UserPort& port)
{
    if (!requireEntry(access, port, reproductionBrowseRights(), DiagnosisDeleteEntry)) return false;
    const auto row = cycleRow(ctx, number);
    if (!row) return false;
    if (ChkMatingRefInt(ctx, DeleteKind::Diagnosis, row->OESDATE, row->MATDATE, row->PDDATE, row->ANIMNUMB,
                        row->OESNUMB, row->LACTNUMB) == 3)
        return false;
    const auto ewe = readEwe(ctx, row->ANIMNUMB, port);
    // A row without a diagnosis date has nothing to clear, so the user is not asked.
    if (!ewe || row->PDDATE.isNull()) return false;
    if (port.message(DeleteQuestionText, DeleteQuestionCaption, Icon::Question, Button::Yes | Button::No, Button::No) !=
        Button::Yes)
        return false;

    // Opened only after the answer, so the scope does not wait on the user; that is why the stored
    // data is examined again below.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, DiagnosisProcedure, 3, "ADREP02A,ADATA01A,HDATA04D");
    // Searched again as stored, for a reference another station added since the question.
    if (referencedAsStored(ctx, DeleteKind::Diagnosis, number)) return false;
    // The row as asked about: what another station changed since is not cleared unseen.
    if (!cycleRowAsAsked(ctx, *row, "the pregnancy diagnosis")) return false;
    auto stored = ctx.access<ADREP02A>();
    stored->clear();
    stored.rec().OESNUMB = number;
    int rc = stored->fetch(ADOES::OESNUMBK);
    if (rc == 0) {
        clearDiagnosis(stored.rec());
        stored.rec().RECHECK = 0;
        stored.rec().MULTPROG = 0;
        rc = stored->tryUpdate();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, DiagnosisProcedure, 1, 1, rc, ADREP02A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Mating record");
    // A ewe no longer marked pregnant is left as she is.
    updateEwe(ctx, row->ANIMNUMB, DiagnosisProcedure, 2, [](ADAMD::Record& a) {
        if (a.PREGSTATUS != 0) clearPregnancy(a);
    });
    // Uses the row as read before the clearing for the embryo and the code, and runs after the
    // update so that the diagnosis is already gone from the stored row.
    if (codeOf(ctx, row->IMPREGNATION) == "004" && row->EMBNUMB != 0) common::CNTPOSITIVECONCEPTIONS(ctx, number);
    // Result 0 and progeny 0 take the diagnosis back from her nominated-ewe row, the counterpart
    // of the call in saveDiagnosis.
    nominatedEweDiagnosed(ctx, ewe->animal, number, 0, 0, DiagnosisProcedure, 4);
    common::commitOrHalt(scope, ctx, DiagnosisProcedure, 3, "ADREP02A,ADATA01A,HDATA04D");
    return true;
}

}  // namespace vlk::reproduction
