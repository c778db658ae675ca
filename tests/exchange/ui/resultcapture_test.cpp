// The result capture's window: opened from its procedure as the Batch menu
// does, on the system parameters' flock and breed with their transmitted
// notifications listed, answered a kind at once or a row in the list, and
// posted, by Post or as the window closes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <variant>
#include <fstream>
#include <memory>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "exchange/resultcapture.h"
#include "exchange/ui/exchangewindows.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/modaldriver.h"
#include "exchange/ui/registryflock.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/modaldriver.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "ui/roweditor.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

class ResultCaptureWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    test::QtDataSet& set() { return *flock_->set; }
    static QPushButton* button(ui::MaintenanceBrowse& w, const QString& text)
    {
        return test::RegistryFlock::button(w, text);
    }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("resultcapture");
        exchange::registerExchangeProcedures(ui::ProcedureRegistry::instance());
        flock_->addLambing(77, "LAMB-1", "002", "E", "T");   // both sent to the registry
        flock_->addLambing(78, "LAMB-2", "002", "E", "T");
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
    void cleanupTestCase() { flock_.reset(); }

    // The lambs not for registration are accepted with their button and
    // posted; a row answered again in the list and left unposted is offered
    // for posting as the window closes.
    void answersArePostedByPostOrAsTheWindowCloses()
    {
        auto w = flock_->open("BatchUpdateNotificationTransactions");
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update Notification Transactions"));
        QCOMPARE(w->headerText(2), QStringLiteral("MER"));
        QCOMPARE(w->model().rowCount(), 2);
        QVERIFY(w->model().value(0, WRK2::ACCEPTED) == SqlValue(std::string("U")));

        button(*w, QStringLiteral("Lambs"))->click();
        QVERIFY(w->model().value(0, WRK2::ACCEPTED) == SqlValue(std::string("A")));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "result-capture.png"));
        QPushButton* post = button(*w, QStringLiteral("Post"));
        QVERIFY(post && post->isEnabled());
        post->click();
        QCOMPARE(flock_->lambState(77), std::string("A"));
        QCOMPARE(flock_->lambState(78), std::string("A"));

        // Rejected again by hand: the close offers to post it.
        flock_->setLambState(78, "T");
        button(*w, QStringLiteral("Compile"))->click();
        QCOMPARE(w->model().rowCount(), 1);
        button(*w, QStringLiteral("Lambs"))->click();
        set().port.clear();
        set().port.answer(Button::Yes);
        w->closeButton()->click();
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(flock_->lambState(78), std::string("A"));
    }

    // An answer typed in the list: a letter the registry does not answer
    // with is refused with the choices, "R" is written to the row and
    // posted as rejected.
    void anAnswerTypedInTheListIsCheckedAndPosted()
    {
        flock_->addLambing(79, "LAMB-3", "002", "E", "T");
        auto w = flock_->open("BatchUpdateNotificationTransactions");
        QVERIFY(w && w->editButton());
        w->show();
        QCOMPARE(w->model().rowCount(), 1);
        w->browse().setCurrentRow(0);
        const auto typeIn = [](QLineEdit* cell, const QString& text) {
            cell->selectAll();
            cell->insert(text);
        };
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* answer = row.cell(WRK2::ACCEPTED);
            QVERIFY(answer);
            typeIn(answer, QStringLiteral("X"));
            QTest::keyClick(answer, Qt::Key_Return);
            QCOMPARE(set().port.lastMessage().text,
                     std::string("Use \"A\" (Accepted), \"R\" (Rejected) or \"U\" (Unresolved)"));
            typeIn(answer, QStringLiteral("r"));
            QTest::keyClick(answer, Qt::Key_Return);
            QTest::keyClick(row.cell(WRK2::REGNUMB), Qt::Key_Return);
            QTest::keyClick(row.cell(WRK2::SYSCODE02), Qt::Key_Return);
        });
        w->editButton()->click();
        QVERIFY(w->model().value(0, WRK2::ACCEPTED) == SqlValue(std::string("R")));
        button(*w, QStringLiteral("Post"))->click();
        QCOMPARE(flock_->lambState(79), std::string("R"));
    }

    // Compile throws the rows away: answers not yet posted are offered for
    // posting first, as when the window closes.
    void aCompileOffersTheAnswersNotYetPosted()
    {
        flock_->addLambing(80, "LAMB-4", "002", "E", "T");
        auto w = flock_->open("BatchUpdateNotificationTransactions");
        QVERIFY(w);
        w->show();
        QCOMPARE(w->model().rowCount(), 1);
        button(*w, QStringLiteral("Lambs"))->click();
        set().port.clear();
        set().port.answer(Button::No);
        button(*w, QStringLiteral("Compile"))->click();
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(set().port.lastMessage().text.substr(0, 39), std::string("There might be Results that was not Pos"));
        QCOMPARE(flock_->lambState(80), std::string("T"));
        QVERIFY(w->model().value(0, WRK2::ACCEPTED) == SqlValue(std::string("U")));

        button(*w, QStringLiteral("Lambs"))->click();
        set().port.clear();
        set().port.answer(Button::Yes);
        button(*w, QStringLiteral("Compile"))->click();
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(flock_->lambState(80), std::string("A"));
        QCOMPARE(w->model().rowCount(), 0);
        QCOMPARE(set().port.lastMessage().text, std::string(exchange::kNoTransmittedNotifications));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::ResultCaptureWindowTest)
#include "resultcapture_test.moc"
