/*
 * Takes a history transaction from opening its form to storing or deleting it. openHistory fills a
 * HistoryForm, the accept and choose functions apply the field rules to it, historyOkChecks
 * settles the reasons, and saveHistory then writes in one scope. The form is the state these steps
 * share: ACTIVESTATUS steers the questions, okPressed keeps them from being asked twice, and
 * asRead is what a changed row is compared with. Only a new transaction alters the animal's master
 * and birth records. A failed update of those records or of the reasons halts the procedure, while
 * a refused transaction comes back as a return code.
 */
#include "animals/historytransaction.h"

#include "common/animal/animalstepping.h"
#include "animals/historybrowse.h"
#include "animals/masterrecord.h"
#include "animals/masterrecordcodes.h"
#include "animals/masterrecordroutines.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/numberingfailure.h"
#include "common/textutils.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writeastyped.h"
#include "runtime/writescope.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// The four tables one save can write to, named to both the start and the commit of its scope.
constexpr std::string_view kSaveTables = "ADATA01A,ADHIS01A,ADHIS01B,ADREP01A";
constexpr std::size_t kMemoLength = 1024;

void warn(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

FieldOutcome refused(HistoryControl focus)
{
    return {FieldResult::Refused, focus};
}

// Applied both to the animal's present status and to the code being entered.
bool cancelled(std::string_view code)
{
    return codeIn(code, {"011", "012", "013", "014", "015"});
}
// 002 counts as active here, although applyToAnimal gives it an out date just as it does a
// cancellation.
bool active(std::string_view code)
{
    return codeIn(code, {"000", "001", "002"});
}
// A code whose transaction has nothing to tell the breed society.
bool unnotified(std::string_view code)
{
    return codeIn(code, {"000", "020", "999"});
}

// The two codes with a visible tab are also the ones for which historyOkChecks demands reasons and
// writeReasons stores them on a new transaction, so the three places must agree.
ReasonsTab tabFor(std::string_view code)
{
    if (codeIn(code, {"011"})) return ReasonsTab::Mortality;
    if (codeIn(code, {"013"})) return ReasonsTab::Culling;
    return ReasonsTab::Hidden;
}

// Number 0 returns blank and leaves `category` as it was, which historyOkChecks then treats as a
// reason of the wrong kind. Any other number must be on file, or the procedure halts with `step`
// telling which read failed.
std::string reasonCode(DataContext& ctx, std::uint16_t number, std::string* category, std::uint16_t step)
{
    if (number == 0) return {};
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
    if (!read.found()) common::haltOnFailedRead(ctx, read, HistoryProcedure, step, "Unable to Read System Code record");
    *category = std::string(clip(read.category));
    return std::string(clip(read.code));
}

// The culling reasons the animal was marked barren for, from its remarks,
// offered as the reasons of a new cull.
void offerBarrenReasons(DataContext& ctx, HistoryForm& form, UserPort& port)
{
    const std::string section = common::STRIPMEMOTEXT(2, form.animal.Remarks, BarrenReasonsStart);
    if (clip(section).empty() || section.find("Reason(s) for marking an Animal Barren:") == std::string::npos) return;
    const std::string question = std::string(BarrenReasonsOffer) + "\r\r" + section + "\r";
    // Any answer but Yes leaves barrenReasonsTaken false, so accepting the cull code again repeats
    // the question.
    if (port.message(question, "Question", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return;
    std::vector<ADCUL::Record> reasons;
    // Each reason is found by its bracket, and the three characters after it are the code: from
    // "[012] ... [045]" the loop takes 012, searches on from the next character and takes 045. A
    // code that is not on file as a culling reason halts the procedure.
    for (std::size_t at = section.find('['); at != std::string::npos; at = section.find('[', at + 1)) {
        const common::SystemCodeRead code = common::FindSystemCode(ctx, "CULC", "000", section.substr(at + 1, 3));
        if (!code.found())
            common::haltOnFailedRead(ctx, code, HistoryProcedure, 28, "Unable to Read Culling System Code record");
        ADCUL::Record r{};
        r.HISNUMB = form.rec.HISNUMB;
        r.CULLREASON = code.number;
        reasons.push_back(r);
    }
    // The accepted reasons replace whatever list the form held; they are not added to it.
    form.reasons = std::move(reasons);
    form.barrenReasonsTaken = true;
}

// Typed and chosen codes both end here. The code goes into the form before its rules run, so a
// refused one stays there while the focus goes back to it.
FieldOutcome applyCode(DataContext& ctx, HistoryForm& form, const CodeFound& found, UserPort& port)
{
    form.rec.CANCODE = static_cast<std::uint16_t>(found.number);
    form.CANCODE = found.code;
    form.CANDESC = found.description;
    const std::string& code = form.CANCODE;
    if (codeIn(code, {"999"})) {
        warn(port, NotApplicableRefusal);
        return refused(HistoryControl::CancellationCode);
    }
    // These rules apply only to a new transaction on an animal already cancelled. With status 011,
    // entering 013 is refused outright, entering 000 asks about re-instating, and entering 020
    // passes without a question.
    if (form.inserting() && cancelled(form.ACTIVESTATUS)) {
        if (cancelled(code)) {
            warn(port, AlreadyCancelledRefusal);
            return refused(HistoryControl::CancellationCode);
        }
        // Skipped once OK's checks have passed, so that running the rules again does not repeat
        // the question. No is the default button.
        if (active(code) && !form.okPressed &&
            port.message(ReinstateQuestion, "Warning", Icon::Question, Button::Yes | Button::No, Button::No) !=
                Button::Yes)
            return refused(HistoryControl::CancellationCode);
    }
    if (form.inserting() && !form.okPressed && form.animal.LACTSTATUS != 0 && active(form.ACTIVESTATUS) &&
        codeIn(code, {"011", "012", "013", "014"}))
        form.lactationLengthShown = true;
    form.tab = tabFor(code);
    // Leaving the cull code forgets that the reasons were taken, so going from 013 to 012 and back
    // to 013 offers them again.
    if (form.tab != ReasonsTab::Culling) {
        form.barrenReasonsTaken = false;
    } else if (form.inserting() && !form.okPressed && !form.barrenReasonsTaken) {
        offerBarrenReasons(ctx, form, port);
    }
    return {};
}

// Reason rows as stored: those of `number`, in key order.
std::vector<ADCUL::Record> storedReasons(DataContext& ctx, std::uint32_t number)
{
    std::vector<ADCUL::Record> out;
    auto r = ctx.access<ADHIS01B>();
    r->clear();
    r.rec().HISNUMB = number;
    r->setRange(ADCUL::HISNUMBK, 1);
    while (r->next() == 0) out.push_back(r.rec());
    return out;
}

// Reports the failure with the last error's text and then throws, so nothing after a call runs and
// callers need no error path of their own.
[[noreturn]] void halt(DataContext& ctx, std::uint16_t step, int rc, std::string_view table, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, HistoryProcedure, step, 1, rc, table, ErrorManager::lastError().text, message);
    throw ProcedureHalted(rc, std::string(message));
}

// For codes whose number is about to be stored in a record: a code that cannot be read halts the
// procedure before the record is written.
std::uint16_t codeOrHalt(DataContext& ctx, std::string_view category, std::string_view breed, std::string_view code,
                         std::uint16_t step, std::string_view message)
{
    const common::SystemCodeRead read = common::FindSystemCode(ctx, category, breed, code);
    if (!read.found()) common::haltOnFailedRead(ctx, read, HistoryProcedure, step, message);
    return read.number;
}

// What a new transaction changes in the animal's master record, re-read here.
void applyToAnimal(DataContext& ctx, const HistoryForm& form)
{
    const std::string& code = form.CANCODE;
    // Code 020 adds to the animal's history without touching its master record.
    if (codeIn(code, {"020", "999"})) return;
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = form.animal.ANIMNUMB;
    // The row is read again inside the scope because form.animal dates from the opening of the
    // form; writing that copy back could undo what others saved in between.
    common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, HistoryProcedure, 16, "Unable to Update Master Animal record");
    ADAMD::Record& r = a.rec();
    r.INHRDSTATUS = form.rec.CANCODE;
    // Every code but 000 and 001 takes this path, 002 included: the out date is set, and the
    // production, feed and WISA fields are emptied together with their dates.
    if (!codeIn(code, {"000", "001"})) {
        r.OUTDATE = form.rec.TRNDATE;
        r.PRODNUMB = 0;
        r.PGDATE = Date();
        r.FEEDNUMB = 0;
        r.FGDATE = Date();
        r.WISA = 0;
        r.WISADATE = Date();
        // The electronic number is noted on a new line of the remarks before the field is cleared.
        // The remarks are held to 1024 characters.
        if (!clip(r.ELTNUMB).empty()) {
            std::string remarks(clip(r.Remarks));
            if (!remarks.empty()) remarks += "\r\n";
            remarks += "Elec No. was: " + std::string(clip(r.ELTNUMB));
            r.Remarks = remarks.substr(0, kMemoLength);
            r.ELTNUMB.clear();
        }
        // Only a death or a cull ends the pregnancy on record; an animal sold under 012 keeps its
        // status and expected date.
        if (r.PREGSTATUS != 0 && codeIn(code, {"011", "013"})) {
            r.PREGSTATUS = 0;
            r.EXPCALFDATE = Date();
        }
    } else {
        // Removes the out date an earlier transaction may have left. The numbers and dates emptied
        // by that transaction are not brought back.
        r.OUTDATE = Date();
        if (codeIn(code, {"001"})) {
            r.REGSTATUS = codeOrHalt(ctx, "REGC", "000", "004", 14,
                                     "Unable to Read Commercial Animal System Code record");
            // The section is looked up under the animal's own breed, whereas the registration
            // status above is looked up under 000.
            r.HBSECTION = codeOrHalt(ctx, "SECC", r.BRDCODE, "091", 15,
                                     "Unable to Read Commercial Section System Code record");
        }
    }
    if (const int rc = a->tryUpdate(); rc != 0) halt(ctx, 16, rc, "ADATA01A", "Unable to Update Master Animal record");
}

// A lamb whose birth the society never accepted becomes a recorded lamb
// with its progeny discarded; its cancellation then tells nobody.
void applyToBirthRecord(DataContext& ctx, HistoryForm& form)
{
    if (codeIn(form.CANCODE, {"000", "001", "020", "999"})) return;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = form.animal.ANIMNUMB;
    // An animal that is not found or has no registration status needs nothing here. applyToAnimal
    // has already run, but it changes REGSTATUS only for 001, and that code returned above.
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0 || a.rec().REGSTATUS == 0) return;
    const common::SystemCodeRead registration = common::FindSystemCodeNumber(ctx, a.rec().REGSTATUS);
    if (!registration.found())
        common::haltOnFailedRead(ctx, registration, HistoryProcedure, 22,
                                 "Unable to Read Registration Status System Code record");
    if (clip(registration.code) != "002") return;
    auto birth = ctx.access<ADREP01A>();
    birth->clear();
    birth.rec().PROGNUMB = form.animal.ANIMNUMB;
    if (birth->fetch(ADREP::PROGNUMBK) != 0) return;
    // A birth counts as not accepted while its notification state is U or R. In any other state
    // both the birth record and the transaction's own notification stay as they are.
    if (!codeIn(birth.rec().BNOTFLAG, {"U", "R"})) return;
    birth.rec().REQREGSTS = codeOrHalt(ctx, "REQC", "000", "003", 23,
                                       "Unable to Read Recorded Lamb (Progeny Discarded) System Code record");
    if (const int rc = birth->tryUpdate(); rc != 0) halt(ctx, 24, rc, "ADREP01A", "Unable to Update Lambing record");
    form.rec.CNOTTYPE = "N";
    form.rec.CNOTFLAG = "A";
}

// The transaction's stored reasons replaced by the form's.
void writeReasons(DataContext& ctx, const HistoryForm& form)
{
    auto r = ctx.access<ADHIS01B>();
    // All row ids are collected before the first removal, so deleting rows cannot disturb the
    // search for them.
    const auto stored = r->rowidsWhere(ADCUL::HISNUMBK.index, {SqlValue(std::int64_t{form.rec.HISNUMB})});
    if (!stored) halt(ctx, 17, ErrorCode::DataError, "ADHIS01B", "Unable to Delete Cancellation/Culling Reason");
    for (std::int64_t rowid : *stored) {
        int rc = r->fetchRowid(rowid);
        if (rc == 0) rc = r->remove();
        if (rc != 0) halt(ctx, 17, rc, "ADHIS01B", "Unable to Delete Cancellation/Culling Reason");
    }
    // A new transaction under another code drops the reasons still in the form, such as culling
    // reasons picked before the code went from 013 to 012. A change goes on under any code, since
    // its stored reasons have just been deleted and would otherwise be lost.
    if (!codeIn(form.CANCODE, {"011", "013"}) && form.inserting()) return;
    for (const ADCUL::Record& reason : form.reasons) {
        r->clear();
        r.rec() = reason;
        // Reasons entered on a new transaction exist before it has a number. If the save took
        // number 58, each of them is stored under 58 here.
        r.rec().HISNUMB = form.rec.HISNUMB;
        if (const int rc = r->tryInsert(); rc != 0) halt(ctx, 27, rc, "ADHIS01B", "Unable to Add Culling Reason record");
    }
}

}  // namespace

std::optional<dict::ADHIS::Record> readTransaction(DataContext& ctx, std::uint32_t number, UserPort& port)
{
    auto stored = ctx.access<ADHIST99>();
    stored->clear();
    stored.rec().HISNUMB = number;
    if (const int rc = stored->fetch(ADHISZ::HISNUMBK); rc != 0) {
        warn(port, "Unable to read History Header record:\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    return stored.rec();
}

RightsList historyFormRights()
{
    return {std::string(HistoryProcedure),
            paddedControlList({AccessEntry, ReasonInsertEntry, ReasonEditEntry, ReasonDeleteEntry,
                               RejectedAcceptedEntry})};
}

FormMember historyMember()
{
    FormMember m = common::numberedMember(ADHIS01A_decl, std::string(HistoryProcedure), ADHIST99_decl,
                                          ADHISZ::HISNUMBK, ADHISZ::HISNUMB, "Unable to read ADHIST99 Table");
    // These are the browse's rights and not those of historyFormRights(), which cover the buttons
    // inside the form.
    m.rights = historyBrowseRights();
    m.deleteCaption = std::string(ErrorManager::title(Msg::ConfirmDelete));
    return m;
}

StateRadios stateRadiosFor(std::string_view state, const StateRadios& before)
{
    state = clip(state);
    if (state == "U") return {true, false, false, false};
    if (state == "T") return {false, true, true, true};
    if (state == "A") return {false, false, true, false};
    if (state == "R") return {false, false, false, true};
    // A blank or unknown state leaves the radios as they were; openHistory passes an empty set, so
    // there all four end up off.
    return before;
}

std::optional<HistoryForm> openHistory(DataContext& ctx, Request request, std::uint32_t animal, std::uint32_t number,
                                       UserPort& port)
{
    HistoryForm form;
    form.request = request;
    const auto a = common::readShownAnimal(ctx, animal, port);
    if (!a) return std::nullopt;
    form.animal = *a;

    auto flock = ctx.access<HDATA01AZ>();
    flock->clear();
    flock.rec().HRDNUMB = form.animal.HRDNUMB;
    if (const int rc = flock->fetch(HDHBSZ::FLKNUMBK); rc != 0)
        warn(port, "Unable to read Flock/Breeder Record:\r" + common::readErrorText(ctx, rc));
    auto params = ctx.access<HDHBRB99>();
    params->clear();
    params.rec().HRDNUMB = form.animal.HRDNUMB;
    params.rec().BRDCODE = form.animal.BRDCODE;
    // The result is kept because a new transaction takes its notification type from this row, and
    // starts with a blank type when the row cannot be read.
    const int paramsRc = params->fetch(HDHBBZ::FLKNUMBBRDCODEK);
    if (paramsRc != 0) warn(port, "Unable to read Flock/Breed Parameters record:\r" + common::readErrorText(ctx, paramsRc));

    // applyCode judges a new code by this status, so it must be filled before any code is
    // accepted.
    form.ACTIVESTATUS = common::GetExtSystemCodeData(ctx, form.animal.INHRDSTATUS, &form.ACTIVEDESC);

    if (request == Request::Insert) {
        form.rec.ANIMNUMB = animal;
        form.rec.CNOTTYPE = paramsRc == 0 ? std::string(clip(params.rec().BNOTTYPE)) : std::string();
        form.rec.CNOTFLAG = "U";
    } else {
        const auto stored = readTransaction(ctx, number, port);
        if (!stored) return std::nullopt;
        form.rec = *stored;
        // Stays unedited until the save, where the update goes through only if the stored row
        // still agrees with it.
        form.asRead = form.rec;
        // A code no longer on file leaves CANCODE blank, and the reasons tab then stays hidden.
        if (const auto code = codeByNumber(ctx, CodeTable::System, form.rec.CANCODE)) {
            form.CANCODE = code->code;
            form.CANDESC = code->description;
        }
        form.codeLocked = true;
        form.tab = tabFor(form.CANCODE);
        form.rejectedButton = clip(form.rec.CNOTFLAG) == "R";
        form.reasons = storedReasons(ctx, number);
    }
    form.stateRadios = stateRadiosFor(form.rec.CNOTFLAG, {});
    return form;
}

FieldOutcome acceptCancellationCode(DataContext& ctx, HistoryForm& form, std::string_view typed, UserPort& port)
{
    const std::string code = clip(typed).empty() ? std::string("000") : threeDigits(clip(typed));
    const auto found = codeByText(ctx, CodeTable::System, "CANC", "000", code);
    // An unknown code leaves the form unchanged; the choice made in the list arrives through
    // chooseCancellationCode.
    if (!found) return {FieldResult::OpenLookup, HistoryControl::CancellationCode};
    return applyCode(ctx, form, *found, port);
}

FieldOutcome chooseCancellationCode(DataContext& ctx, HistoryForm& form, std::optional<std::uint16_t> number,
                                    UserPort& port)
{
    const auto found = number ? codeByNumber(ctx, CodeTable::System, *number) : std::nullopt;
    if (!found) {
        // With CANCODE at 0 both acceptTransactionDate and historyOkChecks send the user back to
        // the code.
        form.rec.CANCODE = 0;
        form.CANCODE.clear();
        form.CANDESC.clear();
        return refused(HistoryControl::CancellationCode);
    }
    return applyCode(ctx, form, *found, port);
}

FieldOutcome acceptTransactionDate(DataContext& ctx, HistoryForm& form, Date today, UserPort& port)
{
    if (form.rec.CANCODE == 0) return refused(HistoryControl::CancellationCode);
    const Date date = form.rec.TRNDATE;
    // A blank date passes without any of the checks below.
    if (date.isNull()) return {};
    if (date > today) {
        warn(port, "The Historical Transaction Cannot be a date in the Future");
        return refused(HistoryControl::TransactionDate);
    }
    if (date < form.animal.BRTDATE) {
        warn(port, "The Historical Transaction Cannot be before the Animal's Lamb Date");
        return refused(HistoryControl::TransactionDate);
    }
    if (form.inserting() && !form.okPressed) {
        auto latest = ctx.access<ADHIST99>();
        latest->clear();
        latest.rec().ANIMNUMB = form.animal.ANIMNUMB;
        latest->setRange(ADHISZ::ANIMNUMBTRNDATEDK, 1);
        // The key runs from newest to oldest, so the first row read is the animal's latest
        // transaction and no loop is needed. A date equal to it is accepted, and an animal without
        // history has nothing to be compared with.
        if (latest->next() == 0 && date < latest.rec().TRNDATE) {
            warn(port, "The Historical Transaction Cannot be before previously recorded History records");
            return refused(HistoryControl::TransactionDate);
        }
    }
    return {};
}

void acceptNotificationType(HistoryForm& form)
{
    // Must come before the radios are worked out, as they follow the new state.
    if (clip(form.rec.CNOTTYPE) == "N") form.rec.CNOTFLAG = "U";
    form.stateRadios = stateRadiosFor(form.rec.CNOTFLAG, form.stateRadios);
}

bool markRejectedAccepted(HistoryForm& form, std::string_view login, UserPort& port)
{
    if (clip(form.rec.CNOTFLAG) != "R") return false;
    if (port.message(MarkAcceptedQuestion, "Warning", Icon::Question, Button::Yes | Button::No, Button::No) !=
        Button::Yes)
        return false;
    // Only the form changes here; the stored row follows when the caller goes on to save.
    form.rec.CNOTFLAG = "A";
    form.rec.USERNAME = std::string(clip(login));
    form.rec.USERDATE = Date::today();
    form.rec.USERTIME = Time::now();
    form.stateRadios = stateRadiosFor(form.rec.CNOTFLAG, form.stateRadios);
    return true;
}

FieldOutcome historyOkChecks(DataContext& ctx, HistoryForm& form, UserPort& port)
{
    if (form.rec.CANCODE == 0) return refused(HistoryControl::CancellationCode);
    const bool died = codeIn(form.CANCODE, {"011"});
    if (died || codeIn(form.CANCODE, {"013"})) {
        // A death accepts only reasons of category MOCC and a cull only CULC. A cull holding one
        // of each keeps the CULC reason, tells the user about the other and drops it.
        const std::string_view wanted = died ? "MOCC" : "CULC";
        std::vector<ADCUL::Record> kept;
        for (const ADCUL::Record& reason : form.reasons) {
            std::string category;
            const std::string code = reasonCode(ctx, reason.CULLREASON, &category, died ? 8 : 10);
            if (category == wanted) {
                kept.push_back(reason);
                continue;
            }
            warn(port, died ? "The Mortality Category with Code: " + code +
                                  "\ris not a Mortality Category record... was deleted"
                            : "The Culling Reason with Code: " + code + "\ris not a Culling Category record... was deleted");
        }
        // Put back before the empty check, so dropped reasons are gone from the form even when OK
        // is then refused.
        form.reasons = std::move(kept);
        if (form.reasons.empty()) {
            warn(port, died ? MortalityCompulsory : CullingCompulsory);
            return refused(HistoryControl::ReasonInsert);
        }
    }
    if (form.inserting()) {
        if (codeIn(form.CANCODE, {"020"})) warn(port, SellerReminder);
        if (codeIn(form.CANCODE, {"012"})) warn(port, BuyerReminder);
    }
    // From here on applyCode skips its questions, and acceptTransactionDate skips its comparison
    // with the latest transaction, if they run again.
    form.okPressed = true;
    return {};
}

int saveHistory(DataContext& ctx, HistoryForm& form, std::string_view login)
{
    const int rc = writeAsTyped(form, [&](HistoryForm& work) {
        // A reference and not a copy: the number, the stamps and the notification fields set below
        // all land in work.rec, where the helper functions read them.
        ADHIS::Record& r = work.rec;
        r.USERNAME = std::string(clip(login));
        r.USERDATE = Date::today();
        r.USERTIME = Time::now();
        // Overrides the notification the user chose, on a change as well as on a new transaction.
        if (unnotified(work.CANCODE)) {
            r.CNOTTYPE = "N";
            r.CNOTFLAG = "A";
        }
        const FormMember member = historyMember();
        int written = 0;
        {
            WriteScope scope(ctx);
            common::haltUnlessStarted(scope, ctx, HistoryProcedure, 13, kSaveTables);
            auto history = ctx.access<ADHIS01A>();
            if (work.inserting()) {
                // An animal another station deleted while the form was open takes no transaction.
                if (const int gone = parentStillStored(ctx, member, &r); gone != 0) return gone;
                // Taken before the writes that need it: the history row and, through work.rec, its
                // reasons.
                const auto number = nextNumber(ctx, member);
                if (!number) return ErrorCode::DataError;   // told, the procedure ended
                r.HISNUMB = static_cast<std::uint32_t>(*number);
                applyToAnimal(ctx, work);
                applyToBirthRecord(ctx, work);
                history->clear();
                // Copied only after applyToBirthRecord, which may have set the notification type
                // to N and the state to A; copied earlier, the stored row would miss that.
                history.rec() = r;
                written = history->validateRecord(true);
                if (written == 0) written = history->insert();
            } else {
                history->clear();
                history.rec().HISNUMB = r.HISNUMB;
                written = history->fetch(ADHIS::HISNUMBK);
                if (written == 0) {
                    history.rec() = r;
                    written = history->validateRecord(true);
                    // Compares with the row as read at opening, so a change someone else saved in
                    // the meantime is reported and not overwritten.
                    if (written == 0) written = history->updateIfUnchanged(&work.asRead);
                }
            }
            // Runs only once the transaction itself is stored, so a refused change leaves its old
            // reasons alone.
            if (written == 0) writeReasons(ctx, work);
            if (written != 0) {
                scope.rollback();
            } else {
                common::commitOrHalt(scope, ctx, HistoryProcedure, 13, kSaveTables);
            }
        }
        // Another save from the same form must be compared with what was just stored, not with the
        // row first read.
        if (written == 0) work.asRead = work.rec;
        return written;
    });
    // After a failed save the rules may ask their questions again, as OK has to be checked anew.
    if (rc != 0) form.okPressed = false;
    return rc;
}

Response deleteHistory(DataContext& ctx, AccessControl& access, std::uint32_t number)
{
    const FormMember member = historyMember();
    // The right is checked before the transaction is read. A missing right and a transaction that
    // cannot be fetched both come back as Cancelled.
    if (!requireEntry(access, ctx.errors().port(), member.rights, member.rights.entries.remove))
        return Response::Cancelled;
    auto stored = ctx.access<ADHIS01A>();
    stored->clear();
    stored.rec().HISNUMB = number;
    if (stored->fetch(ADHIS::HISNUMBK) != 0) return Response::Cancelled;
    // The delete goes by the row id of the row just fetched, so the fetch above must have
    // succeeded.
    return deleteRecord(ctx, member, WindowRights(&access, member.rights), stored->currentRowid());
}

}  // namespace vlk::animals
