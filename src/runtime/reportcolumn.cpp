#include "runtime/reportcolumn.h"

#include <cctype>
#include <algorithm>
#include <limits>

#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"

namespace vlk {
namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::uint16_t pictureWidth(std::string_view picture, bool markAllowed)
{
    if (picture.size() < 3) return 0;
    std::size_t at = 2;
    if (markAllowed && !isDigit(picture[at])) at = 3;
    // The whole-number part of the text from there: blanks, a sign, digits.
    while (at < picture.size() && picture[at] == ' ') ++at;
    if (at < picture.size() && (picture[at] == '-' || picture[at] == '+')) ++at;
    constexpr unsigned most = std::numeric_limits<std::uint16_t>::max();
    unsigned width = 0;
    // A negative width counts as positive, so the sign plays no part in it.
    for (; at < picture.size() && isDigit(picture[at]); ++at)
        width = std::min(most, width * 10 + static_cast<unsigned>(picture[at] - '0'));
    return static_cast<std::uint16_t>(width);
}

void splitHeading(std::string_view heading, std::string& line1, std::string& line2)
{
    // Characters, not bytes: a heading may hold letters of more than one byte.
    // Only trailing blanks go: a split falling on a blank keeps it on line 2.
    const std::string text(clip(utf8Prefix(heading, 40)));
    const auto space = text.find(' ');
    const std::size_t spaceAt = space == std::string::npos ? 0 : utf8Length(std::string_view(text).substr(0, space));
    std::string first;
    std::string second;
    if (space == std::string::npos) {
        first = utf8Prefix(text, 20);
    } else if (spaceAt >= 20) {
        first = utf8Prefix(text, 20);
        second = utf8Prefix(std::string_view(text).substr(first.size()), 20);
    } else {
        first = text.substr(0, space);
        second = utf8Prefix(std::string_view(text).substr(space + 1), 20);
    }
    second = std::string(clip(second));
    if (!second.empty() || first.empty()) {
        line1 = first;
        line2 = second;
    } else {
        line1.clear();
        line2 = first;
    }
}

}  // namespace vlk
