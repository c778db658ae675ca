// The reproduction statistics: the heats, services and diagnoses of a period
// by heat observer, service operator and sire, or by PD date, their shares,
// the "not available" rows and the printed sections in identity order.
#include "analyses/reproductionstatisticsoptions.h"

#include <algorithm>

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "reportengine/headlesshost.h"
#include "reportengine/pagedocument.h"
#include "reportengine/textmetrics.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;
using reports::StatisticsRow;
using Counts5 = std::array<std::uint32_t, 5>;
using Counts4 = std::array<std::uint32_t, 4>;

const Date kStart = Date::fromYmd(2024, 3, 1);
const Date kEnd = Date::fromYmd(2024, 3, 31);
Date day(int d) { return Date::fromYmd(2024, 3, d); }

class ReproductionStatisticsTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        addOperator(1, "OP1", {});
        addOperator(2, "OP2", {});
        addAnimal(90, "RAM-90");
    }
    // A ewe of flock 1 in lactation `lactation`.
    std::uint32_t ewe(std::uint32_t number, const std::string& identity)
    {
        return addAnimal(number, identity, "001", Date::fromYmd(2021, 5, 1));
    }
    // A heat by `spotter`, served on `mated` (blank: not) with `code` by
    // `server` and the ram, its PD `result` ('+', '-', 'R' re-check, none).
    void cycle(std::uint32_t e, std::uint16_t lactation, Date heat, std::uint16_t spotter, Date mated = {},
               const std::string& code = "001", std::uint16_t server = 1, char result = 0, Date pd = {})
    {
        addCycle(e, lactation, heat, Time::fromHms(8, 0), "001", [&](ADOES::Record& r) {
            r.OESHOPRNUMB = spotter;
            r.MATDATE = mated;
            if (!mated.isNull()) r.IMPREGNATION = codeNumber("IMPC", code);
            r.MATHOPRNUMB = server;
            r.SIRENUMB = mated.isNull() ? 0 : 90;
            if (result == 0) return;
            r.PDDATE = pd.isNull() ? mated.addDays(35) : pd;
            r.PDDATE1 = r.PDDATE;
            r.PDRESULT = result == '+';
            r.RECHECK = result == 'R';
            r.NOSERVICES = 1;
        });
    }
    // Changes the ewe's only reproduction record.
    template <class Change>
    void changeAnimalCycle(std::uint32_t e, Change change)
    {
        auto r = ctx().access<ADREP02A>();
        r->clear();
        r.rec().ANIMNUMB = e;
        r->setRange(ADOES::ANIMLACTNUMBOESDATETIMEK, 1);
        ASSERT_EQ(r->next(), 0);
        change(r.rec());
        ASSERT_EQ(r->update(), 0);
    }
    CompiledStatistics mating()
    {
        return CompileMatingStatistics(ctx(), {{0, "000", kStart, kEnd}, 'M'}, progress);
    }
    static const StatisticsRow& rowOf(const reports::StatisticsSection& s, const std::string& identity)
    {
        const auto at = std::find_if(s.rows.begin(), s.rows.end(),
                                     [&](const StatisticsRow& r) { return r.identity == identity; });
        static const StatisticsRow none;
        return at == s.rows.end() ? none : *at;
    }
};

// OP1 spots a theave's heat (PD negative) and a 1st-lactation ewe's (PD
// positive): heats and services [1,1,0,0,2], shares 50.0 and 50.0; a heat
// without a spotter counts on "zzzz", "Flock Operator not Available"; a
// "007" mating is a heat but no service; the print shows OP1 before "zzzz";
// operator 65535 keeps a row of its own.
TEST_F(ReproductionStatisticsTest, CountsTheHeatsAndServicesOfEachOperator)
{
    cycle(ewe(1, "THEAVE"), 0, day(2), 1, day(3), "001", 1, '-');
    cycle(ewe(2, "FIRST"), 1, day(4), 1, day(5), "003", 2, '+');
    cycle(ewe(3, "UNSPOTTED"), 2, day(6), 0);
    cycle(ewe(4, "FLUSHED"), 3, day(8), 2, day(8), "007", 2);
    addOperator(65535, "OPMAX", {});
    cycle(ewe(5, "LAST-OPERATOR"), 0, day(9), 65535);

    const CompiledStatistics done = mating();
    const auto& heats = done.statistics.heatOperators;
    const StatisticsRow& op1 = rowOf(heats, "OP1");
    EXPECT_EQ(op1.heats, (Counts5{1, 1, 0, 0, 2}));
    EXPECT_EQ(op1.services, (Counts5{1, 1, 0, 0, 2}));
    EXPECT_EQ(op1.outcomes, (Counts4{1, 1, 0, 0}));
    EXPECT_EQ(reports::outcomeShare(op1.outcomes[0], op1.services[4]).toString(), "50.0");
    EXPECT_EQ(reports::outcomeShare(op1.outcomes[1], op1.services[4]).toString(), "50.0");
    const StatisticsRow& none = rowOf(heats, "zzzz");
    EXPECT_EQ(none.name, "Flock Operator not Available");
    EXPECT_EQ(none.heats, (Counts5{0, 0, 1, 0, 1}));
    EXPECT_EQ(rowOf(heats, "OP2").heats, (Counts5{0, 0, 0, 1, 1}));
    EXPECT_EQ(rowOf(heats, "OP2").services, (Counts5{}));
    EXPECT_EQ(heats.totals.heats, (Counts5{2, 1, 1, 1, 5}));
    // The highest operator number is an operator's own, apart from "not available".
    EXPECT_EQ(rowOf(heats, "OPMAX").heats, (Counts5{1, 0, 0, 0, 1}));

    const auto& services = done.statistics.serviceOperators;
    EXPECT_EQ(rowOf(services, "OP1").services, (Counts5{1, 0, 0, 0, 1}));
    EXPECT_EQ(rowOf(services, "OP2").services, (Counts5{0, 1, 0, 0, 1}));
    EXPECT_EQ(services.totals.services, (Counts5{1, 1, 0, 0, 2}));
    EXPECT_EQ(rowOf(done.statistics.sires, "RAM-90").outcomes, (Counts4{1, 1, 0, 0}));
    EXPECT_TRUE(done.outcome.warnings.empty());

    reports::HeadlessReportHost host;
    reports::PrintMatingStatistics(ctx(), host, done.statistics, day(31));
    ASSERT_TRUE(host.previewed().has_value());
    std::vector<std::string> texts;
    for (const auto& item : host.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) texts.push_back(t->text);
    const auto at = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) - texts.begin(); };
    EXPECT_LT(at("OP1"), at("OP2"));
    EXPECT_LT(at("OP2"), at("Flock Operator not Available"));
    EXPECT_LT(at("Flock Operator not Available"), static_cast<long>(texts.size()));
    EXPECT_LT(at("Reproduction Statistics - Heat Observation Flock Operator"),
              at("Reproduction Statistics - Service Flock Operator"));
}

// A heat in the period mated after it is a served heat but no service; a
// heat before it mated in it is a service but no heat; a mating before the
// period ends the ewe's older records; a sold ewe counts too; a heat without
// an oestrus code and a mating without an impregnation code are told and
// left out; an operator not on file counts as not available, named once.
TEST_F(ReproductionStatisticsTest, CountsThePeriodsEdgesAndTellsWhatItLeftOut)
{
    const std::uint32_t late = ewe(1, "LATE");
    cycle(late, 1, day(30), 1, Date::fromYmd(2024, 4, 2));
    const std::uint32_t early = ewe(2, "EARLY");
    changeAnimal(early, [&](ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "003"); });
    cycle(early, 1, Date::fromYmd(2024, 2, 27), 1, day(1), "001", 2);
    cycle(early, 1, Date::fromYmd(2024, 1, 2), 1, Date::fromYmd(2024, 1, 2), "001", 2);   // not read
    addCycle(ewe(3, "NOCODE"), 1, day(10), Time::fromHms(8, 0), "000");
    cycle(ewe(4, "NOIMP"), 1, day(12), 1, day(12));
    changeAnimalCycle(4, [](ADOES::Record& r) { r.IMPREGNATION = 0; });
    cycle(ewe(5, "GONE-OP"), 1, day(14), 77);

    const CompiledStatistics done = mating();
    const auto& s = done.statistics;
    EXPECT_EQ(rowOf(s.heatOperators, "OP1").heats, (Counts5{0, 1, 0, 0, 1}));
    EXPECT_EQ(rowOf(s.heatOperators, "OP1").services, (Counts5{0, 1, 0, 0, 1}));
    EXPECT_EQ(rowOf(s.heatOperators, "OP1").outcomes, (Counts4{0, 0, 0, 1}));
    EXPECT_EQ(rowOf(s.serviceOperators, "OP1").services, (Counts5{}));
    EXPECT_EQ(rowOf(s.serviceOperators, "OP2").services, (Counts5{0, 1, 0, 0, 1}));
    EXPECT_EQ(rowOf(s.heatOperators, "zzzz").heats, (Counts5{0, 1, 0, 0, 1}));
    ASSERT_EQ(done.outcome.warnings.size(), 2u);
    EXPECT_EQ(done.outcome.warnings[0], "NOCODE has a Heat Record without an Oestrus Code? (10/03/2024)");
    EXPECT_EQ(done.outcome.warnings[1], "NOIMP has a Mating Record without an Impregnation Code? (12/03/2024)");
    EXPECT_NE(done.outcome.misses.text().find("Flock Operator record"), std::string::npos);

    // Flock 2 alone holds none of them.
    EXPECT_TRUE(CompileMatingStatistics(ctx(), {{2, "000", kStart, kEnd}, 'M'}, progress)
                    .statistics.heatOperators.rows.empty());
}

// By PD date: each PD by outcome and PD number (a PD on the third PD's date
// is the third, even when the others share it), the pregnant at their first
// PD by service number; a "007" mating's PD is not counted and a mating
// without an impregnation code is left out with one warning.
TEST_F(ReproductionStatisticsTest, CountsTheDiagnosesByPDDate)
{
    cycle(ewe(1, "FIRST-POS"), 1, Date::fromYmd(2024, 1, 20), 1, Date::fromYmd(2024, 1, 20), "001", 1, '+', day(5));
    cycle(ewe(2, "THIRD-NEG"), 1, Date::fromYmd(2024, 1, 20), 1, Date::fromYmd(2024, 1, 20), "001", 1, '-', day(6));
    changeAnimalCycle(2, [](ADOES::Record& r) { r.PDDATE2 = r.PDDATE3 = r.PDDATE; });
    cycle(ewe(3, "THIRD-SRV"), 1, Date::fromYmd(2024, 1, 22), 1, Date::fromYmd(2024, 1, 22), "001", 1, '+', day(7));
    changeAnimalCycle(3, [](ADOES::Record& r) { r.NOSERVICES = 4; });
    cycle(ewe(4, "FLUSHED"), 1, Date::fromYmd(2024, 1, 22), 1, Date::fromYmd(2024, 1, 22), "007", 1, '+', day(7));
    cycle(ewe(5, "NOIMP"), 1, Date::fromYmd(2024, 1, 22), 1, Date::fromYmd(2024, 1, 22), "001", 1, 'R', day(8));
    changeAnimalCycle(5, [](ADOES::Record& r) { r.IMPREGNATION = 0; });
    cycle(ewe(6, "OUTSIDE"), 1, Date::fromYmd(2024, 1, 22), 1, Date::fromYmd(2024, 1, 22), "001", 1, '+',
          Date::fromYmd(2024, 4, 1));

    const CompiledStatistics done = CompilePDStatistics(ctx(), {{0, "000", kStart, kEnd}, 'P'}, progress);
    const StatisticsRow& op1 = rowOf(done.statistics.serviceOperators, "OP1");
    EXPECT_EQ(op1.pds, 3u);
    EXPECT_EQ(op1.outcomes, (Counts4{2, 1, 0, 0}));
    EXPECT_EQ(op1.pdResults[0], (std::array<std::uint32_t, 3>{2, 0, 0}));
    EXPECT_EQ(op1.pdResults[1], (std::array<std::uint32_t, 3>{0, 0, 1}));
    EXPECT_EQ(op1.services, (Counts5{1, 0, 1, 0, 0}));
    EXPECT_EQ(done.statistics.serviceOperators.totals.pds, 3u);
    ASSERT_EQ(done.outcome.warnings.size(), 1u);
    EXPECT_EQ(done.outcome.warnings[0].rfind("1 Mating Record(s) without an Impregnation Code", 0), 0u);

    // The PD section alone, on one page, with the period's own heading.
    reports::HeadlessReportHost host;
    reports::PrintPDStatistics(ctx(), host, done.statistics, day(31));
    ASSERT_TRUE(host.previewed().has_value());
    ASSERT_EQ(host.previewed()->pages.size(), 1u);
    std::string texts;
    for (const auto& item : host.previewed()->pages[0].items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) texts += t->text + "|";
    for (const char* shown : {"Reproduction Pregnacy Determination Period for this Report is from 01/03/2024 to 31/03/2024",
                              "Pregnant With", "Total PD's", "3rd PD", "OP1"})
        EXPECT_NE(texts.find(shown), std::string::npos) << shown << "\n" << texts;
    EXPECT_EQ(texts.find("Reproduction Statistics - Service Sires"), std::string::npos);
}

// A sire's name of 65 characters and an operator's of 30 print whole on
// their rows, wrapped in their column where the line has no room for them.
TEST_F(ReproductionStatisticsTest, LongSireAndOperatorNamesPrintWhole)
{
    const std::string sire = "WOLWEKRAAL HOOGLAND STOETERY KAMPIOEN RAMLAM VAN DIE OOSTELIKE VR";   // 65 capitals
    ASSERT_EQ(sire.size(), 65u);
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 90;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().NAME = sire;
        ASSERT_EQ(a->update(), 0);
    }
    const std::string op = "WILLEMIENA MAGDALENA WESSELSWW";   // 30 capitals
    addOperator(3, "OP3", {});
    {
        auto o = ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = 3;
        ASSERT_EQ(o->fetch(GUHOP::HOPRNUMBK), 0);
        o.rec().HOPRNAME = op;
        ASSERT_EQ(o->update(), 0);
    }
    cycle(ewe(1, "LONG-NAMES"), 1, day(4), 3, day(5), "003", 3, '+');
    reports::HeadlessReportHost host;
    reports::PrintMatingStatistics(ctx(), host, mating().statistics, day(31));
    ASSERT_TRUE(host.previewed().has_value());
    std::string texts;
    std::vector<std::string> cut;
    for (const auto& page : host.previewed()->pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<reports::TextItem>(&item)) {
                texts += t->text + " ";
                if (t->width > 0 && reports::standardTextMeasure().width(t->text, t->font) > t->width + 0.01)
                    cut.push_back(t->text);
            }
    EXPECT_NE(texts.find(sire), std::string::npos) << texts;
    EXPECT_NE(texts.find(op), std::string::npos) << texts;
    EXPECT_EQ(cut, std::vector<std::string>{});
}

TEST(ReproductionStatisticsPeriod, IsCheckedAsCompileAndPrintChecksIt)
{
    const Date today = Date::fromYmd(2024, 6, 1);
    EXPECT_EQ(analysisPeriodRefusal({}, today, today)->focus, FertilityField::Start);
    EXPECT_EQ(analysisPeriodRefusal(today, {}, today)->focus, FertilityField::End);
    EXPECT_EQ(analysisPeriodRefusal(today, today.addDays(-1), today)->warning,
              "The Start Date must be before the End Date");
    EXPECT_EQ(analysisPeriodRefusal(today, today.addDays(1), today)->warning,
              "The End Date cannot be a Date in the Future");
    EXPECT_FALSE(analysisPeriodRefusal(today.addDays(-400), today, today));
    EXPECT_EQ(reports::outcomeShare(1, 3).toString(), "33.3");
    EXPECT_EQ(reports::outcomeShare(2, 3).toString(), "66.7");
    EXPECT_EQ(reports::outcomeShare(0, 0).toString(), "0.0");
}

}  // namespace
}  // namespace vlk::test
