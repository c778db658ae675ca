// The identity-number structure: the example a flock/breed's structure shows,
// the checks a stored structure passes, and an animal's parts proposed from
// the flock's marks and counters and joined into its number.
#include "common/animal/identitystructure.h"

#include "common/flockfixture.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kFlockSequenceLengthText = "The Flock Sequence Number Length is Compulsory";
const std::string kIdentityWidthText = "The maximum accumalated length of the Identity Number elements are > 14";
const std::string kMarkLengthText = "The FDM Length is Compulsory";
const std::string kOneSequenceText = "Only one of Sequence Number Elements can be used";
const std::string kSequenceLengthText = "The Year Sequence Number Length is Compulsory";
const std::string kUniquePositionText = "Each Identity Number Component must have a Unique Position";
const std::string kYearLengthText = "The Year Length must be \"2\" or \"4\"";

using namespace vlk::dict;
using namespace vlk::common;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

// Mark, year, sequence, flock sequence: {position, length} each.
IdentityStructure structure(std::array<std::uint8_t, 4> position, std::array<std::uint8_t, 4> length,
                            std::string separator = "-")
{
    IdentityStructure s;
    s.position = position;
    s.length = length;
    s.separator = std::move(separator);
    return s;
}

TEST(IdentityStructure, SeparatorCodes)
{
    const struct {
        const char* code;
        std::optional<std::string_view> separator;
    } cases[] = {{"1", " "}, {"2", "-"}, {"3", "+"}, {"4", "/"}, {"5", ""}, {"6", std::nullopt},
                 {"", std::nullopt}, {"-", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(separatorOf(c.code), c.separator) << c.code;

    // A code the list does not hold leaves the separator the caller had.
    HDHBT::Record row;
    row.IDNOSEPER = "9";
    EXPECT_EQ(identityStructureOf(row, "/").separator, "/");
    row.IDNOSEPER = "5";
    EXPECT_EQ(identityStructureOf(row, "/").separator, "");
}

TEST(IdentityStructure, ExamplesJoinThePartsByPosition)
{
    const struct {
        IdentityStructure s;
        const char* example;
    } cases[] = {
        {structure({1, 2, 3, 0}, {4, 4, 4, 0}), "HHHH-yyyy-nnnn"},
        {structure({1, 2, 3, 0}, {4, 4, 4, 0}, ""), "HHHHyyyynnnn"},
        {structure({1, 2, 3, 0}, {2, 2, 4, 0}, " "), "HH yy nnnn"},
        {structure({3, 1, 0, 2}, {3, 2, 0, 6}, "+"), "yy+ssssss+HHH"},
        {structure({0, 1, 2, 0}, {0, 4, 3, 0}, "/"), "yyyy/nnn"},
        // A part at position 2 with nothing at 1 starts with the separator.
        {structure({0, 2, 3, 0}, {0, 2, 4, 0}), "-yy-nnnn"},
        {structure({0, 0, 0, 0}, {0, 0, 0, 0}), ""},
    };
    for (const auto& c : cases) {
        const auto parts = c.s.parts();
        EXPECT_EQ(structureExample(parts, c.s.separator, IdentityPositions), c.example);
    }
}

TEST(IdentityStructure, WidthCountsTheLengthsAndOneSeparatorBetweenUsedParts)
{
    EXPECT_EQ(structureWidth(structure({1, 2, 3, 0}, {4, 4, 4, 0}).parts(), "-"), 14u);
    EXPECT_EQ(structureWidth(structure({1, 2, 3, 0}, {4, 4, 4, 0}).parts(), ""), 12u);
    // A part without a position still counts its length.
    EXPECT_EQ(structureWidth(structure({1, 2, 3, 0}, {4, 4, 4, 6}).parts(), "-"), 20u);
    EXPECT_EQ(usedParts(structure({1, 0, 3, 2}, {4, 0, 4, 6}).parts()), 3u);
}

TEST(IdentityStructure, ChecksInTheOrderTheFormFocuses)
{
    using P = IdentityPart;
    const struct {
        IdentityStructure s;
        std::optional<P> part;
        bool length;
        std::string_view message;
    } cases[] = {
        {structure({1, 2, 3, 0}, {4, 4, 4, 0}), std::nullopt, false, {}},
        {structure({1, 2, 0, 3}, {4, 2, 0, 6}, ""), std::nullopt, false, {}},
        {structure({0, 0, 0, 0}, {0, 0, 0, 0}), std::nullopt, false, {}},
        {structure({1, 1, 3, 0}, {4, 4, 4, 0}), P::Mark, false, kUniquePositionText},
        {structure({0, 1, 1, 0}, {0, 4, 4, 0}), P::Year, false, kUniquePositionText},
        {structure({0, 2, 1, 1}, {0, 4, 4, 4}), P::Sequence, false, kUniquePositionText},
        {structure({1, 0, 2, 3}, {4, 0, 4, 4}), P::Sequence, false, kOneSequenceText},
        {structure({1, 2, 3, 0}, {0, 4, 4, 0}), P::Mark, true, kMarkLengthText},
        {structure({1, 2, 3, 0}, {4, 3, 4, 0}), P::Year, true, kYearLengthText},
        {structure({1, 2, 3, 0}, {4, 0, 4, 0}), P::Year, true, kYearLengthText},
        {structure({1, 2, 3, 0}, {4, 2, 0, 0}), P::Sequence, true, kSequenceLengthText},
        {structure({1, 2, 0, 3}, {4, 2, 0, 0}), P::FlockSequence, true, kFlockSequenceLengthText},
        // Wider than the number: refused, as the example refuses it.
        {structure({1, 2, 3, 0}, {4, 4, 5, 0}), P::Mark, true, kIdentityWidthText},
        {structure({1, 2, 0, 3}, {4, 4, 0, 6}), P::Mark, true, kIdentityWidthText},
        {structure({1, 2, 0, 3}, {4, 4, 0, 6}, ""), std::nullopt, false, {}},
        // A length without a position is not counted.
        {structure({1, 2, 3, 0}, {4, 4, 4, 6}), std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        const auto fault = checkIdentityStructure(c.s);
        const std::string example = structureExample(c.s.parts(), c.s.separator, IdentityPositions);
        ASSERT_EQ(fault.has_value(), c.part.has_value()) << example;
        if (!fault) continue;
        EXPECT_EQ(fault->part, *c.part) << example;
        EXPECT_EQ(fault->length, c.length) << example;
        EXPECT_EQ(fault->message, c.message) << example;
    }
}

TEST(IdentityStructure, JoinsThePartFieldsIntoTheNumber)
{
    const struct {
        IdentityStructure s;
        IdentityFields fields;
        const char* identity;
    } cases[] = {
        // The 12th animal born in 2009 under mark AB.
        {structure({1, 2, 3, 0}, {2, 2, 4, 0}), {"AB", "9", "12"}, "AB-09-0012"},
        {structure({1, 2, 3, 0}, {2, 2, 4, 0}, ""), {"AB", "09", "12"}, "AB090012"},
        {structure({1, 2, 3, 0}, {2, 2, 4, 0}, " "), {"AB  ", "09", "0012"}, "AB 09 0012"},
        {structure({1, 2, 3, 0}, {2, 2, 4, 0}, "+"), {"AB", "09", "12"}, "AB+09+0012"},
        {structure({1, 2, 3, 0}, {2, 2, 4, 0}, "/"), {"AB", "09", "12"}, "AB/09/0012"},
        // Years of 2 and 4 digits; sequence numbers of every length.
        {structure({1, 2, 3, 0}, {4, 4, 4, 0}), {"HHHH", "2009", "12"}, "HHHH-2009-0012"},
        {structure({1, 2, 3, 0}, {3, 4, 1, 0}), {"ABC", "2009", "7"}, "ABC-2009-7"},
        {structure({1, 2, 3, 0}, {3, 4, 3, 0}), {"ABC", "2009", "7"}, "ABC-2009-007"},
        {structure({2, 1, 0, 3}, {3, 2, 0, 1}), {"9", "ABC", "7"}, "09-ABC-7"},
        {structure({2, 1, 0, 3}, {3, 2, 0, 6}), {"9", "ABC", "7"}, "09-ABC-000007"},
        {structure({0, 1, 0, 2}, {0, 4, 0, 5}), {"2024", "123", ""}, "2024-00123"},
        // A number wider than its part keeps its digits; the number is cut at 14.
        {structure({1, 2, 3, 0}, {4, 4, 4, 0}), {"ABCD", "2009", "12345"}, "ABCD-2009-1234"},
        // A length the part cannot have drops the part.
        {structure({1, 2, 3, 0}, {2, 2, 5, 0}), {"AB", "09", "12"}, "AB-09"},
        {structure({1, 2, 0, 3}, {2, 2, 0, 7}), {"AB", "09", "12"}, "AB-09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinIdentityNumber(c.s, c.fields), c.identity) << c.fields[0] << "|" << c.fields[1] << "|"
                                                                  << c.fields[2];
}

class ProposedParts : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        // Flock/breed row 11 of flock 1, marked AB until 2019 and XY since.
        addMark(1, 11, "AB", d(2015, 1, 1), d(2019, 12, 31));
        addMark(2, 11, "XY", d(2020, 1, 1), Date());
        addCounter(1, 2024, 11);
        addCounter(1, 9999, 345);
    }
    void addMark(std::uint32_t id, std::uint32_t flockBreed, const std::string& mark, Date from, Date to)
    {
        auto m = ctx().access<HDATA01D>();
        m->clear();
        m.rec() = {id, flockBreed, mark, from, to};
        ASSERT_EQ(m->insert(), 0);
    }
    void addCounter(std::uint16_t flock, std::uint16_t year, std::uint32_t last)
    {
        auto c = ctx().access<HDATA01E>();
        c->clear();
        c.rec() = {flock, year, last};
        ASSERT_EQ(c->insert(), 0);
    }
    IdentityFields propose(const IdentityStructure& s, Date born, IdentityFields typed = {})
    {
        return ProposeIdentityParts(ctx(), 11, 1, born, s, typed);
    }
};

TEST_F(ProposedParts, FillTheGapsFromTheMarksAndCounters)
{
    const auto s = structure({1, 2, 3, 0}, {4, 4, 4, 0});
    EXPECT_EQ(propose(s, d(2024, 5, 1)), (IdentityFields{"XY", "2024", "0012"}));
    // No counter for the year yet: the first number.
    EXPECT_EQ(propose(s, d(2023, 5, 1)), (IdentityFields{"XY", "2023", "0001"}));
    // The mark in force on the birth date; none before the first.
    EXPECT_EQ(propose(s, d(2019, 12, 31)), (IdentityFields{"AB", "2019", "0001"}));
    EXPECT_EQ(propose(s, d(2014, 12, 31)), (IdentityFields{"", "2014", "0001"}));
    // A 2-digit year; the flock sequence of year 9999 with its length.
    EXPECT_EQ(propose(structure({2, 1, 0, 3}, {2, 2, 0, 6}), d(2024, 5, 1)), (IdentityFields{"24", "XY", "000346"}));
    EXPECT_EQ(propose(structure({0, 1, 0, 2}, {0, 2, 0, 3}), d(2009, 5, 1)), (IdentityFields{"09", "346", ""}));
    // What the user typed stays; a 0 is no number.
    EXPECT_EQ(propose(s, d(2024, 5, 1), {"ZZ", "0", "77"}), (IdentityFields{"ZZ", "2024", "77"}));
    // Another flock/breed row's marks are not this one's.
    EXPECT_EQ(ProposeIdentityParts(ctx(), 12, 1, d(2024, 5, 1), s, {}), (IdentityFields{"", "2024", "0012"}));
    // The proposal joins as the form shows it.
    EXPECT_EQ(JoinIdentityNumber(s, propose(s, d(2024, 5, 1))), "XY-2024-0012");
}

TEST_F(ProposedParts, TheMarkInForceOnADate)
{
    EXPECT_EQ(FlockDesignationMarkOn(ctx(), 11, d(2015, 1, 1)), "AB");
    EXPECT_EQ(FlockDesignationMarkOn(ctx(), 11, d(2019, 12, 31)), "AB");
    EXPECT_EQ(FlockDesignationMarkOn(ctx(), 11, d(2020, 1, 1)), "XY");
    EXPECT_EQ(FlockDesignationMarkOn(ctx(), 11, d(2014, 12, 31)), "");
    EXPECT_EQ(FlockDesignationMarkOn(ctx(), 10, d(2020, 1, 1)), "");
}

}  // namespace
}  // namespace vlk::test
