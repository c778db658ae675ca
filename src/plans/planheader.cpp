/*
 * Builds a new project plan from a template and finds or creates the stock-control activities that
 * carry its orders. The insert of planHeaderMember stores the header and calls copyTemplate, where
 * Copy writes each template activity, its elements and the stock they need. For each feed or
 * dispensary element, Copy asks GetStockControlActivity for the activity of the order date, which
 * may take a new number through freeNumber. Refusals travel as exceptions up to the insert, which
 * shows them and returns an error, while failed writes go through halt.
 */
#include "plans/planheader.h"

#include <optional>
#include <string>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/numberingfailure.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/GUSER20H.h"
#include "dictionary/generated/GUSER20I.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/GUSER21E.h"
#include "dictionary/generated/HDATA04A.h"
#include "plans/headcounts.h"
#include "reports/plans/planstocksummary.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// The second argument is the number of decimal places, so these are 0.01, 0.50 and 999.99.
const Decimal kStep = Decimal::fromUnits(1, 2);
const Decimal kHalf = Decimal::fromUnits(50, 2);
const Decimal kHighest = Decimal::fromUnits(99999, 2);   // the most an activity number holds

void halt(DataContext& ctx, int rc, std::uint16_t step, const TableDecl& table, std::string_view message)
{
    common::haltOnFailure(ctx, rc, PlanHeaderProcedure, step, table.main().label, message);
}

// The activity numbers one plan (or template) holds, met in the order of a
// walk from a number up or down: asked of numbers further along each time,
// it reads each of its rows once.
template <class Tag>
class HeldNumbers {
public:
    // An owner of 0 opens no walk and `more_` stays false, so `holds` answers false for every
    // number. That is how a search without a template runs.
    HeldNumbers(DataContext& ctx, KeyId key, std::uint32_t owner, const Decimal& from, bool up)
        : rows_(ctx.access<Tag>()), owner_(owner), up_(up)
    {
        if (owner == 0) return;
        rows_->clear();
        rows_.rec().PROJNUMB = owner;
        rows_.rec().ACTNUMB = from;
        rows_->setPosition(key);
        advance();
    }
    // Rows behind `n` are skipped and cannot be reached again, so questions must follow the
    // direction of the walk. With 2.00 and 2.03 held and `up` set, asking 2.00 gives true, 2.01
    // moves on to 2.03 and gives false, and 2.03 then gives true without another read.
    bool holds(const Decimal& n)
    {
        while (more_ && (up_ ? current_ < n : n < current_)) advance();
        return more_ && current_ == n;
    }

private:
    void advance()
    {
        // The walk is positioned but not limited to a range, so the owner is compared on each row.
        // Once `more_` is false, `holds` does not read any further.
        more_ = (up_ ? rows_->next() : rows_->previous()) == 0 && rows_.rec().PROJNUMB == owner_;
        if (more_) current_ = rows_.rec().ACTNUMB;
    }
    Table<Tag> rows_;
    std::uint32_t owner_;
    bool up_;
    bool more_ = false;
    Decimal current_;
};

// The first number from `from` on, up (before `stop`, never past the
// highest) or down (to 0.01), that neither the plan has nor the template
// keeps for an activity of its own still to be copied.
std::optional<Decimal> firstFree(DataContext& ctx, std::uint32_t plan, std::uint32_t tpl, const Decimal& from,
                                 bool up, const Decimal& stop = Decimal::fromUnits(0, 2))
{
    HeldNumbers<XGUSER20B> planned(ctx, GUPPDX::PROJACTNUMBK, plan, from, up);
    // All the template's numbers count as kept, copied or not. Without this, a stock-control
    // activity could take a number that a later template activity is about to be inserted under.
    HeldNumbers<GUSER21B> kept(ctx, GUPAD::PROJACTNUMBK, tpl, from, up);
    const Decimal step = up ? kStep : -kStep;
    for (Decimal n = from;; n = (n + step).rounded(2)) {
        // Going up, `stop` is exclusive and 999.99 is the last number tried; going down, `stop`
        // plays no part and the search ends at zero.
        if (up ? !(n < stop) || kHighest < n : n.units() <= 0) return std::nullopt;
        // An upward search may start at or below zero, since GetStockControlActivity can subtract
        // 0.50 from a small number. Such values are stepped over until 0.01 is reached.
        if (n.units() > 0 && !planned.holds(n) && !kept.holds(n)) return n;
    }
}

// `wanted`, or when it is taken the first free number above it below
// `next` (the activity it must come before), else the nearest free below,
// else the nearest free above `next`; nullopt when no number is free.
std::optional<Decimal> freeNumber(DataContext& ctx, std::uint32_t plan, std::uint32_t tpl, const Decimal& wanted,
                                  const Decimal& next)
{
    // With `wanted` 4.01 and `next` 5.00 the four searches try 4.01, then 4.02 to 4.99, then 4.00
    // down to 0.01, then 5.01 up to 999.99. The last one passes 1000.00 as `stop` because that
    // bound is exclusive. Each search starts walks of its own, since a HeldNumbers cannot turn
    // back.
    const Decimal above = (wanted + kStep).rounded(2);
    if (auto n = firstFree(ctx, plan, tpl, wanted, true, above)) return n;
    if (auto n = firstFree(ctx, plan, tpl, above, true, next)) return n;
    if (auto n = firstFree(ctx, plan, tpl, (wanted - kStep).rounded(2), false)) return n;
    return firstFree(ctx, plan, tpl, (next + kStep).rounded(2), true, (kHighest + kStep).rounded(2));
}

// `date`, the day of activity `t` (or, with `ordering`, of its order),
// when a date field holds it; a null start date dates nothing.
Date heldDate(Date date, const GUPAD::Record& t, const char* ordering)
{
    if (date.isNull() || date.isValid()) return date;
    // `ordering` is put in front of the activity, so the text begins either with "Activity" or
    // with, for example, "The feed order of Activity". The day count decides which end of the
    // calendar is named.
    throw DateOutOfRange(std::string(ordering) + "Activity " + shortNumber(t.ACTNUMB) + " (" + std::string(clip(t.ACTDESC)) +
                         ") would fall " + (date.count() < Date::kFirstDay ? "before 01/01/1801" : "after 31/12/9999") +
                         " from this Project Start Date, so the plan cannot be made");
}

bool isStockControl(const GUPPD::Record& a, Date orderDate)
{
    // Both tests are needed: a search by date stops at the first activity on or after the date,
    // which may be a stock-control activity of a later day.
    return a.ACTDATE == orderDate && reports::isStockControlActivity(a.ACTDESC);
}

// What the copy writes for each kind of stock: its rows, their
// associations, the order flag of the stock-control activity, and the
// steps and messages of its failures.
struct FeedOrder {
    using Row = ZGUSER20F;
    using Link = ZGUSER20H;
    // A template on the record type, because Copy::order sets the same item field on both the
    // stock row and its association.
    static void setItem(auto& r, std::uint32_t n) { r.MATNUMB = n; }
    static constexpr KeyId rowKey = GUNSCZ::PROJACTMATNUMBK;
    static constexpr KeyId linkKey = GUANAZ::PROJACTMATASSACTNOK;
    // A pointer to member, so that markOrdered can test and set either flag with the same code.
    static constexpr std::uint8_t GUPPD::Record::*ordered = &GUPPD::Record::MATORDCOMP;
    static constexpr DecimalSpec spec = FeedStockSpec;
    static constexpr const char* what = "Feeding Material ";
    static constexpr const char* unit = "Kg";
    static std::string code(DataContext& ctx, std::uint32_t n) { return common::GetExtFeedingMaterial(ctx, n); }
    // Copy::order reports a failed flag update as `linkStep` + 1, so 8 is in use here and 13 for
    // the dispensary. New steps must leave those two numbers alone.
    static constexpr std::uint16_t updateStep = 5, addStep = 6, linkStep = 7;
    static constexpr const char* updateMessage = "Unable to Update Nutrition Stock Required Record";
    static constexpr const char* addMessage = "Unable to Add Nutrition Stock Required Record";
    static constexpr const char* linkMessage = "Unable to Add Associated Nutrition Stock Required Record";
};

// Has the same member names as FeedOrder, since Copy::order reaches them through its `Kind`
// parameter; a member added to one and used there is needed in both.
struct DispensaryOrder {
    using Row = ZGUSER20G;
    using Link = ZGUSER20I;
    static void setItem(auto& r, std::uint32_t n) { r.DPENNUMB = n; }
    static constexpr KeyId rowKey = GUDSCZ::PROJACTDPENNUMBK;
    static constexpr KeyId linkKey = GUADAZ::PROJACTDPENASSACTNOK;
    static constexpr std::uint8_t GUPPD::Record::*ordered = &GUPPD::Record::DISORDCOMP;
    static constexpr DecimalSpec spec = DispensaryStockSpec;
    static constexpr const char* what = "Dispensary Item ";
    static constexpr const char* unit = "Units";
    static std::string code(DataContext& ctx, std::uint32_t n) { return common::GetExtDispensaryItem(ctx, n); }
    static constexpr std::uint16_t updateStep = 10, addStep = 11, linkStep = 12;
    static constexpr const char* updateMessage = "Unable to Update Health Stock Required Record";
    static constexpr const char* addMessage = "Unable to Add Health Stock Required Record";
    static constexpr const char* linkMessage = "Unable to Add Associated Health Stock Required Record";
};

// Carries out one copy. `run` fills the head counts before the first activity, and `copyActivity`
// refreshes `serves_` before any element orders stock.
class Copy {
public:
    Copy(DataContext& ctx, const GUPPH::Record& plan) : ctx_(ctx), plan_(plan) {}

    void run(std::uint32_t templateNumber)
    {
        serves_.templateNumber = templateNumber;
        auto group = ctx_.access<ZHDATA04A>();
        group->clear();
        // A plan without a breeding group, or with one that cannot be read, is still copied; its
        // head counts then come from a cleared group record.
        if (plan_.BGRPNUMB != 0) {
            group.rec().GROUPNUMB = plan_.BGRPNUMB;
            if (group->fetch(HDBGTZ::GROUPNUMBK) != 0) group->clear();
        }
        counts_ = headCounts(group.rec(), plan_.ANTLAMPERC);
        auto header = ctx_.access<ZGUSER21A>();
        header->clear();
        header.rec().PROJNUMB = templateNumber;
        // Without a readable template header nothing is copied and no error is raised, so the
        // stored plan header stands alone.
        if (header->fetch(GUPPPZ::PROJNUMBK) != 0) return;
        auto acts = ctx_.access<ZGUSER21B>();
        ProgressScope progress(ctx_.errors().port(), "Copying the Project Plan Template", acts->recordCount(), false);
        acts->clear();
        acts.rec().PROJNUMB = templateNumber;
        acts->setRange(GUPADZ::PROJACTNUMBK, 1);
        std::int64_t done = 0;
        while (acts->next() == 0) {
            progress.step(++done);
            copyActivity(acts.rec());
        }
    }

private:
    void copyActivity(const GUPAD::Record& t)
    {
        // Activity dates count from the start date and order dates count back from the activity.
        // With a start on day 100, ACTDAYS 10 and NUTORDDAYS 3, the activity falls on day 110 and
        // its feed order on day 107.
        const Date date = heldDate(plan_.STRDATE.addDays(t.ACTDAYS), t, "");
        serves_.activity = t.ACTNUMB;
        serves_.description = std::string(clip(t.ACTDESC));
        auto act = ctx_.access<ZGUSER20B>();
        act->clear();
        // A reference into the alias's buffer, used again after the elements are copied.
        GUPPD::Record& a = act.rec();
        a.PROJNUMB = plan_.PROJNUMB;
        a.ACTNUMB = t.ACTNUMB;
        a.ACTDESC = t.ACTDESC;
        a.ACTTYPE = t.ACTTYPE;
        a.ACTDATE = date;
        a.ACTCOMP = 2;
        a.Remark = t.Remarks;
        // The activity must be stored before its elements. GetStockControlActivity looks for an
        // activity on or after the order date, and with order days of zero or more this one
        // guarantees that it finds one when the plan is otherwise empty.
        halt(ctx_, act->tryInsert(), 3, GUSER20B_decl, "Unable to Add Over-all Activity Record");
        bool nutrition = false, health = false, general = false;
        forEach<ZGUSER21C, GUPNR::Record>(GUPNRZ::PROJACTNUMBK, t, [&](const GUPNR::Record& e) {
            copyNutrition(t.ACTNUMB, heldDate(date.addDays(-plan_.NUTORDDAYS), t, "The feed order of "), e);
            nutrition = true;
        });
        forEach<ZGUSER21D, GUPHR::Record>(GUPHRZ::PROJACTNUMBK, t, [&](const GUPHR::Record& e) {
            copyHealth(t.ACTNUMB, heldDate(date.addDays(-plan_.HTHORDDAYS), t, "The dispensary order of "), e);
            health = true;
        });
        // General activities order no stock, so their rows are copied without a stock-control
        // activity.
        forEach<ZGUSER21E, GUPGA::Record>(GUPGAZ::PROJACTNUMBK, t, [&](const GUPGA::Record& e) {
            auto g = ctx_.access<ZGUSER20E>();
            g->clear();
            GUPPG::Record& r = g.rec();
            r.PROJNUMB = plan_.PROJNUMB;
            r.ACTNUMB = t.ACTNUMB;
            r.ACTDESC = e.ACTDESC;
            r.GENDER = e.GENDER;
            r.ACTCOMP = 2;
            r.Remarks = e.Remarks;
            halt(ctx_, g->tryInsert(), 14, GUSER20E_decl, "Unable to Add General Activity Record");
            general = true;
        });
        // Read again: a stock-control write may have been to this very activity.
        act->clear();
        // `clear` has emptied the buffer behind `a`, so the key is set again before the fetch.
        a.PROJNUMB = plan_.PROJNUMB;
        a.ACTNUMB = t.ACTNUMB;
        halt(ctx_, act->fetch(GUPPDZ::PROJACTNUMBK), 15, GUSER20B_decl, "Unable to Update Over-all Activity Record");
        // Flags that already hold a value keep it; only a 0 is replaced, and only for the kinds of
        // element that were found above.
        if (nutrition && a.NUTACTCOMP == 0) a.NUTACTCOMP = 2;
        if (health && a.HTHACTCOMP == 0) a.HTHACTCOMP = 2;
        if (general && a.GENACTCOMP == 0) a.GENACTCOMP = 2;
        halt(ctx_, act->tryUpdate(), 15, GUSER20B_decl, "Unable to Update Over-all Activity Record");
    }

    // Calls `f` for each element of template activity `t`. The key is the template's own number in
    // `t.PROJNUMB`, not the number of the plan being filled. `f` gets a const record, so it cannot
    // alter the template's row.
    template <class Alias, class Record, class F>
    void forEach(KeyId key, const GUPAD::Record& t, F&& f)
    {
        auto e = ctx_.access<Alias>();
        e->clear();
        e.rec().PROJNUMB = t.PROJNUMB;
        e.rec().ACTNUMB = t.ACTNUMB;
        e->setRange(key, 2);
        while (e->next() == 0) f(static_cast<const Record&>(e.rec()));
    }

    void copyNutrition(const Decimal& activity, Date orderDate, const GUPNR::Record& e)
    {
        auto n = ctx_.access<ZGUSER20C>();
        n->clear();
        GUPPN::Record& r = n.rec();
        r.PROJNUMB = plan_.PROJNUMB;
        r.ACTNUMB = activity;
        r.MATNUMB = e.MATNUMB;
        r.GRANIMDAY = e.GRANIMDAY;
        r.DURATION = e.DURATION;
        r.GENDER = e.GENDER;
        r.ACTCOMP = 2;
        r.Remarks = e.Remarks;
        halt(ctx_, n->tryInsert(), 4, GUSER20C_decl, "Unable to Add Nutrition Requirement Record");
        // The element row is stored first, then the order is placed on the activity found or added
        // here. The result can be 0.00, and the stock row is then kept under that number.
        const Decimal stock = GetStockControlActivity(ctx_, plan_.PROJNUMB, orderDate, serves_);
        order<FeedOrder>(stock, activity, e.MATNUMB,
                         feedQuantity(e.GRANIMDAY, e.DURATION, targetCount(counts_, clip(e.GENDER))), e.Remarks);
    }

    void copyHealth(const Decimal& activity, Date orderDate, const GUPHR::Record& e)
    {
        auto v = ctx_.access<ZGUSER20D>();
        v->clear();
        GUPPV::Record& r = v.rec();
        r.PROJNUMB = plan_.PROJNUMB;
        r.ACTNUMB = activity;
        r.DPENNUMB = e.DPENNUMB;
        r.DOSAGE = e.DOSAGE;
        r.GENDER = e.GENDER;
        r.ACTCOMP = 2;
        r.Remarks = e.Remarks;
        halt(ctx_, v->tryInsert(), 9, GUSER20D_decl, "Unable to Add Vaccination/Dosage Requirement Record");
        const Decimal stock = GetStockControlActivity(ctx_, plan_.PROJNUMB, orderDate, serves_);
        // The dose is combined with the head count that the element's GENDER selects, as for feed
        // but without a duration.
        order<DispensaryOrder>(stock, activity, e.DPENNUMB,
                               dispensaryQuantity(e.DOSAGE, targetCount(counts_, clip(e.GENDER))), e.Remarks);
    }

    // The stock row of (plan, stock-control activity, item) added or
    // increased by `qty`, its association with the consuming activity added
    // unless it stands, and the stock-control activity's order flag set.
    template <class Kind>
    void order(const Decimal& stock, const Decimal& activity, std::uint32_t item, const Decimal& qty,
               const std::string& remarks)
    {
        auto row = ctx_.access<typename Kind::Row>();
        const auto key = [&](auto& r) {
            r.PROJNUMB = plan_.PROJNUMB;
            r.ACTNUMB = stock;
            Kind::setItem(r, item);
        };
        row->clear();
        key(row.rec());
        // Built before the fetch because both branches below pass it to stockQuantity, whose
        // refusal names the item and the activity.
        const std::string what = std::string(Kind::what) + Kind::code(ctx_, item) + " on Activity " + shortNumber(stock);
        if (row->fetch(Kind::rowKey) == 0) {
            // The new total is checked, not just the added part, so two orders that fit singly can
            // still be refused together. If one activity needs 12.5 and another 7.5 of an item on
            // the same stock-control activity, the first adds a row of 12.5 and the second raises
            // it to 20. The row keeps the remarks of the element that created it.
            row.rec().STOCKREQ = stockQuantity(row.rec().STOCKREQ + qty, Kind::spec, what, Kind::unit);
            halt(ctx_, row->tryUpdate(), Kind::updateStep, Kind::Row::decl(), Kind::updateMessage);
        } else {
            // After the failed fetch the buffer is cleared and the key set anew, so the new row
            // starts from known contents.
            row->clear();
            key(row.rec());
            row.rec().STOCKREQ = stockQuantity(qty, Kind::spec, what, Kind::unit);
            row.rec().ACTCOMP = 2;
            row.rec().Remarks = remarks;
            halt(ctx_, row->tryInsert(), Kind::addStep, Kind::Row::decl(), Kind::addMessage);
        }
        auto link = ctx_.access<typename Kind::Link>();
        link->clear();
        key(link.rec());
        link.rec().ASSACTNO = activity;
        // Looked up before it is added, so an activity that orders the same item again raises the
        // quantity without a second association.
        if (link->fetch(Kind::linkKey) != 0) {
            link->clear();
            key(link.rec());
            link.rec().ASSACTNO = activity;
            halt(ctx_, link->tryInsert(), Kind::linkStep, Kind::Link::decl(), Kind::linkMessage);
        }
        markOrdered(stock, Kind::ordered, static_cast<std::uint16_t>(Kind::linkStep + 1));
    }

    // The stock-control activity's order flag of the kind becomes 2 when it was 0.
    void markOrdered(const Decimal& stock, std::uint8_t GUPPD::Record::*flag, std::uint16_t step)
    {
        auto sc = ctx_.access<XGUSER20B>();
        sc->clear();
        sc.rec().PROJNUMB = plan_.PROJNUMB;
        sc.rec().ACTNUMB = stock;
        // No such activity exists when GetStockControlActivity gave 0.00; there is then no flag to
        // set.
        if (sc->fetch(GUPPDX::PROJACTNUMBK) != 0) return;
        if (sc.rec().*flag != 0) return;
        sc.rec().*flag = 2;
        halt(ctx_, sc->tryUpdate(), step, GUSER20B_decl, "Unable to Update Over-all Activity Record");
    }

    DataContext& ctx_;
    // Held by reference, so the caller's record must outlive the copy.
    const GUPPH::Record& plan_;
    // Worked out once in `run` and used for every element, so all quantities of one copy rest on
    // the same counts.
    HeadCounts counts_;
    StockFor serves_;   // the activity being copied, whose elements order stock
};

}  // namespace

RightsList projectPlanRights()
{
    RightsList list;
    list.window = std::string(PlanBrowseProcedure);
    // Names are matched as text: deleteProjectPlan asks for "Delete PPH Button", so a changed
    // spelling has to be changed there and in `entries` too.
    list.controlList = paddedControlList({"Access", "Insert PPH Button", "Edit PPH Button", "Delete PPH Button",
                                          "Insert PPD Button", "Edit PPD Button", "Delete PPD Button"});
    list.refused = RefusedControl::Disable;
    list.entries = KitEntries{"Insert PPH Button", "Edit PPH Button", "Delete PPH Button", ""};
    return list;
}

void forgetTemplate(PlanHeaderState& state, GUPPH::Record& plan)
{
    // PLANTYPE, FUP_RAMS and ANTLAMPERC are left as they are on the plan; takeTemplate overwrites
    // them at the next choice.
    state = PlanHeaderState{};
    plan.NUTORDDAYS = 0;
    plan.HTHORDDAYS = 0;
    plan.MATEPERIOD = 0;
    plan.RESTPERIOD = 0;
}

void takeTemplate(PlanHeaderState& state, GUPPH::Record& plan, const GUPPP::Record& chosen)
{
    state.templateNumber = chosen.PROJNUMB;
    state.templateCode = std::string(clip(chosen.PROJCODE));
    state.templateName = std::string(clip(chosen.PROJNAME));
    // Copy later reads the percentage and the order days from the plan, not from the template, so
    // a change made to them after this choice affects the quantities and order dates.
    plan.PLANTYPE = chosen.PLANTYPE;
    plan.FUP_RAMS = chosen.FUP_RAMS;
    plan.ANTLAMPERC = chosen.ANTLAMPERC;
    plan.NUTORDDAYS = chosen.NUTORDDAYS;
    plan.HTHORDDAYS = chosen.HTHORDDAYS;
    plan.MATEPERIOD = chosen.MATEPERIOD;
    plan.RESTPERIOD = chosen.RESTPERIOD;
}

void copyTemplate(DataContext& ctx, const GUPPH::Record& plan, std::uint32_t templateNumber)
{
    Copy(ctx, plan).run(templateNumber);
}

Decimal GetStockControlActivity(DataContext& ctx, std::uint32_t plan, Date orderDate, const StockFor& serves)
{
    auto acts = ctx.access<XGUSER20B>();
    acts->clear();
    acts.rec().PROJNUMB = plan;
    acts.rec().ACTDATE = orderDate;
    // Positions by date within the plan, so the next row is its first activity on or after
    // `orderDate`. Past the plan's last activity the row belongs to another plan or is absent,
    // hence the check on PROJNUMB.
    acts->setPosition(GUPPDX::PROJNUMBACTDATEK);
    if (acts->next() != 0 || acts.rec().PROJNUMB != plan) return Decimal::fromUnits(0, 2);
    if (isStockControl(acts.rec(), orderDate)) return acts.rec().ACTNUMB;
    // Number and name are copied out because `acts` is cleared and moved for the search by number.
    const Decimal next = acts.rec().ACTNUMB;
    const std::string nextName = std::string(clip(acts.rec().ACTDESC));
    // From here the search goes by number: the closest activity at or below `h`, whatever its
    // date, is the lower neighbour of `next`.
    const Decimal h = (next - kStep).rounded(2);
    acts->clear();
    acts.rec().PROJNUMB = plan;
    acts.rec().ACTNUMB = h;
    acts->setPosition(GUPPDX::PROJACTNUMBK);
    // Stands when no activity is numbered below `next`, so the search then begins at 0.01.
    Decimal wanted = kStep;
    if (acts->previous() == 0 && acts.rec().PROJNUMB == plan) {
        // The search by date may have stopped at another activity of the same day, so the lower
        // neighbour is tested as well before a new one is made.
        if (isStockControl(acts.rec(), orderDate)) return acts.rec().ACTNUMB;
        const Decimal previous = acts.rec().ACTNUMB;
        // With `next` 5.00 and a neighbour at 4.00, 4.01 is wanted. With a neighbour at 4.99 there
        // is no gap, so 4.49 is wanted and the search starts half a number lower.
        wanted = previous == h ? (previous - kHalf).rounded(2) : (previous + kStep).rounded(2);
    }
    const std::optional<Decimal> number = freeNumber(ctx, plan, serves.templateNumber, wanted, next);
    if (!number) {
        // A caller that leaves `serves` at its default gets a message naming the activity found by
        // date instead.
        const bool named = !serves.description.empty() || !serves.activity.isZero();
        throw NumbersUsedUp("There is no Activity Number left for the Stock Control Activity of Activity "
                            + shortNumber(named ? serves.activity : next) + " ("
                            + (named ? serves.description : nextName)
                            + "): every number of the plan is taken, so the plan cannot be made");
    }
    // The buffer may still hold the neighbour that was read, so it is cleared before the new
    // activity is filled in.
    acts->clear();
    GUPPD::Record& a = acts.rec();
    a.PROJNUMB = plan;
    a.ACTNUMB = *number;
    a.ACTDESC = std::string(StockControlDescription);
    a.ACTDATE = orderDate;
    a.ACTTYPE = 0;
    a.ACTCOMP = 2;
    halt(ctx, acts->tryInsert(), 16, GUSER20B_decl, "Unable to Add Over-all Activity Record");
    return a.ACTNUMB;
}

// Both callbacks share ownership of `state` and read `templateNumber` when they run, so a template
// chosen after the member was built is the one that counts.
FormMember planHeaderMember(std::shared_ptr<const PlanHeaderState> state, FieldId templateField)
{
    FormMember m = common::numberedMember(GUSER20A::decl(), std::string(PlanHeaderProcedure), ZGUSER20A::decl(),
                                          GUPPHZ::PROJNUMBK, GUPPH::PROJNUMB, "Unable to Read Last Record");
    m.rights = projectPlanRights();
    m.recordCheck = [state, templateField](DataContext&, void* record) -> std::optional<RecordRefusal> {
        // Only a new plan (not numbered yet) is made from a template.
        if (static_cast<const GUPPH::Record*>(record)->PROJNUMB != 0 || state->templateNumber != 0)
            return std::nullopt;
        return RecordRefusal{templateField, std::string(NoTemplateText), "Warning..."};
    };
    m.insert = [state](DataContext& ctx, void* record) {
        // The header is stored first because every copied row is written under the plan's number,
        // which is 0 until then. A failed insert returns its own code before anything is copied.
        auto header = ctx.access<GUSER20A>();
        if (const int rc = header->insert(); rc != 0) return rc;
        try {
            copyTemplate(ctx, *static_cast<const GUPPH::Record*>(record), state->templateNumber);
        } catch (const QuantityRefused& refused) {
            ctx.errors().port().message(refused.what(), QuantityRefusedCaption, Icon::Exclamation, Button::Ok);
            return ErrorCode::InvalidValue;
        } catch (const NumbersUsedUp& refused) {
            ctx.errors().port().message(refused.what(), NumbersUsedUpCaption, Icon::Exclamation, Button::Ok);
            return ErrorCode::InvalidValue;
        } catch (const DateOutOfRange& refused) {
            ctx.errors().port().message(refused.what(), DateOutOfRangeCaption, Icon::Exclamation, Button::Ok);
            return ErrorCode::InvalidValue;
        }
        return 0;
    };
    return m;
}

}  // namespace vlk::plans
