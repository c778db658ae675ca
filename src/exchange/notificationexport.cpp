/*
 * Gathers a flock and breed's lamb and cancellation notifications into WRKTAB02, then writes the
 * selected ones to registry files. The compile empties the table, refills it from lambing and
 * history records flagged "U" or "R", and returns a CompiledPair telling whose rows they are.
 * exportNotifications accepts only a request matching that pair, so a compile must come first.
 * Rows failing a check stay listed, deselected and with their reasons. Naming, writing and the
 * sequence counter share one write scope; printing and deselection follow it.
 */
#include "exchange/notificationexport.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "batch/frame/batchframework.h"
#include "common/animal/identitystructure.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/registry/registryencode.h"
#include "common/selection/worktables.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "exchange/notificationwriters.h"
#include "exchange/registrylines.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::exchange {

using namespace dict;

namespace {


// The order matters: commercialBreedAccepted takes the first 34 entries as sheep and the last 7 as
// goats, by position. A new breed has to go into its own group, and the bounds 34 and 41 there
// must move with it.
constexpr std::array<std::string_view, 41> kExportableBreeds = {
    "AFO", "AFS", "ALP", "BEZ", "BHP", "BLS", "BOL", "COR", "DAM", "PRX", "DOM", "DOP", "DOS", "HSS",
    "IDF", "KRG", "KRK", "LCL", "LET", "MER", "MLS", "MMS", "MSH", "NGS", "PED", "PER", "ROM", "SAM",
    "SCM", "SDS", "SMS", "SUF", "VDO", "VRS", "BAG", "BBG", "BDE", "IVG", "SMG", "SSG", "TOG"};

std::string_view procedureOf(const CompiledPair& pair)
{
    // Gives the procedure name under which errors are reported and the export right is checked.
    return pair.commercial ? kCommercialExport : kRegisteredExport;
}

// What the checks need of a sire or dam. All three texts are empty when the animal number is zero,
// and status alone is empty when the record carries no registration status.
struct Parent {
    std::string identity;
    std::string registration;
    std::string status;   // system code of the registration status
};

Parent parentOf(DataContext& ctx, std::string_view procedure, std::uint32_t animal)
{
    // An unknown parent is not an error here. If its number turns out to be needed,
    // checkRegistration finds it blank and puts the reason on the row. A number that is given but
    // cannot be read is reported as a failed read.
    if (animal == 0) return {};
    auto a = ctx.access<ADATA01A>();
    a.rec().ANIMNUMB = animal;
    common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, procedure, 37,
                        "Unable to read Master Animal record (" + std::to_string(animal) + ")");
    return {a.rec().IDENNUMB, a.rec().REGNUMB,
            a.rec().REGSTATUS ? common::GetExtSystemCodeData(ctx, a.rec().REGSTATUS) : std::string()};
}

std::string recordedDamText(std::string_view identity)
{
    return "The Dam: " + std::string(clip(trimmed(identity)))
           + " is a Recorded Animal (not Registered)\r\nLambs of Recorded Dams cannot be Notified as Registered";
}

void addReason(WRK2::Record& row, const std::string& reason)
{
    // Adding a reason also deselects the row and marks it refused, so SELECTED must be set before
    // any check runs; set afterwards, it would put a refused row back into the export. Several
    // reasons are kept one under the other.
    if (!row.Rejections.empty()) row.Rejections += "\r\n";
    row.Rejections += reason;
    row.SELECTED = 0;
    row.POSTED = batch::kRefused;
}

// Blank: no number; not all digits: not a number; `validate`: not the registry's.
void checkRegistration(WRK2::Record& row, std::string_view identity, std::string_view number, bool validate,
                       std::string_view what = "Registration Number")
{
    const std::string iden(clip(identity));
    const std::string noun(what);
    const std::string_view n = trimmed(number);
    // The tests form a chain, so one call adds at most one reason: a blank number is reported as
    // missing, not as non-numeric too. The registry's own rule is tried only on text already known
    // to be all digits.
    if (n.empty())
        addReason(row, "There is not a " + noun + " for: " + iden);
    else if (!allDigits(n))
        addReason(row, "The " + noun + " for: " + iden + " is not Numeric");
    else if (validate && common::VALIDATEREGISTRATIONNUMBER(n) != 1)
        addReason(row, "The " + noun + " for: " + iden + " is not a SA Registration Number");
}

void addRow(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    // Inserts the row the caller has just filled through its own accessor, so nothing may clear or
    // refill the work table's record between the filling and this call.
    auto w = ctx.access<WRKTAB02>();
    if (const int rc = w->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
}

std::string missingFlockBreedText(const ADREP::Record& l)
{
    return "There is no Flock/Breed record for the Progeny's Flock (" + std::to_string(l.PROGHRDNUMB) + ") and Breed ("
           + std::string(clip(l.BRDCODE)) + "): " + std::string(clip(l.PROGIDEN));
}

void checkDesignationMark(DataContext& ctx, std::string_view procedure, const ADREP::Record& l, WRK2::Record& row)
{
    auto fb = ctx.access<HDATA01B>();
    fb.rec().HRDNUMB = l.PROGHRDNUMB;
    fb.rec().BRDCODE = l.BRDCODE;
    // A lamb whose flock holds no row of its breed is refused with that
    // reason; only a read that fails ends the compile.
    if (const int rc = fb->fetch(HDHBT::FLKNUMBBRDCODEK); rc == ErrorCode::NoRecord) {
        addReason(row, missingFlockBreedText(l));
        return;
    } else if (rc != 0) {
        common::haltOnFailedRead(fb.manager(), procedure, 38, rc,
                                 "Unable to read Flock/Breed record for: " + std::string(clip(l.PROGIDEN)));
    }
    // The mark is looked up for the day the lamb was born, not for today, so a flock that has a
    // mark now can still be refused for an older lamb.
    if (common::FlockDesignationMarkOn(ctx, fb.rec().BRDNUMB, l.CALFDATE).empty())
        addReason(row, "A Flock Designation Mark (FDM) is Compulsory for Progeny that are to be Recorded\r\n"
                       "See Flock/Breed Parameters for the Progeny's Flock ("
                           + std::to_string(l.PROGHRDNUMB) + ") and Breed (" + std::string(clip(l.BRDCODE)) + ")");
}

// The lamb's own master record, when the lambing names one.
struct Progeny {
    // Stays false when the lamb's record was not looked up, which tells lambChecks to use the
    // lambing's own identity and tattoo instead.
    bool read = false;
    std::string identity;
    std::string tattoo;
};

void lambChecks(DataContext& ctx, std::string_view procedure, const ADREP::Record& l, const std::string& required,
                const std::string& service, const Parent& sire, const Parent& dam, const Progeny& progeny,
                WRK2::Record& row)
{
    // An embryo transfer lamb is refused whatever its other data, so the function returns with
    // this one reason and skips the remaining checks.
    if (service == "004") {
        addReason(row, "This is an Embryo Transfer Lamb and cannot be Exported!\r\n"
                       "Embryo Lambs must be Printed and Submitted with the Schedule-O Document");
        return;
    }
    const bool recorded = required == "001" || required == "002";
    // The sire's number is needed when the lamb is to be registered or when the sire's own status
    // is one of these two. It has only to be present and numeric, while the dam's number is always
    // required and also held to the registry's rule.
    if (required == "001" || sire.status == "001" || sire.status == "006")
        checkRegistration(row, sire.identity, sire.registration, false);
    checkRegistration(row, dam.identity, dam.registration, true);
    // The name, designation mark and tattoo are asked for only when the lamb itself is to be
    // registered or recorded.
    if (!recorded) return;
    if (clip(l.PROGNAME).empty()) addReason(row, "An Animal Name is Compulsory for Progeny that are to be Recorded");
    checkDesignationMark(ctx, procedure, l, row);
    // Without a master record of its own the lambing's identity and tattoo stand for the lamb.
    const std::string tattoo(clip(progeny.read ? progeny.tattoo : l.TATNUMB));
    const std::string identity(clip(progeny.read ? progeny.identity : l.PROGIDEN));
    // Without a tattoo the end of the identity has to serve: "AB120045" passes on "0045", while
    // "12004B" gives "004B" and is refused. An identity shorter than four characters is tested
    // whole.
    const std::string last4 = identity.size() >= 4 ? identity.substr(identity.size() - 4) : identity;
    if (tattoo.empty() && !allDigits(last4))
        addReason(row, "There is not a Tattoo Number and the Last 4 Characters of the Progeny Identity is not "
                       "Numeric.\r\nAssign a Tattoo Number to the Progeny if an Alpha or Alphanumeric Number is "
                       "used as the Progeny Identity.");
}

// A commercial dam's lamb: her number is her milk-recording number, checked
// against the registry's rule only while the lamb is new.
void commercialLambChecks(DataContext& ctx, std::string_view procedure, const ADREP::Record& l, bool unresolved,
                          const Parent& sire, const Parent& dam, WRK2::Record& row)
{
    if (sire.status == "001" || sire.status == "006")
        checkRegistration(row, sire.identity, sire.registration, unresolved);
    // Unlike the sire's, this number is required whatever the dam's status. `unresolved` is true
    // on the "U" pass, so rows of the "R" pass are checked only for a number that is present and
    // numeric.
    checkRegistration(row, dam.identity, dam.registration, unresolved, "Milk Recording Number");
    if (clip(l.PROGNAME).empty()) {
        const std::string text = "An Animal Name is Compulsory for Progeny that are to be Recorded";
        // With an earlier reason on the row the text is joined by a semicolon instead of a new
        // line. Skipping addReason is fine in that case, because the first reason has already
        // deselected the row and marked it refused.
        if (row.Rejections.empty())
            addReason(row, text);
        else
            row.Rejections += "; " + text;
    }
    checkDesignationMark(ctx, procedure, l, row);
}

std::uint32_t compileLambs(DataContext& ctx, const CompiledPair& pair, WorkerProgress* worker)
{
    const std::string_view procedure = procedureOf(pair);
    const bool commercial = pair.commercial;
    // This scope lies inside the one opened by compile, which has just emptied the table.
    // Completing the lambs alone therefore does not settle the result; the cancellations must go
    // through as well.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 23, "WRKTAB02");
    std::uint32_t count = 0;
    // Each state's lambings in one walk of their own along the flag's key.
    TableManager lambings(ctx, ADREP01A::decl());
    // Refers to the walk's live record, not a copy: each successful next() replaces what `l`
    // shows. The checks below use it only within the current turn of the loop.
    const ADREP::Record& l = *static_cast<const ADREP::Record*>(lambings.record());
    // The compile writes only the work table, so its reads of the data set
    // would each take and leave the read lock: a block of them shares one. A
    // halt rolls the scope back, which ends it.
    ReadBlocks reading(ctx.db());
    if (worker) worker->setText("Compiling the Lamb Notification Transactions...");
    for (const char* state : {"U", "R"}) {
        // Cleared before each state, so that the second walk starts from a fresh record with only
        // the flag set as its key.
        lambings.clear();
        static_cast<ADREP::Record*>(lambings.record())->BNOTFLAG = state;
        lambings.setRange(ADREP::BNOTFLAGK, 1);
        while (lambings.next() == 0) {
            reading.step();
            if (worker) worker->step();
            const bool crossbreed = equalKeyText(pair.breed, "GXG") || equalKeyText(pair.breed, "SXS");
            // The dam's breed decides, not the lamb's. The exception is a commercial compile for
            // GXG or SXS on the "U" pass, where dams of other breeds go through; the flock and
            // status tests below still apply to them.
            if (!equalKeyText(l.DAMBRDCODE, pair.breed) && !(commercial && *state == 'U' && crossbreed)) continue;
            ADAMD::Record damRecord;
            {
                auto d = ctx.access<ADATA01A>();
                d.rec().ANIMNUMB = l.GDAMNUMB;
                // The outstanding pass names the lamb's record and lactation as well.
                common::fetchOrHalt(d.manager(), ADAMD::ANIMNUMBK, procedure, *state == 'U' ? 24 : 27,
                                    *state == 'U' ? "Unable to read Master Animal record (SD- " + std::to_string(l.ANIMNUMB)
                                                        + " BD- " + std::to_string(l.GDAMNUMB) + " L- "
                                                        + std::to_string(l.LACTNUMB) + ")"
                                                  : "Unable to read Master Animal record BD- " + std::to_string(l.GDAMNUMB));
                damRecord = d.rec();
            }
            // The flock is taken from the dam's master record, and a dam without a registration
            // status is passed over.
            if (damRecord.HRDNUMB != pair.flock || !damRecord.REGSTATUS) continue;
            const std::string damStatus = common::GetExtSystemCodeData(ctx, damRecord.REGSTATUS);
            // A recorded dam's lamb cannot go as registered: listed with why,
            // not left out unseen.
            const bool recordedDam = !commercial && damStatus == "003";
            // A registered compile takes dams of status "001" and also lists those of "003",
            // refused; a commercial one takes "004" alone. Lambs of dams with another status are
            // left out of the table.
            if (damStatus != (commercial ? "004" : "001") && !recordedDam) continue;
            const std::string required = l.REQREGSTS ? common::GetExtSystemCodeData(ctx, l.REQREGSTS) : "";
            const std::string service = l.IMPREGNATION ? common::GetExtSystemCodeData(ctx, l.IMPREGNATION) : "";
            // A commercial lamb is listed only if it is to be recorded and has a number of its
            // own, so the progeny block below is entered for each commercial lamb that gets past
            // this line.
            if (commercial && (required != "002" || l.PROGNUMB == 0)) continue;
            Progeny progeny;
            if (l.PROGNUMB != 0 && (required == "001" || required == "002")) {
                auto p = ctx.access<ADATA01A>();
                p.rec().ANIMNUMB = l.PROGNUMB;
                common::fetchOrHalt(p.manager(), ADAMD::ANIMNUMBK, procedure, *state == 'U' ? 25 : 28,
                                    "Unable to read Progeny's Master Animal record");
                progeny = {true, p.rec().IDENNUMB, p.rec().TATNUMB};
                // A commercial lamb already registered, or gone from the flock, has nothing to tell.
                if (commercial && (!clip(p.rec().REGNUMB).empty() || !p.rec().INHRDSTATUS
                                   || common::GetExtSystemCodeData(ctx, p.rec().INHRDSTATUS) != "000"))
                    continue;
            }
            // Embryo lambs are dropped from a commercial compile without being listed. In a
            // registered compile they stay in the table with the reason given by lambChecks.
            if (commercial && service == "004") continue;
            const Parent sire = parentOf(ctx, procedure, l.SIRENUMB);
            const Parent dam = parentOf(ctx, procedure, l.GDAMNUMB);
            auto w = ctx.access<WRKTAB02>();
            w->clear();
            WRK2::Record& row = w.rec();
            // Carries the lambing's own number, which ties the work row to the record it was
            // compiled from. Cancellation rows use the same field for their history number, so
            // PRODGROUP is needed to tell which table it refers to.
            row.INTNUMB = l.BNOTNUMB;
            row.IDENNUMB = l.PROGIDEN;
            row.NAME = l.PROGNAME;
            row.BRTDATE = l.CALFDATE;
            row.SIREIDENNUMB = sire.identity;
            row.SIREREGNUMB = sire.registration;
            row.BDAMIDENNUMB = dam.identity;
            row.BDAMREGNUMB = dam.registration;
            row.BNOTTYPE = l.BNOTTYPE;
            row.BNOTFLAG = l.BNOTFLAG;
            row.PRODGROUP = "LNT";
            row.PGDESC = "Lamb Notification Transactions";
            // Sorts by dam and then by lamb, which keeps the lambs of one dam together: dam D10
            // with lamb L7 gives "LNT-D10-L7".
            row.STRSORT = "LNT-" + std::string(clip(trimmed(dam.identity))) + "-"
                          + std::string(clip(trimmed(l.PROGIDEN)));
            row.SYSCODE02 = commercial ? "002" : required;
            // Type "E" rows start out selected. This has to stand before the checks below, as a
            // refusal among them clears the mark again.
            row.SELECTED = clip(l.BNOTTYPE) == "E" ? 1 : 0;
            // A recorded dam is reason enough to refuse the row, so no further check adds to it.
            if (recordedDam)
                addReason(row, recordedDamText(dam.identity));
            else if (commercial)
                commercialLambChecks(ctx, procedure, l, *state == 'U', sire, dam, row);
            else
                lambChecks(ctx, procedure, l, required, service, sire, dam, progeny, row);
            addRow(ctx, procedure, *state == 'U' ? 26 : 29);
            ++count;
        }
    }
    common::commitOrHalt(scope, ctx, procedure, 23, "WRKTAB02");
    return count;
}

bool cancellationCode(std::string_view code, bool withTransfer = true)
{
    for (std::string_view c : {"001", "002", "011", "013", "014", "015"})
        if (code == c) return withTransfer || c != "002";
    return false;
}

std::uint32_t compileCancellations(DataContext& ctx, const CompiledPair& pair, WorkerProgress* worker)
{
    const std::string_view procedure = procedureOf(pair);
    const bool commercial = pair.commercial;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 30, "WRKTAB02");
    std::uint32_t count = 0;
    // Each state's history records in one walk of their own along the flag's key.
    TableManager history(ctx, ADHIS01A::decl());
    // A view of the walk's current record, as in compileLambs. The animal's own record is copied
    // to `a` instead, because its accessor is gone by the time the row is filled.
    const ADHIS::Record& h = *static_cast<const ADHIS::Record*>(history.record());
    ReadBlocks reading(ctx.db());   // as the lambs' compile reads
    if (worker) worker->setText("Compiling the Cancellation Notification Transactions...");
    for (const char* state : {"U", "R"}) {
        const bool unresolved = *state == 'U';
        history.clear();
        static_cast<ADHIS::Record*>(history.record())->CNOTFLAG = state;
        history.setRange(ADHIS::CNOTFLAGK, 1);
        while (history.next() == 0) {
            reading.step();
            if (worker) worker->step();
            ADAMD::Record a;
            {
                auto m = ctx.access<ADATA01A>();
                m.rec().ANIMNUMB = h.ANIMNUMB;
                common::fetchOrHalt(m.manager(), ADAMD::ANIMNUMBK, procedure, unresolved ? 31 : 34,
                                    "Unable to read Master Animal record");
                a = m.rec();
            }
            // Here the animal's own flock and breed decide, without the crossbred exception made
            // for lambs.
            if (a.HRDNUMB != pair.flock || !equalKeyText(a.BRDCODE, pair.breed)) continue;
            if (!a.REGSTATUS || common::GetExtSystemCodeData(ctx, a.REGSTATUS) != (commercial ? "004" : "001")) continue;
            // A commercial animal without a registration number is left out. A registered one
            // stays and is listed as refused by checkRegistration below.
            if (commercial && clip(a.REGNUMB).empty()) continue;
            // The history record must itself be a cancellation. Code "002" is accepted here for
            // registered animals only.
            if (!h.CANCODE || !cancellationCode(common::GetExtSystemCodeData(ctx, h.CANCODE), !commercial)) continue;
            // The animal must also still hold a cancelled status now, so a cancellation since
            // reversed is not notified. On the "R" pass this is asked only of commercial animals,
            // and "002" is allowed in either case.
            if ((unresolved || commercial)
                && (!a.INHRDSTATUS || !cancellationCode(common::GetExtSystemCodeData(ctx, a.INHRDSTATUS))))
                continue;
            ADPED::Record ped;
            {
                auto p = ctx.access<ADATA01B>();
                p.rec().ANIMNUMB = a.ANIMNUMB;
                common::fetchOrHalt(p.manager(), ADPED::ANIMNUMBK, procedure, unresolved ? 32 : 35,
                                    unresolved ? "Unable to read Pedigree record for:" + std::string(clip(a.IDENNUMB))
                                               : std::string("Unable to read Master Pedigree record"));
                ped = p.rec();
            }
            // The parents come from the pedigree record, whereas a lamb's are taken from its
            // lambing.
            const Parent sire = parentOf(ctx, procedure, ped.SIRENUMB);
            const Parent dam = parentOf(ctx, procedure, ped.GDAMNUMB);
            // The stored cancellation code is translated into the registry's own for this breed
            // and species, and the work row carries the translated one.
            const std::string reason = common::EncodeRegisAuthorityCANC(ctx, pair.breed, pair.species, h.CANCODE);
            auto w = ctx.access<WRKTAB02>();
            w->clear();
            WRK2::Record& row = w.rec();
            row.INTNUMB = h.HISNUMB;
            row.IDENNUMB = a.IDENNUMB;
            row.NAME = a.NAME;
            row.BRTDATE = a.BRTDATE;
            row.REGNUMB = a.REGNUMB;
            if (commercial) row.TATNUMB = a.TATNUMB;
            // For a cancellation row this column holds the date of the history transaction; the
            // animal's birth date is in BRTDATE.
            row.LAMBDATE = h.TRNDATE;
            row.SIREIDENNUMB = sire.identity;
            row.SIREREGNUMB = sire.registration;
            row.BDAMIDENNUMB = dam.identity;
            row.BDAMREGNUMB = dam.registration;
            row.BNOTTYPE = h.CNOTTYPE;
            row.BNOTFLAG = h.CNOTFLAG;
            row.SYSCODE01 = reason;
            row.PRODGROUP = "CNT";
            row.PGDESC = "Cancellation Notification Transactions";
            row.STRSORT = "CNT-" + std::string(clip(trimmed(a.IDENNUMB)));
            row.SELECTED = clip(h.CNOTTYPE) == "E" ? 1 : 0;
            // Must follow the selection above, as a missing or non-numeric number deselects the
            // row. The registry's own rule is not applied to cancelled animals.
            checkRegistration(row, a.IDENNUMB, a.REGNUMB, false);
            addRow(ctx, procedure, unresolved ? 33 : 36);
            ++count;
        }
    }
    common::commitOrHalt(scope, ctx, procedure, 30, "WRKTAB02");
    return count;
}

HDHBT::Record readPair(DataContext& ctx, std::string_view procedure, std::uint16_t flock, std::string_view breed, std::uint16_t step)
{
    // Returns a copy of the record, which remains usable after the accessor is gone.
    auto fb = ctx.access<HDATA01B>();
    fb.rec().HRDNUMB = flock;
    fb.rec().BRDCODE = std::string(clip(breed));
    common::fetchOrHalt(fb.manager(), HDHBT::FLKNUMBBRDCODEK, procedure, step,
                        "Unable to Read Flock/Breed Parameter record");
    return fb.rec();
}

std::uint32_t memberNumber(std::string_view text)
{
    const std::string_view digits = trimmed(text);
    // Zero stands for a number that cannot be used. Ten digits always fit the 64-bit parse, but
    // not always the result: 4294967295 is kept and 4294967296 gives 0.
    if (!allDigits(digits) || digits.size() > 10) return 0;
    const unsigned long long n = std::stoull(std::string(digits));
    return n > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(n);
}

}  // namespace

bool exportableBreed(std::string_view breed)
{
    // Trimmed and put in upper case first, so " suf " is found as "SUF".
    const std::string code = upperAscii(clip(trimmed(breed)));
    return std::find(kExportableBreeds.begin(), kExportableBreeds.end(), code) != kExportableBreeds.end();
}

std::string breedRefusal(std::string_view breed, std::string_view name)
{
    return "The Breed: " + std::string(clip(breed)) + " (" + std::string(clip(name))
           + ") Cannot be Processed by this Function";
}

namespace {

CompileCounts compile(DataContext& ctx, bool commercial, std::uint16_t flock, std::string_view breed,
                      CompiledPair& pair, WorkerProgress* worker)
{
    const std::string_view procedure = commercial ? kCommercialExport : kRegisteredExport;
    const HDHBT::Record parameters = readPair(ctx, procedure, flock, breed, 2);
    // Built up in a local and moved to the caller's `pair` only after the commit. A compile that
    // is abandoned leaves the caller's pair describing the rows that are still in the table.
    CompiledPair compiled;
    compiled.commercial = commercial;
    compiled.flock = flock;
    compiled.breed = std::string(clip(breed));
    compiled.membership = parameters.BRDNUMB;
    // Both forms are kept because a member number of 0 does not say what was wrong. exportRefusal
    // looks at the text to name a number that is not all digits.
    compiled.member = memberNumber(parameters.MEMNUMB);
    compiled.memberText = std::string(trimmed(parameters.MEMNUMB));
    {
        auto b = ctx.access<GDATA01A>();
        b.rec().BRDCODE = compiled.breed;
        // A breed that cannot be read does not stop the compile; the species stays empty, and a
        // commercial export is then refused for its breed.
        if (b->fetch(GDBRD::BRDCODEK) == 0) compiled.species = b.rec().SPECIECODE;
    }
    // The emptying and both compiles are one action on the work table: a
    // cancel met part way takes it all back, the rows compiled before as
    // they were.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 23, "WRKTAB02");
    common::EMPTYWORKTABLE02(ctx, procedure);
    CompileCounts counts;
    counts.lambs = compileLambs(ctx, compiled, worker);
    counts.cancellations = compileCancellations(ctx, compiled, worker);
    common::commitOrHalt(scope, ctx, procedure, 23, "WRKTAB02");
    compiled.compiled = true;
    pair = std::move(compiled);
    return counts;
}

}  // namespace

CompileCounts compileRegisteredNotifications(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                             CompiledPair& pair, WorkerProgress* worker)
{
    return compile(ctx, false, flock, breed, pair, worker);
}

CompileCounts compileCommercialNotifications(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                             CompiledPair& pair, WorkerProgress* worker)
{
    return compile(ctx, true, flock, breed, pair, worker);
}

std::optional<std::string> readFlockName(DataContext& ctx, std::uint16_t flock)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    // No value means the flock could not be read, while an empty string is a flock without a name.
    if (f->fetch(HDHBS::FLKNUMBK) != 0) return std::nullopt;
    return std::string(clip(f.rec().HERDNAME));
}

BreedEntry readBreedEntry(DataContext& ctx, bool commercial, std::uint16_t flock, std::string_view breed)
{
    BreedEntry entry;
    const std::string code = upperAscii(clip(trimmed(breed)));
    {
        auto fb = ctx.access<HDATA01B>();
        fb->clear();
        fb.rec().HRDNUMB = flock;
        fb.rec().BRDCODE = code;
        // Whether the flock keeps the breed and whether the breed is known at all are answered
        // separately, so the caller can tell the two cases apart.
        entry.pairExists = fb->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
    }
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = code;
    if (b->fetch(GDBRD::BRDCODEK) == 0) {
        entry.known = true;
        entry.name = std::string(clip(b.rec().BREEDNAME));
        entry.species = std::string(clip(b.rec().SPECIECODE));
    }
    // Uses the narrower rule for entering a breed. An unknown breed has no species and is
    // therefore not accepted commercially.
    entry.accepted = commercial ? commercialBreedAccepted(code, entry.species, false) : exportableBreed(code);
    return entry;
}

ExportOpening exportOpening(DataContext& ctx, bool commercial)
{
    const std::string_view procedure = commercial ? kCommercialExport : kRegisteredExport;
    ExportOpening opening;
    auto system = ctx.access<GDATA03A>();
    system->clear();
    // The parameters are taken from the first record in physical order, and failing to read one is
    // treated as an error.
    system->setPhysicalOrder();
    if (const int rc = system->next(); rc != 0)
        common::haltOnFailedRead(system.manager(), procedure, 1, rc, "Unable to read System Parameter record");
    // Copied, since the default flock and breed are still needed after the flock, breed and pair
    // tables have been read.
    const GDSPT::Record parameters = system.rec();
    auto flocks = ctx.access<HDATA01A>();
    // A flock named in the parameters takes precedence. If it cannot be read, the flock stays
    // empty: the only flock on file is tried just when the parameters name none.
    if (parameters.HRDNUMB != 0) {
        if (const auto name = readFlockName(ctx, parameters.HRDNUMB)) {
            opening.flock = parameters.HRDNUMB;
            opening.flockName = *name;
        }
    } else if (flocks->recordCount() == 1) {
        flocks->clear();
        flocks->setOrder(HDHBS::FLKNUMBK);
        if (flocks->next() == 0) {
            opening.flock = flocks.rec().HRDNUMB;
            opening.flockName = std::string(clip(flocks.rec().HERDNAME));
        }
    }
    if (opening.flock == 0) return opening;
    std::string breed(clip(trimmed(parameters.BRDCODE)));
    BreedEntry entry;
    if (!breed.empty()) {
        entry = readBreedEntry(ctx, commercial, opening.flock, breed);
        // The default breed is dropped unless the flock keeps it and the breed itself is on file,
        // which opens the way to the fallback below.
        if (!entry.pairExists || !entry.known) breed.clear();
    }
    if (breed.empty()) {
        auto pairs = ctx.access<HDATA01B>();
        // The fallback applies only when the whole table holds a single pair and that pair belongs
        // to the chosen flock; with two or more there is no telling which was meant.
        if (pairs->recordCount() == 1) {
            pairs->clear();
            pairs->setOrder(HDHBT::BRDNUMBK);
            if (pairs->next() == 0 && pairs.rec().HRDNUMB == opening.flock) {
                breed = std::string(clip(pairs.rec().BRDCODE));
                entry = readBreedEntry(ctx, commercial, opening.flock, breed);
            }
        }
    }
    // The flock found is still returned when no breed can be offered, so the user has only the
    // breed left to enter.
    if (breed.empty() || !entry.accepted) return opening;
    opening.breed = breed;
    opening.breedName = entry.name;
    opening.compileAtOnce = entry.pairExists;
    return opening;
}

std::optional<std::filesystem::path> registryExportFolder(DataContext& ctx, const std::filesystem::path& dataFolder,
                                                          std::string_view procedure)
{
    auto paths = ctx.access<SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    const int rc = paths->next();
    // Having no parameter record is a normal case and leads to the data folder. Only a failed read
    // is reported and answered with no folder at all.
    if (rc != 0 && rc != ErrorCode::NoRecord) {
        common::GLOBALERRORHANDLER(ctx, procedure, 13, 0, rc, "SDATA02A", common::readErrorText(ctx, rc),
                                   "Unable to Read System Parameter record");
        return std::nullopt;
    }
    const std::string_view folder = rc == 0 ? trimmed(paths.rec().SOCDIREXP) : std::string_view{};
    return folder.empty() ? dataFolder : std::filesystem::path(std::string(folder));
}

std::uint8_t printOrderOfTab(int tab)
{
    // Tabs 2, 4 and 5 have print orders of their own, 2, 3 and 4; the rest share order 1.
    switch (tab) {
    case 2: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 1;
    }
}

bool commercialBreedAccepted(std::string_view breed, std::string_view species, bool atExport)
{
    const std::string code = upperAscii(clip(trimmed(breed)));
    const auto inLists = [&](std::size_t from, std::size_t to) {
        // The range stops before `to`, and std::find returns that same end when nothing matches.
        // The comparison must therefore be with begin() + to, not with the end of the whole array.
        return std::find(kExportableBreeds.begin() + from, kExportableBreeds.begin() + to, code)
               != kExportableBreeds.begin() + to;
    };
    const bool sheep = inLists(0, 34);
    const bool goats = inLists(34, 41);
    const std::string_view sp = clip(trimmed(species));
    // `atExport` changes the answer: breed SXS under species "021" is refused on entry and
    // accepted when the compiled rows are exported.
    if (sp == "021") return sheep || (atExport && code == "SXS");
    if (sp == "031") return goats || (atExport && code == "GXG");
    if (sp == "029") return atExport ? sheep || code == "SXS" : code == "GXG" || code == "SXS";
    if (sp == "039") return atExport ? goats || code == "GXG" : code == "GXG" || code == "SXS";
    return false;
}

std::optional<ExportRefusal> exportRefusal(DataContext& ctx, const CompiledPair& pair, const ExportRequest& request)
{
    // The refusals are tried in a fixed order and the first that applies is returned, so an empty
    // table is reported before a wrong flock or breed.
    if (ctx.access<WRKTAB02>()->recordCount() <= 0)
        return ExportRefusal{"There is not any Lamb or Cancellation\rNotification Transactions that can be Exported...",
                             false, false, true};
    // Guards against a flock or breed changed since the compile: the rows would still be those of
    // the old pair, but the file name and counter must belong to the same pair as the rows.
    if (!pair.compiled || request.flock != pair.flock || !equalKeyText(request.breed, pair.breed))
        return ExportRefusal{"The Flock and Breed entered are not those of the compiled Transactions (Flock: "
                                 + std::to_string(pair.flock) + " Breed: " + pair.breed
                                 + ")\rCompile again before Exporting",
                             true, false, false};
    // A blank member number passes this test; only text that is not all digits is refused.
    if (!pair.memberText.empty() && !allDigits(pair.memberText))
        return ExportRefusal{"The Member Number " + pair.memberText + " of Flock " + std::to_string(pair.flock)
                                 + " Breed " + pair.breed
                                 + " is not a Number\rThe registry's files carry it as seven digits",
                             false, false, false};
    if (pair.commercial ? !commercialBreedAccepted(pair.breed, pair.species, true) : !exportableBreed(pair.breed)) {
        std::string name;
        auto b = ctx.access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = pair.breed;
        if (b->fetch(GDBRD::BRDCODEK) == 0) name = std::string(clip(b.rec().BREEDNAME));
        return ExportRefusal{breedRefusal(pair.breed, name), false, true, false};
    }
    return std::nullopt;
}

ExportResult exportNotifications(DataContext& ctx, AccessControl& access, const CompiledPair& pair,
                                 const ExportRequest& request)
{
    const std::string_view procedure = procedureOf(pair);
    using Status = ExportResult::Status;
    ExportResult result;
    // The right is checked before anything else, so a user without it learns nothing about the
    // state of the table.
    if (!batch::requireBatchRight(ctx, access, procedure, "ExportBtn", {"ExportBtn"})) {
        result.status = Status::NotAllowed;
        return result;
    }
    if (const auto refused = exportRefusal(ctx, pair, request)) {
        result.status = refused->empty         ? Status::NothingToExport
                        : refused->notCompiled ? Status::NotCompiled
                                               : Status::NameRefused;
        result.message = refused->message;
        return result;
    }
    // Counted up front to decide which files are needed: a kind without a selected row gets
    // neither a name nor a file.
    const batch::RowCounts lambs = batch::countRows(ctx, "LNT");
    const batch::RowCounts cancellations = batch::countRows(ctx, "CNT");
    struct File {
        ExportFileKind kind;
        bool wanted;
        std::filesystem::path* path;
    };
    // A file of the name standing in the folder may hold notifications not
    // yet sent, now waiting as transmitted: it is never replaced. The export
    // takes the next sequence number whose files are free instead (the
    // counter keeps the number used).
    const auto nameFiles = [&]() -> bool {
        bool free = true;
        // The paths are written straight into `result`. An empty path afterwards means that the
        // kind is not wanted, which is what the pass goes by when it decides which writers to
        // call.
        for (const File& f : {File{ExportFileKind::Lamb, lambs.selected > 0, &result.lambFile},
                              File{ExportFileKind::Cancellation, cancellations.selected > 0, &result.cancellationFile}}) {
            f.path->clear();
            if (!f.wanted) continue;
            const Built name =
                exportFileName(f.kind, pair.member, request.today, pair.flock, pair.breed, result.sequence);
            // False has two meanings for the caller. A name that cannot be formed sets a message,
            // while a name already taken leaves it empty and is worth another try with the next
            // number.
            if (!name.ok()) {
                result.status = Status::NameRefused;
                result.message = name.refusal;
                return false;
            }
            *f.path = request.folder / name.text;
            std::error_code ec;
            // An error while looking counts as a file that is there, as it cannot be ruled out
            // that one would be overwritten.
            if (std::filesystem::exists(*f.path, ec) || ec) free = false;
        }
        return free;
    };
    ExportRun run;
    run.flock = pair.flock;
    run.membership = pair.membership;
    run.member = pair.member;
    run.breed = pair.breed;
    run.today = request.today;
    std::string fileError;
    // Both writers and the counter are one action: a cancel met in either
    // writer takes back every mark, the counter and the files written.
    WriterOutcome lambOutcome, cancellationOutcome;
    bool named = false;
    const bool whole = batch::runPass(ctx, request.run, [&](DataContext& c, const std::function<void()>& step) {
        // Set back on each entry, so that nothing left by an earlier run of this function is taken
        // for the result of the present one.
        lambOutcome = cancellationOutcome = {};
        named = false;
        result.message.clear();
        WriteScope scope(c);
        common::haltUnlessStarted(scope, c, procedure, 19, "HDATA01B");
        // The sequence number is taken inside the export's own scope: two
        // exports of the flock and breed at once never share one.
        {
            auto fb = c.access<HDATA01B>();
            fb.rec().HRDNUMB = pair.flock;
            fb.rec().BRDCODE = pair.breed;
            common::fetchOrHalt(fb.manager(), HDHBT::FLKNUMBBRDCODEK, procedure, 20,
                                "Unable to Read Flock/Breed Parameter record");
            // Starts one step past the counter stored for the flock and breed.
            result.sequence = nextExportSequence(fb.rec().SOCEXTCNT);
        }
        // Refused: the scope goes unwritten.
        const auto refuse = [&](Status status, std::string message) {
            result.status = status;
            result.message = std::move(message);
        };
        // Tries at most 999 names: the first, and one more after each of 998 steps. When the 999th
        // is also taken, `tried` is 998 and the export gives up before a writer has been called.
        for (int tried = 0; !nameFiles(); ++tried) {
            // A message here comes from nameFiles and means the name itself was refused, so
            // another number would not help.
            if (!result.message.empty()) return;
            if (tried == 998)
                return refuse(Status::FileFailed,
                              "Every Export File name of this Flock, Breed and Day stands in the Export Folder:\r"
                                  + request.folder.string()
                                  + "\rMove the Files that were sent out of it before Exporting");
            result.sequence = nextExportSequence(result.sequence);
        }
        // From here on the names are settled and writing may start. If the pass ends with this
        // still false, it was refused and the status and message are already in `result`.
        named = true;
        ExportRun r = run;
        r.sequence = result.sequence;
        r.step = step;
        // Both files carry the same sequence number; only the path in the run changes between the
        // two writers.
        if (!result.lambFile.empty()) {
            r.file = result.lambFile;
            lambOutcome = pair.commercial ? ExportGradeLambNotifications(c, r) : ExportVozeLambNotifications(c, r);
        }
        if (!result.cancellationFile.empty()) {
            r.file = result.cancellationFile;
            cancellationOutcome =
                pair.commercial ? ExportGradeCancelNotifications(c, r) : ExportVozeCancelNotifications(c, r);
        }
        // The counter moves only if a row was written, so an export that yields nothing uses up no
        // number. The record is read again because the accessor that supplied the counter has
        // ended.
        if (lambOutcome.written + cancellationOutcome.written > 0) {
            auto fb = c.access<HDATA01B>();
            fb.rec().HRDNUMB = pair.flock;
            fb.rec().BRDCODE = pair.breed;
            common::fetchOrHalt(fb.manager(), HDHBT::FLKNUMBBRDCODEK, procedure, 20,
                                "Unable to Read Flock/Breed Parameter record");
            // Stores the number just used, not the next one; the following export steps on from
            // it.
            fb.rec().SOCEXTCNT = result.sequence;
            if (const int rc = fb->tryUpdate(); rc != 0)
                common::GLOBALERRORHANDLER(c, procedure, 19, 1, rc, "HDATA01B", ErrorManager::lastError().text,
                                           "Unable to Update Flock/Breed Parameter Table");
        }
        common::commitOrHalt(scope, c, procedure, 19, "HDATA01B");
    });
    if (whole && !named) return result;
    if (!whole) {
        // Rolling back the scope does not reach the disk, so the files are removed by hand. This
        // has to happen before `result` is reset, as the paths are held there.
        for (const std::filesystem::path* p : {&result.lambFile, &result.cancellationFile}) {
            std::error_code ec;
            if (!p->empty()) std::filesystem::remove(*p, ec);
        }
        result = {};
        result.status = Status::Cancelled;
        return result;
    }
    result.lambs = lambOutcome.written;
    result.cancellations = cancellationOutcome.written;
    // One message is shown even if both writers failed, and the lamb file's comes first.
    fileError = !lambOutcome.fileError.empty() ? lambOutcome.fileError : cancellationOutcome.fileError;
    // The printed copies, while the rows written are still marked.
    if (request.written) {
        if (result.lambs > 0) request.written(ctx, ExportFileKind::Lamb, result.lambs);
        if (result.cancellations > 0) request.written(ctx, ExportFileKind::Cancellation, result.cancellations);
    }
    // A kind that wrote nothing loses its path, so the caller is not pointed to a file without
    // notifications.
    if (result.lambs == 0) result.lambFile.clear();
    if (result.cancellations == 0) result.cancellationFile.clear();
    // The exported rows leave the selection; they stay listed as exported.
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, procedure, 39, "WRK02TAB");
        // The exported rows walked once, each changed as the walk read it.
        TableManager w(ctx, WRKTAB02::decl());
        WRK2::Record& row = *static_cast<WRK2::Record*>(w.record());
        w.clear();
        row.POSTED = batch::kPosted;
        w.walkForUpdate(WRK2::POSTEDK, 1);
        int rc = 0;
        while ((rc = w.next()) == 0) {
            // Rows posted by an earlier export of the same compile are also in this range but are
            // no longer selected, so they are passed over without an update.
            if (row.SELECTED == 0) continue;
            row.SELECTED = 0;
            if (const int up = w.tryUpdate(); up != 0)
                common::GLOBALERRORHANDLER(ctx, procedure, 40, 1, up, "WRK02TAB", ErrorManager::lastError().text,
                                           "Unable to Update Work Table record");
        }
        // A walk cut short would leave exported rows selected.
        if (rc != ErrorCode::NoRecord)
            common::GLOBALERRORHANDLER(ctx, procedure, 40, 1, rc, "WRK02TAB", common::readErrorText(ctx, rc),
                                       "Unable to Update Work Table record");
        common::commitOrHalt(scope, ctx, procedure, 39, "WRK02TAB");
    }
    // Reported only after the deselection above, so rows already posted leave the selection even
    // when a file failed. The counts stay in `result` beside the failure.
    if (!fileError.empty()) {
        result.status = Status::FileFailed;
        result.message = "The Export File could not be written:\r" + fileError;
        return result;
    }
    // Rows were selected but the writers exported none of them, which differs from the empty table
    // reported at the start.
    if (result.lambs + result.cancellations == 0) {
        result.status = Status::NothingWritten;
        result.message = "There was not any Selected Transactions that could be exported";
        return result;
    }
    result.status = Status::Exported;
    // Names the groups for the log that may be printed next: "LNT/CNT" when both were written,
    // otherwise the one that was.
    result.kinds = result.lambs && result.cancellations ? "LNT/CNT" : result.lambs ? "LNT" : "CNT";
    if (result.lambs)
        result.message += "Lamb Notifications Exported = " + std::to_string(result.lambs) + "\r\rExport File:\r"
                          + result.lambFile.string() + "\r\r";
    if (result.cancellations)
        result.message += std::string(pair.commercial ? "Cancellation Notifications Exported  = "
                                                      : "Cancellation Notifications Exported = ") + std::to_string(result.cancellations)
                          + "\r\rExport File:\r" + result.cancellationFile.string() + "\r\r";
    // The message ends as a question, so the caller can show it as it stands and take the answer.
    result.message += "Do you want to Print a Log of the Exported Transactions?";
    return result;
}

}  // namespace vlk::exchange
