// The semen stock: one header per sire (straw identity, straws in stock and
// used, conceptions) and one detail per flask and canister holding his
// straws. The header's stock is the sum of its details; every write that
// touches a detail sets it again from the details as stored, inside the
// same write scope, so a debit another user made meanwhile is never undone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/formmember.h"
#include "runtime/tabledecl.h"

namespace vlk::batch {

inline constexpr std::string_view SemenStockBrowseProcedure = "BrwSemenStock";
inline constexpr std::string_view SemenStockHeaderProcedure = "UpdSemenStockHeader";
inline constexpr std::string_view SemenStockDetailProcedure = "UpdSemenStockDetail";
inline constexpr std::string_view SemenUsedEntry = "SemenUsed";
inline constexpr std::string_view NotAMaleText = "The Selected Animal is not a Male Animal";
// The list's sire whose header another user deleted meanwhile: his
// canisters went with it, and a new one would belong to no header.
inline constexpr std::string_view CanisterHeaderGoneText =
    "The Semen Stock Header record of this Sire no longer exists.\rIts Flask/Canister records cannot be "
    "changed:\radd the Stock Header record again first.";
inline constexpr std::string_view HeaderStockOverflowText =
    "The Semen Stock Header of this Sire cannot hold the Stock of all his Canisters:\r"
    "it would be outside -99,999.99 to 99,999.99 Straws.";

// Which headers the stock list holds: every header, the active breeding
// sires and the sires with stock, or only the sires with stock.
enum class SemenStockFilter : std::uint8_t { All = 0, ActiveOrStock = 1, StockOnly = 2 };

// A semen record saved by the logged-in user now.
template <class Record>
void stampSemenRecord(Record& r)
{
    r.USERNAME = dict::GBL.CURRENTLOGIN;
    r.USERDATE = Date::today();
    r.USERTIME = Time::now();
}

// The Filter button's cycle: only with stock, all, active or with stock.
SemenStockFilter nextSemenStockFilter(SemenStockFilter mode);
// The list's caption once built under `mode`.
std::string semenStockCaption(SemenStockFilter mode);

// The browse's rights: Access, then the header and the detail buttons.
RightsList semenStockBrowseRights();
// The header form over ADCSS01A: a male sire, once; a new header starts with
// no stock, usage or conceptions.
FormMember semenStockHeaderMember();
// The detail form over ADCSS01B, numbered from the highest: every insert and
// change sets the header's stock from the details in the same scope.
FormMember semenStockDetailMember();
// The header form's own rights: Access and "Semen Used".
RightsList semenStockHeaderRights();

// The sire entry's check: nothing for a male on file, otherwise the refusal.
std::optional<std::string> semenSireRefusal(DataContext& ctx, std::uint32_t animal);

// The sum of the sire's detail stocks, read through the detail alias;
// `with`: that detail as it would be stored, in place of its stored stock.
Decimal semenDetailStock(DataContext& ctx, std::uint32_t sire, const dict::ADSSD::Record* with = nullptr);

// Inside the caller's scope: the header as stored now takes the sum of its
// details. 0, or the write's code; a sire without a header is left alone.
int setHeaderStock(DataContext& ctx, std::uint32_t sire);
// The detail form's closing, whatever it did: the header's stock set again
// in a scope of its own. 0, or the failure's code (told).
int restoreHeaderStock(DataContext& ctx, std::uint32_t sire);

// The stock list of the browse: the context's own WRKTAB04 emptied and
// filled with the headers `mode` takes, in one work-only scope. A header
// whose sire has no master record is left out with a warning told once the
// list is written. Each row carries the sire's active status in its
// SELECT for the list's mark. The rows written.
std::int64_t buildSemenStockList(DataContext& ctx, SemenStockFilter mode);

// A header inserted while the list is open is listed at once; a deleted
// one leaves it. Both write the context's own work table only.
void listSemenStockSire(DataContext& ctx, std::uint32_t sire);
void unlistSemenStockSire(DataContext& ctx, std::uint32_t sire);

}  // namespace vlk::batch
