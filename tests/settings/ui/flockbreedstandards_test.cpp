// The standards form of a flock/breed row: a changed average gestation is
// asked about; Yes moves the pregnant ewes' expected lamb dates with the
// standard, and the ewe without a date is told about once the write is over;
// No stores the standard alone; an unchanged gestation asks nothing.
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/ADATA01A.h"
#include "settings/flockbreedstandards.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"

#include <QPushButton>
#include <QtTest>

#include "settingswindows.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::SettingsWindows;

namespace {

// The texts the program shows, word for word.
const std::string kWithoutLambDateText = " is Marked Pregnant but is without an Expected Lamb Date";

const Date kDue = Date::fromYmd(2026, 9, 1);

}  // namespace

class FlockBreedStandardsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsWindows> w_;

    void addEwe(std::uint32_t number, const char* iden, Date due)
    {
        auto a = w_->ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = iden;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOP";
        a.rec().GENDER = w_->code("GENC", "001");
        a.rec().INHRDSTATUS = w_->code("CANC", "001");
        a.rec().PREGSTATUS = 1;
        a.rec().EXPCALFDATE = due;
        QCOMPARE(a->insert(), 0);
    }
    Date due(std::uint32_t number)
    {
        auto a = w_->ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        a->fetch(ADAMD::ANIMNUMBK);
        return a.rec().EXPCALFDATE;
    }
    // The form on row 1 with the average gestation typed; the questions
    // answered `answer`.
    std::size_t save(const char* average, unsigned answer)
    {
        const auto before = w_->set.port.messages().size();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Update Flock/Breed Standards..."));
            SettingsWindows::type(form.editor(HDHBT::AVGGESTATION), QString::fromLatin1(average));
            SettingsWindows::type(form.editor(HDHBT::MINGESTATION), QStringLiteral("150"));
            w_->set.port.answer(answer);
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        settings::UpdFlockBreedStandards(w_->ctx(), 1, nullptr, {}, nullptr);
        return w_->set.port.messages().size() - before;
    }

private slots:
    void init()
    {
        w_ = std::make_unique<SettingsWindows>("flockbreedstandards");
        w_->addFlock(1, "Karoo Flock");
        w_->addFlockBreed(1, 1, "DOP");
        addEwe(1, "E1", kDue);
        addEwe(2, "NODATE", Date());
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void yesMovesTheLambDates()
    {
        QCOMPARE(save("148", Button::Yes), std::size_t{2});
        const auto told = w_->set.port.messages();
        QCOMPARE(QString::fromStdString(told[told.size() - 2].caption), QStringLiteral("Warning/Question"));
        QCOMPARE(w_->lastText(), QStringLiteral("NODATE") + QString::fromStdString(kWithoutLambDateText));
        QCOMPARE(due(1), kDue.addDays(2));
        QCOMPARE(w_->flockBreed(1).AVGGESTATION, std::uint16_t{148});
        // A minimum above the average is stored as typed.
        QCOMPARE(w_->flockBreed(1).MINGESTATION, std::uint16_t{150});
    }

    void noKeepsThemAndTheSameGestationAsksNothing()
    {
        QCOMPARE(save("150", Button::No), std::size_t{1});
        QCOMPARE(due(1), kDue);
        QCOMPARE(w_->flockBreed(1).AVGGESTATION, std::uint16_t{150});
        QCOMPARE(save("150", Button::Yes), std::size_t{0});
    }
};

VLK_QTEST_MAIN(FlockBreedStandardsTest)
#include "flockbreedstandards_test.moc"
