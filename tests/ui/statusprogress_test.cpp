/*
 * Puts a status window through its whole life against a settings file of its own: heading and
 * text, a bar given a bound and then values, an Escape it must ignore, and finish. The window
 * stands in an inner block, so its placement is looked for in the settings after it has been
 * destroyed.
 */
#include "ui/statusprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "runtime/windowsettings.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"

using namespace vlk;
using vlk::test::TempDir;

class StatusProgressTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void showsTheHeadingTheTextAndEachPartsBar()
    {
        const TempDir dir("status");
        const auto settings = dir.path() / "VLK.INI";
        {
            ui::StatusProgressWindow window(QStringLiteral("Upgrade Statistics..."), "UpgradeStatistics", settings);
            window.show();
            QCOMPARE(window.windowTitle(), QStringLiteral("Upgrade Statistics..."));
            QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
            window.setHeading(QStringLiteral("Upgrade to VLK Version 10.0r"));
            window.setText(QStringLiteral("Count the Number of Progeny for Each Animal..."));
            QCOMPARE(window.heading()->text(), QStringLiteral("Upgrade to VLK Version 10.0r"));
            // Measured in the label's own font, so a label narrower than its text fails whatever
            // font the machine has.
            QVERIFY(window.text()->width() >= window.text()->fontMetrics().horizontalAdvance(window.text()->text()));

            window.setBound(0);   // nothing to count: an empty bar, not a busy one
            QCOMPARE(window.bar()->maximum(), 1);
            QCOMPARE(window.bar()->value(), 0);
            window.setBound(256);
            window.setValue(100);
            QCOMPARE(window.bar()->maximum(), 256);
            QCOMPARE(window.bar()->value(), 100);
            window.setValue(300);   // never beyond the bound
            QCOMPARE(window.bar()->value(), 256);
            // A bound beyond the bar's own range is shown in parts of it.
            window.setBound(4'000'000'000u);
            // Bound and value are unsigned and the bound is past int's 2,147,483,647, so half of
            // the work is compared with half of the bar's own maximum: 2,000,000,000 of
            // 4,000,000,000.
            window.setValue(2'000'000'000u);
            QCOMPARE(window.bar()->value(), window.bar()->maximum() / 2);

            // Escape leaves the work running and the window up.
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(window.isVisible());
            window.finish();
            QVERIFY(!window.isVisible());
        }
        QVERIFY(readWindowPlacement(settings, "UpgradeStatistics").has_value());
    }
};

VLK_QTEST_MAIN(StatusProgressTest)
#include "statusprogress_test.moc"
