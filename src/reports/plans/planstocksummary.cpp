/*
 * Collects the stock a plan requires per material or item and prints it as a feed summary and a
 * dispensary summary. Callers fill a StockSummary through entry(), add the bands and variables to
 * their own layout, and then print with the same first band number. Two constant descriptions
 * supply the texts, pictures and variable names to the bands, the variable list and the printing,
 * so the three agree.
 */
#include "reports/plans/planstocksummary.h"

#include <algorithm>

#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

constexpr double kPlanStockWidth = 185;

// Both the band builder and the printing form their names here, which is how a printed line finds
// its band.
std::string detail(int n)
{
    return "DETAIL:" + std::to_string(n);
}

// What differs between the two summaries. The members from code on, apart from the two pictures,
// are names of report variables, not values.
struct StockKind {
    const char* heading;
    const char* unit;
    double unitX;
    const char* code;
    const char* codePicture;
    const char* description;
    const char* required;
    const char* requiredPicture;
    const char* cost;
    const char* totalRequired;
    const char* totalCost;
};

constexpr StockKind kFeed{"Summary of Feeding/Nutrition Stock Required",
                          "Kg",
                          145,
                          "LOC:QNR_MATCODE",
                          "s8",
                          "LOC:QNR_MATDESC",
                          "LOC:QNR_STOCKREQ",
                          "n15.3",
                          "LOC:QNR_TOTCOST",
                          "LOC:NUTSTOCKREQ",
                          "LOC:NUTTOTCOST"};
constexpr StockKind kDispensary{"Summary of Vaccination & Dosing Stock Required",
                                "Units",
                                141,
                                "LOC:QDR_DPENCODE",
                                "s6",
                                "LOC:QDR_DPENDESC",
                                "LOC:QDR_STOCKREQ",
                                "n13.1",
                                "LOC:QDR_TOTCOST",
                                "LOC:HTHSTOCKREQ",
                                "LOC:HTHTOTCOST"};

// Adds three consecutively numbered bands: heading at first, entry line at first + 1, totals at
// first + 2. printStockSummary relies on these offsets.
void addBands(std::vector<Band>& bands, const StockKind& k, int first)
{
    bands.emplace_back(BandKind::Detail, 6,
                       std::vector<Control>{text(1, 0, k.heading), text(k.unitX, 0, k.unit), text(175, 0, "Cost"),
                                            line(0, 5, kPlanStockWidth, 5)},
                       -1, detail(first));
    bands.emplace_back(BandKind::Detail, 4,
                       std::vector<Control>{field(1, 0, k.code, k.codePicture, 16), field(18, 0, k.description, "s68", 100),
                                            field(127, 0, k.required, k.requiredPicture, 24),
                                            field(158, 0, k.cost, "n16.2", 26)},
                       -1, detail(first + 1));
    bands.emplace_back(
        BandKind::Detail, 7,
        std::vector<Control>{line(120, 0, kPlanStockWidth, 0), field(127, 1, k.totalRequired, k.requiredPicture, 24),
                             field(158, 1, k.totalCost, "n16.2", 26), line(0, 6, kPlanStockWidth, 6)},
        -1, detail(first + 2));
}

// An empty summary prints nothing, not even its heading. The variables are set before each print
// because the bands take their values from them.
void printStockSummary(HandDrivenRun& run, const StockKind& k, const StockSummary& summary, int first)
{
    if (summary.empty()) return;
    ReportVariables& vars = run.variables();
    Decimal required, cost;
    run.print(detail(first));
    for (const StockEntry& e : summary.byCode()) {
        // Totals are summed from the entries as they are printed, so costs of 10.50 and 4.25 close
        // with 14.75.
        required = required + e.required;
        cost = cost + e.cost;
        vars.set(k.code, e.code);
        vars.set(k.description, e.description);
        vars.set(k.required, e.required);
        vars.set(k.cost, e.cost);
        run.print(detail(first + 1));
    }
    vars.set(k.totalRequired, required);
    vars.set(k.totalCost, cost);
    run.print(detail(first + 2));
}

}  // namespace

Decimal stockCost(const Decimal& required, const Decimal& price)
{
    return Decimal::multiply(required, price, 2);
}

bool isStockControlActivity(std::string_view description)
{
    return clip(description) == "Stock Control Activity";
}

// The length is tested before the character, so an empty text is not indexed. "4" gives "Ewes &
// Rams", while "", "12" and "6" give an empty string.
std::string planGenderText(std::string_view digit)
{
    static const char* const texts[] = {"Not Applicable", "Ewes", "Rams", "Lambs", "Ewes & Rams", "Ewes & Lambs"};
    const std::string_view d = trimmed(digit);
    if (d.size() != 1 || d[0] < '0' || d[0] > '5') return {};
    return texts[d[0] - '0'];
}

// Entries stay sorted by number, which the binary search requires: with 3 and 7 present, 5 goes
// between them. A number already there keeps its first code and description. The returned
// reference holds only until another entry is inserted, as the vector may move its contents.
StockEntry& StockSummary::entry(std::uint32_t number, std::string_view code, std::string_view description)
{
    auto at = std::lower_bound(entries_.begin(), entries_.end(), number,
                               [](const StockEntry& e, std::uint32_t n) { return e.number < n; });
    if (at != entries_.end() && at->number == number) return *at;
    StockEntry e;
    e.number = number;
    e.code = std::string(clip(code));
    e.description = std::string(clip(description));
    return *entries_.insert(at, std::move(e));
}

// Sorts a copy, since entry() needs the stored order by number. The stable sort carries that order
// over to entries with equal codes.
std::vector<StockEntry> StockSummary::byCode() const
{
    std::vector<StockEntry> out = entries_;
    std::stable_sort(out.begin(), out.end(), [](const StockEntry& a, const StockEntry& b) { return a.code < b.code; });
    return out;
}

// Takes six numbers: with first 5, feed gets DETAIL:5 to 7 and dispensary 8 to 10.
std::vector<Band> stockSummaryBands(int first)
{
    std::vector<Band> bands;
    addBands(bands, kFeed, first);
    addBands(bands, kDispensary, first + 3);
    return bands;
}

std::vector<std::string> stockSummaryVariables()
{
    std::vector<std::string> names;
    for (const StockKind* k : {&kFeed, &kDispensary})
        for (const char* n : {k->code, k->description, k->required, k->cost, k->totalRequired, k->totalCost})
            names.emplace_back(n);
    return names;
}

// The dispensary summary keeps its offset of 3 even when no feed is printed, matching
// stockSummaryBands; first must be the number given there.
void printStockSummaries(HandDrivenRun& run, const StockSummary& feed, const StockSummary& dispensary, int first)
{
    printStockSummary(run, kFeed, feed, first);
    printStockSummary(run, kDispensary, dispensary, first + 3);
}

}  // namespace vlk::reports
