/*
 * Prints three score reports through one layout builder and one print routine, with a constant
 * record per score supplying the headings, field names, statistics variables and pictures that
 * differ. A layout is built once from its record, and printMember() must be given the record that
 * layout came from, because the variable names are taken from it. The rows of WRKTAB02 are walked
 * by identity number, each printed as a band while accumulators gather its figures. When the walk
 * is over, the gathered figures go into report variables and the summary band prints them. Bands
 * and print code meet only through names, so a band or variable renamed on one side has to be
 * renamed on the other.
 */
#include "reports/analyses/scorestatistics.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/analyses/analysisstats.h"
#include "reports/common/bandfields.h"
#include "reports/summaries/growthstatistics.h"
#include "reports/common/haltingreads.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

using namespace dict;

constexpr double kScoreStatisticsWidth = 185;

// What sets one score's report apart from the others. The constants below fill it by position and
// nearly all members are strings, so two swapped entries still compile and simply print the wrong
// column.
struct Member {
    const char* procedure;
    const char* title;
    const char* caption;   // the score's heading
    // The work-table fields without their prefix.
    const char* previousDate;
    const char* previous;
    const char* latestDate;
    const char* latest;
    // Read from the work table like the scores; the change is not worked out here.
    const char* variance;
    // The statistics' arrays.
    const char* previousStats;
    const char* latestStats;
    const char* varianceStats;
    // The pictures of the scores, their minimums and maximums.
    const char* scorePicture;
    const char* latestPicture;
    const char* variancePicture;
    double statisticsX;   // of the previous and latest score's statistics, the latter 28 mm on
};

constexpr Member kBodyCondition{"PrintBodyConditionStatistics",
                                "Body Condition Score Statistics",
                                "BCS",
                                "PRVBCSEDATE",
                                "PRVCONDSCORE",
                                "BCSEVDATE",
                                "CONDSCORE",
                                "CONDSCOREVAR",
                                "LAR:PC_MMA",
                                "LAR:CS_MMA",
                                "LAR:CV_MMA",
                                "n5.1B",
                                "n5.1B",
                                "n-6.1B",
                                112};
// FAMACHA and soiling scores are whole, so their pictures have no decimal place, and their
// statistics start at 113 mm instead of 112.
constexpr Member kFamacha{"PrintFamachaStatistics",
                          "Famacha (Eye Anaemia) Score Statistics",
                          "FAM",
                          "PRVFAMEDATE",
                          "PRVFAMACHA",
                          "FAMEVDATE",
                          "FAMACHA",
                          "FAMACHAVAR",
                          "LAR:PF_MMA",
                          "LAR:FS_MMA",
                          "LAR:FV_MMA",
                          "n4b",
                          "n4B",
                          "n-5B",
                          113};
constexpr Member kSoiling{"PrintSoilingStatistics",
                          "Tail Soiling (DAG) Score Statistics",
                          "DAG",
                          "PRVDAGEDATE",
                          "PRVDAGSCORE",
                          "DAGEVDATE",
                          "DAGSCORE",
                          "SOILINGVAR",
                          "LAR:PD_MMA",
                          "LAR:DS_MMA",
                          "LAR:DV_MMA",
                          "n4b",
                          "n4B",
                          "n-5B",
                          113};

// Puts the work table's prefix before a bare name, so PRVCONDSCORE becomes WRK2:PRVCONDSCORE, the
// form that both the layout's fields and findField() are given.
std::string work(const char* field)
{
    return std::string("WRK2:") + field;
}

ReportLayout makeScoreStatisticsLayout(const Member& m)
{
    ReportLayout l = ReportLayout::a4(m.procedure);
    // The count of animals is no field of the table, so it is declared by hand; the row's
    // variables are added from the band itself.
    l.variables = {"LOC:TOT_ANIM"};
    Band header(BandKind::PageHeader, 20,
                {text(0, 1, m.title, kScoreStatisticsWidth).withFont(titleFont()).centred(), text(104, 12, "Previous"),
                 text(133, 12, "Latest"), text(155, 12, m.caption), text(1, 15, "Iden. No."),
                 text(25, 15, "Breeding Grp"), text(50, 15, "Prod Grp"), text(64, 15, "Feed Grp"), text(78, 15, "WiA"),
                 text(85, 15, "Age"), text(100, 15, "Date"), text(115, 15, m.caption), text(128, 15, "Date"),
                 text(143, 15, m.caption), text(155, 15, "Var"), line(0, 19, kScoreStatisticsWidth, 19)});
    // printMember() looks this band up by its name and dereferences the result, so "row" has to
    // exist in the layout.
    Band row(BandKind::Detail, 4,
             {field(1, 0, "WRK2:IDENNUMB", "s14", 24), field(25, 0, "WRK2:BRD_GROUP", "s14", 25),
              field(50, 0, "WRK2:PRODGROUP", "s8", 14), field(64, 0, "WRK2:FEEDGROUP", "s8", 14),
              field(78, 0, "WRK2:WISACODE", "s3", 7), field(85, 0, "WRK2:AGE", "s5", 10),
              field(95, 0, work(m.previousDate), "d06B", 18), field(113, 0, work(m.previous), m.scorePicture, 10),
              field(125, 0, work(m.latestDate), "d06B", 16), field(141, 0, work(m.latest), m.latestPicture, 10),
              field(153, 0, work(m.variance), m.variancePicture, 12)},
             -1, "row");
    for (const std::string& name : bandFieldNames(row, WRKTAB02::decl())) l.variables.push_back(name);

    Band summary(BandKind::Detail, 20, {line(0, 0, kScoreStatisticsWidth, 0)}, -1, "summary");
    const char* captions[] = {"Minimums .:", "Maximums .:", "Averages .:"};
    // Counted from 1 because the number goes into the variables' names: 1 minimum, 2 maximum, 3
    // average. The lines stand at 1, 5 and 9 mm, which leaves the count of animals its own line at
    // 14.
    for (int e = 1; e <= 3; ++e) {
        const double y = 1 + 4.0 * (e - 1);
        // The averages take one place, whatever the scores' own pictures.
        const bool average = e == 3;
        summary.controls.push_back(text(1, y, captions[e - 1]));
        const std::pair<const char*, const char*> columns[] = {
            {"LAR:AGE_MMA", "s5"},
            {m.previousStats, average ? "n5.1B" : m.scorePicture},
            {m.latestStats, average ? "n5.1B" : m.latestPicture},
            {m.varianceStats, average ? "n-6.1B" : m.variancePicture}};
        // Same order as `columns` and `widths`. For body condition the previous statistics run
        // from 112 to 123 mm and so end where the row's score does (113 + 10).
        const double xs[] = {85, m.statisticsX, m.statisticsX + 28, 153};
        const double widths[] = {10, 11, 11, 12};
        for (int c = 0; c < 4; ++c) {
            // printMember() sets the age's variables by their spelled-out names, LAR:AGE_MMA_1 to
            // LAR:AGE_MMA_3, so the names made here must come out the same.
            l.variables.push_back(statistic(columns[c].first, e));
            summary.controls.push_back(field(xs[c], y, statistic(columns[c].first, e), columns[c].second, widths[c]));
        }
    }
    summary.controls.push_back(text(1, 14, "Number of Animals .:"));
    summary.controls.push_back(field(28, 14, "LOC:TOT_ANIM", "n6", 14).aligned(HAlign::Left));
    summary.controls.push_back(line(0, 19, kScoreStatisticsWidth, 19));
    l.bands = {header, row, summary, handDrivenPageFooter()};
    return l;
}

// Brings a score to Decimal whether its field is decimal or integer, so that one routine serves
// all three scores. A value of another kind becomes zero, which printMember() takes as no score.
Decimal decimalOf(const FieldValue& v)
{
    if (const auto* d = std::get_if<Decimal>(&v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return Decimal::fromInt(*i);
    return Decimal{};
}

Response printMember(DataContext& ctx, ReportHost& host, const Member& m, const ReportLayout& layout, Date today,
                     std::optional<FieldId> onlyFlagged)
{
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    const TableDecl& decl = WRKTAB02::decl();
    // Looked up once, before the walk. Inside the lambda a local called `work` hides the helper
    // used here.
    const int previousField = findField(decl, work(m.previous));
    const int latestField = findField(decl, work(m.latest));
    const int varianceField = findField(decl, work(m.variance));
    // The count covers the whole table even with `onlyFlagged`; to match, step() is also called
    // for the rows the flag leaves out.
    const std::int64_t rows = ctx.access<WRKTAB02>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().access<WRKTAB02>();
        const Band& row = *layout.band("row");
        // The average change is whole, though it prints with its place.
        GroupStatistics age(0), previous(1), latest(1), variance(1), wholeVariance(0);
        std::int64_t animals = 0;
        // A read that fails ends the report through the error handler rather
        // than closing the statistics over the rows read so far.
        run.walk(work.manager(), WRK2::IDENNUMBK, 1, [&] {
            if (!run.step()) return false;
            const auto& r = work.rec();
            // A row without the flag returns true, so the walk goes on to the next one; false is
            // kept for stopping. The index is used on WRKTAB02, so the flag must be a field of
            // that table.
            if (onlyFlagged && decimalOf(getFieldValue(decl, &r, onlyFlagged->index)) != Decimal::fromInt(1))
                return true;
            setBandFields(v, row, decl, &r);
            run.print("row");
            ++animals;
            // An age of 0 days counts as unknown: the animal is printed and counted but stays out
            // of the age statistics.
            if (r.AGEDAYS != 0) age.take(r.AGEDAYS);
            const Decimal before = decimalOf(getFieldValue(decl, &r, previousField));
            const Decimal now = decimalOf(getFieldValue(decl, &r, latestField));
            // Only a score above 0 is a score. A row with previous 0 and latest 3.5 adds 3.5 to
            // the latest statistics and nothing to the previous ones or the change.
            const bool hadPrevious = before > Decimal{};
            if (hadPrevious) previous.take(before);
            if (now > Decimal{}) {
                latest.take(now);
                // A change needs both scores; a change of 0 is one.
                if (hadPrevious) {
                    const Decimal change = decimalOf(getFieldValue(decl, &r, varianceField));
                    variance.take(change);
                    wholeVariance.take(change);
                }
            }
            return true;
        });
        // Without a single known age the three places stay empty instead of showing an age of 0
        // days.
        auto ageOf = [&](const Decimal& days) { return age.count() == 0 ? std::string() : ageText(days.units()); };
        v.set("LAR:AGE_MMA_1", ageOf(age.minimum()));
        v.set("LAR:AGE_MMA_2", ageOf(age.maximum()));
        v.set("LAR:AGE_MMA_3", ageOf(age.average()));
        setStatistics(v, m.previousStats, previous, previous.average());
        setStatistics(v, m.latestStats, latest, latest.average());
        // Both accumulators took the same changes: `variance` supplies the minimum and maximum,
        // `wholeVariance` only the average.
        setStatistics(v, m.varianceStats, variance, wholeVariance.average().rounded(1));
        v.set("LOC:TOT_ANIM", animals);
        run.print("summary");
        run.endPage();
    });
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held; the two
// functions below do the same.
const ReportLayout& bodyConditionStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeScoreStatisticsLayout(kBodyCondition));
    return layout;
}

const ReportLayout& famachaStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeScoreStatisticsLayout(kFamacha));
    return layout;
}

const ReportLayout& soilingStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeScoreStatisticsLayout(kSoiling));
    return layout;
}

Response PrintBodyConditionStatistics(DataContext& ctx, ReportHost& host, Date today, std::optional<FieldId> onlyFlagged)
{
    return printMember(ctx, host, kBodyCondition, bodyConditionStatisticsLayout(), today, onlyFlagged);
}

Response PrintFamachaStatistics(DataContext& ctx, ReportHost& host, Date today, std::optional<FieldId> onlyFlagged)
{
    return printMember(ctx, host, kFamacha, famachaStatisticsLayout(), today, onlyFlagged);
}

Response PrintSoilingStatistics(DataContext& ctx, ReportHost& host, Date today, std::optional<FieldId> onlyFlagged)
{
    return printMember(ctx, host, kSoiling, soilingStatisticsLayout(), today, onlyFlagged);
}

}  // namespace vlk::reports
