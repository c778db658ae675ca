#include "readerfiles/scalefileimport.h"

#include <optional>

#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "readerfiles/readerfixture.h"
#include "reportengine/headlesshost.h"
#include "runtime/procedurehalted.h"
#include "runtime/workerprogress.h"
#include "support/refusedread.h"

namespace vlk::test {
namespace {

using readerfiles::runScaleFileImport;
using readerfiles::Scale;

const Date kWeighDay = Date::fromYmd(2026, 3, 20);
const Date kToday = Date::fromYmd(2026, 4, 1);

class ScaleFileImport : public StickReaderTest {
protected:
    std::filesystem::path importFolder() const { return dir_.path() / "import"; }
    std::filesystem::path archiveFolder() const { return dir_.path() / "archive"; }
    void SetUp() override
    {
        StickReaderTest::SetUp();
        std::filesystem::create_directories(importFolder());
        std::filesystem::create_directories(archiveFolder());
        folders(importFolder().string(), archiveFolder().string());
    }
    void folders(const std::string& import, const std::string& archive)
    {
        auto paths = ctx().access<dict::SDATA02A>();
        paths->clear();
        paths->setPhysicalOrder();
        const bool stored = paths->next() == 0;
        paths.rec().GENDIRIMP = import;
        paths.rec().GENDIRARC = archive;
        ASSERT_EQ(stored ? paths->update() : paths->insert(), 0);
    }
    std::filesystem::path write(const std::string& name, const std::string& text,
                                const std::filesystem::path& folder = {})
    {
        const auto file = (folder.empty() ? importFolder() : folder) / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // `cancelled`: the user's Cancel given as the reading starts.
    readerfiles::ScaleFileRun run(Scale scale = Scale::Lmi, bool cancelled = false)
    {
        return runScaleFileImport(ctx(), port_, host_, scale, kWeighDay, kToday, dir_.path() / "data",
                                  runningHere(ctx(), cancelled, lines_));
    }
    std::vector<std::string> lines_;   // the work's lines of text, in turn
    std::size_t massRows() { return static_cast<std::size_t>(ctx().access<dict::ADGRW01B>()->recordCount()); }
    // The identity of the first imported mass row stored, blank for none.
    std::string firstMassIdentity()
    {
        auto rows = ctx().access<dict::ADGRW01B>();
        rows->clear();
        rows->setPhysicalOrder();
        return rows->next() == 0 ? std::string(clip(rows.rec().IDENNUMB)) : std::string();
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const auto& m : port_.messages()) out.push_back(m.text);
        return out;
    }
    reports::HeadlessReportHost host_;
};

// A new user's scale file: chosen in the import folder, read with its bad
// rows printed, the count told and the file moved to the archive on Yes,
// replacing an older file of its name there.
TEST_F(ScaleFileImport, TheFileIsReadTheErrorsPrintedAndTheFileArchived)
{
    const auto file = write("LMI.CSV", "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\nEWE-11,abc\r\nNOBODY,30\r\nRAM-20,-2\r\n");
    write("LMI.CSV", "older", archiveFolder());
    port_.answerFile(file);
    port_.answer(Button::Yes);
    const auto r = run();
    ASSERT_TRUE(r.file);
    const auto entries = port_.entries();
    EXPECT_EQ(entries.front().caption, "Select the LMI Scale Import File...");
    EXPECT_EQ(entries.front().startFolder, importFolder());
    EXPECT_EQ(entries.front().filter, "Comma Separator Value (*.CSV) File|*.CSV");
    EXPECT_EQ(lines_, (std::vector<std::string>{"Import Mass Data From LMI Scale Equipment", ""}));
    EXPECT_EQ(r.import.rows, 4u);
    EXPECT_EQ(massRows(), 1u);
    ASSERT_TRUE(host_.previewed());
    EXPECT_EQ(host_.procedure(), "PrintImportErrorLogCon");
    EXPECT_EQ(ctx().access<dict::WRKTAB01>()->recordCount(), 0);   // emptied once printed
    EXPECT_EQ(texts(), (std::vector<std::string>{"4 Mass Records were Processed",
                                                 "Can the Imported File be Moved to the Archive Folder"}));
    EXPECT_TRUE(r.archive.moved);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ifstream moved(archiveFolder() / "LMI.CSV");
    std::string first;
    std::getline(moved, first);
    EXPECT_EQ(first, "ANIMAL NUMBER,MASS\r");
}

// Cancelled as it reads, the import tells, prints and moves nothing, and
// the last import's rows stand for review.
TEST_F(ScaleFileImport, ACancelledReadingKeepsNothing)
{
    port_.answerFile(write("FIRST.CSV", "ANIMAL NUMBER,MASS\r\nEWE-11,50\r\n"));
    port_.answer(Button::No);
    run();
    ASSERT_EQ(massRows(), 1u);
    port_.clear();
    const auto file = write("LMI.CSV", "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\nNOBODY,30\r\n");
    port_.answerFile(file);
    const auto r = run(Scale::Lmi, true);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(host_.previewed());
    EXPECT_FALSE(r.archiveAsked);
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(massRows(), 1u);
    EXPECT_EQ(firstMassIdentity(), "EWE-11");
    EXPECT_EQ(ctx().access<dict::WRKTAB01>()->recordCount(), 0);
}

// A file that cannot be read to its end, even after a block of rows the
// import could take, is refused with the line at fault: the masses of the
// last import stay for review, nothing is counted or archived.
TEST_F(ScaleFileImport, AFileThatFailsHalfWayLeavesTheLastImport)
{
    port_.answerFile(write("FIRST.CSV", "ANIMAL NUMBER,MASS\r\nEWE-11,50\r\n"));
    port_.answer(Button::No);
    run();
    ASSERT_EQ(massRows(), 1u);
    port_.clear();
    std::string text = "ANIMAL NUMBER,MASS\r\n";
    for (int i = 0; i < 300; ++i) text += "EWE-10,44.1\r\n";
    text += "EWE-12,4\"4\r\n";
    const auto file = write("LMI.CSV", text);
    port_.answerFile(file);
    const auto r = run();
    EXPECT_EQ(r.import.rows, 0u);
    ASSERT_EQ(massRows(), 1u);
    EXPECT_EQ(firstMassIdentity(), "EWE-11");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0].find("Nothing was Imported"), std::string::npos) << texts()[0];
    EXPECT_NE(texts()[0].find("line 302"), std::string::npos) << texts()[0];
    EXPECT_FALSE(host_.previewed());
    EXPECT_FALSE(r.archiveAsked);
    EXPECT_TRUE(std::filesystem::exists(file));
}

// An error log that cannot be counted is said and ends the import: it is
// never taken for a log without errors, with a count of rows told as if all
// went well. The refusal starts as the import's work ends, so the rows are
// read and the log written first.
TEST_F(ScaleFileImport, AnErrorLogThatCannotBeCountedEndsTheImport)
{
    ScriptedUserPort port;
    std::optional<RefusedRead> refused;
    port.answerFile(write("LMI.CSV", "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\nEWE-11,abc\r\n"));
    port.answer(Button::No);
    EXPECT_THROW(runScaleFileImport(ctx(), port, host_, Scale::Lmi, kWeighDay, kToday, dir_.path() / "data",
                                    [&](const readerfiles::ImportWork& work) {
                                        WorkerProgress progress;
                                        work(ctx(), progress);
                                        refused.emplace(ctx(), dict::WRKTAB01::decl());
                                        return true;
                                    }),
                 ProcedureHalted);
    ASSERT_TRUE(refused && refused->made());
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Work Table record"), std::string::npos)
        << port_.lastMessage().text;
    EXPECT_FALSE(host_.previewed());
    for (const auto& m : port.messages()) EXPECT_EQ(m.text.find("Mass Records were Processed"), std::string::npos);
    refused.reset();
    EXPECT_EQ(ctx().access<dict::WRKTAB01>()->recordCount(), 1) << "the log stays for the next import to clear";
}

TEST_F(ScaleFileImport, ACancelledDialogOrAFileOfAnotherKindChangesNothing)
{
    write("OLD.CSV", "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\n");
    port_.answerFile(importFolder() / "OLD.CSV");
    port_.answer(Button::No);
    run();
    ASSERT_EQ(massRows(), 1u);
    port_.clear();
    port_.answerFile(std::nullopt);
    EXPECT_FALSE(run().file);
    EXPECT_EQ(massRows(), 1u);
    EXPECT_TRUE(port_.messages().empty());
    // A Rudd file read as an LMI file, and a file without its header line.
    for (const auto& [scale, text, warning] :
         {std::tuple{Scale::Lmi, "ELECTRONIC TAG,ANIMAL NUMBER,MASS\r\n,EWE-10,40\r\n",
                     "The Selected CSV File is not a LMI Scale Mass Import File"},
          std::tuple{Scale::Rudd, ",EWE-10,40\r\n", "The Selected CSV File is not a Rudd Scale Mass Import File"}}) {
        port_.clear();
        port_.answerFile(write("OTHER.CSV", text));
        const auto r = run(scale);
        EXPECT_FALSE(r.import.headerFound);
        EXPECT_EQ(texts(), std::vector<std::string>{warning});
        EXPECT_EQ(massRows(), 1u);
        EXPECT_TRUE(std::filesystem::exists(importFolder() / "OTHER.CSV"));
    }
}

// A header alone clears the old rows but tells no count and offers no move;
// with no archive folder, or the import folder as the archive, nothing is
// asked either.
TEST_F(ScaleFileImport, NoCountWithoutRowsAndNoQuestionWithoutAnArchiveFolder)
{
    write("ONE.CSV", "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\n");
    port_.answerFile(importFolder() / "ONE.CSV");
    port_.answer(Button::No);
    run();
    port_.clear();
    port_.answerFile(write("HEAD.CSV", "Animal Number ,Mass\r\n"));
    EXPECT_TRUE(run().import.headerFound);
    EXPECT_EQ(massRows(), 0u);
    EXPECT_TRUE(port_.messages().empty());
    for (const std::string& archive : {std::string(), importFolder().string()}) {
        folders(importFolder().string(), archive);
        port_.clear();
        port_.answerFile(importFolder() / "ONE.CSV");
        const auto r = run();
        EXPECT_FALSE(r.archiveAsked);
        EXPECT_EQ(texts(), std::vector<std::string>{"1 Mass Records were Processed"});
        EXPECT_TRUE(std::filesystem::exists(importFolder() / "ONE.CSV"));
    }
    // No import folder: the dialog starts in the data folder.
    folders("", "");
    port_.clear();
    port_.answerFile(std::nullopt);
    run();
    EXPECT_EQ(port_.entries().front().startFolder, dir_.path() / "data");
}

// A file picked from the archive folder itself stays there, with the warning.
TEST_F(ScaleFileImport, AFileChosenInTheArchiveIsNotMoved)
{
    const auto file = write("ARC.CSV", "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\n", archiveFolder());
    folders(importFolder().string(), archiveFolder().string() + "/");
    port_.answerFile(file);
    port_.answer(Button::Yes);
    const auto r = run();
    EXPECT_FALSE(r.archive.moved);
    EXPECT_EQ(port_.lastMessage().text, "The Archive Folder is the same as the Import Folder.\r\r"
                                        "The Imported file was NOT Moved to the Archive Folder.");
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace vlk::test
