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
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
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
#include "ui/reportoptionswindow.h"
#include "ui/reportpreview.h"
#include "ui/qtreporthost.h"
#include "plans/templateheader.h"
#include "dictionary/generated/WRKTAB09.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QProcess>
#include <QtTest>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// Positions of the lists that follow the browse. The element lists stand on tabs and the
// activities do not, so a tab's index is one less than its list's: Nutrition is list 1 on tab 0.
// The plan browse has two more, 4 for feed stock and 5 for dispensary stock.
enum { Activities = 0, Nutrition = 1, Health = 2, General = 3 };

Decimal dec(const char* text)
{
    // The result of the parse is used unchecked, so the text has to be a valid number.
    return *Decimal::parse(text);
}

QString pdfText(const std::filesystem::path& pdf)
{
    QProcess p;
    // Runs pdftotext from the path; "-layout" keeps the columns of a line together and "-" sends
    // the text to standard output. If the program cannot be started the text is empty, and the
    // checks for expected lines fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf.string()),
                                          QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Drives the real windows against a fresh data set for each test. Windows run modally, so a test
// first sets a driver that will work the dialog and then calls run() or clicks the button that
// opens it; control comes back once the dialog has closed. Results are then read from the lists
// and from the tables themselves.
class PlanWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Built on *set_, so it has to be created after the data set and released before it. The
    // declaration order gives the same when the object is destroyed.
    std::unique_ptr<test::QtProcedureHost> host_;
    ProcedureRegistry registry_;
    DataContext& ctx() { return *set_->ctx; }
    QString lastText() const { return QString::fromStdString(set_->port.lastMessage().text); }

    std::unique_ptr<MaintenanceBrowse> open(const char* procedure)
    {
        // Null for a procedure that is not registered or whose window is not a maintenance browse,
        // so callers verify the pointer first. The window is built on *host_ and must be gone
        // before cleanup() releases the host, as a local in the test is.
        const auto* factory = registry_.window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(*host_, {})));
    }
    template <class Table, class Fill>
    void add(Fill fill)
    {
        auto t = ctx().access<Table>();
        // Clears the record first, so that fields the filler does not set hold nothing from an
        // earlier use.
        t->clear();
        fill(t.rec());
        // A failed comparison returns from this helper only: the test is marked as failed but its
        // next lines still run.
        QCOMPARE(t->insert(), 0);
    }

    struct PlanActivity {
        const char* number;
        const char* description;
    };
    // Plan 1 "AUT24" for the breeding group, with these activities.
    void addPlan(std::initializer_list<PlanActivity> activities)
    {
        // Group 1 is the one init() stores, so no other set-up is needed.
        add<GUSER20A>([](auto& r) {
            r.PROJNUMB = 1;
            r.PROJCODE = "AUT24";
            r.PLANTYPE = 2;
            r.FUP_RAMS = 1;
            r.BGRPNUMB = 1;
        });
        for (const PlanActivity& a : activities)
            add<GUSER20B>([&](auto& r) {
                r.PROJNUMB = 1;
                r.ACTNUMB = dec(a.number);
                r.ACTDESC = a.description;
                // 2 is an activity still to be done; marking it performed turns it to 1.
                r.ACTCOMP = 2;
            });
    }
    // The material's feed stock row and the item's dispensary stock row.
    void addStockRows(const char* feedActivity, const char* dispensaryActivity)
    {
        // The stock requirement is not set here, so a test that needs a figure types it in through
        // the form. Each row hangs on the activity named, which has to be one given to addPlan().
        add<GUSER20F>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec(feedActivity);
            r.MATNUMB = 1;
            r.ACTCOMP = 2;
        });
        add<GUSER20G>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec(dispensaryActivity);
            r.DPENNUMB = 1;
            r.ACTCOMP = 2;
        });
    }

private slots:
    // Runs once for all the tests: the registry holds factories, not data, so it can outlast each
    // test's data set.
    void initTestCase() { plans::registerPlanProcedures(registry_); }
    void init()
    {
        // The data set comes first, as the host refers to it and the rows below are added through
        // its context.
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
            // The dosage a health element takes over when this item's code is entered.
            r.DOSAGE = dec("2.5");
        });
        add<HDATA04A>([](auto& r) {
            r.GROUPNUMB = 1;
            r.GROUPCODE = "BG01";
            r.GROUPDESC = "Autumn ewes";
            // The head counts behind the quantities printed later: 200 ewes, and 300 lambs at a
            // lambing percentage of 150.
            r.NOEWES = 200;
            r.NOSIRES = 6;
        });
    }
    void cleanup()
    {
        // A driver may hold references to the locals of the test that set it, and those are gone
        // by now, so it is dropped before anything else.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // The host goes before the data set it was built on.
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
        // With no template to belong to, an activity cannot be added.
        QVERIFY(!browse->following(Activities).insertButton()->isEnabled());

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Project Plan Template Record"));
            // The form opens with the primed defaults: plan type 2 and its resting period of 17.
            QVERIFY(form.optionButton(GUPPP::PLANTYPE, QStringLiteral("2"))->isChecked());
            QCOMPARE(form.editor(GUPPP::RESTPERIOD)->text().trimmed(), QStringLiteral("17"));
            // A 7 is typed so that the choice of a plan type has something to replace: type 5 sets
            // the period to 108 and puts the order days back to 14.
            test::typeInto(form.editor(GUPPP::NUTORDDAYS), QStringLiteral("7"));
            form.optionButton(GUPPP::PLANTYPE, QStringLiteral("5"))->click();
            QCOMPARE(form.editor(GUPPP::RESTPERIOD)->text().trimmed(), QStringLiteral("108"));
            QCOMPARE(form.editor(GUPPP::NUTORDDAYS)->text().trimmed(), QStringLiteral("14"));
            // Clicked into and typed, as the user does.
            QTest::mouseClick(form.editor(GUPPP::PROJCODE), Qt::LeftButton);
            QTest::keyClicks(form.editor(GUPPP::PROJCODE), QStringLiteral("ILS1"));
            QCOMPARE(form.editor(GUPPP::PROJCODE)->text(), QStringLiteral("ILS1"));
            test::typeInto(form.editor(GUPPP::PROJNAME), QStringLiteral("Autumn intensive lambing"));
            test::typeInto(form.editor(GUPPP::ANTLAMPERC), QStringLiteral("150"));
            QVERIFY(test::screenshot(form, "plan-template-header.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        // The form opens inside this call and the driver above works it, so the checks in the
        // driver have run when it returns.
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);
        // The default of no follow-up rams was left alone, hence 23 activities and not 34.
        QCOMPARE(browse->following(Activities).model().rowCount(), 23);

        // A nutrition element on 15.00 "Lambing Starts": the material typed by its code.
        ListPane& activities = browse.get()->following(Activities);
        // Row 14, counted from 0, is activity 15.00. The events are processed so that the lists
        // that follow move to it before an element is added.
        activities.browse().setCurrentRow(14);
        QCoreApplication::processEvents();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a New Feeding/Nutrition Element"));
            // The field holds the template's number but shows its code.
            QCOMPARE(form.editor(GUPNR::PROJNUMB)->text(), QStringLiteral("ILS1"));
            QCOMPARE(form.editor(GUPNR::ACTNUMB)->text(), QStringLiteral("15.00"));
            QCOMPARE(form.description(GUPNR::ACTNUMB)->text(), QStringLiteral("Lambing Starts"));
            test::typeInto(form.editor(GUPNR::MATNUMB), QStringLiteral("LUC"));
            // The code is looked up as the field is left, so the focus has to move on before the
            // description can be checked.
            test::leaveFor(form.editor(GUPNR::MATNUMB), form.editor(GUPNR::GRANIMDAY));
            QCOMPARE(form.description(GUPNR::MATNUMB)->text(), QStringLiteral("Lucerne"));
            // Both figures are taken to the top of their fields.
            test::typeInto(form.editor(GUPNR::GRANIMDAY), QStringLiteral("65535"));
            test::typeInto(form.editor(GUPNR::DURATION), QStringLiteral("65535"));
            form.optionButton(GUPNR::GENDER, QStringLiteral("1"))->click();
            QVERIFY(test::screenshot(form, "plan-template-nutrition.png"));
            form.okButton()->click();
            // OK stores the element and keeps the form open for another, so the test counts what
            // was added and closes the form with Cancel.
            QCOMPARE(form.added(), 1);
            // Ready for the next element of the same activity, its target back at "0".
            QCOMPARE(form.editor(GUPNR::MATNUMB)->text(), QString());
            QVERIFY(form.optionButton(GUPNR::GENDER, QStringLiteral("0"))->isChecked());
            form.cancelButton()->click();
        });
        browse->listTabs()->setCurrentIndex(0);
        // Completed although the form was closed with Cancel, because an element had been stored
        // before that.
        QCOMPARE(browse->following(Nutrition).run(Request::Insert), Response::Completed);
        QCOMPARE(browse->following(Nutrition).model().rowCount(), 1);
        {
            auto n = ctx().access<GUSER21C>();
            // Physical order needs no key values, and next() gives the only row there is.
            n->setPhysicalOrder();
            QCOMPARE(n->next(), 0);
            // 65535 is the most 16 bits hold; the table is read to show that the figure was stored
            // and not merely accepted by the editor.
            QCOMPARE(n.rec().GRANIMDAY, 65535);
            QCOMPARE(n.rec().DURATION, 65535);
        }

        // A health element: the item's default dosage comes with its code.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            test::typeInto(form.editor(GUPHR::DPENNUMB), QStringLiteral("DRN"));
            test::leaveFor(form.editor(GUPHR::DPENNUMB), form.editor(GUPHR::DOSAGE));
            // 2.5 comes from the item stored in init(); nothing has been typed into this field.
            QCOMPARE(form.editor(GUPHR::DOSAGE)->text().trimmed(), QStringLiteral("2.5"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(browse->following(Health).run(Request::Insert), Response::Completed);

        // A second mating activity: the type check warns with the counts.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Over-all Activity Element"));
            // 5.50 fits between the whole numbers of the default activities.
            test::typeInto(form.editor(GUPAD::ACTNUMB), QStringLiteral("5.50"));
            test::typeInto(form.editor(GUPAD::ACTDESC), QStringLiteral("Second service"));
            test::typeInto(form.editor(GUPAD::ACTDAYS), QStringLiteral("-3"));
            form.optionButton(GUPAD::ACTTYPE, QStringLiteral("1"))->click();
            QVERIFY(test::screenshot(form, "plan-template-activity.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        // The warning follows the insert and does not undo it: the seeded mating activity and this
        // one make 2, and the list grows from 23 to 24.
        activities.run(Request::Insert);
        QCOMPARE(QString::fromStdString(set_->port.lastMessage().caption),
                 QStringLiteral("Warning for Project Plan Template: ILS1..."));
        QVERIFY(lastText().contains(QStringLiteral("Mating\" Type Records\t\t = 2")));
        QCOMPARE(activities.model().rowCount(), 24);
        QVERIFY(test::screenshot(*browse, "plan-template-browse.png"));
    }

    // A plan made from the template for a breeding group: the template chosen
    // with the button brings its settings, the copy dates the activities and
    // adds the stock-control activity; an activity marked performed; the
    // action plan compiled as it opens and printed for the month.
    void aPlanFromTheTemplateMarkedAndTheActionPlanPrinted()
    {
        // Template ILS1 without follow-up rams, a nutrition element on 3.00 (day 0).
        {
            auto h = ctx().access<GUSER21A>();
            h->clear();
            // Priming gives plan type 2 and no follow-up rams, which the plan form is expected to
            // take over below.
            plans::primeTemplateHeader(h.rec());
            h.rec().PROJCODE = "ILS1";
            h.rec().PROJNAME = "Autumn intensive lambing";
            h.rec().ANTLAMPERC = dec("150.00");
            const FormMember member = plans::templateHeaderMember();
            // Stored through the form's own insert, so that the template receives its 23
            // activities without the window being opened.
            QCOMPARE(insertRecord(ctx(), member, WindowRights(nullptr, member.rights)), 0);
        }
        // 250 g for 14 days to target "5", ewes and lambs, on the activity of day 0. The stock
        // figure in the printed plan is worked out from this row.
        add<GUSER21C>([](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("3.00");
            r.MATNUMB = 1;
            r.GRANIMDAY = 250;
            r.DURATION = 14;
            r.GENDER = "5";
        });

        auto browse = open("BrwProjectPlan");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Olvany Project Plan Records..."));
        // Set inside the driver and checked after the run, when the form has closed.
        int lookups = 0;
        bool refused = false;
        // One driver serves two kinds of dialog. The lookup opens from a button on the form, so
        // the driver is entered again for it while the form's own steps are still waiting.
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                ++lookups;
                QCOMPARE(lookup->windowTitle(), QStringLiteral("Select a Project Plan Template Record..."));
                lookup->selectHighlighted();
                return;
            }
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a New Project Plan Header Record"));
            // Until a template is chosen the plan type cannot be set.
            QVERIFY(form->optionButton(GUPPH::PLANTYPE, QStringLiteral("2"))->isEnabled() == false);
            test::typeInto(form->editor(GUPPH::PROJCODE), QStringLiteral("AUT24"));
            test::typeInto(form->editor(GUPPH::PROJNAME), QStringLiteral("Autumn 2024"));
            test::typeInto(form->editor(GUPPH::BGRPNUMB), QStringLiteral("BG01"));
            test::leaveFor(form->editor(GUPPH::BGRPNUMB), form->editor(GUPPH::STRDATE));
            QCOMPARE(form->description(GUPPH::BGRPNUMB)->text(), QStringLiteral("Autumn ewes"));
            test::typeInto(form->editor(GUPPH::STRDATE), QStringLiteral("01/04/2024"));
            form->okButton()->click();   // no template yet
            // The message is compared at once, because lastText() only gives the latest one and a
            // later message would take its place.
            refused = lastText() == QStringLiteral("Please Select a Project Plan Template to base the new Plan Upon");
            // Opens the lookup, and returns after the driver has selected the template there. Held
            // field 0 shows its code and held field 1 its name.
            form->fieldButton(ui::heldField(0))->click();
            QCOMPARE(form->editor(ui::heldField(0))->text(), QStringLiteral("ILS1"));
            QCOMPARE(form->editor(ui::heldField(1))->text(), QStringLiteral("Autumn intensive lambing"));
            QCOMPARE(form->editor(GUPPH::ANTLAMPERC)->text().trimmed(), QStringLiteral("150.00"));
            // What the user typed before choosing must stay: the template brings its settings but
            // not its own code in place of the plan's.
            QCOMPARE(form->editor(GUPPH::PROJCODE)->text().trimmed(), QStringLiteral("AUT24"));
            QCOMPARE(form->editor(GUPPH::STRDATE)->text(), QStringLiteral("01/04/2024"));
            QVERIFY(form->optionButton(GUPPH::FUP_RAMS, QStringLiteral("1"))->isChecked());
            // The template's own type 2 has become available, while type 3 is still closed.
            QVERIFY(form->optionButton(GUPPH::PLANTYPE, QStringLiteral("2"))->isEnabled());
            QVERIFY(!form->optionButton(GUPPH::PLANTYPE, QStringLiteral("3"))->isEnabled());
            QVERIFY(test::screenshot(*form, "plan-header.png"));
            form->okButton()->click();
            QCOMPARE(form->response(), Response::Completed);
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        // The driver refers to locals of this test, and the next dialogs need one of their own.
        setModalDriver({});
        QVERIFY(refused);
        // One lookup, the one opened by the button: the group's code was found as typed and needed
        // no list.
        QCOMPARE(lookups, 1);
        QCOMPARE(browse->model().rowCount(), 1);
        ListPane& activities = browse->following(Activities);
        // 23 activities and the stock-control activity 2.01 fourteen days before the start.
        QCOMPARE(activities.model().rowCount(), 24);
        // 1.00, 2.00, 2.01: the stock control activity sorts third, at row 2.
        activities.browse().setCurrentRow(2);
        QCoreApplication::processEvents();
        QCOMPARE(activities.model().text(2, 1).trimmed(), QStringLiteral("Stock Control Activity"));
        // Selecting a stock control activity turns the tabs to feed stock, tab 3, which is list 4.
        QCOMPARE(browse->listTabs()->currentIndex(), 3);
        QCOMPARE(browse->following(4).model().rowCount(), 1);   // the feed stock row
        QVERIFY(test::screenshot(*browse, "plan-browse-stock.png"));

        // 1.00 performed as a whole.
        activities.browse().setCurrentRow(0);
        QCoreApplication::processEvents();
        QCOMPARE(browse->listTabs()->currentIndex(), 0);
        QPushButton* performed = nullptr;
        // The button is found by its tool tip. The pointer stays null if there is none, which the
        // check below catches before the click.
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->toolTip() == QStringLiteral("Mark Over-All Activity as Performed")) performed = b;
        QVERIFY(performed);
        performed->click();
        // Read from the table and not from the list, to show that the mark was stored.
        auto a = ctx().access<GUSER20B>();
        a->clear();
        a.rec().PROJNUMB = 1;
        a.rec().ACTNUMB = dec("1.00");
        QCOMPARE(a->fetch(GUPPD::PROJACTNUMBK), 0);
        QCOMPARE(a.rec().ACTCOMP, std::uint8_t{1});
        // Row 3 is 3.00, the activity with the nutrition element, so the picture shows a filled
        // list.
        activities.browse().setCurrentRow(3);
        QCoreApplication::processEvents();
        QVERIFY(test::screenshot(*browse, "plan-browse.png"));
        browse.reset();

        // The action plan: every activity but the performed one, printed for April.
        auto plan = open("BrwActionPlan");
        QVERIFY(plan);
        QCOMPARE(plan->windowTitle(), QStringLiteral("Browse the Project Action Plan..."));
        // 24 activities less the one performed.
        QCOMPARE(plan->model().rowCount(), 23);
        // The instructions stand on two tabs, turned to the orders on a
        // stock-control activity.
        QTabWidget* sheet = plan->memoSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->tabText(0), QStringLiteral("Activity Instructions"));
        QCOMPARE(sheet->tabText(1), QStringLiteral("Order Instructions"));
        // Counted so that the loop cannot pass without having met a stock control activity.
        int stockRows = 0;
        for (int row = 0; row < plan->model().rowCount(); ++row) {
            plan->browse().setCurrentRow(row);
            QCoreApplication::processEvents();
            bool stock = false;
            // The description is looked for in all columns, so the test does not depend on where
            // it stands.
            for (int column = 0; column < plan->model().columnCount(); ++column)
                stock |= plan->model().index(row, column).data().toString().trimmed() ==
                         QStringLiteral("Stock Control Activity");
            stockRows += stock ? 1 : 0;
            // Each row is checked both ways: a stock control activity turns the sheet to the
            // orders, and another turns it back to the instructions.
            QCOMPARE(sheet->currentIndex(), stock ? 1 : 0);
        }
        QVERIFY(stockRows > 0);
        plan->browse().setCurrentRow(0);
        QVERIFY(test::screenshot(*plan, "action-plan.png"));
        const std::filesystem::path pdf = set_->dir.path() / "actionplan.pdf";
        // Two dialogs come one after the other. The options window takes the two dates and runs
        // the report; the preview hands over its document to be written as a PDF and is then
        // closed.
        setModalDriver([&](QDialog& dialog) {
            if (auto* w = dynamic_cast<ReportOptionsWindow*>(&dialog)) {
                // The period starts in March because the stock control activity falls on 18 March,
                // fourteen days before the plan's start on 1 April.
                w->setDate(0, Date::fromYmd(2024, 3, 1));
                w->setDate(1, Date::fromYmd(2024, 4, 30));
                QVERIFY(w->runPressed());
            } else if (auto* preview = dynamic_cast<ReportPreview*>(&dialog)) {
                QCOMPARE(writePdf(preview->document(), pdf), QString());
                preview->reject();
            }
        });
        QPushButton* activitiesPrint = nullptr;
        // Found by its text, in which the ampersand marks the shortcut key and has to be matched
        // too.
        for (QPushButton* b : plan->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Print &Activities")) activitiesPrint = b;
        QVERIFY(activitiesPrint);
        // Returns after both dialogs have closed, so the PDF has been written by the time it is
        // read.
        activitiesPrint->click();
        setModalDriver({});
        // The variable is read only when screenshots are asked for, as a path cannot be built from
        // a null pointer.
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "action-plan.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Action Plan for the Period: 01/03/2024 to 30/04/2024")), qPrintable(text));
        // The layout pads the columns with blanks, so the pattern allows one or more between them.
        // The date is 1 April less 14 days.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("18/03/2024 +BG01 +2\\.01 +Stock Control Activity"))),
                 qPrintable(text));
        // 250 g x 14 days = 3.5 kg a head, for 200 ewes and 300 lambs: 3.5 x 500 = 1750.
        QVERIFY2(text.contains(QStringLiteral("Lucerne - Kilogram: 1750.000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Lucerne - Gr/Anim/Day: 250 - Duration: 14 - Gender: (5) - Ewes & Lambs")),
                 qPrintable(text));
        // At day -30 activity 1.00 falls on 2 March, inside the period, so it is missing because
        // it was performed and not because of its date.
        QVERIFY(!text.contains(QStringLiteral("Preparation of Rams")));   // performed
        // Closing the window has to empty the work table the plan was compiled into.
        plan.reset();
        QCOMPARE(ctx().access<WRKTAB09>()->recordCount(), std::int64_t{0});
    }

    // A stock-control activity opens the sheet on the stock it orders: its
    // feed stock, or its dispensary stock where it orders only dispensary
    // items; any other activity on its nutrition elements.
    void aStockControlActivityShowsTheStockItOrders()
    {
        addPlan({{"1.00", "Stock Control Activity"}, {"2.00", "Stock Control Activity"},
                 {"3.00", "Stock Control Activity"}, {"4.00", "Lambing Starts"}});
        // 2.00 orders feed and 1.00 only dispensary items. 3.00 orders nothing and is expected to
        // open on feed stock.
        addStockRows("2.00", "1.00");
        auto browse = open("BrwProjectPlan");
        QVERIFY(browse);
        ListPane& activities = browse->following(Activities);
        QCOMPARE(activities.model().rowCount(), 4);
        QTabWidget* tabs = browse->listTabs();
        QVERIFY(tabs);
        const QString shown[] = {QStringLiteral("Dispensary Stock Control"), QStringLiteral("Feed Stock Control"),
                                 QStringLiteral("Feed Stock Control"), QStringLiteral("Nutrition")};
        // The order makes the expected tab change at every step. Taken as 0, 1, 2, 3, rows 1 and 2
        // would both show feed stock, and a tab that merely stayed where it was would pass for row
        // 2.
        for (int row : {0, 1, 3, 2, 0}) {
            activities.browse().setCurrentRow(row);
            QCoreApplication::processEvents();
            QCOMPARE(tabs->tabText(tabs->currentIndex()), shown[row]);
        }
        QCOMPARE(browse->following(5).model().rowCount(), 1);   // the dispensary row of 1.00

        // A stored plan keeps its template: the template's button is for a new plan only.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Project Plan Header Record"));
            // The button exists on the form but is hidden for a stored plan.
            QVERIFY(form.fieldButton(ui::heldField(0)));
            QVERIFY(!form.fieldButton(ui::heldField(0))->isVisible());
            form.cancelButton()->click();
        });
        // Nothing was changed or added, so the run reports Cancelled, unlike the element forms
        // closed after an insert.
        QCOMPARE(browse->run(Request::Change), Response::Cancelled);
    }

    // The stock rows and a dosage take the most their fields hold, as the
    // recalculation stores them: a requirement of millions of kilograms
    // is kept, shown in its list and saved again from its form.
    void stockRowsAndADosageTakeTheirFieldsWholeRange()
    {
        addPlan({{"1.00", "Stock Control Activity"}});
        addStockRows("1.00", "1.00");
        auto browse = open("BrwProjectPlan");
        QVERIFY(browse);
        // Each case names the list, the field, the figure as typed and the figure as shown. Feed
        // stock holds three decimals and dispensary stock one; both hold eight digits before the
        // point.
        const struct {
            int list;
            FieldId field;
            const char* typed;
            const char* shown;
        } cases[] = {{4, GUNSC::STOCKREQ, "99999999.999", "99,999,999.999"},
                     {5, GUDSC::STOCKREQ, "99999999.9", "99,999,999.9"}};
        for (const auto& c : cases) {
            ListPane& rows = browse->following(c.list);
            QCOMPARE(rows.model().rowCount(), 1);
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                test::typeInto(form.editor(c.field), QString::fromLatin1(c.typed));
                form.okButton()->click();
                QCOMPARE(form.response(), Response::Completed);
            });
            QCOMPARE(rows.run(Request::Change), Response::Completed);
            // Column 3 of both lists shows the requirement, with its thousands separated.
            QVERIFY2(rows.model().data(rows.model().index(0, 3)).toString().trimmed() ==
                         QString::fromLatin1(c.shown),
                     c.shown);
            // Opened again, the stored figure goes back unchanged.
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                // The editor shows the figure with its commas, so OK has to read that text back as
                // the same number.
                QCOMPARE(form.editor(c.field)->text().trimmed(), QString::fromLatin1(c.shown));
                form.okButton()->click();
                QCOMPARE(form.response(), Response::Completed);
            });
            QCOMPARE(rows.run(Request::Change), Response::Completed);
        }
        // Both saves changed the one row and added none.
        QCOMPARE(ctx().access<GUSER20F>()->recordCount(), std::int64_t{1});
        {
            auto f = ctx().access<GUSER20F>();
            f->setPhysicalOrder();
            QCOMPARE(f->next(), 0);
            // Compared as decimals, so a loss in the last place would show even after the second
            // save.
            QCOMPARE(f.rec().STOCKREQ, dec("99999999.999"));
            auto g = ctx().access<GUSER20G>();
            g->setPhysicalOrder();
            QCOMPARE(g->next(), 0);
            QCOMPARE(g.rec().STOCKREQ, dec("99999999.9"));
        }

        // A health element's dosage to the top of its field.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            test::typeInto(form.editor(GUPPV::DPENNUMB), QStringLiteral("DRN"));
            test::leaveFor(form.editor(GUPPV::DPENNUMB), form.editor(GUPPV::DOSAGE));
            // Typed after the code field has been left, since leaving it fills in the item's own
            // dosage.
            test::typeInto(form.editor(GUPPV::DOSAGE), QStringLiteral("999999.9"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(browse->following(Health).run(Request::Insert), Response::Completed);
        auto v = ctx().access<GUSER20D>();
        v->setPhysicalOrder();
        QCOMPARE(v->next(), 0);
        QCOMPARE(v.rec().DOSAGE, dec("999999.9"));
    }
};

// The class is declared in this source file with Q_OBJECT, so the code moc generates for it has to
// be included here, after the class.
VLK_QTEST_MAIN(PlanWindowsTest)
#include "planwindows_test.moc"
