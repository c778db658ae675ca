// The system tables of the program folder on a real data set: the error log,
// data sets and work-file log, breeds and species, and the system and
// communication parameters: their checks, keys and relations.
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/tables.h"
#include "bynametest.h"
#include "fieldchecks.h"
#include "refusaltexts.h"
#include "runtime/date.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Fixture for tests that reach tables both by declaration and field name (add, fill, rows) and
// through typed access. The row counts asserted below equal the rows a test added itself, so each
// test relies on starting with these tables empty.
class SystemTables : public ByNameTest {
protected:
    // Looks the breed up by its unique code and returns the fetch result, 0 when found. The breed
    // stays in the record the context keeps for this table, so a following relate<GDATA01A>()
    // update or remove acts on it. Call it again before the next such step.
    int fetchBreed(const std::string& code)
    {
        auto b = ctx().access<GDATA01A>();
        // Empties the shared record first, so that nothing from an earlier breed stays beside the
        // code being looked up.
        b->clear();
        b.rec().BRDCODE = code;
        return b->fetch(GDBRD::BRDCODEK);
    }
};

// Pairs the last value a field accepts with the first one it refuses, so a bound that moves by one
// breaks a check. HRDCMPFLAG, for example, takes 0 and 28 and refuses 29.
TEST_F(SystemTables, ParameterChecksAcceptTheirBoundsAndRefuseBeyondThem)
{
    // The choice list as the refusal quotes it, shared by the three parity fields; the blank after
    // each opening quote is part of the text. The list has five choices, stored as 0 to 4, so 5 is
    // the first number outside it.
    const std::string parity = "' None',' Odd ',' Even',' Mark',' Space'";
    // An empty last text means the value must be accepted; otherwise it is the full refusal
    // expected. Both day intervals accept 366 itself where it is tried and refuse 367.
    expectFieldChecks(ctx(), port_, {
        {GDATA03A::decl(), "HRDCMPFLAG", n(0), ""},
        {GDATA03A::decl(), "HRDCMPFLAG", n(28), ""},
        {GDATA03A::decl(), "HRDCMPFLAG", n(29),
         "The value of Warning flag for Flock compostion compilation {Day of Month} must be in range 0 .. 28."},
        {GDATA03A::decl(), "ELTTAGTYPE", "H", ""},
        {GDATA03A::decl(), "ELTTAGTYPE", "N", ""},
        {GDATA03A::decl(), "ELTTAGTYPE", "",
         "The value of Electronic Tag Type must be in the list : ' Ultra High Frequency Tags',' Low Frequency "
         "Tags',' Not Applicable'."},
        {GDATA03A::decl(), "BUPINTVAL", n(366), ""},
        {GDATA03A::decl(), "BUPINTVAL", n(367), "The value of Backup Interval {Days} must be lower than 366."},
        {GDATA03A::decl(), "FMCINTVAL", n(0), ""},
        {GDATA03A::decl(), "FMCINTVAL", n(367),
         "The value of Feeding Material Consumed Calculation Interval {Days} must be lower than 366."},
        {GDATA03B::decl(), "HTAGPARITY", n(0), ""},
        {GDATA03B::decl(), "HTAGPARITY", n(4), ""},
        {GDATA03B::decl(), "HTAGPARITY", n(5),
         "The value of High Frequency Reader Parity Setting must be in the list : " + parity + "."},
        {GDATA03B::decl(), "LTAGPARITY", n(5),
         "The value of Low Frequency Reader Parity Setting must be in the list : " + parity + "."},
        {GDATA03B::decl(), "SCLPARITY", n(5), "The value of Scale Parity Setting must be in the list : " + parity + "."},
        {GDATA03B::decl(), "HTAGDATA", n(5), "The value of High Frequency Reader Data Bits must be in range 6 .. 8."},
        {GDATA03B::decl(), "HTAGDATA", n(6), ""},
        {GDATA03B::decl(), "HTAGDATA", n(8), ""},
        {GDATA03B::decl(), "LTAGDATA", n(9), "The value of Low Frequency Reader Data Bits must be in range 6 .. 8."},
        {GDATA03B::decl(), "SCLDATA", n(9), "The value of Scale Data Bits must be in range 6 .. 8."},
        {GDATA03B::decl(), "HTAGSTOP", n(0), "The value of High Frequency Reader Stop Bits must be in range 1 .. 2."},
        {GDATA03B::decl(), "HTAGSTOP", n(1), ""},
        {GDATA03B::decl(), "HTAGSTOP", n(2), ""},
        {GDATA03B::decl(), "LTAGSTOP", n(3), "The value of Low Frequency Reader Stop Bits must be in range 1 .. 2."},
        {GDATA03B::decl(), "SCLSTOP", n(0), "The value of Scale Stop Bits must be in range 1 .. 2."},
        {GDATA03B::decl(), "SCLREADS", n(11), "The value of Maximum Size of Mass Buffer must be in range 12 .. 45."},
        {GDATA03B::decl(), "SCLREADS", n(12), ""},
        {GDATA03B::decl(), "SCLREADS", n(45), ""},
        {GDATA03B::decl(), "SCLREADS", n(46), "The value of Maximum Size of Mass Buffer must be in range 12 .. 45."},
        {GDATA03B::decl(), "LRDRTYPE", "R", ""},
        {GDATA03B::decl(), "LRDRTYPE", "",
         "The value of Low Frequency Tag Reader Type must be in the list : ' Allflex RS320 Stick Reader',' Agrident "
         "APR600 Reader',' Tru-Test XRS2 Stick Reader',' RPD-403 Handheld Tag Scanner'."},
        {GDATA03B::decl(), "SCLTYPE", "A", ""},
        {GDATA03B::decl(), "SCLTYPE", "T",
         "The value of Scale Indicator Type must be in the list : ' Adam AE 402',' Loadtech LT1240'."},
        {GDATA03B::decl(), "SCLTYPE", "",
         "The value of Scale Indicator Type must be in the list : ' Adam AE 402',' Loadtech LT1240'."},
    });

    // Every month has its own season check; a blank season is refused.
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // Two checks a month, 24 in all: the letter A must pass and a blank must be refused with that
    // month's own text.
    std::vector<FieldCheck> seasons;
    for (const char* month : months) {
        std::string field = month;
        // The field is the month's name in capitals, January giving JANUARY, while the refusal
        // keeps the mixed case, so only the copy is changed. The cast to unsigned char is needed
        // because toupper is undefined for a negative char.
        for (char& ch : field) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        seasons.push_back({GDATA03A::decl(), field, "A", ""});
        seasons.push_back({GDATA03A::decl(), field, "",
                           std::string("The value of ") + month +
                               " Month Season Definition must be in the list : 'Spring','Summer','Autum','Winter'."});
    }
    expectFieldChecks(ctx(), port_, seasons, "Value Error");
}

// Fills one record of each parameter table with a full set of values that must pass validation and
// insert without a message. A check made stricter than a value here fails this test.
TEST_F(SystemTables, TheParameterDefaultsPassTheirOwnChecks)
{
    auto s = ctx().access<GDATA03A>();
    s->clear();
    s.rec().LINESPPP = 48;
    s.rec().LINESPPL = 36;
    s.rec().HRDCMPFLAG = 1;
    s.rec().ELTTAGTYPE = "N";
    s.rec().RFIDTAGDATE = Date::fromYmd(2009, 12, 31);
    s.rec().RFIDHEAD = "urn:epc:tag:sgtin-96:0";
    s.rec().BUPINTVAL = 6;
    s.rec().BUPFOLDER = "C:\\VLK\\BACKUPS";
    s.rec().FMCINTVAL = 6;
    // A reference, not a copy: the month pointers below must write into the very record that s
    // validates and inserts.
    GDSPT::Record& r = s.rec();
    // One letter a month from January on: January, February and December get M, March to May A,
    // June to August W, September to November S.
    const char* seasons = "MMAAAWWWSSSM";
    // The order must match the letters above, because the loop pairs the two by position alone.
    std::string* months[] = {&r.JANUARY, &r.FEBRUARY, &r.MARCH,     &r.APRIL,   &r.MAY,      &r.JUNE,
                             &r.JULY,    &r.AUGUST,   &r.SEPTEMBER, &r.OCTOBER, &r.NOVEMBER, &r.DECEMBER};
    for (int i = 0; i < 12; ++i) *months[i] = std::string(1, seasons[i]);
    EXPECT_EQ(s->validateRecord(true), 0);
    EXPECT_EQ(s->insert(), 0);

    auto c = ctx().access<GDATA03B>();
    c->clear();
    // Replaces the whole record, so a field not named here takes its default value rather than
    // what the record held before. Designated initialisers must follow the order in which the
    // fields are declared.
    c.rec() = {.HTAGPORT = 2, .HTAGBAUD = 115200, .HTAGPARITY = 0, .HTAGDATA = 8, .HTAGSTOP = 1,
               .LRDRTYPE = "T", .LTAGPORT = 3, .LTAGBAUD = 9600, .LTAGPARITY = 0, .LTAGDATA = 8,
               .LTAGSTOP = 1, .LTAGPART = ";", .SCLTYPE = "L", .SCLPORT = 1, .SCLBAUD = 9600,
               .SCLPARITY = 0, .SCLDATA = 8, .SCLSTOP = 1, .SCLREADS = 45};
    EXPECT_EQ(c->validateRecord(true), 0);
    EXPECT_EQ(c->insert(), 0);
    EXPECT_TRUE(port_.messages().empty());

    // Keyless: the one record is read back by its place in the file.
    c->clear();
    // Row 1 is the record just inserted, as the table held nothing before. The clear above makes
    // sure that the values compared next come from the store and not from what was assigned.
    ASSERT_EQ(c->fetchRowid(1), 0);
    // 115200 is more than 16 bits can hold (65535), so this also shows that the rate survives the
    // round trip uncut.
    EXPECT_EQ(c.rec().HTAGBAUD, 115200u);
    EXPECT_EQ(c.rec().LTAGPART, ";");
    EXPECT_EQ(rows(GDATA03A::decl()), 1);
}

// Stores one parent row of each kind, then offers each referring field a value that is on file and
// one that is not; the refusal must name both the field's description and the parent looked up.
TEST_F(SystemTables, ExistsChecksLookUpBreedsAndSpecies)
{
    ASSERT_EQ(add(GDATA01A::decl(), {{"BRDCODE", "DOR"}, {"ICARBRDCODE", "DOS"}}), 0);
    // Read below under the name GDSCDE13, an alias of this table. Its own breed code 000 is not on
    // file, yet the row is added: add does not apply the lookup tested here.
    ASSERT_EQ(add(GDATA02A::decl(), {{"SCNUMBER", n(21)}, {"CATEGORY", "SPEC"}, {"BRDCODE", "000"}}), 0);
    ASSERT_EQ(add(GDATA01B::decl(), {{"GS1SPECDE", n(3)}}), 0);

    struct Case {
        const TableDecl& table;
        const char* field;
        FieldValue present;
        FieldValue absent;
        const char* description;
        const char* parent;
    };
    // The absent values cover different misses: 22 is simply not on file, and 0 and the blank
    // breed show that an empty value is looked up too, not waved through. The lower-case dor finds
    // DOR, so the breed lookup ignores case.
    const Case cases[] = {
        {GDATA01C::decl(), "SPECDENUM", n(21), n(22), "Internal Specie System Code Number", "GDSCDE13"},
        {GDATA01C::decl(), "GS1SPECDE", n(3), n(0), "GS1 RFID Specie Code", "GDATA01B"},
        {GDATA02A::decl(), "BRDCODE", "DOR", "DOS", "Breed code", "GDATA01A"},   // an ICAR code is no breed code
        {HDATA01B::decl(), "BRDCODE", "dor", "", "Breed code", "GDATA01A"},
    };
    std::vector<FieldCheck> checks;
    for (const Case& c : cases) {
        checks.push_back({c.table, c.field, c.present, ""});
        checks.push_back({c.table, c.field, c.absent, notFound(c.description, c.parent)});
    }
    expectFieldChecks(ctx(), port_, checks, "Field contents error");
}

// The first four rows set up one record a table. The cases then add to the same tables in order,
// and an accepted row stays for the cases after it.
TEST_F(SystemTables, UniqueKeysRefuseDuplicatesAndTheOthersAdmitThem)
{
    ASSERT_EQ(add(GDATA01A::decl(), {{"BRDCODE", "DOR"}, {"ICARBRDCODE", "DOS"}, {"BREEDNAME", "Dorper"}}), 0);
    ASSERT_EQ(add(GDATA01B::decl(), {{"GS1SPECDE", n(3)}, {"SPECDEDESC", "Sheep"}}), 0);
    ASSERT_EQ(add(GDATA01C::decl(), {{"SPECDENUM", n(21)}, {"GS1SPECDE", n(3)}}), 0);
    ASSERT_EQ(add(GDATA00A::decl(), {{"DSNAME", "Stud"}, {"DSDIRECTORY", "DATA"}}), 0);

    struct Case {
        const TableDecl& table;
        Values values;
        const char* key;   // nullptr: accepted
    };
    // An alias shares its table's rows, so ZGDATA01A is refused for a breed added through
    // GDATA01A, but the message names the alias's own key. Breed DPR repeats the ICAR code and
    // name of DOR and is accepted, since neither has to be unique.
    const Case cases[] = {
        {GDATA01A::decl(), {{"BRDCODE", "dor"}}, "GDBRD:BrdCodeK"},
        {ZGDATA01A::decl(), {{"BRDCODE", "DOR"}}, "GDBRDZ:BrdCodeK"},
        {GDATA01A::decl(), {{"BRDCODE", "DPR"}, {"ICARBRDCODE", "DOS"}, {"BREEDNAME", "Dorper"}}, nullptr},
        {GDATA01B::decl(), {{"GS1SPECDE", n(3)}}, "GS1SpeCde"},
        {ZGDATA01B::decl(), {{"GS1SPECDE", n(3)}}, "GS1SpeCde"},
        {GDATA01B::decl(), {{"GS1SPECDE", n(4)}, {"SPECDEDESC", "Sheep"}}, nullptr},
        {GDATA01C::decl(), {{"SPECDENUM", n(21)}, {"GS1SPECDE", n(4)}}, "SpeCdeNum"},
        {ZGDATA01C::decl(), {{"SPECDENUM", n(21)}}, "SpeCdeNum"},
        {GDATA01C::decl(), {{"SPECDENUM", n(29)}, {"GS1SPECDE", n(3)}}, nullptr},
        {GDATA00A::decl(), {{"DSNAME", "Stud"}, {"DSDIRECTORY", "DATA"}}, nullptr},
    };
    for (const Case& c : cases) {
        // Drops the messages of the case before, so that the last message read below belongs to
        // this insert.
        port_.clear();
        const int result = add(c.table, c.values);
        if (!c.key) {
            EXPECT_EQ(result, 0) << c.table.label;
        } else {
            EXPECT_EQ(result, ErrorCode::DuplicateKey) << c.table.label;
            EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
            EXPECT_EQ(port_.lastMessage().text, duplicate(c.key));
        }
    }
    // Each table started with one row and has exactly one accepted case, so 1 + 1 = 2; a refused
    // row that was stored anyway would show here.
    EXPECT_EQ(rows(GDATA01A::decl()), 2);
    EXPECT_EQ(rows(GDATA01B::decl()), 2);
    EXPECT_EQ(rows(GDATA01C::decl()), 2);
    EXPECT_EQ(rows(GDATA00A::decl()), 2);
}

// The embryo is tied to a breed through the ICAR code, while the other four tables hold the breed
// code itself. Only the first tie blocks a delete or passes a change on.
TEST_F(SystemTables, OnlyEmbryosHoldABreedBackAndFollowItsIcarCode)
{
    ASSERT_EQ(add(GDATA01A::decl(), {{"BRDCODE", "DOR"}, {"ICARBRDCODE", "DOS"}}), 0);
    ASSERT_EQ(add(GDATA01A::decl(), {{"BRDCODE", "DPR"}, {"ICARBRDCODE", "DOS"}}), 0);
    ASSERT_EQ(add(ADREP04B::decl(), {{"EMBNUMB", n(1)}, {"EMBBRDCODE", "DOS"}}), 0);
    ASSERT_EQ(add(ADATA01A::decl(), {{"ANIMNUMB", n(1)}, {"BRDCODE", "DOR"}}), 0);
    ASSERT_EQ(add(ADREP01A::decl(), {{"ANIMNUMB", n(1)}, {"BRDCODE", "DOR"}}), 0);
    ASSERT_EQ(add(HDATA01B::decl(), {{"HRDNUMB", n(1)}, {"BRDCODE", "DOR"}}), 0);
    ASSERT_EQ(add(GDATA02A::decl(), {{"SCNUMBER", n(1)}, {"BRDCODE", "DOR"}}), 0);

    // Two breeds share the embryo's ICAR code: neither may go.
    for (const char* breed : {"DPR", "DOR"}) {
        ASSERT_EQ(fetchBreed(breed), 0);
        port_.clear();
        // The embryo holds only DOS, which both breeds carry, so removing either is refused even
        // though the other would still supply the code.
        EXPECT_EQ(ctx().relate<GDATA01A>().remove(), ErrorCode::Restricted) << breed;
        EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Delete Error");
        EXPECT_EQ(port_.lastMessage().text, referenced("ADREP04B"));
    }
    EXPECT_EQ(rows(GDATA01A::decl()), 2);

    // A new ICAR code reaches the embryo; a new breed code reaches nobody.
    ASSERT_EQ(fetchBreed("DOR"), 0);
    // Changes the record that fetchBreed just filled; access gives the same record again, and the
    // update below writes it.
    ctx().access<GDATA01A>().rec().ICARBRDCODE = "DOX";
    ctx().access<GDATA01A>().rec().BRDCODE = "DRX";
    ASSERT_EQ(ctx().relate<GDATA01A>().update(), 0);
    // DOS has become DOX in the embryo. DPR still carries DOS, which no embryo holds any more, and
    // that is why it can be removed next.
    EXPECT_EQ(rows(ADREP04B::decl(), "EMBBRDCODE = 'DOX'"), 1);
    for (const TableDecl* holder : {&ADATA01A::decl(), &ADREP01A::decl(), &HDATA01B::decl(), &GDATA02A::decl()})
        EXPECT_EQ(rows(*holder, "BRDCODE = 'DOR'"), 1) << holder->label;

    // DPR's code is no longer carried; the animal, lambing, flock breed and
    // system code keep the old code when the breed goes.
    ASSERT_EQ(fetchBreed("DPR"), 0);
    EXPECT_EQ(ctx().relate<GDATA01A>().remove(), 0);
    ASSERT_EQ(fetchBreed("DRX"), 0);
    // DRX is the former DOR and now carries DOX, the embryo's code, so it stays blocked until the
    // embryo is gone.
    EXPECT_EQ(ctx().relate<GDATA01A>().remove(), ErrorCode::Restricted);
    auto embryo = ctx().access<ADREP04B>();
    embryo.rec().EMBNUMB = 1;
    ASSERT_EQ(embryo->fetch(ADFLD::EMBNUMBK), 0);
    ASSERT_EQ(embryo->remove(), 0);
    // Fetched afresh after the refused remove, so that the delete starts from the stored breed.
    ASSERT_EQ(fetchBreed("DRX"), 0);
    EXPECT_EQ(ctx().relate<GDATA01A>().remove(), 0);
    EXPECT_EQ(rows(GDATA01A::decl()), 0);
    for (const TableDecl* holder : {&ADATA01A::decl(), &ADREP01A::decl(), &HDATA01B::decl(), &GDATA02A::decl()})
        EXPECT_EQ(rows(*holder, "BRDCODE = 'DOR'"), 1) << holder->label;
}

// The link row in GDATA01C has two parents, a GS1 code and a system code. Either parent is held
// back from deletion while the link exists, and a new code in either is carried into it.
TEST_F(SystemTables, SpeciesLinksHoldTheirCodesAndFollowThem)
{
    ASSERT_EQ(add(GDATA01B::decl(), {{"GS1SPECDE", n(3)}}), 0);
    ASSERT_EQ(add(GDATA02A::decl(), {{"SCNUMBER", n(21)}, {"CATEGORY", "SPEC"}}), 0);
    ASSERT_EQ(add(GDATA01C::decl(), {{"SPECDENUM", n(21)}, {"GS1SPECDE", n(3)}}), 0);

    struct Case {
        const TableDecl& parent;
        Values key;
        const char* child;
    };
    const Case refusals[] = {
        {GDATA01B::decl(), {{"GS1SPECDE", n(3)}}, "GDATA01C"},
        {GDSCDE13::decl(), {{"SCNUMBER", n(21)}}, "GDATA01C"},
        // The alias's own relation; its child, an alias too, is named as its table.
        {GDSCDE14::decl(), {{"SCNUMBER", n(21)}}, "GDATA01C"},
    };
    for (const Case& c : refusals) {
        // KeyId{0} is the table's first key, so the values in a case must be those of that key.
        // The fetched row stays in the manager's record, where the relation's remove finds it.
        ASSERT_EQ(fill(c.parent, c.key).fetch(KeyId{0}), 0) << c.parent.label;
        port_.clear();
        EXPECT_EQ(ctx().relation(c.parent).remove(), ErrorCode::Restricted) << c.parent.label;
        EXPECT_EQ(port_.lastMessage().text, referenced(c.child));
    }

    // New codes reach the link through both parents.
    auto gs1 = ctx().access<GDATA01B>();
    // The row is fetched under its old code before the new one is set, so the update changes the
    // stored row instead of adding another.
    gs1.rec().GS1SPECDE = 3;
    ASSERT_EQ(gs1->fetch(GDSPC::GS1SPECDEK), 0);
    gs1.rec().GS1SPECDE = 5;
    ASSERT_EQ(ctx().relate<GDATA01B>().update(), 0);
    auto species = ctx().access<GDSCDE13>();
    species.rec().SCNUMBER = 21;
    ASSERT_EQ(species->fetch(GDSCDM::SCNUMBERK), 0);
    species.rec().SCNUMBER = 31;
    ASSERT_EQ(ctx().relate<GDSCDE13>().update(), 0);
    // One row must show both changes, 21 to 31 and 3 to 5; the second update must not undo the
    // first. The count after it shows that no row with the old codes is left behind.
    EXPECT_EQ(rows(GDATA01C::decl(), "SPECDENUM = 31 AND GS1SPECDE = 5"), 1);
    EXPECT_EQ(rows(GDATA01C::decl()), 1);
}

// Inserting a cleared record must number it one above the highest number in the table. Both tables
// run the same sequence, and the numbers on file go 1 2 3, then 1 2, 1 2 3, 2 3 and finally 2 3 4.
TEST_F(SystemTables, DataSetsAndRunsAreNumberedHighestPlusOne)
{
    struct Case {
        const TableDecl& table;
        const char* number;
    };
    for (const Case& c : {Case{GDATA00A::decl(), "DSNUMBER"}, Case{GDATA00B::decl(), "WFNUMB"}}) {
        const int field = findField(c.table, c.number);
        TableManager& m = ctx().manager(c.table);
        // Returns the number the insert left in the manager's record. EXPECT is used because
        // ASSERT returns without a value and so does not compile in a lambda that returns one.
        auto insertNumbered = [&] {
            m.clear();
            EXPECT_EQ(m.insert(), 0) << c.table.label;
            return std::get<std::int64_t>(getFieldValue(c.table, m.record(), field));
        };
        EXPECT_EQ(insertNumbered(), 1) << c.table.label;
        EXPECT_EQ(insertNumbered(), 2) << c.table.label;
        EXPECT_EQ(insertNumbered(), 3) << c.table.label;
        // The record still holds row 3 from the last insert, so that is the row removed.
        ASSERT_EQ(m.remove(), 0);                          // the highest goes: its number is taken again
        EXPECT_EQ(insertNumbered(), 3) << c.table.label;
        // Moves the record from row 3 to row 1 before the second remove.
        ASSERT_EQ(fill(c.table, {{c.number, n(1)}}).fetch(KeyId{0}), 0);
        ASSERT_EQ(m.remove(), 0);                          // a gap below the highest stays
        EXPECT_EQ(insertNumbered(), 4) << c.table.label;
        EXPECT_EQ(rows(c.table), 3);
    }
}

// Neither the moment nor the module has to be unique in the log, and a module name longer than its
// field is shortened without an error.
TEST_F(SystemTables, TheErrorLogTakesRowsOfTheSameMomentAndCutsLongTexts)
{
    const std::string module(60, 'p');
    auto log = ctx().access<GDERRLOG>();
    // The two rows differ in ERRCODE alone.
    for (std::int32_t code : {5, 6}) {
        log->clear();
        log.rec().LOGDATE = Date::fromYmd(2024, 3, 1);
        log.rec().LOGTIME = Time::fromHms(10, 15, 7);
        log.rec().MODULE = module;
        log.rec().ERRCODE = code;
        log.rec().TABLE = "GDATA00B";
        log.rec().ERROR_ = "Access Denied";
        log.rec().MESSAGE = "Unable to Add Work File Log record";
        ASSERT_EQ(log->insert(), 0);
    }
    EXPECT_EQ(rows(GDERRLOG::decl()), 2);

    log->clear();
    // The name of 60 letters is kept as its first 45, so the shortened name must find it by key.
    // Either row may be the one found: the fields compared below are the same in both, and
    // ERRCODE, which differs, is left out.
    log.rec().MODULE = module.substr(0, 45);
    ASSERT_EQ(log->fetch(GDERR::MODULEK), 0);
    EXPECT_EQ(log.rec().MODULE, module.substr(0, 45));
    EXPECT_EQ(log.rec().TABLE, "GDATA00B");
    EXPECT_EQ(log.rec().MESSAGE, "Unable to Add Work File Log record");
}

}  // namespace
}  // namespace vlk::test
