// Leaving a filter writes nothing: on the program's first data set, new and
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
#include "ui/filterwindow.h"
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

}  // namespace

class FilterLeavingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void init() { test::registerTheProgramsWindows(); }

    void leavingAFilterWritesNothingToANewDataSet()
    {
        test::StartedRun started;
        main::Frame frame(*started.run, started.port);
        frame.resize(1366, 768 - 19);
        frame.show();
        const test::StoredChanges storedChanges(frame.context().db());
        const auto stamp = [&storedChanges] { return storedChanges(); };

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
};

VLK_QTEST_MAIN(FilterLeavingTest)
#include "filterleaving_test.moc"
