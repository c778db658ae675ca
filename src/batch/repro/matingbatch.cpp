/*
 * Takes the particulars of one mating entered for a whole batch, validates them field by field,
 * and posts them to every selected row of the work table. The accept functions fill one
 * MatingParticulars. postAsAsked then checks rights, selection and stock and asks the user before
 * it starts the pass. The pass, postCycles, walks the selected rows inside one write scope: each
 * ewe is judged by checkMatingRow, her straws are debited, and her heat row, animal record and
 * work row are written, or the row is marked refused with a reason. CyclePosting supplies the
 * error steps and hooks by which other batches of the family reuse the same pass. The last
 * functions add ewes typed by hand to that work table, already selected.
 */
#include "batch/repro/matingbatch.h"

#include <map>
#include <string>
#include <utility>
#include <variant>

#include "batch/frame/batchrows.h"
#include "batch/repro/matingbatchfilter.h"
#include "batch/frame/reprobatch.h"
#include "batch/frame/batchframework.h"
#include "common/animal/animalchecks.h"
#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reproduction/matingchecks.h"
#include "reproduction/semenstock.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;
using reproduction::codeIn;
using reproduction::codeOf;
using reproduction::messageDate;
using reproduction::messageTime;
using reproduction::plainNumber;

namespace {

// Decides both the stock check before posting and the debit of each ewe in postCycles, so the two
// stay in step. takeSireStock has a wider list of its own that also holds "007".
bool takesStraws(std::string_view impregnation)
{
    return codeIn(impregnation, {"003", "006"});
}

// A's moment is at or before B's.
bool notAfter(Date aDate, Time aTime, Date bDate, Time bTime)
{
    // Equal moments count as not after: a mating at 08:00 against a recorded one at 08:00 the same
    // day gives true, so checkMatingRow refuses it as already recorded.
    return aDate < bDate || (aDate == bDate && aTime.count() <= bTime.count());
}

// `where` ends the sentence and tells the two refusals of checkBeforePosting apart: the sire's
// whole stock or the one flask and canister.
std::string strawsRefusal(const Decimal& needed, const Decimal& there, std::string_view where)
{
    return plainNumber(needed) + " Semen Straws is required to Service the selected\ranimals and there is only " +
           plainNumber(there) + std::string(where);
}

std::string abortionText(std::uint16_t days)
{
    const std::string d = std::to_string(days);
    return "There is more than " + d + " Days since the previous mating !\r\nIt is considered to be an abortion after " +
           d + " days in Lamb which in effect\r\nmeans the end of the current lactation and the start of a new "
               "lactation...\r\nAdd an Abortion Lambing before the Mating can be recorded !\r\n";
}

// Any code but 0 goes to the error handler, so a caller must not pass a result it is ready to
// accept, such as the end of a walk.
void writeOrHalt(DataContext& ctx, std::string_view procedure, int rc, std::string_view table, std::uint16_t step,
                 std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

// The heat and mating of one ewe: the heat she showed completed, or a new row.
// `nextNumber`: the number the next heat added takes, 0 until the first is
// taken; the scope holds the write lock, so nobody else takes one meanwhile.
void writeCycle(DataContext& ctx, const MatingParticulars& p, const ADAMD::Record& ewe, const RowVerdict& verdict,
                std::uint16_t generatedHeat, std::string_view login, const CyclePosting& how,
                std::uint32_t& nextNumber)
{
    // User, date and time are taken once, so the heat stamp and the mating stamp of a new row
    // agree exactly.
    const std::string user = assignString(login, 12);
    const Date today = Date::today();
    const Time now = Time::now();
    const CyclePosting::Steps& steps = how.steps;
    auto r = ctx.access<ADREP02A>();
    // Sets the mating half of a heat row and leaves the heat half alone, which lets the completed
    // heat and the new row share it. A `cycle` hook takes the place of the remarks: a posting that
    // sets one has to fill MatRemarks itself if it wants them kept.
    const auto mating = [&](ADOES::Record& o) {
        o.MATDATE = p.matingDate;
        o.MATTIME = p.matingTime;
        o.IMPREGNATION = p.impregnation;
        o.UTERUSSTATUS = p.uterus;
        o.SIRENUMB = p.sire;
        o.MATHOPRNUMB = p.matingOperator;
        o.NOSTRAWS = p.straws;
        o.BATNUMB = p.batchNumber;
        o.RECOCODE = p.recommendation;
        o.MATUSERNAME = user;
        o.MATUSERDATE = today;
        o.MATUSERTIME = now;
        if (how.cycle)
            how.cycle(ctx, o);
        else
            o.MatRemarks = p.remarks;
    };
    // The ewe's recent heat has no mating yet, so that row is read whole and gets only the mating
    // fields. Its own heat date, code, observer and interval stay as they were observed, and no
    // new number is used.
    if (verdict.completes != 0) {
        r->clear();
        r.rec().OESNUMB = verdict.completes;
        common::fetchOrHalt(r.manager(), ADOES::OESNUMBK, how.procedure, steps.readHeat,
                            "Unable to Read Associated Heat record");
        mating(r.rec());
        writeOrHalt(ctx, how.procedure, r->update(), "ADREP02A", steps.updateHeat, "Unable to Update Mating record");
        return;
    }
    // The highest number is looked up once a pass, at the first row that needs one. If that gives
    // 501, the next new heats take 502 and 503 without another lookup; ewes whose heat is
    // completed use none.
    if (nextNumber == 0) nextNumber = reproduction::takeCycleNumber(ctx, how.procedure, steps.highest);
    const std::uint32_t number = nextNumber++;
    r->clear();
    ADOES::Record& o = r.rec();
    o.OESNUMB = number;
    o.ANIMNUMB = ewe.ANIMNUMB;
    o.LACTNUMB = ewe.LACTNUMB;
    o.OESDATE = p.heatDate;
    o.OESTIME = p.heatTime;
    // Stays 0 when the ewe has no earlier heat in this lactation, since checkMatingRow then
    // computes no interval.
    o.OESINTER = verdict.interval;
    o.OESDIM = reproduction::daysInMilk(ewe.LASTCALFDATE, ewe.BRTDATE, p.heatDate);
    // Without a heat code nobody observed the heat, so it is stored under the generated code and
    // the observer is stored as 0 even if one was entered.
    o.OESCODE = p.heatCode != 0 ? p.heatCode : generatedHeat;
    o.OESHOPRNUMB = p.heatCode != 0 ? p.heatObserver : 0;
    o.OESUSERNAME = user;
    o.OESUSERDATE = today;
    o.OESUSERTIME = now;
    mating(o);
    writeOrHalt(ctx, how.procedure, r->insert(), "ADREP02A", steps.addHeat, "Unable to Add Mating record");
}

// The steps are positional and follow the order of CyclePosting::Steps: 14 is `generated`, 15
// `transaction`, 16 `ewe`, and the last two, 28 and 29, are `posted` and `heatCode`. Inserting a
// member in the struct shifts every later number here. The two empty hooks mean no check ahead of
// the mating checks, and the entered remarks stored as the mating's.
const CyclePosting& matingPosting()
{
    static const CyclePosting how{
        MatingProcedure,
        {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 28, 29},
        {},
        {},
        [](ADAMD::Record& ewe, const HDHBT::Record&) { reproduction::clearPregnancy(ewe); },
        [](WRK2::Record& w, const MatingParticulars&) {
            w.PREGSTATUS = 0;
            w.DAYSINLAMB = 0;
        },
        true};
    return how;
}

}  // namespace

reproduction::Moment proposeHeat(Date mating, Time time)
{
    return reproduction::heatOfMating({}, mating, time);
}

std::optional<std::string> acceptMatingDate(MatingParticulars& p, Date today)
{
    if (p.matingDate.isNull()) return std::string();
    // Today itself is accepted; whether the hour is still to come is left to acceptMatingTime.
    if (p.matingDate > today) return std::string("The Mating Date cannot be a date in the future");
    return std::nullopt;
}

// Relies on the mating date having been accepted first, because the time is compared with the
// clock only when that date is today.
std::optional<std::string> acceptMatingTime(MatingParticulars& p, Date today, Time now)
{
    if (p.matingDate == today && p.matingTime.count() > now.count())
        return std::string("The Mating Time cannot be a time in the future");
    // The proposal can fall on the day before: a mating at 08:00 on the 10th gives a heat at 20:00
    // on the 9th, so date and time are set together. Each accepted mating time overwrites a heat
    // moment entered earlier.
    const auto heat = proposeHeat(p.matingDate, p.matingTime);
    p.heatDate = heat.date;
    p.heatTime = heat.time;
    return std::nullopt;
}

std::optional<std::string> acceptImpregnation(MatingParticulars& p, SemenFieldLooks& looks)
{
    const std::string code(clip(p.impregnationCode));
    // A blank code is no refusal, and it leaves `looks` exactly as the caller passed it.
    if (code.empty()) return std::nullopt;
    if (!codeIn(code, {"001", "003", "006", "008"}))
        return std::string("Use Impregnation code \"001\", \"003\", \"006\" or \"008\"");
    // The two straw looks are raised here and lowered only under "001". For "008" they keep
    // whatever the caller passed in, so the caller should start from fresh looks.
    if (takesStraws(code)) {
        looks.strawsOpen = true;
        looks.strawsRequired = true;
    }
    if (code != "001") {
        looks.batchOpen = true;
        // Both "003" and "008" open the batch number without demanding it; only "006" makes it
        // required.
        looks.batchRequired = code == "006";
    } else {
        looks = {};
        // Values left from an earlier insemination code would otherwise travel with a natural
        // mating, as the straws and batch number are written to each heat row.
        p.stockRow = 0;
        p.straws = Decimal::fromUnits(0, 2);
        p.canister.clear();
        p.flask.clear();
        p.totalStock = Decimal::fromUnits(0, 2);
        p.batchNumber.clear();
    }
    looks.operatorRequired = code != "001";
    return std::nullopt;
}

SireOutcome acceptSire(DataContext& ctx, MatingParticulars& p, std::uint32_t sire, UserPort& port, bool stock)
{
    const auto clear = [&] {
        p.sire = 0;
        p.sireName.clear();
        p.sireBreed.clear();
        return SireOutcome::Cleared;
    };
    const auto animal = reproduction::readAnimal(ctx, sire);
    if (!animal) return clear();
    // The sire is stored before he is judged, so that a Refused outcome leaves him in the field
    // for the user to change.
    p.sire = sire;
    p.sireIdentity = clip(animal->IDENNUMB);
    p.sireName = std::string(clip(animal->NAME).substr(0, 30));
    p.sireBreed = animal->BRDCODE;
    // The batch has no one ewe to weigh in-breeding or species against:
    // each ewe's species is checked as she is posted.
    switch (reproduction::acceptNamedSire(ctx, ADAMD::Record{}, sire, p.matingDate,
                                          reproduction::DiagnosisSireRules, port)) {
    case reproduction::SireVerdict::NotMale: return clear();
    case reproduction::SireVerdict::Refused: return SireOutcome::Refused;
    case reproduction::SireVerdict::Accepted: break;
    }
    // takeSireStock does nothing for codes without straws, so such a sire is accepted here. When
    // it refuses, it has already emptied the sire fields itself, which is why `clear` is not
    // called again.
    if (const auto refusal = stock ? takeSireStock(ctx, p) : std::nullopt) {
        reproduction::tellWarning(port, *refusal);
        return SireOutcome::Cleared;
    }
    return SireOutcome::Accepted;
}

CanisterOutcome acceptCanister(DataContext& ctx, MatingParticulars& p)
{
    // The order of the tests decides which missing field gets the focus: sire, then straws, then
    // flask. The lookup after them needs both sire and flask.
    if (p.sire == 0) return CanisterOutcome::NeedsSire;
    if (p.straws.isZero()) return CanisterOutcome::NeedsStraws;
    if (trimmed(p.flask).empty()) return CanisterOutcome::NeedsFlask;
    const auto row = reproduction::stockRowAt(ctx, p.sire, p.flask, p.canister);
    // A canister not on file drops the row and stock of the one chosen before. With the stock at
    // 0, checkBeforePosting refuses any positive number of straws under "003" or "006".
    p.stockRow = row ? row->number : 0;
    p.canisterStock = row ? row->stock : Decimal::fromUnits(0, 2);
    return row ? CanisterOutcome::Taken : CanisterOutcome::NotOnFile;
}

std::optional<std::string> takeSireStock(DataContext& ctx, MatingParticulars& p)
{
    // Uses the impregnation code held now, so the stock has to be taken again when the code
    // changes after the sire was named.
    if (p.sire == 0 || !codeIn(p.impregnationCode, {"003", "006", "007"})) return std::nullopt;
    const reproduction::SireStock stock = reproduction::loadSireStock(ctx, p.sire);
    if (const auto refusal = reproduction::unusableStock(stock)) {
        p.sire = 0;
        p.sireIdentity.clear();
        p.sireName.clear();
        p.sireBreed.clear();
        p.stockRow = 0;
        p.flask.clear();
        p.canister.clear();
        p.canisterStock = p.totalStock = Decimal::fromUnits(0, 2);
        return std::string(*refusal);
    }
    // The flask and canister may still be those of another sire, so they are emptied before his
    // own are considered. With several stock rows they stay empty and the canister stock stays 0
    // until acceptCanister finds a row.
    p.totalStock = stock.stock;
    p.stockRow = 0;
    p.flask.clear();
    p.canister.clear();
    p.canisterStock = Decimal::fromUnits(0, 2);
    // A single stock row leaves nothing to choose. It is looked up again because the canister's
    // stock is taken from the row found by flask and canister, while totalStock is the figure for
    // the sire.
    if (stock.rows == 1) {
        p.stockRow = stock.row;
        p.flask = stock.flask;
        p.canister = stock.canister;
        if (const auto row = reproduction::stockRowAt(ctx, p.sire, p.flask, p.canister)) p.canisterStock = row->stock;
    }
    return std::nullopt;
}

std::optional<BatchRefusal> checkBeforePosting(DataContext& ctx, const MatingParticulars& p, std::uint32_t selected)
{
    // Only natural service needs the sire present on the day. One who has since left still passes
    // if he went out on or after the mating date.
    if (p.sire != 0 && p.impregnationCode == "001") {
        const auto sire = reproduction::readAnimal(ctx, p.sire);
        // The record is used straight after this call, so the code counts on the handler not
        // returning.
        if (!sire)
            common::GLOBALERRORHANDLER(ctx, MatingProcedure, 13, 1, ErrorCode::NoRecord, "ADATA01A",
                                       common::readErrorText(ctx, ErrorCode::NoRecord), "Unable to read Sire record");
        if (!codeIn(codeOf(ctx, sire->INHRDSTATUS), {"000", "001"}) && sire->OUTDATE < p.matingDate)
            return BatchRefusal{"The Sire was not Alive and in the Flock on the Mating Date", MatingField::Sire};
    }
    if (takesStraws(p.impregnationCode)) {
        // Assumes every selected ewe will be posted: 1.50 straws for 20 ewes needs 30.00. With
        // 45.00 in total but 25.00 in the canister, the first test passes and the second refuses.
        // Ewes rejected later use none, so the pass may take less than was asked for here.
        const Decimal needed = (p.straws * Decimal::fromUnits(selected, 0)).rounded(2);
        if (needed > p.totalStock)
            return BatchRefusal{strawsRefusal(needed, p.totalStock, " Straws for the Bull"), MatingField::Flask};
        if (needed > p.canisterStock)
            return BatchRefusal{strawsRefusal(needed, p.canisterStock, " Straws in the Flask/Canister"),
                                MatingField::Flask};
    }
    return std::nullopt;
}

// Compares the mating with the ewe's newest heat in her current lactation, which settles whether a
// heat row is completed or added, then tests species, and last either the waiting period or
// puberty, age and mass. The first failure ends it. It writes nothing, so a refusal needs no
// undoing.
RowVerdict checkMatingRow(DataContext& ctx, const MatingParticulars& p, const ADAMD::Record& ewe,
                          const HDHBT::Record& params, std::string_view procedure, std::uint16_t heatCodeStep,
                          TableManager* lactation)
{
    RowVerdict v;
    const auto reject = [&](std::string text) {
        v.rejection = std::move(text);
        return v;
    };
    if (const auto latest = lactation ? reproduction::newestHeat(*lactation, ewe.ANIMNUMB, ewe.LACTNUMB)
                                      : reproduction::newestHeat(ctx, ewe.ANIMNUMB, ewe.LACTNUMB)) {
        const bool mated = !latest->MATDATE.isNull();
        // The mating must be later than the newest event on file: the mating when there is one,
        // otherwise the heat.
        if (mated && notAfter(p.matingDate, p.matingTime, latest->MATDATE, latest->MATTIME))
            return reject("There is already a recorded Mating on: " + messageDate(latest->MATDATE) + " - " +
                          messageTime(latest->MATTIME));
        if (!mated && notAfter(p.matingDate, p.matingTime, latest->OESDATE, latest->OESTIME))
            return reject("There is already a recorded Heat on: " + messageDate(latest->OESDATE) + " - " +
                          messageTime(latest->OESTIME));
        // Counted from the heat, also when that heat was mated. A heat at 06:00 and a mating at
        // 20:00 the same day are 14 hours apart: an unmated heat is completed, a mated one gets a
        // new row. At 10 hours the mated one is refused, and at 19 hours a new row is added either
        // way.
        const std::uint32_t hours = common::CALCPERIOD(latest->OESDATE, latest->OESTIME, p.matingDate, p.matingTime);
        const auto interval = [&] {
            v.interval = reproduction::heatInterval(latest->OESDATE, p.heatDate);
        };
        if (hours > 18) {
            interval();
            // The interval is in days and runs to the batch's heat date, not to the mating date.
            // The limit itself still passes, and a ewe not recorded as pregnant is not held to it.
            if (v.interval > params.ABOGESTATION && ewe.PREGSTATUS != 0) return reject(abortionText(params.ABOGESTATION));
        } else if (mated) {
            if (hours <= 12)
                return reject("The Latest Recorded Mating is within 12 Hours of the new Batch Mating\r\nUse the "
                              "Individual Reproduction function to Data Capture the Mating!\r\n");
            interval();
        } else {
            const std::string code = codeOf(ctx, latest->OESCODE);
            if (code.empty())
                common::GLOBALERRORHANDLER(ctx, procedure, heatCodeStep, 1, ErrorCode::NoRecord, "GDATA02A",
                                           common::readErrorText(ctx, ErrorCode::NoRecord),
                                           "Unable to Read Heat System Code record");
            // Only a heat with one of these codes may take the mating; one with another code is
            // too close for a second row, so the ewe is refused.
            if (!codeIn(code, {"001", "002", "006", "009"}))
                return reject("The Latest Recorded Heat is within 18 Hours of the new Batch Mating\r\nbut cannot be "
                              "used. The Observation Code should be 001,002,006 or 009\r\nUse the Individual "
                              "Reproduction function to Data Capture the Mating!\r\n");
            // The interval stays 0 here because writeCycle does not store it for a completed heat,
            // whose row keeps its own.
            v.completes = latest->OESNUMB;
        }
    }
    std::string species;
    // A result of 0 is the refusal, and the call has then left its reason in `species`.
    if (common::CheckSpecieCode(ctx, p.sireBreed, ewe.BRDCODE, species) == 0) return reject(std::string(clip(species)));
    if (!ewe.LASTCALFDATE.isNull()) {
        if (p.matingDate < ewe.LASTCALFDATE) return reject("The animal cannot be mated before her last Lamb Date");
        // With a waiting period of 40 days, a mating 39 days after lambing is refused and one at
        // 40 passes.
        if (p.matingDate - ewe.LASTCALFDATE < params.MINVWP)
            return reject("The mating is before the voluntary waiting period is over");
        // A ewe that has lambed is done here: the puberty, age and mass tests below are for ewes
        // without a lambing date.
        return v;
    }
    if (reproduction::youngerThanMonths(ewe.BRTDATE, p.matingDate, params.PUBERTYFEM))
        return reject("The Theave has not reached puberty on the Mating Date");
    if (reproduction::youngerThanMonths(ewe.BRTDATE, p.matingDate, params.MINBREDAGE))
        return reject("The Theave has not reached the Minimum Bred Age");
    // A ewe for whom no mass is found passes; only a known mass below the minimum refuses her.
    if (const auto mass = reproduction::massOn(ctx, ewe.ANIMNUMB, p.matingDate); mass && *mass < params.MINBREDWGHT)
        return reject("The Theave has not reached the Minimum Bred Mass");
    return v;
}

// The particulars are read and not changed, so the caller clears them once this returns. Rows
// refused for a reason of their own do not stop the pass, while a failed read or write goes to the
// error handler and keeps the commit at the end from being reached.
PostingResult postCycles(DataContext& ctx, const MatingParticulars& p, std::string_view login,
                         std::vector<std::string>& notices, const CyclePosting& how, const std::function<void()>& step)
{
    const CyclePosting::Steps& steps = how.steps;
    // Read before the scope opens: without the generated code a row with no observed heat could
    // not be written, so a missing code stops the pass before anything is touched.
    const std::uint16_t generatedHeat = reproduction::codeNumberOf(ctx, "OESC", "999");
    if (generatedHeat == 0)
        common::GLOBALERRORHANDLER(ctx, how.procedure, steps.generated, 1, ErrorCode::NoRecord, "GDATA02A",
                                   common::readErrorText(ctx, ErrorCode::NoRecord),
                                   "Unable to read the PRX Generated Heat/Oestrus Code record");
    PostingResult result;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, how.procedure, steps.transaction, MatingTables);
    // The error log emptied inside the scope, so a pass stopped part way
    // leaves the last posting's log as it stood.
    common::EMPTYWORKTABLE01(ctx, how.procedure);
    // The selected rows in one walk of their own, apart from the table's
    // shared buffer: each row is read once and posted or refused in the
    // walk's buffer as it is reached. Either unmarks the row, which takes it
    // out of the marks' range behind the walk, so no row is met twice and
    // none passed over.
    TableManager walk(ctx, WRKTAB02::decl());
    // `w` is the walk's own buffer, so it shows the row just reached and whatever is set in it is
    // what the next walk.update() saves.
    auto& w = *static_cast<WRK2::Record*>(walk.record());
    // The ewe and what the posting, its refusal and the members' row changes write.
    walk.walkReads({WRK2::ANIMNUMB, WRK2::IDENNUMB, WRK2::POSTED, WRK2::MATDATE, WRK2::PRJWEANDATE,
                    WRK2::EXPLAMBDATE, WRK2::Rejections, WRK2::PREGSTATUS, WRK2::DAYSINLAMB});
    walk.clear();
    w.SELECTED = 1;
    walk.walkForUpdate(WRK2::SELECTEDK, 1);
    // A flock's breed parameters hold for every ewe of it: read once each.
    std::map<std::pair<std::uint16_t, std::string>, HDHBT::Record> paramsOf;
    std::uint32_t nextNumber = 0;
    // The ewes, and their lactations' newest heats, in buffers of the pass's
    // own, read in what the checks and writes take of them.
    TableManager ewes(ctx, ADATA01A::decl());
    ewes.readsOnly({ADAMD::ANIMNUMB, ADAMD::BRDCODE, ADAMD::BRTDATE, ADAMD::HRDNUMB, ADAMD::LACTNUMB,
                    ADAMD::LASTCALFDATE, ADAMD::PREGSTATUS, ADAMD::PROJDRYDATE, ADAMD::EXPCALFDATE});
    TableManager lactation(ctx, ADOEST99::decl());
    lactation.readsOnly({ADOES::OESNUMB, ADOES::OESDATE, ADOES::OESTIME, ADOES::OESCODE, ADOES::MATDATE,
                         ADOES::MATTIME});
    ADAMD::Record ewe;
    // A refused row is unmarked with its reason, in the log as on the row.
    const auto refuse = [&](std::string_view reason) {
        // The reason is added before the update, since the update is what saves the row. POSTED
        // tells the outcomes apart: 2 for refused, 1 for posted.
        addRejection(ctx, w, reason, how.procedure);
        w.POSTED = 2;
        w.SELECTED = 0;
        writeOrHalt(ctx, how.procedure, walk.update(), "WRKTAB02", steps.rejected, "Unable to Update Work Table record");
        ++result.rejected;
    };
    for (;;) {
        if (const int rc = walk.next(); rc != 0) {
            // NoRecord is the normal end of the walk; any other code is a failed read, which must
            // not pass for the end of the batch.
            if (rc != ErrorCode::NoRecord)
                common::haltOnFailedRead(walk, how.procedure, steps.rejected, rc, "Unable to Update Work Table record");
            break;
        }
        // Taken before anything of this row is written. It may throw to cancel, and then the scope
        // ends without its commit.
        if (step) step();
        ewes.clear();
        static_cast<ADAMD::Record*>(ewes.record())->ANIMNUMB = w.ANIMNUMB;
        // An animal deleted since the list was made costs only her own row, not the batch.
        if (!readRowAnimal(ewes, ADAMD::ANIMNUMBK, how.procedure, steps.ewe)) {
            refuse(RecordDeletedText);
            continue;
        }
        ewes.copyReadTo(&ewe);
        const std::int64_t eweRowid = ewes.currentRowid();
        // Flock and breed together form the key, since ewes of one flock may differ in breed. The
        // record is copied out of the shared buffer, and a std::map does not move its entries, so
        // `params` stays valid while others are added.
        auto known = paramsOf.find({ewe.HRDNUMB, ewe.BRDCODE});
        if (known == paramsOf.end()) {
            auto fb = ctx.access<HDATA01B>();
            fb->clear();
            fb.rec().HRDNUMB = ewe.HRDNUMB;
            fb.rec().BRDCODE = ewe.BRDCODE;
            common::fetchOrHalt(fb.manager(), HDHBT::FLKNUMBBRDCODEK, how.procedure, steps.params,
                                "Unable to Read Flock/Breed Parameter record");
            known = paramsOf.emplace(std::pair{ewe.HRDNUMB, ewe.BRDCODE}, fb.rec()).first;
        }
        const HDHBT::Record& params = known->second;

        RowVerdict verdict;
        // checkMatingRow replaces the whole verdict, so it runs only when the hook gave no reason;
        // otherwise that reason would be lost.
        if (how.firstCheck) verdict.rejection = how.firstCheck(ctx, ewe);
        if (!verdict.rejection)
            verdict = checkMatingRow(ctx, p, ewe, params, how.procedure, steps.heatCode, &lactation);
        // The debit comes after all the checks, so a ewe refused by them uses no straws. It needs
        // a stock row, which is 0 when no flask and canister were settled.
        if (!verdict.rejection && how.debitsSemen && takesStraws(p.impregnationCode) && p.stockRow != 0)
            // Debited first, so that stock another user took meanwhile
            // refuses this ewe with nothing of hers written.
            verdict.rejection = reproduction::debitSemen(
                ctx, {p.sire, p.stockRow, p.straws, p.impregnationCode}, params, how.procedure, notices);
        if (verdict.rejection) {
            refuse(*verdict.rejection);
            continue;
        }
        writeCycle(ctx, p, ewe, verdict, generatedHeat, login, how, nextNumber);
        reproduction::updateEwe(ewes, ewe.ANIMNUMB, eweRowid, how.procedure, steps.updateEwe,
                                [&](ADAMD::Record& r) { how.ewe(r, params); });
        w.POSTED = 1;
        w.SELECTED = 0;
        // The row now shows this mating, so the projected dates and the reasons of an earlier
        // refusal are emptied. The `row` hook comes last and can therefore set any of these again.
        w.MATDATE = p.matingDate;
        w.PRJWEANDATE = Date();
        w.EXPLAMBDATE = Date();
        w.Rejections.clear();
        how.row(w, p);
        writeOrHalt(ctx, how.procedure, walk.update(), "WRKTAB02", steps.posted, "Unable to Update Work Table record");
        ++result.posted;
    }
    // Until this commit nothing of the pass is final: ewes, heats, straws, work rows and the
    // emptied error log stand or fall together.
    common::commitOrHalt(scope, ctx, how.procedure, steps.transaction, MatingTables);
    return result;
}

PostingResult postMatings(DataContext& ctx, MatingParticulars& p, std::string_view login,
                          std::vector<std::string>& notices)
{
    // If the pass throws, the line after it is not reached and the particulars stay for another
    // try.
    const PostingResult result = postCycles(ctx, p, login, notices, matingPosting());
    clearParticulars(p);
    return result;
}

// Built once and shared by reference. PostEntry is the entry postAsAsked demands before it does
// anything else.
const RightsList& matingBatchRights()
{
    static const RightsList rights{std::string(MatingProcedure), paddedControlList({"Access", PostEntry}),
                                   RefusedControl::Hide, KitEntries{"", "", "", ""}};
    return rights;
}

// Each early return leaves `posted` false, by which the caller knows to keep the particulars. The
// question comes after the checks, so the user is asked to confirm only a batch that can start.
BatchPost postAsAsked(DataContext& ctx, AccessControl& access, const RightsList& rights, const MatingParticulars& p,
                      std::string_view question, const CyclePass& pass, const PassRunner& run)
{
    BatchPost posting;
    UserPort& port = ctx.errors().port();
    if (!requireEntry(access, port, rights, PostEntry)) return posting;
    const std::uint32_t selected = countSelected(ctx, rights.window);
    if (selected == 0) {
        reproduction::tellWarning(port, "You did not select any Animals");
        return posting;
    }
    if (const auto refusal = checkBeforePosting(ctx, p, selected)) {
        reproduction::tellWarning(port, refusal->text);
        posting.focus = refusal->focus;
        return posting;
    }
    if (!reproduction::askWarning(port, question, Icon::Exclamation)) return posting;
    // Every question asked: the pass alone goes to the worker, what its
    // debits warn of kept for the user until it has ended.
    std::vector<std::string> notices;
    // The pass must work on the context it is handed, `c`, not on the caller's. Results and
    // notices are filled through references to locals here, so they are read only after runPass
    // has returned.
    if (!runPass(ctx, run, [&](DataContext& c, const std::function<void()>& step) {
            posting.result = pass(c, notices, step);
            const PostingResult& r = posting.result;
            return PassOutcome{r.posted + r.rejected, r.posted, r.rejected};
        })) {
        // A pass that did not finish may have counted rows already, and those counts would
        // describe work that was not kept.
        posting.result = {};
        return posting;
    }
    posting.posted = true;
    for (const std::string& notice : notices) reproduction::tellWarning(port, notice);
    // The pass emptied this table at its start, so rows found now are its own refusals and not
    // those of an earlier posting.
    posting.errorLog = ctx.access<WRKTAB01>()->recordCount() > 0;
    return posting;
}

BatchPost postMatingBatch(DataContext& ctx, AccessControl& access, MatingParticulars& p, std::string_view login,
                          const PassRunner& run)
{
    const BatchPost posting = postAsAsked(
        ctx, access, matingBatchRights(), p,
        "Are you satisfied that you selected the animals\rthat were mated according to the information supplied\r",
        [&](DataContext& c, std::vector<std::string>& notices, const std::function<void()>& step) {
            // `p` is read by reference while the pass runs, so it must not be changed until
            // postAsAsked returns.
            return postCycles(c, p, login, notices, matingPosting(), step);
        },
        run);
    // Cleared here, on the caller's thread, once the pass has ended whole.
    if (posting.posted) clearParticulars(p);
    return posting;
}

namespace {

constexpr std::string_view NotOnFileText = "Unable to read Master Animal record for this Animal";

bool inList(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto rows = ctx.access<WRK02TAB>();
    rows->clear();
    rows.rec().FLKNUMB = flock;
    rows.rec().IDENNUMB = assignString(identity, 14);
    return rows->fetch(WRK2Z::FLKIDENNUMBK) == 0;
}

}  // namespace

// With two or more animals neither test applies: there is no refusal yet, and typedEweRefusal has
// to be called once the flock is known.
TypedIdentity acceptTypedIdentity(DataContext& ctx, std::string_view identity)
{
    const IdentityFound found = findIdentity(ctx, identity);
    TypedIdentity typed;
    typed.flock = found.flock;
    if (found.animals == 0) typed.refusal = std::string(NotOnFileText);
    if (found.animals == 1) typed.refusal = typedEweRefusal(ctx, typed.flock, identity);
    return typed;
}

namespace {

// The ewe of that flock and identity, or why a typed row does not take her.
std::variant<ADAMD::Record, std::string> typedEwe(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().HRDNUMB = flock;
    a.rec().IDENNUMB = assignString(identity, 14);
    if (a->fetch(ADAMDZ::FLKIDENNUMBK) != 0) return std::string(NotOnFileText);
    // Copied out of the table buffer, as the record is still needed after the lookups that follow
    // and is what the caller receives.
    const ADAMD::Record animal = a.rec();
    // Tested ahead of live and female, so an animal already listed is reported as such whatever
    // her status.
    if (inList(ctx, flock, identity)) return std::string("There is already a Work File Record for this Animal");
    if (!codeIn(codeOf(ctx, animal.INHRDSTATUS), {"000", "001"})) return std::string("This is not a Live Animal");
    if (codeOf(ctx, animal.GENDER) != "001") return std::string("This is not a Female Animal");
    return animal;
}

}  // namespace

std::optional<std::string> typedEweRefusal(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto ewe = typedEwe(ctx, flock, identity);
    if (auto* refusal = std::get_if<std::string>(&ewe)) return std::move(*refusal);
    return std::nullopt;
}

std::optional<std::string> addTypedAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                          bool compiled, std::string_view procedure)
{
    // The checks run again even if typedEweRefusal passed her when the cell was left, so the
    // insert does not depend on an earlier call; the same ewe typed twice is stopped here.
    auto ewe = typedEwe(ctx, flock, identity);
    if (auto* refusal = std::get_if<std::string>(&ewe)) return std::move(*refusal);
    auto row = ctx.access<WRKTAB02>();
    row->clear();
    row.rec() = candidateRow(ctx, std::get<ADAMD::Record>(ewe), Date::today(),
                             compiled ? RowSource::Compiled : RowSource::TypedIn, procedure);
    // Must follow the assignment above, which replaces the whole record. Selected at once, she is
    // in the next pass without being ticked.
    row.rec().SELECTED = 1;
    writeOrHalt(ctx, procedure, row->insert(), "WRKTAB02", 32, "Unable to Add Work Table record");
    return std::nullopt;
}

void clearParticulars(MatingParticulars& p)
{
    // Starting from defaults means a member added to the struct is cleared unless it is copied
    // here. The heat code falls back to 0, so the next batch gets the generated heat unless one is
    // entered.
    MatingParticulars cleared;
    cleared.matingDate = p.matingDate;
    cleared.matingTime = p.matingTime;
    cleared.heatDate = p.heatDate;
    cleared.heatTime = p.heatTime;
    p = cleared;
}

}  // namespace vlk::batch
