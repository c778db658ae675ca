// The views of one animal that the lists and the frame start by name: the
// pedigree printed for the animal it shows (on paper, read back from its
// PDF), the production group history that only deletes a change and keeps
// its animal, and the breeding values window with its one udder prompt.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>

#include "animals/grouphistoryviews.h"
#include "animalwindowsfixture.h"
#include "common/animal/statuspanel.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/HDATA06A.h"
#include "runtime/accesscontrol.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/maintenancebrowse.h"
#include "ui/panelwindow.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"

using namespace vlk;
using namespace vlk::dict;

// Drives three windows through their public controls and compares what they show with the rows
// stored beforehand. A fixture hands the animal's number to a window through the global GBL, so
// two tests overwrite GBL.ANIMNUMB after the start to prove that the open window keeps its own
// animal. Dialogs run modally inside a click or a run, so the driver or the answer they need is
// set before that call. `w_` is built anew before a test and dropped after it, so no rows pass
// from one test to the next.
class AnimalViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AnimalWindows> w_;

private slots:
    void init()
    {
        w_ = std::make_unique<test::AnimalWindows>("animalviews");
        w_->store(w_->animal(1, "DP-000001", "001"));
        w_->store(w_->animal(2, "DP-000002", "002"));
        w_->store(w_->animal(3, "DP-000003", "001"));
        // The order is animal, sire, dam: ram 2 and ewe 1 become the parents of ewe 3, in line
        // with the genders stored above.
        w_->parents(3, 2, 1);
    }
    // Qt runs this after a test that failed as well. The driver goes first, because its lambda
    // refers to locals of a test that has already returned. The transaction check comes before the
    // data set is released.
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    // Print asks the lactation option, then prints the animal the view
    // shows, whatever was handed over since.
    void thePedigreePrintsTheAnimalShown()
    {
        auto view = w_->start<ui::PanelWindow>("ViewAnimalPedigree", 3);
        QVERIFY(view);
        QCOMPARE(view->button(0)->text(), QStringLiteral("Print"));
        // The global now names ewe 1, which has no parents stored. A print that read it again
        // would show neither DP-000003 nor DP-000002, the two identities looked for on the page.
        GBL.ANIMNUMB = 1;
        const std::filesystem::path pdf = w_->set().dir.path() / "pedigree.pdf";
        bool asked = false;
        // The starting text is not empty, so the comparison with an empty string below fails if no
        // preview was opened.
        QString written = QStringLiteral("not previewed");
        // Called for both dialogs of one click: first the lactation option, then the preview. The
        // preview is told by its type, and any other dialog is taken for the option.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                written = ui::writePdf(preview->document(), pdf);
                dialog.reject();
                return;
            }
            const auto radios = dialog.findChildren<QRadioButton*>();
            // A failed comparison returns from this lambda only, not from the test. `asked` then
            // stays false and the check after the click fails.
            QCOMPARE(radios.size(), 3);
            asked = true;
            // The second of the three options; the heading with "Actual Production Values"
            // expected on the page goes with this choice.
            radios[1]->setChecked(true);
            dialog.accept();
        });
        view->button(0)->click();
        QVERIFY(asked);
        QCOMPARE(written, QString());
        // The PDF is kept only when the variable is set and not empty. Without overwrite_existing,
        // copy_file would throw if an earlier run had left its file there.
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
            std::filesystem::copy_file(pdf, std::filesystem::path(folder) / "pedigree.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString page = test::pdfPageText(pdf, 1);
        for (const char* shown : {"TORVAN Pedigree Report",
                                  "3-Generations with Official Lactation data (Actual Production Values)",
                                  "DP-000003", "DP-000002"})
            QVERIFY2(page.contains(QString::fromUtf8(shown)), qPrintable(page));
    }

    // The changes newest first; Edit only tells that it changes nothing, a
    // delete after its question removes that change alone; the view keeps
    // the animal it opened for.
    void theGroupHistoryOnlyDeletesAChange()
    {
        auto g = w_->ctx().access<HDATA06A>();
        // The two groups get different codes, PG5 and PG6, so that a row of the list can be told
        // by its code.
        for (std::uint32_t n : {5u, 6u}) {
            g->clear();
            g.rec().GROUPNUMB = n;
            g.rec().GROUPCODE = "PG" + std::to_string(n);
            g.rec().GROUPDESC = "Production group " + std::to_string(n);
            QCOMPARE(g->insert(), 0);
        }
        auto h = w_->ctx().access<ADATA01E>();
        // Stores one change of group. The record is cleared first so that nothing of the row
        // before it carries over.
        const auto change = [&](std::uint32_t animal, std::uint32_t group, Date on) {
            h->clear();
            h.rec().ANIMNUMB = animal;
            h.rec().PRODNUMB = group;
            h.rec().PGDATE = on;
            QCOMPARE(h->insert(), 0);
        };
        change(1, 5, Date::fromYmd(2023, 1, 10));
        change(1, 6, Date::fromYmd(2024, 2, 20));
        // The latest change of all belongs to animal 2. Two rows in the list, with PG6 on top,
        // therefore show both the limit to animal 1 and the order by date: 20 February 2024 before
        // 10 January 2023.
        change(2, 5, Date::fromYmd(2024, 3, 1));

        auto view = w_->start<ui::MaintenanceBrowse>("ViewProductionGroupHistory", 1);
        QVERIFY(view);
        QCOMPARE(view->windowTitle(),
                 QStringLiteral("View Historical Production Group Information for: DP-000001 - Ewe DP-000001"));
        QVERIFY(view->insertButton()->isHidden());
        // Column 2 of the model holds the group's code.
        const auto code = [&](int row) {
            return view->model().data(view->model().index(row, 2)).toString();
        };
        QCOMPARE(view->model().rowCount(), 2);
        QCOMPARE(code(0), QStringLiteral("PG6"));
        QVERIFY(test::screenshot(*view, "productiongrouphistory.png"));

        QCOMPARE(view->run(Request::Change), Response::Cancelled);
        QCOMPARE(w_->set().port.lastMessage().text, std::string("This form cannot be used to update a record"));
        // The global moves to animal 2 before the delete, yet the row removed must be the
        // highlighted one of animal 1.
        GBL.ANIMNUMB = 2;
        // The answer is queued before the run, since the delete asks its question while run() is
        // still working.
        w_->set().port.answer(Button::Yes);
        QCOMPARE(view->run(Request::Delete), Response::Completed);
        QCOMPARE(view->model().rowCount(), 1);
        QCOMPARE(code(0), QStringLiteral("PG5"));
        // Three changes were stored and one deleted. The two left are PG5 of animal 1 and the
        // change of animal 2, so nothing else went with it.
        QCOMPARE(w_->ctx().manager(ADATA01E::decl()).recordCount(), std::int64_t{2});

        // Ctrl+F8 sets the view's rights up, under the view's name.
        auto users = test::ownerAndClerk(w_->ctx().db());
        QCOMPARE(users->logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        // The host gets a bare pointer while `users` keeps the ownership, so the pointer is
        // cleared at the end of the test, before `users` is destroyed.
        w_->host().access = users.get();
        auto feeding = w_->start<ui::MaintenanceBrowse>("ViewFeedingGroupHistory", 1);
        QVERIFY(feeding);
        feeding->show();
        QApplication::setActiveWindow(feeding.get());
        // The key press waits until the window is active, because Qt's window shortcuts answer
        // only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(feeding.get()));
        QTest::keyClick(feeding.get(), Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(w_->host().setUps, QStringList{QStringLiteral("ViewFeedingGroupHistory")});
        w_->host().access = nullptr;
    }

    // Opens the frame on ram 2. It has no list below its panel, and the panel has no field for the
    // "LQ .:" prompt.
    void theBreedingValuesShowARamsPanel()
    {
        auto frame = w_->start<common::AnimalFrame>("BrwBreedingValues", 2);
        QVERIFY(frame);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Update Breeding Values for: DP-000002 - Ram DP-000002"));
        QCOMPARE(frame->listCount(), std::size_t{0});
        QCOMPARE(frame->panelField(QStringLiteral("Status .:"))->text(), QStringLiteral("Alive"));
        QVERIFY(!frame->panelField(QStringLiteral("LQ .:")));
        // The labels are counted at every depth below the frame, because the same text is expected
        // on two of them and a single lookup could not show that.
        int shared = 0;
        for (QLabel* label : frame->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("FQ .:")) ++shared;
        QCOMPARE(shared, 2);
        // Any kind of animal is stepped to.
        frame->step(false);
        // From ram 2 the step lands on ewe 3, so the change of gender does not stop it.
        QCOMPARE(frame->shown().number, 3u);
        QVERIFY(test::screenshot(*frame, "breedingvalues.png"));
    }
};

// The Q_OBJECT class stands in a .cpp, so the output of moc is included after it, once the class
// is fully declared.
VLK_QTEST_MAIN(AnimalViewsTest)
#include "animalviews_test.moc"
