// A window with pages beside its list shows Close on every one of them:
// every window of the menu whose list shares a sheet with pages, opened in
// the frame, on each tab in turn a visible, enabled Close that closes it,
// telling, asking and opening nothing, pressed from the tab's first entry
// with letters typed into it; and a page whose entry refuses the tab change
// stays in front.
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <cstdint>

#include "main/ui/frame.h"
#include "main/ui/program.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

using namespace vlk;
using namespace vlk::main;

namespace {

// The Close buttons the user sees and may press on the tab in front.
QList<QPushButton*> shownCloses(QWidget& window)
{
    QList<QPushButton*> closes;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && QString(b->text()).remove(QLatin1Char('&')).trimmed() == QStringLiteral("Close"))
            closes << b;
    return closes;
}

// The name an entry goes by in a refusal: its prompt, without its dots and colon.
QString nameInRefusals(const QLineEdit& entry)
{
    for (const QLabel* label : entry.window()->findChildren<QLabel*>())
        if (label->buddy() == &entry) {
            QString text = label->text().remove(QLatin1Char('&')).trimmed();
            while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.'))) text.chop(1);
            return text.trimmed();
        }
    return {};
}

// The window of the menu's `name` opened in the frame, whatever it opens as
// it opens cancelled: a browse with pages, null for any other window or for
// a tab past its last.
ui::MaintenanceBrowse* openWithPages(Frame& frame, test::StartedRun& started, const QString& name, int tab)
{
    ui::setModalDriver([](QDialog&) {});
    auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(test::openItem(frame, started.port, name));
    return browse && browse->sheet() && tab < browse->sheet()->count() ? browse : nullptr;
}

// Each tab of each window of the menu with pages, the window opened afresh
// for it: `visit` is given its name, the window and the tab. False when a
// window stayed open as the next was to open.
template <class F>
bool eachTabOfWindowsWithPages(Frame& frame, test::StartedRun& started, F&& visit)
{
    for (const QString& name : test::menuChildren(frame))
        for (int tab = 0;; ++tab) {
            if (!frame.closeChildren()) {
                qWarning("%s: a window stays open", qPrintable(name));
                return false;
            }
            ui::MaintenanceBrowse* browse = openWithPages(frame, started, name, tab);
            if (!browse) break;
            visit(name, *browse, tab);
        }
    return true;
}

void clickTab(Frame& frame, QTabWidget& sheet, int tab)
{
    test::workIn(frame);
    QTabBar* bar = sheet.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    test::settle();
}

// Letters, which most entries refuse, typed into the first entry shown in
// `within`; null where none is.
QPointer<QLineEdit> typeLetters(QWidget& within)
{
    QPointer<QLineEdit> typed;
    for (QLineEdit* e : test::typedEntries(within))
        if (!typed && e->isVisible()) typed = e;
    if (!typed) return typed;
    QTest::mouseClick(typed, Qt::LeftButton);
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("ab"));
    test::settle();
    return typed;
}

}  // namespace

class PagesCloseTest : public QObject {
    Q_OBJECT

private slots:
    void init() { test::registerTheProgramsWindows(); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void everyTabOfAWindowWithPagesShowsACloseThatLeavesSilently()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        QStringList withPages, faults;
        int tabsTried = 0, typedIn = 0;
        const auto visit = [&](const QString& name, ui::MaintenanceBrowse& browse, int tab) {
            QPointer<QWidget> window = &browse;
            if (tab == 0) withPages << name;
            ++tabsTried;
            QString where =
                name + QStringLiteral(" on \"") + browse.sheet()->tabText(tab).remove(QLatin1Char('&')) + QLatin1Char('"');
            clickTab(frame, *browse.sheet(), tab);
            if (!window) {
                faults << where + QStringLiteral(": the tab closed the window");
                return;
            }
            if (browse.sheet()->currentIndex() != tab) {
                faults << where + QStringLiteral(": the tab clicked is not in front");
                return;
            }
            const QList<QPushButton*> closes = shownCloses(*window);
            if (closes.size() != 1) {
                faults << where + QStringLiteral(": %1 Close buttons shown").arg(closes.size());
                return;
            }
            // Pressed from the tab's first entry with letters typed in: Close checks nothing.
            if (typeLetters(*window)) {
                ++typedIn;
                where += QStringLiteral(", \"ab\" typed into its first entry");
                if (!window) {
                    faults << where + QStringLiteral(": typing closed the window");
                    return;
                }
            }
            QPointer<QMdiSubWindow> child = frame.children(name).value(0);
            started.port.clear();
            const std::uint64_t modals = ui::modalsRun();
            ui::setModalDriver([&](QDialog& dialog) { faults << where + QStringLiteral(": opened ") + dialog.windowTitle(); });
            QTest::mouseClick(closes.front(), Qt::LeftButton);
            test::settle();
            test::settle();
            for (const ScriptedUserPort::Entry& e : started.port.entries())
                if (e.kind == ScriptedUserPort::Kind::Message)
                    faults << where + QStringLiteral(": told \"") + QString::fromStdString(e.text) + QLatin1Char('"');
            if (ui::modalsRun() != modals) faults << where + QStringLiteral(": a window opened");
            if (child && child->isVisible()) faults << where + QStringLiteral(": Close left the window open");
        };
        QVERIFY(eachTabOfWindowsWithPages(frame, started, visit));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // The walk reached the windows with pages, each on more than its list's tab.
        QVERIFY2(!withPages.isEmpty() && tabsTried > withPages.size(),
                 qPrintable(QStringLiteral("windows with pages: ") + withPages.join(QStringLiteral(", "))));
        QVERIFY2(typedIn > withPages.size(), qPrintable(QStringLiteral("typed into %1 tabs").arg(typedIn)));
        qInfo("%s", qPrintable(QStringLiteral("windows with pages: ") + withPages.join(QStringLiteral(", "))));
    }

    // On every page of a window with pages, letters typed into the page's
    // first entry and the next tab clicked: refused, the window stays on the
    // page, its tab selected, the focus in the entry, told once.
    void aTabChangeRefusedStaysOnThePageOfTheRefusedEntry()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        QStringList faults;
        int refused = 0;
        const auto visit = [&](const QString& name, ui::MaintenanceBrowse& browse, int tab) {
            QPointer<QWidget> window = &browse;
            QTabWidget* sheet = browse.sheet();
            if (sheet->widget(tab)->findChildren<ui::FilterWindow*>().isEmpty() &&
                !dynamic_cast<ui::FilterWindow*>(sheet->widget(tab)))
                return;
            clickTab(frame, *sheet, tab);
            if (!window) return;
            const QPointer<QLineEdit> typed = typeLetters(*sheet->widget(tab));
            if (!window || !typed) return;
            QTabBar* bar = sheet->tabBar();
            const int next = (tab + 1) % sheet->count();
            const QString where = name + QStringLiteral(" from \"") + sheet->tabText(tab).remove(QLatin1Char('&')) +
                                  QStringLiteral("\" to \"") + sheet->tabText(next).remove(QLatin1Char('&')) +
                                  QLatin1Char('"');
            started.port.clear();
            clickTab(frame, *sheet, next);
            if (!window || !typed) {
                faults << where + QStringLiteral(": the window closed");
                return;
            }
            // Refused by the entry: told by its prompt (another refusal is the tab's own).
            std::size_t told = 0;
            bool byEntry = false;
            const QString prompt = nameInRefusals(*typed);
            for (const ScriptedUserPort::Entry& e : started.port.entries())
                if (e.kind == ScriptedUserPort::Kind::Message) {
                    ++told;
                    byEntry = byEntry || (!prompt.isEmpty() && QString::fromStdString(e.text).contains(prompt));
                }
            if (!byEntry) return;
            ++refused;
            if (told != 1) faults << where + QStringLiteral(": told %1 times").arg(told);
            if (bar->currentIndex() != sheet->currentIndex())
                faults << where + QStringLiteral(": the tab bar on \"%1\", the page of \"%2\" shown")
                                      .arg(sheet->tabText(bar->currentIndex()), sheet->tabText(sheet->currentIndex()));
            else if (sheet->currentIndex() != tab)
                faults << where + QStringLiteral(": left the page of the refused entry");
            if (!typed->hasFocus()) faults << where + QStringLiteral(": the refused entry has no focus");
        };
        QVERIFY(eachTabOfWindowsWithPages(frame, started, visit));
        QVERIFY(frame.closeChildren());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QVERIFY2(refused > 0, qPrintable(QStringLiteral("%1 tab changes refused").arg(refused)));
    }
};

VLK_QTEST_MAIN(PagesCloseTest)
#include "pagesclose_test.moc"
