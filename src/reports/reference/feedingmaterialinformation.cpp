/*
 * Prints a line per feeding material with its tonnage, suppliers, latest price and the amounts
 * purchased, consumed and sold in a period. The print function walks the materials in code order;
 * for a material it copies the record, looks up suppliers and price, and has sumOf total three
 * movement tables. The results go into report variables, and the band is printed last, once they
 * are all set. Nothing is written to the tables.
 */
#include "reports/reference/feedingmaterialinformation.h"

#include <functional>

#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16D.h"
#include "dictionary/generated/GUSER16E.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"
#include "reports/common/wholecolumns.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

using namespace vlk::dict;

namespace {

constexpr const char* kFeedingMaterialProcedure = "PrintFeedingMaterialInformation";
constexpr double kFeedingMaterialWidth = 275;

FontSpec totalsFont()
{
    FontSpec f;
    f.pointSize = 7.5;
    return f;
}

ReportLayout makeFeedingMaterialLayout()
{
    ReportLayout l = ReportLayout::a4(kFeedingMaterialProcedure, Orientation::Landscape);
    // The band is 275 mm wide, 7 mm from the paper's left edge.
    l.header = {7, 10, kFeedingMaterialWidth, 25};
    // The three boxes stack without a gap: header from 10 to 35, body from 35 to 190, footer from
    // 190 to 200. A changed height moves the boxes below it, and the header and footer heights
    // must match their bands, 25 and 10.
    l.body = {7, 35, kFeedingMaterialWidth, 155};
    l.footer = {7, 190, kFeedingMaterialWidth, 10};
    // Lists the LOC: values alone. The GUFMIZ: fields in the detail band belong to the material
    // table and are set by name during the run.
    l.variables = {"LOC:HEAD00",   "LOC:HEAD01",     "LOC:PURCHASED",  "LOC:CONSUMED", "LOC:SOLD",
                   "LOC:USED",     "LOC:ESCFLAG",    "LOC:PRISUPCODE", "LOC:SECSUPCODE", "LOC:COSTDATE",
                   "LOC:COSTTON"};
    Band header(BandKind::PageHeader, 25);
    header.controls = {
        field(0, 2, "LOC:HEAD00", "s128", kFeedingMaterialWidth).withFont(titleFont()).centred(),
        field(1, 10, "LOC:HEAD01", "s128", kFeedingMaterialWidth - 1),
        text(1, 17, "Material", 16),       text(81, 17, "Total Tonnage", 22), text(106, 17, "Total Tonnage", 22),
        text(131, 17, "Total Tonnage", 21), text(153, 17, "Total Tonnage", 22), text(182, 17, "Available", 17),
        text(201, 17, "Escalation", 16),   text(224, 17, "Suppliers", 16),    text(253, 17, "Latest Price", 22),
        text(1, 20, "Code", 16),           text(18, 20, "Material Description", 56),
        text(85, 20, "Purchased", 18),     text(110, 20, "Consumed", 18),     text(143, 20, "Sold", 9),
        text(164, 20, "Used", 9),          text(183, 20, "Tonnage", 16),      text(200, 20, "Flag", 10),
        text(211, 20, "%", 5),             text(218, 20, "Primary", 12),      text(230, 20, "Secondary", 18),
        text(249, 20, "Date", 12),         text(262, 20, "Cost/Ton", 13),
        line(0, 24, kFeedingMaterialWidth, 24),
    };
    Band detail(BandKind::Detail, 4, {}, -1, "material");
    // A picture ending in B leaves a zero blank. A material with no movement in the period
    // therefore shows empty Purchased, Consumed and Sold cells, while Used, whose picture has no
    // B, prints 0.0000.
    detail.controls = {
        field(1, 0, "GUFMIZ:MATCODE", "s8", 16),
        field(18, 0, "GUFMIZ:MATDESC", "s68", 56),
        // Three sixteen-place totals side by side fit at 7.5 points.
        field(75, 0, "LOC:PURCHASED", "n16.4B", 24).withFont(totalsFont()),
        field(100, 0, "LOC:CONSUMED", "n16.4B", 24).withFont(totalsFont()),
        field(125, 0, "LOC:SOLD", "n16.4B", 24).withFont(totalsFont()),
        field(150, 0, "LOC:USED", "n14.4", 22),
        field(173, 0, "GUFMIZ:TONNAGE", "n-15.4", 26),
        field(200, 0, "LOC:ESCFLAG", "s3", 6),
        field(206, 0, "GUFMIZ:ESCALPERC", "n6.2B", 11),
        field(218, 0, "LOC:PRISUPCODE", "s6", 11),
        field(230, 0, "LOC:SECSUPCODE", "s6", 12),
        field(243, 0, "LOC:COSTDATE", "d05B", 13),
        field(256, 0, "LOC:COSTTON", "n12.2B", 19),
    };
    Band closing(BandKind::Detail, 1, {line(0, 0, kFeedingMaterialWidth, 0)}, -1, "closing");
    Band footer(BandKind::PageFooter, 10);
    footer.controls = {line(0, 0, kFeedingMaterialWidth, 0), dateStamp(2, 1), pageNumber(257, 1, "pPage: <<<#p", 18)};
    l.bands = {header, detail, closing, footer};
    return l;
}

bool inPeriod(Date d, Date start, Date end)
{
    // Both ends count, so a period with the same start and end covers that one day. An end before
    // the start matches no date.
    return start <= d && d <= end;
}

// The sum over a material's rows along a key led by the material, of the
// rows whose date lies in the period.
template <class Alias>
Decimal sumOf(DataContext& ctx, KeyId key, std::uint32_t material,
              const std::function<Decimal(const typename Alias::Record&)>& counted)
{
    Decimal sum = Decimal::fromUnits(0, 4);
    auto t = ctx.access<Alias>();
    t->clear();
    // Must be set before setRange, which limits the reading to rows that share the key's first
    // part, the material. The period is not part of that range: rows outside it are still read,
    // and counted returns zero for them.
    t.rec().MATNUMB = material;
    t->setRange(key, 1);
    while (t->next() == 0) sum = sum + counted(t.rec());
    return sum.rounded(4);
}

std::string supplierCode(DataContext& ctx, std::uint16_t number)
{
    // Number 0 means that no supplier is set and skips the lookup. This and a number without a
    // record both give six spaces, the width of the s6 columns.
    if (number == 0) return std::string(6, ' ');
    auto s = ctx.access<GUSER15AZ>();
    s->clear();
    s.rec().SUPNUMB = number;
    return s->fetch(GUSUPZ::SUPNUMBK) == 0 ? s.rec().SUPCODE : std::string(6, ' ');
}

}  // namespace

const ReportLayout& feedingMaterialInformationLayout()
{
    static const ReportLayout layout = withWholeColumns(makeFeedingMaterialLayout());
    return layout;
}

Response PrintFeedingMaterialInformation(DataContext& ctx, ReportHost& host, Date start, Date end, Date today)
{
    HandDrivenReport report(feedingMaterialInformationLayout(), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", std::string("Feeding Material Information"));
    report.variables().set("LOC:HEAD01", "Material Purchased/Consumed between " + formatPicture(start, "@d06") +
                                             " and " + formatPicture(end, "@d06"));
    const std::int64_t materials = ctx.access<GUSER16AZ>()->recordCount();
    return report.run(ctx, host, materials, [&](HandDrivenRun& run) {
        DataContext& c = run.context();
        ReportVariables& v = run.variables();
        auto m = c.access<GUSER16AZ>();
        m->clear();
        const TableDecl& decl = GUSER16AZ::decl();
        run.walk(m.manager(), GUFMIZ::MATCODEK, 1, [&] {
            // Asked before any work on the material, so a cancelled print does not total the
            // movements of a line that will not appear.
            if (!run.step()) return false;
            // A copy and not a reference, so the values used below do not depend on what the
            // table's buffer holds later.
            const GUFMI::Record r = m.rec();
            // These are the GUFMIZ: fields of the detail band. A new column from this table needs
            // its name added here too.
            for (const char* name : {"GUFMIZ:MATCODE", "GUFMIZ:MATDESC", "GUFMIZ:TONNAGE", "GUFMIZ:ESCALPERC"})
                v.set(name, getFieldValue(decl, &r, findField(decl, name)));
            v.set("LOC:PRISUPCODE", supplierCode(c, r.PRISUPP));
            v.set("LOC:SECSUPCODE", supplierCode(c, r.SECSUPP));
            auto prices = c.access<GUSER16BZ>();
            prices->clear();
            prices.rec().MATNUMB = r.MATNUMB;
            prices->setRange(GUFMCZ::MATNUMBCOSTDATEDK, 1);
            // Takes the first row of the material's range, which is the latest price because the
            // key runs from the newest cost date back.
            const bool priced = prices->next() == 0;
            // Without a price both variables are still set, to zeros that their pictures leave
            // blank. Otherwise the previous material's price would remain in them.
            v.set("LOC:COSTDATE", std::int64_t{priced ? prices.rec().COSTDATE.count() : 0});
            v.set("LOC:COSTTON", priced ? prices.rec().COSTTON : Decimal::fromUnits(0, 2));
            v.set("LOC:ESCFLAG", std::string(r.ESCALFLAG == 1 ? "Yes" : ""));
            const Decimal none = Decimal::fromUnits(0, 4);
            const Decimal purchased = sumOf<GUSER16CZ>(c, GUFMPZ::MATNUMBPURDATEDK, r.MATNUMB, [&](const auto& p) {
                return inPeriod(p.PURDATE, start, end) ? p.TONNAGE : none;
            });
            // Each consumption is rounded to tons before it is added.
            const Decimal consumed = sumOf<GUSER16DZ>(c, GUFMUZ::MATNUMBSTRDATEDK, r.MATNUMB, [&](const auto& u) {
                // Rounding row by row can differ from rounding the sum. Three rows of 0.04 each
                // become 0.0000 and add nothing, whereas their sum of 0.12 divided by 1000 would
                // give 0.0001.
                return inPeriod(u.STRDATE, start, end) ? Decimal::divide(u.CONSUMED, Decimal::fromInt(1000), 4) : none;
            });
            const Decimal sold = sumOf<GUSER16EZ>(c, GUFMSZ::MATNUMBSALEDATEDK, r.MATNUMB, [&](const auto& s) {
                return inPeriod(s.SALEDATE, start, end) ? s.TONNAGE : none;
            });
            v.set("LOC:PURCHASED", purchased);
            v.set("LOC:CONSUMED", consumed);
            v.set("LOC:SOLD", sold);
            // Built from the two totals already rounded to four places, so it equals the sum of
            // the printed Consumed and Sold figures. Purchases do not enter into it.
            v.set("LOC:USED", (consumed + sold).rounded(4));
            run.print("material");
            return true;
        });
        // No flag is kept here as in the dispensary prints, so the closing rule and the page end
        // follow the walk however it ended.
        run.print("closing");
        run.endPage();
    });
}

}  // namespace vlk::reports
