// The ISO data dictionary's members and the item form's rules without windows.
#include <gtest/gtest.h>

#include "codes/isodictionary.h"
#include "common/flockfixture.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08C.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kItemNumberNotNumeric = "The DDI Number must be Numeric";

using namespace vlk::codes;
using namespace vlk::dict;

TEST(IsoDictionaryRules, ItemNumbersAndUserTableCodesTakeTheirLeadingZeros)
{
    // Blanks around the digits are cut, but one between them refuses the text. Length is judged
    // without surplus leading zeros: 012345678 has nine characters and becomes 12345678, while
    // 123456789 has nine digits that count and gives nothing.
    const std::pair<const char*, std::optional<std::string>> items[] = {
        {"123", "00000123"}, {" 7 ", "00000007"}, {"00000123", "00000123"}, {"12345678", "12345678"},
        {"012345678", "12345678"}, {"123456789", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt},
        {"-5", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto& [typed, stored] : items) EXPECT_EQ(itemNumberText(typed), stored) << typed;

    // Digits are filled up to six places. Other text is accepted too and just loses the blanks
    // around it, unlike an item number.
    const std::pair<const char*, const char*> codes[] = {{"7", "000007"}, {"12", "000012"}, {"000012", "000012"},
                                                         {" AB ", "AB"}};
    for (const auto& [typed, stored] : codes) EXPECT_EQ(userTableCodeText(typed), stored) << typed;
    // Blank text and zeros of either length shown mean that no user table is linked. One digit
    // other than 0 is enough to make it a code, as in 000010.
    for (const char* none : {"", "  ", "0", "000000"}) EXPECT_TRUE(noUserTable(none)) << none;
    for (const char* some : {"7", "000010", "A"}) EXPECT_FALSE(noUserTable(some)) << some;
}

// Writes through insertRecord with the form's members, so that numbering, padding and checks take
// part as they do for the form. After an insert the record stays in the table's shared buffer,
// where the tests read the number it was given.
class IsoDictionary : public FlockTest {
protected:
    std::uint32_t addDictionary(const std::string& code)
    {
        // The number is left cleared; insertRecord fills it in, and it is read back from the same
        // buffer afterwards.
        auto d = ctx().access<GDATA07A>();
        d->clear();
        d.rec().DICTCODE = code;
        d.rec().DICTVER = "1";
        EXPECT_EQ(insertRecord(ctx(), isoDictionaryMember(), WindowRights(nullptr, {})), 0);
        return d.rec().DICTNUMB;
    }
    // Returns the error code instead of expecting 0, because several tests want a refusal. The
    // record comes by value, so the caller's own copy keeps its text as typed and can be used
    // again.
    template <typename Table>
    int insert(const FormMember& member, typename Table::Record record)
    {
        auto t = ctx().access<Table>();
        t->clear();
        t.rec() = std::move(record);
        return insertRecord(ctx(), member, WindowRights(nullptr, {}));
    }
    // Removes through the relation manager and not the table itself, so the rules between tables
    // apply: a record in use is refused, and dependent rows go with their owner. The row must be
    // fetched first, as remove works on the current record.
    int removeRow(const TableDecl& table, std::int64_t rowid)
    {
        auto& t = ctx().manager(table);
        EXPECT_EQ(t.fetchRowid(rowid), 0);
        return ctx().relation(table).remove();
    }
};

TEST_F(IsoDictionary, NumbersContinueAcrossDictionariesAndCodesAreFoundOnlyInTheirOwn)
{
    const std::uint32_t first = addDictionary("ONE");
    const std::uint32_t second = addDictionary("TWO");
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // These three take the group numbers 1, 2 and 3. Their own number is passed as 0 and filled in
    // by the insert.
    for (const char* name : {"Header", "Animal", "Event"})
        ASSERT_EQ(insert<GDATA07C>(isoTableGroupMember(), {first, 0, name}), 0);
    ASSERT_EQ(insert<GDATA07C>(isoTableGroupMember(), {second, 0, "Header"}), 0);
    // Numbering runs on over the whole table: the second dictionary's first group gets 4, not 1.
    EXPECT_EQ(ctx().access<GDATA07C>().rec().DDTGNUMB, 4);
    // The same name twice in one dictionary is refused by its key.
    EXPECT_NE(insert<GDATA07C>(isoTableGroupMember(), {second, 0, "Header"}), 0);

    ASSERT_EQ(insert<GDATA07D>(isoUnitMember(), {second, 0, "kg", "x/1000"}), 0);
    ASSERT_EQ(insert<GDATA07F>(isoUserTableMember(), {second, 0, "7", "Colours"}), 0);
    // The code was typed as 7; the member stored it with its six digits.
    EXPECT_EQ(std::string(clip(ctx().access<GDATA07F>().rec().UTCODE)), "000007");

    // The blanks after the name do not keep it from being found. The number 4 below shows that
    // this is the second dictionary's Header and not the first's, which has number 1.
    const auto header = findLinked(ctx(), ItemLink::TableGroup, second, "Header  ");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->number, 4u);
    EXPECT_FALSE(findLinked(ctx(), ItemLink::TableGroup, second, "Animal"));   // only in the first
    EXPECT_FALSE(findLinked(ctx(), ItemLink::Unit, first, "kg"));
    const auto unit = findLinked(ctx(), ItemLink::Unit, second, "KG");   // keys ignore case
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->detail, "x/1000");
    // The typed code is filled up before the search, so 7 finds 000007.
    const auto colours = findLinked(ctx(), ItemLink::UserTable, second, "7");
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->code, "000007");
    EXPECT_EQ(colours->detail, "Colours");
    EXPECT_EQ(linkedByNumber(ctx(), ItemLink::UserTable, colours->number)->code, "000007");
    // 0 stands for no link and 99 has no record; both give an empty result, so a caller must test
    // it before use.
    EXPECT_FALSE(linkedByNumber(ctx(), ItemLink::Unit, 0));
    EXPECT_FALSE(linkedByNumber(ctx(), ItemLink::FieldType, 99));

    const auto heading = dictionaryHeading(ctx(), second);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->code, "TWO");
    EXPECT_FALSE(dictionaryHeading(ctx(), 0));
}

// A user table the data set refuses keeps its code as typed, and is stored
// with its six digits when OK is pressed again.
TEST_F(IsoDictionary, ARefusedUserTableKeepsItsCodeAsTypedForOkAgain)
{
    const std::uint32_t dictionary = addDictionary("ONE");
    auto t = ctx().access<GDATA07F>();
    t->clear();
    // The values go in as dictionary, own number, code and description, with the number left at 0
    // for the insert to fill.
    t.rec() = {dictionary, 0, "7", "Colours"};
    refuseMemberThenRetry(ctx(), port_, isoUserTableMember());
    const auto colours = findLinked(ctx(), ItemLink::UserTable, dictionary, "7");
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->code, "000007");

    // Reads the stored row again, so that what follows is a change to an existing record and not
    // another insert.
    ASSERT_EQ(t->fetchRowid(t->currentRowid()), 0);
    // This must be a copy made before the code is changed: t.rec() is the buffer being edited, and
    // a reference to it would show the new value as the old one.
    GDUSR::Record asRead = t.rec();
    t.rec().UTCODE = "8";
    refuseMemberThenRetry(ctx(), port_, isoUserTableMember(), &asRead);
    EXPECT_TRUE(findLinked(ctx(), ItemLink::UserTable, dictionary, "000008"));
}

TEST_F(IsoDictionary, TheRelationsKeepWhatIsInUseAndAUserTableTakesItsCodeRowsWithIt)
{
    const std::uint32_t dict = addDictionary("ONE");
    const std::uint32_t empty = addDictionary("EMPTY");
    // A record of a dictionary that is not there is refused.
    EXPECT_NE(insert<GDATA07C>(isoTableGroupMember(), {99, 0, "Orphan"}), 0);
    ASSERT_EQ(insert<GDATA07D>(isoUnitMember(), {dict, 0, "kg", ""}), 0);
    // Noted now, because the removal further down fetches the unit again by its row.
    const std::int64_t unit = ctx().access<GDATA07D>()->currentRowid();
    const std::uint16_t unitNumber = ctx().access<GDATA07D>().rec().DDUDNUMB;
    ASSERT_EQ(insert<GDATA07F>(isoUserTableMember(), {dict, 0, "1", "Unused"}), 0);
    const std::int64_t userTable = ctx().access<GDATA07F>()->currentRowid();
    {
        // Written directly to the table, without a form member. The row is tied to the user table
        // by the number still in that table's buffer from the insert above.
        auto links = ctx().access<GDATA08C>();
        links->clear();
        links.rec().DDUTNUMB = ctx().access<GDATA07F>().rec().DDUTNUMB;
        links.rec().USERCODE = "000001";
        ASSERT_EQ(links->insert(), 0);
    }
    // Just the unit link is set, so the unit is the one record that this item keeps in use.
    GDITM::Record item;
    item.DICTNUMB = dict;
    item.DDINUMB = "00000001";
    item.DDUDNUMB = unitNumber;
    ASSERT_EQ(insert<GDATA07B>(isoItemMember(), item), 0);
    EXPECT_EQ(ctx().access<GDATA07B>().rec().DDINUMBER, 1u);

    EXPECT_NE(removeRow(GDATA07D::decl(), unit), 0);   // an item uses it
    auto dictionaries = ctx().access<GDATA07A>();
    dictionaries->clear();
    dictionaries.rec().DICTNUMB = dict;
    ASSERT_EQ(dictionaries->fetch(GDDIC::DICTNUMBK), 0);
    // The dictionary still holds its unit, user table and item, so its removal is refused.
    EXPECT_NE(removeRow(GDATA07A::decl(), dictionaries->currentRowid()), 0);

    // No item links to this user table, so it may go, and the code row that hangs on it goes too.
    EXPECT_EQ(removeRow(GDATA07F::decl(), userTable), 0);
    EXPECT_EQ(ctx().access<GDATA08C>()->recordCount(), 0);

    // The other dictionary holds nothing and can be removed, which shows that the refusal above
    // came from the contents.
    dictionaries.rec().DICTNUMB = empty;
    ASSERT_EQ(dictionaries->fetch(GDDIC::DICTNUMBK), 0);
    EXPECT_EQ(removeRow(GDATA07A::decl(), dictionaries->currentRowid()), 0);
}

// The item's number is checked at its write: digits get their eight, other
// text is refused with its warning and nothing is written; the same number
// is refused twice in one dictionary and taken in another.
TEST_F(IsoDictionary, AnItemIsWrittenOnlyWithANumericNumberUniqueInItsDictionary)
{
    const std::uint32_t first = addDictionary("ONE");
    const std::uint32_t second = addDictionary("TWO");
    GDITM::Record item;
    item.DICTNUMB = first;
    item.DDINUMB = "12x";
    // The number is checked before the write, so the warning is shown and the table stays empty.
    EXPECT_NE(insert<GDATA07B>(isoItemMember(), item), 0);
    EXPECT_EQ(port_.lastMessage().text, kItemNumberNotNumeric);
    EXPECT_EQ(ctx().access<GDATA07B>()->recordCount(), 0);
    item.DDINUMB = "123";
    ASSERT_EQ(insert<GDATA07B>(isoItemMember(), item), 0);
    EXPECT_EQ(std::string(clip(ctx().access<GDATA07B>().rec().DDINUMB)), "00000123");
    // insert took a copy, so item still says 123. It is filled up again to 00000123 and then meets
    // the row already stored.
    EXPECT_NE(insert<GDATA07B>(isoItemMember(), item), 0);
    // The dictionary is part of the unique key, so changing it alone is enough for the same number
    // to be accepted.
    item.DICTNUMB = second;
    EXPECT_EQ(insert<GDATA07B>(isoItemMember(), item), 0);
    EXPECT_EQ(ctx().access<GDATA07B>()->recordCount(), 2);
}

}  // namespace
}  // namespace vlk::test
