// Throughput of the value layer: picture formatting and date conversion are
// on the path of every browse row, report line and export line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/picture.h"

namespace {

// Times picture formatting, picture parsing, date deformatting and day-number conversion. The
// benchmarks that use a picture parse it before the timed loop, so that only the one measuring the
// parse pays for it. Each result goes to DoNotOptimize, without which the compiler could drop the
// work as unused.
void BM_FormatDate(benchmark::State& state)
{
    const auto pic = *vlk::Picture::parse("@d06B");
    std::int32_t day = vlk::Date::fromYmd(2000, 1, 1).count();
    for (auto _ : state) {
        std::string s = pic.format(vlk::Date(day++));
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDate);

void BM_FormatDecimal(benchmark::State& state)
{
    const auto pic = *vlk::Picture::parse("@n-13.2");
    // The count goes up by one a pass, so no two passes in a row format the same value.
    std::int64_t units = 123456789;
    for (auto _ : state) {
        std::string s = pic.format(vlk::Decimal::fromUnits(units++, 3));
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDecimal);

void BM_FormatInteger(benchmark::State& state)
{
    const auto pic = *vlk::Picture::parse("@n6");
    std::int64_t v = 0;
    for (auto _ : state) {
        // The remainder keeps the value from 0 to 99999, at most five digits; after 99999 comes 0
        // again.
        std::string s = pic.format(v++ % 100000);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatInteger);

void BM_ParsePicture(benchmark::State& state)
{
    for (auto _ : state) {
        auto p = vlk::Picture::parse("@n-_10.2B");
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParsePicture);

void BM_DeformatDate(benchmark::State& state)
{
    const auto pic = *vlk::Picture::parse("@d06");
    // A fixed day in place of the clock's, so that each run gives deformatDate the same input.
    const vlk::Date today = vlk::Date::fromYmd(2026, 12, 17);
    for (auto _ : state) {
        auto d = pic.deformatDate("05/03/2024", today);
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeformatDate);

void BM_DateToYmdAndBack(benchmark::State& state)
{
    std::int32_t day = vlk::Date::kFirstDay;
    for (auto _ : state) {
        const vlk::YearMonthDay p = vlk::Date(day).ymd();
        benchmark::DoNotOptimize(vlk::Date::fromYmd(p.year, p.month, p.day));
        // The step comes before the test, so kLastDay itself is converted before the walk wraps to
        // kFirstDay.
        if (++day > vlk::Date::kLastDay) day = vlk::Date::kFirstDay;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DateToYmdAndBack);

}  // namespace
