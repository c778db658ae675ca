/*
 * Each request is wrapped in a lambda that calls the original port and stores the answer in the
 * caller's local variable, and one shared helper runs that lambda on the window's thread before
 * the caller reads the variable.
 */
#include "ui/windowthreadport.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <exception>
#include <stdexcept>
#include <string>

namespace vlk::ui {

WindowThreadPort::WindowThreadPort(UserPort& original, QObject* window) : StandInPort(original), window_(window) {}

void WindowThreadPort::onWindowThread(const std::function<void()>& f) const
{
    QObject* window = window_.data();
    // The QPointer turns null once the window is destroyed; throwing here keeps a caller from
    // taking its untouched default for an answer.
    if (!window) throw std::logic_error("the window the work asks through is gone");
    // A blocking queued call to the current thread would deadlock, waiting for an event only this
    // thread can run.
    if (QThread::currentThread() == window->thread()) {
        f();
        return;
    }
    std::exception_ptr failure;
    // Blocks until the lambda has run, so capturing `f` and `failure` by reference from this stack
    // is sound.
    QMetaObject::invokeMethod(
        window,
        [&] {
            // An exception must not escape into Qt's event loop, so it is carried back and
            // rethrown on the asking thread.
            try {
                f();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

unsigned WindowThreadPort::showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                                       unsigned defaultButton)
{
    // Copied: a message held back shows from texts that end with it.
    const std::string t(text), c(caption);
    unsigned answer = 0;
    onWindowThread([&] { answer = showOn(original(), t, c, icon, buttons, defaultButton); });
    return answer;
}

std::optional<std::filesystem::path> WindowThreadPort::chooseFile(std::string_view caption,
                                                                  const std::filesystem::path& startFolder,
                                                                  std::string_view filter, bool forSaving)
{
    std::optional<std::filesystem::path> chosen;
    // The views and the path need no copies here, as the caller's arguments outlive the blocking
    // call.
    onWindowThread([&] { chosen = original().chooseFile(caption, startFolder, filter, forSaving); });
    return chosen;
}

std::optional<std::filesystem::path> WindowThreadPort::chooseFolder(std::string_view caption,
                                                                    const std::filesystem::path& startFolder)
{
    std::optional<std::filesystem::path> chosen;
    onWindowThread([&] { chosen = original().chooseFolder(caption, startFolder); });
    return chosen;
}

}  // namespace vlk::ui
