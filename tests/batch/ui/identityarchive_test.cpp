// The identity archive window: the year typed short is padded (and so
// matches nobody), a year that is no number is refused with a word, and the
// window stays open between runs until Cancel or Escape.
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "batch/groups/identityarchive.h"
#include "batch/ui/upkeepwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/fixedstring.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/soldewe.h"
#include "ui/filterwindow.h"

namespace vlk {

// Each test hands driveModal a lambda that works the window, then calls runIdentityArchive, which
// opens that window and returns once Escape closes it. The lambda fills locals captured by
// reference, so they are checked only after that call. Last, the ewe is read back from ADATA01A to
// show that her identity is still B0303.
class IdentityArchiveWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // An empty driver replaces whatever a test left set, so none carries over into the next
        // test.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void aShortYearIsPaddedAndABadOneRefused()
    {
        test::QtDataSet set("identityarchive");
        QVERIFY(test::addSoldEwe(*set.ctx, 1, "B0303"));
        std::vector<std::string> told;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& w) {
            QVERIFY(w.label(3)->text().contains(QStringLiteral("B0303 would for example be changed to B0303-1997")));
            QCOMPARE(w.runButton()->text(), QStringLiteral("&Execute"));
            QVERIFY(test::screenshot(w, "identityarchive.png"));
            w.entry(1)->setText(QStringLiteral("B"));
            w.entry(2)->setText(QStringLiteral("97"));
            w.runPressed();
            // Taken before the second run, because lastMessage gives only the latest message.
            told.push_back(set.port.lastMessage().text);
            w.entry(1)->setText(QStringLiteral("B"));
            w.entry(2)->setText(QStringLiteral("19x7"));
            w.runPressed();
            told.push_back(set.port.lastMessage().text);
            QVERIFY(w.isVisible());
            // Ends the modal window; until it closes, runIdentityArchive below does not return.
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        batch::runIdentityArchive(*set.ctx, set.port, nullptr);
        // A failed check inside the lambda leaves only the lambda, so the count shows that both
        // runs were reached and makes told[0] and told[1] valid to read.
        QCOMPARE(told.size(), std::size_t{2});
        QCOMPARE(told[0], std::string("0 Animal Identity Numbers were Changed!"));
        QVERIFY2(told[1].find("Birth Year Suffix") != std::string::npos, told[1].c_str());
        auto a = set.ctx->access<dict::ADATA01A>();
        a->clear();
        // The key of the ewe added above as animal 1; it is set after clear, which would otherwise
        // wipe it, and a fetch result of 0 means she was found.
        a.rec().ANIMNUMB = 1;
        QCOMPARE(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        QCOMPARE(std::string(clip(a.rec().IDENNUMB)), std::string("B0303"));
    }

    void aCancelledRunSaysSoAndKeepsWhatWasTyped()
    {
        test::QtDataSet set("identityarchivecancel");
        QVERIFY(test::addSoldEwe(*set.ctx, 1, "B0303"));
        std::string told;
        QString letter, year;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& w) {
            w.entry(1)->setText(QStringLiteral("B"));
            w.entry(2)->setText(QStringLiteral("1997"));
            // Armed before the press, since the run is over by the time runPressed returns and its
            // message is read.
            set.port.cancelProgressAt(1);
            w.runPressed();
            told = set.port.lastMessage().text;
            // Both entries are read after the cancelled run but before Escape, while the window is
            // still open.
            letter = w.text(1);
            year = w.text(2);
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        batch::runIdentityArchive(*set.ctx, set.port, nullptr);
        QCOMPARE(told, std::string(batch::IdentityArchiveCancelledText));
        QCOMPARE(letter, QStringLiteral("B"));
        QCOMPARE(year, QStringLiteral("1997"));
        auto a = set.ctx->access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        QCOMPARE(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        QCOMPARE(std::string(clip(a.rec().IDENNUMB)), std::string("B0303"));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::IdentityArchiveWindowTest)
#include "identityarchive_test.moc"
