#include "reports/common/columnpager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "reportengine/handdrivenreport.h"
#include "reportengine/reportrun.h"
#include "reportengine/reportvalues.h"
#include "reportengine/tableview.h"
#include "reports/common/haltingreads.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

std::string columnVariable(const char* stem, char column)
{
    return std::string("LOC:") + stem + column;
}

namespace {

// A page of rows, each its cells one a stem; the cells are kept from page
// to page, so that a row costs no allocation of its own.
struct PageCells {
    std::vector<std::string> cells;
    std::size_t rows = 0;
};

// Prints a page of cells down its columns, `lines` to a column, and empties it.
void printColumnPage(HandDrivenRun& run, const ColumnPages& pages, const std::vector<std::string>& names,
                     std::size_t lines, PageCells& page)
{
    const std::size_t stems = pages.stems.size();
    const std::size_t pageLines = std::min(page.rows, lines);
    for (std::size_t i = 0; i < pageLines; ++i) {
        for (std::size_t c = 0; c < std::size(kColumnLetters); ++c) {
            const std::size_t at = i + c * lines;
            // Each cell prints once: it moves into its variable.
            for (std::size_t n = 0; n < stems; ++n)
                run.variables().set(names[c * stems + n],
                                    at < page.rows ? std::move(page.cells[at * stems + n]) : std::string());
        }
        run.print(pages.band);
    }
    run.endPage();
    page.rows = 0;
}

// The lines of `band` the page body holds: a column longer than that would
// run on over the next page before the column beside it starts on the first,
// so that a page no longer reads down its columns.
std::size_t linesThatFit(const ReportLayout& layout, const std::string& band, std::size_t lines)
{
    for (const Band& b : layout.bands)
        if (b.kind == BandKind::Detail && b.name == band && b.height > 0) {
            const auto fit = static_cast<std::size_t>(layout.body.height / b.height + 1e-9);
            return std::max<std::size_t>(1, std::min(lines, fit));
        }
    return lines;
}

}  // namespace

Response printColumns(DataContext& caller, ReportHost& host, const ColumnPages& pages, Date today)
{
    const std::size_t lines =
        linesThatFit(*pages.layout, pages.band, static_cast<std::size_t>(std::max(pages.lines, 1)));
    HandDrivenReport report(*pages.layout, haltingReads());
    report.setToday(today);
    ReportContext counter(caller);
    const std::int64_t counted = counter.manager(*pages.table).recordCount();
    const std::int64_t rows = std::max<std::int64_t>(counted, 0);
    report.variables().set("LOC:HEAD00", pages.title);
    report.variables().set("LOC:HEAD01", pages.heading);
    report.variables().set("LOC:HEAD02", "Animals on List = " + std::to_string(rows));

    return report.run(caller, host, rows, [&](HandDrivenRun& run) {
        const std::size_t perPage = lines * std::size(kColumnLetters);
        PageCells page;
        page.cells.resize(perPage * pages.stems.size());
        std::vector<std::string> names;   // the line's variables, column by column
        for (char col : kColumnLetters)
            for (const char* stem : pages.stems) names.push_back(columnVariable(stem, col));
        auto printPage = [&] { printColumnPage(run, pages, names, lines, page); };
        // A table that cannot even be counted is a failed read, not an empty one.
        if (counted < 0)
            readFailed(haltingReads(), run.context().manager(*pages.table), pages.layout->name, 4, ErrorCode::DataError);
        // Only the fields the columns show are read, a page of rows at a time.
        ViewDefinition definition;
        definition.table = pages.table;
        definition.orders = {pages.order};
        TableView view(run.context(), definition);
        std::vector<int> slots;
        for (const char* f : pages.fields) slots.push_back(view.slot(f));
        bool going = true;
        int rc = view.first();
        while (rc == 0) {
            std::string* cell = &page.cells[page.rows * pages.stems.size()];
            for (int slot : slots) {
                FieldValue value = view.value(slot);
                auto* text = std::get_if<std::string>(&value);
                *cell++ = text ? std::move(*text) : plainText(value);
            }
            ++page.rows;
            if (!run.step()) {
                going = false;
                break;
            }
            if (page.rows == perPage) printPage();
            rc = view.next();
        }
        // Rows missing from what the work table held at the start are a read
        // that failed, not its end.
        if (going && rc == ErrorCode::NoRecord && view.rowsRead() < rows) rc = ErrorCode::DataError;
        if (going && rc != ErrorCode::NoRecord) readFailed(haltingReads(), view.table(), pages.layout->name, 4, rc);
        if (going && page.rows > 0) printPage();
    });
}

}  // namespace vlk::reports
