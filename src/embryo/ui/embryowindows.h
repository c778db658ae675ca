// The embryo area's windows: the flushing browse (BrwEmbryoFlushing) with the
// header form, the embryo form and the transfer form it runs and the flushing
// report's filter, and the embryo stock browse (BrwEmbryoStock) with its
// filter; their registration with the frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "reproduction/ui/reproductionwindows.h"
#include "runtime/datacontext.h"

namespace vlk::ui {
struct BrowseMember;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::embryo {

struct StockFilterChoice;
using reproduction::FormPlace;

void registerEmbryoProcedures(ui::ProcedureRegistry& registry);

ui::BrowseMember BrwEmbryoFlushing(ui::ProcedureHost& host);
ui::BrowseMember BrwEmbryoStock(ui::ProcedureHost& host);

// The forms, each with its request; `rowid` the stored record's for a change
// or a delete (which opens no window). Completed when something was written.
Response UpdEmbryoFlushingHeader(DataContext& ctx, Request request, std::int64_t rowid, const FormPlace& place,
                                 std::int64_t* written = nullptr);
Response UpdEmbryoFlushingDetail(DataContext& ctx, std::uint32_t flushing, Request request, std::int64_t rowid,
                                 const FormPlace& place, std::int64_t* written = nullptr);
// The transfer of the frozen embryo `embryo`; from the stock browse
// (`caller` "BrwEmbryoStock") its list's row follows.
Response UpdEmbryoTransferDetail(DataContext& ctx, std::uint32_t embryo, std::string_view caller,
                                 const FormPlace& place);

// The flushing report's filter, printing in `order` (1 to 4).
void FilterEmbryoFlushing(DataContext& ctx, std::uint8_t order, const FormPlace& place);
// The stock browse's filter on `ctx`'s list: true when Filter built it anew;
// `choice` is what the window hands back either way.
bool FilterEmbryoStock(DataContext& ctx, StockFilterChoice& choice, const FormPlace& place);

}  // namespace vlk::embryo
