// The embryo stock list built for 20,000 embryos (VLK_BENCH_ANIMALS sets
// another number) of 2,000 flushings (ten each: half in stock, half given to surrogate dams whose matings carry
// them, most diagnosed and some born), against reading once, with plain
// SQLite, the rows the build reads: the flushings, their embryos, the
// surrogates' matings and the lambings along the embryo number, and the
// master records of the animals the list names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "plaindataset.h"
#include "benchdataset.h"
#include "plainconnection.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "embryo/embryostock.h"
#include "plaincolumns.h"
#include "ratioreporter.h"
#include "runtime/bulkinsert.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

// Ten embryos make one flushing, so the number asked for is divided by ten and rounded down: 25
// embryos give 2 flushings. Below ten the division gives 0, and the lower bound of 1 keeps one
// flushing in the data.
const std::uint32_t kFlushings = std::max<std::uint32_t>(1, bench::animalsAsked(20000) / 10);
constexpr std::uint32_t kPerFlushing = 10;
constexpr std::uint32_t kRams = 50;

class SilentPort : public QuietUserPort {};

struct EmbryoFlock : bench::PlainDataSet<SilentPort> {

    EmbryoFlock() : PlainDataSet("embryo")
    {
        fill();
        openTwin();
    }
    // Donors 1..2000, rams after them, a surrogate for every transferred
    // embryo and a lamb for every fourth.
    void fill()
    {
        bench::addFlockAndBreed(*ctx);
        const std::uint16_t female = code("GENC", "001"), male = code("GENC", "002"), active = code("CANC", "001");
        const std::uint16_t mq = code("EQTC", "M"), g1 = code("EQGC", "1"), frozen = code("EMSC", "001"),
                            transferred = code("EMSC", "002"), none = code("EPMC", "000"),
                            et = code("IMPC", "004"), sync = code("OESC", "008");
        WriteScope tx(*ctx);
        auto a = ctx->access<ADATA01A>();
        BulkInsert animals(a.manager());
        // The record buffer is used again for each animal, so it is cleared first, or fields of
        // the animal before would stay in it. Numbers are handed out rising: with 2,000 flushings
        // the donors are 1 to 2000, the rams 2001 to 2050, and surrogates and lambs follow from
        // 2051.
        const auto animal = [&](std::uint32_t n, const std::string& iden, std::uint16_t gender) {
            a->clear();
            bench::fillAnimal(a.rec(), n, iden, gender, active);
            animals.add();
        };
        for (std::uint32_t d = 1; d <= kFlushings; ++d) animal(d, "DONOR" + std::to_string(d), female);
        for (std::uint32_t r = 1; r <= kRams; ++r) animal(kFlushings + r, "RAM" + std::to_string(r), male);
        auto h = ctx->access<ADREP04A>();
        BulkInsert headers(h.manager());
        auto e = ctx->access<ADREP04B>();
        BulkInsert embryos(e.manager());
        auto m = ctx->access<ADREP02A>();
        BulkInsert matings(m.manager());
        auto l = ctx->access<ADREP01A>();
        BulkInsert lambings(l.manager());
        std::uint32_t next = kFlushings + kRams, embryo = 0;
        const Date flushed = Date::fromYmd(2023, 3, 1);
        for (std::uint32_t f = 1; f <= kFlushings; ++f) {
            h->clear();
            ADFLH::Record& hr = h.rec();
            hr.FLUSHNUMB = f;
            hr.BDAMNUMB = f;
            // f % kRams runs from 0 to 49, so the sire is one of the 50 rams whatever f is: with
            // 2,000 flushings in all, number 50 gets ram 2001 and number 49 gets ram 2050.
            hr.SIRENUMB1 = kFlushings + 1 + f % kRams;
            hr.FLUSHDATE = flushed.addDays(static_cast<std::int32_t>(f % 300));
            hr.EMBCATEGORY = "A";
            hr.NOUSEEMB = kPerFlushing;
            headers.add();
            for (std::uint32_t k = 0; k < kPerFlushing; ++k) {
                e->clear();
                ADFLD::Record& er = e.rec();
                er.FLUSHNUMB = f;
                er.EMBNUMB = ++embryo;
                er.EMBQUALITY = mq;
                er.EMBQGRADE = g1;
                er.EMBPRESMETH = none;
                er.EMBBRDCODE = "DOP";
                er.FLASK = "FL" + std::to_string(f % 20);
                er.CANISTER = std::to_string(k);
                er.CANE = "C" + std::to_string(embryo);
                er.EMBSTATUS = frozen;
                // Odd k is the transferred half: 1, 3, 5, 7 and 9. Each takes a new animal number
                // for its surrogate, and k = 1, 5 and 9 take one more for a lamb, so a flushing
                // adds eight animals besides its donor.
                if (k % 2 == 1) {
                    const std::uint32_t surrogate = ++next;
                    animal(surrogate, "SURR" + std::to_string(surrogate), female);
                    er.EMBSTATUS = transferred;
                    er.SDAMNUMB = surrogate;
                    er.TRPDATE = hr.FLUSHDATE;
                    m->clear();
                    ADOES::Record& mr = m.rec();
                    // The mating and the lambing both take the embryo's number as their oestrus
                    // number as well as their embryo number. It is unique, since embryo only
                    // counts up, and it ties the three records together.
                    mr.OESNUMB = embryo;
                    mr.ANIMNUMB = surrogate;
                    // hr is read here after its header was added, so the header buffer must keep
                    // its values until the flushing's last embryo is done. Flushing 1, of 2 March
                    // 2023, gives an oestrus on 23 February and a diagnosis on 11 April.
                    mr.OESDATE = hr.FLUSHDATE.addDays(-7);
                    mr.OESCODE = sync;
                    mr.MATDATE = hr.FLUSHDATE;
                    mr.IMPREGNATION = et;
                    mr.EMBNUMB = embryo;
                    if (k != 9) {
                        mr.PDDATE = hr.FLUSHDATE.addDays(40);
                        // k = 1 and 5 are diagnosed positive, k = 3 and 7 negative; the test above
                        // leaves k = 9 without a diagnosis date.
                        mr.PDRESULT = k % 4 == 1 ? 1 : 0;
                    }
                    matings.add();
                    if (k % 4 == 1) {
                        const std::uint32_t lamb = ++next;
                        animal(lamb, "LAMB" + std::to_string(lamb), female);
                        l->clear();
                        l.rec().PROGNUMB = lamb;
                        l.rec().OESNUMB = embryo;
                        l.rec().EMBNUMB = embryo;
                        lambings.add();
                    }
                }
                embryos.add();
            }
        }
        // Each inserter is finished while the write scope is still open, and only then is it
        // committed. An inserter added for another table needs its place in this list.
        for (BulkInsert* b : {&animals, &headers, &embryos, &matings, &lambings}) b->finish();
        tx.commit();
    }
};

EmbryoFlock& flock()
{
    return bench::shared<EmbryoFlock>();
}

void BM_EmbryoStockBuild(benchmark::State& state)
{
    EmbryoFlock& f = flock();
    // The build gets a data context of its own, made like the flock before the loop, so neither
    // counts in the time.
    DataContext list(*f.db, f.errors);
    std::int64_t rows = 0;
    for (auto _ : state) rows = embryo::BldEmbryoStockTable(list);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_EmbryoStockBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EmbryoStockPlainRead(benchmark::State& state)
{
    EmbryoFlock& f = flock();
    for (auto _ : state) {
        bench::readAllRows(f.plain, *f.db, ADREP04A_decl, "FLUSHNUMB");
        bench::readAllRows(f.plain, *f.db, ADREP04B_decl, "FLUSHNUMB, EMBNUMB");
        bench::readAllRows(f.plain, *f.db, ADREP02A_decl, "EMBNUMB");
        bench::readAllRows(f.plain, *f.db, ADREP01A_decl, "EMBNUMB");
        // This reads the whole animal table: 2,000 flushings make 2,000 donors, 50 rams, 10,000
        // surrogates and 6,000 lambs, 18,050 rows.
        bench::readAllRows(f.plain, *f.db, ADATA01A_decl, "ANIMNUMB");
    }
}
BENCHMARK(BM_EmbryoStockPlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("build time / plain SQLite reading its rows once", [](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_EmbryoStockBuild") return Twin{"BM_EmbryoStockPlainRead", "embryo stock, 20,000 embryos"};
        return Twin{};
    });
    return reporter.runRounds();
}
