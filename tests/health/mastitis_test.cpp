// The mastitis form on a real data set: a second examination proposed the day
// after the first with its halves, a dead half carried to the ewe in the
// scope that stores the examination (and a failure of that last write), a
// half dead on the ewe locked, and a change that never touches her.
#include "health/mastitis.h"

#include "dictionary/generated/ADMED01C.h"
#include "healthfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kDeadOnEditText = "Changing the Quarter Status to 'D'ead during\r"
    "editing does not change the Master Animal record...\r"
    "\r"
    "Only the 'Insert' function will change the Master\r"
    "Animal record... It must be changed Manually if the\r"
    "new Status is Applicable with regard to the Editing";
const std::string kNoMedicalTreatmentText = "This Operator does not have the Medical Treatment Responsibility";

using namespace vlk::health;

class MastitisTest : public HealthTest {
protected:
    void SetUp() override
    {
        HealthTest::SetUp();
        addActivity(1, "MAS", "MAST01");
        addActivity(2, "GEN", "VAC01");
        addAilment(1, 1, day(2024, 3, 5));
        addAilment(2, 2, day(2024, 3, 5));
        params([](dict::HDHBT::Record& p) { p.MEDHOPRNUMB = kVet; });
    }
    std::optional<MastitisForm> open(Request request = Request::Insert, Date date = Date())
    {
        return openMastitis(ctx(), WindowRights(nullptr, mastitisRights()), request, kEwe, 1, date, port_);
    }
    int okAndSave(MastitisForm& f)
    {
        const MastitisOutcome outcome = mastitisOkChecks(ctx(), f, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        return outcome.passed ? saveMastitis(ctx(), f, "owner") : -1;
    }
};

// Another station deletes the ewe while her new examination is open: OK
// writes none and says she was deleted.
TEST_F(MastitisTest, AnExaminationOfAnEweAnotherStationDeletedWritesNothing)
{
    auto form = open();
    ASSERT_TRUE(form);
    form->rec.RFQSTATUS = "M";
    const auto before = rowsOf<dict::ADMED01C>();
    deleteAnimalMeanwhile(kEwe);
    port_.clear();
    EXPECT_NE(okAndSave(*form), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01C>(), before);
    EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos) << lastText();
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

TEST_F(MastitisTest, ADeadHalfOfANewExaminationIsCarriedToTheEwe)
{
    auto first = open();
    ASSERT_TRUE(first);
    EXPECT_EQ(mastitisCaption(*first), "Add a Mastitis Record for: EWE-10 - Bella");
    EXPECT_EQ(first->rec.MASTDATE, day(2024, 3, 5));
    EXPECT_EQ(first->examiner.identity, "VET");
    EXPECT_EQ(first->rec.RFQSTATUS, "H");
    first->rec.RFQSTATUS = "M";
    first->rec.LFQSTATUS = "D";
    // Another window changes the ewe meanwhile: only her half is written.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.NAME = "Bella II"; });
    ASSERT_EQ(okAndSave(*first), 0);
    EXPECT_EQ(stored(kEwe).LFQSTATUS, "D");
    EXPECT_EQ(clip(stored(kEwe).RFQSTATUS), "");
    EXPECT_EQ(clip(stored(kEwe).NAME), "Bella II");

    // The next one the day after, with the first one's halves; the dead one locked.
    auto second = open();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rec.MASTDATE, day(2024, 3, 6));
    EXPECT_EQ(second->rec.RFQSTATUS, "M");
    EXPECT_EQ(second->rec.LFQSTATUS, "D");
    EXPECT_FALSE(second->rightLocked);
    EXPECT_TRUE(second->leftLocked);

    // The first again, changed to a dead right half: told, and the ewe stays.
    auto change = open(Request::Change, day(2024, 3, 5));
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->leftLocked);
    change->rec.RFQSTATUS = "D";
    ASSERT_EQ(okAndSave(*change), 0);
    EXPECT_EQ(port_.lastMessage().text, kDeadOnEditText);
    EXPECT_EQ(clip(stored(kEwe).RFQSTATUS), "");
    expectNothingShownInTransaction();
}

// The examination is the scope's last write: when it fails (a second one on
// the same day) the ewe keeps her halves.
TEST_F(MastitisTest, AFailedLastWriteLeavesTheEweAsSheWas)
{
    auto first = open();
    ASSERT_TRUE(first);
    ASSERT_EQ(okAndSave(*first), 0);
    auto again = open();
    ASSERT_TRUE(again);
    again->rec.MASTDATE = day(2024, 3, 5);
    again->rec.RFQSTATUS = "D";
    ASSERT_TRUE(mastitisOkChecks(ctx(), *again, port_).passed);
    EXPECT_NE(saveMastitis(ctx(), *again, "owner"), 0);
    EXPECT_EQ(rowsOf<dict::ADMED01C>(), 1);
    EXPECT_EQ(clip(stored(kEwe).RFQSTATUS), "");
    expectNothingShownInTransaction();
}

TEST_F(MastitisTest, TheFormServesMastitisOnlyAndRefusesWhatDoesNotFit)
{
    EXPECT_FALSE(openMastitis(ctx(), WindowRights(nullptr, mastitisRights()), Request::Insert, kEwe, 2, Date(),
                              port_));
    EXPECT_EQ(lastText(), "The Associated Ailment record is not Mastitis related");
    auto form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(acceptMastitisExaminer(ctx(), *form, 4, port_), MastitisField::Examiner);
    EXPECT_EQ(lastText(), kNoMedicalTreatmentText);
    form->rec.MASTDATE = day(2024, 3, 4);
    EXPECT_EQ(acceptMastitisDate(*form, port_), MastitisField::ExamDate);
    EXPECT_EQ(lastText(), "The Mastitis Date cannot be before the Ailment Date (05/03/2024)");
}

}  // namespace
}  // namespace vlk::test
