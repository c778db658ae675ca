/*
 * Feeds weighings to the scale window over a played serial device and checks the ring of readings,
 * the average and the ways a weighing can end. A ScaleSet stores the parameters; driveModal
 * registers the steps for the window, and ReadScaleMassElectronicly opens it and hands back a mass
 * and whether there is one. Readings wait at the port until a timer step takes them, so the tests
 * send one and wait for the slot counter, or call tick() themselves. With 12 slots, the thirteenth
 * accepted reading closes the window.
 */
#include "devices/ui/scalereader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <string>

#include "devices/scaleframes.h"
#include "devices/ui/devicewindowset.h"
#include "runtime/decimal.h"
#include "runtime/windowsettings.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"

using namespace vlk;
using devices::ScaleMassWindow;
using test::kg;
using test::loadtech;

namespace {

// An indicator of type "L" whose ring holds 12 readings of at least 10 kg.
struct ScaleSet : test::DeviceWindowSet {
    // The parameters are written to the stored record after the base set is built, because the
    // reading call takes them from there and not from the window.
    ScaleSet() : DeviceWindowSet("scalewindow")
    {
        changeParameters([](dict::GDCPA::Record& r) {
            r.SCLTYPE = "L";
            r.SCLREADS = 12;
            r.MINMASS = kg("10.0");
        });
    }
};

// Label texts are padded to their field width, so they are trimmed before being compared.
QString text(const QLabel* label)
{
    return label->text().trimmed();
}

}  // namespace

class ScaleReaderTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // Follows a full weighing: one reading that is too light, twelve that fill the ring, and one
    // more that ends it.
    void aReadingFillsTheRingOnTheTimerAndHandsBackTheAverage()
    {
        ScaleSet set;
        // A starting value that is not the expected result, so a call that left the mass alone
        // would be noticed.
        Decimal mass = kg("1.0");
        bool opened = false;
        test::driveModal<ScaleMassWindow>([&](ScaleMassWindow& w) {
            opened = true;
            QCOMPARE(w.windowTitle(), QString("Read the Mass from a Scale Electronically..."));
            QCOMPARE(w.findChild<QTabWidget*>()->tabText(0), QString("Tab1"));
            QCOMPARE(w.readButton()->text(), QString("Read Mass Electronically"));
            QCOMPARE(w.cancelButton()->text(), QString("Cancel"));
            QVERIFY(w.timer()->isActive());
            QCOMPARE(w.timer()->interval(), 100);
            QVERIFY(w.clock()->isVisibleTo(&w));
            QCOMPARE(w.finalMassEntry()->text().trimmed(), QString("0.0"));
            QCOMPARE(text(w.passCounter()), QString());

            // Below the minimum: shown nowhere, stored nowhere.
            set.device.send(loadtech("9.9"));
            // Waits until the window has taken the 9.9 from the port. Checked sooner, the empty
            // slot would mean only that the reading had not been looked at yet.
            QTRY_COMPARE(set.device.waitingAtPort(), std::size_t{0});
            QCOMPARE(w.currentMassEntry()->text().trimmed(), QString("0.0"));
            QCOMPARE(text(w.slotLabel(1)), QString());

            const char* readings[] = {"48.25", "47.0", "49.0"};
            for (int k = 1; k <= 12; ++k) {
                // k % 3 starts at 1, so slot 1 gets 47.0, slot 2 gets 49.0 and slot 3 gets 48.25,
                // and so on in turn; slot 12 ends on 48.25.
                set.device.send(loadtech(readings[k % 3]));
                // Waiting for the counter before sending the next reading ties reading k to slot k
                // and gives the marker time to move.
                QTRY_COMPARE(text(w.slotCounter()), QString::number(k));
                // The marker follows the slot written last.
                QCOMPARE(w.markerLabel(k)->text(), QString("*"));
                if (k > 1) QCOMPARE(w.markerLabel(k - 1)->text(), QString());
            }
            // Blank until now: the pass counter goes to 1 when the twelfth slot is filled.
            QCOMPARE(text(w.passCounter()), QString("1"));
            QCOMPARE(text(w.slotLabel(2)), QString("49.0"));
            // The last reading was 48.25; it is shown with one decimal, rounded up to 48.3.
            QCOMPARE(w.currentMassEntry()->text().trimmed(), QString("48.3"));
            QVERIFY(!w.clock()->text().isEmpty());
            QCOMPARE(text(w.slotLabel(13)), QString());

            // The thirteenth overwrites slot 1 and ends the reading.
            set.device.send(loadtech("60.0"));
            QTRY_VERIFY(!w.isVisible());
            // The window is hidden by now but still exists while the driver runs, so its widgets
            // can be read.
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QVERIFY(!w.timer()->isActive());
            QVERIFY(!w.clock()->isVisibleTo(&w));
            // The 60.0 replaced the 47.0 in slot 1. Leaving out 60.0 and one 47.0 keeps four of
            // 49.0, four of 48.3 and two of 47.0: 483.2 over ten gives 48.3. A plain average of
            // all twelve would be about 49.2.
            QCOMPARE(w.finalMassEntry()->text().trimmed(), QString("48.3"));
        });
        QVERIFY(devices::ReadScaleMassElectronicly(*set.ctx, mass, set.caller.get()));
        // The checks in the driver count for nothing if no window came up, so this makes sure that
        // it ran.
        QVERIFY(opened);
        // Slots 1 to 12: 60.0, then 49.0, 48.25 (48.3), 47.0 in turn; without
        // the lowest and the highest, ten readings average 48.3.
        QCOMPARE(mass, kg("48.3"));
        QVERIFY(set.port.messages().empty());
        QVERIFY(readWindowPlacement(set.settings->path(), "ReadScaleMassElectronicly").has_value());
    }

    // Read Mass pressed during a weighing throws away what the ring holds, and Cancel afterwards
    // gives no mass at all.
    void readStartsOverAndCancelLeavesNoMass()
    {
        ScaleSet set;
        Decimal mass = kg("40.0");
        test::driveModal<ScaleMassWindow>([&](ScaleMassWindow& w) {
            set.device.send(loadtech("52.0"));
            // Takes one timer step by hand, so the reading is in its slot when the next line
            // looks.
            w.tick();
            QCOMPARE(text(w.slotLabel(1)), QString("52.0"));
            QCOMPARE(w.markerLabel(1)->text(), QString("*"));

            QTest::mouseClick(w.readButton(), Qt::LeftButton);
            QVERIFY(w.isVisible());
            QVERIFY(w.timer()->isActive());
            QCOMPARE(text(w.slotLabel(1)), QString());
            QCOMPARE(w.markerLabel(1)->text(), QString());
            QCOMPARE(text(w.slotCounter()), QString());
            QCOMPARE(w.currentMassEntry()->text().trimmed(), QString("0.0"));

            set.device.send(loadtech("53.0"));
            w.tick();
            // Back in slot 1 and not in slot 2: starting over resets the position in the ring as
            // well as the texts.
            QCOMPARE(text(w.slotLabel(1)), QString("53.0"));
            QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
            QVERIFY(!w.timer()->isActive());
        });
        QVERIFY(!devices::ReadScaleMassElectronicly(*set.ctx, mass));
        // The 40.0 passed in is gone: after a cancel the caller finds zero and cannot take the old
        // mass for a new one.
        QCOMPARE(mass, kg("0"));
        // The port stays open for the next weighing.
        QCOMPARE(dict::GBL.SCLOPEN, std::uint8_t{1});
    }

    // A number no mass can hold is passed over with a word under the
    // masses; the reading goes on to its mass.
    void aNumberNoMassCanHoldIsSaidAndPassedOver()
    {
        ScaleSet set;
        Decimal mass;
        test::driveModal<ScaleMassWindow>([&](ScaleMassWindow& w) {
            QVERIFY(!w.refusedNote()->isVisibleTo(&w));
            // Eighteen nines in an otherwise ordinary frame: it can be read as a number, but is
            // far above the 9999.9 a mass field holds.
            set.device.send("ST,GS,   +999999999999999999 KG\r\n");
            QTRY_VERIFY(w.refusedNote()->isVisibleTo(&w));
            QCOMPARE(w.refusedNote()->text(), QString("The scale sent a mass of 999999999999999999 kg, more than a "
                                                      "mass can hold: that reading was passed over."));
            // The refused reading takes no slot, so the full thirteen are still needed below.
            QCOMPARE(text(w.slotCounter()), QString());
            QVERIFY(test::screenshot(w, "scale-refused-reading.png"));
            for (int k = 1; k <= 13; ++k) {
                set.device.send(loadtech("52.0"));
                // The thirteenth reading closes the window, so there is no counter value of 13 to
                // wait for.
                if (k < 13) QTRY_COMPARE(text(w.slotCounter()), QString::number(k));
            }
            QTRY_VERIFY(!w.isVisible());
        });
        QVERIFY(devices::ReadScaleMassElectronicly(*set.ctx, mass, set.caller.get()));
        QCOMPARE(mass, kg("52.0"));
        QVERIFY(set.port.messages().empty());
    }

    // The heaviest mass a mass field holds (9999.9 kg) is shown whole in the
    // current mass, the ring and the final mass, not as hashes.
    void aMassOfTheFieldsWholeRangeIsShown()
    {
        ScaleSet set;
        Decimal mass;
        test::driveModal<ScaleMassWindow>([&](ScaleMassWindow& w) {
            for (int k = 1; k <= 12; ++k) {
                set.device.send(loadtech("9999.9"));
                QTRY_COMPARE(text(w.slotCounter()), QString::number(k));
            }
            QCOMPARE(w.currentMassEntry()->text().trimmed(), QString("9999.9"));
            QCOMPARE(text(w.slotLabel(12)), QString("9999.9"));
            const QLabel* slot = w.slotLabel(12);
            // Compares the drawn width of the text with the room inside the label's margins; a
            // correct text could still be cut off on screen.
            QVERIFY(slot->fontMetrics().horizontalAdvance(slot->text()) <= slot->contentsRect().width());
            set.device.send(loadtech("9999.9"));
            QTRY_VERIFY(!w.isVisible());
            QCOMPARE(w.finalMassEntry()->text().trimmed(), QString("9999.9"));
        });
        QVERIFY(devices::ReadScaleMassElectronicly(*set.ctx, mass, set.caller.get()));
        // The ten readings averaged add up to 99999.0, more than a mass field itself can hold, yet
        // the average has to come out exact.
        QCOMPARE(mass, kg("9999.9"));
    }

    void aPortThatCannotBeOpenedShowsNoWindow()
    {
        ScaleSet set;
        set.unplug();
        Decimal mass = kg("40.0");
        bool opened = false;
        test::driveModal<ScaleMassWindow>([&](ScaleMassWindow&) { opened = true; });
        QVERIFY(!devices::ReadScaleMassElectronicly(*set.ctx, mass));
        QVERIFY(!opened);
        // The mass is set to zero before the port is opened, so a failed opening clears it
        // although no window was shown.
        QCOMPARE(mass, kg("0"));
        QCOMPARE(dict::GBL.SCLOPEN, std::uint8_t{0});
        // One message here, naming the device, where the low frequency tag reading adds a second,
        // general one.
        QCOMPARE(set.port.messages().size(), std::size_t{1});
        QCOMPARE(set.port.lastMessage().caption, std::string("Warning..."));
        QVERIFY(set.shown().first().contains("/nonexistent/serial-device"));
    }

    void withoutCommunicationParametersTheMassStaysAsItWas()
    {
        ScaleSet set;
        set.removeParameters();
        Decimal mass = kg("40.0");
        bool opened = false;
        test::driveModal<ScaleMassWindow>([&](ScaleMassWindow&) { opened = true; });
        QVERIFY(!devices::ReadScaleMassElectronicly(*set.ctx, mass));
        QVERIFY(!opened);
        // Without the parameter record the call ends before it touches the mass, so 40.0 stays,
        // unlike after a port that cannot be opened.
        QCOMPARE(mass, kg("40.0"));
        QVERIFY(set.shown().first().contains("Unable to Read Communication Parameter record"));
    }
};

VLK_QTEST_MAIN(ScaleReaderTest)
#include "scalereader_test.moc"
