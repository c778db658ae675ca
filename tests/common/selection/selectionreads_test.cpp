/*
 * Covers the single reads that selection windows make before they open: a health category number,
 * the recheck days of a flock and breed, and the heading for a sire's semen stock. They differ in
 * what a missing record does. A missing category or stock header ends the procedure with
 * ProcedureHalted, while missing flock and breed parameters only warn the user and return no
 * value.
 */
#include "common/selection/selectionreads.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADCSS01A.h"
#include "common/selection/selectionfixture.h"

namespace vlk::common {
namespace {

using namespace vlk::dict;

class SelectionReadsTest : public test::SelectionTest {};

TEST_F(SelectionReadsTest, TheHealthCategoryIsTheSystemCodeOfTheFirstThreeCharacters)
{
    const std::uint16_t endocrine = codeNumber("AHAC", "EDC");
    ASSERT_NE(endocrine, 0);
    EXPECT_EQ(healthActivityCategory(ctx(), "EDC"), endocrine);
    EXPECT_EQ(healthActivityCategory(ctx(), "EDCXYZ"), endocrine);
}

TEST_F(SelectionReadsTest, AMissingHealthCategoryCancelsTheLookupAndHalts)
{
    // A request is set beforehand so the test can tell that the failed read clears it. Otherwise
    // the caller would go on with a Select that has already been cancelled.
    ctx().GLOBALREQUEST = Request::Select;
    EXPECT_THROW(healthActivityCategory(ctx(), "ZZZ"), ProcedureHalted);
    EXPECT_EQ(ctx().GLOBALREQUEST, Request::None);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_EQ(port_.messages()[0].caption, "Fatal Data Access Error...");
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(port_.messages()[0].text.rfind("Table: GDATA02A\r", 0), 0u);
}

TEST_F(SelectionReadsTest, RecheckDaysComeFromTheFlockAndBreedOrTheUserIsTold)
{
    addFlock(7, "Home", "DOR");
    auto fb = ctx().access<HDATA01B>();
    // addFlock has already stored the record for flock 7 and DOR, so it is fetched by that pair
    // and changed instead of inserted again.
    fb->clear();
    fb.rec().HRDNUMB = 7;
    fb.rec().BRDCODE = "DOR";
    ASSERT_EQ(fb->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
    fb.rec().PPRDAYS2 = 21;
    fb.rec().PPRDAYS4 = 35;
    ASSERT_EQ(fb->update(), 0);

    const auto days = recheckDayOptions(ctx(), port_, 7, "DOR");
    ASSERT_TRUE(days.has_value());
    // The four places keep their positions. Days 1 and 3 were not set and come back as 0 instead
    // of being left out.
    EXPECT_EQ(*days, (std::array<std::uint16_t, 4>{0, 21, 0, 35}));
    EXPECT_TRUE(port_.messages().empty());

    EXPECT_FALSE(recheckDayOptions(ctx(), port_, 9, "SAM").has_value());
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text.rfind("Unable to Read Flock/Breed Parameters Record (9/SAM)\r", 0), 0u);
    EXPECT_EQ(port_.messages()[0].caption, "Warning...");
}

TEST_F(SelectionReadsTest, TheFlaskHeadingNamesTheSireAndItsStrawAndLeavesTheHeaderBuffer)
{
    addAnimal(40, "RAM40");
    auto header = ctx().access<ADCSS01A>();
    header->clear();
    header.rec().ANIMNUMB = 40;
    header.rec().STRAWIDEN = "R40";
    header.rec().STRAWCOLOUR = "Blue";
    // 1250 units with two decimals are 12.50, the text expected of the heading.
    header.rec().SEMSTOCK = Decimal::fromUnits(1250, 2);
    ASSERT_EQ(header->insert(), 0);
    header->clear();
    // The marker stands in the same table buffer that the heading function has to read through. It
    // must still be there afterwards, because a window may be using that buffer.
    header.rec().STRAWIDEN = "kept";

    const FlaskCanisterHeading h = flaskCanisterHeading(ctx(), 40);
    EXPECT_EQ(h.identity, "RAM40");
    EXPECT_EQ(h.strawIdentity, "R40");
    EXPECT_EQ(h.strawColour, "Blue");
    EXPECT_EQ(h.stock.toString(), "12.50");
    EXPECT_EQ(header.rec().STRAWIDEN, "kept");

    // A sire without a stock header ends the procedure.
    addAnimal(41, "RAM41");
    EXPECT_THROW(flaskCanisterHeading(ctx(), 41), ProcedureHalted);
    // Sire 99 was not added at all and ends the same way as sire 41, who exists but has no header.
    EXPECT_THROW(flaskCanisterHeading(ctx(), 99), ProcedureHalted);
}

}  // namespace
}  // namespace vlk::common
