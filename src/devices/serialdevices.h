// The program's serial devices: the high-frequency tag reader, the
// low-frequency stick reader and the scale, each on a port of its own.
//
// A device's port opens on first use and stays open until the program ends
// (closeSerialDevices) or the communication parameters move the device to
// another port (changeSerialDevicePort). GBL's open flag and 0-based port
// number of each device (GBL.HFTOPEN/HFTPORT, LFTOPEN/LFTPORT,
// SCLOPEN/SCLPORT) are kept in step with the port: a flag of 1 means the port
// is open with its line set. Port n (0-based) is the device
// serialDeviceFor(n + 1).
//
// The ports are process-wide and unguarded: the reader windows are modal, so
// one of them at a time drives a port, from its timer events.
#pragma once

#include <cstdint>
#include <string_view>

#include "dictionary/generated/GDATA03B.h"
#include "runtime/posixserialport.h"

namespace vlk {
class DataContext;
class UserPort;
}

namespace vlk::devices {

enum class SerialDevice { HighFrequencyReader, LowFrequencyReader, Scale };

PosixSerialPort& serialPortOf(SerialDevice device);

// Opens the device's port on GBL's port number and sets its line, unless it
// is open already and its device still there. A port whose line cannot be set is closed again, so the
// next call tries afresh; error() of serialPortOf says what went wrong.
PosixSerialPort::Opening openSerialDevice(SerialDevice device, const LineSettings& line);

// Opens a tag reader's port for its window, unless it is open. A device
// that cannot be opened is reported by the serial layer, then "Unable to Open
// the Tag Reader Port" follows; a line that cannot be set gives "Unable to
// Initialize the Communications Port (n)" with the cause. Such a port stays
// closed with its flag 0, so the next window tries afresh. False when the
// window must close; `configuredPort` (1 = the first) is shown.
bool openTagReaderPort(SerialDevice device, int configuredPort, const LineSettings& line, UserPort& user);

// Line settings from the communication parameters' numbers (parity 0 none,
// 1 odd, 2 even, 3 mark, 4 space; any other number is passed on and refused
// by the port).
LineSettings lineSettings(std::uint32_t baud, std::uint16_t parity, std::uint16_t dataBits, std::uint16_t stopBits);

// Reads the installation's communication parameters (the first and only
// record of GDATA03B) into `into`. The outcome goes to the error handler as
// step 1 of `procedure` with `halt` and `message`; returns the read's code,
// 0 when the record was read.
int readCommunicationParameters(DataContext& ctx, std::string_view procedure, std::uint8_t halt,
                                std::string_view message, dict::GDCPA::Record& into);

// What the serial-port library reports when a port cannot be opened, set or
// closed: the port's own account, under "Warning...".
void reportSerialPortError(UserPort& port, std::string_view error);

// At the program's end: every open port has what is pending discarded and is
// closed; a failure to close is reported.
void closeSerialDevices(UserPort& report);

// The communication parameters gave the device another port number
// (configured, 1 = the first; 0 = none, NoSerialPort): an open port is closed
// (a failure reported), its flag cleared, and the new 0-based number kept for
// the next opening.
void changeSerialDevicePort(SerialDevice device, int configuredPort, UserPort& report);

// The port numbers of saved communication parameters (1 = the first, 0 = none).
struct ConfiguredPorts {
    int highFrequency = 0;
    int lowFrequency = 0;
    int scale = 0;
};

// Hands saved port numbers to the running program: each device whose number
// differs from its global moves as changeSerialDevicePort says (a port set to
// none always counts as moved until its global is NoSerialPort), and a moved
// high-frequency reader is identified anew. Line settings alone never close a
// port: an open port keeps them until the program ends.
void applyConfiguredPorts(const ConfiguredPorts& configured, UserPort& report);

}  // namespace vlk::devices
