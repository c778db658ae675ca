// The action plan compiled over a year of 50 open plans (VLK_BENCH_PLANS sets
// another number) for as many breeding groups, each made from a template of 34 activities with five elements each
// (two nutrition, two health and one general), with their stock-control
// activities and stock rows, against reading once, with plain SQLite, the
// rows the compile reads: the plans, their activities, elements and stock
// rows in the order of the keys it walks; and writing again, in one
// transaction, the activity and element rows the compile writes.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <string>

#include "plaindataset.h"
#include "benchdataset.h"
#include "plainconnection.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER16A.h"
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
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "plaincolumns.h"
#include "plans/actionplan.h"
#include "plans/planheader.h"
#include "ratioreporter.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

// Fixed during static initialization, before main runs. It sets how many plans and groups fill()
// writes and also goes into the label that main prints.
const std::uint32_t kPlans = bench::sizeAsked("VLK_BENCH_PLANS", 50);
// Activities in the one template that the plans are made from. The label in main spells out 34 and
// the 5 elements each, so those words have to change along with this number or the loops in
// fill().
constexpr int kActivities = 34;

// Inserts one record through an accessor of its own, which ends with the call. `fill` sets just
// the columns the data needs; clear() runs first, so the others keep the values it gives them.
template <class Table, class Fill>
void add(DataContext& c, Fill fill)
{
    auto t = c.access<Table>();
    t->clear();
    fill(t.rec());
    t->tryInsert();
}

struct PlanSet : bench::PlainDataSet<QuietUserPort> {

    // fill() has committed its rows before the twin connection is opened, so the plain reads find
    // the finished data.
    PlanSet() : PlainDataSet("plans")
    {
        fill();
        // The user tables stand in the program folder's database, prg.
        openTwin();
    }
    void fill()
    {
        DataContext& c = *ctx;
        // One scope spans the whole data set, the copied plans included, and is committed once at
        // the end.
        WriteScope scope(c);
        for (std::uint32_t n = 1; n <= 10; ++n) {
            add<GUSER16A>(c, [&](auto& r) {
                r.MATNUMB = n;
                r.MATCODE = "MAT" + std::to_string(n);
                r.MATDESC = "Feeding material " + std::to_string(n);
            });
            add<GUSER02B>(c, [&](auto& r) {
                r.DPENNUMB = n;
                r.DPENCODE = "DRN" + std::to_string(n);
                r.DPENDESC = "Dispensary item " + std::to_string(n);
            });
        }
        add<GUSER21A>(c, [](auto& r) {
            r.PROJNUMB = 1;
            r.PROJCODE = "ILS";
            r.PLANTYPE = 2;
            r.FUP_RAMS = 2;
            r.ANTLAMPERC = Decimal::fromUnits(15000, 2);
            r.NUTORDDAYS = 14;
            r.HTHORDDAYS = 7;
        });
        for (int a = 1; a <= kActivities; ++a) {
            // The activity number is a decimal with two places: a = 3 gives 300 units, that is
            // 3.00. The elements below repeat it with the project number, and that pair ties them
            // to their activity.
            const Decimal number = Decimal::fromUnits(a * 100, 2);
            add<GUSER21B>(c, [&](auto& r) {
                r.PROJNUMB = 1;
                r.ACTNUMB = number;
                r.ACTDESC = "Activity " + std::to_string(a);
                // The days run from -21 (a = 1) to 276 (a = 34) in steps of 9. The first three
                // activities get negative days, the rest positive ones.
                r.ACTDAYS = static_cast<std::int16_t>(-30 + a * 9);
                r.Remarks = "Lambs:- " + std::to_string(a) + " Weeks Old";
            });
            // Two rounds of one nutrition and one health row, with the general row after the loop,
            // make five elements per activity, or 170 for the template.
            for (std::uint32_t e = 0; e < 2; ++e) {
                add<GUSER21C>(c, [&](auto& r) {
                    r.PROJNUMB = 1;
                    r.ACTNUMB = number;
                    // Stays within the ten materials inserted above and gives the two rows of an
                    // activity different ones: a = 9 takes 10 and then 1. The dispensary items
                    // below are picked the same way.
                    r.MATNUMB = 1 + (a + e) % 10;
                    r.GRANIMDAY = 250;
                    r.DURATION = 14;
                    r.GENDER = "5";
                });
                add<GUSER21D>(c, [&](auto& r) {
                    r.PROJNUMB = 1;
                    r.ACTNUMB = number;
                    r.DPENNUMB = 1 + (a + e) % 10;
                    r.DOSAGE = Decimal::fromUnits(25, 1);
                    r.GENDER = "2";
                    r.Remarks = "Under the skin";
                });
            }
            add<GUSER21E>(c, [&](auto& r) {
                r.PROJNUMB = 1;
                r.ACTNUMB = number;
                r.ACTDESC = "Check the water points";
                r.GENDER = "0";
            });
        }
        for (std::uint32_t p = 1; p <= kPlans; ++p) {
            add<HDATA04A>(c, [&](auto& r) {
                r.GROUPNUMB = p;
                r.GROUPCODE = "BG" + std::to_string(p);
                r.GROUPDESC = "Breeding group " + std::to_string(p);
                r.NOEWES = 200;
                r.NOSIRES = 6;
            });
            // Written out instead of going through add(), because the filled record is still
            // needed after the insert, for copyTemplate.
            auto h = c.access<GUSER20A>();
            h->clear();
            h.rec().PROJNUMB = p;
            h.rec().PROJCODE = "P" + std::to_string(p);
            h.rec().PROJNAME = "Plan " + std::to_string(p);
            h.rec().PLANTYPE = 2;
            h.rec().FUP_RAMS = 2;
            // Plan p belongs to group p, inserted just above, so every plan has a group of its
            // own.
            h.rec().BGRPNUMB = p;
            h.rec().ANTLAMPERC = Decimal::fromUnits(15000, 2);
            h.rec().NUTORDDAYS = 14;
            h.rec().HTHORDDAYS = 7;
            // Start dates lie a week apart: plan 1 starts on 8 January 2024 and plan 50 on 16
            // December. From plan 53 on they fall in 2025.
            h.rec().STRDATE = Date::fromYmd(2024, 1, 1).addDays(static_cast<std::int32_t>(p * 7));
            h->tryInsert();
            // Template 1 and its elements must already be written at this point, which is why the
            // template loop comes before this one.
            plans::copyTemplate(c, h.rec(), 1);
        }
        scope.commit();
    }

    // `order` is the bare list of columns to sort by, as the calls in BM_ActionPlanPlainRead pass
    // it.
    void readPlain(const TableDecl& decl, const std::string& order) { bench::readAllRows(plain, *db, decl, order); }
};

// Both benchmarks take their data from here, so the compile and its twin work on the same plans.
PlanSet& plans()
{
    return bench::shared<PlanSet>();
}

void BM_ActionPlanCompile(benchmark::State& state)
{
    // The data set and the context are set up before the loop, so their cost stays out of the
    // measured time.
    PlanSet& s = plans();
    DataContext run(*s.db, s.errors);
    std::int64_t rows = 0;
    for (auto _ : state) rows = plans::compileActionPlan(run);
    state.counters["activities"] = static_cast<double>(rows);
}
// A fixed count of one keeps the library from choosing its own number of iterations, so a run
// times a single compile.
BENCHMARK(BM_ActionPlanCompile)->Unit(benchmark::kMillisecond)->Iterations(1);

// The rows read once, and the rows the compile writes written again in one
// transaction of the work database: what the compile must do at the least.
void BM_ActionPlanPlainRead(benchmark::State& state)
{
    PlanSet& s = plans();
    DataContext run(*s.db, s.errors);
    // An untimed compile fills the work tables of this context, which supply the rows to be
    // written again. It has to come before the two StoredRows below.
    plans::compileActionPlan(run);
    const auto workTable = [&](const TableDecl& decl) {
        // Work tables are looked up by the context's instance, so the name must come from `run`,
        // the context that compiled.
        return s.db->tableSql(decl, run.workInstanceFor(decl)).qualifiedName();
    };
    const bench::StoredRows activities(s.plain, workTable(WRKTAB08_decl));
    const bench::StoredRows elements(s.plain, workTable(WRKTAB09_decl));
    for (auto _ : state) {
        s.readPlain(GUSER20A_decl, "PROJCOMP, PROJNUMB");
        s.readPlain(GUSER20B_decl, "PROJNUMB, ACTNUMB");
        s.readPlain(GUSER20C_decl, "PROJNUMB, ACTNUMB");
        s.readPlain(GUSER20D_decl, "PROJNUMB, ACTNUMB");
        s.readPlain(GUSER20E_decl, "PROJNUMB, ACTNUMB");
        s.readPlain(GUSER20F_decl, "PROJNUMB, ACTNUMB");
        s.readPlain(GUSER20G_decl, "PROJNUMB, ACTNUMB");
        // Opened after the reads, so it spans just the writes; both tables share one commit.
        bench::PlainTransaction tx(s.plain);
        activities.writeAgain(s.plain);
        elements.writeAgain(s.plain);
        tx.commit();
    }
    // Reported under the same counter name as the compile's row count, so the two sides can be
    // compared.
    state.counters["activities"] = static_cast<double>(activities.rows());
}
BENCHMARK(BM_ActionPlanPlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Maps the compile to its twin and the label of the ratio; any other name, the twin's
    // included, gets an empty pair. The strings repeat the benchmark functions' names and must
    // follow them when they are renamed.
    vlk::bench::RatioReporter reporter("compile time / plain SQLite reading its rows once and writing its rows", [](const std::string& name) {
        if (name != "BM_ActionPlanCompile") return std::pair<std::string, std::string>{};
        return std::pair<std::string, std::string>{"BM_ActionPlanPlainRead", std::to_string(kPlans) + " plans of 34 activities, 5 elements each"};
    });
    return reporter.runRounds();
}
