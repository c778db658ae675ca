/*
 * Works on texts by the fixed-width rules. The padding, section and removal functions cut their
 * input to a number of characters, trim it and build a new string, so the caller's text is not
 * changed. Both padding functions run through one helper and the four class checks through
 * another, differing only in side, predicate and warning. Nothing is kept between calls but the
 * parsed picture of the count.
 */
#include "common/textutils.h"

#include "runtime/countpicture.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/textencoding.h"
#include "runtime/userport.h"

namespace vlk::common {

namespace {

constexpr std::size_t kMemoCapacity = 1024;
constexpr std::size_t kPadCapacity = 255;
constexpr std::size_t kCheckLimit = 256;
constexpr std::string_view kEndMarker = "\\\"";
constexpr std::string_view kCrLf = "\r\n";

// Padding "42" with "0" to 5 on the left needs 3 characters, so the filler is "000" and the result
// "00042". A pad of several characters may overshoot: "ab" for 3 gives "abab", cut to "aba".
std::string padTo(std::string_view text, std::string_view pad, std::uint16_t length, bool left)
{
    const std::string_view t = trimmed(utf8Prefix(text, kPadCapacity));
    const std::size_t have = utf8Length(t);
    std::string filler;
    if (have < length) {
        // A text field passed empty holds blanks.
        const std::string_view p = pad.empty() ? std::string_view(" ") : pad;
        const std::size_t need = length - have;
        const std::size_t per = utf8Length(p);
        // The step is the pad's length in characters; an empty pad would make it 0 and the loop
        // endless, hence the blank put in its place above.
        for (std::size_t n = 0; n < need; n += per) filler += p;
        filler = std::string(utf8Prefix(filler, need));
    }
    const std::string out = left ? filler + std::string(t) : std::string(t) + filler;
    // Cuts a text that was too long from the start: "ABCDEF" to 4 gives "ABCD".
    return std::string(utf8Prefix(out, length));
}

// The limit counts characters, but the loop tests bytes. The bytes of a multi-byte UTF-8 character
// lie above the ASCII range, so they fail each class. An empty text never enters the loop and
// passes.
template <class Passes>
std::uint8_t checkCharacters(UserPort& port, std::string_view text, bool blanksPass, std::string_view warning,
                             Passes passes)
{
    const std::string_view t = clip(text);
    if (utf8Length(t) > kCheckLimit) {
        port.message(warning, "Warning...", Icon::Exclamation, Button::Ok);
        return 0;
    }
    for (const char ch : t) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' && blanksPass) continue;
        if (!passes(c)) return 0;
    }
    return 1;
}

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// With the tag "/NOTES (its quote included), the text Good ewe "/NOTES milk\" more gives Good
// ewemore in mode 1, as both parts are trimmed before they are joined, and NOTES milk in other
// modes.
std::string STRIPMEMOTEXT(std::uint8_t mode, std::string_view text, std::string_view tag)
{
    text = clip(utf8Prefix(text, kMemoCapacity));
    tag = clip(tag);
    const std::size_t t = tag.empty() ? std::string_view::npos : text.find(tag);
    // Searched from the tag onwards, so the end marker of an earlier section is not taken for this
    // one's.
    const std::size_t e = t == std::string_view::npos ? t : text.find(kEndMarker, t);
    // Without its end marker a section cannot be told from the user's text
    // after it, so nothing is removed.
    if (t == std::string_view::npos || e == std::string_view::npos) return std::string(text);

    if (mode == 1) {
        std::string_view after;
        // A single character after the marker goes with the section.
        if (e + kEndMarker.size() + 1 < text.size()) {
            after = text.substr(e + kEndMarker.size());
            if (after.starts_with(kCrLf)) after.remove_prefix(kCrLf.size());
        }
        return std::string(trimmed(text.substr(0, t))) + std::string(trimmed(after));
    }
    // Past the opening double quote and slash; the title stays.
    const std::size_t from = t + 2;
    // An end marker this close to the tag leaves no content; the subtraction below would wrap
    // round.
    if (e <= from) return {};
    return std::string(trimmed(text.substr(from, e - from)));
}

std::string LEFTPADSTRING(std::string_view text, std::string_view pad, std::uint16_t length)
{
    return padTo(text, pad, length, true);
}

std::string RIGHTPADSTRING(std::string_view text, std::string_view pad, std::uint16_t length)
{
    return padTo(text, pad, length, false);
}

std::string STRIPSPECIALSTRING(std::string_view search, std::string_view text)
{
    std::string out(trimmed(utf8Prefix(text, kMemoCapacity)));
    if (search.empty()) return out;
    // Removes only the first character of each match, so "ab" in "xaby" leaves "xby" and "-" in
    // "12-34" leaves "1234". Each pass shortens the text, which ends the loop.
    for (std::size_t pos; !out.empty() && (pos = out.find(search)) != std::string::npos;) {
        const std::string_view rest = std::string_view(out).substr(pos);
        const std::size_t width = utf8Prefix(rest, 1).size();
        out = std::string(clip(std::string_view(out).substr(0, pos))) + std::string(rest.substr(width));
    }
    return std::string(clip(out));
}

std::string STRIPCRLFSTRING(std::string_view marker, std::string_view text)
{
    std::string out(trimmed(utf8Prefix(text, kMemoCapacity)));
    const std::string_view skipped = clip(marker);
    // Each replacement must take away a character that CR LF does not put
    // back, or the search would find the marker again for ever.
    if (skipped.find_first_not_of(kCrLf) == std::string_view::npos) return std::string(clip(out));
    // With the marker "# " the text "a # b" is found at 2, loses the blank before it, and keeps
    // the one after the sign: "a", CR LF, " b".
    for (std::size_t pos; (pos = out.find(marker)) != std::string::npos;) {
        const std::string_view view(out);
        out = std::string(clip(view.substr(0, pos))) + std::string(kCrLf)
              + std::string(view.substr(pos + skipped.size()));
    }
    // A one-character marker grows to two, so the result is cut to the capacity again.
    return std::string(clip(utf8Prefix(out, kMemoCapacity)));
}

std::uint8_t CHECKALPHAUPPER(UserPort& port, std::string_view text)
{
    return checkCharacters(port, text, true,
                           "String Longer than 256 Characters cannot be Validated (Upper Case Alpha)", isUpper);
}

std::uint8_t CHECKALPHALOWER(UserPort& port, std::string_view text)
{
    return checkCharacters(port, text, true,
                           "String Longer than 256 Characters cannot be Validated (Lower Case Alpha)", isLower);
}

std::uint8_t CHECKALPHACHARACTER(UserPort& port, std::string_view text)
{
    return checkCharacters(port, text, true,
                           "String Longer than 256 Characters cannot be Validated (Upper/Lower Case Alpha)",
                           [](unsigned char c) { return isUpper(c) || isLower(c); });
}

std::uint8_t CHECKNUMERICSTR(UserPort& port, std::string_view text)
{
    return checkCharacters(port, text, false, "String Longer than 256 Characters cannot be Validated (Numeric)",
                           isDigit);
}

// For 72343 the digits before the last add up to 5 (14 less 9) + 2 + 6 + 4 = 17, so the last must
// be 3, which it is. A single digit has nothing to add, so only 0 passes.
std::uint8_t VALIDATEREGISTRATIONNUMBER(std::string_view number)
{
    const std::string_view n = trimmed(utf8Prefix(number, 15));
    // Only digits: a sign or a decimal point makes no registration number.
    if (n.empty() || n.size() > 10) return 0;
    for (const char c : n)
        if (!isDigit(static_cast<unsigned char>(c))) return 0;

    // Doubling counts from the left whatever the length, as the society does.
    int sum = 0;
    for (std::size_t i = 0; i + 1 < n.size(); ++i) {
        int d = n[i] - '0';
        if (i % 2 == 0) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
    }
    const int expected = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return n.back() - '0' == expected ? 1 : 0;
}

// The picture is parsed once, on the first call, and used by all later ones.
std::string countText(std::int64_t n)
{
    // No width: the number takes the room it needs.
    static const std::optional<Picture> picture = Picture::parse(CountPicture);
    return std::string(trimmed(picture->format(n)));
}

}  // namespace vlk::common
