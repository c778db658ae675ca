/*
 * Plays a whole high frequency tag reading through its modal window, with a reader on a
 * pseudo-terminal answering the commands. A test builds a TagDataSet, then a PtyTagReader,
 * registers with driveModal what to do once the window shows, and then calls
 * ReadHighFrequencyTagNumbers, which returns after the window has closed. Waits inside the driver
 * run the event loop, and that loop also moves the bytes of the played reader, so window and
 * reader advance together on one thread. The order of the first two objects matters: the data set
 * resets the globals, and the reader, destroyed first, closes the serial port while the data set
 * still exists.
 */
#include "devices/ui/hftagreader.h"

#include <stdlib.h>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "devices/hftagreader.h"
#include "devices/ui/hftagpty.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"

using namespace vlk;
using namespace vlk::test;
using devices::HfTagReadWindow;
using dict::GBL;

namespace {

// The serial number and the place both come from the records TagDataSet inserts: RDR000123 is
// stored at location 12, whose description is Shearing Shed. The \r is the line break inside the
// message.
const std::string kIdentified =
    "The Tag Reader with Serial Number: RDR000123\rfor Shearing Shed was Identified and is Ready to use !";
// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so a passing test
// does not spend these ten seconds.
constexpr int kWaitMs = 10000;

// Waits for the window to close by itself.
bool closesByItself(QDialog& d) { return QTest::qWaitFor([&] { return !d.isVisible(); }, kWaitMs); }

}  // namespace

class HfTagReaderWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot after each test function, also after one that failed, so no test has
    // to make this check itself.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // Two readings in a row on one port: the first has to identify the reader, the second may skip
    // that step.
    void identifiesTheReaderThenReadsATag()
    {
        TagDataSet ds("hftagread");
        PtyTagReader reader;
        std::string tag = "CALLERS TAG";
        bool clockShown = false, closed = false;
        QString aqua, title;
        // What the driver sees is carried out in locals and checked after the call, because a
        // failing QVERIFY inside the lambda would return from the lambda alone and let the test
        // run on.
        driveModal<HfTagReadWindow>([&](HfTagReadWindow& w) {
            title = w.windowTitle();
            clockShown = QTest::qWaitFor([&] { return w.timeField()->isVisible(); }, kWaitMs);
            aqua = w.timeField()->styleSheet();
            closed = closesByItself(w);
        });
        // The return value tells how the reading ended: 1 here with a tag, 0 in the tests where it
        // is cancelled or the port or reader fails, 3 when the user calls the tag faulty.
        QCOMPARE(devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, nullptr), std::uint8_t{1});
        QVERIFY(closed);
        QVERIFY(clockShown);
        QVERIFY(aqua.contains("aqua"));
        QCOMPARE(title, QStringLiteral("Read & Format the High Frequency Tag Numbers Electronicly..."));
        QCOMPARE(tag, std::string("1234567589012"));
        // The order counts: SGLN? asks the reader who it is, and SGTIN1? for the tag follows once
        // that is settled. The \r belongs to the recorded text because the played reader cuts its
        // input just after it.
        QCOMPARE(reader.line.written, (std::vector<std::string>{"SGLN?\r", "SGTIN1?\r"}));
        QCOMPARE(ds.shown(), std::vector<std::string>{kIdentified});
        QCOMPARE(GBL.HFTOPEN, std::uint8_t{1});
        QCOMPARE(std::string(GBL.TAGREADERNO), std::string("RDR000123"));

        // The reader is known and the port open: the next window asks for the tag at once.
        reader.line.written.clear();
        std::string second;
        QCOMPARE(devices::ReadHighFrequencyTagNumbers(*ds.ctx, second, nullptr), std::uint8_t{1});
        QCOMPARE(reader.line.written, std::vector<std::string>{"SGTIN1?\r"});
        QCOMPARE(second, std::string("1234567589012"));
    }

    // A reply that holds no tag number brings up a question, and the chosen button becomes the
    // result. The caller's tag is emptied here, whereas a cancelled wait leaves it alone.
    void aReplyWithoutATagLetsTheUserSayWhy()
    {
        TagDataSet ds("hftagnotag");
        PtyTagReader reader;
        // Has to come after TagDataSet, whose constructor resets the globals. With a reader number
        // already set, the window goes straight to SGTIN1? and the SGLN? exchange drops out of the
        // test.
        GBL.TAGREADERNO = "RDR000123";
        reader.line.script("SGTIN1?\r", "NO TAG IN THE FIELD\r\n");
        // Given before the window opens, since the question is raised while the reading call is
        // still running.
        ds.port.answer(devices::NoTagButton::FaultyTag);
        driveModal<HfTagReadWindow>([](HfTagReadWindow& w) { closesByItself(w); });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, nullptr), std::uint8_t{3});
        QCOMPARE(tag, std::string());
        QVERIFY(QString::fromStdString(ds.port.lastMessage().text).startsWith("Unable to Read a Valid Tag Number!"));
        QCOMPARE(ds.port.lastMessage().buttons, devices::NoTagButton::Retry | devices::NoTagButton::LostTag
                                                    | devices::NoTagButton::FaultyTag | devices::NoTagButton::Cancel);
    }

    void aTagOfAnotherSpeciesIsRefusedUntilTheButtonReadsAGoodOne()
    {
        TagDataSet ds("hftagspecies");
        PtyTagReader reader;
        GBL.TAGREADERNO = "RDR000123";
        // The species is the 3 in the field 035, while TagDataSet sets GBL.SPECIE to 2, so the tag
        // is well formed but refused.
        reader.line.tag = "urn:epc:tag:sgtin-96:1.6001234567.035.123456789012";
        bool waited = false;
        QString shownBefore;
        driveModal<HfTagReadWindow>([&](HfTagReadWindow& w) {
            waited = QTest::qWaitFor([&] { return ds.port.messages().size() == 1; }, kWaitMs);
            // Gives the window time to close or fill in the number after the refusal. The empty
            // field and the visible window checked next would prove little if looked at straight
            // away.
            QTest::qWait(300);
            shownBefore = w.tagField()->text();
            waited = waited && w.isVisible();
            // The good tag must be in place before the click, because the click is what sends the
            // next query.
            reader.line.tag = std::string(kTagUri);
            w.readButton()->click();
            closesByItself(w);
        });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, nullptr), std::uint8_t{1});
        QVERIFY(waited);
        QCOMPARE(shownBefore, QString());
        QCOMPARE(ds.port.messages().front().text, std::string("The Specie Code (3) of the Tag Read, is not for Sheep (2)"));
        QCOMPARE(tag, std::string("1234567589012"));
    }

    void cancelWhileWaitingForATagReportsNothing()
    {
        TagDataSet ds("hftagcancel");
        PtyTagReader reader;
        GBL.TAGREADERNO = "RDR000123";
        // With no tag in the field the window stays waiting, which leaves time to press Cancel.
        reader.line.tag.clear();
        bool asked = false;
        driveModal<HfTagReadWindow>([&](HfTagReadWindow& w) {
            asked = QTest::qWaitFor([&] { return reader.line.count("SGTIN1?\r") == 1; }, kWaitMs);
            QTest::qWait(300);   // the window polls on: no tag, no limit
            w.cancelButton()->click();
        });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, nullptr), std::uint8_t{0});
        QVERIFY(asked);
        QCOMPARE(tag, std::string("CALLERS TAG"));
        QVERIFY(ds.port.messages().empty());
    }

    void aReaderThatCannotBeIdentifiedClosesTheWindow()
    {
        TagDataSet ds("hftagnoreader");
        PtyTagReader reader;
        // After "sgln-96:" only two dots: one failed query is the last.
        reader.line.script("SGLN?\r", answerOf("urn:epc:tag:sgln-96:0.6001234567.12RDR000123456"));
        driveModal<HfTagReadWindow>([](HfTagReadWindow& w) { closesByItself(w); });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, nullptr), std::uint8_t{0});
        QCOMPARE(ds.shown(), std::vector<std::string>{"Unable to Identify the RFID Tag Reader"});
        QCOMPARE(reader.line.written, std::vector<std::string>{"SGLN?\r"});
        QCOMPARE(tag, std::string("CALLERS TAG"));
    }

    void aPortThatCannotBeOpenedOrSetEndsTheReadBeforeTheWindowShows()
    {
        // A null device leaves the played terminal in place, so that case gets past opening and
        // fails on the baud rate.
        struct Case {
            const char* device;
            std::uint32_t baud;
            std::vector<std::string> shown;
        };
        const Case cases[] = {
            {"/nonexistent/serial-device", 9600,
             {"Unable to open /nonexistent/serial-device: No such file or directory",
              "Unable to Open the Tag Reader Port"}},
            {nullptr, 12345, {"Unable to Initialize the Communications Port (1)\rError:- Unsupported baud rate 12345"}},
        };
        for (const Case& c : cases) {
            TagDataSet ds("hftagport");
            PtyTagReader reader;
            // Set after the reader is built, because its constructor points the same variable at
            // the pseudo-terminal. Its destructor unsets it, so the next round starts afresh.
            if (c.device) ::setenv("VELKORA_SERIAL_DEVICE_1", c.device, 1);
            ds.setLine(c.baud);
            bool opened = false;
            driveModal<HfTagReadWindow>([&](HfTagReadWindow&) { opened = true; });
            std::string tag = "CALLERS TAG";
            QCOMPARE(devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, nullptr), std::uint8_t{0});
            QVERIFY(!opened);
            QCOMPARE(ds.shown(), c.shown);
            QCOMPARE(GBL.HFTOPEN, std::uint8_t{0});
            // Neither case gets as far as sending a command to the reader.
            QVERIFY(reader.line.written.empty());
        }
    }

    // Two readings with the same caller share its settings file: the first stores the window's
    // place on closing, the second restores it.
    void theWindowOpensWhereItWasLeft()
    {
        TagDataSet ds("hftagplace");
        PtyTagReader reader;
        GBL.TAGREADERNO = "RDR000123";
        reader.line.tag.clear();
        QRect first, second;
        driveModal<HfTagReadWindow>([&](HfTagReadWindow& w) {
            w.setGeometry(QRect(140, 120, 420, 180));
            // Read back instead of reusing the rectangle above, so the comparison still holds if
            // the window adjusts the size it was given.
            first = w.geometry();
            w.cancelButton()->click();
        });
        std::string tag;
        devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, ds.caller.get());
        driveModal<HfTagReadWindow>([&](HfTagReadWindow& w) {
            second = w.geometry();
            w.cancelButton()->click();
        });
        devices::ReadHighFrequencyTagNumbers(*ds.ctx, tag, ds.caller.get());
        QCOMPARE(second, first);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included below it, or
// the class would not link.
VLK_QTEST_MAIN(HfTagReaderWindowTest)
#include "hftagreader_test.moc"
