// The kit's throw-away popup menus: an action chosen from one runs once the
// menu's own mouse event has returned, so that a window it starts may wait in
// an event loop of its own (a list read under a progress bar, a question)
// without the closed menu being deleted under that event; and it runs not at
// all when the list the menu belonged to is gone by then.
#include "ui/popupmenu.h"

#include "support/qtransactionguard.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

class PopupMenuTest : public QObject {
    Q_OBJECT

    struct Chosen {
        bool clicking = false;
        bool ran = false;
        bool ranInTheClick = false;
    };

    // A menu over `list` with one action that, chosen, waits as a window may.
    static QAction* viewAction(QWidget& list, Chosen& chosen)
    {
        auto* menu = new QMenu(&list);
        QAction* view = menu->addAction(QStringLiteral("Progeny Information"));
        vlk::ui::onChosen(view, [&chosen] {
            chosen.ran = true;
            chosen.ranInTheClick = chosen.clicking;
            QEventLoop wait;
            QTimer::singleShot(20, &wait, &QEventLoop::quit);
            wait.exec();
        });
        vlk::ui::popUpOnce(menu, list.mapToGlobal(QPoint(10, 10)));
        return view;
    }

    static void choose(QAction* action, Chosen& chosen)
    {
        auto* menu = qobject_cast<QMenu*>(action->parent());
        QVERIFY(menu && QTest::qWaitForWindowExposed(menu));
        chosen.clicking = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        chosen.clicking = false;
    }

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void aChosenActionRunsOnceTheMenusEventHasReturned()
    {
        QWidget list;
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        Chosen chosen;
        QAction* view = viewAction(list, chosen);
        QPointer<QObject> menu = view->parent();
        choose(view, chosen);
        QTRY_VERIFY(chosen.ran);
        QVERIFY(!chosen.ranInTheClick);
        // Closed, the menu goes.
        QTRY_VERIFY(!menu);
    }

    void nothingRunsWhenItsListIsGoneFirst()
    {
        auto list = std::make_unique<QWidget>();
        list->resize(300, 200);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        Chosen chosen;
        choose(viewAction(*list, chosen), chosen);
        list.reset();
        QTest::qWait(50);
        QVERIFY(!chosen.ran);
    }
};

VLK_QTEST_MAIN(PopupMenuTest)
#include "popupmenu_test.moc"
