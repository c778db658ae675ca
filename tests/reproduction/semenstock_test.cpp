// A sire's semen stock as the mating forms load and debit it.
#include "reproduction/semenstock.h"

#include "dictionary/generated/ADCSS02A.h"
#include "reproductionfixture.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::reproduction;

Decimal straws(std::int64_t hundredths)
{
    return Decimal::fromUnits(hundredths, 2);
}

class SemenStockTest : public ReproductionTest {
protected:
    // The debit in a scope of its own, committed; the notices it leaves.
    std::vector<std::string> debit(const SemenUse& use, std::optional<std::string>& refusal)
    {
        std::vector<std::string> notices;
        WriteScope scope(ctx());
        refusal = debitSemen(ctx(), use, params(), "NewMatingRecords", notices);
        if (!refusal) {
            EXPECT_EQ(scope.commit(), 0);
        }
        return notices;
    }
    dict::HDHBT::Record params()
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        EXPECT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        return b.rec();
    }
};

TEST_F(SemenStockTest, WhatTheFormsShowWhenTheSireIsChosen)
{
    struct Case {
        const char* what;
        Decimal header;
        std::vector<std::pair<std::string, Decimal>> rows;
        std::string canister;  // filled in only for a single row
        std::string_view unusable;
    };
    const Case cases[] = {
        {"one row", straws(1200), {{"C1", straws(1200)}}, "C1", {}},
        {"two rows", straws(1200), {{"C1", straws(600)}, {"C2", straws(600)}}, "", {}},
        {"no straws", straws(0), {{"C1", straws(0)}}, "C1", "There is not Semen Stock for this Animal.\r  First load "
                                                            "Semen Stock before adding\r     mating records for the "
                                                            "Sire..."},
        {"half a straw", straws(50), {{"C1", straws(50)}}, "C1", {}},
        {"no rows", straws(1200), {}, "", "There is not a Semen Stock record for this Animal\rFirst add a Semen Stock "
                                          "Header and Detail record\rbefore adding mating records for the Sire..."},
    };
    std::uint32_t sire = 30;
    for (const Case& c : cases) {
        ++sire;
        addRam(sire, "RAM-" + std::to_string(sire), Date::fromYmd(2019, 6, 1));
        addStock(sire, c.header, c.rows);
        const SireStock stock = loadSireStock(ctx(), sire);
        EXPECT_EQ(stock.stock, c.header) << c.what;
        EXPECT_EQ(stock.canister, c.canister) << c.what;
        EXPECT_EQ(stock.row != 0, !c.canister.empty()) << c.what;
        EXPECT_EQ(unusableStock(stock).value_or(std::string_view()), c.unusable) << c.what;
    }
}

TEST_F(SemenStockTest, AFlushingDonorsStrawsCountTwiceAndALimitedSireReordersSooner)
{
    addStock(kRam, straws(1000), {{"C1", straws(1000)}});
    auto agent = ctx().access<dict::ADCSS02A>();
    agent->clear();
    agent.rec().ANIMNUMB = kRam;
    agent.rec().AGTNUMB = 1;
    agent.rec().SEMAVAIL = codeNumber("SEMC", "002");
    ASSERT_EQ(agent->insert(), 0);

    std::optional<std::string> refusal;
    const auto notices = debit({kRam, 1, straws(150), "007"}, refusal);
    ASSERT_FALSE(refusal);
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(850));
    EXPECT_EQ(header(kRam).SEMUSED, straws(150));
    EXPECT_EQ(header(kRam).SEMUSEDEF, straws(150));
    // Limited availability: the re-order level is 10, not 5.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "The Semen Stock (8.5) for this Sire is below\rthe Re-Order Level... Remember to Order !!");

    // More straws than the canister holds: refused, nothing written.
    debit({kRam, 1, straws(900), "003"}, refusal);
    EXPECT_EQ(refusal, std::string("There is not Enough Semen Stock\rin the Selected Flask/Canister"));
    EXPECT_EQ(canister(1), straws(850));
    // No canister chosen: nothing is debited.
    EXPECT_TRUE(debit({kRam, 0, straws(100), "001"}, refusal).empty());
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(850));

    // A sire's stock short of what his canister holds: refused with both
    // untouched, also where the refusal's scope is committed (a batch goes on).
    {
        setHeaderStock(kRam, straws(100));
        std::vector<std::string> unused;
        WriteScope scope(ctx());
        refusal = debitSemen(ctx(), {kRam, 1, straws(200), "003"}, params(), "PostMatings", unused);
        EXPECT_EQ(scope.commit(), 0);
    }
    EXPECT_EQ(refusal, std::string(NotEnoughForSireText));
    EXPECT_EQ(canister(1), straws(850));
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(100));
}

// The canister chosen, or the sire's whole stock, deleted by another station
// while the mating's form was open: the debit is refused with what is gone,
// for the form to tell, rather than ending the procedure as a failed read.
TEST_F(SemenStockTest, ACanisterOrHeaderAnotherStationDeletedRefusesTheDebit)
{
    addStock(kRam, straws(1000), {{"C1", straws(600)}, {"C2", straws(400)}});
    const auto removeCanister = [this](std::uint32_t row) {
        auto d = ctx().access<dict::ADCSS01B>();
        d->clear();
        d.rec().STKNUMB = row;
        ASSERT_EQ(d->fetch(dict::ADSSD::STKNUMBK), 0);
        ASSERT_EQ(d->remove(), 0);
    };
    const auto removeHeader = [this](std::uint32_t sire) {
        auto h = ctx().access<dict::ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        ASSERT_EQ(h->fetch(dict::ADSSH::ANIMNUMBK), 0);
        ASSERT_EQ(h->remove(), 0);
    };
    std::optional<std::string> refusal;
    removeCanister(1);
    EXPECT_NO_THROW(debit({kRam, 1, straws(100), "003"}, refusal));
    EXPECT_EQ(refusal, std::string(DetailDeletedText));
    removeHeader(kRam);
    EXPECT_NO_THROW(debit({kRam, 2, straws(100), "003"}, refusal));
    EXPECT_EQ(refusal, std::string(HeaderDeletedText));
    EXPECT_EQ(canister(2), straws(400));
}

// Straws the sire's used figures cannot take (typed there by hand up to
// their edge) are refused before either write: the header's write would fail
// and end the procedure, the canister already debited.
TEST_F(SemenStockTest, StrawsTheUsedFiguresCannotHoldAreRefusedWithNothingDebited)
{
    addStock(kRam, straws(1000), {{"C1", straws(1000)}});
    const auto setUsed = [this](Decimal used, Decimal flushing) {
        auto h = ctx().access<dict::ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = kRam;
        ASSERT_EQ(h->fetch(dict::ADSSH::ANIMNUMBK), 0);
        h.rec().SEMUSED = used;
        h.rec().SEMUSEDEF = flushing;
        ASSERT_EQ(h->update(), 0);
    };
    std::optional<std::string> refusal;
    for (const auto& [used, flushing, code] :
         {std::tuple{straws(999999999), straws(0), "003"}, {straws(100), straws(9999999), "007"}}) {
        setUsed(used, flushing);
        EXPECT_NO_THROW(debit({kRam, 1, straws(100), code}, refusal));
        EXPECT_EQ(refusal, std::string(UsedOverflowText)) << code;
        EXPECT_EQ(canister(1), straws(1000)) << code;
        EXPECT_EQ(header(kRam).SEMSTOCK, straws(1000)) << code;
        EXPECT_EQ(header(kRam).SEMUSED, used) << code;
    }
    // Up to the edge it is taken.
    setUsed(straws(999999899), straws(0));
    debit({kRam, 1, straws(100), "003"}, refusal);
    EXPECT_FALSE(refusal);
    EXPECT_EQ(header(kRam).SEMUSED, straws(999999999));
}

}  // namespace
}  // namespace vlk::test
