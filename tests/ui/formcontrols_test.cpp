// The update form's check boxes, option groups and fields that another
// field's value enables, on a real data set: what the user ticks or chooses
// is what is stored, and what a record holds is what the form shows.
#include "ui/updateform.h"

#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/systemcodelookup.h"
#include "support/wideletters.h"
#include "ui/procedurewindow.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

const QColor kLockedBase(0x00, 0xFF, 0xFF);

// The dispensary item's repeats: an option group, and the interval and the
// number of repeats enabled only while the repeat unit is not None.
FormDefinition dispensaryItems()
{
    FormDefinition def;
    def.member.table = &GUSER02B::decl();
    def.member.procedure = "UpdDispensaryItems";
    def.member.numberAlias = &GUDITD99::decl();
    def.member.numberKey = GUDIDZ::DPENNUMBK;
    def.member.numberField = GUDID::DPENNUMB;
    def.insertCaption = QStringLiteral("Add a new Dispensary Item");
    def.changeCaption = QStringLiteral("Edit the Dispensary Item");
    def.prime = [](FormAccess& form) { static_cast<GUDID::Record*>(form.record())->REPUNITS = "N"; };
    FormField code{GUDID::DPENCODE, QStringLiteral("Dispensary Item Code .:"), QString()};
    FormField units{GUDID::REPUNITS, QStringLiteral("Repeats .:"), QString()};
    units.options = {{QStringLiteral("N"), QStringLiteral(" None")},   {QStringLiteral("H"), QStringLiteral(" Hourly")},
                     {QStringLiteral("D"), QStringLiteral(" Daily")},  {QStringLiteral("W"), QStringLiteral(" Weekly")},
                     {QStringLiteral("M"), QStringLiteral(" Monthly")}};
    units.history = true;
    const EnabledWhile repeating{GUDID::REPUNITS, {QStringLiteral("N")}, false, true};
    FormField interval{GUDID::REPINTER, QStringLiteral("Repeat Interval .:"), QString()};
    interval.enabledWhile = repeating;
    FormField repeats{GUDID::NOREPEATS, QStringLiteral("No Repeat Treatments .:"), QString()};
    repeats.enabledWhile = repeating;
    def.fields = {code, units, interval, repeats};
    // Repeating treatments need their number; the form goes there and says so.
    def.member.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        const auto& r = *static_cast<GUDID::Record*>(record);
        if (clip(r.REPUNITS) != "N" && r.NOREPEATS == 0) return RecordRefusal{GUDID::NOREPEATS};
        return std::nullopt;
    };
    return def;
}

// A dispensary item's dosage through a picture, its withdrawal period as its
// type holds it, and a date the form keeps beside the record.
FormDefinition dosages()
{
    FormDefinition def = dispensaryItems();
    def.member.recordCheck = {};
    FormField dosage{GUDID::DOSAGE, QStringLiteral("Default Dosage .:"), QString()};
    dosage.picture = "@n5.1";
    FormField withdrawal{GUDID::MEATWDRAW, QStringLiteral("Meat Withdrawal (Days) .:"), QString()};
    FormField review{heldField(0), QStringLiteral("Review Date .:"), QString()};
    review.picture = "@d06B";
    review.held = HeldValue{[](UpdateForm& f) { return f.state<QString>(); },
                            [](UpdateForm& f, const QString& text) { f.state<QString>() = text; }, 10};
    def.fields = {def.fields[0], def.fields[1], dosage, withdrawal, review};
    return def;
}

// A count the form keeps beside the record in a value that holds less than
// its picture shows.
FormField keptCount()
{
    FormField count{heldField(1), QStringLiteral("Doses Kept .:"), QString()};
    count.picture = "@n6";
    count.held = HeldValue{[](UpdateForm&) { return QString(); }, [](UpdateForm&, const QString&) {}, 6, true,
                           NumberRange{Decimal::fromInt(0), Decimal::fromInt(65535)}};
    return count;
}

}  // namespace

class FormControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    std::int64_t itemRowid(const char* code)
    {
        auto t = ctx().access<GUSER02B>();
        t->clear();
        t.rec().DPENCODE = code;
        return t->fetch(GUDID::DPENCODEK) == 0 ? t->currentRowid() : 0;
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("formcontrols"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    void enabledByRule_data()
    {
        QTest::addColumn<bool>("holds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("holds one of them") << true << QStringLiteral("1") << true;
        QTest::newRow("holds none of them") << true << QStringLiteral("0") << false;
        QTest::newRow("spaces around do not count") << true << QStringLiteral(" 1 ") << true;
        QTest::newRow("empty holds none") << true << QString() << false;
        QTest::newRow("unless: holds one") << false << QStringLiteral("1") << false;
        QTest::newRow("unless: holds none") << false << QStringLiteral("D") << true;
    }
    void enabledByRule()
    {
        QFETCH(bool, holds);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        const EnabledWhile rule{GUDID::REPUNITS, {QStringLiteral("1"), QStringLiteral("Y")}, holds, false};
        QCOMPARE(enabledBy(rule, text), enabled);
    }

    // A check box stores 0 and 1, or the two values its field is given, and
    // shows what the record holds; anything else shows unticked.
    void checkBoxesStoreTheirTwoValues()
    {
        FormDefinition tables;
        tables.member.table = &GDATA00C::decl();
        tables.member.procedure = "UpdTableDefinitions";
        FormField type{GDTAB::TABTYPE, QStringLiteral("Tab Type .:"), QString()};
        type.checkBox = true;
        tables.fields = {{GDTAB::TABNAME, QStringLiteral("Table Name .:"), QString()},
                         {GDTAB::TABPREFIX, QStringLiteral("Table Prefix .:"), QString()},
                         type};
        {
            UpdateForm form(ctx(), tables, Request::Insert, 0, nullptr);
            QCheckBox* box = form.checkBox(GDTAB::TABTYPE);
            QVERIFY(box);
            QVERIFY(!box->isChecked());
            QVERIFY(form.editor(GDTAB::TABTYPE)->isHidden());
            form.editor(GDTAB::TABNAME)->setText(QStringLiteral("ZZTESTA"));
            form.editor(GDTAB::TABPREFIX)->setText(QStringLiteral("ZZTA"));
            box->click();
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        auto t = ctx().access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = "ZZTESTA";
        QCOMPARE(t->fetch(GDTAB::TABNAMEK), 0);
        QCOMPARE(int(t.rec().TABTYPE), 1);
        {
            UpdateForm form(ctx(), tables, Request::Change, t->currentRowid(), nullptr);
            QVERIFY(form.checkBox(GDTAB::TABTYPE)->isChecked());
            form.checkBox(GDTAB::TABTYPE)->click();
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        QCOMPARE(t->fetch(GDTAB::TABNAMEK), 0);
        QCOMPARE(int(t.rec().TABTYPE), 0);

        // Two given values on a text field.
        FormDefinition items = dispensaryItems();
        items.fields[1].options.clear();
        items.fields[1].checkBox = true;
        items.fields[1].checkValues = {QStringLiteral("N"), QStringLiteral("W")};
        items.member.recordCheck = {};
        for (const auto& [ticked, stored] : {std::pair{true, "W"}, std::pair{false, "N"}}) {
            UpdateForm form(ctx(), items, Request::Insert, 0, nullptr);
            QVERIFY(!form.checkBox(GUDID::REPUNITS)->isChecked());   // primed with N
            form.editor(GUDID::DPENCODE)->setText(QString::fromLatin1(stored));
            if (ticked) form.checkBox(GUDID::REPUNITS)->click();
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
            auto item = ctx().access<GUSER02B>();
            QCOMPARE(item->fetchRowid(itemRowid(stored)), 0);
            QCOMPARE(clip(item.rec().REPUNITS), std::string_view(stored));
        }
    }

    // A value the table's own check of a field refuses at OK, the field on
    // another tab and never left (the record came with it): the refusal is
    // told, and the form brings the field's tab forward with the focus in
    // it, whether the kit writes the record or the window's own write does.
    void aFieldTheTablesCheckRefusesIsBroughtIntoView_data()
    {
        QTest::addColumn<bool>("ownWrite");
        QTest::newRow("the kit's insert") << false;
        QTest::newRow("the window's own write") << true;
    }
    void aFieldTheTablesCheckRefusesIsBroughtIntoView()
    {
        QFETCH(bool, ownWrite);
        FormDefinition def = dispensaryItems();
        def.member.recordCheck = {};
        def.prime = [](FormAccess& form) { static_cast<GUDID::Record*>(form.record())->REPUNITS = "X"; };
        FormField units{GUDID::REPUNITS, QStringLiteral("Repeats .:"), QString()};
        units.tab = QStringLiteral("&Repeats");
        def.fields = {def.fields[0], units};
        def.fields[0].tab = QStringLiteral("&Item");
        if (ownWrite)
            def.write = [](UpdateForm& f) {
                TableManager& t = f.context().manager(GUSER02B::decl());
                if (const int rc = t.validateRecord(true); rc != 0) return rc;
                return t.insert();
            };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        QCOMPARE(form.tabs()->currentIndex(), 0);
        form.editor(GUDID::DPENCODE)->setText(QStringLiteral("BADUNIT"));
        set_->port.clear();
        form.okButton()->click();
        QVERIFY(form.response() != Response::Completed);
        QCOMPARE(set_->port.messages().size(), std::size_t{1});
        QCOMPARE(form.tabs()->currentIndex(), 1);
        QCOMPARE(form.focusWidget(), form.editor(GUDID::REPUNITS));
        QCOMPARE(itemRowid("BADUNIT"), std::int64_t{0});
        // The value put right, OK writes it.
        form.editor(GUDID::REPUNITS)->setText(QStringLiteral("W"));
        form.okButton()->click();
        QVERIFY2(form.response() == Response::Completed, set_->port.lastMessage().text.c_str());
        QVERIFY(itemRowid("BADUNIT") != 0);
    }

    // Choosing None empties and locks the interval and the number of repeats
    // (read-only, skipped, coloured); another unit opens them again. A record
    // check names the field OK goes back to.
    void anOptionGroupDecidesWhichFieldsAreOpen()
    {
        const FormDefinition def = dispensaryItems();
        {
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            QLineEdit* interval = form.editor(GUDID::REPINTER);
            QLineEdit* repeats = form.editor(GUDID::NOREPEATS);
            QVERIFY(form.optionButton(GUDID::REPUNITS, QStringLiteral("N"))->isChecked());
            for (QLineEdit* e : {interval, repeats}) {
                QVERIFY(e->isReadOnly());
                QCOMPARE(e->focusPolicy(), Qt::NoFocus);
                QCOMPARE(e->palette().color(QPalette::Base), kLockedBase);
            }
            form.editor(GUDID::DPENCODE)->setText(QStringLiteral("VAC1"));
            form.optionButton(GUDID::REPUNITS, QStringLiteral("D"))->click();
            for (QLineEdit* e : {interval, repeats}) {
                QVERIFY(!e->isReadOnly());
                QVERIFY(e->focusPolicy() != Qt::NoFocus);
                QVERIFY(e->palette().color(QPalette::Base) != kLockedBase);
            }
            interval->setText(QStringLiteral("3"));
            repeats->setText(QStringLiteral("0"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Cancelled);
            QCOMPARE(form.focusWidget(), repeats);
            QCOMPARE(set_->port.lastMessage().text, std::string("A value is required for: No Repeat Treatments"));
            repeats->setText(QStringLiteral("2"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        const std::int64_t rowid = itemRowid("VAC1");
        auto item = ctx().access<GUSER02B>();
        QCOMPARE(item->fetchRowid(rowid), 0);
        QCOMPARE(clip(item.rec().REPUNITS), std::string_view("D"));
        QCOMPARE(int(item.rec().REPINTER), 3);
        QCOMPARE(int(item.rec().NOREPEATS), 2);

        UpdateForm form(ctx(), def, Request::Change, rowid, nullptr);
        QVERIFY(form.optionButton(GUDID::REPUNITS, QStringLiteral("D"))->isChecked());
        QCOMPARE(form.editor(GUDID::REPINTER)->text(), QStringLiteral("3"));
        QVERIFY(!form.editor(GUDID::REPINTER)->isReadOnly());
        QVERIFY(test::screenshot(form, "form-option-group.png"));
        form.optionButton(GUDID::REPUNITS, QStringLiteral("N"))->click();
        QCOMPARE(form.editor(GUDID::REPINTER)->text(), QStringLiteral("0"));
        QCOMPARE(form.editor(GUDID::NOREPEATS)->text(), QStringLiteral("0"));
        QVERIFY(form.editor(GUDID::NOREPEATS)->isReadOnly());
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Completed);
        QCOMPARE(item->fetchRowid(rowid), 0);
        QCOMPARE(clip(item.rec().REPUNITS), std::string_view("N"));
        QCOMPARE(int(item.rec().REPINTER), 0);
        QCOMPARE(int(item.rec().NOREPEATS), 0);
    }

    // Tab from the field before an option box comes to its chosen button, and
    // Shift+Tab from there goes back; with another chosen, Tab comes to that.
    void tabComesToTheChosenOption()
    {
        const FormDefinition def = dispensaryItems();
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit* code = form.editor(GUDID::DPENCODE);
        for (const char* chosen : {"D", "N", "M"}) {
            form.optionButton(GUDID::REPUNITS, QString::fromLatin1(chosen))->click();
            code->setFocus();
            QTRY_VERIFY(code->hasFocus());
            QTest::keyClick(code, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form.optionButton(GUDID::REPUNITS, QString::fromLatin1(chosen)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), code);
        }
    }

    // The history key brings back what the procedure's form wrote last, in
    // an earlier opening too: a field's text, and an option group's choice,
    // which opens the fields it rules as a click would. A change is a write
    // it keeps; another procedure's form over the table has its own, and
    // a change of data set forgets them all.
    void theHistoryKeyReachesBackAcrossOpenings()
    {
        FormDefinition def = dispensaryItems();
        def.fields[0].history = true;
        def.fields[2].history = true;
        const auto press = [](QWidget* target) { QTest::keyClick(target, Qt::Key_Apostrophe, Qt::ControlModifier); };
        {
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            form.editor(GUDID::DPENCODE)->setText(QStringLiteral("VAC2"));
            form.optionButton(GUDID::REPUNITS, QStringLiteral("W"))->click();
            form.editor(GUDID::REPINTER)->setText(QStringLiteral("2"));
            form.editor(GUDID::NOREPEATS)->setText(QStringLiteral("4"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        {
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            form.show();
            QVERIFY(form.optionButton(GUDID::REPUNITS, QStringLiteral("N"))->isChecked());
            QVERIFY(form.editor(GUDID::REPINTER)->isReadOnly());
            press(form.optionButton(GUDID::REPUNITS, QStringLiteral("N")));
            QVERIFY(form.optionButton(GUDID::REPUNITS, QStringLiteral("W"))->isChecked());
            QVERIFY(!form.editor(GUDID::REPINTER)->isReadOnly());
            press(form.editor(GUDID::REPINTER));
            QCOMPARE(form.editor(GUDID::REPINTER)->text(), QStringLiteral("2"));
            press(form.editor(GUDID::NOREPEATS));   // keeps no history
            QCOMPARE(form.editor(GUDID::NOREPEATS)->text(), QStringLiteral("0"));
            press(form.editor(GUDID::DPENCODE));
            QCOMPARE(form.editor(GUDID::DPENCODE)->text(), QStringLiteral("VAC2"));
            form.cancelButton()->click();
        }
        {
            UpdateForm form(ctx(), def, Request::Change, itemRowid("VAC2"), nullptr);
            form.editor(GUDID::REPINTER)->setText(QStringLiteral("5"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        FormDefinition other = def;
        other.member.procedure = "UpdOtherDispensaryItems";
        UpdateForm elsewhere(ctx(), other, Request::Insert, 0, nullptr);
        elsewhere.show();
        press(elsewhere.editor(GUDID::DPENCODE));
        QCOMPARE(elsewhere.editor(GUDID::DPENCODE)->text(), QString());
        elsewhere.cancelButton()->click();
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        press(form.optionButton(GUDID::REPUNITS, QStringLiteral("N")));
        press(form.editor(GUDID::REPINTER));
        QCOMPARE(form.editor(GUDID::REPINTER)->text(), QStringLiteral("5"));
        // Another data set's records are no history of this one's.
        forgetFormHistory();
        press(form.editor(GUDID::DPENCODE));
        QCOMPARE(form.editor(GUDID::DPENCODE)->text(), QString());
        form.cancelButton()->click();
    }

    // Text a field cannot take is refused with the field's name and what it
    // takes, by its picture, by its type or by the picture of a value the
    // form keeps; the focus stays there and nothing is written until it is
    // put right.
    void textAFieldCannotTakeIsTold_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("right");
        QTest::newRow("letters for a picture's number")
            << "Default Dosage .:" << "2,5" << "Default Dosage takes a number from 0 to 999.9, not \"2,5\"" << "2.5";
        QTest::newRow("wider than the picture")
            << "Default Dosage .:" << "1000" << "Default Dosage takes a number from 0 to 999.9, not \"1000\"" << "999.9";
        QTest::newRow("a sign the picture has not")
            << "Default Dosage .:" << "-2" << "Default Dosage takes a number from 0 to 999.9, not \"-2\"" << "2";
        QTest::newRow("letters for the type's number") << "Meat Withdrawal (Days) .:" << "7 days"
                                                       << "Meat Withdrawal (Days) takes a whole number from 0 to "
                                                          "65535, not \"7 days\""
                                                       << "7";
        QTest::newRow("more than the type holds") << "Meat Withdrawal (Days) .:" << "70000"
                                                  << "Meat Withdrawal (Days) takes a whole number from 0 to 65535, "
                                                     "not \"70000\"" << "65535";
        QTest::newRow("no such day for a kept date")
            << "Review Date .:" << "31/02/2026" << "Review Date takes a date as dd/mm/yyyy from 01/01/1801 to 31/12/9999, not \"31/02/2026\"" << "28/02/2026";
        QTest::newRow("a day before the first a date counts")
            << "Review Date .:" << "31/12/1800" << "Review Date takes a date as dd/mm/yyyy from 01/01/1801 to 31/12/9999, not \"31/12/1800\"" << "01/01/1801";
        // A kept count's refusal names what its value holds, not the wider
        // room of its picture, whichever of the two the text passes.
        QTest::newRow("wider than a kept count's picture")
            << "Doses Kept .:" << "999999" << "Doses Kept takes a whole number from 0 to 65535, not \"999999\"" << "65535";
        QTest::newRow("more than a kept count holds")
            << "Doses Kept .:" << "70000" << "Doses Kept takes a whole number from 0 to 65535, not \"70000\"" << "65535";
    }
    void textAFieldCannotTakeIsTold()
    {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, right);
        FormDefinition def = dosages();
        def.fields.push_back(keptCount());
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.editor(GUDID::DPENCODE)->setText(QStringLiteral("VAC2"));
        QLineEdit* entry = form.editor(label);
        QVERIFY(entry);
        entry->setText(typed);
        const auto before = set_->port.messages().size();
        form.okButton()->click();
        QCOMPARE(set_->port.messages().size(), before + 1);
        QCOMPARE(QString::fromStdString(set_->port.lastMessage().text), told);
        QCOMPARE(form.response(), Response::Cancelled);
        QCOMPARE(form.focusWidget(), entry);
        QCOMPARE(itemRowid("VAC2"), 0);
        entry->setText(right);
        form.okButton()->click();
        QVERIFY2(form.response() == Response::Completed, set_->port.lastMessage().text.c_str());
        QVERIFY(itemRowid("VAC2") != 0);
    }

    // A field that fills itself as it is entered, clicked into: what it was
    // filled with is selected, so that a date typed takes its place whole.
    void aFieldFilledAsItIsEnteredIsTakenWholeByWhatIsTyped()
    {
        FormDefinition def = dosages();
        def.fields[4].enter = [](UpdateForm& f) {
            QLineEdit* review = f.editor(QStringLiteral("Review Date .:"));
            if (review->text().trimmed().isEmpty()) review->setText(QStringLiteral("02/01/2027"));
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        form.editor(GUDID::DPENCODE)->setFocus(Qt::OtherFocusReason);
        QLineEdit* review = form.editor(QStringLiteral("Review Date .:"));
        QVERIFY(review);
        QTest::mouseClick(review, Qt::LeftButton, {}, QPoint(review->width() / 2, review->height() / 2));
        QCoreApplication::processEvents();
        QCOMPARE(review->selectedText(), QStringLiteral("02/01/2027"));
        QTest::keyClicks(review, QStringLiteral("16/06/2024"));
        QCOMPARE(review->text(), QStringLiteral("16/06/2024"));
        form.cancelButton()->click();
    }

    // A stored number wider than its field's picture shows whole, never as
    // "#"; OK then says what the field takes, and keeps the record as stored.
    void aStoredNumberWiderThanThePictureShowsWhole()
    {
        FormDefinition def = dosages();
        def.fields[3].picture = "@n3";
        {
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            form.editor(GUDID::DPENCODE)->setText(QStringLiteral("WIDE"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        const std::int64_t rowid = itemRowid("WIDE");
        {
            auto item = ctx().access<GUSER02B>();
            QCOMPARE(item->fetchRowid(rowid), 0);
            item.rec().MEATWDRAW = 65535;
            QCOMPARE(item->update(), 0);
        }
        UpdateForm form(ctx(), def, Request::Change, rowid, nullptr);
        QCOMPARE(form.editor(GUDID::MEATWDRAW)->text(), QStringLiteral("65,535"));   // grouped as its picture groups
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Cancelled);
        QVERIFY2(set_->port.lastMessage().text.find("from 0 to 999, not \"65,535\"") != std::string::npos,
                 set_->port.lastMessage().text.c_str());
        form.cancelButton()->click();
        auto item = ctx().access<GUSER02B>();
        QCOMPARE(item->fetchRowid(rowid), 0);
        QCOMPARE(int(item.rec().MEATWDRAW), 65535);
    }

    // A field whose check asks its question as OK's press leaves it: the
    // mouse is let go in the question, so OK never sees it. Answered Yes,
    // the form goes on to store, as OK meant; answered No, OK is let go
    // and the form stays open, nothing stored.
    void aQuestionAskedAsOkIsPressedLetsOkGoOn()
    {
        for (const bool yes : {true, false}) {
            FormDefinition def = dosages();
            // Asked once, as the forms' questions are: OK's own checks take the answer given.
            auto answered = std::make_shared<std::optional<bool>>();
            def.fields[2].leave = [answered](UpdateForm& f) {
                if (!*answered) {
                    QDialog question(&f);
                    *answered = ui::runModal(question) == QDialog::Accepted;
                }
                return **answered;
            };
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            form.show();
            QApplication::setActiveWindow(&form);
            form.editor(GUDID::DPENCODE)->setText(yes ? QStringLiteral("ASK1") : QStringLiteral("ASK2"));
            QLineEdit* dose = form.editor(GUDID::DOSAGE);
            dose->setFocus(Qt::OtherFocusReason);
            dose->selectAll();
            QTest::keyClicks(dose, QStringLiteral("2.5"));
            QPushButton* ok = form.okButton();
            int asked = 0;
            ui::setModalDriver([&](QDialog& question) {
                ++asked;
                QTest::mouseRelease(&question, Qt::LeftButton);   // let go over the question
                question.done(yes ? QDialog::Accepted : QDialog::Rejected);
            });
            QTest::mousePress(ok, Qt::LeftButton);
            QCoreApplication::processEvents();
            ui::setModalDriver({});
            QCOMPARE(asked, 1);
            QVERIFY(!ok->isDown());
            QCOMPARE(form.response(), yes ? Response::Completed : Response::Cancelled);
            QCOMPARE(itemRowid(yes ? "ASK1" : "ASK2") != 0, yes);
            if (!yes) form.cancelButton()->click();
        }
    }

    // OK pressed from the keyboard, by its access key or by Enter in the
    // field, leaves the field as a click on OK does: a question the field
    // asks only as it is left (not again in OK's own checks) is asked, and
    // the answer decides, Yes storing, No keeping the form open unstored.
    void okFromTheKeyboardAsksWhatTheFieldAsksAsItIsLeft_data()
    {
        QTest::addColumn<bool>("accessKey");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Alt+O, Yes") << true << true;
        QTest::newRow("Alt+O, No") << true << false;
        QTest::newRow("Enter, Yes") << false << true;
        QTest::newRow("Enter, No") << false << false;
    }
    void okFromTheKeyboardAsksWhatTheFieldAsksAsItIsLeft()
    {
        QFETCH(bool, accessKey);
        QFETCH(bool, yes);
        FormDefinition def = dosages();
        def.fields[2].leave = [](UpdateForm& f) {
            if (f.completing()) return true;
            QDialog question(&f);
            return ui::runModal(question) == QDialog::Accepted;
        };
        const QString code = QStringLiteral("KEY%1%2").arg(int(accessKey)).arg(int(yes));
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.editor(GUDID::DPENCODE)->setText(code);
        QLineEdit* dose = form.editor(GUDID::DOSAGE);
        dose->setFocus(Qt::OtherFocusReason);
        dose->selectAll();
        QTest::keyClicks(dose, QStringLiteral("2.5"));
        int asked = 0;
        ui::setModalDriver([&](QDialog& question) {
            ++asked;
            question.done(yes ? QDialog::Accepted : QDialog::Rejected);
        });
        if (accessKey)
            QTest::keyClick(dose, Qt::Key_O, Qt::AltModifier);
        else
            QTest::keyClick(dose, Qt::Key_Return);
        QTest::qWait(300);   // the access key's animated click
        ui::setModalDriver({});
        QCOMPARE(asked, 1);
        QCOMPARE(form.response(), yes ? Response::Completed : Response::Cancelled);
        QCOMPARE(itemRowid(code.toUtf8().constData()) != 0, yes);
        if (!yes) form.cancelButton()->click();
    }

    // A field shown only is on aqua, as every field the user cannot change,
    // and stays there when the rules lock it too; a field the user types in
    // is not.
    void aFieldShownOnlyIsOnAqua()
    {
        FormDefinition def = dosages();
        def.fields[2].displayOnly = true;
        def.fields[3].displayOnly = true;
        def.looks = [](UpdateForm&, const FormField& f) {
            FieldLook look;
            look.locked = f.field.index == GUDID::DOSAGE.index;
            return look;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QCOMPARE(form.editor(GUDID::DOSAGE)->palette().color(QPalette::Base), kLockedBase);
        QCOMPARE(form.editor(GUDID::MEATWDRAW)->palette().color(QPalette::Base), kLockedBase);
        QVERIFY(form.editor(def.fields[1].field)->palette().color(QPalette::Base) != kLockedBase);
        form.cancelButton()->click();
    }

    // The form's rules, run as the user types, leave the focus highlight on
    // the field being typed in.
    void theHighlightStaysOnTheFieldTypedInAsTheRulesRun()
    {
        FormDefinition def = dosages();
        def.looks = [](UpdateForm& f, const FormField& field) {
            FieldLook look;
            if (field.field.index == GUDID::MEATWDRAW.index && !f.editor(GUDID::DOSAGE)->text().trimmed().isEmpty())
                look.background = QColor(Qt::yellow);
            return look;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        QLineEdit* dosage = form.editor(GUDID::DOSAGE);
        dosage->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        const QColor lit(128, 255, 128);
        QCOMPARE(dosage->palette().color(QPalette::Base), lit);
        QTest::keyClicks(dosage, QStringLiteral("5"));
        QCOMPARE(dosage->palette().color(QPalette::Base), lit);
        QCOMPARE(form.editor(GUDID::MEATWDRAW)->palette().color(QPalette::Base), QColor(Qt::yellow));
        form.cancelButton()->click();
    }

    // A value whose check opens the field after it (a measurement and the
    // operator who took it): Tab from the value goes on to that field, though
    // it was still locked as Tab was pressed; Shift+Tab goes back as before.
    void tabGoesOnToTheFieldItsCheckOpened()
    {
        FormDefinition def = dosages();
        auto dosed = std::make_shared<bool>(false);
        def.fields[2].leave = [dosed](UpdateForm& f) {
            *dosed = !f.editor(GUDID::DOSAGE)->text().trimmed().isEmpty();
            f.refresh();
            return true;
        };
        def.looks = [dosed](UpdateForm&, const FormField& field) {
            FieldLook look;
            look.locked = field.field.index == GUDID::MEATWDRAW.index && !*dosed;
            return look;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        QLineEdit* dosage = form.editor(GUDID::DOSAGE);
        QLineEdit* withdrawal = form.editor(GUDID::MEATWDRAW);
        dosage->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(dosage->hasFocus());
        QVERIFY(withdrawal->isReadOnly());
        QTest::keyClicks(dosage, QStringLiteral("5"));
        QTest::keyClick(dosage, Qt::Key_Tab);
        QVERIFY(!withdrawal->isReadOnly());
        QTRY_VERIFY(withdrawal->hasFocus());
        QTest::keyClick(withdrawal, Qt::Key_Backtab);
        QTRY_VERIFY(dosage->hasFocus());
        QTest::keyClick(dosage, Qt::Key_Backtab);
        QTRY_VERIFY(!dosage->hasFocus());
        QVERIFY(!withdrawal->hasFocus());
        form.cancelButton()->click();
    }

    // A value whose check locks, disables or hides the field Tab (Shift+Tab)
    // was going to: the focus passes over it to the next field that takes
    // what is typed, and what is typed lands there; a check that sends the
    // focus somewhere itself keeps it there.
    void tabPassesTheFieldItsCheckClosed_data()
    {
        QTest::addColumn<int>("left");     // the field left, its check closing the one beside it
        QTest::addColumn<bool>("back");    // left by Shift+Tab
        QTest::addColumn<bool>("hidden");  // closed by hiding it, else by locking it
        QTest::addColumn<bool>("sends");   // the check sends the focus to the code
        QTest::addColumn<int>("lands");    // the field typed into next
        QTest::newRow("Tab, locked") << 2 << false << false << false << 4;
        QTest::newRow("Tab, hidden") << 2 << false << true << false << 4;
        QTest::newRow("Shift+Tab, locked") << 4 << true << false << false << 2;
        QTest::newRow("Shift+Tab, hidden") << 4 << true << true << false << 2;
        QTest::newRow("the check's own focus holds") << 2 << false << false << true << 0;
    }
    void tabPassesTheFieldItsCheckClosed()
    {
        QFETCH(int, left);
        QFETCH(bool, back);
        QFETCH(bool, hidden);
        QFETCH(bool, sends);
        QFETCH(int, lands);
        // Fields: code, repeats (options), dosage, withdrawal, review date.
        FormDefinition def = dosages();
        auto closed = std::make_shared<bool>(false);
        def.fields[static_cast<std::size_t>(left)].leave = [closed, sends](UpdateForm& f) {
            *closed = true;
            f.refresh();
            if (sends) f.focusField(GUDID::DPENCODE);
            return true;
        };
        def.looks = [closed, hidden](UpdateForm&, const FormField& field) {
            FieldLook look;
            if (field.field.index == GUDID::MEATWDRAW.index && *closed) (hidden ? look.hidden : look.locked) = true;
            return look;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        const std::vector<QLineEdit*> edits{form.editor(GUDID::DPENCODE), nullptr, form.editor(GUDID::DOSAGE),
                                            form.editor(GUDID::MEATWDRAW), form.editor(heldField(0))};
        QLineEdit* from = edits[static_cast<std::size_t>(left)];
        QLineEdit* withdrawal = edits[3];
        from->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(from->hasFocus());
        QVERIFY(!withdrawal->isReadOnly());
        const QString untouched = withdrawal->text();
        QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab);
        QVERIFY(*closed);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edits[static_cast<std::size_t>(lands)]));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QCOMPARE(withdrawal->text(), untouched);
        QVERIFY(edits[static_cast<std::size_t>(lands)]->text().contains(QLatin1Char('2')));
        form.cancelButton()->click();
    }

    // A field without a prompt of its own whose button stands for one is
    // named by the button, not by the prompt of the field before it.
    void aFieldWithoutAPromptGoesByItsButton()
    {
        FormDefinition def = dosages();
        def.fields[3].label.clear();
        def.fields[3].button = FieldButton{QStringLiteral("&Days"), QStringLiteral("Count the days"), [](UpdateForm&) {}};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.editor(GUDID::DPENCODE)->setText(QStringLiteral("VAC2"));
        form.editor(GUDID::MEATWDRAW)->setText(QStringLiteral("x"));
        form.okButton()->click();
        QCOMPARE(QString::fromStdString(set_->port.lastMessage().text),
                 QStringLiteral("Days takes a whole number from 0 to 65535, not \"x\""));
        QCOMPARE(form.response(), Response::Cancelled);
    }

    // A field the rules hide takes its button with it, whether the field is
    // typed or only shown, and brings it back when shown again.
    void aHiddenFieldsButtonIsHiddenWithIt()
    {
        for (const bool shownOnly : {false, true}) {
            auto hide = std::make_shared<bool>(true);
            FormDefinition def = dosages();
            def.fields[3].displayOnly = shownOnly;
            def.fields[3].button = FieldButton{QStringLiteral("Count"), QString(), [](UpdateForm&) {}};
            def.looks = [hide, field = def.fields[3].field](UpdateForm&, const FormField& f) {
                FieldLook look;
                look.hidden = *hide && f.field.index == field.index;
                return look;
            };
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            form.show();
            QPushButton* button = form.fieldButton(def.fields[3].field);
            QVERIFY(button);
            QVERIFY2(!button->isVisible(), shownOnly ? "shown only" : "typed");
            *hide = false;
            form.refresh();
            QVERIFY2(button->isVisible(), shownOnly ? "shown only" : "typed");
            form.cancelButton()->click();
        }
    }

    // A note stands across its row before the field it names, between that
    // field and the one before it, and takes no part in the tab order.
    void aNoteStandsBeforeItsField()
    {
        FormDefinition def = dispensaryItems();
        def.notes = {{GUDID::REPINTER, QStringLiteral("The interval counts in the repeat's units.")}};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QLabel* note = nullptr;
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->text() == def.notes[0].text) note = l;
        QVERIFY(note);
        QVERIFY(note->isVisible());
        const int at = note->mapTo(&form, QPoint()).y();
        QVERIFY(at > form.editor(GUDID::DPENCODE)->mapTo(&form, QPoint()).y());
        QVERIFY(at < form.editor(GUDID::REPINTER)->mapTo(&form, QPoint()).y());
        QCOMPARE(note->focusPolicy(), Qt::NoFocus);
    }

    // A field the form only shows has room for the longest value its
    // picture gives, at its narrowest: a date's figures, a number's; and
    // for the text it shows, in capitals wider than its picture's letters.
    void aShownFieldHasRoomForItsPicturesWidth()
    {
        FormDefinition def = dispensaryItems();
        FormField date{heldField(0), QStringLiteral("Reviewed .:"), QString()};
        date.picture = "@d06B";
        date.shows = [](UpdateForm&) { return QString(); };
        FormField count{heldField(1), QStringLiteral("Counted .:"), QString()};
        count.picture = "@n8";
        count.shows = [](UpdateForm&) { return QString(); };
        FormField example{heldField(2), QStringLiteral("Example .:"), QString()};
        example.picture = "@s40";
        example.shows = [](UpdateForm&) { return QString(40, QLatin1Char('W')); };
        def.fields = {def.fields[0], date, count, example};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const auto& [label, widest] : {std::pair(QStringLiteral("Reviewed .:"), QStringLiteral("28/08/2088")),
                                            std::pair(QStringLiteral("Counted .:"), QStringLiteral("88888888"))}) {
            QLineEdit* shown = form.editor(label);
            QVERIFY2(shown, qPrintable(label));
            shown->setText(widest);
            QVERIFY2(shown->minimumWidth() >= entryWidth(*shown, 0, false), qPrintable(label));
        }
        QLineEdit* shownExample = form.editor(QStringLiteral("Example .:"));
        QCOMPARE(shownExample->text(), QString(40, QLatin1Char('W')));
        QVERIFY(shownExample->minimumWidth() >= entryWidth(*shownExample, 0, false));
    }

    // A stored text wider than the room its field's length gives (a long
    // folder path, a description in capitals) shows whole as the form opens,
    // where its screen has the room.
    void aStoredTextWiderThanItsFieldsRoomShowsWhole()
    {
        // Wider than the description's 68 average letters, narrower than the screen.
        const QString wide(45, QLatin1Char('W'));
        FormDefinition def = dispensaryItems();
        def.fields.push_back(FormField{GUDID::DPENDESC, QStringLiteral("Description .:"), QString()});
        {
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            form.editor(GUDID::DPENCODE)->setText(QStringLiteral("WIDE"));
            form.editor(GUDID::DPENDESC)->setText(wide);
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        UpdateForm form(ctx(), def, Request::Change, itemRowid("WIDE"), nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLineEdit* description = form.editor(GUDID::DPENDESC);
        QCOMPARE(description->text(), wide);
        QVERIFY(description->fontMetrics().horizontalAdvance(wide) > 68 * description->fontMetrics().averageCharWidth());
        QVERIFY(form.frameGeometry().width() <= form.screen()->availableGeometry().width());
        QVERIFY2(description->width() >= entryWidth(*description, 0, false),
                 qPrintable(QStringLiteral("%1 of %2").arg(description->width()).arg(entryWidth(*description, 0, false))));
        form.cancelButton()->click();
    }

    // The entry of a code looked up keeps room for the code beside however
    // long a description; a number looked up by its code has room for the code.
    void aCodeLookedUpKeepsRoomForItsCode()
    {
        FormDefinition def;
        def.member.table = &GUSER02B::decl();
        def.member.procedure = "UpdDispensaryItems";
        FormField item{GUDID::DPENCODE, QStringLiteral("Item .:"), QString()};
        item.lookup = lookupThrough(test::systemCodeLookup("GENC"));
        item.describe = [](UpdateForm&, const QString&) -> std::optional<QString> { return QString(60, QLatin1Char('W')); };
        FormField gender{GUDID::REPINTER, QStringLiteral("Gender .:"), QString()};
        gender.lookup = lookupThrough(test::systemCodeLookup("GENC"));
        gender.lookup->storesNumber = true;
        def.fields = {item, gender};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // As narrow as the form goes: each entry at its least.
        form.resize(form.minimumSizeHint());
        QCoreApplication::processEvents();
        for (const auto& [field, code] : {std::pair(GUDID::DPENCODE, 6), std::pair(GUDID::REPINTER, 3)}) {
            QLineEdit* entry = form.editor(field);
            QVERIFY2(entry->width() >= entryWidth(*entry, code, false), qPrintable(QString::number(code)));
        }
        // A code of letters wider than most shows whole once it stands there.
        QLineEdit* entry = form.editor(GUDID::DPENCODE);
        entry->setText(QStringLiteral("MMMMMM"));
        form.resize(form.minimumSizeHint());
        QCoreApplication::processEvents();
        QVERIFY2(entry->width() >= entryWidth(*entry, 6, false),
                 qPrintable(QStringLiteral("%1 of %2").arg(entry->width()).arg(entryWidth(*entry, 6, false))));
    }

    // What a field holds is typed and read whole in the widest letters, the
    // form at its narrowest: a code, a name, a code the form holds beside
    // its description; a number the form holds keeps the room of its figures.
    void aFieldHasRoomForItsWholeLengthInTheWidestLetters()
    {
        FormDefinition def;
        def.member.table = &GUSER06A::decl();
        def.member.procedure = "UpdFlockOperators";
        FormField op{heldField(0), QStringLiteral("Operator Iden .:"), QString()};
        op.held = HeldValue{[](UpdateForm& f) { return f.state<QString>(); },
                            [](UpdateForm& f, const QString& text) { f.state<QString>() = text; }, 6};
        op.describe = [](UpdateForm&, const QString&) -> std::optional<QString> { return QStringLiteral("Ann"); };
        FormField count{heldField(1), QStringLiteral("Count .:"), QString()};
        count.held = HeldValue{[](UpdateForm&) { return QString(); }, [](UpdateForm&, const QString&) {}, 6, true};
        def.fields = {FormField{GUHOP::HOPRIDEN, QStringLiteral("Iden .:"), QString()},
                      FormField{GUHOP::HOPRNAME, QStringLiteral("Name .:"), QString()}, op, count};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.resize(form.minimumSizeHint());
        QCoreApplication::processEvents();
        for (const auto& [label, length] : {std::pair(QStringLiteral("Operator Iden .:"), 6),
                                            std::pair(QStringLiteral("Iden .:"), 6), std::pair(QStringLiteral("Name .:"), 30)}) {
            QLineEdit* entry = form.editor(label);
            QVERIFY2(entry, qPrintable(label));
            entry->setFocus();
            const QString notShown = test::wideLettersNotShown(*entry, length);
            QVERIFY2(notShown.isEmpty(), qPrintable(label + QStringLiteral(": ") + notShown));
        }
        QLineEdit* figures = form.editor(QStringLiteral("Count .:"));
        QVERIFY2(figures->width() < lettersWidth(*figures, 6), qPrintable(QString::number(figures->width())));
        form.cancelButton()->click();
    }

    // A field kept in capitals takes what is typed in capitals and stores it so.
    void aFieldInCapitalsKeepsWhatIsTypedInCapitals()
    {
        FormDefinition def = dispensaryItems();
        def.fields[0].capitals = true;
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QLineEdit* code = form.editor(GUDID::DPENCODE);
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("ab1c"));
        QCOMPARE(code->text(), QStringLiteral("AB1C"));
        QCOMPARE(code->cursorPosition(), 4);
        form.accept();
        QVERIFY(itemRowid("AB1C") != 0);
    }

    // A field whose words begin with capitals makes each word typed begin
    // with one, and leaves the other letters as typed.
    void aFieldOfCapitalisedWordsBeginsEachWordTypedWithACapital()
    {
        FormDefinition def = dispensaryItems();
        FormField name{GUDID::DPENDESC, QStringLiteral("Description .:"), QString()};
        name.wordCapitals = true;
        def.fields.push_back(name);
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QLineEdit* description = form.editor(GUDID::DPENDESC);
        description->setFocus();
        QTest::keyClicks(description, QStringLiteral("heavy PD ewes  of 2024"));
        QCOMPARE(description->text(), QStringLiteral("Heavy PD Ewes  Of 2024"));
        QCOMPARE(description->cursorPosition(), description->text().size());
        description->setCursorPosition(5);
        QTest::keyClicks(description, QStringLiteral(" weaned"));
        QCOMPARE(description->text(), QStringLiteral("Heavy Weaned PD Ewes  Of 2024"));
        QCOMPARE(description->cursorPosition(), 12);
    }

    // A field the rights disable stays disabled whatever its rule says.
    void aFieldTheRightsRefuseIsNotOpenedByItsRule()
    {
        auto access = test::ownerAndClerk(ctx().db());
        FormDefinition def = dispensaryItems();
        def.member.rights = {"UpdDispensaryItems", paddedControlList({"Access", "Repeats"}), RefusedControl::Disable};
        def.fields[3].rightsEntry = "Repeats";
        QCOMPARE(access->setRights("UpdDispensaryItems", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        UpdateForm form(ctx(), def, Request::Insert, 0, access.get());
        form.optionButton(GUDID::REPUNITS, QStringLiteral("W"))->click();
        QVERIFY(!form.editor(GUDID::REPINTER)->isReadOnly());
        QVERIFY(form.editor(GUDID::NOREPEATS)->isReadOnly());
        QVERIFY(!form.editor(GUDID::NOREPEATS)->isEnabled());
    }
};

VLK_QTEST_MAIN(FormControlsTest)
#include "formcontrols_test.moc"
