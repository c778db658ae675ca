// Which store a data set's tables are in, as its data folder's settings file
// says: the file is read and checked before anything is opened, and a
// password is never taken from it.
#include "runtime/storechoice.h"

#include <gtest/gtest.h>

#include "runtime/inifile.h"
#include "support/tempdir.h"

namespace vlk {
namespace {

// Each call replaces VLK-DATA.INI in the caller's folder and reads it back at once, so many texts
// can go through one TempDir without a case seeing the one before it.
std::optional<StoreChoice> choiceOf(const test::TempDir& dir, const std::string& text, std::string* error)
{
    const auto path = dir.path() / "VLK-DATA.INI";
    test::writeFile(path, text);
    return readStoreChoice(path, error);
}

TEST(StoreChoice, AServerIsReadWithItsDefaultsAndEveryFaultIsToldPlainly)
{
    test::TempDir dir("store");
    std::string error;
    // No file, no section, or SQLite in any case: the data folder's own database.
    ASSERT_TRUE(readStoreChoice(dir.path() / "missing.ini", &error));
    for (const char* text : {"[DATA]\nVersion=V1.0\n", "[Store]\nStore=sqlite\n"}) {
        const auto choice = choiceOf(dir, text, &error);
        ASSERT_TRUE(choice) << text << error;
        EXPECT_EQ(choice->kind, StoreKind::SQLite);
    }

    // The section is written [store] here and [Store] below, so its name is matched in any case.
    // Port and User are left out, which gives 5432 and an empty user; a host given by name gives
    // verify-full.
    const auto server = choiceOf(dir, "[store]\nStore=Server\nHost=flock.example.org\nDatabase=velkora\nSchema=flock_1001\n", &error);
    ASSERT_TRUE(server) << error;
    EXPECT_EQ(server->kind, StoreKind::Server);
    EXPECT_EQ(server->server.host, "flock.example.org");
    EXPECT_EQ(server->server.port, 5432);
    EXPECT_EQ(server->server.database, "velkora");
    EXPECT_EQ(server->server.schema, "flock_1001");
    EXPECT_EQ(server->server.user, "");
    EXPECT_EQ(server->server.tlsMode(), "verify-full");

    // A Host that is a path, here /run/velkora, is reached through a socket, and tlsMode() is then
    // disable. Port still counts and is read as 6543.
    const auto socket = choiceOf(dir, "[Store]\nStore=Server\nHost=/run/velkora\nPort=6543\nDatabase=v\nSchema=s\nUser=clerk\n", &error);
    ASSERT_TRUE(socket) << error;
    EXPECT_TRUE(socket->server.viaSocket());
    EXPECT_EQ(socket->server.port, 6543);
    EXPECT_EQ(socket->server.user, "clerk");
    EXPECT_EQ(socket->server.tlsMode(), "disable");

    struct Case {
        const char* what;
        const char* body;   // after Store=Server
        // An empty text marks the one case that is not a server: the loop then writes
        // Store=Network and looks for the message that names the two stores there are.
        const char* told;
    };
    // Past the first case each body has one fault and is otherwise complete, so the text found
    // must come from that fault. Ports 0 and 65536 are the nearest values outside the range, and
    // 54x must be refused, not read as 54.
    const Case cases[] = {
        {"unknown store", "", ""},
        {"a password", "Host=h\nDatabase=v\nSchema=s\nPassword=secret\n", "holds a password"},
        {"no host", "Database=v\nSchema=s\n", "names no Host"},
        {"a list of hosts", "Host=a,b\nDatabase=v\nSchema=s\n", "not a host name or address"},
        {"a host with a blank", "Host=a b\nDatabase=v\nSchema=s\n", "not a host name or address"},
        {"port 0", "Host=h\nPort=0\nDatabase=v\nSchema=s\n", "from 1 to 65535"},
        {"port 65536", "Host=h\nPort=65536\nDatabase=v\nSchema=s\n", "from 1 to 65535"},
        {"port with letters", "Host=h\nPort=54x\nDatabase=v\nSchema=s\n", "from 1 to 65535"},
        {"no database", "Host=h\nSchema=s\n", "names no Database"},
        {"no schema", "Host=h\nDatabase=v\n", "a data set's schema is"},
        {"a schema in capitals", "Host=h\nDatabase=v\nSchema=Flock\n", "a data set's schema is"},
        {"a schema that quotes", "Host=h\nDatabase=v\nSchema=a\"b\n", "a data set's schema is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string("[Store]\nStore=") + (*c.told ? "Server\n" : "Network\n") + c.body;
        // Without this a text left from the case before could satisfy the searches below.
        error.clear();
        EXPECT_FALSE(choiceOf(dir, text, &error));
        EXPECT_NE(error.find(*c.told ? c.told : "either SQLite or Server"), std::string::npos) << error;
        EXPECT_NE(error.find("VLK-DATA.INI"), std::string::npos) << error;
        // The message may say that a password is there, but must not repeat its value.
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    }
}

TEST(StoreChoice, AChoiceWrittenReadsBackAndSQLiteLeavesNoServerBehind)
{
    test::TempDir dir("store");
    // One IniFile serves both halves. readStoreChoice takes a path and reads the disk, so each
    // writeStoreChoice needs a save() before it is read back.
    IniFile ini(dir.path() / "VLK-DATA.INI");
    ini.set("DATA", "Version", "V1.0");
    StoreChoice server{StoreKind::Server, {"127.0.0.1", 6000, "velkora", "flock_7", "clerk"}};
    writeStoreChoice(ini, server);
    ASSERT_TRUE(ini.save());
    std::string error;
    auto back = readStoreChoice(ini.path(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->server.host, "127.0.0.1");
    EXPECT_EQ(back->server.port, 6000);
    EXPECT_EQ(back->server.schema, "flock_7");
    EXPECT_EQ(back->server.user, "clerk");
    // A loopback address gives prefer, between verify-full for a host name and disable for a
    // socket.
    EXPECT_EQ(back->server.tlsMode(), "prefer");

    // A default StoreChoice is SQLite. Writing it over the server must take out Host, Port,
    // Database, Schema and User, so that Store is the only key left in its section; the DATA
    // section stays as it was.
    writeStoreChoice(ini, StoreChoice{});
    ASSERT_TRUE(ini.save());
    back = readStoreChoice(ini.path(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->kind, StoreKind::SQLite);
    EXPECT_EQ(ini.keys("Store"), std::vector<std::string>{"Store"});
    EXPECT_EQ(ini.read("DATA", "Version"), "V1.0");
}

}  // namespace
}  // namespace vlk
