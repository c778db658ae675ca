/*
 * Prints pairs of identity and message as a simple two-column list. The overload that takes a
 * vector sorts its own copy and then passes it on through the overload that is fed by a callback,
 * so the printing is written once. There the heading, file and footnote are set before the run,
 * and the two entry variables are set afresh before each print of the entry band.
 */
#include "reports/notifications/notificationimporterrors.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>

#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"

namespace vlk::reports {

namespace {

constexpr const char* kProcedure = "PrintNotificationImportErrorLog";
// The message column is derived from this width: it starts at 36 and so gets 185 - 36 = 149.
constexpr double kWidth = 185;

ReportLayout makeLayout()
{
    ReportLayout l = ReportLayout::a4(kProcedure);
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:IDENNUMB", "LOC:MESSAGE", "LOC:FOOTNOTE"};
    // The page's header area is 20 mm high.
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 1, "LOC:HEAD00", "s80", kWidth).withFont(titleFont()).centred(),
        // The import file's whole path, wrapped: cut, it named another file.
        field(2, 7, "LOC:HEAD01", "", kWidth - 2).growing(),
        text(2, 13, "Iden. Number", 30),
        text(36, 13, "Error Message", 60),
        line(0, 18, kWidth, 18),
    };
    // A message wraps in its column: one cut there could end inside a date
    // or a number and print another one.
    Band entry(BandKind::Detail, 5,
               {field(2, 0, "LOC:IDENNUMB", "s15", 32), field(36, 0, "LOC:MESSAGE", "", kWidth - 36).growing()}, -1,
               "entry");
    Band footer = handDrivenPageFooter();
    footer.controls.push_back(field(45, 1, "LOC:FOOTNOTE", "s40", 95).centred());
    l.bands = {header, entry, footer};
    return l;
}

}  // namespace

// Built on the first call and kept, so the reference stays valid for the rest of the program.
const ReportLayout& notificationImportErrorLogLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLayout());
    return layout;
}

Response PrintNotificationImportErrorLog(DataContext& ctx, ReportHost& host, const std::string& title,
                                         const std::string& file, std::vector<ImportErrorLine> lines, Date today,
                                         const std::string& footerNote)
{
    // Lines of the same identity keep the order in which they were given. The identities compare
    // as text, so 10 comes before 9.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ImportErrorLine& a, const ImportErrorLine& b) { return a.identity < b.identity; });
    return PrintNotificationImportErrorLog(
        ctx, host, title, file, static_cast<std::int64_t>(lines.size()),
        [&lines](const std::function<bool(const ImportErrorLine&)>& each) {
            for (const ImportErrorLine& line : lines)
                if (!each(line)) return;
        },
        today, footerNote);
}

Response PrintNotificationImportErrorLog(DataContext& ctx, ReportHost& host, const std::string& title,
                                         const std::string& file, std::int64_t count, const ImportErrorLines& lines,
                                         Date today, const std::string& footerNote)
{
    HandDrivenReport report(notificationImportErrorLogLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", title.substr(0, 80));
    vars.set("LOC:HEAD01", "Import File: " + file);
    vars.set("LOC:FOOTNOTE", footerNote.substr(0, 40));
    return report.run(ctx, host, count, [&lines, &vars](HandDrivenRun& run) {
        // The line source returns nothing, so this flag carries a cancel out of the callback to
        // the test after it.
        bool stopped = false;
        lines([&](const ImportErrorLine& line) {
            if (!run.step()) {
                stopped = true;
                return false;
            }
            vars.set("LOC:IDENNUMB", line.identity.substr(0, 15));
            vars.set("LOC:MESSAGE", line.message.substr(0, 255));
            run.print("entry");
            return true;
        });
        // An empty list still ends its page here; a cancelled run skips this.
        if (!stopped) run.endPage();
    });
}

}  // namespace vlk::reports
