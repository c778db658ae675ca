// The where-is code of every active animal in a production group moved to
// the group's default, dated the day of the run; everybody else kept.
#include <gtest/gtest.h>

#include "batch/groups/whereisreallocation.h"
#include "common/flockfixture.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/globals.h"
#include "support/animalrows.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;
using namespace vlk::dict;

class WhereIsReallocationTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        group(1, 40);
        group(2, 0);   // no default
        GBL.CURRENTLOGIN = "ANNA";
    }
    void group(std::uint32_t number, std::uint16_t wisa)
    {
        auto g = ctx().access<HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = "PG" + std::to_string(number);
        g.rec().AGEUNIT = "N";
        g.rec().PGWISA = wisa;
        ASSERT_EQ(g->insert(), 0);
    }
    void animal(std::uint32_t number, std::uint32_t group, const std::string& status, std::uint16_t wisa)
    {
        addAnimal(number, "A" + std::to_string(number));
        changeAnimal(ctx(), number, [&](ADAMD::Record& a) {
            a.PRODNUMB = group;
            a.INHRDSTATUS = codeNumber("CANC", status);
            a.WISA = wisa;
            a.WISADATE = kBefore;
        });
    }
    ADAMD::Record stored(std::uint32_t number) { return storedAnimal(ctx(), number); }
    const Date kBefore = Date::fromYmd(2025, 1, 1);
    const Date today_ = Date::fromYmd(2026, 12, 15);
};

TEST_F(WhereIsReallocationTest, MovesActiveAnimalsOfAGroupToItsDefault)
{
    const struct {
        std::uint32_t animal, group;
        const char* status;
        std::uint16_t wisa, expected;
    } cases[] = {
        {1, 1, "000", 7, 40},    // in the flock: moved
        {2, 1, "001", 0, 40},    // commercial status is active too
        {3, 1, "002", 7, 7},     // at a test station: kept
        {4, 1, "011", 7, 7},     // dead: kept
        {5, 0, "000", 7, 7},     // no production group
        {6, 2, "000", 7, 7},     // the group names no default
        {7, 9, "000", 7, 7},     // a group that is gone
        {8, 1, "000", 40, 40},   // already there: its date kept
    };
    for (const auto& c : cases) animal(c.animal, c.group, c.status, c.wisa);
    port_.answer(Button::Yes);
    const RecalculationResult r = ReAllocateWhereisAnimalCodes(ctx(), today_);
    EXPECT_EQ(r.outcome, RecalculationOutcome::Done);
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(port_.lastMessage().text,
              "8 Animals were Examined:\r2 Where-is-Animal Codes were Changed to the Production Group's Default!");
    for (const auto& c : cases) {
        const ADAMD::Record a = stored(c.animal);
        EXPECT_EQ(a.WISA, c.expected) << c.animal;
        const bool moved = c.expected != c.wisa;
        EXPECT_EQ(a.WISADATE, moved ? today_ : kBefore) << c.animal;
        if (moved) {
            EXPECT_EQ(clip(a.USERNAME), "ANNA");
            EXPECT_EQ(a.USERDATE, today_);
        }
    }
    port_.answer(Button::Yes);   // a second run finds every animal on its default
    EXPECT_EQ(ReAllocateWhereisAnimalCodes(ctx(), today_).written, 0);
    EXPECT_EQ(port_.lastMessage().text,
              "8 Animals were Examined:\r0 Where-is-Animal Codes were Changed to the Production Group's Default!");
}

TEST_F(WhereIsReallocationTest, NoOrCancelChangesNothing)
{
    animal(1, 1, "000", 7);
    animal(2, 1, "000", 7);
    port_.answer(Button::No);
    EXPECT_EQ(ReAllocateWhereisAnimalCodes(ctx(), today_).outcome, RecalculationOutcome::Declined);
    EXPECT_EQ(port_.lastMessage().text, WhereIsReallocationQuestion);
    port_.answer(Button::Yes);
    port_.cancelProgressAt(2);
    EXPECT_EQ(ReAllocateWhereisAnimalCodes(ctx(), today_).outcome, RecalculationOutcome::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, WhereIsReallocationCancelledText);
    EXPECT_EQ(stored(1).WISA, 7);
    EXPECT_EQ(stored(2).WISA, 7);
}

}  // namespace
}  // namespace vlk::test
