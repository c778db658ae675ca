#include "runtime/posixserialport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vlk {
namespace {

struct BaudCode {
    std::uint32_t baud;
    speed_t code;
};

constexpr BaudCode kBauds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool baudCode(std::uint32_t baud, speed_t& code)
{
    for (const auto& b : kBauds) {
        if (b.baud == baud) {
            code = b.code;
            return true;
        }
    }
    return false;
}

// How long a write may wait for a full output queue to drain before the
// device counts as refusing the bytes.
constexpr int kWriteWaitMilliseconds = 2000;

// Takes the device for this process, unless another process holds it. A
// device that cannot hold locks at all is taken as it is.
bool lockForThisProgram(int fd)
{
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &whole) == 0) return true;
    return errno == ENOLCK || errno == EINVAL;
}

}  // namespace

std::filesystem::path serialDeviceFor(int portNumber)
{
    if (portNumber < 1) return {};
    const std::string n = std::to_string(portNumber);
    if (const char* set = std::getenv(("VELKORA_SERIAL_DEVICE_" + n).c_str()); set && *set) return set;
    const std::string index = std::to_string(portNumber - 1);
    std::filesystem::path usb = "/dev/ttyUSB" + index;
    std::error_code ec;
    if (std::filesystem::exists(usb, ec)) return usb;
    return "/dev/ttyS" + index;
}

PosixSerialPort::~PosixSerialPort()
{
    close();
}

void PosixSerialPort::fail(const std::string& what, int errnoValue)
{
    error_ = what;
    if (errnoValue != 0) error_ += std::string(": ") + std::strerror(errnoValue);
}

PosixSerialPort::Opening PosixSerialPort::open(const std::filesystem::path& device, const LineSettings& line)
{
    close();
    error_.clear();
    device_ = device;
    if (device.empty()) {
        fail("No serial device for this port number", 0);
        return Opening::DeviceRefused;
    }
    // Not the controlling terminal: a reader unplugged must not hang us up.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail("Unable to open " + device.string(), errno);
        return Opening::DeviceRefused;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        fail(device.string() + " is not a serial port", 0);
        return Opening::DeviceRefused;
    }
    // A port serves one program: a second one reading it would take bytes
    // out of the first one's records. The lock is the process's, so the
    // devices of this program may share a port as before.
    if (!lockForThisProgram(fd)) {
        const int why = errno;
        ::close(fd);
        if (why == EACCES || why == EAGAIN)
            fail("Unable to open " + device.string() + ": the port is in use by another program", 0);
        else
            fail("Unable to open " + device.string(), why);
        return Opening::DeviceRefused;
    }
    fd_ = fd;
    if (!setLine(line)) {
        const std::string why = error_;
        close();
        error_ = why;
        return Opening::LineRefused;
    }
    return Opening::Open;
}

bool PosixSerialPort::setLine(const LineSettings& line)
{
    speed_t speed = 0;
    if (!baudCode(line.baud, speed)) {
        fail("Unsupported baud rate " + std::to_string(line.baud), 0);
        return false;
    }
    tcflag_t size = 0;
    switch (line.dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: fail("Unsupported number of data bits " + std::to_string(line.dataBits), 0); return false;
    }
    if (line.stopBits != 1 && line.stopBits != 2) {
        fail("Unsupported number of stop bits " + std::to_string(line.stopBits), 0);
        return false;
    }

    termios t{};
    if (::tcgetattr(fd_, &t) != 0) {
        fail("Unable to read the line settings of " + device_.string(), errno);
        return false;
    }
    ::cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
#ifdef CMSPAR
    t.c_cflag &= ~CMSPAR;
#endif
    t.c_cflag |= size | CLOCAL | CREAD;
    if (line.stopBits == 2) t.c_cflag |= CSTOPB;
    switch (line.parity) {
    case Parity::None: break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: t.c_cflag |= PARENB; break;
#ifdef CMSPAR
    // Stick parity: the parity bit is always 1 (mark) or always 0 (space).
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
#else
    case Parity::Mark:
    case Parity::Space: fail("Mark and space parity are not supported here", 0); return false;
#endif
    default: fail("Unknown parity " + std::to_string(static_cast<int>(line.parity)), 0); return false;
    }
    // Reads return at once with what has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) {
        fail("Unsupported baud rate " + std::to_string(line.baud), errno);
        return false;
    }
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
        fail("Unable to set the line of " + device_.string(), errno);
        return false;
    }
    // tcsetattr succeeds when any part of the request was taken. A driver
    // that cannot do stick parity drops CMSPAR quietly, and one that cannot do
    // the speed keeps another; neither may pass as set. Size and parity
    // enable are not compared: a pseudo-terminal, having no wire, keeps eight
    // bits without parity whatever is asked.
    termios now{};
    tcflag_t kept = CSTOPB | PARODD;
#ifdef CMSPAR
    kept |= CMSPAR;
#endif
    if (::tcgetattr(fd_, &now) != 0 || (now.c_cflag & kept) != (t.c_cflag & kept) || ::cfgetospeed(&now) != speed) {
        fail("The device " + device_.string() + " did not take the line settings", 0);
        return false;
    }
    return true;
}

bool PosixSerialPort::lineLost() const
{
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void PosixSerialPort::purge()
{
    if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

bool PosixSerialPort::write(std::string_view bytes)
{
    if (fd_ < 0) {
        fail("The port is not open", 0);
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            const int ready = ::poll(&p, 1, kWriteWaitMilliseconds);
            if (ready > 0 && (p.revents & POLLOUT)) continue;
            if (ready < 0 && errno == EINTR) continue;
            fail("The device " + device_.string() + " takes no more bytes", 0);
            return false;
        }
        fail("Unable to write to " + device_.string(), n < 0 ? errno : 0);
        return false;
    }
    return true;
}

std::size_t PosixSerialPort::waiting()
{
    if (fd_ < 0) return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0) {
        fail("Unable to count the bytes waiting at " + device_.string(), errno);
        return 0;
    }
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string PosixSerialPort::read(std::size_t maximum)
{
    std::string bytes;
    if (fd_ < 0 || maximum == 0) return bytes;
    bytes.resize(maximum);
    for (;;) {
        const ssize_t n = ::read(fd_, bytes.data(), maximum);
        if (n >= 0) {
            bytes.resize(static_cast<std::size_t>(n));
            return bytes;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) fail("Unable to read from " + device_.string(), errno);
        return {};
    }
}

void PosixSerialPort::close()
{
    if (fd_ < 0) return;
    error_.clear();
    if (::close(fd_) != 0) fail("Unable to close " + device_.string(), errno);
    fd_ = -1;
}

}  // namespace vlk
