// The group change histories of an animal: the rows of the animal alone,
// newest first, with their groups, a read that fails told; the caption; the
// form that only deletes, one row at a time by its row id.
#include <gtest/gtest.h>

#include "animals/animalrecordsfixture.h"
#include "animals/grouphistoryviews.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/HDATA06A.h"
#include "runtime/procedurehalted.h"
#include "support/refusedread.h"

namespace vlk::test {
namespace {

using animals::GroupKind;

class GroupHistoryTest : public AnimalRecordsTest {
protected:
    void SetUp() override
    {
        AnimalRecordsTest::SetUp();
        addStored(5, "EWE-5", "001");
        addStored(6, "EWE-6", "001");
        addGroup(true, 1, "PG1");
        addGroup(true, 2, "PG2");
        addGroup(false, 3, "FG3");
    }
    void change(std::uint32_t animal, std::uint32_t group, Date date, std::uint16_t lactation = 1)
    {
        auto h = ctx().access<dict::ADATA01E>();
        h->clear();
        h.rec().ANIMNUMB = animal;
        h.rec().LACTNUMB = lactation;
        h.rec().PRODNUMB = group;
        h.rec().PGDATE = date;
        h.rec().PGTIME = Time::fromHms(9, 0);
        ASSERT_EQ(h->insert(), 0);
    }
};

TEST_F(GroupHistoryTest, TheRowsAndTheCaption)
{
    change(5, 1, Date::fromYmd(2023, 5, 1));
    change(5, 2, Date::fromYmd(2024, 2, 1), 2);
    change(5, 9, Date::fromYmd(2022, 1, 1));   // a group no longer on file
    change(6, 1, Date::fromYmd(2024, 3, 1));
    const auto rows = animals::groupChangeRows(ctx(), GroupKind::Production, 5);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, "PG2");
    EXPECT_EQ(rows[0].LACTNUMB, 2);
    EXPECT_EQ(rows[1].code, "PG1");
    EXPECT_EQ(rows[1].description, "Group PG1");
    EXPECT_EQ(rows[2].code, "");
    EXPECT_TRUE(animals::groupChangeRows(ctx(), GroupKind::Feeding, 5).empty());

    EXPECT_EQ(*animals::groupHistoryCaption(ctx(), GroupKind::Production, 5, port_),
              "View Historical Production Group Information for: EWE-5");
    auto family = ctx().access<dict::ADATA01C>();
    family->clear();
    family.rec().CFAMNUMB = 4;
    family.rec().HRDNUMB = 1;
    family.rec().FAMILY = "Lilies";
    ASSERT_EQ(family->insert(), 0);
    updateStored(6, [](dict::ADAMD::Record& r) {
        r.NAME = "Bess";
        r.FAMILY = 4;
    });
    EXPECT_EQ(*animals::groupHistoryCaption(ctx(), GroupKind::Feeding, 6, port_),
              "View Historical Feeding Group Information for: EWE-6 - Bess - Lilies");
    EXPECT_FALSE(animals::groupHistoryCaption(ctx(), GroupKind::Production, 0, port_));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(animals::groupHistoryCaption(ctx(), GroupKind::Production, 99, port_));
    EXPECT_EQ(port_.lastMessage().text.rfind("Unable to read Animal record:\r", 0), 0u);
}

// A read of the changes or of their groups that fails ends the view's
// procedure, told with its table, never taken for no changes or for a group
// no longer on file.
TEST_F(GroupHistoryTest, AFailedReadIsToldNotTakenForNoRows)
{
    change(5, 1, Date::fromYmd(2023, 5, 1));
    for (const TableDecl* refusedTable : {&dict::ADATA01E::decl(), &dict::HDATA06A::decl()}) {
        port_.clear();
        RefusedRead refused(ctx(), *refusedTable);
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(animals::groupChangeRows(ctx(), GroupKind::Production, 5), ProcedureHalted);
        ASSERT_FALSE(port_.messages().empty()) << refusedTable->label;
        EXPECT_EQ(port_.lastMessage().text.rfind("Table: " + std::string(refusedTable->label) + "\r", 0), 0u)
            << port_.lastMessage().text;
        EXPECT_EQ(db().unansweredRead(), nullptr);
    }
    EXPECT_EQ(animals::groupChangeRows(ctx(), GroupKind::Production, 5).size(), 1u);
}

// Two changes alike in every value: the delete takes the one named and
// nothing else; the form never changes or adds a row; without the right
// nothing is deleted.
TEST_F(GroupHistoryTest, TheFormDeletesOneRowAndNothingElse)
{
    updateStored(5, [](dict::ADAMD::Record& r) { r.PRODNUMB = 2; });
    change(5, 2, Date::fromYmd(2024, 2, 1));
    change(5, 2, Date::fromYmd(2024, 2, 1));
    auto rows = animals::groupChangeRows(ctx(), GroupKind::Production, 5);
    ASSERT_EQ(rows.size(), 2u);

    EXPECT_EQ(animals::updateGroupChange(ctx(), users(), GroupKind::Production, Request::Change, rows[0].rowid),
              Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "This form cannot be used to update a record");
    EXPECT_EQ(port_.lastMessage().caption, "Invalid Request");
    EXPECT_EQ(animals::updateGroupChange(ctx(), users(), GroupKind::Production, Request::Insert, 0),
              Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "This form cannot be used to insert a record");

    port_.answer(Button::No);
    EXPECT_EQ(animals::updateGroupChange(ctx(), users(), GroupKind::Production, Request::Delete, rows[0].rowid),
              Response::Cancelled);
    port_.answer(Button::Yes);
    EXPECT_EQ(animals::updateGroupChange(ctx(), users(), GroupKind::Production, Request::Delete, rows[0].rowid),
              Response::Completed);
    rows = animals::groupChangeRows(ctx(), GroupKind::Production, 5);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(stored(5).PRODNUMB, 2u);
    EXPECT_TRUE(animals::groupHistoryRights(GroupKind::Feeding).controlList.starts_with("Access|DeleteBtn|"));
    EXPECT_EQ(animals::groupHistoryTexts(GroupKind::Feeding).descriptionWidth, 272);
}

}  // namespace
}  // namespace vlk::test
