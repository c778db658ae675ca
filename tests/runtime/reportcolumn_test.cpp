// A report column's heading made from a field's description, as wide as the
// column prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A word reads the same in every column of a width, whatever room its line
// leaves it, and a short form stands for one word.
TEST(ColumnHeading, AWordTakesOneShortFormAndAFormOneWord)
{
    const HeadingCase cases[] = {
        {"Official identification method", 12, "Official", "Ident. Meth."},
        {"Date of the identification", 10, "Date", "Ident."},
        {"Brand identification number", 10, "Brand", "Ident. No"},
        {"Mature (official) identification method", 5, "Mtr.", "Iden."},
        // Where the whole word does not fit: its number, not its first letters.
        {"Second black mark or comment", 5, "2nd", "Black"},
        {"Second black mark or comment", 3, "2nd", "Blc"},
        // A word whose first letters another's share takes a form of its own.
        {"Interval of the repeat", 5, "Intv.", "Rep."},
        {"Internal number of the stock record", 5, "Int.", "No"},
        {"Number of theaves", 5, "No", "Thv."},
        // The animal whose the field is goes unsaid where words must go.
        {"Gender of the animal", 5, "", "Gend."},
        {"Gender of the animal", 20, "", "Gender of the Animal"},
        // A single braced value is a qualifier and stays; two phrases have their usual forms.
        {"Animal's Udder Status {Right}", 12, "Udder", "Status Right"},
        {"Positive conceptions from embryo transfer", 9, "Positive", "Conc. ET"},
    };
    expectHeadings(cases, [](const HeadingCase& c, std::string& line1, std::string& line2) {
        fitHeading(c.text, c.width, line1, line2);
    });
}

// Columns of one table that say different things read apart: each keeps
// the words of its description that tell it from the others, as many as its
// width holds, and a field's own look-up column may read as it does.
TEST(ColumnHeading, ColumnsOfATableAreToldApartByTheirOwnWords)
{
    struct Column {
        const char* description;
        std::size_t width;
        const char* field;
        bool lineOneOnly;
        const char* line1;
        const char* line2;
    };
    const Column columns[] = {
        {"Flock operator who weighed the progeny", 5, "BRTM", false, "Weig.", "Prog."},
        {"Flock operator who measured the progeny", 5, "BRTH", false, "Meas.", "Prog."},
        {"Flock operator who weighed the dam", 5, "DAMM", false, "Weig.", "Dam"},
        {"Flock operator who measured the dam", 5, "DAMH", false, "Meas.", "Dam"},
        // A look-up column's first line too narrow for them: both lines say its field.
        {"Flock operator who weighed the progeny", 6, "BRTM", true, "Weig.", "Prog."},
        {"Animal's Udder Status {Right}", 1, "RFQ", false, "U", "R"},
        {"Animal's Udder Status {Left}", 1, "LFQ", false, "U", "L"},
        {"Recommendation code of the first-choice sire", 5, "RECO1", false, "Rec.", "1st"},
        {"Recommendation code of the second-choice sire", 5, "RECO2", false, "Rec.", "2nd"},
        {"Flock number of the dam", 5, "HRD", false, "Flock", "Dam"},
        {"Flock number of the progeny", 5, "PROGHRD", false, "Flock", "Prog."},
        {"Left ovary status", 5, "LO", false, "Left", "Ovary"},
        {"Left ovary follicle status", 5, "LOFOL", false, "Left", "Foll."},
        // One that reads like no other keeps its heading.
        {"Identity number of the dam", 14, "IDEN", false, "Identity", "Number Dam"},
    };
    std::vector<ApartHeading> headings;
    for (const Column& c : columns) {
        ApartHeading h{c.description, c.width, c.field, c.lineOneOnly, {}, {}};
        if (c.lineOneOnly) {
            h.line1 = fitHeadingLine(c.description, c.width);
            h.line2 = fitHeadingLine("Operator", c.width);
        } else {
            fitHeading(c.description, c.width, h.line1, h.line2);
        }
        headings.push_back(std::move(h));
    }
    headApart(headings);
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        EXPECT_EQ(headings[i].line1, columns[i].line1) << columns[i].description << " at " << columns[i].width;
        EXPECT_EQ(headings[i].line2, columns[i].line2) << columns[i].description << " at " << columns[i].width;
    }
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
