/*
 * Prints the logs from the WRKTAB01 rows the caller has filled. Each Print function picks its
 * layout and heading texts and passes both to runLog, which reads the table in sort-string order
 * and runs the report. The layouts come from three builders: one for the change logs, one for the
 * mating errors and one for the two import logs. A layout is built at its first use and shared by
 * later runs, so what differs between runs, such as the title, travels in the LOC: variables and
 * not in the layout.
 */
#include "reports/registers/batchlogs.h"
#include "reports/common/wholecolumns.h"

#include <utility>
#include <vector>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

// The last columns are sized to end here: 94 + 91, 29 + 156 and 28 + 157 each make 185.
constexpr double kWidth = 185;

FontSpec bold(double points, bool underline = true)
{
    FontSpec f;
    f.pointSize = points;
    f.bold = true;
    f.underline = underline;
    return f;
}

// The date of printing and the page number; the import and error logs draw
// a line over them.
Band logFooter(bool ruled)
{
    Band b = workTablePageFooter();
    // The line is put into this function's own copy of the footer, at its top edge, so the change
    // logs' footer stays without it.
    if (ruled) b.controls.insert(b.controls.begin(), line(0, 0, kWidth, 0));
    return b;
}

using Headings = std::vector<std::pair<double, const char*>>;

// A change log: the old value heads each group of the animals it held.
struct ChangeLog {
    const char* procedure;
    const char* caption;          // "Original Group:"
    std::vector<Control> oldValue;   // what follows the caption
    Headings headings;
    std::vector<Control> line;
};

// Takes its argument by value because it restyles the old-value controls and moves the row's
// fields away. The column titles sit in the group heading, so they come again under each old
// value.
ReportLayout makeChangeLog(ChangeLog c)
{
    ReportLayout l = ReportLayout::a4(c.procedure);
    l.header = {10, 10, kWidth, 10};
    l.body = {10, 20, kWidth, 250};
    l.variables = {"LOC:HEAD00"};
    // The break is on GRPBREAK while the heading prints PRODGROUP and SCDESC01, so the rows must
    // carry one GRPBREAK for each old value, and the sort string must keep its rows together.
    l.groups = {{"WRK1:GRPBREAK", false}};
    Band header(BandKind::PageHeader, 10, {field(0, 2, "LOC:HEAD00", "s80", kWidth).withFont(titleFont()).centred()});
    Band groupHead(BandKind::GroupHeader, 11, {}, 0);
    groupHead.controls.push_back(text(1, 1, c.caption).withFont(bold(10)));
    for (Control& v : c.oldValue) groupHead.controls.push_back(v.withFont(bold(10)));
    for (auto [x, title] : c.headings) groupHead.controls.push_back(text(x, 6, title));
    groupHead.controls.push_back(line(0, 10, kWidth, 10));
    Band row(BandKind::Detail, 4, std::move(c.line));
    Band groupFoot(BandKind::GroupFooter, 2, {line(0, 1, kWidth, 1)}, 0);
    l.bands = {header, groupHead, row, groupFoot, logFooter(false)};
    return l;
}

// There are no groups here, so the column titles stand in the page header, which is 15 high
// instead of 10. The body gives up the same 5: 25 + 245 ends at 270, as 20 + 250 does in the
// change logs.
ReportLayout makeMatingsErrorLog()
{
    ReportLayout l = ReportLayout::a4("PrintBatchMatingsErrorLog");
    l.header = {10, 10, kWidth, 15};
    l.body = {10, 25, kWidth, 245};
    l.variables = {"LOC:HEAD00"};
    Band header(BandKind::PageHeader, 15,
                {field(0, 1, "LOC:HEAD00", "s80", kWidth).withFont(titleFont()).centred(), text(2, 10, "Identity"),
                 text(27, 10, "Error Message"), line(0, 14, kWidth, 14)});
    Band row(BandKind::Detail, 4,
             {field(1, 0, "WRK1:IDENNUMB", "s14", 24), field(26, 0, "WRK1:Remarks", "", 155).growing()});
    l.bands = {header, row, logFooter(true)};
    return l;
}

// The flag chooses the procedure name, the titles and the row; the sizes of the header and body
// areas stay as a4 sets them.
ReportLayout makeImportLog(bool fromReaders)
{
    ReportLayout l = ReportLayout::a4(fromReaders ? "PrintImportErrorLogCon" : "PrintImportErrorLog");
    // LOC:HEAD03, the import file, is declared for both logs, but only the readers' header has a
    // field for it.
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:HEAD03"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {field(0, 1, "LOC:HEAD00", "s80", kWidth).withFont(bold(12)).centred()};
    Band row;
    if (fromReaders) {
        for (Control c : {text(2, 10, "Sender .:"), field(15, 9, "LOC:HEAD01", "s24", 47).withFont(bold(10)),
                          text(64, 10, "Version .:"), field(77, 9, "LOC:HEAD02", "s8", 16).withFont(bold(10)),
                          field(94, 10, "LOC:HEAD03", "s148", 91), text(2, 15, "Identity Number"),
                          text(29, 15, "Error Message")})
            header.controls.push_back(c);
        // A message and a refused record whole: a long one wraps in its column.
        row = Band(BandKind::Detail, 4,
                   {field(2, 0, "WRK1:IDENNUMB", "s14", 26), field(29, 0, "WRK1:ERRORMSG", "s125", 156).growing()});
    } else {
        // The titles take two lines, at 12 and 16, because each row has two: the identity and
        // message, then the line number and the record as imported.
        for (Control c : {text(1, 7, "Sender .:"), field(14, 7, "LOC:HEAD01", "s24", 51).withFont(bold(10)),
                          text(66, 7, "Version .:"), field(79, 7, "LOC:HEAD02", "s8", 30).withFont(bold(10)),
                          text(2, 12, "Identity Number"), text(28, 12, "Error Message"), text(15, 16, "Line No."),
                          text(28, 16, "Raw Imported File Record")})
            header.controls.push_back(c);
        // The line number comes in ANIMNUMB. The second line starts at 4, and the rule at 8 parts
        // one error from the next.
        row = Band(BandKind::Detail, 9,
                   {field(2, 0, "WRK1:IDENNUMB", "s14", 26), field(4, 4, "WRK1:ANIMNUMB", "n13", 20),
                    field(28, 0, "WRK1:ERRORMSG", "s125", 157).growing(),
                    field(28, 4, "WRK1:ERRORLINE", "s125", 157).growing(),
                    line(0, 8, kWidth, 8)});
    }
    header.controls.push_back(line(0, 19, kWidth, 19));
    l.bands = {header, row, logFooter(true)};
    return l;
}

// No filter is set on the view, so the table must hold this log's rows and no others.
Response runLog(DataContext& ctx, ReportHost& host, const ReportLayout& layout, Date today,
                std::vector<std::pair<const char*, std::string>> values)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    // Set before the run, since the first page's header already prints them.
    for (auto& [name, value] : values) report.variables().set(name, std::move(value));
    return report.run(ctx, host);
}

// Leading blanks removed and cut to `n`, as the heading holds it.
std::string headed(std::string_view text, std::size_t n)
{
    // Blanks go first and the cut comes after, so they use up none of the n characters: "  ABC"
    // cut to 2 gives "AB". Text of blanks alone gives an empty string.
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return std::string(t.substr(0, n));
}

}  // namespace

// The old group is read from PRODGROUP and SCDESC01, the new one from FEEDGROUP and SCDESC02. The
// static is built at the first call and lives to the end of the program, so the reference stays
// valid; the other layout functions here do the same.
const ReportLayout& batchGroupChangesLayout()
{
    static const ReportLayout layout = withWholeColumns(makeChangeLog({
        "PrintBatchGroupChanges",
        "Original Group:",
        // A group code of eight wide letters narrows to its place rather than losing its last ones.
        {field(29, 1, "WRK1:PRODGROUP", "s8", 21).narrowedToFit(), field(51, 1, "WRK1:SCDESC01", "s68", 134)},
        {{2, "Animal Identity"}, {27, "Name"}, {86, "Herd"}, {95, "New Group"}, {111, "Description"},
         {167, "Change Date"}},
        // A long name or description wraps in its column rather than losing its end.
        {field(1, 0, "WRK1:IDENNUMB", "s14", 25), field(27, 0, "WRK1:NAME", "s65", 55).growing(),
         field(84, 0, "WRK1:FLKNUMB", "n_6", 10), field(95, 0, "WRK1:FEEDGROUP", "s8", 15).narrowedToFit(),
         field(111, 0, "WRK1:SCDESC02", "s68", 55).growing(), field(168, 0, "WRK1:LAMBDATE", "d06B", 17)},
    }));
    return layout;
}

// The same work fields carry flock numbers here: the old one in PRODGROUP, the new one in
// FEEDGROUP.
const ReportLayout& flockNumberChangesLayout()
{
    static const ReportLayout layout = withWholeColumns(makeChangeLog({
        "PrintFlockNumberChanges",
        "Original Flock:",
        {field(27, 1, "WRK1:PRODGROUP", "s5", 10), field(38, 1, "WRK1:SCDESC01", "s68", 147)},
        {{2, "Animal Identity"}, {26, "Name"}, {103, "New Flock"}, {119, "Name"}},
        {field(1, 0, "WRK1:IDENNUMB", "s14", 24), field(25, 0, "WRK1:NAME", "s65", 67).growing(),
         field(107, 0, "WRK1:FEEDGROUP", "s5", 12), field(119, 0, "WRK1:SCDESC02", "s68", 61).growing()},
    }));
    return layout;
}

const ReportLayout& batchWisAChangesLayout()
{
    static const ReportLayout layout = withWholeColumns(makeChangeLog({
        "PrintBatchWisAChanges",
        "Original Where-is-Animal:",
        // A code of three wide letters narrows to its place, as the group log's does.
        {field(45, 1, "WRK1:PRODGROUP", "s3", 7).narrowedToFit(), field(52, 1, "WRK1:SCDESC01", "s68", 133)},
        {{2, "Animal Identity"}, {26, "Name"}, {97, "Herd"}, {107, "New WisA"}, {123, "Description"}},
        {field(1, 0, "WRK1:IDENNUMB", "s14", 24), field(25, 0, "WRK1:NAME", "s65", 67).growing(),
         field(94, 0, "WRK1:FLKNUMB", "n_6", 10), field(107, 0, "WRK1:FEEDGROUP", "s8", 16),
         field(123, 0, "WRK1:SCDESC02", "s68", 61).growing()},
    }));
    return layout;
}

const ReportLayout& batchMatingsErrorLogLayout()
{
    static const ReportLayout layout = withWholeColumns(makeMatingsErrorLog());
    return layout;
}

const ReportLayout& importErrorLogLayout()
{
    static const ReportLayout layout = withWholeColumns(makeImportLog(false));
    return layout;
}

const ReportLayout& importErrorLogConLayout()
{
    static const ReportLayout layout = withWholeColumns(makeImportLog(true));
    return layout;
}

// The title is cut to 80 to suit the s80 field that prints it; a shorter one passes whole.
Response PrintBatchGroupChanges(DataContext& ctx, ReportHost& host, const std::string& title, Date today)
{
    return runLog(ctx, host, batchGroupChangesLayout(), today, {{"LOC:HEAD00", title.substr(0, 80)}});
}

Response PrintFlockNumberChanges(DataContext& ctx, ReportHost& host, Date today)
{
    return runLog(ctx, host, flockNumberChangesLayout(), today, {{"LOC:HEAD00", "Flock Number Changes"}});
}

Response PrintBatchWisAChanges(DataContext& ctx, ReportHost& host, const std::string& title, Date today)
{
    return runLog(ctx, host, batchWisAChangesLayout(), today, {{"LOC:HEAD00", title.substr(0, 80)}});
}

Response PrintBatchMatingsErrorLog(DataContext& ctx, ReportHost& host, Date today)
{
    return runLog(ctx, host, batchMatingsErrorLogLayout(), today, {{"LOC:HEAD00", "Batch Matings Error Log"}});
}

Response PrintImportErrorLog(DataContext& ctx, ReportHost& host, const ImportLogHeading& heading, Date today)
{
    return runLog(ctx, host, importErrorLogLayout(), today,
                  {{"LOC:HEAD00", heading.title.substr(0, 80)},
                   {"LOC:HEAD01", headed(heading.sender, 24)},
                   {"LOC:HEAD02", headed(heading.version, 8)}});
}

// A heading with no file sets LOC:HEAD03 to an empty text. The title, unlike the three other
// values, keeps its leading blanks.
Response PrintImportErrorLogCon(DataContext& ctx, ReportHost& host, const ImportLogHeading& heading, Date today)
{
    return runLog(ctx, host, importErrorLogConLayout(), today,
                  {{"LOC:HEAD00", heading.title.substr(0, 80)},
                   {"LOC:HEAD01", headed(heading.sender, 24)},
                   {"LOC:HEAD02", headed(heading.version, 8)},
                   {"LOC:HEAD03", heading.file ? headed(*heading.file, 148) : std::string()}});
}

}  // namespace vlk::reports
