// Single-record forms opened as the frame opens them: the user's level comes
// from the frame, and only a form with the level test makes Cancel the
// default below the supervisor's level.
#include "ui/singlerecordform.h"

#include "dictionary/generated/GDATA05A.h"
#include "runtime/accesscontrol.h"
#include "runtime/tablemanager.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/procedureregistry.h"

#include <QLineEdit>
#include <QPushButton>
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
    def.singleRecord = levelTest;
    def.fields = {{GDLSS::PRTWIDTH, QStringLiteral("Width .:"), QString()}};
    return def;
}

// The first record, added when there is none.
std::optional<std::int64_t> firstRecord(DataContext& ctx)
{
    TableManager& t = ctx.manager(GDATA05A::decl());
    t.setPhysicalOrder();
    if (t.next() == 0) return t.currentRowid();
    t.clear();
    if (t.insert() != 0) return std::nullopt;
    return t.currentRowid();
}

}  // namespace

class SingleRecordFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

private slots:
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
        if (!supervisor) QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        test::QtProcedureHost host(*set_);
        host.access = access.get();
        ProcedureRegistry registry;
        registerSingleRecordForm(registry, QStringLiteral("UpdSettings"), [levelTest] { return settingsForm(levelTest); },
                                 firstRecord);
        const auto* factory = registry.window(QStringLiteral("UpdSettings"));
        QVERIFY(factory);
        std::unique_ptr<QWidget> window((*factory)(host, QString()));
        auto* form = dynamic_cast<UpdateForm*>(window.get());
        QVERIFY(form);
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
        QCOMPARE(int{t.rec().PRTWIDTH}, 99);
    }
};

VLK_QTEST_MAIN(SingleRecordFormTest)
#include "singlerecordform_test.moc"
