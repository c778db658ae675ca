#include "common/animal/inbreeding.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDERRLOG.h"
#include "common/flockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using common::BUILDINBREEDINGMESSAGE;
using common::CheckInbreedingLevel;
namespace I = common::Inbreeding;

constexpr const char* kFemale = "001";
constexpr const char* kMale = "002";

class InbreedingTest : public FlockTest {
protected:
    void animal(std::uint32_t number, const char* gender, std::uint32_t sire = 0, std::uint32_t dam = 0,
                bool pedigree = true)
    {
        addAnimal(number, "ZA" + std::to_string(number), gender);
        if (pedigree) addPedigree(number, sire, dam);
    }
    std::uint32_t check(std::uint32_t ewe, std::uint32_t ram)
    {
        return static_cast<std::uint32_t>(CheckInbreedingLevel(ctx(), ewe, ram));
    }
};

// Ewe 1 with a relative of every kind; numbers from 60 on are outsiders that
// only appear as the other parent.
class FamilyTest : public InbreedingTest {
protected:
    void SetUp() override
    {
        InbreedingTest::SetUp();
        for (auto n : {50u, 51u, 52u, 53u}) animal(n, kMale);
        animal(30, kMale, 50, 0);   // PS, sired by PSS
        animal(31, kFemale, 51, 0); // PD, sired by PDS
        animal(40, kMale, 52, 0);   // MS
        animal(41, kFemale, 53, 0); // MD
        animal(10, kMale, 30, 31);  // S
        animal(20, kFemale, 40, 41);// D
        animal(1, kFemale, 10, 20); // the ewe
        animal(100, kMale, 60, 1);  // son
        animal(101, kFemale, 61, 1);// daughter
        animal(110, kMale, 100, 62);// grandson through the son
        animal(111, kMale, 63, 101);// grandson through the daughter
        animal(120, kMale, 10, 20); // full brother
        animal(121, kMale, 64, 20); // half-brother through the dam
        animal(122, kMale, 10, 65); // half-brother through the sire
        animal(123, kFemale, 66, 20);
        animal(124, kFemale, 10, 67);
        animal(130, kMale, 30, 68); // uncles
        animal(131, kMale, 69, 31);
        animal(132, kMale, 40, 70);
        animal(133, kMale, 71, 41);
        animal(134, kFemale, 30, 72);
        animal(140, kMale, 130, 73);// cousins
        animal(141, kMale, 74, 134);
        animal(142, kMale, 131, 75);
        animal(143, kMale, 132, 76);
        animal(144, kMale, 133, 77);
        animal(150, kMale, 122, 78);// sons of the sire's and the dam's other progeny
        animal(151, kMale, 79, 123);
        animal(152, kMale, 120, 80);
    }
};

TEST_F(FamilyTest, EachRelativeSetsItsOwnBits)
{
    const struct {
        std::uint32_t ram;
        std::uint32_t bits;
    } cases[] = {
        {10, I::Sire},
        {30, I::PaternalSire},
        {50, I::PaternalSiresSire},
        {51, I::PaternalDamsSire},
        {40, I::MaternalSire},
        {52, I::MaternalSiresSire},
        {53, I::MaternalDamsSire},
        {100, I::Son},
        {110, I::Grandson},
        {111, I::Grandson},
        {120, I::Brother},   // found through the dam and again through the sire
        {121, I::HalfBrotherDam},
        {122, I::HalfBrotherSire},
        {130, I::UnclePaternalSire},
        {131, I::UnclePaternalDam},
        {132, I::UncleMaternalSire},
        {133, I::UncleMaternalDam},
        {140, I::CousinPaternalSire},
        {141, I::CousinPaternalSire},   // through an aunt
        {142, I::CousinPaternalDam},
        {143, I::CousinMaternalSire},
        {144, I::CousinMaternalDam},
        {150, I::SecondCousinSire},
        {151, I::SecondCousinDam},
        {152, I::SecondCousinSire | I::SecondCousinDam},
        // females, the dam, an outsider parent, nobody
        {101, 0}, {123, 0}, {20, 0}, {60, 0}, {999, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(check(1, c.ram), c.bits) << "ram " << c.ram;
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(FamilyTest, ARamAsTheAnimalHasNoProgenyAsADam)
{
    animal(160, kMale, 120, 81);   // sired by the full brother
    EXPECT_EQ(check(120, 160), 0u);
    EXPECT_EQ(check(120, 120), 0u);   // not his own brother
    EXPECT_EQ(check(120, 10), I::Sire);
}

TEST_F(InbreedingTest, ARamThatSiredBothParentsIsBothGrandsires)
{
    animal(30, kMale);
    animal(10, kMale, 30, 0);
    animal(20, kFemale, 30, 0);
    animal(1, kFemale, 10, 20);
    const auto bits = check(1, 30);
    EXPECT_EQ(bits, I::PaternalSire | I::MaternalSire);
    EXPECT_EQ(BUILDINBREEDINGMESSAGE(bits, "ZA1"), "Paternal Sire of ZA1,\rMaternal Sire of ZA1");
}

TEST_F(InbreedingTest, UnrecordedParentsCompareEqualBetweenSiblings)
{
    animal(20, kFemale);
    animal(1, kFemale, 0, 20);
    animal(121, kMale, 0, 20);
    EXPECT_EQ(check(1, 121), I::Brother);

    animal(10, kMale);
    animal(2, kFemale, 10, 0);
    animal(122, kMale, 10, 0);
    EXPECT_EQ(check(2, 122), I::Brother);
}

TEST_F(InbreedingTest, OnlyBiologicalProgenyOfKnownGenderCount)
{
    animal(1, kFemale);
    animal(100, "000", 60, 1);    // no gender determined: neither, and not walked on
    animal(110, kMale, 100, 61);
    animal(101, "005", 62, 1);
    animal(102, kMale, 63, 64);   // she was only his surrogate dam
    auto p = ctx().access<ADATA01B>();
    p.rec().ANIMNUMB = 102;
    ASSERT_EQ(p->fetch(ADPED::ANIMNUMBK), 0);
    p.rec().SDAMNUMB = 1;
    ASSERT_EQ(p->update(), 0);
    animal(103, "004", 65, 1);    // a wether counts with the males
    for (auto ram : {100u, 110u, 101u, 102u}) EXPECT_EQ(check(1, ram), 0u) << ram;
    EXPECT_EQ(check(1, 103), I::Son);
}

TEST_F(InbreedingTest, AnimalsWithoutPedigreeRecordsHaveNoKnownParents)
{
    // Neither the ewe's parents nor the ewe herself need a pedigree record.
    animal(10, kMale, 0, 0, false);
    animal(20, kFemale, 0, 0, false);
    animal(1, kFemale, 10, 20);
    animal(2, kFemale, 0, 0, false);
    animal(100, kMale, 60, 2);
    EXPECT_EQ(check(1, 10), I::Sire);
    EXPECT_EQ(check(2, 100), I::Son);
    EXPECT_EQ(check(2, 10), 0u);
    EXPECT_EQ(check(2, 0), 0u);   // no candidate: her unrecorded ancestors are nobody
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(InbreedingTest, AProgenyThatCannotBeClassifiedEndsTheCheck)
{
    animal(1, kFemale);
    addPedigree(100, 60, 1);   // no master record
    animal(2, kFemale);
    animal(101, kMale, 61, 2);
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 101;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().GENDER = 9999;     // a number the code table does not hold
    ASSERT_EQ(a->update(), 0);

    const struct {
        std::uint32_t ewe;
        int step;
        const char* message;
    } cases[] = {
        {1, 43, "Unable to Read Master Animal Record"},
        {2, 44, "Unable to Read Gender System Code Record"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(check(c.ewe, 5), common::ProcedureHalted) << c.step;
        EXPECT_NE(port_.lastMessage().text.find(c.message), std::string::npos) << port_.lastMessage().text;
        auto log = ctx().access<GDERRLOG>();
        log->setOrder(GDERR::LOGDATETIMEK);
        int last = 0;
        while (log->next() == 0) {
            EXPECT_EQ(log.rec().MODULE, "CheckInbreedingLevel");
            last = log.rec().POSITION;
        }
        EXPECT_EQ(last, c.step);
    }
}

TEST(BuildInbreedingMessage, WritesOneLinePerBitInBitOrder)
{
    EXPECT_EQ(BUILDINBREEDINGMESSAGE(0, "ZA1"), "");
    EXPECT_EQ(BUILDINBREEDINGMESSAGE(I::Brother | I::Sire, "ZA1   "), "Sire of ZA1,\rBrother of ZA1");
    EXPECT_EQ(BUILDINBREEDINGMESSAGE(0x3FFFFF, "X"),
              "Sire of X,\rPaternal Sire of X,\rPaternal Sires-Sire of X,\rPaternal Dams-Sire of X,\r"
              "Maternal Sire of X,\rMaternal Sires-Sire of X,\rMaternal Dams-Sire of X,\rSon of X,\r"
              "Grandson of X,\rBrother of X,\rHalf-Brother of X (Dam),\rHalf-Brother of X (Sire),\r"
              "Uncle of X (Paternal Sire),\rUncle of X (Paternal Dam),\rUncle of X (Maternal Sire),\r"
              "Uncle of X (Maternal Dam),\r1st Cousin of X (Paternal Sire),\r1st Cousin of X (Paternal Dam),\r"
              "1st Cousin of X (Maternal Sire),\r1st Cousin of X (Maternal Dam),\r2nd Cousin of X (Sire),\r"
              "2nd Cousin of X (Dam)");
}

}  // namespace
}  // namespace vlk::test
