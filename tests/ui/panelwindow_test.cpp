// A window of boxes that shows what a view worked out: each box with the
// parts it asks for, placed on its grid with its prompt and note, the
// definition's buttons before Close; and the choice of one option before
// work that needs it, answered or cancelled.
#include "ui/panelwindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QtTest>

#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "ui/heldrowlist.h"
#include "ui/windowplacement.h"

using namespace vlk;
using namespace vlk::ui;

// Builds panel windows from definitions filled in by hand and reads back the widgets they made,
// then runs the option dialog through a modal driver that answers in the user's place. Boxes are
// reached by their index in the definition's list, the same index for the line, the rows and the
// text. The layout checks need a window that is exposed, since sizes are settled only then. The
// driver is shared by the whole program, so a test sets it just before the call that opens a
// dialog.
class PanelWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, failed ones included. The drivers set below may
    // capture locals of their test by reference, so one left in place would outlive what it refers
    // to.
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void theBoxesHoldWhatTheyAskFor()
    {
        PanelWindowDefinition def;
        def.procedure = "ViewTestPanels";
        def.caption = QStringLiteral("View Test");
        def.tab = QStringLiteral("Tab 1");
        PanelBox first;
        first.title = QStringLiteral("Animal");
        first.line = true;
        first.rows = "80L(2)|M~Name~@s50@36R(2)|M~%~@n8.4@";
        PanelBox second;
        second.row = 0;
        second.column = 1;
        second.rowSpan = 2;
        second.prompt = QStringLiteral("Sire");
        second.note = QStringLiteral("Great-grandparents ->");
        second.text = true;
        // The order here fixes the indexes used below: 0 is the box with line and rows, 1 the box
        // with the text.
        def.boxes = {first, second};
        int pressed = 0;
        def.buttons = {PanelButton{QStringLiteral("Print"), QStringLiteral("Print it"), {},
                                   [&](PanelWindow&) { ++pressed; }}};
        def.closeTip = QStringLiteral("Close the View Window");
        PanelWindow window(def, {});
        QCOMPARE(window.windowTitle(), QStringLiteral("View Test"));
        // An accessor gives null for a part its box did not ask for, so a caller has to know the
        // box or test the pointer.
        QVERIFY(window.line(0) && window.rows(0) && !window.text(0));
        QVERIFY(!window.line(1) && !window.rows(1) && window.text(1));
        QVERIFY(window.line(0)->isReadOnly() && window.text(1)->isReadOnly());
        QCOMPARE(window.rows(0)->format().columns.size(), std::size_t{2});
        QList<QLabel*> labels = window.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "Sire"; }));
        // A box's caption stands before its line, as its prompt.
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [&](QLabel* l) { return l->text() == "Animal" && l->buddy() == window.line(0); }));
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == "Great-grandparents ->"; }));
        // A line longer than its box shows whole, on as many rows as it takes.
        const QString line = QStringLiteral("Lactation Status: Lactating - Lact. No.: 4 ").repeated(3);
        window.text(1)->setPlainText(line);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The text has to be wider than its box first, or the two checks after this would say
        // nothing about wrapping.
        QVERIFY(window.text(1)->fontMetrics().horizontalAdvance(line) > window.text(1)->viewport()->width());
        QCOMPARE(window.text(1)->horizontalScrollBar()->maximum(), 0);
        // A plain text document gives its height in lines, not pixels. The text has no line break
        // of its own, so a height above 1 can only come from wrapping.
        QVERIFY(window.text(1)->document()->size().height() > 1);
        window.button(0)->click();
        QCOMPARE(pressed, 1);
        QCOMPARE(window.closeButton()->toolTip(), QStringLiteral("Close the View Window"));
    }

    // A panel taller than its room draws its boxes closer before anything
    // of it scrolls, and only a room too small for that scrolls its tab,
    // Close in reach either way.
    void aPanelShortOfRoomDrawsCloserBeforeItScrolls()
    {
        PanelWindowDefinition def;
        def.procedure = "ViewTestTall";
        def.caption = QStringLiteral("Tall");
        def.tab = QStringLiteral("Tab 1");
        for (int row = 0; row < 8; ++row) {
            PanelBox box;
            box.row = row;
            box.text = true;
            box.textLines = 3;
            box.prompt = QStringLiteral("Great-grandparent");
            def.boxes.push_back(box);
        }
        // Measured on a window that is gone by the end of the statement; each case below builds
        // its own.
        const QSize wanted = PanelWindow(def, {}).minimumSizeHint();
        for (const int shortBy : {20, 400}) {
            PanelWindow window(def, {});
            // Only the height is short: the width has 100 to spare, so no text has to wrap more
            // for want of width.
            const QRect room(QPoint(0, 0), QSize(wanted.width() + 100, wanted.height() - shortBy));
            fitWindow(window, room);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The text boxes do not count here, as QPlainTextEdit derives from QAbstractScrollArea
            // and not from QScrollArea.
            const bool scrolls = window.findChild<QScrollArea*>() != nullptr;
            QVERIFY2(scrolls == (shortBy == 400), qPrintable(QString::number(shortBy)));
            QVERIFY(window.height() <= room.height());
            // Positions are mapped to the window first, because a widget's own geometry is
            // relative to its parent.
            const auto whole = [&window](const QWidget& w) {
                return window.rect().contains(QRect(w.mapTo(&window, QPoint(0, 0)), w.size()));
            };
            QVERIFY(whole(*window.closeButton()));
            // Once the tab scrolls, boxes may well lie outside the window, so they must be whole
            // only in the case that is 20 short.
            if (!scrolls)
                for (std::size_t i = 0; i < def.boxes.size(); ++i) QVERIFY2(whole(*window.text(i)), qPrintable(QString::number(i)));
        }
    }

    void anOptionIsChosenBeforeTheWork()
    {
        const OptionChoice choice{"PrintTest", QStringLiteral("Report Progress..."), QStringLiteral("Lactation Option"),
                                  {QStringLiteral(" Un-Official"), QStringLiteral(" Official (Actual)")}, 0,
                                  QStringLiteral("Print")};
        // Runs while chooseOption has its dialog open. The first option stands checked, so the 1
        // returned below can only come from the choice made here.
        setModalDriver([](QDialog& dialog) {
            const auto radios = dialog.findChildren<QRadioButton*>();
            QVERIFY(radios.size() == 2 && radios[0]->isChecked());
            radios[1]->setChecked(true);
            dialog.accept();
        });
        QCOMPARE(chooseOption(choice, {}, nullptr), 1);
        setModalDriver([](QDialog& dialog) { dialog.reject(); });
        // Cancelled gives -1, because 0 already means the first option.
        QCOMPARE(chooseOption(choice, {}, nullptr), -1);

        // With its text above the options, stacked, and Go without a printer.
        OptionChoice asked = choice;
        asked.message = QStringLiteral("There are other records\nthan the one supplied");
        asked.stacked = true;
        asked.plainGo = true;
        setModalDriver([&](QDialog& dialog) {
            const auto texts = dialog.findChildren<QPlainTextEdit*>();
            QVERIFY(texts.size() == 1 && texts[0]->isReadOnly());
            QCOMPARE(texts[0]->toPlainText(), asked.message);
            const auto radios = dialog.findChildren<QRadioButton*>();
            QVERIFY(radios.size() == 2);
            // Mapped to the dialog so that both heights share one origin, whatever the buttons'
            // parents are.
            QVERIFY(radios[1]->mapTo(&dialog, QPoint()).y() > radios[0]->mapTo(&dialog, QPoint()).y());
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == asked.go) QVERIFY(b->icon().isNull());
            dialog.accept();
        });
        // The driver accepted without touching an option, so the one checked at the opening comes
        // back.
        QCOMPARE(chooseOption(asked, {}, nullptr), 0);
    }
};

VLK_QTEST_MAIN(PanelWindowTest)
#include "panelwindow_test.moc"
