// The batch print lists: the general animal filter's rows (ticked, with the
// newest mating, days in lamb and udder halves), an animal typed in (a ram
// refused for the ewe cards, a second listing refused), and what Print hands
// the pedigree and ewe card reports (ticked rows only, a deleted animal
// passed over, a ram brought in by the filter printed as "S", the udder
// halves' "H" and mastitis counts), and a cancel of either fill that leaves
// no row.
#include "batch/records/batchprints.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "common/selection/worktables.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"
#include "reproduction/reproductionfixture.h"

namespace vlk::batch {
namespace {

using namespace vlk::dict;

class BatchPrintsTest : public test::ReproductionTest {
protected:
    const Date today_ = Date::today();

    void SetUp() override
    {
        ReproductionTest::SetUp();
        auto act = ctx().access<GUSER02A>();
        act->clear();
        act.rec().AHNUMBER = 1;
        act.rec().AHACODE = codeNumber("AHAC", "MAS");
        act.rec().ACTCODE = "MAST";
        ASSERT_EQ(act->insert(), 0);
    }
    // A mastitis ailment of the ewe's lactation with its examinations, each
    // its right and left halves.
    void mastitis(std::uint32_t ailment, std::uint32_t ewe, std::uint16_t lactation, Date on,
                  std::vector<std::pair<const char*, const char*>> exams)
    {
        auto a = ctx().access<ADMED01A>();
        a->clear();
        a.rec().AILNUMB = ailment;
        a.rec().ANIMNUMB = ewe;
        a.rec().LACTNUMB = lactation;
        a.rec().AILDATE = on;
        a.rec().AHNUMBER = 1;
        ASSERT_EQ(a->insert(), 0);
        auto m = ctx().access<ADMED01C>();
        for (std::size_t i = 0; i < exams.size(); ++i) {
            m->clear();
            m.rec().AILNUMB = ailment;
            m.rec().MASTDATE = on.addDays(static_cast<int>(i));
            m.rec().RFQSTATUS = exams[i].first;
            m.rec().LFQSTATUS = exams[i].second;
            ASSERT_EQ(m->insert(), 0);
        }
    }
    std::vector<WRK2::Record> listed()
    {
        std::vector<WRK2::Record> rows;
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w->setOrder(WRK2::STRSORTK);
        while (w->next() == 0) rows.push_back(w.rec());
        return rows;
    }
    void untick(std::uint32_t animal)
    {
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().INTNUMB = animal;
        ASSERT_EQ(w->fetch(WRK2Z::INTNUMBK), 0);
        w.rec().SELECTED = 0;
        ASSERT_EQ(w->update(), 0);
    }
};

// Every live animal of the flock comes in ticked: the ewe with her newest
// mating (not pregnant: no days in lamb) and a right half found with
// mastitis; the gender filter "002" keeps the ram alone; a blank breed
// keeps none; a lactation range the wrong way round writes nothing.
TEST_F(BatchPrintsTest, TheFilterListsTheLiveAnimalsTicked)
{
    addRow(1, today_.addDays(-20)).MATDATE = today_.addDays(-20);
    store(1);
    mastitis(7, kEwe, 2, today_.addDays(-5), {{"M", ""}});
    VetFilter f;
    f.flock = true;
    const auto written = compileAnimalFilter(ctx(), f, today_, {});
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, 3u);
    const std::vector<WRK2::Record> rows = listed();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(clip(rows[0].IDENNUMB), "EWE-10");
    EXPECT_EQ(rows[0].SELECTED, 1);
    EXPECT_EQ(rows[0].MATDATE, today_.addDays(-20));
    EXPECT_EQ(rows[0].DAYSINLAMB, 0);
    EXPECT_EQ(clip(rows[0].RFQSTATUS), "M");
    EXPECT_NE(clip(rows[0].LFQSTATUS), "M");

    f.gender = true;
    f.genderNumber = codeNumber("GENC", "002");
    compileAnimalFilter(ctx(), f, today_, {});
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(clip(listed()[0].IDENNUMB), "RAM-20");

    VetFilter blank;
    blank.breed = true;
    compileAnimalFilter(ctx(), blank, today_, {});
    EXPECT_TRUE(listed().empty());
    blank.lactation = true;
    blank.minLactation = 3;
    blank.maxLactation = 2;
    EXPECT_FALSE(compileAnimalFilter(ctx(), blank, today_, {}));
}

// Typed in: the ewe comes in once; the ram is refused for the ewe cards but
// taken for the pedigrees; an identity not on file is refused.
TEST_F(BatchPrintsTest, AnAnimalTypedInIsCheckedForItsList)
{
    common::EMPTYWORKTABLE02(ctx(), "test");
    EXPECT_FALSE(addPrintAnimal(ctx(), EweCardReportsProcedure, 1, "EWE-10"));
    EXPECT_EQ(addPrintAnimal(ctx(), EweCardReportsProcedure, 1, "EWE-10").value_or(""),
              "There is already a Ewe Card record for this Animal");
    EXPECT_EQ(addPrintAnimal(ctx(), EweCardReportsProcedure, 1, "RAM-20").value_or(""), std::string(MaleEweCardText));
    EXPECT_FALSE(addPrintAnimal(ctx(), PedigreeReportsProcedure, 1, "RAM-20"));
    EXPECT_EQ(addPrintAnimal(ctx(), PedigreeReportsProcedure, 1, "RAM-20").value_or(""),
              "There is already a 3-Generation record for this Animal");
    EXPECT_EQ(addPrintAnimal(ctx(), PedigreeReportsProcedure, 1, "NOBODY").value_or(""),
              "Unable to read Master Animal record for this Animal");
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(listed()[0].SELECTED, 1);
}

// Print's rows: the ticked animals only; for the ewe cards a ram brought in
// by the filter is "S", a fertile ewe "F", a deleted animal is passed over,
// a healthy half "A" prints "H", and two mastitis ailments with a left "M"
// read "M (2)" on the left.
TEST_F(BatchPrintsTest, PrintTakesTheTickedAnimals)
{
    VetFilter f;
    compileAnimalFilter(ctx(), f, today_, {});
    untick(kMaiden);
    EXPECT_EQ(fillPedigreeRows(ctx()), 2u);
    std::vector<std::string> pedigrees;
    auto p = ctx().access<WRKTAB09>();
    p->clear();
    p->setOrder(WRK9::STRSORTK);
    while (p->next() == 0) pedigrees.emplace_back(clip(p.rec().IDENNUMB));
    EXPECT_EQ(pedigrees, (std::vector<std::string>{"EWE-10", "RAM-20"}));

    animal(kEwe, [](ADAMD::Record& r) {
        r.RFQSTATUS = "A";
        r.LFQSTATUS = "A";
    });
    mastitis(7, kEwe, 2, today_.addDays(-30), {{"", "M"}});
    mastitis(8, kEwe, 2, today_.addDays(-10), {{"", "M"}, {"", ""}});
    EXPECT_EQ(fillEweCardRows(ctx(), today_), 2u);
    std::map<std::string, WRK1::Record> cards;
    auto c = ctx().access<WRKTAB01>();
    c->clear();
    c->setOrder(WRK1::STRSORTK);
    while (c->next() == 0) cards[std::string(clip(c.rec().IDENNUMB))] = c.rec();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(clip(cards["RAM-20"].FERTSTATUS), "F");
    EXPECT_EQ(clip(cards["EWE-10"].RFQSTATUS), "H");
    EXPECT_EQ(clip(cards["EWE-10"].LFQSTATUS), "H");   // the newest examination found no mastitis
    EXPECT_EQ(clip(cards["EWE-10"].RWFIELD03), "H (2)");
    EXPECT_EQ(clip(cards["EWE-10"].RWFIELD01), "H");

    animal(kRam, [](ADAMD::Record& r) { r.FERTSTATUS = 0; });
    ASSERT_EQ(fillEweCardRows(ctx(), today_), 2u);
    c->clear();
    c->setOrder(WRK1::STRSORTK);
    while (c->next() == 0) cards[std::string(clip(c.rec().IDENNUMB))] = c.rec();
    EXPECT_EQ(clip(cards["RAM-20"].FERTSTATUS), "S");

    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = kRam;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    ASSERT_EQ(a->remove(), 0);
    EXPECT_EQ(fillEweCardRows(ctx(), today_), 1u);
}

// Each fill that Print runs under the window's bar (the ewe cards', the
// pedigrees') tells each row it reads, then 0; a cancel thrown from it at the
// first row or the last leaves no row at all (those of the fill before it
// included), and the next fill runs whole. The pedigrees' fill reads every
// row of the list, ticked or not.
TEST_F(BatchPrintsTest, ACancelWhileTheRowsAreWrittenLeavesNone)
{
    VetFilter f;
    compileAnimalFilter(ctx(), f, today_, {});
    untick(kMaiden);
    struct Fill {
        const char* name;
        std::function<std::uint32_t(const std::function<void(int)>&)> run;
        std::function<std::int64_t()> written;
        std::uint32_t rows;
        std::vector<int> told;
    };
    const Fill fills[] = {
        {"ewe cards", [&](const std::function<void(int)>& p) { return fillEweCardRows(ctx(), today_, p); },
         [&] { return ctx().access<WRKTAB01>()->recordCount(); }, 2, {1, 2, 0}},
        {"pedigrees", [&](const std::function<void(int)>& p) { return fillPedigreeRows(ctx(), p); },
         [&] { return ctx().access<WRKTAB09>()->recordCount(); }, 2, {1, 2, 3, 0}},
    };
    for (const Fill& fill : fills) {
        std::vector<int> told;
        ASSERT_EQ(fill.run([&](int n) { told.push_back(n); }), fill.rows) << fill.name;
        EXPECT_EQ(told, fill.told) << fill.name;
        for (const int at : {1, fill.told[fill.told.size() - 2]}) {
            const auto cancelAt = [at](int n) {
                if (n == at) throw WorkCancelled{};
            };
            EXPECT_THROW(fill.run(cancelAt), WorkCancelled) << fill.name;
            EXPECT_EQ(fill.written(), 0) << fill.name << " cancelled at row " << at;
        }
        EXPECT_EQ(fill.run({}), fill.rows) << fill.name;
        EXPECT_EQ(fill.written(), fill.rows) << fill.name;
    }
}

TEST_F(BatchPrintsTest, TheUdderHalvesOfTheNewestMastitisExamination)
{
    mastitis(7, kEwe, 2, today_.addDays(-30), {{"", "M"}});
    mastitis(8, kEwe, 2, today_.addDays(-10), {{"", "M"}});
    const UdderHalves h = SetUdderHalfStatus(ctx(), stored(kEwe), 2);
    EXPECT_EQ(h.left, "M");
    EXPECT_EQ(h.leftText, "M (2)");
    EXPECT_EQ(h.rightText, h.right);
}

}  // namespace
}  // namespace vlk::batch
