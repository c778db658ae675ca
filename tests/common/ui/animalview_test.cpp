// The view of one animal's records: opened on the animal handed over it
// shows that animal's rows only, the highlighted record's memos under its
// list and the list's items to every user; for no animal it does not open,
// and an animal that cannot be read is told.
#include "common/ui/animalview.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalView;

namespace {

common::AnimalViewDefinition scoresView()
{
    common::AnimalViewDefinition def;
    def.procedure = "ViewTestStatistics";
    def.caption = QStringLiteral("View Test Statistics");
    def.captionOf = [](DataContext&, const ADAMD::Record& r) {
        return QStringLiteral("View Test Statistics for: ") + QString::fromStdString(r.IDENNUMB).trimmed();
    };
    common::AnimalFrameList scores;
    scores.member.table = &ADGRW03A::decl();
    scores.member.procedure = "ViewTestStatistics";
    scores.member.format = "45L(2)|M~Date~@d06B@22R(2)|M~Score~@n3.1@";
    scores.member.queue = {ADACS::EVALDATE, ADACS::CONDSCORE, ADACS::ANIMNUMB};
    scores.member.orders = {ui::BrowseOrder{QString(), ADACS::ANIMNUMBEVALDATEDK}};
    scores.member.memos = {ui::remarksMemo(ADACS::Remarks, QStringLiteral("The score's remarks"))};
    scores.animal = ADACS::ANIMNUMB;
    scores.items = {{QStringLiteral("View Test Graph"), "ViewTestGraph"}};
    def.lists.push_back(std::move(scores));
    return def;
}

}  // namespace

class AnimalViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }

    void addScore(std::uint32_t animal, Date date, const char* remarks)
    {
        auto s = ctx().access<ADGRW03A>();
        s->clear();
        s.rec().ANIMNUMB = animal;
        s.rec().EVALDATE = date;
        *static_cast<std::string*>(ADGRW03A::decl().memoAddress(&s.rec(), ADACS::Remarks.index)) = remarks;
        QCOMPARE(s->insert(), 0);
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("animalview");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        for (const std::uint32_t number : {1u, 2u}) {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = number;
            a.rec().IDENNUMB = number == 1 ? "E-01" : "E-02";
            QCOMPARE(a->insert(), 0);
        }
        addScore(1, Date::fromYmd(2024, 1, 5), "Older");
        addScore(1, Date::fromYmd(2024, 3, 1), "Newest");
        addScore(2, Date::fromYmd(2024, 4, 1), "Another ewe's");
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        ui::ProcedureRegistry::instance().clear();
        host_.reset();
        set_.reset();
    }

    // The animal's own rows, newest first with its remarks; the item is
    // every user's and starts its window on the view's animal.
    void showsTheAnimalsRowsAndOffersItsItems()
    {
        std::uint32_t started = 0;
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("ViewTestGraph"),
                                                    [&](ui::ProcedureHost&, const QString&) -> QWidget* {
                                                        started = GBL.ANIMNUMB;
                                                        return nullptr;
                                                    });
        AnimalView view(*host_, scoresView(), 1);
        QVERIFY(view.opened());
        view.show();
        QCOMPARE(view.windowTitle(), QStringLiteral("View Test Statistics for: E-01"));
        QCOMPARE(view.list(0).model().rowCount(), 2);
        QCOMPARE(view.memoBox(0, ADACS::Remarks)->toPlainText(), QStringLiteral("Newest"));
        QVERIFY(!view.list(0).insertButton()->isVisible());

        GBL.CURRENTLEVEL = 1;
        QTableView* table = view.list(0).browse().table();
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, table->visualRect(view.list(0).model().index(0, 0)).center());
        const auto menus = table->findChildren<QMenu*>();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.front()->actions().size(), 1);
        GBL.ANIMNUMB = 2;   // another window handed another animal over meanwhile
        menus.front()->actions().front()->trigger();
        QCoreApplication::processEvents();   // a menu's choice runs once its click has returned
        QCOMPARE(started, 1u);
        menus.front()->close();
        GBL.CURRENTLEVEL = 0;
    }

    // No animal: no window and no word; one not on file is told.
    void noAnimalOpensNothing()
    {
        AnimalView none(*host_, scoresView(), 0);
        QVERIFY(!none.opened());
        QVERIFY(set_->port.messages().empty());
        AnimalView missing(*host_, scoresView(), 77);
        QVERIFY(!missing.opened());
        QVERIFY(set_->port.lastMessage().text.starts_with("Unable to read Animal record:"));
    }
};

VLK_QTEST_MAIN(AnimalViewTest)
#include "animalview_test.moc"
