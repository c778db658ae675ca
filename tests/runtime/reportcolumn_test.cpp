// A report column's heading made from a field's description, as wide as the
// column prints.
#include <gtest/gtest.h>

#include <string>

#include "runtime/reportcolumn.h"

namespace vlk::test {
namespace {

struct HeadingCase {
    const char* text;
    std::size_t width;
    const char* line1;
    const char* line2;
};

template <std::size_t N, class Heading>
void expectHeadings(const HeadingCase (&cases)[N], Heading heading)
{
    for (const HeadingCase& c : cases) {
        std::string line1;
        std::string line2;
        heading(c, line1, line2);
        EXPECT_EQ(line1, c.line1) << c.text << " at " << c.width;
        EXPECT_EQ(line2, c.line2) << c.text << " at " << c.width;
    }
}

TEST(ColumnHeading, FitsTheColumnInWordsThatSayTheField)
{
    const HeadingCase cases[] = {
        // Whole words where they fit, broken between them, capitalised but the small ones.
        {"Identity number", 14, "Identity", "Number"},
        {"Identity number", 15, "", "Identity Number"},
        {"Flock number of the animal", 20, "Flock Number", "of the Animal"},
        {"Animal's name", 65, "", "Animal's Name"},
        {"Mature height of females, cm", 30, "Mature Height", "of Females cm"},
        // The words that say the field, a word too long written short.
        {"Flock number of the animal", 5, "Flock", "No"},
        {"Flock operator who measured the progeny", 5, "Flock", "Oper."},
        {"Flock designation mark part of a structured identity number", 6, "Flock", "Desig."},
        {"Flock designation mark part of a structured identity number", 4, "Flk", "Des."},
        {"Pregnancy result of the examination", 5, "Preg.", "Res."},
        {"Total straws used (insemination and flushing)", 11, "Total", "Straws Used"},
        {"Animal's Udder Status {Right}", 12, "Udder", "Status Right"},
        {"Daily gain of the imported mass (g/day)", 15, "Daily Gain", "Imported Mass"},
        {"Backup Interval {Days}", 20, "", "Backup Interval Days"},
        {"Field Type Code {Date, Logical, Numeric, String, Time, Unknown}", 10, "Field", "Type Code"},
        // At widths of 1 to 3, a short form of at most the width on each line.
        {"Pregnancy status", 1, "P", "S"},
        {"Breed code of the animal", 3, "Brd", "Cd"},
        {"Number of useable embryos", 3, "No", "Usb"},
        {"Sire breeding status", 2, "Sr", "Br"},
        {"SELFILSTS", 3, "", "SLF"},
        // A name for a description is one word, cut with a point.
        {"PRVDISCSCORE", 5, "", "PRVD."},
        // No width counts as a line's 20 characters.
        {"Internal number of the animal", 0, "Internal Number", "of the Animal"},
    };
    expectHeadings(cases, [](const HeadingCase& c, std::string& line1, std::string& line2) {
        fitHeading(c.text, c.width, line1, line2);
    });
    EXPECT_EQ(fitHeadingLine("Flock operator who weighed the progeny", 20), "Flock Operator Weig.");
    EXPECT_EQ(fitHeadingLine("Operator Name", 6), "Oper.");
    EXPECT_EQ(fitHeadingLine("Code", 3), "Cd");
}

// What earlier versions stored in the catalogue, which the start-up knows
// again to bring up to date.
TEST(ColumnHeading, TheEarlierHeadingBrokeTheDescriptionAtTwentyCharacters)
{
    const HeadingCase cases[] = {
        {"Identity number", 0, "", "Identity number"},
        {"Flock designation mark part of a structured identity number", 0, "Flock designation", "mark part of a"},
        {"Flock operator who measured the progeny", 0, "Flock operator who", "measured the progeny"},
        {"Flock number of the animal", 0, "Flock number", "of the animal"},
    };
    expectHeadings(cases, [](const HeadingCase& c, std::string& line1, std::string& line2) {
        twentyCharacterHeading(c.text, line1, line2);
    });
}

}  // namespace
}  // namespace vlk::test
