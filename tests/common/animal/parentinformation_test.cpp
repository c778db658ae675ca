/*
 * Tests the lookups of an animal's sire, dam and surrogate dam against a small flock stored by
 * SetUp(). Each lookup starts from the progeny's number: its pedigree record gives the parent's
 * number, and the parent's own record gives the identity and the optional outputs. A parent number
 * of 0 yields blanks, while a record that cannot be found throws ProcedureHalted and leaves an
 * entry in the error log. The lookups share the test's data context but must leave its record
 * buffers alone.
 */
#include "common/animal/parentinformation.h"

#include "common/errorhandler.h"
#include "common/flockfixture.h"
#include "common/servicelog.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using common::GetExtBiologicalDamInformation;
using common::GetExtBiologicalSireInformation;
using common::GetExtSurrogateDamInformation;
using common::ProcedureHalted;

class ParentTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        addAnimal(1, "SIRE1", "002", Date::fromYmd(2018, 3, 1), "AFO");
        addAnimal(2, "DAM2", "001", Date::fromYmd(2019, 4, 2), "SXS");
        addAnimal(3, "CARRIER3", "001", Date::fromYmd(2017, 5, 3), "AFO");
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = 2;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        // The lookup has to drop these leading blanks. Flock 7 differs from the 1 that the sire
        // comes back with, so an output filled from the wrong parent shows up.
        a.rec().NAME = "  Bella";
        a.rec().LACTNUMB = 3;
        a.rec().HRDNUMB = 7;
        ASSERT_EQ(a->update(), 0);

        // Animals 10 and 11 have the same sire and dam; 11 differs by its surrogate, written
        // afterwards by a fetch and an update. Animal 12 has a pedigree record with both parents
        // 0, which is not the same case as having no record.
        addAnimal(10, "NATURAL10");
        addPedigree(10, 1, 2);
        addAnimal(11, "TRANSFER11");
        addPedigree(11, 1, 2);
        auto p = ctx().access<ADATA01B>();
        p.rec().ANIMNUMB = 11;
        ASSERT_EQ(p->fetch(ADPED::ANIMNUMBK), 0);
        p.rec().SDAMNUMB = 3;
        ASSERT_EQ(p->update(), 0);
        addAnimal(12, "UNKNOWN12");
        addPedigree(12, 0, 0);
    }
};

TEST_F(ParentTest, EachReturnsItsParentWithTheParticularsAsked)
{
    std::uint32_t number = 0;
    std::uint16_t flock = 0, lactation = 0;
    Date born;
    std::string name, breed;
    EXPECT_EQ(GetExtBiologicalDamInformation(ctx(), 10, &number, &flock, &born, &name, &breed, &lactation), "DAM2");
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(flock, 7);
    EXPECT_EQ(born, Date::fromYmd(2019, 4, 2));
    EXPECT_EQ(name, "Bella");
    EXPECT_EQ(breed, "SXS");
    EXPECT_EQ(lactation, 3);

    EXPECT_EQ(GetExtBiologicalSireInformation(ctx(), 10, &number, &flock, &born, &name, &breed), "SIRE1");
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(flock, 1);
    EXPECT_EQ(born, Date::fromYmd(2018, 3, 1));
    EXPECT_EQ(breed, "AFO");

    EXPECT_EQ(GetExtSurrogateDamInformation(ctx(), 11, &number, &flock, &born, &name, &breed), "CARRIER3");
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(born, Date::fromYmd(2017, 5, 3));

    // Without any output the identity still comes back.
    EXPECT_EQ(GetExtBiologicalDamInformation(ctx(), 11), "DAM2");
    EXPECT_TRUE(loggedErrors(ctx()).empty());
}

TEST_F(ParentTest, AParentNotRecordedGivesBlanksAndClearsTheOutputs)
{
    using Call = std::string (*)(DataContext&, std::uint32_t, std::uint32_t*, std::uint16_t*, Date*, std::string*,
                                 std::string*);
    // The dam lookup has a further output for the lactation, so lambdas bring the three to one
    // signature. As they capture nothing, they convert to the plain function pointer Call.
    const Call sire = [](DataContext& c, std::uint32_t a, std::uint32_t* n, std::uint16_t* f, Date* d,
                         std::string* nm, std::string* b) {
        return GetExtBiologicalSireInformation(c, a, n, f, d, nm, b);
    };
    const Call dam = [](DataContext& c, std::uint32_t a, std::uint32_t* n, std::uint16_t* f, Date* d,
                        std::string* nm, std::string* b) {
        return GetExtBiologicalDamInformation(c, a, n, f, d, nm, b);
    };
    const Call surrogate = [](DataContext& c, std::uint32_t a, std::uint32_t* n, std::uint16_t* f, Date* d,
                              std::string* nm, std::string* b) {
        return GetExtSurrogateDamInformation(c, a, n, f, d, nm, b);
    };
    const std::pair<Call, std::uint32_t> cases[] = {{sire, 12}, {dam, 12}, {surrogate, 10}};
    for (const auto& [call, animal] : cases) {
        // The outputs start out filled, so one that the lookup leaves untouched fails the checks
        // below.
        std::uint32_t number = 99;
        std::uint16_t flock = 99;
        Date born = Date::fromYmd(2000, 1, 1);
        std::string name = "stale", breed = "XXX";
        EXPECT_EQ(call(ctx(), animal, &number, &flock, &born, &name, &breed), "") << animal;
        EXPECT_EQ(number, 0u);
        EXPECT_EQ(flock, 0);
        EXPECT_TRUE(born.isNull());
        EXPECT_EQ(name, "");
        EXPECT_EQ(breed, "");
    }
    std::uint16_t lactation = 5;
    EXPECT_EQ(GetExtBiologicalDamInformation(ctx(), 12, nullptr, nullptr, nullptr, nullptr, nullptr, &lactation), "");
    EXPECT_EQ(lactation, 0);
}

TEST_F(ParentTest, TheCallersOwnRecordsStayAsTheyWere)
{
    // The buffers stand on animal 10 and pedigree 12, while the call below has to read pedigree 11
    // and animal 2. A lookup working in these buffers would leave DAM2 and 11 in them.
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 10;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    auto p = ctx().access<ADATA01B>();
    p.rec().ANIMNUMB = 12;
    ASSERT_EQ(p->fetch(ADPED::ANIMNUMBK), 0);

    EXPECT_EQ(GetExtBiologicalDamInformation(ctx(), 11), "DAM2");
    EXPECT_EQ(a.rec().IDENNUMB, "NATURAL10");
    EXPECT_EQ(p.rec().ANIMNUMB, 12u);
    EXPECT_EQ(p.rec().GDAMNUMB, 0u);
}

TEST_F(ParentTest, AMissingPedigreeOrParentEndsTheProcedure)
{
    addAnimal(20, "ORPHAN20");   // no pedigree record
    addAnimal(21, "LOSTSIRE21");
    addPedigree(21, 500, 0);     // a sire that is not on file
    EXPECT_THROW(GetExtBiologicalDamInformation(ctx(), 20), ProcedureHalted);
    EXPECT_THROW(GetExtBiologicalSireInformation(ctx(), 21), ProcedureHalted);
    EXPECT_EQ(GetExtSurrogateDamInformation(ctx(), 21), "");   // no surrogate: nothing more is read
    // Animal 20 fails on its pedigree, animal 21 one read later on sire 500. The steps 2 and 1 are
    // therefore labels of the reads, not their order. This is the whole log, so the surrogate call
    // must have added nothing.
    const std::vector<LoggedError> expected{
        {"GetExtBiologicalDamInformation", 2, "ADATA01B", "Unable to Read Master Pedigree Record"},
        {"GetExtBiologicalSireInformation", 1, "ADATA01A", "Unable to Read Master Animal Record"}};
    EXPECT_EQ(loggedErrors(ctx()), expected);
}

}  // namespace
}  // namespace vlk::test
