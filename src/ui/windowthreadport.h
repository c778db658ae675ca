// A user port that shows what work on a worker thread asks on the thread of
// the window waiting for it: a message, a question or a file or folder
// chooser raised off that thread waits there until the window's thread has
// put it to the port this one stands for and has its answer; raised on the
// window's thread it goes to that port at once. Progress passes straight on
// (every port takes it from any thread).
//
// The window's thread must run its events while the work can ask
// (FilterWindow::runOnWorker does); a port that throws there throws again
// in the work.
#pragma once

#include <QPointer>

#include <functional>

#include "runtime/standinport.h"

class QObject;

namespace vlk::ui {

class WindowThreadPort : public StandInPort {
public:
    // Shows on `original` on the thread `window` lives on.
    WindowThreadPort(UserPort& original, QObject* window);

    std::optional<std::filesystem::path> chooseFile(std::string_view caption, const std::filesystem::path& startFolder,
                                                    std::string_view filter, bool forSaving) override;
    std::optional<std::filesystem::path> chooseFolder(std::string_view caption,
                                                      const std::filesystem::path& startFolder) override;

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override;

private:
    // Runs `f` on the window's thread and waits for it there.
    void onWindowThread(const std::function<void()>& f) const;

    QPointer<QObject> window_;
};

}  // namespace vlk::ui
