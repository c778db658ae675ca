/*
 * Opens the two RFID reader pick lists over stored locations and readers, and checks their order,
 * their search and what a choice leaves behind. GLOBALREQUEST is set before a list is built;
 * select() then copies the chosen row into the alias record the caller reads and reports Completed
 * in GLOBALRESPONSE, while closing the empty list reports Cancelled.
 */
#include "devices/rfidreaderlookups.h"

#include "devices/playedreader.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using devices::SelRFIDReaderLocation;
using devices::SelRFIDReaderNumber;

class ReaderListTest : public TagReaderTest {};

TEST_F(ReaderListTest, LocationsAreListedInOrderAndTheChosenOneLandsInTheAlias)
{
    addLocation("07", "Handling Pens");
    addLocation("A2", "Auction Ring");
    ctx().access<ZGDATA09A>().rec().READLOC = "ZZ";   // the caller's, until a choice is made

    ctx().GLOBALREQUEST = Request::Select;
    SelRFIDReaderLocation list(ctx());
    ASSERT_EQ(list.rows().size(), 3u);
    EXPECT_EQ(list.rows()[0].READLOC, "07");
    EXPECT_EQ(list.rows()[2].READLOC, "A2");
    EXPECT_EQ(ctx().access<ZGDATA09A>().rec().READLOC, "ZZ");

    struct Case {
        std::string typed;
        std::size_t row;
    };
    // The search gives the first row not below the typed text, ignoring case: among 07, 12 and A2,
    // "1" finds row 1 and "a" row 2. "B" lies beyond them all and gives 3, one past the last row.
    for (const Case& c : {Case{"1", 1}, Case{"12", 1}, Case{"a", 2}, Case{"", 0}, Case{"B", 3}})
        EXPECT_EQ(list.locate(c.typed), c.row) << c.typed;

    list.select(list.locate("a"));
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Completed);
    EXPECT_EQ(ctx().access<ZGDATA09A>().rec().READLOC, "A2");
    EXPECT_EQ(ctx().access<ZGDATA09A>().rec().READDESC, "Auction Ring");
}

TEST_F(ReaderListTest, ClosingAnEmptyListCompletesNothing)
{
    auto locations = ctx().access<GDATA09A>();
    auto readers = ctx().access<GDATA09B>();
    readers->setOrder(GDTRN::READLOCNUMK);
    while (readers->next() == 0) ASSERT_EQ(readers->remove(), 0);
    locations->setOrder(GDTRL::READLOCK);
    while (locations->next() == 0) ASSERT_EQ(locations->remove(), 0);

    ctx().GLOBALREQUEST = Request::Select;
    SelRFIDReaderLocation list(ctx());
    EXPECT_TRUE(list.rows().empty());
    list.close();
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
}

TEST_F(ReaderListTest, ReadersAreListedByLocationThenNumber)
{
    addLocation("05", "Dip");
    addReader("RDR000999", "05");
    addReader("RDR000001", "12");
    ctx().GLOBALREQUEST = Request::Select;
    SelRFIDReaderNumber list(ctx());
    ASSERT_EQ(list.rows().size(), 3u);
    EXPECT_EQ(list.rows()[0].READNUM, "RDR000999");
    EXPECT_EQ(list.rows()[1].READNUM, "RDR000001");
    EXPECT_EQ(list.rows()[2].READNUM, "RDR000123");
    // Location 12 starts at row 1, so the typed text is matched against READLOC, not READNUM.
    EXPECT_EQ(list.locate("1"), 1u);

    list.select(2);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Completed);
    EXPECT_EQ(ctx().access<ZGDATA09B>().rec().READNUM, "RDR000123");
    EXPECT_EQ(ctx().access<ZGDATA09B>().rec().READLOC, "12");
}

}  // namespace
}  // namespace vlk::test
