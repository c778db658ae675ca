// A user port for tests: records every interaction in order and answers from
// a script.
//
// Message answers, file answers and folder answers are three queues, each
// consumed in order by its own kind of interaction. A message offering a
// single button needs no answer (it returns that button and leaves the script
// alone), so notices in between questions do not disturb a script. A question,
// or a file or folder choice, that finds its queue empty is a fault of the
// test: it throws std::logic_error naming the caption and text, so the test
// fails where the unexpected question was asked. So does a scripted answer
// that is not one of the buttons offered.
//
// A notice raised while a transaction is open is recorded when the port shows
// it, after the thread's last transaction ended (userport.h); every entry
// says how many transactions the showing thread had open at that moment. A
// file or folder choice made while one is open is refused as the kit refuses
// such a window (writescope.h): recorded and counted, answered as cancelled,
// its scripted answer left in the queue.
//
// Thread-safe: work under test may run on a worker thread.
#pragma once

#include "runtime/userport.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

class ScriptedUserPort : public UserPort {
public:
    enum class Kind { Message, ProgressStart, ProgressStep, ProgressFinish, ChooseFile, ChooseFolder };

    struct Entry {
        Kind kind = Kind::Message;
        std::string text;      // message text, progress step text
        std::string caption;   // message, progress and chooser caption
        Icon icon = Icon::None;
        unsigned buttons = 0;
        unsigned defaultButton = 0;
        unsigned answer = 0;              // the button pressed (Message)
        std::int64_t count = 0;           // total (ProgressStart), done (ProgressStep)
        bool cancelled = false;           // the step returned false (ProgressStep)
        bool cancelOffered = true;        // the window offers Cancel (ProgressStart)
        std::filesystem::path startFolder;               // ChooseFile, ChooseFolder
        std::string filter;                              // ChooseFile
        bool forSaving = false;                          // ChooseFile
        std::optional<std::filesystem::path> chosen;     // ChooseFile, ChooseFolder
        int openTransactions = 0;   // the showing thread's open transactions when it happened
    };

    // The script.
    void answer(unsigned button);
    void answerFile(std::optional<std::filesystem::path> file);
    void answerFolder(std::optional<std::filesystem::path> folder);
    // The step-th progressStep call from now on (1 = the next) and every later
    // one return false, as when the user presses Cancel, until the progress is
    // finished; progress started after that runs uncancelled again.
    void cancelProgressAt(std::int64_t step);

    // What happened.
    std::vector<Entry> entries() const;
    std::vector<Entry> messages() const;
    // The last message shown; throws std::logic_error when none was.
    Entry lastMessage() const;
    // Answers still queued, counting a progress cancel not yet reached; 0 once
    // the script has been consumed.
    std::size_t unusedAnswers() const;
    // Forgets what happened and what is still scripted.
    void clear();

    void progressStart(std::string_view caption, std::int64_t total) override;
    bool progressStep(std::int64_t done, std::string_view text = {}) override;
    void progressFinish() override;
    void progressWithoutCancel() override;
    std::optional<std::filesystem::path> chooseFile(std::string_view caption,
                                                    const std::filesystem::path& startFolder,
                                                    std::string_view filter, bool forSaving) override;
    std::optional<std::filesystem::path> chooseFolder(std::string_view caption,
                                                      const std::filesystem::path& startFolder) override;

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override;

private:
    Entry& record(Kind kind);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::deque<unsigned> messageAnswers_;
    std::deque<std::optional<std::filesystem::path>> fileAnswers_;
    std::deque<std::optional<std::filesystem::path>> folderAnswers_;
    std::int64_t stepsUntilCancel_ = 0;   // 0: no cancel scripted
    bool progressCancelled_ = false;
};

}  // namespace vlk
