/*
 * Completes the lambing form: a new lambing is stored together with the animals, counters,
 * measurements and group history it touches, while a changed one rewrites its lambing record
 * alone. For a new one, completeLambing settles the family questions first, then opens one write
 * scope in which it compares the dam with what the form read, looks for identities taken
 * meanwhile, and writes everything up to a single commit. A Completion object travels through the
 * writing steps; updateDam refreshes the dam's family in it, so it has to run before registerLamb.
 * Warnings gathered on the way are shown after the scope has closed. closeLambing removes the
 * working rows of a form that ends without being stored.
 */
#include "lambing/lambingcompletion.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "common/animal/breedcomposition.h"
#include "common/animal/growth.h"
#include "common/animal/grouphistory.h"
#include "common/animal/identitystructure.h"
#include "common/animal/reprocounters.h"
#include "common/animalparent.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "lambing/lambduplicates.h"
#include "lambing/lambingfields.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

// Stands in for a single table's label when the scope of a new lambing, which writes to many
// tables, fails to start or commit.
constexpr std::string_view kTables = "13-Tables";
// Marks the barren text inside the dam's remarks; updateDam hands it to STRIPMEMOTEXT when her
// barren state is lifted.
constexpr std::string_view kBarrenTag = "\"/ Reason(s) for marking an Animal Barren:";

// Reads the leading digits of a sequence number: "0042" gives 42 and "12A" gives 12. Blank text,
// text starting with a non-digit and a number too large for 32 bits all give 0, because from_chars
// then leaves the value untouched.
std::uint32_t numberIn(std::string_view text)
{
    const std::string_view t = trimmed(text);
    std::uint32_t value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// Passes over a zero return code and reports any other through the global error handler, with the
// step number telling which write failed. Callers carry on as if the write had succeeded, so they
// count on the handler not returning.
void haltUnless(DataContext& ctx, int rc, std::uint16_t step, const TableDecl& table, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, LambingProcedure, step, 1, rc, table.label, common::readErrorText(ctx, rc),
                                   message);
}

// The step numbers of the lamb's records: the lambing's own lamb, or a
// further lamb (whose steps run 36 higher, from the counters on).
struct LambSteps {
    // Set by furtherLamb; the lambing's own lamb keeps the default.
    bool multi = false;
    // Step 50, adding the animal, is reported as 50 for the lambing's own lamb and as 86 for a
    // further one.
    std::uint16_t step(std::uint16_t single) const { return multi ? static_cast<std::uint16_t>(single + 36) : single; }
};

// A lamb to register: its lambing record (the lamb's own fields), what its
// master record takes besides, and the answers asked before the scope.
struct Lamb {
    ADREP::Record lambing;
    // Carried apart from the lambing record, whose tag fields are blanked before storing;
    // registerLamb puts it into the animal's record.
    std::string tag;
    // Blank means no structured name was chosen, and familyCounter then leaves the family's
    // counter alone.
    std::string nameChoice;
    std::uint16_t familySequence = 0;
    // Decides through makesMasterRecord whether the lamb gets an animal record at all, and through
    // lambRegistrationCode which registration status that record starts with.
    std::string reqCode;
    std::string genderCode;
    // False for a male lamb the user kept out of the dam's ewe family: its record gets family 0
    // and the family's counter does not move.
    bool linked = true;
    LambSteps steps;
};

// What the writing steps of one new lambing share. It holds references to the caller's context,
// form and lambing record, so it must not outlive them, and values the caller sets later, such as
// the lambing number, are seen through it.
struct Completion {
    DataContext& ctx;
    LambingForm& form;
    const ADREP::Record& lambing;  // the lambing as it is stored
    std::string user;
    std::string damTag;  // the dam's tag as the form left it
    // Starts as the family the form read and is replaced by the stored one in updateDam.
    std::uint32_t damFamily = 0;
    // Filled inside the write scope and shown after the commit, so no message box holds the scope
    // open.
    std::vector<std::string> warnings;
};

// The working rows of the form, in identity order.
std::vector<ADMPL::Record> ownRowsOf(DataContext& ctx, const LambingForm& form)
{
    // A form without a working rows number has no rows, and the table is not read at all.
    std::vector<ADMPL::Record> rows;
    const std::uint32_t number = form.workingRowsNumber();
    if (number == 0) return rows;
    auto m = ctx.access<ADCALM99>();
    m->clear();
    m.rec().BNOTNUMB = number;
    // Limits the walk to the first key field, the lambing number, so the rows of other lambings
    // stay out.
    m->setRange(ADMPLZ::BNOTNUMBPROGIDENK, 1);
    while (m->next() == 0) rows.push_back(m.rec());
    return rows;
}

std::string maleLinkQuestion(std::string_view identity)
{
    return "Must the Male Lamb (" + std::string(clip(identity)) + ") be Linked to the Dam's Ewe Family?";
}

// Reads one animal afresh by number, lets `change` alter it in memory and writes it back, halting
// when either the read or the write fails. Because it rereads each time, two calls for the same
// animal in one scope build on each other. `change` may write to other tables, as updateDam does
// for group history; those writes precede the animal's own.
void updateAnimal(Completion& c, std::uint32_t animal, std::uint16_t readStep, std::string_view readText,
                  std::uint16_t writeStep, const std::function<void(ADAMD::Record&)>& change)
{
    auto a = c.ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, LambingProcedure, readStep, readText);
    change(a.rec());
    haltUnless(c.ctx, a->tryUpdate(), writeStep, ADATA01A_decl, "Unable to Update Animal record");
}

// Removes the dam's recommendations of one type dated on or before the lambing. For a lambing on
// 10 May those of 3 May and 10 May go, and one of 11 May stays.
void deleteRecommendations(Completion& c, std::string_view type, std::uint16_t step)
{
    auto rec = c.ctx.access<ADREP03A>();
    rec->clear();
    rec.rec().ANIMNUMB = c.form.dam.ANIMNUMB;
    rec.rec().RECOTYPE = std::string(type);
    rec->setRange(ADRES::ANIMNUMBRECOTYPEDATEDK, 2);
    // The rows are collected first and deleted afterwards, so that removing one does not disturb
    // the range being walked.
    std::vector<std::int64_t> doomed;
    while (rec->next() == 0)
        if (!(c.lambing.CALFDATE < rec.rec().RECODATE)) doomed.push_back(rec->currentRowid());
    for (const std::int64_t rowid : doomed) {
        // Makes the row current again before removing it; a row that can no longer be fetched
        // halts just like a failed delete.
        int rc = rec->fetchRowid(rowid);
        if (rc == 0) rc = rec->remove();
        haltUnless(c.ctx, rc, step, ADREP03A_decl, "Unable to Delete Sire Recommendation record");
    }
}

// The projected dry date of the dam's new lactation and her lactation state.
void lactationOf(DataContext& ctx, const ADREP::Record& lambing, const HDHBT::Record& params, ADAMD::Record& dam)
{
    // The first lactation has its own length in the flock's breed parameters; every other
    // lactation number uses the mature one.
    const std::uint16_t length = lambing.LACTNUMB == 1 ? params.LACTLEN_1ST : params.LACTLEN_MAT;
    const Date lambed = lambing.CALFDATE;
    // Null doubles as "not found yet": the breeding plan may fill it, and the lactation length is
    // the fallback at the end.
    dam.PROJDRYDATE = Date();
    // Any other registration status in the parameters leaves the dam out of lactation with no dry
    // date, whatever her group's plan says.
    if (!codeIn(params.REGSTATUS, {"G", "R"})) {
        dam.LACTSTATUS = 0;
        return;
    }
    dam.LACTSTATUS = 1;
    // A dam in a breeding group takes her dry date from a planned weaning of that group where one
    // fits. Without a plan, a matching lambing or a weaning date, the fallback on lactation length
    // applies.
    if (dam.BRDGNUMB != 0) {
        auto plan = ctx.access<ZGUSER20A>();
        plan->clear();
        plan.rec().BGRPNUMB = dam.BRDGNUMB;
        plan->setRange(GUPPHZ::BGRPNUMBK, 1);
        if (plan->next() == 0) {
            const GUPPH::Record p = plan.rec();
            // The first and the second activity of a type, in key order.
            const auto activities = [&](std::uint8_t type) {
                // Stops after two rows, since the matching below looks at no more than a first and
                // a second activity; the list is shorter when the plan has fewer.
                std::vector<GUPPD::Record> found;
                auto a = ctx.access<ZGUSER20B>();
                a->clear();
                a.rec().PROJNUMB = p.PROJNUMB;
                a.rec().ACTTYPE = type;
                a->setRange(GUPPDZ::PROJNUMBACTTYPEK, 2);
                while (found.size() < 2 && a->next() == 0) found.push_back(a.rec());
                return found;
            };
            const auto weanings = activities(4);
            // With this setting the first planned weaning is taken without comparing the lambing
            // date with the planned lambings.
            if (p.FUP_RAMS == 1) {
                if (!weanings.empty()) dam.PROJDRYDATE = weanings[0].ACTDATE;
            } else {
                const auto lambings = activities(3);
                const std::int32_t variation = params.MAXLAMBVAR;
                int match = 0;
                // The first planned lambing matches within the variation on either side. The
                // second also allows for the mating period: planned for 1 September with a
                // variation of 10 and a period of 35 days, it covers 22 August to 16 October, both
                // ends included. The first is tried first, so a date inside both windows counts as
                // the first.
                if (!lambings.empty() && std::abs(lambed - lambings[0].ACTDATE) <= variation) match = 1;
                else if (lambings.size() > 1 && !(lambed < lambings[1].ACTDATE.addDays(-variation)) &&
                         !(lambings[1].ACTDATE.addDays(p.MATEPERIOD + variation) < lambed))
                    match = 2;
                // The first lambing pairs with the first weaning, the second with the second. If
                // the plan has too few weanings the date stays null and the fallback takes over.
                if (match != 0 && weanings.size() >= static_cast<std::size_t>(match))
                    dam.PROJDRYDATE = weanings[static_cast<std::size_t>(match - 1)].ACTDATE;
            }
        }
    }
    // No lactation length set gives no projected date: one on the lamb date
    // would wean her the day she lambed.
    if (dam.PROJDRYDATE.isNull() && length != 0) dam.PROJDRYDATE = lambed.addDays(length);
}

// A measurement of the dam on its date: the one stored that day is written
// over, else one is added.
template <class Tag, class Alias, class Fill>
void putMeasurement(Completion& c, KeyId key, Date date, Date Tag::Record::*dateField, std::uint16_t updateStep,
                    std::uint16_t addStep, std::string_view updateText, std::string_view addText, Fill fill)
{
    // The animal and date form the key. Any nonzero result of the fetch takes the adding path.
    auto m = c.ctx.access<Tag>();
    m->clear();
    m.rec().ANIMNUMB = c.form.dam.ANIMNUMB;
    m.rec().*dateField = date;
    const bool found = m->fetch(key) == 0;
    // The buffer is emptied and keyed again so the new row starts from blank fields. A row found
    // keeps its stored values in the fields that neither `fill` nor the user stamp sets.
    if (!found) {
        m->clear();
        m.rec().ANIMNUMB = c.form.dam.ANIMNUMB;
        m.rec().*dateField = date;
    }
    fill(m.rec());
    m.rec().USERNAME = c.user;
    m.rec().USERDATE = Date::today();
    m.rec().USERTIME = Time::now();
    if (found) haltUnless(c.ctx, m->tryUpdate(), updateStep, Tag::decl(), updateText);
    else haltUnless(c.ctx, m->tryInsert(), addStep, Tag::decl(), addText);
}

void damMeasurements(Completion& c)
{
    // A zero mass, height or condition score means it was not taken at this lambing, so no
    // measurement is written for it.
    const ADREP::Record& r = c.lambing;
    if (!r.DAMMASS.isZero())
        putMeasurement<ADGRW01A, ADWGHT99>(c, ADAWS::ANIMNUMBMEASDATEK, r.DAMWMEASDATE, &ADAWS::Record::MEASDATE, 36,
                                          37, "Unable to Update Mass record", "Unable to Add Mass record",
                                          [&](ADAWS::Record& w) {
                                              w.WEIGHT = r.DAMMASS;
                                              w.WGHTYPE = 2;
                                              // Worked out before the new mass is written, since
                                              // `fill` runs ahead of the update or insert.
                                              w.ADG = common::CALCADG(c.ctx, r.ANIMNUMB, r.DAMMASS, r.DAMWMEASDATE);
                                              w.HOPRNUMB = r.DAMMHOPRNUMB;
                                          });
    if (r.DAMHEIGHT != 0)
        putMeasurement<ADGRW02A, ADHGHT99>(c, ADAHS::ANIMNUMBMEASDATEK, r.DAMHMEASDATE, &ADAHS::Record::MEASDATE, 38,
                                          38, "Unable to Update Height record", "Unable to Add Height record",
                                          [&](ADAHS::Record& h) {
                                              h.HEIGHT = r.DAMHEIGHT;
                                              h.HOPRNUMB = r.DAMHHOPRNUMB;
                                          });
    if (!r.DAMCONDS.isZero())
        putMeasurement<ADGRW03A, ADCDSC99>(c, ADACS::ANIMNUMBEVALDATEK, r.DAMCSEVALDATE, &ADACS::Record::EVALDATE, 39,
                                          39, "Unable to Update Condition Score record",
                                          "Unable to Add Condition Score record", [&](ADACS::Record& s) {
                                              s.CONDSCORE = r.DAMCONDS;
                                              s.HOPRNUMB = r.DAMCSHOPRNUMB;
                                          });
}

// Turns a system code into the number the animal's record stores. Without a matching code there is
// nothing valid to store, so the lambing halts.
std::uint16_t codeNumberOrHalt(DataContext& ctx, std::string_view category, std::string_view breed,
                               std::string_view code, std::uint16_t step, std::string_view message)
{
    const common::SystemCodeRead read = common::FindSystemCode(ctx, category, breed, code);
    if (!read.found()) common::haltOnFailedRead(ctx, read, LambingProcedure, step, message);
    return read.number;
}

// Moves the flock's counters on to the numbers this lamb used. A tattooed lamb uses the year
// counter even if its identity is not structured; otherwise the identity structure must contain
// the sequence part. The flock-wide counter needs a structured identity in both cases.
void advanceCounters(Completion& c, const Lamb& lamb)
{
    const ADREP::Record& l = lamb.lambing;
    const common::IdentityStructure& s = c.form.progeny.settings.identity;
    const bool structuredIdentity = clip(l.STRUCTIDNO) == "S";
    // The year counter is kept by lambing year; a missing date falls back to year 0.
    const std::uint16_t year = static_cast<std::uint16_t>(l.CALFDATE.isNull() ? 0 : l.CALFDATE.year());
    const bool byTattoo = clip(c.form.LOC.MIDM.code) == "001";
    // The steps of the tattoo's counters (the first) and of the identity's.
    const std::uint16_t base = byTattoo ? 40 : 44;
    const bool yearCounter = byTattoo || (structuredIdentity && s.uses(common::IdentityPart::Sequence));
    const bool flockCounter = structuredIdentity && s.uses(common::IdentityPart::FlockSequence);
    if (yearCounter)
        common::AdvanceSequenceCounter(c.ctx, l.PROGHRDNUMB, year, numberIn(l.PROGSEQNUMB), LambingProcedure,
                                       {lamb.steps.step(base), lamb.steps.step(base + 1)});
    // This counter runs across years, so a fixed constant stands where the year would go.
    if (flockCounter)
        common::AdvanceSequenceCounter(c.ctx, l.PROGHRDNUMB, FlockSequenceYear, numberIn(l.PROGSEQNOHRD),
                                       LambingProcedure, {lamb.steps.step(base + 2), lamb.steps.step(base + 3)});
}

void familyCounter(Completion& c, const Lamb& lamb)
{
    // The family's counter matters just for a lamb that has a chosen name containing the family
    // sequence and that joins an existing family.
    if (clip(lamb.nameChoice).empty() || c.form.progeny.settings.name.positionOf(NamePart::FamilySequence) == 0 ||
        c.damFamily == 0 || !lamb.linked)
        return;
    auto f = c.ctx.access<ADATA01C>();
    f->clear();
    f.rec().CFAMNUMB = c.damFamily;
    // The counter never moves back: at 7, a lamb numbered 5 leaves it alone and a lamb numbered 8
    // sets it to 8. A family record that cannot be fetched is passed over without halting.
    if (f->fetch(ADFAM::CFAMNUMBK) != 0 || f.rec().SEQNO >= lamb.familySequence) return;
    f.rec().SEQNO = lamb.familySequence;
    haltUnless(c.ctx, f->tryUpdate(), lamb.steps.step(48), ADATA01C_decl, "Unable to Update Ewe Family record");
}

void pureBredWarning(Completion& c, const ADAMD::Record& lamb, const std::vector<common::BreedShare>& parents,
                     const LambSteps& s)
{
    // Concerns lambs stored under a cross breed code whose composition could be worked out from
    // their parents.
    if (parents.empty() || !common::crossBreedCode(lamb.BRDCODE)) return;
    const common::BreedShare top = common::byShare(parents).front();
    // A breed the lamb's flock does not keep sets no minimum.
    const auto params = flockBreedParams(c.ctx, lamb.HRDNUMB, top.breed);
    // Reaching the minimum is enough: with 87.5 required, a top share of 87.5 warns and one of 75
    // does not.
    if (!params || top.percentage < params->PBPERCENTAGE) return;
    const auto name = breedName(c.ctx, top.breed);
    if (!name)
        common::GLOBALERRORHANDLER(c.ctx, LambingProcedure, s.multi ? 100 : 63, 1, ErrorCode::NoRecord,
                                   GDATA01A_decl.label, common::readErrorText(c.ctx, ErrorCode::NoRecord),
                                   (s.multi ? "Unable to Read Breed record for: " : "Unable to Read Breed Record for: ") +
                                       top.breed);
    // Collected rather than shown, because the write scope is still open here.
    c.warnings.push_back(std::string(clip(lamb.IDENNUMB)) + " is " + common::percentText(top.percentage) + "% " +
                         *name + " and the Minimum Required Pure Bred Percentage is " +
                         common::percentText(params->PBPERCENTAGE) +
                         ".\r\rEdit it's Master Animal record in order to Upgrade to a Pure " + *name +
                         " Animal.\rThis must be done before the animal Lambs in case of female animals\ror before "
                         "it is used in mating activities in case of male animals.");
}

// The lamb's master record and what goes with it; its number into the lambing.
void registerLamb(Completion& c, Lamb& lamb)
{
    // A reference into the lamb, so the animal number drawn below is left in its lambing record;
    // completeLambing stores that record afterwards and relies on the number being there.
    ADREP::Record& l = lamb.lambing;
    const LambSteps& s = lamb.steps;
    // An embryo transfer separates the genetic dam from the ewe that lambed: the name gets the
    // extension "ET" and the pedigree also records the ewe.
    const bool transfer = clip(c.form.LOC.IMP.code) == "004";
    advanceCounters(c, lamb);
    familyCounter(c, lamb);
    // Drawn before any record is built, as the animal, pedigree, breed composition, group and
    // measurement rows are all keyed on it.
    l.PROGNUMB = nextAnimalNumber(c.ctx, LambingProcedure, s.step(49));

    ADAMD::Record a;
    a.ANIMNUMB = l.PROGNUMB;
    a.HRDNUMB = l.PROGHRDNUMB;
    a.STRUCTIDNO = l.STRUCTIDNO;
    a.IDENNUMB = l.PROGIDEN;
    a.HDM = l.PROGHDM;
    a.YEAR = l.PROGYEAR;
    a.SEQNUMB = l.PROGSEQNUMB;
    a.SEQNOHRD = l.PROGSEQNOHRD;
    a.TATNUMB = l.TATNUMB;
    a.ELTNUMB = lamb.tag;
    // Uses the family as updateDam found it stored, not as the form first read it.
    a.FAMILY = lamb.linked ? c.damFamily : 0;
    a.NAME = l.PROGNAME;
    a.NAMEEXT = transfer ? "ET" : "";
    a.BRTDATE = l.CALFDATE;
    a.BRDCODE = l.BRDCODE;
    a.GENDER = l.GENDER;
    // Derived from the registration request rather than copied from it; the lambing record keeps
    // the request itself.
    a.REGSTATUS = codeNumberOrHalt(c.ctx, "REGC", "000", lambRegistrationCode(lamb.reqCode), 113,
                                   "Unable to read Registration Status record");
    a.IDNMETHOD = l.MATIDM;
    a.HBSECTION = codeNumberOrHalt(c.ctx, "SECC", l.BRDCODE, "999", 114, "Unable to read Section record");
    a.COLOUR = l.COLOUR;
    a.COUNTRY = l.COUNTRY;
    a.INHRDSTATUS = codeNumberOrHalt(c.ctx, "CANC", "000", "000", 115, "Unable to read Active Status record");
    a.HORNPOLL = l.HORNPOLL;
    a.EYEPIGMENT = l.EYEPIGMENT;
    a.PRODNUMB = l.PROGPGNUMB;
    // A group or withdrawal code gets the lambing date as its start; without one the date stays
    // null.
    a.PGDATE = l.PROGPGNUMB != 0 ? l.CALFDATE : Date();
    a.FEEDNUMB = l.PROGFGNUMB;
    a.FGDATE = l.PROGFGNUMB != 0 ? l.CALFDATE : Date();
    a.WISA = l.PROGWISA;
    a.WISADATE = l.PROGWISA != 0 ? l.CALFDATE : Date();
    a.NUMBSIBL = l.PROGBORN;
    a.FERTSTATUS = 1;
    // Both start at "N", the value updateDam looks for at a first lactation to turn it into "A".
    a.RFQSTATUS = "N";
    a.LFQSTATUS = "N";
    a.USERNAME = c.user;
    a.USERDATE = Date::today();
    a.USERTIME = Time::now();
    auto master = c.ctx.access<ADATA01A>();
    master->clear();
    master.rec() = a;
    haltUnless(c.ctx, master->tryInsert(), s.step(50), ADATA01A_decl, "Unable to Add Animal record");

    auto pedigree = c.ctx.access<ADATA01B>();
    pedigree->clear();
    // The genetic dam is stored as the parent. The last value is the ewe that lambed, filled in
    // for a transfer and 0 otherwise.
    pedigree.rec() = {a.ANIMNUMB, l.SIRENUMB, l.GDAMNUMB, transfer ? l.ANIMNUMB : 0};
    haltUnless(c.ctx, pedigree->tryInsert(), s.step(51), ADATA01B_decl, "Unable to Add Pedigree record");

    // Composed from the sire and the genetic dam, so for a transferred lamb the ewe that carried
    // it has no part in the breed shares.
    const auto parents = common::WriteBreedComposition(c.ctx, a.ANIMNUMB, l.SIRENUMB, l.GDAMNUMB, l.BRDCODE,
                                                       LambingProcedure, {s.step(58), s.step(64)});
    // With one parent unknown the shares do not describe the whole animal, so no upgrade is
    // suggested.
    if (l.SIRENUMB != 0 && l.GDAMNUMB != 0) pureBredWarning(c, a, parents, s);

    // One moment is taken for the group changes and birth measurements, so that the lamb's first
    // rows carry the same time.
    const Time now = Time::now();
    // The flag tells a production group from a feeding group, and 0 goes where updateDam passes
    // the lactation number, a newborn having none.
    if (l.PROGPGNUMB != 0)
        addGroupChange(c.ctx, LambingProcedure, true, a.ANIMNUMB, 0, l.PROGPGNUMB, l.CALFDATE, now, s.step(67));
    if (l.PROGFGNUMB != 0)
        addGroupChange(c.ctx, LambingProcedure, false, a.ANIMNUMB, 0, l.PROGFGNUMB, l.CALFDATE, now, s.step(68));
    // As for the dam, zero means not measured and leaves no row behind.
    if (!l.BRTMASS.isZero()) {
        auto w = c.ctx.access<ADGRW01A>();
        w->clear();
        w.rec() = {a.ANIMNUMB, l.BRTWMEASDATE, l.BRTMASS, 1, 0, 0, l.BRTMHOPRNUMB, c.user, Date::today(), now, {}};
        haltUnless(c.ctx, w->tryInsert(), s.step(69), ADGRW01A_decl, "Unable to Add Mass record");
    }
    if (l.BRTHEIGHT != 0) {
        auto h = c.ctx.access<ADGRW02A>();
        h->clear();
        h.rec() = {a.ANIMNUMB, l.BRTHMEASDATE, l.BRTHEIGHT, l.BRTHHOPRNUMB, c.user, Date::today(), now, {}};
        haltUnless(c.ctx, h->tryInsert(), s.step(70), ADGRW02A_decl,
                   s.multi ? "Unable Add Height record" : "Unable to Add Height record");
    }
}

// The dam's record at lambing (B6): her lactation and state, groups, tag.
void updateDam(Completion& c)
{
    const ADREP::Record& r = c.lambing;
    const Time now = Time::now();
    updateAnimal(c, c.form.dam.ANIMNUMB, 27, "Unable to read Dam record", 32, [&](ADAMD::Record& d) {
        d.PREGSTATUS = 0;
        // Adds the lambs born to the stored total, which updateAnimal has just reread, so numbers
        // added by others since the form opened are kept.
        d.NUMBPROG = static_cast<std::uint16_t>(d.NUMBPROG + r.PROGBORN);
        d.LACTNUMB = r.LACTNUMB;
        d.LASTCALFDATE = r.CALFDATE;
        d.EXPCALFDATE = Date();
        // Looked up by the dam's own flock and breed. They are required here, unlike in
        // pureBredWarning, because the lactation cannot be set without them.
        const auto params = flockBreedParams(c.ctx, d.HRDNUMB, d.BRDCODE);
        if (!params)
            common::GLOBALERRORHANDLER(c.ctx, LambingProcedure, 28, 1, ErrorCode::NoRecord, HDATA01B_decl.label,
                                       common::readErrorText(c.ctx, ErrorCode::NoRecord),
                                       "Unable to read Flock/Breed Parameter record");
        lactationOf(c.ctx, r, *params, d);
        // A barren dam becomes fertile again when the form's choice asks for it, and the barren
        // reason is then stripped from her remarks. Otherwise both stay as they are.
        if (d.FERTSTATUS == 0 && c.form.LOC.CLEARBARREN == 2) {
            d.FERTSTATUS = 1;
            d.Remarks = common::STRIPMEMOTEXT(1, d.Remarks, kBarrenTag);
        }
        // Just the initial "N" advances at a first lactation; a status that already holds
        // something else is kept.
        if (r.LACTNUMB == 1) {
            if (clip(d.RFQSTATUS) == "N") d.RFQSTATUS = "A";
            if (clip(d.LFQSTATUS) == "N") d.LFQSTATUS = "A";
        }
        // The comparison has to come before the assignment: a history row is written for a real
        // move, not for a group confirmed unchanged. No group given leaves the present one alone.
        if (r.DAMPGNUMB > 0 && r.DAMPGNUMB != d.PRODNUMB) {
            d.PRODNUMB = r.DAMPGNUMB;
            d.PGDATE = r.DAMPGDATE;
            addGroupChange(c.ctx, LambingProcedure, true, d.ANIMNUMB, r.LACTNUMB, r.DAMPGNUMB, r.DAMPGDATE, now, 35);
        }
        if (r.DAMFGNUMB > 0 && r.DAMFGNUMB != d.FEEDNUMB) {
            d.FEEDNUMB = r.DAMFGNUMB;
            d.FGDATE = r.DAMFGDATE;
            addGroupChange(c.ctx, LambingProcedure, false, d.ANIMNUMB, r.LACTNUMB, r.DAMFGNUMB, r.DAMFGDATE, now, 31);
        }
        if (r.DAMWISA != 0 && r.DAMWISA != d.WISA) {
            d.WISA = r.DAMWISA;
            d.WISADATE = r.DAMWISADATE;
        }
        // Unconditional, so a tag blanked on the form is blanked in the dam's record too.
        d.ELTNUMB = c.damTag;
        // Hands the stored family on to familyCounter and registerLamb, which run later in the
        // same scope.
        c.damFamily = d.FAMILY;
    });
}

void nominatedEwe(Completion& c)
{
    // Records the lambing against the dam's nomination in her breeding group. A dam without a
    // group, without a subgroup or without a nomination row is passed over quietly, since not
    // every ewe that lambs was nominated.
    auto d = c.ctx.access<ADATA01A>();
    d->clear();
    d.rec().ANIMNUMB = c.form.dam.ANIMNUMB;
    common::fetchOrHalt(d.manager(), ADAMD::ANIMNUMBK, LambingProcedure, 71, "Unable to read Dam record");
    if (d.rec().BRDGNUMB == 0) return;
    const std::uint32_t sub = common::GetIntSub_BreedingGroupEwes(c.ctx, d.rec().ANIMNUMB, d.rec().BRDGNUMB);
    if (sub == 0) return;
    auto n = c.ctx.access<HDATA04D>();
    n->clear();
    n.rec().SUBGRPNUM = sub;
    n.rec().ANIMNUMB = d.rec().ANIMNUMB;
    if (n->fetch(HDBGE::SUBGRPANIMNUMBK) != 0) return;
    n.rec().PREGSTATUS = 3;
    n.rec().MULTPROG = static_cast<std::uint8_t>(c.lambing.PROGBORN);
    haltUnless(c.ctx, n->tryUpdate(), 72, HDATA04D_decl, "Unable to Update Nominated Ewe Record");
}

// A further lamb's lambing: the lambing's own values with the row's lamb.
ADREP::Record lambingOfRow(const ADREP::Record& lambing, const ADMPL::Record& row, std::uint32_t number)
{
    // Starting from a full copy lets the dam, sire, date and other shared values carry over; the
    // assignments below replace what belongs to one lamb. A new per-lamb field must be added here,
    // or further lambs would repeat the first lamb's value.
    ADREP::Record l = lambing;
    l.BNOTNUMB = number;
    l.PROGHRDNUMB = row.PROGHRDNUMB;
    l.STRUCTIDNO = row.STRUCTIDNO;
    l.PROGIDEN = row.PROGIDEN;
    l.PROGNAME = row.PROGNAME;
    l.PROGHDM = row.PROGHDM;
    l.PROGYEAR = row.PROGYEAR;
    l.PROGSEQNUMB = row.PROGSEQNUMB;
    l.PROGSEQNOHRD = row.PROGSEQNOHRD;
    l.PROGPGNUMB = row.PROGPGNUMB;
    l.PROGFGNUMB = row.PROGFGNUMB;
    l.PROGWISA = row.PROGWISA;
    l.TATNUMB = row.TATNUMB;
    l.BRTMASS = row.BRTMASS;
    l.BRTWMEASDATE = row.BRTWMEASDATE;
    l.BRTMHOPRNUMB = row.BRTMHOPRNUMB;
    l.BRTHEIGHT = row.BRTHEIGHT;
    l.BRTHMEASDATE = row.BRTHMEASDATE;
    l.BRTHHOPRNUMB = row.BRTHHOPRNUMB;
    l.GENDER = row.GENDER;
    l.COLOUR = row.COLOUR;
    l.BRTSTATUS = row.BRTSTATUS;
    l.CALFIDM = row.CALFIDM;
    l.MATIDM = row.MATIDM;
    l.HORNPOLL = row.HORNPOLL;
    l.EYEPIGMENT = row.EYEPIGMENT;
    l.REQREGSTS = row.REQREGSTS;
    l.Remarks = row.Remarks;
    // The copied record already holds the first lamb's animal number by now. Without this reset a
    // further lamb that gets no animal record would point at the first one.
    l.PROGNUMB = 0;
    // Tags stay out of the lambing record; the row's own tag travels in the Lamb.
    l.DAMELTNUMB.clear();
    l.PROGELTNUMB.clear();
    return l;
}

// Message 42 about the dam names her ahead of what the user had typed.
class DamNamed {
public:
    // Keeps the note as it stood and puts the dam in front for as long as the object lives: a note
    // "moved" becomes "Dam: 123", a blank line, then "moved". The destructor puts the old note
    // back on every way out of the scope.
    DamNamed(ErrorManager& errors, const ADAMD::Record& dam) : errors_(errors), kept_(errors.changedNote())
    {
        std::string note = "Dam: " + std::string(clip(dam.IDENNUMB));
        if (!kept_.empty()) note += "\r\r" + kept_;
        errors_.setChangedNote(std::move(note));
    }
    ~DamNamed() { errors_.setChangedNote(kept_); }
    // A copy would restore the note a second time, possibly over a newer one.
    DamNamed(const DamNamed&) = delete;
    DamNamed& operator=(const DamNamed&) = delete;

private:
    ErrorManager& errors_;
    std::string kept_;
};

// Inside the scope: the dam as stored against the dam the form read as it
// opened, whose lactation and state the form's opening judged (the lactating
// and not-pregnant questions, the lactation the lambing starts). 0 while she
// is as read; otherwise told, and `form.dam` holds her as stored.
int damAsRead(DataContext& ctx, LambingForm& form)
{
    auto d = ctx.access<ADATA01A>();
    d->clear();
    d.rec().ANIMNUMB = form.dam.ANIMNUMB;
    const int rc = d->fetch(ADAMD::ANIMNUMBK);
    if (rc == ErrorCode::NoRecord) return ctx.errors().recordDeleted(ADATA01A_decl.label);
    haltUnless(ctx, rc, 27, ADATA01A_decl, "Unable to read Dam record");
    // Must stay a named local: it lives until the comparison on the next line has produced its
    // message.
    const DamNamed named(ctx.errors(), form.dam);
    return d->unchangedSinceRead(&form.dam, true);
}

int changeLambing(DataContext& ctx, LambingForm& form, const ADREP::Record& r)
{
    // Stores a changed lambing if nobody else changed it meanwhile. The returns ahead of the
    // commit hand their code to completeLambing, which then leaves the form's record as the user
    // typed it.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, LambingProcedure, 23, ADREP01A_decl.label);
    auto l = ctx.access<ADREP01A>();
    l->clear();
    l.rec().BNOTNUMB = r.BNOTNUMB;
    // Also makes the stored row current, which the update further on works from; the buffer is
    // then overwritten with the user's values.
    if (l->fetch(ADREP::BNOTNUMBK) != 0) return ctx.errors().recordDeleted(ADREP01A_decl.label);
    l.rec() = r;
    if (const int rc = l->validateRecord(true); rc != 0) return rc;
    // Compares against the record as the form read it, so another user's change is reported rather
    // than overwritten.
    if (const int rc = ctx.relate<ADREP01A>().updateIfUnchanged(&form.asRead); rc != 0) return rc;
    common::commitOrHalt(scope, ctx, LambingProcedure, 23, ADREP01A_decl.label);
    return 0;
}

}  // namespace

namespace {

// A further lamb of the working row `row`, its codes read as stored;
// `linked` answers whether a male one joins the dam's family.
template <class Linked>
Lamb furtherLamb(DataContext& ctx, const ADMPL::Record& row, const Linked& linked)
{
    // Used in two passes: askLinks passes a `linked` that puts the question, completeLambing one
    // that looks up the answer given. Both therefore cover the same lambs.
    Lamb lamb;
    const common::SystemCodeRead req = common::FindSystemCodeNumber(ctx, row.REQREGSTS);
    if (!req.found()) common::haltOnFailedRead(ctx, req, LambingProcedure, 73, "Unable to Read Require Reg Status Code");
    const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, row.GENDER);
    if (!gender.found())
        common::haltOnFailedRead(ctx, gender, LambingProcedure, 74, "Unable to Read Gender System Code record");
    lamb.reqCode = std::string(clip(req.code));
    lamb.genderCode = std::string(clip(gender.code));
    lamb.tag = row.PROGELTNUMB;
    lamb.nameChoice = row.STRUCTNAME;
    lamb.familySequence = row.FAMSEQNUMB;
    lamb.steps.multi = true;
    // A lamb without an animal record cannot join a family, so `linked` is not called for it and
    // the question is not asked.
    if (makesMasterRecord(lamb.reqCode)) lamb.linked = linked(lamb.genderCode, row.PROGIDEN);
    return lamb;
}

// A further lamb's row in the lamb's flock still holding the sequence
// numbers its form proposed, which another lamb took meanwhile: the row takes
// the next number free, passing over the lambing's own lambs in `taken` (not
// stored yet), its identity, tattoo and name following. False for a number
// the user typed or one with no next number in its part.
bool retakeRowNumbers(DataContext& ctx, const LambingForm& form, ADMPL::Record& row, const std::string& reqCode,
                      const std::vector<std::string>& taken)
{
    // Everything that rules a row out is tested before the row is touched: no proposal remembered,
    // no structured identity, or another flock than the one the form numbered for.
    const auto proposal = form.rowProposals.find(row.MULTINUMB);
    if (proposal == form.rowProposals.end() || clip(row.STRUCTIDNO) != "S" || row.PROGHRDNUMB != form.rec.PROGHRDNUMB)
        return false;
    // Works on a copy, so the first lamb's identity in the form is not disturbed by renumbering a
    // further one.
    ProgenyIdentity p = form.progeny;
    p.form = ProgenyForm::MultiLamb;
    PlaceStoredIdentityParts(p, row.PROGHDM, row.PROGYEAR, row.PROGSEQNUMB, row.PROGSEQNOHRD);
    // The row goes back to the numbers proposed for it, which lets the retaking tell a proposed
    // number from one the user typed.
    std::tie(p.proposedYearSequence, p.proposedFlockSequence) = proposal->second;
    p.yearSequence = p.proposedYearSequence;
    p.flockSequence = p.proposedFlockSequence;
    p.retakenFrom.clear();
    const bool byTattoo = clip(form.LOC.MIDM.code) == "001" || clip(form.LOC.CIDM.code) == "001";
    if (byTattoo)
        p.tattoo = {std::string(clip(row.PROGHDM)), std::string(clip(row.PROGYEAR)), std::string(clip(row.PROGSEQNUMB))};
    const LambFacts facts{form.rec.CALFDATE, row.PROGHRDNUMB, reqCode, form.LOC.MIDM.code, {}, 0, 0};
    // An identity counts as held when a lamb of this same lambing has it or when the stored
    // records do. The first test is needed because those lambs are not stored yet and no lookup
    // would find them.
    const auto held = [&](std::string_view identity) {
        for (const std::string& t : taken)
            if (equalKeyText(t, identity)) return true;
        return identityHeld(ctx, row.PROGHRDNUMB, identity, {0, 0, row.MULTINUMB, true}).has_value();
    };
    if (!RetakeProposedSequences(ctx, p, facts, {&row.STRUCTIDNO, &row.PROGIDEN, &row.TATNUMB, &row.PROGNAME}, held))
        return false;
    // Writes the parts back into the row as well, since the counters and the animal's record are
    // filled from the parts and not from the joined identity.
    StoreProgenyIdentityParts(p, reqCode, byTattoo, true,
                              {&row.PROGIDEN, &row.PROGHDM, &row.PROGYEAR, &row.PROGSEQNUMB, &row.PROGSEQNOHRD});
    return true;
}

}  // namespace

LinkAnswers askLinks(DataContext& ctx, const LambingForm& form, UserPort& port)
{
    LinkAnswers answers;
    // Without a family on the dam there is nothing to join, and a stored lambing being changed
    // registers no lambs.
    if (!form.inserting() || form.dam.FAMILY == 0) return answers;
    const auto ask = [&](std::string_view gender, std::string_view identity) {
        if (clip(gender) != "002") return true;
        // No is the default button, and anything other than Yes counts as no.
        const bool yes = port.message(maleLinkQuestion(identity), "Question", Icon::Question,
                                      Button::Yes | Button::No, Button::No) == Button::Yes;
        // Keyed by the clipped identity, which is how completeLambing looks it up. Lambs other
        // than males get no entry.
        answers[std::string(clip(identity))] = yes;
        return yes;
    };
    const LambingLocals& L = form.LOC;
    if (makesMasterRecord(L.REQ.code)) ask(L.GEN.code, form.rec.PROGIDEN);
    // Called for the questions alone; the lambs it builds are dropped and built again from the
    // stored rows inside the scope.
    if (form.rec.PROGBORN != 0)
        for (const ADMPL::Record& row : ownRowsOf(ctx, form)) furtherLamb(ctx, row, ask);
    return answers;
}

int completeLambing(DataContext& ctx, LambingForm& form, std::string_view login, UserPort& port, LambField* focus)
{
    // A form that is neither inserting nor changing has nothing to store and counts as completed.
    if (!form.inserting() && !form.changing()) return 0;
    // What is stored: the form's record keeps what the user typed until it
    // is, so that a refused OK can be pressed again.
    ADREP::Record r = form.rec;
    LambingLocals& L = form.LOC;
    const std::string user = assignString(login, 12);
    // The tags live in the animals' records alone.
    const std::string damTag = r.DAMELTNUMB;
    const std::string lambTag = r.PROGELTNUMB;
    r.DAMELTNUMB.clear();
    r.PROGELTNUMB.clear();
    r.USERNAME = user;
    r.USERDATE = Date::today();
    r.USERTIME = Time::now();
    if (form.changing()) {
        const int rc = changeLambing(ctx, form, r);
        if (rc != 0) return rc;
        // The record just stored becomes the new basis of comparison, so a second change in the
        // same form does not clash with the first.
        form.rec = form.asRead = r;
        return 0;
    }
    // Every question before the scope: which male lambs join the dam's ewe
    // family (asked with OK's checks, where the form asked them there).
    const LinkAnswers linkedAnswers = form.linkAnswers ? *form.linkAnswers : askLinks(ctx, form, port);
    const auto linked = [&](std::string_view gender, std::string_view identity) {
        if (clip(gender) != "002" || form.dam.FAMILY == 0) return true;
        const auto answered = linkedAnswers.find(std::string(clip(identity)));
        // A male lamb without a recorded answer is not linked.
        return answered != linkedAnswers.end() && answered->second;
    };

    // Stays empty when the registration request makes no animal record; the lambing is then stored
    // without registering its first lamb.
    std::optional<Lamb> main;
    std::vector<ADMPL::Record> rows;
    std::vector<Lamb> further;
    // Refers to `r` itself, so the numbers put into `r` below reach the writing steps without
    // being passed on.
    Completion c{ctx, form, r, user, damTag, form.dam.FAMILY, {}};
    std::optional<std::string> refusal;
    std::vector<std::string> rowsRetaken;  // the further lambs' identities taken again
    int changedMeanwhile = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, LambingProcedure, 23, kTables);
        // Another user's lambing of the dam since the form opened: what it
        // judged of her no longer holds, whatever the checks below say.
        changedMeanwhile = damAsRead(ctx, form);
        // A sire or donor another station deleted since it was chosen takes
        // no progeny: OK is refused with nothing written, the field to mend
        // in focus.
        const bool transferred = clip(L.IMP.code) == "004";
        // The genetic dam is looked at for a transfer only; 0 stands for no parent and is skipped.
        // The first problem found ends the checks, so the focus goes to the sire when both are
        // gone.
        for (const auto& [parent, field] : {std::pair{r.SIRENUMB, LambField::Sire},
                                            std::pair{transferred ? r.GDAMNUMB : 0u, LambField::GeneticDam}})
            if (changedMeanwhile == 0 && parent != 0)
                if ((changedMeanwhile = common::animalStillStored(ctx, parent)) != 0 && focus) *focus = field;
        // The numbers the form proposed, as the counters stand now.
        const ProgenyIdentity proposed = form.progeny;
        // Comes before the first lamb is built, because the lamb takes its family sequence from
        // the form's progeny as it stands after retaking.
        if (changedMeanwhile == 0 && makesMasterRecord(L.REQ.code)) retakeProposedNumbers(ctx, form, r);
        // The lambs as the codes and the working rows stand stored.
        if (makesMasterRecord(L.REQ.code))
            main = Lamb{{}, lambTag, L.STRUCTNAME, form.progeny.familySequence, L.REQ.code,
                        L.GEN.code, linked(L.GEN.code, r.PROGIDEN), {}};
        // With no lambs born, working rows are left out even if the form still has some.
        rows = r.PROGBORN != 0 ? ownRowsOf(ctx, form) : std::vector<ADMPL::Record>{};
        for (const ADMPL::Record& row : rows) further.push_back(furtherLamb(ctx, row, linked));
        // Another user's lamb saved since OK may hold an identity now: a
        // further lamb's proposed number is taken again, as the first lamb's.
        const auto heldMeanwhile = [&](std::uint16_t flock, std::string_view identity) {
            // Notes who holds the identity for the message shown after the scope; a refusal once
            // set stays set.
            if (const auto d = identityHeld(ctx, flock, identity, {0, 0, 0, false})) refusal = identityHeldText(d->holder);
            return refusal.has_value();
        };
        // A dam or parent changed meanwhile also stops the writing, but leaves `refusal` empty, so
        // the two cases are told apart further down.
        bool held = changedMeanwhile != 0 || (main && heldMeanwhile(r.PROGHRDNUMB, r.PROGIDEN));
        std::vector<std::string> taken;
        if (main) taken.emplace_back(clip(r.PROGIDEN));
        for (std::size_t i = 0; !held && i < rows.size(); ++i) {
            // Lambs without an animal record claim no identity: they are neither checked nor added
            // to `taken`.
            if (!makesMasterRecord(further[i].reqCode)) continue;
            if (identityHeld(ctx, rows[i].PROGHRDNUMB, rows[i].PROGIDEN, {0, 0, 0, false})) {
                // Kept for the refusal, as retaking works on the row directly.
                const std::string before(clip(rows[i].PROGIDEN));
                if (retakeRowNumbers(ctx, form, rows[i], further[i].reqCode, taken))
                    rowsRetaken.emplace_back(clip(rows[i].PROGIDEN));
                else
                    held = heldMeanwhile(rows[i].PROGHRDNUMB, before);
            }
            // Adds the identity the row ended up with, so the next row cannot be given the same
            // number.
            taken.emplace_back(clip(rows[i].PROGIDEN));
        }
        // Nothing may stay half done: the scope is rolled back, the form gets its proposal back
        // and the notices about retaken numbers are dropped.
        if (held) {
            rowsRetaken.clear();
            scope.rollback();
            form.progeny = proposed;
        } else {
            // The number the form showed is its own while its rows stand under it.
            std::uint32_t number = form.ownRows.empty() ? nextLambingNumber(ctx, LambingProcedure, 24) : L.BNOTNUMB;
            // Set before any record is written, as the lambs' records copy it from `r`.
            L.BNOTNUMB = r.BNOTNUMB = number;
            if (clip(L.IMP.code) == "004") L.EMBNUMB = r.EMBNUMB;
            const bool transfer = clip(L.IMP.code) == "004";
            if (r.SIRENUMB != 0)
                updateAnimal(c, r.SIRENUMB, 25, "Unable to read Sire record", 26, [&](ADAMD::Record& s) {
                    s.NUMBPROG = static_cast<std::uint16_t>(s.NUMBPROG + r.PROGBORN);
                    s.FERTSTATUS = 1;
                    if (transfer) s.NUMBEMBPROG = static_cast<std::uint16_t>(s.NUMBEMBPROG + r.PROGBORN);
                });
            if (L.CLRNSRFLAG) deleteRecommendations(c, "N", 29);
            if (L.CLRESRFLAG) deleteRecommendations(c, "F", 30);
            // Ahead of registering the lambs, which need the family it reads from the dam's stored
            // record.
            updateDam(c);
            if (transfer && r.GDAMNUMB != 0)
                updateAnimal(c, r.GDAMNUMB, 33, "Unable to read Biological Dam record", 34, [&](ADAMD::Record& b) {
                    b.NUMBEMBPROG = static_cast<std::uint16_t>(b.NUMBEMBPROG + r.PROGBORN);
                });
            damMeasurements(c);
            if (main) {
                // Copied here and not when the lamb was built, because `r` has gained its lambing
                // number since. The animal number then comes back into `r` for the insert at the
                // end.
                main->lambing = r;
                registerLamb(c, *main);
                r.PROGNUMB = main->lambing.PROGNUMB;
            }
            nominatedEwe(c);
            auto lambings = ctx.access<ADREP01A>();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // The first lambing is inserted after this loop, so its number may still look
                // free. With 500 in hand and 500 proposed again, the maximum gives 501.
                number = std::max(nextLambingNumber(ctx, LambingProcedure, 75), number + 1);
                Lamb& lamb = further[i];
                lamb.lambing = lambingOfRow(r, rows[i], number);
                if (makesMasterRecord(lamb.reqCode)) registerLamb(c, lamb);
                lambings->clear();
                lambings.rec() = lamb.lambing;
                haltUnless(ctx, lambings->tryInsert(), 75, ADREP01A_decl, "Unable to Add Lambing record");
                // The working row goes in the same scope that stores its lambing, so a lamb is
                // never both pending and stored. A row missing here halts, whereas closeLambing
                // passes over it.
                auto row = ctx.access<ADREP01B>();
                row->clear();
                row.rec().MULTINUMB = rows[i].MULTINUMB;
                int rc = row->fetch(ADMPL::MULTINUMBK);
                if (rc == 0) rc = row->remove();
                haltUnless(ctx, rc, 108, ADREP01B_decl, "Unable to Delete Multi Lambing record");
            }
            // Last of the lambings, when `r` holds the first lamb's animal number. The buffer was
            // used for the further lambs and is cleared first.
            lambings->clear();
            lambings.rec() = r;
            haltUnless(ctx, lambings->tryInsert(), 75, ADREP01A_decl, "Unable to Add Lambing record");
            // Runs after the lambings are inserted and before the commit, so the recount belongs
            // to the same unit of work.
            if (L.EMBNUMB != 0) common::CNTEMBRYOGENDERS(ctx, L.EMBNUMB);
            common::commitOrHalt(scope, ctx, LambingProcedure, 23, kTables);
        }
    }
    // The reason has already been told where it was found, so the code is just passed on; the form
    // stays open with what the user typed.
    if (changedMeanwhile != 0) {
        L.OKCHECKED = false;
        return changedMeanwhile;
    }
    // Told once the scope is closed. The focus goes to the identity structure, where a different
    // number can be chosen.
    if (refusal) {
        tellWarning(port, *refusal);
        L.OKCHECKED = false;
        if (focus) *focus = LambField::Structure;
        return ErrorCode::Cancelled;
    }
    // Reported after the commit, when the new number is certain to have been stored.
    if (!form.progeny.retakenFrom.empty()) {
        tellWarning(port, common::sequenceRetakenText(clip(r.PROGIDEN)));
        form.progeny.retakenFrom.clear();
    }
    for (const std::string& identity : rowsRetaken) tellWarning(port, common::sequenceRetakenText(identity));
    for (const std::string& warning : c.warnings) tellWarning(port, warning);
    // The working rows went with the commit; forgetting them here leaves closeLambing nothing to
    // delete.
    form.ownRows.clear();
    form.rowProposals.clear();
    form.rec = form.asRead = r;
    return 0;
}

void closeLambing(DataContext& ctx, LambingForm& form)
{
    // Also covers a lambing that was stored, whose list is already empty, so calling this again
    // does no harm.
    if (form.ownRows.empty()) return;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, LambingProcedure, 8, ADREP01B_decl.label);
    auto row = ctx.access<ADREP01B>();
    for (const std::uint32_t number : form.ownRows) {
        row->clear();
        row.rec().MULTINUMB = number;
        const int found = row->fetch(ADMPL::MULTINUMBK);
        // A row already gone is what was wanted, so it is no error; any other failed read halts
        // below.
        if (found == ErrorCode::NoRecord) continue;
        haltUnless(ctx, found == 0 ? row->remove() : found, 8, ADREP01B_decl, "Unable to Delete Multi-Lambing record");
    }
    common::commitOrHalt(scope, ctx, LambingProcedure, 8, ADREP01B_decl.label);
    // Forgotten after the commit, so the list names the rows for as long as they may still exist.
    form.ownRows.clear();
    form.rowProposals.clear();
}

}  // namespace vlk::lambing
