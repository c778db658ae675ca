#include "devices/serialdevices.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <memory>

#include "dictionary/globals.h"
#include "runtime/scripteduserport.h"
#include "support/pseudoterminal.h"

namespace vlk::test {
namespace {

using devices::SerialDevice;
using Opening = PosixSerialPort::Opening;

class SerialDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("VELKORA_SERIAL_DEVICE_1", first_.device().c_str(), 1);
        ::setenv("VELKORA_SERIAL_DEVICE_2", second_.device().c_str(), 1);
    }
    void TearDown() override
    {
        QuietUserPort quiet;
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        ::unsetenv("VELKORA_SERIAL_DEVICE_2");
        dict::resetGlobals();
    }

    PseudoTerminal first_;
    PseudoTerminal second_;
    ScriptedUserPort user_;
};

TEST_F(SerialDevices, APortOpensOnceAndMovesWhenItsNumberChanges)
{
    using dict::GBL;
    const LineSettings line = devices::lineSettings(9600, 0, 8, 1);
    PosixSerialPort& scale = devices::serialPortOf(SerialDevice::Scale);
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::Scale, line), Opening::Open) << scale.error();
    EXPECT_EQ(GBL.SCLOPEN, 1);
    EXPECT_EQ(scale.device(), first_.device());
    EXPECT_EQ(GBL.LFTOPEN, 0);   // the other devices are untouched
    EXPECT_FALSE(devices::serialPortOf(SerialDevice::LowFrequencyReader).isOpen());

    // Open already: a different line is not even looked at.
    EXPECT_EQ(devices::openSerialDevice(SerialDevice::Scale, devices::lineSettings(12345, 0, 8, 1)), Opening::Open);

    devices::changeSerialDevicePort(SerialDevice::Scale, 2, user_);
    EXPECT_FALSE(scale.isOpen());
    EXPECT_EQ(GBL.SCLOPEN, 0);
    EXPECT_EQ(GBL.SCLPORT, 1);
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::Scale, line), Opening::Open) << scale.error();
    EXPECT_EQ(scale.device(), second_.device());

    // A parity number outside the list is refused by the port.
    devices::changeSerialDevicePort(SerialDevice::HighFrequencyReader, 1, user_);
    EXPECT_EQ(devices::openSerialDevice(SerialDevice::HighFrequencyReader, devices::lineSettings(9600, 5, 8, 1)),
              Opening::LineRefused);
    EXPECT_EQ(GBL.HFTOPEN, 0);

    // At the end every port closes.
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::LowFrequencyReader, line), Opening::Open);
    devices::closeSerialDevices(user_);
    for (SerialDevice d : {SerialDevice::HighFrequencyReader, SerialDevice::LowFrequencyReader, SerialDevice::Scale})
        EXPECT_FALSE(devices::serialPortOf(d).isOpen());
    EXPECT_EQ(GBL.SCLOPEN + GBL.LFTOPEN + GBL.HFTOPEN, 0);
    EXPECT_TRUE(user_.messages().empty());
}

// Saved communication parameters close only the ports whose number moved;
// a moved port opens anew on its next use, and a port set to none opens nothing.
TEST_F(SerialDevices, SavedPortNumbersCloseOnlyTheMovedPorts)
{
    using dict::GBL;
    const LineSettings line = devices::lineSettings(9600, 0, 8, 1);
    GBL.HFTPORT = 0;
    GBL.SCLPORT = 1;
    GBL.TAGREADERNO = "R-1";
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::HighFrequencyReader, line), Opening::Open);
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::Scale, line), Opening::Open);
    PosixSerialPort& hf = devices::serialPortOf(SerialDevice::HighFrequencyReader);
    PosixSerialPort& scale = devices::serialPortOf(SerialDevice::Scale);

    // Same numbers (the line is not even known here): nothing moves.
    devices::applyConfiguredPorts({1, 3, 2}, user_);
    EXPECT_TRUE(hf.isOpen());
    EXPECT_TRUE(scale.isOpen());
    EXPECT_EQ(GBL.LFTPORT, 2);
    EXPECT_EQ(GBL.TAGREADERNO, "R-1");

    // The reader leaves port 1 for none; the scale stays where it is.
    devices::applyConfiguredPorts({0, 3, 2}, user_);
    EXPECT_FALSE(hf.isOpen());
    EXPECT_EQ(GBL.HFTOPEN, 0);
    EXPECT_EQ(GBL.HFTPORT, NoSerialPort);
    EXPECT_EQ(GBL.TAGREADERNO, "");
    EXPECT_TRUE(scale.isOpen());
    EXPECT_EQ(GBL.SCLOPEN, 1);
    EXPECT_EQ(devices::openSerialDevice(SerialDevice::HighFrequencyReader, line), Opening::DeviceRefused);

    // The scale moves to port 1, which opens at its next use.
    devices::applyConfiguredPorts({0, 3, 1}, user_);
    EXPECT_FALSE(scale.isOpen());
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::Scale, line), Opening::Open);
    EXPECT_EQ(scale.device(), first_.device());
    EXPECT_TRUE(user_.messages().empty());
}

TEST_F(SerialDevices, AFlagWithoutAnOpenPortOpensIt)
{
    dict::GBL.LFTOPEN = 1;   // as left by a port closed behind our back
    PosixSerialPort& reader = devices::serialPortOf(SerialDevice::LowFrequencyReader);
    ASSERT_FALSE(reader.isOpen());
    EXPECT_EQ(devices::openSerialDevice(SerialDevice::LowFrequencyReader, {}), Opening::Open) << reader.error();
    EXPECT_TRUE(reader.isOpen());
}

// A reader pulled out and plugged in again: the port left open on the gone
// device is opened afresh, so the next window reads the device that is back.
TEST_F(SerialDevices, APortWhoseDeviceWentAwayOpensAfresh)
{
    auto reader = std::make_unique<PseudoTerminal>();
    ::setenv("VELKORA_SERIAL_DEVICE_3", reader->device().c_str(), 1);
    devices::changeSerialDevicePort(SerialDevice::Scale, 3, user_);
    PosixSerialPort& scale = devices::serialPortOf(SerialDevice::Scale);
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::Scale, {}), Opening::Open) << scale.error();
    EXPECT_FALSE(scale.lineLost());

    reader.reset();
    EXPECT_TRUE(scale.lineLost());
    reader = std::make_unique<PseudoTerminal>();
    ::setenv("VELKORA_SERIAL_DEVICE_3", reader->device().c_str(), 1);
    ASSERT_EQ(devices::openSerialDevice(SerialDevice::Scale, {}), Opening::Open) << scale.error();
    EXPECT_EQ(dict::GBL.SCLOPEN, 1);
    EXPECT_FALSE(scale.lineLost());
    reader->send("52.3");
    EXPECT_EQ(scale.read(16), "52.3");
    devices::closeSerialDevices(user_);
    ::unsetenv("VELKORA_SERIAL_DEVICE_3");
}

}  // namespace
}  // namespace vlk::test
