/*
 * Prints the reproduction list, a block of two lines and a remark for each row of WRKTAB01, in
 * STRSORTK order. The two cell tables give the fields of the block, and the layout adds captions
 * that stand above them at positions of their own. `kind` changes only the title and the captions
 * of the three service dates, so the caller must already have put the dates that suit it into the
 * rows.
 */
#include "reports/reproductionlist.h"

#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/viewreport.h"
#include "reports/flockname.h"
#include "reports/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr const char* kProcedure = "PrintReproductionListStandard";
constexpr double kWidth = 185;

// One printed field of the block: where it starts, how wide it is, which dictionary field it shows
// and in which picture. Entries that give no alignment are set to the left.
struct Cell {
    double x;
    double width;
    const char* field;
    const char* picture;
    HAlign align = HAlign::Left;
};

// The first line of the block. Up to x 108 its cells share their positions with the second line,
// so one caption stands over the other: the lamb date at 32 is above WRK1:VWPENDDATE, also at 32.
constexpr Cell kFirstRow[] = {
    {1, 6, "WRK1:FLKNUMB", "n2", HAlign::Left},       {7, 25, "WRK1:IDENNUMB", "s14"},
    {32, 14, "WRK1:DATEAGE", "s8"},                   {46, 15, "WRK1:PRODGROUP", "s8"},
    {61, 16, "WRK1:MATDATE1", "d05B"},                {77, 17, "WRK1:MATDATE2", "d05B"},
    {94, 14, "WRK1:MATDATE3", "d05B"},                {108, 8, "WRK1:NOSERVICES", "n3", HAlign::Centre},
    {116, 14, "WRK1:OESDATE1", "d05B"},               {130, 13, "WRK1:PRJWEANDATE", "d05B"},
    {143, 10, "WRK1:DAYSLACTAT", "n6B", HAlign::Right}, {167, 10, "WRK1:WEIGHT", "n5.1B", HAlign::Right},
    {178, 7, "WRK1:CONDSCORE", "n3.1B", HAlign::Right},
};
// Past x 143 the second line goes its own way, because the recommended sire needs 30 and runs from
// 155 to the right edge at 185.
constexpr Cell kSecondRow[] = {
    {1, 6, "WRK1:LACTNUMB", "n2", HAlign::Left},        {7, 25, "WRK1:SIREIDEN", "s14"},
    {32, 14, "WRK1:VWPENDDATE", "d05B"},                {46, 15, "WRK1:FEEDGROUP", "s8"},
    {61, 16, "WRK1:SIREIDEN1", "s8"},                   {77, 17, "WRK1:SIREIDEN2", "s8"},
    {94, 14, "WRK1:SIREIDEN3", "s8"},                   {110, 6, "WRK1:PREGSTATUS", "s1", HAlign::Centre},
    {116, 14, "WRK1:OESDATE2", "d05B"},                 {130, 13, "WRK1:EXPLAMBDATE", "d05B"},
    {143, 4, "WRK1:LACTSTATUS", "s1", HAlign::Centre},  {147, 8, "WRK1:DAYSINLAMB", "n3B", HAlign::Right},
    {155, 30, "WRK1:BULLIDEN", "s14"},
};

ReportLayout makeLayout()
{
    ReportLayout l = ReportLayout::a4(kProcedure);
    l.variables = {"LOC:FLKNAME", "LOC:HEAD01", "LAR:HDRSTR_1", "LAR:HDRSTR_2", "LAR:HDRSTR_3"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 1, "LOC:FLKNAME", "s40", kWidth).withFont(titleFont()).centred(),
        field(1, 7, "LOC:HEAD01", "s80", 128).withFont(titleFont()),
    };
    // The first pair is written out as `std::pair` to give the braced list its element type;
    // without it the loop would not compile.
    for (auto [x, title] : {std::pair{1.0, "Flk"}, {7.0, "Animal"}, {32.0, "Lamb Date"}, {46.0, "Prod Grp"},
                            {109.0, "Srv"}, {120.0, "Last 2"}, {133.0, "Dry On"}, {148.0, "DL"}, {169.0, "Mass"},
                            {180.0, "CS"}})
        header.controls.push_back(text(x, 12, title));
    // These three captions are variables because they depend on `kind`. They stand over
    // WRK1:MATDATE1 to WRK1:MATDATE3, whose fields start at 61, 77 and 94.
    header.controls.push_back(field(60, 12, "LAR:HDRSTR_1", "s9", 15).centred());
    header.controls.push_back(field(76, 12, "LAR:HDRSTR_2", "s9", 16).centred());
    header.controls.push_back(field(93, 12, "LAR:HDRSTR_3", "s9", 15).centred());
    for (auto [x, title] : {std::pair{1.0, "Lct"}, {7.0, "Sire"}, {32.0, "VWP End"}, {46.0, "Feed Grp"},
                            {64.0, "Bull"}, {80.0, "Bull"}, {98.0, "Bull"}, {110.0, "PS"}, {120.0, "Heats"},
                            {132.0, "Due On"}, {143.0, "LS"}, {148.0, "DiL"}, {155.0, "Recom. Srv. Sire"}})
        header.controls.push_back(text(x, 15, title));
    header.controls.push_back(line(0, 19, kWidth, 19));

    Band row(BandKind::Detail, 9);
    row.controls.push_back(line(0, 0, kWidth, 0));
    // The lines of the block are at y 1 and y 5, below the rule at 0. The remark starts at 9, the
    // band's own height, and grows from there.
    for (const Cell& c : kFirstRow) row.controls.push_back(field(c.x, 1, c.field, c.picture, c.width).aligned(c.align));
    for (const Cell& c : kSecondRow) row.controls.push_back(field(c.x, 5, c.field, c.picture, c.width).aligned(c.align));
    row.controls.push_back(field(1, 9, "WRK1:Remarks", "", 183).growing());
    Band closing(BandKind::ClosingFooter, 5,
                 {line(0, 0, kWidth, 0), text(3, 1, "Records Printed:"), countTotal(25, 1, "n13", 25)});
    // The list has no date stamp; its page number follows the caption.
    Band footer(BandKind::PageFooter, 10, {line(0, 0, kWidth, 0), text(170, 1, "Page:"), pageNumber(177, 1, "N3", 8)});
    l.bands = {header, row, closing, footer};
    return l;
}

}  // namespace

const ReportLayout& reproductionListStandardLayout()
{
    static const ReportLayout layout = makeLayout();
    return layout;
}

Response PrintReproductionListStandard(DataContext& ctx, ReportHost& host, std::uint16_t flock, std::uint8_t kind,
                                       Date today)
{
    const std::string flockName = flockNameText(ctx, kProcedure, flock);
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(reproductionListStandardLayout(), std::move(view), haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:FLKNAME", flockName);
    // A `kind` other than 1 or 2 still prints every row, but with an empty title and no captions
    // over the service dates.
    const char* title = kind == 1 ? "Reproduction List - 1st, 2nd and Last Services"
                        : kind == 2 ? "Reproduction List - Last 3 Services"
                                    : "";
    const char* first[] = {"1st Serv", "2nd Serv", "Last Serv"};
    vars.set("LOC:HEAD01", std::string(title));
    // With `kind` 1, LAR:HDRSTR_1 to LAR:HDRSTR_3 read "1st Serv", "2nd Serv" and "Last Serv";
    // with 2 all three read "Serv Date".
    for (int i = 0; i < 3; ++i)
        vars.set("LAR:HDRSTR_" + std::to_string(i + 1),
                 std::string(kind == 1 ? first[i] : kind == 2 ? "Serv Date" : ""));
    return report.run(ctx, host);
}

}  // namespace vlk::reports
