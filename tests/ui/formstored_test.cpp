// The update form after another workstation's save refused its OK: the
// message names each field and memo the user had changed with what was
// typed, the form shows the record as stored now, and the next OK writes
// what the form then shows. The kit's own change does it; a form with a
// write of its own does it through its `reopen`, which the kit runs on the
// record read again, its opening messages untold.
#include "ui/updateform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <memory>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/GUSER03A.h"
#include "runtime/answeredbefore.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/useraction.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/newdataset.h"
#include "support/qtdataset.h"
#include "support/refusedread.h"
#include "support/qtransactionguard.h"
#include "support/savebetween.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

constexpr FieldId kStateKind = heldField(0);

// What a form with a write of its own keeps beside the record: the agent as
// it read it and a kind typed into the state alone.
struct OwnState {
    GUSAG::Record asRead{};
    QString kind;
    int reopened = 0;
};

FormDefinition agents(bool ownWrite)
{
    FormDefinition def;
    def.member.table = &GUSER03A::decl();
    def.member.procedure = ownWrite ? "UpdOwnAgents" : "UpdKitAgents";
    def.changeCaption = QStringLiteral("Edit the Semen Agent record");
    FormField name{GUSAG::COMPNAME, QStringLiteral("Company &Name .:"), QString()};
    FormField surname{GUSAG::CONTACTPER, QStringLiteral("Contact Person .:"), QString()};
    FormField shown{GUSAG::AGTNUMB, QStringLiteral("Agent Number .:"), QString()};
    shown.displayOnly = true;
    def.fields = {shown, name, surname};
    def.memos = {{GUSAG::Remarks, QString(), QString(), QStringLiteral("Notes")}};
    if (!ownWrite) return def;

    FormField kind{kStateKind, QStringLiteral("Kind .:"), QString()};
    kind.held = HeldValue{[](UpdateForm& f) { return f.state<OwnState>().kind; },
                          [](UpdateForm& f, const QString& text) { f.state<OwnState>().kind = text.trimmed(); }, 10};
    def.fields.push_back(kind);
    // The state as the opening makes it: from the record, the kind from its contact.
    const auto open = [](UpdateForm& f) {
        OwnState& s = f.state<OwnState>();
        s.asRead = *static_cast<GUSAG::Record*>(f.record());
        s.kind = QString::fromStdString(std::string(clip(s.asRead.CONTACTPER)));
        f.context().errors().port().message("Opened", "Notice", Icon::Information, Button::Ok);
    };
    def.read = open;
    // The write hands back the stored agent in the state's row as read and
    // leaves its typed values: the kit shows the stored one through reopen.
    def.write = [](UpdateForm& f) {
        OwnState& s = f.state<OwnState>();
        return f.context().relation(GUSER03A::decl()).updateIfUnchanged(&s.asRead);
    };
    def.reopen = [open](UpdateForm& f) {
        ++f.state<OwnState>().reopened;
        open(f);
    };
    return def;
}

GUSAG::Record stored(DataContext& ctx)
{
    auto t = ctx.access<GUSER03A>();
    t->clear();
    t.rec().AGTNUMB = 1;
    t->fetch(GUSAG::AGTNUMBK);
    return t.rec();
}

// A write of the form's own that trusts the kit to compare: its question
// first, then the buffer written over whatever is stored.
int writeOverStored(UpdateForm& f)
{
    DataContext& ctx = f.context();
    if (ctx.errors().port().message("Write it?", "Question", Icon::Question, Button::Yes | Button::No) != Button::Yes)
        return 1;
    WriteScope scope(ctx);
    if (!scope.started()) return 1;
    if (const int rc = ctx.manager(GUSER03A::decl()).update(); rc != 0) return rc;
    return scope.commit();
}

// A check of the name that reads the agent as stored: the contact there
// keeps the name it has.
std::optional<std::string> nameKeptByStoredContact(FormAccess& f, const QString& typed)
{
    // Read aside, the buffer being the form's.
    const GUSAG::Record now = [&] {
        auto t = f.context().access<GUSAGT99>();
        t->clear();
        t.rec().AGTNUMB = 1;
        t->fetch(GUSAGZ::AGTNUMBK);
        return t.rec();
    }();
    if (clip(now.CONTACTPER) == "Botha" && typed.trimmed().toStdString() != clip(now.COMPNAME))
        return std::string("Botha's agent keeps its name");
    return std::nullopt;
}

// OK's checks of a form with a write of its own that read another record
// (agent 2) as stored: its contact Botha refuses in the check's own words,
// Smit is asked about.
bool checkAgentTwo(UpdateForm& f, ChecksPass pass)
{
    if (pass == ChecksPass::Refused) return false;
    UserPort& port = f.context().errors().port();
    auto t = f.context().access<GUSAGT99>();
    t->clear();
    t.rec().AGTNUMB = 2;
    if (t->fetch(GUSAGZ::AGTNUMBK) != 0) return true;
    const std::string_view contact = clip(t.rec().CONTACTPER);
    if (contact == "Botha") {
        port.message("Agent 2 is Botha's", "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    return contact != "Smit" ||
           port.message("Agent 2 is Smit's: save?", "Warning", Icon::Question, Button::Yes | Button::No) == Button::Yes;
}

}  // namespace

class FormStoredTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<Database> secondDb_;
    std::unique_ptr<ScriptedUserPort> secondPort_;
    std::unique_ptr<ErrorManager> secondErrors_;
    std::unique_ptr<DataContext> second_;
    std::int64_t rowid_ = 0;

    DataContext& ctx() { return *set_->ctx; }

    // The second workstation saves its name, contact and notes of agent 1.
    void secondSaves()
    {
        auto t = second_->access<GUSER03A>();
        t->clear();
        t.rec().AGTNUMB = 1;
        QCOMPARE(t->fetch(GUSAG::AGTNUMBK), 0);
        t.rec().COMPNAME = "Theirs";
        t.rec().CONTACTPER = "Botha";
        t.rec().Remarks = "Their notes";
        QCOMPARE(t->update(), 0);
    }
    void typeInto(UpdateForm& form, const char* label, const char* text)
    {
        QLineEdit* edit = form.editor(QString::fromUtf8(label));
        QVERIFY2(edit, label);
        test::typeInto(edit, QString::fromUtf8(text));
        test::leaveFor(edit, form.okButton());
    }
    Response open(bool ownWrite, const std::function<void(UpdateForm&)>& drive)
    {
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            drive(form);
        });
        ctx().GLOBALREQUEST = Request::Change;
        return runUpdateForm(ctx(), agents(ownWrite), rowid_, nullptr, {}, nullptr);
    }
    // The rows of a test run by the kit's change and by a form's own write.
    static void byTheKitAndByAWriteOfItsOwn()
    {
        QTest::addColumn<bool>("ownWrite");
        QTest::newRow("the kit's change") << false;
        QTest::newRow("a write of the form's own") << true;
    }
    std::string changedText() const
    {
        MessageArgs args;
        args.file = GUSER03A::decl().label;
        return ErrorManager::text(Msg::RecordChanged, args);
    }
    // What the refused OK says after `type` typed on the form of `def`, left for OK, and the second workstation saved.
    std::string toldOnSecondSave(const FormDefinition& def, const std::function<void(UpdateForm&)>& type)
    {
        std::string told;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            type(form);
            secondSaves();
            set_->port.clear();
            form.okButton()->click();
            told = set_->port.lastMessage().text;
            form.cancelButton()->click();
        });
        ctx().GLOBALREQUEST = Request::Change;
        runUpdateForm(ctx(), def, rowid_, nullptr, {}, nullptr);
        return told;
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("formstored");
        auto t = ctx().access<GUSER03A>();
        t->clear();
        t.rec().AGTNUMB = 1;
        t.rec().SEMAGENT = "GENET";
        t.rec().COMPNAME = "Ours";
        t.rec().CONTACTPER = "Nel";
        QCOMPARE(t->insert(), 0);
        rowid_ = t->currentRowid();
        DatabasePaths paths;
        paths.data = set_->dir.path() / "data.db";
        paths.program = set_->dir.path() / "program.db";
        paths.work = set_->dir.path() / "second.db";
        std::string error;
        secondDb_ = test::openDataSetAgain(paths, &error);
        QVERIFY2(secondDb_, error.c_str());
        secondPort_ = std::make_unique<ScriptedUserPort>();
        secondErrors_ = std::make_unique<ErrorManager>(*secondPort_);
        second_ = std::make_unique<DataContext>(*secondDb_, *secondErrors_);
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        second_.reset();
        secondErrors_.reset();
        secondPort_.reset();
        secondDb_.reset();
        set_.reset();
    }

    void aRefusedSaveShowsTheStoredRecordAndNamesWhatWasTyped_data()
    {
        byTheKitAndByAWriteOfItsOwn();
    }
    void aRefusedSaveShowsTheStoredRecordAndNamesWhatWasTyped()
    {
        QFETCH(bool, ownWrite);
        const Response response = open(ownWrite, [&](UpdateForm& form) {
            typeInto(form, "Company &Name .:", "Mine");
            // A field typed as it stood is not named.
            typeInto(form, "Contact Person .:", "Nel");
            form.memoEditor(GUSAG::Remarks)->setPlainText(QStringLiteral("My notes"));
            if (ownWrite) typeInto(form, "Kind .:", "Stud");
            secondSaves();
            set_->port.clear();
            form.okButton()->click();
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            QCOMPARE(set_->port.lastMessage().caption, ErrorManager::title(Msg::RecordChanged));
            QCOMPARE(set_->port.lastMessage().text,
                     changedText() + "\r\rWhat you had typed:\rCompany Name: Mine" +
                         (ownWrite ? "\rKind: Stud" : "") + "\rNotes: My notes");
            QVERIFY(form.response() != Response::Completed);
            // The record as stored now, the kind made anew from it.
            QCOMPARE(form.editor(GUSAG::COMPNAME)->text(), QStringLiteral("Theirs"));
            QCOMPARE(form.editor(GUSAG::CONTACTPER)->text(), QStringLiteral("Botha"));
            QCOMPARE(form.memoEditor(GUSAG::Remarks)->toPlainText(), QStringLiteral("Their notes"));
            if (ownWrite) {
                QCOMPARE(form.editor(kStateKind)->text(), QStringLiteral("Botha"));
                QCOMPARE(form.state<OwnState>().reopened, 1);
            }
            // What was typed is named only until it is shown as stored again.
            typeInto(form, "Contact Person .:", "Smit");
            form.okButton()->click();
        });
        QCOMPARE(response, Response::Completed);
        // Opened again on the stored record, the form told its opening's notice no more.
        std::size_t opened = 0;
        for (const auto& m : set_->port.messages()) opened += m.text == "Opened" ? 1 : 0;
        QCOMPARE(opened, std::size_t{0});
        const GUSAG::Record now = stored(ctx());
        QCOMPARE(std::string(clip(now.COMPNAME)), std::string("Theirs"));
        QCOMPARE(std::string(clip(now.CONTACTPER)), std::string("Smit"));
        QCOMPARE(now.Remarks, std::string("Their notes"));
    }

    // An OK whose compare with the stored record cannot read (the server
    // gone, the file locked) says so and saves nothing; once the table reads
    // again the next OK of the same form saves, though the form was opened
    // inside an action that goes on while it is open (the browse's Edit).
    void anOkRefusedForAFailedReadSavesOnceTheTableReadsAgain_data()
    {
        byTheKitAndByAWriteOfItsOwn();
    }
    void anOkRefusedForAFailedReadSavesOnceTheTableReadsAgain()
    {
        QFETCH(bool, ownWrite);
        const UserAction edit;
        const Response response = open(ownWrite, [&](UpdateForm& form) {
            typeInto(form, "Company &Name .:", "Mine");
            set_->port.clear();
            {
                test::RefusedRead refused(ctx(), GUSER03A::decl());
                QVERIFY(refused.made());
                form.okButton()->click();
                refused.liftKeepingFailure();
            }
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            QCOMPARE(set_->port.lastMessage().caption, ErrorManager::title(Msg::PutError));
            QVERIFY(form.response() != Response::Completed);
            QCOMPARE(form.editor(GUSAG::COMPNAME)->text(), QStringLiteral("Mine"));
            QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)), std::string("Ours"));
            set_->port.clear();
            form.okButton()->click();
            QCOMPARE(set_->port.messages().size(), std::size_t{0});
        });
        QCOMPARE(response, Response::Completed);
        QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)), std::string("Mine"));
    }

    // Only what the user typed is named: a value the form filled in as a
    // field was left is not, and the field the form locked then still is.
    void onlyWhatTheUserTypedIsNamed_data()
    {
        byTheKitAndByAWriteOfItsOwn();
    }
    void onlyWhatTheUserTypedIsNamed()
    {
        QFETCH(bool, ownWrite);
        FormDefinition def = agents(ownWrite);
        for (FormField& f : def.fields)
            if (f.field.index == GUSAG::COMPNAME.index)
                f.leave = [](UpdateForm& form) {
                    static_cast<GUSAG::Record*>(form.record())->CONTACTPER = "Filled";
                    form.refresh();
                    return true;
                };
        def.looks = [](UpdateForm& form, const FormField& f) {
            FieldLook look;
            look.locked = f.field.index == GUSAG::COMPNAME.index &&
                          form.editor(GUSAG::CONTACTPER)->text().trimmed() == QStringLiteral("Filled");
            return look;
        };
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            typeInto(form, "Company &Name .:", "Mine");
            QVERIFY(form.editor(GUSAG::COMPNAME)->isReadOnly());
            QCOMPARE(form.editor(GUSAG::CONTACTPER)->text(), QStringLiteral("Filled"));
            secondSaves();
            set_->port.clear();
            form.okButton()->click();
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            QCOMPARE(set_->port.lastMessage().text, changedText() + "\r\rWhat you had typed:\rCompany Name: Mine");
            form.cancelButton()->click();
        });
        ctx().GLOBALREQUEST = Request::Change;
        runUpdateForm(ctx(), def, rowid_, nullptr, {}, nullptr);
        QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)), std::string("Theirs"));
    }

    // An entry without a prompt of its own beside a choice (a mass under its
    // weigh type) is named by its tip, not as the choice before it.
    void anEntryWithoutAPromptBesideAChoiceIsNamedByItsTip()
    {
        FormDefinition def = agents(false);
        FormField kind{GUSAG::SEMAGENT, QStringLiteral("Agent Kind .:"), QString()};
        kind.options = {{QStringLiteral("A"), QStringLiteral("Agent")}, {QStringLiteral("B"), QStringLiteral("Breeder")}};
        FormField phone{GUSAG::TELNUMBER, QString(), QStringLiteral("Telephone number")};
        def.fields.insert(def.fields.begin() + 2, {kind, phone});
        const std::string told = toldOnSecondSave(def, [&](UpdateForm& form) {
            test::typeInto(form.editor(GUSAG::TELNUMBER), QStringLiteral("012 345"));
            test::leaveFor(form.editor(GUSAG::TELNUMBER), form.okButton());
        });
        QCOMPARE(told, changedText() + "\r\rWhat you had typed:\rTelephone number: 012 345");
    }

    // A prompt the form's rules changed names what was typed there by what it
    // reads, as the field's warnings do: a sold date typed was told back as
    // the transfer date it first read. A field sharing its row goes by it too.
    void whatWasTypedIsNamedByThePromptAsItReads()
    {
        FormDefinition def = agents(false);
        FormField phone{GUSAG::TELNUMBER, QString(), QStringLiteral("Telephone number")};
        phone.sameRow = true;
        def.fields.insert(def.fields.begin() + 2, phone);
        const std::string told = toldOnSecondSave(def, [&](UpdateForm& form) {
            form.setPrompt(GUSAG::COMPNAME, QStringLiteral("Firm &Name .:"));
            test::typeInto(form.editor(GUSAG::COMPNAME), QStringLiteral("Mine"));
            test::typeInto(form.editor(GUSAG::TELNUMBER), QStringLiteral("012 345"));
            test::leaveFor(form.editor(GUSAG::TELNUMBER), form.okButton());
        });
        QCOMPARE(told, changedText() + "\r\rWhat you had typed:\rFirm Name: Mine\rFirm Name: 012 345");
    }

    // A one-line entry stores a pasted line break as one blank, and the memo
    // beside it keeps its own lines.
    void aLineBreakPastedIntoAOneLineEntryIsStoredAsOneBlank()
    {
        const Response response = open(false, [&](UpdateForm& form) {
            QLineEdit* edit = form.editor(GUSAG::COMPNAME);
            edit->setFocus();
            edit->selectAll();
            QGuiApplication::clipboard()->setText(QStringLiteral("Mother\r\nEwe"));
            edit->paste();
            form.memoEditor(GUSAG::Remarks)->setPlainText(QStringLiteral("One\nTwo"));
            form.okButton()->click();
        });
        QCOMPARE(response, Response::Completed);
        const GUSAG::Record now = stored(ctx());
        QCOMPARE(std::string(clip(now.COMPNAME)), std::string("Mother Ewe"));
        QCOMPARE(QString::fromStdString(now.Remarks).count(QLatin1Char('\n')), 1);
    }

    // The form's own write asks first and then writes over whatever is
    // stored: the kit compares the agent as stored inside the scope that
    // write opens, where the other station's save (landing just before it)
    // is met and refused, the question asked once and before the scope.
    void aNewRecordOfAnAnimalAnotherStationDeletedWritesNothing_data()
    {
        QTest::addColumn<bool>("ownWrite");
        QTest::addColumn<bool>("inScope");
        QTest::newRow("the kit's insert, deleted before OK") << false << false;
        QTest::newRow("the kit's insert, deleted as its scope begins") << false << true;
        QTest::newRow("a write of its own, deleted before OK") << true << false;
        QTest::newRow("a write of its own, deleted as its scope begins") << true << true;
    }
    // A weighing of an animal is added while the second station deletes
    // her: OK says the record was deleted (message 41, once the scope ended)
    // and writes nothing, the form staying open as typed; once she is stored
    // again the next OK writes it.
    void aNewRecordOfAnAnimalAnotherStationDeletedWritesNothing()
    {
        QFETCH(bool, ownWrite);
        QFETCH(bool, inScope);
        const auto addAnimal = [&] {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 77;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "EWE77";
            a.rec().STRUCTIDNO = "F";
            QCOMPARE(a->insert(), 0);
        };
        const auto removeThere = [&] {
            auto a = second_->access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 77;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            QCOMPARE(a->remove(), 0);
        };
        const auto weighings = [&] { return ctx().access<ADGRW01A>()->recordCount(); };
        addAnimal();
        FormDefinition def;
        def.member.table = &ADGRW01A::decl();
        def.member.procedure = "UpdWeighings";
        def.member.parent = ParentRecord{&ADATA01A::decl(), ADAMD::ANIMNUMBK, ADAWS::ANIMNUMB};
        def.fields = {FormField{ADAWS::WEIGHT, QStringLiteral("&Mass .:"), QString()}};
        def.prime = [](FormAccess& f) {
            auto& w = *static_cast<ADAWS::Record*>(f.record());
            w.ANIMNUMB = 77;
            w.MEASDATE = Date::fromYmd(2026, 5, 1);
        };
        if (ownWrite)
            def.write = [](UpdateForm& f) {
                WriteScope scope(f.context());
                if (!scope.started()) return 1;
                if (const int rc = f.context().manager(ADGRW01A::decl()).insert(); rc != 0) return rc;
                return scope.commit();
            };
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            typeInto(form, "&Mass .:", "41.5");
            if (!inScope) removeThere();
            set_->port.clear();
            {
                test::SaveBetween between(ctx(), [&] {
                    if (inScope) removeThere();
                });
                form.okButton()->click();
            }
            const auto told = set_->port.messages();
            QCOMPARE(told.size(), std::size_t{1});
            QVERIFY2(told[0].text.find(std::string(RecordDeletedText)) != std::string::npos, told[0].text.c_str());
            QCOMPARE(told[0].icon, Icon::Exclamation);
            QCOMPARE(told[0].openTransactions, 0);
            QVERIFY(form.isVisible());
            QCOMPARE(form.editor(ADAWS::WEIGHT)->text().trimmed(), QStringLiteral("41.5"));
            QCOMPARE(weighings(), std::int64_t{0});
            addAnimal();
            form.okButton()->click();
        });
        ctx().GLOBALREQUEST = Request::Insert;
        QCOMPARE(runUpdateForm(ctx(), def, 0, nullptr, {}, nullptr), Response::Completed);
        QCOMPARE(weighings(), std::int64_t{1});
    }

    void aWriteOfTheFormsOwnIsComparedInsideTheScopeItOpens()
    {
        const Response response = [&] {
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                form.activateWindow();
                QTRY_VERIFY(form.isActiveWindow());
                typeInto(form, "Company &Name .:", "Mine");
                set_->port.clear();
                set_->port.answer(Button::Yes);
                {
                    test::SaveBetween between(ctx(), [&] { secondSaves(); });
                    form.okButton()->click();
                    QVERIFY(between.ran());
                }
                const auto told = set_->port.messages();
                QCOMPARE(told.size(), std::size_t{2});
                QCOMPARE(told[0].text, std::string("Write it?"));
                QCOMPARE(told[0].openTransactions, 0);
                QCOMPARE(told[1].caption, ErrorManager::title(Msg::RecordChanged));
                QCOMPARE(told[1].text, changedText() + "\r\rWhat you had typed:\rCompany Name: Mine");
                QVERIFY(form.response() != Response::Completed);
                QCOMPARE(form.editor(GUSAG::COMPNAME)->text(), QStringLiteral("Theirs"));
                QCOMPARE(form.state<OwnState>().reopened, 1);
                QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)), std::string("Theirs"));
                set_->port.answer(Button::Yes);
                typeInto(form, "Contact Person .:", "Smit");
                form.okButton()->click();
            });
            FormDefinition def = agents(true);
            def.write = writeOverStored;
            ctx().GLOBALREQUEST = Request::Change;
            return runUpdateForm(ctx(), def, rowid_, nullptr, {}, nullptr);
        }();
        QCOMPARE(response, Response::Completed);
        const GUSAG::Record now = stored(ctx());
        QCOMPARE(std::string(clip(now.COMPNAME)), std::string("Theirs"));
        QCOMPARE(std::string(clip(now.CONTACTPER)), std::string("Smit"));
    }

    void theChecksOfAWriteOfItsOwnRunAgainInsideItsScope_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::newRow("a refusal in the check's own words") << QStringLiteral("Botha");
        QTest::newRow("a question not asked before") << QStringLiteral("Smit");
    }
    // Agent 2 is Nel's as OK checks; the other station makes it Botha's or
    // Smit's just before the write's scope. Inside the scope the kit runs the
    // checks again on it as stored: nothing is written, what refused is told
    // once the scope has ended, and the next OK checks and asks again.
    void theChecksOfAWriteOfItsOwnRunAgainInsideItsScope()
    {
        QFETCH(QString, theirs);
        auto t = ctx().access<GUSER03A>();
        t->clear();
        t.rec().AGTNUMB = 2;
        t.rec().SEMAGENT = "OTHER";
        t.rec().CONTACTPER = "Nel";
        QCOMPARE(t->insert(), 0);
        const auto secondSetsContact = [&] {
            auto a = second_->access<GUSER03A>();
            a->clear();
            a.rec().AGTNUMB = 2;
            QCOMPARE(a->fetch(GUSAG::AGTNUMBK), 0);
            a.rec().CONTACTPER = theirs.toStdString();
            QCOMPARE(a->update(), 0);
        };
        FormDefinition def = agents(true);
        std::map<ChecksPass, int> passes;
        def.checks = [&passes](UpdateForm& f, ChecksPass pass) {
            ++passes[pass];
            return checkAgentTwo(f, pass);
        };
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            typeInto(form, "Company &Name .:", "Mine");
            set_->port.clear();
            {
                test::SaveBetween between(ctx(), secondSetsContact);
                form.okButton()->click();
                QVERIFY(between.ran());
            }
            QCOMPARE(passes[ChecksPass::BeforeScope], 1);
            QCOMPARE(passes[ChecksPass::InScope], 1);
            QCOMPARE(passes[ChecksPass::Refused], 1);
            QVERIFY(form.response() != Response::Completed);
            QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)), std::string("Ours"));
            const auto told = set_->port.messages();
            QCOMPARE(told.size(), std::size_t{1});
            QCOMPARE(told[0].openTransactions, 0);
            if (theirs == QStringLiteral("Botha")) {
                QCOMPARE(told[0].text, std::string("Agent 2 is Botha's"));
                form.okButton()->click();
                QCOMPARE(set_->port.lastMessage().text, std::string("Agent 2 is Botha's"));
                QCOMPARE(passes[ChecksPass::InScope], 1);
                form.cancelButton()->click();
                return;
            }
            QCOMPARE(told[0].caption, std::string(AskedAnewCaption));
            QCOMPARE(told[0].text, std::string(AskedAnewText) + "\r\rAgent 2 is Smit's: save?");
            set_->port.answer(Button::Yes);
            form.okButton()->click();
            QCOMPARE(set_->port.lastMessage().text, std::string("Agent 2 is Smit's: save?"));
            QCOMPARE(form.response(), Response::Completed);
        });
        ctx().GLOBALREQUEST = Request::Change;
        runUpdateForm(ctx(), def, rowid_, nullptr, {}, nullptr);
        QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)),
                 std::string(theirs == QStringLiteral("Smit") ? "Mine" : "Ours"));
    }

    void aWriteOfItsOwnThatReadsBeforeItsScopeIsCounted_data()
    {
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("counted");
        QTest::newRow("reading inside its scope") << 0 << 0;
        QTest::newRow("reading before its scope") << 1 << 1;
        QTest::newRow("refusing on a read, with no scope") << 2 << 1;
    }
    // A form's own write that reads the stored tables before its write scope
    // decides on records another station may change before the scope: the
    // kit counts it, which fails the test it happens in; its checks belong
    // in the form's checks. What it reads inside the scope is not counted.
    void aWriteOfItsOwnThatReadsBeforeItsScopeIsCounted()
    {
        QFETCH(int, reads);
        QFETCH(int, counted);
        FormDefinition def = agents(true);
        def.write = [reads, write = def.write](UpdateForm& f) {
            const auto agentTwo = [&f] {
                auto t = f.context().access<GUSER03A>();
                t->clear();
                t.rec().AGTNUMB = 2;
                return t->fetch(GUSAG::AGTNUMBK);
            };
            if (reads == 2) {
                agentTwo();
                return int{ErrorCode::Cancelled};
            }
            if (reads == 1) agentTwo();
            WriteScope scope(f.context());
            if (reads == 0) agentTwo();
            const int rc = write(f);
            return rc != 0 ? rc : scope.commit();
        };
        const std::uint64_t before = touchedBeforeWriteScope();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            typeInto(form, "Company &Name .:", "Mine");
            form.okButton()->click();
            if (form.isVisible()) form.cancelButton()->click();
        });
        ctx().GLOBALREQUEST = Request::Change;
        runUpdateForm(ctx(), def, rowid_, nullptr, {}, nullptr);
        QCOMPARE(touchedBeforeWriteScope() - before, std::uint64_t(counted));
        // Tripped on purpose: this test must not fail the suite.
        test::forgiveTouchedBeforeScope();
    }

    void aRefusedWriteOfItsOwnLeavesNoStampInTheForm_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("inScope");
        QTest::newRow("a new record, the write refusing") << true << false;
        QTest::newRow("a change, the write refusing") << false << false;
        QTest::newRow("a change, the checks refusing inside the scope") << false << true;
    }
    // A form's own write stamps the record in the form's buffer with the
    // user and then is refused (a field check of the table, the checks run
    // again inside its scope): nothing is stored, and the form, read again
    // as its rules read it after a field is left, shows the stamp as stored
    // (none for a new record) beside what the user typed.
    void aRefusedWriteOfItsOwnLeavesNoStampInTheForm()
    {
        QFETCH(bool, inserting);
        QFETCH(bool, inScope);
        {
            auto t = ctx().access<GUSER03A>();
            t->clear();
            t.rec().AGTNUMB = 1;
            QCOMPARE(t->fetch(GUSAG::AGTNUMBK), 0);
            t.rec().EMAIL = "nel@stored";
            QCOMPARE(t->update(), 0);
        }
        FormDefinition def = agents(false);
        FormField stamp{GUSAG::EMAIL, QStringLiteral("Last Modified by .:"), QString()};
        stamp.displayOnly = true;
        def.fields.push_back(stamp);
        def.write = [inScope](UpdateForm& f) {
            DataContext& ctx = f.context();
            auto& buffer = *static_cast<GUSAG::Record*>(f.record());
            buffer.EMAIL = "admin";
            if (!inScope) {
                ctx.errors().port().message("Refused", "Warning", Icon::Exclamation, Button::Ok);
                return int{ErrorCode::Cancelled};
            }
            WriteScope scope(ctx);
            return int{ErrorCode::DataError};
        };
        def.checks = [inScope](UpdateForm& f, ChecksPass pass) {
            if (pass == ChecksPass::Refused) f.refresh();
            return !(inScope && pass == ChecksPass::InScope);
        };
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            typeInto(form, "Company &Name .:", "Mine");
            form.okButton()->click();
            QVERIFY(form.isVisible());
            form.refresh();
            QCOMPARE(form.editor(GUSAG::EMAIL)->text(), inserting ? QString() : QStringLiteral("nel@stored"));
            QCOMPARE(form.editor(GUSAG::COMPNAME)->text(), QStringLiteral("Mine"));
            form.cancelButton()->click();
        });
        ctx().GLOBALREQUEST = inserting ? Request::Insert : Request::Change;
        QCOMPARE(runUpdateForm(ctx(), def, inserting ? 0 : rowid_, nullptr, {}, nullptr), Response::Cancelled);
        QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)), std::string("Ours"));
    }

    void theCompareComesBeforeAnyCheckThatReadsTheRecord_data()
    {
        byTheKitAndByAWriteOfItsOwn();
    }
    // The name was typed and left before the other station saved; at OK the
    // other station's save is told as a change, and the form shows it,
    // before the name's check reads the agent as stored and refuses.
    void theCompareComesBeforeAnyCheckThatReadsTheRecord()
    {
        QFETCH(bool, ownWrite);
        FormDefinition def = agents(ownWrite);
        for (FormField& f : def.fields)
            if (f.field.index == GUSAG::COMPNAME.index) f.check = nameKeptByStoredContact;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            typeInto(form, "Company &Name .:", "Mine");
            secondSaves();
            set_->port.clear();
            form.okButton()->click();
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            QCOMPARE(set_->port.lastMessage().caption, ErrorManager::title(Msg::RecordChanged));
            QCOMPARE(form.editor(GUSAG::COMPNAME)->text(), QStringLiteral("Theirs"));
            QCOMPARE(form.editor(GUSAG::CONTACTPER)->text(), QStringLiteral("Botha"));
            form.okButton()->click();
        });
        ctx().GLOBALREQUEST = Request::Change;
        QCOMPARE(runUpdateForm(ctx(), def, rowid_, nullptr, {}, nullptr), Response::Completed);
        QCOMPARE(std::string(clip(stored(ctx()).COMPNAME)), std::string("Theirs"));
    }
};

VLK_QTEST_MAIN(FormStoredTest)
#include "formstored_test.moc"
