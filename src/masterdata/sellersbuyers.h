// The sellers and buyers of sheep as members of the form kit, numbered inside
// the write and guarded by the animal history that names them; and what the
// master lists of companies share (their number failure, their delete
// questions).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "common/numberingfailure.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {


// "Did you make sure that the <thing> is NOT\rReferenced in one of the other
// Data Sets...?" and the short question after it.
std::string severalDataSetsQuestion(std::string_view thing);

// The question the sellers' delete asks after "Confirm Delete...".
inline constexpr std::string_view SellerSecondDeleteQuestion =
    "Are you sure you want to delete the highlighted record?";

FormMember sellerMember();
FormMember buyerMember();

ReferenceResult ChkSellerRefInt(DataContext& ctx, std::uint32_t number);
ReferenceResult ChkBuyerRefInt(DataContext& ctx, std::uint32_t number);

// The buyer's member number is blank or digits (trailing blanks ignored):
// nullopt, or the warning that refuses it.
std::optional<std::string> buyerMemberRefusal(std::string_view typed);
inline constexpr std::string_view BuyerMemberNotNumeric = "The Buyer Member Number must be Numeric";

}  // namespace vlk::masterdata
