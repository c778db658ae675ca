#include "devices/serialdevices.h"

#include <array>
#include <utility>

#include "common/errorhandler.h"
#include "dictionary/globals.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/userport.h"

namespace vlk::devices {

using namespace vlk::common;
namespace {

struct DeviceState {
    std::uint8_t& open;
    std::int16_t& port;
};

DeviceState stateOf(SerialDevice device)
{
    using dict::GBL;
    switch (device) {
    case SerialDevice::HighFrequencyReader: return {GBL.HFTOPEN, GBL.HFTPORT};
    case SerialDevice::LowFrequencyReader: return {GBL.LFTOPEN, GBL.LFTPORT};
    case SerialDevice::Scale: break;
    }
    return {GBL.SCLOPEN, GBL.SCLPORT};
}

constexpr SerialDevice kDevices[] = {SerialDevice::HighFrequencyReader, SerialDevice::LowFrequencyReader,
                                     SerialDevice::Scale};

}  // namespace

PosixSerialPort& serialPortOf(SerialDevice device)
{
    static std::array<PosixSerialPort, 3> ports;
    return ports[static_cast<std::size_t>(device)];
}

PosixSerialPort::Opening openSerialDevice(SerialDevice device, const LineSettings& line)
{
    PosixSerialPort& port = serialPortOf(device);
    DeviceState state = stateOf(device);
    // A port whose device went away is opened afresh: the device may be back.
    if (state.open == 1 && port.isOpen() && !port.lineLost()) return PosixSerialPort::Opening::Open;
    const auto opening = port.open(serialDeviceFor(state.port + 1), line);
    state.open = opening == PosixSerialPort::Opening::Open ? 1 : 0;
    return opening;
}

bool openTagReaderPort(SerialDevice device, int configuredPort, const LineSettings& line, UserPort& user)
{
    PosixSerialPort& port = serialPortOf(device);
    switch (openSerialDevice(device, line)) {
    case PosixSerialPort::Opening::Open: return true;
    case PosixSerialPort::Opening::DeviceRefused:
        reportSerialPortError(user, port.error());
        user.message("Unable to Open the Tag Reader Port", "Warning...", Icon::Exclamation, Button::Ok);
        return false;
    case PosixSerialPort::Opening::LineRefused: break;
    }
    user.message("Unable to Initialize the Communications Port (" + std::to_string(configuredPort) + ")\rError:- "
                     + port.error(),
                 "Warning...", Icon::Exclamation, Button::Ok);
    return false;
}

int readCommunicationParameters(DataContext& ctx, std::string_view procedure, std::uint8_t halt,
                                std::string_view message, dict::GDCPA::Record& into)
{
    auto parameters = ctx.access<dict::GDATA03B>();
    parameters->setPhysicalOrder();
    const int code = parameters->next();
    if (code == 0) {
        into = parameters.rec();
        return 0;
    }
    GLOBALERRORHANDLER(ctx, procedure, 1, halt, code, "GDATA03B", readErrorText(ctx, code), message);
    return code;
}

LineSettings lineSettings(std::uint32_t baud, std::uint16_t parity, std::uint16_t dataBits, std::uint16_t stopBits)
{
    return {baud, static_cast<Parity>(parity), dataBits, stopBits};
}

void reportSerialPortError(UserPort& port, std::string_view error)
{
    port.message(error, "Warning...", Icon::Exclamation, Button::Ok);
}

void closeSerialDevices(UserPort& report)
{
    for (SerialDevice device : kDevices) {
        PosixSerialPort& port = serialPortOf(device);
        DeviceState state = stateOf(device);
        if (port.isOpen()) {
            port.purge();
            port.close();
            if (!port.error().empty()) reportSerialPortError(report, port.error());
        }
        state.open = 0;
    }
}

void changeSerialDevicePort(SerialDevice device, int configuredPort, UserPort& report)
{
    PosixSerialPort& port = serialPortOf(device);
    DeviceState state = stateOf(device);
    if (port.isOpen()) {
        port.close();
        if (!port.error().empty()) reportSerialPortError(report, port.error());
    }
    state.open = 0;
    state.port = zeroBasedPort(configuredPort);
}

void applyConfiguredPorts(const ConfiguredPorts& configured, UserPort& report)
{
    const std::pair<SerialDevice, int> devices[] = {{SerialDevice::HighFrequencyReader, configured.highFrequency},
                                                    {SerialDevice::LowFrequencyReader, configured.lowFrequency},
                                                    {SerialDevice::Scale, configured.scale}};
    for (const auto& [device, port] : devices) {
        if (stateOf(device).port == zeroBasedPort(port)) continue;
        changeSerialDevicePort(device, port, report);
        // Another port may hold another reader: it is identified anew.
        if (device == SerialDevice::HighFrequencyReader) dict::GBL.TAGREADERNO.clear();
    }
}

}  // namespace vlk::devices
