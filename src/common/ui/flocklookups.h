// The lookups over the breeds of a flock and the feeding, production and
// breeding groups. The protocol is that of lookupdefinition.h; true when the
// call completed.
#pragma once

#include "ui/lookupdefinition.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// HDATA01A, every flock, beside the breeds of the highlighted flock; on
// completion the breed highlighted there is in the HDATA01B and GDATA01A
// buffers (both cleared when the flock has none).
bool SelFlock(DataContext& ctx, QWidget* parent = nullptr);
// GUSER06A, every operator, beside the responsibilities of the highlighted
// one; on completion the responsibility highlighted there is in the GUSER06B
// and GDSCDE01 buffers (cleared when there is none).
bool SelFlockOperator(DataContext& ctx, QWidget* parent = nullptr);
ui::LookupDefinition flockOperatorLookup();
// HDATA01B, the breeds of GBL:FLKNUMB; on completion the breed's GDATA01A
// record is in that table's buffer too.
bool SelFlockBreed(DataContext& ctx, QWidget* parent = nullptr);
// HDATA07A, HDATA06A, HDATA04A: every group.
bool SelFeedingGroup(DataContext& ctx, QWidget* parent = nullptr);
bool SelProductionGroup(DataContext& ctx, QWidget* parent = nullptr);
// Their lists, for a form's code field.
ui::LookupDefinition feedingGroupLookup();
ui::LookupDefinition productionGroupLookup();
bool SelBreedingGroup(DataContext& ctx, QWidget* parent = nullptr);

}  // namespace vlk::common
