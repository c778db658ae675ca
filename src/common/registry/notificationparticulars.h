// What the registry notifications and the sold-to-feedlot export need besides
// the translated codes: registry breed codes, a litter-mate's gender, the
// flock's prefix or suffix on a date, parents' particulars, blood-typing
// numbers and the feedlot's own codes.
//
// Each reads through an alias in the caller's context and ends the procedure
// (GLOBALERRORHANDLER, halt 1) when a record it cannot do without is missing.
// Codes come back blank-padded to their width; texts taken from records come
// back without leading or trailing blanks, empty when blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The registry's breed code of `breed`, or of `fallback` when `breed` is
// blank; the breed's species code on request.
std::string GetProgenyBreedCode(DataContext& ctx, std::string_view fallback, std::string_view breed,
                                std::string* species = nullptr);

// The gender of a litter-mate whose gender differs from the lamb's, else the
// lamb's own; 0 when the lamb's notification is missing.
std::uint16_t GetSiblingGender(DataContext& ctx, Date lambingDate, std::uint32_t dam, std::uint32_t notification);

// The flock and breed's prefix or suffix valid on `date` (at most 18
// characters); empty when none is. `identity` only names the animal in the
// error message.
std::string GetFlockPrefixSuffix(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                 std::string_view identity, Date date);

// A parent's registration number as ten digits (ten zeros when it is not a
// number, ten "#" when it has more than ten digits), with name and identity
// number on request; all empty for animal 0.
std::string GetAnimalCredentials(DataContext& ctx, std::uint32_t animal, std::string* name = nullptr,
                                 std::string* identity = nullptr);

// The DNA or blood-typing number, at most ten characters; empty for animal 0.
std::string GETANIMALDNABLOODTYPING(DataContext& ctx, std::uint32_t animal);

// The registry's two-digit code of a lactation-termination reason; `count`
// tells the three age-dependent reasons apart.
std::string GetVozeLactTerReason(DataContext& ctx, std::uint16_t reason, std::uint16_t count);

// The feedlot's two-character codes: empty for no gender (0) or a blank
// breed, two blanks for one the feedlot has no code for.
std::string GetFLotGender(DataContext& ctx, std::uint16_t gender);
std::string GetFLotBreed(std::string_view breed);

}  // namespace vlk::common
