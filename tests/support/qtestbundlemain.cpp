// The main of every window test program: the program holds the test classes
// of a folder's *_test.cpp files, and runs the one its first argument names,
// with the rest of the arguments Qt Test's own, as that class's program of
// its own would. CTest runs each class so, a process for each.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/qtransactionguard.h"
#include "support/testend.h"

namespace vlk::test {

namespace {

std::map<std::string, QtTestFactory>& testClasses()
{
    static std::map<std::string, QtTestFactory> classes;
    return classes;
}

}  // namespace

bool registerQtTest(const char* name, QtTestFactory make)
{
    if (!testClasses().emplace(name, make).second) {
        std::fprintf(stderr, "FAIL: two test classes named %s in one program\n", name);
        std::abort();
    }
    return true;
}

}  // namespace vlk::test

int main(int argc, char* argv[])
{
    const auto& classes = vlk::test::testClasses();
    const auto chosen = argc < 2 ? classes.end() : classes.find(argv[1]);
    if (chosen == classes.end()) {
        std::fprintf(stderr, "Usage: %s TestClass [Qt Test options]\nThe test classes of this program:\n",
                     argc > 0 ? argv[0] : "program");
        for (const auto& entry : classes) std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int failed = 0;
    {
        const std::unique_ptr<QObject> tc = chosen->second();
        failed = QTest::qExec(tc.get(), count, args.data());
    }
    // The test class and what it held are gone: what the test support made
    // for the program goes now, before the exit.
    vlk::test::endTests();
    if (const std::uint64_t rose = vlk::test::takeMessagesInTransaction(); rose != 0) {
        std::fprintf(stderr, "FAIL: %s\n", vlk::test::messagesInTransactionFault(rose).c_str());
        return failed + 1;
    }
    if (const std::uint64_t rose = vlk::test::takeWindowsInTransaction(); rose != 0) {
        std::fprintf(stderr, "FAIL: %s\n", vlk::test::windowsInTransactionFault(rose).c_str());
        return failed + 1;
    }
    if (const std::uint64_t rose = vlk::test::takeMessagesWithLineFeed(); rose != 0) {
        std::fprintf(stderr, "FAIL: %s\n", vlk::test::messagesWithLineFeedFault(rose).c_str());
        return failed + 1;
    }
    if (const std::uint64_t rose = vlk::test::takeTouchedBeforeScope(); rose != 0) {
        std::fprintf(stderr, "FAIL: %s\n", vlk::test::touchedBeforeScopeFault(rose).c_str());
        return failed + 1;
    }
    return failed;
}
