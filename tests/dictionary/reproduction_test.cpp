// The heat/mating, sire recommendation and lambing tables: their checks,
// keys, and the relations through which animals and system codes guard them.
#include <functional>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GDATA02A.h"
#include "enginetest.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Checks the generated declarations of the reproduction tables by writing records through table
// managers, then reading the result codes, the messages held by port_ and the row counts in the
// store. The helpers fill a cleared buffer and hand back the code of insert(), so a test can
// expect a refusal as well as a success. Accessors taken from ctx() for the same table share one
// buffer and one position: a range set through one accessor is walked through another, and a read
// made by one overwrites what the other had filled in. Inserting runs neither the field checks nor
// the lookups in other tables, so a test can store a heat for a ewe that has no record.
class ReproductionTables : public EngineTest {
protected:
    // Gives each number its own identity text as well, such as "E11" for animal 11, so two animals
    // do not share a blank IDENNUMB.
    int addAnimal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().IDENNUMB = "E" + std::to_string(number);
        return a->insert();
    }
    // CATEGORY and BRDCODE are the same for every code made here; SCNUMBER and SYSCODE both follow
    // the number, which keeps the codes apart.
    int addCode(std::uint16_t number)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = number;
        c.rec().CATEGORY = "TEST";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = std::to_string(number);
        return c->insert();
    }
    // A heat added without a time or a mating date holds the empty values of those types, which
    // the key tests rely on: they are stored and ordered like other values.
    int addHeat(std::uint32_t number, std::uint32_t ewe, std::uint16_t lactation, Date date, Time time = {},
                Date mated = {})
    {
        auto h = ctx().access<ADREP02A>();
        h->clear();
        h.rec().OESNUMB = number;
        h.rec().ANIMNUMB = ewe;
        h.rec().LACTNUMB = lactation;
        h.rec().OESDATE = date;
        h.rec().OESTIME = time;
        h.rec().MATDATE = mated;
        return h->insert();
    }
    // The sire is left out of what makes a recommendation unique, so passing a different one does
    // not get a second record past the duplicate check.
    int addRecommendation(std::uint32_t ewe, const std::string& type, Date date, std::uint32_t sire = 0)
    {
        auto r = ctx().access<ADREP03A>();
        r->clear();
        r.rec().ANIMNUMB = ewe;
        r.rec().RECOTYPE = type;
        r.rec().RECODATE = date;
        r.rec().SIRENUMB1 = sire;
        return r->insert();
    }
    // What `pick` takes from each record along the walk set on the table.
    template <class Tag, class Pick>
    std::vector<std::uint32_t> walk(Pick pick)
    {
        // Takes the shared accessor rather than a walk of its own, so the caller must have called
        // setOrder or setRange first. The loop ends on any nonzero code, which means a failed read
        // shows up as a list that is too short. Afterwards the buffer no longer holds the caller's
        // range values.
        auto t = ctx().access<Tag>();
        std::vector<std::uint32_t> seen;
        while (t->next() == 0) seen.push_back(pick(t.rec()));
        return seen;
    }
    // Reaches a field by its name, for tests that only know the table's declaration at run time.
    // The assertion leaves this helper alone, not the test that called it; the field name is
    // printed to show which one failed.
    void set(const TableDecl& d, TableManager& m, const char* field, std::int64_t value)
    {
        ASSERT_TRUE(setFieldValue(d, m.record(), findField(d, field), 0, FieldValue(value))) << field;
    }
};

const Date kDay1 = Date::fromYmd(2024, 3, 1);
const Date kDay2 = Date::fromYmd(2024, 3, 2);
const Date kDay3 = Date::fromYmd(2024, 3, 3);

TEST_F(ReproductionTables, AnimalsAndSystemCodesGuardTheFieldsThatNameThem)
{
    // One relation to try: deleting a parent record must be refused while `field` of the child
    // holds its number, and renumbering the parent must carry the new number into that field.
    struct Link {
        const TableDecl& parent;
        const TableDecl& child;
        const char* field;
    };
    // An alias such as ZADATA01AA has relations of its own, apart from those of its main table.
    // That is why an animal appears under several parents here, each guarding different child
    // fields.
    const Link links[] = {
        {ADATA01A::decl(), ADREP03A::decl(), "ANIMNUMB"},
        {ADATA01A::decl(), ADREP01A::decl(), "ANIMNUMB"},
        {ZADATA01AA::decl(), ADREP03A::decl(), "SIRENUMB1"},
        {ZADATA01AA::decl(), ADREP02A::decl(), "SIRENUMB"},
        {ZADATA01AA::decl(), ADREP01A::decl(), "SIRENUMB"},
        {ZADATA01AB::decl(), ADREP03A::decl(), "SIRENUMB2"},
        {ZADATA01AB::decl(), ADREP02A::decl(), "GDAMNUMB"},
        {ZADATA01AB::decl(), ADREP01A::decl(), "GDAMNUMB"},
        {ZADATA01AC::decl(), ADREP03A::decl(), "SIRENUMB3"},
        {ZADATA01AC::decl(), ADREP01A::decl(), "PROGNUMB"},
        {ZADATA01AD::decl(), ADREP03A::decl(), "SIRENUMB4"},
        {GDSCDE01::decl(), ADREP02A::decl(), "OESCODE"},
        {GDSCDE02::decl(), ADREP02A::decl(), "IMPREGNATION"},
        {GDSCDE03::decl(), ADREP02A::decl(), "RECOCODE"},
        {GDSCDE04::decl(), ADREP02A::decl(), "UTERUSSTATUS"},
        {GDSCDE01::decl(), ADREP03A::decl(), "RECOCODE1"},
        {GDSCDE02::decl(), ADREP03A::decl(), "RECOCODE2"},
        {GDSCDE03::decl(), ADREP03A::decl(), "RECOCODE3"},
        {GDSCDE04::decl(), ADREP03A::decl(), "RECOCODE4"},
        {GDSCDE01::decl(), ADREP01A::decl(), "GENDER"},
        {GDSCDE02::decl(), ADREP01A::decl(), "COLOUR"},
        {GDSCDE03::decl(), ADREP01A::decl(), "COUNTRY"},
        {GDSCDE04::decl(), ADREP01A::decl(), "BRTSTATUS"},
        {GDSCDE05::decl(), ADREP01A::decl(), "DYSTOKIA"},
        {GDSCDE06::decl(), ADREP01A::decl(), "IMPREGNATION"},
        {GDSCDE07::decl(), ADREP01A::decl(), "CALFIDM"},
        {GDSCDE08::decl(), ADREP01A::decl(), "MATIDM"},
        {GDSCDE09::decl(), ADREP01A::decl(), "REQREGSTS"},
        {GDSCDE10::decl(), ADREP01A::decl(), "HORNPOLL"},
        {GDSCDE11::decl(), ADREP01A::decl(), "EYEPIGMENT"},
    };
    // Raised before use, so the 30 links take 11 to 40, and their parents end up renumbered as
    // 1011 to 1040. The two ranges do not meet, so parents left behind by earlier links never
    // clash with a new one.
    std::uint16_t number = 10;
    for (const Link& l : links) {
        SCOPED_TRACE(std::string(l.parent.label) + " -> " + std::string(l.child.label) + ":" + l.field);
        // Compares the addresses of declarations: main() leads from an alias to the table it
        // stands for, so every GDSCDE alias counts as a system code and the other parents as
        // animals. The parent is inserted through the main table and later fetched through the
        // alias.
        const bool code = &l.parent.main() == &GDATA02A::decl();
        const char* key = code ? "SCNUMBER" : "ANIMNUMB";
        ++number;
        ASSERT_EQ(code ? addCode(number) : addAnimal(number), 0);

        TableManager& child = ctx().manager(l.child);
        // Only the linking field is filled after this, so a refusal can come from no other field
        // of the child.
        child.clear();
        set(l.child, child, l.field, number);
        ASSERT_EQ(child.insert(), 0);

        TableManager& parent = ctx().manager(l.parent);
        parent.clear();
        set(l.parent, parent, key, number);
        // Key 0 has to be the one on the number field, since nothing else is set before the fetch.
        // The record read here is the one that both remove() and update() below work on.
        ASSERT_EQ(parent.fetch(KeyId{0}), 0);
        // The refused delete leaves the parent stored and its buffer usable, so the update can
        // follow without another fetch.
        EXPECT_EQ(ctx().relation(l.parent).remove(), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().text, "This record is referenced from the file " + std::string(l.child.label)
                                                + ". This record cannot be deleted while these references exist.");

        set(l.parent, parent, key, number + 1000);
        ASSERT_EQ(ctx().relation(l.parent).update(), 0);
        const std::string table(l.child.label);
        // The two counts belong together: the first shows that the child followed its parent, the
        // second that no row kept the old number. For the first link, 1011 is found once and 11
        // not at all.
        EXPECT_EQ(count(table + " WHERE " + l.field + " = " + std::to_string(number + 1000)), 1);
        EXPECT_EQ(count(table + " WHERE " + l.field + " = " + std::to_string(number)), 0);
        // Children of two links into the same table differ only in their linking field and would
        // share the values of their other keys, so the row is removed before the next link inserts
        // its own.
        ASSERT_EQ(db().exec("DELETE FROM " + onStore(table)), 0);
    }
}

// No relation of ADATA01A covers the ANIMNUMB of ADREP02A, unlike that of ADREP03A and ADREP01A.
// The delete therefore succeeds and the heat keeps naming ewe 1; code that deletes animals has to
// deal with their heats itself.
TEST_F(ReproductionTables, DeletingAEweLeavesHerHeatsToTheCaller)
{
    ASSERT_EQ(addAnimal(1), 0);
    ASSERT_EQ(addHeat(1, 1, 1, kDay1), 0);
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    EXPECT_EQ(ctx().relate<ADATA01A>().remove(), 0);
    EXPECT_EQ(count("ADREP02A WHERE ANIMNUMB = 1"), 1);
}

TEST_F(ReproductionTables, AHeatIsIdentifiedByEweLactationDateAndTime)
{
    ASSERT_EQ(addHeat(1, 7, 1, kDay1, Time::fromHms(8, 0, 0)), 0);
    EXPECT_EQ(addHeat(2, 7, 1, kDay1, Time::fromHms(9, 0, 0)), 0);   // another time
    EXPECT_EQ(addHeat(3, 7, 2, kDay1, Time::fromHms(8, 0, 0)), 0);   // another lactation
    EXPECT_EQ(addHeat(4, 7, 1, kDay1, Time::fromHms(8, 0, 0)), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text,
              "Adding this record creates a duplicate entry for the key: AnimNumb + LactNumb + OesDate + OesTime");
    // Zero times are values like any other.
    EXPECT_EQ(addHeat(5, 7, 1, kDay2), 0);
    // Same ewe, lactation and day as heat 5, and both times are empty: an empty time does not
    // exempt a record from the unique key. Heats 4 and 6 are refused, which leaves the four rows
    // counted below.
    EXPECT_EQ(addHeat(6, 7, 1, kDay2), ErrorCode::DuplicateKey);
    EXPECT_EQ(count("ADREP02A"), 4);
}

TEST_F(ReproductionTables, HeatKeysPutTheLatestFirstAndUndatedMatingsAhead)
{
    ASSERT_EQ(addHeat(1, 7, 1, kDay1, {}, kDay2), 0);
    ASSERT_EQ(addHeat(2, 7, 1, kDay3), 0);
    ASSERT_EQ(addHeat(3, 7, 2, kDay2, {}, kDay3), 0);
    ASSERT_EQ(addHeat(4, 8, 1, kDay3, {}, kDay1), 0);   // another ewe
    // This accessor sets the ranges that walk() then follows through its own.
    auto h = ctx().access<ADREP02A>();
    const auto oes = [](const ADOES::Record& r) { return r.OESNUMB; };

    h.rec().ANIMNUMB = 7;
    h.rec().LACTNUMB = 1;
    // The second argument is how many leading key fields are held fixed. With two, ewe 7 and
    // lactation 1 are fixed and day 3 comes before day 1, giving heats 2 and 1.
    h->setRange(ADOES::ANIMLACTNUMBOESDATETIME2DK, 2);
    EXPECT_EQ(walk<ADREP02A>(oes), (std::vector<std::uint32_t>{2, 1}));
    h.rec().ANIMNUMB = 7;
    // With only the ewe fixed, the later lactation comes first and the date decides within it.
    // Heat 3 of lactation 2 on day 2 thus precedes heat 2 of lactation 1 on day 3. ANIMNUMB is
    // filled in again because the walk before it read into the same buffer.
    h->setRange(ADOES::ANIMLACTNUMBOESDATETIME3DK, 1);
    EXPECT_EQ(walk<ADREP02A>(oes), (std::vector<std::uint32_t>{3, 2, 1}));
    h->setOrder(ADOES::MATDATEK);
    // Ascending by mating date across all ewes: heat 2 has none and sorts first, then day 1 (heat
    // 4), day 2 (heat 1) and day 3 (heat 3).
    EXPECT_EQ(walk<ADREP02A>(oes), (std::vector<std::uint32_t>{2, 4, 1, 3}));
}

TEST_F(ReproductionTables, MultipleProgenyIndicatorIsZeroToSix)
{
    auto h = ctx().access<ADREP02A>();
    // validateField counts fields from 1 while `index` counts from 0, hence the added one here and
    // in the tests below.
    const int field = ADOES::MULTPROG.index + 1;
    for (int value : {0, 1, 6, 7, 255}) {
        h.rec().MULTPROG = static_cast<std::uint8_t>(value);
        EXPECT_EQ(h->validateField(field, false), value <= 6 ? 0 : 5) << value;
    }
    // With false as its second argument validateField reports through its result alone, 0 for
    // valid and 5 for refused, and shows nothing.
    EXPECT_TRUE(port_.messages().empty());
    h.rec().MULTPROG = 7;
    EXPECT_EQ(h->validateRecord(true), 5);
    EXPECT_EQ(port_.lastMessage().caption, "Value Error");
    EXPECT_EQ(port_.lastMessage().text,
              "The value of Potential Multiple Progeny Indicator must be in the list : ' Not Applicable',' Single "
              "(1)',' Twin (2)',' Triplet (3)',' Quadruplet (4)',' Quintuplet (5)',' Sextuplet (6)'.");
}

TEST_F(ReproductionTables, ARecommendationIsOnePerEweTypeAndDay)
{
    auto r = ctx().access<ADREP03A>();
    const int field = ADRES::RECOTYPE.index + 1;
    // The check is exact: a lower-case "f" and a blank are refused just like an unknown letter.
    // The message further down lists the descriptions, not the stored letters.
    for (const char* type : {"F", "N", "f", "", "X"}) {
        r.rec().RECOTYPE = type;
        const bool valid = std::string(type) == "F" || std::string(type) == "N";
        EXPECT_EQ(r->validateField(field, false), valid ? 0 : 5) << "'" << type << "'";
    }
    r.rec().RECOTYPE = "f";
    EXPECT_EQ(r->validateField(field, true), 5);
    EXPECT_EQ(port_.lastMessage().text, "The value of Recommendation Type must be in the list : "
                                        "'Embryo Flushing','Normal Service or AI'.");

    ASSERT_EQ(addRecommendation(7, "F", kDay1), 0);
    EXPECT_EQ(addRecommendation(7, "N", kDay1), 0);
    // Differs from the record before it only by its sire, 99, which is not part of the key.
    EXPECT_EQ(addRecommendation(7, "N", kDay1, 99), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text,
              "Adding this record creates a duplicate entry for the key: ADRES:RecoTypeAnimNumbRecoDateK");
    ASSERT_EQ(addRecommendation(7, "N", kDay3, 3), 0);
    ASSERT_EQ(addRecommendation(7, "N", kDay2, 2), 0);

    // The ewe's latest recommendation of a type comes first.
    r.rec().ANIMNUMB = 7;
    // Lower case on purpose: the key finds the "N" records regardless of case, although the field
    // check above refuses "f". Day 3 was inserted before day 2, so getting it first shows the
    // key's descending date and not the order of insertion.
    r.rec().RECOTYPE = "n";
    r->setRange(ADRES::ANIMNUMBRECOTYPEDATEDK, 2);
    ASSERT_EQ(r->next(), 0);
    EXPECT_EQ(r.rec().RECODATE, kDay3);
    EXPECT_EQ(r.rec().SIRENUMB1, 3u);
}

TEST_F(ReproductionTables, LambingRangeAndListChecks)
{
    struct Case {
        int field;
        // Puts one value into an otherwise cleared record.
        std::function<void(ADREP::Record&)> assign;
        const char* message;   // nullptr: valid
    };
    // The parse result is used unchecked, so the literals in the cases must be well-formed
    // decimals.
    const auto dec = [](const char* s) { return *Decimal::parse(s); };
    const std::string range = "The value of ";
    // Ranges include their limits. Decimals are tried at the limit and a tenth beyond it: 99.0
    // passes for BRTMASS, while 99.1 and -0.1 are refused.
    const Case cases[] = {
        {ADREP::PROGBORN.index, [](auto& r) { r.PROGBORN = 0; }, nullptr},
        {ADREP::PROGBORN.index, [](auto& r) { r.PROGBORN = 10; }, nullptr},
        {ADREP::PROGBORN.index, [](auto& r) { r.PROGBORN = 11; },
         "Number of progeny born from the pregnancy must be in range 0 .. 10"},
        {ADREP::BRTMASS.index, [&](auto& r) { r.BRTMASS = dec("99.0"); }, nullptr},
        {ADREP::BRTMASS.index, [&](auto& r) { r.BRTMASS = dec("99.1"); },
         "Progeny's mass at lamb {Kg} must be in range 0 .. 99"},
        {ADREP::BRTMASS.index, [&](auto& r) { r.BRTMASS = dec("-0.1"); },
         "Progeny's mass at lamb {Kg} must be in range 0 .. 99"},
        {ADREP::BRTHEIGHT.index, [](auto& r) { r.BRTHEIGHT = 100; }, nullptr},
        {ADREP::BRTHEIGHT.index, [](auto& r) { r.BRTHEIGHT = 101; },
         "Progeny's shoulder height at Lamb {cm} must be in range 0 .. 100"},
        {ADREP::DAMMASS.index, [&](auto& r) { r.DAMMASS = dec("1500.0"); }, nullptr},
        {ADREP::DAMMASS.index, [&](auto& r) { r.DAMMASS = dec("1500.1"); },
         "Dam's mass during laming {Kg} must be in range 0 .. 1500"},
        {ADREP::DAMHEIGHT.index, [](auto& r) { r.DAMHEIGHT = 200; }, nullptr},
        {ADREP::DAMHEIGHT.index, [](auto& r) { r.DAMHEIGHT = 201; },
         "Dam's shoulder height at lamb {cm} must be in range 0 .. 200"},
        {ADREP::DAMCONDS.index, [&](auto& r) { r.DAMCONDS = dec("6.0"); }, nullptr},
        {ADREP::DAMCONDS.index, [&](auto& r) { r.DAMCONDS = dec("6.1"); },
         "Dam's condition score at lamb must be in range 0 .. 6"},
        {ADREP::STRUCTIDNO.index, [](auto& r) { r.STRUCTIDNO = "F"; }, nullptr},
        {ADREP::STRUCTIDNO.index, [](auto& r) { r.STRUCTIDNO = ""; },
         "Structured identity number flag must be in the list : 'Structured','Free Format'"},
        {ADREP::BNOTTYPE.index, [](auto& r) { r.BNOTTYPE = "P"; }, nullptr},
        {ADREP::BNOTTYPE.index, [](auto& r) { r.BNOTTYPE = "N"; }, nullptr},
        {ADREP::BNOTTYPE.index, [](auto& r) { r.BNOTTYPE = "D"; },
         "Lamb notification type must be in the list : 'Printed Document','Electronic Medium','None'"},
        {ADREP::BNOTFLAG.index, [](auto& r) { r.BNOTFLAG = "R"; }, nullptr},
        {ADREP::BNOTFLAG.index, [](auto& r) { r.BNOTFLAG = ""; },
         "Lamb notification flag must be in the list : 'Unresolved','Transmitted','Accepted','Rejected'"},
    };
    auto l = ctx().access<ADREP01A>();
    for (const Case& c : cases) {
        // Clearing both the record and the messages keeps one case from answering for another, as
        // lastMessage() would otherwise still return an earlier refusal.
        l->clear();
        c.assign(l.rec());
        port_.clear();
        const int level = l->validateField(c.field + 1, true);
        if (!c.message) {
            EXPECT_EQ(level, 0) << l->decl().fields[c.field].name;
            continue;
        }
        EXPECT_EQ(level, 5) << c.message;
        // The table holds only the middle of the text; the shared opening and the full stop are
        // added here.
        EXPECT_EQ(port_.lastMessage().text, range + c.message + ".");
    }
}

TEST_F(ReproductionTables, ALambingNeedsItsDamOnFile)
{
    ASSERT_EQ(addAnimal(5), 0);
    auto l = ctx().access<ADREP01A>();
    const int field = ADREP::ANIMNUMB.index + 1;
    // Zero is looked up like any other number and refused, so a lambing cannot leave its dam
    // blank. The order matters: 6 comes last and stays in the buffer for the check with a message
    // below.
    for (std::uint32_t dam : {5u, 0u, 6u}) {
        l.rec().ANIMNUMB = dam;
        EXPECT_EQ(l->validateField(field, false), dam == 5 ? 0 : 5) << dam;
    }
    EXPECT_EQ(l->validateField(field, true), 5);
    EXPECT_EQ(port_.lastMessage().caption, "Field contents error");
    EXPECT_EQ(port_.lastMessage().text,
              "The value of Unique internal number of the dam must be found in the ADATA01A file.");
}

TEST_F(ReproductionTables, LambingKeysAdmitSeveralLambsOfADayAndOrderByTheWeigher)
{
    auto l = ctx().access<ADREP01A>();
    // Lambing 1 weighed by operator 3 and measured by 1; lambing 2 the other way round.
    for (std::uint32_t n : {1u, 2u}) {
        l->clear();
        l.rec().BNOTNUMB = n;
        l.rec().ANIMNUMB = 7;
        l.rec().CALFDATE = kDay1;
        l.rec().PROGIDEN = "LAMB" + std::to_string(n);
        l.rec().BRTMHOPRNUMB = n == 1 ? 3 : 1;
        l.rec().BRTHHOPRNUMB = n == 1 ? 1 : 3;
        // Both lambings have ewe 7 and day 1, so success on the second shows that dam and date
        // together are not unique.
        ASSERT_EQ(l->insert(), 0);
    }
    l->clear();
    l.rec().BNOTNUMB = 2;
    // Everything but BNOTNUMB is blank here, so that number alone causes the refusal.
    EXPECT_EQ(l->insert(), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, "Adding this record creates a duplicate entry for the key: ADREP:BNotNumbK");

    const auto bnot = [](const ADREP::Record& r) { return r.BNOTNUMB; };
    l->setOrder(ADREP::BRTHHOPRNUMBK);
    // Both keys give lambing 2 first, because both sort by BRTMHOPRNUMB, which is 1 for lambing 2
    // and 3 for lambing 1. Sorting by BRTHHOPRNUMB would give 1 and then 2, so the name of this
    // key does not tell its order.
    EXPECT_EQ(walk<ADREP01A>(bnot), (std::vector<std::uint32_t>{2, 1}));
    l->setOrder(ADREP::BRTMHOPRNUMBK);
    EXPECT_EQ(walk<ADREP01A>(bnot), (std::vector<std::uint32_t>{2, 1}));
}

}  // namespace
}  // namespace vlk::test
