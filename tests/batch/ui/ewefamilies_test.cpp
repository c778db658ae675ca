// Flock > Ewe Family: a family added through its form in capitals with its
// flock's name beside the number, the next one proposed in the same flock,
// and a flock that does not exist taken from the lookup or kept empty.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "batch/ui/upkeepwindows.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/fixedstring.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

namespace vlk {

using namespace vlk::dict;

// Drives the ewe family browse and its form through scripted modal dialogs, on a data set made
// anew for each test, so row counts and family numbers start afresh. A test opens the browse from
// the class's own registry, installs a driver that works the dialogs, and only then asks for an
// insert, which runs them. The driver's checks happen inside that call; what it leaves behind, in
// the browse's rows or the table, is checked after it returns.
class EweFamilyWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    ui::ProcedureRegistry registry_;

    // Null when the procedure is not registered or its window is not a MaintenanceBrowse, so
    // callers verify the result before use.
    std::unique_ptr<ui::MaintenanceBrowse> open()
    {
        const auto* factory = registry_.window(QStringLiteral("BrwEweFamilyInformation"));
        if (!factory) return nullptr;
        return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host_, {})));
    }
    void addFlock(std::uint16_t number, const char* name)
    {
        auto f = set_->ctx->access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = number;
        f.rec().HERDNAME = name;
        QCOMPARE(f->insert(), 0);
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("ewefamilies");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        batch::registerUpkeepProcedures(registry_);
        addFlock(1, "Bergvlei");
    }
    void cleanup()
    {
        // The driver goes first: a test's lambda holds references to locals that are gone by now,
        // and must not be called again.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
    }

    void familiesAddedOneAfterAnotherInTheirFlock()
    {
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Ewe Family Information"));
        // Counts the forms opened, not the records added: the one form stays open through both
        // adds, so this ends at 1 while added() reaches 2.
        int forms = 0;
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            ++forms;
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Ewe Family Record"));
            test::typeInto(form.editor(ADFAM::HRDNUMB), QStringLiteral("1"));
            // Moving the focus off the flock number is what looks the flock up and fills in its
            // name, so the description is read after this step.
            test::leaveFor(form.editor(ADFAM::HRDNUMB), form.editor(ADFAM::FAMILY));
            QCOMPARE(form.description(ADFAM::HRDNUMB)->text(), QStringLiteral("Bergvlei"));
            test::typeInto(form.editor(ADFAM::FAMILY), QStringLiteral("maria"));
            test::typeInto(form.editor(ADFAM::SEQNO), QStringLiteral("12"));
            QVERIFY(test::screenshot(form, "ewefamily-form.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The next family is proposed in the same flock, named and counted afresh.
            QCOMPARE(form.editor(ADFAM::HRDNUMB)->text().trimmed(), QStringLiteral("1"));
            QCOMPARE(form.description(ADFAM::HRDNUMB)->text(), QStringLiteral("Bergvlei"));
            QCOMPARE(form.editor(ADFAM::FAMILY)->text().trimmed(), QString());
            test::typeInto(form.editor(ADFAM::FAMILY), QStringLiteral("Rose"));
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            // A name at its whole length is typed in capitals and read whole.
            QLineEdit* name = form.editor(ADFAM::FAMILY);
            // 25 characters. The width test below leaves 4 pixels to spare within the entry's
            // contents. This third family is cancelled, which is why the browse holds two rows.
            test::typeInto(name, QStringLiteral("vandermerwe stamlyn ouma1"));
            QCOMPARE(name->text(), QStringLiteral("VANDERMERWE STAMLYN OUMA1"));
            QVERIFY2(name->fontMetrics().horizontalAdvance(name->text()) <= name->contentsRect().width() - 4,
                     qPrintable(QString::number(name->contentsRect().width())));
            form.cancelButton()->click();
        });
        // The insert counts as completed although the form was closed with Cancel, since two
        // families had been saved by then.
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(forms, 1);
        QCOMPARE(browse->model().rowCount(), 2);
        QVERIFY(test::screenshot(*browse, "ewefamily-browse.png"));
        auto f = set_->ctx->access<ADATA01C>();
        f->clear();
        // The family number was never typed: the first family saved in a new data set gets 1. Its
        // name was typed as "maria" and is stored in capitals; clip drops the field's padding
        // before the comparison.
        f.rec().CFAMNUMB = 1;
        QCOMPARE(f->fetch(ADFAM::CFAMNUMBK), 0);
        QCOMPARE(std::string(clip(f.rec().FAMILY)), std::string("MARIA"));
        QCOMPARE(int(f.rec().SEQNO), 12);
    }

    void aFlockNotThereOpensTheLookupAndCancelKeepsItEmpty()
    {
        auto browse = open();
        QVERIFY(browse);
        bool looked = false;
        // One driver serves both dialogs, because the lookup opens while the form's own steps are
        // still running: leaving the flock number re-enters this lambda for the lookup, which is
        // rejected, and control then returns to the form's branch with looked already true.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog)) {
                looked = true;
                lookup->reject();
                return;
            }
            auto* form = dynamic_cast<ui::UpdateForm*>(&dialog);
            if (!form) return;
            // Only flock 1 exists, so 7 finds nothing.
            test::typeInto(form->editor(ADFAM::HRDNUMB), QStringLiteral("7"));
            test::leaveFor(form->editor(ADFAM::HRDNUMB), form->editor(ADFAM::FAMILY));
            QVERIFY(looked);
            QCOMPARE(form->description(ADFAM::HRDNUMB)->text(), QString());
            // Polled rather than compared once, as the focus may come back to the flock number
            // only after further events are processed.
            QTRY_COMPARE(form->focusWidget(), static_cast<QWidget*>(form->editor(ADFAM::HRDNUMB)));
            form->cancelButton()->click();
        });
        browse->run(Request::Insert);
        // Checked again out here because a QVERIFY failing inside the driver leaves only the
        // driver, and its checks would not run at all if no form opened.
        QVERIFY(looked);
        QCOMPARE(browse->model().rowCount(), 0);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::EweFamilyWindowTest)
#include "ewefamilies_test.moc"
