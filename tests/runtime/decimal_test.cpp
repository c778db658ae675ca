/*
 * Checks decimal numbers of up to 18 digits that keep their count of places: parsing, rounding,
 * fitting to a field's size, and arithmetic. Text that cannot be read gives no value, while a
 * result that does not fit throws DecimalOverflow.
 */
#include "runtime/decimal.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

Decimal dec(const char* text)
{
    const auto d = Decimal::parse(text);
    // A failed parse is recorded but does not stop the test, which goes on with a default Decimal.
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

TEST(DecimalTest, ParseAndPrint)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"0", "0"}, {"12.30", "12.30"}, {"-0.5", "-0.5"}, {" +7 ", "7"}, {".25", "0.25"}, {"5.", "5"},
        {"-123456789012345678", "-123456789012345678"},
    };
    for (const auto& c : cases) EXPECT_EQ(dec(c.in).toString(), c.out) << c.in;
    // The last of these has 19 digits, one more than a value holds.
    for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "12a", "1 2", "1234567890123456789"})
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
}

TEST(DecimalTest, RoundsHalfAwayFromZero)
{
    struct Case {
        const char* in;
        int places;
        const char* out;
    };
    const Case cases[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},    {"1.25", 1, "1.3"},     {"9.99", 1, "10.0"}, {"7", 2, "7.00"},
    };
    // Rounding can lengthen the whole part, as 9.99 to 10.0, and asking for more places pads with
    // zeros, as 7 to 7.00.
    for (const auto& c : cases) EXPECT_EQ(dec(c.in).rounded(c.places).toString(), c.out) << c.in;
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), "2.68");   // not 2.67 from binary 2.67499..
    EXPECT_EQ(Decimal::fromDouble(-1.005, 2).toString(), "-1.01");
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 1).toString(), "0.3");
}

TEST(DecimalTest, FieldsRefuseWhatDoesNotFit)
{
    const auto weight = DecimalSpec{5, 1};   // 9999.9 at most
    // Fitting rounds to the field's places first and counts digits after: 9999.94 keeps five
    // digits, 9999.95 would need six.
    EXPECT_EQ(dec("9999.94").fitted(weight).toString(), "9999.9");
    EXPECT_FALSE(dec("9999.95").fits(weight));   // rounds to 10000.0
    EXPECT_THROW(dec("12345").fitted(weight), DecimalOverflow);
    EXPECT_TRUE(dec("-9999.9").fits(weight));
    // Three bytes give five digits, two of them places, so 999.99 is the largest and 1000 is
    // refused.
    EXPECT_EQ(DecimalSpec::fromBytes(3, 2), (DecimalSpec{5, 2}));
    EXPECT_FALSE(dec("1000").fits(DecimalSpec::fromBytes(3, 2)));
    EXPECT_THROW(Decimal::fromDouble(1e19, 0), DecimalOverflow);
    EXPECT_THROW(Decimal::fromUnits(1000000000000000000LL, 0), DecimalOverflow);
    EXPECT_THROW(dec("999999999999999999") + dec("1"), DecimalOverflow);
}

TEST(DecimalTest, ExactComparisonAndArithmetic)
{
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_LT(dec("-0.01"), dec("0"));
    EXPECT_GT(dec("0.3"), dec("0.29999999"));
    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), "0.3");
    // A product has the places of both factors together, so the zeros stay: 2 and 0 make -5.00.
    EXPECT_EQ((dec("1.25") * dec("-4")).toString(), "-5.00");
    EXPECT_EQ((dec("10") - dec("0.01")).toString(), "9.99");
    EXPECT_EQ(Decimal::divide(dec("2"), dec("3"), 4).toString(), "0.6667");
    EXPECT_EQ(Decimal::divide(dec("-1"), dec("8"), 2).toString(), "-0.13");
    EXPECT_THROW(Decimal::divide(dec("1"), dec("0"), 2), DecimalOverflow);
    EXPECT_EQ(dec("-7.9").truncated(), -7);
    EXPECT_DOUBLE_EQ(dec("12.5").toDouble(), 12.5);
}

}  // namespace
}  // namespace vlk
