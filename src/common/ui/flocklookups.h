// The lookups over the breeds of a flock and the feeding, production and
// breeding groups, each a definition run as lookupdefinition.h says.
#pragma once

#include <optional>
#include <string_view>

#include "common/selection/growthoperators.h"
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
// HDATA01B, the breeds of GBL:FLKNUMB; on completion the breed's GDATA01A
// record is in that table's buffer too.
ui::LookupDefinition SelFlockBreed();
// HDATA07A, HDATA06A, HDATA04A: every group.
ui::LookupDefinition SelFeedingGroup();
ui::LookupDefinition SelProductionGroup();
ui::LookupDefinition SelBreedingGroup();

}  // namespace vlk::common
