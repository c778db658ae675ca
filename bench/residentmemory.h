// The memory a benchmark's run takes: the process's peak so far, and the
// rise of its resident set over a run, sampled on a thread of its own.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace vlk::bench {

// The process's peak resident memory so far, in MiB.
inline double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What the process freed handed back to the system, so that a job measured
// next cannot take memory that a fixture's work left resident: what it takes
// then shows as a rise, as in a program that did no such work before.
inline void handBackFreed()
{
    malloc_trim(0);
}

// The resident memory of the process, sampled every few milliseconds on a
// thread of its own while the watch lives: how far it rose above where it
// stood as the watch began, whatever the process held before.
class ResidentWatch {
public:
    ResidentWatch() : start_(residentMiB()), peak_(start_), sampler_([this] {
        while (!done_) {
            peak_ = std::max(peak_.load(), residentMiB());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    })
    {
    }
    ~ResidentWatch() { stop(); }
    ResidentWatch(const ResidentWatch&) = delete;
    ResidentWatch& operator=(const ResidentWatch&) = delete;
    double riseMiB()
    {
        stop();
        return std::max(peak_.load(), residentMiB()) - start_;
    }
    // How far above its start the resident memory stands now.
    double heldMiB() const { return residentMiB() - start_; }

private:
    void stop()
    {
        done_ = true;
        if (sampler_.joinable()) sampler_.join();
    }
    static double residentMiB()
    {
        std::ifstream statm("/proc/self/statm");
        long size = 0, resident = 0;
        statm >> size >> resident;
        return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
    }
    double start_;
    std::atomic<double> peak_;
    std::atomic<bool> done_{false};
    std::thread sampler_;
};

}  // namespace vlk::bench
