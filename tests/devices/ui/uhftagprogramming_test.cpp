/*
 * Checks that the tag programming windows hand a new tag and identity to the caller only after the
 * tag was written, read back and accepted with OK. The driver for a window is registered before
 * the devices function is called, because that call runs the modal window itself. Drivers press
 * buttons and copy what they see into locals; the comparisons come after the call, since a failing
 * Qt check returns only from the function it stands in, here the lambda.
 */
#include "devices/ui/uhftagprogramming.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "devices/ui/hftagpty.h"
#include "runtime/procedurehalted.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"

using namespace vlk;
using namespace vlk::test;
using devices::NewAnimalTagWindow;
using devices::OldAnimalTagWindow;
using devices::UhfTagProgrammingWindow;
using dict::GBL;

namespace {

constexpr int kWaitMs = 10000;
// The played tag's serial 123456789012 written for an animal born 100 days
// after the Standard Tag Date: counter 13, days 00100, the last five kept.
const std::string kNewTag = "1300100589012";
// The serial sent to the tag has twelve digits, 13 + 00100 + 89012, while kNewTag has thirteen, 13
// + 00100 + 589012. The two are not interchangeable: the animal's number ends in the six digits
// that also become its identity.
const std::string kWrite = "SGTIN=urn:epc:tag:sgtin-96:1.6001234567.025.130010089012\r";

// A filled sequence field is the sign of a finished cycle, as refused cycles leave it empty.
// Waiting keeps the event loop running, so the window can work on meanwhile.
bool verifiedIn(UhfTagProgrammingWindow& w)
{
    return QTest::qWaitFor([&] { return !w.newSequenceField()->text().isEmpty(); }, kWaitMs);
}

// Presses the program button and waits until the cycle stops at a message.
bool refusedIn(UhfTagProgrammingWindow& w, ScriptedUserPort& port, std::size_t messages)
{
    w.programButton()->click();
    // The count is the total collected by the port, not the number of new messages, and it must
    // match exactly: a total already past it waits out the limit and gives false.
    return QTest::qWaitFor([&] { return port.messages().size() == messages; }, kWaitMs);
}

}  // namespace

class UhfTagProgrammingWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void aVerifiedTagIsHandedBackOnOk()
    {
        TagDataSet ds("uhfprogold");
        PtyTagReader reader;
        ds.putAnimal(1, "A1", 1, "OLDTAG01");
        std::string identity = "OLD ID", tag = "OLD TAG";
        QStringList shown;
        bool verified = false, okFocused = false, sameAfterSecondPress = false;
        QString colour;
        driveModal<OldAnimalTagWindow>([&](OldAnimalTagWindow& w) {
            shown << w.windowTitle() << w.animal().identity()->text() << w.animal().flock()->text()
                  << w.animal().tag()->text() << w.animal().birthDate()->text();
            w.programButton()->click();
            verified = verifiedIn(w);
            colour = w.newTagField()->styleSheet();
            okFocused = w.focusWidget() == w.okButton();
            shown << w.newTagField()->text() << w.newSequenceField()->text() << w.rawTagField()->text();
            // The verified tag stays: the button does nothing more.
            const auto written = reader.line.written.size();
            w.programButton()->click();
            // That nothing is sent shows only after a second cycle had time to send something, so
            // the event loop runs for 300 ms before the commands are counted.
            QTest::qWait(300);
            sameAfterSecondPress = reader.line.written.size() == written;
            w.okButton()->click();
        });
        QCOMPARE(devices::ProgramUHFTagOldAnimals(*ds.ctx, 1, identity, tag, nullptr), std::uint8_t{1});
        QVERIFY(verified);
        QVERIFY(okFocused);
        QVERIFY(sameAfterSecondPress);
        QVERIFY(colour.contains("lightgreen"));
        QCOMPARE(shown, (QStringList{"Program a new HF Tag for an Existing Animal...", "A1", "1", "OLDTAG01",
                                     "10/04/2010", QString::fromStdString(kNewTag), "589012", "589012"}));
        QCOMPARE(identity, std::string("589012"));
        QCOMPARE(tag, kNewTag);
        // This test sets no reader number, and SGLN? is expected first. Then the tag is read,
        // written and read again, the last reading being the one that verifies the write.
        QCOMPARE(reader.line.written,
                 (std::vector<std::string>{"SGLN?\r", "SGTIN?\r", kWrite, "SGTIN?\r"}));
    }

    void aRefusedCycleLeavesNothingToHandBack()
    {
        struct Case {
            const char* name;
            std::function<void(TagDataSet&, PtyTagReader&)> arrange;
            std::string warning;
        };
        // Animal 1 is in flock 1. The identity clash is with an animal of that flock, the tag
        // clash with one in flock 3, so a tag is refused across flocks. With keepsWrites off the
        // second reading still gives 123456789012 instead of the 130010089012 just sent, and the
        // message shows both.
        const Case cases[] = {
            {"identity held", [](TagDataSet& ds, PtyTagReader&) { ds.putAnimal(2, "589012", 1); },
             "There is already an Animal (589012) with this Identity Number in Flock: 1"},
            {"tag held", [](TagDataSet& ds, PtyTagReader&) { ds.putAnimal(2, "B2", 3, kNewTag); },
             "There is already an Animal (B2) with HF Tag No.: " + kNewTag},
            {"write not kept", [](TagDataSet&, PtyTagReader& r) { r.line.keepsWrites = false; },
             "The new Tag Number was not Properly Written/Re-Programmed!\r\t123456789012\t-\t130010089012\r\r"
             "Please Try Again by Pressing the \"Read/Write Electronc Tag Button\""},
            {"no tag", [](TagDataSet&, PtyTagReader& r) { r.line.script("SGTIN?\r", "NO TAG IN THE FIELD\r\n"); },
             "Unable to Read a Valid Tag Number!\r\r\xffNO TAG IN THE FIELD\r\n"},
        };
        for (const Case& c : cases) {
            TagDataSet ds("uhfprogrefused");
            PtyTagReader reader;
            GBL.TAGREADERNO = "RDR000123";
            ds.putAnimal(1, "A1", 1);
            c.arrange(ds, reader);
            ds.port.answer(Button::Cancel);
            bool refused = false;
            QString left;
            driveModal<OldAnimalTagWindow>([&](OldAnimalTagWindow& w) {
                refused = refusedIn(w, ds.port, 1);
                // The wait before this ends as soon as the message is recorded. The pause lets the
                // cycle run out, so a field filled after the message would still be noticed.
                QTest::qWait(200);
                left = w.newTagField()->text() + w.newSequenceField()->text() + w.rawTagField()->text();
                // OK and not Cancel: even then the call must return 0 and leave the caller's
                // strings alone, as no tag was verified.
                w.okButton()->click();
            });
            std::string identity = "OLD ID", tag = "OLD TAG";
            QCOMPARE(devices::ProgramUHFTagOldAnimals(*ds.ctx, 1, identity, tag, nullptr), std::uint8_t{0});
            QVERIFY2(refused, c.name);
            QCOMPARE(ds.shown(), std::vector<std::string>{c.warning});
            QCOMPARE(left, QString());
            QCOMPARE(identity, std::string("OLD ID"));
            QCOMPARE(tag, std::string("OLD TAG"));
        }
    }

    void anAnimalWithoutItsRecordEndsTheProcedure()
    {
        TagDataSet ds("uhfprogmissing");
        PtyTagReader reader;
        bool opened = false;
        driveModal<OldAnimalTagWindow>([&](OldAnimalTagWindow&) { opened = true; });
        std::string identity = "OLD ID", tag = "OLD TAG";
        // The halt ends the caller's procedure too, as every device window hands it on.
        QVERIFY_THROWS_EXCEPTION(ProcedureHalted, devices::ProgramUHFTagOldAnimals(*ds.ctx, 99, identity, tag, nullptr));
        QVERIFY(!opened);
        QCOMPARE(ds.port.messages().front().caption, std::string("Fatal Data Access Error..."));
        QCOMPARE(tag, std::string("OLD TAG"));
    }

    void aLambIsRefusedTheTagOfItsSibling()
    {
        TagDataSet ds("uhfprognew");
        PtyTagReader reader;
        GBL.TAGREADERNO = "RDR000123";
        QStringList shown;
        bool refused = false;
        driveModal<NewAnimalTagWindow>([&](NewAnimalTagWindow& w) {
            shown << w.windowTitle() << w.birthDateField()->text() << w.flockField()->text();
            refused = refusedIn(w, ds.port, 1);
            w.cancelButton()->click();
        });
        std::string identity, tag;
        // The sibling exists only in this argument and not in the data set, so no stored animal
        // can cause the refusal. A birth date 100 days after 31/12/2009 gives the lamb
        // 1300100589012, the very tag the sibling holds.
        const devices::SiblingLamb sibling{4, kNewTag, "TWIN1"};
        QCOMPARE(devices::ProgramUHFTagNewAnimals(*ds.ctx, 2, Date::fromYmd(2009, 12, 31).addDays(100), 4, identity,
                                                  tag, sibling, nullptr),
                 std::uint8_t{0});
        QVERIFY(refused);
        QCOMPARE(shown, (QStringList{"Program a new HF Tag for a New Animal...", "10/04/2010", "4"}));
        QCOMPARE(ds.shown(), std::vector<std::string>{"There is already a Sibling (TWIN1) with HF Tag No.: " + kNewTag});
        QCOMPARE(tag, std::string());

        // Mode 0 looks at animals only: the same lamb gets the tag.
        driveModal<NewAnimalTagWindow>([&](NewAnimalTagWindow& w) {
            w.programButton()->click();
            // The result can be ignored: without a verified tag OK returns 0, and the comparison
            // with 1 below fails.
            verifiedIn(w);
            w.okButton()->click();
        });
        QCOMPARE(devices::ProgramUHFTagNewAnimals(*ds.ctx, 0, Date::fromYmd(2009, 12, 31).addDays(100), 4, identity,
                                                  tag, sibling, nullptr),
                 std::uint8_t{1});
        QCOMPARE(tag, kNewTag);
        QCOMPARE(identity, std::string("589012"));
    }
};

VLK_QTEST_MAIN(UhfTagProgrammingWindowTest)
#include "uhftagprogramming_test.moc"
