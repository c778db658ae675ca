// The frame: a child's own access keys win over the frame's menu bar, and
// its children closed all at once.
#include "ui/mainframe.h"

#include "runtime/windowsettings.h"
#include "support/askingwindow.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using vlk::ui::MainFrame;

namespace {

// A frame shown with a window-settings file of its own.
struct SavingFrame {
    vlk::test::TempDir dir{"mainframe"};
    MainFrame frame;
    SavingFrame()
    {
        frame.setWindowSettingsFile(dir.path() / "TWB_VLK_001.INI");
        frame.resize(900, 700);
        frame.show();
    }
    // The place saved for a procedure; null when none was.
    QRect placeOf(std::string_view procedure) const
    {
        const auto place = vlk::readWindowPlacement(frame.windowSettingsFile(), procedure);
        return place ? QRect(place->x, place->y, place->width, place->height) : QRect();
    }
};

}  // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // Alt+B in a child with a "&B..." control reaches that control, not the
    // frame's "&Batch" menu; where the child has no such key, the menu opens.
    void aChildsAccessKeyWinsOverTheMenuBar_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("button") << "button";
        QTest::newRow("label with a buddy") << "label";
        QTest::newRow("tab") << "tab";
        QTest::newRow("none") << "none";
    }
    void aChildsAccessKeyWinsOverTheMenuBar()
    {
        QFETCH(QString, control);
        MainFrame frame;
        QMenu* batch = frame.menuBar()->addMenu(QStringLiteral("&Batch"));
        batch->addAction(QStringLiteral("Update P&D Results"));
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));

        auto* window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        auto* entry = new QLineEdit(window);
        auto* destination = new QLineEdit(window);
        auto* button = new QPushButton(control == u"button" ? QStringLiteral("&Backup") : QStringLiteral("Cancel"));
        auto* label = new QLabel(control == u"label" ? QStringLiteral("&Backup Folder .:") : QStringLiteral("Folder"));
        label->setBuddy(destination);
        auto* tabs = new QTabWidget(window);
        tabs->addTab(new QWidget, QStringLiteral("&General"));
        tabs->addTab(new QWidget, control == u"tab" ? QStringLiteral("&Backup") : QStringLiteral("Other"));
        for (QWidget* w : {static_cast<QWidget*>(entry), static_cast<QWidget*>(label),
                           static_cast<QWidget*>(destination), static_cast<QWidget*>(tabs),
                           static_cast<QWidget*>(button)})
            layout->addWidget(w);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        frame.openChild(window, QStringLiteral("CreateVLKSBackup"));
        entry->setFocus();
        QTRY_VERIFY(entry->hasFocus());

        QTest::keyClick(entry, Qt::Key_B, Qt::AltModifier);
        if (control == u"button") QTRY_COMPARE(clicks, 1);
        if (control == u"label") QTRY_VERIFY(destination->hasFocus());
        if (control == u"tab") QTRY_COMPARE(tabs->currentIndex(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(batch->isVisible(), control == u"none");
        batch->close();
        // The menu bar is itself again for the next key.
        QTRY_VERIFY(frame.menuBar()->isEnabled());
    }

    // Enter on the button the focus is on presses it, as Space does, where
    // the window keeps its buttons from Enter pressed elsewhere; Enter in an
    // entry presses none, and a greyed button stays unpressed.
    void enterPressesTheButtonTheFocusIsOn()
    {
        MainFrame frame;
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        auto* window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        auto* entry = new QLineEdit(window);
        auto* post = new QPushButton(QStringLiteral("&Post"), window);
        auto* greyed = new QPushButton(QStringLiteral("Print"), window);
        for (QWidget* w : {static_cast<QWidget*>(entry), static_cast<QWidget*>(post), static_cast<QWidget*>(greyed)})
            layout->addWidget(w);
        post->setAutoDefault(false);
        greyed->setAutoDefault(false);
        int posted = 0, printed = 0;
        connect(post, &QPushButton::clicked, this, [&posted] { ++posted; });
        connect(greyed, &QPushButton::clicked, this, [&printed] { ++printed; });
        frame.openChild(window, QStringLiteral("BatchUpdateWhereIsAnimal"));

        entry->setFocus();
        QTRY_VERIFY(entry->hasFocus());
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(posted, 0);
        post->setFocus();
        QTRY_VERIFY(post->hasFocus());
        QTest::keyClick(post, Qt::Key_Return);
        QCOMPARE(posted, 1);
        QTest::keyClick(post, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(posted, 2);
        greyed->setFocus();
        QTRY_VERIFY(greyed->hasFocus());
        greyed->setEnabled(false);
        QTest::keyClick(greyed, Qt::Key_Return);
        QCOMPARE(printed, 0);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the tabs the focus is
    // in, in a child and in a dialog it opened alike, the frame's other
    // child left where it stands; outside any tabs Ctrl+Tab still goes to
    // the next child.
    void ctrlTabTurnsThePagesOfTheTabsTheFocusIsIn()
    {
        MainFrame frame;
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        const auto tabbed = [](QWidget* parent) {
            auto* tabs = new QTabWidget(parent);
            for (const char* page : {"&General", "&Status", "&Numbers"}) {
                auto* p = new QWidget;
                (new QVBoxLayout(p))->addWidget(new QLineEdit(p));
                tabs->addTab(p, QString::fromLatin1(page));
            }
            return tabs;
        };
        auto* other = new QLineEdit;
        frame.openChild(other, QStringLiteral("BrwFlocks"));
        auto* window = new QWidget;
        QTabWidget* childTabs = tabbed(window);
        (new QVBoxLayout(window))->addWidget(childTabs);
        QMdiSubWindow* child = frame.openChild(window, QStringLiteral("BrwMasterAnimalRecords"));
        frame.mdiArea()->setActiveSubWindow(child);

        QDialog dialog(window);
        QTabWidget* dialogTabs = tabbed(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(dialogTabs);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (QTabWidget* tabs : {dialogTabs, childTabs}) {
            if (tabs == childTabs) {
                dialog.hide();
                QApplication::setActiveWindow(&frame);
                frame.mdiArea()->setActiveSubWindow(child);
            }
            QWidget* entry = tabs->widget(0)->findChild<QLineEdit*>();
            entry->setFocus();
            QTRY_VERIFY(entry->hasFocus());
            QTest::keyClick(entry, Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(tabs->currentIndex(), 1);
            QCOMPARE(QApplication::focusWidget(), tabs->widget(1)->findChild<QLineEdit*>());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(tabs->currentIndex(), 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(tabs->currentIndex(), 2);
            QCOMPARE(frame.mdiArea()->activeSubWindow(), child);
        }
    }

    // Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous child, from
    // tabs where Ctrl+Tab turns the pages as well; a dialog open over the
    // frame keeps the key.
    void ctrlF6GoesToTheNextChild()
    {
        MainFrame frame;
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QList<QMdiSubWindow*> children;
        QList<QLineEdit*> entries;
        for (const char* procedure : {"BrwFlocks", "BrwBreedingGroups", "BrwMasterAnimalRecords"}) {
            auto* tabs = new QTabWidget;
            auto* page = new QWidget;
            entries << new QLineEdit(page);
            (new QVBoxLayout(page))->addWidget(entries.back());
            tabs->addTab(page, QStringLiteral("&General"));
            tabs->addTab(new QWidget, QStringLiteral("&Status"));
            children << frame.openChild(tabs, QString::fromLatin1(procedure));
        }
        frame.mdiArea()->setActiveSubWindow(children[0]);
        entries[0]->setFocus();
        QTRY_VERIFY(entries[0]->hasFocus());
        QTest::keyClick(entries[0], Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), children[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), children[2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), children[1]);

        QDialog dialog(children[1]->widget());
        auto* inDialog = new QLineEdit(&dialog);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        inDialog->setFocus();
        QTest::keyClick(inDialog, Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), children[1]);
    }

    // A child that closes hands the frame back to the child used before it:
    // a graph opened from a browse returns to that browse, not to the list
    // the browse was started from.
    void closingAChildReturnsToTheOneUsedBefore()
    {
        MainFrame frame;
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QMdiSubWindow* list = frame.openChild(new QLineEdit, QStringLiteral("BrwInFlockFemaleRecords"));
        QMdiSubWindow* browse = frame.openChild(new QLineEdit, QStringLiteral("BrwGrowthStats"));
        QMdiSubWindow* other = frame.openChild(new QLineEdit, QStringLiteral("BrwMasterAnimalRecords"));
        frame.mdiArea()->setActiveSubWindow(browse);
        QMdiSubWindow* graph = frame.openChild(new QLineEdit, QStringLiteral("ViewMassGrowthGraph"));
        QTRY_COMPARE(frame.mdiArea()->activeSubWindow(), graph);
        graph->close();
        QTRY_COMPARE(frame.mdiArea()->activeSubWindow(), browse);
        browse->close();
        QTRY_COMPARE(frame.mdiArea()->activeSubWindow(), other);
        QVERIFY(list->isVisible());
    }

    // Every child closes as its own Close would and is gone at once; one
    // that stays open keeps itself and the children after it.
    void closingEveryChild()
    {
        MainFrame frame;
        frame.show();
        QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
        auto* asking = new vlk::test::AskingWindow;
        QPointer<QWidget> kept = asking;
        QPointer<QWidget> last = new QLabel(QStringLiteral("last"));
        frame.openChild(first, QStringLiteral("BrwFlocks"));
        frame.openChild(asking, QStringLiteral("BrwBreedingGroups"));
        frame.openChild(last, QStringLiteral("BrwMasterAnimalRecords"));

        QVERIFY(!frame.closeChildren());
        QVERIFY(!first);
        QVERIFY(kept && kept->isVisible());
        QVERIFY(last && last->isVisible());

        asking->refuse = false;
        QVERIFY(frame.closeChildren());
        QVERIFY(!kept && !last);
        QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    }

    // Closing the frame closes its children first, each keeping the place
    // it was left at for the next run; one that stays open keeps the frame
    // open, and one that stays only while its work stops is followed by the
    // frame as it goes.
    void closingTheFrameClosesItsChildrenFirst()
    {
        SavingFrame saving;
        MainFrame& frame = saving.frame;
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QPointer<QWidget> left = new QLabel(QStringLiteral("left open"));
        QMdiSubWindow* child = frame.openChild(left, QStringLiteral("BrwFlockOperators"));
        child->setGeometry(QRect(61, 43, 320, 210));
        auto* asking = new vlk::test::AskingWindow;
        QPointer<QWidget> kept = asking;
        frame.openChild(asking, QStringLiteral("BrwBreedingGroups"));

        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        QTRY_VERIFY(!left);
        QVERIFY(kept && kept->isVisible());
        QCOMPARE(saving.placeOf("BrwFlockOperators"), QRect(61, 43, 320, 210));
        // Refused, the frame does not follow the child closed later.
        asking->refuse = false;
        asking->close();
        QTest::qWait(50);
        QVERIFY(frame.isVisible());

        auto* stopping = new vlk::test::AskingWindow;
        QPointer<QWidget> last = stopping;
        frame.openChild(stopping, QStringLiteral("BrwBreedingGroups"));
        stopping->setProperty(vlk::ui::ClosesOnceItsWorkStops, true);
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        stopping->refuse = false;
        stopping->close();
        QTRY_VERIFY(!frame.isVisible());
        QTRY_VERIFY(!last);
    }

    // A child closed minimised or maximised keeps the place and size it had
    // before: opened again it comes back so, and restored it stands there.
    void aChildLeftMinimisedOrMaximisedKeepsItsPlace_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimised") << true;
        QTest::newRow("maximised") << false;
    }
    void aChildLeftMinimisedOrMaximisedKeepsItsPlace()
    {
        QFETCH(bool, minimised);
        SavingFrame saving;
        MainFrame& frame = saving.frame;
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QRect left(61, 43, 320, 210);
        for (int run = 0; run < 2; ++run) {
            QMdiSubWindow* child = frame.openChild(new QLabel(QStringLiteral("list")), QStringLiteral("BrwFlocks"));
            if (run == 0) {
                child->setGeometry(left);
                QCoreApplication::processEvents();
                minimised ? child->showMinimized() : child->showMaximized();
                QCoreApplication::processEvents();
            } else {
                QCOMPARE(minimised ? child->isMinimized() : child->isMaximized(), true);
                child->showNormal();
                QCoreApplication::processEvents();
                QCOMPARE(child->geometry(), left);
            }
            QPointer<QMdiSubWindow> closing(child);
            child->close();
            QTRY_VERIFY(!closing);
            QCOMPARE(saving.placeOf("BrwFlocks"), left);
        }
    }

    // Asked to close while a window waits in a loop of its own (its dialog,
    // its work), the frame leaves the children alone until the wait is over,
    // and then closes.
    void closingTheFrameWaitsForAWindowsOwnLoop()
    {
        MainFrame frame;
        frame.show();
        QPointer<QWidget> waiting = new QLabel(QStringLiteral("waiting"));
        frame.openChild(waiting, QStringLiteral("BrwFlockOperators"));
        // One whose work runs is asked to stop it.
        auto* working = new vlk::test::AskingWindow;
        QPointer<QWidget> stopped = working;
        frame.openChild(working, QStringLiteral("BrwBreedingGroups"));
        working->setProperty(vlk::ui::WorkRunning, true);
        working->refuse = false;
        bool keptWhileWaiting = false;
        QEventLoop outer;
        QTimer::singleShot(0, &outer, [&] {
            QEventLoop wait;
            QTimer::singleShot(0, &wait, [&] {
                frame.close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                keptWhileWaiting = waiting && waiting->isVisible() && frame.isVisible() && !stopped;
                wait.quit();
            });
            wait.exec();
            outer.quit();
        });
        outer.exec();
        QVERIFY(keptWhileWaiting);
        QTRY_VERIFY(!frame.isVisible());
        QTRY_VERIFY(!waiting);
    }
};

VLK_QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
