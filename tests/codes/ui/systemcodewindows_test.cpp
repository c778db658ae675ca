// The system codes' browse and form on a new installation's data set, opened
// as the frame opens them (by procedure name), driven as the user would.
#include "codes/ui/systemcodewindows.h"

#include "codes/systemcodes.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/qtprocedurehost.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/systemcodemember.h"
#include "ui/browseview.h"
#include "ui/procedureregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

using Host = test::QtProcedureHost;

}  // namespace

// Each test gets a data set of its own: init() builds set_, cleanup() drops it, and ctx() and
// port() reach into it, so they are usable only in between. A test opens the browse, registers a
// lambda that will work the form, and only then calls run(), which opens that form. The records
// are afterwards read straight from the tables, so what was stored is checked and not just what
// the windows show.
class SystemCodeWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }
    // Gives 0 when no record has this category and code; the last check of the delete relies on
    // that.
    std::int64_t rowidOf(const char* category, const char* code)
    {
        return test::systemCodeRowid(ctx(), category, code);
    }
    // The registry is a local one, filled for this call, so the test depends on no other
    // registration. An unregistered name or a window of another type comes back as null, which the
    // callers check first.
    std::unique_ptr<MaintenanceBrowse> openFromTheMenu()
    {
        ProcedureRegistry registry;
        codes::registerSystemCodeProcedures(registry);
        const auto* factory = registry.window(QStringLiteral("BrwSystemCodes"));
        if (!factory) return nullptr;
        Host host(ctx());
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(host, QString())));
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("systemcodes"); }
    // QtTest calls this after a failed test too, so the driver is cleared first: a lambda left
    // waiting must not act on the next test's form. The data set goes last.
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // Insert refuses a category outside the list with its warning, then
    // stores 5 as 005 with the next number; Edit keeps the number and, with
    // the breed rubbed out, the stored breed; Delete of
    // an unused code asks and removes it.
    void insertChangeAndDelete()
    {
        auto browse = openFromTheMenu();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse System Code Records"));
        QVERIFY(browse->model().rowCount() > 0);
        QVERIFY(browse->printButton()->isEnabled());

        // The lambda does not run here. It waits until run(Request::Insert) below opens the form,
        // which is why the highest number can still be read in between.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new System Code record"));
            QCOMPARE(form.comboBox(GDSCD::CATEGORY)->count(), 37);
            form.editor(GDSCD::CATEGORY)->setText(QStringLiteral("XYZ"));
            form.editor(GDSCD::BRDCODE)->setText(QStringLiteral("0"));
            form.editor(GDSCD::SYSCODE)->setText(QStringLiteral("5"));
            form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Fifth"));
            // A refusal leaves the form open with its entries, so below only the category has to
            // be corrected.
            form.okButton()->click();
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QStringLiteral("The System Code Category: XYZ is not valid"));
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Warning"));
            QCOMPARE(form.added(), 0);
            QVERIFY(form.description(GDSCD::CATEGORY)->text().isEmpty());

            form.editor(GDSCD::CATEGORY)->setText(QStringLiteral("COLC"));
            form.okButton()->click();
            // After a successful insert the form stays open for another record. Cancel ends the
            // series, and run() still reports Completed because a record was stored.
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        // Read before the insert, or the new record would itself be the highest. With the number
        // key set and no position yet, previous() lands on the last entry.
        std::uint16_t highest = 0;
        {
            auto alias = ctx().access<GDSCDE99>();
            alias->clear();
            alias->setOrder(GDSCDZ::SCNUMBERK);
            QCOMPARE(alias->previous(), 0);
            highest = alias.rec().SCNUMBER;
        }
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        const std::int64_t fifth = rowidOf("COLC", "005");
        QVERIFY(fifth != 0);
        // The change and the delete below act on the highlighted row, so the browse must stand on
        // the new record.
        QCOMPARE(browse->browse().currentRowid(), fifth);
        auto t = ctx().access<GDATA02A>();
        QCOMPARE(t->fetchRowid(fifth), 0);
        const std::uint16_t number = t.rec().SCNUMBER;
        // highest + 1 is computed as int; the cast brings it back to the field's 16 bits, so that
        // both sides of the comparison have one type.
        QCOMPARE(number, static_cast<std::uint16_t>(highest + 1));

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the System Code record"));
            QCOMPARE(form.description(GDSCD::CATEGORY)->text(), QStringLiteral("Colour Codes"));
            form.editor(GDSCD::SYSCODE)->setText(QStringLiteral("AB"));
            // A breed left empty keeps the stored one.
            form.editor(GDSCD::BRDCODE)->clear();
            form.okButton()->click();
        });
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        // The buffer still holds the values from before the edit, so the record is fetched again.
        // The same rowid finding it shows that it was changed in place.
        QCOMPARE(t->fetchRowid(fifth), 0);
        QCOMPARE(std::string(clip(t.rec().SYSCODE)), std::string("AB"));
        // The 0 typed at the insert was stored as 000, and the emptied entry did not overwrite it.
        QCOMPARE(std::string(clip(t.rec().BRDCODE)), std::string("000"));
        QCOMPARE(t.rec().SCNUMBER, number);

        // The answer is set beforehand because the question comes up inside run().
        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Confirm Delete..."));
        // Looked up under the new code: after the edit 005 would be missing even if nothing had
        // been deleted.
        QCOMPARE(rowidOf("COLC", "AB"), std::int64_t{0});
    }

    // The browse as the user sees it, saved where VLK_SCREENSHOTS points.
    void screenshot()
    {
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        if (!folder || !*folder) QSKIP("VLK_SCREENSHOTS not set: no picture to take");
        auto browse = openFromTheMenu();
        QVERIFY(browse);
        browse->show();
        // Lets the pending show and layout events through before the window is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(browse->grab().save(QString::fromUtf8(folder) + QStringLiteral("/systemcodes.png")));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the .moc file has to be included after it.
VLK_QTEST_MAIN(SystemCodeWindowsTest)
#include "systemcodewindows_test.moc"
