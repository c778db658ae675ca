// The tag batch's rules and posting over a real work table: a typed tag's
// checks, two rows with one new tag, a programmed tag's new identity, and
// the change log.
#include "batch/groups/tagbatch.h"

#include "batch/batchrowsfixture.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/workerprogress.h"
#include "support/deletedmeanwhile.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// Each test starts with three animals and one unmarked row for each; only EWE-3 has a stored tag.
// Tests then type tags with newTag and run the checks or the posting.
class TagBatchTest : public BatchRowsTest {
protected:
    void SetUp() override
    {
        BatchRowsTest::SetUp();
        addAnimal(1, "EWE-1", "001");
        addAnimal(2, "EWE-2", "001");
        addAnimal(3, "EWE-3", "001");
        changeAnimal(3, [](auto& a) { a.ELTNUMB = "982000333"; });
        for (std::uint32_t n = 1; n <= 3; ++n) addRow(n, 0);
    }
    // Changes the animal's existing work row and marks it, as typing in the batch would; the
    // animal itself is not touched. An empty identity leaves the row's own in place.
    void newTag(std::uint32_t animal, const std::string& tag, const std::string& identity = {})
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = animal;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(w->fetch(dict::WRK2::INTNUMBK), 0);
        w.rec().ELTNUMB = tag;
        if (!identity.empty()) w.rec().IDENNUMB = identity;
        w.rec().SELECTED = 1;
        ASSERT_EQ(w->update(), 0);
    }
};

TEST_F(TagBatchTest, ATypedTagIsFiguresAndNobodyElses)
{
    // This tag is only typed in EWE-2's row and not stored on her, so the last case can be refused
    // only by looking at the other rows.
    newTag(2, "982000222");
    const std::pair<const char*, const char*> cases[] = {
        {"", nullptr},
        {"982000111", nullptr},
        {"98200011A", "The EID/RFID Tag Number is not Numeric"},
        {"982000333", "There is Already an Animal (EWE-3) with this Tag (982000333) Number"},
        {"982000222", "There is Already an Animal (EWE-2) with this Tag (982000222) Number"},  // another row's
    };
    for (const auto& [tag, refusal] : cases) {
        // Every case is asked for animal 1, so a tag found on EWE-2 or EWE-3 belongs to somebody
        // else.
        const auto got = typedTagRefusal(ctx(), 1, tag);
        if (refusal)
            EXPECT_EQ(got, std::optional<std::string>(refusal)) << tag;
        else
            EXPECT_FALSE(got) << tag;
    }
    EXPECT_FALSE(typedTagRefusal(ctx(), 3, "982000333"));  // her own tag
}

TEST_F(TagBatchTest, OfTwoRowsWithOneNewTagTheFirstIsWrittenAndTheSecondNamesIt)
{
    newTag(1, "982000777");
    newTag(2, "982000777");
    // checkTagPosting asks before it lets the posting go on, so the answer is queued first.
    port_.answer(Button::Yes);
    ASSERT_TRUE(checkTagPosting(ctx(), false));
    // The first row's tag is already on EWE-1 when the second row is checked, which is why the
    // refusal names her.
    const PassOutcome done = postTagNumbers(ctx(), users(), "L");
    EXPECT_EQ(done.posted, 1u);
    EXPECT_EQ(done.refused, 1u);
    EXPECT_EQ(animal(1).ELTNUMB, std::string("982000777"));
    EXPECT_TRUE(clip(animal(2).ELTNUMB).empty());
    EXPECT_EQ(clip(row(2).Rejections), "There is already an Animal with this RFID Tag Number (EWE-1)");
    // Only the posted row is logged; the refused one changed nothing on its animal.
    EXPECT_EQ(buildTagChangeLog(ctx()), 1u);
    auto log = ctx().access<dict::WRKTAB01>();
    log->clear();
    log->setOrder(dict::WRK1::STRSORTK);
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(clip(log.rec().ELTNUMB), "982000777");
    EXPECT_EQ(clip(log.rec().IDENNUMB), "EWE-1");
}

// A step that throws part way (the user's cancel of the pass on a worker)
// leaves nothing of it: no animal tagged, every row still marked and
// unposted; a whole pass takes its step once a row.
TEST_F(TagBatchTest, AStepThatThrowsLeavesNothingOfThePass)
{
    newTag(1, "982000101");
    newTag(2, "982000102");
    int steps = 0;
    EXPECT_THROW(postTagPass(ctx(), "L",
                             [&steps] {
                                 // The throw comes at the second row's step, when the pass is
                                 // already under way, so the checks below cover both rows and not
                                 // just the second.
                                 if (++steps == 2) throw WorkCancelled{};
                             }),
                 WorkCancelled);
    EXPECT_EQ(steps, 2);
    for (const std::uint32_t n : {1u, 2u}) {
        EXPECT_TRUE(clip(animal(n).ELTNUMB).empty());
        EXPECT_EQ(row(n).SELECTED, 1);
        EXPECT_EQ(row(n).POSTED, 0);
    }
    steps = 0;
    // The same two rows post in full afterwards, so the broken pass left them fit to be tried
    // again.
    EXPECT_EQ(postTagPass(ctx(), "L", [&steps] { ++steps; }).posted, 2u);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(clip(animal(2).ELTNUMB), "982000102");
}

TEST_F(TagBatchTest, AnAnimalDeletedMeanwhileIsRefusedAndTheOthersTagged)
{
    newTag(1, "982000101");
    newTag(2, "982000102");
    // The animal goes after her row was marked, so the posting meets a row whose animal is no
    // longer there.
    deleteAnimalMeanwhile(ctx(), 2);
    const PassOutcome done = postTagNumbers(ctx(), users(), "L");
    EXPECT_EQ(done.posted, 1u);
    EXPECT_EQ(done.refused, 1u);
    EXPECT_EQ(clip(animal(1).ELTNUMB), "982000101");
    EXPECT_EQ(row(2).POSTED, kRefused);
    EXPECT_EQ(row(2).Rejections, std::string(RecordDeletedText));
    // One line, for the tagged animal; the refused row adds none.
    EXPECT_EQ(buildTagChangeLog(ctx()), 1u);
}

TEST_F(TagBatchTest, AProgrammedTagBringsItsIdentityUnlessAnotherAnimalHasIt)
{
    newTag(1, "982000101", "000101");
    // EWE-3 is the identity of animal 3 from the set-up, so this row has to be refused.
    newTag(2, "982000102", "EWE-3");
    const PassOutcome done = postTagNumbers(ctx(), users(), "H");
    EXPECT_EQ(done.posted, 1u);
    EXPECT_EQ(animal(1).IDENNUMB, std::string("000101"));
    // The refused row leaves the animal's own identity standing.
    EXPECT_EQ(animal(2).IDENNUMB, std::string("EWE-2"));
    EXPECT_EQ(clip(row(2).Rejections), "There is already an Animal with this Identity Number (EWE-3)");
}

TEST_F(TagBatchTest, TheTagListTakesEveryRowsAnimalAsStoredInTheOrderChosen)
{
    newTag(1, "982000999");  // typed, not posted: the list shows what is stored
    EXPECT_EQ(fillTagNumberList(ctx(), 2), 3u);
    std::vector<std::string> order;
    auto log = ctx().access<dict::WRKTAB01>();
    log->clear();
    log->setOrder(dict::WRK1::STRSORTK);
    while (log->next() == 0) order.emplace_back(clip(log.rec().STRSORT));
    // With order 2 the sort text is the tag, a hyphen and the identity. Animals without a tag
    // start with the hyphen, which sorts before the figures, so they come first.
    EXPECT_EQ(order, (std::vector<std::string>{"-EWE-1", "-EWE-2", "982000333-EWE-3"}));
    // Order 1 sorts on the identity alone. Had the earlier rows stayed, "-EWE-1" would still come
    // first, so the check below also shows that the list was filled afresh.
    fillTagNumberList(ctx(), 1);
    log->clear();
    log->setOrder(dict::WRK1::STRSORTK);
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(clip(log.rec().STRSORT), "EWE-1");
    EXPECT_TRUE(clip(log.rec().ELTNUMB).empty());
}

TEST_F(TagBatchTest, NothingMarkedIsToldAndNothingAsked)
{
    // The set-up's rows are there but none is marked. No answer is queued, and the last message is
    // the notice itself and not a question.
    EXPECT_FALSE(checkTagPosting(ctx(), false));
    EXPECT_EQ(port_.lastMessage().text, "There is not any Newly Programmed Tags to Post");
}

}  // namespace
}  // namespace vlk::test
