// The user port on Qt: message boxes, a progress dialog and file dialogs.
//
// The port lives on the GUI thread. Calls from worker threads are handed over
// to it: message and the choosers block the worker until the user answers;
// progress steps are coalesced so that a fast loop does not flood the event
// queue, and report a cancel without waiting for the GUI thread.
//
// No progress window covers a message, question or file dialog: while one is
// open, every progress window is hidden, and shown again once it is answered.
#pragma once

#include "runtime/userport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class QProgressDialog;
class QWidget;

namespace vlk::ui {

// "Text files|*.txt|All files|*.*" -> "Text files (*.txt);;All files (*.*)".
// Patterns separated by ';' become space separated; a description without a
// pattern matches everything; an empty filter stays empty (all files).
QString qtFileFilter(std::string_view oldFilter);

// The system's line breaks ("\r", "\r\n") as Qt's "\n"; everything else kept.
QString messageText(std::string_view text);

// A question whose buttons carry texts of their own ("&Generate Sire",
// "&Select Sire", "Abort"), on the window thread: the index of the one
// pressed. No progress window covers it. `escape` is what Escape and the
// title bar's close give: the index of the button they stand for (they press
// it), or kLeftUnanswered when they leave the question with none pressed;
// without it they do nothing and a button must be pressed, and a box closed
// otherwise gives `defaultButton`.
inline constexpr int kLeftUnanswered = -1;
int askNamedButtons(QWidget* parent, std::string_view text, std::string_view caption, Icon icon,
                    const QStringList& buttons, int defaultButton = 0, std::optional<int> escape = std::nullopt);

class QtUserPort : public QObject, public UserPort {
public:
    // Dialogs are modal over parent, or over the active window when null.
    explicit QtUserPort(QWidget* parent = nullptr);
    ~QtUserPort() override;

    void progressStart(std::string_view caption, std::int64_t total) override;
    bool progressStep(std::int64_t done, std::string_view text = {}) override;
    void progressFinish() override;
    // The open progress window loses its Cancel: its work goes on to the end.
    void progressWithoutCancel() override;

    // Asked for while the calling thread has a transaction open, a choice
    // opens no window and answers as cancelled (runtime/writescope.h).
    std::optional<std::filesystem::path> chooseFile(std::string_view caption,
                                                    const std::filesystem::path& startFolder,
                                                    std::string_view filter, bool forSaving) override;
    std::optional<std::filesystem::path> chooseFolder(std::string_view caption,
                                                      const std::filesystem::path& startFolder) override;

    // The open progress dialog, or null.
    QProgressDialog* progressDialog() const;

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override;

private:
    void updateProgress();
    // parent, or the active window; never a progress window.
    QWidget* dialogParent() const;

    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> progress_;
    std::int64_t total_ = 0;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> cancelWithheld_{false};

    // The latest step from a worker thread, waiting for the GUI thread.
    std::mutex stepMutex_;
    std::int64_t pendingDone_ = 0;
    QString pendingText_;
    bool pendingTextSet_ = false;
    bool updatePosted_ = false;
};

}  // namespace vlk::ui
