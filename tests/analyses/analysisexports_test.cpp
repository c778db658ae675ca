// The flock analyses' CSV files, byte for byte against the golden files: the
// composition summary and its sire statistics of a period (a filter on the
// flock, a sire without his master record, percentages whole), the
// flock/breed summary of a month (a four-figure flock, percentages with one
// decimal, dates of no vet visit blank); a period with nothing writes no
// file and removes the old one, while a read that fails leaves the old files
// and says why; the export folder, the replacement and the name-length
// checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analyses/analysisexports.h"
#include "analyses/breedingfixture.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "dictionary/generated/HDATA11A.h"
#include "runtime/scripteduserport.h"
#include "runtime/useraction.h"
#include "support/refusedread.h"
#include "support/tempdir.h"

namespace vlk::analyses {
namespace {

using namespace vlk::dict;

Date exportDate(int y, int m, int day) { return Date::fromYmd(y, m, day); }

// Reads in binary so that line ends are compared as they stand on disk. A file that cannot be
// opened gives an empty string, which fails a comparison with "old" or with a golden text that is
// not empty.
std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string golden(const std::string& name) { return fileText(std::filesystem::path(VLK_ANALYSES_GOLDEN) / name); }

// Each helper adds one row with its keys filled in, and a test adds only the fields it cares
// about. Every test has a fixture of its own, so rows and files do not carry over from one test to
// the next.
class AnalysisExportTest : public test::BreedingTest {
protected:
    // `fill` runs after the keys are set, so it may override them; without it the other fields
    // stay as the new record has them.
    void snapshot(std::uint32_t number, std::uint16_t flock, const std::string& breed, Date date,
                  const std::function<void(HDSNP::Record&)>& fill = {})
    {
        add<HDATA03A>([&](HDSNP::Record& h) {
            h.COMPNUMB = number;
            h.HRDNUMB = flock;
            h.BRDCODE = breed;
            h.COMPDATE = date;
            if (fill) fill(h);
        });
    }
    // The males go to slots 0 and 2 and the ewes to slots 0 and 1, so a mix-up of the slots or of
    // the two counts can show in the golden file.
    void sire(std::uint32_t snapshot, std::uint32_t animal, std::uint16_t males, std::uint16_t ewes)
    {
        add<HDATA03D>([&](HDSPC::Record& s) {
            s.COMPNUMB = snapshot;
            s.ANIMNUMB = animal;
            s.NOMALES[0] = s.NOMALES[2] = males;
            s.NOEWES[0] = s.NOEWES[1] = ewes;
        });
    }
    // The month's first day is derived from `last`: 2023-12-31 gives an MFSTDATE of 2023-12-01.
    // The breed is "DOR" for every row, so the tests tell these rows apart by flock and date.
    void analysis(std::uint32_t number, std::uint16_t flock, Date last, const std::function<void(HDHBA::Record&)>& fill = {})
    {
        add<HDATA11A>([&](HDHBA::Record& r) {
            r.ANANUMB = number;
            r.HRDNUMB = flock;
            r.BRDCODE = "DOR";
            r.LASTDATE = last;
            r.MFSTDATE = Date::fromYmd(last.year(), last.month(), 1);
            if (fill) fill(r);
        });
    }
    test::TempDir dir{"analysisexports"};
};

TEST_F(AnalysisExportTest, CompositionSummaryAndSireStatistics)
{
    const Date day = exportDate(2024, 3, 31);
    // Shared by the all-flocks row and both rows of flock 1200, so these differ only in their
    // keys; flock 7 goes without any counts.
    const auto counts = [](HDSNP::Record& h) {
        h.NOFEMALES = 3;
        h.NOMALES = 2;
        h.NOTHEAVES[0] = 1;
        h.NOTHEAVES[2] = 1;   // 6-12 months: 33 % of the females
        h.NORAMS[0] = 2;
        h.NORAMS[5] = 2;
        h.NOEWES[0] = 2;
        h.NOEWES[1] = 1;
        h.NOLACTEWES[0] = 2;
        h.NOLACTEWES[1] = 1;
        h.NOLACTSTAGE[0] = 1;   // 50 % of the lactating ewes, "50.0" among the averages
        h.AVGLACTEWEDL[0] = 12;
        h.AVGLACTNUMB = Decimal::fromUnits(15, 1);
        h.AVGAGE1STLAMB = Decimal::fromUnits(240, 1);
        h.AVGILP[0] = 380;
    };
    snapshot(1, 0, "000", day, counts);
    snapshot(2, 1200, "DOR", day, counts);
    snapshot(3, 7, "MER", day);
    snapshot(4, 1200, "DOR", exportDate(2024, 2, 29));
    snapshot(5, 1200, "DOR", exportDate(2024, 4, 1));   // after the period
    addAnimal(201, "SIRE-ONE", "002", exportDate(2019, 1, 1));
    sire(2, 201, 1, 2);
    sire(2, 999, 1, 0);   // his master record is gone

    const auto summary = compositionSummaryFile(dir.path(), exportDate(2024, 2, 1), day);
    const auto sires = compositionSireFile(dir.path(), exportDate(2024, 2, 1), day);
    EXPECT_EQ(summary.filename().string(), "Flock Composition Summary - 2024-02-01 - 2024-03-31.CSV");
    EXPECT_EQ(sires.filename().string(), "Flock Composition Sire Statistics - 2024-02-01 - 2024-03-31.CSV");
    CompositionExportChoice choice;
    choice.start = exportDate(2024, 2, 1);
    choice.end = day;
    choice.byFlock = true;
    choice.flock = 1200;
    std::string error;
    // Of the five snapshots, 1 to 4 lie within 2024-02-01 to 2024-03-31, and the filter on flock
    // 1200 leaves 2 and 4, hence two rows. Snapshot 4 also shows that a date inside the period
    // counts, not just the one on its last day.
    EXPECT_EQ(ExportFlockCompositionSummary(ctx(), choice, summary, sires, progress, &error),
              std::optional<std::uint32_t>(2u))
        << error;
    EXPECT_EQ(fileText(summary), golden("Flock Composition Summary - 2024-02-01 - 2024-03-31.CSV"));
    EXPECT_EQ(fileText(sires), golden("Flock Composition Sire Statistics - 2024-02-01 - 2024-03-31.CSV"));

    // Every row of the day, the all-flocks row first; a flock filter of 0
    // keeps only the all-flocks rows.
    choice = CompositionExportChoice();
    choice.start = choice.end = day;
    // Snapshots 1, 2 and 3 carry this day. The result counts snapshots: the two sire rows under
    // snapshot 2 add nothing to it.
    EXPECT_EQ(ExportFlockCompositionSummary(ctx(), choice, summary, sires, progress), std::optional<std::uint32_t>(3u));
    std::istringstream lines(fileText(summary));
    std::string line;
    // Each line is cut before its second comma followed by a quote, which leaves the first two
    // columns: a line starting "7","MER","x" is kept as "7","MER".
    std::vector<std::string> starts;
    while (std::getline(lines, line)) starts.push_back(line.substr(0, line.find(",\"", line.find(",\"") + 1)));
    // The flocks come in numeric order, 0, 7, 1200, though they were added as 0, 1200, 7; an order
    // by text would put 1200 before 7. The heading line is in the file but not in the count of
    // three.
    EXPECT_EQ(starts, (std::vector<std::string>{"\"Flock No\",\"Brd Code\"", "\"0\",\"000\"", "\"7\",\"MER\"",
                                                "\"1200\",\"DOR\""}));
    // The fresh choice still has its flock at 0, so switching the filter on selects snapshot 1
    // alone.
    choice.byFlock = true;
    EXPECT_EQ(ExportFlockCompositionSummary(ctx(), choice, summary, sires, progress), std::optional<std::uint32_t>(1u));
    // No snapshot belongs to flock 5. The result holds a 0, which callers must keep apart from the
    // empty optional of a failed read.
    choice.flock = 5;
    EXPECT_EQ(ExportFlockCompositionSummary(ctx(), choice, summary, sires, progress), std::optional<std::uint32_t>(0u));
}

TEST_F(AnalysisExportTest, FlockBreedSummaryOfAMonth)
{
    const Date last = exportDate(2023, 12, 31);
    analysis(1, 1200, last, [](HDHBA::Record& r) {
        r.YFSTDATE = exportDate(2023, 1, 1);
        r.PRVFSTDATE = exportDate(2023, 9, 1);
        r.PRVLASTDATE = exportDate(2023, 9, 30);
        r.SPSTRDATE = exportDate(2023, 9, 26);
        r.SPENDDATE = exportDate(2023, 10, 26);
        r.LASTVETDATE = exportDate(2023, 11, 30);
        r.VWP = 40;
        r.CNTFEMANIM = 7;
        r.CNTEIHRD = 5;
        r.PERECULL = Decimal::fromUnits(2000, 2);
        r.PERT = Decimal::fromUnits(2857, 2);
        r.AVGDLLASTD = 181;
        r.AVGMASSE = Decimal::fromUnits(600, 1);
        r.SEVCONE = Decimal::fromUnits(10, 1);
    });
    analysis(2, 2, last);   // no vet visit: its dates blank
    // Dated a month before the period, so it must not be counted even though its flock is the same
    // as that of the first analysis.
    analysis(3, 1200, exportDate(2023, 11, 30));
    const auto file = breedSummaryFile(dir.path(), last, last);
    EXPECT_EQ(file.filename().string(), "Flock Breed Summary - 2023-12-31 - 2023-12-31.CSV");
    std::string error;
    // The period is the single day 2023-12-31 and rows are picked by LASTDATE: analyses 1 and 2
    // count although their MFSTDATE, 2023-12-01, lies before the period's start.
    EXPECT_EQ(ExportFlockBreedAnalysisSummary(ctx(), last, last, file, progress, &error),
              std::optional<std::uint32_t>(2u))
        << error;
    EXPECT_EQ(fileText(file), golden("Flock Breed Summary - 2023-12-31 - 2023-12-31.CSV"));

    // A period without analyses writes nothing; the old file the user agreed
    // to replace goes, and the user is told.
    const auto empty = breedSummaryFile(dir.path(), exportDate(2022, 1, 1), exportDate(2022, 1, 31));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next call looks at the file.
    std::ofstream(empty) << "old";
    ScriptedUserPort port;
    // Answers are queued ahead of the question they meet; this one is for replaceAgreed below.
    port.answer(Button::Yes);
    EXPECT_TRUE(replaceAgreed(port, empty));
    const auto rows =
        ExportFlockBreedAnalysisSummary(ctx(), exportDate(2022, 1, 1), exportDate(2022, 1, 31), empty, progress);
    EXPECT_EQ(rows, std::optional<std::uint32_t>(0u));
    // Neither the user's Yes nor the export of zero rows has touched the old file. It is
    // tellBreedExport that removes it, so this check has to stand before that call.
    EXPECT_EQ(fileText(empty), "old");
    tellBreedExport(port, empty, rows, {});
    EXPECT_EQ(port.lastMessage().text, "Unable to Export any Information");
    EXPECT_FALSE(std::filesystem::exists(empty));
    // The same function with a row count above zero reports the file's full path instead.
    tellBreedExport(port, file, 2u, {});
    EXPECT_EQ(port.lastMessage().text,
              "\tThe Flock/Breed Analysis Summary Information was Exported to the File:\r\r" + file.string());
}

// A walk of the sires or of the analyses that fails is no end of them: the
// old files the user agreed to replace stay as they were and the user is told
// the read's error, in the composition's sires found in part as in the
// breed summary found empty.
TEST_F(AnalysisExportTest, AReadThatFailsLeavesTheOldFilesAndSaysWhy)
{
    // One row of each kind is enough: both exports would return 1 if their reads succeeded, so an
    // empty result can come only from the refusal.
    const Date day = exportDate(2024, 3, 31);
    snapshot(1, 1200, "DOR", day);
    addAnimal(201, "SIRE-ONE", "002", exportDate(2019, 1, 1));
    sire(1, 201, 1, 2);
    analysis(1, 1200, day);
    const auto summary = compositionSummaryFile(dir.path(), day, day);
    const auto sires = compositionSireFile(dir.path(), day, day);
    const auto breeds = breedSummaryFile(dir.path(), day, day);
    CompositionExportChoice choice;
    choice.start = choice.end = day;
    // One export with the table to refuse, the call, the message and the files at stake. The
    // functions capture the test's locals by reference, so those must outlive the cases.
    struct Case {
        const char* what;
        const TableDecl& refused;
        std::function<std::optional<std::uint32_t>(std::string&)> run;
        std::function<void(ScriptedUserPort&, std::optional<std::uint32_t>, const std::string&)> tell;
        std::vector<std::filesystem::path> files;
    };
    // The first case refuses the sires while the snapshots stay readable, so the export fails
    // after it has found a row; the second refuses the very table it walks.
    const Case cases[] = {
        {"the composition's sires", HDATA03D::decl(),
         [&](std::string& error) { return ExportFlockCompositionSummary(ctx(), choice, summary, sires, progress, &error); },
         [&](ScriptedUserPort& port, std::optional<std::uint32_t> rows, const std::string& error) {
             tellCompositionExport(port, summary, sires, rows, error);
         },
         {summary, sires}},
        {"the flock/breed analyses", HDATA11A::decl(),
         [&](std::string& error) { return ExportFlockBreedAnalysisSummary(ctx(), day, day, breeds, progress, &error); },
         [&](ScriptedUserPort& port, std::optional<std::uint32_t> rows, const std::string& error) {
             tellBreedExport(port, breeds, rows, error);
         },
         {breeds}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& file : c.files) std::ofstream(file) << "old";
        // The refusal lasts for one pass of the loop; the next case and the loop further down read
        // the table normally again.
        test::RefusedRead refused(ctx(), c.refused);
        ASSERT_TRUE(refused.made());
        // Open across the export and the message, and new for each case, so that a failed read of
        // one case is not held against the next.
        const UserAction action;
        std::string error;
        const auto rows = c.run(error);
        // An empty optional means the read failed, as against the 0 of a period that has no rows.
        EXPECT_EQ(rows, std::nullopt);
        EXPECT_NE(error.find(std::string(c.refused.label) + " could not be read"), std::string::npos) << error;
        ScriptedUserPort port;
        c.tell(port, rows, error);
        // The first line is the one an empty period gets; the error follows it after a blank line.
        // With an empty error, as in the month's test above, nothing is appended.
        EXPECT_EQ(port.lastMessage().text, "Unable to Export any Information\r\r" + error);
        for (const auto& file : c.files) EXPECT_EQ(fileText(file), "old") << file;
    }
    // With the refusals gone the same calls find their single row, which shows that the failures
    // above came from the refused reads and not from the data or the choice.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(c.run(error), std::optional<std::uint32_t>(1u)) << c.what << ": " << error;
    }
}

TEST_F(AnalysisExportTest, FolderReplacementAndNameChecks)
{
    ScriptedUserPort port;
    const auto folder = dir.path() / "consultant";
    // A No must leave the disk untouched and explain why the folder is needed; the Yes further
    // down then creates it on the same path.
    port.answer(Button::No);
    EXPECT_FALSE(exportFolderReady(port, folder));
    EXPECT_EQ(port.lastMessage().text,
              "The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...");
    EXPECT_FALSE(std::filesystem::exists(folder));
    port.answer(Button::Yes);
    EXPECT_TRUE(exportFolderReady(port, folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    const auto file = folder / "f.CSV";
    std::ofstream(file) << "old";
    // Refusing the replacement returns false and keeps the old text, so a caller must stop at
    // false before it exports anything.
    port.answer(Button::No);
    EXPECT_FALSE(replaceAgreed(port, file));
    EXPECT_EQ(port.lastMessage().text, "\t\tThe Export File:\r\r" + file.string() + "\r\r\tAlready exists... Must it be removed?");
    EXPECT_EQ(fileText(file), "old");
    // The composition summary's files are asked about with a capital.
    port.answer(Button::No);
    // Same question and same outcome as replaceAgreed, but a different capital in the text, so the
    // two functions cannot share one expected string.
    EXPECT_FALSE(replaceCompositionFileAgreed(port, file));
    EXPECT_EQ(port.lastMessage().text, "\t\tThe Export File:\r\r" + file.string() + "\r\r\tAlready exists... Must it be Removed?");
    EXPECT_EQ(port.lastMessage().icon, Icon::Question);
    EXPECT_EQ(fileText(file), "old");

    // The limit is inclusive: 128 characters pass and give an empty string, 129 give the message
    // with the name and its length. The text is compared character for character, so a change of
    // its wording has to be made here as well.
    EXPECT_EQ(exportNameTooLong(std::string(128, 'a')), "");
    EXPECT_EQ(exportNameTooLong(std::string(129, 'a')), "The Lenght of the Export File Name:\r" + std::string(129, 'a') +
                                                            "\r is 129 characters and the maximum allowed is 128...");
}

}  // namespace
}  // namespace vlk::analyses
