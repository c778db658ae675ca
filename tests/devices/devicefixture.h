// A flock with a serial device attached: a pseudo-terminal plays the device
// on port 1 (VELKORA_SERIAL_DEVICE_1), and the communication parameters can
// be changed for the test. Ports the readers opened are closed afterwards.
#pragma once

#include <stdlib.h>

#include <functional>

#include "devices/serialdevices.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/globals.h"
#include "common/flockfixture.h"
#include "support/pseudoterminal.h"

namespace vlk::test {

class DeviceTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        ::setenv("VELKORA_SERIAL_DEVICE_1", device_.device().c_str(), 1);
    }
    void TearDown() override
    {
        QuietUserPort quiet;
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        dict::resetGlobals();
        FlockTest::TearDown();
    }

    void changeParameters(const std::function<void(dict::GDCPA::Record&)>& change)
    {
        auto c = ctx().access<dict::GDATA03B>();
        c->setPhysicalOrder();
        ASSERT_EQ(c->next(), 0);
        change(c.rec());
        ASSERT_EQ(c->update(), 0);
    }
    void removeParameters()
    {
        auto c = ctx().access<dict::GDATA03B>();
        c->setPhysicalOrder();
        ASSERT_EQ(c->next(), 0);
        ASSERT_EQ(c->remove(), 0);
    }
    // Port 1 now names a device that is not there.
    static void unplug() { ::setenv("VELKORA_SERIAL_DEVICE_1", "/nonexistent/serial-device", 1); }

    PseudoTerminal device_;
};

}  // namespace vlk::test
