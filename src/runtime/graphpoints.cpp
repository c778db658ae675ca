/*
 * Picks a round y axis for a range of values and counts the decimals its labels need; the second
 * function works on a scale such as the first returns.
 */
#include "runtime/graphpoints.h"

#include <algorithm>
#include <cmath>

namespace vlk {

GraphScale graphScale(double lowest, double highest, int divisions)
{
    if (divisions <= 0) divisions = 1;
    if (highest <= 0) return {0, static_cast<double>(divisions), 1};
    // A single value stands on an axis from 0.
    if (highest <= lowest) lowest = 0;
    const double span = highest - lowest;
    // The power of ten at or below the ideal step. For 12 to 47 in 5 divisions, 35 / 5 = 7 gives
    // 1; steps of 1 to 5 reach 35 at most, so the next round takes 10, from 10 to 60.
    double magnitude = std::pow(10.0, std::floor(std::log10(span / divisions)));
    for (;; magnitude *= 10)
        for (const double m : {1.0, 2.0, 2.5, 5.0}) {
            const double step = m * magnitude;
            // The 1e-9 keeps a quotient just under a whole number from dropping a full step.
            double minimum = std::floor(lowest / step + 1e-9) * step;
            if (lowest >= 0 && minimum < 0) minimum = 0;
            if (minimum + divisions * step >= highest - 1e-9) return {minimum, minimum + divisions * step, step};
        }
}

int graphScaleDecimals(const GraphScale& scale)
{
    constexpr int kMostDecimals = 6;
    double unit = 1;
    for (int decimals = 0; decimals < kMostDecimals; ++decimals, unit /= 10) {
        const auto whole = [unit](double value) {
            const double units = value / unit;
            return std::abs(units - std::round(units)) < 1e-6 * std::max(1.0, std::abs(units));
        };
        if (whole(scale.step) && whole(scale.minimum)) return decimals;
    }
    return kMostDecimals;
}

}  // namespace vlk
