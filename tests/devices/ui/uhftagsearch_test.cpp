/*
 * Tests two searches for an animal by its six-digit visual tag number: a window where the number
 * is typed and the animal can be re-tagged, and one that searches by itself for a number passed
 * in. In the first, the typed number selects the animal, the program button produces a verified
 * tag, and OK stores it in the animal's record and returns it to the caller. Cancel, or OK without
 * a new tag, returns 0 and leaves the caller's tag as it was.
 */
#include "devices/ui/uhftagsearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "devices/ui/hftagpty.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"

using namespace vlk;
using namespace vlk::test;
using devices::ReTagWindow;
using dict::GBL;

namespace {

constexpr int kReTagWaitMs = 10000;
const std::string kReTagNewTag = "1300100589012";

// Setting the text does not make a line edit report Return, so the signal is emitted by hand. No
// key or focus events occur on this path; the test of Cancel needs them and types real keys
// instead.
void typeSequence(ReTagWindow& w, const QString& text)
{
    w.sequenceField()->setText(text);
    emit w.sequenceField()->returnPressed();
}

}  // namespace

class UhfTagSearchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theAnimalOfAFaultyTagGetsANewOne()
    {
        TagDataSet ds("uhfretag");
        PtyTagReader reader;
        ds.putAnimal(7, "589012", 1, "1234567589012");
        QStringList shown;
        bool verified = false, okFocused = false;
        driveModal<ReTagWindow>([&](ReTagWindow& w) {
            shown << w.windowTitle();
            typeSequence(w, "589012");
            // The search runs inside the emitted signal, so its outcome can be read at once
            // without waiting. After a single match the focus is expected on OK, before any tag
            // was programmed.
            okFocused = w.focusWidget() == w.okButton();
            shown << w.animal().identity()->text() << w.animal().tag()->text() << w.animal().birthDate()->text();
            w.programButton()->click();
            verified = QTest::qWaitFor([&] { return !w.newSequenceField()->text().isEmpty(); }, kReTagWaitMs);
            shown << w.newTagField()->text();
            w.okButton()->click();
        });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::SearchAnimalUHFTagSeqNoReTag(*ds.ctx, tag, nullptr), std::uint8_t{1});
        QVERIFY(okFocused);
        QVERIFY(verified);
        QCOMPARE(shown, (QStringList{"Search for an Animal using the Visual HF RFID Tag Number and Re-Tag the Animal...",
                                     "589012", "1234567589012", "10/04/2010", QString::fromStdString(kReTagNewTag)}));
        QCOMPARE(tag, kReTagNewTag);
        // The record is read back by its number to show that OK stored the tag, and did not merely
        // return it.
        auto a = ds.ctx->access<dict::ADATA01A>();
        a.rec().ANIMNUMB = 7;
        QCOMPARE(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        QCOMPARE(std::string(a.rec().ELTNUMB), kReTagNewTag);
        QCOMPARE(std::string(a.rec().IDENNUMB), std::string("589012"));
    }

    void theSearchWindowSearchesAsItOpensAndCloses()
    {
        TagDataSet ds("uhfsearch");
        // Animal 7 is there to be passed over: neither its identity nor the end of its tag is
        // 000012.
        ds.putAnimal(7, "589012", 1, "1234567589012");
        // Not its identity but its tag's last six: found by the second pass.
        ds.putAnimal(8, "A8", 1, "9999999000012", "000");
        QString title, text;
        bool closedItself = false;
        int range = 0;
        driveModal<devices::AnimalSearchWindow>([&](devices::AnimalSearchWindow& w) {
            // By the time the driver gets the window, the search is over and the window is closed,
            // but the object still exists, so its title, text and progress range can be read.
            closedItself = !w.isVisible();
            title = w.windowTitle();
            text = w.messageField()->text();
            range = w.progressBar()->maximum();
        });
        // Starts at a value that the search cannot give here, so the 1 checked below must have
        // been set by the call.
        std::uint16_t count = 99;
        QCOMPARE(devices::SearchAnimalUHFTagSeqNo(*ds.ctx, "000012", count, devices::SelanAnimal{}, nullptr), 8u);
        QCOMPARE(count, std::uint16_t{1});
        QVERIFY(closedItself);
        QCOMPARE(title, QStringLiteral("Search for an Animal using the Visual HF RFID Tag Number..."));
        QCOMPARE(text, QStringLiteral("Search for an Animal with Visual Tag Number: 000012"));
        QCOMPARE(range, 128);
        QVERIFY(ds.port.messages().empty());
    }

    void severalAnimalsAreOfferedInTheAnimalLookup()
    {
        TagDataSet ds("uhfretagmany");
        PtyTagReader reader;
        ds.putAnimal(7, "589012", 1, "1234567589012");
        ds.putAnimal(9, "589012", 2, "", "000");
        QString lookupTitle, flock;
        int rows = 0;
        // Two kinds of window appear in one call, so a single driver tells them apart by type. It
        // is entered again while its first call is still running: typing the number in the re-tag
        // window opens the lookup, whose driver picks the second row, counted from 0, and only
        // then does typeSequence return. The flock read next is therefore that of the chosen
        // animal, 2 and not 1.
        vlk::ui::setModalDriver([&](QDialog& d) {
            if (auto* lookup = dynamic_cast<vlk::ui::LookupWindow*>(&d)) {
                lookupTitle = lookup->windowTitle();
                rows = lookup->model().rowCount();
                lookup->browse().setCurrentRow(1);
                lookup->selectButton()->click();
            } else if (auto* w = dynamic_cast<ReTagWindow*>(&d)) {
                typeSequence(*w, "589012");
                flock = w->animal().flock()->text();
                w->cancelButton()->click();
            }
        });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::SearchAnimalUHFTagSeqNoReTag(*ds.ctx, tag, nullptr), std::uint8_t{0});
        QCOMPARE(lookupTitle, QStringLiteral("Select an Animal Record..."));
        QCOMPARE(rows, 2);
        QCOMPARE(flock, QStringLiteral("2"));
        QVERIFY(ds.port.messages().empty());
        QCOMPARE(tag, std::string("CALLERS TAG"));
    }

    void aSequenceNumberWithoutAnAnimalFindsNothingToWrite()
    {
        TagDataSet ds("uhfretagnone");
        PtyTagReader reader;
        GBL.TAGREADERNO = "RDR000123";
        ds.putAnimal(7, "589012", 1, "1234567589012");
        QStringList typed;
        bool refused = false;
        driveModal<ReTagWindow>([&](ReTagWindow& w) {
            typeSequence(w, "12A");
            typeSequence(w, "12");
            typed << w.sequenceField()->text() << w.animal().identity()->text();
            // Without an animal there is no birth date to carry in the new
            // serial: the tag is read but not written, and OK stores nothing.
            w.programButton()->click();
            // Three in total: one for 12A, one for 12, which was padded to 000012 and matched no
            // animal, and one from the program button.
            refused = QTest::qWaitFor([&] { return ds.port.messages().size() == 3; }, kReTagWaitMs);
            w.okButton()->click();
        });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::SearchAnimalUHFTagSeqNoReTag(*ds.ctx, tag, nullptr), std::uint8_t{0});
        QVERIFY(refused);
        QCOMPARE(typed, (QStringList{"000012", ""}));
        const auto shown = ds.shown();
        // Taking the first two is valid because the check of refused above has already established
        // that there are three messages.
        QCOMPARE(std::vector<std::string>(shown.begin(), shown.begin() + 2),
                 (std::vector<std::string>{"The Supplied Sequence Number is Not Numeric",
                                           "There is not an Animal for the Supplied Sequence Number"}));
        QCOMPARE(ds.port.lastMessage().caption, std::string("Standard Tag Date Exceed Limit"));
        // With a reader number set beforehand the cycle starts at the tag itself, so the single
        // reading is all that was sent.
        QCOMPARE(reader.line.written, std::vector<std::string>{"SGTIN?\r"});
        QCOMPARE(tag, std::string("CALLERS TAG"));
        auto a = ds.ctx->access<dict::ADATA01A>();
        a.rec().ANIMNUMB = 7;
        QCOMPARE(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        QCOMPARE(std::string(a.rec().ELTNUMB), std::string("1234567589012"));
    }

    // A sequence number half typed that is no number: Cancel leaves at the
    // first press, the number neither refused nor searched for.
    void cancelLeavesWithASequenceNumberHalfTyped()
    {
        TagDataSet ds("uhfretagcancel");
        PtyTagReader reader;
        bool left = false;
        driveModal<ReTagWindow>([&](ReTagWindow& w) {
            w.activateWindow();
            typeKeys(w.sequenceField(), QStringLiteral("12A"));
            // A simulated mouse click moves the focus out of the field as a user's click would,
            // which calling click() on the button does not. That loss of focus with 12A in the
            // field is the situation tested here.
            QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
            left = !w.isVisible();
        });
        std::string tag = "CALLERS TAG";
        QCOMPARE(devices::SearchAnimalUHFTagSeqNoReTag(*ds.ctx, tag, nullptr), std::uint8_t{0});
        QVERIFY(left);
        QVERIFY(ds.port.messages().empty());
        QCOMPARE(tag, std::string("CALLERS TAG"));
    }
};

VLK_QTEST_MAIN(UhfTagSearchWindowTest)
#include "uhftagsearch_test.moc"
