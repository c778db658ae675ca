// Breeds, GS1 species codes and the links between the two kinds of species
// code: the members' definitions and their rules, without windows.
//
// A breed in use anywhere in the current data set or the program folder
// cannot be deleted; ChkBreedCodeRefInt finds the first use in a fixed order
// and tells it. An application species code is a "SPEC" system code of breed
// "000"; the all-species code "000" and GS1 code 0 only go together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::codes {

inline constexpr std::string_view SpecieCategory = "SPEC";
inline constexpr std::string_view AllBreeds = "000";
inline constexpr std::string_view AllSpecies = "000";
// What a new breed's species entry starts with.
inline constexpr std::string_view FirstSpecieEntry = "002";

// The species browses' control list names its buttons so.
inline constexpr std::string_view SpeciesInsertEntry = "Insert Button";
inline constexpr std::string_view SpeciesEditEntry = "Edit Button";
inline constexpr std::string_view SpeciesDeleteEntry = "Delete Button";

FormMember breedCodeMember();
FormMember gs1SpecieCodeMember();
FormMember appSpecieCodeMember();

// Looks for the breed `breed` (ICAR code `icar`) in every table that names a
// breed; the first use found is told under "Warning" and answers Referenced.
ReferenceResult ChkBreedCodeRefInt(DataContext& ctx, std::string_view icar, std::string_view breed);

// The delete of the stored breed `rowid`: the reference check, the question
// (about the other data sets when there are several) and the delete.
Response deleteBreedCode(DataContext& ctx, std::int64_t rowid);

// The species entry as it is accepted: digits (or nothing) with three digits
// ("" -> "000", "2" -> "002"); nullopt when it is not numeric.
std::optional<std::string> specieEntryCode(std::string_view text);
// The warning for an entry that is not numeric.
std::string notNumericSpecieWarning(std::string_view text);

// A "SPEC" system code of breed "000".
struct SpecieCode {
    std::uint16_t number = 0;
    std::string code;
    std::string description;
};
std::optional<SpecieCode> findSpecieCode(DataContext& ctx, std::string_view code);
std::optional<SpecieCode> findSpecieNumber(DataContext& ctx, std::uint16_t number);
// The description of a GS1 species code, nullopt when there is none.
std::optional<std::string> findGs1SpecieCode(DataContext& ctx, int code);

// Why a link of the application species `appCode` with GS1 code `gs1` may
// not be saved, or nullopt.
std::optional<std::string> specieLinkRefusal(std::string_view appCode, int gs1);

}  // namespace vlk::codes
