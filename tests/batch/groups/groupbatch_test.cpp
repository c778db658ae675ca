// The group batches' rules and postings over a real work table: the codes as
// looked up, the date rules, the checks and questions before a posting, what
// each member writes and refuses, and the change log.
#include "batch/groups/groupbatch.h"

#include "batch/batchrowsfixture.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/workerprogress.h"
#include "support/deletedmeanwhile.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// The animals' birth dates in SetUp are placed around this day, so changing it shifts the refusals
// and the texts that quote it.
const Date kMove = Date::fromYmd(2024, 6, 1);

// The fixture supplies codes, groups and animals but no rows. Each test that posts adds its own,
// since a posting works on the marked rows of the work table.
class GroupBatchTest : public BatchRowsTest {
protected:
    void SetUp() override
    {
        BatchRowsTest::SetUp();
        addUserCode(5, "WIA", "005", "Camp five");
        addUserCode(7, "WIA", "007", "Camp seven");
        // PG1 carries where-is code 7 as its default and PG2 is added without one.
        addProductionGroup(1, "PG1", 7);
        addProductionGroup(2, "PG2");
        addFeedingGroup(1, "FG1");
        addAnimal(1, "EWE-1", "001", Date::fromYmd(2020, 5, 10));
        addAnimal(2, "EWE-2", "001", kMove);                 // born on the move's day
        addAnimal(3, "EWE-3", "001", kMove.addDays(1));      // born the day after
    }
    // The code must already be in its table, because the lookup's result is dereferenced at once.
    // A test that needs a further group has to add it before calling this.
    GroupPosting posting(GroupKind kind, std::string_view code, Date date = kMove)
    {
        GroupPosting p;
        p.value = *findGroupCode(ctx(), kind, code);
        p.date = date;
        return p;
    }
    // Counts the whole table whatever the animal, so rows a test puts in itself are part of the
    // figure.
    std::int64_t historyRows(const char* table) { return single(std::string("SELECT COUNT(*) FROM ") + table); }
};

TEST_F(GroupBatchTest, ANumericCodeIsLookedUpAsThreeFigures)
{
    // Blanks around the typed code are dropped, figures are filled up with zeros to three, and
    // letters become capitals. An empty code stays empty and does not turn into 000.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "005"}, {"12", "012"}, {"007", "007"}, {"ab", "AB"}, {"", ""}, {" 5 ", "005"}};
    for (const auto& [typed, looked] : cases) EXPECT_EQ(codeAsLookedUp(typed), looked) << typed;
    const auto found = findGroupCode(ctx(), GroupKind::WhereIs, "5");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->number, 5u);
    EXPECT_EQ(found->description, "Camp five");
    // 9 is looked up as 009, which SetUp has not added, so nothing is found.
    EXPECT_FALSE(findGroupCode(ctx(), GroupKind::WhereIs, "9"));
    EXPECT_EQ(findGroupCode(ctx(), GroupKind::Production, "pg1")->defaultWhereIs, 7);
}

// Both ends of the range are allowed. With 1 June as the latest date and 1 July as today, those
// days bound it: 2 July is refused as in the future and 31 May as too early. Today is passed in,
// which keeps the test independent of the clock.
TEST_F(GroupBatchTest, TheNewDateLiesBetweenTheLatestMarkedDateAndToday)
{
    const Date today = Date::fromYmd(2024, 7, 1);
    const GroupMember& where = groupMember(GroupKind::WhereIs);
    EXPECT_FALSE(newDateRefusal(where, today, kMove, today));
    EXPECT_FALSE(newDateRefusal(where, kMove, kMove, today));
    EXPECT_EQ(newDateRefusal(where, today.addDays(1), kMove, today),
              "The New Where-is-Animal Date cannot be a Date in the future");
    EXPECT_EQ(newDateRefusal(groupMember(GroupKind::Feeding), kMove.addDays(-1), kMove, today),
              "The New Feeding Group Date cannot be a Date\rBefore the Latest Feeding Group Date of the\rAnimals "
              "Selected for the Feeding Group Change");

    changeAnimal(1, [](dict::ADAMD::Record& a) { a.WISADATE = kMove; });
    addRow(1);
    // Row 2 is added unmarked. Its animal then gets the later date, 10 June, and the result must
    // still be 1 June from the marked row.
    addRow(2, 0);
    changeAnimal(2, [](dict::ADAMD::Record& a) { a.WISADATE = kMove.addDays(9); });
    EXPECT_EQ(latestMarkedDate(ctx(), GroupKind::WhereIs), kMove);
}

TEST_F(GroupBatchTest, ThePostingStopsAtTheFirstCheckThatFails)
{
    // This posting has two things wrong, no marked animal and no date. The missing animals are
    // reported first, and the date comes up once a row is marked.
    GroupPosting p = posting(GroupKind::WhereIs, "5", Date());
    EXPECT_FALSE(checkGroupPosting(ctx(), groupMember(GroupKind::WhereIs), p, Date::today()).go);
    EXPECT_EQ(port_.lastMessage().text, "You did not select any Animals");
    addRow(1);
    const PostReady noDate = checkGroupPosting(ctx(), groupMember(GroupKind::WhereIs), p, Date::today());
    EXPECT_EQ(noDate.focus, PostFocus::DateField);
    EXPECT_EQ(port_.lastMessage().text, "The New Where-is-Animal Date is Compulsory");
    // The same missing date sends the focus to the list for a feeding group, where the where-is
    // posting sends it to the date field.
    GroupPosting feeding = posting(GroupKind::Feeding, "FG1", Date());
    EXPECT_EQ(checkGroupPosting(ctx(), groupMember(GroupKind::Feeding), feeding, Date::today()).focus,
              PostFocus::List);

    // No code at all: both questions, and Yes to both clears the date.
    GroupPosting none;
    none.date = kMove;
    // Answers are queued before the call and used up in order, one for each question. The check
    // changes the posting it is given: after two times Yes its date is empty.
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    EXPECT_TRUE(checkGroupPosting(ctx(), groupMember(GroupKind::WhereIs), none, Date::today()).go);
    EXPECT_TRUE(none.date.isNull());
    // The date is empty by now, yet the check still reaches the questions, as a posting without a
    // code needs no date. No to the second question returns the user to the group code.
    port_.answer(Button::Yes);
    port_.answer(Button::No);
    EXPECT_EQ(checkGroupPosting(ctx(), groupMember(GroupKind::Production), none, Date::today()).focus,
              PostFocus::GroupCode);
}

TEST_F(GroupBatchTest, AWhereIsCodeIsPostedToEveryAnimalBornByTheNewDate)
{
    // Animal 2 is born on the day of the move and animal 3 the day after. A birth date equal to
    // the group date passes, so two are posted and one is refused.
    for (std::uint32_t n : {1u, 2u, 3u}) addRow(n);
    const PassOutcome out = postGroupChanges(ctx(), users(), groupMember(GroupKind::WhereIs), posting(GroupKind::WhereIs, "5"));
    EXPECT_EQ(out.posted, 2u);
    EXPECT_EQ(out.refused, 1u);
    EXPECT_EQ(animal(2).WISA, 5);
    EXPECT_EQ(animal(2).WISADATE, kMove);
    EXPECT_EQ(animal(3).WISA, 0);
    const dict::WRK2::Record refused = row(3);
    EXPECT_EQ(refused.POSTED, kRefused);
    // A refused row loses its mark, so a further posting does not take it up unless it is marked
    // again.
    EXPECT_EQ(refused.SELECTED, 0);
    EXPECT_EQ(refused.Rejections,
              "The Birth Date (02/06/2024) of the Animal is After the new Group Date (01/06/2024)");
    const dict::WRK2::Record posted = row(1);
    EXPECT_EQ(clip(posted.WISACODE), "005");
    EXPECT_EQ(clip(posted.WISADESC), "Camp five");
    EXPECT_EQ(posted.WISANUMB, 0);  // as compiled, for the log's previous code

    // Without a code every marked animal loses it, whatever its birth date.
    mark(1);
    mark(3);
    changeAnimal(3, [](dict::ADAMD::Record& a) {
        a.WISA = 7;
        a.WISADATE = kMove;
    });
    EXPECT_EQ(postGroupChanges(ctx(), users(), groupMember(GroupKind::WhereIs), GroupPosting{}).refused, 0u);
    EXPECT_EQ(animal(1).WISA, 0);
    EXPECT_TRUE(animal(3).WISADATE.isNull());
}

// Another station deletes a marked ewe after the rows were compiled: her row
// is refused as deleted and the other ewes are posted, the posting whole.
TEST_F(GroupBatchTest, AnAnimalDeletedMeanwhileIsRefusedAndTheOthersPosted)
{
    for (std::uint32_t n : {1u, 2u}) addRow(n);
    // The animal is deleted after its row was added, so the pass meets a marked row without an
    // animal.
    deleteAnimalMeanwhile(ctx(), 2);
    const PassOutcome out =
        postGroupChanges(ctx(), users(), groupMember(GroupKind::WhereIs), posting(GroupKind::WhereIs, "5"));
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.refused, 1u);
    EXPECT_EQ(row(2).POSTED, kRefused);
    EXPECT_EQ(row(2).Rejections, std::string(RecordDeletedText));
    EXPECT_EQ(animal(1).WISA, 5);
}

TEST_F(GroupBatchTest, AProductionGroupMoveKeepsItsHistoryAndRefusesAnEarlierDate)
{
    addRow(1);
    addRow(2);
    {
        auto h = ctx().access<dict::ADATA01E>();
        h->clear();
        // Animal 2 gets a history entry of 4 June, three days after the posting's date. Its birth
        // date would pass, so it is this entry that has the move refused.
        h.rec().ANIMNUMB = 2;
        h.rec().PRODNUMB = 2;
        h.rec().PGDATE = kMove.addDays(3);
        ASSERT_EQ(h->insert(), 0);
    }
    changeAnimal(1, [](dict::ADAMD::Record& a) { a.LACTNUMB = 2; });
    const PassOutcome out =
        postGroupChanges(ctx(), users(), groupMember(GroupKind::Production), posting(GroupKind::Production, "PG1"));
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(row(2).Rejections,
              "The Last PG Change Date (04/06/2024) of the Animal is After the new Group Date (01/06/2024)");
    EXPECT_EQ(animal(1).PRODNUMB, 1u);
    EXPECT_EQ(animal(1).PGDATE, kMove);
    // One entry is the one put in above and the other is written for animal 1. The refused animal
    // adds none.
    EXPECT_EQ(historyRows("ADATA01E"), 2);
    // The history entry takes over the lactation number the animal has at the time of the move.
    EXPECT_EQ(single("SELECT LACTNUMB FROM ADATA01E WHERE ANIMNUMB = 1"), 2);
    EXPECT_EQ(clip(row(1).PGDESC), "Production PG1");
}

// A step that throws part way (the user's cancel on the worker) leaves the
// whole pass unwritten: every animal, history and row as before, each step
// taken once a row.
TEST_F(GroupBatchTest, AStepThatThrowsLeavesNothingOfThePass)
{
    addRow(1);
    addRow(2);
    for (const GroupKind kind : {GroupKind::Production, GroupKind::Feeding}) {
        int steps = 0;
        // The second call throws, when the first row has had its turn. That row's changes must
        // then be undone as well, which the checks on animal 1 show.
        const auto cancelAtSecond = [&steps] {
            if (++steps == 2) throw WorkCancelled{};
        };
        const GroupPosting p = posting(kind, kind == GroupKind::Production ? "PG1" : "FG1");
        // The exception has to come out of the pass and not be turned into a refusal of one row.
        EXPECT_THROW(postGroupPass(ctx(), groupMember(kind), p, cancelAtSecond), WorkCancelled);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(animal(1).PRODNUMB, 0u);
        EXPECT_EQ(animal(1).FEEDNUMB, 0u);
        EXPECT_EQ(historyRows(kind == GroupKind::Production ? "ADATA01E" : "ADATA01F"), 0);
        // The mark must survive the cancelled pass: the feeding turn of the loop and the full pass
        // at the end use the same two rows.
        EXPECT_EQ(row(1).SELECTED, 1);
        EXPECT_EQ(row(1).POSTED, 0);
    }
    int steps = 0;
    // After two cancelled passes a complete one still posts both animals, with one step for each
    // row.
    EXPECT_EQ(postGroupPass(ctx(), groupMember(GroupKind::Production), posting(GroupKind::Production, "PG1"),
                            [&steps] { ++steps; })
                  .posted,
              2u);
    EXPECT_EQ(steps, 2);
}

TEST_F(GroupBatchTest, TheWhereIsOptionMovesOnlyAnimalsWithAnotherCode)
{
    changeAnimal(1, [](dict::ADAMD::Record& a) {
        a.WISA = 7;
        a.WISADATE = Date::fromYmd(2023, 1, 1);
    });
    changeAnimal(2, [](dict::ADAMD::Record& a) { a.WISA = 5; });
    addRow(1);
    addRow(2);
    GroupPosting p = posting(GroupKind::Production, "PG1");
    p.updateWhereIs = true;
    // Animal 1 already has code 7, so its date of 1 January 2023 stays. Animal 2 changes from 5 to
    // 7 and takes the posting's date.
    p.whereIs = *findWhereIsNumber(ctx(), 7);
    postGroupChanges(ctx(), users(), groupMember(GroupKind::Production), p);
    EXPECT_EQ(animal(1).WISADATE, Date::fromYmd(2023, 1, 1));
    EXPECT_EQ(animal(2).WISA, 7);
    EXPECT_EQ(animal(2).WISADATE, kMove);
    EXPECT_EQ(clip(row(2).WISACODE), "007");
}

// A posting without a code takes animals out of their group. For the production group an animal
// with LACTSTATUS 1 is passed over: it is not counted as posted, and its row stays marked and
// pending.
TEST_F(GroupBatchTest, TakenOutOfTheirGroupLactatingAnimalsStayOnlyInTheProductionGroup)
{
    for (std::uint32_t n : {1u, 2u}) {
        changeAnimal(n, [n](dict::ADAMD::Record& a) {
            a.PRODNUMB = 2;
            a.FEEDNUMB = 1;
            a.LACTSTATUS = n == 1 ? 1 : 0;
        });
        addRow(n);
    }
    const PassOutcome production = postGroupChanges(ctx(), users(), groupMember(GroupKind::Production), GroupPosting{});
    EXPECT_EQ(production.posted, 1u);
    EXPECT_EQ(animal(1).PRODNUMB, 2u);
    EXPECT_EQ(row(1).SELECTED, 1);  // passed over, not refused
    EXPECT_EQ(row(1).POSTED, kPending);
    EXPECT_EQ(animal(2).PRODNUMB, 0u);

    // Row 1 kept its mark when it was passed over, so marking row 2 is enough to have both in the
    // feeding pass. Lactation does not hold an animal in its feeding group.
    mark(2);
    EXPECT_EQ(postGroupChanges(ctx(), users(), groupMember(GroupKind::Feeding), GroupPosting{}).posted, 2u);
    EXPECT_EQ(animal(1).FEEDNUMB, 0u);
    // Taking animals out of a group writes no history entry.
    EXPECT_EQ(historyRows("ADATA01F"), 0);
}

TEST_F(GroupBatchTest, TheChangeLogListsEachPostedRowOnceUnderItsCompiledGroup)
{
    // The feeding group is set before the row is added, because the log takes the previous group
    // from the row as compiled.
    changeAnimal(1, [](dict::ADAMD::Record& a) { a.FEEDNUMB = 1; });
    addFeedingGroup(2, "FG2");
    addRow(1);
    addRow(3);
    postGroupChanges(ctx(), users(), groupMember(GroupKind::Feeding), posting(GroupKind::Feeding, "FG2"));
    // The second posting finds the animal in FG2 already. The log must still show the one change
    // from FG1 to FG2, and not a second line from FG2 to FG2.
    mark(1);
    postGroupChanges(ctx(), users(), groupMember(GroupKind::Feeding), posting(GroupKind::Feeding, "FG2"));
    // Animal 3 is born after the posting's date, so its row is refused and does not reach the log.
    EXPECT_EQ(buildGroupChangeLog(ctx(), groupMember(GroupKind::Feeding)), 1u);
    auto log = ctx().access<dict::WRKTAB01>();
    log->setOrder(dict::WRK1::STRSORTK);
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(clip(log.rec().PRODGROUP), "FG1");
    EXPECT_EQ(clip(log.rec().SCDESC01), "Feeding FG1");
    EXPECT_EQ(clip(log.rec().FEEDGROUP), "FG2");
    EXPECT_EQ(clip(log.rec().STRSORT), "FG1 - EWE-1");
    EXPECT_EQ(log.rec().LAMBDATE, kMove);
    // A further read must fail, which confirms that the table holds a single line.
    EXPECT_NE(log->next(), 0);
}

}  // namespace
}  // namespace vlk::test
