// The access-control windows of the frame's File menu and its Ctrl+F8 rights
// editor. They show what AccessControl answers and decide nothing: who may
// maintain users or rights, which logins, levels and passwords are valid, is
// all refused or allowed there, so a window opened by the wrong user still
// cannot change anything.
//
// Password fields are cleared after every attempt and on close, and the
// UTF-8 copy handed to AccessControl is wiped after the call.
//
// Logging on again reuses the log-in dialog: AccessControl::logIn replaces
// the current session only when the new log-in succeeds, so a refusal or
// Cancel leaves the current user logged in.
#pragma once

#include "runtime/accesscontrol.h"
#include "main/ui/logindialog.h"
#include "ui/procedurewindow.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace vlk::main {

// The one wording of every AccessControl answer; a storage failure names the
// folder and the cause when `access` that met it is given.
QString accessResultText(AccessResult result, const AccessControl* access = nullptr);

// One operator: a new one (login, name, level, password twice), a change of
// name and level, or a new password. OK calls AccessControl; a refusal is
// shown inside the dialog, which stays open.
class OperatorFormDialog : public ui::ProcedureDialog {
public:
    enum class Mode { Insert, Change, Password };

    // `user` fills the fields for Change and Password; its login cannot be
    // edited there.
    OperatorFormDialog(AccessControl& access, Mode mode, const UserInfo& user, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The login as typed (trimmed), valid once accepted.
    QString login() const;

    QLineEdit* loginEdit() const { return login_; }
    QLineEdit* nameEdit() const { return name_; }
    QSpinBox* levelEdit() const { return level_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* repeatEdit() const { return repeat_; }
    QLabel* messageLabel() const { return message_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;
    void done(int result) override;

private:
    void refuse(const QString& text, QWidget* focus);

    AccessControl& access_;
    Mode mode_;
    QLineEdit* login_;
    QLineEdit* name_;
    QSpinBox* level_;
    QLineEdit* password_;
    QLineEdit* repeat_;
    QLabel* message_;
    QDialogButtonBox* buttons_;
};

// "&Browse Operators": the users with Insert, Change, Delete and Set
// Password. Every action goes to AccessControl; its refusal is shown in the
// dialog (or in the operator form, which stays open for a correction).
class OperatorBrowseDialog : public ui::ProcedureDialog {
public:
    explicit OperatorBrowseDialog(AccessControl& access, QWidget* parent = nullptr);

    // Reads the users again; the row of `login` is selected when present.
    void refresh(const QString& login = {});
    // Selects the row of `login`; false when it is not listed.
    bool selectLogin(const QString& login);
    // The login of the selected row, empty when none.
    QString selectedLogin() const;

    void insertOperator();
    void changeOperator();
    void deleteOperator();
    void setOperatorPassword();

    QTableWidget* table() const { return table_; }
    QLabel* messageLabel() const { return message_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* passwordButton() const { return password_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void runForm(OperatorFormDialog::Mode mode);
    void showResult(AccessResult result);
    void updateButtons();

    AccessControl& access_;
    std::vector<UserInfo> users_;
    QTableWidget* table_;
    QLabel* message_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* password_;
    QDialogButtonBox* buttons_;
};

// "&Change Password" for the logged-in user: the old password and the new
// one twice; OK calls AccessControl::changePassword.
class ChangePasswordDialog : public ui::ProcedureDialog {
public:
    explicit ChangePasswordDialog(AccessControl& access, QWidget* parent = nullptr);

    QLineEdit* oldEdit() const { return old_; }
    QLineEdit* newEdit() const { return new_; }
    QLineEdit* repeatEdit() const { return repeat_; }
    QLabel* messageLabel() const { return message_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;
    void done(int result) override;

private:
    AccessControl& access_;
    QLineEdit* old_;
    QLineEdit* new_;
    QLineEdit* repeat_;
    QLabel* message_;
    QDialogButtonBox* buttons_;
};

// "&Logon Again": the log-in dialog under its own title. Accepted: the new
// user is logged in and the previous session has ended. Rejected: the
// previous user is still logged in. The frame reads the login, level and
// rights again either way.
class LogOnAgainDialog : public LoginDialog {
public:
    explicit LogOnAgainDialog(AccessControl& access, QWidget* parent = nullptr);
};

// "&Who is on Network": the live sessions (login, machine, started, last
// heartbeat), oldest first.
class LoggedOnUsersDialog : public ui::ProcedureDialog {
public:
    explicit LoggedOnUsersDialog(AccessControl& access, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QLabel* message() const { return message_; }

private:
    QTableWidget* table_;
    QLabel* message_;
};

// The Ctrl+F8 rights editor of one window: per user one tick for every named
// position of the window's control list. Positions without a control keep
// what is stored (default "1"). OK stores the rows whose ticks changed with
// AccessControl::setRights; a refusal is shown and the dialog stays open.
class RightsEditorDialog : public ui::ProcedureDialog {
public:
    RightsEditorDialog(AccessControl& access, const QString& window, const QString& controlList,
                       QWidget* parent = nullptr);

    // The editor for a window, opened modally only when AccessControl counts
    // the logged-in user as an administrator; anyone else gets the refusal in
    // a message box. True when the editor was closed with OK.
    static bool openRightsEditor(AccessControl& access, const QString& window, const QString& controlList,
                                 QWidget* parent);
    // The editor for a window whose set-up key refused everyone else already
    // (WindowRights::requireSetUp), so the refusal is told once.
    static bool runRightsEditor(AccessControl& access, const QString& window, const QString& controlList,
                                QWidget* parent);

    // The column of the tick for control-list position `position` (1-based),
    // -1 for an empty position.
    int columnOf(std::size_t position) const;
    // The row of `login`, -1 when not listed.
    int rowOf(const QString& login) const;

    QTableWidget* table() const { return table_; }
    QLabel* messageLabel() const { return message_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;

private:
    struct Row {
        std::string login;
        std::string stored;  // as AccessControl keeps it, perhaps empty
        bool everyRight = false;  // a supervisor: shown all allowed, never written
    };
    void load();
    std::string rightsOf(int row) const;

    AccessControl& access_;
    std::string window_;
    std::size_t entries_;
    std::vector<std::size_t> positions_;  // the 0-based control-list position of each tick column
    std::vector<Row> rows_;
    QTableWidget* table_;
    QLabel* message_;
    QDialogButtonBox* buttons_;
};

}  // namespace vlk::main
