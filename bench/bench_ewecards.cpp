// Ewe cards for 2,000 ewes (VLK_BENCH_ANIMALS sets how many) with about
// twenty history records each (three lambings, eight heats with their
// matings and diagnoses, weighings, heights and condition scores, post-partum
// examinations with their treatments), laid out into the page document,
// against reading once, with plain SQLite, the rows the cards print (the
// list's work rows the cards walk among them), each table in the order of
// the key the card walks.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plaindataset.h"
#include "benchdataset.h"
#include "plainconnection.h"
#include "common/codes/codes.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/headlesshost.h"
#include "reports/attention/ewecard.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "benchfolder.h"
#include "plaincolumns.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kEwes = bench::animalsAsked(2000);

class SilentPort : public QuietUserPort {};

struct Flock : bench::PlainDataSet<SilentPort> {
    const Date today = Date::fromYmd(2024, 6, 1);

    Flock() : PlainDataSet("ewecards")
    {
        fill();
        openTwin();
    }
    void fill()
    {
        std::mt19937 rng(49);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto code = [&](const char* category, const char* value) {
            return common::GetIntSystemCodeData(*ctx, category, "000", value);
        };
        const std::uint16_t female = code("GENC", "001"), observed = code("OESC", "001"), ai = code("IMPC", "003");
        WriteScope scope(*ctx);
        auto activity = ctx->access<GUSER02A>();
        activity->clear();
        activity.rec().AHNUMBER = 1;
        activity.rec().AHACODE = code("AHAC", "PPE");
        activity.rec().ACTCODE = "PPE1";
        activity->insert();
        auto item = ctx->access<GUSER02B>();
        item->clear();
        item.rec().DPENNUMB = 1;
        item.rec().DPENCODE = "OXY";
        item.rec().DPENDESC = "Oxytetracycline";
        item->insert();

        auto animal = ctx->access<ADATA01A>();
        auto lambing = ctx->access<ADREP01A>();
        auto cycle = ctx->access<ADREP02A>();
        auto weighing = ctx->access<ADGRW01A>();
        auto height = ctx->access<ADGRW02A>();
        auto score = ctx->access<ADGRW03A>();
        auto ailment = ctx->access<ADMED01A>();
        auto exam = ctx->access<ADMED01F>();
        auto treatment = ctx->access<ADMED01B>();
        auto work = ctx->access<WRKTAB01>();
        std::uint32_t notice = 0, oestrus = 0, ail = 0;
        for (std::uint32_t n = 1; n <= kEwes; ++n) {
            const std::uint16_t lactations = 3;
            animal->clear();
            auto& a = animal.rec();
            a.ANIMNUMB = n;
            a.HRDNUMB = 1;
            a.IDENNUMB = "E" + std::to_string(100000 + n);
            a.BRDCODE = "DOP";
            a.GENDER = female;
            a.BRTDATE = today.addDays(-(1400 + pick(400)));
            a.LACTNUMB = lactations;
            a.LASTCALFDATE = today.addDays(-(20 + pick(100)));
            animal->insert();
            work->clear();
            work.rec().STRSORT = a.IDENNUMB;
            work.rec().ANIMNUMB = n;
            work.rec().IDENNUMB = a.IDENNUMB;
            work.rec().LACTNUMB = lactations;
            work->insert();
            for (std::uint16_t l = 1; l <= lactations; ++l) {
                lambing->clear();
                lambing.rec().BNOTNUMB = ++notice;
                lambing.rec().ANIMNUMB = n;
                lambing.rec().LACTNUMB = l;
                lambing.rec().CALFDATE = today.addDays(-(20 + 365 * (lactations - l) + pick(60)));
                lambing.rec().PROGBORN = 1;
                lambing.rec().Remarks = "Lambed unaided";
                lambing->insert();
            }
            for (int h = 0; h < 8; ++h) {
                cycle->clear();
                auto& c = cycle.rec();
                c.OESNUMB = ++oestrus;
                c.ANIMNUMB = n;
                c.LACTNUMB = static_cast<std::uint16_t>(lactations - h / 3);
                c.OESDATE = today.addDays(-(10 + 30 * h + pick(5)));
                c.OESTIME = Time::fromHms(6 + pick(12), 0);
                c.OESCODE = observed;
                c.MATDATE = c.OESDATE;
                c.MATTIME = Time::fromHms(18, 0);
                c.IMPREGNATION = ai;
                if (h > 0) {
                    c.PDDATE = c.OESDATE.addDays(35);
                    c.PDRESULT = pick(2) == 0 ? 1 : 0;
                }
                c.OesRemarks = "Standing heat";
                cycle->insert();
            }
            for (int w = 0; w < 3; ++w) {
                weighing->clear();
                weighing.rec().ANIMNUMB = n;
                weighing.rec().MEASDATE = today.addDays(-(30 * w + 1));
                weighing.rec().WEIGHT = Decimal::fromUnits(550 + pick(200), 1);
                weighing->insert();
                height->clear();
                height.rec().ANIMNUMB = n;
                height.rec().MEASDATE = weighing.rec().MEASDATE;
                height.rec().HEIGHT = static_cast<std::uint16_t>(60 + pick(20));
                height->insert();
            }
            score->clear();
            score.rec().ANIMNUMB = n;
            score.rec().EVALDATE = today.addDays(-(1 + pick(30)));
            score.rec().CONDSCORE = Decimal::fromUnits(25 + pick(10), 1);
            score->insert();
            ailment->clear();
            ailment.rec().AILNUMB = ++ail;
            ailment.rec().ANIMNUMB = n;
            ailment.rec().LACTNUMB = lactations;
            ailment.rec().AILDATE = a.LASTCALFDATE.addDays(10);
            ailment.rec().AHNUMBER = 1;
            ailment.rec().FUPTYPE = "N";
            ailment->insert();
            exam->clear();
            exam.rec().PPENUMB = ail;
            exam.rec().AILNUMB = ail;
            exam.rec().EXAMDATE = ailment.rec().AILDATE;
            exam.rec().Remarks = "Clean";
            exam->insert();
            treatment->clear();
            treatment.rec().TRTNUMB = ail;
            treatment.rec().AILNUMB = ail;
            treatment.rec().TREATDATE = ailment.rec().AILDATE;
            treatment.rec().DPENNUMB = 1;
            treatment.rec().DOSAGE = Decimal::fromUnits(50, 1);
            treatment->insert();
        }
        scope.commit();
    }

    void readAll(const TableDecl& decl, const std::string& order) { bench::readAllRows(plain, *db, decl, order); }
    // The list's work rows, in the order the cards walk them.
    void readWorkRows()
    {
        std::vector<ColumnKind> kinds;
        const TableSql& sql = db->tableSql(WRKTAB01_decl, ctx->workInstanceFor(WRKTAB01_decl));
        for (const Column& c : sql.columns()) kinds.push_back(c.kind);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, ("SELECT * FROM " + sql.qualifiedName() + " ORDER BY STRSORT, rowid").c_str(), -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) bench::readTyped(st, kinds);
        sqlite3_finalize(st);
    }
};

Flock& flock()
{
    return bench::shared<Flock>();
}

void BM_EweCards(benchmark::State& state)
{
    Flock& f = flock();
    std::size_t pages = 0;
    for (auto _ : state) {
        reports::HeadlessReportHost host;
        reports::PrintAttentionsFDR(*f.ctx, host, 11, f.today, f.today, "A", "A", "A", {1, 1, 0, 0, 0, 1}, f.today);
        pages = host.previewed() ? host.previewed()->pageCount() : 0;
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_EweCards)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EweCardsPlainRead(benchmark::State& state)
{
    Flock& f = flock();
    for (auto _ : state) {
        f.readWorkRows();
        f.readAll(ADATA01A_decl, "ANIMNUMB");
        f.readAll(ADREP01A_decl, "ANIMNUMB, CALFDATE DESC, PROGIDEN DESC");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB DESC, OESDATE DESC, OESTIME DESC");
        f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE DESC");
        f.readAll(ADGRW02A_decl, "ANIMNUMB, MEASDATE DESC");
        f.readAll(ADGRW03A_decl, "ANIMNUMB, EVALDATE DESC");
        f.readAll(ADMED01A_decl, "ANIMNUMB, LACTNUMB DESC, AILDATE DESC");
        f.readAll(ADMED01F_decl, "AILNUMB, EXAMDATE");
        f.readAll(ADMED01B_decl, "AILNUMB, TREATDATE, TREATTIME");
    }
}
BENCHMARK(BM_EweCardsPlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string label = "ewe cards, " + std::to_string(kEwes) + " ewes";
    vlk::bench::RatioReporter reporter("ewe cards / plain SQLite reading their rows once", [&](const std::string& name) {
        if (name != "BM_EweCards") return std::pair<std::string, std::string>{};
        return std::pair<std::string, std::string>{"BM_EweCardsPlainRead", label};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
