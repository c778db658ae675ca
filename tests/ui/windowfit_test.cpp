// What a user sees of every window as it opens: never larger than the room it
// has nor outside it (a form too tall scrolls its tabs, its buttons in reach),
// the frame's Tile keeping every child in sight, each label the buddy of its
// field, and disabled fields as readable as enabled ones.
#include "ui/procedurewindow.h"

#include "runtime/windowsettings.h"
#include "support/qtransactionguard.h"
#include "support/qtdataset.h"
#include "support/tempdir.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/memobox.h"
#include "dictionary/generated/GUSER03A.h"
#include "ui/mainframe.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <tuple>

using vlk::ui::MainFrame;
using vlk::ui::ProcedureDialog;

namespace {

// A form of `fields` rows on one tab, with OK and Cancel below the tabs.
struct TallForm {
    ProcedureDialog dialog;
    QTabWidget* tabs;
    QLineEdit* first = nullptr;
    QPushButton* ok;

    // Without tabs the rows stand straight on the window.
    TallForm(int fields, std::filesystem::path settings = {}, bool onTabs = true)
        : dialog("TallForm", std::move(settings))
    {
        tabs = new QTabWidget(&dialog);
        auto* page = new QWidget(onTabs ? nullptr : &dialog);
        auto* rows = new QFormLayout(page);
        for (int i = 0; i < fields; ++i) {
            auto* edit = new QLineEdit;
            if (!first) first = edit;
            rows->addRow(QStringLiteral("Field %1 .:").arg(i), edit);
        }
        if (onTabs) tabs->addTab(page, QStringLiteral("General"));
        tabs->addTab(new QWidget, QStringLiteral("Remarks"));
        tabs->setTabToolTip(0, QStringLiteral("The general fields"));
        ok = new QPushButton(QStringLiteral("&Ok"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(new QPushButton(QStringLiteral("Cancel")));
        auto* layout = new QVBoxLayout(&dialog);
        if (onTabs) {
            layout->addWidget(tabs);
        } else {
            layout->addWidget(page);
            delete tabs;
            tabs = nullptr;
        }
        layout->addLayout(buttons);
        dialog.finishOpening();
    }
};

QRect screenRoom()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The widget's rectangle in the coordinates of `window`.
QRect within(const QWidget& widget, const QWidget& window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// Shows `frame` at `size`; false when it never came on screen.
bool shown(MainFrame& frame, QSize size)
{
    frame.resize(size);
    frame.show();
    return QTest::qWaitForWindowExposed(&frame);
}

// A dialog listing `columns` columns of `text` in one row, sized to their
// contents, the last stretched as the kit's lists of a few columns are.
struct ListDialog {
    ProcedureDialog dialog{"ListDialog", {}};
    QTableView* table;
    QStandardItemModel model;

    ListDialog(int columns, const QString& text)
        : table(new QTableView(&dialog)), model(1, columns)
    {
        for (int c = 0; c < columns; ++c) {
            model.setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("Column %1").arg(c)));
            model.setItem(0, c, new QStandardItem(text));
        }
        table->setModel(&model);
        table->horizontalHeader()->setStretchLastSection(true);
        table->resizeColumnsToContents();
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(table);
        layout->addWidget(new QPushButton(QStringLiteral("Close")));
        vlk::ui::showColumnsWhole(*table);
        dialog.finishOpening();
    }
};

// A frame's child holding a panel that gives way (a grid of prompts and
// fields, as an animal's panel is), a list of `listHeight` below it and an
// Insert button under the list.
struct PanelChild {
    ProcedureDialog* dialog;
    QGroupBox* panel;
    QGridLayout* grid;
    QTableView* list;
    QPushButton* insert;
    QMdiSubWindow* child = nullptr;

    PanelChild(MainFrame& frame, const char* name, int listHeight)
        : dialog(new ProcedureDialog(name, {})),
          panel(new QGroupBox(dialog)),
          grid(new QGridLayout(panel)),
          list(new QTableView(dialog)),
          insert(new QPushButton(QStringLiteral("&Insert"), dialog))
    {
        vlk::ui::givesWay(*panel);
        list->setMinimumHeight(listHeight);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(panel);
        layout->addWidget(list, 1);
        layout->addWidget(insert);
        dialog->finishOpening();
        child = frame.openChild(dialog, QString::fromUtf8(name));
    }

    // Whether the panel stands in the scroll area it gives way into.
    bool scrolls() const
    {
        return panel->parentWidget() && panel->parentWidget()->parentWidget() &&
               panel->parentWidget()->parentWidget()->objectName() == QStringLiteral("givingWay");
    }
};

// A window whose controls want `size` at the least.
QWidget* demanding(QSize size)
{
    auto* window = new QWidget;
    auto* inner = new QLabel(QStringLiteral("Contents"), window);
    inner->setMinimumSize(size);
    (new QVBoxLayout(window))->addWidget(inner);
    return window;
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        vlk::ui::setModalDriver({});
    }

    // An entry widened to show its long value whole (a description of its
    // full length in wide letters, on a form with a second entry as wide
    // beside it) never takes its window past its room, whether it opens
    // showing the value or is shown it once it stands: the entries narrow
    // as little as the room asks, the value whole in them and scrolling, and
    // OK and Cancel stay in the window's reach. Shown the value again, the
    // entry stays as narrow.
    void anEntryWidenedToItsValueNeverTakesTheWindowPastItsRoom()
    {
        const QString longest(68, QLatin1Char('W'));
        struct Described {
            ProcedureDialog* dialog = new ProcedureDialog("Described", {});
            QLineEdit* description = new QLineEdit;
            QLineEdit* beside = new QLineEdit;
            QLineEdit* code = new QLineEdit(QStringLiteral("EWES"));
            QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"));
            explicit Described(const QString& value)
            {
                auto* rows = new QFormLayout;
                rows->addRow(QStringLiteral("Code .:"), code);
                auto* row = new QHBoxLayout;
                row->addWidget(description);
                row->addWidget(beside);
                rows->addRow(QStringLiteral("Group Description .:"), row);
                auto* buttons = new QHBoxLayout;
                buttons->addStretch();
                buttons->addWidget(new QPushButton(QStringLiteral("&Ok")));
                buttons->addWidget(cancel);
                auto* layout = new QVBoxLayout(dialog);
                layout->addLayout(rows);
                layout->addLayout(buttons);
                for (QLineEdit* edit : {description, beside}) {
                    edit->setText(value);
                    vlk::ui::widenToShow(*edit);
                }
                dialog->finishOpening();
            }
        };
        const auto inReach = [](const Described& form, const QString& value) {
            QVERIFY(form.dialog->rect().contains(within(*form.cancel, *form.dialog)));
            QVERIFY(!form.cancel->visibleRegion().isEmpty());
            for (QLineEdit* edit : {form.description, form.beside}) {
                QCOMPARE(edit->text(), value);
                QVERIFY(form.dialog->rect().contains(within(*edit, *form.dialog)));
                QVERIFY2(edit->width() < edit->fontMetrics().horizontalAdvance(value),
                         qPrintable(QString::number(edit->width())));
                QVERIFY(edit->width() >= edit->fontMetrics().averageCharWidth() * 20);
            }
        };

        // Opened on the value, in a room too narrow for it.
        {
            Described form(longest);
            const QRect room(0, 0, 900, 500);
            vlk::ui::fitWindow(*form.dialog, room);
            form.dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.dialog));
            QVERIFY2(form.dialog->frameGeometry().width() <= room.width(),
                     qPrintable(QString::number(form.dialog->frameGeometry().width())));
            inReach(form, longest);
            QVERIFY(!form.dialog->findChild<QScrollArea*>());
            delete form.dialog;
        }

        // Shown the value once it stands: a window of its own near the
        // screen's right edge, and a frame's child.
        for (const bool ownWindow : {true, false}) {
            MainFrame frame;
            QVERIFY(shown(frame, {900, 500}));
            Described form(QString{});
            QWidget* placed = form.dialog;
            QRect room;
            if (ownWindow) {
                room = screenRoom();
                form.dialog->show();
                QVERIFY(QTest::qWaitForWindowExposed(form.dialog));
                form.dialog->move(room.right() - form.dialog->frameGeometry().width() - 10, room.top() + 10);
            } else {
                placed = frame.openChild(form.dialog, QStringLiteral("Described"));
                QVERIFY(QTest::qWaitForWindowExposed(placed));
                room = frame.mdiArea()->viewport()->rect();
            }
            QCoreApplication::processEvents();
            for (int shownAgain = 0; shownAgain < 2; ++shownAgain) {
                for (QLineEdit* edit : {form.description, form.beside}) {
                    edit->setText(longest);
                    vlk::ui::widenToShow(*edit);
                }
                QTest::qWait(50);
                QCoreApplication::processEvents();
                const QRect at = ownWindow ? placed->frameGeometry() : placed->geometry();
                QVERIFY2(room.contains(at), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                           .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                           .arg(room.width()).arg(room.height())));
                inReach(form, longest);
            }
            if (ownWindow) delete form.dialog;
        }
    }

    // A sheet of tabs wider than the fields below them: the window opens wide
    // enough for every tab to stand in view, not behind scroll arrows; a
    // sheet of more tabs than the screen holds opens the window as wide as
    // the screen, and no wider.
    void aWindowOpensWideEnoughForItsSheetsTabs()
    {
        for (const int count : {5, 40}) {
            TallForm form(3);
            form.tabs->setUsesScrollButtons(true);
            form.tabs->setTabText(0, QStringLiteral("Defaults - 1"));
            form.tabs->setTabText(1, QStringLiteral("Defaults - 2"));
            for (int i = 2; i < count; ++i)
                form.tabs->addTab(new QWidget, QStringLiteral("Defaults - %1").arg(i + 1));
            vlk::ui::widenForCaption(form.dialog);
            form.dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form.dialog));
            const QTabBar* bar = form.tabs->tabBar();
            const QRect room = screenRoom();
            QVERIFY(form.dialog.frameGeometry().width() <= room.width());
            if (count == 5) {
                for (int i = 0; i < count; ++i)
                    QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(QString::number(i)));
            } else {
                QVERIFY(form.dialog.frameGeometry().width() >= room.width() - 16);
            }
        }
    }

    // A form taller than the screen opens within it: the tab's page scrolls,
    // the tabs keep their texts, tips and order, and OK stays in the window.
    void aFormTooTallForItsRoomScrollsItsTabsWithItsButtonsInReach()
    {
        TallForm form(120);
        form.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.dialog));
        const QRect room = screenRoom();
        QVERIFY2(form.dialog.height() <= room.height(), qPrintable(QString::number(form.dialog.height())));
        QVERIFY(room.contains(form.dialog.geometry()));
        auto* scroll = qobject_cast<QScrollArea*>(form.tabs->widget(0));
        QVERIFY(scroll);
        QVERIFY(scroll->isAncestorOf(form.first));
        QCOMPARE(form.tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(form.tabs->tabToolTip(0), QStringLiteral("The general fields"));
        QCOMPARE(form.tabs->tabText(1), QStringLiteral("Remarks"));
        QCOMPARE(form.tabs->currentIndex(), 0);
        QVERIFY2(form.dialog.rect().contains(within(*form.ok, form.dialog)),
                 qPrintable(QStringLiteral("OK at %1,%2 %3x%4 in %5x%6")
                                .arg(within(*form.ok, form.dialog).x()).arg(within(*form.ok, form.dialog).y())
                                .arg(form.ok->width()).arg(form.ok->height())
                                .arg(form.dialog.width()).arg(form.dialog.height())));
        QVERIFY(!form.ok->visibleRegion().isEmpty());

        // A form that fits keeps its pages as they were.
        TallForm small(4);
        QVERIFY(!qobject_cast<QScrollArea*>(small.tabs->widget(0)));

        // Without tabs the whole window scrolls, its row of buttons below the scroll in reach.
        TallForm plain(120, {}, false);
        plain.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain.dialog));
        QVERIFY(room.contains(plain.dialog.geometry()));
        auto* whole = plain.dialog.findChild<QScrollArea*>(QStringLiteral("scrolledWindow"));
        QVERIFY(whole);
        QVERIFY(whole->isAncestorOf(plain.first));
        QVERIFY(!whole->isAncestorOf(plain.ok));
        QVERIFY(plain.dialog.rect().contains(within(*plain.ok, plain.dialog)));
        QVERIFY(!plain.ok->visibleRegion().isEmpty());
    }

    // Fields filled in after the window was laid out but before it shows (a
    // panel's, for the animal the window opened on) count when it is fitted:
    // its tab scrolls rather than squeezing them below their height.
    void fieldsAddedBeforeTheWindowShowsAreFittedToo()
    {
        ProcedureDialog dialog("Filled", {});
        auto* tabs = new QTabWidget(&dialog);
        auto* page = new QWidget;
        auto* panel = new QGroupBox(page);
        auto* grid = new QGridLayout(panel);
        (new QVBoxLayout(page))->addWidget(panel);
        tabs->addTab(page, QStringLiteral("Tab 1"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(tabs);
        layout->addWidget(new QPushButton(QStringLiteral("Cl&ose")));
        layout->activate();
        QList<QLineEdit*> fields;
        for (int row = 0; row < 30; ++row) {
            grid->addWidget(new QLabel(QStringLiteral("Value %1 .:").arg(row)), row, 0);
            fields << new QLineEdit;
            grid->addWidget(fields.back(), row, 1);
        }
        panel->updateGeometry();
        vlk::ui::fitWindow(dialog, QRect(0, 0, 500, 400));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(qobject_cast<QScrollArea*>(tabs->widget(0)));
        for (QLineEdit* field : fields) QCOMPARE(field->height(), field->sizeHint().height());
    }

    // A window in a frame's child that grows once it stands (a panel filled
    // for its first animal) is fitted again as the child: the panel that
    // gives way lays its fields in more columns, in order row by row, the
    // child widening as far as the frame allows, so that every field shows
    // and the list and its buttons keep their room, none over another; a
    // field added later follows in those columns. In a frame too narrow for
    // a second column the panel scrolls instead.
    void aChildThatGrowsOnceItStandsIsFittedAgain()
    {
        for (const bool wide : {true, false}) {
            MainFrame frame;
            QVERIFY(shown(frame, wide ? QSize(1000, 600) : QSize(300, 600)));
            PanelChild made(frame, "Growing", 120);
            auto [dialog, panel, grid, list, insert, child] = made;
            QVERIFY(QTest::qWaitForWindowExposed(child));

            QList<QLineEdit*> fields;
            const auto add = [&] {
                auto* label = new QLabel(QStringLiteral("Value %1 .:").arg(fields.size()), panel);
                fields << new QLineEdit(panel);
                fields.back()->setMinimumWidth(fields.back()->fontMetrics().averageCharWidth() * 12);
                vlk::ui::addPair(*grid, *label, *fields.back(), 1);
            };
            for (int i = 0; i < 30; ++i) add();
            panel->updateGeometry();
            vlk::ui::fitWindow(*dialog, vlk::ui::roomOf(*dialog));
            QCoreApplication::processEvents();
            QVERIFY(frame.mdiArea()->viewport()->rect().contains(child->geometry()));
            QVERIFY2(list->height() >= 120, qPrintable(QString::number(list->height())));
            QVERIFY(!within(*list, *dialog).intersects(within(*insert, *dialog)));
            QCOMPARE(made.scrolls(), !wide);
            if (!wide) continue;
            add();
            QCoreApplication::processEvents();
            int row = 0, column = 0, rows = 0, columns = 0, across = 0;
            for (QLineEdit* field : fields) {
                grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
                across = std::max(across, (column + 1) / 2);
            }
            QVERIFY2(across > 1, qPrintable(QString::number(across)));
            for (int i = 0; i < fields.size(); ++i) {
                grid->getItemPosition(grid->indexOf(fields[i]), &row, &column, &rows, &columns);
                QCOMPARE(std::pair(row, column), std::pair(i / across, i % across * 2 + 1));
            }
            for (QLineEdit* field : fields.mid(0, 30))
                QVERIFY2(dialog->rect().contains(within(*field, *dialog)) && field->width() >= field->minimumWidth(),
                         qPrintable(QString::number(fields.indexOf(field))));
        }
    }

    // A panel that took more columns to fit keeps every prompt and value
    // whole when they grow once it stands (the next animal's): fitted again
    // it takes fewer columns, scrolling only where its room is too low for
    // them, and a window not as wide as its room grows instead.
    void aPanelWhosePromptsAndValuesGrowKeepsThemWhole()
    {
        for (const QSize area : {QSize(1000, 600), QSize(1000, 300)}) {
            MainFrame frame;
            QVERIFY(shown(frame, area));
            const PanelChild made(frame, "GrowingValues", 60);
            auto [dialog, panel, grid, list, insert, child] = made;
            QVERIFY(QTest::qWaitForWindowExposed(child));
            QList<QLabel*> labels;
            QList<QLineEdit*> fields;
            for (int i = 0; i < 60; ++i) {
                labels << new QLabel(QStringLiteral("Value %1 .:").arg(i), panel);
                fields << new QLineEdit(panel);
                fields.back()->setMinimumWidth(60);
                vlk::ui::addPair(*grid, *labels.back(), *fields.back(), 1);
            }
            panel->updateGeometry();
            vlk::ui::fitWindow(*dialog, vlk::ui::roomOf(*dialog));
            QCoreApplication::processEvents();
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(fields.back()), &row, &column, &rows, &columns);
            QVERIFY2(column >= 5, qPrintable(QString::number(column)));
            // The next animal's: a longer prompt and a longer value.
            labels[5]->setText(QStringLiteral("Value five with a much longer prompt .:"));
            fields[7]->setMinimumWidth(260);
            vlk::ui::fitWindow(*dialog, vlk::ui::roomOf(*dialog));
            QCoreApplication::processEvents();
            QVERIFY(frame.mdiArea()->viewport()->rect().contains(child->geometry()));
            for (int i = 0; i < fields.size(); ++i) {
                const QString at = QStringLiteral("%1 in %2 x %3").arg(i).arg(area.width()).arg(area.height());
                QVERIFY2(labels[i]->width() >= labels[i]->sizeHint().width(), qPrintable(at));
                QVERIFY2(fields[i]->width() >= fields[i]->minimumWidth(), qPrintable(at));
                // Within the window, and within its scroll area's view once the panel scrolls.
                const QRect seen = within(*fields[i], *dialog);
                QVERIFY2(seen.right() < dialog->width(), qPrintable(at));
                if (auto* view = panel->parentWidget(); view && view != dialog)
                    QVERIFY2(fields[i]->mapTo(view, QPoint(fields[i]->width(), 0)).x() <= view->width(), qPrintable(at));
            }
        }
    }

    // A field far wider than its fellows (a parent's identity with his name)
    // spans the room of the pairs beside it, so that the panel keeps its many
    // columns and shows every field without scrolling, the pairs still in
    // order row by row and none over another.
    void aFieldFarWiderThanItsFellowsSpansThePairsBesideIt()
    {
        MainFrame frame;
        QVERIFY(shown(frame, QSize(1000, 420)));
        const PanelChild made(frame, "WideValue", 60);
        auto [dialog, panel, grid, list, insert, child] = made;
        QVERIFY(QTest::qWaitForWindowExposed(child));
        QList<QLineEdit*> fields;
        for (int i = 0; i < 50; ++i) {
            fields << new QLineEdit(panel);
            fields.back()->setMinimumWidth(60);
            vlk::ui::addPair(*grid, *new QLabel(QStringLiteral("Value %1 .:").arg(i), panel), *fields.back(), 1);
        }
        const int wide = 12;
        fields[wide]->setMinimumWidth(600);
        panel->updateGeometry();
        vlk::ui::fitWindow(*dialog, vlk::ui::roomOf(*dialog));
        QCoreApplication::processEvents();
        const auto placeOf = [&](QLineEdit* field) {
            int row = 0, column = 0, rows = 0, span = 0;
            grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &span);
            return std::tuple(row, column, span);
        };
        QVERIFY(!made.scrolls());
        QVERIFY2(std::get<2>(placeOf(fields[wide])) > 1, qPrintable(QString::number(std::get<2>(placeOf(fields[wide])))));
        QVERIFY(frame.mdiArea()->viewport()->rect().contains(child->geometry()));
        for (int i = 0; i < fields.size(); ++i) {
            QVERIFY2(fields[i]->width() >= fields[i]->minimumWidth(), qPrintable(QString::number(i)));
            QVERIFY2(dialog->rect().contains(within(*fields[i], *dialog)), qPrintable(QString::number(i)));
            if (i > 0) {
                const auto [row, column, span] = placeOf(fields[i]);
                const auto [before, beforeColumn, beforeSpan] = placeOf(fields[i - 1]);
                QVERIFY2(std::pair(row, column) > std::pair(before, beforeColumn + beforeSpan - 1), qPrintable(QString::number(i)));
                QVERIFY2(!within(*fields[i], *dialog).intersects(within(*fields[i - 1], *dialog)), qPrintable(QString::number(i)));
            }
        }
    }

    // A form short of room takes a denser layout before anything of it
    // scrolls, no more of one than it needs: its rows two pixels apart; its
    // rows in columns side by side, in order down each column; where the
    // columns would be too wide, the rest of the page on a tab after it,
    // named as the page with "(2)" and its tip; and only when the room is
    // too small for that as well does its page scroll. Every field it shows
    // stands whole on its page.
    void aFormShortOfRoomTakesADenserLayoutFirst()
    {
        enum class Laid { Tight, Columns, NextTab, Scrolls };
        const struct {
            int rows;
            int wideField;   // the width of the field of row 30, 0 for none
            QSize room;
            Laid laid;
        } cases[] = {
            {30, 0, {1000, 0}, Laid::Tight},   // its room a little less than it wants
            {40, 0, {1000, 500}, Laid::Columns},
            {32, 800, {1000, 500}, Laid::NextTab},
            {40, 0, {300, 160}, Laid::Scrolls},
        };
        for (const auto& c : cases) {
            ProcedureDialog dialog("DenseForm", {});
            auto* tabs = new QTabWidget(&dialog);
            auto* page = new QWidget;
            auto* form = new QFormLayout(page);
            QList<QLineEdit*> fields;
            for (int i = 0; i < c.rows; ++i) {
                fields << new QLineEdit;
                if (i == 30 && c.wideField > 0) fields.back()->setMinimumWidth(c.wideField);
                form->addRow(QStringLiteral("Field %1 .:").arg(i), fields.back());
            }
            tabs->addTab(page, QStringLiteral("General"));
            tabs->setTabToolTip(0, QStringLiteral("The general fields"));
            tabs->addTab(new QWidget, QStringLiteral("Remarks"));
            auto* layout = new QVBoxLayout(&dialog);
            layout->addWidget(tabs);
            auto* ok = new QPushButton(QStringLiteral("&Ok"));
            layout->addWidget(ok);
            layout->activate();
            const int spacing = form->verticalSpacing();
            QSize room = c.room;
            // Room for a little less than it wants, title bar and all.
            if (room.height() == 0) room.setHeight(dialog.minimumSizeHint().height() + 10);
            vlk::ui::fitWindow(dialog, QRect(QPoint(0, 0), room));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(dialog.width() <= room.width() && dialog.height() <= room.height());
            const QList<QWidget*> columns = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            const QString laid = QString::number(static_cast<int>(c.laid));
            QScrollArea* scroll = dialog.findChild<QScrollArea*>();
            QVERIFY2((scroll != nullptr) == (c.laid == Laid::Scrolls), qPrintable(laid));
            if (c.laid == Laid::Tight) {
                QVERIFY(spacing > 2);
                QCOMPARE(form->verticalSpacing(), 2);
                QCOMPARE(page->layout(), form);
            }
            if (c.laid == Laid::Columns) {
                QVERIFY(qobject_cast<QHBoxLayout*>(page->layout()));
                QVERIFY(columns.size() >= 2);
                // Down the first column and on down the next.
                for (int i = 1; i < fields.size(); ++i) {
                    const QRect before = within(*fields[i - 1], *page), at = within(*fields[i], *page);
                    QVERIFY2(at.top() > before.top() || at.left() > before.right(), qPrintable(QString::number(i)));
                }
                QVERIFY(within(*fields.back(), *page).left() > within(*fields.front(), *page).right());
            }
            if (c.laid == Laid::NextTab) {
                QCOMPARE(tabs->count(), 3);
                QCOMPARE(tabs->tabText(1), QStringLiteral("General (2)"));
                QCOMPARE(tabs->tabToolTip(1), QStringLiteral("The general fields"));
                QCOMPARE(tabs->tabText(2), QStringLiteral("Remarks"));
                QCOMPARE(vlk::ui::tabNameOf(*tabs, 1), QStringLiteral("General"));
                QCOMPARE(vlk::ui::tabNameOf(*tabs, 2), QStringLiteral("Remarks"));
                QVERIFY(page->isAncestorOf(fields.front()));
                QVERIFY(tabs->widget(1)->isAncestorOf(fields.back()));
                // Tab from the page's last field goes on to the first field
                // of the tab it goes on on, and Shift+Tab comes back.
                QLineEdit* lastHere = nullptr;
                QLineEdit* firstThere = nullptr;
                for (QLineEdit* field : fields) {
                    if (page->isAncestorOf(field)) lastHere = field;
                    else if (!firstThere) firstThere = field;
                }
                QApplication::setActiveWindow(&dialog);
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                tabs->setCurrentIndex(0);
                lastHere->setFocus();
                QCoreApplication::processEvents();
                QTest::keyClick(lastHere, Qt::Key_Tab);
                QCOMPARE(tabs->currentIndex(), 1);
                QCOMPARE(QApplication::focusWidget(), firstThere);
                QTest::keyClick(firstThere, Qt::Key_Backtab, Qt::ShiftModifier);
                QCOMPARE(tabs->currentIndex(), 0);
                QCOMPARE(QApplication::focusWidget(), lastHere);
                // Within a page Tab goes on as it did.
                fields.front()->setFocus();
                QTest::keyClick(fields.front(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), fields[1]);
            }
            if (c.laid == Laid::Scrolls) continue;
            // Each field whole on its page, shown as its tab is.
            for (QLineEdit* field : fields) {
                QWidget* on = tabs->widget(tabs->widget(1)->isAncestorOf(field) ? 1 : 0);
                tabs->setCurrentWidget(on);
                QCoreApplication::processEvents();
                QVERIFY2(on->rect().contains(within(*field, *on)) && field->height() == field->sizeHint().height(),
                         qPrintable(QStringLiteral("field %1").arg(fields.indexOf(field))));
            }
            QVERIFY(dialog.rect().contains(within(*ok, dialog)));
        }
    }

    // A saved place larger than the screen or off it comes back within it.
    void aPlaceSavedOnALargerScreenComesBackWithinThisOne()
    {
        vlk::test::TempDir dir("windowfit");
        const auto settings = dir.path() / "TWB_VLK_001.INI";
        const QRect room = screenRoom();
        QVERIFY(vlk::writeWindowPlacement(settings, "TallForm",
                                          {false, false, room.right() - 100, room.top() + 40, room.width() + 400, 300}));
        TallForm form(4, settings);
        QVERIFY(form.dialog.width() <= room.width());
        QVERIFY(room.contains(QRect(form.dialog.pos(), form.dialog.size())));
    }

    // A list of a few columns opens wide enough to show each whole, with no
    // scroll to the side; one wider than the screen stays within it and
    // scrolls there.
    void aListOpensShowingItsColumnsWhole()
    {
        const QRect room = screenRoom();
        const struct {
            int columns;
            const char* text;
            bool fits;
        } cases[] = {
            {4, "wider than a list", true},
            {1, "x", true},
            {12, "a value wider than a twelfth of the screen", false},
        };
        for (const auto& c : cases) {
            ListDialog list(c.columns, QString::fromLatin1(c.text));
            list.dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list.dialog));
            QVERIFY(list.dialog.frameGeometry().width() <= room.width());
            QVERIFY2(list.table->horizontalScrollBar()->isVisible() == !c.fits,
                     qPrintable(QStringLiteral("%1: table %2 of %3, viewport %4, window %5").arg(c.columns).arg(list.table->width()).arg(vlk::ui::columnsWidth(*list.table)).arg(list.table->viewport()->width()).arg(list.dialog.width())));
            if (c.fits)
                for (int col = 0; col < c.columns; ++col)
                    QVERIFY2(list.table->columnWidth(col)
                                 >= static_cast<const QAbstractItemView*>(list.table)->sizeHintForColumn(col),
                             c.text);
        }
    }

    // A child wider and taller than the frame's area, or saved outside it,
    // opens inside that area; one whose controls need more scrolls them.
    void aChildOpensInsideTheFramesArea()
    {
        vlk::test::TempDir dir("windowfit");
        const auto settings = dir.path() / "TWB_VLK_001.INI";
        QVERIFY(vlk::writeWindowPlacement(settings, "Outside", {false, false, 700, 500, 300, 200}));
        MainFrame frame;
        frame.setWindowSettingsFile(settings);
        QVERIFY(shown(frame, {800, 600}));
        const QRect area = frame.mdiArea()->viewport()->rect();

        QMdiSubWindow* outside = frame.openChild(demanding({100, 80}), QStringLiteral("Outside"));
        QVERIFY(area.contains(outside->geometry()));
        QMdiSubWindow* huge = frame.openChild(demanding({1200, 900}), QStringLiteral("Huge"));
        QVERIFY2(area.contains(huge->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(huge->x()).arg(huge->y()).arg(huge->width()).arg(huge->height())));
        QVERIFY(huge->widget()->findChild<QScrollArea*>());

        // A window given its size (a list its declared size) keeps it in the frame.
        QWidget* sized = demanding({50, 40});
        sized->resize(500, 350);
        QMdiSubWindow* given = frame.openChild(sized, QStringLiteral("Sized"));
        QVERIFY2(qAbs(given->widget()->width() - 500) <= 2 && qAbs(given->widget()->height() - 350) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(given->widget()->width()).arg(given->widget()->height())));
    }

    // Tile leaves every child in sight, even those whose controls need more
    // than their tile.
    void tileKeepsEveryChildInSight()
    {
        MainFrame frame;
        QVERIFY(shown(frame, {800, 600}));
        for (int i = 0; i < 6; ++i) frame.openChild(demanding({330, 220}), QStringLiteral("Child%1").arg(i));
        vlk::ui::tileWindows(*frame.mdiArea());
        const QRect area = frame.mdiArea()->viewport()->rect();
        for (QMdiSubWindow* child : frame.mdiArea()->subWindowList())
            QVERIFY2(area.contains(child->geometry()), qPrintable(child->windowTitle()));
    }

    // Arrange Icons lines the minimised children up along the bottom, in
    // rows as many as they need: none beyond the area's edge, none on another.
    void arrangeIconsKeepsEveryIconInSight()
    {
        MainFrame frame;
        QVERIFY(shown(frame, {800, 600}));
        QList<QMdiSubWindow*> icons;
        for (int i = 0; i < 9; ++i) {
            QMdiSubWindow* child = frame.openChild(demanding({200, 150}), QStringLiteral("Child%1").arg(i));
            child->showMinimized();
            icons << child;
        }
        QMdiSubWindow* open = frame.openChild(demanding({200, 150}), QStringLiteral("Open"));
        const QPoint openAt = open->pos();
        vlk::ui::arrangeIcons(*frame.mdiArea());
        const QRect area = frame.mdiArea()->viewport()->rect();
        QVERIFY(icons.front()->width() * icons.size() > area.width());
        for (int i = 0; i < icons.size(); ++i) {
            const QRect at = icons[i]->geometry();
            QVERIFY2(area.contains(at), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                                       .arg(i).arg(at.x()).arg(at.y()).arg(at.width())
                                                       .arg(at.height()).arg(area.width()).arg(area.height())));
            for (int j = 0; j < i; ++j) QVERIFY(!at.intersects(icons[j]->geometry()));
        }
        QCOMPARE(icons.front()->geometry().bottom(), area.bottom());
        // A window that is not minimised stays where it was.
        QCOMPARE(open->pos(), openAt);
    }

    // Cascade stacks the children from the area's corner, each no larger
    // than the room left it there, so every title bar and Close stays in sight.
    void cascadeKeepsEveryChildInsideTheArea()
    {
        MainFrame frame;
        QVERIFY(shown(frame, {800, 600}));
        for (int i = 0; i < 3; ++i) frame.openChild(demanding({200, 150}), QStringLiteral("Child%1").arg(i));
        // A list that would show all its columns: far wider and taller than the area.
        struct Wide : QWidget {
            QSize sizeHint() const override { return {1300, 900}; }
        };
        auto* widest = new Wide;
        (new QVBoxLayout(widest))->addWidget(new QLabel(QStringLiteral("Every column")));
        frame.openChild(widest, QStringLiteral("Widest"));
        // A child the user made larger keeps its size where the room allows.
        QMdiSubWindow* enlarged = frame.mdiArea()->subWindowList().front();
        enlarged->resize(350, 250);
        vlk::ui::cascadeWindows(*frame.mdiArea());
        QCOMPARE(enlarged->size(), QSize(350, 250));
        const QRect area = frame.mdiArea()->viewport()->rect();
        QList<QPoint> corners;
        for (QMdiSubWindow* child : frame.mdiArea()->subWindowList()) {
            QVERIFY2(area.contains(child->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                    .arg(child->windowTitle()).arg(child->x()).arg(child->y())
                                    .arg(child->width()).arg(child->height()).arg(area.width()).arg(area.height())));
            // Still a cascade: no two at one place.
            QVERIFY(!corners.contains(child->pos()));
            corners << child->pos();
        }
    }

    // A child comes back where it was closed and as large, whether its own
    // Close or the frame's close button shut it: the window inside never
    // saves its own place over its frame's.
    void aChildComesBackWhereItWasClosedHoweverItCloses()
    {
        vlk::test::TempDir dir("windowfit");
        MainFrame frame;
        frame.setWindowSettingsFile(dir.path() / "TWB_VLK_001.INI");
        QVERIFY(shown(frame, {1000, 700}));
        const auto open = [&] {
            auto* dialog = new ProcedureDialog("Placed", frame.windowSettingsFile(), &frame);
            auto* layout = new QVBoxLayout(dialog);
            layout->addWidget(new QLineEdit);
            dialog->resize(400, 300);
            dialog->finishOpening();
            return frame.openChild(dialog, QStringLiteral("Placed"));
        };
        const QRect placed(230, 110, 420, 330);
        for (const bool byFrame : {true, false}) {
            QMdiSubWindow* child = open();
            child->setGeometry(placed);
            QPointer<QMdiSubWindow> closing(child);
            if (byFrame)
                child->close();
            else
                static_cast<QDialog*>(child->widget())->reject();
            // As kept the moment it closed, before anything else runs.
            const auto kept = vlk::readWindowPlacement(frame.windowSettingsFile(), "Placed");
            QVERIFY(kept);
            QCOMPARE(QRect(kept->x, kept->y, kept->width, kept->height), placed);
            QTRY_VERIFY(closing.isNull());
            QMdiSubWindow* again = open();
            QCOMPARE(again->geometry(), placed);
            again->close();
            QTRY_VERIFY(frame.mdiArea()->subWindowList().isEmpty());
        }
    }

    // A click on any part of a covered child brings it forward, on a control
    // that takes the click for itself too (a list's right-click menu, its
    // fixed columns, which take no focus).
    void aClickOnACoveredChildBringsItForward()
    {
        MainFrame frame;
        QVERIFY(shown(frame, {900, 600}));
        auto* first = new QWidget;
        auto* rows = new QStandardItemModel(3, 2, first);
        auto* fixed = new QTableView(first);
        fixed->setModel(rows);
        fixed->setFocusPolicy(Qt::NoFocus);
        struct TakesClicks : QObject {
            bool eventFilter(QObject*, QEvent* event) override
            {
                return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
            }
        } takesClicks;
        fixed->viewport()->installEventFilter(&takesClicks);
        (new QVBoxLayout(first))->addWidget(fixed);
        QMdiSubWindow* below = frame.openChild(first, QStringLiteral("Below"));
        below->setGeometry(0, 0, 400, 300);
        QMdiSubWindow* above = frame.openChild(demanding({100, 80}), QStringLiteral("Above"));
        above->setGeometry(200, 0, 400, 300);
        frame.mdiArea()->setActiveSubWindow(above);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), above);
        const QRect cell = fixed->visualRect(rows->index(1, 0));
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(frame.mdiArea()->activeSubWindow(), below);
        QCOMPARE(frame.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), below);

        // The active child left under another (as Tile leaves a child whose
        // controls need more than its tile) comes forward as well.
        above->raise();
        QCOMPARE(frame.mdiArea()->activeSubWindow(), below);
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(frame.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), below);
    }

    // A list takes the height its window leaves it: in a window short of
    // room, too narrow for the panel above it to take a second column of
    // fields, the memo boxes under it keep their two lines and the panel
    // gives way, scrolling in no more room than it shows, so the list shows
    // its rows and its own buttons stay in reach below it.
    void aListTakesTheHeightItsWindowLeavesIt()
    {
        vlk::test::QtDataSet set("windowfit");
        for (std::uint32_t i = 1; i <= 30; ++i) {
            auto agent = set.ctx->access<vlk::dict::GUSER03A>();
            agent->clear();
            agent.rec().AGTNUMB = i;
            agent.rec().SEMAGENT = "A" + std::to_string(i);
            agent.rec().COMPNAME = "Agent " + std::to_string(i);
            QCOMPARE(agent->insert(), 0);
        }
        vlk::ui::BrowseSpec spec;
        spec.format = vlk::ListFormat::parse("[35L(2)|M~Agent~@s6@120L(2)|M~Company Name~@s45@]|M~Semen Agents~");
        spec.queue = {vlk::ui::BrowseField(vlk::dict::GUSAG::SEMAGENT), vlk::ui::BrowseField(vlk::dict::GUSAG::COMPNAME)};
        spec.orders = {vlk::ui::BrowseOrder{QString(), vlk::dict::GUSAG::SEMAGENTK}};

        ProcedureDialog dialog("Listed", {});
        auto* layout = new QVBoxLayout(&dialog);
        auto* panel = new QGroupBox(&dialog);
        auto* grid = new QGridLayout(panel);
        for (int row = 0; row < 16; ++row) {
            auto* field = new QLineEdit;
            field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 12);
            vlk::ui::addPair(*grid, *new QLabel(QStringLiteral("Value %1 .:").arg(row)), *field, 1);
        }
        vlk::ui::givesWay(*panel);
        layout->addWidget(panel);
        vlk::ui::BrowseModel model(set.ctx->manager(vlk::dict::GUSER03A_decl), spec);
        auto* list = new vlk::ui::BrowseView(model, &dialog);
        layout->addWidget(list, 1);
        auto* memos = new vlk::ui::MemoBoxes(*set.ctx, vlk::dict::GUSER03A_decl,
                                             {{vlk::dict::GUSAG::Remarks, QStringLiteral("Remarks .:"), {}},
                                              {vlk::dict::GUSAG::PosAddr, QStringLiteral("Address .:"), {}}},
                                             *list, &dialog);
        layout->addWidget(memos);
        auto* insert = new QPushButton(QStringLiteral("&Insert"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(insert);
        layout->addLayout(buttons);
        auto* closing = new QHBoxLayout;
        closing->addStretch();
        closing->addWidget(new QPushButton(QStringLiteral("Cl&ose")));
        layout->addLayout(closing);

        const QRect room(0, 0, 330, 600);
        vlk::ui::fitWindow(dialog, room);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.height() <= room.height());
        QScrollArea* scrolled = nullptr;
        for (QScrollArea* scroll : dialog.findChildren<QScrollArea*>())
            if (scroll->isAncestorOf(panel)) scrolled = scroll;
        QVERIFY(scrolled);
        QVERIFY(!scrolled->isAncestorOf(list));
        QVERIFY(!scrolled->isAncestorOf(insert));
        QVERIFY(dialog.rect().contains(within(*insert, dialog)));
        for (QPlainTextEdit* box : memos->findChildren<QPlainTextEdit*>())
            QCOMPARE(box->height(), box->minimumHeight());
        const int rows = list->table()->viewport()->height() / list->rowHeight();
        QVERIFY2(rows >= 8, qPrintable(QString::number(rows)));
        // The panel shows some of its rows, and once there is room all of them, no more.
        QVERIFY(scrolled->height() > 3 * panel->sizeHint().height() / 16);
        dialog.resize(dialog.width(), 1400);
        QApplication::processEvents();
        QVERIFY(scrolled->height() <= panel->sizeHint().height() + 2 * scrolled->frameWidth());

        // However short or narrow the window, the list is never cut to a row
        // or two, its sideways scroll bar beside the rows it keeps.
        for (const int width : {dialog.width(), 200}) {
            dialog.resize(width, 10);
            QApplication::processEvents();
            QVERIFY2(list->table()->viewport()->height() >= 3 * list->rowHeight(),
                     qPrintable(QStringLiteral("%1 at %2").arg(list->table()->viewport()->height()).arg(width)));
        }
    }

    // A list given the rows it was made for keeps them while its window has
    // the room, and in a window short of room gives them up before anything
    // of the window scrolls.
    void aListGivesUpTheRowsItKeepsBeforeAnythingScrolls()
    {
        for (const bool shortOfRoom : {false, true}) {
            ProcedureDialog dialog("KeepsRows", {});
            auto* layout = new QVBoxLayout(&dialog);
            auto* block = new QLabel(QStringLiteral("Contents"));
            block->setMinimumHeight(300);
            layout->addWidget(block);
            auto* list = new QTableView;
            vlk::ui::keepRowsWhileThereIsRoom(*list, 300);
            layout->addWidget(list, 1);
            layout->addWidget(new QPushButton(QStringLiteral("Cl&ose")));
            layout->activate();
            const int wanted = dialog.minimumSizeHint().height();
            const QRect room(0, 0, 800, shortOfRoom ? wanted - 150 : wanted + 200);
            vlk::ui::fitWindow(dialog, room);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(!dialog.findChild<QScrollArea*>());
            QVERIFY(dialog.height() <= room.height());
            QCOMPARE(list->height() >= 300, !shortOfRoom);
            QCOMPARE(block->height(), block->minimumHeight());
        }
    }

    // A form whose rows draw closer to fit keeps the spacing within a row:
    // a code, its description and the prompt and field after them stand as
    // far apart as they did, never running into each other.
    void aFormsRowsDrawnCloserKeepTheirControlsApart()
    {
        ProcedureDialog dialog("CloserRows", {});
        auto* form = new QFormLayout(&dialog);
        for (int i = 0; i < 20; ++i) form->addRow(QStringLiteral("Field %1 .:").arg(i), new QLineEdit);
        auto* code = new QLineEdit(QStringLiteral("000"));
        code->setFixedWidth(40);
        auto* description = new QLabel(QStringLiteral("Alive, in the flock"));
        auto* prompt = new QLabel(QStringLiteral("Out of Flock .:"));
        auto* since = new QLineEdit;
        since->setFixedWidth(80);
        auto* row = new QHBoxLayout;
        for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(description),
                           static_cast<QWidget*>(prompt), static_cast<QWidget*>(since)})
            row->addWidget(w);
        form->addRow(QStringLiteral("Active Status .:"), row);
        dialog.layout()->activate();
        const int apart = row->spacing();
        QVERIFY(apart > 0);
        const QSize wanted = dialog.minimumSizeHint();
        // Room for a little less than it wants, title bar and all: its rows draw closer.
        vlk::ui::fitWindow(dialog, QRect(0, 0, 800, wanted.height() + 10));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(form->verticalSpacing() <= 2);
        const QList<QWidget*> across{code, description, prompt, since};
        for (int i = 1; i < across.size(); ++i)
            QVERIFY2(within(*across[i], dialog).left() - within(*across[i - 1], dialog).right() - 1 >= apart,
                     qPrintable(QStringLiteral("control %1 stands %2 px from the one before")
                                    .arg(i)
                                    .arg(within(*across[i], dialog).left() - within(*across[i - 1], dialog).right() - 1)));
    }

    // Each label is the buddy of its row's field: an entry, the entry before
    // a description, the first button of a group, a check box, a list.
    void everyLabelIsTheBuddyOfItsField()
    {
        ProcedureDialog dialog("Labelled", {});
        auto* form = new QFormLayout(&dialog);
        auto* entry = new QLineEdit;
        form->addRow(new QLabel(QStringLiteral("&Code .:")), entry);   // made as the update form makes them
        auto* coded = new QLineEdit;
        auto* row = new QHBoxLayout;
        row->addWidget(coded);
        row->addWidget(new QLabel(QStringLiteral("Its description")));
        form->addRow(new QLabel(QStringLiteral("&Breed .:")), row);
        auto* group = new QGroupBox;
        auto* first = new QRadioButton(QStringLiteral("Yes"), group);
        auto* buttons = new QVBoxLayout(group);
        buttons->addWidget(first);
        buttons->addWidget(new QRadioButton(QStringLiteral("No"), group));
        form->addRow(QStringLiteral("&Active .:"), group);
        auto* check = new QCheckBox;
        form->addRow(new QLabel(QStringLiteral("&Kept .:")), check);
        auto* list = new QComboBox;
        form->addRow(QStringLiteral("&Type .:"), list);

        // A grid's label names the field right of it; a label beside a label names nothing.
        auto* grid = new QGridLayout;
        auto* from = new QLabel(QStringLiteral("&From .:"));
        auto* date = new QLineEdit;
        auto* count = new QLabel(QStringLiteral("Selected .:"));
        grid->addWidget(from, 0, 0);
        grid->addWidget(date, 0, 1);
        grid->addWidget(count, 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("12")), 1, 1);
        form->addRow(grid);
        dialog.finishOpening();
        QCOMPARE(from->buddy(), date);
        QCOMPARE(count->buddy(), nullptr);

        const std::pair<int, QWidget*> rows[] = {{0, entry}, {1, coded}, {2, first}, {3, check}, {4, list}};
        for (const auto& [at, field] : rows) {
            auto* label = qobject_cast<QLabel*>(form->itemAt(at, QFormLayout::LabelRole)->widget());
            QVERIFY(label);
            QCOMPARE(label->buddy(), field);
        }
    }

    // A disabled or protected field's text is as dark as an enabled one's; a
    // disabled button's is greyed.
    void disabledFieldsStayReadable()
    {
        ProcedureDialog dialog("Disabled", {});
        auto* layout = new QVBoxLayout(&dialog);
        auto* entry = new QLineEdit(QStringLiteral("Ewe"));
        auto* list = new QComboBox;
        list->addItem(QStringLiteral("Merino"));
        auto* check = new QCheckBox(QStringLiteral("Kept"));
        auto* button = new QPushButton(QStringLiteral("Post"));
        for (QWidget* w : {static_cast<QWidget*>(entry), static_cast<QWidget*>(list), static_cast<QWidget*>(check),
                           static_cast<QWidget*>(button)}) {
            layout->addWidget(w);
            w->setEnabled(false);
        }
        dialog.finishOpening();
        // A greyed button looks greyed: it is no field to read.
        QVERIFY(button->palette().color(QPalette::Disabled, QPalette::ButtonText) !=
                button->palette().color(QPalette::Active, QPalette::ButtonText));
        for (QWidget* w : {static_cast<QWidget*>(entry), static_cast<QWidget*>(list), static_cast<QWidget*>(check)}) {
            const QPalette& p = w->palette();
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                QCOMPARE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role));
        }
        QVERIFY(dialog.palette().color(QPalette::Disabled, QPalette::Text).lightness() < 100);
    }
};

VLK_QTEST_MAIN(WindowFitTest)
#include "windowfit_test.moc"
