// The buyers and the seller of a history transaction (UpdBuyerInformation,
// UpdSellerInformation) without their windows. A buyer or seller row has no
// key of its own (two rows may hold the same values), so a change or delete
// names its row by the row id the list gave it and exactly that row changes.
//
// An animal may pass to several co-owners or users at once (transfer codes
// "002" and "003"), all with the same transfer code, one of them the
// primary owner; any other transfer code has a single buyer, who is the
// primary owner. The seller form is the simpler twin: no primary owner and
// no co-owner rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "animals/historytransaction.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"

namespace vlk::animals {

inline constexpr std::string_view BuyerProcedure = "UpdBuyerInformation";
inline constexpr std::string_view SellerProcedure = "UpdSellerInformation";

inline constexpr std::string_view NotASaleText =
    "The History Header record is not a \"Test Station\", \"Sold\" or \"Culled\" Transaction...\r\rBuyer "
    "Particulars are Applicable only to these Cancellation codes";
inline constexpr std::string_view NotAPurchaseText =
    "The History Header record is not a 'Bought' Transaction...\r\rSeller Particulars are Applicable only to this "
    "Cancellation code";
inline constexpr std::string_view SameTransferCodeText =
    "The Transfer Code for all the Co-Owner/User\rTransactions must all be the same code...";
inline constexpr std::string_view SingleBuyerText = "There can be only own Buyer for the Selected Transfer Code";
inline constexpr std::string_view PrimaryPriceText =
    "Enter the total Selling Price on the record of the Primary Buyer";
inline constexpr std::string_view OnePrimaryOwnerText =
    "\"One\" of the Co-Owners/Users must be marked as the Primary Owner\r\rHis particulars will be used by the "
    "Electronic Notification Function...";

enum class Party : std::uint8_t { Buyer, Seller };

// The controls a rule puts the focus on.
enum class PartyControl : std::uint8_t { None, TransferCode, PartyCode };

using PartyOutcome = Outcome<PartyControl>;

struct PartyForm {
    Party party = Party::Buyer;
    Request request = Request::Insert;
    std::uint32_t HISNUMB = 0;
    std::int64_t rowid = 0;                 // the stored row of a change
    dict::ADBUY::Record buyer{};            // the row, for a buyer
    dict::ADSEL::Record seller{};           // the row, for a seller
    dict::ADBUY::Record buyerAsRead{};
    dict::ADSEL::Record sellerAsRead{};
    std::string TRFCODE, TRFDESC;           // the transfer code as shown
    std::string partyCode, partyName;       // LOC:BUYERCODE, LOC:BUYERNAME (or the seller's)
    bool primaryLocked = false;             // the primary-owner box of a single buyer
    std::string caption;

    bool inserting() const { return request == Request::Insert; }
    std::uint16_t transferCode() const { return party == Party::Buyer ? buyer.TRFCODE : seller.TRFCODE; }
};

// The form on a new row of transaction `number` or on its stored row
// `rowid`, for the animal the browse shows. Nullopt, told, when the
// transaction, its code, the animal or the row cannot be read, or the
// transaction takes no buyers (sellers); silently for transaction 0.
std::optional<PartyForm> openParty(DataContext& ctx, Party party, Request request, std::uint32_t number,
                                   std::int64_t rowid, std::uint32_t animal, UserPort& port);

// The transfer code as typed (blank "000", digits made three) or as chosen
// in its selection list (nullopt: cancelled, cleared). A single buyer's code
// makes the buyer the primary owner, the box locked.
PartyOutcome acceptTransferCode(DataContext& ctx, PartyForm& form, std::string_view typed);
PartyOutcome chooseTransferCode(DataContext& ctx, PartyForm& form, std::optional<std::uint16_t> number);
// The buyer's (seller's) code as typed or the record chosen in its list.
PartyOutcome acceptPartyCode(DataContext& ctx, PartyForm& form, std::string_view typed);
PartyOutcome choosePartyCode(DataContext& ctx, PartyForm& form, std::optional<std::uint32_t> number);

// OK's checks, told before anything is written: both codes required; the
// co-owners' one transfer code over the transaction's other rows (the row
// being edited left out), and a new single buyer's being alone; a price on
// a row other than the primary owner's is cleared, told.
PartyOutcome partyOkChecks(DataContext& ctx, PartyForm& form, UserPort& port);

// OK's write in one write scope: the new row, or the stored row `rowid`
// while it still holds what was read (message 42 otherwise). 0 when
// written; afterwards co-owners without exactly one primary owner are
// warned about.
int saveParty(DataContext& ctx, PartyForm& form, std::string_view login, UserPort& port);

// The delete request of the stored row `rowid`, with the logged-in user's
// right of the history browse's buyer (seller) delete entry, after its
// question: that row alone goes.
Response deleteParty(DataContext& ctx, AccessControl& access, Party party, std::int64_t rowid, UserPort& port);

}  // namespace vlk::animals
