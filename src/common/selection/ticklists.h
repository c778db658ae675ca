// What the multiple-selection windows copy into work table 9 when they open,
// and how their ticked rows reach the global selection queue at OK. The
// ticking between the two is the window kit's.
//
// Each fill empties work table 9 and the window's queue (so a cancelled
// window leaves its queue empty, never the previous choice) and adds one
// unticked row per candidate in one transaction. Each queue function reads
// the ticked rows and appends their keys to the queue, in the order the
// window's family gives. Ticked rows that cannot be read store nothing: the
// queue stays empty, a remembered choice stays as it was, and the window's
// procedure ends with the read's error (UnreadTicksStep, UnreadTicksMessage).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace vlk {
class DataContext;
class TableManager;
}

namespace vlk::common {

// SelMultipleWhereIsAnimal: the "WIA" user codes into GQU.WISA, in code order.
void fillWhereIsAnimalRows(DataContext& ctx);
void queueWhereIsAnimal(DataContext& ctx);

// SelMultipleUserComments: the "BLK" user codes into GQU.UCDC, in code order.
void fillUserCommentRows(DataContext& ctx);
void queueUserComments(DataContext& ctx);

// SelMultipleSystemCodes and SelMultipleVetVisitCodes: system codes of a
// category and breed (the vet-visit window: eight "ATTC" codes) into
// GQU.SCDC in tick priority (WRK9:SELPRIORITY, numbered by the kit).
void fillSystemCodeRows(DataContext& ctx, std::string_view category, std::string_view breed);
void fillVetVisitCodeRows(DataContext& ctx);
void queueSystemCodesByPriority(DataContext& ctx, std::string_view procedure);

// SelMultipleCancellationReasons: the category's codes of every breed but
// "000" into GQU.SCDC, in the order they were listed.
void fillCancellationReasonRows(DataContext& ctx, std::string_view category);
void queueCancellationReasons(DataContext& ctx);

// SelMultipleFlockNumbers: every flock, the system parameters' current flock
// ticked; into GQU.FLKNO in flock-number order.
void fillFlockRows(DataContext& ctx);
void queueFlocks(DataContext& ctx);

// SelMultipleDispensaryItem: the items whose repeat unit occurs in
// `repeatUnits` ("|N|H|D|W|M|Y|"); into GQU.DPITEM in code order.
void fillDispensaryItemRows(DataContext& ctx, std::string_view repeatUnits);
void queueDispensaryItems(DataContext& ctx);

// SelMultipleProductionGroups and SelMultipleFeedingGroups. A category
// beginning with "$" or "#" pre-ticks the groups confirmed last time for it;
// "DTS" with a flock pre-ticks the flock's default steam-up groups (flock 0:
// any flock's). OK replaces the remembered choice of such a category and
// fills GQU.PGRP / GQU.FGRP, in one transaction.
void fillProductionGroupRows(DataContext& ctx, std::optional<std::uint16_t> flock, std::string_view category);
void queueProductionGroups(DataContext& ctx, std::string_view category);
void fillFeedingGroupRows(DataContext& ctx, std::string_view category);
void queueFeedingGroups(DataContext& ctx, std::string_view category);

// The number of ticked rows of work table 9 ("Selected Records .:"); rows
// that cannot be read end `procedure` as forEachTickedRow does.
std::int64_t countTickedRows(DataContext& ctx, std::string_view procedure);

// Each ticked row (the WRK09TAB buffer holding it), in the order they were
// added.
void forEachTickedRow(DataContext& ctx, std::string_view procedure,
                      const std::function<void(const TableManager& row)>& each);
// The rows the fill ticked already, for the window to show ticked as it opens.
std::vector<std::int64_t> tickedRowids(DataContext& ctx, std::string_view procedure);

// Where a tick list's procedure ends when its rows cannot be read: a list
// read in part would store its other rows as unticked.
inline constexpr std::uint16_t UnreadTicksStep = 3;
inline constexpr std::string_view UnreadTicksMessage = "Unable to Read Work Table record";

}  // namespace vlk::common
