/*
 * Runs the low frequency tag window against a played stick reader and checks what the caller gets
 * back. A StickSet supplies the data, the device and the message port; driveModal registers the
 * steps to take in the window, and ReadLowFrequencyTagNumbers then opens it and returns once it is
 * closed. The window polls the port from a timer, so the tests either let the event loop run with
 * the QTRY macros or call tick() to take one step at once. Tests where no window may appear
 * register a driver that merely sets a flag.
 */
#include "devices/ui/lftagreader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <string>

#include "devices/ui/devicewindowset.h"
#include "runtime/windowsettings.h"
#include "support/modaldriver.h"
#include "support/screenshot.h"
#include "support/qtransactionguard.h"

using namespace vlk;
using devices::LowFrequencyTagWindow;

namespace {

// A Tru-Test stick reader on port 1.
struct StickSet : test::DeviceWindowSet {
    // Set in the constructor body, so after the base set is built and before a test can open the
    // window.
    StickSet() : DeviceWindowSet("stickwindow") { dict::GBL.LFRDRTYPE = "T"; }
};

}  // namespace

class LfTagReaderTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // Follows one scan from the record on the line to the returned number, including the short
    // time the number stays on view before the window closes.
    void aScanIsShownAMomentAndReturned()
    {
        StickSet set;
        std::string tag = "old";
        std::string text = "old";
        QElapsedTimer shownFor;
        test::driveModal<LowFrequencyTagWindow>([&](LowFrequencyTagWindow& w) {
            QCOMPARE(w.windowTitle(), QString("Read & Format the Low Frequency Tag Numbers Electronicly..."));
            QCOMPARE(w.findChild<QTabWidget*>()->tabText(0), QString("Tab1"));
            QCOMPARE(w.waitingText()->text(), QString("While the Clock is Running, the Program is waiting for the "
                                                      "External Tag Reader to Scan the RFID Tag"));
            QCOMPARE(w.readButton()->text(), QString("Read Tag Number"));
            QCOMPARE(w.openPortButton()->text(), QString("Open Low Frequency Tag Reader Port"));
            QCOMPARE(w.cancelButton()->text(), QString("Cancel"));
            // Both arguments came in as "old": they are emptied before the window shows, so an old
            // number cannot pass for a new scan.
            QCOMPARE(tag, std::string());
            QCOMPARE(text, std::string());
            QCOMPARE(w.timer()->interval(), 100);
            QVERIFY(w.timer()->isActive());
            // The clock runs on cyan.
            QVERIFY(w.clock()->isVisibleTo(&w));
            QCOMPARE(w.clock()->palette().color(QPalette::Window), QColor(0, 255, 255));
            // The clock gets its text from a timer step, so this has to wait with the event loop
            // running.
            QTRY_VERIFY(!w.clock()->text().isEmpty());

            // The number is made by joining the two fields after LA: 982 and 000012345678 give the
            // 15 digits 982000012345678.
            set.device.send("LA;982;000012345678\r\n");
            QTRY_COMPARE(w.tagEntry()->text(), QString("982000012345678"));
            // Started once the tag has been seen, which may be a little after it appeared. The
            // time measured can therefore be shorter than the real one, not longer.
            shownFor.start();
            QVERIFY(!w.clock()->isVisibleTo(&w));
            QVERIFY(w.isVisible());
            QTRY_VERIFY(!w.isVisible());
            // Four timer steps of 100 ms: the window has to leave the number readable for at least
            // that long before it closes itself.
            QVERIFY(shownFor.elapsed() >= 4 * 100);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        });
        QCOMPARE(devices::ReadLowFrequencyTagNumbers(*set.ctx, tag, &text, set.caller.get()), std::uint8_t{1});
        QCOMPARE(tag, std::string("982000012345678"));
        QCOMPARE(text, std::string());
        QVERIFY(set.port.messages().empty());
        QVERIFY(readWindowPlacement(set.settings->path(), "ReadLowFrequencyTagNumbers").has_value());
        QCOMPARE(dict::GBL.LFTOPEN, std::uint8_t{1});
    }

    // A record too long, garbage or a line cut off are passed over with a
    // word under the tag; the next scan is read and the word goes.
    void aRecordWithoutATagIsSaidAndTheNextScanRead()
    {
        StickSet set;
        std::string tag;
        test::driveModal<LowFrequencyTagWindow>([&](LowFrequencyTagWindow& w) {
            QVERIFY(w.refusedNote()->text().isEmpty());
            // Builds the whole expected note around the text sent, so the three refusals below
            // differ in that text alone.
            const auto said = [&](const QString& sent) {
                return QString("The tag reader sent \"%1\", which holds no tag number of the reader type set in the "
                               "RS232 Communication Parameters: scan the tag again.")
                    .arg(sent);
            };
            // The number field has 23 digits where the good record of the first test has 12. The
            // record is refused whole and not cut down to fit.
            set.device.send("LA;982;00001234567890123456789\r\n");
            QTRY_COMPARE(w.refusedNote()->text(), said("LA;982;00001234567890123456789"));
            // The note had its room from the start: none of its lines is cut.
            QLabel* note = w.refusedNote();
            QVERIFY(note->isVisibleTo(&w));
            // heightForWidth gives the height the wrapped text needs at the label's present width;
            // a smaller label would cut off its last lines.
            QVERIFY(note->height() >= note->heightForWidth(note->width()));
            QVERIFY(w.waitingText()->height() >= w.waitingText()->heightForWidth(w.waitingText()->width()));
            QVERIFY(test::screenshot(w, "lftag-refused-record.png"));
            // Bytes that cannot be printed are shown as question marks: \x01 and \xff become the
            // first two and \x7f the third. The line end is left out of the note.
            set.device.send(std::string("\x01\xff#noise#\x7f*\r\n"));
            QTRY_COMPARE(w.refusedNote()->text(), said("??#noise#?*"));
            // No line end follows, so no complete record arrives. The note appears after the
            // window has waited for the rest in vain, hence the QTRY below.
            set.device.send("9820000");   // the line stops mid-record
            QTRY_COMPARE(w.refusedNote()->text(), said("9820000"));
            QCOMPARE(w.tagEntry()->text(), QString());

            // The click clears the note directly, which is why the next check does not wait.
            QTest::mouseClick(w.readButton(), Qt::LeftButton);
            QVERIFY(w.refusedNote()->text().isEmpty());
            // A plain line of 15 digits is taken as a tag too, beside the form with LA and
            // semicolons.
            set.device.send("982000012345678\r\n");
            QTRY_COMPARE(w.tagEntry()->text(), QString("982000012345678"));
            QTRY_VERIFY(!w.isVisible());
        });
        QCOMPARE(devices::ReadLowFrequencyTagNumbers(*set.ctx, tag, nullptr, set.caller.get()), std::uint8_t{1});
        QCOMPARE(tag, std::string("982000012345678"));
        QVERIFY(set.port.messages().empty());
    }

    // Both buttons are pressed while bytes are on the line, to show that Read drops them and that
    // Open Port leaves an open port as it is.
    void readAndOpenPortStartTheWaitOverAndCancelReturnsNothing()
    {
        StickSet set;
        std::string tag = "old";
        test::driveModal<LowFrequencyTagWindow>([&](LowFrequencyTagWindow& w) {
            // What waited before "Read Tag Number" was pressed is dropped.
            set.device.send("982000012345678\r\n");
            QTest::mouseClick(w.readButton(), Qt::LeftButton);
            QVERIFY(w.timer()->isActive());
            // One timer step taken by hand. Had the earlier scan survived the click, this step
            // would put it in the entry.
            w.tick();
            QCOMPARE(w.tagEntry()->text(), QString());

            // The port is open: pressing the button opens nothing, the wait goes on.
            set.unplug();
            set.device.send("98200001234");
            // The device has just been unplugged, so a real attempt to open it would fail with a
            // message. The empty message list at the end of the test shows that none was made.
            QTest::mouseClick(w.openPortButton(), Qt::LeftButton);
            QVERIFY(w.isVisible());
            QVERIFY(w.clock()->isVisibleTo(&w));
            QVERIFY(w.timer()->isActive());
            // Reads the 11 digits sent above. Without a line end they make no tag, so the window
            // is still open for Cancel.
            w.tick();
            QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
            QVERIFY(!w.timer()->isActive());
        });
        QCOMPARE(devices::ReadLowFrequencyTagNumbers(*set.ctx, tag), std::uint8_t{0});
        // Cancel returns an empty tag and not the "old" passed in, because the argument was
        // emptied before the window opened.
        QCOMPARE(tag, std::string());
        QVERIFY(set.port.messages().empty());
    }

    // Covers two failures in turn, a device that is not there and a line setting that is refused;
    // both end before the window shows.
    void aPortThatCannotBeOpenedSaysSoAndShowsNoWindow()
    {
        StickSet set;
        set.unplug();
        std::string tag = "old";
        bool opened = false;
        test::driveModal<LowFrequencyTagWindow>([&](LowFrequencyTagWindow&) { opened = true; });
        QCOMPARE(devices::ReadLowFrequencyTagNumbers(*set.ctx, tag), std::uint8_t{0});
        QVERIFY(!opened);
        // The cause comes first, with the device's path, then the general message. The refused
        // baud rate further down gives a single message.
        QCOMPARE(set.shown().size(), 2);
        QVERIFY(set.shown()[0].contains("/nonexistent/serial-device"));
        QCOMPARE(set.shown()[1], QString("Unable to Open the Tag Reader Port"));
        QCOMPARE(set.port.lastMessage().caption, std::string("Warning..."));

        // A line the port refuses: the Part's message with the configured port.
        set.port.clear();
        ::setenv("VELKORA_SERIAL_DEVICE_1", set.device.device().c_str(), 1);
        // Changes the stored record, which the next call reads. The port opens this time, and the
        // failure comes from setting the line.
        set.changeParameters([](dict::GDCPA::Record& r) { r.LTAGBAUD = 12345; });
        QCOMPARE(devices::ReadLowFrequencyTagNumbers(*set.ctx, tag), std::uint8_t{0});
        QVERIFY(!opened);
        QCOMPARE(set.shown(), QStringList({"Unable to Initialize the Communications Port (3)\rError:- "
                                           "Unsupported baud rate 12345"}));
        QCOMPARE(dict::GBL.LFTOPEN, std::uint8_t{0});
    }

    // The parameter record is read before the arguments are emptied, so when it is missing both
    // keep "old", unlike after a cancel or a failed open.
    void withoutCommunicationParametersTheTagStaysAsItWas()
    {
        StickSet set;
        set.removeParameters();
        std::string tag = "old";
        std::string text = "old";
        bool opened = false;
        test::driveModal<LowFrequencyTagWindow>([&](LowFrequencyTagWindow&) { opened = true; });
        QCOMPARE(devices::ReadLowFrequencyTagNumbers(*set.ctx, tag, &text), std::uint8_t{0});
        QVERIFY(!opened);
        QCOMPARE(tag, std::string("old"));
        QCOMPARE(text, std::string("old"));
        QVERIFY(set.shown().first().contains("Unable to Read Communication Parameter record"));
    }
};

VLK_QTEST_MAIN(LfTagReaderTest)
#include "lftagreader_test.moc"
