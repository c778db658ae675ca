// The group summaries: what a compile counts and averages per group and for
// the flock, the summary it replaces in the scope that stores the new one,
// and the delete and the print rows of a summary another user deleted.
#include <gtest/gtest.h>

#include "analyses/groupsummaries.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA06B.h"
#include "dictionary/generated/HDATA06C.h"
#include "dictionary/generated/HDATA07B.h"
#include "dictionary/generated/HDATA07C.h"
#include "support/animalrows.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
namespace HDPGD = vlk::dict::HDPGD;
namespace HDPGH = vlk::dict::HDPGH;

const Date kSummariesToday = Date::fromYmd(2026, 12, 30);

Decimal dec(const char* text, int places)
{
    return Decimal::parse(text)->rounded(places);
}

class GroupSummaries : public BreedingTest {
protected:
    void weigh(std::uint32_t animal, Date date, const char* mass)
    {
        add<dict::ADGRW01A>([&](auto& r) {
            r.ANIMNUMB = animal;
            r.MEASDATE = date;
            r.WEIGHT = dec(mass, 1);
        });
    }
    void measure(std::uint32_t animal, Date date, std::uint16_t height)
    {
        add<dict::ADGRW02A>([&](auto& r) {
            r.ANIMNUMB = animal;
            r.MEASDATE = date;
            r.HEIGHT = height;
        });
    }
    void score(std::uint32_t animal, Date date, const char* cs)
    {
        add<dict::ADGRW03A>([&](auto& r) {
            r.ANIMNUMB = animal;
            r.EVALDATE = date;
            r.CONDSCORE = dec(cs, 1);
        });
    }
    // An animal of production group `group` (and feeding group `group` + 100).
    void member(std::uint32_t number, std::uint32_t group, std::uint16_t lactation = 0)
    {
        addAnimal(number, "A-" + std::to_string(number), "001");
        changeAnimal(number, [&](dict::ADAMD::Record& a) {
            a.PRODNUMB = group;
            a.FEEDNUMB = group + 100;
            a.LACTNUMB = lactation;
        });
    }
    std::uint32_t compile(SummaryKind kind, std::vector<std::uint32_t> groups, std::uint32_t replaced = 0)
    {
        return CmpGroupSummary(ctx(), kind, groups, replaced, kSummariesToday, progress).number;
    }
    dict::HDPGH::Record header(std::uint32_t number)
    {
        auto h = ctx().access<dict::HDATA06B>();
        h->clear();
        h.rec().SUMMNUMB = number;
        EXPECT_EQ(h->fetch(HDPGH::SUMMNUMBK), 0);
        return h.rec();
    }
    std::vector<dict::HDPGD::Record> rows(std::uint32_t number)
    {
        std::vector<dict::HDPGD::Record> out;
        auto r = ctx().access<dict::HDATA06C>();
        r->clear();
        r.rec().SUMMNUMB = number;
        r->setRange(HDPGD::SUMMNUMBGROUPCODEK, 1);
        while (r->next() == 0) out.push_back(r.rec());
        return out;
    }
    void SetUp() override
    {
        BreedingTest::SetUp();
        addProductionGroup(1, "P1");
        addProductionGroup(2, "P2");
        addFeedingGroup(101, "F1");
    }
};

// One animal weighed 40.0 and then 42.0 kg 20 days later; one weighed once;
// a previous height only when there is an older one.
TEST_F(GroupSummaries, MassesGainAndPreviousFigures)
{
    member(1, 1);
    weigh(1, kSummariesToday.addDays(-30), "40.0");
    weigh(1, kSummariesToday.addDays(-10), "42.0");
    measure(1, kSummariesToday.addDays(-10), 70);
    measure(1, kSummariesToday.addDays(-40), 66);
    score(1, kSummariesToday.addDays(-10), "3.0");

    const std::uint32_t n = compile(SummaryKind::Production, {1});
    ASSERT_EQ(n, 1u);
    auto g = rows(1);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(std::string(clip(g[0].GROUPCODE)), "P1");
    EXPECT_EQ(g[0].ANIMALS, 1u);
    EXPECT_EQ(g[0].AVGMASS.toString(), "42.0");
    EXPECT_EQ(g[0].AVGMASSPRV.toString(), "40.0");
    EXPECT_EQ(g[0].MASSVAR.toString(), "2.0");
    EXPECT_EQ(g[0].ADG, 100);
    EXPECT_EQ(g[0].AVGHEIGHT, 70);
    EXPECT_EQ(g[0].AVGHEIGHTPRV, 66);
    EXPECT_EQ(g[0].AVGCS.toString(), "3.0");
    EXPECT_EQ(g[0].AVGCSPRV.toString(), "0.0");   // a single score: no previous one
    const auto h = header(1);
    EXPECT_EQ(h.SUMMDATE, kSummariesToday);
    EXPECT_EQ(h.ADG, 100);
    EXPECT_EQ(h.MASSVAR.toString(), "2.0");

    // Weighed once, alone in its group: both masses its own, no gain.
    member(2, 2);
    weigh(2, kSummariesToday.addDays(-5), "35.5");
    const std::uint32_t second = compile(SummaryKind::Production, {2});
    auto once = rows(second);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].AVGMASS.toString(), "35.5");
    EXPECT_EQ(once[0].AVGMASSPRV.toString(), "35.5");
    EXPECT_EQ(once[0].MASSVAR.toString(), "0.0");
    EXPECT_EQ(once[0].ADG, 0);
}

// Lactations 1, 2, 2: 1.7 in the row and on the flock line; days in
// lactation (none without a lambing date) and in lamb from the newest
// diagnosed mating of the current lactation; dead animals are not counted.
TEST_F(GroupSummaries, CountsAndDaysOfTheLiveAnimals)
{
    member(1, 1, 1);
    member(2, 1, 2);
    member(3, 1, 2);
    member(4, 1, 3);
    changeAnimal(4, [&](dict::ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "011"); });
    changeAnimal(1, [&](dict::ADAMD::Record& a) {
        a.LACTSTATUS = 1;
        a.LASTCALFDATE = kSummariesToday.addDays(-30);
    });
    changeAnimal(2, [&](dict::ADAMD::Record& a) { a.LACTSTATUS = 1; });   // no lambing date: 0 days
    changeAnimal(3, [&](dict::ADAMD::Record& a) { a.PREGSTATUS = 1; });
    add<dict::ADREP02A>([&](auto& r) {
        r.OESNUMB = 1;
        r.ANIMNUMB = 3;
        r.LACTNUMB = 2;
        r.OESDATE = kSummariesToday.addDays(-60);
        r.MATDATE = kSummariesToday.addDays(-60);
        r.PDDATE = kSummariesToday.addDays(-20);
        r.PDRESULT = 1;
    });
    add<dict::ADREP02A>([&](auto& r) {   // an older lactation's mating does not count
        r.ANIMNUMB = 3;
        r.LACTNUMB = 1;
        r.OESDATE = kSummariesToday.addDays(-400);
        r.OESNUMB = 2;
        r.MATDATE = kSummariesToday.addDays(-10);
        r.PDDATE = kSummariesToday.addDays(-5);
        r.PDRESULT = 1;
    });

    const std::uint32_t n = compile(SummaryKind::Production, {1});
    auto g = rows(n);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].ANIMALS, 3u);
    EXPECT_EQ(g[0].AVGLACT.toString(), "1.7");
    EXPECT_EQ(g[0].ANIMLACTAT, 2);
    EXPECT_EQ(g[0].AVGDL, 15);
    EXPECT_EQ(g[0].ANIMPREG, 1);
    EXPECT_EQ(g[0].AVGDIL, 60);
    EXPECT_EQ(header(n).AVGLACT.toString(), "1.7");
}

// The feeding twin reads its own groups and stores into its own tables; a
// chosen group without a counted animal gives no summary at all.
TEST_F(GroupSummaries, FeedingTwinAndNothingCounted)
{
    member(1, 1);
    EXPECT_EQ(compile(SummaryKind::Production, {2}), 0u);
    EXPECT_EQ(ctx().access<dict::HDATA06B>()->recordCount(), 0);

    const std::uint32_t n = compile(SummaryKind::Feeding, {101});
    ASSERT_EQ(n, 1u);
    auto r = ctx().access<dict::HDATA07C>();
    r->clear();
    r.rec().SUMMNUMB = n;
    r->setRange(dict::HDFGD::SUMMNUMBGROUPCODEK, 1);
    ASSERT_EQ(r->next(), 0);
    EXPECT_EQ(std::string(clip(r.rec().GROUPCODE)), "F1");
    EXPECT_EQ(r.rec().ANIMALS, 1u);
    EXPECT_EQ(ctx().access<dict::HDATA06B>()->recordCount(), 0);
}

// The day's summary is asked about, replaced only in the scope that stores
// the new one (numbered one past the highest remaining), and kept when the
// new compile counts nothing; a delete takes header and rows, and a summary
// deleted meanwhile is told, never printed or halted on.
TEST_F(GroupSummaries, ReplaceDeleteAndPrintRows)
{
    member(1, 1);
    member(2, 2);
    const std::uint32_t older = CmpGroupSummary(ctx(), SummaryKind::Production, std::vector<std::uint32_t>{1, 2}, 0,
                                                kSummariesToday.addDays(-1), progress)
                                    .number;
    const std::uint32_t first = compile(SummaryKind::Production, {1, 2});
    ASSERT_EQ(summaryOfDay(ctx(), SummaryKind::Production, kSummariesToday), first);
    EXPECT_EQ(replaceQuestion(SummaryKind::Production, kSummariesToday),
              "There is already Production Group Statistics for: 30/12/2026\r\r"
              "                          Can it be replaced?\r");

    EXPECT_EQ(compile(SummaryKind::Production, {99}, first), 0u);   // nothing counted: the old one stays
    EXPECT_EQ(rows(first).size(), 2u);

    const std::uint32_t replacing = compile(SummaryKind::Production, {1}, first);
    EXPECT_EQ(replacing, older + 1);
    EXPECT_EQ(summaryOfDay(ctx(), SummaryKind::Production, kSummariesToday), replacing);
    EXPECT_EQ(rows(replacing).size(), 1u);
    EXPECT_EQ(rows(older).size(), 2u);

    ASSERT_TRUE(fillGroupSummaryPrint(ctx(), SummaryKind::Production, older));
    auto printed = work2();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(std::string(clip(printed[0].PRODGROUP)), "P1");
    EXPECT_EQ(printed[0].INTNUMB, 0u);
    EXPECT_EQ(printed[1].ANIMNUMB, 1u);

    std::int64_t listed = 0;
    {
        auto h = ctx().access<dict::HDATA06B>();
        h->clear();
        h.rec().SUMMNUMB = older;
        ASSERT_EQ(h->fetch(HDPGH::SUMMNUMBK), 0);
        listed = h->currentRowid();
    }
    EXPECT_EQ(summaryOfRow(ctx(), SummaryKind::Production, listed), older);
    EXPECT_TRUE(deleteGroupSummary(ctx(), SummaryKind::Production, older));
    EXPECT_TRUE(rows(older).empty());
    EXPECT_EQ(rows(replacing).size(), 1u);

    // Deleted meanwhile: the browse's Delete of the row it still lists, a
    // delete and a print are each told, the print as the read it is.
    port_.clear();
    EXPECT_EQ(summaryOfRow(ctx(), SummaryKind::Production, listed), 0u);
    EXPECT_FALSE(deleteGroupSummary(ctx(), SummaryKind::Production, older));
    ASSERT_EQ(port_.messages().size(), 2u);
    EXPECT_EQ(port_.messages()[0].text,
              "Error: (The record has been deleted by another user) attempting to change a record in HDATA06B.");
    EXPECT_FALSE(fillGroupSummaryPrint(ctx(), SummaryKind::Production, older));
    ASSERT_EQ(port_.messages().size(), 3u);
    EXPECT_EQ(port_.lastMessage().text, "Error: (The record has been deleted by another user) accessing HDATA06B.");
    EXPECT_EQ(port_.lastMessage().caption, "Data Access Error");
    EXPECT_TRUE(work2().empty());
}

// A summary keeps its lactating and pregnant counts to 65,535: a flock that
// counts more, though no group does, is refused with the counts and nothing
// written, the day's summary it would replace kept (it was stored held at
// 65,535). The ewes are added in one write.
TEST_F(GroupSummaries, AFlockCountingMoreThanASummaryKeepsIsRefused)
{
    member(1, 1);
    const std::uint32_t first = compile(SummaryKind::Production, {1});
    ASSERT_NE(first, 0u);
    changeAnimal(1, [](dict::ADAMD::Record& a) { a.LACTSTATUS = 1; });
    const dict::ADAMD::Record ewe = storedAnimal(ctx(), 1);
    // 32,768 lactating in each group.
    addCopiesOfAnimal(ctx(), ewe, 2, 65536, "A-", [](dict::ADAMD::Record& a) { a.PRODNUMB = a.ANIMNUMB % 2 ? 1 : 2; });
    ASSERT_FALSE(HasFatalFailure());
    const SummaryCompiled refused =
        CmpGroupSummary(ctx(), SummaryKind::Production, std::vector<std::uint32_t>{1, 2}, first, kSummariesToday,
                        progress);
    EXPECT_EQ(refused.number, 0u);
    EXPECT_EQ(refused.refused,
              "A Summary can count at most 65,535 Lactating and 65,535 Pregnant Animals:\r"
              "65536 Lactating and 0 Pregnant Animals were Counted");
    EXPECT_EQ(summaryOfDay(ctx(), SummaryKind::Production, kSummariesToday), first);
    EXPECT_EQ(ctx().access<dict::HDATA06B>()->recordCount(), 1);
    EXPECT_EQ(rows(first).size(), 1u);

    // One ewe fewer is kept whole.
    changeAnimal(65536, [](dict::ADAMD::Record& a) { a.LACTSTATUS = 0; });
    const std::uint32_t kept = compile(SummaryKind::Production, {1, 2}, first);
    ASSERT_NE(kept, 0u);
    EXPECT_EQ(header(kept).ANIMALS, 65536u);
    EXPECT_EQ(header(kept).ANIMLACTAT, 65535);
}

}  // namespace
}  // namespace vlk::test
