// Prints, after the usual table, each benchmark's time as a ratio to the time
// of its twin, so that a figure is never read without what it is held to.
//
// The ratio is taken over rounds in which the two run in turn, one run of
// each a round, the benchmark first in one round and its twin first in the
// next (A B, B A, A B ...): a machine that slows down or speeds up part-way
// through the program then weighs on both alike. The first pass over every
// benchmark gives the table and warms both sides; then each pair runs its
// rounds, VLK_BENCH_ROUNDS of them (21 unless given), and its ratio is
// printed as the median of the rounds' ratios with the lowest and highest.
// A benchmark whose one run should be one posting or one compile is
// registered with ->Iterations(1).
//
// A program whose benchmark fails (SkipWithError) ends with status 1, so
// that a run by the test command fails.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "benchsize.h"

namespace vlk::bench {

// VLK_BENCH_ROUNDS: how many rounds each pair runs (21 unless given).
inline int roundsAsked()
{
    return static_cast<int>(sizeAsked("VLK_BENCH_ROUNDS", 21));
}

namespace detail {

// A run's name as a filter matches it alone.
inline std::string exactFilter(const std::string& name)
{
    std::string pattern = "^";
    for (const char c : name) {
        if (std::string_view(".[]{}()*+?^$|\\").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One benchmark's run, taken quietly.
class OneRun : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            if (r.error_occurred) failure = r.error_message.empty() ? "failed" : r.error_message;
            if (!real) {
                real = r.GetAdjustedRealTime();
                cpu = r.GetAdjustedCPUTime();
                unit = r.time_unit;
            }
        }
    }
    std::optional<double> real;
    double cpu = 0;
    benchmark::TimeUnit unit = benchmark::kNanosecond;
    std::optional<std::string> failure;
};

}  // namespace detail

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `twinOf` names the benchmark a run is measured against, and the label
    // its ratio is printed under; an empty name: it has none.
    using TwinOf = std::function<std::pair<std::string, std::string>(const std::string& name)>;
    RatioReporter(std::string heading, TwinOf twinOf) : heading_(std::move(heading)), twinOf_(std::move(twinOf)) {}
    // A second twin for `name`, its ratio printed under `label` after the others.
    void alsoAgainst(std::string name, std::string twin, std::string label)
    {
        also_.push_back({std::move(name), std::move(twin), std::move(label)});
    }

    // The first pass: the table, each run's name kept, a failure noted.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            if (r.error_occurred) failed_ = true;
            // By function and arguments, whatever repetitions were asked.
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Iteration && !fullNames_.contains(name)) fullNames_[name] = r.benchmark_name();
            if (!r.error_occurred && (median || !times_.contains(name)))
                times_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
        }
    }
    // A program that runs its benchmarks itself (RunSpecifiedBenchmarks)
    // gets the ratios of that one pass; runRounds() prints its own.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (rounding_) return;
        std::printf("\n%s (real time, CPU time):\n", heading_.c_str());
        for (const Pair& p : pairs())
            if (times_.contains(p.name) && times_.contains(p.twin)) {
                const Times& own = times_[p.name];
                const Times& twin = times_[p.twin];
                if (twin.real > 0 && twin.cpu > 0)
                    std::printf("  %-40s %.2f  %.2f\n", p.label.c_str(), own.real / twin.real, own.cpu / twin.cpu);
            }
    }

    // The program's benchmarks after benchmark::Initialize: every one once,
    // then the rounds of each pair, their ratios printed last. 0, or 1 when
    // a run failed.
    int runRounds()
    {
        rounding_ = true;
        benchmark::RunSpecifiedBenchmarks(this);
        const int rounds = roundsAsked();
        std::vector<std::string> lines;
        for (const Pair& p : pairs()) {
            if (!fullNames_.contains(p.name) || !fullNames_.contains(p.twin)) continue;
            if (!times_.contains(p.name) || !times_.contains(p.twin)) continue;
            lines.push_back(roundsOf(p, rounds));
        }
        if (!lines.empty()) {
            std::printf("\n%s: median (lowest-highest) of %d round%s, each side first in turn\n", heading_.c_str(),
                        rounds, rounds == 1 ? "" : "s");
            std::printf("  %-40s %-18s %-18s %s\n", "", "real", "CPU", "median times");
            for (const std::string& line : lines) std::printf("%s\n", line.c_str());
        }
        std::fflush(stdout);
        benchmark::Shutdown();
        return failed_ ? 1 : 0;
    }

private:
    struct Pair {
        std::string name, twin, label;
    };
    std::vector<Pair> pairs() const
    {
        std::vector<Pair> all;
        for (const std::string& name : order_) {
            auto [twin, label] = twinOf_(name);
            if (!twin.empty()) all.push_back({name, std::move(twin), std::move(label)});
        }
        for (const Pair& a : also_) all.push_back(a);
        return all;
    }

    detail::OneRun runOnce(const std::string& name)
    {
        detail::OneRun run;
        benchmark::RunSpecifiedBenchmarks(&run, detail::exactFilter(fullNames_.at(name)));
        if (run.failure) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), run.failure->c_str());
            failed_ = true;
        }
        return run;
    }

    // The pair's rounds, as a line of the summary.
    std::string roundsOf(const Pair& p, int rounds)
    {
        std::vector<double> real, cpu, ownReal, twinReal;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
        for (int r = 0; r < rounds; ++r) {
            std::optional<detail::OneRun> own, twin;
            if (r % 2 == 0) {
                own = runOnce(p.name);
                twin = runOnce(p.twin);
            } else {
                twin = runOnce(p.twin);
                own = runOnce(p.name);
            }
            if (own->failure || twin->failure || !own->real || !twin->real) break;
            if (*twin->real <= 0 || twin->cpu <= 0) continue;
            real.push_back(*own->real / *twin->real);
            cpu.push_back(own->cpu / twin->cpu);
            ownReal.push_back(*own->real);
            twinReal.push_back(*twin->real);
            unit = own->unit;
        }
        char line[256];
        if (real.empty()) {
            std::snprintf(line, sizeof line, "  %-40s failed", p.label.c_str());
            return line;
        }
        const auto [rlo, rhi] = std::minmax_element(real.begin(), real.end());
        const auto [clo, chi] = std::minmax_element(cpu.begin(), cpu.end());
        const char* u = benchmark::GetTimeUnitString(unit);
        std::snprintf(line, sizeof line, "  %-40s %.2f (%.2f-%.2f)   %.2f (%.2f-%.2f)   %.3g %s / %.3g %s",
                      p.label.c_str(), detail::median(real), *rlo, *rhi, detail::median(cpu), *clo, *chi,
                      detail::median(ownReal), u, detail::median(twinReal), u);
        return line;
    }

    std::string heading_;
    TwinOf twinOf_;
    std::vector<Pair> also_;
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> times_;
    std::map<std::string, std::string> fullNames_;   // as a filter names the run
    std::vector<std::string> order_;
    bool rounding_ = false;
    bool failed_ = false;
};

// The twin of a benchmark named ...Engine... is the one named ...Plain... in
// its place; its ratio is printed under `label`.
inline RatioReporter::TwinOf engineAgainstPlain(std::string label)
{
    return [label = std::move(label)](const std::string& name) {
        const auto at = name.find("Engine");
        if (at == std::string::npos) return std::pair<std::string, std::string>{};
        std::string twin = name;
        twin.replace(at, 6, "Plain");
        return std::pair{twin, label};
    };
}

// A benchmark program's main: its runs and their rounds, each run's ratio to
// its twin under `heading`.
inline int runAgainstTwins(int argc, char** argv, std::string heading, RatioReporter::TwinOf twinOf)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(heading), std::move(twinOf));
    return reporter.runRounds();
}

// The same, each engine run held to its plain twin.
inline int runAgainstPlain(int argc, char** argv, std::string heading, std::string label)
{
    return runAgainstTwins(argc, argv, std::move(heading), engineAgainstPlain(std::move(label)));
}

// The main of a program without twins: its table; 0, or 1 when a run failed.
inline int runWithoutTwins(int argc, char** argv)
{
    return runAgainstTwins(argc, argv, "", [](const std::string&) { return std::pair<std::string, std::string>{}; });
}

}  // namespace vlk::bench
