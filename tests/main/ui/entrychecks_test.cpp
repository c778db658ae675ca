// What the windows of the menu act on when an entry was typed in and the
// focus then went to another window of the frame (where nothing checks it):
// an option window's run buttons and the actions of a browse with entries
// above its list or pages laid in check it first and refuse it as leaving it
// for another control refuses it, a run button checks it once whether it is
// clicked or pressed by its key, what checks nothing leaves what was typed
// as it was, and an animal frame's buttons act on the animal whose identity
// was typed, never on the one shown before.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/animalframe.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/globals.h"
#include "main/ui/frame.h"
#include "main/ui/mainmenu.h"
#include "main/ui/program.h"
#include "runtime/database.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/keychecks.h"
#include "support/menuwindows.h"
#include "support/qtransactionguard.h"
#include "support/soldewe.h"
#include "support/startedrun.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

using namespace vlk;
using namespace vlk::main;

namespace {

QStringList toldSince(const ScriptedUserPort& port, std::size_t from)
{
    QStringList told;
    const std::vector<ScriptedUserPort::Entry> entries = port.entries();
    for (std::size_t i = from; i < entries.size(); ++i)
        if (entries[i].kind == ScriptedUserPort::Kind::Message) told << QString::fromStdString(entries[i].text);
    return told;
}

void typeInto(QLineEdit& entry, const QString& text)
{
    QApplication::setActiveWindow(entry.window());
    test::bringForward(entry);
    QTest::mouseClick(&entry, Qt::LeftButton);
    entry.selectAll();
    QTest::keyClicks(&entry, entry.maxLength() > 0 ? text.left(entry.maxLength()) : text);
    test::settle();
}

// Shown, or hidden only by a tab not in front.
bool onSomeTab(const QWidget& w, const QWidget& window)
{
    for (const QWidget* at = &w; at && at != &window; at = at->parentWidget())
        if (at->isHidden() && !qobject_cast<QTabWidget*>(at->parentWidget() ? at->parentWidget()->parentWidget() : nullptr))
            return false;
    return true;
}

// The prompt an entry stands after, else its object name.
QString promptOf(const QLineEdit& entry)
{
    for (const QLabel* label : entry.window()->findChildren<QLabel*>())
        if (label->buddy() == &entry && !label->text().trimmed().isEmpty()) return label->text().trimmed();
    return entry.objectName();
}

// The filter windows laid into a browse as its pages.
QList<ui::FilterWindow*> pagesOf(QWidget* window)
{
    auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(window);
    return browse ? browse->findChildren<ui::FilterWindow*>() : QList<ui::FilterWindow*>();
}

// An alive Merino ewe of flock 1 with her pedigree row.
void addEwe(DataContext& ctx, std::uint32_t number, const std::string& identity)
{
    QVERIFY(test::addEwe(ctx, number, identity, "000", Date::fromYmd(2020, 8, 20), "MER"));
    WriteScope scope(ctx);
    auto pedigree = ctx.access<dict::ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = number;
    QCOMPARE(pedigree->insert(), 0);
    QCOMPARE(scope.commit(), 0);
}

}  // namespace

class EntryChecksTest : public QObject {
    Q_OBJECT

private slots:
    void init() { test::registerTheProgramsWindows(); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    // In every option window of the menu, and every browse with entries
    // above its list or pages laid in, each entry in turn is typed in with
    // letters until one refuses them, saying why, as it is left for another
    // control of the window (of its page). Typed in again and left for
    // another window of the frame, the entry is refused by each of the
    // window's run buttons, the buttons of its boxes and its lists' buttons
    // (a browse: each of its buttons but Close, on whichever tab) as leaving
    // it refused it, the focus back on it, and nothing else is told or
    // opened. A box's button that says it checks nothing, because it only
    // ticks or clears, does so: pressed then, it tells, opens and writes
    // nothing, and the window stays. Typed in again, the entry is checked
    // alike by each run button clicked and pressed by its key.
    void aRunOrABrowseActionChecksAnEntryLeftForAnotherWindow()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        ui::setModalDriver([](QDialog&) {});   // whatever opens is cancelled
        QStringList ran;
        int tried = 0, cells = 0, unchecked = 0, pressedBoth = 0;
        for (const QString& name : test::menuChildren(frame)) {
            for (int k = 0;; ++k) {
                QMdiSubWindow* elsewhere = test::openElsewhere(frame);
                QPointer<QWidget> window = test::openItem(frame, started.port, name);
                auto* filter = dynamic_cast<ui::FilterWindow*>(window.data());
                auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(window.data());
                if (filter && filter->definition().embedded) filter = nullptr;
                const QList<ui::FilterWindow*> pages = pagesOf(window);
                if (browse && browse->member().header.empty() && pages.isEmpty()) browse = nullptr;
                if (!filter && !browse) break;
                QList<QLineEdit*> entries;
                if (browse) {
                    for (const ui::HeaderEntry& h : browse->member().header)
                        if (QLineEdit* e = browse->headerEntry(h.id); e && !e->isReadOnly()) entries << e;
                    for (ui::FilterWindow* page : pages) entries << test::typedEntries(*page);
                } else {
                    // Every tick on, so that the entries it opens take text.
                    for (QCheckBox* tick : window->findChildren<QCheckBox*>())
                        if (tick->isVisible() && tick->isEnabled() && !tick->isChecked()) {
                            QTest::mouseClick(tick, Qt::LeftButton);
                            test::settle();
                        }
                    entries = test::typedEntries(*window);
                }
                if (k >= entries.size() || !window) break;
                QPointer<QLineEdit> entry = entries[k];
                typeInto(*entry, QStringLiteral("ab"));
                const QString typed = entry->text();
                const QString what = name + QStringLiteral(" [") +
                                     (entry->objectName().isEmpty() ? QString::number(k) : entry->objectName()) +
                                     QLatin1Char(']');

                // Left for another control of the window (of its page): refused, or letters are a value it takes.
                ui::FilterWindow* page = nullptr;
                for (ui::FilterWindow* p : pages)
                    if (p->isAncestorOf(entry)) page = p;
                QWidget* other = nullptr;
                if (browse && !page) {
                    other = browse->browse().table();
                } else {
                    ui::FilterWindow& within = page ? *page : *filter;
                    for (QCheckBox* tick : within.findChildren<QCheckBox*>())
                        if (!other && tick->isVisible() && tick->isEnabled()) other = tick;
                    for (QLineEdit* e : test::typedEntries(within))
                        if (!other && e != entry && e->isVisible()) other = e;
                    if (!other) other = within.runButton();
                }
                std::size_t told = started.port.entries().size();
                std::uint64_t modals = ui::modalsRun();
                test::workIn(frame);
                other->setFocus();
                test::settle();
                if (!window || !entry) continue;
                const QStringList refusal = toldSince(started.port, told);
                const std::uint64_t refusalModals = ui::modalsRun() - modals;
                // Refused: told why, the focus back on the entry as typed (a lookup left unchosen is no refusal).
                if (refusal.isEmpty() || !entry->hasFocus() || entry->text() != typed) continue;

                QList<QPointer<QPushButton>> actions;
                // The buttons of the boxes that only tick or clear, each with why.
                QList<QPair<QPointer<QPushButton>, QString>> ticking;
                // The run buttons, pressed again from the entry just typed into.
                QList<QPointer<QPushButton>> runs;
                const auto offered = [&window](const QPushButton* b) {
                    return b && onSomeTab(*b, *window) && b->isEnabled();
                };
                for (ui::FilterWindow* f : filter ? QList<ui::FilterWindow*>{filter} : pages) {
                    for (QPushButton* b : {f->runButton(), f->secondRunButton()})
                        if (offered(b)) {
                            if (filter) actions << b;
                            runs << b;
                        }
                    for (const ui::FilterBox& box : f->definition().boxes)
                        for (const ui::FilterLine& line : box.lines)
                            for (const ui::FilterCell& cell : line) {
                                if (filter && cell.kind == ui::FilterCellKind::List)
                                    if (const ui::ListPane* list = f->list(cell.id))
                                        for (QPushButton* b : {list->insertButton(), list->editButton(), list->deleteButton()})
                                            if (offered(b)) actions << b;
                                if (cell.kind != ui::FilterCellKind::Button) continue;
                                QPushButton* b = f->button(cell.id);
                                if (!offered(b)) continue;
                                if (!cell.checksNothing.isEmpty())
                                    ticking << qMakePair(QPointer<QPushButton>(b), cell.checksNothing);
                                else if (filter)
                                    actions << b;
                                ++cells;
                            }
                }
                if (browse) {
                    // Every button of the window, on whichever tab it stands, but Close and what checks nothing.
                    for (QPushButton* b : window->findChildren<QPushButton*>())
                        if (offered(b) && b != browse->closeButton() &&
                            std::none_of(ticking.begin(), ticking.end(), [b](const auto& t) { return t.first == b; }))
                            actions << b;
                }
                for (const QPointer<QPushButton>& action : actions) {
                    if (!action || !window) break;
                    ++tried;
                    test::goElsewhere(frame, *elsewhere);
                    told = started.port.entries().size();
                    modals = ui::modalsRun();
                    const QString pressed = what + QStringLiteral(" then ") + action->text();
                    // Its tab brought forward first (a tab chosen may act as well, and then checks).
                    test::bringForward(*action);
                    test::settle();
                    test::workIn(frame);
                    if (window && action && action->isVisible()) QTest::mouseClick(action, Qt::LeftButton);
                    test::settle();
                    if (!window || !entry) {
                        ran << pressed + QStringLiteral(": the window closed");
                        break;
                    }
                    const QStringList said = toldSince(started.port, told);
                    if (said != refusal || ui::modalsRun() - modals != refusalModals || !entry->hasFocus())
                        ran << pressed + QStringLiteral(": told \"") + said.join(QStringLiteral("\", \"")) +
                                   QStringLiteral("\" for \"") + refusal.join(QStringLiteral("\", \"")) +
                                   QStringLiteral("\", %1 windows opened for %2")
                                       .arg(ui::modalsRun() - modals)
                                       .arg(refusalModals);
                }
                for (const auto& [button, why] : std::as_const(ticking)) {
                    if (!button || !window || !entry) break;
                    ++unchecked;
                    test::goElsewhere(frame, *elsewhere);
                    told = started.port.entries().size();
                    modals = ui::modalsRun();
                    const std::uint64_t writes = frame.context().db().writeCount();
                    const QString pressed = what + QStringLiteral(" then ") + button->text() + QStringLiteral(" (") +
                                            why + QLatin1Char(')');
                    test::bringForward(*button);
                    test::workIn(frame);
                    QTest::mouseClick(button, Qt::LeftButton);
                    test::settle();
                    if (!window) {
                        ran << pressed + QStringLiteral(": the window closed");
                        break;
                    }
                    const QStringList said = toldSince(started.port, told);
                    if (!said.isEmpty() || ui::modalsRun() != modals || frame.context().db().writeCount() != writes)
                        ran << pressed + QStringLiteral(": told \"") + said.join(QStringLiteral("\", \"")) +
                                   QStringLiteral("\", %1 windows opened, %2 writes")
                                       .arg(ui::modalsRun() - modals)
                                       .arg(frame.context().db().writeCount() - writes);
                }
                // Each run button from the entry just typed into, clicked and then pressed by its key:
                // the entry is checked once by either, with what it tells and opens.
                for (const QPointer<QPushButton>& run : std::as_const(runs)) {
                    const QKeySequence key = run ? QKeySequence::mnemonic(run->text()) : QKeySequence();
                    if (!run || !window || !entry || key.isEmpty()) continue;
                    ++pressedBoth;
                    QStringList outcome[2];
                    for (const bool clicked : {true, false}) {
                        if (!run || !window || !entry) break;
                        typeInto(*entry, QStringLiteral("ab"));
                        told = started.port.entries().size();
                        modals = ui::modalsRun();
                        if (clicked) {
                            test::bringForward(*run);
                            QTest::mouseClick(run, Qt::LeftButton);
                        } else {
                            QTest::keySequence(entry, key);
                            QTRY_VERIFY(!run || !run->isDown());
                        }
                        test::settle();
                        outcome[clicked ? 0 : 1] = toldSince(started.port, told);
                        outcome[clicked ? 0 : 1] << QStringLiteral("%1 windows opened").arg(ui::modalsRun() - modals)
                                                 << (window ? QStringLiteral("open") : QStringLiteral("closed"));
                    }
                    if (outcome[0] != outcome[1])
                        ran << what + QStringLiteral(" then ") + (run ? run->text() : QString()) +
                                   QStringLiteral(" clicked: \"") + outcome[0].join(QStringLiteral("\", \"")) +
                                   QStringLiteral("\", by its key: \"") + outcome[1].join(QStringLiteral("\", \"")) +
                                   QLatin1Char('"');
                }
                break;   // one refused entry a window
            }
        }
        QVERIFY(frame.closeChildren());
        QVERIFY2(ran.isEmpty(), qPrintable(ran.join(QStringLiteral(";\n"))));
        QVERIFY(tried > 50);
        qInfo("%d buttons of boxes, %d of them checking nothing pressed, %d run buttons pressed both ways", cells,
              unchecked, pressedBoth);
        QVERIFY(cells > 10);
        QVERIFY(unchecked > 2);
        QVERIFY(pressedBoth > 20);
    }

    // In every option window of the menu and every page laid into a browse,
    // letters are typed into each entry before each box's button that checks
    // nothing is pressed and each choice of each option group is chosen, the
    // focus gone to another window of the frame meanwhile: every entry still
    // open shows what was typed, but one that its choice sets.
    void whatChecksNothingLeavesEveryEntryAsTyped()
    {
        // The choices that set an entry over what was typed: window, choice, the entry's prompt.
        struct Sets {
            const char* window;
            const char* choice;
            const char* entry;
        };
        static constexpr Sets kSetting[] = {
            // The gathering option empties the identity, either way.
            {"PrtRecordUpdateStatistics", " Per Animal", "Identity Number .:"},
            {"PrtRecordUpdateStatistics", " Per Category", "Identity Number .:"},
        };
        const auto sets = [](const QString& window, const QString& choice, const QString& entry) {
            return std::any_of(std::begin(kSetting), std::end(kSetting), [&](const Sets& h) {
                return window == QLatin1String(h.window) && choice == QLatin1String(h.choice) &&
                       entry == QLatin1String(h.entry);
            });
        };
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        ui::setModalDriver([](QDialog&) {});   // whatever opens is cancelled
        QStringList wrong;
        int presses = 0, choices = 0;
        for (const QString& name : test::menuChildren(frame)) {
            QMdiSubWindow* elsewhere = test::openElsewhere(frame);
            QPointer<QWidget> window = test::openItem(frame, started.port, name);
            auto* filter = dynamic_cast<ui::FilterWindow*>(window.data());
            QList<ui::FilterWindow*> windows = pagesOf(window);
            if (filter && !filter->definition().embedded) windows = {filter};
            if (windows.isEmpty()) continue;
            if (filter)
                for (QCheckBox* tick : window->findChildren<QCheckBox*>())
                    if (tick->isVisible() && tick->isEnabled() && !tick->isChecked()) {
                        QTest::mouseClick(tick, Qt::LeftButton);
                        test::settle();
                    }
            // What checks nothing: each box's button that says so, each choice of each option group
            // but one that acts on the entries (checking them first).
            QList<QPair<QPointer<QAbstractButton>, bool>> pressing;   // the button, whether a choice
            for (ui::FilterWindow* f : windows)
                for (const ui::FilterBox& box : f->definition().boxes)
                    for (const ui::FilterLine& line : box.lines)
                        for (const ui::FilterCell& cell : line) {
                            if (cell.kind == ui::FilterCellKind::Button && !cell.checksNothing.isEmpty())
                                pressing << qMakePair(QPointer<QAbstractButton>(f->button(cell.id)), false);
                            if (cell.kind == ui::FilterCellKind::Options && !cell.checksFirst)
                                for (QRadioButton* option : f->control(cell.id)->findChildren<QRadioButton*>())
                                    pressing << qMakePair(QPointer<QAbstractButton>(option), true);
                        }
            for (const auto& [button, choice] : std::as_const(pressing)) {
                if (!window) break;
                if (!button || !button->isEnabled() || !onSomeTab(*button, *window)) continue;
                ++(choice ? choices : presses);
                // Letters in every entry, typed with the focus on the button, and then the focus elsewhere.
                test::bringForward(*button);
                QApplication::setActiveWindow(window->window());
                button->setFocus();
                QList<QPair<QPointer<QLineEdit>, QString>> typed;
                for (QLineEdit* e : test::typedEntries(*window)) {
                    e->selectAll();
                    QTest::keyClicks(e, QStringLiteral("ab"));
                    typed << qMakePair(QPointer<QLineEdit>(e), e->text());
                }
                test::goElsewhere(frame, *elsewhere);
                test::workIn(frame);
                QTest::mouseClick(button, Qt::LeftButton);
                test::settle();
                if (!window) {
                    wrong << name + QStringLiteral(" then ") + (button ? button->text() : QString()) +
                                 QStringLiteral(": the window closed");
                    break;
                }
                // An entry the choice closed shows what it puts there.
                for (const auto& [e, text] : std::as_const(typed))
                    if (e && button && !e->isReadOnly() && e->isEnabled() && e->text() != text &&
                        !sets(name, button->text(), promptOf(*e)))
                        wrong << name + QStringLiteral(" then ") + button->text() + QStringLiteral(": ") + promptOf(*e) +
                                     QStringLiteral(" shows \"") + e->text() + QStringLiteral("\" for \"") + text +
                                     QLatin1Char('"');
            }
        }
        QVERIFY(frame.closeChildren());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(";\n"))));
        qInfo("%d buttons checking nothing pressed, %d choices chosen", presses, choices);
        QVERIFY(presses > 5);
        QVERIFY(choices > 100);
    }

    // In every option window of the menu and every page laid into a browse,
    // each entry with a check of its own is left for another control of its
    // window, opened anew, while letters stand typed and not yet checked in
    // every other entry: its check (and what it opens, cancelled) leaves each
    // of them showing what was typed, but one that the entry's check sets.
    void anEntrysCheckLeavesEveryOtherEntryAsTyped()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        ui::setModalDriver([](QDialog&) {});   // whatever opens is cancelled
        // The pages of a window that check their entries: the option window itself, or those laid into a browse.
        const auto pagesIn = [](QWidget* window) {
            auto* filter = dynamic_cast<ui::FilterWindow*>(window);
            return filter && !filter->definition().embedded ? QList<ui::FilterWindow*>{filter} : pagesOf(window);
        };
        // A page's entries with a check of their own, by their cell.
        const auto checkedEntries = [](const ui::FilterWindow& f) {
            QList<const ui::FilterCell*> cells;
            for (const ui::FilterBox& box : f.definition().boxes)
                for (const ui::FilterLine& line : box.lines)
                    for (const ui::FilterCell& cell : line)
                        if (cell.kind == ui::FilterCellKind::Entry && cell.leave &&
                            qobject_cast<QLineEdit*>(f.control(cell.id)))
                            cells << &cell;
            return cells;
        };
        QStringList wrong;
        int checks = 0;
        for (const QString& name : test::menuChildren(frame)) {
            QList<QPair<int, int>> entries;   // page, cell
            {
                const QList<ui::FilterWindow*> pages = pagesIn(test::openItem(frame, started.port, name));
                for (int page = 0; page < pages.size(); ++page)
                    for (const ui::FilterCell* cell : checkedEntries(*pages[page])) entries << qMakePair(page, cell->id);
                QVERIFY(frame.closeChildren());
            }
            for (const auto& [page, id] : std::as_const(entries)) {
                QPointer<QWidget> window = test::openItem(frame, started.port, name);
                const QList<ui::FilterWindow*> pages = pagesIn(window);
                QVERIFY(page < pages.size());
                ui::FilterWindow& f = *pages[page];
                const ui::FilterCell* cell = nullptr;
                for (const ui::FilterCell* c : checkedEntries(f))
                    if (c->id == id) cell = c;
                QVERIFY(cell);
                QPointer<QLineEdit> entry = qobject_cast<QLineEdit*>(f.control(id));
                // Another control of the window to leave it for: a button the
                // keyboard reaches, which checks the entry at once.
                QAbstractButton* other = nullptr;
                for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                    if (!other && b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus) &&
                        !b->text().contains(QStringLiteral("Cancel")) && !b->text().contains(QStringLiteral("Close")))
                        other = b;
                if (entry && !entry->isReadOnly() && entry->isEnabled() && onSomeTab(*entry, *window) && other) {
                    test::bringForward(*entry);
                    QApplication::setActiveWindow(window->window());
                    entry->setFocus(Qt::TabFocusReason);
                    test::settle();
                    QVERIFY2(entry && entry->hasFocus(), qPrintable(name + QStringLiteral(": ") + promptOf(*entry)));
                    ++checks;
                    QHash<const QWidget*, int> idOf;   // the page's entries by their cell
                    for (const ui::FilterBox& box : f.definition().boxes)
                        for (const ui::FilterLine& line : box.lines)
                            for (const ui::FilterCell& c : line)
                                if (c.kind == ui::FilterCellKind::Entry && f.control(c.id)) idOf.insert(f.control(c.id), c.id);
                    QList<QPair<QPointer<QLineEdit>, QString>> typed;
                    for (QLineEdit* e : test::typedEntries(*window)) {
                        if (e == entry) continue;
                        e->selectAll();
                        QTest::keyClicks(e, QStringLiteral("ab"));
                        typed << qMakePair(QPointer<QLineEdit>(e), e->text());
                    }
                    const QString left = promptOf(*entry);
                    const std::vector<int> sets = cell->sets;
                    other->setFocus(Qt::TabFocusReason);
                    test::settle();
                    if (!window) {
                        wrong << name + QStringLiteral(": leaving ") + left + QStringLiteral(" closed it");
                        continue;
                    }
                    for (const auto& [e, text] : std::as_const(typed))
                        if (e && !e->isReadOnly() && e->isEnabled() && e->text() != text &&
                            std::find(sets.begin(), sets.end(), idOf.value(e, -1)) == sets.end())
                            wrong << name + QStringLiteral(": leaving ") + left + QStringLiteral(", ") + promptOf(*e) +
                                         QStringLiteral(" shows \"") + e->text() + QStringLiteral("\" for \"") + text +
                                         QLatin1Char('"');
                }
                QVERIFY(frame.closeChildren());
            }
        }
        for (const QString& w : std::as_const(wrong)) qWarning("%s", qPrintable(w));
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + QStringLiteral(" entries overwritten")));
        qInfo("%d entries' checks run with the other entries typed", checks);
        QVERIFY(checks > 60);
    }

    // In every option window of the menu and every browse with entries
    // above its list or pages laid in, each entry read through a number
    // picture, its window opened anew (an option window's ticks all on),
    // takes a number typed one figure past its picture's width whole, and
    // its window's run button (the list, for an entry above a browse's list)
    // refuses it with what it takes, the focus back on it as typed and
    // nothing written.
    void aNumberTypedPastItsEntrysWidthIsRefusedNeverCut()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        int lookups = 0;
        ui::setModalDriver([&lookups](QDialog& dialog) {   // whatever opens is cancelled
            if (dynamic_cast<ui::LookupWindow*>(&dialog)) ++lookups;
        });
        // The figures past what the picture shows; empty for an entry of no number picture.
        const auto pastItsWidth = [](const std::string& picture) {
            const std::optional<Picture> p = Picture::parse(picture);
            return p && p->kind() == PictureKind::Number && p->width() > 0 ? QString(p->width() + 1, QLatin1Char('9'))
                                                                           : QString();
        };
        // The window as a user opens it, its entries of a number picture by
        // their page (-1: above a browse's list) and cell.
        struct Opened {
            QPointer<QWidget> window;
            QList<ui::FilterWindow*> pages;
            ui::MaintenanceBrowse* browse = nullptr;
        };
        const auto open = [&](const QString& name) {
            Opened o;
            o.window = test::openItem(frame, started.port, name);
            auto* filter = dynamic_cast<ui::FilterWindow*>(o.window.data());
            o.browse = dynamic_cast<ui::MaintenanceBrowse*>(o.window.data());
            o.pages = filter && !filter->definition().embedded ? QList<ui::FilterWindow*>{filter} : pagesOf(o.window);
            if (filter && !filter->definition().embedded)
                for (QCheckBox* tick : o.window->findChildren<QCheckBox*>())
                    if (tick->isVisible() && tick->isEnabled() && !tick->isChecked()) {
                        QTest::mouseClick(tick, Qt::LeftButton);
                        test::settle();
                    }
            return o;
        };
        const auto numberEntries = [&](const Opened& o) {
            QList<QPair<int, int>> entries;
            if (o.browse)
                for (const ui::HeaderEntry& h : o.browse->member().header)
                    if (!pastItsWidth(h.picture).isEmpty()) entries << qMakePair(-1, h.id);
            for (int page = 0; page < o.pages.size(); ++page)
                for (const ui::FilterBox& box : o.pages[page]->definition().boxes)
                    for (const ui::FilterLine& line : box.lines)
                        for (const ui::FilterCell& cell : line)
                            if (cell.kind == ui::FilterCellKind::Entry && !pastItsWidth(cell.picture).isEmpty())
                                entries << qMakePair(page, cell.id);
            return entries;
        };
        QStringList wrong;
        int typed = 0;
        for (const QString& name : test::menuChildren(frame)) {
            test::openElsewhere(frame);
            const QList<QPair<int, int>> entries = numberEntries(open(name));
            for (const auto& [page, id] : entries) {
                test::openElsewhere(frame);
                const Opened o = open(name);
                if (!o.window) break;
                QPointer<QLineEdit> entry;
                std::string picture;
                QWidget* other = nullptr;
                if (page < 0) {
                    entry = o.browse->headerEntry(id);
                    for (const ui::HeaderEntry& h : o.browse->member().header)
                        if (h.id == id) picture = h.picture;
                    other = o.browse->browse().table();
                } else {
                    ui::FilterWindow& f = *o.pages[page];
                    entry = qobject_cast<QLineEdit*>(f.control(id));
                    for (const ui::FilterBox& box : f.definition().boxes)
                        for (const ui::FilterLine& line : box.lines)
                            for (const ui::FilterCell& c : line)
                                if (c.kind == ui::FilterCellKind::Entry && c.id == id) picture = c.picture;
                    // Its window's run button pressed, which checks every entry first.
                    if (f.runButton() && f.runButton()->isVisible() && f.runButton()->isEnabled()) other = f.runButton();
                }
                // Locked while its window stands as opened: nothing to type into.
                if (!entry || entry->isReadOnly() || !entry->isEnabled() || !onSomeTab(*entry, *o.window) || !other)
                    continue;
                ++typed;
                const QString what = name + QStringLiteral(": ") + promptOf(*entry);
                const QString past = pastItsWidth(picture);
                test::bringForward(*entry);
                QApplication::setActiveWindow(o.window->window());
                entry->setFocus(Qt::TabFocusReason);
                test::settle();
                entry->selectAll();
                QTest::keyClicks(entry, past);
                if (entry->text() != past) {
                    wrong << what + QStringLiteral(" shows \"") + entry->text() + QStringLiteral("\" typed \"") + past +
                                 QLatin1Char('"');
                    continue;
                }
                std::size_t told = started.port.entries().size();
                const std::uint64_t writes = frame.context().db().writeCount();
                const int lookupsBefore = lookups;
                if (page >= 0 && other == o.pages[page]->runButton())
                    QTest::mouseClick(static_cast<QPushButton*>(other), Qt::LeftButton);
                else
                    other->setFocus(Qt::TabFocusReason);
                test::settle();
                test::workIn(frame);   // a window the press opened and closed leaves none active
                test::settle();
                // An entry before it that the ticks made required, whose lookup
                // had nothing to choose, stopped the press there: the entry is
                // left by Tab instead, for its own check.
                if (page >= 0 && o.window && entry && lookups != lookupsBefore && !entry->hasFocus() &&
                    toldSince(started.port, told).isEmpty()) {
                    QApplication::setActiveWindow(o.window->window());
                    o.pages[page]->focus(id);
                    test::settle();
                    told = started.port.entries().size();
                    QTest::keyClick(entry, Qt::Key_Tab);
                    test::settle();
                }
                if (!o.window || !entry) {
                    wrong << what + QStringLiteral(": leaving it closed the window");
                    continue;
                }
                const QStringList said = toldSince(started.port, told);
                const QString refusal = QStringLiteral(" takes ");
                if (said.isEmpty() || !said.front().contains(refusal) ||
                    !said.front().endsWith(QStringLiteral("not \"") + past + QLatin1Char('"')) || !entry->hasFocus() ||
                    entry->text() != past || frame.context().db().writeCount() != writes)
                    wrong << what + QStringLiteral(" left with \"") + past + QStringLiteral("\" for ") + other->objectName() +
                                 QLatin1Char(' ') + QString::fromUtf8(other->metaObject()->className()) +
                                 QStringLiteral(": told \"") +
                                 said.join(QStringLiteral("\", \"")) + QStringLiteral("\", shows \"") + entry->text() +
                                 (entry->hasFocus() ? QStringLiteral("\"")
                                                    : QStringLiteral("\", the focus on ") +
                                                          (QApplication::focusWidget()
                                                               ? test::controlName(*QApplication::focusWidget())
                                                               : QStringLiteral("nothing")));
            }
            QVERIFY(frame.closeChildren());
        }
        for (const QString& w : std::as_const(wrong)) qWarning("%s", qPrintable(w));
        qInfo("%d number entries typed past their width", typed);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + QStringLiteral(" number entries")));
        QVERIFY(typed > 40);
    }

    // In every animal frame of the menu each button but Close is pressed
    // three times: once with E-03 shown, once with E-01 shown and E-03 typed
    // over it, the focus then gone to another window of the frame, and once
    // so with an identity on file nowhere typed, E-03 then chosen in the
    // animal selection it opens. The later presses act as the first: each
    // opens the same windows, finding E-03 shown and handed over, and leaves
    // the frame showing the same animal (Up the one before E-03). Once the
    // selection is cancelled no button acts on any animal: what still opens
    // (a list's filter) finds none.
    void everyFrameButtonActsOnTheIdentityTypedAndLeftForAnotherWindow()
    {
        test::ShownFrame menu;
        test::StartedRun& started = menu.started;
        Frame& frame = menu.frame;
        QCOMPARE(test::addFlockKeeping(frame.context(), 1, "Hillside", "MER"), 0);
        addEwe(frame.context(), 1, "E-01");
        addEwe(frame.context(), 2, "E-02");
        addEwe(frame.context(), 3, "E-03");
        common::AnimalFrame* shownIn = nullptr;
        QStringList seen;
        QString chosen;   // the animal chosen in the selection, none: it is cancelled
        // What a press opens, with the animal shown and handed over as it opens.
        ui::setModalDriver([&](QDialog& dialog) {
            if (!shownIn || qobject_cast<QMessageBox*>(&dialog)) return;
            const ui::ProcedureWindow* procedure = ui::ProcedureWindow::of(dialog);
            const QString opened = procedure ? QString::fromStdString(procedure->procedure()) : dialog.windowTitle();
            if (opened == QLatin1String("SelAnimals")) {
                // The selection takes the focus, as it does on the user's screen.
                QApplication::setActiveWindow(&dialog);
                if (auto* selection = dynamic_cast<ui::LookupWindow*>(&dialog); selection && !chosen.isEmpty())
                    for (int r = 0; r < selection->model().rowCount(); ++r)
                        for (int c = 0; c < selection->model().columnCount(); ++c)
                            if (selection->model().text(r, c).trimmed() == chosen) {
                                selection->browse().setCurrentRow(r);
                                selection->selectHighlighted();
                                return;
                            }
                return;
            }
            seen << QString::fromStdString(shownIn->shown().identity) + QLatin1Char('/') +
                        QString::number(dict::GBL.ANIMNUMB) + QLatin1Char(' ') + opened;
        });
        QStringList wrong;
        int frames = 0, pressed = 0;
        for (const QString& name : test::menuChildren(frame)) {
            QMdiSubWindow* elsewhere = test::openElsewhere(frame);
            QPointer<QWidget> window = test::openItem(frame, started.port, name);
            auto* animals = dynamic_cast<common::AnimalFrame*>(window.data());
            if (!animals) continue;
            ++frames;
            QList<QPointer<QPushButton>> buttons;
            for (QPushButton* b : animals->findChildren<QPushButton*>())
                if (b != animals->closeButton() && !b->isHidden()) buttons << b;
            // The button pressed with the focus elsewhere: what it opened, and the animal shown after it.
            const auto press = [&](QPushButton& button) {
                test::goElsewhere(frame, *elsewhere);
                for (int i = 0; i < 12; ++i) started.port.answer(Button::No);
                seen.clear();
                shownIn = animals;
                const std::size_t toldBefore = started.port.entries().size();
                test::workIn(frame);
                QTest::mouseClick(&button, Qt::LeftButton);
                test::settle();
                shownIn = nullptr;
                // What it opened beside the frame goes.
                QStringList beside;
                for (QMdiSubWindow* child : frame.mdiArea()->subWindowList())
                    if (child != elsewhere && child->widget() != animals) {
                        beside << child->windowTitle();
                        child->close();
                    }
                test::settle();
                ++pressed;
                const QString told = toldSince(started.port, toldBefore).join(QStringLiteral(" / "));
                return window ? seen.join(QStringLiteral(", ")) + QStringLiteral(" told ") + told +
                                    QStringLiteral(" beside ") + beside.join(QStringLiteral(", ")) +
                                    QStringLiteral(" then ") + QString::fromStdString(animals->shown().identity)
                              : QStringLiteral("the window closed, told ") +
                                    toldSince(started.port, 0).join(QStringLiteral(" / "));
            };
            for (const QPointer<QPushButton>& button : buttons) {
                if (!window || !button) break;
                animals->locate(QStringLiteral("E-03"));
                test::settle();
                if (!button->isVisible() || !button->isEnabled()) continue;
                const QString shown = press(*button);
                if (!window || !button) {
                    wrong << name + QStringLiteral(" with E-03: ") + shown;
                    break;
                }
                for (const QString& opened : std::as_const(seen))
                    if (!opened.startsWith(QStringLiteral("E-03/3 "))) wrong << name + QStringLiteral(" opened ") + opened;
                animals->locate(QStringLiteral("E-01"));
                typeInto(*animals->identityEntry(), QStringLiteral("E-03"));
                const QString typed = press(*button);
                if (typed != shown)
                    wrong << name + QStringLiteral(" then ") + button->text() + QStringLiteral(": ") + typed +
                                 QStringLiteral(", with E-03 shown ") + shown;
                if (!window || !button) break;
                animals->locate(QStringLiteral("E-01"));
                typeInto(*animals->identityEntry(), QStringLiteral("E-3"));
                chosen = QStringLiteral("E-03");
                const QString selected = press(*button);
                chosen.clear();
                if (selected != shown)
                    wrong << name + QStringLiteral(" with E-03 chosen then ") + button->text() + QStringLiteral(": ") +
                                 selected + QStringLiteral(", with E-03 shown ") + shown;
                if (!window) break;
            }
            if (!window) continue;
            // An identity on file nowhere: the selection opens, and cancelled leaves no animal to act on.
            animals->locate(QStringLiteral("E-01"));
            typeInto(*animals->identityEntry(), QStringLiteral("NOWHERE"));
            for (const QPointer<QPushButton>& button : buttons) {
                if (!window || !button || !button->isVisible() || !button->isEnabled()) continue;
                const QString acted = press(*button);
                if (!window) break;
                const bool onNone = animals->shown().number == 0 &&
                                    std::all_of(seen.begin(), seen.end(),
                                                [](const QString& opened) { return opened.startsWith(QStringLiteral("/0 ")); });
                if (!onNone)
                    wrong << name + QStringLiteral(" with NOWHERE then ") + button->text() + QStringLiteral(": ") + acted;
                // Nothing of E-01 stands beside the identity typed: the caption, the panel and the lists are
                // as the frame opens without an animal.
                QStringList left;
                if (animals->windowTitle() != animals->definition().caption) left << animals->windowTitle();
                for (const QLineEdit* field : animals->findChildren<QLineEdit*>())
                    if (field != animals->identityEntry() && !field->text().isEmpty()) left << field->text();
                for (std::size_t i = 0; i < animals->listCount(); ++i)
                    if (animals->list(i).model().rowCount() > 0) left << QStringLiteral("a row of list %1").arg(i);
                if (!left.isEmpty())
                    wrong << name + QStringLiteral(" with NOWHERE then ") + button->text() + QStringLiteral(" shows ") +
                                 left.join(QStringLiteral(", "));
            }
        }
        QVERIFY(frame.closeChildren());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(";\n"))));
        QVERIFY(frames > 5);
        QVERIFY(pressed > 9 * frames);
    }
};

VLK_QTEST_MAIN(EntryChecksTest)
#include "entrychecks_test.moc"
