// Memo fields of the form kit on a real data set: the update form's
// multi-line boxes (typed, stored cut to the memo's size, read back, read-only
// on a view, empty for the next record of a batch, the other user's text
// after a refused change, the history key), the boxes under a browse's list
// and the address block of a company's record.
#include "ui/updateform.h"

#include "dictionary/generated/GUSER03A.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QtTest>

#include <memory>
#include <string>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// A company with its postal address (255 characters, restored by the
// history key) and remarks (1024, not restored) on a tab of their own.
FormDefinition companies()
{
    FormDefinition def;
    def.member.table = &GUSER03A::decl();
    def.member.procedure = "UpdSemenSupplierAgent";
    def.member.numberAlias = &GUSAGT99::decl();
    def.member.numberKey = GUSAGZ::AGTNUMBK;
    def.member.numberField = GUSAG::AGTNUMB;
    def.insertCaption = QStringLiteral("Add a new Semen Supplier/Agent");
    def.changeCaption = QStringLiteral("Edit the Semen Supplier/Agent");
    def.batchInsert = true;
    FormField code{GUSAG::SEMAGENT, QStringLiteral("Semen Agent .:"), QString()};
    code.history = true;
    def.fields = {code, {GUSAG::COMPNAME, QStringLiteral("Company Name .:"), QString()}};
    def.memos = {{GUSAG::PosAddr, QStringLiteral("Postal Address .:"), QStringLiteral("Postal Address"), {}, true},
                 {GUSAG::Remarks, QStringLiteral("Remarks .:"), QStringLiteral("Any remarks"), {}, false}};
    def.memoTab = QStringLiteral("Address && Remarks");
    return def;
}

// The agents' list over `def`'s form and memos.
BrowseMember agentList(BrowseMember def)
{
    def.table = &GUSER03A::decl();
    def.procedure = "BrwSemenSupplierAgent";
    def.caption = QStringLiteral("Browse Semen Supplier/Agent Records");
    def.format = "35L(2)|M~Agent~@s6@120L(2)|M~Company Name~@s45@";
    def.queue = {GUSAG::SEMAGENT, GUSAG::COMPNAME, GUSAG::AGTNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Semen Agent"), GUSAG::SEMAGENTK}};
    return def;
}

void pressHistoryKey(QWidget* target)
{
    QTest::keyClick(target, Qt::Key_Apostrophe, Qt::ControlModifier);
}

}  // namespace

class MemoFieldsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    std::int64_t rowidOf(const char* code)
    {
        auto t = ctx().access<GUSER03A>();
        t->clear();
        t.rec().SEMAGENT = code;
        return t->fetch(GUSAG::SEMAGENTK) == 0 ? t->currentRowid() : 0;
    }

    GUSAG::Record stored(const char* code)
    {
        auto t = ctx().access<GUSER03A>();
        t->clear();
        t.rec().SEMAGENT = code;
        if (t->fetch(GUSAG::SEMAGENTK) != 0) return {};
        return t.rec();
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("memofields"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // A batch insert stores each record's memos (lines and accents kept,
    // one longer than its memo refused with why, never stored cut), starts
    // the next record empty, and the history key brings back the last
    // written memo where the definition asks for it only.
    void insertedMemosAreStoredAndTheNextRecordStartsEmpty()
    {
        const QString address = QStringLiteral("PO Box 12\nSteenbokpan 0612\nRépublique");
        const QString longRemarks = QString(1025, QLatin1Char('x'));
        {
            UpdateForm form(ctx(), companies(), Request::Insert, 0, nullptr);
            QCOMPARE(form.tabs()->count(), 2);
            QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Address && Remarks"));
            QPlainTextEdit* postal = form.memoEditor(GUSAG::PosAddr);
            QPlainTextEdit* remarks = form.memoEditor(GUSAG::Remarks);
            QVERIFY(postal && remarks);
            QVERIFY(form.tabs()->widget(1)->isAncestorOf(postal));
            QCOMPARE(remarks->toolTip(), QStringLiteral("Any remarks"));

            form.editor(GUSAG::SEMAGENT)->setText(QStringLiteral("A1"));
            postal->setPlainText(address);
            remarks->setPlainText(longRemarks);
            form.show();
            form.tabs()->setCurrentIndex(0);
            form.okButton()->click();
            QCOMPARE(form.added(), 0);
            QCOMPARE(set_->port.lastMessage().text,
                     std::string("Remarks holds at most 1024 characters, and this one has 1025: nothing was stored"));
            QCOMPARE(set_->port.lastMessage().caption, std::string("Warning"));
            QCOMPARE(form.tabs()->currentIndex(), 1);
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(remarks));
            QCOMPARE(remarks->toPlainText(), longRemarks);
            QCOMPARE(rowidOf("A1"), std::int64_t{0});
            remarks->setPlainText(QString(1024, QLatin1Char('x')));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            QVERIFY(postal->toPlainText().isEmpty());
            QVERIFY(remarks->toPlainText().isEmpty());

            pressHistoryKey(postal);
            pressHistoryKey(remarks);
            QCOMPARE(postal->toPlainText(), address);
            QVERIFY(remarks->toPlainText().isEmpty());
            form.editor(GUSAG::SEMAGENT)->setText(QStringLiteral("A2"));
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            QVERIFY(test::screenshot(form, "memo-form.png"));
            form.cancelButton()->click();
        }
        QCOMPARE(QString::fromStdString(stored("A1").PosAddr), address);
        QCOMPARE(stored("A1").Remarks, std::string(1024, 'x'));
        QCOMPARE(QString::fromStdString(stored("A2").PosAddr), address);
        QVERIFY(stored("A2").Remarks.empty());
    }

    // A record of a batch saved from its memos' tab: the next one opens on
    // the first tab with its first field to type in, so that what the user
    // types next goes where it can be seen.
    void theNextRecordOfABatchStartsOnTheFirstTab()
    {
        UpdateForm form(ctx(), companies(), Request::Insert, 0, nullptr);
        form.show();
        form.editor(GUSAG::SEMAGENT)->setText(QStringLiteral("B1"));
        form.tabs()->setCurrentIndex(1);
        form.memoEditor(GUSAG::PosAddr)->setFocus();
        form.memoEditor(GUSAG::PosAddr)->setPlainText(QStringLiteral("Addr B"));
        form.okButton()->click();
        QCOMPARE(form.added(), 1);
        QCOMPARE(form.tabs()->currentIndex(), 0);
        QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.editor(GUSAG::SEMAGENT)));
        QVERIFY(form.editor(GUSAG::SEMAGENT)->isVisible());
        form.cancelButton()->click();
        QCOMPARE(QString::fromStdString(stored("B1").PosAddr), QStringLiteral("Addr B"));
    }

    // A change shows and rewrites the stored memo; a view shows it read-only
    // and leaves it alone; a change refused because another user saved
    // meanwhile shows that user's text.
    void changeViewAndAnotherUsersChange()
    {
        {
            UpdateForm form(ctx(), companies(), Request::Insert, 0, nullptr);
            form.editor(GUSAG::SEMAGENT)->setText(QStringLiteral("B1"));
            form.memoEditor(GUSAG::Remarks)->setPlainText(QStringLiteral("Pays on time"));
            form.okButton()->click();
            form.cancelButton()->click();
        }
        const std::int64_t rowid = rowidOf("B1");
        {
            UpdateForm form(ctx(), companies(), Request::View, rowid, nullptr);
            QPlainTextEdit* remarks = form.memoEditor(GUSAG::Remarks);
            QCOMPARE(remarks->toPlainText(), QStringLiteral("Pays on time"));
            QVERIFY(remarks->isReadOnly());
            QVERIFY(form.memoEditor(GUSAG::PosAddr)->isReadOnly());
            form.okButton()->click();
        }
        {
            UpdateForm form(ctx(), companies(), Request::Change, rowid, nullptr);
            QCOMPARE(form.memoEditor(GUSAG::Remarks)->toPlainText(), QStringLiteral("Pays on time"));
            QVERIFY(!form.memoEditor(GUSAG::Remarks)->isReadOnly());
            form.memoEditor(GUSAG::Remarks)->setPlainText(QStringLiteral("Pays late"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        }
        QCOMPARE(stored("B1").Remarks, std::string("Pays late"));

        UpdateForm form(ctx(), companies(), Request::Change, rowid, nullptr);
        DataContext other(*set_->db, set_->errors);
        {
            auto theirs = other.access<GUSER03A>();
            QCOMPARE(theirs->fetchRowid(rowid), 0);
            theirs.rec().Remarks = "Theirs";
            QCOMPARE(theirs->update(), 0);
        }
        form.memoEditor(GUSAG::Remarks)->setPlainText(QStringLiteral("Mine"));
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Cancelled);
        QCOMPARE(set_->port.lastMessage().caption, std::string("Record Changed"));
        QCOMPARE(form.memoEditor(GUSAG::Remarks)->toPlainText(), QStringLiteral("Theirs"));
        QCOMPARE(stored("B1").Remarks, std::string("Theirs"));
    }

    // The address block of a company's record: telephone, cell, fax and
    // e-mail after the member's own fields, each brought back by the history
    // key; the postal address and remarks on their own tab, with the history
    // the member asks for, and under the browse's list with the list's tip.
    void theAddressBlockOfACompany()
    {
        BrowseMember def;
        def.form = companies();
        def.form.memos.clear();
        addressBlock(def,
                     {GUSAG::TELNUMBER, GUSAG::CELLNUMBER, GUSAG::FAXNUMBER, GUSAG::EMAIL, GUSAG::PosAddr,
                      GUSAG::Remarks},
                     QStringLiteral("Any remarks"), false, QStringLiteral("The highlighted agent's remarks"));
        QCOMPARE(def.memos.size(), std::size_t{2});
        QCOMPARE(def.memos[1].tip, QStringLiteral("The highlighted agent's remarks"));

        UpdateForm form(ctx(), def.form, Request::Insert, 0, nullptr);
        QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Address && Remarks"));
        QVERIFY(form.tabs()->widget(1)->isAncestorOf(form.memoEditor(GUSAG::PosAddr)));
        QCOMPARE(form.memoEditor(GUSAG::Remarks)->toolTip(), QStringLiteral("Any remarks"));
        const std::pair<FieldId, const char*> kept[] = {{GUSAG::TELNUMBER, "Telephone Number .:"},
                                                         {GUSAG::CELLNUMBER, "Cell Number .:"},
                                                         {GUSAG::FAXNUMBER, "Fax Number .:"},
                                                         {GUSAG::EMAIL, "E-Mail Address .:"}};
        form.editor(GUSAG::SEMAGENT)->setText(QStringLiteral("D1"));
        for (const auto& [field, label] : kept) {
            QCOMPARE(form.editor(QString::fromUtf8(label)), form.editor(field));
            form.editor(field)->setText(QString::fromUtf8(label).left(8));
        }
        form.memoEditor(GUSAG::PosAddr)->setPlainText(QStringLiteral("PO Box 1"));
        form.okButton()->click();
        QCOMPARE(form.added(), 1);

        form.show();
        for (const auto& [field, label] : kept) {
            QVERIFY(form.editor(field)->text().isEmpty());
            pressHistoryKey(form.editor(field));
            QCOMPARE(form.editor(field)->text(), QString::fromUtf8(label).left(8));
        }
        pressHistoryKey(form.memoEditor(GUSAG::PosAddr));
        QVERIFY(form.memoEditor(GUSAG::PosAddr)->toPlainText().isEmpty());
        form.cancelButton()->click();

        // Under the list an address of five lines shows whole, the remarks in two lines at the least.
        auto t = ctx().access<GUSER03A>();
        t->clear();
        t.rec().SEMAGENT = "D1";
        QCOMPARE(t->fetch(GUSAG::SEMAGENTK), 0);
        t.rec().PosAddr = "PO Box 1\nRietfontein\nBeaufort-Wes\nWes-Kaap\n6970";
        QCOMPARE(t->update(), 0);
        MaintenanceBrowse browse(ctx(), agentList(def), nullptr, {});
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QPlainTextEdit* address = browse.memoBox(GUSAG::PosAddr);
        QVERIFY(address);
        QCOMPARE(address->document()->blockCount(), 5);
        QVERIFY(address->minimumHeight() >= 5 * address->fontMetrics().lineSpacing());
        QTRY_COMPARE(address->verticalScrollBar()->maximum(), 0);
        QVERIFY(browse.memoBox(GUSAG::Remarks)->minimumHeight() >= 2 * address->fontMetrics().lineSpacing());
    }

    // A memo naming a tab goes there, beside the fields that name it.
    void aMemoOnANamedTab()
    {
        FormDefinition def = companies();
        def.memos.resize(1);
        def.memos[0].tab = QStringLiteral("General");
        def.fields[0].tab = QStringLiteral("General");
        def.fields[1].tab = QStringLiteral("General");
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        QCOMPARE(form.tabs()->count(), 1);
        QVERIFY(form.tabs()->widget(0)->isAncestorOf(form.memoEditor(GUSAG::PosAddr)));
        QCOMPARE(form.memoEditor(GUSAG::Remarks), nullptr);
    }

    // Memos on a tab the rights refuse are read-only; the right granted
    // while the form is open, they are editable once it is active again.
    void aMemoOnARefusedTabIsEditableOnceGranted()
    {
        FormDefinition def = companies();
        def.memoTab = QStringLiteral("Remarks");
        def.member.rights.window = def.member.procedure;
        def.member.rights.controlList = paddedControlList({"Access", "Remarks Tab"});
        def.tabRights = {{QStringLiteral("Remarks"), "Remarks Tab"}};
        auto access = test::ownerAndClerk(ctx().db());
        QCOMPARE(access->setRights("UpdSemenSupplierAgent", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        UpdateForm form(ctx(), def, Request::Insert, 0, access.get());
        QWidget other;
        const auto activate = [](QWidget& window) {
            window.show();
            QApplication::setActiveWindow(&window);
            return QTest::qWaitForWindowActive(&window);
        };
        QVERIFY(activate(form));
        QVERIFY(form.memoEditor(GUSAG::Remarks)->isReadOnly());
        // The owner grants it from another session.
        AccessOptions options;
        options.opsLimit = 1;
        options.memLimit = 8192;
        AccessControl owner(ctx().db(), "BOSS", options);
        QCOMPARE(owner.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(owner.setRights("UpdSemenSupplierAgent", "CLERK", "11"), AccessResult::Ok);
        QVERIFY(activate(other));
        QVERIFY(activate(form));
        QVERIFY(!form.memoEditor(GUSAG::Remarks)->isReadOnly());
        QVERIFY(!form.memoEditor(GUSAG::PosAddr)->isReadOnly());
    }

    // The boxes under a browse's list show the highlighted record's memos
    // as stored: they follow the highlight, a change written through the
    // form, and are empty when the list is.
    void theBrowseShowsTheHighlightedRecordsMemos()
    {
        for (const auto& [code, remarks] : {std::pair{"C1", "First"}, std::pair{"C2", "Second"}}) {
            auto t = ctx().access<GUSER03A>();
            t->clear();
            t.rec().AGTNUMB = code[1] == '1' ? 1 : 2;
            t.rec().SEMAGENT = code;
            t.rec().Remarks = remarks;
            QCOMPARE(t->insert(), 0);
        }
        BrowseMember def = agentList({});
        def.form = companies();
        def.memos = {{GUSAG::Remarks, QStringLiteral("Remarks .:"), QStringLiteral("Any remarks")}};
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        QPlainTextEdit* box = browse.memoBox(GUSAG::Remarks);
        QVERIFY(box);
        QCOMPARE(browse.memoBox(GUSAG::PosAddr), nullptr);
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        // However small its window, the box keeps two lines in sight.
        QVERIFY(box->minimumHeight() >= 2 * box->fontMetrics().lineSpacing());
        QCOMPARE(box->toPlainText(), QStringLiteral("First"));

        browse.browse().setCurrentRow(1);
        QCOMPARE(box->toPlainText(), QStringLiteral("Second"));

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.memoEditor(GUSAG::Remarks)->setPlainText(QStringLiteral("Second, changed"));
            form.okButton()->click();
        });
        QCOMPARE(browse.run(Request::Change), Response::Completed);
        QCOMPARE(box->toPlainText(), QStringLiteral("Second, changed"));
        QVERIFY(test::screenshot(browse, "memo-browse.png"));

        set_->port.answer(Button::Yes);
        QCOMPARE(browse.run(Request::Delete), Response::Completed);
        browse.browse().setCurrentRow(0);
        set_->port.answer(Button::Yes);
        QCOMPARE(browse.run(Request::Delete), Response::Completed);
        QCOMPARE(browse.model().rowCount(), 0);
        QVERIFY(box->toPlainText().isEmpty());
    }

    // Memos that name a tab stand on a sheet under the others, and the
    // member turns the sheet to the page its highlighted record calls for.
    void theBrowsesMemosOnTabsTurnToTheRecordsPage()
    {
        for (const auto& [number, code] : {std::pair{1, "C1"}, std::pair{2, "ORDER"}, std::pair{3, "C3"}}) {
            auto t = ctx().access<GUSER03A>();
            t->clear();
            t.rec().AGTNUMB = static_cast<std::uint16_t>(number);
            t.rec().SEMAGENT = code;
            t.rec().Remarks = std::string("Remarks of ") + code;
            t.rec().PosAddr = std::string("Address of ") + code;
            QCOMPARE(t->insert(), 0);
        }
        BrowseMember def = agentList({});
        def.form = companies();
        def.updates = false;
        def.memos = {{GUSAG::Remarks, QStringLiteral("Remarks .:"), QString(), QStringLiteral("Remarks")},
                     {GUSAG::PosAddr, QStringLiteral("Postal Address .:"), QString(), QStringLiteral("Address")}};
        def.memoSheet = true;
        def.memoPage = [](const void* record) {
            const auto& r = *static_cast<const GUSAG::Record*>(record);
            return clip(r.SEMAGENT) == "ORDER" ? QStringLiteral("Address") : QStringLiteral("Remarks");
        };
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        QTabWidget* sheet = browse.memoSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->count(), 2);
        QCOMPARE(sheet->tabText(0), QStringLiteral("Remarks"));
        QCOMPARE(sheet->tabText(1), QStringLiteral("Address"));
        QCOMPARE(sheet->currentIndex(), 0);
        QCOMPARE(browse.memoBox(GUSAG::PosAddr)->toPlainText(), QStringLiteral("Address of C1"));

        browse.browse().setCurrentRow(1);   // C3
        QCOMPARE(sheet->currentIndex(), 0);
        browse.browse().setCurrentRow(2);   // ORDER
        QCOMPARE(sheet->currentIndex(), 1);
        QCOMPARE(browse.memoBox(GUSAG::Remarks)->toPlainText(), QStringLiteral("Remarks of ORDER"));
        browse.browse().setCurrentRow(0);
        QCOMPARE(sheet->currentIndex(), 0);
    }
};

VLK_QTEST_MAIN(MemoFieldsTest)
#include "memofields_test.moc"
