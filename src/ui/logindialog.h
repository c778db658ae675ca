// The log-in dialog and the dialog that creates a new installation's first
// user. Both check through AccessControl; the windows decide nothing.
//
// Passwords stay in their QLineEdit only until OK or Cancel: the fields are
// cleared whether the attempt succeeds or not, and the UTF-8 copy handed to
// AccessControl is wiped after the call.
#pragma once


class QDialogButtonBox;
class QLabel;
class QLineEdit;

#include "ui/procedurewindow.h"

namespace vlk {
class AccessControl;
}

namespace vlk::ui {

// OK logs in; a refusal is shown inside the dialog, which stays open for
// another try. Accepted means AccessControl now has the user logged in.
class LoginDialog : public ProcedureDialog {
public:
    explicit LoginDialog(AccessControl& access, QWidget* parent = nullptr);

    // Prefills the login (e.g. the first user just created) and moves the
    // focus to the password.
    void setLogin(const QString& login);

    QLineEdit* loginEdit() const { return login_; }
    QLineEdit* passwordEdit() const { return password_; }
    // The reason of the last refusal; hidden while there is none.
    QLabel* messageLabel() const { return message_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;
    void done(int result) override;

private:
    AccessControl& access_;
    QLineEdit* login_;
    QLineEdit* password_;
    QLabel* message_;
    QDialogButtonBox* buttons_;
};

// For an installation without users: login, name, password twice. OK
// creates the user (at the supervisor level) and closes; an empty password,
// a mismatch or a login AccessControl refuses keeps the dialog open.
// Nobody is logged in afterwards: the caller shows the LoginDialog.
class FirstUserDialog : public ProcedureDialog {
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

}  // namespace vlk::ui
