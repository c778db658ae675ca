// The flock/breed standards on a real data set: a new average gestation moves
// the expected lamb dates of the flock and breed's pregnant ewes in the same
// write scope as the row, over a thousand ewes, with nothing said while the
// transaction is open.
#include "settings/flockbreedstandards.h"

#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "settings/flockbreedparameters.h"
#include "settingsfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kGestationQuestion = "  The Average Gestation Period was Altered!\r"
    "\r"
    "Must the Expected Lamb Date of the Pregnant\r"
    "  Animals and Projected Wean Date of the\r"
    " Lactating Animals be changed accordingly?";

using namespace vlk::dict;
using namespace vlk::settings;

const Date kDue = Date::fromYmd(2026, 9, 1);
constexpr std::uint32_t kEwes = 1000;

class FlockBreedStandards : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
        addFlock(2, "Other Flock");
        addFlockBreed(11, 1, "MER");
        auto row = ctx().access<HDATA01B>();
        row.rec().BRDNUMB = 11;
        ASSERT_EQ(row->fetch(HDHBT::BRDNUMBK), 0);
        row.rec().AVGGESTATION = 146;
        ASSERT_EQ(row->update(), 0);

        WriteScope bulk(ctx());
        for (std::uint32_t n = 1; n <= kEwes; ++n)
            addSheep(n, 1, "MER", "E" + std::to_string(n), "001", n % 2 ? "001" : "000", true, kDue.addDays(n % 30));
        // Pregnant ewes without a date, and animals whose dates stay.
        addSheep(2001, 1, "MER", "NODATE1  ", "001", "001", true);
        addSheep(2002, 1, "MER", "NODATE2", "001", "000", true);
        addSheep(3001, 1, "MER", "RAM", "002", "001", true, kDue);
        addSheep(3002, 1, "MER", "NOTPREG", "001", "001", false, kDue);
        addSheep(3003, 1, "MER", "STATION", "001", "002", true, kDue);
        addSheep(3004, 2, "MER", "OTHERFLOCK", "001", "001", true, kDue);
        addSheep(3005, 1, "DOP", "OTHERBREED", "001", "001", true, kDue);
        ASSERT_EQ(bulk.commit(), 0);
    }

    // The form: opened on row 11, the average gestation typed, OK.
    int save(std::uint16_t average)
    {
        EXPECT_NE(openFlockBreedParameters(ctx(), 11, FlockBreedStandardsProcedure), 0);
        auto row = ctx().access<HDATA01B>();
        asRead_ = row.rec();
        row.rec().AVGGESTATION = average;
        row.rec().MAXGESTATION = 140;   // a minimum above the maximum is saved as typed
        return saveFlockBreedStandards(ctx(), &asRead_);
    }
    Date due(std::uint32_t animal)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = animal;
        EXPECT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        return a.rec().EXPCALFDATE;
    }
    std::uint16_t storedAverage()
    {
        auto row = ctx().access<HDHBRB99>();
        row.rec().BRDNUMB = 11;
        EXPECT_EQ(row->fetch(HDHBBZ::BRDNUMBK), 0);
        return row.rec().AVGGESTATION;
    }
    // Every ewe moved by `days`, or none when 0; the others as they were.
    void expectMoved(int days)
    {
        for (std::uint32_t n = 1; n <= kEwes; ++n) ASSERT_EQ(due(n), kDue.addDays(n % 30 + days)) << n;
        for (std::uint32_t n : {3001, 3002, 3003, 3004, 3005}) EXPECT_EQ(due(n), kDue) << n;
        EXPECT_TRUE(due(2001).isNull());
    }

    HDHBT::Record asRead_;
};

TEST_F(FlockBreedStandards, ANewAverageGestationMovesTheExpectedLambDatesWithTheRow)
{
    port_.answer(Button::Yes);
    ASSERT_EQ(save(148), 0);
    EXPECT_EQ(storedAverage(), 148);
    expectMoved(2);

    // The question came before the transaction, the warnings after it.
    const auto told = port_.messages();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].text, kGestationQuestion);
    EXPECT_EQ(told[0].caption, "Warning/Question");
    EXPECT_EQ(told[0].defaultButton, Button::Yes);
    EXPECT_EQ(told[1].text, "NODATE1 is Marked Pregnant but is without an Expected Lamb Date");
    EXPECT_EQ(told[2].text, "NODATE2 is Marked Pregnant but is without an Expected Lamb Date");
    for (const auto& m : told) EXPECT_EQ(m.openTransactions, 0) << m.text;
    // Progress over every animal of the flock and breed.
    int steps = 0;
    for (const auto& e : port_.entries()) steps += e.kind == ScriptedUserPort::Kind::ProgressStep;
    EXPECT_EQ(steps, static_cast<int>(kEwes) + 2 + 3);
}

TEST_F(FlockBreedStandards, NoKeepsTheDatesAndSavesTheStandard)
{
    port_.answer(Button::No);
    ASSERT_EQ(save(150), 0);
    EXPECT_EQ(storedAverage(), 150);
    expectMoved(0);
    EXPECT_EQ(port_.messages().size(), 1u);
}

TEST_F(FlockBreedStandards, AnUnchangedAverageAsksNothing)
{
    ASSERT_EQ(save(146), 0);
    EXPECT_TRUE(port_.messages().empty());
    expectMoved(0);
}

TEST_F(FlockBreedStandards, ACancelledAdjustmentLeavesTheRowAndTheDates)
{
    port_.answer(Button::Yes);
    port_.cancelProgressAt(500);
    EXPECT_EQ(save(148), ErrorCode::Cancelled);
    EXPECT_EQ(storedAverage(), 146);
    expectMoved(0);
    // The form may try again on the row as it read it.
    port_.answer(Button::Yes);
    EXPECT_EQ(saveFlockBreedStandards(ctx(), &asRead_), 0);
    EXPECT_EQ(storedAverage(), 148);
}

TEST_F(FlockBreedStandards, ARowAnotherUserChangedIsNotOverwritten)
{
    DataContext other(db(), errors_);
    auto theirs = other.access<HDATA01B>();
    theirs.rec().BRDNUMB = 11;
    ASSERT_EQ(theirs->fetch(HDHBT::BRDNUMBK), 0);
    EXPECT_NE(openFlockBreedParameters(ctx(), 11, FlockBreedStandardsProcedure), 0);
    auto row = ctx().access<HDATA01B>();
    HDHBT::Record asRead = row.rec();
    theirs.rec().MINVWP = 40;
    ASSERT_EQ(theirs->update(), 0);

    row.rec().AVGGESTATION = 148;
    port_.answer(Button::Yes);
    EXPECT_EQ(saveFlockBreedStandards(ctx(), &asRead), ErrorCode::ChangedByOther);
    EXPECT_EQ(storedAverage(), 146);
    EXPECT_EQ(asRead.MINVWP, 40);
    expectMoved(0);
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

}  // namespace
}  // namespace vlk::test
