// Every window of the menu keeps its place: moved and sized in the frame,
// closed and opened again, it comes back where and as large as it was left,
// its list's columns as wide as they were left (wider only as far as its
// lists then need to show their columns whole); a place saved outside the
// frame or larger than it (another screen, a larger frame) comes back whole
// inside the frame's area. A window of its own comes back whole on its
// screen, title bar and borders included, wherever its place was saved.
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <algorithm>

#include "main/ui/frame.h"
#include "main/ui/program.h"
#include "ui/procedurewindow.h"
#include "runtime/windowsettings.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "ui/browseview.h"
#include "ui/procedureregistry.h"

using namespace vlk;
using namespace vlk::main;

namespace {

QString placeOf(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The first list shown in the window whose first column the user may widen.
QTableView* widenedList(QWidget& window)
{
    for (ui::BrowseView* view : window.findChildren<ui::BrowseView*>()) {
        QTableView* table = view->table();
        if (!table->isVisible()) continue;
        const QHeaderView& header = *table->horizontalHeader();
        if (header.count() > 1 && !table->isColumnHidden(0) && header.sectionResizeMode(0) == QHeaderView::Interactive)
            return table;
    }
    return nullptr;
}

// Whether `child`, back at `back` where it was left at `kept`, only grew
// wider, within `area`, for the columns of its lists: its top and height
// kept, and either every list it shows whole or the child as wide as the area.
bool grewForItsLists(const QMdiSubWindow& child, const QRect& kept, const QRect& back, const QRect& area)
{
    if (back.top() != kept.top() || back.height() != kept.height() || back.width() <= kept.width() ||
        back.left() > kept.left() || !area.contains(back))
        return false;
    if (back.width() >= area.width()) return true;
    for (const ui::BrowseView* view : child.findChildren<ui::BrowseView*>())
        if (view->table()->isVisible() && view->table()->horizontalScrollBar()->maximum() > 0) return false;
    return true;
}

// Closes the window's frame child and lets it go.
void closeChild(QMdiSubWindow* child)
{
    QPointer<QMdiSubWindow> closing(child);
    child->close();
    vlk::test::settle();
    QTRY_VERIFY(closing.isNull());
}

// Opens the windows of the registry as windows of their own, as a host
// other than the frame does, on the frame's data and user.
class OwnWindowsHost : public ui::ProcedureHost {
public:
    explicit OwnWindowsHost(Frame& frame) : frame_(frame) {}
    DataContext& context() override { return frame_.context(); }
    UserPort& port() override { return frame_.port(); }
    QWidget* hostWidget() override { return &frame_; }
    AccessControl* accessControl() override { return frame_.accessControl(); }
    std::filesystem::path windowSettingsFile() const override { return frame_.windowSettingsFile(); }

private:
    Frame& frame_;
};

// The windows of their own shown now but the frame.
QList<QWidget*> ownWindowsShown(const QWidget& frame)
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &frame && w->isVisible() && w->isWindow()) shown << w;
    return shown;
}

}  // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { test::registerTheProgramsWindows(); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void everyWindowComesBackWhereAndAsLargeAsItWasLeft()
    {
        test::ShownFrame menu;
        Frame& frame = menu.frame;
        QVERIFY(!frame.windowSettingsFile().empty());
        QStringList moved, lost, outside;
        int placed = 0, widened = 0;
        for (const QString& name : test::menuChildren(frame)) {
            if (!frame.closeChildren()) QFAIL("a window of the frame stays open");
            ui::setModalDriver([](QDialog&) {});
            QPointer<QWidget> window = test::openItem(frame, menu.started.port, name);
            if (!window) continue;
            QMdiSubWindow* child = frame.children(name).value(0);
            const QRect area = frame.mdiArea()->viewport()->rect();
            // Moved from where it opened and made smaller, as far as its controls allow.
            const QSize size = QSize(child->width() - 37, child->height() - 23).expandedTo(child->minimumSize());
            const QRect left(QPoint(std::clamp(area.width() - size.width() - 29, 0, 41),
                                    std::clamp(area.height() - size.height() - 13, 0, 17)),
                             size);
            child->setGeometry(left);
            test::settle();
            QTableView* list = widenedList(*window);
            int columnLeft = 0;
            if (list) {
                columnLeft = list->columnWidth(0) + 53;
                list->horizontalHeader()->resizeSection(0, columnLeft);
            }
            const QRect kept = child->geometry();
            closeChild(child);

            window = test::openItem(frame, menu.started.port, name);
            if (!window) {
                lost << name + QStringLiteral(": no window the second time");
                continue;
            }
            child = frame.children(name).value(0);
            ++placed;
            if (child->geometry() != kept && !grewForItsLists(*child, kept, child->geometry(), area))
                moved << name + QStringLiteral(" left at ") + placeOf(kept) + QStringLiteral(", back at ") +
                             placeOf(child->geometry());
            if (list) {
                ++widened;
                QTableView* again = widenedList(*window);
                if (!again || again->columnWidth(0) != columnLeft)
                    lost << name + QStringLiteral(": first column left %1 wide, back %2 wide")
                                       .arg(columnLeft)
                                       .arg(again ? again->columnWidth(0) : -1);
            }
            closeChild(child);

            // Saved beyond the frame's area and larger than the screen.
            QVERIFY(writeWindowPlacement(frame.windowSettingsFile(), name.toStdString(),
                                         {false, false, 2400, 1700, 3000, 2000}));
            window = test::openItem(frame, menu.started.port, name);
            if (!window) continue;
            child = frame.children(name).value(0);
            if (!area.contains(child->geometry()))
                outside << name + QStringLiteral(" at ") + placeOf(child->geometry()) + QStringLiteral(" in ") +
                               placeOf(area);
            closeChild(child);
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral(";\n"))));
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral(";\n"))));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(";\n"))));
        QVERIFY2(placed > 60, qPrintable(QStringLiteral("only %1 windows placed").arg(placed)));
        QVERIFY2(widened > 20, qPrintable(QStringLiteral("only %1 lists widened").arg(widened)));
    }

    // A place saved with the title bar above the screen (a window grown to
    // the screen's width and moved to its corner before it was framed), off
    // its edges, on a screen no longer there or larger than the screen brings
    // the window back whole within the screen's available area.
    void aWindowOfItsOwnComesBackWholeOnItsScreen()
    {
        test::ShownFrame menu;
        Frame& frame = menu.frame;
        OwnWindowsHost host(frame);
        const struct {
            const char* what;
            WindowPlacement place;
        } cases[] = {
            {"title bar above the screen", {false, false, -1, -20, 1366, 700}},
            {"off the right and bottom", {false, false, 900, 500, 700, 400}},
            {"on a screen no longer there", {false, false, 3000, 2000, 600, 400}},
            {"larger than the screen", {false, false, 0, 0, 3000, 2000}},
        };
        QStringList outside;
        int placed = 0;
        for (const QString& name : ui::ProcedureRegistry::instance().windows()) {
            if (test::itemsThatLeaveTheProgram().contains(name)) continue;
            for (const auto& c : cases) {
                QVERIFY(writeWindowPlacement(frame.windowSettingsFile(), name.toStdString(), c.place));
                ui::setModalDriver([](QDialog&) {});
                menu.started.port.clear();
                for (int i = 0; i < 12; ++i) menu.started.port.answer(Button::No);
                const QList<QWidget*> before = ownWindowsShown(frame);
                if (!host.startProcedure(name)) break;
                test::settle();
                QPointer<QWidget> window;
                for (QWidget* w : ownWindowsShown(frame))
                    if (!before.contains(w)) window = w;
                if (!window) break;
                ++placed;
                const QRect room = window->screen()->availableGeometry();
                // The window system frames a window some moments after it is shown.
                if (!QTest::qWaitFor([&] { return !window || room.contains(window->frameGeometry()); }, 1000))
                    outside << name + QStringLiteral(" saved %1: at ").arg(QLatin1String(c.what)) +
                                   placeOf(window->frameGeometry()) + QStringLiteral(" on ") + placeOf(room);
                if (window) window->close();
                test::settle();
                delete window.data();
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(";\n"))));
        QVERIFY2(placed > 200, qPrintable(QStringLiteral("only %1 windows placed").arg(placed)));
    }
};

VLK_QTEST_MAIN(WindowPlacesTest)
#include "windowplaces_test.moc"
