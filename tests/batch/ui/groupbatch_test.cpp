// The group batch windows as the Batch menu opens them: a new user compiles
// the flock through the filter window, marks the mob, posts it to another
// production group in the posting window, sees the animal born too late
// refused with its reason and prints the changes; closing after an unprinted
// posting asks to print them.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <variant>
#include <vector>
#include <string>

#include "batch/groups/groupbatch.h"
#include "batch/ui/batchlist.h"
#include "batch/ui/batchwindowtest.h"
#include "batch/ui/groupbatchwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "batchwindowfixture.h"
#include "typedanimal.h"
#include "support/cancelonworker.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

namespace vlk {

using namespace vlk::dict;

class GroupBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    const Date today_ = Date::today();
    Date moveDate() const { return today_.addDays(-10); }
    QString moveText() const
    {
        const std::string text = Picture::parse("@d06")->format(static_cast<std::int64_t>(moveDate().count()));
        return QString::fromStdString(std::string(clip(text)));
    }

    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure) { return test::openBatchBrowse(set_->host, procedure); }
    static QString counter(ui::MaintenanceBrowse& w, std::size_t n) { return w.summary(0, n)->text().trimmed(); }
    // The filter compiles as it opens; the posting window takes `code` and the move's date.
    void answerWindows(const QString& code, const QString& date)
    {
        test::driveModal<ui::FilterWindow>([code, date](ui::FilterWindow& w) {
            QTRY_VERIFY(w.isActiveWindow());
            if (w.windowTitle().startsWith(QStringLiteral("Post the new"))) {
                QVERIFY(test::screenshot(w, "groupbatchpost.png"));
                const bool group = !w.windowTitle().endsWith(QStringLiteral("Where-is-Animal"));
                if (w.windowTitle().contains(QStringLiteral("Production Group"))) {
                    // The where-is-animal option and code under their own words.
                    QVERIFY(test::entryOf(w, QStringLiteral("WisA Code .:")));
                    bool option = false;
                    for (const QCheckBox* b : w.findChildren<QCheckBox*>())
                        option = option || b->text() == QStringLiteral(" Update Where-is-Animal Codes :->");
                    QVERIFY(option);
                }
                if (!group)
                    QCOMPARE(test::entryOf(w, QStringLiteral("New WisA .:"))->toolTip(),
                             QStringLiteral("Where-is-Animal code"));
                test::typeAndLeave(test::entryOf(w, group ? QStringLiteral("New Group .:") : QStringLiteral("New WisA .:")), code);
                test::typeAndLeave(test::entryOf(w, group ? QStringLiteral("New Group Date .:") : QStringLiteral("New WisA Date .:")), date);
            } else {
                QVERIFY(test::screenshot(w, "groupbatchfilter.png"));
                // Every flock number can be typed, 65535 too; the tick taken off again leaves no flock.
                w.tick(1)->click();
                test::typeAndLeave(w.entry(20), QStringLiteral("65535"));
                w.entry(22)->setFocus();
                QCoreApplication::processEvents();
                QCOMPARE(w.text(20), QStringLiteral("65535"));
                QCOMPARE(w.text(21), QStringLiteral("Far flock"));
                w.tick(1)->click();
            }
            w.runPressed();
        });
    }

private slots:
    // A flock of a hundred thousand fills the counters' six digits.
    void theCountersShowSixDigits()
    {
        QCOMPARE(batch::batchCounter(0), QStringLiteral("0"));
        QCOMPARE(batch::batchCounter(26361), QStringLiteral("26,361"));
        QCOMPARE(batch::batchCounter(100000), QStringLiteral("100,000"));
        QCOMPARE(batch::batchCounter(999999), QStringLiteral("999,999"));
    }

    void initTestCase()
    {
        set_ = test::groupBatchSet("groupbatchwindow");
        QVERIFY(set_);
        WriteScope scope(ctx());
        auto g = ctx().access<HDATA06A>();
        for (std::uint32_t n : {1u, 2u}) {
            g->clear();
            g.rec().GROUPNUMB = n;
            g.rec().GROUPCODE = "PG" + std::to_string(n);
            g.rec().GROUPDESC = n == 1 ? "Dry ewes" : "Ewes with lambs";
            QCOMPARE(g->insert(), 0);
        }
        auto u = ctx().access<GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = 5;
        u.rec().CATEGORY = "WIA";
        u.rec().USERCODE = "005";
        u.rec().UCDESCRIP = "Camp five";
        QCOMPARE(u->insert(), 0);
        auto far = ctx().access<HDATA01A>();
        far->clear();
        far.rec().HRDNUMB = 65535;
        far.rec().HERDNAME = "Far flock";
        QCOMPARE(far->insert(), 0);
        QCOMPARE(test::addEwes(ctx(), 1, 4, "EWE-1", [this](int n, ADAMD::Record& r) {
                     r.PRODNUMB = 1;
                     r.PGDATE = today_.addDays(-200);
                     // The last ewe was born the day after the move.
                     r.BRTDATE = n == 4 ? moveDate().addDays(1) : today_.addDays(-700 - 30 * n);
                 }),
                 0);
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // A clerk without the Post right finds Post hidden, and a press that
    // reaches it anyway is refused with the reason before any window opens.
    void postChecksTheUsersRightItself()
    {
        AccessControl& access = set_->owner();
        QCOMPARE(access.setRights("BatchUpdateProdGroups", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        {
            auto w = open("BatchUpdateProdGroups");
            QVERIFY(w);
            QPushButton* post = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&Post")) post = b;
            QVERIFY(post);
            QVERIFY(!post->isVisible());
            const std::size_t told = set_->port.messages().size();
            emit post->clicked(false);
            QVERIFY(set_->port.messages().size() > told);
            QVERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
    }

    // A new user moves the mob to another production group from the Batch
    // menu's window: Compile, Select All, Post with the new group and date.
    void aNewUserMovesAMobToAnotherProductionGroup()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        GBL.CURRENTLEVEL = 1;
        auto w = open("BatchUpdateProdGroups");
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update the Production Groups"));
        QCOMPARE(w->model().rowCount(), 0);

        const QString date = moveText();
        answerWindows(QStringLiteral("pg2"), date);
        test::buttonOf(*w, QStringLiteral("&Compile"))->click();
        QCOMPARE(w->model().rowCount(), 4);
        QCOMPARE(counter(*w, 0), QStringLiteral("4"));
        test::buttonOf(*w, QStringLiteral("Select All"))->click();
        QCOMPARE(counter(*w, 1), QStringLiteral("4"));

        set_->port.answer(Button::Yes);  // satisfied with the animals selected
        test::buttonOf(*w, QStringLiteral("&Post"))->click();
        QCOMPARE(counter(*w, 2), QStringLiteral("3"));
        for (std::uint32_t n = 1; n <= 3; ++n) {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = n;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            QCOMPARE(a.rec().PRODNUMB, 2u);
            QCOMPARE(a.rec().PGDATE, moveDate());
        }
        QCOMPARE(ctx().access<ADATA01E>()->recordCount(), 3);

        // The ewe born after the move stays where she was, her reason under the list.
        w->browse().setCurrentRow(3);
        QPlainTextEdit* reason = w->memoBox(WRK2::Rejections);
        QVERIFY(reason);
        QVERIFY(reason->toPlainText().startsWith(QStringLiteral("The Birth Date (")));
        QVERIFY(test::screenshot(*w, "groupbatch.png"));

        // Print lists the moved ewes under the group they left; the one refused is not there.
        std::string printed;
        ui::setModalDriver([&printed](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                for (const reports::Page& page : preview->document().pages)
                    for (const reports::PageItem& item : page.items)
                        if (const auto* text = std::get_if<reports::TextItem>(&item)) printed += text->text + '\n';
                if (const char* keep = std::getenv("VLK_SCREENSHOTS"); keep && *keep)
                    ui::writePdf(preview->document(), std::filesystem::path(keep) / "groupchanges.pdf");
            }
            dialog.reject();
        });
        test::buttonOf(*w, QStringLiteral("P&rint"))->click();
        QVERIFY2(printed.find("EWE-11") != std::string::npos && printed.find("PG2") != std::string::npos, printed.c_str());
        QVERIFY(printed.find("EWE-14") == std::string::npos);

        // The changes printed, closing asks nothing.
        const std::size_t told = set_->port.messages().size();
        w->closeButton()->click();
        QCOMPARE(set_->port.messages().size(), told);
    }

    // Print before anything is posted says so, as a report over no rows
    // does, where it did nothing at all; no preview opens.
    void printWithNothingPostedSaysSo_data()
    {
        QTest::addColumn<QByteArray>("procedure");
        QTest::newRow("where-is-animal") << QByteArray("BatchUpdateWhereIsAnimal");
        QTest::newRow("production") << QByteArray("BatchUpdateProdGroups");
        QTest::newRow("feeding") << QByteArray("BatchUpdateFeedGroups");
    }
    void printWithNothingPostedSaysSo()
    {
        QFETCH(QByteArray, procedure);
        auto w = open(procedure.constData());
        QVERIFY(w);
        QVERIFY(test::printSaysNoRecords(*test::buttonOf(*w, QStringLiteral("P&rint")), *set_));
        w->closeButton()->click();
    }

    // The posting runs on a worker under the posting window's bar: Cancel
    // pressed there as it starts posts nothing, every ewe keeps her group and
    // her mark, and the window goes back to the list.
    void cancelWhileTheMobIsPostedPostsNothing()
    {
        auto w = open("BatchUpdateProdGroups");
        QVERIFY(w);
        w->show();
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        test::buttonOf(*w, QStringLiteral("&Compile"))->click();
        ui::setModalDriver({});
        const int rows = w->model().rowCount();
        QVERIFY(rows > 0);
        test::buttonOf(*w, QStringLiteral("Select All"))->click();
        const auto productionGroups = [&] {
            std::vector<std::uint32_t> groups;
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a->setOrder(ADAMD::ANIMNUMBK);
            while (a->next() == 0) groups.push_back(a.rec().PRODNUMB);
            return groups;
        };
        const std::vector<std::uint32_t> before = productionGroups();

        test::CancelAsWorkStarts cancel;
        bool left = false;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& post) {
            QTRY_VERIFY(post.isActiveWindow());
            QVERIFY(post.progressBar());
            test::typeAndLeave(test::entryOf(post, QStringLiteral("New Group .:")), QStringLiteral("pg1"));
            test::typeAndLeave(test::entryOf(post, QStringLiteral("New Group Date .:")), moveText());
            cancel.window = &post;
            set_->port.answer(Button::Yes);  // satisfied with the animals selected
            post.runPressed();
            QTRY_VERIFY(!post.isVisible());
            left = true;
        });
        test::buttonOf(*w, QStringLiteral("&Post"))->click();
        QVERIFY(left);
        QCOMPARE(productionGroups(), before);
        QCOMPARE(counter(*w, 1), QString::number(rows));
        QCOMPARE(counter(*w, 2), QStringLiteral("0"));
        w->closeButton()->click();
    }

    // The where-is-animal window finds a code typed as one figure.
    void aWhereIsCodeTypedAsOneFigureIsFound()
    {
        auto w = open("BatchUpdateWhereIsAnimal");
        QVERIFY(w);
        w->show();
        const QString date = moveText();
        answerWindows(QStringLiteral("5"), date);
        test::buttonOf(*w, QStringLiteral("&Compile"))->click();
        w->browse().setCurrentRow(0);
        test::buttonOf(*w, QStringLiteral("Select One"))->click();
        set_->port.answer(Button::Yes);
        test::buttonOf(*w, QStringLiteral("&Post"))->click();
        QCOMPARE(counter(*w, 2), QStringLiteral("1"));
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        QCOMPARE(a.rec().WISA, 5);

        // Closing after a posting asks to print the changes; No loses them.
        set_->port.answer(Button::No);
        w->closeButton()->click();
        QCOMPARE(set_->port.lastMessage().text, std::string(batch::groupMember(batch::GroupKind::WhereIs).printQuestion));
    }

    // Insert Nominated Animals, on the production groups' window alone: a
    // ewe typed in comes in selected and counted, her flock passed over once
    // her identity finds it; typed again she is refused with the reason, and
    // Escape drops the line.
    void aEweTypedInComesInSelectedAndCounted()
    {
        {
            auto feeding = open("BatchUpdateFeedGroups");
            QVERIFY(feeding);
            QVERIFY(!feeding->insertButton() || !feeding->insertButton()->isVisibleTo(feeding.get()));
        }
        auto w = open("BatchUpdateProdGroups");
        QVERIFY(w && w->insertButton());
        w->show();
        QCOMPARE(w->insertButton()->toolTip(), QStringLiteral("Insert Nominated Animals"));
        QCOMPARE(w->model().rowCount(), 0);
        int lines = 0;
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            // The line completed, a further one opens under it.
            if (++lines == 2) return QTest::keyClick(row.cell(WRK2::IDENNUMB), Qt::Key_Escape);
            test::typeAnimalIn(row, QStringLiteral("nobody"));
            QCOMPARE(set_->port.lastMessage().text, std::string("Unable to read Master Animal record for this Animal"));
            QCOMPARE(row.focusWidget(), row.cell(WRK2::IDENNUMB));
            // Tab out of the identity: one flock holds her, so its cell takes no typing and the line completes.
            QLineEdit* identity = row.cell(WRK2::IDENNUMB);
            identity->selectAll();
            identity->insert(QStringLiteral("ewe-12"));
            QTest::keyClick(identity, Qt::Key_Tab);
            QCOMPARE(row.cell(WRK2::FLKNUMB)->text().trimmed(), QStringLiteral("1"));
            QVERIFY(!row.cell(WRK2::FLKNUMB)->isEnabled());
        });
        w->insertButton()->click();
        QCOMPARE(lines, 2);
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(counter(*w, 0), QStringLiteral("1"));
        QCOMPARE(counter(*w, 1), QStringLiteral("1"));
        QCOMPARE(w->model().text(0, 0).trimmed(), QStringLiteral("EWE-12"));

        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            test::typeAnimalIn(row, QStringLiteral("EWE-12"));
            QCOMPARE(set_->port.lastMessage().text, std::string("There is already a Work File Record for this Animal"));
            QTest::keyClick(row.cell(WRK2::IDENNUMB), Qt::Key_Escape);
        });
        w->insertButton()->click();
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(counter(*w, 1), QStringLiteral("1"));
        w->closeButton()->click();
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::GroupBatchWindowTest)
#include "groupbatch_test.moc"
