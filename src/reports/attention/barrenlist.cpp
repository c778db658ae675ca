/*
 * Prints the barren animals with their culling reasons and remarks, followed by a summary of those
 * reasons by lactation. The animals come from WRKTAB01 and the summary from WRKTAB02, both of
 * which must be filled before PrintAttentionsBAR runs. The second half of the code supplies the
 * summary: cullingReasons reads the coded reasons out of an animal's remarks,
 * CullingSummary::count tallies them, and write stores the tallies as WRKTAB02 rows. The layout's
 * bands are printed by name, and their fields take values from the report variables set before
 * each print.
 */
#include "reports/attention/barrenlist.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/attention/attentionrules.h"
#include "reports/common/haltingreads.h"
#include "reports/common/recordbinding.h"
#include "runtime/fixedstring.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "PrintAttentionsBAR";
// Opens the passage in an animal's remarks that holds the culling reasons. cullingReasons searches
// for it character by character and remarksWithoutCullingReasons passes it on for stripping, so
// the wording must match what stands in the stored remarks.
constexpr std::string_view kReasonsTag = "\"/ Reason(s) for marking an Animal Barren:";

// The titles at 12 and 15 head the first line of animalBand and those at 20 head its culling
// reasons, so a column that is moved there must be moved here too.
Band pageHeader()
{
    FontSpec heading;
    heading.pointSize = 10;
    Band header(BandKind::PageHeader, 25);
    header.controls = {
        field(0, 0, "LOC:HEAD00", "s128", 185).withFont(titleFont()).centred(),
        field(2, 7, "LOC:HEAD01", "s60", 148).withFont(heading),
        text(75, 12, "Proj"), text(84, 12, "Preg", 6).centred(), text(98, 12, "Fert", 6).centred(),
        text(1, 15, "Identity No."), text(26, 15, "P Grp"), text(41, 15, "LN"), text(46, 15, "Lamb Date"),
        text(65, 15, "DL"), text(72, 15, "Dry Date"), text(86, 15, "Sts"), text(93, 15, "DiL"), text(100, 15, "Sts"),
        text(142, 15, "Mass"), text(152, 15, "C.S."),
        line(0, 19, 185, 19),
        text(1, 20, "Culling Reason No. 1"), text(63, 20, "Culling Reason No. 2"), text(126, 20, "Culling Reason No. 3"),
        line(0, 24, 185, 24),
    };
    return header;
}

// A barren animal's row with its three culling reasons and its remarks.
Band animalBand()
{
    Band animal(BandKind::Detail, 8, {}, -1, "animal");
    animal.controls = {
        field(1, 0, "WRK1:IDENNUMB", "s14", 24.5),
        field(26, 0, "WRK1:PRODGROUP", "s8", 13.5),
        field(40, 0, "WRK1:LACTNUMB", "n2", 5),
        field(46, 0, "WRK1:LAMBDATE", "d05B", 13),
        field(60, 0, "WRK1:DAYSLACTAT", "n_4B", 10),
        field(71, 0, "WRK1:PRJWEANDATE", "d05B", 13),
        field(85, 0, "WRK1:PREGSTATUS", "s1", 6).centred(),
        field(92, 0, "WRK1:DAYSINLAMB", "n_4B", 7),
        field(99, 0, "WRK1:FERTSTATUS", "s1", 6).centred(),
        field(139, 0, "WRK1:WEIGHT", "n5.1", 12),
        field(152, 0, "WRK1:CONDSCORE", "n3.1", 8),
        field(1, 4, "WRK1:SYSCODE04", "s3", 6.5), field(8, 4, "WRK1:SCDESC04", "s68", 54.5),
        field(63, 4, "WRK1:SYSCODE05", "s3", 6.5), field(70, 4, "WRK1:SCDESC05", "s68", 55.5),
        field(126, 4, "WRK1:SCDESC06", "s68", 42), field(172, 4, "WRK1:SYSCODE06", "s3", 8),
        field(1, 8, "WRK1:Remarks", "", 183).growing(),
    };
    // The animal band's least height takes the two rows; its remarks add to it.
    animal.height = 8;
    return animal;
}

// The summary of the culling reasons: its heading, a row per reason with its
// counts and shares by lactation, and its note.
std::vector<Band> summaryBands()
{
    // The heading's column positions and those of the row band below are set separately and have
    // to be kept in step.
    Band summaryHeading(BandKind::Detail, 20, {}, -1, "summaryHeading");
    summaryHeading.controls = {
        text(0, 2, "SUMMARY OF CULLING REASONS FOR MARKING ANIMALS BARREN", 185).centred(),
        text(104, 7, "Incidence of reason in each lactation"),
        text(70, 11, "Yng Ewes"), text(93, 11, "First"), text(112, 11, "Second"), text(132, 11, "Third"),
        text(153, 11, "Older"), text(174, 11, "Total"),
        text(1, 15, "Culling Reason"),
        line(0, 19, 185, 19),
    };
    // Six pairs stand 20 apart, one for each lactation column and the total: "No." runs from 70 to
    // 170 and "%" from 80 to 180.
    for (int pair = 0; pair < 6; ++pair) {
        summaryHeading.controls.push_back(text(70 + 20 * pair, 15, "No."));
        summaryHeading.controls.push_back(text(80 + 20 * pair, 15, "%"));
    }
    Band summaryRow(BandKind::Detail, 4, {field(1, 0, "WRK2:GRPBREAK", "s68", 63)}, -1, "summaryRow");
    // Both name lists follow the heading's column order, and the shared index puts each share
    // beside its own count. The last pair, the totals, prints at 165 and 177.
    const char* counts[] = {"WRK2:NUMTHVE", "WRK2:NUM1ST", "WRK2:NUM2ND", "WRK2:NUM3RD", "WRK2:NUMOLD", "WRK2:NUMTOT"};
    const char* shares[] = {"WRK2:PERTHVE", "WRK2:PER1ST", "WRK2:PER2ND", "WRK2:PER3RD", "WRK2:PEROLD", "WRK2:PERTOT"};
    for (int pair = 0; pair < 6; ++pair) {
        summaryRow.controls.push_back(field(65 + 20 * pair, 0, counts[pair], "n6", 11));
        summaryRow.controls.push_back(field(77 + 20 * pair, 0, shares[pair], "n3", 7));
    }
    Band note(BandKind::Detail, 5, {}, -1, "note");
    note.controls = {text(0, 0,
                          "This summary is relevant only to the barren animals listed on this report and with "
                          "culling reasons in the remarks field of the animal record.",
                          185)
                         .centred(),
                     line(0, 4, 184, 4)};
    return {summaryHeading, summaryRow, note};
}

// Puts the bands and page areas together. PrintAttentionsBAR prints the detail bands by the names
// given here, so a renamed band must be renamed in its print call as well.
ReportLayout makeLayout()
{
    ReportLayout l = ReportLayout::a4(std::string(kProcedure));
    // The header area starts at 10 and is 25 high, the height of the pageHeader band, so the body
    // starts at 35. A taller header needs all three figures changed.
    l.header = {10, 10, 185, 25};
    l.body = {10, 35, 185, 235};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:RECORDS"};
    Band separator(BandKind::Detail, 2, {line(0, 1, 185, 1)}, -1, "separator");
    Band count(BandKind::Detail, 5, {}, -1, "count");
    count.controls = {text(136, 0, "Records Printed .:", 24), field(160, 0, "LOC:RECORDS", "n13", 25),
                      line(0, 4, 185, 4)};
    Band footer = handDrivenPageFooter(185, 167);
    // Replaces the footer's second control with a date stamp, which relies on the order in which
    // handDrivenPageFooter lists its controls.
    footer.controls[1] = dateStamp(2, 1);
    l.bands = {pageHeader(), animalBand(), separator, count};
    for (Band& b : summaryBands()) l.bands.push_back(std::move(b));
    l.bands.push_back(footer);
    return l;
}

}  // namespace

const ReportLayout& barrenListLayout()
{
    // Built on the first call and kept for the life of the program, so the report and both record
    // bindings can refer to the same layout object.
    static const ReportLayout layout = withWholeColumns(makeLayout());
    return layout;
}

// Sets the headings, then prints in three stages: the animals in sort order, their count, and the
// summary if there is one. The unnamed byte parameter has no effect on the result.
Response PrintAttentionsBAR(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t, Date today)
{
    HandDrivenReport report(barrenListLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    v.set("LOC:HEAD00", std::string("Barren Animal Attention List"));
    v.set("LOC:HEAD01", attentionWindowLine(first, second));
    v.set("LOC:RECORDS", std::int64_t{0});
    // Counts the animals alone, matching the one step() taken for each animal row; the summary
    // rows take no step.
    const std::int64_t animals = ctx.manager(WRKTAB01_decl).recordCount();
    return report.run(ctx, host, animals, [&](HandDrivenRun& run) {
        DataContext& rc = run.context();
        auto rows = rc.access<WRKTAB01>();
        std::int64_t printed = 0;
        const RecordBinding animalFields(barrenListLayout(), "WRK1", WRKTAB01_decl);
        const RecordBinding summaryFields(barrenListLayout(), "WRK2", WRKTAB02_decl);
        run.walk(rows.manager(), WRK1::STRSORTK, 1, [&] {
            // When step() refuses to go on, returning false stops the walk before this row is
            // printed or counted.
            if (!run.step()) return false;
            animalFields.apply(v, &rows.rec());
            // Set for every row, blank remarks included, so that no animal is printed with the
            // remarks of the one before her.
            v.set("WRK1:Remarks", std::string(rows.rec().Remarks));
            run.print("animal");
            run.print("separator");
            // Raised after the row has been printed, so the "count" band shows the rows actually
            // printed; with no rows it keeps the 0 set at the start.
            v.set("LOC:RECORDS", ++printed);
            return true;
        });
        run.print("count");
        auto summary = rc.access<WRKTAB02>();
        // With an empty WRKTAB02 the heading, the rows and the note are all left out, and the
        // report ends after the count.
        if (summary->recordCount() > 0) {
            run.print("summaryHeading");
            run.walk(summary.manager(), WRK2::STRSORTK, 2, [&] {
                // Draws a rule above the totals. The row is recognised by the name
                // CullingSummary::write gives it, so the two texts must stay the same.
                if (clip(summary.rec().GRPBREAK) == "Totals") run.print("separator");
                summaryFields.apply(v, &summary.rec());
                run.print("summaryRow");
                return true;
            });
            run.print("separator");
            run.print("note");
        }
        run.endPage();
    });
}

// Collects the three-character codes that follow each "[" in the tagged passage, in the order they
// are written. A passage holding "[012] ... [045]" looks up 012 and then 045. Remarks without the
// tag give an empty list, and a code written twice is returned twice.
std::vector<CullingReason> cullingReasons(DataContext& ctx, std::string_view remarks)
{
    std::vector<CullingReason> out;
    const auto start = remarks.find(kReasonsTag);
    if (start == std::string_view::npos) return out;
    std::string_view section = remarks.substr(start + kReasonsTag.size());
    // The section ends at its closing backslash and double quote.
    if (const auto end = section.find("\\\""); end != std::string_view::npos) section = section.substr(0, end);
    for (auto at = section.find('['); at != std::string_view::npos; at = section.find('[', at + 1)) {
        const std::string_view code = section.substr(at + 1, 3);
        // Fewer than three characters after the bracket means the passage has run out, so no later
        // bracket could hold a whole code.
        if (code.size() < 3) break;
        const common::SystemCodeRead read = common::FindSystemCode(ctx, "CULC", "000", code);
        // A code missing from the code table is passed over, so bracketed text that is not a
        // culling reason does not reach the summary.
        if (read.found()) out.push_back({std::string(code), std::string(clip(read.description))});
    }
    return out;
}

std::string remarksWithoutCullingReasons(std::string_view remarks)
{
    return common::STRIPMEMOTEXT(1, remarks, kReasonsTag);
}

// Lactations 0 to 3 have their own columns, and 4 and above share column 4; column 5 is the row
// total. A reason for an animal in lactation 6 adds one to columns 4 and 5. An animal with two
// reasons counts under both, so the figures are reasons given, not animals. Codes with the same
// description share one row.
void CullingSummary::count(const std::vector<CullingReason>& reasons, std::uint16_t lactation)
{
    const std::size_t column = std::min<std::size_t>(lactation, 4);
    for (const CullingReason& r : reasons) {
        auto& counts = reasons_[r.description];
        ++counts[column];
        ++counts[5];
    }
}

// Adds up the columns before writing any row, because each share needs its column's total. With no
// reasons counted nothing is written, not even a totals row.
void CullingSummary::write(DataContext& ctx) const
{
    if (reasons_.empty()) return;
    std::array<std::uint32_t, 6> totals{};
    for (const auto& [description, counts] : reasons_)
        for (std::size_t c = 0; c < counts.size(); ++c) totals[c] += counts[c];
    auto row = ctx.access<WRKTAB02>();
    auto put = [&](const std::string& sort, const std::string& name, const std::array<std::uint32_t, 6>& counts) {
        row->clear();
        WRK2::Record& r = row.rec();
        r.STRSORT = sort;
        r.GRPBREAK = name;
        // The pointers follow the column order used in count, from lactation 0 up to the row
        // total.
        std::uint16_t* number[] = {&r.NUMTHVE, &r.NUM1ST, &r.NUM2ND, &r.NUM3RD, &r.NUMOLD, &r.NUMTOT};
        for (std::size_t c = 0; c < counts.size(); ++c) *number[c] = static_cast<std::uint16_t>(counts[c]);
        // Each share is taken down its own column: 3 of 12 reasons in first lactation give 25. In
        // the totals row a column shows 100, or 0 if it is empty. Rounding can keep the rows from
        // adding up to 100, as three equal reasons show 33 each.
        r.PERTHVE = static_cast<std::uint8_t>(percentOf(counts[0], totals[0]));
        r.PER1ST = static_cast<std::uint8_t>(percentOf(counts[1], totals[1]));
        r.PER2ND = static_cast<std::uint8_t>(percentOf(counts[2], totals[2]));
        r.PER3RD = static_cast<std::uint8_t>(percentOf(counts[3], totals[3]));
        r.PEROLD = static_cast<std::uint8_t>(percentOf(counts[4], totals[4]));
        r.PERTOT = static_cast<std::uint8_t>(percentOf(counts[5], totals[5]));
        if (const int rc = row->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kProcedure, 3, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                       "Unable to Add Work Table record");
    };
    // The description serves as both sort text and printed name, so the reasons are printed in
    // order of their text.
    for (const auto& [description, counts] : reasons_) put(description, description, counts);
    // A sort text of z's over the whole field keeps the totals last.
    put(std::string(80, 'z'), "Totals", totals);
}

}  // namespace vlk::reports
