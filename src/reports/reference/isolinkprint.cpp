/*
 * Prints record definitions that the caller has already worked out; nothing is read from the
 * tables here. PrintLinkRecordDefinitions puts the dictionary's names into report variables, then
 * goes through the definitions in the order given, printing one detail band per line and a total
 * band after each definition. The layout's fields pick the values up by name, so each set must
 * come before the print that shows it.
 */
#include "reports/reference/isolinkprint.h"

#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"
#include "reports/common/wholecolumns.h"

namespace vlk::reports {

namespace {

ReportLayout makeLinkRecordLayout()
{
    ReportLayout l = ReportLayout::a4(std::string(LinkPrintProcedure), Orientation::Landscape);
    // The header is made 34 high to hold the subset's line and the captions, so the body has to be
    // worked out again: it starts where the header now ends and reaches down to the footer. The
    // height uses the new body.y and must come after it.
    l.header.height = 34;
    l.body.y = l.header.y + l.header.height;
    l.body.height = l.footer.y - l.body.y;
    // These names are repeated in the bands' fields and in the set calls of the print procedure,
    // and all three have to agree.
    l.variables = {"LOC:DICTCODE", "LOC:DICTVER", "LOC:DICTDESC", "LOC:DDSUBSET", "LOC:DDSSDESC", "LOC:DDSSEVENT",
                   "LOC:DDINUMB", "LOC:DDIDESC", "LOC:DDILEN", "LOC:POSITION", "LOC:PREFIXFIELD", "LOC:DESCRIPTION",
                   "LOC:DDICNT", "LOC:TOTLEN"};
    Band header(BandKind::PageHeader, 34);
    header.controls = {
        field(0, 0, "LOC:DICTCODE", "s10", 25),
        field(27, 0, "LOC:DICTVER", "s8", 20),
        text(0, 0, "Data Dictionary - Record Definitions", 270).withFont(titleFont()).centred(),
        dateStamp(240, 0),
        field(0, 7, "LOC:DICTDESC", "s68", 160),
        line(0, 13, 270, 13),
        field(0, 15, "LOC:DDSUBSET", "s12", 30),
        field(32, 15, "LOC:DDSSDESC", "s45", 100),
        field(134, 15, "LOC:DDSSEVENT", "s6", 20),
        text(0, 23, "DD Number"), text(22, 23, "Item Description"), text(92, 23, "Length"),
        text(108, 23, "Position"), text(126, 23, "PRX Prefix:Field"), text(190, 23, "PRX Field Description"),
        line(0, 29, 270, 29),
    };
    // The captions in the header stand at the same x positions as these fields, so the two are
    // changed together.
    Band detail(BandKind::Detail, 5, {}, -1, "detail");
    detail.controls = {
        field(0, 0, "LOC:DDINUMB", "s8", 20),
        field(22, 0, "LOC:DDIDESC", "s36", 68),
        field(92, 0, "LOC:DDILEN", "n6", 14),
        field(108, 0, "LOC:POSITION", "n6", 14),
        field(126, 0, "LOC:PREFIXFIELD", "s45", 62),
        field(190, 0, "LOC:DESCRIPTION", "s80", 80),
    };
    Band total(BandKind::Detail, 8, {}, -1, "total");
    total.controls = {
        line(0, 1, 270, 1),
        text(22, 2, "Items .:", 20),
        field(44, 2, "LOC:DDICNT", "n6", 14),
        text(70, 2, "Length .:", 20),
        field(92, 2, "LOC:TOTLEN", "n6", 14),
    };
    l.bands = {header, detail, total, handDrivenPageFooter(270, 250)};
    return l;
}

}  // namespace

const ReportLayout& linkRecordLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLinkRecordLayout());
    return layout;
}

Response PrintLinkRecordDefinitions(DataContext& ctx, ReportHost& host, const LinkedDictionary& heading,
                                    const std::vector<RecordDefinition>& definitions, Date today)
{
    // One step is taken per line, so the expected count is the sum over all definitions: records
    // of 3 and 5 lines give 8. A definition without lines adds nothing, yet still prints its total
    // of 0 items.
    std::int64_t lines = 0;
    for (const RecordDefinition& d : definitions) lines += static_cast<std::int64_t>(d.lines.size());

    HandDrivenReport report(linkRecordLayout(), haltingReads());
    report.setToday(today);
    auto& v = report.variables();
    v.set("LOC:DICTCODE", heading.code);
    v.set("LOC:DICTVER", heading.version);
    v.set("LOC:DICTDESC", heading.description);
    return report.run(ctx, host, lines, [&](HandDrivenRun& run) {
        // Keeps endPage from being called before the first record; with three definitions it is
        // called twice, between them.
        bool first = true;
        for (const RecordDefinition& d : definitions) {
            // Each subset's record begins a page, whose header names it.
            if (!first) run.endPage();
            first = false;
            // Set after the previous page is ended and before the first band of the new one, so
            // that neither page's header shows the other's subset.
            run.variables().set("LOC:DDSUBSET", d.subset);
            run.variables().set("LOC:DDSSDESC", d.description);
            run.variables().set("LOC:DDSSEVENT", d.event);
            for (const RecordLine& line : d.lines) {
                // A false step leaves the callback at once, so the record being printed gets no
                // total and later records are not begun.
                if (!run.step()) return;
                run.variables().set("LOC:DDINUMB", line.itemNumber);
                run.variables().set("LOC:DDIDESC", line.itemDescription);
                run.variables().set("LOC:DDILEN", std::int64_t{line.length});
                run.variables().set("LOC:POSITION", std::int64_t{line.position});
                run.variables().set("LOC:PREFIXFIELD", line.prefixField);
                run.variables().set("LOC:DESCRIPTION", line.fieldDescription);
                run.print("detail");
            }
            // The count comes from the lines just printed, but the length is the caller's figure
            // and is not added up here, so whoever fills the definition must keep totalLength in
            // line with its lines.
            run.variables().set("LOC:DDICNT", static_cast<std::int64_t>(d.lines.size()));
            run.variables().set("LOC:TOTLEN", std::int64_t{d.totalLength});
            run.print("total");
        }
    });
}

}  // namespace vlk::reports
