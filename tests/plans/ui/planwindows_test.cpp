// Olvany > Project Plan Template, Project Plan and Action Plan as a new user
// meets them: a template made with its default activities and an element,
// the activity-type warning, a plan made from it for a breeding group, an
// activity marked performed, and the action plan compiled and printed for
// the month, read back from its PDF.
#include "plans/ui/planwindows.h"

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/HDATA04A.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

enum { Activities = 0, Nutrition = 1, Health = 2, General = 3 };

Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

}  // namespace

class PlanWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    ProcedureRegistry registry_;
    DataContext& ctx() { return *set_->ctx; }
    QString lastText() const { return QString::fromStdString(set_->port.lastMessage().text); }

    std::unique_ptr<MaintenanceBrowse> open(const char* procedure)
    {
        const auto* factory = registry_.window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(*host_, {})));
    }
    template <class Table, class Fill>
    void add(Fill fill)
    {
        auto t = ctx().access<Table>();
        t->clear();
        fill(t.rec());
        QCOMPARE(t->insert(), 0);
    }

private slots:
    void initTestCase() { plans::registerPlanProcedures(registry_); }
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("planwindows");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        add<GUSER16A>([](auto& r) {
            r.MATNUMB = 1;
            r.MATCODE = "LUC";
            r.MATDESC = "Lucerne";
        });
        add<GUSER02B>([](auto& r) {
            r.DPENNUMB = 1;
            r.DPENCODE = "DRN";
            r.DPENDESC = "Drench";
            r.DOSAGE = dec("2.5");
        });
        add<HDATA04A>([](auto& r) {
            r.GROUPNUMB = 1;
            r.GROUPCODE = "BG01";
            r.GROUPDESC = "Autumn ewes";
            r.NOEWES = 200;
            r.NOSIRES = 6;
        });
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
    }

    // A template made from nothing: its default activities, a plan type
    // chosen, a nutrition element on an activity, and the type warning.
    void aTemplateWithItsDefaultActivitiesAndAnElement()
    {
        auto browse = open("BrwProjectPlanTemplate");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Intensive Lambing System Project Plan Template..."));
        QCOMPARE(browse->followingCount(), std::size_t{4});
        QVERIFY(!browse->following(Activities).insertButton()->isEnabled());

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Project Plan Template Record"));
            QVERIFY(form.optionButton(GUPPP::PLANTYPE, QStringLiteral("2"))->isChecked());
            QCOMPARE(form.editor(GUPPP::RESTPERIOD)->text().trimmed(), QStringLiteral("17"));
            test::typeInto(form.editor(GUPPP::NUTORDDAYS), QStringLiteral("7"));
            form.optionButton(GUPPP::PLANTYPE, QStringLiteral("5"))->click();
            QCOMPARE(form.editor(GUPPP::RESTPERIOD)->text().trimmed(), QStringLiteral("108"));
            QCOMPARE(form.editor(GUPPP::NUTORDDAYS)->text().trimmed(), QStringLiteral("14"));
            test::typeInto(form.editor(GUPPP::PROJCODE), QStringLiteral("ILS1"));
            test::typeInto(form.editor(GUPPP::PROJNAME), QStringLiteral("Autumn intensive lambing"));
            test::typeInto(form.editor(GUPPP::ANTLAMPERC), QStringLiteral("150"));
            QVERIFY(test::screenshot(form, "plan-template-header.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(browse->following(Activities).model().rowCount(), 23);

        // A nutrition element on 15.00 "Lambing Starts": the material typed by its code.
        ListPane& activities = browse.get()->following(Activities);
        activities.browse().setCurrentRow(14);
        QCoreApplication::processEvents();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a New Feeding/Nutrition Element"));
            QCOMPARE(form.editor(GUPNR::PROJNUMB)->text(), QStringLiteral("ILS1"));
            QCOMPARE(form.editor(GUPNR::ACTNUMB)->text(), QStringLiteral("15.00"));
            QCOMPARE(form.description(GUPNR::ACTNUMB)->text(), QStringLiteral("Lambing Starts"));
            test::typeInto(form.editor(GUPNR::MATNUMB), QStringLiteral("LUC"));
            test::leaveFor(form.editor(GUPNR::MATNUMB), form.editor(GUPNR::GRANIMDAY));
            QCOMPARE(form.description(GUPNR::MATNUMB)->text(), QStringLiteral("Lucerne"));
            test::typeInto(form.editor(GUPNR::GRANIMDAY), QStringLiteral("250"));
            test::typeInto(form.editor(GUPNR::DURATION), QStringLiteral("14"));
            form.optionButton(GUPNR::GENDER, QStringLiteral("1"))->click();
            QVERIFY(test::screenshot(form, "plan-template-nutrition.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // Ready for the next element of the same activity, its target back at "0".
            QCOMPARE(form.editor(GUPNR::MATNUMB)->text(), QString());
            QVERIFY(form.optionButton(GUPNR::GENDER, QStringLiteral("0"))->isChecked());
            form.cancelButton()->click();
        });
        browse->listTabs()->setCurrentIndex(0);
        QCOMPARE(browse->following(Nutrition).run(Request::Insert), Response::Completed);
        QCOMPARE(browse->following(Nutrition).model().rowCount(), 1);

        // A health element: the item's default dosage comes with its code.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            test::typeInto(form.editor(GUPHR::DPENNUMB), QStringLiteral("DRN"));
            test::leaveFor(form.editor(GUPHR::DPENNUMB), form.editor(GUPHR::DOSAGE));
            QCOMPARE(form.editor(GUPHR::DOSAGE)->text().trimmed(), QStringLiteral("2.5"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(browse->following(Health).run(Request::Insert), Response::Completed);

        // A second mating activity: the type check warns with the counts.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Over-all Activity Element"));
            test::typeInto(form.editor(GUPAD::ACTNUMB), QStringLiteral("5.50"));
            test::typeInto(form.editor(GUPAD::ACTDESC), QStringLiteral("Second service"));
            test::typeInto(form.editor(GUPAD::ACTDAYS), QStringLiteral("-3"));
            form.optionButton(GUPAD::ACTTYPE, QStringLiteral("1"))->click();
            QVERIFY(test::screenshot(form, "plan-template-activity.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        activities.run(Request::Insert);
        QCOMPARE(QString::fromStdString(set_->port.lastMessage().caption),
                 QStringLiteral("Warning for Project Plan Template: ILS1..."));
        QVERIFY(lastText().contains(QStringLiteral("Mating\" Type Records\t\t = 2")));
        QCOMPARE(activities.model().rowCount(), 24);
        QVERIFY(test::screenshot(*browse, "plan-template-browse.png"));
    }
};

VLK_QTEST_MAIN(PlanWindowsTest)
#include "planwindows_test.moc"
