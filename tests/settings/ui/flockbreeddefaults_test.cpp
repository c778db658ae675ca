// The defaults form of a flock/breed row, opened by its number: codes found
// within their category (and the row's own breed where the category is kept
// per breed), a blank code keeping what is stored but the uterus status's,
// blank groups and operators stored as none, and an operator without his
// responsibility told about and kept.
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA06A.h"
#include "settings/flockbreeddefaults.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "ui/lookupwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "settingswindows.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::SettingsWindows;

class FlockBreedDefaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsWindows> w_;

    // Runs the form on row 1, `work` driving it.
    Response edit(const std::function<void(UpdateForm&)>& work)
    {
        setModalDriver([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) work(*form);
        });
        return settings::UpdFlockBreedDefaults(w_->ctx(), 1, nullptr, {}, nullptr);
    }

private slots:
    void init()
    {
        w_ = std::make_unique<SettingsWindows>("flockbreeddefaults");
        w_->addFlock(1, "Karoo Flock");
        w_->addFlockBreed(1, 1, "DOP");
        auto g = w_->ctx().access<HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = 1;
        g.rec().GROUPCODE = "SUCK";
        g.rec().GROUPDESC = "Suckling lambs";
        QCOMPARE(g->insert(), 0);
        auto o = w_->ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = 1;
        o.rec().HOPRIDEN = "JB";
        o.rec().HOPRNAME = "Jan Botha";
        QCOMPARE(o->insert(), 0);
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void theDefaultsAreStoredAsNumbers()
    {
        QCOMPARE(settings::UpdFlockBreedDefaults(w_->ctx(), 0, nullptr, {}, nullptr), Response::Cancelled);
        const HDHBT::Record before = w_->flockBreed(1);
        QVERIFY(before.DYSTOKIA != 0);
        const Response response = edit([&](UpdateForm& form) {
            QCOMPARE(form.editor(QStringLiteral("Flock Number .:"))->text().trimmed(), QStringLiteral("1"));
            QVERIFY(!form.optionButton(HDHBT::REGSTATUS, QStringLiteral("G"))->isEnabled());
            // The colour is a code of the row's breed; "7" is looked for as "007".
            QCOMPARE(form.editor(HDHBT::COLOUR)->text(), QStringLiteral("000"));
            QCOMPARE(form.description(HDHBT::COLOUR)->text(), QStringLiteral("Breed standard colour"));
            SettingsWindows::type(form.editor(HDHBT::DYSTOKIA), QString());
            SettingsWindows::type(form.editor(HDHBT::UTERUSSTATUS), QString());
            SettingsWindows::type(form.editor(HDHBT::KPGNUMB), QStringLiteral("suck"));
            SettingsWindows::type(form.editor(HDHBT::HEATHOPRNUMB), QStringLiteral("JB"));
            SettingsWindows::leave(form.editor(HDHBT::HEATHOPRNUMB), form.editor(HDHBT::MATHOPRNUMB));
            QCOMPARE(w_->lastText(), QStringLiteral("This Operator does not have the Heat/Oestrus Spotter Responsibility"));
            QCOMPARE(form.description(HDHBT::HEATHOPRNUMB)->text(), QStringLiteral("Jan Botha"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(response, Response::Completed);
        const HDHBT::Record after = w_->flockBreed(1);
        QCOMPARE(after.DYSTOKIA, before.DYSTOKIA);
        QCOMPARE(after.UTERUSSTATUS, w_->code("UTSC", "000"));
        QCOMPARE(after.KPGNUMB, std::uint32_t{1});
        QCOMPARE(after.HEATHOPRNUMB, std::uint16_t{1});

        // Emptied, a group and an operator hold none.
        edit([&](UpdateForm& form) {
            SettingsWindows::type(form.editor(HDHBT::KPGNUMB), QString());
            SettingsWindows::type(form.editor(HDHBT::HEATHOPRNUMB), QString());
            form.okButton()->click();
        });
        QCOMPARE(w_->flockBreed(1).KPGNUMB, std::uint32_t{0});
        QCOMPARE(w_->flockBreed(1).HEATHOPRNUMB, std::uint16_t{0});
    }

    // A colour of another breed is not the row's: the lookup opens on the
    // row's breed's colours, and cancelled it leaves the colour empty.
    void aBreedsCodesAreItsOwn()
    {
        QVERIFY(w_->code("COLC", "999", "DOP") != 0);
        int lookups = 0;
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                ++lookups;
                QCOMPARE(lookup->browse().model().rowCount(), 2);
                lookup->reject();
            } else if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) {
                SettingsWindows::type(form->editor(HDHBT::COLOUR), QStringLiteral("ZZZ"));
                form->okButton()->click();
                QCOMPARE(form->response(), Response::Cancelled);
                form->reject();
            }
        });
        settings::UpdFlockBreedDefaults(w_->ctx(), 1, nullptr, {}, nullptr);
        QCOMPARE(lookups, 1);
    }
};

VLK_QTEST_MAIN(FlockBreedDefaultsTest)
#include "flockbreeddefaults_test.moc"
