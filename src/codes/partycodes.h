// The code tables of other parties: for each code of a dictionary's user
// table, the system's own code it stands for (a system code of a category
// within a breed, or under "ZZZZ" any three characters), and the copy of a
// dictionary's code rows into another dictionary's user tables of the same
// codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/isocopy.h"
#include "codes/systemcodes.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::codes {

inline constexpr std::string_view PartyCodeBrowse = "Brw3rdPartyUserTable";
inline constexpr std::string_view PartyCodeForm = "UpdDDUserTableDetailRecords";
inline constexpr std::string_view PartyCodeCopyProcedure = "Copy3rdPartyUserInformation";

inline constexpr std::string_view FreeCategory = "ZZZZ";

// The system-code categories and "ZZZZ" ("Not a System Code Category").
const std::vector<SystemCodeCategory>& partyCodeCategories();
// "The System Code Category: X is not valid" for a category outside that
// list; an empty one is refused without a word; nullopt for one in it.
std::optional<std::string> checkPartyCodeCategory(std::string_view category);

// The system code matched: its internal number (0 under "ZZZZ" and for a
// blank code), the code as stored and its description.
struct MatchedCode {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
};
// The code of `category` under the breed whose ICAR code is `icarBreed`
// (three blanks when no breed has it); nullopt when there is no such code.
std::optional<MatchedCode> matchSystemCode(DataContext& ctx, std::string_view category, std::string_view icarBreed,
                                           std::string_view code);
// The system breed of the first breed with that ICAR code, or three blanks.
std::string systemBreedOfIcarCode(DataContext& ctx, std::string_view icarCode);
// The name of the first breed with that ICAR code; nullopt when none has it.
std::optional<std::string> breedOfIcarCode(DataContext& ctx, std::string_view icarCode);

// The rows of `userTable`: the user table put in (with 0 the record keeps
// its own), the other party's code written with six digits and the system
// code's number looked up on every write; a code that matches no system code
// is refused with a warning.
FormMember partyCodeMember(std::uint32_t userTable);

// Adds each code row of the source's user tables under the destination's
// user table of the same code (a code the destination lacks is skipped). One
// transaction: a row that is there already refuses the copy, nothing changed.
CopyOutcome copyPartyCodes(DataContext& ctx, std::uint32_t source, std::uint32_t destination);

}  // namespace vlk::codes
