// A form whose rules live in a state of its own, on a real data set: values
// held by the state beside the record, the state's say over which fields are
// locked or required (option buttons alone too), OK's own write in a batch,
// a button on a field's row, a ticked box run as a field left, fields below
// the tabs, and the caption, Cancel text and reading hook of the definition.
#include "ui/updateform.h"

#include "dictionary/generated/HDATA01A.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// What the form keeps beside the flock record: a code typed, what leaving
// it made of it, and how often the rules ran.
struct FlockState {
    QString code;
    QString meaning;
    int leaves = 0;
    int ticks = 0;
    int presses = 0;
    int writes = 0;
    bool opened = false;
};

constexpr FieldId kCode = heldField(0);

FormField onManagerTab(FormField f)
{
    f.tab = QStringLiteral("Manager");
    return f;
}

FormDefinition ruledFlocks()
{
    FormDefinition def;
    def.member.table = &HDATA01A::decl();
    def.member.procedure = "UpdRuledFlocks";
    def.insertCaption = QStringLiteral("Add a new Flock record");
    def.batchInsert = true;
    def.cancelText = QStringLiteral("  Cl&ose");

    FormField number{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()};
    FormField code{kCode, QStringLiteral("Kind .:"), QStringLiteral("L locks the name, R wants a surname")};
    code.held = HeldValue{[](UpdateForm& f) { return f.state<FlockState>().code; },
                          [](UpdateForm& f, const QString& text) { f.state<FlockState>().code = text.trimmed(); }, 1};
    code.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        FlockState& s = f.state<FlockState>();
        ++s.leaves;
        s.meaning = s.code == "L" ? QStringLiteral("Locked") : QString();
        // A rule that fills the record as well as the state.
        f.apply([&](DataContext&, void* record) {
            if (s.code == "L") static_cast<HDHBS::Record*>(record)->HERDNAME = "Fixed";
        });
        return true;
    };
    code.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return f.state<FlockState>().meaning;
    };
    FormField name{HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()};
    FormField surname = onManagerTab({HDHBS::MGRSURNAME, QStringLiteral("Manager's Surname .:"), QString()});
    FormField prefix = onManagerTab({HDHBS::HRDPREFIX, QStringLiteral("Prefix .:"), QString()});
    prefix.options = {{QStringLiteral("A"), QStringLiteral(" A")}, {QStringLiteral("B"), QStringLiteral(" B")}};
    FormField language = onManagerTab({HDHBS::MGRLANGUAGE, QStringLiteral("Speaks .:"), QString()});
    language.checkBox = true;
    language.leave = [](UpdateForm& f) {
        ++f.state<FlockState>().ticks;
        return true;
    };
    FormField phone = onManagerTab({HDHBS::MGRTELNUMB, QStringLiteral("Telephone .:"), QString()});
    phone.button = FieldButton{QStringLiteral("Read"), QStringLiteral("Read the number"), [](UpdateForm& f) {
                                   ++f.state<FlockState>().presses;
                                   f.apply([](DataContext&, void* record) {
                                       static_cast<HDHBS::Record*>(record)->MGRTELNUMB = "0123";
                                   });
                               }};
    FormField shown{HDHBS::HERDNAME, QStringLiteral("Saved as .:"), QString()};
    shown.belowSheet = true;
    shown.displayOnly = true;
    def.fields = {number, code, name, surname, prefix, language, phone, shown};

    def.looks = [](UpdateForm& f, const FormField& field) {
        const FlockState& s = f.state<FlockState>();
        FieldLook look;
        if (field.field.index == HDHBS::HERDNAME.index) look.locked = s.code == "L";
        if (field.field.index == HDHBS::MGRSURNAME.index) {
            look.required = s.code == "R";
            if (look.required) look.tip = QStringLiteral("The manager's surname, wanted for this kind");
        }
        if (field.field.index == HDHBS::HRDPREFIX.index && s.code == "L") look.lockedOptions = {QStringLiteral("B")};
        return look;
    };
    def.write = [](UpdateForm& f) {
        ++f.state<FlockState>().writes;
        auto& r = *static_cast<HDHBS::Record*>(f.record());
        if (clip(r.HERDNAME).empty()) {
            f.context().errors().port().message("Name the flock", "Warning", Icon::Information, Button::Ok);
            f.focusField(HDHBS::HERDNAME);
            return 1;
        }
        return f.context().manager(HDATA01A::decl()).insert();
    };
    def.read = [](UpdateForm& f) { f.state<FlockState>().opened = true; };
    def.caption = [](UpdateForm& f) {
        return f.request() == Request::Insert ? QStringLiteral("New flocks") : QStringLiteral("A flock");
    };
    return def;
}

void leave(QLineEdit* edit, QWidget& next)
{
    test::leaveFor(edit, &next);
}

}  // namespace

class FormStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("formstate"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // The held code is typed and stored in the state, never in the record;
    // leaving it runs the rules, whose record change and locks the form shows
    // at once, and a code that no longer locks gives the fields back.
    void heldValuesAndTheStatesLooks()
    {
        UpdateForm form(ctx(), ruledFlocks(), Request::Insert, 0, nullptr);
        form.show();
        form.activateWindow();
        QCOMPARE(form.windowTitle(), QStringLiteral("New flocks"));
        QCOMPARE(form.cancelButton()->text(), QStringLiteral("  Cl&ose"));
        QLineEdit* code = form.editor(kCode);
        QLineEdit* name = form.editor(HDHBS::HERDNAME);
        QVERIFY(code && name && code != name);
        code->setText(QStringLiteral("L"));
        code->setModified(true);
        leave(code, *form.editor(HDHBS::HRDNUMB));
        QCOMPARE(form.state<FlockState>().code, QStringLiteral("L"));
        QCOMPARE(form.state<FlockState>().leaves, 1);
        QCOMPARE(form.description(kCode)->text(), QStringLiteral("Locked"));
        QCOMPARE(name->text(), QStringLiteral("Fixed"));
        QVERIFY(name->isReadOnly());
        QCOMPARE(name->focusPolicy(), Qt::NoFocus);
        QCOMPARE(name->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
        QVERIFY(form.optionButton(HDHBS::HRDPREFIX, QStringLiteral("A"))->isEnabled());
        QVERIFY(!form.optionButton(HDHBS::HRDPREFIX, QStringLiteral("B"))->isEnabled());

        code->setText(QStringLiteral("R"));
        leave(code, *form.editor(HDHBS::HRDNUMB));
        QVERIFY(!name->isReadOnly());
        QVERIFY(form.optionButton(HDHBS::HRDPREFIX, QStringLiteral("B"))->isEnabled());
        QVERIFY(form.required(HDHBS::MGRSURNAME));
        QCOMPARE(form.editor(HDHBS::MGRSURNAME)->toolTip(),
                 QStringLiteral("The manager's surname, wanted for this kind"));
        // Nothing the form holds went into the record.
        QCOMPARE(fieldText(HDATA01A::decl(), form.record(), HDHBS::HERDNAME), QStringLiteral("Fixed"));
    }

    // OK refuses a required field left empty, naming it, and the form's own
    // write decides the rest; a batch starts the next record after each
    // written one and Cancel then answers completed.
    void okRefusesRequiredThenWritesInABatch()
    {
        UpdateForm form(ctx(), ruledFlocks(), Request::Insert, 0, nullptr);
        form.show();
        form.activateWindow();
        form.editor(HDHBS::HRDNUMB)->setText(QStringLiteral("4"));
        form.editor(kCode)->setText(QStringLiteral("R"));
        leave(form.editor(kCode), *form.editor(HDHBS::HRDNUMB));
        form.editor(HDHBS::HERDNAME)->setText(QStringLiteral("Hillside"));
        form.okButton()->click();
        QCOMPARE(port().lastMessage().text, std::string("A value is required for: Manager's Surname"));
        QCOMPARE(form.state<FlockState>().writes, 0);
        QCOMPARE(form.tabs()->tabText(form.tabs()->currentIndex()), QStringLiteral("Manager"));
        QCOMPARE(form.focusWidget(), form.editor(HDHBS::MGRSURNAME));

        form.editor(HDHBS::MGRSURNAME)->setText(QStringLiteral("Mokoena"));
        form.okButton()->click();
        QCOMPARE(form.state<FlockState>().writes, 1);
        QCOMPARE(form.added(), 1);
        QVERIFY(form.isVisible());
        QCOMPARE(form.editor(HDHBS::HRDNUMB)->text(), QStringLiteral("0"));

        // The write's own refusal keeps the form on what was typed.
        form.editor(HDHBS::HRDNUMB)->setText(QStringLiteral("5"));
        form.editor(kCode)->setText(QStringLiteral("N"));
        leave(form.editor(kCode), *form.editor(HDHBS::HRDNUMB));
        form.okButton()->click();
        QCOMPARE(port().lastMessage().text, std::string("Name the flock"));
        QCOMPARE(form.added(), 1);
        QCOMPARE(form.editor(HDHBS::HRDNUMB)->text(), QStringLiteral("5"));
        form.cancelButton()->click();
        QCOMPARE(form.response(), Response::Completed);

        auto flock = ctx().access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 4;
        QCOMPARE(flock->fetch(HDHBS::FLKNUMBK), 0);
        QCOMPARE(std::string(clip(flock.rec().MGRSURNAME)), std::string("Mokoena"));
    }

    // A field's button works on what the fields hold now; a ticked box runs
    // its field's rules at once; a field below the tabs stands outside them;
    // a change runs the reading hook before it shows the record.
    void buttonsTicksAndTheSheetsFoot()
    {
        auto flock = ctx().access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 9;
        flock.rec().HERDNAME = "Ridge";
        QCOMPARE(flock->insert(), 0);
        UpdateForm form(ctx(), ruledFlocks(), Request::Change, flock->currentRowid(), nullptr);
        form.show();
        form.activateWindow();
        QVERIFY(form.state<FlockState>().opened);
        QCOMPARE(form.windowTitle(), QStringLiteral("A flock"));
        form.editor(HDHBS::MGRSURNAME)->setText(QStringLiteral("Dlamini"));
        QPushButton* read = form.fieldButton(HDHBS::MGRTELNUMB);
        QVERIFY(read);
        QCOMPARE(read->text(), QStringLiteral("Read"));
        read->click();
        QCOMPARE(form.state<FlockState>().presses, 1);
        QCOMPARE(form.editor(HDHBS::MGRTELNUMB)->text(), QStringLiteral("0123"));
        QCOMPARE(form.editor(HDHBS::MGRSURNAME)->text(), QStringLiteral("Dlamini"));

        form.checkBox(HDHBS::MGRLANGUAGE)->click();
        QCOMPARE(form.state<FlockState>().ticks, 1);
        QCOMPARE(form.text(HDHBS::MGRLANGUAGE), QStringLiteral("1"));

        QLineEdit* foot = nullptr;
        for (QLineEdit* edit : form.findChildren<QLineEdit*>())
            if (edit->text() == QStringLiteral("Ridge") && edit != form.editor(HDHBS::HERDNAME)) foot = edit;
        QVERIFY(foot);
        QVERIFY(!form.tabs()->isAncestorOf(foot));
        QVERIFY(foot->isReadOnly());
    }
};

VLK_QTEST_MAIN(FormStateTest)
#include "formstate_test.moc"
