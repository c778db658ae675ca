/*
 * Adds up counts by code in a map, whose order sorted() hands on, and turns a count into a
 * percentage in whole-number arithmetic.
 */
#include "reports/registers/codecounts.h"

#include "runtime/fixedstring.h"

namespace vlk::reports {

void CodeCounts::add(std::string_view code, std::string_view description, std::uint32_t count)
{
    const std::string key(clip(code));
    if (trimmed(key).empty()) return;
    auto [at, added] = entries_.try_emplace(key, Entry{key, std::string(clip(description)), 0});
    at->second.count += count;
}

std::vector<CodeCounts::Entry> CodeCounts::sorted() const
{
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) out.push_back(entry);
    return out;
}

// 1 of 16 is 6.25: 2000 / 16 = 125, plus 1 and halved makes 63 tenths, so 6.3.
Decimal percentageOf(std::uint32_t count, std::uint32_t base)
{
    // Tenths of a per cent, rounded half up, in whole numbers.
    const std::uint64_t tenths = base == 0 ? 0 : (std::uint64_t{count} * 2000 / base + 1) / 2;
    return Decimal::fromUnits(static_cast<std::int64_t>(tenths), 1);
}

}  // namespace vlk::reports
