// A browse of two lists on a real data set: the dispensary items, and under
// them the purchases of the highlighted item, each list with its own buttons,
// form and rights entries, and labels the member computes.
#include "ui/maintenancebrowse.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA08A.h"
#include "dictionary/generated/GDATA08B.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "runtime/accesscontrol.h"
#include "runtime/picture.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/updateform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// Names the window in both lists' procedure, in both forms' rights, and in the setRights call of
// the rights test. The three must agree, or the clerk's flags would be stored under a window the
// browse does not ask about.
const std::string kItemsWindow = "BrwDispensaryItems";

// The purchases of the item in the main buffer, one value per purchase.
template <class F>
int overPurchases(DataContext& ctx, const void* item, F add)
{
    // With no item at hand the total is 0, so both labels still have a number to show.
    if (!item) return 0;
    // The cast holds only for a GUDID record. The purchases' own label passes its argument here
    // too, so that callback must also receive the item the list follows, not a purchase.
    const auto number = static_cast<const GUDID::Record*>(item)->DPENNUMB;
    TableManager& purchases = ctx.manager(GUSER02C::decl());
    // Only the item number is given, the first part of the key, so purchases of every date match.
    const auto rows = purchases.rowidsWhere(GUDIP::DPENNUMBPURDATEK.index, {SqlValue(std::int64_t{number})});
    int total = 0;
    // A failed lookup counts as no purchases, and a row that cannot be fetched is skipped. Each
    // fetch replaces the record in the manager, so add has to take its value before it returns.
    // For item 1 the packages are 2 and 5: adding 1 per row gives 2, adding NUMBPACK gives 7.
    for (std::int64_t rowid : rows.value_or(std::vector<std::int64_t>{}))
        if (purchases.fetchRowid(rowid) == 0) total += add(*static_cast<const GUDIP::Record*>(purchases.record()));
    return total;
}

// Builds the definition most tests start from: items above, and one list of purchases that follows
// them. It is returned by value, so a test can change its copy (share, tabs, memos, labels)
// without touching the others.
BrowseMember dispensary()
{
    // The order of these names matters: a rights string has one flag per name, in this order. In
    // "1111011" the fifth flag is 0, which refuses DipInsBtn and leaves the other six allowed.
    const std::string rights = paddedControlList(
        {"Access", "DidInsBtn", "DidEdtBtn", "DidDelBtn", "DipInsBtn", "DipEdtBtn", "DipDelBtn"});
    BrowseMember def;
    def.table = &GUSER02B::decl();
    def.procedure = kItemsWindow;
    def.caption = QStringLiteral("Browse Dispensary Item Records");
    def.format = "35L(2)|M~Code~@s6@120L(1)|M~Description~@s68@";
    // The format has only two columns, so DPENNUMB, third in the queue, is carried without being
    // shown. It is the field the purchases are tied to.
    def.queue = {GUDID::DPENCODE, GUDID::DPENDESC, GUDID::DPENNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Dispensary Item"), GUDID::DPENCODEK}};
    def.form.member.table = &GUSER02B::decl();
    def.form.member.procedure = "UpdDispensaryItems";
    // The names stand in the order Insert, Edit, Delete. Both forms share the one rights list and
    // differ only in the names they pick from it, so a refusal in one list leaves the other alone.
    // A refused button is hidden, not greyed.
    def.form.member.rights = {kItemsWindow, rights, RefusedControl::Hide, {"DidInsBtn", "DidEdtBtn", "DidDelBtn", ""}};
    def.form.fields = {{GUDID::DPENCODE, QStringLiteral("Dispensary Item Code .:"), QString()}};
    def.summaries = {{QStringLiteral("Purchases .:"), [](DataContext& ctx, const void* item) {
                          return QString::number(overPurchases(ctx, item, [](const GUDIP::Record&) { return 1; }));
                      }}};

    FollowingList purchases;
    // The link is the field in the following table, the key the field in the table it follows.
    // They happen to have the same name here, but come from different tables: a purchase is shown
    // when its DPENNUMB equals the highlighted item's.
    purchases.link = GUDIP::DPENNUMB;
    purchases.key = GUDID::DPENNUMB;
    purchases.heading = QStringLiteral("Dispensary Item Purchase Transactions");
    BrowseMember& p = purchases.member;
    p.table = &GUSER02C::decl();
    p.procedure = kItemsWindow;
    // Each following list of a window has its own control number: 2 here, and 3 where a test adds
    // another.
    p.listControl = 2;
    p.format = "60L(2)|M~Date~@d06B@25R(2)|M~No~@n6@";
    p.queue = {GUDIP::PURDATE, GUDIP::NUMBPACK, GUDIP::DPENNUMB};
    p.orders = {BrowseOrder{QStringLiteral("Purchase"), GUDIP::DPENNUMBPURDATEDK}};
    p.form.member.table = &GUSER02C::decl();
    p.form.member.procedure = "UpdDispensaryPurchases";
    p.form.member.rights = {kItemsWindow, rights, RefusedControl::Hide, {"DipInsBtn", "DipEdtBtn", "DipDelBtn", ""}};
    FormField date{GUDIP::PURDATE, QStringLiteral("Purchase Date .:"), QString()};
    // The form edits the date in this picture, while the list shows it in @d06B. The insert test
    // formats its date with @d6 as well, so a change here has to be made there too.
    date.picture = "@d6";
    p.form.fields = {date, {GUDIP::NUMBPACK, QStringLiteral("No Packages .:"), QString()}};
    p.summaries = {{QStringLiteral("Packages .:"), [](DataContext& ctx, const void* item) {
                        return QString::number(
                            overPurchases(ctx, item, [](const GUDIP::Record& r) { return int(r.NUMBPACK); }));
                    }}};
    // This stores a copy, so the list must be complete by now. A later change through p would not
    // reach def.
    def.following = {purchases};
    return def;
}

// Dictionaries, the subsets of the highlighted one, and the links of the
// highlighted subset: a list that follows a following list.
BrowseMember chain()
{
    BrowseMember def;
    def.table = &GDATA07A::decl();
    def.procedure = "BrwChain";
    def.format = "50L(2)|M~Code~@s10@";
    def.queue = {GDDIC::DICTCODE, GDDIC::DICTNUMB};
    def.orders = {BrowseOrder{QString(), GDDIC::DICTCODEVERK}};
    // Turns off changes to the dictionaries themselves: the main Insert button is hidden and a
    // direct Insert is cancelled. The lists below are not affected and still take inserts.
    def.updates = false;

    FollowingList subsets;
    subsets.link = GDDSH::DICTNUMB;
    subsets.key = GDDIC::DICTNUMB;
    subsets.member.table = &GDATA08A::decl();
    subsets.member.procedure = def.procedure;
    subsets.member.listControl = 2;
    subsets.member.format = "65L(2)|M~Subset~@s12@";
    subsets.member.queue = {GDDSH::DDSUBSET, GDDSH::DDSNUMB, GDDSH::DICTNUMB};
    subsets.member.orders = {BrowseOrder{QString(), GDDSH::DICTNUMBSUBSETK}};
    subsets.member.form.member.table = &GDATA08A::decl();

    FollowingList links;
    links.link = GDDSD::DDSNUMB;
    links.key = GDDSH::DDSNUMB;
    // An index into def.following, so 0 means the subsets. A list that leaves this unset, as the
    // purchases and the subsets do, follows the main list.
    links.follows = 0;
    links.member.table = &GDATA08B::decl();
    links.member.procedure = def.procedure;
    links.member.listControl = 3;
    links.member.format = "45R(2)|M~Item~@n8@";
    links.member.queue = {GDDSD::DDINUMBER, GDDSD::DDSNUMB};
    links.member.orders = {BrowseOrder{QString(), GDDSD::DDSDDINUMBK}};
    links.member.form.member.table = &GDATA08B::decl();
    // The form shows only the item number. DDSNUMB, which says whose link it is, is not on it and
    // has to come from the highlighted subset.
    links.member.form.fields = {{GDDSD::DDINUMBER, QStringLiteral("Item .:"), QString()}};
    // The subsets must come first, since follows = 0 refers to them by position. The tests use the
    // same positions: following(0) is the subsets, following(1) the links.
    def.following = {subsets, links};
    return def;
}

}  // namespace

// Runs each test on a data set of its own: init fills it, the test builds its browses as locals,
// and cleanup takes the data set down after those locals are gone. A browse kept as a member would
// outlive the context it was built on. Tests that open a form install a modal driver first,
// because running a request on a list blocks until the form is closed.
class FollowingListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Usable only between init and cleanup, as set_ is empty outside them.
    DataContext& ctx() { return *set_->ctx; }

    // The number ties purchases to the item, and the code decides its place in the list. A failed
    // QCOMPARE marks the test as failed but returns only from this helper, so its caller carries
    // on.
    void addItem(std::uint32_t number, const char* code)
    {
        auto t = ctx().access<GUSER02B>();
        t->clear();
        t.rec().DPENNUMB = number;
        t.rec().DPENCODE = code;
        t.rec().DPENDESC = std::string("Item ") + code;
        t.rec().REPUNITS = "N";
        QCOMPARE(t->insert(), 0);
    }
    // The day is one of March 2025. The item is not checked here, so the caller must pass the
    // number of an item it has added.
    void addPurchase(std::uint32_t item, int day, std::uint16_t packs)
    {
        auto t = ctx().access<GUSER02C>();
        t->clear();
        t.rec().DPENNUMB = item;
        t.rec().PURDATE = Date::fromYmd(2025, 3, day);
        t.rec().NUMBPACK = packs;
        QCOMPARE(t->insert(), 0);
    }
    // The first item's remarks.
    void keepCool()
    {
        // The record is fetched before it is changed, so that the update writes back its other
        // fields as they were. Tests call this before they build a browse, so the remarks are
        // there when the memo is first filled.
        auto t = ctx().access<GUSER02B>();
        t.rec().DPENNUMB = 1;
        QCOMPARE(t->fetch(GUDID::DPENNUMBK), 0);
        t.rec().Remarks = "Keep cool";
        QCOMPARE(t->update(), 0);
    }
    // Moves the main list only; a following list is moved through its own browse(). Events are
    // processed after the move so that the lists, labels and memos below have caught up before the
    // test looks at them. Rows count from 0: AMOX is row 0, BOLUS row 1.
    static void highlight(MaintenanceBrowse& browse, int row)
    {
        browse.browse().setCurrentRow(row);
        QCoreApplication::processEvents();
    }

private slots:
    // Gives item 1 two purchases, of 2 and 5 packages, and item 2 none. The expected counts,
    // labels and empty lists in the tests below rest on these rows.
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("followinglists");
        addItem(1, "AMOX");
        addItem(2, "BOLUS");
        addPurchase(1, 3, 2);
        addPurchase(1, 9, 5);
    }
    void cleanup()
    {
        // Drops the driver the test may have set. It captures locals of a function that has
        // already returned, so it must not be called by a form opened in a later test.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // The purchases follow the highlighted item, with their labels; an item
    // without purchases leaves nothing to edit or delete.
    void theSecondListFollowsTheHighlightedRecord()
    {
        // The null access control means no rights are applied. The browse starts on its first row,
        // so the purchases of AMOX are listed without a call to highlight.
        MaintenanceBrowse browse(ctx(), dispensary(), nullptr, {});
        QCOMPARE(browse.followingCount(), std::size_t{1});
        ListPane& purchases = browse.following(0);
        QCOMPARE(purchases.model().rowCount(), 2);
        // The first argument picks the list, 0 for the main one and 1 for the first following one;
        // the second picks the label within it. So this is the number of purchases, and the next
        // is their packages, 2 + 5 = 7.
        QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(browse.summary(1, 0)->text(), QStringLiteral("7"));
        QVERIFY(purchases.editButton()->isEnabled());
        QVERIFY(!browse.listTabs());

        highlight(browse, 1);
        QCOMPARE(purchases.model().rowCount(), 0);
        QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("0"));
        QCOMPARE(browse.summary(1, 0)->text(), QStringLiteral("0"));
        QVERIFY(!purchases.editButton()->isEnabled());
        QVERIFY(!purchases.deleteButton()->isEnabled());
        // Insert stays enabled on the empty list, since there is still an item for a new purchase
        // to belong to.
        QVERIFY(purchases.insertButton()->isEnabled());

        highlight(browse, 0);
        QCOMPARE(purchases.model().rowCount(), 2);
        QVERIFY(purchases.editButton()->isEnabled());
    }

    // A main row built anew for another record under the same rowid: the
    // list under it shows that record's rows once told to follow again.
    void aRowBuiltAnewIsFollowedAgain()
    {
        MaintenanceBrowse browse(ctx(), dispensary(), nullptr, {});
        ListPane& purchases = browse.following(0);
        QCOMPARE(purchases.model().rowCount(), 2);
        {
            auto t = ctx().access<GUSER02B>();
            t.rec().DPENNUMB = 1;
            QCOMPARE(t->fetch(GUDID::DPENNUMBK), 0);
            // The item becomes number 3 in the same row, while its two purchases keep number 1.
            // Nothing belongs to item 3, so the list has to end up empty.
            t.rec().DPENNUMB = 3;
            QCOMPARE(t->update(), 0);
        }
        // The refresh comes first, so that the row already carries number 3 when followAnew looks
        // up its purchases.
        browse.browse().refresh();
        browse.followAnew();
        QCOMPARE(purchases.model().rowCount(), 0);
        QVERIFY(!purchases.editButton()->isEnabled());
    }

    // The main list's share of the height: twice the list under it gives it
    // the taller table.
    void theMainListTakesItsShareOfTheHeight()
    {
        // Builds a new browse for each share, at the same size, so that only listShare can make
        // the difference. It is shown and events are processed because the layout gives the tables
        // their heights only then. The pair is the main table's height, then the one under it.
        const auto heights = [this](int share) {
            BrowseMember def = dispensary();
            def.listShare = share;
            MaintenanceBrowse browse(ctx(), def, nullptr, {});
            browse.resize(900, 700);
            browse.show();
            QCoreApplication::processEvents();
            return std::pair{browse.browse().height(), browse.following(0).browse().height()};
        };
        const auto [even, under] = heights(1);
        const auto [twice, underTwice] = heights(2);
        QVERIFY(twice > even);
        QVERIFY(underTwice < under);
        QVERIFY(twice > underTwice);
    }

    // A label that starts a line of its own stands under those before it.
    void aLabelOnALineOfItsOwnStandsBelowTheOthers()
    {
        BrowseMember def = dispensary();
        // The trailing true is what starts the new line. The text is a constant, so the test is
        // about placing and not about counting.
        def.summaries.push_back({QStringLiteral("Items .:"), [](DataContext&, const void*) { return QStringLiteral("2"); },
                                 true});
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        browse.show();
        QCoreApplication::processEvents();
        // Positions are mapped to the browse itself, so that labels with different parents can
        // still be compared.
        const auto top = [&browse](std::size_t n) { return browse.summary(0, n)->mapTo(&browse, QPoint()).y(); };
        QCOMPARE(browse.summary(0, 1)->text(), QStringLiteral("2"));
        QVERIFY(top(1) > top(0));
    }

    // A purchase inserted through the second list belongs to the highlighted
    // item; both lists and the labels show it at once.
    void anInsertInTheSecondListBelongsToTheHighlightedRecord()
    {
        MaintenanceBrowse browse(ctx(), dispensary(), nullptr, {});
        highlight(browse, 1);
        const Picture day = *Picture::parse("@d6");
        // The driver has to be in place before run is called, as run returns only once the form it
        // opens has been closed. It acts as the user: fills both entries and presses OK.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.editor(GUDIP::PURDATE)->setText(QString::fromStdString(day.format(Date::fromYmd(2025, 4, 1))));
            form.editor(GUDIP::NUMBPACK)->setText(QStringLiteral("4"));
            form.okButton()->click();
        });
        ListPane& purchases = browse.following(0);
        QCOMPARE(purchases.run(Request::Insert), Response::Completed);
        QCOMPARE(purchases.model().rowCount(), 1);
        QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(browse.summary(1, 0)->text(), QStringLiteral("4"));
        auto t = ctx().access<GUSER02C>();
        // Reads the stored purchase through the new row, which the list has highlighted. The form
        // has no entry for the item number, so the 2 can only have come from the highlighted
        // BOLUS.
        QCOMPARE(t->fetchRowid(purchases.browse().currentRowid()), 0);
        QCOMPARE(t.rec().DPENNUMB, std::uint32_t{2});
        QCOMPARE(browse.browse().currentRow(), 1);   // the item stays highlighted

        // Delete in the second list removes the purchase, not the item.
        set_->port.answer(Button::Yes);
        QCOMPARE(purchases.run(Request::Delete), Response::Completed);
        QCOMPARE(purchases.model().rowCount(), 0);
        QCOMPARE(browse.model().rowCount(), 2);
    }

    // Each list's buttons follow their own entries of the window's list;
    // an empty main list greys the second's Insert and lets nothing run there.
    void eachListFollowsItsOwnRightsEntries()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        // The owner sets the flags before the clerk logs in. The fifth flag is 0 and belongs to
        // DipInsBtn, so the clerk may insert items but not purchases.
        QCOMPARE(owner->setRights(kItemsWindow, "CLERK", "1111011"), AccessResult::Ok);
        QCOMPARE(owner->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        MaintenanceBrowse browse(ctx(), dispensary(), owner.get(), {});
        QVERIFY(!browse.insertButton()->isHidden());
        QVERIFY(browse.following(0).insertButton()->isHidden());
        QVERIFY(!browse.following(0).editButton()->isHidden());
        // Hiding the button is not enough: the request itself must be refused as well when it is
        // run directly.
        QCOMPARE(browse.following(0).run(Request::Insert), Response::Cancelled);

        QCOMPARE(ctx().access<GUSER02C>()->removeAll(), 0);
        QCOMPARE(ctx().access<GUSER02B>()->removeAll(), 0);
        int forms = 0;
        // Closes any form that does open, so that a request wrongly let through shows up as a
        // count in forms instead of leaving the test waiting.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            ++forms;
            form.reject();
        });
        // No access control is passed this time, so the grey button and the cancelled request come
        // from the missing item and not from rights.
        MaintenanceBrowse empty(ctx(), dispensary(), nullptr, {});
        QVERIFY(!empty.following(0).insertButton()->isEnabled());
        QCOMPARE(empty.following(0).run(Request::Insert), Response::Cancelled);
        QCOMPARE(forms, 0);
    }

    // Three lists, each following the one above: the links follow the
    // highlighted subset, take a new link into it, and empty (taking no
    // insert) when the dictionaries move to one without subsets.
    void aListFollowsAFollowingList()
    {
        // Raised before use, so BIRTHS becomes subset 1 and WEIGHTS subset 2. Both belong to
        // dictionary 1 (AAA); BBB has none.
        std::uint32_t subsetNumber = 0;
        for (auto [dictionary, code] : {std::pair{1u, "AAA"}, std::pair{2u, "BBB"}}) {
            auto d = ctx().access<GDATA07A>();
            d->clear();
            d.rec().DICTNUMB = dictionary;
            d.rec().DICTCODE = code;
            QCOMPARE(d->insert(), 0);
        }
        for (auto [subset, links] : {std::pair{"BIRTHS", 2}, std::pair{"WEIGHTS", 0}}) {
            auto s = ctx().access<GDATA08A>();
            s->clear();
            s.rec().DICTNUMB = 1;
            s.rec().DDSNUMB = ++subsetNumber;
            s.rec().DDSUBSET = subset;
            s.rec().DDSSEVENT = std::to_string(subsetNumber);
            QCOMPARE(s->insert(), 0);
            auto l = ctx().access<GDATA08B>();
            // BIRTHS gets links to items 1 and 2. For WEIGHTS the loop does not run, which leaves
            // a subset that has no links yet.
            for (int i = 1; i <= links; ++i) {
                l->clear();
                l.rec().DDSNUMB = subsetNumber;
                l.rec().DDINUMBER = static_cast<std::uint32_t>(i);
                QCOMPARE(l->insert(), 0);
            }
        }
        int forms = 0;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            ++forms;
            form.editor(GDDSD::DDINUMBER)->setText(QStringLiteral("7"));
            // The click saves the link first; the subset is renamed afterwards but still inside
            // the modal call. The browse therefore has to reread the list above once the form is
            // closed, or the new name would not show.
            form.okButton()->click();
            // What the form writes shows in the lists above it, as a count of its rows would.
            auto s = ctx().access<GDATA08A>();
            s->clear();
            s.rec().DDSNUMB = 2;
            QCOMPARE(s->fetch(GDDSH::DDSNUMBK), 0);
            s.rec().DDSUBSET = "WEIGHTS (1)";
            QCOMPARE(s->update(), 0);
        });
        MaintenanceBrowse browse(ctx(), chain(), nullptr, {});
        ListPane& subsets = browse.following(0);
        ListPane& links = browse.following(1);
        QVERIFY(browse.insertButton()->isHidden());
        QCOMPARE(browse.run(Request::Insert), Response::Cancelled);
        // Highlights start at the top of each list: AAA with its two subsets, then BIRTHS with its
        // two links.
        QCOMPARE(subsets.model().rowCount(), 2);
        QCOMPARE(links.model().rowCount(), 2);

        subsets.browse().setCurrentRow(1);
        QCoreApplication::processEvents();
        QCOMPARE(links.model().rowCount(), 0);
        // Enabled although the list is empty, because WEIGHTS is highlighted and can take a link.
        QVERIFY(links.insertButton()->isEnabled());
        QCOMPARE(links.run(Request::Insert), Response::Completed);
        QCOMPARE(links.model().rowCount(), 1);
        auto l = ctx().access<GDATA08B>();
        QCOMPARE(l->fetchRowid(links.browse().currentRowid()), 0);
        QCOMPARE(l.rec().DDSNUMB, std::uint32_t{2});
        QCOMPARE(subsets.browse().currentRow(), 1);   // the subset stays highlighted
        // Column 0 is DDSUBSET, the first field of the queue. The text is trimmed so that padding
        // around the name does not matter.
        QCOMPARE(subsets.model().data(subsets.model().index(1, 0)).toString().trimmed(), QStringLiteral("WEIGHTS (1)"));

        // BBB is highlighted but has no subset, so the links have nothing to follow. A highlighted
        // main row alone is not enough for an insert two levels down.
        highlight(browse, 1);
        QCOMPARE(subsets.model().rowCount(), 0);
        QCOMPARE(links.model().rowCount(), 0);
        QVERIFY(!links.insertButton()->isEnabled());
        QCOMPARE(links.run(Request::Insert), Response::Cancelled);
        // The one form counted is that of the insert into WEIGHTS; the refused insert opened none.
        QCOMPARE(forms, 1);

        highlight(browse, 0);
        // Two links means BIRTHS is highlighted again. WEIGHTS, highlighted before the dictionary
        // changed, now has one.
        QCOMPARE(links.model().rowCount(), 2);
        QVERIFY(links.insertButton()->isEnabled());
    }

    // Lists on tabs, the tabs in the order of their first list.
    void followingListsOnTabs()
    {
        BrowseMember def = dispensary();
        // Copied before either tab name is set, so the two lists differ only in control number and
        // tab. Both follow the item, which is why the second shows the same two purchases.
        FollowingList again = def.following.front();
        again.member.listControl = 3;
        again.tab = QStringLiteral("Latest");
        def.following.front().tab = QStringLiteral("Purchases");
        def.following.push_back(again);
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        QVERIFY(browse.listTabs());
        QCOMPARE(browse.listTabs()->count(), 2);
        QCOMPARE(browse.listTabs()->tabText(0), QStringLiteral("Purchases"));
        QCOMPARE(browse.following(1).model().rowCount(), 2);
        // A browse without tabs, built only for the picture.
        MaintenanceBrowse shown(ctx(), dispensary(), nullptr, {});
        QVERIFY(test::screenshot(shown, "two-lists.png"));
    }

    // A list beside the main one, and the main list's memos on a tab of
    // their own before the lists' tabs, following the highlighted record.
    void aListBesideAndMemosOnATab()
    {
        keepCool();
        BrowseMember def = dispensary();
        def.following.front().beside = true;
        def.following.front().heading.clear();
        // The copy takes over beside = true, so that has to be switched off again before the list
        // can go on a tab.
        FollowingList tabbed = def.following.front();
        tabbed.beside = false;
        tabbed.member.listControl = 3;
        tabbed.tab = QStringLiteral("Latest");
        def.following.push_back(tabbed);
        def.memos = {{GUDID::Remarks, QStringLiteral("Remarks .:"), QString()}};
        def.memoTab = QStringLiteral("General");
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        browse.show();
        QCoreApplication::processEvents();
        QWidget* main = &browse.browse();
        QWidget* beside = &browse.following(0).browse();
        QCOMPARE(beside->mapTo(&browse, QPoint()).y(), main->mapTo(&browse, QPoint()).y());
        // The point at main->width() is the first one past the table's right edge, so the second
        // table must start beyond it and not merely further right.
        QVERIFY(beside->mapTo(&browse, QPoint()).x() > main->mapTo(&browse, QPoint(main->width(), 0)).x());
        // The memos' tab and the one named Latest. The list beside the main one has no tab.
        QCOMPARE(browse.listTabs()->count(), 2);
        QCOMPARE(browse.listTabs()->tabText(0), QStringLiteral("General"));
        QVERIFY(browse.listTabs()->widget(0)->isAncestorOf(browse.memoBox(GUDID::Remarks)));
        QCOMPARE(browse.memoBox(GUDID::Remarks)->toPlainText(), QStringLiteral("Keep cool"));
        highlight(browse, 1);
        QCOMPARE(browse.memoBox(GUDID::Remarks)->toPlainText(), QString());
    }

    // A following list shows its own memos, the highlighted record's, and a
    // list that takes no change offers no Edit, nor runs one by its keys.
    void aFollowingListsMemosAndAListWithoutEdit()
    {
        {
            auto sub = ctx().access<HDATA04B>();
            sub->clear();
            sub.rec().SUBGRPNUM = 1;
            sub.rec().SUBGRPCDE = "RAMS-A";
            QCOMPARE(sub->insert(), 0);
            auto animal = ctx().access<ADATA01A>();
            auto sire = ctx().access<HDATA04C>();
            // Two sires in one sub-group, of which only number 7 has a warning. Moving from the
            // first row to the second must therefore empty the memo.
            for (std::uint32_t n : {7u, 8u}) {
                animal->clear();
                animal.rec().ANIMNUMB = n;
                animal.rec().IDENNUMB = "RAM-" + std::to_string(n);
                QCOMPARE(animal->insert(), 0);
                sire->clear();
                sire.rec().SUBGRPNUM = 1;
                sire.rec().ANIMNUMB = n;
                sire.rec().WarnMsg = n == 7 ? "Related to EWE-1" : "";
                QCOMPARE(sire->insert(), 0);
            }
        }
        BrowseMember def;
        def.table = &HDATA04B::decl();
        def.procedure = "BrwSubGroups";
        def.format = "60L(2)|M~Code~@s14@";
        def.queue = {HDSBG::SUBGRPCDE, HDSBG::SUBGRPNUM};
        def.orders = {BrowseOrder{QString(), HDSBG::SUBGRPCDEK}};
        FollowingList sires;
        sires.link = HDBGS::SUBGRPNUM;
        sires.key = HDSBG::SUBGRPNUM;
        sires.member.table = &HDATA04C::decl();
        sires.member.procedure = def.procedure;
        sires.member.listControl = 2;
        sires.member.format = "40R(2)|M~Sire~@n8@";
        sires.member.queue = {HDBGS::ANIMNUMB, HDBGS::SUBGRPNUM};
        sires.member.orders = {BrowseOrder{QString(), HDBGS::SUBGRPANIMNUMBK}};
        // Takes away Edit alone: the button is hidden and a Change is cancelled, while Insert
        // stays.
        sires.member.edits = false;
        // Each memo gives its field, its label and its tooltip. These two have no label, so the
        // tooltip is what tells them apart.
        sires.member.memos = {{HDBGS::WarnMsg, QString(), QStringLiteral("Warnings")},
                              {HDBGS::ErrorMsg, QString(), QStringLiteral("Errors")}};
        def.following = {sires};
        int forms = 0;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            ++forms;
            form.reject();
        });
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        ListPane& list = browse.following(0);
        QCOMPARE(list.model().rowCount(), 2);
        // memoBox knows only the main list's memos. Those of a following list are reached through
        // followingMemoBox, with the list's index.
        QVERIFY(!browse.memoBox(HDBGS::WarnMsg));
        QPlainTextEdit* warnings = browse.followingMemoBox(0, HDBGS::WarnMsg);
        QVERIFY(warnings && browse.followingMemoBox(0, HDBGS::ErrorMsg));
        QCOMPARE(warnings->toolTip(), QStringLiteral("Warnings"));
        QVERIFY(warnings->isReadOnly());
        QCOMPARE(warnings->toPlainText(), QStringLiteral("Related to EWE-1"));
        list.browse().setCurrentRow(1);
        QCoreApplication::processEvents();
        QCOMPARE(warnings->toPlainText(), QString());
        QVERIFY(list.editButton()->isHidden());
        QVERIFY(!list.insertButton()->isHidden());
        QCOMPARE(list.run(Request::Change), Response::Cancelled);
        QTest::keyClick(list.browse().table(), Qt::Key_Return);
        QCOMPARE(forms, 0);
    }

    // A following list's memos stand under it, those of its highlighted row.
    void aFollowingListsMemosUnderIt()
    {
        keepCool();
        BrowseMember def = dispensary();
        // The highlighted item once more, with its remarks.
        FollowingList item;
        // The table is linked to itself by its own number, so the list under the items holds just
        // the highlighted one.
        item.link = GUDID::DPENNUMB;
        item.key = GUDID::DPENNUMB;
        item.member = def;
        // The member is copied from def, which still has the purchases under it. They are cleared
        // so that the copy brings no following lists of its own.
        item.member.following.clear();
        item.member.listControl = 2;
        // Only the copy gets the memo, so the main list must have none and the box must be found
        // under the following list.
        item.member.memos = {{GUDID::Remarks, QStringLiteral("Remarks .:"), QString()}};
        def.following = {item};
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        QVERIFY(!browse.memoBox(GUDID::Remarks));
        QCOMPARE(browse.followingMemoBox(0, GUDID::Remarks)->toPlainText(), QStringLiteral("Keep cool"));
        highlight(browse, 1);
        QCOMPARE(browse.followingMemoBox(0, GUDID::Remarks)->toPlainText(), QString());
    }
};

VLK_QTEST_MAIN(FollowingListsTest)
#include "followinglists_test.moc"
