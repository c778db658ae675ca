// The flock-number batch over a real work table: the move written into the
// remarks, the rows refused with their reasons while the others move, the
// families that follow, and the change log.
#include "batch/groups/flockbatch.h"

#include "batch/batchrowsfixture.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "support/deletedmeanwhile.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// A day above twelve fixes the order of the expected text: 15/12/2026 can only be read as day
// before month.
const Date kMove = Date::fromYmd(2026, 12, 15);

TEST(FlockRemarks, TheMoveIsAddedWholeOrNotAtAll)
{
    // Empty remarks get the long sentence with no line break before it. Remarks that hold text
    // lose their trailing blanks, then take a CR LF and the shorter wording.
    EXPECT_EQ(remarksWithMove("", 3, 5, kMove), "Animal was moved from Flock: 3 to 5 on 15/12/2026");
    EXPECT_EQ(remarksWithMove("Bought in.  ", 3, 5, kMove), "Bought in.\r\nMoved from Flock: 3 to 5 on 15/12/2026");
    struct Case {
        std::size_t length;
        std::uint16_t from;
        std::uint16_t to;
        bool fits;
    };
    // The result may hold 1024 characters. For flocks 3 and 5 the addition is 40 long, its CR LF
    // included, so 984 + 40 just fits and 985 does not. Flock 12 to 5 adds 41, which leaves room
    // for 983; flock 12 to 150 adds 43, which leaves room for 981.
    const Case cases[] = {
        {984, 3, 5, true}, {985, 3, 5, false},
        // Wider flock numbers need the room they take: the date is never cut.
        {984, 12, 5, false}, {983, 12, 5, true}, {981, 12, 150, true}, {982, 12, 150, false},
    };
    for (const Case& c : cases) {
        const auto moved = remarksWithMove(std::string(c.length, 'x'), c.from, c.to, kMove);
        EXPECT_EQ(moved.has_value(), c.fits) << c.length << " " << c.from << " " << c.to;
        if (moved) {
            EXPECT_TRUE(moved->ends_with(" on 15/12/2026"));
        }
    }
    // The refusal is an optional text, empty when the date will do. Today itself is accepted and
    // tomorrow is the first day refused.
    EXPECT_EQ(moveDateRefusal(Date::today().addDays(1), Date::today()),
              "The Animal Movement Date cannot be a Date in the Future");
    EXPECT_FALSE(moveDateRefusal(Date::today(), Date::today()));
}

class FlockBatchTest : public BatchRowsTest {
protected:
    // Rose stands in both flocks under different numbers, 1 and 2, while Lily is known to flock 3
    // alone. A move to flock 5 can therefore find Rose again by name but has no Lily to change to.
    void SetUp() override
    {
        BatchRowsTest::SetUp();
        addFlock(3, "Hill");
        addFlock(5, "Vlei");
        family(1, 3, "Rose");
        family(2, 5, "Rose");
        family(3, 3, "Lily");
    }
    // The number is chosen by the test, so the expected family numbers can be written out. A
    // failed ASSERT leaves this helper only, and the calling test runs on.
    void family(std::uint32_t number, std::uint16_t flock, const std::string& name)
    {
        auto f = ctx().access<dict::ADATA01C>();
        f->clear();
        f.rec().CFAMNUMB = number;
        f.rec().HRDNUMB = flock;
        f.rec().FAMILY = name;
        ASSERT_EQ(f->tryInsert(), 0);
    }
    // An animal of flock 3 with its row marked.
    void sheep(std::uint32_t number, const std::string& identity, const std::string& breed = "DOR",
               std::uint32_t familyNumber = 0, std::uint16_t flock = 3)
    {
        addAnimal(number, identity, "001", Date::fromYmd(2020, 5, 10), breed);
        // The flock, family and electronic number are set before the row is added, so the row is
        // made from an animal that is already complete.
        changeAnimal(number, [&](dict::ADAMD::Record& a) {
            a.HRDNUMB = flock;
            a.FAMILY = familyNumber;
            a.ELTNUMB = "982000" + std::to_string(number);
        });
        addRow(number);
    }
};

// One pass over six marked rows, with one case to each row. Sheep 1 and 5 move, and 2, 3, 4 and 6
// are refused, which gives the counts of 2 and 4.
TEST_F(FlockBatchTest, EachAnimalMovesOrIsRefusedWithItsReasonWhileTheRestPost)
{
    sheep(1, "A1", "DOR", 1);      // its family follows by name
    sheep(2, "A2", "DOR", 3);      // no Lily in flock 5
    sheep(3, "A3", "MER");         // no parameters for its breed in flock 5
    sheep(4, "A4", "DOR", 0, 5);   // in flock 5 already
    sheep(5, "A5", "DOR", 99);     // a family record that is gone
    sheep(6, "A6");                // its identity stands in flock 5 already
    // Animal 7 is given no row. It only occupies the identity A6 in flock 5, and so does not
    // appear in either count.
    addAnimal(7, "A6", "001");
    changeAnimal(7, [](dict::ADAMD::Record& a) { a.HRDNUMB = 5; });
    FlockPosting posting;
    posting.flock = 5;
    posting.savePreviousFlock = true;
    posting.moveDate = kMove;
    const PassOutcome out = postFlockNumbers(ctx(), users(), posting);
    EXPECT_EQ(out.posted, 2u);
    EXPECT_EQ(out.refused, 4u);

    const dict::ADAMD::Record moved = animal(1);
    EXPECT_EQ(moved.HRDNUMB, 5);
    // Family 1 is Rose of flock 3. The move looks for the same name in flock 5 and stores that
    // record's number, 2.
    EXPECT_EQ(moved.FAMILY, 2u);
    EXPECT_EQ(clip(moved.IDENNUMB), "A1");
    EXPECT_EQ(clip(moved.ELTNUMB), "9820001");
    EXPECT_EQ(moved.Remarks, "Animal was moved from Flock: 3 to 5 on 15/12/2026");
    EXPECT_EQ(row(1).OFLKNUMB, 3);
    EXPECT_EQ(row(1).FLKNUMB, 5);
    // Family 99 has no record and so no name to look for. The animal still moves, and the dead
    // number is reset to 0, unlike sheep 2, whose family exists but has no namesake in flock 5.
    EXPECT_EQ(animal(5).FAMILY, 0u);
    EXPECT_EQ(animal(5).HRDNUMB, 5);

    const std::pair<std::uint32_t, const char*> refusals[] = {
        {2, "The Ewe Family (Lily) is not in the Ewe Family Table for Flock No.: 5"},
        {3, "The Breed (MER) is not in the Flock/Breed Paramaters Table for Flock No.: 5"},
        {4, "The Animals is in the new Flock (5)... no Flock Number change was Posted"},
        {6, "There is already an Animal with Identity Number A6 in Flock No.: 5... no Flock Number change was Posted"},
    };
    for (const auto& [number, reason] : refusals) {
        EXPECT_EQ(row(number).Rejections, reason);
        EXPECT_EQ(row(number).POSTED, kRefused);
        // A refused animal keeps the flock it had, which for sheep 4 was 5 from the start.
        EXPECT_EQ(animal(number).HRDNUMB, number == 4 ? 5 : 3);
    }
}

TEST_F(FlockBatchTest, AnAnimalDeletedMeanwhileIsRefusedAndTheOthersMove)
{
    sheep(1, "A1");
    sheep(2, "A2");
    // The deletion has to follow the adding of the rows, so that row 2 still names an animal that
    // is gone when the posting reaches it.
    deleteAnimalMeanwhile(ctx(), 2);
    FlockPosting posting;
    posting.flock = 5;
    posting.moveDate = kMove;
    const PassOutcome out = postFlockNumbers(ctx(), users(), posting);
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.refused, 1u);
    EXPECT_EQ(animal(1).HRDNUMB, 5);
    EXPECT_EQ(row(2).POSTED, kRefused);
    EXPECT_EQ(row(2).Rejections, std::string(RecordDeletedText));
    // The refused row is left out of the change log, which counts the one animal that moved.
    EXPECT_EQ(buildFlockChangeLog(ctx()), 1u);
}

// The remark and the flock number go together: when the remark cannot be added, the flock is not
// changed either. 984 characters and the 40 of the addition make 1024, and one more is too many.
TEST_F(FlockBatchTest, RemarksWithoutRoomKeepTheAnimalInItsFlock)
{
    sheep(1, "A1");
    sheep(2, "A2");
    changeAnimal(1, [](dict::ADAMD::Record& a) { a.Remarks = std::string(984, 'r'); });
    changeAnimal(2, [](dict::ADAMD::Record& a) { a.Remarks = std::string(985, 'r'); });
    postFlockNumbers(ctx(), users(), FlockPosting{5, true, kMove});
    EXPECT_EQ(animal(1).HRDNUMB, 5);
    EXPECT_TRUE(animal(1).Remarks.ends_with("\r\nMoved from Flock: 3 to 5 on 15/12/2026"));
    EXPECT_EQ(animal(2).HRDNUMB, 3);
    EXPECT_EQ(row(2).Rejections, "There is not enough space in the Remarks field to save the Movement Statistics");
}

TEST_F(FlockBatchTest, TheChangeLogNamesThePreviousAndNewFlocks)
{
    sheep(1, "A1");
    sheep(2, "A2", "MER");
    // With the previous flock not to be saved, the posting takes an empty date and leaves the
    // remarks as they were.
    postFlockNumbers(ctx(), users(), FlockPosting{5, false, Date()});
    EXPECT_EQ(animal(1).Remarks, "");
    // The breed MER keeps sheep 2 out of flock 5, so one row is left to log.
    EXPECT_EQ(buildFlockChangeLog(ctx()), 1u);
    auto log = ctx().access<dict::WRKTAB01>();
    log->setOrder(dict::WRK1::STRSORTK);
    ASSERT_EQ(log->next(), 0);
    // The log borrows the group fields: PRODGROUP and SCDESC01 hold the old flock's number and
    // name, FEEDGROUP and SCDESC02 the new one's.
    EXPECT_EQ(clip(log.rec().PRODGROUP), "3");
    EXPECT_EQ(clip(log.rec().SCDESC01), "Hill");
    EXPECT_EQ(clip(log.rec().FEEDGROUP), "5");
    EXPECT_EQ(clip(log.rec().SCDESC02), "Vlei");
    // The sort text begins with the old flock padded to five figures, and the same five figures
    // form the group break.
    EXPECT_EQ(clip(log.rec().STRSORT), "00003 - A1");
    EXPECT_EQ(clip(log.rec().GRPBREAK), "00003");
}

// Flocks of two to four figures are logged whole and break in the order of
// their numbers, not of their first three figures.
TEST_F(FlockBatchTest, TheChangeLogHoldsEveryFlockNumberWhole)
{
    // The flocks are deliberately out of order, so the sequence read back comes from the sort key
    // and not from the order of adding. Padding makes text order agree with number order: 00012,
    // 00123, 01234.
    const std::uint16_t flocks[] = {1234, 12, 123};
    for (std::uint32_t n = 1; n <= 3; ++n) sheep(n, "A" + std::to_string(n), "DOR", 0, flocks[n - 1]);
    postFlockNumbers(ctx(), users(), FlockPosting{5, false, Date()});
    EXPECT_EQ(buildFlockChangeLog(ctx()), 3u);
    auto log = ctx().access<dict::WRKTAB01>();
    log->setOrder(dict::WRK1::STRSORTK);
    std::vector<std::string> logged;
    while (log->next() == 0) {
        logged.push_back(std::string(clip(log.rec().PRODGROUP)) + " " + std::string(clip(log.rec().GRPBREAK)));
        EXPECT_EQ(clip(log.rec().FEEDGROUP), "5");
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"12 00012", "123 00123", "1234 01234"}));
}

}  // namespace
}  // namespace vlk::test
