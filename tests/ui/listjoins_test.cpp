// A list's column read through a join of a join, on a real data set: each
// ailment shows its activity's code and, through the activity, the code of
// its category; a missing activity leaves both blank, and the column sorts
// by the category's code.
#include "ui/maintenancebrowse.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA04A.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "runtime/useraction.h"
#include "runtime/userport.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listdefinition.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

class ListJoinsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    std::uint16_t category(const char* code, const char* of = "AHAC")
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = of;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        if (c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) != 0) qFatal("no category %s", code);
        return c.rec().SCNUMBER;
    }

    void addActivity(std::uint32_t number, const char* code, const char* cat)
    {
        auto a = ctx().access<GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().ACTCODE = code;
        a.rec().AHACODE = category(cat);
        QCOMPARE(a->insert(), 0);
    }

    // Ailments with their activity's code and, through it, its category's.
    static BrowseMember ailments()
    {
        BrowseMember def;
        def.table = &ADMED01A::decl();
        def.procedure = "BrwJoins";
        def.format = "20R|M~No~@n3@30L|M~Cat~@s3@40L|M~Code~@s6@";
        def.joins = {ListJoin{&GUSER02A::decl(), GUAHA::AHNUMBERK, ADMED::AHNUMBER},
                     ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, GUAHA::AHACODE, 0}};
        def.queue = {ADMED::AILNUMB, ListField(1, GDSCDA::SYSCODE), ListField(0, GUAHA::ACTCODE)};
        def.orders = {BrowseOrder{QString(), ADMED::AILNUMBK}};
        return def;
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("listjoins");
        addActivity(1, "TEAT", "MAS");
        addActivity(2, "FLUSH", "FER");
        auto m = ctx().access<ADMED01A>();
        for (const auto& [number, activity] : {std::pair{1u, 1u}, std::pair{2u, 2u}, std::pair{3u, 9u}}) {
            m->clear();
            m.rec().AILNUMB = number;
            m.rec().ANIMNUMB = 1;
            m.rec().AHNUMBER = activity;
            m.rec().FUPTYPE = "N";
            QCOMPARE(m->insert(), 0);
        }
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    void aColumnReadThroughAnotherJoin()
    {
        const BrowseMember def = ailments();
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        BrowseModel& model = browse.model();
        QCOMPARE(model.rowCount(), 3);
        const auto cell = [&](int row, int column) { return model.index(row, column).data().toString(); };
        QCOMPARE(cell(0, 1), QStringLiteral("MAS"));
        QCOMPARE(cell(0, 2), QStringLiteral("TEAT"));
        QCOMPARE(cell(1, 1), QStringLiteral("FER"));
        QCOMPARE(cell(2, 1), QString());
        QCOMPARE(cell(2, 2), QString());
        model.setHeaderSort(1, Qt::AscendingOrder);
        QCOMPARE(cell(1, 1), QStringLiteral("FER"));
        QCOMPARE(cell(2, 1), QStringLiteral("MAS"));
    }

    // A joined record changed after the list showed it shows as it is
    // stored now once the list is read again.
    void aJoinedRecordChangedShowsOnceTheListIsReadAgain()
    {
        const BrowseMember def = ailments();
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        QCOMPARE(browse.model().index(0, 2).data().toString(), QStringLiteral("TEAT"));
        auto a = ctx().access<GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = 1;
        QCOMPARE(a->fetch(GUAHA::AHNUMBERK), 0);
        a.rec().ACTCODE = "TEAT2";
        QCOMPARE(a->update(), 0);
        browse.browse().refresh();
        QCOMPARE(browse.model().index(0, 2).data().toString(), QStringLiteral("TEAT2"));
    }

    // The joined values of many rows are read a batch at a time: every row,
    // down past the first batch and page, shows its own, a missing one blank.
    void manyRowsEachShowTheirOwnJoinedValues()
    {
        addActivity(3, "DRY", "MAS");
        addActivity(4, "CIDR", "FER");
        auto m = ctx().access<ADMED01A>();
        for (std::uint32_t n = 10; n < 110; ++n) {
            m->clear();
            m.rec().AILNUMB = n;
            m.rec().ANIMNUMB = 1;
            m.rec().AHNUMBER = n % 6;   // 0 and 5 name no activity
            m.rec().FUPTYPE = "N";
            QCOMPARE(m->insert(), 0);
        }
        const BrowseMember def = ailments();
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        BrowseModel& model = browse.model();
        while (model.canFetchMore({})) model.fetchMore({});
        QCOMPARE(model.rowCount(), 103);
        const QString codes[] = {"", "TEAT", "FLUSH", "DRY", "CIDR", ""};
        const QString cats[] = {"", "MAS", "FER", "MAS", "FER", ""};
        // From the bottom up, so each batch starts somewhere new.
        for (int r = model.rowCount() - 1; r >= 3; --r) {
            const int n = static_cast<int>(std::get<std::int64_t>(model.value(r, 0)));
            QCOMPARE(model.index(r, 2).data().toString(), codes[n % 6]);
            QCOMPARE(model.index(r, 1).data().toString(), cats[n % 6]);
        }
    }

    // Joins of one code table by one key over different fields share what
    // they read: each column still shows the code of its own field, a code
    // both fields hold and one that neither can name among them.
    void joinsOfOneTableByOneKeyShowEachTheirOwnField()
    {
        const std::uint16_t ewe = category("001", "GENC");
        const std::uint16_t ram = category("002", "GENC");
        const std::uint16_t alive = category("000", "CANC");
        struct Animal {
            std::uint16_t gender;
            std::uint16_t status;
            QString genderCode;
            QString statusCode;
        };
        const Animal animals[] = {{ewe, alive, "001", "000"}, {ram, alive, "002", "000"},
                                  {alive, ewe, "000", "001"}, {ram, 0, "002", ""}, {0, 9999, "", ""}};
        auto a = ctx().access<ADATA01A>();
        for (std::uint32_t n = 1; n <= std::size(animals); ++n) {
            a->clear();
            a.rec().ANIMNUMB = n;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "A" + std::to_string(n);
            a.rec().GENDER = animals[n - 1].gender;
            a.rec().INHRDSTATUS = animals[n - 1].status;
            QCOMPARE(a->insert(), 0);
        }
        BrowseMember def;
        def.table = &ADATA01A::decl();
        def.procedure = "BrwSharedJoins";
        def.format = "20R|M~No~@n3@30L|M~Gender~@s3@30L|M~Status~@s3@";
        def.joins = {ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADAMD::GENDER},
                     ListJoin{&GDSCDE07::decl(), GDSCDG::SCNUMBERK, ADAMD::INHRDSTATUS}};
        def.queue = {ADAMD::ANIMNUMB, ListField(0, GDSCDA::SYSCODE), ListField(1, GDSCDG::SYSCODE)};
        def.orders = {BrowseOrder{QString(), ADAMD::ANIMNUMBK}};
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        BrowseModel& model = browse.model();
        QCOMPARE(model.rowCount(), static_cast<int>(std::size(animals)));
        // The status column first, so the gender's codes are read with the status's.
        for (int r = 0; r < model.rowCount(); ++r) {
            QCOMPARE(model.index(r, 2).data().toString(), animals[r].statusCode);
            QCOMPARE(model.index(r, 1).data().toString(), animals[r].genderCode);
        }
    }

    // Joins of several tables (a code table over two fields, the families,
    // the breeding groups), over more rows than are read at once: every cell
    // shows its own row's values, a missing record blank, whichever column is
    // drawn first. (On a server the tables' reads of a batch of rows go
    // together.)
    void joinsOfSeveralTablesShowEachRowsOwnValues()
    {
        const std::uint16_t ewe = category("001", "GENC");
        const std::uint16_t alive = category("000", "CANC");
        auto f = ctx().access<ADATA01C>();
        for (std::uint32_t n = 1; n <= 3; ++n) {
            f->clear();
            f.rec().CFAMNUMB = n;
            f.rec().HRDNUMB = 1;
            f.rec().FAMILY = "FAMILY " + std::to_string(n);
            QCOMPARE(f->insert(), 0);
        }
        auto g = ctx().access<HDATA04A>();
        for (std::uint32_t n = 1; n <= 2; ++n) {
            g->clear();
            g.rec().GROUPNUMB = n * 10;
            g.rec().GROUPCODE = "GROUP" + std::to_string(n);
            QCOMPARE(g->insert(), 0);
        }
        constexpr std::uint32_t kAnimals = 70;
        auto a = ctx().access<ADATA01A>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            a->clear();
            a.rec().ANIMNUMB = n;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "A" + std::to_string(n);
            a.rec().GENDER = n % 3 == 0 ? 0 : ewe;
            a.rec().INHRDSTATUS = n % 4 == 0 ? 9999 : alive;
            a.rec().FAMILY = n % 5;          // 4 and 0 name no family
            a.rec().BRDGNUMB = (n % 3) * 10; // 0 names no group
            QCOMPARE(a->insert(), 0);
        }
        BrowseMember def;
        def.table = &ADATA01A::decl();
        def.procedure = "BrwSeveralJoins";
        def.format = "20R|M~No~@n3@30L|M~Gender~@s3@30L|M~Status~@s3@30L|M~Family~@s25@30L|M~Group~@s14@";
        def.joins = {ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADAMD::GENDER},
                     ListJoin{&GDSCDE07::decl(), GDSCDG::SCNUMBERK, ADAMD::INHRDSTATUS},
                     ListJoin{&ADATA01C::decl(), ADFAM::CFAMNUMBK, ADAMD::FAMILY},
                     ListJoin{&HDATA04A::decl(), HDBGT::GROUPNUMBK, ADAMD::BRDGNUMB}};
        def.queue = {ADAMD::ANIMNUMB, ListField(0, GDSCDA::SYSCODE), ListField(1, GDSCDG::SYSCODE),
                     ListField(2, ADFAM::FAMILY), ListField(3, HDBGT::GROUPCODE)};
        def.orders = {BrowseOrder{QString(), ADAMD::ANIMNUMBK}};
        const auto expected = [](std::uint32_t n, int column) -> QString {
            switch (column) {
            case 1: return n % 3 == 0 ? QString() : QStringLiteral("001");
            case 2: return n % 4 == 0 ? QString() : QStringLiteral("000");
            case 3: return n % 5 == 0 || n % 5 == 4 ? QString() : QStringLiteral("FAMILY %1").arg(n % 5);
            default: return n % 3 == 0 ? QString() : QStringLiteral("GROUP%1").arg(n % 3);
            }
        };
        for (const int first : {1, 3, 4}) {
            MaintenanceBrowse browse(ctx(), def, nullptr, {});
            BrowseModel& model = browse.model();
            while (model.canFetchMore({})) model.fetchMore({});
            QCOMPARE(model.rowCount(), static_cast<int>(kAnimals));
            for (int r = 0; r < model.rowCount(); ++r) {
                const auto n = static_cast<std::uint32_t>(std::get<std::int64_t>(model.value(r, 0)));
                QCOMPARE(model.index(r, first).data().toString(), expected(n, first));
                for (int c = 1; c <= 4; ++c) QCOMPARE(model.index(r, c).data().toString(), expected(n, c));
            }
        }
    }

    // The records a chosen row joins that cannot be read are said, and end
    // the action: never taken for a row with nothing related.
    void aJoinThatCannotBeReadIsSaidNotTakenForNoRow()
    {
        auto m = ctx().access<ADMED01A>();
        m->clear();
        m.rec().AILNUMB = 1;
        QCOMPARE(m->fetch(ADMED::AILNUMBK), 0);
        test::RefusedRead refused(ctx(), GUSER02A::decl());
        QVERIFY(refused.made());
        const BrowseMember def = ailments();
        bool halted = false;
        {
            const UserAction action("BrwJoins");
            try {
                readJoins(ctx(), ADMED01A::decl(), def.joins);
            } catch (const ProcedureHalted&) {
                halted = true;
            }
        }
        QVERIFY(halted);
        const auto said = set_->port.messages();
        QVERIFY(std::any_of(said.begin(), said.end(), [](const auto& message) {
            return message.text.find(std::string(UnansweredReadMessage)) != std::string::npos;
        }));
    }
};

VLK_QTEST_MAIN(ListJoinsTest)
#include "listjoins_test.moc"
