// Serial ports, as the tag readers and scales use them.
//
// SerialPort is the small interface the readers talk to; PosixSerialPort is
// the real one on the POSIX terminal interface (it also works on a
// pseudo-terminal, which is how the readers are tested without hardware).
// A port number of the communication parameters (1 = the first port) maps to
// a device through serialDeviceFor(), a setting with a sensible default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vlk {

enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };

// A device configured on port 0 has no port. The globals count ports from 0,
// so "no port" is -1 there, and serialDeviceFor(0) names no device: whatever
// tries to open it is refused.
inline constexpr std::int16_t NoSerialPort = -1;

// The 0-based port of a configured port number (1 = the first).
constexpr std::int16_t zeroBasedPort(int configured)
{
    return configured > 0 ? static_cast<std::int16_t>(configured - 1) : NoSerialPort;
}

// The configured port (1 = the first, 0 = none) a tag reader has under the
// electronic tag type ("H", "L" or "N"): a reader the type leaves unused has
// none, at start-up and when the ports are saved alike.
enum class TagReader { HighFrequency, LowFrequency };
constexpr int readerPortInUse(std::string_view tagType, TagReader reader, int configured)
{
    return tagType == (reader == TagReader::HighFrequency ? "H" : "L") ? configured : 0;
}

struct LineSettings {
    std::uint32_t baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual bool isOpen() const = 0;
    // Discards what is waiting to be read and what was not yet sent.
    virtual void purge() = 0;
    // Writes all of `bytes`; false when the port refuses them.
    virtual bool write(std::string_view bytes) = 0;
    // The number of received bytes waiting to be read.
    virtual std::size_t waiting() = 0;
    // Reads at most `maximum` waiting bytes without blocking.
    virtual std::string read(std::size_t maximum) = 0;
    virtual void close() = 0;
    // What went wrong last, for the messages the readers show.
    virtual const std::string& error() const = 0;
};

}  // namespace vlk
