// The growth batch's random entry on the growth forms' flock: a second flock
// that uses one of the identities too, tags on the master records, and the
// rows added as the window completes them.
#include <gtest/gtest.h>

#include "batch/growth/growthbatchentry.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "growth/growthfixture.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using batch::GrowthTagReader;
using batch::RowAnimal;

// Follows a growth row from the typed identity or the tag read to the stored work row. An
// identity, with a flock if needed, is resolved to a master record, the row is filled from that
// record, and adding it gives it the next number. The set-up puts the identity EWE-10 in two
// flocks and a tag on the ram, so that ambiguous identities and tag reads can both be tried. The
// other cases cover refusals, a halt that is logged with its step, and group codes turned into
// numbers.
class GrowthEntryTest : public GrowthTest {
protected:
    // The base set-up runs first because the ram that gets the tag has to be on file. Animal 50
    // repeats the identity of the ewe in flock 1.
    void SetUp() override
    {
        GrowthTest::SetUp();
        addFlock(2, "Rietfontein");
        addFlockBreed(2, 2, "DOP");
        addSheep(50, 2, "DOP", "EWE-10");
        animal(kRam, [](dict::ADAMD::Record& a) { a.ELTNUMB = "982000123"; });
    }
    std::int64_t add(std::uint32_t number)
    {
        // The animal's own flock is passed, since EWE-10 alone would come back as NeedsFlock.
        const RowAnimal found = batch::findRowAnimal(ctx(), clip(stored(number).IDENNUMB), stored(number).HRDNUMB);
        EXPECT_EQ(found.outcome, RowAnimal::Outcome::Found) << found.warning;
        dict::WRK2::Record row;
        batch::fillGrowthRow(ctx(), row, found.animal);
        // 500 units with one decimal is 50.0, set after the fill as a value typed in the window
        // would be.
        row.WEIGHT = Decimal::fromUnits(500, 1);
        return batch::addGrowthRow(ctx(), row);
    }
};

TEST_F(GrowthEntryTest, AnIdentityNamesItsAnimalOrAsksForTheFlock)
{
    const RowAnimal ram = batch::findRowAnimal(ctx(), "RAM-20", 0);
    EXPECT_EQ(ram.outcome, RowAnimal::Outcome::Found);
    EXPECT_EQ(ram.animal.ANIMNUMB, kRam);
    // Flock 0 stands for no flock given. EWE-10 is then found in both flocks and cannot be
    // settled, while RAM-20 is in one flock only and needs no choice.
    EXPECT_EQ(batch::findRowAnimal(ctx(), "EWE-10", 0).outcome, RowAnimal::Outcome::NeedsFlock);
    EXPECT_EQ(batch::findRowAnimal(ctx(), "EWE-10", 2).animal.ANIMNUMB, 50u);
    // The first identity is in no flock; the second exists, but not in flock 2. Both get the same
    // refusal, so a wrong flock reads like an unknown animal.
    for (const auto& [iden, flock] : {std::pair{"NOBODY", 0}, std::pair{"RAM-20", 2}}) {
        const RowAnimal none = batch::findRowAnimal(ctx(), iden, static_cast<std::uint16_t>(flock));
        EXPECT_EQ(none.outcome, RowAnimal::Outcome::Refused) << iden;
        EXPECT_EQ(none.warning, "Unable to Read Master Animal record for this Animal") << iden;
    }

    // The lookup that succeeded above is now refused, because the work table already holds a row
    // for the ram.
    add(kRam);
    EXPECT_EQ(batch::findRowAnimal(ctx(), "RAM-20", 0).warning, "There is already a Growth record for this Animal");
    addSheep(60, 1, "DOP", "SOLD-60", "002", "003");
    EXPECT_EQ(batch::findRowAnimal(ctx(), "SOLD-60", 1).warning, "This is not a Live Animal");
}

// An in-flock status that names no system code ends the batch with its
// text, at the identity's step or the flock's.
TEST_F(GrowthEntryTest, AnUnreadableInFlockCodeEndsTheBatchWithItsText)
{
    addSheep(61, 1, "DOP", "LOST-61", "002");
    animal(61, [](dict::ADAMD::Record& a) { a.INHRDSTATUS = 9999; });
    // Without a flock the halt is logged at step 42, and with flock 1 at step 44, so the log tells
    // which entry cell failed.
    for (const auto& [flock, step] : {std::pair{0, 42}, std::pair{1, 44}}) {
        // Messages of the first round are cleared, or they could satisfy the second round's check.
        port_.clear();
        EXPECT_THROW(batch::findRowAnimal(ctx(), "LOST-61", static_cast<std::uint16_t>(flock)), ProcedureHalted);
        ASSERT_FALSE(port_.messages().empty());
        const std::string shown = port_.messages().back().text;
        EXPECT_NE(shown.find("Unable to Read In-Flock System Code Record"), std::string::npos) << shown;
        EXPECT_NE(shown.find("GDATA02A"), std::string::npos) << shown;
        // Logged under the batch's procedure at the cell's step.
        auto log = ctx().access<dict::GDERRLOG>();
        // The walk keeps the values of the last row it reads, which is taken as the newest entry.
        // With an empty log the module stays blank and the check below fails.
        log->setPhysicalOrder();
        std::string module;
        int position = 0;
        while (log->next() == 0) {
            module = std::string(clip(log.rec().MODULE));
            position = log.rec().POSITION;
        }
        EXPECT_EQ(module, "BatchUpdateGrowth");
        EXPECT_EQ(position, step);
    }
}

TEST_F(GrowthEntryTest, AReaderAnswerGivesTheIdentityOrTellsWhy)
{
    // The third argument is the reader's answer: 1 carries a tag to look up, 2 and 3 lead to
    // re-tagging, and 0 is a cancelled read.
    const auto read = batch::tagOutcome(ctx(), GrowthTagReader::HighFrequency, 1, "982000123");
    EXPECT_EQ(read.identity, "RAM-20");
    EXPECT_EQ(batch::tagOutcome(ctx(), GrowthTagReader::LowFrequency, 1, "982000123").identity, "RAM-20");
    const auto unknown = batch::tagOutcome(ctx(), GrowthTagReader::LowFrequency, 1, "999");
    EXPECT_TRUE(unknown.identity.empty());
    EXPECT_EQ(unknown.warning, "Unable to Read Master Animal record with RFID Tag: 999");
    // Answer 2 is no error, so its text comes back as information and the warning stays empty.
    const auto lost = batch::tagOutcome(ctx(), GrowthTagReader::HighFrequency, 2, "");
    EXPECT_EQ(lost.information, "Use the Live or Master Animal Browse Window\r   to Locate the Animal and \"Edit\" it's record\r  to Re-Tag the Animal with another RFID Tag");
    EXPECT_TRUE(lost.warning.empty());
    EXPECT_TRUE(batch::tagOutcome(ctx(), GrowthTagReader::HighFrequency, 3, "").searchRetag);
    // A low-frequency reader has no faulty-tag answer, and a cancelled read gives nothing.
    EXPECT_FALSE(batch::tagOutcome(ctx(), GrowthTagReader::LowFrequency, 3, "").searchRetag);
    // The tag text belongs to the ram, but with answer 0 it is not looked up.
    EXPECT_TRUE(batch::tagOutcome(ctx(), GrowthTagReader::HighFrequency, 0, "982000123").identity.empty());
    EXPECT_EQ(batch::growthTagReader("H"), GrowthTagReader::HighFrequency);
    EXPECT_EQ(batch::growthTagReader("N"), GrowthTagReader::None);
}

TEST_F(GrowthEntryTest, ANewRowTakesTheAnimalsGroupsThatAreFoundAndTheNextNumber)
{
    auto g = ctx().access<dict::HDATA06A>();
    g->clear();
    g.rec().GROUPNUMB = 7;
    g.rec().GROUPCODE = "LACT";
    ASSERT_EQ(g->insert(), 0);
    animal(kEwe, [](dict::ADAMD::Record& a) {
        a.PRODNUMB = 7;
        // Number 99 has no group record, so the row gets a blank code and number 0 instead of
        // carrying the 99 over.
        a.FEEDNUMB = 99;  // no such feeding group
    });
    const auto first = add(kEwe);
    const auto second = add(kRam);
    auto w = ctx().access<dict::WRKTAB02>();
    ASSERT_EQ(w->fetchRowid(first), 0);
    EXPECT_EQ(w.rec().INTNUMB, 1u);
    EXPECT_EQ(w.rec().ANIMNUMB, kEwe);
    EXPECT_EQ(w.rec().LACTNUMB, 2);
    EXPECT_EQ(w.rec().LACTSTATUS, 1);
    EXPECT_EQ(w.rec().PRODGROUP, "LACT");
    EXPECT_EQ(w.rec().PGNUMB, 7u);
    EXPECT_EQ(w.rec().FEEDGROUP, "");
    EXPECT_EQ(w.rec().FGNUMB, 0u);
    EXPECT_EQ(w.rec().WEIGHT, Decimal::fromUnits(500, 1));
    // This fetch replaces the ewe's row in the record buffer, so the ewe's checks have to come
    // before it.
    ASSERT_EQ(w->fetchRowid(second), 0);
    EXPECT_EQ(w.rec().INTNUMB, 2u);
}

// A group cell's code names its group's number; a blank code none, a code
// of another table or category nothing at all.
TEST_F(GrowthEntryTest, AGroupCellsCodeNamesItsNumber)
{
    auto p = ctx().access<dict::HDATA06A>();
    p->clear();
    p.rec().GROUPNUMB = 7;
    p.rec().GROUPCODE = "LACT";
    ASSERT_EQ(p->insert(), 0);
    auto f = ctx().access<dict::HDATA07A>();
    f->clear();
    f.rec().GROUPNUMB = 9;
    f.rec().GROUPCODE = "HAY";
    ASSERT_EQ(f->insert(), 0);
    auto u = ctx().access<dict::GUSER01A>();
    // Both codes go into the same table and differ by category, so K2 tests that the category is
    // checked as well as the code.
    for (const auto& [number, category] : {std::pair{901, "WIA"}, std::pair{902, "UTS"}}) {
        u->clear();
        u.rec().UCNUMBER = static_cast<std::uint16_t>(number);
        u.rec().CATEGORY = category;
        u.rec().USERCODE = number == 901 ? "K1" : "K2";
        ASSERT_EQ(u->insert(), 0);
    }
    using batch::GrowthKind;
    struct Case {
        GrowthKind kind;
        const char* code;
        // An empty optional means that the code was not found, while 0 is the valid answer for a
        // blank code; the two must not be merged.
        std::optional<std::uint32_t> number;
    };
    // HAY shows the table deciding: it gives 9 as a feeding group and no number as a production
    // group. K1 gives 901, but K2 is refused for its category.
    const Case cases[] = {
        {GrowthKind::ProductionGroup, "LACT", 7},  {GrowthKind::ProductionGroup, "  ", 0},
        {GrowthKind::ProductionGroup, "HAY", {}},  {GrowthKind::FeedingGroup, "HAY", 9},
        {GrowthKind::WhereIsAnimal, "K1", 901},    {GrowthKind::WhereIsAnimal, "K2", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(batch::growthGroupNumber(ctx(), c.kind, c.code), c.number) << c.code;
}

}  // namespace
}  // namespace vlk::test
