/*
 * Runs the form for the further lambs of a birth, from opening it out of the lambing form to
 * storing or deleting their rows. multiLambButton copies what is needed into a LambHandOver,
 * openMultiLamb builds the form from it, and the field handlers then keep record, texts and field
 * states in step. multiLambOkChecks must pass before saveMultiLamb; it sets OKCHECKED, which stops
 * the handlers from filling in defaults again. After a save adoptMultiLamb gives the lambing
 * number and the row back to the lambing form, and forgetMultiLamb drops a deleted row there.
 */
#include "lambing/multilambform.h"

#include <algorithm>
#include <charconv>

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01E.h"
#include "lambing/lambduplicates.h"
#include "lambing/lambingfields.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::lambing {

using namespace vlk::dict;
using common::IdentityPart;

namespace {

using M = MultiLambLocals;
using Row = ADMPL::Record;

// Reads the leading digits: "0012" gives 12 and "12A" gives 12. Blank text, text that starts with
// a letter and a number too large for 32 bits all give 0, because from_chars then leaves the value
// untouched.
std::uint32_t numberIn(std::string_view text)
{
    const std::string_view t = trimmed(text);
    std::uint32_t value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// Ties a code field to its text, its record number and its category. The pointers to members hold
// no form, so one constant table serves every open form.
struct MultiCode {
    MultiField field;
    CodeText M::*text;
    std::uint16_t Row::*number;
    std::string_view category;
    // True looks the category up under the lambing's breed, false under the general breed "000".
    bool lambingBreed = false;
    bool blankIsZero = false;
};

constexpr MultiCode kCodes[] = {
    {MultiField::Gender, &M::GEN, &Row::GENDER, "GENC", false, true},
    {MultiField::ReqCode, &M::REQ, &Row::REQREGSTS, "REQC"},
    {MultiField::Colour, &M::COL, &Row::COLOUR, "COLC", true, true},
    {MultiField::LambStatus, &M::BRS, &Row::BRTSTATUS, "BRSC"},
    {MultiField::FarmIdm, &M::CIDM, &Row::CALFIDM, "IDMC", true},
    {MultiField::OfficialIdm, &M::MIDM, &Row::MATIDM, "IDMC", true},
    {MultiField::HornPoll, &M::HOR, &Row::HORNPOLL, "HORC"},
    {MultiField::EyePigment, &M::EYE, &Row::EYEPIGMENT, "EYEC", true},
};

// Returns null for a field outside the table, such as Flock. showCodes and acceptMultiCode use the
// result directly, so they must be given fields that are listed in it.
const MultiCode* multiCode(MultiField field)
{
    for (const MultiCode& c : kCodes)
        if (c.field == field) return &c;
    return nullptr;
}

// The required mark is read from the field's present state, so a handler that wants to allow a
// blank code must change that state before calling this.
bool lookUp(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, const MultiCode& c)
{
    const std::string breed = c.lambingBreed ? std::string(clip(form.main.breed)) : std::string("000");
    return acceptCode(ctx, windows, {c.category, breed, form.state(c.field).required, c.blankIsZero},
                      form.LOC.*c.text, form.rec.*c.number);
}

// The rows the lambing form owns: those under its number.
std::vector<Row> capturedRows(DataContext& ctx, const LambHandOver& main, std::uint32_t except = 0)
{
    std::vector<Row> rows;
    // Without rows of its own the form can't claim those under its number: another form may have
    // used the same number meanwhile.
    if (main.ownRows.empty()) return rows;
    auto m = ctx.access<ADCALM99>();
    m->clear();
    m.rec().BNOTNUMB = main.lambing;
    // The range is fixed on the key's first part, the lambing number, so the loop runs through
    // that lambing's rows and ends at the first read that fails.
    m->setRange(ADMPLZ::BNOTNUMBPROGIDENK, 1);
    while (m->next() == 0)
        if (m.rec().MULTINUMB != except) rows.push_back(m.rec());
    return rows;
}

// Opens or locks the second and third parts together and makes them required when open. The first
// part is not touched and keeps the lock set when the form opened.
void lockTattoo(MultiLambForm& form, bool open)
{
    for (const MultiField f : {MultiField::Tattoo2, MultiField::Tattoo3}) form.state(f) = {!open, open};
}

// Empties the combined number as well as its parts, so that no old tattoo is stored after the
// identification by tattoo has been given up.
void clearTattoo(MultiLambForm& form)
{
    form.rec.TATNUMB.clear();
    for (std::string& t : form.progeny.tattoo) t.clear();
    lockTattoo(form, false);
}

// Text and date point into the form, while the number is a copy: after setGroupNumber a side
// fetched earlier still shows the old number.
struct GroupSide {
    CodeText* text;
    Date* date;
    MultiField code, dateField, next;
    std::uint32_t number;
};

// The dates come from the locals. The handlers show them beside the group, but the row itself gets
// only the group numbers from here.
GroupSide sideOf(MultiLambForm& form, GroupKind kind)
{
    M& L = form.LOC;
    switch (kind) {
        case GroupKind::Production:
            return {&L.PPG, &L.PPGDATE, MultiField::PgCode, MultiField::PgDate, MultiField::FgCode,
                    form.rec.PROGPGNUMB};
        case GroupKind::Feeding:
            return {&L.PFG, &L.PFGDATE, MultiField::FgCode, MultiField::FgDate, MultiField::WaCode,
                    form.rec.PROGFGNUMB};
        case GroupKind::WhereIs:
            break;
    }
    return {&L.PWA, &L.PWADATE, MultiField::WaCode, MultiField::WaDate, MultiField::Mass, form.rec.PROGWISA};
}

// Where-is codes are narrowed to the record's 16 bits; the other two kinds keep 32.
void setGroupNumber(Row& r, GroupKind kind, std::uint32_t number)
{
    if (kind == GroupKind::Production) r.PROGPGNUMB = number;
    else if (kind == GroupKind::Feeding) r.PROGFGNUMB = number;
    else r.PROGWISA = static_cast<std::uint16_t>(number);
}

// The sequence bases: the rows captured in the lamb's flock, then the main
// lamb's numbers, then the flock's counters.
void findBases(DataContext& ctx, MultiLambForm& form)
{
    ProgenyIdentity& p = form.progeny;
    // The sequences start afresh because the flock may have changed. The family sequence is not
    // reset: it begins with the one handed over and can only grow below.
    p.yearBase = p.flockBase = p.yearSequence = p.flockSequence = 0;
    for (const Row& row : capturedRows(ctx, form.main)) {
        // The family sequence runs across the whole birth, so it is taken before rows of other
        // flocks are skipped; the year and flock sequences count within one flock.
        p.familySequence = std::max(p.familySequence, row.FAMSEQNUMB);
        if (row.PROGHRDNUMB != form.rec.PROGHRDNUMB) continue;
        // The base follows the row read last, the sequence keeps the highest. Rows numbered 11 and
        // then 12 leave both at 12.
        p.yearBase = numberIn(row.PROGSEQNUMB);
        p.yearSequence = std::max(p.yearSequence, p.yearBase);
        p.flockBase = numberIn(row.PROGSEQNOHRD);
        p.flockSequence = std::max(p.flockSequence, p.flockBase);
    }
}

// Supplies bases where the captured rows gave none. It must run after findBases, which zeroes
// them, and after the record has its identity structure.
void baseFallbacks(DataContext& ctx, MultiLambForm& form)
{
    ProgenyIdentity& p = form.progeny;
    const common::IdentityStructure& s = p.settings.identity;
    const bool sequence = s.uses(IdentityPart::Sequence);
    const bool flockSequence = s.uses(IdentityPart::FlockSequence);
    // Without a structure, or with one that uses neither sequence, there is no number to propose.
    if (clip(form.rec.STRUCTIDNO).empty() || (!sequence && !flockSequence)) return;
    const bool mainFlock = form.rec.PROGHRDNUMB == form.main.lambFlock;
    const Date lambed = form.main.lambDate;
    if ((sequence || form.main.yearSequence > 0) && p.yearSequence == 0) {
        // The main lamb's number counts only in its own flock. In another flock the base comes
        // from that flock's counter for the year of lambing; without a lambing date there is no
        // year to ask for, and the base stays 0.
        if (mainFlock && form.main.yearSequence > 0) p.yearBase = form.main.yearSequence;
        else if (!lambed.isNull())
            p.yearBase = common::SequenceCounterOf(ctx, form.rec.PROGHRDNUMB, static_cast<std::uint16_t>(lambed.year()));
    }
    // The flock sequence doesn't restart by year, so its counter is read under the fixed
    // FlockSequenceYear and needs no lambing date.
    if (flockSequence && p.flockSequence == 0) {
        if (mainFlock && form.main.flockSequence > 0) p.flockBase = form.main.flockSequence;
        else p.flockBase = common::SequenceCounterOf(ctx, form.rec.PROGHRDNUMB, FlockSequenceYear);
    }
}

// Brings the shown texts in line with numbers that were set in the record without going through a
// lookup.
void showCodes(DataContext& ctx, MultiLambForm& form, std::initializer_list<MultiField> fields)
{
    for (const MultiField f : fields) {
        const MultiCode* c = multiCode(f);
        presetNumber(ctx, form.rec.*c->number, form.LOC.*c->text);
    }
}

MultiOutcome refuse(UserPort& port, std::string_view text, MultiField focus)
{
    tellWarning(port, text);
    return MultiOutcome::refuse(focus);
}

// Positions count from 1. Whatever is neither 1 nor 2 gives the third part, so the caller checks
// the range first.
MultiField partField(std::uint8_t position)
{
    return position == 1 ? MultiField::IdentityPart1 : position == 2 ? MultiField::IdentityPart2 : MultiField::IdentityPart3;
}

// Looks for another holder of the lamb's identity, tattoo or tag. Nothing returned means none was
// found; otherwise the user has been told and the outcome names the field to return to. The main
// lamb is compared from the hand-over, the stored animals and rows by lookup.
std::optional<MultiOutcome> duplicates(DataContext& ctx, MultiLambForm& form, UserPort& port)
{
    const Row& r = form.rec;
    const LambHandOver& main = form.main;
    // A lamb that gets no master record skips these checks entirely.
    if (!makesMasterRecord(form.LOC.REQ.code)) return std::nullopt;
    const bool inserting = form.inserting();
    // A row being edited would otherwise find itself as the holder. A new row has no number yet
    // and passes 0.
    const Except except{0, 0, inserting ? 0 : r.MULTINUMB, true};
    const std::string mainIdentity(clip(main.identity));
    if (equalKeyText(r.PROGIDEN, main.identity))
        return refuse(port, identityHeldText(Holder::Lambing), MultiField::ReqCode);
    // Looked for in the main lamb's flock and in the lamb's own.
    for (const std::uint16_t flock : {main.lambFlock, r.PROGHRDNUMB}) {
        if (const auto d = identityHeld(ctx, flock, r.PROGIDEN, except))
            return refuse(port, identityHeldText(d->holder, inserting), MultiField::ReqCode);
    }
    const common::IdentityStructure& s = form.progeny.settings.identity;
    const bool byTattoo = clip(form.LOC.MIDM.code) == "001" || clip(form.LOC.CIDM.code) == "001";
    // A new row is checked on mark, year and sequence only when one of its identifications is by
    // tattoo, code "001". A stored row is checked when its structure uses one of these three
    // parts.
    const bool triple =
        clip(r.STRUCTIDNO) == "S" &&
        (inserting ? byTattoo : s.uses(IdentityPart::Mark) || s.uses(IdentityPart::Year) || s.uses(IdentityPart::Sequence));
    if (triple)
        if (const auto d = tripleHeld(ctx, r.PROGHDM, r.PROGYEAR, r.PROGSEQNUMB, except))
            return refuse(port, tripleHeldText(*d), MultiField::ReqCode);
    if (!clip(r.TATNUMB).empty()) {
        // The tattoo was tested for blank above; two lambs without one would otherwise count as
        // equal.
        if (equalKeyText(r.TATNUMB, main.tattoo))
            return refuse(port, tattooHeldText({Holder::Lambing, mainIdentity}), MultiField::Tattoo2);
        if (const auto d = tattooHeld(ctx, r.TATNUMB, except)) return refuse(port, tattooHeldText(*d), MultiField::Tattoo2);
    }
    // The dam's tag is compared for a new row only, and only if she has one, since two blank tags
    // would match.
    if (inserting && !clip(main.damTag).empty() && equalKeyText(main.damTag, r.PROGELTNUMB))
        return refuse(port, SameTagText, MultiField::Tag);
    if (!clip(r.PROGELTNUMB).empty()) {
        if (equalKeyText(r.PROGELTNUMB, main.lambTag))
            return refuse(port, tagHeldText({Holder::Lambing, mainIdentity}), MultiField::Tag);
        if (const auto d = tagHeld(ctx, r.PROGELTNUMB, except)) return refuse(port, tagHeldText(*d), MultiField::Tag);
    }
    return std::nullopt;
}

// The new row's proposed sequence number, taken again from the counter when
// another lamb or row holds it: quiet, for OK's checks and the save's scope.
void retakeProposedNumber(DataContext& ctx, MultiLambForm& form)
{
    Row& r = form.rec;
    // A stored row keeps its number, and a lamb without a master record has none to retake.
    if (!form.inserting() || !makesMasterRecord(form.LOC.REQ.code)) return;
    const Except except{0, 0, 0, true};
    // The test tells whether an identity is taken: by the main lamb, or by a holder in the main
    // lamb's flock or in this lamb's own. If nothing had to be retaken the record is left as it
    // is.
    if (!RetakeProposedSequences(ctx, form.progeny, form.facts(), form.target(), [&](std::string_view identity) {
            if (equalKeyText(identity, form.main.identity)) return true;
            for (const std::uint16_t flock : {form.main.lambFlock, r.PROGHRDNUMB})
                if (identityHeld(ctx, flock, identity, except)) return true;
            return false;
        }))
        return;
    // The retake changes the parts held in the form, so the record's identity fields must be
    // written again from them.
    StoreProgenyIdentityParts(form.progeny, form.LOC.REQ.code,
                              clip(form.LOC.MIDM.code) == "001" || clip(form.LOC.CIDM.code) == "001",
                              clip(r.STRUCTIDNO) == "S",
                              {&r.PROGIDEN, &r.PROGHDM, &r.PROGYEAR, &r.PROGSEQNUMB, &r.PROGSEQNOHRD});
}

}  // namespace

// Put together afresh at each call, so the identity builders see the registration, flock and
// identification as they stand at that moment. Pass it on directly rather than keeping it over a
// change of these fields.
LambFacts MultiLambForm::facts() const
{
    return {main.lambDate, rec.PROGHRDNUMB, LOC.REQ.code, LOC.MIDM.code, {}, main.sire, main.geneticDam};
}

// Either returns a hand-over, or none and the lambing form's field to go to. The lambing form
// itself must pass its checks before a lamb is added or edited, because the new form takes dates,
// identity and status from it.
ListOutcome multiLambButton(DataContext& ctx, LambingForm& form, UserPort& port, ListButton button,
                            std::uint32_t highlighted)
{
    const ADREP::Record& r = form.rec;
    // Further lambs are stored under the lambing's number, so there is nothing to attach them to
    // while it is 0.
    if (form.LOC.BNOTNUMB == 0) return {std::nullopt, LambField::ReqCode};
    if (button != ListButton::Insert && highlighted == 0) return {std::nullopt, LambField::MultiLambInsert};
    // Deleting takes nothing from the lambing form's fields, so an unfinished form doesn't stand
    // in its way.
    if (button != ListButton::Delete)
        if (const OkOutcome checked = CheckLambingOnOk(ctx, form, port); !checked.passed)
            return {std::nullopt, checked.focus};
    // A copy, not a link: later changes in the lambing form don't reach a lamb form that is
    // already open.
    LambHandOver h;
    h.lambing = form.LOC.BNOTNUMB;
    h.ownRows = form.ownRows;
    h.dam = form.dam.ANIMNUMB;
    h.breed = std::string(clip(r.BRDCODE));
    h.tattoo = std::string(clip(r.TATNUMB));
    h.identity = std::string(clip(r.PROGIDEN));
    h.damTag = assignString(r.DAMELTNUMB, 20);
    h.lambTag = assignString(r.PROGELTNUMB, 20);
    h.massDate = r.BRTWMEASDATE;
    h.heightDate = r.BRTHMEASDATE;
    h.lambDate = r.CALFDATE;
    h.sire = r.SIRENUMB;
    h.geneticDam = r.GDAMNUMB;
    h.yearSequence = form.progeny.yearSequence;
    h.flockSequence = form.progeny.flockSequence;
    h.massOperator = r.BRTMHOPRNUMB;
    h.heightOperator = r.BRTHHOPRNUMB;
    h.status = r.BRTSTATUS;
    h.colour = r.COLOUR;
    h.farmIdm = r.CALFIDM;
    h.officialIdm = r.MATIDM;
    h.damFlock = r.HRDNUMB;
    h.progenyBorn = r.PROGBORN;
    h.familySequence = form.progeny.familySequence;
    h.lambFlock = form.LOC.PROGFLKNUMB;
    h.aborted = form.LOC.ABORTED;
    return {std::move(h), LambField::None};
}

// Builds the form for a new row or for the stored one. No form is returned when the birth can't
// take another lamb or when something it depends on can't be read.
std::optional<MultiLambForm> openMultiLamb(DataContext& ctx, Request request, const LambHandOver& main,
                                           std::uint32_t row, std::string_view tagType, UserPort& port)
{
    if (main.lambing == 0 || main.dam == 0) return std::nullopt;
    MultiLambForm form;
    form.request = request;
    form.tagType = std::string(tagType);
    form.main = main;
    form.progeny.form = ProgenyForm::MultiLamb;
    // damOrTell is given the port for its message, so a missing dam is not reported again here.
    const auto dam = damOrTell(ctx, main.dam, port);
    if (!dam) return std::nullopt;
    form.dam = *dam;
    M& L = form.LOC;
    L.FLKNUMB = main.damFlock;
    L.FLKNAME = flockName(ctx, main.damFlock);
    const auto params = flockBreedParams(ctx, main.lambFlock, main.breed);
    if (!params) {
        tellWarning(port, paramsUnreadText(main.lambFlock, main.breed, common::readErrorText(ctx, ErrorCode::NoRecord)));
        return std::nullopt;
    }
    form.params = *params;
    form.progeny.settings = progenySettingsOf(*params);
    // Tag type "N" disables the reading button; the tag field itself is not changed by this.
    form.state(MultiField::TagButton).disabled = clip(tagType) == "N";
    L.MAINBRSCODE = codeOf(ctx, main.status);
    ResetProgenyIdentityParts(form.progeny);
    // The dates and operators open with their group or measurement, the
    // tattoo with an identification by tattoo.
    for (const MultiField f : {MultiField::Tattoo1, MultiField::Tattoo2, MultiField::Tattoo3, MultiField::PgDate,
                               MultiField::FgDate, MultiField::WaDate, MultiField::MassDate, MultiField::MassOperator,
                               MultiField::HeightDate, MultiField::HeightOperator})
        form.state(f).locked = true;

    if (form.inserting()) {
        form.progeny.familySequence = main.familySequence;
        // The one added stands for the main lamb. With 3 born and 1 further row, 1 + 1 is below 3
        // and the form opens; with 2 rows, 2 + 1 reaches 3 and it is refused.
        if (capturedRows(ctx, main).size() + 1 >= main.progenyBorn) {
            tellWarning(port, "There is already Lambing records for all the Progeny Born");
            return std::nullopt;
        }
        form.rec.PROGHRDNUMB = main.lambFlock;
        form.rec.BNOTNUMB = main.lambing;
        L.PHRDNAME = flockName(ctx, main.lambFlock);
        // The starting state is kept beside the record, so a caller can compare the two.
        form.asRead = form.rec;
        return form;
    }
    auto stored = ctx.access<ADCALM99>();
    stored->clear();
    stored.rec().MULTINUMB = row;
    // Number 0 belongs to no stored row and is turned away without a read.
    if (row == 0 || stored->fetch(ADMPLZ::MULTINUMBK) != 0) return std::nullopt;
    Row& r = form.rec;
    // The row as read is the baseline for updateIfUnchanged when the form is saved; the handlers
    // must change only the record, not this copy.
    r = form.asRead = stored.rec();
    L.REQ = codeTextOf(ctx, r.REQREGSTS);
    ProgenyIdentity& p = form.progeny;
    const bool registered = makesMasterRecord(L.REQ.code);
    // A lamb without a master record has no identity, name, groups or flock to keep, so these
    // fields are locked and not required.
    if (!registered) {
        ResetProgenyIdentityParts(p);
        for (const MultiField f : {MultiField::Identity, MultiField::Name, MultiField::PgCode, MultiField::FgCode,
                                   MultiField::WaCode, MultiField::Flock})
            form.state(f) = {true, false};
    } else {
        p.identityRequired = true;
        if (clip(r.STRUCTIDNO) == "S") {
            // The stored values must be put into the parts before the layout is made. A structure
            // other than "S" has no parts to show.
            PlaceStoredIdentityParts(p, r.PROGHDM, r.PROGYEAR, r.PROGSEQNUMB, r.PROGSEQNOHRD);
            LayoutProgenyIdentityParts(p);
        } else {
            ResetProgenyIdentityParts(p);
        }
        for (const MultiField f : {MultiField::Name, MultiField::PgCode, MultiField::FgCode, MultiField::WaCode})
            form.state(f).locked = false;
        form.state(MultiField::Flock) = {false, true};
    }
    showCodes(ctx, form, {MultiField::Gender, MultiField::LambStatus, MultiField::Colour, MultiField::FarmIdm,
                          MultiField::OfficialIdm, MultiField::HornPoll, MultiField::EyePigment});
    const bool mass = !r.BRTMASS.isZero();
    // The same rule as in acceptMultiMeasurement: date and operator are open and required exactly
    // when there is a value.
    form.state(MultiField::MassDate) = form.state(MultiField::MassOperator) = {!mass, mass};
    if (mass) L.BRTMHOPR = operatorTextOf(ctx, r.BRTMHOPRNUMB);
    const bool height = r.BRTHEIGHT != 0;
    form.state(MultiField::HeightDate) = form.state(MultiField::HeightOperator) = {!height, height};
    if (height) L.BRTHHOPR = operatorTextOf(ctx, r.BRTHHOPRNUMB);
    lockTattoo(form, clip(L.CIDM.code) == "001" || clip(L.MIDM.code) == "001");
    // The registration decided which fields this row has, so it can't be changed on a stored row;
    // the structure and name choices go with it.
    form.state(MultiField::ReqCode).locked = true;
    form.state(MultiField::Structure).disabled = true;
    form.state(MultiField::NameChoice).disabled = true;
    for (const GroupKind kind : {GroupKind::Production, GroupKind::Feeding, GroupKind::WhereIs}) {
        const GroupSide side = sideOf(form, kind);
        // The group dates are not taken from the row: the lambing date is shown for them. A group
        // that can't be found leaves text and date empty and the date locked.
        if (side.number == 0) continue;
        bool found = false;
        const CodeText text = groupTextOf(ctx, kind, side.number, &found);
        if (!found) continue;
        *side.text = text;
        *side.date = main.lambDate;
        form.state(side.dateField).locked = false;
    }
    L.PHRDNAME = flockName(ctx, r.PROGHRDNUMB);
    return form;
}

std::string multiLambTitle(const MultiLambForm& form)
{
    std::string title = std::string(form.inserting() ? "Add a Lambing Record for: " : "Edit Lambing Record for: ") +
                        std::string(clip(form.dam.IDENNUMB));
    if (!clip(form.dam.NAME).empty()) title += " - " + std::string(clip(form.dam.NAME));
    return title;
}

// Settles the flock first and then, for a new row that has not passed the checks, loads that
// flock's defaults for the breed. Both halves write to the record, so a change of flock replaces
// the defaults of the previous one.
MultiOutcome acceptMultiFlock(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, UserPort& port)
{
    Row& r = form.rec;
    M& L = form.LOC;
    // A flock of 0 that isn't required goes straight past the lookup.
    if (r.PROGHRDNUMB != 0 || form.state(MultiField::Flock).required) {
        bool found = false;
        L.PHRDNAME = flockName(ctx, r.PROGHRDNUMB, &found);
        if (!found) {
            // An unknown number opens the list. If the user leaves it without a choice the name is
            // cleared, so no name stands beside a number it doesn't belong to.
            const auto chosen = windows.choose(Lookup::SelFlock, {});
            if (!chosen) {
                L.PHRDNAME.clear();
                return MultiOutcome::refuse(MultiField::Flock);
            }
            r.PROGHRDNUMB = static_cast<std::uint16_t>(chosen->number);
            L.PHRDNAME = flockName(ctx, r.PROGHRDNUMB);
        }
    }
    // Loading the defaults again after the checks would overwrite what the user entered and the
    // checks accepted.
    if (!form.inserting() || L.OKCHECKED) return {};
    const auto params = flockBreedParams(ctx, r.PROGHRDNUMB, form.main.breed);
    if (!params)
        return refuse(port, paramsUnreadText(r.PROGHRDNUMB, form.main.breed,
                                             common::readErrorText(ctx, ErrorCode::NoRecord)),
                      MultiField::Flock);
    const HDHBT::Record& p = *params;
    form.params = p;
    form.progeny.settings = progenySettingsOf(p, form.progeny.settings);
    // Clears the bases and fills them from the rows captured for this flock; the fallbacks run at
    // the end, once the structure below has been stored, because they test it.
    findBases(ctx, form);
    r.STRUCTIDNO = p.STRUCTIDEN;
    r.STRUCTNAME = p.STRUCTNAME;
    r.BRTSTATUS = p.BRTSTATUS;
    r.CALFIDM = p.CALFIDM;
    r.MATIDM = p.MATIDM;
    r.HORNPOLL = p.HORNPOLL;
    r.EYEPIGMENT = p.EYEPIGMENT;
    r.PROGPGNUMB = p.KPGNUMB;
    r.PROGFGNUMB = p.KFGNUMB;
    // For an aborted main lamb the registration is preset to "003", the one multiLambOkChecks will
    // accept for a new row.
    if (form.main.aborted) presetCode(ctx, "REQC", "000", "003", r.REQREGSTS, L.REQ);
    showCodes(ctx, form, {MultiField::LambStatus, MultiField::FarmIdm, MultiField::OfficialIdm, MultiField::HornPoll,
                          MultiField::EyePigment});
    // The flock's parameters supply a production and a feeding group but no where-is code, so that
    // row stays as it is.
    for (const GroupKind kind : {GroupKind::Production, GroupKind::Feeding}) {
        const GroupSide side = sideOf(form, kind);
        bool found = false;
        const CodeText text = groupTextOf(ctx, kind, side.number, &found);
        if (!found) continue;
        *side.text = text;
        *side.date = form.main.lambDate;
    }
    baseFallbacks(ctx, form);
    return {};
}

// Looks the code up and then does what follows from it. For a new row the required registration
// does most: it decides which fields the lamb has, fills their defaults and may build its identity
// and name.
MultiOutcome acceptMultiCode(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, UserPort& port,
                             MultiField field)
{
    const MultiCode* c = multiCode(field);
    Row& r = form.rec;
    M& L = form.LOC;
    if (field == MultiField::EyePigment) {
        const std::string typed(trimmed(L.EYE.code));
        // Blank, "0" and "000" all mean no code yet and are accepted here without a lookup;
        // multiLambOkChecks refuses the missing number later.
        if (numberIn(typed) == 0) {
            L.EYE = {};
            r.EYEPIGMENT = 0;
            form.state(field).required = false;
            return {};
        }
    }
    // Put into its stored form first, so that the comparison with "003" works on a uniform code.
    if (field == MultiField::ReqCode) {
        L.REQ.code = threeDigits(L.REQ.code);
        // A lamb that is to be registered needs a flock, whose parameters give its structure and
        // defaults. "003" does without one.
        if (!clip(L.REQ.code).empty() && clip(L.REQ.code) != "003" && r.PROGHRDNUMB == 0)
            return MultiOutcome::refuse(MultiField::Flock);
        // The gender presets the registration and is locked once the registration is accepted, so
        // it has to be entered before.
        if (clip(L.GEN.code).empty()) return MultiOutcome::refuse(MultiField::Gender);
    }
    if (!lookUp(ctx, windows, form, *c)) return MultiOutcome::refuse(field);
    // The derived defaults belong to a new row and to the time before OK; afterwards a code is
    // merely checked.
    const bool insertWork = form.inserting() && !L.OKCHECKED;
    switch (field) {
        case MultiField::Gender: {
            const std::string code(clip(L.GEN.code));
            if (!insertWork || code.empty()) return {};
            if (!codeIn(code, {"000", "001", "002"})) return refuse(port, LambGenderText, MultiField::Gender);
            // Without a gender the lamb is preset to "003". "001" takes the flock's HEIFREQREG and
            // "002" its BULLREQREG.
            if (code == "000") {
                presetCode(ctx, "REQC", "000", "003", r.REQREGSTS, L.REQ);
            } else {
                const std::uint16_t preset = code == "001" ? form.params.HEIFREQREG : form.params.BULLREQREG;
                // A flock without such a preset, or one whose code can't be read, leaves the
                // registration as it was.
                if (preset != 0)
                    if (const CodeText text = codeTextOf(ctx, preset); !text.code.empty()) {
                        r.REQREGSTS = preset;
                        L.REQ = text;
                    }
            }
            return {};
        }
        case MultiField::ReqCode:
            break;
        case MultiField::FarmIdm:
        case MultiField::OfficialIdm: {
            const bool official = field == MultiField::OfficialIdm;
            if ((official ? r.MATIDM : r.CALFIDM) == 0) return {};
            const std::string own(clip(official ? L.MIDM.code : L.CIDM.code));
            const std::string other(clip(official ? L.CIDM.code : L.MIDM.code));
            // Identification by tattoo opens the tattoo fields, and a tattoo is built unless its
            // first part is already there, so re-entering the code doesn't replace one.
            if (makesMasterRecord(L.REQ.code) && own == "001") {
                lockTattoo(form, true);
                if (clip(form.progeny.tattoo[0]).empty())
                    BuildProgenyTattoo(ctx, port, form.progeny, form.facts(), form.target());
                return official ? MultiOutcome::moveTo(MultiField::Tattoo2) : MultiOutcome{};
            }
            // The tattoo is still needed while the other of the two identifications is by tattoo,
            // so changing just one of them must not clear it.
            if (makesMasterRecord(L.REQ.code) && other == "001") return {};
            clearTattoo(form);
            return official ? MultiOutcome::moveTo(MultiField::HornPoll) : MultiOutcome{};
        }
        case MultiField::HornPoll:
            // These three codes are refused while the data is entered; after the checks have
            // passed the code is not questioned again.
            if (r.HORNPOLL != 0 && !L.OKCHECKED && codeIn(L.HOR.code, {"004", "005", "006"}))
                return refuse(port, HornPollAtLambingText, MultiField::HornPoll);
            return {};
        default:
            return {};
    }
    if (!insertWork) return {};
    // The required registration: what the lamb's record is to be.
    ProgenyIdentity& p = form.progeny;
    const bool discarded = clip(L.REQ.code) == "003";
    const std::string breed(clip(form.main.breed));
    // "003" means no master record, so everything that would describe one is emptied and locked,
    // including what an earlier registration had filled in.
    if (discarded) {
        r.STRUCTIDNO = "F";
        form.state(MultiField::Structure).disabled = true;
        ResetProgenyIdentityParts(p);
        r.PROGIDEN.clear();
        form.state(MultiField::Identity).locked = true;
        r.STRUCTNAME = "F";
        r.PROGNAME.clear();
        form.state(MultiField::NameChoice).disabled = true;
        form.state(MultiField::Name).locked = true;
        clearTattoo(form);
        L.PPG = L.PFG = L.PWA = {};
        L.PPGDATE = L.PFGDATE = L.PWADATE = Date();
        r.PROGPGNUMB = r.PROGFGNUMB = 0;
        r.PROGWISA = 0;
        for (const MultiField f : {MultiField::PgCode, MultiField::PgDate, MultiField::FgCode, MultiField::FgDate,
                                   MultiField::WaCode, MultiField::WaDate})
            form.state(f) = {true, false};
        // A flock number must not remain either, which is why the registration test at the top
        // exempts "003" from needing one.
        r.PROGHRDNUMB = 0;
        L.PHRDNAME.clear();
        form.state(MultiField::Flock).locked = true;
        form.state(MultiField::TagButton).disabled = true;
        form.state(MultiField::Tag).locked = true;
    } else {
        r.STRUCTIDNO = form.params.STRUCTIDEN;
        form.state(MultiField::Structure).disabled = false;
        // Set before the structure is accepted below, so that the identity parts are laid out for
        // an identity that must be given.
        p.identityRequired = true;
        r.STRUCTNAME = form.params.STRUCTNAME;
        form.state(MultiField::NameChoice).disabled = false;
        form.state(MultiField::Name).locked = false;
        for (const MultiField f : {MultiField::PgCode, MultiField::FgCode, MultiField::WaCode})
            form.state(f).locked = false;
        form.state(MultiField::Flock) = {false, true};
        // A blank code passes the flock test above and can then be chosen from the list. The lamb
        // in that case gets the dam's flock.
        if (r.PROGHRDNUMB == 0) {
            r.PROGHRDNUMB = L.FLKNUMB;
            L.PHRDNAME = L.FLKNAME;
        }
        form.state(MultiField::TagButton).disabled = clip(form.tagType) == "N";
        form.state(MultiField::Tag).locked = false;
    }
    // A lamb starts with the main lamb's colour, whatever the registration; the user can change it
    // afterwards.
    r.COLOUR = form.main.colour;
    showCodes(ctx, form, {MultiField::LambStatus, MultiField::Colour});
    if (discarded) {
        if (!breed.empty()) {
            std::uint16_t idm = 0;
            CodeText text;
            // Read into temporaries first, so both identifications change together or, if no "999"
            // exists for the breed, both stay.
            presetCode(ctx, "IDMC", breed, "999", idm, text);
            if (idm != 0) {
                r.CALFIDM = r.MATIDM = idm;
                L.CIDM = L.MIDM = text;
            }
        }
        presetCode(ctx, "HORC", "000", "999", r.HORNPOLL, L.HOR);
        presetCode(ctx, "EYEC", breed, "999", r.EYEPIGMENT, L.EYE);
    } else {
        showCodes(ctx, form, {MultiField::FarmIdm, MultiField::OfficialIdm});
        for (const GroupKind kind : {GroupKind::Production, GroupKind::Feeding, GroupKind::WhereIs}) {
            const GroupSide side = sideOf(form, kind);
            // The groups came from the flock's defaults or from the user. One without a date gets
            // the lambing date, and a row without a group loses its date and has the field locked.
            if (side.number != 0) {
                if (side.date->isNull()) *side.date = form.main.lambDate;
                form.state(side.dateField).locked = false;
            } else {
                form.state(side.dateField).locked = true;
                *side.date = Date();
            }
        }
    }
    // Must follow the presets above, since these may have changed either identification. One of
    // the two by tattoo is enough to open the fields.
    lockTattoo(form, clip(L.CIDM.code) == "001" || clip(L.MIDM.code) == "001");
    MultiOutcome outcome = MultiOutcome::moveTo(discarded ? MultiField::Colour : MultiField::Structure);
    // With a structure name and no identity yet, the two following fields are accepted on the
    // user's behalf. A refusal by either takes the place of the normal next focus.
    if (!clip(r.STRUCTNAME).empty() && clip(r.PROGIDEN).empty() && !discarded) {
        const MultiOutcome structure = acceptMultiStructure(ctx, form, port);
        if (!structure.passed) outcome = structure;
        else if (const MultiOutcome name = acceptMultiNameChoice(ctx, form); !name.passed) outcome = name;
    }
    // The identity, groups and states set above rest on these three, so they can't be changed
    // under them. The OK checks unlock the registration again where another one is needed.
    for (const MultiField f : {MultiField::Flock, MultiField::Gender, MultiField::ReqCode}) form.state(f).locked = true;
    return outcome;
}

// Proposes the identity parts once a registration exists, since it decides whether the lamb gets
// an identity at all.
MultiOutcome acceptMultiStructure(DataContext& ctx, MultiLambForm& form, UserPort& port)
{
    if (clip(form.LOC.REQ.code).empty()) return MultiOutcome::refuse(MultiField::ReqCode);
    if (form.inserting() && !form.LOC.OKCHECKED)
        FillProgenyIdentityParts(ctx, port, form.progeny, form.facts(), form.target(), true);
    return {};
}

MultiOutcome acceptMultiNameChoice(DataContext& ctx, MultiLambForm& form)
{
    // The family sequence is part of a name of structure "S" only; for another structure a number
    // left over from before is removed.
    if (clip(form.rec.STRUCTNAME) != "S") {
        form.rec.FAMSEQNUMB = 0;
        return {};
    }
    // A name typed by the user is kept; the builder runs for an empty one and returns the sequence
    // it used through the pointer.
    if (form.inserting() && clip(form.rec.PROGNAME).empty() && !form.LOC.OKCHECKED)
        BuildProgenyName(ctx, form.progeny, form.facts(), form.target(), &form.rec.FAMSEQNUMB);
    return {};
}

// Formats the typed part until OK has passed; after that the stored identity must stay as it was
// checked.
MultiOutcome acceptMultiIdentityPart(DataContext& ctx, MultiLambForm& form, UserPort& port, std::uint8_t position)
{
    if (!form.LOC.OKCHECKED)
        FormatProgenyIdentityPart(ctx, port, form.progeny, form.facts(), form.target(), position);
    return {};
}

MultiOutcome acceptMultiTattooPart(MultiLambForm& form, UserPort& port)
{
    // The third part is tested before the number is put together, so a refused one doesn't get
    // into the record.
    if (const auto refusal = tattooSequenceRefusal(form.progeny.tattoo[2]))
        return refuse(port, *refusal, MultiField::Tattoo3);
    const auto& [t1, t2, t3] = form.progeny.tattoo;
    // Parts "AB", "5" and "012" give "AB5012". With a part still missing, the number already in
    // the record stays.
    if (!clip(t1).empty() && !clip(t2).empty() && !clip(t3).empty())
        form.rec.TATNUMB = assignString(std::string(clip(t1)) + std::string(clip(t2)) + std::string(clip(t3)), 12);
    return {};
}

// Works like the lambing form's group rows, but the date follows the lambing date alone: a newborn
// has no earlier group to compare with.
MultiOutcome acceptMultiGroupCode(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, GroupKind kind)
{
    GroupSide side = sideOf(form, kind);
    if (clip(side.text->code).empty()) form.state(side.code).required = false;
    std::uint32_t number = side.number;
    const bool chosen = lambing::acceptGroupCode(ctx, windows, kind, *side.text, number);
    // Kept even when the choice is refused, so record and lookup agree on the number.
    setGroupNumber(form.rec, kind, number);
    if (!chosen) {
        if (kind == GroupKind::Feeding) *side.date = Date();
        return MultiOutcome::refuse(side.code);
    }
    if (number == 0) {
        *side.date = Date();
        form.state(side.dateField).locked = true;
        return MultiOutcome::moveTo(side.next);
    }
    // A changed production or feeding group starts on the day of lambing again, while a where-is
    // date the user has entered survives a change of code.
    if (kind != GroupKind::WhereIs || side.date->isNull()) *side.date = form.main.lambDate;
    form.state(side.dateField).locked = false;
    if (kind != GroupKind::Feeding) form.state(side.dateField).required = true;
    return MultiOutcome::moveTo(side.dateField);
}

MultiOutcome acceptMultiGroupDate(MultiLambForm& form, UserPort& port, GroupKind kind)
{
    const GroupSide side = sideOf(form, kind);
    if (const auto refusal = groupDateRefusal(kind, *side.date, form.main.lambDate))
        return refuse(port, *refusal, side.dateField);
    return {};
}

// Serves both mass and height. A value opens its date and operator and, for a new row, fills them;
// zero clears and locks them. The range check comes last and can send the user back to the value.
MultiOutcome acceptMultiMeasurement(DataContext& ctx, MultiLambForm& form, bool mass)
{
    Row& r = form.rec;
    M& L = form.LOC;
    const bool set = mass ? !r.BRTMASS.isZero() : r.BRTHEIGHT != 0;
    Date& date = mass ? r.BRTWMEASDATE : r.BRTHMEASDATE;
    std::uint16_t& op = mass ? r.BRTMHOPRNUMB : r.BRTHHOPRNUMB;
    CodeText& opText = mass ? L.BRTMHOPR : L.BRTHHOPR;
    const MultiField dateField = mass ? MultiField::MassDate : MultiField::HeightDate;
    const MultiField opField = mass ? MultiField::MassOperator : MultiField::HeightOperator;
    MultiOutcome outcome;
    if (set) {
        form.state(dateField) = {false, true};
        form.state(opField) = {false, true};
        if (form.inserting()) {
            if (date.isNull()) {
                // The first date present is used. For the height that is the main lamb's height
                // date, then this lamb's own weighing, then the lambing: with no main height date
                // and a weighing on 5 May it becomes 5 May.
                const std::array<Date, 3> defaults =
                    mass ? std::array<Date, 3>{form.main.massDate, form.main.lambDate, Date()}
                         : std::array<Date, 3>{form.main.heightDate, r.BRTWMEASDATE, form.main.lambDate};
                for (const Date d : defaults)
                    if (!d.isNull()) {
                        date = d;
                        break;
                    }
            }
            // Further lambs are presumed measured by whoever measured the main lamb. If no one is
            // known for the height, the operator of this lamb's weighing is used, so the mass
            // should be accepted before the height.
            if (op == 0) {
                const std::uint16_t byDefault = mass ? form.main.massOperator : form.main.heightOperator;
                if (byDefault != 0) {
                    op = byDefault;
                    bool found = false;
                    const CodeText text = operatorTextOf(ctx, byDefault, &found);
                    if (found) opText = text;
                } else if (!mass && r.BRTMHOPRNUMB != 0) {
                    op = r.BRTMHOPRNUMB;
                    opText = L.BRTMHOPR;
                }
            }
        }
        // Unlike the lambing form, this goes to the date even when one was already there.
        outcome = MultiOutcome::moveTo(dateField);
    } else {
        date = Date();
        op = 0;
        opText = {};
        form.state(dateField) = {true, false};
        form.state(opField) = {true, false};
        outcome = MultiOutcome::moveTo(mass ? MultiField::Height : MultiField::Tag);
    }
    // Checked on a copy in the table's buffer, so the form's own record isn't touched by it.
    auto row = ctx.access<ADREP01B>();
    row.rec() = r;
    if (row->validateField((mass ? ADMPL::BRTMASS : ADMPL::BRTHEIGHT).index + 1, false) != 0)
        return MultiOutcome::refuse(mass ? MultiField::Mass : MultiField::Height);
    return outcome;
}

// Both are measurements rather than evaluations, hence the fixed false; the date is judged against
// the lambing date.
MultiOutcome acceptMultiMeasureDate(MultiLambForm& form, UserPort& port, bool mass)
{
    const Date date = mass ? form.rec.BRTWMEASDATE : form.rec.BRTHMEASDATE;
    if (const auto refusal = measureDateRefusal(false, date, form.main.lambDate))
        return refuse(port, *refusal, mass ? MultiField::MassDate : MultiField::HeightDate);
    return {};
}

MultiOutcome acceptMultiOperator(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, UserPort& port,
                                 bool mass)
{
    const MultiField field = mass ? MultiField::MassOperator : MultiField::HeightOperator;
    std::uint16_t& op = mass ? form.rec.BRTMHOPRNUMB : form.rec.BRTHHOPRNUMB;
    CodeText& text = mass ? form.LOC.BRTMHOPR : form.LOC.BRTHHOPR;
    // The number is a reference into the record and may be changed by this call, so the
    // responsibility below is tested on the operator finally settled.
    if (!acceptOperator(ctx, windows, text, op, form.state(field).required)) return MultiOutcome::refuse(field);
    if (op != 0 &&
        !holdsResponsibility(ctx, op, mass ? "012" : "013", MultiLambProcedure, mass ? 3 : 4,
                             mass ? "Unable the read Mass Measurement System Code record"
                                  : "Unable the read Height Measurement System Code record"))
        return refuse(port,
                      mass ? "This Operator does not have the Mass Measurement Responsibility"
                           : "This Operator does not have the Height Measurement Responsibility",
                      field);
    return {};
}

// No reading leaves the mass unchanged, and the user still lands on the field.
MultiOutcome applyMultiScaleMass(MultiLambForm& form, std::optional<Decimal> mass)
{
    if (mass) form.rec.BRTMASS = *mass;
    return MultiOutcome::moveTo(MultiField::Mass);
}

// A failed read empties the tag. A successful one may also bring a sequence, which then replaces
// the identity as a whole without going through its parts.
MultiOutcome applyMultiTagRead(MultiLambForm& form, const std::optional<TagRead>& read)
{
    if (!read) {
        form.rec.PROGELTNUMB.clear();
    } else {
        if (!clip(read->sequence).empty()) form.rec.PROGIDEN = assignString(read->sequence, 14);
        form.rec.PROGELTNUMB = assignString(read->tag, 24);
    }
    return MultiOutcome::moveTo(MultiField::Tag);
}

// Tells which list to open, or the field to visit first, or nothing for a field without a list. A
// form opened neither to insert nor to change offers no list.
MultiLookupCall multiLookupFor(MultiLambForm& form, MultiField field)
{
    if (!form.inserting() && !form.changing()) return {};
    M& L = form.LOC;
    switch (field) {
        case MultiField::Flock: return {Lookup::SelFlock, {}};
        case MultiField::PgCode: return {Lookup::SelProductionGroup, {}};
        case MultiField::FgCode: return {Lookup::SelFeedingGroup, {}};
        case MultiField::WaCode: return {Lookup::SelUserCode, categoryFilter("WIA")};
        case MultiField::MassOperator:
        case MultiField::HeightOperator: return {Lookup::SelFlockOperator, {}};
        default: break;
    }
    const MultiCode* c = multiCode(field);
    if (!c) return {};
    if (field == MultiField::ReqCode) {
        // The same order as in acceptMultiCode, flock and then gender, so the list can't be used
        // to get round what typing the code would require.
        L.REQ.code = threeDigits(L.REQ.code);
        if (!clip(L.REQ.code).empty() && clip(L.REQ.code) != "003" && form.rec.PROGHRDNUMB == 0)
            return {std::nullopt, {}, MultiField::Flock};
        if (clip(L.GEN.code).empty()) return {std::nullopt, {}, MultiField::Gender};
    }
    return {Lookup::SelSystemCode, categoryFilter(c->category, c->lambingBreed ? std::string(clip(form.main.breed)) : "000")};
}

// Takes the chosen number and text into the form and no more; defaults, locks and the next focus
// come from the field's accept function.
void takeMultiChosen(DataContext& ctx, MultiLambForm& form, MultiField field, const Chosen& chosen)
{
    Row& r = form.rec;
    M& L = form.LOC;
    switch (field) {
        case MultiField::Flock:
            r.PROGHRDNUMB = static_cast<std::uint16_t>(chosen.number);
            L.PHRDNAME = flockName(ctx, r.PROGHRDNUMB);
            return;
        case MultiField::PgCode:
        case MultiField::FgCode:
        case MultiField::WaCode: {
            const GroupKind kind = field == MultiField::PgCode   ? GroupKind::Production
                                   : field == MultiField::FgCode ? GroupKind::Feeding
                                                                 : GroupKind::WhereIs;
            // Written first, so that the side fetched afterwards carries the new number.
            setGroupNumber(r, kind, chosen.number);
            GroupSide side = sideOf(form, kind);
            *side.text = {chosen.code, chosen.description};
            if (kind == GroupKind::Feeding) *side.date = form.main.lambDate;
            return;
        }
        case MultiField::MassOperator:
        case MultiField::HeightOperator: {
            const bool mass = field == MultiField::MassOperator;
            (mass ? r.BRTMHOPRNUMB : r.BRTHHOPRNUMB) = static_cast<std::uint16_t>(chosen.number);
            (mass ? L.BRTMHOPR : L.BRTHHOPR) = {chosen.code, chosen.description};
            return;
        }
        default:
            break;
    }
    if (const MultiCode* c = multiCode(field)) {
        r.*c->number = static_cast<std::uint16_t>(chosen.number);
        L.*c->text = {chosen.code, chosen.description};
    }
}

// Runs the checks from the simple to the costly and stops at the first that fails. Missing codes
// come first, then combinations of codes, then the identity, and last the search for duplicates,
// which needs the identity already stored in the record.
MultiOutcome multiLambOkChecks(DataContext& ctx, MultiLambForm& form, UserPort& port)
{
    Row& r = form.rec;
    M& L = form.LOC;
    const struct {
        std::uint16_t number;
        MultiField field;
    } required[] = {
        {r.REQREGSTS, MultiField::ReqCode}, {r.BRTSTATUS, MultiField::LambStatus},
        {r.GENDER, MultiField::Gender},     {r.COLOUR, MultiField::Colour},
        {r.CALFIDM, MultiField::FarmIdm},   {r.MATIDM, MultiField::OfficialIdm},
        {r.HORNPOLL, MultiField::HornPoll}, {r.EYEPIGMENT, MultiField::EyePigment},
    };
    // The first missing code in the order of the table gets the focus, without a message.
    for (const auto& c : required)
        if (c.number == 0) return MultiOutcome::refuse(c.field);
    const bool registered = makesMasterRecord(L.REQ.code);
    if (registered && clip(r.STRUCTIDNO) == "S") {
        if (!flockBreedParams(ctx, r.PROGHRDNUMB, form.main.breed))
            return refuse(port, noFlockBreedText(r.PROGHRDNUMB, form.main.breed), MultiField::Flock);
        const common::IdentityStructure& s = form.progeny.settings.identity;
        // Positions count from 1 and the parts from 0: a year in position 2 is compared with
        // parts[1] and a refusal goes to IdentityPart2. Position 0 means the structure has no
        // year.
        const std::uint8_t at = s.positionOf(IdentityPart::Year);
        if (at > 0) {
            // A position beyond the parts counts as an empty year, which keeps the index in range;
            // a mismatch then has no field to return to.
            const std::string part = at <= common::IdentityPositions ? form.progeny.parts[at - 1] : std::string();
            if (!equalKeyText(identityYear(form.main.lambDate, s.lengthOf(IdentityPart::Year)), part))
                return refuse(port, YearComponentText, at <= common::IdentityPositions ? partField(at) : MultiField::None);
        }
    }
    // For this breed and registration, eye code "999" is accepted only together with an abortion
    // status.
    if (clip(L.REQ.code) == "001" && equalKeyText(form.main.breed, "SIM") && clip(L.EYE.code) == "999" &&
        !abortionStatus(L.BRS.code))
        return refuse(port, EyeAbortionText, MultiField::EyePigment);
    // Lambs of one birth must belong to the same group of statuses. Equal codes pass at once, and
    // a main status without a group, 0, sets no condition.
    const char mainGroup = statusGroup(L.MAINBRSCODE);
    if (!equalKeyText(L.BRS.code, L.MAINBRSCODE) && mainGroup != 0 && statusGroup(L.BRS.code) != mainGroup)
        return refuse(port,
                      "The Lamb Status of this Lamb is not compatible\rwith the Lamb Status of the Main Lamb "
                      "record...\r\rIf the Main Lamb was an Abortion before 7 months\rthen the other Lambs born must "
                      "also be an Abortion\rbefore 7 months for example !",
                      MultiField::LambStatus);
    if (clip(L.BRS.code) == "011") {
        // Such an early abortion is expected to have gender "000" and horn status "999". Other
        // codes are allowed if the user confirms them; a no leads back to the field.
        if (clip(L.GEN.code) != "000" &&
            !askWarning(port, "This is an Abortion before 7 Months...\r are you Positive about the Gender...\r\r      "
                              "Accept the Gender Code"))
            return MultiOutcome::refuse(MultiField::Gender);
        if (clip(L.HOR.code) != "999" &&
            !askWarning(port, "   This is an Abortion before 7 Months...\r are you Positive about the Horn/Poll "
                              "status...\r\r   Accept the Horn/Poll status Code"))
            return MultiOutcome::refuse(MultiField::HornPoll);
    }
    // Gender "000" is reserved for the statuses that allow a lamb without one, so the status is
    // what gets the focus.
    if (clip(L.GEN.code) == "000" && !statusOfNoGender(L.BRS.code))
        return refuse(port, NoGenderStatusText, MultiField::LambStatus);
    if (registered && !liveStatus(L.BRS.code)) {
        // A lamb not born alive gets no master record: the registration,
        // locked since it was chosen before the lamb's status was known,
        // opens again, for "003".
        if (form.inserting()) {
            form.state(MultiField::ReqCode).locked = false;
            return refuse(port, LiveStatusText, MultiField::ReqCode);
        }
        return refuse(port, LiveStatusText, MultiField::LambStatus);
    }
    // A number the form proposed that another form's lamb took since is not
    // the user's to mend: the lamb takes the next one free (again inside the
    // save's scope, where it is told once stored).
    retakeProposedNumber(ctx, form);
    // Carries the parts, including a number just retaken, into the record. The duplicate search
    // below reads the record and would otherwise test the old identity.
    StoreProgenyIdentityParts(form.progeny, L.REQ.code, clip(L.MIDM.code) == "001" || clip(L.CIDM.code) == "001",
                              clip(r.STRUCTIDNO) == "S",
                              {&r.PROGIDEN, &r.PROGHDM, &r.PROGYEAR, &r.PROGSEQNUMB, &r.PROGSEQNOHRD});
    // The rule applies to new rows: with an aborted main lamb the registration must be "003" and
    // the status an abortion. The registration is locked by now, so it is opened before the user
    // is sent to it.
    if (form.inserting() && form.main.aborted) {
        if (clip(L.REQ.code) != "003") {
            form.state(MultiField::ReqCode).locked = false;
            return refuse(port, LactatingRegistrationText, MultiField::ReqCode);
        }
        if (!abortionStatus(L.BRS.code)) return refuse(port, LactatingStatusText, MultiField::LambStatus);
    }
    if (const auto refused = duplicates(ctx, form, port)) return *refused;
    // From here on the handlers leave the derived values alone; a save that fails takes this back.
    L.OKCHECKED = true;
    return {};
}

// Returns 0 once the row is stored, and also when the form was opened neither to insert nor to
// change. Any other value means that nothing was committed. The lambing number, row number and
// insert lie in one write scope, so they are settled together.
int saveMultiLamb(DataContext& ctx, MultiLambForm& form)
{
    if (!form.inserting() && !form.changing()) return 0;
    std::uint32_t lambing = form.main.lambing;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, MultiLambProcedure, 1, ADREP01B_decl.label);
    // A proposed number another station's row took since OK's checks.
    retakeProposedNumber(ctx, form);
    // What is stored; the form keeps what the user typed until it is.
    Row r = form.rec;
    int rc = 0;
    if (form.inserting()) {
        // A form's first row takes its number afresh when another form's rows
        // (or a lambing completed meanwhile) stand under it.
        if (form.main.ownRows.empty()) {
            bool taken = false;
            auto stored = ctx.access<ADCALF99>();
            stored->clear();
            stored.rec().BNOTNUMB = lambing;
            // A completed lambing under this number is enough; the captured rows are read only if
            // there is none.
            taken = stored->fetch(ADREPZ::BNOTNUMBK) == 0;
            if (!taken) {
                auto rows = ctx.access<ADCALM99>();
                rows->clear();
                rows.rec().BNOTNUMB = lambing;
                rows->setRange(ADMPLZ::BNOTNUMBPROGIDENK, 1);
                taken = rows->next() == 0;
            }
            if (taken) lambing = nextLambingNumber(ctx, MultiLambProcedure, 2);
        }
        r.BNOTNUMB = lambing;
        auto last = ctx.access<ADCALM99>();
        last->clear();
        last->setOrder(ADMPLZ::MULTINUMBK);
        // Going back from the end of the key gives the highest number. If that is 41 the new row
        // gets 42; an empty table reports NoRecord and starts at 1. Other read failures go to the
        // error handler, since a number guessed from them could collide.
        const int read = last->previous();
        if (read != 0 && read != ErrorCode::NoRecord)
            common::GLOBALERRORHANDLER(ctx, MultiLambProcedure, 2, 1, read, ADREP01B_decl.label,
                                       common::readErrorText(ctx, read), "Unable to read ADCALM99 Table");
        r.MULTINUMB = read == 0 ? last.rec().MULTINUMB + 1 : 1;
        auto row = ctx.access<ADREP01B>();
        row->clear();
        row.rec() = r;
        // The row is inserted only if the whole record is valid; the first failing result is the
        // one returned.
        rc = row->validateRecord(true);
        if (rc == 0) rc = row->insert();
    } else {
        auto row = ctx.access<ADREP01B>();
        row->clear();
        row.rec().MULTINUMB = r.MULTINUMB;
        // The row is read again inside the scope, because it may have been deleted while the form
        // was open.
        if (row->fetch(ADMPL::MULTINUMBK) != 0) {
            rc = ctx.errors().recordDeleted(ADREP01B_decl.label);
        } else {
            row.rec() = r;
            rc = row->validateRecord(true);
            // The form's row as first read is handed over for comparison, so changes made by
            // someone else since then are not silently overwritten.
            if (rc == 0) rc = ctx.relate<ADREP01B>().updateIfUnchanged(&form.asRead);
        }
    }
    if (rc == 0) common::commitOrHalt(scope, ctx, MultiLambProcedure, 1, ADREP01B_decl.label);
    if (rc != 0) {
        // The checks must be passed again before the next attempt, and the handlers resume their
        // work on the values meanwhile.
        form.LOC.OKCHECKED = false;
        return rc;
    }
    // The form takes the stored values only after the commit. The lambing number may differ from
    // the one handed over, and adoptMultiLamb passes it on.
    form.main.lambing = lambing;
    form.rec = form.asRead = r;
    // Told after the commit, so the user doesn't hear of a number that was not stored; clearing
    // the mark keeps it from being told again.
    if (!form.progeny.retakenFrom.empty()) {
        tellWarning(ctx.errors().port(), common::sequenceRetakenText(clip(r.PROGIDEN)));
        form.progeny.retakenFrom.clear();
    }
    return 0;
}

// Asks first, with No as the default button, so a hasty key press deletes nothing. False covers a
// no from the user, a row already gone and a failed removal; after true the caller still has to
// call forgetMultiLamb.
bool deleteMultiLamb(DataContext& ctx, std::uint32_t row, UserPort& port)
{
    if (port.message("Are you sure you want to delete the highlighted record?", "Confirm Delete...", Icon::Question,
                     Button::Yes | Button::No, Button::No) != Button::Yes)
        return false;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, MultiLambProcedure, 1, ADREP01B_decl.label);
    auto r = ctx.access<ADREP01B>();
    r->clear();
    r.rec().MULTINUMB = row;
    if (r->fetch(ADMPL::MULTINUMBK) != 0) return false;
    if (r->remove() != 0) return false;
    common::commitOrHalt(scope, ctx, MultiLambProcedure, 1, ADREP01B_decl.label);
    return true;
}

void adoptMultiLamb(LambingForm& form, const MultiLambForm& multi)
{
    // Row number 0 means the form was left without a save, so there is nothing to take over.
    if (multi.rec.MULTINUMB == 0) return;
    // Both places in the lambing form get the number: the next hand-over reads it from the locals,
    // and the record must agree with the rows stored under it.
    form.LOC.BNOTNUMB = form.rec.BNOTNUMB = multi.rec.BNOTNUMB;
    // An edited row is in the list already and must not be entered twice.
    if (std::find(form.ownRows.begin(), form.ownRows.end(), multi.rec.MULTINUMB) == form.ownRows.end())
        form.ownRows.push_back(multi.rec.MULTINUMB);
    // The sequences proposed for a new row are kept under its number. Editing a row proposes none,
    // so earlier entries stay as they are.
    if (multi.inserting())
        form.rowProposals[multi.rec.MULTINUMB] = {multi.progeny.proposedYearSequence,
                                                  multi.progeny.proposedFlockSequence};
}

// A number that isn't there changes nothing. The lambing number is kept even when the last row
// goes; with the list then empty, capturedRows finds none and the next insert tests the number
// afresh.
void forgetMultiLamb(LambingForm& form, std::uint32_t row)
{
    form.ownRows.erase(std::remove(form.ownRows.begin(), form.ownRows.end(), row), form.ownRows.end());
    form.rowProposals.erase(row);
}

}  // namespace vlk::lambing
