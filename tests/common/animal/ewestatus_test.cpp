/*
 * Checks the pregnancy and lactation status worked out for a ewe, with the days, counts and dates
 * returned beside it. Ewe and Event describe the input, EweStatusTest writes them as records, and
 * Figures gathers the outputs for one comparison. A ewe is stored before her status is asked for,
 * and her events count when their lactation number equals hers. Another test compares the orders
 * kept by LactationEvents with walks along the matching keys. Pregnancy is judged at the fixed
 * date kAsOf, lactation at the current day.
 */
#include "common/animal/ewestatus.h"

#include <vector>

#include "common/errorhandler.h"
#include "dictionary/generated/ADREP02A.h"
#include "common/flockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using common::GetLactationStatus;
using common::GetPregnancyStatus;

// The fixed year 2024 has a 29 February, which enters the day counts: 1 January to 1 June is 152
// days.
Date D(int month, int day)
{
    return Date::fromYmd(2024, month, day);
}
const Date kAsOf = D(6, 1);

// The defaults give an open, fertile, dry ewe in lactation 2, so a case names just what differs.
// Designated initialisers must follow the order of the fields, so moving a field can break the
// cases.
struct Ewe {
    std::uint8_t pregnant = 0;
    std::uint8_t fertile = 1;
    std::uint8_t lactating = 0;
    std::uint16_t lactation = 2;
    Date lastLambing{}, dryOff{}, expectedLambing{};
    const char* gender = "001";
};

// Lactation 2 matches the default ewe; an event with lactation 1 belongs to an earlier one and
// must stay out of the result. A default Date is null and means that no heat, mating or diagnosis
// is recorded.
struct Event {
    Date heat{};
    const char* heatCode = "001";
    Date mated{};
    Date diagnosed{};
    std::uint8_t positive = 0;
    std::uint8_t recheck = 0;
    std::uint32_t sire = 0;
    std::uint16_t services = 0;
    std::uint16_t lactation = 2;
};

class EweStatusTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        // The ram that cases name as sire; the status call returns its name, ZA10.
        addAnimal(10, "ZA10", "002");
    }
    void ewe(std::uint32_t number, const Ewe& e)
    {
        addAnimal(number, "ZA" + std::to_string(number), e.gender);
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().PREGSTATUS = e.pregnant;
        a.rec().FERTSTATUS = e.fertile;
        a.rec().LACTSTATUS = e.lactating;
        a.rec().LACTNUMB = e.lactation;
        a.rec().LASTCALFDATE = e.lastLambing;
        a.rec().PROJDRYDATE = e.dryOff;
        a.rec().EXPCALFDATE = e.expectedLambing;
        ASSERT_EQ(a->update(), 0);
    }
    void event(std::uint32_t eweNumber, const Event& e)
    {
        auto r = ctx().access<ADREP02A>();
        r->clear();
        // Numbers follow the order of storing and start at 1 in each test, since gtest builds a
        // new fixture per test. The order checks on LactationEvents rely on them.
        r.rec().OESNUMB = ++lastEvent_;
        r.rec().ANIMNUMB = eweNumber;
        r.rec().LACTNUMB = e.lactation;
        r.rec().OESDATE = e.heat;
        r.rec().OESTIME = Time::fromHms(8, 0);
        r.rec().OESCODE = codeNumber("OESC", e.heatCode);
        r.rec().MATDATE = e.mated;
        if (!e.mated.isNull()) r.rec().MATTIME = Time::fromHms(9, 0);
        r.rec().IMPREGNATION = codeNumber("IMPC", "001");
        r.rec().SIRENUMB = e.sire;
        r.rec().PDDATE = e.diagnosed;
        r.rec().PDRESULT = e.positive;
        r.rec().RECHECK = e.recheck;
        r.rec().NOSERVICES = e.services;
        ASSERT_EQ(r->insert(), 0);
    }
    std::uint32_t lastEvent_ = 0;
};

// The defaults equal the cleared outputs, so a case may stop at the status, as {"P"} does, and
// still demand that the rest be zero, null or empty.
struct Figures {
    std::string status{};
    std::uint16_t sinceService = 0;
    std::int16_t toLambing = 0;
    std::uint16_t heats = 0;
    std::uint16_t services = 0;
    Date serviceDate{}, heatDate{};
    std::string sire{};
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f)
{
    return os << "'" << f.status << "' since " << f.sinceService << " to lambing " << f.toLambing << " heats "
              << f.heats << " services " << f.services << " served " << f.serviceDate.count() << " heat "
              << f.heatDate.count() << " sire '" << f.sire << "'";
}

TEST_F(EweStatusTest, PregnancyStatusFollowsTheFlagsAndTheEventsOfTheLactation)
{
    // A heat after this service changes the outcome by its code: 001 gives C, 004 gives O, and 003
    // leaves M unless that heat was diagnosed empty, which gives R with a recheck due and O
    // without.
    const Event served{.heat = D(4, 1), .mated = D(4, 1)};
    // In the first case the service of 1 January counts: that of 1 February has no positive
    // result, that of 1 June falls on the date itself and the last is from lactation 1. Hence 152
    // days, and 2 services as stored in that event. For a ewe not pregnant the matings are counted
    // instead. Days run from the heat when there is one: heat 1 May, mated 2 May gives 31 days,
    // while a mating of 2 May without a heat gives 30.
    const struct {
        const char* name;
        Ewe ewe;
        std::vector<Event> events;
        Figures expect;
    } cases[] = {
        {"pregnant: the latest positive service before the date",
         {.pregnant = 1, .expectedLambing = kAsOf.addDays(100)},
         {{.heat = D(1, 1), .mated = D(1, 1), .diagnosed = D(2, 15), .positive = 1, .sire = 10, .services = 2},
          {.heat = D(2, 1), .mated = D(2, 1), .diagnosed = D(3, 1), .sire = 10, .services = 3},
          {.heat = D(6, 1), .mated = D(6, 1), .diagnosed = D(6, 1), .positive = 1, .sire = 10, .services = 4},
          {.heat = D(5, 1), .mated = D(5, 1), .diagnosed = D(5, 20), .positive = 1, .sire = 10, .lactation = 1}},
         {"P", 152, 100, 0, 2, D(1, 1), D(1, 1), "ZA10"}},
        {"pregnant: only served on the date",
         {.pregnant = 1, .expectedLambing = kAsOf.addDays(100)},
         {{.heat = D(6, 1), .mated = D(6, 1), .diagnosed = D(6, 1), .positive = 1, .sire = 10, .services = 1}},
         {"P"}},
        {"pregnant: no expected lambing date",
         {.pregnant = 1},
         {{.heat = D(5, 1), .mated = D(5, 1), .diagnosed = D(5, 20), .positive = 1, .sire = 99, .services = 1}},
         {"P", 31, 0, 0, 1, D(5, 1), D(5, 1), ""}},
        // A mating saved without its time derives no heat: the days count
        // from the mating.
        {"pregnant: a service without a heat date",
         {.pregnant = 1, .expectedLambing = kAsOf.addDays(100)},
         {{.mated = D(5, 1), .diagnosed = D(5, 20), .positive = 1, .sire = 10, .services = 1}},
         {"P", 31, 100, 0, 1, D(5, 1), Date(), "ZA10"}},
        {"served without a heat date", {}, {{.mated = D(5, 2)}}, {"M", 30, 0, 1, 1, D(5, 2), Date(), ""}},
        {"barren", {.fertile = 0}, {served}, {"B"}},
        {"open: nothing in this lactation", {}, {{.heat = D(3, 1), .mated = D(3, 1), .lactation = 1}}, {"O"}},
        {"served",
         {},
         {{.heat = D(4, 10)}, {.heat = D(5, 1), .mated = D(5, 2)}},
         {"M", 31, 0, 2, 1, D(5, 2), D(5, 1), ""}},
        {"served, a heat since", {}, {served, {.heat = D(4, 20), .heatCode = "001"}},
         {"C", 0, 0, 1, 1, D(4, 1), D(4, 1), ""}},
        {"served, a resorption since", {}, {served, {.heat = D(4, 20), .heatCode = "004"}},
         {"O", 0, 0, 0, 1, D(4, 1), D(4, 1), ""}},
        {"served, a post-diagnosis heat since", {}, {served, {.heat = D(4, 20), .heatCode = "003"}},
         {"M", 61, 0, 1, 1, D(4, 1), D(4, 1), ""}},
        {"served, a post-diagnosis heat diagnosed empty, recheck due",
         {},
         {served, {.heat = D(4, 20), .heatCode = "003", .diagnosed = D(5, 1), .recheck = 1}},
         {"R", 61, 0, 1, 1, D(4, 1), D(4, 1), ""}},
        {"served, a post-diagnosis heat diagnosed empty",
         {},
         {served, {.heat = D(4, 20), .heatCode = "003", .diagnosed = D(5, 1)}},
         {"O", 0, 0, 0, 1, D(4, 1), D(4, 1), ""}},
        {"latest service empty", {}, {{.heat = D(3, 1), .mated = D(3, 1), .diagnosed = D(4, 5)}},
         {"O", 0, 0, 0, 1, D(3, 1), D(3, 1), ""}},
        {"latest service empty, a heat since",
         {},
         {{.heat = D(3, 1), .mated = D(3, 1), .diagnosed = D(4, 5)}, {.heat = D(4, 20), .heatCode = "002"}},
         {"C", 0, 0, 1, 1, D(3, 1), D(3, 1), ""}},
        {"latest service empty, recheck due",
         {},
         {{.heat = D(3, 1), .mated = D(3, 1), .diagnosed = D(4, 5), .recheck = 1}},
         {"R", 92, 0, 1, 1, D(3, 1), D(3, 1), ""}},
        // Heats without a mating follow each other in the order they were
        // stored: the heat date is the first met, not the latest.
        {"heats only",
         {},
         {{.heat = D(3, 1)}, {.heat = D(4, 1), .heatCode = "002"}, {.heat = D(5, 1), .heatCode = "003"}},
         {"C", 0, 0, 3, 0, Date(), D(3, 1), ""}},
        {"heats only, a later one stored after",
         {},
         {{.heat = D(5, 20), .heatCode = "003"}, {.heat = D(4, 1), .heatCode = "002"}, {.heat = D(5, 1)},
          {.heat = D(3, 1)}},
         {"C", 0, 0, 4, 0, Date(), D(4, 1), ""}},
        {"a ram", {.pregnant = 1, .gender = "002"}, {served}, {""}},
        {"a spayed ewe", {.gender = "003"}, {served}, {""}},
    };
    // Each case gets its own ewe, so events do not mix. Numbers from 101 up also leave 99 free,
    // the sire that one case expects to be missing and to come back as an empty name.
    std::uint32_t number = 100;
    for (const auto& c : cases) {
        ++number;
        ewe(number, c.ewe);
        for (const Event& e : c.events) event(number, e);
        Figures got{"?", 9, 9, 9, 9, D(1, 9), D(1, 9), "junk"};   // every output is set
        got.status = GetPregnancyStatus(ctx(), number, kAsOf, &got.sinceService, &got.toLambing, &got.heats,
                                        &got.services, &got.serviceDate, &got.heatDate, &got.sire);
        // In the second heats-only case the first stored heat, 20 May, has code 003: it counts
        // among the 4 heats, but the date returned is that of the next one stored, 1 April.
        EXPECT_EQ(got, c.expect) << c.name;
        // The output pointers may be left out, which must not change the status.
        EXPECT_EQ(GetPregnancyStatus(ctx(), number, kAsOf), c.expect.status) << c.name;
    }
    EXPECT_TRUE(port_.messages().empty());
}

// The lactation's rows read once must stand in each order as a walk along
// its key meets them, ties and rows without a date included.
TEST_F(EweStatusTest, LactationEventsStandInTheOrdersOfTheirKeys)
{
    ewe(20, {});
    // Chosen for ties and gaps: events 1 and 3 share the mating date 1 February, 1 and 4 the
    // diagnosis date 1 March, while 2, 5 and 6 have no mating and 7 belongs to lactation 1.
    for (const Event& e : std::vector<Event>{
             {.heat = D(2, 1), .mated = D(2, 1), .diagnosed = D(3, 1)},
             {.heat = D(3, 1)},
             {.heat = D(2, 2), .mated = D(2, 1)},
             {.heat = D(4, 1), .mated = D(4, 2), .diagnosed = D(3, 1), .positive = 1},
             {.heat = D(3, 5)},
             {.heat = D(1, 1), .diagnosed = D(5, 1)},
             {.heat = D(9, 1), .mated = D(9, 1), .lactation = 1},
         })
        event(20, e);
    const common::LactationEvents events(ctx(), 20, 2);
    const auto numbers = [](const common::LactationEvents::Rows& rows) {
        std::vector<std::uint32_t> out;
        for (const ADOES::Record* r : rows) out.push_back(r->OESNUMB);
        return out;
    };
    // Reads the table itself along one key, within the animal and lactation set here, until next()
    // returns something other than 0.
    const auto walked = [&](KeyId key) {
        std::vector<std::uint32_t> out;
        auto r = ctx().access<ADREP02A>();
        r->clear();
        r.rec().ANIMNUMB = 20;
        r.rec().LACTNUMB = 2;
        r->setRange(key, 2);
        while (r->next() == 0) out.push_back(r.rec().OESNUMB);
        return out;
    };
    EXPECT_EQ(numbers(events.byMatingLatest()), walked(ADOES::ANIMLACTNUMBMATDATETIME2DK));
    EXPECT_EQ(numbers(events.byHeatLatest()), walked(ADOES::ANIMLACTNUMBOESDATETIME2DK));
    EXPECT_EQ(numbers(events.byMatingDate()), walked(ADOES::ANIMLACTNUMBMATDATEK));
    EXPECT_EQ(numbers(events.byDiagnosisLatest()), walked(ADOES::ANIMLACTNUMBPDDATE1DK));
    // The literal order keeps the test from passing on two equal but wrong lists. The mating of 2
    // April comes first, the tied events 1 and 3 stay in stored order, and the rows without a
    // mating date end the list.
    EXPECT_EQ(numbers(events.byMatingLatest()), (std::vector<std::uint32_t>{4, 1, 3, 2, 5, 6}));
}

// Number 0 means no ewe and returns blank, whereas a number not on file halts. The junk start
// values show that the outputs are cleared even then.
TEST_F(EweStatusTest, NoEweGivesBlankAndClearedOutputs)
{
    Figures got{"?", 9, 9, 9, 9, D(1, 9), D(1, 9), "junk"};
    got.status = GetPregnancyStatus(ctx(), 0, kAsOf, &got.sinceService, &got.toLambing, &got.heats, &got.services,
                                    &got.serviceDate, &got.heatDate, &got.sire);
    EXPECT_EQ(got, Figures{});
    std::uint16_t since = 9;
    std::int16_t toDry = 9;
    EXPECT_EQ(GetLactationStatus(ctx(), 0, &since, &toDry), "");
    EXPECT_EQ(since, 0);
    EXPECT_EQ(toDry, 0);
}

TEST_F(EweStatusTest, LactationStatusCountsFromToday)
{
    const Date today = Date::today();
    // The call takes no date, so the dates are set relative to today. The days to dry-off are
    // given for a pregnant ewe: the first two rows differ just in that flag and yield 0 and 20. A
    // ewe not in milk is D with lactation number 1 and H with 0. Genders 002 and 003 give a blank
    // status and zeros, even with the lactating flag set.
    const struct {
        Ewe ewe;
        const char* status;
        std::uint16_t sinceLambing;
        std::int16_t toDryOff;
    } cases[] = {
        {{.lactating = 1, .lastLambing = today.addDays(-30), .dryOff = today.addDays(20)}, "L", 30, 0},
        {{.pregnant = 1, .lactating = 1, .lastLambing = today.addDays(-30), .dryOff = today.addDays(20)}, "L", 30, 20},
        {{.pregnant = 1, .lactating = 1, .lastLambing = today.addDays(-30)}, "L", 30, 0},
        {{.lactating = 1}, "L", 0, 0},   // no lambing date recorded
        {{.lactation = 1}, "D", 0, 0},
        {{.lactation = 0}, "H", 0, 0},
        {{.lactating = 1, .lastLambing = today.addDays(-30), .gender = "002"}, "", 0, 0},
        {{.lactating = 1, .lastLambing = today.addDays(-30), .gender = "003"}, "", 0, 0},
    };
    std::uint32_t number = 100;
    for (const auto& c : cases) {
        ewe(++number, c.ewe);
        std::uint16_t since = 9;
        std::int16_t toDry = 9;
        EXPECT_EQ(GetLactationStatus(ctx(), number, &since, &toDry), c.status) << number;
        EXPECT_EQ(since, c.sinceLambing) << number;
        EXPECT_EQ(toDry, c.toDryOff) << number;
    }
}

// The message carries the number asked for, so each text is read right after its own call.
TEST_F(EweStatusTest, AMissingEweEndsTheProcedure)
{
    EXPECT_THROW(GetPregnancyStatus(ctx(), 77, kAsOf), common::ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Message: Unable to Read Master Animal Record: (77)"), std::string::npos);
    EXPECT_THROW(GetLactationStatus(ctx(), 78), common::ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Message: Unable to Read Master Animal Record: (78)"), std::string::npos);
}

}  // namespace
}  // namespace vlk::test
