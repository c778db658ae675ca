// The stock headers' usage figures counted again from the matings: which
// impregnation codes count where, what makes a conception, Cancel and No.
#include <gtest/gtest.h>

#include "batch/groups/semenusage.h"
#include "common/flockfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP02A.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;
using namespace vlk::dict;

class SemenUsageTest : public FlockTest {
protected:
    void header(std::uint32_t sire, std::uint16_t staleCount = 0)
    {
        addAnimal(sire, "RAM-" + std::to_string(sire), "002");
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        h.rec().SEMSTOCK = Decimal::fromUnits(2000, 2);
        h.rec().SEMUSED = Decimal::fromUnits(staleCount * 100, 2);
        h.rec().EMBRYOTRP = h.rec().POSCONAI = h.rec().POSCONET = staleCount;
        h.rec().USERNAME = "KEEP";
        ASSERT_EQ(h->insert(), 0);
    }
    // A mating of `sire` with `straws` hundredths; pd: diagnosis date set, pregnant: result not 0.
    void mating(std::uint32_t sire, const char* impregnation, std::int64_t straws, bool pd = false,
                bool pregnant = false, bool mated = true)
    {
        auto m = ctx().access<ADREP02A>();
        m->clear();
        m.rec().OESNUMB = ++matings_;
        m.rec().ANIMNUMB = 1000 + matings_;
        m.rec().SIRENUMB = sire;
        m.rec().MATDATE = mated ? Date::fromYmd(2026, 3, 1) : Date();
        m.rec().IMPREGNATION = impregnation ? codeNumber("IMPC", impregnation) : 0;
        m.rec().NOSTRAWS = Decimal::fromUnits(straws, 2);
        m.rec().PDDATE = pd ? Date::fromYmd(2026, 4, 15) : Date();
        m.rec().PDRESULT = pregnant ? 1 : 0;
        ASSERT_EQ(m->insert(), 0);
    }
    ADSSH::Record stored(std::uint32_t sire)
    {
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        EXPECT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
        return h.rec();
    }
    std::uint32_t matings_ = 0;
};

TEST_F(SemenUsageTest, CountsEachImpregnationCodeWhereItBelongs)
{
    header(1);
    mating(1, "003", 200, true, true);    // AI, pregnant: 2 straws and a conception
    mating(1, "006", 150, true, false);   // diagnosed, not pregnant: straws only
    mating(1, "008", 100, false, true);   // a result without a diagnosis date: no conception
    mating(1, "007", 300, true, true);    // flushing donor: used and flushing, never an AI conception
    mating(1, "004", 500, true, true);    // transfer: no straws, a transfer conception
    mating(1, "004", 0);
    mating(1, "001", 900, true, true);    // natural service counts nowhere
    mating(1, "003", 700, true, true, false);   // no mating date
    mating(1, nullptr, 700, true, true);        // no impregnation code
    header(2, 7);                               // a header without matings
    header(3);
    mating(3, "003", 100);
    mating(9, "003", 100);                      // a sire without a header is not visited

    port_.answer(Button::Yes);
    const RecalculationResult r = ReCalculateSemenUsedStatistics(ctx());
    EXPECT_EQ(r.outcome, RecalculationOutcome::Done);
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(port_.lastMessage().text,
              "3 Sires with Semen Statistic Records were Re-Calculated:\r3 Semen Stock Header Records were Updated!");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Information);

    const ADSSH::Record h = stored(1);
    EXPECT_EQ(h.SEMUSED.toString(), "7.50");
    EXPECT_EQ(h.SEMUSEDEF.toString(), "3.00");
    EXPECT_EQ(h.EMBRYOTRP, 2);
    EXPECT_EQ(h.POSCONAI, 1);
    EXPECT_EQ(h.POSCONET, 1);
    EXPECT_EQ(h.SEMSTOCK.toString(), "20.00");   // stock and audit untouched
    EXPECT_EQ(clip(h.USERNAME), "KEEP");
    const ADSSH::Record none = stored(2);
    EXPECT_TRUE(none.SEMUSED.isZero());
    EXPECT_EQ(none.EMBRYOTRP + none.POSCONAI + none.POSCONET, 0);

    port_.answer(Button::Yes);   // a second run finds every header right
    EXPECT_EQ(ReCalculateSemenUsedStatistics(ctx()).written, 0);
    EXPECT_EQ(port_.lastMessage().text,
              "3 Sires with Semen Statistic Records were Re-Calculated:\r0 Semen Stock Header Records were Updated!");
}

TEST_F(SemenUsageTest, NoOrCancelLeavesEveryHeaderAsItWas)
{
    header(1, 5);
    header(2, 5);
    port_.answer(Button::No);
    EXPECT_EQ(ReCalculateSemenUsedStatistics(ctx()).outcome, RecalculationOutcome::Declined);
    EXPECT_EQ(stored(1).EMBRYOTRP, 5);
    EXPECT_EQ(port_.lastMessage().text, SemenUsageQuestion);

    port_.answer(Button::Yes);
    port_.cancelProgressAt(2);   // the first header is rewritten, then Cancel
    EXPECT_EQ(ReCalculateSemenUsedStatistics(ctx()).outcome, RecalculationOutcome::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, SemenUsageCancelledText);
    EXPECT_EQ(stored(1).EMBRYOTRP, 5);
    EXPECT_EQ(stored(2).EMBRYOTRP, 5);
}

}  // namespace
}  // namespace vlk::test
