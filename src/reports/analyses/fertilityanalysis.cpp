/*
 * Prints a stored fertility analysis as a paper report and, as a separate print, the text that
 * defines its measures. Both page layouts are built once from tables of captions, positions and
 * field names and kept for the life of the program. The analysis print reads its heading and seven
 * dissections into memory before the report runs, then fills variables and prints bands by name.
 * Those names tie the layout code to the printing code, so a band or variable renamed on one side
 * must be renamed on the other.
 */
#include "reports/analyses/fertilityanalysis.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02C.h"
#include "dictionary/generated/HDATA02D.h"
#include "dictionary/generated/HDATA02E.h"
#include "dictionary/generated/HDATA02F.h"
#include "dictionary/generated/HDATA02G.h"
#include "dictionary/generated/HDATA02H.h"
#include "reportengine/handdrivenreport.h"
#include "reports/analyses/analysisheading.h"
#include "reports/analyses/fertilitymeasures.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

namespace {

using namespace dict;

constexpr double kFertilityAnalysisWidth = 190;
// Serves twice: as the name of the analysis layout and as the procedure reported when a read of a
// dissection fails.
constexpr const char* kFertilityAnalysisProcedure = "PrintFlockFertilityAnalysis";

// Both prints share this page. The header starts at 10 and is 15 high, so the body begins at 25
// where it ends; a change to the header's height has to move the body with it. The body's 245 is
// the room the bands of one page have.
ReportLayout fertilityPage(std::string name)
{
    ReportLayout l = ReportLayout::a4(std::move(name));
    l.header = {10, 10, kFertilityAnalysisWidth, 15};
    l.body = {10, 25, kFertilityAnalysisWidth, 245};
    l.footer.width = kFertilityAnalysisWidth;
    return l;
}

// The text box spans the full print width, so centring it centres the caption on the page; x stays
// 0 for that reason.
Control across(double y, const char* shown)
{
    return text(0, y, shown, kFertilityAnalysisWidth).centred();
}

// Whole-number column. Its width of 11 is also the spacing of the operator columns, so a wider box
// would run into its neighbour there.
Control count(double x, double y, std::string name)
{
    return field(x, y, std::move(name), "n6B", 11);
}

// Same box as a count but with two decimals, so counts and rates can stand in one column and share
// its right edge.
Control rate(double x, double y, std::string name)
{
    return field(x, y, std::move(name), "n6.2B", 11);
}

// A total-flock line: its caption, its array and the picture of its figures.
struct TotalLine {
    // Measured from the top of the totals band. Rows lie 5 apart, and 6 apart where totalsBand
    // draws a rule between them: 10 to 16 leaves room for the rule at 15.
    double y;
    const char* caption;
    // The middle part of the variable names; setTotals must give a value under the same spelling,
    // or the row keeps the zeros it starts with.
    const char* array;
    bool isRate;
};
constexpr TotalLine kTotals[] = {
    {10, "Number of Animals Serviced", "ANIMALS", false},
    {16, "Total Services", "SERVICES", false},
    {21, "Confirmed Pregnant", "CONCEPTIONS", false},
    {26, "Confirmed Not in Lamb", "NOTCONCEIVED", false},
    {31, "Total Services per Conception", "TSPC", true},
    {37, "Flock Conception Rate (%)", "PERPOSCON", true},
    {42, "1st Service Conception Rate (%)", "FSCR", true},
    {47, "2nd Service Conception Rate (%)", "SSCR", true},
    {52, "3rd Service Conception Rate (%)", "TSCR", true},
    {57, "4+ Service Conception Rate (%)", "VSCR", true},
    {63, "Service Rate (%) - Method 1", "SRM1", true},
    {68, "Pregnancy Rate (%) - Method 1", "PRM1", true},
    {74, "Service Rate (%) - Method 2", "SRM2", true},
    {79, "Pregnancy Rate (%) - Method 2", "PRM2", true},
    {85, "From Birth or From Lamb to 1st Service (Days)", "LTSD", false},
    {90, "1st Service to Conception (Days)", "STCD", false},
    {95, "From Birth or From Lamb to Conception (Days)", "LTCD", false},
    {100, "Age at First Lambing or Inter Lambing Period (Days)", "ICP", false},
    {106, "No. 1st Services before 80 Days Lactating (%)", "SERVB80DAYS", true},
    {111, "Ewes Pregnant before 100 Days Lactating (%)", "PREGB100DAYS", true},
    {116, "Ewes Open after 200 Days Lactating (%)", "OPENA200DAYS", true},
    {122, "Number of Post PD Heats", "PSTPDH", false},
    {127, "Number of Resorptions", "NORESORP", false},
    {132, "Number of 'Heat' Abortions", "NOHABORTS", false},
    {137, "Number of 'Lambing' Abortions", "NOCABORTS", false},
    {143, "Average Heat Cycle Interval (Days)", "CYCINT", false},
    {148, "Average Dry Period (Days)", "DRY", false},
    {164, "Average 1st Service Condition Score", "SERVCS", true},
};

// Both the layout and setTotals build their names here, which keeps them equal. Group 1 is
// Theaves, 2 Ewes and 3 the total flock, so SERVICES for the Ewes is LAR:SERVICES_2.
std::string totalOf(std::string_view array, int group)
{
    return "LAR:" + std::string(array) + "_" + std::to_string(group);
}

// The columns shared by the heat spotters, inseminators and service months.
constexpr std::pair<double, const char*> kOperatorColumns[] = {
    {13, "SERVICES"},    {24, "EWESERV"},     {35, "PEREWESERV"}, {46, "THVESERV"},  {57, "PERTHVESERV"},
    {68, "CONCEPTIONS"}, {79, "EWECONCEP"},   {90, "PEREWEPCON"}, {101, "THVECONCEP"}, {112, "PERTHVEPCON"},
    {123, "TSPC"},       {134, "ETSPC"},      {145, "TTSPC"},     {156, "PERPOSCON"}, {167, "ECONRATE"},
    {178, "TCONRATE"},
};

// Chooses the picture from the spelling of the field name. EWESERV holds SERV without PER and is a
// count; PEREWESERV holds both and falls through to the list, where it is not found, so it is a
// rate. A new field whose name holds SERV but is no count, as SERVMASS would be, would lose its
// decimals here; the totals avoid this by carrying their own flag.
bool isCountField(std::string_view name)
{
    return name.find("SERV") != std::string_view::npos && name.find("PER") == std::string_view::npos
               ? true
               : name == "CONCEPTIONS" || name == "EWECONCEP" || name == "THVECONCEP" || name == "LAMBINGS"
                     || name == "SERVICED" || name == "LTCD";
}

// Heading for the three sections that share kOperatorColumns. Only the title, the caption of the
// first column and the band name differ between them.
Band operatorHeading(const char* title, const char* first, const char* name)
{
    Band b(BandKind::Detail, 15, {}, -1, name);
    b.controls = {across(0, title), text(34, 7, "Services"), text(85, 7, "Pos Conceptions"), text(136, 7, "TSPC"),
                  text(167, 7, "Con Rate"), text(1, 10, first)};
    // Sixteen captions, in the order of the sixteen entries of kOperatorColumns. Each x is set by
    // hand to sit over its figures, so a column moved or added there needs the same change here.
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {17, "Flock"}, {26, "Ewes"}, {42, "%"}, {47, "Theaves"}, {64, "%"}, {72, "Flock"}, {81, "Ewes"},
             {97, "%"}, {102, "Theaves"}, {119, "%"}, {127, "Flock"}, {136, "Ewes"}, {146, "Theaves"}, {160, "Flock"},
             {169, "Ewes"}, {178, "Theaves"}})
        b.controls.push_back(text(x, 10, caption));
    b.controls.push_back(line(0, 14, kFertilityAnalysisWidth, 14));
    return b;
}

// The prefix names the table whose rows fill the line: HDHSF with IDENCODE gives HDHSF:IDENCODE.
// The name field ends at 13, where the first figure starts, and the last column ends at 178 + 11 =
// 189, so the 190 across is used up.
Band operatorLine(const char* prefix, const char* nameField, const char* picture, const char* band)
{
    Band b(BandKind::Detail, 4, {}, -1, band);
    const std::string p = std::string(prefix) + ":";
    b.controls = {field(1, 0, p + nameField, picture, 12).printedWhole()};
    for (const auto& [x, f] : kOperatorColumns)
        b.controls.push_back(isCountField(f) ? count(x, 0, p + f) : rate(x, 0, p + f));
    return b;
}

// The title and the flock and breed the analysis is of.
std::vector<Band> headingBands()
{
    Band header(BandKind::PageHeader, 15,
                {field(0, 0, "LOC:HEAD00", "s80", kFertilityAnalysisWidth).withFont(titleFont()).centred(),
                 field(0, 8, "LOC:HEAD01", "s80", kFertilityAnalysisWidth).centred(),
                 line(0, 14, kFertilityAnalysisWidth, 14)});
    Band flock(BandKind::Detail, 12,
               {text(4, 1, "Flock :-"), field(17, 1, "LOC:REPFLKNAME", "s50", 120), text(3, 6, "Breed :-"),
                field(17, 6, "LOC:REPBREEDNAME", "s50", 120), line(0, 11, kFertilityAnalysisWidth, 11)},
               -1, "flock");
    // The order matters: makeAnalysisLayout takes these by index, the page header first.
    return {header, flock};
}

// The animal groups' figures, one column each; their variables join `vars`.
Band totalsBand(std::vector<std::string>& vars)
{
    // With the flock band's 12 this makes 182 of the body's 245, so the first page holds both.
    Band totals(BandKind::Detail, 170, {}, -1, "totals");
    auto& t = totals.controls;
    t = {across(0, "Total Flock Analysis"), text(122, 5, "Theaves"), text(144, 5, "Ewes"), text(164, 5, "Flock")};
    // Left edges of the Theaves, Ewes and Flock columns, 19 apart; the index is the group number
    // less one.
    const double xs[] = {121, 140, 159};
    for (const TotalLine& line : kTotals) {
        t.push_back(text(27, line.y, line.caption));
        // Each figure is registered as a variable as well as placed. Within the outer loop `line`
        // is the table row and hides the function that draws rules, so the rules are added after
        // it.
        for (int g = 1; g <= 3; ++g) {
            const std::string name = totalOf(line.array, g);
            vars.push_back(name);
            t.push_back(line.isRate ? rate(xs[g - 1], line.y, name) : count(xs[g - 1], line.y, name));
        }
    }
    // The mass stands outside kTotals because it needs one decimal, which neither count nor rate
    // gives.
    t.push_back(text(27, 159, "Average 1st Service Mass (Kg)"));
    for (int g = 1; g <= 3; ++g) {
        vars.push_back(totalOf("SERVMASS", g));
        // The box is 10 wide instead of 11 and starts 1 further right, which keeps the right edges
        // level: for group 2 it starts at 121 + 19 + 1 = 141 and ends at 151, as does a count
        // starting at 140.
        t.push_back(field(121 + 19.0 * (g - 1) + 1, 159, totalOf("SERVMASS", g), "n5.1B", 10));
    }
    // A second set of column captions, at 154, for the mass and condition score rows at 159 and
    // 164 below it.
    t.push_back(text(122, 154, "Theaves"));
    t.push_back(text(140, 154, "1st Lact"));
    t.push_back(text(160, 154, "2+ Lact"));
    // Each rule falls in one of the 6-high gaps of kTotals, the last just above the second
    // captions. A row inserted in the table shifts the rows after it, and these positions must
    // follow.
    for (double y : {15, 36, 62, 73, 84, 105, 121, 142, 153}) t.push_back(line(20, y, 180, y));
    t.push_back(line(0, 169, kFertilityAnalysisWidth, 169));
    return totals;
}

std::vector<Band> sireBands()
{
    // The captions take three rows, at 7, 10 and 13, because a sire's figures take two: the flock
    // and Theaves captions belong to the upper line, the Ewes captions to the lower.
    Band sireHead(BandKind::Detail, 18, {across(0, "Sire Analysis")}, -1, "sireHead");
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {43, "Services"}, {79, "Pos Conceptions"}, {120, "TSPC"}, {144, "Con Rate"}, {170, "Straws/Con"}})
        sireHead.controls.push_back(text(x, 7, caption));
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {1, "Sire Identity"}, {35, "Flock"}, {44, "Theaves"}, {59, "% Thve"}, {75, "Flock"}, {84, "Theaves"},
             {98, "% Thve"}, {115, "Flock"}, {124, "Theaves"}, {141, "Flock"}, {151, "Theaves"}, {168, "Flock"},
             {177, "Theaves"}})
        sireHead.controls.push_back(text(x, 10, caption));
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {46, "Ewes"}, {59, "% Ewe"}, {86, "Ewes"}, {97, "% Ewe"}, {126, "Ewes"}, {153, "Ewes"}, {179, "Ewes"}})
        sireHead.controls.push_back(text(x, 13, caption));
    sireHead.controls.push_back(line(0, 17, kFertilityAnalysisWidth, 17));

    Band sire(BandKind::Detail, 9, {field(1, 0, "HDSFA:IDENNUMB", "s14", 30)}, -1, "sire");
    // Position and field of each figure: the flock's and the Theaves' at y 0, the Ewes' at y 4
    // under the Theaves' columns.
    const std::tuple<double, double, const char*>
        sireFields[] = {{31, 0, "SERVICES"},    {44, 0, "THVESERV"},    {58, 0, "PERTHVESERV"}, {71, 0, "CONCEPTIONS"},
                        {84, 0, "THVECONCEP"},  {97, 0, "PERTHVEPCON"}, {111, 0, "TSPC"},       {124, 0, "TTSPC"},
                        {137, 0, "PERPOSCON"},  {151, 0, "TCONRATE"},   {164, 0, "STPC"},       {177, 0, "TSTPC"},
                        {44, 4, "EWESERV"},     {58, 4, "PEREWESERV"},  {84, 4, "EWECONCEP"},   {97, 4, "PEREWEPCON"},
                        {124, 4, "ETSPC"},      {151, 4, "ECONRATE"},   {177, 4, "ESTPC"}};
    for (const auto& [x, y, f] : sireFields) {
        const std::string name = std::string("HDSFA:") + f;
        sire.controls.push_back(isCountField(f) ? count(x, y, name) : rate(x, y, name));
    }
    // Each sire carries its own rule, since two lines of figures per sire would otherwise run
    // together. The section therefore closes with the blank band and not with another rule.
    sire.controls.push_back(line(0, 8, kFertilityAnalysisWidth, 8));
    return {sireHead, sire};
}

// This section has no split into Ewes and Theaves, so it sets out its few columns by hand instead
// of using the operator bands. Heading and line are returned in the order the layout indexes them.
std::vector<Band> fertilityLactationBands()
{
    Band lactHead(BandKind::Detail, 11,
                  {across(0, "Lactation Analysis"), text(39, 6, "Lactation"), text(69, 6, "Total Services"),
                   text(95, 6, "Pos Conceptions"), text(127, 6, "TSPC"), text(146, 6, "Con Rate"),
                   line(0, 10, kFertilityAnalysisWidth, 10)},
                  -1, "lactHead");
    Band lact(BandKind::Detail, 4,
              {field(39, 0, "HDLSF:LACTATION", "s14", 30), count(73, 0, "HDLSF:SERVICES"),
               count(101, 0, "HDLSF:CONCEPTIONS"), rate(123, 0, "HDLSF:TSPC"), rate(146, 0, "HDLSF:PERPOSCON")},
              -1, "lact");
    return {lactHead, lact};
}

// Returns three bands, the third being the section's closing notes. The pictures are chosen field
// by field here, not by isCountField.
std::vector<Band> lambingMonthBands()
{
    Band lambHead(BandKind::Detail, 15, {across(0, "Lambing Month Analysis")}, -1, "lambHead");
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {25, "No Animals"}, {46, "No Animals"}, {66, "Percentage"}, {90, "Positive"}, {108, "Percentage"},
             {172, "Lamb to"}})
        lambHead.controls.push_back(text(x, 6, caption));
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {3, "Month"}, {29, "Lambed"}, {48, "Serviced"}, {69, "Serviced"}, {86, "Conceptions"},
             {107, "Conceptions"}, {134, "TSPC"}, {151, "Con Rate"}, {170, "Con Days"}})
        lambHead.controls.push_back(text(x, 10, caption));
    lambHead.controls.push_back(line(0, 14, kFertilityAnalysisWidth, 14));
    Band lamb(BandKind::Detail, 4,
              {field(3, 0, "HDCMF:PERIOD", "s9", 16), count(28, 0, "HDCMF:LAMBINGS"), count(48, 0, "HDCMF:SERVICED"),
               rate(69, 0, "HDCMF:PERSERVICED"), count(89, 0, "HDCMF:CONCEPTIONS"), rate(110, 0, "HDCMF:PERCONCEP"),
               rate(130, 0, "HDCMF:TSPC"), rate(151, 0, "HDCMF:PERPOSCON"), count(172, 0, "HDCMF:LTCD")},
              -1, "lamb");
    // Printed as the closing band of the lambing months, in place of the plain rule, so the notes
    // appear only when that section has rows. Its first rule at 0 ends the table.
    Band notes(BandKind::Detail, 21,
               {line(0, 0, kFertilityAnalysisWidth, 0),
                text(3, 1, "The Lambing Month Analysis includes only animals that lambed during the Analysis period."),
                text(3, 5, "The fertility statistics of animals that last lambed outside the analysis period or "
                           "Theaves are therefore not included."),
                line(0, 10, kFertilityAnalysisWidth, 10),
                text(3, 11, "In case of the Lambing Month Analysis, the animals last lamb date is used for the "
                            "period grouping"),
                text(3, 15, "whereas in case of the Service Month Analysis the mating date is used for the period "
                            "grouping."),
                line(0, 20, kFertilityAnalysisWidth, 20)},
               -1, "lambNotes");
    return {lambHead, lamb, notes};
}

ReportLayout makeAnalysisLayout()
{
    ReportLayout l = fertilityPage(kFertilityAnalysisProcedure);
    // Must be set before the bands are listed: totalsBand appends its own names to this list, and
    // assigning it afterwards would drop them.
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:REPFLKNAME", "LOC:REPBREEDNAME"};
    const std::vector<Band> heading = headingBands();
    const std::vector<Band> sires = sireBands();
    const std::vector<Band> lactations = fertilityLactationBands();
    const std::vector<Band> lambings = lambingMonthBands();
    Band rule(BandKind::Detail, 5, {line(0, 0, kFertilityAnalysisWidth, 0)}, -1, "rule");
    Band empty(BandKind::Detail, 5, {}, -1, "empty");

    // Bands are printed by name, so this order does not decide the order on paper; the run in
    // PrintFlockFertilityAnalysis does.
    l.bands = {heading[0],
               heading[1],
               totalsBand(l.variables),
               sires[0],
               sires[1],
               operatorHeading("Heat Spotter Analysis", "Heat Spotter", "spotHead"),
               operatorLine("HDHSF", "IDENCODE", "s6", "spot"),
               operatorHeading("Inseminator Analysis", "Inseminator", "insemHead"),
               operatorLine("HDAIF", "IDENCODE", "s6", "insem"),
               operatorHeading("Service Month Analysis", "Month", "monthHead"),
               operatorLine("HDSMF", "PERIOD", "s8", "month"),
               lactations[0],
               lactations[1],
               lambings[0],
               lambings[1],
               lambings[2],
               rule,
               empty,
               handDrivenPageFooter(kFertilityAnalysisWidth, kFertilityAnalysisWidth - 19)};
    // Registers the fields of the repeating lines, whose variable names stand in the controls'
    // text. The heading and totals bands are left out because their variables are already in the
    // list. A new repeating band has to be named here, and each name must exist in the bands
    // above, as the result of the lookup is used unchecked.
    for (const char* name : {"sire", "spot", "insem", "month", "lact", "lamb"}) {
        const Band& b = *l.band(name);
        for (const Control& c : b.controls)
            if (c.kind == ControlKind::Field) l.variables.push_back(c.text);
    }
    return l;
}

// The stipulations: each band's height and its lines (y, text); a title
// stands across the page.
struct StipulationLine {
    // Measured from the top of its own band, not of the page.
    double y;
    const char* text;
    // A title is centred in the title font; other lines start at 3 in the ordinary font.
    bool title = false;
};
struct StipulationBand {
    // Set by hand to suit the lines: they stand 4 apart from 1, so one line takes 5, two take 10,
    // three take 14 or 15 and four take 18. An added line needs a new height as well.
    double height;
    std::vector<StipulationLine> lines;
};

// What the analysis measures and how: its stipulations proper.
std::vector<StipulationBand> measureStipulations()
{
    // Wording only: no figure in these texts reaches a calculation, so a changed rule for a
    // measure has to be changed here by hand too. Long sentences are broken into separate entries,
    // each with its own y.
    return {
        {18,
         {{2, "Fertility Analysis Stipulations", true},
          {9, "Services that are too early for a pregnancy determination inspection with regard to the analysis "
              "period are ignored.  The days after breeding"},
          {13, "for first pregnancy determination as defined under the Flock/Breed parameter standards is used to "
               "identify these matings."}}},
        {10,
         {{1, "Embryo flushing services are ignored and not counted with regard to services, services per conception "
              "etc. but the open time of these Ewes"},
          {5, "will contribute to the overall picture."}}},
        {5,
         {{1, "\"Lamb to Conception days\" is also known as \"Open Days\" and \"First Service to Conception days\" as "
              "\"Breeding Period\"."}}},
        {5,
         {{1, "\"Flock Conception Rate\" is the opposite of \"Total Services per Conception\", expressed as a "
              "percentage."}}},
        {10,
         {{1, "\"Service Rate\" is defined as the percentage of eligible Ewes bred during a 21-day period.  Two methods "
              "are used to calculate the \"Service Rate\""},
          {5, "and they are as follows:"}}},
        {14,
         {{1, "First Method:- All the matings for each Ewe during the analysis period from the time that the animal "
              "becomes eligible for breeding (Lamb date plus"},
          {5, "Voluntary Waiting Period) until conception or until the end of the analysis period is counted, this "
              "number is divided by the number of 21-day"},
          {9, "periods over the same period and expressed as a percentage."}}},
        {10,
         {{1, "Second Method:- The \"Open Days\" for each pregnant Ewe is calculated, this value minus the Voluntary "
              "Waiting Period is divided by 21 to obtain"},
          {5, "the Potential matings for the animal. The Actual matings is then counted, divided by the Potential "
              "matings and expressed as a percentage."}}},
        {10,
         {{1, "The main difference between the two methods is that the first method uses information of Open and "
              "Pregnant Ewes and method two is using"},
          {5, "information of only the Pregnant Ewes."}}},
        {10,
         {{1, "\"Pregnancy Rate\" is \"First Service Conception Rate\" times \"Service Rate\" divided by 100. Because "
              "two Service Rates are calculated, two"},
          {5, "Pregnancy Rates are calculated, one for each Service Rate calculation method."}}},
        {18,
         {{1, "The percentage pregnant Ewes before 100 days Lactating is the Ewes that became pregnant due to a service "
              "before 100 days Lactating. The"},
          {5, "percentage Ewes open after 200 days Lactating is Ewes that become pregnant due to a service after 200 "
              "days Lactating and does not include Ewes"},
          {9, "still open. No. 1st Services before 80 Days, Ewes Pregnant before 100 Days Lactating and Ewes Open "
              "after 200 Days Lactating are expressed as a"},
          {13, "percentage of the Animals (Ewes) Servised during the analysis period."}}},
        {5,
         {{1, "\"Lambing\" abortions are abortions that started new lactations where as \"Heat\" abortions are "
              "abortions that did not start a new lactation."}}},
        {5,
         {{1, "The Mass and/or Condition Score closest to the service date and that is within 30 days, either side of "
              "the service date, is used."}}},
    };
}

// Why the measures matter: the worked example of a flock's breedings.
std::vector<StipulationBand> managementStipulations()
{
    // The figures depend on one another. Of 250 Ewes, 35% culled is 87.5, shown as 88, and 8% lost
    // is 20, so 250 - 88 + 20 = 182; over 13 months that is 14 a month, and at a rate of 35% it
    // takes 40 breedings. Changing one number means reworking those after it.
    return {
        {13,
         {{2, "What is not measured cannot be monitored, and what is not monitored cannot be managed", true},
          {9, "How many breedings per month does the flock need to keep its present size and make-up?"}}},
        {10,
         {{1, "A flock of 250 Ewes (lactating and dry) with a culling rate of 35% and a pregnancy loss of 8% "
              "(abortions and resorptions)"},
          {5, "needs 182 confirmed pregnancies a year (250 - 88 + 20)."}}},
        {5, {{1, "With a desired lambing interval of 13 months that is 14 confirmed pregnancies per month."}}},
        {5, {{1, "How many breedings does it take to get a Ewe pregnant?"}}},
        {15,
         {{1, "The rate at which eligible Ewes (not pregnant and past the Voluntary Waiting Period) conceive in each "
              "21 days"},
          {5, "is the Pregnancy Rate. Its two main factors are the Conception Rate and the Service Rate."},
          {9, "Both are measured by this analysis, so that each can be managed on its own."}}},
        {10,
         {{1, "With a goal of 14 confirmed pregnancies per month and a flock Pregnancy Rate of 35%,"},
          {5, "40 breedings per month are needed (14 * 100 / 35 = 40)."}}},
    };
}

// The layout and the print loop both take their bands from this one list, so the number of bands
// laid out and the number printed cannot differ. The heights add up to 178 (120 for the measures,
// 58 for the example), which fits the 245 of one page.
const std::vector<StipulationBand>& stipulationBands()
{
    static const std::vector<StipulationBand> bands = [] {
        std::vector<StipulationBand> all = measureStipulations();
        for (StipulationBand& b : managementStipulations()) all.push_back(std::move(b));
        return all;
    }();
    return bands;
}

ReportLayout makeStipulationsLayout()
{
    ReportLayout l = fertilityPage("PrintFlockFertilityAnalStipulations");
    l.variables = {"LOC:HEAD00"};
    Band header(BandKind::PageHeader, 15,
                {field(0, 0, "LOC:HEAD00", "s80", kFertilityAnalysisWidth).withFont(titleFont()).centred(),
                 line(0, 13, kFertilityAnalysisWidth, 13)});
    l.bands = {header};
    int n = 0;
    for (const StipulationBand& s : stipulationBands()) {
        // Numbered from band1, the names the print loop builds again; the order of the list is the
        // order on paper.
        Band b(BandKind::Detail, s.height, {}, -1, "band" + std::to_string(++n));
        // Inside this loop `line` is the stipulation line and hides the function that draws rules,
        // so the header's rule is made before it.
        for (const StipulationLine& line : s.lines)
            b.controls.push_back(line.title ? across(line.y, line.text).withFont(titleFont()) : text(3, line.y, line.text));
        l.bands.push_back(b);
    }
    l.bands.push_back(handDrivenPageFooter(kFertilityAnalysisWidth, kFertilityAnalysisWidth - 19));
    return l;
}

// The date is passed as its day count with a date picture. The result is copied into a string at
// once, so nothing refers to the formatted temporary afterwards.
std::string fertilityDateText(Date d)
{
    return std::string(trimmed(formatValue(std::int64_t{d.count()}, "d06")));
}

// The analysis's title lines, or nothing after the user was told what could not be read.
std::optional<std::array<std::string, 3>> readHeading(DataContext& ctx, std::uint32_t analysis)
{
    auto h = ctx.access<HDFERT99>();
    // The record is cleared before its number is set, so that nothing from earlier use of it stays
    // behind in the key.
    h->clear();
    h.rec().FERTNUMB = analysis;
    if (const int rc = h->fetch(HDFERZ::FERTNUMBK); rc != 0) {
        warnUnreadable(ctx, "Unable to read Fertility Analysis record:", rc);
        return std::nullopt;
    }
    // The flock or breed text may also come back empty-handed, and that cancels the print just as
    // an unreadable analysis does.
    auto flock = analysisFlockText(ctx, h.rec().HRDNUMB, "Include all Animals regardless of Flock Number");
    if (!flock) return std::nullopt;
    auto breed = analysisBreedText(ctx, h.rec().BRDCODE, "Include all Animals regardless of Breed Code");
    if (!breed) return std::nullopt;
    return std::array<std::string, 3>{
        "Analysis Period is from " + fertilityDateText(h.rec().SRTDATE) + " to " + fertilityDateText(h.rec().ENDDATE),
        *flock, *breed};
}

// The rows of one dissection of the analysis in its key order; a read that
// fails ends the report rather than being taken for the end of the rows.
template <typename Table>
std::vector<typename Table::Record> dissection(DataContext& ctx, KeyId key, std::uint32_t analysis,
                                               std::uint16_t step)
{
    // Rows are copied out of the table's record, so the result stays valid after the table access
    // ends.
    std::vector<typename Table::Record> rows;
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().FERTNUMB = analysis;
    // The analysis number must already be in the record: the range is taken on the first part of
    // the key, which limits the walk to this analysis. The key passed in decides the order on
    // paper.
    t->setRange(key, 1);
    int rc = t->next();
    for (; rc == 0; rc = t->next()) rows.push_back(t.rec());
    // NoRecord is the normal end, also for an analysis without rows, which gives an empty list.
    // Other codes are reported with the step, which tells the seven reads apart.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(t.manager(), kFertilityAnalysisProcedure, step, rc,
                                 "Unable to read Fertility Analysis record");
    return rows;
}

template <typename Table>
void printSection(HandDrivenRun& run, const ReportLayout& layout, const std::vector<typename Table::Record>& rows,
                  const char* heading, const char* band, const char* closing)
{
    // A section without rows leaves no trace, neither heading nor closing band.
    if (rows.empty()) return;
    run.print(heading);
    // The looked-up band tells setBandFields which variables to fill; the name must exist in the
    // layout, as the result is not checked.
    const Band& b = *layout.band(band);
    for (const auto& r : rows) {
        // The variables hold one row at a time, so they must be set before each print. The row is
        // read by its table's declaration, which is why the record type and the declaration come
        // from the same template argument.
        setBandFields(run.variables(), b, Table::decl(), &r);
        run.print(band);
    }
    run.print(closing);
}

void setTotals(DataContext& ctx, ReportVariables& v, const std::vector<HDHFA::Record>& rows)
{
    const ReportLayout& layout = flockFertilityAnalysisLayout();
    // Zeroes the figures of all three groups first, so a group without a record still has a value
    // in each of its variables.
    for (const std::string& name : layout.variables)
        if (name.starts_with("LAR:")) v.set(name, std::int64_t{0});
    for (const HDHFA::Record& r : rows) {
        const std::string group(clip(r.ANIMGRP));
        // The clipped label must match exactly, including case. An unknown one is told to the user
        // and skipped, and the report goes on with the groups it does know.
        const int g = group == "Theaves" ? 1 : group == "Ewes" ? 2 : group == "Total Flock" ? 3 : 0;
        if (g == 0) {
            ctx.errors().port().message("Unknown Animal Group (" + group + ")", "Warning", Icon::Exclamation,
                                        Button::Ok);
            continue;
        }
        // Pairs each array name with the record field that fills it. Most names agree, but SRM1
        // comes from SR and PRM1 from PREG. The names must match those in kTotals, plus SERVMASS;
        // the ANIMALS of the Ewes record ends up in LAR:ANIMALS_2.
        const std::pair<const char*, FieldValue> values[] = {
            {"ANIMALS", std::int64_t{r.ANIMALS}},       {"SERVICES", std::int64_t{r.SERVICES}},
            {"CONCEPTIONS", std::int64_t{r.CONCEPTIONS}}, {"NOTCONCEIVED", std::int64_t{r.NOTCONCEIVED}},
            {"TSPC", r.TSPC},                           {"PERPOSCON", r.PERPOSCON},
            {"SRM1", r.SR},                             {"SRM2", r.SRM2},
            {"LTCD", std::int64_t{r.LTCD}},             {"ICP", std::int64_t{r.ICP}},
            {"DRY", std::int64_t{r.DRY}},               {"CYCINT", std::int64_t{r.CYCINT}},
            {"FSCR", r.FSCR},                           {"SSCR", r.SSCR},
            {"TSCR", r.TSCR},                           {"VSCR", r.VSCR},
            {"PRM1", r.PREG},                           {"PRM2", r.PRM2},
            {"LTSD", std::int64_t{r.LTSD}},             {"STCD", std::int64_t{r.STCD}},
            {"SERVMASS", r.SERVMASS},                   {"SERVCS", r.SERVCS},
            {"PSTPDH", std::int64_t{r.PSTPDH}},         {"NORESORP", std::int64_t{r.NORESORP}},
            {"NOHABORTS", std::int64_t{r.NOHABORTS}},   {"NOCABORTS", std::int64_t{r.NOCABORTS}},
            {"PREGB100DAYS", r.PREGB100DAYS},           {"OPENA200DAYS", r.OPENA200DAYS},
            {"SERVB80DAYS", r.SERVB80DAYS},
        };
        for (const auto& [array, value] : values) v.set(totalOf(array, g), value);
    }
}

}  // namespace

const ReportLayout& flockFertilityAnalysisLayout()
{
    // Built on the first call and reused, so references to it and its bands stay valid while a
    // report runs.
    static const ReportLayout layout = withWholeColumns(makeAnalysisLayout());
    return layout;
}

const ReportLayout& flockFertilityStipulationsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeStipulationsLayout());
    return layout;
}

Response PrintFlockFertilityAnalysis(DataContext& ctx, ReportHost& host, std::uint32_t analysis, Date today)
{
    // Set before the first check, so that the early returns below leave the context at Cancelled.
    // A number of 0 is turned down without a message.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (analysis == 0) return Response::Cancelled;
    const auto heading = readHeading(ctx, analysis);
    if (!heading) return Response::Cancelled;

    // All seven dissections are read before the report runs, so a failed read ends the work before
    // a page is begun. The last argument numbers the read for the error report.
    const auto totals = dissection<HDATA02B>(ctx, HDHFA::FERTNUMBSORTFIELDK, analysis, 1);
    const auto sires = dissection<HDATA02C>(ctx, HDSFA::FERTIDENNUMBK, analysis, 2);
    const auto spotters = dissection<HDATA02D>(ctx, HDHSF::FERTNUMBIDENCODEK, analysis, 3);
    const auto inseminators = dissection<HDATA02E>(ctx, HDAIF::FERTNUMBIDENCODEK, analysis, 4);
    const auto months = dissection<HDATA02F>(ctx, HDSMF::FERTNUMBSORTFIELDK, analysis, 5);
    const auto lactations = dissection<HDATA02G>(ctx, HDLSF::FERTIDENSORTFIELDK, analysis, 6);
    // Not const like the others, because the label of its total row is replaced below.
    auto lambings = dissection<HDATA02H>(ctx, HDCMF::FERTIDENSORTFIELDK, analysis, 7);
    // The total row's stored label is its name cut to the month label's
    // width; it prints whole.
    for (HDCMF::Record& r : lambings)
        if (clip(r.SORTFIELD) == LambingMonthsTotalKey) r.PERIOD = std::string(LambingMonthsTotalName);

    const ReportLayout& layout = flockFertilityAnalysisLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    // Title and totals are set once and stay for the whole run, while the variables of the
    // repeating lines are filled again for every row.
    v.set("LOC:HEAD00", std::string("Flock Fertility Analysis"));
    v.set("LOC:HEAD01", (*heading)[0]);
    v.set("LOC:REPFLKNAME", (*heading)[1]);
    v.set("LOC:REPBREEDNAME", (*heading)[2]);
    setTotals(ctx, v, totals);
    // The 3 is the number of progress steps and must equal the calls of step below, one for each
    // group of sections that endPage closes.
    return report.run(ctx, host, 3, [&](HandDrivenRun& run) {
        run.step();
        run.print("flock");
        run.print("totals");
        run.endPage();
        run.step();
        // Closes with the blank band, as each sire line already ends in a rule.
        printSection<HDATA02C>(run, layout, sires, "sireHead", "sire", "empty");
        printSection<HDATA02D>(run, layout, spotters, "spotHead", "spot", "rule");
        printSection<HDATA02E>(run, layout, inseminators, "insemHead", "insem", "rule");
        run.endPage();
        run.step();
        printSection<HDATA02F>(run, layout, months, "monthHead", "month", "rule");
        printSection<HDATA02G>(run, layout, lactations, "lactHead", "lact", "rule");
        printSection<HDATA02H>(run, layout, lambings, "lambHead", "lamb", "lambNotes");
        run.endPage();
    });
}

// The analysis number is accepted but not used: the text is the same for every analysis, and no
// record is read for it.
Response PrintFlockFertilityAnalStipulations(DataContext& ctx, ReportHost& host, std::uint32_t, Date today)
{
    HandDrivenReport report(flockFertilityStipulationsLayout(), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", std::string("Flock Fertility Analysis"));
    return report.run(ctx, host, 1, [](HandDrivenRun& run) {
        run.step();
        // Counts from 1 to match the band names given by makeStipulationsLayout.
        for (std::size_t n = 1; n <= stipulationBands().size(); ++n) run.print("band" + std::to_string(n));
        run.endPage();
    });
}

}  // namespace vlk::reports
