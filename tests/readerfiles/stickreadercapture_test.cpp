/*
 * Follows the stick reader window through its work: importing a file, marking rows, posting the
 * marked categories and printing their analyses. Values per category stand in the order pregnancy,
 * weight, condition, Famacha, DAG, for counts, ticks and operator numbers alike. Posting takes the
 * marked rows and counts them as posted, and printing goes by the posted counts. Questions and
 * messages of the window pass through port_, which is given its answers beforehand and read
 * afterwards. Cancelled and refused runs are tested for leaving rows, marks and files as they
 * were.
 */
#include "readerfiles/stickreadercapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dictionary/generated/ADGRW03A.h"
#include "readerfiles/readerfixture.h"
#include "runtime/procedurehalted.h"
#include "runtime/workerprogress.h"
#include "support/previewlog.h"
#include "support/refusedwrite.h"
#include "support/runninghere.h"

namespace vlk::test {
namespace {

using readerfiles::countReaderRows;
using readerfiles::ReaderCategory;

class StickReaderCapture : public StickReaderTest {
protected:
    // Marking goes by rowid, so this finds the rowid of a row by its place in INTNUMB order,
    // counted from 0. It gives 0 when there are fewer rows.
    std::int64_t rowidOf(std::size_t index)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->setOrder(dict::WRK2::INTNUMBK);
        for (std::size_t i = 0; w->next() == 0; ++i)
            if (i == index) return w->currentRowid();
        return 0;
    }
};

TEST_F(StickReaderCapture, CountsFollowTheFilesColumnsAndTheMarks)
{
    import("EID,VID,DATE,PD RESULT,C.SCORE\r\n982000111,EWE-10,15/04/2026,7,3\r\n982000222,RAM-20,15/04/2026,1,\r\n");
    auto counts = countReaderRows(ctx());
    EXPECT_EQ(counts.rows, 2u);
    // The import marked both rows for condition, even the ram's blank score. Select All further
    // down is stricter and leaves 1.
    EXPECT_EQ(counts.selected, (readerfiles::PerCategory{0, 0, 2, 0, 0}));   // the ram has no mating
    EXPECT_TRUE(readerfiles::operatorAsked(counts, ReaderCategory::Condition));
    // The file has no Famacha column, so no operator is needed for it.
    EXPECT_FALSE(readerfiles::operatorAsked(counts, ReaderCategory::Famacha));

    // The ewe's invalid PD result and the ram's missing score take no mark.
    readerfiles::markAllReaderRows(ctx(), {true, false, true, false, false}, false);
    EXPECT_EQ(countReaderRows(ctx()).selected, (readerfiles::PerCategory{}));
    readerfiles::markAllReaderRows(ctx(), {true, true, true, true, true}, true);
    EXPECT_EQ(countReaderRows(ctx()).selected, (readerfiles::PerCategory{0, 0, 1, 0, 0}));
    // True says that the row was found, not that it took the mark: the count stays at 1, as the
    // ram has no score to post.
    EXPECT_TRUE(readerfiles::markReaderRow(ctx(), rowidOf(1), ReaderCategory::Condition, true));
    EXPECT_EQ(countReaderRows(ctx()).selected[2], 1u);
    EXPECT_TRUE(readerfiles::markReaderRow(ctx(), rowidOf(0), ReaderCategory::Condition, false));
    EXPECT_EQ(countReaderRows(ctx()).selected[2], 0u);
    EXPECT_FALSE(readerfiles::markReaderRow(ctx(), 999999, ReaderCategory::Condition, true));
}

// Select All and Deselect All are one statement over the rows: each chosen
// category's mark taken by the rows that may take it, as the row's own
// Select takes it, and left alone in the others; a refused write halts at
// the window's step with every mark as it was.
TEST_F(StickReaderCapture, SelectAllMarksTheChosenCategoriesWhereTheRowsMayTakeThem)
{
    // Writes a work row directly, which allows mixes such as an error flag beside a good value.
    const auto add = [&](std::uint32_t n, const char* pd, std::int64_t tenths, std::uint8_t famacha, std::uint8_t error) {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = w.rec().ANIMNUMB = n;
        w.rec().PREGSTS = pd;
        w.rec().WEIGHT = Decimal::fromUnits(tenths, 1);
        w.rec().FAMACHA = famacha;
        w.rec().PDEWARNERR = error;
        w.rec().FAMWARNERR = error;
        // DAG is not among the chosen categories below, so a mark already set here shows whether
        // Select All leaves the others alone.
        w.rec().DAG_SELECT = 1;
        ASSERT_EQ(w->insert(), 0);
    };
    add(1, "P", 412, 3, 0);
    add(2, "O", 0, 0, 0);
    add(3, "R", 10, 2, 1);
    add(4, "", -5, 0, 0);
    add(5, "X", 7, 1, 0);
    const readerfiles::CategoryChoice chosen{true, true, false, true, false};
    readerfiles::markAllReaderRows(ctx(), chosen, true);
    for (const dict::WRK2::Record& r : workRows()) {
        SCOPED_TRACE(r.INTNUMB);
        for (const ReaderCategory c : readerfiles::kReaderCategories) {
            // A chosen category must agree with maySelect row by row; one not chosen keeps what it
            // had, which is a mark for DAG and none for condition.
            const bool expected = chosen[readerfiles::categoryIndex(c)] ? readerfiles::maySelect(r, c)
                                                                        : c == ReaderCategory::Dag;
            EXPECT_EQ(r.*readerfiles::readerMarks(c).selected, expected ? 1 : 0) << static_cast<int>(c);
        }
    }
    // Weight counts rows 1, 3 and 5, as 0 and -0.5 are no weights to post. Famacha counts rows 1
    // and 5: row 3 has a score of 2 but also an error flag.
    EXPECT_EQ(countReaderRows(ctx()).selected, (readerfiles::PerCategory{2, 3, 0, 2, 5}));

    // Deselecting touches the chosen categories alone, so weight and Famacha keep their 3 and 2.
    readerfiles::markAllReaderRows(ctx(), {true, false, false, false, true}, false);
    EXPECT_EQ(countReaderRows(ctx()).selected, (readerfiles::PerCategory{0, 3, 0, 2, 0}));

    // From here until lift() an UPDATE of the work table fails, which stands in for a database
    // that refuses the write.
    test::RefusedWrite refused(ctx(), "UPDATE", dict::WRKTAB02_decl);
    ASSERT_TRUE(refused.made());
    for (const bool select : {true, false}) {
        EXPECT_THROW(readerfiles::markAllReaderRows(ctx(), {true, true, true, true, true}, select), ProcedureHalted);
        // The logged position tells which of the two statements halted: 6 for selecting, 8 for
        // deselecting.
        EXPECT_EQ(lastLogged().POSITION, select ? 6 : 8);
        EXPECT_EQ(clip(lastLogged().MESSAGE), "Unable to Update Work Table record");
    }
    refused.lift();
    EXPECT_EQ(countReaderRows(ctx()).selected, (readerfiles::PerCategory{0, 3, 0, 2, 0}));
}

TEST_F(StickReaderCapture, ARefusedCategoryTakesNoMarkAgain)
{
    import("EID,VID,DATE,FAMACHA\r\n982000111,EWE-10,15/04/2026,6\r\n");
    // The posting refuses a Famacha score of 6 and leaves its error on the row, which is what
    // shuts out the mark afterwards.
    readerfiles::postReaderCategory(ctx(), ReaderCategory::Famacha, {}, {"OWNER", Date::fromYmd(2026, 4, 1), Time()});
    EXPECT_FALSE(readerfiles::maySelect(workRows().at(0), ReaderCategory::Famacha));
    // The row exists, so the call answers true although the mark is not set.
    EXPECT_TRUE(readerfiles::markReaderRow(ctx(), rowidOf(0), ReaderCategory::Famacha, true));
    EXPECT_EQ(workRows().at(0).FAM_SELECT, 0);
}

TEST_F(StickReaderCapture, OperatorsNeedTheirCategorysResponsibility)
{
    // Operator 3 reads pregnancies ("006"), 4 weighs ("012").
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Pregnancy, 3), "");
    // The refusal names the responsibility that is missing: operator 4 may weigh but not read
    // pregnancies.
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Pregnancy, 4),
              "This Operator does not have the Pregnancy Determination Responsibility");
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Weight, 4), "");
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Dag, 0), "");
    EXPECT_EQ(readerfiles::nothingPostedWarning(ReaderCategory::Condition),
              "There is not any Animals whose Body Condition Scores were Posted.\rFirst Post the Body Condition "
              "Scores before an Analysis can be Printed!");
}

// Import as the window's button runs it, on files in an import folder of
// the test's own, the program's current folder left alone.
class StickReaderImportRun : public StickReaderCapture {
protected:
    // The folders are made inside the fixture's own directory once the base is set up. They must
    // exist before write() is called, since opening an output file does not create its folder.
    void SetUp() override
    {
        StickReaderCapture::SetUp();
        std::filesystem::create_directories(importFolder());
        std::filesystem::create_directories(archiveFolder());
    }
    std::filesystem::path importFolder() const { return dir_.path() / "hhe-import"; }
    std::filesystem::path archiveFolder() const { return dir_.path() / "hhe-archive"; }
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        const auto file = importFolder() / name;
        // The stream closes with this statement, so the import can read the file and move it.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // `cancelled`: the user's Cancel already given as the work starts.
    readerfiles::ReaderImportRun run(const std::filesystem::path& file, std::string archive = {},
                                     bool cancelled = false)
    {
        port_.answerFile(file);
        // Emptied for each run, so that a test with several runs sees what the last one printed
        // and told.
        printed_.clear();
        // An empty name stands for the usual archive folder, so a test that wants none set passes
        // a blank instead.
        if (archive.empty()) archive = archiveFolder().string();
        told_.clear();
        return readerfiles::runStickReaderImport(
            ctx(), port_, {importFolder(), archive}, Date::fromYmd(2026, 4, 16),
            [this](const std::filesystem::path& f) { printed_.push_back(f); },
            runningHere(ctx(), cancelled, told_));
    }
    // The files whose error log was sent to print; nothing is really printed.
    std::vector<std::filesystem::path> printed_;
    std::vector<std::string> told_;   // the message line as it went
};

TEST_F(StickReaderImportRun, TellsTheStatisticsOffersTheLogAndArchivesTheFile)
{
    // Compared after the run, because choosing a file must not change the program's current
    // folder.
    const auto before = std::filesystem::current_path();
    // An error does not always cost the record: three are read and two have errors, but just the
    // unknown 999 is skipped.
    const auto file = write("DAY.CSV", "EID,VID,DATE,PD RESULT,C.SCORE\r\n982000111,EWE-10,15/04/2026,7,3\r\n"
                                       "982000222,RAM-20,15/04/2026,1,3\r\n999,EWE-99,15/04/2026,1,3\r\n");
    // Answers the question about printing the error log, whose default button is No.
    port_.answer(Button::Yes);
    const auto r = run(file);
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(port_.entries().front().startFolder, importFolder());
    EXPECT_EQ(port_.entries().front().filter, "Comma Separated Value (CSV)|*.CSV");
    ASSERT_TRUE(r.import);
    // The statistics are looked for among all the messages because the question about the log
    // comes after them.
    bool told = false;
    for (const auto& m : port_.messages())
        told = told || m.text == "Animal Records Read\t- 3\rAnimal Records Imported\t- 2\rRecords With Errors\t- 2"
                                 "\rRecords Skipped (Errors)\t- 1";
    EXPECT_TRUE(told);
    EXPECT_EQ(port_.lastMessage().text, "Must the Error Log Records be Printed?");
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::No);
    EXPECT_EQ(printed_, std::vector<std::filesystem::path>{file});
    // The closing empty text clears the message line once the work is done.
    EXPECT_EQ(told_, (std::vector<std::string>{"Import PDE Results, BCS, Famacha & DAG Scores...", ""}));
    EXPECT_TRUE(errorRows().empty());   // the log lives until it was offered
    EXPECT_EQ(workRows().size(), 2u);
    ASSERT_TRUE(r.counts);   // counted as the work wrote them
    EXPECT_EQ(r.counts->rows, 2u);
    EXPECT_EQ(r.counts->selected, readerfiles::countReaderRows(ctx()).selected);
    EXPECT_TRUE(r.archive.moved);
    EXPECT_TRUE(std::filesystem::exists(archiveFolder() / "DAY.CSV"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StickReaderImportRun, TheFileMovesOnlyWhenMoreRowsWereTakenThanRefused)
{
    struct Case {
        const char* rows;
        std::string archive;
        bool moved;
    };
    const Case cases[] = {
        {"982000111,EWE-10,40\r\n999,EWE-99,40\r\n", {}, false},      // as many skipped as imported
        {"982000111,EWE-10,40\r\n", {}, true},                          // one imported, none skipped
        {"", {}, false},                                                 // nothing read
        {"982000111,EWE-10,40\r\n", " ", false},                        // no archive folder
    };
    for (const Case& c : cases) {
        port_.clear();
        // The question about the error log needs an answer in the cases that have refused rows.
        port_.answer(Button::No);
        const auto file = write("MASS.CSV", std::string("EID,VID,W-MASS\r\n") + c.rows);
        const auto r = run(file, c.archive);
        EXPECT_EQ(r.archive.moved, c.moved) << c.rows << "|" << c.archive;
        EXPECT_EQ(std::filesystem::exists(file), !c.moved) << c.rows;
        // Without an archive folder the file stays, and the user is told so.
        const bool noFolder = c.archive == " " && c.rows[0] != '\0';
        EXPECT_EQ(r.archive.warnings.size(), noFolder ? 1u : 0u) << c.rows;
        if (noFolder) {
            // Finding the text at position 0 tests that the warning starts with it.
            EXPECT_EQ(r.archive.warnings[0].rfind("No Archive Folder is set", 0), 0u);
        }
        // Clears the archive for the next case, which writes a file of the same name. Nothing
        // happens if the file was not moved.
        std::filesystem::remove(archiveFolder() / "MASS.CSV");
    }
    // The archive folder the import folder itself: left in place, with its warning.
    port_.clear();
    const auto file = write("SAME.CSV", "EID,VID,W-MASS\r\n982000111,EWE-10,40\r\n");
    // The added dot spells the import folder differently, so comparing the two names as text would
    // not find them equal.
    const auto r = run(file, (importFolder() / ".").string());
    EXPECT_FALSE(r.archive.moved);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(port_.lastMessage().text, "The Archive Folder is the same as the Import Folder.\r\r"
                                         "The Imported file was NOT Moved to the Archive Folder.");
}

// Cancelled while it reads, the run tells nothing, moves nothing and leaves
// the rows and log as they were.
TEST_F(StickReaderImportRun, ACancelledReadingKeepsNothing)
{
    port_.answer(Button::No);
    // Gives the work table rows with known weights, which the cancelled run must not replace.
    run(write("DAY.CSV", "EID,VID,W-MASS\r\n982000111,EWE-10,40\r\n982000222,RAM-20,41\r\n"));
    ASSERT_EQ(workRows().size(), 2u);
    port_.clear();
    // Read to its end, this file would change the ewe's 40.0 to 50.0 and log the unknown 999.
    const auto file = write("NEXT.CSV", "EID,VID,W-MASS\r\n982000111,EWE-10,50\r\n999,X,1\r\n");
    const auto r = run(file, {}, true);
    EXPECT_TRUE(r.cancelled);
    // The chosen file is still reported after a cancel, while the import result stays empty.
    EXPECT_EQ(r.file, file);
    EXPECT_FALSE(r.import);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(printed_.empty());
    EXPECT_FALSE(r.archive.moved);
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(workRows().size(), 2u);
    EXPECT_EQ(workRows()[0].WEIGHT.toString(), "40.0");
    EXPECT_TRUE(errorRows().empty());
}

TEST_F(StickReaderImportRun, AFileWithoutItsHeadingsOrNotCsvImportsNothing)
{
    const auto rowsBefore = workRows().size();
    const auto refused = write("NOHEAD.CSV", "TAG,NAME\r\n982000111,EWE-10\r\n");
    const auto r = run(refused);
    // Missing headings still give an import result, which says so; a file that is not CSV gives
    // none and no message either.
    ASSERT_TRUE(r.import);
    EXPECT_FALSE(r.import->headingsFound);
    EXPECT_EQ(port_.lastMessage().text,
              "The File Selected for Import Does not have \"VID\" and \"EID\" column Headings...");
    EXPECT_TRUE(std::filesystem::exists(refused));

    port_.clear();
    const auto text = write("DAY.TXT", "EID,VID\r\n982000111,EWE-10\r\n");
    const auto notCsv = run(text);
    EXPECT_FALSE(notCsv.import);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(std::filesystem::exists(text));
    EXPECT_EQ(workRows().size(), rowsBefore);

    port_.clear();
    // No file chosen, as when the user closes the dialog: the run ends without a file.
    port_.answerFile(std::nullopt);
    EXPECT_FALSE(readerfiles::runStickReaderImport(ctx(), port_, {importFolder(), {}}, Date::today(), {}).file);
}

TEST_F(StickReaderCapture, ThePostDialogOffersWhatIsSelectedWithItsCount)
{
    // Categories with a count above 0 are offered and start out ticked; the others cannot be
    // posted.
    auto dialog = readerfiles::openPostCategories({0, 4, 12, 0, 1});
    EXPECT_EQ(dialog.ticked, (readerfiles::CategoryChoice{false, true, true, false, true}));
    EXPECT_FALSE(dialog.offered(ReaderCategory::Pregnancy));
    EXPECT_EQ(dialog.text(ReaderCategory::Condition), "Body Condition Scores (12)");
    EXPECT_EQ(dialog.text(ReaderCategory::Pregnancy), "Pregnancy Determination Results (0)");
    dialog.deselectAll();
    EXPECT_EQ(dialog.ticked, (readerfiles::CategoryChoice{}));
    // Select All ticks what is offered and passes over pregnancy and Famacha, which have nothing
    // selected.
    dialog.selectAll();
    EXPECT_EQ(dialog.ticked, (readerfiles::CategoryChoice{false, true, true, false, true}));
}

TEST_F(StickReaderCapture, PostRunsTheTickedCategoriesAndPrintWarnsOfWhatWasNotPosted)
{
    import("EID,VID,DATE,W-MASS,C.SCORE\r\n982000111,EWE-10,15/04/2026,41.5,3\r\n");
    const readerfiles::PostingStamp stamp{"OWNER", Date::fromYmd(2026, 4, 16), Time()};
    // Weights selected but left unticked: nothing is posted.
    auto selected = countReaderRows(ctx()).selected;
    // The list after the counts holds the operator for each category, here 4 for the weights.
    readerfiles::postReaderCategories(ctx(), port_, {false, false, false, false, false}, selected, {0, 4, 0, 0, 0},
                                      stamp);
    EXPECT_EQ(countReaderRows(ctx()).posted, (readerfiles::PerCategory{}));
    std::vector<std::string> told;
    std::uint32_t furthest = 0;
    // The ticks are for pregnancy and condition, of which just condition has a selected row.
    readerfiles::postReaderCategories(ctx(), port_, {true, false, true, false, false}, selected, {0, 4, 0, 0, 0},
                                      stamp,
                                      {[&](std::string_view text) { told.emplace_back(text); },
                                       [&](std::uint32_t done, std::uint32_t) { furthest = std::max(furthest, done); }});
    // Pregnancy results were ticked but none selected: only the scores ran.
    EXPECT_EQ(told, (std::vector<std::string>{"Post the Selected Body Condition Score Records...", ""}));
    // The one row was counted as done, so the progress reached 1.
    EXPECT_EQ(furthest, 1u);
    const auto counts = countReaderRows(ctx());
    EXPECT_EQ(counts.posted, (readerfiles::PerCategory{0, 0, 1, 0, 0}));
    // Posting the scores took their selected mark away; the weight keeps its own and can still be
    // posted.
    EXPECT_EQ(counts.selected, (readerfiles::PerCategory{0, 1, 0, 0, 0}));
    auto scores = ctx().access<dict::ADGRW03A>();
    scores->clear();
    scores->setOrder(dict::ADACS::ANIMNUMBEVALDATEDK);
    // The score must be in the animal's own records, not just marked as posted in the work table.
    ASSERT_EQ(scores->next(), 0);
    EXPECT_EQ(scores.rec().ANIMNUMB, kEwe);

    // FAMACHA ticked with nothing of it posted warns and Print goes on with BCS.
    port_.clear();
    PreviewLog host;
    // Condition and Famacha are ticked, and the posted counts hold 1 and 0 for them, so one gives
    // a report and the other a warning.
    readerfiles::printReaderAnalyses(ctx(), port_, host, {false, false, true, true, false}, counts.posted, Date(),
                                     Date::fromYmd(2026, 4, 16));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, readerfiles::nothingPostedWarning(ReaderCategory::Famacha));
    EXPECT_EQ(port_.messages()[0].caption, "Warning");
    EXPECT_EQ(host.shown.size(), 1u);
}

// Post's categories run where the window's runner puts them (its worker),
// all in one scope: cancelled there at the scores, once the weight was
// posted, no category is posted and nothing is told; the rows' count on the
// worker spans the rows.
TEST_F(StickReaderCapture, APostingCancelledOnItsWorkerPostsNoCategory)
{
    import("EID,VID,DATE,W-MASS,C.SCORE\r\n982000111,EWE-10,15/04/2026,41.5,3\r\n");
    const readerfiles::PostingStamp stamp{"OWNER", Date::fromYmd(2026, 4, 16), Time()};
    const auto selected = countReaderRows(ctx()).selected;
    port_.clear();
    std::vector<std::string> lines;
    // The weights come before the scores, so at this cancel one category is already posted and has
    // to be taken back with the rest.
    readerfiles::postReaderCategories(ctx(), port_, {false, true, true, false, false}, selected, {0, 4, 0, 0, 0},
                                      stamp, {}, runningHereUntil(ctx(), 3));
    EXPECT_EQ(countReaderRows(ctx()).posted, (readerfiles::PerCategory{}));
    // The marks are back too, so the user can post the same rows again without selecting them
    // anew.
    EXPECT_EQ(countReaderRows(ctx()).selected, selected);
    EXPECT_EQ(ctx().access<dict::ADGRW03A>()->recordCount(), 0);
    EXPECT_TRUE(port_.messages().empty());

    // The same call with a runner that does not cancel posts both categories, which shows that the
    // cancelled one left nothing in the way.
    readerfiles::postReaderCategories(ctx(), port_, {false, true, true, false, false}, selected, {0, 4, 0, 0, 0},
                                      stamp, {}, runningHere(ctx(), false, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"Post the Selected Weight Records...", "",
                                               "Post the Selected Body Condition Score Records...", ""}));
    // Given a progress bar, the count moves it as it reads; for the one row the cycle ends at 2.
    WorkerProgress bar;
    EXPECT_EQ(countReaderRows(ctx(), &bar).posted, (readerfiles::PerCategory{0, 1, 1, 0, 0}));
    EXPECT_EQ(bar.cycle(), 2);
}

// A ewe her breeding group does not list is posted, and told of once the
// posting's scope has ended.
TEST_F(StickReaderCapture, AEweHerGroupDoesNotListIsToldOfAfterThePosting)
{
    // The ewe's own record names group 7, while the nomination made next is the maiden's. That
    // mismatch is what the warning is about.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.BRDGNUMB = 7; });
    nominate(kMaiden, 0);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.BRDGNUMB = 7; });
    import("EID,VID,DATE,PD RESULT\r\n982000111,EWE-10,15/04/2026,0\r\n");
    port_.clear();
    const Date diagnosed = readerfiles::postReaderCategories(
        ctx(), port_, {true, false, false, false, false}, countReaderRows(ctx()).selected, {3, 0, 0, 0, 0},
        {"OWNER", Date::fromYmd(2026, 4, 16), Time()});
    // The date given back is the one in the file, 15 April, not the 16 April of the posting stamp.
    EXPECT_EQ(diagnosed, Date::fromYmd(2026, 4, 15));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "Unable to Read Breeding Group Nominated Ewe Record (EWE-10)");
    EXPECT_EQ(port_.messages()[0].caption, "Warning...");
    // The message waits until no transaction is open, so nothing in the database is held while the
    // user reads it.
    EXPECT_EQ(port_.messages()[0].openTransactions, 0);
    // The missing nomination gives a warning and no more: the pregnancy result stays posted.
    EXPECT_EQ(countReaderRows(ctx()).posted[0], 1u);
}

}  // namespace
}  // namespace vlk::test
