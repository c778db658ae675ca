/*
 * Asks for a login and password until access control takes them: accept() ends the dialog only
 * when logInRefusal() gives back an empty text, else shows the reason and waits.
 */
#include "ui/credentialsdialog.h"

#include "ui/dialogparts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vlk::ui {

CredentialsDialog::CredentialsDialog(std::string procedure, AccessControl& access, QWidget* parent)
    : ProcedureDialog(std::move(procedure), {}, parent),
      access_(access),
      login_(loginField(this)),
      password_(passwordField(this)),
      message_(messageField(this)),
      buttons_(okCancel(this))
{
    auto* form = new QFormLayout;
    form->addRow(tr("&Login:"), login_);
    form->addRow(tr("&Password:"), password_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    login_->setFocus();
}

void CredentialsDialog::setLogin(const QString& login)
{
    login_->setText(login);
    // Takes over from the focus the constructor put on the login, even when the login given is
    // empty.
    password_->setFocus();
}

void CredentialsDialog::accept()
{
    const QString refusal = logInRefusal(access_, *login_, *password_);
    if (refusal.isEmpty()) {
        message_->setVisible(false);
        ProcedureDialog::accept();
        return;
    }
    showMessage(message_, refusal);
    password_->setFocus();
}

void CredentialsDialog::done(int result)
{
    // Wiped on acceptance and cancel alike, since the dialog object can outlive its closing and be
    // shown again.
    password_->clear();
    ProcedureDialog::done(result);
}

}  // namespace vlk::ui
