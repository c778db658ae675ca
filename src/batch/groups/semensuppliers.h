// The sires' semen suppliers as a member of the form kit: one record per
// sire and agent with the purchase totals, the prices and the availability,
// kept by hand where a purchase was edited or deleted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/formmember.h"

namespace vlk::batch {

inline constexpr std::string_view SemenSuppliersBrowseProcedure = "BrwSemenSuppliers";
inline constexpr std::string_view SemenSuppliersFormProcedure = "UpdSemenSuppliers";
inline constexpr std::string_view SemenAvailabilityCategory = "SEMC";
inline constexpr std::string_view DefaultSemenAvailability = "001";

// The browse's member: a male sire, an availability code, and a record
// once per agent and sire (the table's key says so).
FormMember semenSupplierMember();
// The form's rights: Access and the four figures a user may be kept from
// changing.
RightsList semenSupplierFormRights();

// The average price per straw when both the cost and the straws purchased
// are not 0, to the nearer hundredth; otherwise nothing, and the average
// kept stands.
std::optional<Decimal> averageSemenPrice(const Decimal& cost, const Decimal& purchased);

// The availability code as typed is looked up: a blank one is "000", a
// number has three digits ("2" is "002").
std::string semenAvailabilityCode(std::string_view typed);

// An availability code of the flock's codes: its number and description,
// or nothing when there is no such code. A blank code is "000".
struct SemenAvailability {
    std::uint16_t number = 0;
    std::string code;
    std::string description;
};
std::optional<SemenAvailability> semenAvailability(DataContext& ctx, std::string_view code);

}  // namespace vlk::batch
