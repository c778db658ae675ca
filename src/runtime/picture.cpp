/*
 * Reads display pictures such as "@n-10.2" and uses them both ways: values to text, and typed text
 * back to values. Picture::parse() fills the fields that the other methods share, and it must
 * succeed before there is a Picture to use. The format() overloads bring a value to decimal text
 * or to a count and pass it to formatNumber(), formatDate() or formatTime(). deformat() does the
 * reverse through the matching deformat methods, where nullopt means the text is refused. takes()
 * puts the accepted input into words, and formatPicture() parses and formats in one call.
 */
#include "runtime/picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"

namespace vlk {
namespace {

// In calendar order: formatDate() indexes it by month less one, and deformatDate() turns the place
// found back into a month.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// Independent of the locale, and well defined for negative char values, which std::isdigit is not.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reads an unsigned number at the front of `s`, advancing past it.
bool takeNumber(std::string_view& s, int& out, int maxDigits = 3)
{
    // Digits beyond `maxDigits` stay in `s`, where the callers' check for leftover text refuses
    // them: "@s123456" reads 12345 and fails on the 6. `out` is untouched when there is no digit.
    int n = 0;
    int value = 0;
    while (!s.empty() && isDigit(s.front()) && n < maxDigits) {
        value = value * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++n;
    }
    if (n == 0) return false;
    out = value;
    return true;
}

// Two marks stand for something else: "_" gives a blank and "`" a comma. Thus "@d6_" shows blanks
// between the parts.
std::optional<char> separatorMark(char c)
{
    switch (c) {
    case '/': return '/';
    case ':': return ':';
    case '.': return '.';
    case '-': return '-';
    case '_': return ' ';
    case '`': return ',';
    default: return std::nullopt;
    }
}

// Expects 0 to 99. The fill replaces only the tens digit, so 5 with a blank fill gives " 5" and 0
// gives " 0".
void put2(std::string& out, int v, char fill = '0')
{
    out.push_back(v < 10 ? fill : static_cast<char>('0' + v / 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// Years below 1000 keep their leading zeros, so the text has four digits whatever the year.
void put4(std::string& out, int v)
{
    out.push_back(static_cast<char>('0' + v / 1000 % 10));
    out.push_back(static_cast<char>('0' + v / 100 % 10));
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

bool isKnownDateStyle(int s)
{
    return s == 4 || s == 5 || s == 6 || s == 10 || s == 11 || s == 12;
}

bool isKnownTimeStyle(int s)
{
    return s == 1 || s == 2 || s == 4 || s == 5;
}

// The width sets how many blanks an empty date shows and how many "#" an impossible one does. With
// 0 these are no blanks and a single "#".
int naturalDateWidth(int style)
{
    switch (style) {
    case 5: return 8;
    case 6: return 10;
    case 10: return 10;
    case 11: return 6;
    case 12: return 8;
    default: return 0;   // the long date varies with the month's name
    }
}

int naturalTimeWidth(int style)
{
    switch (style) {
    case 1: return 5;
    case 2: return 4;
    case 4: return 8;
    case 5: return 6;
    default: return 0;
    }
}

// Splits typed date or time text into its numbers, whatever separates them.
int splitNumbers(std::string_view s, std::array<int, 4>& parts, std::array<int, 4>& lengths)
{
    // Returns how many numbers were found, or -1 for a fifth number, one longer than eight digits
    // or a foreign character. Runs of separators count as one. The typed lengths are kept because
    // the values lose leading zeros: "050324" gives 50324 with length 6.
    int count = 0;
    while (!s.empty()) {
        if (isDigit(s.front())) {
            if (count == 4) return -1;
            int len = 0;
            int v = 0;
            while (!s.empty() && isDigit(s.front())) {
                // Eight digits at most keep the value within an int.
                if (++len > 8) return -1;
                v = v * 10 + (s.front() - '0');
                s.remove_prefix(1);
            }
            parts[static_cast<std::size_t>(count)] = v;
            lengths[static_cast<std::size_t>(count)] = len;
            ++count;
        } else if (s.front() == '/' || s.front() == '-' || s.front() == '.' || s.front() == ' '
                   || s.front() == ',' || s.front() == ':') {
            s.remove_prefix(1);
        } else {
            return -1;
        }
    }
    return count;
}

// A year of one or two digits is placed in the hundred years ending twenty years from now. With
// today in 2024 the last is 2044: 30 becomes 2030, while 50 gives 2050, which is too late, and
// becomes 1950.
int fullYear(int year, int length, Date today)
{
    if (length > 2) return year;
    const int thisYear = today.isValid() ? today.year() : 2000;
    const int last = thisYear + 20;   // the window's last year
    int y = last - (last % 100) + year;
    if (y > last) y -= 100;
    return y;
}

// Plain decimal text of any length: optional blanks and sign, digits, an
// optional point and digits.
struct PlainNumber {
    // The two parts are views into the text given to read(), so that text must outlive them.
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;

    static std::optional<PlainNumber> read(std::string_view text)
    {
        text = trimmed(text);
        PlainNumber n;
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            n.negative = text.front() == '-';
            text.remove_prefix(1);
        }
        // Only the first point splits the text. A second one lands in the fraction, where the
        // digit check refuses it.
        const std::size_t point = text.find('.');
        n.integer = text.substr(0, point);
        if (point != std::string_view::npos) n.fraction = text.substr(point + 1);
        const auto allDigits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); };
        // Refuses empty text, a lone sign and a lone point, while ".5" and "5." both pass.
        if (n.integer.empty() && n.fraction.empty()) return std::nullopt;
        if (!allDigits(n.integer) || !allDigits(n.fraction)) return std::nullopt;
        if (n.integer.empty()) n.integer = "0";
        return n;
    }
};

// A double's count of days or hundredths, when it can be one at all.
std::optional<std::int64_t> countOf(double value)
{
    constexpr double kLimit = 4294967296.0;   // beyond any date or time count
    // The range is tested before the cast because converting a double outside the integer's range
    // is undefined. The cast drops the fraction: 2.9 counts as 2.
    if (!(value > -kLimit && value < kLimit)) return std::nullopt;   // NaN included
    return static_cast<std::int64_t>(value);
}

// The most digits of the integer part a number picture of `width` shows,
// `taken` positions (a sign) spent.
int integerDigits(int width, int places, bool grouping, int taken)
{
    // Adds digits one at a time, with their commas and the fraction, until the width is spent.
    // Width 10 with two places and grouping gives six: "999,999.99" fills it, and a seventh digit
    // would need 12 positions.
    int digits = 0;
    // Stopping at kMaxDigits keeps the number that allNines() builds from the result within what a
    // Decimal holds.
    while (digits + places < Decimal::kMaxDigits) {
        const int next = digits + 1;
        const int needed = taken + next + (grouping ? (next - 1) / 3 : 0) + (places > 0 ? 1 + places : 0);
        if (needed > width) break;
        digits = next;
    }
    return digits;
}

// All nines: `digits` before the point and `places` after it.
Decimal allNines(int digits, int places)
{
    std::int64_t units = 0;
    for (int i = 0; i < digits + places; ++i) units = units * 10 + 9;
    return Decimal::fromUnits(units, places);
}

// A bound of a stored field at the picture's places, cut toward zero so
// that it stays inside the field's range.
Decimal atPlaces(const Decimal& value, int places)
{
    if (value.places() <= places) return value.rounded(places);
    // Integer division cuts toward zero on both sides: 99.99 at one place goes from 9999 to 999
    // units, 99.9. Rounding would give 100.0, outside the field's range.
    std::int64_t units = value.units();
    for (int i = value.places(); i > places; --i) units /= 10;
    return Decimal::fromUnits(units, places);
}

// Zero reads "0" whatever its places.
std::string numberText(const Decimal& value)
{
    return value.isZero() ? std::string("0") : value.toString();
}

}  // namespace

// The leading "@" is optional and letters may be of either case. Each kind must use up the whole
// text; any leftover character makes the picture invalid rather than being ignored.
std::optional<Picture> Picture::parse(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '@') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    Picture p;
    const char kind = lower(text.front());
    std::string_view rest = text.substr(1);
    switch (kind) {
    case 's': {
        p.kind_ = PictureKind::String;
        if (!rest.empty() && !takeNumber(rest, p.width_, 5)) return std::nullopt;
        if (!rest.empty()) return std::nullopt;
        return p;
    }
    case 'n': {
        p.kind_ = PictureKind::Number;
        // The parts come in a fixed order: minus, then "_" or a zero, width, places, "b".
        // "@n-10.2b" is signed, ten wide, with two places, and blank when zero.
        if (!rest.empty() && rest.front() == '-') {
            p.sign_ = true;
            rest.remove_prefix(1);
        }
        if (!rest.empty() && rest.front() == '_') {
            p.grouping_ = false;
            rest.remove_prefix(1);
        } else if (rest.size() > 1 && rest.front() == '0' && isDigit(rest[1])) {
            // The zero means filling only when another digit follows: "@n08" is eight wide and
            // zero filled, whereas "@n0" just has the width 0. Filling turns grouping off, so no
            // comma has to be placed among the filled zeros.
            p.zeroFill_ = true;
            p.grouping_ = false;
            rest.remove_prefix(1);
        }
        if (!rest.empty() && isDigit(rest.front()) && !takeNumber(rest, p.width_, 2)) return std::nullopt;
        if (!rest.empty() && rest.front() == '.') {
            rest.remove_prefix(1);
            if (!takeNumber(rest, p.places_, 2) || p.places_ > Decimal::kMaxDigits) return std::nullopt;
        }
        if (!rest.empty() && lower(rest.front()) == 'b') {
            p.blankZero_ = true;
            rest.remove_prefix(1);
        }
        if (!rest.empty()) return std::nullopt;
        // The point needs a position too: "@n3.2" has just room for ".50", while "@n2.2" could
        // show nothing. A width of 0 sets no limit.
        if (p.width_ > 0 && p.places_ >= p.width_) return std::nullopt;
        return p;
    }
    case 'd':
    case 't': {
        p.kind_ = kind == 'd' ? PictureKind::Date : PictureKind::Time;
        if (rest.empty() || !isDigit(rest.front())) return std::nullopt;
        // "@d06" is style 6 with a leading zero for the day; "@d6" is the same style with a blank
        // there.
        p.leadingZero_ = rest.size() > 1 && rest.front() == '0' && isDigit(rest[1]);
        if (p.leadingZero_) rest.remove_prefix(1);
        if (!takeNumber(rest, p.style_, 2)) return std::nullopt;
        if (kind == 'd' ? !isKnownDateStyle(p.style_) : !isKnownTimeStyle(p.style_)) return std::nullopt;
        p.separator_ = kind == 'd' ? '/' : ':';
        // A "b" directly after the style is the blank flag, not a separator, so it is left for the
        // next test. "@d6-b" has both.
        if (!rest.empty() && lower(rest.front()) != 'b') {
            const auto mark = separatorMark(rest.front());
            if (!mark) return std::nullopt;
            p.separator_ = *mark;
            rest.remove_prefix(1);
        }
        if (!rest.empty() && lower(rest.front()) == 'b') {
            p.blankZero_ = true;
            rest.remove_prefix(1);
        }
        if (!rest.empty()) return std::nullopt;
        // Dates and times take their width from the style, since the digits in the picture name
        // the style.
        p.width_ = kind == 'd' ? naturalDateWidth(p.style_) : naturalTimeWidth(p.style_);
        return p;
    }
    default: return std::nullopt;
    }
}

std::string Picture::blanks() const
{
    return std::string(static_cast<std::size_t>(width_), ' ');
}

// At least one "#", so that a value that cannot be shown is visible even without a width, and so
// that deformatNumber() can test the first character.
std::string Picture::hashes() const
{
    return std::string(static_cast<std::size_t>(width_ > 0 ? width_ : 1), '#');
}

// Works on the value's decimal text rather than on a fixed-size count, so
// that any integer, decimal or finite double shows at any number of places.
std::string Picture::formatNumber(std::string_view plain) const
{
    // "1234.565" in "@n10.2" gives the digits "123456"; the dropped 5 rounds them to "123457", and
    // the comma, the point and two blanks in front make "  1,234.57".
    const auto number = PlainNumber::read(plain);
    if (!number) return hashes();
    std::string digits(number->integer);   // the integer part, then exactly places_ fraction digits
    const std::size_t intDigits = digits.size();
    const std::string_view fraction = number->fraction;
    // A fraction longer than the picture's places is cut, a shorter one is filled up with zeros.
    const auto kept = std::min(fraction.size(), static_cast<std::size_t>(places_));
    digits.append(fraction.substr(0, kept));
    digits.append(static_cast<std::size_t>(places_) - kept, '0');
    std::size_t integerLength = intDigits;
    if (fraction.size() > kept && fraction[kept] >= '5') {   // half away from zero
        // Nines turn to zero until a digit can take the carry. When all were nines a 1 goes in
        // front and the integer part grows by one: 9.99 at one place goes from "99" to "100",
        // shown as 10.0.
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
            ++integerLength;
        } else {
            ++digits[i - 1];
        }
    }
    // Judged after rounding: -0.001 at two places is zero, so it loses its minus and is blanked by
    // "b".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (blankZero_ && zero) return blanks();
    const bool negative = number->negative && !zero;

    // Leading zeros of the integer part go; one stays for a value below one.
    std::size_t skip = 0;
    while (skip + 1 < integerLength && digits[skip] == '0') ++skip;
    // These views point into `digits`, which must not change from here on.
    std::string_view integer = std::string_view(digits).substr(skip, integerLength - skip);
    const std::string_view places = std::string_view(digits).substr(integerLength);

    // Four digits need one comma and seven need two. The subtraction is on an unsigned size and
    // relies on the integer part having at least one digit, which the loop before it leaves.
    const std::size_t commas = grouping_ ? (integer.size() - 1) / 3 : 0;
    std::size_t needed = (negative ? 1 : 0) + integer.size() + commas + (places_ > 0 ? 1 + places.size() : 0);
    // A picture with no room before its point shows a value below one
    // without that zero (".50"), as it says it takes such values.
    if (width_ > 0 && needed == static_cast<std::size_t>(width_) + 1 && places_ > 0 && integer == "0") {
        // With "@n-4.2", -0.5 would need five positions as "-0.50", so it shows as "-.50".
        integer = {};
        --needed;
    }
    // A number too wide is replaced as a whole, because one with digits cut off would read as
    // another value.
    if (width_ > 0 && needed > static_cast<std::size_t>(width_)) return hashes();

    std::string out;
    const std::size_t total = width_ > 0 ? static_cast<std::size_t>(width_) : needed;
    out.reserve(total);
    // The minus goes before filled zeros but after filled blanks: -42 in five positions is "-0042"
    // or "  -42".
    if (zeroFill_) {
        if (negative) out.push_back('-');
        out.append(total - needed, '0');
    } else {
        out.append(total - needed, ' ');
        if (negative) out.push_back('-');
    }
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" gets one with
        // six left and one with three left.
        if (i > 0 && grouping_ && (integer.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(integer[i]);
    }
    if (places_ > 0) {
        out.push_back('.');
        out.append(places);
    }
    return out;
}

// A count of 0 is the empty date and shows as blanks; other counts outside the valid days show as
// "#".
std::string Picture::formatDate(std::int64_t count) const
{
    if (count == 0) return blanks();
    // Must come before the cast below, which would turn a larger count into some other day.
    if (count < Date::kFirstDay || count > Date::kLastDay) return hashes();
    const Date d(static_cast<std::int32_t>(count));
    const YearMonthDay p = d.ymd();
    std::string out;
    out.reserve(20);
    const char first = leadingZero_ ? '0' : ' ';
    switch (style_) {
    case 4:
        out.append(kMonthNames[static_cast<std::size_t>(p.month - 1)]);
        out.push_back(' ');
        // In the long date a day below ten takes no blank, as the text has no fixed width: "March
        // 5, 2024", or "March 05, 2024" with the leading zero.
        if (leadingZero_ || p.day >= 10)
            put2(out, p.day);
        else
            out.push_back(static_cast<char>('0' + p.day));
        out.append(", ");
        put4(out, p.year);
        break;
    case 5:
    case 6:
        // Only the day, which stands first, may get the blank; the month keeps its zero, as in "
        // 5/03/2024".
        put2(out, p.day, first);
        out.push_back(separator_);
        put2(out, p.month);
        out.push_back(separator_);
        if (style_ == 5)
            put2(out, p.year % 100);
        else
            put4(out, p.year);
        break;
    case 10:
        put4(out, p.year);
        out.push_back(separator_);
        put2(out, p.month);
        out.push_back(separator_);
        put2(out, p.day);
        break;
    case 11:
        put2(out, p.year % 100);
        put2(out, p.month);
        put2(out, p.day);
        break;
    case 12:
        put4(out, p.year);
        put2(out, p.month);
        put2(out, p.day);
        break;
    default: break;
    }
    return out;
}

// Zero is the empty time and shows as blanks, while counts below 1 or after Time::kLast show as
// "#". Without the leading zero flag, five past nine is " 9:05" in style 1 and " 905" in style 2.
std::string Picture::formatTime(std::int64_t count) const
{
    if (count == 0) return blanks();
    if (count < 1 || count > Time::kLast) return hashes();
    const Time t(static_cast<std::int32_t>(count));
    std::string out;
    out.reserve(8);
    put2(out, t.hours(), leadingZero_ ? '0' : ' ');
    const bool separated = style_ == 1 || style_ == 4;
    if (separated) out.push_back(separator_);
    put2(out, t.minutes());
    if (style_ == 4 || style_ == 5) {
        if (separated) out.push_back(separator_);
        put2(out, t.seconds());
    }
    return out;
}

// With a string picture the number's plain text goes through the text overload, which applies the
// width.
std::string Picture::format(std::int64_t value) const
{
    switch (kind_) {
    case PictureKind::Number: return formatNumber(std::to_string(value));
    case PictureKind::Date: return formatDate(value);
    case PictureKind::Time: return formatTime(value);
    case PictureKind::String: break;
    }
    return format(std::string_view(std::to_string(value)));
}

// For dates and times the fraction is cut, not rounded, so part of a day never moves a date on to
// the next.
std::string Picture::format(const Decimal& value) const
{
    switch (kind_) {
    case PictureKind::Number: return formatNumber(value.toString());
    case PictureKind::Date: return formatDate(value.truncated());
    case PictureKind::Time: return formatTime(value.truncated());
    case PictureKind::String: break;
    }
    return format(std::string_view(value.toString()));
}

std::string Picture::format(double value) const
{
    switch (kind_) {
    case PictureKind::Number: {
        // The shortest text that reads back as the double, so 2.675 rounds as written.
        if (!std::isfinite(value)) return hashes();
        char buf[400];   // the longest fixed text of a double is about 330 characters
        // Fixed notation is needed because PlainNumber::read() takes no exponent and
        // formatNumber() would show "1e+30" as "#".
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (res.ec != std::errc()) return hashes();
        return formatNumber(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    }
    case PictureKind::Date: {
        const auto count = countOf(value);
        return count ? formatDate(*count) : hashes();
    }
    case PictureKind::Time: {
        const auto count = countOf(value);
        return count ? formatTime(*count) : hashes();
    }
    case PictureKind::String: break;
    }
    // A double too large for a Decimal falls back on std::to_string rather than letting the
    // exception out.
    try {
        return format(std::string_view(Decimal::fromDouble(value, 6).toString()));
    } catch (const DecimalOverflow&) {
        return format(std::string_view(std::to_string(value)));
    }
}

std::string Picture::format(std::string_view text) const
{
    switch (kind_) {
    case PictureKind::String: return width_ > 0 ? padded(text, static_cast<std::size_t>(width_)) : std::string(text);
    case PictureKind::Number: {
        // Text shown through a number picture is read as a number first; text
        // that is not one shows as zero.
        std::string plain;
        // Commas are dropped wherever they stand, unlike in deformatNumber(), which checks their
        // places: this text is only shown, not taken as input.
        for (char c : text)
            if (c != ',') plain.push_back(c);
        return formatNumber(PlainNumber::read(plain) ? std::string_view(plain) : std::string_view("0"));
    }
    case PictureKind::Date:
    case PictureKind::Time: {
        // The text is read as a day or time count, not as a written date; deformat() does that.
        // Text that is no number shows as blanks.
        const auto d = Decimal::parse(text);
        return d ? format(*d) : blanks();
    }
    }
    return std::string(text);
}

// `held` is the range of the field behind the entry. It can only narrow what the picture allows,
// never widen it.
std::string Picture::takes(std::optional<NumberRange> held) const
{
    const std::string separator(1, separator_);
    switch (kind_) {
    case PictureKind::String: return "text";
    case PictureKind::Date: {
        std::string text;
        switch (style_) {
        case 4: text = "a date such as March 5, 2024"; break;
        case 5: return "a date as dd" + separator + "mm" + separator + "yy";
        case 6: text = "a date as dd" + separator + "mm" + separator + "yyyy"; break;
        case 10: text = "a date as yyyy" + separator + "mm" + separator + "dd"; break;
        case 11: return "a date as yymmdd";
        default: text = "a date as yyyymmdd"; break;
        }
        // A year of four figures can be typed outside the days a date counts,
        // which are refused as well: the bounds are said, as a number's are.
        const auto bound = [this](std::int32_t day) {
            // Without the leading zero flag the day may start with a blank, which would double the
            // one already in the sentence.
            std::string shown = formatDate(day);
            shown.erase(0, shown.find_first_not_of(' '));
            return shown;
        };
        return text + " from " + bound(Date::kFirstDay) + " to " + bound(Date::kLastDay);
    }
    case PictureKind::Time:
        switch (style_) {
        case 1: return "a time as hh" + separator + "mm";
        case 2: return "a time as hhmm";
        case 4: return "a time as hh" + separator + "mm" + separator + "ss";
        default: return "a time as hhmmss";
        }
    case PictureKind::Number: break;
    }
    std::optional<Decimal> low;
    std::optional<Decimal> high;
    // An unsigned picture starts at zero. A signed one without a width gets no lower bound unless
    // `held` brings one.
    if (!sign_) low = Decimal::fromUnits(0, places_);
    if (width_ > 0) {
        // The minus takes a position, so the two ends can differ: "@n-8.2" goes from -999.99 to
        // 9999.99, since -9,999.99 would need nine positions.
        high = allNines(integerDigits(width_, places_, grouping_, 0), places_);
        if (sign_) low = -allNines(integerDigits(width_, places_, grouping_, 1), places_);
    }
    if (held) {
        const Decimal heldLow = atPlaces(held->low, places_);
        const Decimal heldHigh = atPlaces(held->high, places_);
        // The tighter bound wins at each end; where the picture sets none, the field's own is
        // used.
        low = low ? std::max(*low, heldLow) : heldLow;
        high = high ? std::min(*high, heldHigh) : heldHigh;
    }
    std::string text = places_ == 0 ? "a whole number" : "a number";
    if (low && high) return text + " from " + numberText(*low) + " to " + numberText(*high);
    if (high) return text + " up to " + numberText(*high);
    if (low) return text + " of " + numberText(*low) + " or more";
    return text;
}

// Empty text is zero, not a refusal. Otherwise the sign is taken off first, the commas are checked
// and removed, and the digits are parsed and rounded to the picture's places.
std::optional<Decimal> Picture::deformatNumber(std::string_view text) const
{
    text = trimmed(text);
    if (text.empty()) return Decimal::fromUnits(0, places_);
    std::string plain;
    plain.reserve(text.size());
    bool negative = false;
    if (text.back() == '-') {   // a trailing minus, as some scales write it
        negative = true;
        text.remove_suffix(1);
        text = trimmed(text);
    }
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        // A sign at both ends is refused, so "-5-" does not pass as either value.
        if (negative) return std::nullopt;
        negative = text.front() == '-';
        text.remove_prefix(1);
        text = trimmed(text);
    }
    // Grouping commas are taken where they belong: in the integer part, with
    // three digits after each.
    const std::string_view integerPart = text.substr(0, text.find('.'));
    if (integerPart.find(',') != std::string_view::npos) {
        std::size_t start = 0;
        bool first = true;
        while (true) {
            const std::size_t comma = integerPart.find(',', start);
            const std::size_t len = (comma == std::string_view::npos ? integerPart.size() : comma) - start;
            // The first group has one to three digits and later ones exactly three: "1,234"
            // passes, while "12,34", ",123" and "1,,234" are refused.
            if (first ? (len < 1 || len > 3) : len != 3) return std::nullopt;
            if (comma == std::string_view::npos) break;
            start = comma + 1;
            first = false;
        }
    }
    // Looks from the point onward, so a comma in the fraction is refused too.
    if (text.find(',', integerPart.size()) != std::string_view::npos) return std::nullopt;
    for (char c : text)
        if (c != ',') plain.push_back(c);
    // One sign has been removed already. A second would otherwise reach Decimal::parse(), and
    // "--5" might pass.
    if (plain.empty() || plain.front() == '-' || plain.front() == '+') return std::nullopt;
    auto value = Decimal::parse(plain);
    if (!value) return std::nullopt;
    Decimal result;
    try {
        result = value->rounded(places_);
    } catch (const DecimalOverflow&) {
        return std::nullopt;
    }
    // Tested on the rounded value, so an unsigned picture still takes "-0", and "-0.001" at two
    // places.
    if (negative && !result.isZero() && !sign_) return std::nullopt;
    if (negative) result = -result;
    // What cannot be shown in the picture's width is not taken either.
    if (width_ > 0 && formatNumber(result.toString()).front() == '#') return std::nullopt;
    return result;
}

// Empty text gives the null date as a valid answer, while nullopt means the text is refused.
// `today` matters only for years of two digits.
std::optional<Date> Picture::deformatDate(std::string_view text, Date today) const
{
    text = trimmed(text);
    if (text.empty()) return Date();
    int year = 0;
    int month = 0;
    int day = 0;
    int yearLength = 4;
    if (style_ == 4) {
        // "March 5, 2024": a month name (three letters or more), day, year.
        std::size_t i = 0;
        while (i < text.size() && !isDigit(text[i]) && text[i] != ' ') ++i;
        const std::string_view name = text.substr(0, i);
        // Three letters are the fewest that tell all months apart: "Ma" fits March and May, "Ju"
        // June and July.
        if (name.size() < 3) return std::nullopt;
        for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
            const std::string_view full = kMonthNames[m];
            if (name.size() <= full.size() && equalKeyText(full.substr(0, name.size()), name)) {
                month = static_cast<int>(m) + 1;
                break;
            }
        }
        if (month == 0) return std::nullopt;
        std::array<int, 4> parts{};
        std::array<int, 4> lengths{};
        // Exactly a day and a year must follow the name; the comma and blanks between them are
        // skipped as separators.
        if (splitNumbers(text.substr(i), parts, lengths) != 2) return std::nullopt;
        day = parts[0];
        year = parts[1];
        yearLength = lengths[1];
    } else {
        std::array<int, 4> parts{};
        std::array<int, 4> lengths{};
        const int count = splitNumbers(text, parts, lengths);
        if (count == 1) {
            // Digits typed without separators, in the picture's own order.
            const int len = lengths[0];
            const int v = parts[0];
            // Typed zeros clear the date, whatever their number.
            if (v == 0) return Date();
            const bool yearFirst = style_ >= 10;
            if (len != 6 && len != 8) return std::nullopt;
            // Day and month take two digits each and the year the rest: two of six, or four of
            // eight.
            const int yl = len - 4;
            // "20240305" splits into 2024, 3 and 5 with the year first. With the day first
            // "050324" arrives as 50324 and gives 5, 3 and 24; its length still says six digits.
            if (yearFirst) {
                year = v / 10000;
                month = v / 100 % 100;
                day = v % 100;
            } else {
                day = len == 8 ? v / 1000000 : v / 10000;
                month = len == 8 ? v / 10000 % 100 : v / 100 % 100;
                year = len == 8 ? v % 10000 : v % 100;
            }
            yearLength = yl;
        } else if (count == 3) {
            if (style_ >= 10) {
                year = parts[0];
                month = parts[1];
                day = parts[2];
                yearLength = lengths[0];
            } else {
                day = parts[0];
                month = parts[1];
                year = parts[2];
                yearLength = lengths[2];
            }
        } else {
            return std::nullopt;
        }
    }
    // Day and month may be typed with one digit, but a year of one or three digits is refused as
    // unclear.
    if (yearLength != 2 && yearLength != 4) return std::nullopt;
    const Date d = Date::fromYmd(fullYear(year, yearLength, today), month, day);
    // fromYmd() answers an impossible date with the null date, which here must become a refusal,
    // or it would pass for an empty entry.
    if (d.isNull()) return std::nullopt;
    return d;
}

// The picture's style is not consulted: hours alone, hours and minutes, or all three are taken by
// any time picture.
std::optional<Time> Picture::deformatTime(std::string_view text) const
{
    text = trimmed(text);
    if (text.empty()) return Time();
    std::array<int, 4> parts{};
    std::array<int, 4> lengths{};
    const int count = splitNumbers(text, parts, lengths);
    int h = 0;
    int m = 0;
    int s = 0;
    if (count == 1) {
        const int len = lengths[0];
        const int v = parts[0];
        // The number of digits decides the split, as the value has lost its leading zeros: "0930"
        // arrives as 930 with length 4 and gives 9:30. One or two digits are the hour, and three
        // or five are refused.
        if (len == 4) {
            h = v / 100;
            m = v % 100;
        } else if (len == 6) {
            h = v / 10000;
            m = v / 100 % 100;
            s = v % 100;
        } else if (len <= 2) {
            h = v;
        } else {
            return std::nullopt;
        }
    } else if (count == 2 || count == 3) {
        // With separators each part has one or two digits, so "9:5" is five past nine and "9:005"
        // is refused.
        for (int i = 0; i < count; ++i)
            if (lengths[static_cast<std::size_t>(i)] > 2) return std::nullopt;
        h = parts[0];
        m = parts[1];
        s = count == 3 ? parts[2] : 0;
    } else {
        return std::nullopt;
    }
    const Time t = Time::fromHms(h, m, s);
    if (t.isNull()) return std::nullopt;
    return t;
}

std::optional<Picture::Value> Picture::deformat(std::string_view text, Date today) const
{
    switch (kind_) {
    case PictureKind::String: {
        // Text too long for the picture is shortened, not refused, so a string picture takes any
        // input.
        const std::string_view kept = width_ > 0 ? utf8Prefix(text, static_cast<std::size_t>(width_)) : text;
        return Value(std::string(clip(kept)));
    }
    case PictureKind::Number:
        if (auto v = deformatNumber(text)) return Value(*v);
        return std::nullopt;
    case PictureKind::Date:
        if (auto v = deformatDate(text, today)) return Value(*v);
        return std::nullopt;
    case PictureKind::Time:
        if (auto v = deformatTime(text)) return Value(*v);
        return std::nullopt;
    }
    return std::nullopt;
}

// The picture is parsed anew on each call. One that is not valid does not fail: the value's plain
// text is returned, as in the overloads below.
std::string formatPicture(std::int64_t value, std::string_view picture)
{
    const auto p = Picture::parse(picture);
    return p ? p->format(value) : std::to_string(value);
}

std::string formatPicture(const Decimal& value, std::string_view picture)
{
    const auto p = Picture::parse(picture);
    return p ? p->format(value) : value.toString();
}

// Without a valid picture std::to_string shows the double with six decimals, so 2.5 gives
// "2.500000".
std::string formatPicture(double value, std::string_view picture)
{
    const auto p = Picture::parse(picture);
    return p ? p->format(value) : std::to_string(value);
}

// Without a valid picture the text comes back unchanged, neither padded nor cut.
std::string formatPicture(std::string_view text, std::string_view picture)
{
    const auto p = Picture::parse(picture);
    return p ? p->format(text) : std::string(text);
}

}  // namespace vlk
