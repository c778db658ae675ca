/*
 * Prints one landscape page for each WRKTAB09 row, walked in STRSORTK order. The box table ties
 * the two halves together: the layout builder turns an entry into fields named after the box's
 * prefix, and fillBox sets the variables of those same names. A page is made by setting the
 * heading, filling all the boxes and printing the single "pedigree" band. Ancestors are matched to
 * boxes by index alone, so the table's order is part of the logic. The variables outlast a page,
 * which is why a box is blanked before its animal is read.
 */
#include "reports/registers/pedigreereport.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <string>

#include "common/animal/ancestors.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reportengine/handdrivenreport.h"
#include "reports/attention/attentionrules.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

using namespace vlk::dict;

namespace {

constexpr double kPedigreeReportWidth = 265;

// One box of the pedigree: where it stands and where its rows are.
struct PedigreeBox {
    const char* name;       // the prefix of its variables, "GA"
    double x, y, width, height;
    double firstRow, nameRow;
    // Zero can serve as the end mark because no body line stands at the top edge of the page body.
    std::array<double, 6> body;   // the y of its body lines; 0 ends them
    const char* label;            // beside the box, or none
    double labelX, labelY;
};

// The order is that of the ancestor slots: the animal at 0, and the sire and dam of slot n at 2n +
// 1 and 2n + 2. GD is slot 2, so its parents GMS and GMD are slots 5 and 6. All dams therefore
// have even slots, a fact fillBox relies on; moving an entry would put ancestors in the wrong
// boxes.
constexpr std::array<PedigreeBox, common::kPedigreePositions> kBoxes{{
    {"GA", 1, 1, 81, 20, 2, 5, {8, 11, 14, 17}, nullptr, 0, 0},
    {"GS", 1, 58, 81, 27, 59, 62, {65, 68, 71, 74, 77, 80}, "Sire", 76, 55},
    {"GD", 1, 109, 81, 20, 110, 113, {116, 119, 122, 125}, "Dam", 75, 106},
    {"GPS", 84, 7, 81, 21, 8, 11, {14, 17, 20, 23}, "Paternal Sire", 150, 4},
    {"GPD", 84, 49, 81, 21, 50, 53, {56, 59, 62, 65}, "Paternal Dam", 149, 46},
    {"GMS", 84, 92, 81, 21, 93, 96, {99, 102, 105, 108}, "Maternal Sire", 150, 89},
    {"GMD", 84, 134, 81, 21, 135, 138, {141, 144, 147, 150}, "Maternal Dam", 149, 131},
    {"GPSS", 167, 1, 81, 16, 2, 5, {8, 11}, nullptr, 0, 0},
    {"GPSD", 167, 18, 81, 16, 19, 22, {25, 28}, nullptr, 0, 0},
    {"GPDS", 167, 43, 81, 16, 44, 47, {50, 53}, nullptr, 0, 0},
    {"GPDD", 167, 60, 81, 16, 61, 64, {67, 70}, nullptr, 0, 0},
    {"GMSS", 167, 86, 81, 16, 87, 90, {93, 96}, nullptr, 0, 0},
    {"GMSD", 167, 103, 81, 16, 104, 107, {110, 113}, nullptr, 0, 0},
    {"GMDS", 167, 128, 81, 16, 129, 132, {135, 138}, nullptr, 0, 0},
    {"GMDD", 167, 145, 81, 16, 146, 149, {152, 155}, nullptr, 0, 0},
}};

// Gives names such as "LOC:GA_NAME"; layout and filling both build them here, so they can't drift
// apart.
std::string var(const PedigreeBox& b, std::string_view what)
{
    return "LOC:" + std::string(b.name) + "_" + std::string(what);
}
std::string bodyVar(const PedigreeBox& b, std::size_t line)
{
    return var(b, "BODY" + std::to_string(line + 1));
}

ReportLayout makePedigreeReportLayout()
{
    ReportLayout l = ReportLayout::a4(std::string(PedigreeReportProcedure), Orientation::Landscape);
    // Header, body and footer adjoin: 8 + 12 = 20 and 20 + 170 = 190. The detail band is 170 high,
    // the whole body, so one pedigree fills a page.
    l.header = {10, 8, kPedigreeReportWidth, 12};
    l.body = {10, 20, kPedigreeReportWidth, 170};
    l.footer = {10, 190, kPedigreeReportWidth, 10};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02"};
    FontSpec bold;
    bold.bold = true;
    Band header(BandKind::PageHeader, 12);
    header.controls = {
        field(0, 1, "LOC:HEAD00", "s70", kPedigreeReportWidth).withFont(titleFont()).centred(),
        // The identity, " - " and the name in its whole length: a name in
        // capitals wraps under itself rather than losing its end.
        field(2, 7, "LOC:HEAD01", "", 127).withFont(bold).growing(),
        // Right-aligned so that its end stands where the header ends: the
        // longest option's text needs more than the 55 mm from x 210.
        field(131, 7, "LOC:HEAD02", "s70", kPedigreeReportWidth - 131).aligned(HAlign::Right),
        line(0, 11, kPedigreeReportWidth, 11),
    };
    Band detail(BandKind::Detail, 170, {}, -1, "pedigree");
    for (const PedigreeBox& b : kBoxes) {
        for (const char* what : {"IDENNUMB", "REGNUMB", "BRTDATE", "BRDCODE", "HBSECTION", "NAME", "COUNTRY"})
            l.variables.push_back(var(b, what));
        const double x0 = b.x + 1;
        // Gives the breed one millimetre more and takes it from the section, so the row still ends
        // at the box's edge. For x 84 the section starts at 85 + 63 = 148 and is 17 wide, ending
        // at 165 = 84 + 81; without the shift a box at 1 ends at 2 + 62 + 18 = 82 = 1 + 81.
        const double shift = b.x == 84 ? 1 : 0;   // the grandparents' boxes
        if (b.label) detail.controls.push_back(text(b.labelX, b.labelY, b.label, 16));
        detail.controls.push_back(box(b.x, b.y, b.width, b.height));
        // Identities, registration numbers and names in capitals need more
        // room than their boxes give: narrowed, not cut. The registration
        // number and the name print in their whole length: a society's
        // number cut short is another number. A narrowed value stops a
        // blank short of the column after it, so that the identity, the
        // registration number and the birth date never read as one.
        detail.controls.push_back(field(x0, b.firstRow, var(b, "IDENNUMB"), "s14", 23 - kColumnGap).narrowedToFit());
        detail.controls.push_back(
            field(x0 + 23, b.firstRow, var(b, "REGNUMB"), "s15", 19 - kColumnGap).narrowedToFit());
        detail.controls.push_back(field(x0 + 42, b.firstRow, var(b, "BRTDATE"), "d05B", 13));
        detail.controls.push_back(field(x0 + 55, b.firstRow, var(b, "BRDCODE"), "s3", 7 + shift));
        detail.controls.push_back(field(x0 + 62 + shift, b.firstRow, var(b, "HBSECTION"), "s10", 18 - shift));
        detail.controls.push_back(field(x0, b.nameRow, var(b, "NAME"), "s65", 65).narrowedToFit());
        detail.controls.push_back(field(x0 + 71 + shift, b.nameRow, var(b, "COUNTRY"), "s3", 8 - shift));
        // Stops at the first zero, so the sire's box gets six lines and a great-grandparent's two;
        // fillBox uses the same condition and so sets no body variable that was not listed here.
        for (std::size_t i = 0; i < b.body.size() && b.body[i] != 0; ++i) {
            l.variables.push_back(bodyVar(b, i));
            detail.controls.push_back(field(x0, b.body[i], bodyVar(b, i), "s54", 73));
        }
    }
    Band footer = handDrivenPageFooter(kPedigreeReportWidth, 247);
    l.bands = {header, detail, footer};
    return l;
}

std::string dateText(Date date)
{
    // Parsed once and kept for later calls.
    static const Picture picture = *Picture::parse("@d05");
    return std::string(clip(picture.format(date)));
}

// Drops trailing zeros and then a bare point: "37.50" becomes "37.5" and "50.00" becomes "50". The
// test for a point ends the loop once the point is gone, so "50" doesn't lose its own zero and a
// whole "100" is left alone.
std::string shareText(const Decimal& percentage)
{
    std::string text = percentage.toString();
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) text.pop_back();
    return text;
}

// A missing code gives empty text here and doesn't stop the report: one unknown code leaves a
// blank in a box.
std::string codeOf(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
    return read.found() ? std::string(clip(read.code)) : std::string();
}

// A dam's line: her last lambing and her expected lambing, as far as known.
std::string lambingLine(const ADAMD::Record& a)
{
    std::string line;
    if (!a.LASTCALFDATE.isNull()) line = "Last Lamb Date: " + dateText(a.LASTCALFDATE);
    // The five blanks separate the two dates; when there is no last lambing they would lead the
    // line, and trimming removes them.
    if (!a.EXPCALFDATE.isNull()) line = std::string(trimmed(line + "     Exp Lamb Date: " + dateText(a.EXPCALFDATE)));
    return line;
}

// The newest service of the animal's current lactation.
std::string serviceLine(DataContext& ctx, const ADAMD::Record& a)
{
    auto services = ctx.access<ADOEST99>();
    services->clear();
    // The range is taken from the record's first two key fields, so animal and lactation must be
    // set after the clear and before setRange.
    services.rec().ANIMNUMB = a.ANIMNUMB;
    services.rec().LACTNUMB = a.LACTNUMB;
    services->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    // One read is enough, as the key brings the newest service first; an animal without a service
    // in this lactation gets an empty line.
    if (services->next() != 0) return {};
    std::string line = "Service Date: " + dateText(services.rec().MATDATE);
    auto sire = ctx.access<ZADATA01AA>();
    sire->clear();
    sire.rec().ANIMNUMB = services.rec().SIRENUMB;
    // A service without a sire number, or with a sire that can't be read, still prints its date.
    if (services.rec().SIRENUMB != 0 && sire->fetch(ADAMDA::ANIMNUMBK) == 0)
        line += "    Service Sire: " + std::string(clip(sire.rec().IDENNUMB));
    return line;
}

// Sets one box's variables for the animal number in its slot. Number 0 or an animal that can't be
// read leaves the box drawn but empty, and the report goes on.
void fillBox(DataContext& ctx, ReportVariables& v, const PedigreeBox& b, std::size_t slot, std::uint32_t animal)
{
    // Blanking comes before the early returns; otherwise an unknown ancestor would show the values
    // of the previous page's animal.
    for (const char* what : {"IDENNUMB", "REGNUMB", "BRDCODE", "HBSECTION", "NAME", "COUNTRY"})
        v.set(var(b, what), std::string());
    v.set(var(b, "BRTDATE"), std::int64_t{0});
    for (std::size_t i = 0; i < b.body.size() && b.body[i] != 0; ++i) v.set(bodyVar(b, i), std::string());
    if (animal == 0) return;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) return;
    // A copy, so the values used below don't depend on the table's record buffer during the
    // further reads.
    const ADAMD::Record r = a.rec();
    v.set(var(b, "IDENNUMB"), std::string(clip(r.IDENNUMB)));
    v.set(var(b, "REGNUMB"), std::string(clip(r.REGNUMB)));
    v.set(var(b, "NAME"), std::string(clip(r.NAME)));
    v.set(var(b, "BRTDATE"), std::int64_t{r.BRTDATE.count()});
    std::string breed(clip(r.BRDCODE));
    std::string section = herdBookSectionText(codeOf(ctx, r.HBSECTION));
    // For these two breed codes the share, if one is found, replaces both texts: the breed comes
    // from the share and the section becomes, say, "(37.5%)". Without a share the animal's own
    // code and herd book section stay.
    if (breed == "SXS" || breed == "GXG") {
        if (const auto share = common::crossBreedShare(ctx, r.ANIMNUMB)) {
            breed = share->breed;
            section = "(" + shareText(share->percentage) + "%)";
        }
    }
    v.set(var(b, "BRDCODE"), breed);
    v.set(var(b, "HBSECTION"), section);
    v.set(var(b, "COUNTRY"), codeOf(ctx, r.COUNTRY));
    const bool dam = slot % 2 == 0 && slot != 0;
    if (slot == 0) {
        // A male, or an animal whose gender code can't be read as female, needs no lambing or
        // service line; its other fields are already set by now.
        if (common::genderClass(codeOf(ctx, r.GENDER)) != common::GenderClass::Female) return;
        v.set(bodyVar(b, 0), lambingLine(r));
        // The service goes to the third body line, leaving the second blank. The ancestors' dams
        // use just the first line, which even the two-line boxes have.
        v.set(bodyVar(b, 2), serviceLine(ctx, r));
    } else if (dam) {
        v.set(bodyVar(b, 0), lambingLine(r));
    }
}

}  // namespace

const ReportLayout& pedigreeReportLayout()
{
    static const ReportLayout layout = withWholeColumns(makePedigreeReportLayout());
    return layout;
}

Response Print3GenPedigreeReport(DataContext& ctx, ReportHost& host, LactationOption option, Date today)
{
    HandDrivenReport report(pedigreeReportLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    v.set("LOC:HEAD00", std::string("TORVAN Pedigree Report"));
    // The option changes this heading text and nothing else in the report.
    switch (option) {
    case LactationOption::Unofficial: v.set("LOC:HEAD02", std::string("3-Generations with Un-Official Lactation data")); break;
    case LactationOption::OfficialActual:
        v.set("LOC:HEAD02", std::string("3-Generations with Official Lactation data (Actual Production Values)"));
        break;
    case LactationOption::Official305:
        v.set("LOC:HEAD02", std::string("3-Generations with Official Lactation data (305 Day Production Values)"));
        break;
    }
    const std::int64_t animals = ctx.manager(WRKTAB09_decl).recordCount();
    return report.run(ctx, host, animals, [&](HandDrivenRun& run) {
        DataContext& rc = run.context();
        auto rows = rc.access<WRK09TAB>();
        rows->clear();
        run.walk(rows.manager(), WRK9Z::STRSORTK, 1, [&] {
            if (!run.step()) return false;
            // A copy of the row, so the ancestor lookup and the box reads can't change it halfway
            // through the page.
            const WRK9::Record row = rows.rec();
            v.set("LOC:HEAD01", std::string(clip(row.IDENNUMB)) + " - " + std::string(clip(row.GROUPDESC)));
            const common::Ancestors slots = common::ancestorsOf(rc, row.INTNUMB);
            // The slot number is passed along with the box because fillBox decides from it whether
            // the animal is a dam.
            for (std::size_t s = 0; s < slots.size(); ++s) fillBox(rc, v, kBoxes[s], s, slots[s]);
            run.print("pedigree");
            // Ending the page after each band gives each animal a page of its own.
            run.endPage();
            return true;
        });
    });
}

}  // namespace vlk::reports
