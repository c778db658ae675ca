// What a form's definition adds between its fields, on a real data set: a
// control list of the form's own beside the browse's, a record check that
// sends the user to a memo, an option group accepted as a button is chosen,
// hooks that set other fields (and leave them alone at OK), fields sharing a
// row, fields a batch carries into the next record (and a batch that closes
// once its parent is full), the table's own check of a field as it is left,
// and code fields found by their lookup's definition and stored as the
// number of the record behind the code.
#include "ui/updateform.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01E.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/systemcodelookup.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"
#include "ui/recordsadded.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// The texts the program shows, word for word.
const std::string kWindowRefusedText = "AccessRestricted\r\rYou have no right to use this window.";

FormDefinition flocks()
{
    FormDefinition def;
    def.member.table = &HDATA01A::decl();
    def.member.procedure = "UpdFlocks";
    def.member.rights = {"BrwFlocks", paddedControlList({"Access", "Ins", "Edit", "Del"}), RefusedControl::Hide,
                         {"Ins", "Edit", "Del", ""}};
    def.fields = {{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()},
                  {HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()}};
    return def;
}

}  // namespace

class FormRulesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }
    QString lastText() { return QString::fromStdString(port().lastMessage().text); }

    std::int64_t addFlock(std::uint16_t number, const char* name)
    {
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = number;
        f.rec().HERDNAME = name;
        return f->insert() == 0 ? f->currentRowid() : 0;
    }
    std::uint16_t codeNumber(const char* category, const char* code)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        return c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }

    // A defaults form of one field storing the number of a gender code it finds, dressed by `dress`.
    static FormDefinition genderCodeForm(const std::function<void(FormField&)>& dress)
    {
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreedDefaults";
        FormField ewes{HDHBT::HEIFREQREG, QStringLiteral("Ewe Req Reg .:"), QString()};
        ewes.lookup = lookupThrough(test::systemCodeLookup("GENC"));
        ewes.lookup->storesNumber = true;
        dress(ewes);
        def.fields = {ewes};
        return def;
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("formrules"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // The browse's list guards the writes; the form's own list decides
    // whether the form opens at all (its delete included) and which fields
    // the user may change.
    void aFormsOwnControlList()
    {
        const std::int64_t flock = addFlock(7, "Hillside");
        auto users = test::ownerAndClerk(ctx().db());
        AccessControl& access = *users;
        FormDefinition def = flocks();
        def.formRights = RightsList{"UpdFlocks", paddedControlList({"Access", "Name"}), RefusedControl::Disable};
        def.fields[1].rightsEntry = "Name";
        QCOMPARE(access.setRights("BrwFlocks", "CLERK", "1111"), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdFlocks", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        {
            UpdateForm form(ctx(), def, Request::Change, flock, &access);
            QVERIFY(form.editor(HDHBS::HERDNAME)->isReadOnly());
            QVERIFY(!form.editor(HDHBS::HRDNUMB)->isReadOnly());
        }
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdFlocks", "CLERK", "01"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        bool opened = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            opened = true;
            form.reject();
        });
        ctx().GLOBALREQUEST = Request::Change;
        QCOMPARE(runUpdateForm(ctx(), def, flock, &access, {}, nullptr), Response::Cancelled);
        QVERIFY(!opened);
        QCOMPARE(lastText(), QString::fromStdString(kWindowRefusedText));
        port().answer(Button::Yes);
        ctx().GLOBALREQUEST = Request::Delete;
        QCOMPARE(runUpdateForm(ctx(), def, flock, &access, {}, nullptr), Response::Cancelled);
        QCOMPARE(ctx().GLOBALRESPONSE, Response::Cancelled);
        QVERIFY(ctx().access<HDATA01A>()->fetchRowid(flock) == 0);
    }

    // A refusal that names a memo brings its tab forward and its box the focus.
    void aRecordCheckRefusesAMemo()
    {
        FormDefinition def = flocks();
        def.memos = {{HDHBS::HrdPosAddr, QStringLiteral("Flock Postal Address:"), QString(), QStringLiteral("Addresses")}};
        def.member.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
            if (!trimmed(static_cast<HDHBS::Record*>(record)->HrdPosAddr).empty()) return std::nullopt;
            return RecordRefusal{FieldId{-1}, "Give the postal address", "Warning", HDHBS::HrdPosAddr};
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        form.editor(HDHBS::HRDNUMB)->setText(QStringLiteral("3"));
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Cancelled);
        QCOMPARE(lastText(), QStringLiteral("Give the postal address"));
        QCOMPARE(form.tabs()->tabText(form.tabs()->currentIndex()), QStringLiteral("Addresses"));
        QCOMPARE(form.focusWidget(), form.memoEditor(HDHBS::HrdPosAddr));
        form.memoEditor(HDHBS::HrdPosAddr)->setPlainText(QStringLiteral("PO Box 1"));
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Completed);
    }

    // Choosing a status runs its hook at once; the hook's defaults show on
    // the form, and what the user then types is what OK writes: the hook
    // leaves the fields alone while OK accepts them all once more.
    void anOptionChosenAppliesItsDefaultsUntilOk()
    {
        addFlock(1, "Hillside");
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreeds";
        def.prime = [](FormAccess& form) {
            auto& r = *static_cast<HDHBT::Record*>(form.record());
            r.BRDNUMB = 1;
            r.HRDNUMB = 1;
            r.BRDCODE = "DOP";
            r.BNOTTYPE = r.GRDBULLNFR = "N";
            r.STRUCTIDEN = r.STRUCTNAME = "F";
            r.UTERUSEXAM = "R";
            r.PPEXAMTYPE = "S";
            r.IDNOSEPER = r.NAMESEPER = "1";
        };
        int applied = 0;
        FormField status{HDHBT::REGSTATUS, QStringLiteral("Status"), QString()};
        status.options = {{QStringLiteral("G"), QStringLiteral(" Grade")}, {QStringLiteral("R"), QStringLiteral(" Registered")}};
        status.leave = [&applied](UpdateForm& form) {
            if (form.completing()) return true;
            ++applied;
            form.apply([](DataContext&, void* record) { static_cast<HDHBT::Record*>(record)->SOCNAME = "Unknown"; });
            return true;
        };
        FormField society{HDHBT::SOCNAME, QStringLiteral("Society Name .:"), QString()};
        def.fields = {status, society};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        QVERIFY(!form.completing());
        form.optionButton(HDHBT::REGSTATUS, QStringLiteral("R"))->click();
        QCOMPARE(applied, 1);
        QCOMPARE(form.editor(HDHBT::SOCNAME)->text(), QStringLiteral("Unknown"));
        form.editor(HDHBT::SOCNAME)->setText(QStringLiteral("Dorper Society"));
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Completed);
        QCOMPARE(applied, 1);
        auto row = ctx().access<HDATA01B>();
        QCOMPARE(row->fetchRowid(form.writtenRowid()), 0);
        QCOMPARE(clip(row.rec().REGSTATUS), std::string_view("R"));
        QCOMPARE(clip(row.rec().SOCNAME), std::string_view("Dorper Society"));
    }

    // A field's leave hook is told how the field was left (Tab, Shift+Tab, a
    // click on another control), and OK's pass over every field names none.
    void aLeaveHookKnowsHowItsFieldWasLeft()
    {
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreeds";
        std::vector<Qt::FocusReason> seen;
        FormField name{HDHBT::SOCNAME, QStringLiteral("Society Name .:"), QString()};
        name.leave = [&seen](UpdateForm& form) {
            seen.push_back(form.leftBy());
            return true;
        };
        FormField contact{HDHBT::SOCCONTACT, QStringLiteral("Contact .:"), QString()};
        def.fields = {name, contact};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        QLineEdit* society = form.editor(HDHBT::SOCNAME);
        QLineEdit* other = form.editor(HDHBT::SOCCONTACT);
        const Qt::FocusReason ways[] = {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::MouseFocusReason};
        for (const Qt::FocusReason way : ways) {
            society->setFocus();
            QTRY_VERIFY(society->hasFocus());
            other->setFocus(way);
            QCoreApplication::processEvents();
        }
        QCOMPARE(seen, std::vector<Qt::FocusReason>(std::begin(ways), std::end(ways)));
        QCOMPARE(form.leftBy(), Qt::OtherFocusReason);
        QVERIFY(form.acceptAll());
        QCOMPARE(seen.back(), Qt::OtherFocusReason);
    }

    // A field the rules want once another holds a value (a mass's operator,
    // whose lookup may have nothing to choose from) is checked as Tab leaves
    // it; left blank and untyped by Shift+Tab or a click, it lets the user go
    // back and undo what made it wanted, and OK asks for it.
    void aWantedBlankFieldLetsTheUserGoBack()
    {
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreeds";
        int checked = 0;
        FormField name{HDHBT::SOCNAME, QStringLiteral("Society Name .:"), QString()};
        FormField contact{HDHBT::SOCCONTACT, QStringLiteral("Contact .:"), QString()};
        // As a lookup cancelled: refused without a word of its own.
        contact.leave = [&checked](UpdateForm& form) {
            if (form.completing() || !form.required(HDHBT::SOCCONTACT) ||
                !form.editor(HDHBT::SOCCONTACT)->text().trimmed().isEmpty())
                return true;
            ++checked;
            form.focusField(HDHBT::SOCCONTACT);
            return false;
        };
        // Its records: none on the data set.
        contact.offers = &GUSER06A::decl();
        def.fields = {name, contact};
        def.looks = [](UpdateForm& form, const FormField& f) {
            FieldLook look;
            const QLineEdit* deciding = form.editor(HDHBT::SOCNAME);
            look.required = f.field.index == HDHBT::SOCCONTACT.index && deciding && !deciding->text().isEmpty();
            return look;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        QLineEdit* society = form.editor(HDHBT::SOCNAME);
        QLineEdit* by = form.editor(HDHBT::SOCCONTACT);
        society->setText(QStringLiteral("Dorper Society"));
        QVERIFY(form.required(HDHBT::SOCCONTACT));
        by->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(by->hasFocus());
        society->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(checked, 1);
        QTRY_VERIFY(by->hasFocus());
        QVERIFY(lastText().startsWith(QStringLiteral("A value is required for: Contact")));
        for (const Qt::FocusReason way : {Qt::BacktabFocusReason, Qt::MouseFocusReason}) {
            by->setFocus();
            QTRY_VERIFY(by->hasFocus());
            society->setFocus(way);
            QCoreApplication::processEvents();
            QVERIFY(society->hasFocus());
        }
        QCOMPARE(checked, 1);
        const std::size_t told = port().messages().size();
        form.okButton()->click();
        QCOMPARE(port().messages().size(), told + 1);
        QVERIFY(lastText().startsWith(QStringLiteral("A value is required for: Contact")));
        QVERIFY(lastText().contains(nothingToChooseText()));
        QCOMPARE(form.focusWidget(), by);
        // Undone, the field is no longer wanted.
        society->clear();
        QVERIFY(!form.required(HDHBT::SOCCONTACT));
    }

    // A field beside its row's own field, without a prompt of its own, is
    // named by the row's prompt and its tip when it is wanted: the row's
    // prompt alone named the field that had its value.
    void aFieldBesideItsRowsFieldIsNamedByItsTip()
    {
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreeds";
        FormField position{HDHBT::IDNOHDM, QStringLiteral("Flock Designation Mark (H) .:"), QString()};
        FormField length{HDHBT::LGTHHDM, QString(), QStringLiteral("Its Length")};
        length.sameRow = true;
        def.fields = {position, length};
        def.looks = [](UpdateForm&, const FormField& f) {
            FieldLook look;
            look.required = f.field.index == HDHBT::LGTHHDM.index;
            return look;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QCoreApplication::processEvents();
        form.editor(HDHBT::IDNOHDM)->setText(QStringLiteral("1"));
        form.editor(HDHBT::LGTHHDM)->clear();
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Cancelled);
        QCOMPARE(port().lastMessage().text,
                 std::string("A value is required for: Flock Designation Mark (H) (Its Length)"));
        QCOMPARE(form.focusWidget(), form.editor(HDHBT::LGTHHDM));
    }

    // A prompt the form's rules changed names its field in the messages too:
    // a required field read "Sold Date" while its message said its first name.
    void aPromptChangedByTheRulesNamesItsField()
    {
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreeds";
        def.fields = {FormField{HDHBT::SOCNAME, QStringLiteral("Society Name .:"), QString()}};
        def.looks = [](UpdateForm&, const FormField&) {
            FieldLook look;
            look.required = true;
            return look;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QCoreApplication::processEvents();
        form.setPrompt(HDHBT::SOCNAME, QStringLiteral("Breed Society .:"));
        form.editor(HDHBT::SOCNAME)->clear();
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Cancelled);
        QCOMPARE(port().lastMessage().text, std::string("A value is required for: Breed Society"));
        QCOMPARE(form.focusWidget(), form.editor(HDHBT::SOCNAME));
    }

    // A position and its length stand on one row; a field's table check runs
    // as it is accepted, its message shown and the focus kept.
    void fieldsSharingARowAndTheTablesCheck()
    {
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreeds";
        FormField position{HDHBT::IDNOHDM, QStringLiteral("Flock Designation Mark (H) .:"), QString()};
        position.tableCheck = true;
        FormField length{HDHBT::LGTHHDM, QStringLiteral("Length .:"), QString()};
        length.sameRow = true;
        FormField name{HDHBT::SOCNAME, QStringLiteral("Society Name .:"), QString()};
        def.fields = {position, length, name};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QCoreApplication::processEvents();
        QLineEdit* at = form.editor(HDHBT::IDNOHDM);
        QLineEdit* wide = form.editor(HDHBT::LGTHHDM);
        QCOMPARE(at->geometry().top(), wide->geometry().top());
        QVERIFY(wide->geometry().left() > at->geometry().right());
        QVERIFY(form.editor(HDHBT::SOCNAME)->geometry().top() > at->geometry().bottom());

        at->setText(QStringLiteral("4"));
        QVERIFY(!form.acceptAll());
        QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Range Error"));
        QCOMPARE(form.focusWidget(), at);
        at->setText(QStringLiteral("1"));
        QVERIFY(form.acceptAll());
    }

    // A batch of counters keeps the number of the one saved last; the year
    // starts empty again.
    void aBatchCarriesItsFieldsIntoTheNextRecord()
    {
        addFlock(1, "Hillside");
        FormDefinition def;
        def.member.table = &HDATA01E::decl();
        def.member.procedure = "UpdCounters";
        def.batchInsert = true;
        def.prime = [](FormAccess& form) { static_cast<HDSEQ::Record*>(form.record())->HRDNUMB = 1; };
        def.carried = {HDSEQ::SEQNUMB};
        def.fields = {{HDSEQ::YEAR, QStringLiteral("Year"), QString()}, {HDSEQ::SEQNUMB, QStringLiteral("Seq No"), QString()}};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.editor(HDSEQ::YEAR)->setText(QStringLiteral("2020"));
        form.editor(HDSEQ::SEQNUMB)->setText(QStringLiteral("41"));
        form.okButton()->click();
        QCOMPARE(form.added(), 1);
        QCOMPARE(form.editor(HDSEQ::YEAR)->text(), QStringLiteral("0"));
        QCOMPARE(form.editor(HDSEQ::SEQNUMB)->text(), QStringLiteral("41"));
        QCOMPARE(static_cast<const HDSEQ::Record*>(form.record())->HRDNUMB, std::uint16_t{1});

        // A batch whose parent holds all it may closes after its last record.
        def.batchFull = [](UpdateForm& f) { return f.added() == 2; };
        UpdateForm full(ctx(), def, Request::Insert, 0, nullptr);
        full.show();
        full.editor(HDSEQ::YEAR)->setText(QStringLiteral("2021"));
        full.okButton()->click();
        QVERIFY(full.isVisible());
        full.editor(HDSEQ::YEAR)->setText(QStringLiteral("2022"));
        full.okButton()->click();
        QCOMPARE(full.added(), 2);
        QVERIFY(!full.isVisible());
        QCOMPARE(full.response(), Response::Completed);
    }

    // A code is found under the category and breed its lookup lists, typed
    // digits made three; the record holds the number behind it and shows it
    // as its code. A code of another category opens the lookup, and a
    // lookup cancelled leaves the field empty.
    void aCodeFieldFoundThroughItsLookup()
    {
        const FormDefinition def = genderCodeForm([](FormField& ewes) { ewes.threeDigits = true; });
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        auto& row = *static_cast<HDHBT::Record*>(form.record());
        form.editor(HDHBT::HEIFREQREG)->setText(QStringLiteral("1"));
        QVERIFY(form.acceptAll());
        QCOMPARE(row.HEIFREQREG, codeNumber("GENC", "001"));
        QCOMPARE(form.editor(HDHBT::HEIFREQREG)->text(), QStringLiteral("001"));
        QCOMPARE(form.description(HDHBT::HEIFREQREG)->text(), QStringLiteral("Female"));

        int lookups = 0;
        test::driveModal<LookupWindow>([&](LookupWindow& lookup) {
            ++lookups;
            QCOMPARE(lookup.browse().model().text(0, 1), QStringLiteral("No gender determined"));
            lookup.reject();
        });
        form.editor(HDHBT::HEIFREQREG)->setText(QStringLiteral("EDC"));   // a health category, not a gender
        QVERIFY(!form.acceptAll());
        QCOMPARE(lookups, 1);
        QCOMPARE(row.HEIFREQREG, std::uint16_t{0});
        QCOMPARE(form.editor(HDHBT::HEIFREQREG)->text(), QString());
    }

    // A numbered code field with a picture of its own still shows the code
    // it found, not the number it stores, so that OK (which accepts every
    // field again) finds the same code and opens no lookup.
    void aNumberedCodeWithAPictureShowsItsCode()
    {
        const FormDefinition def = genderCodeForm([](FormField& ewes) { ewes.picture = "@s8"; });
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        auto& row = *static_cast<HDHBT::Record*>(form.record());
        int lookups = 0;
        test::driveModal<LookupWindow>([&](LookupWindow& lookup) {
            ++lookups;
            lookup.reject();
        });
        form.editor(HDHBT::HEIFREQREG)->setText(QStringLiteral("002"));
        QVERIFY(form.acceptAll());
        QCOMPARE(form.editor(HDHBT::HEIFREQREG)->text(), QStringLiteral("002"));
        QVERIFY(form.acceptAll());
        QCOMPARE(lookups, 0);
        QCOMPARE(row.HEIFREQREG, codeNumber("GENC", "002"));
        QCOMPARE(form.description(HDHBT::HEIFREQREG)->text(), QStringLiteral("Male"));
    }

    // A choice in the lookup is told to the field's `chosen`, with whether F4
    // opened it or a code not found did; a code found as typed is not.
    void aChoiceInTheLookupIsToldWhetherF4OpenedIt()
    {
        std::vector<std::pair<std::uint16_t, bool>> told;
        FormDefinition def = genderCodeForm([&](FormField& ewes) {
            ewes.lookup->chosen = [&](UpdateForm& form, const void* chosen, bool byKey) {
                QCOMPARE(static_cast<const GDSCD::Record*>(chosen)->SYSCODE, std::string("002"));
                told.emplace_back(static_cast<HDHBT::Record*>(form.record())->HEIFREQREG, byKey);
            };
        });
        def.fields.push_back({HDHBT::PUBERTYMALE, QStringLiteral("Puberty .:"), QString()});
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        test::driveModal<LookupWindow>([&](LookupWindow& lookup) {
            QVERIFY(lookup.browse().locate(QStringLiteral("002")));
            lookup.selectHighlighted();
        });
        QTest::keyClick(form.editor(HDHBT::HEIFREQREG), Qt::Key_F4);
        form.editor(HDHBT::HEIFREQREG)->setText(QStringLiteral("001"));
        QVERIFY(form.acceptAll());
        test::driveModal<LookupWindow>([&](LookupWindow& lookup) {
            QVERIFY(lookup.browse().locate(QStringLiteral("002")));
            lookup.selectHighlighted();
        });
        form.editor(HDHBT::HEIFREQREG)->setText(QStringLiteral("EDC"));
        QVERIFY(form.acceptAll());
        const std::uint16_t male = codeNumber("GENC", "002");
        QCOMPARE(told.size(), std::size_t{2});
        QCOMPARE(told[0], std::make_pair(male, true));
        QCOMPARE(told[1], std::make_pair(male, false));
    }

    // Tab from a code not found opens its lookup; the code chosen there
    // locks the field Tab was going to, or opens the one Tab passed, and
    // once the lookup has closed the focus is on the field that takes what
    // is typed next.
    void tabPastALookupGoesOnAsTheChoiceLeftTheFields()
    {
        for (const bool opens : {false, true}) {
            auto chosen = std::make_shared<bool>(false);
            FormDefinition def = genderCodeForm([chosen](FormField& ewes) {
                ewes.leave = [chosen](UpdateForm& f) {
                    *chosen = true;
                    f.refresh();
                    return true;
                };
            });
            def.fields.push_back({HDHBT::PUBERTYFEM, QStringLiteral("Puberty Ewes .:"), QString()});
            def.fields.push_back({HDHBT::PUBERTYMALE, QStringLiteral("Puberty Rams .:"), QString()});
            def.looks = [chosen, opens](UpdateForm&, const FormField& field) {
                FieldLook look;
                look.locked = field.field.index == HDHBT::PUBERTYFEM.index && *chosen != opens;
                return look;
            };
            UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
            form.show();
            QApplication::setActiveWindow(&form);
            int lookups = 0;
            test::driveModal<LookupWindow>([&](LookupWindow& lookup) {
                ++lookups;
                QVERIFY(lookup.browse().locate(QStringLiteral("002")));
                lookup.selectHighlighted();
            });
            QLineEdit* code = form.editor(HDHBT::HEIFREQREG);
            QLineEdit* ewes = form.editor(HDHBT::PUBERTYFEM);
            code->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(code->hasFocus());
            QTest::keyClicks(code, QStringLiteral("EDC"));
            QTest::keyClick(code, Qt::Key_Tab);
            QCOMPARE(lookups, 1);
            QCOMPARE(code->text(), QStringLiteral("002"));
            QCOMPARE(ewes->isReadOnly(), !opens);
            // The form's focus, where what is typed goes as soon as it is active again.
            QWidget* next = opens ? ewes : form.editor(HDHBT::PUBERTYMALE);
            QTRY_COMPARE(form.focusWidget(), next);
            form.cancelButton()->click();
        }
    }

    // A field refused as the user clicks another tab keeps its page in sight,
    // the tab's caption and the page alike, and says so once: the press took
    // the focus, the check refused, and the press still changed the page,
    // where the field was checked again as its page went.
    void aFieldRefusedAsAnotherTabIsClickedKeepsItsPageShown()
    {
        FormDefinition def = flocks();
        def.fields[1].check = [](FormAccess&, const QString& text) -> std::optional<std::string> {
            if (text.trimmed() == QStringLiteral("BAD")) return std::string("The Flock Name may not be BAD");
            return std::nullopt;
        };
        FormField surname{HDHBS::MGRSURNAME, QStringLiteral("Surname .:"), QString()};
        surname.tab = QStringLiteral("Manager");
        def.fields.push_back(surname);
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTabWidget* tabs = form.tabs();
        QCOMPARE(tabs->count(), 2);
        QLineEdit* name = form.editor(HDHBS::HERDNAME);
        name->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("BAD"));
        port().clear();
        const QPoint other = tabs->tabBar()->tabRect(1).center();
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, other);
        QApplication::processEvents();
        QCOMPARE(port().messages().size(), std::size_t{1});
        QCOMPARE(lastText(), QStringLiteral("The Flock Name may not be BAD"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->currentWidget(), tabs->widget(0));
        QTRY_COMPARE(QApplication::focusWidget(), name);
        // Put right, the other tab opens as clicked.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("GOOD"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, other);
        QApplication::processEvents();
        QCOMPARE(port().messages().size(), std::size_t{1});
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->currentWidget(), tabs->widget(1));
        form.cancelButton()->click();
    }

    // A text shown through its picture is not padded to the picture's width,
    // so that an entry as long as the picture takes what is typed after it.
    void aTextShownThroughItsPictureTakesWhatIsTypedAfterIt()
    {
        FormDefinition def;
        def.member.table = &HDATA01A::decl();
        def.member.procedure = "UpdFlockRecord";
        FormField name{HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()};
        name.picture = "@s8";
        def.fields = {name};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        QLineEdit* edit = form.editor(HDHBS::HERDNAME);
        QCOMPARE(edit->text(), QString());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("ABC"));
        QCOMPARE(edit->text(), QStringLiteral("ABC"));
        QVERIFY(form.acceptAll());
        form.refresh();
        QCOMPARE(edit->text(), QStringLiteral("ABC"));
        edit->setCursorPosition(3);
        QTest::keyClicks(edit, QStringLiteral("DE"));
        QCOMPARE(edit->text(), QStringLiteral("ABCDE"));
    }

    // A field shown only carries the description its rule gives beside it.
    void aFieldShownOnlyCarriesItsDescription()
    {
        FormDefinition def;
        def.member.table = &HDATA01B::decl();
        def.member.procedure = "UpdFlockBreedDefaults";
        FormField shown{HDHBT::BRDNUMB, QStringLiteral("Breed .:"), QString()};
        shown.displayOnly = true;
        shown.shows = [](UpdateForm&) { return QStringLiteral("DOP"); };
        shown.describe = [](UpdateForm&, const QString& text) { return std::optional<QString>(text + " Dorper"); };
        def.fields = {shown};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        QCOMPARE(form.editor(HDHBT::BRDNUMB)->text(), QStringLiteral("DOP"));
        QCOMPARE(form.description(HDHBT::BRDNUMB)->text(), QStringLiteral("DOP Dorper"));
    }

    // A text stored with a line break (from outside the forms) shows on one
    // line, each break one blank, as the lists show it: in the field that
    // holds it, in a field shown only and in the descriptions beside fields.
    void aStoredLineBreakShowsAsOneBlank()
    {
        const struct {
            const char* stored;
            const char* shown;
        } cases[] = {
            {"Hill\r\nFlock", "Hill Flock"},
            {"Hill\rFlock", "Hill Flock"},
            {"Hill\nFlock", "Hill Flock"},
            {"Hill\r\n\r\nFlock", "Hill  Flock"},
        };
        for (const auto& c : cases) {
            const QString stored = QString::fromLatin1(c.stored), shown = QString::fromLatin1(c.shown);
            const std::int64_t flock = addFlock(8, c.stored);
            FormDefinition def = flocks();
            FormField number = def.fields[0];
            number.describe = [stored](UpdateForm&, const QString&) { return std::optional<QString>(stored); };
            FormField name = def.fields[1];
            FormField alone{HDHBS::MGRSURNAME, QStringLiteral("Manager .:"), QString()};
            alone.displayOnly = true;
            alone.shows = [stored](UpdateForm&) { return stored; };
            def.fields = {number, name, alone};
            {
                UpdateForm form(ctx(), def, Request::Change, flock, nullptr);
                QCOMPARE(form.editor(HDHBS::HERDNAME)->text(), shown);
                QCOMPARE(form.description(HDHBS::HRDNUMB)->text(), shown);
                QCOMPARE(form.editor(HDHBS::MGRSURNAME)->text(), shown);
                form.setDescription(HDHBS::HRDNUMB, stored);
                QCOMPARE(form.description(HDHBS::HRDNUMB)->text(), shown);
            }
            auto f = ctx().access<HDATA01A>();
            QCOMPARE(f->fetchRowid(flock), 0);
            QCOMPARE(f->remove(), 0);
        }
    }
};

VLK_QTEST_MAIN(FormRulesTest)
#include "formrules_test.moc"
