// The breed lookups of the analysis windows, opened as the Reports menu opens
// them with flock 1234 typed: F4 in the breed entry, and a breed the flock
// does not keep left, list the breeds of flock 1234 in "Select Breed in the
// Flock", whatever flock the context globals last held; the fertility
// compile window shows the flock whole.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/flockanalyses.h"
#include "analyses/ui/summaries.h"
#include "analyses/ui/flock1234.h"
#include "common/ui/filterblockcells.h"
#include "dictionary/globals.h"
#include "exchange/ui/registryflock.h"
#include "support/formfocus.h"
#include "support/qtransactionguard.h"
#include "support/windowtestset.h"
#include "ui/filterwindow.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

class FlockBreedLookupsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    test::QtDataSet& set() { return *flock_->set; }

    QWidget* open(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        QWidget* w = factory ? (*factory)(*flock_->host, {}) : nullptr;
        if (w) {
            w->resize(1366, 700);
            w->show();
            QApplication::setActiveWindow(w);
        }
        return w;
    }

    // The breeds the lookup lists when `act` opens it (none opened: "?"),
    // the globals left on flock 1 as another window may leave them; the
    // lookup is cancelled.
    QStringList listedBy(const std::function<void()>& act)
    {
        listed_ = QStringList{QStringLiteral("?")};
        GBL.FLKNUMB = 1;
        act();
        return listed_;
    }
    QStringList listed_;
    // What a filter window opened modally does (unset: it is cancelled).
    std::function<void(ui::FilterWindow&)> modalFilter_;
    static QStringList flock1234Breeds() { return {QStringLiteral("Select Breed in the Flock"), "DOP", "MER"}; }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("flockbreedlookups");
        analyses::registerBreedingReportProcedures(ui::ProcedureRegistry::instance());
        analyses::registerFlockAnalysisProcedures(ui::ProcedureRegistry::instance());
        analyses::registerSummaryProcedures(ui::ProcedureRegistry::instance());
        QVERIFY(test::addFlock1234(flock_->ctx()));
    }
    void init()
    {
        modalFilter_ = {};
        ui::setModalDriver([this](QDialog& d) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&d)) {
                listed_ = test::listedBreeds(*lookup);
                listed_.prepend(lookup->windowTitle());
            } else if (auto* filter = dynamic_cast<ui::FilterWindow*>(&d); filter && modalFilter_) {
                modalFilter_(*filter);
                return;
            }
            d.reject();
        });
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { flock_.reset(); }

    // The option windows' flock and breed entries: the filter block's, the
    // analyses' flock and breed lines and the export log's.
    void theOptionWindowsListTheFlocksBreeds()
    {
        struct Case {
            const char* procedure;
            int flock, breed;
        };
        const Case cases[] = {
            {"PrtGroupMassAnalysis", common::kBlockFlockNumber, common::kBlockBreedCode},
            {"PrtGroupHeightAnalysis", common::kBlockFlockNumber, common::kBlockBreedCode},
            {"PrtReproductionStatistics", 1, 3},
            {"PrtNotificationExportLog", 1, 3},
        };
        for (const Case& c : cases) {
            std::unique_ptr<ui::FilterWindow> w(dynamic_cast<ui::FilterWindow*>(open(c.procedure)));
            QVERIFY2(w, c.procedure);
            test::typeInto(w->entry(c.flock), QStringLiteral("1234"));
            test::leaveFor(w->entry(c.flock), w->entry(c.breed));
            QCOMPARE(w->text(c.flock), QStringLiteral("1234"));
            const QStringList listed = listedBy([&] { QTest::keyClick(w->entry(c.breed), Qt::Key_F4); });
            QVERIFY2(listed == flock1234Breeds(), qPrintable(QString::fromLatin1(c.procedure) + ": " + listed.join(',')));
        }
    }

    // The notification register's flock and breed over its list: F4, and a
    // breed the flock does not keep left.
    void theRegisterListsTheFlocksBreedsByF4AndAsTheBreedIsLeft()
    {
        std::unique_ptr<ui::MaintenanceBrowse> w(
            dynamic_cast<ui::MaintenanceBrowse*>(open("PrtNotificationTransactionsRegistered")));
        QVERIFY(w);
        test::typeInto(w->headerEntry(1), QStringLiteral("1234"));
        test::leaveFor(w->headerEntry(1), w->headerEntry(2));
        QCOMPARE(w->headerDescription(1), QStringLiteral("Big Camp"));
        QCOMPARE(listedBy([&] { QTest::keyClick(w->headerEntry(2), Qt::Key_F4); }), flock1234Breeds());
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        test::typeInto(w->headerEntry(2), QStringLiteral("SAM"));
        QCOMPARE(listedBy([&] { test::leaveFor(w->headerEntry(2), w->headerEntry(3)); }), flock1234Breeds());
    }

    // The fertility compile window opens on the system's flock 1234, shown
    // whole as it opens and as it is typed, and lists its breeds.
    void theFertilityCompileShowsFlock1234WholeAndListsItsBreeds()
    {
        std::unique_ptr<ui::MaintenanceBrowse> w(dynamic_cast<ui::MaintenanceBrowse*>(open("BrwFlockFertilityAnalysis")));
        QVERIFY(w);
        QString opened, typed;
        QStringList listed;
        modalFilter_ = [&](ui::FilterWindow& compile) {
            compile.show();
            QApplication::setActiveWindow(&compile);
            opened = compile.text(1);
            test::typeInto(compile.entry(1), QStringLiteral("1234"));
            test::leaveFor(compile.entry(1), compile.entry(3));
            typed = compile.text(1);
            listed = listedBy([&] { QTest::keyClick(compile.entry(3), Qt::Key_F4); });
            compile.reject();
        };
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Compile") && b->isVisible()) b->click();
        QCOMPARE(opened, QStringLiteral("1234"));
        QCOMPARE(typed, QStringLiteral("1234"));
        QCOMPARE(listed, flock1234Breeds());
    }

    // A breed flock 1234 does not keep, typed as "7" over the Merino the
    // window opened on and left, opens the flock's breeds; cancelled, the
    // entry shows "007" as typed with no name, and leaving it again asks
    // again, rather than putting Merino back with its name blanked while
    // the window went on to compile for what it showed no longer. The two
    // windows of the analyses' flock and breed lines.
    void aBreedLookupCancelledKeepsTheBreedAsTyped()
    {
        const auto leaveSeven = [&](ui::FilterWindow& f, int flock, int breed, int name, int next) {
            QCOMPARE(f.text(flock), QStringLiteral("1234"));
            QCOMPARE(f.text(breed), QStringLiteral("MER"));
            test::typeInto(f.entry(breed), QStringLiteral("7"));
            QCOMPARE(listedBy([&] { test::leaveFor(f.entry(breed), f.entry(next)); }), flock1234Breeds());
            QCOMPARE(f.text(breed), QStringLiteral("007"));
            QCOMPARE(f.text(name), QString());
            QApplication::setActiveWindow(&f);
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QCOMPARE(listedBy([&] { test::leaveFor(f.entry(breed), f.entry(next)); }), flock1234Breeds());
            QCOMPARE(f.text(breed), QStringLiteral("007"));
        };
        {
            std::unique_ptr<ui::MaintenanceBrowse> w(
                dynamic_cast<ui::MaintenanceBrowse*>(open("BrwFlockFertilityAnalysis")));
            QVERIFY(w);
            bool met = false;
            modalFilter_ = [&](ui::FilterWindow& compile) {
                compile.show();
                QApplication::setActiveWindow(&compile);
                leaveSeven(compile, 1, 3, 4, 5);
                met = true;
                compile.reject();
            };
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Compile") && b->isVisible()) b->click();
            QVERIFY(met);
        }
        std::unique_ptr<ui::FilterWindow> w(dynamic_cast<ui::FilterWindow*>(open("PrtReproductionStatistics")));
        QVERIFY(w);
        test::typeInto(w->entry(1), QStringLiteral("1234"));
        test::leaveFor(w->entry(1), w->entry(3));
        if (w->text(3).isEmpty()) {
            test::typeInto(w->entry(3), QStringLiteral("MER"));
            test::leaveFor(w->entry(3), w->entry(5));
        }
        leaveSeven(*w, 1, 3, 4, 5);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::FlockBreedLookupsWindowTest)
#include "flockbreedlookups_test.moc"
