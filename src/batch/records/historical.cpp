/*
 * Takes the capture fields of a historical batch, posts them to the marked animals and prepares
 * the report of what was posted. The accept functions turn typed text into codes, where a number
 * other than 0 stands for a code that was found. fieldsOf derives from the cancellation code which
 * groups of fields apply, and the clearing of fields, the guard and the pass all go by it.
 * historicalPostRefusal has to be asked before posting, because the pass writes the captured
 * numbers without checking them again. The pass also leaves codes and texts on the work rows, and
 * fillHistoricalReport later builds its lines from those.
 */
#include "batch/records/historical.h"

#include <span>
#include <utility>

#include "batch/frame/batchrows.h"
#include "batch/records/historicalfilter.h"
#include "batch/frame/batchframework.h"
#include "batch/frame/reprobatch.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "health/healthrecords.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablescan.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCodesText =
    "Use one of the Following Cancellation Codes:\r\"011 - Died\", \"012 - Sold\", \"013 - Culled\",\r\"014 - Stolen\" "
    "or \"015 - Sold / Discarded\"";

void take(CaptureCode& into, const health::CodeValue& code)
{
    into = {code.number, code.code, code.description};
}

// A blank entry is accepted and leaves `into` as it was. A code that is not found keeps its text
// in `into.code` and asks for the lookup.
CodeAccepted systemCodeTyped(DataContext& ctx, CaptureCode& into, std::string_view category, std::string_view typed)
{
    const std::string code = health::zeroFilled(typed);
    if (code.empty()) return {};
    if (const auto found = health::findSystemCode(ctx, category, code)) {
        take(into, *found);
        return {};
    }
    into.code = code;
    return {std::nullopt, true};
}

// Callers carry on with the next statement after this call, as if the write had succeeded, so they
// depend on the handler to end the operation.
void failed(DataContext& ctx, int rc, std::string_view table, std::uint16_t step, std::string_view message)
{
    common::GLOBALERRORHANDLER(ctx, HistoricalProcedure, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

}  // namespace

// "014" opens no group at all, and "012" and "015" open the same one. An empty or unknown code
// also gives all false, so the guard has to tell "014" apart from no code.
CaptureFields fieldsOf(const HistoricalCapture& c)
{
    const std::string_view code = c.cancellation.code;
    return {code == "011", code == "012" || code == "015", code == "013"};
}

// Today itself is accepted. A date not yet entered is dealt with by historicalPostRefusal.
std::optional<std::string> acceptCancellationDate(const HistoricalCapture& c, Date today)
{
    if (c.date > today) return "The Cancellation Date cannot be a Date in the Future";
    return std::nullopt;
}

CodeAccepted acceptCancellationCode(DataContext& ctx, HistoricalCapture& c, std::string_view typed)
{
    CodeAccepted out = systemCodeTyped(ctx, c.cancellation, "CANC", typed);
    // A number of 0 here means a blank entry with no earlier code, so there is nothing to judge or
    // clear.
    if (out.lookup || c.cancellation.number == 0) return out;
    const std::string& code = c.cancellation.code;
    // The category can hold codes that this batch does not handle. Such a code is found first and
    // then refused, and the whole cancellation is emptied so that its number cannot reach the
    // pass. The other fields stay as they were.
    if (code != "011" && code != "012" && code != "013" && code != "014" && code != "015") {
        c.cancellation = {};
        return {std::string(kCodesText), false};
    }
    // The fields the code does not use are closed and cleared.
    const CaptureFields open = fieldsOf(c);
    // Going from "011" to "012" drops the mortality category and reason, while going from "012" to
    // "015" keeps the transfer code and buyer, since both codes open them.
    if (!open.mortality) c.mortalityCategory = c.mortalityReason = {};
    if (!open.transfer) c.transfer = c.buyer = {};
    if (!open.culling) c.culling = {};
    return {};
}

CodeAccepted acceptMortalityCategory(DataContext& ctx, HistoricalCapture& c, std::string_view typed)
{
    CodeAccepted out = systemCodeTyped(ctx, c.mortalityCategory, "MOCC", typed);
    // A reason taken under an earlier category must not survive a change to "UNK", as the pass
    // would write its number with the history.
    if (!mortalityReasonRequired(c)) c.mortalityReason = {};
    return out;
}

// An empty category counts as needing a reason; only "UNK" frees the field.
bool mortalityReasonRequired(const HistoricalCapture& c)
{
    return c.mortalityCategory.code != "UNK";
}

CodeAccepted acceptMortalityReason(DataContext& ctx, HistoricalCapture& c, std::string_view typed)
{
    if (!mortalityReasonRequired(c)) {
        c.mortalityReason = {};
        return {};
    }
    const std::string code = health::zeroFilled(typed);
    // Unlike the system codes, a blank reason opens the lookup, because the field is only reached
    // here when a reason is needed.
    if (code.empty()) return {std::nullopt, true};
    // Reasons are user codes kept under the category's code, so the category has to be taken
    // first.
    if (const auto found = health::findUserCode(ctx, c.mortalityCategory.code, code)) {
        take(c.mortalityReason, *found);
        return {};
    }
    c.mortalityReason.code = code;
    return {std::nullopt, true};
}

CodeAccepted acceptTransferCode(DataContext& ctx, HistoricalCapture& c, std::string_view typed)
{
    // A blank entry is looked up as "000" so that it does not pass as accepted the way blanks do
    // in systemCodeTyped. If "000" is found, the test for "001" below refuses it; if not, the
    // lookup opens.
    const std::string code = clip(typed).empty() ? std::string("000") : std::string(typed);
    CodeAccepted out = systemCodeTyped(ctx, c.transfer, "TRFC", code);
    if (out.lookup) return out;
    if (c.transfer.code != "001") {
        c.transfer = {};
        return {"Only Tranfer Code \"001 - Normal Tranfer of Ownership\" can be\rused with the Batch Historical "
                "Function when Animals are Sold",
                false};
    }
    return out;
}

CodeAccepted acceptCullingReason(DataContext& ctx, HistoricalCapture& c, std::string_view typed)
{
    return systemCodeTyped(ctx, c.culling, "CULC", typed);
}

CodeAccepted acceptBuyer(DataContext& ctx, HistoricalCapture& c, std::string_view typed)
{
    const std::string code(trimmed(typed));
    if (code.empty()) return {std::nullopt, true};
    auto b = ctx.access<GUABUY99>();
    b->clear();
    // The key field takes 6 characters, while a code that is not found is kept below as it was
    // typed.
    b.rec().BUYERCODE = assignString(code, 6);
    if (b->fetch(GUBUYZ::BUYERCODEK) != 0) {
        c.buyer.code = code;
        return {std::nullopt, true};
    }
    c.buyer = {b.rec().BUYNUMB, std::string(clip(b.rec().BUYERCODE)), std::string(clip(b.rec().BUYERNAME))};
    return {};
}

void takeSystemCode(DataContext& ctx, CaptureCode& into, std::uint16_t number)
{
    take(into, health::systemCode(ctx, number));
}

// Checks the date first, then the cancellation code, then the fields that code opens. "014" is
// named separately because it opens no field and would otherwise look like no code.
std::optional<PostRefusal> historicalPostRefusal(const HistoricalCapture& c)
{
    const CaptureFields open = fieldsOf(c);
    const bool known = c.cancellation.number != 0 && (open.mortality || open.transfer || open.culling ||
                                                      c.cancellation.code == "014");
    if (c.date.isNull()) return PostRefusal{std::string(NoCancellationText), CaptureField::Date};
    if (!known) return PostRefusal{std::string(NoCancellationText), CaptureField::Cancellation};
    // A field the code asks for that was left blank, or whose lookup was
    // cancelled, holds no number: the pass would write 0 for it.
    const std::pair<bool, std::pair<CaptureField, std::string_view>> needed[] = {
        {open.mortality && c.mortalityCategory.number == 0, {CaptureField::MortalityCategory, "Mortality Category"}},
        {open.mortality && mortalityReasonRequired(c) && c.mortalityReason.number == 0,
         {CaptureField::MortalityReason, "Mortality Reason"}},
        {open.transfer && c.transfer.number == 0, {CaptureField::Transfer, "Transfer Code"}},
        {open.transfer && c.buyer.number == 0, {CaptureField::Buyer, "Buyer Code"}},
        {open.culling && c.culling.number == 0, {CaptureField::Culling, "Culling Reason"}},
    };
    // The order of the list decides which field takes the focus: a sale with neither transfer code
    // nor buyer is refused for the transfer code first.
    for (const auto& [missing, field] : needed)
        if (missing) return PostRefusal{"Please enter the " + std::string(field.second) + " before Posting", field.first};
    return std::nullopt;
}

namespace {

// The registration case: a registered animal whose own lamb notification
// was never accepted.
bool notificationNeverAccepted(DataContext& ctx, const ADAMD::Record& a, std::int64_t& birthRow)
{
    // Set to 0 up front, so a row id is handed back only together with true. The pass uses it to
    // fetch the same lambing record again for its update.
    birthRow = 0;
    if (a.REGSTATUS == 0) return false;
    const common::SystemCodeRead status = common::FindSystemCodeNumber(ctx, a.REGSTATUS);
    if (!status.found())
        common::haltOnFailedRead(ctx, status, HistoricalProcedure, 21,
                                 "Unable to Read Registration Status System Code record");
    if (status.code != "002") return false;
    auto birth = ctx.access<ADREP01A>();
    birth->clear();
    birth.rec().PROGNUMB = a.ANIMNUMB;
    // The range covers the lambing records with this animal as the progeny, and only the first of
    // them is looked at.
    birth->setRange(ADREP::PROGNUMBK, 1);
    if (birth->next() != 0) return false;
    const std::string_view flag = clip(birth.rec().BNOTFLAG);
    if (flag != "R" && flag != "U") return false;
    birthRow = birth->currentRowid();
    return true;
}

// Carries the animal read by the pass's check over to its write. There is one plan for the whole
// pass, overwritten for each row, so write must follow the check of the same row.
struct RowPlan {
    ADAMD::Record animal;
};

PassOutcome historicalPass(DataContext& ctx, const HistoricalCapture& c, std::string_view login,
                           const std::function<void(std::uint32_t, std::uint32_t)>& progress,
                           const std::function<void()>& step)
{
    // Counted before the pass starts, since it is the fixed total that progress is reported
    // against.
    const std::uint32_t marked = countSelected(ctx, HistoricalProcedure, 10);
    std::uint32_t done = 0;
    const CaptureFields open = fieldsOf(c);
    PostingPass pass;
    pass.procedure = std::string(HistoricalProcedure);
    pass.tables = std::string(HistoricalTables);
    pass.walk = PassWalk::Marked;
    pass.skip = MemberSkip::Nothing;
    pass.firstStep = 10;
    pass.step = step;
    // The animal and the transaction's codes and texts the row shows.
    pass.reads = {WRK2::ANIMNUMB, WRK2::WEANDATE,  WRK2::CANCODE,  WRK2::CANDESC,  WRK2::TRFCODE,  WRK2::TRFDESC,
                  WRK2::BUYERCODE, WRK2::BUYERNAME, WRK2::MORTCAT, WRK2::MCATDESC, WRK2::MORTCODE, WRK2::MORTDESC};
    RowPlan plan;
    // Returns the reasons for refusing a row; an empty list lets it through. Nothing is written
    // here, so a refused animal keeps its records untouched.
    pass.check = [&](DataContext& cx, WRK2::Record& row) -> std::vector<std::string> {
        // A row posted earlier passes without a check, and write returns at once for it too, so
        // marking it again adds no second history record.
        if (row.POSTED == kPosted) return {};   // only unmarked below
        auto a = cx.access<ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = row.ANIMNUMB;
        if (!readRowAnimal(a.manager(), ADAMDZ::ANIMNUMBK, HistoricalProcedure, 12))
            return {std::string(RecordDeletedText)};
        plan.animal = a.rec();
        // A transaction on the lamb date itself is allowed.
        if (c.date < plan.animal.BRTDATE) return {"The Historical Transaction Cannot be before the Animal's Lamb Date"};
        auto latest = cx.access<ADHIST99>();
        latest->clear();
        latest.rec().ANIMNUMB = row.ANIMNUMB;
        // Only the first record of the animal along this key is compared, so the test rests on the
        // key putting the newest transaction first. A transaction on the same date as that record
        // is allowed, and an animal without history passes.
        latest->setRange(ADHISZ::ANIMNUMBTRNDATEDK, 1);
        if (latest->next() == 0 && c.date < latest.rec().TRNDATE)
            return {"The Historical Transaction Cannot be before previously recorded History records"};
        return {};
    };
    pass.write = [&](DataContext& cx, WRK2::Record& row) {
        if (row.POSTED == kPosted) return;   // posted before: unmarked only
        const ADAMD::Record& a = plan.animal;
        auto params = cx.access<HDHBRB99>();
        params->clear();
        params.rec().HRDNUMB = a.HRDNUMB;
        params.rec().BRDCODE = a.BRDCODE;
        // The parameters of the animal's flock and breed supply the notification type used below.
        // They are read before the first insert, so a missing record stops the row before anything
        // is added for it.
        common::fetchOrHalt(params.manager(), HDHBBZ::FLKNUMBBRDCODEK, HistoricalProcedure, 15,
                            "Unable to Read Flock/Breed Parameter record for: " + std::string(clip(a.IDENNUMB)));
        std::int64_t birthRow = 0;
        const bool neverAccepted = notificationNeverAccepted(cx, a, birthRow);
        auto his = cx.access<ADHIS01A>();
        his->clear();
        ADHIS::Record& h = his.rec();
        h.HISNUMB = health::takeNumber<ADHIST99>(cx, ADHISZ::HISNUMBK, &ADHIS::Record::HISNUMB, HistoricalProcedure, 16,
                                                 "Unable to read ADHIST99 Table");
        h.ANIMNUMB = a.ANIMNUMB;
        h.CANCODE = static_cast<std::uint16_t>(c.cancellation.number);
        h.TRNDATE = c.date;
        // An animal whose lambing notification was never accepted gets a fixed type and flag here,
        // and its lambing record is changed further down. The others take the type from the flock
        // and breed parameters.
        h.CNOTTYPE = neverAccepted ? "N" : params.rec().BNOTTYPE;
        h.CNOTFLAG = neverAccepted ? "A" : "U";
        health::stamp(h.USERNAME, h.USERDATE, h.USERTIME, login);
        // The reasons and buyer records are tied to the history record by this number, so it is
        // kept apart from the table's buffer.
        const std::uint32_t number = h.HISNUMB;
        if (const int rc = his->insert(); rc != 0) failed(cx, rc, "ADHIS01A", 17, "Unable to Add History record");
        if (open.mortality || open.culling) {
            auto reasons = cx.access<ADHIS01B>();
            reasons->clear();
            reasons.rec().HISNUMB = number;
            // CULLREASON does double duty. For "013" with culling number 61 the record gets 61 and
            // 0; for "011" with category number 40 and reason number 52 it gets 40 and 52. With
            // category "UNK" the reason was cleared, so MORTREASON is 0.
            reasons.rec().CULLREASON =
                static_cast<std::uint16_t>(open.culling ? c.culling.number : c.mortalityCategory.number);
            reasons.rec().MORTREASON = static_cast<std::uint16_t>(open.mortality ? c.mortalityReason.number : 0);
            if (const int rc = reasons->insert(); rc != 0)
                failed(cx, rc, "ADHIS01B", 18, "Unable to Add Culling/Mortality History record");
        }
        if (open.transfer) {
            auto buyer = cx.access<ADHIS01C>();
            buyer->clear();
            ADBUY::Record& b = buyer.rec();
            b.HISNUMB = number;
            b.TRFCODE = static_cast<std::uint16_t>(c.transfer.number);
            b.BUYNUMB = c.buyer.number;
            b.PRMOWNER = 1;
            health::stamp(b.USERNAME, b.USERDATE, b.USERTIME, login);
            if (const int rc = buyer->insert(); rc != 0)
                failed(cx, rc, "ADHIS01C", 19, "Unable to Add Buyer History record");
        }
        // The master record is read again through ADATA01A, the table object that does the update;
        // the copy in the plan came through ZADATA01AZ and serves only for reading.
        auto animal = cx.access<ADATA01A>();
        animal->clear();
        animal.rec().ANIMNUMB = a.ANIMNUMB;
        common::fetchOrHalt(animal.manager(), ADAMD::ANIMNUMBK, HistoricalProcedure, 12, "Unable to Read Animal record");
        ADAMD::Record& m = animal.rec();
        // The status takes the cancellation code's internal number, not its three-digit text, the
        // same number the history record holds in CANCODE.
        m.INHRDSTATUS = static_cast<std::uint16_t>(c.cancellation.number);
        m.OUTDATE = c.date;
        m.PRODNUMB = 0;
        m.PGDATE = Date();
        m.FEEDNUMB = 0;
        m.FGDATE = Date();
        m.WISA = 0;
        m.WISADATE = Date();
        // Dead or culled she is no longer in lamb; gone for any reason she is dried off.
        if ((open.mortality || open.culling) && m.PREGSTATUS != 0) {
            m.PREGSTATUS = 0;
            m.EXPCALFDATE = Date();
        }
        if (m.LACTSTATUS != 0) {
            m.LACTSTATUS = 0;
            m.PROJDRYDATE = Date();
        }
        if (const int rc = animal->tryUpdate(); rc != 0) failed(cx, rc, "ADATA01A", 20, "Unable to Update Animal record");
        if (neverAccepted) {
            // The lambing record's request status is set to a system code looked up by its
            // category and codes, because its internal number is not known here.
            const common::SystemCodeRead discarded = common::FindSystemCode(cx, "REQC", "000", "003");
            if (!discarded.found())
                common::haltOnFailedRead(cx, discarded, HistoricalProcedure, 22,
                                         "Unable to Read Recorded Lamb (Progeny Discarded) System Code record");
            auto birth = cx.access<ADREP01A>();
            if (const int rc = birth->fetchRowid(birthRow); rc != 0) failed(cx, rc, "ADREP01A", 23, "Unable to Update Lambing record");
            birth.rec().REQREGSTS = discarded.number;
            if (const int rc = birth->tryUpdate(); rc != 0) failed(cx, rc, "ADREP01A", 23, "Unable to Update Lambing record");
        }
        // WEANDATE is reused to hold the transaction date on the work row, and the report later
        // reads it as ENDDATE.
        row.WEANDATE = c.date;
        row.CANCODE = c.cancellation.code;
        row.CANDESC = c.cancellation.description;
        if (open.transfer) {
            row.TRFCODE = c.transfer.code;
            row.TRFDESC = c.transfer.description;
            row.BUYERCODE = c.buyer.code;
            row.BUYERNAME = c.buyer.description;
        }
        if (open.culling) {
            // The culling reason shares MORTCAT and MCATDESC with the mortality category. The
            // row's CANCODE tells which of the two they hold, and the report branches on it.
            row.MORTCAT = c.culling.code;
            row.MCATDESC = c.culling.description;
        }
        if (open.mortality) {
            row.MORTCAT = c.mortalityCategory.code;
            row.MCATDESC = c.mortalityCategory.description;
            row.MORTCODE = c.mortalityReason.code;
            row.MORTDESC = c.mortalityReason.description;
        }
    };
    pass.progress = [&](std::uint32_t) {
        // The pass's own argument is ignored in favour of a count kept here. With 3 marked rows
        // the calls report 1, 2, 3, and the next one reports 0 to close the progress display.
        if (progress) progress(done < marked ? ++done : 0, marked);
    };
    return runPostingPass(ctx, pass);
}

}  // namespace

// The pass runs inside postIfAllowed, as the action it is given, so the right is asked before any
// row is counted or read.
PassOutcome postHistorical(DataContext& ctx, AccessControl& access, const HistoricalCapture& c,
                           std::string_view login, const std::function<void(std::uint32_t, std::uint32_t)>& progress)
{
    return postIfAllowed(ctx, access, HistoricalProcedure, [&] { return historicalPass(ctx, c, login, progress, {}); });
}

PassOutcome postHistoricalPass(DataContext& ctx, const HistoricalCapture& c, std::string_view login,
                               const std::function<void()>& step)
{
    return historicalPass(ctx, c, login, {}, step);
}

MarkedRows countMarkedRows(DataContext& ctx)
{
    MarkedRows marked;
    // The only field fetched by the scan, hence index 0 in the callback. A lactation status other
    // than 1 adds to the selected count alone.
    static const FieldId status[] = {WRK2::LACTSTATUS};
    const SqlValue selected{std::int64_t{1}};
    const int rc = scanEach(ctx, WRKTAB02::decl(), WRK2::SELECTEDK, status, std::span(&selected, 1),
                            [&](const ScanRow& row) {
                                ++marked.selected;
                                if (row.integer(0) == 1) ++marked.lactating;
                            });
    if (rc != 0) failed(ctx, rc, "WRKTAB02", 10, "Unable to Read Work Table record");
    return marked;
}

std::uint32_t fillHistoricalReport(DataContext& ctx, const std::function<void(int)>& progress)
{
    // The table is emptied before the scope opens, so lines of an earlier report do not come back
    // when this run is abandoned.
    common::EMPTYWORKTABLE01(ctx, HistoricalProcedure);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, HistoricalProcedure, 1, "WRKTAB01");
    auto rows = ctx.access<WRK02TAB>();
    auto report = ctx.access<WRKTAB01>();
    std::uint32_t made = 0;
    int read = 0;
    // The posted rows along their key, a page at a time: a list of a whole
    // flock is never held.
    rows->clear();
    rows.rec().POSTED = kPosted;
    rows->setRange(WRK2Z::POSTEDK, 1);
    for (;;) {
        if (const int rc = rows->next(); rc != 0) {
            // Running out of rows is the normal end of the walk; any other code is a failed read
            // and must not pass for a complete report.
            if (rc != ErrorCode::NoRecord)
                common::haltOnFailedRead(rows.manager(), HistoricalProcedure, 1, rc, "Unable to Read Work Table record");
            break;
        }
        if (rows.rec().POSTED != kPosted) break;
        // What the step throws (the user's cancel on a worker) takes every row back.
        if (progress) progress(++read);
        const WRK2::Record& w = rows.rec();
        auto a = ctx.access<ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = w.ANIMNUMB;
        // The name is read from the master record, since it is not taken from the work row; the
        // rest of the line comes from what posting left there.
        common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, HistoricalProcedure, 2, "Unable to read Master Animal record");
        report->clear();
        WRK1::Record& r = report.rec();
        r.INTNUMB = w.ANIMNUMB;
        r.IDENNUMB = w.IDENNUMB;
        r.NAME = a.rec().NAME;
        r.ENDDATE = w.WEANDATE;
        const std::string code(clip(w.CANCODE));
        r.SYSCODE01 = r.GRPBREAK = code;
        r.SCDESC01 = w.CANDESC;
        // The sort text grows from the general to the particular, so lines group by cancellation
        // code, then by its reasons, then by identity. A death with category "ABC", reason "005"
        // and identity "X1" gives "011-ABC-005-X1"; a stolen animal gives "014-X1".
        std::string sort = code;
        if (code == "011") {
            r.SYSCODE02 = w.MORTCAT;
            r.SCDESC02 = w.MCATDESC;
            r.SYSCODE03 = w.MORTCODE;
            r.SCDESC03 = w.MORTDESC;
            sort += "-" + std::string(clip(w.MORTCAT)) + "-" + std::string(clip(w.MORTCODE));
        } else if (code == "012") {
            r.SYSCODE04 = w.TRFCODE;
            r.SCDESC04 = w.TRFDESC;
            r.BUYERCODE = w.BUYERCODE;
            r.BUYERNAME = w.BUYERNAME;
            sort += "-" + std::string(clip(w.TRFCODE)) + "-" + std::string(clip(w.BUYERCODE));
        } else if (code == "013") {
            // For a culled animal MORTCAT holds the culling reason, so it goes to a column pair of
            // its own and not to the one used for mortality.
            r.SYSCODE05 = w.MORTCAT;
            r.SCDESC05 = w.MCATDESC;
            sort += "-" + std::string(clip(w.MORTCAT));
        }
        r.STRSORT = sort + "-" + std::string(clip(w.IDENNUMB));
        if (const int rc = report->insert(); rc != 0) failed(ctx, rc, "WRKTAB01", 3, "Unable to Add Work Table record");
        ++made;
    }
    common::commitOrHalt(scope, ctx, HistoricalProcedure, 1, "WRKTAB01");
    // The closing 0 is sent only after the commit, so it also tells the caller that the report
    // lines are in place.
    if (progress) progress(0);
    return made;
}

// The row is built with today's date, not the captured one; posting later overwrites the row's
// date with the transaction date.
std::optional<std::string> addHistoricalAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    return listTypedAnimal(
        ctx, flock, identity, "There is already a Work File Record for this Animal",
        [&ctx](const ADAMD::Record& a) { return historicalRow(ctx, a, Date::today(), true, HistoricalProcedure, 27); },
        HistoricalProcedure, 24);
}

}  // namespace vlk::batch
