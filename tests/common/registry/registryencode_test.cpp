/*
 * Checks the encoders that turn stored system code numbers back into the registry's own letters
 * and digits. Expected numbers come from codeNumber, so the tests name codes by their text and do
 * not depend on how the seed numbers them. The encoders tested fall into those that also judge
 * breed and species, those that need the code alone, and two with rules of their own: the
 * registration mark, which may read a flock's parameters, and the lamb notification, which returns
 * a breed with three letters. A number without a record ends the procedure, whereas 0 is accepted
 * as no code.
 */
#include "common/registry/registryencode.h"

#include "dictionary/generated/HDATA01B.h"
#include "common/registry/registryfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using BreedEncoder = std::string (*)(DataContext&, std::string_view, std::string_view, std::uint16_t);
using CodeEncoder = std::string (*)(DataContext&, std::uint16_t);

// A function pointer has one exact signature and carries no default arguments, so this wrapper
// gives the encoder the BreedEncoder type whatever its own parameter list looks like.
std::string canc(DataContext& c, std::string_view b, std::string_view s, std::uint16_t n)
{
    return EncodeRegisAuthorityCANC(c, b, s, n);
}

class RegistryEncode : public RegistryTest {};

TEST_F(RegistryEncode, BreedDependentCodes)
{
    struct Case {
        BreedEncoder encode;
        const char* breed;
        const char* species;
        const char* category;
        const char* code;   // looked up under breed "000", or the breed for IDMC
        const char* registry;
    };
    const Case cases[] = {
        {canc, "MER", "021", "CANC", "014", "03"},
        {canc, "MER", "021", "CANC", "001", "03"},
        {canc, "MER", "021", "CANC", "002", "03"},
        {canc, "MER", "021", "CANC", "011", "01"},
        {canc, "MER", "021", "CANC", "015", "05"},
        {canc, "MER", "021", "CANC", "013", "02"},
        {canc, "TOG", "031", "CANC", "016", "??"},
        {canc, "SXS", "029", "CANC", "016", "  "},
        {canc, "BAG", "021", "CANC", "001", "  "},   // a goat breed filed as sheep is not the registry's
        {canc, "MER", "031", "CANC", "001", "  "},
        {canc, "mer", "021 ", "CANC", "012", "05"},
        {EncodeRegisAuthorityTRFC, "MER", "021", "TRFC", "012", "3  "},
        {EncodeRegisAuthorityTRFC, "MER", "021", "TRFC", "001", "1  "},
        {EncodeRegisAuthorityTRFC, "MER", "021", "TRFC", "003", "2  "},
        {EncodeRegisAuthorityTRFC, "MER", "021", "TRFC", "011", "???"},
        {EncodeRegisAuthorityTRFC, "BAG", "021", "TRFC", "001", "   "},
        {EncodeRegisAuthorityIDMC, "MER", "021", "IDMC", "003", "3"},
        {EncodeRegisAuthorityIDMC, "MER", "021", "IDMC", "008", "3"},
        {EncodeRegisAuthorityIDMC, "MER", "021", "IDMC", "009", "3"},
        {EncodeRegisAuthorityIDMC, "MER", "021", "IDMC", "999", "3"},
        {EncodeRegisAuthorityIDMC, "MER", "021", "IDMC", "010", "8"},
        {EncodeRegisAuthorityIDMC, "SMG", "031", "IDMC", "007", "7"},
        {EncodeRegisAuthorityIDMC, "BAG", "021", "IDMC", "001", " "},
        {EncodeRegisAuthorityHORC, "MER", "021", "HORC", "000", "H "},
        {EncodeRegisAuthorityHORC, "MER", "021", "HORC", "999", "H "},
        {EncodeRegisAuthorityHORC, "MER", "021", "HORC", "003", "SC"},
        {EncodeRegisAuthorityHORC, "MER", "021", "HORC", "006", "HP"},
        {EncodeRegisAuthorityHORC, "BAG", "021", "HORC", "001", "  "},
        // Colour goes by the species alone.
        {EncodeRegisAuthorityCOLC, "GXG", "031", "COLC", "000", "01"},
        {EncodeRegisAuthorityCOLC, "UNK", "021", "COLC", "999", "01"},
        {EncodeRegisAuthorityCOLC, "SXS", "029", "COLC", "000", "  "},
        {EncodeRegisAuthorityCOLC, "GXG", "039", "COLC", "000", "  "},
    };
    for (const Case& c : cases) {
        const std::string category = c.category;
        // Numbers for IDMC and COLC are taken from MER's rows even when the case encodes another
        // breed, such as SMG. The result must therefore follow from the text code behind the
        // number and from the breed and species passed, not from the breed on the code row.
        const std::string codeBreed = category == "IDMC" || category == "COLC" ? std::string("MER") : "000";
        const std::uint16_t number = codeNumber(category, c.code, codeBreed);
        ASSERT_NE(number, 0) << category << " " << c.code;
        EXPECT_EQ(c.encode(ctx(), c.breed, c.species, number), c.registry)
            << category << " " << c.code << " " << c.breed << "/" << c.species;
    }
    // No code at all takes the fallback of a listed breed.
    EXPECT_EQ(EncodeRegisAuthorityCANC(ctx(), "MER", "021", 0), "??");
}

TEST_F(RegistryEncode, CodeOnlyTables)
{
    struct Case {
        CodeEncoder encode;
        const char* category;
        const char* code;
        const char* registry;
    };
    // Several system codes fold into one registry code, for example DYSC 010 and 022 into "1", so
    // the encoding cannot be reversed. GENC 005 and DYSC 030 have no equivalent and give one
    // blank.
    const Case cases[] = {
        {EncodeRegisAuthorityGENC, "GENC", "001", "F"}, {EncodeRegisAuthorityGENC, "GENC", "003", "F"},
        {EncodeRegisAuthorityGENC, "GENC", "002", "M"}, {EncodeRegisAuthorityGENC, "GENC", "004", "M"},
        {EncodeRegisAuthorityGENC, "GENC", "005", " "}, {EncodeRegisAuthorityDYSC, "DYSC", "010", "1"},
        {EncodeRegisAuthorityDYSC, "DYSC", "022", "1"}, {EncodeRegisAuthorityDYSC, "DYSC", "023", "2"},
        {EncodeRegisAuthorityDYSC, "DYSC", "025", "3"}, {EncodeRegisAuthorityDYSC, "DYSC", "040", "4"},
        {EncodeRegisAuthorityDYSC, "DYSC", "016", "5"}, {EncodeRegisAuthorityDYSC, "DYSC", "027", "5"},
        {EncodeRegisAuthorityDYSC, "DYSC", "030", " "}, {EncodeRegisAuthorityBRSC, "BRSC", "006", "1"},
        {EncodeRegisAuthorityBRSC, "BRSC", "011", "2"}, {EncodeRegisAuthorityBRSC, "BRSC", "012", "3"},
        {EncodeRegisAuthorityBRSC, "BRSC", "021", "4"}, {EncodeRegisAuthorityBRSC, "BRSC", "036", "5"},
        {EncodeRegisAuthorityIMPC, "IMPC", "005", "1"}, {EncodeRegisAuthorityIMPC, "IMPC", "008", "2"},
        {EncodeRegisAuthorityIMPC, "IMPC", "004", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.encode(ctx(), codeNumber(c.category, c.code)), c.registry) << c.category << " " << c.code;
    EXPECT_EQ(EncodeRegisAuthorityGENC(ctx(), 0), " ");   // a gender never recorded

    // Counts are capped at 3: 4, 12 and 65535 all give "3". The last is the largest value the
    // 16-bit type holds, so the cap must work without any arithmetic that could wrap.
    const std::pair<std::uint16_t, const char*> lambs[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "3"},
                                                           {12, "3"}, {65535, "3"}};
    for (const auto& [born, registry] : lambs) EXPECT_EQ(EncodeRegisAuthoritySIBC(born), registry) << born;
}

TEST_F(RegistryEncode, AnUnknownCodeNumberEndsTheProcedureWhateverTheBreed)
{
    // No row may carry this number. The fixture hands out numbers from 60000 upwards, so codes
    // added by a test cannot collide with it.
    const std::uint16_t broken = 59999;
    const std::string message = "Unable to Read System Code Record (59999)";
    // A valid number would give SXS under species 029 blanks, yet these calls must halt, so the
    // number has to be read before the breed is judged.
    const std::function<void()> calls[] = {
        [&] { EncodeRegisAuthorityCANC(ctx(), "SXS", "029", broken); },
        [&] { EncodeRegisAuthorityCOLC(ctx(), "SXS", "029", broken); },
        [&] { EncodeRegisAuthorityDYSC(ctx(), broken); },
        [&] { EncodeRegisAuthorityREQC(ctx(), broken, 1, "MER", "F"); },
    };
    // The log names GetExtSystemCodeData and not the encoder that was called, because the failure
    // is recorded where the code record is read.
    for (const auto& call : calls) expectEnds(call, "GetExtSystemCodeData", 1, "GDATA02A", message);
}

TEST_F(RegistryEncode, NotForRegistrationMark)
{
    // Adds one parameter record for flock 7, with a new record number on each call. An ASSERT
    // failing in here leaves only the lambda, and the test goes on.
    auto addParameters = [&](std::uint32_t number, const std::string& breed, const std::string& flag) {
        auto p = ctx().access<dict::HDATA01B>();
        p->clear();
        p.rec().BRDNUMB = number;
        p.rec().HRDNUMB = 7;
        p.rec().BRDCODE = breed;
        p.rec().GRDBULLNFR = flag;
        ASSERT_EQ(p->insert(), 0);
    };
    addParameters(1, "MER", "Y");
    addParameters(2, "DOP", "N");
    addParameters(3, "SAM", "");

    const std::uint16_t toRegister = codeNumber("REQC", "001");
    const std::uint16_t toRecord = codeNumber("REQC", "002");
    const std::uint16_t discarded = codeNumber("REQC", "003");
    struct Case {
        std::uint16_t status;
        const char* breed;
        const char* gender;
        const char* mark;
    };
    // Breed XXX has no parameter record, so those cases also prove that none is read; a read would
    // halt. For a male lamb to be recorded, the mark follows the flock's flag: Y for MER, N for
    // DOP and a blank for SAM.
    const Case cases[] = {
        {toRegister, "MER", "M", "N"}, {toRegister, "XXX", "M", "N"},   // no parameters needed
        {discarded, "XXX", "F", "Y"},  {0, "XXX", "M", "Y"},
        {toRecord, "XXX", "F", "N"},   // a ewe lamb never reads the flock's setting
        {toRecord, "MER", "M", "Y"},   {toRecord, "DOP", "M", "N"}, {toRecord, "DOP", " ", "N"},
        {toRecord, "SAM", "M", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeRegisAuthorityREQC(ctx(), c.status, 7, c.breed, c.gender), c.mark)
            << c.status << " " << c.breed << " " << c.gender;

    // MER has parameters in flock 7 but none in flock 8, so the record must match on flock and
    // breed together. The message shows the breed without its trailing blank.
    expectEnds([&] { EncodeRegisAuthorityREQC(ctx(), toRecord, 8, "MER ", "M"); }, "EncodeRegisAuthorityREQC", 1,
               "HDATA01B", "Unable to read Flock/Breed Parameter Record for Flock: 8; Breed: MER");
}

TEST_F(RegistryEncode, LambNotificationBreedAndLetters)
{
    // YAK makes the ICAR code differ from the breed code, so the table can tell which of the two
    // is returned.
    addBreed("YAK", "YK1", "059");   // an ICAR code of its own, a species of neither family
    const std::uint16_t registered = codeNumber("REGC", "001");
    const std::uint16_t otherBreeders = codeNumber("REGC", "007");
    const std::uint16_t commercial = codeNumber("REGC", "004");
    struct Case {
        std::uint16_t status;
        const char* damRegistration;
        const char* damBreed;
        const char* sireRegistration;
        const char* breed;
        const char* species;
        const char* parent;
        const char* damStatus;
    };
    // A registered lamb takes its dam's breed, as ICAR code YK1 for YAK, and parent letter B even
    // without registrations. For commercial status the breed is SCM, while the species letter
    // still comes from the dam. There a missing registration on either side gives F, and two
    // blanks count as missing; with both D1 and S1 present it is B. Status 0 behaves like
    // commercial.
    const Case cases[] = {
        {registered, "", "MER", "", "MER", "S", "B", "R"},
        {otherBreeders, "", "TOG", "", "TOG", "G", "B", "R"},
        {registered, "D1", "YAK", "S1", "YK1", " ", "B", "R"},
        {registered, "", "SXS", "", "SXS", "S", "B", "R"},   // "029" is of the sheep family
        {commercial, "", "MER", "S1", "SCM", "S", "F", "C"},
        {commercial, "D1", "MER", "  ", "SCM", "S", "F", "C"},
        {commercial, "D1", "BAG", "S1", "SCM", "G", "B", "C"},
        {0, "D1", "YAK", "S1", "SCM", " ", "B", "C"},
    };
    for (const Case& c : cases) {
        std::string species = "x", parent = "x", damStatus = "x";
        EXPECT_EQ(EncodeRegisAuthorityPDRC(ctx(), c.status, c.damRegistration, c.damBreed, c.sireRegistration,
                                           &species, &parent, &damStatus),
                  c.breed)
            << c.damBreed << " " << c.status;
        // The three letters are joined so that one check covers them and a failure prints them
        // together.
        EXPECT_EQ(species + parent + damStatus, std::string(c.species) + c.parent + c.damStatus) << c.damBreed;
    }

    // For a registered lamb the dam's breed is the first one read, so an unknown breed fails at
    // step 1.
    expectEnds([&] { EncodeRegisAuthorityPDRC(ctx(), registered, "", "QQQ", ""); }, "EncodeRegisAuthorityPDRC", 1,
               "GDATA01A", "Unable to Read Flock's Breed Code record (QQQ)");
    // For a commercial lamb SCM is read first, as step 1, so the same unknown dam breed now fails
    // at step 2.
    expectEnds([&] { EncodeRegisAuthorityPDRC(ctx(), commercial, "", "QQQ", ""); }, "EncodeRegisAuthorityPDRC", 2,
               "GDATA01A", "Unable to Read Dam's Breed Code record (QQQ)");
    // SCM goes last because the commercial cases above need it. The dam's breed MER still exists,
    // so the halt can only come from the SCM read.
    removeBreed("SCM");
    expectEnds([&] { EncodeRegisAuthorityPDRC(ctx(), commercial, "", "MER", ""); }, "EncodeRegisAuthorityPDRC", 1,
               "GDATA01A", "Unable to Read Flock's Breed Code record (SCM)");
}

}  // namespace
}  // namespace vlk::test
