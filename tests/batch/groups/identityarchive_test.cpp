// Identity numbers freed for re-use: which ewes take "-" and their birth
// year, the lambing record renamed with them, and who keeps their number.
#include <gtest/gtest.h>

#include "batch/groups/identityarchive.h"
#include "common/flockfixture.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "support/animalrows.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;
using namespace vlk::dict;

// Checks the rule for a single number without a store: the identity begins with the given letter,
// the birth year matches, and the new number still fits its column.
TEST(IdentityArchive, QualifyingNumbersTakeTheYear)
{
    const struct {
        const char* identity;
        int born;
        const char* archived;   // nullptr: left as it is
    } cases[] = {
        {"B0303", 1997, "B0303-1997"},
        {"  B0303  ", 1997, "B0303-1997"},   // blanks around are dropped
        {"B12345678", 1997, "B12345678-1997"},
        {"B123456789", 1997, nullptr},        // ten characters leave no room
        {"B0303-1997", 1997, nullptr},        // archived already
        {"A0303", 1997, nullptr},
        {"b0303", 1997, "b0303-1997"},        // the letter as identities are keyed, whatever its case
        {"B0303", 1998, nullptr},
        {"", 1997, nullptr},
    };
    for (const auto& c : cases) {
        const auto got = archivedIdentity(c.identity, 'B', "1997", c.born);
        // A refusal comes back as nullopt and stands as nullptr in the table; both are turned into
        // "-" so that one comparison serves every case.
        EXPECT_EQ(got.value_or("-"), c.archived ? c.archived : "-") << c.identity;
    }
    // The letter asked for may be in either case too, and the identity keeps the case it was
    // stored in.
    EXPECT_EQ(archivedIdentity("B0303", 'b', "1997", 1997).value_or("-"), "B0303-1997");
    EXPECT_EQ(archiveYear("97"), "0097");
    EXPECT_EQ(archiveYear("1997"), "1997");
    // A two-digit year is padded with zeros, not given a century: "97" becomes "0097", which no
    // birth in 1997 matches.
    EXPECT_EQ(archivedIdentity("B0303", 'B', archiveYear("97"), 1997), std::nullopt);
}

class IdentityArchiveTest : public FlockTest {
protected:
    // Adds an animal born on 20 August of the given year and gives it a status. The status is
    // passed as its system code, because the stored number is looked up from the code table.
    std::uint32_t ewe(std::uint32_t number, const std::string& iden, const std::string& status, int born = 1997,
                      const std::string& gender = "001")
    {
        addAnimal(number, iden, gender, Date::fromYmd(born, 8, 20));
        changeAnimal(ctx(), number, [&](ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", status); });
        return number;
    }
    // Files a lambing record for one progeny. Its own number is the progeny's plus 500, so progeny
    // 1 gets 501 and each progeny used here has a distinct key.
    void lambing(std::uint32_t progeny, const std::string& iden)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = progeny + 500;
        l.rec().PROGNUMB = progeny;
        l.rec().PROGIDEN = iden;
        ASSERT_EQ(l->insert(), 0);
    }
    std::string identity(std::uint32_t number) { return std::string(clip(storedAnimal(ctx(), number).IDENNUMB)); }
    // Looks the record up by progeny number rather than by identity, since the identity is what
    // the renaming changes.
    std::string lambingIdentity(std::uint32_t progeny)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().PROGNUMB = progeny;
        EXPECT_EQ(l->fetch(ADREP::PROGNUMBK), 0);
        return std::string(clip(l.rec().PROGIDEN));
    }
};

TEST_F(IdentityArchiveTest, OnlyEwesOutOfTheFlockAreRenamedWithTheirLambingRecord)
{
    ewe(1, "B0303", "012");   // sold
    lambing(1, "B0303");
    ewe(2, "B0304", "000");   // in the flock
    ewe(3, "B0305", "001");   // alive on commercial status
    ewe(4, "B0306", "011", 1997, "002");   // a ram
    ewe(5, "B0307", "011");   // died, no lambing record
    ewe(6, "B0308", "011");   // her new number is taken
    ewe(7, "B0308-1997", "000");
    ewe(8, "B123456789", "011");

    // Only ewes 1 and 5 count. Ewe 6 would become B0308-1997, which ewe 7 already holds, and ewe 8
    // has ten characters.
    EXPECT_EQ(ArchiveIdentityNumbers(ctx(), 'B', "1997"), 2);
    EXPECT_EQ(identity(1), "B0303-1997");
    EXPECT_EQ(lambingIdentity(1), "B0303-1997");
    EXPECT_EQ(identity(5), "B0307-1997");
    for (const auto& [n, iden] : {std::pair{2u, "B0304"}, {3u, "B0305"}, {4u, "B0306"}, {6u, "B0308"},
                                  {8u, "B123456789"}})
        EXPECT_EQ(identity(n), iden);

    EXPECT_EQ(ArchiveIdentityNumbers(ctx(), 'B', "1997"), 0);   // a second run finds them done
    EXPECT_EQ(identity(1), "B0303-1997");
    EXPECT_EQ(archiveChangedText(0), "0 Animal Identity Numbers were Changed!");
}

TEST_F(IdentityArchiveTest, ATwinTakesHerNewNumberIntoHerDamsMultipleLambRowsToo)
{
    const Date born = Date::fromYmd(1997, 8, 20);
    // Unlike the fixture's lambing(), this also fills the dam, the date and the flock, which tie
    // the lambs of one birth together.
    const auto lambingOf = [&](std::uint32_t number, std::uint32_t dam, std::uint32_t progeny, const char* iden) {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().ANIMNUMB = dam;
        l.rec().CALFDATE = born;
        l.rec().PROGNUMB = progeny;
        l.rec().PROGHRDNUMB = 1;
        l.rec().PROGIDEN = iden;
        ASSERT_EQ(l->insert(), 0);
    };
    // A multiple-lamb row belongs to a lambing by BNOTNUMB and names its lamb by flock and
    // identity; it holds no animal number here.
    const auto row = [&](std::uint32_t number, std::uint32_t lambing, const char* iden) {
        auto m = ctx().access<ADREP01B>();
        m->clear();
        m.rec().MULTINUMB = number;
        m.rec().BNOTNUMB = lambing;
        m.rec().PROGHRDNUMB = 1;
        m.rec().PROGIDEN = iden;
        ASSERT_EQ(m->insert(), 0);
    };
    const auto rowIdentity = [&](std::uint32_t number) {
        auto m = ctx().access<ADREP01B>();
        m->clear();
        m.rec().MULTINUMB = number;
        EXPECT_EQ(m->fetch(ADMPL::MULTINUMBK), 0);
        return std::string(clip(m.rec().PROGIDEN));
    };
    ewe(20, "B0310", "000");   // the first of triplets, still in the flock
    ewe(21, "B0311", "012");   // her sold sister
    ewe(22, "B0312", "000");
    // The three sisters share dam 90 and their birth date, but the multiple-lamb rows hang on
    // lambing 700 alone. Renaming ewe 21 must therefore reach from her own lambing 701 to her
    // sister's.
    lambingOf(700, 90, 20, "B0310");
    lambingOf(701, 90, 21, "B0311");
    lambingOf(702, 90, 22, "B0312");
    row(1, 700, "B0311");
    row(2, 700, "B0312");
    lambingOf(800, 91, 0, "X1");   // another dam's lamb of that name
    row(3, 800, "B0311");

    // The count is of animals renamed, not of the records changed with them.
    EXPECT_EQ(ArchiveIdentityNumbers(ctx(), 'B', "1997"), 1);
    EXPECT_EQ(lambingIdentity(21), "B0311-1997");
    EXPECT_EQ(rowIdentity(1), "B0311-1997");
    EXPECT_EQ(rowIdentity(2), "B0312");
    EXPECT_EQ(rowIdentity(3), "B0311");
}

TEST_F(IdentityArchiveTest, CancelRenamesNobody)
{
    ewe(1, "B0303", "012");
    ewe(2, "B0304", "012");
    port_.cancelProgressAt(2);
    // Both ewes qualify, so ewe 1 keeping her number shows that a cancel leaves no half-finished
    // renaming. The nullopt sets it apart from the 0 of a run that found nobody.
    EXPECT_EQ(ArchiveIdentityNumbers(ctx(), 'B', "1997"), std::nullopt);
    EXPECT_EQ(identity(1), "B0303");
    EXPECT_EQ(identity(2), "B0304");
}

}  // namespace
}  // namespace vlk::test
