// A form with a list on a tab of its own: the purchases a dispensary item's
// form gathers. The list's range follows the form's state, a button's work
// is asked first with the fields stored, the member's own form keeps the
// rows, and the tab is shown only while the form says so.
#include "ui/updateform.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// What the form decides: whose purchases the list shows, and whether it may.
struct ItemState {
    std::uint32_t shownItem = 0;
    bool listed = true;
};

struct Asked {
    Request request = Request::None;
    std::int64_t rowid = -1;
    QString code;
};

FormDefinition itemForm(std::shared_ptr<Asked> asked, std::shared_ptr<bool> refuse)
{
    FormDefinition def;
    def.member.table = &GUSER02B::decl();
    def.member.procedure = "UpdDispensaryItems";
    def.fields = {{GUDID::DPENCODE, QStringLiteral("Dispensary Item Code .:"), QString()}};
    def.read = [](UpdateForm& f) {
        f.state<ItemState>().shownItem = static_cast<GUDID::Record*>(f.record())->DPENNUMB;
    };
    auto member = std::make_shared<BrowseMember>();
    member->table = &GUSER02C::decl();
    member->procedure = "UpdDispensaryItems";
    member->format = "60L(2)|M~Date~@d06B@25R(2)|M~No~@n6@";
    member->queue = {GUDIP::PURDATE, GUDIP::NUMBPACK, GUDIP::DPENNUMB};
    member->orders = {BrowseOrder{QString(), GUDIP::DPENNUMBPURDATEDK}};
    // The member's own form: a purchase of the item the form shows.
    member->runForm = [](DataContext& ctx, Request request, std::int64_t, std::int64_t* written, QWidget* parent) {
        if (request != Request::Insert) return Response::Cancelled;
        auto& form = *dynamic_cast<UpdateForm*>(parent);
        auto p = ctx.access<GUSER02C>();
        p->clear();
        p.rec().DPENNUMB = form.state<ItemState>().shownItem;
        p.rec().PURDATE = Date::fromYmd(2024, 5, 1);
        p.rec().NUMBPACK = 7;
        if (p->insert() != 0) return Response::Cancelled;
        *written = p->currentRowid();
        return Response::Completed;
    };
    FormList list;
    list.member = member;
    list.tab = QStringLiteral("Purchases");
    list.range = [](UpdateForm& f) {
        return std::vector<BrowseCondition>{
            BrowseCondition(GUDIP::DPENNUMB, Compare::Equal, SqlValue(std::int64_t{f.state<ItemState>().shownItem}))};
    };
    list.mayRun = [asked, refuse](UpdateForm& f, Request request, std::int64_t rowid) {
        *asked = {request, rowid, QString::fromStdString(static_cast<GUDID::Record*>(f.record())->DPENCODE)};
        return !*refuse;
    };
    list.shown = [](UpdateForm& f) { return f.state<ItemState>().listed; };
    def.lists = {list};
    return def;
}

}  // namespace

class FormListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    std::int64_t addItem(std::uint32_t number, const char* code)
    {
        auto i = ctx().access<GUSER02B>();
        i->clear();
        i.rec().DPENNUMB = number;
        i.rec().DPENCODE = code;
        if (i->insert() != 0) qFatal("item");
        return i->currentRowid();
    }
    void addPurchase(std::uint32_t item, int day)
    {
        auto p = ctx().access<GUSER02C>();
        p->clear();
        p.rec().DPENNUMB = item;
        p.rec().PURDATE = Date::fromYmd(2024, 1, day);
        p.rec().NUMBPACK = 1;
        if (p->insert() != 0) qFatal("purchase");
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("formlists"); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // A list on a page not shown as the form opens has the room its columns
    // want from the start: the form does not grow as the user first turns
    // to it, and the list's columns stand whole there.
    void theFormOpensWideEnoughForTheListOfAPageNotShown()
    {
        const std::int64_t item = addItem(1, "PEN");
        addPurchase(1, 3);
        FormDefinition def = itemForm(std::make_shared<Asked>(), std::make_shared<bool>(false));
        auto wide = std::make_shared<BrowseMember>(*def.lists[0].member);
        wide->format = "130L(2)|M~Date~@d06B@130R(2)|M~No~@n6@";
        def.lists[0].member = wide;
        UpdateForm form(ctx(), std::move(def), Request::Change, item, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(20);
        QCOMPARE(form.tabs()->currentIndex(), 0);
        const QSize opened = form.size();
        BrowseView& list = form.list(0).browse();
        form.tabs()->setCurrentIndex(1);
        QTest::qWait(20);
        QCOMPARE(form.size(), opened);
        QVERIFY2(list.table()->width() >= list.columnsWanted(),
                 qPrintable(QStringLiteral("%1 < %2").arg(list.table()->width()).arg(list.columnsWanted())));
    }

    void theListFollowsTheFormAndRunsTheMembersForm()
    {
        const std::int64_t item = addItem(1, "PEN");
        addItem(2, "OXY");
        addPurchase(1, 3);
        addPurchase(1, 9);
        addPurchase(2, 4);
        auto asked = std::make_shared<Asked>();
        auto refuse = std::make_shared<bool>(true);
        UpdateForm form(ctx(), itemForm(asked, refuse), Request::Change, item, nullptr);
        form.show();
        ListPane& list = form.list(0);
        QCOMPARE(list.model().rowCount(), 2);
        QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Purchases"));

        // Asked first, with what the fields hold and the highlighted row; refused, nothing runs.
        test::typeInto(form.editor(GUDID::DPENCODE), QStringLiteral("PENS"));
        QCOMPARE(list.run(Request::Insert), Response::Cancelled);
        QCOMPARE(asked->request, Request::Insert);
        QCOMPARE(asked->code, QStringLiteral("PENS"));
        QCOMPARE(asked->rowid, list.browse().currentRowid());
        QCOMPARE(list.model().rowCount(), 2);

        *refuse = false;
        QCOMPARE(list.run(Request::Insert), Response::Completed);
        QCOMPARE(list.model().rowCount(), 3);
        // The newest purchase is the one just added, and it is highlighted.
        QCOMPARE(std::get<std::int64_t>(list.model().value(list.browse().currentRow(), GUDIP::NUMBPACK)), 7);

        // The range follows the state; the tab goes while the form wants it gone.
        form.state<ItemState>().shownItem = 2;
        form.state<ItemState>().listed = false;
        form.refresh();
        QCOMPARE(list.model().rowCount(), 1);
        QVERIFY(!form.tabs()->isTabVisible(1));
    }
};

VLK_QTEST_MAIN(FormListsTest)
#include "formlists_test.moc"
