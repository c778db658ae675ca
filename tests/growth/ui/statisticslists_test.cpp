// The statistics browses on the animal frame and their views: a new user
// weighs a ram lamb at birth, at 100 days and at weaning from the growth
// browse, sees the daily gains in its list and the panel, and the growth
// graph with the lamb between the standards; the browses refuse a new
// record of an animal that is gone, offer their menus to a supervisor only,
// and a view shows the animal it was handed.
#include <QApplication>
#include <QChart>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

#include <algorithm>

#include "common/ui/animalframe.h"
#include "common/ui/animalview.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/GUSER06A.h"
#include "growth/ui/growthwindows.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "growth/ui/growthwindowset.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/linegraph.h"
#include "ui/listpane.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using test::GrowthWindows;

namespace {

// The text a list shows for `field` in row `row`.
QString cell(ui::ListPane& list, int row, FieldId field)
{
    const int column = list.member().columnOf(field);
    return list.model().data(list.model().index(row, column)).toString().trimmed();
}

ui::GraphWindow* openGraph()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* graph = dynamic_cast<ui::GraphWindow*>(w); graph && graph->isVisible()) return graph;
    return nullptr;
}

QMenu* rightClick(ui::ListPane& list)
{
    QTableView* table = list.browse().table();
    const QPoint at = list.model().rowCount() > 0 ? table->visualRect(list.model().index(0, 0)).center() : QPoint(5, 5);
    QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, at);
    const auto menus = table->findChildren<QMenu*>();
    return menus.isEmpty() ? nullptr : menus.back();
}

}  // namespace

class StatisticsListsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<ui::GraphWindow*>(w)) w->close();
    }

    // The lamb weighed at birth, at 100 days and at weaning: the gains of
    // each weighing in the list, the latest masses in the panel, and the
    // lamb's masses drawn between the rams' standards.
    void aLambWeighedThreeTimesShowsItsGainsAndItsGrowth()
    {
        GrowthWindows w("growthstory");
        AnimalFrame frame(w.host, growth::statisticsFrame(growth::growthStatisticsBrowse(), w.host.accessControl()),
                          GrowthWindows::kLamb);
        QVERIFY(frame.opened());
        frame.show();
        QCOMPARE(frame.windowTitle(), QStringLiteral("Update Growth Statistics for: L-02"));
        ui::ListPane& masses = frame.list(0);
        QCOMPARE(masses.model().rowCount(), 0);
        QVERIFY(!masses.editButton()->isEnabled());

        struct Weighing {
            int day;
            const char* category;
            const char* mass;
        };
        for (const Weighing weighing : {Weighing{0, "1", "4.2"}, Weighing{100, "0", "31.0"}, Weighing{120, "3", "36.0"}}) {
            bool shown = false;
            test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
                shown = true;
                form.activateWindow();
                QCOMPARE(form.windowTitle(), QStringLiteral("Add a Mass Record for: L-02"));
                GrowthWindows::type(form, form.editor(ADAWS::MEASDATE),
                                    GrowthWindows::dateText(GrowthWindows::born().addDays(weighing.day)));
                form.optionButton(ADAWS::WGHTYPE, QString::fromLatin1(weighing.category))->click();
                GrowthWindows::type(form, form.editor(ADAWS::WEIGHT), QString::fromLatin1(weighing.mass));
                if (weighing.day == 120) QVERIFY(test::screenshot(form, "massrecord.png"));
                form.okButton()->click();
            });
            masses.insertButton()->click();
            QVERIFY(shown);
        }
        QCOMPARE(masses.model().rowCount(), 3);
        // Newest first: the gain since the weighing before and since birth.
        QCOMPARE(cell(masses, 0, ADAWS::WEIGHT), QStringLiteral("36.0"));
        QCOMPARE(cell(masses, 0, ADAWS::ADG), QStringLiteral("250"));
        QCOMPARE(cell(masses, 0, ADAWS::ADA), QStringLiteral("265"));
        QCOMPARE(cell(masses, 1, ADAWS::ADG), QStringLiteral("268"));
        QCOMPARE(cell(masses, 1, ADAWS::ADA), QStringLiteral("268"));
        QCOMPARE(cell(masses, 2, ADAWS::WGHTYPE), QStringLiteral("1"));
        QCOMPARE(cell(masses, 2, ADAWS::ADG), QString());
        // After each form the whole panel is the lamb's anew: the previous
        // mass is the weighing before the newest, as the list has it.
        QCOMPARE(frame.panelField(QStringLiteral("Latest Mass .:"))->text(), QStringLiteral("36.0"));
        QCOMPARE(frame.panelField(QStringLiteral("Prev. Mass .:"))->text(), QStringLiteral("31.0"));
        QVERIFY(masses.editButton()->isEnabled());
        QVERIFY(test::screenshot(frame, "growthstatistics.png"));

        // A supervisor's menu on the masses: the graphs, then the views.
        GBL.CURRENTLEVEL = 3;
        QMenu* menu = rightClick(masses);
        QVERIFY(menu);
        const auto actions = menu->actions();
        QCOMPARE(actions[0]->text(), QStringLiteral("View Mass Growth Graph"));
        QCOMPARE(actions[1]->text(), QStringLiteral("View Lactation Based Mass Graph"));
        QVERIFY(actions[2]->isSeparator());
        QVERIFY(std::none_of(actions.begin(), actions.end(),
                             [](QAction* a) { return a->text() == QStringLiteral("View Growth Statistics"); }));
        // Another window hands another animal over meanwhile: the graph is the lamb's.
        GBL.ANIMNUMB = GrowthWindows::kEwe;
        actions[0]->trigger();
        QCoreApplication::processEvents();   // a menu's choice runs once its click has returned
        menu->close();
        ui::GraphWindow* graph = openGraph();
        QVERIFY(graph);
        QCOMPARE(graph->windowTitle(), QStringLiteral("Mass Growth Curve for: L-02"));
        const auto series = graph->graph(0)->chart()->series();
        QCOMPARE(series.size(), 3);
        auto* maximum = qobject_cast<QLineSeries*>(series[0]);
        auto* lamb = qobject_cast<QLineSeries*>(series[1]);
        auto* minimum = qobject_cast<QLineSeries*>(series[2]);
        QCOMPARE(lamb->name(), QStringLiteral("Animal's Mass"));
        // Born, 100 days (month 3) and 120 days (month 4).
        QCOMPARE(lamb->points(), QList<QPointF>({{0, 4.2}, {3, 31.0}, {4, 36.0}}));
        const auto at = [](QLineSeries* s, double x) {
            const auto points = s->points();
            const auto p = std::find_if(points.begin(), points.end(), [&](const QPointF& q) { return q.x() == x; });
            return p == points.end() ? -1.0 : p->y();
        };
        for (const double month : {3.0, 4.0}) {
            QVERIFY(at(minimum, month) > 0);
            QVERIFY(at(minimum, month) < at(lamb, month));
            QVERIFY(at(lamb, month) < at(maximum, month));
        }
        QVERIFY(test::screenshot(*graph, "growthgraph.png"));
    }

    // An animal gone from the flock takes no new record, though its records
    // are still deleted; below a supervisor's level the lists offer no menu.
    void aGoneAnimalTakesNoNewRecord()
    {
        GrowthWindows w("growthgone");
        w.animal(GrowthWindows::kEwe, [&](ADAMD::Record& r) { r.INHRDSTATUS = w.code("CANC", "002"); });
        auto n = w.ctx().access<ADGRW10A>();
        n->clear();
        n.rec().ANIMNUMB = GrowthWindows::kEwe;
        n.rec().EVALDATE = Date::today().addDays(-3);
        n.rec().DISCSCORE = 2;
        QCOMPARE(n->insert(), 0);
        AnimalFrame frame(w.host, growth::statisticsFrame(growth::parasiteStatisticsBrowse(), w.host.accessControl()),
                          GrowthWindows::kEwe);
        QVERIFY(frame.opened());
        frame.show();
        QCOMPARE(frame.listCount(), std::size_t{4});
        bool opened = false;
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            opened = true;
            form.reject();
        });
        frame.list(0).insertButton()->click();
        QVERIFY(!opened);
        QCOMPARE(w.lastText(), QStringLiteral("Only Animal's that is Alive can be measured"));
        QVERIFY(!rightClick(frame.list(0)));

        QCOMPARE(frame.list(0).model().rowCount(), 1);
        w.set.port.answer(Button::Yes);
        frame.list(0).deleteButton()->click();
        QVERIFY(!opened);
        QCOMPARE(frame.list(0).model().rowCount(), 0);
        QVERIFY(!frame.list(0).deleteButton()->isEnabled());
    }

    // The parasite browse's operators stand at the left of their columns,
    // but in the eye anaemia list, where they are centred.
    void theEyeAnaemiaOperatorIsCentred()
    {
        GrowthWindows w("parasiteoperators");
        w.addOperator(1, "JV", "");
        const auto score = [&]<class Table>(Table) {
            auto t = w.ctx().access<Table>();
            t->clear();
            t.rec().ANIMNUMB = GrowthWindows::kEwe;
            t.rec().EVALDATE = Date::today();
            t.rec().HOPRNUMB = 1;
            QCOMPARE(t->insert(), 0);
        };
        score(ADGRW10A{});
        score(ADGRW08A{});
        score(ADGRW11A{});
        score(ADGRW09A{});
        AnimalFrame frame(w.host, growth::statisticsFrame(growth::parasiteStatisticsBrowse(), w.host.accessControl()), GrowthWindows::kEwe);
        QVERIFY(frame.opened());
        QVERIFY(test::screenshot(frame, "parasitestatistics.png"));
        const Qt::Alignment expected[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft};
        for (std::size_t i = 0; i < 4; ++i) {
            ui::ListPane& list = frame.list(i);
            QCOMPARE(list.model().rowCount(), 1);
            const QModelIndex name = list.model().index(0, list.member().columnOf(GUHOP::HOPRNAME, 0));
            QCOMPARE(name.data().toString().trimmed(), QStringLiteral("Operator JV"));
            const auto align = name.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            QCOMPARE(align & Qt::AlignHorizontal_Mask, expected[i]);
        }
    }

    // The growth view, started for the lamb, shows the lamb's masses with a
    // gain of 0 as 0 and its remarks, and offers every user its graph.
    void theViewShowsTheAnimalItWasHanded()
    {
        GrowthWindows w("growthview");
        auto m = w.ctx().access<ADGRW01A>();
        m->clear();
        m.rec().ANIMNUMB = GrowthWindows::kLamb;
        m.rec().MEASDATE = GrowthWindows::born();
        m.rec().WEIGHT = Decimal::fromUnits(99999, 1);   // the field's most, shown whole
        *static_cast<std::string*>(ADGRW01A::decl().memoAddress(&m.rec(), 0)) = "Born a twin";
        QCOMPARE(m->insert(), 0);
        GBL.ANIMNUMB = GrowthWindows::kLamb;
        QVERIFY(w.host.startProcedure(QStringLiteral("ViewGrowthStatistics")));
        common::AnimalView* view = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = dynamic_cast<common::AnimalView*>(top)) view = v;
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("View Growth Statistics for: L-02"));
        QCOMPARE(view->listCount(), std::size_t{3});
        QCOMPARE(cell(view->list(0), 0, ADAWS::ADG), QStringLiteral("0"));
        QCOMPARE(cell(view->list(0), 0, ADAWS::WEIGHT), QStringLiteral("9999.9"));
        QCOMPARE(view->memoBox(0, MemoId{0})->toPlainText(), QStringLiteral("Born a twin"));
        QMenu* menu = rightClick(view->list(0));
        QVERIFY(menu);
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("View Mass Growth &Graph"));
        menu->close();
        QVERIFY(!rightClick(view->list(2)));
        QVERIFY(test::screenshot(*view, "growthview.png"));
        view->close();

        GBL.ANIMNUMB = 0;
        QVERIFY(!w.host.startProcedure(QStringLiteral("ViewGrowthStatistics")));
    }
};

VLK_QTEST_MAIN(StatisticsListsTest)
#include "statisticslists_test.moc"
