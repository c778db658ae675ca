/*
 * Two reports are printed from one stored composition snapshot: a single portrait page of counts
 * with their percentages, and a landscape list of sires with their live progeny. Each entry point
 * reads the snapshot before anything is printed, fills named report variables and then runs a
 * layout whose controls bind the same names. The snapshot supplies the counts and averages, while
 * the percentages are worked out here as the variables are filled. Layout and filling code meet
 * only through those names and through tables paired by index, so a row or column added on one
 * side has to be added on the other.
 */
#include "reports/analyses/flockcomposition.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "reportengine/handdrivenreport.h"
#include "reports/analyses/analysisheading.h"
#include "reports/analyses/analysisstats.h"
#include "reports/common/haltingreads.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

namespace {

using namespace dict;

// Usable widths of the two page orientations; the title and the rule under it span the whole of
// it.
constexpr double kPortrait = 185;
constexpr double kLandscape = 275;

// An element of a stored count or of a percentage array, as the bands bind it.
std::string element(std::string_view array, int n)
{
    // Numbering starts at 1, so element("LAR:NORAMS", 1) gives "LAR:NORAMS_1", which holds index 0
    // of the stored array.
    return std::string(array) + "_" + std::to_string(n);
}

void titleControls(Band& header, bool landscape)
{
    // The flock's and the breed's names whole: a long one prints smaller to fit.
    if (landscape) {
        header.controls = {field(0, 1, "LOC:HEAD00", "s80", kLandscape).withFont(titleFont()).centred(),
                           field(2, 10, "LOC:HEAD01", "s80", 90).narrowedToFit(),
                           field(93, 10, "LOC:HEAD02", "s80", 90).narrowedToFit(), field(184, 10, "LOC:HEAD03", "s80", 90)};
    } else {
        header.controls = {field(0, 5, "LOC:HEAD00", "s80", kPortrait).withFont(titleFont()).centred(),
                           field(2, 15, "LOC:HEAD01", "s80", 92).narrowedToFit(),
                           field(2, 20, "LOC:HEAD02", "s80", 92).narrowedToFit(), field(95, 20, "LOC:HEAD03", "s80", 90)};
    }
    // The closing rule at 24 lies just inside the 25 high page header, and the sire report fits
    // its own column captions at 17 and 20 above it.
    header.controls.push_back(line(0, 24, landscape ? kLandscape : kPortrait, 24));
}

// An average of days: six places, so that ewes whose drying off was never
// recorded print their thousand days and more whole rather than as "###";
// its figures end where the three places of the layout ended.
constexpr const char* kAverageDays = "n6B";

// A count ("n6B") and its percentage ("n3B") beside it.
void countAndShare(Band& band, double y, double countX, double shareX, const std::string& count,
                   const std::string& share)
{
    band.controls.push_back(field(countX, y, count, "n6B", 10));
    // An empty share name leaves the count standing alone.
    if (!share.empty()) band.controls.push_back(field(shareX, y, share, "n3B", 7));
}

// The stored arrays the summary prints and the share each is printed with.
struct Shared {
    const char* count;
    const char* share;
    // Read only where the theave and ram variables are declared. The ewe and stage rows are
    // declared with a literal 4 and 5, so a change of this number in their tables has no effect by
    // itself.
    int elements;
};
constexpr Shared kTheaves{"LAR:NOTHEAVES", "LAR:INTHVEPER", 6};
constexpr Shared kRams{"LAR:NORAMS", "LAR:INHRAMPER", 6};
// The order is shared by index with the captions below and with the arrays and bases in
// setSummary. A row inserted or moved here has to be inserted or moved in all of them, or counts
// print under the wrong caption or are divided by the wrong base.
constexpr Shared kEweRows[] = {
    {"LAR:NOEWES", "LAR:INHEWESPER", 4},        {"LAR:NODRYEWES", "LAR:DRYEWESPER", 4},
    {"LAR:NOLACTEWES", "LAR:WETEWESPER", 4},    {"LAR:NOLACTPREGEWES", "LAR:WETPREGPER", 4},
    {"LAR:NOLOEWESMNPD", "LAR:WETOPENPER", 4},  {"LAR:NOLOEWESNM", "LAR:WETOPNMPER", 4},
    {"LAR:NOLOEWESNMVWP", "LAR:WETOPVWPER", 4}, {"LAR:NOLACTBARREWES", "LAR:WETBARRPER", 4},
};
constexpr const char* kEweCaptions[] = {
    "Number of Ewes in the Flock",
    "Number of Dry-Ewes",
    "Number of Lactating Ewes",
    "Number of Pregnant Lactating Ewes",
    "Number of Open Lactating Ewes (Mated, Not PD'd)",
    "Number of Open Lactating Ewes (Not Mated)",
    "Number of Open Lactating Ewes (Not Mated, Beyond VWP)",
    "Number of Barren Lactating Ewes",
};
// One array for each printed column: first, second, third and later lactation, then all ewes. The
// elements are the five stages of days, so there is no total in element 1 as there is in the ewe
// arrays.
constexpr Shared kStages[] = {
    {"LAR:NO1LACTSTAGE", "LAR:NO1LASTAGE", 5},
    {"LAR:NO2LACTSTAGE", "LAR:NO2LASTAGE", 5},
    {"LAR:NO3PLACTSTAGE", "LAR:NO3PLASTAGE", 5},
    {"LAR:NOLACTSTAGE", "LAR:LASEWESPER", 5},
};

// Where the age classes' and lactation classes' counts and shares stand.
constexpr double ageCount[] = {54, 74, 94, 115, 135, 162};
// Paired by index with the counts, each share 10 to the right of its count. Slots 0 to 4 are the
// age classes and slot 5 is the total.
constexpr double ageShare[] = {64, 84, 104, 125, 145, 172};
// Slots 0 to 2 are the lactation classes and slot 3 is the total.
constexpr double eweCount[] = {85, 110, 132, 159};
constexpr double eweShare[] = {95, 120, 142, 170};

// Lists the names the bands bind and setSummary fills. The names are plain strings, so the
// compiler does not notice when one of the three places differs.
void declareSummaryVariables(ReportLayout& l)
{
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:HEAD03", "LOC:NOFEMALES", "LOC:NOMALES",
                   "LOC:NOBARRTHEAVES", "LOC:AVGDILTHEAVES", "LOC:AVGLACTNUMB", "LOC:AVGAGE1STLAMB"};
    auto declare = [&](const char* array, int elements) {
        for (int n = 1; n <= elements; ++n) l.variables.push_back(element(array, n));
    };
    // The comma operator makes both calls the body of the loop, so the counts and the shares are
    // declared for each entry.
    for (const Shared& s : {kTheaves, kRams}) declare(s.count, s.elements), declare(s.share, s.elements);
    declare("LAR:NOPREGTHEAVES", 4);
    declare("LAR:PRGTHVEPER", 4);
    declare("LAR:NOOPENTHEAVES", 4);
    // One more than the open theave counts: elements 1 to 4 are their shares, and element 5 is the
    // share of the barren theaves, whose count is the single variable LOC:NOBARRTHEAVES.
    declare("LAR:THEAVEPER", 5);
    for (const Shared& s : kEweRows) declare(s.count, 4), declare(s.share, 4);
    for (const Shared& s : kStages) declare(s.count, 5), declare(s.share, 5);
    declare("LAR:AVGLACTEWEDL", 4);
    declare("LAR:AVGLACTEWESDIL", 4);
    declare("LAR:AVGILP", 4);
}

// The theaves and rams by age: elements 2 to 6, then the total (element 1).
void ageRows(Band& page)
{
    auto& c = page.controls;
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {54, "0-6 Mth"}, {67, "%"}, {73, "6-12 Mth"}, {87, "%"}, {91, "12-18 Mth"}, {107, "%"},
             {112, "18-24 Mth"}, {128, "%"}, {135, "24+ Mth"}, {148, "%"}, {166, "Total"}, {175, "%"}})
        c.push_back(text(x, 20, caption));
    c.push_back(line(54, 24, 184, 24));
    const std::pair<double, Shared> rows[] = {{25, kTheaves}, {30, kRams}};
    for (const auto& [y, s] : rows) {
        // This compares pointers, not text. It works because the row holds a copy of kTheaves and
        // with it the same pointer.
        c.push_back(text(2, y, s.count == kTheaves.count ? "Number of Theaves in the Flock" : "Number of Rams in the Flock"));
        for (int i = 0; i < 6; ++i) {
            // The total is stored first but printed last: i = 0 to 4 gives elements 2 to 6, and i
            // = 5 gives element 1.
            const int n = i < 5 ? i + 2 : 1;
            countAndShare(page, y, ageCount[i], ageShare[i], element(s.count, n), element(s.share, n));
        }
    }
}

// The pregnant, open and barren theaves.
void theaveRows(Band& page)
{
    auto& c = page.controls;
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {93, "< 15 Mth"}, {107, "%"}, {112, "15-24 Mth"}, {128, "%"}, {135, "24+ Mth"}, {148, "%"},
             {166, "Total"}, {175, "%"}})
        c.push_back(text(x, 35, caption));
    c.push_back(line(84, 39, 184, 39));
    c.push_back(text(2, 40, "Number of Pregnant Theaves"));
    for (int i = 0; i < 4; ++i) {
        const int n = i < 3 ? i + 2 : 1;
        // Pregnant theaves have three age classes instead of five, so they skip the first two
        // slots and stand at 94, 115 and 135, with the total at 162.
        countAndShare(page, 40, ageCount[i + 2], ageShare[i + 2], element("LAR:NOPREGTHEAVES", n),
                      element("LAR:PRGTHVEPER", n));
    }

    c.push_back(text(166, 45, "Total"));
    c.push_back(text(175, 45, "%"));
    c.push_back(line(155, 49, 181, 49));
    const char* openCaptions[] = {"Number of Open Theaves (Mated, Not PD'd)",
                                  "Number of Open Theaves (Not Mated, beyond Minimum Bred Age)",
                                  "Number of Open Theaves (Not Mated, beyond Minimum Bred Mass)",
                                  "Number of Open Theaves (Not Mated, beyond Minimum Bred Age and Mass)"};
    for (int n = 1; n <= 4; ++n) {
        // Runs from 50 for the first caption to 65 for the fourth, which leaves 70 free for the
        // barren theaves.
        const double y = 45 + 5 * n;
        c.push_back(text(2, y, openCaptions[n - 1]));
        // Here the element number is the kind of open theave, not an age class. There is no
        // breakdown by age, so each figure goes straight into the total column.
        countAndShare(page, y, 162, 172, element("LAR:NOOPENTHEAVES", n), element("LAR:THEAVEPER", n));
    }
    c.push_back(text(2, 70, "Number of Barren Theaves"));
    countAndShare(page, 70, 162, 172, "LOC:NOBARRTHEAVES", element("LAR:THEAVEPER", 5));
    c.push_back(text(2, 77, "Average Days in Lamb (Theaves)"));
    c.push_back(field(162, 77, "LOC:AVGDILTHEAVES", kAverageDays, 10));
}

// The ewes by lactation: elements 2 to 4, then the total.
void eweRows(Band& page)
{
    auto& c = page.controls;
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {84, "1st Lact"}, {98, "%"}, {109, "2nd Lact"}, {123, "%"}, {132, "3+ Lact"}, {145, "%"},
             {154, "Total Ewes"}, {173, "%"}})
        c.push_back(text(x, 90, caption));
    c.push_back(line(74, 94, 184, 94));
    for (std::size_t r = 0; r < std::size(kEweRows); ++r) {
        // Eight rows from 95 to 130; the averages start at 142, so two more rows would fit before
        // they had to move.
        const double y = 95 + 5.0 * static_cast<double>(r);
        c.push_back(text(2, y, kEweCaptions[r]));
        for (int i = 0; i < 4; ++i) {
            const int n = i < 3 ? i + 2 : 1;
            countAndShare(page, y, eweCount[i], eweShare[i], element(kEweRows[r].count, n),
                          element(kEweRows[r].share, n));
        }
    }
    // The same positions as eweCount, so that the averages stand under the counts of their
    // lactation class; they have no share beside them.
    const double avgX[] = {85, 110, 132, 159};
    const std::pair<double, const char*> averages[] = {{142, "LAR:AVGLACTEWEDL"}, {147, "LAR:AVGLACTEWESDIL"}};
    c.push_back(text(2, 142, "Average Days Lactating"));
    c.push_back(text(2, 147, "Average Days in Lamb (Lactating Ewes)"));
    for (const auto& [y, array] : averages)
        for (int i = 0; i < 4; ++i)
            c.push_back(field(avgX[i], y, element(array, i < 3 ? i + 2 : 1), kAverageDays, 10));
    c.push_back(text(2, 152, "Average Lactation Number (Lactating & Dry Ewes)"));
    c.push_back(field(163, 152, "LOC:AVGLACTNUMB", "n4.1B", 8));
}

// Prints one row for each stage of lactation, at 158 to 178, directly below the average lactation
// number at 152.
void stageRows(Band& page)
{
    auto& c = page.controls;
    const char* stageCaptions[] = {"Lactation Stage - First 50 Days", "Lactation Stage - 51 to 100 Days",
                                   "Lactation Stage - 101 to 200 Days", "Lactation Stage - 201 to 300 Days",
                                   "Lactation Stage - Over 300 Days"};
    for (int k = 1; k <= 5; ++k) {
        const double y = 153 + 5.0 * k;
        c.push_back(text(2, y, stageCaptions[k - 1]));
        // The indexes are swapped compared with the ewe rows: the column i picks the array and the
        // row k picks the element. For k = 2 and i = 0 the cell is "LAR:NO1LACTSTAGE_2", first
        // lactation ewes at 51 to 100 days.
        for (int i = 0; i < 4; ++i)
            countAndShare(page, y, eweCount[i], eweShare[i], element(kStages[i].count, k), element(kStages[i].share, k));
    }
}

// The columns start one lactation later than in the ewe rows, since an interval needs two
// lambings. Element 2 of LAR:AVGILP therefore stands under "2nd Lact", whereas element 2 of an ewe
// count stands under "1st Lact".
void intervalRows(Band& page)
{
    auto& c = page.controls;
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {85, "2nd Lact"}, {110, "3rd Lact"}, {133, "4+ Lact"}, {157, "Total Flock"}})
        c.push_back(text(x, 190, caption));
    c.push_back(line(74, 194, 184, 194));
    c.push_back(text(2, 195, "Average Interlambing Period"));
    for (int i = 0; i < 4; ++i) c.push_back(field(eweCount[i], 195, element("LAR:AVGILP", i < 3 ? i + 2 : 1), "n6B", 10));
    c.push_back(text(2, 200, "Age at 1st Lambing (Months)"));
    c.push_back(field(160, 200, "LOC:AVGAGE1STLAMB", "n6.1B", 12));
}

// The whole summary is one detail band with fixed positions. Its last row is at 200 in a band 205
// high, and the body of 235 holds it on a single page.
ReportLayout makeSummaryLayout()
{
    ReportLayout l = ReportLayout::a4("PrintFlockCompositionSummary");
    l.header.height = 25;
    l.body.y = 35;
    l.body.height = 235;
    declareSummaryVariables(l);
    Band header(BandKind::PageHeader, 25);
    titleControls(header, false);
    // The name "page" is the one the run prints by, so it has to stay the same in both places.
    Band page(BandKind::Detail, 205, {}, -1, "page");
    page.controls = {text(2, 5, "Total Number of Live Female Animals"), field(162, 5, "LOC:NOFEMALES", "n6B", 10),
                     text(2, 10, "Total Number of Live Male Animals"), field(162, 10, "LOC:NOMALES", "n6B", 10)};
    ageRows(page);
    theaveRows(page);
    eweRows(page);
    stageRows(page);
    intervalRows(page);
    l.bands = {header, page, handDrivenPageFooter()};
    return l;
}

// Sire progeny columns: the classes (elements 2 on) and then the total.
struct ProgenyArray {
    const char* name;
    int elements;
    double firstX;   // of element 2; each next 14 mm on, the total after them
};
// Each block is followed by the next without overlap: the males' total stands at 34 + 5 * 14 = 104
// and, 13 wide, ends at 117, before the theaves start at 120. The ewes' total stands at 246, and
// the female progeny at 262 end exactly at the page width of 275.
constexpr ProgenyArray kProgeny[] = {{"MALES", 6, 34}, {"THEAVES", 6, 120}, {"EWES", 4, 204}};

ReportLayout makeSireProgenyLayout()
{
    ReportLayout l = ReportLayout::a4("PrintFlockCompositionSireProgeny", Orientation::Landscape);
    // All three sections are widened together so that the header, the rows and the footer share
    // the landscape width.
    l.header.width = l.body.width = l.footer.width = kLandscape;
    l.header.height = 25;
    l.body.y = 35;
    l.body.height = 148;
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:HEAD03", "LOC:SIREIDEN", "LOC:NOFEMALES",
                   "LOC:SUMFEMALES"};
    Band header(BandKind::PageHeader, 25);
    titleControls(header, true);
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {54, "Number of Live Male Progeny"}, {139, "Number of Live Theave Progeny"},
             {209, "Number of Live Ewe Progeny"}, {262, "Female"}})
        header.controls.push_back(text(x, 17, caption));
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {1, "Sire Identity"}, {38, "0 - 6"}, {50, "6 - 12"}, {63, "12 - 18"}, {77, "18 - 24"}, {90, "24+ Mth"},
             {108, "Total"}, {124, "0 - 6"}, {136, "6 - 12"}, {149, "12 - 18"}, {163, "18 - 24"}, {176, "24+ Mth"},
             {194, "Total"}, {203, "1st Lact"}, {217, "2nd Lact"}, {232, "3+ Lact"}, {250, "Total"}, {261, "Progeny"}})
        header.controls.push_back(text(x, 20, caption));
    Band row(BandKind::Detail, 4, {field(1, 0, "LOC:SIREIDEN", "s14", 32)}, -1, "sire");
    Band rule(BandKind::Detail, 1, {line(0, 0, kLandscape, 0)}, -1, "rule");
    Band totals(BandKind::Detail, 5, {line(0, 0, kLandscape, 0), text(6, 1, "Report Totals .:")}, -1, "totals");
    for (const ProgenyArray& a : kProgeny) {
        for (int i = 0; i < a.elements; ++i) {
            // Classes first, total last: for the ewes, i = 0 to 2 gives elements 2 to 4 and i = 3
            // gives element 1.
            const int n = i + 1 < a.elements ? i + 2 : 1;
            const double x = a.firstX + 14.0 * i;
            const std::string q = element(std::string("LAR:NO") + a.name, n);
            const std::string sum = element(std::string("LAR:SUM") + a.name, n);
            // Declared in the same loop that places the controls, so the two cannot drift apart;
            // only the filling code has to follow the names.
            l.variables.push_back(q);
            l.variables.push_back(sum);
            row.controls.push_back(field(x, 0, q, "n6B", 13));
            // One to the left and one wider than the sire's field, so a total has room for another
            // digit while both end at x + 13.
            totals.controls.push_back(field(x - 1, 1, sum, "n7B", 14));
        }
    }
    row.controls.push_back(field(262, 0, "LOC:NOFEMALES", "n6B", 13));
    totals.controls.push_back(field(261, 1, "LOC:SUMFEMALES", "n7B", 14));
    l.bands = {header, row, rule, totals, handDrivenPageFooter(kLandscape, kLandscape - 19)};
    return l;
}

// The snapshot with its title lines, or nothing when it, its flock or its
// breed cannot be read, after the user was told which.
struct Snapshot {
    // Held by value, so it remains usable after the table access in readSnapshot has ended.
    HDSNP::Record record;
    std::string flock, breed;
};

// The snapshot is looked up before the names, so a missing compilation is reported before any
// trouble with the flock or the breed. Each failure returns nothing, and the callers then stop
// without printing.
std::optional<Snapshot> readSnapshot(DataContext& ctx, std::uint16_t flock, std::string_view breed, Date compiled)
{
    auto snap = ctx.access<HDSNAP99>();
    // The record is cleared before its key is filled; flock, breed and compile date must all be
    // set before the fetch, which looks up by these three.
    snap->clear();
    snap.rec().HRDNUMB = flock;
    snap.rec().BRDCODE = assignString(breed, 3);
    snap.rec().COMPDATE = compiled;
    if (const int rc = snap->fetch(HDSNPZ::FLKNUMBBRDCODECOMPDATEK); rc != 0) {
        warnUnreadable(ctx, "Unable to read Flock Composition record:", rc);
        return std::nullopt;
    }
    auto flockText = analysisFlockText(ctx, flock, "All Animals regardless of Flock Number");
    if (!flockText) return std::nullopt;
    auto breedText = analysisBreedText(ctx, breed, "All Animals regardless of Breed Code");
    if (!breedText) return std::nullopt;
    return Snapshot{snap.rec(), std::move(*flockText), std::move(*breedText)};
}

void setCompositionTitles(ReportVariables& v, const Snapshot& s, const char* title)
{
    v.set("LOC:HEAD00", std::string(title));
    v.set("LOC:HEAD01", "Flock:  " + s.flock);
    v.set("LOC:HEAD02", "Breed:  " + s.breed);
    // The date is handed over as its day count and turned into text by the "d06" picture; trimming
    // removes blanks around it, so that it follows the caption directly.
    v.set("LOC:HEAD03", "Flock Composition as on:  " + std::string(trimmed(formatValue(
                                                          std::int64_t{s.record.COMPDATE.count()}, "d06"))));
}

// Index 0 goes to element 1. The length comes from the array's type, so a caller cannot pass a
// wrong one.
template <std::size_t N>
void setCounts(ReportVariables& v, const char* array, const std::array<std::uint16_t, N>& counts)
{
    for (std::size_t i = 0; i < N; ++i) v.set(element(array, static_cast<int>(i + 1)), std::int64_t{counts[i]});
}

// Each element's share of `base`.
template <std::size_t N>
void setShares(ReportVariables& v, const char* array, const std::array<std::uint16_t, N>& counts, std::int64_t base,
               std::size_t from = 0)
{
    // `from` is an index, not an element number: 1 leaves element 1 untouched and starts at
    // element 2, for an array whose first element has another base.
    for (std::size_t i = from; i < N; ++i)
        v.set(element(array, static_cast<int>(i + 1)), percentOf(counts[i], base).units());
}

void setSummary(ReportVariables& v, const HDSNP::Record& r)
{
    v.set("LOC:NOFEMALES", std::int64_t{r.NOFEMALES});
    v.set("LOC:NOMALES", std::int64_t{r.NOMALES});
    v.set("LOC:NOBARRTHEAVES", std::int64_t{r.NOBARRTHEAVES});
    v.set("LOC:AVGDILTHEAVES", std::int64_t{r.AVGDILTHEAVES});
    // This and the next value are passed as stored rather than widened to an integer, because the
    // layout prints both with one decimal.
    v.set("LOC:AVGLACTNUMB", r.AVGLACTNUMB);
    v.set("LOC:AVGAGE1STLAMB", r.AVGAGE1STLAMB);
    setCounts(v, "LAR:NOTHEAVES", r.NOTHEAVES);
    setCounts(v, "LAR:NORAMS", r.NORAMS);
    setCounts(v, "LAR:NOPREGTHEAVES", r.NOPREGTHEAVES);
    setCounts(v, "LAR:NOOPENTHEAVES", r.NOOPENTHEAVES);
    setCounts(v, "LAR:AVGLACTEWEDL", r.AVGLACTEWEDL);
    setCounts(v, "LAR:AVGLACTEWESDIL", r.AVGLACTEWESDIL);
    setCounts(v, "LAR:AVGILP", r.AVGILP);

    // The rams' total is a share of the live males, their classes of the rams;
    // every theave class is a share of the live females.
    v.set(element("LAR:INHRAMPER", 1), percentOf(r.NORAMS[0], r.NOMALES).units());
    // Starting at 1 keeps the total's share set just above, which would otherwise be overwritten
    // by the rams as a share of themselves. With 400 live males, 10 rams and 4 of them in one
    // class, the total prints against 400 (2.5%) and the class against 10 (40%).
    setShares(v, "LAR:INHRAMPER", r.NORAMS, r.NORAMS[0], 1);
    setShares(v, "LAR:INTHVEPER", r.NOTHEAVES, r.NOFEMALES);
    const std::int64_t theaves = r.NOTHEAVES[0];
    // Each age class is divided by all theaves, not by the theaves of its age. Of 200 theaves with
    // 50 pregnant, 20 of those in one class, the total is 25% and the class 10%.
    setShares(v, "LAR:PRGTHVEPER", r.NOPREGTHEAVES, theaves);
    setShares(v, "LAR:THEAVEPER", r.NOOPENTHEAVES, theaves);
    v.set(element("LAR:THEAVEPER", 5), percentOf(r.NOBARRTHEAVES, theaves).units());

    // Pointers avoid copying the stored arrays, and their order must be that of kEweRows.
    const std::array<const std::array<std::uint16_t, 4>*, 8> ewes{
        &r.NOEWES,       &r.NODRYEWES,  &r.NOLACTEWES,    &r.NOLACTPREGEWES,
        &r.NOLOEWESMNPD, &r.NOLOEWESNM, &r.NOLOEWESNMVWP, &r.NOLACTBARREWES};
    // One base for each row, used for its class columns as well as its total: live females for the
    // ewes, all ewes for the dry and the lactating, and all lactating ewes for the rest. With 300
    // ewes, 30 dry ones in their first lactation print as 10%, however many first lactation ewes
    // there are.
    const std::int64_t bases[] = {r.NOFEMALES,     r.NOEWES[0],     r.NOEWES[0],     r.NOLACTEWES[0],
                                  r.NOLACTEWES[0], r.NOLACTEWES[0], r.NOLACTEWES[0], r.NOLACTEWES[0]};
    for (std::size_t i = 0; i < ewes.size(); ++i) {
        setCounts(v, kEweRows[i].count, *ewes[i]);
        setShares(v, kEweRows[i].share, *ewes[i], bases[i]);
    }
    const std::array<const std::array<std::uint16_t, 5>*, 4> stages{&r.NO1LACTSTAGE, &r.NO2LACTSTAGE,
                                                                    &r.NO3PLACTSTAGE, &r.NOLACTSTAGE};
    for (std::size_t i = 0; i < stages.size(); ++i) {
        setCounts(v, kStages[i].count, *stages[i]);
        // Every stage cell is a share of all lactating ewes, including those in the columns of one
        // lactation. Of 240 lactating ewes, 60 in one cell print as 25%.
        setShares(v, kStages[i].share, *stages[i], r.NOLACTEWES[0]);
    }
}

struct SireLine {
    std::string iden;
    // Index 0 is the total and the classes follow, as in the snapshot's own arrays.
    std::array<std::uint16_t, 6> males{}, theaves{};
    std::array<std::uint16_t, 4> ewes{};
};

}  // namespace

const ReportLayout& flockCompositionSummaryLayout()
{
    // Built on the first call and then kept for the life of the program, so the returned reference
    // stays valid and later reports reuse the same layout.
    static const ReportLayout layout = withWholeColumns(makeSummaryLayout());
    return layout;
}

const ReportLayout& flockCompositionSireProgenyLayout()
{
    static const ReportLayout layout = withWholeColumns(makeSireProgenyLayout());
    return layout;
}

Response PrintFlockCompositionSummary(DataContext& ctx, ReportHost& host, std::uint16_t flock, std::string_view breed,
                                      Date compiled, Date today)
{
    // Set before anything can fail, so that a return ahead of the run leaves the shared response
    // in agreement with the returned one.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    const std::optional<Snapshot> s = readSnapshot(ctx, flock, breed, compiled);
    if (!s) return Response::Cancelled;
    HandDrivenReport report(flockCompositionSummaryLayout(), haltingReads());
    report.setToday(today);
    setCompositionTitles(report.variables(), *s, "Flock Composition Summary");
    setSummary(report.variables(), s->record);
    // Every value is already set when the run starts, so the callback only prints the one band and
    // closes the page; the 1 matches its single step.
    return report.run(ctx, host, 1, [](HandDrivenRun& run) {
        run.step();
        run.print("page");
        run.endPage();
    });
}

namespace {

// The snapshot's sires with their live progeny, each with its identity.
std::vector<SireLine> readSireLines(DataContext& ctx, const Snapshot& s)
{
    std::vector<SireLine> sires;
    auto rows = ctx.access<HDATA03DZ>();
    auto sire = ctx.access<ADATA01A>();
    rows->clear();
    rows.rec().COMPNUMB = s.record.COMPNUMB;
    // Limits the reading to the rows of this compilation, by the first part of the key only.
    // COMPNUMB must be filled before this call.
    rows->setRange(HDSPCZ::COMPNUMBK, 1);
    int rc = rows->next();
    for (; rc == 0; rc = rows->next()) {
        const auto& r = rows.rec();
        // The identity starts as 14 blanks, the width of its printed field. A sire numbered 0, or
        // one whose animal record cannot be fetched, keeps them and is still listed and counted.
        SireLine line{std::string(14, ' '), r.NOMALES, r.NOTHEAVES, r.NOEWES};
        if (r.ANIMNUMB != 0) {
            sire->clear();
            sire.rec().ANIMNUMB = r.ANIMNUMB;
            if (sire->fetch(ADAMD::ANIMNUMBK) == 0) line.iden = sire.rec().IDENNUMB;
        }
        sires.push_back(std::move(line));
    }
    // A read that fails is never taken for the end of the sires.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(rows.manager(), "PrintFlockCompositionSireProgeny", 6, rc,
                                 "Unable to read Flock Composition Sire Progeny record");
    return sires;
}

}  // namespace

Response PrintFlockCompositionSireProgeny(DataContext& ctx, ReportHost& host, std::uint16_t flock,
                                          std::string_view breed, Date compiled, Date today)
{
    ctx.GLOBALRESPONSE = Response::Cancelled;
    const std::optional<Snapshot> s = readSnapshot(ctx, flock, breed, compiled);
    if (!s) return Response::Cancelled;

    // All sires are read before the report is made: they have to be sorted by an identity that
    // comes from another table, the run needs their number, and an empty list must end in a
    // message instead of a page.
    std::vector<SireLine> sires = readSireLines(ctx, *s);
    if (sires.empty()) {
        ctx.errors().port().message("There is not any Sire Progeny for the Selected Flock/Breed to Print", "Warning",
                                    Icon::Exclamation, Button::Ok);
        return Response::Cancelled;
    }
    // Sires without an identity sort first; equal identities keep their order.
    std::stable_sort(sires.begin(), sires.end(), [](const SireLine& a, const SireLine& b) { return a.iden < b.iden; });

    HandDrivenReport report(flockCompositionSireProgenyLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    setCompositionTitles(v, *s, "Flock Composition Summary - Active Sire Progeny");
    // The callback reaches v by reference, which belongs to `report`; that holds because the
    // report outlives its own run. The count passed equals the number of steps the loop takes.
    return report.run(ctx, host, static_cast<std::int64_t>(sires.size()), [&](HandDrivenRun& run) {
        // Sums are 64-bit because the stored counts are 16-bit: two sires with 40000 each already
        // exceed 65535.
        std::array<std::int64_t, 6> males{}, theaves{};
        std::array<std::int64_t, 4> ewes{};
        std::int64_t females = 0;
        std::size_t printed = 0;
        for (const SireLine& line : sires) {
            // When a step is refused the callback leaves at once, without the totals, which would
            // cover only some of the sires.
            if (!run.step()) return;
            v.set("LOC:SIREIDEN", line.iden);
            setCounts(v, "LAR:NOMALES", line.males);
            setCounts(v, "LAR:NOTHEAVES", line.theaves);
            setCounts(v, "LAR:NOEWES", line.ewes);
            // Element 0 of each array is its total, so this adds all theaves and all ewes without
            // counting a class twice. The variables must be set before the row is printed, as they
            // are reused for every sire.
            v.set("LOC:NOFEMALES", std::int64_t{line.theaves[0]} + line.ewes[0]);
            for (std::size_t i = 0; i < 6; ++i) males[i] += line.males[i], theaves[i] += line.theaves[i];
            for (std::size_t i = 0; i < 4; ++i) ewes[i] += line.ewes[i];
            females += std::int64_t{line.theaves[0]} + line.ewes[0];
            run.print("sire");
            // A rule follows every fifth sire: with 12 sires, after the fifth and the tenth.
            if (++printed % 5 == 0) run.print("rule");
        }
        for (std::size_t i = 0; i < 6; ++i) {
            // Totals are set only after the last sire; the total column is summed from the sires'
            // own totals, like any other element.
            v.set(element("LAR:SUMMALES", static_cast<int>(i + 1)), males[i]);
            v.set(element("LAR:SUMTHEAVES", static_cast<int>(i + 1)), theaves[i]);
        }
        for (std::size_t i = 0; i < 4; ++i) v.set(element("LAR:SUMEWES", static_cast<int>(i + 1)), ewes[i]);
        v.set("LOC:SUMFEMALES", females);
        run.print("totals");
        run.endPage();
    });
}

}  // namespace vlk::reports
