/*
 * Prints dispensary usage from the treatments in WRKTAB01 as a detail list, a summary by item or
 * both, and ends with a page of the filters chosen. The sections share one layout: each turns on
 * its own set of column headings, fills the report's variables and prints bands by name. A
 * `UsageList` carries the totals from the detail walk, or from a walk of its own, through the
 * counting and valuing steps to the summary. Those steps must run in that order, since each works
 * on the items already in the list.
 */
#include "reports/summaries/dispensaryusage.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/dispensarystock.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/GUSER02T.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/globals.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kDispensaryUsageWidth = 185;
constexpr const char* kDetailSet = "detail";
constexpr const char* kSummarySet = "summary";
constexpr const char* kFilterSet = "filters";

ReportLayout makeDispensaryUsageLayout()
{
    ReportLayout l = ReportLayout::a4("PrintDispensaryUsage");
    // The LOC names are listed by hand: a heading or total added to a band below needs its name
    // here too. The detail line's own fields are added further down.
    l.variables = {"LOC:HEAD01",     "LOC:HEADING",      "LOC:CODEPROMPT",   "LOC:CODE",         "LOC:DESCPROMPT",
                   "LOC:DESC",       "LOC:SUMUSAGE",     "LOC:ANIMALS",      "LOC:SUMUSECST",    "LOC:DPENCODE",
                   "LOC:DPENDESC",   "LOC:ITEMANIMALS",  "LOC:OPDPENUNITS",  "LOC:USEDPENUNITS", "LOC:CLSDPENUNITS",
                   "LOC:OPTOTVALUE", "LOC:USETOTVALUE",  "LOC:CLSTOTVALUE"};
    Band header(BandKind::PageHeader, 20);
    // The title and the line beneath it are in no set, so they stand above all three sections. The
    // column captions that follow belong to sets, because the three sections have different
    // columns in the same space.
    header.controls = {text(0, 0, "Dispensary Item Usage", kDispensaryUsageWidth).withFont(titleFont()).centred(),
                       field(1, 6, "LOC:HEAD01", "s85", 150), line(0, 19, kDispensaryUsageWidth, 19)};
    const std::pair<double, const char*> detail[] = {{10, "Date"},    {23, "Time"},    {31, "Item"},
                                                     {43, "Description"}, {91, "Dosage"}, {105, "Herd - "},
                                                     {114, "Operator"}, {158, "Animal Id"}};
    for (auto [x, s] : detail) header.controls.push_back(text(x, 15, s).inSet(kDetailSet));
    const std::pair<double, const char*> upper[] = {{74, "Opening Stock"}, {113, "Period Usage"}, {160, "Current Stock"}};
    for (auto [x, s] : upper) header.controls.push_back(text(x, 12, s).inSet(kSummarySet));
    const std::pair<double, const char*> summary[] = {{1, "Item"},    {13, "Description"}, {70, "Items"},
                                                      {92, "Rc"},     {100, "Anim"},       {118, "Items"},
                                                      {140, "Rc"},    {156, "Items"},      {179, "Rc"}};
    for (auto [x, s] : summary) header.controls.push_back(text(x, 15, s).inSet(kSummarySet));
    header.controls.push_back(text(7, 15, "Report Filters Selected").inSet(kFilterSet));

    // An item's whole description, wrapped on words within its column, and
    // the operator's whole name, narrowed to fit where it must.
    Band line1(BandKind::Detail, 4, {}, -1, "detail");
    line1.controls = {
        field(5, 0, "WRK1:TREATDATE", "d06b", 17), field(22, 0, "WRK1:TREATTIME", "T1", 9),
        field(31, 0, "WRK1:DPENCODE", "s6", 12),   field(43, 0, "WRK1:DPENDESC", "s68", 45).growing(),
        field(88, 0, "WRK1:DOSAGE", "n8.1", 15),   field(104, 0, "WRK1:HOPRIDEN", "s6", 11),
        field(115, 0, "WRK1:HOPRNAME", "s30", 39).narrowedToFit(), field(158, 0, "WRK1:IDENNUMB", "s15", 27),
    };
    // The fields of the detail line are declared as variables as well, since `printDetail` copies
    // each record into them before printing. This has to follow the filling of `line1`, from which
    // the names are taken.
    for (const std::string& name : bandFieldNames(line1, dict::WRKTAB01::decl())) l.variables.push_back(name);
    // The last argument names the band, and `run.print` asks for it by that text. Renaming one
    // here means changing the print calls too.
    Band itemTotal(BandKind::Detail, 8, {}, -1, "itemTotal");
    itemTotal.controls = {line(0, 0, kDispensaryUsageWidth, 0), text(8, 1, "Totals:"),
                          field(84, 1, "LOC:SUMUSAGE", "n11.1b", 19), line(0, 6, kDispensaryUsageWidth, 6)};
    Band item(BandKind::Detail, 4, {}, -1, "summary");
    item.controls = {
        field(1, 0, "LOC:DPENCODE", "s6", 12),          field(13, 0, "LOC:DPENDESC", "s68", 44).growing(),
        field(59, 0, "LOC:OPDPENUNITS", "n-12.1b", 18), field(78, 0, "LOC:OPTOTVALUE", "n12.2b", 19),
        field(97, 0, "LOC:ITEMANIMALS", "n6b", 10),     field(108, 0, "LOC:USEDPENUNITS", "n11.1b", 17),
        field(126, 0, "LOC:USETOTVALUE", "n12.2b", 19), field(145, 0, "LOC:CLSDPENUNITS", "n-12.1b", 19),
        field(164, 0, "LOC:CLSTOTVALUE", "n-13.2b", 21),
    };
    Band summaryTotal(BandKind::Detail, 8, {}, -1, "summaryTotal");
    summaryTotal.controls = {line(0, 0, kDispensaryUsageWidth, 0),
                             text(1, 1, "Individual Animals Treated .:"),
                             field(36, 1, "LOC:ANIMALS", "n13", 22),
                             text(107, 1, "Total Cost .:"),
                             field(122, 1, "LOC:SUMUSECST", "n14.2b", 24),
                             line(0, 6, kDispensaryUsageWidth, 6)};
    Band filter(BandKind::Detail, 4, {}, -1, "filter");
    filter.controls = {field(10, 0, "LOC:HEADING", "s20", 33), field(43, 0, "LOC:CODEPROMPT", "s10", 20),
                       field(63, 0, "LOC:CODE", "s15", 25),    field(88, 0, "LOC:DESCPROMPT", "s10", 19),
                       // A group's, a where-is code's or a gender's description
                       // of 68 characters wraps rather than losing its end.
                       field(107, 0, "LOC:DESC", "s68", 78).growing()};
    Band rule(BandKind::Detail, 2, {line(0, 1, kDispensaryUsageWidth, 1)}, -1, "rule");
    l.bands = {header, line1, itemTotal, item, summaryTotal, filter, rule, handDrivenPageFooter()};
    return l;
}

// The totals of one item. Only the description and the used units come from the treatments; the
// count, the stock and the values stay zero until `countAnimals` and `valueUsage` fill them.
struct ItemUsage {
    std::string description;
    std::int64_t animals = 0;
    Decimal openingUnits, usedUnits, currentUnits;
    Decimal openingValue, usedValue, currentValue;
};

using UsageList = std::map<std::string, ItemUsage>;   // by item code

// Adds one treatment to its item. The code is clipped so that its padding does not form part of
// the key. The first row met gives the description, later ones only add their dose: 2.5 and then
// 3.0 for one code make 5.5.
void addUsage(UsageList& usage, const dict::WRK1::Record& r)
{
    auto [at, added] = usage.try_emplace(std::string(clip(r.DPENCODE)));
    if (added) at->second.description = r.DPENDESC;
    at->second.usedUnits = at->second.usedUnits + r.DOSAGE;
}

// Turns one set of headings on and the other two off. Each section calls it before its first
// print. The comparison is made on the text, not on the pointers.
void showOnly(HandDrivenRun& run, const char* set)
{
    for (const char* s : {kDetailSet, kSummarySet, kFilterSet}) run.show(s, std::string_view(s) == set);
}

// The group or code lines of a selection, sorted by code: the caller's
// queue itself is left in its order.
template <class Row, class Fetch>
std::vector<std::pair<std::string, std::string>> selectionLines(const std::vector<Row>& queue, Fetch fetch)
{
    std::vector<std::pair<std::string, std::string>> lines;
    // A row for which `fetch` finds nothing is dropped without a line.
    for (const Row& row : queue)
        if (auto line = fetch(row)) lines.push_back(std::move(*line));
    // The sort is stable, so lines with equal codes keep the order they had in the queue.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return lines;
}

using CodedLine = std::optional<std::pair<std::string, std::string>>;

// A production or feeding group's filter line: its code cut to six
// characters and its description; none for a group no longer on file.
template <class Table, class Key>
CodedLine groupLine(DataContext& ctx, Key key, std::uint32_t group)
{
    // The record is cleared before the group number is put in; the other way round would wipe the
    // key. A result other than 0 from `fetch` counts as not found.
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().GROUPNUMB = group;
    if (t->fetch(key) != 0) return std::nullopt;
    return CodedLine{
        {std::string(clip(std::string(t.rec().GROUPCODE).substr(0, 6))), std::string(clip(t.rec().GROUPDESC))}};
}

// The detail lines, in date order closed by a rule, or by item with each
// item's total; the usage is gathered on the way when the summary follows.
void printDetail(HandDrivenRun& run, bool byDate, UsageList* usage)
{
    ReportVariables& vars = run.variables();
    auto work = run.context().access<dict::WRKTAB01>();
    // `r` refers to the table's record buffer, so inside the walk it shows the row just read and
    // needs no fetching again.
    const dict::WRK1::Record& r = work.rec();
    const Band& detailBand = *dispensaryUsageLayout().band("detail");
    showOnly(run, kDetailSet);
    vars.set("LOC:HEAD01", std::string("Dispensary Usage - Detail"));
    std::string previous;
    bool any = false;
    Decimal itemSum;
    auto closeItem = [&] {
        vars.set("LOC:SUMUSAGE", itemSum);
        run.print("itemTotal");
    };
    run.walk(work.manager(), byDate ? dict::WRK1::TREATDATEDISPCODEK : dict::WRK1::DISPCODETREATDATEK, 1, [&] {
        // Asked before the row is used, so a row at which the run stops is neither printed nor
        // added to a total.
        if (!run.step()) return false;
        const std::string code(clip(r.DPENCODE));
        // A change of code prints the total of the item before and starts a new sum. For the codes
        // A, A, B the total of A comes out when B is read, and that of B after the walk. `any`
        // marks the first row, which a comparison alone would miss if its code were blank, as
        // `previous` starts empty.
        if (!byDate && (!any || code != previous)) {
            if (any) closeItem();
            previous = code;
            itemSum = Decimal();
        }
        any = true;
        // The variables must be filled before the band is printed, for that is where its fields
        // take their values.
        setBandFields(vars, detailBand, dict::WRKTAB01::decl(), &r);
        run.print("detail");
        itemSum = itemSum + r.DOSAGE;
        if (usage) addUsage(*usage, r);
        return true;
    });
    // By date the closing rule is printed even when there were no rows. By item the last total is
    // still owed, but only if at least one row was read.
    if (byDate) run.print("rule");
    else if (any) closeItem();
    run.endPage();
}

// Builds the same totals as `printDetail` does on its way, for a summary without the detail.
void gatherUsage(HandDrivenRun& run, UsageList& usage)
{
    auto work = run.context().access<dict::WRKTAB01>();
    run.walk(work.manager(), dict::WRK1::DISPCODETREATDATEK, 2, [&] {
        addUsage(usage, work.rec());
        return true;
    });
}

// The animals treated, counted once each, over all items and by item, in
// one walk along the identity: all the rows of an identity come together
// there, so an animal is counted as the identity changes, and an item's as
// it differs from the last identity counted for that item.
std::int64_t countAnimals(HandDrivenRun& run, UsageList& usage)
{
    auto work = run.context().access<dict::WRKTAB01>();
    std::map<std::string, std::string> lastOfItem;
    std::string last;
    std::int64_t treated = 0;
    run.walk(work.manager(), dict::WRK1::IDENNUMBK, 3, [&] {
        const std::string_view identity = clip(work.rec().IDENNUMB);
        // `treated == 0` makes the first row count even when its identity is blank, since `last`
        // also starts blank. The identities 1, 1, 2 give a count of 2.
        if (treated == 0 || identity != last) {
            ++treated;
            last = identity;
        }
        const auto item = usage.find(std::string(clip(work.rec().PRODGROUP)));
        if (item == usage.end()) return true;
        auto [at, added] = lastOfItem.try_emplace(item->first, identity);
        if (added || at->second != identity) {
            at->second = identity;
            ++item->second.animals;
        }
        return true;
    });
    return treated;
}

// Each item's animals, current stock and costs, and its opening stock when
// a stock take was recorded on the period's first day. An item no longer
// on file keeps what its treatments gave.
void valueUsage(HandDrivenRun& run, UsageList& usage, Date start)
{
    DataContext& rc = run.context();
    auto history = rc.access<dict::GUSER02S>();
    history->clear();
    history.rec().STOCKDATE = start;
    // The position is only a starting point in the key, and the next record may be of another day.
    // The date is therefore compared again before the day counts as having a stock take.
    history->setPosition(dict::GUDSH::STOCKDATEDK);
    const bool opening = history->next() == 0 && history.rec().STOCKDATE == start;
    auto items = rc.access<dict::GUSER02B>();
    auto lines = rc.access<dict::GUSER02T>();
    for (auto& [code, u] : usage) {
        items->clear();
        items.rec().DPENCODE = code;
        // An item not found keeps its description and used units, while its stock and values stay
        // zero.
        if (items->fetch(dict::GUDID::DPENCODEK) != 0) continue;
        u.currentUnits = items.rec().DPENUNITS;
        // At the latest purchase's price to its four places, as the stock
        // and its history are valued and a treatment is costed: only the
        // value is rounded to the cent.
        Decimal price = Decimal::fromUnits(0, 4);
        const Date bought = common::GetDispItemUnitCost(rc, items.rec().DPENNUMB, price);
        // `GetDispItemUnitCost` returns the date of the purchase and puts its price into `price`.
        // A null date leaves both values at zero, though the units are still shown.
        if (!bought.isNull()) {
            // 100 units at 1.2345 come to 123.45. Had the price been rounded to 1.23 first, the
            // result would be 123.00.
            u.usedValue = (u.usedUnits * price).rounded(2);
            // Stock of zero or below is given no value; its units are still printed.
            if (u.currentUnits > Decimal()) u.currentValue = common::stockValue(u.currentUnits, bought, price);
        }
        // The opening stock does not depend on the purchase found above: an item without a price
        // can still have one.
        if (!opening) continue;
        lines->clear();
        lines.rec().STOCKDATE = start;
        lines.rec().DPENNUMB = items.rec().DPENNUMB;
        // The history is read by date and item number together. An item with no line on that day
        // keeps an opening stock of zero.
        if (lines->fetch(dict::GUDSD::STOCKDATEDPENNUMBK) == 0) {
            u.openingUnits = lines.rec().DPENUNITS;
            const auto& line = lines.rec();
            // The opening value is worked out from the cost date, price and total stored with the
            // history line, not from the latest purchase price used for the other two.
            u.openingValue = common::snapshotValue(line.DPENUNITS, line.COSTDATE, line.UNITPRICE, line.TOTVALUE);
        }
    }
}

// Expects a list already counted and valued. The items come out in order of their code, because
// that is how the map keeps them.
void printSummary(HandDrivenRun& run, const UsageList& usage, std::int64_t treated)
{
    ReportVariables& vars = run.variables();
    vars.set("LOC:ANIMALS", treated);
    showOnly(run, kSummarySet);
    vars.set("LOC:HEAD01", std::string("Dispensary Usage - Summary"));
    Decimal cost;
    for (const auto& [code, u] : usage) {
        vars.set("LOC:DPENCODE", code);
        vars.set("LOC:DPENDESC", u.description);
        vars.set("LOC:ITEMANIMALS", u.animals);
        vars.set("LOC:OPDPENUNITS", u.openingUnits);
        vars.set("LOC:USEDPENUNITS", u.usedUnits);
        vars.set("LOC:CLSDPENUNITS", u.currentUnits);
        vars.set("LOC:OPTOTVALUE", u.openingValue);
        vars.set("LOC:USETOTVALUE", u.usedValue);
        vars.set("LOC:CLSTOTVALUE", u.currentValue);
        run.print("summary");
        // Adds up the values already rounded for each item, so the total cost agrees with the
        // printed column.
        cost = cost + u.usedValue;
    }
    vars.set("LOC:SUMUSECST", cost);
    run.print("summaryTotal");
    run.endPage();
}

// Leaves the two prompts alone, so the line shows those last given to `setPrompts`.
void printFilterLine(HandDrivenRun& run, const std::string& heading, const std::string& code, const std::string& desc)
{
    ReportVariables& vars = run.variables();
    vars.set("LOC:HEADING", heading);
    vars.set("LOC:CODE", code);
    vars.set("LOC:DESC", desc);
    run.print("filter");
}

// Prompts stay in force for every filter line that follows, so a caller that sets them must blank
// them afterwards.
void setPrompts(HandDrivenRun& run, const std::string& codePrompt, const std::string& descPrompt)
{
    run.variables().set("LOC:CODEPROMPT", codePrompt);
    run.variables().set("LOC:DESCPROMPT", descPrompt);
}

// A day number held as text in a filter's code, shown as a date.
std::string filterDayText(const std::string& digits)
{
    static const Picture d06 = *Picture::parse("d06");
    // Text that cannot be read as a number gives an empty string. Rounding to no decimals makes
    // `units` the whole day number that the picture expects.
    const auto day = Decimal::parse(clip(digits));
    return day ? d06.format(std::int64_t{day->rounded(0).units()}) : std::string();
}

// The first seven filters, each a line with its code and description (the
// lactation's and the dates' under their own prompts).
void printValueFilters(HandDrivenRun& run, const DispensaryUsageFilters& filters)
{
    // The order of these headings is the order of `flags`, `codes` and `descriptions`, entries 0
    // to 6, so the four must stay in step.
    const char* headings[] = {"Herd .:", "Breed .:", "Lactation .:", "Gender .:", "Date Range .:",
                              "Dispensary Item .:", "Herd Operator .:"};
    setPrompts(run, "", "");
    for (std::size_t i = 0; i < 7; ++i) {
        if (filters.flags[i] != 1) continue;
        const std::string code(clip(filters.codes[i]));
        const std::string desc(clip(filters.descriptions[i]));
        // For the lactation the code holds the lowest value and the description the highest. The
        // date range uses the same two places for its first and last day, as day numbers.
        if (i == 2) setPrompts(run, "Minimum .:", "Maximum .:");
        if (i == 4) {
            setPrompts(run, "Start .:", "End .:");
            printFilterLine(run, headings[i], filterDayText(code), filterDayText(desc));
        } else {
            printFilterLine(run, headings[i], code, desc);
        }
        // Without this the next filter, such as the gender after the lactation, would carry the
        // wrong prompts.
        if (i == 2 || i == 4) setPrompts(run, "", "");
    }
}

// The heading stands only on the first line, so three groups read as one block under one heading.
// An empty list prints nothing, not even the heading.
void printSelection(HandDrivenRun& run, const char* heading, const std::vector<std::pair<std::string, std::string>>& lines)
{
    bool first = true;
    for (const auto& [code, desc] : lines) {
        printFilterLine(run, first ? heading : "", code, desc);
        first = false;
    }
}

// The last page: the filters chosen, the group and where-is selections as
// a line per code.
void printFilterPage(HandDrivenRun& run, const DispensaryUsageFilters& filters)
{
    DataContext& rc = run.context();
    showOnly(run, kFilterSet);
    run.variables().set("LOC:HEAD01", std::string("Dispensary Usage - Filter Settings"));
    // This also leaves the prompts blank, which the selection lines below rely on.
    printValueFilters(run, filters);
    if (filters.flags[8] == 1)
        printSelection(run, "Production Group .:", selectionLines(dict::GQU.PGRP, [&](const dict::PGrpRow& g) {
                           return groupLine<dict::HDATA06A>(rc, dict::HDPGT::GROUPNUMBK, g.GROUPNUMB);
                       }));
    if (filters.flags[9] == 1)
        printSelection(run, "Feeding Group .:", selectionLines(dict::GQU.FGRP, [&](const dict::FGrpRow& g) {
                           return groupLine<dict::HDATA07A>(rc, dict::HDFGT::GROUPNUMBK, g.GROUPNUMB);
                       }));
    if (filters.flags[10] == 1)
        printSelection(
            run, "Where is Animal .:", selectionLines(dict::GQU.WISA, [&](const dict::WisaRow& w) -> CodedLine {
                // Looked up by number in the same way as in `groupLine`, but the code is printed
                // at full length. A number no longer on file drops out of the list.
                auto t = rc.access<dict::GUSER01A>();
                t->clear();
                t.rec().UCNUMBER = w.UCNUMBER;
                if (t->fetch(dict::GUUCD::UCNUMBERK) != 0) return std::nullopt;
                return CodedLine{{std::string(clip(t.rec().USERCODE)), std::string(clip(t.rec().UCDESCRIP))}};
            }));
    // The rule closes the page even when no filter was chosen.
    run.print("rule");
    run.endPage();
}

}  // namespace

const ReportLayout& dispensaryUsageLayout()
{
    static const ReportLayout layout = withWholeColumns(makeDispensaryUsageLayout());
    return layout;
}

// `start` serves only to find the opening stock. Nothing here selects treatments by date, so
// WRKTAB01 must already hold just the rows of the period and the filters.
Response PrintDispensaryUsage(DataContext& ctx, ReportHost& host, Date start, Date /*end*/, std::string_view type,
                              std::string_view sort, const DispensaryUsageFilters& filters, Date today)
{
    // "B" prints both parts, "D" the detail and "S" the summary. Any other `type` leaves only the
    // filter page.
    const bool detail = type == "B" || type == "D";
    const bool summary = type == "B" || type == "S";
    HandDrivenReport report(dispensaryUsageLayout(), haltingReads());
    report.setToday(today);
    const std::int64_t rows = ctx.access<dict::WRKTAB01>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        UsageList usage;
        // `sort` matters to the detail alone: "D" is by date, anything else by item. Passing the
        // list lets one walk serve both parts; a null pointer means no summary follows.
        if (detail) printDetail(run, sort == "D", summary ? &usage : nullptr);
        if (summary) {
            if (!detail) gatherUsage(run, usage);
            // With no treatments the summary page is left out. Otherwise the animals are counted
            // and the items valued first, as the summary prints both.
            if (!usage.empty()) {
                const std::int64_t treated = countAnimals(run, usage);
                valueUsage(run, usage, start);
                printSummary(run, usage, treated);
            }
        }
        printFilterPage(run, filters);
    });
}

}  // namespace vlk::reports
