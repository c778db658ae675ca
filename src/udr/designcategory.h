// What the report design forms share: the report category as a system code
// of category "UDRC" (breed "000"), typed as its three-digit code and stored
// as its internal number, and the control lists of the two design browses,
// whose entries guard the forms' writes whichever window runs them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

inline constexpr std::string_view CategoryCodes = "UDRC";
inline constexpr std::string_view CategoryBreed = "000";

struct CategoryCode {
    std::uint16_t number = 0;   // GDSCD:SCNUMBER
    std::string code;           // "001"
    std::string description;
};

// Typed text as the category's code: numeric text gets three digits.
std::string categoryCodeOf(std::string_view typed);
// The category of code `code`, or of internal number `number`; nullopt when
// the system codes hold none.
std::optional<CategoryCode> findCategory(DataContext& ctx, std::string_view code);
std::optional<CategoryCode> categoryNumbered(DataContext& ctx, std::uint16_t number);
// Whether the category has reports of its own: "001" to "029".
bool operational(std::string_view code);

// The layout browse's control list: Access and the header's three buttons.
inline constexpr std::string_view LayoutBrowseProcedure = "BrwGenUserDefReports";
RightsList layoutRights();
// The selection browse's: Access, the header's three buttons and the
// conditions' three.
inline constexpr std::string_view SelectionBrowseProcedure = "BrwGenUserDefSelections";
RightsList selectionRights();
RightsList conditionRights();

}  // namespace vlk::udr
