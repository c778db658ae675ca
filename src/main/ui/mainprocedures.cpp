// The main program's own windows and the frame actions that live outside the
// frame itself. Every other area registers its windows from its own library.
#include "main/ui/frame.h"

#include "main/autocompile.h"
#include "main/ui/backuplaunchwindows.h"
#include "runtime/date.h"
#include "main/ui/accessdialogs.h"
#include "ui/procedurewindow.h"

namespace vlk::main {

using namespace vlk::session;

// Registers the backup windows, the operator and rights dialogs and the compile check under the
// names by which the registry finds them. Each entry turns the host it is started from back into
// the Frame, then uses that frame's run and port, or makes the frame the parent of a modal dialog.
// The compile check is registered twice around one shared lambda, whose flag decides whether the
// outcome is told to the user.
void registerMainProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(QStringLiteral("CreateVLKSBackup"), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        // The cast behind of() is unchecked: the host must really be a Frame, as for the other
        // entries here.
        Frame& frame = Frame::of(host);
        return CreateVLKSBackup::open(frame.run(), frame.port());
    });
    registry.addWindow(QStringLiteral("RestoreVLKSTables"), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        Frame& frame = Frame::of(host);
        return RestoreVLKSTables::open(frame.run(), frame.port());
    });

    registry.addAction(QStringLiteral("ds_operatorbrowse"), [](ui::ProcedureHost& host) {
        Frame& frame = Frame::of(host);
        OperatorBrowseDialog dialog(frame.run().access(), &frame);
        ui::runModal(dialog);
    });
    registry.addAction(QStringLiteral("ds_changepassword"), [](ui::ProcedureHost& host) {
        Frame& frame = Frame::of(host);
        ChangePasswordDialog dialog(frame.run().access(), &frame);
        ui::runModal(dialog);
    });
    registry.addAction(QStringLiteral("ds_CurrentlyLoggedIn"), [](ui::ProcedureHost& host) {
        Frame& frame = Frame::of(host);
        LoggedOnUsersDialog dialog(frame.run().access(), &frame);
        ui::runModal(dialog);
    });
    registry.addAction(QStringLiteral("RightsEditor"), [](ui::ProcedureHost& host) {
        Frame& frame = Frame::of(host);
        RightsEditorDialog::openRightsEditor(frame.run().access(), QStringLiteral("Main"),
                                                 QString::fromUtf8(MainControlList.data(),
                                                                   static_cast<int>(MainControlList.size())),
                                                 &frame);
    });
    // Chosen from the menu the check says what it did; at start-up it runs without a word.
    const auto autoCompile = [](ui::ProcedureHost& host, bool tell) {
        Frame& frame = Frame::of(host);
        const AutoCompileOutcome outcome = AutoCompileCheck(
            frame.run().context(), frame.port(), Date::today(), [&frame](std::string_view procedure, std::string_view mode) {
                const QString name = QString::fromUtf8(procedure.data(), static_cast<int>(procedure.size()));
                // Asked first because startProcedure returns false in both cases: a name without a
                // window gives NotInThisVersion, a window that failed to open gives NotOpened. The
                // lookup happens when the check runs, so windows registered after this function
                // are found too.
                if (!ui::ProcedureRegistry::instance().hasWindow(name)) return CompileStart::NotInThisVersion;
                // A window that halted or was refused as it opened started nothing.
                return frame.startProcedure(name, QString::fromUtf8(mode.data(), static_cast<int>(mode.size())))
                           ? CompileStart::Started
                           : CompileStart::NotOpened;
            });
        if (tell) tellAutoCompileOutcome(frame.port(), outcome);
    };
    // The lambda is captured by value, since the registered actions outlive this function and its
    // local autoCompile.
    registry.addAction(QStringLiteral("AutoCompileCheck"), [autoCompile](ui::ProcedureHost& host) { autoCompile(host, true); });
    registry.addAction(QStringLiteral("AutoCompileAtStartUp"),
                       [autoCompile](ui::ProcedureHost& host) { autoCompile(host, false); });
}

}  // namespace vlk::main
