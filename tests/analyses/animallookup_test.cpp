// The master records a compile's rows name, read a block at a time: each
// find gives its own animal however the blocks name them, what is held stays
// within its bound, and a compile over more than one block lists each row
// with its own parents.
#include <gtest/gtest.h>

#include <string>

#include "analyses/lambingregisteroptions.h"
#include "analyses/reportoptionwindow.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/procedurehalted.h"
#include "runtime/writescope.h"
#include "support/refusedread.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

class AnimalLookupTest : public BreedingTest {};

TEST_F(AnimalLookupTest, EachFindGivesItsOwnAnimalAndWhatIsHeldStaysWithinItsBound)
{
    {
        WriteScope scope(ctx());
        for (std::uint32_t n = 1; n <= 200; ++n) addAnimal(n, "A-" + std::to_string(n), n % 2 ? "001" : "002");
        ASSERT_EQ(scope.commit(), 0);
    }
    constexpr std::size_t kKept = 40;
    AnimalLookup animals(ctx(), "Test", 1, AnimalLookup::Reads::Facts, kKept);
    // Ten blocks of 30 numbers each, spread over the flock and overlapping
    // the block before; one number twice, one no animal holds.
    for (std::uint32_t b = 0; b < 10; ++b) {
        for (std::uint32_t k = 0; k < 30; ++k) animals.want(1 + (b * 11 + k * 7) % 200);
        animals.want(1 + b * 11);
        animals.want(999);
        animals.read();
        for (std::uint32_t k = 0; k < 30; ++k) {
            const std::uint32_t n = 1 + (b * 11 + k * 7) % 200;
            const AnimalFacts* a = animals.find(n);
            ASSERT_NE(a, nullptr) << n;
            EXPECT_EQ(a->number, n);
            EXPECT_EQ(a->identity, "A-" + std::to_string(n));
        }
        EXPECT_EQ(animals.find(999), nullptr);
        EXPECT_LE(animals.held(), kKept + 32);
    }
    EXPECT_EQ(animals.find(0), nullptr);
    // A number no block wanted is read when it is asked for.
    ASSERT_NE(animals.find(200), nullptr);
    EXPECT_EQ(animals.find(200)->identity, "A-200");
}

// Sixty ewes, each of her own dam and of one of three sires, read past a
// bound of ten parents: every row keeps its own parents' identities, a
// parent not on file reads blank, and no more than the bound is held.
TEST_F(AnimalLookupTest, TheParentsOfManyRowsKeepTheirIdentitiesWithinTheBound)
{
    {
        WriteScope scope(ctx());
        for (std::uint32_t s = 1; s <= 3; ++s) addAnimal(900 + s, "SIRE-" + std::to_string(s), "002");
        for (std::uint32_t e = 1; e <= 60; ++e) {
            addAnimal(e, "EWE-" + std::to_string(e), "001");
            addAnimal(100 + e, "DAM-" + std::to_string(e), "001");
            addPedigree(e, 901 + e % 3, 100 + e);
        }
        addPedigree(61, 999, 998);   // parents not on file
        ASSERT_EQ(scope.commit(), 0);
    }
    constexpr std::size_t kKept = 10;
    ParentReader parents(ctx(), kKept);
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t e = 1; e <= 60; ++e) {
            const ParentIdentities p = parents.of(e);
            EXPECT_EQ(p.sireIdentity, "SIRE-" + std::to_string(1 + e % 3)) << e;
            EXPECT_EQ(p.damIdentity, "DAM-" + std::to_string(e)) << e;
            EXPECT_LE(parents.held(), kKept);
        }
    }
    const ParentIdentities gone = parents.of(61);
    EXPECT_EQ(gone.sire, 999u);
    EXPECT_EQ(gone.sireIdentity, "");
    EXPECT_EQ(gone.damIdentity, "");
}

// 300 lambings, past a block of 256, each of its own dam, lamb and sire.
TEST_F(AnimalLookupTest, ACompileOfSeveralBlocksListsEachRowWithItsOwnAnimals)
{
    const Date born = Date::fromYmd(2024, 2, 10);
    {
        WriteScope scope(ctx());
        for (std::uint32_t s = 0; s < 40; ++s) addAnimal(3000 + s, "SIRE-" + std::to_string(s), "002");
        for (std::uint32_t l = 1; l <= 300; ++l) {
            addAnimal(1000 + l, "DAM-" + std::to_string(l), "001");
            addAnimal(2000 + l, "LAMB-" + std::to_string(l), "001", born);
            addLambing(l, 1000 + l, born, 2000 + l, "001", 3000 + l % 40);
        }
        ASSERT_EQ(scope.commit(), 0);
    }
    LambingRegisterOptions o;
    o.first = born;
    o.last = born;
    ASSERT_EQ(compileLambingRegister(ctx(), o, progress).rows, 300u);
    const auto rows = work1();
    ASSERT_EQ(rows.size(), 300u);
    for (const dict::WRK1::Record& r : rows) {
        const std::string dam(clip(r.DAMIDEN));
        ASSERT_EQ(dam.rfind("DAM-", 0), 0u) << dam;
        const std::uint32_t l = static_cast<std::uint32_t>(std::stoul(dam.substr(4)));
        EXPECT_EQ(std::string(clip(r.IDENNUMB)), "LAMB-" + std::to_string(l));
        EXPECT_EQ(std::string(clip(r.SIREIDEN)), "SIRE-" + std::to_string(l % 40));
        EXPECT_EQ(std::string(clip(r.BDAMIDEN)), dam);
    }
}

// The animals that cannot be read end the compile, with none of its rows left.
TEST_F(AnimalLookupTest, AnAnimalTableThatCannotBeReadEndsTheCompile)
{
    const Date born = Date::fromYmd(2024, 2, 10);
    addAnimal(10, "DAM", "001");
    addLambing(1, 10, born);
    LambingRegisterOptions o;
    o.first = o.last = born;
    {
        RefusedRead refused(ctx(), dict::ADATA01A::decl());
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(compileLambingRegister(ctx(), o, progress), ProcedureHalted);
    }
    EXPECT_TRUE(work1().empty());
}

}  // namespace
}  // namespace vlk::test
