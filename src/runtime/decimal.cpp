/*
 * Does exact decimal arithmetic on an integer count of units and a number of places. Operations
 * bring their operands to a common scale in 128-bit integers, calculate there, and return to 64
 * bits, mostly through narrow, which throws past 18 digits. Rounding is done by divideRounded,
 * while text and doubles both enter through parse. Each Decimal holds fewer than 10^18 units in
 * magnitude and 0 to 18 places, and the table lookups and unchecked casts rely on that.
 */
#include "runtime/decimal.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vlk {
namespace {

using Wide = __int128;

// Indexed by exponent, 0 to 18; 10^18 is the largest power of ten a signed 64-bit integer holds.
constexpr std::int64_t kPow10[] = {
    1LL,
    10LL,
    100LL,
    1000LL,
    10000LL,
    100000LL,
    1000000LL,
    10000000LL,
    100000000LL,
    1000000000LL,
    10000000000LL,
    100000000000LL,
    1000000000000LL,
    10000000000000LL,
    100000000000000LL,
    1000000000000000LL,
    10000000000000000LL,
    100000000000000000LL,
    1000000000000000000LL,
};

constexpr Wide kLimit = kPow10[Decimal::kMaxDigits];   // units must stay below this

// For exponents past the end of kPow10: two operands of 18 places each can ask for 10^36.
Wide pow10Wide(int n)
{
    Wide r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// Divides and rounds half away from zero.
Wide divideRounded(Wide numerator, Wide denominator)
{
    Wide q = numerator / denominator;
    Wide r = numerator % denominator;
    if (r < 0) r = -r;
    const Wide d = denominator < 0 ? -denominator : denominator;
    // The sign comes from the operands because q may already be 0: -5 / 10 has q = 0 and r = 5,
    // and must give -1. Likewise -25 / 10 goes from -2 to -3.
    if (2 * r >= d) q += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    return q;
}

void checkPlaces(int places)
{
    if (places < 0 || places > Decimal::kMaxDigits)
        throw DecimalOverflow("decimal places out of range: " + std::to_string(places));
}

std::int64_t narrow(Wide units)
{
    if (units >= kLimit || units <= -kLimit) throw DecimalOverflow("decimal value has more than 18 digits");
    return static_cast<std::int64_t>(units);
}

}  // namespace

Decimal Decimal::fromUnits(std::int64_t units, int places)
{
    checkPlaces(places);
    return Decimal(narrow(units), places);
}

Decimal Decimal::fromDouble(double value, int places)
{
    checkPlaces(places);
    if (!std::isfinite(value)) throw DecimalOverflow("not a finite number");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) throw DecimalOverflow("number too large for a decimal");
    // Shortest fixed text may carry more digits than 18; keep what the
    // rounding needs: the integer part plus places + 1 fractional digits.
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto point = text.find('.');
    // The first dropped digit alone decides rounding half away from zero, so later ones can go.
    // With 2 places, 0.12345 is cut to 0.123 and rounds to 0.12.
    if (point != std::string_view::npos && text.size() - point - 1 > static_cast<std::size_t>(places) + 1)
        text = text.substr(0, point + 1 + static_cast<std::size_t>(places) + 1);
    const auto parsed = parse(text);
    if (!parsed) throw DecimalOverflow("number too large for a decimal");
    return parsed->rounded(places);
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Wide units = 0;
    int places = 0;
    int digits = 0;
    bool seenPoint = false;
    bool any = false;
    for (char c : text) {
        if (c == '.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        any = true;
        if (seenPoint) ++places;
        // Leading zeros do not count toward the 18 digits, but zeros after the point do count as
        // places: "007.50" ends with 750 units, 2 places and 3 digits.
        if (units != 0 || c != '0') ++digits;
        // Checked before the digit is added, so units stays below 10^18 and the cast at the end
        // loses nothing.
        if (digits > kMaxDigits || places > kMaxDigits) return std::nullopt;
        units = units * 10 + (c - '0');
    }
    // Refuses empty text, a lone sign and a lone point; "5." and ".5" both pass.
    if (!any) return std::nullopt;
    return Decimal(static_cast<std::int64_t>(negative ? -units : units), places);
}

int Decimal::digitCount() const
{
    const std::int64_t a = units_ < 0 ? -units_ : units_;
    int n = 1;
    while (n < kMaxDigits && a >= kPow10[n]) ++n;
    return n;
}

Decimal Decimal::rounded(int places) const
{
    checkPlaces(places);
    if (places == places_) return *this;
    // Adding places can push the units past 18 digits, hence narrow, which throws. Dropping places
    // only shrinks them, so the other branch needs no check.
    if (places > places_) return Decimal(narrow(Wide(units_) * kPow10[places - places_]), places);
    return Decimal(static_cast<std::int64_t>(divideRounded(units_, kPow10[places_ - places])), places);
}

bool Decimal::fits(DecimalSpec spec) const
{
    return tryFitted(spec).has_value();
}

std::optional<Decimal> Decimal::tryFitted(DecimalSpec spec) const
{
    // Besides refusing impossible shapes, this keeps the kPow10 indexes below within the table.
    if (spec.places < 0 || spec.digits < 1 || spec.digits > kMaxDigits || spec.places > spec.digits)
        return std::nullopt;
    Wide units;
    if (spec.places >= places_)
        units = Wide(units_) * kPow10[spec.places - places_];
    else
        units = divideRounded(units_, kPow10[places_ - spec.places]);
    // Tested after rounding, since rounding can add a digit: 99.95 in a field of 3 digits with 1
    // place becomes 1000 units, which needs 4 digits and is refused.
    if (units >= kPow10[spec.digits] || units <= -kPow10[spec.digits]) return std::nullopt;
    return Decimal(static_cast<std::int64_t>(units), spec.places);
}

Decimal Decimal::fitted(DecimalSpec spec) const
{
    if (auto d = tryFitted(spec)) return *d;
    throw DecimalOverflow(toString() + " does not fit " + std::to_string(spec.digits) + " digits with "
                          + std::to_string(spec.places) + " places");
}

double Decimal::toDouble() const
{
    return static_cast<double>(units_) / static_cast<double>(kPow10[places_]);
}

std::int64_t Decimal::truncated() const
{
    return units_ / kPow10[places_];
}

std::string Decimal::toString() const
{
    const bool negative = units_ < 0;
    std::string digits = std::to_string(negative ? -units_ : units_);
    if (places_ > 0) {
        // Pads with zeros so that at least one digit stands before the point. With 2 places, -5
        // units goes from "5" to "005" to "0.05", and the sign, kept aside so it is not counted as
        // a digit, is put back last.
        if (digits.size() <= static_cast<std::size_t>(places_))
            digits.insert(0, static_cast<std::size_t>(places_) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places_), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    // The result takes the larger number of places: 1.5 + 2.25 is 150 + 225 = 375 units at 2
    // places. It throws if the sum needs more than 18 digits at that scale, even when fewer places
    // would hold it.
    const int p = a.places_ > b.places_ ? a.places_ : b.places_;
    return Decimal(narrow(Wide(a.units_) * kPow10[p - a.places_] + Wide(b.units_) * kPow10[p - b.places_]), p);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    int p = a.places_ + b.places_;
    Wide units = Wide(a.units_) * Wide(b.units_);
    // Keep as many places as fit; the product is exact whenever it can be.
    while (p > Decimal::kMaxDigits) {
        units = divideRounded(units, 10);
        --p;
    }
    // Only a product that is too large sheds places here, and only trailing zeros, so its value
    // does not change; 0.5 * 0.2 stays 0.10. If it is still too large, narrow throws.
    while ((units >= kLimit || units <= -kLimit) && p > 0 && units % 10 == 0) {
        units /= 10;
        --p;
    }
    return Decimal(narrow(units), p);
}

Decimal Decimal::divide(const Decimal& a, const Decimal& b, int places)
{
    checkPlaces(places);
    if (b.units_ == 0) throw DecimalOverflow("division by zero");
    // a/b = (ua / 10^pa) / (ub / 10^pb); scaled by 10^places.
    const int shift = places + b.places_ - a.places_;
    Wide num = a.units_;
    Wide den = b.units_;
    // A negative shift scales the denominator instead of cutting the numerator, so rounding
    // happens once, on the full quotient. For 1 / 8 at 2 places the shift is 2, and 100 / 8 rounds
    // to 13 units, or 0.13.
    if (shift >= 0)
        num *= pow10Wide(shift);
    else
        den *= pow10Wide(-shift);
    return Decimal(narrow(divideRounded(num, den)), places);
}

Decimal Decimal::multiply(const Decimal& a, const Decimal& b, int places)
{
    checkPlaces(places);
    const Wide product = Wide(a.units_) * Wide(b.units_);
    const int p = a.places_ + b.places_;
    // The inner narrow bounds the product before it is scaled up, as 36 digits times 10^18 would
    // overflow 128 bits. It refuses nothing that would fit, because scaling up never makes the
    // number shorter.
    if (places >= p) return Decimal(narrow(Wide(narrow(product)) * kPow10[places - p]), places);
    // Rounds once from the whole product: 1.25 * 0.5 at 2 places is 625 units at 3 places, which
    // becomes 63, or 0.63.
    return Decimal(narrow(divideRounded(product, pow10Wide(p - places))), places);
}

// Compares values, not representations, so 1.5 equals 1.50. The scaled units stay in 128 bits and
// never go through narrow, so comparing does not throw.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    const int p = a.places_ > b.places_ ? a.places_ : b.places_;
    const Wide x = Wide(a.units_) * kPow10[p - a.places_];
    const Wide y = Wide(b.units_) * kPow10[p - b.places_];
    return x <=> y;
}

}  // namespace vlk
