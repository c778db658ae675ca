/*
 * Builds the two log-in windows and turns each AccessResult into either a closed dialog or a
 * message inside the open one. In both, OK copies the typed passwords into SecretBytes, empties
 * the fields and only then calls AccessControl, so a refused attempt leaves the password to be
 * typed again. The helpers at the top give both windows the same login limit and the same storage
 * message.
 */
#include "ui/logindialog.h"

#include "runtime/accesscontrol.h"
#include "ui/dialogparts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace vlk::ui {

namespace {


QLineEdit* loginField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(static_cast<int>(AccessControl::kLoginLength));
    return edit;
}




QString storageMessage()
{
    return QObject::tr("The user database could not be read or written.");
}

}  // namespace

// The initializers create each widget with the dialog as its Qt parent, which deletes it, so the
// raw pointers need no delete here.
LoginDialog::LoginDialog(AccessControl& access, QWidget* parent)
    : ProcedureDialog("LoginDialog", {}, parent),
      access_(access),
      login_(loginField(this)),
      password_(passwordField(this)),
      message_(messageField(this)),
      buttons_(okCancel(this))
{
    setWindowTitle(tr("Log In"));
    auto* form = new QFormLayout;
    form->addRow(tr("&Login:"), login_);
    form->addRow(tr("&Password:"), password_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    login_->setFocus();
}

void LoginDialog::setLogin(const QString& login)
{
    login_->setText(login);
    password_->setFocus();
}

void LoginDialog::accept()
{
    AccessResult result;
    {
        // The copy has to be taken before clear(), which would leave nothing to check. The braces
        // end its life before the result is looked at, so it is gone by the time a message shows.
        SecretBytes password(*password_);
        password_->clear();
        result = access_.logIn(login_->text().toStdString(), password.view());
    }
    if (result == AccessResult::Ok) {
        message_->setVisible(false);
        ProcedureDialog::accept();
        return;
    }
    // Unknown login and wrong password get the same answer on purpose.
    showMessage(message_, result == AccessResult::StorageError
                              ? storageMessage()
                              : tr("Login refused: unknown login or wrong password."));
    password_->setFocus();
}

void LoginDialog::done(int result)
{
    // Qt closes a dialog through done() on Cancel and Escape too, where accept() never ran, so the
    // field is emptied here as well.
    password_->clear();
    ProcedureDialog::done(result);
}

FirstUserDialog::FirstUserDialog(AccessControl& access, QWidget* parent)
    : ProcedureDialog("FirstUserDialog", {}, parent),
      access_(access),
      login_(loginField(this)),
      name_(new QLineEdit(this)),
      password_(passwordField(this)),
      repeat_(passwordField(this)),
      message_(messageField(this)),
      buttons_(okCancel(this))
{
    setWindowTitle(tr("First User"));
    auto* intro = new QLabel(tr("There are no users yet. Create the administrator who will set up the others."), this);
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(tr("&Login:"), login_);
    form->addRow(tr("&Name:"), name_);
    form->addRow(tr("&Password:"), password_);
    form->addRow(tr("&Repeat password:"), repeat_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    login_->setFocus();
}

void FirstUserDialog::refuse(const QString& text)
{
    showMessage(message_, text);
}

void FirstUserDialog::accept()
{
    AccessResult result;
    {
        // Both fields are emptied before any test, so each refusal below starts the user again
        // with two blank password fields. The early returns leave the block and end the copies as
        // well.
        SecretBytes password(*password_);
        SecretBytes repeat(*repeat_);
        password_->clear();
        repeat_->clear();
        // Emptiness is tested first because two empty fields are equal and would pass the
        // comparison below.
        if (password.empty()) {
            refuse(tr("Enter a password."));
            password_->setFocus();
            return;
        }
        if (!(password == repeat)) {
            refuse(tr("The passwords do not match. Enter them again."));
            password_->setFocus();
            return;
        }
        result = access_.createFirstUser(login_->text().toStdString(), name_->text().toStdString(), password.view());
    }
    switch (result) {
    case AccessResult::Ok:
        // Set on success alone; until then createdLogin() returns an empty string. Blanks at
        // either end are dropped from what was typed.
        created_ = login_->text().trimmed();
        message_->setVisible(false);
        ProcedureDialog::accept();
        return;
    case AccessResult::InvalidLogin:
        refuse(tr("Enter a login of 1 to %1 characters, not starting with a space.").arg(AccessControl::kLoginLength));
        login_->setFocus();
        return;
    case AccessResult::UsersExist:
        refuse(tr("Users have already been created. Close this window and log in."));
        return;
    case AccessResult::InvalidPassword:
        refuse(tr("Enter a password."));
        password_->setFocus();
        return;
    // Results without a case of their own, StorageError among them, are reported as a database
    // failure.
    default:
        refuse(storageMessage());
        return;
    }
}

void FirstUserDialog::done(int result)
{
    password_->clear();
    repeat_->clear();
    ProcedureDialog::done(result);
}

}  // namespace vlk::ui
