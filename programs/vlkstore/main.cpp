// vlkstore, the store migration program (maintenance/storemigration.h): it
// moves the current data set to a database server and back. It runs in a
// terminal: a password the server wants is asked there without echo, and
// Ctrl-C takes the copy back whole.
#include "maintenance/storemigration.h"
#include "runtime/folders.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

std::optional<std::string> askPassword(const std::string& prompt)
{
    if (!::isatty(STDIN_FILENO)) return std::nullopt;
    termios before{};
    if (::tcgetattr(STDIN_FILENO, &before) != 0) return std::nullopt;
    termios quiet = before;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << prompt << std::flush;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string text;
    const bool read = static_cast<bool>(std::getline(std::cin, text));
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    std::cerr << '\n';
    if (!read || text.empty()) return std::nullopt;
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    struct sigaction action{};
    action.sa_handler = onInterrupt;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    vlk::maintenance::StoreMigrationPorts ports;
    ports.askPassword = askPassword;
    ports.cancelled = [] { return interrupted != 0; };
    // On a terminal one line that counts on; the report follows it.
    if (::isatty(STDERR_FILENO)) {
        ports.progress = [](std::string_view table, std::int64_t records) {
            std::cerr << "\rcopying " << table << ": " << records << " records\x1b[K" << std::flush;
        };
        ports.progressEnd = [] { std::cerr << "\r\x1b[K" << std::flush; };
    }
    return vlk::maintenance::runStoreMigration(vlk::Folders::programFolder(),
                                               std::vector<std::string>(argv + 1, argv + argc), ports, std::cout,
                                               std::cerr);
}
