/*
 * Prints two dispensary reports by walking a work table and printing named bands. The purchase
 * print fills its own work table: gatherPurchases filters the purchases into it, the report walks
 * them by a sort string, and emptyPurchases clears them afterwards. The stock print reads a work
 * table that its caller has filled. During a walk the callback copies the current row into LOC:
 * variables and then prints a band, so values must be set before the print call. A callback that
 * returns false ends the walk.
 */
#include "reports/reference/dispensaryprints.h"

#include "common/codes/codes.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/common/wholecolumns.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

#include <optional>
#include "common/errorhandler.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/reportrun.h"
#include "reports/common/haltingreads.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

ReportLayout makeStockLayout()
{
    ReportLayout l = ReportLayout::a4("PrintDispensaryStock");
    // These names link the layout to the print code, which sets them before the band that shows
    // them is printed. A new LOC: field needs its name here and a matching set call.
    l.variables = {"LOC:HEAD01",   "LOC:DPENCODE", "LOC:DPENDESC", "LOC:MEATWDRAW",
                   "LOC:DOSAGE",   "LOC:DPENUNITS", "LOC:TOTVALUE", "LOC:ROWVALUE"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        text(0, 0, "Dispensary Stock", 185).withFont(titleFont()).centred(),
        field(1, 6, "LOC:HEAD01", "s85", 150),
        text(8, 12, "Dispensary"), text(111, 12, "Meat"), text(128, 12, "Default"), text(159, 12, "Total"),
        line(141, 14, 159, 14), line(166, 14, 184, 14),
        text(5, 15, "Item"), text(20, 15, "Description"), text(106, 15, "Withdrawal"), text(127, 15, "Dosage"),
        text(149, 15, "Stock"), text(175, 15, "Value"),
        line(0, 19, 185, 19),
    };
    // The code's column holds six capitals, so that a code never runs into
    // its description.
    Band detail(BandKind::Detail, 4, {}, -1, "detail");
    // Columns leave no room to spare: the code runs from 5 to 20, where the description starts,
    // and the dosage from 127 to 139, where the units start. Widening one means narrowing its
    // neighbour. A picture ending in b leaves a zero blank.
    detail.controls = {
        field(5, 0, "LOC:DPENCODE", "s6", 15),
        // The whole description, in a size that fits its column where it must.
        field(20, 0, "LOC:DPENDESC", "s68", 84).narrowedToFit(),
        field(109, 0, "LOC:MEATWDRAW", "n6b", 12),
        // Up to the 99,999.9 an item takes, narrowed to fit the column where it must.
        field(127, 0, "LOC:DOSAGE", "n8.1b", 12).narrowedToFit(),
        field(139, 0, "LOC:DPENUNITS", "n-12.1b", 20),
        field(161, 0, "LOC:ROWVALUE", "n-15.2b", 24),
    };
    // Printed by name once, after the last row. The total shares position 161 and width 24 with
    // the row values, so the figures line up.
    Band total(BandKind::Detail, 8, {}, -1, "total");
    total.controls = {
        line(0, 0, 185, 0),
        field(161, 1, "LOC:TOTVALUE", "n-15.2b", 24),
        line(0, 6, 185, 6),
    };
    l.bands = {header, detail, total, handDrivenPageFooter()};
    return l;
}

ReportLayout makePurchasesLayout()
{
    ReportLayout l = ReportLayout::a4("PrintDispensaryPurchases");
    l.variables = {"LOC:HEAD01", "LOC:PURDATE", "LOC:DPENCODE", "LOC:DPENDESC", "LOC:NUMBPACK", "LOC:PACKUNITS",
                   "LOC:UNITSIZE"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        text(0, 0, "Dispensary Purchases", 185).withFont(titleFont()).centred(),
        field(1, 6, "LOC:HEAD01", "s85", 150),
        text(49, 12, "Dispensary Item"), text(136, 12, "Package"),
        line(33, 14, 48, 14), line(70, 14, 105, 14), line(117, 14, 134, 14), line(148, 14, 165, 14),
        text(5, 15, "Date"), text(33, 15, "Code"), text(48, 15, "Description"), text(117, 15, "Number"),
        text(139, 15, "Units"), text(160, 15, "Size"),
        line(0, 19, 185, 19),
    };
    // As in the stock print, the code's column holds six capitals.
    Band detail(BandKind::Detail, 4, {}, -1, "detail");
    detail.controls = {
        field(5, 0, "LOC:PURDATE", "d06b", 25),
        field(33, 0, "LOC:DPENCODE", "s6", 15),
        field(48, 0, "LOC:DPENDESC", "s68", 66).narrowedToFit(),
        field(117, 0, "LOC:NUMBPACK", "n6b", 12),
        field(136, 0, "LOC:PACKUNITS", "n6b", 12),
        field(156, 0, "LOC:UNITSIZE", "n6b", 12),
    };
    // The two rules are bands of their own so that the print code decides when they appear: one
    // between two dates, the other after the last row.
    Band dateRule(BandKind::Detail, 1, {line(0, 0, 185, 0)}, -1, "daterule");
    Band closing(BandKind::Detail, 2, {line(0, 1, 185, 1)}, -1, "closing");
    l.bands = {header, detail, dateRule, closing, handDrivenPageFooter()};
    return l;
}

constexpr std::string_view kPurchases = "PrintDispensaryPurchases";

Date filterDate(const std::string& text)
{
    // Reads the text as dd/mm/yyyy. Text that does not convert gives an empty Date, which
    // gatherPurchases treats as no limit on that side.
    const auto picture = Picture::parse("@d06");
    return picture ? picture->deformatDate(text).value_or(Date()) : Date();
}

// Work table 2 holds the purchases that pass the filter, sorted on date and
// code: the rows added, or nullopt when the user cancelled (nothing kept).
std::optional<std::int64_t> gatherPurchases(DataContext& ctx, const PurchaseFilterTexts& filter)
{
    // The window's flags 1 and 2 are elements 0 and 1 here, and the texts follow the same index:
    // dates at 0, the item code at 1.
    const bool byDate = filter.filters[0] != 0;
    const bool byItem = filter.filters[1] != 0;
    const Date start = byDate ? filterDate(filter.first[0]) : Date();
    const Date end = byDate ? filterDate(filter.second[0]) : Date();
    std::uint32_t item = 0;
    // Turns the code into the item's number once, so that the loop compares numbers. A code that
    // is not found leaves item at 0.
    if (byItem) {
        auto items = ctx.access<dict::GUDITD99>();
        items->clear();
        items.rec().DPENCODE = filter.first[1];
        if (items->fetch(dict::GUDIDZ::DPENCODEK) == 0) item = items.rec().DPENNUMB;
    }
    auto purchases = ctx.access<dict::GUDITP99>();
    ProgressScope progress(ctx.errors().port(), PurchasesProgressCaption, purchases->recordCount());
    // The removal of old rows and the inserts share this scope, so leaving before the commit
    // undoes both.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kPurchases, 1, "WRK02TAB");
    auto rows = ctx.access<dict::WRK02TAB>();
    if (const int rc = rows->removeAll(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kPurchases, 2, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Delete Work Table record");
    purchases->clear();
    purchases->setOrder(dict::GUDIPZ::DPENNUMBPURDATEK);
    std::int64_t added = 0;
    std::int64_t read = 0;
    // Progress is stepped before the filters are tried, because its total is the count of all
    // purchases and not of those that pass.
    while (purchases->next() == 0) {
        // Cancelled: the scope rolls the rows back.
        if (!progress.step(++read)) return std::nullopt;
        const auto& p = purchases.rec();
        // Both limits are inclusive and an empty one is open. With a start of 5 March and no end,
        // a purchase of 4 March is skipped, while those of 5 March and later are kept.
        if (byDate && ((!start.isNull() && p.PURDATE < start) || (!end.isNull() && p.PURDATE > end))) continue;
        if (byItem && p.DPENNUMB != item) continue;
        // Resets the buffer so that no value of the previous purchase stays in a field that is not
        // set below.
        rows->clear();
        auto& row = rows.rec();
        row.DISPPURDATE = p.PURDATE;
        // One call fills two columns: it returns the code and writes the description through the
        // pointer.
        row.DPENCODE = common::GetExtDispensaryItem(ctx, p.DPENNUMB, &row.DPENDESC);
        row.DISPNUMBPACK = p.NUMBPACK;
        row.DISPPACKUNITS = p.PACKUNITS;
        row.DISPUNITSIZE = p.UNITSIZE;
        // The d12 picture writes the date as yyyymmdd, so plain text order is date order. Code ABC
        // on 5 March 2024 gives 20240305-ABC, which sorts before 20240312-AAA. The code after the
        // dash orders the purchases of one day.
        row.STRSORT = formatPicture(p.PURDATE, "@d12") + "-" + std::string(clip(row.DPENCODE));
        if (const int rc = rows->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kPurchases, 2, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                       "Unable to Add Work Table record");
        ++added;
    }
    common::commitOrHalt(scope, ctx, kPurchases, 3, "WRK02TAB");
    progress.finish();
    return added;
}

void emptyPurchases(DataContext& ctx)
{
    // Needs a scope of its own, as the one that gathered the rows has already been committed and
    // closed.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kPurchases, 1, "WRK02TAB");
    ctx.access<dict::WRK02TAB>()->removeAll();
    common::commitOrHalt(scope, ctx, kPurchases, 3, "WRK02TAB");
}

}  // namespace

const ReportLayout& dispensaryPurchasesLayout()
{
    static const ReportLayout layout = withWholeColumns(makePurchasesLayout());
    return layout;
}

Response PrintDispensaryPurchases(DataContext& ctx, ReportHost& host, const PurchaseFilterTexts& filter, Date today)
{
    // Nothing found leaves the work table as the gathering emptied it.
    const std::optional<std::int64_t> gathered = gatherPurchases(ctx, filter);
    // An empty optional means the user cancelled, and ends without a message. A value of 0 means
    // that nothing passed the filter, which is handled apart below because the user is told.
    if (!gathered) {
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    const std::int64_t rows = *gathered;
    if (rows == 0) {
        ctx.errors().port().notify(NoPurchasesText, "Warning", Icon::Exclamation);
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    HandDrivenReport report(dispensaryPurchasesLayout(), haltingReads());
    report.setToday(today);
    // The heading parses the same texts with the same function as the filter, so it shows the
    // dates that were applied.
    report.variables().set("LOC:HEAD01", filter.filters[0] != 0 ? "Dispensary Purchases from " +
                                                                      formatPicture(filterDate(filter.first[0]), "@d06") +
                                                                      " to " +
                                                                      formatPicture(filterDate(filter.second[0]), "@d06")
                                                                : std::string("Dispensary Purchases"));
    const Response response = report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto& vars = run.variables();
        TableManager& t = run.context().manager(dict::WRKTAB02::decl());
        bool first = true;
        Date previous;
        bool going = true;
        run.walk(t, dict::WRK2::STRSORTK, 4, [&] {
            // The manager hands out an untyped record, so this cast must match the table
            // declaration passed to manager() above.
            const auto& r = *static_cast<const dict::WRK2::Record*>(t.record());
            // The rule goes above the first row of a new date. Rows of 1, 1, 2 and 2 March give
            // one rule, before the third row; the flag prevents one above the very first row.
            if (!first && r.DISPPURDATE != previous) run.print("daterule");
            first = false;
            previous = r.DISPPURDATE;
            // Dates travel as their day count, which the d06b picture turns back into a date.
            vars.set("LOC:PURDATE", std::int64_t{r.DISPPURDATE.count()});
            vars.set("LOC:DPENCODE", r.DPENCODE);
            vars.set("LOC:DPENDESC", r.DPENDESC);
            vars.set("LOC:NUMBPACK", std::int64_t{r.DISPNUMBPACK});
            vars.set("LOC:PACKUNITS", std::int64_t{r.DISPPACKUNITS});
            vars.set("LOC:UNITSIZE", std::int64_t{r.DISPUNITSIZE});
            run.print("detail");
            // Assigns and returns at once: false ends the walk, and going carries that out of the
            // callback so that the closing rule is left out.
            return going = run.step();
        });
        if (going) run.print("closing");
    });
    // Done whatever the response was, so a print stopped midway leaves no rows behind either.
    emptyPurchases(ctx);
    return response;
}

const ReportLayout& dispensaryStockLayout()
{
    static const ReportLayout layout = withWholeColumns(makeStockLayout());
    return layout;
}

Response PrintDispensaryStock(DataContext& ctx, ReportHost& host, Date asOn, Date today,
                              const std::map<std::uint32_t, Decimal>& wideValues)
{
    HandDrivenReport report(dispensaryStockLayout(), haltingReads());
    report.setToday(today);
    ReportContext counter(ctx);
    // A count below zero is taken as 0 rows.
    const std::int64_t rows = std::max<std::int64_t>(counter.manager(dict::WRKTAB09::decl()).recordCount(), 0);
    report.variables().set("LOC:HEAD01", "Dispansary Item Stock as on: " + formatPicture(asOn, "@d06b"));
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        // Exact decimals: a total over many items keeps its two places.
        Decimal total = Decimal::fromUnits(0, 2);
        auto& vars = run.variables();
        TableManager& t = run.context().manager(dict::WRKTAB09::decl());
        bool going = true;
        run.walk(t, dict::WRK9::STRSORTK, 1, [&] {
            const auto& r = *static_cast<const dict::WRK9::Record*>(t.record());
            vars.set("LOC:DPENCODE", r.DPENCODE);
            vars.set("LOC:DPENDESC", r.DPENDESC);
            vars.set("LOC:MEATWDRAW", std::int64_t{r.MEATWDRAW});
            vars.set("LOC:DOSAGE", r.DOSAGE);
            vars.set("LOC:DPENUNITS", r.DPENUNITS);
            // A value too large for TOTVALUE is looked up in the caller's map instead. The chosen
            // value serves both the line and the sum, so the total agrees with the lines: if the
            // map holds 5,000.00 for a row's INTNUMB, that amount is printed and added, whatever
            // TOTVALUE holds.
            const auto wide = wideValues.find(r.INTNUMB);
            const Decimal value = wide == wideValues.end() ? r.TOTVALUE : wide->second;
            vars.set("LOC:ROWVALUE", value);
            run.print("detail");
            total = total + value;
            return going = run.step();
        });
        // A stopped walk has summed just part of the rows, so its total is not printed. A walk
        // that meets no rows leaves going true and prints a total of 0.00.
        if (!going) return;
        vars.set("LOC:TOTVALUE", total);
        run.print("total");
    });
}

}  // namespace vlk::reports
