/*
 * Drives the tag-programming sessions for a new and for an existing animal against a played reader
 * instead of a device. A press on the program button starts a timed cycle: ask the tag for its
 * number, derive the new serial, check that no other record holds the result, write it and read it
 * back. The tests run the timer until the cycle ends, then compare the commands on the line, the
 * messages on the port and the state of the session. The caller's identity and tag strings are
 * replaced only when OK follows a verified write.
 */
#include "devices/uhftagprogramming.h"

#include <functional>

#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/HDATA01A.h"
#include "devices/playedreader.h"
#include "runtime/database.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using devices::NewAnimalTagSession;
using devices::OldAnimalTagSession;
using devices::SiblingLamb;

// The played tag's serial 123456789012, written for a lamb born 100 days
// after the Standard Tag Date: counter 13, days 00100, the last five kept.
const std::string kNewSerial = "130010089012";
// One digit longer than the serial: 13, 00100, then a 5, then 89012. The last six digits, 589012,
// become the animal's identity, which is why the clash cases below use that value.
const std::string kNewTag = "1300100589012";
// Only the part after the last dot is the new serial, and \r ends the command. The tests count
// this exact text, so a count of 0 shows that this write never went out.
const std::string kWrite = "SGTIN=urn:epc:tag:sgtin-96:1.6001234567.025.130010089012\r";

class ProgramTagTest : public TagReaderTest {
protected:
    void SetUp() override
    {
        TagReaderTest::SetUp();
        // With a reader number already known, a session does not send SGLN? and shows no message
        // about the reader. The expected commands can then start at SGTIN? and the expected
        // messages hold only what the case is about.
        GBL.TAGREADERNO = "RDR000123";
    }

    // Day 0 is 2009-12-31, so born(100) is 2010-04-10 and yields the 00100 in the expected serial.
    // Moving this date would break the constants above.
    Date born(int daysAfterStandard) const { return Date::fromYmd(2009, 12, 31).addDays(daysAfterStandard); }

    // No fetch comes before the update, so this counts on addAnimal leaving the new record in the
    // ADATA01A buffer.
    void putAnimal(std::uint32_t number, const std::string& iden, std::uint16_t flock, const std::string& tag = "")
    {
        addAnimal(number, iden, "002", born(100));
        auto a = ctx().access<ADATA01A>();
        a.rec().HRDNUMB = flock;
        a.rec().ELTNUMB = tag;
        // A failed ASSERT in a helper returns from the helper only; the test that called it
        // carries on.
        ASSERT_EQ(a->update(), 0);
    }
    // The lamb belongs to animal 90, so a test that calls this adds that animal first.
    void putLamb(std::uint32_t number, const std::string& iden, std::uint16_t flock, const std::string& tag = "")
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().ANIMNUMB = 90;
        l.rec().PROGIDEN = iden;
        l.rec().PROGHRDNUMB = flock;
        l.rec().PROGELTNUMB = tag;
        ASSERT_EQ(l->insert(), 0);
    }
    // One number serves as both MULTINUMB and BNOTNUMB, and no ADREP01A record is added to go with
    // it.
    void putMultiple(std::uint32_t number, const std::string& iden, std::uint16_t flock, const std::string& tag = "")
    {
        auto m = ctx().access<ADREP01B>();
        m->clear();
        m.rec().MULTINUMB = number;
        m.rec().BNOTNUMB = number;
        m.rec().PROGIDEN = iden;
        m.rec().PROGHRDNUMB = flock;
        m.rec().PROGELTNUMB = tag;
        ASSERT_EQ(m->insert(), 0);
    }

    // Filled beforehand, so that a session which leaves them alone can be told from one that
    // clears them.
    std::string identity_ = "OLD ID";
    std::string tag_ = "OLD TAG";
};

TEST_F(ProgramTagTest, AVerifiedTagIsHandedBackOnOk)
{
    // Without a reader number the session has to identify the reader first, which adds the SGLN?
    // command and the one message expected below.
    GBL.TAGREADERNO.clear();
    putAnimal(1, "A1", 1, "OLDTAG01");
    OldAnimalTagSession w(ctx(), line_, 1, identity_, tag_);
    ASSERT_TRUE(w.open());
    // The session was given just the animal's number, so identity, tag and birth date must come
    // from the stored record.
    EXPECT_EQ(w.animal().identity, "A1");
    EXPECT_EQ(w.animal().tag, "OLDTAG01");
    EXPECT_EQ(w.birthDate(), born(100));

    w.pressProgramButton();
    // Pressed again while the tag is being written: the cycle goes on.
    while (line_.count(kWrite) == 0 && !w.closed()) {
        // Stepped by hand rather than with runTimer, so that the loop stops right after the write
        // has gone out and the second press falls in mid-cycle. The test on closed() keeps the
        // loop from running on if the window shuts before it writes.
        line_.advance();
        w.tick();
    }
    w.pressProgramButton();
    runTimer(w, line_);

    // The write appears once although the button was pressed twice; the last SGTIN? is the reading
    // back that verifies it.
    EXPECT_EQ(line_.written, (std::vector<std::string>{"SGLN?\r", "SGTIN?\r", kWrite, "SGTIN?\r"}));
    EXPECT_TRUE(w.verified());
    EXPECT_EQ(w.rawTag(), "589012");
    EXPECT_EQ(w.newSequence(), "589012");
    EXPECT_EQ(w.newUhfTag(), kNewTag);
    EXPECT_EQ(port_.messages().size(), 1u);   // the reader identified

    w.pressProgramButton();
    EXPECT_EQ(line_.written.size(), 4u) << "a verified tag is kept";
    w.pressOk();
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(identity_, "589012");
    EXPECT_EQ(tag_, kNewTag);
}

TEST_F(ProgramTagTest, OkWithoutAVerifiedTagHandsBackNothing)
{
    NewAnimalTagSession w(ctx(), line_, 1, born(100), 1, identity_, tag_);
    ASSERT_TRUE(w.open());
    w.pressOk();
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(identity_, "OLD ID");
    EXPECT_EQ(tag_, "OLD TAG");
}

TEST_F(ProgramTagTest, AWriteThatDidNotTakeIsReportedAndCanBeRepeated)
{
    // The reader takes the write but the tag keeps its old serial. The message therefore shows
    // what was read back, 123456789012, before what should be there, 130010089012.
    line_.keepsWrites = false;
    NewAnimalTagSession w(ctx(), line_, 0, born(100), 1, identity_, tag_);
    ASSERT_TRUE(w.open());
    w.pressProgramButton();
    runTimer(w, line_);
    EXPECT_EQ(shown(), std::vector<std::string>{"The new Tag Number was not Properly Written/Re-Programmed!\r\t"
                                                "123456789012\t-\t130010089012\r\r"
                                                "Please Try Again by Pressing the \"Read/Write Electronc Tag Button\""});
    EXPECT_FALSE(w.verified());
    // A failed verification also drops the number that was worked out, so nothing unproven is left
    // to hand back.
    EXPECT_EQ(w.newUhfTag(), "");
    EXPECT_EQ(w.rawTag(), "");

    line_.keepsWrites = true;
    w.pressProgramButton();
    runTimer(w, line_);
    // The tag still carries its first serial, so the second cycle derives the same number and
    // sends the same command again.
    EXPECT_EQ(line_.count(kWrite), 2u);
    EXPECT_TRUE(w.verified());
}

TEST_F(ProgramTagTest, AWriteThePortRefusesIsReportedAndTheButtonStartsAgain)
{
    NewAnimalTagSession w(ctx(), line_, 0, born(100), 1, identity_, tag_);
    ASSERT_TRUE(w.open());
    w.pressProgramButton();
    // The tag is asked for; the port then refuses the write.
    line_.refusesWrites = "The device /dev/ttyS0 takes no more bytes";
    runTimer(w, line_);
    EXPECT_EQ(shown(), std::vector<std::string>{"The device /dev/ttyS0 takes no more bytes"});
    // The refusal ends the cycle instead of leaving it to try again on the next tick; a new press
    // is needed.
    EXPECT_FALSE(w.timerRunning());
    EXPECT_EQ(line_.count(kWrite), 0u);
    EXPECT_EQ(w.newUhfTag(), "");
    EXPECT_FALSE(w.verified());

    line_.refusesWrites.clear();
    w.pressProgramButton();
    runTimer(w, line_);
    EXPECT_EQ(line_.count(kWrite), 1u);
    EXPECT_TRUE(w.verified());
}

TEST_F(ProgramTagTest, ATagRefusedOnReadingBackLetsTheButtonStartAgain)
{
    // Set in the record buffer without an update. The refusal text below takes its name from
    // there.
    ctx().access<HDATA01A>().rec().HERDNAME = "Rivendell Stud";
    line_.tagAfterWrite = "urn:epc:tag:sgtin-96:1.6009999999.025.130010089012";
    NewAnimalTagSession w(ctx(), line_, 0, born(100), 1, identity_, tag_);
    ASSERT_TRUE(w.open());
    w.pressProgramButton();
    runTimer(w, line_);
    EXPECT_EQ(shown(), std::vector<std::string>{"The Tag Flock/Company Prefix (6009999999) is not the same as the\r"
                                                "Registered Flock/Company Prefix (6001234567) for\rRivendell Stud"});
    EXPECT_EQ(w.newUhfTag(), "");

    // The played tag gets its registered prefix back, and with tagAfterWrite empty the next
    // reading back shows what was really written, so the second cycle can verify.
    line_.tag = std::string(kTagUri);
    line_.tagAfterWrite.clear();
    w.pressProgramButton();
    runTimer(w, line_);
    EXPECT_TRUE(w.verified());
}

TEST_F(ProgramTagTest, ABirthDateTheSerialCannotCarryWritesNothing)
{
    // This is 364 days before day 0. The serial has five digits for the days and no room for a
    // sign, so a negative count is refused with the same message as one above 99,999.
    NewAnimalTagSession w(ctx(), line_, 0, Date::fromYmd(2009, 1, 1), 1, identity_, tag_);
    ASSERT_TRUE(w.open());
    w.pressProgramButton();
    runTimer(w, line_);
    EXPECT_FALSE(w.closed());
    // The date is checked after the tag has been read but before any write, hence the single
    // query.
    EXPECT_EQ(line_.written, std::vector<std::string>{"SGTIN?\r"});
    EXPECT_EQ(w.newUhfTag(), "");
    EXPECT_EQ(shown(), std::vector<std::string>{"The Number of Days (-364) since the Standard Tag Date > 99,999 - "
                                                "Adjust the Standard Tag Date"});
}

// The mode decides who is compared with the new tag. Mode 0 looks at animals only, mode 1 adds
// lambs, an unlisted mode such as 5 acts like 1, and mode 2 takes in the given sibling and
// multiple-birth progeny. An equal identity counts only within the same flock, here flock 1.
TEST_F(ProgramTagTest, ALambsTagMayBeNobodyElses)
{
    struct Case {
        const char* name;
        std::uint8_t mode;
        // Flock, tag and identity, in that order; {} stands for no sibling.
        SiblingLamb sibling;
        // Called inside the case's WriteScope, so the records it adds are gone before the next
        // case.
        std::function<void()> setUp;
        std::string refusal;   // empty: the tag is written
    };
    const Case cases[] = {
        {"an animal has the tag", 0, {}, [&] { putAnimal(7, "B7", 1, kNewTag); },
         "There is already an Animal (B7) with HF Tag No.: 1300100589012"},
        {"an animal of the flock has the identity", 0, {}, [&] { putAnimal(7, "589012", 1); },
         "There is already an Animal (589012) with this Identity Number in Flock: 1"},
        {"the identity in another flock", 0, {}, [&] { putAnimal(7, "589012", 2); }, ""},
        {"mode 0 looks at animals only", 0, {}, [&] { putLamb(5, "L5", 1, kNewTag); }, ""},
        {"a lamb has the tag", 1, {}, [&] { putLamb(5, "L5", 1, kNewTag); },
         "There is already a Lamb (L5) with HF Tag No.: 1300100589012"},
        {"a lamb of the flock has the identity", 1, {}, [&] { putLamb(5, "589012", 1); },
         "There is already a Lamb (589012) with this Identity Number in Flock: 1"},
        {"other modes are mode 1", 5, {}, [&] { putLamb(5, "L5", 1, kNewTag); },
         "There is already a Lamb (L5) with HF Tag No.: 1300100589012"},
        {"animals come before lambs", 1, {}, [&] { putAnimal(7, "B7", 1, kNewTag), putLamb(5, "L5", 1, kNewTag); },
         "There is already an Animal (B7) with HF Tag No.: 1300100589012"},
        {"the sibling has the tag", 2, {1, kNewTag, "S2"}, [] {},
         "There is already a Sibling (S2) with HF Tag No.: 1300100589012"},
        {"the sibling has the identity", 2, {1, "", "589012"}, [] {},
         "There is already a Sibling (589012) with this Identity Number in Flock: 1"},
        {"the sibling is of another flock", 2, {2, "", "589012"}, [] {}, ""},
        {"a sibling is not looked at in mode 1", 1, {1, kNewTag, "S2"}, [] {}, ""},
        {"multiple-birth progeny are not looked at in mode 1", 1, {}, [&] { putMultiple(3, "M3", 1, kNewTag); },
         ""},
        {"multiple-birth progeny has the tag", 2, {}, [&] { putMultiple(3, "M3", 1, kNewTag); },
         "There is already a Sibling (M3) with HF Tag No.: 1300100589012"},
        {"multiple-birth progeny has the identity", 2, {}, [&] { putMultiple(3, "589012", 1); },
         "There is already a Sibling (589012) with this Identity Number in Flock: 1"},
    };
    // Added outside the scope below, so the dam of putLamb's records outlives the rollback of each
    // case.
    addAnimal(90, "DAM90");
    for (const auto& c : cases) {
        bool verified = false;
        std::size_t writes = 0;
        std::string newTag;
        {
            // Rolled back after each case; what it said is seen after that.
            WriteScope scratch(db());
            c.setUp();
            // Messages are not part of the rollback, so those of the case before must be cleared
            // by hand.
            port_.clear();
            PlayedReader line;
            std::string identity, tag;
            NewAnimalTagSession w(ctx(), line, c.mode, born(100), 1, identity, tag, c.sibling);
            ASSERT_TRUE(w.open());
            w.pressProgramButton();
            runTimer(w, line);
            // Copied out because the session ends with this block, while the checks come after it.
            verified = w.verified();
            writes = line.count(kWrite);
            newTag = w.newUhfTag();
        }
        if (c.refusal.empty()) {
            EXPECT_TRUE(verified) << c.name;
            EXPECT_TRUE(port_.messages().empty()) << c.name;
        } else {
            EXPECT_EQ(shown(), std::vector<std::string>{c.refusal}) << c.name;
            // The clash must be found before the write; a refusal afterwards would leave the
            // duplicate number on the tag.
            EXPECT_EQ(writes, 0u) << c.name;
            EXPECT_EQ(newTag, "") << c.name;
        }
    }
}

// The animal being retagged is left out of the identity check. Otherwise one that already bears
// its visual number, 589012, could never be programmed again.
TEST_F(ProgramTagTest, AnExistingAnimalMayKeepItsOwnIdentity)
{
    struct Case {
        const char* name;
        std::string own;                 // the animal's identity
        std::uint16_t otherFlock;        // where another animal has the visual number; 0: nowhere
        bool refused;
    };
    const Case cases[] = {
        {"its own identity is the visual number", "589012", 0, false},
        {"another animal of its flock has it", "A1", 1, true},
        {"an animal of another flock has it", "A1", 2, false},
    };
    for (const auto& c : cases) {
        bool verified = false;
        {
            WriteScope scratch(db());
            putAnimal(1, c.own, 1);
            if (c.otherFlock != 0) putAnimal(2, "589012", c.otherFlock);
            port_.clear();
            PlayedReader line;
            // The fixture's strings can be shared by the cases because none of them presses OK.
            OldAnimalTagSession w(ctx(), line, 1, identity_, tag_);
            ASSERT_TRUE(w.open());
            w.pressProgramButton();
            runTimer(w, line);
            verified = w.verified();
        }
        EXPECT_EQ(verified, !c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(shown(), std::vector<std::string>{
                                   "There is already an Animal (589012) with this Identity Number in Flock: 1"});
        }
    }
}

TEST_F(ProgramTagTest, CancellingAReplyWithoutATagStopsTheCycle)
{
    line_.script("SGTIN?\r", "NO TAG IN THE FIELD\r\n");
    // Queued before the timer runs, since the question comes up in the middle of the cycle.
    port_.answer(Button::Cancel);
    NewAnimalTagSession w(ctx(), line_, 0, born(100), 1, identity_, tag_);
    ASSERT_TRUE(w.open());
    w.pressProgramButton();
    runTimer(w, line_);
    EXPECT_FALSE(w.closed());
    EXPECT_FALSE(w.timerRunning());
    // \xff stays a single byte only because N is not a hexadecimal digit. A reply starting with
    // 0-9 or A-F would need the literal split after it.
    EXPECT_EQ(port_.lastMessage().text, "Unable to Read a Valid Tag Number!\r\r\xffNO TAG IN THE FIELD\r\n");
    EXPECT_EQ(port_.lastMessage().buttons, Button::Retry | Button::Cancel);
    EXPECT_EQ(line_.count(kWrite), 0u);
}

}  // namespace
}  // namespace vlk::test
