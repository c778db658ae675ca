// A test program whose server halts and resumes while one of its data sets
// stands, run by the server-restart tests (serverrestart_test.cpp) on a
// private server, which they name in VLK_TEST_SERVER_STATE: the program is to
// end cleanly, the test databases it made dropped, although the connection
// it makes and drops them on was lost with the halt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/database.h"
#include "support/newdataset.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

bool serverScript(const char* action)
{
    const char* script = std::getenv("VLK_TEST_SERVER_SCRIPT");
    const char* state = std::getenv("VLK_TEST_SERVER_STATE");
    if (!script || !state) return false;
    const std::string command =
        std::string("bash '") + script + "' " + action + " '" + state + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

TEST(HaltedServer, ADataSetStandsWhileItsServerHaltsAndResumes)
{
    ASSERT_NE(std::getenv("VLK_TEST_SERVER_STATE"), nullptr) << "run by the server-restart tests only";
    TempDir dir("haltedserver");
    const DatabasePaths paths{dir.path() / "data.db", dir.path() / "program.db", dir.path() / "work.db", false};
    std::string error;
    std::unique_ptr<Database> db = newDataSet(dir.path(), paths, &error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(serverScript("halt"));
    ASSERT_TRUE(serverScript("resume"));
}

}  // namespace
}  // namespace vlk::test
