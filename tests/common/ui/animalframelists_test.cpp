// What a member of the animal frame adds to its lists: a list the member
// works out for the shown animal in the frame's own work table, the labels
// under it, the memos of a ranged list's highlighted record, its own refusal
// of an animal it does not show, and the animals its lookup offers.
#include "common/ui/animalframe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/browsemodel.h"
#include "ui/listpane.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;

namespace {

// The shown animal's number, once per letter of its identity, worked out
// into the work table; and the animal's own record with its remarks.
common::AnimalFrameDefinition member()
{
    common::AnimalFrameDefinition def;
    def.procedure = "BrwTestLetters";
    def.caption = QStringLiteral("Letters");
    def.rights = RightsList{"BrwTestLetters", paddedControlList({"Access"}), RefusedControl::Hide, KitEntries{}};
    def.femaleOnly = true;
    def.femaleOnlyText = "Only ewes have letters";
    def.lookupSex = 'G';
    common::AnimalFrameList letters;
    letters.member.table = &WRKTAB09_decl;
    letters.member.procedure = def.procedure;
    letters.member.format = "40L(2)|M~Letter~@s14@";
    letters.member.queue = {WRK9::IDENNUMB, WRK9::INTNUMB};
    letters.member.orders = {ui::BrowseOrder{QString(), WRK9::IDENNUMBK}};
    letters.member.updates = false;
    letters.member.form.member.table = &WRKTAB09_decl;
    letters.member.form.member.rights = def.rights;
    letters.fill = [](AnimalFrame& frame) {
        DataContext& ctx = frame.context();
        WriteScope scope(ctx, Writes::WorkOnly);
        auto w = ctx.access<WRKTAB09>();
        w->removeAll();
        for (const char c : frame.shown().identity) {
            w->clear();
            w.rec().INTNUMB = frame.shown().number;
            w.rec().IDENNUMB = std::string(1, c);
            if (w->insert() != 0) qFatal("letter");
        }
        scope.commit();
    };
    letters.summaries = {{QStringLiteral("Letters .:"), [](DataContext& ctx, const void* animal) {
                              const auto* a = static_cast<const ADAMD::Record*>(animal);
                              return QString::number(a ? ctx.access<WRKTAB09>()->recordCount() : -1);
                          }}};
    def.lists.push_back(std::move(letters));
    common::AnimalFrameList own;
    own.member.table = &ADATA01A_decl;
    own.member.procedure = def.procedure;
    own.member.listControl = 2;
    own.member.format = "40L(2)|M~Identity~@s14@";
    own.member.queue = {ADAMD::IDENNUMB, ADAMD::ANIMNUMB};
    own.member.orders = {ui::BrowseOrder{QString(), ADAMD::ANIMNUMBK}};
    own.member.updates = false;
    own.member.memos = {ui::MemoField{ADAMD::Remarks, QStringLiteral("Remarks .:"), QString()}};
    own.member.form.member.table = &ADATA01A_decl;
    own.member.form.member.rights = def.rights;
    own.animal = ADAMD::ANIMNUMB;
    def.lists.push_back(std::move(own));
    def.panel = [](DataContext&, const ADAMD::Record&, bool) { return std::vector<common::PanelField>{}; };
    return def;
}

}  // namespace

class AnimalFrameListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }

    std::uint16_t code(const char* category, const char* value)
    {
        return common::FindSystemCode(ctx(), category, "000", value).number;
    }
    void addAnimal(std::uint32_t number, const char* identity, const char* gender, const char* remarks)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "000");
        a.rec().Remarks = remarks;
        QCOMPARE(a->insert(), 0);
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("animalframelists");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        addAnimal(1, "EWE", "001", "Twins every year");
        addAnimal(2, "RAMS", "002", "");
        addAnimal(3, "LAMB", "001", "Bottle fed");
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
    }

    void aMembersListsFollowTheShownAnimal()
    {
        AnimalFrame frame(*host_, member(), 1);
        QVERIFY(frame.opened());
        // The worked-out list is filled once the window stands on the screen.
        QVERIFY(!frame.listsFilled());
        QCOMPARE(frame.list(0).model().rowCount(), 0);
        frame.show();
        QTRY_VERIFY(frame.listsFilled());
        QCOMPARE(frame.list(0).model().rowCount(), 3);
        QCOMPARE(frame.summary(0, 0)->text(), QStringLiteral("3"));
        const auto remarks = frame.findChildren<QPlainTextEdit*>();
        QCOMPARE(remarks.size(), 1);
        QCOMPARE(remarks.front()->toPlainText(), QStringLiteral("Twins every year"));

        frame.locate(QStringLiteral("LAMB"));
        QCOMPARE(frame.list(0).model().rowCount(), 4);
        QCOMPARE(frame.summary(0, 0)->text(), QStringLiteral("4"));
        QCOMPARE(remarks.front()->toPlainText(), QStringLiteral("Bottle fed"));

        // The member's own words for an animal it does not show; then nothing is.
        frame.locate(QStringLiteral("RAMS"));
        QCOMPARE(set_->port.lastMessage().text, std::string("Only ewes have letters"));
        QCOMPARE(frame.list(0).model().rowCount(), 0);
        QCOMPARE(frame.summary(0, 0)->text(), QStringLiteral("-1"));

        // An identity not on file opens the lookup over every animal.
        std::string offered;
        ui::setModalDriver([&](QDialog& dialog) {
            offered = GBL.FILTYPE;
            dialog.reject();
        });
        frame.locate(QStringLiteral("NONE"));
        QCOMPARE(offered, std::string("G"));
    }
};

VLK_QTEST_MAIN(AnimalFrameListsTest)
#include "animalframelists_test.moc"
