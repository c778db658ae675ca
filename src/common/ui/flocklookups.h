// The lookups over the breeds of a flock and the feeding, production and
// breeding groups. The protocol is that of lookupdefinition.h; true when the
// call completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// HDATA01B, the breeds of GBL:FLKNUMB; on completion the breed's GDATA01A
// record is in that table's buffer too.
bool SelFlockBreed(DataContext& ctx, QWidget* parent = nullptr);
// HDATA07A, HDATA06A, HDATA04A: every group.
bool SelFeedingGroup(DataContext& ctx, QWidget* parent = nullptr);
bool SelProductionGroup(DataContext& ctx, QWidget* parent = nullptr);
bool SelBreedingGroup(DataContext& ctx, QWidget* parent = nullptr);

}  // namespace vlk::common
