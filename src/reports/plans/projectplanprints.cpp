#include "reports/plans/projectplanprints.h"
#include "reports/common/wholecolumns.h"

#include <string>
#include <vector>

#include "common/codes/codes.h"
#include "common/dispensarystock.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/GUSER21E.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "reports/plans/planstocksummary.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kProjectPlanWidth = 185;
constexpr const char* kProjectPlanPrintTip = "Print the Project Plan Report";
// The header's values, left off when the plan asked for has no header.
constexpr const char* kHeaderSet = "header";

Band named(int n, double height, std::vector<Control> controls)
{
    return Band(BandKind::Detail, height, std::move(controls), -1, "DETAIL:" + std::to_string(n));
}

Band rule(const char* name, double height, double from, double y)
{
    return Band(BandKind::Detail, height, {line(from, y, kProjectPlanWidth, y)}, -1, name);
}

Control projectPlanTitle()
{
    return field(0, 0, "LOC:HEAD00", "s128", kProjectPlanWidth).withFont(titleFont()).centred();
}

// The plan's heading: its code, name, breeding group and periods.
Band planHeaderBand()
{
    Band header(BandKind::PageHeader, 25);
    header.controls = {
        projectPlanTitle(),
        field(1, 5, "LOC:HEAD01", "s128", 135).inSet(kHeaderSet),
        text(138, 5, "Project Start Date .:"),
        field(168, 5, "GUPPHZ:STRDATE", "d06b", 17).inSet(kHeaderSet),
        text(138, 10, "Lam"), text(148, 10, "Ord Days"), text(167, 10, "Periods"),
        text(1, 13, "Code"), text(17, 13, "Project Plan Name"), text(110, 13, "Breeding Group"),
        text(138, 13, "Perc"), text(148, 13, "Nut"), text(156, 13, "Hth"), text(164, 13, "Mate"), text(175, 13, "Rest"),
        line(0, 17, kProjectPlanWidth, 17),
        field(1, 18, "GUPPHZ:PROJCODE", "s8", 15).narrowedToFit().inSet(kHeaderSet),
        field(17, 18, "GUPPHZ:PROJNAME", "s68", 90).narrowedToFit().inSet(kHeaderSet),
        field(110, 18, "LOC:BG_CODE", "s14", 24).narrowedToFit().inSet(kHeaderSet),
        field(135, 18, "GUPPHZ:ANTLAMPERC", "n6.2", 11).inSet(kHeaderSet),
        field(148, 18, "GUPPHZ:NUTORDDAYS", "n3", 6).inSet(kHeaderSet),
        field(156, 18, "GUPPHZ:HTHORDDAYS", "n3", 6).inSet(kHeaderSet),
        // The periods are whole numbers of days to 65535, as the template prints them.
        field(163, 18, "GUPPHZ:MATEPERIOD", "n6", 10).inSet(kHeaderSet),
        field(174, 18, "GUPPHZ:RESTPERIOD", "n6", 10).inSet(kHeaderSet),
        line(0, 23, kProjectPlanWidth, 23),
    };
    return header;
}

Control flag(double x, const char* name)
{
    return field(x, 0, name, "n1b", 4);
}

Band remarkBand(int n, double captionX, double x, const char* memo, double width)
{
    return named(n, 4, {text(captionX, 0, "Remark .:"), field(x, 0, memo, "", width).growing()});
}

// An activity with its completion flags, then its nutrition, health and
// general elements, each with its heading, its line and its remark.
std::vector<Band> activityBands()
{
    return {
        named(1, 5,
              {text(1, 0, "Act No."), text(14, 0, "Over-All Activity Description"), text(125, 0, "Due Date"),
               text(140, 0, "OvA"), text(148, 0, "Nut"), text(156, 0, "Hth"), text(163, 0, "Gen"), text(170, 0, "NSO"),
               text(178, 0, "DSO")}),
        named(2, 4,
              {field(1, 0, "GUPPDZ:ACTNUMB", "n6.2", 11), field(14, 0, "GUPPDZ:ACTDESC", "s68", 110),
               field(124, 0, "GUPPDZ:ACTDATE", "d06", 16), flag(142, "GUPPDZ:ACTCOMP"), flag(149, "GUPPDZ:NUTACTCOMP"),
               flag(157, "GUPPDZ:HTHACTCOMP"), flag(164, "GUPPDZ:GENACTCOMP"), flag(172, "GUPPDZ:MATORDCOMP"),
               flag(179, "GUPPDZ:DISORDCOMP")}),
        remarkBand(3, 12, 25, "GUPPDZ:Remark", 159),
        named(4, 5,
              {text(20, 0, "Feeding/Nutrition Activity"), text(128, 0, "g/a/d"), text(139, 0, "Durat"),
               text(150, 0, "Gender"), text(178, 0, "Sts")}),
        named(5, 4,
              {field(22, 0, "LOC:NA_MATDESC", "s68", 100), field(125, 0, "GUPPNZ:GRANIMDAY", "n6", 10),
               field(137, 0, "GUPPNZ:DURATION", "n6", 10), field(150, 0, "LOC:PNRGENDER", "s15", 26),
               flag(179, "GUPPNZ:ACTCOMP")}),
        remarkBand(6, 7, 22, "GUPPNZ:Remarks", 162),
        named(7, 5,
              {text(20, 0, "Vaccination & Dosing Activity"), text(132, 0, "Dosage"), text(150, 0, "Gender"),
               text(178, 0, "Sts")}),
        named(8, 4,
              {field(22, 0, "LOC:HA_DPIDESC", "s68", 100), field(129, 0, "GUPPVZ:DOSAGE", "n8.1", 16),
               field(150, 0, "LOC:PHRGENDER", "s15", 26), flag(179, "GUPPVZ:ACTCOMP")}),
        remarkBand(9, 7, 22, "GUPPVZ:Remarks", 162),
        named(10, 5, {text(20, 0, "General Activity"), text(150, 0, "Gender"), text(178, 0, "Sts")}),
        named(11, 4,
              {field(22, 0, "GUPPGZ:ACTDESC", "s68", 110), field(150, 0, "LOC:PGAGENDER", "s15", 26),
               flag(179, "GUPPGZ:ACTCOMP")}),
        remarkBand(12, 7, 22, "GUPPGZ:Remarks", 162),
    };
}

// The feeding and the vaccination stock that the plan's activities require.
std::vector<Band> stockRequiredBands()
{
    return {
        named(13, 5, {text(20, 0, "Feeding/Nutrition Stock Required"), text(162, 0, "Kg"), text(178, 0, "Sts")}),
        named(14, 4,
              {field(22, 0, "LOC:SC_MATCODE", "s8", 15), field(38, 0, "LOC:SC_MATDESC", "s68", 100),
               field(146, 0, "GUNSCZ:STOCKREQ", "n13.3", 21), flag(179, "GUNSCZ:ACTCOMP")}),
        remarkBand(15, 7, 22, "GUNSCZ:Remarks", 162),
        named(16, 5, {text(20, 0, "Vaccination & Dosing Stock Required"), text(156, 0, "Units"), text(178, 0, "Sts")}),
        named(17, 4,
              {field(22, 0, "LOC:SC_DPICODE", "s6", 12), field(35, 0, "LOC:SC_DPIDESC", "s68", 100),
               field(146, 0, "GUDSCZ:STOCKREQ", "n11.1", 21), flag(179, "GUDSCZ:ACTCOMP")}),
        remarkBand(18, 7, 22, "GUDSCZ:Remarks", 162),
    };
}

ReportLayout makePlanLayout()
{
    ReportLayout l = ReportLayout::a4("Print_ILS_ProjectPlan");
    l.header.height = 25;
    l.body.y = 35;
    l.body.height = 235;   // to the page footer
    l.variables = {"LOC:HEAD00",  "LOC:HEAD01",  "LOC:BG_CODE",    "LOC:NA_MATDESC", "LOC:HA_DPIDESC",
                   "LOC:SC_MATDESC", "LOC:SC_DPIDESC", "LOC:SC_MATCODE", "LOC:SC_DPICODE", "LOC:PNRGENDER",
                   "LOC:PHRGENDER", "LOC:PGAGENDER"};
    for (const std::string& v : stockSummaryVariables()) l.variables.push_back(v);
    std::vector<Band> bands = {planHeaderBand()};
    for (Band& b : activityBands()) bands.push_back(std::move(b));
    for (Band& b : stockRequiredBands()) bands.push_back(std::move(b));
    for (Band& b : stockSummaryBands(19)) bands.push_back(std::move(b));
    bands.push_back(rule("DETLINE:1", 2, 10, 1));
    bands.push_back(rule("DETLINE:2", 2, 0, 1));
    bands.push_back(handDrivenPageFooter());
    l.bands = std::move(bands);
    return l;
}

ReportLayout makeTemplateLayout()
{
    ReportLayout l = ReportLayout::a4("Print_ILS_ProjectPlanTemplate");
    l.body.height = 240;   // to the page footer
    l.variables = {"LOC:HEAD00", "LOC:MATDESC", "LOC:DPIDESC", "LOC:PNRGENDER", "LOC:PHRGENDER", "LOC:PGAGENDER"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        projectPlanTitle(),
        text(143, 5, "Order Days"), text(170, 5, "Resting"),
        text(1, 8, "Code"), text(20, 8, "Project Plan Name"), text(137, 8, "Nutrition"), text(155, 8, "Health"),
        text(171, 8, "Period"),
        line(0, 12, kProjectPlanWidth, 12),
        field(1, 13, "GUPPPZ:PROJCODE", "s8", 17).narrowedToFit().inSet(kHeaderSet),
        field(20, 13, "GUPPPZ:PROJNAME", "s68", 110).narrowedToFit().inSet(kHeaderSet),
        field(140, 13, "GUPPPZ:NUTORDDAYS", "n3", 6).inSet(kHeaderSet),
        field(156, 13, "GUPPPZ:HTHORDDAYS", "n3", 6).inSet(kHeaderSet),
        field(170, 13, "GUPPPZ:RESTPERIOD", "n6", 10).inSet(kHeaderSet),
        line(0, 18, kProjectPlanWidth, 18),
    };
    auto remarkBand = [](int n, const char* memo) {
        return named(n, 4, {text(7, 0, "Remark .:"), field(22, 0, memo, "", 162).growing()});
    };
    l.bands = {
        header,
        named(1, 5, {text(2, 0, "Act No."), text(20, 0, "Over-All Activity Description"), text(174, 0, "Days")}),
        named(2, 4,
              {field(1, 0, "GUPADZ:ACTNUMB", "n6.2", 11), field(22, 0, "GUPADZ:ACTDESC", "s68", 110),
               field(169, 0, "GUPADZ:ACTDAYS", "n-7", 12)}),
        remarkBand(3, "GUPADZ:Remarks"),
        named(4, 5,
              {text(20, 0, "Feeding/Nutrition"), text(127, 0, "g/a/d"), text(139, 0, "Durat"), text(151, 0, "Gender")}),
        named(5, 4,
              {field(22, 0, "LOC:MATDESC", "s68", 100), field(124, 0, "GUPNRZ:GRANIMDAY", "n6", 10),
               field(137, 0, "GUPNRZ:DURATION", "n6", 10), field(151, 0, "LOC:PNRGENDER", "s20", 33)}),
        remarkBand(6, "GUPNRZ:Remarks"),
        named(7, 5, {text(20, 0, "Vaccination & Dosing"), text(131, 0, "Dosage"), text(149, 0, "Gender")}),
        named(8, 4,
              {field(22, 0, "LOC:DPIDESC", "s68", 100), field(128, 0, "GUPHRZ:DOSAGE", "n8.1", 16),
               field(151, 0, "LOC:PHRGENDER", "s20", 33)}),
        remarkBand(9, "GUPHRZ:Remarks"),
        named(10, 5, {text(20, 0, "General Activity"), text(149, 0, "Gender")}),
        named(11, 4, {field(22, 0, "GUPGAZ:ACTDESC", "s68", 110), field(151, 0, "LOC:PGAGENDER", "s20", 33)}),
        remarkBand(12, "GUPGAZ:Remarks"),
        rule("DETLINE:1", 1, 5, 0.5),
        rule("DETLINE:2", 2, 0, 1),
        handDrivenPageFooter(),
    };
    return l;
}

// A remark that holds only blanks prints no band.
bool hasText(const std::string& memo)
{
    return !clip(memo).empty();
}

// Sets the fields `band` binds of `record` and prints it.
template <class Record>
void printRow(HandDrivenRun& run, const ReportLayout& layout, int n, const TableDecl& decl, const Record& record)
{
    const std::string name = "DETAIL:" + std::to_string(n);
    setBandFields(run.variables(), *layout.band(name), decl, &record);
    run.print(name);
}

// An instruction row: the gender text and the description of its material
// or item (where it has one) into the band's variables, the row, and its
// remark when it has one.
template <class Record>
void printInstruction(HandDrivenRun& run, const ReportLayout& layout, int band, const TableDecl& decl, const Record& r,
                      const char* genderVariable, const char* descriptionVariable = nullptr,
                      const std::string& description = {})
{
    if (descriptionVariable) run.variables().set(descriptionVariable, description);
    run.variables().set(genderVariable, planGenderText(r.GENDER));
    printRow(run, layout, band, decl, r);
    if (hasText(r.Remarks)) printRow(run, layout, band + 1, decl, r);
}

std::string materialDescription(DataContext& ctx, std::uint32_t material)
{
    std::string description;
    common::GetExtFeedingMaterial(ctx, material, &description);
    return description;
}

std::string itemDescription(DataContext& ctx, std::uint32_t item)
{
    std::string description;
    common::GetExtDispensaryItem(ctx, item, &description);
    return description;
}

// Reads the rows of one activity's section from (plan, activity) on; the
// step names the read in the error handler's report.
template <class Access>
void walkSection(HandDrivenRun& run, Access& table, std::uint32_t plan, const Decimal& activity, KeyId key,
                 std::uint16_t step, const std::function<void()>& row)
{
    table->clear();
    table.rec().PROJNUMB = plan;
    table.rec().ACTNUMB = activity;
    run.walkRange(table.manager(), key, 2, step, [&] {
        row();
        return true;
    });
}

// The read of a plan's or template's header: false when there is none.
template <class Access>
bool readHeader(Access& header, KeyId key, std::uint32_t number, std::string_view procedure, std::uint16_t step)
{
    header->clear();
    header.rec().PROJNUMB = number;
    const int rc = header->fetch(key);
    if (rc == ErrorCode::NoRecord) return false;
    if (rc != 0) readFailed(haltingReads(), header.manager(), procedure, step, rc);
    return true;
}

}  // namespace

const ReportLayout& projectPlanLayout()
{
    static const ReportLayout layout = withWholeColumns(makePlanLayout());
    return layout;
}

const ReportLayout& projectPlanTemplateLayout()
{
    static const ReportLayout layout = withWholeColumns(makeTemplateLayout());
    return layout;
}

namespace {

// One plan's print: its activities with their elements, or, for a
// stock-control activity, the stock it requires, summed for the summaries.
class PlanPrint {
public:
    PlanPrint(HandDrivenRun& run, const ReportLayout& layout, std::uint32_t plan)
        : run_(run), layout_(layout), plan_(plan), c_(run.context()), vars_(run.variables())
    {
    }

    void printActivities()
    {
        activity_->clear();
        activity_.rec().PROJNUMB = plan_;
        run_.walkRange(activity_.manager(), dict::GUPPDZ::PROJACTNUMBK, 1, 18, [&] {
            if (!run_.step()) return false;
            const auto& a = activity_.rec();
            run_.print("DETAIL:1");
            printRow(run_, layout_, 2, dict::ZGUSER20B::decl(), a);
            if (hasText(a.Remark)) printRow(run_, layout_, 3, dict::ZGUSER20B::decl(), a);
            if (isStockControlActivity(a.ACTDESC)) {
                printStockRequired();
            } else {
                printElements();
            }
            run_.print("DETLINE:2");
            return true;
        });
    }

    // Each cost is taken once, on the summed quantity, and then rounded.
    void printSummaries()
    {
        for (StockEntry& e : feed_.entries()) {
            Decimal price = Decimal::fromUnits(0, 3);
            common::GetLastMaterialPrice(c_, e.number, price);
            e.cost = stockCost(e.required, price);
        }
        for (StockEntry& e : dispensary_.entries()) {
            Decimal price = Decimal::fromUnits(0, 4);
            common::GetLastDispensaryPrice(c_, e.number, price);
            e.cost = stockCost(e.required, price);
        }
        printStockSummaries(run_, feed_, dispensary_, 19);
        if (!feed_.empty() || !dispensary_.empty()) run_.endPage();
    }

private:
    // A section's heading prints before its first row, after that row's rule.
    template <class Rows>
    void section(Rows& table, KeyId key, std::uint16_t step, int heading, const std::function<void()>& row)
    {
        bool first = true;
        walkSection(run_, table, plan_, activity_.rec().ACTNUMB, key, step, [&] {
            run_.print("DETLINE:1");
            if (first) run_.print("DETAIL:" + std::to_string(heading));
            first = false;
            row();
        });
    }

    void printElements()
    {
        section(nutrition_, dict::GUPPNZ::PROJACTNUMBK, 19, 4, [&] {
            printInstruction(run_, layout_, 5, dict::ZGUSER20C::decl(), nutrition_.rec(), "LOC:PNRGENDER",
                             "LOC:NA_MATDESC", materialDescription(c_, nutrition_.rec().MATNUMB));
        });
        section(health_, dict::GUPPVZ::PROJACTNUMBK, 20, 7, [&] {
            printInstruction(run_, layout_, 8, dict::ZGUSER20D::decl(), health_.rec(), "LOC:PHRGENDER",
                             "LOC:HA_DPIDESC", itemDescription(c_, health_.rec().DPENNUMB));
        });
        section(general_, dict::GUPPGZ::PROJACTNUMBK, 21, 10, [&] {
            printInstruction(run_, layout_, 11, dict::ZGUSER20E::decl(), general_.rec(), "LOC:PGAGENDER");
        });
    }

    void printStockRequired()
    {
        section(feedStock_, dict::GUNSCZ::PROJACTNUMBK, 22, 13, [&] {
            const auto& r = feedStock_.rec();
            std::string description;
            const std::string code = common::GetExtFeedingMaterial(c_, r.MATNUMB, &description);
            vars_.set("LOC:SC_MATCODE", code);
            vars_.set("LOC:SC_MATDESC", description);
            printRow(run_, layout_, 14, dict::ZGUSER20F::decl(), r);
            if (hasText(r.Remarks)) printRow(run_, layout_, 15, dict::ZGUSER20F::decl(), r);
            StockEntry& e = feed_.entry(r.MATNUMB, code, description);
            e.required = e.required + r.STOCKREQ;
        });
        section(dispensaryStock_, dict::GUDSCZ::PROJACTNUMBK, 23, 16, [&] {
            const auto& r = dispensaryStock_.rec();
            std::string description;
            const std::string code = common::GetExtDispensaryItem(c_, r.DPENNUMB, &description);
            vars_.set("LOC:SC_DPICODE", code);
            vars_.set("LOC:SC_DPIDESC", description);
            printRow(run_, layout_, 17, dict::ZGUSER20G::decl(), r);
            if (hasText(r.Remarks)) printRow(run_, layout_, 18, dict::ZGUSER20G::decl(), r);
            StockEntry& e = dispensary_.entry(r.DPENNUMB, code, description);
            e.required = e.required + r.STOCKREQ;
        });
    }

    HandDrivenRun& run_;
    const ReportLayout& layout_;
    std::uint32_t plan_;
    DataContext& c_;
    ReportVariables& vars_;
    StockSummary feed_, dispensary_;
    Table<dict::ZGUSER20B> activity_ = c_.access<dict::ZGUSER20B>();
    Table<dict::ZGUSER20C> nutrition_ = c_.access<dict::ZGUSER20C>();
    Table<dict::ZGUSER20D> health_ = c_.access<dict::ZGUSER20D>();
    Table<dict::ZGUSER20E> general_ = c_.access<dict::ZGUSER20E>();
    Table<dict::ZGUSER20F> feedStock_ = c_.access<dict::ZGUSER20F>();
    Table<dict::ZGUSER20G> dispensaryStock_ = c_.access<dict::ZGUSER20G>();
};

}  // namespace

Response Print_ILS_ProjectPlan(DataContext& ctx, ReportHost& host, std::uint32_t plan, Date today)
{
    const ReportLayout& layout = projectPlanLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    report.setCaption({"Print Intensive Lambing System Project Plan...", kProjectPlanPrintTip});
    const std::int64_t activities = ctx.access<dict::ZGUSER20B>()->recordCount();
    return report.run(ctx, host, activities, [&](HandDrivenRun& run) {
        DataContext& c = run.context();
        ReportVariables& vars = run.variables();
        vars.set("LOC:HEAD00", std::string("Intensive Lambing System Project Plan Information"));
        auto header = c.access<dict::ZGUSER20A>();
        if (!readHeader(header, dict::GUPPHZ::PROJNUMBK, plan, layout.name, 17)) {
            run.show(kHeaderSet, false);
            return;
        }
        vars.set("LOC:HEAD01", std::string(clip(header.rec().PROJNAME)));
        vars.set("LOC:BG_CODE", common::GetExtBreedingGroup(c, header.rec().BGRPNUMB));
        setBandFields(vars, *layout.band(BandKind::PageHeader), dict::ZGUSER20A::decl(), &header.rec());
        PlanPrint print(run, layout, plan);
        print.printActivities();
        run.endPage();
        print.printSummaries();
    });
}

Response Print_ILS_ProjectPlanTemplate(DataContext& ctx, ReportHost& host, std::uint32_t templateNumber, Date today)
{
    const ReportLayout& layout = projectPlanTemplateLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    report.setCaption({"Print Intensive Lambing System Project Plan Template...", kProjectPlanPrintTip});
    const std::int64_t activities = ctx.access<dict::ZGUSER21B>()->recordCount();
    return report.run(ctx, host, activities, [&](HandDrivenRun& run) {
        DataContext& c = run.context();
        ReportVariables& vars = run.variables();
        vars.set("LOC:HEAD00", std::string("Intensive Lambing System Project Plan Template"));
        auto header = c.access<dict::ZGUSER21A>();
        if (!readHeader(header, dict::GUPPPZ::PROJNUMBK, templateNumber, layout.name, 1)) {
            run.show(kHeaderSet, false);
            return;
        }
        setBandFields(vars, *layout.band(BandKind::PageHeader), dict::ZGUSER21A::decl(), &header.rec());
        auto activity = c.access<dict::ZGUSER21B>();
        auto nutrition = c.access<dict::ZGUSER21C>();
        auto health = c.access<dict::ZGUSER21D>();
        auto general = c.access<dict::ZGUSER21E>();
        bool firstActivity = true;
        activity->clear();
        activity.rec().PROJNUMB = templateNumber;
        run.walkRange(activity.manager(), dict::GUPADZ::PROJACTNUMBK, 1, 2, [&] {
            if (!run.step()) return false;
            const auto& a = activity.rec();
            if (!firstActivity) run.print("DETLINE:2");
            firstActivity = false;
            run.print("DETAIL:1");
            printRow(run, layout, 2, dict::ZGUSER21B::decl(), a);
            if (hasText(a.Remarks)) printRow(run, layout, 3, dict::ZGUSER21B::decl(), a);
            run.print("DETLINE:1");
            bool printedSection = false;
            // The first row of a section after another has a rule above its
            // heading; every later row one above itself.
            auto section = [&](auto& table, KeyId key, std::uint16_t step, int heading, const std::function<void()>& row) {
                bool first = true;
                walkSection(run, table, templateNumber, a.ACTNUMB, key, step, [&] {
                    if (!first || printedSection) run.print("DETLINE:1");
                    if (first) run.print("DETAIL:" + std::to_string(heading));
                    first = false;
                    row();
                });
                printedSection = printedSection || !first;
            };
            section(nutrition, dict::GUPNRZ::PROJACTNUMBK, 3, 4, [&] {
                printInstruction(run, layout, 5, dict::ZGUSER21C::decl(), nutrition.rec(), "LOC:PNRGENDER",
                                 "LOC:MATDESC", materialDescription(c, nutrition.rec().MATNUMB));
            });
            section(health, dict::GUPHRZ::PROJACTNUMBK, 4, 7, [&] {
                printInstruction(run, layout, 8, dict::ZGUSER21D::decl(), health.rec(), "LOC:PHRGENDER",
                                 "LOC:DPIDESC", itemDescription(c, health.rec().DPENNUMB));
            });
            section(general, dict::GUPGAZ::PROJACTNUMBK, 5, 10, [&] {
                printInstruction(run, layout, 11, dict::ZGUSER21E::decl(), general.rec(), "LOC:PGAGENDER");
            });
            return true;
        });
        run.endPage();
    });
}

}  // namespace vlk::reports
