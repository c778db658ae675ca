#include "common/animal/tattoo.h"

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "common/flockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::common;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

class TattooTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        // Flock 1 keeps DOR (membership 11, marked XYZ since 2015, earlier
        // OLD) and MER (membership 12, whose only mark ended in 2019).
        addParameters(11, 1, "DOR");
        addParameters(12, 1, "MER");
        addMark(1, 11, "OLD", d(2010, 1, 1), d(2014, 12, 31));
        addMark(2, 11, "XYZ", d(2015, 1, 1), Date());
        addMark(3, 12, "QQ", d(2015, 1, 1), d(2019, 6, 30));
    }
    void addParameters(std::uint32_t membership, std::uint16_t flock, const std::string& breed)
    {
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().BRDNUMB = membership;
        p.rec().HRDNUMB = flock;
        p.rec().BRDCODE = breed;
        ASSERT_EQ(p->insert(), 0);
    }
    void addMark(std::uint32_t id, std::uint32_t membership, const std::string& mark, Date from, Date to)
    {
        auto m = ctx().access<HDATA01D>();
        m->clear();
        m.rec().INTNUMB = id;
        m.rec().BRDNUMB = membership;
        m.rec().HDM = mark;
        m.rec().ACTDATE = from;
        m.rec().ENDDATE = to;
        ASSERT_EQ(m->insert(), 0);
    }
};

TEST_F(TattooTest, BuildsFromTheIdentityParts)
{
    const struct {
        const char* breed;
        const char* flockSeq;
        const char* seq;
        const char* year;
        const char* mark;
        Date born;
        std::uint32_t animal;
        const char* expected;
    } cases[] = {
        {"DOR", "", "37", "2021", "AB", d(2021, 8, 1), 1, "AB  210037"},
        {"DOR", "", "37  ", "2021", "AB  ", d(2021, 8, 1), 1, "AB  210037"},
        {"DOR", "", "1234", "", "ABCD", d(2019, 8, 1), 1, "ABCD191234"},
        // Year: 4 characters give the last two, shorter ones stand as given.
        {"DOR", "", "37", "5", "AB", d(2005, 8, 1), 1, "AB  50037"},
        {"DOR", "", "37", "105", "AB", d(2005, 8, 1), 1, "AB  105003"},   // cut at 10
        // Sequence: the flock sequence number's last four, then the animal number.
        {"DOR", "123456", "", "2021", "AB", d(2021, 8, 1), 1, "AB  213456"},
        {"DOR", "  77", "", "2021", "AB", d(2021, 8, 1), 1, "AB  210077"},
        {"DOR", "", "", "2021", "AB", d(2021, 8, 1), 42, "AB  210042"},
        {"DOR", "", "", "2021", "AB", d(2021, 8, 1), 1234567, "AB  214567"},
        // A blank mark: the one of the membership valid on the birth date.
        {"DOR", "", "37", "", "", d(2020, 3, 1), 1, "XYZ 200037"},
        {"DOR", "", "37", "", "", d(2012, 3, 1), 1, "OLD 120037"},
        {"DOR", "", "37", "", "", d(2015, 1, 1), 1, "XYZ 150037"},
        {"DOR", "", "37", "", "", d(2014, 12, 31), 1, "OLD 140037"},
        // No mark on the birth date: the identity number.
        {"DOR", "", "37", "", "", d(2009, 3, 1), 1, "ZA20190001"},
        {"MER", "", "37", "", "", d(2020, 3, 1), 1, "ZA20190001"},
        {"MER", "", "37", "", "", d(2019, 6, 30), 1, "QQ  190037"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildTattooNumber(ctx(), 1, c.breed, c.flockSeq, c.seq, c.year, c.mark, " ZA2019000123 ", c.born,
                                    c.animal),
                  c.expected)
            << c.mark << "/" << c.seq << "/" << c.year << "/" << c.flockSeq;
    }
}

TEST_F(TattooTest, RebuildsTakingMissingPartsFromTheStoredNumber)
{
    const struct {
        const char* flockSeq;
        const char* seq;
        const char* year;
        const char* mark;
        const char* stored;
        Date born;
        const char* expected;
    } cases[] = {
        {"", "37", "2021", "AB", "OLDTATTOO1", d(2021, 8, 1), "AB  210037"},
        {"", "", "21", "AB", "AB210123", d(2021, 8, 1), "AB  210123"},
        // The stored number laid out with the mark in its 4 positions.
        {"", "", "21", "AB", "AB  210123", d(2021, 8, 1), "AB  210123"},
        {"", "", "21", "AB", "AB  21", d(2021, 8, 1), "AB  21"},
        {"", "", "21", "AB", "CD210123", d(2021, 8, 1), "AB  21"},
        {"", "", "21", "AB", "AB200123", d(2021, 8, 1), "AB  21"},
        {"", "", "21", "AB", "AB21 12", d(2021, 8, 1), "AB  210012"},
        {"123456", "", "21", "AB", "AB219999", d(2021, 8, 1), "AB  213456"},
        // Year: the last two characters, one character zero-filled, none from the birth date.
        {"", "37", "5", "AB", "", d(2005, 8, 1), "AB  050037"},
        {"", "37", "2021", "AB", "", d(2021, 8, 1), "AB  210037"},
        {"", "37", "", "AB", "", d(2020, 8, 1), "AB  200037"},
        {"", "", "", "", "XYZ 200456", d(2020, 3, 1), "XYZ 200456"},
        // No mark on the birth date: the stored number stands.
        {"", "37", "", "", "STORED123456", d(2009, 3, 1), "STORED1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReconTattooNumber(ctx(), 1, "DOR", c.flockSeq, c.seq, c.year, c.mark, c.stored, c.born), c.expected)
            << c.mark << "/" << c.seq << "/" << c.year << "/" << c.stored;
    }
}

TEST_F(TattooTest, AMissingFlockBreedRecordEndsTheProcedure)
{
    EXPECT_THROW(BuildTattooNumber(ctx(), 1, "BLM", "", "37", "", "", "ZA123  ", d(2020, 3, 1), 1), ProcedureHalted);
    EXPECT_EQ(port_.lastMessage().text.substr(port_.lastMessage().text.find("Message: ")),
              "Message: Unable to read Flock/Breed record for: ZA123");
    EXPECT_THROW(ReconTattooNumber(ctx(), 2, "DOR", "", "37", "", "", "AB  210037", d(2020, 3, 1)), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to read Flock/Breed record for: AB  210037"), std::string::npos);
    // With a mark given, the flock/breed is not needed.
    EXPECT_EQ(BuildTattooNumber(ctx(), 1, "BLM", "", "37", "", "AB", "ZA123", d(2020, 3, 1), 1), "AB  200037");
}

}  // namespace
}  // namespace vlk::test
