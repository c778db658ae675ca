/*
 * The dialogs that ask for credentials at start-up: the user's log-in, the first user of an empty
 * installation and the password of the database server. The two dialogs written out here share one
 * course: accept() moves the password out of its field before checking anything, a refusal shows a
 * message and leaves the dialog open, and done() clears the fields once more. askServerPassword
 * wraps the server dialog into a single call.
 */
#include "main/ui/logindialog.h"

#include "main/ui/accessdialogs.h"

#include "runtime/accesscontrol.h"
#include "ui/dialogparts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>
#include <utility>

namespace vlk::main {

using ui::loginField;
using ui::messageField;
using ui::okCancel;
using ui::passwordField;
using ui::SecretBytes;
using ui::showMessage;

// The whole log-in behaviour comes from CredentialsDialog; just the title is set here, and
// runProgram puts its own over it.
LoginDialog::LoginDialog(AccessControl& access, QWidget* parent) : ui::CredentialsDialog("LoginDialog", access, parent)
{
    setWindowTitle(tr("Log In"));
}

FirstUserDialog::FirstUserDialog(AccessControl& access, QWidget* parent)
    : ui::ProcedureDialog("FirstUserDialog", {}, parent),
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
    // Declared outside the block so that the outcome outlives the password copies, which end with
    // the block before any message is shown.
    AccessResult result;
    {
        SecretBytes password(*password_);
        SecretBytes repeat(*repeat_);
        password_->clear();
        repeat_->clear();
        // Compared before AccessControl is called, so a mismatch creates nothing. Both fields are
        // empty by now and have to be typed again.
        if (!(password == repeat)) {
            refuse(tr("The passwords do not match. Enter them again."));
            password_->setFocus();
            return;
        }
        result = access_.createFirstUser(login_->text().toStdString(), name_->text().toStdString(), password.view());
    }
    switch (result) {
    case AccessResult::Ok:
        // createdLogin() returns this trimmed text, with which runProgram prefills the log-in
        // dialog.
        created_ = login_->text().trimmed();
        message_->setVisible(false);
        ui::ProcedureDialog::accept();
        return;
    case AccessResult::InvalidLogin:
        refuse(accessResultText(result, &access_));
        login_->setFocus();
        return;
    case AccessResult::InvalidPassword:
        refuse(accessResultText(result, &access_));
        password_->setFocus();
        return;
    // Any other result is tied to no field, so the message appears and the focus stays where it
    // is.
    default:
        refuse(accessResultText(result, &access_));
        return;
    }
}

// Cancel does not pass through accept(), so the password fields are cleared here as well.
void FirstUserDialog::done(int result)
{
    password_->clear();
    repeat_->clear();
    ui::ProcedureDialog::done(result);
}

ServerPasswordDialog::ServerPasswordDialog(const QString& prompt, QWidget* parent)
    : ui::ProcedureDialog("ServerPasswordDialog", {}, parent),
      password_(passwordField(this)),
      message_(messageField(this)),
      buttons_(okCancel(this))
{
    setWindowTitle(tr("Database Server"));
    auto* question = new QLabel(this);
    // Plain text keeps a prompt that happens to contain markup from being rendered as such.
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    // Carriage returns in the prompt become line feeds, the line break of a plain text label. The
    // replacement works on a copy because prompt is const.
    question->setText(QString(prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    auto* form = new QFormLayout;
    form->addRow(tr("&Password:"), password_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    password_->setFocus();
}

// The exchange leaves typed_ empty, so a second call returns an empty string.
std::string ServerPasswordDialog::takePassword()
{
    return std::exchange(typed_, {});
}

void ServerPasswordDialog::accept()
{
    SecretBytes password(*password_);
    password_->clear();
    // An empty password keeps the dialog open, so an accepted dialog holds at least one byte in
    // typed_.
    if (password.empty()) {
        showMessage(message_, tr("Type the password, or Cancel."));
        password_->setFocus();
        return;
    }
    typed_.assign(password.view());
    message_->setVisible(false);
    ui::ProcedureDialog::accept();
}

void ServerPasswordDialog::done(int result)
{
    password_->clear();
    ui::ProcedureDialog::done(result);
}

std::optional<std::string> askServerPassword(const std::string& prompt, QWidget* parent)
{
    ServerPasswordDialog dialog(QString::fromStdString(prompt), parent);
    // Cancel gives nullopt rather than an empty string, so the caller can tell it from an answer.
    if (ui::runModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.takePassword();
}

}  // namespace vlk::main
