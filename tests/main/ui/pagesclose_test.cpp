// A window with pages beside its list shows Close on every one of them:
// every window of the menu whose list shares a sheet with pages, opened in
// the frame, on each tab in turn a visible, enabled Close that closes it,
// telling, asking and opening nothing.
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

}  // namespace

class PagesCloseTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ui::ProcedureRegistry::instance().clear();
        registerProcedures(ui::ProcedureRegistry::instance());
    }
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
        int tabsTried = 0;
        for (const QString& name : test::menuChildren(frame)) {
            for (int tab = 0;; ++tab) {
                if (!frame.closeChildren()) QFAIL(qPrintable(name + QStringLiteral(": a window stays open")));
                ui::setModalDriver([](QDialog&) {});   // whatever opens as the window does is cancelled
                QPointer<QWidget> window = test::openItem(frame, started.port, name);
                auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(window.data());
                if (!browse || !browse->sheet() || tab >= browse->sheet()->count()) break;
                if (tab == 0) withPages << name;
                ++tabsTried;
                test::workIn(frame);
                QTabBar* bar = browse->sheet()->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                test::settle();
                const QString where =
                    name + QStringLiteral(" on \"") + browse->sheet()->tabText(tab).remove(QLatin1Char('&')) + QLatin1Char('"');
                if (!window) {
                    faults << where + QStringLiteral(": the tab closed the window");
                    continue;
                }
                if (browse->sheet()->currentIndex() != tab) {
                    faults << where + QStringLiteral(": the tab clicked is not in front");
                    continue;
                }
                const QList<QPushButton*> closes = shownCloses(*window);
                if (closes.size() != 1) {
                    faults << where + QStringLiteral(": %1 Close buttons shown").arg(closes.size());
                    continue;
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
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // The walk reached the windows with pages, each on more than its list's tab.
        QVERIFY2(!withPages.isEmpty() && tabsTried > withPages.size(),
                 qPrintable(QStringLiteral("windows with pages: ") + withPages.join(QStringLiteral(", "))));
        qInfo("%s", qPrintable(QStringLiteral("windows with pages: ") + withPages.join(QStringLiteral(", "))));
    }
};

VLK_QTEST_MAIN(PagesCloseTest)
#include "pagesclose_test.moc"
