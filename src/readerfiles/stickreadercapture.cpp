/*
 * Carries out the capture window's work on the stick reader's rows: importing a file, ticking and
 * counting rows, checking operators, posting and printing. The steps share the work table, where
 * each category has its own selected, posted and error fields, reached through readerMarks. An
 * import fills the rows and counts them, the marking functions change the selected marks, posting
 * takes the selected categories inside one write scope, and printing goes by the posted counts.
 * Long steps run through a runner that reports whether the user cancelled, and results are handed
 * on or told only after it returns. The text and code tables are indexed by categoryIndex, so
 * their order must stay that of kReaderCategories.
 */
#include "readerfiles/stickreadercapture.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "common/selection/worktables.h"
#include "readerfiles/readerimportsteps.h"
#include "readerfiles/stickreaderanalyses.h"
#include "reports/analyses/pdebatchfertility.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaptureProc = kCaptureWindow;

// Selecting has three outcomes: a row that may take the mark gets 1, one that may not keeps the
// value it had, and a deselect writes 0 whatever the row holds. A refused select is therefore no
// deselect.
void mark(WRK2::Record& row, ReaderCategory c, bool select)
{
    row.*readerMarks(c).selected = select && maySelect(row, c) ? 1 : select ? row.*readerMarks(c).selected : 0;
}

// Writes back the row the manager currently holds; `step` only tells the error handler which call
// failed.
void put(DataContext& ctx, TableManager& rows, std::uint16_t step)
{
    if (const int rc = rows.tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kCaptureProc, step, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
}

}  // namespace

// The rule for a single row, tested on the record in memory. selectable states the same rule as
// conditions for a change of all rows, so a change to one has to be made in the other, or ticking
// one row and ticking all would disagree.
bool maySelect(const WRK2::Record& row, ReaderCategory c)
{
    // An error in one category blocks only that category: a row with a refused weight can still be
    // selected for its condition score.
    if (row.*readerMarks(c).error != 0) return false;
    switch (c) {
    case ReaderCategory::Pregnancy: {
        const std::string status(clip(row.PREGSTS));
        return status == "O" || status == "P" || status == "R";
    }
    // Zero stands for no reading here, since an empty or refused value is stored as 0 by the
    // import. The two decimal fields must also not be negative.
    case ReaderCategory::Weight: return !row.WEIGHT.isZero() && !row.WEIGHT.isNegative();
    case ReaderCategory::Condition: return !row.CONDSCORE.isZero() && !row.CONDSCORE.isNegative();
    case ReaderCategory::Famacha: return row.FAMACHA != 0;
    case ReaderCategory::Dag: break;
    }
    return row.DAGSCORE != 0;
}

bool markReaderRow(DataContext& ctx, std::int64_t rowid, ReaderCategory c, bool select)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kCaptureProc, select ? 16 : 21, "WRK02TAB");
    auto rows = ctx.access<WRKTAB02>();
    // Leaving here passes the commit, and nothing has been changed yet. The row is fetched again
    // by its id because it may have gone since the list was filled.
    if (rows->fetchRowid(rowid) != 0 || rows.rec().ANIMNUMB == 0) return false;
    mark(rows.rec(), c, select);
    // The categories count from 1, so the step told to the error handler is 16 to 20 for a select
    // and 21 to 25 for a deselect; a weight, category 2, gives 17 or 22.
    put(ctx, rows.manager(), static_cast<std::uint16_t>((select ? 15 : 20) + static_cast<int>(c)));
    common::commitOrHalt(scope, ctx, kCaptureProc, select ? 16 : 21, "WRK02TAB");
    return true;
}

namespace {

// The rows that may take a category's mark (maySelect), as a change of
// every row takes them.
RowsWhere selectable(ReaderCategory c)
{
    // Each set of conditions below starts with this one, so a row with an error in the category
    // never matches.
    const CursorCondition clean(readerMarks(c).errorField, Compare::Equal, std::int64_t{0});
    const auto only = [&](FieldId f, Compare op) {
        return RowsWhere{{{clean, CursorCondition(f, op, std::int64_t{0})}}};
    };
    switch (c) {
    case ReaderCategory::Pregnancy: {
        RowsWhere rows;
        // Conditions inside one entry of `any` must hold together, while the entries are
        // alternatives. The error test is therefore repeated for each status; left out of one
        // entry, it would let refused rows with that status through.
        for (const char* status : {"O", "P", "R"})
            rows.any.push_back({clean, CursorCondition(WRK2::PREGSTS, Compare::Equal, std::string(status))});
        return rows;
    }
    // Greater than zero covers both tests maySelect makes on the decimal, not zero and not
    // negative.
    case ReaderCategory::Weight: return only(WRK2::WEIGHT, Compare::Greater);
    case ReaderCategory::Condition: return only(WRK2::CONDSCORE, Compare::Greater);
    case ReaderCategory::Famacha: return only(WRK2::FAMACHA, Compare::NotEqual);
    case ReaderCategory::Dag: break;
    }
    return only(WRK2::DAGSCORE, Compare::NotEqual);
}

}  // namespace

void markAllReaderRows(DataContext& ctx, const CategoryChoice& categories, bool select,
                       const TableManager::BlockDone& eachBlock)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kCaptureProc, select ? 5 : 7, "WRK02TAB");
    // One statement: each chosen category's mark set where the row may take it.
    std::vector<ColumnChange> changes;
    for (ReaderCategory c : kReaderCategories) {
        if (!categories[categoryIndex(c)]) continue;
        // A select carries the condition, so that rows which may not take the mark are passed
        // over. A deselect carries none and clears the mark on every row, as mark does for a
        // single one.
        if (select) changes.emplace_back(readerMarks(c).selectedField, std::int64_t{1}, selectable(c));
        else changes.emplace_back(readerMarks(c).selectedField, std::int64_t{0});
    }
    TableManager& rows = ctx.manager(WRKTAB02::decl());
    // A negative result is the failure sign. The overload with a block callback is used only when
    // one was given, as calling an empty std::function would throw.
    if ((eachBlock ? rows.changeRows(changes, {}, eachBlock) : rows.changeRows(changes, {})) < 0)
        common::GLOBALERRORHANDLER(ctx, kCaptureProc, select ? 6 : 8, 1, ErrorManager::lastError().code, "WRKTAB02",
                                   ErrorManager::lastError().text, "Unable to Update Work Table record");
    common::commitOrHalt(scope, ctx, kCaptureProc, select ? 5 : 7, "WRK02TAB");
}

ReaderCounts countReaderRows(DataContext& ctx, WorkerProgress* progress)
{
    ReaderCounts counts;
    // The walk has a table manager of its own, so the narrowed field list set below is put on this
    // manager. `row` refers to that manager's record buffer, whose contents change with each next,
    // so nothing read through it may be kept by reference.
    TableManager rows(ctx, WRKTAB02::decl());
    WRK2::Record& row = *static_cast<WRK2::Record*>(rows.record());
    // The marks alone are read of each row.
    std::vector<ReadField> marks;
    for (ReaderCategory c : kReaderCategories) {
        marks.emplace_back(readerMarks(c).selectedField);
        marks.emplace_back(readerMarks(c).postedField);
    }
    // A count of another field needs that field added to `marks` first, since the walk reads only
    // the fields listed there.
    rows.walkReads(marks);
    // Capping at INT_MAX - 1 before adding 1 keeps the sum within int; 250 rows give a cycle of
    // 251.
    if (progress) progress->cycleAt(static_cast<int>(std::min<std::int64_t>(rows.recordCount(), INT_MAX - 1)) + 1);
    rows.clear();
    rows.setOrder(WRK2::INTNUMBK);
    while (rows.next() == 0) {
        if (progress) progress->step();
        ++counts.rows;
        for (ReaderCategory c : kReaderCategories) {
            const std::size_t i = categoryIndex(c);
            // The marks are counted separately, so one row can add to several categories, and to
            // both selected and posted of the same one.
            if (row.*readerMarks(c).selected == 1) ++counts.selected[i];
            if (row.*readerMarks(c).posted == 1) ++counts.posted[i];
        }
    }
    if (progress) progress->reset();
    return counts;
}

std::string_view responsibilityCode(ReaderCategory c)
{
    // Indexed by category, from pregnancy to DAG: a weight has index 1 and so code 012.
    constexpr std::string_view codes[] = {"006", "012", "014", "022", "024"};
    return codes[categoryIndex(c)];
}

std::string_view responsibilityWarning(ReaderCategory c)
{
    constexpr std::string_view texts[] = {
        "This Operator does not have the Pregnancy Determination Responsibility",
        "This Operator does not have the Mass Measurements Responsibility",
        "This Operator does not have the Body Condition Score Responsibility",
        "This Operator does not have the Famacha (Eye Anaemia) Responsibility",
        "This Operator does not have the DAG (Tail Soiling) Responsibility",
    };
    return texts[categoryIndex(c)];
}

std::string checkReaderOperator(DataContext& ctx, ReaderCategory c, std::uint16_t flockOperator)
{
    constexpr std::string_view missing[] = {
        "Unable the Read Pregnancy Determination Responsibility System Code Record",
        "Unable the Read Mass Measurements Responsibility System Code Record",
        "Unable the Read Body Condition Score Responsibility System Code Record",
        "Unable the Read Famacha (Eye Anaemia) Responsibility System Code Record",
        "Unable the Read DAG (Tail Soiling) Responsibility System Code Record",
    };
    // Operator 0 means none was named, and it passes without a lookup.
    if (flockOperator == 0) return {};
    const std::size_t i = categoryIndex(c);
    // The last two arguments serve the lookup's own error report: step 9 to 13 by category, and
    // the text for a code record that cannot be read. An operator who merely lacks the
    // responsibility gets the warning below instead.
    if (common::holdsResponsibility(ctx, flockOperator, responsibilityCode(c), kCaptureProc,
                                    static_cast<std::uint16_t>(9 + i), missing[i]))
        return {};
    return std::string(responsibilityWarning(c));
}

std::string nothingPostedWarning(ReaderCategory c)
{
    constexpr std::string_view what[] = {"PD Results", "Weights", "Body Condition Scores",
                                         "Eye Anameia (Famacha) Scores", "Tail Soiling (DAG) Scores"};
    const std::string w(what[categoryIndex(c)]);
    return "There is not any Animals whose " + w + " were Posted.\rFirst Post the " + w +
           " before an Analysis can be Printed!";
}

std::string_view categoryText(ReaderCategory c)
{
    constexpr std::string_view texts[] = {"Pregnancy Determination Results", "Animal Weights (Mass) Statistics",
                                          "Body Condition Scores", "Famacha (Eye Anaemia) Scores",
                                          "DAG (Tail Soiling) Scores"};
    return texts[categoryIndex(c)];
}

std::string PostCategories::text(ReaderCategory c) const
{
    return std::string(categoryText(c)) + " (" + std::to_string(counts[categoryIndex(c)]) + ")";
}

void PostCategories::selectAll()
{
    // Setting each tick from offered, rather than to true, keeps a category with a count of 0
    // unticked.
    for (ReaderCategory c : kReaderCategories) ticked[categoryIndex(c)] = offered(c);
}

void PostCategories::deselectAll() { ticked = {}; }

PostCategories openPostCategories(const PerCategory& selected)
{
    // The counts are a copy taken when the dialog opens, and the ticks depend on them, so
    // selectAll must run after they are set.
    PostCategories dialog{selected, {}};
    dialog.selectAll();
    return dialog;
}

std::string_view postingMessage(ReaderCategory c)
{
    constexpr std::string_view texts[] = {
        "Post the Selected PD Result Records...", "Post the Selected Weight Records...",
        "Post the Selected Body Condition Score Records...", "Post the Selected Famacha Score Records...",
        "Post the Selected DAG Score Records..."};
    return texts[categoryIndex(c)];
}

// Lines are parted by a carriage return and the label from its number by a tab. Read is the sum of
// imported and skipped, whereas the warnings concern rows that were imported.
std::string readerImportStatistics(const StickReaderCounts& counts)
{
    return "Animal Records Read\t- " + std::to_string(counts.read) + "\rAnimal Records Imported\t- " +
           std::to_string(counts.imported) + "\rRecords With Errors\t- " + std::to_string(counts.warnings) +
           "\rRecords Skipped (Errors)\t- " + std::to_string(counts.skipped);
}

ReaderImportRun runStickReaderImport(DataContext& ctx, UserPort& port, const HandHeldFolders& folders, Date today,
                                     const std::function<void(const std::filesystem::path&)>& printLog,
                                     const ImportRunner& runner)
{
    ReaderImportRun run;
    run.file = port.chooseFile("Select the Tru-Test PDR, BCS, Famacha and/or DAG Scores Export File...",
                               folders.import, "Comma Separated Value (CSV)|*.CSV", false);
    // With a cancelled dialog or a file not named as CSV, the run returns without an import and
    // with `cancelled` still false, so a caller has to look at `import` and not only at
    // `cancelled`.
    if (!run.file || !namesCsvFile(*run.file)) return run;
    const std::filesystem::path file = *run.file;
    // The work fills these locals, and they move into `run` only after the runner reports
    // completion. A cancelled run therefore never shows half an import to the caller.
    StickReaderImport read;
    ReaderCounts counts;
    run.cancelled = !runImportWork(ctx, runner, [&](DataContext& work, WorkerProgress& progress) {
        progress.setText("Import PDE Results, BCS, Famacha & DAG Scores...");
        // The bar spans one block of rows and not the file: the importer reports the position
        // within the current block, so the bar fills again for each block.
        progress.cycleAt(static_cast<int>(kReaderBlock));
        read = importStickReaderData(work, file, today, [&](int block) { progress.moveTo(block); });
        progress.setText({});
        // Counted inside the same work and after the import has returned, so the counts describe
        // the rows just committed.
        counts = countReaderRows(work);
    });
    if (run.cancelled) return run;
    run.import = std::move(read);
    run.counts = counts;
    const StickReaderImport& r = *run.import;
    tellReaderReading(port,
                      {r.headingsFound, r.fileError, kNoReaderHeadings, readerImportStatistics(r.counts),
                       r.counts.skipped},
                      [&] {
                          if (printLog) printLog(*run.file);
                      });
    // The reader's log lives only until its statistics were told.
    common::EMPTYWORKTABLE01(ctx, kStickReaderProcedure);
    // More rows must have been imported than skipped: 6 against 4 moves the file, 5 against 5
    // leaves it where it is. A file error or a file without readings also leaves it.
    if (r.fileError.empty() && r.counts.read > 0 && r.counts.imported > r.counts.skipped)
        run.archive = archiveReaderFile(port, *run.file, folders.archive);
    return run;
}

Date postReaderCategories(DataContext& ctx, UserPort& port, const CategoryChoice& chosen, const PerCategory& selected,
                          const ReaderOperators& operators, const PostingStamp& stamp,
                          const ReaderProgress& progress, const WorkRunner& run)
{
    constexpr std::string_view kTables = "WRK02TAB,ADATA01A,ADREP02A,HDATA04A,HDATA04B,HDATA04D,ADGRW01A,ADGRW03A,"
                                         "ADGRW08A,ADGRW09A";
    Date diagnosed;
    std::vector<std::string> warnings;
    // The categories' postings are savepoints of one scope, where a cancel
    // leaves every row and record as it was; what they found is told after it.
    const bool whole = runWork(ctx, run, [&](DataContext& work, WorkerProgress& bar) {
        // Both are cleared at the start of the work because they live outside it; the run then
        // reports only what it found itself.
        diagnosed = Date();
        warnings.clear();
        // Under a runner the messages go to the bar handed to the work, and the caller's
        // `progress` is not called at all. Without one the caller's own functions are used.
        const ReaderProgress told =
            run ? ReaderProgress{[&bar](std::string_view text) { bar.setText(text); },
                                 [&bar](std::uint32_t done, std::uint32_t total) { bar.blocksDone(done, total); }}
                : progress;
        // Unlike the marking functions, this scope is not limited to the work tables, because
        // posting also writes the animals' records.
        WriteScope scope(work);
        common::haltUnlessStarted(scope, work, kCaptureProc, 14, kTables);
        for (ReaderCategory c : kReaderCategories) {
            const std::size_t i = categoryIndex(c);
            // A category needs both its tick and a selected count above 0. The counts come from
            // the caller, so they must be those of the rows as they stand now.
            if (!chosen[i] || selected[i] == 0) continue;
            told.tell(postingMessage(c));
            ReaderPosting done =
                postReaderCategory(work, c, operators, stamp, [&](std::uint32_t n) { told.at(n, selected[i]); });
            // The step goes back to 0 and the message is emptied after each category, so that the
            // next one does not start from the totals of the last.
            told.at(0, selected[i]);
            told.tell({});
            // Only a pregnancy posting sets the date; if that category is skipped, the null date
            // set at the start is returned.
            if (c == ReaderCategory::Pregnancy) diagnosed = done.lastDiagnosisDate;
            for (std::string& w : done.warnings) warnings.push_back(std::move(w));
        }
        common::commitOrHalt(scope, work, kCaptureProc, 14, kTables);
    });
    // A stopped run drops the collected warnings, since the postings they speak of were taken
    // back, and returns a null date.
    if (!whole) return Date();
    for (const std::string& w : warnings) port.notify(w, "Warning...", Icon::Exclamation);
    return diagnosed;
}

void printReaderAnalyses(DataContext& ctx, UserPort& port, reports::ReportHost& host, const CategoryChoice& chosen,
                         const PerCategory& posted, Date diagnosed, Date today, const WorkRunner& run)
{
    for (ReaderCategory c : kReaderCategories) {
        const std::size_t i = categoryIndex(c);
        if (!chosen[i]) continue;
        // A category with nothing posted is only warned about, and the loop goes on to the next.
        if (posted[i] == 0) {
            port.notify(nothingPostedWarning(c), "Warning", Icon::Exclamation);
            continue;
        }
        // The pregnancy analysis reports no stop, so the loop always goes on after it. A stopped
        // refresh of another category ends the whole printing, and later categories then get
        // neither report nor warning.
        if (c == ReaderCategory::Pregnancy)
            printReaderPregnancyAnalysis(ctx, host, diagnosed);
        else if (!printReaderAnalysis(ctx, host, c, today, run))
            return;
    }
}

void printReaderPregnancyAnalysis(DataContext& ctx, reports::ReportHost& host, Date diagnosed)
{
    // The analysis reads the window's posted rows itself; whether it was
    // printed does not matter here, as the rows stay until the window closes.
    reports::PrtPDEBatchFertilityAnalysis(ctx, host, diagnosed);
}

}  // namespace vlk::readerfiles
