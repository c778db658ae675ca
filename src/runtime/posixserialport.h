// The real serial port, on the POSIX terminal interface.
//
// The device is opened non-blocking and put into raw mode: no echo, no line
// editing, no translation of carriage returns or line feeds, no flow control,
// so the readers see exactly the bytes the device sends. Reads never wait:
// they take what has arrived. Pseudo-terminals behave the same, which is how
// the readers are tested without hardware.
//
// Which device a configured port number means:
//
//   port n (1 = the first)   $VELKORA_SERIAL_DEVICE_<n> when set and not empty,
//                            else /dev/ttyUSB<n-1> when it exists (USB adapters,
//                            the usual case on machines without a serial port),
//                            else /dev/ttyS<n-1> (the machine's own ports).
#pragma once

#include <filesystem>
#include <string>

#include "runtime/serialport.h"

namespace vlk {

std::filesystem::path serialDeviceFor(int portNumber);

class PosixSerialPort final : public SerialPort {
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    // Opens `device` and sets its line. When either step fails the port is
    // left closed and error() says which step and why; a port whose line
    // could not be set is never left half open. An open port is closed first.
    enum class Opening { Open, DeviceRefused, LineRefused };
    Opening open(const std::filesystem::path& device, const LineSettings& line);

    const std::filesystem::path& device() const { return device_; }

    bool isOpen() const override { return fd_ >= 0; }
    // An open port whose device has gone (a USB adapter pulled out, the far
    // side of a pseudo-terminal closed): it reads nothing ever again.
    bool lineLost() const;
    void purge() override;
    bool write(std::string_view bytes) override;
    std::size_t waiting() override;
    std::string read(std::size_t maximum) override;
    void close() override;
    const std::string& error() const override { return error_; }

private:
    bool setLine(const LineSettings& line);
    void fail(const std::string& what, int errnoValue);

    int fd_ = -1;
    std::filesystem::path device_;
    std::string error_;
};

}  // namespace vlk
