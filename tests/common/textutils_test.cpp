/*
 * Tables of inputs and expected results pin down the text helpers: cutting a marked section from a
 * memo, writing counts, padding, stripping, and checking characters and registration numbers. The
 * helpers return their result, and the character checks also take a user port on which they report
 * a text that is too long. The tests share only two constant strings, so their order does not
 * matter.
 */
#include "common/textutils.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/scripteduserport.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

const std::string kSireTag = "\"/ Nominated Service Sire:";
// A complete section runs from the quote and slash to the backslash and quote. Extracting gives
// what stands between these marks, without the outer blanks.
const std::string kSireSection = "\"/ Nominated Service Sire: ZA123 \\\"";

TEST(StripMemoText, RemovesOrExtractsASection)
{
    // Mode 1 returns the text without the section, mode 0 the section's content alone. With no
    // complete section, mode 0 hands back the whole text, so a caller cannot take its result as
    // proof that a section was found.
    struct Case {
        std::uint8_t mode;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        // The user's line break before a closing section stays; only blanks go.
        {1, "Good mother\r\n" + kSireSection, "Good mother\r\n"},
        {1, "Good mother " + kSireSection + "\r\nLate lambing", "Good motherLate lambing"},
        {1, kSireSection + "\r\n  Barren? ", "Barren?"},
        {1, "Good mother " + kSireSection + "X", "Good mother"},   // one character after the marker goes too
        {1, "Good mother   ", "Good mother"},                     // no such section
        {1, "Good mother " + kSireTag + " ZA123", "Good mother " + kSireTag + " ZA123"},   // never ended: kept
        {0, "Good mother\r\n" + kSireSection + "\r\n", "Nominated Service Sire: ZA123"},
        {0, "Good mother " + kSireTag + " ZA123", "Good mother " + kSireTag + " ZA123"},
        {0, "Good mother", "Good mother"},
    };
    // The tag is passed with two extra blanks at its end, which must not keep it from being found.
    for (const auto& c : cases)
        EXPECT_EQ(STRIPMEMOTEXT(c.mode, c.text, kSireTag + "  "), c.expected) << int(c.mode) << " " << c.text;
}

TEST(StripMemoText, WorksOnAtMost1024Characters)
{
    const std::string remarks = std::string(1020, 'a') + kSireSection;   // the marker lies past the capacity
    // 1020 letters leave room for 4 characters of the section, the quote, slash, blank and N. The
    // tag is then incomplete, so the cut text comes back whole.
    EXPECT_EQ(STRIPMEMOTEXT(0, remarks, kSireTag), std::string(1020, 'a') + kSireSection.substr(0, 4));
}

// A list's count is shown whole at any size: a flock of 100,000 ewes is
// not "######".
TEST(CountText, GroupsTheThousandsOfAnyCount)
{
    // 999 is the last count without a comma. 4,294,967,295 does not fit a signed 32-bit number, so
    // it also checks the width of the argument.
    for (const auto& [n, text] : std::initializer_list<std::pair<std::int64_t, std::string>>{
             {0, "0"}, {999, "999"}, {26361, "26,361"}, {100000, "100,000"}, {4294967295, "4,294,967,295"}})
        EXPECT_EQ(countText(n), text) << n;
}

TEST(PadString, FillsAndCuts)
{
    EXPECT_EQ(LEFTPADSTRING("123", "0", 6), "000123");
    EXPECT_EQ(LEFTPADSTRING("  123  ", "0", 6), "000123");
    // A text that is too long keeps its left end, even when padding on the left.
    EXPECT_EQ(LEFTPADSTRING("1234567", "0", 5), "12345");
    // The five free places are filled by repeating the pad from its start and cutting it: ababa,
    // then the 7.
    EXPECT_EQ(LEFTPADSTRING("7", "ab", 6), "ababa7");
    EXPECT_EQ(LEFTPADSTRING("7", "", 3), "  7");
    EXPECT_EQ(LEFTPADSTRING("7", "0", 0), "");
    EXPECT_EQ(RIGHTPADSTRING("AB", "*", 4), "AB**");
    // The name has three characters but four bytes in UTF-8; counting bytes would leave room for
    // one place instead of two.
    EXPECT_EQ(RIGHTPADSTRING("Zoë", "é", 5), "Zoëéé");   // counted in characters
}

TEST(StripSpecialString, RemovesEveryOccurrence)
{
    EXPECT_EQ(STRIPSPECIALSTRING(" ", "12 34 5"), "12345");
    EXPECT_EQ(STRIPSPECIALSTRING(" ", "  1 2   3  "), "123");
    EXPECT_EQ(STRIPSPECIALSTRING("-", "ZA-12-3"), "ZA123");
    EXPECT_EQ(STRIPSPECIALSTRING("", "12 3"), "12 3");
}

TEST(StripCrLfString, ReplacesMarkersAndRefusesMarkersThatWouldNeverEnd)
{
    EXPECT_EQ(STRIPCRLFSTRING("|", " Line one  |Line two|Three "), "Line one\r\nLine two\r\nThree");
    EXPECT_EQ(STRIPCRLFSTRING("| ", "a | b"), "a\r\n b");   // found with its blank, skipped without it
    // The first three markers are part of the line break that replaces a marker, so each
    // replacement would be found again. The last two are empty once trimmed. The text comes back
    // with only its end trimmed.
    for (const char* marker : {"\r", "\n", "\r\n", " ", ""})
        EXPECT_EQ(STRIPCRLFSTRING(marker, "a\r\nb c "), "a\r\nb c") << int(marker[0]);
}

TEST(CharacterChecks, TestEveryCharacter)
{
    ScriptedUserPort port;
    EXPECT_EQ(CHECKALPHAUPPER(port, "DORPER RAM  "), 1);
    EXPECT_EQ(CHECKALPHAUPPER(port, "DORPEr"), 0);
    EXPECT_EQ(CHECKALPHALOWER(port, "dorper ram"), 1);
    EXPECT_EQ(CHECKALPHALOWER(port, "dorpér"), 0);
    EXPECT_EQ(CHECKALPHACHARACTER(port, "Dorper Ram"), 1);
    EXPECT_EQ(CHECKALPHACHARACTER(port, "Ram1"), 0);
    EXPECT_EQ(CHECKNUMERICSTR(port, "0123456789  "), 1);
    // Blanks are accepted after the digits but not between them, whereas the letter checks accept
    // both.
    EXPECT_EQ(CHECKNUMERICSTR(port, "12 34"), 0);
    EXPECT_EQ(CHECKNUMERICSTR(port, "-12"), 0);
    // An empty text passes, so a caller that needs a number must test for empty itself.
    EXPECT_EQ(CHECKNUMERICSTR(port, ""), 1);
    EXPECT_EQ(CHECKNUMERICSTR(port, std::string(256, '1')), 1);
    EXPECT_TRUE(port.messages().empty());
}

TEST(CharacterChecks, RefuseTextsOver256Characters)
{
    ScriptedUserPort port;
    // The digits are all valid, so the 0 comes from the length alone. The result is the same as
    // for a wrong character; only the message tells them apart.
    EXPECT_EQ(CHECKNUMERICSTR(port, std::string(300, '1')), 0);
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.lastMessage().text, "String Longer than 256 Characters cannot be Validated (Numeric)");
    EXPECT_EQ(port.lastMessage().caption, "Warning...");
    EXPECT_EQ(port.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(CHECKALPHACHARACTER(port, std::string(257, 'a')), 0);
    EXPECT_EQ(port.lastMessage().text,
              "String Longer than 256 Characters cannot be Validated (Upper/Lower Case Alpha)");
}

TEST(RegistrationNumber, CheckDigitCountsFromTheLeft)
{
    // The cases fit a sum that doubles the first, third and further odd places from the left,
    // takes 9 off a result above 9, adds the check digit and must end in 0. For 12346 that is
    // 2+2+6+4+6 = 20. Doubling from the right would give 22 and accept 12344 instead. Eleven zeros
    // also sum to 0, so they are refused for their length.
    const std::pair<const char*, int> cases[] = {
        {"0", 1},          {"5", 0},           {"18", 1},        {"19", 0},
        {"12346", 1},      {"12344", 0},       {"  12346 ", 1},  {"1234567897", 1},
        {"12345678901", 0}, {"00000000000", 0}, {"", 0},          {"1-8", 0},
        {"-0", 0},         {"0.", 0},          {"1 8", 0},
    };
    for (const auto& [number, valid] : cases) EXPECT_EQ(VALIDATEREGISTRATIONNUMBER(number), valid) << number;
}

}  // namespace
}  // namespace vlk::test
