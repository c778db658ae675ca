// A feeding material's purchases without their window
// (UpdFeedMaterialPurchases): the purchase date's checks as it is left, and
// the member of the form kit whose insert stores the purchase, raises the
// material's stock by its tonnage and sets the price per ton of its date, in
// one write scope. A change or delete of a purchase leaves stock and prices.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk::dict::GUFMP {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view FeedMaterialPurchasesProcedure = "UpdFeedMaterialPurchases";
inline constexpr std::string_view NoTonnagePurchasedText =
    "The Tonnage Purchased cannot be 0\r\rA Purchase without a Tonnage has no Price per Ton";
inline constexpr std::string_view PricePerTonTooLargeText =
    "The Price per Ton of this Purchase is too large for the Price List\r\rA Cost per Ton cannot be more than "
    "9999999.99";
inline constexpr std::string_view OlderPurchaseQuestion =
    "        There is Already a Purchase Record On or After the new Purchase Date!\r\rIs this an Old Purchase that "
    "should be Accepted with the supplied Purchase Date?\r\rIf the Answer is \"Yes\", new Ration Prices for the "
    "Supplied Purchase date would be\rcalculated but based on the current Ration Composition. If the Ration "
    "Composition\rwas changed after the Purchase Date, the calculated Ration Prices would be incorrect!\r";

// What the purchase form keeps while it is open.
struct PurchaseFormState {
    bool okPressed = false;       // from OK on, the date's checks are skipped
    bool olderPurchase = false;   // a purchase older than the latest was accepted
};

// Leaving the purchase date of a new purchase (an empty date passes): a
// date after `today` is refused; one on or before the latest purchase asks
// whether it is an old purchase (No refuses); unless an old purchase was
// accepted, a price entry after it is told. False sends the focus back.
bool leavePurchaseDate(DataContext& ctx, PurchaseFormState& state, const dict::GUFMP::Record& purchase, Date today);

// For `request`: an insert's check at OK refuses a tonnage of 0, which
// gives no price per ton, and a price per ton too large for the price list.
// Its inserts, changes and deletes are guarded by the purchases' entries of the
// feeding material browse.
FormMember feedMaterialPurchaseMember(Request request = Request::Insert);

// A purchase (its material set) stored with its stock and price in a write
// scope of its own, as the member's insert does it, for a user with the right
// of the purchases' Insert. 0, or the failure's code with nothing stored.
int postFeedMaterialPurchase(DataContext& ctx, AccessControl& access, dict::GUFMP::Record& purchase);

}  // namespace vlk::settings
