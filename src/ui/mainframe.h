// The program's main window: an MDI frame in which every window of the
// system opens as a child, with a status bar of four zones (1: the tip of the
// highlighted item, 3: the login, 4: today's date).
//
// Children keep their place: each is stored under its procedure's name in the
// window-settings file when it closes and put back there when it next opens.
//
// A child's own access keys win over the frame's menu bar: Alt+B presses the
// child's "&Backup" rather than opening the frame's "&Batch" menu.
//
// A click anywhere on a child brings it to the front, also where the control
// clicked keeps the focus where it was.
//
// Closing the frame (its close box, Exit) first closes its children, each as
// its own Close would, so that each keeps its place for the next run; a child
// that stays open keeps the frame open. One that stays only until its work
// has stopped (it says so through ClosesOnceItsWorkStops) closes the frame
// after it as it goes.
#pragma once

#include <QMainWindow>

#include <filesystem>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace vlk::ui {

// Set (true) on a window asked to close while its work runs: it has asked the
// work to stop and closes once it has.
inline constexpr const char* ClosesOnceItsWorkStops = "vlkClosesOnceItsWorkStops";
// True on a window while its work runs and it waits for it in a loop of its
// own; asked to close then, it only asks the work to stop.
inline constexpr const char* WorkRunning = "vlkWorkRunning";

class MainFrame : public QMainWindow {
public:
    explicit MainFrame(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }
    void setWindowSettingsFile(std::filesystem::path file) { settingsFile_ = std::move(file); }
    const std::filesystem::path& windowSettingsFile() const { return settingsFile_; }

    // Opens window as a child under procedure's name; the frame owns it from
    // here and deletes it when it closes. Several copies of one procedure may
    // be open; each copy comes back where the last one closed.
    QMdiSubWindow* openChild(QWidget* window, const QString& procedure);
    // The open children of a procedure, in the order they were opened.
    QList<QMdiSubWindow*> children(const QString& procedure) const;
    // Closes every child, in the order they were opened, each as its own
    // Close would (asking where it asks), and deletes them at once, so that
    // nothing of theirs outlives the call. False, from the first child that
    // stays open: that one and those after it are left as they were.
    bool closeChildren();

    void setLoginZone(const QString& login);
    void setDateZone(const QString& date);
    QLabel* loginZone() const { return loginZone_; }
    QLabel* dateZone() const { return dateZone_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+F6 and Ctrl+Shift+F6: the next or the previous child opened.
    void stepChild(bool onward);

    QMdiArea* mdi_;
    QLabel* loginZone_;
    QLabel* dateZone_;
    std::filesystem::path settingsFile_;
};

}  // namespace vlk::ui
