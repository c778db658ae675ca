// The transaction guard for Qt Test programs: VLK_QTEST_MAIN in place of
// QTEST_MAIN, and VLK_CHECK_NO_MESSAGE_IN_TRANSACTION() in every test class's
// cleanup(), which fails the test function that just ran (a message shown,
// or another window asked for, inside a transaction).
#pragma once

#include <QtTest>

#include <cstdio>
#include <memory>

#include "support/transactionguard.h"

#define VLK_CHECK_NO_MESSAGE_IN_TRANSACTION()                                                       \
    do {                                                                                            \
        if (const std::uint64_t rose = ::vlk::test::takeMessagesInTransaction(); rose != 0)         \
            QFAIL(::vlk::test::messagesInTransactionFault(rose).c_str());                           \
        if (const std::uint64_t rose = ::vlk::test::takeWindowsInTransaction(); rose != 0)          \
            QFAIL(::vlk::test::windowsInTransactionFault(rose).c_str());                            \
        if (const std::uint64_t rose = ::vlk::test::takeMessagesWithLineFeed(); rose != 0)          \
            QFAIL(::vlk::test::messagesWithLineFeedFault(rose).c_str());                            \
        if (const std::uint64_t rose = ::vlk::test::takeTouchedBeforeScope(); rose != 0)            \
            QFAIL(::vlk::test::touchedBeforeScopeFault(rose).c_str());                              \
    } while (false)

// In place of QTEST_MAIN: the window tests of a folder are one program
// (vlk_qt_tests() in tests/CMakeLists.txt), whose main (qtestbundlemain.cpp)
// runs in a process of its own the one test class its first argument names,
// and checks over the whole run for any test class whose cleanup() does not.
#define VLK_QTEST_JOIN_(a, b) a##b
#define VLK_QTEST_JOIN(a, b) VLK_QTEST_JOIN_(a, b)
#define VLK_QTEST_MAIN(TestObject)                                                                   \
    namespace {                                                                                    \
    const bool VLK_QTEST_JOIN(vlkQtTestRegistered, __COUNTER__) =                                  \
        ::vlk::test::registerQtTest(#TestObject, []() -> std::unique_ptr<QObject> {                \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            return std::make_unique<TestObject>();                                                 \
        });                                                                                        \
    }

namespace vlk::test {

// Makes a test class's object once the program's QApplication stands.
using QtTestFactory = std::unique_ptr<QObject> (*)();

// Adds the test class `name` (as VLK_QTEST_MAIN was given it) to the
// program's; a second class of the same name ends the program at its start.
bool registerQtTest(const char* name, QtTestFactory make);

}  // namespace vlk::test
