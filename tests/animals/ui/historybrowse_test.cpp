// The history browse of one animal and its forms: a cull recorded with its
// culling reason through the history form (refused at OK until it has one,
// and nothing written before OK), the panel showing the animal culled at
// once and the reason under the transaction; a buyer form that refuses a
// transaction of a death; and a history insert with no animal shown.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "animals/buyersellers.h"
#include "animals/historytransaction.h"
#include "animalwindowsfixture.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/ownerandclerk.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/heldrowlist.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using ui::UpdateForm;

namespace {

// Works through the frame of one animal and the forms its lists open. A list's run() returns only
// once its modal form has closed, so each test first sets a driver, a lambda that fills in and
// closes the form, and then calls run(). Checks inside a driver count only if it ran, hence flags
// such as `drove` that are tested afterwards. Results are then read from the frame's lists and
// panel, and from the tables where the stored value matters.
void type(UpdateForm& form, const char* label, const char* text)
{
    QLineEdit* edit = form.editor(QString::fromUtf8(label));
    QVERIFY2(edit, label);
    test::typeInto(edit, QString::fromUtf8(text));
    // Moving on to the OK button makes the form take the entry: "13" becomes "013", and a price
    // gets its separators.
    test::leaveFor(edit, form.okButton());
}

// Reads a cell by its field, so a test does not depend on the order of the columns. `join` picks
// the joined table: -1 is the list's own, 0 finds the cancellation code in the history list, and 1
// finds the culling reason in the list of reasons.
QString cell(ui::ListPane& pane, int row, FieldId field, int join = -1)
{
    const int column = pane.member().columnOf(field, join);
    return pane.model().data(pane.model().index(row, column)).toString();
}

}  // namespace

// The frame's lists are addressed by number: 0 is the history, 1 the culling reasons, 2 the buyers
// and 3 the sellers. The tabs have a numbering of their own.
class HistoryBrowseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AnimalWindows> w_;

    // The caller owns the frame and has to drop it before cleanup() releases the data set; a local
    // variable does that. With 0 the frame opens without an animal.
    std::unique_ptr<AnimalFrame> open(std::uint32_t animal)
    {
        return w_->start<AnimalFrame>("BrwHistoricalStats", animal);
    }
    // Counts the whole table, not only the rows of one animal.
    std::int64_t rows(const TableDecl& table) { return w_->ctx().manager(table).recordCount(); }
    // A stored transaction `number` of `animal` with its cancellation code
    // and notification state.
    int store(std::uint32_t number, std::uint32_t animal, const char* code, const char* state)
    {
        // Writes past the form, so none of the form's checks apply. No date is set, so rows stored
        // this way share the date that clear() leaves. The insert's result is returned so that the
        // calling test itself stops on a failure.
        auto h = w_->ctx().access<ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = number;
        h.rec().ANIMNUMB = animal;
        h.rec().CANCODE = w_->code("CANC", code);
        h.rec().CNOTTYPE = "N";
        h.rec().CNOTFLAG = state;
        return h->insert();
    }

private slots:
    void init()
    {
        w_ = std::make_unique<test::AnimalWindows>("historybrowse");
        w_->store(w_->animal(1, "DP-000001", "001"));
        w_->store(w_->animal(2, "DP-000002", "002"));
    }
    void cleanup()
    {
        // The driver is dropped before anything else, as its lambda refers to locals of the
        // finished test.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aCullIsRecordedWithItsReasonAtOk()
    {
        auto frame = open(1);
        QVERIFY(frame);
        frame->show();
        QCOMPARE(frame->panelField(QStringLiteral("Status .:"))->text(), QStringLiteral("Alive"));
        // Stays false if the form does not open, in which case none of the checks in the driver
        // would have run.
        bool drove = false;
        // Serves two forms, one inside the other: the history form, and the reason form it opens
        // through runHeldList(). The second call comes while the first is still at work.
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return dialog.reject();
            // Both forms are of the same class, so the title tells them apart. This test comes
            // first, because the checks after it hold for the history form alone.
            if (form->windowTitle().startsWith(QStringLiteral("Add a new Cancellation Culling Reason"))) {
                type(*form, "Culling Reason .:", "2");
                QCOMPARE(form->description(ui::heldField(0))->text(), QStringLiteral("Failed to conceive (infertile)"));
                form->memoEditor(ADCUL::Remarks)->setPlainText(QStringLiteral("Empty twice"));
                QVERIFY(test::screenshot(*form, "cullingreason.png"));
                // Accepting the reason only adds it to the list the history form holds; the counts
                // taken below are still zero.
                form->accept();
                return;
            }
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a Historical Record for: DP-000001 - Ewe DP-000001"));
            drove = true;
            QCOMPARE(form->editor(QStringLiteral("Current Active Status .:"))->text(), QStringLiteral("000"));
            // Entering this code also makes the Culling tab visible, which is why the tab is
            // looked at only afterwards.
            type(*form, "Cancellation Code .:", "13");
            QCOMPARE(form->editor(QStringLiteral("Cancellation Code .:"))->text(), QStringLiteral("013"));
            ui::HeldRowList* reasons = form->heldList(0);
            // The tab is found through the widget that holds the list, so the test does not rely
            // on its position.
            const int tab = form->tabs()->indexOf(reasons->parentWidget());
            QVERIFY(form->tabs()->isTabVisible(tab));
            QCOMPARE(form->tabs()->tabText(tab), QStringLiteral("Culling"));
            type(*form, "Transaction Date .:", "03/04/2024");
            // No reason yet: OK is refused and the focus goes to the reasons' Insert.
            form->accept();
            QCOMPARE(w_->set().port.lastMessage().text, std::string("At least one Culling Reason is Compulsory\rwhen "
                                                                    "the Cancellation Reason is \"Animal Culled\""));
            // A refused accept leaves the dialog unfinished: its result is still 0, the value it
            // would not have after being accepted.
            QVERIFY(form->isVisible() || form->result() == 0);
            // Opens the reason form and returns when the driver has closed it, so the row can be
            // checked straight away.
            QVERIFY(form->runHeldList(0, Request::Insert));
            QCOMPARE(reasons->rowCount(), 1);
            QCOMPARE(reasons->text(0, 0), QStringLiteral("002"));
            QCOMPARE(form->heldListRemarks(0)->toPlainText(), QStringLiteral("Empty twice"));
            // Nothing of the transaction is stored until OK.
            QCOMPARE(rows(ADHIS01A::decl()), std::int64_t{0});
            QCOMPARE(rows(ADHIS01B::decl()), std::int64_t{0});
            QVERIFY(test::screenshot(*form, "historytransaction-reasons.png"));
            form->tabs()->setCurrentIndex(0);
            QVERIFY(test::screenshot(*form, "historytransaction.png"));
            // Now that a reason is present, this accept writes the transaction and its reason, and
            // the run() below returns Completed.
            form->accept();
        });
        // The whole exchange in the driver takes place within this call.
        QCOMPARE(frame->list(0).run(Request::Insert), Response::Completed);
        QVERIFY(drove);
        QCOMPARE(rows(ADHIS01A::decl()), std::int64_t{1});
        QCOMPARE(rows(ADHIS01B::decl()), std::int64_t{1});
        // The panel shows the animal culled at once; the reason follows the transaction.
        QCOMPARE(frame->panelField(QStringLiteral("Status .:"))->text(), QStringLiteral("Culled"));
        QCOMPARE(cell(frame->list(0), 0, GDSCDA::SYSCODE, 0), QStringLiteral("013"));
        // List 1 follows the row highlighted in list 0, so the new transaction brings its single
        // reason with it.
        QCOMPARE(frame->list(1).model().rowCount(), 1);
        QCOMPARE(cell(frame->list(1), 0, GDSCDA::SYSCODE, 1), QStringLiteral("002"));
        QCOMPARE(frame->memoBox(1, ADCUL::Remarks)->toPlainText(), QStringLiteral("Empty twice"));
        QVERIFY(test::screenshot(*frame, "historybrowse.png"));

        // A change keeps the code and date as stored and shows the reason kept.
        bool edited = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            edited = true;
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit Historical Record for: DP-000001 - Ewe DP-000001"));
            QVERIFY(form.editor(QStringLiteral("Cancellation Code .:"))->isReadOnly());
            QVERIFY(form.editor(QStringLiteral("Transaction Date .:"))->isReadOnly());
            QCOMPARE(form.heldList(0)->rowCount(), 1);
            form.reject();
        });
        // The driver rejects the form, so the run ends as Cancelled even though the form opened.
        QCOMPARE(frame->list(0).run(Request::Change), Response::Cancelled);
        QVERIFY(edited);
    }

    // Ctrl+F8 in the history form sets its own rights up for a supervisor.
    void theHistoryFormSetsItsRightsUp()
    {
        // Gives the list a row, as a change needs one to open the form on.
        QCOMPARE(store(3, 1, "013", "U"), 0);
        auto users = test::ownerAndClerk(w_->ctx().db());
        QCOMPARE(users->logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        w_->host().access = users.get();
        auto frame = open(1);
        QVERIFY(frame);
        frame->show();
        bool drove = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            drove = true;
            form.activateWindow();
            // Activation comes from the window system with a delay, so it is waited for before the
            // key is sent.
            QTRY_VERIFY(form.isActiveWindow());
            QTest::keyClick(&form, Qt::Key_F8, Qt::ControlModifier);
            form.reject();
        });
        QCOMPARE(frame->list(0).run(Request::Change), Response::Cancelled);
        QVERIFY(drove);
        // The rights are recorded under the form's own procedure name, not under
        // "BrwHistoricalStats", the frame it was opened from.
        QCOMPARE(w_->host().setUps, QStringList{QStringLiteral("UpdHistoricalStats")});
        // The frame goes while the host still has its access control. The bare pointer is cleared
        // next, before `users`, which owns the object, is destroyed at the end of the test.
        frame.reset();
        w_->host().access = nullptr;
    }

    // A single buyer of a sale is its primary owner, the box locked; the
    // price a stud ram fetches is taken whole, to the millions its field holds.
    void aSaleTakesItsBuyer()
    {
        // The buyer must exist before the form opens, because the typed code is looked up.
        w_->buyer(9, "JVR", "J van Rensburg");
        QCOMPARE(store(4, 1, "012", "U"), 0);
        auto frame = open(1);
        QVERIFY(frame);
        frame->show();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Buyer Record for: DP-000001 - Ewe DP-000001"));
            type(form, "Transfer Code .:", "1");
            // Small letters find the buyer stored as "JVR", and the description beside the field
            // then shows the name.
            type(form, "Buyer Code .:", "jvr");
            QCOMPARE(form.description(ui::heldField(1))->text(), QStringLiteral("J van Rensburg"));
            QVERIFY(form.checkBox(ADBUY::PRMOWNER)->isChecked());
            QVERIFY(!form.checkBox(ADBUY::PRMOWNER)->isEnabled());
            type(form, "Price .:", "1250000");
            // The editor may pad the number with blanks, so the text is trimmed before it is
            // compared.
            QCOMPARE(form.editor(QStringLiteral("Price .:"))->text().trimmed(), QStringLiteral("1,250,000.00"));
            QVERIFY(test::screenshot(form, "buyerinformation.png"));
            form.accept();
        });
        // Tab 1 holds the buyers, which are list 2: the tab's number and the list's number differ.
        frame->listTabs()->setCurrentIndex(1);
        QVERIFY(frame->list(2).insertButton()->isEnabled());
        QCOMPARE(frame->list(2).run(Request::Insert), Response::Completed);
        QCOMPARE(frame->list(2).model().rowCount(), 1);
        QCOMPARE(cell(frame->list(2), 0, GUBUY::BUYERNAME, 0), QStringLiteral("J van Rensburg"));
        QCOMPARE(cell(frame->list(2), 0, ADBUY::PRICE).trimmed(), QStringLiteral("1,250,000.00"));
        auto sold = w_->ctx().access<ADHIS01C>();
        sold->clear();
        sold->setRange(ADBUY::HISNUMBK, 0);
        QCOMPARE(sold->next(), 0);
        // Read back from the table as a decimal, so this compares the stored value without the
        // separators that the screen adds.
        QCOMPARE(sold.rec().PRICE.toString(), std::string("1250000.00"));
        QVERIFY(test::screenshot(*frame, "historybrowse-buyers.png"));
    }

    // The Buyers and Sellers tabs hide the history list: each names the
    // transaction its rows and its Insert belong to, as the list highlights it.
    void theBuyersAndSellersTabsNameTheirTransaction()
    {
        // The two transactions differ in both code and state, 011 with A and 012 with U, so a line
        // that did not follow the highlight would fail on one of them.
        QCOMPARE(store(6, 1, "011", "A"), 0);
        QCOMPARE(store(7, 1, "012", "U"), 0);
        auto frame = open(1);
        QVERIFY(frame);
        frame->show();
        QVERIFY(!frame->followedLine(1));   // the reasons stand beside the history
        ui::ListPane& history = frame->list(0);
        for (int row = 0; row < history.model().rowCount(); ++row) {
            // Moving the highlight is all the test does; the lines of both tabs have to follow by
            // themselves.
            history.browse().setCurrentRow(row);
            const QString code = cell(history, row, GDSCDA::SYSCODE, 0);
            for (std::size_t list : {2u, 3u}) {
                QLineEdit* line = frame->followedLine(list);
                QVERIFY(line);
                QVERIFY2(line->text().contains(code), qPrintable(line->text()));
                QVERIFY(line->text().contains(cell(history, row, ADHIS::CNOTFLAG)));
            }
        }
        // Checked so that the loop cannot pass on an empty or shortened list.
        QCOMPARE(history.model().rowCount(), 2);
        QVERIFY(test::screenshot(*frame, "historybrowse-followed.png"));
    }

    // Newest first, also among the transactions of one day: a cull and the
    // re-instatement later that day list the re-instatement on top.
    void theTransactionsOfOneDayListTheLatestFirst()
    {
        QCOMPARE(store(8, 1, "013", "U"), 0);
        QCOMPARE(store(9, 1, "000", "A"), 0);
        QCOMPARE(store(3, 1, "011", "A"), 0);
        auto h = w_->ctx().access<ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = 3;
        // The row is fetched by its number first, so that the update keeps its other fields and
        // changes the date alone.
        QCOMPARE(h->fetch(ADHIS::HISNUMBK), 0);
        h.rec().TRNDATE = Date::fromYmd(2026, 12, 1);   // a day later than the others, numbered lower
        QCOMPARE(h->update(), 0);
        auto frame = open(1);
        QVERIFY(frame);
        ui::ListPane& history = frame->list(0);
        QCOMPARE(history.model().rowCount(), 3);
        QStringList codes;
        for (int row = 0; row < 3; ++row) codes << cell(history, row, GDSCDA::SYSCODE, 0);
        // Transaction 3 leads by its later date. Numbers 9 and 8 share a date, so the higher
        // number comes first: 011, 000, 013. Sorting by number alone would put 011 last.
        QCOMPARE(codes, QStringList({"011", "000", "013"}));
    }

    // A transaction and a buyer another user changed while their forms were
    // open: OK tells so, naming what was typed, and the form shows the row as
    // stored; OK again keeps the other user's remarks.
    void aRowChangedMeanwhileIsShownAsStored()
    {
        w_->buyer(9, "JVR", "J van Rensburg");
        QCOMPARE(store(6, 1, "012", "U"), 0);
        auto b = w_->ctx().access<ADHIS01C>();
        b->clear();
        b.rec().HISNUMB = 6;
        b.rec().TRFCODE = w_->code("TRFC", "001");
        b.rec().BUYNUMB = 9;
        b.rec().PRMOWNER = 1;
        QCOMPARE(b->insert(), 0);
        // Kept from the insert, so that the same row can be reached later without a search.
        const std::int64_t buyerRow = b->currentRowid();
        auto frame = open(1);
        QVERIFY(frame);
        frame->show();
        // Plays the other user: it writes to the row while the form is open. The row is fetched by
        // its rowid first, so only the memo differs from what was stored.
        const auto changedMeanwhile = [&](const TableDecl& table, std::int64_t rowid, MemoId memo) {
            TableManager& t = w_->ctx().manager(table);
            QCOMPARE(t.fetchRowid(rowid), 0);
            *static_cast<std::string*>(table.memoAddress(t.record(), memo.index)) = "Theirs";
            QCOMPARE(t.update(), 0);
        };
        // The first OK finds the stored row changed, reports it and loads that row into the form,
        // so "Mine" survives only in the message. The second OK then has nothing in conflict and
        // completes with "Theirs".
        const auto okTwice = [&](UpdateForm& form, MemoId memo) {
            form.memoEditor(memo)->setPlainText(QStringLiteral("Mine"));
            form.okButton()->click();
            QCOMPARE(w_->set().port.lastMessage().caption, std::string("Record Changed"));
            QVERIFY(w_->set().port.lastMessage().text.find("What you had typed:\rRemarks: Mine") != std::string::npos);
            QVERIFY(form.response() != Response::Completed);
            QCOMPARE(form.memoEditor(memo)->toPlainText(), QStringLiteral("Theirs"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        };
        // Taken before the form opens, while the list's highlight is on the transaction about to
        // be edited.
        const std::int64_t historyRow = frame->list(0).browse().currentRowid();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            // The order matters: the form has already read the row when the driver runs, so this
            // write falls between its reading and its OK.
            changedMeanwhile(ADHIS01A::decl(), historyRow, ADHIS::Remarks);
            okTwice(form, ADHIS::Remarks);
        });
        QCOMPARE(frame->list(0).run(Request::Change), Response::Completed);
        QCOMPARE(frame->memoBox(0, ADHIS::Remarks)->toPlainText(), QStringLiteral("Theirs"));

        frame->listTabs()->setCurrentIndex(1);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            changedMeanwhile(ADHIS01C::decl(), buyerRow, ADBUY::Remarks);
            okTwice(form, ADBUY::Remarks);
        });
        QCOMPARE(frame->list(2).run(Request::Change), Response::Completed);
        ui::setModalDriver({});
        TableManager& buyers = w_->ctx().manager(ADHIS01C::decl());
        // Fetched again from the table, so the comparison is with what is stored and not with what
        // a form or a list still shows.
        QCOMPARE(buyers.fetchRowid(buyerRow), 0);
        QCOMPARE(static_cast<const ADBUY::Record*>(buyers.record())->Remarks, std::string("Theirs"));
    }

    // Covers two inserts that must end before a form opens. The driver counts the forms and
    // rejects them, so a form opened by mistake would show in `forms` instead of blocking the
    // test.
    void aBuyerOfADeathIsRefusedAndNoAnimalTakesNoTransaction()
    {
        QCOMPARE(store(5, 2, "011", "A"), 0);
        int forms = 0;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            ++forms;
            form.reject();
        });
        {
            // The block ends the life of the first frame before the second one is opened.
            auto frame = open(2);
            QVERIFY(frame);
            QCOMPARE(frame->listTabs()->tabText(1), QStringLiteral("Buyers"));
            // The refusal depends on the code of the highlighted transaction: 011 is not among
            // those that take a buyer.
            QCOMPARE(frame->list(2).run(Request::Insert), Response::Cancelled);
            QCOMPARE(w_->set().port.lastMessage().text, std::string("The History Header record is not a \"Test Station"
                                                                    "\", \"Sold\" or \"Culled\" Transaction...\r\r"
                                                                    "Buyer Particulars are Applicable only to these "
                                                                    "Cancellation codes"));
            QCOMPARE(forms, 0);
        }
        // With nobody shown, Insert opens nothing and the identity takes the focus.
        auto empty = open(0);
        QVERIFY(empty);
        // Shown because a widget can hold the keyboard focus only in a visible window.
        empty->show();
        QCOMPARE(empty->list(0).run(Request::Insert), Response::Cancelled);
        QCOMPARE(forms, 0);
        // Focus counts only in the active window, and a test run may not get its window activated,
        // so an inactive window is accepted too.
        QTRY_VERIFY(empty->identityEntry()->hasFocus() || !empty->isActiveWindow());
    }
};

VLK_QTEST_MAIN(HistoryBrowseTest)
#include "historybrowse_test.moc"
