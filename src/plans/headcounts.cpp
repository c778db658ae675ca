/*
 * Turns a breeding group's head counts and an element's rates into stock quantities. headCounts
 * settles the ewes, rams and lambs, targetCount picks the animals a target names, feedQuantity or
 * dispensaryQuantity multiplies them out, and stockQuantity fits the result to its row or throws.
 * The sums run on whole decimal units, without floating point.
 */
#include "plans/headcounts.h"

#include "dictionary/generated/HDATA04A.h"

namespace vlk::plans {

HeadCounts headCounts(std::uint16_t ewes, std::uint16_t rams, std::uint16_t progeny, std::uint16_t furtherLambs,
                      const Decimal& lambingPercentage)
{
    HeadCounts c{ewes, rams, 0};
    if (progeny > 0) {
        c.lambs = progeny;
    } else if (furtherLambs > 0) {
        c.lambs = furtherLambs;
    } else {
        // Hundredths of a percent: ewes x units / 10000, halves up.
        const std::int64_t units = lambingPercentage.rounded(2).units();
        // For 150 ewes at 125.00 percent, units is 12500 and scaled 1875000; adding 5000 and
        // dividing gives 188 for 187.5. A product of zero or less is caught first, as the result
        // is unsigned.
        const std::int64_t scaled = static_cast<std::int64_t>(ewes) * units;
        c.lambs = scaled <= 0 ? 0 : static_cast<std::uint32_t>((scaled + 5000) / 10000);
    }
    return c;
}

HeadCounts headCounts(const dict::HDBGT::Record& group, const Decimal& lambingPercentage)
{
    return headCounts(group.NOEWES, group.NOSIRES, group.NOPROG, group.NOPREX, lambingPercentage);
}

std::optional<std::uint32_t> targetCount(const HeadCounts& counts, std::string_view target)
{
    if (target == "1") return counts.ewes;
    if (target == "2") return counts.rams;
    if (target == "3") return counts.lambs;
    if (target == "4") return counts.ewes + counts.rams;
    if (target == "5") return counts.ewes + counts.lambs;
    return std::nullopt;
}

Decimal feedQuantity(std::uint16_t grams, std::uint16_t days, std::optional<std::uint32_t> animals)
{
    // Grams are thousandths of a kilogram: the product is exact.
    if (!animals) return Decimal::fromUnits(0, 3);
    // 500 grams for 10 days and 40 animals make 200000, which is 200.000 kilograms.
    return Decimal::fromUnits(static_cast<std::int64_t>(grams) * days * *animals, 3);
}

Decimal dispensaryQuantity(const Decimal& dosage, std::optional<std::uint32_t> animals)
{
    if (!animals) return Decimal::fromUnits(0, 1);
    // A dosage of 2.5 for 40 animals is 25 x 40 = 1000 tenths, or 100.0.
    return Decimal::fromUnits(dosage.rounded(1).units() * static_cast<std::int64_t>(*animals), 1);
}

Decimal stockQuantity(const Decimal& value, DecimalSpec spec, std::string_view what, std::string_view unit)
{
    if (value.fits(spec)) return value.fitted(spec);
    // The largest value the row holds, for the message: 11 digits with 3 places give 99999999.999.
    std::string most(static_cast<std::size_t>(spec.digits - spec.places), '9');
    if (spec.places > 0) most += "." + std::string(static_cast<std::size_t>(spec.places), '9');
    throw QuantityRefused("The Stock Required of " + std::string(what) + " would be " + value.toString() + " " +
                          std::string(unit) + ",\rmore than the " + most + " " + std::string(unit) +
                          " a Stock Required Record holds.\r\rNothing has been stored.");
}

std::string shortNumber(const Decimal& number)
{
    std::string text = number.toString();
    // Whole numbers return here, or stripping zeros would turn "10" into "1".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace vlk::plans
