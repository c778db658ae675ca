// Every registered window, opened on the walked flock with the frame
// maximised on a 1366x768 screen, and every window a press of its buttons
// opens, fits that screen with each of its entries holding a value at its
// longest (as many of the widest letter as the entry takes, figures in a
// number's or a date's), shown as the kit shows a value it loads: the
// window stands inside its room, nothing of it scrolls sideways, and each
// of its buttons and entries stands inside it.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QtTest>

#include <optional>
#include <utility>
#include <vector>

#include "main/ui/frame.h"
#include "main/ui/menuwalk.h"
#include "main/ui/program.h"
#include "runtime/picture.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"
#include "ui/reportpreview.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

using namespace vlk;

namespace {

QString placeOf(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The entries of `window` itself a value is typed or shown in (not those of
// a drop list or a spin box), each with the length of its longest value:
// what it takes, else what its picture shows.
std::vector<std::pair<QLineEdit*, int>> entriesOf(QWidget& window)
{
    std::vector<std::pair<QLineEdit*, int>> entries;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->window() != window.window()) continue;
        if (qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        int length = edit->maxLength() < 32767 ? edit->maxLength() : 0;
        if (length == 0)
            if (const std::optional<Picture> picture = Picture::parse(ui::pictureOf(*edit)); picture && picture->width() > 0)
                length = picture->width();
        if (length > 0) entries.emplace_back(edit, length);
    }
    return entries;
}

// What of `window`, its entries at their longest, stands beyond its room or
// its own edges; its entries are given back their values afterwards.
QStringList notFittingAtTheLongest(QWidget& window, main::Frame& frame)
{
    std::vector<std::pair<QPointer<QLineEdit>, QString>> held;
    for (const auto& [edit, length] : entriesOf(window)) {
        held.emplace_back(edit, edit->text());
        // Quiet: no rule or look-up runs for a value nobody typed.
        const QSignalBlocker quiet(edit);
        edit->setText(QString(length, edit->validator() ? QLatin1Char('8') : QLatin1Char('W')));
        edit->setCursorPosition(0);
        ui::widenToShow(*edit);
    }
    const QPointer<QWidget> standing(&window);
    test::settle();
    test::settle();
    // A window that closed as its values settled shows nothing more to fit.
    if (!standing) return {};
    QStringList why;
    auto* child = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    const QRect room = child ? frame.mdiArea()->viewport()->rect() : window.screen()->availableGeometry();
    const QRect placed = child ? child->geometry() : window.frameGeometry();
    if (!room.contains(placed)) why << QStringLiteral("stands at %1 in %2").arg(placeOf(placed), placeOf(room));
    for (const QScrollArea* area : window.findChildren<QScrollArea*>())
        if (area->window() == window.window() && area->isVisible() && area->horizontalScrollBar()->maximum() > 0)
            why << QStringLiteral("%1 scrolls sideways by %2 px")
                       .arg(area->objectName().isEmpty() ? QStringLiteral("a scroll area") : area->objectName())
                       .arg(area->horizontalScrollBar()->maximum());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != window.window() || !w->isVisible()) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
        // Inside a scroll area it comes into view as the area scrolls down.
        bool scrolls = false;
        for (QWidget* up = w->parentWidget(); up && up != &window; up = up->parentWidget())
            if (qobject_cast<QScrollArea*>(up) || qobject_cast<QAbstractItemView*>(up)) scrolls = true;
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(at) && !(scrolls && at.left() >= 0 && at.right() <= window.width()))
            why << QStringLiteral("%1 \"%2\" at %3 in %4 wide")
                       .arg(QString::fromUtf8(w->metaObject()->className()),
                            qobject_cast<QAbstractButton*>(w) ? test::captionOf(*qobject_cast<QAbstractButton*>(w))
                                                              : w->objectName(),
                            placeOf(at))
                       .arg(window.width());
    }
    for (const auto& [edit, text] : held) {
        if (!edit) continue;
        const QSignalBlocker quiet(edit.data());
        edit->setText(text);
        edit->setCursorPosition(0);
    }
    why.removeDuplicates();
    return why;
}

}  // namespace

class LongValuesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void init() { test::registerTheProgramsWindows(); }

    void everyWindowFitsTheScreenWithItsValuesAtTheirLongest()
    {
        test::StartedRun started;
        main::Frame frame(*started.run, started.port);
        QVERIFY2(test::shownOn1366x768(frame),
                 "the test runs on a screen of 1366x768 (QT_QPA_PLATFORM=offscreen:configfile=screen-1366x768.json)");
        QVERIFY(test::seedWalkedFlock(frame.context()));
        QStringList found;
        int looked = 0;
        test::WindowWalk::Hooks hooks;
        // The registered window's own buttons, and those of what they open (a browse's form).
        hooks.goesInto = [](int presses) { return presses <= 1; };
        hooks.look = [&](QWidget& window, const QString& reached) {
            // The kit's windows, not a report's preview nor a file choice.
            if (dynamic_cast<ui::ReportPreview*>(&window) || !ui::ProcedureWindow::of(window)) return;
            ++looked;
            for (const QString& why : notFittingAtTheLongest(window, frame)) found << reached + QStringLiteral(": ") + why;
        };
        test::WindowWalk walk(started.port, hooks, &frame);
        const QString unclosed = test::walkTheRegisteredWindows(frame, walk);
        QVERIFY2(unclosed.isEmpty(), qPrintable(unclosed + QStringLiteral(" would not close")));
        found.removeDuplicates();
        for (const QString& f : found) qWarning("%s", qPrintable(f));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + QStringLiteral(" found (above)")));
        QVERIFY2(looked > 200, qPrintable(QStringLiteral("only %1 windows looked at").arg(looked)));
    }
};

VLK_QTEST_MAIN(LongValuesTest)
#include "longvalues_test.moc"
