// A feeding material's price list without its window
// (UpdFeedMaterialPriceList): new entries only extend the list forward in
// time, and an entry writes nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk::dict::GUFMC {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view FeedMaterialPriceListProcedure = "UpdFeedMaterialPriceList";
inline constexpr std::string_view PriceOnOrAfterText = "There is Already a Price Record on or After the new Date";

// The effective date of a new entry (an empty date passes): the warning, or
// nullopt when it may stand.
std::optional<std::string> priceDateRefusal(DataContext& ctx, const dict::GUFMC::Record& entry, Date today);

// For `request`: an insert checks the date again at OK. Its inserts, changes
// and deletes are guarded by the price list's entries of the feeding
// material browse.
FormMember feedMaterialPriceListMember(Request request, Date today = Date::today());

}  // namespace vlk::settings
