/*
 * Checks the port through which a program talks to its user, with nobody at the keyboard. A driver
 * set with setModalDriver is handed the dialog the port wants to run; it reads the dialog, then
 * clicks, types or rejects, and the port's return value goes back to the test. Drivers hold
 * references to locals of the test, so those must live until the port's call returns, and the
 * driver is cleared after each test. Progress is checked through the port's own dialog, and a
 * pretended transaction shows which windows are refused.
 */
#include "ui/mainframe.h"
#include "support/qtransactionguard.h"
#include "ui/procedurewindow.h"
#include "ui/qtuserport.h"
#include "ui/windowplacement.h"
#include "runtime/writescope.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTreeView>
#include <QLineEdit>
#include <QMdiArea>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <memory>

namespace Button = vlk::Button;
using vlk::Icon;
using vlk::ui::QtUserPort;

// Lets iconsMap_data use this enum as a column type. The macro specialises a Qt template, so it
// stands in the global namespace and ahead of the first use of the type.
Q_DECLARE_METATYPE(vlk::Icon)

namespace {

// Answers the next message box by clicking one of its buttons, remembering
// what the box looked like.
struct BoxAnswer {
    // Leaves key at 0, which is what sends the hook down its clicking branch.
    static BoxAnswer clicking(QMessageBox::StandardButton button)
    {
        BoxAnswer a;
        a.press = button;
        return a;
    }
    // A key other than 0 wins in the hook, so press stays at NoButton and is not looked up.
    static BoxAnswer typing(Qt::Key key)
    {
        BoxAnswer a;
        a.key = key;
        return a;
    }

    // Has to be a button the box offers: the hook clicks what QMessageBox::button returns for it,
    // and that is null for a button the box does not hold.
    QMessageBox::StandardButton press = QMessageBox::NoButton;
    int key = 0;  // typed instead of clicking when set
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool onGuiThread = false;

    // The driver returned keeps a pointer to this object, so the BoxAnswer must stay where it is
    // until the box has been answered. The fields describe the last box seen; a second box would
    // overwrite them.
    vlk::ui::ModalDriver hook()
    {
        return [this](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            format = box->textFormat();
            buttons = box->standardButtons();
            // The box knows its default as a push button; standardButton turns it back into the
            // enum, with NoButton for one that is not a standard button.
            defaultButton = box->standardButton(box->defaultButton());
            // Taken inside the driver, because what counts is the thread the box runs on, not the
            // one that called the port.
            onGuiThread = QThread::currentThread() == qApp->thread();
            // The answer comes last, after all the fields are filled, since it ends the box.
            if (key)
                QTest::keyClick(box, static_cast<Qt::Key>(key));
            else
                box->button(press)->click();
        };
    }
};

}  // namespace

class QtUserPortTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, and after each row of one that has a data
    // table. It runs also when a failed check made the test return early, so the driver is reset
    // here for those cases too.
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        vlk::ui::setModalDriver({});
    }

    void messageReturnsThePressedButton()
    {
        QtUserPort port;
        // No is pressed while Yes is the default, so a port that handed back the default instead
        // of the button pressed would fail.
        auto answer = BoxAnswer::clicking(QMessageBox::No);
        vlk::ui::setModalDriver(answer.hook());
        QCOMPARE(port.message("Delete this animal?", "Delete", Icon::Question, Button::Yes | Button::No, Button::Yes),
                 Button::No);
        QCOMPARE(answer.caption, QStringLiteral("Delete"));
        QCOMPARE(answer.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(answer.defaultButton, QMessageBox::Yes);
        QCOMPARE(answer.icon, QMessageBox::Question);
    }

    // Enter gives the default if it is among the buttons, otherwise the first one offered: Cancel
    // is not part of Yes|No, so Yes is expected. An empty set of buttons counts as a lone OK.
    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<unsigned>("defaultButton");
        QTest::addColumn<unsigned>("expected");
        QTest::newRow("No of Yes|No") << (Button::Yes | Button::No) << Button::No << Button::No;
        QTest::newRow("Yes of Yes|No") << (Button::Yes | Button::No) << Button::Yes << Button::Yes;
        // A value streamed into a row must have exactly the type of its column, hence 0u and not 0
        // for no default.
        QTest::newRow("none given: first offered")
            << (Button::Retry | Button::Cancel) << 0u << Button::Retry;
        QTest::newRow("not offered: first offered")
            << (Button::Yes | Button::No) << Button::Cancel << Button::Yes;
        QTest::newRow("no buttons: OK") << 0u << 0u << Button::Ok;
    }
    void enterPressesTheDefaultButton()
    {
        QFETCH(unsigned, buttons);
        QFETCH(unsigned, defaultButton);
        QFETCH(unsigned, expected);
        QtUserPort port;
        auto answer = BoxAnswer::typing(Qt::Key_Return);
        vlk::ui::setModalDriver(answer.hook());
        QCOMPARE(port.message("Continue?", "Question", Icon::Question, buttons, defaultButton), expected);
    }

    void escapeCancels()
    {
        QtUserPort port;
        // Yes is the default here, so the test tells backing out with Escape apart from accepting
        // with Enter.
        auto answer = BoxAnswer::typing(Qt::Key_Escape);
        vlk::ui::setModalDriver(answer.hook());
        QCOMPARE(port.message("Save changes?", "Update", Icon::Question, Button::Yes | Button::No | Button::Cancel,
                              Button::Yes),
                 Button::Cancel);
    }

    // Six icons fall on five of Qt's: Warning and Exclamation both show as Warning, so the
    // program's icon cannot be told back from the box. Error is the one that becomes Critical.
    void iconsMap_data()
    {
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<QMessageBox::Icon>("expected");
        QTest::newRow("None") << Icon::None << QMessageBox::NoIcon;
        QTest::newRow("Information") << Icon::Information << QMessageBox::Information;
        QTest::newRow("Warning") << Icon::Warning << QMessageBox::Warning;
        QTest::newRow("Error") << Icon::Error << QMessageBox::Critical;
        QTest::newRow("Question") << Icon::Question << QMessageBox::Question;
        QTest::newRow("Exclamation") << Icon::Exclamation << QMessageBox::Warning;
    }
    void iconsMap()
    {
        QFETCH(Icon, icon);
        QFETCH(QMessageBox::Icon, expected);
        QtUserPort port;
        // notify is given no buttons; the click relies on its box offering OK.
        auto answer = BoxAnswer::clicking(QMessageBox::Ok);
        vlk::ui::setModalDriver(answer.hook());
        port.notify("Done.", "Compile", icon);
        QCOMPARE(answer.icon, expected);
    }

    void textIsShownVerbatimWithLineBreaks()
    {
        QtUserPort port;
        auto answer = BoxAnswer::clicking(QMessageBox::Ok);
        vlk::ui::setModalDriver(answer.hook());
        // A lone \r and the pair \r\n each become one \n, so the three lines stay three, without
        // an empty one between the second and third. The two blanks before "Then" have to survive
        // as well.
        port.notify("Animal <B123> not found.\rCheck the number.\r\n  Then retry.", "Lookup");
        QCOMPARE(answer.text, QStringLiteral("Animal <B123> not found.\nCheck the number.\n  Then retry."));
        // Under AutoText the box could take <B123> for a tag and swallow it, so the format is
        // checked beside the text.
        QCOMPARE(answer.format, Qt::PlainText);
    }

    // A summary whose lines set their counts apart with tabs, one tab or
    // two, shows each count in one column under the others, whatever width
    // the font gives the labels; the text around it, and anything in it
    // that looks like markup, shows as it is.
    void tabbedLinesStandInColumns()
    {
        QtUserPort port;
        auto answer = BoxAnswer::clicking(QMessageBox::Ok);
        vlk::ui::setModalDriver(answer.hook());
        // One tab in the first count line and two in the second have to give the same two cells; a
        // second tab must not open a third column. The empty lines keep the table apart from the
        // text before and after it.
        port.notify("Import <done>\r\rImport Records Received\t= 12\rRejected Records\t\t= 3\r\rSee the log.", "Import");
        // With tabs in the message the box gets markup, so its text is loaded into a document and
        // judged by what a reader sees, not by the tags used. That way <done> is checked as shown,
        // however it was escaped.
        QTextDocument shown;
        shown.setHtml(answer.text);
        QCOMPARE(shown.toPlainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Import <done>"));
        QVERIFY(shown.toPlainText().endsWith(QStringLiteral("See the log.")));
        const QTextTable* table = nullptr;
        // A table is a child frame of the document's root frame. The loop stops at the first one;
        // with none, table ends up null and the next check fails before it is used.
        for (QTextFrame* frame : shown.rootFrame()->childFrames())
            if ((table = qobject_cast<QTextTable*>(frame))) break;
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 2);
        // Reads a cell by selecting it: the cursor starts at the cell's first position and is
        // moved to its last with the anchor kept, so the selection is the cell's whole text.
        const auto cell = [&](int row, int column) {
            const QTextTableCell c = table->cellAt(row, column);
            QTextCursor at = c.firstCursorPosition();
            at.setPosition(c.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return at.selectedText();
        };
        QCOMPARE(cell(0, 0), QStringLiteral("Import Records Received"));
        QCOMPARE(cell(0, 1), QStringLiteral("= 12"));
        QCOMPARE(cell(1, 0), QStringLiteral("Rejected Records"));
        QCOMPARE(cell(1, 1), QStringLiteral("= 3"));
    }

    // A line the message broke itself stands whole where the screen has
    // room for it, rather than wrapped at half the screen's width.
    void aMessagesLinesStandWholeWhereTheScreenHasRoom()
    {
        QtUserPort port;
        const QString line = QStringLiteral("The potential problems are displayed once a day the first time it is used");
        int labelWidth = 0, lineWidth = 0;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            // The widths mean something only after the box has been laid out, so it is shown and
            // its events are run before anything is measured.
            box->show();
            QCoreApplication::processEvents();
            // The name Qt itself gives the text label inside a QMessageBox. It is an internal of
            // Qt, so look here first if this check fails after a change of Qt.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            labelWidth = label->width();
            lineWidth = QFontMetrics(label->font()).horizontalAdvance(line);
            box->button(QMessageBox::Ok)->click();
        });
        // The \r and a second line of 20 characters make this a message that breaks its own lines,
        // with the long line as the one that sets the width.
        port.notify((line + "\r" + line.left(20)).toStdString(), "Warning");
        // Checks the test's own premise: the line must be long enough that wrapping near half the
        // screen would cut it. With 1920 pixels available it has to be wider than 1920 / 2 - 100 =
        // 860.
        QVERIFY2(lineWidth > QGuiApplication::primaryScreen()->availableGeometry().width() / 2 - 100,
                 qPrintable(QString::number(lineWidth)));
        QVERIFY2(labelWidth >= lineWidth, qPrintable(QStringLiteral("%1 of %2").arg(labelWidth).arg(lineWidth)));
    }

    // A long caption over a short question stands whole in the title bar:
    // the box is as wide as the caption, not only as its text.
    void aLongCaptionWidensTheBoxOverAShortText()
    {
        QtUserPort port;
        const QString caption = QStringLiteral("Question - Fertility Recheck and/or Post Partum Examination");
        int boxWidth = 0, captionWidth = 0;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            box->show();
            QCoreApplication::processEvents();
            // The title bar is drawn by the window system, so its font cannot be asked of the box.
            // The box's font made bold serves as the estimate of how wide the caption gets.
            QFont bold = box->font();
            bold.setBold(true);
            captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
            boxWidth = box->width();
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(port.message("Did you Update the Last VET Visit Date(s)?", caption.toStdString(), Icon::Question,
                              Button::Yes | Button::No, Button::No),
                 Button::No);
        // The title bar's icon and buttons beside the caption.
        QVERIFY2(boxWidth >= captionWidth + 100, qPrintable(QStringLiteral("%1 for %2").arg(boxWidth).arg(captionWidth)));
    }

    void messageFromAWorkerIsShownOnTheGuiThread()
    {
        QtUserPort port;
        auto answer = BoxAnswer::clicking(QMessageBox::Yes);
        vlk::ui::setModalDriver(answer.hook());
        unsigned pressed = 0;
        // The port lives on the GUI thread and is called from the worker, which cannot go on until
        // the box has been answered there. The GUI thread must therefore keep running events;
        // waiting for the worker straight away would leave each waiting for the other.
        std::unique_ptr<QThread> worker(QThread::create(
            [&] { pressed = port.message("Import the file?", "Import", Icon::Question, Button::Yes | Button::No); }));
        QEventLoop loop;
        // Connected before the start, so a worker that ends quickly cannot finish unnoticed and
        // leave the loop running.
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        // finished is emitted while the thread is still winding up. After wait it has ended, so
        // pressed can be read and the QThread destroyed.
        worker->wait();
        QCOMPARE(pressed, Button::Yes);
        QVERIFY(answer.onGuiThread);
        QCOMPARE(answer.text, QStringLiteral("Import the file?"));
    }

    // Bars divide the old filter into pairs of description and patterns. Missing patterns become
    // *, a missing description is replaced by the patterns, and a semicolon between patterns
    // becomes a blank, as Qt's filters want. A bar at the end adds no empty filter.
    void fileFilterConverts_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pairs") << "Text files|*.txt|All files|*.*" << "Text files (*.txt);;All files (*.*)";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("trailing bar") << "CSV files|*.csv|" << "CSV files (*.csv)";
        QTest::newRow("several patterns") << "Data|*.csv;*.txt" << "Data (*.csv *.txt)";
        QTest::newRow("description only") << "Everything" << "Everything (*)";
        QTest::newRow("no description") << "|*.xml" << "*.xml (*.xml)";
        QTest::newRow("blanks trimmed") << " Text files | *.txt " << "Text files (*.txt)";
    }
    void fileFilterConverts()
    {
        QFETCH(QString, old);
        QFETCH(QString, expected);
        QCOMPARE(vlk::ui::qtFileFilter(old.toStdString()), expected);
    }

    void progressCancelSticksUntilTheNextStart()
    {
        QtUserPort port;
        port.progressStart("Compiling", 10);
        QProgressDialog* dialog = port.progressDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Compiling"));
        QVERIFY(port.progressStep(1, "Animal 1"));
        QCOMPARE(dialog->value(), 1);
        QCOMPARE(dialog->labelText(), QStringLiteral("Animal 1"));

        // Found by type, not by caption: the first push button in the dialog is its Cancel.
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        cancel->click();
        // The work learns of Cancel from the false a step returns. It is asked twice, since the
        // answer must not fall back to true for work that takes another step before it stops.
        QVERIFY(!port.progressStep(2));
        QVERIFY(!port.progressStep(3));
        port.progressFinish();
        QVERIFY(!port.progressDialog());

        // A new start forgets the earlier Cancel. Its total of 0 must not make the first step
        // report a stop either.
        port.progressStart("Compiling again", 0);
        QVERIFY(port.progressStep(1));
        port.progressFinish();
    }

    // A program that talks through the port shows its icon on every window,
    // a message standing on its own too; an icon the program chose stays.
    void thePortGivesTheProgramItsIcon()
    {
        // Starts from no icon, so the one found afterwards can come only from making the port.
        QApplication::setWindowIcon(QIcon());
        { QtUserPort port; }
        const QIcon given = QApplication::windowIcon();
        QVERIFY(!given.isNull());
        QPixmap own(16, 16);
        own.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(own));
        { QtUserPort port; }
        // QIcon has no comparison of its own, so a pixel from the middle of the picture stands for
        // the whole: red means the program's icon was left alone.
        QVERIFY(QApplication::windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red));
        // The icon belongs to the application and outlives the port, so the red one is taken off
        // again for the tests that follow.
        QApplication::setWindowIcon(given);
    }

    // Work on the window's thread shows its bar from its first step, so a key
    // or click the window would take between steps reaches the bar: Escape
    // there stops the work. Its title bar says whose work it is, whole.
    void workOnTheWindowsThreadShowsItsBarAtOnce()
    {
        QtUserPort port;
        vlk::ProgressScope scope(port, "Backup Sheep Flock Data...", 0);
        QProgressDialog* dialog = port.progressDialog();
        QVERIFY(dialog);
        QVERIFY(scope.step(1, "velkora-data.db"));
        // A QProgressDialog left to itself waits out its minimum duration before it appears. Here
        // it has to be up after a single step, with no events run by the test.
        QVERIFY(dialog->isVisible());
        QVERIFY2(dialog->width() >= vlk::ui::captionWidth(*dialog),
                 qPrintable(QStringLiteral("%1 < %2").arg(dialog->width()).arg(vlk::ui::captionWidth(*dialog))));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Escape does not interrupt the work by itself; the next step reports it, and the work has
        // to act on that.
        QVERIFY(!scope.step(2));
    }

    // Work done whole or not at all offers no Cancel, and closing its window stops nothing.
    void progressWithoutCancelGoesOnToTheEnd()
    {
        QtUserPort port;
        {
            // The last argument turns Cancel off. The block ends the scope's life, and with it the
            // progress, which is why the dialog is gone right after it.
            vlk::ProgressScope whole(port, "Posting", 3, false);
            QProgressDialog* dialog = port.progressDialog();
            QVERIFY(dialog);
            QVERIFY(!dialog->findChild<QPushButton*>());
            QVERIFY(whole.step(1));
            // Closing a QProgressDialog normally counts as a cancel, so both the next step and
            // cancelled() are asked.
            dialog->close();
            QVERIFY(whole.step(2));
            QVERIFY(!whole.cancelled());
        }
        QVERIFY(!port.progressDialog());
        // The next progress offers Cancel again.
        vlk::ProgressScope next(port, "Compiling", 3);
        QVERIFY(port.progressDialog()->findChild<QPushButton*>());
    }

    // Buttons named as the question names them: the index of the one
    // pressed, the one named for Escape when the user backs out.
    void aQuestionOfNamedButtons()
    {
        const QStringList named{QStringLiteral("&Generate Sire"), QStringLiteral("&Select Sire"),
                                QStringLiteral("Abort")};
        QString shown;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            shown = box.text();
            // Buttons are matched by their full text, the & of the shortcut included. With no
            // default given, the first name is the default.
            QCOMPARE(box.defaultButton()->text(), named[0]);
            for (QAbstractButton* b : box.buttons())
                if (b->text() == named[1]) b->click();
        });
        QCOMPARE(vlk::ui::askNamedButtons(nullptr, "Represent\rthe sires?", "Warning/Question...", vlk::Icon::Question, named),
                 1);
        QCOMPARE(shown, QStringLiteral("Represent\nthe sires?"));
        vlk::ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        // A rejected box has no button pressed. With no index given for Escape the default's index
        // comes back, here 2.
        QCOMPARE(vlk::ui::askNamedButtons(nullptr, "Again?", "Warning/Question...", vlk::Icon::Question, named, 2), 2);
        // Escape and the box's close press the button named for them, not the default.
        vlk::ui::setModalDriver([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        // Default 0 and Escape 2 differ on purpose: a 0 coming back would mean that Enter's button
        // had been taken for Escape's.
        QCOMPARE(vlk::ui::askNamedButtons(nullptr, "Again?", "Warning/Question...", vlk::Icon::Question, named, 0, 2), 2);
        vlk::ui::setModalDriver([](QDialog& dialog) { dialog.close(); });
        QCOMPARE(vlk::ui::askNamedButtons(nullptr, "Again?", "Warning/Question...", vlk::Icon::Question, named, 0, 2), 2);
        vlk::ui::setModalDriver({});
    }

    // Escape and the title bar's close leave a question of named buttons: as
    // the button they stand for, or unanswered when none does, its own buttons
    // the only ones shown.
    void escapeLeavesAQuestionOfNamedButtons()
    {
        const QStringList named{QStringLiteral("One &Line"), QStringLiteral("One &Page")};
        // escape is handed on to askNamedButtons, byClose chooses the title bar's close over the
        // Escape key, and result is the index or kLeftUnanswered expected back.
        struct Case {
            std::optional<int> escape;
            bool byClose;
            int result;
        };
        for (const Case& c : {Case{vlk::ui::kLeftUnanswered, false, vlk::ui::kLeftUnanswered},
                              Case{vlk::ui::kLeftUnanswered, true, vlk::ui::kLeftUnanswered}, Case{1, false, 1},
                              Case{1, true, 1}}) {
            // Starts as true, so a driver that was not run at all fails the check below instead of
            // passing it.
            bool stillOpen = true;
            int visibleButtons = 0;
            vlk::ui::setModalDriver([&](QDialog& dialog) {
                auto& box = dynamic_cast<QMessageBox&>(dialog);
                // Counts what can be seen, not the length of the list, so a button the box holds
                // but keeps hidden is not taken for a third choice.
                for (QAbstractButton* b : box.buttons()) visibleButtons += b->isVisible() ? 1 : 0;
                if (c.byClose)
                    box.close();
                else
                    QTest::keyClick(&box, Qt::Key_Escape);
                stillOpen = box.isVisible();
            });
            QCOMPARE(vlk::ui::askNamedButtons(nullptr, "One line or one page?", "Warning", vlk::Icon::Exclamation,
                                              named, 0, c.escape),
                     c.result);
            QVERIFY(!stillOpen);
            QCOMPARE(visibleButtons, 2);
        }
        vlk::ui::setModalDriver({});
    }

    void progressBeyondIntIsScaled()
    {
        QtUserPort port;
        // 2^40 is far beyond the 2^31 - 1 an int can hold, and the dialog counts in int. Value and
        // maximum must shrink by the same measure, so the check at 2^39 is on the proportion, half
        // of the maximum.
        const std::int64_t total = std::int64_t{1} << 40;
        port.progressStart("Big", total);
        QVERIFY(port.progressStep(total / 2));
        QCOMPARE(port.progressDialog()->value(), port.progressDialog()->maximum() / 2);
        QVERIFY(port.progressStep(total * 2));  // past the end: shown as full
        QCOMPARE(port.progressDialog()->value(), port.progressDialog()->maximum());
        port.progressFinish();
    }

    // A progress window on show (its show delay passed) hides while the port
    // asks anything, stays hidden whatever tries to show it meanwhile, is
    // never the asking dialog's parent, and comes back once it is answered.
    void noProgressWindowCoversWhatThePortAsks_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::newRow("message") << "message";
        QTest::newRow("question") << "question";
        QTest::newRow("file") << "file";
        QTest::newRow("folder") << "folder";
    }
    void noProgressWindowCoversWhatThePortAsks()
    {
        QFETCH(QString, ask);
        QtUserPort port;
        port.progressStart("Backup", 0);
        QProgressDialog* progress = port.progressDialog();
        // Without a delay the dialog comes up as soon as events run, which QTRY_VERIFY does while
        // it waits.
        progress->setMinimumDuration(0);
        QTRY_VERIFY(progress->isVisible());
        // Makes the progress window the active one, and so the likeliest to be picked as parent by
        // the dialog that follows. ownParent below would show it.
        progress->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(progress));

        bool hidden = false, stillHidden = false, ownParent = false;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            hidden = !progress->isVisible();
            port.progressStep(1, "velkora-data.db");   // a step meanwhile shows nothing
            progress->show();
            QCoreApplication::processEvents();
            stillHidden = !progress->isVisible();
            ownParent = dialog.parentWidget() == progress;
            // A question offers Yes and a message OK. The file and folder dialogs are no message
            // boxes; they are rejected, which the port reports as nothing chosen.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                box->button(box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok)->click();
            else
                dialog.reject();
        });
        if (ask == u"message")
            port.notify("Data Tables for Data Set: Hill was Saved", "Information");
        else if (ask == u"question")
            QVERIFY(port.askYesNo("Do you wish to create a new Backup Folder?", "Warning/Question"));
        else if (ask == u"file")
            QVERIFY(!port.chooseFile("Select a Backup File...", QDir::tempPath().toStdString(), "", false));
        else
            QVERIFY(!port.chooseFolder("Backup folder", QDir::tempPath().toStdString()));
        QVERIFY(hidden);
        QVERIFY(stillHidden);
        QVERIFY(!ownParent);
        // Checked without another step in between: the end of the question alone has to bring the
        // window back.
        QVERIFY(progress->isVisible());
        port.progressFinish();
        QVERIFY(!port.progressDialog());
    }

    // A file's name, size, type and date stand whole in the dialog's
    // columns, with no scroll bar across to reach them.
    void theFileDialogShowsEachFilesDetailsWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* name : {"TAGS_GOOD.CSV", "A LIFETIME EXPORT OF THE STICK READER.CSV",
                                 "MV-VLK-BERGVLEI_NORTH-2027-01-04-02.ZIP.CSV"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(18000, 'x'));
        }
        QtUserPort port;
        bool checked = false;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            // The name Qt gives the detailed list in its own file dialog; a native dialog of the
            // platform has no such child.
            auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(details);
            // Qt's file model reads a folder in the background, so the three rows may come some
            // time after the dialog is made. Widths taken earlier would be those of an empty list.
            QTRY_VERIFY(details->model() && details->model()->rowCount(details->rootIndex()) == 3);
            dialog.show();
            QCoreApplication::processEvents();
            // Columns 0 to 3 are name, size, type and date. The cast is needed because QTreeView
            // makes sizeHintForColumn protected, while it is public in QAbstractItemView.
            for (int column = 0; column <= 3; ++column)
                QTRY_VERIFY2(details->header()->sectionSize(column) >= static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column),
                             qPrintable(QStringLiteral("column %1 cuts its texts").arg(column)));
            QTRY_COMPARE(details->horizontalScrollBar()->maximum(), 0);
            // A failed check in the driver leaves only the driver, and chooseFile returns nothing
            // either way. This flag is what tells the test that each column was measured.
            checked = true;
            dialog.reject();
        });
        QVERIFY(!port.chooseFile("Import from", dir.path().toStdString(), "CSV files|*.CSV", false));
        vlk::ui::setModalDriver({});
        QVERIFY(checked);
    }

    void chooseFileReturnsTheChosenFileOrNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QtUserPort port;
        QString filter;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            QVERIFY(files);
            filter = files->nameFilters().join(QStringLiteral(";;"));
            files->selectFile(dir.filePath(QStringLiteral("export.csv")));
            dialog.accept();  // QFileDialog::accept, as the Save button does
        });
        // The file does not exist; true asks for a file to save, for which a new name is
        // acceptable.
        const auto chosen = port.chooseFile("Export to", dir.path().toStdString(), "CSV files|*.csv", true);
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(chosen->filename().string()), QStringLiteral("export.csv"));
        QCOMPARE(filter, QStringLiteral("CSV files (*.csv)"));

        vlk::ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        QVERIFY(!port.chooseFolder("Backup folder", dir.path().toStdString()));

        // A folder that does not stand opens the nearest one above it that
        // does, with no name taken from the path; a new file to save is
        // offered in a folder that stands.
        const QString missing = dir.filePath(QStringLiteral("gone/IMPORT"));
        // Neither "gone" nor "IMPORT" exists, so opening has to climb two levels to the temporary
        // folder and leave the name empty. For saving, the folder of new.csv exists and only the
        // name is new, so the name is kept.
        const struct {
            QString asked;
            bool saving;
            QString folder, name;
        } cases[] = {{missing, false, dir.path(), QString()},
                     {dir.filePath(QStringLiteral("new.csv")), true, dir.path(), QStringLiteral("new.csv")}};
        for (const auto& c : cases) {
            QString folder, name;
            vlk::ui::setModalDriver([&](QDialog& dialog) {
                auto* files = qobject_cast<QFileDialog*>(&dialog);
                QVERIFY(files);
                folder = files->directory().absolutePath();
                // The name Qt gives the dialog's field for the file name. It is read before
                // reject, while the dialog still shows what the port proposed.
                name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                dialog.reject();
            });
            QVERIFY(!port.chooseFile("Import from", c.asked.toStdString(), "CSV files|*.csv", c.saving));
            QCOMPARE(folder, QDir(c.folder).absolutePath());
            QCOMPARE(name, c.name);
        }
        QString folder;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            folder = qobject_cast<QFileDialog*>(&dialog)->directory().absolutePath();
            dialog.reject();
        });
        QVERIFY(!port.chooseFolder("Import folder", missing.toStdString()));
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
    }

    // While a transaction is open no window but a message runs: a dialog (a
    // lookup, a tick list) and the port's file and folder choices answer as
    // cancelled, unshown, each counted for the guard; afterwards they run.
    void noWindowButAMessageOpensInsideATransaction()
    {
        QtUserPort port;
        int shown = 0;
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            ++shown;
            dialog.reject();
        });
        // The counter runs on through the whole program, so the test compares with its value here
        // and not with 0.
        const std::uint64_t before = vlk::windowsRefusedInsideTransaction();
        QDialog lookup;
        // Tells the guard a transaction is open without any database behind it. Until
        // transactionsClosed, the three calls below must return without reaching the driver.
        vlk::transactionOpened();
        const int result = vlk::ui::runModal(lookup);
        const auto file = port.chooseFile("Import from", "/", "CSV files|*.csv", false);
        const auto folder = port.chooseFolder("Backup folder", "/");
        vlk::transactionsClosed();
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!file && !folder);
        QCOMPARE(shown, 0);
        // One for runModal, one for chooseFile and one for chooseFolder.
        QCOMPARE(vlk::windowsRefusedInsideTransaction(), before + 3);
        // The same dialog that was refused can be run once the transaction is over. With the
        // folder choice that makes two windows shown, and the count of refusals stands still.
        vlk::ui::runModal(lookup);
        QVERIFY(!port.chooseFolder("Backup folder", "/"));
        QCOMPARE(shown, 2);
        QCOMPARE(vlk::windowsRefusedInsideTransaction(), before + 3);
        // Tripped on purpose: this test must not fail the suite.
        vlk::test::forgiveWindowsInTransaction();
    }

    void mainFrameHoldsItsWindowsInAnMdiArea()
    {
        vlk::ui::MainFrame frame;
        QCOMPARE(frame.windowTitle(), QStringLiteral("Velkora"));
        // QCOMPARE wants both sides of one type, hence the cast of the area to a plain widget
        // pointer.
        QCOMPARE(frame.centralWidget(), static_cast<QWidget*>(frame.mdiArea()));
        QVERIFY(frame.findChild<QStatusBar*>());
    }
};

// The class uses Q_OBJECT inside a source file, so its moc output is included at the end, where
// the whole class has been seen.
VLK_QTEST_MAIN(QtUserPortTest)
#include "userport_test.moc"
