/*
 * Turns a sub-group's nominations into mating records and reverses that again. A posting runs in
 * two phases: the sub-group, its group and its sires are read and the user is questioned first,
 * and the resulting plan is then handed to a writing phase that numbers and stores everything
 * between the start of a write scope and its commit. The mating number saved in a ewe's nomination
 * links the two directions, since un-posting finds the record to delete through it. Posting a
 * whole group repeats both phases per sub-group, so sub-groups already committed stay posted if a
 * later one halts.
 */
#include "settings/groupmatings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "common/animal/animalages.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/registry/notificationparticulars.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "settings/lambingstatistics.h"
#include "settings/nominations.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr std::string_view kGroupMatingsProcedure = BreedingGroupsProcedure;
// The cap on the joined message. Because the new text goes first, a message that grows too long
// loses the end of the older text and keeps the latest reason.
constexpr std::size_t kMessageSize = 1024;

// A ewe's message: the new text first, what she carried before after it.
void eweMessage(HDBGE::Record& ewe, std::string_view text)
{
    ewe.ERRORFLAG = 1;
    std::string message(text);
    if (!clip(ewe.ErrorMsg).empty()) message += "\r\n" + std::string(clip(ewe.ErrorMsg));
    if (message.size() > kMessageSize) message.resize(kMessageSize);
    ewe.ErrorMsg = message;
}

// One nominated sire as far as planning needs him. The breed is the progeny breed code derived
// from his own breed, not the raw code on his master record, and only the first two characters of
// the species are compared later.
struct NominatedSire {
    std::uint32_t sire = 0;
    std::uint16_t flock = 0;
    std::string breed;
    std::string species;
};

// What a generated representing sire is made of.
struct RepresentingSire {
    std::string breed;
    std::uint16_t flock = 0;
    // The puberty value of the flock/breed parameter record, used to date the generated sire's
    // birth far enough back from the group's start.
    std::uint16_t puberty = 0;
};

// The plan handed from the asking phase to the writing phase. When generate is set, sire is 0,
// because the new animal gets its number inside the write scope; otherwise sire already names the
// animal for the mating records. The count of nominated sires is kept since it decides the
// impregnation code, even when one representing sire stands for them.
struct PreparedPosting {
    HDSBG::Record sub;
    HDBGT::Record group;
    std::size_t sires = 0;
    std::uint32_t sire = 0;
    std::optional<RepresentingSire> generate;
};

std::vector<NominatedSire> nominatedSires(DataContext& ctx, std::uint32_t subGroup)
{
    // The walk gathers numbers only; the master records are read after it has ended. A nominated
    // sire whose master record can't be read halts the posting instead of being skipped.
    std::vector<std::uint32_t> numbers;
    walkNominations<Nominee::Sire>(ctx, subGroup, [&](HDBGS::Record& r, TableManager&) {
        numbers.push_back(r.ANIMNUMB);
        return true;
    });
    std::vector<NominatedSire> sires;
    auto master = ctx.access<ZADATA01AB>();
    for (const std::uint32_t number : numbers) {
        master->clear();
        master.rec().ANIMNUMB = number;
        common::fetchOrHalt(master.manager(), ADAMDB::ANIMNUMBK, kGroupMatingsProcedure, 59, "Unable to Read Nominated Sire Record");
        NominatedSire s;
        s.sire = number;
        s.flock = master.rec().HRDNUMB;
        s.breed = common::GetProgenyBreedCode(ctx, "UNK", master.rec().BRDCODE, &s.species);
        sires.push_back(std::move(s));
    }
    return sires;
}

// The representing sire's breed, flock and puberty age; nullopt after the
// refusal was told.
std::optional<RepresentingSire> planRepresentingSire(DataContext& ctx, std::vector<NominatedSire> sires, UserPort& port)
{
    // Sorting by breed puts the lowest breed code in front, so the starting breed does not depend
    // on the order of nomination. The list is taken by value, so the caller's order stays as it
    // was.
    std::stable_sort(sires.begin(), sires.end(), [](const auto& a, const auto& b) { return a.breed < b.breed; });
    RepresentingSire plan;
    plan.breed = sires.front().breed;
    plan.flock = sires.front().flock;
    const std::string species = sires.front().species.substr(0, 2);
    bool mixed = false;
    for (std::size_t i = 1; i < sires.size(); ++i) {
        // Sires of different species cannot be represented by one animal, so the first mismatch
        // ends the plan. Nothing has been written at this point.
        if (sires[i].species.substr(0, 2) != species) {
            tellGroupWarning(port, "There is Nominted Sires in the Group that is from different Species?\r\rThe Post "
                              "Function Cannot Generate a \"Representing\" Sire for the Group !!!");
            return std::nullopt;
        }
        mixed = mixed || sires[i].breed != plan.breed;
        // The lowest flock number among the sires wins, whichever breed it came with. Sires of
        // flocks 12 and 7 give a plan for flock 7.
        plan.flock = std::min(plan.flock, sires[i].flock);
    }
    // Sires of one species but several breeds get a crossbred code instead of the front breed: SXS
    // for species 02, GXG for 03, and UNK for the rest. The parameter lookup below then searches
    // with that code.
    if (mixed) plan.breed = species == "02" ? "SXS" : species == "03" ? "GXG" : "UNK";

    auto params = ctx.access<HDHBRB99>();
    params->clear();
    params.rec().HRDNUMB = plan.flock;
    params.rec().BRDCODE = plan.breed;
    // The exact flock and breed pair is tried first, then a parameter record of the breed under
    // another flock. In the second case the plan takes over that record's flock, so that the
    // generated sire carries a flock and breed that have parameters. If both lookups fail, the
    // posting is refused.
    if (params->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) {
        params->clear();
        params.rec().BRDCODE = plan.breed;
        if (params->fetch(HDHBBZ::BRDCODEK) != 0) {
            tellGroupWarning(port, "There is not a Flock/Breed Parameter Record for:\r\rFlock:\t" +
                                  std::to_string(plan.flock) + "\rBreed:\t" + std::string(clip(plan.breed)) +
                                  "\r\rCannot Generate a \"Representing\" Sire for the Flock + Breed mentioned above");
            return std::nullopt;
        }
        plan.flock = params.rec().HRDNUMB;
    }
    plan.puberty = params.rec().PUBERTYMALE;
    return plan;
}

// The animal whose identity number is the sub-group's code; 0 when none.
std::uint32_t animalOfIdentity(DataContext& ctx, std::string_view identity)
{
    // A generated sire is stored with the sub-group's code as his identity number, so this lookup
    // finds him again at a later posting of the same sub-group, and the question about a
    // representing sire is not repeated.
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = std::string(identity);
    return a->fetch(ADAMDZ::IDENNUMBK) == 0 ? a.rec().ANIMNUMB : 0;
}

// Everything asked before the posting's scope; nullopt when nothing is to be written.
std::optional<PreparedPosting> preparePosting(DataContext& ctx, std::uint32_t subGroup, const PostingChoices& choices)
{
    UserPort& port = ctx.errors().port();
    PreparedPosting p;
    p.sub = subGroupOrHalt(ctx, subGroup, kGroupMatingsProcedure, 56);
    p.group = breedingGroupOrHalt(ctx, p.sub.GROUPNUMB, kGroupMatingsProcedure, 57);
    const std::vector<NominatedSire> sires = nominatedSires(ctx, subGroup);
    p.sires = sires.size();
    // Without a sire there is nothing to name on the mating records, so the user is told and the
    // sub-group is left untouched.
    if (sires.empty()) {
        tellGroupWarning(port, NoSiresToPostText);
        return std::nullopt;
    }
    // The candidate: the sire of the highest animal number.
    for (const NominatedSire& s : sires) p.sire = std::max(p.sire, s.sire);
    // A single sire is named directly; the search for a representing animal and the question to
    // the user concern several sires only.
    if (sires.size() == 1) return p;
    if (const std::uint32_t representing = animalOfIdentity(ctx, p.sub.SUBGRPCDE); representing != 0) {
        p.sire = representing;
        return p;
    }
    // A caller that supplies no question callback gets Abort, so several sires without a
    // representing animal then post nothing.
    const SireChoice choice = choices.askRepresentingSire
                                  ? choices.askRepresentingSire(representingSireQuestion(p.sub.SUBGRPCDE, sires.size()))
                                  : SireChoice::Abort;
    switch (choice) {
        case SireChoice::Generate:
            p.generate = planRepresentingSire(ctx, sires, port);
            if (!p.generate) return std::nullopt;
            // Zero until writePosting adds the animal. Numbering him here, outside the scope,
            // would use a number that another writer could take before the insert.
            p.sire = 0;
            return p;
        case SireChoice::Select:
            // A cancelled selection, a chosen number of 0 or a missing callback leaves the
            // candidate set above, so the posting goes on with the sire of the highest animal
            // number.
            if (choices.selectSire)
                if (const auto chosen = choices.selectSire(); chosen && *chosen != 0) p.sire = *chosen;
            return p;
        case SireChoice::Abort: break;
    }
    return std::nullopt;
}

// Inside the scope: the representing sire with its pedigree, numbered here.
std::uint32_t addRepresentingSire(DataContext& ctx, const PreparedPosting& p, const Poster& poster)
{
    // The next number is one above the highest animal number, found by stepping back from the end
    // of the number order. An empty table gives 1, while any other read failure halts. This must
    // run inside the caller's write scope, together with the insert that uses the number.
    auto last = ctx.access<ZADATA01AZ>();
    last->clear();
    last->setOrder(ADAMDZ::ANIMNUMBK);
    std::uint32_t number = 1;
    if (const int rc = last->previous(); rc == 0)
        number = last.rec().ANIMNUMB + 1;
    else if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(last.manager(), kGroupMatingsProcedure, 65, rc, "Unable to read ZADATA01AZ Table");

    const RepresentingSire& plan = *p.generate;
    const auto code = [&](std::string_view category, std::string_view breed, std::string_view c) {
        return common::GetIntSystemCodeData(ctx, category, breed, c);
    };
    auto sire = ctx.access<ZADATA01AB>();
    sire->clear();
    ADAMD::Record& r = sire.rec();
    r.ANIMNUMB = number;
    r.HRDNUMB = plan.flock;
    r.BRDCODE = plan.breed;
    // Despite its name this holds days: puberty plus one month, at 30.4375 days a month, rounded.
    // A puberty of 7 gives 8 * 30.4375 = 243.5, so 244 days, and the sire is born 244 days before
    // the group's start. The extra month puts him past puberty when the breeding period opens.
    const auto months = static_cast<std::int32_t>(std::lround((plan.puberty + 1) * 30.4375));
    r.BRTDATE = p.group.STRDATE.addDays(-months);
    r.STRUCTIDNO = "F";
    // The sub-group's code as identity is what animalOfIdentity searches for; storing anything
    // else here would make the next posting ask again and generate a second sire.
    r.IDENNUMB = p.sub.SUBGRPCDE;
    r.NAME = assignString(p.sub.SUBGRPDESC, 65);
    r.GENDER = code("GENC", "000", "002");
    r.REGSTATUS = code("REGC", "000", "004");
    r.IDNMETHOD = code("IDMC", plan.breed, "003");
    r.HBSECTION = code("SECC", plan.breed, "999");
    r.COLOUR = code("COLC", plan.breed, "999");
    r.COUNTRY = code("CTYC", "000", "ZA");
    r.INHRDSTATUS = code("CANC", "000", "000");
    r.HORNPOLL = code("HORC", "000", "999");
    r.EYEPIGMENT = code("EYEC", plan.breed, "999");
    r.TEMPERAMENT = code("TEMC", "000", "001");
    r.FERTSTATUS = 1;
    r.ACTSTATUS = 1;
    r.RFQSTATUS = "N";
    r.LFQSTATUS = "N";
    r.USERNAME = assignString(poster.login, 12);
    r.USERDATE = poster.today;
    r.USERTIME = poster.now;
    haltOnFailedWrite(ctx, kGroupMatingsProcedure, 66, sire->tryInsert(), ADATA01A_decl, "Unable to Add Master Animal Record");
    // The pedigree row carries the animal's number and no parents. It is added in the same scope
    // as the master record, so neither is committed without the other.
    auto pedigree = ctx.access<ZADATA01BZ>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = number;
    haltOnFailedWrite(ctx, kGroupMatingsProcedure, 67, pedigree->tryInsert(), ADATA01B_decl, "Unable to Add Master Pedigree Record");
    return number;
}

void clearError(HDBGE::Record& e)
{
    e.ERRORFLAG = 0;
    e.ErrorMsg.clear();
}

void clearEweErrorsInScope(DataContext& ctx, std::uint32_t subGroup)
{
    walkNominations<Nominee::Ewe>(ctx, subGroup, [&](HDBGE::Record& e, TableManager& rows) {
        // Rows that are already clear are passed over without a write; returning true keeps the
        // walk going to the next ewe.
        if (e.ERRORFLAG == 0 && e.ErrorMsg.empty()) return true;
        clearError(e);
        haltOnFailedWrite(ctx, kGroupMatingsProcedure, 55, rows.tryUpdate(), HDATA04D_decl, "Unable to Update Nominated Breeding Ewe Record");
        return true;
    });
}

// The sub-group's ewes' rows as stored, read inside the writing scope before
// any of them is written, so that each is written once without reading it again.
std::vector<TableState> nominatedEwes(DataContext& ctx, std::uint32_t subGroup)
{
    // The range is fixed on the first key field, the sub-group, and each row is kept as a saved
    // state rather than a copied record, so that changeNomination can restore it and update that
    // row.
    std::vector<TableState> ewes;
    auto rows = ctx.access<ZHDATA04D>();
    rows->clear();
    rows.rec().SUBGRPNUM = subGroup;
    rows->setRange(HDBGEZ::SUBGRPNUMK, 1);
    while (rows->next() == 0) ewes.push_back(rows->saveState());
    return ewes;
}

const HDBGE::Record& nominationOf(const TableState& state)
{
    // The cast is unchecked, so the state must have been saved from a ZHDATA04D row. The reference
    // points into the state and must not outlive it.
    return *static_cast<const HDBGE::Record*>(state.record.get());
}

// Inside the scope: the ewe's nomination as read there, changed and written.
void changeNomination(DataContext& ctx, const TableState& ewe, std::uint16_t step,
                      const std::function<void(HDBGE::Record&)>& change)
{
    auto rows = ctx.access<ZHDATA04D>();
    // Restoring puts the row back as it was when nominatedEwes read it. A second call with the
    // same state would start again from those old values and not from the first change, so the
    // loops below call this at most once for a ewe.
    rows->restoreState(ewe);
    change(rows.rec());
    haltOnFailedWrite(ctx, kGroupMatingsProcedure, step, rows->tryUpdate(), HDATA04D_decl, "Unable to Update Nominated Ewe Record");
}

ADAMD::Record readEwe(DataContext& ctx, std::uint32_t ewe, std::uint16_t step)
{
    auto master = ctx.access<ZADATA01AA>();
    master->clear();
    master.rec().ANIMNUMB = ewe;
    common::fetchOrHalt(master.manager(), ADAMDA::ANIMNUMBK, kGroupMatingsProcedure, step, "Unable to Read Master Ewe Record");
    return master.rec();
}

std::string daysInMilkText(const ADAMD::Record& ewe, Date heat)
{
    // Days since the last lambing where there is one: lambed on 10 March with the heat on 30 March
    // gives "20". A ewe without one gets her age at the heat followed by "m", or an empty text
    // when no age can be worked out.
    if (!ewe.LASTCALFDATE.isNull()) return std::to_string(heat - ewe.LASTCALFDATE);
    const std::string months(trimmed(common::CALCANIMALSAGE(0, ewe.BRTDATE, heat)));
    return months.empty() ? std::string() : months + "m";
}

// The one scope of a sub-group's posting.
PostingResult writePosting(DataContext& ctx, const PreparedPosting& p, const Poster& poster,
                           const std::function<void()>& stepEwe)
{
    constexpr std::string_view kTables = "ZHDATA04B,ZHDATA04D,ADOEST99";
    PostingResult result;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kGroupMatingsProcedure, 69, kTables);
    // The generated sire is added first because his number goes on every mating record below. He
    // stays in the scope with them, so a failure further down does not leave him behind alone.
    result.sire = p.generate ? addRepresentingSire(ctx, p, poster) : p.sire;
    // Each ewe's error of the last posting is cleared as she is written.

    const Date mating = groupMatingDate(p.group.STRDATE, p.group.ENDDATE);
    // The heat is put one day before the mating. A period from 1 to 31 March is 30 days long, so
    // the mating falls on 16 March and the heat on 15 March.
    const Date heat = mating.addDays(-1);
    const auto code = [&](std::string_view category, std::string_view c) {
        return common::GetIntSystemCodeData(ctx, category, "000", c);
    };
    const std::uint16_t heatCode = code("OESC", "999");
    // One nominated sire gives code 001 and several give 005, judged by the nominations and not by
    // the single sire named on the record.
    const std::uint16_t impregnation = code("IMPC", p.sires == 1 ? "001" : "005");
    const std::uint16_t uterus = code("UTSC", "000");
    const std::uint16_t recommendation = code("SIRC", "001");
    const std::string user = assignString(poster.login, 12);

    // The first free mating number, 1 when the table is empty. It is read once and counted up in
    // memory, which holds because the records are inserted in this same scope.
    std::uint32_t number = 1;
    {
        auto last = ctx.access<ADOEST99>();
        last->clear();
        last->setOrder(ADOESZ::OESNUMBK);
        if (const int rc = last->previous(); rc == 0)
            number = last.rec().OESNUMB + 1;
        else if (rc != ErrorCode::NoRecord)
            common::haltOnFailedRead(last.manager(), kGroupMatingsProcedure, 74, rc, "Unable to read ADOEST99 Table");
    }

    // Remembers for each status code met whether it counts as alive, so the external code is
    // looked up once per distinct status instead of once per ewe. External codes 000 and 001 count
    // as alive.
    std::map<std::uint16_t, bool> alive;
    auto latest = ctx.access<ADOEST99>();
    auto matings = ctx.access<ADREP02A>();
    for (const TableState& state : nominatedEwes(ctx, p.sub.SUBGRPNUM)) {
        if (stepEwe) stepEwe();
        const ADAMD::Record ewe = readEwe(ctx, nominationOf(state).ANIMNUMB, 70);
        std::optional<std::string> refusal;
        Date previousHeat;
        auto known = alive.find(ewe.INHRDSTATUS);
        if (known == alive.end()) {
            const std::string status = common::GetExtSystemCodeData(ctx, ewe.INHRDSTATUS);
            known = alive.emplace(ewe.INHRDSTATUS, status == "000" || status == "001").first;
        }
        if (!known->second) {
            refusal = "The Animal is not an Alive In-Flock Animal";
        } else if (ewe.PREGSTATUS == 1) {
            refusal = "The Animal is Confirmed Pregnant\r\nA Mating Record was not Created";
        } else {
            // Only the ewe's current lactation is searched, and the first row in this key's order
            // decides. A mating on or after the group's start date refuses her, which also keeps a
            // repeated posting from adding a second mating. An earlier one supplies the previous
            // heat for the interval, and no row at all leaves that date null.
            latest->clear();
            latest.rec().ANIMNUMB = ewe.ANIMNUMB;
            latest.rec().LACTNUMB = ewe.LACTNUMB;
            latest->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
            if (latest->next() == 0) {
                if (latest.rec().MATDATE >= p.group.STRDATE)
                    refusal = "The Animal has a Mating After the Breeding Group Start Date";
                else
                    previousHeat = latest.rec().OESDATE;
            }
        }
        // The refusal replaces the message of an earlier posting, since the old text is cleared
        // first. The ewe uses up no mating number, and the loop goes on with the next one.
        if (refusal) {
            changeNomination(ctx, state, 71, [&](HDBGE::Record& e) {
                clearError(e);
                eweMessage(e, *refusal);
            });
            continue;
        }

        matings->clear();
        ADOES::Record& r = matings.rec();
        r.OESNUMB = number;
        r.ANIMNUMB = ewe.ANIMNUMB;
        r.LACTNUMB = ewe.LACTNUMB;
        r.OESDATE = heat;
        r.OESTIME = Time::fromHms(18, 0);
        // A heat recorded after this one gives no interval, never a negative one.
        r.OESINTER = !previousHeat.isNull() && heat > previousHeat ? static_cast<std::uint16_t>(heat - previousHeat) : 0;
        r.OESDIM = assignString(daysInMilkText(ewe, heat), 6);
        r.OESCODE = heatCode;
        r.MATDATE = mating;
        r.MATTIME = Time::fromHms(6, 0);
        r.IMPREGNATION = impregnation;
        r.UTERUSSTATUS = uterus;
        r.SIRENUMB = result.sire;
        r.RECOCODE = recommendation;
        r.OESUSERNAME = r.MATUSERNAME = user;
        r.OESUSERDATE = r.MATUSERDATE = poster.today;
        r.OESUSERTIME = r.MATUSERTIME = poster.now;
        haltOnFailedWrite(ctx, kGroupMatingsProcedure, 75, matings->tryInsert(), ADREP02A_decl, "Unable to Add Mating Record");
        changeNomination(ctx, state, 76, [&](HDBGE::Record& e) {
            clearError(e);
            // Ties the nomination to its mating record. Un-posting skips nominations where this
            // number is 0 and deletes by it otherwise.
            e.OESNUMB = number;
        });
        ++number;
        ++result.created;
    }
    // The sub-group is marked posted only if at least one record was added. One whose ewes were
    // all refused stays open and is picked up again when the whole group is posted.
    if (result.created > 0) {
        auto subs = ctx.access<ZHDATA04B>();
        subs->clear();
        subs.rec().SUBGRPNUM = p.sub.SUBGRPNUM;
        common::fetchOrHalt(subs.manager(), HDSBGZ::SUBGRPNUMK, kGroupMatingsProcedure, 77,
                            "Unable to Update Sub-Breeding Group Record");
        subs.rec().MATPOST = 1;
        haltOnFailedWrite(ctx, kGroupMatingsProcedure, 77, subs->tryUpdate(), HDATA04B_decl, "Unable to Update Sub-Breeding Group Record");
    }
    common::commitOrHalt(scope, ctx, kGroupMatingsProcedure, 69, kTables);
    return result;
}

std::string postingCaption(std::string_view code)
{
    return "Posting Mating Records for Sub-Breeding Group: " + std::string(clip(code));
}

}  // namespace

Date groupMatingDate(Date start, Date end)
{
    // Integer arithmetic that rounds halves away from zero. A length of 60 gives 30, 61 gives 62 /
    // 2 = 31 and -1 gives -(2 / 2) = -1, so a period whose end lies before its start still yields
    // a date.
    const std::int32_t length = end - start;
    const std::int32_t half = length >= 0 ? (length + 1) / 2 : -((1 - length) / 2);
    return start.addDays(half);
}

std::string representingSireQuestion(std::string_view subGroupCode, std::size_t sires)
{
    return "There is not a Sire (" + std::string(clip(subGroupCode)) + ") Record to Represent the " +
           std::to_string(sires) +
           " Nominated Sires of the Sub-Breeding Group.\r\r\tCan the Post Function Generate a Sire Record with the "
           "Sub-Breeding Group Code as Identity\r\t\tor do you want to Select a \"Representing\" Sire?";
}

PostingResult PostSubGroupMatings(DataContext& ctx, std::uint32_t subGroup, const PostingChoices& choices,
                                  const Poster& poster)
{
    const auto prepared = preparePosting(ctx, subGroup, choices);
    // Reported as refused with nothing created. A posting that ran but passed over every ewe
    // returns refused false and created 0, so callers can tell the two apart.
    if (!prepared) return {true, 0, 0};
    // The progress of one sub-group offers no Cancel: it is posted whole or not at all.
    ProgressScope progress(ctx.errors().port(), postingCaption(prepared->sub.SUBGRPCDE), prepared->sub.NOEWES,
                           false);
    std::int64_t done = 0;
    return writePosting(ctx, *prepared, poster, [&] { progress.step(++done); });
}

GroupPosting postGroupMatings(DataContext& ctx, std::uint32_t group, const PostingChoices& choices,
                              const Poster& poster)
{
    GroupPosting posting;
    const HDBGT::Record header = breedingGroupOrHalt(ctx, group, kGroupMatingsProcedure, 57);
    // The open sub-groups are listed before any is posted, because posting changes MATPOST in the
    // same table this walk reads.
    std::vector<HDSBG::Record> subGroups;
    {
        auto subs = ctx.access<ZHDATA04B>();
        subs->clear();
        subs.rec().GROUPNUMB = group;
        subs->setRange(HDSBGZ::GROUPNUMBK, 1);
        while (subs->next() == 0)
            if (subs.rec().MATPOST == 0 && subs.rec().NOEWES != 0) subGroups.push_back(subs.rec());
    }
    ProgressScope progress(ctx.errors().port(), "Posting Mating Records for Breeding Group: " +
                                                    std::string(clip(header.GROUPCODE)),
                           header.NOEWES);
    std::int64_t done = 0;
    for (const HDSBG::Record& sub : subGroups) {
        // Checked before the next sub-group asks its questions or opens its scope, so cancelling
        // keeps what is already committed and leaves the rest unposted.
        if (progress.cancelled()) {
            posting.cancelled = true;
            break;
        }
        const auto prepared = preparePosting(ctx, sub.SUBGRPNUM, choices);
        // A refused sub-group does not end the run, and its ewes are not added to the progress,
        // which can therefore stop short of the group's total.
        if (!prepared) continue;
        const std::string caption = postingCaption(sub.SUBGRPCDE);
        // The ewes are counted as they go; a Cancel pressed meanwhile waits for the sub-group's end.
        const PostingResult r = writePosting(ctx, *prepared, poster, [&] { progress.step(++done, caption); });
        ++posting.subGroups;
        posting.created += r.created;
    }
    return posting;
}

std::uint32_t UnPostSubGroupMatings(DataContext& ctx, std::uint32_t subGroup)
{
    constexpr std::string_view kTables = "ZHDATA04A,ZHDATA04B,ZHDATA04D,ZADATA01AA,ADOEST99";
    const HDSBG::Record sub = subGroupOrHalt(ctx, subGroup, kGroupMatingsProcedure, 79);
    const HDBGT::Record group = breedingGroupOrHalt(ctx, sub.GROUPNUMB, kGroupMatingsProcedure, 80);
    ProgressScope progress(ctx.errors().port(),
                           "Un-Posting Mating Records for Sub-Breeding Group: " + std::string(clip(sub.SUBGRPCDE)),
                           sub.NOEWES, false);
    std::int64_t done = 0;
    std::uint32_t removed = 0;

    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kGroupMatingsProcedure, 81, kTables);
    // Must come before nominatedEwes reads the rows. States saved earlier would still hold the old
    // messages, and restoring them would bring those back.
    clearEweErrorsInScope(ctx, subGroup);
    auto posted = ctx.access<ADOEST99>();
    auto latest = ctx.access<ADREP02A>();
    for (const TableState& state : nominatedEwes(ctx, subGroup)) {
        progress.step(++done);
        const HDBGE::Record& nominated = nominationOf(state);
        // No mating was posted for this ewe, or it has been taken back already.
        if (nominated.OESNUMB == 0) continue;
        const ADAMD::Record ewe = readEwe(ctx, nominated.ANIMNUMB, 82);
        posted->clear();
        posted.rec().OESNUMB = nominated.OESNUMB;
        if (posted->fetch(ADOESZ::OESNUMBK) != 0) {
            changeNomination(ctx, state, 83, [](HDBGE::Record& e) {
                eweMessage(e, "Unable to Read the Associated Sub-Breeding Group Mating Record\r\nThe Sub-Breeding "
                              "Group Mating Record was not Deleted");
            });
            continue;
        }
        latest->clear();
        latest.rec().ANIMNUMB = ewe.ANIMNUMB;
        latest->setRange(ADOES::ANIMLACTNUMBOESDATETIME3DK, 1);
        // A strictly later heat blocks the removal. The posted record is itself among the ewe's
        // rows, and equal dates do not count as later, so it does not block its own deletion.
        const bool later = latest->next() == 0 && posted.rec().OESDATE < latest.rec().OESDATE;
        if (later) {
            changeNomination(ctx, state, 84, [](HDBGE::Record& e) {
                eweMessage(e, "There is a Heat/Mating Record after the Sub-Breeding Group Mating\r\nThe Sub-Breeding "
                              "Group Mating Record was not Deleted");
            });
            continue;
        }
        // The pregnancy is taken off the animal only when the posted mating carries a PDDATE;
        // without one her pregnancy fields stay as they are.
        if (ewe.PREGSTATUS == 1 && !posted.rec().PDDATE.isNull())
            changeAnimal(ctx, ewe.ANIMNUMB, kGroupMatingsProcedure, 85, [](ADAMD::Record& a) {
                a.PREGSTATUS = 0;
                a.PROJDRYDATE = Date();
                a.EXPCALFDATE = Date();
            });
        haltOnFailedWrite(ctx, kGroupMatingsProcedure, 87, posted->remove(), ADREP02A_decl, "Unable to Delete Mating Record");
        changeNomination(ctx, state, 88, [](HDBGE::Record& e) {
            e.PREGSTATUS = 0;
            e.MULTPROG = 0;
            e.OESNUMB = 0;
        });
        ++removed;
    }

    // The sub-group and then the group from its sub-groups' counters.
    auto subs = ctx.access<ZHDATA04B>();
    subs->clear();
    subs.rec().SUBGRPNUM = subGroup;
    common::fetchOrHalt(subs.manager(), HDSBGZ::SUBGRPNUMK, kGroupMatingsProcedure, 89, "Unable to Update Sub-Breeding Group Record");
    HDSBG::Record& s = subs.rec();
    // These zeros are written before the group is summed, because the walk below reads this
    // sub-group's row along with the others.
    s.NOPREG = s.NOPREX = s.NOPROG = 0;
    s.LAMPER = lambingPercentage(0, 0);
    s.MATPOST = 0;
    haltOnFailedWrite(ctx, kGroupMatingsProcedure, 89, subs->tryUpdate(), HDATA04B_decl, "Unable to Update Sub-Breeding Group Record");

    auto groups = ctx.access<ZHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = group.GROUPNUMB;
    common::fetchOrHalt(groups.manager(), HDBGTZ::GROUPNUMBK, kGroupMatingsProcedure, 90,
                        "Unable to Update Breeding Group Header Record");
    HDBGT::Record& g = groups.rec();
    // The group's counters are summed afresh from its sub-groups instead of being reduced, so they
    // don't depend on what the header held before. With sub-groups of 12, 0 and 9 pregnant ewes
    // the group gets 21. The totals pass through heldCount before they are stored.
    std::uint32_t pregnant = 0, expected = 0, lambed = 0, progeny = 0;
    subs->clear();
    subs.rec().GROUPNUMB = group.GROUPNUMB;
    subs->setRange(HDSBGZ::GROUPNUMBK, 1);
    while (subs->next() == 0) {
        pregnant += subs.rec().NOPREG;
        expected += subs.rec().NOPREX;
        lambed += subs.rec().NOLAMB;
        progeny += subs.rec().NOPROG;
    }
    g.NOPREG = heldCount(pregnant);
    g.NOPREX = heldCount(expected);
    g.NOLAMB = heldCount(lambed);
    g.NOPROG = heldCount(progeny);
    g.LAMPER = lambingPercentage(progeny, g.NOEWES);
    haltOnFailedWrite(ctx, kGroupMatingsProcedure, 90, groups->tryUpdate(), HDATA04A_decl, "Unable to Update Breeding Group Header Record");
    common::commitOrHalt(scope, ctx, kGroupMatingsProcedure, 81, kTables);
    return removed;
}

void ClearEweErrorFlags(DataContext& ctx, std::uint32_t subGroup, bool insideTransaction)
{
    // An unknown sub-group is ignored quietly, unlike in posting and un-posting, which halt on it.
    if (!readSubGroup(ctx, subGroup)) return;
    // With insideTransaction set, the caller must already hold an open write scope and commit it;
    // nothing is committed here.
    if (insideTransaction) {
        clearEweErrorsInScope(ctx, subGroup);
        return;
    }
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kGroupMatingsProcedure, 54, "ZHDATA04D");
    clearEweErrorsInScope(ctx, subGroup);
    common::commitOrHalt(scope, ctx, kGroupMatingsProcedure, 54, "ZHDATA04D");
}

}  // namespace vlk::settings
