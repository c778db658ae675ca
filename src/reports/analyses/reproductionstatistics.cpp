/*
 * Prints figures that were counted beforehand, as mating statistics or as PD statistics; only the
 * percentages are worked out here. One layout holds the bands of all sections, each named by a
 * stem with "Header", "Row" or "Totals" added, and printSection picks them by that stem. Rows and
 * totals share one set of LOC: variables, which setRow refills before each of those bands is
 * printed. Layout and setRow build the variable names with the same helpers, so a changed name or
 * array size affects both sides.
 */
#include "reports/analyses/reproductionstatistics.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/picture.h"

namespace vlk::reports {

namespace {

constexpr double kWidth = 275;
constexpr const char* kProcedure = "PrtReproductionStatistics";

// Indexed by lactation group and by outcome, so the captions must keep the order and the number of
// kLactationGroups and kOutcomes.
const char* const kGroupCaptions[] = {"Theaves", "1st Lact", "2nd Lact", "3+ Lact", "Total"};
const char* const kOutcomeCaptions[] = {"Pregnant - %", "Not Pregnant - %", "PD Re-Check - %", "Was Not PD'd - %"};

// Names count from 1 while the arrays count from 0: numbered("LOC:HEATS", 0) is "LOC:HEATS1".
std::string numbered(const char* stem, std::size_t i) { return std::string(stem) + std::to_string(i + 1); }
// Both parts count from 1 as well: outcome 1 and PD 2 give "LOC:PD2_3".
std::string pdName(std::size_t outcome, std::size_t pd)
{
    return "LOC:PD" + std::to_string(outcome + 1) + "_" + std::to_string(pd + 1);
}

// Where a section's columns stand.
struct Columns {
    double identityWidth;
    double nameX, nameWidth;
    const char* identityPicture;
    const char* namePicture;
    double groupX, groupWidth;   // a group's columns: heats and served heats, or services alone
    bool heats;
    double outcomeX, outcomeWidth;
};
// The columns must fit in kWidth, 275. Here five groups of 20 from 59 end at 159, and four
// outcomes of 28.5 from 160 end at 274. In the two sets below, five groups of 13 from 106 end at
// 171, and four outcomes of 25.5 from 172 also end at 274.
constexpr Columns kHeatColumns{14, 16, 42, "s6", "s30", 59, 20, true, 160, 28.5};
constexpr Columns kServiceColumns{26, 28, 77, "s6", "s30", 106, 13, false, 172, 25.5};
constexpr Columns kSireColumns{26, 28, 77, "s14", "s65", 106, 13, false, 172, 25.5};

// The counts of a row or of the section's totals, `y` down the band.
std::vector<Control> countControls(const Columns& c, double y)
{
    std::vector<Control> out;
    for (std::size_t g = 0; g < kLactationGroups; ++g) {
        const double x = c.groupX + static_cast<double>(g) * c.groupWidth;
        // With heats, a group of 20 holds two fields of 10 side by side: the second group has its
        // heats at 79 and its served heats at 89.
        if (c.heats) out.push_back(field(x, y, numbered("LOC:HEATS", g), "n6B", 10).aligned(HAlign::Right));
        out.push_back(field(c.heats ? x + 10 : x, y, numbered("LOC:SERV", g), "n6B", 10).aligned(HAlign::Right));
    }
    for (std::size_t k = 0; k < kOutcomes; ++k) {
        const double x = c.outcomeX + static_cast<double>(k) * c.outcomeWidth;
        out.push_back(field(x, y, numbered("LOC:COUNT", k), "n6B", 12).aligned(HAlign::Right));
        // The count takes 12 and the share starts at 13 and takes 12 more, 25 in all, which still
        // fits the narrowest outcome column of 25.5.
        out.push_back(field(x + 13, y, numbered("LOC:SHARE", k), "n5.1B", 12).aligned(HAlign::Right));
    }
    return out;
}

// A section's header, row and totals bands, named after `stem`.
void addSection(std::vector<Band>& bands, const std::string& stem, const char* title, const char* first,
                const Columns& c)
{
    Band header(BandKind::Detail, 15, {text(1, 0, title).withFont(titleFont())}, -1, stem + "Header");
    for (std::size_t g = 0; g < kLactationGroups; ++g) {
        const double x = c.groupX + static_cast<double>(g) * c.groupWidth;
        if (c.heats) {
            header.controls.push_back(text(x, 5, kGroupCaptions[g], c.groupWidth).centred());
            header.controls.push_back(text(x, 9, "Heats", 10).aligned(HAlign::Right));
            header.controls.push_back(text(x + 10, 9, "Serv", 10).aligned(HAlign::Right));
        } else {
            header.controls.push_back(text(x, 9, kGroupCaptions[g], c.groupWidth).aligned(HAlign::Right));
        }
    }
    header.controls.push_back(text(1, 9, first));
    for (std::size_t k = 0; k < kOutcomes; ++k)
        header.controls.push_back(
            text(c.outcomeX + static_cast<double>(k) * c.outcomeWidth, 9, kOutcomeCaptions[k], c.outcomeWidth).centred());
    header.controls.push_back(line(0, 14, kWidth, 14));
    // An operator's or a sire's name whole: a long one wraps in its column.
    Band row(BandKind::Detail, 4,
             {field(1, 0, "LOC:IDEN", c.identityPicture, c.identityWidth),
              field(c.nameX, 0, "LOC:NAME", c.namePicture, c.nameWidth).growing()},
             -1, stem + "Row");
    for (const Control& k : countControls(c, 0)) row.controls.push_back(k);
    Band totals(BandKind::Detail, 6, {line(0, 0, kWidth, 0)}, -1, stem + "Totals");
    // The totals sit 1 lower than the row's counts, to clear the rule drawn at the top of this
    // band.
    for (const Control& k : countControls(c, 1)) totals.controls.push_back(k);
    // The braces copy the bands, so every control has to be added before this line.
    bands.insert(bands.end(), {header, row, totals});
}

// The PD section: total PDs, the pregnant by service number, and each
// outcome's total and first, second and third PD.
void addPDSection(std::vector<Band>& bands)
{
    Band header(BandKind::Detail, 15,
                {text(1, 0, "Reproduction Statistics - Service Flock Operator").withFont(titleFont()),
                 text(82, 5, "Pregnant With", 39).centred(), line(82, 9, 121, 9),
                 text(1, 10, "Service Flock Operator Identity & Name"), text(67, 10, "Total PD's", 14).aligned(HAlign::Right)},
                -1, "pdHeader");
    const char* const services[] = {"1st Srv", "2nd Srv", "3+ Srv"};
    const char* const groups[] = {"Pregnant", "Not Pregnant", "PD Re-Check"};
    const char* const pds[] = {"Total", "1st PD", "2nd PD", "3rd PD"};
    Band row(BandKind::Detail, 4,
             {field(1, 0, "LOC:IDEN", "s6", 14), field(16, 0, "LOC:NAME", "s30", 50).growing(),
              field(67, 0, "LOC:PDS", "n6B", 14).aligned(HAlign::Right)},
             -1, "pdRow");
    Band totals(BandKind::Detail, 6,
                {line(0, 0, kWidth, 0), field(67, 1, "LOC:PDS", "n6B", 14).aligned(HAlign::Right)}, -1, "pdTotals");
    // Puts a column into the row and the totals at the same x and from the same variable, so that
    // the two cannot drift apart.
    const auto both = [&](double x, double width, const std::string& name) {
        row.controls.push_back(field(x, 0, name, "n6B", width).aligned(HAlign::Right));
        totals.controls.push_back(field(x, 1, name, "n6B", width).aligned(HAlign::Right));
    };
    // The first three LOC:SERV variables carry service numbers in this section, not lactation
    // groups. Three columns of 13 from 82 end at 121, where the rule under "Pregnant With" ends
    // too.
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = 82 + static_cast<double>(i) * 13;
        header.controls.push_back(text(x, 10, services[i], 13).aligned(HAlign::Right));
        both(x, 13, numbered("LOC:SERV", i));
    }
    // Only the first three outcomes have a place here. Their blocks start at 123, 172 and 221,
    // each 48 wide for four columns of 12, with 1 left free between blocks.
    for (std::size_t k = 0; k < 3; ++k) {
        const double x = 123 + static_cast<double>(k) * 49;
        header.controls.push_back(text(x, 5, groups[k], 48).centred());
        header.controls.push_back(line(x, 9, x + 48, 9));
        for (std::size_t n = 0; n < 4; ++n) {
            header.controls.push_back(text(x + static_cast<double>(n) * 12, 10, pds[n], 12).aligned(HAlign::Right));
            // The first column is the outcome's total from LOC:COUNT and the other three are its
            // PDs: k = 1 with n = 3 shows "LOC:PD2_3".
            both(x + static_cast<double>(n) * 12, 12, n == 0 ? numbered("LOC:COUNT", k) : pdName(k, n - 1));
        }
    }
    header.controls.push_back(line(0, 14, kWidth, 14));
    bands.insert(bands.end(), {header, row, totals});
}

// Lists the variables that setRow and statisticsReport fill; one added there or in a band needs
// its name here as well.
std::vector<std::string> layoutVariables()
{
    std::vector<std::string> v = {"LOC:HEAD00", "LOC:HEAD01", "LOC:REPFLKNAME", "LOC:REPBREEDNAME",
                                  "LOC:IDEN",   "LOC:NAME",   "LOC:PDS"};
    for (std::size_t g = 0; g < kLactationGroups; ++g) {
        v.push_back(numbered("LOC:HEATS", g));
        v.push_back(numbered("LOC:SERV", g));
    }
    for (std::size_t k = 0; k < kOutcomes; ++k) {
        v.push_back(numbered("LOC:COUNT", k));
        v.push_back(numbered("LOC:SHARE", k));
    }
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t n = 0; n < 3; ++n) v.push_back(pdName(k, n));
    return v;
}

ReportLayout makeLayout()
{
    ReportLayout l = ReportLayout::a4(kProcedure, Orientation::Landscape);
    l.header.width = l.body.width = l.footer.width = kWidth;
    l.variables = layoutVariables();
    Band header(BandKind::PageHeader, 20,
                {field(0, 0, "LOC:HEAD00", "s128", kWidth).withFont(titleFont()).centred(),
                 field(1, 5, "LOC:HEAD01", "s128", 200), text(1, 10, "Flock :-"),
                 field(16, 10, "LOC:REPFLKNAME", "s50", 100), text(1, 14, "Breed :-"),
                 field(16, 14, "LOC:REPBREEDNAME", "s50", 100), line(0, 19, kWidth, 19)});
    std::vector<Band> bands = {header};
    addSection(bands, "heat", "Reproduction Statistics - Heat Observation Flock Operator",
               "Heat Flock Operator Identity & Name", kHeatColumns);
    addSection(bands, "service", "Reproduction Statistics - Service Flock Operator",
               "Service Flock Operator Identity & Name", kServiceColumns);
    addSection(bands, "sire", "Reproduction Statistics - Service Sires", "Sire Identity & Name", kSireColumns);
    addPDSection(bands);
    bands.push_back(Band(BandKind::Detail, 3, {line(0, 1, kWidth, 1)}, -1, "separator"));
    bands.push_back(handDrivenPageFooter(kWidth, 256));
    l.bands = std::move(bands);
    return l;
}

// A row's (or the totals') counts and shares into the band's variables.
void setRow(ReportVariables& v, const StatisticsRow& r)
{
    // Every variable is set on each call, also those that the current section does not show, so no
    // figure of the row before can remain in a band.
    v.set("LOC:IDEN", r.identity);
    v.set("LOC:NAME", r.name);
    v.set("LOC:PDS", std::int64_t{r.pds});
    for (std::size_t g = 0; g < kLactationGroups; ++g) {
        v.set(numbered("LOC:HEATS", g), std::int64_t{r.heats[g]});
        v.set(numbered("LOC:SERV", g), std::int64_t{r.services[g]});
    }
    for (std::size_t k = 0; k < kOutcomes; ++k) {
        v.set(numbered("LOC:COUNT", k), std::int64_t{r.outcomes[k]});
        // The last group is the total, so each share is taken of all the row's services: 30
        // pregnant out of 120 prints as 25.0.
        v.set(numbered("LOC:SHARE", k), outcomeShare(r.outcomes[k], r.services[kLactationGroups - 1]));
    }
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t n = 0; n < 3; ++n) v.set(pdName(k, n), std::int64_t{r.pdResults[k][n]});
}

// A section in identity order: its header, rows, totals and the separator;
// nothing at all without rows. False once the user cancelled.
bool printSection(HandDrivenRun& run, const StatisticsSection& section, const std::string& stem)
{
    // An empty section counts as success, so the caller goes on to the next one.
    if (section.rows.empty()) return true;
    // Pointers are sorted, which leaves the caller's section untouched and copies no rows. The
    // sort is stable, so rows with equal identities keep the order in which they were compiled.
    // Identities compare as text, so "10" would come before "9".
    std::vector<const StatisticsRow*> rows;
    for (const StatisticsRow& r : section.rows) rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StatisticsRow* a, const StatisticsRow* b) { return a->identity < b->identity; });
    run.print(stem + "Header");
    for (const StatisticsRow* r : rows) {
        // Asked before the row is set or printed; on a cancel the section ends without its totals
        // and separator.
        if (!run.step()) return false;
        setRow(run.variables(), *r);
        run.print(stem + "Row");
    }
    // The totals are taken as the section holds them and are not added up here, so they must be
    // filled before printing.
    setRow(run.variables(), section.totals);
    run.print(stem + "Totals");
    run.print("separator");
    return true;
}

HandDrivenReport statisticsReport(const ReproductionStatistics& s, Date today, const std::string& period)
{
    HandDrivenReport report(reproductionStatisticsLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    v.set("LOC:HEAD00", std::string("Flock Reproduction Statistics"));
    v.set("LOC:HEAD01", period + " Period for this Report is from " + formatPicture(s.start, "@d06B") + " to " +
                            formatPicture(s.end, "@d06B"));
    v.set("LOC:REPFLKNAME", s.flockName);
    v.set("LOC:REPBREEDNAME", s.breedName);
    return report;
}

}  // namespace

// Works in whole numbers by adding half the divisor before dividing: 1 of 3 is 2003 / 6 = 333,
// shown as 33.3, and 2 of 3 is 4003 / 6 = 667, shown as 66.7. The count is widened to 64 bits
// first, since multiplied by 2000 it would overflow 32 bits from about 2.1 million on.
Decimal outcomeShare(std::uint32_t count, std::uint32_t services)
{
    // Guards the division below and returns the zero with one decimal, like any other share.
    if (services == 0) return Decimal::fromUnits(0, 1);
    // Tenths of a per cent, rounded half up.
    const std::int64_t tenths = (std::int64_t{count} * 2000 + services) / (2 * std::int64_t{services});
    return Decimal::fromUnits(tenths, 1);
}

const ReportLayout& reproductionStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLayout());
    return layout;
}

Response PrintMatingStatistics(DataContext& ctx, ReportHost& host, const ReproductionStatistics& s, Date today)
{
    HandDrivenReport report = statisticsReport(s, today, "Reproduction Mating");
    // One step per row, as printSection takes them, so the run's length covers the three sections
    // together.
    const auto rows = static_cast<std::int64_t>(s.heatOperators.rows.size() + s.serviceOperators.rows.size() +
                                                s.sires.rows.size());
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        // Heat and service sections share pages, while the sires follow after a page end. A cancel
        // in the heat section keeps the service section from starting, and returning at once also
        // skips the page ends that follow.
        if (!printSection(run, s.heatOperators, "heat") || !printSection(run, s.serviceOperators, "service")) return;
        run.endPage();
        if (!printSection(run, s.sires, "sire")) return;
        run.endPage();
    });
}

Response PrintPDStatistics(DataContext& ctx, ReportHost& host, const ReproductionStatistics& s, Date today)
{
    HandDrivenReport report = statisticsReport(s, today, "Reproduction Pregnacy Determination");
    // Uses the service operators alone, with the stem "pd" that selects the bands made by
    // addPDSection; the page is ended only when the section ran to its end.
    return report.run(ctx, host, static_cast<std::int64_t>(s.serviceOperators.rows.size()), [&](HandDrivenRun& run) {
        if (printSection(run, s.serviceOperators, "pd")) run.endPage();
    });
}

}  // namespace vlk::reports
