// The semen stock statistics per sire: the sires whose semen was used in the
// period, their marks, and the statistics of the selected ones: straws,
// diagnoses, the lambs of positive diagnoses and the purchases.
#include "analyses/semenstockpersireoptions.h"

#include <functional>
#include <vector>


#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/fixedstring.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class SemenPerSireTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        for (std::uint32_t s : {91u, 92u, 93u}) {
            addAnimal(s, "SIRE-" + std::to_string(s), "002");
            auto h = ctx().access<ADCSS01A>();
            h->clear();
            h.rec().ANIMNUMB = s;
            h.rec().SEMSTOCK = Decimal::fromUnits(1000, 2);
            ASSERT_EQ(h->insert(), 0);
        }
        for (std::uint32_t e = 1; e <= 6; ++e) addAnimal(e, "EWE-" + std::to_string(e), "001");
    }
    // An insemination of ewe `ewe` by `sire` on `date` with `code`, its
    // diagnosis `pd` (-1 none) and the lamb it gave.
    void insemination(std::uint32_t ewe, std::uint32_t sire, Date date, const char* code, int pd = -1,
                      const char* lambGender = nullptr, const char* birth = "001")
    {
        const std::uint32_t row = ++rows_;
        addCycle(ewe, 1, date, Time::fromHms(6, 0), "001", [&](ADOES::Record& r) {
            r.MATDATE = date;
            r.IMPREGNATION = codeNumber("IMPC", code);
            r.SIRENUMB = sire;
            r.NOSTRAWS = Decimal::fromUnits(100, 2);
            if (pd >= 0) {
                r.PDDATE = date.addDays(40);
                r.PDRESULT = static_cast<std::uint8_t>(pd);
                r.DAYSCIC = 40;
            }
        });
        if (!lambGender) return;
        addLambing(row, ewe, date.addDays(150), 0, lambGender);
        changeLambing(row, [&](ADREP::Record& l) {
            l.OESNUMB = row;
            l.BRTSTATUS = codeNumber("BRSC", birth);
        });
    }
    // The period's sires listed and compiled: the one sire's statistics.
    WRK8::Record theOneSireCompiled()
    {
        BuildServiceSireSelection(ctx(), start, end, progress);
        EXPECT_EQ(CompileSemenUsageStatistics(ctx(), start, end, progress).rows, 1u);
        const auto sires = rowsOf<WRKTAB08>(WRK8::STRSORTK);
        EXPECT_EQ(sires.size(), 1u);
        return sires.empty() ? WRK8::Record{} : sires[0];
    }
    std::uint32_t rows_ = 0;
    const Date start = Date::fromYmd(2024, 1, 1);
    const Date end = Date::fromYmd(2024, 3, 31);
};

// Only sires inseminated with "003", "006" or "007" in the period are
// listed, each selected; the marks change them.
TEST_F(SemenPerSireTest, TheSiresUsedInThePeriodAreListedSelected)
{
    insemination(1, 91, start, "003");
    insemination(2, 92, end, "007");
    insemination(3, 93, end.addDays(1), "003");
    insemination(4, 93, Date::fromYmd(2024, 2, 1), "001");
    EXPECT_EQ(BuildServiceSireSelection(ctx(), start, end, progress).rows, 2u);
    EXPECT_EQ(CountSelectedSires(ctx()), 2);
    markAllSires(ctx(), false);
    EXPECT_EQ(CountSelectedSires(ctx()), 0);
    auto rows = ctx().access<WRKTAB09>();
    rows->clear();
    rows->setOrder(WRK9::STRSORTK);
    ASSERT_EQ(rows->next(), 0);
    toggleSire(ctx(), rows->currentRowid());
    EXPECT_EQ(CountSelectedSires(ctx()), 1);
    EXPECT_EQ(semenStartLeft(Date::fromYmd(2099, 1, 1), end, end)->replacement, Date());
    EXPECT_EQ(semenEndLeft(start, start.addDays(-1), end)->replacement, start);
}

// Print compiles only for the period the list was built for: a date emptied
// after the list was built would compile every listed sire with nothing used.
TEST(SemenPerSirePrint, PrintRefusesAnEmptyPeriodNoSireOrNoneSelected)
{
    using Focus = SemenPrintRefusal::Focus;
    const Date start = Date::fromYmd(2024, 1, 1), end = Date::fromYmd(2024, 6, 30);
    struct Case {
        Date start, end;
        std::uint32_t listed;
        std::uint16_t selected;
        std::string_view warning;
        Focus focus;
    };
    const Case refused[] = {
        {Date(), Date(), 0, 0, NoInseminationsText, Focus::Start},
        {start, end, 0, 0, NoInseminationsText, Focus::Start},
        {Date(), end, 3, 3, NoInseminationsText, Focus::Start},
        {start, Date(), 3, 3, NoInseminationsText, Focus::End},
        {start, end, 3, 0, NoSireSelectedText, Focus::List},
    };
    for (const Case& c : refused) {
        const auto r = semenPrintRefusal(c.start, c.end, c.listed, c.selected);
        ASSERT_TRUE(r) << c.listed << "/" << c.selected;
        EXPECT_EQ(r->warning, c.warning);
        EXPECT_EQ(r->caption, "Warning...");
        EXPECT_EQ(r->focus, c.focus);
    }
    EXPECT_FALSE(semenPrintRefusal(start, end, 3, 1));
}

// A mark the data set refuses ends the window through the error handler
// with its step and text; the marks stay as they were, and nothing goes on
// to the print.
TEST_F(SemenPerSireTest, ARefusedMarkEndsTheWindowThroughTheErrorHandler)
{
    insemination(1, 91, start, "003");
    insemination(2, 92, start, "003");
    ASSERT_EQ(BuildServiceSireSelection(ctx(), start, end, progress).rows, 2u);
    std::vector<std::int64_t> row;
    {
        auto rows = ctx().access<WRKTAB09>();
        rows->clear();
        rows->setOrder(WRK9::STRSORTK);
        while (rows->next() == 0) row.push_back(rows->currentRowid());
        ASSERT_EQ(row.size(), 2u);
    }
    markSire(ctx(), row[1], false);   // SIRE-91 selected, SIRE-92 not

    struct Case {
        const char* what;
        std::function<void()> mark;
        std::uint16_t step;
        const char* message;
    };
    const Case cases[] = {
        {"Select One", [&] { markSire(ctx(), row[1], true); }, 1, "Unable to Update Work File record"},
        {"Select All", [&] { markAllSires(ctx(), true); }, 3, "Unable to Update Work File record"},
        {"Deselect One", [&] { markSire(ctx(), row[0], false); }, 4, "Unable to Update Work File record"},
        {"Deselect All", [&] { markAllSires(ctx(), false); }, 6, "Unable to Update Work File record"},
        {"double click", [&] { toggleSire(ctx(), row[0]); }, 16, "Unable to Update Work Table record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t logged = loggedErrors(ctx()).size();
        {
            RefusedWrite refused(ctx(), "UPDATE", WRKTAB09::decl());
            ASSERT_TRUE(refused.made());
            EXPECT_THROW(c.mark(), ProcedureHalted);
        }
        const auto log = loggedErrors(ctx());
        EXPECT_EQ(log.size(), logged + 1);
        if (log.size() > logged) {
            EXPECT_EQ(log.back(), (LoggedError{"PrtSemenStockStatisticsperSire", c.step, "WRKTAB09", c.message}));
        }
        EXPECT_EQ(CountSelectedSires(ctx()), 1);
    }
}

// Three alive lambs of positive diagnoses, one female, give 33.33 %; an
// aborted lamb of no known gender counts as undetermined; straws of AI and
// of flushing apart; a diagnosis result neither 0 nor 1 counts nowhere and
// shows no letter; purchases dated in the period count.
TEST_F(SemenPerSireTest, TheStatisticsOfASire)
{
    insemination(1, 91, start, "003", 1, "001");
    insemination(2, 91, start.addDays(1), "003", 1, "002");
    insemination(3, 91, start.addDays(2), "006", 1, "002");
    insemination(4, 91, start.addDays(3), "003", 1, "000", "011");
    insemination(5, 91, start.addDays(4), "007", 0);
    insemination(6, 91, start.addDays(5), "003", 7);
    auto purchase = ctx().access<ADCSS03A>();
    purchase->clear();
    purchase.rec().ANIMNUMB = 91;
    purchase.rec().QNTDELIVERED = 20;
    purchase.rec().PURCDATE = start.addDays(10);
    ASSERT_EQ(purchase->insert(), 0);
    const WRK8::Record s = theOneSireCompiled();
    EXPECT_EQ(s.PROGALIVET, 3);
    EXPECT_EQ(s.PROGALIVEF, 1);
    EXPECT_EQ(s.PROGAFPER, Decimal::fromUnits(3333, 2));
    EXPECT_EQ(s.PROGABORTU, 1);
    EXPECT_EQ(s.PROGABORTT, 1);
    EXPECT_EQ(s.CNTPOSPD, 4);
    EXPECT_EQ(s.CNTNEGPD, 1);
    EXPECT_EQ(s.CNTNOTPD, 0);
    EXPECT_EQ(s.SEMAIUSED, Decimal::fromUnits(500, 2));
    EXPECT_EQ(s.SEMEFUSED, Decimal::fromUnits(100, 2));
    EXPECT_EQ(s.SEMPURC, Decimal::fromInt(20));
    EXPECT_EQ(s.SEMSTOCK, Decimal::fromUnits(1000, 2));
    const auto matings = work2();
    ASSERT_EQ(matings.size(), 6u);
    EXPECT_EQ(matings[0].STRSORT, "SIRE-91-EWE-1-20240101");
    EXPECT_EQ(matings[0].PREGSTS, "P");
    EXPECT_EQ(matings[0].DAYSINLAMB, 40);
    EXPECT_EQ(matings[0].SYSCODE02, "001");
    EXPECT_EQ(matings[4].PREGSTS, "N");
    EXPECT_EQ(matings[5].PREGSTS, "");   // result 7: no letter
}

// Every lamb of an insemination's lambing counts for the sire: twins are two
// lambs, a stillborn triplet a third; the mating's row names its first lamb.
TEST_F(SemenPerSireTest, EveryLambOfALambingCounts)
{
    insemination(1, 92, start, "003", 1, "002");
    insemination(2, 92, start.addDays(1), "003", 1, "001");
    const auto sibling = [&](std::uint32_t number, std::uint32_t mating, std::uint32_t ewe, const char* gender,
                             const char* birth) {
        addLambing(number, ewe, start.addDays(150), 0, gender);
        changeLambing(number, [&](ADREP::Record& l) {
            l.OESNUMB = mating;
            l.BRTSTATUS = codeNumber("BRSC", birth);
        });
    };
    sibling(11, 1, 1, "001", "001");   // ewe 1's twins: a ram and a ewe lamb
    sibling(12, 2, 2, "001", "001");   // ewe 2's triplets: two ewe lambs and a stillborn ram
    sibling(13, 2, 2, "002", "021");
    const WRK8::Record s = theOneSireCompiled();
    EXPECT_EQ(s.PROGALIVET, 4);
    EXPECT_EQ(s.PROGALIVEF, 3);
    EXPECT_EQ(s.PROGALIVEM, 1);
    EXPECT_EQ(s.PROGAFPER, Decimal::fromUnits(7500, 2));
    EXPECT_EQ(s.PROGSTILLM, 1);
    EXPECT_EQ(s.PROGSTILLT, 1);
    EXPECT_EQ(s.CNTPOSPD, 2);
    const auto matings = work2();
    ASSERT_EQ(matings.size(), 2u);
    EXPECT_EQ(matings[0].SYSCODE02, "002");
    EXPECT_EQ(matings[1].SYSCODE02, "001");
}

}  // namespace
}  // namespace vlk::test
