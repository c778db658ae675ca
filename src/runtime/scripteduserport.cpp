/*
 * Plays the user from a script: answers queued beforehand are handed out as messages, file choices
 * and folder choices ask for them, and each request is logged as an entry with the transactions
 * open at that moment. The three kinds of answer have separate first-in, first-out queues, so
 * order matters only within a kind. A question that needs an answer and finds its queue empty
 * throws std::logic_error, with its entry already in the log. One mutex guards the log, the queues
 * and the cancel state.
 */
#include "runtime/scripteduserport.h"

#include <bit>
#include <stdexcept>
#include <utility>

#include "runtime/writescope.h"

namespace vlk {
namespace {

std::string describe(std::string_view what, std::string_view caption, std::string_view text)
{
    std::string s(what);
    s += " \"";
    s += caption;
    s += "\": \"";
    s += text;
    s += '"';
    return s;
}

}  // namespace

// The button is not checked here; showMessage does that, once it knows which buttons are offered.
void ScriptedUserPort::answer(unsigned button)
{
    std::lock_guard lock(mutex_);
    messageAnswers_.push_back(button);
}

// An empty optional is an answer too and is returned as the choice, whereas an empty queue makes
// chooseFile throw.
void ScriptedUserPort::answerFile(std::optional<std::filesystem::path> file)
{
    std::lock_guard lock(mutex_);
    fileAnswers_.push_back(std::move(file));
}

void ScriptedUserPort::answerFolder(std::optional<std::filesystem::path> folder)
{
    std::lock_guard lock(mutex_);
    folderAnswers_.push_back(std::move(folder));
}

void ScriptedUserPort::cancelProgressAt(std::int64_t step)
{
    // Zero in stepsUntilCancel_ means that no cancel is planned, so it cannot be taken as a step.
    if (step < 1)
        throw std::logic_error("cancelProgressAt: steps count from 1");
    std::lock_guard lock(mutex_);
    // Counts calls to progressStep from now on, whatever `done` they report. With 3, two steps go
    // through and the third is cancelled.
    stepsUntilCancel_ = step;
    progressCancelled_ = false;
}

std::vector<ScriptedUserPort::Entry> ScriptedUserPort::entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<ScriptedUserPort::Entry> ScriptedUserPort::messages() const
{
    std::lock_guard lock(mutex_);
    std::vector<Entry> result;
    for (const Entry& e : entries_)
        if (e.kind == Kind::Message)
            result.push_back(e);
    return result;
}

ScriptedUserPort::Entry ScriptedUserPort::lastMessage() const
{
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->kind == Kind::Message)
            return *it;
    throw std::logic_error("no message was shown");
}

std::size_t ScriptedUserPort::unusedAnswers() const
{
    std::lock_guard lock(mutex_);
    // A cancel that has not been reached counts as one answer: two message answers, one folder and
    // a pending cancel give 4.
    return messageAnswers_.size() + fileAnswers_.size() + folderAnswers_.size()
           + (stepsUntilCancel_ > 0 ? 1 : 0);
}

void ScriptedUserPort::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    messageAnswers_.clear();
    fileAnswers_.clear();
    folderAnswers_.clear();
    stepsUntilCancel_ = 0;
    progressCancelled_ = false;
}

// The caller must hold mutex_ already. The reference points into entries_ and holds only until the
// next entry is added, so callers fill it in before anything else is recorded.
ScriptedUserPort::Entry& ScriptedUserPort::record(Kind kind)
{
    Entry& e = entries_.emplace_back();
    e.kind = kind;
    e.openTransactions = openTransactions();
    return e;
}

unsigned ScriptedUserPort::showMessage(std::string_view text, std::string_view caption, Icon icon,
                                       unsigned buttons, unsigned defaultButton)
{
    std::lock_guard lock(mutex_);
    Entry& e = record(Kind::Message);
    e.text = text;
    e.caption = caption;
    e.icon = icon;
    e.buttons = buttons;
    e.defaultButton = defaultButton;

    // No buttons at all is shown with OK, as the old runtime did.
    if (std::popcount(buttons) <= 1) {
        // With at most one button there is nothing to choose, so no answer is taken and the queue
        // stays in step with the real questions.
        e.answer = buttons ? buttons : Button::Ok;
        return e.answer;
    }
    if (messageAnswers_.empty())
        throw std::logic_error(describe("unanswered message", caption, text) + " offering "
                               + buttonNames(buttons));
    const unsigned pressed = messageAnswers_.front();
    messageAnswers_.pop_front();
    // The answer must be exactly one bit and one of those offered: for buttons 0b0110, 0b0010
    // passes, while 0b1000, 0b0110 and 0 throw. It has left the queue by then, even when refused.
    if (std::popcount(pressed) != 1 || (pressed & buttons) == 0)
        throw std::logic_error("the script answers " + buttonNames(pressed) + " to "
                               + describe("message", caption, text) + " offering "
                               + buttonNames(buttons));
    e.answer = pressed;
    return pressed;
}

void ScriptedUserPort::progressStart(std::string_view caption, std::int64_t total)
{
    std::lock_guard lock(mutex_);
    Entry& e = record(Kind::ProgressStart);
    e.caption = caption;
    e.count = total;
}

bool ScriptedUserPort::progressStep(std::int64_t done, std::string_view text)
{
    std::lock_guard lock(mutex_);
    // The counter stops at zero, so the cancel fires once: from 2, the first call leaves 1 and the
    // second sets the flag. The flag then makes later steps return false as well, until
    // progressFinish, clear or a new cancelProgressAt resets it.
    if (stepsUntilCancel_ > 0 && --stepsUntilCancel_ == 0)
        progressCancelled_ = true;
    Entry& e = record(Kind::ProgressStep);
    e.text = text;
    e.count = done;
    e.cancelled = progressCancelled_;
    return !progressCancelled_;
}

void ScriptedUserPort::progressWithoutCancel()
{
    std::lock_guard lock(mutex_);
    // Searched from the newest entry back, so only the latest progress started is marked; with
    // none in the log, nothing happens.
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        if (e->kind == Kind::ProgressStart) {
            e->cancelOffered = false;
            break;
        }
}

void ScriptedUserPort::progressFinish()
{
    std::lock_guard lock(mutex_);
    // Cancel closes that one dialog; the next progress starts afresh.
    progressCancelled_ = false;
    // stepsUntilCancel_ is left alone, so a planned cancel not yet reached carries on counting in
    // the next progress.
    record(Kind::ProgressFinish);
}

std::optional<std::filesystem::path> ScriptedUserPort::chooseFile(std::string_view caption,
                                                                  const std::filesystem::path& startFolder,
                                                                  std::string_view filter, bool forSaving)
{
    std::lock_guard lock(mutex_);
    Entry& e = record(Kind::ChooseFile);
    e.caption = caption;
    e.startFolder = startFolder;
    e.filter = filter;
    e.forSaving = forSaving;
    // Refused as the kit refuses the window: the answer stays for later.
    if (windowRefusedInsideTransaction()) return std::nullopt;
    if (fileAnswers_.empty())
        throw std::logic_error(describe("unanswered file choice", caption, filter));
    // The answer moves into the log entry first, and the caller gets a copy of it from there.
    e.chosen = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return e.chosen;
}

std::optional<std::filesystem::path> ScriptedUserPort::chooseFolder(std::string_view caption,
                                                                    const std::filesystem::path& startFolder)
{
    std::lock_guard lock(mutex_);
    Entry& e = record(Kind::ChooseFolder);
    e.caption = caption;
    e.startFolder = startFolder;
    // Checked after logging but before the queue, so a refused window leaves its entry, takes no
    // answer and does not throw on an empty queue.
    if (windowRefusedInsideTransaction()) return std::nullopt;
    if (folderAnswers_.empty())
        throw std::logic_error(describe("unanswered folder choice", caption, startFolder.string()));
    e.chosen = std::move(folderAnswers_.front());
    folderAnswers_.pop_front();
    return e.chosen;
}

}  // namespace vlk
