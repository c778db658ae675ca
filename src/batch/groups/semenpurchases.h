// The semen purchases: a purchase of a sire's straws from an agent, booked
// into his stock (header and flask/canister detail) and the supplier figures
// of that sire and agent together with its own record, in one write scope;
// a late delivery books the straws still outstanding the same way. Changing
// or deleting a purchase writes the purchase alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADCSS03A.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk::batch {

inline constexpr std::string_view SemenPurchasesBrowseProcedure = "BrwSemenPurchases";
inline constexpr std::string_view SemenPurchaseFormProcedure = "UpdSemenPurchases";
inline constexpr std::string_view LateDeliveryProcedure = "UpdSemenDeliveries";
inline constexpr std::string_view FlaskCanisterOptionProcedure = "ReqFlaskCanisterOption";

inline constexpr std::string_view NotAtPubertyText = "The Selected Animal has not reach Puberty yet ?";
inline constexpr std::string_view NoSemenAvailableQuestion =
    "There is not Semen Available for this\rAnimal from the selected Supplier....\r\r      Accept the Transaction";
inline constexpr std::string_view OverOrderedText = "The Semen Delivered cannot be more than the quantity Ordered";
inline constexpr std::string_view OverOutstandingText =
    "The Semen Delivered cannot be more than the quantity Outstanding";
inline constexpr std::string_view FuturePurchaseText = "The Purchase Date cannot be a date in the future";
inline constexpr std::string_view FutureDeliveryText = "The Delivery Date cannot be a date in the future";
inline constexpr std::string_view EarlierDeliveryText = "The Delivery Date cannot be before the previous Delivery date";
inline constexpr std::string_view MakeActiveQuestion =
    "This Sire is not marked as an Active Breeding Animal\r\r Must his Breeding Status be changed to 'Active'";
inline constexpr std::string_view OtherFlasksText =
    "\r\nThere are other Flask/Canister records for\r\nthis Animal other than the one supplied...";
inline constexpr std::string_view UseOtherFlaskQuestion =
    "There is other Flask/Canister records for this Animal\rDo you want to use one of them for this Purchase";
inline constexpr std::string_view EditPurchaseWarning =
    " Editing a previously record Purchase\rwill not alter the Semen Stock levels...\r\rThe Stock Levels as well as "
    "the Animal/Supplier\r  Statistics must be corrected manually !!!";
inline constexpr std::string_view DeletePurchaseWarning =
    "Deleting a previously record Purchase\rwill not alter the Semen Stock levels...\r\rThe Stock Levels as well as "
    "the Animal/Supplier\r  Statistics must be corrected manually !!!";
inline constexpr std::string_view SupplierGoneText =
    "The Semen Supplier record of this Sire and Agent no longer exists.\rThe late delivery cannot be booked:\r"
    "add the Supplier record again first.";
inline constexpr std::string_view HeaderGoneText =
    "The Semen Stock Header record of this Sire no longer exists.\rThe late delivery cannot be booked:\r"
    "add the Stock Header record again first.";

inline constexpr std::string_view StockOverflowText =
    "The Semen Stock of this Sire cannot hold the Straws Delivered:\rit would be more than 99,999.99 Straws.";
inline constexpr std::string_view SupplierOverflowText =
    "The Semen Supplier figures of this Sire and Agent cannot hold this Purchase:\r"
    "they would be more than their fields take.";

// The browse's rights: Access, Insert, Edit and Delete.
RightsList semenPurchaseRights();

// The sire of a purchase as the identity is left: a male, at puberty where
// his flock and breed name it. The refusal, or nothing.
std::optional<std::string> purchaseSireRefusal(DataContext& ctx, std::uint32_t sire, Date today);

// What the sire holds as a purchase names him: his header (its straw
// identity and colour) and his flask/canister details, counted up to two,
// with the only one's flask and canister.
struct PurchaseSireStock {
    bool header = false;
    std::string strawIdentity;
    std::string strawColour;
    int details = 0;
    std::string flask;
    std::string canister;
};
PurchaseSireStock purchaseSireStock(DataContext& ctx, std::uint32_t sire);

// The sire's detail in that flask and canister is on file.
bool flaskCanisterOnFile(DataContext& ctx, std::uint32_t sire, std::string_view flask, std::string_view canister);

// The supplier record of the sire and agent says no semen is available
// ("000"): a new purchase asks before it takes the agent.
bool noSemenAvailable(DataContext& ctx, std::uint32_t sire, std::uint32_t agent);

// The quantities' and dates' checks of the two forms: the warning, or nothing.
std::optional<std::string> deliveredRefusal(std::uint16_t ordered, std::uint16_t delivered);
std::optional<std::string> purchaseDateRefusal(Date purchase, Date today);
std::optional<std::string> lateDeliveryDateRefusal(Date delivery, Date previous, Date today);

// The option dialog's answers when the flask and canister typed are not the sire's.
enum class FlaskCanisterOption : std::uint8_t { ReEnter = 16, Create = 2, PickList = 4 };

// What a new purchase books beside its record: the straw identity and
// colour of a sire without a header, the flask and canister the straws go
// into (an existing detail of the sire, or a new one), and whether the user
// agreed to make an inactive sire active.
struct PurchaseBooking {
    std::string strawIdentity;
    std::string strawColour;
    std::string flask;
    std::string canister;
    bool makeActive = false;
};

// The purchase form's member. With a booking it inserts: its record check
// (the sire, the agent, the quantities and dates, the flask and canister)
// asks whether an inactive sire is to be made active before any scope
// opens, and the insert books the stock and the supplier figures and adds
// the purchase in one scope. Without one it changes the purchase alone.
FormMember semenPurchaseMember(std::shared_ptr<PurchaseBooking> booking = nullptr);

// A late delivery on a purchase as the form opened on it.
struct LateDelivery {
    std::int64_t purchase = 0;       // the purchase's row
    dict::ADSPU::Record asRead;      // the purchase as read then
    std::uint16_t straws = 0;        // delivered now
    Date date;                       // of this delivery
    std::string remarks;
    std::string flask;
    std::string canister;
};

// Why a late delivery cannot be booked on the purchase: its supplier
// record or its sire's stock header is gone. Nothing when it can.
std::optional<std::string> lateDeliveryRefusal(DataContext& ctx, const dict::ADSPU::Record& purchase);

// The late delivery's checks, then in one scope: the purchase as stored
// (another user's change meanwhile refuses, message 42, and `asRead` takes
// what is stored now), the stock, the supplier's outstanding figure and the
// purchase written. The logged-in user needs the browse's Access (asked of
// the session's access control; nobody logged in is refused). 0, or the
// refusal's code (told).
int bookLateDelivery(DataContext& ctx, AccessControl& access, LateDelivery& delivery);

}  // namespace vlk::batch
