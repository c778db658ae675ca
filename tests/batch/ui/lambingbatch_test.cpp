// The lambing batch's window on the batch windows' fixture flock with two
// dry ewes due today by a ram of the flock: opened as the Batch menu opens
// it, the defaults set on its first tab, the dams and their lambs typed into
// the list's cells, and Post writing the lambs with the refused row in the
// error log; beside a second window, each keeps its own rows.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/repro/lambingbatchposting.h"
#include "batch/ui/batchwindowset.h"
#include "batch/ui/lambingwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "runtime/accesscontrol.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "ui/listpane.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

namespace vlk {

using namespace vlk::dict;

class LambingBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BatchWindowSet> set_;
    using Set = test::BatchWindowSet;
    DataContext& ctx() { return set_->ctx(); }
    ScriptedUserPort& port() { return set_->set->port; }
    static constexpr std::uint32_t kRam = 50;
    static constexpr int kLambDate = 2, kFlock = 3, kFlockName = 4;

    std::unique_ptr<ui::MaintenanceBrowse> open()
    {
        auto w = set_->open("BatchUpdateLambings");
        if (w) w->resize(1366, 740);
        return w;
    }
    static ui::FilterWindow* defaults(ui::MaintenanceBrowse& w)
    {
        w.sheet()->setCurrentIndex(0);
        return dynamic_cast<ui::FilterWindow*>(w.sheet()->currentWidget());
    }
    static QString shown(Date d) { return QString::fromStdString(Picture::parse("@d06")->format(d)); }
    // Today's lambs, in flock 1.
    static void setDefaults(ui::MaintenanceBrowse& w)
    {
        ui::FilterWindow* p = defaults(w);
        Set::type(*p, kLambDate, shown(Date::today()), kFlock);
        Set::type(*p, kFlock, QStringLiteral("1"), kLambDate);
        w.sheet()->setCurrentIndex(1);
    }
    static void type(QLineEdit* cell, const QString& text)
    {
        cell->setFocus();
        cell->selectAll();
        cell->insert(text);
    }
    void addFlock(std::uint16_t flock, const char* name)
    {
        WriteScope scope(ctx());
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = flock;
        f.rec().HERDNAME = name;
        QCOMPARE(f->insert(), 0);
        QCOMPARE(scope.commit(), 0);
    }
    // A dry ewe, pregnant by the ram since 147 days ago and due today.
    void addDam(std::uint32_t number, const std::string& identity)
    {
        const Date today = Date::today();
        QVERIFY(set_->addSheep(number, identity, "001", [&](ADAMD::Record& r) {
            r.BRTDATE = today.addDays(-1500);
            r.LACTNUMB = 1;
            r.LASTCALFDATE = today.addDays(-400);
            r.PREGSTATUS = 1;
            r.EXPCALFDATE = today;
        }));
        WriteScope scope(ctx());
        auto m = ctx().access<ADREP02A>();
        m->clear();
        m.rec().OESNUMB = number * 10;
        m.rec().ANIMNUMB = number;
        m.rec().LACTNUMB = 1;
        m.rec().OESDATE = m.rec().MATDATE = today.addDays(-147);
        m.rec().OESTIME = Time::fromHms(8, 0);
        m.rec().SIRENUMB = kRam;
        m.rec().IMPREGNATION = common::FindSystemCode(ctx(), "IMPC", "000", "001").number;
        m.rec().PDRESULT = 1;
        m.rec().PDDATE = today.addDays(-107);
        QCOMPARE(m->insert(), 0);
        QCOMPARE(scope.commit(), 0);
    }
    // One row typed as the user types it: the dam, a ram lamb, its identity;
    // the codes the dam's row proposes kept. Tab past the last cell starts a
    // further row, which `more` types or Escape abandons.
    static void typeRow(ui::RowEditor& row, const char* dam, const char* lamb, const char* flock = nullptr)
    {
        type(row.cell(WRK9::IDENNUMB), QString::fromLatin1(dam));
        QTest::keyClick(row.cell(WRK9::IDENNUMB), Qt::Key_Tab);
        if (flock) {
            // Two flocks hold her identity: her flock is typed.
            QCOMPARE(row.focusWidget(), row.cell(WRK9::FLKNUMB));
            type(row.cell(WRK9::FLKNUMB), QString::fromLatin1(flock));
            QTest::keyClick(row.cell(WRK9::FLKNUMB), Qt::Key_Tab);
        } else {
            // Her identity alone named her: the flock cell is passed over.
            QVERIFY(!row.cell(WRK9::FLKNUMB)->isEnabled());
        }
        QCOMPARE(row.focusWidget(), row.cell(WRK9::GENCODE));
        type(row.cell(WRK9::GENCODE), QStringLiteral("2"));
        QTest::keyClick(row.cell(WRK9::GENCODE), Qt::Key_Tab);
        QCOMPARE(row.cell(WRK9::GENCODE)->text(), QStringLiteral("002"));
        // The ram lamb's status the flock/breed proposes: a discarded
        // progeny, whose identity and name are passed over.
        QCOMPARE(row.cell(WRK9::REQCODE)->text(), QStringLiteral("003"));
        QVERIFY(!row.cell(WRK9::PROGIDEN)->isEnabled());
        type(row.cell(WRK9::REQCODE), QStringLiteral("2"));
        QTest::keyClick(row.cell(WRK9::REQCODE), Qt::Key_Tab);
        QCOMPARE(row.cell(WRK9::REQCODE)->text(), QStringLiteral("002"));
        QCOMPARE(row.focusWidget(), row.cell(WRK9::PROGIDEN));
        type(row.cell(WRK9::PROGIDEN), QString::fromLatin1(lamb));
        QTest::keyClick(row.cell(WRK9::PROGIDEN), Qt::Key_Tab);
        QTest::keyClick(row.cell(WRK9::PROGNAME), Qt::Key_Tab);
        QTest::keyClick(row.cell(WRK9::BRSCODE), Qt::Key_Tab);
        QTest::keyClick(row.cell(WRK9::DYSCODE), Qt::Key_Tab);
    }

    // Insert, the rows typed one after another as Tab passes the last cell
    // of each, and Escape in the further row after them; how many rows the
    // list opened.
    static int insertRows(ui::MaintenanceBrowse& w, std::vector<std::pair<const char*, const char*>> damsAndLambs)
    {
        std::size_t rows = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return;
            if (rows < damsAndLambs.size()) {
                const auto [dam, lamb] = damsAndLambs[rows++];
                return typeRow(*row, dam, lamb);
            }
            ++rows;
            QTest::keyClick(row->cell(WRK9::IDENNUMB), Qt::Key_Escape);
        });
        const Response response = w.mainList().run(Request::Insert);
        ui::setModalDriver([](QDialog&) {});
        return response == Response::Completed ? static_cast<int>(rows) : -1;
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::BatchWindowSet>("lambingbatchwindow");
        batch::registerLambingBatchProcedures(ui::ProcedureRegistry::instance());
        addFlock(1, "Bergvlei");
        QVERIFY(set_->addSheep(kRam, "RAM-50", "002"));
        addDam(40, "DAM-40");
        addDam(41, "DAM-41");
        addDam(42, "DAM-42");
        addFlock(2, "Rietfontein");
        addFlock(65535, "Top Camp");
        QVERIFY(set_->addSheep(70, "DAM-42", "001", [](ADAMD::Record& r) { r.HRDNUMB = 2; }));
    }
    // Any window a test does not drive is turned away, not waited on.
    void init()
    {
        ui::setModalDriver([](QDialog&) {});
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        Set::closeAll();
    }
    void cleanupTestCase() { set_.reset(); }

    // A new user opens the batch from the Batch menu's procedure, sets the
    // lamb date and flock, types two dams with their lambs in the list and
    // posts: one lamb is created, the other's identity was taken meanwhile
    // and its row stands refused, its reason in the error log.
    void aNewUserPostsALambingAndSeesTheErrorLog()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = open();
        QVERIFY(w);
        QVERIFY(Set::show(*w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Data Capture Lambings"));
        QCOMPARE(w->sheet()->tabText(0), QStringLiteral("&Default Lambing Information"));
        QCOMPARE(w->sheet()->tabText(1), QStringLiteral("&Animal Information"));
        ui::FilterWindow* p = defaults(*w);
        QVERIFY(p);
        QVERIFY(p->message(1)->toPlainText().contains(QStringLiteral("The Dam must be Dry and Confirmed Pregnant.")));
        Set::type(*p, kLambDate, shown(Date::today().addDays(1)), kFlock);
        QCOMPARE(port().lastMessage().text, std::string("The Lamb Date cannot be a Date in the Future"));
        setDefaults(*w);
        QVERIFY(!p->text(kFlockName).isEmpty());
        defaults(*w);
        // The progeny's flock takes every flock number, 1 to 65535, and tells the range beyond it.
        Set::type(*p, kFlock, QStringLiteral("65535"), kLambDate);
        QCOMPARE(p->text(kFlock), QStringLiteral("65535"));
        QCOMPARE(p->text(kFlockName), QStringLiteral("Top Camp"));
        Set::type(*p, kFlock, QStringLiteral("65536"), kLambDate);
        QCOMPARE(port().lastMessage().text,
                 std::string("Progeny's Flock Number takes a whole number from 0 to 65535, not \"65536\""));
        Set::type(*p, kFlock, QStringLiteral("1"), kLambDate);
        QCOMPARE(p->text(kFlockName), QStringLiteral("Bergvlei"));
        QVERIFY(test::screenshot(*w, "lambingbatch-defaults.png"));

        w->sheet()->setCurrentIndex(1);
        QCOMPARE(insertRows(*w, {{"DAM-40", "L-400"}, {"DAM-41", "L-410"}}), 3);
        QCOMPARE(w->model().rowCount(), 2);
        QCOMPARE(Set::counter(*w, 0), QStringLiteral("2"));
        QVERIFY(test::screenshot(*w, "lambingbatch.png"));

        // The second lamb's identity taken before the posting.
        QVERIFY(set_->addSheep(60, "L-410", "002"));
        std::vector<std::string> logged;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog);
            if (!preview) return;
            for (const auto& page : preview->document().pages)
                for (const auto& item : page.items)
                    if (const auto* t = std::get_if<reports::TextItem>(&item)) logged.push_back(t->text);
            test::screenshot(*preview, "lambingbatch-errorlog.png");
        });
        port().answer(Button::Yes);
        const std::size_t told = port().entries().size();
        // Posted from the keyboard: Alt+O is Post's alone.
        QVERIFY(Set::show(*w));
        QTest::keyClick(w->browse().table(), Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(batch::CountLambingRows(w->context()).posted, 1u);
        QCOMPARE(batch::CountLambingRows(w->context()).faults, 1u);
        QCOMPARE(Set::counter(*w, 1), QStringLiteral("1"));
        // The posting's progress went on the window's bar, its summary told
        // after the pass, no transaction open.
        const auto entries = port().entries();
        for (std::size_t i = told; i < entries.size(); ++i)
            QVERIFY(entries[i].caption != "Posting the Lambings...");
        QVERIFY(entries.back().text.starts_with("There is 2 Lambing Records"));
        QCOMPARE(entries.back().openTransactions, 0);
        QCOMPARE(Set::counter(*w, 3), QStringLiteral("1"));
        auto a = ctx().access<ZADATA01AZ>();
        a->clear();
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "L-400";
        QCOMPARE(a->fetch(ADAMDZ::FLKIDENNUMBK), 0);
        QVERIFY(std::count(logged.begin(), logged.end(), "Batch Lambings Error Log") == 1);
        QVERIFY(std::count(logged.begin(), logged.end(), "DAM-41") == 1);
        QVERIFY(std::count(logged.begin(), logged.end(), "DAM-40") == 0);

        // Print offers the posted lambings and the error log, and prints
        // what stays ticked.
        int offered = 0;
        logged.clear();
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                for (const auto& page : preview->document().pages)
                    for (const auto& item : page.items)
                        if (const auto* t = std::get_if<reports::TextItem>(&item)) logged.push_back(t->text);
            } else if (auto* choice = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                ++offered;
                QVERIFY(choice->tick(1)->isEnabled() && choice->tick(2)->isEnabled());
                QVERIFY(!choice->tick(3)->isEnabled());
                choice->runButton()->click();
            }
        });
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Print") && b->isVisible()) b->click();
        QCOMPARE(offered, 1);
        QVERIFY(std::count(logged.begin(), logged.end(), "Batch Lambings Error Log") == 1);
        QVERIFY(std::count(logged.begin(), logged.end(), "L-400") >= 1);

        // Closing with the refused row asks to post it, its buttons as the
        // question names them ('Select "Post"'); Escape aborts as Abort
        // does, posting nothing, and the row is lost.
        QString asked;
        QStringList buttons;
        bool stayed = false;
        const std::size_t said = port().messages().size();
        ui::setModalDriver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box) return;
            asked = box->text();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            QTest::keyClick(box, Qt::Key_Escape);
            if (!box->isVisible()) return;
            stayed = true;   // Escape did nothing: the question waits for Post or Abort
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QLatin1String("&Post")) b->click();
        });
        w->close();
        ui::setModalDriver({});
        QVERIFY2(asked.startsWith(QStringLiteral("There is 1 Un-Posted Lambings.")), qPrintable(asked));
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Post"), QStringLiteral("&Abort")}));
        QVERIFY(!stayed);
        QCOMPARE(port().messages().size(), said);   // no posting, so no count of it
        QCOMPARE(w->context().access<WRKTAB09>()->recordCount(), 0);
    }

    // A dam whose identity two flocks hold waits for her flock; the flock
    // cell left backwards goes back to her identity, and a dam the batch
    // holds already is refused there, under the caption of its own. Delete
    // takes her row out again.
    void aDamOfTwoFlocksIsNamedByHerFlockAndOnlyOnce()
    {
        auto w = open();
        QVERIFY(w);
        QVERIFY(Set::show(*w));
        setDefaults(*w);
        int rows = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return;
            if (++rows == 1) return typeRow(*row, "DAM-42", "L-420", "1");
            QLineEdit* identity = row->cell(WRK9::IDENNUMB);
            QLineEdit* flock = row->cell(WRK9::FLKNUMB);
            type(identity, QStringLiteral("DAM-42"));
            QTest::keyClick(identity, Qt::Key_Tab);
            type(flock, QStringLiteral("2"));
            QTest::keyClick(flock, Qt::Key_Backtab);
            QCOMPARE(row->focusWidget(), identity);
            QTest::keyClick(identity, Qt::Key_Tab);
            type(flock, QStringLiteral("1"));
            const auto before = port().messages().size();
            QTest::keyClick(flock, Qt::Key_Tab);
            QCOMPARE(port().messages().size(), before + 1);
            QCOMPARE(port().lastMessage().text, std::string("There is already a Work File Record for this Animal"));
            QCOMPARE(port().lastMessage().caption, std::string("Warning"));
            QCOMPARE(row->focusWidget(), flock);
            QTest::keyClick(flock, Qt::Key_Escape);
        });
        QCOMPARE(w->mainList().run(Request::Insert), Response::Completed);
        QCOMPARE(rows, 2);
        QCOMPARE(w->model().rowCount(), 1);

        // Delete asks first, then takes the dam out of the batch.
        ui::setModalDriver([](QDialog&) {});
        w->browse().setCurrentRow(0);
        port().answer(Button::Yes);
        QCOMPARE(w->mainList().run(Request::Delete), Response::Completed);
        QCOMPARE(w->model().rowCount(), 0);
        QCOMPARE(Set::counter(*w, 0), QStringLiteral("0"));
        w->close();
    }

    // The batch creates animals: a clerk without its Post right finds Post
    // hidden, one without its Access right finds no window at all.
    void theUsersRightsGuardTheWindowAndItsPost()
    {
        auto users = test::ownerAndClerk(ctx().db());
        QCOMPARE(users->setRights("BatchUpdateLambings", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(users->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        set_->host->access = users.get();
        {
            auto w = open();
            QVERIFY(w);
            QVERIFY(Set::show(*w));
            w->sheet()->setCurrentIndex(1);
            QVERIFY(Set::button(*w, QStringLiteral("P&ost"))->isHidden());
            w->close();
        }
        QCOMPARE(users->logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(users->setRights("BatchUpdateLambings", "CLERK", "00"), AccessResult::Ok);
        QCOMPARE(users->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        QVERIFY(!open());
        set_->host->access = nullptr;
    }

    // Once the dam of a new row is accepted, the row shows what her check
    // filled in and the batch's count takes it in, before the row is saved;
    // Escape takes both back. Closing asks about the rows not posted with
    // the window and its rows still in sight behind the question.
    void aNewRowShowsItsDamAndCountsAsSheIsAccepted()
    {
        addDam(43, "DAM-43");
        auto w = open();
        QVERIFY(w);
        QVERIFY(Set::show(*w));
        setDefaults(*w);
        const auto shownTexts = [](ui::RowEditor& row) {
            QStringList texts;
            for (const QLabel* l : row.rowShown()) texts << l->text();
            return texts;
        };
        QStringList before, after;
        QString counted;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return;
            before = shownTexts(*row);
            type(row->cell(WRK9::IDENNUMB), QStringLiteral("DAM-43"));
            QTest::keyClick(row->cell(WRK9::IDENNUMB), Qt::Key_Tab);
            after = shownTexts(*row);
            counted = Set::counter(*w, 0);
            test::screenshot(*w, "lambingbatch-typing.png");
            QTest::keyClick(row->cell(WRK9::GENCODE), Qt::Key_Escape);
        });
        QCOMPARE(w->mainList().run(Request::Insert), Response::Cancelled);
        QVERIFY2(!before.contains(QStringLiteral("RAM-50")), qPrintable(before.join('|')));
        // Her expected lamb date, new lactation, age and sire, among the rest.
        QVERIFY2(after.contains(shown(Date::today())), qPrintable(after.join('|')));
        QVERIFY2(after.contains(QStringLiteral("2")), qPrintable(after.join('|')));
        QVERIFY2(after.contains(QStringLiteral("RAM-50")), qPrintable(after.join('|')));
        QCOMPARE(counted, QStringLiteral("1"));
        QCOMPARE(w->model().rowCount(), 0);
        QCOMPARE(Set::counter(*w, 0), QStringLiteral("0"));

        QCOMPARE(insertRows(*w, {{"DAM-43", "L-430"}}), 2);
        QCOMPARE(Set::counter(*w, 0), QStringLiteral("1"));
        bool inSight = false;
        int rowsBehind = -1;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box) return;
            inSight = w->isVisible();
            rowsBehind = w->model().rowCount();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QLatin1String("&Abort")) b->click();
        });
        w->close();
        ui::setModalDriver({});
        QVERIFY(inSight);
        QCOMPARE(rowsBehind, 1);
        QCOMPARE(w->context().access<WRKTAB09>()->recordCount(), 0);
    }

    // Two open batches: a row typed in one is that one's alone, and
    // closing the other leaves it standing.
    void twoOpenBatchesKeepTheirOwnRows()
    {
        auto first = open();
        auto second = open();
        QVERIFY(first && second);
        QVERIFY(Set::show(*first));
        setDefaults(*first);
        QCOMPARE(insertRows(*first, {{"DAM-41", "L-411"}}), 2);
        QCOMPARE(first->context().access<WRKTAB09>()->recordCount(), 1);
        QCOMPARE(second->context().access<WRKTAB09>()->recordCount(), 0);
        second->close();
        second.reset();
        first->browse().refresh();
        QCOMPARE(first->model().rowCount(), 1);
    }

    // Post runs its pass on the window's worker under the window's bar, the
    // question asked before it: Close pressed there as it starts leaves
    // every dam, lamb and row as it was, tells no count, and the window
    // closes, offering the rows not posted (Abort loses them).
    void closeWhileThePassPostsLeavesEveryRecord()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        addDam(45, "DAM-45");
        addDam(46, "DAM-46");
        auto w = open();
        QVERIFY(w);
        QVERIFY(Set::show(*w));
        setDefaults(*w);
        QCOMPARE(insertRows(*w, {{"DAM-45", "L-450"}, {"DAM-46", "L-460"}}), 3);
        const std::int64_t animals = ctx().access<ADATA01A>()->recordCount();

        test::CancelAsWorkStarts cancel;
        cancel.press = [&w] { w->closeButton()->click(); };
        QString asked;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box) return;
            asked = box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QLatin1String("&Abort")) b->click();
        });
        port().answer(Button::Yes);   // satisfied with the lambings recorded
        const std::size_t said = port().messages().size();
        Set::button(*w, QStringLiteral("P&ost"))->click();
        QTRY_VERIFY(!w->isVisible());
        ui::setModalDriver([](QDialog&) {});
        QCOMPARE(port().messages().size(), said + 1);
        QCOMPARE(port().lastMessage().text,
                 std::string("Are you Satisfied that you have Recorded all the Lambing Transactions?"));
        QVERIFY2(asked.startsWith(QStringLiteral("There is 2 Un-Posted Lambings.")), qPrintable(asked));
        QCOMPARE(ctx().access<ADATA01A>()->recordCount(), animals);
        for (const std::uint32_t dam : {45u, 46u}) {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = dam;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            QCOMPARE(int(a.rec().PREGSTATUS), 1);
            QCOMPARE(int(a.rec().LACTNUMB), 1);
        }
    }

    // A refused row is put right in the list and posted by the next Post:
    // Edit passes over the dam's cells, as the row is the batch's already.
    void aRefusedRowIsChangedAndPostedAgain()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = open();
        QVERIFY(w);
        QVERIFY(Set::show(*w));
        setDefaults(*w);
        QCOMPARE(insertRows(*w, {{"DAM-41", "L-412"}}), 2);
        QVERIFY(set_->addSheep(61, "L-412", "002"));
        port().answer(Button::Yes);
        Set::button(*w, QStringLiteral("P&ost"))->click();
        QCOMPARE(batch::CountLambingRows(w->context()).faults, 1u);

        ui::setModalDriver([&](QDialog& dialog) {
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return;
            QVERIFY(!row->cell(WRK9::IDENNUMB)->isEnabled());
            QVERIFY(!row->cell(WRK9::FLKNUMB)->isEnabled());
            QCOMPARE(row->focusWidget(), row->cell(WRK9::GENCODE));
            type(row->cell(WRK9::PROGIDEN), QStringLiteral("L-413"));
            QTest::keyClick(row->cell(WRK9::PROGIDEN), Qt::Key_Return);
        });
        w->browse().setCurrentRow(0);
        QCOMPARE(w->mainList().run(Request::Change), Response::Completed);
        ui::setModalDriver([](QDialog&) {});
        port().answer(Button::Yes);
        Set::button(*w, QStringLiteral("P&ost"))->click();
        QCOMPARE(batch::CountLambingRows(w->context()).posted, 1u);
        QCOMPARE(batch::CountLambingRows(w->context()).faults, 0u);
        auto a = ctx().access<ZADATA01AZ>();
        a->clear();
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "L-413";
        QCOMPARE(a->fetch(ADAMDZ::FLKIDENNUMBK), 0);

        // Nothing is left to post: Post says so, and closing asks nothing.
        Set::button(*w, QStringLiteral("P&ost"))->click();
        QCOMPARE(port().lastMessage().text, std::string("There is no Un-Posted Lambings."));
        const auto before = port().messages().size();
        w->close();
        QCOMPARE(port().messages().size(), before);
        QCOMPARE(w->context().access<WRKTAB09>()->recordCount(), 0);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::LambingBatchWindowTest)
#include "lambingbatch_test.moc"
