// The log-in dialog and the dialog that creates a new installation's first
// user. Both check through AccessControl; the windows decide nothing.
//
// Passwords stay in their QLineEdit only until OK or Cancel: the fields are
// cleared whether the attempt succeeds or not, and the UTF-8 copy handed to
// AccessControl is wiped after the call.
#pragma once

#include "ui/credentialsdialog.h"

#include <optional>
#include <string>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace vlk {
class AccessControl;
}

namespace vlk::main {

// The main program's log-in (the kit's credentials dialog): accepted means
// AccessControl now has the user logged in. setLogin prefills the first user
// just created.
class LoginDialog : public ui::CredentialsDialog {
public:
    explicit LoginDialog(AccessControl& access, QWidget* parent = nullptr);
};

// For an installation without users: login, name, password twice. OK
// creates the user (at the supervisor level) and closes; an empty password,
// a mismatch or a login AccessControl refuses keeps the dialog open.
// Nobody is logged in afterwards: the caller shows the LoginDialog.
class FirstUserDialog : public ui::ProcedureDialog {
public:
    explicit FirstUserDialog(AccessControl& access, QWidget* parent = nullptr);

    // The login as stored, valid once accepted.
    QString createdLogin() const { return created_; }

    QLineEdit* loginEdit() const { return login_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* repeatEdit() const { return repeat_; }
    QLabel* messageLabel() const { return message_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;
    void done(int result) override;

private:
    void refuse(const QString& text);

    AccessControl& access_;
    QLineEdit* login_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* repeat_;
    QLabel* message_;
    QDialogButtonBox* buttons_;
    QString created_;
};

// The password of the database server that keeps the data set, when the
// user's password file has none or the server refused it: the prompt says
// which server and why it is asked. OK with a password given accepts;
// password() hands it over once, and the field is cleared on close.
class ServerPasswordDialog : public ui::ProcedureDialog {
public:
    explicit ServerPasswordDialog(const QString& prompt, QWidget* parent = nullptr);

    // What was typed, taken out of the field; empty unless accepted.
    std::string takePassword();

    QLineEdit* passwordEdit() const { return password_; }
    QLabel* messageLabel() const { return message_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;
    void done(int result) override;

private:
    QLineEdit* password_;
    QLabel* message_;
    QDialogButtonBox* buttons_;
    std::string typed_;
};

// Asks through a ServerPasswordDialog; nullopt when the user cancels.
std::optional<std::string> askServerPassword(const std::string& prompt, QWidget* parent = nullptr);

}  // namespace vlk::main
