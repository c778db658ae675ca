// The breed composition view of one animal (ViewBreedComposition) without
// its window: the stored breed shares of the animal and of its fourteen
// ancestors over three generations, each panel with the ancestor's identity
// and its shares in breed-code order. It computes nothing and writes
// nothing; it keeps the animal it was opened for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/animal/ancestors.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::animals {

inline constexpr std::string_view BreedCompositionProcedure = "ViewBreedComposition";

// The panels' captions, position 1 (the animal) to 15.
std::string_view compositionCaption(std::size_t position);

struct CompositionLine {
    std::string breedName;
    Decimal percentage = Decimal::fromUnits(0, 4);
    std::string breedCode;
};
struct CompositionPanel {
    std::uint32_t animal = 0;
    std::string identity;   // blank where the ancestor is not on file
    std::vector<CompositionLine> lines;
};
struct BreedCompositionView {
    std::string caption;
    std::array<CompositionPanel, common::kPedigreePositions> panels;
};

// The view of `animal`; nullopt silently for animal 0, and, told, when the
// animal cannot be read. A share whose breed is not on file ends the
// procedure.
std::optional<BreedCompositionView> ViewBreedComposition(DataContext& ctx, std::uint32_t animal, UserPort& port);

}  // namespace vlk::animals
