// The summaries of the registers: how many rows had each code, in the
// codes' order, each code with the description of the first row that had
// it; a blank code counts nowhere. A percentage is a count over a base,
// rounded to a tenth.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/decimal.h"

namespace vlk::reports {

class CodeCounts {
public:
    struct Entry {
        std::string code;
        std::string description;
        std::uint32_t count = 0;
    };

    void add(std::string_view code, std::string_view description, std::uint32_t count = 1);
    bool empty() const { return entries_.empty(); }
    std::vector<Entry> sorted() const;

private:
    std::map<std::string, Entry> entries_;
};

// count / base x 100 to one decimal; 0.0 for a base of 0.
Decimal percentageOf(std::uint32_t count, std::uint32_t base);

}  // namespace vlk::reports
