/*
 * Drives the dialogs for rights, operators, passwords and log-ins through their own widgets and
 * compares what they show with what AccessControl has stored. Each test builds an Installation of
 * its own, with BOSS logged in and CLERK as a level-2 user, and brings the current user to the
 * level it needs. A modal dialog blocks its caller, so its answers must be prepared before the
 * click that opens it: onNextModal handles one dialog through a timer, and Script handles a series
 * through the modal driver. The steps write their findings into the test's local variables, which
 * are checked once the dialog has closed.
 */
#include "main/ui/accessdialogs.h"

#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "ui/procedurewindow.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

using vlk::AccessControl;
using vlk::AccessResult;
using namespace vlk::ui;
using namespace vlk::main;

namespace {

// The texts the program shows, word for word.
const QString kNotPermitted = QStringLiteral("Access Restricted! Only the super user or a level-3 user may do this.");
const QString kLastAdministrator = QStringLiteral(
    "This would leave nobody who can maintain the users: keep at least one level-3 user.");
const QString kOwnLogin =
    QStringLiteral("You are logged in as this operator. Log on again as another level-3 user to delete it.");
const QString kWrongPassword = QStringLiteral("The old password is wrong.");
const QString kShortPassword = QStringLiteral("A password needs at least 8 characters.");

// A fresh program database in its own folder, with the cheapest password
// hashing libsodium allows so the tests stay quick. BOSS is the super user
// (level 3) and is logged in; CLERK is a level-2 user.
struct Installation {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // access control goes before the database and the database before its folder.
    vlk::test::TempDir dir{"access"};
    std::unique_ptr<vlk::Database> db;
    std::unique_ptr<AccessControl> access;

    // Ends the whole program with qFatal if the set-up fails. A QCOMPARE would only leave the
    // constructor, and the test would go on without its users.
    Installation()
    {
        vlk::DatabasePaths paths;
        paths.data = dir.path() / "data.db";
        paths.program = dir.path() / "program.db";
        std::string error;
        db = vlk::Database::open(paths, vlk::OpenMode::CreateData, &error);
        if (!db) qFatal("database: %s", error.c_str());
        access = another("pc1");
        // The conditions run from left to right and stop at the first failure, so BOSS is created,
        // logs in and then creates CLERK.
        if (access->createFirstUser("BOSS", "Owner", "root password") != AccessResult::Ok ||
            access->logIn("BOSS", "root password") != AccessResult::Ok ||
            access->createUser("CLERK", "Clerk", 2, "clerk pw") != AccessResult::Ok)
            qFatal("users could not be set up");
    }

    // A second program on the same installation.
    std::unique_ptr<AccessControl> another(const char* machine)
    {
        vlk::AccessOptions options;
        options.opsLimit = 1;     // crypto_pwhash_OPSLIMIT_MIN
        options.memLimit = 8192;  // crypto_pwhash_MEMLIMIT_MIN
        options.machine = machine;
        options.processId = 1;
        // Uses this installation's database, so the result must not outlive the installation. The
        // process number is the same for each, which leaves the machine name to tell the programs
        // apart.
        return std::make_unique<AccessControl>(*db, "BOSS", options);
    }
};

// A click in code runs the dialog's handlers before it returns, so the outcome can be read on the
// next line.
void clickOk(QDialogButtonBox* buttons)
{
    buttons->button(QDialogButtonBox::Ok)->click();
}

// Runs `step` on the modal dialog that the next call opens; whatever the
// step leaves open is closed, so a failed expectation cannot hang the test.
void onNextModal(std::function<void(QWidget*)> step)
{
    // The timer fires only when an event loop runs, here the one of the modal dialog that opens
    // next. It must therefore be set before the call that opens the dialog.
    QTimer::singleShot(0, [step] {
        // Is null when no modal dialog is open, and the step gets that null, so each step has to
        // test its argument.
        QWidget* modal = QApplication::activeModalWidget();
        step(modal);
        // The step may have closed the dialog itself, by OK for instance.
        if (modal && modal->isVisible()) modal->close();
    });
}

// An empty cell has no item and reads as empty text, so a comparison fails instead of crashing.
QString cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// Compares the first column exactly, upper and lower case included, and gives -1 when the login is
// not listed.
int rowOf(const QTableWidget* table, const QString& login)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (cell(table, row, 0) == login) return row;
    return -1;
}

// The browse's modal dialogs answered in order by the steps of a script.
struct Script {
    // One step for each dialog, taken from the front. A dialog that opens when no step is left is
    // simply rejected.
    std::deque<std::function<void(QDialog&)>> steps;
    void attach(OperatorBrowseDialog&)
    {
        // The driver keeps a pointer to this Script, so it must not be called after the Script is
        // gone; cleanup() removes it after each test.
        vlk::ui::setModalDriver([this](QDialog& dialog) {
            if (!steps.empty()) {
                auto step = steps.front();
                // The step leaves the queue before it runs, so a dialog opened from within it
                // would get the following step and not the same one again.
                steps.pop_front();
                step(dialog);
            }
            // Rejects what the step left open, a refused form for example, so that the click that
            // opened it can return.
            if (dialog.isVisible()) dialog.reject();
        });
    }
};

void fillForm(QDialog& dialog, const QString& login, const QString& name, int level, const QString& password)
{
    // The cast to a reference throws if another kind of dialog has opened, so a wrong dialog
    // cannot pass unnoticed.
    auto& form = dynamic_cast<OperatorFormDialog&>(dialog);
    form.loginEdit()->setText(login);
    form.nameEdit()->setText(name);
    form.levelEdit()->setValue(level);
    form.passwordEdit()->setText(password);
    // Repeats the same password, so the rule that both entries must match never causes a refusal
    // here.
    form.repeatEdit()->setText(password);
    clickOk(form.buttons());
}

}  // namespace

// Qt Test runs each private slot as one test, except cleanup(), which it calls after each of them.
class AccessDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // Takes away the driver of the test that just ended, which points to that test's own
        // Script.
        vlk::ui::setModalDriver({});
    }

    void rightsEditorIsRefusedBelowLevel3()
    {
        Installation inst;
        QCOMPARE(inst.access->logIn("CLERK", "clerk pw"), AccessResult::Ok);

        QString title;
        QString text;
        bool editorOpened = false;
        // A message box gives its title and text. Any other modal dialog would be the editor,
        // which must not open for a level-2 user.
        onNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                title = box->windowTitle();
                text = box->text();
            } else {
                editorOpened = modal != nullptr;
            }
        });
        QVERIFY(!RightsEditorDialog::openRightsEditor(*inst.access, "Main", "Access||BrowseOpr", nullptr));
        QVERIFY(!editorOpened);
        QCOMPARE(title, QStringLiteral("Access Restricted!"));
        QCOMPARE(text, kNotPermitted);
        QVERIFY(text.startsWith(QStringLiteral("Access Restricted!")));

        // Opened anyway, the editor shows AccessControl's refusal and has nothing to store.
        RightsEditorDialog editor(*inst.access, "Main", "Access||BrowseOpr");
        editor.show();
        QCOMPARE(editor.table()->rowCount(), 0);
        QVERIFY(editor.messageLabel()->isVisibleTo(&editor));
        QCOMPARE(editor.messageLabel()->text(), kNotPermitted);
        QVERIFY(!editor.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
        // AccessControl refuses by itself as well, so the protection does not depend on the
        // dialogs.
        QCOMPARE(inst.access->setRights("Main", "CLERK", "000"), AccessResult::NotPermitted);
    }

    void rightsEditorChecksAgainWhenStoring()
    {
        // Opened by the super user, stored after someone else has logged on.
        Installation inst;
        RightsEditorDialog editor(*inst.access, "Main", "Access||BrowseOpr");
        editor.show();
        const int row = editor.rowOf("CLERK");
        QVERIFY(row >= 0);
        // Unticks Access while BOSS is still logged in, so there is a real change to store.
        editor.table()->item(row, editor.columnOf(1))->setCheckState(Qt::Unchecked);
        // Changes the current user of the same AccessControl that the open editor works with.
        QCOMPARE(inst.access->logIn("CLERK", "clerk pw"), AccessResult::Ok);
        clickOk(editor.buttons());
        QVERIFY(editor.isVisible());
        // The message names CLERK as the user whose rights failed, which is the row that was
        // changed and not the person now logged in.
        QCOMPARE(editor.messageLabel()->text(), QStringLiteral("The rights were not stored (CLERK). ") +
                                                    kNotPermitted);
        // Still the default of all three rights, so nothing of the refused change was written.
        QCOMPARE(inst.access->rightsFor("Main", "Access||BrowseOpr"), std::string("111"));
    }

    // A window's rights open showing its caption and every control's
    // column, without a scroll to the side.
    void theRightsEditorOpensShowingItsCaptionAndEveryColumn()
    {
        Installation inst;
        RightsEditorDialog editor(*inst.access, "BrwMasterAnimalRecords",
                                  "Access|InsertBtn|ChangeBtn|DeleteBtn|CompBtn|PrintBtn|ExportBtn|HistoryBtn");
        editor.show();
        // Widths and scroll bars are settled only once the window is really shown, so the
        // measuring waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY2(editor.width() >= captionWidth(editor), qPrintable(QString::number(editor.width())));
        QTableWidget* table = editor.table();
        // Eight controls in the list, plus the login and the name.
        QCOMPARE(table->columnCount(), 10);
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        // The header's size hint is the width its text needs, so a narrower column would cut the
        // control's name.
        for (int c = 0; c < table->columnCount(); ++c)
            QVERIFY2(table->columnWidth(c) >= table->horizontalHeader()->sectionSizeHint(c), qPrintable(QString::number(c)));
        QVERIFY(vlk::test::screenshot(editor, "rights-editor.png"));
    }

    void superUserSetsTheRightsOfMain()
    {
        Installation inst;
        QCOMPARE(inst.access->createUser("OPER", "Operator", 1, "oper password"), AccessResult::Ok);
        // Position 2 has no control in the frame's list: it must survive the editor.
        QCOMPARE(inst.access->setRights("Main", "OPER", "101"), AccessResult::Ok);

        QStringList headers;
        int columnOfEmpty = 0;
        bool operBrowseTicked = false;
        bool clerkAccessTicked = false;
        onNextModal([&](QWidget* modal) {
            // If something else opens, the step returns and the variables keep their starting
            // values, so the checks after the call fail.
            auto* editor = dynamic_cast<RightsEditorDialog*>(modal);
            if (!editor) return;
            QTableWidget* table = editor->table();
            for (int c = 0; c < table->columnCount(); ++c) headers << table->horizontalHeaderItem(c)->text();
            // The rights are one digit for each control, counted from 1 in the order of the list.
            // The empty name between the two bars is position 2, which gets no column, so -1 is
            // expected.
            columnOfEmpty = editor->columnOf(2);
            // The lower-case login finds the row of CLERK, so the editor's search takes no notice
            // of case.
            const int clerk = editor->rowOf("clerk");
            const int oper = editor->rowOf("OPER");
            if (clerk < 0 || oper < 0) return;
            operBrowseTicked = table->item(oper, editor->columnOf(3))->checkState() == Qt::Checked;
            clerkAccessTicked = table->item(clerk, editor->columnOf(1))->checkState() == Qt::Checked;
            // CLERK has nothing stored and starts from the default 111, so clearing position 3
            // must give 110.
            table->item(clerk, editor->columnOf(3))->setCheckState(Qt::Unchecked);
            // OPER starts from 101, so clearing position 1 must give 001; the 0 at position 2 has
            // no tick and is carried through.
            table->item(oper, editor->columnOf(1))->setCheckState(Qt::Unchecked);
            clickOk(editor->buttons());
        });
        QVERIFY(RightsEditorDialog::openRightsEditor(*inst.access, "Main", "Access||BrowseOpr", nullptr));
        QCOMPARE(headers, (QStringList{"Login", "Name", "Access", "BrowseOpr"}));
        QCOMPARE(columnOfEmpty, -1);
        QVERIFY(operBrowseTicked);
        QVERIFY(clerkAccessTicked);

        std::string stored;
        QCOMPARE(inst.access->storedRights("Main", "CLERK", stored), AccessResult::Ok);
        QCOMPARE(stored, std::string("110"));
        QCOMPARE(inst.access->storedRights("Main", "OPER", stored), AccessResult::Ok);
        QCOMPARE(stored, std::string("001"));
        // An untouched user keeps the default rather than a stored copy of it.
        QCOMPARE(inst.access->storedRights("Main", "BOSS", stored), AccessResult::Ok);
        QCOMPARE(stored, std::string());

        // Logging in as each user shows that the stored digits are also the rights that user
        // really gets.
        QCOMPARE(inst.access->logIn("CLERK", "clerk pw"), AccessResult::Ok);
        QCOMPARE(inst.access->rightsFor("Main", "Access||BrowseOpr"), std::string("110"));
        QCOMPARE(inst.access->logIn("OPER", "oper password"), AccessResult::Ok);
        QCOMPARE(inst.access->rightsFor("Main", "Access||BrowseOpr"), std::string("001"));
    }

    // The super user and every level-3 user hold each right whatever is
    // stored: the editor shows their ticks set and closed to a click, and a
    // tick cleared on their row in code is never stored.
    void aSupervisorsTicksCannotBeCleared()
    {
        Installation inst;
        // A second level-3 user beside the super user, to show that the level counts and not only
        // the super user's login.
        QCOMPARE(inst.access->createUser("DEPUTY", "Deputy", 3, "deputy password"), AccessResult::Ok);
        RightsEditorDialog editor(*inst.access, "SelectFlockDataset", "Access|InsertBtn|EditBtn");
        editor.show();
        QTableWidget* table = editor.table();
        const int clerk = editor.rowOf("CLERK");
        QVERIFY(clerk >= 0);
        for (const char* login : {"BOSS", "DEPUTY"}) {
            const int row = editor.rowOf(login);
            QVERIFY(row >= 0);
            for (std::size_t position = 1; position <= 3; ++position) {
                QTableWidgetItem* tick = table->item(row, editor.columnOf(position));
                QCOMPARE(tick->checkState(), Qt::Checked);
                // The item is neither checkable nor enabled, which is what keeps a mouse click
                // from changing it.
                QVERIFY2(!(tick->flags() & (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled)), login);
                QVERIFY(!tick->toolTip().isEmpty());
                // These flags stop the user but not the code, so the tick does clear here. That
                // puts the storing to the test: it must skip the row whatever its ticks say.
                tick->setCheckState(Qt::Unchecked);
            }
            QVERIFY(!cell(table, row, 1).isEmpty());
        }
        QTableWidgetItem* clerkInsert = table->item(clerk, editor.columnOf(2));
        // The row of a level-2 user stays open to change, so the lock belongs to the level and not
        // to the whole table.
        QVERIFY(clerkInsert->flags() & Qt::ItemIsUserCheckable);
        clerkInsert->setCheckState(Qt::Unchecked);
        clickOk(editor.buttons());
        QVERIFY(!editor.isVisible());

        std::string stored;
        for (const char* login : {"BOSS", "DEPUTY"}) {
            QCOMPARE(inst.access->storedRights("SelectFlockDataset", login, stored), AccessResult::Ok);
            // Nothing is stored for either of them, as their rights do not come from stored
            // digits.
            QCOMPARE(stored, std::string());
        }
        QCOMPARE(inst.access->storedRights("SelectFlockDataset", "CLERK", stored), AccessResult::Ok);
        // Only position 2, InsertBtn, was cleared for CLERK.
        QCOMPARE(stored, std::string("101"));
    }

    void operatorsAreMaintainedThroughTheBrowse()
    {
        Installation inst;
        OperatorBrowseDialog browse(*inst.access);
        Script script;
        // The driver must be in place before the first button is clicked, or the dialog would wait
        // for a person.
        script.attach(browse);
        browse.show();
        QCOMPARE(browse.table()->rowCount(), 2);

        QString levelPrompt;
        script.steps.push_back([&levelPrompt](QDialog& d) {
            // The level's box takes 1 to 3 alone; its prompt says so, as it drops a 9.
            auto& form = dynamic_cast<OperatorFormDialog&>(d);
            for (QLabel* label : form.findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("Le&vel"))) levelPrompt = label->text();
            fillForm(d, "TEMP", "Temporary", 1, "temp password");
        });
        browse.insertButton()->click();
        QCOMPARE(levelPrompt, QStringLiteral("Le&vel (1 to 3):"));
        QCOMPARE(browse.table()->rowCount(), 3);
        // The browse moves its selection to the operator just added.
        QCOMPARE(browse.selectedLogin(), QStringLiteral("TEMP"));

        bool stayedOpen = false;
        QString refusal;
        bool passwordCleared = false;
        script.steps.push_back([&](QDialog& d) {
            // The same login in lower case, which must count as taken because logins are compared
            // without regard to case.
            fillForm(d, "temp", "Again", 1, "x password");
            auto& form = dynamic_cast<OperatorFormDialog&>(d);
            // fillForm has already clicked OK, so a form that is still visible was refused. The
            // findings are read now, before the driver rejects the form.
            stayedOpen = form.isVisible();
            refusal = form.messageLabel()->text();
            passwordCleared = form.passwordEdit()->text().isEmpty() && form.repeatEdit()->text().isEmpty();
        });
        browse.insertButton()->click();
        QVERIFY(stayedOpen);
        QCOMPARE(refusal, QStringLiteral("A user with this login already exists."));
        QVERIFY(passwordCleared);
        QCOMPARE(browse.table()->rowCount(), 3);

        script.steps.push_back([&](QDialog& d) {
            // Seven characters, one fewer than the shortest password allowed.
            fillForm(d, "SHORT", "Short", 1, "1234567");
            auto& form = dynamic_cast<OperatorFormDialog&>(d);
            stayedOpen = form.isVisible();
            refusal = form.messageLabel()->text();
            form.reject();
        });
        browse.insertButton()->click();
        QVERIFY(stayedOpen);
        QCOMPARE(refusal, kShortPassword);
        QCOMPARE(browse.table()->rowCount(), 3);

        bool loginLocked = false;
        script.steps.push_back([&](QDialog& d) {
            auto& form = dynamic_cast<OperatorFormDialog&>(d);
            // A change may alter the name and level but not the login, by which the user is known.
            loginLocked = form.loginEdit()->isReadOnly() && form.loginEdit()->text() == "TEMP";
            form.nameEdit()->setText("Seasonal");
            // TEMP now counts as a level-3 user, so it could maintain the users in place of BOSS
            // until it is deleted further down.
            form.levelEdit()->setValue(3);
            clickOk(form.buttons());
        });
        QVERIFY(browse.selectLogin("TEMP"));
        browse.changeButton()->click();
        QVERIFY(loginLocked);
        const int row = rowOf(browse.table(), "TEMP");
        QCOMPARE(cell(browse.table(), row, 0), QStringLiteral("TEMP"));
        QCOMPARE(cell(browse.table(), row, 1), QStringLiteral("Seasonal"));
        QCOMPARE(cell(browse.table(), row, 2), QStringLiteral("3"));

        // The password button opens the same kind of form, for TEMP, which is still selected.
        script.steps.push_back([](QDialog& d) {
            auto& form = dynamic_cast<OperatorFormDialog&>(d);
            form.passwordEdit()->setText("fresh pw");
            form.repeatEdit()->setText("fresh pw");
            clickOk(form.buttons());
        });
        browse.passwordButton()->click();
        // Logs in from a second program, which proves that the password was stored and leaves BOSS
        // logged in here for the steps that follow.
        QCOMPARE(inst.another("pc2")->logIn("TEMP", "fresh pw"), AccessResult::Ok);

        // No to the question keeps the operator.
        script.steps.push_back([](QDialog& d) { dynamic_cast<QMessageBox&>(d).button(QMessageBox::No)->click(); });
        // TEMP is still the selected row, both for this delete and for the next.
        browse.deleteButton()->click();
        QCOMPARE(browse.table()->rowCount(), 3);

        const auto yes = [](QDialog& d) { dynamic_cast<QMessageBox&>(d).button(QMessageBox::Yes)->click(); };
        script.steps.push_back(yes);
        browse.deleteButton()->click();
        QCOMPARE(browse.table()->rowCount(), 2);
        QVERIFY(!browse.messageLabel()->isVisibleTo(&browse));

        // The super user cannot delete the login it is logged in with, and
        // is told so without being asked first.
        QVERIFY(browse.selectLogin("BOSS"));
        // No step is waiting for this click, since the refusal must come in the browse's own
        // message label and not as a question.
        browse.deleteButton()->click();
        QCOMPARE(browse.table()->rowCount(), 2);
        QVERIFY(browse.messageLabel()->isVisibleTo(&browse));
        QCOMPARE(browse.messageLabel()->text(), kOwnLogin);
        // The refused delete must not have ended the session of BOSS either.
        QVERIFY(inst.access->loggedIn());

        // Lowering it, now the only level-3 user, would leave nobody to
        // maintain the users: refused in the form, which stays open.
        QString lowered;
        script.steps.push_back([&](QDialog& d) {
            auto& form = dynamic_cast<OperatorFormDialog&>(d);
            form.levelEdit()->setValue(1);
            clickOk(form.buttons());
            // Read while the form is open; if the change had been accepted the text would stay
            // empty and the comparison below would fail.
            lowered = form.isVisible() ? form.messageLabel()->text() : QString();
            form.reject();
        });
        browse.changeButton()->click();
        QCOMPARE(lowered, kLastAdministrator);
        // The list still shows level 3, so the refused change did not reach it.
        QCOMPARE(cell(browse.table(), rowOf(browse.table(), "BOSS"), 2), QStringLiteral("3"));
        // Each step was used, so each dialog the test expected did open.
        QVERIFY(script.steps.empty());
    }

    // A farmer's full name shows on one line in the list and whole in its form.
    void operatorsShowTheirFullNamesWhole()
    {
        Installation inst;
        const QString longName = QStringLiteral("Johannes Hendrik van der Merwe");
        QCOMPARE(inst.access->createUser("JH", longName.toStdString(), 1, "farm password"), AccessResult::Ok);
        OperatorBrowseDialog browse(*inst.access);
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QTableWidget* table = browse.table();
        const int row = rowOf(table, QStringLiteral("JH"));
        QVERIFY(row >= 0);
        QCOMPARE(cell(table, row, 1), longName);
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, hence the
        // cast. It gives the width the cells need, so a narrower column would cut a name short.
        for (int c = 0; c < table->columnCount(); ++c)
            QVERIFY2(table->columnWidth(c) >= static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(c),
                     qPrintable(QString::number(c)));
        QVERIFY(!table->horizontalScrollBar()->isVisible());

        // The form gets the record directly, without the browse's change button, so it can be
        // shown without blocking the test.
        OperatorFormDialog form(*inst.access, OperatorFormDialog::Mode::Change,
                                {"JH", longName.toStdString(), 1}, &browse);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Measures the name in the field's own font, so the check holds whatever font the platform
        // uses.
        QVERIFY2(form.nameEdit()->width() >= form.nameEdit()->fontMetrics().horizontalAdvance(longName),
                 qPrintable(QString::number(form.nameEdit()->width())));
    }

    void operatorBrowseRefusesALevel2User()
    {
        Installation inst;
        QCOMPARE(inst.access->logIn("CLERK", "clerk pw"), AccessResult::Ok);
        OperatorBrowseDialog browse(*inst.access);
        Script script;
        script.attach(browse);
        browse.show();
        // A level-2 user sees no operators at all, only the reason.
        QCOMPARE(browse.table()->rowCount(), 0);
        QCOMPARE(browse.messageLabel()->text(), kNotPermitted);

        QString refusal;
        // The insert button still opens the form for this user, and the refusal comes when the
        // form tries to store.
        script.steps.push_back([&](QDialog& d) {
            fillForm(d, "SNEAK", "Sneak", 3, "sneak pw");
            refusal = dynamic_cast<OperatorFormDialog&>(d).messageLabel()->text();
        });
        browse.insertButton()->click();
        QCOMPARE(refusal, kNotPermitted);
        // The log-in fails, so the refused insert left no user behind.
        QCOMPARE(inst.another("pc2")->logIn("SNEAK", "sneak pw"), AccessResult::Refused);
    }

    void passwordChangeNeedsTheOldPassword()
    {
        Installation inst;
        ChangePasswordDialog dialog(*inst.access);
        dialog.show();
        struct Attempt {
            const char* oldPassword;
            const char* newPassword;
            const char* repeat;
            QString message;
        };
        // Each row breaks one rule at a time: the last three give the right old password, so it
        // cannot be what stops them. The second differs only in the case of its last letter, and
        // 1234567 is one character short.
        const Attempt refused[] = {
            {"wrong", "new password", "new password", kWrongPassword},
            {"root password", "new password", "new passworD", QStringLiteral("The passwords do not match. Enter them again.")},
            {"root password", "", "", kShortPassword},
            {"root password", "1234567", "1234567", kShortPassword},
        };
        for (const Attempt& a : refused) {
            dialog.oldEdit()->setText(a.oldPassword);
            dialog.newEdit()->setText(a.newPassword);
            dialog.repeatEdit()->setText(a.repeat);
            clickOk(dialog.buttons());
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.messageLabel()->text(), a.message);
            // All three fields are emptied after a refusal, so every attempt has to fill them
            // again.
            QVERIFY(dialog.oldEdit()->text().isEmpty() && dialog.newEdit()->text().isEmpty() &&
                    dialog.repeatEdit()->text().isEmpty());
        }
        dialog.oldEdit()->setText("root password");
        dialog.newEdit()->setText("new password");
        dialog.repeatEdit()->setText("new password");
        clickOk(dialog.buttons());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // Logs out first, so that the two log-ins below start with nobody logged in.
        inst.access->logOut();
        // The old password must stop working, not merely be joined by the new one.
        QCOMPARE(inst.access->logIn("BOSS", "root password"), AccessResult::Refused);
        QCOMPARE(inst.access->logIn("BOSS", "new password"), AccessResult::Ok);
    }

    void logOnAgainKeepsTheUserUntilTheNewLogInSucceeds()
    {
        Installation inst;
        // Reads the sessions afresh at each call, so it shows what is recorded at that moment and
        // not only who this program thinks is logged in.
        const auto sessionLogins = [&] {
            QStringList logins;
            const std::vector<vlk::SessionInfo> sessions = inst.access->loggedOnUsers().value();
            for (const vlk::SessionInfo& s : sessions) logins << QString::fromStdString(s.login);
            return logins;
        };
        {
            // The block ends the first dialog before a second one is made on the same
            // AccessControl.
            LogOnAgainDialog dialog(*inst.access);
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Logon Again"));
            dialog.loginEdit()->setText("CLERK");
            dialog.passwordEdit()->setText("wrong");
            clickOk(dialog.buttons());
            QVERIFY(dialog.isVisible());
            // A failed attempt must not log BOSS out, or cancelling would leave the program
            // without a user.
            QCOMPARE(inst.access->currentLogin(), std::string("BOSS"));
            dialog.buttons()->button(QDialogButtonBox::Cancel)->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(inst.access->currentLogin(), std::string("BOSS"));
            // Just one session: the failed attempt neither ended the old one nor left a new one
            // behind.
            QCOMPARE(sessionLogins(), QStringList{"BOSS"});
        }
        LogOnAgainDialog dialog(*inst.access);
        dialog.show();
        dialog.loginEdit()->setText("CLERK");
        dialog.passwordEdit()->setText("clerk pw");
        clickOk(dialog.buttons());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(inst.access->currentLogin(), std::string("CLERK"));
        // The level changes with the login, so the rights that follow are those of CLERK.
        QCOMPARE(inst.access->currentLevel(), 2);
        // The previous session ended with the switch.
        QCOMPARE(sessionLogins(), QStringList{"CLERK"});
    }

    void loggedOnUsersListsEverySession()
    {
        Installation inst;
        // Held in a variable so that the second program and its session last until the list has
        // been read.
        auto second = inst.another("pc2");
        QCOMPARE(second->logIn("CLERK", "clerk pw"), AccessResult::Ok);
        LoggedOnUsersDialog dialog(*inst.access);
        dialog.show();
        QTableWidget* table = dialog.table();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(cell(table, 0, 0), QStringLiteral("BOSS"));
        QCOMPARE(cell(table, 0, 1), QStringLiteral("pc1"));
        QCOMPARE(cell(table, 1, 0), QStringLiteral("CLERK"));
        QCOMPARE(cell(table, 1, 1), QStringLiteral("pc2"));
        // Reads the time back in the format it is shown in; a cell in any other format gives an
        // invalid date.
        const QDateTime started = QDateTime::fromString(cell(table, 1, 2), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QVERIFY(started.isValid());
        // Allows a minute either way, enough for a slow run but not for a start time that is off
        // by an hour.
        QVERIFY(qAbs(started.secsTo(QDateTime::currentDateTime())) < 60);
        // Every column shows whole, without a scroll to the side.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // As in the operator list, the cast reaches the public size hint, and each column must be
        // at least as wide as its cells need.
        for (int c = 0; c < table->columnCount(); ++c)
            QVERIFY2(table->columnWidth(c) >= static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(c),
                     qPrintable(QString::number(c)));
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        // The message is for failures only and stays hidden when the sessions could be read.
        QVERIFY(!dialog.message()->isVisible());
    }

    // Sessions that cannot be read are said, not listed as nobody logged on.
    void loggedOnUsersThatCannotBeReadAreSaid()
    {
        Installation inst;
        // The session table belongs to the program database, which is addressed as prg here. With
        // it gone the reading fails while the log-in of BOSS stays as it was.
        QCOMPARE(inst.db->exec("DROP TABLE prg.ac_sessions"), 0);
        LoggedOnUsersDialog dialog(*inst.access);
        dialog.show();
        // The empty table alone would look as if nobody were logged on, so the message must be
        // there with it.
        QCOMPARE(dialog.table()->rowCount(), 0);
        QVERIFY(dialog.message()->isVisible());
        QCOMPARE(dialog.message()->text(), QString::fromStdString(inst.access->storageFailureText()));
        QVERIFY2(dialog.message()->text().contains(QStringLiteral("no such table")), qPrintable(dialog.message()->text()));
    }
};

// The moc output is included at the end because the Q_OBJECT class is defined in this source file
// and not in a header; its code needs the full class above it.
VLK_QTEST_MAIN(AccessDialogsTest)
#include "accessdialogs_test.moc"
