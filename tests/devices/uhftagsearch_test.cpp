/*
 * Checks how a six-digit sequence number leads to an animal, and how the retagging window uses
 * that search. The search first gathers animals whose identity is the number, then, if that gives
 * no choice, animals whose tag ends in it. A single candidate is returned at once; several go into
 * the work table WRKTAB09 for a selection callback, which answers through GLOBALRESPONSE and the
 * table's current record. ReTagSession takes the animal found, programs its tag and stores the new
 * numbers on OK.
 */
#include "devices/uhftagsearch.h"

#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "devices/playedreader.h"
#include "runtime/writescope.h"
#include "support/newdataset.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using devices::SearchAnimalUHFTagSeqNo;
using devices::ReTagSession;
using devices::SelanAnimal;

// Tests pass in their own selection callback, so no window opens and selections_ shows how often a
// list was offered.
class TagSearchTest : public TagReaderTest {
protected:
    void putAnimal(std::uint32_t number, const std::string& iden, std::uint16_t flock, const std::string& status,
                   const std::string& tag = "")
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = flock;
        a.rec().IDENNUMB = iden;
        // 100 days after 2009-12-31, which puts 00100 into the serial when this animal is
        // retagged.
        a.rec().BRTDATE = Date::fromYmd(2010, 4, 10);
        a.rec().ELTNUMB = tag;
        a.rec().INHRDSTATUS = codeNumber("CANC", status);
        ASSERT_EQ(a->insert(), 0) << iden;
    }
    // Expected to be 0 after a search, so that no old candidates turn up in the next list.
    std::int64_t candidatesLeft() { return ctx().access<WRKTAB09>()->recordCount(); }

    // A selection window that picks the n-th row (from 1), or declines with 0.
    SelanAnimal picking(int n)
    {
        // n is captured by value because the callback runs after picking has returned. The ASSERT
        // inside leaves only the callback, and then no response is set.
        return [this, n](DataContext& c) {
            ++selections_;
            EXPECT_EQ(c.GLOBALREQUEST, Request::Select);
            auto rows = c.access<WRKTAB09>();
            rows->setOrder(WRK9::STRSORTK);
            // Each next() moves the buffer on by one row, so after n steps it holds the chosen
            // one, which is where the search looks for the answer.
            for (int i = 0; i < n; ++i) ASSERT_EQ(rows->next(), 0);
            c.GLOBALRESPONSE = n > 0 ? Response::Completed : Response::Cancelled;
        };
    }

    int selections_ = 0;
};

TEST_F(TagSearchTest, OneInFlockAnimalWithTheIdentityIsFoundWithoutAList)
{
    putAnimal(1, "589012", 1, "001");
    putAnimal(2, "589012", 2, "011");   // died: not in the flock
    // Starts at a wrong value to prove that the search sets the count itself.
    std::uint16_t count = 99;
    EXPECT_EQ(SearchAnimalUHFTagSeqNo(ctx(), "589012", count, picking(1)), 1u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(selections_, 0);
    EXPECT_EQ(candidatesLeft(), 0);
}

TEST_F(TagSearchTest, SeveralCandidatesAreListedForTheUserToChoose)
{
    putAnimal(1, "589012", 1, "001");
    putAnimal(2, "589012", 2, "000");
    addAnimal(50, "SIRE50", "001");
    addAnimal(51, "DAM51");
    addPedigree(2, 50, 51);
    auto group = ctx().access<HDATA06A>();
    group.rec().GROUPNUMB = 3;
    group.rec().GROUPCODE = "PG3";
    ASSERT_EQ(group->insert(), 0);
    auto a = ctx().access<ADATA01A>();
    // putAnimal sets no group, so the record is fetched again and linked to group 3, whose code
    // PG3 must show up in the list.
    a.rec().ANIMNUMB = 2;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().PRODNUMB = 3;
    ASSERT_EQ(a->update(), 0);

    std::vector<WRK9::Record> listed;
    const SelanAnimal second = [&](DataContext& c) {
        auto rows = c.access<WRKTAB09>();
        rows->setOrder(WRK9::STRSORTK);
        while (rows->next() == 0) listed.push_back(rows.rec());
        // The loop ends when next() fails, with row 2 still in the buffer, so completing here
        // chooses animal 2.
        c.GLOBALRESPONSE = Response::Completed;   // the buffer holds the last row
    };
    std::uint16_t count = 0;
    EXPECT_EQ(SearchAnimalUHFTagSeqNo(ctx(), "589012", count, second), 2u);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(listed.size(), 2u);
    // The sort key is the flock in two digits followed by the identity: flock 1 and 589012 give
    // 01589012. The list therefore runs by flock first.
    EXPECT_EQ(listed[0].STRSORT, "01589012");
    EXPECT_EQ(listed[1].STRSORT, "02589012");
    EXPECT_EQ(listed[1].INTNUMB, 2u);
    EXPECT_EQ(listed[1].FLKNUMB, 2);
    EXPECT_EQ(listed[1].SIREIDEN, "SIRE50");
    EXPECT_EQ(listed[1].BDAMIDEN, "DAM51");
    EXPECT_EQ(listed[1].PGRP_CODE, "PG3");
    EXPECT_EQ(listed[0].SIREIDEN, "");   // no pedigree record: no parents
    EXPECT_EQ(candidatesLeft(), 0);
}

// The identities X1 and X2 rule out a match by identity, so only the tag can decide. Here status
// 001 is not enough, although it is for a match by identity; 000 is accepted. The tag ending in
// 589013 must not match.
TEST_F(TagSearchTest, AnAnimalWhoseTagEndsInTheNumberIsFoundOnlyWhenInTheFlock)
{
    struct Case {
        std::string status;
        std::uint32_t found;
    };
    for (const Case& c : {Case{"000", 1}, Case{"001", 0}}) {
        WriteScope scratch(db());
        putAnimal(1, "X1", 1, c.status, "1300100589012");
        putAnimal(2, "X2", 1, "000", "1300100589013");
        std::uint16_t count = 0;
        EXPECT_EQ(SearchAnimalUHFTagSeqNo(ctx(), "589012", count, picking(1)), c.found) << c.status;
        // The animal's number is 1, so the same expected value serves as the count: one found or
        // none.
        EXPECT_EQ(count, c.found) << c.status;
    }
}

// Both passes write only the run's list: they go on while another station
// is in the middle of a posting.
TEST_F(TagSearchTest, TheSearchRunsWhileAnotherStationPosts)
{
    putAnimal(1, "X1", 1, "000", "1300100589012");
    DatabasePaths paths = db().paths();
    // Only the work file differs. The data files are the same, so the posting below holds the very
    // data that is searched.
    paths.work = dir_.path() / "other-work.db";
    std::string error;
    auto station = test::openDataSetAgain(paths, &error);
    ASSERT_TRUE(station) << error;
    WriteScope posting(*station);
    ASSERT_TRUE(posting.started());
    // The value does not matter; the point is an uncommitted change to the animal being looked
    // for.
    ASSERT_EQ(station->exec("UPDATE " + station->storeTable(ADATA01A::decl()).qualifiedName() + " SET "
                            + sqlName("NUMBSIBL") + " = 2 WHERE " + sqlName("ANIMNUMB") + " = 1"),
              0);
    // Kept short so that a search which did need the lock would fail soon instead of waiting for
    // the posting.
    db().setBusyTimeout(100);

    std::uint16_t count = 0;
    EXPECT_NO_THROW(EXPECT_EQ(SearchAnimalUHFTagSeqNo(ctx(), "589012", count, picking(1)), 1u));
    EXPECT_EQ(count, 1);
    // The search must not have disturbed the other station either: its posting still commits.
    EXPECT_EQ(posting.commit(), 0) << posting.errorText();
}

TEST_F(TagSearchTest, ADeclinedListFallsBackToTheTagsAndSaysWhatWasFound)
{
    struct Case {
        const char* name;
        int byTag;   // animals of status 000 whose tag ends in the number
        std::string warning;
    };
    const Case cases[] = {
        {"nothing by tag", 0, "There is not an Animal for the Supplied Sequence Number"},
        {"several by tag, declined again", 2, "One of the Animal's with the Supplied Sequence Number was not Selected"},
    };
    for (const auto& c : cases) {
        // Starts at 99, so the 0 expected below must come from the session.
        std::uint32_t animal = 99;
        {
            // Rolled back after each case; what it said is seen after that.
            WriteScope scratch(db());
            putAnimal(1, "589012", 1, "001");
            putAnimal(2, "589012", 2, "001");
            for (int i = 0; i < c.byTag; ++i)
                putAnimal(10 + i, "T" + std::to_string(i), 1, "000", "99999" + std::to_string(i) + "0589012");
            port_.clear();
            selections_ = 0;
            std::string tag = "OLD";
            ReTagSession w(ctx(), line_, tag, picking(0));
            ASSERT_TRUE(w.open());
            w.acceptSequenceNumber("589012");
            animal = w.animal().animal;
        }
        // The two animals with the identity always cause one list. Two more by tag cause a second,
        // while none by tag leaves nothing to offer.
        EXPECT_EQ(selections_, c.byTag >= 2 ? 2 : 1) << c.name;
        EXPECT_EQ(shown(), std::vector<std::string>{c.warning}) << c.name;
        EXPECT_EQ(animal, 0u) << c.name;
    }
}

TEST_F(TagSearchTest, TheSequenceNumberIsPaddedAndMustBeDigits)
{
    putAnimal(1, "000012", 1, "001");
    std::string tag;
    // picking(0) would decline a list, so getting animal 1 shows that a single match is taken
    // without asking.
    ReTagSession w(ctx(), line_, tag, picking(0));
    ASSERT_TRUE(w.open());
    w.acceptSequenceNumber("12");
    EXPECT_EQ(w.sequenceNumber(), "000012");
    EXPECT_EQ(w.animal().animal, 1u);
    EXPECT_TRUE(port_.messages().empty());

    w.acceptSequenceNumber("12A");
    EXPECT_EQ(shown(), std::vector<std::string>{"The Supplied Sequence Number is Not Numeric"});
    w.acceptSequenceNumber("   ");
    // Still the one message from 12A: blank input is passed over silently.
    EXPECT_EQ(port_.messages().size(), 1u);
}

TEST_F(TagSearchTest, ReTaggingStoresTheNewTagSoTheAnimalIsFoundByItsNewNumber)
{
    GBL.TAGREADERNO = "RDR000123";
    putAnimal(1, "111111", 1, "001", "OLDTAG");
    std::string tag = "OLD";
    ReTagSession w(ctx(), line_, tag, picking(0));
    ASSERT_TRUE(w.open());
    w.acceptSequenceNumber("111111");
    ASSERT_EQ(w.animal().animal, 1u);
    EXPECT_EQ(w.animal().tag, "OLDTAG");
    w.pressProgramButton();
    runTimer(w, line_);
    ASSERT_TRUE(w.verified());
    w.pressOk();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(tag, "1300100589012");

    // Read back from the table, since the session's own state would not prove that OK stored
    // anything.
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    EXPECT_EQ(a.rec().IDENNUMB, "589012");
    EXPECT_EQ(a.rec().ELTNUMB, "1300100589012");
    std::uint16_t count = 0;
    // With status 001 the animal would not be found by its tag, so this match rests on the new
    // identity.
    EXPECT_EQ(SearchAnimalUHFTagSeqNo(ctx(), "589012", count, picking(0)), 1u);
}

TEST_F(TagSearchTest, WithoutAnAnimalNoTagIsWrittenAndOkStoresNothing)
{
    GBL.TAGREADERNO = "RDR000123";
    putAnimal(1, "111111", 1, "001", "OLDTAG");
    std::string tag = "OLD";
    ReTagSession w(ctx(), line_, tag, picking(0));
    ASSERT_TRUE(w.open());
    // No animal has this number, so the session has none to program.
    w.acceptSequenceNumber("222222");
    w.pressProgramButton();
    runTimer(w, line_);
    // No birth date to carry in the serial.
    EXPECT_EQ(line_.written, std::vector<std::string>{"SGTIN?\r"});
    EXPECT_FALSE(w.verified());
    w.pressOk();
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(tag, "OLD");
    // Animal 1 was never selected, so its stored identity must be unchanged.
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    EXPECT_EQ(a.rec().IDENNUMB, "111111");
}

}  // namespace
}  // namespace vlk::test
