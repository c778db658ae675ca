// Prints, after the usual table, each benchmark's time as a ratio to the time
// of its twin, so that a figure is never read without what it is held to.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vlk::bench {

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

    // With repetitions, the median of each benchmark's runs counts.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            // By function and arguments, whatever repetitions were asked.
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            if (median || !times_.contains(name)) times_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%s (real time, CPU time):\n", heading_.c_str());
        for (const std::string& name : order_) {
            const auto [twin, label] = twinOf_(name);
            printRatio(name, twin, label);
        }
        for (const Also& a : also_) printRatio(a.name, a.twin, a.label);
    }

private:
    void printRatio(const std::string& name, const std::string& twin, const std::string& label)
    {
        if (twin.empty() || !times_.contains(name)) return;
        const auto it = times_.find(twin);
        if (it == times_.end() || it->second.real <= 0 || it->second.cpu <= 0) return;
        const Times& own = times_[name];
        std::printf("  %-40s %.2f  %.2f\n", label.c_str(), own.real / it->second.real, own.cpu / it->second.cpu);
    }

    std::string heading_;
    TwinOf twinOf_;
    struct Also {
        std::string name, twin, label;
    };
    std::vector<Also> also_;
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> times_;
    std::vector<std::string> order_;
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

// A benchmark program's main: its runs, then each run's ratio to its twin
// under `heading`.
inline int runAgainstTwins(int argc, char** argv, std::string heading, RatioReporter::TwinOf twinOf)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(heading), std::move(twinOf));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The same, each engine run held to its plain twin.
inline int runAgainstPlain(int argc, char** argv, std::string heading, std::string label)
{
    return runAgainstTwins(argc, argv, std::move(heading), engineAgainstPlain(std::move(label)));
}

}  // namespace vlk::bench
