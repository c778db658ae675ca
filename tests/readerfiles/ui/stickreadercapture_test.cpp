// The stick reader's recorded data as the Comms menu opens the window: the
// day's file chosen in the hand-held import folder, its rows reviewed,
// selected and posted with each category's operator, the analyses printed,
// the file moved to the archive; a file without its headings refused.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <fstream>
#include <memory>
#include <optional>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "readerfiles/ui/readerwindows.h"
#include "readerfiles/ui/stickreadercapture.h"
#include "reports/ui/pdfreadback.h"
#include "runtime/tablemanager.h"
#include "support/cancelonworker.h"
#include "support/flockbreedrow.h"
#include "support/flockoperator.h"
#include "support/formfocus.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;
using namespace vlk::readerfiles;

// Drives the capture window through its own buttons, entries and dialogs, then reads the tables
// and the report texts to see what was really stored. One data set is made in initTestCase() and
// kept until cleanupTestCase(), and Qt Test runs the slots in the order they are declared, so
// records posted by one test are still there in the next. The later files therefore carry later
// dates or compare counts taken beforehand. Answers for the port and drivers for modal dialogs are
// put in place before the click that needs them.
class StickReaderCaptureWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    // Valid between initTestCase() and cleanupTestCase(), since outside them set_ holds no data
    // set to refer to.
    DataContext& ctx() { return *set_->ctx; }
    // Both folders lie under the data set's own folder and are worked out anew at each call. The
    // import and archive settings, write() and the checks for moved files thus agree on one path.
    std::filesystem::path importFolder() const { return set_->dir.path() / "hhe-import"; }
    std::filesystem::path archiveFolder() const { return set_->dir.path() / "hhe-archive"; }

    // Gives null when the procedure opens no visible window and also when the window does not
    // become active in time. The wait matters because typing, F4 and the focus checks need an
    // active window. With two copies open it may return either one, so the two-window test finds
    // its windows another way.
    ui::FilterWindow* open()
    {
        ui::FilterWindow* w =
            test::openReaderWindow(set_->host, QStringLiteral("Imp_Data_From_The_TruTest_Stick_Reader"));
        if (!w) return nullptr;
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) return nullptr;
        return w;
    }
    // Binary mode keeps each \r\n exactly as the test spells it on every platform. The stream is a
    // temporary, closed at the end of its statement, so the whole text is on disk before the path
    // is handed to the import. A file of the same name is overwritten.
    std::filesystem::path write(const char* name, const std::string& text)
    {
        const auto file = importFolder() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The weighings of `animal`, newest first, with their weighers.
    std::vector<std::pair<std::string, std::uint16_t>> weighings(std::uint32_t animal)
    {
        std::vector<std::pair<std::string, std::uint16_t>> out;
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        // The range covers the one animal whose number was set just above, and the loop ends at
        // the first read that does not return 0. An animal never weighed gives an empty vector, so
        // callers must look before they take front().
        w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
        while (w->next() == 0) out.emplace_back(w.rec().WEIGHT.toString(), w.rec().HOPRNUMB);
        return out;
    }
    // Who scored `animal`'s newest condition score.
    std::uint16_t scores(std::uint32_t animal)
    {
        auto c = ctx().access<ADGRW03A>();
        c->clear();
        c.rec().ANIMNUMB = animal;
        c->setRange(ADACS::ANIMNUMBEVALDATEDK, 1);
        // Zero comes back both for an animal without a score and for a score without an operator.
        // Comparing with a non-zero number, as the first test does with 3, therefore proves that
        // the score exists and who made it.
        return c->next() == 0 ? c.rec().HOPRNUMB : std::uint16_t{0};
    }
    static QString shown(ui::FilterWindow& w, int id) { return w.entry(id)->text(); }
    // The controls of one kind have consecutive ids, and categories count from 1:
    // of(CaptureSelected, 1) is CaptureSelected itself and of(CaptureSelected, 3) is
    // CaptureSelected + 2. A category of 0 would name the control before the group.
    static int of(int first, int category) { return first + category - 1; }
    // The whole text must match, its \r line breaks and tabs included, but the message may stand
    // anywhere among those the port holds. Clear the port first where an earlier message could
    // give the same answer.
    bool told(const std::string& text)
    {
        for (const auto& m : set_->port.messages())
            if (m.text == text) return true;
        return false;
    }

private slots:
    // Runs once before the first test. The data set comes first because ctx() and both folder
    // paths read it, and the procedures are registered before any test asks the host to start one.
    void initTestCase()
    {
        set_ = std::make_unique<test::WindowTestSet>("stickreaderwin");
        readerfiles::registerReaderFileProcedures(ui::ProcedureRegistry::instance());
        QVERIFY(test::useHandHeldFolders(*set_, importFolder(), archiveFolder()));
        QCOMPARE(test::addFlockBreedRow(ctx(), 1, 1, "DOP"), 0);
        // The animal's number ends its tag and its identity: n = 1 gives tag 982000000000001 and
        // EWE-1, the EID and VID the test files use. The scheme holds for single digits, as a
        // second digit would lengthen the tag.
        for (std::uint32_t n = 1; n <= 3; ++n)
            QVERIFY(test::addTaggedAnimal(ctx(), n, "EWE-" + std::to_string(n), "98200000000000" + std::to_string(n)));
        // The tests compare these operator numbers later: WGH is 1 on the weighings, INS is 2 on
        // the pregnancy result and BCS is 3 on the condition scores. The last argument differs for
        // each, and INS is later turned away for condition scores but taken for pregnancy results.
        QVERIFY(test::addFlockOperator(ctx(), 1, "WGH", "012"));
        QVERIFY(test::addFlockOperator(ctx(), 2, "INS", "006"));
        QVERIFY(test::addFlockOperator(ctx(), 3, "BCS", "014"));
    }
    // Qt calls this after each test, a failed one included. It ends the windows and empties the
    // port, so the next test finds no messages but its own, while the database records stay.
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
        set_->port.clear();
    }
    // The data set is let go within the test run instead of being left to the destruction of the
    // test object. Nothing may call ctx() after this.
    void cleanupTestCase() { set_.reset(); }

    // A new user imports the day's file, reviews it, names the weigher,
    // leaves one weight out and posts; the BCS analysis prints and the
    // FAMACHA one, with nothing posted, is warned of.
    void aNewUserImportsReviewsAndPosts()
    {
        // The headings stand on the second line, so the import has to look past the session line
        // for them. The four rows differ on purpose: a result without a mating, a result of 7, no
        // result at all, and a tag that belongs to no animal.
        const auto file = write("DAY1.CSV", "Session 1\r\nEID,VID,DATE,PD RESULT,W-MASS,C.SCORE\r\n"
                                            "982000000000001,EWE-1,15/04/2026,1,41.5,3\r\n"
                                            "982000000000002,EWE-2,15/04/2026,7,38,2.5\r\n"
                                            "982000000000003,EWE-3,15/04/2026,,44,3.5\r\n"
                                            "999,EWE-9,15/04/2026,1,40,3\r\n");
        // A row of another window, in the frame's own work rows.
        auto others = ctx().access<WRKTAB02>();
        others->clear();
        others.rec().INTNUMB = 77;
        QCOMPARE(others->insert(), 0);
        // Kept to compare after the import, because a changed working folder would alter the
        // meaning of relative paths for the rest of the process.
        const auto before = std::filesystem::current_path();
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        QVERIFY(w->entry(of(CaptureOperatorIdentity, 2))->isReadOnly());   // nothing selected yet

        // The answers are given before the click since the import asks for the file, and then
        // about the log, while the click is still being handled.
        set_->port.answerFile(file);
        set_->port.answer(Button::Yes);   // the error log is printed
        int logs = 0;
        // A failed check inside a driver leaves the lambda and not the test, so what must hold is
        // also counted here and compared after the click.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                ++logs;
                QVERIFY(test::screenshot(*preview, "stickreadercapture-errorlog.png"));
                preview->reject();
            }
        });
        // The click comes back with the import finished, which lets the comparisons below follow
        // without waiting.
        w->button(CaptureImport)->click();
        QCOMPARE(logs, 1);
        QCOMPARE(std::filesystem::current_path(), before);
        QCOMPARE(set_->port.entries().front().startFolder, importFolder());
        // Four rows were read and 999 was skipped, leaving three. The three with errors are EWE-1
        // for its result without a mating, EWE-2 for its 7, and 999 itself. EWE-1 and EWE-2 are
        // imported all the same, so errors and skipped rows differ.
        QVERIFY(told("Animal Records Read\t- 4\rAnimal Records Imported\t- 3\rRecords With Errors\t- 3\r"
                     "Records Skipped (Errors)\t- 1"));
        QVERIFY(!std::filesystem::exists(file));
        QVERIFY(std::filesystem::exists(archiveFolder() / "DAY1.CSV"));
        // The path as it names the file here: its case kept.
        QCOMPARE(shown(*w, CaptureFileName), QString::fromStdString(file.string()));
        QCOMPARE(shown(*w, CaptureRecords), QStringLiteral("3"));
        ui::ListPane& rows = *w->list(CaptureRows);
        QCOMPARE(rows.model().rowCount(), 3);
        // The file's columns chose the categories; no PD result found a mating
        // (EWE-3's empty one is no diagnosis at all), and EWE-2's 7 is no result.
        const char* selected[] = {"0", "3", "3", "0", "0"};
        // The array starts at 0 and the categories at 1, hence c - 1. Weights and condition scores
        // have three rows each, while the last two categories have no column in this file.
        for (int c = 1; c <= 5; ++c) QCOMPARE(shown(*w, of(CaptureSelected, c)), QString::fromLatin1(selected[c - 1]));
        // An operator can be typed only for a category with rows selected: category 2 has three,
        // categories 1 and 4 have none. Before the import category 2 was locked too.
        QVERIFY(!w->entry(of(CaptureOperatorIdentity, 2))->isReadOnly());
        QVERIFY(w->entry(of(CaptureOperatorIdentity, 4))->isReadOnly());
        QVERIFY(w->entry(of(CaptureOperatorIdentity, 1))->isReadOnly());
        // The hint is read before the resize below, since it tells how much room the content asks
        // for. On failure the message gives the measured width and height.
        const QSize room = w->sizeHint();
        QVERIFY2(room.width() <= 1366 && room.height() <= 740,
                 qPrintable(QStringLiteral("%1x%2").arg(room.width()).arg(room.height())));
        w->resize(1366, 740);
        QVERIFY(test::screenshot(*w, "stickreadercapture.png"));

        // The first row's weight left out; its PD, refused on import, takes no mark.
        rows.browse().setCurrentRow(0);
        // Both buttons work on the current row, so the row is set first. The weights go from 3 to
        // 2, while the refused result stays at 0 and keeps its operator entry locked.
        w->button(of(CaptureDeselectOne, 2))->click();
        w->button(of(CaptureSelectOne, 1))->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("2"));
        QCOMPARE(shown(*w, of(CaptureSelected, 1)), QStringLiteral("0"));
        QVERIFY(w->entry(of(CaptureOperatorIdentity, 1))->isReadOnly());

        // The weigher named; the inspector has no BCS responsibility and is cleared.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit* weigher = w->entry(of(CaptureOperatorIdentity, 2));
        // An identity not on file opens the operators' lookup; cancelled, the
        // entry keeps the focus with no operator named.
        int lookups = 0;
        // This driver counts the lookup and chooses nothing in it, which stands for a user who
        // cancels.
        ui::setModalDriver([&lookups](QDialog&) { ++lookups; });
        test::typeInto(weigher, QStringLiteral("XYZ"));
        test::leaveFor(weigher, rows.browse().table());
        QCOMPARE(lookups, 1);
        // The window's own focus widget is asked for because the lookup may have taken the
        // activation, and hasFocus() is true only in the active window. Further down, where the
        // refusal is a message to the port, hasFocus() can be used.
        QCOMPARE(w->focusWidget(), weigher);
        QCOMPARE(shown(*w, of(CaptureOperatorName, 2)), QString());
        // The driver is taken away before the next identity, and the window is made active again
        // after the lookup, as typing and leaving an entry depend on keyboard focus.
        ui::setModalDriver({});
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        test::typeInto(weigher, QStringLiteral("WGH"));
        test::leaveFor(weigher, rows.browse().table());
        QCOMPARE(shown(*w, of(CaptureOperatorName, 2)), QStringLiteral("Operator WGH"));
        QLineEdit* scorer = w->entry(of(CaptureOperatorIdentity, 3));
        // INS is on file, so no lookup is needed, but it is refused for this category: the
        // identity is emptied and the focus goes back to the entry. F4 below relies on that focus.
        test::typeInto(scorer, QStringLiteral("INS"));
        test::leaveFor(scorer, rows.browse().table());
        QVERIFY(told("This Operator does not have the Body Condition Score Responsibility"));
        QCOMPARE(shown(*w, of(CaptureOperatorIdentity, 3)), QString());
        QVERIFY(scorer->hasFocus());
        // F4 picks the scorer from the operators' lookup.
        ui::setModalDriver([](QDialog& dialog) {
            auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog);
            if (!lookup) return;
            // The operator is found by the start of its identity, so its place in the lookup's
            // order does not matter. The highlighted row is then taken as a user would take it.
            for (int row = 0; row < lookup->model().rowCount(); ++row)
                if (std::get<std::string>(lookup->model().value(row, GUHOP::HOPRIDEN)).starts_with("BCS"))
                    lookup->browse().setCurrentRow(row);
            lookup->selectHighlighted();
        });
        QTest::keyClick(scorer, Qt::Key_F4);
        QCOMPARE(shown(*w, of(CaptureOperatorIdentity, 3)), QStringLiteral("BCS"));
        QCOMPARE(shown(*w, of(CaptureOperatorName, 3)), QStringLiteral("Operator BCS"));
        ui::setModalDriver({});
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        // Filled inside the driver and compared after the click, because the dialog and its tick
        // boxes belong to the driver's call and should not be touched later.
        QStringList boxes;
        QList<bool> offered;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* d = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!d) return;
            QCOMPARE(d->windowTitle(),
                     QStringLiteral("Select the Categories to Post of the Imported Tru-Test Data..."));
            QVERIFY(test::screenshot(*d, "stickreadercapture-post.png"));
            for (int c = 1; c <= 5; ++c) {
                boxes << d->tick(of(CategoryDialogBox, c))->text();
                offered << d->tick(of(CategoryDialogBox, c))->isEnabled();
            }
            // The dialog is run without a tick being set, and weights and scores are posted
            // nevertheless. The categories with selected rows thus come already ticked, unlike in
            // the dialog Print opens.
            d->runButton()->click();
        });
        w->runButton()->click();
        // Each label carries the number of rows still selected: the weights show 2 after one was
        // left out, the scores 3. A category that shows 0 is not offered.
        QCOMPARE(boxes, (QStringList{QStringLiteral("Pregnancy Determination Results (0)"),
                                     QStringLiteral("Animal Weights (Mass) Statistics (2)"),
                                     QStringLiteral("Body Condition Scores (3)"),
                                     QStringLiteral("Famacha (Eye Anaemia) Scores (0)"),
                                     QStringLiteral("DAG (Tail Soiling) Scores (0)")}));
        QCOMPARE(offered, (QList<bool>{false, true, true, false, false}));
        // Posting moves a row from the selected count to the posted one: weights go from 2
        // selected to 2 posted with 0 left. This keeps a second Post from taking the same rows
        // again.
        QCOMPARE(shown(*w, of(CapturePosted, 2)), QStringLiteral("2"));
        QCOMPARE(shown(*w, of(CapturePosted, 3)), QStringLiteral("3"));
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("0"));
        // A posting leaves the operators as they stood.
        QVERIFY(!weigher->isReadOnly());
        QCOMPARE(shown(*w, of(CaptureOperatorName, 2)), QStringLiteral("Operator WGH"));
        // EWE-1 has no weighing because its weight was deselected, though its score was posted.
        // The file's 38 comes back as 38.0, since weights are held to one decimal, and the 1
        // beside it is operator WGH.
        QVERIFY(weighings(1).empty());
        QCOMPARE(scores(3), std::uint16_t{3});
        QCOMPARE(weighings(2), (std::vector<std::pair<std::string, std::uint16_t>>{{"38.0", 1}}));
        QCOMPARE(weighings(3), (std::vector<std::pair<std::string, std::uint16_t>>{{"44.0", 1}}));

        // A blank identity names no operator, silently.
        set_->port.clear();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The entry still names WGH from before the posting, so emptying it shows that the name
        // goes with the identity. The port was cleared first so that an empty message list proves
        // the silence.
        test::typeInto(weigher, QString());
        test::leaveFor(weigher, rows.browse().table());
        QCOMPARE(shown(*w, of(CaptureOperatorName, 2)), QString());
        QVERIFY(set_->port.messages().empty());

        // Print: weights, BCS and FAMACHA ticked.
        set_->port.clear();
        int previews = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                ++previews;
                // The count tells the two reports apart: the weights come first and the condition
                // scores second, following the order of the categories.
                QVERIFY(test::screenshot(*preview, previews == 1 ? "stickreadercapture-mass.png"
                                                                 : "stickreadercapture-bcs.png"));
                return preview->reject();
            }
            auto* d = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!d) return;
            QCOMPARE(d->windowTitle(),
                     QStringLiteral("Select the Categories to Select/Deselect of the Imported Tru-Test Data.."));
            QVERIFY(test::screenshot(*d, "stickreadercapture-categories.png"));
            // The boxes must start unticked here, for the clicks below toggle them and would
            // otherwise switch their categories off.
            for (int c = 1; c <= 5; ++c) QVERIFY(!d->tick(of(CategoryDialogBox, c))->isChecked());
            d->tick(of(CategoryDialogBox, 2))->click();
            d->tick(of(CategoryDialogBox, 3))->click();
            d->tick(of(CategoryDialogBox, 4))->click();
            d->runButton()->click();
        });
        w->button(CapturePrint)->click();
        // Three categories were ticked but only two have posted rows, so there are two previews
        // and one message. The category without rows does not stop the others.
        QCOMPARE(previews, 2);   // the weights' and the condition scores' analyses
        QCOMPARE(set_->port.messages().size(), std::size_t{1});
        QVERIFY(told("There is not any Animals whose Eye Anameia (Famacha) Scores were Posted.\rFirst Post the Eye "
                     "Anameia (Famacha) Scores before an Analysis can be Printed!"));

        // A window deleted on closing turns the QPointer null, so the check after this accepts
        // either a null pointer or a hidden window.
        w->cancelButton()->click();
        QVERIFY(!w || !w->isVisible());
        others->clear();
        others.rec().INTNUMB = 77;
        QCOMPARE(others->fetch(WRK2::INTNUMBK), 0);   // the window emptied only its own rows
        // Removed once it has been found, so that the tests that follow do not meet a stray row in
        // the shared work table.
        QCOMPARE(others->remove(), 0);
    }

    // A pregnancy result of a mated ewe posts with the inspector named, the
    // ewe expected to lamb the average gestation after her mating; Print of
    // the results posted shows their fertility analysis.
    void aPregnancyResultPostsWithItsInspector()
    {
        {
            // Without this mating the result would be refused, as EWE-1's was in the first test.
            // The mating of 1 March lies 45 days before the examination of 15 April. The block
            // ends the use of the table before the window opens.
            auto m = ctx().access<ADREP02A>();
            m->clear();
            m.rec().OESNUMB = 1;
            m.rec().ANIMNUMB = 3;
            m.rec().OESDATE = m.rec().MATDATE = Date::fromYmd(2026, 3, 1);
            QCOMPARE(m->insert(), 0);
        }
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        set_->port.answerFile(write("PD.CSV", "EID,VID,DATE,PD RESULT\r\n982000000000003,EWE-3,15/04/2026,2\r\n"));
        w->button(CaptureImport)->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 1)), QStringLiteral("1"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit* inspector = w->entry(of(CaptureOperatorIdentity, 1));
        test::typeInto(inspector, QStringLiteral("INS"));
        test::leaveFor(inspector, w->list(CaptureRows)->browse().table());
        QCOMPARE(shown(*w, of(CaptureOperatorName, 1)), QStringLiteral("Operator INS"));
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                // A click toggles the box, so it is pressed only when offered and not yet ticked.
                // Pressing a box that came ticked would take the category out of the posting.
                if (d->tick(of(CategoryDialogBox, 1))->isEnabled() && !d->tick(of(CategoryDialogBox, 1))->isChecked())
                    d->tick(of(CategoryDialogBox, 1))->click();
                d->runButton()->click();
            }
        });
        w->runButton()->click();
        QCOMPARE(shown(*w, of(CapturePosted, 1)), QStringLiteral("1"));
        auto m = ctx().access<ADREP02A>();
        m->clear();
        m.rec().OESNUMB = 1;
        QCOMPARE(m->fetch(ADOES::OESNUMBK), 0);
        // The mating record itself is updated: operator 2 is INS, the date is the row's own, and
        // the 2 under PD RESULT comes back in MULTPROG.
        QCOMPARE(m.rec().PDHOPRNUMB, std::uint16_t{2});
        QCOMPARE(m.rec().PDDATE, Date::fromYmd(2026, 4, 15));
        QCOMPARE(m.rec().MULTPROG, std::uint8_t{2});
        // The average gestation is read from the row of flock 1 and breed DOP instead of being
        // written into the test. The days count from the mating and not from the examination: an
        // average of 150 would give 29 July 2026.
        auto params = ctx().access<HDATA01B>();
        params->clear();
        params.rec().HRDNUMB = 1;
        params.rec().BRDCODE = "DOP";
        QCOMPARE(params->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 3;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        QCOMPARE(a.rec().PREGSTATUS, std::uint8_t{1});
        QCOMPARE(a.rec().EXPCALFDATE, Date::fromYmd(2026, 3, 1).addDays(params.rec().AVGGESTATION));

        set_->port.clear();
        QString analysis;
        // One driver serves both dialogs, which come one after the other: the choice of
        // categories, then the preview. The text is taken before the preview is rejected, while
        // its document is still at hand.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                d->tick(of(CategoryDialogBox, 1))->click();
                d->runButton()->click();
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                const auto pdf = test::writtenPdf(preview->document(), set_->dir.path(), "stickreader-pd.pdf");
                analysis = test::pdfPageText(pdf, 1);
                preview->reject();
            }
        });
        w->button(CapturePrint)->click();
        // The fertility analysis of the day's PD results, from the PD date.
        VLK_VERIFY_SHOWS(analysis, QStringLiteral("Fertility Analysis Applicable to the PD Examination of 15/04/2026"));
        VLK_VERIFY_SHOWS(analysis, QStringLiteral("Confirmed Pregnant :- +1"));
        w->cancelButton()->click();
    }

    // Two copies of the window each keep their own rows: an import or a
    // close in one leaves the other's list as it stood.
    void eachWindowKeepsItsOwnRows()
    {
        // Notes the top-level windows before starting the procedure and returns the visible one
        // that was not among them. The shared helper takes the first visible window it meets,
        // which could be the copy already open.
        const auto opened = [this]() -> QPointer<ui::FilterWindow> {
            QList<QWidget*> before = QApplication::topLevelWidgets();
            if (!set_->host.startProcedure(QStringLiteral("Imp_Data_From_The_TruTest_Stick_Reader"))) return nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<ui::FilterWindow*>(w); f && f->isVisible() && !before.contains(w)) return f;
            return nullptr;
        };
        QPointer<ui::FilterWindow> first = opened();
        QVERIFY(first);
        set_->port.answerFile(write("A.CSV", "EID,VID,DATE,C.SCORE\r\n982000000000001,EWE-1,17/04/2026,3\r\n"
                                             "982000000000002,EWE-2,17/04/2026,3\r\n"));
        first->button(CaptureImport)->click();
        QCOMPARE(first->list(CaptureRows)->model().rowCount(), 2);
        QPointer<ui::FilterWindow> second = opened();
        QVERIFY(second && second != first);
        // The second copy starts empty although the first has two imported rows, so the list is
        // tied to its window and not merely to the table.
        QCOMPARE(second->list(CaptureRows)->model().rowCount(), 0);
        set_->port.answerFile(write("B.CSV", "EID,VID,DATE,C.SCORE\r\n982000000000003,EWE-3,17/04/2026,3\r\n"));
        second->button(CaptureImport)->click();
        QCOMPARE(second->list(CaptureRows)->model().rowCount(), 1);
        second->cancelButton()->click();
        // The first list is read again before it is counted. Without the refresh the 2 could be
        // what the list remembered from before the other window closed.
        first->refreshList(CaptureRows);
        QCOMPARE(first->list(CaptureRows)->model().rowCount(), 2);
        QCOMPARE(shown(*first, of(CaptureSelected, 3)), QStringLiteral("2"));
    }

    // A file without its two headings is refused with the reader's message
    // and stays where it is; Escape in the category dialog leaves without
    // marking; Post with nothing selected says so.
    // Weights the posting refuses lose their selection and show it: the red
    // mark in their category's Err column and the reason under the list.
    void refusedWeightsShowTheirMarkAndReason()
    {
        // The heading is there but the masses are empty. Such rows are still imported and
        // selected, all three of them, and the missing mass is refused only at posting, which
        // gives this test its refusals.
        const auto file = write("DAY3.CSV", "EID,VID,DATE,W-MASS\r\n982000000000001,EWE-1,17/04/2026,\r\n"
                                            "982000000000002,EWE-2,17/04/2026,\r\n982000000000003,EWE-3,17/04/2026,\r\n");
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        set_->port.answerFile(file);
        w->button(CaptureImport)->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("3"));
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) d->runButton()->click();
        });
        w->runButton()->click();
        ui::setModalDriver({});
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("0"));
        QCOMPARE(shown(*w, of(CapturePosted, 2)), QStringLiteral("0"));
        ui::ListPane& rows = *w->list(CaptureRows);
        // The column is looked up by field name, so a new column order does not break the test.
        // The -1 marks a missing column and is caught before it can serve as an index.
        int err = -1;
        for (int c = 0; c < rows.model().columnCount(); ++c)
            if (const FieldDecl* f = rows.model().columnField(c); f && f->name == "WGHWARNERR") err = c;
        QVERIFY(err >= 0);
        QCOMPARE(rows.model().rowCount(), 3);
        // A cell without a decoration yields a null QIcon, so each of the three rows must really
        // carry a mark.
        for (int r = 0; r < 3; ++r)
            QVERIFY2(!rows.model().data(rows.model().index(r, err), Qt::DecorationRole).value<QIcon>().isNull(),
                     qPrintable(QString::number(r)));
        // The reason belongs to the current row, so a row is chosen first. The memo is then
        // recognised by its text among the window's plain text fields.
        rows.browse().setCurrentRow(1);
        bool reason = false;
        for (const QPlainTextEdit* memo : w->findChildren<QPlainTextEdit*>())
            reason = reason || memo->toPlainText() == QStringLiteral("No Mass was Supplied for this Animal");
        QVERIFY(reason);
        QTest::keyClick(w, Qt::Key_Escape);
    }

    // The heaviest mass a reading or a weighing holds (9999.9 kg) is shown
    // whole in the list, not as hashes.
    void aMassOfTheFieldsWholeRangeIsShown()
    {
        {
            // Dated one day before the file's row and after the 44.0 of 15 April, so this weighing
            // is the one shown as the previous mass. 99999 units with one decimal are 9999.9.
            auto weighing = ctx().access<ADGRW01A>();
            weighing->clear();
            weighing.rec().ANIMNUMB = 3;
            weighing.rec().MEASDATE = Date::fromYmd(2026, 4, 16);   // the newest, after the first test's weighing
            weighing.rec().WEIGHT = Decimal::fromUnits(99999, 1);
            QCOMPARE(weighing->insert(), 0);
        }
        const auto file = write("HEAVY.CSV", "EID,VID,DATE,W-MASS\r\n982000000000003,EWE-3,17/04/2026,9999.9\r\n");
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        set_->port.answerFile(file);
        w->button(CaptureImport)->click();
        ui::ListPane& rows = *w->list(CaptureRows);
        QCOMPARE(rows.model().rowCount(), 1);
        // Reads the first row's cell by field name, without padding. An absent column gives a text
        // that no mass can equal, so the comparison fails and names the cause.
        const auto cell = [&rows](const char* field) {
            for (int c = 0; c < rows.model().columnCount(); ++c)
                if (const FieldDecl* f = rows.model().columnField(c); f && f->name == field)
                    return rows.model().data(rows.model().index(0, c)).toString().trimmed();
            return QStringLiteral("no column");
        };
        QCOMPARE(cell("WEIGHT"), QStringLiteral("9999.9"));
        QCOMPARE(cell("PREVMASS"), QStringLiteral("9999.9"));
        QTest::keyClick(w, Qt::Key_Escape);
    }

    // One window passes through these cases in turn, so each step starts from the marks the last
    // one left. The selected count for DAY2.CSV goes from 1 to 0 with Deselect All, stays 0 after
    // Escape, returns to 1 with the single row's button and is still 1 after the abandoned Post.
    void badInputIsRefusedAndEveryWayOutLeaves()
    {
        const auto file = write("NOHEAD.CSV", "TAG,NAME,W-MASS\r\n982000000000001,EWE-1,40\r\n");
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        set_->port.answerFile(file);
        w->button(CaptureImport)->click();
        QCOMPARE(set_->port.lastMessage().text,
                 std::string("The File Selected for Import Does not have \"VID\" and \"EID\" column Headings..."));
        QVERIFY(std::filesystem::exists(file));
        QCOMPARE(shown(*w, CaptureRecords), QStringLiteral("0"));

        // A cancelled file dialog still refreshes; Post finds nothing selected.
        set_->port.clear();
        // An empty answer stands for a file dialog that was cancelled. The port was cleared just
        // before, so the last message read below comes from Post and not from the refused file.
        set_->port.answerFile(std::nullopt);
        w->button(CaptureImport)->click();
        w->runButton()->click();
        QCOMPARE(set_->port.lastMessage().text, std::string("You did not Select any Records"));

        // The rows of a good file, every category deselected, then Escape in
        // the dialog of Select All leaves the marks as they are.
        set_->port.clear();
        set_->port.answerFile(write("DAY2.CSV", "EID,VID,DATE,W-MASS\r\n982000000000002,EWE-2,16/04/2026,39\r\n"));
        w->button(CaptureImport)->click();
        // Select All ticks the categories in the dialog, and the run button then applies the
        // deselection to their rows. The weigher's entry locks again as its count falls to 0.
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                d->button(CategoryDialogSelectAll)->click();
                d->runButton()->click();
            }
        });
        w->button(CaptureDeselectAll)->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("0"));
        QVERIFY(w->entry(of(CaptureOperatorIdentity, 2))->isReadOnly());
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                d->button(CategoryDialogSelectAll)->click();
                // The ticks are set first so that Escape has something to throw away. If the
                // dialog's choice were applied on leaving, the count would go back to 1.
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        w->button(CaptureSelectAll)->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("0"));
        QVERIFY(w && w->isVisible());
        // The row has no condition score: Select BCS changes nothing.
        w->list(CaptureRows)->browse().setCurrentRow(0);
        w->button(of(CaptureSelectOne, 3))->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 3)), QStringLiteral("0"));
        QVERIFY(w->entry(of(CaptureOperatorIdentity, 3))->isReadOnly());
        w->button(of(CaptureSelectOne, 2))->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("1"));
        QVERIFY(!w->entry(of(CaptureOperatorIdentity, 2))->isReadOnly());
        // Escape in the Post dialog posts nothing.
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) QTest::keyClick(d, Qt::Key_Escape);
        });
        w->runButton()->click();
        QCOMPARE(shown(*w, of(CapturePosted, 2)), QStringLiteral("0"));
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("1"));
        // The reading of 16 April would stand first had it been posted, being later than the 38.0
        // of 15 April. The empty case comes first in the condition because front() needs an
        // element, and it arises when this test is run by itself.
        QVERIFY(weighings(2).empty() || weighings(2).front().first != "39.0");
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w || !w->isVisible());
    }
    // An operator identity whose lookup was left unchosen stays no operator:
    // the entry shows none, as the posting writes none. The analyses of
    // what was posted print only the rows posted in their category, never
    // a refused reading as an animal's latest weight or score.
    void onlyWhatWasPostedShowsAndPrints()
    {
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        // EWE-1 has a mass and a score, EWE-2 a score of 7 and no mass, EWE-3 a mass and no score.
        // Three weights are selected at first, and posting leaves two weights and one score. The
        // June date makes these the newest records.
        set_->port.answerFile(write("DAY4.CSV", "EID,VID,DATE,W-MASS,C.SCORE\r\n"
                                                "982000000000001,EWE-1,01/06/2026,41,3\r\n"
                                                "982000000000002,EWE-2,01/06/2026,,7\r\n"
                                                "982000000000003,EWE-3,01/06/2026,45,\r\n"));
        w->button(CaptureImport)->click();
        QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("3"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        int lookups = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog)) {
                ++lookups;
                lookup->reject();
            }
        });
        QLineEdit* weigher = w->entry(of(CaptureOperatorIdentity, 2));
        test::typeInto(weigher, QStringLiteral("NOBODY"));
        test::leaveFor(weigher, w->list(CaptureRows)->browse().table());
        QCOMPARE(lookups, 1);
        QCOMPARE(shown(*w, of(CaptureOperatorIdentity, 2)), QString());
        QCOMPARE(shown(*w, of(CaptureOperatorName, 2)), QString());

        ui::setModalDriver([](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) d->runButton()->click();
        });
        w->runButton()->click();
        QCOMPARE(shown(*w, of(CapturePosted, 2)), QStringLiteral("2"));
        QCOMPARE(shown(*w, of(CapturePosted, 3)), QStringLiteral("1"));
        // The posting went on without a weigher: the new 41.0 carries operator 0, and nothing of
        // the unknown identity is stored.
        QCOMPARE(weighings(1).front(), (std::pair<std::string, std::uint16_t>{"41.0", 0}));

        std::vector<QString> analyses;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                const auto pdf = test::writtenPdf(preview->document(), set_->dir.path(), "stickreader-posted.pdf");
                QString text;
                // All pages are joined, because the checks below also claim that an animal is
                // absent, which one page alone could not prove. A page count that cannot be read
                // becomes 0 and leaves the text empty, so the checks for present animals fail.
                for (int page = 1; page <= test::pdfInfo(pdf, QStringLiteral("Pages")).toInt(); ++page)
                    text += test::pdfPageText(pdf, page);
                analyses.push_back(text);
                return preview->reject();
            }
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                d->tick(of(CategoryDialogBox, 2))->click();
                d->tick(of(CategoryDialogBox, 3))->click();
                d->runButton()->click();
            }
        });
        w->button(CapturePrint)->click();
        // Checked before the elements are used: a failed comparison leaves the test, so
        // analyses[0] and analyses[1] are not read when a report is missing. The weights come
        // first.
        QCOMPARE(analyses.size(), std::size_t{2});
        // The weights: EWE-1 and EWE-3 posted theirs, EWE-2 had no mass.
        VLK_VERIFY_SHOWS(analyses[0], QStringLiteral("EWE-1"));
        VLK_VERIFY_SHOWS(analyses[0], QStringLiteral("EWE-3"));
        QVERIFY2(!analyses[0].contains(QStringLiteral("EWE-2")), qPrintable(analyses[0]));
        VLK_VERIFY_SHOWS(analyses[0], QStringLiteral("Number of Animals .: 2"));
        // The condition scores: only EWE-1's 3.0; EWE-2's 7 was refused and
        // EWE-3 had none.
        VLK_VERIFY_SHOWS(analyses[1], QStringLiteral("EWE-1"));
        QVERIFY2(!analyses[1].contains(QStringLiteral("EWE-2")) && !analyses[1].contains(QStringLiteral("EWE-3")) &&
                     !analyses[1].contains(QStringLiteral("7.0")),
                 qPrintable(analyses[1]));
        VLK_VERIFY_SHOWS(analyses[1], QStringLiteral("Number of Animals .: 1"));
        w->cancelButton()->click();
    }

    // Print refreshes the posted rows on the window's worker before each
    // analysis: Cancel as it starts stops it with nothing previewed, and the
    // window closes with nothing told.
    void aStoppedPrintPrintsNothing()
    {
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        set_->port.answerFile(write("DAY5.CSV", "EID,VID,DATE,W-MASS\r\n982000000000001,EWE-1,03/06/2026,43\r\n"));
        w->button(CaptureImport)->click();
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) d->runButton()->click();
        });
        w->runButton()->click();
        QCOMPARE(shown(*w, of(CapturePosted, 2)), QStringLiteral("1"));

        int previews = 0;
        // Empty until the dialog for Print has been run, so that the earlier import and posting,
        // which also do work, are not cancelled.
        std::optional<test::CancelAsWorkStarts> cancel;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                ++previews;
                return preview->reject();
            }
            if (auto* d = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                d->tick(of(CategoryDialogBox, 2))->click();
                d->runButton()->click();
                // Set up inside the driver after the dialog's run button, so it is in place when
                // the refresh of the posted rows begins.
                cancel.emplace().press = [&] { w->cancelButton()->click(); };
            }
        });
        set_->port.clear();
        w->button(CapturePrint)->click();
        // The window may close after the click has returned, so the check keeps handling events
        // until it has.
        QTRY_VERIFY(!w || !w->isVisible());
        ui::setModalDriver({});
        // Proves that the dialog was reached and the cancel set up. Without it, zero previews
        // could also mean that Print never started.
        QVERIFY(cancel);
        QCOMPARE(previews, 0);
        QVERIFY(set_->port.messages().empty());
    }

    // A long Post runs on the window's worker under its bar, once its
    // categories were chosen: Cancel as it starts, or Escape once it is
    // under way, stops it and the window closes with no weighing and no
    // score added and nothing told.
    void aStoppedPostingPostsNothing()
    {
        // The rows go round the three animals with masses from 40 to 49: i = 0 gives EWE-1 and 40,
        // i = 4 gives EWE-2 and 44. The 4000 rows keep the posting busy long enough for the bar to
        // move.
        std::string text = "EID,VID,DATE,W-MASS,C.SCORE\r\n";
        for (int i = 0; i < 4000; ++i)
            text += "98200000000000" + std::to_string(1 + i % 3) + ",EWE-" + std::to_string(1 + i % 3) +
                    ",15/04/2026,4" + std::to_string(i % 10) + ",3\r\n";
        for (const bool underWay : {false, true}) {
            // Counts are compared before and after because earlier tests have left weighings and
            // scores behind. The weighings are summed over the three animals the file names, the
            // scores over the whole table.
            const std::size_t weighed = weighings(1).size() + weighings(2).size() + weighings(3).size();
            const std::int64_t scored = ctx().access<ADGRW03A>()->recordCount();
            QPointer<ui::FilterWindow> w = open();
            QVERIFY(w);
            set_->port.clear();
            set_->port.answerFile(write("MANY.CSV", text));
            w->button(CaptureImport)->click();
            QCOMPARE(w->list(CaptureRows)->model().rowCount() > 0, true);
            QCOMPARE(shown(*w, of(CaptureSelected, 2)), QStringLiteral("4000"));
            set_->port.clear();
            std::optional<test::StopTheWork> stop;
            ui::setModalDriver([&](QDialog& dialog) {
                auto* d = dynamic_cast<ui::FilterWindow*>(&dialog);
                if (!d) return;
                d->runButton()->click();
                // Made here and not before the import, which must run to its end to fill the list.
                // For the stop under way the condition asks for a working window, a bar past 0 and
                // a locked Import button.
                stop.emplace(
                    w, !underWay, [&] { w->cancelButton()->click(); },
                    [&] { return w->working() && w->progressBar()->value() > 0 && !w->button(CaptureImport)->isEnabled(); });
            });
            w->runButton()->click();
            QTRY_VERIFY(!w || !w->isVisible());
            ui::setModalDriver({});
            QVERIFY(stop);
            // The stop's flag must be false in the first pass and true in the second, so that the
            // two passes really test two different moments.
            QCOMPARE(stop->moved, underWay);
            QVERIFY(set_->port.messages().empty());
            // Equal totals mean that rows already handled when the stop came were not kept either,
            // so a stopped posting is all or nothing.
            QCOMPARE(weighings(1).size() + weighings(2).size() + weighings(3).size(), weighed);
            QCOMPARE(ctx().access<ADGRW03A>()->recordCount(), scored);
            // Ends the first pass's window as cleanup() does after a test, since open() in the
            // second pass could otherwise find the old one.
            test::endWindowTest();
        }
    }

    // A long file is read on the window's worker under its bar: Cancel as
    // the reading starts, or Escape once it is under way, stops it and the
    // window closes (its rows with it) with nothing told and the file left
    // in the import folder.
    void aCancelledImportTellsAndMovesNothing()
    {
        std::string text = "EID,VID,DATE,W-MASS\r\n";
        // Where i % 3 is 0 the row gets the unknown tag 999, so 2000 of the 6000 rows would be
        // errors. A completed import would have totals to tell, which gives the empty message list
        // below its meaning.
        for (int i = 0; i < 6000; ++i)
            text += i % 3 ? "982000000000001,EWE-1,15/04/2026,41\r\n" : "999,EWE-9,15/04/2026,40\r\n";
        for (const bool underWay : {false, true}) {
            QPointer<ui::FilterWindow> w = open();
            QVERIFY(w);
            set_->port.clear();
            // A short file is imported first, so the window already holds a row when the long
            // import is stopped. It has no DATE column, and its row is taken all the same.
            set_->port.answerFile(write("FIRST.CSV", "EID,VID,W-MASS\r\n982000000000002,EWE-2,40\r\n"));
            w->button(CaptureImport)->click();
            QCOMPARE(w->list(CaptureRows)->model().rowCount(), 1);
            const auto file = write("LONG.CSV", text);
            set_->port.clear();
            set_->port.answerFile(file);
            // Set up directly before the click, as no category dialog comes between the click and
            // the reading. It lives until the end of the pass, so its flag can be read once the
            // window has closed.
            test::StopTheWork stop(
                w, !underWay, [&] { w->cancelButton()->click(); },
                [&] { return w->working() && w->progressBar()->value() > 0 && !w->button(CaptureImport)->isEnabled(); });
            w->button(CaptureImport)->click();
            QTRY_VERIFY(!w || !w->isVisible());
            QCOMPARE(stop.moved, underWay);
            QVERIFY(std::filesystem::exists(file));
            QVERIFY(set_->port.messages().empty());
            // Taken away by the test because the stopped import leaves it in place, and the next
            // pass writes its own copy.
            std::filesystem::remove(file);
            test::endWindowTest();
        }
    }
};

}  // namespace vlk

// The class with Q_OBJECT is defined in this source file and not in a header, so the output of moc
// is included after it. Without that include its meta-object code would be missing at link time.
VLK_QTEST_MAIN(vlk::StickReaderCaptureWindowTest)
#include "stickreadercapture_test.moc"
