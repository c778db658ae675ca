// The breeding, production and feeding groups, the user codes and the flock
// operators: their checks, unique keys and the relations that guard them.
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA06B.h"
#include "dictionary/generated/HDATA06C.h"
#include "dictionary/generated/HDATA06D.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/HDATA07B.h"
#include "dictionary/generated/HDATA07C.h"
#include "dictionary/generated/HDATA07D.h"
#include "enginetest.h"
#include "runtime/relationmanager.h"

#include <functional>

namespace vlk::test {
namespace {

using namespace vlk::dict;

// The table name goes between the first two texts and the key's description after the third. The
// tests compare whole messages, so a changed word or blank fails them.
const std::string kRefused = "This record is referenced from the file ";
const std::string kRefusedEnd = ". This record cannot be deleted while these references exist.";
const std::string kDuplicate = "Adding this record creates a duplicate entry for the key: ";

Decimal dec(const char* text)
{
    // The parse result is dereferenced unchecked, so the text must be a valid number.
    return *Decimal::parse(text);
}

// Helpers that put single rows into the tables. The add and nominate helpers return the insert's
// code instead of asserting it, so that a test can expect a refusal as well as success. The record
// buffer belongs to the context and not to the access object: a value set through one access<T>()
// is seen by the next access<T>(), and several tests depend on that.
class GroupsTables : public EngineTest {
protected:
    int addAnimal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        // The buffer may still hold an earlier record, and whatever is not cleared would be stored
        // with the new one. The other add helpers that clear do so for the same reason.
        a->clear();
        a.rec().ANIMNUMB = number;
        // Derives the identity from the number, 7 giving A7, so different animals get different
        // identities.
        a.rec().IDENNUMB = "A" + std::to_string(number);
        return a->insert();
    }
    // Reads the animal into the main buffer and gives it back.
    ADAMD::Record animal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        // A fatal assertion needs a void function, so a failed fetch is only recorded here and the
        // buffer is returned as it stands.
        EXPECT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        return a.rec();
    }
    // Fetches first, so that fields the change does not touch keep their stored values. A failed
    // assertion leaves only this helper; the calling test continues.
    void setAnimal(std::uint32_t number, const std::function<void(ADAMD::Record&)>& change)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        change(a.rec());
        ASSERT_EQ(a->update(), 0);
    }
    int addBreedingGroup(std::uint32_t number, const std::string& code)
    {
        auto g = ctx().access<HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = code;
        return g->insert();
    }
    int addSubGroup(std::uint32_t number, std::uint32_t group, const std::string& code)
    {
        auto s = ctx().access<HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = number;
        s.rec().GROUPNUMB = group;
        s.rec().SUBGRPCDE = code;
        return s->insert();
    }
    int nominateSire(std::uint32_t subGroup, std::uint32_t animal)
    {
        auto s = ctx().access<HDATA04C>();
        s->clear();
        s.rec().SUBGRPNUM = subGroup;
        s.rec().ANIMNUMB = animal;
        return s->insert();
    }
    int nominateEwe(std::uint32_t subGroup, std::uint32_t animal)
    {
        auto e = ctx().access<HDATA04D>();
        e->clear();
        e.rec().SUBGRPNUM = subGroup;
        e.rec().ANIMNUMB = animal;
        return e->insert();
    }
    // Adds a production (HDATA06A) or feeding (HDATA07A) group.
    template <class T>
    int addGroup(std::uint32_t number, const std::string& code)
    {
        // One body serves both tables because their records share these field names. N is a unit
        // that the field check accepts, whereas an empty unit is refused.
        auto g = ctx().access<T>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = code;
        g.rec().AGEUNIT = "N";
        return g->insert();
    }
    int addUserCode(std::uint16_t number, const std::string& category, const std::string& code,
                    const std::string& description = "")
    {
        auto c = ctx().access<GUSER01A>();
        c->clear();
        c.rec().UCNUMBER = number;
        c.rec().CATEGORY = category;
        c.rec().USERCODE = code;
        c.rec().UCDESCRIP = description;
        return c->insert();
    }
    int addOperator(std::uint16_t number, const std::string& iden, const std::string& name)
    {
        auto o = ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = iden;
        o.rec().HOPRNAME = name;
        return o->insert();
    }
    int addResponsibility(std::uint16_t oper, std::uint16_t code)
    {
        auto r = ctx().access<GUSER06B>();
        r->clear();
        r.rec().HOPRNUMB = oper;
        r.rec().RESPCODE = code;
        return r->insert();
    }
    // Fetches the record through `key` from the buffer as it was filled, then
    // deletes it through the relation manager.
    template <class T>
    int removeThrough(KeyId key)
    {
        auto t = ctx().access<T>();
        // The key value comes from the caller, who sets it in T's buffer beforehand. If no record
        // is found, the fetch's own code is returned and nothing is deleted.
        if (const int rc = t->fetch(key); rc != 0) return rc;
        return ctx().relate<T>().remove();
    }
};

// Stores rows that must be accepted, including near misses such as the same ram in another
// sub-group, and then repeats one key at a time. The accepted rows are needed by the cases further
// down.
TEST_F(GroupsTables, CodesAndNominationsAreUniqueWhereTheirKeysSay)
{
    ASSERT_EQ(addBreedingGroup(1, "SPRING"), 0);
    ASSERT_EQ(addBreedingGroup(2, "AUTUMN"), 0);
    ASSERT_EQ(addSubGroup(10, 1, "A1"), 0);
    ASSERT_EQ(addAnimal(1), 0);
    ASSERT_EQ(addAnimal(2), 0);
    ASSERT_EQ(nominateSire(10, 1), 0);
    ASSERT_EQ(nominateEwe(10, 2), 0);
    ASSERT_EQ(addSubGroup(11, 2, "B1"), 0);
    EXPECT_EQ(nominateSire(11, 1), 0);   // the same ram in another sub-group
    EXPECT_EQ(nominateEwe(11, 2), 0);

    ASSERT_EQ(addGroup<HDATA06A>(1, "DRY"), 0);
    ASSERT_EQ(addGroup<HDATA07A>(1, "DRY"), 0);
    ASSERT_EQ(addUserCode(1, "WIA", "001"), 0);
    ASSERT_EQ(addUserCode(2, "BLK", "001"), 0);   // the same code in another category
    // Gives the later case wia/ab something to meet: both parts of that key differ from this row
    // in case only.
    ASSERT_EQ(addUserCode(3, "WIA", "AB"), 0);
    ASSERT_EQ(addOperator(1, "JVR", "J van Rooyen"), 0);
    ASSERT_EQ(addOperator(2, "JVR2", "J van Rooyen"), 0);   // names may repeat
    ASSERT_EQ(addResponsibility(1, 5), 0);

    // The key member holds the text expected after kDuplicate: for some keys a description such as
    // GroupCode, for others the prefixed key name.
    struct Case {
        const char* what;
        std::function<int()> add;
        const char* key;
    };
    // Where a record has a number of its own, the case uses a free one, so the clash can only come
    // from the code. Group 3 with spring meets group 1 with SPRING, which shows that the key
    // ignores case. Sub-group code a1 is refused under group 2 although A1 belongs to group 1, so
    // that code is unique across groups.
    const Case cases[] = {
        {"group code", [&] { return addBreedingGroup(3, "spring"); }, "GroupCode"},
        {"sub-group code in another group", [&] { return addSubGroup(12, 2, "a1"); }, "SubGrpCde"},
        {"sire twice in a sub-group", [&] { return nominateSire(10, 1); }, "SubGrpNum + AnimNumb"},
        {"ewe twice in a sub-group", [&] { return nominateEwe(10, 2); }, "SubGrpNum + AnimNumb"},
        {"production group code", [&] { return addGroup<HDATA06A>(2, "dry"); }, "GroupCode"},
        {"feeding group code", [&] { return addGroup<HDATA07A>(2, "dry"); }, "HDFGT:GroupCodeK"},
        {"user code in its category", [&] { return addUserCode(4, "wia", "ab"); }, "GUUCD:CategoryUserCodeK"},
        {"operator identity", [&] { return addOperator(3, "jvr", "Other"); }, "GUHOP:HOprIdenK"},
        {"operator's responsibility", [&] { return addResponsibility(1, 5); }, "GUHOR:HOprNumbRespCodeK"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by the previous case could stand in for one that was not
        // shown.
        port_.clear();
        EXPECT_EQ(c.add(), ErrorCode::DuplicateKey) << c.what;
        EXPECT_EQ(port_.lastMessage().text, kDuplicate + c.key) << c.what;
    }
    // The refused inserts left no rows behind: the three user codes and the one responsibility
    // from the setup remain.
    EXPECT_EQ(count("prg.GUSER01A"), 3);
    EXPECT_EQ(count("prg.GUSER06B"), 1);

    // The aliases name the key under their own prefix where the description
    // carries one.
    auto p = ctx().access<HDGRTP01>();
    p->clear();
    // Number 9 is free, so only the code can clash. DRY was stored through HDATA06A, which shows
    // that the alias looks at the same rows.
    p.rec().GROUPNUMB = 9;
    p.rec().GROUPCODE = "DRY";
    EXPECT_EQ(p->insert(), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, kDuplicate + "GroupCode");
    auto f = ctx().access<HDGRTF01>();
    f->clear();
    f.rec().GROUPNUMB = 9;
    f.rec().GROUPCODE = "DRY";
    EXPECT_EQ(f->insert(), ErrorCode::DuplicateKey);
    // The alias reports its own prefix HDFGTA, where the same clash through HDATA07A reported
    // HDFGT.
    EXPECT_EQ(port_.lastMessage().text, kDuplicate + "HDFGTA:GroupCodeK");
}

TEST_F(GroupsTables, ExistsChecksNameTheirTable)
{
    // Number 1 exists in every parent table, 2 in none.
    ASSERT_EQ(addBreedingGroup(1, "SPRING"), 0);
    ASSERT_EQ(addSubGroup(1, 1, "A1"), 0);
    ASSERT_EQ(addAnimal(1), 0);
    ASSERT_EQ(addGroup<HDATA06A>(1, "DRY"), 0);
    ASSERT_EQ(addGroup<HDATA07A>(1, "DRY"), 0);
    ASSERT_EQ(addOperator(1, "JVR", "J van Rooyen"), 0);
    auto production = ctx().access<HDATA06B>();
    production.rec().SUMMNUMB = 1;
    ASSERT_EQ(production->insert(), 0);
    auto feeding = ctx().access<HDATA07B>();
    feeding.rec().SUMMNUMB = 1;
    ASSERT_EQ(feeding->insert(), 0);

    // Each case: sets the field to a value, validates it with messages shown.
    struct Case {
        const char* what;
        std::function<int(std::uint32_t)> validate;
        const char* text;
    };
    // The unnamed first argument only lets the compiler deduce T. The returned function is called
    // after this one has ended, so field and set are captured by value.
    auto check = [&]<class T>(T, int field, auto set) {
        return [this, field, set](std::uint32_t value) {
            auto t = ctx().access<T>();
            set(t.rec(), value);
            // The index in the description counts from zero, while validateField counts from one.
            return t->validateField(field + 1, true);
        };
    };
    // The animal was added through ADATA01A, yet the messages name ZADATA01AA for a sire and
    // ZADATA01AB for a ewe, because each nomination checks its animal through a different alias.
    // The texts therefore also show which relation did the lookup.
    const Case cases[] = {
        {"sub-group's group",
         check(HDATA04B{}, HDSBG::GROUPNUMB.index, [](auto& r, std::uint32_t v) { r.GROUPNUMB = v; }),
         "The value of Unique internal breeding group number must be found in the HDATA04A file."},
        {"sire's sub-group",
         check(HDATA04C{}, HDBGS::SUBGRPNUM.index, [](auto& r, std::uint32_t v) { r.SUBGRPNUM = v; }),
         "The value of Unique Internal Sub-Breeding Group Number must be found in the HDATA04B file."},
        {"sire", check(HDATA04C{}, HDBGS::ANIMNUMB.index, [](auto& r, std::uint32_t v) { r.ANIMNUMB = v; }),
         "The value of Unique Internal Number of the Animal must be found in the ZADATA01AA file."},
        {"ewe's sub-group",
         check(HDATA04D{}, HDBGE::SUBGRPNUM.index, [](auto& r, std::uint32_t v) { r.SUBGRPNUM = v; }),
         "The value of Unique Internal Sub-Breeding Group Number must be found in the HDATA04B file."},
        {"ewe", check(HDATA04D{}, HDBGE::ANIMNUMB.index, [](auto& r, std::uint32_t v) { r.ANIMNUMB = v; }),
         "The value of Unique Internal Number of the Animal must be found in the ZADATA01AB file."},
        {"production summary line",
         check(HDATA06C{}, HDPGD::SUMMNUMB.index, [](auto& r, std::uint32_t v) { r.SUMMNUMB = v; }),
         "The value of Unique Internal Number of the Production Group Summary must be found in the HDATA06B file."},
        {"production selection",
         check(HDATA06D{}, HDPGC::GROUPNUMB.index, [](auto& r, std::uint32_t v) { r.GROUPNUMB = v; }),
         "The value of Unique internal production group number must be found in the HDATA06A file."},
        {"feeding summary line",
         check(HDATA07C{}, HDFGD::SUMMNUMB.index, [](auto& r, std::uint32_t v) { r.SUMMNUMB = v; }),
         "The value of Unique Internal Number of the Feeding Group Summary must be found in the HDATA07B file."},
        {"feeding selection",
         check(HDATA07D{}, HDFGC::GROUPNUMB.index, [](auto& r, std::uint32_t v) { r.GROUPNUMB = v; }),
         "The value of Unique internal feeding group number must be found in the HDATA07A file."},
        {"responsibility's operator",
         check(GUSER06B{}, GUHOR::HOPRNUMB.index, [](auto& r, std::uint32_t v) { r.HOPRNUMB = static_cast<std::uint16_t>(v); }),
         "The value of Flock operator internal identification number must be found in the GUSER06A file."},
    };
    for (const Case& c : cases) {
        port_.clear();
        // Value 1 must pass without a message, which the clear above makes visible. Value 2 must
        // then fail with level 5 and show the text.
        EXPECT_EQ(c.validate(1), 0) << c.what;
        EXPECT_TRUE(port_.messages().empty()) << c.what;
        EXPECT_EQ(c.validate(2), 5) << c.what;
        EXPECT_EQ(port_.lastMessage().caption, "Field contents error") << c.what;
        EXPECT_EQ(port_.lastMessage().text, c.text) << c.what;
    }
    // A whole nomination passes once its sub-group and animal are found.
    auto e = ctx().access<HDATA04D>();
    // The cases above left 2 in both number fields of this buffer, so they are set again to values
    // that exist. A MULTPROG of 2 is within its list.
    e.rec().SUBGRPNUM = 1;
    e.rec().ANIMNUMB = 1;
    e.rec().MULTPROG = 2;
    EXPECT_EQ(e->validateRecord(true), 0);
}

// Walks the accepted values and then steps just outside them. The last argument of validateField
// decides only whether a message is shown; the returned level is the same either way.
TEST_F(GroupsTables, ListAndRangeChecksWithTheirBounds)
{
    auto ewe = ctx().access<HDATA04D>();
    const int multProg = HDBGE::MULTPROG.index + 1;
    // The list covers 0 to 6 without a gap, and 7 is the first value beyond it.
    for (int v = 0; v <= 6; ++v) {
        ewe.rec().MULTPROG = static_cast<std::uint8_t>(v);
        EXPECT_EQ(ewe->validateField(multProg, false), 0) << v;
    }
    ewe.rec().MULTPROG = 7;
    EXPECT_EQ(ewe->validateField(multProg, false), 5);
    // The silent call above returned 5 but must not have reached the user port.
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_EQ(ewe->validateField(multProg, true), 5);
    EXPECT_EQ(port_.lastMessage().caption, "Value Error");
    EXPECT_EQ(port_.lastMessage().text,
              "The value of Potential Multiple Progeny Indicator must be in the list : ' Not Applicable',' Single (1)',"
              "' Twin (2)',' Triplet (3)',' Quadruplet (4)',' Quintuplet (5)',' Sextuplet (6)'.");

    // The production and feeding groups check their limits alike.
    auto limits = [&]<class T>(Table<T> g, int ageUnit, int minScore, int maxScore) {
        // The field indexes are passed in because the two tables describe these fields separately,
        // under HDPGT and HDFGT.
        for (const char* unit : {"N", "D", "W", "M"}) {
            g.rec().AGEUNIT = unit;
            EXPECT_EQ(g->validateField(ageUnit + 1, false), 0) << unit;
        }
        // Unlike the code keys, the unit list is case-sensitive: D passes and d does not. An empty
        // unit is refused too, so N has to be stored where no unit applies.
        for (const char* unit : {"d", "m", "", "X"}) {
            g.rec().AGEUNIT = unit;
            EXPECT_EQ(g->validateField(ageUnit + 1, true), 5) << "'" << unit << "'";
            EXPECT_EQ(port_.lastMessage().text,
                      "The value of Minimum and maximum age unit {Days, Weeks or Months} must be in the list : "
                      "' Not Applicable',' Days',' Weeks',' Months'.");
        }
        struct Score {
            const char* value;
            int level;
        };
        // Both bounds belong to the range: 0.0 and 5.0 pass, while 5.1 and -0.1, a tenth outside,
        // give level 5.
        for (const Score& s : {Score{"0.0", 0}, Score{"5.0", 0}, Score{"2.5", 0}, Score{"5.1", 5}, Score{"-0.1", 5}}) {
            g.rec().MINCONDSCORE = dec(s.value);
            g.rec().MAXCONDSCORE = dec(s.value);
            // Cleared for every score so that the messages counted below come from this step
            // alone.
            port_.clear();
            EXPECT_EQ(g->validateField(minScore + 1, true), s.level) << s.value;
            EXPECT_EQ(g->validateField(maxScore + 1, true), s.level) << s.value;
            if (s.level == 0) {
                EXPECT_TRUE(port_.messages().empty()) << s.value;
                continue;
            }
            const auto shown = port_.messages();
            // Guards the two element accesses that follow. The messages stand in the order of the
            // calls, minimum before maximum. On failure only this lambda is left.
            ASSERT_EQ(shown.size(), 2u) << s.value;
            EXPECT_EQ(shown[0].caption, "Range Error");
            EXPECT_EQ(shown[0].text, "The value of Minimum Condition Score must be in range 0 .. 5.");
            EXPECT_EQ(shown[1].text, "The value of Maximum Condition Score must be in range 0 .. 5.");
        }
    };
    limits(ctx().access<HDATA06A>(), HDPGT::AGEUNIT.index, HDPGT::MINCONDSCORE.index, HDPGT::MAXCONDSCORE.index);
    limits(ctx().access<HDATA07A>(), HDFGT::AGEUNIT.index, HDFGT::MINCONDSCORE.index, HDFGT::MAXCONDSCORE.index);
}

// Group 1 holds sub-groups 10 and 11, group 2 holds 20. Ewe 2 is nominated in all three, but her
// own record names group 2 only, and it is that field which blocks a deletion; nominations do not.
TEST_F(GroupsTables, ABreedingGroupTakesItsSubGroupsAndNominationsUnlessAnAnimalIsInIt)
{
    ASSERT_EQ(addAnimal(1), 0);
    ASSERT_EQ(addAnimal(2), 0);
    ASSERT_EQ(addBreedingGroup(1, "SPRING"), 0);
    ASSERT_EQ(addBreedingGroup(2, "AUTUMN"), 0);
    ASSERT_EQ(addSubGroup(10, 1, "A1"), 0);
    ASSERT_EQ(addSubGroup(11, 1, "A2"), 0);
    ASSERT_EQ(addSubGroup(20, 2, "B1"), 0);
    ASSERT_EQ(nominateSire(10, 1), 0);
    ASSERT_EQ(nominateEwe(10, 2), 0);
    ASSERT_EQ(nominateEwe(11, 2), 0);
    ASSERT_EQ(nominateEwe(20, 2), 0);
    setAnimal(2, [](ADAMD::Record& r) { r.BRDGNUMB = 2; });

    // Renumbering carries the number down to the animal, the sub-groups and
    // their nominations.
    auto g = ctx().access<HDATA04A>();
    // The group is read under its old number and only then changed. Setting 3 before the fetch
    // would look for a group that does not exist.
    g.rec().GROUPNUMB = 2;
    ASSERT_EQ(g->fetch(HDBGT::GROUPNUMBK), 0);
    g.rec().GROUPNUMB = 3;
    ASSERT_EQ(ctx().relate<HDATA04A>().update(), 0);
    EXPECT_EQ(animal(2).BRDGNUMB, 3u);
    EXPECT_EQ(count("HDATA04B WHERE GROUPNUMB = 3"), 1);
    auto s = ctx().access<HDATA04B>();
    // The same one level down: sub-group 10 becomes 12 and takes one sire and one ewe nomination
    // with it.
    s.rec().SUBGRPNUM = 10;
    ASSERT_EQ(s->fetch(HDSBG::SUBGRPNUMK), 0);
    s.rec().SUBGRPNUM = 12;
    ASSERT_EQ(ctx().relate<HDATA04B>().update(), 0);
    EXPECT_EQ(count("HDATA04C WHERE SUBGRPNUM = 12"), 1);
    EXPECT_EQ(count("HDATA04D WHERE SUBGRPNUM = 12"), 1);

    g.rec().GROUPNUMB = 3;
    // Animal 2 followed the renumbering and now names group 3, so the group is held.
    EXPECT_EQ(removeThrough<HDATA04A>(HDBGT::GROUPNUMBK), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Delete Error");
    EXPECT_EQ(port_.lastMessage().text, kRefused + "ADATA01A" + kRefusedEnd);
    // A refusal must leave everything in place: two groups, the sub-groups 11, 12 and 20, and
    // three ewe nominations.
    EXPECT_EQ(count("HDATA04A"), 2);
    EXPECT_EQ(count("HDATA04B"), 3);
    EXPECT_EQ(count("HDATA04D"), 3);

    g.rec().GROUPNUMB = 1;
    // No animal names group 1, so it goes, together with sub-groups 11 and 12 and the nominations
    // under them. The cascade therefore runs two levels deep, and only sub-group 20 with its ewe
    // remains.
    ASSERT_EQ(removeThrough<HDATA04A>(HDBGT::GROUPNUMBK), 0);
    EXPECT_EQ(count("HDATA04A"), 1);
    EXPECT_EQ(count("HDATA04B"), 1);
    EXPECT_EQ(count("HDATA04C"), 0);
    EXPECT_EQ(count("HDATA04D WHERE SUBGRPNUM = 20"), 1);
    EXPECT_EQ(count("HDATA04D"), 1);
}

// The aliases ZADATA01AA and ZADATA01AB share the rows of ADATA01A but guard different tables: the
// first is held by sire nominations, the second by ewe nominations.
TEST_F(GroupsTables, ANominatedAnimalIsHeldThroughItsAlias)
{
    ASSERT_EQ(addAnimal(1), 0);
    ASSERT_EQ(addAnimal(2), 0);
    ASSERT_EQ(addBreedingGroup(1, "SPRING"), 0);
    ASSERT_EQ(addSubGroup(10, 1, "A1"), 0);
    ASSERT_EQ(nominateSire(10, 1), 0);
    ASSERT_EQ(nominateEwe(10, 2), 0);

    // The access object is gone after this statement, but the number stays in the buffer, where
    // removeThrough picks it up.
    ctx().access<ZADATA01AA>().rec().ANIMNUMB = 1;
    EXPECT_EQ(removeThrough<ZADATA01AA>(ADAMDA::ANIMNUMBK), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, kRefused + "HDATA04C" + kRefusedEnd);
    ctx().access<ZADATA01AB>().rec().ANIMNUMB = 2;
    EXPECT_EQ(removeThrough<ZADATA01AB>(ADAMDB::ANIMNUMBK), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, kRefused + "HDATA04D" + kRefusedEnd);
    EXPECT_EQ(count("ADATA01A"), 2);

    // A renumbered sire is carried into his nominations only.
    auto sire = ctx().access<ZADATA01AA>();
    // Set again because the fetch reads its key from the buffer, and the record must be loaded
    // under 1 before it is renumbered to 8.
    sire.rec().ANIMNUMB = 1;
    ASSERT_EQ(sire->fetch(ADAMDA::ANIMNUMBK), 0);
    sire.rec().ANIMNUMB = 8;
    ASSERT_EQ(ctx().relate<ZADATA01AA>().update(), 0);
    EXPECT_EQ(count("HDATA04C WHERE ANIMNUMB = 8"), 1);
    EXPECT_EQ(count("HDATA04D WHERE ANIMNUMB = 2"), 1);
}

TEST_F(GroupsTables, AProductionOrFeedingGroupTakesItsSelectionsUnlessAnAnimalIsInIt)
{
    ASSERT_EQ(addAnimal(1), 0);
    // Runs the same steps for either kind of group. The two record arguments only select the
    // types; join writes and joined reads the animal's field for that kind, and selections is the
    // table name used for counting.
    auto run = [&]<class G, class Sel>(G, Sel, KeyId groupKey, std::function<void(ADAMD::Record&, std::uint32_t)> join,
                                      std::function<std::uint32_t(const ADAMD::Record&)> joined,
                                      const std::string& selections) {
        ASSERT_EQ(addGroup<G>(1, "DRY"), 0);
        ASSERT_EQ(addGroup<G>(2, "STEAM"), 0);
        auto sel = ctx().access<Sel>();
        // Two selections for group 1 and one for group 2. The two in group 1 differ in category.
        for (auto [group, category] : {std::pair{1u, "$PG"}, std::pair{1u, "#PG"}, std::pair{2u, "$PG"}}) {
            sel->clear();
            sel.rec().GROUPNUMB = group;
            sel.rec().MODGRPCAT = category;
            ASSERT_EQ(sel->insert(), 0);
        }
        // Puts the animal into group 2, which leaves group 1 free to be deleted.
        setAnimal(1, [&](ADAMD::Record& r) { join(r, 2); });

        auto g = ctx().access<G>();
        g.rec().GROUPNUMB = 2;
        ASSERT_EQ(g->fetch(groupKey), 0);
        g.rec().GROUPNUMB = 5;
        ASSERT_EQ(ctx().relate<G>().update(), 0);
        // Renumbering 2 to 5 reaches both the animal and the one selection of that group.
        EXPECT_EQ(joined(animal(1)), 5u);
        EXPECT_EQ(count(selections + " WHERE GROUPNUMB = 5"), 1);

        g.rec().GROUPNUMB = 5;
        // Refused because of the animal. The selections alone would not hold the group, as the
        // deletion of group 1 below shows.
        EXPECT_EQ(removeThrough<G>(groupKey), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().text, kRefused + "ADATA01A" + kRefusedEnd);
        EXPECT_EQ(count(selections), 3);

        g.rec().GROUPNUMB = 1;
        ASSERT_EQ(removeThrough<G>(groupKey), 0);
        // Group 1 took its two selections along, leaving the single one that moved to group 5.
        EXPECT_EQ(count(selections), 1);
        EXPECT_EQ(count(selections + " WHERE GROUPNUMB = 5"), 1);
    };
    run(HDATA06A{}, HDATA06D{}, HDPGT::GROUPNUMBK, [](ADAMD::Record& r, std::uint32_t v) { r.PRODNUMB = v; },
        [](const ADAMD::Record& r) { return r.PRODNUMB; }, "HDATA06D");
    // The numbers 1 and 2 can be used again because the feeding groups have a table of their own.
    // The same animal joins through FEEDNUMB this time.
    run(HDATA07A{}, HDATA07D{}, HDFGT::GROUPNUMBK, [](ADAMD::Record& r, std::uint32_t v) { r.FEEDNUMB = v; },
        [](const ADAMD::Record& r) { return r.FEEDNUMB; }, "HDATA07D");
}

// Summaries treat their lines differently from groups and their selections: the lines block a
// deletion and are not removed with it, although a renumbering still carries them along.
TEST_F(GroupsTables, ASummaryKeepsItsLinesAndListsNewestFirst)
{
    auto run = [&]<class H, class L>(H, L, KeyId numberKey, KeyId dateKey, const std::string& lines) {
        auto h = ctx().access<H>();
        // The dates are chosen so that no other order gives the same result: 30, 20 and 10 May
        // read back as 231, while ascending dates would give 132 and the numbers 123.
        for (auto [number, day] : {std::pair{1u, 10}, std::pair{2u, 30}, std::pair{3u, 20}}) {
            h->clear();
            h.rec().SUMMNUMB = number;
            h.rec().SUMMDATE = Date::fromYmd(2024, 5, day);
            ASSERT_EQ(h->insert(), 0);
        }
        std::string order;
        // The order has to be set before the first next. The loop ends at the first non-zero code,
        // so a failed read would show up as a shorter text.
        h->setOrder(dateKey);
        while (h->next() == 0) order += std::to_string(h.rec().SUMMNUMB);
        EXPECT_EQ(order, "231");

        auto l = ctx().access<L>();
        for (const char* code : {"DRY", "STEAM"}) {
            l->clear();
            l.rec().SUMMNUMB = 2;
            l.rec().GROUPCODE = code;
            ASSERT_EQ(l->insert(), 0);
        }
        // The loop above moved the buffer through the summaries, so the number has to be set again
        // before the fetch inside removeThrough.
        h.rec().SUMMNUMB = 2;
        EXPECT_EQ(removeThrough<H>(numberKey), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().text, kRefused + lines + kRefusedEnd);
        EXPECT_EQ(count(lines), 2);

        h.rec().SUMMNUMB = 2;
        // The refused deletion left summary 2 in place, so it can still be read and renumbered to
        // 4, and both lines follow.
        ASSERT_EQ(h->fetch(numberKey), 0);
        h.rec().SUMMNUMB = 4;
        ASSERT_EQ(ctx().relate<H>().update(), 0);
        EXPECT_EQ(count(lines + " WHERE SUMMNUMB = 4"), 2);
    };
    run(HDATA06B{}, HDATA06C{}, HDPGH::SUMMNUMBK, HDPGH::SUMMDATEDK, "HDATA06C");
    run(HDATA07B{}, HDATA07C{}, HDFGH::SUMMNUMBK, HDFGH::SUMMDATEDK, "HDATA07C");
}

// Code 1 is used by the animal's WISA, code 2 by the production group's PGWISA, and code 3 by
// three black marks of the animal. An alias sees only the fields related to it, so the outcome of
// a deletion depends on the alias it goes through.
TEST_F(GroupsTables, EachUserCodeAliasGuardsOnlyItsOwnFields)
{
    ASSERT_EQ(addUserCode(1, "WIA", "001", "Camp 1"), 0);
    ASSERT_EQ(addUserCode(2, "WIA", "002", "Camp 2"), 0);
    ASSERT_EQ(addUserCode(3, "BLK", "001", "Lame"), 0);
    ASSERT_EQ(addAnimal(1), 0);
    setAnimal(1, [](ADAMD::Record& r) {
        r.WISA = 1;
        r.BLACKMARK1 = r.BLACKMARK2 = r.BLACKMARK3 = 3;
    });
    ASSERT_EQ(addGroup<HDATA06A>(1, "DRY"), 0);
    // The buffer still holds the group that addGroup has just inserted, so it can be changed and
    // updated without a fetch.
    auto pg = ctx().access<HDATA06A>();
    pg.rec().PGWISA = 2;
    ASSERT_EQ(pg->update(), 0);

    // A where-is-animal code on an animal hangs on GUSCDE07, one on a
    // production group on GUSCDE01.
    ctx().access<GUSCDE07>().rec().UCNUMBER = 1;
    EXPECT_EQ(removeThrough<GUSCDE07>(GUUCDG::UCNUMBERK), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, kRefused + "ADATA01A" + kRefusedEnd);
    ctx().access<GUSCDE01>().rec().UCNUMBER = 2;
    EXPECT_EQ(removeThrough<GUSCDE01>(GUUCDA::UCNUMBERK), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, kRefused + "HDATA06A" + kRefusedEnd);
    ctx().access<GUSCDE07>().rec().UCNUMBER = 2;
    // The production group still uses code 2, as the refusal above proved, but that relation hangs
    // on GUSCDE01. Through GUSCDE07 the same row is deleted.
    EXPECT_EQ(removeThrough<GUSCDE07>(GUUCDG::UCNUMBERK), 0);
    EXPECT_EQ(count("prg.GUSER01A"), 2);

    // A black mark renumbered through GUSCDE01 rewrites the first mark only.
    auto mark = ctx().access<GUSCDE01>();
    mark.rec().UCNUMBER = 3;
    ASSERT_EQ(mark->fetch(GUUCDA::UCNUMBERK), 0);
    mark.rec().UCNUMBER = 30;
    // Only BLACKMARK1 changes from 3 to 30. The other two marks keep 3, so renumbering a code
    // everywhere takes more than this one alias.
    ASSERT_EQ(ctx().relate<GUSCDE01>().update(), 0);
    const ADAMD::Record a = animal(1);
    EXPECT_EQ(a.BLACKMARK1, 30);
    EXPECT_EQ(a.BLACKMARK2, 3);
    EXPECT_EQ(a.BLACKMARK3, 3);
    EXPECT_EQ(a.WISA, 1);

    // The main declaration guards nothing: its maintenance searches itself.
    auto code = ctx().access<GUSER01A>();
    code.rec().UCNUMBER = 1;
    // Code 1 is still in the animal's WISA, and the deletion succeeds all the same. Code that
    // deletes through GUSER01A must look for uses first.
    EXPECT_EQ(removeThrough<GUSER01A>(GUUCD::UCNUMBERK), 0);
    // What is left is the black mark, now number 30.
    EXPECT_EQ(count("prg.GUSER01A"), 1);
}

// The responsibilities sit between two parents that act differently: deleting an operator through
// GUSER06A removes them, while deleting a responsibility code is refused as long as one of them
// names it.
TEST_F(GroupsTables, ResponsibilitiesFollowTheirOperatorAndHoldTheirCode)
{
    auto sys = ctx().access<GDATA02A>();
    // Stores the codes 5 and 6, with the texts 015 and 016, as parents for the responsibilities
    // below.
    for (std::uint16_t n : {5, 6}) {
        sys->clear();
        sys.rec().SCNUMBER = n;
        sys.rec().CATEGORY = "RSPC";
        sys.rec().BRDCODE = "000";
        sys.rec().SYSCODE = "01" + std::to_string(n);
        ASSERT_EQ(sys->insert(), 0);
    }
    ASSERT_EQ(addOperator(1, "JVR", "J van Rooyen"), 0);
    ASSERT_EQ(addOperator(2, "PDT", "P du Toit"), 0);
    // Operator 1 holds codes 5 and 6, operator 2 holds 5 only. The counts further down follow from
    // these three rows.
    ASSERT_EQ(addResponsibility(1, 5), 0);
    ASSERT_EQ(addResponsibility(1, 6), 0);
    ASSERT_EQ(addResponsibility(2, 5), 0);

    // A responsibility code is held while an operator holds it, and a new
    // number reaches the operators' records.
    ctx().access<GDSCDE01>().rec().SCNUMBER = 5;
    EXPECT_EQ(removeThrough<GDSCDE01>(GDSCDA::SCNUMBERK), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, kRefused + "GUSER06B" + kRefusedEnd);
    auto resp = ctx().access<GDSCDE01>();
    resp.rec().SCNUMBER = 5;
    ASSERT_EQ(resp->fetch(GDSCDA::SCNUMBERK), 0);
    resp.rec().SCNUMBER = 50;
    ASSERT_EQ(ctx().relate<GDSCDE01>().update(), 0);
    // Code 5 was held by both operators, so two rows must now carry 50.
    EXPECT_EQ(count("prg.GUSER06B WHERE RESPCODE = 50"), 2);

    auto op = ctx().access<GUSER06A>();
    op.rec().HOPRNUMB = 1;
    ASSERT_EQ(op->fetch(GUHOP::HOPRNUMBK), 0);
    op.rec().HOPRNUMB = 9;
    ASSERT_EQ(ctx().relate<GUSER06A>().update(), 0);
    // Both responsibilities of operator 1 move to number 9; the row of operator 2 is not touched.
    EXPECT_EQ(count("prg.GUSER06B WHERE HOPRNUMB = 9"), 2);

    op.rec().HOPRNUMB = 9;
    ASSERT_EQ(removeThrough<GUSER06A>(GUHOP::HOPRNUMBK), 0);
    // Deleting operator 9 took its two rows along, and the row of operator 2 is left.
    EXPECT_EQ(count("prg.GUSER06B"), 1);

    // The operator aliases carry no relation to the responsibilities.
    ctx().access<GUHOPR01>().rec().HOPRNUMB = 2;
    // Operator 2 still has a responsibility, yet the deletion neither stops nor removes it:
    // afterwards no operator is left, but the one responsibility is.
    ASSERT_EQ(removeThrough<GUHOPR01>(GUHOPA::HOPRNUMBK), 0);
    EXPECT_EQ(count("prg.GUSER06A"), 0);
    EXPECT_EQ(count("prg.GUSER06B"), 1);
}

}  // namespace
}  // namespace vlk::test
