// The printed items of an ISO data dictionary: groups in name order, their
// items in item-number order with the codes their links name.
#include <gtest/gtest.h>

#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "reports/referencelistfixture.h"
#include "reports/reference/isodictionarylist.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// Builds small ISO dictionaries row by row and checks what PrintDataDictionaryTable previews for
// one of them. The fixture's helpers fill the dictionary, group and item tables, while the unit,
// type and user table rows that items link to are added in the test itself. Links are plain
// numbers, so an item shows a linked code only when a row with that number exists. The last test
// covers the calls that end without a preview.
const Date kIsoDictionaryToday = Date::fromYmd(2026, 12, 17);

class DataDictionaryTable : public ReferenceListTest {
protected:
    void addDictionary(std::uint32_t number, const char* code, const char* description)
    {
        add<dict::GDATA07A>([&](auto& r) {
            r.DICTNUMB = number;
            r.DICTCODE = code;
            r.DICTVER = "2.1";
            r.DICTDESC = description;
        });
    }
    void addGroup(std::uint32_t dictionary, std::uint16_t number, const char* name)
    {
        add<dict::GDATA07C>([&](auto& r) { r = {dictionary, number, name}; });
    }
    // Fills the row by position, so the values must follow the member order of GDATA07B. The fixed
    // ones print as length 4, resolution 1, maximum 99 and 1 in the O column; the links default to
    // 0, which prints blank.
    void addItem(std::uint32_t dictionary, std::uint32_t number, const char* item, const char* description,
                 std::uint16_t group, std::int32_t min = 0, std::uint16_t unit = 0, std::uint16_t type = 0,
                 std::uint32_t userTable = 0, const char* notes = "")
    {
        add<dict::GDATA07B>([&](auto& r) {
            r = {dictionary, number, item, description, group, 4, 1, min, 99, unit, 1, type, userTable, notes};
        });
    }
};

TEST_F(DataDictionaryTable, PrintsEachGroupsItemsInNumberOrderAndLeavesOutItemsWithoutAGroup)
{
    addDictionary(1, "ICAR", "Animal data");
    addDictionary(2, "OTHER", "");
    addGroup(1, 1, "Weights");
    addGroup(1, 2, "Births");
    // This group and its item belong to dictionary 2 and must stay out of the print of dictionary
    // 1.
    addGroup(2, 3, "Elsewhere");
    // One unit row fills two columns, the unit code and the formula, so item 10 shows both kg and
    // x/1000 through its link 5.
    add<dict::GDATA07D>([](auto& r) { r = {1, 5, "kg", "x/1000"}; });
    add<dict::GDATA07E>([](auto& r) { r = {1, 6, "NUM"}; });
    add<dict::GDATA07F>([](auto& r) { r = {1, 7, "000012", "Colours"}; });
    // Row numbers and item numbers run in opposite orders here: row 10 holds 00000020 and row 11
    // holds 00000010. The expected rows put 00000010 first, so the item number decides.
    addItem(1, 10, "00000020", "Weaning weight", 1, -40, 5, 6, 7, "At 100 days");
    addItem(1, 11, "00000010", "Birth weight", 1);
    addItem(1, 12, "00000030", "Birth date", 2, 0, 99);   // a unit that is gone prints blank
    addItem(1, 13, "00000040", "No group", 0);
    addItem(2, 14, "00000050", "Other dictionary", 3);

    EXPECT_EQ(PrintDataDictionaryTable(ctx(), host_, 1, kIsoDictionaryToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    EXPECT_EQ(bodyRows(doc.pages[0], 10, 30),
              (Rows{"ICAR | Data Dictionary - Data Item Definitions | 2.1 | 17/12/2026", "Animal data"}));
    // Of the first line's texts, the title in its larger font names the document.
    EXPECT_EQ(doc.title, "Data Dictionary - Data Item Definitions");
    // Births is group 2 but comes before Weights, group 1, because groups go by name. Each group
    // repeats the column headings. In the first item the 1 straight after 99 is the O column,
    // since unit and formula are blank; a minimum of 0 still prints.
    EXPECT_EQ(bodyRows(doc.pages[0], 30, 190),
              (Rows{"Table: | Births", "DD | R", "Number | DD Item Description | Len | Res | Minimum | Maximum | Unit Code | "
                                        "Formula | O | Field Type | Usr Tab | DD Item Notes",
                    "00000030 | Birth date | 4 | 1 | 0 | 99 | 1",
                    "Table: | Weights", "DD | R", "Number | DD Item Description | Len | Res | Minimum | Maximum | Unit Code | "
                                         "Formula | O | Field Type | Usr Tab | DD Item Notes",
                    "00000010 | Birth weight | 4 | 1 | 0 | 99 | 1",
                    "00000020 | Weaning weight | 4 | 1 | -40 | 99 | kg | x/1000 | 1 | NUM | 000012 | At 100 days"}));
}

TEST_F(DataDictionaryTable, NoDictionaryPrintsNothingAndOneThatIsNotThereIsTold)
{
    // Number 0 means no dictionary was chosen and ends silently. Number 9 has no row and brings up
    // the warning, so the single message counted below belongs to the second call.
    EXPECT_EQ(PrintDataDictionaryTable(ctx(), host_, 0, kIsoDictionaryToday), Response::Cancelled);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_EQ(PrintDataDictionaryTable(ctx(), host_, 9, kIsoDictionaryToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].caption, "Warning");
    // rfind from position 0 matches only at the start, so the text after the carriage return is
    // left open.
    EXPECT_EQ(port_.messages()[0].text.rfind("Unable to read Dictionary record:\r", 0), 0u);
}

}  // namespace
}  // namespace vlk::test
