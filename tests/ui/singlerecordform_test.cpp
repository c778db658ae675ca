// Single-record forms opened as the frame opens them: the user's level comes
// from the frame, and only a form with the level test makes Cancel the
// default below the supervisor's level.
#include "ui/singlerecordform.h"

#include "dictionary/generated/GDATA05A.h"
#include "runtime/accesscontrol.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/procedureregistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

FormDefinition settingsForm(bool levelTest)
{
    FormDefinition def;
    def.member.table = &GDATA05A::decl();
    def.member.procedure = "UpdSettings";
    def.changeCaption = QStringLiteral("Update the Settings");
    // The flag alone separates the two kinds of form under test; table, caption and field are the
    // same.
    def.singleRecord = levelTest;
    def.fields = {{GDLSS::PRTWIDTH, QStringLiteral("Width .:"), QString()}};
    return def;
}

// The first record, added when there is none.
std::optional<std::int64_t> firstRecord(DataContext& ctx)
{
    TableManager& t = ctx.manager(GDATA05A::decl());
    t.setPhysicalOrder();
    // A result other than 0 is taken as no record: a cleared one is inserted and its row id
    // returned. If the insert fails too, the caller gets nullopt instead of a row.
    if (t.next() == 0) return t.currentRowid();
    t.clear();
    if (t.insert() != 0) return std::nullopt;
    return t.currentRowid();
}

// The settings on two tabs, the second guarded by its own entry, with a
// Defaults button guarded by another.
FormDefinition tabbedSettingsForm()
{
    FormDefinition def = settingsForm(true);
    def.member.rights.window = def.member.procedure;
    // The order here gives the places in a rights string such as 1011: the second digit is for the
    // Sizes Tab, the third for the Default Button.
    def.member.rights.controlList = paddedControlList({"Access", "Sizes Tab", "Default Button", "Ok Button"});
    def.member.rights.entries.ok = "Ok Button";
    // The list is replaced as a whole, so the tabs can be set only after this, by position.
    def.fields = {{GDLSS::PRTWIDTH, QStringLiteral("Width .:"), QString()},
                  {GDLSS::UDRHEIGHT, QStringLiteral("Height .:"), QString()}};
    def.fields[0].tab = QStringLiteral("Print");
    def.fields[1].tab = QStringLiteral("Sizes");
    // Only Sizes is tied to an entry; the Print tab has none and stays open to every user in these
    // tests.
    def.tabRights = {{QStringLiteral("Sizes"), "Sizes Tab"}};
    DefaultsButton defaults;
    defaults.question = "Reset the settings?";
    defaults.rightsEntry = "Default Button";
    // This only fills the record in memory; the form does the writing once the question is
    // answered Yes.
    defaults.fill = [](UpdateForm& form) {
        auto& r = *static_cast<GDLSS::Record*>(form.record());
        r.PRTWIDTH = 80;
        r.UDRHEIGHT = 60;
    };
    def.defaults = std::move(defaults);
    return def;
}

// Reads the first record through an access of its own, so that a test compares with the table and
// not with the form's fields. The result of next is not looked at, so a record must exist: call it
// after a form has been opened with firstRecord, which adds one when needed.
GDLSS::Record stored(DataContext& ctx)
{
    auto t = ctx.access<GDATA05A>();
    t->setPhysicalOrder();
    t->next();
    return t.rec();
}

}  // namespace

class SingleRecordFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

private slots:
    // Qt Test runs this before every data row as well, so no row sees the settings another one
    // wrote.
    void init() { set_ = std::make_unique<test::QtDataSet>("singlerecord"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    void theDefaultButtonFollowsTheFramesUser_data()
    {
        QTest::addColumn<bool>("levelTest");
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<bool>("okIsDefault");
        // OK is the default unless the form has the level test and the user is below supervisor,
        // so only the second row expects Cancel.
        QTest::newRow("level test, supervisor") << true << true << true;
        QTest::newRow("level test, clerk") << true << false << false;
        QTest::newRow("no level test, clerk") << false << false << true;
    }
    void theDefaultButtonFollowsTheFramesUser()
    {
        QFETCH(bool, levelTest);
        QFETCH(bool, supervisor);
        QFETCH(bool, okIsDefault);
        auto access = test::ownerAndClerk(set_->ctx->db());
        // The supervisor row keeps the user that ownerAndClerk leaves in place; only the clerk has
        // to log in.
        if (!supervisor) QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        test::QtProcedureHost host(*set_);
        // The host gets a plain pointer while the test keeps ownership. Access is declared first,
        // so it is destroyed after the host and the window.
        host.access = access.get();
        ProcedureRegistry registry;
        // The flag is captured by value, and the definition is built when the lambda is called,
        // not at registration.
        registerSingleRecordForm(registry, QStringLiteral("UpdSettings"), [levelTest] { return settingsForm(levelTest); },
                                 firstRecord);
        const auto* factory = registry.window(QStringLiteral("UpdSettings"));
        QVERIFY(factory);
        std::unique_ptr<QWidget> window((*factory)(host, QString()));
        auto* form = dynamic_cast<UpdateForm*>(window.get());
        QVERIFY(form);
        // The request is Change whether firstRecord found the record or had just added it.
        QCOMPARE(form->request(), Request::Change);
        QCOMPARE(form->okButton()->isDefault(), okIsDefault);
        QCOMPARE(form->cancelButton()->isDefault(), !okIsDefault);

        // The record is the form's own: a change is written back.
        form->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("99"));
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        auto t = set_->ctx->access<GDATA05A>();
        t->setPhysicalOrder();
        QCOMPARE(t->next(), 0);
        // The braces refuse a narrowing conversion, so this compiles only while the column's type
        // fits an int.
        QCOMPARE(int{t.rec().PRTWIDTH}, 99);
    }

    // Defaults asks first, No the default and answered No writes nothing;
    // Yes writes the default record at once, whatever was typed, and the form
    // stays open on it (a later OK is no change made by another).
    void defaultsAreWrittenAtOnceAfterTheQuestion()
    {
        test::QtProcedureHost host(*set_);
        std::unique_ptr<QWidget> window(openSingleRecordForm(host, tabbedSettingsForm(), firstRecord));
        auto* form = dynamic_cast<UpdateForm*>(window.get());
        QVERIFY(form && form->defaultsButton());
        // The starting width is read, not assumed, as the test has not set it.
        const int before = stored(*set_->ctx).PRTWIDTH;
        form->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("12"));
        // The answer is set before the click because click runs the whole handler, question
        // included, before it returns.
        set_->port.answer(Button::No);
        form->defaultsButton()->click();
        QCOMPARE(set_->port.lastMessage().text, std::string("Reset the settings?"));
        QCOMPARE(set_->port.lastMessage().caption, std::string("Question"));
        QCOMPARE(set_->port.lastMessage().defaultButton, static_cast<unsigned>(Button::No));
        QCOMPARE(int{stored(*set_->ctx).PRTWIDTH}, before);
        // No leaves the typed 12 in the entry as well as the old width in the table.
        QCOMPARE(form->editor(GDLSS::PRTWIDTH)->text(), QStringLiteral("12"));

        set_->port.answer(Button::Yes);
        form->defaultsButton()->click();
        // Both values come from fill and are in the table without any OK; the typed 12 is gone
        // from the record and from the entry.
        QCOMPARE(int{stored(*set_->ctx).PRTWIDTH}, 80);
        QCOMPARE(int{stored(*set_->ctx).UDRHEIGHT}, 60);
        QCOMPARE(form->editor(GDLSS::PRTWIDTH)->text(), QStringLiteral("80"));

        form->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("90"));
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        QCOMPARE(int{stored(*set_->ctx).PRTWIDTH}, 90);
    }

    // A refused tab is read-only and a refused Defaults is gone; granted,
    // both are there, and OK writes either way.
    void rightsEntriesGuardTabsAndDefaults_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("tabAllowed");
        QTest::addColumn<bool>("defaultsAllowed");
        QTest::newRow("everything") << QStringLiteral("1111") << true << true;
        // The second digit is 0, which refuses the Sizes Tab alone; in the next row the third
        // digit refuses the Default Button.
        QTest::newRow("no sizes tab") << QStringLiteral("1011") << false << true;
        QTest::newRow("no defaults") << QStringLiteral("1101") << true << false;
    }
    void rightsEntriesGuardTabsAndDefaults()
    {
        QFETCH(QString, rights);
        QFETCH(bool, tabAllowed);
        QFETCH(bool, defaultsAllowed);
        auto access = test::ownerAndClerk(set_->ctx->db());
        // The rights are set before the clerk logs in, and the form is opened after both, so it is
        // built for the clerk with these rights.
        QCOMPARE(access->setRights("UpdSettings", "CLERK", rights.toStdString()), AccessResult::Ok);
        QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        test::QtProcedureHost host(*set_);
        host.access = access.get();
        std::unique_ptr<QWidget> window(openSingleRecordForm(host, tabbedSettingsForm(), firstRecord));
        auto* form = dynamic_cast<UpdateForm*>(window.get());
        QVERIFY(form);
        // A refused tab keeps its place and its text, so index 1 is Sizes in every row.
        QCOMPARE(form->tabs()->tabText(1), QStringLiteral("Sizes"));
        QCOMPARE(form->tabs()->widget(1)->isEnabled(), tabAllowed);
        QCOMPARE(form->editor(GDLSS::UDRHEIGHT)->isReadOnly(), !tabAllowed);
        QVERIFY(form->tabs()->widget(0)->isEnabled());
        // The window is never shown, so isVisible would be false in every row. isHidden tells a
        // button hidden on purpose from one merely waiting for its parent.
        QCOMPARE(form->defaultsButton()->isHidden(), !defaultsAllowed);
        QCOMPARE(form->defaultsButton()->isEnabled(), defaultsAllowed);

        // Width sits on the unguarded tab, so it can be changed and written in all three rows.
        form->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("33"));
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        QCOMPARE(int{stored(*set_->ctx).PRTWIDTH}, 33);
    }

    // The step after the write sees the written record; refusing, it keeps
    // the form open with the record written, and a second OK writes again.
    void theStepAfterTheWriteMayKeepTheFormOpen()
    {
        test::QtProcedureHost host(*set_);
        FormDefinition def = settingsForm(false);
        std::vector<int> seen;
        // The step holds a reference to seen, which is declared before the window and so outlives
        // the form. It returns false only while the stored width is 5.
        def.afterWrite = [&seen, this](UpdateForm& form) {
            seen.push_back(int{static_cast<GDLSS::Record*>(form.record())->PRTWIDTH});
            return int{stored(*set_->ctx).PRTWIDTH} != 5;
        };
        std::unique_ptr<QWidget> window(openSingleRecordForm(host, std::move(def), firstRecord));
        auto* form = dynamic_cast<UpdateForm*>(window.get());
        QVERIFY(form);
        // A definition without defaults gives no button at all, where a refused one is present but
        // hidden.
        QVERIFY(!form->defaultsButton());
        form->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("5"));
        form->okButton()->click();
        // The response stays Cancelled although 5 is already in the table: it turns to Completed
        // only when the step agrees, as it does for 6.
        QCOMPARE(form->response(), Response::Cancelled);
        QCOMPARE(int{stored(*set_->ctx).PRTWIDTH}, 5);
        form->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("6"));
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        // One entry for each OK: the step ran after both writes and saw the new width each time.
        QCOMPARE(seen, (std::vector<int>{5, 6}));
        QCOMPARE(int{stored(*set_->ctx).PRTWIDTH}, 6);
    }
};

VLK_QTEST_MAIN(SingleRecordFormTest)
#include "singlerecordform_test.moc"
