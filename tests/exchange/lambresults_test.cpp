#include "exchange/lambresults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "exchangefixture.h"
#include "support/boundedmemory.h"
#include "support/runninghere.h"
#include "support/tempdir.h"

namespace vlk::exchange {
namespace {

using namespace dict;

TEST(LambResultSection, TheRegistrysSectionsAndTheirDefaults)
{
    struct Case {
        const char* breed;
        const char* required;
        const char* section;
        const char* code;
        const char* warning;
    };
    for (const Case& c : {Case{"MER", "001", "SP", "051", ""}, Case{"MER", "001", "com ", "091", ""},
                          Case{"MER", "001", "A", "001", ""}, Case{"MER", "002", "80", "999", ""},
                          Case{"MER", "001", "80", "091", "Invalid Section Code: 80 - Default to Commercial Animal"},
                          Case{"MER", "001", "", "091", "Unknown Section Code:  - Default to Commercial Animal"},
                          Case{"SXS", "001", "SP", "999", ""}}) {
        std::string warning;
        EXPECT_EQ(sectionCode(c.breed, c.required, c.section, warning), c.code) << c.breed << " " << c.section;
        EXPECT_EQ(warning, c.warning) << c.section;
    }
}

class LambResultsTest : public test::ExchangeTest {
protected:
    // A transmitted lambing whose lamb (master record `lamb`) is to be
    // registered ("001") or not ("003").
    void addSent(std::uint32_t number, std::uint32_t lamb, const std::string& iden, const std::string& required,
                 const char* state = "T")
    {
        addLambing(number, iden, "002", state);
        auto l = ctx().access<ADREP01A>();
        l.rec().BNOTNUMB = number;
        ASSERT_EQ(l->fetch(ADREP::BNOTNUMBK), 0);
        l.rec().REQREGSTS = codeNumber("REQC", required);
        if (lamb) {
            addAnimal(lamb, iden, "001", Date::fromYmd(2024, 2, 20), "MER");
            l.rec().PROGNUMB = lamb;
        }
        ASSERT_EQ(l->update(), 0);
    }
    std::filesystem::path file(const std::string& rows)
    {
        const std::filesystem::path path = dir_.path() / "results.csv";
        std::ofstream(path, std::ios::binary) << "BATCHNO,REFERENCE,REGNUMB,PROGIDEN,M_SECTION\r\n" << rows;
        return path;
    }
    ADAMD::Record animal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        EXPECT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        return a.rec();
    }
    test::TempDir dir_{"lambresults"};
};

TEST_F(LambResultsTest, AcceptsTheTransmittedLambsAndRegistersThoseToBeRegistered)
{
    addSent(77, 20, "LAMB-REG", "001");
    addSent(78, 0, "LAMB-NR", "003");
    addSent(79, 0, "LAMB-U", "003", "U");
    const ResultImportOutcome outcome = importLambResults(
        ctx(), file("AMER0012345D012,0000000077,000987,LAMB-REG,80\r\n"
                    "AMER0012345D012,78,,LAMB-NR,\r\n"
                    "AMER0012345D012,78,,LAMB-NR,\r\n"
                    "AMER0012345D012,79,,LAMB-U,\r\n"
                    "SOMEONE-ELSE,78,,LAMB-X,\r\n"
                    "XVELKORAX,7A,,LAMB-Y,\r\n"));
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    EXPECT_EQ(outcome.received, 6u);
    EXPECT_EQ(outcome.accepted, 2u);
    EXPECT_EQ(lambing(77).BNOTFLAG, "A");
    EXPECT_EQ(lambing(78).BNOTFLAG, "A");
    EXPECT_EQ(lambing(79).BNOTFLAG, "U");
    EXPECT_EQ(animal(20).REGNUMB, "987");
    EXPECT_EQ(animal(20).REGSTATUS, codeNumber("REGC", "001"));
    EXPECT_EQ(animal(20).HBSECTION, codeNumber("SECC", "091", "MER"));
    std::vector<std::string> messages;
    for (const ImportLogEntry& e : outcome.errors.rows()) messages.push_back(e.message);
    const auto logged = [&messages](const std::string& start) {
        for (const std::string& m : messages)
            if (m.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(logged("Invalid Section Code: 80 - Default to Commercial Animal"));
    EXPECT_TRUE(logged("The Lambing Transaction was already Accepted; Dam: DAM-1; Lamb Date: 20/02/2024"));
    EXPECT_TRUE(logged("The Lambing record was not Transmitted; Dam: DAM-1"));
    EXPECT_TRUE(logged("The Lamb Result was not Originally Exported by Velkora (SOMEONE-ELSE)"));
    EXPECT_TRUE(logged("The Lambing Record Reference is not Numeric (7A)"));
    EXPECT_EQ(row("DAM-1").PRODGROUP, "BNR");
}

// A reference longer than ten digits names no lambing (cut to ten it would
// name another), though leading zeros past ten still find their own; a
// lambing recorded without a required status is accepted as one with no lamb
// to register.
TEST_F(LambResultsTest, AReferencePastTenDigitsIsNotCutAndNoRequiredStatusIsAccepted)
{
    addSent(78, 0, "LAMB-NR", "003");
    addSent(1234567890, 0, "LAMB-OTHER", "003");
    addSent(80, 0, "LAMB-NONE", "003");
    {
        auto l = ctx().access<ADREP01A>();
        l.rec().BNOTNUMB = 80;
        ASSERT_EQ(l->fetch(ADREP::BNOTNUMBK), 0);
        l.rec().REQREGSTS = 0;
        ASSERT_EQ(l->update(), 0);
    }
    const ResultImportOutcome outcome = importLambResults(
        ctx(), file("AMER0012345D012,12345678901,,LAMB-X,\r\n"
                    "AMER0012345D012,00000000078,,LAMB-NR,\r\n"
                    "AMER0012345D012,80,,LAMB-NONE,\r\n"));
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    EXPECT_EQ(outcome.accepted, 2u);
    EXPECT_EQ(lambing(1234567890).BNOTFLAG, "T");
    EXPECT_EQ(lambing(78).BNOTFLAG, "A");
    EXPECT_EQ(lambing(80).BNOTFLAG, "A");
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors.rows()[0].message,
              "Cannot Locate Lambing Record for the Progeny; Reference No: 12345678901");
}

// The registration number of a lamb to be registered is taken whole: one past
// ten digits or with a letter is refused and changes nothing, where cut to
// ten characters it would have been another animal's number; leading zeros
// past ten places still give the number itself.
TEST_F(LambResultsTest, ARegistrationNumberPastTenDigitsOrNotANumberIsRefused)
{
    addSent(77, 20, "LAMB-LONG", "001");
    addSent(78, 21, "LAMB-ALPHA", "001");
    addSent(79, 22, "LAMB-ZEROS", "001");
    const ResultImportOutcome outcome = importLambResults(
        ctx(), file("AMER0012345D012,77,12345678901,LAMB-LONG,A\r\n"
                    "AMER0012345D012,78,98A7,LAMB-ALPHA,A\r\n"
                    "AMER0012345D012,79,0000001234567890,LAMB-ZEROS,A\r\n"));
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    EXPECT_EQ(outcome.accepted, 1u);
    EXPECT_EQ(lambing(77).BNOTFLAG, "T");
    EXPECT_EQ(lambing(78).BNOTFLAG, "T");
    EXPECT_EQ(animal(20).REGNUMB, "");
    EXPECT_EQ(animal(21).REGNUMB, "");
    EXPECT_EQ(animal(20).REGSTATUS, animal(21).REGSTATUS);
    EXPECT_NE(animal(20).REGSTATUS, codeNumber("REGC", "001"));
    EXPECT_EQ(lambing(79).BNOTFLAG, "A");
    EXPECT_EQ(animal(22).REGNUMB, "1234567890");
    // The accepted lamb's section check against its dam may add a warning of its own.
    const std::vector<ImportLogEntry> log = outcome.errors.rows();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].identity, "LAMB-LONG");
    EXPECT_EQ(log[0].message, "The Registration Number is not a Number of at most 10 Digits (12345678901)");
    EXPECT_EQ(log[1].identity, "LAMB-ALPHA");
    EXPECT_EQ(log[1].message, "The Registration Number is not a Number of at most 10 Digits (98A7)");
    for (std::size_t n = 2; n < log.size(); ++n) EXPECT_EQ(log[n].identity, "LAMB-ZEROS") << log[n].message;
}

// A blank line is a row received that the own-export check rejects, between
// rows and at the file's end alike; the rows around it are applied.
TEST_F(LambResultsTest, ABlankLineIsReceivedAndRejected)
{
    addSent(78, 0, "LAMB-NR", "003");
    const ResultImportOutcome outcome =
        importLambResults(ctx(), file("\r\nAMER0012345D012,78,,LAMB-NR,\r\n   \r\n\r\n"));
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    EXPECT_EQ(outcome.received, 4u);
    EXPECT_EQ(outcome.accepted, 1u);
    EXPECT_EQ(lambing(78).BNOTFLAG, "A");
    ASSERT_EQ(outcome.errors.size(), 3u);
    for (const ImportLogEntry& e : outcome.errors.rows())
        EXPECT_EQ(e.message, "The Lamb Result was not Originally Exported by Velkora ()");
    EXPECT_NE(outcome.summary.find("Import Records Received\t= 4"), std::string::npos) << outcome.summary;
    EXPECT_NE(outcome.summary.find("Rejected Records\t\t= 3"), std::string::npos) << outcome.summary;
}

TEST_F(LambResultsTest, AFileWithoutItsHeadingIsRefused)
{
    addSent(78, 0, "LAMB-NR", "003");
    const std::filesystem::path path = dir_.path() / "other.csv";
    std::ofstream(path, std::ios::binary) << "AMER0012345D012,78,,LAMB-NR,\r\n";
    EXPECT_NE(importLambResults(ctx(), path).refusal.find("is not a Notification Results File"), std::string::npos);
    EXPECT_EQ(lambing(78).BNOTFLAG, "T");
}

// A 200 MB file whose first row is not the heading is refused within 64 MiB,
// and a file with a row it cannot read changes nothing.
TEST_F(LambResultsTest, ALargeFileIsRefusedInBoundedMemoryAndABadRowChangesNothing)
{
    addSent(78, 0, "LAMB-NR", "003");
    const std::filesystem::path large = dir_.path() / "large.csv";
    const std::string row = "AMER0012345D012,78,," + std::string(950, 'x') + ",\r\n";
    test::writeRepeated(large.string(), "", row, (std::size_t{200} << 20) / row.size());
    EXPECT_TRUE(runsWithin(std::uint64_t{64} << 20, [&](DataContext& own) {
        return importLambResults(own, large).refusal.find("is not a Notification Results File") != std::string::npos;
    }));
    std::filesystem::remove(large);

    std::string rows = "AMER0012345D012,78,,LAMB-NR,\r\n";
    for (int n = 0; n < 150; ++n) rows += "AMER0012345D012,78,,LAMB-NR,\r\n";
    rows += "AMER0012345D012,7\"8,,LAMB-NR,\r\n";
    // The refusal names the line that cannot be read and why, not the file's kind.
    const std::string refusal = importLambResults(ctx(), file(rows)).refusal;
    EXPECT_NE(refusal.find("cannot be read: line 153: "), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("Nothing was Imported"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find("is not a Notification Results File"), std::string::npos) << refusal;
    EXPECT_EQ(lambing(78).BNOTFLAG, "T");
}

// The error log goes to its file a row at a time: a million rows (over a
// hundred megabytes of text) are logged and read back within 64 MiB, in the
// order they came, each as it was written.
// The log is read back in identity order for its report as it is kept:
// through scratch files, a million rows within 64 MiB, rows of one identity
// in the order they came; a stop asked for ends the reading.
TEST(ImportErrorLog, ItsRowsAreReadInIdentityOrderInBoundedMemory)
{
    constexpr std::uint32_t kRows = 1'000'000;
    const std::string message = "The Lambing Transaction was already Accepted; Dam: " + std::string(60, 'x');
    EXPECT_TRUE(test::runsWithin(std::uint64_t{64} << 20, [&] {
        ImportLog log;
        // Identities from the highest down, each twice, its copies told apart by the message.
        for (std::uint32_t n = 0; n < kRows; ++n) {
            char identity[16];
            std::snprintf(identity, sizeof identity, "L%07u", (kRows - 1 - n) / 2);
            log.push_back({identity, message + std::to_string(n % 2)});
        }
        std::uint32_t read = 0;
        bool inOrder = true;
        std::string why;
        const bool whole = log.forEachByIdentity(
            [&](ImportLogEntry&& e) {
                char identity[16];
                std::snprintf(identity, sizeof identity, "L%07u", read / 2);
                inOrder = inOrder && e.identity == identity && e.message == message + std::to_string(read % 2);
                ++read;
                return true;
            },
            why);
        return whole && inOrder && read == kRows;
    }));
    ImportLog few;
    for (const char* identity : {"C", "A", "B", "A"}) few.push_back({identity, std::string("from ") + identity});
    std::vector<std::string> seen;
    std::string why;
    EXPECT_TRUE(few.forEachByIdentity(
        [&](ImportLogEntry&& e) {
            seen.push_back(e.identity);
            return seen.size() < 3;
        },
        why));
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A", "B"}));
}

TEST(ImportErrorLog, ItsRowsAreKeptInBoundedMemory)
{
    constexpr std::uint32_t kRows = 1'000'000;
    const std::string message = "The Lamb Result was not Originally Exported (" + std::string(80, 'x') + ")\r\n";
    EXPECT_TRUE(test::runsWithin(std::uint64_t{64} << 20, [&] {
        ImportLog log;
        for (std::uint32_t n = 0; n < kRows; ++n) log.push_back({"LAMB-" + std::to_string(n), message});
        std::uint32_t read = 0;
        bool inOrder = true;
        const bool whole = log.forEach([&](ImportLogEntry&& e) {
            inOrder = inOrder && e.identity == "LAMB-" + std::to_string(read) && e.message == message;
            ++read;
        });
        return whole && inOrder && read == kRows && log.size() == kRows;
    }));
}

// A row rejected where the error log's file cannot be made halts the import
// with the block it stands in: the notification accepted before it is taken
// back.
TEST_F(LambResultsTest, ARejectedRowTheErrorLogCannotKeepHaltsTheImport)
{
    addSent(78, 0, "LAMB-NR", "003");
    const std::filesystem::path results = file("AMER0012345D012,78,,LAMB-NR,\r\nXYZ,79,,LAMB-X,\r\n");
    expectErrorLogRefused(kLambResults, [&](DataContext& there) { importLambResults(there, results); });
    EXPECT_EQ(lambing(78).BNOTFLAG, "T");
}

// Rows past a hundred are applied in further blocks, every one of them.
TEST_F(LambResultsTest, ALongFileIsAppliedWholeAcrossItsBlocks)
{
    std::string rows;
    for (std::uint32_t n = 100; n < 250; ++n) {
        addSent(n, 0, "LAMB-" + std::to_string(n), "003");
        rows += "AMER0012345D012," + std::to_string(n) + ",,LAMB,\r\n";
    }
    const ResultImportOutcome outcome = importLambResults(ctx(), file(rows));
    EXPECT_EQ(outcome.accepted, 150u);
    EXPECT_EQ(lambing(249).BNOTFLAG, "A");
    EXPECT_EQ(ctx().access<WRKTAB02>()->recordCount(), 150);
}

// Cancelled on a window's worker part way, in the second block of rows, the
// run keeps nothing: the block committed before it is taken back with it,
// and the result log rows of the import before stand as they were. Run to
// its end, the bar spans a block of rows.
TEST_F(LambResultsTest, ACancelPartWayKeepsNothingOfTheRun)
{
    addSent(99, 0, "LAMB-99", "003");
    ASSERT_EQ(importLambResults(ctx(), file("AMER0012345D012,99,,LAMB-99,\r\n")).accepted, 1u);
    std::string rows;
    for (std::uint32_t n = 100; n < 250; ++n) {
        addSent(n, 0, "LAMB-" + std::to_string(n), "003");
        rows += "AMER0012345D012," + std::to_string(n) + ",,LAMB,\r\n";
    }
    const std::filesystem::path results = file(rows);
    // The file's 151 records read through, then 120 rows applied.
    constexpr int kReadThrough = 151;
    ResultImportOutcome outcome;
    const auto work = [&](DataContext& there, WorkerProgress& progress) {
        outcome = importLambResults(there, results, Date::today(), &progress);
    };
    EXPECT_FALSE(test::runningHereUntil(ctx(), kReadThrough + 120)(work));
    for (std::uint32_t n : {100u, 150u, 249u}) EXPECT_EQ(lambing(n).BNOTFLAG, "T") << n;
    EXPECT_EQ(ctx().access<WRKTAB02>()->recordCount(), 1);
    EXPECT_EQ(row("DAM-1").PRODGROUP, "BNR");

    int span = 0;
    EXPECT_TRUE(test::runningHereUntil(ctx(), 0, &span)(work));
    EXPECT_EQ(outcome.accepted, 150u);
    EXPECT_EQ(lambing(249).BNOTFLAG, "A");
    EXPECT_EQ(span, 100);
}

}  // namespace
}  // namespace vlk::exchange
