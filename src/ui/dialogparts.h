// Small parts the kit's dialogs share: password fields whose text is wiped
// after use, the message line in which a dialog shows a refusal, entries
// typed in capitals, and the standard button rows.
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace vlk {
class AccessControl;
}

namespace vlk::ui {

// The field's text as UTF-8 for the call, wiped from memory afterwards (the
// QString copies Qt keeps are out of our reach; the field itself is cleared).
class SecretBytes {
public:
    explicit SecretBytes(const QLineEdit& edit);
    ~SecretBytes() { bytes_.fill('\0'); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    bool empty() const { return bytes_.isEmpty(); }
    std::string_view view() const { return {bytes_.constData(), static_cast<std::size_t>(bytes_.size())}; }
    bool operator==(const SecretBytes& other) const { return bytes_ == other.bytes_; }

private:
    QByteArray bytes_;
};

// A login of at most the length access control keeps.
QLineEdit* loginField(QWidget* parent);
QLineEdit* passwordField(QWidget* parent);
// Logs in with what the two fields hold and clears the password; empty when
// it succeeded, else why not (an unknown login and a wrong password alike).
QString logInRefusal(AccessControl& access, const QLineEdit& login, QLineEdit& password);
// Too many failed log-ins: how long the user must wait.
QString logInWaitText(const AccessControl* access);
// The user tables could not be read or written: their folder and the cause
// as `access` met them (without it, only that).
QString storageFailureText(const AccessControl* access);
// Hidden until showMessage; plain text, so a typed login is never read as markup.
QLabel* messageField(QWidget* parent);
void showMessage(QLabel* label, const QString& text);
// What the user types into `entry` is kept in capitals, the cursor where it was.
void typeInCapitals(QLineEdit* entry);
// What the user types into `entry` begins each word with a capital; the
// other letters stay as typed.
void typeWordsCapitalised(QLineEdit* entry);
QString withWordsCapitalised(const QString& text);
// OK (the default) and Cancel, wired to accept and reject.
QDialogButtonBox* okCancel(QDialog* dialog);

}  // namespace vlk::ui
