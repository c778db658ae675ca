#include "reportengine/textmetrics.h"

#include <cstdint>

namespace vlk::reports {

namespace {

// Advance widths in thousandths of an em for the printable ASCII characters
// 32..126, regular and bold.
constexpr std::uint16_t kRegular[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // space .. /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                 // 0 .. 9
    278, 278, 584, 584, 584, 556, 1015,                                               // : .. @
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,                  // A .. M
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                  // N .. Z
    278, 278, 278, 469, 556, 333,                                                     // [ .. `
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,                  // a .. m
    556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                  // n .. z
    334, 260, 334, 584,                                                               // { .. ~
};
constexpr std::uint16_t kBold[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,
    333, 333, 584, 584, 584, 611, 975,
    722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833,
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,
    333, 278, 333, 584, 556, 333,
    556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889,
    611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500,
    389, 280, 389, 584,
};

// The Latin-1 letters 192..255 measured as the letter they carry an accent
// on; signs and symbols as a digit.
constexpr char kLatin1Base[64 + 1] =
    "AAAAAAACEEEEIIII"   // 192..207 (198 is Æ: taken as A, a little narrow)
    "DNOOOOOxOUUUUYPs"   // 208..223
    "aaaaaaaceeeeiiii"   // 224..239
    "onooooo-ouuuuypy";  // 240..255

double advance(std::uint32_t code, bool bold)
{
    const auto& table = bold ? kBold : kRegular;
    if (code >= 32 && code <= 126) return table[code - 32];
    if (code >= 192 && code <= 255) return table[static_cast<unsigned char>(kLatin1Base[code - 192]) - 32];
    if (code == 160) return table[0];
    return 556;
}

// The next code point of UTF-8 text; a stray byte counts as itself.
std::uint32_t nextCode(const std::string& s, std::size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t code = c & (0x3F >> more);
    while (more-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return code;
}

constexpr double kMmPerPoint = 25.4 / 72.0;

}  // namespace

double StandardTextMeasure::width(const std::string& utf8, const FontSpec& font) const
{
    double units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += advance(nextCode(utf8, i), font.bold);
    return units / 1000.0 * font.pointSize * kMmPerPoint;
}

double StandardTextMeasure::lineHeight(const FontSpec& font) const
{
    return 1.149 * font.pointSize * kMmPerPoint;
}

const TextMeasure& standardTextMeasure()
{
    static const StandardTextMeasure measure;
    return measure;
}

}  // namespace vlk::reports
