/*
 * Prints the service registers of pregnant and of open animals with one shared routine,
 * printRegister. A Family holds what differs between them: titles, columns, layout and a flag that
 * picks the figures. The walk over WRKTAB01 adds each row to RegisterTotals and prints it if the
 * request wants details; the averages and the service sire summary are then printed from those
 * totals. Column headings are variables named by their index, so the layout, the code that fills
 * them and the code that blanks them all depend on the order headingsOf gives.
 */
#include "reports/registers/serviceregisters.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <map>
#include <span>
#include <vector>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/flockname.h"
#include "reports/common/haltingreads.h"
#include "reports/common/headedcolumns.h"
#include "reports/registers/registerparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kServiceRegisterWidth = 185;

// The service sire and the embryo donor are animals, each shown by the whole
// of its identity number, as the identity column shows the female.
constexpr HeadedColumn kPregColumns[] = {
    {"Identity", 1, "Number", 1, "WRK1:IDENNUMB", 1, "s14", 24},
    {"Prod", 27, "Group", 26, "WRK1:PRODGROUP", 26, "s8", 14},
    {"Lamb", 45, "Date", 45, "WRK1:LAMBDATE", 41, "d05B", 12},
    {"", 0, "DL", 58, "WRK1:DAYSLACTAT", 54, "n5B", 10},
    {"No.", 65, "Serv", 65, "WRK1:NOSERVICES", 65, "n2B", 5},
    {"Service", 73, "Date", 75, "WRK1:MATDATE", 71, "d05B", 13},
    {"Service", 86, "H-Opr", 87, "WRK1:HOPRIDEN", 85, "s6", 11},
    {"Proj", 102, "Dry Date", 98, "WRK1:PRJWEANDATE", 97, "d05B", 13},
    {"Exp", 116, "Lamb Date", 112, "WRK1:EXPLAMBDATE", 111, "d05B", 13},
    {"", 0, "DiL", 129, "WRK1:DAYSINLAMB", 125, "n5B", 9},
    {"Est", 140, "ILP", 140, "WRK1:INTLAMBPER", 135, "n5B", 10},
    {"", 0, "Imp", 146, "WRK1:SYSCODE01", 146, "s3", 6},
    {"Service", 153, "Sire", 153, "WRK1:BULLIDEN", 153, "s14", 15},
    {"Embryo", 169, "Donor", 169, "WRK1:BDAMIDEN", 169, "s14", 16},
};

// Four of the fourteen columns have no upper heading, so these make 10 + 14 = 24 heading
// variables. The averages of the summary band have fixed positions near their columns and must be
// moved along with them.
constexpr HeadedColumn kOpenColumns[] = {
    {"Identity", 1, "Number", 1, "WRK1:IDENNUMB", 1, "s14", 24},
    {"Prod", 27, "Group", 26, "WRK1:PRODGROUP", 26, "s8", 14},
    {"Lamb", 45, "Date", 45, "WRK1:LAMBDATE", 41, "d05B", 12},
    {"", 0, "DL", 59, "WRK1:DAYSLACTAT", 54, "n5B", 10},
    {"", 0, "Mass", 67, "WRK1:WEIGHT", 65, "n5.1B", 10},
    {"Serv/", 76, "Heats", 76, "WRK1:SERVHEAT", 76, "s5", 9},
    {"Serv/", 89, "Heat Date", 86, "WRK1:MATDATE", 86, "d05B", 13},
    {"Service", 100, "H-Opr", 101, "WRK1:HOPRIDEN", 100, "s6", 11},
    {"Open", 113, "Days", 113, "WRK1:DAYSOPEN", 112, "n5B", 9},
    {"P", 122, "S", 122, "WRK1:PREGSTATUS", 122, "s1", 4},
    {"Est", 129, "DiL", 129, "WRK1:DAYSINLAMB", 126, "n5B", 10},
    {"", 0, "Imp", 137, "WRK1:SYSCODE01", 137, "s3", 6},
    {"Service", 144, "Sire", 144, "WRK1:BULLIDEN", 144, "s14", 15},
    {"", 0, "Embryo Donor", 160, "WRK1:BDAMIDEN", 160, "s14", 25},
};

// A heading's place and text. The layout uses the place, and the text is put into its variable at
// the run.
struct ServiceRegisterHeading {
    double x;
    double y;
    std::string shown;
};

// The column headings in print order: every first line, then every second.
std::vector<ServiceRegisterHeading> headingsOf(std::span<const HeadedColumn> columns)
{
    // The position in this list is the heading's number. Another order here changes which variable
    // belongs to which heading, which works only because the layout and the run both come through
    // this function.
    std::vector<ServiceRegisterHeading> out;
    for (const HeadedColumn& c : columns)
        if (*c.top) out.push_back({c.topX, 12, c.top});
    // No test for an empty text as above: each column of both tables has a lower heading.
    for (const HeadedColumn& c : columns) out.push_back({c.bottomX, 15, c.bottom});
    return out;
}

std::string headingName(std::size_t i)
{
    // `i` counts from 0 and the names from 1 with two digits: 8 gives LOC:HDRSTR09 and 9 gives
    // LOC:HDRSTR10.
    return (i < 9 ? "LOC:HDRSTR0" : "LOC:HDRSTR") + std::to_string(i + 1);
}

std::string element3(const char* array)
{
    // The third element of an average's array is the average itself: "LAR:AVGDL" becomes
    // "LAR:AVGDL_3". The first two, rows and sum, are kept in Average and have no variable.
    return std::string(array) + "_3";
}

// The headings are variables, so that the sire summary's pages carry none.
Band pageHeader(std::span<const HeadedColumn> columns, std::vector<std::string>& variables)
{
    Band header(BandKind::PageHeader, 20);
    header.controls = {field(0, 1, "LOC:HEAD00", "s60", kServiceRegisterWidth).withFont(titleFont()).centred(),
                       // The sort line has the room its longest text needs
                       // ("Sorted by Projected Lambing Interval - Descending").
                       field(1, 7, "LOC:HEAD01", "s80", 116).withFont(titleFont()),
                       field(119, 7, "LOC:HEAD02", "s50", 66)};
    const std::vector<ServiceRegisterHeading> headings = headingsOf(columns);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        // A heading's box reaches the next one of its line.
        double next = kServiceRegisterWidth;
        // In the open register the upper "Serv/" at 76 is followed by one at 89 and gets a box 13
        // wide; the last of the line, at 144, reaches to 185 and gets 41. Headings of the other
        // line are passed over, as they may stand above or below the box.
        for (const ServiceRegisterHeading& h : headings)
            if (h.y == headings[i].y && h.x > headings[i].x) next = std::min(next, h.x);
        // The picture holds 12 characters, just enough for "Embryo Donor", the longest heading. A
        // longer one needs a wider picture as well as a wider box.
        header.controls.push_back(field(headings[i].x, headings[i].y, headingName(i), "s12", next - headings[i].x));
        variables.push_back(headingName(i));
    }
    header.controls.push_back(line(0, 19, kServiceRegisterWidth, 19));
    return header;
}

void addSireBands(ReportLayout& l)
{
    // Detail bands with fixed captions, printed by name after the register. They cannot use the
    // page header, which belongs to the columns of the females.
    Band heading(BandKind::Detail, 10, {}, -1, "sireHeading");
    heading.controls = {text(0, 0, "Sire Summary", kServiceRegisterWidth).withFont(titleFont()).centred(),
                        text(24, 5, "Sire Identity"), text(51, 5, "Sire's Name"), text(113, 5, "Mated Animals"),
                        text(138, 5, "Pregnant Animals"), text(166, 5, "Total Animals"),
                        line(0, 9, kServiceRegisterWidth, 9)};
    Band sire(BandKind::Detail, 4, {}, -1, "sire");
    sire.controls = {field(24, 0, "LOC:SIREIDEN", "s14", 26), field(51, 0, "LOC:SIRENAME", "s35", 60),
                     field(117, 0, "LOC:OPENDAMS", "n6B", 14), field(144, 0, "LOC:PREGDAMS", "n6B", 14),
                     field(169, 0, "LOC:SERVDAMS", "n6B", 14)};
    Band totals(BandKind::Detail, 6, {}, -1, "sireTotals");
    // Element 1 is the open females, 2 the pregnant and 3 the served, each at the x of its column
    // in the band above.
    totals.controls = {line(0, 0, kServiceRegisterWidth, 0), text(75, 1, "Sire Summary Totals .:"),
                       field(117, 1, "LAR:SUMSERV_1", "n6B", 14), field(144, 1, "LAR:SUMSERV_2", "n6B", 14),
                       field(169, 1, "LAR:SUMSERV_3", "n6B", 14), line(0, 5, kServiceRegisterWidth, 5)};
    // Appended to the bands already there, so the caller has to assign its own bands first.
    l.bands.insert(l.bands.end(), {heading, sire, totals});
    for (const char* name : {"LOC:SIREIDEN", "LOC:SIRENAME", "LOC:OPENDAMS", "LOC:PREGDAMS", "LOC:SERVDAMS",
                             "LAR:SUMSERV_1", "LAR:SUMSERV_2", "LAR:SUMSERV_3"})
        l.variables.push_back(name);
}

ReportLayout makeServiceRegisterLayout(const char* procedure, std::span<const HeadedColumn> columns, bool pregnant)
{
    ReportLayout l = ReportLayout::a4(procedure);
    // Assigned before pageHeader is called, because that function appends the heading variables to
    // this list.
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:PROGRESS"};
    Band header = pageHeader(columns, l.variables);
    Band row(BandKind::Detail, 4, {}, -1, "row");
    for (const HeadedColumn& c : columns) row.controls.push_back(field(c.x, 0, c.field, c.picture, c.width));
    for (const std::string& name : bandFieldNames(row, dict::WRKTAB01::decl())) l.variables.push_back(name);

    // The pregnant summary is 44 high for its list of rates, the open one 12 for a line of
    // averages and the number of animals.
    Band summary(BandKind::Detail, pregnant ? 44 : 12, {}, -1, "summary");
    if (pregnant) {
        summary.controls = {line(0, 0, kServiceRegisterWidth, 0), text(0, 1, "Averages .:", 53),
                            field(54, 1, element3("LAR:AVGDL"), "n5B", 10),
                            field(125, 1, element3("LAR:AVGDIL"), "n5B", 9),
                            field(135, 1, element3("LAR:AVGILP"), "n5B", 10), line(0, 5, kServiceRegisterWidth, 5),
                            text(0, 6, "Number of Animals .:", 53), field(61, 6, "LOC:PROGRESS", "n7", 18)};
        // A caption with the variable that holds its figure. The loop below declares these
        // variables too, so they are missing from the list of names further down.
        const std::pair<const char*, std::string> figures[] = {
            {"Total Straws per Conception .:", element3("LAR:AVGSTRAWS")},
            {"Total Services per Conception .:", "LOC:AVGSERV"},
            {"Conception Rate (%) .:", "LOC:CONRATE"},
            {"1st Service Conception Rate (%) .:", "LOC:1STRATE"},
            {"2nd Service Conception Rate (%) .:", "LOC:2NDRATE"},
            {"3rd Service Conception Rate (%) .:", "LOC:3RDRATE"},
            {"4+ Service Conception Rate (%) .:", "LOC:4PLRATE"},
        };
        // Seven figures, 4 apart, take y 10 to 34, and the average open days follow at a fixed 38.
        // An eighth figure would fall on that line, so the lines at 38 and 43 and the band's
        // height of 44 would have to move with it.
        double y = 10;
        for (const auto& [caption, name] : figures) {
            summary.controls.push_back(text(0, y, caption, 53));
            summary.controls.push_back(field(59, y, name, "n-7.2B", 20));
            l.variables.push_back(name);
            y += 4;
        }
        summary.controls.push_back(text(0, 38, "Average Open Days .:", 53));
        summary.controls.push_back(field(61, 38, element3("LAR:AVGOPEN"), "n5b", 18));
        summary.controls.push_back(line(0, 43, kServiceRegisterWidth, 43));
        for (const char* a : {"LAR:AVGDL", "LAR:AVGDIL", "LAR:AVGILP", "LAR:AVGOPEN"}) l.variables.push_back(element3(a));
    } else {
        // The averages stand roughly under the columns they belong to: 54 for days lactating, 65
        // for mass, 112 for days open and 127 for days in lamb.
        summary.controls = {line(0, 0, kServiceRegisterWidth, 0), text(1, 1, "Averages:  ", 50),
                            field(54, 1, element3("LAR:AVGDL"), "n5B", 10),
                            field(65, 1, element3("LAR:AVGMASS"), "n5.1B", 10),
                            field(112, 1, element3("LAR:AVGOPEN"), "n5B", 9),
                            field(127, 1, element3("LAR:AVGDIL"), "n5B", 9), line(0, 5, kServiceRegisterWidth, 5),
                            text(1, 6, "Number of Animals:", 25), field(27, 6, "LOC:PROGRESS", "n7", 15),
                            line(0, 11, kServiceRegisterWidth, 11)};
        for (const char* a : {"LAR:AVGDL", "LAR:AVGMASS", "LAR:AVGOPEN", "LAR:AVGDIL"})
            l.variables.push_back(element3(a));
    }
    // This assignment must come before addSireBands, which appends; the footer is added last.
    l.bands = {header, row, summary};
    addSireBands(l);
    l.bands.push_back(registerPageFooter(kServiceRegisterWidth, 166));
    return l;
}

std::string sortText(std::uint8_t sortField, bool pregnant)
{
    // The words for sort fields 1 to 16, so that field 8 is entry 7, "Sorted by Days Open". They
    // describe an order and do not make one: the rows come by the sort key the work table already
    // holds.
    static constexpr const char* kSorts[] = {
        "Sorted by Identity Number",      "Sorted by Production Group",    "Sorted by No. of Sevices",
        "Sorted by Last Service Date",    "Sorted by Inseminator",         "Sorted by Last Lambing Date",
        "Sorted by Embryo Donor",         "Sorted by Days Open",           "Sorted by Mass",
        "Sorted by Days-in-Lamb",         "Sorted by Impregnation Code",   "Sorted by Service Sire",
        "Sorted by Days Lactating",       "Sorted by Expected Lamb Date",  "Sorted by Projected Wean Date",
        "Sorted by Projected Lambing Interval",
    };
    // A number outside the table gives no text, and the heading is then left with the direction
    // alone, " - Ascending" or " - Descending".
    if (sortField < 1 || sortField > 16) return {};
    if (!pregnant && sortField == 6) return "Sorted by Last Lamping Date";
    if (!pregnant && sortField == 16) return "Sorted by Projected Lamping Interval";
    return kSorts[sortField - 1];
}

// An average over the rows whose value counted: element 1 the rows, element 2 the sum.
struct Average {
    // Counted apart from the register's animals, because a row without a value is left out of the
    // average.
    std::int64_t rows = 0;
    Decimal sum;
    void add(const Decimal& value)
    {
        ++rows;
        sum = sum + value;
    }
    Decimal value(int places) const
    {
        // With no row counted the average is 0, which avoids a division by zero. Values of 100 and
        // 150 give 250 / 2 = 125.
        return rows == 0 ? Decimal::fromUnits(0, places) : Decimal::divide(sum, Decimal::fromInt(rows), places);
    }
};

// part / whole x 100 to 0.01, or 0 when `part` is.
Decimal percent(std::int64_t part, std::int64_t whole)
{
    // The test on `whole` keeps the division below from dividing by zero.
    if (part == 0 || whole == 0) return Decimal::fromUnits(0, 2);
    // Multiplied by 100 before the division, so that the two decimals are those of the percentage:
    // 3 of 8 is 300 / 8 = 37.50.
    return Decimal::divide(Decimal::fromInt(part * 100), Decimal::fromInt(whole), 2);
}

// The females of one service sire. `served` is always `open` plus `pregnant`, as
// RegisterTotals::add raises it together with one of the two.
struct Sire {
    std::string iden;
    std::string name;
    std::int64_t open = 0;
    std::int64_t pregnant = 0;
    std::int64_t served = 0;
};

// The fixed differences between the two registers. `columns` and `pregnant` must be the ones
// `layout` was built with: the heading names are numbered from the columns, and the flag decides
// which figures the summary band has.
struct Family {
    const char* procedure;
    const char* title;
    const char* summaryTitle;
    bool pregnant;
    std::span<const HeadedColumn> columns;
    // A reference to a layout that its accessor keeps for the life of the program, so a
    // short-lived Family can refer to it.
    const ReportLayout& layout;
};

// The register's titles, order line and column headings.
void setRegisterHeadings(DataContext& ctx, ReportVariables& vars, const Family& family,
                         const ServiceRegisterRequest& request, const std::vector<ServiceRegisterHeading>& headings)
{
    const std::string& type = request.type;
    // Type "C" has a title of its own for both kinds of animals, "S" takes the family's summary
    // title, and any other type the register's title.
    vars.set("LOC:HEAD00", std::string(type == "C"   ? "Service Register Summary - Open and Pregnant Animals"
                                       : type == "S" ? family.summaryTitle
                                                     : family.title));
    vars.set("LOC:HEAD01", flockNameText(ctx, family.procedure, request.flock));
    // Direction 2 is descending and any other value ascending, the same test printRegister uses to
    // choose the key; the two have to agree or the heading contradicts the rows.
    vars.set("LOC:HEAD02", sortText(request.sortField, family.pregnant) +
                               (request.direction == 2 ? " - Descending" : " - Ascending"));
    for (std::size_t i = 0; i < headings.size(); ++i) vars.set(headingName(i), headings[i].shown);
}

// What the register sums over its females: the averages of its summary and
// the females of each service sire.
struct RegisterTotals {
    explicit RegisterTotals(bool pregnantFamily) : pregnant(pregnantFamily) {}
    // True for the pregnant register. It turns on lambing interval, straws and services, and turns
    // off mass, in line with the summary band of that register.
    bool pregnant;
    Average daysLactating, daysInLamb, interLambing, daysOpen, straws, mass;
    std::int64_t animals = 0, services = 0, served = 0;
    // Females by their number of services: one, two, three, and four or more.
    std::int64_t byServices[4] = {};
    // Keyed by the sire's animal number, so that rows of one sire come together whatever order the
    // table is read in.
    std::map<std::uint32_t, Sire> bySire;

    void add(const dict::WRK1::Record& r)
    {
        ++animals;
        // Status "P" or "M". Days in lamb and the sire summary take no account of other females.
        const bool mated = r.PREGSTATUS == "P" || r.PREGSTATUS == "M";
        // A zero means there is nothing to average: 0, 100 and 200 days give 150, not 100. The
        // figures below follow the same rule.
        if (r.DAYSLACTAT != 0) daysLactating.add(Decimal::fromInt(r.DAYSLACTAT));
        if (mated && r.DAYSINLAMB != 0) daysInLamb.add(Decimal::fromInt(r.DAYSINLAMB));
        if (pregnant && r.INTLAMBPER != 0) interLambing.add(Decimal::fromInt(r.INTLAMBPER));
        if (r.DAYSOPEN != 0) daysOpen.add(Decimal::fromInt(r.DAYSOPEN));
        if (pregnant && r.SEMUSED > Decimal()) straws.add(r.SEMUSED);
        if (!pregnant && r.WEIGHT > Decimal()) mass.add(r.WEIGHT);
        // Leaving out females without a service also keeps the index below from becoming -1.
        if (pregnant && r.NOSERVICES != 0) {
            services += r.NOSERVICES;
            ++served;
            // One service goes to element 0, three to element 2, and four, five or more all to
            // element 3.
            ++byServices[std::min<int>(r.NOSERVICES, 4) - 1];
        }
        // A row without a sire number or with another status ends here; it has been counted in the
        // figures above but belongs to no sire.
        if (r.ANIMNUMB == 0 || !mated) return;
        // The first row of a sire creates his entry with all counts at 0, and that zero in
        // `served` is what marks him as new in the next test.
        Sire& s = bySire[r.ANIMNUMB];
        if (s.served == 0) {
            s.iden = std::string(clip(r.BULLIDEN));
            s.name = std::string(clip(r.NAME));
        }
        ++s.served;
        // Only "P" and "M" get this far, so what is not pregnant is a mated female and counts as
        // open.
        ++(r.PREGSTATUS == "P" ? s.pregnant : s.open);
    }
};

void printAverages(HandDrivenRun& run, ReportVariables& vars, const RegisterTotals& t)
{
    // The number of all rows read, including those that had no value for one or more averages.
    vars.set("LOC:PROGRESS", t.animals);
    vars.set(element3("LAR:AVGDL"), t.daysLactating.value(0));
    vars.set(element3("LAR:AVGDIL"), t.daysInLamb.value(0));
    vars.set(element3("LAR:AVGOPEN"), t.daysOpen.value(0));
    // Each branch fills the variables its own layout declares; the flag comes from the same Family
    // as the layout.
    if (t.pregnant) {
        vars.set(element3("LAR:AVGILP"), t.interLambing.value(0));
        vars.set(element3("LAR:AVGSTRAWS"), t.straws.value(2));
        vars.set("LOC:AVGSERV", t.served == 0 ? Decimal::fromUnits(0, 2)
                                              : Decimal::divide(Decimal::fromInt(t.services),
                                                                Decimal::fromInt(t.served), 2));
        // Served females over all their services. Four females with 1, 1, 2 and 4 services make 8:
        // the services per conception are 8 / 4 = 2.00 and this rate is 4 / 8 = 50.00.
        vars.set("LOC:CONRATE", percent(t.served, t.services));
        const char* rates[] = {"LOC:1STRATE", "LOC:2NDRATE", "LOC:3RDRATE", "LOC:4PLRATE"};
        // The share of the served females in each group of service numbers. With the same four
        // females the groups are 2, 1, 0 and 1, which gives 50, 25, 0 and 25 percent.
        for (int i = 0; i < 4; ++i) vars.set(rates[i], percent(t.byServices[i], t.served));
    } else {
        vars.set(element3("LAR:AVGMASS"), t.mass.value(1));
    }
    run.print("summary");
}

// A page of the service sires in identity order with their totals. A single
// sire has a summary as well: without it a summary-only register of one sire
// would print nothing.
void printSireSummary(HandDrivenRun& run, ReportVariables& vars, const std::map<std::uint32_t, Sire>& bySire,
                      std::size_t headings)
{
    // Pointers into the map, which must not be changed until the summary is printed. The map runs
    // by animal number, so a second order by identity is needed for printing.
    std::vector<const Sire*> sorted;
    for (const auto& [number, s] : bySire) sorted.push_back(&s);
    // Sires with the same identity text keep the order of their animal numbers, so the result does
    // not vary from run to run.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sire* a, const Sire* b) { return a->iden < b->iden; });
    // The register's page is ended before its headings are blanked, so that the blank ones apply
    // from the summary's page on. The title and the flock's name are left as they are.
    run.endPage();
    vars.set("LOC:HEAD02", std::string());
    // `headings` must be the number set at the start of the run; with a smaller one the last
    // captions would remain above the summary.
    for (std::size_t i = 0; i < headings; ++i) vars.set(headingName(i), std::string());
    run.print("sireHeading");
    // Open, pregnant and served in that order, as LAR:SUMSERV_1 to LAR:SUMSERV_3 stand under those
    // columns.
    std::int64_t totals[3] = {};
    for (const Sire* s : sorted) {
        vars.set("LOC:SIREIDEN", s->iden);
        vars.set("LOC:SIRENAME", s->name);
        vars.set("LOC:OPENDAMS", s->open);
        vars.set("LOC:PREGDAMS", s->pregnant);
        vars.set("LOC:SERVDAMS", s->served);
        totals[0] += s->open;
        totals[1] += s->pregnant;
        totals[2] += s->served;
        run.print("sire");
    }
    for (int i = 0; i < 3; ++i) vars.set("LAR:SUMSERV_" + std::to_string(i + 1), totals[i]);
    run.print("sireTotals");
}

Response printRegister(DataContext& ctx, ReportHost& host, const Family& family,
                       const ServiceRegisterRequest& request, Date today)
{
    const ReportLayout& layout = family.layout;
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    // Types "S" and "C" print the sire summary alone, "B" the rows and the sire summary, and any
    // other type just the rows with their averages.
    const bool details = request.type != "S" && request.type != "C";
    const bool sires = request.type == "S" || request.type == "B" || request.type == "C";
    const std::vector<ServiceRegisterHeading> headings = headingsOf(family.columns);
    // Set before the run, since the page header prints them from the first page on.
    setRegisterHeadings(ctx, vars, family, request, headings);
    // Both keys are in the work table, so the direction is a choice of key and nothing is sorted
    // here.
    const KeyId order = request.direction == 2 ? dict::WRK1::STRSORTDK : dict::WRK1::STRSORTK;
    const std::int64_t rows = ctx.access<dict::WRKTAB01>()->recordCount();

    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        // Made inside the callback, so the sums start from zero whenever it is called.
        RegisterTotals totals(family.pregnant);
        auto work = run.context().access<dict::WRKTAB01>();
        // Found by the name makeServiceRegisterLayout gives the band and used without a test.
        const Band& rowBand = *layout.band("row");
        run.walk(work.manager(), order, 1, [&] {
            if (!run.step()) return false;
            const dict::WRK1::Record& r = work.rec();
            // Added even when the rows are not printed, because the sire summary is made from
            // these totals.
            totals.add(r);
            if (details) {
                setBandFields(vars, rowBand, dict::WRKTAB01::decl(), &r);
                run.print("row");
            }
            return true;
        });
        // The averages go with the rows, so a summary-only register leaves them out.
        if (details) printAverages(run, vars, totals);
        // Without a mated female that has a sire number there is no sire page at all, not even its
        // heading.
        if (sires && !totals.bySire.empty()) printSireSummary(run, vars, totals.bySire, headings.size());
        // Ends the page that is open at this point, be it the register's last one or the sire
        // summary's.
        run.endPage();
    });
}

}  // namespace

const ReportLayout& serviceRegisterPregLayout()
{
    // The columns and the flag given here have to be the same as in the Family of
    // PrintServiceRegisterPreg. The layout is built at the first call and then reused.
    static const ReportLayout layout =
        withWholeIdentities(withWholeColumns(makeServiceRegisterLayout("PrintServiceRegisterPreg", kPregColumns, true)));
    return layout;
}

const ReportLayout& serviceRegisterOpenLayout()
{
    // Built with `false`, which gives the short summary band with the average mass; the Family of
    // PrintServiceRegisterOpen passes the same value.
    static const ReportLayout layout =
        withWholeIdentities(withWholeColumns(makeServiceRegisterLayout("PrintServiceRegisterOpen", kOpenColumns, false)));
    return layout;
}

Response PrintServiceRegisterPreg(DataContext& ctx, ReportHost& host, const ServiceRegisterRequest& request,
                                  Date today)
{
    // The procedure name is also the one under which the flock's name is looked up.
    const Family family{"PrintServiceRegisterPreg", "Service Register - Pregnant Animals",
                        "Service Register Summary - Pregnant Animals", true, kPregColumns,
                        serviceRegisterPregLayout()};
    return printRegister(ctx, host, family, request, today);
}

Response PrintServiceRegisterOpen(DataContext& ctx, ReportHost& host, const ServiceRegisterRequest& request,
                                  Date today)
{
    // This Family lives until printRegister returns, which is long enough, as the report has run
    // by then.
    const Family family{"PrintServiceRegisterOpen", "Service Register - Open Animals",
                        "Service Register Summary - Open Animals", false, kOpenColumns,
                        serviceRegisterOpenLayout()};
    return printRegister(ctx, host, family, request, today);
}

}  // namespace vlk::reports
