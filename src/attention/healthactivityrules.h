// The tests of the health-activity rules, each narrowing the due period it
// is given to the days on which the animal meets it.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::attention {

// The months an activity may not be given, anchored in each year the window
// touches, cut from the window into the due period; true when they cover it
// whole.
bool ApplyExcludedMonths(int first, int last, Date start, Date end, Date& dueStart, Date& dueEnd);
// The months it may be given that touch the window, clipped to it; false when
// none does.
bool ApplyIncludedMonths(int first, int last, Date start, Date end, Date& periodStart, Date& periodEnd);

// The treatment group (1..17) of a "TRGC" code number, 0 for none.
int GetTreatmentGroupKind(DataContext& ctx, std::uint16_t treatmentGroup);
bool HealthActivityDone(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::uint32_t activity,
                        std::string_view repeatCategory);
bool CheckActivitySpecies(DataContext& ctx, std::string_view breed, std::uint8_t species);
bool CheckActivityAge(std::uint16_t minimum, std::uint16_t maximum, Date birth, std::string_view unit, Date& dueStart,
                      Date& dueEnd);
// Base plus minimum to base plus maximum days against the due period: the
// days lactating from the last lambing, the days in lamb from conception.
bool CheckDaysSpan(std::uint16_t minimum, std::uint16_t maximum, Date base, Date& dueStart, Date& dueEnd);
bool CheckDaysInLamb(DataContext& ctx, std::uint16_t minimum, std::uint16_t maximum, std::uint32_t animal,
                     std::uint16_t lactation, Date& dueStart, Date& dueEnd);
bool CheckConditionScore(DataContext& ctx, const Decimal& minimum, const Decimal& maximum, std::uint32_t animal);

}  // namespace vlk::attention
