#include "ui/dialogparts.h"

#include "runtime/accesscontrol.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vlk::ui {

SecretBytes::SecretBytes(const QLineEdit& edit) : bytes_(edit.text().toUtf8()) {}

QLineEdit* loginField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(static_cast<int>(AccessControl::kLoginLength));
    return edit;
}

QString logInRefusal(AccessControl& access, const QLineEdit& login, QLineEdit& password)
{
    AccessResult result;
    {
        SecretBytes secret(password);
        password.clear();
        result = access.logIn(login.text().toStdString(), secret.view());
    }
    if (result == AccessResult::Ok) return {};
    if (result == AccessResult::StorageError) return storageFailureText(&access);
    if (result == AccessResult::TooSoon) return logInWaitText(&access);
    // Unknown login and wrong password get the same answer on purpose.
    return QObject::tr("Login refused: unknown login or wrong password.");
}

QString logInWaitText(const AccessControl* access)
{
    return QObject::tr("Too many failed log-ins with this login. Try again in %1 seconds.")
        .arg(access ? access->retryAfter() : AccessControl::kLongestWait);
}

QString storageFailureText(const AccessControl* access)
{
    return access ? QString::fromStdString(access->storageFailureText())
                  : QObject::tr("The user database could not be read or written.");
}

QLineEdit* passwordField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // Keeps input methods and autocompletion from seeing the password.
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    return edit;
}

QLabel* messageField(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setVisible(false);
    return label;
}

void showMessage(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(true);
    // A wrapped line's height depends on its width, so the layout sets the
    // window no minimum height for it: without growing, the window would
    // squeeze its fields and clip the message.
    QWidget* window = label->window();
    QLayout* layout = window->layout();
    if (!layout) return;
    layout->activate();
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(window->width())
                                                   : layout->totalMinimumSize().height();
    if (window->height() < needed) window->resize(window->width(), needed);
}

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void typeInCapitals(QLineEdit* entry)
{
    QObject::connect(entry, &QLineEdit::textEdited, entry, [entry](const QString& text) {
        if (text == text.toUpper()) return;
        const int at = entry->cursorPosition();
        entry->setText(text.toUpper());
        entry->setCursorPosition(at);
    });
}

QString withWordsCapitalised(const QString& text)
{
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
        if (out.at(i).isLower() && (i == 0 || out.at(i - 1).isSpace())) out[i] = out.at(i).toUpper();
    return out;
}

void typeWordsCapitalised(QLineEdit* entry)
{
    QObject::connect(entry, &QLineEdit::textEdited, entry, [entry](const QString& text) {
        const QString capitalised = withWordsCapitalised(text);
        if (capitalised == text) return;
        const int at = entry->cursorPosition();
        entry->setText(capitalised);
        entry->setCursorPosition(at);
    });
}

}  // namespace vlk::ui
