/*
 * Collects the notifications in state "T" of one flock and breed into the work table, and prepares
 * what the log's window opens on and what its print asks for. The table is emptied once, then a
 * lamb pass reads the lambing records and a history pass the animals' history, both adding to one
 * outcome and sharing one code lookup. The member number is looked up through the flock's breed
 * membership and put into a fixed seven-figure form.
 */
#include "analyses/exportlogoptions.h"

#include <cstdio>

#include "analyses/notificationcompile.h"
#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

// Surrounding blanks are ignored, but any other character that is not a digit, or more than seven
// digits, gives a blank: " 52 " becomes "0000052", while "52A" and "12345678" become blank. The
// length limit also keeps std::stoul within range, so it cannot throw.
std::string memberNumberText(std::string_view memnumb)
{
    const std::string_view digits = trimmed(memnumb);
    if (digits.empty() || digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%07lu", std::stoul(std::string(digits)));
    return text;
}

// The caller cannot tell a missing membership from one whose number is not usable: both give a
// blank.
std::string memberOf(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto membership = ctx.access<HDATA01B>();
    membership->clear();
    membership.rec().HRDNUMB = flock;
    membership.rec().BRDCODE = assignString(clip(breed), 3);
    if (membership->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return {};
    return memberNumberText(membership.rec().MEMNUMB);
}

reports::NotificationLogRequest exportLogRequest(DataContext& ctx, const ExportLogOpening& chosen)
{
    reports::NotificationLogRequest request;
    request.flock = chosen.flock;
    request.breed = chosen.breed;
    // The `member` held in `chosen` is not used.
    request.member = memberOf(ctx, chosen.flock, chosen.breed);
    // LNT is the group lambPass puts in PRODGROUP, so the two must stay the same.
    request.kinds = "LNT/CNT/TNT";
    return request;
}

ExportLogOpening exportLogOpening(DataContext& ctx)
{
    ExportLogOpening opening;
    const GDSPT::Record system = readSystemParameters(ctx, kNotificationExportLog);
    const OpeningFlock flock = openingFlock(ctx, system);
    opening.flock = flock.number;
    opening.flockName = flock.name;
    const std::string breed(clip(system.BRDCODE));
    if (!breed.empty()) {
        const std::string name = common::GETEXTBREEDNAME(ctx, breed);
        auto b = ctx.access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = breed;
        // A breed the table does not hold leaves `opening.breed` blank, which lets the search for
        // an only membership below take over.
        if (b->fetch(GDBRD::BRDCODEK) == 0) {
            opening.breed = breed;
            opening.breedName = name;
        }
    }
    if (opening.flock != 0 && !opening.breed.empty()) opening.member = memberOf(ctx, opening.flock, opening.breed);
    // The fallback is for a flock without a breed. With no flock there is nothing to match a
    // membership to, and a breed already found must not be replaced.
    if (opening.flock == 0 || !opening.breed.empty()) return opening;
    if (const auto only = onlyMembership(ctx, opening.flock)) {
        opening.breed = only->breed;
        // The membership just found carries its own number, so it is formatted directly instead of
        // being read again through memberOf.
        opening.member = memberNumberText(only->member);
        opening.breedName = common::GETEXTBREEDNAME(ctx, opening.breed);
    }
    return opening;
}

namespace {

void parents(const AnimalRegistration& sire, const AnimalRegistration& dam, WRK2::Record& w)
{
    w.SIREIDENNUMB = sire.identity;
    w.SIREREGNUMB = sire.registration;
    w.BDAMIDENNUMB = dam.identity;
    w.BDAMREGNUMB = dam.registration;
}

// Reads the lambings in state "T" of all flocks and sifts them here: the breed is on the lambing
// itself, the flock only on the ewe's animal record.
void lambPass(DataContext& ctx, std::uint16_t flock, std::string_view breed, CodeNames& codes, CompileOutcome& out,
              WorkerProgress& progress)
{
    progress.setText(LambPassText);
    CompileRows rows(ctx, kNotificationExportLog, 2, "WRKTAB02", progress);
    auto lambings = ctx.access<ADREP01A>();
    auto ewes = ctx.access<ADATA01A>();
    auto row = ctx.access<WRKTAB02>();
    lambings->clear();
    lambings.rec().BNOTFLAG = "T";
    lambings->setRange(ADREP::BNOTFLAGK, 1);
    while (lambings->next() == 0) {
        rows.read();
        const ADREP::Record l = lambings.rec();
        // Testing the breed first saves reading the ewe for other breeds, and means a missing ewe
        // is noted only for a lambing of the chosen breed.
        if (!equalKeyText(l.BRDCODE, breed)) continue;
        ewes->clear();
        ewes.rec().ANIMNUMB = l.ANIMNUMB;
        if (ewes->fetch(ADAMD::ANIMNUMBK) != 0) {
            out.misses.note("Master Animal record of a Dam");
            // Without her record the flock is unknown, so the lambing is left out rather than
            // listed under the wrong flock.
            continue;
        }
        if (ewes.rec().HRDNUMB != flock) continue;
        row->clear();
        WRK2::Record& w = row.rec();
        // The dam reported is the animal in GDAMNUMB, which may differ from the ewe in ANIMNUMB
        // whose flock was tested above.
        const AnimalRegistration dam = ReadAnimalRegistration(ctx, l.GDAMNUMB, &out.misses);
        w.INTNUMB = l.BNOTNUMB;
        w.IDENNUMB = l.PROGIDEN;
        w.NAME = l.PROGNAME;
        w.BRTDATE = l.CALFDATE;
        w.PRODDATE = l.BNOTDATE;
        parents(ReadAnimalRegistration(ctx, l.SIRENUMB, &out.misses), dam, w);
        w.BNOTTYPE = l.BNOTTYPE;
        w.BNOTFLAG = l.BNOTFLAG;
        w.PRODGROUP = "LNT";
        w.PGDESC = "Lamb Notification Transactions";
        // Sorts by kind, then dam, then lamb: dam A12 with lamb B7 gives "LNT-A12-B7".
        w.STRSORT = "LNT-" + dam.identity + "-" + std::string(clip(trimmed(l.PROGIDEN)));
        w.SYSCODE02 = codes.code(l.REQREGSTS);
        w.POSTED = 1;
        // For impregnation code "004" the ewe in ANIMNUMB is reported as well, in the surrogate
        // columns. For other codes those columns stay as row->clear() left them.
        if (codes.code(l.IMPREGNATION) == "004") {
            const AnimalRegistration surrogate = ReadAnimalRegistration(ctx, l.ANIMNUMB, &out.misses);
            w.SDAMIDENNUMB = surrogate.identity;
            w.SDAMREGNUMB = surrogate.registration;
        }
        rows.add(row.manager(), 4);
    }
    rows.commit();
    // Added to, not assigned, since both passes count into the same outcome.
    out.rows += rows.added();
}

void historyPass(DataContext& ctx, std::uint16_t flock, std::string_view breed, CodeNames& codes,
                 CompileOutcome& out, WorkerProgress& progress)
{
    progress.setText(HistoryPassText);
    CompileRows rows(ctx, kNotificationExportLog, 5, "WRKTAB02", progress);
    auto row = ctx.access<WRKTAB02>();
    walkFlockHistory(ctx, "T", flock, breed, rows, out.misses, [&](const ADHIS::Record& h, const ADAMD::Record& a) {
        const std::string code = codes.code(h.CANCODE);
        // Codes that are not notified are dropped before the parents are read, which saves those
        // lookups.
        if (!notifiesHistory(code, false)) return;
        const bool transfer = notifiesTransfer(code);
        const ParentRegistrations registrations = ReadParentRegistrations(ctx, a.ANIMNUMB, out.misses);
        row->clear();
        WRK2::Record& w = row.rec();
        historyRow(h, a, registrations, transfer, w);
        // These fields are set after historyRow has filled the row, so the values given here are
        // the ones that stand.
        parents(registrations.sire, registrations.dam, w);
        w.PRODDATE = h.CNOTDATE;
        w.SELECTED = 0;
        w.POSTED = 1;
        rows.add(row.manager(), 8);
    });
    rows.commit();
    out.rows += rows.added();
}

}  // namespace

CompileOutcome CompileNotificationExportLog(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                            WorkerProgress& progress)
{
    CompileOutcome out;
    // Must run before both passes and not between them, or the lamb rows would be lost.
    common::EMPTYWORKTABLE02(ctx, kNotificationExportLog);
    CodeNames codes(ctx, &out.misses);
    lambPass(ctx, flock, breed, codes, out, progress);
    historyPass(ctx, flock, breed, codes, out, progress);
    progress.setText({});
    return out;
}

}  // namespace vlk::analyses
