// The mating batch's window: opened from its procedure as the Batch menu
// does, its rows compiled into the window's own work table, marked with the
// buttons and a double click, the counters following, and a refused row's
// reason shown under the list.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/repro/matingbatch.h"
#include "batch/repro/matingbatchfilter.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/batchwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "batch/ui/batchwindowset.h"
#include "batch/ui/typedanimal.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "common/ui/multianimalwindows.h"
#include "ui/filterwindow.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/userport.h"
#include <QTabWidget>

namespace vlk {

using namespace vlk::dict;

class MatingBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BatchWindowSet> set_;
    DataContext& ctx() { return set_->ctx(); }
    static constexpr int kEwes = test::BatchWindowSet::kEwes;
    using Set = test::BatchWindowSet;
    static constexpr auto compile = &Set::compile;
    static constexpr auto counter = &Set::counter;
    static constexpr auto button = &Set::button;
    static constexpr auto page = &Set::page;
    static constexpr auto type = &Set::type;
    std::unique_ptr<ui::MaintenanceBrowse> open() { return set_->open("BatchUpdateMatings"); }
    // The batch shown and active, its rows compiled.
    std::unique_ptr<ui::MaintenanceBrowse> openCompiled()
    {
        auto w = open();
        if (!w) return w;
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
        compile(*w);
        return w;
    }
    ScriptedUserPort& port() { return set_->set->port; }

private slots:
    void initTestCase() { set_ = std::make_unique<test::BatchWindowSet>("matingbatchwindow"); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        GBL.CURRENTLEVEL = 0;
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }
    void cleanupTestCase() { set_.reset(); }

    // A new user opens the batch from its procedure, compiles the flock's
    // ewes and marks them; the counters follow every mark.
    void aNewUserMarksTheBatchAndTheCountersFollow()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        GBL.CURRENTLEVEL = 1;
        auto w = open();
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update Mating Transactions"));
        QCOMPARE(w->model().rowCount(), 0);  // every window starts empty
        QCOMPARE(counter(*w, 0), QStringLiteral("0"));

        compile(*w);
        QCOMPARE(w->model().rowCount(), kEwes);
        QCOMPARE(counter(*w, 0), QString::number(kEwes));
        QCOMPARE(counter(*w, 1), QStringLiteral("0"));

        QPushButton* all = button(*w, QStringLiteral("Select All"));
        QPushButton* noneOne = button(*w, QStringLiteral("Deselect One"));
        QVERIFY(all && noneOne && button(*w, QStringLiteral(" Deselect All")) && button(*w, QStringLiteral("Select One")));
        QVERIFY(all->toolTip().contains(QStringLiteral("when the Post Button is pressed !!!")));
        all->click();
        QCOMPARE(counter(*w, 1), QString::number(kEwes));
        QCOMPARE(batch::countSelected(w->context(), batch::MatingProcedure), std::uint32_t{kEwes});
        noneOne->click();
        QCOMPARE(counter(*w, 1), QString::number(kEwes - 1));

        // A double click turns the highlighted row's mark over.
        QTableView* table = w->browse().table();
        w->browse().setCurrentRow(1);
        const QPoint at = table->visualRect(w->model().index(1, 2)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(counter(*w, 1), QString::number(kEwes - 2));
        QCOMPARE(ctx().access<WRKTAB02>()->recordCount(), 0);  // the window's rows are its own

        QVERIFY(test::screenshot(*w, "matingbatch.png"));
    }

    // The reason a row was refused stands under the list while it is
    // highlighted.
    void aRefusedRowShowsItsReason()
    {
        auto w = open();
        QVERIFY(w);
        w->show();
        compile(*w);
        DataContext& wctx = w->context();
        {
            WriteScope scope(wctx, Writes::WorkOnly);
            QVERIFY(scope.started());
            auto rows = wctx.access<WRKTAB02>();
            rows->clear();
            rows.rec().INTNUMB = 3;
            QCOMPARE(rows->fetch(WRK2::INTNUMBK), 0);
            batch::addRejection(wctx, rows.rec(), "Ewe is too Young to be Mated", batch::MatingProcedure);
            rows.rec().POSTED = 2;
            QCOMPARE(rows->update(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        w->browse().refresh();
        QPlainTextEdit* reason = w->memoBox(WRK2::Rejections);
        QVERIFY(reason);
        w->browse().setCurrentRow(0);
        QVERIFY(reason->toPlainText().trimmed().isEmpty());
        w->browse().setCurrentRow(2);  // EWE-13
        QCOMPARE(reason->toPlainText().trimmed(), QStringLiteral("Ewe is too Young to be Mated"));
    }

    // Insert types a ewe into the list: her identity gives her flock, she
    // comes in selected; one already in the list, a ram, a ewe no longer in
    // the flock or an unknown identity is refused with its reason as its
    // cell is left, and Escape leaves the list as it was.
    void aTypedInEweIsAddedSelectedOrRefused()
    {
        {
            WriteScope scope(ctx());
            auto a = ctx().access<ADATA01A>();
            const auto add = [&](std::uint32_t number, std::uint16_t flock, const char* identity, const char* gender,
                                 const char* status) {
                a->clear();
                a.rec().ANIMNUMB = number;
                a.rec().HRDNUMB = flock;
                a.rec().IDENNUMB = identity;
                a.rec().BRDCODE = "DOP";
                a.rec().GENDER = common::FindSystemCode(ctx(), "GENC", "000", gender).number;
                a.rec().INHRDSTATUS = common::FindSystemCode(ctx(), "CANC", "000", status).number;
                QCOMPARE(a->insert(), 0);
            };
            add(50, 1, "RAM-50", "002", "000");
            // One identity in two flocks: sold from the first, a ram in the second.
            add(51, 1, "EWE-70", "001", "012");
            add(52, 2, "EWE-70", "002", "000");
            QCOMPARE(scope.commit(), 0);
        }
        auto w = open();
        QVERIFY(w && w->insertButton());
        w->show();
        QCOMPARE(w->insertButton()->toolTip(), QStringLiteral("Add Nominated Animals to Batch Update Mating List"));
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* identity = row.cell(WRK2::IDENNUMB);
            QLineEdit* flock = row.cell(WRK2::FLKNUMB);
            QVERIFY(identity && flock);
            test::typeAnimalIn(row, QStringLiteral("nobody"));
            QCOMPARE(port().lastMessage().text, std::string("Unable to read Master Animal record for this Animal"));
            QCOMPARE(row.focusWidget(), identity);
            test::typeAnimalIn(row, QStringLiteral("ram-50"));
            QCOMPARE(port().lastMessage().text, std::string("This is not a Female Animal"));
            QCOMPARE(port().lastMessage().icon, Icon::Exclamation);
            QCOMPARE(row.focusWidget(), identity);
            QVERIFY(row.isVisible());
            test::typeAnimalIn(row, QStringLiteral("ewe-70"));
            QCOMPARE(row.focusWidget(), flock);
            flock->selectAll();
            flock->insert(QStringLiteral("1"));
            QTest::keyClick(flock, Qt::Key_Return);
            QCOMPARE(port().lastMessage().text, std::string("This is not a Live Animal"));
            QCOMPARE(row.focusWidget(), flock);
            flock->selectAll();
            flock->insert(QStringLiteral("2"));
            QTest::keyClick(flock, Qt::Key_Return);
            QCOMPARE(port().lastMessage().text, std::string("This is not a Female Animal"));
            QCOMPARE(row.focusWidget(), flock);
            QVERIFY(row.isVisible());
            test::typeAnimalIn(row, QStringLiteral("ewe-12"));
        });
        w->insertButton()->click();
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(counter(*w, 0), QStringLiteral("1"));
        QCOMPARE(counter(*w, 1), QStringLiteral("1"));
        QCOMPARE(w->model().text(0, 2).trimmed(), QStringLiteral("EWE-12"));

        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            test::typeAnimalIn(row, QStringLiteral("EWE-12"));
            QCOMPARE(port().lastMessage().text, std::string("There is already a Work File Record for this Animal"));
            QTest::keyClick(row.cell(WRK2::IDENNUMB), Qt::Key_Escape);
        });
        w->insertButton()->click();
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(counter(*w, 1), QStringLiteral("1"));
    }

public:
    static constexpr int kMatDate = 1, kMatTime = 2, kImpCode = 7, kUtsCode = 9, kSire = 11, kSireName = 12, kOperator = 15,
                         kStraws = 17, kFlask = 18;

private slots:
    // A new user opens the batch as the Batch menu does, marks the compiled
    // ewes, fills the mating on the second tab and posts: asked first, the
    // maidens get their heat and mating, the ewes that lambed after the
    // mating date are refused and shown in the error log, and the counters
    // follow.
    void aNewUserPostsTheBatchFromTheMatingTab()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = open();
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(w->sheet()->tabText(0), QStringLiteral("Animal List"));
        QCOMPARE(w->sheet()->tabText(1), QStringLiteral("Mating Information"));
        compile(*w);
        button(*w, QStringLiteral("Select All"))->click();

        ui::FilterWindow* p = page(*w);
        QVERIFY(p);
        QCOMPARE(p->runButton()->text(), QStringLiteral("Post"));
        // Coming to the empty mating date proposes today's.
        p->entry(kImpCode)->setFocus();
        p->entry(kMatDate)->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(p->text(kMatDate), QString::fromStdString(Picture::parse("@d06")->format(Date::today())));
        const Date day = Date::today().addDays(-50);  // before the lambed ewes' lambing
        type(*p, kMatDate, QString::fromStdString(Picture::parse("@d06")->format(day)), kMatTime);
        type(*p, kMatTime, QStringLiteral("08:00"), kImpCode);
        QCOMPARE(p->text(3), QString::fromStdString(Picture::parse("@d06")->format(day.addDays(-1))));
        QCOMPARE(p->text(4), QStringLiteral("20:00"));
        QVERIFY(test::screenshot(*w, "matingbatch-particulars.png"));

        std::vector<std::string> logged, titles;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            titles.push_back(preview.document().title);
            for (const auto& page : preview.document().pages)
                for (const auto& item : page.items)
                    if (const auto* t = std::get_if<reports::TextItem>(&item)) logged.push_back(t->text);
            test::screenshot(preview, "matingbatch-errorlog.png");
        });
        port().answer(Button::Yes);
        p->runButton()->click();
        bool asked = false;
        for (const auto& m : port().messages())
            asked = asked || (m.text.starts_with("Are you satisfied") && m.defaultButton == Button::No);
        QVERIFY(asked);
        QCOMPARE(w->sheet()->currentIndex(), 0);
        QCOMPARE(batch::countSelected(w->context(), batch::MatingProcedure), 0u);
        QCOMPARE(counter(*w, 2), QString::number(kEwes / 2));
        QCOMPARE(w->context().access<WRKTAB01>()->recordCount(), kEwes / 2);
        QCOMPARE(ctx().access<ADREP02A>()->recordCount(), kEwes / 2);
        QCOMPARE(titles, std::vector<std::string>{"Batch Matings Error Log"});
        QVERIFY(std::count(logged.begin(), logged.end(), "Batch Matings Error Log") == 1);
        QVERIFY(std::count(logged.begin(), logged.end(), "The animal cannot be mated before her last Lamb Date") ==
                kEwes / 2);
        QVERIFY(w->isVisible());
    }

    // The posting runs on the window's worker once the question was
    // answered: Close pressed as the pass starts stops it with no heat or
    // mating recorded and no ewe changed, and the window closes.
    void closeWhileThePassPostsRecordsNothing()
    {
        auto w = openCompiled();
        QVERIFY(w);
        button(*w, QStringLiteral("Select All"))->click();
        ui::FilterWindow* p = page(*w);
        QVERIFY(p);
        w->sheet()->setCurrentWidget(p);
        p->entry(kMatDate)->setFocus();
        QCoreApplication::processEvents();
        type(*p, kMatDate, QString::fromStdString(Picture::parse("@d06")->format(Date::today().addDays(-50))),
             kMatTime);
        type(*p, kMatTime, QStringLiteral("08:00"), kImpCode);
        const auto ewes = [&] {
            std::vector<dict::ADAMD::Record> all;
            auto a = ctx().access<ADATA01A>();
            a->setOrder(ADAMD::ANIMNUMBK);
            while (a->next() == 0) all.push_back(a.rec());
            return all;
        };
        const std::vector<dict::ADAMD::Record> before = ewes();
        const std::int64_t cycles = ctx().access<ADREP02A>()->recordCount();

        test::CancelAsWorkStarts cancel;
        // A pass that ran would print its error log.
        test::driveModal<ui::ReportPreview>([](ui::ReportPreview&) {});
        // Posted from the mating tab, the bar above the list's buttons is in
        // sight while the pass runs.
        bool barShown = false;
        cancel.press = [&w, &barShown] {
            barShown = w->progressBar() && w->progressBar()->isVisible();
            w->closeButton()->click();
        };
        port().answer(Button::Yes);  // satisfied with the animals selected
        p->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(barShown);
        bool asked = false;
        for (const auto& m : port().messages()) asked = asked || m.text.starts_with("Are you satisfied");
        QVERIFY(asked);
        QCOMPARE(ctx().access<ADREP02A>()->recordCount(), cycles);
        const std::vector<dict::ADAMD::Record> after = ewes();
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].PREGSTATUS, before[i].PREGSTATUS);
            QCOMPARE(after[i].EXPCALFDATE, before[i].EXPCALFDATE);
        }
    }

    // Compile opens the mating filter over the window's own rows: the ewes of
    // the lactations asked for come in unselected, a cancelled filter keeps
    // the rows, and the counter follows the list.
    void compileFillsTheListThroughTheMatingFilter()
    {
        auto w = open();
        QVERIFY(w);
        w->show();
        QPushButton* compileButton = button(*w, QStringLiteral("Compile"));
        QVERIFY(compileButton);
        QCOMPARE(compileButton->toolTip(), QStringLiteral("Compile the Mating Browse List"));
        QString caption;
        test::driveModal<common::MultiAnimalCriteriaDialog>([&](common::MultiAnimalCriteriaDialog& f) {
            caption = f.windowTitle();
            QVERIFY(!f.tickBox(common::FilterGender));
            f.tickClicked(common::FilterLactation, true);
            f.minimumEntry()->setText(QStringLiteral("1"));
            f.maximumEntry()->setText(QStringLiteral("1"));
            test::screenshot(f, "filtermatings.png");
            QVERIFY(f.compilePressed());
        });
        compileButton->click();
        QCOMPARE(caption, QStringLiteral("Filter Mating Records..."));

        // A lactation range the wrong way round is told with the information
        // icon, on leaving the maximum and at Compile alike.
        std::vector<Icon> rangeIcons;
        test::driveModal<common::MultiAnimalCriteriaDialog>([&](common::MultiAnimalCriteriaDialog& f) {
            f.tickClicked(common::FilterLactation, true);
            f.minimumEntry()->setText(QStringLiteral("3"));
            f.maximumEntry()->setText(QStringLiteral("2"));
            f.acceptMaximum();
            rangeIcons.push_back(port().lastMessage().icon);
            QVERIFY(!f.compilePressed());
            rangeIcons.push_back(port().lastMessage().icon);
            QVERIFY(port().lastMessage().text.starts_with("The Maximum Lactation Number cannot be"));
            f.reject();
        });
        compileButton->click();
        QCOMPARE(rangeIcons, (std::vector<Icon>{Icon::Information, Icon::Information}));
        QCOMPARE(w->model().rowCount(), kEwes / 2);
        QCOMPARE(w->model().rowCount(), kEwes / 2);
        QCOMPARE(counter(*w, 0), QString::number(kEwes / 2));
        QCOMPARE(counter(*w, 1), QStringLiteral("0"));

        test::driveModal<common::MultiAnimalCriteriaDialog>([](common::MultiAnimalCriteriaDialog& f) { f.reject(); });
        compileButton->click();
        QCOMPARE(w->model().rowCount(), kEwes / 2);

        // Cancel pressed as the compile starts on its worker, before its
        // first ewe: the rows of the last compile stay.
        test::CancelAsWorkStarts cancel;
        test::driveModal<common::MultiAnimalCriteriaDialog>([&](common::MultiAnimalCriteriaDialog& f) {
            cancel.window = &f;
            QVERIFY(!f.compilePressed());
        });
        compileButton->click();
        QCOMPARE(w->model().rowCount(), kEwes / 2);
        QCOMPARE(w->context().access<WRKTAB02>()->recordCount(), std::int64_t{kEwes / 2});
        QCOMPARE(counter(*w, 0), QString::number(kEwes / 2));
    }

    // An inseminating sire without semen stock is refused with the reason and
    // cleared, whether named before the impregnation or after it; the window
    // and its list stay.
    void anInseminatingSireWithoutStockIsClearedAndTheBatchStays()
    {
        QVERIFY(set_->addSheep(70, "RAM-70", "002"));
        auto w = openCompiled();
        QVERIFY(w);
        ui::FilterWindow* p = page(*w);
        const std::string noStock = "There is not a Semen Stock record for this Animal";
        type(*p, kSire, QStringLiteral("RAM-70"), kOperator);
        QCOMPARE(p->text(kSire), QStringLiteral("RAM-70"));  // natural service or none: no straws
        type(*p, kImpCode, QStringLiteral("3"), kUtsCode);
        QCOMPARE(p->text(kImpCode), QStringLiteral("003"));
        QVERIFY(port().lastMessage().text.starts_with(noStock));
        QVERIFY(p->text(kSire).isEmpty());

        type(*p, kSire, QStringLiteral("RAM-70"), kOperator);
        QVERIFY(port().lastMessage().text.starts_with(noStock));
        QVERIFY(p->text(kSire).isEmpty());
        QVERIFY(p->text(kSireName).isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(w->model().rowCount(), kEwes);
    }

    // An insemination's straws per ewe are typed as the mating record keeps
    // them, from a part of a straw to 9.99, and shown to the hundredth.
    void theStrawsTakeTheirWholeRange()
    {
        auto w = openCompiled();
        QVERIFY(w);
        ui::FilterWindow* p = page(*w);
        type(*p, kImpCode, QStringLiteral("3"), kUtsCode);
        QCOMPARE(p->text(kImpCode), QStringLiteral("003"));
        for (const auto& [typed, shown] : {std::pair{"0.5", "0.50"}, {"1", "1.00"}, {"9.99", "9.99"}}) {
            port().clear();
            type(*p, kStraws, QString::fromLatin1(typed), kFlask);
            QVERIFY2(port().messages().empty(), typed);
            QCOMPARE(p->text(kStraws).trimmed(), QString::fromLatin1(shown));
        }
    }

    // An operator typed whose lookup was left unchosen stays shown; Post
    // names it rather than posting the matings with no operator.
    void anOperatorLeftUnchosenHoldsBackThePost()
    {
        auto w = openCompiled();
        QVERIFY(w);
        button(*w, QStringLiteral("Select All"))->click();
        ui::FilterWindow* p = page(*w);
        const Date day = Date::today().addDays(-50);
        type(*p, kMatDate, QString::fromStdString(Picture::parse("@d06")->format(day)), kMatTime);
        type(*p, kMatTime, QStringLiteral("08:00"), kImpCode);
        // The lookup the unknown identity opens is left unchosen.
        int lookups = 0;
        ui::setModalDriver([&lookups](QDialog& dialog) {
            if (dynamic_cast<ui::LookupWindow*>(&dialog)) ++lookups;
            dialog.reject();
        });
        type(*p, kOperator, QStringLiteral("NOBODY"), kMatDate);
        ui::setModalDriver({});
        QCOMPARE(lookups, 1);
        QCOMPARE(p->text(kOperator), QStringLiteral("NOBODY"));
        const auto before = ctx().access<ADREP02A>()->recordCount();
        port().clear();
        p->runButton()->click();
        QCOMPARE(port().lastMessage().text, std::string("The value typed is not valid for: Mating Operator Iden"));
        QCOMPARE(port().lastMessage().icon, Icon::Exclamation);
        QTRY_COMPARE(p->focusWidget(), p->entry(kOperator));
        QCOMPARE(ctx().access<ADREP02A>()->recordCount(), before);
        QCOMPARE(batch::countSelected(w->context(), batch::MatingProcedure), static_cast<std::uint32_t>(kEwes));
    }

    // Two open batches: each compiles and marks its own rows only.
    void twoOpenBatchesKeepTheirOwnRows()
    {
        auto first = open();
        auto second = open();
        QVERIFY(first && second);
        first->show();
        second->show();
        compile(*first);
        second->refreshSummaries();
        QCOMPARE(second->model().rowCount(), 0);
        QCOMPARE(counter(*second, 0), QStringLiteral("0"));

        compile(*second);
        button(*second, QStringLiteral("Select All"))->click();
        first->refreshSummaries();
        QCOMPARE(counter(*first, 1), QStringLiteral("0"));
        QCOMPARE(counter(*second, 1), QString::number(kEwes));

        // Closing one leaves the other's rows standing.
        second->close();
        second.reset();
        first->browse().refresh();
        QCOMPARE(first->model().rowCount(), kEwes);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::MatingBatchWindowTest)
#include "matingbatch_test.moc"
