// A pseudo-terminal that plays a serial device: the test writes, on the
// terminal's far side, the bytes a reader or a scale would send, and reads
// what our side sent. The port under test opens device().
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace vlk::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        const char* name = ::ptsname(master_);
        if (!name) throw std::runtime_error("no pseudo-terminal name");
        device_ = name;
        // Held open so that the device stays there while the port under test
        // closes and reopens it, and so that the bytes waiting at it can be
        // counted without taking them.
        watch_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (watch_ < 0) throw std::runtime_error("cannot open " + device_.string());
    }
    ~PseudoTerminal()
    {
        ::close(watch_);
        ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::filesystem::path& device() const { return device_; }

    // The device sends `bytes`; returns once all of them are waiting at our
    // side (the terminal hands them over a moment after they are written).
    void send(std::string_view bytes)
    {
        const std::size_t before = waitingAtPort();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw std::runtime_error("the pseudo-terminal refused bytes");
            done += static_cast<std::size_t>(n);
        }
        for (int i = 0; i < kWaitSteps && waitingAtPort() < before + bytes.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(waitingAtPort(), before + bytes.size()) << "bytes sent did not arrive";
    }

    // What our side sent: waits for `count` bytes, and returns fewer only
    // when they do not come.
    std::string receive(std::size_t count)
    {
        std::string got;
        char buffer[256];
        while (got.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, kWaitSteps) <= 0) break;
            const ssize_t n = ::read(master_, buffer, sizeof buffer < count - got.size() ? sizeof buffer
                                                                                          : count - got.size());
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    std::size_t waitingAtPort() const
    {
        int n = 0;
        return ::ioctl(watch_, FIONREAD, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
    }

private:
    static constexpr int kWaitSteps = 5000;   // milliseconds, only ever spent when something is wrong

    int master_ = -1;
    int watch_ = -1;
    std::filesystem::path device_;
};

}  // namespace vlk::test
