// The trait definitions and the RFID reader registry of the program folder:
// their keys, checks and relations on a real data set.
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/tables.h"
#include "bynametest.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Builds the whole text expected when a delete is refused. `child` is the label of the table that
// still holds references, and the tests compare the message for equality, so the wording must
// match to the letter.
std::string deleteRefused(const std::string& child)
{
    return "This record is referenced from the file " + child
           + ". This record cannot be deleted while these references exist.";
}

class CodeTables : public ByNameTest {
protected:
    // Each call starts from a cleared buffer, since `add` fills before it inserts, so only these
    // three fields carry values. The result is the insert's own code, 0 when the score is stored.
    int addScore(std::uint32_t classification, const std::string& trait)
    {
        return add(ADGEN01B::decl(), {{"CLASSNUMB", n(classification)}, {"TRAITNUMB", trait}, {"CLSVALUE", n(5)}});
    }
    // Leaves the trait read in the table's shared buffer of `ctx()`. The relation's `remove` and
    // `update` act on that buffer, so a test has to fetch here first to choose the record they
    // work on.
    int fetchTrait(const std::string& trait)
    {
        auto t = ctx().access<GDATA04A>();
        t.rec().TRAITNUMB = trait;
        return t->fetch(GDLCT::TRAITNUMBK);
    }
    // Counterpart of `fetchTrait`: the location read stays in the shared buffer for the relation
    // calls that follow.
    int fetchLocation(const std::string& location)
    {
        auto l = ctx().access<GDATA09A>();
        l.rec().READLOC = location;
        return l->fetch(GDTRL::READLOCK);
    }
};

TEST_F(CodeTables, TraitNumbersAndSequencesRefuseDuplicates)
{
    struct Step {
        const char* breed;
        int trait;   // index into the table's trait numbers
        int seq;
        const char* refusal;   // the key named, nullptr when accepted
    };
    struct Case {
        const TableDecl& table;
        // Held as FieldValue because two of the tables take the trait number as text and the third
        // as an integer.
        FieldValue traits[2];
        const char* numberKey;   // nullptr: the trait number is unique within the breed only
        const char* seqKey;
    };
    const Case cases[] = {
        {GDATA04A::decl(), {"10000001", "10000002"}, "GDLCT:TraitNumbK", "GDLCT:BrdCodeTraitSeqNoK"},
        {GDATA04B::decl(), {"20000001", "20000002"}, "GDRBT:TraitNumbK", "GDRBT:BrdCodeTraitSeqNoK"},
        {GDATA04C::decl(), {n(1), n(2)}, nullptr, "GDMBT:BrdCodeTraitSeqNo"},
    };
    for (const Case& c : cases) {
        // The steps build on one another within a table, so their order matters. The first row
        // stays stored: the second step meets its trait number, the third its breed and sequence
        // number, and the fourth repeats neither that sequence number nor a stored trait number.
        const Step steps[] = {
            {"DOR", 0, 1, nullptr},
            {"MER", 0, 1, c.numberKey},   // the same trait under another breed
            {"dor", 1, 1, c.seqKey},      // a breed's sequence number, whatever the case
            {"DOR", 1, 2, nullptr},
        };
        for (const Step& s : steps) {
            // Cleared before each step so that the message checked below can only come from this
            // insert.
            port_.clear();
            const int result = add(c.table, {{"BRDCODE", s.breed},
                                             {"TRAITNUMB", c.traits[s.trait]},
                                             {"TRAITSEQNO", n(s.seq)}});
            const std::string where = std::string(c.table.label) + " " + s.breed + " " + std::to_string(s.seq);
            if (!s.refusal) {
                EXPECT_EQ(result, 0) << where;
            } else {
                EXPECT_EQ(result, ErrorCode::DuplicateKey) << where;
                EXPECT_EQ(port_.lastMessage().text,
                          std::string("Adding this record creates a duplicate entry for the key: ") + s.refusal);
            }
        }
        // Where the trait number is unique by itself, DOR 1 and DOR 2 remain, 2 rows. Where it is
        // not, MER 1 was accepted as well, which makes 3.
        EXPECT_EQ(count(std::string(c.table.label)), c.numberKey ? 2 : 3) << c.table.label;
    }
}

TEST_F(CodeTables, TraitGenderIsBothFemaleOrMale)
{
    auto t = ctx().access<GDATA04B>();
    // `validateField` takes a field number one higher than the index of the FieldId.
    const int field = GDRBT::TRAITGENDER.index + 1;
    struct Case {
        const char* value;
        int level;
    };
    // Level 0 means accepted and 5 refused. The list is matched by exact case, so "f" fails where
    // "F" passes, and an empty value is no way round the list.
    for (const Case& c : {Case{"B", 0}, Case{"F", 0}, Case{"M", 0}, Case{"X", 5}, Case{"", 5}, Case{"f", 5}}) {
        t.rec().TRAITGENDER = c.value;
        port_.clear();
        EXPECT_EQ(t->validateField(field, true), c.level) << "'" << c.value << "'";
        if (c.level != 0) {
            EXPECT_EQ(port_.lastMessage().caption, "Value Error");
            EXPECT_EQ(port_.lastMessage().text,
                      "The value of Trait gender code must be in the list : 'Bi-sexual','Female','Male'.");
        }
    }
}

TEST_F(CodeTables, ScoresNeedTheirTraitAndFollowIt)
{
    // Different trait numbers and different sequence numbers, so that neither unique key refuses
    // the second trait.
    ASSERT_EQ(add(GDATA04A::decl(), {{"BRDCODE", "DOR"}, {"TRAITNUMB", "10000001"}, {"TRAITSEQNO", n(1)}}), 0);
    ASSERT_EQ(add(GDATA04A::decl(), {{"BRDCODE", "DOR"}, {"TRAITNUMB", "10000002"}, {"TRAITSEQNO", n(2)}}), 0);

    // A score must name a defined trait.
    auto score = ctx().access<ADGEN01B>();
    const int traitField = ADLCD::TRAITNUMB.index + 1;
    score.rec().TRAITNUMB = "10000001";
    EXPECT_EQ(score->validateField(traitField, true), 0);
    score.rec().TRAITNUMB = "10000009";
    EXPECT_EQ(score->validateField(traitField, true), 5);
    EXPECT_EQ(port_.lastMessage().text,
              "The value of Trait unique ISO data dictionary number must be found in the GDATA04A file.");

    // Two scores on one trait, so that the change of number further down has more than a single
    // row to carry.
    ASSERT_EQ(addScore(1, "10000001"), 0);
    ASSERT_EQ(addScore(2, "10000001"), 0);

    // A trait nobody scored goes; a scored one stays.
    ASSERT_EQ(fetchTrait("10000002"), 0);
    EXPECT_EQ(ctx().relate<GDATA04A>().remove(), 0);
    ASSERT_EQ(fetchTrait("10000001"), 0);
    EXPECT_EQ(ctx().relate<GDATA04A>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, deleteRefused("ADGEN01B"));
    EXPECT_EQ(count("GDATA04A"), 1);
    EXPECT_EQ(count("ADGEN01B"), 2);

    // A new trait number is carried into every score.
    ctx().access<GDATA04A>().rec().TRAITNUMB = "10000077";
    ASSERT_EQ(ctx().relate<GDATA04A>().update(), 0);
    EXPECT_EQ(count("ADGEN01B WHERE TRAITNUMB = '10000077'"), 2);
    EXPECT_EQ(count("ADGEN01B WHERE TRAITNUMB = '10000001'"), 0);
}

TEST_F(CodeTables, ReaderLocationMustBeRegistered)
{
    ASSERT_EQ(add(GDATA09A::decl(), {{"READLOC", "A1"}, {"READDESC", "Handling pens"}}), 0);
    auto reader = ctx().access<GDATA09B>();
    const int field = GDTRN::READLOC.index + 1;
    struct Case {
        const char* location;
        int level;
    };
    // The lookup ignores case, so "a1" finds the registered "A1". An empty location is refused
    // like an unknown one, so a reader cannot go without.
    for (const Case& c : {Case{"A1", 0}, Case{"a1", 0}, Case{"B2", 5}, Case{"", 5}}) {
        reader.rec().READLOC = c.location;
        port_.clear();
        EXPECT_EQ(reader->validateField(field, true), c.level) << "'" << c.location << "'";
        if (c.level != 0) {
            EXPECT_EQ(port_.lastMessage().text,
                      "The value of RFID Tag Reader Location must be found in the GDATA09A file.");
        }
    }
}

TEST_F(CodeTables, ReaderSerialIsUniqueWithinALocation)
{
    struct Case {
        const TableDecl& table;
        const char* serial;
        const char* location;
        bool accepted;
    };
    // Order matters here too: the third case collides with the first row, differing only in case,
    // and the fourth with the second row. The same serial at another location is accepted, since
    // the key joins both fields.
    const Case cases[] = {
        {GDATA09B::decl(), "SN0001", "A1", true},
        {GDATA09B::decl(), "SN0001", "B2", true},
        {GDATA09B::decl(), "sn0001", "a1", false},
        {ZGDATA09B::decl(), "SN0001", "B2", false},   // through the second buffer alike
    };
    for (const Case& c : cases) {
        port_.clear();
        const int result = add(c.table, {{"READNUM", c.serial}, {"READLOC", c.location}});
        if (c.accepted) {
            EXPECT_EQ(result, 0) << c.serial << " " << c.location;
        } else {
            EXPECT_EQ(result, ErrorCode::DuplicateKey) << c.serial << " " << c.location;
            EXPECT_EQ(port_.lastMessage().text,
                      "Adding this record creates a duplicate entry for the key: ReadLoc + ReadNum");
        }
    }
    // Only the two accepted readers are stored; the refused inserts, including the one made
    // through ZGDATA09B, added nothing.
    EXPECT_EQ(count("GDATA09B"), 2);
}

TEST_F(CodeTables, LocationChangesReachItsReaders)
{
    ASSERT_EQ(add(GDATA09A::decl(), {{"READLOC", "A1"}, {"READDESC", "Handling pens"}}), 0);
    ASSERT_EQ(add(GDATA09A::decl(), {{"READLOC", "B2"}, {"READDESC", "Dip"}}), 0);
    // Both readers stand at A1, which leaves B2 without references and free to be deleted.
    ASSERT_EQ(add(GDATA09B::decl(), {{"READNUM", "SN0001"}, {"READLOC", "A1"}}), 0);
    ASSERT_EQ(add(GDATA09B::decl(), {{"READNUM", "SN0002"}, {"READLOC", "A1"}}), 0);

    ASSERT_EQ(fetchLocation("B2"), 0);
    EXPECT_EQ(ctx().relate<GDATA09A>().remove(), 0);

    ASSERT_EQ(fetchLocation("A1"), 0);
    EXPECT_EQ(ctx().relate<GDATA09A>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, deleteRefused("GDATA09B"));
    // The one location left is A1, as B2 went above; the refused delete took neither it nor its
    // readers.
    EXPECT_EQ(count("GDATA09A"), 1);
    EXPECT_EQ(count("GDATA09B"), 2);

    // Changes the A1 record still in the buffer from the last fetch. The update must take both
    // readers along to C3, leaving none that names a location no longer registered.
    ctx().access<GDATA09A>().rec().READLOC = "C3";
    ASSERT_EQ(ctx().relate<GDATA09A>().update(), 0);
    EXPECT_EQ(count("GDATA09B WHERE READLOC = 'C3'"), 2);
    EXPECT_EQ(count("GDATA09B WHERE READLOC = 'A1'"), 0);
}

}  // namespace
}  // namespace vlk::test
