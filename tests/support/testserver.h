// The private database server the ctest fixture TestServer starts
// (scripts/testserver.sh) for the tests that run against a server.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/storechoice.h"

namespace vlk::test {

// The test server's address, as scripts/testserver.sh wrote it.
inline std::optional<ServerAddress> testServer(std::string* why)
{
    const char* file = std::getenv("VLK_TEST_SERVER");
    if (!file || !*file) {
        *why = "VLK_TEST_SERVER names no test server: run these tests through ctest, whose fixture starts one "
               "(scripts/testserver.sh start)";
        return std::nullopt;
    }
    const auto choice = readStoreChoice(std::filesystem::path(file), why);
    if (!choice) return std::nullopt;
    if (choice->kind != StoreKind::Server) {
        *why = std::string(file) + " names no server: the test server did not start";
        return std::nullopt;
    }
    return choice->server;
}

// The same with a data-set schema of this process's own: `prefix` and the
// process number, so that test programs running at once never meet.
inline std::optional<ServerAddress> testServer(std::string_view prefix, std::string* why)
{
    auto address = testServer(why);
    if (address) address->schema = std::string(prefix) + std::to_string(::getpid());
    return address;
}

}  // namespace vlk::test
