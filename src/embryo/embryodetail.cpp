/*
 * Runs the entry, change and delete of one embryo record of a flushing. openEmbryoForm fills an
 * EmbryoForm, the accept functions test single fields as they are left, embryoOkChecks repeats the
 * tests for the whole record, and saveEmbryo writes it. The form is the shared state: it holds the
 * record being edited, the record as last read, the flushing header with its counts, and the
 * surrogate heat that the save is to complete. Refusals are told through the UserPort and come
 * back as the field to focus. Saves and deletes run in a WriteScope, and leaving it before the
 * commit abandons the work.
 */
#include "embryo/embryodetail.h"

#include <cctype>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/globals.h"
#include "embryo/flushingheader.h"
#include "embryo/flushingrefint.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::codeIn;
using reproduction::codeOf;
using reproduction::tellWarning;

namespace {

// A header that cannot be read halts with the message, so callers use the returned record without
// a test. fullAsStored reads the header itself because there a missing flushing is an accepted
// outcome.
ADFLH::Record readHeader(DataContext& ctx, std::uint32_t flushing, std::string_view procedure)
{
    auto h = ctx.access<ADREP04AZ>();
    h->clear();
    h.rec().FLUSHNUMB = flushing;
    common::fetchOrHalt(h.manager(), ADFLHZ::FLUSHNUMBK, procedure, 1, "Unable to Read Embryo Flushing Header record");
    return h.rec();
}

bool freshMethod(DataContext& ctx, const ADFLD::Record& r)
{
    return codeOf(ctx, r.EMBPRESMETH) == "F";
}

// TRPDATE is left alone on purpose: for an embryo with status "003" the same field holds the sold
// date, so acceptMethod decides on it separately.
void clearTransfer(ADFLD::Record& r)
{
    r.SDAMNUMB = 0;
    r.THOPRNUMB = 0;
    r.SYNCPERIOD = 0;
    r.TRPTIME = Time();
    r.CLSTATUS.clear();
    r.TRPSTATUS.clear();
}

// A flushing holds no more embryo records than its usable embryos: told when
// `form`'s counts have reached the header's number.
std::string fullText(const ADFLH::Record& header)
{
    return "There is already " + std::to_string(header.NOUSEEMB) + " record Embryo records\r" +
           "for the Higlighted Embryo Flushing record";
}

// The refusal of one more embryo when the flushing as stored holds its
// usable embryos, the form's count and usable embryos brought up to date;
// nullopt when there is room, or no flushing (the table's check refuses
// the write then).
std::optional<std::string> fullAsStored(DataContext& ctx, EmbryoForm& form)
{
    // Besides answering, this refreshes form.header.NOUSEEMB and form.counts, so the numbers in
    // the message and any later test against the form come from the same read.
    auto h = ctx.access<ADREP04AZ>();
    h->clear();
    h.rec().FLUSHNUMB = form.header.FLUSHNUMB;
    const int read = h->fetch(ADFLHZ::FLUSHNUMBK);
    // The two "no such record" codes mean that the flushing is gone, which gives nullopt below;
    // any other failure halts, since room cannot be judged without the header.
    if (read != 0 && read != ErrorCode::NoRecord && read != ErrorCode::RecordNotAvailable)
        common::haltOnFailedRead(h.manager(), DetailProcedure, 1, read, "Unable to Read Embryo Flushing Header record");
    if (read != 0) return std::nullopt;
    form.header.NOUSEEMB = h.rec().NOUSEEMB;
    form.counts = countFlushing(ctx, form.header.FLUSHNUMB, form.header.FLUSHDATE);
    // The new embryo is not yet counted here. With 5 usable embryos and 4 recorded there is room
    // for one more; with 5 recorded the text is returned.
    if (form.counts.recorded < form.header.NOUSEEMB) return std::nullopt;
    return fullText(form.header);
}

bool flushingFull(UserPort& port, const EmbryoForm& form)
{
    if (form.counts.recorded < form.header.NOUSEEMB) return false;
    tellWarning(port, fullText(form.header));
    return true;
}

// Tells the message and returns the field to focus when a value is missing, otherwise None, so
// that callers can chain the tests and stop at the first gap.
EmbryoFocus required(UserPort& port, bool missing, const char* name, EmbryoFocus focus)
{
    if (!missing) return EmbryoFocus::None;
    tellWarning(port, requiredText(name));
    return focus;
}

}  // namespace

std::string embryoCodeAsTyped(std::string_view typed, bool padded)
{
    // An unpadded code returns here as trimmed, and a blank one therefore stays blank. For a
    // padded field a blank becomes "000" and "2" is looked up as "002".
    const std::string code(trimmed(typed));
    if (!padded) return code;
    if (code.empty()) return "000";
    return common::codeAsLookedUp(code);
}

// The list shares no type with the one in gradeless. A type in neither list may carry a grade or
// go without one.
bool gradeRequiredFor(std::string_view type)
{
    return codeIn(clip(type), {"XB", "M", "HB", "ES", "EM", "ECM", "EB", "CM", "B"});
}

bool gradeless(std::string_view type)
{
    return codeIn(clip(type), {"UFO", "DG"});
}

// Works from the code texts of the record as it stands, so the answer changes with each edit of
// type, status or method. embryoOkChecks and saveEmbryo call it again rather than keep an earlier
// result.
EmbryoLooks embryoLooks(DataContext& ctx, const EmbryoForm& form)
{
    EmbryoLooks looks;
    const ADFLD::Record& r = form.rec;
    looks.gradeRequired = gradeRequiredFor(codeOf(ctx, r.EMBQUALITY));
    const std::string status = codeOf(ctx, r.EMBSTATUS);
    looks.soldDate = status == "003";
    // Limited to a new embryo: a stored one with method "F" and status "002" does not get its
    // transfer fields demanded again, nor its storage place cleared by saveEmbryo.
    looks.freshTransfer = form.inserting() && status == "002" && freshMethod(ctx, r);
    return looks;
}

std::optional<EmbryoForm> openEmbryoForm(DataContext& ctx, std::uint32_t flushing, Request request,
                                         std::int64_t rowid, UserPort& port)
{
    // Number 0 stands for no flushing and is turned away before readHeader, which would halt on
    // it.
    if (flushing == 0) return std::nullopt;
    EmbryoForm form;
    form.request = request;
    // The header comes first because countFlushing needs its flushing date, and the full test and
    // the breed proposal need the header too.
    form.header = readHeader(ctx, flushing, DetailProcedure);
    form.codes = readTransferCodes(ctx);
    form.counts = countFlushing(ctx, flushing, form.header.FLUSHDATE);
    if (request == Request::Insert) {
        if (flushingFull(port, form)) return std::nullopt;
        form.proposal = proposedBreed(ctx, form.header);
        // The breed is locked when the proposal gives a real code. An empty proposal or "UNK"
        // leaves it open for the user to choose.
        form.breedLocked = !form.proposal.code.empty() && form.proposal.code != "UNK";
        primeEmbryo(ctx, form);
        return form;
    }
    auto e = ctx.access<ADREP04B>();
    if (e->fetchRowid(rowid) != 0) return std::nullopt;
    form.rec = e.rec();
    // The untouched copy serves acceptStatus, to see whether the status was changed, and
    // saveEmbryo, to detect another user's save in between.
    form.asRead = form.rec;
    // A surrogate dam on the stored record marks the embryo as transferred. The lock makes the
    // transfer checks pass without testing or changing those fields.
    form.locked = request == Request::Change && form.rec.SDAMNUMB != 0;
    form.breedLocked = clip(form.rec.EMBBRDCODE) != "UNK";
    return form;
}

// Starts from an empty record, so whatever is not copied here, such as transfer date, surrogate,
// operator and remarks, begins blank for the new embryo. The embryo number is given by saveEmbryo.
void primeEmbryo(DataContext&, EmbryoForm& form)
{
    ADFLD::Record r;
    r.FLUSHNUMB = form.header.FLUSHNUMB;
    if (form.carried) {
        const ADFLD::Record& c = *form.carried;
        r.FLASK = c.FLASK;
        r.CANISTER = c.CANISTER;
        r.CANE = c.CANE;
        r.PLUGCOLOUR = c.PLUGCOLOUR;
        r.STRAWCOLOUR = c.STRAWCOLOUR;
        r.EMBQUALITY = c.EMBQUALITY;
        r.EMBQGRADE = c.EMBQGRADE;
        r.EMBSTATUS = c.EMBSTATUS;
        r.EMBPRESMETH = c.EMBPRESMETH;
        r.EMBBRDCODE = c.EMBBRDCODE;
    } else {
        // The proposal applies only while nothing has been carried. After a first save, the breed
        // the user saved last wins over the proposed one.
        r.EMBBRDCODE = form.proposal.code;
    }
    form.rec = r;
    form.asRead = r;
    // Both belong to the previous embryo. A heat left over would let the next save complete the
    // mating of a surrogate that was not accepted for it.
    form.okChecked = false;
    form.heat = 0;
}

EmbryoFocus acceptStatus(DataContext& ctx, EmbryoForm& form, UserPort& port)
{
    // A stored embryo is transferred through the Transfer button, never by its status.
    if (form.request == Request::Change && !form.locked && form.rec.EMBSTATUS != form.asRead.EMBSTATUS &&
        codeOf(ctx, form.rec.EMBSTATUS) == "002") {
        tellWarning(port, "Use the 'Transfer' Button to record\rthe Embryo Transfer Information");
        return EmbryoFocus::Status;
    }
    return EmbryoFocus::None;
}

EmbryoFocus acceptMethod(DataContext& ctx, EmbryoForm& form, UserPort& port)
{
    // Once OK has passed its own checks, or the embryo is locked, the method no longer clears
    // fields or moves the focus.
    if (form.okChecked || form.locked) return EmbryoFocus::None;
    ADFLD::Record& r = form.rec;
    const std::string status = codeOf(ctx, r.EMBSTATUS);
    if (freshMethod(ctx, r)) {
        if (status != "002") {
            tellWarning(port, "The Embryo Status Code must be '002 - Transfered'\r"
                              "when the Preserving Method is 'F - Freshly Transfered");
            return EmbryoFocus::Status;
        }
        return EmbryoFocus::None;
    }
    // Without the fresh method there is no transfer to record, so half-entered transfer values and
    // the accepted heat are dropped. The date survives for status "003", where it is the sold
    // date.
    clearTransfer(r);
    form.heat = 0;
    if (status != "003") r.TRPDATE = Date();
    return EmbryoFocus::None;
}

EmbryoFocus acceptBreed(DataContext&, EmbryoForm& form, UserPort& port)
{
    if (!form.inserting() || form.okChecked) return EmbryoFocus::None;
    if (!codeIn(clip(form.rec.EMBBRDCODE), {"BCM", "MCM", "000"})) return EmbryoFocus::None;
    tellWarning(port, "The Selected Breed Code is not Allowed");
    return EmbryoFocus::Breed;
}

// Fills the date only when it is still blank, so a date typed earlier is kept when the user enters
// the field again.
void enterTransferDate(DataContext& ctx, EmbryoForm& form)
{
    if (form.inserting() && form.rec.TRPDATE.isNull() && freshMethod(ctx, form.rec))
        form.rec.TRPDATE = form.header.FLUSHDATE;
}

EmbryoFocus acceptDetailTransferDate(DataContext& ctx, EmbryoForm& form, UserPort& port, Date today)
{
    if (form.locked) return EmbryoFocus::None;
    return checkTransferDate(form.rec.TRPDATE, form.header.FLUSHDATE, freshMethod(ctx, form.rec), port, today);
}

EmbryoFocus acceptSurrogate(DataContext& ctx, EmbryoForm& form, UserPort& port)
{
    if (form.locked) return EmbryoFocus::None;
    // form.heat goes along with the record because saveEmbryo later completes the surrogate's
    // mating when it is not 0.
    return applySurrogateCheck(ctx, form.rec, form.heat, true, port);
}

EmbryoFocus embryoOkChecks(DataContext& ctx, EmbryoForm& form, UserPort& port, Date today)
{
    ADFLD::Record& r = form.rec;
    // Another station's embryos of the flushing since the form opened, or
    // its usable embryos lowered meanwhile, may leave no room for this one.
    // A flushing deleted meanwhile is the table's check to refuse as the
    // embryo is written.
    if (form.inserting())
        if (const auto full = fullAsStored(ctx, form)) {
            tellWarning(port, *full);
            return EmbryoFocus::Full;
        }
    const std::string status = codeOf(ctx, r.EMBSTATUS);
    if (freshMethod(ctx, r) && status != "002") {
        tellWarning(port, "If the Preserving Method of an Embryo is\r\"Freshly Transfered\", then the Embryo Status\r"
                          "should be \"002 - Transfered\" as well");
        return EmbryoFocus::Status;
    }
    const std::string type = codeOf(ctx, r.EMBQUALITY);
    // Runs before the grade test and changes the record: a grade left over from an earlier type is
    // removed, so type "DG" with a grade is saved with grade 0.
    if (gradeless(type)) r.EMBQGRADE = 0;
    if (gradeRequiredFor(type) && r.EMBQGRADE == 0) {
        tellWarning(port, "The Embryo Quality Grade is Compulsory for the Embryo Quality Type");
        return EmbryoFocus::Grade;
    }
    // Skipped for a transferred embryo, whose surrogate was judged when the transfer was recorded,
    // and for one with no surrogate, where there is nothing to compare with the donor dam.
    if (!form.locked && r.SDAMNUMB != 0)
        if (const EmbryoFocus f = surrogateOkChecks(ctx, r.SDAMNUMB, form.header.BDAMNUMB, r.TRPDATE, port);
            f != EmbryoFocus::None)
            return f;
    // Set before the field checks are repeated: acceptMethod and acceptBreed return at once from
    // here on, so acceptMethod cannot clear fields during OK. primeEmbryo resets it for the next
    // embryo.
    form.okChecked = true;

    for (auto check : {acceptStatus, acceptMethod, acceptBreed})
        if (const EmbryoFocus f = check(ctx, form, port); f != EmbryoFocus::None) return f;
    if (const EmbryoFocus f = acceptDetailTransferDate(ctx, form, port, today); f != EmbryoFocus::None) return f;
    if (!form.locked)
        if (const EmbryoFocus f = checkTransferTime(r.TRPDATE, r.TRPTIME, port, today); f != EmbryoFocus::None) return f;
    if (const EmbryoFocus f = acceptSurrogate(ctx, form, port); f != EmbryoFocus::None) return f;
    if (!form.locked)
        if (const EmbryoFocus f = checkTransferOperator(ctx, r.THOPRNUMB, port); f != EmbryoFocus::None) return f;

    const EmbryoLooks looks = embryoLooks(ctx, form);
    // Demanded for a locked embryo as well, since this test stands before the exit for locked
    // ones.
    if (const EmbryoFocus f = required(port, looks.soldDate && r.TRPDATE.isNull(), "Sold Date", EmbryoFocus::TransferDate);
        f != EmbryoFocus::None)
        return f;
    if (!looks.freshTransfer || form.locked) return EmbryoFocus::None;
    const std::pair<bool, std::pair<const char*, EmbryoFocus>> fresh[] = {
        {r.TRPDATE.isNull(), {"Transfer Date", EmbryoFocus::TransferDate}},
        {r.TRPTIME.isNull(), {"Time", EmbryoFocus::TransferTime}},
        {r.SDAMNUMB == 0, {"Surrogate Dam Identity", EmbryoFocus::SurrogateDam}},
        {r.THOPRNUMB == 0, {"Flock Operator Iden", EmbryoFocus::Operator}},
        {clip(r.CLSTATUS).empty(), {"Corpus Luteum Status", EmbryoFocus::ClStatus}},
        {clip(r.TRPSTATUS).empty(), {"Transfer Status", EmbryoFocus::TransferStatus}},
        {r.SYNCPERIOD == 0, {"Sync period (days)", EmbryoFocus::SyncPeriod}},
    };
    // Follows the order of the table and stops at the first gap, so the user gets one message at a
    // time. With time and operator both missing, the time is asked for first.
    for (const auto& [missing, what] : fresh)
        if (const EmbryoFocus f = required(port, missing, what.first, what.second); f != EmbryoFocus::None) return f;
    return EmbryoFocus::None;
}

int saveEmbryo(DataContext& ctx, EmbryoForm& form, AccessControl* access, UserPort& port, bool* closes)
{
    const bool inserting = form.inserting();
    // A null access skips the test of the right, leaving it to the caller.
    if (access && !requireEntry(*access, port, flushingBrowseRights(), inserting ? "InsertEmbBtn" : "EditEmbBtn"))
        return ErrorCode::AccessDenied;
    // The stamps and the clearing below go into a copy, so after a refusal or a failed write
    // form.rec still holds what the user typed.
    ADFLD::Record copy = form.rec;
    copy.FLUSHNUMB = form.header.FLUSHNUMB;
    copy.USERNAME = GBL.CURRENTLOGIN;
    copy.USERDATE = Date::today();
    copy.USERTIME = Time::now();
    auto e = ctx.access<ADREP04B>();
    std::optional<std::string> refusal;
    {
        WriteScope action(ctx);
        common::haltUnlessStarted(action, ctx, DetailProcedure, 18, "ADREP04B,ADREP04A,ADREP02A");
        // What the codes as stored make of the embryo, and the table's checks
        // against them, a refusal told once the scope has ended.
        if (embryoLooks(ctx, form).freshTransfer) {
            copy.FLASK.clear();
            copy.CANISTER.clear();
            copy.CANE.clear();
            copy.PLUGCOLOUR.clear();
            copy.STRAWCOLOUR.clear();
        }
        e->clear();
        e.rec() = copy;
        // Returning inside the block ends the scope without a commit, so the code comes back with
        // nothing written.
        if (const int valid = e->validateRecord(true); valid != 0) return valid;
        // The flushing as stored now: another station's last embryo saved
        // since OK's check fills it as surely as one saved before.
        if (inserting) refusal = fullAsStored(ctx, form);
        if (!refusal) {
            int rc = 0;
            if (inserting) {
                auto last = ctx.access<ADREP04BZ>();
                last->clear();
                last->setOrder(ADFLDZ::EMBNUMBK);
                // Reading backwards from a cleared key gives the highest number over all
                // flushings. If that is 41 the new embryo gets 42, and an empty table gives 1. It
                // is read inside the scope, right before the insert that uses it.
                const int read = last->previous();
                if (read != 0 && read != ErrorCode::NoRecord)
                    common::haltOnFailedRead(last.manager(), DetailProcedure, 18, read,
                                             "Unable to Read Last Embryo Record");
                copy.EMBNUMB = read == 0 ? last.rec().EMBNUMB + 1 : 1;
                e->clear();
                e.rec() = copy;
                rc = e->insert();
            } else {
                e->clear();
                e.rec() = copy;
                // Passed as a copy because the call puts the stored row into it on ChangedByOther;
                // after other failures form.asRead is still the row the form was opened on.
                ADFLD::Record asRead = form.asRead;
                rc = ctx.relate<ADREP04B>().updateIfUnchanged(&asRead);
                // Another user's save meanwhile (a transfer among them): the
                // form holds the embryo as stored, locked as a transferred one.
                if (rc == ErrorCode::ChangedByOther) {
                    form.rec = form.asRead = asRead;
                    form.locked = asRead.SDAMNUMB != 0;
                    form.heat = 0;
                }
            }
            if (rc != 0) return rc;
            // Comes after the insert or update so that the header counts include this embryo, and
            // before the commit so that both are stored together.
            recountFlushingHeader(ctx, copy.FLUSHNUMB, DetailProcedure, 19);
            // Needs a heat accepted in this session. A locked embryo's mating was written with its
            // transfer and must not be completed twice.
            if (!form.locked && copy.SDAMNUMB != 0 && form.heat != 0)
                refusal = completeSurrogateHeat(ctx, form.heat, copy, form.header, form.codes, copy.Remarks,
                                                DetailProcedure, 20);
        }
        // A refusal from completeSurrogateHeat arrives after the embryo was written. Skipping the
        // commit drops the embryo and the recount along with it.
        if (!refusal) common::commitOrHalt(action, ctx, DetailProcedure, 21, "ADREP04B,ADREP04A,ADREP02A");
    }
    if (refusal) {
        tellWarning(port, *refusal);
        // The refused heat is forgotten, so the surrogate has to be accepted again before a later
        // save can complete a mating.
        form.heat = 0;
        return ErrorCode::NoRecord;
    }
    form.header = readHeader(ctx, copy.FLUSHNUMB, DetailProcedure);
    form.counts = countFlushing(ctx, copy.FLUSHNUMB, form.header.FLUSHDATE);
    if (!inserting) {
        form.rec = copy;
        form.asRead = copy;
        form.heat = 0;
        return 0;
    }
    // Taken from form.rec and not from copy: a fresh transfer has its storage fields cleared in
    // copy, and the next embryo should still be offered the flask, canister and cane the user
    // typed.
    form.carried = form.rec;
    const bool full = form.counts.recorded >= form.header.NOUSEEMB;
    if (closes) *closes = full;
    form.rec = copy;
    // When the flushing is full the form keeps the stored embryo and the caller is told through
    // closes; otherwise the stored record is replaced by a blank one with the carried values.
    if (!full) primeEmbryo(ctx, form);
    return 0;
}

bool deleteEmbryo(DataContext& ctx, std::int64_t rowid, AccessControl* access, UserPort& port)
{
    if (access && !requireEntry(*access, port, flushingBrowseRights(), "DeleteEmbBtn")) return false;
    auto e = ctx.access<ADREP04B>();
    if (e->fetchRowid(rowid) != 0) return false;
    const ADFLD::Record stored = e.rec();
    // Asked before the write scope opens, so no scope is held while the user answers. The row is
    // then read afresh inside the scope, as it may have changed meanwhile.
    if (ChkFlushingRefInt(ctx, stored.FLUSHNUMB, stored.EMBNUMB, RefIntMode::Delete, port) != 0) return false;
    WriteScope action(ctx);
    common::haltUnlessStarted(action, ctx, DetailProcedure, 12, "ADATA01A,ADREP02A,ADREP04B,ADREP04A");
    if (e->fetchRowid(rowid) != 0) return false;
    const ADFLD::Record now = e.rec();
    // Checked again as stored: a transfer, or a heat, lambing or examination
    // on its mating, another station recorded since the question keeps it.
    if (refusedUndo(ctx, now, port)) return false;
    clearTransferMating(ctx, now, DetailProcedure);
    // Fetched once more after the mating was cleared, because remove takes no argument and works
    // on the record the table holds at that moment.
    if (e->fetchRowid(rowid) != 0 || ctx.relate<ADREP04B>().remove() != 0) return false;
    recountFlushingHeader(ctx, now.FLUSHNUMB, DetailProcedure, 12);
    common::commitOrHalt(action, ctx, DetailProcedure, 12, "ADATA01A,ADREP02A,ADREP04B,ADREP04A");
    return true;
}

std::optional<std::string> freshTransferMismatch(DataContext& ctx, std::uint32_t flushing)
{
    const ADFLH::Record header = readHeader(ctx, flushing, DetailProcedure);
    const FlushingCounts counts = countFlushing(ctx, flushing, header.FLUSHDATE);
    // With 3 embryos counted on the flushing day and 4 in the header the text is returned; with 4
    // and 4 there is nothing to tell. The caller decides how to show it.
    if (counts.onFlushingDay == header.NODIRIMP) return std::nullopt;
    return "The number of Freshly Transfered Embryo's (" + std::to_string(counts.onFlushingDay) + ") is\r" +
           "not the same as defined in the Header record (" + std::to_string(header.NODIRIMP) + ")";
}

}  // namespace vlk::embryo
