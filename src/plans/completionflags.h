// The completion flags of a plan's work: each element (nutrition, health,
// general, feed stock, dispensary stock) is performed (1) or not done (2);
// each activity carries an over-all flag and one flag per kind, 0 while it
// has no element of that kind. The work is marked at three levels: the whole
// activity, one kind of it, or one element; each marking is one write scope
// that reads the activity and elements afresh, so that another user's
// marks are never written back over.
#pragma once

#include <cstdint>

#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::plans {

enum class ElementKind : std::uint8_t { Nutrition, Health, General, FeedStock, DispensaryStock };

inline constexpr std::uint8_t Performed = 1;
inline constexpr std::uint8_t NotDone = 2;

// The activity (plan, number) and every element of it set to `v`; each kind
// flag becomes `v` where the activity has elements of the kind, else 0.
// Plan 0 (nothing selected) or an activity gone meanwhile writes nothing.
void markActivity(DataContext& ctx, std::uint32_t plan, const Decimal& activity, std::uint8_t v);

// How many elements of `kind` the activity (plan, number) has.
unsigned elementCount(DataContext& ctx, ElementKind kind, std::uint32_t plan, const Decimal& activity);

// Every element of `kind` performed and its flag 1; the activity is
// performed when every kind that has elements is complete. An activity
// without elements of the kind is left as it is.
void markKindPerformed(DataContext& ctx, std::uint32_t plan, const Decimal& activity, ElementKind kind);
// Every element of `kind` not done, its flag and the activity's 2; without
// elements of the kind its flag becomes 0 and the activity keeps its flag.
void markKindNotDone(DataContext& ctx, std::uint32_t plan, const Decimal& activity, ElementKind kind);

// The element stored as `rowid` of its kind's table: performed, its kind
// flag 1 when the kind is now complete (else 2) and the activity performed
// when every kind is complete; not done, its kind flag and the activity 2.
// Rowid 0 (nothing selected) or an element gone meanwhile writes nothing.
void markElement(DataContext& ctx, ElementKind kind, std::int64_t rowid, std::uint8_t v);

}  // namespace vlk::plans
