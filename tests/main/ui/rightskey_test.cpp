// Ctrl+F8 in the frame: in each window of the menu it opens the rights
// editor of that window's own control list, and the frame's where the
// window protects nothing or no window is active.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTableWidget>
#include <QtTest>

#include <optional>

#include "main/ui/accessdialogs.h"
#include "main/ui/frame.h"
#include "main/ui/mainmenu.h"
#include "main/ui/program.h"
#include "support/qtransactionguard.h"
#include "support/startedrun.h"
#include "support/menuwindows.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

using namespace vlk;
using namespace vlk::main;

namespace {

// The rights editor Ctrl+F8 opened: the window it sets up and its columns.
struct EditorOpened {
    QString window;
    QString columns;
};

constexpr const char* kFrameColumns = "Login,Name,Access,BrowseOpr";

}  // namespace

class RightsKeyTest : public QObject {
    Q_OBJECT

private slots:
    void init() { test::registerTheProgramsWindows(); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    // As the supervisor, Ctrl+F8 in every window the menu opens (a child of
    // the frame, or a window of its own) opens one rights editor: the
    // window's own, whose Access refused to the clerk keeps him from opening
    // it; the frame's for a window that the clerk opens whatever his rights
    // of its name say. With no window active it is the frame's.
    void ctrlF8OpensTheRightsOfTheWindowItIsPressedIn()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        AccessControl& access = started.run->access();
        std::vector<EditorOpened> opened;
        bool pressing = false;
        bool pressInDialog = false;
        std::uint64_t dialogs = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* editor = dynamic_cast<RightsEditorDialog*>(&dialog)) {
                QStringList columns;
                for (int c = 0; c < editor->table()->columnCount(); ++c)
                    columns << editor->table()->horizontalHeaderItem(c)->text();
                opened.push_back({editor->windowTitle().remove(QStringLiteral("Access Rights - ")),
                                  columns.join(QLatin1Char(','))});
            } else if (!qobject_cast<QMessageBox*>(&dialog)) {
                ++dialogs;
                // A window of its own takes the key itself.
                if (pressInDialog && !pressing) {
                    pressing = true;
                    QApplication::setActiveWindow(&dialog);
                    QWidget* at = QApplication::focusWidget() && QApplication::focusWidget()->window() == &dialog
                                      ? QApplication::focusWidget()
                                      : &dialog;
                    QTest::keyClick(at, Qt::Key_F8, Qt::ControlModifier);
                    pressing = false;
                    pressInDialog = false;
                }
            }
            dialog.reject();
        });
        // The item's window opened (as a child or a window of its own), its
        // key pressed when asked.
        const auto openItem = [&](const QString& name, bool press) {
            started.port.clear();
            for (int i = 0; i < 12; ++i) started.port.answer(Button::No);
            const std::uint64_t before = dialogs;
            pressInDialog = press;
            frame.menuAction(name)->trigger();
            test::settle();
            pressInDialog = false;
            const QList<QMdiSubWindow*> children = frame.children(name);
            if (press && !children.isEmpty()) {
                QMdiSubWindow* child = children.front();
                QApplication::setActiveWindow(&frame);
                frame.mdiArea()->setActiveSubWindow(child);
                test::settle();
                QWidget* at = QApplication::focusWidget();
                if (!at || !child->widget()->isAncestorOf(at)) at = child->widget();
                QTest::keyClick(at, Qt::Key_F8, Qt::ControlModifier);
                test::settle();
            }
            const bool shown = !children.isEmpty() || dialogs != before;
            if (!frame.closeChildren()) qFatal("a window of the frame stays open");
            return shown;
        };

        const QStringList& leaves = test::itemsThatLeaveTheProgram();
        QStringList wrong;
        QStringList names;
        int own = 0;
        for (const MenuEntry& entry : frameMenu()) {
            if (entry.flags & (MenuSeparator | MenuSubmenu | MenuFrameThread)) continue;
            const QString name = QString::fromUtf8(entry.action);
            const QAction* item = frame.menuAction(name);
            if (!item || !item->isEnabled() || leaves.contains(name) || names.contains(name) ||
                !ui::ProcedureRegistry::instance().hasWindow(name))
                continue;
            names << name;
            opened.clear();
            const std::uint64_t before = dialogs;
            if (!openItem(name, true)) continue;
            // A window of its own without a control list has no key: the frame's waits behind it.
            const bool ownWindow = dialogs != before;
            if (opened.size() > 1 || (opened.empty() && !ownWindow)) {
                wrong << name + QStringLiteral(": %1 rights editors opened").arg(opened.size());
                continue;
            }
            const EditorOpened editor = opened.empty() ? EditorOpened{QStringLiteral("Main"), kFrameColumns} : opened.front();
            const bool frames = editor.window == QLatin1String("Main");
            if (frames && editor.columns != QLatin1String(kFrameColumns))
                wrong << name + QStringLiteral(": the frame's rights with ") + editor.columns;
            // What guards the window: the clerk opens it with his rights as
            // they stand, and not with Access refused under the name.
            const QString guard = frames ? name : editor.window;
            QCOMPARE(access.logIn("CLERK", "password"), AccessResult::Ok);
            const bool opens = openItem(name, false);
            QCOMPARE(access.logIn("BOSS", "password"), AccessResult::Ok);
            QCOMPARE(access.setRights(guard.toStdString(), "CLERK", "0"), AccessResult::Ok);
            QCOMPARE(access.logIn("CLERK", "password"), AccessResult::Ok);
            const bool refused = opens && !openItem(name, false);
            QCOMPARE(access.logIn("BOSS", "password"), AccessResult::Ok);
            QCOMPARE(access.setRights(guard.toStdString(), "CLERK", ""), AccessResult::Ok);
            if (frames && refused)
                wrong << name + QStringLiteral(": the frame's rights, though its Access guards it");
            if (!frames) {
                ++own;
                if (opens && !refused)
                    wrong << name + QStringLiteral(": the rights of ") + editor.window +
                                 QStringLiteral(", which do not guard it");
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(";\n"))));
        QVERIFY(own > 20);

        // No window active: the frame's.
        opened.clear();
        QApplication::setActiveWindow(&frame);
        QTest::keyClick(&frame, Qt::Key_F8, Qt::ControlModifier);
        test::settle();
        QCOMPARE(opened.size(), std::size_t{1});
        QCOMPARE(opened.front().columns, QString::fromLatin1(kFrameColumns));
    }
};

VLK_QTEST_MAIN(RightsKeyTest)
#include "rightskey_test.moc"
