/*
 * Works out the proposed values of a health record from plain arguments: follow-up dates, the
 * position in a course, the default udder half and the cost of a dose. Nothing is kept between
 * calls and nothing is written; only treatmentCost reads stored records. Cases without an answer
 * give an empty date, an empty code or a zero cost instead of an error. The cost is worked out
 * first and then passed to treatmentCostRefusal, which tells whether the record can hold it.
 */
#include "health/followup.h"

#include <cmath>

#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02C.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// A twelfth of the year below: 365.25 / 12 = 30.4375.
constexpr double kDaysInMonth = 30.4375;
constexpr double kDaysInYear = 365.25;

// The whole span is rounded once, not period by period: one month is 30.4375 and gives 30 days,
// two are 60.875 and give 61.
std::int32_t days(double periods, double length)
{
    return static_cast<std::int32_t>(std::lround(periods * length));
}

}  // namespace

Date activityFollowUp(Date ailment, std::string_view units, std::uint16_t interval)
{
    if (ailment.isNull()) return {};
    const std::string_view unit = clip(units);
    if (unit == "D") return ailment.addDays(interval);
    if (unit == "W") return ailment.addDays(7 * interval);
    if (unit == "M") return ailment.addDays(days(interval, kDaysInMonth));
    if (unit == "Y") return ailment.addDays(days(interval, kDaysInYear));
    return {};
}

FollowUp treatmentFollowUp(Date date, Time time, std::string_view units, std::uint16_t interval)
{
    if (date.isNull()) return {};
    const std::string_view unit = clip(units);
    if (unit == "D") return {date.addDays(interval), time};
    if (unit == "W") return {date.addDays(7 * interval), time};
    if (unit == "M") return {date.addDays(days(interval, kDaysInMonth)), time};
    if (unit != "H") return {};
    // Counted from midnight in hundredths: whole days carry into the date.
    const std::int64_t since = (time.isNull() ? 0 : time.count() - 1) + std::int64_t{interval} * OneHour;
    // The count starts at 1 for midnight, so 1 comes off before the sum and goes back on here.
    // 22:00 is 7,920,000 hundredths; 4 hours add 1,440,000, making 9,360,000, which is one day of
    // 8,640,000 and 720,000 over, or 02:00. The sum is 64-bit because 65,535 hours would overflow
    // 32 bits.
    return {date.addDays(static_cast<std::int32_t>(since / Time::kHundredthsPerDay)),
            Time(static_cast<std::int32_t>(since % Time::kHundredthsPerDay) + 1)};
}

Course courseOf(std::uint32_t received, std::uint16_t repeats)
{
    // With 3 repeats, 2 received continues, 3 is the last application and 4 is completed.
    if (received < repeats) return Course::Continues;
    return received == repeats ? Course::LastApplication : Course::Completed;
}

std::string_view defaultUdderHalf(std::string_view category, std::string_view right, std::string_view left)
{
    if (clip(category) != "MAS") return "003";
    const bool rightMastitis = clip(right) == "M";
    const bool leftMastitis = clip(left) == "M";
    // Tested before the right half, so mastitis in both halves gives "003" as well.
    if (leftMastitis) return "003";
    return rightMastitis ? "001" : "";
}

Decimal treatmentCost(DataContext& ctx, std::uint32_t item, Date treated, const Decimal& dosage)
{
    const Decimal none = Decimal::fromUnits(0, 2);
    if (item == 0 || treated.isNull()) return none;
    auto purchases = ctx.access<GUDITP99>();
    purchases->clear();
    purchases.rec().DPENNUMB = item;
    purchases.rec().PURDATE = treated;
    purchases->setPosition(GUDIPZ::DPENNUMBPURDATEDK);
    // The read can run past the item's last matching purchase into another item's, so the number
    // is compared before the price is used.
    if (purchases->next() != 0 || purchases.rec().DPENNUMB != item) return none;
    return (dosage * purchases.rec().UNITPRICE).rounded(2);
}

std::optional<std::string> treatmentCostRefusal(const Decimal& cost)
{
    // The limit is asked of the table's own field, so the test follows its declaration; the figure
    // in the message is fixed text.
    if (fieldHolds(dict::ADMED01B::decl(), dict::ADMTS::TRTCOST, cost)) return std::nullopt;
    return "The Cost of this Dosage (" + std::string(trimmed(formatPicture(cost, "@n-15.2"))) +
           ") is more than\ra Treatment Cost can hold (99,999.99): give a smaller Dosage.";
}

}  // namespace vlk::health
