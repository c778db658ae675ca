// Copying one ISO data dictionary's contents into another: the destination
// chosen by code and version, the records copied under new numbers and the
// items re-pointed, the destination's old contents replaced in the same
// transaction, and a refused copy that changes nothing.
#include <gtest/gtest.h>

#include "codes/isocopy.h"
#include "codes/isodictionaryfixture.h"
#include "runtime/fixedstring.h"

namespace vlk::test {
namespace {

using namespace vlk::codes;
using namespace vlk::dict;

// Copies small hand-made dictionaries with copyDictionary and reads the result back by name or
// code, because each copied record takes a new number. The lookup helpers clear a record, fill its
// key fields and fetch by that key. The tests then compare what the helpers return for the source
// and for the destination. source() builds the dictionary that the copying tests start from, with
// the add helpers of the base fixture, whose numbers come from one shared counter. So a link that
// still carries the source's number cannot match a destination record by chance.
class DictionaryCopy : public IsoDictionaryTest {
protected:
    // Returns the record by value, so the source's item and its copy can be held and compared side
    // by side. A miss fails the test but does not stop it.
    GDITM::Record item(std::uint32_t dict, const std::string& number)
    {
        auto t = ctx().access<GDATA07B>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().DDINUMB = number;
        EXPECT_EQ(t->fetch(GDITM::DICTDDINUMBK), 0) << number;
        return t.rec();
    }
    // Gives 0 when the dictionary has no group of that name. The fixture's numbers start at 101,
    // so 0 cannot be mistaken for a stored one, and the tests use it as "not there".
    std::uint16_t groupNumber(std::uint32_t dict, const std::string& name)
    {
        auto t = ctx().access<GDATA07C>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().TABLEGROUP = name;
        return t->fetch(GDTGR::DICTNUMBTABGROUPK) == 0 ? t.rec().DDTGNUMB : 0;
    }
    std::uint16_t unitNumber(std::uint32_t dict, const std::string& code)
    {
        auto t = ctx().access<GDATA07D>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().UNITCODE = code;
        return t->fetch(GDUNT::DICTNUMBUNITCODEK) == 0 ? t.rec().DDUDNUMB : 0;
    }
    std::uint16_t typeNumber(std::uint32_t dict, const std::string& code)
    {
        auto t = ctx().access<GDATA07E>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().TYPECODE = code;
        return t->fetch(GDTYP::DICTNUMBTYPECODEK) == 0 ? t.rec().DDFTNUMB : 0;
    }
    // As the other lookups, but 32 bits wide, since user table numbers are wider than those of
    // groups, units and types.
    std::uint32_t userTableNumber(std::uint32_t dict, const std::string& code)
    {
        auto t = ctx().access<GDATA07F>();
        t->clear();
        t.rec().DICTNUMB = dict;
        t.rec().UTCODE = code;
        return t->fetch(GDUSR::DICTNUMBUTCODEK) == 0 ? t.rec().DDUTNUMB : 0;
    }

    // A source with one of each kind, one item linked to all four and one to none.
    std::uint32_t source()
    {
        const std::uint32_t a = addDictionary("ABC", "1", "Source");
        // Braces evaluate from left to right, so on a new fixture the dictionary gets 101, Header
        // 102, KG 103, NUM 104 and the user table 105. Animal then gets 106 and the two items 107
        // and 108.
        ItemLinks links{addGroup(a, "Header"), addUnit(a, "KG", "x*1"), addType(a, "NUM"),
                        addUserTable(a, "000001")};
        // No item links to Animal, so finding it in the destination shows that groups are copied
        // for their own sake and not just along with an item.
        addGroup(a, "Animal");
        addItem(a, "00000001", "Weight", 6, links);
        addItem(a, "00000002", "Free text", 20);
        return a;
    }
};

TEST_F(DictionaryCopy, FindsTheDestinationByCodeAndVersion)
{
    const std::uint32_t a = addDictionary("ABC", "1", "Source");
    const std::uint32_t b = addDictionary("ABC", "2", "Second version");
    // The number must be 0 for each outcome but Found. The last two rows differ in the version
    // alone, so the code by itself does not decide which dictionary is meant.
    struct Case {
        const char* code;
        const char* version;
        Destination::Outcome outcome;
        std::uint32_t number;
    } cases[] = {
        {"", "2", Destination::Outcome::Blank, 0},
        {"ABC", "3", Destination::Outcome::Missing, 0},
        {"ABC", "1", Destination::Outcome::IsSource, 0},
        {"ABC", "2", Destination::Outcome::Found, b},
    };
    for (const Case& c : cases) {
        const Destination d = findDestination(ctx(), a, c.code, c.version);
        EXPECT_EQ(d.outcome, c.outcome) << c.code << c.version;
        EXPECT_EQ(d.number, c.number) << c.code << c.version;
    }
    EXPECT_EQ(findDestination(ctx(), a, "ABC", "2").description, "Second version");
}

TEST_F(DictionaryCopy, CopiesUnderNewNumbersAndRepointsTheItems)
{
    const std::uint32_t a = source();
    const std::uint32_t b = addDictionary("XYZ", "1", "Destination");
    // Nothing is held yet, so this copy has no old contents to replace.
    EXPECT_TRUE(heldKinds(ctx(), b).empty());
    std::vector<int> steps;
    // The callback is told the steps 1 to 5 in order. The other tests leave it out, so reporting
    // progress is optional.
    const CopyOutcome outcome = copyDictionary(ctx(), a, b, [&](int step) { steps.push_back(step); });
    ASSERT_TRUE(outcome.copied) << outcome.refusal;
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));

    const GDITM::Record was = item(a, "00000001");
    const GDITM::Record copy = item(b, "00000001");
    // Re-pointed to the destination's own records of the same names.
    EXPECT_EQ(copy.DDTGNUMB, groupNumber(b, "Header"));
    EXPECT_EQ(copy.DDUDNUMB, unitNumber(b, "KG"));
    EXPECT_EQ(copy.DDFTNUMB, typeNumber(b, "NUM"));
    EXPECT_EQ(copy.DDUTNUMB, userTableNumber(b, "000001"));
    // The source's Header is 102 and its user table 105; a link copied unchanged would still hold
    // these.
    EXPECT_NE(copy.DDTGNUMB, was.DDTGNUMB);
    EXPECT_NE(copy.DDUTNUMB, was.DDUTNUMB);
    // New internal numbers after the highest of the whole table.
    EXPECT_GT(copy.DDINUMBER, item(a, "00000002").DDINUMBER);
    EXPECT_EQ(std::string(clip(copy.DDIDESC)), "Weight");
    EXPECT_EQ(copy.DDILEN, 6);
    EXPECT_EQ(copy.DDIMIN, -40);
    EXPECT_EQ(copy.DDIRO, 1);
    EXPECT_EQ(std::string(clip(copy.DDINotes)), "Notes of 00000001");
    // A link of 0 stays 0.
    const GDITM::Record plain = item(b, "00000002");
    // This item was added with the default ItemLinks, so there is nothing to re-point.
    EXPECT_EQ(plain.DDTGNUMB, 0);
    EXPECT_EQ(plain.DDUTNUMB, 0u);
    EXPECT_NE(groupNumber(b, "Animal"), 0);
    // The source is as it was.
    EXPECT_EQ(item(a, "00000001").DDTGNUMB, was.DDTGNUMB);
}

TEST_F(DictionaryCopy, ReplacesTheDestinationsContentsWithTheirCodeRows)
{
    const std::uint32_t a = source();
    const std::uint32_t b = addDictionary("XYZ", "1");
    // Neither LB nor table 000009 exists in the source, so finding one of them afterwards would
    // mean that old contents survived the copy.
    addUnit(b, "LB");
    const std::uint32_t oldTable = addUserTable(b, "000009");
    addPartyCode(oldTable, "ZZZZ", "A", "000001");
    // The unit was added before the user table but is listed after it, so the order goes by kind
    // and not by when a record was added.
    EXPECT_EQ(heldKinds(ctx(), b), (std::vector<DictionaryKind>{DictionaryKind::UserTables, DictionaryKind::Units}));
    EXPECT_NE(removalQuestion(DictionaryKind::Units).find("There is already Unit Definition records\r"),
              std::string::npos);

    ASSERT_TRUE(copyDictionary(ctx(), a, b).copied);
    EXPECT_EQ(unitNumber(b, "LB"), 0);
    EXPECT_NE(unitNumber(b, "KG"), 0);
    EXPECT_EQ(userTableNumber(b, "000009"), 0u);
    // The code rows carry the number of their user table, not of the dictionary, so they are
    // counted by the number noted before the copy. A result of 0 also means that the lookup
    // worked, as count gives -1 otherwise.
    EXPECT_EQ(count(GDATA08C::decl(), GDUSL::DDUTNUMBCATEGBREEDCODEK, oldTable), 0);
}

TEST_F(DictionaryCopy, AnItemStillLinkedRefusesTheCopyAndChangesNothing)
{
    const std::uint32_t a = source();
    const std::uint32_t b = addDictionary("XYZ", "1");
    // Nothing links to this unit, so it could be removed by itself. It must still be there after
    // the refusal.
    addUnit(b, "LB");
    const std::uint32_t linked = addItem(b, "00000077", "Linked");
    // The subset's link to the item is what stands in the way of removing the destination's old
    // items.
    addLink(addSubset(b, "BIRTHS", "1"), linked);
    // Taken after all the setup, so the comparison at the end covers just what the copy did.
    const auto before = picture();

    const CopyOutcome outcome = copyDictionary(ctx(), a, b);
    EXPECT_FALSE(outcome.copied);
    EXPECT_NE(outcome.refusal.find("00000077"), std::string::npos) << outcome.refusal;
    EXPECT_NE(outcome.refusal.find("BIRTHS"), std::string::npos) << outcome.refusal;
    EXPECT_EQ(picture(), before);
}

}  // namespace
}  // namespace vlk::test
