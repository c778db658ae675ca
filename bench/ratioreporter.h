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

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.benchmark_name();
            times_[name] = r.GetAdjustedRealTime();
            if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%s:\n", heading_.c_str());
        for (const std::string& name : order_) {
            const auto [twin, label] = twinOf_(name);
            if (twin.empty()) continue;
            const auto it = times_.find(twin);
            if (it != times_.end() && it->second > 0)
                std::printf("  %-40s %.2f\n", label.c_str(), times_[name] / it->second);
        }
    }

private:
    std::string heading_;
    TwinOf twinOf_;
    std::map<std::string, double> times_;
    std::vector<std::string> order_;
};

}  // namespace vlk::bench
