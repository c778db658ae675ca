// Printing a standard user-defined report (GUSER09A: a layout, a selection
// and two heading lines of one category): the dispatcher's checks and
// loading, the member of the category, the build, the rows in the order of
// their keys (the layout's "D" reverses it), the totals, and the print in
// the preview, from which the user prints. Once printed, "The Report: " and
// the identity " was Printed" is told; a preview closed unprinted tells
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/GDATA05A.h"
#include "dictionary/generated/GUSER09A.h"
#include "dictionary/globals.h"
#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "udr/buildmembers.h"
#include "udr/definitions.h"

namespace vlk::udr {

class ReportBuild;
struct AnimalList;
struct BuiltRows;

// Reads the standard report of `report` and its selection and layout
// headers into their buffers; a record that cannot be read is told.
bool readStandardReport(DataContext& ctx, std::uint32_t report);

// The progress window's title of a print.
inline constexpr std::string_view BuildAndPrintTitle = "Build & Print User Defined Report";

// The build with its progress window, of `title` and saying `message`;
// Cancel there stops it (the run is the user's to stop, however long it
// takes). With a list, the build walks the list instead of every animal.
BuiltRows buildWithProgress(reports::ReportHost& host, ReportBuild& build, std::string_view procedure,
                            std::string_view title, std::string_view message, const AnimalList* list = nullptr);

// What a print of built rows shows and tells: its two heading lines, the
// identity named once it printed, and the order of its rows.
struct PrintedRows {
    std::string_view procedure;
    std::string heading1;
    std::string heading2;
    std::string identity;
    bool descending = false;
    const std::vector<ReportColumn>* columns = nullptr;
    std::size_t headingWidth = 80;   // the characters of heading1 that print
};

// The rows in the order of their keys, their totals and averages, printed
// in the preview: "There is not any qualifying records that can be
// printed" for none; once printed, "The Report: " + identity + " was Printed".
Response printBuiltRows(DataContext& ctx, reports::ReportHost& host, const PrintedRows& printed, BuiltRows& built,
                        Date today);

// The member's print of standard report `report` with its loaded columns
// and criteria: Completed once printed, else Cancelled. A report number of
// 0 does nothing; a standard report or header that cannot be read is told.
Response BldPrtUserDefRep(DataContext& ctx, reports::ReportHost& host, const BuildMember& member, std::uint32_t report,
                          std::vector<ReportColumn> columns, std::vector<Criterion> criteria,
                          Date today = Date::today());

// What Print of the dispatcher prints: the member, and the definitions loaded.
struct PrintPlan {
    const BuildMember* member = nullptr;
    std::vector<ReportColumn> columns;
    std::vector<Criterion> criteria;
};

// The dispatcher's checks of the highlighted standard report, told as they
// fail: a selection and a layout named, both readable and of one category,
// their rows loaded, and a member for the category (030 prints nothing and
// tells nothing). None when nothing prints. For an export, 030 gives a plan
// without a member: the export settles its file and exports nothing.
std::optional<PrintPlan> printPlan(DataContext& ctx, const dict::GUSRP::Record& report, bool exporting = false);

// Print of the dispatcher: the plan, then its member's print.
Response printStandardReport(DataContext& ctx, reports::ReportHost& host, const dict::GUSRP::Record& report,
                             Date today = Date::today());

}  // namespace vlk::udr
