#include "plans/actionplan.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "common/codes/codes.h"
#include "common/dispensarystock.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "plans/completionflags.h"
#include "plans/headcounts.h"
#include "plans/planheader.h"
#include "reports/plans/planstocksummary.h"
#include "runtime/bulkinsert.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/textencoding.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

constexpr std::string_view kTables = "WRK08TAB,WRK09TAB";
constexpr std::size_t kMemoChars = 1000;
constexpr DecimalSpec kMaterialStock{13, 3};
constexpr DecimalSpec kDispensaryStock{11, 1};
constexpr DecimalSpec kCost{11, 2};

std::string withRemarks(std::string line, std::string_view remarks)
{
    const std::string_view r = clip(remarks);
    if (!r.empty()) line += "\r\nRemarks: " + std::string(r);
    return line;
}

std::string memoOf(std::string_view text)
{
    return std::string(utf8Prefix(text, kMemoChars));
}

void halt(DataContext& ctx, int rc, std::uint16_t step, std::string_view message)
{
    common::haltOnFailure(ctx, rc, ActionPlanProcedure, step, kTables, message);
}

// Every row of `Alias` under `plan`, in the order of its key on plan and activity.
template <class Alias>
std::vector<typename Alias::Record> rowsOf(DataContext& ctx, KeyId key, std::uint32_t plan)
{
    std::vector<typename Alias::Record> rows;
    auto t = ctx.access<Alias>();
    t->clear();
    t.rec().PROJNUMB = plan;
    t->setRange(key, 1);
    while (t->next() == 0) rows.push_back(t.rec());
    return rows;
}

// The rows of one activity not yet performed, from rows sorted by activity
// number; rows of no activity are passed over.
template <class Record>
class ActivityRows {
public:
    explicit ActivityRows(std::vector<Record> rows) : rows_(std::move(rows)) {}
    template <class F>
    void of(const Decimal& activity, F&& f)
    {
        while (next_ < rows_.size() && rows_[next_].ACTNUMB < activity) ++next_;
        for (; next_ < rows_.size() && rows_[next_].ACTNUMB == activity; ++next_)
            if (rows_[next_].ACTCOMP != Performed) f(rows_[next_]);
    }

private:
    std::vector<Record> rows_;
    std::size_t next_ = 0;
};

// A code and description, read once a compile.
struct Named {
    std::string code;
    std::string description;
};

// What a day's stock-control activities order of one material or item.
struct Stock {
    Named item;
    Decimal required;
    Decimal cost{};
};

class Compile {
public:
    explicit Compile(DataContext& ctx) : ctx_(ctx) {}

    // The plans not completed, each read under one read lock, and the stock's
    // prices; false when the user cancelled.
    bool read(ProgressScope& progress)
    {
        std::vector<GUPPH::Record> open;
        {
            ReadScope reading(ctx_.db());
            auto plans = ctx_.access<ZGUSER20A>();
            plans->clear();
            plans.rec().PROJCOMP = 0;
            plans->setRange(GUPPHZ::PROJCOMPK, 1);
            while (plans->next() == 0) open.push_back(plans.rec());
        }
        std::int64_t done = 0;
        for (const GUPPH::Record& p : open) {
            if (!progress.step(++done)) return false;
            ReadScope reading(ctx_.db());
            plan(p);
        }
        // The latest prices, once per material and item.
        ReadScope reading(ctx_.db());
        for (auto& [at, s] : feed_) {
            auto [price, added] = materialPrices_.try_emplace(at.second, Decimal::fromUnits(0, 3));
            if (added) common::GetLastMaterialPrice(ctx_, at.second, price->second);
            s.cost = cost(s.required, price->second, "Feeding Material " + s.item.code);
        }
        for (auto& [at, s] : dispensary_) {
            auto [price, added] = itemPrices_.try_emplace(at.second, Decimal::fromUnits(0, 4));
            if (added) common::GetLastDispensaryPrice(ctx_, at.second, price->second);
            s.cost = cost(s.required, price->second, "Dispensary Item " + s.item.code);
        }
        return true;
    }

    // The activity rows and the stock rows with their cost, written in
    // blocks; the number of activity rows.
    std::int64_t write()
    {
        auto rows = ctx_.access<WRK09TAB>();
        BulkInsert activities(rows.manager());
        for (WRK9::Record& r : rows_) {
            rows.rec() = std::move(r);
            halt(ctx_, activities.add(), 2, "Unable to Update Work Table Record");
        }
        halt(ctx_, activities.finish(), 2, "Unable to Update Work Table Record");
        auto stock = ctx_.access<WRK08TAB>();
        BulkInsert stocks(stock.manager());
        for (const auto& [at, s] : feed_) {
            stock->clear();
            WRK8::Record& w = stock.rec();
            w.ACTDATE = Date(at.first);
            w.MATNUMB = at.second;
            w.MATCODE = s.item.code;
            w.MATDESC = s.item.description;
            w.MATSTKREQ = s.required;
            w.REQMATCOST = s.cost;
            halt(ctx_, stocks.add(), 1, "Unable to Add Work Table Record");
        }
        for (const auto& [at, s] : dispensary_) {
            stock->clear();
            WRK8::Record& w = stock.rec();
            w.ACTDATE = Date(at.first);
            w.DPENNUMB = at.second;
            w.DPENCODE = s.item.code;
            w.DPENDESC = s.item.description;
            w.DISSTKREQ = s.required;
            w.REQDISCOST = s.cost;
            halt(ctx_, stocks.add(), 1, "Unable to Add Work Table Record");
        }
        halt(ctx_, stocks.finish(), 1, "Unable to Add Work Table Record");
        return activities.added();
    }

private:
    void plan(const GUPPH::Record& p)
    {
        const Named group = named(groups_, p.BGRPNUMB, common::GetExtBreedingGroup);
        ActivityRows<GUPPN::Record> nutrition(rowsOf<ZGUSER20C>(ctx_, GUPPNZ::PROJACTNUMBK, p.PROJNUMB));
        ActivityRows<GUPPV::Record> health(rowsOf<ZGUSER20D>(ctx_, GUPPVZ::PROJACTNUMBK, p.PROJNUMB));
        ActivityRows<GUPPG::Record> general(rowsOf<ZGUSER20E>(ctx_, GUPPGZ::PROJACTNUMBK, p.PROJNUMB));
        ActivityRows<GUNSC::Record> feed(rowsOf<ZGUSER20F>(ctx_, GUNSCZ::PROJACTNUMBK, p.PROJNUMB));
        ActivityRows<GUDSC::Record> units(rowsOf<ZGUSER20G>(ctx_, GUDSCZ::PROJACTNUMBK, p.PROJNUMB));
        const auto none = [](const auto&) {};
        for (const GUPPD::Record& a : rowsOf<ZGUSER20B>(ctx_, GUPPDZ::PROJACTNUMBK, p.PROJNUMB)) {
            if (a.ACTCOMP == Performed) continue;
            WRK9::Record& r = rows_.emplace_back();
            r.PROJNUMB = p.PROJNUMB;
            r.PROJNAME = p.PROJNAME;
            r.BGRP_CODE = group.code;
            r.BGRP_DESC = group.description;
            r.ACTNUMB = a.ACTNUMB.rounded(2);
            r.ACTDESC = a.ACTDESC;
            r.ACTDATE = a.ACTDATE;
            r.STRSORT = actionPlanSort(a.ACTDATE, group.code, a.ACTNUMB);
            r.ActRemark = memoOf(a.Remark);
            const bool stockControl = reports::isStockControlActivity(a.ACTDESC);
            // A stock-control activity gives its orders, any other its instructions.
            if (!stockControl) {
                nutrition.of(a.ACTNUMB, [&](const GUPPN::Record& e) {
                    const Named& m = named(materials_, e.MATNUMB, common::GetExtFeedingMaterial);
                    appendInstruction(r.NutRemark, nutritionInstruction(m.description, e.GRANIMDAY, e.DURATION,
                                                                        e.GENDER, e.Remarks));
                });
                health.of(a.ACTNUMB, [&](const GUPPV::Record& e) {
                    const Named& i = named(items_, e.DPENNUMB, common::GetExtDispensaryItem);
                    appendInstruction(r.TrtRemark, healthInstruction(i.description, e.DOSAGE, e.GENDER, e.Remarks));
                });
                general.of(a.ACTNUMB, [&](const GUPPG::Record& e) {
                    appendInstruction(r.GenRemark, generalInstruction(e.ACTDESC, e.GENDER, e.Remarks));
                });
                feed.of(a.ACTNUMB, none);
                units.of(a.ACTNUMB, none);
                continue;
            }
            nutrition.of(a.ACTNUMB, none);
            health.of(a.ACTNUMB, none);
            general.of(a.ACTNUMB, none);
            feed.of(a.ACTNUMB, [&](const GUNSC::Record& e) {
                const Named& m = named(materials_, e.MATNUMB, common::GetExtFeedingMaterial);
                appendInstruction(r.NSORemark, feedOrderInstruction(m.description, e.STOCKREQ, e.Remarks));
                order(feed_, a.ACTDATE, e.MATNUMB, m, e.STOCKREQ.rounded(3), kMaterialStock, "Kg");
            });
            units.of(a.ACTNUMB, [&](const GUDSC::Record& e) {
                const Named& i = named(items_, e.DPENNUMB, common::GetExtDispensaryItem);
                appendInstruction(r.TSORemark, dispensaryOrderInstruction(i.description, e.STOCKREQ, e.Remarks));
                order(dispensary_, a.ACTDATE, e.DPENNUMB, i, e.STOCKREQ.rounded(1), kDispensaryStock, "Units");
            });
        }
    }

    using Lookup = std::string (*)(DataContext&, std::uint32_t, std::string*);
    const Named& named(std::map<std::uint32_t, Named>& cache, std::uint32_t number, Lookup lookup)
    {
        if (const auto it = cache.find(number); it != cache.end()) return it->second;
        Named n;
        n.code = lookup(ctx_, number, &n.description);
        return cache.emplace(number, std::move(n)).first->second;
    }

    using StockRows = std::map<std::pair<std::int32_t, std::uint32_t>, Stock>;
    static void order(StockRows& rows, Date day, std::uint32_t number, const Named& item, const Decimal& qty,
                      DecimalSpec spec, std::string_view unit)
    {
        auto [it, added] = rows.try_emplace({day.count(), number}, Stock{item, qty, Decimal::fromUnits(0, 2)});
        if (!added) it->second.required = stockQuantity(it->second.required + qty, spec, item.code, unit);
    }

    static Decimal cost(const Decimal& quantity, const Decimal& price, const std::string& what)
    {
        return stockQuantity((quantity * price).rounded(2), kCost, "the cost of " + what, "");
    }

    DataContext& ctx_;
    std::vector<WRK9::Record> rows_;
    StockRows feed_, dispensary_;
    std::map<std::uint32_t, Named> groups_, materials_, items_;
    std::map<std::uint32_t, Decimal> materialPrices_, itemPrices_;
};

}  // namespace

std::string_view actionPlanInstructionTab(std::string_view activityDescription)
{
    return clip(activityDescription) == StockControlDescription ? "Order Instructions" : "Activity Instructions";
}

std::string actionPlanSort(Date due, std::string_view groupCode, const Decimal& activity)
{
    char day[16] = "00000000";
    if (!due.isNull()) std::snprintf(day, sizeof day, "%04d%02d%02d", due.year(), due.month(), due.day());
    return std::string(day) + "-" + std::string(trimmed(groupCode)) + "-" + shortNumber(activity);
}

std::string targetText(std::string_view target)
{
    static constexpr const char* kTexts[] = {"(0) - Not Applicable", "(1) - Ewes",        "(2) - Rams",
                                             "(3) - Lambs",          "(4) - Ewes & Rams", "(5) - Ewes & Lambs"};
    const std::string_view t = clip(target);
    if (t.empty()) return kTexts[0];
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '5') return kTexts[t[0] - '0'];
    return "(" + std::string(t) + ")";
}

std::string nutritionInstruction(std::string_view material, std::uint16_t grams, std::uint16_t days,
                                 std::string_view target, std::string_view remarks)
{
    return withRemarks(std::string(clip(material)) + " - Gr/Anim/Day: " + std::to_string(grams) +
                           " - Duration: " + std::to_string(days) + " - Gender: " + targetText(target),
                       remarks);
}

std::string healthInstruction(std::string_view item, const Decimal& dosage, std::string_view target,
                              std::string_view remarks)
{
    return withRemarks(std::string(clip(item)) + " - Dosage: " + dosage.rounded(1).toString() + " - Gender: " +
                           targetText(target),
                       remarks);
}

std::string generalInstruction(std::string_view instruction, std::string_view target, std::string_view remarks)
{
    return withRemarks(std::string(clip(instruction)) + " - Gender: " + targetText(target), remarks);
}

std::string feedOrderInstruction(std::string_view material, const Decimal& kilograms, std::string_view remarks)
{
    return withRemarks(std::string(clip(material)) + " - Kilogram: " + kilograms.rounded(3).toString(), remarks);
}

std::string dispensaryOrderInstruction(std::string_view item, const Decimal& units, std::string_view remarks)
{
    return withRemarks(std::string(clip(item)) + " - Units: " + units.rounded(1).toString(), remarks);
}

void appendInstruction(std::string& memo, std::string_view line)
{
    if (!memo.empty()) memo += "\r\n";
    memo += line;
    memo = memoOf(memo);
}

std::int64_t compileActionPlan(DataContext& ctx)
{
    UserPort& port = ctx.errors().port();
    emptyActionPlan(ctx);
    try {
        Compile compile(ctx);
        {
            ProgressScope progress(port, "Compiling the Action Plan", ctx.access<ZGUSER20A>()->recordCount());
            if (!compile.read(progress)) return 0;   // cancelled: the lists stay empty
        }
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, ActionPlanProcedure, 1, kTables);
        const std::int64_t rows = compile.write();
        common::commitOrHalt(scope, ctx, ActionPlanProcedure, 1, kTables);
        return rows;
    } catch (const QuantityRefused& refused) {
        port.message(refused.what(), QuantityRefusedCaption, Icon::Exclamation, Button::Ok);
        return 0;
    }
}

void emptyActionPlan(DataContext& ctx)
{
    common::EMPTYWORKTABLE08(ctx, ActionPlanProcedure);
    common::EMPTYWORKTABLE09(ctx, ActionPlanProcedure);
}

}  // namespace vlk::plans
