// The dispensary's stock history: dated snapshots of the stock, compiled by
// the user or once a month at start-up, deleted with their lines, printed
// with the items' current dosage and meat withdrawal.
#pragma once

#include <cstdint>
#include <string_view>

#include "masterdata/dispensary.h"
#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk::reports {
class ReportHost;
}

namespace vlk::masterdata {

// The browse's mode that compiles and closes.
inline constexpr std::string_view AutoCompMode = "AutoComp";
// A mode of "AutoComp", trailing blanks ignored.
bool isAutoCompMode(std::string_view mode);

// The monthly compile: in one transaction a snapshot of the same calendar
// month (year and month compared) is replaced by today's, so that two runs
// starting in one month leave one snapshot of it; then GBL.AUTOCOMPDISP is
// cleared. A failure ends the procedure with nothing changed.
void autoCompileStockHistory(DataContext& ctx);

// The snapshot header's member: only deletes, its lines going with it
// through the header's relation.
FormMember stockHistoryMember();

// Fills work table 9 with the lines of the snapshot of `stockDate` that hold
// stock and whose item still exists; the rows added.
StockRows compileStockHistoryPrint(DataContext& ctx, Date stockDate);
// Prints the snapshot of `stockDate`; without a line to print it says so.
Response PrtDispensaryStockHistory(DataContext& ctx, reports::ReportHost& host, Date stockDate,
                                   Date today = Date::today());

}  // namespace vlk::masterdata
