/*
 * Lays out and prints two reports from compiled work tables: one row per trimming, and one row per
 * diagnosis with sums by claw and severity. Each print hands runPrint a row callback, which fills
 * variables and prints bands, and a close callback, which prints the figures known only after the
 * last row. Layout and callbacks meet only through names: a variable or band is spelled the same
 * where the layout declares it and where the print sets or prints it. The two layouts are built
 * once and shared by later prints.
 */
#include "reports/summaries/hooftrimming.h"
#include "reports/common/wholecolumns.h"

#include <vector>

#include "common/selection/selectionqueues.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/globals.h"
#include "reportengine/handdrivenreport.h"
#include "reports/analyses/analysisstats.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// Millimetres; with the body 10 mm in, the print ends 195 mm across.
constexpr double kHoofTrimmingWidth = 185;
// A claw's three diagnoses stand 7 mm apart; each prints in the first 6.2.
constexpr double kDiagnosisPlace = 7;
// The 0.8 mm left of each place keeps neighbouring diagnoses apart.
constexpr double kDiagnosisRoom = 6.2;

// A claw's diagnoses as the detail prints them: its three places at x.
struct Claw {
    // A pointer to the record's field, so that one loop can read any claw's three diagnoses from
    // whichever row is current.
    std::array<std::string, 3> dict::WRK2::Record::*diagnoses;
    // Becomes part of the report variable's name, see diagnosisName.
    const char* name;
    // Left edge of the first place, in millimetres from the band's left edge.
    double x;
};

// Front feet on the band's first line, rear feet on its second, in the
// columns' order (left outer, left inner, right inner, right outer).
const Claw kFront[] = {{&dict::WRK2::Record::LFODIAG, "LFODIAG", 42}, {&dict::WRK2::Record::LFIDIAG, "LFIDIAG", 64},
                       {&dict::WRK2::Record::RFIDIAG, "RFIDIAG", 86}, {&dict::WRK2::Record::RFODIAG, "RFODIAG", 108}};
// The x values repeat those of kFront, so that a rear claw prints straight under the front claw of
// the same side and position.
const Claw kRear[] = {{&dict::WRK2::Record::LRODIAG, "LRODIAG", 42}, {&dict::WRK2::Record::LRIDIAG, "LRIDIAG", 64},
                      {&dict::WRK2::Record::RRIDIAG, "RRIDIAG", 86}, {&dict::WRK2::Record::RRODIAG, "RRODIAG", 108}};

// Both the layout and the row callback name a diagnosis through this function, which keeps them in
// step. Places count from 0 here and from 1 in the name: place 0 of LFODIAG is LOC:LFODIAG_1.
std::string diagnosisName(const Claw& c, int place)
{
    return std::string("LOC:") + c.name + "_" + std::to_string(place + 1);
}

ReportLayout makeDetailLayout()
{
    ReportLayout l = ReportLayout::a4("PrintHoofTrimmingDetail");
    // The page header is a millimetre taller than the shape's: the body starts under it.
    l.header.height = 21;
    // The body ends at 31 + 239 = 270 mm. A taller header has to move the top down and shorten the
    // height by the same amount to keep that bottom edge.
    l.body = {10, 31, kHoofTrimmingWidth, 239};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:RECORDS", "LOC:ANIMALS"};
    Band header(BandKind::PageHeader, 21);
    header.controls = {
        field(0, 0, "LOC:HEAD00", "s128", kHoofTrimmingWidth).withFont(titleFont()).centred(),
        field(1, 5, "LOC:HEAD01", "", 184).growing(),
        text(50, 9, "Left Front Diagnosis"), text(92, 9, "Right Front Diagnosis"), text(132, 9, "Left Front Zones"),
        text(159, 9, "Right Front Zones"),
        text(50, 13, "Left Rear Diagnosis"), text(93, 13, "Right Rear Diagnosis"), text(132, 13, "Left Rear Zones"),
        text(159, 13, "Right Rear Zones"),
        text(0, 16, "Anim Iden"), text(26, 16, "Trim Date"), text(48, 16, "Outer"), text(70, 16, "Inner"),
        text(92, 16, "Inner"), text(114, 16, "Outer"), text(132, 16, "Outer"), text(146, 16, "Inner"),
        text(160, 16, "Inner"), text(174, 16, "Outer"),
        line(0, 20, kHoofTrimmingWidth, 20),
    };
    // Underlines between the front and rear headings: one for each of the four claw columns, then
    // one for each side's pair of zone columns. The first pair is spelled out because the braced
    // pairs after it take their type from it.
    for (auto [a, b] : {std::pair{41.0, 61.0}, {63, 83}, {85, 105}, {107, 127}, {130, 154}, {158, 182}})
        header.controls.push_back(line(a, 13, b, 13));
    Band detail(BandKind::Detail, 7, {}, -1, "detail");
    // At 2 mm down, the number and date stand midway between the front feet's line at 0 and the
    // rear feet's at 4.
    detail.controls = {field(0, 2, "WRK2:IDENNUMB", "s14", 24), field(24, 2, "WRK2:TRIMDATE", "d06", 16)};
    // The column rules run the band's full 7 mm; a change of the band's height has to be made here
    // too.
    for (double x : {40.0, 62.0, 84.0, 106.0, 128.0, 142.0, 156.0, 170.0, 184.0})
        detail.controls.push_back(line(x, 0, x, 7));
    for (const auto* feet : {kFront, kRear})
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 3; ++p) {
                const Claw& claw = feet[c];
                const std::string name = diagnosisName(claw, p);
                l.variables.push_back(name);
                // A diagnosis with its severity ("XYZ-2") narrows to its place rather than losing the
                // severity, and keeps a blank's room before the next place, so that two diagnoses of a
                // claw never print as one ("002-2007-O").
                detail.controls.push_back(
                    field(claw.x + kDiagnosisPlace * p, feet == kFront ? 0 : 4, name, "s5", kDiagnosisRoom)
                        .narrowedToFit());
            }
    // Each zone field starts 2 mm right of its column rule and ends 1 mm before the next: 130 + 11
    // = 141, with the rule at 142.
    const std::pair<double, const char*> zones[] = {{130, "LFOZONE"}, {144, "LFIZONE"}, {158, "RFIZONE"}, {172, "RFOZONE"}};
    const std::pair<double, const char*> rearZones[] = {{130, "LROZONE"}, {144, "LRIZONE"}, {158, "RRIZONE"}, {172, "RROZONE"}};
    // A claw's list of many zones narrows to its column rather than losing its last zones.
    for (auto [x, f] : zones) detail.controls.push_back(field(x, 0, std::string("WRK2:") + f, "s28", 11).narrowedToFit());
    for (auto [x, f] : rearZones)
        detail.controls.push_back(field(x, 4, std::string("WRK2:") + f, "s28", 11).narrowedToFit());
    // Works from the finished band, so it has to follow the last control added to the detail.
    for (const std::string& name : bandFieldNames(detail, dict::WRKTAB02::decl())) l.variables.push_back(name);
    Band separator(BandKind::Detail, 1, {line(0, 0, kHoofTrimmingWidth, 0)}, -1, "separator");
    // The line stands in the middle of its 2 mm, which leaves room above and below it when it
    // frames the count.
    Band rule(BandKind::Detail, 2, {line(0, 1, kHoofTrimmingWidth, 1)}, -1, "rule");
    Band count(BandKind::Detail, 5, {}, -1, "count");
    count.controls = {text(1, 0, "Records Printed .:"), field(24, 0, "LOC:RECORDS", "n6", 11), text(46, 0, "Animals .:"),
                      field(59, 0, "LOC:ANIMALS", "n6b", 11)};
    l.bands = {header, detail, separator, rule, count, handDrivenPageFooter()};
    return l;
}

// Position i in these arrays means the same claw in kClawX, kShareX, kClawFields and the numbered
// LAR variables, and the same severity in the two severity arrays. Reordering one of them alone
// puts figures under the wrong heading.
constexpr double kClawX[] = {59, 70, 80, 91, 101, 111, 122, 132};
constexpr double kSeverityX[] = {143, 153, 164, 174};
// Each share stands 1 mm right of the count above it.
constexpr double kShareX[] = {60, 71, 81, 92, 102, 112, 123, 133};
// Left front, left rear, right front, right rear, inner before outer: not the order of the detail
// print's claws. PrintHoofTrimmingSummary sums in this same order.
const char* const kClawFields[] = {"LFINNER", "LFOUTER", "LRINNER", "LROUTER", "RFINNER", "RFOUTER", "RRINNER", "RROUTER"};
const char* const kSeverityFields[] = {"SEVERITY1", "SEVERITY2", "SEVERITY3", "SEVERITYO"};

// Turns a 0-based index into the 1-based element name: DIAGCTR with 0 is LAR:DIAGCTR_1.
std::string hoofElement(const char* array, std::size_t i)
{
    return std::string("LAR:") + array + "_" + std::to_string(i + 1);
}

ReportLayout makeHoofTrimmingSummaryLayout()
{
    ReportLayout l = ReportLayout::a4("PrintHoofTrimmingSummary");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:ANIMALS", "LOC:DIAGCTR"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 0, "LOC:HEAD00", "s128", kHoofTrimmingWidth).withFont(titleFont()).centred(),
        field(1, 6, "LOC:HEAD01", "", 184).growing(),
        text(67, 12, "Left Front"), text(89, 12, "Left Rear"), text(107, 12, "Right Front"), text(129, 12, "Right Rear"),
        text(161, 12, "Severity"), line(148, 14, 160, 14), line(172, 14, 184, 14),
        text(1, 15, "Diagnosis"), text(53, 15, "Total"), text(67, 15, "In"), text(75, 15, "Out"), text(88, 15, "In"),
        text(96, 15, "Out"), text(109, 15, "In"), text(116, 15, "Out"), text(130, 15, "In"), text(137, 15, "Out"),
        text(151, 15, "1"), text(161, 15, "2"), text(171, 15, "3"), text(182, 15, "O"),
        line(0, 19, kHoofTrimmingWidth, 19),
    };
    Band detail(BandKind::Detail, 4, {}, -1, "detail");
    detail.controls = {field(1, 0, "WRK8:DIAGCODE", "s3", 7).printedWhole(),
                       // A millimetre right of the code's column, so that three capitals stand apart from it;
                       // a long description narrows to its column rather than losing its end.
                       field(8, 0, "WRK8:DIAGDESC", "s68", 40).narrowedToFit(),
                       field(49, 0, "WRK8:DIAGCNTR", "n6b", 10)};
    Band totals(BandKind::Detail, 12, {}, -1, "totals");
    // LOC:DIAGCTR is the sum over all diagnoses, while LAR:DIAGCTR_1 to LAR:DIAGCTR_8 are the sums
    // by claw; only prefix and number tell them apart.
    totals.controls = {line(0, 0, kHoofTrimmingWidth, 0), text(1, 1, "Animals .:"),
                       field(14, 1, "LOC:ANIMALS", "n6b", 11), text(38, 1, "Totals .:"),
                       field(49, 1, "LOC:DIAGCTR", "n6b", 10), text(38, 6, "Percentages .:"),
                       line(0, 11, kHoofTrimmingWidth, 11)};
    // Count, sum and share of a claw are placed in one pass, so that they stand in one column
    // through both bands.
    for (std::size_t i = 0; i < 8; ++i) {
        detail.controls.push_back(field(kClawX[i], 0, std::string("WRK8:") + kClawFields[i], "n6b", 10));
        totals.controls.push_back(field(kClawX[i], 1, hoofElement("DIAGCTR", i), "n6b", 10));
        totals.controls.push_back(field(kShareX[i], 6, hoofElement("DIAGPER", i), "n6.2", 10));
        l.variables.push_back(hoofElement("DIAGCTR", i));
        l.variables.push_back(hoofElement("DIAGPER", i));
    }
    // Severities have a sum but no share, hence no percentage field here.
    for (std::size_t i = 0; i < 4; ++i) {
        detail.controls.push_back(field(kSeverityX[i], 0, std::string("WRK8:") + kSeverityFields[i], "n6b", 10));
        totals.controls.push_back(field(kSeverityX[i], 1, hoofElement("SEVCTR", i), "n6b", 10));
        l.variables.push_back(hoofElement("SEVCTR", i));
    }
    for (const std::string& name : bandFieldNames(detail, dict::WRKTAB08::decl())) l.variables.push_back(name);
    l.bands = {header, detail, totals, handDrivenPageFooter()};
    return l;
}

// The chosen diagnoses' codes joined by ",", those no longer on file left
// out; more than ten are only counted.
std::string diagnosisList(DataContext& ctx)
{
    const auto& chosen = dict::GQU.SCDC;
    // Ten are still listed; eleven give "11 Selected" without reading the code table.
    if (chosen.size() > 10) return std::to_string(chosen.size()) + " Selected";
    auto codes = ctx.access<dict::GDATA02A>();
    std::string list;
    for (const dict::ScdcRow& d : chosen) {
        codes->clear();
        codes.rec().SCNUMBER = d.SCNUMBER;
        // A skipped code leaves no stray comma, as the separator depends on what the list already
        // holds and not on the position in the queue.
        if (codes->fetch(dict::GDSCD::SCNUMBERK) != 0) continue;
        list += (list.empty() ? "" : ",") + std::string(clip(codes.rec().SYSCODE));
    }
    return list;
}

// Runs one of the two prints: the filter line and title set, the rows of
// `Table` walked along `key`, each handed to `row`, then `close`.
template <class Table, class Row, class Close>
Response runPrint(DataContext& ctx, ReportHost& host, const ReportLayout& layout, const HoofTrimmingFilter& filter,
                  const char* title, KeyId key, Date today, Row row, Close close)
{
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    // A reference into the report, so values set later by the callbacks reach the bands printed
    // after them.
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string(title));
    vars.set("LOC:HEAD01", hoofTrimmingFilterLine(ctx, filter));
    // The animal count comes from the caller's filter; nothing here counts distinct animals.
    vars.set("LOC:ANIMALS", std::int64_t{filter.animals});
    const std::int64_t rows = ctx.access<Table>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().template access<Table>();
        run.walk(work.manager(), key, 1, [&] {
            // Asked before the row is handed over, so a row at which the run stops is neither
            // printed nor added to the sums.
            if (!run.step()) return false;
            row(run, vars, work.rec());
            return true;
        });
        close(run, vars);
        run.endPage();
    });
}

}  // namespace

std::string hoofTrimmingFilterLine(DataContext& ctx, const HoofTrimmingFilter& f)
{
    const Picture d05 = *Picture::parse("d05");
    // Part i belongs to flags[i], which counts from 0 where the filter's own list counts from 1:
    // trim dates are flag 9 there and flags[8] here. A part added or moved has to keep that
    // pairing. The group, where-is and diagnosis texts are only put together when their flag is
    // set.
    const std::vector<std::string> parts = {
        bracketedPart(" Flock", std::to_string(f.flock)),
        bracketedPart(" Breed", f.breed),
        bracketedPart(" Lact", std::to_string(f.lactations[0]) + "-" + std::to_string(f.lactations[1])),
        bracketedPart(" Gender", f.gender),
        f.flags[4] ? bracketedPart(" Brd Grp", common::PackSelBreedGroupCodes(ctx)) : std::string(),
        f.flags[5] ? bracketedPart(" Prd Grp", common::PackSelProdGroupCodes(ctx)) : std::string(),
        f.flags[6] ? bracketedPart(" Feed Grp", common::PackSelFeedGroupCodes(ctx)) : std::string(),
        f.flags[7] ? bracketedPart(" WisA", common::PackSelWisAnimalCodes(ctx)) : std::string(),
        bracketedPart(" T-Dates", d05.format(f.trimDates[0]) + " - " + d05.format(f.trimDates[1])),
        f.flags[9] ? bracketedPart(" Diagnosis", diagnosisList(ctx)) : std::string(),
    };
    return analysisFilterLine(f.flags, parts, true);
}

// Built on the first call and kept until the program ends, so references to its bands stay valid
// throughout a print.
const ReportLayout& hoofTrimmingDetailLayout()
{
    static const ReportLayout layout = withWholeColumns(makeDetailLayout());
    return layout;
}

const ReportLayout& hoofTrimmingSummaryLayout()
{
    static const ReportLayout layout = withWholeColumns(makeHoofTrimmingSummaryLayout());
    return layout;
}

Response PrintHoofTrimmingDetail(DataContext& ctx, ReportHost& host, const HoofTrimmingFilter& filter, Date today)
{
    const ReportLayout& layout = hoofTrimmingDetailLayout();
    const Band& detail = *layout.band("detail");
    std::int64_t records = 0;
    return runPrint<dict::WRKTAB02>(
        ctx, host, layout, filter, "Hoof Trimming Statistics - Animal Detail", dict::WRK2::IDENNUMBK, today,
        [&](HandDrivenRun& run, ReportVariables& vars, const dict::WRK2::Record& r) {
            // Printed before every row but the first, so three rows get two separators and the
            // last row is followed directly by the closing rule.
            if (records > 0) run.print("separator");
            setBandFields(vars, detail, dict::WRKTAB02::decl(), &r);
            // The same loops as in makeDetailLayout, so each name set here is one that the layout
            // declared. All twelve are set for each row, so no diagnosis of the previous row is
            // left standing.
            for (const auto* feet : {kFront, kRear})
                for (int c = 0; c < 4; ++c)
                    for (int p = 0; p < 3; ++p)
                        vars.set(diagnosisName(feet[c], p), (r.*(feet[c].diagnoses))[static_cast<std::size_t>(p)]);
            run.print("detail");
            ++records;
        },
        [&](HandDrivenRun& run, ReportVariables& vars) {
            // Known only now that the walk is over, so it is set just before the band that shows
            // it.
            vars.set("LOC:RECORDS", records);
            run.print("rule");
            run.print("count");
            run.print("rule");
        });
}

Response PrintHoofTrimmingSummary(DataContext& ctx, ReportHost& host, const HoofTrimmingFilter& filter, Date today)
{
    const ReportLayout& layout = hoofTrimmingSummaryLayout();
    const Band& detail = *layout.band("detail");
    // Running sums that the row callback adds to and the close callback prints; both capture them
    // by reference.
    std::int64_t all = 0;
    std::array<std::int64_t, 8> claws{};
    std::array<std::int64_t, 4> severities{};
    return runPrint<dict::WRKTAB08>(
        ctx, host, layout, filter, "Hoof Trimming Statistics - Diagnosis Summary", dict::WRK8::STRSORTK, today,
        [&](HandDrivenRun& run, ReportVariables& vars, const dict::WRK8::Record& r) {
            setBandFields(vars, detail, dict::WRKTAB08::decl(), &r);
            run.print("detail");
            all += r.DIAGCNTR;
            // Must list the claws in the order of kClawFields, because claws[i] prints in the
            // column of kClawFields[i].
            const std::uint16_t byClaw[] = {r.LFINNER, r.LFOUTER, r.LRINNER, r.LROUTER,
                                            r.RFINNER, r.RFOUTER, r.RRINNER, r.RROUTER};
            for (std::size_t i = 0; i < 8; ++i) claws[i] += byClaw[i];
            const std::uint16_t bySeverity[] = {r.SEVERITY1, r.SEVERITY2, r.SEVERITY3, r.SEVERITYO};
            for (std::size_t i = 0; i < 4; ++i) severities[i] += bySeverity[i];
        },
        [&](HandDrivenRun& run, ReportVariables& vars) {
            vars.set("LOC:DIAGCTR", all);
            for (std::size_t i = 0; i < 8; ++i) {
                vars.set(hoofElement("DIAGCTR", i), claws[i]);
                // The base is the sum of DIAGCNTR, not of the eight claw counts: 25 on a claw out
                // of 200 diagnoses is 12.5 percent.
                vars.set(hoofElement("DIAGPER", i), percentOf(claws[i], all, 2));
            }
            for (std::size_t i = 0; i < 4; ++i) vars.set(hoofElement("SEVCTR", i), severities[i]);
            run.print("totals");
        });
}

}  // namespace vlk::reports
