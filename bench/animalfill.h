// The 100,000 animal records the table benchmarks stand on (or as many as
// VLK_BENCH_ANIMALS says), written through the engine in one transaction.
#pragma once

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "benchsize.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/writescope.h"

namespace vlk::bench {

inline const int kAnimalRecords = static_cast<int>(animalsAsked(100000));

inline std::string animalIden(int i)
{
    return "ZA" + std::to_string(1000000 + i);
}

inline void fillAnimalRecords(Database& db, DataContext& ctx)
{
    auto a = ctx.access<dict::ADATA01A>();
    WriteScope tx(db);
    for (int i = 1; i <= kAnimalRecords; ++i) {
        a->clear();
        a.rec().ANIMNUMB = static_cast<std::uint32_t>(i);
        a.rec().HRDNUMB = static_cast<std::uint16_t>(i % 7);
        a.rec().IDENNUMB = animalIden(i);
        a.rec().STRUCTIDNO = "F";
        a.rec().BRTDATE = Date(80000 + i % 3000);
        a->tryInsert();
    }
    tx.commit();
}

// Each iteration fetches a random one of those records by flock and
// identity through the table manager of `ctx`, whichever store it is on.
inline void fetchRandomAnimals(benchmark::State& state, DataContext& ctx)
{
    auto a = ctx.access<dict::ADATA01A>();
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int i = static_cast<int>(rng() % kAnimalRecords) + 1;
        a.rec().HRDNUMB = static_cast<std::uint16_t>(i % 7);
        a.rec().IDENNUMB = animalIden(i);
        benchmark::DoNotOptimize(a->fetch(dict::ADAMD::FLKIDENNUMBK));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace vlk::bench
