/*
 * Tests three checks: whether an animal fits a treatment group, whether two breeds may be crossed,
 * and whether a progeny's section agrees with its dam's. Each returns a code and sets a message
 * text, and a refusal reaches the caller that way. A record missing in the first two checks is
 * logged and ends in ProcedureHalted, while the section check turns it into a refusal with its own
 * message. Animals are stored with addAnimal and then adjusted with set, in that order, since set
 * updates a stored record.
 */
#include "common/animal/animalchecks.h"

#include <map>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "common/flockfixture.h"
#include "common/servicelog.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using common::CheckProgenySection;
using common::CheckSpecieCode;
using common::CheckTreatmentGroup;
using common::ProcedureHalted;

class AnimalChecksTest : public FlockTest {
protected:
    // The fetch fails for an animal not yet added. All four fields are overwritten on each call,
    // so leaving out the section puts it back to 0.
    void set(std::uint32_t number, std::uint16_t lactation, bool lactating, bool pregnant,
             std::uint16_t section = 0)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().LACTNUMB = lactation;
        a.rec().LACTSTATUS = lactating ? 1 : 0;
        a.rec().PREGSTATUS = pregnant ? 1 : 0;
        a.rec().HBSECTION = section;
        ASSERT_EQ(a->update(), 0);
    }
    // The species is stored as given, even when no system code exists for it, which lets a test
    // build a breed whose species text cannot be read.
    void addBreed(const std::string& code, const std::string& species)
    {
        auto b = ctx().access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = code;
        b.rec().ICARBRDCODE = code;
        b.rec().SPECIECODE = species;
        ASSERT_EQ(b->insert(), 0);
    }
};

TEST_F(AnimalChecksTest, TreatmentGroupTestsGenderThenLactationNumberThenLactationThenPregnancy)
{
    // Numbers start at 1 because 0 stands for no particular animal in this check, as the next test
    // shows.
    enum : std::uint32_t { Ram = 1, Wether, Maiden, MaidenInLamb, MilkInLamb, DryOpen, Spayed, NoGender };
    addAnimal(Ram, "RAM", "002");
    addAnimal(Wether, "WETHER", "004");
    addAnimal(Maiden, "MAIDEN", "001");
    addAnimal(MaidenInLamb, "MAIDENPREG", "001");
    set(MaidenInLamb, 0, false, true);
    addAnimal(MilkInLamb, "MILKPREG", "001");
    set(MilkInLamb, 2, true, true);
    addAnimal(DryOpen, "DRYOPEN", "001");
    set(DryOpen, 1, false, false);
    addAnimal(Spayed, "SPAYED", "003");
    addAnimal(NoGender, "NOGENDER", "000");

    struct Case {
        std::uint32_t animal;
        const char* group;
        std::int16_t result;
        const char* message;
    };
    // In the listed female groups the middle digit picks the lactation test (1 theaves, 2
    // lactating, 3 dry, 4 ewes, 5 any female), and the last digit asks for an open animal (1), a
    // pregnant one (2) or neither (0). MilkInLamb against 021 passes as a female, as a ewe with
    // lactation number 2 and as lactating, then fails on pregnancy with -5. A spayed animal passes
    // as female, while one without a gender fails both the male and the female groups.
    const Case cases[] = {
        {Ram, "091", 1, ""},
        {Wether, "091", 1, ""},
        {Maiden, "091", -1, "Only for Male Animals"},
        {NoGender, "091", -1, "Only for Male Animals"},
        {Ram, "010", -2, "Only for Female Animals"},   // the gender decides before the lactation
        {Ram, "077", -2, "Only for Female Animals"},
        {NoGender, "050", -2, "Only for Female Animals"},
        {Maiden, "010", 1, ""},
        {MilkInLamb, "012", -3, "Only for Theaves"},
        {MaidenInLamb, "011", -5, "Only for Open Animals"},
        {Maiden, "012", -6, "Only for Pregnant Animals"},
        {Maiden, "020", -4, "Only for Ewes"},
        {Maiden, "041", -4, "Only for Ewes"},
        {MilkInLamb, "021", -5, "Only for Open Animals"},
        {DryOpen, "021", -7, "Only for Lactating Ewes"},   // lactation before pregnancy
        {MilkInLamb, "022", 1, ""},
        {MilkInLamb, "030", -8, "Only for Dry Ewes"},
        {DryOpen, "031", 1, ""},
        {DryOpen, "032", -6, "Only for Pregnant Animals"},
        {DryOpen, "040", 1, ""},
        {MilkInLamb, "040", 1, ""},
        {MilkInLamb, "041", -5, "Only for Open Animals"},
        {Maiden, "050", 1, ""},
        {Spayed, "050", 1, ""},
        {Maiden, "052", -6, "Only for Pregnant Animals"},
        {MilkInLamb, "051", -5, "Only for Open Animals"},
        {MaidenInLamb, "013", 1, ""},   // not a listed group: any female
        {MilkInLamb, "077", 1, ""},
    };
    for (const auto& c : cases) {
        // Primed so that a check that passes must also clear the text, not merely leave it alone.
        std::string message = "left over";
        EXPECT_EQ(CheckTreatmentGroup(ctx(), c.animal, c.group, message), c.result) << c.animal << " " << c.group;
        EXPECT_EQ(message, c.message) << c.animal << " " << c.group;
    }
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(AnimalChecksTest, TreatmentGroupForEveryAnimalReadsNothingAndAMissingRecordEndsTheProcedure)
{
    std::string message = "left over";
    EXPECT_EQ(CheckTreatmentGroup(ctx(), 0, "000", message), 1);
    EXPECT_EQ(CheckTreatmentGroup(ctx(), 0, "999", message), 1);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(loggedErrors(ctx()).empty());

    EXPECT_THROW(CheckTreatmentGroup(ctx(), 42, "050", message), ProcedureHalted);
    addAnimal(7, "UNCODED");
    auto a = ctx().access<dict::ADATA01A>();
    a.rec().ANIMNUMB = 7;
    ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
    a.rec().GENDER = 9999;   // a gender number without a system code
    ASSERT_EQ(a->update(), 0);
    EXPECT_THROW(CheckTreatmentGroup(ctx(), 7, "050", message), ProcedureHalted);
    // Both halts leave their entries in call order. The second stands under the name of the nested
    // lookup that failed, not of the check that was called.
    const std::vector<LoggedError> expected{
        {"CheckTreatmentGroup", 1, "ADATA01A", "Unable to Read Master Animal Record"},
        {"GetExtSystemCodeData", 1, "GDATA02A", "Unable to Read System Code Record (9999)"}};
    EXPECT_EQ(loggedErrors(ctx()), expected);
}

TEST_F(AnimalChecksTest, SpeciesCrossOnlyWithinTheirGroup)
{
    addBreed("CT1", "001");
    addBreed("CT2", "014");
    addBreed("GP1", "051");
    addBreed("GP2", "059");
    struct Case {
        const char* breed1;
        const char* breed2;
        std::uint8_t result;
        const char* message;
    };
    // CT1 and CT2 pass although species 001 has no system code: the species texts are needed just
    // for the message of a refused pair. The pair 000/000 shows that two equal breeds are not
    // accepted on equality alone.
    const Case cases[] = {
        {"AFO", "AFO", 1, ""},
        {"AFO", "SXS", 1, ""},
        {"BAG", "GXG", 1, ""},
        {"CT1", "CT2", 1, ""},
        {"GP2", "GP1", 1, ""},
        {"AFO", "BAG", 0, "Sheep cannot be\r\ncrossed with Goats"},
        {"GXG", "SXS", 0, "Goats - crossbred and other cannot be\r\ncrossed with Sheep - crossbred and other"},
        {"000", "000", 0, "All the Species cannot be\r\ncrossed with All the Species"},
        {"", "BAG", 1, ""},
        {"AFO", "   ", 1, ""},
        {"   ", "ZZZ", 1, ""},   // a blank breed passes before anything is read
    };
    for (const auto& c : cases) {
        std::string message = "left over";
        EXPECT_EQ(CheckSpecieCode(ctx(), c.breed1, c.breed2, message), c.result) << c.breed1 << "/" << c.breed2;
        EXPECT_EQ(message, c.message) << c.breed1 << "/" << c.breed2;
    }
    EXPECT_TRUE(loggedErrors(ctx()).empty());
}

TEST_F(AnimalChecksTest, SpeciesCheckEndsTheProcedureWithoutItsBreedOrSpeciesRecord)
{
    addBreed("CT1", "001");   // a species without a system code
    std::string message;
    EXPECT_THROW(CheckSpecieCode(ctx(), "AFO", "ZZZ", message), ProcedureHalted);
    // Both breeds are on file here, so this halt comes one step later, at the text of species 001.
    EXPECT_THROW(CheckSpecieCode(ctx(), "CT1", "AFO", message), ProcedureHalted);
    const std::vector<LoggedError> expected{
        {"CheckSpecieCode", 1, "GDATA01A", "Unable to Read Breed Code Record (ZZZ)"},
        {"CheckSpecieCode", 1, "GDATA02A", "Unable to Read Specie System Code Record (001)"}};
    EXPECT_EQ(loggedErrors(ctx()), expected);
}

TEST_F(AnimalChecksTest, ProgenySectionFollowsTheDamsSectionUnderTheBreedsRules)
{
    std::map<std::string, std::uint32_t> damIn;
    std::uint32_t next = 100;
    // Section codes used by the cases below must stand in this list: damIn[] yields 0 for an
    // unknown key, and dam 0 passes the check, so a case expecting a pass would succeed without
    // testing its rule.
    for (const char* section : {"000", "001", "011", "021", "051", "091", "999"}) {
        damIn[section] = addAnimal(next, "DAM" + std::to_string(next), "001");
        set(next, 1, false, false, codeNumber("SECC", section, "BAG"));
        ++next;
    }
    const std::string dam = "Warning:- Biological Dam's Section = ";
    struct Case {
        const char* breed;
        const char* damSection;
        const char* section;
        std::uint8_t result;
        std::string message;
    };
    // The outcome depends on the breed and the dam's section together: under a 091 dam, F0 passes
    // for BAG and is refused for SMS. Trailing blanks in the progeny's section are ignored, as in
    // "SP  ". A section without a text for the breed leaves the message ending at "Progeny's =",
    // with no blank after it.
    const Case cases[] = {
        {"BDE", "051", "A", 0, dam + "Studbook Proper, Progeny's = Appendix - A"},
        {"BDE", "051", "SP", 1, ""},
        {"SMS", "051", "SP  ", 1, ""},
        {"BDE", "051", "80", 0, dam + "Studbook Proper, Progeny's = Not for Registration"},
        {"TOG", "999", "C", 0, dam + "Not Applicable, Progeny's ="},   // "C" has no foundation text
        {"BDE", "999", "C", 0, dam + "Not Applicable, Progeny's = Appendix - C"},
        {"SMS", "999", "SP", 0, dam + "Not Applicable, Progeny's = Studbook Proper"},
        {"SMG", "000", "A", 1, ""},
        {"SMG", "000", "B", 0, dam + "Foundation (F0), Progeny's = Appendix - B"},
        {"BDE", "000", "B", 1, ""},   // foundation rows do not apply to studbook breeds
        {"BAG", "001", "B", 1, ""},
        {"BAG", "001", "SP", 0, dam + "Appendix - A, Progeny's = Studbook Proper"},
        {"BAG", "011", "SP", 1, ""},
        {"SMS", "011", "A", 1, ""},
        {"BAG", "091", "F0", 1, ""},
        {"TOG", "091", "COM", 1, ""},
        {"BAG", "091", "A", 0, dam + "Commercial Animal, Progeny's = Appendix - A"},
        {"SMS", "091", "F0", 0, dam + "Commercial Animal, Progeny's ="},
        {"SMS", "091", "COM", 1, ""},
        {"BAG", "021", "X", 1, ""},   // a dam's section without a rule
        {"AFO", "999", "X", 1, ""},   // a breed without section rules
    };
    for (const auto& c : cases) {
        std::string message = "left over";
        EXPECT_EQ(CheckProgenySection(ctx(), damIn[c.damSection], "LAMB", c.breed, c.section, message), c.result)
            << c.breed << " " << c.damSection << " " << c.section;
        EXPECT_EQ(message, c.message) << c.breed << " " << c.damSection << " " << c.section;
    }

    // Rules go by the breed's species as recorded, not by its code alone.
    auto b = ctx().access<GDATA01A>();
    // The code SMS stays and just its species changes. The table above refuses SP for SMS under
    // the 999 dam; the same call now passes. Table cases for SMS therefore have to run before this
    // update.
    b.rec().BRDCODE = "SMS";
    ASSERT_EQ(b->fetch(GDBRD::BRDCODEK), 0);
    b.rec().SPECIECODE = "029";
    ASSERT_EQ(b->update(), 0);
    std::string message;
    EXPECT_EQ(CheckProgenySection(ctx(), damIn["999"], "LAMB", "SMS", "SP", message), 1);
    EXPECT_EQ(message, "");
}

TEST_F(AnimalChecksTest, ProgenySectionReportsWhatItCannotReadAndGoesOn)
{
    addAnimal(100, "UNSECTIONED", "001");   // section 0: no such code
    addAnimal(101, "DAM101", "001");
    set(101, 1, false, false, codeNumber("SECC", "051", "BDE"));
    struct Case {
        std::uint32_t dam;
        const char* breed;
        std::uint8_t result;
        const char* message;
    };
    // After dam 0, which passes, each row fails one step further: the dam's record, her section,
    // then the progeny's breed. Dam 101 needs a valid section to get as far as breed XYZ. The
    // section message names the dam, the breed message the progeny with its trailing blanks cut.
    const Case cases[] = {
        {0, "BDE", 1, ""},
        {999, "BDE", 0, "Unable to Read Biological Dam's Master Animal record"},
        {100, "BDE", 0, "Unable to Read Section of Biological Dam: UNSECTIONED"},
        {101, "XYZ", 0, "Unable to Breed Code (XYZ) Record of Progeny Dam: LAMB7"},
    };
    for (const auto& c : cases) {
        std::string message = "left over";
        EXPECT_EQ(CheckProgenySection(ctx(), c.dam, "LAMB7   ", c.breed, "A", message), c.result) << c.dam;
        EXPECT_EQ(message, c.message) << c.dam;
    }
    // Unlike in the other two checks, a failed read here is neither logged nor shown on the port.
    EXPECT_TRUE(loggedErrors(ctx()).empty());
    EXPECT_TRUE(port_.messages().empty());
}

}  // namespace
}  // namespace vlk::test
