// The breeding tables on a real data set: embryo flushings and embryos, semen
// stock, linear classifications and breeding values, multiple-birth siblings
// and the lamb notification log.
#include <cstdint>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADGEN01A.h"
#include "dictionary/generated/ADGEN01B.h"
#include "dictionary/generated/ADGEN01C.h"
#include "dictionary/generated/ADGEN02A.h"
#include "dictionary/generated/ADGEN02B.h"
#include "dictionary/generated/ADGEN03A.h"
#include "dictionary/generated/ADGEN03B.h"
#include "dictionary/generated/ADGEN04A.h"
#include "dictionary/generated/ADGEN04B.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/ADREP01C.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "enginetest.h"
#include "refusaltexts.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Exercises the refusals, cascades and sort orders of the breeding tables by storing small record
// sets and comparing return codes, message texts and row counts. Helpers fill a table's record
// buffer through a caller's lambda, then insert it or delete it through the relation manager. The
// buffer belongs to the context, not to the handle: a later access to the same table or alias
// finds the record fetched earlier, and several tests renumber a record that way after a refused
// delete. Order therefore matters, since another add to the same table replaces what the buffer
// holds.
class BreedingTables : public EngineTest {
public:
    // Clears T's buffer, lets `fill` set it and inserts it.
    template <class T, class Fill>
    int add(Fill fill)
    {
        // Clearing first means fields the lambda leaves alone start blank instead of keeping
        // values from an earlier add. The insert code is returned unasserted, so tests can also
        // expect DuplicateKey.
        auto t = ctx().access<T>();
        t->clear();
        fill(t.rec());
        return t->insert();
    }
    // Returns void because the ASSERT macros need a void function. A failed assertion leaves only
    // this helper; the calling test carries on.
    void addAnimal(std::uint32_t number)
    {
        // IDENNUMB is derived from the number, so animals with different numbers also differ in
        // identity.
        ASSERT_EQ(add<ADATA01A>([&](ADAMD::Record& r) {
                      r.ANIMNUMB = number;
                      r.IDENNUMB = std::to_string(number);
                  }),
                  0);
    }
    void addCode(std::uint16_t number)
    {
        // All codes share one CATEGORY, but SYSCODE follows the number, so two different numbers
        // never give the same CATEGORY and SYSCODE pair.
        ASSERT_EQ(add<GDATA02A>([&](GDSCD::Record& r) {
                      r.SCNUMBER = number;
                      r.CATEGORY = "TEST";
                      r.SYSCODE = std::to_string(number);
                  }),
                  0);
    }
    // The dam need not exist. Insert is expected to accept dam 0 with no animals stored, although
    // validateField refuses that value; reference checks belong to validation, not to insert.
    void addFlushing(std::uint32_t number, std::uint32_t dam, Date date = {})
    {
        ASSERT_EQ(add<ADREP04A>([&](ADFLH::Record& r) {
                      r.FLUSHNUMB = number;
                      r.BDAMNUMB = dam;
                      r.FLUSHDATE = date;
                  }),
                  0);
    }
    void addEmbryo(std::uint32_t flushing, std::uint32_t number)
    {
        ASSERT_EQ(add<ADREP04B>([&](ADFLD::Record& r) { r.FLUSHNUMB = flushing; r.EMBNUMB = number; }), 0);
    }
    // Fetches a record of T by `key` from the values `fill` sets, then deletes
    // it through T's relation manager.
    template <class T, class Fill>
    int removeThrough(KeyId key, Fill fill)
    {
        // On success the fetched record stays in T's buffer even when the delete is refused.
        // Callers use this to change the key and call update without fetching again.
        auto t = ctx().access<T>();
        t->clear();
        fill(t.rec());
        // A failed fetch returns its own code, so a missing record is not mistaken for Restricted
        // when a test compares against that exact value.
        if (const int rc = t->fetch(key); rc != 0) return rc;
        return ctx().relate<T>().remove();
    }
    // The alias decides which relations are checked: each alias of the animal table has its own
    // relation manager and guards its own child fields. The key id of the base table serves for
    // all of them.
    template <class Alias>
    int removeAnimal(std::uint32_t number)
    {
        return removeThrough<Alias>(ADAMD::ANIMNUMBK, [&](auto& r) { r.ANIMNUMB = number; });
    }
    template <class Alias>
    int removeCode(std::uint16_t number)
    {
        // As with animals, GDSCD's key id is used with every code alias, while the alias selects
        // the guarded children.
        return removeThrough<Alias>(GDSCD::SCNUMBERK, [&](auto& r) { r.SCNUMBER = number; });
    }

    // A value table and its header: a value needs its own header, an animal
    // may hold two values of one trait, and the header guards its values.
    template <class Header, class Values>
    void checkValueFamily(KeyId headerKey, std::uint32_t animal)
    {
        // All families run through the same assertions, so the trace is what tells which value
        // table failed.
        SCOPED_TRACE(std::string(Values::decl().label));
        const std::string values(Values::decl().label);
        auto v = ctx().access<Values>();
        v->clear();
        v.rec().ANIMNUMB = animal;
        // The header table has no record for this animal yet, so validation must stop with 5, and
        // the message must name the header table rather than the animal table.
        EXPECT_EQ(v->validateRecord(true), 5);
        EXPECT_EQ(port_.lastMessage().text,
                  notFound("Unique Internal Number of the Animal", std::string(Header::decl().label)));

        ASSERT_EQ(add<Header>([&](auto& r) { r.ANIMNUMB = animal; }), 0);
        // The buffer of the value table still holds the animal set above, because the insert only
        // touched the header's buffer. The same record now passes.
        EXPECT_EQ(v->validateRecord(true), 0);
        // Both rows have the same animal and trait 3 and differ only in value, so a unique key on
        // that pair would make the second insert fail.
        for (float value : {1.5f, -2.25f})
            ASSERT_EQ(add<Values>([&](auto& r) {
                          r.ANIMNUMB = animal;
                          r.TRAITNUMB = 3;
                          r.TRTVALUE = value;
                      }),
                      0);
        EXPECT_EQ(count(values + " WHERE TRAITNUMB = 3"), 2);

        EXPECT_EQ(removeThrough<Header>(headerKey, [&](auto& r) { r.ANIMNUMB = animal; }), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().text, referenced(values));
        // The refused delete left the header in its buffer, so only the number has to change
        // before the update. Starting from animal 5, the header becomes 6 and both values must
        // follow to 6.
        ctx().access<Header>().rec().ANIMNUMB = animal + 1;
        ASSERT_EQ(ctx().relate<Header>().update(), 0);
        EXPECT_EQ(count(values + " WHERE ANIMNUMB = " + std::to_string(animal + 1)), 2);
    }
};

TEST_F(BreedingTables, AFlushingChecksItsDamAndFirstSireOnly)
{
    addAnimal(1);
    auto f = ctx().access<ADREP04A>();
    struct Case {
        std::uint32_t ADFLH::Record::*member;
        FieldId field;
        const char* description;   // nullptr: not checked
        const char* file;
    };
    // Only the dam and first sire carry an expected message. The file differs between them because
    // each field is looked up through its own alias of the animal table.
    const Case cases[] = {
        {&ADFLH::Record::BDAMNUMB, ADFLH::BDAMNUMB, "Embryo's biological dam", "ADATA01A"},
        {&ADFLH::Record::SIRENUMB1, ADFLH::SIRENUMB1, "Embryo's biological sire # 1", "ZADATA01AA"},
        {&ADFLH::Record::SIRENUMB2, ADFLH::SIRENUMB2, nullptr, nullptr},
        {&ADFLH::Record::SIRENUMB3, ADFLH::SIRENUMB3, nullptr, nullptr},
    };
    // Animal 1 exists, so 1 passes for all four fields. Zero has no animal and fails with 5 where
    // a lookup exists. Fields left at 0 by earlier rounds do no harm, since validateField judges
    // just the field asked for; it takes the field index plus one.
    for (const Case& c : cases) {
        f.rec().*c.member = 1;
        EXPECT_EQ(f->validateField(c.field.index + 1, true), 0);
        f.rec().*c.member = 0;
        EXPECT_EQ(f->validateField(c.field.index + 1, true), c.description ? 5 : 0) << c.field.index;
        if (c.description) {
            EXPECT_EQ(port_.lastMessage().caption, "Field contents error");
            EXPECT_EQ(port_.lastMessage().text, notFound(c.description, c.file));
        }
    }
}

TEST_F(BreedingTables, AnEmbryoNeedsItsFlushingAndCodesButNotAGrade)
{
    // Codes 5, 6 and 7 are stored and 999 is not, so the passing record below also proves that the
    // grade is not looked up. The breed gets two different codes, DOR and DOS, to show which
    // column the embryo's breed is matched against.
    addFlushing(1, 0);
    for (std::uint16_t code : {5, 6, 7}) addCode(code);
    ASSERT_EQ(add<GDATA01A>([](GDBRD::Record& r) { r.BRDCODE = "DOR"; r.ICARBRDCODE = "DOS"; }), 0);
    auto e = ctx().access<ADREP04B>();
    // Rebuilds the whole record before each case, so that a case has exactly one wrong field.
    auto valid = [&] {
        e->clear();
        e.rec().FLUSHNUMB = 1;
        e.rec().EMBBRDCODE = "DOS";   // the breed's ICAR code
        e.rec().EMBQUALITY = 5;
        e.rec().EMBSTATUS = 6;
        e.rec().EMBPRESMETH = 7;
        e.rec().EMBQGRADE = 999;   // not validated
    };
    valid();
    EXPECT_EQ(e->validateRecord(true), 0);

    struct Case {
        int field;
        void (*spoil)(ADFLD::Record&);
        const char* description;
        const char* file;
    };
    // Each case breaks one lookup: a flushing that was not stored, code 0 before it exists, or the
    // breed's own code DOR where the ICAR code DOS is expected. The file names show the alias each
    // code field uses.
    const Case cases[] = {
        {ADFLD::FLUSHNUMB.index, [](ADFLD::Record& r) { r.FLUSHNUMB = 2; },
         "Unique Internal Number of the Flushing Header Record", "ADREP04A"},
        {ADFLD::EMBQUALITY.index, [](ADFLD::Record& r) { r.EMBQUALITY = 0; }, "Embryo quality type code", "GDSCDE01"},
        {ADFLD::EMBBRDCODE.index, [](ADFLD::Record& r) { r.EMBBRDCODE = "DOR"; }, "Embryo breed code", "GDATA01A"},
        {ADFLD::EMBSTATUS.index, [](ADFLD::Record& r) { r.EMBSTATUS = 0; }, "Embryo status", "GDSCDE03"},
        {ADFLD::EMBPRESMETH.index, [](ADFLD::Record& r) { r.EMBPRESMETH = 0; }, "Embryo's preserving method",
         "GDSCDE04"},
    };
    for (const Case& c : cases) {
        valid();
        c.spoil(e.rec());
        EXPECT_EQ(e->validateField(c.field + 1, true), 5) << c.description;
        EXPECT_EQ(port_.lastMessage().text, notFound(c.description, c.file));
    }

    // Zero is looked up like any other code.
    addCode(0);
    // The buffer still holds the last case, valid apart from the preserving method. With code 0
    // now stored, all three zero fields must be found, so zero has no special meaning as "not
    // filled in".
    e.rec().EMBQUALITY = 0;
    e.rec().EMBSTATUS = 0;
    e.rec().EMBPRESMETH = 0;
    EXPECT_EQ(e->validateRecord(true), 0);
}

TEST_F(BreedingTables, EmbryoNumbersAreUniqueAcrossFlushings)
{
    addFlushing(1, 0);
    addFlushing(2, 0);
    addEmbryo(1, 10);
    // Number 10 is taken in flushing 1, and using it in flushing 2 still collides: the key covers
    // the embryo number alone, not the pair.
    EXPECT_EQ(add<ADREP04B>([](ADFLD::Record& r) { r.FLUSHNUMB = 2; r.EMBNUMB = 10; }), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, duplicate("ADFLD:EmbNumbK"));
    EXPECT_EQ(count("ADREP04B"), 1);
}

TEST_F(BreedingTables, AFlushingKeepsItsEmbryosAndCarriesItsNumberToThem)
{
    addFlushing(1, 0);
    addEmbryo(1, 10);
    auto byNumber = [](ADFLH::Record& r) { r.FLUSHNUMB = 1; };
    EXPECT_EQ(removeThrough<ADREP04A>(ADFLH::FLUSHNUMBK, byNumber), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, referenced("ADREP04B"));

    // Uses the flushing left in the buffer by the refused delete. The update must carry number 4
    // into the embryo, since the relation restricts deletes but cascades key changes.
    ctx().access<ADREP04A>().rec().FLUSHNUMB = 4;
    ASSERT_EQ(ctx().relate<ADREP04A>().update(), 0);
    EXPECT_EQ(count("ADREP04B WHERE FLUSHNUMB = 4 AND EMBNUMB = 10"), 1);

    // With its only embryo gone, the flushing may be deleted. It has to be fetched by 4 now,
    // because number 1 no longer exists.
    ASSERT_EQ(removeThrough<ADREP04B>(ADFLD::EMBNUMBK, [](ADFLD::Record& r) { r.EMBNUMB = 10; }), 0);
    EXPECT_EQ(removeThrough<ADREP04A>(ADFLH::FLUSHNUMBK, [](ADFLH::Record& r) { r.FLUSHNUMB = 4; }), 0);
    EXPECT_EQ(count("ADREP04A"), 0);
}

TEST_F(BreedingTables, AnimalsNamedByEmbryoAndSemenRecordsCannotBeDeleted)
{
    // Each animal is named by one field only, so a relation linked on the
    // wrong field lets its delete through.
    for (std::uint32_t n = 101; n <= 107; ++n) addAnimal(n);
    ASSERT_EQ(add<ADREP04A>([](ADFLH::Record& r) {
                  r.FLUSHNUMB = 1;
                  r.BDAMNUMB = 101;
                  r.SIRENUMB1 = 102;
                  r.SIRENUMB2 = 103;
                  r.SIRENUMB3 = 104;
              }),
              0);
    ASSERT_EQ(add<ADREP04B>([](ADFLD::Record& r) { r.FLUSHNUMB = 1; r.EMBNUMB = 1; r.SDAMNUMB = 105; }), 0);
    ASSERT_EQ(add<ADCSS01A>([](ADSSH::Record& r) { r.ANIMNUMB = 106; }), 0);
    ASSERT_EQ(add<ADCSS03A>([](ADSPU::Record& r) { r.ANIMNUMB = 107; }), 0);

    struct Case {
        // A member function pointer lets one table hold different template instances. The helpers
        // must be public for this: a test class derived from the fixture could not name protected
        // ones through BreedingTables.
        int (BreedingTables::*remove)(std::uint32_t);
        std::uint32_t animal;
        const char* child;
    };
    // ZADATA01AB appears twice because it guards two fields in different tables: the second sire
    // of a flushing (103) and the surrogate dam of an embryo (105). The expected child table tells
    // them apart.
    const Case cases[] = {
        {&BreedingTables::removeAnimal<ADATA01A>, 101, "ADREP04A"},
        {&BreedingTables::removeAnimal<ZADATA01AA>, 102, "ADREP04A"},
        {&BreedingTables::removeAnimal<ZADATA01AB>, 103, "ADREP04A"},
        {&BreedingTables::removeAnimal<ZADATA01AC>, 104, "ADREP04A"},
        {&BreedingTables::removeAnimal<ZADATA01AB>, 105, "ADREP04B"},
        {&BreedingTables::removeAnimal<ADATA01A>, 106, "ADCSS01A"},
        {&BreedingTables::removeAnimal<ADATA01A>, 107, "ADCSS03A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((this->*c.remove)(c.animal), ErrorCode::Restricted) << c.animal;
        EXPECT_EQ(port_.lastMessage().text, referenced(c.child)) << c.animal;
    }
    // All seven animals must still be there, so a refusal that reported Restricted but deleted
    // anyway would be noticed.
    EXPECT_EQ(count("ADATA01A"), 7);

    // A changed number follows into the child through the same alias.
    auto surrogate = ctx().access<ZADATA01AB>();
    // A fetch through the alias is needed to load animal 105 before renumbering; the alias buffer
    // last held 105 only because of the case order above.
    surrogate.rec().ANIMNUMB = 105;
    ASSERT_EQ(surrogate->fetch(ADAMDB::ANIMNUMBK), 0);
    surrogate.rec().ANIMNUMB = 155;
    ASSERT_EQ(ctx().relate<ZADATA01AB>().update(), 0);
    EXPECT_EQ(count("ADREP04B WHERE SDAMNUMB = 155"), 1);
}

TEST_F(BreedingTables, SystemCodesInUseCannotBeDeleted)
{
    // One code per coded field, each guarded by its own alias.
    for (std::uint16_t code : {11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 27, 28, 31, 41, 51}) addCode(code);
    ASSERT_EQ(add<ADREP04B>([](ADFLD::Record& r) {
                  r.EMBNUMB = 1;
                  r.EMBQUALITY = 11;
                  r.EMBQGRADE = 12;
                  r.EMBSTATUS = 13;
                  r.EMBPRESMETH = 14;
              }),
              0);
    ASSERT_EQ(add<ADREP01B>([](ADMPL::Record& r) {
                  r.MULTINUMB = 1;
                  r.GENDER = 21;
                  r.COLOUR = 22;
                  r.BRTSTATUS = 23;
                  r.CALFIDM = 24;
                  r.MATIDM = 25;
                  r.REQREGSTS = 26;
                  r.HORNPOLL = 27;
                  r.EYEPIGMENT = 28;
              }),
              0);
    ASSERT_EQ(add<ADREP01C>([](ADLNL::Record& r) { r.BNOTSTS = 31; }), 0);
    ASSERT_EQ(add<ADGEN01C>([](ADLCV::Record& r) { r.CLASSNUMB = 1; r.DEVIATION = 41; }), 0);
    ASSERT_EQ(add<ADCSS02A>([](ADSSA::Record& r) { r.SEMAVAIL = 51; }), 0);

    struct Case {
        int (BreedingTables::*remove)(std::uint16_t);
        std::uint16_t code;
        const char* child;
    };
    // GDSCDE01 guards a field in five different tables. Code 12 is guarded as well, although
    // validation does not look up the embryo's grade.
    const Case cases[] = {
        {&BreedingTables::removeCode<GDSCDE01>, 11, "ADREP04B"},
        {&BreedingTables::removeCode<GDSCDE02>, 12, "ADREP04B"},
        {&BreedingTables::removeCode<GDSCDE03>, 13, "ADREP04B"},
        {&BreedingTables::removeCode<GDSCDE04>, 14, "ADREP04B"},
        {&BreedingTables::removeCode<GDSCDE01>, 21, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE02>, 22, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE03>, 23, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE04>, 24, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE05>, 25, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE06>, 26, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE07>, 27, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE08>, 28, "ADREP01B"},
        {&BreedingTables::removeCode<GDSCDE01>, 31, "ADREP01C"},
        {&BreedingTables::removeCode<GDSCDE01>, 41, "ADGEN01C"},
        {&BreedingTables::removeCode<GDSCDE01>, 51, "ADCSS02A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((this->*c.remove)(c.code), ErrorCode::Restricted) << c.code;
        EXPECT_EQ(port_.lastMessage().text, referenced(c.child)) << c.code;
    }
    EXPECT_EQ(count("prg.GDATA02A"), 15);

    // Renumbering 28 to 80 through the alias that guards the eye pigment must change the sibling
    // row too, so the relation cascades updates while restricting deletes.
    auto eye = ctx().access<GDSCDE08>();
    eye.rec().SCNUMBER = 28;
    ASSERT_EQ(eye->fetch(GDSCDH::SCNUMBERK), 0);
    eye.rec().SCNUMBER = 80;
    ASSERT_EQ(ctx().relate<GDSCDE08>().update(), 0);
    EXPECT_EQ(count("ADREP01B WHERE EYEPIGMENT = 80"), 1);
}

TEST_F(BreedingTables, AStockDetailNeedsItsHeaderAndGoesWithIt)
{
    addAnimal(1);
    auto h = ctx().access<ADCSS01A>();
    h->clear();
    h.rec().ANIMNUMB = 2;
    EXPECT_EQ(h->validateRecord(true), 5);
    EXPECT_EQ(port_.lastMessage().text, notFound("Unique Internal Number of the Animal", "ADATA01A"));

    auto d = ctx().access<ADCSS01B>();
    d->clear();
    // Animal 1 exists but has no stock header yet. The failure therefore shows that a detail is
    // checked against ADCSS01A, not against the animal table, although both messages use the same
    // field description.
    d.rec().ANIMNUMB = 1;
    EXPECT_EQ(d->validateRecord(true), 5);
    EXPECT_EQ(port_.lastMessage().text, notFound("Unique Internal Number of the Animal", "ADCSS01A"));

    ASSERT_EQ(add<ADCSS01A>([](ADSSH::Record& r) { r.ANIMNUMB = 1; }), 0);
    ASSERT_EQ(add<ADCSS01A>([](ADSSH::Record& r) { r.ANIMNUMB = 2; }), 0);
    // The detail buffer has kept animal 1 through both header inserts, so the record refused
    // before is accepted now.
    EXPECT_EQ(d->validateRecord(true), 0);
    std::uint32_t stock = 0;
    // Every attempt takes a new stock number, so a collision can only come from the sire, flask
    // and canister key. The first four adds vary one part at a time and pass; repeating sire 1,
    // F1, C2 is refused.
    auto addDetail = [&](std::uint32_t sire, const char* flask, const char* canister) {
        return add<ADCSS01B>([&](ADSSD::Record& r) {
            r.STKNUMB = ++stock;
            r.ANIMNUMB = sire;
            r.FLASK = flask;
            r.CANISTER = canister;
        });
    };
    ASSERT_EQ(addDetail(1, "F1", "C1"), 0);
    ASSERT_EQ(addDetail(1, "F1", "C2"), 0);
    ASSERT_EQ(addDetail(1, "F2", "C1"), 0);
    ASSERT_EQ(addDetail(2, "F1", "C1"), 0);
    EXPECT_EQ(addDetail(1, "F1", "C2"), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, duplicate("ADSSD:AnimNumbFlaskCanisterK"));

    auto header = [](ADSSH::Record& r) { r.ANIMNUMB = 1; };
    // Unlike a flushing, a stock header takes its details along: the three of sire 1 go and the
    // one of sire 2 remains.
    ASSERT_EQ(removeThrough<ADCSS01A>(ADSSH::ANIMNUMBK, header), 0);
    EXPECT_EQ(count("ADCSS01B WHERE ANIMNUMB = 1"), 0);
    EXPECT_EQ(count("ADCSS01B"), 1);
}

TEST_F(BreedingTables, AgentRecordsArePerAgentAndSireAndLeavePurchasesAlone)
{
    // The returned lambda captures by value because it outlives the parameters. The same setter
    // serves to insert a record and to fill both parts of the key for fetching it.
    auto agent = [](std::uint32_t sire, std::uint32_t agt) {
        return [=](ADSSA::Record& r) { r.ANIMNUMB = sire; r.AGTNUMB = agt; };
    };
    ASSERT_EQ(add<ADCSS02A>(agent(1, 7)), 0);
    ASSERT_EQ(add<ADCSS02A>(agent(1, 8)), 0);
    EXPECT_EQ(add<ADCSS02A>(agent(1, 7)), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, duplicate("ADSSA:AgtAnimNumbK"));

    const Date day = Date::fromYmd(2024, 5, 1);
    // Two identical purchases must both be stored, so no unique key covers sire, agent and date.
    // They also remain after the agent record for sire 1 and agent 7 is deleted.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(add<ADCSS03A>([&](ADSPU::Record& r) { r.ANIMNUMB = 1; r.AGTNUMB = 7; r.PURCDATE = day; }), 0);
    EXPECT_EQ(count("ADCSS03A"), 2);

    ASSERT_EQ(removeThrough<ADCSS02A>(ADSSA::AGTANIMNUMBK, agent(1, 7)), 0);
    EXPECT_EQ(count("ADCSS02A"), 1);
    EXPECT_EQ(count("ADCSS03A WHERE AGTNUMB = 7"), 2);
}

TEST_F(BreedingTables, ASireWithAgentRecordsKeepsItsNumberAndTakesThemAlong)
{
    addAnimal(1);
    addAnimal(2);
    ASSERT_EQ(add<ADCSS02A>([](ADSSA::Record& r) { r.ANIMNUMB = 1; r.AGTNUMB = 7; }), 0);
    ASSERT_EQ(add<ADCSS02A>([](ADSSA::Record& r) { r.ANIMNUMB = 2; r.AGTNUMB = 7; }), 0);

    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    // Here the relation works the other way round from the embryo one: a key change is refused
    // while a delete cascades.
    a.rec().ANIMNUMB = 9;
    EXPECT_EQ(ctx().relate<ADATA01A>().update(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Update Error");
    EXPECT_EQ(port_.lastMessage().text, "This record is referenced from the file ADCSS02A. Linking field(s) have been "
                                        "restricted from change and have been reset to original values.");
    // The refused update has put the old number back into the buffer, so the delete below acts on
    // animal 1 without another fetch.
    EXPECT_EQ(a.rec().ANIMNUMB, 1u);

    ASSERT_EQ(ctx().relate<ADATA01A>().remove(), 0);
    EXPECT_EQ(count("ADCSS02A WHERE ANIMNUMB = 1"), 0);
    EXPECT_EQ(count("ADCSS02A"), 1);
}

TEST_F(BreedingTables, ClassificationTypeIsOfficialOrUnofficial)
{
    auto c = ctx().access<ADGEN01A>();
    const int field = ADLCH::CLSTYPE.index + 1;
    struct Case {
        const char* type;
        int level;
    };
    // Matching is case-sensitive, as "u" is refused while "U" passes, and a blank type is refused
    // as well.
    for (const Case& k : {Case{"O", 0}, Case{"U", 0}, Case{"X", 5}, Case{"", 5}, Case{"u", 5}}) {
        c.rec().CLSTYPE = k.type;
        EXPECT_EQ(c->validateField(field, false), k.level) << "'" << k.type << "'";
    }
    // The buffer still holds the "u" of the last round, so this repeats a known failure with true
    // in order to read the message.
    EXPECT_EQ(c->validateField(field, true), 5);
    EXPECT_EQ(port_.lastMessage().text, "The value of Classification Type {O - Official, U - Un-Official} must be in "
                                        "the list : ' Official',' Un-Official'.");
}

TEST_F(BreedingTables, AnAnimalHasOneClassificationPerDateAndPerNumber)
{
    const Date first = Date::fromYmd(2024, 3, 1);
    const Date second = Date::fromYmd(2024, 9, 1);
    auto classify = [&](std::uint32_t number, std::uint32_t animal, Date date, std::uint8_t nth) {
        return add<ADGEN01A>([&](ADLCH::Record& r) {
            r.CLASSNUMB = number;
            r.ANIMNUMB = animal;
            r.CLSDATE = date;
            r.CLSNUMB = nth;
            r.CLSTYPE = "O";
        });
    };
    ASSERT_EQ(classify(1, 7, first, 1), 0);
    struct Case {
        std::uint32_t number, animal;
        Date date;
        std::uint8_t nth;
        const char* key;   // nullptr when stored
    };
    // Each refused row collides with the stored row (1, 7, first, 1) on one key only: date, then
    // sequence number, then classification number. The last row reuses the second date and number
    // 2 for animal 7, which would collide if a refused row had been stored.
    const Case cases[] = {
        {2, 7, first, 2, "ADLCH:AnimNumbClsDateK"},
        {3, 7, second, 1, "ADLCH:AnimNumbClsNumbK"},
        {1, 8, second, 2, "ADLCH:ClassNumbK"},
        {4, 8, first, 1, nullptr},
        {5, 7, second, 2, nullptr},
    };
    for (const Case& c : cases) {
        if (c.key == nullptr) {
            EXPECT_EQ(classify(c.number, c.animal, c.date, c.nth), 0) << c.number;
        } else {
            EXPECT_EQ(classify(c.number, c.animal, c.date, c.nth), ErrorCode::DuplicateKey) << c.number;
            EXPECT_EQ(port_.lastMessage().text, duplicate(c.key));
        }
    }
    EXPECT_EQ(count("ADGEN01A"), 3);
}

TEST_F(BreedingTables, ScoresAndDeviationsHangOnTheirClassification)
{
    const std::string description = "Unique Internal Classification Number";
    auto s = ctx().access<ADGEN01B>();
    s->clear();
    s.rec().CLASSNUMB = 1;
    EXPECT_EQ(s->validateField(ADLCD::CLASSNUMB.index + 1, true), 5);
    EXPECT_EQ(port_.lastMessage().text, notFound(description, "ADGEN01A"));
    auto d = ctx().access<ADGEN01C>();
    d->clear();
    d.rec().CLASSNUMB = 1;
    EXPECT_EQ(d->validateRecord(true), 5);
    EXPECT_EQ(port_.lastMessage().text, notFound(description, "ADGEN01A"));

    ASSERT_EQ(add<ADGEN01A>([](ADLCH::Record& r) { r.CLASSNUMB = 1; }), 0);
    // Both buffers still hold classification 1, so storing the header is all that changes between
    // the refusals and these passes.
    EXPECT_EQ(s->validateField(ADLCD::CLASSNUMB.index + 1, true), 0);
    EXPECT_EQ(d->validateRecord(true), 0);
    ASSERT_EQ(add<ADGEN01B>([](ADLCD::Record& r) { r.CLASSNUMB = 1; r.TRAITNUMB = "T1"; }), 0);
    // "t1" collides with "T1", so the unique key ignores case.
    EXPECT_EQ(add<ADGEN01B>([](ADLCD::Record& r) { r.CLASSNUMB = 1; r.TRAITNUMB = "t1"; }), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, duplicate("ADLCD:ClassTraitNumbK"));

    auto header = [](ADLCH::Record& r) { r.CLASSNUMB = 1; };
    EXPECT_EQ(removeThrough<ADGEN01A>(ADLCH::CLASSNUMBK, header), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, referenced("ADGEN01B"));

    // The deviation is added only after the delete check, which leaves the score as the sole
    // possible cause of that refusal. The insert does not disturb the header buffer, so the update
    // can then carry number 2 into both children.
    ASSERT_EQ(add<ADGEN01C>([](ADLCV::Record& r) { r.CLASSNUMB = 1; r.DEVIATION = 3; }), 0);
    ctx().access<ADGEN01A>().rec().CLASSNUMB = 2;
    ASSERT_EQ(ctx().relate<ADGEN01A>().update(), 0);
    EXPECT_EQ(count("ADGEN01B WHERE CLASSNUMB = 2"), 1);
    EXPECT_EQ(count("ADGEN01C WHERE CLASSNUMB = 2"), 1);
}

TEST_F(BreedingTables, BreedingValuesNeedAHeaderOfTheirOwnTable)
{
    // Each family starts from the number the previous family's header was
    // renumbered to, so a value looked up in the wrong header table would pass.
    checkValueFamily<ADGEN02A, ADGEN02B>(ADFRBH::ANIMNUMBK, 5);
    // The previous call left its header at 6. Checking animal 6 before this family has a header
    // must still fail, and the same holds for 7 in the next call.
    checkValueFamily<ADGEN03A, ADGEN03B>(ADMRBH::ANIMNUMBK, 6);
    checkValueFamily<ADGEN04A, ADGEN04B>(ADMMBH::ANIMNUMBK, 7);
}

TEST_F(BreedingTables, SiblingChecks)
{
    auto m = ctx().access<ADREP01B>();
    // A merely cleared record would not pass, because both flags refuse a blank. Each case starts
    // from this valid record and changes one field.
    auto valid = [&] {
        m->clear();
        m.rec().STRUCTIDNO = "S";
        m.rec().STRUCTNAME = "F";
    };
    valid();
    EXPECT_EQ(m->validateRecord(true), 0);

    struct Case {
        const char* what;
        void (*set)(ADMPL::Record&);
        const char* message;   // nullptr when valid
    };
    // The limits themselves are allowed: 99.0 and 100 pass, 99.1 and 101 do not. The tenth in 99.1
    // and -0.1 must count in the comparison; cut to whole numbers, both would fall inside 0 to 99.
    const Case cases[] = {
        {"name S", [](ADMPL::Record& r) { r.STRUCTNAME = "S"; }, nullptr},
        {"name blank", [](ADMPL::Record& r) { r.STRUCTNAME = ""; },
         "The value of Structured Name flag must be in the list : 'Structured','Free Format'."},
        {"identity blank", [](ADMPL::Record& r) { r.STRUCTIDNO = ""; },
         "The value of Structured Identity Number flag must be in the list : 'Structured','Free Format'."},
        {"mass 99.0", [](ADMPL::Record& r) { r.BRTMASS = *Decimal::parse("99.0"); }, nullptr},
        {"mass 99.1", [](ADMPL::Record& r) { r.BRTMASS = *Decimal::parse("99.1"); },
         "The value of Progeny's mass at lamb {Kg} must be in range 0 .. 99."},
        {"mass -0.1", [](ADMPL::Record& r) { r.BRTMASS = *Decimal::parse("-0.1"); },
         "The value of Progeny's mass at lamb {Kg} must be in range 0 .. 99."},
        {"height 100", [](ADMPL::Record& r) { r.BRTHEIGHT = 100; }, nullptr},
        {"height 101", [](ADMPL::Record& r) { r.BRTHEIGHT = 101; },
         "The value of Progeny's shoulder height at lamb {cm} must be in range 0 .. 100."},
    };
    for (const Case& c : cases) {
        valid();
        c.set(m.rec());
        // Consecutive mass cases expect the same text, so without clearing, a message left from
        // 99.1 could satisfy the check for -0.1.
        port_.clear();
        EXPECT_EQ(m->validateRecord(true), c.message ? 5 : 0) << c.what;
        if (c.message) {
            EXPECT_EQ(port_.lastMessage().text, c.message) << c.what;
        }
    }
}

TEST_F(BreedingTables, NotificationTypeIsDocumentElectronicOrNone)
{
    auto l = ctx().access<ADREP01C>();
    const int field = ADLNL::BNOTTYPE.index + 1;
    struct Case {
        const char* type;
        int level;
    };
    for (const Case& c : {Case{"D", 0}, Case{"E", 0}, Case{"N", 0}, Case{"P", 5}, Case{"", 5}}) {
        l.rec().BNOTTYPE = c.type;
        EXPECT_EQ(l->validateField(field, false), c.level) << "'" << c.type << "'";
    }
    // The loop ended on a blank type, so a refused letter is set again before the message is
    // requested.
    l.rec().BNOTTYPE = "P";
    EXPECT_EQ(l->validateField(field, true), 5);
    EXPECT_EQ(port_.lastMessage().text, "The value of Lamb notification type must be in the list : 'Printed "
                                        "Document','Electronic Medium','Not Applicable'.");
}

TEST_F(BreedingTables, SiblingsAndLogRecordsOfOneLambingMayRepeat)
{
    // The two siblings differ only in MULTINUMB; the lambing number and progeny identity repeat.
    // The log rows are identical in full, so neither table may have a unique key on these repeated
    // fields.
    for (std::uint32_t n : {1u, 2u})
        ASSERT_EQ(add<ADREP01B>([&](ADMPL::Record& r) { r.MULTINUMB = n; r.BNOTNUMB = 40; r.PROGIDEN = "ZA1"; }), 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(add<ADREP01C>([](ADLNL::Record& r) { r.BNOTNUMB = 40; }), 0);
    EXPECT_EQ(count("ADREP01B WHERE BNOTNUMB = 40"), 2);
    EXPECT_EQ(count("ADREP01C WHERE BNOTNUMB = 40"), 3);
}

TEST_F(BreedingTables, DescendingKeysGiveTheLatestFirst)
{
    const Date d1 = Date::fromYmd(2023, 1, 10);
    const Date d2 = Date::fromYmd(2024, 6, 2);
    const Date d3 = Date::fromYmd(2025, 2, 20);

    addFlushing(1, 9, d1);
    addFlushing(2, 9, d3);
    addFlushing(3, 9, d2);
    addFlushing(4, 8, d3);
    auto f = ctx().access<ADREP04A>();
    // The last add left dam 8 in the shared buffer, so 9 must be set before the range. The 1 fixes
    // the first key part, the dam, and leaves the date free, which keeps flushing 4 out.
    f.rec().BDAMNUMB = 9;
    f->setRange(ADFLH::BDAMNUMBFLUSHDATEDK, 1);
    std::string seen;
    while (f->next() == 0) seen += std::to_string(f.rec().FLUSHNUMB);
    // Dates d3, d2, d1 belong to flushings 2, 3, 1. Insertion order would give 123 and ascending
    // dates 132, so neither passes by accident. The digits are joined without separators, so the
    // numbers must stay below 10.
    EXPECT_EQ(seen, "231");

    struct Transfer {
        std::uint32_t embryo;
        Date date;
        Time time;
    };
    // Embryos 3 and 4 share a date, so the time must decide: 15:30 comes before 8:00. Embryo 1 has
    // no date and must come last in descending order.
    for (const Transfer& t : {Transfer{1, {}, {}}, Transfer{2, d1, Time::fromHms(9, 0)},
                              Transfer{3, d2, Time::fromHms(8, 0)}, Transfer{4, d2, Time::fromHms(15, 30)}})
        ASSERT_EQ(add<ADREP04B>([&](ADFLD::Record& r) {
                      r.EMBNUMB = t.embryo;
                      r.TRPDATE = t.date;
                      r.TRPTIME = t.time;
                  }),
                  0);
    auto e = ctx().access<ADREP04B>();
    e->setOrder(ADFLD::TRPDATETIMEDK);
    seen.clear();
    while (e->next() == 0) seen += std::to_string(e.rec().EMBNUMB);
    EXPECT_EQ(seen, "4321");

    std::uint16_t order = 0;
    // The counter numbers the purchases as stored: d2 is 1, d1 is 2, d3 is 3. Latest first this
    // reads 312.
    for (const Date& d : {d2, d1, d3})
        ASSERT_EQ(add<ADCSS03A>([&](ADSPU::Record& r) { r.ANIMNUMB = 5; r.PURCDATE = d; r.QNTORDERED = ++order; }), 0);
    auto p = ctx().access<ADCSS03A>();
    p.rec().ANIMNUMB = 5;
    p->setRange(ADSPU::ANIMNUMBPURCDATEDK, 1);
    seen.clear();
    while (p->next() == 0) seen += std::to_string(p.rec().QNTORDERED);
    EXPECT_EQ(seen, "312");

    std::uint8_t number = 0;
    for (const Date& d : {d1, d3, d2})
        ASSERT_EQ(add<ADGEN01A>([&](ADLCH::Record& r) {
                      // Both numbers take the same new value, because each has a unique key: the
                      // classification number on its own and the sequence number within the
                      // animal.
                      r.CLASSNUMB = r.CLSNUMB = ++number;
                      r.ANIMNUMB = 5;
                      r.CLSDATE = d;
                  }),
                  0);
    // Rows stored through ADGEN01A are read back through a second alias with its own record, so
    // the animal must be set there too. The dates d3, d2, d1 belong to numbers 2, 3, 1.
    auto c = ctx().access<ADGEN01AZ>();
    c.rec().ANIMNUMB = 5;
    c->setRange(ADLCHZ::ANIMNUMBCLSDATEDK, 1);
    seen.clear();
    while (c->next() == 0) seen += std::to_string(c.rec().CLASSNUMB);
    EXPECT_EQ(seen, "231");
}

}  // namespace
}  // namespace vlk::test
