// The ISO data dictionaries that other parties exchange data by (GDATA07A
// with its senders GDATA06A, table groups GDATA07C, units GDATA07D, field
// types GDATA07E, user tables GDATA07F and items GDATA07B): their members of
// the form kit and the rules of the item form, without windows.
//
// Every record but the header carries its dictionary's number, and every
// kind is numbered across all dictionaries (highest + 1 inside the inserting
// write scope). The relations keep a dictionary while anything of it is left
// and a group, unit, type or user table while an item uses it; deletes ask
// only the short question.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::codes {

FormMember isoDictionaryMember();
FormMember isoSenderMember();
FormMember isoTableGroupMember();
FormMember isoUnitMember();
FormMember isoFieldTypeMember();
FormMember isoUserTableMember();
FormMember isoItemMember();

// The dictionary's code, version and description as the forms show them
// above their fields; nullopt when it is not there.
struct DictionaryHeading {
    std::string code;
    std::string description;
    std::string version;
};
std::optional<DictionaryHeading> dictionaryHeading(DataContext& ctx, std::uint32_t dictionary);

// An item number as stored: digits only, eight of them with leading zeros
// ("123" -> "00000123"); nullopt for anything else, more than eight digits
// included.
std::optional<std::string> itemNumberText(std::string_view typed);
inline constexpr std::string_view ItemNumberNotNumeric = "The DDI Number must be Numeric";

// A user table code as stored: digits get six with leading zeros ("7" ->
// "000007"); other text stays as typed, without blanks around it.
std::string userTableCodeText(std::string_view typed);
// An item's user-table field left empty or at 0 means no user table.
bool noUserTable(std::string_view typed);

// The four records an item links to, each of one dictionary.
enum class ItemLink { TableGroup, Unit, FieldType, UserTable };

struct LinkedRecord {
    std::uint32_t number = 0;   // the internal number the item stores
    std::string code;           // the group's name, the unit's, type's or user table's code
    std::string detail;         // the unit's formula, the user table's description
};

// The record of `link` with `code` in dictionary `dictionary` (read through
// the alias, so the lists' buffers stay), or nullopt.
std::optional<LinkedRecord> findLinked(DataContext& ctx, ItemLink link, std::uint32_t dictionary, std::string_view code);
// The record an item's link number names; nullopt for 0 or a record not there.
std::optional<LinkedRecord> linkedByNumber(DataContext& ctx, ItemLink link, std::uint32_t number);
// The record of `link` in its main buffer, as a completed lookup leaves it.
LinkedRecord chosenLinked(DataContext& ctx, ItemLink link);

inline constexpr std::string_view IsoDictionaryBrowse = "BrwISODataDictionary";
inline constexpr std::string_view IsoCopyProcedure = "CopyDataDictionaryInformation";
inline constexpr std::string_view IsoPrintProcedure = "PrintDataDictionaryTable";

}  // namespace vlk::codes
