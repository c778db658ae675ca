/*
 * Runs the tag reading window, HfTagReadSession, through whole dialogues and checks what was sent,
 * what the user was shown and what the caller's tag holds afterwards. Most tests play the reader
 * on line_ with default or scripted answers and preload the user's button on port_; the last ones
 * use a real serial port on a pseudo-terminal. GBL.TAGREADERNO links the stages: while it is empty
 * the window first asks SGLN? to identify the reader, and once it is set the window goes straight
 * to SGTIN1?. Tests about tags therefore set it beforehand.
 */
#include "devices/hftagreader.h"

#include <stdlib.h>

#include "devices/playedreader.h"
#include "devices/serialdevices.h"
#include "dictionary/generated/GDATA03B.h"
#include "support/pseudoterminal.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using devices::HfTagReadSession;

const std::string kIdentified =
    "The Tag Reader with Serial Number: RDR000123\rfor Shearing Shed was Identified and is Ready to use !";

class ReadTagTest : public TagReaderTest {
protected:
    // Opens the window and runs it until it waits for the user or closes.
    HfTagReadSession& openAndRun()
    {
        // The new window replaces the previous one, so a reference returned by an earlier call
        // dangles after the next call.
        window_ = std::make_unique<HfTagReadSession>(ctx(), line_, tag_);
        EXPECT_TRUE(window_->open());
        runTimer(*window_, line_);
        return *window_;
    }

    // A recognizable starting value tells an untouched tag from one the window cleared or
    // overwrote. The window writes its result here, so the member is declared before window_ and
    // is destroyed after it.
    std::string tag_ = "CALLERS TAG";
    std::unique_ptr<HfTagReadSession> window_;
};

TEST_F(ReadTagTest, IdentifiesTheReaderOnceThenReadsATagArrivingInPieces)
{
    // Bytes already waiting when the window opens must not be taken for the start of the identity
    // reply.
    line_.arriveNow("stale bytes from before");
    auto& w = openAndRun();
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w.result(), HfTagReadSession::TagRead);
    EXPECT_EQ(tag_, "1234567589012");
    EXPECT_EQ(line_.written, (std::vector<std::string>{"SGLN?\r", "SGTIN1?\r"}));
    EXPECT_EQ(shown(), std::vector<std::string>{kIdentified});
    EXPECT_EQ(port_.lastMessage().caption, "Information...");
    EXPECT_EQ(GBL.TAGREADERNO, "RDR000123");
    EXPECT_EQ(GBL.HFTOPEN, 1);

    // The next window goes straight to the tag.
    line_.written.clear();
    // The second window has its own tag, so the value left by the first cannot satisfy the check.
    std::string second;
    HfTagReadSession again(ctx(), line_, second);
    ASSERT_TRUE(again.open());
    runTimer(again, line_);
    EXPECT_EQ(line_.written, std::vector<std::string>{"SGTIN1?\r"});
    EXPECT_EQ(second, "1234567589012");
}

TEST_F(ReadTagTest, AReaderThatDoesNotBelongIsNotIdentifiedAndTheWindowWaits)
{
    struct Case {
        std::string identity;
        std::string warning;
    };
    const Case cases[] = {
        {"urn:epc:tag:sgln-96:0.6009999999.12.RDR000123",
         "The Tag Reader Flock/Company Prefix (6009999999) is not the same as\r"
         "the Registered Flock/Company Prefix (6001234567) for\rFlock Number: 1"},
        {"urn:epc:tag:sgln-96:0.6001234567.12.RDR999999",
         "Tag Reader with Serial Number: RDR999999\r\tis not Recognized/Identifiable"},
        // Registered, but at a location that is not.
        {"urn:epc:tag:sgln-96:0.6001234567.77.RDR000777",
         "Unable to Identify the Location (77) of the\rTag Reader with Serial Number: RDR000777"},
    };
    // RDR000777 has to be registered, or the third case would stop at the not-recognized warning
    // and not reach the location check.
    addReader("RDR000777", "12");
    for (const auto& c : cases) {
        port_.clear();
        line_.identity = c.identity;
        auto& w = openAndRun();
        EXPECT_FALSE(w.closed()) << c.warning;
        // Open but with the timer stopped means the window is waiting for the user, not for
        // another reply.
        EXPECT_FALSE(w.timerRunning()) << c.warning;
        EXPECT_EQ(w.attempts(), 0) << c.warning;
        EXPECT_EQ(shown(), std::vector<std::string>{c.warning});
        EXPECT_EQ(port_.lastMessage().caption, "Warning...");
        EXPECT_EQ(GBL.TAGREADERNO, "") << c.warning;
        EXPECT_EQ(tag_, "CALLERS TAG");
    }
}

TEST_F(ReadTagTest, IdentificationGivesUpAfterOneFailedQuery)
{
    struct Case {
        const char* name;
        bool silent;
        std::string answer;
    };
    // All three end alike with one query sent. The last answer is 19 bytes, line end included, so
    // it stays below the identity's minimum length.
    const Case cases[] = {
        {"silent reader", true, ""},
        {"only two dots", false, answerOf("urn:epc:tag:sgln-96:0.6001234567.12RDR000123456")},
        {"fewer than 24 bytes", false, "SUCCESS: sgln-96:\r\n"},
    };
    for (const auto& c : cases) {
        port_.clear();
        line_.written.clear();
        // With no identity set the played reader does not answer at all; a scripted answer is used
        // ahead of the default.
        if (c.silent)
            line_.identity.clear();
        else
            line_.script("SGLN?\r", c.answer);
        auto& w = openAndRun();
        EXPECT_TRUE(w.closed()) << c.name;
        EXPECT_EQ(w.result(), 0) << c.name;
        EXPECT_EQ(line_.written, std::vector<std::string>{"SGLN?\r"}) << c.name;
        EXPECT_EQ(shown(), std::vector<std::string>{"Unable to Identify the RFID Tag Reader"}) << c.name;
        EXPECT_EQ(tag_, "CALLERS TAG");
    }
}

// A question the port would not send is reported, and the window waits for
// the user instead of for a reply that cannot come.
TEST_F(ReadTagTest, ACommandThePortRefusesIsReportedAndTheButtonTriesAgain)
{
    const std::string refused = "Unable to write to /dev/ttyS0: Input/output error";
    // The order matters: the first round ends with a successful read, which also identifies the
    // reader, so the unidentified round has to run first.
    for (const bool identified : {false, true}) {
        SCOPED_TRACE(identified ? "the tag request" : "the identification");
        port_.clear();
        line_.written.clear();
        line_.refusesWrites = refused;
        if (identified) GBL.TAGREADERNO = "RDR000123";
        auto& w = openAndRun();
        EXPECT_FALSE(w.closed());
        EXPECT_FALSE(w.timerRunning());
        EXPECT_FALSE(w.clockShown());
        EXPECT_EQ(shown(), std::vector<std::string>{refused});
        EXPECT_EQ(port_.lastMessage().caption, "Warning...");

        // Once writes are accepted again, the button has to restart the dialogue by itself, since
        // the refused command left the timer stopped.
        line_.refusesWrites.clear();
        w.pressReadButton();
        runTimer(w, line_);
        EXPECT_EQ(w.result(), HfTagReadSession::TagRead);
        EXPECT_EQ(tag_, "1234567589012");
        EXPECT_EQ(line_.written.back(), "SGTIN1?\r");
    }
}

TEST_F(ReadTagTest, AnIdentityReplyWithoutSuccessOffersRetry)
{
    // A scripted answer serves one request. The retried SGLN? gets the default identity, which is
    // why the second attempt succeeds.
    line_.script("SGLN?\r", "READER BUSY PLEASE WAIT\r\n");
    port_.answer(Button::Retry);
    auto& w = openAndRun();
    EXPECT_EQ(w.result(), HfTagReadSession::TagRead);
    EXPECT_EQ(line_.count("SGLN?\r"), 2u);
    // The first message is the retry prompt, with the raw reply appended after a \xff byte; the
    // second comes from the successful identification.
    const auto m = port_.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "Unable to Read a Valid SGLN Tag Number!\r\r\xffREADER BUSY PLEASE WAIT\r\n");
    EXPECT_EQ(m[0].buttons, Button::Retry | Button::Cancel);

    port_.clear();
    // The first half identified the reader. Without clearing this, the next window would skip
    // SGLN? and the Cancel prompt would not appear.
    GBL.TAGREADERNO.clear();
    line_.script("SGLN?\r", "READER BUSY PLEASE WAIT\r\n");
    port_.answer(Button::Cancel);
    auto& cancelled = openAndRun();
    EXPECT_TRUE(cancelled.closed());
    EXPECT_EQ(cancelled.result(), 0);
}

TEST_F(ReadTagTest, ATagOfAnotherFlockOrSpeciesIsRefusedAndTheWindowStaysOpen)
{
    struct Case {
        std::string tag;
        std::string warning;
    };
    // Each tag fails one check only: the first has item reference 035, species 3, with the right
    // prefix, and the second has species 2 with a foreign prefix.
    const Case cases[] = {
        {"urn:epc:tag:sgtin-96:1.6001234567.035.123456789012",
         "The Specie Code (3) of the Tag Read, is not for Sheep (2)"},
        {"urn:epc:tag:sgtin-96:1.6009999999.025.123456789012",
         "The Tag Flock/Company Prefix (6009999999) is not the same as the\r"
         "Registered Flock/Company Prefix (6001234567) for\rFlock Number: 1"},
    };
    GBL.TAGREADERNO = "RDR000123";
    for (const auto& c : cases) {
        port_.clear();
        line_.tag = c.tag;
        auto& w = openAndRun();
        EXPECT_FALSE(w.closed()) << c.warning;
        EXPECT_EQ(w.result(), 0) << c.warning;
        EXPECT_EQ(shown(), std::vector<std::string>{c.warning});
        EXPECT_EQ(tag_, "CALLERS TAG");

        // A later good read still succeeds.
        line_.tag = std::string(kTagUri);
        w.pressReadButton();
        runTimer(w, line_);
        EXPECT_EQ(w.result(), HfTagReadSession::TagRead);
        EXPECT_EQ(tag_, "1234567589012");
        // The good read replaced the value, so it is put back for the next round's check that a
        // refused tag leaves it alone.
        tag_ = "CALLERS TAG";
    }
}

TEST_F(ReadTagTest, AnUnusableTagReplyIsAskedForAgainWithoutAWord)
{
    GBL.TAGREADERNO = "RDR000123";
    // The first reply is cut short and the second has a # inside the prefix. Both are Unusable, so
    // the window repeats the request silently, and the third gets the default tag.
    line_.script("SGTIN1?\r", "SUCCESS: urn:epc:tag:sgtin-96:1.6001234567.025.1234\r\n");
    line_.script("SGTIN1?\r", "SUCCESS: urn:epc:tag:sgtin-96:1.600123#567.025.123456789012\r\n");
    auto& w = openAndRun();
    EXPECT_EQ(w.result(), HfTagReadSession::TagRead);
    EXPECT_EQ(line_.count("SGTIN1?\r"), 3u);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ReadTagTest, AReplyWithoutATagLetsTheUserSayWhatHappened)
{
    struct Case {
        unsigned button;
        std::uint8_t result;
    };
    const Case cases[] = {
        {devices::NoTagButton::LostTag, HfTagReadSession::LostTag},
        {devices::NoTagButton::FaultyTag, HfTagReadSession::FaultyTag},
        {devices::NoTagButton::Cancel, HfTagReadSession::Cancelled},
    };
    GBL.TAGREADERNO = "RDR000123";
    for (const auto& c : cases) {
        port_.clear();
        // The round before left the tag empty, so it is refilled to show that this round clears it
        // too.
        tag_ = "CALLERS TAG";
        line_.script("SGTIN1?\r", "NO TAG IN THE FIELD\r\n");
        // The button is queued before the window runs, because the message comes up inside
        // openAndRun.
        port_.answer(c.button);
        auto& w = openAndRun();
        EXPECT_TRUE(w.closed());
        EXPECT_EQ(w.result(), c.result);
        // All three buttons clear the caller's tag, including Cancel, unlike closing the window
        // itself, which leaves it unchanged.
        EXPECT_EQ(tag_, "");
        EXPECT_EQ(port_.lastMessage().text,
                  "Unable to Read a Valid Tag Number!\r\r\xffNO TAG IN THE FIELD\r\n\r"
                  "If the HF Tag was Physically Lost, click the \"Lost Tag\" button\r"
                  "If there is a HF Tag in the ear, click the \"Faulty Tag\" button\r");
    }
}

TEST_F(ReadTagTest, RetryAfterAReplyWithoutATagReportsNothingUntilATagIsRead)
{
    GBL.TAGREADERNO = "RDR000123";
    // With no default tag, the request sent after Retry gets no answer and the window keeps
    // waiting.
    line_.tag.clear();
    line_.script("SGTIN1?\r", "NO TAG IN THE FIELD\r\n");
    port_.answer(devices::NoTagButton::Retry);
    auto& w = openAndRun();
    // No tag comes: the window waits on, and closing it reports nothing read.
    EXPECT_TRUE(w.timerRunning());
    EXPECT_EQ(line_.count("SGTIN1?\r"), 2u);
    w.pressCancel();
    // Closed comes from the window's own cancel button; Cancelled is the result of Cancel in the
    // no-tag message.
    EXPECT_EQ(w.result(), HfTagReadSession::Closed);
    EXPECT_EQ(tag_, "CALLERS TAG");
}

TEST_F(ReadTagTest, WithoutAnOpenPortOrItsSettingsTheWindowCloses)
{
    // An unopened port still lets open() return true, and the window closes itself with a message.
    // Missing settings, tested below, make open() return false.
    line_.open = false;
    auto& w = openAndRun();
    EXPECT_TRUE(w.closed());
    EXPECT_TRUE(line_.written.empty());
    EXPECT_EQ(shown(), std::vector<std::string>{"Unable to Open the Tag Reader Port"});
    EXPECT_EQ(GBL.HFTOPEN, 0);

    auto settings = ctx().access<GDATA03B>();
    settings->setPhysicalOrder();
    ASSERT_EQ(settings->next(), 0);
    ASSERT_EQ(settings->remove(), 0);
    port_.clear();
    HfTagReadSession none(ctx(), line_, tag_);
    EXPECT_FALSE(none.open());
    EXPECT_EQ(port_.messages().front().caption, "Fatal Data Access Error...");
}

// The window on the process's reader port opens it with the communication
// parameters' HF line; a pseudo-terminal is the reader on port 1.
class ReaderPortTest : public ReadTagTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because setLine needs its database context.
        ReadTagTest::SetUp();
        ::setenv("VELKORA_SERIAL_DEVICE_1", device_.device().c_str(), 1);
        setLine(9600);
    }
    void TearDown() override
    {
        QuietUserPort quiet;
        // The reader port belongs to the process and outlives the fixture. Left open, it would
        // carry this test's pseudo-terminal into the next test.
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        ReadTagTest::TearDown();
    }
    // Rewrites the HF line in the existing parameters record. A failed ASSERT here returns from
    // this helper only, and the calling test carries on.
    void setLine(std::uint32_t baud)
    {
        auto c = ctx().access<GDATA03B>();
        c->setPhysicalOrder();
        ASSERT_EQ(c->next(), 0);
        // Port 1 is the one whose device name VELKORA_SERIAL_DEVICE_1 supplies.
        c.rec().HTAGPORT = 1;
        c.rec().HTAGBAUD = baud;
        c.rec().HTAGPARITY = 0;
        c.rec().HTAGDATA = 8;
        c.rec().HTAGSTOP = 1;
        ASSERT_EQ(c->update(), 0);
    }

    PosixSerialPort& reader_ = devices::serialPortOf(devices::SerialDevice::HighFrequencyReader);
    // Constructed with the fixture, so its device name is ready when SetUp exports it, and
    // destroyed only after TearDown has closed the reader port.
    PseudoTerminal device_;
};

TEST_F(ReaderPortTest, TheWindowOpensThePortOnTheHfLine)
{
    HfTagReadSession w(ctx(), reader_, tag_);
    ASSERT_TRUE(w.open());
    EXPECT_FALSE(w.closed());
    EXPECT_TRUE(reader_.isOpen());
    EXPECT_EQ(reader_.device(), device_.device());
    EXPECT_EQ(GBL.HFTOPEN, 1);
    // No timer has run here, so open() itself sends the first question; 6 is the length of SGLN?
    // with its carriage return.
    EXPECT_EQ(device_.receive(6), "SGLN?\r");
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ReaderPortTest, APortThatCannotBeOpenedOrSetClosesTheWindow)
{
    struct Case {
        const char* name;
        const char* device;
        std::uint32_t baud;
        std::vector<std::string> shown;
    };
    // A null device means the pseudo-terminal, so the second case can open the port and fails on
    // the baud rate instead. That failure gives one message, a failed open gives two.
    const Case cases[] = {
        {"no device", "/nonexistent/serial-device", 9600,
         {"Unable to open /nonexistent/serial-device: No such file or directory", "Unable to Open the Tag Reader Port"}},
        {"line refused", nullptr, 12345,
         {"Unable to Initialize the Communications Port (1)\rError:- Unsupported baud rate 12345"}},
    };
    for (const auto& c : cases) {
        port_.clear();
        ::setenv("VELKORA_SERIAL_DEVICE_1", c.device ? c.device : device_.device().c_str(), 1);
        setLine(c.baud);
        HfTagReadSession w(ctx(), reader_, tag_);
        // open() succeeds in both cases; the failure shows as a window that is already closed with
        // result 0.
        ASSERT_TRUE(w.open()) << c.name;
        EXPECT_TRUE(w.closed()) << c.name;
        EXPECT_EQ(w.result(), 0) << c.name;
        // In the second case the device exists, so this also checks that a port whose line
        // settings were refused is not left open.
        EXPECT_FALSE(reader_.isOpen()) << c.name;
        // The flag stays down, so the next window tries the port again.
        EXPECT_EQ(GBL.HFTOPEN, 0) << c.name;
        EXPECT_EQ(shown(), c.shown) << c.name;
        EXPECT_EQ(tag_, "CALLERS TAG") << c.name;
    }
}

}  // namespace
}  // namespace vlk::test
