/*
 * Brings the posted stick reader rows of one category up to date with the animals' stored records,
 * then prints that category's report. printReaderAnalysis hands prepareReaderAnalysis to the work
 * runner; that walks the work table and passes each posted row to refresh, which for the three
 * scores draws on newestTwo. The work table carries the refreshed values from the first step to
 * the second, so the refresh has to be committed before a report starts. The category's posted
 * mark decides both which rows are refreshed and which mark the report is given.
 */
#include "readerfiles/stickreaderanalyses.h"

#include <algorithm>
#include <array>
#include <climits>

#include "common/errorhandler.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "readerfiles/postedmassanalysis.h"
#include "readerfiles/stickreaderdata.h"
#include "reports/summaries/growthanalysismass.h"
#include "reports/analyses/scorestatistics.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kAnalysesProc = kStickReaderProcedure;

// The newest two records of a score table: how many there were, the newest
// into `date` and `latest`, the one before into `previousDate` and `previous`.
template <class Alias, class Record, class Score>
int newestTwo(DataContext& ctx, std::uint32_t animal, KeyId key, Score Record::*score, Date& date, Score& latest,
              Date& previousDate, Score& previous)
{
    // The range fixes only the first part of the key, the animal, so next walks that animal's
    // records in the key's date order. The outputs are written as records are found: with none
    // nothing is touched, with one only `date` and `latest` are. A caller must see 2 returned
    // before it works with the previous pair.
    auto t = ctx.access<Alias>();
    t->clear();
    t.rec().ANIMNUMB = animal;
    t->setRange(key, 1);
    if (t->next() != 0) return 0;
    date = t.rec().EVALDATE;
    latest = t.rec().*score;
    if (t->next() != 0) return 1;
    previousDate = t.rec().EVALDATE;
    previous = t.rec().*score;
    return 2;
}

// Without a second record the previous score and the change keep what they held.
void refresh(DataContext& ctx, ReaderCategory c, WRK2::Record& row)
{
    switch (c) {
    case ReaderCategory::Weight: {
        fillWeighings(ctx, row.ANIMNUMB, row.BRTDATE, row);
        const std::string group(clip(row.BRD_GROUP));
        // Group A1 and identity 0042 give the sort text A1-0042.
        row.STRSORT = group + "-" + std::string(clip(row.IDENNUMB));
        // Rows without a group share twenty Z's as their break value, so the break is never empty.
        row.GRPBREAK = group.empty() ? std::string(20, 'Z') : group;
        return;
    }
    case ReaderCategory::Condition:
        // The change is the previous score less the newest: 3.0 before and 2.5 now gives 0.5,
        // while a score that rose gives a negative change.
        if (newestTwo<ADCDSC99>(ctx, row.ANIMNUMB, ADACSZ::ANIMNUMBEVALDATEDK, &ADACS::Record::CONDSCORE,
                                row.BCSEVDATE, row.CONDSCORE, row.PRVBCSEDATE, row.PRVCONDSCORE) == 2)
            row.CONDSCOREVAR = (row.PRVCONDSCORE - row.CONDSCORE).rounded(1);
        return;
    case ReaderCategory::Famacha:
        // Previous less newest again, so the result has to be signed: 2 before and 4 now gives -2.
        if (newestTwo<ADGRW08AZ>(ctx, row.ANIMNUMB, ADAFSZ::ANIMNUMBEVALDATEDK, &ADAFS::Record::FAMACHA,
                                 row.FAMEVDATE, row.FAMACHA, row.PRVFAMEDATE, row.PRVFAMACHA) == 2)
            row.FAMACHAVAR = static_cast<std::int16_t>(row.PRVFAMACHA - row.FAMACHA);
        return;
    case ReaderCategory::Dag:
        if (newestTwo<ADGRW09AZ>(ctx, row.ANIMNUMB, ADDAGZ::ANIMNUMBEVALDATEDK, &ADDAG::Record::DAGSCORE,
                                 row.DAGEVDATE, row.DAGSCORE, row.PRVDAGEDATE, row.PRVDAGSCORE) == 2)
            row.SOILINGVAR = static_cast<std::int16_t>(row.PRVDAGSCORE - row.DAGSCORE);
        return;
    case ReaderCategory::Pregnancy: break;
    }
}

}  // namespace

void prepareReaderAnalysis(DataContext& ctx, ReaderCategory category, WorkerProgress* progress)
{
    // Pregnancy leaves before a scope is opened, so its rows are neither walked nor updated.
    if (category == ReaderCategory::Pregnancy) return;
    const ReaderMarks marks = readerMarks(category);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kAnalysesProc, 1, "WRK02TAB");
    auto rows = ctx.access<WRKTAB02>();
    if (progress) {
        const std::int64_t count = rows->recordCount();
        // The cycle is one longer than the row count, so 10 rows give 11 and an empty table still
        // gives 1. The clamp is done in 64 bits, before the cast to int.
        progress->cycleAt(static_cast<int>(std::clamp<std::int64_t>(count + 1, 1, INT_MAX)));
    }
    rows->clear();
    rows->setOrder(WRK2::INTNUMBK);
    while (rows->next() == 0) {
        // Stepping comes before the skip test, because the cycle was set from all rows and not
        // just the posted ones.
        if (progress) progress->step();
        if (rows.rec().*marks.posted != 1 || rows.rec().ANIMNUMB == 0) continue;
        refresh(ctx, category, rows.rec());
        if (const int rc = rows->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kAnalysesProc, 1, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                       "Unable to Update Work Table Record");
    }
    // A cancel thrown by step leaves the function before this commit, so the updates made so far
    // are not kept.
    common::commitOrHalt(scope, ctx, kAnalysesProc, 1, "WRK02TAB");
}

bool printReaderAnalysis(DataContext& ctx, reports::ReportHost& host, ReaderCategory category, Date today,
                         const WorkRunner& run)
{
    // The refresh reads every posted animal's records: a file may hold the
    // whole flock.
    if (!runWork(ctx, run, [category](DataContext& worker, WorkerProgress& progress) {
            prepareReaderAnalysis(worker, category, &progress);
            progress.reset();
        }))
        return false;
    static constexpr std::array<std::uint8_t, 8> kNoFilters{};
    // The analysis is of what was posted: a reading refused or never posted
    // is no animal's latest weight or score.
    const ReaderMarks marks = readerMarks(category);
    // The growth report takes the posted mark as a record member, the statistics take it as a
    // table field; both come from the same ReaderMarks and so belong to the same category.
    switch (category) {
    case ReaderCategory::Weight:
        reports::PrintGrowthAnalysisMass(ctx, host, {kNoFilters, 0, 0, 0, {}, {}, marks.posted}, today);
        break;
    case ReaderCategory::Condition:
        reports::PrintBodyConditionStatistics(ctx, host, today, marks.postedField);
        break;
    case ReaderCategory::Famacha: reports::PrintFamachaStatistics(ctx, host, today, marks.postedField); break;
    case ReaderCategory::Dag: reports::PrintSoilingStatistics(ctx, host, today, marks.postedField); break;
    case ReaderCategory::Pregnancy: break;
    }
    return true;
}

}  // namespace vlk::readerfiles
