// The PD batch's fertility analysis: the results by PD, the measures of each
// diagnosed ewe's current lactation summed for theaves, ewes and the batch,
// the dissections and the findings of the ewes not in lamb, on their pages;
// and the menu's rows from the stored PD results of a period.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/selection/worktables.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/captionvalues.h"
#include "reports/reportfixture.h"
#include "reports/analyses/pdebatchfertility.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Stores ewes with their heats, weighings, scores and examinations, and names the ewes of a batch
// by rows in the work table WRKTAB02. The analysis starts from those rows and looks up each ewe's
// history for her current lactation. Some tests read the compiled PDEAnalysis directly, others
// read the printed pages, and the last ones go through the menu, which builds the work rows itself
// from the stored results of a period. A ewe must therefore be stored with her lactation number,
// have heats under that same number and be posted before she counts.
const Date kPdeBatchToday = Date::fromYmd(2026, 12, 19);
const Date kPD = Date::fromYmd(2026, 7, 10);

// A day of 2026; dates in other years are written out with fromYmd.
Date d(int m, int day)
{
    return Date::fromYmd(2026, m, day);
}

// The parse result is dereferenced as it comes, so the text must be a valid number.
Decimal pdeDecimal(const char* text)
{
    return *Decimal::parse(text);
}

class PDEBatchFertility : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        addAnimal(100, "SIRE1", "002");
        addOperator(1, "HS1", {});
        addOperator(2, "AI2", {});
        // The numbers 11 and 12 are what the examinations store as the status of uterus and ovary;
        // the descriptions are what the findings page prints.
        for (auto [n, code, text] : {std::tuple{11, "UT1", "Uterus infected"}, {12, "OV2", "Ovary cystic"}}) {
            auto u = ctx().access<dict::GUSER01A>();
            u->clear();
            u.rec().UCNUMBER = static_cast<std::uint16_t>(n);
            u.rec().CATEGORY = "PPES";
            u.rec().USERCODE = code;
            u.rec().UCDESCRIP = text;
            ASSERT_EQ(u->insert(), 0);
        }
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        // Examinations are stored under this same activity number, which ties them to the PDE
        // activity; a test that removes the activity loses the findings.
        a.rec().AHNUMBER = 7;
        a.rec().AHACODE = codeNumber("AHAC", "OVA");
        a.rec().ACTCODE = "PDE";
        ASSERT_EQ(a->insert(), 0);
    }
    // Lactation 0 makes a theave. The birth date is the same for all, 1 March 2025, so the days of
    // theaves are counted from there and those of ewes from lambed.
    void ewe(std::uint32_t n, std::uint16_t lactation, Date lambed = {}, Date expected = {})
    {
        addAnimal(n, "E" + std::to_string(n), "001", Date::fromYmd(2025, 3, 1));
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = n;
        // The animal exists already; the row is read by its number first so that the update keeps
        // what addAnimal stored.
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().LACTNUMB = lactation;
        a.rec().LASTCALFDATE = lambed;
        a.rec().EXPCALFDATE = expected;
        a.rec().PREGSTATUS = expected.isNull() ? 0 : 1;
        ASSERT_EQ(a->update(), 0);
    }
    // Defaults let a test name the fields that matter to it. Designated initializers must follow
    // the order of declaration, so moving a member breaks the calls that name it.
    struct Heat {
        Date heat;
        const char* code = "001";
        // Null means a heat without a service.
        Date mating{};
        const char* impregnation = "001";
        std::uint32_t sire = 0;
        // A date with result 0 is a heat diagnosed open; no date at all is one not yet diagnosed.
        // The two count differently.
        Date pd{};
        std::uint8_t result = 0;
        std::uint16_t spotter = 0, inseminator = 0;
        const char* straws = "0";
    };
    void heat(std::uint32_t animal, std::uint16_t lactation, const Heat& h)
    {
        auto r = ctx().access<dict::ADREP02A>();
        r->clear();
        // Numbers run from 1 in the order of the calls, so heats_ is also the number of the heat
        // added last, which the menu test uses to fetch it again.
        r.rec().OESNUMB = ++heats_;
        r.rec().ANIMNUMB = animal;
        r.rec().LACTNUMB = lactation;
        r.rec().OESDATE = h.heat;
        r.rec().OESCODE = codeNumber("OESC", h.code);
        r.rec().MATDATE = h.mating;
        // Without a mating the field stays empty; otherwise the default code would mark a plain
        // heat as served.
        if (!h.mating.isNull()) r.rec().IMPREGNATION = codeNumber("IMPC", h.impregnation);
        r.rec().SIRENUMB = h.sire;
        r.rec().PDDATE = h.pd;
        r.rec().PDRESULT = h.result;
        r.rec().OESHOPRNUMB = h.spotter;
        r.rec().MATHOPRNUMB = h.inseminator;
        r.rec().NOSTRAWS = pdeDecimal(h.straws);
        ASSERT_EQ(r->insert(), 0);
    }
    // result is 1 for pregnant, 2 for not in lamb, 3 for undetermined and 0 for a row not marked;
    // pd says which PD of the ewe it was. A post of 1 puts the row in the batch, 0 and 2 keep it
    // out.
    void posted(std::uint32_t animal, std::uint8_t result, std::int16_t pd, Date on = kPD, std::uint8_t post = 1)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = animal;
        // Must spell the identity the way ewe() does.
        w.rec().IDENNUMB = "E" + std::to_string(animal);
        w.rec().SELECTED = result;
        w.rec().SEQNUMB = pd;
        w.rec().PDDATE = on;
        w.rec().POSTED = post;
        ASSERT_EQ(w->insert(), 0);
    }
    // The batch of the analysis: a ewe in her 2nd lactation conceived at her
    // 2nd service, a theave not in lamb after a flushing and one service,
    // one undetermined and one pregnant ewe of a 4th PD without services.
    void batch()
    {
        ewe(1, 2, d(3, 1), d(10, 23));
        // Heat and mating lie nine days apart on purpose: the days to first service come to 70
        // from the mating and would be 61 from the heat.
        heat(1, 2, {.heat = d(5, 1), .mating = d(5, 10), .sire = 100, .pd = d(6, 10)});
        heat(1, 2, {.heat = d(5, 27), .mating = d(5, 27), .impregnation = "003", .sire = 100, .pd = d(7, 1),
                    .result = 1, .spotter = 1, .inseminator = 2, .straws = "0.50"});
        // Comes after the conception of 27 May, so it is a post-PD heat and not a further cycle.
        heat(1, 2, {.heat = d(8, 1), .code = "003"});
        heat(1, 1, {.heat = d(1, 5), .mating = d(1, 5), .sire = 100});   // an earlier lactation's
        // Two days after the first service of 10 May, near enough to stand for the mass at that
        // service.
        weigh(1, d(5, 12), "61.5");
        score(1, d(5, 5), "3.0");
        score(1, d(5, 15), "3.5");
        ewe(2, 0);
        // Impregnation 007 is the flushing. It counts as a mating for the days and the cycle, but
        // not among the services.
        heat(2, 0, {.heat = d(5, 20), .mating = d(5, 20), .impregnation = "007", .sire = 100});
        heat(2, 0, {.heat = d(6, 10), .mating = d(6, 10), .sire = 100, .pd = kPD});
        examination(2, kPD, 11, 12);
        ewe(3, 1, d(2, 1));
        ewe(4, 1, d(2, 1));
        posted(1, 1, 1);
        posted(2, 2, 2);
        posted(3, 3, 3);
        posted(4, 1, 4);
        ewe(5, 1, d(2, 1));
        heat(5, 1, {.heat = d(5, 1), .mating = d(5, 1), .pd = kPD});
        posted(5, 2, 1, kPD, 2);   // refused by the posting: not of the batch
    }
    void weigh(std::uint32_t animal, Date on, const char* kg)
    {
        auto m = ctx().access<dict::ADGRW01A>();
        m->clear();
        m.rec().ANIMNUMB = animal;
        m.rec().MEASDATE = on;
        m.rec().WEIGHT = pdeDecimal(kg);
        ASSERT_EQ(m->insert(), 0);
    }
    void score(std::uint32_t animal, Date on, const char* cs)
    {
        auto s = ctx().access<dict::ADGRW03A>();
        s->clear();
        s.rec().ANIMNUMB = animal;
        s.rec().EVALDATE = on;
        s.rec().CONDSCORE = pdeDecimal(cs);
        ASSERT_EQ(s->insert(), 0);
    }
    // The animal's number also serves as the key of the ailment row and of the ovary row, so an
    // animal can have one examination per test.
    void examination(std::uint32_t animal, Date on, std::uint16_t uterus, std::uint16_t leftOvary)
    {
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = animal;
        m.rec().ANIMNUMB = animal;
        m.rec().AILDATE = on;
        m.rec().AHNUMBER = 7;
        ASSERT_EQ(m->insert(), 0);
        auto o = ctx().access<dict::ADMED01D>();
        o->clear();
        o.rec().OVANUMB = animal;
        o.rec().AILNUMB = animal;
        o.rec().EXAMDATE = on;
        o.rec().UTERUSSTS = uterus;
        o.rec().LOVARYSTS = leftOvary;
        ASSERT_EQ(o->insert(), 0);
    }
    // The texts on a caption's line, under the column heads they stand below.
    std::map<std::string, std::string> columns(const Page& page, const std::string& caption)
    {
        // A column left blank on the page has no entry in the map, so an empty map means a caption
        // without figures. A caption not on the page gives the entry "missing" instead, which no
        // expected map holds.
        std::map<std::string, std::string> out;
        const TextItem* c = findText(page, caption);
        if (!c) return {{"missing", caption}};
        for (const TextItem* t : textsOf(page))
            if (t != c && std::abs(t->y - c->y) < 0.01 && t->x > c->x)
                out[t->x < 143 ? "Theaves" : t->x < 165 ? "Ewes" : "Batch"] = t->text;
        return out;
    }
    std::uint32_t heats_ = 0;
};

using Columns = std::map<std::string, std::string>;

TEST_F(PDEBatchFertility, WithoutAPostedMarkedRowNothingIsAnalysed)
{
    ewe(1, 1);
    // Two rows, each short of one condition: this one is posted but has no result, the next has a
    // result but is not posted.
    posted(1, 0, 1);
    posted(1, 2, 1, kPD, 0);
    // The answer 0 also stands for a finished print; the message and the lack of a preview tell
    // this case apart.
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), host_, kPD, std::nullopt, kPdeBatchToday), 0);
    EXPECT_FALSE(host_.previewed());
    EXPECT_EQ(port_.lastMessage().text, "There is not any Animals whose PD results was Posted.\rFirst Post the PD "
                                        "Results before an Analysis can be Printed!");
}

TEST_F(PDEBatchFertility, TheMeasuresOfEachEweSumIntoHerGroupAndTheBatch)
{
    batch();
    const PDEAnalysis a = compilePDEAnalysis(ctx(), pdExaminationActivity(ctx()));
    // The rows are pregnant, not in lamb and undetermined; the columns are the 1st, 2nd and 3rd PD
    // and then the total. Ewes 1 and 4 are both pregnant, ewe 4 at her 4th PD, hence 1 and a total
    // of 2.
    EXPECT_EQ(a.results[0], (std::array<std::uint32_t, 4>{1, 0, 0, 2}));   // a 4th PD counts in the total only
    EXPECT_EQ(a.results[1], (std::array<std::uint32_t, 4>{0, 1, 0, 1}));
    EXPECT_EQ(a.results[2], (std::array<std::uint32_t, 4>{0, 0, 1, 1}));

    ASSERT_TRUE(a.ewes && a.theaves && a.batch);
    const FertilityGroup& e = *a.ewes;
    // Ewes 3 and 4 were posted but have no service, so they count in the results above and not
    // here.
    EXPECT_EQ(e.animals, 1u);
    EXPECT_EQ(e.services, 2u);
    // Services of ewes found pregnant, the failed one of 10 May included.
    EXPECT_EQ(e.pregnantServices, 2u);
    EXPECT_EQ(e.conceptions, 1u);
    EXPECT_EQ(e.notConceived, 1u);
    EXPECT_EQ(e.tspc, pdeDecimal("2.00"));
    EXPECT_EQ(e.conRate, pdeDecimal("50.00"));
    // Shares of the conceptions by the place of the service: her one conception came at the 2nd.
    EXPECT_EQ(e.secondService, pdeDecimal("100.00"));
    EXPECT_EQ(e.firstService, Decimal());
    EXPECT_EQ(e.toFirstService, 70u);     // 10 May from the lambing of 1 March
    EXPECT_EQ(e.firstToConception, 17u);
    EXPECT_EQ(e.toConception, 87u);
    EXPECT_EQ(e.interval, 236u);          // to the expected lambing
    // 70 days to the service is within 80 and 87 to the conception within 100, so the one ewe
    // makes 100 per cent of both.
    EXPECT_EQ(e.servedBy80, pdeDecimal("100.00"));
    EXPECT_EQ(e.pregnantBy100, pdeDecimal("100.00"));
    EXPECT_EQ(e.openAfter200, Decimal());
    EXPECT_EQ(e.postPD, 1u);
    EXPECT_EQ(e.cycle, 26u);
    EXPECT_EQ(e.serviceMass, Decimal());  // a 2nd lactation's mass is the batch column's

    // The flushing is no service, yet it was her first mating.
    const FertilityGroup& t = *a.theaves;
    EXPECT_EQ(t.services, 1u);
    EXPECT_EQ(t.pregnantServices, 0u);
    EXPECT_EQ(t.notConceived, 1u);
    // 445 days from birth to the flushing of 20 May; the service of 10 June would give 466.
    EXPECT_EQ(t.toFirstService, static_cast<std::uint32_t>(d(5, 20) - Date::fromYmd(2025, 3, 1)));
    // From the flushing to the service, 20 May to 10 June: a flushing still closes and opens a
    // cycle.
    EXPECT_EQ(t.cycle, 21u);

    const FertilityGroup& b = *a.batch;
    EXPECT_EQ(b.animals, 2u);
    EXPECT_EQ(b.services, 3u);
    // Sums over the ewes of both groups, 2 + 1 services for one conception. The rates come from
    // these sums and are not a mean of the groups' rates.
    EXPECT_EQ(b.conceptions, 1u);
    EXPECT_EQ(b.tspc, pdeDecimal("3.00"));
    EXPECT_EQ(b.conRate, pdeDecimal("33.33"));
    EXPECT_EQ(b.firstToConception, 17u);
    EXPECT_EQ(b.cycle, 24u);              // 47 days over two intervals, the half up
    EXPECT_EQ(b.serviceMass, pdeDecimal("61.5"));
    EXPECT_EQ(b.serviceScore, pdeDecimal("3.00"));   // of two scores 5 days off, the earlier
    // Theaves count from birth and ewes from lambing, so a common average is left out and the
    // field stays 0.
    EXPECT_EQ(b.toFirstService, 0u);

    const ServiceDissection& sire = a.sires.at("SIRE1");
    // Two services of ewe 1 and one of the theave; his flushing and his service in an earlier
    // lactation are left out.
    EXPECT_EQ(sire.services, 3u);
    EXPECT_EQ(sire.theaveServiceShare, pdeDecimal("33.33"));
    EXPECT_EQ(sire.eweServiceShare, pdeDecimal("66.67"));
    // 1 + 0.5 + 1 straws for one conception; without the theave's natural service 1.5 remain for
    // the ewes.
    EXPECT_EQ(sire.stpc, pdeDecimal("2.50"));    // a straw for the natural services, half a one for the AI
    EXPECT_EQ(sire.eweStpc, pdeDecimal("1.50"));
    EXPECT_EQ(sire.theaveConRate, Decimal());
    // Spotter and inseminator were given on the second service alone, the one that conceived.
    EXPECT_EQ(a.spotters.at("HS1").conceptions, 1u);
    EXPECT_EQ(a.inseminators.at("AI2").eweConceptions, 1u);
    // Keyed by a character, '0' for theaves. The two ewes in their 1st lactation had no service
    // and so open no entry.
    ASSERT_EQ(a.lactations.size(), 2u);
    EXPECT_EQ(a.lactations.at('0').name, "Theaves");
    EXPECT_EQ(a.lactations.at('2').services, 2u);
    EXPECT_EQ(a.lactations.at('2').conRate, pdeDecimal("50.00"));
    EXPECT_EQ(a.findings.uterus.byCode().at(0).left, 1u);
}

TEST_F(PDEBatchFertility, AEweWithoutHerLambingDateOnFileCountsNoDaysFromIt)
{
    ewe(1, 1);
    heat(1, 1, {.heat = d(5, 1), .mating = d(5, 1), .pd = kPD});
    posted(1, 2, 1);
    // Activity 0 stands for no PD activity; the measures are compiled without it.
    const PDEAnalysis a = compilePDEAnalysis(ctx(), 0);
    ASSERT_TRUE(a.ewes);
    EXPECT_EQ(a.ewes->services, 1u);
    // The service still counts, but the null lambing date is not taken as a day to count from, nor
    // as a reason to put her under 80 days.
    EXPECT_EQ(a.ewes->toFirstService, 0u);
    EXPECT_EQ(a.ewes->servedBy80, Decimal());
}

TEST_F(PDEBatchFertility, OnlyTwoCycleHeatsInARowMakeAnIntervalAndAPostPDHeatWithANegativePDIsAResorption)
{
    ewe(1, 1, d(1, 1));
    heat(1, 1, {.heat = d(3, 1)});
    // Code 003 with its own PD and result 0 is what turns this heat from a post-PD heat into a
    // resorption.
    heat(1, 1, {.heat = d(3, 18), .code = "003", .pd = d(3, 20)});   // diagnosed open: a resorption
    heat(1, 1, {.heat = d(4, 5), .code = "002"});
    heat(1, 1, {.heat = d(4, 22), .code = "006", .mating = d(4, 22)});
    heat(1, 1, {.heat = d(5, 10), .code = "999"});
    // Code 005 is a heat abortion and closes no cycle, so the ten days since 10 May make no third
    // interval.
    heat(1, 1, {.heat = d(5, 20), .code = "005"});
    posted(1, 2, 1);
    const PDEAnalysis a = compilePDEAnalysis(ctx(), 0);
    ASSERT_TRUE(a.ewes);
    EXPECT_EQ(a.ewes->cntCycle, 2u);   // 002-006 and 006-999; the 003 broke 001-002
    EXPECT_EQ(a.ewes->cycle, 18u);     // (17 + 18) / 2, the half up
    EXPECT_EQ(a.ewes->resorptions, 1u);
    EXPECT_EQ(a.ewes->postPD, 0u);
    EXPECT_EQ(a.ewes->heatAbortions, 1u);
}

TEST_F(PDEBatchFertility, TheReportPutsTheDissectionsAndTheFindingsOnPagesOfTheirOwn)
{
    batch();
    // A previewed report the user does not print answers 1; further down, with printing on, the
    // answer is 0.
    host_.userPrints(false);
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), host_, kPD, std::nullopt, kPdeBatchToday), 1);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pages.size(), 3u);
    const Page& first = doc.pages[0];
    EXPECT_NE(findText(first, "PD Batch Fertility Analysis"), nullptr);
    EXPECT_NE(findText(first, "Fertility Analysis Applicable to the PD Examination of 10/07/2026"), nullptr);
    EXPECT_EQ(valueAfter(first, "Confirmed Pregnant :-"), "2");   // the total, then the 1st PD
    EXPECT_EQ(valueAfterAt(first, findText(first, "2")), "1");
    EXPECT_EQ(columns(first, "Total Services"), (Columns{{"Theaves", "1"}, {"Ewes", "2"}, {"Batch", "3"}}));
    // The theave's service led to no conception, so there is nothing to divide by and her column
    // stays blank, while the batch still carries her service: 3 over 1.
    EXPECT_EQ(columns(first, "Total Services per Conception - Pregnant and Not Pregnant"),
              (Columns{{"Ewes", "2.00"}, {"Batch", "3.00"}}));
    // The batch column is blank on the days and the days-lactating shares.
    EXPECT_EQ(columns(first, "From Birth or From Lamb to 1st Service (Days)").count("Batch"), 0u);
    EXPECT_EQ(columns(first, "Ewes Pregnant before 100 Days Lactating (%)"), (Columns{{"Ewes", "100.00"}}));
    EXPECT_EQ(columns(first, "Average 1st Service Mass (Kg)"), (Columns{{"Batch", "61.5"}}));
    EXPECT_NE(findText(first, "2+ Lact"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "Sire Analysis"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "SIRE1"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "HS1"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "2nd Lactation"), nullptr);
    EXPECT_NE(findText(doc.pages[2], "Uterus infected"), nullptr);
    EXPECT_NE(findText(doc.pages[2], "Ovary cystic"), nullptr);
    // The examination recorded a uterus and a left ovary and no follicle, so that dissection gets
    // no heading.
    EXPECT_EQ(findText(doc.pages[2], "Follicle Status Dissection"), nullptr);

    host_.userPrints(true);
    // An end date changes the heading from the one examination to a period.
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), host_, kPD, kPdeBatchToday, kPdeBatchToday), 0);
    EXPECT_NE(findText(previewed().pages[0],
                       "Fertility Analysis Applicable to the PD Examinations from 10/07/2026 to 19/12/2026"),
              nullptr);
}

// A flock counted on paper: theaves conceived at the 1st and at the 3rd
// service and one not in lamb; ewes conceived at the 1st and the 3rd service,
// one not in lamb, one in lamb with a post-PD heat, and one found not in lamb
// after a conception, a resorption and a heat abortion.
TEST_F(PDEBatchFertility, EachFigureOfTheBatchAnalysisIsTheSumOfItsEwes)
{
    // Conceived at once on 1 April, 396 days after her birth, with 671 days from birth to the
    // expected lambing.
    ewe(21, 0, {}, Date::fromYmd(2027, 1, 1));
    heat(21, 0, {.heat = d(4, 1), .mating = d(4, 1), .pd = kPD, .result = 1});
    weigh(21, d(4, 1), "40.0");
    // Three services, 19 and 20 days apart, the last one conceived: 39 days after the first and
    // 435 after birth. The first has an open PD and counts as not in lamb, the second was not
    // diagnosed and does not.
    ewe(22, 0, {}, Date::fromYmd(2027, 2, 5));
    heat(22, 0, {.heat = d(4, 1), .mating = d(4, 1), .pd = d(4, 20)});
    heat(22, 0, {.heat = d(4, 20), .code = "002", .mating = d(4, 20)});
    heat(22, 0, {.heat = d(5, 10), .mating = d(5, 10), .pd = kPD, .result = 1});
    weigh(22, d(4, 1), "44.0");
    ewe(23, 0);
    heat(23, 0, {.heat = d(6, 1), .mating = d(6, 1), .pd = kPD});
    ewe(31, 1, d(2, 1), d(12, 1));
    heat(31, 1, {.heat = d(3, 1), .mating = d(3, 1), .pd = kPD, .result = 1});
    weigh(31, d(3, 1), "55.0");
    score(31, d(3, 2), "3.0");
    // Her third service conceives 110 days after lambing, so she misses the 100 days although her
    // first, at 71, was within the 80.
    ewe(32, 2, Date::fromYmd(2025, 12, 20), Date::fromYmd(2027, 1, 15));
    heat(32, 2, {.heat = d(3, 1), .mating = d(3, 1), .pd = d(3, 20)});
    heat(32, 2, {.heat = d(3, 20), .mating = d(3, 20)});
    heat(32, 2, {.heat = d(4, 9), .code = "002", .mating = d(4, 9), .pd = kPD, .result = 1});
    // 141 days to the first service make her the one ewe of five past 80, hence 80 per cent.
    ewe(33, 1, d(1, 20));
    heat(33, 1, {.heat = d(6, 10), .mating = d(6, 10), .pd = kPD});
    // In a 3rd lactation, so her mass and score print in the batch column and not among the ewes.
    ewe(34, 3, d(2, 1), d(10, 20));
    heat(34, 3, {.heat = d(3, 15), .mating = d(3, 15), .pd = kPD, .result = 1});
    heat(34, 3, {.heat = d(7, 25), .code = "003"});
    weigh(34, d(3, 15), "70.0");
    score(34, d(3, 15), "3.5");
    // Counts on both sides: her February conception is one of the ewes' four, at the 1st service
    // and 31 days from lambing, while the open PD of May puts her among those not in lamb. The
    // measures of ewes found pregnant therefore leave her out.
    ewe(35, 1, d(1, 1));
    heat(35, 1, {.heat = d(2, 1), .mating = d(2, 1), .pd = d(3, 1), .result = 1});
    // Code 004 after a conception is counted as the resorption, and the 005 below as the heat
    // abortion.
    heat(35, 1, {.heat = d(4, 1), .code = "004"});
    heat(35, 1, {.heat = d(4, 20), .code = "005"});
    heat(35, 1, {.heat = d(5, 10), .mating = d(5, 10), .pd = kPD});
    for (auto [animal, result] : {std::pair{21, 1}, {22, 1}, {23, 2}, {31, 1}, {32, 1}, {33, 2}, {34, 1}, {35, 2}})
        posted(static_cast<std::uint32_t>(animal), static_cast<std::uint8_t>(result), 1);

    host_.userPrints(false);
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), host_, kPD, std::nullopt, kPdeBatchToday), 1);
    const Page& first = previewed().pages.at(0);
    const std::pair<const char*, Columns> figures[] = {
        {"Number of Animals Serviced", {{"Theaves", "3"}, {"Ewes", "5"}, {"Batch", "8"}}},
        {"Total Services", {{"Theaves", "5"}, {"Ewes", "8"}, {"Batch", "13"}}},
        {"Confirmed Pregnant (Total during Lactation)", {{"Theaves", "2"}, {"Ewes", "4"}, {"Batch", "6"}}},
        {"Confirmed Not in Lamb (Total during Lactation)", {{"Theaves", "2"}, {"Ewes", "3"}, {"Batch", "5"}}},
        {"Total Services per Conception - Pregnant and Not Pregnant",
         {{"Theaves", "2.50"}, {"Ewes", "2.00"}, {"Batch", "2.17"}}},
        // The ewes found pregnant: 4 + 5 services, 2 + 3 conceptions; the
        // conception of the ewe found not in lamb is not theirs.
        {"Total Services per Conception - Animals Confirmed Pregnant",
         {{"Theaves", "2.00"}, {"Ewes", "1.67"}, {"Batch", "1.80"}}},
        {"Flock Conception Rate (%) - Pregnant and Not Pregnant",
         {{"Theaves", "40.00"}, {"Ewes", "50.00"}, {"Batch", "46.15"}}},
        {"Flock Conception Rate (%) - Animals Confirmed Pregnant",
         {{"Theaves", "50.00"}, {"Ewes", "60.00"}, {"Batch", "55.56"}}},
        {"1st Service Conception Rate (%)", {{"Theaves", "50.00"}, {"Ewes", "75.00"}, {"Batch", "66.67"}}},
        {"2nd Service Conception Rate (%)", {}},
        {"3rd Service Conception Rate (%)", {{"Theaves", "50.00"}, {"Ewes", "25.00"}, {"Batch", "33.33"}}},
        {"4+ Service Conception Rate (%)", {}},
        // (396 + 396 + 457) / 3; (28 + 71 + 141 + 42 + 31) / 5
        {"From Birth or From Lamb to 1st Service (Days)", {{"Theaves", "416"}, {"Ewes", "63"}}},
        // (0 + 39) / 2; (0 + 39 + 0 + 0) / 4; 78 / 6
        {"1st Service to Conception (Days)", {{"Theaves", "20"}, {"Ewes", "10"}, {"Batch", "13"}}},
        // (396 + 435) / 2; (28 + 110 + 42) / 3
        {"From Birth or From Lamb to Conception (Days)", {{"Theaves", "416"}, {"Ewes", "60"}}},
        // (671 + 706) / 2; (303 + 391 + 261) / 3
        {"Age at First Lambing or Inter Lambing Period (Days)", {{"Theaves", "689"}, {"Ewes", "318"}}},
        {"No. 1st Services before 80 Days Lactating (%)", {{"Ewes", "80.00"}}},
        {"Ewes Pregnant before 100 Days Lactating (%)", {{"Ewes", "60.00"}}},
        {"Ewes Open after 200 Days Lactating (%)", {}},
        {"Number of Post PD Heats", {{"Ewes", "1"}, {"Batch", "1"}}},
        {"Number of Resorptions", {{"Ewes", "1"}}},
        {"Number of 'Heat' Abortions", {{"Ewes", "1"}}},
        // 19 and 20 days in each group
        {"Average Heat Cycle Interval (Days)", {{"Theaves", "20"}, {"Ewes", "20"}, {"Batch", "20"}}},
        {"Average Dry Period (Days)", {}},
        {"Average 1st Service Mass (Kg)", {{"Theaves", "42.0"}, {"Ewes", "55.0"}, {"Batch", "70.0"}}},
        {"Average 1st Service Condition Score", {{"Ewes", "3.00"}, {"Batch", "3.50"}}},
    };
    // EXPECT and not ASSERT, with the caption in the message, so one wrong figure does not hide
    // the others.
    for (const auto& [caption, expected] : figures) EXPECT_EQ(columns(first, caption), expected) << caption;
}

// Figures that stay within their bounds however a ewe's records fall.
TEST_F(PDEBatchFertility, ASharePutsEachConceptionOrEweInItOnce)
{
    // flock stores the ewes of the case, figures picks the measures in question out of the
    // analysis, and expected holds them as text in the same order.
    struct Case {
        const char* what;
        std::function<void()> flock;
        std::function<std::vector<Decimal>(const PDEAnalysis&)> figures;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"a flushing found in lamb holds the 1st place, the service after it conceived at the 2nd",
         [this] {
             ewe(41, 0);
             // The service of 20 April is counted as the 2nd although the flushing before it is no
             // service: the place follows the matings.
             heat(41, 0, {.heat = d(4, 1), .mating = d(4, 1), .impregnation = "007", .pd = d(4, 10), .result = 1});
             heat(41, 0, {.heat = d(4, 20), .mating = d(4, 20), .pd = kPD, .result = 1});
             posted(41, 1, 1);
         },
         [](const PDEAnalysis& a) {
             return std::vector{a.theaves->firstService, a.theaves->secondService};
         },
         {"0.00", "100.00"}},
        {"a ewe found not in lamb after a conception adds none to the ewes found pregnant",
         [this] {
             ewe(43, 1, d(1, 1));
             heat(43, 1, {.heat = d(3, 1), .mating = d(3, 1), .pd = kPD, .result = 1});
             posted(43, 1, 1);
             // If her February conception were added, the ewes found pregnant would show 2
             // conceptions for 1 service, a rate of 200.
             ewe(44, 1, d(1, 1));
             heat(44, 1, {.heat = d(2, 1), .mating = d(2, 1), .pd = d(3, 1), .result = 1});
             heat(44, 1, {.heat = d(4, 1), .code = "004"});
             heat(44, 1, {.heat = d(5, 1), .mating = d(5, 1), .pd = kPD});
             posted(44, 2, 1);
         },
         [](const PDEAnalysis& a) {
             return std::vector{a.ewes->pregnantConRate, a.ewes->pregnantTspc, a.batch->pregnantConRate,
                                a.batch->pregnantTspc};
         },
         {"100.00", "1.00", "100.00", "1.00"}},
        {"a ewe twice in lamb within 100 days of lambing, or twice after 200 days, is one ewe",
         [this] {
             // Conceptions at 59 and 90 days, both within 100. Counted twice, she would make 2 of
             // 2 ewes instead of 1 of 2.
             ewe(47, 1, d(1, 1), d(12, 1));
             heat(47, 1, {.heat = d(3, 1), .mating = d(3, 1), .pd = d(3, 30), .result = 1});
             heat(47, 1, {.heat = d(3, 20), .code = "004"});
             heat(47, 1, {.heat = d(4, 1), .mating = d(4, 1), .pd = kPD, .result = 1});
             posted(47, 1, 1);
             // Conceptions at 212 and 262 days from lambing, both past 200.
             ewe(48, 1, Date::fromYmd(2025, 10, 1), d(12, 1));
             heat(48, 1, {.heat = d(5, 1), .mating = d(5, 1), .pd = d(5, 30), .result = 1});
             heat(48, 1, {.heat = d(6, 1), .code = "004"});
             heat(48, 1, {.heat = d(6, 20), .mating = d(6, 20), .pd = kPD, .result = 1});
             posted(48, 1, 1);
         },
         [](const PDEAnalysis& a) { return std::vector{a.ewes->pregnantBy100, a.ewes->openAfter200}; },
         {"50.00", "50.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the previous case's rows out of the batch. The animals and heats stay stored, so
        // the cases use different numbers, and an old ewe without a work row no longer counts.
        common::EMPTYWORKTABLE02(ctx(), "test");
        c.flock();
        const PDEAnalysis a = compilePDEAnalysis(ctx(), 0);
        ASSERT_TRUE(a.batch);
        std::vector<std::string> figures;
        // Compared as text, so the number of decimals is checked along with the value.
        for (const Decimal& f : c.figures(a)) figures.push_back(f.toString());
        EXPECT_EQ(figures, std::vector<std::string>(c.expected.begin(), c.expected.end()));
    }
}

// A sire's identity of fourteen capitals prints whole in its column of the
// sire analysis, inside its column and so clear of the services beside it.
TEST_F(PDEBatchFertility, ASiresIdentityOfItsWidestCharactersStaysInItsColumn)
{
    batch();
    const std::string wide(14, 'W');
    addAnimal(101, wide, "002");
    // In ewe 1's current lactation; a service is what brings a sire into the sire analysis at all.
    heat(1, 2, {.heat = d(6, 20), .mating = d(6, 20), .sire = 101});
    host_.userPrints(false);
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), host_, kPD, std::nullopt, kPdeBatchToday), 1);
    const Page& sires = previewed().pages.at(1);
    const TextItem* identity = findText(sires, wide);
    ASSERT_NE(identity, nullptr);
    // Its column ends before the services of the flock begin.
    const double end = identity->x + host_.measure().width(identity->text, identity->font);
    EXPECT_LE(end, identity->x + identity->width + 1e-6);
    // The identity is set 1 mm inside the body's left edge, so x - 1 is that edge and the services
    // start 35 from it.
    EXPECT_LE(identity->x + identity->width, identity->x - 1 + 35);   // the services' column, 35 mm into the body
}

TEST_F(PDEBatchFertility, TheCompileNamesItsPassAndStopsOnCancel)
{
    batch();
    host_.userPrints(false);
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), host_, kPD, std::nullopt, kPdeBatchToday), 1);
    ASSERT_FALSE(host_.progressTexts().empty());
    EXPECT_EQ(host_.progressTexts().front(), "Analyse PD Batch Fertility Statistics...");

    // Cancel while it analyses: no report.
    HeadlessReportHost cancelling;
    cancelling.cancelAtProgress(1);
    // A cancelled run answers 1 just like a report not printed, so the missing preview is what
    // shows the cancel.
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), cancelling, kPD, std::nullopt, kPdeBatchToday), 1);
    EXPECT_FALSE(cancelling.previewed());
}

TEST_F(PDEBatchFertility, WithoutThePDActivityTheFindingsAreLeftOutAndTold)
{
    batch();
    auto a = ctx().access<dict::GUSER02A>();
    a.rec().AHNUMBER = 7;
    ASSERT_EQ(a->fetch(dict::GUAHA::AHNUMBERK), 0);
    ASSERT_EQ(a->remove(), 0);
    EXPECT_EQ(PrtPDEBatchFertilityAnalysis(ctx(), host_, kPD, std::nullopt, kPdeBatchToday), 1);
    // Measures and dissections remain; the page of findings, the third with the activity on file,
    // is gone although the examination is still stored.
    EXPECT_EQ(previewed().pages.size(), 2u);
    EXPECT_EQ(countText(previewed(), "Uterus Status Dissection"), 0);
    bool told = false;
    // Other messages may stand on the port, so the text is looked for among all of them, by its
    // opening words.
    for (const auto& m : port_.messages())
        told |= m.text.rfind("There is not a Pregnancy Determination Animal Health Activity", 0) == 0;
    EXPECT_TRUE(told);
}

TEST_F(PDEBatchFertility, TheMenuTakesEachEwesFirstPDOfThePeriodInHerLactation)
{
    ewe(1, 2, d(3, 1));
    ewe(2, 2, d(3, 1));
    heat(1, 2, {.heat = d(5, 1), .mating = d(5, 1), .sire = 100, .pd = d(6, 10)});
    {
        auto r = ctx().access<dict::ADREP02A>();
        r.rec().OESNUMB = heats_;
        ASSERT_EQ(r->fetch(dict::ADOES::OESNUMBK), 0);
        r.rec().PDDATE2 = d(6, 10);
        r.rec().RECHECK = 1;
        ASSERT_EQ(r->update(), 0);
    }
    // Also within the period but three weeks later; her row must come from 10 June and not from
    // this pregnancy.
    heat(1, 2, {.heat = d(6, 1), .mating = d(6, 1), .sire = 100, .pd = d(7, 1), .result = 1});
    // The ewe is in lactation 2, so this result, though in the period, gives her no row.
    heat(2, 1, {.heat = d(1, 5), .mating = d(1, 5), .sire = 100, .pd = d(6, 15), .result = 1});   // an earlier lactation

    EXPECT_EQ(buildPDResultRows(ctx(), d(6, 1), d(7, 31)), 1u);
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w->setOrder(dict::WRK2::INTNUMBK);
        ASSERT_EQ(w->next(), 0);
        EXPECT_EQ(w.rec().INTNUMB, 1u);
        EXPECT_EQ(w.rec().PDDATE, d(6, 10));
        EXPECT_EQ(w.rec().SELECTED, 3);   // marked for a recheck
        EXPECT_EQ(w.rec().SEQNUMB, 2);
        EXPECT_EQ(w.rec().POSTED, 1);
    }
    // A period without an end takes in nothing, rather than running on to the latest PD.
    EXPECT_EQ(buildPDResultRows(ctx(), d(6, 1), Date()), 0u);
    // Without a start the heats not yet diagnosed stay out.
    heat(2, 2, {.heat = d(6, 20), .mating = d(6, 20), .sire = 100});
    // An undiagnosed heat has a null PD date, which an open start would otherwise let through; the
    // count stays 1.
    EXPECT_EQ(buildPDResultRows(ctx(), Date(), d(7, 31)), 1u);

    // The presses are queued and answered in turn in one options window, each starting from the
    // dates the one before left. 1 January 2027 lies after today's 19 December 2026 and is the
    // first refusal.
    host_.pressPrint([](ReportOptions& o) { o.dates[0].value = Date::fromYmd(2027, 1, 1); });
    host_.pressPrint([](ReportOptions& o) {
        o.dates[0].value = Date::fromYmd(2026, 6, 1);
        o.dates[1].value = Date::fromYmd(2026, 5, 1);
    });
    // The start is still 1 June from the press before, so the dates pass their checks and the
    // refusal comes from finding no results.
    host_.pressPrint([](ReportOptions& o) { o.dates[1].value = Date(); });
    host_.pressPrint([](ReportOptions& o) {
        // The period without PDs emptied the start for another.
        EXPECT_TRUE(o.dates[0].value.isNull());
        o.dates[0].value = Date::fromYmd(2026, 6, 1);
        o.dates[1].value = Date::fromYmd(2026, 7, 31);
    });
    EXPECT_EQ(PrintPDEBatchFertilityAnalysis(ctx(), host_, kPdeBatchToday), Response::Completed);
    ASSERT_EQ(host_.refusals().size(), 3u);
    EXPECT_EQ(host_.refusals()[0].text, "The Start Date Cannot be a Date in the Future");
    EXPECT_EQ(host_.refusals()[1].text, "The End Date cannot be before the Start Date");
    EXPECT_EQ(host_.refusals()[2].text, "There is not any Pregnancy Determine Results for the Supplied Date");
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Fertility Analysis Applicable to the PD Examinations from 01/06/2026 to 31/07/2026"),
              nullptr);
    EXPECT_EQ(valueAfter(page, "Undetermined (Re-Check) :-"), "1");
    // The rows the menu built are gone once the report is done, so a later run does not start from
    // them.
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 0);
}

// The period's rows built, the analysis runs in its own window, naming its
// pass; a Cancel there previews nothing and leaves no rows behind.
TEST_F(PDEBatchFertility, TheMenusAnalysisRunsInItsOwnWindowAndACancelLeavesNothing)
{
    ewe(1, 2, d(3, 1));
    // A theave by her number 0; her open PD below puts her in the batch without adding to the
    // pregnant.
    ewe(2, 0, d(3, 1));
    heat(1, 2, {.heat = d(5, 1), .mating = d(5, 1), .sire = 100, .pd = d(6, 10), .result = 1});
    heat(2, 0, {.heat = d(5, 2), .mating = d(5, 2), .sire = 100, .pd = d(6, 10)});
    const auto period = [](ReportOptions& o) {
        o.dates[0].value = Date::fromYmd(2026, 6, 1);
        o.dates[1].value = Date::fromYmd(2026, 6, 30);
    };
    host_.pressPrint(period);
    // The cancel falls on the second progress step, after the pass has given its name on the
    // first.
    host_.cancelAtProgress(2);
    EXPECT_EQ(PrintPDEBatchFertilityAnalysis(ctx(), host_, kPdeBatchToday), Response::Cancelled);
    EXPECT_EQ(host_.progressKind(), ProgressKind::Progress);
    EXPECT_EQ(host_.caption().title, "Print the PD Batch Fertility Analysis");
    ASSERT_FALSE(host_.progressTexts().empty());
    EXPECT_EQ(host_.progressTexts().front(), "Analyse PD Batch Fertility Statistics...");
    EXPECT_FALSE(host_.previewed());
    // Emptied on the way out of a cancel as well as after a print.
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 0);

    host_.pressPrint(period);
    // 0 takes the cancel back, so the same period on the same host now runs through.
    host_.cancelAtProgress(0);
    EXPECT_EQ(PrintPDEBatchFertilityAnalysis(ctx(), host_, kPdeBatchToday), Response::Completed);
    EXPECT_EQ(valueAfter(previewed().pages.at(0), "Confirmed Pregnant :-"), "1");
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 0);
}

}  // namespace
}  // namespace vlk::test
