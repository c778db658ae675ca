// The coded fields of the master record form: for each, the table and
// category it is looked up in, its breed filter, the record field that keeps
// the code's number and what a blank code means; and the reads of a code by
// its number or by its text, which give blanks for a number no longer on file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "animals/masterrecord.h"
#include "animals/masterrecordlookups.h"

namespace vlk::animals {

enum class CodeTable : std::uint8_t { System, User, ProductionGroup, FeedingGroup, BreedingGroup };
enum class BreedFilter : std::uint8_t { AllBreeds, Parameters };
// What leaving a blank code does.
enum class BlankCode : std::uint8_t {
    LookedUpIfRequired,  // nothing unless the control is required
    Becomes000,
    Becomes999,
    ClearedUnlessNumber,  // a blank, zero or non-numeric code clears the pair
    Cleared,
};

struct CodeMember {
    Control control;
    CodeTable table;
    std::string_view category;
    BreedFilter breed;
    BlankCode blank;
    bool digitsMadeThree;  // "7" is looked up as "007"
    CodeText MasterLocals::*text;
    std::uint32_t (*number)(const dict::ADAMD::Record&);
    void (*setNumber)(dict::ADAMD::Record&, std::uint32_t);
};

std::span<const CodeMember> codeMembers();
const CodeMember* codeMember(Control control);
Lookup lookupOf(CodeTable table);
// The breed the member's codes are kept for: "000" or the parameters' breed.
std::string breedFilterOf(const CodeMember& member, const MasterRecord& form);

struct CodeFound {
    std::uint32_t number = 0;
    std::string code;  // without trailing blanks
    std::string description;
};

// By number; nullopt for 0 or a number no longer on file.
std::optional<CodeFound> codeByNumber(DataContext& ctx, CodeTable table, std::uint32_t number);
// By category, breed and code (groups by code alone); nullopt when none.
std::optional<CodeFound> codeByText(DataContext& ctx, CodeTable table, std::string_view category,
                                    std::string_view breed, std::string_view code);

// "7" -> "007"; any other text as it is.
std::string threeDigits(std::string_view code);

}  // namespace vlk::animals
