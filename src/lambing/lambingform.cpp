/*
 * Builds a LambingForm for a dam and runs the rules behind its lamb date, mating date, lamb count
 * and lamb flock. All steps share that form: `rec` is the record to be stored, `LOC` holds the
 * texts and working values beside it. openLambing must come first, because it copies the dam and
 * her flock/breed limits that the later steps compare against. For a new lambing the lamb date
 * handler then looks up the mating, derives the lamb's breed from both parents and fills in the
 * flock/breed defaults. The handlers answer with a FieldOutcome: an empty one lets the user go on,
 * refuse holds a field and moveTo sends the focus elsewhere.
 */
#include "lambing/lambingform.h"

#include <type_traits>

#include <cstdlib>

#include "common/animal/animalages.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA04A.h"
#include "lambing/lambingfields.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

// Both limits are plain day counts of the same type, so swapping them at the call compiles and
// shows wrong advice: the abortion limit comes first, the resorption limit second.
std::string lactatingQuestion(std::uint16_t abortion, std::uint16_t resorption)
{
    return "This Animal is still Lactating...\r\r"
           "If it is an Abortion and you want to terminate\r"
           "the current lactation and start a new lactation,\r"
           "Answer \"Yes\".\r\r"
           "If it is not an Abortion or you do NOT want to start\r"
           "a new lactation, Answer \"No\" to abort the function.\r\r"
           "You can load a Heat record with the Observation code\r"
           "\"005 - Abortion\" that will terminate the Pregnancy but\r"
           "it would not start a new lactation. According to the System\r"
           "Parameters an abortion after " +
           std::to_string(abortion) +
           " days in Lamb is the end of\r"
           "the current lactation and the start of a new lactation,\r"
           "in which case you should answer \"Yes\" to this Question.\r\r"
           "A pregnancy that was shorter than " +
           std::to_string(resorption) +
           " days can be terminated\r"
           "with the Heat Observation code \"004 - Resorption\"\r\r"
           "Continue to Insert an Aborted Lambing record?\r";
}

constexpr std::string_view kNotPregnantQuestion =
    "The Animal was not Confirmed Pregnant...\rDo you want to continue to record a Lambing";
// Shared by the lamb date and mating date handlers. A mating on the lamb date itself is refused
// too, since both test with a strict "less than".
constexpr std::string_view kMatingBefore = "The Mating Date must be Before the Lambing Date";

// The dam's latest measurement (dated on or before `upTo` when given).
template <class Alias, class Value>
void latestOf(DataContext& ctx, std::uint32_t dam, KeyId key, Date upTo, Date Alias::Record::*date,
              Value Alias::Record::*value, Date& outDate, Value& outValue)
{
    // Takes the first row the key delivers, so the result is the latest only as long as the key
    // sorts a dam's dates from newest to oldest.
    auto m = ctx.access<Alias>();
    m->clear();
    m.rec().ANIMNUMB = dam;
    m.rec().*date = upTo;
    // Without a date the read is limited to the dam by the first key part alone; with one it
    // starts at dam and date together, passing over newer measurements.
    if (upTo.isNull()) m->setRange(key, 1);
    else m->setPosition(key);
    // A position, unlike a range, does not stop at the dam's last row, so the next row may belong
    // to another animal. In that case, and when nothing is read, both outputs keep what they held.
    if (m->next() != 0 || m.rec().ANIMNUMB != dam) return;
    outDate = m.rec().*date;
    outValue = m.rec().*value;
}

// A null `upTo` takes the latest measurement there is, as for a new lambing. The three reads are
// independent, so a dam may have a previous weight but no height or score.
void previousMeasurements(DataContext& ctx, LambingForm& form, Date upTo)
{
    LambingLocals& L = form.LOC;
    const std::uint32_t dam = form.dam.ANIMNUMB;
    latestOf<ADWGHT99>(ctx, dam, ADAWSZ::ANIMNUMBMEASDATEDK, upTo, &ADAWS::Record::MEASDATE, &ADAWS::Record::WEIGHT,
                       L.PRVMASDATE, L.WEIGHT);
    latestOf<ADHGHT99>(ctx, dam, ADAHSZ::ANIMNUMBMEASDATEDK, upTo, &ADAHS::Record::MEASDATE, &ADAHS::Record::HEIGHT,
                       L.PRVHGTDATE, L.HEIGHT);
    latestOf<ADCDSC99>(ctx, dam, ADACSZ::ANIMNUMBEVALDATEDK, upTo, &ADACS::Record::EVALDATE,
                       &ADACS::Record::CONDSCORE, L.PRVBCSDATE, L.CONDSCORE);
}

std::optional<ADREP::Record> storedLambing(DataContext& ctx, std::uint32_t number)
{
    auto l = ctx.access<ADCALF99>();
    l->clear();
    l.rec().BNOTNUMB = number;
    // Number 0 stands for no lambing and is turned away before the table is read.
    if (number == 0 || l->fetch(ADREPZ::BNOTNUMBK) != 0) return std::nullopt;
    return l.rec();
}

// A group of the lambing as the form shows it: its code and description,
// the date it takes, the date's field.
struct GroupShown {
    // `text` and `date` point into the form, so a list of these must not outlive it. `number` is a
    // copy made when the list is built, so the record's group numbers have to be final by then.
    GroupKind kind;
    std::uint32_t number;
    CodeText* text;
    Date* date;
    LambField dateField;
};

// How the controls stand as the window opens: the parents come from the
// mating, the dates and operators open with their group or measurement, the
// tattoo with an identification by tattoo.
void resourceStates(LambingForm& form)
{
    // Has to run before the defaults or the change loader, which unlock fields again where a
    // group, measurement or tattoo calls for it. Run afterwards, it would close them once more.
    for (const LambField f :
         {LambField::Sire, LambField::GeneticDam, LambField::Tattoo1, LambField::Tattoo2, LambField::Tattoo3,
          LambField::DamFgDate, LambField::DamWaDate, LambField::ProgPgDate, LambField::ProgFgDate,
          LambField::ProgWaDate, LambField::DamMassDate, LambField::DamMassOperator, LambField::DamHeightDate,
          LambField::DamHeightOperator, LambField::DamScoreDate, LambField::DamScoreOperator, LambField::LambMassDate,
          LambField::LambMassOperator, LambField::LambHeightDate, LambField::LambHeightOperator})
        form.state(f).locked = true;
}

void insertDefaults(DataContext& ctx, LambingForm& form)
{
    auto p = ctx.access<GDATA03A>();
    p->clear();
    // The parameters are read without a key: the first row in physical order is the one used, and
    // failing to read it is reported as an error rather than replaced by defaults.
    p->setPhysicalOrder();
    if (const int rc = p->next(); rc != 0)
        common::haltOnFailedRead(p.manager(), LambingProcedure, 6, rc, "Unable to Read System Parameter Record");
    form.LOC.CLRNSRFLAG = p.rec().CLRNSRFLAG != 0;
    form.LOC.CLRESRFLAG = p.rec().CLRESRFLAG != 0;
    form.rec.HRDNUMB = form.dam.HRDNUMB;
    // One lamb is the starting count, which agrees with the MultiLambs control being hidden at
    // opening; acceptProgenyBorn shows it once the count passes 1.
    form.rec.PROGBORN = 1;
}

void primeNumber(DataContext& ctx, LambingForm& form)
{
    // The number is kept in both `LOC` and the record; openLambingAgain replaces both together,
    // and they must stay equal for a new lambing.
    form.LOC.BNOTNUMB = nextLambingNumber(ctx, LambingProcedure, 10);
    form.rec.BNOTNUMB = form.LOC.BNOTNUMB;
    form.rec.ANIMNUMB = form.dam.ANIMNUMB;
    form.rec.BNOTFLAG = "U";
}

}  // namespace

// Needs the lamb's flock and breed in the record. When that pair has no parameters it returns
// false before anything on the form has changed. With `keepGiven` set, values already entered
// survive and only the gaps are filled.
bool takeLambDefaults(DataContext& ctx, LambingForm& form, bool keepGiven)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    const auto params = flockBreedParams(ctx, r.PROGHRDNUMB, r.BRDCODE);
    if (!params) return false;
    const HDHBT::Record& p = *params;
    form.lambParams = p;
    L.PBRDNUMB = p.BRDNUMB;
    form.progeny.settings = progenySettingsOf(p, form.progeny.settings);
    const auto take = [keepGiven](auto& field, const auto& value) {
        using Field = std::decay_t<decltype(field)>;
        // A text counts as not given when it is blank after clipping, a number when it is 0. With
        // `keepGiven`, a colour of 7 stays 7, while a colour of 0 takes the breed's value.
        if constexpr (std::is_same_v<Field, std::string>) {
            if (!keepGiven || clip(field).empty()) field = std::string(clip(value));
        } else if (!keepGiven || field == 0) {
            field = value;
        }
    };
    take(r.STRUCTIDNO, p.STRUCTIDEN);
    take(L.STRUCTNAME, p.STRUCTNAME);
    // Must be noted before the next line, which may fill the status from the parameters;
    // afterwards a default could not be told from a status the user gave.
    const bool statusGiven = keepGiven && r.BRTSTATUS != 0;
    take(r.BRTSTATUS, p.BRTSTATUS);
    take(r.COLOUR, p.COLOUR);
    take(r.COUNTRY, p.COUNTRY);
    take(r.DYSTOKIA, p.DYSTOKIA);
    take(r.CALFIDM, p.CALFIDM);
    take(r.MATIDM, p.MATIDM);
    take(r.HORNPOLL, p.HORNPOLL);
    take(r.EYEPIGMENT, p.EYEPIGMENT);
    take(r.BNOTTYPE, p.BNOTTYPE);
    take(r.PROGPGNUMB, p.KPGNUMB);
    take(r.PROGFGNUMB, p.KFGNUMB);
    // Filled only when empty, whatever `keepGiven` says, because the service normally comes from
    // the mating and a breed default must not replace it.
    if (r.IMPREGNATION == 0) r.IMPREGNATION = p.IMPREGNATION;
    // The dam's own groups come from her flock/breed parameters, not the lamb's, and depend on
    // whether she has a lactation behind her: number 0 takes the HPG and HFG values, 1 or more the
    // CPG and CFG values.
    const bool lambed = form.dam.LACTNUMB > 0;
    take(r.DAMPGNUMB, lambed ? form.damParams.CPGNUMB : form.damParams.HPGNUMB);
    take(r.DAMFGNUMB, lambed ? form.damParams.CFGNUMB : form.damParams.HFGNUMB);
    // For a lambing opened as an abortion the status follows from the gestation and replaces the
    // breed default, but not one the user gave. With a limit of 100 days, a gestation of 100 gives
    // "011" and 101 gives "012".
    if (L.ABORTED && !statusGiven)
        r.BRTSTATUS = codeNumberOf(ctx, "BRSC", "000", r.GESTATION <= L.ABOGESTATION ? "011" : "012");
    // The pairs copy the numbers, so this list must come after every assignment above, the
    // abortion status included; otherwise the form would show the text of an older number.
    for (const auto& [number, text] :
         {std::pair{r.BRTSTATUS, &L.BRS}, std::pair{r.COLOUR, &L.COL}, std::pair{r.COUNTRY, &L.CTY},
          std::pair{r.DYSTOKIA, &L.DYS}, std::pair{r.CALFIDM, &L.CIDM}, std::pair{r.MATIDM, &L.MIDM},
          std::pair{r.HORNPOLL, &L.HOR}, std::pair{r.EYEPIGMENT, &L.EYE}, std::pair{r.IMPREGNATION, &L.IMP}})
        presetNumber(ctx, number, *text);
    // The dam's production group names no date field to unlock, since that date is not among the
    // fields locked at opening.
    const GroupShown groups[] = {
        {GroupKind::Production, r.DAMPGNUMB, &L.PG, &r.DAMPGDATE, LambField::None},
        {GroupKind::Feeding, r.DAMFGNUMB, &L.FG, &r.DAMFGDATE, LambField::DamFgDate},
        {GroupKind::Production, r.PROGPGNUMB, &L.PPG, &L.PPGDATE, LambField::ProgPgDate},
        {GroupKind::Feeding, r.PROGFGNUMB, &L.PFG, &L.PFGDATE, LambField::ProgFgDate},
    };
    for (const auto& g : groups) {
        if (g.number == 0) continue;
        bool found = false;
        const CodeText text = groupTextOf(ctx, g.kind, g.number, &found);
        // A group number that is not on file leaves the shown text and date as they were, yet its
        // date field is still opened below.
        if (found) {
            *g.text = text;
            *g.date = r.CALFDATE;
        }
        if (g.dateField != LambField::None) form.state(g.dateField).locked = false;
    }
    // Without a mating the gestation arrives here as 0, and the average for the dam's flock and
    // breed stands in for it.
    if (r.GESTATION == 0) r.GESTATION = L.AVGGESTATION;
    // Depends on the service code text, so it has to follow the step above that turns the service
    // number into its code.
    form.state(LambField::Sire).required = sireRequired(L.IMP.code);
    form.notification = ShowNotificationStatus(r.BNOTFLAG, L.REQ.code);
    return true;
}

// The values are handed over by position, so their order must match the members of LambFacts;
// several are of like type, and a swap could go unnoticed.
LambFacts LambingForm::facts() const
{
    return {rec.CALFDATE, rec.PROGHRDNUMB, LOC.REQ.code, LOC.MIDM.code, LOC.SIREIDENNUMB, rec.SIRENUMB,
            rec.GDAMNUMB};
}

// Gives no form when the dam is 0 or cannot be read, when the user answers No to a question, or
// when the stored lambing is not on file. A request that neither inserts nor changes gets the
// record without the change loader's display values.
std::optional<LambingForm> openLambing(DataContext& ctx, const LambingOpening& opening, UserPort& port)
{
    if (opening.dam == 0) return std::nullopt;
    LambingForm form;
    form.request = opening.request;
    form.tagType = opening.tagType;
    form.LOC.REQUEST = opening.request;
    form.progeny.form = ProgenyForm::Lambing;
    const auto dam = damOrTell(ctx, opening.dam, port);
    if (!dam) return std::nullopt;
    form.dam = *dam;
    form.LOC.FLKNAME = flockName(ctx, form.dam.HRDNUMB);
    const auto damParams = flockBreedParams(ctx, form.dam.HRDNUMB, form.dam.BRDCODE);
    // The lines below dereference the parameters without another test, so they rely on this error
    // call not returning.
    if (!damParams)
        common::GLOBALERRORHANDLER(ctx, LambingProcedure, 5, 1, ErrorCode::NoRecord, HDATA01B_decl.label,
                                   common::readErrorText(ctx, ErrorCode::NoRecord),
                                   "Unable to Read Flock/Breed Parameter record for Biological Dam");
    form.damParams = *damParams;
    LambingLocals& L = form.LOC;
    // The limits belong to the dam's flock and breed. Later steps use ABOGESTATION to choose the
    // abortion status, MAXLAMBVAR as the tolerance around the expected date and AVGGESTATION when
    // no mating date is known.
    L.MINGESTATION = damParams->MINGESTATION;
    L.AVGGESTATION = damParams->AVGGESTATION;
    L.MAXGESTATION = damParams->MAXGESTATION;
    L.RESGESTATION = damParams->RESGESTATION;
    L.ABOGESTATION = damParams->ABOGESTATION;
    L.MAXLAMBVAR = damParams->MAXLAMBVAR;
    const bool noTags = clip(opening.tagType) == "N";
    form.state(LambField::DamTagButton).disabled = noTags;
    form.state(LambField::LambTagButton).disabled = noTags;
    ResetProgenyIdentityParts(form.progeny);
    resourceStates(form);

    if (form.inserting()) {
        insertDefaults(ctx, form);
        // A dam still in lactation can only be given an aborted lambing. No is the preselected
        // answer; Yes sets ABORTED, which later decides the birth status, and presets the request
        // code to "003".
        if (form.dam.LACTSTATUS != 0) {
            if (port.message(lactatingQuestion(L.ABOGESTATION, L.RESGESTATION), "Question", Icon::Question,
                             Button::Yes | Button::No, Button::No) != Button::Yes)
                return std::nullopt;
            L.ABORTED = true;
            presetCode(ctx, "REQC", "000", "003", form.rec.REQREGSTS, L.REQ);
        }
        // Asked independently of the lactation question, so a dam that is lactating and not
        // confirmed pregnant brings up both, and a No to either one closes the form.
        if (form.dam.PREGSTATUS == 0 &&
            port.message(kNotPregnantQuestion, "Warning", Icon::Exclamation, Button::Yes | Button::No, Button::No) !=
                Button::Yes)
            return std::nullopt;
        form.rec.DAMELTNUMB = form.dam.ELTNUMB;
        previousMeasurements(ctx, form, Date());
        // Comes after both questions, so an answer of No leaves before a new lambing number is
        // asked for.
        primeNumber(ctx, form);
        form.state(LambField::MultiLambs).hidden = true;
        form.state(LambField::MultiLambs).disabled = true;
        // Copied last, so `asRead` includes the defaults and the new number: it is the record as
        // the user first sees it, not an empty one.
        form.asRead = form.rec;
        return form;
    }
    const auto stored = storedLambing(ctx, opening.lambing);
    if (!stored) {
        tellWarning(port, "Unable to read Lambing record:\r" +
                              std::string(clip(common::readErrorText(ctx, ErrorCode::NoRecord))));
        return std::nullopt;
    }
    form.rec = form.asRead = *stored;
    form.state(LambField::MultiLambs).hidden = true;
    form.state(LambField::MultiLambs).disabled = true;
    if (form.changing()) loadLambingForChange(ctx, form);
    return form;
}

// Starts over through openLambing, so the dam is read afresh and a new lambing asks its questions
// again. A new lambing passes number 0 because it has no stored record to read.
std::optional<LambingForm> openLambingAgain(DataContext& ctx, LambingForm& refused, UserPort& port)
{
    auto form = openLambing(
        ctx, {refused.request, refused.dam.ANIMNUMB, refused.inserting() ? 0 : refused.rec.BNOTNUMB, refused.tagType},
        port);
    // If the form cannot be opened again, the refused one keeps its `ownRows`, because they have
    // not been moved yet.
    if (!form || refused.ownRows.empty()) return form;
    // The refused form's number goes along with its `ownRows`, replacing the fresh number
    // openLambing has just drawn; keeping the fresh one would part the rows from the number they
    // were carried under.
    form->LOC.BNOTNUMB = form->rec.BNOTNUMB = refused.LOC.BNOTNUMB;
    form->ownRows = std::move(refused.ownRows);
    // A moved-from container is left in an unspecified state, so it is emptied outright to make
    // sure the rows have one holder.
    refused.ownRows.clear();
    return form;
}

std::string lambingTitle(const LambingForm& form)
{
    if (!form.inserting() && !form.changing()) return "View Record";
    std::string title = std::string(form.inserting() ? "Add a Lambing Record for: " : "Edit Lambing Record for: ") +
                        std::string(clip(form.dam.IDENNUMB));
    // The name is added only when there is one: identity 1234 with name Bella gives "Edit Lambing
    // Record for: 1234 - Bella", and without a name the title ends at the identity.
    if (!clip(form.dam.NAME).empty()) title += " - " + std::string(clip(form.dam.NAME));
    return title;
}

void loadLambingForChange(DataContext& ctx, LambingForm& form)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    // A lambing stored without a lamb flock or breed has no parameters to look up and is passed
    // over. Once both are present, a missing parameter record is an error.
    if (r.PROGHRDNUMB != 0 && !clip(r.BRDCODE).empty()) {
        const auto params = flockBreedParams(ctx, r.PROGHRDNUMB, r.BRDCODE);
        if (!params)
            common::GLOBALERRORHANDLER(ctx, LambingProcedure, 7, 1, ErrorCode::NoRecord, HDATA01B_decl.label,
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable to read Flock/Breed record for Progeny record");
        form.lambParams = *params;
        L.PBRDNUMB = params->BRDNUMB;
        // A change copies the identity's structure and separator only.
        ProgenySettings settings = form.progeny.settings;
        settings.membership = params->BRDNUMB;
        settings.identity = common::identityStructureOf(*params, " ");
        form.progeny.settings = settings;
    }
    // With a linked mating its date is shown; without one the date is worked back from the
    // gestation further down.
    if (r.OESNUMB != 0) {
        auto m = ctx.access<ADOEST99>();
        m->clear();
        m.rec().OESNUMB = r.OESNUMB;
        if (m->fetch(ADOESZ::OESNUMBK) == 0) L.MATDATE = m.rec().MATDATE;
    }
    if (const auto sire = animalOf(ctx, r.SIRENUMB)) {
        L.SIREIDENNUMB = std::string(clip(sire->IDENNUMB));
        L.SIRENAME = nameOf(*sire);
    }
    if (const auto gdam = animalOf(ctx, r.GDAMNUMB)) {
        L.GDAMIDENNUMB = std::string(clip(gdam->IDENNUMB));
        L.GDAMNAME = nameOf(*gdam);
        L.GDAMBRDCODE = std::string(clip(gdam->BRDCODE));
    }
    if (!clip(r.BRDCODE).empty())
        if (const auto name = breedName(ctx, r.BRDCODE)) {
            L.BRDCODE = std::string(clip(r.BRDCODE));
            L.BREEDNAME = *name;
        }
    // Has to come before the identity, sire and tattoo steps below, which decide by the code texts
    // REQ, MIDM, CIDM and IMP rather than by the record's numbers.
    for (const CodeMember& m : codeMembers()) L.*m.text = codeTextOf(ctx, r.*m.number);

    // The dam's groups carry no date pointer because their dates are part of the stored record and
    // must not be overwritten. The lamb's group dates live in `LOC` only and are shown as the lamb
    // date.
    const GroupShown groups[] = {
        {GroupKind::Production, r.DAMPGNUMB, &L.PG, nullptr, LambField::DamPgDate},
        {GroupKind::Feeding, r.DAMFGNUMB, &L.FG, nullptr, LambField::DamFgDate},
        {GroupKind::WhereIs, r.DAMWISA, &L.WA, nullptr, LambField::DamWaDate},
        {GroupKind::Production, r.PROGPGNUMB, &L.PPG, &L.PPGDATE, LambField::ProgPgDate},
        {GroupKind::Feeding, r.PROGFGNUMB, &L.PFG, &L.PFGDATE, LambField::ProgFgDate},
        {GroupKind::WhereIs, r.PROGWISA, &L.PWA, &L.PWADATE, LambField::ProgWaDate},
    };
    for (const auto& g : groups) {
        if (g.number == 0) continue;
        bool found = false;
        *g.text = groupTextOf(ctx, g.kind, g.number, &found);
        if (found && g.date) *g.date = r.CALFDATE;
        // Assigning a whole state replaces all of the field's flags. Here the date becomes open
        // and required, as a group without a date would be incomplete.
        form.state(g.dateField) = {false, true};
    }
    // Looks only at measurements up to the day before lambing, so one taken at the lambing itself
    // is not shown as the previous one: a lamb date of 10 March searches from 9 March back.
    previousMeasurements(ctx, form, r.CALFDATE.isNull() ? Date() : r.CALFDATE.addDays(-1));

    ProgenyIdentity& p = form.progeny;
    // Some request codes create no animal record for the lamb. Its identity, name and groups are
    // then closed, and the required marks are lifted so that a locked empty field cannot block the
    // form.
    if (!makesMasterRecord(L.REQ.code)) {
        ResetProgenyIdentityParts(p);
        form.state(LambField::Structure).disabled = true;
        for (const LambField f : {LambField::Identity, LambField::Name, LambField::ProgPgCode, LambField::ProgPgDate,
                                  LambField::ProgFgCode, LambField::ProgFgDate, LambField::ProgWaCode,
                                  LambField::ProgWaDate})
            form.state(f).locked = true;
        for (const LambField f : {LambField::Identity, LambField::ProgenyFlock, LambField::ProgPgCode,
                                  LambField::ProgFgCode, LambField::ProgWaCode})
            form.state(f).required = false;
    } else {
        form.state(LambField::Structure).disabled = false;
        form.state(LambField::Identity).required = true;
        // Only structure "S" is stored in separate parts. They are placed first and laid out
        // afterwards, since the layout works on the parts already in place.
        if (clip(r.STRUCTIDNO) == "S") {
            PlaceStoredIdentityParts(p, r.PROGHDM, r.PROGYEAR, r.PROGSEQNUMB, r.PROGSEQNOHRD);
            LayoutProgenyIdentityParts(p);
        } else {
            ResetProgenyIdentityParts(p);
        }
        // With marking code "001" the tattoo is shown from the same three stored parts as the
        // identity.
        if (clip(L.MIDM.code) == "001")
            p.tattoo = {std::string(clip(r.PROGHDM)), std::string(clip(r.PROGYEAR)), std::string(clip(r.PROGSEQNUMB))};
        form.state(LambField::Name).locked = false;
        // When the lambing holds no lamb flock but does name the lamb, the flock is taken from the
        // lamb's own animal record. It must be settled before the flock name is read below.
        if (r.PROGHRDNUMB == 0 && r.PROGNUMB != 0)
            if (const auto lamb = animalOf(ctx, r.PROGNUMB)) r.PROGHRDNUMB = lamb->HRDNUMB;
        L.PFLKNAME = flockName(ctx, r.PROGHRDNUMB);
    }

    for (const LambField f : {LambField::LambDate, LambField::ProgenyBorn, LambField::ProgenyFlock, LambField::Gender,
                              LambField::ReqCode})
        form.state(f).locked = true;
    for (const LambField f : {LambField::DamTag, LambField::LambTag}) form.state(f) = {true, false};
    form.state(LambField::Sire).required = sireRequired(L.IMP.code);
    // A linked mating determines both parents, so neither may be typed over.
    if (r.OESNUMB != 0) {
        form.state(LambField::Sire).locked = true;
        form.state(LambField::GeneticDam).locked = true;
    } else {
        // The mating date is worked back from the lamb date: 28 May less a gestation of 147 days
        // gives 1 January in a non-leap year. The sire is then open, the genetic dam only with
        // service code "004".
        L.MATDATE = r.CALFDATE.isNull() ? Date() : r.CALFDATE.addDays(-static_cast<std::int32_t>(r.GESTATION));
        form.state(LambField::Sire).locked = false;
        form.state(LambField::GeneticDam).locked = clip(L.IMP.code) != "004";
    }
    // A measurement counts as present when its value is not zero; `text` points to where the
    // operator's code and name are shown.
    const struct {
        bool set;
        std::uint16_t op;
        CodeText* text;
        LambField date, opField;
    } measures[] = {
        {!r.BRTMASS.isZero(), r.BRTMHOPRNUMB, &L.BRTMHOPR, LambField::LambMassDate, LambField::LambMassOperator},
        {r.BRTHEIGHT != 0, r.BRTHHOPRNUMB, &L.BRTHHOPR, LambField::LambHeightDate, LambField::LambHeightOperator},
        {!r.DAMMASS.isZero(), r.DAMMHOPRNUMB, &L.DAMMHOPR, LambField::DamMassDate, LambField::DamMassOperator},
        {r.DAMHEIGHT != 0, r.DAMHHOPRNUMB, &L.DAMHHOPR, LambField::DamHeightDate, LambField::DamHeightOperator},
        {!r.DAMCONDS.isZero(), r.DAMCSHOPRNUMB, &L.DAMCSHOPR, LambField::DamScoreDate, LambField::DamScoreOperator},
    };
    // A recorded measurement opens its date and operator and makes both required; one that is zero
    // keeps them locked from the opening.
    for (const auto& m : measures) {
        if (!m.set) continue;
        form.state(m.date) = {false, true};
        form.state(m.opField) = {false, true};
        if (m.op != 0) *m.text = operatorTextOf(ctx, m.op);
    }
    // Either marking code being "001" is enough, provided the lamb gets an animal record. The
    // second and third tattoo fields are then open and required together, while the first stays
    // locked as set at opening.
    const bool tattoo = makesMasterRecord(L.REQ.code) && (clip(L.CIDM.code) == "001" || clip(L.MIDM.code) == "001");
    for (const LambField f : {LambField::Tattoo2, LambField::Tattoo3}) form.state(f) = {!tattoo, tattoo};
    form.state(LambField::NotificationStatus).disabled = clip(r.BNOTTYPE) == "N";
    for (const LambField f : {LambField::NameChoice, LambField::ClearNormal, LambField::ClearFlushing})
        form.state(f) = {true, false, true};
    form.notification = ShowNotificationStatus(r.BNOTFLAG, L.REQ.code);
}

// Returns a blank breed when none can be derived, which the callers treat as parents not known.
// The two step numbers tell the error report which parent's breed could not be read.
std::string progenyBreed(DataContext& ctx, UserPort& port, std::string_view damBreed, std::string_view sireBreed,
                         std::uint16_t damStep, std::uint16_t sireStep)
{
    // Equal breeds settle the matter without reading either breed, so a species is looked up only
    // for a cross.
    if (equalKeyText(damBreed, sireBreed)) return std::string(clip(damBreed));
    const auto speciesOf = [&](std::string_view breed, std::uint16_t step) {
        auto b = ctx.access<ZGDATA01A>();
        b->clear();
        b.rec().BRDCODE = std::string(breed);
        if (const int rc = b->fetch(GDBRDZ::BRDCODEK); rc != 0)
            common::GLOBALERRORHANDLER(ctx, LambingProcedure, step, 1, rc, GDATA01A_decl.label,
                                       common::readErrorText(ctx, rc),
                                       "Unable to read Breed (" + std::string(clip(breed)) + ") record");
        return std::string(clip(b.rec().SPECIECODE));
    };
    const std::string dam = speciesOf(damBreed, damStep);
    const std::string sire = speciesOf(sireBreed, sireStep);
    // Each kind covers two species codes, which is why the cross is tested by group before the
    // codes are compared: a "021" dam with a "029" sire gives "SXS", though the codes differ.
    const auto sheep = [](std::string_view s) { return s == "021" || s == "029"; };
    const auto goats = [](std::string_view s) { return s == "031" || s == "039"; };
    if (sheep(dam) && sheep(sire)) return "SXS";
    if (goats(dam) && goats(sire)) return "GXG";
    if (dam != sire)
        tellWarning(port, "The Dam and Sire are not of the Same Specie\r\rIt is not possible to determine the Breed "
                          "of\rthe Progeny and Create a Valid Lambing Record");
    return {};
}

// Returns the gestation in days, or 0 when there is no diagnosed mating or its date is not before
// the lamb date. PARENTSKNOWN turns true only once a breed has been derived from both parents, and
// callers go by that flag, not by the returned number.
std::uint16_t LoadLambingMating(DataContext& ctx, UserPort& port, LambingForm& form)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    const ADAMD::Record& dam = form.dam;
    L.MATINGPERIOD = 0;
    L.BRDCODE.clear();
    r.DAMBRDCODE.clear();
    r.SIREBRDCODE.clear();
    L.MATINGSFOUND = 0;
    L.PARENTSKNOWN = false;

    // The first pass only counts the dated matings of the dam's current lactation.
    // acceptMatingDate uses the count to decide whether a typed date must match a mating on file.
    auto m = ctx.access<ADOEST99>();
    m->clear();
    m.rec().ANIMNUMB = dam.ANIMNUMB;
    m.rec().LACTNUMB = dam.LACTNUMB;
    m->setRange(ADOESZ::ANIMLACTNUMBMATDATEK, 2);
    while (m->next() == 0)
        if (!m.rec().MATDATE.isNull()) ++L.MATINGSFOUND;
    // The buffer still holds the last row read, so it is cleared and primed again before the
    // second range is set on another key.
    m->clear();
    m.rec().ANIMNUMB = dam.ANIMNUMB;
    m.rec().LACTNUMB = dam.LACTNUMB;
    m->setRange(ADOESZ::ANIMLACTNUMBPDDATE1DK, 2);
    std::optional<ADOES::Record> mating;
    while (m->next() == 0)
        if (m.rec().PDRESULT != 0 && !m.rec().MATDATE.isNull()) {
            // The first row in key order with a diagnosis result and a mating date wins; matings
            // without a diagnosis are passed over.
            mating = m.rec();
            break;
        }
    if (!mating) return 0;
    // The order matters: the mating supplies the numbers of service and parents, and the reads
    // that follow turn those numbers into codes, names and breeds.
    takeMating(form, *mating);
    readService(ctx, form);
    readSire(ctx, form);
    // The group is considered only if the dam's last lambing lies before her BGDATE; otherwise
    // MATINGPERIOD stays 0 and adds nothing to the lamb date tolerance.
    if (dam.BRDGNUMB > 0 && dam.LASTCALFDATE < dam.BGDATE) {
        auto g = ctx.access<ZHDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = dam.BRDGNUMB;
        if (g->fetch(HDBGTZ::GROUPNUMBK) == 0) {
            // Both end days count, hence the 1: from 1 to 17 October is a period of 17 days.
            // acceptLambDate adds it to the permitted distance from the expected date.
            L.MATINGPERIOD = static_cast<std::uint16_t>(g.rec().ENDDATE - g.rec().STRDATE + 1);
            // Service "005" whose sire identity is the group's own code is recorded as service
            // "001"; number, code and description are changed together so that record and form
            // agree.
            if (clip(L.IMP.code) == "005" && equalKeyText(L.SIREIDENNUMB, g.rec().GROUPCODE)) {
                std::string description;
                r.IMPREGNATION = common::GetIntSystemCodeData(ctx, "IMPC", "000", "001", &description);
                L.IMP = {"001", description};
            }
        }
    }
    readGeneticDam(ctx, form);
    // A mating on or after the lamb date gives no gestation; the lamb date's
    // handler refuses the date.
    const std::uint16_t gestation =
        L.MATDATE < r.CALFDATE ? static_cast<std::uint16_t>(r.CALFDATE - L.MATDATE) : std::uint16_t{0};
    if (r.SIRENUMB != 0 && r.GDAMNUMB != 0) L.BRDCODE = progenyBreed(ctx, port, r.DAMBRDCODE, r.SIREBRDCODE, 109, 110);
    if (clip(L.BRDCODE).empty()) return gestation;
    L.PARENTSKNOWN = true;
    r.BRDCODE = L.BRDCODE;
    L.BREEDNAME = breedNameOrHalt(ctx, L.BRDCODE, 111);
    // The dam's flock name is already on the form and is reused when the lamb stays in her flock;
    // for another flock that is not on file, the name shown is left unchanged.
    if (r.PROGHRDNUMB == r.HRDNUMB) {
        L.PFLKNAME = L.FLKNAME;
    } else {
        bool found = false;
        const std::string name = flockName(ctx, r.PROGHRDNUMB, &found);
        if (found) L.PFLKNAME = name;
    }
    damParamsOrHalt(ctx, form, 112);
    return gestation;
}

FieldOutcome acceptLambDate(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    if (Date::today() < r.CALFDATE) {
        tellWarning(port, "The Lamb Date cannot be a date in the future ?");
        return FieldOutcome::refuse(LambField::LambDate);
    }
    // A change, an empty date or a form with OKCHECKED set stops here, so the mating is not looked
    // up again and the values on the form are not replaced.
    if (L.OKCHECKED || r.CALFDATE.isNull() || !form.inserting()) return {};
    r.GESTATION = LoadLambingMating(ctx, port, form);
    if (!L.MATDATE.isNull() && !(L.MATDATE < r.CALFDATE)) {
        // The dam's last diagnosed mating is on or after the date typed: the
        // lamb date is wrong, or that mating is, and neither gives a gestation.
        clearMating(form);
        r.OESNUMB = r.EMBNUMB = 0;
        L.PARENTSKNOWN = false;
        port.message(kMatingBefore, "", Icon::None, Button::Ok);
        return FieldOutcome::refuse(LambField::LambDate);
    }
    // The lambing begins the dam's next lactation, while the matings leading to it are filed under
    // her present one, which is why LoadLambingMating searches without the 1.
    r.LACTNUMB = static_cast<std::uint16_t>(form.dam.LACTNUMB + 1);
    // The tolerance as shown in messages: a permitted variation of 10 days and a mating period of
    // 17 give "27". The comparison below uses the same sum as a number.
    L.LAMBDATEVAR = std::to_string(L.MAXLAMBVAR + L.MATINGPERIOD);
    if (r.LACTNUMB <= 1)
        r.DAMAGE = assignString(std::string(clip(common::CALCANIMALSAGE(0, form.dam.BRTDATE, r.CALFDATE))) + "m", 6);
    else
        r.DAMAGE = assignString(common::CALCANIMALSAGE(1, form.dam.BRTDATE, r.CALFDATE), 6);
    // The days since her previous lambing; a dam with no earlier lambing date keeps the stored
    // value.
    if (!form.dam.LASTCALFDATE.isNull()) r.DAMICP = static_cast<std::uint16_t>(r.CALFDATE - form.dam.LASTCALFDATE);
    // Without a usable mating the parents are given on the mating date and
    // the sire: the user is told and taken there, the lamb date kept. Sending
    // the focus back to the lamb date would ask again at every leave of it,
    // and no lambing of such a ewe could be recorded.
    const FieldOutcome done = L.PARENTSKNOWN ? FieldOutcome{} : FieldOutcome::moveTo(LambField::MatingDate);
    if (L.PARENTSKNOWN) {
        // The mating gave the lamb its flock and breed: the lamb starts with
        // their defaults, though the filled-in flock is passed by.
        takeLambDefaults(ctx, form);
    } else {
        // The mating date stays open for them whatever is answered below.
        form.state(LambField::MatingDate).locked = false;
        tellWarning(port, "Unable to obtain a Usable Mating record.\r\rThe Biological Parents must be present "
                          "in\rthe last confirmed mating record for the Dam.");
    }
    const Date expected = form.dam.EXPCALFDATE;
    const std::int32_t allowed = L.MAXLAMBVAR + L.MATINGPERIOD;
    // No expected date means nothing to compare. The limit itself still passes: with 27 days
    // allowed, a lamb date 27 days off is accepted and 28 days off is questioned.
    if (expected.isNull() || std::abs(r.CALFDATE - expected) <= allowed) return done;
    // An early lamb date may mean that the wrong mating was taken, so the window offers another
    // mating as well. A late one falls through to the plain Yes/No question below.
    if (r.CALFDATE < expected) {
        L.LAMBDATEOPTION = windows.lambDateOption(lambDateOptionText(
            "\r\nThe Entered Lamb Date (" + messageDate(r.CALFDATE) + ") and\r\nthe Expected Lamb Date (" +
            messageDate(expected) + ")\r\nis more than " + L.LAMBDATEVAR + " days apart !!!"));
        switch (L.LAMBDATEOPTION) {
            case LambDateOption::OtherLambDate:
                // The mating date is locked again only if the mating gave the parents; otherwise
                // it must stay open, as it is the way to supply them.
                form.state(LambField::MatingDate).locked = L.PARENTSKNOWN;
                return FieldOutcome::refuse(LambField::LambDate);
            case LambDateOption::OtherMating:
                clearMating(form);
                form.state(LambField::MatingDate).locked = false;
                return FieldOutcome::refuse(LambField::MatingDate);
            case LambDateOption::Accept:
                form.state(LambField::MatingDate).locked = L.PARENTSKNOWN;
                return done;
        }
    }
    if (port.message("The Entered Lamb Date (" + messageDate(r.CALFDATE) + ") and\rthe Expected Lamb Date (" +
                         messageDate(expected) + ")\r     is more than " + L.LAMBDATEVAR +
                         " days apart !!!\r\r     Accept the Entered Lamb Date?",
                     "Friendly Warning", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return FieldOutcome::refuse(LambField::LambDate);
    return done;
}

FieldOutcome acceptMatingDate(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    // The gestation is counted from the mating to the lamb date, so the lamb date has to be given
    // first.
    if (r.CALFDATE.isNull()) return FieldOutcome::refuse(LambField::LambDate);
    // With no dated mating on file for this lactation the typed date is taken as it stands. It
    // need only lie before the lamb date, and when left empty the average gestation is used.
    if (L.MATINGSFOUND == 0) {
        if (!L.MATDATE.isNull() && !(L.MATDATE < r.CALFDATE)) {
            port.message(kMatingBefore, "", Icon::None, Button::Ok);
            return FieldOutcome::refuse(LambField::MatingDate);
        }
        r.GESTATION = L.MATDATE.isNull() ? L.AVGGESTATION : static_cast<std::uint16_t>(r.CALFDATE - L.MATDATE);
        return {};
    }
    if (!L.MATDATE.isNull() || form.state(LambField::MatingDate).required) {
        auto m = ctx.access<ADOEST99>();
        m->clear();
        m.rec().ANIMNUMB = form.dam.ANIMNUMB;
        m.rec().LACTNUMB = form.dam.LACTNUMB;
        m.rec().MATDATE = L.MATDATE;
        std::optional<ADOES::Record> mating;
        // The typed date must match a mating of this dam and lactation exactly; otherwise the user
        // picks from the dam's matings. An empty but required date reaches the list the same way.
        if (m->fetch(ADOESZ::ANIMLACTNUMBMATDATEK) == 0) mating = m.rec();
        else if (const auto chosen = windows.choose(Lookup::SelMating, {{}, {}, 0, form.dam.ANIMNUMB,
                                                                       form.dam.LACTNUMB}))
            mating = matingOf(ctx, chosen->number);
        // A cancelled list, or a choice that cannot be read, clears the mating, parents and
        // service numbers, so that nothing of an earlier mating stays in the record.
        if (!mating) {
            r.OESNUMB = r.EMBNUMB = r.SIRENUMB = r.GDAMNUMB = 0;
            r.IMPREGNATION = 0;
            return FieldOutcome::refuse(LambField::MatingDate);
        }
        takeMating(form, *mating);
    }
    // On a change only the mating's own numbers are taken over; breed, defaults and gestation
    // limits are worked out for new lambings alone.
    if (L.OKCHECKED || !form.inserting()) return {};

    // Everything derived from an earlier mating is dropped first, so a mating without usable
    // parents cannot leave the previous breed in place.
    L.PARENTSKNOWN = false;
    L.BRDCODE.clear();
    r.SIREBRDCODE.clear();
    r.DAMBRDCODE.clear();
    if (r.OESNUMB != 0) {
        if (!(L.MATDATE < r.CALFDATE)) {
            port.message(kMatingBefore, "", Icon::None, Button::Ok);
            return FieldOutcome::refuse(LambField::MatingDate);
        }
        // The date test above keeps this difference at 1 or more; without it a negative number of
        // days would turn into a huge unsigned gestation.
        r.GESTATION = static_cast<std::uint16_t>(r.CALFDATE - L.MATDATE);
        readService(ctx, form);
        readSire(ctx, form);
        readGeneticDam(ctx, form);
        if (r.SIRENUMB != 0 && r.GDAMNUMB != 0)
            L.BRDCODE = progenyBreed(ctx, port, r.DAMBRDCODE, r.SIREBRDCODE, 11, 12);
        if (!clip(L.BRDCODE).empty()) {
            L.PARENTSKNOWN = true;
            r.BRDCODE = L.BRDCODE;
            L.BREEDNAME = breedNameOrHalt(ctx, L.BRDCODE, 13);
            bool found = false;
            // Uses the flock number left in `LOC`, not the one in the record. A flock that is not
            // on file is an error here, whereas LoadLambingMating simply leaves the name alone.
            L.PFLKNAME = flockName(ctx, L.PROGFLKNUMB, &found);
            if (!found)
                common::GLOBALERRORHANDLER(ctx, LambingProcedure, 14, 1, ErrorCode::NoRecord, HDATA01A_decl.label,
                                           common::readErrorText(ctx, ErrorCode::NoRecord),
                                           "Unable to Read Flock (" + std::to_string(L.PROGFLKNUMB) + ") record");
            damParamsOrHalt(ctx, form, 15);
        }
    }
    // Reached when there is no mating, a parent is missing or the breeds give no cross. The texts
    // are cleared and the sire opened as required, so the user can supply the parents by hand.
    if (!L.PARENTSKNOWN) {
        L.IMP = {};
        L.SIREIDENNUMB.clear();
        L.SIRENAME.clear();
        L.GDAMIDENNUMB.clear();
        L.GDAMNAME.clear();
        L.BRDCODE.clear();
        L.BREEDNAME.clear();
        form.state(LambField::Sire) = {false, true};
        tellWarning(port, "Unable to obtain a Usable Mating record.\r\rThe Biological Parents must be present "
                          "in\rthe Selected mating record for the Dam.");
        // On to the sire just opened: kept on the mating date, the user would
        // be told this again at every leave of it.
        return FieldOutcome::moveTo(LambField::Sire);
    }
    takeLambDefaults(ctx, form);
    // Read from the dam's parameters on the form, which damParamsOrHalt has just refreshed, rather
    // than from the copies made at opening.
    const std::uint16_t minimum = form.damParams.MINGESTATION;
    const std::uint16_t maximum = form.damParams.MAXGESTATION;
    // Both limits are permitted values: with 140 to 155 days, 140 and 155 pass, while 139 and 156
    // open the window.
    if (r.GESTATION >= minimum && r.GESTATION <= maximum) return {};
    const std::string text =
        r.GESTATION < minimum
            ? "\r\nThe Gestation Period (" + std::to_string(r.GESTATION) +
                  ") is Smaller\r\nthen the Minimum Gestation Period (" + std::to_string(minimum) + ")"
            : "\r\nThe Gestation Period (" + std::to_string(r.GESTATION) +
                  ") is Bigger\r\nthen the Maximum Gestation Period (" + std::to_string(maximum) + ")";
    L.LAMBDATEOPTION = windows.lambDateOption(lambDateOptionText(text));
    switch (L.LAMBDATEOPTION) {
        case LambDateOption::OtherLambDate:
            // The mating is cleared and its date locked because a new lamb date makes
            // acceptLambDate look up the mating from the start.
            clearMating(form);
            form.state(LambField::MatingDate).locked = true;
            return FieldOutcome::refuse(LambField::LambDate);
        case LambDateOption::OtherMating:
            clearMating(form);
            form.state(LambField::MatingDate).locked = false;
            return FieldOutcome::refuse(LambField::MatingDate);
        case LambDateOption::Accept:
            break;
    }
    return FieldOutcome::moveTo(LambField::ProgenyBorn);
}

FieldOutcome acceptProgenyBorn(DataContext& ctx, LambingForm& form)
{
    if (form.rec.PROGBORN == 0) return FieldOutcome::refuse(LambField::ProgenyBorn);
    if (form.inserting() && !form.LOC.OKCHECKED) {
        const bool several = form.rec.PROGBORN > 1;
        form.state(LambField::MultiLambs).hidden = !several;
        form.state(LambField::MultiLambs).disabled = !several;
    }
    // A separate buffer carries only the count, so the table's range check runs on this field
    // without the rest of the unfinished record.
    auto l = ctx.access<ADREP01A>();
    l.rec().PROGBORN = form.rec.PROGBORN;
    // A count past the table's range is told with that range, not refused without a word.
    if (l->validateField(ADREP::PROGBORN.index + 1, true) != 0) return FieldOutcome::refuse(LambField::ProgenyBorn);
    return {};
}

FieldOutcome acceptProgenyFlock(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    ADREP::Record& r = form.rec;
    LambingLocals& L = form.LOC;
    // An empty flock is let through while it is not required. One that is not on file opens the
    // flock list, and cancelling that clears both the name and the working number.
    if (r.PROGHRDNUMB != 0 || form.state(LambField::ProgenyFlock).required) {
        bool found = false;
        std::string name = flockName(ctx, r.PROGHRDNUMB, &found);
        if (!found) {
            const auto chosen = windows.choose(Lookup::SelFlock, {});
            if (!chosen) {
                L.PFLKNAME.clear();
                L.PROGFLKNUMB = 0;
                return FieldOutcome::refuse(LambField::ProgenyFlock);
            }
            r.PROGHRDNUMB = static_cast<std::uint16_t>(chosen->number);
            name = flockName(ctx, r.PROGHRDNUMB);
        }
        L.PFLKNAME = name;
        // acceptMatingDate reads the lamb's flock name by this number, so it has to follow each
        // accepted flock.
        L.PROGFLKNUMB = r.PROGHRDNUMB;
    }
    if (!form.inserting() || L.OKCHECKED) return {};
    if (r.CALFDATE.isNull()) return FieldOutcome::refuse(LambField::LambDate);
    if (r.PROGHRDNUMB == 0) return {};
    // Parents not known yet: the lamb's breed is given further on, whose
    // field then takes the defaults of this flock and that breed.
    if (clip(r.BRDCODE).empty()) return {};
    // Flock and breed must have a parameter record together: each may be on file alone and the
    // flock still be refused.
    if (!takeLambDefaults(ctx, form)) {
        tellWarning(port, paramsUnreadText(r.PROGHRDNUMB, r.BRDCODE, common::readErrorText(ctx, ErrorCode::NoRecord)));
        return FieldOutcome::refuse(LambField::ProgenyFlock);
    }
    return {};
}

}  // namespace vlk::lambing
