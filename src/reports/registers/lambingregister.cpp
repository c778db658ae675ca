/*
 * Walks the caller's WRKTAB01 once in STRSORTK order, handing each lamb to the line printer and
 * adding it to seven tallies in the same pass, then prints the tallies as summaries after the last
 * line. The layout is built from one column table, so a column's headings, place, field and
 * picture are changed together. The layout and the print code meet through band names and LOC:
 * variable names, which are plain strings and must match on both sides. The heading text is built
 * before the run starts, so a filter code that can't be read is dealt with before any lamb is
 * walked.
 */
#include "reports/registers/lambingregister.h"
#include "reports/common/wholecolumns.h"

#include <array>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/registers/codecounts.h"
#include "reports/common/haltingreads.h"
#include "reports/registers/registerparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// Names the layout and is also the procedure passed along with failed reads of the filter codes.
constexpr const char* kLambingRegisterProcedure = "PrintLambingRegister";

// One printed column, in millimetres across the band. The field and the lower heading stand at x,
// while the upper heading has its own topX because it may belong to more than one column:
// "Biological Dam" stands at 58 between the rules from 43 to 55 and from 80 to 92, and so covers
// both the identity at 43 and the breeding group at 69.
struct Column {
    double x;
    double width;
    const char* top;
    double topX;
    const char* bottom;
    const char* field;
    const char* picture;
};
// The last column ends at 263 + 7 = 270, the full width of the band, so a wider column has to take
// its room from another one.
constexpr Column kColumns[] = {
    {1, 15, "Lamb", 1, "Date", "WRK1:LAMBDATE", "d06B"},
    {18, 23, "", 18, "Dam Identity", "WRK1:DAMIDEN", "s14"},
    {43, 23, "Biological Dam", 58, "Identity", "WRK1:BDAMIDEN", "s14"},
    {69, 23, "", 69, "Breeding Group", "WRK1:SUBGRPCDE", "s14"},
    {95, 23, "Biological Sire", 111, "Identity", "WRK1:SIREIDEN", "s14"},
    {120, 24, "", 120, "Reg. No.", "WRK1:SIREREGNO", "s15"},
    {147, 23, "", 147, "Lamb Identity", "WRK1:IDENNUMB", "s14"},
    {170, 8, "Flk", 172, "No.", "WRK1:FLKNUMB", "n_5B"},
    // A millimetre clear of the flock's five figures.
    {179, 15, "Prod", 179, "Group", "WRK1:PRODGROUP", "s8"},
    {194, 15, "Feed", 194, "Group", "WRK1:FEEDGROUP", "s8"},
    {209, 8, "", 209, "Gen", "WRK1:SYSCODE01", "s3"},
    {217, 7, "Req", 217, "Reg", "WRK1:SYSCODE02", "s3"},
    {224, 8, "InH", 224, "Sts", "WRK1:SYSCODE03", "s3"},
    {232, 8, "Imp", 232, "Cde", "WRK1:SYSCODE04", "s3"},
    {240, 7, "Brt", 240, "Sts", "WRK1:SYSCODE05", "s3"},
    {247, 8, "Dys", 247, "Cde", "WRK1:SYSCODE06", "s3"},
    {255, 8, "Brd", 255, "Cde", "WRK1:ICARBRDCODE", "s3"},
    {263, 7, "Lct", 263, "No.", "WRK1:LACTNUMB", "n2B"},
};

// The six coded columns, counted in this order of print.
constexpr std::array<const char*, 6> kSummaryHeadings = {
    "Summary of Gender Codes",
    "Summary of Required Registration Status Codes",
    "Summary of Lamb Active Status Codes",
    "Summary of Impregnation Codes",
    "Summary of Lamb Status Codes",
    "Summary of Dystokia Codes",
};

ReportLayout makeLambingRegisterLayout()
{
    ReportLayout l = ReportLayout::a4(kLambingRegisterProcedure, Orientation::Landscape);
    // The header area ends at 10 + 25 = 35, where the body starts, and the header band has the
    // same height of 25; these figures have to change together.
    l.header = {10, 10, 270, 25};
    l.body = {10, 35, 270, 155};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:RECORDS", "LOC:SUMHEAD", "LOC:CODE",
                   "LOC:DESCRIPTION", "LOC:ANIMALS"};
    Band header(BandKind::PageHeader, 25);
    header.controls = {
        field(0, 0, "LOC:HEAD00", "s80", 270).withFont(titleFont()).centred(),
        field(2, 6, "LOC:HEAD01", "s255", 268).withFont(titleFont()),
        field(103, 11, "LOC:HEAD02", "s40", 100).withFont(titleFont()),
        line(43, 19, 55, 19), line(80, 19, 92, 19), line(95, 19, 108, 19), line(131, 19, 144, 19),
        line(0, 24, 270, 24),
    };
    Band row(BandKind::Detail, 4, {}, -1, "lamb");
    for (const Column& c : kColumns) {
        // A column with an empty upper heading gets just the lower one, at y 20.
        if (*c.top) header.controls.push_back(text(c.topX, 17, c.top));
        header.controls.push_back(text(c.x, 20, c.bottom));
        row.controls.push_back(field(c.x, 0, c.field, c.picture, c.width));
    }
    // The lamb row's variables are taken from the band itself, so a column added to the table
    // needs no second entry in the list above.
    for (const std::string& name : bandFieldNames(row, dict::WRKTAB01::decl())) l.variables.push_back(name);
    Band records(BandKind::Detail, 5, {}, -1, "records");
    records.controls = {text(224, 0, "Records Printed .:"), field(246, 0, "LOC:RECORDS", "n13", 24),
                        line(0, 4, 270, 4)};
    // A code's description has room for its 68 characters; the lactation
    // summary's counts stand in the same column.
    Band heading = summaryHeading("heading", 270, 55, 65, "Animals", 178);
    // The -1 stands where the coded heading passes 55, the place of the code: lactation lines have
    // no code field, just the description at 65 and the count at 178.
    Band lactationHeading = summaryHeading("lactationHeading", 270, -1, 65, "Animals", 178);
    Band summary(BandKind::Detail, 4, {}, -1, "summary");
    // The description ends at 65 + 111 = 176, two millimetres before the count.
    summary.controls = {field(56, 0, "LOC:CODE", "s3", 8), field(65, 0, "LOC:DESCRIPTION", "s68", 111),
                        field(178, 0, "LOC:ANIMALS", "n6", 12).aligned(HAlign::Left)};
    Band lactation(BandKind::Detail, 4, {}, -1, "lactationSummary");
    lactation.controls = {field(65, 0, "LOC:DESCRIPTION", "s45", 57),
                          field(178, 0, "LOC:ANIMALS", "n6", 12).aligned(HAlign::Left)};
    l.bands = {header, row, separatorBand(270), records, heading, lactationHeading, summary, lactation,
               registerPageFooter(270, 252)};
    return l;
}

// Expects the class already capped at 3, not the lactation number of the record: a 4 would fall
// through to the default and come back empty, as 0 does.
std::string lactationLabel(std::uint16_t cls)
{
    switch (cls) {
    case 1: return "1st Lactation Lambings";
    case 2: return "2nd Lactation Lambings";
    case 3: return "3+ Lactation Lambings";
    default: return {};
    }
}

}  // namespace

const ReportLayout& lambingRegisterLayout()
{
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid.
    static const ReportLayout layout = withWholeColumns(makeLambingRegisterLayout());
    return layout;
}

// Flock and breed open the text, then each filter in use adds a part with its own "; " in front. A
// gender filter adds "; Gender:- " and the code's description, not its number.
std::string lambingRegisterFilterText(DataContext& ctx, const LambingRegisterRequest& request)
{
    std::string text =
        flockAndBreedText(ctx, kLambingRegisterProcedure, request.flock, request.breed, "Flock:- ", "; Breed:- ");
    // A number the caller filtered on has to exist, so a code not found goes to the error handler;
    // the step, 3 or 4, tells which of the two reads it was.
    auto code = [&](std::uint16_t number, std::uint16_t step, const char* message) {
        const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
        if (!read.found()) common::haltOnFailedRead(ctx, read, kLambingRegisterProcedure, step, message);
        return std::string(clip(read.description));
    };
    // Zero means no filter, so nothing is read and nothing is added.
    if (request.gender > 0)
        text += "; Gender:- " + code(request.gender, 3, "Unable to read Gender System Code record");
    if (request.requiredStatus > 0)
        text += "; Req. Reg. Sts.:- " + code(request.requiredStatus, 4, "Unable to read Req Reg Sts System Code record");
    if (request.breedingGroups) text += "; Breeding Group(s)";
    return text;
}

Response PrintLambingRegister(DataContext& ctx, ReportHost& host, const LambingRegisterRequest& request, Date today)
{
    const ReportLayout& layout = lambingRegisterLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string("Lambing Register"));
    vars.set("LOC:HEAD01", lambingRegisterFilterText(ctx, request));
    vars.set("LOC:HEAD02", periodText(request.first, request.last));
    // Each flag is tested against the opposite section, which leaves both true for Both.
    const bool details = request.sections != RegisterSections::Summaries;
    const bool summaries = request.sections != RegisterSections::Details;
    const std::int64_t rows = ctx.access<dict::WRKTAB01>()->recordCount();

    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        std::array<CodeCounts, 6> codes;
        CodeCounts lactations;
        auto work = run.context().access<dict::WRKTAB01>();
        // The details flag goes to the line printer instead of skipping the walk, because the
        // tallies need the rows even when just the summaries are wanted.
        RegisterLines lines(run, vars, *layout.band("lamb"), dict::WRKTAB01::decl(), details);
        run.walk(work.manager(), dict::WRK1::STRSORTK, 5, [&] {
            // Returning false from the callback ends the walk.
            if (!run.step()) return false;
            const dict::WRK1::Record& r = work.rec();
            lines.add(&r);
            // Codes, descriptions, tallies and kSummaryHeadings share one index and must keep the
            // same order: index 3 is SYSCODE04 with SCDESC04, printed under "Summary of
            // Impregnation Codes".
            const std::string* syscodes[] = {&r.SYSCODE01, &r.SYSCODE02, &r.SYSCODE03,
                                             &r.SYSCODE04, &r.SYSCODE05, &r.SYSCODE06};
            const std::string* descriptions[] = {&r.SCDESC01, &r.SCDESC02, &r.SCDESC03,
                                                 &r.SCDESC04, &r.SCDESC05, &r.SCDESC06};
            for (std::size_t i = 0; i < codes.size(); ++i) codes[i].add(*syscodes[i], *descriptions[i]);
            // Third and later lactations fall into one class: 5 becomes 3, 2 stays 2, and 0 stays
            // a class of its own with an empty label.
            const std::uint16_t cls = r.LACTNUMB >= 3 ? 3 : r.LACTNUMB;
            lactations.add(std::to_string(cls), lactationLabel(cls));
            return true;
        });
        // The lines are closed before any summary prints, so that what belongs to the lamb list
        // comes out ahead of the summaries.
        lines.close();
        if (!summaries) return;
        for (std::size_t i = 0; i < codes.size(); ++i)
            printCodeSummary(run, vars, kSummaryHeadings[i], "heading", "summary", codes[i]);
        printCodeSummary(run, vars, "Lactation Number Summary", "lactationHeading", "lactationSummary", lactations);
        run.endPage();
    });
}

}  // namespace vlk::reports
