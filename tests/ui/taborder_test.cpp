// Tab goes through a window of the kit as its controls stand, whatever the
// order they were laid in: a button added to the left of a row after the
// others, a grid's cells filled out of turn, the pages of tabs each whole;
// a field locked as the window opens is reached where it stands once it is
// unlocked.
#include "ui/procedurewindow.h"
#include "ui/taborder.h"

#include "support/keychecks.h"
#include "support/qtransactionguard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using vlk::ui::ProcedureDialog;

namespace {

// A form of three rows (its middle field locked), tabs of a grid and a
// memo, and Defaults, OK and Cancel below, the grid and the row of buttons
// laid out of the order they stand in.
struct OutOfTurn {
    ProcedureDialog dialog{"OutOfTurn", {}};
    QLineEdit* name = new QLineEdit;
    QLineEdit* locked = new QLineEdit;
    QLineEdit* code = new QLineEdit;
    QTabWidget* tabs = new QTabWidget;
    QLineEdit* lower = new QLineEdit;
    QLineEdit* upper = new QLineEdit;
    QPushButton* ok = new QPushButton(QStringLiteral("&Ok"));
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"));
    QPushButton* defaults = nullptr;

    OutOfTurn()
    {
        for (auto [edit, name] : {std::pair{this->name, "name"}, {locked, "locked"}, {code, "code"},
                                  {lower, "lower"}, {upper, "upper"}})
            edit->setObjectName(QString::fromUtf8(name));
        locked->setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(&dialog);
        auto* rows = new QFormLayout;
        rows->addRow(QStringLiteral("Code .:"), code);
        rows->addRow(QStringLiteral("Locked .:"), locked);
        rows->addRow(QStringLiteral("Name .:"), name);
        layout->addLayout(rows);
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->addWidget(lower, 1, 0);
        grid->addWidget(upper, 0, 0);
        tabs->addTab(page, QStringLiteral("General"));
        auto* memo = new QPlainTextEdit;
        memo->setTabChangesFocus(true);
        tabs->addTab(memo, QStringLiteral("Remarks"));
        layout->addWidget(tabs);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        defaults = new QPushButton(QStringLiteral("Defaults"));
        buttons->insertWidget(0, defaults);
    }

    // The controls Tab visits from the focus on, once round.
    QStringList tabbing(QWidget* from)
    {
        from->setFocus(Qt::OtherFocusReason);
        QStringList seen;
        for (int i = 0; i < 12; ++i) {
            QWidget* at = QApplication::focusWidget();
            seen << vlk::test::controlName(*at);
            QTest::keyClick(at, Qt::Key_Tab);
            if (QApplication::focusWidget() == from) break;
        }
        return seen;
    }
};

}  // namespace

class TabOrderTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void tabFollowsTheLayoutOnceTheWindowOpens()
    {
        OutOfTurn w;
        w.dialog.show();
        QApplication::setActiveWindow(&w.dialog);
        QVERIFY(QTest::qWaitForWindowExposed(&w.dialog));
        w.dialog.finishOpening();
        QCOMPARE(vlk::test::tabAgainstLayout(w.dialog), QStringList());
        const QStringList firstPage{QStringLiteral("the field of \"Code .:\""), QStringLiteral("the field of \"Name .:\""),
                                    QStringLiteral("the tabs"), QStringLiteral("upper"), QStringLiteral("lower"),
                                    QStringLiteral("\"Defaults\""), QStringLiteral("\"Ok\""), QStringLiteral("\"Cancel\"")};
        QCOMPARE(w.tabbing(w.code), firstPage);

        // Unlocked, the field is reached in its row; the memo's page in its place.
        w.locked->setFocusPolicy(Qt::StrongFocus);
        w.tabs->setCurrentIndex(1);
        const QStringList unlocked{QStringLiteral("the field of \"Code .:\""), QStringLiteral("the field of \"Locked .:\""),
                                   QStringLiteral("the field of \"Name .:\""), QStringLiteral("the tabs"),
                                   QStringLiteral("QPlainTextEdit"), QStringLiteral("\"Defaults\""),
                                   QStringLiteral("\"Ok\""), QStringLiteral("\"Cancel\"")};
        QCOMPARE(w.tabbing(w.code), unlocked);
        QCOMPARE(vlk::test::tabAgainstLayout(w.dialog), QStringList());
    }

    // A row laid right to left is tabbed as it shows; two columns of a form
    // side by side each whole, the left first; a grid row by row, but beside
    // a box spanning its rows down the column left of the box first, and a
    // tree of cells (each spanning the rows of the two right of it) branch
    // by branch.
    void rowsRightToLeftAndColumnsSideBySide()
    {
        QWidget window;
        auto* row = new QBoxLayout(QBoxLayout::RightToLeft);
        auto* first = new QPushButton(QStringLiteral("First"));
        auto* second = new QPushButton(QStringLiteral("Second"));
        row->addWidget(first);
        row->addWidget(second);
        auto* columns = new QHBoxLayout;
        QList<QLineEdit*> edits;
        for (int c = 0; c < 2; ++c) {
            auto* column = new QFormLayout;
            for (int r = 0; r < 2; ++r) {
                edits << new QLineEdit;
                column->addRow(QStringLiteral("R%1C%2").arg(r).arg(c), edits.back());
            }
            columns->addLayout(column);
        }
        // Cells filled out of turn: (1,1) (1,0) (0,1) (0,0), then below them
        // a band where a box spans two rows on the right.
        auto* grid = new QGridLayout;
        QList<QLineEdit*> cells;
        for (int i = 0; i < 6; ++i) cells << new QLineEdit;
        grid->addWidget(cells[3], 1, 1);
        grid->addWidget(cells[2], 1, 0);
        grid->addWidget(cells[1], 0, 1);
        grid->addWidget(cells[0], 0, 0);
        auto* box = new QGroupBox(QStringLiteral("Beside"));
        auto* inBox = new QCheckBox(QStringLiteral("Ticked"), box);
        (new QVBoxLayout(box))->addWidget(inBox);
        grid->addWidget(box, 2, 1, 2, 1);
        grid->addWidget(cells[5], 3, 0);
        grid->addWidget(cells[4], 2, 0);
        // The tree: a root over four rows, two branches of two rows, four leaves,
        // each a box of text as high as its rows.
        auto* tree = new QGridLayout;
        QList<QPlainTextEdit*> nodes;
        for (int i = 0; i < 7; ++i) {
            nodes << new QPlainTextEdit;
            nodes.back()->setTabChangesFocus(true);
        }
        for (int leaf = 0; leaf < 4; ++leaf) tree->addWidget(nodes[3 + leaf], leaf, 2);
        tree->addWidget(nodes[1], 0, 1, 2, 1);
        tree->addWidget(nodes[2], 2, 1, 2, 1);
        tree->addWidget(nodes[0], 0, 0, 4, 1);
        auto* layout = new QVBoxLayout(&window);
        layout->addLayout(columns);
        layout->addLayout(grid);
        layout->addLayout(tree);
        layout->addLayout(row);
        const QList<QWidget*> order = vlk::ui::controlsInLayoutOrder(window);
        QList<QWidget*> controls;
        for (QWidget* w : order)
            if (w->focusPolicy() != Qt::NoFocus) controls << w;
        QCOMPARE(controls, (QList<QWidget*>{edits[0], edits[1], edits[2], edits[3], cells[0], cells[1], cells[2],
                                            cells[3], cells[4], cells[5], inBox, nodes[0], nodes[1], nodes[3],
                                            nodes[4], nodes[2], nodes[5], nodes[6], second, first}));

        // As made, Tab goes against what shows; once ordered, with it.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!vlk::test::tabAgainstLayout(window).isEmpty());
        vlk::ui::followLayoutInTabOrder(window);
        QCOMPARE(vlk::test::tabAgainstLayout(window), QStringList());
    }
};

VLK_QTEST_MAIN(TabOrderTest)
#include "taborder_test.moc"
