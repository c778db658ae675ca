// The definition lists: the classification and BLUP traits a breed to a page,
// and the marked tables of the report catalogue a table to a page with their
// fields in the order of their descriptions.
#include <gtest/gtest.h>

#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "reports/reference/definitionlists.h"
#include "reports/referencelistfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// A fixed day, which the footer of the table definitions spells out as 17/12/2026.
const Date kDefinitionListsToday = Date::fromYmd(2026, 12, 17);

// The helpers fill the fields the tests do not vary with constants, so expected rows differ only
// in number, order and description. The breeds are seeded, which is where the names Afrino and
// Unknown or Mixed Breed come from.
class DefinitionLists : public ReferenceListTest {
protected:
    // A trait prints on two lines: the first ends in the low text, first ideal, minimum and
    // picture, the second in the high text, second ideal and maximum. The number is text and
    // prints filled to eight digits, "2" as 00000002.
    void addClassificationTrait(const char* breed, const std::string& number, std::uint16_t sequence,
                                const std::string& description)
    {
        add<dict::GDATA04A>([&](auto& r) {
            r.BRDCODE = breed;
            r.TRAITNUMB = number;
            r.TRAITSEQNO = sequence;
            r.TRAITDESC = description;
            // The help text carries the description, so a trait's second line can be matched to
            // its first.
            r.TRAITHELP = "Help " + description;
            r.TRAITPROMPT = "Prompt";
            r.TRAITHEAD = "Head";
            r.TRAITLOW = "Short";
            r.TRIATHIGH = "Long";
            r.TRAITIDEAL1 = 5;
            r.TRAITIDEAL2 = 6;
            r.TRAITMIN = 1;
            r.TRAITMAX = 9;
            r.TRAITPICT = "n1";
        });
    }
    // Prompt, column heading and help are left unset, so the printed row goes straight from the
    // description to the picture although the heading names those columns.
    void addBlupTrait(const char* breed, const char* number, std::uint16_t sequence, const char* description)
    {
        add<dict::GDATA04B>([&](auto& r) {
            r.BRDCODE = breed;
            r.TRAITNUMB = number;
            r.TRAITSEQNO = sequence;
            r.TRAITGENDER = "F";
            r.TRAITDESC = description;
            r.TRAITPICTURE = "n-4.1";
            r.TRAITPOS = "+";
            r.TRAITNEG = "-";
        });
    }
    // Only a table marked 1 is printed. The prefix is the first two letters of the name, so ATABLE
    // shows AT.
    void addCatalogueTable(std::uint32_t number, const char* name, const char* description, std::uint8_t marked)
    {
        add<dict::GDATA00C>([&](auto& r) {
            r.TABNUMB = number;
            r.TABNAME = name;
            r.TABPREFIX = std::string(name).substr(0, 2);
            r.TABDESC = description;
            r.TABSELECT = marked;
        });
    }
    // The second heading line and the related fields are left unset and give no cells.
    void addCatalogueField(std::uint32_t table, std::uint32_t number, const char* name, const char* description)
    {
        add<dict::GDATA00D>([&](auto& r) {
            r.TABNUMB = table;
            r.FLDNUMB = number;
            r.FLDNAME = name;
            r.DESCRIPTION = description;
            r.FLDTYPE = "N";
            r.FIELDTYPE = "Number";
            r.FLDSTATUS = "R";
            r.SUMAVGFLD = "S";
            r.PICTURE = "n6";
            r.PRTWIDTH = 6;
            r.HEADLINE1 = "Head 1";
            // Built from the full name, so a long name can be read here even where the name column
            // cuts it.
            r.PREFIXFIELD = std::string("PX:") + name;
        });
    }
};

// Within AFO the trait numbers run against the sequence: trait 2 has sequence 1 and must print
// first. An order by trait number would turn the two round.
TEST_F(DefinitionLists, ClassificationTraitsPrintABreedToAPageInSequenceOrder)
{
    addClassificationTrait("UNK", "20", 2, "Rump width");
    addClassificationTrait("AFO", "1", 2, "Body length");
    addClassificationTrait("AFO", "2", 1, "Stature");
    // A breed that is not in the breed table still gets its page, with the code and no name.
    addClassificationTrait("ZZZ", "30", 1, "Of no breed");
    EXPECT_EQ(PrintClassificationTraits(ctx(), host_, kDefinitionListsToday), Response::Completed);

    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    EXPECT_EQ(bodyRows(doc.pages[0], 10, 270),
              (Rows{"Linear Classification Trait Definitions", "Breed .: | AFO | Afrino",
                    "Seq. No | Trait Iden. | Description | Prompt Text | Low | 1st Lact | Min | Picture",
                    "Help & Tool Tips | Column Heading | High | 2+ Lact | Max",
                    "1 | 00000002 | Stature | Prompt | Short | 5 | 1 | n1",
                    "Help Stature | Head | Long | 6 | 9",
                    "2 | 00000001 | Body length | Prompt | Short | 5 | 1 | n1",
                    "Help Body length | Head | Long | 6 | 9"}));
    EXPECT_EQ(bodyRows(doc.pages[1], 16, 17), Rows{"Breed .: | UNK | Unknown or Mixed Breed"});
    EXPECT_EQ(bodyRows(doc.pages[2], 16, 17), Rows{"Breed .: | ZZZ"});   // no breed of that code
    EXPECT_NE(findText(doc.pages[2], "00000030"), nullptr);
}

TEST_F(DefinitionLists, AClassificationBreedThatRunsOverContinuesUnderTheTitleAlone)
{
    // All thirty traits belong to one breed, so only the height of the page can cause a break.
    for (int i = 1; i <= 30; ++i) addClassificationTrait("AFO", std::to_string(i), static_cast<std::uint16_t>(i), "T");
    PrintClassificationTraits(ctx(), host_, kDefinitionListsToday);

    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    // The body runs from 16 to 270: the breed's 14 mm header, then 26 traits of 9 mm.
    EXPECT_EQ(columnAt(doc.pages[0], 11).size(), 26u);
    const Page& second = doc.pages[1];
    // Four traits are left for this page. A 27th on the first would have ended at 16 + 14 + 27 x 9
    // = 273, past the 270 limit.
    EXPECT_NE(findText(second, "Linear Classification Trait Definitions"), nullptr);
    EXPECT_EQ(findText(second, "Breed .:"), nullptr);
    EXPECT_EQ(findText(second, "Seq. No"), nullptr);
    // The first trait stands at 16, where the breed's header stood on the page before, so no gap
    // is left for it.
    EXPECT_EQ(bodyRows(second, 16, 17), Rows{"27 | 00000027 | T | Prompt | Short | 5 | 1 | n1"});
}

// As with the classification traits, number and sequence disagree: trait 4 has sequence 1 and
// prints before trait 3. The order of the breeds is also the reverse of the order they are added
// in.
TEST_F(DefinitionLists, BlupTraitsPrintABreedToAPageNamedInThePageHeader)
{
    addBlupTrait("UNK", "5", 1, "Weaning weight");
    addBlupTrait("AFO", "3", 2, "Fleece weight");
    addBlupTrait("AFO", "4", 1, "Birth weight");
    EXPECT_EQ(PrintRSABlupTraits(ctx(), host_, kDefinitionListsToday), Response::Completed);

    const PageDocument& doc = previewed();
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(bodyRows(doc.pages[0], 25, 190),
              (Rows{"Breed .: | AFO | Afrino",
                    "Seq. No | Trait Iden. | Gen | Description | Prompt Text | Column Heading | Help & Tool Tips | "
                    "Picture | Pos | Neg",
                    "1 | 00000004 | F | Birth weight | n-4.1 | + | -",
                    "2 | 00000003 | F | Fleece weight | n-4.1 | + | -"}));
    EXPECT_EQ(bodyRows(doc.pages[1], 25, 26), Rows{"Breed .: | UNK | Unknown or Mixed Breed"});
    EXPECT_NE(findText(doc.pages[1], "Page:"), nullptr);
    // The page number stands just below the range read above, which ends at 190, and so is not
    // among those rows.
    EXPECT_EQ(findText(doc.pages[1], "Page:")->y, 191);
}

TEST_F(DefinitionLists, MarkedTablesPrintATableToAPageByNameWithFieldsByDescription)
{
    // The catalogue a new installation starts with emptied: only these tables.
    empty<dict::GDATA00D>();
    empty<dict::GDATA00C>();
    // The numbers run against the names, so pages by name come as tables 2, 3 and 1.
    addCatalogueTable(1, "ZTABLE", "Last by name", 1);
    addCatalogueTable(2, "ATABLE", "First by name", 1);
    // A marked table prints its page even without fields.
    addCatalogueTable(3, "MTABLE", "Without fields", 1);
    // Its one field, added below, must not show up on any page.
    addCatalogueTable(4, "BTABLE", "Not marked", 0);
    // Sixteen capitals are wider than the room before the description.
    addCatalogueField(2, 21, "ANIMLACTNUMBMATDATETIME", "Zeta comes last");
    // Field 22 must print before field 21, as the descriptions decide and neither the numbers nor
    // the names do.
    addCatalogueField(2, 22, "SHORT", "Alpha comes first");
    addCatalogueField(1, 11, "ONLY", "The one field");
    addCatalogueField(4, 41, "NEVER", "Of an unmarked table");
    EXPECT_EQ(PrintTableDefinitions(ctx(), host_, kDefinitionListsToday), Response::Completed);

    const PageDocument& doc = previewed();
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    ASSERT_EQ(doc.pageCount(), 3u);
    // Each field takes two lines. The long name is cut to its first 16 characters,
    // ANIMLACTNUMBMATD, while the second line shows it whole behind the prefix.
    EXPECT_EQ(bodyRows(doc.pages[0], 22, 200),
              (Rows{"ATABLE | AT | First by name | 2",
                    "Field Name | Field Description | Heading Line 1 | Heading Line 2 | Field Number",
                    "Field Type | FT | FS | SA | Picture | Width | Table Prefix & Field Name | Related Table Prefix & "
                    "Field Name | Related Table Prefix & Field Name of Export Field",
                    "SHORT | Alpha comes first | Head 1 | 22", "Number | N | R | S | n6 | 6 | PX:SHORT",
                    "ANIMLACTNUMBMATD | Zeta comes last | Head 1 | 21",
                    "Number | N | R | S | n6 | 6 | PX:ANIMLACTNUMBMATDATETIME", "17/12/2026 | Page .: | 1"}));
    // The band stands 7 mm from the paper's edge.
    EXPECT_EQ(findText(doc.pages[0], "SHORT")->x, 7);
    EXPECT_EQ(bodyRows(doc.pages[1], 22, 23), Rows{"MTABLE | MT | Without fields | 3"});
    EXPECT_EQ(bodyRows(doc.pages[2], 22, 23), Rows{"ZTABLE | ZT | Last by name | 1"});
    EXPECT_EQ(countText(doc, "NEVER"), 0);
}

}  // namespace
}  // namespace vlk::test
