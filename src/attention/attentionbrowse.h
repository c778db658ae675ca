// BrwAttentionList without its window: the rights of its buttons, the 31
// filters of the filter dialog as conditions on the entries, the mark of one
// entry for the full-detail print, and the rules of the user entry form
// (UpdAttentionList) it opens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attention/attentioncodes.h"
#include "runtime/formmember.h"
#include "runtime/keysetcursor.h"

namespace vlk {
class DataContext;
}

namespace vlk::attention {

inline constexpr std::string_view kBrowseProcedure = "BrwAttentionList";
inline constexpr std::string_view kUserEntryProcedure = "UpdAttentionList";

// "Access|InsertBtn|EditBtn|DeleteBtn|BuildBtn|ClearBtn|PrintBtn", a refused
// button hidden.
RightsList attentionBrowseRights();
inline constexpr std::string_view kBuildRight = "BuildBtn";
inline constexpr std::string_view kClearRight = "ClearBtn";
inline constexpr std::string_view kPrintRight = "PrintBtn";

inline constexpr std::size_t kFilterCount = 31;

// One filter of the browse: its name, and the entries it keeps (those whose
// field equals the value).
struct EntryFilter {
    std::string_view name;
    FieldId field;
    std::uint32_t value;
};

// The options chosen in the filter dialog (1 chosen) and the animal of the
// last one, kept as long as the window.
struct BrowseFilters {
    std::array<std::uint8_t, kFilterCount> options{};
    std::uint32_t animal = 0;

    // Options 1 to 29 keep the entries of their code, 30 the user entries
    // (system code 0), 31 the entries of the animal; several keep only the
    // entries that pass them all.
    std::vector<EntryFilter> inForce(const CodeNumbers& codes) const;
    bool filtered() const;
};

// The filters in force as the list's conditions.
std::vector<CursorCondition> filterConditions(const std::vector<EntryFilter>& filters);

// Marks (1) or unmarks (0) the entry at `rowid`, or turns its mark over
// (nullopt); false when there is no such entry and nothing was written.
bool markEntry(DataContext& ctx, std::int64_t rowid, std::optional<std::uint8_t> mark);

// The user entry form. A number typed as the user code is read with three
// figures ("5" is "005").
std::string userCodeAsTyped(std::string_view typed);
// Only an animal in the flock (in-flock code "000" or "001") may be listed;
// one whose in-flock code cannot be read passes.
inline constexpr std::string_view kNotInFlockText =
    "Only Animals that are In the Flock can be attached to the Attention List";
bool mayBeListed(DataContext& ctx, std::uint32_t animal);
// A compiled entry (a system code set) takes only remarks from the form.
bool compiledEntry(std::uint16_t systemCode);

}  // namespace vlk::attention
