/*
 * Writes the flock composition and breed analyses of a period to comma-separated files and tells
 * the user how it went. Two column tables pair a heading with the function that makes the cell's
 * text, and heading and record lines are both built from them. The exports walk the stored records
 * from the period's last day back to its first and commit their files only when a row was written.
 * Their result has three states, which the tell functions read: no value for a failure, 0 for
 * nothing found, otherwise the rows. Folder and replace questions are separate functions that the
 * exports do not call.
 */
#include "analyses/analysisexports.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "common/folderutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "dictionary/generated/HDATA11A.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/textlinefile.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// The number of cells writeLine brings a line up to, headings and rows alike. A line that grows
// past it is not cut, so its file would then have longer lines than the others.
constexpr std::size_t kColumns = 200;
// The longest text that cell lets through, counted in chars. Headings go through cell as well, so
// a heading longer than this loses its end in the file.
constexpr std::size_t kWidth = 80;

using S = HDSNP::Record;
using B = HDHBA::Record;

// The whole flock number, however many figures it has.
std::string asFlock(std::uint16_t flock) { return std::to_string(flock); }
// A null date gives an empty cell and is not handed to the picture, so a date that was not set in
// the record leaves its column blank.
std::string asDate(Date d) { return d.isNull() ? std::string() : formatPicture(d, "@d06"); }
// Takes the widest unsigned type, so one function serves count fields of any unsigned width. A
// zero is written as 0 and not left blank.
std::string asCount(std::uint64_t n) { return std::to_string(n); }
// For whole numbers in columns that are written with one decimal: 12 becomes 12.0. Nothing is
// rounded, as there is no fraction to lose.
std::string asDecimal(std::uint64_t n) { return std::to_string(n) + ".0"; }
// The overload for fields held as Decimal. The field's type alone picks between the two, so a
// table entry is written the same way for both; this one rounds to one decimal before the text is
// made.
std::string asDecimal(const Decimal& d) { return d.rounded(1).toString(); }

// a / b x 100 to the whole number, 0 when b is 0.
std::int64_t share(std::uint64_t a, std::uint64_t b)
{
    // An empty group, such as the theaves of a flock that has none, gets a share of 0, and no
    // division by zero is tried.
    if (b == 0) return 0;
    // The factor 100 goes in before the division, because the quotient keeps no decimals: 1 of 4
    // gives 100 / 4 = 25, while 1 / 4 taken first would already have lost the fraction. With no
    // decimals, the units of the result are the whole number itself. Nothing holds the result to
    // 100 when a is larger than b.
    return Decimal::divide(Decimal::fromInt(static_cast<std::int64_t>(a) * 100), Decimal::fromInt(static_cast<std::int64_t>(b)),
                           0)
        .units();
}
// 1 of 4 is written as 25, without a percent sign. The order of the arguments matters: first the
// part, then the group it is measured against, which in the summary table is often the total at
// index 0 of another array.
std::string shareCount(std::uint64_t a, std::uint64_t b) { return std::to_string(share(a, b)); }
// The same whole percentage with .0 behind it, so 1 of 4 becomes 25.0. The share has no decimals
// by then, so the figure after the point is 0 whatever the counts are.
std::string shareDecimal(std::uint64_t a, std::uint64_t b) { return std::to_string(share(a, b)) + ".0"; }

// One column of an export file: its heading together with the function that reads its cell from a
// record. The heading line and the record lines walk the same array, so adding, moving or removing
// an entry changes both at once, and the place in the array decides the place in the file.
template <class Record>
struct Column {
    // An empty heading is allowed and keeps its place in the line, as the unnamed column after VWP
    // in the breed table does.
    const char* heading;
    // A plain function pointer, so the lambdas in the tables can capture nothing and work from the
    // record alone. Null is allowed: the heading is still written and the cells under it stay
    // empty, as for the High Producer Status columns.
    std::string (*value)(const Record&);
};

// The summary file's columns from the fourth on; the first three are the
// row's flock, breed and date.
const Column<S> kSummary[] = {
    {"Total Number of Female Animals", [](const S& r) { return asCount(r.NOFEMALES); }},
    {"Total Number of Male Animals", [](const S& r) { return asCount(r.NOMALES); }},
    {"Number of Theaves 0-6 Months", [](const S& r) { return asCount(r.NOTHEAVES[1]); }},
    {"Percentage Theaves 0-6 Months", [](const S& r) { return shareCount(r.NOTHEAVES[1], r.NOFEMALES); }},
    {"Number of Theaves 6-12 Months", [](const S& r) { return asCount(r.NOTHEAVES[2]); }},
    {"Percentage of Theaves 6-12 Months", [](const S& r) { return shareCount(r.NOTHEAVES[2], r.NOFEMALES); }},
    {"Number of Theaves 12-18 Months", [](const S& r) { return asCount(r.NOTHEAVES[3]); }},
    {"Percentage of Theaves 12-18 Months", [](const S& r) { return shareCount(r.NOTHEAVES[3], r.NOFEMALES); }},
    {"Number of Theaves 18-24 Months", [](const S& r) { return asCount(r.NOTHEAVES[4]); }},
    {"Percentage of Theaves 18-24 Months", [](const S& r) { return shareCount(r.NOTHEAVES[4], r.NOFEMALES); }},
    {"Number of Theaves 24+ Months", [](const S& r) { return asCount(r.NOTHEAVES[5]); }},
    {"Percentage of Theaves 24+ Months", [](const S& r) { return shareCount(r.NOTHEAVES[5], r.NOFEMALES); }},
    {"Total Number of Theaves", [](const S& r) { return asCount(r.NOTHEAVES[0]); }},
    {"Total Percentage of Theaves", [](const S& r) { return shareCount(r.NOTHEAVES[0], r.NOFEMALES); }},
    {"Number of Bulls 0-6 Months", [](const S& r) { return asCount(r.NORAMS[1]); }},
    {"Percentage of Bulls 0-6 Months", [](const S& r) { return shareCount(r.NORAMS[1], r.NORAMS[0]); }},
    {"Number of Bulls 6-12 Months", [](const S& r) { return asCount(r.NORAMS[2]); }},
    {"Percentage of Bulls 6-12 Months", [](const S& r) { return shareCount(r.NORAMS[2], r.NORAMS[0]); }},
    {"Number of Bulls 12-18 Months", [](const S& r) { return asCount(r.NORAMS[3]); }},
    {"Percentage of Bulls 12-18 Months", [](const S& r) { return shareCount(r.NORAMS[3], r.NORAMS[0]); }},
    {"Number of Bulls 18-24 Months", [](const S& r) { return asCount(r.NORAMS[4]); }},
    {"Percentage of Bulls 18-24 Months", [](const S& r) { return shareCount(r.NORAMS[4], r.NORAMS[0]); }},
    {"Number of Bulls 24+ Months", [](const S& r) { return asCount(r.NORAMS[5]); }},
    {"Percentage of Bulls 24+ Months", [](const S& r) { return shareCount(r.NORAMS[5], r.NORAMS[0]); }},
    {"Total Number of Bulls", [](const S& r) { return asCount(r.NORAMS[0]); }},
    {"Total Percentage of Bulls", [](const S& r) { return shareCount(r.NORAMS[0], r.NOMALES); }},
    {"Number of Pregnant Theaves Less than 15 Months", [](const S& r) { return asCount(r.NOPREGTHEAVES[1]); }},
    {"Percentage of Pregnant Theaves Less than 15 Months",
     [](const S& r) { return shareCount(r.NOPREGTHEAVES[1], r.NOTHEAVES[0]); }},
    {"Number of Pregnant Theaves 15-24 Months", [](const S& r) { return asCount(r.NOPREGTHEAVES[2]); }},
    {"Percentage of Pregnant Theaves 15-24 Months",
     [](const S& r) { return shareCount(r.NOPREGTHEAVES[2], r.NOTHEAVES[0]); }},
    {"Number of Pregnant Theaves 24+ Months", [](const S& r) { return asCount(r.NOPREGTHEAVES[3]); }},
    {"Percentage of Pregnant Theaves 24+ Months",
     [](const S& r) { return shareCount(r.NOPREGTHEAVES[3], r.NOTHEAVES[0]); }},
    {"Total Number of Pregnant Theaves", [](const S& r) { return asCount(r.NOPREGTHEAVES[0]); }},
    {"Total Percentage of Pregnant Theaves",
     [](const S& r) { return shareCount(r.NOPREGTHEAVES[0], r.NOTHEAVES[0]); }},
    {"Number of Open Theaves (Mated, Not PD'd')", [](const S& r) { return asCount(r.NOOPENTHEAVES[0]); }},
    {"Percentage of Open Theaves (Mated, Not PD'd')",
     [](const S& r) { return shareCount(r.NOOPENTHEAVES[0], r.NOTHEAVES[0]); }},
    {"Number of Open Theaves (Not Mated, beyond Minimum Bred Age)",
     [](const S& r) { return asCount(r.NOOPENTHEAVES[1]); }},
    {"Percentage of Open Theaves (Not Mated, beyond Minimum Bred Age)",
     [](const S& r) { return shareCount(r.NOOPENTHEAVES[1], r.NOTHEAVES[0]); }},
    {"Number of Open Theaves (Not Mated, beyond Minimum Bred Mass)",
     [](const S& r) { return asCount(r.NOOPENTHEAVES[2]); }},
    {"Percentage of Open Theaves (Not Mated, beyond Minimum Bred Mass)",
     [](const S& r) { return shareCount(r.NOOPENTHEAVES[2], r.NOTHEAVES[0]); }},
    {"Number of Open Theaves (Not Mated, beyond Minimum Bred Age and Mass)",
     [](const S& r) { return asCount(r.NOOPENTHEAVES[3]); }},
    {"Percentage of Open Theaves (Not Mated, beyond Minimum Bred Age and Mass)",
     [](const S& r) { return shareCount(r.NOOPENTHEAVES[3], r.NOTHEAVES[0]); }},
    {"Number of Barren Theaves", [](const S& r) { return asCount(r.NOBARRTHEAVES); }},
    {"Percentage of Barren Theaves", [](const S& r) { return shareCount(r.NOBARRTHEAVES, r.NOTHEAVES[0]); }},
    {"Average Days in Lamb (Theaves)", [](const S& r) { return asCount(r.AVGDILTHEAVES); }},
    {"Number of 1st Lactation Ewes", [](const S& r) { return asCount(r.NOEWES[1]); }},
    {"Percentage of 1st Lactation Ewes", [](const S& r) { return shareCount(r.NOEWES[1], r.NOFEMALES); }},
    {"Number of 2nd Lactation Ewes", [](const S& r) { return asCount(r.NOEWES[2]); }},
    {"Percentage of 2nd Lactation Ewes", [](const S& r) { return shareCount(r.NOEWES[2], r.NOFEMALES); }},
    {"Number of 3+ Lactation Ewes", [](const S& r) { return asCount(r.NOEWES[3]); }},
    {"Percentage of 3+ Lactation Ewes", [](const S& r) { return shareCount(r.NOEWES[3], r.NOFEMALES); }},
    {"Total Number of Ewes", [](const S& r) { return asCount(r.NOEWES[0]); }},
    {"Total Percentage of Ewes", [](const S& r) { return shareCount(r.NOEWES[0], r.NOFEMALES); }},
    {"Number of 1st Lactation Dry Ewes", [](const S& r) { return asCount(r.NODRYEWES[1]); }},
    {"Percentage of 1st Lactatioin Dry Ewes", [](const S& r) { return shareCount(r.NODRYEWES[1], r.NOEWES[0]); }},
    {"Number of 2nd Lactation Dry Ewes", [](const S& r) { return asCount(r.NODRYEWES[2]); }},
    {"Percentage of 2nd Lactation Dry Ewes", [](const S& r) { return shareCount(r.NODRYEWES[2], r.NOEWES[0]); }},
    {"Number of 3+ Lactation Dry Ewes", [](const S& r) { return asCount(r.NODRYEWES[3]); }},
    {"Percentage of 3+ Lactation Dry Ewes", [](const S& r) { return shareCount(r.NODRYEWES[3], r.NOEWES[0]); }},
    {"Total Number of Dry Ewes", [](const S& r) { return asCount(r.NODRYEWES[0]); }},
    {"Total Percentage of Dry Ewes", [](const S& r) { return shareCount(r.NODRYEWES[0], r.NOEWES[0]); }},
    {"Number of 1st Lactation Lactating Ewes", [](const S& r) { return asCount(r.NOLACTEWES[1]); }},
    {"Percentage of 1st Lactation Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTEWES[1], r.NOEWES[0]); }},
    {"Number of 2nd Lactation Lactating Ewes", [](const S& r) { return asCount(r.NOLACTEWES[2]); }},
    {"Percentage of 2nd Lactation Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTEWES[2], r.NOEWES[0]); }},
    {"Number of 3+ Lactation Lactating Ewes", [](const S& r) { return asCount(r.NOLACTEWES[3]); }},
    {"Percentage of 3+ Lactation Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTEWES[3], r.NOEWES[0]); }},
    {"Total Number of Lactating Ewes", [](const S& r) { return asCount(r.NOLACTEWES[0]); }},
    {"Total Percentage of Lactating Ewes", [](const S& r) { return shareCount(r.NOLACTEWES[0], r.NOEWES[0]); }},
    {"Number of 1st Lactation Pregnant Lactating Ewes", [](const S& r) { return asCount(r.NOLACTPREGEWES[1]); }},
    {"Percentage of 1st Lactation Pregnant Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTPREGEWES[1], r.NOLACTEWES[0]); }},
    {"Number of 2nd Lactation Pregnant Lactating Ewes", [](const S& r) { return asCount(r.NOLACTPREGEWES[2]); }},
    {"Percentage of 2nd Lactation Pregnant Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTPREGEWES[2], r.NOLACTEWES[0]); }},
    {"Number of 3+ Lactation Pregnant Lactating Ewes", [](const S& r) { return asCount(r.NOLACTPREGEWES[3]); }},
    {"Percentage of 3+ Lactation Pregnant Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTPREGEWES[3], r.NOLACTEWES[0]); }},
    {"Total Number of Pregnant Lactating Ewes", [](const S& r) { return asCount(r.NOLACTPREGEWES[0]); }},
    {"Total Percentage of Pregnant Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTPREGEWES[0], r.NOLACTEWES[0]); }},
    {"Number of 1st Lactation Open Lactating Ewes (Mated, Not PD'd')",
     [](const S& r) { return asCount(r.NOLOEWESMNPD[1]); }},
    {"Percentage of 1st Lactation Open Lactating Ewes (Mated, Not PD'd')",
     [](const S& r) { return shareCount(r.NOLOEWESMNPD[1], r.NOLACTEWES[0]); }},
    {"Number of 2nd Lactation Open Lactating Ewes (Mated, Not PD'd')",
     [](const S& r) { return asCount(r.NOLOEWESMNPD[2]); }},
    {"Percentage of 2nd Lactation Open Lactating Ewes (Mated, Not PD'd')",
     [](const S& r) { return shareCount(r.NOLOEWESMNPD[2], r.NOLACTEWES[0]); }},
    {"Number of 3+ Lactation Open Lactating Ewes (Mated, Not PD'd')",
     [](const S& r) { return asCount(r.NOLOEWESMNPD[3]); }},
    {"Percentage of 3+ Lactation Open Lactating Ewes (Mated, Not PD'd')",
     [](const S& r) { return shareCount(r.NOLOEWESMNPD[3], r.NOLACTEWES[0]); }},
    {"Total Number of Open Lactating Ewes (Mated, Not PD'd')", [](const S& r) { return asCount(r.NOLOEWESMNPD[0]); }},
    {"Total Percentage of Open Lactating Ewes (Mated, Not PD'd')",
     [](const S& r) { return shareCount(r.NOLOEWESMNPD[0], r.NOLACTEWES[0]); }},
    {"Number of 1st Lactation Open Lactating Ewes (Not Mated)", [](const S& r) { return asCount(r.NOLOEWESNM[1]); }},
    {"Percentage of 1st Lactation Open Lactating Ewes (Not Mated)",
     [](const S& r) { return shareCount(r.NOLOEWESNM[1], r.NOLACTEWES[0]); }},
    {"Number of 2nd Lactation Open Lactating Ewes (Not Mated)", [](const S& r) { return asCount(r.NOLOEWESNM[2]); }},
    {"Percentage of 2nd Lactation Open Lactating Ewes (Not Mated)",
     [](const S& r) { return shareCount(r.NOLOEWESNM[2], r.NOLACTEWES[0]); }},
    {"Number of 3+ Lactation Open Lactating Ewes (Not Mated)", [](const S& r) { return asCount(r.NOLOEWESNM[3]); }},
    {"Percentage of 3+ Lactation Open Lactating Ewes (Not Mated)",
     [](const S& r) { return shareCount(r.NOLOEWESNM[3], r.NOLACTEWES[0]); }},
    {"Total Number of Open Lactating Ewes (Not Mated)", [](const S& r) { return asCount(r.NOLOEWESNM[0]); }},
    {"Total Percentage of Open Lactating Ewes (Not Mated)",
     [](const S& r) { return shareCount(r.NOLOEWESNM[0], r.NOLACTEWES[0]); }},
    {"Number of 1st Lactation Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return asCount(r.NOLOEWESNMVWP[1]); }},
    {"Percentage of 1st Lactation Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return shareCount(r.NOLOEWESNMVWP[1], r.NOLACTEWES[0]); }},
    {"Number of 2nd Lactation Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return asCount(r.NOLOEWESNMVWP[2]); }},
    {"Percentage of 2nd Lactation Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return shareCount(r.NOLOEWESNMVWP[2], r.NOLACTEWES[0]); }},
    {"Number of 3+ Lactation Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return asCount(r.NOLOEWESNMVWP[3]); }},
    {"Percentage of 3+ Lactation Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return shareCount(r.NOLOEWESNMVWP[3], r.NOLACTEWES[0]); }},
    {"Total Number of Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return asCount(r.NOLOEWESNMVWP[0]); }},
    {"Total Percentage of Open Lactating Ewes (Not Mated, Beyond VWP)",
     [](const S& r) { return shareCount(r.NOLOEWESNMVWP[0], r.NOLACTEWES[0]); }},
    {"Number of 1st Lactation Barren Lactating Ewes", [](const S& r) { return asCount(r.NOLACTBARREWES[1]); }},
    {"Percentage of 1st Lactation Barren Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTBARREWES[1], r.NOLACTEWES[0]); }},
    {"Number of 2nd Lactation Barren Lactating Ewes", [](const S& r) { return asCount(r.NOLACTBARREWES[2]); }},
    {"Percentage of 2nd Lactation Barren Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTBARREWES[2], r.NOLACTEWES[0]); }},
    {"Number of 3+ Lactation Barren Lactating Ewes", [](const S& r) { return asCount(r.NOLACTBARREWES[3]); }},
    {"Percentage of 3+ Lactation Barren Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTBARREWES[3], r.NOLACTEWES[0]); }},
    {"Total Number of Barren Lactating Ewes", [](const S& r) { return asCount(r.NOLACTBARREWES[0]); }},
    {"Total Percentage of Barren Lactating Ewes",
     [](const S& r) { return shareCount(r.NOLACTBARREWES[0], r.NOLACTEWES[0]); }},
    {"Number of 1st Lactation Ewes with High Producer Status", nullptr},
    {"Percentage of 1st Lactation Ewes with High Producer Status", nullptr},
    {"Number of 2nd Lactation Ewes with High Producer Status", nullptr},
    {"Percentage of 2nd Lactation Ewes with High Producer Status", nullptr},
    {"Number of 3+ Lactation Ewes with High Producer Status", nullptr},
    {"Percentage of 3+ Lactation Ewes with High Producer Status", nullptr},
    {"Total Number of Ewes with High Producer Status", nullptr},
    {"Total Percentage of Ewes with High Producer Status", nullptr},
    {"Average 1st Lactation Days Lactating", [](const S& r) { return asDecimal(r.AVGLACTEWEDL[1]); }},
    {"Average 2nd Lactation Days Lactating", [](const S& r) { return asDecimal(r.AVGLACTEWEDL[2]); }},
    {"Average 3+ Lactation Days Lactating", [](const S& r) { return asDecimal(r.AVGLACTEWEDL[3]); }},
    {"Average Days Lactating", [](const S& r) { return asDecimal(r.AVGLACTEWEDL[0]); }},
    {"Average 1st Lactation Days in Lamb (Lactating Ewes)",
     [](const S& r) { return asDecimal(r.AVGLACTEWESDIL[1]); }},
    {"Average 2nd Lactation Days in Lamb (Lactating Ewes)",
     [](const S& r) { return asDecimal(r.AVGLACTEWESDIL[2]); }},
    {"Average 3+ Lactation Days in Lamb (Lactating Ewes)", [](const S& r) { return asDecimal(r.AVGLACTEWESDIL[3]); }},
    {"Average Days in Lamb (Lactating Ewes)", [](const S& r) { return asDecimal(r.AVGLACTEWESDIL[0]); }},
    {"Average Lactation Number (Lactating & Dry Ewes)", [](const S& r) { return asDecimal(r.AVGLACTNUMB); }},
    {"1st Lactation Lactation Stage - First 50 Days", [](const S& r) { return asDecimal(r.NO1LACTSTAGE[0]); }},
    {"1st Lactation Lactation Stage Percentage - First 50 Days",
     [](const S& r) { return shareDecimal(r.NO1LACTSTAGE[0], r.NOLACTEWES[0]); }},
    {"2nd Lactation Lactation Stage - First 50 Days", [](const S& r) { return asDecimal(r.NO2LACTSTAGE[0]); }},
    {"2nd Lactation Lactation Stage Percentage - First 50 Days",
     [](const S& r) { return shareDecimal(r.NO2LACTSTAGE[0], r.NOLACTEWES[0]); }},
    {"3+ Lactation Lactation Stage - First 50 Days", [](const S& r) { return asDecimal(r.NO3PLACTSTAGE[0]); }},
    {"3+ Lactation Lactation Stage Percentage - First 50 Days",
     [](const S& r) { return shareDecimal(r.NO3PLACTSTAGE[0], r.NOLACTEWES[0]); }},
    {"Lactation Stage - First 50 Days", [](const S& r) { return asDecimal(r.NOLACTSTAGE[0]); }},
    {"Lactation Stage Percentage - First 50 Days",
     [](const S& r) { return shareDecimal(r.NOLACTSTAGE[0], r.NOLACTEWES[0]); }},
    {"1st Lactation Lactation Stage - 51-100 Days", [](const S& r) { return asDecimal(r.NO1LACTSTAGE[1]); }},
    {"1st Lactation Lactation Stage Percentage - 51-100 Days",
     [](const S& r) { return shareDecimal(r.NO1LACTSTAGE[1], r.NOLACTEWES[0]); }},
    {"2nd Lactation Lactation Stage - 51-100 Days", [](const S& r) { return asDecimal(r.NO2LACTSTAGE[1]); }},
    {"2nd Lactation Lactation Stage Percentage - 51-100 Days",
     [](const S& r) { return shareDecimal(r.NO2LACTSTAGE[1], r.NOLACTEWES[0]); }},
    {"3+ Lactation Lactation Stage - 51-100 Days", [](const S& r) { return asDecimal(r.NO3PLACTSTAGE[1]); }},
    {"3+ Lactation Lactation Stage Percentage - 51-100 Days",
     [](const S& r) { return shareDecimal(r.NO3PLACTSTAGE[1], r.NOLACTEWES[0]); }},
    {"Lactation Stage - 51-100 Days", [](const S& r) { return asDecimal(r.NOLACTSTAGE[1]); }},
    {"Lactation Stage Percentage - 51-100 Days",
     [](const S& r) { return shareDecimal(r.NOLACTSTAGE[1], r.NOLACTEWES[0]); }},
    {"1st Lactation Lactation Stage - 101-200 Days", [](const S& r) { return asDecimal(r.NO1LACTSTAGE[2]); }},
    {"1st Lactation Lactation Stage Percentage - 101-200 Days",
     [](const S& r) { return shareDecimal(r.NO1LACTSTAGE[2], r.NOLACTEWES[0]); }},
    {"2nd Lactation Lactation Stage - 101-200 Days", [](const S& r) { return asDecimal(r.NO2LACTSTAGE[2]); }},
    {"2nd Lactation Lactation Stage Percentage - 101-200 Days",
     [](const S& r) { return shareDecimal(r.NO2LACTSTAGE[2], r.NOLACTEWES[0]); }},
    {"3+ Lactation Lactation Stage - 101-200 Days", [](const S& r) { return asDecimal(r.NO3PLACTSTAGE[2]); }},
    {"3+ Lactation Lactation Stage Percentage - 101-200 Days",
     [](const S& r) { return shareDecimal(r.NO3PLACTSTAGE[2], r.NOLACTEWES[0]); }},
    {"Lactation Stage - 101-200 Days", [](const S& r) { return asDecimal(r.NOLACTSTAGE[2]); }},
    {"Lactation Stage Percentage - 101-200 Days",
     [](const S& r) { return shareDecimal(r.NOLACTSTAGE[2], r.NOLACTEWES[0]); }},
    {"1st Lactation Lactation Stage - 201-300 Days", [](const S& r) { return asDecimal(r.NO1LACTSTAGE[3]); }},
    {"1st Lactation Lactation Stage Percentage - 201-300 Days",
     [](const S& r) { return shareDecimal(r.NO1LACTSTAGE[3], r.NOLACTEWES[0]); }},
    {"2nd Lactation Lactation Stage - 201-300 Days", [](const S& r) { return asDecimal(r.NO2LACTSTAGE[3]); }},
    {"2nd Lactation Lactation Stage Percentage - 201-300 Days",
     [](const S& r) { return shareDecimal(r.NO2LACTSTAGE[3], r.NOLACTEWES[0]); }},
    {"3+ Lactation Lactation Stage - 201-300 Days", [](const S& r) { return asDecimal(r.NO3PLACTSTAGE[3]); }},
    {"3+ Lactation Lactation Stage Percentage - 201-300 Days",
     [](const S& r) { return shareDecimal(r.NO3PLACTSTAGE[3], r.NOLACTEWES[0]); }},
    {"Lactation Stage - 201-300 Days", [](const S& r) { return asDecimal(r.NOLACTSTAGE[3]); }},
    {"Lactation Stage Percentage - 201-300 Days",
     [](const S& r) { return shareDecimal(r.NOLACTSTAGE[3], r.NOLACTEWES[0]); }},
    {"1st Lactation Lactation Stage - Over 300 Days", [](const S& r) { return asDecimal(r.NO1LACTSTAGE[4]); }},
    {"1st Lactation Lactation Stage Percentage - Over 300 Days",
     [](const S& r) { return shareDecimal(r.NO1LACTSTAGE[4], r.NOLACTEWES[0]); }},
    {"2nd Lactation Lactation Stage - Over 300 Days", [](const S& r) { return asDecimal(r.NO2LACTSTAGE[4]); }},
    {"2nd Lactation Lactation Stage Percentage - Over 300 Days",
     [](const S& r) { return shareDecimal(r.NO2LACTSTAGE[4], r.NOLACTEWES[0]); }},
    {"3+ Lactation Lactation Stage - Over 300 Days", [](const S& r) { return asDecimal(r.NO3PLACTSTAGE[4]); }},
    {"3+ Lactation Lactation Stage Percentage - Over 300 Days",
     [](const S& r) { return shareDecimal(r.NO3PLACTSTAGE[4], r.NOLACTEWES[0]); }},
    {"Lactation Stage - Over 300 Days", [](const S& r) { return asDecimal(r.NOLACTSTAGE[4]); }},
    {"Lactation Stage Percentage - Over 300 Days",
     [](const S& r) { return shareDecimal(r.NOLACTSTAGE[4], r.NOLACTEWES[0]); }},
    {"Average 2nd Lactation Interlambing Period", [](const S& r) { return asDecimal(r.AVGILP[1]); }},
    {"Average 3rd Lactation Interlambing Period", [](const S& r) { return asDecimal(r.AVGILP[2]); }},
    {"Average 4+ Lactation Interlambing Period", [](const S& r) { return asDecimal(r.AVGILP[3]); }},
    {"Average Interlambing Period", [](const S& r) { return asDecimal(r.AVGILP[0]); }},
    {"Age at 1st Lambing (Months)", [](const S& r) { return asDecimal(r.AVGAGE1STLAMB); }},
};

// The sire file's headings after flock, breed and date: 1 for the identity, 6 for males, 6 for
// theaves and 4 for ewes make 17. sireLine adds its cells in this order, so a change here needs
// the same change there. The size is spelled out, so an entry removed without lowering it would
// leave a null pointer at the end, from which no heading text can be built.
constexpr std::array<const char*, 17> kSireHeadings = {
    "Sire Identity", "Male Progeny - All", "Male Progeny - 0 - 6", "Male Progeny - 6 - 12", "Male Progeny - 12 - 18",
    "Male Progeny - 18 - 24", "Male Progeny - 24+ Mnth", "Theave Progeny - All", "Theave Progeny - 0 - 6",
    "Theave Progeny - 6 - 12", "Theave Progeny - 12 - 18", "Theave Progeny - 18 - 24", "Theave Progeny - 24+ Mnth",
    "Ewe Progeny - All", "Ewe Progeny - 1st", "Ewe Progeny - 2nd", "Ewe Progeny - 3+ Lact"};

// The breed summary's columns from the third on; the first two are the
// record's flock and breed.
const Column<B> kBreed[] = {
    {"First Day of Analysis Year", [](const B& r) { return asDate(r.YFSTDATE); }},
    {"First Day of Analysis Month", [](const B& r) { return asDate(r.MFSTDATE); }},
    {"Last Day of Analysis Month", [](const B& r) { return asDate(r.LASTDATE); }},
    {"First Day of Service Period", [](const B& r) { return asDate(r.SPSTRDATE); }},
    {"Last Day of Service Period", [](const B& r) { return asDate(r.SPENDDATE); }},
    {"First Day of month, 2 months before Analysis Month", [](const B& r) { return asDate(r.PRVFSTDATE); }},
    {"Last Day of month, 2 months before Analysis Month", [](const B& r) { return asDate(r.PRVLASTDATE); }},
    {"Last Vet Visit", [](const B& r) { return asDate(r.LASTVETDATE); }},
    {"Previous Vet Visit", [](const B& r) { return asDate(r.PRVVETDATE); }},
    {"VWP", [](const B& r) { return asCount(r.VWP); }},
    {"", nullptr},
    {"Total Number of Female Animals", [](const B& r) { return asCount(r.CNTFEMANIM); }},
    {"Number of Open Ewes in Flock", [](const B& r) { return asCount(r.CNTOPNEIHRD); }},
    {"Number of Pregnant Ewes in Flock", [](const B& r) { return asCount(r.CNTPRGEIHRD); }},
    {"Total Number of Ewes in Flock", [](const B& r) { return asCount(r.CNTEIHRD); }},
    {"Number of Open Ewes Lactating", [](const B& r) { return asCount(r.CNTOPNEL); }},
    {"Number of Pregnant Ewes Lactating", [](const B& r) { return asCount(r.CNTPRGEL); }},
    {"Total Number of Ewes Lactating", [](const B& r) { return asCount(r.CNTEL); }},
    {"Number of Open Dry Ewes", [](const B& r) { return asCount(r.CNTOPNDE); }},
    {"Number of Pregnant Dry Ewes", [](const B& r) { return asCount(r.CNTPRGDE); }},
    {"Total Number of Dry Ewes", [](const B& r) { return asCount(r.CNTDE); }},
    {"Number of Open Theaves above 365 Days", [](const B& r) { return asCount(r.CNTOPNT365P); }},
    {"Number of Pregnant Theaves above 365 Days", [](const B& r) { return asCount(r.CNTPRGT365P); }},
    {"Total Number of Theaves above 365 Days", [](const B& r) { return asCount(r.CNTT365P); }},
    {"1st Lactation Ewes in Flock", [](const B& r) { return asCount(r.CNT1LACE); }},
    {"2nd Lactation Ewes in Flock", [](const B& r) { return asCount(r.CNT2LACE); }},
    {"3rd Lactation Ewes in Flock", [](const B& r) { return asCount(r.CNT3LACE); }},
    {"4+ Lactation Ewes in Flock", [](const B& r) { return asCount(r.CNT4PLACE); }},
    {"Total Lactating Ewes in Flock", [](const B& r) { return asCount(r.CNTEL); }},
    {"1st Lactation Lambings during Analysis Month", [](const B& r) { return asCount(r.CNT1LACLAMAM); }},
    {"2nd Lactation Lambings during Analysis Month", [](const B& r) { return asCount(r.CNT2LACLAMAM); }},
    {"3rd Lactation Lambings during Analysis Month", [](const B& r) { return asCount(r.CNT3LACLAMAM); }},
    {"4+ Lactation Lambings during Analysis Month", [](const B& r) { return asCount(r.CNT4PLACLAMAM); }},
    {"Total Lactation Lambings during Analysis Month", [](const B& r) { return asCount(r.CNTLAMAM); }},
    {"1st Lactation Still Births during Analysis Month", [](const B& r) { return asCount(r.CNT1LACSBRSAM); }},
    {"2nd Lactation Still Births during Analysis Month", [](const B& r) { return asCount(r.CNT2LACSBRSAM); }},
    {"3rd Lactation Still Births during Analysis Month", [](const B& r) { return asCount(r.CNT3LACSBRSAM); }},
    {"4+ Lactation Still Births during Analysis Month", [](const B& r) { return asCount(r.CNT4PLACSBRSAM); }},
    {"Total Lactation Still Births during Analysis Month", [](const B& r) { return asCount(r.CNTSBRSAM); }},
    {"Number of Theaves at Age 0 - 10", [](const B& r) { return asCount(r.CNTT0T10); }},
    {"Number of Theaves at Age 11 - 20", [](const B& r) { return asCount(r.CNTT11T20); }},
    {"Number of Theaves at Age 21 - 30", [](const B& r) { return asCount(r.CNTT21T30); }},
    {"Number of Theaves at Age 31 - 60", [](const B& r) { return asCount(r.CNTT31T60); }},
    {"Number of Theaves at Age 61 - 90", [](const B& r) { return asCount(r.CNTT61T90); }},
    {"Number of Theaves at Age 91 - 120", [](const B& r) { return asCount(r.CNTT91T120); }},
    {"Number of Theaves at Age 121 - 150", [](const B& r) { return asCount(r.CNTT121T150); }},
    {"Number of Theaves at Age 151 - 180", [](const B& r) { return asCount(r.CNTT151T180); }},
    {"Number of Theaves at Age 181 - 270", [](const B& r) { return asCount(r.CNTT181T270); }},
    {"Number of Theaves at Age 271 - 365", [](const B& r) { return asCount(r.CNTT271T365); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 0 - 10",
     [](const B& r) { return asCount(r.CNTTMORAM0T10); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 11 - 20",
     [](const B& r) { return asCount(r.CNTTMORAM11T20); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 21 - 30",
     [](const B& r) { return asCount(r.CNTTMORAM21T30); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 31 - 60",
     [](const B& r) { return asCount(r.CNTTMORAM31T60); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 61 - 90",
     [](const B& r) { return asCount(r.CNTTMORAM61T90); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 91 - 120",
     [](const B& r) { return asCount(r.CNTTMORAM91T120); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 121 - 150",
     [](const B& r) { return asCount(r.CNTTMORAM121T150); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 151 - 180",
     [](const B& r) { return asCount(r.CNTTMORAM151T180); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 181 - 270",
     [](const B& r) { return asCount(r.CNTTMORAM181T270); }},
    {"Number of Theaves Mortalities during Analysis Month at Age 271 - 365",
     [](const B& r) { return asCount(r.CNTTMORAM271T365); }},
    {"Theave Mortaliteis at Age 365+ during Analysis Month", [](const B& r) { return asCount(r.CNTTMORAM366P); }},
    {"Number of Theaves at Age 0 - 90", [](const B& r) { return asCount(r.CNTT0T90); }},
    {"Number of Theaves at Age 91 - 180", [](const B& r) { return asCount(r.CNTT91T180); }},
    {"Number of Theaves at Age 181 - 365", [](const B& r) { return asCount(r.CNTT181T365); }},
    {"Number of Theaves 0 - 365 Days", [](const B& r) { return asCount(r.CNTT0T365); }},
    {"Total Number of Theaves", [](const B& r) { return asCount(r.CNTT); }},
    {"Number of Ewes that reached VWP + 40 Days in Analysis Month",
     [](const B& r) { return asCount(r.CNTEVWPP40AM); }},
    {"Number of Ewes that reached VWP + 40 Days in Analysis Month - NOT Serviced",
     [](const B& r) { return asCount(r.CNTEVWPP40AMNS); }},
    {"Number of Ewes that reached VWP + 80 Days in Analysis Month",
     [](const B& r) { return asCount(r.CNTEVWPP80AM); }},
    {"Number of Ewes that reached VWP + 80 Days in Analysis Month - NOT in Lamb",
     [](const B& r) { return asCount(r.CNTEVWPP80AMNILAM); }},
    {"Number of Ewes with 1st Service during Service Period", [](const B& r) { return asCount(r.CNTE1SEVSP); }},
    {"Number of Theaves with 1st Service during Service Period", [](const B& r) { return asCount(r.CNTT1SEVSP); }},
    {"Number of Females with 1st Service during Service Period", [](const B& r) { return asCount(r.CNTFEM1SEVSP); }},
    {"Number of Ewes Pregnant from 1st Service during Service Period",
     [](const B& r) { return asCount(r.CNTEPRG1SEVSP); }},
    {"Number of Theaves Pregnant from 1st Service during Service Period",
     [](const B& r) { return asCount(r.CNTTPRG1SEVSP); }},
    {"Number of Females Pregnant from 1st Service during Service Period",
     [](const B& r) { return asCount(r.CNTFEMPRG1SEVSP); }},
    {"Number of Services during Service Period for Ewes", [](const B& r) { return asCount(r.CNTNUMBSEVSPE); }},
    {"Number of Services during Service Period for Theaves", [](const B& r) { return asCount(r.CNTNUMBSEVSPT); }},
    {"Number of Services during Service Period for Females", [](const B& r) { return asCount(r.CNTNUMBSEVSPFEM); }},
    {"Number of Pregnancies during Service Period for Ewes", [](const B& r) { return asCount(r.CNTNUMBPRGPSE); }},
    {"Number of Pregnancies during Service Period for Theaves", [](const B& r) { return asCount(r.CNTNUMBPRGPST); }},
    {"Number of Pregnancies during Service Period for Females",
     [](const B& r) { return asCount(r.CNTNUMBPRGPSFEM); }},
    {"Number of Resorptions during Service Period for Ewes", [](const B& r) { return asCount(r.CNTNUMBRPTSME); }},
    {"Number of Resorptions during Service Period for Theaves", [](const B& r) { return asCount(r.CNTNUMBRPTSMT); }},
    {"Number of Resorptions during Service Period for Females",
     [](const B& r) { return asCount(r.CNTNUMBRPTSMFEM); }},
    {"PDs at Last Vet Visit for Ewes", [](const B& r) { return asCount(r.CNTEPDLVV); }},
    {"PDs at Last Vet Visit for Theaves", [](const B& r) { return asCount(r.CNTTPDLVV); }},
    {"PDs at Last Vet Visit for Females", [](const B& r) { return asCount(r.CNTFEMPDLVV); }},
    {"Number of Theaves that reached 16 Months(487 days) during Analysis Month",
     [](const B& r) { return asCount(r.CNTT16MTHAM); }},
    {"Number of Theaves NOT Serviced at 16 Months (487)", [](const B& r) { return asCount(r.CNTTNSEV16MTH); }},
    {"Number of Theaves that reached 18 Months(548 days) during Analysis Month",
     [](const B& r) { return asCount(r.CNTT18MTHAM); }},
    {"Number of Theaves NOT Pregnant at 18 Months (548 days)", [](const B& r) { return asCount(r.CNTTNPRG18MTH); }},
    {"Number of 1st Lactation Lambings after 24 Months during Analysis Month",
     [](const B& r) { return asCount(r.CNT1LACLAM24PAM); }},
    {"Number of Theaves to Lamb at 24 Months", [](const B& r) { return asCount(r.CNTTTOLAM24P); }},
    {"Number of Ewe Cullings during Previous Year", [](const B& r) { return asCount(r.CNTECULLPRVY); }},
    {"Number of Ewe Cullings during Analysis Month", [](const B& r) { return asCount(r.CNTECULLAM); }},
    {"Number of Ewe Mortalities during Analysis Month", [](const B& r) { return asCount(r.CNTEMORAM); }},
    {"Number of Ewes that Lambed during Month, 2 Months before Analysis Month",
     [](const B& r) { return asCount(r.CNTELAMAMMIN2); }},
    {"Number of Ewes without a Heat of Mating within 50 Days after Lambing during the",
     [](const B& r) { return asCount(r.CNTENHMI50AMMIN2); }},
    {"Number of Abortion Heats and Abortion Lambings during Analysis Month",
     [](const B& r) { return asCount(r.CNTABRHLAMAM); }},
    {"Number of Theaves with Mass at 1st Service", [](const B& r) { return asCount(r.CNTTMASS1SEV); }},
    {"Number of 1 st Lambings with Mass of 1st Lambings", [](const B& r) { return asCount(r.CNT1LAMMASSLAM); }},
    {"1st Lactation Ewes with a Mass", [](const B& r) { return asCount(r.CNT1LACEMASS); }},
    {"2nd Lactation Ewes with a Mass", [](const B& r) { return asCount(r.CNT2LACEMASS); }},
    {"3rd Lactation Ewes with a Mass", [](const B& r) { return asCount(r.CNT3LACEMASS); }},
    {"4+ Lactation Ewes with a Mass", [](const B& r) { return asCount(r.CNT4PLACEMASS); }},
    {"Total Lactating Ewes with a Mass", [](const B& r) { return asCount(r.CNTEMASS); }},
    {"Percentage Ewes Lactating", [](const B& r) { return asDecimal(r.PEREL); }},
    {"Percentage Ewes Dry", [](const B& r) { return asDecimal(r.PERED); }},
    {"Percentage Theaves", [](const B& r) { return asDecimal(r.PERT); }},
    {"Percentage 1st Lactation Ewes", [](const B& r) { return asDecimal(r.PER1LACE); }},
    {"Percentage Pregnant Females", [](const B& r) { return asDecimal(r.PERPRGFEM); }},
    {"Percentage Pregnant Ewes", [](const B& r) { return asDecimal(r.PERPRGEWE); }},
    {"Percentage Pregnant 1st Lactation Ewes", [](const B& r) { return asDecimal(r.PERPRG1LACE); }},
    {"Percentage Ewes NOT Serviced at VWP + 40 Days", [](const B& r) { return asDecimal(r.PERENSEVVWPP40); }},
    {"Percentage Ewes NOT Pregnant at VWP + 80 Days", [](const B& r) { return asDecimal(r.PERENPRGVWPP80); }},
    {"Percentage Ewes Pregnant after 1st Service", [](const B& r) { return asDecimal(r.PEREPRG1SEV); }},
    {"Percentage Theaves Pregnant after 1st Service", [](const B& r) { return asDecimal(r.PERTPRG1SEV); }},
    {"Percentage Females Pregnant after 1st Service", [](const B& r) { return asDecimal(r.PERFEMPRG1SEV); }},
    {"Percentage Ewes Pregnant for Period", [](const B& r) { return asDecimal(r.PERPRGPERE); }},
    {"Percentage Theaves Pregnant for Period", [](const B& r) { return asDecimal(r.PERPRGPERT); }},
    {"Percentage Females Pregnant for Period", [](const B& r) { return asDecimal(r.PERPRGPERFEM); }},
    {"Percentage Ewes Pregnant of PD'd'", [](const B& r) { return asDecimal(r.PEREPRGEPD); }},
    {"Percentage Theaves Pregnant of PD'd'", [](const B& r) { return asDecimal(r.PERTPRGTPD); }},
    {"Percentage Females Pregnant of PD'd'", [](const B& r) { return asDecimal(r.PERFEMPRGFEMPD); }},
    {"Percentage Pregnant Dry Ewes", [](const B& r) { return asDecimal(r.PERPRGDE); }},
    {"Percentage Theaves NOT Serviced at 16 Months", [](const B& r) { return asDecimal(r.PERTNSEV16MTH); }},
    {"Percentage Theaves NOT Pregnant at 18 Months", [](const B& r) { return asDecimal(r.PERTNPRG18MTH); }},
    {"Percentage 1st Lactation Still Births", [](const B& r) { return asDecimal(r.PER1LACSBRS); }},
    {"Percentage 2nd Lactation Still Births", [](const B& r) { return asDecimal(r.PER2LACSBRS); }},
    {"Percentage 3rd Lactation Still Births", [](const B& r) { return asDecimal(r.PER3LACSBRS); }},
    {"Percentage 4+ Lactation Still Births", [](const B& r) { return asDecimal(r.PER4PLACSBRS); }},
    {"Percentage All Lactation Still Births", [](const B& r) { return asDecimal(r.PERSBRS); }},
    {"Percentage Theaves that has Lambed after 24 Months Old", [](const B& r) { return asDecimal(r.PERTLAM24MTHP); }},
    {"Percentage Theaves expected to Lamb after 24 Months Old",
     [](const B& r) { return asDecimal(r.PERTEXPLAM24MTHP); }},
    {"Percentage Ewe Cullings", [](const B& r) { return asDecimal(r.PERECULL); }},
    {"Percentage Ewe Mortalities", [](const B& r) { return asDecimal(r.PEREMOR); }},
    {"Percentage Ewes without a Heat within 50 Days after Lambing",
     [](const B& r) { return asDecimal(r.PERENHI50LAM); }},
    {"Average Ewes Lactating for Analysis Month", [](const B& r) { return asCount(r.CALAVGELAM); }},
    {"Average 1st Lactation Ewes Lactating for Analysis Month", [](const B& r) { return asCount(r.CALAVG1LACELAM); }},
    {"Average Dry Ewes for Analysis Month", [](const B& r) { return asCount(r.CALAVGDEAM); }},
    {"Average Females in Lamb for Analysis Month", [](const B& r) { return asCount(r.CALAVGFEMILAMAM); }},
    {"Average Theaves in Lamb for Analysis Month", [](const B& r) { return asCount(r.CALAVGTILAMAM); }},
    {"Average Lactating Ewes in Lamb for Analysis Month", [](const B& r) { return asCount(r.CALAVGLACEILAMAM); }},
    {"Average 1st Lactation Ewes in Lamb for Analysis Month",
     [](const B& r) { return asCount(r.CALAVG1LACEILAMAM); }},
    {"Average Days Lactating on Last day of the Month", [](const B& r) { return asCount(r.AVGDLLASTD); }},
    {"Average Days Lactating at 1st Service during Service Period",
     [](const B& r) { return asCount(r.AVGDL1SEVSP); }},
    {"Average Age at Lambing of 1st Lactation Animals", [](const B& r) { return asDecimal(r.AVGAGELAM1LAC); }},
    {"Agerage Age at Lambing of Expected 1st Lactation Animals",
     [](const B& r) { return asDecimal(r.AVGAGELAMEXP1LAC); }},
    {"Average 2nd Lactation Days Dry", [](const B& r) { return asCount(r.AVGDC2LAC); }},
    {"Average 3rd Lactation Days Dry", [](const B& r) { return asCount(r.AVGDC3LAC); }},
    {"Average 4+ Lactation Days Dry", [](const B& r) { return asCount(r.AVGDC4PLAC); }},
    {"Average 2+ Lactation Days Dry", [](const B& r) { return asCount(r.AVGDC2PLAC); }},
    {"Average 2nd Lactation Inter-lamb Period", [](const B& r) { return asCount(r.AVGILP2LAC); }},
    {"Average 3rd Lactation Inter-lamb Period", [](const B& r) { return asCount(r.AVGILP3LAC); }},
    {"Average 4+ Lactation Inter-lamb Period", [](const B& r) { return asCount(r.AVGILP4PLAC); }},
    {"Average 2+ Lactation Inter-lamb Period", [](const B& r) { return asCount(r.AVGILP2PLAC); }},
    {"Average Inter-lamb Period based on Expected Lamb Date for Ewes",
     [](const B& r) { return asCount(r.AVGILPEXPLAME); }},
    {"Average Open Days of Ewes Confirmed Pregnant", [](const B& r) { return asCount(r.AVGOPNECONFPRG); }},
    {"Average Mass of Theaves at 1st Service", [](const B& r) { return asDecimal(r.AVGMASST1SEV); }},
    {"Average Mass of Theaves at Lambing", [](const B& r) { return asDecimal(r.AVGMASSTLAM); }},
    {"Average 1st Lactation Mass", [](const B& r) { return asDecimal(r.AVGMASS1LACE); }},
    {"Average 2nd Lactation Mass", [](const B& r) { return asDecimal(r.AVGMASS2LACE); }},
    {"Average 3rd Lactation Mass", [](const B& r) { return asDecimal(r.AVGMASS3LACE); }},
    {"Average 4+ Lactation Mass", [](const B& r) { return asDecimal(r.AVGMASS4PLACE); }},
    {"Average Mass of All Lactating Ewes", [](const B& r) { return asDecimal(r.AVGMASSE); }},
    {"Average Number of Lactations for Ewes in the Flock", [](const B& r) { return asDecimal(r.AVGNUMBLACEHRD); }},
    {"Average Number of Lactations for Cullings in the Year",
     [](const B& r) { return asDecimal(r.AVGNUMBLACCULLY); }},
    {"Average Number of Lactations for Cullings in the Analysis Month",
     [](const B& r) { return asDecimal(r.AVGNUMBLACCULLAM); }},
    {"Services per Conception for Ewes", [](const B& r) { return asDecimal(r.SEVCONE); }},
    {"Services per Conception for Theaves", [](const B& r) { return asDecimal(r.SEVCONT); }},
    {"Services per Conception for Females", [](const B& r) { return asDecimal(r.SEVCONFEM); }},
};

// A value as the file holds it: a line break is a blank, blanks around it
// go, and it is cut to the column's 80 characters.
std::string cell(std::string_view text)
{
    // Line breaks are dealt with first, so that a break at either end has become a blank by the
    // time the blanks are trimmed.
    const std::string v = oneLine(text);
    // Trimmed before it is cut, so that leading blanks do not use up the width: three blanks and
    // 80 letters keep all 80 letters. The cut itself may leave a blank at the end. An empty text
    // stays empty, since taking a part from position 0 is valid on it.
    return std::string(trimmed(v)).substr(0, kWidth);
}

// Writes one line: the values, cleaned by cell, then empty cells up to the common number of
// columns. The result is that of ending the record, and the exports stop on false.
bool writeLine(CsvWriter& csv, const std::vector<std::string>& values)
{
    for (const std::string& v : values) csv.addText(cell(v));
    // Counts on from the values already written: the sire file's heading line of 3 + 17 = 20
    // values gets 180 empty cells. With 200 values or more the loop does not run.
    for (std::size_t n = values.size(); n < kColumns; ++n) csv.addText("");
    return csv.endRecord();
}

// Turns the literals for a file's fixed first columns into strings, so that the rest can be added
// to the same vector. Their number and order must match the leading cells that the record lines
// start with.
std::vector<std::string> headedBy(std::initializer_list<const char*> first)
{
    return std::vector<std::string>(first.begin(), first.end());
}

// Takes the line by value and appends the table's headings behind what it already holds. The array
// comes in by reference, so its length N is read from the table itself and no count has to be kept
// beside it.
template <class Record, std::size_t N>
std::vector<std::string> headings(std::vector<std::string> line, const Column<Record> (&columns)[N])
{
    for (const Column<Record>& c : columns) line.emplace_back(c.heading);
    return line;
}

// The counterpart of headings for one record: same table, same order, so a value lands under its
// heading as long as the leading cells match too. Record is deduced from the record and from the
// table, so a record given with the other table does not compile.
template <class Record, std::size_t N>
std::vector<std::string> values(std::vector<std::string> line, const Record& r, const Column<Record> (&columns)[N])
{
    // An entry without a function still adds an empty string; leaving it out would move the later
    // values of the line one column to the left.
    for (const Column<Record>& c : columns) line.push_back(c.value ? c.value(r) : std::string());
    return line;
}

// The one place that decides how the files are quoted, so the summary, sire and breed files agree.
CsvWriter quotedWriter()
{
    CsvWriteOptions options;
    // Applies to counts and dates as well as to names, since writeLine hands all of them over as
    // text.
    options.quoteAll = true;
    return CsvWriter(options);
}

}  // namespace

namespace {

// Builds the name from a prefix and the period, with each date as year, month and day with leading
// zeros, so names with one prefix sort by start date: for example Flock Breed Summary - 2024-01-01
// - 2024-12-31.CSV. The same folder and period give the same path each time, so a second export of
// a period meets the file of the first.
std::filesystem::path datedFile(const std::filesystem::path& folder, const char* prefix, Date start, Date end)
{
    // With four-figure years the dates, the dash between them and the ending take 27 characters,
    // and the longest prefix used here has 36, so 63 characters and the closing null go in.
    // snprintf cuts and does not overrun, so a prefix of more than 68 characters would lose the
    // end of the name.
    char name[96];
    std::snprintf(name, sizeof name, "%s%04d-%02d-%02d - %04d-%02d-%02d.CSV", prefix, start.year(), start.month(),
                  start.day(), end.year(), end.month(), end.day());
    return folder / name;
}

// The three cells given first belong to the headings Flock No, Brd Code and Comp Date, which
// kSummary leaves out. Blanks around the breed code need no care here, as cell trims them when the
// line is written.
std::vector<std::string> compositionLine(const S& h)
{
    return values({asFlock(h.HRDNUMB), std::string(h.BRDCODE), asDate(h.COMPDATE)}, h, kSummary);
}

// Repeats the composition's flock, breed and date before the sire's figures, so that a row of the
// sire file can be read without the summary file. The counts come from s and not from h, although
// both records have fields of these names.
std::vector<std::string> sireLine(const S& h, const std::string& identity, const HDSPC::Record& s)
{
    std::vector<std::string> line = {asFlock(h.HRDNUMB), std::string(h.BRDCODE), asDate(h.COMPDATE), identity};
    // Males first, then theaves, as in kSireHeadings. The arrays are written whole from index 0,
    // which stands under the heading for all ages, so their lengths must agree with the number of
    // headings. The list holds the addresses of two arrays of one type, and neither is copied.
    for (const auto* group : {&s.NOMALES, &s.NOTHEAVES})
        for (const auto n : *group) line.push_back(asCount(n));
    // Apart from the other two, as these figures go by lactation and not by age: all, 1st, 2nd and
    // 3+.
    for (const auto n : s.NOEWES) line.push_back(asCount(n));
    return line;
}

// A sire whose master record has gone is written without an identity.
std::string sireIdentity(DataContext& ctx, std::uint32_t sire)
{
    auto a = ctx.access<ADATA01A>();
    // Cleared before the number is set, so that the look-up starts from an empty record with this
    // key alone.
    a->clear();
    a.rec().ANIMNUMB = sire;
    // A result of 0 means that the animal was found. With any other result the identity is empty
    // and the row is still written with its counts, so totals over the sire file do not lose this
    // sire's progeny.
    return a->fetch(ADAMD::ANIMNUMBK) == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string();
}

// A filter counts only when its switch is on: with both off every composition passes, with both on
// the flock and the breed must both match. Both breed codes go through clip, so that the stored
// code and the chosen one are compared in the same form.
bool passes(const CompositionExportChoice& c, const S& h)
{
    return (!c.byFlock || h.HRDNUMB == c.flock) && (!c.byBreed || clip(h.BRDCODE) == clip(c.breed));
}

// Passes on the writer's message and returns the empty result that stands for failure, so an
// export can leave in one statement. The caller may give no place for the message; then the empty
// result alone tells of the failure.
std::optional<std::uint32_t> failedWith(const CsvWriter& csv, std::string* error)
{
    if (error) *error = csv.error();
    return std::nullopt;
}

}  // namespace

// Gives only the path; no file is made or looked for here. Together with compositionSireFile it
// names the pair of files that the composition export writes.
std::filesystem::path compositionSummaryFile(const std::filesystem::path& folder, Date start, Date end)
{
    return datedFile(folder, "Flock Composition Summary - ", start, end);
}

// For the same folder and period it differs from the summary's name by the prefix alone, so the
// two files stand side by side.
std::filesystem::path compositionSireFile(const std::filesystem::path& folder, Date start, Date end)
{
    return datedFile(folder, "Flock Composition Sire Statistics - ", start, end);
}

// Has a prefix of its own, so a breed export does not land on a composition file of the same
// period in the same folder.
std::filesystem::path breedSummaryFile(const std::filesystem::path& folder, Date start, Date end)
{
    return datedFile(folder, "Flock Breed Summary - ", start, end);
}

// Exports the compositions dated from the choice's start to its end, both days included, that pass
// its filter: one line each in the summary, and one line per sire in the other file. The result
// counts compositions and not sire lines, so 3 compositions with 10 sires each give 3. It is 0
// when none matched and has no value when writing failed, and only in that case is the error text
// set.
std::optional<std::uint32_t> ExportFlockCompositionSummary(DataContext& ctx, const CompositionExportChoice& choice,
                                                           const std::filesystem::path& summary,
                                                           const std::filesystem::path& sires,
                                                           WorkerProgress& progress, std::string* error)
{
    // Two writers are open side by side, because one walk over the compositions feeds both files.
    // Both are local, so a return on failure leaves them uncommitted.
    CsvWriter lines = quotedWriter(), sireLines = quotedWriter();
    // The heading line goes in before it is known whether a row will follow; the end of the
    // function deals with the case of none. If the file cannot be opened, the heading is not tried
    // and the error is the one from opening.
    if (!lines.open(summary) || !writeLine(lines, headings(headedBy({"Flock No", "Brd Code", "Comp Date"}), kSummary)))
        return failedWith(lines, error);
    std::vector<std::string> sireHeading = headedBy({"Flock No", "Brd Code", "Comp Date"});
    // Added behind the three fixed headings, which gives 3 + 17 = 20 before writeLine fills up the
    // line.
    sireHeading.insert(sireHeading.end(), kSireHeadings.begin(), kSireHeadings.end());
    if (!sireLines.open(sires) || !writeLine(sireLines, sireHeading)) return failedWith(sireLines, error);
    std::uint32_t written = 0;
    auto h = ctx.access<HDATA03A>();
    auto s = ctx.access<HDATA03D>();
    h->clear();
    h.rec().COMPDATE = choice.end;
    // Starts the walk at the period's last day. The loop below ends at the first date before the
    // start, so it relies on this key giving dates from late to early; with a key in rising order
    // it would run on past the end of the period.
    h->setPosition(HDSNP::COMPDATEFLKNUMBBRDCODEDK);
    // For 2024-01-01 to 2024-03-31, a composition of 2024-01-01 is still taken, and one of
    // 2023-12-31 ends the loop unwritten. The result of next is tested first, so the date is not
    // looked at when no record was read.
    while (h->next() == 0 && h.rec().COMPDATE >= choice.start) {
        progress.step();   // a Cancel ends the work here and leaves no file behind
        // A copy, so that the summary line and the sire lines are made from one unchanging header
        // while other tables are read below.
        const S header = h.rec();
        // Comes after progress.step, so records that the filter drops still move the progress on,
        // and a Cancel is noticed during a long stretch without a match.
        if (!passes(choice, header)) continue;
        progress.setText("Export Flock Composition Summary Records for: " + asDate(header.COMPDATE));
        if (!writeLine(lines, compositionLine(header))) return failedWith(lines, error);
        // Cleared for each composition, so that nothing of the sire read last stays in the key.
        s->clear();
        s.rec().COMPNUMB = header.COMPNUMB;
        // Only the composition number was set, and the range is taken on it, so the loop below
        // gives the sires of this composition and does not run on into those of another.
        s->setRange(HDSPC::COMPANIMNUMBK, 1);
        // A composition without sires adds nothing to the sire file, yet it has its summary line
        // and is counted.
        while (s->next() == 0) {
            const HDSPC::Record sire = s.rec();
            // The identity is looked up by the animal number in the sire record, once per row, so
            // a sire that occurs in several compositions is looked up again for each of them.
            if (!writeLine(sireLines, sireLine(header, sireIdentity(ctx, sire.ANIMNUMB), sire)))
                return failedWith(sireLines, error);
        }
        // Counted after its sire lines, so a composition adds to the result only when its lines in
        // both files were written.
        ++written;
    }
    // Only the heading lines were written. Both files are given up, so that an export that found
    // nothing does not produce files of headings alone.
    if (written == 0) {
        sireLines.abandon();
        // Finding nothing is not a failure, so the result is a 0 that is present; toldNothing
        // treats it differently from a missing value. If the drop itself fails, it is reported
        // like a failed write.
        return lines.dropEmpty() ? std::optional(0u) : failedWith(lines, error);
    }
    // Both commits wait until the last row of both files, so a failed write or a Cancel during the
    // walk comes before either of them.
    if (!lines.commit()) return failedWith(lines, error);
    if (!sireLines.commit()) return failedWith(sireLines, error);
    return written;
}

// Exports the flock and breed analyses whose last day lies between start and end, both included,
// one line each into a single file. There is no filter by flock or breed, unlike in the
// composition export. The result reads the same way: the number of lines, 0 for none, and no value
// for a failure, with the message in error if the caller gave a place for it.
std::optional<std::uint32_t> ExportFlockBreedAnalysisSummary(DataContext& ctx, Date start, Date end,
                                                             const std::filesystem::path& file,
                                                             WorkerProgress& progress, std::string* error)
{
    CsvWriter csv = quotedWriter();
    // Two leading headings here and not three, because the dates of an analysis are columns of
    // kBreed itself.
    if (!csv.open(file) || !writeLine(csv, headings(headedBy({"Flock No", "Brd Code"}), kBreed)))
        return failedWith(csv, error);
    std::uint32_t written = 0;
    auto a = ctx.access<ZHDATA11A>();
    a->clear();
    a.rec().LASTDATE = end;
    // As in the composition export, the walk begins at the end date and goes back in time, so this
    // key too must give late dates first.
    a->setPosition(HDHBAZ::ANADATEFLKNUMBBRDCODEDK);
    // The last day alone decides: with a start of 2024-01-15, the analysis that ends on 2024-01-31
    // is exported although its month began before the start.
    while (a->next() == 0 && a.rec().LASTDATE >= start) {
        // Called before the line is made, while the writer is still uncommitted, so a Cancel here
        // ends the work as it does in the composition export.
        progress.step();
        // The functions in kBreed take this record type, so the record read is copied into one
        // before the line is built from it.
        const B r = a.rec();
        progress.setText("Export Flock/Breed Analysis records for: " + asDate(r.LASTDATE));
        // The two cells stand under Flock No and Brd Code; the rest of the line comes from kBreed,
        // in the order of its headings.
        if (!writeLine(csv, values({asFlock(r.HRDNUMB), std::string(r.BRDCODE)}, r, kBreed)))
            return failedWith(csv, error);
        ++written;
    }
    // With the heading line alone the file is dropped and the result is 0. A drop that fails gives
    // the failure value instead.
    if (written == 0) return csv.dropEmpty() ? std::optional(0u) : failedWith(csv, error);
    // The rows count as exported only when the commit succeeds; if it fails, the caller gets no
    // value, however many lines were written before.
    if (!csv.commit()) return failedWith(csv, error);
    return written;
}

// True when the export may go on: the folder is there, or the user let it be made and that worked.
// Without a Yes nothing is created, and a second message says why the export cannot take place.
bool exportFolderReady(UserPort& port, const std::filesystem::path& folder)
{
    std::error_code ec;
    // The form with an error code does not throw: a path that cannot be examined counts as no
    // folder and leads to the question. A path that names a plain file does so as well.
    if (std::filesystem::is_directory(folder, ec)) return true;
    // Yes is the default button, but the test is for Yes itself, so any other answer is taken as a
    // refusal.
    if (port.message("The Folder: \r" + folder.string() + "\rDo not Exist... Do you wish to create the Folder?",
                     "Warning!", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes) {
        port.message("The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...",
                     "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    // Only a result of 1 counts as the folder being ready; with any other the caller is told not
    // to export.
    return common::CREATENEWFOLDER(port, folder.string()) == 1;
}

namespace {

// Asks about an existing file and returns the user's answer; the file itself is not touched here.
// The word in removed goes into the question as it stands, so callers can share the rest of the
// text.
bool replaceAsked(UserPort& port, const std::filesystem::path& file, std::string_view removed)
{
    std::error_code ec;
    // No file means nothing to agree to, so the answer is yes without a question. The error code
    // keeps the look-up from throwing.
    if (!std::filesystem::exists(file, ec)) return true;
    return port.message("\t\tThe Export File:\r\r" + file.string() + "\r\r\tAlready exists... Must it be " +
                            std::string(removed) + "?",
                        "Warning", Icon::Question, Button::Yes | Button::No, Button::Yes) == Button::Yes;
}

}  // namespace

// True means that the caller may go on with this path, whether the user said Yes or there was no
// file to ask about.
bool replaceAgreed(UserPort& port, const std::filesystem::path& file)
{
    return replaceAsked(port, file, "removed");
}

// Differs from replaceAgreed only in the capital letter of the word shown. It asks about one file,
// so the summary and the sire file take a call each.
bool replaceCompositionFileAgreed(UserPort& port, const std::filesystem::path& file)
{
    return replaceAsked(port, file, "Removed");
}

// Gives an empty text when the name fits and otherwise the message to show, so the caller tests
// whether the result is empty. The limit is a constant while the message has 128 written out, so
// whoever changes one must change the other.
std::string exportNameTooLong(const std::string& name)
{
    // A name of exactly the longest length is still accepted. The size counts chars, so a letter
    // stored in two bytes counts as two.
    if (name.size() <= LongestExportFileName) return {};
    return "The Lenght of the Export File Name:\r" + name + "\r is " + std::to_string(name.size()) +
           " characters and the maximum allowed is 128...";
}

namespace {

// Nothing exported: the old files the user agreed to replace go too.
bool toldNothing(UserPort& port, std::optional<std::uint32_t> rows, const std::string& error,
                 std::initializer_list<std::filesystem::path> files)
{
    // Rows were exported, so there is nothing to tell here and the caller goes on to its own
    // message. Past this line the result is either 0 or missing.
    if (rows && *rows != 0) return false;
    std::error_code ec;
    // Done for a result of 0 but not after a failure, so a file from an earlier export is not
    // removed because a new one could not be written. Removing a file that is not there is no
    // error, and the error code keeps other trouble from throwing.
    if (rows)
        for (const std::filesystem::path& f : files) std::filesystem::remove(f, ec);
    // The text is the same for nothing found and for a failure; a reason follows only when one was
    // handed in.
    std::string text = "Unable to Export any Information";
    if (!error.empty()) text += "\r\r" + error;
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
    // Says that the user has had a message, so that the caller ends without a second one.
    return true;
}

}  // namespace

// Tells the user the outcome of the composition export from its result and error text. It belongs
// after the export has returned, since it looks on the disk for the files that the export
// committed.
void tellCompositionExport(UserPort& port, const std::filesystem::path& summary, const std::filesystem::path& sires,
                           std::optional<std::uint32_t> rows, const std::string& error)
{
    // Deals with 0 and with a failure. Both paths are handed over, so that both old files go when
    // nothing was found. What follows can count on at least one exported composition.
    if (toldNothing(port, rows, error, {summary, sires})) return;
    std::error_code ec;
    // Both files must be there for the good news; if either is missing, the warning is shown,
    // although the export itself reported rows.
    if (std::filesystem::exists(summary, ec) && std::filesystem::exists(sires, ec))
        port.message("\tThe Flock Composition Summary Information was Exported to the Files:\r\r" + summary.string() +
                         "\r" + sires.string(),
                     "Information", Icon::Information, Button::Ok);
    else
        port.message("The Flock Composition Summary Information was\rExported, but the Export file(s) Disappeared?",
                     "Warning", Icon::Exclamation, Button::Ok);
}

// The breed export's report takes the same course with one file: first the cases without rows,
// then a look at whether the file is there.
void tellBreedExport(UserPort& port, const std::filesystem::path& file, std::optional<std::uint32_t> rows,
                     const std::string& error)
{
    // Comes first, since both messages below say that something was exported, which holds only for
    // a result above 0.
    if (toldNothing(port, rows, error, {file})) return;
    std::error_code ec;
    // Looked for on the disk and not taken from the row count, which tells that the commit
    // succeeded but not that the file is still there.
    if (std::filesystem::exists(file, ec))
        port.message("\tThe Flock/Breed Analysis Summary Information was Exported to the File:\r\r" + file.string(),
                     "Information", Icon::Information, Button::Ok);
    else
        port.message("The Flock/Breed Analysis Summary Information was\rExported, but the Export file Disappeared?",
                     "Warning", Icon::Exclamation, Button::Ok);
}

}  // namespace vlk::analyses
