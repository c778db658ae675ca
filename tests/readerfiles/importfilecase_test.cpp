// Every import reads the file chosen in a folder whose names mix capitals and
// small letters by the path as chosen: nothing changes a path's case.
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "batch/groups/tagfileimport.h"
#include "codes/catalogueimport.h"
#include "exchange/animalinformation.h"
#include "exchange/cancellationresults.h"
#include "exchange/lambresults.h"
#include "exchange/resultintake.h"
#include "readerfiles/readerfixture.h"
#include "readerfiles/scalefileimport.h"
#include "readerfiles/stickreadercapture.h"
#include "readerfiles/tagnumberimport.h"
#include "dictionary/generated/SDATA02A.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

namespace fs = std::filesystem;

// Writes a small file for each import into a folder with mixed-case names, runs that import on the
// path as chosen, and compares what it read with the expected text. A table of cases drives the
// one test: a case scripts the user's answers, runs its import and turns the outcome into a
// string. The import and archive folders are made and stored before the loop, because the runs
// depend on them. After a run, no scripted answer may be left over and the file must lie in just
// one place, the archive or where it was written.
class ImportFileCase : public StickReaderTest {
protected:
    fs::path folder() const { return dir_.path() / "Hand Held" / "Import Files"; }
    fs::path archive() const { return dir_.path() / "Hand Held" / "Archive Files"; }

    // A result file of the registry through its intake, as the window hands it over.
    std::string intake(exchange::IntakeKind kind, const std::function<std::string(const fs::path&)>& import)
    {
        // Stays as it is when the intake ends before calling the import, so that outcome matches
        // no expected text and shows in the failure.
        std::string read = "not imported";
        exchange::IntakeRun run;
        run.kind = kind;
        run.dataFolder = dir_.path();
        // What was read goes out through the captured local, since the callback itself answers
        // with a number; 0 is given whatever the import found. The captures are references, so the
        // callback has to run before the intake returns.
        run.import = [&](const fs::path& csv) {
            read = import(csv);
            return 0u;
        };
        exchange::runResultIntake(ctx(), port_, run);
        return read;
    }
};

// Puts a count in the same form as an error text, so one string field holds either: one row read
// gives "received 1", while a refusal shows its own words in the failure.
std::string received(std::uint32_t n) { return "received " + std::to_string(n); }

TEST_F(ImportFileCase, EveryImportReadsTheFileByItsPathAsChosen)
{
    const Date today = Date::fromYmd(2026, 4, 1);
    struct Case {
        // Names the case in failures and is also compared at the end of the loop to exempt the one
        // import without a dialog.
        const char* import;
        const char* file;
        const char* text;
        // Runs the import with the dialog answered by `chosen`: what it read.
        std::function<std::string(const fs::path& chosen)> run;
        std::string read;
        bool archived = false;   // moved on to the archive folder, by the same name
    };
    // Building the table imports nothing. The functions run in the loop below, once the folders
    // exist and their paths are stored.
    const Case cases[] = {
        {"stick reader day file", "Day File.Csv", "EID,VID,DATE,C.SCORE\r\n982000111,EWE-10,15/03/2026,3\r\n",
         [&](const fs::path& chosen) {
             // The answer has to be queued before the run, because the dialog opens inside the
             // call.
             port_.answerFile(chosen);
             const auto run =
                 readerfiles::runStickReaderImport(ctx(), port_, {chosen.parent_path(), archive().string()}, today, {});
             // No import result means the run stopped before reading. It is tested before the
             // result is used, and "not read" matches no expected value.
             if (!run.import) return std::string("not read");
             return run.import->fileError.empty() ? received(run.import->counts.read) : run.import->fileError;
         },
         received(1), true},
        {"stick reader tag numbers", "Lifetime Tags.Csv", "VID,EID\r\nEWE-10,982000999\r\n",
         [&](const fs::path& chosen) {
             port_.answerFile(chosen);
             const auto run =
                 readerfiles::runTagNumberImport(ctx(), port_, {}, {chosen.parent_path(), archive().string()}, {});
             if (!run.import) return std::string("not read");
             return run.import->fileError.empty() ? received(run.import->counts.read) : run.import->fileError;
         },
         received(1), true},
        {"scale masses", "Lmi Scale.Csv", "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\n",
         [&](const fs::path& chosen) {
             port_.answerFile(chosen);
             // A second answer is queued here, unlike the stick reader cases: those are handed the
             // archive folder as an argument, while this run takes it from the stored paths and
             // asks before it moves the file.
             port_.answer(Button::Yes);   // moved to the archive
             reports::HeadlessReportHost host;
             const auto run = readerfiles::runScaleFileImport(ctx(), port_, host, readerfiles::Scale::Lmi, today,
                                                              today, dir_.path());
             return run.import.fileError.empty() ? received(run.import.rows) : run.import.fileError;
         },
         received(1), true},
        {"APR600 tag numbers", "Apr600 Tags.Csv", "EWE-10,982000999\r\n",
         [&](const fs::path& chosen) {
             // The path goes straight to the import with no dialog, so no answer is queued; one
             // would be left over and fail the check below.
             const auto done = batch::ImportAgridentAPR600CSVFile(ctx(), chosen);
             return done.fileError.empty() ? received(done.received) : done.fileError;
         },
         received(1)},
        {"lamb notification results", "Lamb Results.Csv", "BATCHNO,REFERENCE,REGNUMB,PROGIDEN,M_SECTION\r\n",
         [&](const fs::path& chosen) {
             port_.answerFile(chosen);
             // The file holds headings alone, so success is "received 0", which still differs from
             // "not imported" and from the text of a refusal.
             return intake(exchange::IntakeKind::Lambs, [&](const fs::path& csv) {
                 const auto outcome = exchange::importLambResults(ctx(), csv);
                 return outcome.refusal.empty() ? received(outcome.received) : outcome.refusal;
             });
         },
         received(0)},
        {"cancellation results", "Cancel Results.Csv", "A,B,C,CANCELLATION,E,F\r\n",
         [&](const fs::path& chosen) {
             port_.answerFile(chosen);
             return intake(exchange::IntakeKind::Cancellations, [&](const fs::path& csv) {
                 const auto outcome = exchange::importCancellationResults(ctx(), csv);
                 return outcome.refusal.empty() ? received(outcome.received) : outcome.refusal;
             });
         },
         received(0)},
        {"animal information", "Animal Info.Csv", "",
         [&](const fs::path& chosen) {
             port_.answerFile(chosen);
             // Nothing is parsed here: the callback just looks for the file under the path the
             // intake hands on, so an empty file is enough.
             return intake(exchange::IntakeKind::AnimalInformation,
                             [&](const fs::path& csv) { return std::string(fs::exists(csv) ? "found" : "not found"); });
         },
         "found"},
        {"data dictionary", "Program Tables.Txd", "",
         [&](const fs::path& chosen) {
             port_.answer(Button::Yes);   // the catalogue's tables are replaced
             port_.answerFile(chosen);
             codes::runImpTables(ctx(), dir_.path());
             // The outcome is judged by the last message told. A refusal is passed on in full to
             // show in the failure; any other text counts as read.
             const std::string told = port_.lastMessage().text;
             return told.starts_with("Nothing was imported") ? told : std::string("read");
         },
         "read"},
    };
    // Opening an output file does not create its folder, and a failed open would go by without an
    // exception.
    fs::create_directories(folder());
    fs::create_directories(archive());
    {
        auto paths = ctx().access<dict::SDATA02A>();
        paths->clear();
        paths->setPhysicalOrder();
        // Reads before the fields are set, because next() fills the same record. The result then
        // decides between updating the stored record and inserting a first one.
        const bool stored = paths->next() == 0;
        paths.rec().GENDIRIMP = folder().string();
        paths.rec().GENDIRARC = archive().string();
        ASSERT_EQ(stored ? paths->update() : paths->insert(), 0);
    }
    for (const Case& c : cases) {
        const fs::path chosen = folder() / c.file;
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the import opens it. Binary mode keeps the line ends as written.
        std::ofstream(chosen, std::ios::binary) << c.text;
        // Drops the answers and entries of the case before, so the checks below see this run
        // alone.
        port_.clear();
        try {
            EXPECT_EQ(c.run(chosen), c.read) << c.import;
        } catch (const std::logic_error& e) {
            // A logic error fails its own case and the loop goes on to the next; other exceptions
            // leave the test.
            ADD_FAILURE() << c.import << ": " << e.what();
        }
        bool asked = false;
        for (const auto& e : port_.entries())
            if (e.kind == ScriptedUserPort::Kind::ChooseFile) asked = true;
        EXPECT_EQ(port_.unusedAnswers(), 0u) << c.import;
        // The two checks are opposites, so a file copied instead of moved fails. Where the file
        // system tells case apart, a name changed on the way fails too.
        EXPECT_EQ(fs::exists(archive() / c.file), c.archived) << c.import;
        EXPECT_EQ(fs::exists(chosen), !c.archived) << c.import;
        // The tag batch's window asks for the file before its import reads it.
        if (std::string_view(c.import) != "APR600 tag numbers") {
            EXPECT_TRUE(asked) << c.import;
        }
    }
}

}  // namespace
}  // namespace vlk::test
