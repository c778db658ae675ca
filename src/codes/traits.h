// The three trait lists kept per breed (RSA BLUP, MACE BLUP and linear
// classification traits) as members of the form kit, with what guards their
// records: the refused breed "000", the gender an RSA trait must have, and
// the reference checks over the values the animals carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::codes {

enum class TraitKind { Rsa, Mace, Linear };

// The member of `kind`: table, form name, reference searches, delete
// questions, and the checks at OK (an RSA trait's gender, then the breed).
FormMember traitMember(TraitKind kind);

// The warning when the breed typed (numeric text as three digits) is "000".
std::optional<std::string> breedCodeRefusal(std::string_view typed);
inline constexpr std::string_view BreedZeroRefused = "The Breed Code \"000\" is not allowed";

// An RSA or linear trait number as stored: digits, eight of them with
// leading zeros; nullopt when the text is not a number that fits.
std::optional<std::string> storedTraitNumber(std::string_view typed);

// The reference checks: Referenced (its warning shown under "Warning") when
// an animal's value carries the trait.
// RSA and MACE values count only for animals of the trait's breed; a value
// whose animal is gone counts for none.
ReferenceResult ChkRSABlupTraitRefInt(DataContext& ctx, std::string_view breed, std::int64_t trait);
ReferenceResult ChkMACEBlupTraitRefInt(DataContext& ctx, std::string_view breed, std::int64_t trait);
// Any classification score of the trait counts, whatever the animal's breed.
ReferenceResult ChkLinearClassTraitRefInt(DataContext& ctx, std::string_view trait);

// The delete path of a trait: the logged-in user's right of the member's
// delete (its list names none today), its reference check on the stored
// record `rowid`, then the kit's question and delete.
Response deleteTrait(DataContext& ctx, AccessControl& access, TraitKind kind, std::int64_t rowid);

}  // namespace vlk::codes
