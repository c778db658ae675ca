// The service register: the services and heats of a female's lactation, her
// row with its day counts and sort key, the open or pregnant females and the
// window's own rows, and the checks of its ranges.
#include "analyses/serviceregisteroptions.h"

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "runtime/fixedstring.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class ServiceRegisterTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        addAnimal(90, "ABCDEFGHIJ", "002");
        addAnimal(91, "RAM-2", "002");
        addOperator(7, "AITECH", {});
    }
    std::uint32_t ewe(std::uint32_t n, const std::string& iden, std::uint16_t lactation, bool pregnant = false)
    {
        addAnimal(n, iden, "001", Date::fromYmd(2021, 1, 1));
        changeAnimal(n, [&](ADAMD::Record& a) {
            a.LACTNUMB = lactation;
            a.PREGSTATUS = pregnant ? 1 : 0;
            a.LACTSTATUS = lactation ? 1 : 0;
            a.LASTCALFDATE = lactation ? Date::fromYmd(2024, 1, 10) : Date();
        });
        return n;
    }
    // A heat of `code` on `date`, served with `impregnation` when it is given.
    void cycle(std::uint32_t ewe, std::uint16_t lactation, Date date, const std::string& code,
               const std::string& impregnation = {}, std::uint32_t sire = 0, std::int64_t strawHundredths = 0)
    {
        addCycle(ewe, lactation, date, Time::fromHms(8, 0), code, [&](ADOES::Record& r) {
            if (impregnation.empty()) return;
            r.MATDATE = date;
            r.MATTIME = Time::fromHms(20, 0);
            r.IMPREGNATION = codeNumber("IMPC", impregnation);
            r.SIRENUMB = sire;
            r.MATHOPRNUMB = 7;
            r.NOSTRAWS = Decimal::fromUnits(strawHundredths, 2);
        });
    }
    ServiceRegisterOptions o;
    const Date today = Date::fromYmd(2024, 5, 10);
};

// Two services and three heats give "2/3"; the latest service names the
// sire (whole, for the sire summary), the inseminator and the date; only the
// straws of the semen services count; an embryo flushing's insemination
// ("007") is no service; sort field 3 keys on the services in six figures.
TEST_F(ServiceRegisterTest, TheLatestServiceAndTheCountsOfTheLactation)
{
    ewe(1, "EWE-1", 2);
    cycle(1, 2, Date::fromYmd(2024, 2, 20), "001");
    cycle(1, 2, Date::fromYmd(2024, 3, 10), "001", "003", 91, 150);
    cycle(1, 2, Date::fromYmd(2024, 3, 28), "005", "007", 91, 100);
    cycle(1, 2, Date::fromYmd(2024, 4, 1), "001", "001", 90, 200);
    cycle(1, 1, Date::fromYmd(2023, 4, 1), "001", "001", 90);   // an earlier lactation
    CodeNames codes(ctx());
    const LatestService s = GetLatestServiceDetails(ctx(), 1, 2, codes);
    EXPECT_EQ(s.services, 2);
    EXPECT_EQ(s.heats, 3);
    EXPECT_EQ(s.matingDate, Date::fromYmd(2024, 4, 1));
    EXPECT_EQ(s.impregnation, "001");
    EXPECT_EQ(s.sireIdentity, "ABCDEFGHIJ");
    EXPECT_EQ(s.inseminator, "AITECH");
    EXPECT_EQ(s.straws, Decimal::fromUnits(150, 2));

    o.sortField = 3;
    ASSERT_EQ(compileServiceRegister(ctx(), o, today, progress).rows, 1u);
    const WRK1::Record r = work1().at(0);
    EXPECT_EQ(r.SERVHEAT, "2/3");
    EXPECT_EQ(r.BULLIDEN, "ABCDEFGHIJ");
    EXPECT_EQ(r.STRSORT, "000002-EWE-1");
    EXPECT_EQ(r.DAYSLACTAT, today - Date::fromYmd(2024, 1, 10));
    EXPECT_EQ(r.DAYSOPEN, today - Date::fromYmd(2024, 1, 10));   // open: up to today
    EXPECT_EQ(r.DAYSINLAMB, 0);
}

// Services only under codes that are none: no service, the mating date the
// latest counted heat's; a service whose heat code does not count leaves
// the heat date at the older counted heat.
TEST_F(ServiceRegisterTest, WithoutAServiceTheHeatDateStands)
{
    ewe(1, "EWE-1", 1);
    cycle(1, 1, Date::fromYmd(2024, 3, 1), "001");
    cycle(1, 1, Date::fromYmd(2024, 3, 20), "005", "007", 90);
    CodeNames codes(ctx());
    LatestService s = GetLatestServiceDetails(ctx(), 1, 1, codes);
    EXPECT_EQ(s.services, 0);
    EXPECT_EQ(s.matingDate, Date::fromYmd(2024, 3, 1));
    EXPECT_EQ(s.sireIdentity, "");

    ewe(2, "EWE-2", 1);
    cycle(2, 1, Date::fromYmd(2024, 3, 1), "001");
    cycle(2, 1, Date::fromYmd(2024, 3, 20), "005", "001", 90);
    s = GetLatestServiceDetails(ctx(), 2, 1, codes);
    EXPECT_EQ(s.services, 1);
    EXPECT_EQ(s.heats, 1);
    EXPECT_EQ(s.heatDate, Date::fromYmd(2024, 3, 1));
}

// The open animals, the pregnant ones or (combined summary) both; a
// pregnant ewe without a recorded heat or expected date has blank day
// counts, not a wrapped-round number; a maiden shows her age in months.
TEST_F(ServiceRegisterTest, TheAnimalGroupAndTheDayCounts)
{
    ewe(1, "OPEN", 1);
    ewe(2, "PREGNANT", 1, true);
    ewe(3, "MAIDEN", 0);
    const auto identities = [&] {
        std::vector<std::string> v;
        for (const WRK1::Record& r : work1()) v.emplace_back(clip(r.IDENNUMB));
        return v;
    };
    compileServiceRegister(ctx(), o, today, progress);
    EXPECT_EQ(identities(), (std::vector<std::string>{"MAIDEN", "OPEN"}));
    o.animalGroup = 1;
    compileServiceRegister(ctx(), o, today, progress);
    ASSERT_EQ(identities(), (std::vector<std::string>{"PREGNANT"}));
    const WRK1::Record p = work1().at(0);
    EXPECT_EQ(p.PREGSTATUS, "P");
    EXPECT_EQ(p.DAYSINLAMB, 0);
    EXPECT_EQ(p.INTLAMBPER, 0);
    o.type = "C";
    compileServiceRegister(ctx(), o, today, progress);
    EXPECT_EQ(identities().size(), 3u);
    for (const WRK1::Record& r : work1())
        if (clip(r.IDENNUMB) == "MAIDEN") {
            EXPECT_EQ(r.DATEAGE, "40m");
            EXPECT_EQ(r.DAYSLACTAT, 0);
            EXPECT_EQ(r.DAYSOPEN, 0);
        }
}

// The window's own rows: the sire of the latest service, the age in months,
// the latest mass (a ewe never weighed is left out) and the services.
TEST_F(ServiceRegisterTest, TheOwnRowsFilterTheFemales)
{
    ewe(1, "BY-ABC", 1);
    cycle(1, 1, Date::fromYmd(2024, 3, 1), "001", "001", 90);
    ewe(2, "BY-RAM2", 1);
    cycle(2, 1, Date::fromYmd(2024, 3, 1), "001", "001", 91);
    cycle(2, 1, Date::fromYmd(2024, 3, 20), "001", "001", 91);
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = 2;
        w.rec().MEASDATE = Date::fromYmd(2023, 1, 1);
        w.rec().WEIGHT = Decimal::fromUnits(655, 1);
        ASSERT_EQ(w->insert(), 0);
    }
    const auto count = [&] { return compileServiceRegister(ctx(), o, today, progress).rows; };
    o.sire = true;
    o.sireNumber = 90;
    EXPECT_EQ(count(), 1u);
    o.sire = false;
    o.mass = true;
    o.minMass = Decimal::fromUnits(600, 1);
    o.maxMass = Decimal::fromUnits(655, 1);
    EXPECT_EQ(count(), 1u);   // weighed before she lambed: the filter still takes it
    EXPECT_EQ(work1().at(0).WEIGHT, Decimal());
    o.mass = false;
    o.services = true;
    o.minServices = 2;
    o.maxServices = 2;
    EXPECT_EQ(count(), 1u);
    o.services = false;
    o.age = true;
    o.minAge = 41;
    o.maxAge = 50;
    EXPECT_EQ(count(), 0u);
    o.minAge = 40;
    EXPECT_EQ(count(), 2u);
}

TEST_F(ServiceRegisterTest, TheRangesAreCheckedInTheirOrder)
{
    EXPECT_FALSE(serviceRangeRefusal(o));
    o.mass = true;
    o.minMass = Decimal::fromUnits(500, 1);
    o.services = true;
    o.minServices = 3;
    EXPECT_EQ(serviceRangeRefusal(o)->focus, ServiceRangeFocus::MaxMass);
    o.age = true;
    o.minAge = 2;
    EXPECT_EQ(serviceRangeRefusal(o)->warning, std::string(AgeRangeWarning));
    EXPECT_TRUE(sortFieldOffered(0, 8));
    EXPECT_FALSE(sortFieldOffered(0, 14));
    EXPECT_FALSE(sortFieldOffered(1, 9));
    EXPECT_TRUE(sortFieldOffered(1, 16));
}

}  // namespace
}  // namespace vlk::test
