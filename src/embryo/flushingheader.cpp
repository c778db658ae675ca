/*
 * Takes one flushing of a ewe from the form to the table. The accept functions work on the
 * HeaderForm, whose record they correct or fill as fields are left. acceptDam does the most: it
 * brings in the lactation, the matings from findSyncMatings and the flock's limits. headerOkChecks
 * tests the counts, sets okPassed and calls the accept functions again. saveHeader then works from
 * a copy of the record and repeats the interval check inside its write scope, because the stored
 * flushings may have changed since the dam was accepted.
 */
#include "embryo/flushingheader.h"

#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "embryo/flushingcounts.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/errormanager.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::askWarning;
using reproduction::codeOf;
using reproduction::messageDate;
using reproduction::tellWarning;

// saveHeader and deleteHeader both ask for their right through this list. The entries tie insert,
// change and delete to the three header buttons; the embryo buttons are listed without such a tie.
RightsList flushingBrowseRights()
{
    RightsList r;
    r.window = std::string(FlushingBrowseProcedure);
    r.controlList = paddedControlList({"Access", "InsertHdrBtn", "EditHdrBtn", "DeleteHdrBtn", "InsertEmbBtn",
                                       "EditEmbBtn", "DeleteEmbBtn", "RemoveEmbBtn"});
    r.entries = KitEntries{"InsertHdrBtn", "EditHdrBtn", "DeleteHdrBtn", ""};
    return r;
}

// The entries are empty because inserting and changing are judged by the browse's list. This one
// serves the four guarded counts, whose names must match those used in keptCounts.
RightsList headerFormRights()
{
    RightsList r;
    r.window = std::string(HeaderProcedure);
    r.controlList = paddedControlList({"Access", "NoImplEmbryo", "NoPosConceptions", "NoMales", "NoFemales"});
    r.entries = KitEntries{"", "", "", ""};
    r.refused = RefusedControl::Disable;
    return r;
}

namespace {

// The parameters are keyed by the dam's flock and breed together, so her own record is read first.
// A missing animal and a missing parameters row both give nullopt, and callers can't tell them
// apart.
std::optional<HDHBT::Record> flockParams(DataContext& ctx, std::uint32_t dam)
{
    const auto a = reproduction::readAnimal(ctx, dam);
    if (!a) return std::nullopt;
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = a->HRDNUMB;
    p.rec().BRDCODE = a->BRDCODE;
    if (p->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    return p.rec();
}

void clearDam(ADFLH::Record& r)
{
    // The lactation was taken from the dam, so it must not outlive her number in the record.
    r.BDAMNUMB = 0;
    r.LACTNUMB = 0;
}

// The dam's newest flushing other than the one in the form.
std::optional<ADFLH::Record> latestFlushing(DataContext& ctx, std::uint32_t dam, std::uint32_t except)
{
    auto h = ctx.access<ADREP04AZ>();
    h->clear();
    h.rec().BDAMNUMB = dam;
    // One key field is fixed, the dam, and the key runs from the newest date down, so the first
    // row that isn't the excepted one is the answer. With except 0, as for a header not yet
    // numbered, the first row is taken as it is.
    h->setRange(ADFLHZ::BDAMNUMBFLUSHDATEDK, 1);
    while (h->next() == 0)
        if (h.rec().FLUSHNUMB != except || except == 0) return h.rec();
    return std::nullopt;
}

// What the dam's flushings as stored make of a new one on `r`'s date: none
// later than it, and at least `minDays` since the newest.
std::optional<std::string> flushingIntervalRefusal(DataContext& ctx, const ADFLH::Record& r, std::uint16_t minDays)
{
    // A dam without another flushing has nothing to be compared with and passes.
    const auto latest = latestFlushing(ctx, r.BDAMNUMB, r.FLUSHNUMB);
    if (!latest) return std::nullopt;
    if (r.FLUSHDATE < latest->FLUSHDATE)
        return "There is already a Flushing After the new Flush Date (" + messageDate(latest->FLUSHDATE) + ")";
    // With minDays 30 and the newest flushing on 1 May, a new one on 21 May gives 20 days and is
    // refused, while 31 May gives 30 and passes. A second flushing on the same date gives 0 days,
    // so it passes only where minDays is 0.
    const std::int32_t days = r.FLUSHDATE - latest->FLUSHDATE;
    if (days >= static_cast<std::int32_t>(minDays)) return std::nullopt;
    return "There is less (" + std::to_string(days) + ") than " + std::to_string(minDays) +
           " days between the\rnew and previous (" + messageDate(latest->FLUSHDATE) + ") Flush Dates";
}

// The age is told in the days between the dates, also where the record keeps no more than 255.
bool tooOld(UserPort& port, std::int32_t age)
{
    // True means the user did not confirm the dates, so the caller sends the focus back to the
    // flushing date.
    return !askWarning(port, "The Embryos are already " + std::to_string(age) + " days old, are you sure about the Dates",
                       Icon::Exclamation);
}

}  // namespace

SyncMatings findSyncMatings(DataContext& ctx, std::uint32_t dam, std::uint16_t lactation)
{
    SyncMatings found;
    Date anchorDate;
    Time anchorTime;
    auto m = ctx.access<ADOEST99>();
    m->clear();
    m.rec().ANIMNUMB = dam;
    m.rec().LACTNUMB = lactation;
    // Animal and lactation are fixed and the matings come newest first. The first one that
    // qualifies becomes the anchor for the 48 hours.
    m->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    while (m->next() == 0) {
        const ADOES::Record& r = m.rec();
        // Rows without a sire or with another impregnation code are passed over before the time is
        // looked at, so they neither end the search nor become the anchor.
        if (r.SIRENUMB == 0 || codeOf(ctx, r.IMPREGNATION) != "007") continue;
        // The period is measured from the newest mating, not from the one before in the list. With
        // the anchor on 10 May 08:00, a mating on 8 May 09:00 is 47 hours back and counts; one on
        // 8 May 08:00 is 48 hours back and ends the search, as later rows are older still.
        if (found.sires > 0 && common::CALCPERIOD(r.MATDATE, r.MATTIME, anchorDate, anchorTime) >= 48) break;
        if (found.sires == 0) {
            found.sire[0] = r.SIRENUMB;
            found.inseminated = r.OESDATE;
            found.heat = r.OESDATE;
            found.heatRecord = r.OESNUMB;
            found.matingOperator = r.MATHOPRNUMB;
            anchorDate = r.MATDATE;
            anchorTime = r.MATTIME;
            found.sires = 1;
        } else if (found.sires == 1) {
            // A repeated sire takes no new place and leaves the insemination date alone. Matings
            // by sires 12, 12 and 15, newest first, give two sires and the date of the row of 15.
            if (r.SIRENUMB == found.sire[0]) continue;
            found.sire[1] = r.SIRENUMB;
            found.inseminated = r.OESDATE;
            found.sires = 2;
        } else {
            if (r.SIRENUMB == found.sire[0] || r.SIRENUMB == found.sire[1]) continue;
            found.sire[2] = r.SIRENUMB;
            found.inseminated = r.OESDATE;
            found.sires = 3;
            break;
        }
    }
    return found;
}

HeaderForm openHeaderForm(DataContext& ctx, Request request, std::int64_t rowid)
{
    HeaderForm form;
    form.request = request;
    if (request != Request::Insert && rowid != 0) {
        auto h = ctx.access<ADREP04A>();
        if (h->fetchRowid(rowid) == 0) form.rec = h.rec();
    }
    // The untouched copy is what saveHeader compares with, both for the guarded counts and to
    // notice another user's change.
    form.asRead = form.rec;
    return form;
}

std::uint8_t embryoAge(Date flushing, Date inseminated)
{
    // A missing date or a flushing before the insemination gives 0, so the subtraction below is
    // never negative.
    if (flushing.isNull() || inseminated.isNull() || flushing < inseminated) return 0;
    return byteCount(flushing - inseminated);
}

HeaderFocus acceptFlushDate(DataContext&, HeaderForm& form, UserPort& port, Date today)
{
    ADFLH::Record& r = form.rec;
    if (r.FLUSHDATE.isNull()) return HeaderFocus::FlushDate;
    // Once OK has passed its counts, a date that is present is enough here, and the question about
    // the age isn't put a second time.
    if (form.okPassed) return HeaderFocus::None;
    if (r.FLUSHDATE > today) {
        tellWarning(port, "The Flushing Date Cannot be a Date in the Future");
        return HeaderFocus::FlushDate;
    }
    // Without an insemination date there is nothing to measure against yet; acceptDam makes these
    // comparisons when it has found the matings.
    if (r.INSEMDATE.isNull()) return HeaderFocus::None;
    if (r.FLUSHDATE < r.INSEMDATE) {
        tellWarning(port, "The Flushing Date Cannot be Before the Associated Mating Date");
        return HeaderFocus::FlushDate;
    }
    // The age is stored before the question, so it stays in the record even if the user answers
    // no. The limit here is a fixed 10 days: exactly 10 passes unasked, 11 asks.
    r.EMBRYOAGE = embryoAge(r.FLUSHDATE, r.INSEMDATE);
    if (r.FLUSHDATE - r.INSEMDATE > 10 && tooOld(port, r.FLUSHDATE - r.INSEMDATE)) return HeaderFocus::FlushDate;
    return HeaderFocus::None;
}

HeaderFocus acceptDam(DataContext& ctx, HeaderForm& form, UserPort& port, Date)
{
    ADFLH::Record& r = form.rec;
    // The date must come first, as the interval and the embryo age below are both counted from it.
    if (r.FLUSHDATE.isNull()) return HeaderFocus::FlushDate;
    if (r.BDAMNUMB == 0) return HeaderFocus::None;
    const auto dam = reproduction::readAnimal(ctx, r.BDAMNUMB);
    if (!dam) {
        clearDam(r);
        return HeaderFocus::Dam;
    }
    // On a change the stored lactation is kept, since the dam may have moved on to a later one
    // since the flushing.
    if (form.inserting()) r.LACTNUMB = dam->LACTNUMB;
    if (codeOf(ctx, dam->GENDER) != "001") {
        tellWarning(port, "The Selected Biological Dam is not a Female Animal");
        clearDam(r);
        return HeaderFocus::Dam;
    }
    const auto params = flockParams(ctx, r.BDAMNUMB);
    if (!params) tellWarning(port, "Unable to Read Flock/Breed Parameters Record");
    // After the warning the checks go on with an empty parameters record instead of stopping.
    const HDHBT::Record p = params.value_or(HDHBT::Record{});
    // The rest applies to a new header before OK. A change therefore never searches the matings
    // again, and the stored sires and dates stay as they are.
    if (!form.inserting() || form.okPassed) return HeaderFocus::None;

    if (const std::string status = codeOf(ctx, dam->INHRDSTATUS); status != "001" && status != "000") {
        tellWarning(port, "The Selected Biological Dam is not an Active Animal");
        clearDam(r);
        return HeaderFocus::Dam;
    }
    // MAXFLUSH serves as the least number of days between two flushings. The refusal points to the
    // date and leaves the dam in place, because another date can cure it.
    if (const auto refusal = flushingIntervalRefusal(ctx, r, p.MAXFLUSH)) {
        tellWarning(port, *refusal);
        return HeaderFocus::FlushDate;
    }
    // A dam entered again keeps nothing of the one before.
    const SyncMatings found = findSyncMatings(ctx, r.BDAMNUMB, r.LACTNUMB);
    r.SIRENUMB1 = found.sire[0];
    r.SIRENUMB2 = found.sire[1];
    r.SIRENUMB3 = found.sire[2];
    r.INSEMDATE = found.inseminated;
    r.HEATDATE = found.heat;
    r.OESNUMB = found.heatRecord;
    r.MHOPRNUMB = found.matingOperator;
    // Zeroed first, so that the returns below don't leave the age of the previous dam or date in
    // the record.
    r.EMBRYOAGE = 0;
    if (found.sires == 0) {
        tellWarning(port, "There is not a \"007 - Mating Synchronisation Program (Embryo Flushing)\"\r"
                          "Mating Record during the current Lactation for the Animal being Flushed");
        return HeaderFocus::Dam;
    }
    if (r.FLUSHDATE < r.INSEMDATE) {
        tellWarning(port, "The Flushing Date Cannot be Before the Associated Mating Date");
        return HeaderFocus::FlushDate;
    }
    r.EMBRYOAGE = embryoAge(r.FLUSHDATE, r.INSEMDATE);
    // The flock's own MAXEMBAGE is the limit here, and an age equal to it is accepted without a
    // question.
    if (r.FLUSHDATE - r.INSEMDATE > static_cast<std::int32_t>(p.MAXEMBAGE) && tooOld(port, r.FLUSHDATE - r.INSEMDATE))
        return HeaderFocus::FlushDate;
    return HeaderFocus::None;
}

std::uint16_t proposedFlushOperator(DataContext& ctx, const HeaderForm& form)
{
    // An operator already entered is never replaced by a proposal, and without a dam there is no
    // flock to take a default from.
    if (!form.inserting() || form.rec.FHOPRNUMB != 0 || form.rec.BDAMNUMB == 0) return 0;
    const auto params = flockParams(ctx, form.rec.BDAMNUMB);
    if (!params || params->FLSHHOPRNUMB == 0) return 0;
    // The default may name an operator who is no longer on file; then nothing is proposed.
    return reproduction::operatorOnFile(ctx, params->FLSHHOPRNUMB) ? params->FLSHHOPRNUMB : 0;
}

HeaderFocus acceptFlushOperator(DataContext& ctx, HeaderForm& form, UserPort& port)
{
    // The operator may be left empty. A nonzero result from the check below means the
    // responsibility is held.
    if (form.rec.FHOPRNUMB == 0) return HeaderFocus::None;
    if (common::CheckFOprResponsibility(ctx, form.rec.FHOPRNUMB, "005") != 0) return HeaderFocus::None;
    tellWarning(port, "This Operator does not have the Embryo Transfer/Flushing Responsibility");
    return HeaderFocus::FlushOperator;
}

void totalEmbryos(ADFLH::Record& r)
{
    // The sum is formed as an int and then brought to a byte; headerOkChecks refuses sums above
    // 255 before it calls this.
    r.NOEMBRYOS = byteCount(r.NOUSEEMB + r.NODEGEMB + r.NOUFOVUMS);
}

HeaderFocus headerOkChecks(DataContext& ctx, HeaderForm& form, UserPort& port)
{
    ADFLH::Record& r = form.rec;
    // The grades must account for every usable embryo: 3 + 1 + 2 + 0 + 1 gives 7, so the usable
    // count must be 7 as well.
    const int graded = r.NOGRADE1 + r.NOGRADE1M + r.NOGRADE2 + r.NOGRADE2M + r.NOGRADE3;
    if (graded != r.NOUSEEMB) {
        tellWarning(port, "The number of Graded Embryos (" + std::to_string(graded) +
                              ") must\rbe equal the number of Usable Embryos (" + std::to_string(r.NOUSEEMB) + ")");
        return HeaderFocus::Usable;
    }
    // Fewer is allowed, as not every usable embryo has to be transferred or frozen. Of 7 usable, 4
    // fresh and 3 frozen pass, 4 and 4 are refused.
    if (r.NODIRIMP + r.NOFROZEN > r.NOUSEEMB) {
        tellWarning(port, "The number of Freshly Transfered and Frozen Embryos (" +
                              std::to_string(r.NODIRIMP + r.NOFROZEN) +
                              ")\rcannot be more than the number of Usable Embryos (" + std::to_string(r.NOUSEEMB) +
                              ")");
        return HeaderFocus::Fresh;
    }
    // The total is a byte, as every count of the header.
    if (r.NOUSEEMB + r.NODEGEMB + r.NOUFOVUMS > 255) {
        tellWarning(port, "The total number of Embryo's flushed (" +
                              std::to_string(r.NOUSEEMB + r.NODEGEMB + r.NOUFOVUMS) + ") cannot be more than 255");
        return HeaderFocus::Usable;
    }
    totalEmbryos(r);
    // Set before the calls below, so they run in their short form: the date must be present, the
    // dam on file and female, the operator responsible. The search for matings is not repeated.
    form.okPassed = true;
    if (const HeaderFocus f = acceptFlushDate(ctx, form, port); f != HeaderFocus::None) return f;
    if (const HeaderFocus f = acceptDam(ctx, form, port); f != HeaderFocus::None) return f;
    return acceptFlushOperator(ctx, form, port);
}

namespace {

// The header's counts the embryo, transfer, diagnosis and lambing records
// keep, each guarded by its entry of the header form's control list.
FormMember keptCounts()
{
    FormMember m;
    m.table = &ADREP04A::decl();
    m.fieldRights = headerFormRights();
    m.guardedFields = {{ADFLH::NOIMPEMB, "NoImplEmbryo"},
                       {ADFLH::NOPOSCON, "NoPosConceptions"},
                       {ADFLH::NOMALES, "NoMales"},
                       {ADFLH::NOFEMALES, "NoFemales"}};
    return m;
}

}  // namespace

int saveHeader(DataContext& ctx, HeaderForm& form, AccessControl* access, UserPort& port)
{
    const bool inserting = form.inserting();
    // A null access skips this check and the one for the guarded counts.
    if (access && !requireEntry(*access, port, flushingBrowseRights(), inserting ? "InsertHdrBtn" : "EditHdrBtn"))
        return ErrorCode::AccessDenied;
    // All changes go into a copy, so a save that fails leaves the user's entries without a number
    // or stamp that was never stored.
    ADFLH::Record copy = form.rec;
    totalEmbryos(copy);
    copy.USERNAME = GBL.CURRENTLOGIN;
    copy.USERDATE = Date::today();
    copy.USERTIME = Time::now();
    auto h = ctx.access<ADREP04A>();
    h->clear();
    // The record must be in the buffer before the guarded counts are checked below.
    h.rec() = copy;
    // The counts other parts of the system keep are the form's own rights'.
    if (access && !guardedFieldsAllowed(ctx, keptCounts(), WindowRights(access, flushingBrowseRights()),
                                        inserting ? nullptr : &form.asRead))
        return ErrorCode::AccessDenied;
    // Kept outside the scope so that the message waits until the scope has ended, and no write
    // scope stays open while the user reads it.
    std::optional<std::string> refusal;
    int rc = 0;
    {
        WriteScope action(ctx);
        common::haltUnlessStarted(action, ctx, HeaderProcedure, 8, "ADREP04A");
        // The table's checks against the animals and codes as stored, told
        // once the scope has ended.
        if (const int valid = h->validateRecord(true); valid != 0) return valid;
        // The dam's flushings as stored now: another station's flushing of
        // her since she was entered may leave the new one too close to it.
        if (inserting) {
            // Missing parameters count as 0 days here, which still refuses a date before the dam's
            // newest flushing.
            const auto params = flockParams(ctx, copy.BDAMNUMB);
            refusal = flushingIntervalRefusal(ctx, copy, params ? params->MAXFLUSH : 0);
        }
        if (refusal) {
            rc = ErrorCode::Cancelled;
        } else if (inserting) {
            auto last = ctx.access<ADREP04AZ>();
            last->clear();
            // The last row in number order gives the next number: after 41 comes 42, and an empty
            // table, read as NoRecord, starts at 1. Any other read error halts, since numbering
            // from 1 then could repeat a number in use.
            last->setOrder(ADFLHZ::FLUSHNUMBK);
            const int read = last->previous();
            if (read != 0 && read != ErrorCode::NoRecord)
                common::haltOnFailedRead(last.manager(), HeaderProcedure, 8, read,
                                         "Unable to Read Last Embryo Header Record");
            copy.FLUSHNUMB = read == 0 ? last.rec().FLUSHNUMB + 1 : 1;
            h->clear();
            h.rec() = copy;
            rc = h->insert();
        } else {
            h->clear();
            h.rec() = copy;
            // A local copy is passed because the call overwrites it with the stored row when
            // another user has changed the header.
            ADFLH::Record asRead = form.asRead;
            rc = ctx.relate<ADREP04A>().updateIfUnchanged(&asRead);
            // Another user's save meanwhile: the form holds the header as stored.
            if (rc == ErrorCode::ChangedByOther) form.rec = form.asRead = asRead;
        }
        // With any other code the scope ends without a commit, so nothing of the save is kept.
        if (rc == 0)
            common::commitOrHalt(action, ctx, HeaderProcedure, 9, "ADREP04A",
                                 "Unable to Update Embryo Flushing Header record");
    }
    if (refusal) {
        tellWarning(port, *refusal);
        ctx.errors().noteRefusedCheck(ADREP04A::decl(), ADFLH::FLUSHDATE.index);
    }
    if (rc != 0) return rc;
    // The form takes over the number and stamp, and asRead moves along so that a later comparison
    // starts from what is now stored.
    form.rec = copy;
    form.asRead = copy;
    return 0;
}

bool deleteHeader(DataContext& ctx, std::int64_t rowid, AccessControl* access, UserPort&)
{
    FormMember member;
    member.table = &ADREP04A::decl();
    member.procedure = std::string(HeaderProcedure);
    member.rights = flushingBrowseRights();
    // Any response other than Completed comes back as false, whatever the reason.
    return deleteRecord(ctx, member, WindowRights(access, member.rights), rowid) == Response::Completed;
}

}  // namespace vlk::embryo
