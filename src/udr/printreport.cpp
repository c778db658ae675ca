/*
 * Takes a saved report from its definition to the printer. printPlan checks that selection and
 * layout belong together and loads criteria, columns and the build member; BldPrtUserDefRep builds
 * the rows under a progress window, and printBuiltRows orders, totals and prints them. The header
 * records pass between these steps through the context's GUSER07A, GUSER08A and GUSER09A buffers,
 * so a step relies on what an earlier one read. Once building starts, GLOBALRESPONSE is Cancelled
 * until a print has gone through whole.
 */
#include "udr/printreport.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER08A.h"
#include "reports/userdefined/userdefinedreport.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/readscope.h"
#include "runtime/scratchfile.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "udr/averages.h"
#include "udr/buildreport.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

constexpr std::string_view kDispatcher = "BrwPrtUserDefReports";
constexpr std::string_view kCategoriesDiffer =
    "The User Defined Report Category and the\rSelection Criteria Category of the Selected\r"
    "User Defined Report and Selection Criteria\ris not the same category...";

// Told with no read lock held: the plan reads under one.
void showPrintWarning(DataContext& ctx, const std::string& text)
{
    ctx.db().endOpenRead();
    ctx.errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

// Reads a header by its number into its buffer; told with `what` when it cannot.
template <class Table, class Set>
bool readHeader(DataContext& ctx, KeyId key, Set set, std::string_view what)
{
    // The record is left in the table's shared buffer for the caller to use. `set` runs after the
    // clear, so the key fields it fills are the only ones set when the fetch starts.
    auto t = ctx.access<Table>();
    t->clear();
    set(t.rec());
    if (const int rc = t->fetch(key); rc != 0) {
        showPrintWarning(ctx, std::string(what) + "\r" + std::string(clip(common::readErrorText(ctx, rc))));
        return false;
    }
    return true;
}

}  // namespace

bool readStandardReport(DataContext& ctx, std::uint32_t report)
{
    // The report comes first because its SELNUMB and REPNUMB are the keys of the other two
    // headers. A failed read stops the chain, so the user gets one message at most.
    if (!readHeader<GUSER09A>(ctx, GUSRP::RPTNUMBK, [&](GUSRP::Record& r) { r.RPTNUMB = report; },
                              "Unable to Read Standard Report record:"))
        return false;
    const GUSRP::Record& r = ctx.access<GUSER09A>().rec();
    return readHeader<GUSER08A>(ctx, GURSH::SELNUMBK, [&](GURSH::Record& s) { s.SELNUMB = r.SELNUMB; },
                                "Unable to Read Selection Criteria Header record:") &&
           readHeader<GUSER07A>(ctx, GUSRH::REPNUMBK, [&](GUSRH::Record& l) { l.REPNUMB = r.REPNUMB; },
                                "Unable to Read Report Layout Header record:");
}

BuiltRows buildWithProgress(reports::ReportHost& host, ReportBuild& build, std::string_view procedure,
                            std::string_view title, std::string_view message, const AnimalList* list)
{
    host.openProgress(reports::ProgressKind::Progress, std::string(procedure));
    // Closed also when a failed read of the walk ends the run.
    struct Closing {
        reports::ReportHost& host;
        ~Closing() { host.closeProgress(); }
    } closing{host};
    host.captionProgress({std::string(title), {}, std::string(message)});
    // Starts below any real percentage so that the first call, even at 0, reaches the window.
    int shown = -1;
    const BuildProgress progress = [&](std::uint64_t done, std::uint64_t of) {
        // Nothing to do counts as finished, which also avoids a division by zero. The result is a
        // whole number held to 100: 1 of 3 shows 33, and a count that overruns its estimate stays
        // at 100.
        const int percent = of == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(100, done * 100 / of));
        // The window is called only when the percentage changes. Its answer is therefore asked for
        // about once in every hundred rows of a 10,000-row walk, and the rows between simply go
        // on.
        if (percent == shown) return true;
        shown = percent;
        return host.progress(percent);
    };
    BuiltRows built = list ? build.runList(*list, progress) : build.run(progress);
    return built;
}

namespace {

reports::UserDefinedPrint printOf(DataContext& ctx, const PrintedRows& printed, const BuiltRows& built,
                                  const TotalStrings& totals)
{
    reports::UserDefinedPrint p;
    p.procedure = std::string(printed.procedure);
    p.heading1 = printed.heading1;
    p.heading1Width = static_cast<std::uint16_t>(printed.headingWidth);
    p.heading2 = printed.heading2;
    for (const ReportColumn& c : *printed.columns) {
        // Columns beyond kMostColumns are left out of the print, together with their totals.
        if (p.columns.size() == kMostColumns) break;
        p.columns.push_back({c.row.HEADLINE1, c.row.HEADLINE2, c.row.PRTWIDTH, c.row.FLDTYPE == "N"});
        // The column has just been added, so the size less one is its index: the third column
        // takes totals[2].
        p.totals.push_back(totals[p.columns.size() - 1]);
    }
    if (built.spool) {
        // The row functions below hold `built` by reference, so it must outlive the returned print
        // description.
        p.rows = built.spool->size();
        // A row the spool cannot read back ends the print; the failure is said after.
        p.row = [&built](std::uint64_t i) -> const std::vector<std::string>* {
            const ReportRow* row = built.spool->at(i);
            return row ? &row->cells : nullptr;
        };
    } else {
        p.rows = built.rows.size();
        p.row = [&built](std::uint64_t i) -> const std::vector<std::string>* { return &built.rows[i].cells; };
    }
    p.landscape = reports::landscapeSettings(ctx);
    return p;
}

}  // namespace

Response printBuiltRows(DataContext& ctx, reports::ReportHost& host, const PrintedRows& printed, BuiltRows& built,
                        Date today)
{
    // Set first, so that each early return below leaves the run marked as cancelled.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    // Tells the spool's failure if it has one. It is asked after the build, after finish and after
    // the print, because the spool can fail while being written, completed or read back.
    const auto spoolFailed = [&] {
        if (!built.spool || built.spool->why().empty()) return false;
        showPrintWarning(ctx, "Unable to keep the report's rows aside:\r" + built.spool->why());
        return true;
    };
    // The spool is asked before the cancel flag, so a failure is told even when the build was also
    // cancelled. A plain cancel ends without a message.
    if (spoolFailed() || built.cancelled) return Response::Cancelled;
    const std::uint64_t rows = built.spool ? built.spool->size() : built.rows.size();
    if (rows == 0) {
        showPrintWarning(ctx, "There is not any qualifying records that can be printed");
        return Response::Cancelled;
    }
    if (built.spool) {
        if (!built.spool->finish()) {
            spoolFailed();
            return Response::Cancelled;
        }
    } else {
        // The stable sort keeps rows with equal keys in the order they were built. Spooled rows
        // skip this branch, as their direction was already given to spoolTo.
        std::stable_sort(built.rows.begin(), built.rows.end(),
                         [](const ReportRow& a, const ReportRow& b) { return a.key < b.key; });
        // Reversing also turns round the rows with equal keys: A1, A2, B becomes B, A2, A1.
        if (printed.descending) std::reverse(built.rows.begin(), built.rows.end());
    }
    TotalStrings totals;
    AverageNumericFields(ctx, *printed.columns, rows, built.totals, totals);
    const reports::UserDefinedPrint print = printOf(ctx, printed, built, totals);
    const bool printedWhole = reports::PrintUserDefReport(ctx, host, print, today);
    // The spool is read while printing, so its failure can only be known now. The response is set
    // again because the print was handed the context.
    if (spoolFailed() || !printedWhole) {
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    ctx.GLOBALRESPONSE = Response::Completed;
    ctx.errors().port().message("The Report: " + printed.identity + " was Printed", "Information", Icon::Exclamation,
                                Button::Ok);
    return Response::Completed;
}

Response BldPrtUserDefRep(DataContext& ctx, reports::ReportHost& host, const BuildMember& member, std::uint32_t report,
                          std::vector<ReportColumn> columns, std::vector<Criterion> criteria, Date today)
{
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (report == 0 || !readStandardReport(ctx, report)) return Response::Cancelled;
    Selection selection(ctx, std::move(criteria), today);
    ReportBuild build(ctx, member, std::move(columns), selection, today);
    // Must come before the build, since the spool takes the rows as they are made. "D" asks for
    // descending order.
    build.spoolTo(scratchFolder(ctx.db()), clip(ctx.access<GUSER07A>().rec().REPSORTSEQ) == "D");
    BuiltRows built = buildWithProgress(host, build, member.procedure, BuildAndPrintTitle, member.caption);
    // The headings and the sort order are read from the buffers after the build, so nothing that
    // runs in between may load another record into GUSER09A or GUSER07A.
    const GUSRP::Record& r = ctx.access<GUSER09A>().rec();
    // Holds a pointer to the build's columns, so `build` must stay alive until the print is over.
    const PrintedRows printed{member.procedure, std::string(clip(r.REPHEAD1)), std::string(clip(r.REPHEAD2)),
                              std::string(clip(r.RPTIDEN)), clip(ctx.access<GUSER07A>().rec().REPSORTSEQ) == "D",
                              &build.columns()};
    return printBuiltRows(ctx, host, printed, built, today);
}

// No plan means that there is nothing to run. The missing headers and differing categories are
// told here, while a report number of 0 ends without a message.
std::optional<PrintPlan> printPlan(DataContext& ctx, const GUSRP::Record& report, bool exporting)
{
    if (report.RPTNUMB == 0) return std::nullopt;
    if (report.SELNUMB == 0) return showPrintWarning(ctx, "There is not a Selection Criteria for the Selected Report"), std::nullopt;
    if (report.REPNUMB == 0) return showPrintWarning(ctx, "There is not a Report Layout for the Selected Report"), std::nullopt;
    // The definitions' reads take the read locks once, not a statement at a
    // time; a warning ends it first.
    ReadScope reading(ctx.db());
    if (!readHeader<GUSER08A>(ctx, GURSH::SELNUMBK, [&](GURSH::Record& s) { s.SELNUMB = report.SELNUMB; },
                              "Unable to Read Selection Criteria Header record:") ||
        !readHeader<GUSER07A>(ctx, GUSRH::REPNUMBK, [&](GUSRH::Record& l) { l.REPNUMB = report.REPNUMB; },
                              "Unable to Read Report Layout Header record:"))
        return std::nullopt;
    // Copies of both headers, so the loaders get the values checked here even if a later read
    // refills the buffers.
    const GURSH::Record selection = ctx.access<GUSER08A>().rec();
    const GUSRH::Record layout = ctx.access<GUSER07A>().rec();
    if (selection.SELCATEG != layout.REPCATEG) return showPrintWarning(ctx, std::string(kCategoriesDiffer)), std::nullopt;
    PrintPlan plan;
    plan.criteria = LoadUserDefSelections(ctx, selection);
    if (plan.criteria.empty()) return std::nullopt;
    plan.columns = LoadUserDefReportColumns(ctx, layout);
    if (plan.columns.empty()) return std::nullopt;
    auto code = ctx.access<GDATA02A>();
    code->clear();
    code.rec().SCNUMBER = selection.SELCATEG;
    common::fetchOrHalt(code.manager(), GDSCD::SCNUMBERK, kDispatcher, exporting ? 5 : 2,
                        "Unable to Read Selection Criteria Category System Code record");
    const std::string_view text = clip(code.rec().SYSCODE);
    int number = 0;
    // Any character that is no digit turns the number into 1000, and from there it stays at 1000,
    // so a long text cannot overflow. "07" gives 7, "1A" gives 1000 and an empty text gives 0; the
    // last two fail the range check below.
    for (const char ch : text) number = (ch >= '0' && ch <= '9' && number < 1000) ? number * 10 + (ch - '0') : 1000;
    // Category 30 can be exported but not printed. Its plan is returned without buildMember having
    // been called, so an exporting caller must allow for that before using the member.
    if (number == 30) return exporting ? std::optional<PrintPlan>(std::move(plan)) : std::nullopt;
    if (number < 1 || number > 29)
        return showPrintWarning(ctx, "There is not a User Defined Report Category: " + std::string(text)), std::nullopt;
    plan.member = buildMember(static_cast<std::uint8_t>(number));
    return plan;
}

Response printStandardReport(DataContext& ctx, reports::ReportHost& host, const GUSRP::Record& report, Date today)
{
    std::optional<PrintPlan> plan = printPlan(ctx, report);
    if (!plan) return Response::Cancelled;
    // Only the columns and criteria move on from the plan; the headers are read again by the
    // report's number, which also fills GUSER09A for the headings.
    return BldPrtUserDefRep(ctx, host, *plan->member, report.RPTNUMB, std::move(plan->columns),
                            std::move(plan->criteria), today);
}

}  // namespace vlk::udr
