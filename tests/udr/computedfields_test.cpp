/*
 * Runs the computed report fields against records that each test inserts itself, and compares the
 * results with figures worked out by hand. The fixture stores one animal and one herd row, and its
 * helpers change that animal or add lambings and weighings before a function is called. The
 * functions get the context, an animal number and, where the result depends on the day, the day to
 * count from. Later tests reach the same functions through their names, through the common
 * dispatcher and through the export, which turns a computed date into text.
 */
#include <gtest/gtest.h>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/procedurehalted.h"
#include "udr/computedfields.h"
#include "udr/exportreport.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

// A fixed day handed to the functions as an argument, so the expected counts don't move with the
// clock.
const Date Today = Date::fromYmd(2024, 6, 1);

class ComputedFields : public UdrTest {
protected:
    // The base fixture comes first, since the context and addAnimal are its own. Tests rely on
    // animal 1's birth date of 10 May 2020 and on this herd row's day counts: 40 to the end of the
    // waiting period, 21 and 28 for steam-up.
    void SetUp() override
    {
        UdrTest::SetUp();
        addAnimal(1, "EWE1", "001", Date::fromYmd(2020, 5, 10));
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOR";
        p.rec().MINVWP = 40;
        p.rec().STEAMUPDAM = 21;
        p.rec().STEAMUPHEIF = 28;
        ASSERT_EQ(p->insert(), 0);
    }
    // Rewrites animal 1, which must already be stored. Each call sets all four fields, so a date
    // left out is cleared rather than kept from an earlier call. A failed ASSERT here leaves only
    // the helper; the test itself runs on.
    void setEwe(std::uint16_t lactation, bool pregnant, Date expected = {}, Date lastLambing = {})
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().LACTNUMB = lactation;
        a.rec().PREGSTATUS = pregnant ? 1 : 0;
        a.rec().EXPCALFDATE = expected;
        a.rec().LASTCALFDATE = lastLambing;
        ASSERT_EQ(a->update(), 0);
    }
    // `interval` is the dam's days since her previous lambing, 0 for a first one. The mass is in
    // tenths, so 45 is stored as 4.5, and the default 0 means none was recorded.
    void addBirth(std::uint32_t number, std::uint32_t dam, std::uint32_t lamb, Date on, std::uint16_t interval,
                  std::int64_t massTenths = 0)
    {
        auto b = ctx().access<ADREP01A>();
        b->clear();
        b.rec().BNOTNUMB = number;
        b.rec().ANIMNUMB = dam;
        b.rec().PROGNUMB = lamb;
        b.rec().CALFDATE = on;
        b.rec().DAMICP = interval;
        b.rec().BRTMASS = Decimal::fromUnits(massTenths, 1);
        ASSERT_EQ(b->insert(), 0);
    }
    void addWeighing(std::uint32_t animal, Date on, std::int64_t tenths)
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = on;
        w.rec().WEIGHT = Decimal::fromUnits(tenths, 1);
        ASSERT_EQ(w->insert(), 0);
    }
};

// The two intervals average (365 + 366) / 2 = 365.5, which rounds to 366; counting the 0 as a
// third would give 244. With lactation 0 the answer is 0, although the three births are still
// stored.
TEST_F(ComputedFields, TheAverageInterLambingPeriodRoundsHalfDaysUpAndWantsALambing)
{
    addBirth(1, 1, 0, Date::fromYmd(2022, 6, 1), 365);
    addBirth(2, 1, 0, Date::fromYmd(2023, 6, 2), 366);
    addBirth(3, 1, 0, Date::fromYmd(2021, 6, 1), 0);   // a first lambing has no interval
    setEwe(3, false);
    EXPECT_EQ(CFFAVGINTERLAMBING(ctx(), 1), 366);
    setEwe(0, false);
    EXPECT_EQ(CFFAVGINTERLAMBING(ctx(), 1), 0);
}

// Lambing in 22 days leaves 22 - 21 = 1 day to steam-up, and a maiden's 30 days leave 30 - 28 = 2.
// Ten days overdue gives -10 to lambing but 0 to steam-up, never a negative.
TEST_F(ComputedFields, DaysToLambingCountDownPastTheDateAndSteamUpStopsAtIt)
{
    struct Case {
        int expectedInDays;
        std::uint16_t lactation;
        int toLamb, toSteamUp;
    };
    // Steam-up is 21 days before lambing for a ewe that lambed, 28 for a maiden.
    for (const Case& c : {Case{-10, 1, -10, 0}, Case{21, 1, 21, 0}, Case{22, 1, 22, 1}, Case{30, 0, 30, 2}}) {
        setEwe(c.lactation, true, Today.addDays(c.expectedInDays));
        EXPECT_EQ(CFFDAYSTOLAMB(ctx(), 1, Today), c.toLamb) << c.expectedInDays;
        EXPECT_EQ(CFFDAYSTOSTEAMUP(ctx(), 1, Today), c.toSteamUp) << c.expectedInDays;
    }
    // An expected date alone isn't enough: a ewe not marked pregnant gives 0, not 5.
    setEwe(1, false, Today.addDays(5));
    EXPECT_EQ(CFFDAYSTOLAMB(ctx(), 1, Today), 0);
}

// Days in lamb count from the newest diagnosed service's heat, or from its
// mating where a mating saved without its time derived no heat.
TEST_F(ComputedFields, DaysInLambCountFromTheHeatOrTheMatingWithoutOne)
{
    setEwe(2, true, Today.addDays(100));
    struct Case {
        const char* what;
        Date heat, mated;
        int expected;
    };
    std::uint32_t row = 0;
    // The first service stays stored while the second case runs, so 40 also shows that the newer
    // service is taken; the older would give 51 again.
    for (const Case& c : {Case{"a heat the day before the mating", Today.addDays(-51), Today.addDays(-50), 51},
                          Case{"no heat date", Date(), Today.addDays(-40), 40}}) {
        auto s = ctx().access<ADREP02A>();
        s->clear();
        s.rec().OESNUMB = ++row;
        s.rec().ANIMNUMB = 1;
        s.rec().LACTNUMB = 2;
        s.rec().OESDATE = c.heat;
        s.rec().MATDATE = c.mated;
        s.rec().PDDATE = Today.addDays(-10);
        s.rec().PDRESULT = 1;
        ASSERT_EQ(s->insert(), 0);
        EXPECT_EQ(CFFDAYSINLAMB(ctx(), 1, Today), c.expected) << c.what;
    }
}

// Day 14 still counts and day 15 doesn't, so lamb 2 takes its 12.3 and lamb 3 stays at zero. Lamb
// 4 has a mass on its birth record, which is used as it stands.
TEST_F(ComputedFields, ABirthMassOfNoughtTakesAWeighingOfTheFirstTwoWeeks)
{
    const Date born = Date::fromYmd(2020, 5, 10);
    addAnimal(2, "LAMB2", "001", born);
    addAnimal(3, "LAMB3", "001", born);
    addBirth(1, 1, 2, born, 0, 0);
    addBirth(2, 1, 3, born, 0, 0);
    addWeighing(2, born.addDays(14), 123);
    addWeighing(3, born.addDays(15), 124);
    EXPECT_EQ(CFFBIRTHMASS(ctx(), 2).toString(), "12.3000");
    EXPECT_EQ(CFFBIRTHMASS(ctx(), 3).toString(), "0.0000");
    addAnimal(4, "LAMB4", "001", born);
    addBirth(3, 1, 4, born, 0, 45);
    EXPECT_EQ(CFFBIRTHMASS(ctx(), 4).toString(), "4.5000");
}

TEST_F(ComputedFields, MastitisIncidentsCountEachActivityOnce)
{
    setEwe(2, false);
    // The activities below point to this definition by its number, 7, and it is the definition
    // that carries the mastitis code.
    auto definition = ctx().access<GUSER02A>();
    definition->clear();
    definition.rec().AHNUMBER = 7;
    definition.rec().AHACODE = codeNumber("AHAC", "MAS");
    definition.rec().ACTCODE = "MAST";
    ASSERT_EQ(definition->insert(), 0);
    auto activity = ctx().access<ADMED01A>();
    auto exam = ctx().access<ADMED01C>();
    for (std::uint32_t a : {11u, 12u}) {
        activity->clear();
        activity.rec().AILNUMB = a;
        activity.rec().ANIMNUMB = 1;
        activity.rec().LACTNUMB = static_cast<std::uint16_t>(a - 10);
        // The cast comes before the minus: negating the unsigned number would wrap round instead
        // of giving a day in the past.
        activity.rec().AILDATE = Today.addDays(-static_cast<int>(a));
        activity.rec().AHNUMBER = 7;
        ASSERT_EQ(activity->insert(), 0);
        for (int day = 0; day < 3; ++day) {
            exam->clear();
            exam.rec().AILNUMB = a;
            exam.rec().MASTDATE = Today.addDays(-day);
            exam.rec().RFQSTATUS = a == 11 ? "M" : "A";
            ASSERT_EQ(exam->insert(), 0);
        }
    }
    // Six examinations under two activities give 1: the three days of one activity don't add up,
    // and the other activity adds nothing.
    EXPECT_EQ(CFFNOMASTITISINCIDENTS(ctx(), 1), 1);
}

TEST_F(ComputedFields, AgesAndAnAnimalThatIsNot)
{
    EXPECT_EQ(CFFANIMALSAGEDAYS(ctx(), 1, Today), Today - Date::fromYmd(2020, 5, 10));
    // From May 2020 to June 2024 is 4 * 12 + 1 = 49 months, shown below as 4:01. The text is
    // always six characters here, blank for a day before the birth.
    EXPECT_EQ(CFFANIMALSAGEMONTHS(ctx(), 1, Today), 49);
    EXPECT_EQ(CFFANIMALSAGEYEARS(ctx(), 1, Today), "4:01  ");
    EXPECT_EQ(CFFANIMALSAGEYEARS(ctx(), 1, Date::fromYmd(2019, 1, 1)), "      ");
    EXPECT_EQ(CFFCONCEIVEDCODE(ctx(), 1), "   ");
    EXPECT_TRUE(CFFSEMENPRICE(ctx(), 1).isZero());
    // No animal 99 is stored, so the function halts by throwing, after its message has gone to the
    // port.
    EXPECT_THROW(CFFDAYSTOLAMB(ctx(), 99, Today), ProcedureHalted);
    EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Master Animal Table"), std::string::npos);
}

TEST_F(ComputedFields, EveryNameFindsItsFunctionAndTheWeaningCountIsWhole)
{
    for (std::string_view name : {"CFFDAYSLACTATING", "CFFDAYSTOWEAN", "CFFANIMALSAGEYEARS", "CFFDummy"})
        EXPECT_TRUE(computedFieldNamed(name)) << name;
    // Trailing blanks are ignored in a name, but its case counts.
    EXPECT_EQ(computedFieldNamed("CFFDAYSTOWEAN   "), ComputedField::DaysToWean);
    EXPECT_FALSE(computedFieldNamed("cffdaystowean"));
    EXPECT_EQ(kindOf(ComputedField::DaysToWean), ComputedKind::Whole);
    EXPECT_EQ(kindOf(ComputedField::VoluntaryWaitingEnd), ComputedKind::Date);
    setEwe(1, false, {}, Today.addDays(-50));
    // The last lambing 50 days ago plus the herd's 40 days falls 10 days ago.
    EXPECT_EQ(computeField(ctx(), ComputedField::VoluntaryWaitingEnd, 1, Today).date, Today.addDays(-10));
}

// A computed date is written bare, but one whose picture separates it with
// commas is quoted, so that its line keeps the heading's fields.
TEST_F(ComputedFields, AnExportedComputedDateHoldingCommasIsQuoted)
{
    setEwe(1, false, {}, Date::fromYmd(2024, 1, 10));
    ReportColumn c;
    c.row.SEQNUMB = 1;
    c.row.FLDTYPE = "D";
    c.row.PRTWIDTH = 10;
    c.computed = ComputedField::VoluntaryWaitingEnd;
    // 10 January plus 40 days is 19 February. Unquoted, the second form would spread over three
    // fields of the line.
    for (const auto& [picture, written] : {std::pair{"@d06", "19/02/2024"}, std::pair{"@d06`", "\"19,02,2024\""}}) {
        c.row.PICTURE = picture;
        EXPECT_EQ(ExtCalculatedFieldExport(ctx(), c, 1, Today), written) << picture;
    }
}

// A caller whose walk holds the animal's master record hands it over: the
// function takes it from there, not from the table, and leaves it in its
// alias's buffer as a read would; another animal's record is not taken.
TEST_F(ComputedFields, AWalkedMasterRecordIsTakenRatherThanReadAgain)
{
    addAnimal(2, "EWE2", "001", Date::fromYmd(2023, 6, 1));
    auto walk = ctx().access<ADATA01A>();
    walk->clear();
    walk.rec().ANIMNUMB = 1;
    ASSERT_EQ(walk->fetch(ADAMD::ANIMNUMBK), 0);
    ADAMD::Record walked = walk.rec();
    EXPECT_EQ(CFFANIMALSAGEDAYS(ctx(), 1, Today, &walked), CFFANIMALSAGEDAYS(ctx(), 1, Today));
    // `walked` is a copy, so the stored birth date is unchanged: an age of 3 days can only come
    // from the record handed over, as the table's date would give 1483.
    walked.BRTDATE = Today.addDays(-3);   // as the walk holds it, whatever the table says
    EXPECT_EQ(computeField(ctx(), ComputedField::AgeInDays, 1, Today, &walked).whole, 3);
    const auto& buffer = ctx().access<ZADATA01AZ>().rec();
    EXPECT_EQ(buffer.ANIMNUMB, 1u);
    EXPECT_EQ(clip(buffer.IDENNUMB), "EWE1");
    EXPECT_EQ(buffer.BRTDATE, Today.addDays(-3));
    // Handed the record of another animal, the function reads its own.
    EXPECT_EQ(CFFANIMALSAGEDAYS(ctx(), 2, Today, &walked), Today - Date::fromYmd(2023, 6, 1));
    EXPECT_EQ(clip(ctx().access<ZADATA01AZ>().rec().IDENNUMB), "EWE2");
}

}  // namespace
}  // namespace vlk::test
