/*
 * Prints a single row as a fixed sheet, driven by one table, kStandards, that says where each
 * value stands, its caption, its field and its picture. makeStandardsLayout turns every entry into
 * a caption and a value field, and PrintFlockBreedStandards goes through the same entries to copy
 * the row's values into report variables of the same names. A standard is therefore added or moved
 * in that table alone, provided the row has the field and the band has room.
 */
#include "reports/reference/standardssheet.h"

#include <string>

#include "common/errorhandler.h"
#include "reports/common/haltingreads.h"
#include "common/flockbreed.h"
#include "reportengine/handdrivenreport.h"
#include "runtime/recordio.h"

namespace vlk::reports {

namespace {

constexpr const char* kStandardsProcedure = "PrintFlockBreedStandards";
// The rightmost values start at 172 and are 12 wide, so they end at 184, just inside this width.
constexpr double kStandardsWidth = 185;

// Where each column's captions and values stand.
struct StandardsColumn {
    // Each caption is as wide as the gap to its value: in the first column 1 + 42 = 43, in the
    // second 57 + 48 = 105, in the third 128 + 44 = 172. A wider caption would run into the value.
    double caption, value, captionWidth;
};
constexpr StandardsColumn kStandardsColumns[] = {{1, 43, 42}, {57, 105, 48}, {128, 172, 44}};

struct Standard {
    // Counted from 1 and lowered by one when kStandardsColumns is indexed, so a value outside the
    // range would read beyond that array.
    int column;   // 1 to 3
    double y;
    const char* caption;
    // Used both to bind the printed field and to find the value in the row's declaration, so it
    // must be spelled as the declaration spells it, prefix included.
    const char* field;
    const char* picture;
};
// Lines stand 4 apart, with 6 where a new set of related values begins, as from 4 to 10 in the
// first column. The lowest line is at 78, which leaves it within the band's height of 85.
constexpr Standard kStandards[] = {
    {1, 0, "Lactation Length (1st) .:", "HDHBBZ:LACTLEN_1ST", "n6"},
    {1, 4, "Lactation Length (Mat) .:", "HDHBBZ:LACTLEN_MAT", "n6"},
    {1, 10, "Minimum Gestation .:", "HDHBBZ:MINGESTATION", "n6"},
    {1, 14, "Average Gestation .:", "HDHBBZ:AVGGESTATION", "n6"},
    {1, 18, "Maximum Gestation .:", "HDHBBZ:MAXGESTATION", "n6"},
    {1, 22, "Resorption Gestation .:", "HDHBBZ:RESGESTATION", "n6"},
    {1, 26, "Abortion Gestation .:", "HDHBBZ:ABOGESTATION", "n6"},
    {1, 32, "Puberty Age Females .:", "HDHBBZ:PUBERTYFEM", "n6"},
    {1, 36, "Puberty Age Males .:", "HDHBBZ:PUBERTYMALE", "n6"},
    {1, 40, "Minimum Bred Age .:", "HDHBBZ:MINBREDAGE", "n6"},
    {1, 44, "Minimum Bred Mass .:", "HDHBBZ:MINBREDWGHT", "n5.1"},
    {1, 50, "Days 1st PD .:", "HDHBBZ:DAYSPD1", "n6"},
    {1, 54, "Min Days 2nd PD .:", "HDHBBZ:MINDAYSPD2", "n6"},
    {1, 58, "Max Days 2nd PD .:", "HDHBBZ:MAXDAYSPD2", "n6"},
    {1, 62, "Min Days 3rd PD .:", "HDHBBZ:MINDAYSPD3", "n6"},
    {1, 66, "Max Days 3rd PD .:", "HDHBBZ:MAXDAYSPD3", "n6"},
    {1, 72, "Max Lambing Date Variance .:", "HDHBBZ:MAXLAMBVAR", "n6"},
    {1, 76, "Max Wean Date Variance .:", "HDHBBZ:MAXWEANVAR", "n6"},
    {2, 0, "Min Voluntary Waiting Period .:", "HDHBBZ:MINVWP", "n6"},
    {2, 6, "Post Partum Period .:", "HDHBBZ:PPLENGTH", "n6"},
    {2, 10, "Post Partum Examination .:", "HDHBBZ:PPDAYS", "n6"},
    {2, 16, "PP-Recheck Days (1) .:", "HDHBBZ:PPRDAYS1", "n6"},
    {2, 20, "PP-Recheck Days (2) .:", "HDHBBZ:PPRDAYS2", "n6"},
    {2, 24, "PP-Recheck Days (3) .:", "HDHBBZ:PPRDAYS3", "n6"},
    {2, 28, "PP-Recheck Days (4) .:", "HDHBBZ:PPRDAYS4", "n6"},
    {2, 34, "Days No Oes Ewe .:", "HDHBBZ:DNOOESDAM", "n6"},
    {2, 38, "Days No Oes Theave .:", "HDHBBZ:DNOOESHEIF", "n6"},
    {2, 42, "Days Not Bred Ewe .:", "HDHBBZ:DNOTBREDDAM", "n6"},
    {2, 46, "Days Not Bred Theave .:", "HDHBBZ:DNOTBREDHEIF", "n6"},
    {2, 50, "Days Ewe Not in Lamb .:", "HDHBBZ:DDNOTINCALF", "n6"},
    {2, 54, "Days Theave Not in Lamb .:", "HDHBBZ:DHNOTINCALF", "n6"},
    {2, 60, "Minimum Heat Cycle .:", "HDHBBZ:MINCYCLE", "n6"},
    {2, 64, "Average Heat Cycle .:", "HDHBBZ:AVGCYCLE", "n6"},
    {2, 68, "Maximum Heat Cycle .:", "HDHBBZ:MAXCYCLE", "n6"},
    {2, 74, "Semen Reorder .:", "HDHBBZ:SSREORDER", "n6"},
    {2, 78, "Semen Reorder  (Lim. Avail) .:", "HDHBBZ:SSLREORDER", "n6"},
    {3, 0, "Mature Mass Males .:", "HDHBBZ:MATWGHTMALES", "n5.1"},
    {3, 4, "Mature Mass Females .:", "HDHBBZ:MATWGHTFEMALES", "n5.1"},
    {3, 8, "Mature Height Males .:", "HDHBBZ:MATHGHTMALES", "n5.1"},
    {3, 12, "Mature Height Females .:", "HDHBBZ:MATHGHTFEMALES", "n5.1"},
    {3, 16, "Average Birth Mass Males .:", "HDHBBZ:AVGBMASSMALES", "n5.1"},
    {3, 20, "Average Birth Mass Females .:", "HDHBBZ:AVGBMASSFEMALES", "n5.1"},
    {3, 24, "Maximum Mass Variance .:", "HDHBBZ:MAXMASSVAR", "n5.1"},
    {3, 30, "AI's 1st Bull .:", "HDHBBZ:AIS1STBULL", "n6"},
    {3, 34, "AI's 2nd Bull .:", "HDHBBZ:AIS2NDBULL", "n6"},
    {3, 38, "AI's 3rd Bull .:", "HDHBBZ:AIS3RDBULL", "n6"},
    {3, 44, "Minimum Pure Bred Percentage .:", "HDHBBZ:PBPERCENTAGE", "n5.1"},
    {3, 50, "Mortality Percentage .:", "HDHBBZ:MORTPERC", "n6.2"},
    {3, 54, "Culling Percentage .:", "HDHBBZ:CULLPERC", "n6.2"},
    {3, 58, "Sale Percentage .:", "HDHBBZ:SALEPERC", "n6.2"},
    {3, 64, "Maximum Flush Days .:", "HDHBBZ:MAXFLUSH", "n6"},
    {3, 68, "Maximum Embryo Age .:", "HDHBBZ:MAXEMBAGE", "n5.1"},
};

ReportLayout makeStandardsLayout()
{
    ReportLayout l = ReportLayout::a4(kStandardsProcedure);
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 2, "LOC:HEAD00", "s128", kStandardsWidth).withFont(titleFont()).centred(),
        // The flock's and the breed's names whole: long ones print smaller to fit.
        field(2, 9, "LOC:HEAD01", "s128", kStandardsWidth - 2).narrowedToFit(),
        line(0, 14, kStandardsWidth, 14),
    };
    Band standards(BandKind::Detail, 85, {}, -1, "standards");
    for (const Standard& s : kStandards) {
        // For the entry {2, 6, ...} this takes the second column, so the caption goes to x 57 and
        // the value to x 105, both at y 6.
        const StandardsColumn& c = kStandardsColumns[s.column - 1];
        standards.controls.push_back(text(c.caption, s.y, s.caption, c.captionWidth));
        standards.controls.push_back(field(c.value, s.y, s.field, s.picture, 12));
    }
    Band rule(BandKind::Detail, 3, {line(0, 1, kStandardsWidth, 1)}, -1, "rule");
    l.bands = {header, standards, rule, handDrivenPageFooter()};
    return l;
}

}  // namespace

const ReportLayout& flockBreedStandardsLayout()
{
    // Built once on first use; later calls return the same object, so its address does not change.
    static const ReportLayout layout = makeStandardsLayout();
    return layout;
}

Response PrintFlockBreedStandards(DataContext& ctx, ReportHost& host, std::uint32_t flockBreed, Date today)
{
    // The response is Cancelled from the start, so leaving on row 0 reports the same in the
    // context as in the return value.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (flockBreed == 0) return Response::Cancelled;
    // Read before the report is created. The result holds the two names and the row itself, and
    // has to stay alive until the values have been copied below.
    const common::FlockBreedNames read = common::readFlockBreed(ctx, flockBreed, kStandardsProcedure);
    HandDrivenReport report(flockBreedStandardsLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string("Flock/Breed Standards"));
    vars.set("LOC:HEAD01", "Flock: " + read.flockName + "            Breed: " + read.breedName);
    // The band binds the row's fields by name: each gets the value read.
    const TableDecl& row = dict::HDHBRB99_decl;
    // The declaration must be the one that describes read.row, because each value is fetched from
    // the row by the field found in it. Going through kStandards gives every field of the layout's
    // standards band its value, with none left over from elsewhere.
    for (const Standard& s : kStandards) vars.set(s.field, getFieldValue(row, &read.row, findField(row, s.field)));
    // The whole sheet counts as one record and so takes one step. The callback captures nothing,
    // as all the values were put into the variables beforehand.
    return report.run(ctx, host, 1, [](HandDrivenRun& run) {
        run.step();
        run.print("standards");
        run.print("rule");
        run.endPage();
    });
}

}  // namespace vlk::reports
