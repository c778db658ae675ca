// Login and password checked by access control: OK logs in, a refusal is
// shown inside the dialog, which stays open for another try. Accepted means
// AccessControl now has the user logged in. The password field is cleared
// after every attempt and on close. Each program names its own log-in.
#pragma once

#include "ui/procedurewindow.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace vlk {
class AccessControl;
}

namespace vlk::ui {

class CredentialsDialog : public ProcedureDialog {
public:
    CredentialsDialog(std::string procedure, AccessControl& access, QWidget* parent = nullptr);

    // Prefills the login and moves the focus to the password.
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

}  // namespace vlk::ui
