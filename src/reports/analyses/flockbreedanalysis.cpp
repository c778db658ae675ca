/*
 * Prints a stored flock and breed analysis as a summary and, separately, a fixed text that defines
 * its measures. The content sits in tables of captions, field names and positions, which the two
 * layout makers turn into bands named band1, band2 and so on; each layout is built at first use
 * and kept. For the summary one record is fetched by flock, breed and date and copied, and its
 * values are set band by band before each band prints. The definitions need no record. The figures
 * appear as stored, and the order of the tables, the band names and the print loops have to stay
 * in step.
 */
#include "reports/analyses/flockbreedanalysis.h"
#include "reports/common/wholecolumns.h"

#include <string>
#include <vector>

#include "dictionary/generated/HDATA11A.h"
#include "reportengine/handdrivenreport.h"
#include "reports/analyses/analysisheading.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

using namespace dict;

// The rightmost columns end exactly here: a percentage at x 172 takes 13 and a date at x 167 takes
// 18, and both reach 185. A wider picture in those columns needs a smaller x.
constexpr double kSummaryWidth = 185;
constexpr double kDefinitionsWidth = 190;

// Fixed text at x on its row. The pointer is kept, not the characters, so it has to refer to a
// string that outlives the tables, as the literals below do.
struct Caption {
    const char* text;
    double x;
};
// One value of the stored record. The name has to be a field of the HDATA11A declaration, with its
// HDHBA: prefix, because the layout's variables and the values set at printing both go by it. The
// picture formats the value and, through widthOf, decides the control's width.
struct StoredField {
    const char* name;
    double x;
    const char* picture;
};
// One row of a band. Its captions and fields share the y, which counts from the top of the band;
// column headings are rows whose fields are empty.
struct SummaryLine {
    double y;
    std::vector<Caption> captions;
    std::vector<StoredField> fields;
};
// A horizontal line, given with y first and a length rather than an end: {9, 142, 42} draws at y 9
// from x 142 to x 184.
struct Rule {
    double y, x, length;
};
// A block of the summary, printed as one band. Its height is written by hand and not derived from
// the rows, so a row added at the end needs the height raised with it: rows are 4 apart, and a
// last row at y 13 needs at least 17.
struct SummaryBand {
    double height;
    std::vector<Rule> rules;
    std::vector<SummaryLine> lines;
};
// One row of the definitions, its y counting from the top of its band. Rows go in ascending y,
// because makeDefinitionsLayout takes the band's height from the last one.
struct DefinitionLine {
    double y;
    const char* text;
    bool title = false;
};

// The summary page: each band's height, its rules (y, x, length) and its
// lines of captions (text, x) and stored fields (name, x, picture).
// The period, and the females of the flock by kind, lactation and age.
std::vector<SummaryBand> herdBands()
{
    // These bands take 18 + 25 + 18 + 33 = 94 of the page body's 235. Where a block has column
    // headings, they stand one row above the figures, and the rule has the y of the first figure
    // row, so it runs between the two; moving such a row means moving its rule too. HDHBA:CNTEIHRD
    // prints in the second band under Females and again in the third under Total, so both places
    // show the same stored number.
    return {
        {18,
         {{17, 0, 185}},
         {
          {1, {{"Analysis Year .:", 38}, {"to", 76}, {"Last Vet Visit  .:", 147}}, {{"HDHBA:YFSTDATE", 59, "d06B"}, {"HDHBA:LASTDATE", 79, "d06B"}, {"HDHBA:LASTVETDATE", 167, "d06B"}}},
          {5, {{"Analysis Month .:", 37}, {"to", 76}, {"Previous Vet Visit .:", 142}}, {{"HDHBA:MFSTDATE", 59, "d06B"}, {"HDHBA:LASTDATE", 79, "d06B"}, {"HDHBA:PRVVETDATE", 167, "d06B"}}},
          {9, {{"Service Period .:", 38}, {"to", 76}, {"Voluntry Waiting Period(Days) .:", 127}}, {{"HDHBA:SPSTRDATE", 59, "d06B"}, {"HDHBA:SPENDDATE", 79, "d06B"}, {"HDHBA:VWP", 167, "n3B"}}},
          {13, {{"Month, 2 Months before the Analysis Month .:", 2}, {"to", 76}}, {{"HDHBA:PRVFSTDATE", 59, "d06B"}, {"HDHBA:PRVLASTDATE", 79, "d06B"}}},
         }},
        {25,
         {{9, 142, 42}},
         {
          {1, {{"Total Number of Female Animals", 2}}, {{"HDHBA:CNTFEMANIM", 172, "n6"}}},
          {5, {{"Open", 143}, {"Pregnant", 157}, {"Females", 172}}, {}},
          {9, {{"Number of Ewes in Flock", 2}}, {{"HDHBA:CNTOPNEIHRD", 142, "n6"}, {"HDHBA:CNTPRGEIHRD", 157, "n6"}, {"HDHBA:CNTEIHRD", 172, "n6"}}},
          {13, {{"Number of Ewes Lactating", 2}}, {{"HDHBA:CNTOPNEL", 142, "n6"}, {"HDHBA:CNTPRGEL", 157, "n6"}, {"HDHBA:CNTEL", 172, "n6"}}},
          {17, {{"Number of Dry Ewes", 2}}, {{"HDHBA:CNTOPNDE", 142, "n6"}, {"HDHBA:CNTPRGDE", 157, "n6"}, {"HDHBA:CNTDE", 172, "n6"}}},
          {21, {{"Number of Theaves above 365 Days", 2}}, {{"HDHBA:CNTOPNT365P", 142, "n6"}, {"HDHBA:CNTPRGT365P", 157, "n6"}, {"HDHBA:CNTT365P", 172, "n6"}}},
         }},
        {18,
         {{5, 109, 75}},
         {
          {1, {{"1st Lact", 109}, {"2nd Lact", 126}, {"3rd Lact", 141}, {"4+ Lact", 158}, {"Total", 174}}, {}},
          {5, {{"Number of Ewes in Flock (Lactating and Dry)", 2}}, {{"HDHBA:CNT1LACE", 109, "n6"}, {"HDHBA:CNT2LACE", 126, "n6"}, {"HDHBA:CNT3LACE", 142, "n6"}, {"HDHBA:CNT4PLACE", 157, "n6"}, {"HDHBA:CNTEIHRD", 172, "n6"}}},
          {9, {{"Number of Lambings during Analysis Month", 2}}, {{"HDHBA:CNT1LACLAMAM", 109, "n6"}, {"HDHBA:CNT2LACLAMAM", 126, "n6"}, {"HDHBA:CNT3LACLAMAM", 142, "n6"}, {"HDHBA:CNT4PLACLAMAM", 157, "n6"}, {"HDHBA:CNTLAMAM", 172, "n6"}}},
          {13, {{"Number of Still Births during Analysis Month", 2}}, {{"HDHBA:CNT1LACSBRSAM", 109, "n6"}, {"HDHBA:CNT2LACSBRSAM", 126, "n6"}, {"HDHBA:CNT3LACSBRSAM", 142, "n6"}, {"HDHBA:CNT4PLACSBRSAM", 157, "n6"}, {"HDHBA:CNTSBRSAM", 172, "n6"}}},
         }},
        {33,
         {{5, 52, 132}, {21, 140, 44}},
         {
          {1, {{"0-10", 53}, {"11-20", 63}, {"21-30", 75}, {"31-60", 87}, {"61-90", 99}, {"91-120", 112}, {"121-150", 125}, {"151-180", 140}, {"181-270", 155}, {"271-365", 172}}, {}},
          {5, {{"Number of Theaves at Age", 2}}, {{"HDHBA:CNTT0T10", 51, "n6"}, {"HDHBA:CNTT11T20", 62, "n6"}, {"HDHBA:CNTT21T30", 74, "n6"}, {"HDHBA:CNTT31T60", 86, "n6"}, {"HDHBA:CNTT61T90", 98, "n6"}, {"HDHBA:CNTT91T120", 111, "n6"}, {"HDHBA:CNTT121T150", 126, "n6"}, {"HDHBA:CNTT151T180", 141, "n6"}, {"HDHBA:CNTT181T270", 155, "n6"}, {"HDHBA:CNTT271T365", 172, "n6"}}},
          {9, {{"Theave Mortalities during Analysis Month", 2}}, {{"HDHBA:CNTTMORAM0T10", 51, "n4"}, {"HDHBA:CNTTMORAM11T20", 62, "n4"}, {"HDHBA:CNTTMORAM21T30", 74, "n4"}, {"HDHBA:CNTTMORAM31T60", 86, "n4"}, {"HDHBA:CNTTMORAM61T90", 98, "n4"}, {"HDHBA:CNTTMORAM91T120", 111, "n4"}, {"HDHBA:CNTTMORAM121T150", 126, "n4"}, {"HDHBA:CNTTMORAM151T180", 141, "n4"}, {"HDHBA:CNTTMORAM181T270", 155, "n4"}, {"HDHBA:CNTTMORAM271T365", 172, "n4"}}},
          {13, {{"Theave Mortalities at Age 366+ during Analysis Month", 2}}, {{"HDHBA:CNTTMORAM366P", 172, "n6"}}},
          {17, {{"0-90", 143}, {"91-180", 156}, {"181-365", 172}}, {}},
          {21, {{"Number of Theaves at Age", 2}}, {{"HDHBA:CNTT0T90", 141, "n6"}, {"HDHBA:CNTT91T180", 155, "n6"}, {"HDHBA:CNTT181T365", 172, "n6"}}},
          {25, {{"Number of Theaves 0 to 365 Days", 2}}, {{"HDHBA:CNTT0T365", 172, "n6"}}},
          {29, {{"Total Number of Theaves", 2}}, {{"HDHBA:CNTT", 172, "n6"}}},
         }},
    };
}

// Services, pregnancies, cullings and mortalities, and the masses.
std::vector<SummaryBand> breedingBands()
{
    // The heights 18 + 34 + 18 + 50 + 20 = 140 bring the bands so far to 234, one short of the
    // body's 235. One more row here or in herdBands would no longer fit with the rest on that
    // page, and the percentage band, 105 high, cannot share it. The last band has its column
    // headings at y 9, below two rows that have a single figure under the last column.
    return {
        {18,
         {},
         {
          {1, {{"Number of Ewes that reached VWP + 40 days in Month, 2 Months before the Analysis Month", 2}}, {{"HDHBA:CNTEVWPP40AM", 172, "n6"}}},
          {5, {{"Number of Ewes that reached VWP + 40 days in Month, 2 Months before the Analysis Month - NOT SERVICED", 2}}, {{"HDHBA:CNTEVWPP40AMNS", 172, "n6"}}},
          {9, {{"Number of Ewes that reached VWP + 80 days in Month, 2 Months before the Analysis Month", 2}}, {{"HDHBA:CNTEVWPP80AM", 172, "n6"}}},
          {13, {{"Number of Ewes that reached VWP + 80 days in Month, 2 Months before the Analysis Month - NOT in LAMB", 2}}, {{"HDHBA:CNTEVWPP80AMNILAM", 172, "n6"}}},
         }},
        {34,
         {{5, 142, 42}},
         {
          {1, {{"Ewes", 143}, {"Theaves", 157}, {"Females", 172}}, {}},
          {5, {{"Number of Animals with 1st Service during Service Period", 2}}, {{"HDHBA:CNTE1SEVSP", 142, "n6"}, {"HDHBA:CNTT1SEVSP", 157, "n6"}, {"HDHBA:CNTFEM1SEVSP", 172, "n6"}}},
          {9, {{"Number of Animals Pregnant from 1st Service during Service Period", 2}}, {{"HDHBA:CNTEPRG1SEVSP", 142, "n6"}, {"HDHBA:CNTTPRG1SEVSP", 157, "n6"}, {"HDHBA:CNTFEMPRG1SEVSP", 172, "n6"}}},
          {13, {{"Number of Services during Service Period", 2}}, {{"HDHBA:CNTNUMBSEVSPE", 142, "n6"}, {"HDHBA:CNTNUMBSEVSPT", 157, "n6"}, {"HDHBA:CNTNUMBSEVSPFEM", 172, "n6"}}},
          {17, {{"Number of Pregnancies during Service Period", 2}}, {{"HDHBA:CNTNUMBPRGPSE", 142, "n6"}, {"HDHBA:CNTNUMBPRGPST", 157, "n6"}, {"HDHBA:CNTNUMBPRGPSFEM", 172, "n6"}}},
          {21, {{"Number of Resorptions during Service Period", 2}}, {{"HDHBA:CNTNUMBRPTSME", 142, "n6"}, {"HDHBA:CNTNUMBRPTSMT", 157, "n6"}, {"HDHBA:CNTNUMBRPTSMFEM", 172, "n6"}}},
          {25, {{"Number of Abortion Heats and Abortion Lambings during Analysis Month", 2}}, {{"HDHBA:CNTABRHLAMAME", 142, "n6"}, {"HDHBA:CNTABRHLAMAMT", 157, "n6"}, {"HDHBA:CNTABRHLAMAM", 172, "n6"}}},
          {29, {{"Number of Animals PD'd at Last Vet Visit", 2}}, {{"HDHBA:CNTEPDLVV", 142, "n6"}, {"HDHBA:CNTTPDLVV", 157, "n6"}, {"HDHBA:CNTFEMPDLVV", 172, "n6"}}},
         }},
        {18,
         {},
         {
          {1, {{"Number of Theaves that reached 16 Months(487 days) during Analysis Month", 2}}, {{"HDHBA:CNTT16MTHAM", 172, "n6"}}},
          {5, {{"Number of Theaves NOT Serviced at 16 Months(487 days)", 2}}, {{"HDHBA:CNTTNSEV16MTH", 172, "n6"}}},
          {9, {{"Number of Theaves that reached 18 Months(548 days) during Analysis Month", 2}}, {{"HDHBA:CNTT18MTHAM", 172, "n6"}}},
          {13, {{"Number of Theaves NOT Pregnant at 18 Months(548 days)", 2}}, {{"HDHBA:CNTTNPRG18MTH", 172, "n6"}}},
         }},
        {50,
         {},
         {
          {1, {{"Number of 1st Lactation Lambings of animals older than 24 Months during Analysis Month", 2}}, {{"HDHBA:CNT1LACLAM24PAM", 172, "n6"}}},
          {5, {{"Number of Theaves that would be older than 24 months at Lambing", 2}}, {{"HDHBA:CNTTTOLAM24P", 172, "n6"}}},
          {9, {{"Number of Ewe Cullings during Previous Year", 2}}, {{"HDHBA:CNTECULLPRVY", 172, "n6"}}},
          {13, {{"Number of Ewe Cullings during Analysis Month", 2}}, {{"HDHBA:CNTECULLAM", 172, "n6"}}},
          {17, {{"Number of Theave Cullings during Previous Year", 2}}, {{"HDHBA:CNTTCULLPRVY", 172, "n6"}}},
          {21, {{"Number of Theave Cullings during Analysis Month", 2}}, {{"HDHBA:CNTTCULLAM", 172, "n6"}}},
          {25, {{"Number of Ewe Mortalities during Previous Year", 2}}, {{"HDHBA:CNTEMORPRVY", 172, "n6"}}},
          {29, {{"Number of Ewe Mortalities during Analysis Month", 2}}, {{"HDHBA:CNTEMORAM", 172, "n6"}}},
          {33, {{"Number of Theave Mortalities during Previous Year", 2}}, {{"HDHBA:CNTTMORPRVY", 172, "n6"}}},
          {37, {{"Number of Theave Mortalities during Analysis Month", 2}}, {{"HDHBA:CNTTMORAM", 172, "n6"}}},
          {41, {{"Number of Ewes that Lambed during Month, 2 Months before Analysis Month", 2}}, {{"HDHBA:CNTELAMAMMIN2", 172, "n6"}}},
          {45, {{"Number of Ewes without a Heat or Mating within 50 days after Lambing during the Month, 2 Months before Analysis Month", 2}}, {{"HDHBA:CNTENHMI50AMMIN2", 172, "n6"}}},
         }},
        {20,
         {{13, 109, 76}},
         {
          {1, {{"Number of Theaves with Mass at 1st Service", 2}}, {{"HDHBA:CNTTMASS1SEV", 172, "n6"}}},
          {5, {{"Number of 1st Lambings with Mass at 1st Lambing", 2}}, {{"HDHBA:CNT1LAMMASSLAM", 172, "n6"}}},
          {9, {{"1st Lact", 109}, {"2nd Lact", 126}, {"3rd Lact", 141}, {"4+ Lact", 158}, {"Total", 174}}, {}},
          {13, {{"Number of Ewes with a Mass", 2}}, {{"HDHBA:CNT1LACEMASS", 109, "n6"}, {"HDHBA:CNT2LACEMASS", 126, "n6"}, {"HDHBA:CNT3LACEMASS", 141, "n6"}, {"HDHBA:CNT4PLACEMASS", 158, "n6"}, {"HDHBA:CNTEMASS", 172, "n6"}}},
         }},
    };
}

// The percentages worked out from them.
std::vector<SummaryBand> percentageBands()
{
    // A single band. Its last rule sits at y 105, the band's own height, and closes the block
    // across the full 185, so a new row means moving that rule as well as raising the height. The
    // other two rules belong to the headings at y 37 and y 69.
    return {
        {105,
         {{41, 142, 42}, {73, 109, 76}, {105, 0, 185}},
         {
          {1, {{"Percentage Ewes Lactating", 2}}, {{"HDHBA:PEREL", 172, "n6.2"}}},
          {5, {{"Percentage Ewes Dry", 2}}, {{"HDHBA:PERED", 172, "n6.2"}}},
          {9, {{"Percentage Theaves", 2}}, {{"HDHBA:PERT", 172, "n6.2"}}},
          {13, {{"Percentage 1st Lactation Ewes", 2}}, {{"HDHBA:PER1LACE", 172, "n6.2"}}},
          {17, {{"Percentage Pregnant Females", 2}}, {{"HDHBA:PERPRGFEM", 172, "n6.2"}}},
          {21, {{"Percentage Ewes Lactating Pregnant", 2}}, {{"HDHBA:PERPRGEWE", 172, "n6.2"}}},
          {25, {{"Percentage Pregnant 1st Lactation Ewes", 2}}, {{"HDHBA:PERPRG1LACE", 172, "n6.2"}}},
          {29, {{"Percentage Ewes NOT Serviced at VWP + 40 Days", 2}}, {{"HDHBA:PERENSEVVWPP40", 172, "n6.2"}}},
          {33, {{"Percentage Ewes NOT Pregnant at VWP + 80 Days", 2}}, {{"HDHBA:PERENPRGVWPP80", 172, "n6.2"}}},
          {37, {{"Ewes", 144}, {"Theaves", 159}, {"Females", 173}}, {}},
          {41, {{"Percentage Pregnant after 1st Service", 2}}, {{"HDHBA:PEREPRG1SEV", 143, "n6.2"}, {"HDHBA:PERTPRG1SEV", 159, "n6.2"}, {"HDHBA:PERFEMPRG1SEV", 172, "n6.2"}}},
          {45, {{"Percentage Pregnancies for Service Period", 2}}, {{"HDHBA:PERPRGPERE", 143, "n6.2"}, {"HDHBA:PERPRGPERT", 159, "n6.2"}, {"HDHBA:PERPRGPERFEM", 172, "n6.2"}}},
          {49, {{"Percentage Resorption for Service Period", 2}}, {{"HDHBA:PERRPTE", 143, "n6.2"}, {"HDHBA:PERRPTT", 159, "n6.2"}, {"HDHBA:PERRPTF", 172, "n6.2"}}},
          {53, {{"Percentage Abortions for Analysis Month", 2}}, {{"HDHBA:PERABRE", 143, "n6.2"}, {"HDHBA:PERABRT", 159, "n6.2"}, {"HDHBA:PERABRF", 172, "n6.2"}}},
          {57, {{"Percentage Dry Ewes Pregnant", 2}}, {{"HDHBA:PERPRGDE", 172, "n6.2"}}},
          {61, {{"Percentage Theaves NOT Serviced at 16 Months", 2}}, {{"HDHBA:PERTNSEV16MTH", 172, "n6.2"}}},
          {65, {{"Percentage Theaves NOT Pregnant at 18 Months", 2}}, {{"HDHBA:PERTNPRG18MTH", 172, "n6.2"}}},
          {69, {{"1st Lact", 109}, {"2nd Lact", 126}, {"3rd Lact", 141}, {"4+ Lact", 157}, {"Total", 174}}, {}},
          {73, {{"Percentage Still Births", 2}}, {{"HDHBA:PER1LACSBRS", 110, "n6.2"}, {"HDHBA:PER2LACSBRS", 127, "n6.2"}, {"HDHBA:PER3LACSBRS", 141, "n6.2"}, {"HDHBA:PER4PLACSBRS", 157, "n6.2"}, {"HDHBA:PERSBRS", 172, "n6.2"}}},
          {77, {{"Percentage Theaves that have Lambed after 24 Months", 2}}, {{"HDHBA:PERTLAM24MTHP", 172, "n6.2"}}},
          {81, {{"Percentage Theaves Expected to Lamb after 24 Months", 2}}, {{"HDHBA:PERTEXPLAM24MTHP", 172, "n6.2"}}},
          {85, {{"Percentage Ewe Cullings for Ewes in Flock", 2}}, {{"HDHBA:PERECULL", 172, "n6.2"}}},
          {89, {{"Percentage Theave Cullings for Theaves in Flock", 2}}, {{"HDHBA:PERTCULL", 172, "n6.2"}}},
          {93, {{"Percentage Ewe Mortalities for Ewes in Flock", 2}}, {{"HDHBA:PEREMOR", 172, "n6.2"}}},
          {97, {{"Percentage Theave Mortalities for Theaves in Flock", 2}}, {{"HDHBA:PERTMOR", 172, "n6.2"}}},
          {101, {{"Percentage Ewes without a Heat within 50 Days after Lambing", 2}}, {{"HDHBA:PERENHI50LAM", 172, "n6.2"}}},
         }},
    };
}

// The averages, and the services per conception.
std::vector<SummaryBand> averageBands()
{
    // With the percentages these bands take 105 + 35 + 67 + 9 = 216, which fits a second body of
    // 235. The pictures follow the kind of value: n6 for averaged animals and days, n4.1 for ages
    // and lactation numbers, n5.1 for masses, n3.1 for services per conception. The headings at y
    // 17 start with the 2nd lactation, since days dry and the inter-lamb period both need an
    // earlier lambing.
    return {
        {35,
         {},
         {
          {1, {{"Average Ewes Lactating for Analysis Month", 2}}, {{"HDHBA:CALAVGELAM", 172, "n6"}}},
          {5, {{"Average 1st Lactation Ewes Lactating for Analysis Month", 2}}, {{"HDHBA:CALAVG1LACELAM", 172, "n6"}}},
          {9, {{"Average Dry Ewes for Analysis Month", 2}}, {{"HDHBA:CALAVGDEAM", 172, "n6"}}},
          {13, {{"Average Females in Lamb for Analysis Month", 2}}, {{"HDHBA:CALAVGFEMILAMAM", 172, "n6"}}},
          {17, {{"Average Theaves above 12 Months Not Pregnant for the Analysis Month", 2}}, {{"HDHBA:CALAVGTNPAM", 172, "n6"}}},
          {21, {{"Average Theaves in Lamb for Analysis Month", 2}}, {{"HDHBA:CALAVGTILAMAM", 172, "n6"}}},
          {25, {{"Average Lactating Ewes in Lamb for Analysis Month", 2}}, {{"HDHBA:CALAVGLACEILAMAM", 172, "n6"}}},
          {29, {{"Average 1st Lactating Ewes in Lamb for Analysis Month", 2}}, {{"HDHBA:CALAVG1LACEILAMAM", 172, "n6"}}},
         }},
        {67,
         {{21, 125, 60}, {49, 109, 76}},
         {
          {1, {{"Average Days Lactating on Last day of the Month", 2}}, {{"HDHBA:AVGDLLASTD", 171, "n6"}}},
          {5, {{"Average Days Lactating at 1st Service during Service Period", 2}}, {{"HDHBA:AVGDL1SEVSP", 171, "n6"}}},
          {9, {{"Average Age at Lambing of 1st Lactation Animals", 2}}, {{"HDHBA:AVGAGELAM1LAC", 173, "n4.1"}}},
          {13, {{"Average Age at Lambing of Expected 1st Lactation Animals", 2}}, {{"HDHBA:AVGAGELAMEXP1LAC", 173, "n4.1"}}},
          {17, {{"2nd Lact", 126}, {"3rd Lact", 141}, {"4+ Lact", 157}, {"2+ Lact", 172}}, {}},
          {21, {{"Average Days Dry", 2}}, {{"HDHBA:AVGDC2LAC", 128, "n6"}, {"HDHBA:AVGDC3LAC", 142, "n6"}, {"HDHBA:AVGDC4PLAC", 158, "n6"}, {"HDHBA:AVGDC2PLAC", 172, "n6"}}},
          {25, {{"Average Inter-Lamb Period", 2}}, {{"HDHBA:AVGILP2LAC", 128, "n6"}, {"HDHBA:AVGILP3LAC", 142, "n6"}, {"HDHBA:AVGILP4PLAC", 158, "n6"}, {"HDHBA:AVGILP2PLAC", 172, "n6"}}},
          {29, {{"Average Inter-Lamb Period based on Expected Lamb Date for Ewes", 2}}, {{"HDHBA:AVGILPEXPLAME", 172, "n6"}}},
          {33, {{"Average Open Days of Ewes Currently Confirmed Pregnant", 2}}, {{"HDHBA:AVGOPNECONFPRG", 172, "n6"}}},
          {37, {{"Average Mass of Theaves at 1st Service", 2}}, {{"HDHBA:AVGMASST1SEV", 172, "n5.1"}}},
          {41, {{"Average Mass of Theaves at Lambing", 2}}, {{"HDHBA:AVGMASSTLAM", 171, "n5.1"}}},
          {45, {{"1st Lact", 110}, {"2nd Lact", 125}, {"3rd Lact", 140}, {"4+ Lact", 156}, {"Total", 174}}, {}},
          {49, {{"Average Mass", 2}}, {{"HDHBA:AVGMASS1LACE", 111, "n5.1"}, {"HDHBA:AVGMASS2LACE", 126, "n5.1"}, {"HDHBA:AVGMASS3LACE", 142, "n5.1"}, {"HDHBA:AVGMASS4PLACE", 157, "n5.1"}, {"HDHBA:AVGMASSE", 173, "n5.1"}}},
          {53, {{"Average Number of Lactations for the Ewes in the Flock", 2}}, {{"HDHBA:AVGNUMBLACEHRD", 173, "n4.1"}}},
          {57, {{"Average Number of Lactations for Cullings in the Year", 2}}, {{"HDHBA:AVGNUMBLACCULLY", 173, "n4.1"}}},
          {61, {{"Average Number of Lactations for Cullings in the Analysis Month", 2}}, {{"HDHBA:AVGNUMBLACCULLAM", 173, "n4.1"}}},
         }},
        {9,
         {{5, 141, 44}},
         {
          {1, {{"Ewes", 141}, {"Theaves", 156}, {"Females", 172}}, {}},
          {5, {{"Services per Conception", 2}}, {{"HDHBA:SEVCONE", 142, "n3.1"}, {"HDHBA:SEVCONT", 157, "n3.1"}, {"HDHBA:SEVCONFEM", 174, "n3.1"}}},
         }},
    };
}

// The order of the parts is the printing order and gives the bands their numbers: 1 to 4 from
// herdBands, 5 to 9 from breedingBands, 10 from percentageBands and 11 to 13 from averageBands.
// makeSummaryLayout and the print loop both walk this list, so a new band needs no change in
// either.
const std::vector<SummaryBand>& summaryBands()
{
    // Built once, on the first call, and kept until the program ends; a second thread that arrives
    // meanwhile waits for the list to be finished.
    static const std::vector<SummaryBand> bands = [] {
        std::vector<SummaryBand> all;
        for (auto part : {herdBands(), breedingBands(), percentageBands(), averageBands()}) all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return bands;
}

// The definitions' bands: their lines (y, text, whether a title across the page).
// The percentages the analysis prints, each with its quotient.
std::vector<std::vector<DefinitionLine>> percentageDefinitions()
{
    // These texts only describe the measures, so a change in how an analysis is compiled has to be
    // followed here by hand. The first band ends at y 101 and becomes 105 high, the second ends at
    // y 49 and becomes 53 high. A definition too long for one row goes on in the next, as the one
    // at y 45 does at y 49. The x 12 in the cullings and mortalities scales a month to a year: 2
    // culled of 120 gives 2 x 12 / 120 x 100 = 20.
    return {
        {
            {2, "Flock / Breed Analysis Calculation Definitions", true},
            {5, "Percentages"},
            {9, "Ewes Lactating = Ewes Lactating divided by All Female Animals x 100"},
            {13, "Dry Ewes = Dry Ewes divided by All Female Animals x 100"},
            {17, "Theaves = All Theaves divided by All Female Animals x 100"},
            {21, "1st Lact Ewes = Avg 1st Lact Ewes Lactating for AM divided by Avg Ewes Lactating for AM x 100"},
            {25, "Preg Females = Avg Female Animals in Lamb for AM divided by Avg Ewes Lactating for AM x 100"},
            {29, "Ewes Lactating Preg = Avg Lact Ewes in Lamb for AM divided by Avg Ewes Lactating for AM x 100"},
            {33, "Preg 1st Lact Ewes = Avg 1st Lact Ewes in Lamb for AM divided by Avg 1st Lact Ewes Lactating for AM x 100"},
            {37, "Ewes NOT Serv at VWP + 40 Days = Ewes VWP + 40 Days in AM & NOT Serv divided by Ewes VWP + 40 Days in AM x 100"},
            {41, "Ewes NOT Serv at VWP + 80 Days = Ewes VWP + 80 Days in AM & NOT in Lamb divided by Ewes VWP + 80 Days in AM x 100"},
            {45, "Ewes Preg after 1st Serv = Ewes Preg from 1st Serv during SP divided by Ewes with 1st Serv during SP x 100"},
            {49, "Theaves Preg after 1st Serv = Theaves Preg from 1st Serv during SP divided by Theaves with a 1st Serv during SP x 100"},
            {53, "Females Preg after 1st Serv = Females Preg from 1st Serv during SP divided by Females with a 1st Serv during SP x 100"},
            {57, "Ewe Pregnancies for SP  = No. Pregnancies for Ewes from SP divided by No. Serv for Ewes from SP x 100"},
            {61, "Theave Pregnancies for SP = No. Pregnancies for Theaves from SP divided by No. Serv for Theaves from SP x 100"},
            {65, "Female Pregnancies for SP  = No. Pregnancies for Females from SP divided by No. Serv for Females from SP x 100"},
            {69, "Ewe Resorp for SP = No. of Resorp  during SP for Ewes divided by Preg Ewes in Flock x 100"},
            {73, "Theave Resorp for SP = No. of Resorp during SP for Theaves divided by Theaves above 365 Days x 100"},
            {77, "Female Resorp for SP = No. of Resorp during SP for Females divided by All Preg Female Animals x 100"},
            {81, "Ewe Abort for AM = Abort Heats & Lambing Heats during AM divided by Preg Ewes in Flock x 100"},
            {85, "Theave Abort for AM = Abort Heats & Lambing Heats during AM divided by Theaves above 365 Days x 100"},
            {89, "Female Abort for AM = Abort Heats & Lambing Heats during AM divided by All Preg Female Animals x 100"},
            {93, "Dry Ewes Preg = Preg Dry Ewes divided by Dry Ewes x 100"},
            {97, "Theaves NOT Serv at 16 Mths = Theaves NOT Serv at 16 Mths divided by Theaves reached 16 Mths (487 Days) during AM x 100"},
            {101, "Theaves NOT Preg at 18 Mths = Theaves NOT Preg at 18 Mths divided by Theaves reached 18 Mths (548 Days) during AM x 100"},
        },
        {
            {1, "Still Births - 1st Lact = 1st Lact Still Birts during AM divided by 1st Lact Lambings during AM x 100"},
            {5, "Still Births - 2nd Lact = 2nd Lact Still Birts during AM divided by 2nd Lact Lambings during AM x 100"},
            {9, "Still Births - 3rd Lact = 3rd Lact Still Birts during AM divided by 3rd Lact Lambings during AM x 100"},
            {13, "Still Births - 4+ Lact = 4+ Lact Still Birts during AM divided by 4+ Lact Lambings during AM x 100"},
            {17, "Still Births - Total Lact = Total Lact Still Birts during AM divided by Total Lact Lambings during AM x 100"},
            {21, "Theaves that have Lambed after 24 Mths = 1st Lact Lambings after 24 Mths during AM divided by 1st Lact Lambings during AM x 100"},
            {25, "Theaves expected to Lamb after 24 Mths = Theaves to Lamb after 24 Mths divided by Theaves above 365 Days x 100"},
            {29, "Ewe Cull for Ewes in Flock = Ewe Cull during AM x 12 divided by Ewes in Flock x 100"},
            {33, "Theave Cull for Theaves in Flock = Theave Cull during AM x 12 divided by Total Theaves x 100"},
            {37, "Ewe Mort for Ewes in Flock = Ewe Mort during AM x 12 divided by Ewes in Flock x 100"},
            {41, "Theave Mort for Theaves in Flock = Theave Mort during AM x 12 divided by Total Theaves x 100"},
            {45, "Ewes without a Heat within 50 Days after Lambing = Ewes without a Heat or Mating within 50 Days after Lambing during Mth, 2 Mths"},
            {49, "before AM divided by Ewes that Lambed during Mth, 2 Mths before AM x 100"},
        },
    };
}

// The averages, the services per conception and the abbreviations the definitions use.
std::vector<std::vector<DefinitionLine>> averageDefinitions()
{
    // These become band3, band4 and band5: the averages, 133 high, the services per conception,
    // 17, and the abbreviations, 53. As a band of their own the abbreviations can be printed
    // twice. A new band placed before them would shift their number, and
    // PrintFlockBreedAnalysisDefinitions asks for band5 by name.
    return {
        {
            {1, "Averages"},
            {5, "Ewes Lactating for AM = Ewes Lactating divided by AM"},
            {9, "1st Lact Ewes Lactating for AM = 1st Lact Ewes Lactating divided by AM"},
            {13, "Dry Ewes for AM = Dry Ewes divided by AM"},
            {17, "Females in Lamb for AM = Preg Ewes in Flock plus Preg Theaves above 365 Days divided by AM"},
            {21, "Theaves above 12 Mths NOT Preg for AM = Open Theaves above 365 Days divided by AM"},
            {25, "Theaves in Lamb for AM = Preg Theaves above 365 Days divided by AM"},
            {29, "Lact Ewes in Lamb for AM = Preg Ewes Lactating divided by AM"},
            {33, "1st Lact Ewes in Lamb for AM = 1st Lact Preg Ewes divided by AM"},
            {37, "Days Lactating on Last Day of the Mth = Days Lactating on Last Day of Month divided by Ewes Lactating"},
            {41, "Days Lactating at 1st Serv during SP = Days Lactating at 1st Serv for Ewes with 1st Serv during SP divided by Ewes with 1st Serv during SP"},
            {45, "Age at Lambing of 1st Lact Animals = Age of Lambing of 1st Lact Lambings during AM divided by 1st Lact Lambings during AM"},
            {49, "Age at Lambing of Expected 1st Lact Animals = Age of Lambing on Expected Lamb Day of Preg Theaves divided by Preg Theaves above 365 Days"},
            {53, "Days Dry - 2nd Lact= Days Dry of 2nd Lact Lambings during AM divided by 2nd Lact Lambings during AM"},
            {57, "Days Dry - 3rd Lact= Days Dry of 3rd Lact Lambings during AM divided by 3rd Lact Lambings during AM"},
            {61, "Days Dry - 4+ Lact= Days Dry of 4+ Lact Lambings during AM divided by 4+ Lact Lambings during AM"},
            {65, "Days Dry - 2+ Lact= Days Dry of 2+ Lact Lambings during AM divided by 2nd + 3rd + 4(+) Lact Lambings during AM"},
            {69, "ICP - 2nd Lact= ICP of 2nd Lact Lambing during AM divided by 2nd Lact Lambings during AM"},
            {73, "ICP - 3rd Lact= ICP of 3rd Lact Lambing during AM divided by 3rd Lact Lambings during AM"},
            {77, "ICP - 4+ Lact= ICP of 4+ Lact Lambing during AM divided by 4+ Lact Lambings during AM"},
            {81, "ICP - 2+ Lact= ICP of 2nd Lact Lambing during AM divided by 2nd + 3rd + 4(+) Lact Lambings during AM"},
            {85, "ICP based on Expected Lamb Date for Ewes = ICP on Expected Lamb Day of Preg Ewes divided by 2+ Lact Preg Ewes in Flock"},
            {89, "Open Days of Ewes Currently Confirmed Preg = Open Days of Ewes Confirmed Preg divided by Preg Ewes in Flock"},
            {93, "Mass of Theaves at 1st Serv = Mass at 1st Serv for Theaves divided by Theaves with Mass at 1st Serv"},
            {97, "Mass of Theaves at Lambing = Mass at Lambing at 1st Lambing divided by 1st Lambing with Mass at Lambing"},
            {101, "Mass 1st Lact = Current Mass of 1st Lact Ewes divided by 1st Lact Ewes with a Mass"},
            {105, "Mass 2nd Lact = Current Mass of 2nd Lact Ewes divided by 2nd Lact Ewes with a Mass"},
            {109, "Mass 3rd Lact = Current Mass of 3rd Lact Ewes divided by 3rd Lact Ewes with a Mass"},
            {113, "Mass 4+ Lact = Current Mass of 4+ Lact Ewes divided by 4+ Lact Ewes with a Mass"},
            {117, "Mass Total = Current Mass of all Ewes divided by Ewes with a Mass"},
            {121, "No. Lact for Ewes in Flock = No. of All Ewes divided by Ewes in Flock"},
            {125, "No. Lact for Cull in Year = Lact No. of Cull Ewes during Previous Year divided by Ewe Cull during Previous Year"},
            {129, "No. Lact for Cull in the AM = Lact No. of Cull Ewes during AM divided by Ewe Cull during AM"},
        },
        {
            {1, "Services per Conception"},
            {5, "Ewes = No. Serv during SP for Ewes divided by No. Pregnancies from SP for Ewes"},
            {9, "Theaves = No. Serv during SP for Theaves divided by No. Pregnancies from SP for Theaves"},
            {13, "Females = No. Serv during SP for Females divided by No. Pregnancies from SP for Females"},
        },
        {
            {1, "Abbreviations"},
            {5, "Abort = Abortions"},
            {9, "AM = Analysis Month"},
            {13, "Avg = Average"},
            {17, "Cull = Culling(s) / Culled"},
            {21, "ICP = Inter-Lamb Period"},
            {25, "Lact = Lactating / Lactation(s)"},
            {29, "Mort = Mortalities"},
            {33, "Mth = Month(s)"},
            {37, "No. = Number"},
            {41, "Preg = Pregnant"},
            {45, "Serv = Service(s/d)"},
            {49, "SP = Service Period"},
        },
    };
}

// Joins the two groups in the order that numbers them: the percentages are bands 1 and 2, the
// averages, services and abbreviations 3 to 5.
const std::vector<std::vector<DefinitionLine>>& definitionBands()
{
    static const std::vector<std::vector<DefinitionLine>> bands = [] {
        std::vector<std::vector<DefinitionLine>> all = percentageDefinitions();
        // The temporary returned by averageDefinitions lives until the loop ends, so its bands can
        // be moved out of it rather than copied.
        for (std::vector<DefinitionLine>& b : averageDefinitions()) all.push_back(std::move(b));
        return all;
    }();
    return bands;
}

// The room a stored value's picture takes, so that it ends where the
// column's figures end. Counts print through "n6", which holds every count a
// flock can store (65,535); four places would print a flock of 2,000 as
// "####". The average days lactating take six as well, their figures still
// ending where three ended. Only the theave mortalities by age keep four:
// their long caption leaves the first column no more room, and no flock
// loses 10,000 theaves of one age in a month.
double widthOf(std::string_view picture)
{
    // Decided by the first letter alone, so any date picture gets 18; the comparisons after it
    // need the whole picture to match.
    if (picture.starts_with("d")) return 18;
    if (picture == "n6.2") return 13;
    if (picture == "n5.1") return 11;
    // The narrowest step between two columns of these is 11, from x 51 to x 62 in the ages of
    // theaves, so a width of 10 keeps neighbours apart.
    if (picture == "n6" || picture == "n4" || picture == "n4.1") return 10;
    // Reached by n3B and n3.1. A new picture also ends here until it is listed above, whatever
    // room it needs.
    return 8;
}

// Turns the summary's tables into a layout: a page header with the headings, a detail band for
// each entry of summaryBands, then the footer. It holds no values, just the variables they will
// arrive in; PrintFlockBreedAnalysisSummary fills those while printing.
ReportLayout makeSummaryLayout()
{
    ReportLayout l = ReportLayout::a4("PrintFlockBreedAnalysisSummary");
    // The body runs from 35 to 35 + 235 = 270, where the definitions' body ends too. A higher
    // header means moving the body down and shortening it by as much.
    l.header.height = 25;
    l.body.y = 35;
    l.body.height = 235;
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:HEAD03"};
    // On the row at y 20 the breed's text takes x 2 to 94, and the date of the analysis starts at
    // 95 and ends at 185, so neither can widen without meeting the other or the edge. The rule at
    // y 24 lies just inside the header's height of 25.
    Band header(BandKind::PageHeader, 25,
                {field(0, 5, "LOC:HEAD00", "s80", kSummaryWidth).withFont(titleFont()).centred(),
                 // The flock's and the breed's names whole: a long one prints smaller to fit.
                 field(2, 15, "LOC:HEAD01", "s80", 92).narrowedToFit(), field(2, 20, "LOC:HEAD02", "s80", 92).narrowedToFit(),
                 field(95, 20, "LOC:HEAD03", "s80", 90), line(0, 24, kSummaryWidth, 24)});
    l.bands = {header};
    int n = 0;
    for (const SummaryBand& s : summaryBands()) {
        // Numbered from 1 in list order. The print loop rebuilds the same names from the same
        // count, so the two have to be changed together.
        Band b(BandKind::Detail, s.height, {}, -1, "band" + std::to_string(++n));
        // line() takes two end points, so the length is added to x: {5, 109, 75} becomes a line
        // from x 109 to x 184.
        for (const Rule& r : s.rules) b.controls.push_back(line(r.x, r.y, r.x + r.length, r.y));
        // Within this loop the name line means the row from the table and hides the line()
        // function, so the rules have to be drawn outside it.
        for (const SummaryLine& line : s.lines) {
            for (const Caption& c : line.captions) b.controls.push_back(text(c.x, line.y, c.text));
            for (const StoredField& f : line.fields)
                b.controls.push_back(field(f.x, line.y, f.name, f.picture, widthOf(f.picture)));
        }
        // Has to come after the controls are in, since the names are collected from the finished
        // band.
        for (const std::string& name : bandFieldNames(b, HDATA11A::decl())) l.variables.push_back(name);
        l.bands.push_back(b);
    }
    l.bands.push_back(handDrivenPageFooter());
    return l;
}

// Takes the same course as makeSummaryLayout, but the bands hold only fixed text, so the heading
// is the one variable declared and no stored field names are collected.
ReportLayout makeDefinitionsLayout()
{
    ReportLayout l = ReportLayout::a4("PrintFlockBreedAnalysisDefinitions");
    // Given as x, y, width and height: the header runs from y 10 to 25 and the body from 25 to
    // 270. The widths of header, body and footer come from kDefinitionsWidth, so a change there
    // reaches them together.
    l.header = {10, 10, kDefinitionsWidth, 15};
    l.body = {10, 25, kDefinitionsWidth, 245};
    l.footer.width = kDefinitionsWidth;
    l.variables = {"LOC:HEAD00"};
    Band header(BandKind::PageHeader, 15,
                {field(0, 0, "LOC:HEAD00", "s80", kDefinitionsWidth).withFont(titleFont()).centred(),
                 line(0, 13, kDefinitionsWidth, 13)});
    l.bands = {header};
    int n = 0;
    // Each band needs at least one line, since back() on an empty vector is undefined. The last
    // line also has to be the lowest: the averages end at y 129, which makes their band 133 high.
    for (const std::vector<DefinitionLine>& lines : definitionBands()) {
        // As high as its lines need.
        Band b(BandKind::Detail, lines.back().y + 4, {}, -1, "band" + std::to_string(++n));
        // A title starts at x 0 and is given the whole width to be centred in. An ordinary row
        // stands at x 3 and is given no width, so its length has to be kept in hand where the text
        // is written.
        for (const DefinitionLine& d : lines)
            b.controls.push_back(d.title ? text(0, d.y, d.text, kDefinitionsWidth).centred().withFont(titleFont())
                                         : text(3, d.y, d.text));
        l.bands.push_back(b);
    }
    // The footer is given this page's own width, 190, and 190 - 19 = 171, so both follow a change
    // of kDefinitionsWidth.
    l.bands.push_back(handDrivenPageFooter(kDefinitionsWidth, kDefinitionsWidth - 19));
    return l;
}

}  // namespace

// Built on the first call and shared by later ones, so the reference stays valid for the rest of
// the program. withWholeColumns gets the finished layout, after the last band and the footer have
// been added.
const ReportLayout& flockBreedAnalysisSummaryLayout()
{
    static const ReportLayout layout = withWholeColumns(makeSummaryLayout());
    return layout;
}

// Kept in the same way as the summary's layout. It depends on no analysis, so one copy serves
// every call.
const ReportLayout& flockBreedAnalysisDefinitionsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeDefinitionsLayout());
    return layout;
}

// Prints one stored analysis, found by its flock, breed code and last date. The reads come first:
// the record, then the flock's and the breed's text, and a failure in any of them returns
// Cancelled before the report is created. From there on the result is whatever the run returns.
Response PrintFlockBreedAnalysisSummary(DataContext& ctx, ReportHost& host, std::uint16_t flock,
                                        std::string_view breed, Date analysed, Date today)
{
    // Set before the first read, so the early returns below don't each have to set it.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    auto a = ctx.access<ZHDATA11A>();
    // Clearing first keeps values left from an earlier use out of the record. Flock, breed and
    // date then have to be in place before the fetch, which searches by them.
    a->clear();
    a.rec().HRDNUMB = flock;
    a.rec().BRDCODE = assignString(breed, 3);
    a.rec().LASTDATE = analysed;
    // Any code but 0 counts as a failure and is passed on to the warning.
    if (const int rc = a->fetch(HDHBAZ::FLKNUMBBRDCODEANADATEK); rc != 0) {
        warnUnreadable(ctx, "Unable to read Flock/Breed Analysis record:", rc);
        return Response::Cancelled;
    }
    // A copy, so that the figures printed no longer depend on the table's record buffer while the
    // flock and breed texts are read and the report runs.
    const HDHBA::Record row = a.rec();
    const auto flockText = analysisFlockText(ctx, flock, "All Animals regardless of Flock Number");
    // An empty result ends the report without a message from this function, unlike the failed
    // fetch above.
    if (!flockText) return Response::Cancelled;
    const auto breedText = analysisBreedText(ctx, breed, "All Animals regardless of Breed Code");
    if (!breedText) return Response::Cancelled;

    const ReportLayout& layout = flockBreedAnalysisSummaryLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    // Refers to the report's own variables, so what the loop below sets is what the bands print.
    ReportVariables& v = report.variables();
    v.set("LOC:HEAD00", std::string("Flock/Breed Analysis Summary"));
    v.set("LOC:HEAD01", "Flock:  " + *flockText);
    v.set("LOC:HEAD02", "Breed:  " + *breedText);
    // The date goes in as its day count, is formatted and loses its padding. The std::string is
    // made within the same expression, while the formatted text it is taken from still exists.
    v.set("LOC:HEAD03", "Flock/Breed Analysis on:  "
                            + std::string(trimmed(formatValue(std::int64_t{row.LASTDATE.count()}, "d06"))));
    // The callback captures by reference, so row, v and layout have to live as long as the run
    // works; as locals of this function they do. One record feeds the whole report, so there is no
    // loop over records and step() is called once.
    return report.run(ctx, host, 1, [&](HandDrivenRun& run) {
        run.step();
        for (std::size_t n = 1; n <= summaryBands().size(); ++n) {
            const std::string name = "band" + std::to_string(n);
            // The result of band(name) is dereferenced unchecked, so the name has to exist in the
            // layout; that rests on the shared numbering and on withWholeColumns keeping the
            // names. The values have to be set before run.print, or the band would print without
            // its own figures.
            setBandFields(v, *layout.band(name), HDATA11A::decl(), &row);
            run.print(name);
        }
        // Stands after the loop because several bands share a page; it closes the last one.
        run.endPage();
    });
}

// The analysis number is accepted but left unnamed and unused, so the same text prints whatever is
// passed. With no record to fetch there is no early return, and the result is the run's own.
Response PrintFlockBreedAnalysisDefinitions(DataContext& ctx, ReportHost& host, std::uint32_t, Date today)
{
    HandDrivenReport report(flockBreedAnalysisDefinitionsLayout(), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", std::string("Flock/Breed Analysis Definitions"));
    return report.run(ctx, host, 1, [](HandDrivenRun& run) {
        // The first page takes 105 + 53 + 53 = 211 and the second 133 + 17 + 53 = 203, each within
        // the body's 245. The averages cannot join the first page, as 211 + 133 = 344. The names
        // are written out, so a band inserted into the definition tables means renumbering this
        // list.
        run.step();
        // The abbreviations follow the percentages and close the page again.
        for (const char* band : {"band1", "band2", "band5", "band3", "band4", "band5"}) run.print(band);
        run.endPage();
    });
}

}  // namespace vlk::reports
