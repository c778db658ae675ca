/*
 * Checks pictures, the short codes that say how a value is shown and typed, in both directions:
 * format turns a number, date, time or text into its display form, and the deformat functions turn
 * typed text back into a value or refuse it. Most tests are tables of picture, input and expected
 * result run through one loop. Two rules run through them: a number, date or time that does not
 * fit is shown as "#" fill of the picture's width, and what a picture shows for an ordinary date
 * or time reads back as the same value.
 */
#include "runtime/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlk {
namespace {

const Date kMarch5 = Date::fromYmd(2024, 3, 5);
// Handed to deformatDate as the current day, so that the reading of two-digit years does not
// depend on when the tests run.
const Date kToday = Date::fromYmd(2026, 12, 17);

// The text must be a valid number, since the result of the parse is dereferenced unchecked.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

TEST(PictureTest, Numbers)
{
    struct Case {
        const char* picture;
        const char* value;
        const char* shown;
    };
    // The number after "n" is the full width, with sign, commas, point and decimals included. A
    // leading 0 fills with zeros, "_" drops the grouping commas, "-" allows for a sign and a final
    // B shows zero as blanks. So 1234.5 negated in @n-10.2 is "-1,234.50", nine characters, padded
    // to ten.
    const Case cases[] = {
        {"@n03", "7", "007"},
        {"@n3", "7", "  7"},
        {"@n3", "0", "  0"},
        {"@n3B", "0", "   "},
        {"@n1b", "0", " "},
        {"@n3", "1000", "###"},                  // too wide for the picture
        {"@n6.2", "3.14159", "  3.14"},
        {"@n6.2", "-0.004", "  0.00"},           // rounds to zero: no sign
        {"@n6.2", "1234.567", "######"},
        {"@n13", "1234567", "    1,234,567"},
        {"@n_10", "1234567", "   1234567"},
        {"@n-10.2", "-1234.5", " -1,234.50"},
        {"@n-_11", "-1234.5", "      -1235"},
        {"@n017.4", "12.5", "000000000012.5000"},
        {"@n03", "-7", "-07"},
        {"@n_6.1", "12.25", "  12.3"},           // half away from zero
        {"@n_6.1", "-12.25", " -12.3"},
        {"@n5.1", "0.05", "  0.1"},
        {"@n6", "99999", "99,999"},
        {"@n6", "999999", "######"},             // the grouping comma needs a seventh place
        {"@n_6", "999999", "999999"},
        {"@n-6", "-9999", "-9,999"},
        {"@n_6", "-99999", "-99999"},
        {"N3", "12", " 12"},                     // stored without '@', as report pages do
        {"@n", "-1234567.5", "-1,234,568"},
        {"@n_", "1234567", "1234567"},
        {"@N6.2", "5", "  5.00"},
    };
    for (const auto& c : cases) {
        const auto p = Picture::parse(c.picture);
        // The next line dereferences p, so a picture that fails to parse has to end the test here.
        ASSERT_TRUE(p) << c.picture;
        EXPECT_EQ(p->format(dec(c.value)), c.shown) << c.picture << " of " << c.value;
    }
    EXPECT_EQ(formatPicture(std::int64_t{42}, "@n6B"), "    42");
    // The double nearest to 2.675 lies slightly below it, and rounding that binary value would
    // give 2.67. The expected 2.68 comes from rounding the decimal number as written.
    EXPECT_EQ(formatPicture(2.675, "@n6.2"), "  2.68");
    EXPECT_EQ(formatPicture(1e30, "@n6"), "######");
    // Text is read as a number first: its comma is accepted on the way in and not shown, because
    // the picture has "_".
    EXPECT_EQ(formatPicture(std::string_view("1,234.5"), "@n_8.2"), " 1234.50");
}

TEST(PictureTest, Dates)
{
    struct Case {
        const char* picture;
        Date value;
        const char* shown;
    };
    // The number chooses the layout, and the character after it replaces the slash: "-" and "."
    // stand for themselves, "_" gives a blank and "`" a comma. Without the leading 0 the first
    // part is padded with a blank, as in " 5/03/2024".
    const Case cases[] = {
        {"@d06", kMarch5, "05/03/2024"},
        {"@d06B", kMarch5, "05/03/2024"},
        {"@d06B", Date(), "          "},
        {"@d06", Date(), "          "},         // no date is never shown as a day
        {"@d6", kMarch5, " 5/03/2024"},
        {"@d06-", kMarch5, "05-03-2024"},
        {"@d06.", kMarch5, "05.03.2024"},
        {"@d05B", kMarch5, "05/03/24"},
        {"@d05", Date::fromYmd(2009, 11, 30), "30/11/09"},
        {"@d10-", kMarch5, "2024-03-05"},
        {"@d10", kMarch5, "2024/03/05"},
        {"@d11", kMarch5, "240305"},
        {"@d12", kMarch5, "20240305"},
        {"@d012", kMarch5, "20240305"},
        {"@D4", kMarch5, "March 5, 2024"},
        {"d06B", Date::fromYmd(1801, 1, 1), "01/01/1801"},
        {"@d06_", kMarch5, "05 03 2024"},
        {"@d06`", kMarch5, "05,03,2024"},
    };
    for (const auto& c : cases) {
        const auto p = Picture::parse(c.picture);
        ASSERT_TRUE(p) << c.picture;
        EXPECT_EQ(p->format(c.value), c.shown) << c.picture;
    }
    EXPECT_EQ(formatPicture(Date(3), "@d06"), "##########");   // names no day: shown, not hidden
}

// Whatever a field can hold (a restored or damaged row included) shows through
// every kind of picture: what does not fit is "#" fill, never an exception.
TEST(PictureTest, ExtremeValuesOfEveryTypeShowInEveryPicture)
{
    using I = std::numeric_limits<std::int64_t>;
    const std::int64_t integers[] = {0, 255, -32768, 32767, 65535,
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::uint32_t>::max(),
                                     I::min(), I::max(), -999999999999999999, 999999999999999999};
    const double reals[] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                            -0.0, HUGE_VAL, -HUGE_VAL, std::nan("")};
    // Some of these, such as @n, have no fixed width. For them only the absence of an exception is
    // checked.
    const char* pictures[] = {"@n", "@n3", "@n-_25.5", "@n017.4", "@n.18", "@n-13.2B", "@d06", "@D4",
                              "@d012B", "@t04", "@t1", "@s5"};
    for (const char* text : pictures) {
        const Picture p = *Picture::parse(text);
        const auto check = [&](const std::string& shown, const std::string& what) {
            if (p.width() > 0) {
                EXPECT_EQ(shown.size(), static_cast<std::size_t>(p.width())) << text << " of " << what;
            }
        };
        for (const std::int64_t v : integers) {
            for (int places = 0; places <= Decimal::kMaxDigits; places += 6) {
                // Values near the limits of 64 bits lose their last digit before they are used as
                // units, so 9223372036854775807 goes in as 922337203685477580.
                const auto d = Decimal::fromUnits(v >= I::max() / 10 || v <= I::min() / 10 ? v / 10 : v, places);
                ASSERT_NO_THROW(check(p.format(d), d.toString())) << text;
            }
            ASSERT_NO_THROW(check(p.format(v), std::to_string(v))) << text;
            ASSERT_NO_THROW(check(p.format(std::string_view(std::to_string(v))), std::to_string(v))) << text;
        }
        for (const double v : reals) ASSERT_NO_THROW(check(p.format(v), std::to_string(v))) << text;
    }

    struct Case {
        const char* picture;
        std::int64_t value;
        const char* shown;
    };
    // The lowest integer with two decimals takes 23 characters with its sign: it fits in 25 with
    // two blanks in front, but not in 20. @D4 has no fixed width to fill, so a value that is no
    // date shows as a single "#".
    const Case cases[] = {
        {"@n", I::max(), "9,223,372,036,854,775,807"},
        {"@n-_25.2", I::min(), "  -9223372036854775808.00"},
        {"@n_20.2", I::min(), "####################"},
        {"@n.18", 1, "1.000000000000000000"},
        {"@d06", I::max(), "##########"},
        {"@d06", -1, "##########"},
        {"@D4", std::numeric_limits<std::int32_t>::max(), "#"},
        {"@t04", Time::kLast + 1, "########"},
        {"@t04B", 0, "        "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatPicture(c.value, c.picture), c.shown) << c.picture;
    // A date picture given a floating-point number has to check its range first, since converting
    // 1e300 to an integer type is undefined in C++.
    EXPECT_EQ(formatPicture(1e300, "@d06"), "##########");
    EXPECT_EQ(formatPicture(std::nan(""), "@t01"), "#####");
    EXPECT_EQ(formatPicture(std::nan(""), "@n6"), "######");
    // This is beyond the 64-bit range, yet a picture without a width still shows each digit.
    EXPECT_EQ(formatPicture(1e20, "@n_"), "100000000000000000000");
    EXPECT_EQ(formatPicture(-9.995, "@n_.2"), "-10.00");   // rounding carries into a new digit
    // 24 digits before the point: the value is rounded as decimal text, half away from zero,
    // without passing through a 64-bit integer or a double.
    EXPECT_EQ(formatPicture(std::string_view("123456789012345678901234.5"), "@n_"), "123456789012345678901235");
}

TEST(PictureTest, Times)
{
    const Time t = Time::fromHms(9, 5, 7);
    struct Case {
        const char* picture;
        Time value;
        const char* shown;
    };
    // Count 0 means no time and shows as blanks, while count 1 is midnight. That is why Time(1)
    // gives "00:00" and Time() does not.
    const Case cases[] = {
        {"@t01", t, "09:05"},        {"@t01B", Time(), "     "}, {"@t04", t, "09:05:07"},
        {"@t04-", t, "09-05-07"},    {"@t05", t, "090507"},      {"@t02", Time::fromHms(17, 30), "1730"},
        {"@t01", Time(1), "00:00"},  {"@t1", t, " 9:05"},        {"@t4.", t, " 9.05.07"},
    };
    for (const auto& c : cases) {
        const auto p = Picture::parse(c.picture);
        ASSERT_TRUE(p) << c.picture;
        EXPECT_EQ(p->format(c.value), c.shown) << c.picture;
    }
}

TEST(PictureTest, Strings)
{
    EXPECT_EQ(formatPicture(std::string_view("ABC"), "@s5"), "ABC  ");
    // Text that is too long is cut, unlike a number, which would be replaced by "#" fill.
    EXPECT_EQ(formatPicture(std::string_view("ABCDEFG"), "@s3"), "ABC");
    // The width counts characters, not bytes: "Hél" is four bytes long in UTF-8.
    EXPECT_EQ(formatPicture(std::string_view("Hélène"), "@s3"), "Hél");
    EXPECT_EQ(formatPicture(std::string_view("free"), "@s"), "free");
    EXPECT_EQ(formatPicture(std::int64_t{12}, "@s4"), "12  ");
}

TEST(PictureTest, UnknownPicturesAreRefused)
{
    // @n6.6 has no room: the point and six decimals already need seven places.
    for (const char* bad : {"", "@", "@x5", "@d99", "@d", "@t03", "@n6.2.", "@n6.6", "@s5x", "@d06?", "@n6Bx"})
        EXPECT_FALSE(Picture::parse(bad).has_value()) << bad;
    // With a picture that cannot be parsed, formatPicture still shows the plain value.
    EXPECT_EQ(formatPicture(std::int64_t{5}, "@zz"), "5");
}

TEST(PictureTest, DeformatNumbers)
{
    const auto p = *Picture::parse("@n-10.2");
    struct Case {
        const char* typed;
        const char* value;   // nullptr: refused
    };
    // The picture has two decimals, so 12.345 is rounded to 12.35 and an empty entry counts as
    // 0.00. Commas are taken only where they group thousands, and a minus may stand before or
    // after the digits. The refused 1,234,567.891 would need twelve places once rounded, and the
    // picture has ten.
    const Case cases[] = {
        {"1,234.56", "1234.56"}, {"  -12.5 ", "-12.50"}, {"12.345", "12.35"}, {"", "0.00"},
        {"7-", "-7.00"},         {"12a", nullptr},       {"1,2", nullptr},    {"--1", nullptr},
        {"1.2.3", nullptr},      {"1,234,567.891", nullptr},                  // wider than the picture
        {"-", nullptr},          {"1.5e3", nullptr},
    };
    for (const auto& c : cases) {
        const auto v = p.deformatNumber(c.typed);
        if (c.value == nullptr) {
            EXPECT_FALSE(v.has_value()) << c.typed;
        } else {
            ASSERT_TRUE(v.has_value()) << c.typed;
            EXPECT_EQ(v->toString(), c.value) << c.typed;
        }
    }
    EXPECT_EQ(Picture::parse("@n3")->deformatNumber("999")->toString(), "999");
    EXPECT_FALSE(Picture::parse("@n3")->deformatNumber("1000").has_value());
    // A picture without its minus takes no negative number, whatever its width.
    EXPECT_FALSE(Picture::parse("@n5.1")->deformatNumber("-3.5").has_value());
    EXPECT_FALSE(Picture::parse("@n6")->deformatNumber("3-").has_value());
    // Minus zero is zero, so the rule against negative numbers does not apply, and no sign is
    // kept.
    EXPECT_EQ(Picture::parse("@n5.1")->deformatNumber("-0")->toString(), "0.0");
}

// What a picture says it takes is what it reads: its widest value, a sign
// only with its minus, and no more than the field behind it holds.
TEST(PictureTest, SaysWhatItTakes)
{
    // Builds a range from whole units and a number of decimals: 2555 with one decimal is 255.5.
    const auto range = [](std::int64_t low, std::int64_t high, int places) {
        return NumberRange{Decimal::fromUnits(low, places), Decimal::fromUnits(high, places)};
    };
    struct Case {
        const char* picture;
        // The limits of the field behind the picture, or nullopt when only the picture itself
        // limits the entry.
        std::optional<NumberRange> held;
        const char* takes;
    };
    // The stated range is the narrower of what the picture can show and what the field holds. @n-7
    // goes up to 999999, since "999,999" fills seven places, but down only to -99999, since the
    // sign takes one of them. For @n3 over a field ending at 255.5 the bound becomes 255, the last
    // whole number inside it. A lower bound below zero is raised to 0 when the picture has no
    // minus.
    const Case cases[] = {
        {"@n3", std::nullopt, "a whole number from 0 to 999"},
        {"@n6", std::nullopt, "a whole number from 0 to 99999"},   // a comma needs its place
        {"@n_5", std::nullopt, "a whole number from 0 to 99999"},
        {"@n6", range(0, 65535, 0), "a whole number from 0 to 65535"},
        {"@n5.1", std::nullopt, "a number from 0 to 999.9"},
        {"@n3.2", std::nullopt, "a number from 0 to 0.99"},
        {"@n8.1", range(-999999, 999999, 1), "a number from 0 to 99999.9"},
        {"@n-7", std::nullopt, "a whole number from -99999 to 999999"},
        {"@n-6.2", std::nullopt, "a number from -99.99 to 999.99"},
        {"@n3", range(0, 2555, 1), "a whole number from 0 to 255"},
        {"@n", std::nullopt, "a whole number of 0 or more"},
        {"@d06B", std::nullopt, "a date as dd/mm/yyyy from 01/01/1801 to 31/12/9999"},
        {"@d05", std::nullopt, "a date as dd/mm/yy"},
        {"@d10-", std::nullopt, "a date as yyyy-mm-dd from 1801-01-01 to 9999-12-31"},
        {"@d12", std::nullopt, "a date as yyyymmdd from 18010101 to 99991231"},
        {"@d4", std::nullopt, "a date such as March 5, 2024 from January 1, 1801 to December 31, 9999"},
        {"@t01", std::nullopt, "a time as hh:mm"},
        {"@t4", std::nullopt, "a time as hh:mm:ss"},
        {"@s20", std::nullopt, "text"},
    };
    for (const Case& c : cases) EXPECT_EQ(Picture::parse(c.picture)->takes(c.held), c.takes) << c.picture;

    // Its bounds are what it reads, and one past them is refused.
    const auto mass = *Picture::parse("@n5.1");
    EXPECT_TRUE(mass.deformatNumber("999.9").has_value());
    EXPECT_FALSE(mass.deformatNumber("1000").has_value());
    const auto signedNumber = *Picture::parse("@n-7");
    EXPECT_TRUE(signedNumber.deformatNumber("-99,999").has_value());
    EXPECT_FALSE(signedNumber.deformatNumber("-100000").has_value());
    EXPECT_TRUE(signedNumber.deformatNumber("999999").has_value());
    // No room before the point: what it says it takes it reads and shows.
    const auto fraction = *Picture::parse("@n3.2");
    EXPECT_EQ(fraction.deformatNumber("0.5"), Decimal::fromUnits(50, 2));
    EXPECT_EQ(fraction.deformatNumber(".99"), Decimal::fromUnits(99, 2));
    EXPECT_FALSE(fraction.deformatNumber("1").has_value());
    // The point and two decimals use up all three places, so the zero before the point is left out
    // of the display, though it may be typed.
    EXPECT_EQ(fraction.format(Decimal::fromUnits(50, 2)), ".50");
}

TEST(PictureTest, DeformatDates)
{
    struct Case {
        const char* picture;
        const char* typed;
        Date value;
        bool refused;
    };
    // Day, month and year may be split by different separators or run together as six or eight
    // digits. A two-digit year is placed no more than 20 years after the given day: with 2026, 46
    // becomes 2046 and 47 becomes 1947. An empty entry is accepted as no date, but zeros typed as
    // a date are refused. Dates before 1801 and three-digit years are refused as well.
    const Case cases[] = {
        {"@d06", "05/03/2024", kMarch5, false},
        {"@d06", "5-3-2024", kMarch5, false},
        {"@d06", "5.3.24", kMarch5, false},
        {"@d06", "05032024", kMarch5, false},
        {"@d06", "050324", kMarch5, false},
        {"@d06", "1/1/95", Date::fromYmd(1995, 1, 1), false},   // two-digit years: up to 20 ahead
        {"@d06", "1/1/46", Date::fromYmd(2046, 1, 1), false},
        {"@d06", "1/1/47", Date::fromYmd(1947, 1, 1), false},
        {"@d06B", "", Date(), false},
        {"@d06", "00/00/0000", Date(), true},
        {"@d06", "31/02/2024", Date(), true},
        {"@d06", "29/02/2023", Date(), true},
        {"@d06", "1/13/2024", Date(), true},
        {"@d06", "1/1/1800", Date(), true},
        {"@d06", "12/ab/2024", Date(), true},
        {"@d06", "1/1/124", Date(), true},
        {"@d06", "5/3", Date(), true},
        {"@d10-", "2024-03-05", kMarch5, false},
        {"@d12", "20240305", kMarch5, false},
        {"@d11", "240305", kMarch5, false},
        {"@D4", "March 5, 2024", kMarch5, false},
        {"@D4", "mar 5 2024", kMarch5, false},
        {"@D4", "Smarch 5, 2024", Date(), true},
    };
    for (const auto& c : cases) {
        const auto v = Picture::parse(c.picture)->deformatDate(c.typed, kToday);
        // A refusal is an empty optional. It is distinct from an accepted empty entry, which
        // yields a Date that stands for no day.
        if (c.refused) {
            EXPECT_FALSE(v.has_value()) << c.picture << " " << c.typed;
        } else {
            ASSERT_TRUE(v.has_value()) << c.picture << " " << c.typed;
            EXPECT_EQ(v->count(), c.value.count()) << c.picture << " " << c.typed;
        }
    }
}

TEST(PictureTest, DeformatTimesAndRoundTrips)
{
    const auto t01 = *Picture::parse("@t01");
    EXPECT_EQ(t01.deformatTime("9:05")->count(), Time::fromHms(9, 5).count());
    // Digits without a colon are read as hours and minutes when there are four, and as the hour
    // alone in "13" below.
    EXPECT_EQ(t01.deformatTime("0905")->count(), Time::fromHms(9, 5).count());
    EXPECT_EQ(t01.deformatTime("13")->count(), Time::fromHms(13, 0).count());
    // An empty entry is accepted as no time, count 0, which differs from midnight.
    EXPECT_EQ(t01.deformatTime("")->count(), 0);
    for (const char* bad : {"24:00", "12:60", "9:5x", "12345", "1:2:3:4", "123:00"})
        EXPECT_FALSE(t01.deformatTime(bad).has_value()) << bad;

    // What a picture shows reads back as the same value.
    for (const char* pic : {"@d06", "@d05", "@d10-", "@d11", "@d12", "@D4"}) {
        const auto p = *Picture::parse(pic);
        // The dates lie inside the two-digit window around kToday, as they must: @d05 and @d11
        // show only "31" or "99", which read back as 2031 and 1999.
        for (Date d : {kMarch5, Date::fromYmd(2031, 12, 31), Date::fromYmd(1999, 1, 9)}) {
            const auto back = p.deformatDate(p.format(d), kToday);
            ASSERT_TRUE(back.has_value()) << pic << " " << p.format(d);
            EXPECT_EQ(back->count(), d.count()) << pic;
        }
    }
    const auto t04 = *Picture::parse("@t04");
    // With its seconds this time survives only a picture that shows them, hence @t04 and not @t01.
    const Time t = Time::fromHms(23, 59, 58);
    EXPECT_EQ(t04.deformatTime(t04.format(t))->count(), t.count());

    const auto s3 = *Picture::parse("@s3");
    // deformat returns a variant whose type follows the kind of picture, and std::get throws if it
    // holds another. Typed text that is too long is cut here, not refused.
    EXPECT_EQ(std::get<std::string>(*s3.deformat("ABCD")), "ABC");
    // 2.25 lies halfway between 2.2 and 2.3, and typed numbers round away from zero just as
    // displayed ones do.
    EXPECT_EQ(std::get<Decimal>(*Picture::parse("@n6.1")->deformat("2.25")).toString(), "2.3");
}

}  // namespace
}  // namespace vlk
