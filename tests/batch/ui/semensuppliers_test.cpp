// Flock > Semen Stock & Purchases > Suppliers/Animal Statistics: a run of
// supplier records for one agent, the availability proposed, and the
// average price taken as the cost is left.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "batch/ui/semenstockwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER03A.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "semenwindowfixture.h"
#include "ui/browsemodel.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

namespace vlk {

using namespace vlk::dict;

// Adds semen supplier records through the form of the browse opened under "BrwSemenSuppliers" and
// reads them back from ADCSS02A, whose key used here is the agent's number and then the animal's.
// Each test starts on a new data set with the agent GENET, number 1, and the rams 10 and 11. The
// form works out or fills in values as an entry is left, so the tests move the focus on before
// they check a value or press OK.
class SemenSuppliersWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SemenWindowSet> w_;
    // Points into w_ and must not be used once cleanup() has reset it.
    test::QtDataSet* set_ = nullptr;

    std::unique_ptr<ui::MaintenanceBrowse> open() { return w_->open(QStringLiteral("BrwSemenSuppliers")); }

private slots:
    void init()
    {
        w_ = std::make_unique<test::SemenWindowSet>("semensuppliers");
        set_ = w_->set.get();
        // The agent and the rams must be stored first, since the form is given their identities
        // and looks them up.
        QVERIFY(w_->addAgent());
        QVERIFY(w_->addAnimal(10, "RAM10"));
        QVERIFY(w_->addAnimal(11, "RAM11"));
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aRunOfSiresForOneAgent()
    {
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Semen Supplier Information"));
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Semen Supplier record"));
            // Proposed before anything is typed.
            QCOMPARE(form.editor(ADSSA::SEMAVAIL)->text().trimmed(), QStringLiteral("001"));
            test::typeInto(form.editor(ADSSA::AGTNUMB), QStringLiteral("GENET"));
            // Leaving the agent's entry looks GENET up and shows the company name that addAgent()
            // stored.
            test::leaveFor(form.editor(ADSSA::AGTNUMB), form.editor(ui::heldField(0)));
            QCOMPARE(form.description(ADSSA::AGTNUMB)->text(), QStringLiteral("Genetics Co-op"));
            test::typeInto(form.editor(ui::heldField(0)), QStringLiteral("RAM10"));
            test::leaveFor(form.editor(ui::heldField(0)), form.editor(ADSSA::SEMAVAIL));
            test::typeInto(form.editor(ADSSA::TOTSEMPURCH), QStringLiteral("3"));
            test::typeInto(form.editor(ADSSA::TOTSEMCOST), QStringLiteral("100"));
            // The average is worked out as the cost is left: 100 for 3 straws is 33.333..., shown
            // as 33.33.
            test::leaveFor(form.editor(ADSSA::TOTSEMCOST), form.editor(ADSSA::CURSEMPRICE));
            QCOMPARE(form.editor(ADSSA::AVGSEMPRICE)->text().trimmed(), QStringLiteral("33.33"));
            QVERIFY(test::screenshot(form, "semensuppliers-form.png"));
            // OK saves the record but leaves the form open on the next one, so added() counts the
            // saves while the driver is still inside the same form.
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The next record: the same agent, the sire cleared, the availability proposed again.
            QCOMPARE(form.editor(ADSSA::AGTNUMB)->text().trimmed(), QStringLiteral("GENET"));
            QCOMPARE(form.editor(ui::heldField(0))->text().trimmed(), QString());
            QCOMPARE(form.editor(ADSSA::SEMAVAIL)->text().trimmed(), QStringLiteral("001"));
            test::typeInto(form.editor(ui::heldField(0)), QStringLiteral("RAM11"));
            test::leaveFor(form.editor(ui::heldField(0)), form.editor(ADSSA::SEMAVAIL));
            // The agent is not typed again: the one carried over is enough to save the second
            // record.
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            // Cancel only ends the run. The two records are already saved, so the Insert below
            // answers Completed and not Cancelled.
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 2);
        QCOMPARE(browse->model().data(browse->model().index(0, 0)).toString().trimmed(), QStringLiteral("RAM10"));
        QCOMPARE(browse->model().data(browse->model().index(0, 1)).toString().trimmed(), QStringLiteral("GENET"));
        auto s = set_->ctx->access<ADCSS02A>();
        s->clear();
        // Both parts of the key are set before the fetch: agent 1 is GENET and animal 10 is RAM10.
        s.rec().AGTNUMB = 1;
        s.rec().ANIMNUMB = 10;
        QCOMPARE(s->fetch(ADSSA::AGTANIMNUMBK), 0);
        // Stored as rounded to the hundredth, 3333 hundredths, the same figure the form showed.
        QCOMPARE(s.rec().AVGSEMPRICE, Decimal::fromUnits(3333, 2));
        browse->resize(1366, 600);
        QVERIFY(test::screenshot(*browse, "semensuppliers-browse.png"));
    }

    // A blank availability is "000", no availability, and the record saves;
    // the form says which figures a purchase keeps.
    // The list stands by the sires' identities, each one's agents after it,
    // whatever order the records were added in or the sires were numbered.
    void theListIsInIdentityOrderThenAgent()
    {
        // Has the highest number but the first identity in the alphabet, so a list in number order
        // would put it last instead of first.
        QVERIFY(w_->addAnimal(20, "ARAM20"));
        auto agent = set_->ctx->access<GUSER03A>();
        agent->clear();
        agent.rec().AGTNUMB = 2;
        agent.rec().SEMAGENT = "ZULU";
        QCOMPARE(agent->insert(), 0);
        auto s = set_->ctx->access<ADCSS02A>();
        // Added out of the expected order on purpose: RAM10's agent 2 goes in before his agent 1,
        // and ARAM20 comes last. A list in the order of adding would start with RAM10/ZULU.
        for (const auto& [sire, agentNumber] : {std::pair{10u, 2u}, {10u, 1u}, {20u, 1u}}) {
            s->clear();
            s.rec().ANIMNUMB = sire;
            s.rec().AGTNUMB = agentNumber;
            QCOMPARE(s->insert(), 0);
        }
        auto browse = open();
        QVERIFY(browse);
        QStringList rows;
        // Each row becomes one string, such as ARAM20/GENET, so a single comparison checks the
        // number of rows, their order and which agent stands with which sire. RAM11 has no
        // supplier record and so no row.
        for (int r = 0; r < browse->model().rowCount(); ++r)
            rows << browse->model().data(browse->model().index(r, 0)).toString().trimmed() + "/" +
                        browse->model().data(browse->model().index(r, 1)).toString().trimmed();
        QCOMPARE(rows, (QStringList{"ARAM20/GENET", "RAM10/GENET", "RAM10/ZULU"}));
    }

    void aBlankAvailabilityIsNoneAndSaves()
    {
        auto browse = open();
        QVERIFY(browse);
        bool noted = false;
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            // The note is looked for among the form's labels by how it starts, and the result is
            // kept for a check after the form has closed.
            for (const QLabel* l : form.findChildren<QLabel*>())
                noted = noted || l->text().startsWith(QStringLiteral("The following fields will be automatically updated"));
            test::typeInto(form.editor(ADSSA::AGTNUMB), QStringLiteral("GENET"));
            test::leaveFor(form.editor(ADSSA::AGTNUMB), form.editor(ui::heldField(0)));
            test::typeInto(form.editor(ui::heldField(0)), QStringLiteral("RAM10"));
            test::leaveFor(form.editor(ui::heldField(0)), form.editor(ADSSA::SEMAVAIL));
            // Takes out the proposed 001; the blank becomes 000 only as the entry is left.
            form.editor(ADSSA::SEMAVAIL)->clear();
            test::leaveFor(form.editor(ADSSA::SEMAVAIL), form.editor(ADSSA::TOTSEMPURCH));
            QCOMPARE(form.editor(ADSSA::SEMAVAIL)->text().trimmed(), QStringLiteral("000"));
            // The code filled in has its description shown, just as a typed one would.
            QVERIFY(!form.description(ADSSA::SEMAVAIL)->text().isEmpty());
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QVERIFY(noted);
        auto s = set_->ctx->access<ADCSS02A>();
        s->clear();
        s.rec().AGTNUMB = 1;
        s.rec().ANIMNUMB = 10;
        QCOMPARE(s->fetch(ADSSA::AGTANIMNUMBK), 0);
        // The record keeps the number of the availability code, not its text 000, so the code is
        // looked up in category SEMC and its SCNUMBER compared.
        auto code = set_->ctx->access<GDSCDE99>();
        code.rec().CATEGORY = "SEMC";
        code.rec().BRDCODE = "000";
        code.rec().SYSCODE = "000";
        QCOMPARE(code->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK), 0);
        QCOMPARE(s.rec().SEMAVAIL, code.rec().SCNUMBER);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::SemenSuppliersWindowTest)
#include "semensuppliers_test.moc"
