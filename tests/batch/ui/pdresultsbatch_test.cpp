// The PD results batch's window: opened as the Batch menu opens it, the
// ewes gathered from the attention list's PD entries, marked by the row
// buttons with the counters following, and Post writing each diagnosis, a
// ewe with a later diagnosis refused and told; beside a PD results plus
// matings batch, each keeps its own rows.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/repro/pdresultscompile.h"
#include "batch/ui/batchwindowset.h"
#include "batch/ui/examinationwindows.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "reports/ui/pdfreadback.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/mainframe.h"
#include "ui/maintenancebrowse.h"
#include "ui/reportoptionswindow.h"
#include "ui/reportpreview.h"
#include "ui/lookupwindow.h"
#include "ui/roweditor.h"

namespace vlk {

using namespace vlk::dict;

class PDResultsBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BatchWindowSet> set_;
    using Set = test::BatchWindowSet;
    DataContext& ctx() { return set_->ctx(); }
    ScriptedUserPort& port() { return set_->set->port; }
    static QString shown(Date d) { return QString::fromStdString(Picture::parse("@d06")->format(d)); }
    std::uint16_t code(const char* category, const char* c) { return set_->code(category, c); }

    static constexpr int kPDDate = 2, kActCode = 5, kTreatTime = 10, kActDesc = 6, kExaminer = 7, kExaminerName = 8, kNextVet = 13;
    static constexpr std::uint32_t kDiagnosed = 4;

    // The first four ewes mated 40 days ago, each with her first PD due
    // yesterday; the fourth was already found pregnant today.
    void matedEwesDueForPD()
    {
        WriteScope scope(ctx());
        const Date mated = Date::today().addDays(-40);
        for (std::uint32_t n = 1; n <= kDiagnosed; ++n) {
            auto m = ctx().access<ADREP02A>();
            m->clear();
            m.rec().OESNUMB = n;
            m.rec().ANIMNUMB = n;
            m.rec().LACTNUMB = n % 2 == 0 ? 1 : 0;
            m.rec().OESDATE = m.rec().MATDATE = mated;
            m.rec().OESTIME = m.rec().MATTIME = Time::fromHms(8, 0);
            m.rec().OESCODE = code("OESC", "001");
            if (n == kDiagnosed) {
                m.rec().PDDATE = Date::today();
                m.rec().PDRESULT = 1;
            }
            QVERIFY(m->insert() == 0);
            QVERIFY(firstPDDueYesterday(n));
        }
        QVERIFY(set_->addOperator(3, "PD", "Doctor Vet", {"006"}));
        QVERIFY(set_->addActivity(40, "OVA", "PD1", "Pregnancy scan"));
        QVERIFY(set_->addItem(60, "OXY", "Oxytocin"));
        QVERIFY(set_->addFindingCodes());
        QVERIFY(scope.commit() == 0);
    }
    static void choose(ui::FilterWindow& p, const QString& text)
    {
        for (QRadioButton* b : p.findChildren<QRadioButton*>())
            if (b->text() == text) return b->click();
        QFAIL("no such choice");
    }
    // Ewe `n` ("PDE-n") served by `sire` 40 days ago, her first PD due
    // yesterday, inside the caller's write scope.
    bool eweDueForPD(std::uint32_t n, std::uint32_t sire)
    {
        if (!set_->addSheep(n, "PDE-" + std::to_string(n), "001")) return false;
        auto m = ctx().access<ADREP02A>();
        m->clear();
        m.rec().OESNUMB = n;
        m.rec().ANIMNUMB = n;
        m.rec().OESDATE = m.rec().MATDATE = Date::today().addDays(-40);
        m.rec().OESTIME = m.rec().MATTIME = Time::fromHms(8, 0);
        m.rec().OESCODE = code("OESC", "001");
        m.rec().IMPREGNATION = code("IMPC", "001");
        m.rec().SIRENUMB = sire;
        m.rec().OESHOPRNUMB = 3;
        return m->insert() == 0 && firstPDDueYesterday(n);
    }
    // Ewe `n`'s attention entry for her first PD of mating `n`, due yesterday.
    bool firstPDDueYesterday(std::uint32_t n)
    {
        auto e = ctx().access<ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = n;
        e.rec().SATTCODE = code("ATTC", "1PD");
        e.rec().STRDUEDATE = Date::today().addDays(-1);
        e.rec().OESNUMB = n;
        return e->insert() == 0;
    }
    // The batch opened on the attention list's PDs, due of the ewes
    // `due` alone (each served by ram 20), its rows primed.
    std::unique_ptr<ui::MaintenanceBrowse> openOnTheAttentionList(std::initializer_list<std::uint32_t> due)
    {
        {
            WriteScope scope(ctx());
            auto e = ctx().access<ADATT01A>();
            if (e->removeAll() != 0) return nullptr;
            for (const std::uint32_t n : due)
                if (!eweDueForPD(n, 20)) return nullptr;
            if (scope.commit() != 0) return nullptr;
        }
        auto w = set_->openShown("BatchUpdatePDResults");
        if (!w) return nullptr;
        choose(*Set::pageAnywhere(*w), QStringLiteral(" Attention List"));
        Set::button(*w, QStringLiteral("Prime Dynamic Information"))->click();
        return w;
    }
    ADAMD::Record ewe(std::uint32_t n)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = n;
        a->fetch(ADAMD::ANIMNUMBK);
        return a.rec();
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::BatchWindowSet>("pdresultsbatchwindow");
        batch::registerExaminationBatches(ui::ProcedureRegistry::instance());
        matedEwesDueForPD();
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // The list chosen while empty gathers the ewes. A ewe found not pregnant
    // has her findings typed in the list: each cell refuses what it cannot
    // take with the reason and keeps the user there, Shift+Tab goes back, a
    // code its list lacks is looked up, and Escape leaves the row as it was;
    // a ewe found pregnant has none to type. Her treatment line's dose is
    // typed in place, its cost following. The right-click offers her views.
    void theFindingsOfAnEweNotPregnantAreTypedInTheList()
    {
        {
            WriteScope scope(ctx());
            auto price = ctx().access<GUSER02C>();
            price->clear();
            price.rec().DPENNUMB = 60;
            price.rec().PURDATE = Date::today().addDays(-30);
            price.rec().UNITPRICE = Decimal::fromInt(3);
            QCOMPARE(price->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        auto w = set_->openShown("BatchUpdatePDResults");
        QVERIFY(w);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        choose(*p, QStringLiteral(" Attention List"));
        Set::type(*p, kTreatTime, QStringLiteral("09:00"), kActCode);
        w->sheet()->setCurrentIndex(0);
        QVERIFY(w->model().rowCount() > 1);
        Set::press(*w, "Mark One NOT Pregnant", 0);
        Set::press(*w, "Mark 1 Pregnant (Single)", 1);
        int edits = 0, lookups = 0;
        std::function<void(ui::RowEditor&)> drive;
        ui::setModalDriver([&](QDialog& d) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&d)) {
                if (++lookups == 1) return lookup->reject();
                // The uterus codes alone, the second chosen.
                QCOMPARE(lookup->model().rowCount(), 3);
                lookup->browse().setCurrentRow(1);
                return lookup->selectHighlighted();
            }
            if (auto* row = dynamic_cast<ui::RowEditor*>(&d)) {
                ++edits;
                if (drive) drive(*row);
                else row->reject();
            }
        });
        // An unmarked ewe has nothing to type; one found pregnant her remarks alone.
        Set::press(*w, "Edit (In&line)", 2);
        QCOMPARE(edits, 0);
        drive = [&](ui::RowEditor& row) {
            QLineEdit* remarks = row.cell(ui::memoField(WRK2::Remarks));
            QCOMPARE(row.focusWidget(), remarks);
            QVERIFY(!row.cell(WRK2::PPRESULT)->isEnabled());
            QVERIFY(!row.cell(WRK2::HEATSPOT)->isEnabled());
            remarks->insert(QStringLiteral("Twins likely, scan again"));
            QVERIFY(test::screenshot(*w, "pdresultsbatch-remarks.png"));
            QVERIFY(test::screenshot(row, "pdresultsbatch-remarks-row.png"));
            QTest::keyClick(remarks, Qt::Key_Return);
        };
        Set::press(*w, "Edit (In&line)", 1);
        QCOMPARE(edits, 1);
        edits = 0;
        {
            auto r = w->context().access<WRKTAB02>();
            r->setPhysicalOrder();
            bool found = false;
            while (r->next() == 0)
                if (r.rec().SELECTED == batch::Pregnant) found = r.rec().Remarks == "Twins likely, scan again";
            QVERIFY(found);
        }
        // The remarks shown in their column, the whole text in its tip.
        const int remarksColumn = w->member().columnOf(ui::memoField(WRK2::Remarks));
        QCOMPARE(w->model().text(1, remarksColumn), QStringLiteral("Twins likely, scan again"));
        QCOMPARE(w->model().data(w->model().index(1, remarksColumn), Qt::ToolTipRole).toString(),
                 QStringLiteral("Twins likely, scan again"));

        const auto leave = [](QLineEdit* cell, const char* text, Qt::Key key = Qt::Key_Tab) {
            cell->selectAll();
            cell->insert(QString::fromLatin1(text));
            QTest::keyClick(cell, key);
        };
        const auto told = [this] { return QString::fromStdString(port().lastMessage().text); };
        drive = [&](ui::RowEditor& row) {
            QLineEdit* result = row.cell(WRK2::PPRESULT);
            QLineEdit* exam = row.cell(WRK2::EXAMTYPE);
            QLineEdit* uterus = row.cell(WRK2::UTERUSSTATUS);
            QCOMPARE(row.focusWidget(), result);
            QCOMPARE(result->text(), QStringLiteral("C"));
            leave(result, "1");  // her flock offers no recheck periods
            QVERIFY(told().startsWith(QStringLiteral("Use one of the following PPE Result Codes:-")));
            QCOMPARE(row.focusWidget(), result);
            leave(result, "r");
            QCOMPARE(result->text(), QStringLiteral("R"));
            QCOMPARE(row.focusWidget(), exam);
            QCOMPARE(exam->text(), QStringLiteral("R"));
            leave(exam, "x");
            QVERIFY(told().startsWith(QStringLiteral("    Use \"R\" (Rectal)")));
            QCOMPARE(row.focusWidget(), exam);
            leave(exam, "u");
            QCOMPARE(row.focusWidget(), uterus);
            leave(uterus, "9");  // no such uterus code: looked up, none chosen
            QCOMPARE(lookups, 1);
            QCOMPARE(row.focusWidget(), uterus);
            leave(uterus, "8");  // looked up again, one chosen
            QCOMPARE(lookups, 2);
            QCOMPARE(uterus->text(), QStringLiteral("002"));
            QCOMPARE(row.focusWidget(), row.cell(WRK2::ROCORPUSSTATUS));
            QTest::keyClick(row.cell(WRK2::ROCORPUSSTATUS), Qt::Key_Backtab);
            QCOMPARE(row.focusWidget(), uterus);
            QVERIFY(test::screenshot(*w, "pdresultsbatch-inline.png"));
            QVERIFY(test::screenshot(row, "pdresultsbatch-inline-row.png"));
            QTest::keyClick(uterus, Qt::Key_Return);
        };
        Set::press(*w, "Edit (In&line)", 0);
        QCOMPARE(edits, 1);
        const auto stored = [&] {
            auto r = w->context().access<WRKTAB02>();
            r->setPhysicalOrder();
            while (r->next() == 0)
                if (r.rec().SELECTED == batch::NotPregnant) return r.rec();
            return WRK2::Record{};
        };
        WRK2::Record open = stored();
        QCOMPARE(QString::fromStdString(open.PPRESULT), QStringLiteral("R"));
        QCOMPARE(QString::fromStdString(open.EXAMTYPE), QStringLiteral("U"));
        QCOMPARE(QString::fromStdString(open.UTERUSSTATUS), QStringLiteral("002"));
        QCOMPARE(open.UTERUSSTS, std::uint16_t{902});  // the second of the fixture's codes
        QCOMPARE(QString::fromStdString(open.HEATSPOT), QStringLiteral("N"));

        // Escape: the row stays as it was.
        drive = [&](ui::RowEditor& row) {
            leave(row.cell(WRK2::PPRESULT), "c");
            QTest::keyClick(row.cell(WRK2::EXAMTYPE), Qt::Key_Escape);
        };
        Set::press(*w, "Edit (In&line)", 0);
        QCOMPARE(QString::fromStdString(stored().PPRESULT), QStringLiteral("R"));

        // Her treatment line's dose.
        test::driveModal<common::QueueTickList>([](common::QueueTickList& t) {
            t.selectAllButton()->click();
            t.okButton()->click();
        });
        w->browse().setCurrentRow(0);
        w->following(0).insertButton()->click();
        QCOMPARE(w->following(0).model().rowCount(), 1);
        ui::setModalDriver([&](QDialog& d) {
            auto* row = dynamic_cast<ui::RowEditor*>(&d);
            if (!row) return;
            leave(row->cell(WRK8::DOSAGE), "two", Qt::Key_Return);
            QVERIFY(told().startsWith(QStringLiteral("Dosage takes")));
            QCOMPARE(row->response(), Response::Cancelled);
            leave(row->cell(WRK8::DOSAGE), "4", Qt::Key_Return);
        });
        w->following(0).editButton()->click();
        auto line = w->context().access<WRKTAB08>();
        line->setPhysicalOrder();
        QCOMPARE(line->next(), 0);
        QCOMPARE(line.rec().DOSAGE, Decimal::fromInt(4).rounded(1));
        QCOMPARE(line.rec().TRTCOST, Decimal::fromInt(12).rounded(2));
        ui::setModalDriver({});

        // The right-click on a ewe: she is highlighted, her views offered,
        // then the rarer marks.
        QTableView* table = w->browse().table();
        w->browse().setCurrentRow(0);
        const QPoint at = table->visualRect(table->model()->index(1, 2)).center();
        QTest::mouseClick(table->viewport(), Qt::RightButton, {}, at);
        QCOMPARE(w->browse().currentRow(), 1);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text();
        QCOMPARE(texts.first(), QStringLiteral("View Reproduction Statistics"));
        QCOMPARE(texts.at(8), QStringLiteral("View Feeding Group History"));
        QVERIFY(texts.contains(QStringLiteral("Mark 1 Pregnant (Sextuplet)")));
        menu->close();

        port().answer(Button::No);
        w->closeButton()->click();
    }

    // A PD date typed before the attention list was chosen gives way to the
    // list's own examination date, and the user is told so.
    void aTypedPDDateReplacedByTheAttentionListsIsSaid()
    {
        auto w = set_->openShown("BatchUpdatePDResults");
        QVERIFY(w);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        QVERIFY(p);
        const QString typed = shown(Date::today().addDays(-5));
        Set::type(*p, kPDDate, typed, kActCode);
        QCOMPARE(p->text(kPDDate), typed);
        choose(*p, QStringLiteral(" Attention List"));
        port().clear();
        Set::button(*w, QStringLiteral("Prime Dynamic Information"))->click();
        const QString listed = shown(Date::today().addDays(-1));
        Set::pageAnywhere(*w);
        QCOMPARE(p->text(kPDDate), listed);
        QCOMPARE(QString::fromStdString(port().lastMessage().text),
                 QStringLiteral("The Attention List's Examination Date %1 replaces the PD Date %2 that was entered")
                     .arg(listed, typed));
        // Gathered again, the date stands: nothing more is said.
        port().clear();
        Set::button(*w, QStringLiteral("Prime Dynamic Information"))->click();
        QVERIFY(port().messages().empty());
        port().answer(Button::No);
        w->closeButton()->click();
    }

    // Post with a required particular left empty names it, puts the focus
    // on it and writes nothing: no question, no ewe or row changed.
    void postWithARequiredFieldLeftEmptyNamesItAndWritesNothing()
    {
        auto w = set_->openShown("BatchUpdatePDResults");
        QVERIFY(w);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        QVERIFY(p);
        choose(*p, QStringLiteral(" Attention List"));
        Set::type(*p, kActCode, QStringLiteral("pd1"), kExaminer);
        Set::type(*p, kExaminer, QStringLiteral("pd"), kNextVet);
        Set::button(*w, QStringLiteral("Prime Dynamic Information"))->click();
        QCOMPARE(w->model().rowCount(), static_cast<int>(kDiagnosed));
        w->sheet()->setCurrentIndex(0);
        Set::press(*w, "Mark 1 Pregnant (Single)", 0);
        Set::press(*w, "Mark One NOT Pregnant", 1);
        const auto postRefused = [&](int entry, const char* name) {
            port().clear();
            p->runButton()->click();
            QCoreApplication::processEvents();
            QStringList told;
            for (const auto& m : port().messages()) told << QString::fromStdString(m.text);
            QVERIFY2(told == QStringList{QString::fromStdString(requiredText(name))}, qPrintable(told.join(" | ")));
            QCOMPARE(p->window()->focusWidget(), static_cast<QWidget*>(p->entry(entry)));
            auto rows = w->context().access<WRKTAB02>();
            rows->setPhysicalOrder();
            while (rows->next() == 0) QCOMPARE(int{rows.rec().POSTED}, 0);
            for (std::uint32_t n = 1; n < kDiagnosed; ++n) QCOMPARE(ewe(n).PREGSTATUS, std::uint8_t{0});
            QCOMPARE(ctx().access<ADMED01B>()->recordCount(), std::int64_t{0});
        };
        Set::pageAnywhere(*w);
        Set::type(*p, kNextVet, QString(), kActCode);
        postRefused(kNextVet, "Next Vet Visit Date");
        // The open ewe treated: her treatment asks for its time.
        w->sheet()->setCurrentIndex(0);
        w->browse().setCurrentRow(1);
        test::driveModal<common::QueueTickList>([](common::QueueTickList& t) {
            t.selectAllButton()->click();
            t.okButton()->click();
        });
        w->following(0).insertButton()->click();
        QCOMPARE(w->following(0).model().rowCount(), 1);
        Set::pageAnywhere(*w);
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        Set::type(*p, kTreatTime, QString(), kActCode);
        postRefused(kTreatTime, "Treatment Time");
        // Left unposted: the marks and the treatment line go.
        port().answer(Button::No);
        w->closeButton()->click();
    }

    // A new user opens the batch, gathers the ewes due for their first PD,
    // types the activity, examiner and next visit, marks the ewes and posts:
    // the marked ewes carry their diagnosis, the one found pregnant today
    // already is refused and told, and the counters agree with the list.
    void aNewUserPostsTheDiagnosesOfTheEwesDue()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = set_->openShown("BatchUpdatePDResults");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update the Pregnancy Determination Results"));
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        QVERIFY(p);
        choose(*p, QStringLiteral(" Attention List"));
        Set::type(*p, kActCode, QStringLiteral("pd1"), kExaminer);
        QCOMPARE(p->text(kActDesc), QStringLiteral("Pregnancy scan"));
        Set::type(*p, kExaminer, QStringLiteral("pd"), kNextVet);
        QCOMPARE(p->text(kExaminerName), QStringLiteral("Doctor Vet"));
        Set::button(*w, QStringLiteral("Prime Dynamic Information"))->click();
        QCOMPARE(w->sheet()->currentIndex(), 0);
        QCOMPARE(w->model().rowCount(), static_cast<int>(kDiagnosed));
        QCOMPARE(Set::counter(*w, 0), QString::number(kDiagnosed));

        // The entries' due date is the examination's.
        Set::pageAnywhere(*w);
        const Date yesterday = Date::today().addDays(-1);
        QCOMPARE(p->text(kPDDate), shown(yesterday));
        Set::type(*p, kNextVet, shown(yesterday), kActCode);
        QCOMPARE(port().lastMessage().text,
                 std::string("The Next Vet Visit Date must be a Date after the Current PD Date"));
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kTreatTime);
        Set::type(*p, kTreatTime, QStringLiteral("09:00"), kActCode);
        w->sheet()->setCurrentIndex(0);
        Set::press(*w, "Mark 1 Pregnant (Twin)", 0);
        Set::press(*w, "Mark One NOT Pregnant", 1);
        // The open ewe is treated: the item chosen becomes her treatment line.
        test::driveModal<common::QueueTickList>([](common::QueueTickList& t) {
            t.selectAllButton()->click();
            t.okButton()->click();
        });
        w->following(0).insertButton()->click();
        QCOMPARE(w->following(0).model().rowCount(), 1);
        QCOMPARE(w->following(0).model().text(0, 0).trimmed(), QStringLiteral("OXY"));
        // Her line's remarks typed beside its dose.
        test::driveModal<ui::RowEditor>([](ui::RowEditor& row) {
            QTest::keyClick(row.cell(WRK8::DOSAGE), Qt::Key_Tab);
            QLineEdit* remarks = row.cell(ui::memoField(WRK8::Remarks));
            QCOMPARE(row.focusWidget(), remarks);
            remarks->insert(QStringLiteral("Left flank"));
            QTest::keyClick(remarks, Qt::Key_Return);
        });
        w->following(0).editButton()->click();
        // The ewe found pregnant takes her remarks in the list.
        test::driveModal<ui::RowEditor>([](ui::RowEditor& row) {
            QLineEdit* remarks = row.cell(ui::memoField(WRK2::Remarks));
            QCOMPARE(row.focusWidget(), remarks);
            remarks->insert(QStringLiteral("Twins"));
            QTest::keyClick(remarks, Qt::Key_Return);
        });
        Set::press(*w, "Edit (In&line)", 0);
        // Her findings on their form: a rectal examination, to be seen again at the next visit.
        test::driveModal<ui::FilterWindow>([](ui::FilterWindow& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Capture Pregnancy Determination Examination Results"));
            for (QRadioButton* b : f.findChildren<QRadioButton*>())
                if (b->text() == QStringLiteral("Rectal") || b->text() == QStringLiteral(" Recheck (Next Visit)"))
                    b->click();
            QVERIFY(test::screenshot(f, "pdresultsbatch-examform.png"));
            f.tabs()->setCurrentIndex(1);
            for (QRadioButton* b : f.findChildren<QRadioButton*>())
                if (b->text().trimmed() == QStringLiteral("002 - OVA finding 002") && b->isVisible()) b->click();
            QVERIFY(test::screenshot(f, "pdresultsbatch-examform-ovary.png"));
            f.runButton()->click();
        });
        Set::press(*w, "Edit (Form)", 1);
        {
            auto r = w->context().access<WRKTAB02>();
            r->clear();
            r.rec().ANIMNUMB = 2;
            r->setPhysicalOrder();
            while (r->next() == 0 && r.rec().ANIMNUMB != 2) {
            }
            QCOMPARE(QString::fromStdString(r.rec().EXAMTYPE), QStringLiteral("R"));
            QCOMPARE(QString::fromStdString(r.rec().PPRESULT), QStringLiteral("R"));
            QCOMPARE(QString::fromStdString(r.rec().ROVARYSTATUS), QStringLiteral("002"));
            QVERIFY(r.rec().ROVARYSTS != 0);
        }
        // The form is only for a ewe found not pregnant.
        Set::press(*w, "Edit (Form)", 0);
        Set::press(*w, "Mark One for Re-Check", 2);
        Set::press(*w, "Mark 1 Pregnant (Single)", 3);
        QCOMPARE(Set::counter(*w, 1), QStringLiteral("2"));
        QCOMPARE(Set::counter(*w, 2), QStringLiteral("1"));
        QCOMPARE(Set::counter(*w, 3), QStringLiteral("1"));
        QVERIFY(test::screenshot(*w, "pdresultsbatch-list.png"));
        // Every button within reach at 1366 pixels, nothing to scroll to.
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisible()) continue;
            const int right = b->mapTo(b->window(), QPoint(b->width(), 0)).x();
            QVERIFY2(right <= b->window()->width() && b->window()->width() <= 1366,
                     qPrintable(b->text() + QStringLiteral(" ends at ") + QString::number(right) +
                                QStringLiteral(" in a window ") + QString::number(b->window()->width()) +
                                QStringLiteral(" wide")));
        }
        Set::pageAnywhere(*w);
        QVERIFY(test::screenshot(*w, "pdresultsbatch-particulars.png"));

        port().answer(Button::Yes);
        p->runButton()->click();
        QCOMPARE(port().lastMessage().text,
                 std::string("There is 1 PD Records with Faults in them!\r\rConsequently, these Results were NOT "
                             "Posted!"));
        QCOMPARE(w->sheet()->currentIndex(), 0);
        auto rows = w->context().access<WRKTAB02>();
        rows->clear();
        rows->setOrder(WRK2::IDENNUMBK);
        int posted = 0;
        while (rows->next() == 0) {
            QCOMPARE(int{rows.rec().POSTED}, rows.rec().ANIMNUMB == kDiagnosed ? 2 : 1);
            posted += rows.rec().POSTED == 1;
        }
        QCOMPARE(posted, 3);
        QCOMPARE(ewe(1).PREGSTATUS, std::uint8_t{1});
        QVERIFY(!ewe(1).EXPCALFDATE.isNull());
        QCOMPARE(ewe(2).PREGSTATUS, std::uint8_t{0});
        auto treated = ctx().access<ADMED01B>();
        treated->setPhysicalOrder();
        QCOMPARE(treated->next(), 0);
        QCOMPARE(treated.rec().DPENNUMB, 60u);
        QCOMPARE(treated.rec().Remarks, std::string("Left flank"));
        auto matings = ctx().access<ADREP02A>();
        matings->setPhysicalOrder();
        bool remarked = false;
        while (matings->next() == 0)
            if (matings.rec().PDRemarks == "Twins") remarked = matings.rec().ANIMNUMB == 1;
        QVERIFY(remarked);
        QCOMPARE(treated->recordCount(), std::int64_t{1});
        QCOMPARE(Set::counter(*w, 0), QString::number(kDiagnosed));
    }

    // A PD results batch and a PD results plus matings batch open together:
    // each gathers and marks only its own rows.
    void twoOpenBatchesKeepTheirOwnRows()
    {
        auto pd = set_->open("BatchUpdatePDResults");
        auto matings = set_->open("BatchUpdatePDMatings");
        QVERIFY(pd && matings);
        QVERIFY(Set::show(*pd));
        Set::compile(*matings);
        Set::button(*matings, QStringLiteral("Select All"))->click();
        pd->browse().refresh();
        pd->refreshSummaries();
        QCOMPARE(pd->model().rowCount(), 0);
        QCOMPARE(Set::counter(*pd, 0), QStringLiteral("0"));
        ui::FilterWindow* p = Set::pageAnywhere(*pd);
        choose(*p, QStringLiteral(" Attention List"));
        Set::button(*pd, QStringLiteral("Prime Dynamic Information"))->click();
        QVERIFY(pd->model().rowCount() > 0);
        Set::press(*pd, "Mark All NOT Pregnant", 0);
        matings->browse().refresh();
        matings->refreshSummaries();
        QCOMPARE(matings->model().rowCount(), Set::kEwes);
        QCOMPARE(Set::counter(*matings, 1), QString::number(Set::kEwes));
        QCOMPARE(Set::counter(*pd, 2), QString::number(pd->model().rowCount()));
        // A double click turns the mark on: not pregnant to re-check.
        QTableView* table = pd->browse().table();
        pd->browse().setCurrentRow(0);
        int shownColumn = 0;
        while (table->columnWidth(shownColumn) == 0 || table->isColumnHidden(shownColumn)) ++shownColumn;
        const QPoint at = table->visualRect(table->model()->index(0, shownColumn)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Set::counter(*pd, 3), QStringLiteral("1"));
    }

    // In a frame of 1366x768 the window opens as high as the frame's free
    // height, its ewes' list taking the height that the marks and the
    // treatments under it do not need: a window made shorter takes it from
    // the ewes alone.
    void theEwesTakeTheFramesHeightThatTheOtherPartsLeave()
    {
        ui::MainFrame frame;
        frame.resize(1366, 768 - 19);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ui::MaintenanceBrowse* w = set_->open("BatchUpdatePDResults").release();
        QVERIFY(w);
        QMdiSubWindow* child = frame.openChild(w, QStringLiteral("BatchUpdatePDResults"));
        QVERIFY(QTest::qWaitForWindowExposed(child));
        QCoreApplication::processEvents();
        QVERIFY(test::screenshot(frame, "pd-results-batch.png"));
        const QWidget& free = *frame.mdiArea()->viewport();
        QCOMPARE(child->geometry().top(), 0);
        QCOMPARE(child->height(), free.height());
        QTableView& ewes = *w->browse().table();
        QTableView& treatments = *w->following(0).browse().table();
        const int rowHeight = ewes.verticalHeader()->defaultSectionSize();
        QVERIFY2(ewes.viewport()->height() >= 12 * rowHeight,
                 qPrintable(QStringLiteral("%1 rows").arg(ewes.viewport()->height() / rowHeight)));
        const int ewesBefore = ewes.height(), treatmentsBefore = treatments.height();
        child->resize(child->width(), child->height() - 60);
        QCoreApplication::processEvents();
        QCOMPARE(treatments.height(), treatmentsBefore);
        QCOMPARE(ewes.height(), ewesBefore - 60);
        child->close();
    }

    // Closing with marks not yet posted offers them for posting; Yes posts
    // them before the window's rows go.
    void closingOffersTheMarksNotYetPosted()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = set_->open("BatchUpdatePDResults");
        QVERIFY(w && Set::show(*w));
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        choose(*p, QStringLiteral(" Attention List"));
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        Set::button(*w, QStringLiteral("Prime Dynamic Information"))->click();
        QVERIFY(w->model().rowCount() > 0);
        Set::press(*w, "Mark All NOT Pregnant", 0);
        port().answer(Button::Yes);
        port().answer(Button::No);   // the analysis of what it posted stays unprinted
        w->closeButton()->click();
        bool asked = false;
        for (const auto& m : port().messages())
            asked = asked || m.text.rfind("Preganancy Determination Results were Captured but not Posted", 0) == 0;
        QVERIFY(asked);
        auto rows = w->context().access<WRKTAB02>();
        rows->setPhysicalOrder();
        while (rows->next() == 0) QVERIFY(rows.rec().POSTED != 0);
    }

    // Print after Post shows the fertility analysis of the ewes posted; the
    // preview closed without printing, leaving asks whether to print it.
    void printShowsTheAnalysisOfWhatWasPostedAndLeavingAsksAgain()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        {
            WriteScope scope(ctx());
            auto e = ctx().access<ADATT01A>();
            QVERIFY(e->removeAll() == 0);
            QVERIFY(set_->addSheep(20, "RAM-20", "002"));
            for (std::uint32_t n = 11; n <= 13; ++n) QVERIFY(eweDueForPD(n, 20));
            QVERIFY(scope.commit() == 0);
        }
        auto w = set_->openShown("BatchUpdatePDResults");
        QVERIFY(w);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        choose(*p, QStringLiteral(" Attention List"));
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        Set::button(*w, QStringLiteral("Prime Dynamic Information"))->click();
        QCOMPARE(w->model().rowCount(), 3);
        // Nothing posted yet: the analysis refuses with its reason.
        QVERIFY(w->printButton()->isVisible());
        w->printButton()->click();
        QCOMPARE(port().lastMessage().text, std::string("There is not any Animals whose PD results was Posted.\rFirst "
                                                        "Post the PD Results before an Analysis can be Printed!"));
        Set::press(*w, "Mark 1 Pregnant (Single)", 0);
        Set::press(*w, "Mark One NOT Pregnant", 1);
        Set::press(*w, "Mark One for Re-Check", 2);
        port().answer(Button::Yes);
        p->runButton()->click();

        QString text, dissections;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            const auto pdf = test::writtenPdf(preview.document(), set_->set->dir.path(), "pdresultsbatch-analysis.pdf");
            text = test::pdfPageText(pdf, 1);
            dissections = test::pdfPageText(pdf, 2);
            QVERIFY(test::screenshot(preview, "pdresultsbatch-analysis.png"));
        });
        w->sheet()->setCurrentIndex(0);
        w->printButton()->click();
        VLK_VERIFY_SHOWS(text, QStringLiteral("PD Batch Fertility Analysis"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Fertility Analysis Applicable to the PD Examination of ") +
                                   shown(Date::today().addDays(-1)));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Confirmed Pregnant :- +1 +1"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Confirmed Not in Lamb :- +1 +1"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Undetermined \\(Re-Check\\) :- +1"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Total Services +2 +2"));
        VLK_VERIFY_SHOWS(dissections, QStringLiteral("Sire Analysis"));
        VLK_VERIFY_SHOWS(dissections, QStringLiteral("RAM-20 +2 +2 +100.00 +1 +1 +100.00 +2.00 +2.00 +50.00 +50.00"));
        VLK_VERIFY_SHOWS(dissections, QStringLiteral("PD +2 +2 +100.00 +1 +1 +100.00 +2.00 +2.00 +50.00 +50.00"));

        port().answer(Button::No);
        w->closeButton()->click();
        QCOMPARE(port().lastMessage().text,
                 std::string("Preganancy Determination Results was Posted...\r\rTo print the Fertility Analysis Answer "
                             "\"Yes\"...\r        Otherwise it would be lost!"));
    }

    // The posting runs on the window's worker once the question was
    // answered: Close pressed as the pass starts stops it with nothing of the
    // diagnosis recorded; the marks are then offered as not posted, and no
    // analysis of a posting that never was.
    void closeWhileThePassPostsRecordsNothing()
    {
        auto w = openOnTheAttentionList({41, 42});
        QVERIFY(w);
        QCOMPARE(w->model().rowCount(), 2);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        w->sheet()->setCurrentIndex(0);
        Set::press(*w, "Mark 1 Pregnant (Single)", 0);
        Set::press(*w, "Mark One for Re-Check", 1);

        test::CancelAsWorkStarts cancel;
        bool barShown = false;
        cancel.press = [&w, &barShown] {
            barShown = w->progressBar() && w->progressBar()->isVisible();
            w->closeButton()->click();
        };
        port().clear();
        port().answer(Button::Yes);  // satisfied with the marks
        port().answer(Button::No);   // closing: the marks not posted, and left so
        p->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(barShown);
        for (const std::uint32_t n : {41u, 42u}) {
            QCOMPARE(ewe(n).PREGSTATUS, std::uint8_t{0});
            auto m = ctx().access<ADREP02A>();
            m->clear();
            m.rec().OESNUMB = n;
            QCOMPARE(m->fetch(ADOES::OESNUMBK), 0);
            QVERIFY(m.rec().PDDATE.isNull());
        }
        QVERIFY(port().messages().size() >= 2);
        QVERIFY(port().messages().front().text.rfind("Are you satisfied that you have selected", 0) == 0);
        QVERIFY(port().messages().back().text.rfind("Preganancy Determination Results were Captured", 0) == 0);
    }

    // Printed from its preview, the analysis is not offered again on closing.
    void anAnalysisPrintedIsNotOfferedAgainOnClosing()
    {
        auto w = openOnTheAttentionList({31});
        QVERIFY(w);
        QVERIFY(w->model().rowCount() > 0);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        w->sheet()->setCurrentIndex(0);
        Set::press(*w, "Mark 1 Pregnant (Single)", 0);
        port().answer(Button::Yes);
        p->runButton()->click();
        const QString printTo = QString::fromStdString((set_->set->dir.path() / "printed-analysis.pdf").string());
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                preview->action(ui::ReportPreview::Action::Print)->trigger();
                preview->reject();
            } else if (auto* print = dynamic_cast<QPrintDialog*>(&dialog)) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(printTo);
                print->done(QDialog::Accepted);
            }
        });
        w->sheet()->setCurrentIndex(0);
        w->printButton()->click();
        ui::setModalDriver({});
        QVERIFY(QFileInfo::exists(printTo));
        port().clear();
        w->closeButton()->click();
        QVERIFY(port().messages().empty());
    }

    // The menu's analysis asks for a period and prints the PDs stored in it,
    // its rows apart from those of a batch window open meanwhile.
    void theMenusAnalysisPrintsThePeriodAndLeavesAnOpenBatchAlone()
    {
        auto w = set_->openShown("BatchUpdatePDResults");
        QVERIFY(w);
        {
            auto rows = w->context().access<WRKTAB02>();
            rows->clear();
            rows.rec().INTNUMB = rows.rec().ANIMNUMB = 11;
            rows.rec().IDENNUMB = "PDE-11";
            QVERIFY(rows->insert() == 0);
        }
        w->browse().refresh();
        QCOMPARE(w->model().rowCount(), 1);

        const ui::ProcedureRegistry::Action* run =
            ui::ProcedureRegistry::instance().action(QStringLiteral("PrintPDEBatchFertilityAnalysis"));
        QVERIFY(run);
        const Date yesterday = Date::today().addDays(-1);
        QString text, refusal;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* o = dynamic_cast<ui::ReportOptionsWindow*>(&dialog)) {
                QCOMPARE(o->windowTitle(), QStringLiteral("Print Batch Fertility Analysis..."));
                QVERIFY(test::screenshot(*o, "pdebatchfertility-period.png"));
                // A start to come is refused as it is left.
                o->activateWindow();
                o->entry(0)->setFocus();
                QCoreApplication::processEvents();
                o->entry(0)->setText(shown(Date::today().addDays(1)));
                o->entry(1)->setFocus();
                QCoreApplication::processEvents();
                QCOMPARE(port().lastMessage().text, std::string("The Start Date Cannot be a Date in the Future"));
                o->setDate(0, yesterday);
                QVERIFY(!o->runPressed());   // no end date: nothing qualifies
                refusal = QString::fromStdString(port().lastMessage().text);
                QCOMPARE(o->entry(0)->text(), QString());   // emptied for another
                QCOMPARE(o->focusWidget(), static_cast<QWidget*>(o->entry(0)));
                o->setDate(0, yesterday);
                o->setDate(1, Date::today());
                QVERIFY(o->runPressed());
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                const auto pdf = test::writtenPdf(preview->document(), set_->set->dir.path(), "pdebatchfertility.pdf");
                text = test::pdfPageText(pdf, 1);
                preview->reject();
            }
        });
        (*run)(*set_->host);
        QCOMPARE(refusal, QStringLiteral("There is not any Pregnancy Determine Results for the Supplied Date"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Fertility Analysis Applicable to the PD Examinations from ") +
                                   shown(yesterday) + QStringLiteral(" to ") + shown(Date::today()));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Confirmed Pregnant :- +[1-9]"));
        w->browse().refresh();
        QCOMPARE(w->model().rowCount(), 1);
        w->close();
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::PDResultsBatchWindowTest)
#include "pdresultsbatch_test.moc"
