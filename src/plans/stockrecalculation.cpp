/*
 * Works out the stock requirements of an existing plan again from the elements that use the stock.
 * recalculateStockRequirements reads the header and breeding group, derives the head counts once,
 * and runs `recalculate` for feed and for dispensary on each stock-control activity. FeedRows and
 * DispensaryRows supply the tables, keys and quantity formula of their kind. Existing stock rows
 * get a new STOCKREQ; no rows are added or removed. The work shares one write scope, so a refused
 * quantity leaves the whole plan unchanged.
 */
#include "plans/stockrecalculation.h"

#include <string>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/GUSER20H.h"
#include "dictionary/generated/GUSER20I.h"
#include "dictionary/generated/HDATA04A.h"
#include "plans/headcounts.h"
#include "plans/planheader.h"
#include "reports/plans/planstocksummary.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// The two tables written here; the others are just read.
constexpr std::string_view kStockTables = "ZGUSER20F,ZGUSER20G";

// The rows, associations and elements of each kind of stock, and what a
// consuming element adds.
struct FeedRows {
    using Row = ZGUSER20F;
    using Link = ZGUSER20H;
    using Element = ZGUSER20C;
    // The three keys are used to different depths: plan and activity select the stock rows, plan,
    // activity and item range over the associations, and all three fetch a single element.
    static constexpr KeyId rowKey = GUNSCZ::PROJACTNUMBK;
    static constexpr KeyId linkKey = GUANAZ::PROJACTMATNUMBK;
    static constexpr KeyId elementKey = GUPPNZ::PROJACTMATNUMBK;
    static constexpr DecimalSpec spec = FeedStockSpec;
    // The decimal places the sum starts with, 0.000 for feed.
    static constexpr int places = 3;
    static constexpr const char* what = "Feeding Material ";
    static constexpr const char* unit = "Kg";
    static constexpr std::uint16_t step = 66;
    static constexpr const char* message = "Unable to Update Nutrition Stock Required Record";
    static std::uint32_t item(const auto& r) { return r.MATNUMB; }
    static void setItem(auto& r, std::uint32_t n) { r.MATNUMB = n; }
    static std::string code(DataContext& ctx, std::uint32_t n) { return common::GetExtFeedingMaterial(ctx, n); }
    // Uses the same calculation as Copy::copyNutrition, so a change to either must be made in
    // both, or a recalculation would alter quantities that nothing else had changed.
    static Decimal quantity(const GUPPN::Record& e, const HeadCounts& c)
    {
        return feedQuantity(e.GRANIMDAY, e.DURATION, targetCount(c, clip(e.GENDER)));
    }
};

struct DispensaryRows {
    using Row = ZGUSER20G;
    using Link = ZGUSER20I;
    using Element = ZGUSER20D;
    static constexpr KeyId rowKey = GUDSCZ::PROJACTNUMBK;
    static constexpr KeyId linkKey = GUADAZ::PROJACTDPENNUMBK;
    static constexpr KeyId elementKey = GUPPVZ::PROJACTDPENNUMBK;
    static constexpr DecimalSpec spec = DispensaryStockSpec;
    static constexpr int places = 1;
    static constexpr const char* what = "Dispensary Item ";
    static constexpr const char* unit = "Units";
    static constexpr std::uint16_t step = 67;
    static constexpr const char* message = "Unable to Update Health Stock Required Record";
    static std::uint32_t item(const auto& r) { return r.DPENNUMB; }
    static void setItem(auto& r, std::uint32_t n) { r.DPENNUMB = n; }
    static std::string code(DataContext& ctx, std::uint32_t n) { return common::GetExtDispensaryItem(ctx, n); }
    // The counterpart of Copy::copyHealth, bound to it in the same way.
    static Decimal quantity(const GUPPV::Record& e, const HeadCounts& c)
    {
        return dispensaryQuantity(e.DOSAGE, targetCount(c, clip(e.GENDER)));
    }
};

// Every requirement of `Kind` on stock-control activity `number` of `plan`
// worked out again from the elements its associations name.
template <class Kind>
void recalculate(DataContext& ctx, std::uint32_t plan, const Decimal& number, const HeadCounts& counts)
{
    auto rows = ctx.access<typename Kind::Row>();
    rows->clear();
    rows.rec().PROJNUMB = plan;
    rows.rec().ACTNUMB = number;
    rows->setRange(Kind::rowKey, 2);
    while (rows->next() == 0) {
        const std::uint32_t item = Kind::item(rows.rec());
        // The sum starts at zero and ignores the stored quantity. If the associations of item 7
        // name activities 3.00 and 5.00, needing 12.5 and 7.5, STOCKREQ becomes 20 whatever it
        // held before.
        Decimal sum = Decimal::fromUnits(0, Kind::places);
        auto links = ctx.access<typename Kind::Link>();
        links->clear();
        links.rec().PROJNUMB = plan;
        links.rec().ACTNUMB = number;
        Kind::setItem(links.rec(), item);
        links->setRange(Kind::linkKey, 3);
        auto element = ctx.access<typename Kind::Element>();
        while (links->next() == 0) {
            element->clear();
            element.rec().PROJNUMB = plan;
            // The activity changes here: the association is filed under the stock-control
            // activity, while its ASSACTNO names the activity that uses the item.
            element.rec().ACTNUMB = links.rec().ASSACTNO;
            Kind::setItem(element.rec(), item);
            // An association whose element cannot be fetched adds nothing. A stock row left
            // without any is updated to zero and stays in place.
            if (element->fetch(Kind::elementKey) == 0) sum = sum + Kind::quantity(element.rec(), counts);
        }
        // A sum too large for the field throws here, before the row is updated.
        rows.rec().STOCKREQ = stockQuantity(
            sum, Kind::spec, std::string(Kind::what) + Kind::code(ctx, item) + " on Activity " + shortNumber(number),
            Kind::unit);
        common::haltOnFailure(ctx, rows->tryUpdate(), PlanBrowseProcedure, Kind::step, Kind::Row::decl().main().label,
                              Kind::message);
    }
}

}  // namespace

bool recalculateStockRequirements(DataContext& ctx, std::uint32_t plan)
{
    if (plan == 0) return false;
    UserPort& port = ctx.errors().port();
    try {
        // Declared inside the `try`, so on a refusal the scope has ended without a commit before
        // the message box waits for the user.
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, PlanBrowseProcedure, 65, kStockTables);
        auto header = ctx.access<ZGUSER20A>();
        header->clear();
        header.rec().PROJNUMB = plan;
        common::fetchOrHalt(header.manager(), GUPPHZ::PROJNUMBK, PlanBrowseProcedure, 69,
                            "Unable to Read Project Plan Header (" + std::to_string(plan) + ") Record");
        // An unreadable breeding group halts the procedure, whereas Copy::run carries on with a
        // cleared one.
        auto group = ctx.access<ZHDATA04A>();
        group->clear();
        group.rec().GROUPNUMB = header.rec().BGRPNUMB;
        common::fetchOrHalt(group.manager(), HDBGTZ::GROUPNUMBK, PlanBrowseProcedure, 68,
                            "Unable to Read Breeding Group (" + std::to_string(header.rec().BGRPNUMB) + ") Record");
        const HeadCounts counts = headCounts(group.rec(), header.rec().ANTLAMPERC);
        auto acts = ctx.access<ZGUSER20B>();
        acts->clear();
        acts.rec().PROJNUMB = plan;
        acts->setRange(GUPPDZ::PROJACTNUMBK, 1);
        while (acts->next() == 0)
            if (reports::isStockControlActivity(acts.rec().ACTDESC)) {
                // The description alone marks the activity; its date is not looked at. The
                // activity walk uses ZGUSER20B, which `recalculate` does not touch, so the loop
                // keeps its place.
                recalculate<FeedRows>(ctx, plan, acts.rec().ACTNUMB, counts);
                recalculate<DispensaryRows>(ctx, plan, acts.rec().ACTNUMB, counts);
            }
        // Reached after the last activity, so the new quantities become permanent together.
        common::commitOrHalt(scope, ctx, PlanBrowseProcedure, 65, kStockTables);
    } catch (const QuantityRefused& refused) {
        port.message(refused.what(), QuantityRefusedCaption, Icon::Exclamation, Button::Ok);
        return false;
    }
    // Also the result for a plan that has no stock-control activity.
    return true;
}

}  // namespace vlk::plans
