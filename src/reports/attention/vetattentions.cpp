/*
 * Prints two landscape lists from WRKTAB01, both in STRSORTK order and both laid out from a table
 * of headed columns. PrintAttentionsPPE leaves the reading to a view report and hooks into the
 * rows to count distinct animals. PrintAttentionsVET walks the rows itself: it copies each record
 * into the report variables, prints the bands by name and counts the categories for a summary at
 * the end. Category codes, summary captions and counter variables are tied together by position
 * alone, so a change to one needs the matching change in the others.
 */
#include "reports/attention/vetattentions.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <set>
#include <span>
#include <string>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/viewreport.h"
#include "reports/attention/attentionlists.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "reports/common/headedcolumns.h"
#include "reports/registers/registerparts.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// The last field of both column tables ends exactly on this width: 262 + 8 in the PPE table and
// 257 + 13 in the VET table. A wider column has to take its room from its neighbours.
constexpr double kWidth = 270;

// An entry gives the upper caption and its x, the lower caption and its x, then the field with its
// x, picture and width. Notes has a null field: it is a heading over the space left free from 216
// to the re-check column at 262.
constexpr HeadedColumn kPPEColumns[] = {
    {"", 0, "Identity No.", 1, "WRK1:IDENNUMB", 1, "s14", 24},
    {"", 0, "P Grp", 26, "WRK1:PRODGROUP", 26, "s8", 14},
    {"Theave", 39, "Age", 41, "WRK1:AGEATLAMB", 41, "n3B", 6},
    {"", 0, "DL", 51, "WRK1:DAYSLACTAT", 48, "n4B", 9},
    {"Last", 64, "Lamb Date", 60, "WRK1:LAMBDATE", 58, "d06B", 16},
    {"", 0, "LN", 75, "WRK1:LACTNUMB", 75, "n2B", 6},
    {"(Heat)", 88, "Mating", 88, "WRK1:MATEHEATDATE", 83, "s10", 17},
    {"", 0, "Serv. Sire", 101, "WRK1:BULLIDEN", 101, "s8", 14},
    {"Imp", 117, "Cde", 117, "WRK1:SYSCODE10", 116, "s3", 6},
    {"No,", 123, "Srv", 123, "WRK1:NOSERVICES", 123, "n2B", 5},
    {"Est", 132, "DiL", 132, "WRK1:MATEHEATDAYS", 129, "s6", 13},
    {"Fert", 142, "Sts", 142, "WRK1:FERTSTATUS", 143, "s1", 5},
    {"", 0, "Dyst", 149, "WRK1:SYSCODE01", 149, "s3", 7},
    {"Utr", 158, "Sts", 157, "WRK1:SYSCODE02", 157, "s3", 8},
    {"Right Ovary Status", 165, "CL", 167, "WRK1:SYSCODE08", 166, "s3", 7},
    {"", 0, "FOL", 174, "WRK1:SYSCODE06", 174, "s3", 7},
    {"", 0, "OVA", 182, "WRK1:SYSCODE04", 182, "s3", 7},
    {"Left Ovary Status", 191, "CL", 193, "WRK1:SYSCODE07", 192, "s3", 7},
    {"", 0, "FOL", 200, "WRK1:SYSCODE05", 200, "s3", 7},
    {"", 0, "OVA", 207, "WRK1:SYSCODE03", 208, "s3", 7},
    {"", 0, "Notes", 216, nullptr, 0, nullptr, 0},
    {"Re-", 263, "Chk", 263, "WRK1:SYSCODE09", 262, "s3", 8},
};

// The SYSCODE fields stand under other headings here than in the PPE table: SYSCODE01 is the Imp
// code here and Dyst there, SYSCODE08 the left FOL here and the right CL there. An entry therefore
// cannot be carried from one table to the other by its caption.
constexpr HeadedColumn kVETColumns[] = {
    {"", 0, "Identity No.", 1, "WRK1:IDENNUMB", 1, "s14", 26},
    {"Att", 28, "Cat", 28, "WRK1:ATTCATEG", 28, "s3", 9},
    {"Est", 42, "DiL", 42, "WRK1:MATEHEATDAYS", 38, "s6", 13},
    {"No,", 53, "Srv", 52, "WRK1:NOSERVICES", 52, "n2B", 6},
    {"", 0, "P. Grp", 60, "WRK1:PRODGROUP", 60, "s8", 17},
    {"L", 79, "S", 79, "WRK1:LACTSTATUS", 78, "s1", 5},
    {"", 0, "DL", 89, "WRK1:DAYSLACTAT", 84, "n_4B", 10},
    {"", 0, "LN", 98, "WRK1:LACTNUMB", 96, "n2B", 6},
    {"", 0, "Mass", 104, "WRK1:WEIGHT", 104, "n4.1B", 7},
    {"", 0, "ADG", 119, "WRK1:ADG", 113, "n-7b", 13},
    {"", 0, "CS", 130, "WRK1:CONDSCORE", 128, "n3.1B", 7},
    {"(Heat)", 141, "Mating", 141, "WRK1:MATEHEATDATE", 136, "s10", 19},
    {"", 0, "Serv. Sire", 156, "WRK1:BULLIDEN", 156, "s8", 17},
    {"Imp", 175, "Cde", 175, "WRK1:SYSCODE01", 174, "s3", 8},
    {"Dyst", 184, "Cde", 184, "WRK1:SYSCODE02", 183, "s3", 8},
    {"Utr", 194, "Sts", 194, "WRK1:SYSCODE03", 192, "s3", 9},
    {"Right Ovary Sts", 204, "CL", 203, "WRK1:SYSCODE04", 202, "s3", 8},
    {"", 0, "FOL", 211, "WRK1:SYSCODE05", 211, "s3", 8},
    {"", 0, "OVA", 221, "WRK1:SYSCODE06", 220, "s3", 8},
    {"Left Ovary Sts", 233, "CL", 231, "WRK1:SYSCODE07", 229, "s3", 9},
    {"", 0, "FOL", 239, "WRK1:SYSCODE08", 239, "s3", 8},
    {"", 0, "OVA", 248, "WRK1:SYSCODE09", 248, "s3", 8},
    {"Re-", 257, "Chk", 257, "WRK1:SCDESC10", 257, "s6", 13},
};

// The ten categories in the order of their counters; a row of any other
// code counts only in the total.
constexpr std::array<const char*, 10> kCategories = {"1PD", "2PD", "3PD", "PPE", "FTR",
                                                    "NIC", "BOD", "HOD", "IRC", "MED"};
// Here y comes before x, the reverse of the argument order of text() and field(). A caption gets
// the width from x up to 252, so an x of 212 leaves it 40.
struct SummaryLine {
    double y;
    double x;
    const char* caption;
};
// Entry i shows counter i + 1: the first ten follow the order of kCategories, and the last is the
// total, which the print keeps in counts[10]. A new category needs its line before the total, its
// code in kCategories and a larger counts array.
constexpr SummaryLine kSummary[] = {
    {1, 212, "1st PD (1PD) Records Printed .:"},
    {5, 211, "2nd PD (2PD) Records Printed .:"},
    {9, 211, "3rd PD (3PD) Records Printed .:"},
    {13, 205, "Post Partum (PPE) Records Printed .:"},
    {17, 199, "Fertility Recheck (FTR) Records Printed .:"},
    {21, 208, "Not in Lamb (NiL) Records Printed .:"},
    {25, 196, "Breeding Overdue (BOD) Records Printed .:"},
    {29, 201, "Heat Overdue (HOD) Records Printed .:"},
    {33, 201, "Irregular Cycles (IRC) Records Printed .:"},
    {37, 194, "Medical Examination (MED) Records Printed .:"},
    {42, 221, "Total Records Printed .:"},
};

// Elements count from 1, so index 0 becomes LAR:RECORDS_1. The layout and the print both build the
// name here, which keeps the two spellings equal.
std::string counterName(std::size_t element)
{
    return "LAR:RECORDS_" + std::to_string(element);
}

// Both layouts pass the row band's own height as remarksY (4 and 5), so the remarks start just
// under the line of values and the band grows with them.
void addColumns(Band& header, Band& row, std::span<const HeadedColumn> columns, double topY, double remarksY)
{
    addHeadedColumns(header, row, columns, topY);
    row.controls.push_back(field(1, remarksY, "WRK1:Remarks", "", 268).growing());
}

ReportLayout makePPELayout()
{
    ReportLayout l = ReportLayout::a4("PrintAttentionsPPE", Orientation::Landscape);
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:RECORDS"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {field(0, 0, "LOC:HEAD00", "s80", kWidth).withFont(titleFont()).centred(),
                       field(2, 7, "LOC:HEAD01", "s80", 200).withFont(titleFont())};
    Band row(BandKind::Detail, 4);
    addColumns(header, row, kPPEColumns, 12, 4);
    header.controls.push_back(line(0, 19, kWidth, 19));
    Band separator(BandKind::Detail, 2, {line(0, 1, kWidth, 1)});
    Band closing(BandKind::ClosingFooter, 5,
                 {text(224, 0, "Records Printed .:", 23), field(247, 0, "LOC:RECORDS", "n13", 23),
                  line(0, 4, kWidth, 4)});
    l.bands = {header, row, separator, closing, workTablePageFooter(Orientation::Landscape)};
    return l;
}

ReportLayout makeVETLayout()
{
    ReportLayout l = ReportLayout::a4("PrintAttentionsVET", Orientation::Landscape);
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    Band header(BandKind::PageHeader, 19);
    header.controls = {field(0, 0, "LOC:HEAD00", "s128", kWidth).withFont(titleFont()).centred(),
                       field(2, 6, "LOC:HEAD01", "s80", 200).withFont(titleFont())};
    Band row(BandKind::Detail, 5, {}, -1, "row");
    addColumns(header, row, kVETColumns, 11, 5);
    header.controls.push_back(line(0, 18, kWidth, 18));
    // PrintAttentionsVET fills these variables from the record before it prints the row band. The
    // names are gathered from the finished band, so this has to come after addColumns.
    for (const std::string& name : bandFieldNames(row, dict::WRKTAB01::decl())) l.variables.push_back(name);
    Band summary(BandKind::Detail, 48, {}, -1, "summary");
    for (std::size_t i = 0; i < std::size(kSummary); ++i) {
        const SummaryLine& s = kSummary[i];
        summary.controls.push_back(text(s.x, s.y, s.caption, 252 - s.x));
        // Clear of the captions, the longest of which reaches past x 252.
        summary.controls.push_back(field(254, s.y, counterName(i + 1), "n6", 12));
        l.variables.push_back(counterName(i + 1));
    }
    summary.controls.push_back(line(0, 47, kWidth, 47));
    l.bands = {header, row, separatorBand(kWidth), summary, registerPageFooter(kWidth, 250)};
    return l;
}

}  // namespace

const ReportLayout& attentionsPPELayout()
{
    static const ReportLayout layout = withWholeColumns(makePPELayout());
    return layout;
}

const ReportLayout& attentionsVETLayout()
{
    static const ReportLayout layout = withWholeColumns(makeVETLayout());
    return layout;
}

Response PrintAttentionsPPE(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t /*unused*/,
                            std::uint8_t kind, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(attentionsPPELayout(), std::move(view), haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string(kind == 1   ? "Post Partum (Speculum) Examination Attention List"
                                       : kind == 2 ? "Fertility Recheck Examination Attention List"
                                                   : ""));
    vars.set("LOC:HEAD01", attentionWindowLine(first, second));
    // Set before the run so that the closing band shows 0 when there are no rows to call the
    // handler below.
    vars.set("LOC:RECORDS", std::int64_t{0});
    // An animal with several entries prints each of them but counts once.
    std::set<std::int64_t> animals;
    // Inserting an animal already in the set leaves the size alone: rows for animals 5, 5 and 9
    // give 1, 1 and 2. The variable is renewed at each row, so it holds the final count when the
    // closing band prints. std::get throws unless ANIMNUMB is held as a 64-bit integer.
    report.onRow([&](const TableView& row, ReportVariables& v) {
        const FieldValue animal = row.field(dict::WRK1::ANIMNUMB);
        animals.insert(std::get<std::int64_t>(animal));
        v.set("LOC:RECORDS", static_cast<std::int64_t>(animals.size()));
    });
    return report.run(ctx, host);
}

Response PrintAttentionsVET(DataContext& ctx, ReportHost& host, Date first, Date second, Date today)
{
    const ReportLayout& layout = attentionsVETLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string("Combined VET Visit Animal Attention List"));
    vars.set("LOC:HEAD01", attentionWindowLine(first, second));
    const std::int64_t rows = ctx.access<dict::WRKTAB01>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        // Slots 0 to 9 match kCategories and slot 10 is the total. Rows with 1PD, PPE and an
        // unlisted code leave 1 in slots 0 and 3, and 3 in slot 10.
        std::array<std::int64_t, 11> counts{};
        auto work = run.context().access<dict::WRKTAB01>();
        const Band& row = *layout.band("row");
        run.walk(work.manager(), dict::WRK1::STRSORTK, 1, [&] {
            // The step comes first, so a row at which it returns false is neither printed nor
            // counted.
            if (!run.step()) return false;
            const dict::WRK1::Record& r = work.rec();
            // The bands show what the variables hold when they are printed, so the record has to
            // be copied in before the row band.
            setBandFields(vars, row, dict::WRKTAB01::decl(), &r);
            run.print("row");
            run.print("separator");
            ++counts[10];
            for (std::size_t i = 0; i < kCategories.size(); ++i)
                if (r.ATTCATEG == kCategories[i]) ++counts[i];
            return true;
        });
        for (std::size_t i = 0; i < counts.size(); ++i) vars.set(counterName(i + 1), counts[i]);
        run.print("summary");
        run.endPage();
    });
}

}  // namespace vlk::reports
