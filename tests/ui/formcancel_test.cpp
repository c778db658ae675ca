// Leaving a form without OK, on a real data set: Cancel clicked, Escape
// pressed and the title bar's close each end the form at once, with nothing
// stored, however its fields stand. A field half typed is neither checked
// nor looked up on the way out, and neither is one that the user left for
// the Cancel button.
#include "ui/updateform.h"

#include "dictionary/generated/HDATA01A.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/systemcodelookup.h"
#include "ui/lookupwindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

class FormCancelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

    // A flock form whose number, once typed, refuses with a message as it is
    // left, whose name is a code its lookup must find, and whose third field
    // is checked.
    int leaves_ = 0;
    int checks_ = 0;
    FormDefinition trappingForm()
    {
        FormDefinition def;
        def.member.table = &HDATA01A::decl();
        def.member.procedure = "UpdFlocks";
        FormField number{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()};
        number.leave = [this](UpdateForm& form) {
            const QString typed = form.text(HDHBS::HRDNUMB).trimmed();
            if (typed.isEmpty() || typed == QLatin1String("0")) return true;
            ++leaves_;
            form.context().errors().port().message("Unable to use this flock.", "Warning", Icon::Exclamation,
                                                   Button::Ok);
            form.focusField(HDHBS::HRDNUMB);
            return false;
        };
        FormField name = codeField(HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString(),
                                   lookupThrough(test::systemCodeLookup("GENC")));
        FormField contact{HDHBS::MGRSURNAME, QStringLiteral("Manager Surname .:"), QString()};
        contact.check = [this](FormAccess&, const QString&) -> std::optional<std::string> {
            ++checks_;
            return std::string("No contact of that name.");
        };
        def.fields = {number, name, contact};
        return def;
    }

    static bool flockStored(DataContext& ctx)
    {
        auto flocks = ctx.access<HDATA01A>();
        flocks->setPhysicalOrder();
        return flocks->next() == 0;
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("formcancel");
        leaves_ = checks_ = 0;
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // Each way out, from each field half typed with a value its hook, its
    // lookup or its check refuses: the form is gone at the first press,
    // cancelled, nothing asked, looked up or stored.
    void everyWayOutLeavesAtOnce_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        const std::pair<int, const char*> fields[] = {{0, "4321"}, {1, "XYZ"}, {2, "Nobody"}};
        for (const auto& [field, typed] : fields)
            for (const QString& way : test::kWaysOut)
                QTest::addRow("field %d, %s", field, qPrintable(way)) << field << QString::fromLatin1(typed) << way;
    }
    void everyWayOutLeavesAtOnce()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, way);
        int lookups = 0;
        test::driveModal<LookupWindow>([&](LookupWindow& lookup) {
            ++lookups;
            lookup.reject();
        });
        UpdateForm form(ctx(), trappingForm(), Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const FieldId ids[] = {HDHBS::HRDNUMB, HDHBS::HERDNAME, HDHBS::MGRSURNAME};
        QLineEdit* edit = form.editor(ids[field]);
        test::typeKeys(edit, typed);
        port().clear();
        test::leaveBy(form, edit, form.cancelButton(), way);
        QCoreApplication::processEvents();

        QVERIFY(!form.isVisible());
        QCOMPARE(form.response(), Response::Cancelled);
        QCOMPARE(leaves_, 0);
        QCOMPARE(checks_, 0);
        QCOMPARE(lookups, 0);
        QVERIFY(port().messages().empty());
        QVERIFY(!flockStored(ctx()));
    }

    // Tab still leaves a field as before: its hook runs and refuses, the
    // focus stays, and Cancel then leaves all the same.
    void aFieldLeftByTabIsCheckedAndCancelStillLeaves()
    {
        UpdateForm form(ctx(), trappingForm(), Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit* number = form.editor(HDHBS::HRDNUMB);
        test::typeKeys(number, QStringLiteral("4321"));
        QTest::keyClick(number, Qt::Key_Tab);
        QCOMPARE(leaves_, 1);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(number->hasFocus());

        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(leaves_, 1);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(!flockStored(ctx()));
    }
};

VLK_QTEST_MAIN(FormCancelTest)
#include "formcancel_test.moc"
