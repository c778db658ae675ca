/*
 * Posts the lambing batch: each open or faulty row is validated and then written out as changes to
 * sire, dam, lamb and lambing records. PostLambings checks the right, completeness and the user's
 * answer, then runs postLambingPass, which lists the rows and hands each to postRow. postRow reads
 * both parents, validates, and on success passes a RowWrite through the update functions in a
 * fixed order, the lamb coming before the lambing that refers to it. The outcome goes back into
 * the row's POSTED mark: 1 posted, 2 faults, 3 posted with a warning. Those marks decide what a
 * later pass skips and what the counts tell.
 */
#include "batch/repro/lambingbatchposting.h"

#include <optional>
#include <string>
#include <vector>

#include "batch/frame/batchframework.h"
#include "batch/repro/lambingbatch.h"
#include "common/animal/breedcomposition.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "lambing/lambingcodes.h"
#include "lambing/lambingfields.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = LambingBatchProcedure;
constexpr std::string_view kTables = "13 Tables";

// Turns a non-zero return code into a call of the global error handler; the step number tells
// apart the places in this procedure that can fail.
void haltUnless(DataContext& ctx, int rc, std::uint16_t step, const TableDecl& table, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, kProcedure, step, 1, rc, table.label, common::readErrorText(ctx, rc),
                                   message);
}

// The row's dam or sire as stored; none when another station deleted it
// since the row was typed.
template <class Alias>
std::optional<ADAMD::Record> rowAnimal(DataContext& ctx, std::uint32_t number, std::uint16_t step,
                                       std::string_view message)
{
    auto a = ctx.access<Alias>();
    a->clear();
    a.rec().ANIMNUMB = number;
    if (!readRowAnimal(a.manager(), ADAMD::ANIMNUMBK, kProcedure, step, message)) return std::nullopt;
    // Returned by value, so the caller's copy keeps the animal as it was read, whatever later
    // updates do to the stored record.
    return a.rec();
}

// Keeps a number and its date in step: 0 means none assigned, and then the date stays blank.
// Where-is codes go through it as well.
Date dateIfGroup(std::uint32_t group, Date date)
{
    return group != 0 ? date : Date();
}

// What the write functions of one row share. It holds references to postRow's locals and must not
// outlive that call. The time is taken once, so the records and group changes written for a row
// carry the same one.
struct RowWrite {
    DataContext& ctx;
    const LambingPostSettings& settings;
    WRK9::Record& row;
    const ADAMD::Record& dam;  // as she was read before the posting
    std::string user;
    Time now = Time::now();
    // Set by pureBredWarning and read by postRow to choose between marks 3 and 1.
    bool warned = false;
};

void updateSire(RowWrite& w)
{
    auto s = w.ctx.access<ADATA01A>();
    s->clear();
    s.rec().ANIMNUMB = w.row.SIRENUMB;
    common::fetchOrHalt(s.manager(), ADAMD::ANIMNUMBK, kProcedure, 9, "Unable to Read Biological Sire's Record");
    // The sire is read afresh for each row, so several lambs of one sire in a batch add up: 4
    // progeny become 5 after the first row and 6 after the second.
    ++s.rec().NUMBPROG;
    s.rec().FERTSTATUS = 1;
    haltUnless(w.ctx, s->tryUpdate(), 12, ADATA01A_decl, "Unable to Update Sire Record");
}

// The dam's recommendations of a type dated on or before the lambing.
void clearRecommendations(RowWrite& w, std::string_view type, std::uint16_t step)
{
    auto rec = w.ctx.access<ADREP03A>();
    rec->clear();
    rec.rec().ANIMNUMB = w.row.INTNUMB;
    rec.rec().RECOTYPE = std::string(type);
    // The range fixes the first two key parts, animal and type, and leaves the date open; the date
    // is tested in the loop.
    rec->setRange(ADRES::ANIMNUMBRECOTYPEDATEDK, 2);
    // Row ids are collected first and deleted afterwards, so that the deletions cannot disturb the
    // walk that finds them.
    std::vector<std::int64_t> doomed;
    while (rec->next() == 0)
        if (!(w.row.LAMBDATE < rec.rec().RECODATE)) doomed.push_back(rec->currentRowid());
    for (const std::int64_t rowid : doomed) {
        int rc = rec->fetchRowid(rowid);
        if (rc == 0) rc = rec->remove();
        haltUnless(w.ctx, rc, step, ADREP03A_decl, "Unable to Delete Sire Recommendation Record");
    }
}

// Moves the dam into the lactation this lambing starts. It changes a freshly read record, not
// w.dam, which keeps her earlier state for createLamb.
void updateDam(RowWrite& w, const HDHBT::Record& damParams)
{
    auto d = w.ctx.access<ADATA01A>();
    d->clear();
    d.rec().ANIMNUMB = w.row.INTNUMB;
    common::fetchOrHalt(d.manager(), ADAMD::ANIMNUMBK, kProcedure, 7, "Unable to Read Biological Dam's Record");
    ADAMD::Record& dam = d.rec();
    const std::string_view reg = clip(damParams.REGSTATUS);
    // Depends on the registration status in the dam's flock/breed parameters, not on her own
    // record: R or G gives 1, anything else 0.
    dam.LACTSTATUS = reg == "R" || reg == "G" ? 1 : 0;
    dam.PREGSTATUS = 0;
    ++dam.NUMBPROG;
    dam.LACTNUMB = w.row.LACTNUMB;
    dam.LASTCALFDATE = w.row.LAMBDATE;
    dam.PROJDRYDATE = Date();
    dam.EXPCALFDATE = Date();
    // LACTNUMB has just been taken from the row, so this tests the new lactation. On the first
    // one, a quarter status still at N becomes A; any other value is kept.
    if (dam.LACTNUMB == 1) {
        if (clip(dam.RFQSTATUS) == "N") dam.RFQSTATUS = "A";
        if (clip(dam.LFQSTATUS) == "N") dam.LFQSTATUS = "A";
    }
    // 0 in the row means no change was asked for, and an unchanged group is neither redated nor
    // logged. With the dam in group 7, a row with 12 moves her, dates the move and adds a group
    // change; a row with 7 does nothing.
    if (w.row.DAMPGNUMB > 0 && w.row.DAMPGNUMB != dam.PRODNUMB) {
        dam.PRODNUMB = w.row.DAMPGNUMB;
        dam.PGDATE = w.row.LAMBDATE;
        lambing::addGroupChange(w.ctx, kProcedure, true, dam.ANIMNUMB, w.row.LACTNUMB, w.row.DAMPGNUMB,
                                w.row.LAMBDATE, w.now, 15);
    }
    if (w.row.DAMFGNUMB > 0 && w.row.DAMFGNUMB != dam.FEEDNUMB) {
        dam.FEEDNUMB = w.row.DAMFGNUMB;
        dam.FGDATE = w.row.LAMBDATE;
        lambing::addGroupChange(w.ctx, kProcedure, false, dam.ANIMNUMB, w.row.LACTNUMB, w.row.DAMFGNUMB,
                                w.row.LAMBDATE, w.now, 16);
    }
    // Follows the same rule as the groups, but only the code and its date are kept; no group
    // change is added.
    if (w.row.DAMWISA > 0 && w.row.DAMWISA != dam.WISA) {
        dam.WISA = w.row.DAMWISA;
        dam.WISADATE = w.row.LAMBDATE;
    }
    haltUnless(w.ctx, d->tryUpdate(), 17, ADATA01A_decl, "Unable to Update Dam Record");
}

// A cross-bred lamb whose dominant breed reaches that breed's pure-bred
// share in its flock is warned of; the row's validation made sure the
// flock/breed row is there.
void pureBredWarning(RowWrite& w, const std::vector<common::BreedShare>& parents)
{
    // Without parent shares there is no dominant breed to compare, and a lamb whose code is not a
    // cross-breed code needs no upgrade.
    if (parents.empty() || !common::crossBreedCode(clip(w.row.PROGBRDCODE))) return;
    const common::BreedShare top = common::byShare(parents).front();
    const auto params = lambing::flockBreedParams(w.ctx, w.row.PROGFLKNUMB, top.breed);
    if (!params) return;
    // Reaching the minimum is enough: with a minimum of 85, a share of 85 is warned of and 84 is
    // not.
    if (top.percentage < params->PBPERCENTAGE) return;
    const auto name = lambing::breedName(w.ctx, top.breed);
    if (!name)
        common::GLOBALERRORHANDLER(w.ctx, kProcedure, 32, 1, ErrorCode::NoRecord, GDATA01A_decl.label,
                                   common::readErrorText(w.ctx, ErrorCode::NoRecord),
                                   "Unable to Read Breed record for: " + top.breed);
    addLambingMessage(w.ctx, w.row, LambingLog::Warnings,
                      std::string(clip(w.row.PROGIDEN)) + " is " + common::percentText(top.percentage) + "% " +
                          *name + " and the Minimum Required Pure Bred Percentage is " +
                          common::percentText(params->PBPERCENTAGE) +
                          ".\r\nEdit it's Master Animal record in order to Upgrade to a Pure " + *name +
                          " Animal.\r\nThis must be done before the animal Lambed in case of Female animals\r\nor "
                          "before it is used in mating activities in case of Male animals.");
    w.warned = true;
}

// Writes the master record first, then the pedigree, breed composition and group changes that
// carry its new number. That number is returned so that addLambing can link the lambing to the
// lamb.
std::uint32_t createLamb(RowWrite& w)
{
    const WRK9::Record& r = w.row;
    ADAMD::Record a;
    a.ANIMNUMB = lambing::nextAnimalNumber(w.ctx, kProcedure, 18);
    a.HRDNUMB = r.PROGFLKNUMB;
    a.STRUCTIDNO = "F";
    a.IDENNUMB = r.PROGIDEN;
    a.NAME = r.PROGNAME;
    const bool male = clip(r.GENCODE) == "002";
    // A lamb that is not male takes the dam's family. A male takes it only when the setting asks
    // for it, and otherwise gets 0.
    a.FAMILY = !male || w.settings.maleLambsJoinEweFamily ? w.dam.FAMILY : 0;
    a.BRTDATE = r.LAMBDATE;
    a.BRDCODE = r.PROGBRDCODE;
    a.GENDER = r.GENNUMB;
    // The master record holds a registration status, not the required one.
    a.REGSTATUS = common::GetIntSystemCodeData(w.ctx, "REGC", "000", lambing::lambRegistrationCode(r.REQCODE));
    a.IDNMETHOD = r.MIDMNUMB;
    a.HBSECTION = common::GetIntSystemCodeData(w.ctx, "SECC", r.PROGBRDCODE, "999");
    a.COLOUR = r.COLNUMB;
    a.COUNTRY = r.CTYNUMB;
    a.HORNPOLL = r.HORNUMB;
    a.EYEPIGMENT = r.EYENUMB;
    a.INHRDSTATUS = common::GetIntSystemCodeData(w.ctx, "CANC", "000", "000");
    a.PRODNUMB = r.PROGPGNUMB;
    a.PGDATE = dateIfGroup(r.PROGPGNUMB, r.LAMBDATE);
    a.FEEDNUMB = r.PROGFGNUMB;
    a.FGDATE = dateIfGroup(r.PROGFGNUMB, r.LAMBDATE);
    a.WISA = r.PROGWISA;
    a.WISADATE = dateIfGroup(r.PROGWISA, r.LAMBDATE);
    // The batch handles single lambs only, so this is a constant, as is PROGBORN in addLambing.
    a.NUMBSIBL = 1;
    a.FERTSTATUS = 1;
    a.RFQSTATUS = "N";
    a.LFQSTATUS = "N";
    a.USERNAME = w.user;
    a.USERDATE = Date::today();
    a.USERTIME = w.now;
    auto master = w.ctx.access<ADATA01A>();
    master->clear();
    master.rec() = a;
    haltUnless(w.ctx, master->tryInsert(), 19, ADATA01A_decl, "Unable to Add Animal Record");

    auto pedigree = w.ctx.access<ADATA01B>();
    pedigree->clear();
    // Filled by position: lamb, sire, dam. Swapping the two parents would still compile, so keep
    // the order in line with the record.
    pedigree.rec() = {a.ANIMNUMB, r.SIRENUMB, r.INTNUMB, 0};
    haltUnless(w.ctx, pedigree->tryInsert(), 20, ADATA01B_decl, "Unable to Add Pedigree Record");

    const auto parents = common::WriteBreedComposition(w.ctx, a.ANIMNUMB, r.SIRENUMB, r.INTNUMB, r.PROGBRDCODE,
                                                       kProcedure, {27, 33});
    // A row without a sire number gets no pure-bred check, although its breed composition is still
    // written.
    if (r.SIRENUMB != 0) pureBredWarning(w, parents);
    // The lamb has no lactation yet, so its group changes carry lactation 0, where the dam's carry
    // the row's number.
    if (r.PROGPGNUMB != 0)
        lambing::addGroupChange(w.ctx, kProcedure, true, a.ANIMNUMB, 0, r.PROGPGNUMB, r.LAMBDATE, w.now, 36);
    if (r.PROGFGNUMB != 0)
        lambing::addGroupChange(w.ctx, kProcedure, false, a.ANIMNUMB, 0, r.PROGFGNUMB, r.LAMBDATE, w.now, 37);
    return a.ANIMNUMB;
}

void addLambing(RowWrite& w, std::uint32_t lamb)
{
    const WRK9::Record& r = w.row;
    ADREP::Record l;
    l.BNOTNUMB = lambing::nextLambingNumber(w.ctx, kProcedure, 38);
    // The row's dam is entered both as the animal that lambed and as the GDAMNUMB dam.
    l.ANIMNUMB = l.GDAMNUMB = r.INTNUMB;
    l.CALFDATE = r.LAMBDATE;
    l.LACTNUMB = r.LACTNUMB;
    l.PROGBORN = 1;
    l.HRDNUMB = r.FLKNUMB;
    l.SIRENUMB = r.SIRENUMB;
    l.STRUCTIDNO = "F";
    l.DAMPGNUMB = r.DAMPGNUMB;
    l.DAMPGDATE = dateIfGroup(r.DAMPGNUMB, r.LAMBDATE);
    l.DAMFGNUMB = r.DAMFGNUMB;
    l.DAMFGDATE = dateIfGroup(r.DAMFGNUMB, r.LAMBDATE);
    l.DAMWISA = r.DAMWISA;
    l.DAMWISADATE = dateIfGroup(r.DAMWISA, r.LAMBDATE);
    l.DAMBRDCODE = r.DAMBRDCODE;
    l.SIREBRDCODE = r.SIREBRDCODE;
    l.BRDCODE = r.PROGBRDCODE;
    l.GENDER = r.GENNUMB;
    l.COLOUR = r.COLNUMB;
    l.COUNTRY = r.CTYNUMB;
    l.BRTSTATUS = r.BRSNUMB;
    l.HORNPOLL = r.HORNUMB;
    l.EYEPIGMENT = r.EYENUMB;
    l.DYSTOKIA = r.DYSNUMB;
    l.IMPREGNATION = r.IMPNUMB;
    l.CALFIDM = r.CIDMNUMB;
    l.MATIDM = r.MIDMNUMB;
    l.REQREGSTS = r.REQNUMB;
    l.DAMAGE = r.DAMAGE;
    l.DAMICP = r.DAMICP;
    l.DAMDRY = r.DAMDRY;
    l.GESTATION = r.GESTATION;
    l.BNOTTYPE = r.BNOTTYPE;
    l.BNOTFLAG = "U";
    l.OESNUMB = r.OESNUMB;
    l.USERNAME = w.user;
    l.USERDATE = Date::today();
    l.USERTIME = w.now;
    // 0 means that no master record was made for this lamb. The progeny fields then keep their
    // initial values, so the lambing does not point to an animal that does not exist.
    if (lamb != 0) {
        l.PROGNUMB = lamb;
        l.PROGIDEN = r.PROGIDEN;
        l.PROGHRDNUMB = r.PROGFLKNUMB;
        l.PROGNAME = r.PROGNAME;
        l.PROGPGNUMB = r.PROGPGNUMB;
        l.PROGFGNUMB = r.PROGFGNUMB;
        l.PROGWISA = r.PROGWISA;
    }
    auto lambings = w.ctx.access<ADREP01A>();
    lambings->clear();
    lambings.rec() = l;
    haltUnless(w.ctx, lambings->tryInsert(), 39, ADREP01A_decl, "Unable to Add Lambing Record");
}

// One row in a scope of its own: its faults, or its records, and its mark.
void postRow(DataContext& ctx, std::int64_t rowid, const LambingPostSettings& settings, std::string_view login)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, 6, kTables);
    auto rows = ctx.access<WRK09TAB>();
    haltUnless(ctx, rows->fetchRowid(rowid), 40, WRKTAB09_decl, "Unable to Update Work Table Record");
    // Validation and writing work on this copy; the stored row changes only when putRow writes the
    // copy back.
    WRK9::Record row = rows.rec();
    // The row with its outcome, and the scope committed.
    const auto putRow = [&] {
        rows->clear();
        haltUnless(ctx, rows->fetchRowid(rowid), 40, WRKTAB09_decl, "Unable to Update Work Table Record");
        rows.rec() = row;
        haltUnless(ctx, rows->tryUpdate(), 40, WRKTAB09_decl, "Unable to Update Work Table Record");
        common::commitOrHalt(scope, ctx, kProcedure, 6, kTables);
    };
    const auto storedDam = rowAnimal<ZADATA01AA>(ctx, row.INTNUMB, 7, "Unable to Read Biological Dam's Record");
    const auto storedSire =
        storedDam ? rowAnimal<ZADATA01AB>(ctx, row.SIRENUMB, 9, "Unable to Read Biological Sire's Record")
                  : std::nullopt;
    if (!storedSire) {
        // Reasons from an earlier Post are dropped, so that the row shows only what this pass
        // found.
        row.Rejections.clear();
        addLambingMessage(ctx, row, LambingLog::Errors, RecordDeletedText);
        row.POSTED = 2;
        putRow();
        return;
    }
    const ADAMD::Record& dam = *storedDam;
    const ADAMD::Record& sire = *storedSire;
    auto params = ctx.access<HDHBRB99>();
    params->clear();
    params.rec().HRDNUMB = dam.HRDNUMB;
    params.rec().BRDCODE = dam.BRDCODE;
    // A missing flock/breed parameter record stops the whole posting; unlike a deleted animal, it
    // is not recorded as a fault of the row.
    common::fetchOrHalt(params.manager(), HDHBBZ::FLKNUMBBRDCODEK, kProcedure, 8,
                        "Unable to Read Flock(" + std::to_string(dam.HRDNUMB) + ")/Breed (" +
                            std::string(clip(dam.BRDCODE)) + ") Parameter Record for Dam");
    const HDHBT::Record damParams = params.rec();

    row.Rejections.clear();
    // All validation comes before the first write, so a faulty row touches no animal or lambing
    // record.
    const std::vector<std::string> errors = validateLambingRow(ctx, row, dam, damParams, sire);
    for (const std::string& e : errors) addLambingMessage(ctx, row, LambingLog::Errors, e);
    if (!errors.empty()) {
        // Mark 2 keeps the row among those to post, so it is tried again by the next pass once
        // corrected.
        row.POSTED = 2;
    } else {
        RowWrite w{ctx, settings, row, dam, std::string(login)};
        updateSire(w);
        if (settings.clearNormalRecommendations) clearRecommendations(w, "N", 13);
        if (settings.clearFlushingRecommendations) clearRecommendations(w, "F", 14);
        updateDam(w, damParams);
        const std::string_view req = clip(row.REQCODE);
        // The required registration status decides whether the lamb becomes an animal of its own;
        // otherwise 0 is handed on and only the lambing is recorded.
        const std::uint32_t lamb = lambing::makesMasterRecord(req) ? createLamb(w) : 0;
        addLambing(w, lamb);
        row.POSTED = w.warned ? 3 : 1;
    }
    putRow();
}

}  // namespace

// Walks the whole work table and sorts the rows by mark. Marks 1, 1, 3, 2 and 0 give 5 in all: 2
// posted, 1 with a warning, 1 with faults and 1 open.
LambingCounts CountLambingRows(DataContext& ctx)
{
    LambingCounts c;
    auto rows = ctx.access<WRK09TAB>();
    rows->setPhysicalOrder();
    while (rows->next() == 0) {
        ++c.all;
        switch (rows.rec().POSTED) {
        case 1: ++c.posted; break;
        case 2: ++c.faults; break;
        case 3: ++c.warnings; break;
        // A mark other than 1, 2 or 3 counts as open, so the four groups add up to the total.
        default: ++c.open; break;
        }
    }
    return c;
}

std::uint32_t CountUnpostedLambings(DataContext& ctx)
{
    std::uint32_t n = 0;
    auto rows = ctx.access<WRK09TAB>();
    rows->setPhysicalOrder();
    while (rows->next() == 0)
        if (rows.rec().POSTED == 0 || rows.rec().POSTED == 2) ++n;
    return n;
}

// The Posted line leaves out rows posted with a warning, which have a line of their own, so the
// four lines add up to the first.
std::string lambingPostingSummary(const LambingCounts& c)
{
    return "There is " + std::to_string(c.all) + " Lambing Records:-\r\rNot Processsed\t\t= " +
           std::to_string(c.open) + "\rPosted\t\t\t= " + std::to_string(c.posted) + "\rPosted with Warning\t= " +
           std::to_string(c.warnings) + "\rNot Posted with Faults\t= " + std::to_string(c.faults);
}

RightsList lambingBatchRights()
{
    // PostLambings asks for the PostBtn entry by this same text, so a change of name has to be
    // made in both places.
    return RightsList{std::string(LambingBatchProcedure), paddedControlList({"Access", "PostBtn"}),
                      RefusedControl::Hide, KitEntries{"", "", "", ""}};
}

void postLambingPass(DataContext& ctx, const LambingPostSettings& settings, std::string_view login,
                     const std::function<void()>& step)
{
    // One scope over the whole pass, each row's own a savepoint inside it, so
    // that a pass stopped part way leaves nothing of the rows it reached.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, 6, kTables);
    // Done inside the scope, so a pass that is cancelled gets its former error log back.
    common::EMPTYWORKTABLE01(ctx, kProcedure);
    // The rows in the dams' flock and identity order, their marks as they stand now.
    std::vector<std::pair<std::int64_t, std::uint8_t>> order;
    {
        // A walk of its own that reads the marks alone.
        TableManager rows(ctx, WRK09TAB::decl());
        // POSTED is the one field asked for; do not rely on other fields of the record in this
        // loop.
        rows.walkReads({WRK9Z::POSTED});
        rows.clear();
        rows.setOrder(WRK9Z::FLKIDENNUMBK);
        while (rows.next() == 0)
            order.emplace_back(rows.currentRowid(), static_cast<const WRK9::Record*>(rows.record())->POSTED);
    }
    for (const auto& [rowid, posted] : order) {
        // Called before the skip, so that rows already posted count as steps too. Anything it
        // throws leaves before the commit below.
        if (step) step();
        if (posted == 1 || posted == 3) continue;
        postRow(ctx, rowid, settings, login);
    }
    // Until this commit the rows' own commits are not final; it makes the whole pass permanent at
    // once.
    common::commitOrHalt(scope, ctx, kProcedure, 6, kTables);
}

// The checks run from right to completeness to question, and nothing is written until all three
// are passed. The counts and logs follow only after a pass that ran to its end.
LambingPosting PostLambings(DataContext& ctx, AccessControl& access, const LambingPostSettings& settings,
                            bool closing, bool complete, std::string_view login, UserPort& port,
                            reports::ReportHost& host, const PassRunner& run)
{
    if (!requireEntry(access, port, lambingBatchRights(), "PostBtn")) return LambingPosting::Refused;
    if (!complete) {
        // When the window stays open the refusal is silent, and the caller learns of it from the
        // returned Incomplete.
        if (closing)
            port.message("There is Compulsory Fields that were not Completed!\r\rConsequently, the Lambings were NOT "
                         "Posted!",
                         "Warning...", Icon::Exclamation, Button::Ok);
        return LambingPosting::Incomplete;
    }
    // Closing skips the question because the user has already chosen to post by then. No is the
    // default button, so a careless Enter posts nothing.
    if (!closing && port.message("Are you Satisfied that you have Recorded all the Lambing Transactions?",
                                 "Question...", Icon::Question, Button::Yes | Button::No, Button::No) != Button::Yes)
        return LambingPosting::Declined;

    const std::string user(login);
    // The pass uses the context it is handed, not ctx, since a runner may carry it out on another
    // one. It captures the settings and user by reference, so both must stay alive until runPass
    // returns.
    const auto pass = [&settings, &user](DataContext& on, const std::function<void()>& step) {
        postLambingPass(on, settings, user, step);
    };
    if (!runPass(ctx, run, pass)) return LambingPosting::Stopped;

    // The counts cover the whole batch, not just this pass: 8 rows posted earlier and 2 now are
    // told as 10. A warning from an earlier pass therefore has the warning log printed again.
    const LambingCounts counts = CountLambingRows(ctx);
    port.message(lambingPostingSummary(counts), "Information...", Icon::Information, Button::Ok);
    if (counts.faults > 0) reports::PrintBatchLambingErrorLog(ctx, host);
    if (counts.warnings > 0) reports::PrintBatchLambingWarnLog(ctx, host);
    return LambingPosting::Posted;
}

}  // namespace vlk::batch
