/*
 * Prints the register in three stages over one CancellationTotals: countCases adds up the cases
 * from WRKTAB02, listAnimals walks WRKTAB01 to print and count the animals, and printSummaries
 * turns the totals into tables. Cases are counted first, so a run cancelled there ends with no
 * animal listed. The animals are walked even when just the summaries are wanted, since the gender,
 * cancellation and lactation tables are counted from them. Values reach the page as report
 * variables, set before the band that shows them is printed by name.
 */
#include "reports/registers/cancellationregister.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <map>

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/registers/codecounts.h"
#include "reports/common/haltingreads.h"
#include "reports/registers/registerparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr const char* kCancellationRegisterProcedure = "PrintCancellationRegister";
constexpr double kCancellationRegisterWidth = 185;

Band registerHeader()
{
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 0, "LOC:HEAD00", "s80", kCancellationRegisterWidth).withFont(titleFont()).centred(),
        // The period ends at the right edge, so that its last date stands whole.
        field(2, 6, "LOC:HEAD01", "s128", 108).withFont(titleFont()),
        field(111, 6, "LOC:HEAD02", "s40", 74).withFont(titleFont()).aligned(HAlign::Right),
        text(4, 12, "Mortality"), text(6, 15, "Date"), text(17, 15, "Identity"), text(44, 15, "Gender"),
        text(67, 12, "Lct"), text(67, 15, "No"), text(75, 15, "Cancellation Reason"),
        text(116, 15, "Mortality or Culling Reason"), text(158, 15, "Registration Number"),
        line(0, 19, kCancellationRegisterWidth, 19),
    };
    return header;
}

// A cancelled animal's line.
Band animalRow()
{
    Band row(BandKind::Detail, 4, {}, -1, "animal");
    row.controls = {
        field(1, 0, "WRK1:OUTDATE", "d06B", 16),
        field(18, 0, "WRK1:DAMIDEN", "s14", 25),
        field(44, 0, "WRK1:SCDESC01", "s12", 21).printedWhole(),
        field(66, 0, "WRK1:LACTNUMB", "n2", 8).aligned(HAlign::Left),
        field(75, 0, "WRK1:SYSCODE02", "s3", 6),
        field(82, 0, "WRK1:SCDESC02", "s20", 33).printedWhole(),
        field(116, 0, "WRK1:Remarks", "", 40).growing(),
        field(158, 0, "WRK1:REGNUMB", "s15", 27),   // all fifteen characters of the number
    };
    return row;
}

// A code's line of the summaries, and a reason's with its longer code.
std::vector<Band> summaryLines()
{
    // Both bands print the same variables. The longer reason code takes 15 instead of 7, so the
    // description starts at 57 instead of 49 and is 82 wide instead of 90; both end at 139.
    Band summary(BandKind::Detail, 4, {}, -1, "summary");
    summary.controls = {field(42, 0, "LOC:CODE", "s3", 7), field(49, 0, "LOC:DESCRIPTION", "s68", 90),
                        field(140, 0, "LOC:ANIMALS", "n6", 14), field(155, 0, "LOC:PERCENT", "n5.1", 10)};
    Band reason(BandKind::Detail, 4, {}, -1, "reasonSummary");
    reason.controls = {field(42, 0, "LOC:CODE", "s8", 15).printedWhole(),
                       field(57, 0, "LOC:DESCRIPTION", "s68", 82), field(140, 0, "LOC:ANIMALS", "n6", 14),
                       field(155, 0, "LOC:PERCENT", "n5.1", 10)};
    return {summary, reason};
}

// The summary by lactation: its heading and a class's line of counts and shares.
std::vector<Band> lactationBands()
{
    Band lactationHeading(BandKind::Detail, 10, {}, -1, "lactationHeading");
    {
        const Band titled = summaryHeading("lactationHeading", kCancellationRegisterWidth, -1, 2, "Mort", 64, 76);
        lactationHeading.controls = titled.controls;
        for (auto [x, title] : {std::pair{91.0, "Cull"}, {105.0, "%"}, {116.0, "Other"}, {131.0, "%"},
                                {144.0, "Total"}, {161.0, "%"}})
            lactationHeading.controls.push_back(text(x, 5, title));
    }
    Band lactation(BandKind::Detail, 4, {}, -1, "lactationSummary");
    lactation.controls.push_back(field(2, 0, "LOC:DESCRIPTION", "s45", 57));
    // The x of a count and of its percentage for Mort, Cull, Other and Total. Each field runs up
    // to the next one: the first count is 70 - 60 = 10 wide, its percentage 86 - 70 = 16, and the
    // last percentage stops at 165.
    constexpr double pairs[4][2] = {{60, 70}, {86, 99}, {113, 125}, {140, 155}};
    for (int i = 0; i < 4; ++i) {
        const double next = i + 1 < 4 ? pairs[i + 1][0] : 165;
        lactation.controls.push_back(field(pairs[i][0], 0, "LOC:COUNT" + std::to_string(i + 1), "n6",
                                           pairs[i][1] - pairs[i][0]));
        lactation.controls.push_back(field(pairs[i][1], 0, "LOC:PERCENT" + std::to_string(i + 1), "n5.1",
                                           next - pairs[i][1]));
    }
    return {lactationHeading, lactation};
}

ReportLayout makeCancellationRegisterLayout()
{
    ReportLayout l = ReportLayout::a4(kCancellationRegisterProcedure);
    l.body = {10, 30, 185, 243};
    l.footer = {10, 273, 185, 10};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:RECORDS", "LOC:SUMHEAD", "LOC:CODE",
                   "LOC:DESCRIPTION", "LOC:ANIMALS", "LOC:PERCENT"};
    for (int i = 1; i <= 4; ++i) {
        l.variables.push_back("LOC:COUNT" + std::to_string(i));
        l.variables.push_back("LOC:PERCENT" + std::to_string(i));
    }
    const Band row = animalRow();
    // The work table's fields on the animal line are declared from the band itself, so a field
    // added to animalRow is declared with it.
    for (const std::string& name : bandFieldNames(row, dict::WRKTAB01::decl())) l.variables.push_back(name);
    Band records(BandKind::Detail, 5, {}, -1, "records");
    records.controls = {text(136, 0, "Records Printed .:"), field(160, 0, "LOC:RECORDS", "n13", 25),
                        line(0, 4, kCancellationRegisterWidth, 4)};
    // printSummaries and PrintCancellationRegister find bands by these names, so a name changed
    // here has to change there.
    l.bands = {registerHeader(),
               row,
               separatorBand(kCancellationRegisterWidth),
               records,
               summaryHeading("animalsHeading", kCancellationRegisterWidth, 41, 49, "Animals", 140, 161),
               summaryHeading("casesHeading", kCancellationRegisterWidth, 41, 49, "Cases", 142, 161),
               summaryHeading("reasonsHeading", kCancellationRegisterWidth, 41, 57, "Cases", 142, 161)};
    for (std::vector<Band> part : {summaryLines(), lactationBands()})
        for (Band& b : part) l.bands.push_back(std::move(b));
    l.bands.push_back(registerPageFooter(kCancellationRegisterWidth, 167));
    return l;
}

struct ClassCounts {
    std::array<std::uint32_t, 4> counts{};   // Mort, Cull, Other, Total
};

}  // namespace

// Pregnancy is asked before age, so a pregnant female without a lactation is class 4 even at 50
// days; not pregnant, she would be class 2. From the first lactation on, age no longer matters,
// and 3 or more lactations make class 7. A male of 548 days is class 10, of 549 class 11, and his
// lactation and pregnancy are not looked at.
int cancellationClass(bool female, std::uint16_t lactation, bool pregnant, Date born, Date out)
{
    // For an animal out one day before its birth, -1 becomes 65535, which puts a male in class 11
    // and a female with no lactation or pregnancy in class 3.
    const auto age = static_cast<std::uint16_t>(out.count() - born.count());
    if (female) {
        if (lactation == 0) {
            if (pregnant) return 4;
            return age <= 2 ? 1 : age <= 60 ? 2 : 3;
        }
        return lactation == 1 ? 5 : lactation == 2 ? 6 : 7;
    }
    // Eighteen months of 30.4375 days, to the nearest day.
    return age <= 2 ? 8 : age <= 60 ? 9 : age <= 548 ? 10 : 11;
}

const char* cancellationClassLabel(int cls)
{
    // Indexed by class, with a blank entry at 0, so the order has to follow cancellationClass.
    // Where two labels share a day the younger class has it: an animal of exactly 2 days is in "0
    // - 2 days".
    static constexpr const char* labels[] = {
        "",
        "Female Lambs 0 - 2 days",
        "Female Lambs 2 - 60 days",
        "60 days to in Lamb",
        "Pregnant Theaves",
        "1st Lactations",
        "2nd Lactations",
        "3+ Lactations",
        "Male Lambs 0 - 2 days",
        "Male Lambs 2 - 60 days",
        "Male Lambs 2 - 18 Months",
        "Mature Rams",
    };
    return cls >= 1 && cls <= 11 ? labels[cls] : "";
}

namespace {

// What the register's summaries count as its animals are listed.
struct CancellationTotals {
    // gender and mortality count animals, one for each row of WRKTAB01; the other three add up the
    // cases of WRKTAB02. mortality holds all the cancellation codes, not deaths alone.
    CodeCounts gender, mortality, died, mortalityReasons, culled;
    std::uint32_t mortalityCases = 0, cullingCases = 0;
    // Ordered by class number, which is the order of printing; a class without animals has no
    // entry and so no line.
    std::map<int, ClassCounts> classes;
};

// The mortality and culling cases by category and reason, from the compile's
// second work table; false when the run was cancelled.
bool countCases(HandDrivenRun& run, CancellationTotals& t)
{
    auto kinds = run.context().access<dict::WRKTAB02>();
    bool going = true;
    run.walk(kinds.manager(), dict::WRK2::STRSORTK, 3, [&] {
        // going keeps the reason the walk stopped: false after a cancelled step, still true at the
        // end of the table or when it is empty.
        if (!(going = run.step())) return false;
        const dict::WRK2::Record& r = kinds.rec();
        const std::string_view kind = clip(r.GRPBREAK);
        if (kind == "011") {
            t.mortalityCases += r.NUMTOT;
            t.died.add(std::string_view(r.PRODGROUP).substr(0, 3), r.PGDESC, r.NUMTOT);
        } else if (kind == "013") {
            t.cullingCases += r.NUMTOT;
            t.culled.add(std::string_view(r.PRODGROUP).substr(0, 3), r.PGDESC, r.NUMTOT);
        } else if (kind == "911") {
            // Reason rows add nothing to mortalityCases: the reason summary takes its percentages
            // over the total of the 011 rows. Rows of another kind are passed over.
            t.mortalityReasons.add(std::string_view(r.PRODGROUP).substr(0, 8), r.PGDESC, r.NUMTOT);
        }
        return true;
    });
    return going;
}

// Lists the animals (when the details are asked for) and counts them by gender,
// cancellation and class; hands back how many were listed.
std::uint32_t listAnimals(HandDrivenRun& run, const Band& animal, bool details, CancellationTotals& t)
{
    DataContext& rc = run.context();
    ReportVariables& vars = run.variables();
    auto work = rc.access<dict::WRKTAB01>();
    auto parameters = rc.access<dict::HDATA01B>();
    RegisterLines lines(run, vars, animal, dict::WRKTAB01::decl(), details);
    run.walk(work.manager(), dict::WRK1::STRSORTK, 4, [&] {
        if (!run.step()) return false;
        const dict::WRK1::Record& r = work.rec();
        lines.add(&r);
        t.gender.add(r.SYSCODE01, r.SCDESC01);
        t.mortality.add(r.SYSCODE02, r.SCDESC02);
        // Cleared first, so that the record holds this animal's flock and breed and nothing left
        // from the one before. If the read fails the register halts with a message naming the
        // animal, flock and breed.
        parameters->clear();
        parameters.rec().HRDNUMB = r.FLKNUMB;
        parameters.rec().BRDCODE = r.ICARBRDCODE;
        common::fetchOrHalt(parameters.manager(), dict::HDHBT::FLKNUMBBRDCODEK, kCancellationRegisterProcedure, 6,
                            "Unable to Read Flock/Breed Parameter Record (" + std::string(clip(r.DAMIDEN)) +
                                " Flk:- " + std::to_string(r.FLKNUMB) + " Brd:- " + std::string(clip(r.ICARBRDCODE)) +
                                ")");
        const std::string_view sex = clip(r.SYSCODE01);
        // Gender codes other than 001 and 003, a blank one included, are classed as male. A PDDATE
        // other than zero counts as pregnant.
        const int cls =
            cancellationClass(sex == "001" || sex == "003", r.LACTNUMB, r.PDDATE.count() != 0, r.BRTDATE, r.OUTDATE);
        ClassCounts& c = t.classes[cls];
        const std::string_view code = clip(r.SYSCODE02);
        // 011 counts under Mort and 013 under Cull; any other code, a blank one too, counts under
        // Other.
        ++c.counts[code == "011" ? 0 : code == "013" ? 1 : 2];
        ++c.counts[3];
        return true;
    });
    lines.close();
    return lines.records();
}

void printSummaries(HandDrivenRun& run, const CancellationTotals& t, std::uint32_t cancelled)
{
    ReportVariables& vars = run.variables();
    auto list = [&](const char* heading, const char* headingBand, const char* lineBand, const CodeCounts& counts,
                    std::uint32_t base) { printCodeSummary(run, vars, heading, headingBand, lineBand, counts, base); };
    // The gender and cancellation tables are shares of the animals counted, the mortality and
    // culling tables shares of their own cases, so figures of the two kinds cannot be compared
    // directly.
    list("Gender Summary", "animalsHeading", "summary", t.gender, cancelled);
    list("Cancellation Summary", "animalsHeading", "summary", t.mortality, cancelled);
    list("Mortality Category Summary", "casesHeading", "summary", t.died, t.mortalityCases);
    list("Mortality Reason Summary", "reasonsHeading", "reasonSummary", t.mortalityReasons, t.mortalityCases);
    list("Culling Summary", "casesHeading", "summary", t.culled, t.cullingCases);
    if (t.classes.empty()) return;
    vars.set("LOC:SUMHEAD", std::string("Lactation Summary"));
    run.print("lactationHeading");
    for (const auto& [cls, c] : t.classes) {
        vars.set("LOC:DESCRIPTION", std::string(cancellationClassLabel(cls)));
        for (int i = 0; i < 4; ++i) {
            vars.set("LOC:COUNT" + std::to_string(i + 1), std::int64_t{c.counts[i]});
            // The base is the whole register, not the class: 2 Mort, 1 Cull and 1 Other among 40
            // animals print 5.0, 2.5, 2.5 and a Total of 10.0.
            vars.set("LOC:PERCENT" + std::to_string(i + 1), percentageOf(c.counts[i], cancelled));
        }
        run.print("lactationSummary");
    }
    run.print("separator");
}

}  // namespace

const ReportLayout& cancellationRegisterLayout()
{
    static const ReportLayout layout = withWholeColumns(makeCancellationRegisterLayout());
    return layout;
}

Response PrintCancellationRegister(DataContext& ctx, ReportHost& host, const CancellationRegisterRequest& request,
                                   Date today)
{
    const ReportLayout& layout = cancellationRegisterLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string("Cancellation Register"));
    // Done before the run starts, so a flock or breed that cannot be read ends the procedure
    // before a page is begun.
    vars.set("LOC:HEAD01", flockAndBreedText(ctx, kCancellationRegisterProcedure, request.flock, request.breed,
                                             "Flock: ", "; Breed: "));
    vars.set("LOC:HEAD02", periodText(request.first, request.last));
    const bool details = request.sections != RegisterSections::Summaries;
    const bool summaries = request.sections != RegisterSections::Details;
    // Each walk calls step() once a row, so the total given to the run is the rows of the two
    // tables together.
    const std::int64_t animals = ctx.access<dict::WRKTAB01>()->recordCount();
    const std::int64_t reasons = ctx.access<dict::WRKTAB02>()->recordCount();

    return report.run(ctx, host, animals + reasons, [&](HandDrivenRun& run) {
        CancellationTotals totals;
        if (!countCases(run, totals)) return;
        const std::uint32_t cancelled = listAnimals(run, *layout.band("animal"), details, totals);
        if (!summaries) return;
        printSummaries(run, totals, cancelled);
        run.endPage();
    });
}

}  // namespace vlk::reports
