/*
 * Prints summaries with one row per group from WRKTAB02, closed by totals and averages. For the
 * production and feeding groups these closing figures are read from a stored header record, found
 * by its summary number, before the run; for the where-is-animal summary they are built up from
 * the rows during the run. The first two share makeGroupSummaryLayout and printStored and differ
 * in their Summary table, while the third has a layout of its own. The closing figures reach the
 * print through LOC: variables, so a name must agree between the layout and the code that sets it.
 */
#include "reports/summaries/groupsummaries.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/generated/HDATA06B.h"
#include "dictionary/generated/HDATA07B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

// Where the production and the feeding summary differ: the x of a column's
// caption and of its field, the field's width (0: to its picture) and its
// picture.
struct SummaryColumn {
    // Captions repeat ("Prv" and "Cur" stand over mass, height and CS alike), so a column is told
    // apart by its field.
    const char* caption;
    double captionX;
    const char* field;
    double x;
    // With zero, columnField takes the room up to the next column's x: the feeding DL column runs
    // from 55 to 65 and is 10 wide.
    double width;
    const char* picture;
    // Empty text means that no total is printed by way of this column. It must not be null,
    // because its first character is read.
    const char* total;   // the totals variable under it
};

struct Summary {
    const char* procedure;
    const char* title;
    std::vector<SummaryColumn> columns;
    // "Totals" and the short lines round it, the same for "Mass"; the
    // lines round "Averages" and the x of "Height".
    double totalsX;
    // Two lines as start and end pairs: {22, 32, 44, 54} draws 22 to 32 and 44 to 54, on either
    // side of "Totals" at 34. The other line arrays work the same way.
    double totalsLines[4];
    double massX;
    double massLines[4];
    double averagesLines[4];
    double heightX;
    // The animals on the totals line: x, width, picture.
    double animalsX, animalsWidth;
    const char* animalsPicture;
};

// The columns must stay in ascending x, since widths come from the distance to the neighbour.
// "Animals" has no total variable here because its total is placed by animalsX, animalsWidth and
// animalsPicture.
const Summary kProduction{
    "PrintProductionGroupSummary",
    "Production Group Summary",
    {
        {"Animals", 21, "ANIMNUMB", 20, 11, "n7B", ""},
        {"Lactat", 33, "ANIMLACTAT", 33, 8, "n6B", "LOC:LACTAT"},
        {"Preg", 45, "ANIMPREG", 43, 8, "n6B", "LOC:PREGNANT"},
        {"DL", 57, "AVGDL", 53, 0, "n5B", "LOC:AVGDL"},
        {"DiL", 67, "AVGDIL", 63, 0, "n5B", "LOC:AVGDIL"},
        {"Lct", 76, "AVGLACT", 75, 0, "n4.1B", "LOC:AVGLCT"},
        {"Prv", 88, "AVGMASSPRV", 84, 0, "n5.1B", "LOC:AVGMASSPRV"},
        {"Cur", 98, "AVGMASS", 95, 0, "n5.1B", "LOC:AVGMASS"},
        {"Var", 109, "MASSVAR", 105, 0, "n-6.1B", "LOC:AVGVAR"},
        {"ADG", 119, "ADG", 117, 0, "n-6B", "LOC:AVGADG"},
        {"Prv", 130, "AVGHEIGHTPRV", 128, 0, "n5B", "LOC:AVGHGHTPRV"},
        {"Cur", 140, "AVGHEIGHT", 138, 0, "n5B", "LOC:AVGHGHT"},
        {"Prv", 148, "AVGCSPRV", 149, 0, "n3.1B", "LOC:AVGCSPRV"},
        {"Cur", 155, "AVGCS", 156, 0, "n3.1B", "LOC:AVGCS"},
    },
    34,
    {22, 32, 44, 54},
    102,
    {84, 99, 111, 126},
    {53, 98, 115, 160},
    133,
    20,
    11,
    "n7B",
};

// The animals' total has a wider picture than the rows, so its box starts further left but ends at
// the same edge: 16 + 14 and 19 + 11 both give 30.
const Summary kFeeding{
    "PrintFeedingGroupSummary",
    "Feeding Group Summary",
    {
        {"Animals", 20, "ANIMNUMB", 19, 11, "n7B", ""},
        {"In Mlk", 34, "ANIMLACTAT", 32, 9, "n6B", "LOC:LACTAT"},
        {"Preg", 46, "ANIMPREG", 43, 9, "n6B", "LOC:PREGNANT"},
        {"DL", 59, "AVGDL", 55, 0, "n5B", "LOC:AVGDL"},
        {"DiL", 69, "AVGDIL", 65, 0, "n5B", "LOC:AVGDIL"},
        {"Lct", 78, "AVGLACT", 75, 0, "n4.1B", "LOC:AVGLCT"},
        {"Prv", 88, "AVGMASSPRV", 84, 0, "n5.1B", "LOC:AVGMASSPRV"},
        {"Cur", 97, "AVGMASS", 94, 0, "n5.1B", "LOC:AVGMASS"},
        {"Var", 108, "MASSVAR", 105, 0, "n-6.1B", "LOC:AVGVAR"},
        {"ADG", 119, "ADG", 116, 0, "n-6B", "LOC:AVGADG"},
        {"Prv", 131, "AVGHEIGHTPRV", 127, 0, "n5B", "LOC:AVGHGHTPRV"},
        {"Cur", 140, "AVGHEIGHT", 138, 0, "n5B", "LOC:AVGHGHT"},
        {"Prv", 148, "AVGCSPRV", 148, 0, "n3.1B", "LOC:AVGCSPRV"},
        {"Cur", 153, "AVGCS", 154, 0, "n3.1B", "LOC:AVGCS"},
    },
    31,
    {19, 29, 42, 52},
    100,
    {84, 97, 111, 125},
    {55, 97, 116, 158},
    134,
    16,
    14,
    "n9B",
};

constexpr double kGroupSummaryWidth = 185;

// A column given only by its x reaches to the next column's field, so a
// right-aligned number ends before its neighbour starts; the last reaches
// as far past its x as the one before it does, so that its figures stand
// under its heading rather than at the band's edge.
Control columnField(const std::vector<SummaryColumn>& columns, std::size_t i, const std::string& name, double y)
{
    const SummaryColumn& c = columns[i];
    // For the last production column, at 156 after one at 149, this gives 2 * 156 - 149 = 163, so
    // it is 7 wide like the one before it. The minimum keeps the box inside the band, and a lone
    // column, having no neighbour to measure by, runs to the band's edge.
    const double next = i + 1 < columns.size() ? columns[i + 1].x
                        : i > 0                ? std::min(kGroupSummaryWidth, 2 * c.x - columns[i - 1].x)
                                               : kGroupSummaryWidth;
    return field(c.x, y, name, c.picture, c.width > 0 ? c.width : next - c.x);
}

// Builds the heading, row and totals bands in one pass over the columns, so that a column's
// caption, figure and total come from the same table entry.
ReportLayout makeGroupSummaryLayout(const Summary& s)
{
    ReportLayout l = ReportLayout::a4(s.procedure);
    l.body.height = 155;
    l.footer.y = 185;
    // LOC:ANIMALS is named here because no column carries it as its total; the remaining variables
    // are collected from the columns.
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:ANIMALS"};
    for (const SummaryColumn& c : s.columns)
        if (*c.total) l.variables.push_back(c.total);

    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 0, "LOC:HEAD00", "s80", kGroupSummaryWidth).withFont(titleFont()).centred(),
        field(1, 6, "LOC:HEAD01", "s80", 90),
        text(100, 8, "Averages"),
        line(s.averagesLines[0], 10, s.averagesLines[1], 10),
        line(s.averagesLines[2], 10, s.averagesLines[3], 10),
        text(s.totalsX, 12, "Totals"),
        line(s.totalsLines[0], 14, s.totalsLines[1], 14),
        line(s.totalsLines[2], 14, s.totalsLines[3], 14),
        text(s.massX, 12, "Mass"),
        line(s.massLines[0], 14, s.massLines[1], 14),
        line(s.massLines[2], 14, s.massLines[3], 14),
        text(s.heightX, 12, "Height"),
        text(151, 12, "CS"),
        text(1, 15, "Code"),
    };
    Band row(BandKind::Detail, 4);
    row.controls = {field(1, 0, "WRK2:PRODGROUP", "s8", 17)};
    Band totals(BandKind::ClosingFooter, 10);
    totals.controls = {line(0, 0, kGroupSummaryWidth, 0), text(1, 1, "Totals"), text(1, 5, "Averages"),
                       field(s.animalsX, 1, "LOC:ANIMALS", s.animalsPicture, s.animalsWidth)};
    for (std::size_t i = 0; i < s.columns.size(); ++i) {
        const SummaryColumn& c = s.columns[i];
        header.controls.push_back(text(c.captionX, 15, c.caption));
        row.controls.push_back(columnField(s.columns, i, std::string("WRK2:") + c.field, 0));
        if (*c.total) {
            // The counts stand on the "Totals" line, the averages under it.
            const bool count = std::string(c.field) == "ANIMLACTAT" || std::string(c.field) == "ANIMPREG";
            // The total goes through the same columnField call as the row's figure, so it shares
            // its x, width and picture and stays under it when a column is moved.
            totals.controls.push_back(columnField(s.columns, i, c.total, count ? 1 : 5));
        }
    }
    header.controls.push_back(line(0, 19, kGroupSummaryWidth, 19));
    totals.controls.push_back(line(0, 9, kGroupSummaryWidth, 9));
    l.bands = {header, row, totals, workTablePageFooter()};
    return l;
}

// Unlike the other summaries, the widths are given outright, and a total may have a picture of its
// own.
ReportLayout makeWhereisLayout()
{
    ReportLayout l = ReportLayout::a4("PrintWhereisAnimalSummary");
    l.variables = {"LOC:HEAD00", "LOC:AVGDL", "LOC:AVGDIL", "LOC:AVGLACT", "LOC:AVGMASS", "LOC:AVGHGHT", "LOC:AVGCS"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 2, "LOC:HEAD00", "s80", kGroupSummaryWidth).withFont(titleFont()).centred(),
        text(91, 12, "Totals"), text(143, 12, "Averages"),
        line(78, 14, 90, 14), line(100, 14, 112, 14), line(116, 14, 141, 14), line(157, 14, 182, 14),
    };
    struct Col {
        const char* caption;
        double captionX;
        const char* field;
        double x, width;
        const char* picture;
        // "=" has the report itself sum the row's field, a LOC: name prints that variable, and
        // empty text prints nothing. The counts can be summed this way; the averages cannot, so
        // PrintWhereisAnimalSummary works them out.
        const char* total;
        const char* totalPicture;
    };
    // The rows' number pictures lack the B that the totals have, so a zero shows in a row but
    // leaves the totals line blank.
    const Col cols[] = {
        {"Code", 1, "PRODGROUP", 1, 14, "s8", "", ""},
        {"Where-is-Animal Description", 17, "PGDESC", 15, 55, "s68", "", ""},
        {"Animals", 78, "ANIMNUMB", 76, 12, "n7", "=", "n9B"},
        {"In Mlk", 92, "ANIMLACTAT", 89, 11, "n6", "=", "n6B"},
        {"Preg", 105, "ANIMPREG", 101, 10, "n6", "=", "n6B"},
        {"DL", 117, "AVGDL", 112, 11, "n6", "LOC:AVGDL", "n6B"},
        {"DiL", 129, "AVGDIL", 124, 10, "n6", "LOC:AVGDIL", "n6B"},
        {"Lct", 138, "AVGLACT", 135, 9, "n4.1", "LOC:AVGLACT", "n4.1B"},
        {"Mass", 156, "AVGMASS", 154, 10, "n5.1", "LOC:AVGMASS", "n5.1B"},
        {"Height", 167, "AVGHEIGHT", 165, 11, "n6", "LOC:AVGHGHT", "n6B"},
        {"CS", 179, "AVGCS", 177, 8, "n3.1", "LOC:AVGCS", "n3.1B"},
    };
    Band row(BandKind::Detail, 4);
    Band totals(BandKind::ClosingFooter, 6);
    totals.controls = {line(0, 0, kGroupSummaryWidth, 0), text(17, 1, "Totals & Averages .:")};
    for (const Col& c : cols) {
        header.controls.push_back(text(c.captionX, 15, c.caption));
        const std::string name = std::string("WRK2:") + c.field;
        // The description wraps in its column: its 68 characters hold more
        // than one line of it, and a cut one may name two codes alike.
        const Control value = field(c.x, 0, name, c.picture, c.width);
        row.controls.push_back(std::string(c.field) == "PGDESC" ? value.growing() : value);
        // The texts are compared as std::string because == on two char pointers would compare
        // addresses.
        if (std::string(c.total) == "=") {
            // The animals' sum needs two figures more than a line's count.
            const double x = std::string(c.field) == "ANIMNUMB" ? 74 : c.x;
            // Widening to the left keeps the right edge: for ANIMNUMB 12 + 76 - 74 = 14, and 74 +
            // 14 ends at 88 just as 76 + 12 does. Elsewhere x equals c.x and the width is
            // unchanged.
            totals.controls.push_back(sumTotal(x, 1, name, c.totalPicture, c.width + c.x - x));
        } else if (*c.total) {
            totals.controls.push_back(field(c.x, 1, c.total, c.totalPicture, c.width));
        }
    }
    header.controls.push_back(line(0, 19, kGroupSummaryWidth, 19));
    totals.controls.push_back(line(0, 5, kGroupSummaryWidth, 5));
    l.bands = {header, row, totals, workTablePageFooter()};
    return l;
}

// No filter is set: whatever rows the work table holds are printed, in the order of the key
// STRSORTK.
ViewDefinition workRows()
{
    ViewDefinition view;
    view.table = &dict::WRKTAB02::decl();
    view.orders = {dict::WRK2::STRSORTK};
    return view;
}

// The header's figures on the totals line, or all zero (blank) and no
// date when the summary is not there.
template <typename Header>
void setHeaderTotals(DataContext& ctx, ReportVariables& v, KeyId byNumber, std::uint32_t summary)
{
    auto h = ctx.access<Header>();
    // The record is cleared first and the number set after it; the other way round the clear would
    // wipe the number the fetch looks for.
    h->clear();
    h.rec().SUMMNUMB = summary;
    const bool found = h->fetch(byNumber) == 0;
    const auto& r = h.rec();
    // The figures depend on found and not on what the record holds after a failed fetch.
    auto whole = [&](std::int64_t value) { return found ? value : 0; };
    // The replacement zero is a Decimal with one place, so the variable has the same type whether
    // or not the summary was found.
    auto dec = [&](const Decimal& value) { return found ? value : Decimal::fromUnits(0, 1); };
    v.set("LOC:HEAD01", found ? "Summary Date: " + std::string(trimmed(formatValue(std::int64_t{r.SUMMDATE.count()}, "d06B"))) : std::string());
    // One set of assignments serves both summaries, so both header records need these field names,
    // and the names set here must match the total entries of kProduction and kFeeding.
    v.set("LOC:ANIMALS", whole(r.ANIMALS));
    v.set("LOC:LACTAT", whole(r.ANIMLACTAT));
    v.set("LOC:PREGNANT", whole(r.ANIMPREG));
    v.set("LOC:AVGDL", whole(r.AVGDL));
    v.set("LOC:AVGDIL", whole(r.AVGDIL));
    v.set("LOC:AVGLCT", dec(r.AVGLACT));
    v.set("LOC:AVGMASSPRV", dec(r.AVGMASSPRV));
    v.set("LOC:AVGMASS", dec(r.AVGMASS));
    v.set("LOC:AVGVAR", dec(r.MASSVAR));
    v.set("LOC:AVGADG", whole(r.ADG));
    v.set("LOC:AVGHGHTPRV", whole(r.AVGHEIGHTPRV));
    v.set("LOC:AVGHGHT", whole(r.AVGHEIGHT));
    v.set("LOC:AVGCSPRV", dec(r.AVGCSPRV));
    v.set("LOC:AVGCS", dec(r.AVGCS));
}

// Header and byNumber must belong to the same table, and the Summary must be the one the layout
// was built from. A summary number that is not found does not stop the print: the rows still come
// out, with blank totals.
template <typename Header>
Response printStored(DataContext& ctx, ReportHost& host, const Summary& s, const ReportLayout& layout,
                     KeyId byNumber, std::uint32_t summary, Date today)
{
    ViewProcessReport report(layout, workRows(), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", std::string(s.title));
    setHeaderTotals<Header>(ctx, report.variables(), byNumber, summary);
    return report.run(ctx, host);
}

// std::get throws when the field holds another type, so this suits whole-number fields alone;
// SUMMASS and SUMCS go through summaryDecimalOf.
std::int64_t wholeOf(const FieldValue& v)
{
    return std::get<std::int64_t>(v);
}

Decimal summaryDecimalOf(const FieldValue& v)
{
    return std::get<Decimal>(v);
}

// Running sums and counts over the rows so far; each average divides the
// sum by the animals behind it, so a large group weighs more than a small one.
struct WhereisTotals {
    // The pairs are dl with lactating, dil with pregnant, and lact with lactCount; the sums
    // further down go with the count of the same name.
    std::int64_t dl = 0, lactating = 0, dil = 0, pregnant = 0, lact = 0, lactCount = 0;
    std::int64_t height = 0, heightCount = 0, massCount = 0, csCount = 0;
    Decimal mass = Decimal::fromUnits(0, 1), cs = Decimal::fromUnits(0, 1);
};

// The count must be above zero, which the callers test first. Those asking for 0 places take
// units() of the result, which is then the whole number itself.
Decimal averageOf(const Decimal& sum, std::int64_t count, int places)
{
    return Decimal::divide(sum, Decimal::fromInt(count), places);
}

}  // namespace

const ReportLayout& productionGroupSummaryLayout()
{
    static const ReportLayout layout = withWholeColumns(makeGroupSummaryLayout(kProduction));
    return layout;
}

const ReportLayout& feedingGroupSummaryLayout()
{
    static const ReportLayout layout = withWholeColumns(makeGroupSummaryLayout(kFeeding));
    return layout;
}

const ReportLayout& whereisAnimalSummaryLayout()
{
    static const ReportLayout layout = withWholeColumns(makeWhereisLayout());
    return layout;
}

// The summary number selects the totals alone; the rows are those standing in WRKTAB02, so the
// caller must have filled it from the same summary.
Response PrintProductionGroupSummary(DataContext& ctx, ReportHost& host, std::uint32_t summary, Date today)
{
    return printStored<dict::HDATA06BZ>(ctx, host, kProduction, productionGroupSummaryLayout(), dict::HDPGHZ::SUMMNUMBK,
                                       summary, today);
}

Response PrintFeedingGroupSummary(DataContext& ctx, ReportHost& host, std::uint32_t summary, Date today)
{
    return printStored<dict::HDATA07BZ>(ctx, host, kFeeding, feedingGroupSummaryLayout(), dict::HDFGHZ::SUMMNUMBK, summary,
                                     today);
}

Response PrintWhereisAnimalSummary(DataContext& ctx, ReportHost& host, Date today)
{
    ViewProcessReport report(whereisAnimalSummaryLayout(), workRows(), haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    v.set("LOC:HEAD00", std::string("Where-is-Animal Summary"));
    // The starting values cover a run in which no row has anything to average. They have the types
    // the callback stores later: whole numbers here, Decimal for those printed with one place.
    for (const char* name : {"LOC:AVGDL", "LOC:AVGDIL", "LOC:AVGHGHT"}) v.set(name, std::int64_t{0});
    for (const char* name : {"LOC:AVGLACT", "LOC:AVGMASS", "LOC:AVGCS"}) v.set(name, Decimal::fromUnits(0, 1));
    // Created anew for a print, so no sums carry over from an earlier one. The callback holds a
    // share, and copies of it would still add to the same totals.
    auto t = std::make_shared<WhereisTotals>();
    // The averages are renewed as rows come in, so the closing band finds the final values without
    // a separate step after the last row.
    report.onRow([t](const TableView& row, ReportVariables& vars) {
        using namespace dict;
        // Sum and count are taken together or not at all. Groups of 10 and 30 animals with SUMDL
        // 1000 and 6000 give 7000 / 40 = 175, where the plain mean of their averages, 100 and 200,
        // would be 150.
        if (const std::int64_t n = wholeOf(row.field(WRK2::ANIMLACTAT)); n > 0) {
            t->dl += wholeOf(row.field(WRK2::SUMDL));
            t->lactating += n;
            vars.set("LOC:AVGDL", averageOf(Decimal::fromInt(t->dl), t->lactating, 0).units());
        }
        if (const std::int64_t n = wholeOf(row.field(WRK2::ANIMPREG)); n > 0) {
            t->pregnant += n;
            t->dil += wholeOf(row.field(WRK2::SUMDIL));
            vars.set("LOC:AVGDIL", averageOf(Decimal::fromInt(t->dil), t->pregnant, 0).units());
        }
        // Here the sum decides whether the row takes part, so the count may still be zero and
        // needs its own test before the division.
        if (const std::int64_t sum = wholeOf(row.field(WRK2::SUMLACT)); sum > 0) {
            t->lact += sum;
            t->lactCount += wholeOf(row.field(WRK2::CNTLACT));
            // A sum without its count cannot be averaged; it waits for rows that have one.
            if (t->lactCount > 0) vars.set("LOC:AVGLACT", averageOf(Decimal::fromInt(t->lact), t->lactCount, 1));
        }
        // The divisor is CNTMASS and not ANIMNUMB, so the average rests on the number that belongs
        // to SUMMASS. Height and CS follow the same pattern with their own counts.
        if (const std::int64_t n = wholeOf(row.field(WRK2::CNTMASS)); n > 0) {
            t->mass = t->mass + summaryDecimalOf(row.field(WRK2::SUMMASS));
            t->massCount += n;
            vars.set("LOC:AVGMASS", averageOf(t->mass, t->massCount, 1));
        }
        if (const std::int64_t n = wholeOf(row.field(WRK2::CNTHEIGHT)); n > 0) {
            t->height += wholeOf(row.field(WRK2::SUMHEIGHT));
            t->heightCount += n;
            vars.set("LOC:AVGHGHT", averageOf(Decimal::fromInt(t->height), t->heightCount, 0).units());
        }
        if (const std::int64_t n = wholeOf(row.field(WRK2::CNTCS)); n > 0) {
            t->cs = t->cs + summaryDecimalOf(row.field(WRK2::SUMCS));
            t->csCount += n;
            vars.set("LOC:AVGCS", averageOf(t->cs, t->csCount, 1));
        }
    });
    return report.run(ctx, host);
}

}  // namespace vlk::reports
