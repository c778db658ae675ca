#include "readerfiles/stickreaderdata.h"
#include "readerfiles/stickreadercapture.h"

#include "dictionary/generated/ADGRW01A.h"
#include "runtime/database.h"
#include "runtime/workerprogress.h"
#include "readerfiles/readerfixture.h"

namespace vlk::test {
namespace {

using StickReaderData = StickReaderTest;

TEST_F(StickReaderData, PregnancyResultsGiveTheirStatusOrTheInvalidWarning)
{
    struct Case {
        const char* result;
        const char* status;
        std::uint8_t selected;
        const char* warning;
    };
    const Case cases[] = {
        {"0", "O", 2, ""}, {"1", "P", 1, ""}, {"6", "P", 1, ""}, {"9", "R", 3, ""}, {"12", "P", 1, ""},
        {"7", "", 0, "The Number of Potensial Siblings (Pregnancy Status) is Invalid (7)"},
        {"x", "", 0, "The Number of Potensial Siblings (Pregnancy Status) is Invalid (x)"},
    };
    for (const Case& c : cases) {
        const auto r = import(std::string("Title line\r\n\r\nvid,date,eid,pd result\r\nEWE-10,21/03/2026,982000111,") +
                              c.result + "\r\n");
        ASSERT_TRUE(r.headingsFound) << c.result;
        const auto rows = workRows();
        ASSERT_EQ(rows.size(), 1u) << c.result;
        const auto& row = rows[0];
        EXPECT_EQ(row.PREGSTS, c.status) << c.result;
        EXPECT_EQ(row.SELECTED, c.selected) << c.result;
        EXPECT_EQ(row.Rejections, c.warning) << c.result;
        EXPECT_EQ(row.PDE_SELECT, *c.warning ? 0 : 1) << c.result;
        EXPECT_EQ(row.PDEWARNERR, *c.warning ? 1 : 0) << c.result;
        EXPECT_EQ(r.counts.warnings, *c.warning ? 1 : 0) << c.result;
        EXPECT_EQ(row.ATTCODE, "1PD");
        EXPECT_EQ(row.SEQNUMB, 1);
        EXPECT_EQ(row.MATDATE, Date::fromYmd(2026, 3, 1));
        EXPECT_EQ(row.SRVSIREIDENNUMB, "RAM-20");
        EXPECT_EQ(row.EVALDATE, Date::fromYmd(2026, 3, 21));
        EXPECT_EQ(row.DAYSINLAMB, row.PREGSTS == "P" ? 20 : 0);
    }
}

// A ewe only weighed in a file of diagnoses has no PD result: she is neither
// taken as open nor warned of, and her weight is imported.
TEST_F(StickReaderData, AnEmptyPregnancyResultIsNoDiagnosis)
{
    const auto r = import("EID,VID,DATE,PD RESULT,W-MASS\r\n982000111,EWE-10,21/03/2026,,41\r\n");
    ASSERT_TRUE(r.headingsFound);
    EXPECT_EQ(r.counts.imported, 1);
    EXPECT_EQ(r.counts.warnings, 0);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PREGSTS, "");
    EXPECT_EQ(rows[0].SELECTED, 0);
    EXPECT_EQ(rows[0].PDE_SELECT, 0);
    EXPECT_EQ(rows[0].PDEWARNERR, 0);
    EXPECT_EQ(rows[0].Rejections, "");
    EXPECT_EQ(rows[0].WGH_SELECT, 1);
    EXPECT_EQ(rows[0].WEIGHT.toString(), "41.0");
}

TEST_F(StickReaderData, RefusedReadingsGoToTheErrorLogAndTheRestAreImported)
{
    const auto r = import("EID,VID,W-MASS,C.SCORE,DATE\r\n"
                          ",EWE-10,40,3,\r\n"
                          "982 000111,EWE-10,40,3,\r\n"
                          "999,EWE-99,40,3,\r\n"
                          "982000222,EWE-10,40,3,\r\n"
                          "982000111,EWE-10,40,3,31/02/2027\r\n"
                          "982000111,EWE-10,40,3,01/05/2026\r\n"
                          "982000111,EWE-10,41.5,,\r\n"
                          "982000111,EWE-10,42,3.5,\r\n"
                          "982000111,EWE-10,43,3.5,30/04/2026\r\n");
    ASSERT_TRUE(r.headingsFound);
    EXPECT_EQ(r.counts.read, 9);
    EXPECT_EQ(r.counts.imported, 3);
    EXPECT_EQ(r.counts.skipped, 6);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"EWE-10", "A RFID Number was Not Supplied"},
        {"EWE-10", "The RFID Tag Number is not Numeric: 982 000111"},
        {"", "Cannot Locate an Animal with EID Number: 999 (EWE-99)"},
        {"RAM-20", "The VLK VID is not the same as the Tru-Test VID (EWE-10)"},
        {"EWE-10", "The Date Recorded is not a Valid Date (dd/mm/yyyy): 31/02/2027"},
        {"EWE-10", "The Date Recorded cannot be a Date in the Future: 01/05/2026"},
    };
    EXPECT_EQ(errorRows(), expected);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 3u);   // one animal scanned three times, today's reading taken
    EXPECT_EQ(rows[0].INTNUMB, kEwe);
    EXPECT_EQ(rows[1].INTNUMB, kEwe);
    EXPECT_EQ(rows[0].WEIGHT.toString(), "41.5");
    EXPECT_EQ(rows[0].BCS_SELECT, 1);   // the column is there, the value is not
    EXPECT_EQ(rows[0].CONDSCORE.toString(), "0.0");
    EXPECT_EQ(rows[0].WGH_SELECT, 1);
    EXPECT_EQ(rows[0].PDE_SELECT, 0);   // no PD column: no mating looked for
    EXPECT_EQ(rows[0].ATTCODE, "");
    EXPECT_EQ(rows[0].FAM_SELECT, 0);
}

// A file that cannot be read to its end imports no reading, even after a
// block of rows it could take, and says which line is at fault.
TEST_F(StickReaderData, AFileThatFailsHalfWayImportsNothing)
{
    std::string text = "EID,VID,W-MASS\r\n";
    for (int i = 0; i < 100; ++i) text += "982000111,EWE-10,40\r\n";
    text += "982000111,EWE-10,4\"0\r\n982000111,EWE-10,41\r\n";
    const auto r = import(text);
    EXPECT_TRUE(r.headingsFound);
    EXPECT_NE(r.fileError.find("Nothing was Imported"), std::string::npos) << r.fileError;
    EXPECT_NE(r.fileError.find("line 102"), std::string::npos) << r.fileError;
    EXPECT_EQ(r.counts.read, 0u);
    EXPECT_TRUE(workRows().empty());
    EXPECT_TRUE(errorRows().empty());
}

// A mass or score that is no number, or more than its field holds, is not taken
// as 0: that reading is refused on the row, the row's other readings stand.
TEST_F(StickReaderData, AReadingItsFieldCannotHoldRefusesItsOwnCategory)
{
    struct Case {
        const char* mass;
        const char* score;
        const char* rejection;
        std::uint8_t weightError, conditionError;
    };
    const Case cases[] = {
        {"12345.6", "3", "The Mass Read (12345.6) is out of Range (-9999.9 to 9999.9)", 2, 0},
        {"9999.9", "3", "", 0, 0},
        {"40kg", "3", "The Mass Read is not a Number (40kg)", 2, 0},
        {"40", "123", "The Body Condition Score Read (123) is out of Range (-99.9 to 99.9)", 0, 3},
        {"ABCDEFGHI", "x", "The Mass Read is not a Number (ABCDEFG)\r\nThe Body Condition Score Read is not a Number (x)", 2,
         3},
    };
    for (const Case& c : cases) {
        const auto r = import(std::string("EID,VID,W-MASS,C.SCORE,FAMACHA,DATE\r\n982000111,EWE-10,") + c.mass + "," +
                              c.score + ",2,01/03/2026\r\n");
        EXPECT_EQ(r.counts.imported, 1) << c.mass;
        EXPECT_EQ(r.counts.warnings, 0) << c.mass;   // the count is of pregnancy warnings
        const auto rows = workRows();
        ASSERT_EQ(rows.size(), 1u) << c.mass;
        const auto& row = rows[0];
        EXPECT_EQ(row.Rejections, c.rejection) << c.mass;
        EXPECT_EQ(row.WGHWARNERR, c.weightError) << c.mass;
        EXPECT_EQ(row.WGH_SELECT, c.weightError ? 0 : 1) << c.mass;
        EXPECT_EQ(row.BCSWARNERR, c.conditionError) << c.mass;
        EXPECT_EQ(row.BCS_SELECT, c.conditionError ? 0 : 1) << c.mass;
        if (c.weightError) {
            EXPECT_EQ(row.WEIGHT.toString(), "0.0") << c.mass;
        }
        EXPECT_EQ(row.FAM_SELECT, 1) << c.mass;
        EXPECT_EQ(row.FAMACHA, 2) << c.mass;
    }
}

// A file refused for its headings or a line it cannot read leaves the
// readings imported before in the window; a file that passes replaces them.
TEST_F(StickReaderData, ARefusedFileKeepsTheReadingsImportedBefore)
{
    ASSERT_EQ(import("EID,VID,W-MASS\r\n982000111,EWE-10,40\r\n").counts.imported, 1);
    for (const char* refused : {"EID,DATE\r\n982000111,01/03/2026\r\n", "EID,VID,W-MASS\r\n982000111,EWE-10,4\"1\r\n"}) {
        const auto r = import(refused);
        EXPECT_TRUE(!r.headingsFound || !r.fileError.empty()) << refused;
        const auto rows = workRows();
        ASSERT_EQ(rows.size(), 1u) << refused;
        EXPECT_EQ(rows[0].WEIGHT.toString(), "40.0") << refused;
    }
    ASSERT_EQ(import("EID,VID,W-MASS\r\n982000111,EWE-10,43\r\n").counts.imported, 1);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].WEIGHT.toString(), "43.0");
}

TEST_F(StickReaderData, WithoutBothHeadingsNothingIsRead)
{
    for (const char* text : {"EID,DATE\r\n982000111,01/03/2026\r\n", "EID NUMBER,VID\r\n982000111,EWE-10\r\n", ""}) {
        const auto r = import(text);
        EXPECT_FALSE(r.headingsFound) << text;
        EXPECT_EQ(r.counts.read, 0);
        EXPECT_TRUE(workRows().empty());
    }
}

TEST_F(StickReaderData, RowCarriesTheAnimalsStateAndPreviousMeasurements)
{
    addPedigree(kEwe, kRam, 0);
    addWeighing(kEwe, Date::fromYmd(2026, 1, 5), 612, 0, 1);
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.ELTNUMB = "982000333"; });
    import("VID,EID,W-TYPE,W-MASS\r\nEWE-10,982000111,2,63.25\r\nRAM-20,982000222,,\r\nEWE-11,982000333,,\r\n");
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].PREVMASS.toString(), "61.2");
    EXPECT_EQ(rows[0].PRVWGHTYPE, "BW");
    EXPECT_EQ(rows[0].PRVWMDATE, Date::fromYmd(2026, 1, 5));
    EXPECT_EQ(rows[0].SIREIDENNUMB, "RAM-20");
    EXPECT_EQ(rows[0].WGHTYPE, 2);
    EXPECT_EQ(rows[0].WEIGHT.toString(), "63.3");
    EXPECT_EQ(rows[0].AGE, "6:01");   // a ewe that has lambed: years and months
    EXPECT_EQ(rows[0].LACTNUMB, 2);
    EXPECT_EQ(rows[1].AGE, "40m");    // a maiden ewe: months
    EXPECT_EQ(rows[2].AGE, "6:11");   // a ram past puberty
    EXPECT_EQ(rows[2].WEIGHT.toString(), "0.0");
}

// The counts are whole: a file past 65,535 rows is counted as it is.
TEST_F(StickReaderData, CountsPastSixteenBitsAreWhole)
{
    constexpr std::uint64_t kRows = 65'540;
    std::string text = "EID,VID\r\n";
    for (std::uint64_t i = 0; i < kRows; ++i) text += "5,X\r\n";
    const auto r = import(text);
    EXPECT_EQ(r.counts.read, kRows);
    EXPECT_EQ(r.counts.skipped, kRows);
    EXPECT_NE(readerfiles::readerImportStatistics(r.counts).find("Animal Records Read\t- 65540"), std::string::npos);
}

TEST_F(StickReaderData, BlocksOfFortyEightCommitWithEveryRowKept)
{
    std::string text = "EID,VID\r\n";
    for (int i = 0; i < 100; ++i) text += i % 2 ? "982000111,EWE-10\r\n" : "5,X\r\n";
    const auto r = import(text);
    EXPECT_EQ(r.counts.read, 100);
    EXPECT_EQ(r.counts.imported, 50);
    EXPECT_EQ(r.counts.skipped, 50);
    EXPECT_EQ(workRows().size(), 50u);
    EXPECT_EQ(errorRows().size(), 50u);
    // The refusals are numbered on, one after another, across the blocks.
    auto log = ctx().access<dict::WRKTAB01>();
    log->setOrder(dict::WRK1::INTNUMBK);
    std::uint32_t expected = 0;
    while (log->next() == 0) EXPECT_EQ(log.rec().INTNUMB, ++expected);
    EXPECT_EQ(expected, 50u);
}

// A cancel anywhere in the run (its first row, inside the first block, at
// and after a block's commit, after the last row) leaves the rows and the
// log the window held before, as if the file had never been read.
TEST_F(StickReaderData, ACancelAnywhereLeavesTheRowsAndLogAsBefore)
{
    ASSERT_EQ(import("EID,VID,W-MASS\r\n982000111,EWE-10,40\r\n5,X,41\r\n").counts.imported, 1);
    const auto rowsBefore = workRows();
    const auto logBefore = errorRows();
    const auto file = dir_.path() / "large.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "EID,VID,W-MASS\r\n";
        for (int i = 0; i < 100; ++i) out << (i % 2 ? "982000111,EWE-10,42\r\n" : "5,X,42\r\n");
    }
    for (const int at : {1, 20, 48, 49, 100, 101}) {
        int calls = 0;
        EXPECT_THROW(importStickReaderData(ctx(), file, Date::fromYmd(2026, 4, 1),
                                           [&](int) {
                                               if (++calls == at) throw WorkCancelled{};
                                           }),
                     WorkCancelled)
            << at;
        EXPECT_EQ(calls, at);
        const auto rows = workRows();
        ASSERT_EQ(rows.size(), rowsBefore.size()) << at;
        EXPECT_EQ(rows[0].WEIGHT.toString(), "40.0") << at;
        EXPECT_EQ(errorRows(), logBefore) << at;
    }
    // Run whole, the file's rows stand in their place.
    const auto r = importStickReaderData(ctx(), file, Date::fromYmd(2026, 4, 1));
    EXPECT_EQ(r.counts.imported, 50);
    EXPECT_EQ(workRows().size(), 50u);
    EXPECT_EQ(errorRows().size(), 50u);
}

// On a server a block's rows go to each table together, not a statement a row.
TEST_F(StickReaderData, ABlocksRowsAreWrittenTogether)
{
    if (!ctx().db().onServer()) GTEST_SKIP() << "the data folder's database adds a row a statement";
    std::string text = "EID,VID\r\n";
    for (int i = 0; i < 100; ++i) text += i % 2 ? "982000111,EWE-10\r\n" : "5,X\r\n";
    const std::uint64_t before = ctx().db().writeCount();
    const auto r = import(text);
    EXPECT_EQ(r.counts.imported, 50);
    // Three blocks, each adding its work rows and its refusals together:
    // some twenty writes with the emptying and the commits, where a row a
    // statement made over a hundred.
    EXPECT_LT(ctx().db().writeCount() - before, 40u);
}

}  // namespace
}  // namespace vlk::test
