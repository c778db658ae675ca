// The windows the frame can open, and the frame actions that live outside
// the frame itself. Each area adds its windows here as they are built.
#include "main/ui/frame.h"

#include "common/ui/selectionhooks.h"
#include "main/autocompile.h"
#include "main/ui/backuplaunchwindows.h"
#include "runtime/date.h"
#include "main/ui/accessdialogs.h"
#include "ui/procedurewindow.h"

namespace vlk::main {

// Fills the frame's window factories and its frame actions, both keyed by procedure name. A window
// entry hands the open() function of its class the frame's run and user port and returns the
// widget. A dialog entry builds its dialog on the stack with the frame as parent and runs it
// modally, so the action lasts until the dialog closes. The compile check gets a callback that
// opens windows through the frame's startProcedure.
void registerFrameWindows()
{
    common::wireSelectionLookups();
    // Held by reference, since the inserts below must reach the frame's own table; a copy would be
    // dropped when this function returns.
    auto& windows = Frame::windowFactories();
    windows.insert(QStringLiteral("CreateVLKSBackup"),
                   [](Frame& frame, const QString&) -> QWidget* { return CreateVLKSBackup::open(frame.run(), frame.port()); });
    windows.insert(QStringLiteral("RestoreVLKSTables"), [](Frame& frame, const QString&) -> QWidget* {
        return RestoreVLKSTables::open(frame.run(), frame.port());
    });

    registerFrameAction(QStringLiteral("ds_operatorbrowse"), [](Frame& frame) {
        OperatorBrowseDialog dialog(frame.run().access(), &frame);
        ui::runModal(dialog);
    });
    registerFrameAction(QStringLiteral("ds_changepassword"), [](Frame& frame) {
        ChangePasswordDialog dialog(frame.run().access(), &frame);
        ui::runModal(dialog);
    });
    registerFrameAction(QStringLiteral("ds_CurrentlyLoggedIn"), [](Frame& frame) {
        LoggedOnUsersDialog dialog(frame.run().access(), &frame);
        ui::runModal(dialog);
    });
    registerFrameAction(QStringLiteral("RightsEditor"), [](Frame& frame) {
        RightsEditorDialog::openRightsEditor(frame.run().access(), QStringLiteral("Main"),
                                                 QString::fromUtf8(MainControlList.data(),
                                                                   static_cast<int>(MainControlList.size())),
                                                 &frame);
    });
    registerFrameAction(QStringLiteral("AutoCompileCheck"), [](Frame& frame) {
        // The callback receives its names as string views, which need not end in a null byte, so
        // each is converted with its explicit length.
        AutoCompileCheck(frame.run().context(), frame.port(), Date::today(),
                         [&frame](std::string_view procedure, std::string_view mode) {
                             frame.startProcedure(QString::fromUtf8(procedure.data(), static_cast<int>(procedure.size())),
                                                  QString::fromUtf8(mode.data(), static_cast<int>(mode.size())));
                         });
    });
}

}  // namespace vlk::main
