// The keyboard in the filter and option windows: every registered window,
// opened on the walked flock, and every window a press of its buttons opens
// (a report's compile and print windows, a batch's selection), is looked at
// for the filter windows it is or holds; in each, on each page, an option
// group with a choice made is one stop of Tab and of Shift+Tab, at its
// chosen choice: Tab comes to it from the control before the group, and
// from it either key leaves the group, where a group of six choices would
// otherwise take six presses to cross, the first of them on a choice
// nobody made, which Space would then make.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QtTest>

#include "main/ui/frame.h"
#include "main/ui/menuwalk.h"
#include "main/ui/program.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "ui/filterwindow.h"
#include "ui/optiongroup.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

using namespace vlk;

namespace {

// The filter windows `window` is or holds (a page laid into a browse).
QList<ui::FilterWindow*> filtersIn(QWidget& window)
{
    QList<ui::FilterWindow*> filters = window.findChildren<ui::FilterWindow*>();
    if (auto* own = dynamic_cast<ui::FilterWindow*>(&window)) filters.prepend(own);
    return filters;
}

// The control of the filter Tab stops at before `frame`: what the focus
// comes from as Tab enters the group; null when the group comes first.
QWidget* stopBefore(const ui::FilterWindow& filter, QWidget& frame, QAbstractButton& first)
{
    for (QWidget* at = first.previousInFocusChain(); at && at != &first; at = at->previousInFocusChain()) {
        if (!filter.isAncestorOf(at)) return nullptr;
        if (frame.isAncestorOf(at)) continue;
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible() && at->isEnabled()) return at;
    }
    return nullptr;
}

QString named(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return QLatin1Char('"') + b->text().trimmed() + QLatin1Char('"');
    return w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("nothing");
}

// What Tab and Shift+Tab do at every group in sight with a choice made that
// Tab may reach: Tab from the control before it comes to its chosen choice
// (as the window stands, none of its choices focused yet), and from the
// chosen choice either key leaves the group; what they do otherwise. The
// keys move the focus as the window's hooks do, checking no entry on the
// way; the groups tried are counted in `tried`.
QStringList stopsOf(ui::FilterWindow& filter, const QString& reached, int& tried)
{
    QStringList found;
    for (const ui::FilterBox& box : filter.definition().boxes)
        for (const ui::FilterLine& line : box.lines)
            for (const ui::FilterCell& cell : line) {
                if (cell.kind != ui::FilterCellKind::Options || cell.id < 0) continue;
                QWidget* frame = filter.control(cell.id);
                const QButtonGroup* group = ui::optionGroupOf(frame);
                QAbstractButton* chosen = group ? group->checkedButton() : nullptr;
                if (!chosen || !frame->isVisible() || !chosen->isEnabled() || group->buttons().size() < 2) continue;
                QWidget* before = stopBefore(filter, *frame, *group->buttons().front());
                if (!before) continue;
                // The keys go to the window the user works in (one standing
                // on its own the offscreen screen does not keep active).
                QApplication::setActiveWindow(filter.window());
                test::settle();
                if (QApplication::activeWindow() != filter.window()) continue;
                ++tried;
                const QString where = reached + QStringLiteral(" > ") + cell.text.trimmed() + QStringLiteral(": ");
                const auto press = [&](QWidget* from, Qt::Key key) {
                    QWidget* now = nullptr;
                    filter.quietly([&] {
                        from->setFocus(Qt::OtherFocusReason);
                        QTest::keyClick(from, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                        now = QApplication::focusWidget();
                    });
                    return now;
                };
                if (QWidget* now = press(before, Qt::Key_Tab); now != chosen)
                    found << where + QStringLiteral("Tab from ") + named(before) + QStringLiteral(" comes to ") + named(now) +
                                 QStringLiteral(", not the chosen ") + named(chosen);
                for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
                    if (QWidget* now = press(chosen, key); now && frame->isAncestorOf(now))
                        found << where + (key == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab")) +
                                     QStringLiteral(" from the chosen choice stays in the group, on ") + named(now);
                filter.focus(cell.id);
            }
    return found;
}

}  // namespace

class FilterKeysTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void init() { test::registerTheProgramsWindows(); }

    void anOptionGroupIsOneStopOfTabInEveryFilterWindow()
    {
        test::StartedRun started;
        main::Frame frame(*started.run, started.port);
        QVERIFY(test::shownOnTheWalkedFlock(frame));
        QStringList found;
        int tried = 0;
        test::WindowWalk::Hooks hooks;
        // The registered window's own buttons: a report's compile, a batch's selection.
        hooks.goesInto = [](int presses) { return presses <= 1; };
        QSet<const QWidget*> opened;
        int opening = 0;
        hooks.look = [&](QWidget& window, const QString& reached) {
            // As it opened (its first page looked at first): the keys on a
            // control of its own that Tab reaches, where the first key typed
            // went nowhere, or to a choice nobody made.
            auto* own = dynamic_cast<ui::FilterWindow*>(&window);
            // One at its work as it opens (a compile that starts at once,
            // its run button hidden) keeps the keys off its controls.
            if (own && !own->definition().embedded && !own->definition().runsOnOpening && !own->runButton()->isHidden() &&
                !opened.contains(own)) {
                opened.insert(own);
                ++opening;
                QWidget* focus = own->focusWidget();
                if (!focus || !(focus->focusPolicy() & Qt::TabFocus) || !focus->isEnabled())
                    found << reached + QStringLiteral(": opens with the keys on ") +
                                 (focus ? named(focus) + QStringLiteral(", which Tab does not reach") : QStringLiteral("none of its controls"));
            }
            for (ui::FilterWindow* filter : filtersIn(window)) found << stopsOf(*filter, reached, tried);
        };
        test::WindowWalk walk(started.port, hooks, &frame);
        const QString unclosed = test::walkTheRegisteredWindows(frame, walk);
        QVERIFY2(unclosed.isEmpty(), qPrintable(unclosed + QStringLiteral(" would not close")));
        found.removeDuplicates();
        for (const QString& f : found) qWarning("%s", qPrintable(f));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + QStringLiteral(" found (above)")));
        // The report options and the batches' selections among them.
        QVERIFY2(tried > 20, qPrintable(QStringLiteral("only %1 option groups tried").arg(tried)));
        qInfo("%d option groups tried, %d windows opened", tried, opening);
    }
};

VLK_QTEST_MAIN(FilterKeysTest)
#include "filterkeys_test.moc"
