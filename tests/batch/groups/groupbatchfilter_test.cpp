// The group batches' compile over a real data set: the criteria each member
// applies, the rows in identity order with the animal's current groups, and
// the attention entries that pick the animals of a variance list.
#include "batch/groups/groupbatchfilter.h"

#include "batch/batchrowsfixture.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW08A.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class GroupBatchFilterTest : public BatchRowsTest {
protected:
    void SetUp() override
    {
        BatchRowsTest::SetUp();
        addFlockBreed(1, "DOR");
        addProductionGroup(3, "PG3");
        addAnimal(1, "EWE-B", "001", Date::fromYmd(2020, 5, 10));
        addAnimal(2, "EWE-A", "001", Date::fromYmd(2021, 5, 10));
        addAnimal(3, "RAM-C", "002", Date::fromYmd(2019, 5, 10));
        changeAnimal(1, [](auto& a) { a.LACTNUMB = 2; });
        changeAnimal(2, [](auto& a) {
            a.PRODNUMB = 3;
            a.PGDATE = Date::fromYmd(2024, 1, 2);
        });
    }
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w->setOrder(dict::WRK2::STRSORTK);
        while (w->next() == 0) out.emplace_back(clip(w.rec().IDENNUMB));
        return out;
    }
    using Rows = std::vector<std::string>;
};

TEST_F(GroupBatchFilterTest, EachMemberTakesTheAnimalsItsCriteriaPass)
{
    EXPECT_EQ(compileGroupBatch(ctx(), GroupKind::WhereIs, {}), 3u);
    EXPECT_EQ(rows(), (Rows{"EWE-A", "EWE-B", "RAM-C"}));

    GroupFilter lactation;
    lactation.lactation = true;
    lactation.minLactation = 1;
    lactation.maxLactation = 3;
    // The production groups let every male through; the others take females only.
    compileGroupBatch(ctx(), GroupKind::Production, lactation);
    EXPECT_EQ(rows(), (Rows{"EWE-B", "RAM-C"}));
    compileGroupBatch(ctx(), GroupKind::Feeding, lactation);
    EXPECT_EQ(rows(), (Rows{"EWE-B"}));

    // A ticked group criterion with no group chosen keeps those without one.
    GroupFilter noGroup;
    noGroup.groups.productionGroups = true;
    compileGroupBatch(ctx(), GroupKind::Production, noGroup);
    EXPECT_EQ(rows(), (Rows{"EWE-B", "RAM-C"}));

    GroupFilter gender;
    gender.gender = true;
    gender.genderNumber = codeNumber("GENC", "002");
    compileGroupBatch(ctx(), GroupKind::Feeding, gender);
    EXPECT_EQ(rows(), (Rows{"RAM-C"}));
}

TEST_F(GroupBatchFilterTest, ARowCarriesTheAnimalsGroupAgeAndLatestWeighing)
{
    auto w = ctx().access<dict::ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = 2;
    w.rec().MEASDATE = Date::fromYmd(2024, 3, 1);
    w.rec().WEIGHT = Decimal::fromUnits(555, 1);
    ASSERT_EQ(w->insert(), 0);
    compileGroupBatch(ctx(), GroupKind::Production, {});
    const dict::WRK2::Record ewe = row(2);
    EXPECT_EQ(clip(ewe.PRODGROUP), "PG3");
    EXPECT_EQ(ewe.PGNUMB, 3u);
    EXPECT_EQ(ewe.PRODDATE, Date::fromYmd(2024, 1, 2));
    EXPECT_EQ(ewe.MMEASDATE, Date::fromYmd(2024, 3, 1));
    EXPECT_EQ(ewe.SELECTED, 0);
    EXPECT_TRUE(clip(ewe.AGE).ends_with("m"));  // no lactation yet: months
    EXPECT_FALSE(clip(row(3).AGE).ends_with("m"));  // a ram past puberty: years and months
}

TEST_F(GroupBatchFilterTest, TheVarianceCriterionTakesAnimalsWithAnEntryOfItsCode)
{
    const std::uint16_t pgv = codeNumber("ATTC", "PGV");
    ASSERT_NE(pgv, 0);
    auto e = ctx().access<dict::ADATT01A>();
    e->clear();
    e.rec().ANIMNUMB = 3;
    e.rec().SATTCODE = pgv;
    e.rec().Remarks = "Lost condition";
    ASSERT_EQ(e->insert(), 0);
    GroupFilter f;
    f.attentionCode = "PGV";
    EXPECT_EQ(compileGroupBatch(ctx(), GroupKind::Production, f), 1u);
    EXPECT_EQ(clip(row(3).Remarks), "Lost condition");
}

TEST_F(GroupBatchFilterTest, TheTagRowsCarryBreedAndTagAsCompiled)
{
    changeAnimal(3, [](auto& a) { a.ELTNUMB = "982000123456789"; });
    GroupFilter lactation;
    lactation.lactation = true;
    lactation.maxLactation = 5;
    // As the where-is-animal batch: the lactation criterion keeps females only.
    EXPECT_EQ(compileTagBatch(ctx(), lactation), 2u);
    EXPECT_EQ(compileTagBatch(ctx(), {}), 3u);
    const dict::WRK2::Record ram = row(3);
    EXPECT_EQ(clip(ram.BRDCODE), "DOR");
    EXPECT_EQ(clip(ram.ELTNUMB), "982000123456789");
    EXPECT_EQ(clip(ram.ELTNUMB_ORIG), "982000123456789");
}

// Insert Nominated Animals: an animal typed in comes in selected, built as
// the compile builds it but for its FAMACHA and DAG scores; one already
// listed, not on file in that flock or no longer in the flock is refused.
TEST_F(GroupBatchFilterTest, AnAnimalTypedInComesInSelectedOrIsRefusedWithItsReason)
{
    auto f = ctx().access<dict::ADGRW08A>();
    f->clear();
    f.rec().ANIMNUMB = 2;
    f.rec().EVALDATE = Date::fromYmd(2024, 4, 1);
    f.rec().FAMACHA = 3;
    ASSERT_EQ(f->insert(), 0);
    compileGroupBatch(ctx(), GroupKind::Production, {});
    ASSERT_EQ(row(2).FAMACHA, 3);   // the compile carries it
    common::EMPTYWORKTABLE02(ctx(), "test");

    EXPECT_EQ(addTypedGroupAnimal(ctx(), GroupKind::Production, 1, "EWE-A"), std::nullopt);
    const dict::WRK2::Record ewe = row(2);
    EXPECT_EQ(ewe.SELECTED, 1);
    EXPECT_EQ(clip(ewe.PRODGROUP), "PG3");
    EXPECT_EQ(ewe.PGNUMB, 3u);
    EXPECT_EQ(ewe.FAMACHA, 0);
    EXPECT_EQ(ewe.FAMEVDATE, Date());

    changeAnimal(3, [this](auto& a) { a.INHRDSTATUS = codeNumber("CANC", "002"); });
    ASSERT_NE(codeNumber("CANC", "002"), 0);
    struct Case {
        std::uint16_t flock;
        const char* identity;
        std::string_view refusal;
    };
    for (const Case c : {Case{1, "EWE-A", ListedInWorkFileText}, Case{2, "EWE-B", NoSuchAnimalText},
                         Case{1, "NOBODY", NoSuchAnimalText}, Case{1, "RAM-C", "This is not an Active Animal"}})
        EXPECT_EQ(addTypedGroupAnimal(ctx(), GroupKind::Production, c.flock, c.identity), std::string(c.refusal))
            << c.identity;
    EXPECT_EQ(rows(), (Rows{"EWE-A"}));
}

}  // namespace
}  // namespace vlk::test
