/*
 * Tests the lookups that turn stored numbers into codes, names and descriptions, and a code back
 * into its number. Three outcomes are kept apart: number 0 means nothing recorded and gives blanks
 * without a read, a number that is on file gives its code and trimmed texts, and most lookups of a
 * missing number throw ProcedureHalted after writing one row to the error log. Flock and breed
 * names are the exception and come back blank when missing. The fixture stores the records a test
 * needs and reads the log back, which is how both the failures and the silent cases are verified.
 */
#include "common/codes/codes.h"

#include <functional>
#include <vector>

#include "common/errorhandler.h"
#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::common;

class LookupTest : public FlockTest {
protected:
    // Stores one record: Tag picks the table, and fill sets fields on the cleared buffer, so those
    // it leaves out do not carry over from an earlier record. A failed ASSERT leaves this function
    // but not the test that called it.
    template <class Tag, class Fill>
    void put(Fill fill)
    {
        auto t = ctx().access<Tag>();
        t->clear();
        fill(t.rec());
        ASSERT_EQ(t->insert(), 0);
    }

    // Returns the error log in LOGDATETIMEK order, so that back() can be taken as the newest
    // entry.
    std::vector<GDERR::Record> logRows()
    {
        std::vector<GDERR::Record> rows;
        auto log = ctx().access<GDERRLOG>();
        log->setOrder(GDERR::LOGDATETIMEK);
        while (log->next() == 0) rows.push_back(log.rec());
        return rows;
    }

    // Uses the flock number as BRDNUMB too, so a second breed for the same flock has to be stored
    // with a BRDNUMB of its own. The name and prefix begin with blanks that the lookups must
    // remove, and a country of 0 means that none is named.
    void addFlockBreed(std::uint16_t flock, const std::string& breed, std::uint16_t country)
    {
        put<HDATA01A>([&](HDHBS::Record& r) {
            r.HRDNUMB = flock;
            r.HERDNAME = "  Karoo Stud";
            r.HRDPREFIX = " KRS";
        });
        put<HDATA01B>([&](HDHBT::Record& r) {
            r.BRDNUMB = flock;
            r.HRDNUMB = flock;
            r.BRDCODE = breed;
            r.COUNTRY = country;
        });
    }
};

TEST_F(LookupTest, SystemCodesConvertBothWaysThroughTheAlias)
{
    // The caller's own record of the code table stays as it was.
    auto main = ctx().access<GDATA02A>();
    // This buffer is set on a country code, while the lookups below read gender codes from the
    // same table. Had they used it, SYSCODE would no longer be ZA at the end.
    main.rec().SCNUMBER = codeNumber("CTYC", "ZA");
    ASSERT_EQ(main->fetch(GDSCD::SCNUMBERK), 0);

    std::string description = "stale";
    const std::uint16_t ewe = GetIntSystemCodeData(ctx(), "GENC", "000", "002", &description);
    EXPECT_EQ(ewe, codeNumber("GENC", "002"));
    EXPECT_FALSE(description.empty());

    std::string again = "stale", breed = "stale";
    EXPECT_EQ(GetExtSystemCodeData(ctx(), ewe, &again, &breed), "002");
    EXPECT_EQ(again, description);
    EXPECT_EQ(breed, "000");
    EXPECT_EQ(GetExtSystemCodeData(ctx(), ewe), "002");   // outputs may be left out

    EXPECT_EQ(main.rec().SYSCODE, "ZA");
}

TEST_F(LookupTest, NumberZeroIsNoCodeAndReadsNothing)
{
    // A lamb whose gender was never recorded holds 0 in its coded field; the
    // seeded code table has no code 0, so a read would end the procedure.
    std::string first, second;
    // The pointers are fixed while the strings behind them are refilled for each case, so the
    // lambdas below can be built once.
    std::string* const d = &first;
    std::string* const o = &second;
    struct Case {
        const char* name;
        std::function<std::string()> call;
        // How many of the two pointers the call passes: 1 means d alone, and second must then keep
        // its text.
        int outputs;
    };
    const std::vector<Case> cases{
        {"system code", [&] { return GetExtSystemCodeData(ctx(), 0, d, o); }, 2},
        {"user code", [&] { return GetExtUserCodeData(ctx(), 0, d, o); }, 2},
        {"production group", [&] { return GetExtProductionGroup(ctx(), 0, d); }, 1},
        {"feeding group", [&] { return GetExtFeedingGroup(ctx(), 0, d); }, 1},
        {"dispensary item", [&] { return GetExtDispensaryItem(ctx(), 0, d); }, 1},
        {"feeding material", [&] { return GetExtFeedingMaterial(ctx(), 0, d); }, 1},
        {"breeding group", [&] { return GetExtBreedingGroup(ctx(), 0, d); }, 1},
        {"sub-group", [&] { return GetExtSubBreedingGroup(ctx(), 0, d); }, 1},
        {"flock", [&] { return GetExtFlockName(ctx(), 0, d); }, 1},
        {"ewe family", [&] { return GetEweFamilyName(ctx(), 0); }, 0},
        {"default country", [&] { return GetDefaultCountry(ctx(), 0, "DOR"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, because the call before has cleared what it was given.
        first = second = "stale";
        EXPECT_EQ(c.call(), "");
        // An output passed is cleared, one left out is not touched.
        EXPECT_EQ(first, c.outputs >= 1 ? "" : "stale");
        EXPECT_EQ(second, c.outputs >= 2 ? "" : "stale");
    }
    // With no code 0 on file, a read would have halted and left a message and a log row; both
    // being empty shows that the number was tested first.
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(logRows().empty());
}

TEST_F(LookupTest, FoundRecordsGiveTheCodeAsStoredAndTheDescriptionTrimmed)
{
    // The texts are stored with leading blanks and expected without them. Every record has a
    // number of its own from 7 to 17, so a lookup that reads the wrong table does not find a match
    // by chance.
    put<GUSER01A>([](GUUCD::Record& r) {
        r.UCNUMBER = 7;
        r.CATEGORY = " MR";
        r.USERCODE = "W01";
        r.UCDESCRIP = " Wolf";
    });
    put<HDATA06A>([](HDPGT::Record& r) { r.GROUPNUMB = 11; r.GROUPCODE = "EWES"; r.GROUPDESC = "  Ewes in lamb"; });
    put<HDATA07A>([](HDFGT::Record& r) { r.GROUPNUMB = 12; r.GROUPCODE = "CREEP"; r.GROUPDESC = " Creep feed"; });
    put<GUSER02B>([](GUDID::Record& r) { r.DPENNUMB = 13; r.DPENCODE = "DOSE1"; r.DPENDESC = " Drench"; });
    put<GUSER16A>([](GUFMI::Record& r) { r.MATNUMB = 14; r.MATCODE = "LUC"; r.MATDESC = " Lucerne"; });
    put<HDATA04A>([](HDBGT::Record& r) { r.GROUPNUMB = 15; r.GROUPCODE = "AUTUMN24"; r.GROUPDESC = " Autumn"; });
    put<HDATA04B>([](HDSBG::Record& r) {
        r.SUBGRPNUM = 16;
        r.GROUPNUMB = 15;
        r.SUBGRPCDE = "A1";
        r.SUBGRPDESC = " Camp 1";
    });
    // Not part of the table of cases below, as GetEweFamilyName returns the name itself and has no
    // description output.
    put<ADATA01C>([](ADFAM::Record& r) { r.CFAMNUMB = 17; r.HRDNUMB = 1; r.FAMILY = "  Rose"; });

    using Call = std::function<std::string(std::string*)>;
    struct Case {
        const char* name;
        Call call;
        std::string result;
        std::string description;
    };
    const std::vector<Case> cases{
        {"user code", [&](std::string* d) { return GetExtUserCodeData(ctx(), 7, d); }, "W01", "Wolf"},
        {"production group", [&](std::string* d) { return GetExtProductionGroup(ctx(), 11, d); }, "EWES",
         "Ewes in lamb"},
        {"feeding group", [&](std::string* d) { return GetExtFeedingGroup(ctx(), 12, d); }, "CREEP", "Creep feed"},
        {"dispensary item", [&](std::string* d) { return GetExtDispensaryItem(ctx(), 13, d); }, "DOSE1", "Drench"},
        {"feeding material", [&](std::string* d) { return GetExtFeedingMaterial(ctx(), 14, d); }, "LUC", "Lucerne"},
        {"breeding group", [&](std::string* d) { return GetExtBreedingGroup(ctx(), 15, d); }, "AUTUMN24", "Autumn"},
        {"sub-group", [&](std::string* d) { return GetExtSubBreedingGroup(ctx(), 16, d); }, "A1", "Camp 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string description = "stale";
        EXPECT_EQ(c.call(&description), c.result);
        EXPECT_EQ(description, c.description);
    }
    std::string category;
    // A null description must not keep the category from being filled: each output is optional by
    // itself.
    GetExtUserCodeData(ctx(), 7, nullptr, &category);
    EXPECT_EQ(category, "MR");
    EXPECT_EQ(GetEweFamilyName(ctx(), 17), "Rose");
}

TEST_F(LookupTest, AMissingNumberEndsTheProcedureThroughTheErrorHandler)
{
    addFlockBreed(3, "DOR", 4242);   // names a country code that is not there
    struct Case {
        std::function<void()> call;
        std::string procedure;
        int step;
        std::string table;
        std::string message;
    };
    // The two GetDefaultCountry rows halt at different reads. Breed MER has no parameter record in
    // flock 3, which is logged as step 2; DOR has one, but its country 4242 is missing from the
    // code table, logged as step 1. The row with "GENC  " also shows that trailing blanks are
    // dropped from the message.
    const std::vector<Case> cases{
        {[&] { GetExtSystemCodeData(ctx(), 4242); }, "GetExtSystemCodeData", 1, "GDATA02A",
         "Unable to Read System Code Record (4242)"},
        {[&] { GetIntSystemCodeData(ctx(), "GENC  ", "000", "999"); }, "GetIntSystemCodeData", 1, "GDATA02A",
         "Unable to Read System Code Record (GENC - 000 - 999)"},
        {[&] { GetExtUserCodeData(ctx(), 4242); }, "GetExtUserCodeData", 1, "GUSER01A",
         "Unable to Read User Code Record (4242)"},
        {[&] { GetExtProductionGroup(ctx(), 4242); }, "GetExtProductionGroup", 1, "HDATA06A",
         "Unable to Read Production Group Record"},
        {[&] { GetExtFeedingGroup(ctx(), 4242); }, "GetExtFeedingGroup", 1, "HDATA07A",
         "Unable to Read Feeding Group Record"},
        {[&] { GetExtDispensaryItem(ctx(), 4242); }, "GetExtDispensaryItem", 1, "GUSER02B",
         "Unable to Read Dispensary Item Record"},
        {[&] { GetExtFeedingMaterial(ctx(), 4242); }, "GetExtFeedingMaterial", 1, "GUSER16A",
         "Unable to Read Feeding Material Record"},
        {[&] { GetExtBreedingGroup(ctx(), 4242); }, "GetExtBreedingGroup", 1, "HDATA04A",
         "Unable to Read Breeding Group Record"},
        {[&] { GetExtSubBreedingGroup(ctx(), 4242); }, "GetExtSubBreedingGroup", 1, "HDATA04B",
         "Unable to Read Sub-Breeding Group Record"},
        {[&] { GetEweFamilyName(ctx(), 4242); }, "GetEweFamilyName", 1, "ADATA01C",
         "Unable to Read Ewe Family Record: (4242)"},
        {[&] { GetDefaultCountry(ctx(), 3, "MER"); }, "GetDefaultCountry", 2, "HDATA01B",
         "Unable to Read Animals Flock/Breed Parameter Record"},
        {[&] { GetDefaultCountry(ctx(), 3, "DOR"); }, "GetDefaultCountry", 1, "GDATA02A",
         "Unable to Read Default Country System Code Record"},
    };
    // The log is not emptied between cases, so after case i it must hold i + 1 rows: each halt
    // writes exactly one. The ASSERT on the size matters because back() would otherwise belong to
    // an earlier case, or to no row at all.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.message);
        EXPECT_THROW(c.call(), ProcedureHalted);
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), i + 1);
        EXPECT_EQ(rows.back().MODULE, c.procedure);
        EXPECT_EQ(rows.back().POSITION, c.step);
        // The logged reason must be a record not found, and not some other failure of the table.
        EXPECT_EQ(rows.back().ERRCODE, ErrorCode::NoRecord);
        EXPECT_EQ(rows.back().TABLE, c.table);
        EXPECT_EQ(rows.back().MESSAGE, c.message);
        EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
    }
}

TEST_F(LookupTest, DefaultCountryOfAFlockAndBreed)
{
    addFlockBreed(2, "DOR", codeNumber("CTYC", "ZA"));
    // Asked for in lower case and still found: the breed's case does not matter here, whereas it
    // does for the category titles tested below.
    EXPECT_EQ(GetDefaultCountry(ctx(), 2, "dor"), "ZA");
    // BRDNUMB 2 is taken by the DOR record of addFlockBreed. COUNTRY is left at 0, which must give
    // a blank and not a halt, unlike the unknown country 4242 of flock 3.
    put<HDATA01B>([](HDHBT::Record& r) { r.BRDNUMB = 20; r.HRDNUMB = 2; r.BRDCODE = "MER"; });
    EXPECT_EQ(GetDefaultCountry(ctx(), 2, "MER"), "");   // no country named
}

TEST_F(LookupTest, FlockAndBreedNamesAreBlankWhenMissing)
{
    addFlockBreed(2, "DOR", 0);
    std::string prefix = "stale";
    EXPECT_EQ(GetExtFlockName(ctx(), 2, &prefix), "Karoo Stud");
    EXPECT_EQ(prefix, "KRS");
    // Flock 9 is not on file. The prefix still holds KRS from the call before and has to be
    // cleared.
    EXPECT_EQ(GetExtFlockName(ctx(), 9, &prefix), "");
    EXPECT_EQ(prefix, "");

    // No breed record is stored by this test, so Afrino comes from the data set the fixture
    // provides.
    EXPECT_EQ(GETEXTBREEDNAME(ctx(), "AFO"), "Afrino");
    EXPECT_EQ(GETEXTBREEDNAME(ctx(), "ZZZ"), "");
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(logRows().empty());
}

// A plain TEST without the flock fixture: the titles are looked up from the category alone, with
// no data context.
TEST(CategoryTitles, ExactCodesGiveTheirTitlesAndAnythingElseIsUnrecognisable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GENC", "Gender Codes"},
        {"AHAC    ", "Animal Health Activity Category Codes"},   // trailing blanks do not count
        {"SECC", "Section Codes"},
        {"UTSC", "Uterus Status Codes (Reproduction)"},
        {"genc", "Unrecognisable Catagory"},   // case counts
        {" GENC", "Unrecognisable Catagory"},
        {"GEN", "Unrecognisable Catagory"},
        {"", "Unrecognisable Catagory"},
        {"ZZZZ", "Unrecognisable Catagory"},
    };
    for (const auto& [category, title] : cases) EXPECT_EQ(GETSYSTEMCODECATDESCRIPTION(category), title) << category;
}

}  // namespace
}  // namespace vlk::test
