// The veterinary batch's window: opened from its procedure as the Batch menu
// does, a group compiled through its filter, marked, given one activity with
// a treatment typed on the second tab and posted.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/ui/recordbatchwindows.h"
#include "batch/ui/batchwindowtest.h"
#include "batch/ui/typedanimal.h"
#include "batch/ui/wholenumbercolumns.h"
#include "batch/records/vetbatch.h"
#include "batch/records/vetbatchfilter.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/tabledecl.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/cancelonworker.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/mainframe.h"
#include "support/windowtestset.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"
#include "ui/roweditor.h"
#include "ui/ticklist.h"
#include "ui/updateform.h"

namespace vlk {

using namespace vlk::dict;
using namespace vlk::batch;

class VetBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    static constexpr int kAnimals = 5;   // the fifth is dead

    std::unique_ptr<ui::FilterWindow> open()
    {
        return test::openBatch(set_->host, "BatchUpdateVeterinary");
    }
    static void activate(ui::FilterWindow& w) { QVERIFY(test::activate(w)); }
    // The user types into the entry and goes on to `next`.
    static void type(ui::FilterWindow& w, int id, const QString& text, int next)
    {
        w.entry(id)->setFocus();
        QCoreApplication::processEvents();
        w.entry(id)->selectAll();
        QTest::keyClicks(w.entry(id), text);
        w.control(next)->setFocus();
        QCoreApplication::processEvents();
    }
    // The modal windows the batch opens: its filter (the flock ticked, then
    // Compile) and the item tick list (every item).
    void driveModals()
    {
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                filter->tick(VetFlockTick)->click();
                QVERIFY(test::screenshot(*filter, "vetfilter.png"));
                filter->runPressed();
                return;
            }
            if (auto* ticks = dynamic_cast<ui::TickList*>(&dialog)) {
                ticks->selectAll();
                ticks->okButton()->click();
            }
        });
    }
    template <class T>
    std::int64_t count()
    {
        return ctx().access<T>()->recordCount();
    }

private slots:
    void initTestCase()
    {
        set_ = test::recordBatchSet("vetbatchwindow");
        QVERIFY(set_);
        const auto code = [this](const char* category, const char* c) {
            return common::FindSystemCode(ctx(), category, "000", c).number;
        };
        WriteScope scope(ctx());
        auto a = ctx().access<ADATA01A>();
        for (int n = 1; n <= kAnimals; ++n) {
            a->clear();
            auto& r = a.rec();
            r.ANIMNUMB = static_cast<std::uint32_t>(n);
            r.HRDNUMB = 1;
            r.IDENNUMB = "SHP-" + std::to_string(100 + n);
            r.BRDCODE = "DOP";
            r.STRUCTIDNO = "F";
            r.GENDER = code("GENC", n % 2 ? "001" : "002");
            r.INHRDSTATUS = code("CANC", n == kAnimals ? "003" : "000");
            r.BRTDATE = Date::today().addDays(-700 - 20 * n);
            QCOMPARE(a->insert(), 0);
        }
        auto act = ctx().access<GUSER02A>();
        act->clear();
        act.rec().AHNUMBER = 1;
        act.rec().AHACODE = code("AHAC", "INO");
        act.rec().ACTCODE = "VAC";
        act.rec().ACTDESC = "Pulpy kidney vaccine";
        act.rec().TREATGROUP = code("TRGC", "000");
        act.rec().REPUNITS = "Y";
        act.rec().REPINTER = 1;
        act.rec().NOREPEATS = 1;
        QCOMPARE(act->insert(), 0);
        auto item = ctx().access<GUSER02B>();
        item->clear();
        item.rec().DPENNUMB = 7;
        item.rec().DPENCODE = "PULPY";
        item.rec().DPENDESC = "Pulpy kidney, 50 doses";
        item.rec().DPENUNITS = Decimal::fromInt(50).rounded(1);
        item.rec().DOSAGE = Decimal::fromInt(2).rounded(1);
        item.rec().REPUNITS = "N";
        item.rec().MEATWDRAW = 65535;   // the longest withdrawal an item takes
        QCOMPARE(item->insert(), 0);
        auto vet = ctx().access<GUSER06A>();
        vet->clear();
        vet.rec().HOPRNUMB = 5;
        vet.rec().HOPRIDEN = "VET";
        vet.rec().HOPRNAME = "The Vet";
        QCOMPARE(vet->insert(), 0);
        auto holds = ctx().access<GUSER06B>();
        holds->clear();
        holds.rec().HOPRNUMB = 5;
        holds.rec().RESPCODE = code("RSPC", "007");
        QCOMPARE(holds->insert(), 0);
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // A new user compiles the flock's live animals, marks them, records the
    // vaccine with its dose for each on the second tab and posts.
    void aNewUserTreatsAGroup()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = open();
        QVERIFY(w);
        activate(*w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update Veterinary Treatments"));
        QCOMPARE(w->tabs()->tabText(1), QStringLiteral("Treatment Information"));
        QVERIFY(w->runButton()->isEnabled());
        ui::ListPane* animals = w->list(VetAnimals);
        QCOMPARE(animals->model().rowCount(), 0);

        driveModals();
        w->button(VetCompileButton)->click();
        QCOMPARE(animals->model().rowCount(), kAnimals - 1);   // the dead one stays out
        QCOMPARE(w->text(VetRecords), QString::number(kAnimals - 1));
        QCOMPARE(w->text(VetSelected), QStringLiteral("0"));
        w->button(VetSelectAll)->click();
        QCOMPARE(w->text(VetSelected), QString::number(kAnimals - 1));
        w->button(VetDeselectOne)->click();
        QCOMPARE(w->text(VetSelected), QString::number(kAnimals - 2));
        w->button(VetSelectOne)->click();

        activate(*w);   // back from the filter
        w->tabs()->setCurrentIndex(1);
        w->entry(VetActivityDate)->setFocus();   // an empty date becomes today
        QCoreApplication::processEvents();
        type(*w, VetCategoryCode, QStringLiteral("INO"), VetActivityCode);
        QCOMPARE(w->text(VetCategoryName), QStringLiteral("Inoculation"));
        type(*w, VetActivityCode, QStringLiteral("VAC"), VetFollowUpDate);
        QCOMPARE(w->text(VetActivityName), QStringLiteral("Pulpy kidney vaccine"));
        QCOMPARE(w->choice(VetFollowUpType), 1);   // repeated yearly
        QCOMPARE(w->date(VetFollowUpDate), Date::today().addDays(365));
        w->tick(VetAddTreatment)->click();
        QCoreApplication::processEvents();
        QCOMPARE(w->date(VetTreatmentDate), Date::today());
        type(*w, VetTreatmentTime, QStringLiteral("0:01"), VetOperatorCode);
        QCOMPARE(w->text(VetTreatmentTime), QStringLiteral("00:01"));   // hh:mm
        type(*w, VetOperatorCode, QStringLiteral("VET"), VetActivityDate);
        QCOMPARE(w->text(VetOperatorName), QStringLiteral("The Vet"));
        w->button(VetInsertItems)->click();
        activate(*w);
        QCOMPARE(w->list(VetLines)->model().rowCount(), 1);
        // A line shows its item's whole numbers to 65535: interval, repeats, withdrawal.
        {
            const ui::BrowseModel& lines = w->list(VetLines)->model();
            const QStringList narrow = test::narrowWholeNumberColumns(lines);
            QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral(", "))));
            int meat = -1;
            for (int c = 0; c < lines.columnCount(); ++c)
                if (const FieldDecl* f = lines.columnField(c); f && f->name == "MEATWDRAW") meat = c;
            QVERIFY(meat >= 0);
            QCOMPARE(lines.text(0, meat).trimmed(), QStringLiteral("65,535"));
        }
        QVERIFY(test::screenshot(*w, "vetbatch_treatment.png"));

        // Compile is refused while the lines of this batch stand.
        w->button(VetCompileButton)->click();
        QCOMPARE(set_->port.lastMessage().text,
                 std::string("There is Treatment/Dispensary Items from a Previous Update.\rClear the "
                             "Treatment/Dispensary Items List and then Compile."));
        QCOMPARE(animals->model().rowCount(), kAnimals - 1);
        set_->port.answer(Button::No);
        w->button(VetDeleteLines)->click();   // asked, and kept
        QCOMPARE(w->list(VetLines)->model().rowCount(), 1);

        // The line's dosage and remarks changed in its form.
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* form = dynamic_cast<ui::UpdateForm*>(&dialog)) {
                form->editor(WRK8::DOSAGE)->setText(QStringLiteral("3.0"));
                form->memoEditor(WRK8::Remarks)->setPlainText(QStringLiteral("  Left flank  "));
                form->okButton()->click();
            }
        });
        w->list(VetLines)->browse().setCurrentRow(0);
        w->list(VetLines)->editButton()->click();
        activate(*w);
        {
            auto line = w->procedure().context()->access<WRKTAB08>();
            line->clear();
            line->setOrder(WRK8::DPENCODEK);
            QCOMPARE(line->next(), 0);
            QCOMPARE(line.rec().DOSAGE, Decimal::fromUnits(30, 1));
            QCOMPARE(std::string(clip(line.rec().TLOCCODE)), std::string("999"));
        }

        set_->port.answer(Button::Yes);
        w->runButton()->click();
        QCOMPARE(count<ADMED01A>(), kAnimals - 1);
        QCOMPARE(count<ADMED01B>(), kAnimals - 1);
        auto item = ctx().access<GUSER02B>();
        item->clear();
        item.rec().DPENNUMB = 7;
        QCOMPARE(item->fetch(GUDID::DPENNUMBK), 0);
        QCOMPARE(item.rec().DPENUNITS, Decimal::fromInt(50 - 3 * (kAnimals - 1)).rounded(1));
        auto treatment = ctx().access<ADMED01B>();
        treatment->clear();
        treatment->setOrder(ADMTS::TRTNUMBK);
        QCOMPARE(treatment->next(), 0);
        QCOMPARE(std::string(clip(treatment.rec().Remarks)), std::string("Left flank"));
        QCOMPARE(treatment.rec().HOPRNUMB, 5);
        QCOMPARE(w->text(VetPosted), QString::number(kAnimals - 1));
        QCOMPARE(w->text(VetSelected), QStringLiteral("0"));
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QVERIFY(!w->tick(VetAddTreatment)->isChecked());
        QCOMPARE(w->list(VetLines)->model().rowCount(), 0);
        QCOMPARE(ctx().access<WRKTAB02>()->recordCount(), 0);   // the window's rows are its own
        QVERIFY(w->isVisible());
        QVERIFY(test::screenshot(*w, "vetbatch.png"));

        // Posted again for the same day without treatments: each row says why.
        w->button(VetSelectAll)->click();
        set_->port.answer(Button::Yes);
        w->runButton()->click();
        QCOMPARE(count<ADMED01A>(), kAnimals - 1);
        animals->browse().setCurrentRow(0);
        QCoreApplication::processEvents();
        QVERIFY(w->findChild<QPlainTextEdit*>() != nullptr);
        w->close();
    }

    // The posting runs on a worker under the window's bar: Cancel pressed
    // there as it starts records no activity, no treatment and no stock
    // change, and the window closes.
    // In a frame of 1366x768 the treatment lines get the tab's spare height:
    // a batch given several items sees them all, not three rows of them.
    void theTreatmentLinesShowSeveralRowsInTheFrame()
    {
        // The program's frame under its title, menu bar, tool bar and status
        // line leaves its windows 648 points of height on that screen.
        ui::MainFrame frame;
        frame.resize(1366, 648 + 19);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto owned = open();
        QVERIFY(owned);
        ui::FilterWindow* w = owned.release();
        QMdiSubWindow* child = frame.openChild(w, QStringLiteral("BatchUpdateVeterinary"));
        QVERIFY(QTest::qWaitForWindowExposed(child));
        w->tabs()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QVERIFY(test::screenshot(frame, "vetbatch_treatment_frame.png"));
        QCOMPARE(child->height(), frame.mdiArea()->viewport()->height());
        QTableView* lines = w->list(VetLines)->browse().table();
        const int rowHeight = lines->verticalHeader()->defaultSectionSize();
        QVERIFY(rowHeight > 0);
        const int shown = lines->viewport()->height() / rowHeight;
        QVERIFY2(shown >= 6, qPrintable(QStringLiteral("%1 rows shown").arg(shown)));
    }

    void cancelWhileThePassPostsRecordsNothing()
    {
        auto w = open();
        QVERIFY(w);
        activate(*w);
        driveModals();
        w->button(VetCompileButton)->click();
        activate(*w);
        QCOMPARE(w->list(VetAnimals)->model().rowCount(), kAnimals - 1);
        w->button(VetSelectAll)->click();
        w->tabs()->setCurrentIndex(1);
        w->entry(VetActivityDate)->setFocus();   // an empty date becomes today
        QCoreApplication::processEvents();
        type(*w, VetCategoryCode, QStringLiteral("INO"), VetActivityCode);
        type(*w, VetActivityCode, QStringLiteral("VAC"), VetFollowUpDate);
        w->tick(VetAddTreatment)->click();
        QCoreApplication::processEvents();
        type(*w, VetTreatmentTime, QStringLiteral("0:01"), VetOperatorCode);
        type(*w, VetOperatorCode, QStringLiteral("VET"), VetActivityDate);
        w->button(VetInsertItems)->click();
        activate(*w);
        QCOMPARE(w->list(VetLines)->model().rowCount(), 1);
        const std::int64_t activities = count<ADMED01A>(), treatments = count<ADMED01B>();
        const Decimal units = [&] {
            auto item = ctx().access<GUSER02B>();
            item->clear();
            item.rec().DPENNUMB = 7;
            return item->fetch(GUDID::DPENNUMBK) == 0 ? item.rec().DPENUNITS : Decimal();
        }();

        test::CancelAsWorkStarts cancel;
        cancel.window = w.get();
        set_->port.answer(Button::Yes);   // satisfied with the animals selected
        w->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(count<ADMED01A>(), activities);
        QCOMPARE(count<ADMED01B>(), treatments);
        auto item = ctx().access<GUSER02B>();
        item->clear();
        item.rec().DPENNUMB = 7;
        QCOMPARE(item->fetch(GUDID::DPENNUMBK), 0);
        QCOMPARE(item.rec().DPENUNITS, units);
    }

    // Insert types an animal in: it comes in marked and counted; one
    // already listed or not in the flock any more is refused with its reason.
    void anAnimalTypedInComesInMarked()
    {
        auto w = open();
        QVERIFY(w);
        activate(*w);
        ui::ListPane* animals = w->list(VetAnimals);
        QCOMPARE(animals->insertButton()->toolTip(), QStringLiteral("Add Individual Animals to the Batch Veterinary List"));
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            test::typeAnimalIn(row, QStringLiteral("shp-105"));
            QCOMPARE(set_->port.lastMessage().text, std::string("This is not an Active Animal"));
            test::typeAnimalIn(row, QStringLiteral("shp-102"));
        });
        animals->insertButton()->click();
        QCOMPARE(animals->model().rowCount(), 1);
        QCOMPARE(w->text(VetRecords), QStringLiteral("1"));
        QCOMPARE(w->text(VetSelected), QStringLiteral("1"));
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            test::typeAnimalIn(row, QStringLiteral("SHP-102"));
            QCOMPARE(set_->port.lastMessage().text, std::string("There is already a Veterinary record for this Animal"));
            QTest::keyClick(row.cell(WRK2::IDENNUMB), Qt::Key_Escape);
        });
        animals->insertButton()->click();
        QCOMPARE(animals->model().rowCount(), 1);
    }

    // A clerk without the Post right sees Post disabled and cannot post by
    // pressing it anyway; without Access the window does not open.
    void theRightsGuardTheWindowAndPost()
    {
        AccessControl& access = set_->owner();
        QCOMPARE(access.setRights("BatchUpdateVeterinary", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        {
            auto w = open();
            QVERIFY(w);
            QVERIFY(!w->runButton()->isEnabled());
            const std::size_t told = set_->port.messages().size();
            QVERIFY(!w->runPressed());
            QVERIFY(set_->port.messages().size() > told);   // told why, nothing posted
        }
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(access.setRights("BatchUpdateVeterinary", "CLERK", "01"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        QVERIFY(!open());
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QVERIFY(open());
    }

    // Post asks for what is missing before anything is written, and Close
    // leaves at once.
    void postTellsWhatIsMissing()
    {
        auto w = open();
        QVERIFY(w);
        activate(*w);
        w->runButton()->click();
        QCOMPARE(set_->port.lastMessage().text, std::string("Please enter the Activity/Ailment Date"));
        QCOMPARE(w->tabs()->currentIndex(), 1);
        w->entry(VetActivityDate)->setFocus();
        QCoreApplication::processEvents();
        type(*w, VetCategoryCode, QStringLiteral("INO"), VetActivityCode);
        type(*w, VetActivityCode, QStringLiteral("VAC"), VetActivityDate);
        w->runButton()->click();
        QCOMPARE(set_->port.lastMessage().text, std::string("You did not select any Animals"));
        QCOMPARE(w->tabs()->currentIndex(), 0);
        w->cancelButton()->click();
        QVERIFY(!w->isVisible());
    }

    // The filter takes flock 1234 whole; its breed lookup lists that flock's
    // breeds, whatever flock the context globals last held, by F4 and as a
    // breed the flock does not keep is left; a breed typed stays as typed
    // when its lookup is cancelled and while the flock is filled in first.
    void theFilterListsTheBreedsOfTheFlockTypedAndKeepsTheBreedTyped()
    {
        QCOMPARE(test::addFlockBreedRow(ctx(), 20, 1234, "MER"), 0);
        QCOMPARE(test::addFlockBreedRow(ctx(), 21, 1234, "SAM"), 0);
        {
            WriteScope scope(ctx());
            auto flock = ctx().access<HDATA01A>();
            flock->clear();
            flock.rec().HRDNUMB = 1234;
            flock.rec().HERDNAME = "Big Camp";
            QCOMPARE(flock->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        const QStringList flockBreeds{"Select Breed in the Flock", "MER", "SAM"};
        QList<QStringList> listed;
        QString flockTyped, keptOnCancel, keptBeforeFlock;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog)) {
                QStringList rows{lookup->windowTitle()};
                for (int row = 0; row < lookup->model().rowCount(); ++row)
                    rows << lookup->model().data(lookup->model().index(row, 0)).toString().trimmed();
                listed << rows;
            } else if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                QVERIFY(test::activate(*filter));
                filter->tick(VetFlockTick)->click();
                type(*filter, VetFlockNumber, QStringLiteral("1234"), VetBreedTick);
                flockTyped = filter->text(VetFlockNumber);
                filter->tick(VetBreedTick)->click();
                GBL.FLKNUMB = 1;
                QTest::keyClick(filter->entry(VetBreedCode), Qt::Key_F4);
                QVERIFY(test::activate(*filter));   // back from the lookup
                type(*filter, VetBreedCode, QStringLiteral("XYZ"), VetLactationTick);
                keptOnCancel = filter->text(VetBreedCode);
                QVERIFY(test::activate(*filter));
                filter->entry(VetFlockNumber)->setFocus();
                filter->entry(VetFlockNumber)->clear();
                type(*filter, VetBreedCode, QStringLiteral("SAM"), VetLactationTick);
                keptBeforeFlock = filter->text(VetBreedCode);
            }
            dialog.reject();
        });
        VetChoice choice;
        FilterVeterinary(ctx(), choice);
        QCOMPARE(flockTyped, QStringLiteral("1234"));
        // F4, the breed left, and left again as the focus moves on from it.
        QVERIFY(listed.size() >= 2);
        for (const QStringList& rows : listed) QCOMPARE(rows, flockBreeds);
        QCOMPARE(keptOnCancel, QStringLiteral("XYZ"));
        QCOMPARE(keptBeforeFlock, QStringLiteral("SAM"));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::VetBatchWindowTest)
#include "vetbatch_test.moc"
