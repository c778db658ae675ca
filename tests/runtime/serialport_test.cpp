/*
 * Exercises a serial port through a pseudo-terminal: the port opens the device path, while the
 * test works the other end with send and receive, so no hardware is needed. Opening is tested
 * first for the settings it leaves on the line and for the two ways it refuses, then reading,
 * writing and purging on an open port. The use of one device by two processes follows, and last
 * the choice of a device path from a port number.
 */
#include "runtime/posixserialport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/pseudoterminal.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

// The line as the terminal holds it, read through a descriptor of our own.
termios lineOf(const std::filesystem::path& device)
{
    // Zeroed first because the checks below do not stop the helper: if the open fails, the caller
    // still compares defined values.
    termios t{};
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    return t;
}

struct LineCase {
    LineSettings line;
    speed_t speed;
    tcflag_t frame;   // the stop and parity bits expected (a pseudo-terminal keeps 8 bits, no parity enable)
};

TEST(PosixSerialPort, SetsTheLineInRawMode)
{
    // Mark and space parity share CMSPAR and differ in PARODD: mark expects both bits, space only
    // CMSPAR. Even parity and one stop bit set none of the three, hence 0.
    const LineCase cases[] = {
        {{9600, Parity::None, 8, 1}, B9600, 0},
        {{115200, Parity::Even, 7, 1}, B115200, 0},
        {{300, Parity::Odd, 7, 2}, B300, CSTOPB | PARODD},
        {{19200, Parity::Mark, 8, 1}, B19200, PARODD | CMSPAR},
        {{4800, Parity::Space, 6, 2}, B4800, CSTOPB | CMSPAR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.baud);
        // A new terminal for each case, so that no setting left by the case before can satisfy the
        // checks.
        PseudoTerminal pty;
        PosixSerialPort port;
        ASSERT_EQ(port.open(pty.device(), c.line), PosixSerialPort::Opening::Open) << port.error();
        EXPECT_TRUE(port.isOpen());
        const termios t = lineOf(pty.device());
        EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD | CMSPAR), c.frame);
        EXPECT_EQ(::cfgetispeed(&t), c.speed);
        EXPECT_EQ(::cfgetospeed(&t), c.speed);
        // Each of these flags would alter or hold back data: ICANON keeps bytes until a line ends,
        // ISIG turns 0x03 into a signal, IXON swallows 0x11 and 0x13, ICRNL rewrites a carriage
        // return and ISTRIP clears the top bit.
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
    }
}

TEST(PosixSerialPort, ALineItCannotSetLeavesThePortClosed)
{
    // One value is wrong in each line: a speed termios has no constant for, data bits just outside
    // 5 to 8, stop bits just outside 1 to 2, and a parity made by a cast.
    const LineSettings refused[] = {
        {12345, Parity::None, 8, 1},
        {9600, Parity::None, 9, 1},
        {9600, Parity::None, 4, 1},
        {9600, Parity::None, 8, 0},
        {9600, Parity::None, 8, 3},
        {9600, static_cast<Parity>(7), 8, 1},
    };
    PseudoTerminal pty;
    for (const auto& line : refused) {
        PosixSerialPort port;
        EXPECT_EQ(port.open(pty.device(), line), PosixSerialPort::Opening::LineRefused);
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(port.error().empty());
        EXPECT_FALSE(port.write("x"));
        // The device itself is fine: the same port opens it with a good line.
        EXPECT_EQ(port.open(pty.device(), {}), PosixSerialPort::Opening::Open) << port.error();
    }
}

TEST(PosixSerialPort, ADeviceThatIsMissingOrNoTerminalIsRefused)
{
    TempDir dir("serial");
    writeFile(dir.path() / "plain", "not a port");
    // The plain file can be opened but is no terminal, so it must be refused at a later step than
    // the missing one.
    for (const auto& device : {dir.path() / "missing", dir.path() / "plain", std::filesystem::path()}) {
        PosixSerialPort port;
        EXPECT_EQ(port.open(device, {}), PosixSerialPort::Opening::DeviceRefused) << device;
        EXPECT_FALSE(port.isOpen());
        EXPECT_NE(port.error().find(device.string()), std::string::npos) << port.error();
        EXPECT_EQ(port.waiting(), 0u);
        EXPECT_EQ(port.read(10), "");
    }
}

TEST(PosixSerialPort, BytesPassUntouchedBothWays)
{
    PseudoTerminal pty;
    PosixSerialPort port;
    ASSERT_EQ(port.open(pty.device(), {}), PosixSerialPort::Opening::Open) << port.error();
    EXPECT_EQ(port.read(10), "");   // nothing there: no waiting

    // Line ends, NUL, the interrupt and flow-control characters and bytes
    // with the top bit set are data to a reader.
    const std::string bytes("LA;982\r\n\0\x03\x11\x13\xff\x7f" "end", 17);
    pty.send(bytes);
    EXPECT_EQ(port.waiting(), bytes.size());
    EXPECT_EQ(port.read(4), bytes.substr(0, 4));
    EXPECT_EQ(port.waiting(), bytes.size() - 4);
    // Of the 17 bytes the first read took "LA;9"; this one asks for 512 and must return the 13
    // left, not wait for more.
    EXPECT_EQ(port.read(512), bytes.substr(4));
    EXPECT_EQ(port.waiting(), 0u);

    const std::string command("SGLN?\r\n\0x", 9);
    EXPECT_TRUE(port.write(command));
    EXPECT_EQ(pty.receive(command.size()), command);
}

TEST(PosixSerialPort, PurgeDiscardsWhatIsWaiting)
{
    PseudoTerminal pty;
    PosixSerialPort port;
    ASSERT_EQ(port.open(pty.device(), {}), PosixSerialPort::Opening::Open) << port.error();
    pty.send("stale bytes");
    port.purge();
    EXPECT_EQ(port.waiting(), 0u);
    pty.send("fresh");
    // An exact match: any stale byte that outlived the purge would stand before "fresh".
    EXPECT_EQ(port.read(64), "fresh");

    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write("x"));
    port.purge();   // harmless once closed
}

// Another program holds the port: a child process opens it and keeps it
// until the pipe closes.
TEST(PosixSerialPort, APortAnotherProgramHoldsIsRefusedAsInUse)
{
    PseudoTerminal pty;
    // The child sends one byte through ready once it has tried to open the port. Nothing is ever
    // written to release: its closing ends the child's read, which works only if the child has
    // closed its own copy of the write end.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        PosixSerialPort held;
        const char opened = held.open(pty.device(), {}) == PosixSerialPort::Opening::Open ? 'y' : 'n';
        (void)!::write(ready[1], &opened, 1);
        char done;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char opened = 0;
    // Blocks until the child has tried the port, so the open below cannot run ahead of it. A child
    // that died early gives 0 bytes and fails here.
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    EXPECT_EQ(opened, 'y');

    PosixSerialPort port;
    EXPECT_EQ(port.open(pty.device(), {}), PosixSerialPort::Opening::DeviceRefused);
    EXPECT_FALSE(port.isOpen());
    EXPECT_NE(port.error().find(pty.device().string() + ": the port is in use by another program"),
              std::string::npos)
        << port.error();

    // Once the other program lets go, the port opens; the devices of one
    // program may still share it.
    ::close(release[1]);
    int status = 0;
    // Waiting for the child's exit makes sure its descriptors are closed before the port is tried
    // again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ASSERT_EQ(port.open(pty.device(), {}), PosixSerialPort::Opening::Open) << port.error();
    PosixSerialPort sibling;
    EXPECT_EQ(sibling.open(pty.device(), {}), PosixSerialPort::Opening::Open) << sibling.error();
}

TEST(SerialDeviceFor, TheEnvironmentNamesADeviceElseTheMachinesPorts)
{
    ::setenv("VELKORA_SERIAL_DEVICE_3", "/tmp/my-reader", 1);
    EXPECT_EQ(serialDeviceFor(3), "/tmp/my-reader");
    ::setenv("VELKORA_SERIAL_DEVICE_3", "", 1);   // set but empty: as if unset
    const std::filesystem::path fallback = serialDeviceFor(3);
    // Port numbers count from 1 and device names from 0, so port 3 is ttyUSB2 or ttyS2, depending
    // on the machine.
    EXPECT_TRUE(fallback == "/dev/ttyUSB2" || fallback == "/dev/ttyS2") << fallback;
    ::unsetenv("VELKORA_SERIAL_DEVICE_3");
    EXPECT_EQ(serialDeviceFor(3), fallback);
    if (!std::filesystem::exists("/dev/ttyUSB0")) {
        EXPECT_EQ(serialDeviceFor(1), "/dev/ttyS0");
    } else {
        EXPECT_EQ(serialDeviceFor(1), "/dev/ttyUSB0");
    }
    // There is no port 0: it gives an empty path, which open refuses as a device.
    EXPECT_EQ(serialDeviceFor(0), std::filesystem::path());
}

}  // namespace
}  // namespace vlk::test
