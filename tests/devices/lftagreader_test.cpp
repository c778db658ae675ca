/*
 * Follows a low-frequency tag from the bytes a reader sends to the number the caller gets.
 * formatLowFrequencyTag works on bare strings, while the formatters named after readers first take
 * the separator from the stored communication parameters. LowFrequencyTagReader and the
 * LowFrequencyTagReading window are fed through a pseudo-terminal: a test sends bytes, then calls
 * tick() itself, so the order of the two matters. The window tests also share state that outlives
 * one window, namely the serial port and the reader type and open mark in dict::GBL.
 */
#include "devices/lftagreader.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/errorhandler.h"
#include "devices/devicefixture.h"
#include "dictionary/generated/GDERRLOG.h"
#include "runtime/posixserialport.h"
#include "support/pseudoterminal.h"

namespace vlk::test {
namespace {

using devices::LowFrequencyTagReader;
using devices::LowFrequencyTagReading;

// Kept apart from the digits because a hex escape takes in every hex digit after it: in one
// literal with the tag, \x10 would run on into 982000012345678.
const std::string kStart("\x01\x10", 2);   // SOH DLE, the start mark of type "R"

TEST(LowFrequencyTagFormat, ReadsEachReadersRecords)
{
    struct Case {
        const char* type;
        std::string line;
        const char* separator;
        const char* tag;       // nullptr: not a valid tag
        const char* display;
    };
    // The tag keeps the record without its line end and trailing blanks; the display keeps the
    // digits alone, so LA;982;000012345678 shows as 982000012345678. The length limit lies between
    // two rows: LA;982;0000123456789012 has 23 characters and passes, and one digit more makes 24
    // and is refused. LA;98;1234567890 with its carriage return is exactly 17 characters, the
    // upper end of the short texts.
    const Case cases[] = {
        {"T", "LA;982;000012345678\r", ";", "LA;982;000012345678", "982000012345678"},
        {"T", "LR;982;000012345678\r\n", ";", "LR;982;000012345678", "982000012345678"},
        {"I", "LA;982;000012345678\r\n", ";", "LA;982;000012345678", "982000012345678"},
        {"A", "LA;982;000012345678\r\n", ";", "LA;982;000012345678", "982000012345678"},
        {"T", "982000012345678\r\n", ";", "982000012345678", "982000012345678"},
        {"I", "982000012345678   \r\n", ";", "982000012345678", "982000012345678"},
        {"A", "982000012345678\r\n", ";", nullptr, nullptr},   // only "LA"/"LR" lines
        {"T", "982000012345678", ";", nullptr, nullptr},       // the record has not ended
        {"T", "LX;982;000012345678\r", ";", nullptr, nullptr},
        {"T", "LA,982,000012345678\r", ";", nullptr, nullptr},
        {"T", "LA,982,000012345678\r", ",", "LA,982,000012345678", "982000012345678"},
        {"T", "LA;982;000012345678\r", " ", nullptr, nullptr},   // no separator set
        {"T", "LA;;000012345678\r\n", ";", "LA;;000012345678", "000012345678"},
        {"T", "LA;982;\r\n", ";", nullptr, nullptr},
        {"T", "LA;98A;000012345678\r", ";", nullptr, nullptr},
        {"T", "LA;982; 00012345678\r", ";", nullptr, nullptr},
        {"T", "LA;982;0000123456789012\r", ";", "LA;982;0000123456789012", "9820000123456789012"},
        // Too long for a tag: refused, not cut.
        {"T", "LA;982;00001234567890123\r", ";", nullptr, nullptr},
        {"T", "1234567890123456789012345\r", ";", nullptr, nullptr},
        // A short record ahead of a full one is skipped.
        {"T", "12345\r\nLA;982;000012345678\r\n", ";", "LA;982;000012345678", "982000012345678"},
        {"T", "123\r\n982000012345678\r\n", ";", "982000012345678", "982000012345678"},
        {"A", "LA;1;2\r\nLA;982;000012345678\r\n", ";", "LA;982;000012345678", "982000012345678"},
        // A whole text of 17 characters or fewer: types "I" and "T" find its
        // end again, type "A" does not.
        {"T", "LA;98;1234567890\r", ";", "LA;98;1234567890", "981234567890"},
        {"A", "LA;98;1234567890\r", ";", nullptr, nullptr},
        {"A", "abcdefghijklmn\rLA;1;23", ";", nullptr, nullptr},   // a record without its end
        // Records ended by a bare carriage return lose no character.
        {"T", "garbage\r982000012345678\r", ";", "982000012345678", "982000012345678"},
        // A record with no digits is no tag.
        {"T", "\r\n", ";", nullptr, nullptr},
        {"T", "                \r\n", ";", nullptr, nullptr},
        // An "L" past the record's end belongs to the next record.
        {"T", "9820000123456789\rLA", ";", "9820000123456789", "9820000123456789"},
        {"R", kStart + "982000012345678\n", ";", "982000012345678", "982000012345678"},
        {"R", "xx" + kStart + "982000012345678\n", ";", "982000012345678", "982000012345678"},
        {"R", "982000012345678\n", ";", nullptr, nullptr},
        {"R", kStart + "98200001234567A\n", ";", nullptr, nullptr},
        {"R", kStart + "\n", ";", nullptr, nullptr},
        {"R", kStart + "982000012345678\r", ";", nullptr, nullptr},
        {"X", "LA;982;000012345678\r\n", ";", nullptr, nullptr},
        {" ", "982000012345678\r\n", ";", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.line);
        const auto read = devices::formatLowFrequencyTag(c.type, c.line, c.separator);
        EXPECT_EQ(read.valid, c.tag != nullptr);
        // Refused rows hold null pointers for both texts, which must not be compared with a
        // string.
        if (c.tag) {
            EXPECT_EQ(read.tag, c.tag);
            EXPECT_EQ(read.display, c.display);
        }
    }
}

class LowFrequencyFormatters : public FlockTest {};

// The separator is looked up on every call, so a change to the stored record takes effect on the
// next one. The display argument may be left out.
TEST_F(LowFrequencyFormatters, UseTheSeparatorOfTheCommunicationParameters)
{
    std::string tag = "old";
    std::string display = "old";
    EXPECT_EQ(devices::FormatLFTagNo_TruTestXRS2(ctx(), "LA;982;000012345678\r\n", tag, &display), 1);
    EXPECT_EQ(tag, "LA;982;000012345678");
    EXPECT_EQ(display, "982000012345678");
    EXPECT_EQ(devices::FORMATLFTAGNO_AGRIDENTAPR600(ctx(), "982000012345678\r\n", tag), 1);
    EXPECT_EQ(tag, "982000012345678");
    EXPECT_EQ(devices::FormatLFTagNo_RPD403Reader(ctx(), kStart + "982000012345678\n", tag, &display), 1);

    // Both outputs are blanked when the line holds no tag.
    EXPECT_EQ(devices::FormatLFTagNo_AllflexRS320(ctx(), "982000012345678\r\n", tag, &display), 0);
    EXPECT_EQ(tag, "");
    EXPECT_EQ(display, "");

    // In physical order the first next() lands on the parameter record. After the update the same
    // formatter refuses the semicolon line and accepts the comma line.
    auto c = ctx().access<dict::GDATA03B>();
    c->setPhysicalOrder();
    ASSERT_EQ(c->next(), 0);
    c.rec().LTAGPART = ",";
    ASSERT_EQ(c->update(), 0);
    EXPECT_EQ(devices::FormatLFTagNo_AllflexRS320(ctx(), "LA;982;000012345678\r\n", tag), 0);
    EXPECT_EQ(devices::FormatLFTagNo_AllflexRS320(ctx(), "LA,982,000012345678\r\n", tag, &display), 1);
    EXPECT_EQ(display, "982000012345678");
}

// A missing parameter record is not treated like a line without a tag: the formatter shows a
// message, writes a log record and throws instead of returning 0. It does so before it touches the
// output, so tag keeps "old".
TEST_F(LowFrequencyFormatters, WithoutCommunicationParametersTheCallerEnds)
{
    auto c = ctx().access<dict::GDATA03B>();
    c->setPhysicalOrder();
    ASSERT_EQ(c->next(), 0);
    ASSERT_EQ(c->remove(), 0);
    std::string tag = "old";
    EXPECT_THROW(devices::FORMATLFTAGNO_AGRIDENTAPR600(ctx(), "982000012345678\r\n", tag), common::ProcedureHalted);
    EXPECT_EQ(tag, "old");
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Communication Parameters Record"), std::string::npos);
    auto log = ctx().access<dict::GDERRLOG>();
    log->setOrder(dict::GDERR::LOGDATETIMEK);
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(log.rec().MODULE, "FormatLFTagNo_TruTestXRS2");
}

// A scan as the reader sends it, step by step: each step's bytes arrive,
// then one timer event passes.
struct Step {
    std::string bytes;
    bool read = false;   // this event gives the tag
};

struct Scan {
    const char* what;
    const char* type;
    std::vector<Step> steps;
    const char* display;
};

TEST(LowFrequencyReaderOnTheLine, CollectsEachScanHoweverItArrives)
{
    const Step quiet{"", false};
    // The record that stops at LA;982;0000 needs its quiet events: were the fragment still held,
    // the next bytes would make LA;982;0000982000012345678, 26 characters and too long for a tag.
    // After the 100 characters of noise, the first good record runs on from them and is lost; the
    // last digit, 0 instead of 8, shows that the tag came from the second.
    const Scan scans[] = {
        {"digits cut before their end", "T", {{"982000012345678"}, {"\r\n", true}}, "982000012345678"},
        {"a record cut anywhere", "A", {{"LA;98"}, {"2;0000"}, {"12345678\r", true}}, "982000012345678"},
        {"noise ahead in the same burst", "A", {{"~#@!*junk*noise*\r\nLA;982;000012345678\r\n", true}},
         "982000012345678"},
        {"a short record, then a full one cut", "T", {{"123\r\nLA;982;00"}, {"0012345678\r\n", true}},
         "982000012345678"},
        {"a wrong prefix, then a good scan", "T",
         {{"LX;982;000012345678\r\n"}, {"LA;982;999912345678\r\n", true}}, "982999912345678"},
        {"two records in one burst, the first wrong", "T",
         {{"LX;982;000012345678\r\nLA;982;000012345679\r\n", true}}, "982000012345679"},
        {"a stray short record alone", "A", {{"LA;1;2\r\n"}, {"LA;982;000012345678\r\n", true}},
         "982000012345678"},
        {"a record that stopped is given up after a quiet spell", "T",
         {{"LA;982;0000"}, quiet, quiet, quiet, {"982000012345678\r\n", true}}, "982000012345678"},
        {"long noise without an end", "T",
         {{std::string(100, 'x')}, {"982000012345678\r\n"}, {"982000012345670\r\n", true}}, "982000012345670"},
        {"the start mark of type R", "R", {{kStart + "9820000"}, {"12345678\n", true}}, "982000012345678"},
        {"no start mark", "R", {{"982000012345678\n"}, {kStart + "982000012345678\n", true}}, "982000012345678"},
        {"an unknown reader type", "Z", {{"LA;982;000012345678\r\n"}, {"982000012345678\r\n"}, quiet}, nullptr},
    };
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.what);
        PseudoTerminal reader;
        PosixSerialPort port;
        ASSERT_EQ(port.open(reader.device(), {}), PosixSerialPort::Opening::Open) << port.error();
        // Sent before start(), so each scan also shows that earlier input neither gives a tag nor
        // spoils the first record.
        reader.send("left from before\r\n");
        LowFrequencyTagReader protocol(port, scan.type, ";");
        protocol.start();
        EXPECT_FALSE(protocol.tick());
        for (const auto& step : scan.steps) {
            if (!step.bytes.empty()) reader.send(step.bytes);
            // Later steps build on what this one left buffered, so a wrong answer ends the test,
            // remaining scans included.
            ASSERT_EQ(protocol.tick(), step.read) << step.bytes;
        }
        if (scan.display) {
            EXPECT_EQ(protocol.tag().display, scan.display);
        }
    }
}

class LowFrequencyWindow : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Type "T" takes both the LA form and bare digits, and the tests below send both. It must
        // be set before a test builds its window.
        dict::GBL.LFRDRTYPE = "T";
    }
};

// The window writes straight to the caller's strings: it blanks them when it opens, and a finished
// scan puts the digits in tag and leaves text empty. The open port and LFTOPEN stay behind for the
// next window.
TEST_F(LowFrequencyWindow, ReturnsTheScannedNumberAndKeepsThePortOpen)
{
    using State = LowFrequencyTagReading::State;
    std::string tag = "old";
    std::string text = "old";
    {
        LowFrequencyTagReading window(ctx(), tag, &text);
        ASSERT_EQ(window.state(), State::Waiting);
        EXPECT_EQ(tag, "");
        EXPECT_EQ(text, "");
        EXPECT_EQ(dict::GBL.LFTOPEN, 1);
        EXPECT_FALSE(window.tick());
        device_.send("LA;982;000012345678\r\n");
        EXPECT_TRUE(window.tick());
        EXPECT_EQ(window.state(), State::Read);
        EXPECT_EQ(window.result(), 1);
        EXPECT_EQ(window.shownTag(), "982000012345678");
    }
    EXPECT_EQ(tag, "982000012345678");
    EXPECT_EQ(text, "");
    EXPECT_TRUE(port_.messages().empty());

    // The next window finds the port open; "Read Tag Number" drops what
    // waited before it was pressed.
    unplug();
    // The device path is unusable by now, so Waiting can be reached only on the port left open; a
    // fresh open would end in Closed.
    LowFrequencyTagReading window(ctx(), tag);
    ASSERT_EQ(window.state(), State::Waiting);
    // The two numbers differ only in their last digit, 8 against 0, which tells the dropped scan
    // from the one taken.
    device_.send("982000012345678\r\n");
    window.readTagNumber();
    EXPECT_FALSE(window.tick());
    device_.send("982000012345670\r\n");
    EXPECT_TRUE(window.tick());
    EXPECT_EQ(tag, "982000012345670");
}

// The halves 98200001234 and 5678 would join to the valid number 982000012345678. With cancel()
// between them, the later tick must neither finish the scan nor write to tag.
TEST_F(LowFrequencyWindow, CancelReturnsNothing)
{
    std::string tag = "old";
    LowFrequencyTagReading window(ctx(), tag);
    device_.send("98200001234");
    EXPECT_FALSE(window.tick());
    window.cancel();
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(tag, "");
    device_.send("5678\r\n");
    EXPECT_FALSE(window.tick());
    EXPECT_EQ(tag, "");
}

// Opening can fail at two stages. An unusable path brings two warnings, the port's own and then
// the window's. A refused line setting brings one, and since the device is already open by then,
// it has to be closed again.
TEST_F(LowFrequencyWindow, APortThatCannotBeOpenedOrSetClosesTheWindow)
{
    using State = LowFrequencyTagReading::State;
    std::string tag = "old";
    unplug();
    {
        LowFrequencyTagReading window(ctx(), tag);
        EXPECT_EQ(window.state(), State::Closed);
        EXPECT_EQ(window.result(), 0);
    }
    auto shown = port_.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Warning...");
    EXPECT_NE(shown[0].text.find("/nonexistent/serial-device"), std::string::npos);
    EXPECT_EQ(shown[1].caption, "Warning...");
    EXPECT_EQ(shown[1].text, "Unable to Open the Tag Reader Port");
    EXPECT_EQ(dict::GBL.LFTOPEN, 0);

    // The line refused: the port is closed and not counted as open.
    port_.clear();
    ::setenv("VELKORA_SERIAL_DEVICE_1", device_.device().c_str(), 1);
    changeParameters([](dict::GDCPA::Record& r) { r.LTAGBAUD = 12345; });
    {
        LowFrequencyTagReading window(ctx(), tag);
        EXPECT_EQ(window.state(), State::Closed);
    }
    shown = port_.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Warning...");
    EXPECT_EQ(shown[0].text, "Unable to Initialize the Communications Port (3)\rError:- Unsupported baud rate 12345");
    EXPECT_EQ(dict::GBL.LFTOPEN, 0);
    EXPECT_FALSE(devices::serialPortOf(devices::SerialDevice::LowFrequencyReader).isOpen());
}

// The parameters are read before the outputs are blanked, so both strings keep "old" here, while a
// window that reaches Waiting has cleared them. Unlike the formatters, the window throws nothing
// and reports the failure through its state and a result of 0.
TEST_F(LowFrequencyWindow, WithoutCommunicationParametersTheWindowDoesNotOpen)
{
    removeParameters();
    std::string tag = "old";
    std::string text = "old";
    LowFrequencyTagReading window(ctx(), tag, &text);
    EXPECT_EQ(window.state(), LowFrequencyTagReading::State::NotOpened);
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(tag, "old");
    EXPECT_EQ(text, "old");
    const auto shown = port_.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].text.find("Unable to Read Communication Parameter record"), std::string::npos);
}

}  // namespace
}  // namespace vlk::test
