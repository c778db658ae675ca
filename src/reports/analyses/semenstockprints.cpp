/*
 * Prints two semen reports in different ways. The stock statistics run as a view: WRKTAB04 gives
 * the animals and their order, lookups by animal number bring in the stock and animal records, and
 * the engine prints rows and totals. The usage per sire is driven by hand over WRKTAB08 and
 * WRKTAB02, with one layout holding the bands and captions of both the detail pages and the
 * summary. Each of its two print functions switches its own captions on, sets the heading and
 * prints bands by name. If both are asked for, they run one after the other in a single report and
 * share its variables, so each has to set up that state for itself.
 */
#include "reports/analyses/semenstockprints.h"
#include "reports/common/wholecolumns.h"

#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB04.h"
#include "dictionary/generated/WRKTAB08.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/viewreport.h"
#include "reports/analyses/analysisstats.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kPortrait = 185;
constexpr double kLandscape = 275;

// A figure of the stock list: its left edge and width in millimetres, and the field with its
// picture.
struct Column {
    double x;
    const char* name;
    const char* picture;
    double width;
};

// Used for the detail line and the closing totals alike, so a sum stands under its column with the
// same width. The picture therefore has to have room for the sum as well as for a single animal's
// figure.
constexpr Column kStockColumns[] = {
    {97, "ADSSH:SEMSTOCK", "n-10.2", 16}, {114, "ADSSH:SEMUSED", "n12.2", 19},
    {133, "ADSSH:SEMUSEDEF", "n9.2", 15}, {149, "ADSSH:EMBRYOTRP", "n6", 11},
    {161, "ADSSH:POSCONAI", "n6", 11},    {173, "ADSSH:POSCONET", "n6", 11},
};

ReportLayout makeStockLayout()
{
    ReportLayout l = ReportLayout::a4("PrintSemenStockStatistics");
    l.variables = {"LOC:HEAD01"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        text(0, 0, "Semen Stock Statistics", kPortrait).withFont(titleFont()).centred(),
        field(1, 6, "LOC:HEAD01", "s85", 150),
        text(129, 11, "Straws Used"), text(153, 11, "Emb"), text(166, 11, "Conceptions"),
        text(1, 15, "Sire Identity"), text(27, 15, "Straw Identity"), text(62, 15, "Straw Colour"),
        text(105, 15, "Stock"), text(129, 15, "AI"), text(144, 15, "EF"), text(154, 15, "Trp"),
        text(168, 15, "AI"), text(180, 15, "ET"),
        line(0, 19, kPortrait, 19),
    };
    Band detail(BandKind::Detail, 4);
    // Texts of their widest characters print whole, narrowed to their columns.
    detail.controls = {field(1, 0, "ADAMD:IDENNUMB", "s14", 25).narrowedToFit(),
                       field(27, 0, "ADSSH:STRAWIDEN", "s20", 34).narrowedToFit(),
                       field(62, 0, "ADSSH:STRAWCOLOUR", "s20", 34).narrowedToFit()};
    Band totals(BandKind::ClosingFooter, 6);
    totals.controls = {line(0, 0, kPortrait, 0), text(76, 1, "Report Totals .:"), line(0, 5, kPortrait, 5)};
    for (const Column& c : kStockColumns) {
        detail.controls.push_back(field(c.x, 0, c.name, c.picture, c.width));
        totals.controls.push_back(sumTotal(c.x, 1, c.name, c.picture, c.width));
    }
    l.bands = {header, detail, totals, workTablePageFooter()};
    return l;
}

// A number outside 0 to 2 leaves the subtitle empty; the list prints all the same.
const char* stockSubtitle(std::uint8_t option)
{
    switch (option) {
    case 0: return "All the Animals with Semen Stock Statistics";
    case 1: return "Active Breeding Sires and/or Animals with Semen Stock";
    case 2: return "Only Animals with Semen Stock";
    default: return "";
    }
}

// The two caption sets of the usage print's page header.
constexpr const char* kSummarySet = "summary";
// run.show() switches a whole set on or off. Controls in neither set, such as the heading line and
// the rule, print on both kinds of page.
constexpr const char* kDetailSet = "detail";

// The summary captions with their top at `top` (the page header's 6 mm
// lower than the caption band's).
std::vector<Control> summaryCaptions(double top)
{
    std::vector<Control> c = {
        line(89, top + 4, 169, top + 4), line(193, top + 4, 273, top + 4), text(173, top + 2, "Lamb Status"),
        text(35, top + 6, "Current"), text(47, top + 6, "Straws"), text(71, top + 6, "Straws Used"),
        text(109, top + 6, "Alive"), text(158, top + 6, "Abort"), text(205, top + 6, "Still"),
        text(248, top + 6, "Dead"),
    };
    // Start and width of the short rules that flank the group captions: 89 to 107 and 119 to 137
    // stand on either side of "Alive" at 109, and the next pairs do the same for "Abort", "Still"
    // and "Dead".
    for (auto [x, w] : {std::pair{89.0, 18.0}, {119, 18}, {139, 17}, {166, 17}, {185, 18}, {210, 18}, {230, 17},
                        {256, 17}})
        c.push_back(line(x, top + 8, x + w, top + 8));
    const std::pair<double, const char*> lower[] = {
        {2, "Sire Identity"}, {37, "Stock"},  {45, "Purchased"}, {70, "AI"},     {85, "EF"},    {90, "Female"},
        {105, "Male"},        {116, "Total"}, {124, "% Female"}, {139, "Female"}, {152, "Males"}, {164, "Unkn"},
        {177, "Total"},       {185, "Female"}, {198, "Males"},   {210, "Unkn"},   {222, "Total"}, {231, "Female"},
        {243, "Males"},       {256, "Unkn"},  {267, "Total"},
    };
    // With `top` 6 these captions stand at 15 mm, level with the detail captions and above the
    // header's rule at 19; with `top` 0 they stand at 9, above the caption band's rule at 13.
    for (auto [x, s] : lower) c.push_back(text(x, top + 9, s));
    return c;
}

// Entry i of the captions, of the two position arrays and of the sums and counts in
// perSireTotalsAndDiagnosis() belong together. The loop there runs to a fixed 4, so all of them
// have to keep that length.
const char* const kDiagnosisCaptions[] = {"Number of Ewes with Positive Pd's:", "Number of Ewes with Negative Pd's:",
                                          "Number of Ewes with ReCheck Pd's:", "Number of Ewes NOT Pd'd:"};
constexpr double kDiagnosisCaptionX[] = {16, 87, 156, 229};
constexpr double kDiagnosisX[] = {62, 133, 203, 264};

// Bare names, completed with WRK8: on the sire's line and with LOC:SUM in the totals. A column
// added here also needs its variable in makePerSireLayout() and its sum in UsageTotals::addSire().
constexpr std::pair<double, const char*> kProgenyColumns[] = {
    {139, "PROGABORTF"}, {151, "PROGABORTM"}, {162, "PROGABORTU"}, {174, "PROGABORTT"},
    {185, "PROGSTILLF"}, {197, "PROGSTILLM"}, {208, "PROGSTILLU"}, {219, "PROGSTILLT"},
    {231, "PROGDIEDF"},  {242, "PROGDIEDM"},  {254, "PROGDIEDU"},  {265, "PROGDIEDT"},
};

// One page header serves the detail pages and the summary. Captions of both lie over each other in
// the same space, so just one set may be shown at a time.
Band perSireHeader()
{
    Band header(BandKind::PageHeader, 20);
    header.controls = {text(0, 0, "Semen Usage Statistics", kLandscape).withFont(titleFont()).centred().inSet(kSummarySet),
                       field(3, 5, "LOC:HEAD01", "s85", 160), line(0, 19, kLandscape, 19)};
    for (Control c : summaryCaptions(6)) header.controls.push_back(c.inSet(kSummarySet));
    header.controls.push_back(text(222, 12, "Progeny").inSet(kDetailSet));
    const std::pair<double, const char*> detail[] = {
        {2, "Sire Identity"}, {35, "Dam Identity"}, {67, "Mat. Date"}, {97, "Straws"},  {122, "Imp. Code"},
        {148, "Mat. Opr"},    {168, "PD Status"},   {192, "DiL at PD"}, {213, "Gender"}, {232, "Identity"},
    };
    for (auto [x, s] : detail) header.controls.push_back(text(x, 15, s).inSet(kDetailSet));
    return header;
}

// A sire's line: his straws and his lambs.
Band perSireSireBand()
{
    // The summary prints this band once per sire under the page header; a detail page prints it a
    // single time, below the repeated captions.
    Band sire(BandKind::Detail, 4, {field(1, 0, "WRK8:SIREIDEN", "s14", 30)}, -1, "sire");
    const std::pair<double, const char*> semen[] = {
        {32, "SEMSTOCK"}, {47, "SEMPURC"}, {61, "SEMAIUSED"}, {76, "SEMEFUSED"}};
    for (auto [x, f] : semen) sire.controls.push_back(field(x, 0, std::string("WRK8:") + f, "n7.2B", 13));
    // The live lambs stand apart from kProgenyColumns: they have no column for unknown gender, but
    // a percentage of females.
    sire.controls.push_back(field(90, 0, "WRK8:PROGALIVEF", "n5B", 10));
    sire.controls.push_back(field(102, 0, "WRK8:PROGALIVEM", "n5B", 10));
    sire.controls.push_back(field(113, 0, "WRK8:PROGALIVET", "n5B", 10));
    sire.controls.push_back(field(127, 0, "WRK8:PROGAFPER", "n6.2B", 11));
    for (auto [x, f] : kProgenyColumns) sire.controls.push_back(field(x, 0, std::string("WRK8:") + f, "n5B", 10));
    return sire;
}

// The summary's totals and a sire's diagnosis counts, which share their captions.
std::pair<Band, Band> perSireTotalsAndDiagnosis()
{
    Band totals(BandKind::Detail, 10, {text(16, 0, "Totals:")}, -1, "totals");
    const std::pair<double, const char*> sums[] = {
        {31, "SUMSEMSTOCK"}, {46, "SUMSEMPURC"}, {60, "SUMSEMAIUSED"}, {75, "SUMSEMEFUSED"}};
    // One millimetre further left and one wider than on the sire's line, so both end at the same
    // edge: 31 + 14 and 32 + 13 are both 45. The progeny sums below follow the same rule with x -
    // 1.
    for (auto [x, v] : sums) totals.controls.push_back(field(x, 0, std::string("LOC:") + v, "n8.2", 14));
    totals.controls.push_back(field(89, 0, "LOC:SUMPROGALIVEF", "n6", 11));
    totals.controls.push_back(field(101, 0, "LOC:SUMPROGALIVEM", "n6", 11));
    totals.controls.push_back(field(112, 0, "LOC:SUMPROGALIVET", "n6", 11));
    totals.controls.push_back(field(124, 0, "LOC:SUMPROGAFPER", "n8.2", 13));
    for (auto [x, f] : kProgenyColumns)
        totals.controls.push_back(field(x - 1, 0, std::string("LOC:SUM") + f, "n6", 11));
    const char* const pdSums[] = {"LOC:SUMPOSPD", "LOC:SUMNEGPD", "LOC:SUMREPD", "LOC:SUMNOTPD"};
    Band diagnosis(BandKind::Detail, 5, {}, -1, "diagnosis");
    const char* const pdCounts[] = {"WRK8:CNTPOSPD", "WRK8:CNTNEGPD", "WRK8:CNTREPD", "WRK8:CNTNOTPD"};
    // The same captions and places go into both bands. In the totals they take the second line, at
    // 5 mm, because the first holds the sums; the diagnosis band has them at 1 mm.
    for (std::size_t i = 0; i < 4; ++i) {
        totals.controls.push_back(text(kDiagnosisCaptionX[i], 5, kDiagnosisCaptions[i]));
        totals.controls.push_back(field(kDiagnosisX[i], 5, pdSums[i], "n6", 11));
        diagnosis.controls.push_back(text(kDiagnosisCaptionX[i], 1, kDiagnosisCaptions[i]));
        diagnosis.controls.push_back(field(kDiagnosisX[i], 1, pdCounts[i], "n5", 10));
    }
    return {totals, diagnosis};
}

// One insemination per line, read from WRKTAB02; the places follow the detail captions in
// perSireHeader().
Band perSireMatingBand()
{
    Band mating(BandKind::Detail, 4, {}, -1, "mating");
    mating.controls = {
        field(1, 0, "WRK2:SIREIDEN1", "s14", 30),  field(35, 0, "WRK2:BDAMIDEN1", "s14", 29),
        field(65, 0, "WRK2:MATDATE", "d06b", 22),  field(92, 0, "WRK2:NOSTRAWS", "n-10.2b", 18),
        field(124, 0, "WRK2:SYSCODE01", "s3", 20), field(148, 0, "WRK2:HOPRIDEN", "s6", 20),
        field(173, 0, "WRK2:PREGSTS", "s1", 15),   field(193, 0, "WRK2:DAYSINLAMB", "n6", 12),
        field(215, 0, "WRK2:SYSCODE02", "s3", 15), field(232, 0, "WRK2:IDENNUMB", "s14", 40),
    };
    return mating;
}

ReportLayout makePerSireLayout()
{
    ReportLayout l = ReportLayout::a4("PrintSemenStockStatisticsperSire", Orientation::Landscape);
    l.body.width = kLandscape;
    l.body.height = 160;
    l.header.width = kLandscape;
    l.footer.width = kLandscape;
    l.variables = {"LOC:HEAD01",      "LOC:SUMSEMSTOCK",  "LOC:SUMSEMPURC",   "LOC:SUMSEMAIUSED", "LOC:SUMSEMEFUSED",
                   "LOC:SUMPROGAFPER", "LOC:SUMPOSPD",    "LOC:SUMNEGPD",     "LOC:SUMREPD",      "LOC:SUMNOTPD"};
    // Makes 15 names, the four kinds by four genders less the live lambs of unknown gender, for
    // which no band has a column. UsageTotals takes its counters from this list.
    for (const char* kind : {"ALIVE", "ABORT", "STILL", "DIED"})
        for (const char* gender : {"F", "M", "U", "T"}) {
            if (std::string(kind) == "ALIVE" && std::string(gender) == "U") continue;
            l.variables.push_back(std::string("LOC:SUMPROG") + kind + gender);
        }
    Band captions(BandKind::Detail, 15, summaryCaptions(0), -1, "captions");
    captions.controls.push_back(line(0, 13, kLandscape, 13));
    const Band sire = perSireSireBand();
    const auto [totals, diagnosis] = perSireTotalsAndDiagnosis();
    const Band mating = perSireMatingBand();
    // Two bands of the same look. rule1 parts the lines and opens the closing block, rule2 ends
    // that block.
    Band rule1(BandKind::Detail, 2, {line(0, 1, kLandscape, 1)}, -1, "rule1");
    Band rule2(BandKind::Detail, 2, {line(0, 1, kLandscape, 1)}, -1, "rule2");
    // The fields of these bands are declared from their own tables: the sire's and diagnosis bands
    // from WRKTAB08, the mating band from WRKTAB02. The totals band holds only LOC: variables,
    // which are declared by hand above.
    for (const Band* b : {&sire, &diagnosis})
        for (const std::string& name : bandFieldNames(*b, dict::WRKTAB08::decl())) l.variables.push_back(name);
    for (const std::string& name : bandFieldNames(mating, dict::WRKTAB02::decl())) l.variables.push_back(name);
    l.bands = {perSireHeader(), captions, sire, totals, mating, diagnosis, rule1, rule2,
               handDrivenPageFooter(kLandscape, kLandscape - 19)};
    return l;
}

// A separator after every fourth line, except where a page of 36 would end.
bool separatorAfter(std::uint32_t lines)
{
    return lines % 4 == 0 && lines % 36 != 0;
}

}  // namespace

const ReportLayout& semenStockStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeStockLayout());
    return layout;
}

const ReportLayout& semenStockPerSireLayout()
{
    static const ReportLayout layout = withWholeColumns(makePerSireLayout());
    return layout;
}

Response PrintSemenStockStatistics(DataContext& ctx, ReportHost& host, std::uint8_t option, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB04::decl();
    // The order comes from the work table's own identity key, while the identity that is printed
    // comes from the looked-up animal record.
    view.orders = {dict::WRK4::IDENNUMBK};
    // Both lookups match the row's ANIMNUMB with the same field of the other table, which ties the
    // printed ADSSH and ADAMD fields to the animal of the current row.
    view.lookups = {{&dict::ADCSS01A::decl(), dict::ADSSH::ANIMNUMBK, {{dict::WRK4::ANIMNUMB, dict::ADSSH::ANIMNUMB}}},
                    {&dict::ADATA01A::decl(), dict::ADAMD::ANIMNUMBK, {{dict::WRK4::ANIMNUMB, dict::ADAMD::ANIMNUMB}}}};
    ViewProcessReport report(semenStockStatisticsLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD01", std::string(stockSubtitle(option)));
    return report.run(ctx, host);
}

namespace {

// The detail pages: a page per sire with his inseminations, a rule after
// every fourth, then his statistics.
void printUsageDetail(HandDrivenRun& run, ReportVariables& vars, const ReportLayout& layout, const std::string& period)
{
    auto sire = run.context().access<dict::WRKTAB08>();
    auto matings = run.context().access<dict::WRKTAB02>();
    const Band& sireBand = *layout.band("sire");
    const Band& diagnosisBand = *layout.band("diagnosis");
    const Band& matingBand = *layout.band("mating");
    // A reference into the table's record, so it shows whichever sire the walk has read last.
    const auto& s = sire.rec();
    run.show(kSummarySet, false);
    run.show(kDetailSet, true);
    vars.set("LOC:HEAD01", "Semen Usage Detail from " + period);
    run.walk(sire.manager(), dict::WRK8::STRSORTK, 1, [&] {
        if (!run.step()) return false;
        // Starts afresh with each sire, because each begins on a new page and separatorAfter()
        // counts lines from the top of one.
        std::uint32_t lines = 0;
        // The range is chosen by what the record holds. Clearing it first keeps values of the last
        // mating read, the previous sire's, out of the key; then the sire's identity is put in.
        matings->clear();
        matings.rec().SIREIDEN1 = s.SIREIDEN;
        run.walkRange(matings.manager(), dict::WRK2::SIREBDAMIDENMATDATEK, 1, 3, [&] {
            ++lines;
            setBandFields(vars, matingBand, dict::WRKTAB02::decl(), &matings.rec());
            run.print("mating");
            if (separatorAfter(lines)) run.print("rule1");
            return true;
        });
        // Outside the inner walk, so a sire without matings still gets his page with this closing
        // block alone.
        run.print("rule1");
        // The page header shows the detail captions here, so the captions of the sire's figures
        // are printed as a band just above them.
        run.print("captions");
        setBandFields(vars, sireBand, dict::WRKTAB08::decl(), &s);
        setBandFields(vars, diagnosisBand, dict::WRKTAB08::decl(), &s);
        run.print("sire");
        run.print("diagnosis");
        run.print("rule2");
        run.endPage();
        return true;
    });
}

// The summary's running totals, each kept in its variable as it grows.
class UsageTotals {
public:
    // Starts each counter at 0 from the layout's own variables, so that the totals print zeros
    // when there is no sire at all. The straw sums and the female share are left out: finish()
    // sets them, the sums from Decimals and the share from the finished counts.
    UsageTotals(ReportVariables& vars, const ReportLayout& layout) : vars_(vars)
    {
        for (const std::string& name : layout.variables)
            if (name.starts_with("LOC:SUM") && name != "LOC:SUMPROGAFPER" && !name.starts_with("LOC:SUMSEM"))
                add(name, 0);
    }
    // Adds to the counter of that name and writes the new sum to its report variable at once. A
    // name not met before is added with `v` as its first value, which is how the constructor fills
    // the list.
    void add(const std::string& name, std::int64_t v)
    {
        for (auto& [n, total] : counts_)
            if (n == name) {
                total += v;
                vars_.set(name, total);
                return;
            }
        counts_.emplace_back(name, v);
        vars_.set(name, v);
    }
    void addSire(const dict::WRK8::Record& s)
    {
        // The straws have decimal places and are kept as Decimals; they reach their variables only
        // in finish().
        stock_ = stock_ + s.SEMSTOCK;
        bought_ = bought_ + s.SEMPURC;
        ai_ = ai_ + s.SEMAIUSED;
        ef_ = ef_ + s.SEMEFUSED;
        add("LOC:SUMPROGALIVEF", s.PROGALIVEF);
        add("LOC:SUMPROGALIVEM", s.PROGALIVEM);
        add("LOC:SUMPROGALIVET", s.PROGALIVET);
        // The "T" columns add up the totals stored with each sire; they are not worked out here
        // from the genders.
        const std::pair<const char*, std::int64_t> progeny[] = {
            {"ABORTF", s.PROGABORTF}, {"ABORTM", s.PROGABORTM}, {"ABORTU", s.PROGABORTU},
            {"ABORTT", s.PROGABORTT}, {"STILLF", s.PROGSTILLF}, {"STILLM", s.PROGSTILLM},
            {"STILLU", s.PROGSTILLU}, {"STILLT", s.PROGSTILLT}, {"DIEDF", s.PROGDIEDF},
            {"DIEDM", s.PROGDIEDM},   {"DIEDU", s.PROGDIEDU},   {"DIEDT", s.PROGDIEDT},
        };
        for (auto [f, v] : progeny) add(std::string("LOC:SUMPROG") + f, v);
        add("LOC:SUMPOSPD", s.CNTPOSPD);
        add("LOC:SUMNEGPD", s.CNTNEGPD);
        add("LOC:SUMREPD", s.CNTREPD);
        add("LOC:SUMNOTPD", s.CNTNOTPD);
    }
    // The straws' totals and the share of female lambs over all the sires.
    void finish()
    {
        vars_.set("LOC:SUMSEMSTOCK", stock_);
        vars_.set("LOC:SUMSEMPURC", bought_);
        vars_.set("LOC:SUMSEMAIUSED", ai_);
        vars_.set("LOC:SUMSEMEFUSED", ef_);
        // The share is taken from the summed counts, not averaged over the sires. With 3 females
        // of 4 and 1 of 6 it is 4 of 10, so 40.00, while the mean of 75.00 and 16.67 would give
        // 45.83.
        std::int64_t female = 0, alive = 0;
        for (const auto& [n, total] : counts_) {
            if (n == "LOC:SUMPROGALIVEF") female = total;
            if (n == "LOC:SUMPROGALIVET") alive = total;
        }
        vars_.set("LOC:SUMPROGAFPER", femaleShare(female, alive));
    }

private:
    ReportVariables& vars_;
    Decimal stock_, bought_, ai_, ef_;
    std::vector<std::pair<std::string, std::int64_t>> counts_;
};

// The summary: a line per sire, a rule after every fourth, and the totals.
void printUsageSummary(HandDrivenRun& run, ReportVariables& vars, const ReportLayout& layout,
                       const std::string& period)
{
    auto sire = run.context().access<dict::WRKTAB08>();
    const Band& sireBand = *layout.band("sire");
    const auto& s = sire.rec();
    // After the detail pages of a "B" run their captions are still on, so they are switched off
    // before the summary prints its first band.
    run.show(kDetailSet, false);
    run.show(kSummarySet, true);
    vars.set("LOC:HEAD01", "Semen Usage Summary from " + period);
    UsageTotals totals(vars, layout);
    // Runs on over all the sires, since the summary starts no new page of its own between them.
    std::uint32_t lines = 0;
    run.walk(sire.manager(), dict::WRK8::STRSORTK, 2, [&] {
        if (!run.step()) return false;
        ++lines;
        totals.addSire(s);
        setBandFields(vars, sireBand, dict::WRKTAB08::decl(), &s);
        run.print("sire");
        if (separatorAfter(lines)) run.print("rule1");
        return true;
    });
    // Has to come after the last sire and before the totals band, because the straw sums and the
    // share are set only here.
    totals.finish();
    run.print("rule1");
    run.print("totals");
    run.print("rule2");
    run.endPage();
}

}  // namespace

Response PrintSemenStockStatisticsperSire(DataContext& ctx, ReportHost& host, Date start, Date end,
                                          std::string_view kind, Date today)
{
    const bool detail = kind == "B" || kind == "D";
    const bool summary = kind == "B" || kind == "S";
    // An unknown kind returns before a report is opened and is answered as completed.
    if (!detail && !summary) return Response::Completed;

    const ReportLayout& layout = semenStockPerSireLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    const Picture d06 = *Picture::parse("d06");
    // Worked out once, so that the detail and summary headings name the same period.
    const std::string period = d06.format(start) + " to " + d06.format(end);
    const std::int64_t sires = ctx.access<dict::WRKTAB08>()->recordCount();
    return report.run(ctx, host, sires, [&](HandDrivenRun& run) {
        if (detail) printUsageDetail(run, vars, layout, period);
        if (summary) printUsageSummary(run, vars, layout, period);
    });
}

// percentOf() is asked for two places, so 1 of 6 comes out as 16.67. The summary uses this for its
// total, while a sire's own line prints the percentage stored in WRKTAB08.
Decimal femaleShare(std::int64_t female, std::int64_t alive)
{
    return percentOf(female, alive, 2);
}

}  // namespace vlk::reports
