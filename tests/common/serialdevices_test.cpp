/*
 * Two pseudo-terminals stand in for the serial ports, and environment variables lead the device
 * functions to them. The ports and the GBL flags outlive a single test, so the fixture closes the
 * ports and resets the globals after each one. The tests compare a port's real state with its
 * flag, through opening, moving, refusal and closing.
 */
#include "common/serialdevices.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "dictionary/globals.h"
#include "runtime/scripteduserport.h"
#include "support/pseudoterminal.h"

namespace vlk::test {
namespace {

using common::SerialDevice;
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
        // The ports close while the variables are still set and the terminals still exist, since
        // the members are destroyed only after TearDown.
        common::closeSerialDevices(quiet);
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
    const LineSettings line = common::lineSettings(9600, 0, 8, 1);
    PosixSerialPort& scale = common::serialPortOf(SerialDevice::Scale);
    ASSERT_EQ(common::openSerialDevice(SerialDevice::Scale, line), Opening::Open) << scale.error();
    EXPECT_EQ(GBL.SCLOPEN, 1);
    EXPECT_EQ(scale.device(), first_.device());
    EXPECT_EQ(GBL.LFTOPEN, 0);   // the other devices are untouched
    EXPECT_FALSE(common::serialPortOf(SerialDevice::LowFrequencyReader).isOpen());

    // Open already: a different line is not even looked at.
    EXPECT_EQ(common::openSerialDevice(SerialDevice::Scale, common::lineSettings(12345, 0, 8, 1)), Opening::Open);

    // Moving an open device closes it and does not reopen it; the caller has to open it again.
    common::changeSerialDevicePort(SerialDevice::Scale, 2, user_);
    EXPECT_FALSE(scale.isOpen());
    EXPECT_EQ(GBL.SCLOPEN, 0);
    // The global counts from 0: port number 2 is stored as 1, and the next opening reaches the
    // second terminal.
    EXPECT_EQ(GBL.SCLPORT, 1);
    ASSERT_EQ(common::openSerialDevice(SerialDevice::Scale, line), Opening::Open) << scale.error();
    EXPECT_EQ(scale.device(), second_.device());

    // A parity number outside the list is refused by the port.
    common::changeSerialDevicePort(SerialDevice::HighFrequencyReader, 1, user_);
    EXPECT_EQ(common::openSerialDevice(SerialDevice::HighFrequencyReader, common::lineSettings(9600, 5, 8, 1)),
              Opening::LineRefused);
    // A refused line must leave the flag at 0, or it would claim an open port.
    EXPECT_EQ(GBL.HFTOPEN, 0);

    // At the end every port closes.
    ASSERT_EQ(common::openSerialDevice(SerialDevice::LowFrequencyReader, line), Opening::Open);
    common::closeSerialDevices(user_);
    for (SerialDevice d : {SerialDevice::HighFrequencyReader, SerialDevice::LowFrequencyReader, SerialDevice::Scale})
        EXPECT_FALSE(common::serialPortOf(d).isOpen());
    EXPECT_EQ(GBL.SCLOPEN + GBL.LFTOPEN + GBL.HFTOPEN, 0);
    EXPECT_TRUE(user_.messages().empty());
}

TEST_F(SerialDevices, AFlagWithoutAnOpenPortOpensIt)
{
    dict::GBL.LFTOPEN = 1;   // as left by a port closed behind our back
    PosixSerialPort& reader = common::serialPortOf(SerialDevice::LowFrequencyReader);
    ASSERT_FALSE(reader.isOpen());
    // The port's own state decides, not the flag. Going by the flag alone would return Open here
    // with the port still closed, which is why isOpen is checked as well.
    EXPECT_EQ(common::openSerialDevice(SerialDevice::LowFrequencyReader, {}), Opening::Open) << reader.error();
    EXPECT_TRUE(reader.isOpen());
}

}  // namespace
}  // namespace vlk::test
