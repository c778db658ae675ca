// The growth weigh list's filters and compile on the growth forms' flock (the
// ewe of two lambings, the maiden, the ram, the lamb), with a production
// group and a sold animal beside them.
#include <gtest/gtest.h>

#include "batch/growth/growthweighlist.h"
#include "batch/records/vetbatchfilter.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "growth/growthfixture.h"

namespace vlk::test {
namespace {

using batch::WeighFilter;
using batch::WeighListFilter;

// Compiles the weigh list into the work table under different filters, then reads the rows back in
// key order to check who is listed, how they sort and how they are numbered. The set-up adds a
// sold animal, which should stay off the lists, and puts the ewe in production group 7. Chosen
// production groups reach the compile through the global queue GQU.PGRP, not through the filter
// object. The last case converts the filter window's values into the list's own filter.
class WeighListTest : public GrowthTest {
protected:
    const Date today = Date::fromYmd(2024, 6, 1);

    void SetUp() override
    {
        GrowthTest::SetUp();
        addSheep(60, 1, "DOP", "SOLD-60", "002", "003");
        auto g = ctx().access<dict::HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = 7;
        g.rec().GROUPCODE = "LACT";
        ASSERT_EQ(g->insert(), 0);
        animal(kEwe, [](dict::ADAMD::Record& a) { a.PRODNUMB = 7; });
    }
    std::vector<dict::WRK2::Record> rows(KeyId key = dict::WRK2::STRSORTK)
    {
        std::vector<dict::WRK2::Record> out;
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w->setOrder(key);
        while (w->next() == 0) out.push_back(w.rec());
        return out;
    }
    // Each compile has to replace the rows of the one before, since tests call this repeatedly and
    // compare whole lists.
    std::vector<std::string> identities(const WeighListFilter& f)
    {
        batch::compileWeighList(ctx(), f, {}, today);
        std::vector<std::string> out;
        for (const auto& r : rows()) out.emplace_back(clip(r.IDENNUMB));
        return out;
    }
};

TEST_F(WeighListTest, WithoutFiltersEveryLiveAnimalIsListedByIdentityWithItsAge)
{
    const auto list = rows();
    EXPECT_TRUE(list.empty());
    // Five animals are on file, but the sold one is left out.
    EXPECT_EQ(batch::compileWeighList(ctx(), {}, {}, today), 4u);
    const auto compiled = rows();
    ASSERT_EQ(compiled.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"EWE-10", "4:02"}, {"EWE-11", "17.0m"}, {"LAMB-30", "4.7m"}, {"RAM-20", "5:00"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(clip(compiled[i].IDENNUMB), expected[i].first);
        EXPECT_EQ(clip(compiled[i].AGE), expected[i].second) << expected[i].first;
        // With no group filter ticked the break holds its fixed text and the sort text is the bare
        // identity.
        EXPECT_EQ(compiled[i].GRPBREAK, batch::NoGroupBreak);
        EXPECT_EQ(compiled[i].STRSORT, expected[i].first);
        // Numbers start at 1 and follow the sorted order, so EWE-10 is 1 and RAM-20 is 4.
        EXPECT_EQ(compiled[i].INTNUMB, i + 1);
    }
    EXPECT_EQ(compiled[0].PRODGROUP, "LACT");
    EXPECT_EQ(compiled[0].LACTSTATUS, 1);
    EXPECT_EQ(compiled[2].AGEDAYS, today - lambed());
}

TEST_F(WeighListTest, RowNumbersRunOnPastTwoHundredAndFiftySix)
{
    for (std::uint32_t n = 0; n < 300; ++n) {
        char iden[16];
        // Zero padding makes text order agree with number order, so B-002 sorts before B-010.
        std::snprintf(iden, sizeof iden, "B-%03u", n);
        addSheep(1000 + n, 1, "DOP", iden);
    }
    WeighListFilter f;
    batch::tickWeighFilter(f, WeighFilter::Flock, true);
    f.flock = 1;
    // The 300 added here and the four live animals of the flock make 304, more than an 8-bit
    // number could hold.
    EXPECT_EQ(batch::compileWeighList(ctx(), f, {}, today), 304u);
    std::uint32_t expected = 0;
    for (const auto& r : rows(dict::WRK2::IDENNUMBK)) EXPECT_EQ(r.INTNUMB, ++expected) << clip(r.IDENNUMB);
}

TEST_F(WeighListTest, TheLactationFilterKeepsFemalesAndExcludesAMaleGender)
{
    WeighListFilter f;
    batch::tickWeighFilter(f, WeighFilter::Lactation, true);
    // A range of 0 to 0 leaves the maiden alone; the males are kept out by their gender, whatever
    // their lactation number.
    f.minLactation = 0;
    f.maxLactation = 0;
    EXPECT_EQ(identities(f), (std::vector<std::string>{"EWE-11"}));

    batch::tickWeighFilter(f, WeighFilter::Gender, true);
    // The short code is padded to "002", and this male gender unticks the lactation filter.
    batch::setWeighGender(f, "2");
    EXPECT_EQ(f.gender, "002");
    EXPECT_FALSE(f.on(WeighFilter::Lactation));
    EXPECT_EQ(identities(f), (std::vector<std::string>{"LAMB-30", "RAM-20"}));
    // It works the other way too: ticking lactation again drops the male gender and blanks its
    // code.
    batch::tickWeighFilter(f, WeighFilter::Lactation, true);
    EXPECT_FALSE(f.on(WeighFilter::Gender));
    EXPECT_TRUE(f.gender.empty());

    f.minLactation = 2;
    f.maxLactation = 1;
    EXPECT_TRUE(batch::weighLactationRefused(f));

    WeighListFilter breedFirst;
    // With no other filter ticked, the breed tick is turned down: the call returns false and the
    // flag stays off.
    EXPECT_FALSE(batch::tickWeighFilter(breedFirst, WeighFilter::Breed, true));
    EXPECT_FALSE(breedFirst.on(WeighFilter::Breed));
}

TEST_F(WeighListTest, AGroupFilterSortsAndBreaksOnItsCode)
{
    WeighListFilter f;
    batch::tickWeighFilter(f, WeighFilter::ProductionGroups, true);
    // The queue is global and outlives a test, so it is emptied before use and again at the end.
    dict::GQU.PGRP.clear();
    // Nothing chosen: the animals without a production group.
    EXPECT_EQ(identities(f), (std::vector<std::string>{"EWE-11", "LAMB-30", "RAM-20"}));
    EXPECT_EQ(rows().front().STRSORT, std::string(batch::NoGroupBreak) + "-EWE-11");

    dict::GQU.PGRP.push_back({});
    dict::GQU.PGRP.back().GROUPNUMB = 7;
    // With group 7 queued the same filter turns round: only the ewe is listed, and her group code
    // becomes both the break and the front of the sort text.
    EXPECT_EQ(identities(f), (std::vector<std::string>{"EWE-10"}));
    EXPECT_EQ(rows().front().GRPBREAK, "LACT");
    EXPECT_EQ(rows().front().STRSORT, "LACT-EWE-10");
    dict::GQU.PGRP.clear();
}

// The filter window's values go back for the print's title as the ticked
// filters hold them; an unticked filter hands back nothing it held.
TEST_F(WeighListTest, TheFilterWindowsValuesAreHandedBackForTheTickedFiltersOnly)
{
    batch::VetFilter f;
    f.flock = true;
    f.flockNumber = 1;
    // The breed keeps its code while unticked, to show that the conversion drops it.
    f.breed = false;
    f.breedCode = "DOP";
    f.lactation = true;
    f.minLactation = 1;
    f.maxLactation = 3;
    f.gender = true;
    // Gender "001" is female, so it can stand beside the lactation filter, unlike "002".
    f.genderCode = "001";
    f.feedingGroups = true;
    const WeighListFilter w = batch::weighListFilter(f);
    EXPECT_EQ(w.flags, (std::array<std::uint8_t, 8>{1, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(w.flock, 1);
    EXPECT_EQ(w.breed, "");
    EXPECT_EQ(w.minLactation, 1);
    EXPECT_EQ(w.maxLactation, 3);
    EXPECT_EQ(w.gender, "001");
    // The compile keeps the females of those lactations alone.
    EXPECT_EQ(batch::compileWeighList(ctx(), w, {}, today), 1u);
    // The ewe is at lactation 2, inside the range 1 to 3, while the maiden has not lambed.
    EXPECT_EQ(rows().at(0).ANIMNUMB, kEwe);
}

}  // namespace
}  // namespace vlk::test
