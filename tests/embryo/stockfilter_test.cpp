// The stock list's filter window without its window: it opens on the embryos
// not transferred whatever the browse had, unticking empties a filter's
// values, codes are looked up as the list's fields keep them, and Filter
// hands back the locality and ticks while Cancel keeps the browse's.
#include "embryo/stockfilter.h"

#include "dictionary/generated/WRKTAB10.h"
#include "embryo/embryofixture.h"

namespace vlk::test {
namespace {

using namespace vlk::embryo;

class StockFilterTest : public EmbryoTest {
protected:
    void SetUp() override
    {
        EmbryoTest::SetUp();
        addFlushing(1, day(), 3);
        addEmbryo(1, 1);
        addEmbryo(2, 1, "002", kSurrogate, day());
        addEmbryo(3, 1, "003");
    }
    std::int64_t listed() { return ctx().access<dict::WRKTAB10>()->recordCount(); }
};

TEST_F(StockFilterTest, FilterHandsBackTheLocalityAndTicksCancelTheBrowses)
{
    StockFilterChoice browse;
    browse.locality = 'A';
    browse.flags[7] = 1;
    StockFilterEditor e(browse);
    EXPECT_TRUE(e.ticked(LocalityTick));
    EXPECT_EQ(e.locality(), 'N');
    EXPECT_FALSE(e.ticked(StatusTick));
    EXPECT_EQ(e.callers().locality, 'A');   // what Cancel hands back

    StockFilterChoice chosen;
    EXPECT_EQ(e.build(ctx(), chosen), 2);   // embryos 1 and 3 are still in stock
    EXPECT_EQ(chosen.locality, 'N');
    EXPECT_EQ(chosen.count(), 1);

    // All the stock: the locality tick goes off, and ticking it again is "not transferred".
    e.tick(LocalityTick, false);
    EXPECT_EQ(e.locality(), 'A');
    EXPECT_EQ(e.build(ctx(), chosen), 3);
    EXPECT_EQ(chosen.flags[0], 0);
    e.tick(LocalityTick, true);
    EXPECT_EQ(e.locality(), 'N');
}

TEST_F(StockFilterTest, EntriesAreHeldToTheirTicks)
{
    StockFilterEditor e{StockFilterChoice{}};
    e.tick(LocalityTick, false);
    e.tick(StatusTick, true);
    EXPECT_EQ(e.acceptCode(ctx(), StatusTick, "3"), EntryOutcome::Accepted);   // "3" is "003"
    EXPECT_EQ(e.status().code, "003");
    StockFilterChoice chosen;
    EXPECT_EQ(e.build(ctx(), chosen), 1);
    e.tick(QualityGradeTick, true);
    EXPECT_EQ(e.acceptCode(ctx(), QualityGradeTick, "01"), EntryOutcome::Lookup);   // a grade as typed
    EXPECT_EQ(e.acceptCode(ctx(), QualityTypeTick, ""), EntryOutcome::Accepted);
    EXPECT_EQ(e.qualityType().code, "000");
    e.tick(StatusTick, false);
    EXPECT_EQ(e.status().number, 0u);

    e.tick(SurrogateTick, true);
    EXPECT_EQ(e.acceptAnimal(ctx(), SurrogateTick, "RAM-A", port_), EntryOutcome::Refused);
    EXPECT_EQ(port_.lastMessage().text, "The Selected Surrogate Dam is not a Female Animal");
    // An identity not on file, its lookup left unchosen: the entry shows
    // no animal, as the filter takes none.
    EXPECT_EQ(e.acceptAnimal(ctx(), SurrogateTick, "NOT-ON-FILE", port_), EntryOutcome::Lookup);
    e.animalLookupCancelled(SurrogateTick);
    EXPECT_EQ(e.surrogate().identity, "");
    EXPECT_EQ(e.filters().surrogateDam, 0u);
    EXPECT_EQ(e.acceptCode(ctx(), StatusTick, "9Z"), EntryOutcome::Lookup);
    e.codeLookupCancelled(StatusTick);
    EXPECT_EQ(e.status().code, "");
    EXPECT_EQ(e.status().number, 0u);
    EXPECT_EQ(e.acceptAnimal(ctx(), SurrogateTick, "SURR-30", port_), EntryOutcome::Accepted);
    EXPECT_EQ(e.filters().surrogateDam, kSurrogate);

    e.tick(TransferDatesTick, true);
    EXPECT_EQ(e.acceptDate(StockFilterField::TransferTo, day(), port_, day()), StockFilterField::TransferFrom);
    EXPECT_EQ(e.acceptDate(StockFilterField::TransferFrom, day(), port_, day()), StockFilterField::None);
    EXPECT_EQ(e.acceptDate(StockFilterField::TransferTo, day().addDays(-2), port_, day()),
              StockFilterField::TransferFrom);
    EXPECT_EQ(port_.lastMessage().text, "The End Transfer Date cannot be before the Start Transfer Date");
    EXPECT_EQ(e.acceptDate(StockFilterField::TransferTo, day(), port_, day()), StockFilterField::None);
    e.tick(QualityGradeTick, false);
    EXPECT_EQ(e.build(ctx(), chosen), 1);   // embryo 2, in SURR-30 on the day
    EXPECT_EQ(chosen.count(), 2);
}

}  // namespace
}  // namespace vlk::test
