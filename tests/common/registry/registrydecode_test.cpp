/*
 * Checks decoders that turn a registry's codes for section, status, identification method, colour,
 * horns and country into system code numbers. Table-driven tests pass raw registry text and
 * compare the returned number with the one codeNumber finds; where a decoder has out-parameters,
 * its text code or message is compared as well. Two kinds of failure are kept apart: an
 * unrecognised registry value gives a fallback result with a message, while a system code absent
 * from the table ends the procedure, which expectEnds verifies. Some tests change the seeded
 * tables midway, so the order of steps inside them matters.
 */
#include "common/registry/registrydecode.h"

#include "common/registry/registrybreeds.h"
#include "common/registry/registryfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

class RegistryDecode : public RegistryTest {};

TEST_F(RegistryDecode, SectionsGoByBreedAndSpecies)
{
    // The prefix stops at the colon with no blank after it, so an empty section yields exactly
    // this text.
    const std::string unknown = "Animal with an Unknown Section:";
    struct Case {
        const char* section;
        const char* breed;
        const char* code;
        std::string message;
    };
    // Code 999 comes both with and without a message. Section 80 and the crossbreds SXS and GXG
    // give it silently, whereas F0 for MER gives it with the message. The breed decides as well as
    // the section: F0 is 000 for TOG but 999 for MER.
    const Case cases[] = {
        {"SP", "MER", "051", ""},
        {"SP", "SCM", "999", unknown + "SP"},   // commercial sheep have no section of their own
        {"COM", "SCM", "091", ""},
        {"80", "MER", "999", ""},
        {"80", "BDE", "999", ""},
        {"F0", "MER", "999", unknown + "F0"},
        {"SP  ", "DOP", "051", ""},             // trailing blanks do not count
        {"XYZ", "VRS", "999", unknown + "XYZ"},
        {"", "MER", "999", unknown},
        {"F0", "TOG", "000", ""},
        {"A", "BAG", "001", ""},
        {"B", "SMG", "011", ""},
        {"F0", "BDE", "999", unknown + "F0"},   // this goat breed keeps no foundation section
        {"SP", "IVG", "051", ""},
        {"COM", "SSG", "091", ""},
        {"SP", "SXS", "999", ""},               // crossbred species: not applicable, no message
        {"Q", "GXG", "999", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.breed);
        for (const char* status : {"001", "004"}) {   // the status passed has no effect
            // Both strings start as "old", so a case expecting an empty message passes only if the
            // decoder really clears it.
            std::string code = "old", message = "old";
            // Section numbers are looked up under the breed itself, so the right text code with
            // another breed's number still fails.
            EXPECT_EQ(DecodeRegisAuthoritySECC(ctx(), c.section, c.breed, status, &code, &message),
                      codeNumber("SECC", c.code, c.breed));
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(message, c.message);
        }
    }
}

TEST_F(RegistryDecode, EveryRegistryBreedDecodesEveryRegistrySectionFromTheSeed)
{
    // A braced list needs one element type, so both breed lists are copied into vectors and a
    // single loop can take sheep and goats.
    for (const auto& breeds : {std::vector<std::string_view>(kRegistrySheepBreeds.begin(), kRegistrySheepBreeds.end()),
                               std::vector<std::string_view>(kRegistryGoatBreeds.begin(), kRegistryGoatBreeds.end())})
        for (std::string_view breed : breeds) {
            // A missing system code shows up here as a thrown halt, so the seed must hold a row
            // for whatever code each pair of breed and section leads to, fallbacks included.
            for (const char* section : {"F0", "A", "B", "SP", "COM", "80", "??"})
                EXPECT_NO_THROW(DecodeRegisAuthoritySECC(ctx(), section, breed, "001")) << breed << " " << section;
            // The two statuses lead to different codes, 001 and 999 for MER, so both outcomes are
            // looked up.
            for (const char* status : {"001", "004"})
                EXPECT_NO_THROW(DecodeRegisAuthorityIDMC(ctx(), breed, status)) << breed;
            // Colour 05 is the one that counts for BAG and 08 the one for SMG, so the pair reaches
            // both 001 and 000 for each of them.
            for (const char* colour : {"05", "08"})
                EXPECT_NO_THROW(DecodeRegisAuthorityCOLC(ctx(), breed, colour)) << breed;
        }
}

TEST_F(RegistryDecode, ABreedUnderTheWrongSpeciesGetsBlankCodesThatMustBeInTheTable)
{
    // With its species changed, BAG matches neither rule set, and the decoders look up a blank
    // code that the seed does not hold. The messages show that blank as two spaces before
    // "System".
    setSpecies("BAG", "021");   // a registry goat breed filed as sheep
    expectEnds([&] { DecodeRegisAuthoritySECC(ctx(), "SP", "BAG", "001"); }, "DecodeRegisAuthoritySECC", 1,
               "GDATA02A", "Unable to Obtain Section  System Code for Breed: BAG");
    expectEnds([&] { DecodeRegisAuthorityCOLC(ctx(), "BAG", "05"); }, "DecodeRegisAuthorityCOLC", 1, "GDATA02A",
               "Unable to Obtain Colour:  System Code for Breed: BAG");

    // Rows with a blank code make the same calls succeed, which proves that the halts above came
    // from the missing rows and not from the mismatch of breed and species.
    const std::uint16_t blankSection = addCode("SECC", "BAG", "");
    const std::uint16_t blankColour = addCode("COLC", "BAG", "");
    std::string code, message = "old";
    EXPECT_EQ(DecodeRegisAuthoritySECC(ctx(), "SP", "BAG", "001", &code, &message), blankSection);
    // The blank code is returned at its full width of three characters, not as an empty string.
    EXPECT_EQ(code, "   ");
    EXPECT_EQ(message, "");
    EXPECT_EQ(DecodeRegisAuthorityCOLC(ctx(), "BAG", "05"), blankColour);
    // The identification method goes by the species alone.
    EXPECT_EQ(DecodeRegisAuthorityIDMC(ctx(), "BAG", "003"), codeNumber("IDMC", "001", "BAG"));
}

TEST_F(RegistryDecode, ABreedWithoutRecordOrSectionCodesEndsTheImport)
{
    // Species "000": not applicable, but the seed holds no such code for the breed.
    expectEnds([&] { DecodeRegisAuthoritySECC(ctx(), "SP", "UNK", "001"); }, "DecodeRegisAuthoritySECC", 1,
               "GDATA02A", "Unable to Obtain Section 999 System Code for Breed: UNK");
    // The halt reports the 999 code that could not be found, not the absence of a breed ZZZ.
    expectEnds([&] { DecodeRegisAuthorityIDMC(ctx(), "ZZZ", "001"); }, "DecodeRegisAuthorityIDMC", 1, "GDATA02A",
               "Unable to Obtain Identification Method: 999 System Code for Breed: ZZZ");
    // Once the table holds it, a missing breed is no failure.
    const std::uint16_t n = addCode("COLC", "ZZZ", "999");
    EXPECT_EQ(DecodeRegisAuthorityCOLC(ctx(), "ZZZ", "05"), n);
}

TEST_F(RegistryDecode, RegistrationStatuses)
{
    const std::string unknown = "Animal with an Unknown Registration Status: ";
    struct Case {
        const char* status;
        const char* code;
        std::string message;
    };
    // An unknown status falls back to 010, the code that a real "10" also gives, so only the
    // message tells them apart: "10" has none and "02" names itself. Different statuses can share
    // a code, as "01" and "05" do with 001.
    const Case cases[] = {
        {"01", "001", ""},  {"05", "001", ""},  {"03", "003", ""},           {"04", "004", ""},
        {"06", "006", ""},  {"07", "007", ""},  {"10", "010", ""},           {"04  ", "004", ""},
        {"02", "010", unknown + "02"},          {"08", "010", unknown + "08"}, {"09", "010", unknown + "09"},
        {"", "010", unknown},                   {" 01", "010", unknown + " 01"},   // leading blanks count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        std::string code = "old", message = "old";
        EXPECT_EQ(DecodeRegisAuthorityREGC(ctx(), c.status, &code, &message), codeNumber("REGC", c.code));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(RegistryDecode, IdentificationMethodsGoByStatusForSheepAndGoats)
{
    struct Case {
        const char* breed;
        const char* status;
        const char* code;
    };
    // Status 001 gives a method to MER but not to the crossbred SXS, so the species is judged as
    // well as the status.
    const Case cases[] = {
        {"MER", "001", "001"}, {"MER", "004", "999"}, {"MER", "010", "999"}, {"TOG", "007", "001"},
        {"TOG", "010", "999"}, {"SXS", "001", "999"}, {"GXG", "003", "999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeRegisAuthorityIDMC(ctx(), c.breed, c.status), codeNumber("IDMC", c.code, c.breed))
            << c.breed << " " << c.status;
}

TEST_F(RegistryDecode, ColoursCountOnlyForTwoGoatBreeds)
{
    struct Case {
        const char* breed;
        const char* colour;
        const char* code;
    };
    // The colour is compared as a number once blanks are dropped: "5", "05", "005" and " 5 " all
    // match for BAG. Text that is not wholly a number does not match, so "8X" is 000 for SMG where
    // "8" is 001.
    const Case cases[] = {
        {"MER", "05", "000"}, {"SCM", "", "000"},     {"BAG", "05", "001"},  {"BAG", "5", "001"},
        {"BAG", " 5 ", "001"}, {"BAG", "005", "001"}, {"BAG", "08", "000"},  {"BAG", "", "000"},
        {"SMG", "8", "001"},  {"SMG", "05", "000"},   {"SMG", "8X", "000"},  {"TOG", "05", "000"},
        {"SXS", "05", "999"}, {"GXG", "08", "999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeRegisAuthorityCOLC(ctx(), c.breed, c.colour), codeNumber("COLC", c.code, c.breed))
            << c.breed << " '" << c.colour << "'";
}

TEST_F(RegistryDecode, HornPollCodes)
{
    const std::string unknown = "Animal with an Unknown Horn/Poll Code:";
    struct Case {
        const char* registry;
        const char* code;
        std::string message;
    };
    // Blanks around a known code are ignored, so " P " is 002. The message drops trailing blanks
    // only and reports " X  " as " X".
    const Case cases[] = {
        {"", "004", ""},   {"   ", "004", ""}, {"DH", "004", ""}, {"H", "001", ""},  {" P ", "002", ""},
        {"SC", "003", ""}, {"PP", "005", ""},  {"PH", "006", ""}, {"HP", "006", ""},
        {"hp", "999", unknown + "hp"},          // codes are compared as the registry writes them
        {" X  ", "999", unknown + " X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registry);
        std::string message = "old";
        EXPECT_EQ(DecodeRegisAuthorityHORC(ctx(), c.registry, &message), codeNumber("HORC", c.code));
        EXPECT_EQ(message, c.message);
    }

    // Row 999 may go only after the loop, whose unknown codes still need it. With it gone, the
    // fallback itself has no number and the soft failure becomes a halt.
    removeCode("HORC", "000", "999");
    expectEnds([&] { DecodeRegisAuthorityHORC(ctx(), "Q"); }, "DecodeRegisAuthorityHORC", 1, "GDATA02A",
               "Unable to Obtain Horn/Poll 999 System Code");
    // A recognised status halts too when its own row is missing.
    removeCode("REGC", "000", "010");
    expectEnds([&] { DecodeRegisAuthorityREGC(ctx(), "10"); }, "DecodeRegisAuthorityREGC", 1, "GDATA02A",
               "Unable to Obtain Registration Status 010 System Code");
}

TEST_F(RegistryDecode, CountriesAreTheSystemsOwnAndAnUnknownOneIsNoFailure)
{
    struct Case {
        const char* registry;
        const char* lookedUp;
    };
    // A blank country is looked up as ZA, and lower case is accepted here, unlike in the horn
    // codes.
    for (const Case& c : {Case{"", "ZA"}, Case{"  ", "ZA"}, Case{"NA", "NA"}, Case{"na", "NA"}}) {
        std::string message = "old";
        EXPECT_EQ(DecodeRegisAuthorityCTYC(ctx(), c.registry, &message), codeNumber("CTYC", c.lookedUp))
            << c.registry;
        EXPECT_EQ(message, "");
    }
    // "NAM" must not be cut down to the valid "NA", and "QQ " is reported without its trailing
    // blank. Both return 0 instead of a fallback code's number.
    for (const char* registry : {"QQ ", "NAM"}) {
        std::string message;
        EXPECT_EQ(DecodeRegisAuthorityCTYC(ctx(), registry, &message), 0);
        EXPECT_EQ(message, "Animal with an Unknown Country Code: " + std::string(clip(registry)));
    }
    // Unknown countries are reported through the out-parameter alone; nothing reaches the message
    // port.
    EXPECT_TRUE(port_.messages().empty());
}

}  // namespace
}  // namespace vlk::test
