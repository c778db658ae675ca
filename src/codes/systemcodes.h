// The system codes as a member of the form kit: the category list the form
// offers, the category check, and the reference searches that keep a code
// the current data set still uses from being deleted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/formmember.h"

namespace vlk::codes {

struct SystemCodeCategory {
    std::string code;          // "COLC"
    std::string description;   // "Colour Codes"
};

// The 37 categories, sorted by code.
const std::vector<SystemCodeCategory>& systemCodeCategories();
// The category's description, or nullopt when the text (clipped) is none of them.
std::optional<std::string> systemCodeCategory(std::string_view category);

// The warning for a category outside the list; nullopt for one in it. An
// empty category is refused without a word.
std::optional<std::string> checkSystemCodeCategory(std::string_view typed);

inline constexpr std::string_view SystemCodeSeveralDataSetsQuestion =
    "Did you make sure that the System Code is NOT\rReferenced in one of the other Data Sets...?"
    "\r\rAre you sure you want to delete the highlighted record?";

// The searches for a code of `category`, in the order they run: none for
// MORC and for a category outside the list.
std::vector<ReferenceSearch> systemCodeReferences(std::string_view category);

// The tables that name a code by its number, through a relation that forbids
// its delete, which none of the categories' searches reads: a number names
// one code whatever its category, so these run after the category's own,
// MORC's and a category's outside the list included.
std::vector<ReferenceSearch> systemCodeNumberReferences();

// Numbered through GDSCDE99, guarded by the searches of its category, asking
// about the other data sets when there are several.
FormMember systemCodeMember();

}  // namespace vlk::codes
