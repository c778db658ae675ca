// The record update statistics' window as the Reports menu opens it: a
// period typed and then the gathering option chosen keeps the period, and
// the print lists only the updates of that period; choosing the gathering
// option empties the identity's entry alone, and a print per animal with
// that entry empty asks for an animal rather than print the one chosen
// before, out of sight.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analyses/recordupdateoptions.h"
#include "analyses/ui/breedingreports.h"
#include "dictionary/generated/ADATA01A.h"
#include "exchange/ui/registryflock.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/qtransactionguard.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;

namespace {

enum : int { Gathering = 1, StartDate, EndDate, Identity, AnimalName, SelectAll = 20, DeselectAll = 23, MasterRecords = 100 };

QString shown(Date date)
{
    return QString::fromStdString(Picture::parse("@d06B")->format(date)).trimmed();
}

}  // namespace

class RecordUpdateWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    test::QtDataSet& set() { return *flock_->set; }
    DataContext& ctx() { return flock_->ctx(); }
    const Date today_ = Date::today();

    std::unique_ptr<ui::FilterWindow> open()
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("PrtRecordUpdateStatistics"));
        if (!factory) return nullptr;
        auto w = std::unique_ptr<ui::FilterWindow>(dynamic_cast<ui::FilterWindow*>((*factory)(*flock_->host, {})));
        if (w) {
            w->show();
            QApplication::setActiveWindow(w.get());
            if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
        }
        return w;
    }
    // Typed into the entry key by key, as the user types.
    static void type(ui::FilterWindow& w, int id, const QString& text)
    {
        w.entry(id)->setFocus();
        QCoreApplication::processEvents();
        w.entry(id)->selectAll();
        QTest::keyClicks(w.entry(id), text);
    }
    static void choose(ui::FilterWindow& w, int id, int choice)
    {
        // On its button, at the left of its row.
        QRadioButton* option = w.control(id)->findChildren<QRadioButton*>().at(choice);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QCoreApplication::processEvents();
    }
    // The print's first page, through the preview saved as a PDF.
    QString printed(ui::FilterWindow& w, const char* name)
    {
        const auto pdf = set().dir.path() / name;
        set().port.clear();
        set().port.answerFile(pdf);
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                preview->saveAsPdf();
                preview->accept();
            } else {
                dialog.reject();
            }
        });
        w.runPressed();
        return std::filesystem::exists(pdf) ? test::pdfPageText(pdf, 1) : QString();
    }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("recordupdates");
        analyses::registerBreedingReportProcedures(ui::ProcedureRegistry::instance());
        // DAM-1 was last changed three weeks ago, SIRE-1 two days ago.
        WriteScope scope(ctx());
        auto animal = ctx().access<ADATA01A>();
        for (const auto& [number, days] : {std::pair{10u, -21}, std::pair{11u, -2}}) {
            animal->clear();
            animal.rec().ANIMNUMB = number;
            QCOMPARE(animal->fetch(ADAMD::ANIMNUMBK), 0);
            animal.rec().NAME = number == 10 ? "Bella" : "Bruno";
            animal.rec().USERNAME = "CLERK";
            animal.rec().USERDATE = today_.addDays(days);
            QCOMPARE(animal->update(), 0);
        }
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase() { flock_.reset(); }

    // The period of the fourth week back, typed before "Per Category" is
    // chosen, stands after it and is the period printed: DAM-1's update,
    // not SIRE-1's of the last seven days.
    void aPeriodTypedBeforeTheGatheringOptionIsThePeriodPrinted()
    {
        auto w = open();
        QVERIFY(w);
        type(*w, StartDate, shown(today_.addDays(-28)));
        type(*w, EndDate, shown(today_.addDays(-14)));
        choose(*w, Gathering, 1);
        QCOMPARE(w->text(StartDate), shown(today_.addDays(-28)));
        QCOMPARE(w->text(EndDate), shown(today_.addDays(-14)));
        QTest::mouseClick(w->tick(MasterRecords), Qt::LeftButton, {}, QPoint(8, w->tick(MasterRecords)->height() / 2));
        const QString text = printed(*w, "record-updates.pdf");
        QVERIFY2(text.contains(QStringLiteral("DAM-1")) && !text.contains(QStringLiteral("SIRE-1")), qPrintable(text));
    }

    // Choosing the gathering option empties the identity's entry only: the
    // animal chosen through it keeps its name beside the empty entry. Print
    // per animal then prints nothing: it asks for the identity and tells that
    // no update was gathered, as for an animal never chosen. Typing the
    // identity again prints that animal.
    void aPrintPerAnimalWithTheIdentityEmptiedAsksForAnAnimal()
    {
        auto w = open();
        QVERIFY(w);
        type(*w, StartDate, shown(today_.addDays(-28)));
        type(*w, Identity, QStringLiteral("DAM-1"));
        w->entry(EndDate)->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(w->text(AnimalName), QStringLiteral("Bella"));
        choose(*w, Gathering, 1);
        choose(*w, Gathering, 0);
        QCOMPARE(w->text(Identity), QString());
        QCOMPARE(w->text(AnimalName), QStringLiteral("Bella"));
        QTest::mouseClick(w->tick(MasterRecords), Qt::LeftButton, {}, QPoint(8, w->tick(MasterRecords)->height() / 2));
        QVERIFY2(printed(*w, "record-updates-emptied.pdf").isEmpty(), "printed for an animal no entry shows");
        std::vector<std::string> told;
        for (const auto& m : set().port.messages()) told.push_back(m.text);
        QCOMPARE(told, (std::vector<std::string>{std::string(analyses::NoAnimalText), std::string(analyses::NoUpdatesText)}));
        type(*w, Identity, QStringLiteral("DAM-1"));
        w->entry(EndDate)->setFocus();
        QCoreApplication::processEvents();
        const QString text = printed(*w, "record-updates-per-animal.pdf");
        QVERIFY2(text.contains(QStringLiteral("DAM-1")) && !text.contains(QStringLiteral("SIRE-1")), qPrintable(text));
    }

    // Letters typed into the start date and not left: the buttons that tick
    // and untick a column and the gathering option leave them as typed, and
    // Print then refuses them, printing nothing.
    void whatChecksNothingLeavesTheTypedDateForPrintToRefuse()
    {
        auto w = open();
        QVERIFY(w);
        type(*w, StartDate, QStringLiteral("xx"));
        set().port.clear();
        for (const int button : {int{SelectAll}, int{DeselectAll}, SelectAll + 2}) {
            QTest::mouseClick(w->button(button), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(w->text(StartDate), QStringLiteral("xx"));
        }
        QVERIFY(!w->tick(MasterRecords)->isChecked());
        choose(*w, Gathering, 1);
        QCOMPARE(w->text(StartDate), QStringLiteral("xx"));
        QVERIFY(set().port.messages().empty());
        QVERIFY(!w->runPressed());
        QCOMPARE(set().port.lastMessage().text,
                 std::string("Analysis Period:- Start Date takes a date as dd/mm/yyyy from 01/01/1801 to 31/12/9999, not \"xx\""));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::RecordUpdateWindowTest)
#include "recordupdateoptions_test.moc"
