// A form's rules colour a value as it stands: an entry and a field shown
// only take the colours the rules give them, also on a view, where every
// field is locked.
#include "ui/updateform.h"

#include "dictionary/generated/HDATA01A.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

const QColor kRed(255, 0, 0);

// A flock number past 10 makes the name red with white text, and the
// number shown below it.
FormDefinition colouredFlocks()
{
    FormDefinition def;
    def.member.table = &HDATA01A::decl();
    def.member.procedure = "UpdColouredFlocks";
    FormField number{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()};
    // Leaving the number refreshes the form, so that the rule in looks meets the number just
    // typed.
    number.leave = [](UpdateForm& f) {
        f.refresh();
        return true;
    };
    // This shows the same column as the first entry, so the label is the one thing that tells the
    // two apart in looks.
    FormField shown{HDHBS::HRDNUMB, QStringLiteral("Shown as .:"), QString()};
    shown.displayOnly = true;
    def.fields = {number, {HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()}, shown};
    def.looks = [](UpdateForm& f, const FormField& field) {
        FieldLook look;
        // The number entry is left out by its label and keeps an unset look. The limit itself is
        // not coloured: 10 stays plain, 11 turns red.
        if (field.label != QStringLiteral("Flock Number .:") && static_cast<HDHBS::Record*>(f.record())->HRDNUMB > 10) {
            look.background = kRed;
            look.foreground = Qt::white;
        }
        return look;
    };
    return def;
}

}  // namespace

class RuleColoursTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("rulecolours"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    void aValueTakesTheColoursOfItsRules()
    {
        UpdateForm form(*set_->ctx, colouredFlocks(), Request::Insert, 0, nullptr);
        form.show();
        form.activateWindow();
        QLineEdit* number = form.editor(QStringLiteral("Flock Number .:"));
        QLineEdit* name = form.editor(QStringLiteral("Flock Name .:"));
        QLineEdit* shown = form.editor(QStringLiteral("Shown as .:"));
        const QColor normal = name->palette().color(QPalette::Base);
        // If the plain background were already red, the comparisons below would prove nothing.
        QVERIFY(normal != kRed);
        test::typeInto(number, QStringLiteral("12"));
        // Typing is not enough, as the refresh hangs on the leave step. The OK button only
        // receives the focus here and is not clicked.
        test::leaveFor(number, form.okButton());
        for (QLineEdit* coloured : {name, shown}) {
            QCOMPARE(coloured->palette().color(QPalette::Base), kRed);
            QCOMPARE(coloured->palette().color(QPalette::Text), QColor(Qt::white));
        }
        // 7 is not above 10, so the look comes back unset and the name must return to the
        // background read at the start.
        test::typeInto(number, QStringLiteral("7"));
        test::leaveFor(number, form.okButton());
        QCOMPARE(name->palette().color(QPalette::Base), normal);

        // A view, every field locked, shows the colours too.
        auto flock = set_->ctx->access<HDATA01A>();
        // The form above was never accepted, so the view gets a record of its own, inserted
        // straight into the table with 40, well past the limit.
        flock->clear();
        flock.rec().HRDNUMB = 40;
        flock.rec().HERDNAME = "Hillside";
        QCOMPARE(flock->insert(), 0);
        // The view is neither shown nor left, so no leave step runs: the colour must be there as
        // soon as the form is built.
        UpdateForm view(*set_->ctx, colouredFlocks(), Request::View, flock->currentRowid(), nullptr);
        QCOMPARE(view.editor(QStringLiteral("Flock Name .:"))->palette().color(QPalette::Base), kRed);
    }
};

VLK_QTEST_MAIN(RuleColoursTest)
#include "rulecolours_test.moc"
