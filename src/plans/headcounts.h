// What a plan's stock is worked from: the head counts of its breeding group
// (ewes the nominated ewes, rams the nominated sires, lambs the live
// progeny, else the group's further lamb count, else the ewes at the
// anticipated lambing percentage, halves up), the animals an element's
// target names, and an element's quantity, refused rather than cut when it
// is more than its stock row holds.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/decimal.h"

namespace vlk::dict::HDBGT {
struct Record;
}

namespace vlk::plans {

struct HeadCounts {
    std::uint32_t ewes = 0;
    std::uint32_t rams = 0;
    std::uint32_t lambs = 0;
};

HeadCounts headCounts(std::uint16_t ewes, std::uint16_t rams, std::uint16_t progeny, std::uint16_t furtherLambs,
                      const Decimal& lambingPercentage);
HeadCounts headCounts(const dict::HDBGT::Record& group, const Decimal& lambingPercentage);

// "1" ewes, "2" rams, "3" lambs, "4" ewes and rams, "5" ewes and lambs;
// nullopt for any other target ("0" not applicable, blank).
std::optional<std::uint32_t> targetCount(const HeadCounts& counts, std::string_view target);

// The places of the stock rows: kilograms of feed (11 digits, 3 places) and
// units of a dispensary item (9 digits, 1 place).
inline constexpr DecimalSpec FeedStockSpec{11, 3};
inline constexpr DecimalSpec DispensaryStockSpec{9, 1};

// Grams a day for `days` days for `animals` animals, in kilograms; 0 for none.
Decimal feedQuantity(std::uint16_t grams, std::uint16_t days, std::optional<std::uint32_t> animals);
// The dosage for `animals` animals, in units; 0 for none.
Decimal dispensaryQuantity(const Decimal& dosage, std::optional<std::uint32_t> animals);

// A stock quantity more than its row holds: the text that tells it.
class QuantityRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr std::string_view QuantityRefusedCaption = "Stock Required Too Large";

// `value` as a stock row of `spec` holds it; `what` names the row ("Feeding
// Material MAIZE on Activity 2.01") in the refusal thrown when it does not fit.
Decimal stockQuantity(const Decimal& value, DecimalSpec spec, std::string_view what, std::string_view unit);

// An activity number in its shortest form: 3.00 "3", 12.50 "12.5".
std::string shortNumber(const Decimal& number);

}  // namespace vlk::plans
