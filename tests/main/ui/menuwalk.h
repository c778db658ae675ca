// The walk of every live item of the frame's menu, for the tests that ask
// something of every window a user can reach: on a data set of flock 1234
// keeping MER with a live pregnant ewe of its own (EWE001), each item is
// triggered, each window of one animal shown the ewe, and each button that
// opens a window (Insert, Edit, Change, Compile) pressed once; each window
// so reached, a dialog of its own among them, is handed to the caller's look.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <functional>

#include "common/codes/codes.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "main/ui/frame.h"
#include "main/ui/mainmenu.h"
#include "runtime/decimal.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "ui/procedurewindow.h"
#include "support/screenshot.h"
#include "support/startedrun.h"
#include "support/menuwindows.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

// Flock 1234 keeping MER, and a ewe of it in the flock (EWE001), fertile and
// confirmed pregnant, with her pedigree and breed; its name and hers of their
// fields' full length unless others are given. False when any of it could
// not be stored.
inline bool seedHillFlock(DataContext& ctx, const char* flockName = "Hill Flock Merino Stud Of The Karoo Veld",
                          const char* eweName = "Hillside Merino Champion Ewe Of The Great Karoo Highlands Stud 21")
{
    if (addFlockKeeping(ctx, 1234, flockName, "MER") != 0) return false;
    WriteScope scope(ctx);
    auto ewe = ctx.access<dict::ADATA01A>();
    ewe->clear();
    ewe.rec().ANIMNUMB = 1;
    ewe.rec().HRDNUMB = 1234;
    ewe.rec().IDENNUMB = "EWE001";
    ewe.rec().NAME = eweName;
    ewe.rec().BRDCODE = "MER";
    // Fertile and confirmed pregnant: her mating and lambing forms open unasked.
    ewe.rec().FERTSTATUS = 1;
    ewe.rec().PREGSTATUS = 1;
    ewe.rec().STRUCTIDNO = "F";
    ewe.rec().GENDER = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    ewe.rec().INHRDSTATUS = common::GetIntSystemCodeData(ctx, "CANC", "000", "000");
    ewe.rec().BRTDATE = Date::fromYmd(2021, 8, 20);
    if (ewe->insert() != 0) return false;
    auto pedigree = ctx.access<dict::ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = 1;
    if (pedigree->insert() != 0) return false;
    auto breed = ctx.access<dict::ADATA01D>();
    breed->clear();
    breed.rec().ANIMNUMB = 1;
    breed.rec().BRDCODE = "MER";
    breed.rec().PERCENTAGE = Decimal::fromUnits(1'000'000, 4);
    if (breed->insert() != 0) return false;
    return scope.commit() == 0;
}

// The buttons of a window that open another: its lists' Insert and Edit
// (Change), and Compile.
inline bool opensAWindow(const QAbstractButton& button)
{
    const QString text = QString(button.text()).remove(QLatin1Char('&')).trimmed();
    return text == QStringLiteral("Insert") || text == QStringLiteral("Edit") || text == QStringLiteral("Change") ||
           text == QStringLiteral("Compile");
}

// What the walk found of the menu itself.
struct MenuWalked {
    QStringList greyedButRegistered, liveButUnregistered, notOpened;
    // Items the frame has no action for, and those whose children would not close.
    QStringList faults;
    int opened = 0, pressed = 0;
};

// Walks the menu of `frame` (shown, its data set seeded by seedHillFlock):
// `look` is handed each window reached with how it was reached ("item",
// "item with EWE001", "item > box/Insert", "... > dialog title"); `lookOnce`
// each child of an item before the frame closes them.
inline MenuWalked walkTheMenu(main::Frame& frame, StartedRun& started,
                              const std::function<void(QWidget&, const QString&)>& look,
                              const std::function<void(QMdiSubWindow&, const QString&)>& lookOnce = {})
{
    MenuWalked walked;
    const auto saveShot = [](QWidget& shown, const QString& name) {
        if (screenshotsWanted())
            shown.grab().save(QString::fromUtf8(std::getenv("VLK_SCREENSHOTS")) + QLatin1Char('/') + name +
                              QStringLiteral(".png"));
    };
    QString reaching;
    // A window shown as a dialog of its own is cancelled once it is looked at.
    ui::setModalDriver([&](QDialog& dialog) {
        QCoreApplication::processEvents();
        if (qobject_cast<QMessageBox*>(&dialog)) return;
        look(dialog, reaching + QStringLiteral(" > ") + dialog.windowTitle());
        saveShot(dialog, QStringLiteral("opened-") +
                             QString(reaching).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                       QStringLiteral("-")) +
                             QLatin1Char('-') + QString::number(ui::modalsRun()));
    });
    const ui::ProcedureRegistry& registry = ui::ProcedureRegistry::instance();
    const QStringList& leaves = test::itemsThatLeaveTheProgram();
    const auto declineQuestions = [&] {
        started.port.clear();
        for (int i = 0; i < 4; ++i) started.port.answer(Button::No);
    };
    for (const main::MenuEntry& entry : main::frameMenu()) {
        if (entry.flags & (main::MenuSeparator | main::MenuSubmenu)) continue;
        const QString name = QString::fromUtf8(entry.action);
        QAction* item = frame.menuAction(name);
        if (!item) {
            walked.faults << name + QStringLiteral(" has no item");
            continue;
        }
        const bool registered = registry.hasWindow(name) || registry.hasAction(name);
        if (!(entry.flags & main::MenuFrameThread)) {
            if (registered && !item->isEnabled()) walked.greyedButRegistered << name;
            if (!registered && item->isEnabled()) walked.liveButUnregistered << name;
        }
        if (!item->isEnabled() || leaves.contains(name)) continue;
        // A question the item asks first is declined: nothing is changed.
        declineQuestions();
        const std::uint64_t modals = ui::modalsRun();
        reaching = name;
        item->trigger();
        QCoreApplication::processEvents();
        ++walked.opened;
        // Opened as a child, as a dialog of its own (cancelled), ran behind its
        // progress window, or refused with a word.
        if (registry.hasWindow(name) && frame.children(name).isEmpty() && ui::modalsRun() == modals &&
            started.port.entries().empty())
            walked.notOpened << name;
        for (const QPointer<QMdiSubWindow> child : frame.children(name)) {
            QCoreApplication::processEvents();
            if (!child) continue;
            look(*child, name);
            saveShot(frame, QStringLiteral("menu-") + name);
            // A window of one animal shown the ewe: its panel filled, every field of it
            // and the lists with their buttons in sight.
            if (auto* animals = dynamic_cast<common::AnimalFrame*>(child->widget())) {
                animals->locate(QStringLiteral("EWE001"));
                QCoreApplication::processEvents();
                if (!child) continue;
                look(*child, name + QStringLiteral(" with EWE001"));
                saveShot(frame, QStringLiteral("menu-") + name + QStringLiteral("-EWE001"));
            }
            // Each button that opens a window, pressed once: what it opens is looked at too.
            QList<QPointer<QAbstractButton>> buttons;
            for (QAbstractButton* b : child->findChildren<QAbstractButton*>())
                if (opensAWindow(*b)) buttons << b;
            for (const QPointer<QAbstractButton>& button : buttons) {
                if (!child || !button || !button->isVisible() || !button->isEnabled()) continue;
                const QString text = QString(button->text()).remove(QLatin1Char('&')).trimmed();
                const auto* box = qobject_cast<const QGroupBox*>(button->parentWidget());
                reaching = name + QStringLiteral(" > ") + (box ? box->title() + QLatin1Char('/') : QString()) + text;
                const QList<QMdiSubWindow*> before = frame.mdiArea()->subWindowList();
                declineQuestions();
                button->click();
                QCoreApplication::processEvents();
                ++walked.pressed;
                for (QMdiSubWindow* other : frame.mdiArea()->subWindowList())
                    if (!before.contains(other)) {
                        look(*other, reaching);
                        other->close();
                    }
            }
        }
        if (lookOnce)
            for (QMdiSubWindow* child : frame.children(name)) lookOnce(*child, name);
        if (!frame.closeChildren()) walked.faults << name + QStringLiteral(" would not close");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ui::setModalDriver({});
    return walked;
}

}  // namespace vlk::test
