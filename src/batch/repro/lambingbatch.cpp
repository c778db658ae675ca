/*
 * Decides whether a ewe can enter the lambing batch, fills her work row, and later lists what
 * stops that row from being posted. CheckLambingDam tests the dam, takes her newest diagnosed
 * mating, derives the lamb's breed from both parents and copies the flock/breed defaults into the
 * row. validateLambingRow then works from those stored values (gestation, mating date, groups,
 * codes), so a row has to be filled before it is validated. Refusals and validation messages go
 * back to the caller as text, while missing setup records go to the global error handler. Tables
 * are reached through the DataContext passed in.
 */
#include "batch/repro/lambingbatch.h"

#include <algorithm>
#include <cstdlib>

#include "common/animal/animalages.h"
#include "common/animal/breedcomposition.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "lambing/lambingcodes.h"
#include "lambing/lambingfields.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

bool inFlock(std::string_view code)
{
    return code == "000" || code == "001";
}

bool sheepSpecies(std::string_view species)
{
    return species == "021" || species == "029";
}

bool goatSpecies(std::string_view species)
{
    return species == "031" || species == "039";
}

DamRefusal refused(std::string text, std::string_view caption = "Warning...")
{
    return DamRefusal{std::move(text), std::string(caption)};
}

// Reports a missing record under this batch's procedure name. The step number tells the call sites
// apart, and the code passed on is NoRecord whatever the failed fetch returned.
void haltOver(DataContext& ctx, std::uint16_t step, std::string_view table, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, LambingBatchProcedure, step, 1, ErrorCode::NoRecord, table,
                               common::readErrorText(ctx, ErrorCode::NoRecord), message);
}

// Looks the breed up by its code and returns its species code. A breed without a record is a setup
// error, so it goes to haltOver instead of becoming a refusal; the step shows whether the dam's
// breed (2) or the sire's (3) was missing.
std::string speciesOf(DataContext& ctx, std::string_view breed, std::uint16_t step)
{
    auto b = ctx.access<ZGDATA01A>();
    b->clear();
    b.rec().BRDCODE = std::string(breed);
    if (b->fetch(GDBRDZ::BRDCODEK) != 0)
        haltOver(ctx, step, GDATA01A_decl.label, "Unable to read Breed (" + std::string(breed) + ") Record");
    return std::string(clip(b.rec().SPECIECODE));
}

std::string flockBreedText(std::uint16_t flock, std::string_view breed)
{
    return "Flock (" + std::to_string(flock) + ")/Breed (" + std::string(clip(breed)) + ")";
}

// A dam with at least one lactation gets the age text as CALCANIMALSAGE returns it. One that has
// not lambed yet uses the other mode, and its trimmed result gets an "m" behind it, so a result of
// 14 is shown as 14m.
std::string damAge(const ADAMD::Record& dam, Date today)
{
    if (dam.LACTNUMB > 0) return common::CALCANIMALSAGE(1, dam.BRTDATE, today);
    return std::string(trimmed(common::CALCANIMALSAGE(0, dam.BRTDATE, today, 1))) + "m";
}

// Dates in the wrong order give 0, not a negative number, which could not be held in the unsigned
// result. A lamb date three days before the mating date therefore gives a gestation of 0.
std::uint16_t days(Date later, Date earlier)
{
    return static_cast<std::uint16_t>(std::max(0, later - earlier));
}

// Copies the flock/breed defaults into the row as code numbers. Birth status and dystokia also get
// their external code text, because validation compares the status by its text. A number of 0
// means no default, so the text stays blank and no code is looked up.
void takeParams(DataContext& ctx, const HDHBT::Record& p, WRK9::Record& row)
{
    row.BRSNUMB = p.BRTSTATUS;
    row.DYSNUMB = p.DYSTOKIA;
    row.COLNUMB = p.COLOUR;
    row.CTYNUMB = p.COUNTRY;
    row.CIDMNUMB = p.CALFIDM;
    row.MIDMNUMB = p.MATIDM;
    row.HORNUMB = p.HORNPOLL;
    row.EYENUMB = p.EYEPIGMENT;
    row.BNOTTYPE = p.BNOTTYPE;
    row.BRSCODE = p.BRTSTATUS != 0 ? common::GetExtSystemCodeData(ctx, p.BRTSTATUS) : std::string();
    row.DYSCODE = p.DYSTOKIA != 0 ? common::GetExtSystemCodeData(ctx, p.DYSTOKIA) : std::string();
}

}  // namespace

// Equal breeds are passed straight through. Otherwise the species decide: 021 with 029 gives SXS,
// 031 with 039 gives GXG, and 021 with 031 is refused because sheep and goat do not mix. The
// caller must look at the refusal before using the breed.
ProgenyBreed progenyBreed(DataContext& ctx, std::string_view damBreed, std::string_view sireBreed)
{
    // Both codes are clipped first, so trailing padding does not turn a pure-bred lamb into a
    // cross. This path reads no breed record.
    if (clip(damBreed) == clip(sireBreed)) return {std::string(clip(damBreed)), std::nullopt};
    const std::string dam = speciesOf(ctx, damBreed, 2);
    const std::string sire = speciesOf(ctx, sireBreed, 3);
    std::string breed;
    // Two different breeds of one species still make a cross. If that shared species is neither
    // sheep nor goat, the breed stays empty and is refused further down.
    if (dam == sire) {
        if (sheepSpecies(dam)) breed = "SXS";
        else if (goatSpecies(dam)) breed = "GXG";
    } else if (sheepSpecies(dam) && sheepSpecies(sire)) {
        breed = "SXS";
    } else if (goatSpecies(dam) && goatSpecies(sire)) {
        breed = "GXG";
    } else {
        return {{},
                refused("The Dam and Sire are not of the Same Specie\r\rIt is not possible to determine the Breed "
                        "of\rthe Progeny and Create a Valid Lambing Record",
                        "Warning")};
    }
    if (breed.empty()) return {{}, refused("A Breed Code for the Progeny Could not be Established?")};
    return {breed, std::nullopt};
}

std::optional<DamRefusal> CheckLambingDam(DataContext& ctx, const ADAMD::Record& dam,
                                          const LambingDefaults& defaults, WRK9::Record& row, Date today)
{
    // Without the lamb date neither the gestation nor the lamb's birth date is known.
    if (defaults.lambDate.isNull()) return refused("The Lamb Date is Compulsory");
    // The status is stored as an internal number, so it is turned into its external code before
    // the comparison with 000 and 001.
    if (!inFlock(common::GetExtSystemCodeData(ctx, dam.INHRDSTATUS)))
        return refused("This is not a Active Animal");
    if (dam.FERTSTATUS == 0)
        return refused(
            "           The Animal's Fertility Status Flag is Off!\rIn other words, she was marked Barren and/or "
            "Due for Culling.\r\rUse the Manual Lambing Function to Record Barren Animal Lambings.");
    if (dam.LACTSTATUS == 1) return refused("The Animal is still Lactating");
    if (dam.PREGSTATUS == 0) return refused("The Animal is not Confirmed Pregnant");
    // Exactly 14 days either way is accepted and 15 is refused. A dam without an expected date
    // skips this test.
    if (!dam.EXPCALFDATE.isNull() && std::abs(defaults.lambDate - dam.EXPCALFDATE) > 14)
        return refused("The Entered Lamb Date (" + lambing::messageDate(defaults.lambDate) + ") and\r" +
                       "    the Expected Lamb Date (" + lambing::messageDate(dam.EXPCALFDATE) + ")\r" +
                       "\tis more than 14 days apart !!!");

    // Everything is collected in a copy and assigned to the caller's row as the last step, so a
    // refusal halfway leaves that row as it was.
    WRK9::Record filled = row;
    filled.DAMBRDCODE = dam.BRDCODE;
    filled.DAMAGE = assignString(damAge(dam, today), 6);
    // The days since her previous lambing. It stays 0 for a dam without a lactation or without a
    // last lambing date, as there is nothing to count from.
    filled.DAMICP = dam.LACTNUMB > 0 && !dam.LASTCALFDATE.isNull() ? days(defaults.lambDate, dam.LASTCALFDATE) : 0;

    // Only the newest diagnosed service counts, never an older one.
    const auto service = reproduction::newestDiagnosedMating(ctx, dam.ANIMNUMB, dam.LACTNUMB);
    if (!service) return refused("Unable to obtain a Usable Mating record", "Warning");
    filled.IMPNUMB = service->IMPREGNATION;
    filled.IMPCODE = common::GetExtSystemCodeData(ctx, service->IMPREGNATION);
    // The text code is tested, not the internal number. Validation later relies on the same text
    // to tell a natural service from AI.
    if (clip(filled.IMPCODE) != "001" && clip(filled.IMPCODE) != "003")
        return refused("Only a Natural Service (001) or AI (003) Mating is Allowed", "Warning");
    filled.GESTATION = days(defaults.lambDate, service->MATDATE);
    filled.MATDATE = service->MATDATE;
    filled.OESNUMB = service->OESNUMB;
    filled.SIRENUMB = service->SIRENUMB;
    std::string sireBreed;
    filled.SIREIDEN = GetLambingSireIdentity(ctx, service->SIRENUMB, sireBreed);
    filled.SIREBRDCODE = sireBreed;
    // Has to come before the breed is worked out: without a sire his breed is blank, and
    // progenyBreed would look that blank up as a breed.
    if (service->SIRENUMB == 0) return refused("An Associated Service Sire is not Available", "Warning");

    const ProgenyBreed breed = progenyBreed(ctx, dam.BRDCODE, sireBreed);
    if (breed.refusal) return breed.refusal;
    filled.PROGBRDCODE = breed.breed;
    // The parameters are those of the lamb's flock and the lamb's derived breed, not the dam's. A
    // cross therefore needs an SXS or GXG row in that flock.
    const auto lambParams = lambing::flockBreedParams(ctx, defaults.flock, breed.breed);
    if (!lambParams)
        return refused("There is not a " + flockBreedText(defaults.flock, breed.breed) + " Parameter Record for "
                       "Progeny");

    filled.INTNUMB = dam.ANIMNUMB;
    filled.LASTLAMBDATE = dam.LASTCALFDATE;
    filled.EXPLAMBDATE = dam.EXPCALFDATE;
    // The row carries the lactation this lambing starts: a dam at 2 gets 3 here. Her own record is
    // not changed.
    filled.LACTNUMB = static_cast<std::uint16_t>(dam.LACTNUMB + 1);
    filled.PROGFLKNUMB = defaults.flock;
    filled.LAMBDATE = defaults.lambDate;
    filled.PROGPGNUMB = defaults.progenyProduction;
    filled.PROGFGNUMB = defaults.progenyFeeding;
    filled.PROGWISA = defaults.progenyWhereIs;
    filled.DAMPGNUMB = defaults.damProduction;
    filled.DAMFGNUMB = defaults.damFeeding;
    filled.DAMWISA = defaults.damWhereIs;
    takeParams(ctx, *lambParams, filled);

    // Only the existence of the dam's own flock/breed row matters here; its values are not kept.
    // Validation takes the minimum and maximum gestation from that kind of row, so a missing one
    // is raised before the dam is accepted.
    if (!lambing::flockBreedParams(ctx, dam.HRDNUMB, dam.BRDCODE))
        haltOver(ctx, 5, HDATA01B_decl.label,
                 "Unable to Read " + flockBreedText(dam.HRDNUMB, dam.BRDCODE) + " Parameter Record for Dam");
    row = filled;
    return std::nullopt;
}

std::string GetLambingSireIdentity(DataContext& ctx, std::uint32_t animal, std::string& breed)
{
    // Cleared first, so that an animal not on file does not leave the breed of an earlier call in
    // the caller's string.
    breed.clear();
    const auto sire = lambing::animalOf(ctx, animal);
    if (!sire) return {};
    breed = std::string(clip(sire->BRDCODE));
    return std::string(clip(sire->IDENNUMB));
}

std::uint16_t NextLambingPriority(DataContext& ctx)
{
    // With the buffer cleared and the order set to the priority key, the first step backwards
    // lands on the highest priority. If that is 7 the new row gets 8, even when lower numbers are
    // free; an empty table gives 1.
    auto rows = ctx.access<WRK09TAB>();
    rows->clear();
    rows->setOrder(WRK9Z::SELPRIORITYK);
    const int rc = rows->previous();
    if (rc == ErrorCode::NoRecord) return 1;
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, LambingBatchProcedure, 42, 1, rc, WRKTAB09_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Read Last Record");
    return static_cast<std::uint16_t>(rows.rec().SELPRIORITY + 1);
}

// Both limits count as normal. With a minimum of 140 and a maximum of 155, 139 is premature, 140
// and 155 are normal and 156 is overmature. The result pairs the test for acceptable statuses with
// the message to show when the test fails.
GestationClass gestationClass(std::uint16_t days, std::uint16_t minimum, std::uint16_t maximum)
{
    if (days < minimum)
        return {lambing::prematureStatus,
                "This is a Premature Lamb (Smaller Min. Gestation)...\r\nuse one of the Premature codes if the Lamb "
                "Date is correct"};
    if (days > maximum)
        return {lambing::overmatureStatus,
                "This is a Overmature Lamb (Bigger Max. Gestation)...\r\nuse one of the Overmature codes if the Lamb "
                "Date is correct"};
    return {lambing::normalStatus,
            "The Gestation Period was Normal...  use Lamb Status code\r\n\"001\", \"004\", \"021\", \"024\", \"031\" "
            "or \"034\" if the Lamb Date is correct"};
}

namespace {

// Ties a code number in the row to the message shown when it is 0, so that one loop can check them
// all. The order of the table is the order in which the messages appear.
struct Compulsory {
    std::uint16_t WRK9::Record::*number;
    std::string_view text;
};

constexpr Compulsory kCompulsory[] = {
    {&WRK9::Record::REQNUMB, "The Required Registration Status is Compulsory"},
    {&WRK9::Record::GENNUMB, "The Gender Code is Compulsory"},
    {&WRK9::Record::BRSNUMB, "The Lamb Status is Compulsory"},
    {&WRK9::Record::DYSNUMB, "The Dystokia Code is Compulsory"},
    {&WRK9::Record::IMPNUMB, "The Impregnation Code Compulsory"},
    {&WRK9::Record::COLNUMB, "The Colour Code is Compulsory"},
    {&WRK9::Record::CTYNUMB, "The Country Code is Compulsory"},
    {&WRK9::Record::CIDMNUMB, "The Lamb Identification Method is Compulsory"},
    {&WRK9::Record::MIDMNUMB, "The Mature Identification Method is Compulsory"},
    {&WRK9::Record::HORNUMB, "The Horn/Poll Code is Compulsory"},
    {&WRK9::Record::EYENUMB, "The Eye Pigmentation Code is Compulsory"},
};

std::string groupChangeText(std::string_view kind, Date last)
{
    return "The Last " + std::string(kind) + " Group Change was on " + lambing::messageDate(last) +
           "\rThe New Group Change Date (Lamb Date) must be On or After the Last Date.";
}

// Group 0 means no group was chosen and is accepted without a read. Any other number must have a
// production group record.
void productionGroupOrHalt(DataContext& ctx, std::uint32_t group, std::uint16_t step)
{
    if (group == 0) return;
    auto g = ctx.access<HDGRTP99>();
    g->clear();
    g.rec().GROUPNUMB = group;
    if (g->fetch(HDPGTZ::GROUPNUMBK) != 0)
        haltOver(ctx, step, HDATA06A_decl.label, "Unable to read Production Group Record");
}

}  // namespace

// Flock and identity form the key together, so the same identity in another flock does not count.
// The record itself is not returned, only whether the fetch succeeded.
bool animalHoldsIdentity(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().HRDNUMB = flock;
    a.rec().IDENNUMB = std::string(identity);
    return a->fetch(ADAMDZ::FLKIDENNUMBK) == 0;
}

// The same question asked of the lambing records, which can hold a lamb's identity apart from the
// animal file. Callers ask both.
bool lambingHoldsIdentity(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto l = ctx.access<ADCALF99>();
    l->clear();
    l.rec().PROGHRDNUMB = flock;
    l.rec().PROGIDEN = std::string(identity);
    return l->fetch(ADREPZ::PROGFLKNUMBIDENK) == 0;
}

// Collects messages without stopping at the first, so the user sees all the problems of a row
// together. An empty list means that none of these rules objects.
std::vector<std::string> validateLambingRow(DataContext& ctx, const WRK9::Record& row, const ADAMD::Record& dam,
                                            const HDHBT::Record& damParams, const ADAMD::Record& sire)
{
    std::vector<std::string> errors;
    for (const Compulsory& c : kCompulsory)
        if (row.*c.number == 0) errors.emplace_back(c.text);
    // Only a dam that has lambed before has a date to compare with. A mating on the very day of
    // the last lambing passes.
    if (dam.LACTNUMB > 0 && row.MATDATE < dam.LASTCALFDATE)
        errors.emplace_back("The Associated Mating Date is before the Last Lamb Date");
    // The limits come from the dam's flock/breed row, while the gestation is the one stored when
    // she was accepted.
    const GestationClass gestation = gestationClass(row.GESTATION, damParams.MINGESTATION, damParams.MAXGESTATION);
    if (!gestation.allows(clip(row.BRSCODE))) errors.emplace_back(gestation.text);
    // Applies to natural service only, since AI does not need the sire present. A sire in the
    // flock now passes at once; one that left on 5 March passes for a mating on 1 March but not
    // for one on 10 March.
    if (clip(row.IMPCODE) == "001" && !inFlock(common::GetExtSystemCodeData(ctx, sire.INHRDSTATUS)) &&
        sire.OUTDATE < row.MATDATE)
        errors.emplace_back("The Sire was not Alive and in the Flock on the Mating Date");
    // Without a new group there is no change to date, so the history is not read. A change on the
    // same day as the last one is allowed.
    if (row.DAMPGNUMB != 0)
        if (const Date last = common::GetLastPGChangeDate(ctx, row.INTNUMB); row.LAMBDATE < last)
            errors.push_back(groupChangeText("Production", last));
    if (row.DAMFGNUMB != 0)
        if (const Date last = common::GetLastFGChangeDate(ctx, row.INTNUMB); row.LAMBDATE < last)
            errors.push_back(groupChangeText("Feeding", last));

    const std::string_view req = clip(row.REQCODE);
    const std::string_view identity = clip(row.PROGIDEN);
    const std::string taken = "(Flock: " + std::to_string(row.PROGFLKNUMB) + " - " + std::string(identity) + ")";
    // The identity and live-status rules hold for code 002 alone, the one that asks for an
    // identified lamb with a master record. A blank identity gives this message and skips both
    // duplicate lookups.
    if (req == "002" && identity.empty()) errors.emplace_back("The Identity Number of the Progeny is Compulsory");
    if (req == "002" && !identity.empty() && animalHoldsIdentity(ctx, row.PROGFLKNUMB, identity))
        errors.push_back("There is already an Animal with this Identity Number " + taken);
    if (req == "002" && !identity.empty() && lambingHoldsIdentity(ctx, row.PROGFLKNUMB, identity))
        errors.push_back("There is already a Lamb with this Identity Number " + taken);
    if (req == "002" && !lambing::liveStatus(clip(row.BRSCODE)))
        errors.emplace_back(
            "The Lamb Status- and Required Registration Codes are not compatable. Use one of the live\r\nLamb Status "
            "codes when a Master Animal record must be created for the progeny being recorded.");

    // A cross-bred lamb is warned of against the minimum pure-bred share of
    // its dominant breed in its own flock; without that flock/breed row the
    // lamb cannot be created, so the row waits until the row exists.
    if (lambing::makesMasterRecord(req) && common::crossBreedCode(clip(row.PROGBRDCODE)) && row.SIRENUMB != 0) {
        // Without a known composition there is no dominant breed, and the rule is passed over.
        // Otherwise the first breed in share order is the one that needs a parameter row in the
        // lamb's flock.
        const auto shares = common::parentsComposition(ctx, row.SIRENUMB, row.INTNUMB);
        if (!shares.empty()) {
            const std::string dominant = common::byShare(shares).front().breed;
            if (!lambing::flockBreedParams(ctx, row.PROGFLKNUMB, dominant))
                errors.push_back("Unable to Find a " + flockBreedText(row.PROGFLKNUMB, dominant) +
                                 " Parameter Record for the Dominant Breed of the Progeny");
        }
    }

    // The group records are read last. A missing one goes to the error handler and does not become
    // a line in the list.
    productionGroupOrHalt(ctx, row.DAMPGNUMB, 10);
    productionGroupOrHalt(ctx, row.PROGPGNUMB, 11);
    return errors;
}

namespace {

// The dam's one row in a log: the message appended, or the row added.
template <class Log>
void logLine(DataContext& ctx, const WRK9::Record& row, KeyId key, const std::string& message,
             std::uint16_t putStep, std::uint16_t addStep)
{
    auto log = ctx.access<Log>();
    log->clear();
    log.rec().INTNUMB = row.INTNUMB;
    const bool found = log->fetch(key) == 0;
    if (found) {
        // The text is cut at 1024 characters from the end, so older messages win. With 1020
        // already there, the line break takes two and only the first two characters of the new
        // message fit.
        log.rec().Remarks = (std::string(clip(log.rec().Remarks)) + "\r\n" + message).substr(0, 1024);
    } else {
        // The buffer is cleared again after the failed fetch, so the key has to be set a second
        // time. The identity also goes into the sort field.
        log->clear();
        log.rec().INTNUMB = row.INTNUMB;
        log.rec().STRSORT = row.IDENNUMB;
        log.rec().IDENNUMB = row.IDENNUMB;
        log.rec().Remarks = message.substr(0, 1024);
    }
    // One return code serves both the update and the insert; the step number passed on tells which
    // of them failed.
    if (const int rc = found ? log->tryUpdate() : log->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, LambingBatchProcedure, found ? putStep : addStep, 1, rc, Log::decl().label,
                                   common::readErrorText(ctx, rc), "Unable to Add Work Table Record");
}

}  // namespace

// Writes the message to two places: the row's own reasons, cut at 1000 characters, and the dam's
// line in the chosen log. The row is changed in memory only, whereas the log line is written at
// once.
void addLambingMessage(DataContext& ctx, WRK9::Record& row, LambingLog which, std::string_view text)
{
    const std::string message(clip(text));
    row.Rejections = (clip(row.Rejections).empty() ? message : std::string(clip(row.Rejections)) + "\r\n" + message)
                         .substr(0, 1000);
    // Each log has its own pair of steps, update first and insert second, so that a failure points
    // to the table and the operation.
    if (which == LambingLog::Errors) logLine<WRKTAB01>(ctx, row, WRK1::INTNUMBK, message, 43, 44);
    else logLine<WRKTAB02>(ctx, row, WRK2::INTNUMBK, message, 45, 46);
}

}  // namespace vlk::batch
