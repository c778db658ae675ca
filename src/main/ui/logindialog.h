// The log-in dialog and the dialog that creates a new installation's first
// user. Both check through AccessControl; the windows decide nothing.
//
// Passwords stay in their QLineEdit only until OK or Cancel: the fields are
// cleared whether the attempt succeeds or not, and the UTF-8 copy handed to
// AccessControl is wiped after the call.
#pragma once

#include "ui/credentialsdialog.h"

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

}  // namespace vlk::main
