/*
 * Converts text between UTF-8 and Windows-1252, and checks, counts and cuts UTF-8 by character.
 * Whatever reads UTF-8 steps through nextChar, which decodes one character or reports one
 * malformed piece with the bytes to skip, so all of these functions agree on where a character
 * ends. The way from Windows-1252 looks up the 0x80-0x9F block in a table and encodes the result
 * with appendUtf8. No state is kept between calls.
 */
#include "runtime/textencoding.h"

#include <array>

namespace vlk {
namespace {

// 0x80-0x9F of Windows-1252; the rest of the upper half equals Latin-1.
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// `codePoint` means something only when `valid` is set; `length` holds either way, and being at
// least 1 it lets every loop that adds it to its position come to an end.
struct Step {
    char32_t codePoint;
    std::size_t length;   // bytes consumed, at least 1
    bool valid;
};

// One character, or one maximal malformed subpart, starting at `pos`.
Step nextChar(std::string_view s, std::size_t pos)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and miss the
    // range tests.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t need = 0;
    // The range allowed for the next continuation byte; only the first one after the lead can be
    // narrower than 0x80-0xBF.
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    char32_t cp = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, so they end in the malformed branch, as do
    // stray continuation bytes and 0xF5 upwards.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0;        // overlong
        if (lead == 0xED) upper = 0x9F;        // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lower = 0x90;        // overlong
        if (lead == 0xF4) upper = 0x8F;        // past U+10FFFF
    } else {
        return {0, 1, false};
    }

    for (std::size_t k = 1; k <= need; ++k) {
        if (pos + k >= s.size()) return {0, k, false};
        const unsigned char b = byte(pos + k);
        // The offending byte is not consumed, as it may begin a character itself: E2 41 gives a
        // malformed piece of length 1, then "A".
        if (b < lower || b > upper) return {0, k, false};
        lower = 0x80;
        upper = 0xBF;
        // For E2 82 AC the value grows from 0x02 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, need + 1, true};
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The Windows-1252 byte of a character, or -1 when it has none.
int windows1252Byte(char32_t cp)
{
    // U+0080 to U+009F are left to the table: U+0081 is found there, U+0080 is not and has no
    // byte.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighBlock.size(); ++i) {
        if (kHighBlock[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

bool isValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const Step step = nextChar(text, pos);
        if (!step.valid) return false;
        pos += step.length;
    }
    return true;
}

std::string utf8FromWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0) {
            appendUtf8(out, kHighBlock[b - 0x80]);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string windows1252FromUtf8(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Step step = nextChar(utf8, pos);
        const int b = step.valid ? windows1252Byte(step.codePoint) : -1;
        out += b < 0 ? replacement : static_cast<char>(b);
        pos += step.length;
    }
    return out;
}

std::string decodeExternalText(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    // UTF-8 has to be tried first, since any bytes can be read as Windows-1252.
    if (isValidUtf8(bytes)) return std::string(bytes);
    return utf8FromWindows1252(bytes);
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) pos += nextChar(text, pos).length;
    return count;
}

std::string_view utf8Prefix(std::string_view text, std::size_t chars)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < chars && pos < text.size(); ++n) pos += nextChar(text, pos).length;
    // The result points into `text` and lives no longer than the caller's bytes.
    return text.substr(0, pos);
}

}  // namespace vlk
