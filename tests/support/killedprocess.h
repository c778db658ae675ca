// What a process leaves when it is killed in the middle of its work: `work`
// runs in a child process, which is killed with SIGKILL once `work` has
// returned, so that nothing of the child's own clean-up runs. False when the
// child could not be made or `work` said it failed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vlk::test {

inline bool leftByKilledProcess(const std::function<bool()>& work)
{
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool done = work();
        (void)!::write(ready[1], done ? "1" : "0", 1);
        // Held here, everything `work` made still open, until killed.
        for (;;) ::pause();
    }
    char done = 0;
    const bool told = child > 0 && ::read(ready[0], &done, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return told && done == '1';
}

}  // namespace vlk::test
