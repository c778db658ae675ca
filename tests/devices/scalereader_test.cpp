/*
 * Follows a weighing from the indicator's bytes to the final mass. takeScaleFrame cuts a frame out
 * of the received text, ScaleReader puts each accepted mass into a ring as tick() is called, and
 * scaleFinalMass averages the ring. The ScaleMassReading window sets this up from the stored
 * communication parameters and writes the result to the caller's Decimal. A weighing ends one
 * reading after the ring is full, so tests with a count of 2 need three accepted readings. The
 * port and its open mark SCLOPEN outlive a window.
 */
#include "devices/scalereader.h"

#include <gtest/gtest.h>

#include "common/errorhandler.h"
#include "devices/devicefixture.h"
#include "devices/scaleframes.h"
#include "dictionary/generated/GDERRLOG.h"
#include "runtime/posixserialport.h"
#include "support/pseudoterminal.h"

namespace vlk::test {
namespace {

using devices::ScaleFrame;
using devices::ScaleReader;
using devices::ScaleRing;
using devices::ScaleType;

TEST(ScaleFrames, TakesTheMassBeforeTheUnitMark)
{
    using K = ScaleFrame::Kind;
    struct Case {
        ScaleType type;
        std::string received;
        K kind;
        const char* mass;   // a reading's mass, or the number a mass cannot hold
        std::string left;
    };
    // Masses are rounded to 0.1 kg, halves away from zero: 52.35 gives 52.4 and -1.25 gives -1.3.
    // The range is checked after rounding, so 9999.94 is read as 9999.9, while 9999.95 would
    // become 10000.0 and is too large. When no mark is found, the last 12 characters are kept for
    // Adam and the last 13 for Loadtech; an unknown type keeps nothing.
    const Case cases[] = {
        {ScaleType::Adam, "ST,GS,   +52.35KG\r\n", K::Reading, "52.4", "\r\n"},
        {ScaleType::Adam, "ST,GS,   +52.34KG", K::Reading, "52.3", ""},
        // The mark with exactly 11 characters before it counts; with 10 the
        // text up to it is dropped and the rest searched.
        {ScaleType::Adam, "XX   +52.34KG", K::Reading, "52.3", ""},
        {ScaleType::Adam, "X   +52.34KGST,GS,    -1.25KG", K::Reading, "-1.3", ""},
        {ScaleType::Adam, "X   +52.34KG", K::Incomplete, "", "X   +52.34KG"},
        {ScaleType::Adam, "ST,GS,OVERLOAD KG..", K::NoReading, "", ".."},
        {ScaleType::Adam, "ST,GS,123456.78KG", K::TooLarge, "123456.78", ""},   // beyond a mass field
        // Without a mark only what may still begin a frame is kept.
        {ScaleType::Adam, "0123456789ABCDEFGHIJ", K::Incomplete, "", "89ABCDEFGHIJ"},
        {ScaleType::Loadtech, "ST,GS,+   52.3 KG\r\n", K::Reading, "52.3", "\r\n"},
        {ScaleType::Loadtech, "ST,GS,+ 52.35 KG", K::Reading, "52.4", ""},
        {ScaleType::Loadtech, "ST,GS,-   52.3 KG", K::NoReading, "", ""},   // no "+" before the mark
        // Beyond what rounding to 0.1 kg can take in the number's own digits.
        {ScaleType::Loadtech, "ST,GS,   +999999999999999999 KG\r\n", K::TooLarge, "999999999999999999", "\r\n"},
        {ScaleType::Loadtech, "ST,GS,+-999999999999999999 KG", K::TooLarge, "-999999999999999999", ""},
        {ScaleType::Loadtech, "ST,GS,+9999.94 KG", K::Reading, "9999.9", ""},
        {ScaleType::Loadtech, "ST,GS,+9999.95 KG", K::TooLarge, "9999.95", ""},
        {ScaleType::Loadtech, "ST,GS,    52.3 KG+", K::NoReading, "", "+"},
        {ScaleType::Loadtech, "ST,GS,+   52.3KG  ", K::Incomplete, "", ",+   52.3KG  "},   // "KG" is not " KG"
        {ScaleType::Loadtech, "ST,GS,+   52.3 K", K::Incomplete, "", "GS,+   52.3 K"},
        {ScaleType::Unknown, "ST,GS,+   52.3 KG", K::Incomplete, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        std::string received = c.received;
        // The call removes what it has dealt with from received; the remainder matters because the
        // next read is appended to it.
        const ScaleFrame frame = devices::takeScaleFrame(c.type, received);
        EXPECT_EQ(frame.kind, c.kind);
        if (c.kind == K::Reading) {
            EXPECT_EQ(frame.mass, kg(c.mass)) << frame.mass.toString();
        }
        if (c.kind == K::TooLarge) {
            EXPECT_EQ(frame.text, c.mass);
        }
        EXPECT_EQ(received, c.left);
    }
}

TEST(ScaleFrames, AMarkCutByTheEndOfARead)
{
    std::string received = "ST,GS,+   52.3 K";
    EXPECT_EQ(devices::takeScaleFrame(ScaleType::Loadtech, received).kind, ScaleFrame::Kind::Incomplete);
    // The first call has cut the text to its last 13 characters, which still hold the plus sign,
    // the number and " K". The G now completes the mark.
    received += "G\r\n";
    const ScaleFrame frame = devices::takeScaleFrame(ScaleType::Loadtech, received);
    EXPECT_EQ(frame.kind, ScaleFrame::Kind::Reading);
    EXPECT_EQ(frame.mass, kg("52.3"));
}

// Slots count from 1 here, the ring from 0. Without rest, the slots not named are left empty.
ScaleRing ring(std::initializer_list<std::pair<int, const char*>> slots, const char* rest = nullptr)
{
    ScaleRing r;
    r.fill(rest ? kg(rest) : devices::emptyScaleSlot());
    for (const auto& [slot, mass] : slots) r[static_cast<std::size_t>(slot - 1)] = kg(mass);
    return r;
}

// The number of early slots left out grows with the readings: none at 24, two at 25 and 34, four
// at 35 and 45. In those rows the lowest and highest of the remaining slots are dropped as well;
// with 5 readings they are not.
TEST(ScaleFinalMass, AveragesTheSettledReadings)
{
    struct Case {
        const char* what;
        ScaleRing slots;
        int readings;
        const char* mass;
    };
    // With 34 readings, slots 3 to 34 count; without 20.0 and 90.0 they leave 1506.0 / 30 = 50.2.
    // With 25, slots 3 to 25 count; without 30.0 and 56.0 they leave 1052.0 / 21, rounded to 50.1.
    // With 24, slot 1 counts too; without 10.0 and 30.0 the rest is 449.0 / 22, rounded to 20.4. A
    // count of 60 is held to the slots the ring has.
    const Case cases[] = {
        // Slots 1 to 4 are left out, then the lowest and highest of 41.
        {"45 readings", ring({{1, "300.0"}, {2, "200.0"}, {3, "200.0"}, {4, "200.0"}, {10, "40.0"}, {20, "70.0"}}, "50.0"),
         45, "50.0"},
        {"35 readings", ring({{1, "300.0"}, {4, "300.0"}, {35, "60.0"}}, "50.0"), 35, "50.0"},
        {"34 readings", ring({{1, "300.0"}, {2, "300.0"}, {3, "20.0"}, {4, "56.0"}, {10, "90.0"}}, "50.0"), 34,
         "50.2"},
        {"25 readings", ring({{2, "300.0"}, {3, "30.0"}, {24, "56.0"}, {25, "52.0"}}, "50.0"), 25, "50.1"},
        {"24 readings", ring({{1, "30.0"}, {2, "10.0"}, {3, "29.0"}}, "20.0"), 24, "20.4"},
        {"5 readings, no extremes dropped", ring({{1, "10.0"}, {2, "20.0"}, {3, "30.0"}, {4, "40.0"}, {5, "50.0"}}), 5,
         "30.0"},
        {"mean rounded down", ring({{1, "10.0"}, {2, "10.0"}, {3, "10.1"}}), 3, "10.0"},
        {"mean rounded up", ring({{1, "10.1"}, {2, "10.1"}, {3, "10.0"}}), 3, "10.1"},
        {"no readings", ring({{1, "52.0"}}), 0, "0"},
        {"only empty slots", ring({}), 12, "0"},
        {"more readings than slots", ring({}, "61.5"), 60, "61.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(devices::scaleFinalMass(c.slots, c.readings), kg(c.mass));
    }
}

class ScaleOnTheLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(port_.open(scale_.device(), {}), PosixSerialPort::Opening::Open) << port_.error(); }

    // Declared before the port, so the port is destroyed first, while the terminal it opened still
    // exists.
    PseudoTerminal scale_;
    PosixSerialPort port_;
};

TEST_F(ScaleOnTheLine, FortyFiveReadingsAverageSlotsFiveToFortyFive)
{
    ScaleReader reader(port_, ScaleType::Adam, 45, kg("10.0"));
    reader.start();
    for (int k = 1; k <= 46; ++k) {
        SCOPED_TRACE(k);
        // The 200.0 readings fall in the slots left out, and 40.0 and 70.0 are the extremes
        // dropped. Reading 46 overwrites slot 1 with 300.0, which is left out too, so the mean is
        // exactly 50.0.
        const char* mass = k <= 4 ? "200.0" : k == 10 ? "40.0" : k == 20 ? "70.0" : k == 46 ? "300.0" : "50.0";
        scale_.send(adam(mass));
        // Reading 45 fills the ring but does not finish; the first reading of the second pass
        // does.
        EXPECT_EQ(reader.tick(), k == 46);
        EXPECT_EQ(reader.currentMass(), kg(mass));
        EXPECT_EQ(reader.slotCounter(), k == 46 ? 1 : k);
        EXPECT_EQ(reader.passCounter(), k == 46 ? 2 : 1);
    }
    EXPECT_EQ(reader.ring()[0], kg("300.0"));
    EXPECT_EQ(reader.finalMass(), kg("50.0"));
}

TEST_F(ScaleOnTheLine, FramesCutAcrossReadsNoiseAndLightReadings)
{
    ScaleReader reader(port_, ScaleType::Loadtech, 2, kg("10.0"));
    reader.start();
    EXPECT_FALSE(reader.tick());   // nothing sent yet

    // Fewer than 20 bytes wait for more.
    scale_.send("ZERO KG\r\n");
    EXPECT_FALSE(reader.tick());
    EXPECT_EQ(scale_.waitingAtPort(), 9u);

    // A frame cut by a read is completed by the next one.
    scale_.send("ST,GS,+   52.3");
    // Now 23 bytes wait, enough to be read, but the number has no mark behind it yet. The reader
    // keeps the end of the text, and the "5 KG" sent next turns it into 52.35.
    EXPECT_FALSE(reader.tick());
    EXPECT_EQ(reader.slotCounter(), 0);
    scale_.send("5 KG\r\nST,GS,+   60.0 KG\r\n");
    EXPECT_FALSE(reader.tick());
    EXPECT_EQ(reader.currentMass(), kg("52.4"));
    EXPECT_EQ(reader.slotCounter(), 1);
    EXPECT_EQ(scale_.waitingAtPort(), 0u);   // what queued behind the reading is purged

    // Below the minimum, and not a number: nothing changes.
    scale_.send(loadtech("9.9") + loadtech("--.-"));
    EXPECT_FALSE(reader.tick());
    EXPECT_EQ(reader.slotCounter(), 1);
    scale_.send(loadtech("--.-") + "noise noise noise");
    EXPECT_FALSE(reader.tick());
    EXPECT_EQ(reader.slotCounter(), 1);

    // This fills slot 2. The next reading, 70.1, goes round to slot 1 in place of 52.4, and the
    // mean of 65.55 is rounded to 65.6.
    scale_.send(loadtech("61.0"));
    EXPECT_FALSE(reader.tick());
    scale_.send(loadtech("70.1"));
    EXPECT_TRUE(reader.tick());
    // Slot 1 now holds the third reading: (70.1 + 61.0) / 2.
    EXPECT_EQ(reader.finalMass(), kg("65.6"));

    // Starting over empties the ring and what waits at the port.
    scale_.send(loadtech("99.0"));
    reader.start();
    EXPECT_FALSE(reader.finished());
    EXPECT_EQ(reader.ring()[0], devices::emptyScaleSlot());
    EXPECT_FALSE(reader.tick());
    EXPECT_EQ(reader.slotCounter(), 0);
}

// A number no mass can hold is passed over and noted; the reading goes on,
// and starting over forgets the note.
TEST_F(ScaleOnTheLine, ANumberNoMassCanHoldIsPassedOver)
{
    ScaleReader reader(port_, ScaleType::Loadtech, 2, kg("10.0"));
    reader.start();
    scale_.send("ST,GS,   +999999999999999999 KG\r\n");
    EXPECT_FALSE(reader.tick());
    EXPECT_EQ(reader.slotCounter(), 0);
    EXPECT_EQ(reader.refusedReading(), "999999999999999999");
    // The refused number took no slot, so these two fill slots 1 and 2. Then 54.0 replaces 50.0
    // and ends the reading: (54.0 + 52.0) / 2 = 53.0.
    for (const char* mass : {"50.0", "52.0"}) {
        scale_.send(loadtech(mass));
        EXPECT_FALSE(reader.tick());
    }
    scale_.send(loadtech("54.0"));
    EXPECT_TRUE(reader.tick());
    EXPECT_EQ(reader.finalMass(), kg("53.0"));
    EXPECT_EQ(reader.refusedReading(), "999999999999999999");
    reader.start();
    EXPECT_EQ(reader.refusedReading(), "");
}

TEST_F(ScaleOnTheLine, AnUnknownTypeReadsNothing)
{
    // With a minimum of 0 the 50.0 frames cannot be turned away as too light; it is the type alone
    // that keeps the first pass from starting.
    ScaleReader reader(port_, ScaleType::Unknown, 2, kg("0"));
    reader.start();
    for (int i = 0; i < 3; ++i) {
        scale_.send(loadtech("50.0") + adam("50.0"));
        EXPECT_FALSE(reader.tick());
    }
    EXPECT_EQ(reader.passCounter(), 0);
}

class ScaleWindow : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // weigh() relies on these values: it sends type "L" frames and expects a ring of 12. They
        // have to be stored before a test builds its window.
        changeParameters([](dict::GDCPA::Record& r) {
            r.SCLTYPE = "L";
            r.SCLREADS = 12;
            r.MINMASS = kg("10.0");
        });
    }
    // Plays the scale until the window is done: 13 readings fill a ring of 12.
    void weigh(devices::ScaleMassReading& window, const char* mass)
    {
        // The state is checked before each frame, so a window that is done leaves no further
        // frames on the line for the next one.
        for (int k = 1; k <= 13 && window.state() == devices::ScaleMassReading::State::Polling; ++k) {
            device_.send(loadtech(mass));
            window.tick();
        }
    }
};

TEST_F(ScaleWindow, ReadsTheMassAndKeepsThePortOpen)
{
    using State = devices::ScaleMassReading::State;
    // A value other than zero, to show that the window clears the caller's mass as it opens and
    // later writes the result to the same variable.
    Decimal mass = kg("1.0");
    {
        devices::ScaleMassReading window(ctx(), mass);
        ASSERT_EQ(window.state(), State::Polling);
        EXPECT_EQ(mass, kg("0"));
        EXPECT_EQ(dict::GBL.SCLOPEN, 1);
        weigh(window, "48.25");
        EXPECT_EQ(window.state(), State::Finished);
    }
    EXPECT_EQ(mass, kg("48.3"));
    EXPECT_TRUE(port_.messages().empty());

    // The port stays open for the next weighing: it is not opened again.
    unplug();
    devices::ScaleMassReading again(ctx(), mass);
    ASSERT_EQ(again.state(), State::Polling);
    weigh(again, "51.0");
    EXPECT_EQ(mass, kg("51.0"));
}

TEST_F(ScaleWindow, StartingOverAndCancelling)
{
    Decimal mass = kg("40.0");
    devices::ScaleMassReading window(ctx(), mass);
    device_.send(loadtech("52.0"));
    window.tick();
    ASSERT_EQ(window.reader()->slotCounter(), 1);
    window.readMassElectronically();   // starts over with an empty ring
    EXPECT_EQ(window.reader()->slotCounter(), 0);
    EXPECT_EQ(window.reader()->ring()[0], devices::emptyScaleSlot());
    window.cancel();
    EXPECT_EQ(window.state(), devices::ScaleMassReading::State::Closed);
    EXPECT_EQ(mass, kg("0"));
    // A timer event after cancel() must not bring a mass back.
    window.tick();
    EXPECT_EQ(mass, kg("0"));
}

TEST_F(ScaleWindow, APortThatCannotBeOpenedOrSetClosesTheWindow)
{
    using State = devices::ScaleMassReading::State;
    Decimal mass = kg("40.0");
    unplug();
    {
        devices::ScaleMassReading window(ctx(), mass);
        EXPECT_EQ(window.state(), State::Closed);
    }
    // The mass is cleared even though the port failed, so the caller cannot take the old 40.0 for
    // a new reading.
    EXPECT_EQ(mass, kg("0"));
    EXPECT_EQ(dict::GBL.SCLOPEN, 0);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Warning...");
    EXPECT_NE(port_.lastMessage().text.find("/nonexistent/serial-device"), std::string::npos);

    // A line the device cannot take: the port is closed, not left counted
    // as open, so the next call tries afresh.
    ::setenv("VELKORA_SERIAL_DEVICE_1", device_.device().c_str(), 1);
    changeParameters([](dict::GDCPA::Record& r) { r.SCLBAUD = 12345; });
    {
        devices::ScaleMassReading window(ctx(), mass);
        EXPECT_EQ(window.state(), State::Closed);
    }
    EXPECT_EQ(dict::GBL.SCLOPEN, 0);
    EXPECT_FALSE(devices::serialPortOf(devices::SerialDevice::Scale).isOpen());
    EXPECT_NE(port_.lastMessage().text.find("12345"), std::string::npos);

    // With a rate the port accepts, a new window reaches Polling: the failed attempt has left
    // neither an open port nor a set SCLOPEN behind.
    changeParameters([](dict::GDCPA::Record& r) { r.SCLBAUD = 9600; });
    devices::ScaleMassReading window(ctx(), mass);
    EXPECT_EQ(window.state(), State::Polling);
    EXPECT_EQ(dict::GBL.SCLOPEN, 1);
}

// The parameters are read before the mass is cleared, so 40.0 is kept here, whereas a failed port
// leaves zero. The failure shows two messages and is logged under the procedure's name; the window
// itself only reports NotOpened.
TEST_F(ScaleWindow, WithoutCommunicationParametersTheWindowDoesNotOpen)
{
    removeParameters();
    Decimal mass = kg("40.0");
    devices::ScaleMassReading window(ctx(), mass);
    EXPECT_EQ(window.state(), devices::ScaleMassReading::State::NotOpened);
    EXPECT_EQ(mass, kg("40.0"));
    EXPECT_EQ(dict::GBL.SCLOPEN, 0);
    const auto shown = port_.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Fatal Data Access Error...");
    EXPECT_NE(shown[0].text.find("Unable to Read Communication Parameter record"), std::string::npos);
    EXPECT_EQ(shown[1].caption, "Program Error...");
    auto log = ctx().access<dict::GDERRLOG>();
    log->setOrder(dict::GDERR::LOGDATETIMEK);
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(log.rec().MODULE, "ReadScaleMassElectronicly");
}

}  // namespace
}  // namespace vlk::test
