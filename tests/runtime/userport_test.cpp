/*
 * Checks a user port that answers from a script and records what it was asked, and how messages
 * behave inside transactions and user actions. A test queues its answers first; questions, file
 * and folder choices then use them up in order, and one without a fitting answer raises a
 * logic_error. The record is read back through entries(), messages() and lastMessage(). Between
 * transactionOpened() and transactionsClosed() notices are held and shown at the end. Inside a
 * user action an unanswered failed read takes the place of the next message and halts the action.
 */
#include "runtime/scripteduserport.h"

#include "runtime/database.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "runtime/tabledecl.h"
#include "runtime/useraction.h"
#include "support/tempdir.h"

#include "support/transactionguard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vlk {
namespace {

using Kind = ScriptedUserPort::Kind;

// Gives the text of the logic_error that f raises, for a test to search. Other exceptions are not
// caught here and fail the test, so a fault of the wrong type does not pass for the expected one.
std::string faultText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(no fault)";
}

TEST(ScriptedUserPortTest, AnswersInOrderAndRecordsWhatWasAsked)
{
    ScriptedUserPort port;
    port.answer(Button::Yes);
    port.answer(Button::No);
    port.answer(Button::Cancel);

    // The last argument says whether Yes is the default button; it does not decide the answer.
    // Here the default is No and the script says Yes, and in the next question it is the other way
    // round.
    EXPECT_TRUE(port.askYesNo("Delete this animal?", "Delete", false));
    EXPECT_FALSE(port.askYesNo("Delete its lambs too?", "Delete", true));
    EXPECT_EQ(port.message("Save changes?", "Update Animal", Icon::Question,
                           Button::Yes | Button::No | Button::Cancel, Button::Yes),
              Button::Cancel);
    EXPECT_EQ(port.unusedAnswers(), 0u);

    const auto shown = port.messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Delete this animal?");
    EXPECT_EQ(shown[0].caption, "Delete");
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(shown[0].buttons, Button::Yes | Button::No);
    EXPECT_EQ(shown[0].defaultButton, Button::No);
    EXPECT_EQ(shown[0].answer, Button::Yes);
    EXPECT_EQ(shown[1].defaultButton, Button::Yes);
    EXPECT_EQ(shown[1].answer, Button::No);
    EXPECT_EQ(shown[2].caption, "Update Animal");
    EXPECT_EQ(shown[2].answer, Button::Cancel);
    EXPECT_EQ(port.lastMessage().text, "Save changes?");
}

TEST(ScriptedUserPortTest, KeepsTextsVerbatim)
{
    ScriptedUserPort port;
    // Tab, blanks at the ends, doubled blanks, CR and CRLF together: trimming or evening out any
    // of them would show in the comparison.
    const std::string text = "Animal\tAU123 \r\nalready exists.\r\r  Key: ADAMD:ANIMNUMB ";
    port.notify(text, " Caption\t", Icon::Warning);
    EXPECT_EQ(port.lastMessage().text, text);
    EXPECT_EQ(port.lastMessage().caption, " Caption\t");
    EXPECT_EQ(port.lastMessage().icon, Icon::Warning);
}

// A message breaks its lines with the system's carriage return; one that
// breaks them on a bare line feed is shown all the same, and counted.
TEST(ScriptedUserPortTest, ALineFeedWithoutItsCarriageReturnIsCounted)
{
    ScriptedUserPort port;
    for (const auto& [text, bare] : std::vector<std::pair<std::string, bool>>{
             {"One line", false},
             {"First\rSecond\r\rThird", false},
             {"First\r\nSecond", false},
             {"First\nSecond", true},
             {"\nFirst", true},
             {"First\r\n\nSecond", true},
         }) {
        EXPECT_EQ(hasBareLineFeed(text), bare) << text;
        // The count belongs to no single port and may already stand above 0, so only the
        // difference is checked.
        const std::uint64_t before = shownWithLineFeed();
        port.notify(text, "Lines");
        EXPECT_EQ(shownWithLineFeed() - before, bare ? 1u : 0u) << text;
        EXPECT_EQ(port.lastMessage().text, text);
    }
    test::forgiveMessagesWithLineFeed();
}

TEST(ScriptedUserPortTest, SingleButtonMessageNeedsNoAnswerAndLeavesScriptAlone)
{
    ScriptedUserPort port;
    port.answer(Button::No);

    port.notify("Posting completed.", "Batch");
    // With one button there is nothing to choose, so that button is the answer, whichever it is;
    // with none the answer is Ok. The queued No must still be there for the real question below.
    EXPECT_EQ(port.message("Stopped.", "Batch", Icon::Error, Button::Cancel), Button::Cancel);
    EXPECT_EQ(port.message("No buttons.", "Batch", Icon::None, 0), Button::Ok);
    EXPECT_EQ(port.unusedAnswers(), 1u);

    EXPECT_FALSE(port.askYesNo("Continue?", "Batch"));
    EXPECT_EQ(port.unusedAnswers(), 0u);

    const auto shown = port.messages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].answer, Button::Ok);
    EXPECT_EQ(shown[0].buttons, Button::Ok);
}

TEST(ScriptedUserPortTest, UnscriptedQuestionIsATestFaultNamingTheMessage)
{
    ScriptedUserPort port;
    const std::string fault = faultText([&] {
        port.message("Overwrite the existing file?", "Export", Icon::Question,
                     Button::Yes | Button::No);
    });
    EXPECT_NE(fault.find("Overwrite the existing file?"), std::string::npos) << fault;
    EXPECT_NE(fault.find("Export"), std::string::npos) << fault;
    EXPECT_NE(fault.find("Yes|No"), std::string::npos) << fault;
    // The question is still on record, for a test that catches the fault.
    EXPECT_EQ(port.lastMessage().text, "Overwrite the existing file?");
}

TEST(ScriptedUserPortTest, AnswerNotOfferedIsATestFault)
{
    ScriptedUserPort port;
    // Retry is not among the Yes and No that askYesNo offers. The fault names both the answer and
    // the question, so a script that has got out of step can be traced.
    port.answer(Button::Retry);
    const std::string fault = faultText([&] { port.askYesNo("Continue?", "Import"); });
    EXPECT_NE(fault.find("Retry"), std::string::npos) << fault;
    EXPECT_NE(fault.find("Continue?"), std::string::npos) << fault;
}

TEST(ScriptedUserPortTest, ChoosesFilesAndFoldersFromTheScript)
{
    ScriptedUserPort port;
    port.answerFile(std::filesystem::path("/data/Flock Export.csv"));
    // An empty path is a scripted answer too, a choice called off. It is used up like any other
    // and comes back as an empty result, whereas a choice with nothing left in the script raises a
    // fault, as the end of this test shows.
    port.answerFile(std::nullopt);
    port.answerFolder(std::filesystem::path("/backups"));

    auto first = port.chooseFile("Export to", "/data", "CSV files|*.csv", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::filesystem::path("/data/Flock Export.csv"));
    EXPECT_FALSE(port.chooseFile("Import from", "/data", "All files|*.*", false));
    EXPECT_EQ(port.chooseFolder("Back up to", "/home"), std::filesystem::path("/backups"));
    EXPECT_EQ(port.unusedAnswers(), 0u);

    const auto all = port.entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].kind, Kind::ChooseFile);
    EXPECT_EQ(all[0].caption, "Export to");
    EXPECT_EQ(all[0].filter, "CSV files|*.csv");
    EXPECT_TRUE(all[0].forSaving);
    EXPECT_EQ(all[0].startFolder, std::filesystem::path("/data"));
    EXPECT_FALSE(all[1].forSaving);
    EXPECT_FALSE(all[1].chosen);
    EXPECT_EQ(all[2].kind, Kind::ChooseFolder);
    EXPECT_EQ(all[2].chosen, std::filesystem::path("/backups"));
    EXPECT_TRUE(port.messages().empty());

    const std::string fault = faultText([&] { port.chooseFolder("Restore from", "/home"); });
    EXPECT_NE(fault.find("Restore from"), std::string::npos) << fault;
    EXPECT_THROW(port.chooseFile("Import from", "/data", "*.txt", false), std::logic_error);
}

TEST(ScriptedUserPortTest, ProgressCancelsFromTheScriptedStepOn)
{
    ScriptedUserPort port;
    port.cancelProgressAt(3);
    // A planned cancel counts as an unused answer until a step reaches it, so a test can tell that
    // its cancel never came about.
    EXPECT_EQ(port.unusedAnswers(), 1u);

    int worked = 0;
    {
        ProgressScope progress(port, "Compiling", 10);
        // Steps 1 and 2 return true and are counted; step 3 returns false and breaks off before
        // the count, which leaves worked at 2.
        for (int i = 1; i <= 10; ++i) {
            if (!progress.step(i, "Animal " + std::to_string(i)))
                break;
            ++worked;
        }
        EXPECT_TRUE(progress.cancelled());
        EXPECT_FALSE(progress.step(4));   // stays cancelled without asking again
    }
    EXPECT_EQ(worked, 2);
    EXPECT_EQ(port.unusedAnswers(), 0u);

    const auto all = port.entries();
    // The start, steps 1 to 3 and the finish. The step(4) after the cancel was answered by the
    // scope itself and never reached the port, or there would be six.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].kind, Kind::ProgressStart);
    EXPECT_EQ(all[0].caption, "Compiling");
    EXPECT_EQ(all[0].count, 10);
    EXPECT_EQ(all[1].kind, Kind::ProgressStep);
    EXPECT_EQ(all[1].count, 1);
    EXPECT_EQ(all[1].text, "Animal 1");
    EXPECT_FALSE(all[2].cancelled);
    EXPECT_TRUE(all[3].cancelled);
    EXPECT_EQ(all[3].count, 3);
    EXPECT_EQ(all[4].kind, Kind::ProgressFinish);

    // Without a ProgressScope, steps after the cancel keep returning false
    // until the progress is finished; the next progress runs to its end.
    port.clear();
    port.cancelProgressAt(1);
    port.progressStart("Import", 3);
    EXPECT_FALSE(port.progressStep(1));
    EXPECT_FALSE(port.progressStep(2));
    port.progressFinish();
    port.progressStart("Import", 3);
    EXPECT_TRUE(port.progressStep(1));
    EXPECT_TRUE(port.progressStep(2));
    port.progressFinish();
}

TEST(ScriptedUserPortTest, ProgressScopeFinishesWhenWorkThrows)
{
    ScriptedUserPort port;
    try {
        // The scope is destroyed while the exception unwinds, before the handler runs, so the
        // finish is already on record afterwards: start, step, finish.
        ProgressScope progress(port, "Import", 5);
        progress.step(1);
        throw std::runtime_error("read error");
    } catch (const std::runtime_error&) {
    }
    const auto all = port.entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back().kind, Kind::ProgressFinish);

    port.clear();
    {
        ProgressScope progress(port, "Import", 5);
        // After a finish() by hand the destructor must not send a second one; start and finish
        // make two entries.
        progress.finish();
    }
    EXPECT_EQ(port.entries().size(), 2u);   // finished once, not again
}

TEST(ScriptedUserPortTest, CountsUnusedAnswersAndClears)
{
    ScriptedUserPort port;
    port.answer(Button::Yes);
    port.answer(Button::No);
    port.answerFile(std::nullopt);
    port.answerFolder(std::nullopt);
    // Button, file and folder answers are counted together: two, one and one.
    EXPECT_EQ(port.unusedAnswers(), 4u);

    port.askYesNo("First?", "Q");
    EXPECT_EQ(port.unusedAnswers(), 3u);

    // Both the script and the record are emptied, so asking for the last message and asking a new
    // question are both faults again.
    port.clear();
    EXPECT_EQ(port.unusedAnswers(), 0u);
    EXPECT_TRUE(port.entries().empty());
    EXPECT_THROW(port.lastMessage(), std::logic_error);
    EXPECT_THROW(port.askYesNo("Second?", "Q"), std::logic_error);
}

TEST(ScriptedUserPortTest, RecordsFromSeveralThreads)
{
    ScriptedUserPort port;
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    // All 800 answers are queued before a thread starts, and all are Yes, since which thread takes
    // which is not fixed. One too few would make askYesNo throw, and an exception that leaves a
    // thread's function ends the whole program.
    for (int i = 0; i < kThreads * kEach; ++i)
        port.answer(Button::Yes);

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&port] {
            for (int i = 0; i < kEach; ++i) {
                port.progressStep(i);
                port.askYesNo("Go on?", "Worker");
            }
        });
    for (auto& w : workers)
        w.join();

    // Each round records a step and a question: 2 * 4 * 200 = 1600 entries, of which 800 are
    // messages.
    EXPECT_EQ(port.entries().size(), static_cast<std::size_t>(2 * kThreads * kEach));
    EXPECT_EQ(port.messages().size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(port.unusedAnswers(), 0u);
}

TEST(ScriptedUserPortTest, NamesButtons)
{
    EXPECT_EQ(buttonNames(Button::Yes | Button::No | Button::Cancel), "Yes|No|Cancel");
    EXPECT_EQ(buttonNames(Button::Ok), "Ok");
    EXPECT_EQ(buttonNames(0), "none");
    // A bit without a name is given as its number, so that it is not lost from the text.
    EXPECT_EQ(buttonNames(Button::Help | 256), "Help|256");
}

// The hold as the database drives it: transactionOpened when an outermost
// transaction begins, transactionsClosed when it ends.
TEST(MessageHoldTest, APortGoneBeforeTheEndTakesItsNoticesWithIt)
{
    ScriptedUserPort stays;
    // Opened and closed by hand, without a database. The calls must pair up: the hold is not tied
    // to one port, so one left open would hold back the notices of others.
    transactionOpened();
    {
        ScriptedUserPort goes;
        goes.notify("never shown", "Gone");
        stays.notify("shown", "Stays");
    }
    // The port named goes has been destroyed with its notice still held. The notice must have gone
    // with it, or the end would show it on a port that no longer exists.
    transactionsClosed();
    ASSERT_EQ(stays.messages().size(), 1u);
    EXPECT_EQ(stays.lastMessage().text, "shown");
}

TEST(MessageHoldTest, ANoticeThatFailsDoesNotStopTheOthersNorThrowFromTheEnd)
{
    // A port whose display fails only when a message is really shown.
    struct Failing : QuietUserPort {
        unsigned showMessage(std::string_view, std::string_view, Icon, unsigned, unsigned) override
        {
            throw std::runtime_error("no display");
        }
    } failing;
    ScriptedUserPort port;
    transactionOpened();
    // Nothing is thrown here, since the message is only held; Ok comes back at once as the answer.
    EXPECT_EQ(failing.message("lost", "A", Icon::Warning, Button::Ok), Button::Ok);
    port.notify("after it", "B");
    // The failure comes up now and is kept inside, so the second notice is still shown and the
    // count of open transactions returns to 0.
    EXPECT_NO_THROW(transactionsClosed());
    EXPECT_EQ(openTransactions(), 0);
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.lastMessage().text, "after it");
}


// Inside a user action whose read failed unanswered, a message is not shown:
// the read's table and text are, as a fatal data-access error, the read is
// answered and the action ends. A message that holds the read's text tells
// it already, and one raised as something else unwinds cannot end anything:
// both are shown as they are.
TEST(UserPortTest, AMessageAfterAnUnansweredReadOfItsActionTellsTheReadInstead)
{
    test::TempDir dir("unansweredread");
    const auto db = Database::open({dir.path() / "data.db", {}, {}, false}, OpenMode::CreateData);
    ASSERT_TRUE(db);
    TableDecl lambings{};
    lambings.label = "ADREP01A";
    ScriptedUserPort port;
    {
        const UserAction action("PrintLambingRegister");
        db->readFailed({&lambings, ErrorCode::DataError, "no such table: ADREP01A"});
        try {
            // notify must not return here: it shows the read's error and throws ProcedureHalted
            // with the read's own code. The read then counts as answered, so unansweredRead() is
            // null.
            port.notify("There is not any Births that Qualify", "Warning", Icon::Warning);
            ADD_FAILURE() << "the action went on";
        } catch (const ProcedureHalted& halt) {
            EXPECT_EQ(halt.code(), ErrorCode::DataError);
        }
        EXPECT_EQ(db->unansweredRead(), nullptr);
        ASSERT_EQ(port.messages().size(), 1u);
        EXPECT_EQ(port.lastMessage().caption, "Fatal Data Access Error...");
        EXPECT_EQ(port.lastMessage().text,
                  "Table: ADREP01A\rError: no such table: ADREP01A\rMessage: Unable to Read Relevant Table(s)");
        EXPECT_EQ(port.lastMessage().icon, Icon::Exclamation);

        // A message that tells the read in its own words is that read told.
        db->readFailed({&lambings, ErrorCode::DataError, "no such table: ADREP01A"});
        const std::string told = "Unable to Export any Information\r\rADREP01A could not be read: no such table: ADREP01A";
        // The text contains the read's error text, "no such table: ADREP01A", so it is shown
        // unchanged and notify returns. The read itself stays unanswered, which the unwinding case
        // below relies on.
        port.notify(told, "Warning");
        EXPECT_EQ(port.lastMessage().text, told);
        EXPECT_NE(db->unansweredRead(), nullptr);

        // Sends its message from a destructor that runs while the runtime_error unwinds. A
        // ProcedureHalted leaving it at that point would end the program through std::terminate,
        // so the message must be shown as it is although a read is still unanswered.
        struct SaysAsItGoes {
            UserPort& port;
            ~SaysAsItGoes() { port.notify("said while unwinding", "Warning"); }
        };
        try {
            const SaysAsItGoes says{port};
            throw std::runtime_error("something else");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(port.lastMessage().text, "said while unwinding");
        // Neither of the last two messages answered the read, so it is answered by hand before the
        // action ends.
        db->answerFailedRead();
    }
}

}  // namespace
}  // namespace vlk
