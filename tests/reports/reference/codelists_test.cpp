// The code lists: system codes a category to a page under the category's
// title, breeds by species and code, user codes a category to a page, and
// one dictionary's user tables with their code links.
#include <gtest/gtest.h>

#include <set>

#include "common/codes/codes.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08C.h"
#include "dictionary/generated/GUSER01A.h"
#include "reports/reference/codelists.h"
#include "reports/referencelistfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// A fixed day, which the expected footer below spells out as 17/12/2026.
const Date kCodeListsToday = Date::fromYmd(2026, 12, 17);

// The helpers add one row each and set only the fields these lists need. System codes and breeds
// are already seeded, so a test either reads the seed, empties the table first, or adds to it.
class CodeLists : public ReferenceListTest {
protected:
    // The number is the code's internal one, by which other tables refer to it. It has no part in
    // the printing order.
    void addSystemCode(std::uint16_t number, const char* category, const char* breed, const char* code,
                       const char* description)
    {
        add<dict::GDATA02A>([&](auto& r) {
            r.SCNUMBER = number;
            r.CATEGORY = category;
            r.BRDCODE = breed;
            r.SYSCODE = code;
            r.SCDESCRIP = description;
        });
    }
    void addUserCode(std::uint16_t number, const char* category, const char* code, const char* description)
    {
        add<dict::GUSER01A>([&](auto& r) {
            r.UCNUMBER = number;
            r.CATEGORY = category;
            r.USERCODE = code;
            r.UCDESCRIP = description;
        });
    }
    void addDictionary(std::uint32_t number, const char* code)
    {
        add<dict::GDATA07A>([&](auto& r) {
            r.DICTNUMB = number;
            r.DICTCODE = code;
            r.DICTVER = "1";
        });
    }
    // A table belongs to a dictionary by the first number and is known to its links by the second.
    // The code is given as plain digits and prints filled to six: "12" as 000012.
    void addUserTable(std::uint32_t dictionary, std::uint32_t number, const char* code, const char* description)
    {
        add<dict::GDATA07F>([&](auto& r) {
            r.DICTNUMB = dictionary;
            r.DDUTNUMB = number;
            r.UTCODE = code;
            r.UTDESC = description;
        });
    }
    // A link joins a code of ours to theirs. It keeps its own category, breed and code, and refers
    // to the system code by internal number, so it can exist without that system code. The breed
    // is fixed at 000, as no test here varies it.
    void addLink(std::uint32_t table, const char* category, const char* code, std::uint32_t systemCode,
                 const char* theirCode, const char* theirDescription)
    {
        add<dict::GDATA08C>([&](auto& r) {
            r.DDUTNUMB = table;
            r.PRXCATEG = category;
            r.PRXBRDCODE = "000";
            r.PRXCODE = code;
            r.PRXSCNUMB = systemCode;
            r.USERCODE = theirCode;
            r.UCDESC = theirDescription;
        });
    }
};

// Nothing is added: the test reads the seeded codes and works out what to expect from the pages
// themselves.
TEST_F(CodeLists, SeededSystemCodesPrintACategoryToAPageUnderItsTitle)
{
    EXPECT_EQ(PrintSystemCodes(ctx(), host_, kCodeListsToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintSystemCodes");
    const PageDocument& doc = previewed();

    std::vector<std::string> categories;   // one per page, as the headers name them
    std::size_t codes = 0;
    for (std::size_t p = 0; p < doc.pageCount(); ++p) {
        const Page& page = doc.pages[p];
        const Rows header = bodyRows(page, 19, 20);
        ASSERT_EQ(header.size(), 1u) << p;
        // The category is the header's text up to the first blank, as in "GENC | - | Gender
        // Codes".
        const std::string category = header[0].substr(0, header[0].find(' '));
        EXPECT_EQ(header[0], category + " | - | " + common::GETSYSTEMCODECATDESCRIPTION(category)) << p;
        // A category may run over several pages, so a page that repeats the last category adds
        // nothing.
        if (categories.empty() || categories.back() != category) categories.push_back(category);
        // Every printed code has one internal number in this column. Added up over the pages, they
        // must equal the table's record count below, so no code is left out or printed twice.
        codes += columnAt(page, 21).size();   // the internal numbers
        EXPECT_NE(findText(page, std::to_string(p + 1)), nullptr) << p;
    }
    // Each category once, in key order: no page holds two.
    EXPECT_TRUE(std::is_sorted(categories.begin(), categories.end()));
    EXPECT_EQ(std::set<std::string>(categories.begin(), categories.end()).size(), categories.size());
    // The number of categories in the seed; a category added there changes it.
    EXPECT_EQ(categories.size(), 36u);
    EXPECT_EQ(static_cast<std::int64_t>(codes), ctx().access<dict::GDATA02A>()->recordCount());
}

// The five codes go in against their printing order: sorted by category, breed and code, the
// internal numbers come out as 1, 2, 3, 4, 5.
TEST_F(CodeLists, SystemCodeBreedsAreRuledOffAndAMissingBreedLeavesTheSpeciesBlank)
{
    // With the seeded codes gone, the rows and rules on each page can be given in full.
    empty<dict::GDATA02A>();
    addSystemCode(4, "GENC", "000", "001", "Female");
    // No breed has the code ZZZ. The code must still print, and its row ends after the
    // description, one cell short of its neighbours.
    addSystemCode(3, "COLC", "ZZZ", "001", "Of no breed");
    addSystemCode(2, "COLC", "AFO", "000", "Breed standard colour");
    addSystemCode(1, "COLC", "000", "001", "Black");
    // A category without a title still gets a page of its own, under the text for unknown
    // categories.
    addSystemCode(5, "QQQQ", "000", "001", "Odd");
    PrintSystemCodes(ctx(), host_, kCodeListsToday);

    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);
    // The range takes in the title above and the footer below, so this is the whole first page.
    // The last cell is the species, found through the breed: AFO gives 021.
    EXPECT_EQ(bodyRows(doc.pages[0], 11, 300),
              (Rows{"System Code Definition", "COLC | - | Colour Codes", "Int No | Breed | Code | Description | Specie",
                    "1 | 000 | 001 | Black | 000", "2 | AFO | 000 | Breed standard colour | 021",
                    "3 | ZZZ | 001 | Of no breed", "17/12/2026 | Page: | 1"}));
    // Under the header, and after the last code of each of the three breeds.
    EXPECT_EQ(ruleHeights(doc.pages[0]), (std::vector<double>{29, 35, 41, 47}));
    EXPECT_EQ(bodyRows(doc.pages[1], 19, 20), Rows{"GENC | - | Gender Codes"});
    EXPECT_EQ(bodyRows(doc.pages[1], 30, 270), Rows{"4 | 000 | 001 | Female | 000"});
    EXPECT_EQ(bodyRows(doc.pages[2], 19, 20), Rows{"QQQQ | - | Unrecognisable Catagory"});
    EXPECT_NE(findText(doc.pages[2], "3"), nullptr);   // page numbering runs on
}

// ZZZ of species 003 must come before AAB of species 021, which shows that the species sorts
// first; AAB must then come before the seeded AFO of its own species.
TEST_F(CodeLists, BreedsPrintBySpeciesThenBreedCodeWhateverOrderTheyWereAddedIn)
{
    add<dict::GDATA01A>([](auto& r) {
        r.BRDCODE = "ZZZ";
        r.ICARBRDCODE = "ZZ1";
        r.BREEDNAME = "Test goat";
        r.SPECIECODE = "003";
    });
    add<dict::GDATA01A>([](auto& r) {
        r.BRDCODE = "AAB";
        r.BREEDNAME = "Added later";
        r.SPECIECODE = "021";
    });
    EXPECT_EQ(PrintBreedCodes(ctx(), host_, kCodeListsToday), Response::Completed);

    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Rows body = bodyRows(doc.pages[0], 25, 270);
    // The seeded breeds and the two added here; a breed added to the seed changes this count.
    ASSERT_EQ(body.size(), 47u);
    EXPECT_EQ(body[0], "000 | 000 | 000 | All Breeds");
    EXPECT_EQ(body[1], "UNK | UNK | 000 | Unknown or Mixed Breed");
    EXPECT_EQ(body[2], "ZZZ | ZZ1 | 003 | Test goat");
    EXPECT_EQ(body[3], "AAB | 021 | Added later");   // no ICAR code
    EXPECT_EQ(body[4], "AFO | AFO | 021 | Afrino");
    EXPECT_EQ(bodyRows(doc.pages[0], 20, 25), Rows{"SA Code | ICAR | Specie | Breed Name"});
}

// Codes are added out of order, and "wia" differs from "WIA" only in case. Case does not decide
// the page order, as "wia" stands before "XYZ", but it does keep the two apart: "wia" has its own
// page and no title.
TEST_F(CodeLists, UserCodesPrintACategoryToAPageAndOnlyExactCategoriesHaveTitles)
{
    addUserCode(1, "WIA", "002", "Sold");
    addUserCode(2, "WIA", "001", "In the camp");
    addUserCode(3, "ATT", "001", "Check feet");
    addUserCode(4, "XYZ", "001", "Odd one");
    addUserCode(5, "wia", "003", "Lower case");
    EXPECT_EQ(PrintUserCodes(ctx(), host_, kCodeListsToday), Response::Completed);

    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 4u);
    const std::vector<Rows> expected{
        {"ATT | User Attention Codes", "Code | Description", "001 | Check feet"},
        {"WIA | Where-is-Animal Codes", "Code | Description", "001 | In the camp", "002 | Sold"},
        {"wia | Unrecognisable Catagory", "Code | Description", "003 | Lower case"},
        {"XYZ | Unrecognisable Catagory", "Code | Description", "001 | Odd one"},
    };
    for (std::size_t p = 0; p < expected.size(); ++p) {
        // This range leaves out the list's title, which is looked for separately below.
        EXPECT_EQ(bodyRows(doc.pages[p], 19, 270), expected[p]) << p;
        EXPECT_NE(findText(doc.pages[p], "User Codes"), nullptr) << p;
    }
}

TEST_F(CodeLists, UserCodeCategoryTitles)
{
    // The match is on the exact category: "UTS" has a title and "Uts" has none.
    EXPECT_EQ(userCodeCategoryTitle("CR4"), "Classification Rating Codes - 4th Character");
    EXPECT_EQ(userCodeCategoryTitle("UTS"), "Uterus Status Codes");
    EXPECT_EQ(userCodeCategoryTitle("Uts"), "Unrecognisable Catagory");
    EXPECT_EQ(userCodeCategoryTitle(""), "Unrecognisable Catagory");
}

TEST_F(CodeLists, UserTableCodesPrintOneDictionarysTablesATableToAPageWithTheirLinks)
{
    // The internal number is looked up, not written in, as it comes from the seed. Whatever the
    // variable is called, this is the gender code 001, which prints as Female.
    const auto black = codeNumber("GENC", "001");
    addDictionary(1, "ICAR");
    addDictionary(2, "OTHER");
    addUserTable(1, 10, "12", "Genders");
    addUserTable(1, 11, "3", "Without links");
    addUserTable(2, 20, "1", "Of the other dictionary");
    // No system code has this number, so the description column stays empty and only the link's
    // own description prints. It is added before code 001 but must print after it.
    addLink(10, "GENC", "002", 60000, "", "No system code");
    addLink(10, "GENC", "001", black, "7", "Ewe");
    // This links to the same system code from the other dictionary's table, so it would show if
    // the print chose links by code alone.
    addLink(20, "GENC", "001", black, "9", "Not printed");
    EXPECT_EQ(PrintUserTableCodes(ctx(), host_, 1, kCodeListsToday), Response::Completed);

    const PageDocument& doc = previewed();
    // Tables 10 and 11 only. 000012 comes before 000003, so the pages do not go by the numeric
    // value of the table codes.
    ASSERT_EQ(doc.pageCount(), 2u);
    // Their code is filled with zeros like the table's, "7" to 000007, but the link without a code
    // shows no cell and no zeros.
    EXPECT_EQ(bodyRows(doc.pages[0], 11, 270),
              (Rows{"User Table Code Definition", "000012 | - | Genders", "TORVAN | S.A.E. AfiKim",
                    "Category | Breed | Code | Description | Code | Description",
                    "GENC | 000 | 001 | Female | 000007 | Ewe",
                    "GENC | 000 | 002 | No system code"}));
    EXPECT_NE(findText(doc.pages[0], "Page .:"), nullptr);
    // A table without links prints its page with one empty line, ruled off.
    EXPECT_EQ(bodyRows(doc.pages[1], 17, 18), Rows{"000003 | - | Without links"});
    EXPECT_EQ(bodyRows(doc.pages[1], 30, 270), Rows{});
    EXPECT_DOUBLE_EQ(ruleHeights(doc.pages[1]).back(), 35);
}

// The table names dictionary 5, which was never added. The dictionary must be found first, so a
// table left behind is not enough to start a print.
TEST_F(CodeLists, UserTablesOfADictionaryThatIsNotThereDoNotPrint)
{
    addUserTable(5, 50, "1", "Left behind");
    expectNoRecords(PrintUserTableCodes(ctx(), host_, 5, kCodeListsToday));
}

}  // namespace
}  // namespace vlk::test
