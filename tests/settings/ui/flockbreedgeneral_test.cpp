// The flock/breed row's form opened from the breed list: structures that
// cannot be stored refused with their messages, the status's defaults
// following each choice on a new row, a breed the flock keeps already, and
// the delete guard and the marks that keep a row.
#include "settings/ui/settingsprocedures.h"

#include "common/animal/identitystructure.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01F.h"
#include "runtime/fixedstring.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "settingswindows.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::SettingsWindows;

namespace {

// The texts the program shows, word for word.
const std::string kBreedInFlockText = "There is already a Record for this Breed in the Selected Flock";
const std::string kThreePartsText = "A maximum of three elements can be used to construct the Identity Number";
const std::string kYearLengthText = "The Year Length must be \"2\" or \"4\"";

constexpr std::size_t kBreeds = 1;
constexpr std::size_t kMarks = 3;

}  // namespace

class FlockBreedGeneralTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsWindows> w_;
    ScriptedUserPort& port() { return w_->set.port; }

private slots:
    void init()
    {
        w_ = std::make_unique<SettingsWindows>("flockbreedgeneral");
        w_->addFlock(1, "Karoo Flock");
        w_->addFlockBreed(1, 1, "DOP");
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    // A fourth part with separators, a part of the table's range, and a
    // year of three: each refused with its message where it happens.
    void structuresThatCannotBeStored()
    {
        auto browse = w_->browse();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Flock/Breed Parameters record"));
            QVERIFY(form.editor(HDHBT::BRDCODE)->isReadOnly());
            QLineEdit* counter = form.editor(HDHBT::SOCEXTCNT);
            SettingsWindows::type(form.editor(HDHBT::IDNOSEQNOH), QStringLiteral("3"));
            SettingsWindows::type(form.editor(HDHBT::LGTHSEQNOH), QStringLiteral("2"));
            SettingsWindows::leave(form.editor(HDHBT::LGTHSEQNOH), counter);
            QCOMPARE(w_->lastText(), QString::fromStdString(kThreePartsText));
            QCOMPARE(form.editor(HDHBT::IDNOSEQNOH)->text(), QStringLiteral("0"));
            QCOMPARE(form.editor(HDHBT::LGTHSEQNOH)->text(), QStringLiteral("0"));

            SettingsWindows::type(form.editor(HDHBT::LGTHSEQNO), QStringLiteral("5"));
            SettingsWindows::leave(form.editor(HDHBT::LGTHSEQNO), counter);
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Range Error"));
            SettingsWindows::type(form.editor(HDHBT::LGTHSEQNO), QStringLiteral("4"));

            SettingsWindows::type(form.editor(HDHBT::LGTHYEAR), QStringLiteral("3"));
            form.okButton()->click();
            QCOMPARE(w_->lastText(), QString::fromStdString(kYearLengthText));
            QCOMPARE(form.focusWidget(), form.editor(HDHBT::LGTHYEAR));
            QCOMPARE(form.response(), Response::Cancelled);
            form.reject();
        });
        QCOMPARE(browse->following(kBreeds).run(Request::Change), Response::Cancelled);
        QCOMPARE(int(w_->flockBreed(1).LGTHYEAR), 4);
    }

    // A new row: the breed the flock keeps already is refused and blanked;
    // another takes its defaults; OK without a status says it is wanted;
    // each status chosen brings its own.
    void aNewRowTakesItsDefaultsAsItIsTyped()
    {
        auto browse = w_->browse();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QLineEdit* breed = form.editor(HDHBT::BRDCODE);
            QLineEdit* counter = form.editor(HDHBT::SOCEXTCNT);
            SettingsWindows::type(breed, QStringLiteral("DOP"));
            SettingsWindows::leave(breed, counter);
            QCOMPARE(w_->lastText(), QString::fromStdString(kBreedInFlockText));
            QCOMPARE(breed->text(), QString());
            SettingsWindows::type(breed, QStringLiteral("MER"));
            SettingsWindows::leave(breed, counter);
            QCOMPARE(form.description(HDHBT::BRDCODE)->text(), QStringLiteral("Merino"));
            const auto& row = *static_cast<const HDHBT::Record*>(form.record());
            // OK before a status is chosen says it is wanted.
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Cancelled);
            QCOMPARE(w_->lastText(), QStringLiteral("A value is required for: Flock Registration Status"));
            form.optionButton(HDHBT::REGSTATUS, QStringLiteral("G"))->click();
            QCOMPARE(clip(row.BNOTTYPE), std::string_view("N"));
            form.optionButton(HDHBT::REGSTATUS, QStringLiteral("S"))->click();
            QCOMPARE(clip(row.BNOTTYPE), std::string_view("P"));
            QCOMPARE(row.HEIFREQREG, w_->code("REQC", "001"));
            QCOMPARE(form.editor(HDHBT::SOCNAME)->text(), QStringLiteral("Unknown"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->following(kBreeds).run(Request::Insert), Response::Completed);
        QCOMPARE(browse->following(kBreeds).model().rowCount(), 2);
        const HDHBT::Record merino = w_->flockBreed(2);
        QCOMPARE(clip(merino.BRDCODE), std::string_view("MER"));
        QCOMPARE(clip(merino.REGSTATUS), std::string_view("S"));
        QCOMPARE(clip(merino.BNOTTYPE), std::string_view("P"));
    }

    // An animal of the flock and breed keeps the row, with the guard's
    // message; a mark keeps it too, after the question; without either the
    // row goes, and its growth standards with it.
    void whatKeepsARowFromBeingDeleted()
    {
        {
            auto a = w_->ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 1;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "E1";
            a.rec().BRDCODE = "DOP";
            a.rec().STRUCTIDNO = "F";
            QCOMPARE(a->insert(), 0);
        }
        auto browse = w_->browse();
        QCOMPARE(browse->following(kBreeds).run(Request::Delete), Response::Cancelled);
        QCOMPARE(w_->lastText(), QStringLiteral("The Flock/Breed is Referenced in the Master Animal table...\r"
                                                "The record cannot be deleted while this reference exist."));
        {
            auto a = w_->ctx().access<ADATA01A>();
            a.rec().ANIMNUMB = 1;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            QCOMPARE(a->remove(), 0);
            auto m = w_->ctx().access<HDATA01D>();
            m->clear();
            m.rec().INTNUMB = 1;
            m.rec().BRDNUMB = 1;
            m.rec().HDM = "KF";
            m.rec().ACTDATE = Date::fromYmd(2021, 1, 1);
            QCOMPARE(m->insert(), 0);
        }
        browse->following(kBreeds).browse().refresh();
        port().answer(Button::Yes);
        QCOMPARE(browse->following(kBreeds).run(Request::Delete), Response::Cancelled);
        QVERIFY(w_->flockBreedRowid(1) != 0);
        {
            auto m = w_->ctx().access<HDATA01D>();
            m.rec().INTNUMB = 1;
            QCOMPARE(m->fetch(HDHDM::INTNUMBK), 0);
            QCOMPARE(m->remove(), 0);
        }
        browse->following(kMarks).browse().refresh();
        port().answer(Button::Yes);
        QCOMPARE(browse->following(kBreeds).run(Request::Delete), Response::Completed);
        QCOMPARE(w_->flockBreedRowid(1), std::int64_t{0});
        QCOMPARE(w_->ctx().access<HDATA01F>()->recordCount(), std::int64_t{0});
    }
};

VLK_QTEST_MAIN(FlockBreedGeneralTest)
#include "flockbreedgeneral_test.moc"
