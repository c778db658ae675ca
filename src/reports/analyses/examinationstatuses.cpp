/*
 * Counts the uterus, ovary, corpus and follicle statuses found at examinations and prints each as
 * a list of codes with their incidents. The findings are counted first; the lists then print
 * through named bands and LOC: variables that the layout built here declares, so those names must
 * agree throughout. It also fills the work table such a print reads, with one row an animal, and
 * sets up the period options whose work step runs the build and refuses a period without rows.
 */
#include "reports/analyses/examinationstatuses.h"

#include <algorithm>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "reportengine/handdrivenreport.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/workerprogress.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "common/selection/worktables.h"

namespace vlk::reports {

namespace {

constexpr double kExaminationStatusesWidth = 190;

// Builds the heading above one list: title, column captions and a rule at 14 of the band's 15.
// `sides` picks the left and right captions and must match the `sides` of the entry line printed
// below it.
Band statusHeading(const char* name, const char* title, bool sides)
{
    Band b(BandKind::Detail, 15, {}, -1, name);
    b.controls = {text(0, 1, title, kExaminationStatusesWidth).centred()};
    if (sides) {
        b.controls.push_back(text(146, 6, "No of Incidents"));
        b.controls.push_back(text(1, 10, "Ovary Status Code/Description"));
        b.controls.push_back(text(138, 10, "Left Ovary"));
        b.controls.push_back(text(163, 10, "Right Ovary"));
    } else {
        b.controls.push_back(text(1, 10, "Uterus Status Code/Description"));
        b.controls.push_back(text(158, 10, "No of Incidents"));
    }
    b.controls.push_back(line(0, 14, kExaminationStatusesWidth, 14));
    return b;
}

// Without sides the single count is taken from LOC:STSLEFT, because statuses that have no side are
// counted on the left.
Band entryLine(const char* name, bool sides)
{
    Band b(BandKind::Detail, 5, {}, -1, name);
    b.controls = {field(1, 0, "LOC:STSCODE", "s3", 10).printedWhole(), field(13, 0, "LOC:STSDESC", "s68", 122)};
    if (sides) {
        b.controls.push_back(field(139, 0, "LOC:STSLEFT", "n6B", 14));
        b.controls.push_back(field(164, 0, "LOC:STSRIGHT", "n6B", 14));
    } else {
        b.controls.push_back(field(162, 0, "LOC:STSLEFT", "n6B", 14));
    }
    return b;
}

void printList(HandDrivenRun& run, const std::vector<StatusEntry>& entries, std::string_view head,
               std::string_view line, std::string_view rule)
{
    // A dissection without entries leaves no trace: its heading and closing rule are skipped too.
    if (entries.empty()) return;
    ReportVariables& vars = run.variables();
    run.print(head);
    for (const StatusEntry& e : entries) {
        // The one entry band is printed again for each status, so all four variables must be set
        // before every print or a line would show values of the entry before.
        vars.set("LOC:STSCODE", e.code);
        vars.set("LOC:STSDESC", e.description);
        vars.set("LOC:STSLEFT", std::int64_t{e.left});
        vars.set("LOC:STSRIGHT", std::int64_t{e.right});
        run.print(line);
    }
    run.print(rule);
}

}  // namespace

// Adds one incident to the status `number`, on the right or the left; 0 means no status and is not
// counted. The code and description are looked up only when a number first turns up: 7 left, 7
// right and 7 left again make one lookup and one entry with left 2, right 1.
void StatusDissection::count(DataContext& ctx, std::uint16_t number, bool right)
{
    if (number == 0) return;
    auto at = entries_.find(number);
    if (at == entries_.end()) {
        StatusEntry e;
        e.number = number;
        e.code = std::string(clip(common::GetExtUserCodeData(ctx, number, &e.description)));
        // The lookup above has filled the description through the pointer; here its trailing
        // blanks go.
        e.description = std::string(clip(e.description));
        at = entries_.emplace(number, std::move(e)).first;
    }
    ++(right ? at->second.right : at->second.left);
}

std::vector<StatusEntry> StatusDissection::byNumber() const
{
    // No sort here: the order is that of `entries_` itself.
    std::vector<StatusEntry> out;
    for (const auto& [number, e] : entries_) out.push_back(e);
    return out;
}

std::vector<StatusEntry> StatusDissection::byCode() const
{
    std::vector<StatusEntry> out = byNumber();
    // Stable, so entries with equal codes keep the order `byNumber` gave them.
    std::stable_sort(out.begin(), out.end(), [](const StatusEntry& a, const StatusEntry& b) { return a.code < b.code; });
    return out;
}

// Each paired organ puts both its sides into one dissection, so a status seen left and right
// shares a line. The uterus has no side.
void StatusFindings::count(DataContext& ctx, const ExaminationStatuses& s)
{
    uterus.count(ctx, s.uterus);
    ovary.count(ctx, s.leftOvary);
    ovary.count(ctx, s.rightOvary, true);
    follicle.count(ctx, s.leftFollicle);
    follicle.count(ctx, s.rightFollicle, true);
    corpus.count(ctx, s.leftCorpus);
    corpus.count(ctx, s.rightCorpus, true);
}

std::vector<Band> statusDissectionBands()
{
    // The names given here are the ones `printStatusDissections` prints by; change them in both
    // places.
    return {statusHeading("uterusHead", "Uterus Status Dissection", false),
            entryLine("uterus", false),
            statusHeading("ovaryHead", "Ovary Status Dissection", true),
            entryLine("ovary", true),
            statusHeading("corpusHead", "Corpus Luteum Status Dissection", true),
            entryLine("corpus", true),
            statusHeading("follicleHead", "Follicle Status Dissection", true),
            entryLine("follicle", true)};
}

std::vector<std::string> statusDissectionVariables()
{
    return {"LOC:STSCODE", "LOC:STSDESC", "LOC:STSLEFT", "LOC:STSRIGHT"};
}

// Uterus and ovary lists come in code order, corpus and follicle lists in number order. `rule`
// names the band that closes each list; it is not among the dissection bands, so with
// `examinationPrintLayout` the caller's own bands must supply it.
void printStatusDissections(HandDrivenRun& run, const StatusFindings& f, std::string_view rule)
{
    printList(run, f.uterus.byCode(), "uterusHead", "uterus", rule);
    printList(run, f.ovary.byCode(), "ovaryHead", "ovary", rule);
    printList(run, f.corpus.byNumber(), "corpusHead", "corpus", rule);
    printList(run, f.follicle.byNumber(), "follicleHead", "follicle", rule);
}

ReportLayout examinationPrintLayout(std::string name, std::vector<Band> bands, std::vector<std::string> variables)
{
    ReportLayout l = ReportLayout::a4(std::move(name));
    l.header = {10, 10, kExaminationStatusesWidth, 16};
    // The body starts where the header ends: 10 + 16 = 26.
    l.body = {10, 26, kExaminationStatusesWidth, 244};
    l.footer.width = kExaminationStatusesWidth;
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:REPDATE"};
    // The caller's variables and bands join the shared ones, between the page header and the
    // footer for the bands, so their names must not clash with the dissection names.
    for (std::string& v : variables) l.variables.push_back(std::move(v));
    for (std::string& v : statusDissectionVariables()) l.variables.push_back(std::move(v));
    l.bands = {Band(BandKind::PageHeader, 16,
                    {field(0, 0, "LOC:HEAD00", "s80", kExaminationStatusesWidth).withFont(titleFont()).centred(),
                     field(0, 8, "LOC:HEAD01", "s128", kExaminationStatusesWidth).centred(),
                     line(0, 14, kExaminationStatusesWidth, 14)})};
    for (Band& b : bands) l.bands.push_back(std::move(b));
    for (Band& b : statusDissectionBands()) l.bands.push_back(std::move(b));
    l.bands.push_back(Band(BandKind::PageFooter, 6,
                           {line(0, 0, kExaminationStatusesWidth, 0), field(1, 1, "LOC:REPDATE", "d06B", 25),
                            pageNumber(164, 1, "pPage: <<<#p", 25)}));
    return l;
}

// Words the heading's second line: without an end date `single` and the start, otherwise `range`,
// the start, " to " and the end.
std::string examinationPeriod(std::string_view single, std::string_view range, Date start, std::optional<Date> end)
{
    const auto shown = [](Date d, const char* picture) {
        return std::string(clip(formatPicture(std::int64_t{d.count()}, picture)));
    };
    if (!end) return std::string(single) + " " + shown(start, "@d06");
    return std::string(range) + " " + shown(start, "@d06b") + " to " + shown(*end, "@d06b");
}

void setExaminationHeading(ReportVariables& vars, std::string title, std::string period, Date today)
{
    vars.set("LOC:HEAD00", std::move(title));
    vars.set("LOC:HEAD01", std::move(period));
    // Stored as a day count, which the page footer's date picture formats.
    vars.set("LOC:REPDATE", std::int64_t{today.count()});
}

std::optional<dict::ADAMD::Record> batchRowAnimal(DataContext& ctx, const dict::WRK2::Record& row)
{
    auto a = ctx.access<dict::ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = row.INTNUMB;
    if (const int rc = a->fetch(dict::ADAMD::ANIMNUMBK); rc != 0) {
        // The open read is ended before the notice, so it is not held while the user has the
        // message in front of them.
        ctx.db().endOpenRead();
        ctx.errors().port().notify("Unable to Master Animal record for: " + std::string(clip(row.IDENNUMB)) + "\r" +
                                       std::string(clip(common::readErrorText(ctx, rc))),
                                   "Warning", Icon::Exclamation);
        return std::nullopt;
    }
    return a.rec();
}

// The work table is emptied before the write scope opens, and the scope must have started before
// reading begins. Rows then come in through `add`, and `finish` commits them.
PeriodRows::PeriodRows(DataContext& ctx, std::string_view procedure) : ctx_(ctx), procedure_(procedure)
{
    common::EMPTYWORKTABLE02(ctx_, procedure_);
    scope_ = std::make_unique<WriteScope>(ctx_, Writes::WorkOnly);
    common::haltUnlessStarted(*scope_, ctx_, procedure_, 1, "WRKTAB02");
    reading_.emplace(ctx_.db());
}

// Defined here, where WriteScope is a complete type, as the unique_ptr needs to delete it.
PeriodRows::~PeriodRows() = default;

// Offers one animal to the work table. `fill` gets the master record and a prepared row, completes
// the row and returns whether to keep it; a false return writes and counts nothing.
void PeriodRows::add(std::uint32_t animal,
                     const std::function<bool(const dict::ADAMD::Record&, dict::WRK2::Record&)>& fill)
{
    using namespace dict;
    reading_->step();
    auto a = ctx_.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (const int rc = a->fetch(ADAMD::ANIMNUMBK); rc != 0)
        common::GLOBALERRORHANDLER(ctx_, procedure_, 2, 1, rc, "ADATA01A", common::readErrorText(ctx_, rc),
                                   "Unable to Read Master Animal Record");
    // A copy, so it stays as read even if `fill` reads other animals.
    const ADAMD::Record ewe = a.rec();
    auto w = ctx_.access<WRKTAB02>();
    w->clear();
    w.rec().INTNUMB = animal;
    // One row an animal: when the same animal comes again, the first row stands and `fill` is not
    // called.
    if (w->fetch(WRK2::INTNUMBK) == 0) return;
    w->clear();
    // The row is built outside the table's buffer and put there only after `fill` accepts it, so
    // reads made by `fill` cannot disturb it.
    WRK2::Record row = w.rec();
    row.INTNUMB = animal;
    row.IDENNUMB = ewe.IDENNUMB;
    row.POSTED = 1;
    if (!fill(ewe, row)) return;
    w.rec() = row;
    if (const int rc = w->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx_, procedure_, 3, 1, rc, "WRKTAB02", common::readErrorText(ctx_, rc),
                                   "Unable to Add Work Table Record");
    ++written_;
}

// Ends the reading, then commits, and returns the rows inserted rather than the animals offered.
// Call it once, after the last `add`.
std::uint32_t PeriodRows::finish()
{
    reading_->end();
    common::commitOrHalt(*scope_, ctx_, procedure_, 4, "WRKTAB02");
    return written_;
}

ReportOptions examinationPeriodOptions(std::string startPrompt, Date today, DataContext& ctx, PeriodBuild build,
                                       std::string none, std::vector<std::size_t> emptied)
{
    ReportOptions options;
    // Both dates start null, and the order test waits until both are filled in.
    options.dates = {{std::move(startPrompt), Date()}, {"End Date .:", Date()}};
    // The start left is checked against today and the end; the end left
    // against the start only.
    const auto refusal = [today](const ReportOptions& o, std::size_t left) -> std::optional<OptionRefusal> {
        const Date start = o.date(0), end = o.date(1);
        if (left == 0 && start > today)
            return OptionRefusal{"The Start Date Cannot be a Date in the Future", "Warning...", 0};
        if (!start.isNull() && !end.isNull() && end < start)
            return OptionRefusal{"The End Date cannot be before the Start Date", "Warning...", left};
        // An end in the future passes, as does a start equal to the end or to today.
        return std::nullopt;
    };
    options.leave = refusal;
    // Checked as if the start had just been left, which applies both rules: the future test runs
    // only for field 0.
    options.check = [refusal](const ReportOptions& o) { return refusal(o, 0); };
    // Only the address is kept, so `ctx` must outlive the options.
    options.workOn = &ctx;
    // The captures are moved into the lambda because it runs after this function has returned.
    options.work = [build = std::move(build), none = std::move(none), emptied = std::move(emptied)](
                       const ReportOptions& o, DataContext& worker,
                       WorkerProgress& progress) -> std::optional<OptionRefusal> {
        // The bar goes round at 128 records.
        progress.cycleAt(128);
        // The build must use the worker's context it is handed, and its return value decides the
        // outcome: 0 rows turn into a refusal with the text `none`, which also passes on
        // `emptied`.
        const std::uint32_t rows = build(worker, o.date(0), o.date(1), progress);
        progress.reset();
        if (rows == 0) return OptionRefusal{none, "Warning...", 0, emptied};
        return std::nullopt;
    };
    return options;
}

}  // namespace vlk::reports
