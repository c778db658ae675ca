// Leaving a filter writes nothing, and a run never acts on an entry whose
// lookup was cancelled. Leaving: on the program's first data set, new and
// without a flock, every registered window is opened and each of its buttons
// that may open a window pressed (the menu walk's presses, one level deep);
// each filter window that opens so, or as the window itself, is left at once,
// in turn by its Cancel, its title bar's close and Escape. The data set and
// the program folder's tables hold the same counts of changes afterwards:
// what the windows write while they stand (their lists' rows) goes to the
// run's work tables.
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QtTest>

#include <array>
#include <cstdint>

#include "main/ui/frame.h"
#include "main/ui/menuwalk.h"
#include "main/ui/program.h"
#include "runtime/datacontext.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "support/storedchanges.h"
#include "runtime/picture.h"
#include "ui/filterwindow.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

using namespace vlk;

namespace {

enum class LeftBy { Cancel, TitleBar, Escape };
constexpr std::array<LeftBy, 3> kLeavings{LeftBy::Cancel, LeftBy::TitleBar, LeftBy::Escape};

QString leavingName(LeftBy by)
{
    switch (by) {
    case LeftBy::Cancel: return QStringLiteral("Cancel");
    case LeftBy::TitleBar: return QStringLiteral("its title bar");
    case LeftBy::Escape: break;
    }
    return QStringLiteral("Escape");
}

// Leaves the filter window as the user does, checking nothing first: by
// Escape where it shows no Cancel (a choice that must be made); how it was left.
LeftBy leaveFilter(ui::FilterWindow& filter, LeftBy by)
{
    QAbstractButton* cancel = filter.cancelButton();
    if (by == LeftBy::Cancel && !(cancel && cancel->isVisible())) by = LeftBy::Escape;
    switch (by) {
    case LeftBy::Cancel: QTest::mouseClick(cancel, Qt::LeftButton); break;
    case LeftBy::TitleBar:
        if (auto* child = qobject_cast<QMdiSubWindow*>(filter.parentWidget())) child->close();
        else filter.close();
        break;
    case LeftBy::Escape: {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && filter.isAncestorOf(focus) ? focus : &filter, Qt::Key_Escape);
        break;
    }
    }
    test::settle();
    return by;
}

// The program's frame on its first data set, shown at the size the user
// works at, and the count of the changes its databases hold.
struct ShownFrame {
    test::StartedRun started;
    main::Frame frame{*started.run, started.port};
    const test::StoredChanges storedChanges{frame.context().db()};
    ShownFrame()
    {
        frame.resize(1366, 768 - 19);
        frame.show();
    }
};

}  // namespace

class FilterLeavingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void init() { test::registerTheProgramsWindows(); }

    void leavingAFilterWritesNothingToANewDataSet()
    {
        ShownFrame shown;
        test::StartedRun& started = shown.started;
        main::Frame& frame = shown.frame;
        const auto stamp = [&shown] { return shown.storedChanges(); };

        // The filters left, by where they were met (the press that opened
        // them, or the registered window that is one) and how; a compile's
        // window at its work when it opened is asked to stop the same way,
        // but is no filter left unused.
        QStringList left;
        QSet<QString> leftAt;
        QList<QPair<QPointer<ui::FilterWindow>, QString>> leaving;
        std::size_t next = 0;
        QString opening;
        const auto leave = [&](ui::FilterWindow& filter, const QString& where) {
            const bool working = filter.working();
            const QString what = where + QStringLiteral(" > ") + filter.windowTitle();
            leaving.append({QPointer<ui::FilterWindow>(&filter), what});
            const LeftBy by = leaveFilter(filter, kLeavings[next++ % kLeavings.size()]);
            if (working) return;
            left << what + QStringLiteral(" by ") + leavingName(by);
            leftAt.insert(where);
        };

        test::WindowWalk::Hooks hooks;
        hooks.stamp = stamp;
        // The registered window's own buttons; what they open is not walked.
        hooks.goesInto = [](int presses) { return presses == 0; };
        hooks.walksWindowsBeside = false;
        test::WindowWalk walk(started.port, hooks, &frame);
        walk.answering = [&](QDialog& dialog) {
            auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!filter || filter->definition().embedded) return false;
            leave(*filter, walk.pressing().empty() ? opening : walk.pressing().back().where);
            return true;
        };

        QStringList wrote, stayed;
        const QStringList& leaves = test::itemsThatLeaveTheProgram();
        for (const QString& name : ui::ProcedureRegistry::instance().windows()) {
            if (leaves.contains(name)) continue;
            opening = name;
            const std::uint64_t before = stamp();
            walk.opening(name, [&] { frame.startProcedure(name); });
            for (const QPointer<QMdiSubWindow> child : frame.children(name)) {
                if (!child || !child->widget()) continue;
                if (auto* filter = dynamic_cast<ui::FilterWindow*>(child->widget())) leave(*filter, name);
                else walk.walk(*child->widget(), name);
            }
            // A registered window that is a filter, left as it opened.
            if (leftAt.contains(name) && stamp() != before) wrote << name;
            for (const auto& [filter, what] : leaving)
                if (filter && filter->isVisible()) stayed << what;
            leaving.clear();
            QVERIFY2(frame.closeChildren(), qPrintable(name + QStringLiteral(" would not close")));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // A press that opened a filter, left unused, and wrote; a button
        // named for a filter whose window is of another kind (a tick list of
        // activities) is left as the walk leaves it, unanswered.
        for (const QString& press : walk.storedBy)
            if (leftAt.contains(press) || press.section(QStringLiteral(" > "), -1).contains(QStringLiteral("Filter")))
                wrote << press;

        QVERIFY2(stayed.isEmpty(), qPrintable(QStringLiteral("left open: ") + stayed.join(QStringLiteral("; "))));
        QVERIFY2(wrote.isEmpty(), qPrintable(QStringLiteral("left, and stored: ") + wrote.join(QStringLiteral("; "))));
        // The in-flock lists' Set Filter among them; every way of leaving tried.
        QVERIFY2(!left.filter(QStringLiteral("BrwInFlockFemaleRecords > Set Filter")).isEmpty() &&
                     !left.filter(QStringLiteral("BrwInFlockAnimalRecords > Set Filter")).isEmpty(),
                 qPrintable(left.join(QStringLiteral("; "))));
        for (const LeftBy by : kLeavings)
            QVERIFY2(!left.filter(QStringLiteral(" by ") + leavingName(by)).isEmpty(), qPrintable(leavingName(by)));
        qInfo("%d filters left", static_cast<int>(left.size()));
    }

    // A filter's entry whose check shows its lookup for a value not on file
    // (the new data set holds no flock, no code of its own), the lookup
    // cancelled and the focus back on the entry: the run button pressed then
    // does not act on what nobody chose. It stays open, opens no window but
    // the lookup again, and stores nothing. Each registered window that is a
    // filter, and each filter its own buttons open, is tried on the first
    // such entry it has.
    void aRunDoesNotActOnAnEntryWhoseLookupWasCancelled()
    {
        ShownFrame shown;
        test::StartedRun& started = shown.started;
        main::Frame& frame = shown.frame;
        const auto stamp = [&shown] { return shown.storedChanges(); };

        // The filter's window active, as the user works in it: a frame's
        // child its frame's active child.
        const auto activate = [](ui::FilterWindow& filter) {
            QApplication::setActiveWindow(filter.window());
            if (auto* child = qobject_cast<QMdiSubWindow*>(filter.parentWidget()); child && child->mdiArea())
                child->mdiArea()->setActiveSubWindow(child);
            test::settle();
        };
        // While an entry is tried: the lookups and the other windows met.
        bool trying = false;
        int lookups = 0;
        QStringList opened;
        QStringList tried, acted;
        QSet<QString> triedAt;
        const auto tryFilter = [&](ui::FilterWindow& filter, const QString& where) {
            const QString what = where + QStringLiteral(" > ") + filter.windowTitle();
            if (triedAt.contains(what) || !filter.runButton() || !filter.runButton()->isVisible()) return;
            triedAt.insert(what);
            const QPointer<ui::FilterWindow> standing(&filter);
            for (const ui::FilterBox& box : filter.definition().boxes)
                for (const ui::FilterLine& line : box.lines)
                    for (const ui::FilterCell& cell : line) {
                        if (!standing || !cell.leave || !cell.lookup || cell.id < 0) continue;
                        QLineEdit* entry = filter.entry(cell.id);
                        if (!entry) continue;
                        activate(filter);
                        filter.focus(cell.id);
                        test::settle();
                        if (!entry->isVisible() || entry->isReadOnly() || !entry->isEnabled()) continue;
                        const auto picture = Picture::parse(cell.picture);
                        if (picture && picture->kind() == PictureKind::Date) continue;
                        entry->selectAll();
                        const bool number = picture && picture->kind() == PictureKind::Number;
                        QTest::keyClicks(entry, number ? QStringLiteral("7") : QStringLiteral("QQ"));
                        trying = true;
                        lookups = 0;
                        QTest::keyClick(entry, Qt::Key_Tab);
                        test::settle();
                        if (!standing || lookups == 0 || filter.focusWidget() != entry) {
                            trying = false;
                            continue;
                        }
                        const QString at =
                            what + QStringLiteral(" > ") + QString::fromStdString(filter.entryName(cell.id));
                        tried << at;
                        activate(filter);   // back from the lookup
                        opened.clear();
                        const std::uint64_t before = stamp();
                        const int children = static_cast<int>(frame.findChildren<QMdiSubWindow*>().size());
                        QTest::mouseClick(filter.runButton(), Qt::LeftButton);
                        test::settle();
                        trying = false;
                        if (!standing || !filter.isVisible() || stamp() != before || !opened.isEmpty() ||
                            static_cast<int>(frame.findChildren<QMdiSubWindow*>().size()) != children)
                            acted << at + QStringLiteral(" [") + opened.join(QStringLiteral(", ")) +
                                         QStringLiteral("]");
                        return;
                    }
        };

        test::WindowWalk::Hooks hooks;
        hooks.stamp = stamp;
        hooks.goesInto = [](int presses) { return presses == 0; };
        hooks.walksWindowsBeside = false;
        test::WindowWalk walk(started.port, hooks, &frame);
        QString opening;
        walk.answering = [&](QDialog& dialog) {
            if (trying) {
                // The lookup is left as it opened: cancelled.
                if (dynamic_cast<ui::LookupWindow*>(&dialog)) ++lookups;
                else opened << dialog.windowTitle();
                return true;
            }
            auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!filter || filter->definition().embedded) return false;
            tryFilter(*filter, walk.pressing().empty() ? opening : walk.pressing().back().where);
            if (filter->isVisible()) leaveFilter(*filter, LeftBy::Cancel);
            return true;
        };

        const QStringList& leaves = test::itemsThatLeaveTheProgram();
        for (const QString& name : ui::ProcedureRegistry::instance().windows()) {
            if (leaves.contains(name)) continue;
            opening = name;
            walk.opening(name, [&] { frame.startProcedure(name); });
            for (const QPointer<QMdiSubWindow> child : frame.children(name)) {
                if (!child || !child->widget()) continue;
                if (auto* filter = dynamic_cast<ui::FilterWindow*>(child->widget())) {
                    walk.decline();
                    tryFilter(*filter, name);
                } else {
                    walk.walk(*child->widget(), name);
                }
            }
            QVERIFY2(frame.closeChildren(), qPrintable(name + QStringLiteral(" would not close")));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(acted.isEmpty(), qPrintable(QStringLiteral("acted on: ") + acted.join(QStringLiteral("; "))));
        // The flock of an analysis and the code of a batch window among them.
        QVERIFY2(!tried.filter(QStringLiteral("BrwFlockFertilityAnalysis > ")).isEmpty() &&
                     !tried.filter(QStringLiteral("BatchUpdateVeterinary > ")).isEmpty(),
                 qPrintable(tried.join(QStringLiteral("; "))));
        qInfo("%d entries tried", static_cast<int>(tried.size()));
    }
};

VLK_QTEST_MAIN(FilterLeavingTest)
#include "filterleaving_test.moc"
