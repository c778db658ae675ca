// The layout engine: bands in, pages of placed items out.
//
// A work-table report calls row() once per row; the writer prints the group
// footers and headers that the row's break values call for, then the detail
// bands. A hand-driven report prints named bands with print() and ends pages
// itself with endPage(). Either way a band that does not fit the body's room
// left goes to the next page, but for a band of lines alone (a table's
// closing rule): it stays with the rows it closes, drawn in the room left.
// The page header (with the values of the row that opens the page) and the
// page footer are printed on every page, and finish() closes the open
// groups, prints the closing footer once and hands back the document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/pagedocument.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportvalues.h"
#include "runtime/date.h"

namespace vlk::reports {

class ReportWriter {
public:
    // `sources` are asked in order for each bound name.
    ReportWriter(const ReportLayout& layout, const TextMeasure& measure, std::vector<const ReportValues*> sources,
                 Date today = Date::today());
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // One row of a work-table report, its values now in the sources.
    void row();
    // One named band of a hand-driven report; a Detail band counts as a row
    // for the totals.
    void print(std::string_view bandName);
    void print(const Band& band);
    // Ends the page being filled; the next band starts a new one.
    void endPage();
    // Shows or hides the controls of the named set (Control::set) in every
    // band placed from now on, the page header of the next page too. All
    // sets are shown at the start.
    void showSet(std::string_view set, bool shown);
    // Where the pages go once they pass `memory` bytes (the system's
    // temporary folder unless told): a long report keeps only the page it
    // fills in memory. A page that cannot be written there throws
    // PageStoreFailure from the call that placed it.
    void keepPagesIn(const std::filesystem::path& folder, std::size_t memory = PageList::DefaultMemory);
    // Closes the groups, prints the closing footer and ends the last page.
    // A run that placed nothing still has one page, with its header and
    // footer, so that the preview has something to show.
    PageDocument finish();

    std::uint32_t rowsPrinted() const { return rows_; }
    int pagesStarted() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    std::uint32_t rows_ = 0;
};

}  // namespace vlk::reports
