/*
 * Prints the reproduction list in two ways from the same work table, WRKTAB01 in STRSORTK order.
 * The standard list is a view report whose engine walks the rows and counts them, while the other
 * walks the table itself, binds each row to the "row" band and prints its own count band. Both
 * layouts come from addListBands, fed with a ListDesign that holds the positions in which they
 * differ, and both take their titles from setTitles. The titles are variables, so they are set
 * before the report runs.
 */
#include "reports/registers/reproductionlist.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <span>
#include <utility>
#include <string>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/viewreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/flockname.h"
#include "reports/common/haltingreads.h"
#include "reports/registers/registerparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// The name serves both the layout and the flock name lookup, which takes the name of the procedure
// it reads for.
constexpr const char* kReproductionListProcedure = "PrintReproductionListStandard";
constexpr double kReproductionListWidth = 185;

// One field of a row's line. It has no y of its own: addListBands puts the first row's cells at 1
// and the second row's at 5.
struct Cell {
    double x;
    double width;
    const char* field;
    const char* picture;
    HAlign align = HAlign::Left;
};

// The cells follow one another from left to right, and the last one ends on the list's width: 178
// + 7 = 185.
constexpr Cell kFirstRow[] = {
    {1, 8, "WRK1:FLKNUMB", "n_5", HAlign::Left},       {9, 23, "WRK1:IDENNUMB", "s14"},
    {32, 14, "WRK1:DATEAGE", "s8"},                   {46, 15, "WRK1:PRODGROUP", "s8"},
    {61, 16, "WRK1:MATDATE1", "d05B"},                {77, 17, "WRK1:MATDATE2", "d05B"},
    {94, 14, "WRK1:MATDATE3", "d05B"},                {108, 8, "WRK1:NOSERVICES", "n3", HAlign::Centre},
    {116, 14, "WRK1:OESDATE1", "d05B"},               {130, 13, "WRK1:PRJWEANDATE", "d05B"},
    {143, 10, "WRK1:DAYSLACTAT", "n6B", HAlign::Right}, {167, 10, "WRK1:WEIGHT", "n5.1B", HAlign::Right},
    {178, 7, "WRK1:CONDSCORE", "n3.1B", HAlign::Right},
};
// Days in lamb without a separator: four figures (a service never diagnosed)
// fit where "###" would print.
constexpr Cell kSecondRow[] = {
    {1, 8, "WRK1:LACTNUMB", "n2", HAlign::Left},        {9, 23, "WRK1:SIREIDEN", "s14"},
    {32, 14, "WRK1:VWPENDDATE", "d05B"},                {46, 15, "WRK1:FEEDGROUP", "s8"},
    {61, 16, "WRK1:SIREIDEN1", "s14"},                   {77, 17, "WRK1:SIREIDEN2", "s14"},
    {94, 14, "WRK1:SIREIDEN3", "s14"},                   {110, 6, "WRK1:PREGSTATUS", "s1", HAlign::Centre},
    {116, 14, "WRK1:OESDATE2", "d05B"},                 {130, 13, "WRK1:EXPLAMBDATE", "d05B"},
    {143, 4, "WRK1:LACTSTATUS", "s1", HAlign::Centre},  {147, 8, "WRK1:DAYSINLAMB", "n_4B", HAlign::Right},
    {155, 30, "WRK1:BULLIDEN", "s14"},
};

// A fixed column caption. The three service captions are not among these, since their wording
// depends on the service option.
struct Heading {
    double x;
    const char* title;
};

// What the two reproduction lists' designs place differently.
struct ListDesign {
    // The y of the first line of headings; the second line stands 3 below it, so 12 gives 12 and
    // 15.
    double headingY;
    std::span<const Heading> firstHeadings;
    std::span<const Heading> secondHeadings;
    std::array<std::pair<double, double>, 3> serviceHeadings;   // x and width of each
    // The spans only refer to their tables, so a design must be given arrays that outlive the
    // call; the ones used here are constants of this file.
    std::span<const Cell> firstRow;
    std::span<const Cell> secondRow;
};

// The gap between 46 and 109 is left for the three service headings, which addListBands places
// from the design's own positions.
constexpr Heading kStandardFirst[] = {{1, "Flk"}, {9, "Animal"}, {32, "Lamb Date"}, {46, "Prod Grp"},
                                      {109, "Srv"}, {120, "Last 2"}, {133, "Dry On"}, {148, "DL"},
                                      {169, "Mass"}, {180, "CS"}};
constexpr Heading kStandardSecond[] = {{1, "Lct"},     {9, "Sire"},    {32, "VWP End"}, {46, "Feed Grp"},
                                       {64, "Bull"},   {80, "Bull"},   {98, "Bull"},    {110, "PS"},
                                       {120, "Heats"}, {132, "Due On"}, {143, "LS"},    {148, "DiL"},
                                       {155, "Recom. Srv. Sire"}};

// The flock and title lines, the two rows of headings and the row's two
// lines of fields with the remarks under them.
void addListBands(ReportLayout& l, const ListDesign& d, Band& header, Band& row)
{
    // The header's controls and the layout's variables are assigned here, not appended to.
    // Whatever a layout adds of its own has to come after this call or it is lost.
    header.controls = {
        field(0, 1, "LOC:FLKNAME", "s40", kReproductionListWidth).withFont(titleFont()).centred(),
        field(1, 7, "LOC:HEAD01", "s80", 128).withFont(titleFont()),
    };
    l.variables = {"LOC:FLKNAME", "LOC:HEAD01", "LAR:HDRSTR_1", "LAR:HDRSTR_2", "LAR:HDRSTR_3"};
    l.titleField = "LOC:HEAD01";   // under the flock's name
    for (const Heading& h : d.firstHeadings) header.controls.push_back(text(h.x, d.headingY, h.title));
    // Fields and not texts, as their wording is known only at the run. The numbers 1 to 3 in the
    // names must match those setTitles fills.
    for (std::size_t i = 0; i < 3; ++i)
        header.controls.push_back(field(d.serviceHeadings[i].first, d.headingY, "LAR:HDRSTR_" + std::to_string(i + 1),
                                        "s9", d.serviceHeadings[i].second)
                                      .centred());
    for (const Heading& h : d.secondHeadings) header.controls.push_back(text(h.x, d.headingY + 3, h.title));
    // The line at the top of the row parts a female from the one above her, remarks included.
    row.controls.push_back(line(0, 0, kReproductionListWidth, 0));
    for (const Cell& c : d.firstRow) row.controls.push_back(field(c.x, 1, c.field, c.picture, c.width).aligned(c.align));
    for (const Cell& c : d.secondRow)
        row.controls.push_back(field(c.x, 5, c.field, c.picture, c.width).aligned(c.align));
    // The remarks start at 9, which is the height both layouts give the row band, so the text lies
    // below the two lines of fields and the control has to grow to hold it.
    row.controls.push_back(field(1, 9, "WRK1:Remarks", "", 183).growing());
}

ReportLayout makeReproductionListLayout()
{
    ReportLayout l = ReportLayout::a4(kReproductionListProcedure);
    Band header(BandKind::PageHeader, 20);
    Band row(BandKind::Detail, 9);
    // The design is a temporary that is used up during the call; nothing keeps a reference to it.
    addListBands(l, {12, kStandardFirst, kStandardSecond, {{{60, 15}, {76, 16}, {93, 15}}}, kFirstRow, kSecondRow},
                 header, row);
    // Added after addListBands, which replaces the header's controls.
    header.controls.push_back(line(0, 19, kReproductionListWidth, 19));
    // The engine counts the rows for this total, so this layout needs no LOC:RECORDS variable.
    Band closing(BandKind::ClosingFooter, 5,
                 {line(0, 0, kReproductionListWidth, 0), text(3, 1, "Records Printed:"), countTotal(25, 1, "n13", 25)});
    // The list has no date stamp; its page number follows the caption.
    Band footer(BandKind::PageFooter, 10,
                {line(0, 0, kReproductionListWidth, 0), text(166, 1, "Page:"), pageNumber(177, 1, "N3", 8)});
    l.bands = {header, row, closing, footer};
    return l;
}

// The title and the three service headings by the service option.
void setTitles(ReportVariables& vars, const std::string& flockName, std::uint8_t kind)
{
    // Both layouts declare the variables set here through addListBands, so either report can use
    // this.
    vars.set("LOC:FLKNAME", flockName);
    // An option other than 1 or 2 leaves the title and the three service headings blank; the
    // columns under them are still printed.
    const char* title = kind == 1 ? "Reproduction List - 1st, 2nd and Last Services"
                        : kind == 2 ? "Reproduction List - Last 3 Services"
                                    : "";
    const char* first[] = {"1st Serv", "2nd Serv", "Last Serv"};
    vars.set("LOC:HEAD01", std::string(title));
    // Option 1 gives LAR:HDRSTR_1 to LAR:HDRSTR_3 the texts "1st Serv", "2nd Serv" and "Last
    // Serv"; option 2 gives all three "Serv Date".
    for (int i = 0; i < 3; ++i)
        vars.set("LAR:HDRSTR_" + std::to_string(i + 1),
                 std::string(kind == 1 ? first[i] : kind == 2 ? "Serv Date" : ""));
}

// The hand-driven list: the headings stand 1 mm lower and the mass, score
// and recommended sire further right.
constexpr Cell kListFirstRow[] = {
    {1, 8, "WRK1:FLKNUMB", "n_5", HAlign::Left},       {9, 22, "WRK1:IDENNUMB", "s14"},
    {32, 13, "WRK1:DATEAGE", "s8"},                   {46, 14, "WRK1:PRODGROUP", "s8"},
    {61, 15, "WRK1:MATDATE1", "d05B"},                {77, 16, "WRK1:MATDATE2", "d05B"},
    {94, 13, "WRK1:MATDATE3", "d05B"},                {108, 7, "WRK1:NOSERVICES", "n3", HAlign::Centre},
    {116, 13, "WRK1:OESDATE1", "d05B"},               {130, 13, "WRK1:PRJWEANDATE", "d05B"},
    {143, 14, "WRK1:DAYSLACTAT", "n6B", HAlign::Right}, {158, 10, "WRK1:WEIGHT", "n5.1B", HAlign::Right},
    {169, 8, "WRK1:CONDSCORE", "n3.1B", HAlign::Right},
};
// The same fields in the same order as kSecondRow. Days in lamb is 10 wide here instead of 8,
// which moves the recommended sire to 158, and 158 + 27 again ends on 185.
constexpr Cell kListSecondRow[] = {
    {1, 8, "WRK1:LACTNUMB", "n2", HAlign::Left},        {9, 22, "WRK1:SIREIDEN", "s14"},
    {32, 13, "WRK1:VWPENDDATE", "d05B"},                {46, 14, "WRK1:FEEDGROUP", "s8"},
    {61, 15, "WRK1:SIREIDEN1", "s14"},                   {77, 16, "WRK1:SIREIDEN2", "s14"},
    {94, 13, "WRK1:SIREIDEN3", "s14"},                   {110, 5, "WRK1:PREGSTATUS", "s1", HAlign::Centre},
    {116, 13, "WRK1:OESDATE2", "d05B"},                 {130, 13, "WRK1:EXPLAMBDATE", "d05B"},
    {143, 4, "WRK1:LACTSTATUS", "s1", HAlign::Centre},  {147, 10, "WRK1:DAYSINLAMB", "n_4B", HAlign::Right},
    {158, 27, "WRK1:BULLIDEN", "s14"},
};

constexpr Heading kListFirst[] = {{1, "Flk"},      {9, "Animal"},   {31, "Lamb Date"}, {46, "Prod Grp"},
                                  {109, "Srv"},    {120, "Last 2"}, {131, "Wean On"},  {150, "DL"},
                                  {160, "Mass"},   {171, "CS"}};
constexpr Heading kListSecond[] = {{1, "Lct"},     {9, "Sire"},     {32, "VWP End"}, {46, "Feed Grp"},
                                   {66, "Ram"},    {81, "Ram"},     {98, "Ram"},     {110, "PS"},
                                   {120, "Heats"}, {132, "Due On"}, {143, "LS"},     {150, "DiL"},
                                   {158, "Recom. Sire"}};

ReportLayout makeListLayout()
{
    ReportLayout l = ReportLayout::a4("PrintReproductionList");
    Band header(BandKind::PageHeader, 20);
    // The band is named because the report's loop looks it up and prints it by that name.
    Band row(BandKind::Detail, 9, {}, -1, "row");
    addListBands(l, {13, kListFirst, kListSecond, {{{60, 16}, {76, 17}, {93, 15}}}, kListFirstRow,
                     kListSecondRow},
                 header, row);
    // These are appended once addListBands has assigned the list of variables. The row's field
    // names are among them because the loop hands the row's values to the band as variables.
    l.variables.push_back("LOC:RECORDS");
    for (const std::string& name : bandFieldNames(row, dict::WRKTAB01::decl())) l.variables.push_back(name);
    // An ordinary detail band, printed by the report itself after the last row, and so it is there
    // for an empty table too.
    Band count(BandKind::Detail, 6, {}, -1, "count");
    count.controls = {line(0, 0, kReproductionListWidth, 0), text(3, 1, "Records Printed:"),
                      field(25, 1, "LOC:RECORDS", "n13", 25), line(0, 5, kReproductionListWidth, 5)};
    l.bands = {header, row, count, registerPageFooter(kReproductionListWidth, 167)};
    return l;
}

}  // namespace

const ReportLayout& reproductionListLayout()
{
    // Built on the first call and shared by later ones, so the reference that is returned stays
    // valid for the whole run of the program.
    static const ReportLayout layout = withWholeIdentities(withWholeColumns(makeListLayout()));
    return layout;
}

Response PrintReproductionList(DataContext& ctx, ReportHost& host, std::uint16_t flock, std::uint8_t option,
                               Date today)
{
    constexpr const char* procedure = "PrintReproductionList";
    const ReportLayout& layout = reproductionListLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    setTitles(vars, flockNameText(ctx, procedure, flock), option);
    // The number of rows in the table is taken before the run and handed to it; the printed total
    // is counted separately in the loop.
    const std::int64_t rows = ctx.access<dict::WRKTAB01>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().access<dict::WRKTAB01>();
        // The lookup is dereferenced without a test and relies on makeListLayout having named a
        // band "row". It is taken from the finished layout, the one that is printed.
        const Band& row = *layout.band("row");
        std::int64_t printed = 0;
        run.walk(work.manager(), dict::WRK1::STRSORTK, 2, [&] {
            // Leaving before the row is bound and counted keeps LOC:RECORDS equal to the number of
            // rows printed, even if the walk ends early.
            if (!run.step()) return false;
            // The values must be in the variables before the band is printed, as the next row
            // overwrites them.
            setBandFields(vars, row, dict::WRKTAB01::decl(), &work.rec());
            run.print("row");
            ++printed;
            return true;
        });
        vars.set("LOC:RECORDS", printed);
        run.print("count");
        run.endPage();
    });
}

const ReportLayout& reproductionListStandardLayout()
{
    static const ReportLayout layout = withWholeIdentities(withWholeColumns(makeReproductionListLayout()));
    return layout;
}

Response PrintReproductionListStandard(DataContext& ctx, ReportHost& host, std::uint16_t flock, std::uint8_t kind,
                                       Date today)
{
    // The flock's name is looked up before the report is set up, under the name of this procedure.
    const std::string flockName = flockNameText(ctx, kReproductionListProcedure, flock);
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    // An order but no filter: every row of the work table belongs to the list, so the caller fills
    // it with the wanted females beforehand.
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(reproductionListStandardLayout(), std::move(view), haltingReads());
    report.setToday(today);
    setTitles(report.variables(), flockName, kind);
    return report.run(ctx, host);
}

}  // namespace vlk::reports
