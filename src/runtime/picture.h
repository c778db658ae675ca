// Display pictures: how a value is shown in windows, reports and files, and
// how typed text is read back.
//
//   @sN        text of N characters
//   @n[-][0|_]W[.P][B]
//              number in W positions with P decimals, rounded half away from
//              zero; thousands grouped with commas unless a fill mark is
//              given: 0 fills with leading zeros, _ with blanks; - marks a
//              picture that takes negative input; B (or b) shows zero as
//              blanks. A value that needs more than W positions shows as W
//              "#" characters. Without W the number takes the room it needs.
//              Any integer, decimal or finite double can be shown; what
//              cannot be a number at all (infinity, NaN) shows as "#".
//   @dNN[s][B] date: 4 "March 5, 2024", 5 dd/mm/yy, 6 dd/mm/yyyy,
//              10 yyyy/mm/dd, 11 yymmdd, 12 yyyymmdd
//   @tNN[s][B] time: 1 hh:mm, 2 hhmm, 4 hh:mm:ss, 5 hhmmss
//
// For dates and times a leading 0 in the style number fills the first part
// with a zero instead of a blank, and s is the separator: / or : by default,
// or one of . - _ (a blank) ` (a comma). No date (0) and no time (0) always
// show as blanks; a count that names no day of 1801..9999 or no time of day
// shows as "#" fill (one "#" for the long date, whose width varies). Picture letters are taken in either case, and the leading
// @ may be left out as report definitions store it ("d06B", "N3").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {

enum class PictureKind { String, Number, Date, Time };

// The values a stored number field holds, for what a picture says it takes.
struct NumberRange {
    Decimal low;
    Decimal high;
};

class Picture {
public:
    // nullopt for text that is not a picture this system knows.
    static std::optional<Picture> parse(std::string_view text);

    PictureKind kind() const { return kind_; }
    int width() const { return width_; }           // 0: as wide as the value needs
    int places() const { return places_; }
    int style() const { return style_; }           // date and time style number
    bool blankZero() const { return blankZero_; }
    bool allowsNegative() const { return sign_; }
    bool grouping() const { return grouping_; }

    // The same picture as wide as the value needs: a list that must show a
    // number whole shows one wider than its picture through it.
    Picture wholeWidth() const
    {
        Picture whole = *this;
        whole.width_ = 0;
        return whole;
    }
    // The same picture without its thousands separators: a number its
    // commas push past the picture's width may fit without them.
    Picture ungrouped() const
    {
        Picture plain = *this;
        plain.grouping_ = false;
        return plain;
    }
    // True when `shown` is the fill of a number that did not fit.
    bool overflowed(std::string_view shown) const
    {
        return kind_ == PictureKind::Number && !shown.empty() && shown.find_first_not_of('#') == std::string_view::npos;
    }
    // `value` as a window shows it: through the picture, or as wide as it
    // needs where the picture would show its "#" fill.
    template <class V>
    std::string formatWhole(const V& value) const
    {
        std::string shown = format(value);
        return overflowed(shown) ? wholeWidth().format(value) : shown;
    }

    std::string format(std::int64_t value) const;
    std::string format(const Decimal& value) const;
    std::string format(double value) const;
    std::string format(std::string_view text) const;
    std::string format(Date value) const { return format(std::int64_t{value.count()}); }
    std::string format(Time value) const { return format(std::int64_t{value.count()}); }
    std::string format(const char* text) const { return format(std::string_view(text)); }

    using Value = std::variant<std::string, Decimal, Date, Time>;
    // What typed text the picture takes, said so that a refusal can tell
    // the user: "a whole number from 0 to 999", "a number from -99.9 to
    // 999.9", "a date as dd/mm/yyyy", "a time as hh:mm", "text". A number
    // within `held` too, where the field it is typed into holds less.
    std::string takes(std::optional<NumberRange> held = std::nullopt) const;

    // Typed text back to a value of the picture's kind; nullopt when the text
    // does not read as one (a number: nor when it is negative and the picture
    // takes no sign, or wider than the picture). Blank text is an empty string, zero, no date or
    // no time. A two-digit year falls in the hundred years that end twenty
    // years after `today`'s year.
    std::optional<Value> deformat(std::string_view text, Date today = Date::today()) const;
    std::optional<Decimal> deformatNumber(std::string_view text) const;
    std::optional<Date> deformatDate(std::string_view text, Date today = Date::today()) const;
    std::optional<Time> deformatTime(std::string_view text) const;

private:
    std::string formatNumber(std::string_view plain) const;
    std::string formatDate(std::int64_t count) const;
    std::string formatTime(std::int64_t count) const;
    std::string blanks() const;
    std::string hashes() const;   // a value that does not fit

    PictureKind kind_ = PictureKind::String;
    int width_ = 0;
    int places_ = 0;
    int style_ = 0;
    bool sign_ = false;
    bool grouping_ = true;
    bool zeroFill_ = false;
    bool blankZero_ = false;
    bool leadingZero_ = false;
    char separator_ = 0;
};

// One-off formatting from picture text; a picture the system does not know
// shows the value's plain text.
std::string formatPicture(std::int64_t value, std::string_view picture);
std::string formatPicture(const Decimal& value, std::string_view picture);
std::string formatPicture(double value, std::string_view picture);
std::string formatPicture(std::string_view text, std::string_view picture);
inline std::string formatPicture(Date value, std::string_view picture)
{
    return formatPicture(std::int64_t{value.count()}, picture);
}
inline std::string formatPicture(Time value, std::string_view picture)
{
    return formatPicture(std::int64_t{value.count()}, picture);
}

}  // namespace vlk
