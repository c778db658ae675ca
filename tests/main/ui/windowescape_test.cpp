// Escape leaves the window it is pressed in, from anywhere in it: every
// window of the menu, opened in the frame beside another window, on each of
// its tabs (laid-in pages included), with the focus on the tab bar just
// clicked and in the tab's first control, letters typed into it. That window
// closes, checking, telling and opening nothing; the frame and the other
// window stay.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <cstdint>

#include "main/ui/frame.h"
#include "main/ui/program.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

using namespace vlk;
using namespace vlk::main;

namespace {

// Where Escape is pressed: on tab `tab` of the window's `tabs`-th tab widget
// (-1: a window without tabs), just after its tab was clicked (the focus
// where the click left it), with the focus then on the tab bar, or in the
// tab's first control.
enum class Focus { AsClicked, OnBar, InPage };
struct EscapePlace {
    int tabs = -1;
    int tab = -1;
    Focus focus = Focus::InPage;
};

QList<EscapePlace> escapePlaces(QWidget& window)
{
    const QList<QTabWidget*> sheets = window.findChildren<QTabWidget*>();
    QList<EscapePlace> places;
    for (int s = 0; s < sheets.size(); ++s)
        for (int t = 0; t < sheets[s]->count(); ++t) 
            for (Focus focus : {Focus::AsClicked, Focus::OnBar, Focus::InPage}) places << EscapePlace{s, t, focus};
    if (places.isEmpty()) places << EscapePlace{};
    return places;
}

// The control of `page` the user clicks into first: its first entry, or
// else the first control that takes the focus.
QWidget* firstControl(QWidget& page)
{
    for (QLineEdit* entry : test::typedEntries(page))
        if (entry->isVisible()) return entry;
    for (QWidget* w : page.findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) && !qobject_cast<QTabBar*>(w) &&
            !qobject_cast<QAbstractButton*>(w))
            return w;
    return nullptr;
}

// Brings the place to the front and puts the focus there; its description.
QString goTo(QWidget& window, const EscapePlace& place)
{
    if (place.tabs < 0) {
        if (QWidget* control = firstControl(window)) {
            QTest::mouseClick(control, Qt::LeftButton);
            if (qobject_cast<QLineEdit*>(control)) QTest::keyClicks(control, QStringLiteral("ab"));
        }
        test::settle();
        return QStringLiteral("its first control");
    }
    QTabWidget* sheet = window.findChildren<QTabWidget*>().at(place.tabs);
    test::bringForward(*sheet);
    test::settle();
    QTabBar* bar = sheet->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(place.tab).center());
    test::settle();
    const QString tab = sheet->tabText(place.tab).remove(QLatin1Char('&'));
    if (place.focus == Focus::AsClicked) return QStringLiteral("\"%1\" just clicked").arg(tab);
    if (place.focus == Focus::OnBar) {
        bar->setFocus(Qt::MouseFocusReason);
        test::settle();
        return QStringLiteral("the tab bar of \"%1\"").arg(tab);
    }
    QWidget* control = firstControl(*sheet->widget(place.tab));
    if (!control) return QStringLiteral("\"%1\", which has no control").arg(tab);
    QTest::mouseClick(control, Qt::LeftButton);
    // Letters typed in, which most entries refuse: Escape checks nothing.
    if (qobject_cast<QLineEdit*>(control)) QTest::keyClicks(control, QStringLiteral("ab"));
    test::settle();
    return QStringLiteral("the first control of \"%1\"").arg(tab);
}

}  // namespace

class WindowEscapeTest : public QObject {
    Q_OBJECT

private slots:
    void init() { test::registerTheProgramsWindows(); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void escapeLeavesTheWindowItIsPressedInOnly()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        QStringList stayed, wentFurther, said;
        int pressed = 0;
        for (const QString& name : test::menuChildren(frame)) {
            for (int k = 0;; ++k) {
                QPointer<QMdiSubWindow> elsewhere = test::openElsewhere(frame);
                ui::setModalDriver([](QDialog&) {});   // whatever opens as the window does is cancelled
                QPointer<QWidget> window = test::openItem(frame, started.port, name);
                if (!window) break;
                const QList<EscapePlace> places = escapePlaces(*window);
                if (k >= places.size()) break;
                test::workIn(frame);
                const QString where = name + QStringLiteral(", ") + goTo(*window, places[k]);
                if (!window) continue;
                QPointer<QMdiSubWindow> child = frame.children(name).value(0);
                // The key goes where the focus is, to the active window when no control has it.
                QWidget* focus = QApplication::focusWidget();
                if (!focus) focus = QApplication::activeWindow();
                started.port.clear();
                const std::uint64_t modals = ui::modalsRun();
                ui::setModalDriver([&](QDialog& dialog) { said << where + QStringLiteral(": opened ") + dialog.windowTitle(); });
                ++pressed;
                QTest::keyClick(focus, Qt::Key_Escape);
                // The window goes first, the frame's child that held it after.
                test::settle();
                test::settle();
                for (const ScriptedUserPort::Entry& e : started.port.entries())
                    if (e.kind == ScriptedUserPort::Kind::Message)
                        said << where + QStringLiteral(": told \"") + QString::fromStdString(e.text) + QLatin1Char('"');
                if (ui::modalsRun() != modals && said.isEmpty()) said << where + QStringLiteral(": a window opened");
                if (child && child->isVisible()) stayed << where;
                if (!frame.isVisible() || !elsewhere || !elsewhere->isVisible()) {
                    wentFurther << where;
                    frame.show();
                    test::workIn(frame);
                }
            }
        }
        QVERIFY2(wentFurther.isEmpty(),
                 qPrintable(QStringLiteral("Escape closed the frame or another window: ") + wentFurther.join(QStringLiteral("; "))));
        QVERIFY2(stayed.isEmpty(), qPrintable(QStringLiteral("Escape left the window open: ") + stayed.join(QStringLiteral("; "))));
        QVERIFY2(said.isEmpty(), qPrintable(QStringLiteral("Escape was not silent: ") + said.join(QStringLiteral("; "))));
        QVERIFY2(pressed > 100, qPrintable(QStringLiteral("Escape pressed in only %1 places").arg(pressed)));
    }
};

VLK_QTEST_MAIN(WindowEscapeTest)
#include "windowescape_test.moc"
