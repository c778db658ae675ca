/*
 * Runs the version upgrade under a main frame with a status window, and also where no display
 * exists. One test of the environment decides both whether messages become dialogs or stderr lines
 * and whether a server password can be asked for. The upgrade runs synchronously inside a single
 * call, reporting through an adapter that passes its headings, texts and counts to the status
 * window. The event loop is never entered here, and the result of that call becomes the exit code.
 */
#include "maintenance/ui/versionupgrademain.h"
#include "maintenance/ui/backupwindows.h"

#include "maintenance/versionupgrade.h"
#include "session/startupsettings.h"
#include "runtime/folders.h"
#include "ui/mainframe.h"
#include "ui/qtstring.h"
#include "ui/qtuserport.h"
#include "ui/statusprogress.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QGuiApplication>

#include <iostream>

namespace vlk::maintenance {

namespace {

// Whether anybody can see a window: not on the offscreen and minimal
// platforms, nor where no display is set (a test driving the main program).
bool displayed()
{
    // Unset reads as empty. The prefix test also catches a platform name followed by options, such
    // as "offscreen:size=800x600".
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
    // A platform named explicitly counts as displayed even with neither display variable set.
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The port of a program that nobody may be watching: with no display its
// messages go to stderr, a question is answered No and a notice OK.
class UpgradePort : public ui::QtUserPort {
protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override
    {
        if (displayed()) return ui::QtUserPort::showMessage(text, caption, icon, buttons, defaultButton);
        std::cerr << caption << ": " << ui::messageText(text).toStdString() << '\n';
        // No is tested first and wins over the default: Yes and No with Yes as default still gives
        // No. With neither No nor Ok offered, the default is returned.
        if (buttons & Button::No) return Button::No;
        return buttons & Button::Ok ? Button::Ok : defaultButton;
    }
};

class WindowProgress : public UpgradeProgress {
public:
    WindowProgress(ui::StatusProgressWindow& window, const VersionUpgradeOptions& options)
        : window_(window), options_(options)
    {
    }
    void heading(std::string_view text) override { window_.setHeading(ui::fromUtf8(text)); }
    void text(std::string_view text) override
    {
        window_.setText(ui::fromUtf8(text));
        // The hook runs after the window has taken the text, and not when a text is merely
        // cleared.
        if (options_.progressHook && !text.empty()) options_.progressHook(window_);
    }
    void bound(std::uint32_t upper) override { window_.setBound(upper); }
    void value(std::uint32_t value) override { window_.setValue(value); }

private:
    ui::StatusProgressWindow& window_;
    // Held by reference, like the window: both must outlive this object.
    const VersionUpgradeOptions& options_;
};

}  // namespace

int runVersionUpgradeProgram(QApplication& app, const VersionUpgradeOptions& options)
{
    (void)app;
    const std::filesystem::path programFolder =
        options.programFolder.empty() ? Folders::programFolder() : options.programFolder;
    const std::filesystem::path machineFolder =
        options.machineFolder.empty() ? Folders::machineFolder() : options.machineFolder;
    UpgradePort port;
    VersionUpgrade program(programFolder, port);
    // Nobody to type a server's password where no window is seen.
    if (displayed()) program.setPasswordAsk(passwordDialog(nullptr));
    // The password callback is set before this call, so it is in place from the start on.
    if (!program.start(options.tail)) return 1;

    Folders::ensureFolder(machineFolder);
    const std::filesystem::path settings = session::windowSettingsPath(machineFolder, UpgradeWindowSettingsName);
    ui::MainFrame frame;
    frame.setWindowSettingsFile(settings);
    frame.setWindowTitle(ui::fromUtf8(program.caption()));
    ui::restoreWindowPlacement(frame, settings, "Main");
    frame.show();

    bool done = false;
    {
        // The inner block destroys this window before its parent frame, which therefore never
        // tries to delete an object on the stack.
        ui::StatusProgressWindow window(ui::fromUtf8(UpgradeWindowCaption), "UpgradeStatistics", settings, &frame);
        window.show();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        WindowProgress progress(window, options);
        done = program.run(progress);
        // Override cursors stack, so this takes back exactly the one set before the run.
        QGuiApplication::restoreOverrideCursor();
        window.finish();
    }
    ui::saveWindowPlacement(frame, settings, "Main");
    program.finish();
    return done ? 0 : 1;
}

}  // namespace vlk::maintenance
