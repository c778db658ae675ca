// The procedures a frame can start, each registered by the window library
// that builds it. A menu item names a procedure; the frame looks it up here
// and opens its window, or runs it as one of the frame's own actions. Items
// whose procedure nobody registered stay disabled.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

class QWidget;

namespace vlk {
class AccessControl;
class DataContext;
class UserPort;
struct RightsList;
}  // namespace vlk

namespace vlk::ui {

// The tip of a menu item or button whose work has not been built yet.
inline constexpr const char* NotYetAvailableTip = "Not yet available in this version of Velkora.";

// What a registered procedure is started from: the frame's own context (the
// window copies what it needs when it opens), the user port and the frame's
// widget as the parent of dialogs.
class ProcedureHost {
public:
    virtual ~ProcedureHost() = default;
    virtual DataContext& context() = 0;
    virtual UserPort& port() = 0;
    virtual QWidget* hostWidget() = 0;
    // The logged-in user's rights; null: every window opens for everyone.
    virtual AccessControl* accessControl() { return nullptr; }
    // Where the windows opened from here keep their place; empty: nowhere.
    virtual std::filesystem::path windowSettingsFile() const { return {}; }
    // Opens the rights set-up of a protected window's control list (Ctrl+F8
    // in that window); the kit calls it for supervisors only. A host without
    // a rights editor does nothing.
    virtual void setUpRights(QWidget& /*window*/, const RightsList& /*rights*/) {}
    // Opens a procedure's window from here (a window about one animal from
    // a list of animals); false when nobody registered it or it refused to
    // open. The frame opens it as a child; this host shows it on its own.
    virtual bool startProcedure(const QString& procedure, const QString& mode = QString());
};

class ProcedureRegistry {
public:
    // Makes the procedure's window with the mode (blank, "AutoComp", a date)
    // its menu item or caller gives; nullptr when it refused to open.
    using WindowFactory = std::function<QWidget*(ProcedureHost& host, const QString& mode)>;
    // Runs one of the frame's own actions (an item the frame handles itself).
    using Action = std::function<void(ProcedureHost& host)>;

    // The program's one registry.
    static ProcedureRegistry& instance();

    void addWindow(const QString& procedure, WindowFactory factory);
    void addAction(const QString& action, Action run);
    const WindowFactory* window(const QString& procedure) const;
    const Action* action(const QString& action) const;
    bool hasWindow(const QString& procedure) const { return windows_.contains(procedure); }
    bool hasAction(const QString& action) const { return actions_.contains(action); }
    // The procedures that open a window, in order of their names.
    QStringList windows() const;
    // Forgets everything registered; for tests.
    void clear();

private:
    QHash<QString, WindowFactory> windows_;
    QHash<QString, Action> actions_;
};

}  // namespace vlk::ui
