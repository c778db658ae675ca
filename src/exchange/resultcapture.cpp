/*
 * Carries notifications in state "T" through WRKTAB02: compiling copies each matching lambing or
 * history record into a work row answered "U", and posting takes the answer back to the record it
 * came from. The link is INTNUMB, which holds BNOTNUMB for a lamb row and HISNUMB for a history
 * row; PRODGROUP tells which. Between the two, the cell checks and markResults work on those rows
 * without touching the source records. The posting pass reads the source again and refuses a row
 * whose state has left "T", then its write uses what the check stored in a shared CheckedRow.
 * Table buffers are shared within a DataContext, so the order of reads matters throughout.
 */
#include "exchange/resultcapture.h"

#include <memory>
#include <optional>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "exchange/registrylines.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::exchange {

using namespace dict;

namespace {

constexpr std::string_view kCaptureProcedure = kResultCapture;

// Number 0 stands for no animal and gives an empty text; any other number must have a master
// record or the procedure halts. The fetch moves the ADATA01A buffer, so a caller copies what it
// still needs from there first.
std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = ctx.access<ADATA01A>();
    a.rec().ANIMNUMB = animal;
    common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, kCaptureProcedure, 3, "Unable to read Master Animal record");
    return std::string(clip(a.rec().IDENNUMB));
}

// A system code number of 0 gives an empty text, which matches none of the codes compared below.
std::string codeOf(DataContext& ctx, std::uint16_t number)
{
    return number ? common::GetExtSystemCodeData(ctx, number) : std::string();
}

// Relies on the WriteScope its caller has opened. The record is replaced as a whole, so a field
// the caller left unset does not carry over from the row added before.
void addRow(DataContext& ctx, WRK2::Record row)
{
    auto w = ctx.access<WRKTAB02>();
    w->clear();
    w.rec() = std::move(row);
    if (const int rc = w->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kCaptureProcedure, 4, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
}

// Walks the lambings in state "T" over the index on that state, then narrows them by breed and
// flock. The breed comes from the lambing itself and is tested first, which saves reading the dam
// for other breeds.
std::uint32_t compileLambs(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kCaptureProcedure, 1, "WRKTAB02");
    std::uint32_t count = 0;
    auto lambings = ctx.access<ADREP01A>();
    for (const std::int64_t rowid :
         common::rowidsOrHalt(lambings.manager(), ADREP::BNOTFLAGK.index, {std::string("T")}, kCaptureProcedure, 1,
                              "Unable to Read Lambing record")) {
        // The row ids were gathered before the loop, so one that can no longer be fetched is
        // passed over instead of halting the list.
        if (lambings->fetchRowid(rowid) != 0) continue;
        const ADREP::Record l = lambings.rec();
        if (!equalKeyText(l.DAMBRDCODE, breed)) continue;
        {
            auto dam = ctx.access<ADATA01A>();
            dam.rec().ANIMNUMB = l.ANIMNUMB;
            common::fetchOrHalt(dam.manager(), ADAMD::ANIMNUMBK, kCaptureProcedure, 2, "Unable to read Master Animal record");
            // The flock compared is that of the animal that lambed (ANIMNUMB). The row's FLKNUMB
            // below is taken from PROGHRDNUMB instead, and that is the flock
            // checkRegistrationNumber uses to find the country.
            if (dam.rec().HRDNUMB != flock) continue;
        }
        WRK2::Record row;
        // The posting pass finds the lambing again by this number, so it must stay as compiled.
        row.INTNUMB = l.BNOTNUMB;
        row.PRODGROUP = "LNT";
        row.PGDESC = "Lamb Notification Transactions";
        const std::string dam = identityOf(ctx, l.GDAMNUMB);
        // Lambs of one genetic dam come together in this text: dam "A12" and lamb "B7" give
        // "LNT-A12-B7", while a lambing without a genetic dam gives "LNT--B7".
        row.STRSORT = "LNT-" + dam + "-" + std::string(clip(trimmed(l.PROGIDEN)));
        row.IDENNUMB = l.PROGIDEN;
        row.NAME = l.PROGNAME;
        row.BRTDATE = l.CALFDATE;
        row.SIREIDENNUMB = identityOf(ctx, l.SIRENUMB);
        row.BDAMIDENNUMB = dam;
        // Code "004" is embryo transfer: the animal that lambed is then the surrogate and not the
        // genetic dam, so it gets a column of its own. For other services the column stays blank.
        if (codeOf(ctx, l.IMPREGNATION) == "004") row.SDAMIDENNUMB = identityOf(ctx, l.ANIMNUMB);
        row.FLKNUMB = l.PROGHRDNUMB;
        row.BRDCODE = l.DAMBRDCODE;
        row.BNOTTYPE = l.BNOTTYPE;
        row.BNOTFLAG = l.BNOTFLAG;
        // The required registration status steers the rest of the capture: "001" needs a
        // registration number and a section, "002" a section, and "003" neither. SYSCODE02, the
        // section, is left blank here for the user or markResults to fill.
        row.SYSCODE01 = codeOf(ctx, l.REQREGSTS);
        row.ACCEPTED = "U";
        addRow(ctx, std::move(row));
        ++count;
    }
    common::commitOrHalt(scope, ctx, kCaptureProcedure, 1, "WRKTAB02");
    return count;
}

// Does for history records what compileLambs does for lambings, but flock and breed are both known
// only from the animal's master record. That record is therefore read for each history row in
// state "T", and a missing one halts the list even if the animal belongs to another flock.
std::uint32_t compileHistory(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kCaptureProcedure, 5, "WRKTAB02");
    std::uint32_t count = 0;
    auto history = ctx.access<ADHIS01A>();
    for (const std::int64_t rowid :
         common::rowidsOrHalt(history.manager(), ADHIS::CNOTFLAGK.index, {std::string("T")}, kCaptureProcedure, 5,
                              "Unable to Read History record")) {
        if (history->fetchRowid(rowid) != 0) continue;
        const ADHIS::Record h = history.rec();
        ADAMD::Record a;
        {
            auto m = ctx.access<ADATA01A>();
            m.rec().ANIMNUMB = h.ANIMNUMB;
            common::fetchOrHalt(m.manager(), ADAMD::ANIMNUMBK, kCaptureProcedure, 6, "Unable to read Master Animal record");
            // Copied out because the identityOf calls below reuse the ADATA01A buffer: read from
            // there afterwards, REGNUMB would be that of the sire or dam.
            a = m.rec();
        }
        // Tested before the pedigree is read, so an animal of another flock or breed without a
        // pedigree record does not halt this list.
        if (a.HRDNUMB != flock || !equalKeyText(a.BRDCODE, breed)) continue;
        const std::string code = codeOf(ctx, h.CANCODE);
        // The cancellation code splits the rows: "002", "012" and "015" are transfers, "001",
        // "011", "013" and "014" cancellations, and a history record with another code is not
        // listed.
        const bool transfer = code == "002" || code == "012" || code == "015";
        if (!transfer && code != "001" && code != "011" && code != "013" && code != "014") continue;
        ADPED::Record ped;
        {
            auto p = ctx.access<ADATA01B>();
            p.rec().ANIMNUMB = a.ANIMNUMB;
            common::fetchOrHalt(p.manager(), ADPED::ANIMNUMBK, kCaptureProcedure, 7,
                                "Unable to read Pedigree record for:" + std::string(clip(a.IDENNUMB)));
            ped = p.rec();
        }
        WRK2::Record row;
        // The history number takes the place the notification number has on lamb rows. The two are
        // separate number series, so INTNUMB identifies a row only together with PRODGROUP.
        row.INTNUMB = h.HISNUMB;
        row.PRODGROUP = transfer ? "TNT" : "CNT";
        row.PGDESC = transfer ? "Transfer Notification Transactions" : "Cancellation Notification Transactions";
        row.STRSORT = std::string(transfer ? "TNT-" : "CNT-") + std::string(clip(trimmed(a.IDENNUMB)));
        row.IDENNUMB = a.IDENNUMB;
        row.NAME = a.NAME;
        row.BRTDATE = a.BRTDATE;
        row.LAMBDATE = h.TRNDATE;
        row.SIREIDENNUMB = identityOf(ctx, ped.SIRENUMB);
        row.BDAMIDENNUMB = identityOf(ctx, ped.GDAMNUMB);
        row.REGNUMB = a.REGNUMB;
        row.BNOTTYPE = h.CNOTTYPE;
        row.BNOTFLAG = h.CNOTFLAG;
        row.ACCEPTED = "U";
        addRow(ctx, std::move(row));
        ++count;
    }
    common::commitOrHalt(scope, ctx, kCaptureProcedure, 5, "WRKTAB02");
    return count;
}

std::string errorText(DataContext& ctx, int rc)
{
    return common::readErrorText(ctx, rc);
}

// What the pass read of a row in its check, for its write: the lambing's
// place, and for a lamb to be registered or recorded its master record's
// place with the status and section it takes. The registration statuses
// hold for the whole pass and are read once.
struct CheckedRow {
    std::int64_t lambing = 0;
    // Stays 0 when the row needs no registration; the write then leaves the master record alone.
    std::int64_t lamb = 0;
    std::uint16_t status = 0;
    std::uint16_t section = 0;
    // Empty until the first lamb that needs it. A failed lookup is kept as well, so later lambs of
    // that status are refused with the same error without another read.
    std::optional<common::SystemCodeRead> registered;
    std::optional<common::SystemCodeRead> commercial;
};

// Why `number` cannot go to the animal `lamb`: another master animal carries
// it already.
std::optional<std::string> registrationCarrier(DataContext& ctx, std::string_view number, std::uint32_t lamb)
{
    auto animals = ctx.access<ADATA01A>();
    for (const std::int64_t rowid : common::rowidsOrHalt(animals.manager(), ADAMD::REGNUMBK.index,
                                                         {std::string(number)}, kCaptureProcedure, 9,
                                                         "Unable to read Master Animal record")) {
        if (animals->fetchRowid(rowid) != 0 || (lamb != 0 && animals.rec().ANIMNUMB == lamb)) continue;
        return "The Registration Number was already allocated to an Animal:\rIdentity Number: "
               + std::string(clip(animals.rec().IDENNUMB));
    }
    return std::nullopt;
}

// An accepted lamb to be registered or recorded: its master record, section
// and status read and kept in `checked`, or why it cannot be.
std::vector<std::string> checkRegistration(DataContext& ctx, const WRK2::Record& row, const ADREP::Record& l,
                                           std::string_view breed, CheckedRow& checked)
{
    const std::string identity(clip(row.IDENNUMB));
    const std::string_view required = clip(row.SYSCODE01);
    if (clip(row.SYSCODE02).empty()) return {"The Section Code is Compulsory"};
    // Given to another animal since it was typed: checked again as stored
    // (before the lamb is read: the walk moves the table's buffer).
    if (const std::string_view n = clip(trimmed(row.REGNUMB)); !n.empty())
        if (auto carrier = registrationCarrier(ctx, n, l.PROGNUMB)) return {std::move(*carrier)};
    auto lamb = ctx.access<ADATA01A>();
    lamb.rec().ANIMNUMB = l.PROGNUMB;
    // A lambing with PROGNUMB 0 points to no lamb and is refused even if the fetch succeeds; the
    // message then uses the NoRecord text, as there is no error code to explain.
    if (const int rc = lamb->fetch(ADAMD::ANIMNUMBK); rc != 0 || l.PROGNUMB == 0)
        return {"Unable to Read Master Animal Record for Lamb with Identity Number: " + identity + "; "
                + errorText(ctx, rc ? rc : ErrorCode::NoRecord)};
    const common::SystemCodeRead section = common::FindSystemCode(ctx, "SECC", breed, clip(row.SYSCODE02));
    if (!section.found())
        return {"Unable to Read Section System Code Record for Lamb with Identity Number: " + identity + "; "
                + errorText(ctx, section.rc)};
    // A lamb recorded as commercial ("002") may go without a number; one to be registered may not.
    if (required == "001" && clip(row.REGNUMB).empty()) return {"The Registration Number is Compulsory"};
    std::optional<common::SystemCodeRead>& status = required == "001" ? checked.registered : checked.commercial;
    // Required status "001" takes REGC code "001", but "002" takes REGC code "004". Both are
    // looked up under "000" and not under the row's breed, which is why one result serves the
    // whole pass.
    if (!status) status = common::FindSystemCode(ctx, "REGC", "000", required == "001" ? "001" : "004");
    if (!status->found())
        return {std::string(required == "001" ? "Unable to Read Registered Animal System Code Record; "
                                              : "Unable to Read Commercial Animal System Code Record; ")
                + errorText(ctx, status->rc)};
    checked.lamb = lamb->currentRowid();
    checked.status = status->number;
    checked.section = section.number;
    return {};
}

// The lamb's master record takes its number, status and section as checked;
// read again only where the buffer has left it.
void registerCheckedLamb(DataContext& ctx, const WRK2::Record& row, const CheckedRow& checked)
{
    auto lamb = ctx.access<ADATA01A>();
    if (lamb->currentRowid() != checked.lamb && lamb->fetchRowid(checked.lamb) != 0)
        common::GLOBALERRORHANDLER(ctx, kCaptureProcedure, 21, 1, ErrorManager::lastError().code, "ADATA01A",
                                   ErrorManager::lastError().text, "Unable to Read Master Animal record");
    // Written as it stands on the row, so a commercial lamb without a number gets a blank one.
    lamb.rec().REGNUMB = row.REGNUMB;
    lamb.rec().REGSTATUS = checked.status;
    lamb.rec().HBSECTION = checked.section;
    if (const int rc = lamb->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kCaptureProcedure, 21, 1, rc, "ADATA01A", ErrorManager::lastError().text,
                                   "Unable to Update Animal record");
}

// A notification whose answer another window (an import, another capture)
// recorded since the rows were compiled keeps that answer.
std::optional<std::string> answeredMeanwhile(std::string_view state)
{
    const std::string_view s = clip(state);
    // "T" is the state the rows were compiled on, so anything else means the record has moved on.
    // A lambing rejected elsewhere gives "(its State is now R)" and the row is refused instead of
    // overwriting that answer.
    if (s == "T") return std::nullopt;
    return "The Notification was Answered or Sent again meanwhile (its State is now " + std::string(s)
           + "); Compile again";
}

bool isLamb(const WRK2::Record& row)
{
    return clip(row.PRODGROUP) == "LNT";
}

// Whether the pass changes anything for the row: answered, and an accepted
// lamb of a required status the registry answers for.
bool posts(const WRK2::Record& row)
{
    const std::string_view answer = clip(row.ACCEPTED);
    if (answer != "A" && answer != "R") return false;
    // A rejection or a history row changes just the state, so the required status does not matter.
    // A lamb with a blank status therefore posts when answered "R" but is passed over when
    // answered "A".
    if (!isLamb(row) || answer == "R") return true;
    const std::string_view required = clip(row.SYSCODE01);
    return required == "001" || required == "002" || required == "003";
}

}  // namespace

// Starts from an empty table, so answers typed since the last compile and not posted are lost.
// Each half opens and commits its own scope and neither reads the other's rows, so the order in
// which the sum runs them does not matter.
std::uint32_t compileNotificationResults(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    common::EMPTYWORKTABLE02(ctx, kCaptureProcedure);
    return compileLambs(ctx, flock, breed) + compileHistory(ctx, flock, breed);
}

std::uint32_t markResults(DataContext& ctx, ResultMark mark)
{
    // Both lamb marks walk the "LNT" rows and are told apart by the required status inside the
    // loop.
    const char* kind = mark == ResultMark::Cancellations ? "CNT" : mark == ResultMark::Transfers ? "TNT" : "LNT";
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kCaptureProcedure, 8, "WRKTAB02");
    auto w = ctx.access<WRKTAB02>();
    std::uint32_t changed = 0;
    for (const std::int64_t rowid :
         common::rowidsOrHalt(w.manager(), WRK2::PRODGROUPIDENNUMBK.index, {std::string(kind)}, kCaptureProcedure, 8,
                              "Unable to Read Work Table record")) {
        if (w->fetchRowid(rowid) != 0) continue;
        WRK2::Record& r = w.rec();
        // An answer the user has already given, "A" or "R", is not overwritten.
        if (clip(r.ACCEPTED) != "U") continue;
        if (mark == ResultMark::CommercialLambs && clip(r.SYSCODE01) != "002") continue;
        // Lambs of status "001" are reached by neither lamb mark: each needs its own registration
        // number, so they are accepted one at a time.
        if (mark == ResultMark::Lambs && clip(r.SYSCODE01) != "003") continue;
        r.ACCEPTED = "A";
        // "091" is the one section checkSection takes for a commercial lamb, and checkRegistration
        // refuses a blank section, so marked rows can be posted without typing one.
        if (mark == ResultMark::CommercialLambs) r.SYSCODE02 = "091";
        if (const int rc = w->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kCaptureProcedure, 9, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                       "Unable to Update Work Table record");
        ++changed;
    }
    common::commitOrHalt(scope, ctx, kCaptureProcedure, 8, "WRKTAB02");
    return changed;
}

std::optional<std::string> answerRefusal(std::string_view answer)
{
    // Surrounding blanks are ignored but case is not: " A " passes, while "a" and an empty cell
    // get the warning.
    const std::string_view a = trimmed(answer);
    if (a == "A" || a == "R" || a == "U") return std::nullopt;
    return std::string("Use \"A\" (Accepted), \"R\" (Rejected) or \"U\" (Unresolved)");
}

bool takesRegistration(const WRK2::Record& row)
{
    // Works by exclusion: an accepted lamb with any required status other than "003" counts, a
    // blank status included.
    return isLamb(row) && clip(row.ACCEPTED) == "A" && clip(row.SYSCODE01) != "003";
}

// Question and refusal are independent and may both be set for one number. Listed lambs are
// searched before the master animals because a number typed on another row is not in any master
// record until posted.
RegistrationCheck checkRegistrationNumber(DataContext& ctx, const WRK2::Record& row, std::string_view number)
{
    RegistrationCheck check;
    const std::string n(clip(trimmed(number)));
    if (n.empty()) return check;
    const std::string country(clip(trimmed(common::GetDefaultCountry(ctx, row.FLKNUMB, clip(row.BRDCODE)))));
    // The number's form is checked for country "ZA" alone; elsewhere no question is asked. A
    // result other than 1 raises the question and the search for duplicates still goes on.
    if (country == "ZA" && common::VALIDATEREGISTRATIONNUMBER(n) != 1)
        check.question = "The Number '" + n + "' is not a Valid SA Registration Number.\r\r"
                         "              Answer 'Yes' to Accept it or 'No' to Correct it";
    auto others = ctx.access<WRK02TAB>();
    for (const std::int64_t rowid :
         common::rowidsOrHalt(others.manager(), WRK2Z::REGNUMBK.index, {n}, kCaptureProcedure, 9,
                              "Unable to Read Work Table record")) {
        if (others->fetchRowid(rowid) != 0) continue;
        const WRK2Z::Record& o = others.rec();
        // Cancellation and transfer rows also carry their animal's REGNUMB; those are left to the
        // master search below. Testing the kind first also keeps INTNUMB comparable: lamb
        // notification 17 and history record 17 are different rows.
        if (clip(o.PRODGROUP) != "LNT" || o.INTNUMB == row.INTNUMB) continue;
        check.refusal = "The Number was already allocated to a Lamb:\rIdentity Number: " + std::string(clip(o.IDENNUMB))
                        + "\rSurrogate Dam: " + std::string(clip(o.SDAMIDENNUMB))
                        + "\rBiological Dam: " + std::string(clip(o.BDAMIDENNUMB));
        return check;
    }
    // No animal is exempted here, so a number already stored on the lamb's own master record is
    // refused too. The posting check is looser and passes the lamb's number.
    if (auto carrier = registrationCarrier(ctx, n, 0)) check.refusal = std::move(*carrier);
    return check;
}

// A blank cell returns with an empty code and `known` false. `refusal` is filled only for a
// section the breed has.
SectionCheck checkSection(DataContext& ctx, const WRK2::Record& row, std::string_view breed, std::string_view typed)
{
    SectionCheck check;
    const std::string_view t = trimmed(typed);
    if (t.empty()) return check;
    // Short numbers are padded to the stored form: "91" becomes "091" and "7" becomes "007".
    // Longer numbers and texts with other characters are looked up as typed; the size test also
    // keeps 3 - t.size() from wrapping below zero.
    check.code = allDigits(t) && t.size() <= 3 ? std::string(3 - t.size(), '0') + std::string(t) : std::string(t);
    check.known = common::FindSystemCode(ctx, "SECC", breed, check.code).found();
    if (!check.known) return check;
    const std::string_view required = clip(row.SYSCODE01);
    // Registered lambs may not take "091" or "999", and commercial ones must take "091"; other
    // required statuses have no limit on the section.
    if (required == "001" && (check.code == "091" || check.code == "999"))
        check.refusal = "The \"Commercial\" or \"Not Applicable\" Codes\rcannot be used for Registered Animals";
    else if (required == "002" && check.code != "091")
        check.refusal = "Use the \"Commercial\" Herbook Section Code for Commercial Animals";
    return check;
}

// Sets up a pass whose check gives reasons to refuse a row and whose write changes the records.
// Without the right it returns with notAllowed set, before any row is read.
batch::PassOutcome postNotificationResults(DataContext& ctx, AccessControl& access, std::string_view breed)
{
    if (!batch::requireBatchRight(ctx, access, kCaptureProcedure, "PostBtn", {"EditBtn", "PostBtn"})) {
        batch::PassOutcome refused;
        refused.notAllowed = true;
        return refused;
    }
    const std::string b(clip(breed));
    batch::PostingPass pass;
    pass.procedure = std::string(kCaptureProcedure);
    pass.tables = "ADATA01A,ADHIS01A,ADREP01A,WRKTAB02";
    pass.walk = batch::PassWalk::RowKey;
    pass.skip = batch::MemberSkip::PostedRows;
    pass.firstStep = 10;
    pass.reads = {WRK2::IDENNUMB, WRK2::PRODGROUP, WRK2::ACCEPTED, WRK2::SYSCODE01,
                  WRK2::SYSCODE02, WRK2::REGNUMB,   WRK2::BNOTFLAG};
    pass.passOver = [](DataContext&, const WRK2::Record& row) { return !posts(row); };
    // Shared by pointer because both callbacks capture by copy: a plain value would give the write
    // its own copy, which would never see what the check found.
    auto checked = std::make_shared<CheckedRow>();
    pass.check = [b, checked](DataContext& c, WRK2::Record& row) -> std::vector<std::string> {
        const std::string identity(clip(row.IDENNUMB));
        // Cleared for each row, or a rejected lamb following an accepted one would reach the write
        // with the earlier lamb's place and update that master record. The two cached statuses are
        // kept on purpose.
        checked->lambing = checked->lamb = 0;
        if (isLamb(row)) {
            auto l = c.access<ADREP01A>();
            l.rec().BNOTNUMB = row.INTNUMB;
            if (const int rc = l->fetch(ADREP::BNOTNUMBK); rc != 0)
                return {"Unable to Read Lambing Record for Lamb with Identity Number: " + identity + "; "
                        + errorText(c, rc)};
            if (auto changed = answeredMeanwhile(l.rec().BNOTFLAG)) return {std::move(*changed)};
            checked->lambing = l->currentRowid();
            const std::string_view required = clip(row.SYSCODE01);
            // Rejected lambs and those of status "003" skip this, leaving checked->lamb at 0, so
            // posting them changes the lambing's state and nothing in the master record.
            if (clip(row.ACCEPTED) == "A" && (required == "001" || required == "002"))
                return checkRegistration(c, row, l.rec(), b, *checked);
            return {};
        }
        auto h = c.access<ADHIS01A>();
        h.rec().HISNUMB = row.INTNUMB;
        if (const int rc = h->fetch(ADHIS::HISNUMBK); rc != 0)
            return {"Unable to Read Historical Record for Animal with Identity Number: " + identity + "; "
                    + errorText(c, rc)};
        if (auto changed = answeredMeanwhile(h.rec().CNOTFLAG)) return {std::move(*changed)};
        return {};
    };
    // The write changes the records the check read, in the buffers it read
    // them into.
    pass.write = [checked](DataContext& c, WRK2::Record& row) {
        const std::string answer(clip(row.ACCEPTED));
        if (isLamb(row)) {
            auto l = c.access<ADREP01A>();
            // The buffer is reused if it still holds the lambing that was checked; otherwise the
            // record is fetched again by its notification number. A failure here halts, as the
            // stage for refusing a single row is over.
            if (l->currentRowid() != checked->lambing || l.rec().BNOTNUMB != row.INTNUMB) {
                l.rec().BNOTNUMB = row.INTNUMB;
                common::fetchOrHalt(l.manager(), ADREP::BNOTNUMBK, kCaptureProcedure, 20, "Unable to Read Lambing Record");
            }
            if (checked->lamb != 0) registerCheckedLamb(c, row, *checked);
            l.rec().BNOTFLAG = answer;
            if (const int rc = l->tryUpdate(); rc != 0)
                common::GLOBALERRORHANDLER(c, kCaptureProcedure, 22, 1, rc, "ADREP01A", ErrorManager::lastError().text,
                                           "Unable to Update Lambing record");
            // Keeps the work row's state in step with the lambing just updated; compiling had set
            // it to "T". The row is changed in memory here and not saved by this callback.
            row.BNOTFLAG = answer;
            return;
        }
        auto h = c.access<ADHIS01A>();
        // The number alone proves nothing, since it is put into the buffer before a fetch and may
        // be there without a record; a row id of 0 therefore also forces a new read.
        if (h->currentRowid() == 0 || h.rec().HISNUMB != row.INTNUMB) {
            h.rec().HISNUMB = row.INTNUMB;
            common::fetchOrHalt(h.manager(), ADHIS::HISNUMBK, kCaptureProcedure, 23, "Unable to Read History Record");
        }
        h.rec().CNOTFLAG = answer;
        if (const int rc = h->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(c, kCaptureProcedure, 24, 1, rc, "ADHIS01A", ErrorManager::lastError().text,
                                       "Unable to Update History record");
        row.BNOTFLAG = answer;
    };
    // Up to this call the function has only filled in the pass; the rows are walked, checked and
    // written from here.
    return batch::runPostingPass(ctx, pass);
}

}  // namespace vlk::exchange
