// The attention list as a new user works it from Reports > Attention List on
// a small flock: the browse opens empty, the compile window lists a mated
// ewe for her first PD examination, the filter narrows the list to the user
// entries, a user entry is added for her, and her category is marked for the
// full-detail print; a user with the right to open the window alone sees no
// button that the rights list protects.
#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "attention/attentionbrowse.h"
#include "attention/ui/attentionwindows.h"
#include "attention/compile.h"
#include "common/ui/attentionfilterdialog.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/listformat.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "attentionflock.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/shownchecks.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/heldrowlist.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

constexpr std::uint32_t kEwe = 10;
// User entries enough for more than a page of the list.
constexpr int kEntries = 300;

QPushButton* buttonOf(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

struct Flock : test::AttentionFlock {
    Flock() : AttentionFlock("attentionbrowse")
    {
        addMatedEwe(kEwe, "DP-0010", "Bella");
        auto u = ctx().access<GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = 1;
        u.rec().CATEGORY = "ATT";
        u.rec().USERCODE = "005";
        u.rec().UCDESCRIP = "Check the feet";
        if (u->insert() != 0) qFatal("user code");
    }
    std::unique_ptr<ui::MaintenanceBrowse> open()
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("BrwAttentionList"));
        if (!factory) qFatal("BrwAttentionList is not registered");
        auto* browse = dynamic_cast<ui::MaintenanceBrowse*>((*factory)(host, QString()));
        if (browse) {
            browse->resize(1300, 700);
            browse->show();
        }
        return std::unique_ptr<ui::MaintenanceBrowse>(browse);
    }
    // `count` user entries of her, due from today on, a day apart.
    void addUserEntries(int count)
    {
        auto e = ctx().access<ADATT01A>();
        for (int n = 0; n < count; ++n) {
            e->clear();
            e.rec().ANIMNUMB = kEwe;
            e.rec().UATTCODE = 1;
            e.rec().STRDUEDATE = Date::today().addDays(n);
            if (e->insert() != 0) qFatal("entry");
        }
    }
    // The browse over more of them than a page of its list holds.
    std::unique_ptr<ui::MaintenanceBrowse> openPastAPage()
    {
        addUserEntries(kEntries);
        return open();
    }
    // The due date of the latest of them as the list shows it.
    static QString latestDue(int count)
    {
        return QString::fromStdString(
            Picture::parse("@d06B")->format(std::int64_t{Date::today().addDays(count - 1).count()}));
    }
    // Her first PD compiled for the flock over the coming five days.
    void compileFirstPd()
    {
        attention::CompileChoices choices;
        choices.flock = 1;
        choices.start = Date::today();
        choices.end = Date::today().addDays(5);
        choices.tick("1PD");
        attention::compileAttentionList(ctx(), choices);
    }
    std::vector<ADATT::Record> entries()
    {
        std::vector<ADATT::Record> all;
        auto e = ctx().access<ADATT01A>();
        e->clear();
        e->setOrder(ADATT::ANIMNUMBK);
        while (e->next() == 0) all.push_back(e.rec());
        return all;
    }
};

}  // namespace

class AttentionBrowseTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void aNewUserCompilesFiltersAddsAnEntryAndMarksACategory()
    {
        Flock t;
        auto browse = t.open();
        QVERIFY(browse);
        QCOMPARE(browse->model().rowCount(), 0);
        QVERIFY(test::screenshot(*browse, "attention-browse-empty.png"));

        // The compile window: the flock preset, the window's end typed, 1PD
        // ticked (its barren/cull question answered No) and Compile.
        bool compiled = false;
        test::driveModal<attention::CompileWindow>([&](attention::CompileWindow& w) {
            QCOMPARE(w.text(attention::CompileWindow::kFlockName), QStringLiteral("Bergvlei"));
            QCOMPARE(w.heldRows(attention::CompileWindow::kVetVisits)->text(0, 1), QStringLiteral("DOP"));
            w.setDate(attention::CompileWindow::kEnd, Date::today().addDays(10));
            t.set.port.answer(Button::No);
            w.tick(1)->click();
            QCOMPARE(t.set.port.lastMessage().text, std::string("Must the Barren/Cull Animals be Ignored/Skipped"));
            QVERIFY(test::screenshot(w, "attention-compile.png"));
            compiled = w.runPressed();
        });
        buttonOf(*browse, QStringLiteral("Attention List Compilation"))->click();
        QVERIFY(compiled);
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(browse->model().data(browse->model().index(0, 5)).toString(), QStringLiteral("DP-0010"));
        QCOMPARE(browse->model().data(browse->model().index(0, 8)).toString(), QStringLiteral("1PD"));

        // A user entry for her, under user code 5.
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QLineEdit* identity = form.editor(QStringLiteral("Identity Number .:"));
            QLineEdit* user = form.editor(QStringLiteral("User Attention .:"));
            test::typeInto(identity, QStringLiteral("DP-0010"));
            test::leaveFor(identity, user);
            test::typeInto(user, QStringLiteral("5"));
            test::leaveFor(user, form.okButton());
            form.okButton()->click();
        });
        browse->insertButton()->click();
        QCOMPARE(browse->model().rowCount(), 2);
        const auto all = t.entries();
        QCOMPARE(all.size(), std::size_t{2});
        const auto user = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.SATTCODE == 0; });
        QVERIFY(user != all.end());
        QCOMPARE(user->UATTCODE, std::uint16_t{1});
        QCOMPARE(user->ANIMNUMB, kEwe);

        // Only the user entries (option 30); the button says a filter holds.
        test::driveModal<common::AttentionFilterDialog>([&](common::AttentionFilterDialog& d) {
            d.optionBox(30)->click();
            d.runPressed();
        });
        QPushButton* filter = buttonOf(*browse, QStringLiteral("Set Filter"));
        QVERIFY(filter);
        filter->click();
        QCOMPARE(filter->text(), QStringLiteral("Filtered"));
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(browse->model().data(browse->model().index(0, 12)).toString(), QStringLiteral("005"));
        // The same rows on another tab.
        browse->browse().tabs()->setCurrentIndex(1);
        QCOMPARE(browse->model().rowCount(), 1);
        browse->browse().tabs()->setCurrentIndex(0);
        QVERIFY(test::screenshot(*browse, "attention-browse.png"));

        // Her 1PD category marked for the full-detail print.
        test::driveModal<attention::CategoryWindow>([&](attention::CategoryWindow& w) {
            w.tick(1)->click();
            w.runPressed();
        });
        buttonOf(*browse, QStringLiteral("Select All"))->click();
        for (const auto& e : t.entries()) QCOMPARE(e.FULLPRNT, std::uint8_t(e.SATTCODE != 0 ? 1 : 0));
    }

    void aLastVetVisitDateIsCorrectedBeforeTheFertilityRecheckIsCompiled()
    {
        Flock t;
        const Date last = Date::today().addDays(-20);
        bool compiled = false;
        test::driveModal<attention::CompileWindow>([&](attention::CompileWindow& w) {
            QPushButton* edit = w.button(attention::CompileWindow::kEditVisits);
            QVERIFY(!edit->isEnabled());
            t.set.port.answer(Button::No);   // the dates shown are not right
            w.tick(4)->click();
            QVERIFY(edit->isEnabled());
            ui::setModalDriver([&](QDialog& dialog) {
                auto* dates = dynamic_cast<ui::FilterWindow*>(&dialog);
                if (!dates || dates->windowTitle() != QStringLiteral("Edit Last Vet Visit Date")) return;
                auto* entry = dates->findChildren<QLineEdit*>().value(0);
                QVERIFY(entry);
                entry->setText(QString::fromStdString(Picture::parse("@d06B")->format(
                    std::int64_t{Date::today().addDays(3).count()})));
                QVERIFY(!dates->runPressed());
                QCOMPARE(t.set.port.lastMessage().text,
                         std::string("The Last VET Visit Date cannot be a Date in the Future"));
                entry->setText(QString::fromStdString(Picture::parse("@d06B")->format(std::int64_t{last.count()})));
                QVERIFY(dates->runPressed());
            });
            edit->click();
            QCOMPARE(w.form().vetVisits.at(0).lastVisit, last);
            w.setDate(attention::CompileWindow::kEnd, Date::today().addDays(10));
            // "Did you Update the Last VET Visit Date(s)?" No: the window
            // stays, the focus on the button that edits them.
            t.set.port.answer(Button::No);
            QVERIFY(!w.runPressed());
            QTRY_COMPARE(w.focusWidget(), static_cast<QWidget*>(edit));
            t.set.port.answer(Button::Yes);
            compiled = w.runPressed();
        });
        QVERIFY(attention::CmpAttentionList(t.ctx(), {}, nullptr));
        QVERIFY(compiled);
        auto p = t.ctx().access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOP";
        QCOMPARE(p->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
        QCOMPARE(p.rec().LASTVETDATE, last);
    }

    // Several flocks ticked and none chosen: the box unticked and the
    // warning told, the flock field shows the scope the compile now holds
    // (every flock, 0) rather than the flock it showed before.
    void aMultipleFlockChoiceLeftEmptyShowsTheScopeItLeaves()
    {
        Flock t;
        test::driveModal<attention::CompileWindow>([&](attention::CompileWindow& w) {
            QCOMPARE(w.text(attention::CompileWindow::kFlock), QStringLiteral("1"));
            QTRY_VERIFY(w.isActiveWindow());
            w.entry(attention::CompileWindow::kFlock)->setFocus();
            QTRY_VERIFY(w.entry(attention::CompileWindow::kFlock)->hasFocus());
            ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });   // no flock chosen
            QTest::mouseClick(w.tick(attention::CompileWindow::kMultiple), Qt::LeftButton, {},
                              QPoint(8, w.tick(attention::CompileWindow::kMultiple)->height() / 2));
            QCOMPARE(t.set.port.lastMessage().text,
                     std::string("Please Select at Least One of the Flocks\ror Select a Specific Flock for Filtering"));
            QVERIFY(!w.tick(attention::CompileWindow::kMultiple)->isChecked());
            QCOMPARE(w.form().choices.flock, 0);
            QCOMPARE(w.text(attention::CompileWindow::kFlock), QStringLiteral("0"));
            QCOMPARE(w.text(attention::CompileWindow::kFlockName), QString());
        });
        QVERIFY(!attention::CmpAttentionList(t.ctx(), {}, nullptr));
    }

    // A rule's own question, asked as Compile runs, is a warning (its
    // exclamation), whereas the window's questions as options are ticked ask.
    void theIrregularCycleQuestionOfACompileIsAWarning()
    {
        Flock t;
        bool compiled = false;
        test::driveModal<attention::CompileWindow>([&](attention::CompileWindow& w) {
            w.tick(10)->click();
            w.setDate(attention::CompileWindow::kEnd, Date::today().addDays(30));
            t.set.port.answer(Button::No);
            compiled = w.runPressed();
        });
        QVERIFY(attention::CmpAttentionList(t.ctx(), {}, nullptr));
        QVERIFY(compiled);
        const auto shown = t.set.port.messages();
        const auto asked = std::find_if(shown.begin(), shown.end(), [](const auto& m) {
            return m.text.rfind("The Attention Window End Date is a Date in the Future...", 0) == 0;
        });
        QVERIFY(asked != shown.end());
        QCOMPARE(asked->caption, std::string("Warning - Irregular Cycles or Missed Heats"));
        QCOMPARE(asked->icon, Icon::Exclamation);
        QCOMPARE(asked->defaultButton, unsigned(Button::No));
    }

    // A flock typed that is not on file, its lookup cancelled, stays shown:
    // Compile, the marking and the clearing each refuse to act on it, its
    // lookup shown again and cancelled, the focus back on it and the window
    // open, where they went ahead on no animal and told nothing. A way out then leaves at once, unchecked; a
    // flock on file typed over it goes on. Every entry stays as it was.
    void aFlockNotOnFileLeftUnchosenIsRefusedInEachWindow()
    {
        Flock t;
        t.compileFirstPd();
        QCOMPARE(t.entries().size(), std::size_t{1});
        const auto refusedThere = [&](ui::FilterWindow& w, int flock) {
            // The lookup the unknown flock opens is left to the driver, which cancels it.
            test::typeKeys(w.entry(flock), QStringLiteral("9"));
            QTest::keyClick(w.entry(flock), Qt::Key_Tab);
            QCOMPARE(w.text(flock), QStringLiteral("9"));
            // The press checks the flock again: its lookup, cancelled once
            // more, stops it with nothing more said.
            const std::size_t told = t.set.port.messages().size();
            const std::uint64_t shown = ui::modalsRun();
            QVERIFY(!w.runPressed());
            QCOMPARE(t.set.port.messages().size(), told);
            QCOMPARE(ui::modalsRun(), shown + 1);
            QTRY_COMPARE(w.focusWidget(), static_cast<QWidget*>(w.entry(flock)));
            QVERIFY(w.isVisible());
        };
        const auto leftBy = [&](ui::FilterWindow& w, int flock, const QString& way) {
            const std::size_t told = t.set.port.messages().size();
            test::leaveBy(w, w.entry(flock), w.cancelButton(), way);
            QCOMPARE(t.set.port.messages().size(), told);
        };
        using attention::CategoryWindow;
        using attention::CompileWindow;
        test::driveModal<CompileWindow>([&](CompileWindow& w) {
            QTRY_VERIFY(w.isActiveWindow());
            t.set.port.answer(Button::No);   // the barren animals not skipped
            w.tick(1)->click();
            w.setDate(CompileWindow::kEnd, Date::today().addDays(5));
            refusedThere(w, CompileWindow::kFlock);
            leftBy(w, CompileWindow::kFlock, QStringLiteral("Cancel"));
        });
        QVERIFY(!attention::CmpAttentionList(t.ctx(), {}, nullptr));
        test::driveModal<CategoryWindow>([&](CategoryWindow& w) {
            QTRY_VERIFY(w.isActiveWindow());
            refusedThere(w, CategoryWindow::kFlock);
            leftBy(w, CategoryWindow::kFlock, QStringLiteral("Escape"));
        });
        QVERIFY(!attention::ClrAttentionList(t.ctx(), {}, nullptr));
        test::driveModal<CategoryWindow>([&](CategoryWindow& w) {
            QTRY_VERIFY(w.isActiveWindow());
            w.tick(1)->click();
            refusedThere(w, CategoryWindow::kFlock);
            leftBy(w, CategoryWindow::kFlock, QStringLiteral("close"));
        });
        QVERIFY(!attention::SelDeselectAttListAnimals(t.ctx(), 1, {}, nullptr));
        QCOMPARE(t.entries().size(), std::size_t{1});
        QCOMPARE(t.entries().at(0).FULLPRNT, std::uint8_t{0});

        test::driveModal<CategoryWindow>([&](CategoryWindow& w) {
            QTRY_VERIFY(w.isActiveWindow());
            w.tick(1)->click();
            refusedThere(w, CategoryWindow::kFlock);
            test::typeInto(w.entry(CategoryWindow::kFlock), QStringLiteral("1"));
            QVERIFY(w.runPressed());
        });
        QVERIFY(attention::SelDeselectAttListAnimals(t.ctx(), 1, {}, nullptr));
        QCOMPARE(t.entries().at(0).FULLPRNT, std::uint8_t{1});
    }

    // Compile asks every question first, then runs on the window's worker:
    // the window goes on taking events, its bar and Cancel live and the rest
    // stilled, and Cancel stops the run and leaves, the list as it was.
    void aCompileCancelledOnItsWorkerLeavesAndKeepsTheList()
    {
        Flock t;
        t.compileFirstPd();
        const auto before = t.entries();
        QCOMPARE(before.size(), std::size_t{1});

        QPointer<attention::CompileWindow> window;
        bool sawItWorking = false;
        std::size_t askedBeforeWork = 0;
        ui::setWorkerConnectionOpener([&](const Database& like, std::string* error) {
            QMetaObject::invokeMethod(
                window.data(),
                [&] {
                    attention::CompileWindow& w = *window;
                    sawItWorking = w.working() && w.cancelButton()->isEnabled() && !w.runButton()->isEnabled() &&
                                   !w.tick(1)->isEnabled() && w.progressBar() && w.progressBar()->isVisible();
                    askedBeforeWork = t.set.port.messages().size();
                    w.cancelButton()->click();
                },
                Qt::BlockingQueuedConnection);
            return Database::open(like.paths(), like.storeChoice(), nullptr, OpenMode::Existing, error,
                                  like.workRun());
        });
        bool compiled = true;
        test::driveModal<attention::CompileWindow>([&](attention::CompileWindow& w) {
            window = &w;
            w.setDate(attention::CompileWindow::kEnd, Date::today().addDays(30));
            t.set.port.answer(Button::No);
            w.tick(1)->click();
            t.set.port.answer(Button::Yes);
            w.tick(10)->click();
            compiled = w.runPressed();
            QTRY_VERIFY(!w.isVisible());
        });
        QVERIFY(!attention::CmpAttentionList(t.ctx(), {}, nullptr));
        ui::setWorkerConnectionOpener({});
        QVERIFY(!compiled);
        QVERIFY(sawItWorking);
        // The irregular-cycle question was answered before the work began.
        const auto shown = t.set.port.messages();
        QCOMPARE(shown.size(), askedBeforeWork);
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const auto& m) {
            return m.text.rfind("The Attention Window End Date is a Date in the Future...", 0) == 0;
        }));
        const auto after = t.entries();
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after[0].ANIMNUMB, before[0].ANIMNUMB);
        QCOMPARE(after[0].ENDDATE, before[0].ENDDATE);
    }

    void theUserEntryFormRefusesAnAnimalOutOfTheFlockAndLeavesACompiledEntrysPeriodAlone()
    {
        Flock t;
        auto a = t.ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 11;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "DP-0011";
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOP";
        a.rec().INHRDSTATUS = t.code("CANC", "002");
        QCOMPARE(a->insert(), 0);
        auto e = t.ctx().access<ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = kEwe;
        e.rec().SATTCODE = t.code("ATTC", "1PD");
        e.rec().STRDUEDATE = Date::fromYmd(2027, 1, 3);
        e.rec().STRDUETIME = Time::fromHms(7, 5, 0);
        QCOMPARE(e->insert(), 0);
        auto browse = t.open();
        QVERIFY(browse);

        bool refused = false;
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QLineEdit* identity = form.editor(QStringLiteral("Identity Number .:"));
            test::typeInto(identity, QStringLiteral("DP-0011"));
            test::leaveFor(identity, form.editor(QStringLiteral("User Attention .:")));
            refused = t.set.port.lastMessage().text == attention::kNotInFlockText;
            form.reject();
        });
        browse->insertButton()->click();
        QVERIFY(refused);
        QCOMPARE(t.entries().size(), std::size_t{1});

        bool locked = false;
        QString start;
        QString startTime;
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            start = form.editor(QStringLiteral("Start Due Date .:"))->text();
            startTime = form.editor(QStringLiteral("Start Due Time .:"))->text();
            locked = form.editor(QStringLiteral("Identity Number .:"))->isReadOnly() &&
                     form.editor(QStringLiteral("Start Due Date .:"))->isReadOnly() &&
                     form.editor(QStringLiteral("User Attention .:"))->isReadOnly();
            form.reject();
        });
        browse->editButton()->click();
        QVERIFY(locked);
        QCOMPARE(start, QStringLiteral("03/01/2027"));
        QCOMPARE(startTime, QStringLiteral("07:05"));
    }

    void theClearWindowOpensWithEveryCategoryTickedAndKeepsWhatIsUnticked()
    {
        Flock t;
        for (const char* code : {"1PD", "DTL"}) {
            auto e = t.ctx().access<ADATT01A>();
            e->clear();
            e.rec().ANIMNUMB = kEwe;
            e.rec().SATTCODE = t.code("ATTC", code);
            QCOMPARE(e->insert(), 0);
        }
        test::driveModal<attention::CategoryWindow>([&](attention::CategoryWindow& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Clear the Attention List"));
            for (int option = 1; option <= 29; ++option) QVERIFY(w.ticked(option));
            QCOMPARE(w.text(attention::CategoryWindow::kFlockName), QStringLiteral("Bergvlei"));
            QPushButton* lambing = w.button(attention::CategoryWindow::kGroup + 1);
            QCOMPARE(lambing->text(), QStringLiteral("Clear all Lambing Related Options"));
            lambing->click();
            QVERIFY(!w.ticked(12));
            QVERIFY(w.ticked(1));
            w.button(attention::CategoryWindow::kAll)->click();
            QVERIFY(!w.runPressed());
            QCOMPARE(t.set.port.lastMessage().text,
                     std::string("You must select at least one of the Attention\roptions for which the attention "
                                 "list must be cleared"));
            w.tick(1)->click();
            QVERIFY(w.runPressed());
        });
        QVERIFY(attention::ClrAttentionList(t.ctx(), {}, nullptr));
        const auto left = t.entries();
        QCOMPARE(left.size(), std::size_t{1});
        QCOMPARE(left[0].SATTCODE, t.code("ATTC", "DTL"));
    }

    // On a 1366x768 screen the clearing and the marking window show every
    // label and entry whole, none drawn over another control.
    void theCategoryWindowsDrawNoControlOverAnother()
    {
        Flock t;
        for (const bool clearing : {true, false}) {
            QStringList found;
            bool driven = false;
            test::driveModal<attention::CategoryWindow>([&](attention::CategoryWindow& w) {
                QCoreApplication::processEvents();
                found = test::notShownWholeOnAnyPage(w);
                driven = true;
                w.reject();
            });
            if (clearing) attention::ClrAttentionList(t.ctx(), {}, nullptr);
            else attention::SelDeselectAttListAnimals(t.ctx(), 1, {}, nullptr);
            QVERIFY(driven);
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        }
    }

    // The VET visit dates are a list: the flock's number, the breed's code
    // and the two dates each in a column under its own heading, the heading
    // of each on one line over its columns; and the window shows it whole.
    // Its dates, the list's and the attention window's, are dd/mm/yyyy.
    void theVetVisitDatesStandEachInAColumnUnderItsHeading()
    {
        Flock t;
        auto p = t.ctx().access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOP";
        QCOMPARE(p->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
        p.rec().LASTVETDATE = Date::fromYmd(2026, 3, 4);
        p.rec().NEXTVETDATE = Date::fromYmd(2026, 4, 1);
        QCOMPARE(p->update(), 0);
        bool driven = false;
        test::driveModal<attention::CompileWindow>([&](attention::CompileWindow& w) {
            driven = true;
            w.setDate(attention::CompileWindow::kStart, Date::fromYmd(2027, 1, 3));
            w.setDate(attention::CompileWindow::kEnd, Date::fromYmd(2027, 2, 9));
            QCOMPARE(w.entry(attention::CompileWindow::kStart)->text(), QStringLiteral("03/01/2027"));
            QCOMPARE(w.entry(attention::CompileWindow::kEnd)->text(), QStringLiteral("09/02/2027"));
            QCoreApplication::processEvents();
            QVERIFY(test::screenshot(w, "attention-compile-visits.png"));
            ui::HeldRowList* visits = w.heldRows(attention::CompileWindow::kVetVisits);
            QVERIFY(visits);
            QCOMPARE(visits->rowCount(), 1);
            const QStringList shown{visits->text(0, 0), visits->text(0, 1), visits->text(0, 2), visits->text(0, 3)};
            QCOMPARE(shown, (QStringList{QStringLiteral("1"), QStringLiteral("DOP"), QStringLiteral("04/03/2026"),
                                         QStringLiteral("01/04/2026")}));
            QTableView& table = *visits->table();
            QHeaderView& header = *table.horizontalHeader();
            const QFontMetrics metrics = header.fontMetrics();
            // Two lines of headings: the groups' over the columns'.
            QVERIFY(header.height() >= 2 * metrics.height());
            const ListFormat& format = visits->format();
            for (int c = 0; c < 4; ++c) {
                const ListColumn& column = format.columns[static_cast<std::size_t>(c)];
                QVERIFY2(header.sectionSize(c) >= metrics.horizontalAdvance(QString::fromStdString(column.header)),
                         column.header.c_str());
                QVERIFY(header.sectionViewportPosition(c) >= 0);
                QVERIFY(header.sectionViewportPosition(c) + header.sectionSize(c) <= table.viewport()->width());
            }
            for (const ListGroup& group : format.groups) {
                int width = 0;
                for (int c = group.firstColumn; c < group.firstColumn + group.columnCount; ++c) width += header.sectionSize(c);
                QVERIFY2(width >= metrics.horizontalAdvance(QString::fromStdString(group.header)), group.header.c_str());
            }
            const QStringList groups{QString::fromStdString(format.groups.at(0).header),
                                     QString::fromStdString(format.groups.at(1).header),
                                     QString::fromStdString(format.groups.at(2).header)};
            QCOMPARE(groups, (QStringList{QStringLiteral("Flock"), QStringLiteral("Breed"), QStringLiteral("VET Visit Dates")}));
            QCOMPARE(format.groups.at(2).columnCount, 2);
            const QStringList found = test::notShownWholeOnAnyPage(w);
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
            w.reject();
        });
        attention::CmpAttentionList(t.ctx(), {}, nullptr);
        QVERIFY(driven);
    }

    void aFilterShowsTheListFromItsFirstRowWithAPageOfItHeld()
    {
        Flock t;
        // More user entries than a page of the list, the latest due first on the opening tab.
        auto browse = t.openPastAPage();
        QVERIFY(browse);
        const int page = browse->model().rowCount();
        QVERIFY(page > 0 && page < kEntries);
        browse->browse().setCurrentRow(5);
        QPushButton* filter = buttonOf(*browse, QStringLiteral("Set Filter"));
        QVERIFY(filter);
        const QString latest = Flock::latestDue(kEntries);

        // The dialog cancelled, then the user entries chosen: each time the
        // list stands on its first row without every entry read into it.
        test::driveModal<common::AttentionFilterDialog>([](common::AttentionFilterDialog&) {});
        filter->click();
        QVERIFY(browse->model().rowCount() < kEntries);
        QCOMPARE(browse->browse().currentRow(), 0);
        test::driveModal<common::AttentionFilterDialog>([&](common::AttentionFilterDialog& d) {
            d.optionBox(30)->click();
            d.runPressed();
        });
        filter->click();
        QCOMPARE(filter->text(), QStringLiteral("Filtered"));
        QVERIFY(browse->model().rowCount() < kEntries);
        QCOMPARE(browse->browse().currentRow(), 0);
        QCOMPARE(browse->model().data(browse->model().index(0, 0)).toString(), latest);
    }

    // Typed in the list on its opening tab, a due start date moves it to
    // that date's entry, read around it rather than down to it.
    void aDueDateTypedInTheListStepsToIt()
    {
        Flock t;
        auto browse = t.openPastAPage();
        QVERIFY(browse);
        const QString due = Flock::latestDue(kEntries - 200).trimmed();   // the 201st row from the top
        browse->browse().table()->setFocus();
        const int interval = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(browse->browse().table(), due);
        QApplication::setKeyboardInputInterval(interval);
        const int row = browse->browse().currentRow();
        QCOMPARE(browse->model().data(browse->model().index(row, 0)).toString().trimmed(), due);
        QVERIFY(browse->model().rowCount() < kEntries);
    }

    void theClearWindowClosedBringsTheListBackToItsFirstRowFromItsLast()
    {
        Flock t;
        auto browse = t.openPastAPage();
        QVERIFY(browse);
        // The user at the list's end (the earliest due), where the rows held
        // are the last page's.
        browse->browse().setCurrentRow(browse->model().toLast());
        QVERIFY(browse->model().data(browse->model().index(0, 0)).toString() != Flock::latestDue(kEntries));
        test::driveModal<attention::CategoryWindow>([](attention::CategoryWindow& w) { w.reject(); });
        buttonOf(*browse, QStringLiteral("Clear Attention List"))->click();
        QCOMPARE(t.entries().size(), std::size_t{kEntries});
        QCOMPARE(browse->browse().currentRow(), 0);
        QCOMPARE(browse->model().data(browse->model().index(0, 0)).toString(), Flock::latestDue(kEntries));
    }

    void aHandMadeEntryIsRefusedWithoutItsUserCode()
    {
        Flock t;
        auto browse = t.open();
        QVERIFY(browse);
        bool stayed = false;
        std::string told;
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QLineEdit* identity = form.editor(QStringLiteral("Identity Number .:"));
            QLineEdit* user = form.editor(QStringLiteral("User Attention .:"));
            test::typeInto(identity, QStringLiteral("DP-0010"));
            test::leaveFor(identity, user);
            form.okButton()->click();
            stayed = form.isVisible();
            told = t.set.port.lastMessage().text;
            form.reject();
        });
        browse->insertButton()->click();
        QVERIFY(stayed);
        QVERIFY2(told.find("User Attention") != std::string::npos, told.c_str());
        QVERIFY(t.entries().empty());
    }

    void aUserWithAccessAloneSeesNoProtectedButton()
    {
        Flock t;
        AccessControl& access = t.set.owner();
        QCOMPARE(access.setRights("BrwAttentionList", "CLERK", "1000000"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto browse = t.open();
        QVERIFY(browse);
        for (const char* text : {"Insert", "Edit", "Delete", "Attention List Compilation", "Clear Attention List",
                                 "Print Attention List"}) {
            QPushButton* b = buttonOf(*browse, QString::fromLatin1(text));
            QVERIFY2(!b || !b->isVisible(), text);
        }
        for (const char* text : {"Set Filter", "Select All", "Select One"}) {
            QPushButton* b = buttonOf(*browse, QString::fromLatin1(text));
            QVERIFY2(b && b->isVisible(), text);
        }
        QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
        QVERIFY(t.entries().empty());
    }
};

VLK_QTEST_MAIN(AttentionBrowseTest)
#include "attentionbrowse_test.moc"
