// Exact decimal numbers.
//
// A DECIMAL field of n bytes with p places holds up to 2n-1 digits, p of them
// after the point. Velkora keeps such a value as a 64-bit count of units of
// 10^-p, so sums, comparisons and rounding are exact; no binary floating point
// is involved. A value that does not fit is refused with DecimalOverflow,
// never wrapped or silently cut.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vlk {

class DecimalOverflow : public std::range_error {
public:
    using std::range_error::range_error;
};

// The shape of a decimal field: total digits and digits after the point.
struct DecimalSpec {
    int digits = 0;
    int places = 0;

    static constexpr DecimalSpec fromBytes(int bytes, int places) { return {2 * bytes - 1, places}; }
    friend bool operator==(const DecimalSpec&, const DecimalSpec&) = default;
};

class Decimal {
public:
    static constexpr int kMaxDigits = 18;

    constexpr Decimal() = default;
    // `units` counts 10^-places; throws when places or the digit count is out of range.
    static Decimal fromUnits(std::int64_t units, int places);
    static Decimal fromInt(std::int64_t value) { return fromUnits(value, 0); }
    // Rounds half away from zero at `places`, working from the shortest
    // decimal text of the double, so 2.675 rounds to 2.68 as written.
    static Decimal fromDouble(double value, int places);
    // Plain decimal text: optional sign, digits, optional point and digits.
    // Leading and trailing blanks are allowed; anything else is refused.
    static std::optional<Decimal> parse(std::string_view text);

    std::int64_t units() const { return units_; }
    int places() const { return places_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    int digitCount() const;   // significant digits of units(), at least 1

    // Half away from zero when dropping places; exact when adding them.
    Decimal rounded(int places) const;
    // The value as a field of `spec` holds it: rounded to its places, refused
    // when the integer part needs more than digits - places digits.
    bool fits(DecimalSpec spec) const;
    Decimal fitted(DecimalSpec spec) const;
    std::optional<Decimal> tryFitted(DecimalSpec spec) const;

    double toDouble() const;
    std::int64_t truncated() const;   // integer part, toward zero
    std::string toString() const;     // "-12.30": every place shown, no grouping

    Decimal operator-() const { return fromUnits(-units_, places_); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // a / b rounded half away from zero to `places`; throws on division by zero.
    static Decimal divide(const Decimal& a, const Decimal& b, int places);
    // a * b rounded half away from zero to `places`, from the whole product
    // however many digits it has before the rounding; throws when the
    // rounded value has more than 18 digits.
    static Decimal multiply(const Decimal& a, const Decimal& b, int places);

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    constexpr Decimal(std::int64_t units, int places) : units_(units), places_(places) {}

    std::int64_t units_ = 0;
    int places_ = 0;
};

}  // namespace vlk
