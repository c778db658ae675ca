// The project plan header (UpdProjectPlanHeader) without its window: the
// plan as a member of the form kit whose insert stores the header and the
// copy of its template in one write scope (a failure leaves no plan), the
// copy itself (the template's activities dated from the start date, their
// elements, and for every order date a stock-control activity with the feed
// and dispensary the breeding group's animals need), and the plan's delete.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/formmember.h"

namespace vlk::dict::GUPPH {
struct Record;
}
namespace vlk::dict::GUPPP {
struct Record;
}

namespace vlk::plans {

inline constexpr std::string_view PlanHeaderProcedure = "UpdProjectPlanHeader";
inline constexpr std::string_view PlanBrowseProcedure = "BrwProjectPlan";
inline constexpr std::string_view StockControlDescription = "Stock Control Activity";
inline constexpr std::string_view NoTemplateText = "Please Select a Project Plan Template to base the new Plan Upon";

// "Access|Insert PPH Button|Edit PPH Button|Delete PPH Button|Insert PPD
// Button|Edit PPD Button|Delete PPD Button" under BrwProjectPlan; the plan's
// Insert, Edit and Delete are entries 2 to 4.
RightsList projectPlanRights();

// What the form keeps while it is open: the template chosen.
struct PlanHeaderState {
    std::uint32_t templateNumber = 0;
    std::string templateCode;
    std::string templateName;
};

// Choosing a template: the plan takes its type, follow-up option,
// percentage, order days and periods; the plan's code and name stay.
void takeTemplate(PlanHeaderState& state, dict::GUPPH::Record& plan, const dict::GUPPP::Record& chosen);
// Before the lookup opens: no template, and the order days and periods 0.
void forgetTemplate(PlanHeaderState& state, dict::GUPPH::Record& plan);

// The header's member. A new plan without a template is refused
// (NoTemplateText); its insert stores the header and copies the template in
// the same scope; a quantity more than a stock row holds refuses the whole
// insert with its message, and so does a stock-control activity for which
// no number is left (NumbersUsedUp) and a date no date field holds
// (DateOutOfRange). The refusal of a plan without a template goes to
// `templateField`, the form's field of the template.
FormMember planHeaderMember(std::shared_ptr<const PlanHeaderState> state, FieldId templateField = FieldId{-1});

// The copy of template `templateNumber` into the stored plan `plan`, inside
// the caller's write scope. A failed write ends the procedure; a quantity
// too large throws QuantityRefused, a stock-control activity without a
// number NumbersUsedUp, an activity or order date past 1801..9999
// DateOutOfRange.
void copyTemplate(DataContext& ctx, const dict::GUPPH::Record& plan, std::uint32_t templateNumber);

// What a stock-control activity is added for: the activity whose element
// orders the stock, and the template being copied, whose numbers stay kept
// for its activities still to come (0: none).
struct StockFor {
    std::uint32_t templateNumber = 0;
    Decimal activity;
    std::string description;
};

// No activity number is free for a stock-control activity: the text that
// tells it, naming the activity it was for.
class NumbersUsedUp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr std::string_view NumbersUsedUpCaption = "No Activity Number Left";

// An activity, or the order date of its stock, that the start date would put
// before 1 January 1801 or after 31 December 9999, the days a date holds:
// the text that tells it, naming the activity.
class DateOutOfRange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr std::string_view DateOutOfRangeCaption = "Date Out of Range";

// The stock-control activity of `plan` for `orderDate`: the one dated on it
// before the first activity from that date, else a new one numbered below
// that activity (its number 0.00 when the plan has no activity from that
// date). A number another activity already has, or that the template keeps,
// is never taken: the first free one above it below that activity, else the
// nearest free one below, else the nearest free one above that activity.
// With none free at all it throws NumbersUsedUp naming `serves.activity`
// (without one, the activity it had to come before).
Decimal GetStockControlActivity(DataContext& ctx, std::uint32_t plan, Date orderDate, const StockFor& serves = {});

}  // namespace vlk::plans
