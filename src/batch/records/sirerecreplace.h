// The sire recommendation batch's search and replace without its window:
// one recommended sire replaced by another (or removed) in the ticked
// choices of every work row, each changed row flagged for a species or
// inbreeding finding and marked for posting, then the gaps closed. The rows
// are written in blocks of 256, each committed on its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view ReplaceSireProcedure = "SearchReplaceRecommendedSire";
inline constexpr std::string_view ReplaceSireCaption = "Search and Replace a Recommended Sire";
inline constexpr std::string_view NoChoiceTickedText = "Please Select at Least One of the Recommendation Occurrence Options";
inline constexpr std::string_view NotMaleSireText = "The Selected Sire is not a Male Animal";
inline constexpr std::string_view NoWorkRowsText =
    "There is not any Work File Records to Search and Replace!\r\rCompile a List of Animals with Sire "
    "Recommendations First.";

// A sire as the window holds him; number 0 is none.
struct ChosenSire {
    std::uint32_t number = 0;
    std::string identity;
    std::string name;
    std::string breed;
};

struct SireReplacement {
    std::array<bool, 4> choices{true, true, true, true};
    ChosenSire search;
    ChosenSire replacement;
};

// The male of that identity (the first that holds it): nullopt when there is
// none (the lookup is to open); a sire who is not male is refused with
// NotMaleSireText.
struct SireFound {
    std::optional<std::string> refusal;
    ChosenSire sire;
};
std::optional<SireFound> findSire(DataContext& ctx, std::string_view identity);
SireFound sireOf(DataContext& ctx, std::uint32_t animal);

// Replace's guard; and the question when no replacement sire is chosen.
std::optional<std::string> replacementRefusal(const SireReplacement& r);
std::string clearAllQuestion(const SireReplacement& r);

// The replacement pass and the gap closing; `progress` gets 0 to 255. The
// rows changed.
std::uint32_t replaceRecommendedSire(DataContext& ctx, const SireReplacement& r,
                                     const std::function<void(int)>& progress = {});

}  // namespace vlk::batch
