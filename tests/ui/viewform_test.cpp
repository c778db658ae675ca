// A form opened to view a stored record: no field or memo of it can be
// typed into, and whatever is typed or pressed it stores and tells nothing.
// Ok closes it as Cancel does; where its definition locks the view, Ok is
// hidden and disabled, Cancel is the default button that Enter presses,
// and every field and memo stands on aqua. Every way out leaves at once.
#include "ui/updateform.h"

#include "dictionary/generated/HDATA01A.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "support/formfocus.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/storedchanges.h"
#include "ui/windowlooks.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <string>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

class ViewFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    // A flock's number, name and postal address; the flock stored, its rowid.
    static FormDefinition flockForm(bool locked)
    {
        FormDefinition def;
        def.member.table = &HDATA01A::decl();
        def.member.procedure = "UpdFlocks";
        def.fields = {FormField{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()},
                      FormField{HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()}};
        def.memos = {MemoField{HDHBS::HrdPosAddr, QStringLiteral("Postal Address .:"), QString()}};
        def.lockedView = locked;
        return def;
    }
    std::int64_t storeFlock()
    {
        auto flocks = ctx().access<HDATA01A>();
        flocks->clear();
        flocks.rec().HRDNUMB = 7;
        flocks.rec().HERDNAME = "Hill";
        flocks.rec().HrdPosAddr = "kept";
        if (flocks->insert() != 0) return 0;
        return flocks->currentRowid();
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("viewform"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    void aViewStoresNothingWhateverIsTypedOrPressed_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("way");
        for (const bool locked : {false, true})
            for (const QString& way : QStringList{"Enter", "Ok"} + test::kWaysOut) {
                if (locked && way == QLatin1String("Ok")) continue;
                QTest::addRow("%s, %s", locked ? "locked" : "Ok shown", qPrintable(way)) << locked << way;
            }
    }
    void aViewStoresNothingWhateverIsTypedOrPressed()
    {
        QFETCH(bool, locked);
        QFETCH(QString, way);
        const std::int64_t rowid = storeFlock();
        QVERIFY(rowid > 0);
        const test::StoredChanges stored(ctx().db());
        const std::uint64_t before = stored();
        UpdateForm form(ctx(), flockForm(locked), Request::View, rowid, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.okButton()->isVisible(), !locked);
        QCOMPARE(form.okButton()->isEnabled(), !locked);
        QCOMPARE(form.okButton()->isDefault(), !locked);
        QCOMPARE(form.cancelButton()->isDefault(), locked);
        const auto onAqua = [](QWidget* w) { return w->palette().color(QPalette::Base) == shownOnlyColour(); };

        // Nothing the user types lands in a field or the memo.
        QLineEdit* number = form.editor(HDHBS::HRDNUMB);
        for (QLineEdit* edit : {number, form.editor(HDHBS::HERDNAME)}) {
            QCOMPARE(onAqua(edit), locked);
            const QString shown = edit->text();
            test::showTabOf(edit);
            QTest::keyClicks(edit, QStringLiteral("9Z"));
            QCOMPARE(edit->text(), shown);
        }
        QPlainTextEdit* remarks = form.memoEditor(HDHBS::HrdPosAddr);
        QCOMPARE(onAqua(remarks), locked);
        test::showTabOf(remarks);
        QTest::keyClicks(remarks, QStringLiteral("9Z"));
        QCOMPARE(remarks->toPlainText(), QStringLiteral("kept"));
        test::showTabOf(number);

        set_->port.clear();
        if (way == QLatin1String("Enter"))
            QTest::keyClick(number, Qt::Key_Return);
        else if (way == QLatin1String("Ok"))
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
        else
            test::leaveBy(form, number, form.cancelButton(), way);
        QCoreApplication::processEvents();
        QVERIFY(!form.isVisible());
        QVERIFY(set_->port.messages().empty());
        QCOMPARE(stored(), before);
        auto flock = ctx().access<HDATA01A>();
        QCOMPARE(flock->fetchRowid(rowid), 0);
        QCOMPARE(std::string(clip(flock.rec().HERDNAME)), std::string("Hill"));
    }
};

VLK_QTEST_MAIN(ViewFormTest)
#include "viewform_test.moc"
