/*
 * Runs the animal import against the fixture's data set and reads the tables back to see what it
 * staged, created, matched, linked or refused. Input rows are built as text by line and animal,
 * written to one file by the fixture, and imported with a fixed date. The data set holds two
 * animals before a test adds its own, so a count of 2 after an import means nothing was added.
 * Logged messages are compared with their exact wording and order. Refusals come back in the
 * outcome, while a halted or cancelled import throws and must leave the animal data as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB12.h"
#include "exchange/animalinformation.h"
#include "exchange/exchangefixture.h"
#include "runtime/procedurehalted.h"
#include "runtime/workerprogress.h"
#include "support/boundedmemory.h"

namespace vlk::test {
namespace {

using namespace dict;
using exchange::NormaliseRegistryNumber;

TEST(NormaliseRegistryNumber, GivesTheCanonicalNumber)
{
    // Zero, a negative number and an empty text come back empty, but text that does not begin with
    // a number gives "0", so the two results must be kept apart. A fraction is cut, not rounded:
    // 12.7 gives 12.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0001234", "1234"}, {" 42 ", "42"}, {"0", ""}, {"-5", ""}, {"", ""}, {"AB12", "0"}, {"12.7", "12"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseRegistryNumber(in), out) << in;
}

TEST(AnimalInformationBackup, TheReminderTellsWhenTheLastBackupWas)
{
    const Date today = Date::fromYmd(2024, 3, 5);
    // Searching backwards from position 0 can match at the start only, so this checks that the
    // reminder begins with the sentence. An empty Date stands for a backup that was never
    // recorded.
    EXPECT_EQ(exchange::backupReminder({}, today).rfind("There is no Reference as to when the Last Backup was done?", 0), 0u);
    EXPECT_NE(exchange::backupReminder(today, today).find("was Executed Today..."), std::string::npos);
    // 2024 is a leap year: five days from 24 to 29 February and five more to 5 March make the 10.
    // The date is printed day first.
    EXPECT_NE(exchange::backupReminder(Date::fromYmd(2024, 2, 24), today)
                  .find("Executed on 24/02/2024 which is 10 Days ago...\r\rIt is Strongly Recommended"),
              std::string::npos);
}

// A line of the registry's file: the fields given by their numbers (from 1).
std::string line(const std::map<int, std::string>& fields)
{
    std::string text;
    // A field that is not given still gets its comma, so later fields keep their positions; a key
    // outside 1 to 54 is dropped without notice. Values are not escaped, so they must not hold a
    // double quote.
    for (int i = 1; i <= 54; ++i) {
        if (i > 1) text += ",";
        if (const auto f = fields.find(i); f != fields.end()) text += "\"" + f->second + "\"";
    }
    return text + "\r\n";
}

const std::string kHeading = line({{1, "GENERASIE"}, {2, "Animal_Number"}, {3, "BREED"}});

// A registered animal of the member's: generation, number, breed, gender,
// sire and dam numbers, born on `born`.
std::string animal(const char* generation, const char* number, const char* breed, const char* gender,
                   const char* sire = "", const char* dam = "", const char* born = "07/03/2004",
                   std::map<int, std::string> more = {})
{
    // Inserting into a map leaves keys that are already there alone, so what the caller passes in
    // more wins over these defaults. With {12, "777"} passed, field 12 stays 777 and does not
    // become 12345.
    more.insert({{1, generation}, {2, number}, {3, breed}, {4, gender}, {11, "12345"}, {12, "12345"},
                 {17, born}, {23, "SP"}, {26, sire}, {29, dam}, {31, "REG"}});
    return line(more);
}

// Adds the flock, membership and pedigree rows that the import cases start from, and helpers that
// write the file, run the import and read the results back.
class AnimalInformationTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        addFlock(1, 3, "MER");
        addMembership(4, 1, "SAM");
        // An animal without a pedigree row makes the composition rebuild halt, which the
        // NO-PEDIGREE case relies on. Hence these rows without parents, and a matching addPedigree
        // wherever a test adds an animal that must pass the rebuild.
        addPedigree(10, 0, 0);
        addPedigree(11, 0, 0);
    }
    void addFlock(std::uint16_t flock, std::uint32_t membership, const char* breed)
    {
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = flock;
        f.rec().HERDNAME = "Flock " + std::to_string(flock);
        // An ASSERT in a helper leaves the helper only: the failure is recorded, but the calling
        // test runs on.
        ASSERT_EQ(f->insert(), 0);
        // The membership and breed arguments count only for flocks other than 1; flock 1 is given
        // its further memberships by direct calls to addMembership.
        if (flock != 1) addMembership(membership, flock, breed);
    }
    void addMembership(std::uint32_t number, std::uint16_t flock, const char* breed)
    {
        auto m = ctx().access<HDATA01B>();
        m->clear();
        m.rec().BRDNUMB = number;
        m.rec().HRDNUMB = flock;
        m.rec().BRDCODE = breed;
        // This is the number that animal puts in fields 11 and 12, breeder and owner, so a row
        // belongs to the member unless a test overrides one of them, as with 777.
        m.rec().MEMNUMB = "12345";
        ASSERT_EQ(m->insert(), 0);
    }
    std::filesystem::path file(const std::string& text)
    {
        const auto path = dir_.path() / "ANIMALS.CSV";
        // Binary mode keeps the \r\n line ends as written on any platform. The unnamed stream
        // closes at the end of the statement, so the text is in the file before the path is
        // returned. A second call overwrites the first file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    exchange::AnimalImportOutcome import(const std::string& text, std::uint16_t flock = 1)
    {
        return exchange::importAnimalInformation(ctx(), users(), file(text), flock, Date::fromYmd(2024, 6, 1));
    }
    ADAMD::Record byRegistration(const std::string& number)
    {
        auto a = ctx().access<ZADATA01AZ>();
        a->clear();
        a.rec().REGNUMB = number;
        // The function returns a value, so ASSERT cannot be used here. When the number is not
        // found the test is marked failed and goes on with a record that is not the animal's.
        EXPECT_EQ(a->fetch(ADAMDZ::REGNUMBK), 0) << number;
        return a.rec();
    }
    std::string code(std::uint16_t number)
    {
        auto c = ctx().access<GDSCDE99>();
        c->clear();
        c.rec().SCNUMBER = number;
        // Animal records hold the number of a status row, not its code, so tests compare the code
        // looked up here. A missing row gives an empty text, which matches none of the expected
        // codes.
        return c->fetch(GDSCDZ::SCNUMBERK) == 0 ? std::string(clip(c.rec().SYSCODE)) : std::string();
    }
    std::vector<std::string> messages(const exchange::AnimalImportOutcome& o)
    {
        std::vector<std::string> texts;
        // The log's order is kept, so comparing with a list also checks the order in which the
        // rows were reported.
        for (const auto& e : o.errors.rows()) texts.push_back(e.identity + ": " + e.message);
        return texts;
    }
};

TEST_F(AnimalInformationTest, RefusesAFileWithoutTheHeadingWordAndPassesAnEmptyOne)
{
    std::string warning;
    EXPECT_TRUE(exchange::CheckImportFileTypeANIMAL(file(kHeading), warning));
    EXPECT_TRUE(exchange::CheckImportFileTypeANIMAL(file(""), warning));
    EXPECT_FALSE(exchange::CheckImportFileTypeANIMAL(file(line({{2, "REFERENCE"}})), warning));
    EXPECT_NE(warning.find("is not an Animal Information File !!!"), std::string::npos);

    const auto refused = import(line({{2, "REFERENCE"}}) + animal("1", "555", "MER", "F"));
    EXPECT_FALSE(refused.refusal.empty());
    EXPECT_EQ(ctx().access<ADATA01A>()->recordCount(), 2);

    // A line the reader cannot take refuses the whole file, naming the line.
    const auto unreadable = import(kHeading + animal("1", "555", "MER", "F") + "1,\"556,MER");
    EXPECT_NE(unreadable.refusal.find("cannot be read: line 3: "), std::string::npos) << unreadable.refusal;
    EXPECT_NE(unreadable.refusal.find("Nothing was Imported"), std::string::npos) << unreadable.refusal;
    EXPECT_EQ(ctx().access<ADATA01A>()->recordCount(), 2);

    const auto empty = import("");
    EXPECT_TRUE(empty.refusal.empty());
    EXPECT_EQ(exchange::animalImportSummary(empty),
              "Animal Information Import Statistics\r\rImport Records = 0\rNew Records Added = 0\rDuplicates Ignored = "
              "0\rTotal Records Posted = 0\r\rError Log Records = 0");
}

// A 200 MB file whose first row is not the heading is refused on that row,
// within 64 MiB, with nothing staged or added.
TEST_F(AnimalInformationTest, ALargeFileIsRefusedOnItsFirstRowInBoundedMemory)
{
    const std::filesystem::path large = dir_.path() / "LARGE.CSV";
    const std::string row = animal("1", "555", "MER", "F");
    // The division rounds down to whole rows, so the file ends just under 200 MiB. The heading
    // argument is empty, which makes an animal row the first row.
    test::writeRepeated(large.string(), "", row, (std::size_t{200} << 20) / row.size());
    users();   // the owner, made before the import's own process starts
    // The import runs in a process of its own, where a failed EXPECT would not reach this test, so
    // the findings are returned as one bool.
    EXPECT_TRUE(runsWithin(std::uint64_t{64} << 20, [&](DataContext& own) {
        const auto owner = ownerAndClerk(own.db());
        const auto refused = exchange::importAnimalInformation(own, *owner, large, 1, Date::fromYmd(2024, 6, 1));
        return refused.refusal.find("is not an Animal Information File !!!") != std::string::npos
               && refused.imported == 0;
    }));
    std::filesystem::remove(large);
    EXPECT_EQ(ctx().access<ADATA01A>()->recordCount(), 2);
    EXPECT_EQ(ctx().access<WRKTAB12>()->recordCount(), 0);
}

// Without a flock of the data set (none chosen, or one it does not hold) the
// import is refused before the file is read: a file that is not there is not
// even missed.
TEST_F(AnimalInformationTest, RefusesToImportWithoutAFlockBeforeReadingTheFile)
{
    const std::string noFlock =
        "Choose the Flock the Animals are to be Imported into...\r\rThe Animal Information was NOT Imported!";
    for (const std::uint16_t flock : {std::uint16_t{0}, std::uint16_t{999}}) {
        const auto refused = exchange::importAnimalInformation(ctx(), users(), dir_.path() / "NONE.CSV", flock,
                                                               Date::fromYmd(2024, 6, 1));
        EXPECT_EQ(refused.refusal, noFlock) << flock;
        EXPECT_EQ(refused.imported, 0u);
    }
    // The file is good this time, so only the flock number 0 can be the cause of the refusal.
    EXPECT_EQ(import(kHeading + animal("1", "555", "MER", "F"), 0).refusal, noFlock);
    EXPECT_EQ(ctx().access<ADATA01A>()->recordCount(), 2);
}

TEST_F(AnimalInformationTest, StagesTheDataLinesFieldByField)
{
    const auto outcome =
        import(kHeading + "\r\n" + line({{2, "NOT A NUMBER"}})
               + animal("1", "0001234", "MER", "F", "0", "-5", "07/03/2004",
                        {{7, "12.6"}, {11, "AB12"}, {16, "A NAME LONGER THAN TWENTY-EIGHT CHARACTERS"}, {24, "80"}}));
    EXPECT_EQ(outcome.imported, 1u);
    auto w = ctx().access<WRKTAB12>();
    w->setPhysicalOrder();
    ASSERT_EQ(w->next(), 0);
    EXPECT_EQ(clip(w.rec().ANIMIDEN), "1234");
    EXPECT_EQ(clip(w.rec().BREEDER), "0");
    EXPECT_EQ(clip(w.rec().SIREREGNUMB), "");
    EXPECT_EQ(clip(w.rec().BDAMREGNUMB), "");
    // Field 7 is rounded, 12.6 to 13, unlike registry numbers, where the fraction is cut.
    EXPECT_EQ(w.rec().SEQNUMB, 13);
    EXPECT_EQ(w.rec().BRTDATE, Date::fromYmd(2004, 3, 7));
    // The name is cut to 28 characters, the last two being the EI of EIGHT.
    EXPECT_EQ(clip(w.rec().NAME), "A NAME LONGER THAN TWENTY-EI");
    EXPECT_EQ(clip(w.rec().S_SECTION), "80");
    EXPECT_NE(w->next(), 0);
}

// A sire of Merino and a dam of Mutton Merino, both ancestors in the file, and their
// daughter bred and owned by the member; she stands a second time as a dam.
TEST_F(AnimalInformationTest, CreatesLinksAndComposesTheImportedAnimals)
{
    const std::string file = kHeading + animal("2", "100", "MER", "M", "", "", "01/01/2015")
                             + animal("2", "200", "SAM", "F", "", "", "01/01/2016", {{35, "3"}})
                             + animal("1", "0000300", "MER", "F", "100", "200", "05/09/2020")
                             + animal("2", "300", "MER", "F", "", "", "05/09/2020")
                             + animal("1", "400", "MER", "F", "300", "999", "", {{14, "01/02/2023"}, {12, "777"}});
    const auto outcome = import(file);
    EXPECT_EQ(outcome.imported, 5u);
    EXPECT_EQ(outcome.added, 4u);
    EXPECT_EQ(outcome.duplicates, 1u);
    // Posted rows are the 4 added and the 1 duplicate.
    EXPECT_EQ(outcome.posted(), 5u);
    EXPECT_EQ(messages(outcome), (std::vector<std::string>{
                                     "400: The Dam Record (1) for this Animal is not available: 999"}));

    const ADAMD::Record sire = byRegistration("100");
    const ADAMD::Record dam = byRegistration("200");
    const ADAMD::Record ewe = byRegistration("300");
    const ADAMD::Record sold = byRegistration("400");
    // The generation 2 rows come in as 006 for the male and 007 for the female, although breeder
    // and owner are the member; the generation 1 ewe gets 001.
    EXPECT_EQ(code(sire.REGSTATUS), "006");
    EXPECT_EQ(code(dam.REGSTATUS), "007");
    EXPECT_EQ(code(ewe.REGSTATUS), "001");
    EXPECT_EQ(code(ewe.INHRDSTATUS), "000");
    EXPECT_EQ(ewe.HRDNUMB, 1);
    // The file names parents by registration number, but the pedigree holds the animal numbers
    // given at creation, so the links can only be compared through the records read back.
    EXPECT_EQ(pedigree(ewe.ANIMNUMB), (std::array<std::uint32_t, 3>{sire.ANIMNUMB, dam.ANIMNUMB, 0}));
    EXPECT_EQ(composition(ewe.ANIMNUMB),
              (std::vector<std::pair<std::string, std::string>>{{"MER", "50.0000"}, {"SAM", "50.0000"}}));
    EXPECT_EQ(composition(sold.ANIMNUMB), (std::vector<std::pair<std::string, std::string>>{{"MER", "100.0000"}}));

    // Sold to another owner: out of the flock on the sold date, told to the registry already.
    EXPECT_EQ(code(sold.INHRDSTATUS), "012");
    EXPECT_EQ(sold.OUTDATE, Date::fromYmd(2023, 2, 1));
    auto h = ctx().access<ADHIS01A>();
    h->clear();
    h.rec().ANIMNUMB = sold.ANIMNUMB;
    h->setRange(ADHIS::ANIMNUMBTRNDATEK, 1);
    ASSERT_EQ(h->next(), 0);
    EXPECT_EQ(clip(h.rec().CNOTFLAG), "A");
    EXPECT_EQ(clip(h.rec().CNOTTYPE), "P");
}

// The Dorper dam stands in the data set already and is matched, not created.
TEST_F(AnimalInformationTest, AMerinoSireAndADorperDamGiveHalfOfEach)
{
    // The breed has to be in the table first: a row with an unknown code such as XYZ is passed
    // over with an error.
    auto b = ctx().access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = "DOR";
    b.rec().ICARBRDCODE = "DOR";
    b.rec().BREEDNAME = "Dorper";
    b.rec().SPECIECODE = "021";
    ASSERT_EQ(b->insert(), 0);
    addMembership(6, 1, "DOR");
    registered(addAnimal(30, "DOR-EWE", "001", Date::fromYmd(2017, 1, 1), "DOR"), "880");
    addPedigree(30, 0, 0);
    // The share carries four implied decimals: 1000000 reads back as 100.0000.
    addComposition(30, "DOR", 1000000);

    const auto outcome = import(kHeading + animal("2", "100", "MER", "M", "", "", "01/01/2015")
                                + animal("2", "880", "DOR", "F", "", "", "01/01/2017")
                                + animal("1", "300", "MER", "F", "100", "880", "05/09/2020"));
    EXPECT_EQ(outcome.added, 2u);
    EXPECT_EQ(outcome.duplicates, 1u);
    const ADAMD::Record ewe = byRegistration("300");
    // The matched dam keeps her animal number 30, and the lamb is linked to that number.
    EXPECT_EQ(pedigree(ewe.ANIMNUMB), (std::array<std::uint32_t, 3>{byRegistration("100").ANIMNUMB, 30, 0}));
    EXPECT_EQ(composition(ewe.ANIMNUMB),
              (std::vector<std::pair<std::string, std::string>>{{"DOR", "50.0000"}, {"MER", "50.0000"}}));
    EXPECT_EQ(composition(30), (std::vector<std::pair<std::string, std::string>>{{"DOR", "100.0000"}}));
}

TEST_F(AnimalInformationTest, DerivesTheStatusesFromBreederOwnerAndDates)
{
    struct Case {
        const char* number;
        const char* gender;
        std::map<int, std::string> fields;
        const char* registration;
        const char* inHerd;
        // An empty date means the animal is still in the flock or never was; the loop below then
        // expects no history row.
        Date out;
        const char* identity;
    };
    const Date died = Date::fromYmd(2022, 8, 9);
    const std::vector<Case> cases = {
        {"701", "M", {{12, "777"}}, "006", "999", {}, "701"},                  // bred, not owned by the member
        {"702", "M", {}, "001", "000", {}, "702"},                             // bred and owned
        {"703", "F", {{11, "777"}, {12, "777"}}, "001", "000", {}, "703"},     // a ewe whoever has her
        {"704", "F", {{18, "09/08/2022"}}, "001", "011", died, "704"},        // died, no reason given
        {"705", "F", {{14, "01/02/2023"}}, "001", "000", {}, "705"},          // sold to the member herself
        {"706", "F", {{31, "CLB"}, {54, "FARM-706"}}, "003", "000", {}, "FARM-706"},
        {"707", "F", {{45, "03/03/2023"}, {46, "5"}}, "001", "012", Date::fromYmd(2023, 3, 3), "707"},
        {"708", "F", {{54, "DAM-1"}}, "001", "000", {}, "708"},               // its farm identity is taken
    };
    std::string text = kHeading;
    for (const Case& c : cases) text += animal("1", c.number, "MER", c.gender, "", "", "07/03/2004", c.fields);
    const auto outcome = import(text);
    EXPECT_EQ(outcome.added, cases.size());
    EXPECT_EQ(messages(outcome), (std::vector<std::string>{"708: Dup ID. Animal (DAM-1) - (001)"}));
    for (const Case& c : cases) {
        const ADAMD::Record a = byRegistration(c.number);
        EXPECT_EQ(code(a.REGSTATUS), c.registration) << c.number;
        EXPECT_EQ(code(a.INHRDSTATUS), c.inHerd) << c.number;
        EXPECT_EQ(a.OUTDATE, c.out) << c.number;
        EXPECT_EQ(clip(a.IDENNUMB), c.identity) << c.number;
        auto h = ctx().access<ADHIS01A>();
        h->clear();
        h.rec().ANIMNUMB = a.ANIMNUMB;
        h->setRange(ADHIS::ANIMNUMBTRNDATEK, 1);
        EXPECT_EQ(h->next() == 0, c.out.isValid()) << c.number;
    }
}

// A registration number another flock holds is that flock's animal; an
// identity the flock holds is never given to a second animal.
TEST_F(AnimalInformationTest, MatchesAnotherFlocksAnimalAndRefusesATakenIdentity)
{
    addFlock(2, 5, "MER");
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 40;
        a.rec().HRDNUMB = 2;
        a.rec().IDENNUMB = "ELSEWHERE";
        a.rec().REGNUMB = "801";
        a.rec().BRDCODE = "MER";
        ASSERT_EQ(a->insert(), 0);
        addPedigree(40, 0, 0);
    }
    const auto outcome = import(kHeading + animal("1", "801", "MER", "F")
                                + animal("1", "802", "MER", "M", "", "", "07/03/2004", {{12, "777"}, {54, "DAM-1"}}));
    EXPECT_EQ(outcome.duplicates, 1u);
    EXPECT_EQ(outcome.added, 0u);
    // The two animals of the fixture and number 40 added above.
    EXPECT_EQ(ctx().access<ADATA01A>()->recordCount(), 3);
    EXPECT_EQ(messages(outcome), (std::vector<std::string>{"802: Dup ID. Animal (DAM-1) - (006)"}));
}

// The compositions are rebuilt whole or not at all; a failure is the import's.
TEST_F(AnimalInformationTest, ACompositionRebuildThatFailsLeavesTheCompositionsAsTheyWere)
{
    addPedigree(20, 0, 0);   // no animal: harmless
    // The rebuild clears the composition table before it calculates, so this share can only be
    // found after the halt if the clearing was undone too.
    addComposition(10, "SAM", 1000000);
    // This animal has no pedigree row, which is what makes the rebuild fail.
    addAnimal(21, "NO-PEDIGREE", "001", Date::fromYmd(2019, 1, 1), "MER");
    EXPECT_THROW(import(kHeading + animal("1", "901", "MER", "F", "", "1230")), ProcedureHalted);
    EXPECT_EQ(composition(10), (std::vector<std::pair<std::string, std::string>>{{"SAM", "100.0000"}}));
    auto log = ctx().access<GDERRLOG>();
    log->clear();
    log.rec().MODULE = std::string(exchange::kAnimalInformation);
    // The error log's row must outlast the halt, although the composition changes are taken back.
    EXPECT_EQ(log->fetch(GDERR::MODULEK), 0);
}

// Past the staging's and the passes' blocks, every line is imported and linked.
TEST_F(AnimalInformationTest, ALongFileIsImportedWholeAcrossItsBlocks)
{
    std::string text = kHeading + animal("2", "5000", "MER", "M", "", "", "01/01/2015");
    for (int i = 1; i <= 300; ++i)
        text += animal("1", std::to_string(5000 + i).c_str(), "MER", "F", "5000", "", "07/03/2020");
    const auto outcome = import(text);
    EXPECT_EQ(outcome.imported, 301u);
    EXPECT_EQ(outcome.added, 301u);
    EXPECT_TRUE(outcome.errors.empty());
    const std::uint32_t sire = byRegistration("5000").ANIMNUMB;
    // The sire is the first animal row, so 5255 is the 256th and 5256 the 257th: the pair stands
    // on either side of that boundary, with the first and last lambs around it.
    for (const char* last : {"5001", "5255", "5256", "5300"})
        EXPECT_EQ(pedigree(byRegistration(last).ANIMNUMB)[0], sire) << last;
}

// On a window's worker the import can be stopped anywhere: in the file's
// first read, the staging, the master and pedigree passes or the rebuild,
// past the blocks each commits. Stopped, it keeps nothing of any pass; let
// run, its bar's line has named each pass in turn.
TEST_F(AnimalInformationTest, AnImportCancelledAnywhereKeepsNothing)
{
    addComposition(10, "SAM", 1000000);
    std::string text = kHeading + animal("2", "5000", "MER", "M", "", "", "01/01/2015");
    for (int i = 1; i <= 300; ++i)
        text += animal("1", std::to_string(5000 + i).c_str(), "MER", "F", "5000", "", "07/03/2020");
    const std::filesystem::path lines = file(text);
    const auto rows = [&] {
        return std::vector<std::int64_t>{ctx().access<ADATA01A>()->recordCount(), ctx().access<ADATA01B>()->recordCount(),
                                         ctx().access<ADATA01D>()->recordCount(), ctx().access<ADHIS01A>()->recordCount()};
    };
    const auto before = rows();
    const auto tenComposed = composition(10);
    int cancels = 0;
    std::vector<std::string> texts;
    // The step starts at 1 and grows with k: 1 to 6 one by one, then 8, 10, 12, 15. Early stopping
    // points are tried closely and late ones about a sixth apart, which keeps the number of
    // imports low.
    for (int k = 1; k < 100000; k += 1 + k / 6) {
        WorkerProgress progress;
        progress.keepTexts();
        progress.cancelAfter(k);
        try {
            const auto outcome =
                exchange::importAnimalInformation(ctx(), users(), lines, 1, Date::fromYmd(2024, 6, 1), &progress);
            EXPECT_EQ(outcome.added, 301u);
            texts = progress.textsKept();
            // The first k beyond the import's last stopping point lets it finish, and the loop
            // ends there with one import kept.
            break;
        } catch (const WorkCancelled&) {
            ++cancels;
            // A fatal check, since rows left by one cancelled run would spoil the comparison in
            // the rounds after it.
            ASSERT_EQ(rows(), before) << "cancelled at " << k;
            EXPECT_EQ(composition(10), tenComposed) << "cancelled at " << k;
        }
    }
    // Guards against an import that finishes at once, which would leave the cancelled path
    // untested.
    EXPECT_GT(cancels, 20);
    EXPECT_EQ(rows()[0], before[0] + 301);
    // Only neighbouring repeats are removed, so a pass that reports its line many times counts
    // once, but going back to an earlier pass would still show.
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Transfer: " + lines.string(), "Import the Master Animal Records",
                                               "Build the Pedigree Links...", "Clearing Breed Composition Table...",
                                               "Calculate Breed Composition Percentages..."}));
}

// A parent's number past the registry's ten digits is not cut into another
// animal's: the lamb is imported without that parent, and the line says so.
TEST_F(AnimalInformationTest, AParentsNumberPastItsFieldLinksNoOtherAnimal)
{
    const auto outcome = import(kHeading + animal("2", "1234500500", "MER", "M", "", "", "01/01/2015")
                                + animal("2", "2234500500", "MER", "F", "", "", "01/01/2015")
                                + animal("1", "7001", "MER", "F", "12345005001", "22345005001", "07/03/2020"));
    EXPECT_EQ(outcome.added, 3u);
    EXPECT_EQ(pedigree(byRegistration("7001").ANIMNUMB), (std::array<std::uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(messages(outcome),
              (std::vector<std::string>{"7001: Invalid Sire Registration Number: 12345005001 - the Sire was Left Blank",
                                        "7001: Invalid Dam Registration Number: 22345005001 - the Dam was Left Blank"}));
}

// A line refused where the error log's file cannot be made halts the import
// with the block it stands in: the animal made before it is taken back.
TEST_F(AnimalInformationTest, ALineTheErrorLogCannotKeepHaltsTheImport)
{
    // Animal 700 is good; 601 has no breed code, so its error is the one that needs the log.
    const std::filesystem::path lines = file(kHeading + animal("1", "700", "MER", "F") + animal("1", "601", "", "F"));
    expectErrorLogRefused(exchange::kAnimalInformation, [&](DataContext& there) {
        exchange::importAnimalInformation(there, users(), lines, 1, Date::fromYmd(2024, 6, 1));
    });
    EXPECT_EQ(ctx().access<ADATA01A>()->recordCount(), 2);
}

TEST_F(AnimalInformationTest, KeepsAFlockNumberAboveTwoHundredAndFiftyFive)
{
    // In eight bits 300 would become 44, so a flock number narrowed on its way to the record would
    // show here.
    addFlock(300, 5, "MER");
    const auto outcome = import(kHeading + animal("1", "500", "MER", "F"), 300);
    EXPECT_EQ(outcome.added, 1u);
    EXPECT_EQ(byRegistration("500").HRDNUMB, 300);
}

TEST_F(AnimalInformationTest, PassesOverRowsItCannotImportWithTheirReasons)
{
    addAnimal(20, "AB040012", "001", Date::fromYmd(2019, 1, 1), "MER");
    addPedigree(20, 0, 0);
    {
        auto a = ctx().access<ADATA01A>();
        // The fetch fills the record first, so the update changes the tattoo and leaves the other
        // fields as they were.
        a.rec().ANIMNUMB = 20;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().TATNUMB = "AB040012";
        ASSERT_EQ(a->update(), 0);
    }
    // The three parts join to AB040012, with the 12 padded to four digits, which is the tattoo
    // just given to animal 20.
    const std::map<int, std::string> tattoo{{5, "AB"}, {6, "04"}, {7, "12"}};
    const auto outcome = import(kHeading + animal("1", "601", "", "F") + animal("1", "602", "XYZ", "F")
                                + animal("1", "603", "MER", "X") + animal("1", "604", "MER", "F", "", "", "07/03/2004", {{23, "80"}})
                                + animal("1", "1230", "MER", "F") + animal("1", "605", "MER", "M", "", "", "07/03/2004", tattoo)
                                + animal("1", "00060612345678", "MER", "F")
                                + animal("1", "606", "MER", "F", "", "", "31/02/2004", {{14, "2004-03-07"}, {13, " "}}));
    EXPECT_EQ(outcome.imported, 8u);
    // Of the eight rows, 605 and 606 are added and 1230 matches an animal already held; the other
    // five are passed over.
    EXPECT_EQ(outcome.added, 2u);
    EXPECT_FALSE(byRegistration("606").BRTDATE.isValid());
    EXPECT_EQ(outcome.duplicates, 1u);
    // A number past the registry's ten digits is not cut into another's.
    auto cut = ctx().access<ZADATA01AZ>();
    cut->clear();
    // The first ten characters of 00060612345678 are 0006061234, which without zeros is 6061234. A
    // record under that number would mean the text had been cut.
    cut.rec().REGNUMB = "6061234";
    EXPECT_NE(cut->fetch(ADAMDZ::REGNUMBK), 0);
    // The order follows the passes, not the rows: the bad number and the bad dates stand last in
    // the file but are logged before the breed, gender, section and tattoo errors.
    EXPECT_EQ(messages(outcome), (std::vector<std::string>{
                                     "00060612345678: Invalid Registration Number: 00060612345678",
                                     "606: Invalid Sold Date: 2004-03-07 - the Date was Left Blank",
                                     "606: Invalid Birth Date: 31/02/2004 - the Date was Left Blank",
                                     "601: Animal is without a Breed Code",
                                     "602: Animal with an invalid Breed Code: XYZ",
                                     "603: Animal with an invalid Gender Code: X",
                                     "604: Registered Animal with an invalid Section: 80",
                                     "605: Dup Tattoo - Registration No. : ; Tattoo No.: AB040012",
                                 }));
    // A tattoo that is already taken does not keep the animal out; it is stored with (M) added to
    // tell the two apart.
    EXPECT_EQ(clip(byRegistration("605").TATNUMB), "AB040012 (M)");
}

}  // namespace
}  // namespace vlk::test
