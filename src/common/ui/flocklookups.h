// The lookups over the breeds of a flock and the feeding, production and
// breeding groups, each a definition run as lookupdefinition.h says.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/selection/growthoperators.h"
#include "dictionary/generated/HDATA01B.h"
#include "ui/lookupdefinition.h"

class QWidget;

namespace vlk::common {

// HDATA01A, every flock, beside the breeds of the highlighted flock; on
// completion the breed highlighted there is in the HDATA01B and GDATA01A
// buffers (both cleared when the flock has none).
ui::LookupDefinition SelFlock();
// GUSER06A, every operator, beside the responsibilities of the highlighted
// one; on completion the responsibility highlighted there is in the GUSER06B
// and GDSCDE01 buffers (cleared when there is none).
ui::LookupDefinition SelFlockOperator();
// The operator an entry names: the identity typed, else the one chosen in
// SelFlockOperator (at once when `chooseAtOnce`, as F4 asks); none when
// neither gives one.
std::optional<FlockOperator> typedOrChosenOperator(DataContext& ctx, std::string_view typed, bool chooseAtOnce,
                                                   QWidget* parent);
// HDATA01B, the breeds of the flock of the call's context (GBL:FLKNUMB as
// the caller set it, in a call made on the globals); on completion the
// breed's GDATA01A record is in that table's buffer too.
ui::LookupDefinition SelFlockBreed();
// SelFlockBreed over the breeds of `flock`, whatever the context globals
// held (GBL:FLKNUMB is set to it): the breed chosen, nullopt when the user
// cancelled. A window's breed entry after its flock calls it so.
std::optional<dict::HDHBT::Record> chooseFlockBreed(DataContext& ctx, std::uint16_t flock, QWidget* parent);
// HDATA07A, HDATA06A, HDATA04A: every group.
ui::LookupDefinition SelFeedingGroup();
ui::LookupDefinition SelProductionGroup();
ui::LookupDefinition SelBreedingGroup();

}  // namespace vlk::common
