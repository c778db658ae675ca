/*
 * Drives the login, first-user and server-password dialogs through their own widgets, then checks
 * both what the dialog shows and what AccessControl reports. Each test that needs accounts builds
 * its own LoginInstallation, so no user, failed attempt or clock value carries over from one test
 * to the next. The usual path is to fill the fields, press a button, then read the dialog's
 * visibility, result and message. Buttons are clicked directly on a shown dialog instead of
 * through exec(), so no nested event loop runs and results can be checked on the next line.
 */
#include "main/ui/logindialog.h"

#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using vlk::AccessControl;
using vlk::main::FirstUserDialog;
using vlk::main::LoginDialog;

namespace {

// A fresh program database in its own folder, with the cheapest password
// hashing libsodium allows so the tests stay quick.
struct LoginInstallation {
    // Member order matters: destruction runs in reverse, so access goes before the database it was
    // built on, and the database goes before the folder that holds its files.
    vlk::test::TempDir dir{"login"};
    std::unique_ptr<vlk::Database> db;
    std::unique_ptr<AccessControl> access;
    // The time AccessControl sees. It stands still unless a test adds to it, so waiting periods
    // can be tested exactly and without sleeping.
    std::int64_t now = 1'000'000;

    LoginInstallation()
    {
        vlk::DatabasePaths paths;
        paths.data = dir.path() / "data.db";
        paths.program = dir.path() / "program.db";
        std::string error;
        db = vlk::Database::open(paths, vlk::OpenMode::CreateData, &error);
        // qFatal ends the whole run, because no test could continue without a database and a
        // constructor has no result to return.
        if (!db) qFatal("database: %s", error.c_str());
        vlk::AccessOptions options;
        options.opsLimit = 1;     // crypto_pwhash_OPSLIMIT_MIN
        options.memLimit = 8192;  // crypto_pwhash_MEMLIMIT_MIN
        options.machine = "pc1";
        options.processId = 1;
        // The lambda reads now through this, so the object must stay where it was constructed for
        // as long as access is in use.
        options.clock = [this] { return now; };
        access = std::make_unique<AccessControl>(*db, "BOSS", options);
    }
};

// Shows the dialog first, because a later isVisible() check would prove nothing on a dialog that
// was never shown. click() runs the connected slots before it returns, so callers can check the
// outcome at once.
void clickOk(QDialog& dialog, QDialogButtonBox* buttons)
{
    dialog.show();
    buttons->button(QDialogButtonBox::Ok)->click();
}

}  // namespace

class LoginDialogTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void logInRefusesAndLetsTheUserTryAgain()
    {
        LoginInstallation inst;
        QCOMPARE(inst.access->createFirstUser("BOSS", "Owner", "root password"), vlk::AccessResult::Ok);
        LoginDialog dialog(*inst.access);
        dialog.show();

        // A wrong password and an unknown login get the same refusal.
        for (const char* login : {"BOSS", "NOBODY"}) {
            dialog.loginEdit()->setText(login);
            dialog.passwordEdit()->setText("wrong");
            clickOk(dialog, dialog.buttons());
            QVERIFY(dialog.isVisible());
            // Rejected is also the result of a dialog that has not finished, so the visibility
            // check above is what proves that the refusal left it open.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!inst.access->loggedIn());
            QVERIFY(dialog.messageLabel()->isVisibleTo(&dialog));
            QCOMPARE(dialog.messageLabel()->text(), QStringLiteral("Login refused: unknown login or wrong password."));
            QCOMPARE(dialog.messageLabel()->textFormat(), Qt::PlainText);
            QVERIFY(dialog.passwordEdit()->text().isEmpty());
            QCOMPARE(dialog.loginEdit()->text(), QString::fromLatin1(login));
        }

        // Enter in the password field presses OK; logins ignore case.
        dialog.loginEdit()->setText("boss");
        dialog.passwordEdit()->setText("root password");
        QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(inst.access->loggedIn());
        // The login was typed as "boss", but the session reports it in the spelling it was created
        // with.
        QCOMPARE(QString::fromStdString(inst.access->currentLogin()), QStringLiteral("BOSS"));
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
    }

    void repeatedFailuresSayHowLongToWait()
    {
        LoginInstallation inst;
        QCOMPARE(inst.access->createFirstUser("BOSS", "Owner", "root password"), vlk::AccessResult::Ok);
        LoginDialog dialog(*inst.access);
        dialog.show();
        // Runs kFreeAttempts + 1 times. With a value of 3, for example, passes 0 to 2 would send a
        // wrong password and pass 3 the right one. That last pass must still be refused, which
        // shows that the wait applies even to a correct password.
        for (int i = 0; i <= AccessControl::kFreeAttempts; ++i) {
            dialog.loginEdit()->setText("BOSS");
            dialog.passwordEdit()->setText(i < AccessControl::kFreeAttempts ? "wrong" : "root password");
            clickOk(dialog, dialog.buttons());
        }
        QVERIFY(dialog.isVisible());
        QVERIFY(!inst.access->loggedIn());
        QCOMPARE(dialog.messageLabel()->text(),
                 QStringLiteral("Too many failed log-ins with this login. Try again in 5 seconds."));
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        // The dialog grows for the message: the fields keep their height and
        // every line of the message shows.
        QCoreApplication::processEvents();
        // A layout short of space would squeeze the fields below their size hint.
        for (const QLineEdit* field : {dialog.loginEdit(), dialog.passwordEdit()})
            QCOMPARE(field->height(), field->sizeHint().height());
        // heightForWidth() gives the height the wrapped text needs at the label's present width; a
        // smaller label would cut lines off.
        const QLabel* message = dialog.messageLabel();
        QVERIFY2(message->height() >= message->heightForWidth(message->width()),
                 qPrintable(QStringLiteral("%1 px for %2 px").arg(message->height()).arg(message->heightForWidth(message->width()))));

        // Moves the clock from 1000000 to 1000005, exactly the announced wait, so the login must
        // work as soon as the fifth second is reached.
        inst.now += 5;
        // Only the password is entered again: a refusal empties that field but keeps the login.
        dialog.passwordEdit()->setText("root password");
        clickOk(dialog, dialog.buttons());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(inst.access->loggedIn());
    }

    void cancelRejectsWithoutLoggingIn()
    {
        LoginInstallation inst;
        QCOMPARE(inst.access->createFirstUser("BOSS", "Owner", "root password"), vlk::AccessResult::Ok);
        LoginDialog dialog(*inst.access);
        dialog.setLogin("BOSS");
        dialog.show();
        // The password is the right one, so only the Cancel button can explain why nobody is
        // logged in.
        dialog.passwordEdit()->setText("root password");
        dialog.buttons()->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!inst.access->loggedIn());
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
    }

    // QtTest runs this before the test of the same name and then calls that test once per row. The
    // column names must match the QFETCH names there.
    void firstUserRefusesShortAndMismatchedPasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        // Nine characters each, so length is no issue; the two differ only in the case of the last
        // letter.
        QTest::newRow("mismatch") << "secret pw" << "secret pW" << "The passwords do not match. Enter them again.";
        QTest::newRow("repeat missing") << "secret pw" << "" << "The passwords do not match. Enter them again.";
        const char* tooShort = "A password needs at least 8 characters.";
        // Two empty fields match each other, so the length rule is the one that answers.
        QTest::newRow("both empty") << "" << "" << tooShort;
        QTest::newRow("one character") << "1" << "1" << tooShort;
        // One character below the minimum of 8, which pins the boundary.
        QTest::newRow("seven characters") << "1234567" << "1234567" << tooShort;
    }
    void firstUserRefusesShortAndMismatchedPasswords()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        LoginInstallation inst;
        FirstUserDialog dialog(*inst.access);
        dialog.loginEdit()->setText("BOSS");
        dialog.nameEdit()->setText("Owner");
        dialog.passwordEdit()->setText(password);
        dialog.repeatEdit()->setText(repeat);
        clickOk(dialog, dialog.buttons());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.messageLabel()->text(), message);
        QVERIFY(!inst.access->hasUsers());
        // Both fields are typed again, so neither keeps the password.
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        QVERIFY(dialog.repeatEdit()->text().isEmpty());
    }

    void firstUserRefusesALoginAccessControlRejects()
    {
        LoginInstallation inst;
        FirstUserDialog dialog(*inst.access);
        // Five characters, well within 1 to 12, so the leading space is what gets refused. The
        // passwords match and are long enough, which keeps their checks out of the way.
        dialog.loginEdit()->setText(" lead");
        dialog.passwordEdit()->setText("secret pw");
        dialog.repeatEdit()->setText("secret pw");
        clickOk(dialog, dialog.buttons());
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.messageLabel()->text().startsWith(QStringLiteral("Enter a login of 1 to 12 characters")));
        QVERIFY(!inst.access->hasUsers());
    }

    void firstUserCreatesTheAdministrator()
    {
        LoginInstallation inst;
        FirstUserDialog dialog(*inst.access);
        dialog.loginEdit()->setText("BOSS");
        dialog.nameEdit()->setText("Owner");
        dialog.passwordEdit()->setText("root password");
        dialog.repeatEdit()->setText("root password");
        clickOk(dialog, dialog.buttons());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.createdLogin(), QStringLiteral("BOSS"));
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        QVERIFY(dialog.repeatEdit()->text().isEmpty());
        QVERIFY(inst.access->hasUsers());
        QVERIFY(!inst.access->loggedIn());  // logging in is the LoginDialog's job

        // Logging in proves that the stored account works with the typed password, and the level
        // can then be read from the session.
        QCOMPARE(inst.access->logIn("BOSS", "root password"), vlk::AccessResult::Ok);
        QCOMPARE(inst.access->currentLevel(), AccessControl::kSupervisorLevel);
    }

    // The server's password is handed over once and kept in no field.
    void serverPasswordIsAskedUnseenAndHandedOverOnce()
    {
        vlk::main::ServerPasswordDialog dialog(QStringLiteral("The server asks for a password.\rThe password of vlk on db1:"));
        dialog.show();
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        // The field is still empty here: OK must keep the dialog open and show a message.
        dialog.buttons()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.messageLabel()->isVisible());
        dialog.passwordEdit()->setText(QStringLiteral("s3cret pw"));
        dialog.buttons()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        // The field is already empty, so the dialog holds the password itself until the first call
        // takes it. The second call must return an empty string.
        QCOMPARE(dialog.takePassword(), std::string("s3cret pw"));
        QCOMPARE(dialog.takePassword(), std::string());

        vlk::main::ServerPasswordDialog cancelled(QStringLiteral("?"));
        cancelled.show();
        // Text is entered before cancelling, so the empty result below shows that Cancel discards
        // it.
        cancelled.passwordEdit()->setText(QStringLiteral("typed"));
        cancelled.buttons()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        QVERIFY(cancelled.passwordEdit()->text().isEmpty());
        QCOMPARE(cancelled.takePassword(), std::string());
    }

    void passwordFieldsHideTheirText()
    {
        LoginInstallation inst;
        LoginDialog login(*inst.access);
        FirstUserDialog first(*inst.access);
        QCOMPARE(login.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(first.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(first.repeatEdit()->echoMode(), QLineEdit::Password);
        // The login stays readable, so hiding applies to the password fields alone.
        QCOMPARE(login.loginEdit()->echoMode(), QLineEdit::Normal);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it;
// without that its meta-object code would be missing at link time.
VLK_QTEST_MAIN(LoginDialogTest)
#include "logindialog_test.moc"
