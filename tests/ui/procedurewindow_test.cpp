#include "ui/procedurewindow.h"

#include "dictionary/generated/GUSER01A.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablemanager.h"
#include "runtime/useraction.h"
#include "runtime/writescope.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "support/tempdir.h"
#include "runtime/windowsettings.h"
#include "ui/focushighlight.h"
#include "ui/mainframe.h"
#include "ui/procedureregistry.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using vlk::ProcedureHalted;
using vlk::ui::ProcedureDialog;
using vlk::ui::ProcedureWindow;
using vlk::ui::runModal;
using vlk::ui::setFailureReport;
using vlk::ui::setModalDriver;
using vlk::ui::WaitCursor;

namespace {

// A procedure's dialog whose button reads under the wait cursor and meets a fatal error.
class HaltingDialog : public ProcedureDialog {
public:
    explicit HaltingDialog(std::filesystem::path settings = {}) : ProcedureDialog("HaltingDialog", std::move(settings))
    {
        button = new QPushButton(QStringLiteral("Read"), this);
        (new QVBoxLayout(this))->addWidget(button);
        procedure().on(button, &QPushButton::clicked, [this] {
            const WaitCursor wait;
            ++reads;
            throw ProcedureHalted(40, "Unable to Read");
        });
    }
    QPushButton* button;
    int reads = 0;
};

// A window of two tabs: an entry, and a page that is a procedure's dialog
// laid in, whose button halts.
class PagedWindow : public ProcedureDialog {
public:
    PagedWindow() : ProcedureDialog("Paged", {})
    {
        auto* tabs = new QTabWidget(this);
        (new QVBoxLayout(this))->addWidget(tabs);
        entry = new QLineEdit(tabs);
        tabs->addTab(entry, QStringLiteral("List"));
        page = new HaltingDialog;
        page->setWindowFlags(Qt::Widget);
        tabs->addTab(page, QStringLiteral("Page"));
    }
    QLineEdit* entry;
    HaltingDialog* page;
};

// The events a key or a halt posted handled, and what it closed deleted
// (a frame's child after the window it held).
void settleClosing()
{
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

class ProcedureWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        setModalDriver({});
        setFailureReport({});
    }

    void aHaltClosesItsOwnWindowOnlyAndRestoresTheCursor()
    {
        ProcedureDialog caller("Caller", {});
        caller.show();
        HaltingDialog dialog;
        bool haltSeen = false;
        dialog.procedure().setOnHalt([&] { haltSeen = true; });
        setModalDriver([](QDialog& d) { static_cast<HaltingDialog&>(d).button->click(); });

        QCOMPARE(runModal(dialog), int(QDialog::Rejected));
        QCOMPARE(dialog.reads, 1);
        QVERIFY(haltSeen);
        QVERIFY(dialog.procedure().halted());
        QVERIFY(!dialog.isVisible());
        QVERIFY(caller.isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The caller's procedure ends too when the dialog hands the halt on.
        QVERIFY_THROWS_EXCEPTION(ProcedureHalted, dialog.procedure().passHaltOn());
        QVERIFY(!caller.procedure().halted());
    }

    // Each handler behind the barrier, and each opening, is a user action of
    // its own, and a handler run within another (a modal window's, inside the
    // handler that opened it) is part of that one: a read that failed
    // unanswered refuses the commits of its own action, never the next one's.
    void eachHandlerIsAUserActionOfItsOwn()
    {
        vlk::test::QtDataSet ds("actions");
        QDialog dialog;
        ProcedureWindow p(dialog, "Actions");
        vlk::test::RefusedRead refused(*ds.ctx, vlk::dict::GUSER01A::decl());
        QVERIFY(refused.made());
        const auto readFails = [&] {
            auto codes = ds.ctx->access<vlk::dict::GUSER01A>();
            codes->setOrder(vlk::dict::GUUCD::UCNUMBERK);
            const int rc = codes->next();
            return rc != 0 && rc != vlk::ErrorCode::NoRecord;
        };
        const auto commits = [&] {
            vlk::WriteScope scope(*ds.ctx, vlk::Writes::WorkOnly);
            return scope.commit() == 0;
        };
        std::vector<std::uint64_t> actions;
        bool failed = false, within = true, nested = true, next = false, opening = true, afterOpening = false;
        QVERIFY(p.guard([&] {
            actions.push_back(vlk::UserAction::current());
            failed = readFails();
            within = commits();
            p.guard([&] {
                actions.push_back(vlk::UserAction::current());
                nested = commits();
            });
        }));
        QVERIFY(p.guard([&] {
            actions.push_back(vlk::UserAction::current());
            next = commits();
        }));
        QVERIFY(ProcedureWindow::beforeOpening("Actions", [&] {
            actions.push_back(vlk::UserAction::current());
            readFails();
            opening = commits();
        }));
        QVERIFY(p.guard([&] { afterOpening = commits(); }));
        QVERIFY(failed);
        QVERIFY(!within);
        QVERIFY(!nested);
        QVERIFY(next);
        QVERIFY(!opening);
        QVERIFY(afterOpening);
        QCOMPARE(actions.size(), std::size_t{4});
        QCOMPARE(actions[1], actions[0]);
        QVERIFY(actions[2] != actions[0]);
        QVERIFY(actions[3] != actions[2]);
    }

    void aWindowThatIsNotADialogClosesOnAHalt()
    {
        QWidget window;
        auto* procedure = new ProcedureWindow(window, "Plain");
        window.show();
        QCOMPARE(ProcedureWindow::of(window), procedure);
        QVERIFY(procedure->guard([] {}));
        QVERIFY(!procedure->guard([] { throw ProcedureHalted(1, "halt"); }));
        QVERIFY(!window.isVisible());
        // Before a window exists, a halt only reports that it happened.
        QVERIFY(!ProcedureWindow::beforeOpening("Plain", [] { throw ProcedureHalted(1, "halt"); }));
        QVERIFY(ProcedureWindow::beforeOpening("Plain", [] {}));
    }

    // Escape or a halt on a page laid into a window, and Escape on the
    // frame's child itself, leave that window, closing it once: in the frame
    // its child goes and the frame and another child stay; standing alone,
    // the dialog closes.
    void escapeOrAHaltOnAPageLeavesTheWindowItStandsOn()
    {
        enum class Way { EscapeOnPage, HaltOnPage, EscapeOnTheChild };
        const struct {
            const char* name;
            Way way;
            bool inFrame;
        } cases[] = {
            {"Escape on the page in the frame", Way::EscapeOnPage, true},
            {"a halt on the page in the frame", Way::HaltOnPage, true},
            {"Escape on the frame's child", Way::EscapeOnTheChild, true},
            {"Escape on the page of a dialog alone", Way::EscapeOnPage, false},
            {"a halt on the page of a dialog alone", Way::HaltOnPage, false},
        };
        for (const auto& c : cases) {
            vlk::ui::MainFrame frame;
            frame.show();
            QPointer<PagedWindow> window = new PagedWindow;
            QPointer<QMdiSubWindow> child, other;
            if (c.inFrame) {
                child = frame.openChild(window, QStringLiteral("Paged"));
                other = frame.openChild(new QLineEdit, QStringLiteral("Other"));
                child->mdiArea()->setActiveSubWindow(child);
            } else {
                window->show();
            }
            QApplication::setActiveWindow(c.inFrame ? static_cast<QWidget*>(&frame) : window.data());
            int closings = 0;
            connect(window, &QDialog::finished, [&] { ++closings; });
            HaltingDialog* page = window->page;
            switch (c.way) {
            case Way::EscapeOnPage:
                page->button->setFocus();
                QTest::keyClick(page->button, Qt::Key_Escape);
                break;
            case Way::HaltOnPage:
                page->button->click();
                break;
            case Way::EscapeOnTheChild:
                // As when a tab clicked hid the control that had the focus
                // and nothing else in the window takes it.
                for (QWidget* w : window->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
                window->setFocusPolicy(Qt::NoFocus);
                child->setFocus();
                QCOMPARE(QApplication::focusWidget(), child.data());
                QTest::keyClick(child, Qt::Key_Escape);
                break;
            }
            settleClosing();
            QVERIFY2(!window || !window->isVisible(), c.name);
            QVERIFY2(!child, c.name);
            QCOMPARE(closings, 1);
            QVERIFY2(frame.isVisible(), c.name);
            if (c.inFrame) QVERIFY2(other && other->isVisible(), c.name);
            delete window;
        }
    }

    // A caption that takes a name stored with a line break shows it as one
    // blank, on a window of its own and on a frame's child alike.
    void aCaptionIsOneLineWhateverTheNameItTakes()
    {
        const std::vector<std::pair<QString, QString>> cases{
            {QStringLiteral("Mother\nEwe"), QStringLiteral("Mother Ewe")},
            {QStringLiteral("Ewe: Mother\r\nEwe"), QStringLiteral("Ewe: Mother Ewe")},
            {QStringLiteral("Mother\rEwe\n\n"), QStringLiteral("Mother Ewe  ")},
            {QStringLiteral("Mother Ewe"), QStringLiteral("Mother Ewe")},
        };
        vlk::ui::MainFrame frame;
        frame.show();
        auto* childWindow = new QWidget;
        new ProcedureWindow(*childWindow, "Captioned");
        QMdiSubWindow* child = frame.openChild(childWindow, QStringLiteral("Captioned"));
        ProcedureDialog dialog("Captioned", {});
        for (const auto& [name, shown] : cases) {
            dialog.setWindowTitle(name);
            QCOMPARE(dialog.windowTitle(), shown);
            childWindow->setWindowTitle(name);
            QCOMPARE(childWindow->windowTitle(), shown);
            QCOMPARE(child->windowTitle(), shown);
        }
    }

    // A dialog of few controls opens wide enough for its caption whole.
    void aDialogRunOpensWideEnoughForItsCaption()
    {
        ProcedureDialog dialog("Captioned", {});
        dialog.setWindowTitle(QStringLiteral("Change Operator of a Rather Long Name"));
        (new QVBoxLayout(&dialog))->addWidget(new QLineEdit(&dialog));
        QVERIFY(dialog.sizeHint().width() < vlk::ui::captionWidth(dialog));
        int width = 0;
        setModalDriver([&width](QDialog& d) {
            width = d.width();
            d.reject();
        });
        QCOMPARE(runModal(dialog), int(QDialog::Rejected));
        QVERIFY2(width >= vlk::ui::captionWidth(dialog),
                 qPrintable(QStringLiteral("%1 of %2").arg(width).arg(vlk::ui::captionWidth(dialog))));
    }

    // Anything else that escapes a handler is reported with the procedure's
    // name and its text, then ends that procedure as a halt does: its window
    // closes, the caller's stays, and the halt handed on is no second report.
    void anEscapedExceptionIsReportedAndEndsItsProcedureAsAHalt()
    {
        std::vector<std::pair<std::string, std::string>> reported;
        setFailureReport([&](std::string_view procedure, std::string_view what) {
            reported.emplace_back(procedure, what);
        });
        ProcedureDialog caller("Caller", {});
        caller.show();
        ProcedureDialog dialog("UpdThrowing", {});
        auto* button = new QPushButton(QStringLiteral("Go"), &dialog);
        dialog.procedure().on(button, &QPushButton::clicked, [] {
            const WaitCursor wait;
            throw std::out_of_range("map::at");
        });
        setModalDriver([button](QDialog&) { button->click(); });
        QCOMPARE(runModal(dialog), int(QDialog::Rejected));
        QCOMPARE(reported, (std::vector<std::pair<std::string, std::string>>{{"UpdThrowing", "map::at"}}));
        QVERIFY(dialog.procedure().halted());
        QVERIFY(caller.isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY_THROWS_EXCEPTION(ProcedureHalted, dialog.procedure().passHaltOn());
        QVERIFY(caller.procedure().guard([&] { dialog.procedure().passHaltOn(); }) == false);
        QCOMPARE(reported.size(), std::size_t{1});

        // Not even an exception of the standard library's.
        QWidget plain;
        auto* procedure = new ProcedureWindow(plain, "Plain");
        plain.show();
        QVERIFY(!procedure->guard([] { throw 42; }));
        QVERIFY(!plain.isVisible());
        QCOMPARE(reported.back(), (std::pair<std::string, std::string>{"Plain", "An exception of an unknown kind"}));

        // Before a window exists the report is all there is.
        QVERIFY(!ProcedureWindow::beforeOpening("ViewOpening", [] { throw std::runtime_error("no room"); }));
        QCOMPARE(reported.back(), (std::pair<std::string, std::string>{"ViewOpening", "no room"}));
    }

    // A report that ends the procedure itself (the error handler's halt)
    // hands on that halt.
    void aReportThatHaltsHandsOnItsOwnHalt()
    {
        setFailureReport([](std::string_view, std::string_view what) {
            throw ProcedureHalted(91, "told: " + std::string(what));
        });
        QWidget window;
        auto* procedure = new ProcedureWindow(window, "Plain");
        window.show();
        QVERIFY(!procedure->guard([] { throw std::logic_error("bad state"); }));
        try {
            procedure->passHaltOn();
            QFAIL("no halt handed on");
        } catch (const std::exception& handedOn) {
            QVERIFY(dynamic_cast<const ProcedureHalted*>(&handedOn));
            QCOMPARE(std::string(handedOn.what()), std::string("told: bad state"));
        }
    }

    void aHaltWhileClosingDoesNotCloseTwice()
    {
        HaltingDialog dialog;
        dialog.show();
        dialog.procedure().setClosing();
        QVERIFY(!dialog.procedure().guard([] { throw ProcedureHalted(1, "halt"); }));
        QVERIFY(dialog.isVisible());
    }

    void theDriverRejectsWhatItLeavesOpen()
    {
        ProcedureDialog dialog("Left", {});
        int seen = 0;
        setModalDriver([&](QDialog& d) {
            ++seen;
            QVERIFY(d.isVisible());
        });
        QCOMPARE(runModal(dialog), int(QDialog::Rejected));
        QCOMPARE(seen, 1);

        setModalDriver([](QDialog& d) { d.accept(); });
        QCOMPARE(runModal(dialog), int(QDialog::Accepted));
    }

    // The registry names the procedures that open a window, in order of
    // their names, the frame's own actions apart; cleared, none.
    void theRegistryNamesItsWindows()
    {
        vlk::ui::ProcedureRegistry registry;
        const auto none = [](vlk::ui::ProcedureHost&, const QString&) -> QWidget* { return nullptr; };
        registry.addWindow(QStringLiteral("UpdMasterRecords"), none);
        registry.addWindow(QStringLiteral("BrwBreedCodes"), none);
        registry.addAction(QStringLiteral("Exit"), [](vlk::ui::ProcedureHost&) {});
        QCOMPARE(registry.windows(), (QStringList{QStringLiteral("BrwBreedCodes"), QStringLiteral("UpdMasterRecords")}));
        registry.clear();
        QVERIFY(registry.windows().isEmpty());
    }

    void theDialogKeepsItsPlaceAndHighlightsTheFocus()
    {
        vlk::test::TempDir dir("procedurewindow");
        const auto settings = dir.path() / "TWB_VLK_001.INI";
        {
            ProcedureDialog dialog("Placed", settings);
            (new QVBoxLayout(&dialog))->addWidget(new QLineEdit(&dialog));
            dialog.finishOpening();
            dialog.setGeometry(120, 140, 333, 222);
            setModalDriver([](QDialog& d) { d.accept(); });
            dialog.runModal();
        }
        ProcedureDialog again("Placed", settings);
        again.finishOpening();
        QCOMPARE(again.size(), QSize(333, 222));
        // A second highlight is never made.
        QCOMPARE(&again.procedure().highlightFocus(), &again.procedure().highlightFocus());
    }

    // A form opened over a window of its own procedure (a browse's form of
    // its rows) keeps its place apart: it never opens where the browse was
    // left, nor does the browse where the form was.
    void aFormOverItsOwnProcedureKeepsItsPlaceApart()
    {
        vlk::test::TempDir dir("procedurewindow");
        const auto settings = dir.path() / "TWB_VLK_001.INI";
        QVERIFY(vlk::writeWindowPlacement(settings, "Listed", {false, false, 0, 0, 700, 450}));
        setModalDriver([](QDialog& d) { d.accept(); });
        ProcedureDialog browse("Listed", settings);
        browse.finishOpening();
        QCOMPARE(browse.size(), QSize(700, 450));
        {
            ProcedureDialog form("Listed", settings, &browse);
            (new QVBoxLayout(&form))->addWidget(new QLineEdit(&form));
            form.finishOpening();
            QVERIFY(form.size() != QSize(700, 450));
            form.setGeometry(120, 140, 333, 222);
            form.runModal();
        }
        const auto browsePlace = vlk::readWindowPlacement(settings, "Listed");
        QVERIFY(browsePlace);
        QCOMPARE(browsePlace->width, 700);
        ProcedureDialog again("Listed", settings, &browse);
        again.finishOpening();
        QCOMPARE(again.size(), QSize(333, 222));
    }

    // One route for the window-settings file: a widget's window gives its own,
    // a widget of the frame the frame's; nothing, none.
    void aWidgetFindsTheSettingsFileOfTheWindowItStandsIn()
    {
        vlk::test::TempDir dir("settingsroute");
        const auto own = dir.path() / "own.INI";
        const auto frameFile = dir.path() / "frame.INI";
        ProcedureDialog window("Window", own);
        auto* inWindow = new QLineEdit(&window);
        QCOMPARE(vlk::ui::windowSettingsOf(inWindow), own);
        QCOMPARE(vlk::ui::windowSettingsOf(&window), own);
        vlk::ui::MainFrame frame;
        frame.setWindowSettingsFile(frameFile);
        auto* onFrame = new QLineEdit(&frame);
        QCOMPARE(vlk::ui::windowSettingsOf(onFrame), frameFile);
        QLineEdit alone;
        QCOMPARE(vlk::ui::windowSettingsOf(&alone), std::filesystem::path());
        QCOMPARE(vlk::ui::windowSettingsOf(nullptr), std::filesystem::path());
    }

    // A place saved smaller than the controls need, or a window dragged
    // smaller, still shows every control: MDI children and dialogs alike.
    void aWindowNeverShrinksBelowItsControls()
    {
        vlk::test::TempDir dir("procedurewindow");
        const auto settings = dir.path() / "TWB_VLK_001.INI";
        QVERIFY(vlk::writeWindowPlacement(settings, "Cramped", {false, false, 10, 10, 40, 30}));
        const auto fill = [](QWidget& window) {
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(new QLineEdit(QStringLiteral("Backup Destination Folder"), &window));
            layout->addWidget(new QPushButton(QStringLiteral("&Backup"), &window));
            layout->addWidget(new QPushButton(QStringLiteral("Cancel"), &window));
        };
        const auto showsEveryControl = [](QWidget& window) {
            window.layout()->activate();
            for (auto* control : window.findChildren<QWidget*>())
                if (!window.rect().contains(control->geometry())
                    || control->width() < control->minimumSizeHint().width())
                    return false;
            return true;
        };

        vlk::ui::MainFrame frame;
        frame.setWindowSettingsFile(settings);
        frame.show();
        auto* window = new QWidget;
        fill(*window);
        QMdiSubWindow* child = frame.openChild(window, QStringLiteral("Cramped"));
        QVERIFY(showsEveryControl(*window));
        child->resize(20, 20);   // as a drag of its corner would
        QVERIFY(showsEveryControl(*window));

        ProcedureDialog dialog("Cramped", settings);
        fill(dialog);
        dialog.finishOpening();
        dialog.resize(20, 20);
        QVERIFY(showsEveryControl(dialog));
    }

    // A text shown once the window stands (a description beside a chosen
    // code) widens the window, a frame's child or a dialog, rather than
    // squeeze the prompt beside it or cut the text.
    void aWindowGrowsForATextShownOnceItStands()
    {
        vlk::test::TempDir dir("procedurewindow");
        const auto settings = dir.path() / "TWB_VLK_001.INI";
        const auto fill = [](QWidget& window) {
            auto* row = new QHBoxLayout(&window);
            row->addWidget(new QLabel(QStringLiteral("Location No. .:"), &window));
            row->addWidget(new QLineEdit(&window));
            auto* description = new QLabel(&window);
            row->addWidget(description, 1);
            return description;
        };
        const auto showsWhole = [](QWidget& window) {
            for (const QLabel* label : window.findChildren<QLabel*>())
                if (label->width() < label->sizeHint().width()) return false;
            return true;
        };
        const QString wide(45, QLatin1Char('W'));

        vlk::ui::MainFrame frame;
        frame.setWindowSettingsFile(settings);
        frame.resize(1366, 768);
        frame.show();
        auto* window = new QWidget;
        new ProcedureWindow(*window, "Described");
        QLabel* description = fill(*window);
        frame.openChild(window, QStringLiteral("Described"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        description->setText(wide);
        QTRY_VERIFY(showsWhole(*window));

        ProcedureDialog dialog("Described", settings);
        QLabel* shown = fill(dialog);
        dialog.finishOpening();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        shown->setText(wide);
        QTRY_VERIFY(showsWhole(dialog));
    }

    void aWindowReopenedTenTimesStaysWhereItWas()
    {
        vlk::test::TempDir dir("procedurewindow");
        const auto settings = dir.path() / "TWB_VLK_001.INI";
        QPoint first;
        QSize size;
        setModalDriver([](QDialog& d) { d.accept(); });
        for (int opening = 0; opening < 10; ++opening) {
            ProcedureDialog dialog("Reopened", settings);
            dialog.finishOpening();
            if (opening == 0) {
                dialog.move(150, 160);
                dialog.resize(321, 234);
            }
            dialog.runModal();
            if (opening == 0) {
                first = dialog.pos();
                size = dialog.size();
            } else {
                QCOMPARE(dialog.pos(), first);
                QCOMPARE(dialog.size(), size);
            }
        }
    }
};

VLK_QTEST_MAIN(ProcedureWindowTest)
#include "procedurewindow_test.moc"
