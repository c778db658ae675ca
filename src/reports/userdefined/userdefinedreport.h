// The print of a user-defined report: one design of 50 column slots, each a
// column's two heading lines, its value in every row and its total. A run
// places the slots of its layout's columns side by side from x 3, each its
// print width in characters (four report units each) and one character
// apart, in the picture "@s" and that width; slots beyond the layout's last
// column print nothing. A layout wider than the landscape settings' print
// width (GDATA05A, the columns' widths and one character between each two)
// prints on a landscape page of the settings' geometry; the column
// positions stay. A separator line follows every fifth row; after the last
// row the totals band shows each total under its column and "Records
// Printed = " with the count. Numbers print right-aligned, headings
// centred. A column whose widest heading, value or total needs more room in
// the report's type than its characters' share (capitals) takes that room,
// so that each prints whole and apart from the next; a line that then
// passes the page prints in the largest smaller size that fits it.
//
// Positions are the design's report units: four to a character across,
// and so many to a line down, mapped to millimetres of the page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/generated/GDATA05A.h"
#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

struct UserDefinedColumn {
    std::string heading1;   // as stored; leading blanks removed and cut to the width when placed
    std::string heading2;
    std::uint16_t width = 0;   // print width in characters
    bool numeric = false;
};

struct UserDefinedPrint {
    std::string procedure;     // the member's name
    std::string heading1;      // the standard report's two heading lines
    std::string heading2;
    // The characters of the first heading line that print; a line wider
    // than the page's title prints in a smaller size that fits it.
    std::uint16_t heading1Width = 80;
    std::vector<UserDefinedColumn> columns;   // 1 to 50
    std::vector<std::string> totals;          // one per column, blank where none
    std::uint64_t rows = 0;
    // The i-th row's texts (0-based), in the order they print.
    std::function<const std::vector<std::string>&(std::uint64_t)> row;
    dict::GDLSS::Record landscape;
};

// The landscape settings (GDATA05A's one record), or their defaults where
// a data set has none.
dict::GDLSS::Record landscapeSettings(DataContext& ctx);

// The slots' x in report units: widths 10, 5, 12 give 3, 47, 71.
std::vector<int> PlaceColumnSlots(const std::vector<UserDefinedColumn>& columns);
// The width the landscape test compares: the widths and one between each two.
std::uint32_t totalWidth(const std::vector<UserDefinedColumn>& columns);
bool printsLandscape(const std::vector<UserDefinedColumn>& columns, const dict::GDLSS::Record& landscape);
// The characters of a print line the landscape page holds across (175 by
// the default settings): a wider layout's last columns are cut off at the
// page's edge.
std::uint32_t landscapeCharacters(const dict::GDLSS::Record& landscape);

// The design of 50 slots, as a run starts from it.
const ReportLayout& userDefinedReportLayout();
// The design placed for a run's columns and page, its texts measured with
// `measure` as the host draws them.
ReportLayout userDefinedReportLayoutFor(const UserDefinedPrint& print, const TextMeasure& measure);

// Prints the rows to the preview, from which the user prints; true when the
// user printed.
bool PrintUserDefReport(DataContext& ctx, ReportHost& host, const UserDefinedPrint& print, Date today = Date::today());

}  // namespace vlk::reports
