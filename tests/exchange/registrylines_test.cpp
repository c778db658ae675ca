/*
 * Checks the pure formatting side of the exchange: file names, sequence numbers, the fixed-width
 * lamb and cancellation lines, and the writing of those lines to disk. The sample functions return
 * complete records, and a test changes single fields to reach an edge case. The builders return a
 * Built that holds either the text or a refusal, so a value too wide for its place is reported and
 * not cut. Expected lines are put together field by field in file order, and later tests reach the
 * same fields by offset.
 */
#include "exchange/registrylines.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/fixedstring.h"
#include "support/tempdir.h"

namespace vlk::exchange {
namespace {

const Date kMarch5 = Date::fromYmd(2024, 3, 5);

TEST(ExportFileName, NamesMemberDateFlockBreedAndSequence)
{
    EXPECT_EQ(exportFileName(ExportFileKind::Lamb, 12345, kMarch5, 7, "MER", 12).text,
              "ELNT0012345_2024-03-05_07MER012.TXT");
    // The trailing blank of "DO " is dropped, so this name is one character shorter than that of a
    // three-letter breed.
    EXPECT_EQ(exportFileName(ExportFileKind::Cancellation, 12345, kMarch5, 7, "DO ", 999).text,
              "ECNT0012345_2024-03-05_07DO999.TXT");
}

// The member number has seven places and the sequence three, so 12345678 and 1000 are each one
// digit too long. The refusal must quote the value itself.
TEST(ExportFileName, RefusesAValueTooWideForItsPlaceAndNamesIt)
{
    struct Case {
        std::uint32_t member;
        std::uint16_t flock;
        std::uint16_t sequence;
        const char* named;
    };
    for (const Case& c : {Case{12345678, 7, 1, "Member Number 12345678"}, Case{12345, 7, 1000, "Sequence Number 1000"}}) {
        const Built name = exportFileName(ExportFileKind::Lamb, c.member, kMarch5, c.flock, "MER", c.sequence);
        EXPECT_FALSE(name.ok()) << c.named;
        EXPECT_TRUE(name.text.empty());
        EXPECT_NE(name.refusal.find(c.named), std::string::npos) << name.refusal;
        // The message must show the real digits, never a row of fill characters in their place.
        EXPECT_EQ(name.refusal.find('#'), std::string::npos);
    }
}

// A flock of 100 or more stands whole in the name, and no two flocks of a
// member share a file of the same day, breed and sequence.
TEST(ExportFileName, EveryFlockNumberStandsWholeAndNamesAFileOfItsOwn)
{
    // Two digits are the minimum, not the limit: 1 becomes "01", while 100 and 65535 keep all
    // their digits.
    for (const auto& [flock, part] : std::vector<std::pair<std::uint16_t, std::string>>{
             {1, "_01MER"}, {99, "_99MER"}, {100, "_100MER"}, {1234, "_1234MER"}, {65535, "_65535MER"}}) {
        const Built name = exportFileName(ExportFileKind::Lamb, 12345, kMarch5, flock, "MER", 12);
        ASSERT_TRUE(name.ok()) << flock << ": " << name.refusal;
        EXPECT_NE(name.text.find(part + "012.TXT"), std::string::npos) << name.text;
        const Built cancelled = exportFileName(ExportFileKind::Cancellation, 12345, kMarch5, flock, "MER", 12);
        ASSERT_TRUE(cancelled.ok()) << flock << ": " << cancelled.refusal;
        // The two kinds of file differ only in the first four characters of the name.
        EXPECT_EQ(cancelled.text, "ECNT" + name.text.substr(4));
    }
    std::set<std::string> names;
    std::size_t made = 0;
    // Tries every flock up to 1200, where the number grows from two digits to four, then every
    // 97th to keep the test short. The counter is 32 bits wide because a 16-bit one could never
    // exceed 65535 and the loop would not end.
    for (std::uint32_t flock = 1; flock <= 65535; flock += flock < 1200 ? 1 : 97)
        for (const char* breed : {"MER", "DOP", "SXS"}) {
            names.insert(exportFileName(ExportFileKind::Lamb, 12345, kMarch5, static_cast<std::uint16_t>(flock), breed, 7).text);
            ++made;
        }
    // A set drops duplicates, so its size equals the number of names made only if no two were the
    // same.
    EXPECT_EQ(names.size(), made);
}

TEST(ExportSequence, WrapsFrom999ToOne)
{
    EXPECT_EQ(nextExportSequence(0), 1);
    EXPECT_EQ(nextExportSequence(998), 999);
    EXPECT_EQ(nextExportSequence(999), 1);
    // A stored value already beyond 999 also returns to 1, and is not counted on to 1201.
    EXPECT_EQ(nextExportSequence(1200), 1);
}

// Sets the fields to values whose written form differs from the stored one where the line converts
// them: year "2024" is written "24", impregnation code "002" as "1", birth status "011" as "2 ",
// and mass 4.5 as "05".
RegisteredLamb sampleLamb()
{
    RegisteredLamb l;
    l.member = 12345;
    l.registryBreed = "MER";
    l.mark = "ABCD";
    l.yearLetters = "2024";
    l.sequence = "0042";
    l.lambDate = kMarch5;
    l.genderLetter = "F";
    l.impregnationCode = "002";
    l.lambsBorn = 2;
    l.birthStatusCode = "011";
    l.hasGeneticDam = true;
    l.damRegistration = "1234";
    l.hasSire = true;
    l.sireRegistration = "0000987654";
    l.birthMass = 4.5;
    l.birthMassDate = kMarch5;
    l.notification = 77;
    return l;
}

TEST(RegisteredLambLine, LaysEveryFieldAtItsOffset)
{
    // The file date, 9 March, differs from the lambing date, 5 March, so the two cannot be swapped
    // unnoticed.
    const Built line = registeredLambLine(sampleLamb(), Date::fromYmd(2024, 3, 9));
    ASSERT_TRUE(line.ok()) << line.refusal;
    const std::string expected = std::string("3321") + "0012345" + "MER" + std::string(10, ' ') + "ABCD" + "24"
                                 + "0042" + "05032024" + "F" + "1" + "2" + "2 " + std::string(20, ' ') + "0000001234"
                                 + std::string(10, ' ') + "0000987654" + std::string(13, ' ') + "09032024" + "05"
                                 + "0000000077";
    // Checks the expectation itself before it is used: the fields fill 130 places, and the 125
    // blanks after them bring the line to 255.
    ASSERT_EQ(expected.size(), 130u);
    EXPECT_EQ(line.text, expected + std::string(125, ' '));
}

// Missing or unmapped values must still fill their places, as every later field is found by its
// offset. An empty date gives eight blanks, and the codes "007" and "040" give blanks too.
TEST(RegisteredLambLine, EdgeValuesOfItsFields)
{
    RegisteredLamb l = sampleLamb();
    l.lambsBorn = 4;
    l.hasGeneticDam = false;
    l.sireRegistration = "12A4";
    l.lambDate = Date();
    l.impregnationCode = "007";
    l.birthStatusCode = "040";
    const std::string text = registeredLambLine(l, kMarch5).text;
    ASSERT_EQ(text.size(), kLambLineWidth);
    EXPECT_EQ(text[44], '3');                          // four lambs born
    EXPECT_EQ(text.substr(67, 10), std::string(10, ' '));   // no genetic dam
    EXPECT_EQ(text.substr(87, 10), "0000000000");      // a sire number that is not a number
    EXPECT_EQ(text.substr(34, 8), std::string(8, ' '));
    EXPECT_EQ(text.substr(43, 1), " ");
    EXPECT_EQ(text.substr(45, 2), "  ");

    // The mass is still 4.5, but without a weighing date it is left blank.
    l.birthMassDate = Date();
    EXPECT_EQ(registeredLambLine(l, kMarch5).text.substr(118, 2), "  ");
    l.damRegistration = "";
    // A genetic dam without a number is written as ten zeros, unlike a lamb with no genetic dam,
    // whose ten places stay blank.
    l.hasGeneticDam = true;
    EXPECT_EQ(registeredLambLine(l, kMarch5).text.substr(67, 10), "0000000000");
}

TEST(RegisteredLambLine, WritesTheLastTwoPlacesOfTheYearAsStored)
{
    // A flock whose identity layout keeps a two-letter year stores "26" in
    // the four places of the lamb's year letters.
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {{"2026", "26"}, {"26", "26"}, {"26  ", "26"}, {"6", "6 "}, {"", "  "}};
    // Trailing blanks are ignored before the last two characters are taken, so "26  " gives "26"
    // and not blanks. A single "6" stands at the left of its two places. The checks on offsets 24
    // and 30 show that the neighbouring fields do not shift.
    for (const auto& c : cases) {
        RegisteredLamb l = sampleLamb();
        l.yearLetters = c.stored;
        const Built line = registeredLambLine(l, kMarch5);
        ASSERT_TRUE(line.ok()) << line.refusal;
        EXPECT_EQ(line.text.substr(28, 2), c.written) << '"' << c.stored << '"';
        EXPECT_EQ(line.text.substr(24, 4), "ABCD");
        EXPECT_EQ(line.text.substr(30, 4), "0042");
    }
}

// Embryo transfer, code "004", is refused whatever the other fields hold. The other cases are one
// digit too wide: eight digits for the member's seven places and eleven for the dam's ten.
TEST(RegisteredLambLine, RefusesEmbryoTransferAndValuesThatDoNotFit)
{
    RegisteredLamb et = sampleLamb();
    et.impregnationCode = "004";
    EXPECT_EQ(registeredLambLine(et, kMarch5).refusal, kEmbryoTransferRefusal);

    RegisteredLamb wide = sampleLamb();
    wide.member = 10000000;
    EXPECT_NE(registeredLambLine(wide, kMarch5).refusal.find("Member Number 10000000"), std::string::npos);
    wide = sampleLamb();
    wide.damRegistration = "12345678901";
    const Built refused = registeredLambLine(wide, kMarch5);
    EXPECT_TRUE(refused.text.empty());
    EXPECT_NE(refused.refusal.find("Dam 12345678901"), std::string::npos) << refused.refusal;
    wide = sampleLamb();
    // 99.6 is below 100 but rounds up to it, which needs three digits where the line has two.
    wide.birthMass = 99.6;
    EXPECT_NE(registeredLambLine(wide, kMarch5).refusal.find("Birth Mass"), std::string::npos);
}

// The registration "00042" is written in ten places as "0000000042", gender code "002" as "M", and
// only the first two characters of the reason "0123" reach the line.
Cancellation sampleCancellation()
{
    Cancellation c;
    c.breed = "MER";
    c.member = 12345;
    c.fileSequence = 12;
    c.history = 501;
    c.registration = "00042";
    c.genderCode = "002";
    c.tattoo = "ABC2400042";
    c.identity = "ID-1";
    c.date = kMarch5;
    c.registryReason = "0123";
    return c;
}

TEST(CancellationLine, LaysEveryFieldAtItsOffset)
{
    const Built line = cancellationLine(sampleCancellation());
    ASSERT_TRUE(line.ok()) << line.refusal;
    // The member number appears twice: in seven places within the batch part, and again followed
    // by "000" to fill ten.
    EXPECT_EQ(line.text, std::string("CMER0012345D012") + "0000000501" + "CANC" + "C" + "0012345000" + "0000000042"
                             + "MERMABC2400042 " + "05032024" + "01");
    EXPECT_EQ(line.text.size(), kCancellationLineWidth);
}

// The identification has 15 places. With a tattoo it is breed, gender letter and tattoo; without
// one, the farm identity stands alone. A commercial animal has "*" in the last place.
TEST(CancellationLine, IdentificationAndBatchVariants)
{
    struct Case {
        const char* breed;
        const char* gender;
        const char* tattoo;
        bool commercial;
        const char* batch;
        const char* id;
    };
    // Gender "003" has no letter, so the tattoo follows the breed directly. The two-letter breed
    // "DO" makes the batch part one character shorter, and a blank fills it up to 15 so that later
    // offsets hold.
    for (const Case& c : {Case{"MER", "003", "ABC2400042", false, "CMER0012345D012", "MERABC2400042  "},
                          Case{"MER", "001", "", true, "CMER0012345D012", "ID-1          *"},
                          Case{"MER", "002", "ABC2400042", true, "CMER0012345D012", "MERMABC2400042*"},
                          Case{"DO", "001", "", false, "CDO0012345D012 ", "ID-1           "}}) {
        Cancellation x = sampleCancellation();
        x.breed = c.breed;
        x.genderCode = c.gender;
        x.tattoo = c.tattoo;
        x.commercial = c.commercial;
        const std::string text = cancellationLine(x).text;
        EXPECT_EQ(text.substr(0, 15), c.batch);
        EXPECT_EQ(text.substr(50, 15), c.id) << c.breed << c.gender << c.tattoo;
    }
    Cancellation wide = sampleCancellation();
    wide.member = 123456789;
    EXPECT_NE(cancellationLine(wide).refusal.find("Member Number 123456789"), std::string::npos);
}

// Padding must be counted after the conversion: the accented letter is two bytes in UTF-8 but one
// in Windows-1252, so "CAF\xE9" is four bytes and needs 71 blanks to reach 75.
TEST(RegistryFile, WritesWholeLinesInWindows1252WithCrLf)
{
    test::TempDir dir("registryfile");
    const auto path = dir.path() / "ECNT.TXT";
    std::string error;
    ASSERT_TRUE(writeRegistryFile(path, {"CAF\xC3\xA9", "X"}, kCancellationLineWidth, error)) << error;
    const std::string bytes = test::readFile(path);
    EXPECT_EQ(bytes, "CAF\xE9" + std::string(71, ' ') + "\r\n" + "X" + std::string(74, ' ') + "\r\n");
}

// A line break inside a line would split one record into two, so the whole write is refused. The
// bad line comes second to show that a good line before it does not reach the old file either.
TEST(RegistryFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    test::TempDir dir("registryfile");
    const auto path = dir.path() / "ELNT.TXT";
    test::writeFile(path, "old");
    std::string error;
    EXPECT_FALSE(writeRegistryFile(path, {"good", "bad\nline"}, kLambLineWidth, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::readFile(path), "old");
    // The one entry left is ELNT.TXT itself; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace vlk::exchange

namespace vlk::exchange {
namespace {

// The status "C" brings the "*" after the tattoo, and the sire number "0" stands for a sire that
// is present but has no usable number.
CommercialLamb sampleCommercial()
{
    CommercialLamb l;
    l.member = 12345;
    l.fileSequence = 12;
    l.notification = 77;
    l.docType = "B";
    l.speciesLetter = "S";
    l.notForRegistration = "N";
    l.classBreed = "MER";
    l.genderLetter = "F";
    l.regStatus = "C";
    l.progenyBreed = "DOR";
    l.tattoo = "ABC2400042";
    l.idMethod = "1";
    l.name = "KAROO 12";
    l.identity = "24-0042";
    l.impregnationCode = "001";
    l.lambDate = Date::fromYmd(2024, 2, 20);
    l.birthMass = 4.5;
    l.birthMassDate = Date::fromYmd(2024, 2, 20);
    l.lambsBorn = 2;
    l.litterMateGender = "M";
    l.birthStatusCode = "012";
    l.birthEase = "4";
    l.colour = "07";
    l.hasGeneticDam = true;
    l.damRegistration = "1230";
    l.hasSire = true;
    l.sireRegistration = "0";
    return l;
}

TEST(CommercialLambLine, LaysEveryFieldAtItsOffset)
{
    const Built line = commercialLambLine(sampleCommercial(), Date::fromYmd(2024, 3, 5));
    ASSERT_TRUE(line.ok()) << line.refusal;
    // The sire number "0" is written as ten blanks, whereas the dam's "1230" is filled with zeros
    // to ten places. The mass keeps its decimal here, "04.5", unlike the rounded "05" of the
    // registered line.
    const std::string expected =
        std::string("AMER0012345D012") + "0000000077" + "ANIM" + "C" + "B" + "S" + "N" + "0012345" + "MER" + "F" + "C"
        + "DOR" + "DORFABC2400042*" + "1" + padded("KAROO 12", 20) + " " + padded("24-0042", 10) + "1" + "20022024"
        + "04.5" + "20022024" + std::string(7, ' ') + "    " + std::string(8, ' ') + " " + "2" + "M"
        + std::string(19, ' ') + "3" + "4" + std::string(28, ' ') + "07" + "0000001230" + std::string(10, ' ')
        + std::string(37, ' ') + "05032024" + " ";
    ASSERT_EQ(expected.size(), kLambLineWidth);
    EXPECT_EQ(line.text, expected);
}

// With "Y" the gender of the litter mate, at offset 137, and the colour, at 187, are left blank as
// well. Status "R" in place of "C" keeps the identification but drops its "*".
TEST(CommercialLambLine, ALambNotForRegistrationCarriesNoIdentification)
{
    CommercialLamb l = sampleCommercial();
    l.notForRegistration = "Y";
    const std::string text = commercialLambLine(l, Date::fromYmd(2024, 3, 5)).text;
    EXPECT_EQ(text.substr(48, 47), std::string(47, ' '));   // identification, method, name, farm identity
    EXPECT_EQ(text.substr(137, 1), " ");
    EXPECT_EQ(text.substr(187, 2), "  ");
    l.regStatus = "R";
    l.notForRegistration = "N";
    EXPECT_EQ(commercialLambLine(l, Date::fromYmd(2024, 3, 5)).text.substr(48, 15), "DORFABC2400042 ");
    // 100 needs five places with its decimal, and the field has four.
    l.birthMass = 100;
    EXPECT_NE(commercialLambLine(l, Date()).refusal.find("Birth Mass"), std::string::npos);
}

// The mark is removed from either end of the name, the result is in capitals, and blanks beside
// the mark go with it. An empty mark leaves the name whole.
TEST(CommercialLambParts, NameLitterMatesAndMass)
{
    EXPECT_EQ(nameWithoutMark("Karoo Star", "KAROO"), "STAR");
    EXPECT_EQ(nameWithoutMark("Star  Karoo", "KAROO"), "STAR");
    EXPECT_EQ(nameWithoutMark("Star", ""), "STAR");
    // When the mark starts only after 31 other characters the result is empty, whereas a long name
    // without the mark is cut to the 20 places of its field.
    EXPECT_EQ(nameWithoutMark(std::string(31, 'X') + "KAROO", "KAROO"), "");
    EXPECT_EQ(nameWithoutMark("A VERY LONG NAME INDEED FOR A LAMB", "ZZ").size(), 20u);

    EXPECT_EQ(litterMateGender({"002", "001"}), "M");
    EXPECT_EQ(litterMateGender({"001"}), "F");
    EXPECT_EQ(litterMateGender({}), " ");
    EXPECT_EQ(massField(4.5, Date::fromYmd(2024, 1, 1), "m").text, "04.5");
    // As in the registered line, a mass without a date is written as blanks.
    EXPECT_EQ(massField(4.5, Date(), "m").text, "    ");
}

}  // namespace
}  // namespace vlk::exchange
