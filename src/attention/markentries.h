// SelDeselectAttListAnimals without its window: the entries of the ticked
// codes (of one flock's animals, or of all) marked for the full-detail print
// or unmarked, all in one write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "attention/categoryform.h"

namespace vlk::attention {

inline constexpr std::string_view kMarkProcedure = "SelDeselectAttListAnimals";

// The window's heading, action button and its tip for the mode (1 marks).
struct MarkTexts {
    std::string_view heading;
    std::string_view action;
    std::string_view tip;
};
MarkTexts markTexts(std::uint8_t mode);

// The action button: the warning to show (nothing written) when no option
// is ticked; else FULLPRNT becomes the mode on every chosen entry. On a
// window's worker its bar follows the entries read, then those marked, and
// a cancel met there leaves every mark as it was.
std::optional<std::string> markEntries(DataContext& ctx, const CategoryForm& form, std::uint8_t mode,
                                       WorkerProgress* progress = nullptr);

}  // namespace vlk::attention
