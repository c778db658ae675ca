#include "plans/actionplan.h"

#include <cstdio>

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
#include "reports/plans/planstocksummary.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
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

class Compile {
public:
    explicit Compile(DataContext& ctx) : ctx_(ctx) {}

    std::int64_t run(ProgressScope& progress)
    {
        auto plans = ctx_.access<ZGUSER20A>();
        plans->clear();
        plans.rec().PROJCOMP = 0;
        plans->setRange(GUPPHZ::PROJCOMPK, 1);
        std::int64_t done = 0;
        while (plans->next() == 0) {
            if (!progress.step(++done)) return -1;
            plan(plans.rec());
        }
        return rows_;
    }

private:
    void plan(const GUPPH::Record& p)
    {
        std::string groupDesc;
        const std::string groupCode = common::GetExtBreedingGroup(ctx_, p.BGRPNUMB, &groupDesc);
        auto acts = ctx_.access<ZGUSER20B>();
        acts->clear();
        acts.rec().PROJNUMB = p.PROJNUMB;
        acts->setRange(GUPPDZ::PROJACTNUMBK, 1);
        while (acts->next() == 0) {
            const GUPPD::Record& a = acts.rec();
            if (a.ACTCOMP == Performed) continue;
            auto row = ctx_.access<WRK09TAB>();
            row->clear();
            WRK9::Record& r = row.rec();
            r.PROJNUMB = p.PROJNUMB;
            r.PROJNAME = p.PROJNAME;
            r.BGRP_CODE = groupCode;
            r.BGRP_DESC = groupDesc;
            r.ACTNUMB = a.ACTNUMB.rounded(2);
            r.ACTDESC = a.ACTDESC;
            r.ACTDATE = a.ACTDATE;
            r.STRSORT = actionPlanSort(a.ACTDATE, groupCode, a.ACTNUMB);
            r.ActRemark = memoOf(a.Remark);
            if (reports::isStockControlActivity(a.ACTDESC))
                orders(a, r);
            else
                instructions(a, r);
            halt(ctx_, row->tryInsert(), 2, "Unable to Update Work Table Record");
            ++rows_;
        }
    }

    void instructions(const GUPPD::Record& a, WRK9::Record& r)
    {
        auto n = ctx_.access<ZGUSER20C>();
        each(n, GUPPNZ::PROJACTNUMBK, a, [&](const GUPPN::Record& e) {
            std::string desc;
            common::GetExtFeedingMaterial(ctx_, e.MATNUMB, &desc);
            appendInstruction(r.NutRemark, nutritionInstruction(desc, e.GRANIMDAY, e.DURATION, e.GENDER, e.Remarks));
        });
        auto h = ctx_.access<ZGUSER20D>();
        each(h, GUPPVZ::PROJACTNUMBK, a, [&](const GUPPV::Record& e) {
            std::string desc;
            common::GetExtDispensaryItem(ctx_, e.DPENNUMB, &desc);
            appendInstruction(r.TrtRemark, healthInstruction(desc, e.DOSAGE, e.GENDER, e.Remarks));
        });
        auto g = ctx_.access<ZGUSER20E>();
        each(g, GUPPGZ::PROJACTNUMBK, a, [&](const GUPPG::Record& e) {
            appendInstruction(r.GenRemark, generalInstruction(e.ACTDESC, e.GENDER, e.Remarks));
        });
    }

    void orders(const GUPPD::Record& a, WRK9::Record& r)
    {
        auto feed = ctx_.access<ZGUSER20F>();
        each(feed, GUNSCZ::PROJACTNUMBK, a, [&](const GUNSC::Record& e) {
            std::string desc;
            const std::string code = common::GetExtFeedingMaterial(ctx_, e.MATNUMB, &desc);
            appendInstruction(r.NSORemark, feedOrderInstruction(desc, e.STOCKREQ, e.Remarks));
            auto stock = ctx_.access<WRK08TAB>();
            stock->clear();
            stock.rec().ACTDATE = a.ACTDATE;
            stock.rec().MATNUMB = e.MATNUMB;
            if (stock->fetch(WRK8Z::ACTDATEMATNUMBK) == 0) {
                stock.rec().MATSTKREQ = stockQuantity(stock.rec().MATSTKREQ + e.STOCKREQ, kMaterialStock,
                                                      "Feeding Material " + code, "Kg");
                halt(ctx_, stock->tryUpdate(), 1, "Unable to Update Work Table Record");
                return;
            }
            stock->clear();
            WRK8::Record& s = stock.rec();
            s.ACTDATE = a.ACTDATE;
            s.MATNUMB = e.MATNUMB;
            s.MATCODE = code;
            s.MATDESC = desc;
            s.MATSTKREQ = e.STOCKREQ.rounded(3);
            halt(ctx_, stock->tryInsert(), 1, "Unable to Add Work Table Record");
        });
        auto units = ctx_.access<ZGUSER20G>();
        each(units, GUDSCZ::PROJACTNUMBK, a, [&](const GUDSC::Record& e) {
            std::string desc;
            const std::string code = common::GetExtDispensaryItem(ctx_, e.DPENNUMB, &desc);
            appendInstruction(r.TSORemark, dispensaryOrderInstruction(desc, e.STOCKREQ, e.Remarks));
            auto stock = ctx_.access<WRK08TAB>();
            stock->clear();
            stock.rec().ACTDATE = a.ACTDATE;
            stock.rec().DPENNUMB = e.DPENNUMB;
            if (stock->fetch(WRK8Z::ACTDATEDPENNUMBK) == 0) {
                stock.rec().DISSTKREQ = stockQuantity(stock.rec().DISSTKREQ + e.STOCKREQ, kDispensaryStock,
                                                      "Dispensary Item " + code, "Units");
                halt(ctx_, stock->tryUpdate(), 1, "Unable to Update Work Table Record");
                return;
            }
            stock->clear();
            WRK8::Record& s = stock.rec();
            s.ACTDATE = a.ACTDATE;
            s.DPENNUMB = e.DPENNUMB;
            s.DPENCODE = code;
            s.DPENDESC = desc;
            s.DISSTKREQ = e.STOCKREQ.rounded(1);
            halt(ctx_, stock->tryInsert(), 1, "Unable to Add Work Table Record");
        });
    }

    // The elements of the activity not yet performed, in key order.
    template <class Alias, class F>
    void each(Table<Alias>& t, KeyId key, const GUPPD::Record& a, F&& f)
    {
        t->clear();
        t.rec().PROJNUMB = a.PROJNUMB;
        t.rec().ACTNUMB = a.ACTNUMB;
        t->setRange(key, 2);
        while (t->next() == 0)
            if (t.rec().ACTCOMP != Performed) f(t.rec());
    }

    DataContext& ctx_;
    std::int64_t rows_ = 0;
};

// The cost of every stock row at the latest price.
void cost(DataContext& ctx)
{
    auto stock = ctx.access<WRK08TAB>();
    stock->clear();
    stock->setOrder(WRK8Z::ACTDATEK);
    while (stock->next() == 0) {
        WRK8::Record& s = stock.rec();
        if (s.MATNUMB > 0) {
            Decimal price = Decimal::fromUnits(0, 3);
            common::GetLastMaterialPrice(ctx, s.MATNUMB, price);
            s.REQMATCOST = stockQuantity((s.MATSTKREQ * price).rounded(2), kCost,
                                         "the cost of Feeding Material " + std::string(clip(s.MATCODE)), "");
        }
        if (s.DPENNUMB > 0) {
            Decimal price = Decimal::fromUnits(0, 4);
            common::GetLastDispensaryPrice(ctx, s.DPENNUMB, price);
            s.REQDISCOST = stockQuantity((s.DISSTKREQ * price).rounded(2), kCost,
                                         "the cost of Dispensary Item " + std::string(clip(s.DPENCODE)), "");
        }
        halt(ctx, stock->tryUpdate(), 1, "Unable to Update Work Table Record");
    }
}

}  // namespace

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
    ProgressScope progress(port, "Compiling the Action Plan", ctx.access<ZGUSER20A>()->recordCount());
    std::int64_t rows = 0;
    try {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, ActionPlanProcedure, 1, kTables);
        rows = Compile(ctx).run(progress);
        if (rows < 0) return 0;   // cancelled: rolled back, the lists empty
        cost(ctx);
        common::commitOrHalt(scope, ctx, ActionPlanProcedure, 1, kTables);
    } catch (const QuantityRefused& refused) {
        port.message(refused.what(), QuantityRefusedCaption, Icon::Exclamation, Button::Ok);
        return 0;
    }
    return rows;
}

void emptyActionPlan(DataContext& ctx)
{
    common::EMPTYWORKTABLE08(ctx, ActionPlanProcedure);
    common::EMPTYWORKTABLE09(ctx, ActionPlanProcedure);
}

}  // namespace vlk::plans
