/*
 * Prints a list of ewes from the work table WRKTAB01 in one of two forms: average inter-lambing
 * period, or progeny weaned. Both public print functions go through print(), which picks the
 * layout by its weaned flag, walks the table in its sort key order, prints a band per record and
 * closes with a summary band. The rows have to be in the table before the call, since nothing here
 * fills or filters it. Both layouts come from one builder, so the two reports differ in their last
 * column, some headings and the closing figure.
 */
#include "reports/analyses/lambingstatistics.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/flockname.h"
#include "reports/common/haltingreads.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

using namespace dict;

constexpr double kLambingStatisticsWidth = 185;

ReportLayout makeLambingStatisticsLayout(bool weaned)
{
    ReportLayout l =
        ReportLayout::a4(weaned ? "PrintNumber_of_ProgenyWeaned" : "PrintInterLambingStatistics");
    l.variables = {"LOC:FLKNAME", "LOC:HEAD01", "LOC:ANIM_CNT", weaned ? "LOC:WEAN_CNT" : "LOC:AVGICP"};
    l.titleField = "LOC:HEAD01";   // under the flock's name
    Band header(BandKind::PageHeader, 20,
                {field(0, 1, "LOC:FLKNAME", "s40", kLambingStatisticsWidth).withFont(titleFont()).centred(),
                 field(1, 7, "LOC:HEAD01", "s80", kLambingStatisticsWidth - 1)});
    // One entry drives both the heading captions and the detail field, so a column moved or added
    // here stays aligned in both bands. An empty upper caption leaves the upper heading line free.
    struct Column {
        double x;
        const char* upper;
        const char* lower;
        const char* field;
        const char* picture;
    };
    const Column columns[] = {
        // Five figures of flock before the animal.
        {1, "", "Flk", "FLKNUMB", "n_5"},
        {10.5, "", "Animal", "IDENNUMB", "s14"},
        {32, "", "Sire", "SIREIDEN", "s14"},
        {57, "", "Dam", "BDAMIDEN", "s14"},
        {83, "", "Lct", "LACTNUMB", "n2"},
        {89, "", "Age", "AGE", "s5"},
        {100, "", "PS", "PREGSTATUS", "s1"},
        {105, weaned ? "Last Lamb" : "Lamb", "Date", "LAMBDATE", "d05B"},
        {119, "", "Breeding Grp", "SUBGRPCDE", "s14"},
        {144, "", "Prod Grp", "PRODGROUP", "s8"},
        {159, "", "Feed Grp", "FEEDGROUP", "s8"},
        weaned ? Column{175, "Prog", "Wean", "PROGWEANED", "n5B"} : Column{174, "", "ILP", "INTLAMBPER", "n5B"},
    };
    Band row(BandKind::Detail, 4, {}, -1, "row");
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        const Column& c = columns[i];
        if (*c.upper) header.controls.push_back(text(c.x, 13, c.upper));
        header.controls.push_back(text(c.x, 16, c.lower));
        // A box reaches to the start of the next column, and the last one to the paper width. The
        // lactation number at 83 is followed by 89, so its box is 89 - 83 - 1.5 = 4.5 wide.
        const double next = i + 1 < std::size(columns) ? columns[i + 1].x : kLambingStatisticsWidth;
        // A number stands clear of the text after it, which starts where its box ends.
        const double gap = c.picture[0] == 'n' && i + 1 < std::size(columns) ? 1.5 : 0;
        Control f = field(c.x, 0, std::string("WRK1:") + c.field, c.picture, next - c.x - gap);
        // Text boxes narrower than 12 are printed whole: that is the age (100 - 89 = 11) and the
        // pregnancy status (105 - 100 = 5).
        row.controls.push_back(c.picture[0] == 's' && next - c.x < 12 ? f.printedWhole() : f);
    }
    if (weaned) {
        // "Current" over the lactation, age and pregnancy status.
        header.controls.push_back(text(88, 13, "Current"));
        header.controls.push_back(line(83, 14.5, 87, 14.5));
        header.controls.push_back(line(99, 14.5, 103, 14.5));
    }
    header.controls.push_back(line(0, 19, kLambingStatisticsWidth, 19));
    // The row's variables are taken from the band itself, so a new entry in columns is declared
    // without a second list to keep in step.
    for (const std::string& name : bandFieldNames(row, WRKTAB01::decl())) l.variables.push_back(name);
    // The closing figure ends at the paper width in both forms (173 + 12 and 174 + 11 are 185),
    // which puts it under the last column of the rows.
    Band summary(BandKind::Detail, 6,
                 {line(0, 0, kLambingStatisticsWidth, 0), text(3, 1, "Records Printed:"),
                  field(25, 1, "LOC:ANIM_CNT", "n13", 24).aligned(HAlign::Left),
                  weaned ? field(173, 1, "LOC:WEAN_CNT", "n6B", 12) : field(174, 1, "LOC:AVGICP", "n5B", 11),
                  line(0, 5, kLambingStatisticsWidth, 5)},
                 -1, "summary");
    l.bands = {header, row, summary, handDrivenPageFooter()};
    return l;
}

Response print(DataContext& ctx, ReportHost& host, bool weaned, std::uint16_t flock, const std::string& title,
               Date today)
{
    const ReportLayout& layout = weaned ? progenyWeanedLayout() : interLambingStatisticsLayout();
    const char* procedure = weaned ? "PrintNumber_of_ProgenyWeaned" : "PrintInterLambingStatistics";
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    v.set("LOC:FLKNAME", flockNameText(ctx, procedure, flock));
    v.set("LOC:HEAD01", title);
    const std::int64_t rows = ctx.access<WRKTAB01>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().access<WRKTAB01>();
        const Band& row = *layout.band("row");
        std::int64_t animals = 0, weanedCount = 0, intervals = 0, days = 0;
        // A read that fails ends the report through the error handler; it
        // never closes the list with the figures of the rows read so far.
        run.walk(work.manager(), WRK1::STRSORTK, 1, [&] {
            if (!run.step()) return false;
            const auto& r = work.rec();
            setBandFields(v, row, WRKTAB01::decl(), &r);
            run.print("row");
            ++animals;
            weanedCount += r.PROGWEANED;
            // Each ewe's average counts as often as the intervals behind it.
            intervals += r.ILPLACTATIONS;
            // Weighting by the number of intervals gives the flock's true average. A ewe with 3
            // intervals of 360 days and one with 1 of 400 give (1080 + 400) / 4 = 370, where
            // averaging the two averages would give 380. The product is taken in 64 bits.
            days += std::int64_t{r.ILPLACTATIONS} * r.INTLAMBPER;
            return true;
        });
        // Both closing figures are set whatever the form, and the summary band prints the one its
        // layout declares. Without a single interval the average is set to 0 instead of dividing
        // by zero.
        v.set("LOC:ANIM_CNT", animals);
        v.set("LOC:WEAN_CNT", weanedCount);
        v.set("LOC:AVGICP",
              intervals == 0 ? std::int64_t{0}
                             : Decimal::divide(Decimal::fromInt(days), Decimal::fromInt(intervals), 0).units());
        run.print("summary");
        run.endPage();
    });
}

std::string lambingDateText(Date d)
{
    return std::string(trimmed(formatValue(std::int64_t{d.count()}, "d06b")));
}

}  // namespace

const ReportLayout& interLambingStatisticsLayout()
{
    // Built on the first call and kept for the life of the program, so the reference that print()
    // holds stays valid.
    static const ReportLayout layout = withWholeColumns(makeLambingStatisticsLayout(false));
    return layout;
}

const ReportLayout& progenyWeanedLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLambingStatisticsLayout(true));
    return layout;
}

Response PrintInterLambingStatistics(DataContext& ctx, ReportHost& host, std::uint16_t flock, Date today)
{
    return print(ctx, host, false, flock, "Inter-Lambing Period Statistics", today);
}

Response PrintNumber_of_ProgenyWeaned(DataContext& ctx, ReportHost& host, std::uint16_t flock, Date first, Date last,
                                      Date today)
{
    // The two dates go into the heading and nowhere else. The caller must have filled the work
    // table for the same period, or the heading will not match the rows.
    return print(
        ctx, host, true, flock,
        "Progeny Weaned for Lambings during the Period " + lambingDateText(first) + " to " + lambingDateText(last),
        today);
}

}  // namespace vlk::reports
