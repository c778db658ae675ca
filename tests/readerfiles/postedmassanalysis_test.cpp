/*
 * Checks the rows of the posted mass analysis. The tests store birth dates and weighings through
 * the fixture, post the animals, then fill or print the work rows and read them back. Ages run to
 * one fixed day, so the expected texts can be worked out by hand. A fill leaves its rows in the
 * work table, while a print empties it.
 */
#include "readerfiles/postedmassanalysis.h"

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "readerfiles/readerfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

const Date kToday = Date::fromYmd(2026, 4, 1);

class PostedMassAnalysis : public StickReaderTest {
protected:
    // The posted row is given no mass, so the masses expected below come from the weighings stored
    // with addWeighing.
    void post(std::uint32_t animal, const char* iden)
    {
        auto r = ctx().access<dict::ADGRW01B>();
        r->clear();
        r.rec().ANIMNUMB = animal;
        r.rec().IDENNUMB = iden;
        r.rec().NEWMEASDATE = kToday;
        r.rec().POSTED = 1;
        ASSERT_EQ(r->insert(), 0);
    }
};

TEST_F(PostedMassAnalysis, RowsCarryTheWeighingsBirthMassAndAge)
{
    const Date ramBorn = Date::fromYmd(2025, 10, 1);
    animal(kRam, [&](dict::ADAMD::Record& r) { r.BRTDATE = ramBorn; });
    // Weights are in tenths: 45 is 4.5 kg. Seven days after birth still counts as the birth mass,
    // one day less than the maiden's weighing below.
    addWeighing(kRam, ramBorn.addDays(7), 45, 200);
    addWeighing(kRam, Date::fromYmd(2026, 2, 1), 300);
    addWeighing(kRam, Date::fromYmd(2026, 3, 1), 350, 230);
    addWeighing(kMaiden, Date::fromYmd(2023, 1, 9), 40);   // eight days after birth: no birth mass
    post(kRam, "RAM-20");
    post(kMaiden, "EWE-11");
    post(kEwe, "EWE-10");
    EXPECT_EQ(readerfiles::fillPostedMassRows(ctx(), kToday), 3u);
    std::map<std::string, dict::WRK2::Record> rows;
    for (const auto& r : workRows()) rows[r.IDENNUMB] = r;
    const auto& ram = rows.at("RAM-20");
    EXPECT_EQ(ram.LASTMASS.toString(), "35.0");
    EXPECT_EQ(ram.PREVMASS.toString(), "30.0");
    EXPECT_EQ(ram.DMGAINPRV.toString(), "5.0");
    // From 30.0 on 1 February to 35.0 on 1 March is 5.0 in 28 days. The gain since birth is 35.0 -
    // 4.5 = 30.5, counted from the day of that early weighing and not from the birth itself.
    EXPECT_EQ(ram.DMGDAYSPRV, 28);
    EXPECT_EQ(ram.BRTMASS.toString(), "4.5");
    EXPECT_EQ(ram.DMGAINBRT.toString(), "30.5");
    EXPECT_EQ(ram.DMGDAYSBRT, Date::fromYmd(2026, 3, 1) - ramBorn.addDays(7));
    EXPECT_EQ(ram.AGE, "6.0m");   // a male at puberty's 183 days
    EXPECT_EQ(ram.GRPBREAK, std::string(20, 'Z'));
    const auto& maiden = rows.at("EWE-11");
    EXPECT_EQ(maiden.LASTMASS.toString(), "4.0");
    EXPECT_EQ(maiden.BRTMASS.toString(), "0.0");
    EXPECT_EQ(maiden.PREVMASS.toString(), "0.0");
    EXPECT_EQ(maiden.AGE, "39.0m");
    const auto& ewe = rows.at("EWE-10");
    // An animal without weighings still gets its row, with zero mass.
    EXPECT_EQ(ewe.LASTMASS.toString(), "0.0");
    EXPECT_EQ(ewe.AGE, "6:00");
}

TEST_F(PostedMassAnalysis, OneDayPastPubertyShowsYearsAndMonthsAndThePrintEmptiesTheRows)
{
    // With this birth date the ram's age changes form, from months as in "6.0m" to years and
    // months as in "0:06".
    animal(kRam, [](dict::ADAMD::Record& r) { r.BRTDATE = kToday.addDays(-184); });
    post(kRam, "RAM-20");
    reports::HeadlessReportHost host;
    readerfiles::printPostedMassAnalysis(ctx(), host, kToday);
    ASSERT_TRUE(host.previewed());
    EXPECT_EQ(host.procedure(), "PrintGrowthAnalysisMass");
    EXPECT_TRUE(workRows().empty());
    // The postings outlast the print, so a second fill brings the row back for its age to be read.
    readerfiles::fillPostedMassRows(ctx(), kToday);
    EXPECT_EQ(workRows().at(0).AGE, "0:06");
}

// A maiden's age in months keeps its "m" in the row's five characters: one
// place below 100 months, whole months from there; without a birth date the
// row has no age.
TEST_F(PostedMassAnalysis, AMaidensAgeInMonthsKeepsItsMark)
{
    post(kMaiden, "EWE-11");
    // From 1 January 2018 to 1 April 2026 is 99 months, and "99.0m" just fills five characters.
    // From 100 months a decimal place would make six and push out the mark.
    const std::pair<Date, const char*> cases[] = {
        {Date::fromYmd(2018, 1, 1), "99.0m"},
        {Date::fromYmd(2016, 7, 17), "116m"},
        {Date::fromYmd(2016, 1, 1), "123m"},
        {Date(), ""},   // no birth date, no age: never a lone "m"
    };
    for (const auto& [born, shown] : cases) {
        animal(kMaiden, [born = born](dict::ADAMD::Record& r) { r.BRTDATE = born; });
        // One row each time shows that a fill replaces the rows of the pass before; otherwise the
        // first row would still carry the earlier age.
        ASSERT_EQ(readerfiles::fillPostedMassRows(ctx(), kToday), 1u);
        EXPECT_EQ(workRows().at(0).AGE, shown) << born.count();
    }
}

}  // namespace
}  // namespace vlk::test
