#include "exchange/cancellationresults.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dictionary/generated/ADHIS01A.h"
#include "exchangefixture.h"
#include "support/tempdir.h"

namespace vlk::exchange {
namespace {

using namespace dict;

const Date kOut = Date::fromYmd(2024, 3, 1);

class CancellationResultsTest : public test::ExchangeTest {
protected:
    // A ewe of flock 1 that left the flock on 1 March 2024 with `status`,
    // her cancellation history transaction in `state`.
    void addCancelled(std::uint32_t number, const std::string& iden, const std::string& registration,
                      const std::string& status, const std::string& state = "T")
    {
        addAnimal(number, iden, "001", Date::fromYmd(2020, 1, 1), "MER");
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().REGNUMB = registration;
        a.rec().INHRDSTATUS = codeNumber("CANC", status);
        a.rec().OUTDATE = kOut;
        ASSERT_EQ(a->update(), 0);
        addHistory(number * 10, number, status, state);
    }
    std::filesystem::path file(const std::string& text)
    {
        const std::filesystem::path path = dir_.path() / "results.csv";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static constexpr const char* kHeading = "PAR_CODE,COMP_NR,NEW_ID,CANCEL_DATE,PASS_CULL,REASON_1\r\n";
    test::TempDir dir_{"cancelresults"};
};

// A row rejected where the error log's file cannot be made halts the import
// with the block it stands in: the cancellation accepted before it is taken
// back.
TEST_F(CancellationResultsTest, ARejectedRowTheErrorLogCannotKeepHaltsTheImport)
{
    addCancelled(30, "EWE-30", "555001", "013");
    const std::filesystem::path results =
        file(std::string(kHeading) + "0012345,555001,EWE-30,2024-03-01,,\r\n0012345,55500A,EWE-FILE,2024-03-01,,\r\n");
    expectErrorLogRefused(kCancellationResults, [&](DataContext& there) { importCancellationResults(there, results); });
    EXPECT_EQ(historyState(300), "T");
}

TEST_F(CancellationResultsTest, AFileWithoutItsHeadingIsRefusedAndChangesNothing)
{
    addCancelled(30, "EWE-30", "555001", "013");
    const ResultImportOutcome outcome = importCancellationResults(ctx(), file("0012345,555001,EWE-30,2024-03-01,,\r\n"));
    EXPECT_NE(outcome.refusal.find("is not a Cancellation Notification Results File"), std::string::npos);
    EXPECT_EQ(historyState(300), "T");
}

// A file with a line that cannot be read (a quote never closed, a line cut
// short in a quoted field) is refused naming that line, whatever the rows
// before it would have done; a file that cannot be opened says so too.
TEST_F(CancellationResultsTest, AFileThatCannotBeReadIsRefusedNamingItsLine)
{
    addCancelled(30, "EWE-30", "555001", "013");
    const ResultImportOutcome cut =
        importCancellationResults(ctx(), file(std::string(kHeading) + "0012345,555001,EWE-30,2024-03-01,,\r\n"
                                                                      "0012345,\"5550"));
    EXPECT_NE(cut.refusal.find("cannot be read: line 3: "), std::string::npos) << cut.refusal;
    EXPECT_EQ(cut.refusal.find("is not a Cancellation"), std::string::npos) << cut.refusal;
    EXPECT_EQ(historyState(300), "T");
    const ResultImportOutcome missing = importCancellationResults(ctx(), dir_.path() / "gone.csv");
    EXPECT_NE(missing.refusal.find("cannot be read: "), std::string::npos) << missing.refusal;
}

// Each row is accepted or told with its reason, labelled as the registry's
// file or the animal names it; a blank row is not counted.
TEST_F(CancellationResultsTest, AcceptsTheTransmittedCancellationsItNamesAndLogsTheRest)
{
    addCancelled(30, "EWE-30", "555001", "013");
    addHistory(301, 30, "011", "T");   // another transaction on her out date
    addCancelled(31, "EWE-31", "555002", "000");
    addCancelled(32, "EWE-32", "555003", "013", "U");
    const std::string rows = std::string(kHeading) + "0012345,0555001,EWE-30,2024-03-01,P,X\r\n"
                             + ",,,,,\r\n"
                             + "0012345,55500A,EWE-FILE,2024-03-01,,\r\n"
                             + "0012345,555002,EWE-31,2024-03-01,,\r\n"
                             + "0012345,555003,EWE-32,2024-03-01,,\r\n"
                             + "12345,555001,EWE-30,2024-03-01,,\r\n"
                             + "0099999,555999,NOBODY,2024-03-01,,\r\n";
    const ResultImportOutcome outcome = importCancellationResults(ctx(), file(rows));
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    EXPECT_EQ(outcome.received, 6u);
    EXPECT_EQ(outcome.accepted, 1u);
    EXPECT_EQ(historyState(300), "A");
    EXPECT_EQ(historyState(301), "T");
    EXPECT_EQ(historyState(320), "U");
    ASSERT_EQ(outcome.errors.size(), 5u);
    EXPECT_EQ(outcome.errors.rows()[0].identity, "EWE-FILE");
    EXPECT_EQ(outcome.errors.rows()[0].message, "The Animal's Computer Number is not Numeric (55500A)");
    EXPECT_EQ(outcome.errors.rows()[1].message, "The Status (000) of this Animal is not a Cancelled Status Anymore");
    EXPECT_EQ(outcome.errors.rows()[2].message, "The Cancellation Record was not Transmitted");
    EXPECT_EQ(outcome.errors.rows()[3].message, "The Cancellation Transaction was already Accepted");
    EXPECT_EQ(outcome.errors.rows()[4].identity, "555999");
    EXPECT_EQ(outcome.summary, "Import Records Received\t= 6\rHistorical Records Updated\t= 1\rRejected Records\t\t= 5");
    EXPECT_EQ(row("EWE-30").PRODGROUP, "CNR");
    EXPECT_EQ(row("EWE-30").STRSORT, "CNR-20240301-EWE-30");
}

// A number longer than its field is taken whole, never cut into another
// member's or another animal's number.
TEST_F(CancellationResultsTest, ANumberPastItsFieldIsNotCutIntoAnother)
{
    addCancelled(30, "EWE-30", "555001", "013");
    addCancelled(33, "EWE-33", "5550010000", "013");
    const ResultImportOutcome outcome = importCancellationResults(
        ctx(), file(std::string(kHeading) + "00123459,555001,EWE-30,,,\r\n0012345,55500100000,EWE-33,,,\r\n"));
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    EXPECT_EQ(outcome.accepted, 0u);
    ASSERT_EQ(outcome.errors.size(), 2u);
    EXPECT_NE(outcome.errors.rows()[0].message.find("The Member Number (123459)"), std::string::npos);
    EXPECT_EQ(outcome.errors.rows()[1].identity, "55500100000");
    EXPECT_EQ(outcome.errors.rows()[1].message, "There is not a Master Animal Record with this Registration Number");
    EXPECT_EQ(historyState(300), "T");
    EXPECT_EQ(historyState(330), "T");
}

TEST_F(CancellationResultsTest, AMemberNumberStoredWithLeadingZerosDoesNotMatch)
{
    addCancelled(30, "EWE-30", "555001", "013");
    auto m = ctx().access<HDATA01B>();
    m.rec().BRDNUMB = 3;
    ASSERT_EQ(m->fetch(HDHBT::BRDNUMBK), 0);
    m.rec().MEMNUMB = "0012345";
    ASSERT_EQ(m->update(), 0);
    const ResultImportOutcome outcome =
        importCancellationResults(ctx(), file(std::string(kHeading) + "0012345,555001,EWE-30,,,\r\n"));
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors.rows()[0].message.find("The Member Number (12345)"), std::string::npos);
    EXPECT_EQ(historyState(300), "T");
}

}  // namespace
}  // namespace vlk::exchange
