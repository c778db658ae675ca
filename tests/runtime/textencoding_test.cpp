#include "runtime/textencoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vlk {
namespace {

// 0x80-0x9F as the Windows code page shows them; the five unassigned bytes
// are the C1 controls of the same number.
constexpr std::string_view kHighBlockGlyphs =
    "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ";

std::string allBytes(unsigned from, unsigned to)
{
    std::string s;
    for (unsigned b = from; b <= to; ++b) s += static_cast<char>(b);
    return s;
}

TEST(TextEncodingWindows1252, HighBlockFollowsTheCodePage)
{
    const std::string block = allBytes(0x80, 0x9F);
    EXPECT_EQ(utf8FromWindows1252(block), kHighBlockGlyphs);
    EXPECT_EQ(windows1252FromUtf8(kHighBlockGlyphs), block);
}

TEST(TextEncodingWindows1252, EveryByteSurvivesARoundTrip)
{
    const std::string bytes = allBytes(0x00, 0xFF);
    const std::string utf8 = utf8FromWindows1252(bytes);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8Length(utf8), 256u);
    EXPECT_EQ(windows1252FromUtf8(utf8), bytes);
    EXPECT_EQ(utf8FromWindows1252("M\xFCller \xC6gir \xFF"), "Müller Ægir ÿ");
}

TEST(TextEncodingWindows1252, UnmappableAndMalformedInputBecomeOneReplacementEach)
{
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {"Ω", "?"},                        // no byte in the code page
        {"a😀b", "a?b"},                   // four bytes, one character
        {"\u0080", "?"},                   // 0x80 is the euro sign, not U+0080
        {"\u20AC\u0081", "\x80\x81"},      // but the unassigned C1 bytes come back
        {"\xFF", "?"},                     // never a UTF-8 byte
        {"\x80x", "?x"},                   // stray continuation byte
        {"a\xE2\x82", "a?"},               // truncated euro sign at the end
        {"\xE2\x82x", "?x"},               // ... and in the middle
        {"\xC0\xAF", "??"},                // overlong '/'
        {"\xED\xA0\x80", "???"},           // encoded surrogate
        {"\xF4\x90\x80\x80", "????"},      // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(windows1252FromUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(windows1252FromUtf8("x😀\xFF", '_'), "x__");
}

TEST(TextEncodingUtf8, Validity)
{
    for (std::string_view ok : {"", "plain", "Müller", "€", "😀", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD"})
        EXPECT_TRUE(isValidUtf8(ok)) << ok;
    for (std::string_view bad : {"\x80", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80",
                                 "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE2\x82", "ok\xFCok"})
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
}

TEST(TextEncodingExternal, DecodesBomUtf8OrWindows1252)
{
    EXPECT_EQ(decodeExternalText("\xEF\xBB\xBFM\xC3\xBCller"), "Müller");
    EXPECT_EQ(decodeExternalText("\xEF\xBB\xBF"), "");
    EXPECT_EQ(decodeExternalText("Müller €"), "Müller €");
    EXPECT_EQ(decodeExternalText("M\xFCller \x80 5"), "Müller € 5");
    // One byte that is not UTF-8 makes the whole text Windows-1252.
    EXPECT_EQ(decodeExternalText("\xC3\xBC \xFC"), "Ã¼ ü");
}

TEST(TextEncodingUtf8, LengthAndPrefixCountCharacters)
{
    const std::string_view text = "Mü€😀x";
    EXPECT_EQ(utf8Length(text), 5u);
    EXPECT_EQ(utf8Prefix(text, 0), "");
    EXPECT_EQ(utf8Prefix(text, 2), "Mü");
    EXPECT_EQ(utf8Prefix(text, 4), "Mü€😀");
    EXPECT_EQ(utf8Prefix(text, 99), text);
    for (std::size_t n = 0; n <= 6; ++n) {
        const std::string_view prefix = utf8Prefix(text, n);
        EXPECT_TRUE(isValidUtf8(prefix)) << n;
        EXPECT_EQ(utf8Length(prefix), std::min<std::size_t>(n, 5));
    }
    // A malformed piece is one character and is not split either.
    EXPECT_EQ(utf8Length("a\xE2\x82" "b\xFF"), 4u);
    EXPECT_EQ(utf8Prefix("a\xE2\x82" "b", 2), "a\xE2\x82");
}

}  // namespace
}  // namespace vlk
