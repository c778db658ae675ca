// The main program's frame: the MDI main window with the system's menus and
// toolbar. Menu items open their windows as children (several copies may be
// open); items whose window has not been built yet are shown disabled with a
// tip saying so. The frame's rights, caption and status bar follow the
// logged-in user.
#pragma once

#include "session/programrun.h"
#include "ui/mainframe.h"
#include "ui/procedureregistry.h"

#include <QHash>
#include <QString>

#include <functional>
#include <string>

class QAction;
class QPrinter;
class QTimer;

namespace vlk {
class UserPort;
}

namespace vlk::ui {
class FocusHighlightClass;
}

namespace vlk::main {

using ui::NotYetAvailableTip;
// Why "&Browse Operators" is greyed: below the supervisors' level, or refused
// by the user's rights.
inline constexpr const char* OperatorsNeedSupervisorTip = "Only a supervisor (level 3) may browse the operators.";
inline constexpr const char* OperatorsNotAllowedTip = "Your rights do not allow you to browse the operators.";

class Frame : public ui::MainFrame, public ui::ProcedureHost {
public:
    Frame(session::ProgramRun& run, UserPort& port, QWidget* parent = nullptr);
    ~Frame() override;

    // The frame a procedure of the main program's own windows was started
    // from: those run only in this frame.
    static Frame& of(ui::ProcedureHost& host) { return static_cast<Frame&>(host); }

    // Opens the procedure's window as a child; false when it has none.
    bool startProcedure(const QString& procedure, const QString& mode = QString()) override;

    session::ProgramRun& run() { return run_; }
    DataContext& context() override;
    UserPort& port() override { return port_; }
    QWidget* hostWidget() override { return this; }
    AccessControl* accessControl() override { return &run_.access(); }
    std::filesystem::path windowSettingsFile() const override { return ui::MainFrame::windowSettingsFile(); }
    // The rights editor over the window's control list.
    void setUpRights(QWidget& window, const RightsList& rights) override;
    // The item (menu or toolbar) that runs an action, for tests.
    QAction* menuAction(const QString& action) const;
    QAction* toolbarAction(const QString& action) const;

    // The user, caption and status bar afresh.
    void refreshFrameStatus();
    void fetchFrameRights();
    void applyFrameRights();
    const std::string& rights() const { return rights_; }
    // Reads the rights once at opening, then skips the read of the first
    // activation that follows.
    void skipNextFetch() { skipNextFetch_ = true; }

    // Why the program ended, when it must end with a failure status.
    bool failed() const { return failed_; }

    // The frame's own actions.
    void selectDataSet();
    void logOnAgain();
    void editRights();
    void printSetup();
    void autoCompileCheck();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void runFrameAction(const QString& action);
    void tick();

    session::ProgramRun& run_;
    UserPort& port_;
    std::string rights_;
    bool skipNextFetch_ = false;
    bool failed_ = false;
    QHash<QString, QAction*> menuActions_;
    QHash<QString, QAction*> toolbarActions_;
    QTimer* timer_;
    QPrinter* printer_ = nullptr;
    ui::FocusHighlightClass* focusHighlight_ = nullptr;
};

// Registers the main program's own windows and frame actions (the backup
// launch, operator maintenance, the rights editor, the compile check).
void registerMainProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::main
