// The transaction guard for Qt Test programs: VLK_QTEST_MAIN in place of
// QTEST_MAIN, and VLK_CHECK_NO_MESSAGE_IN_TRANSACTION() in every test class's
// cleanup(), which fails the test function that just ran.
#pragma once

#include <QtTest>

#include <cstdio>

#include "support/transactionguard.h"

#define VLK_CHECK_NO_MESSAGE_IN_TRANSACTION()                                                       \
    do {                                                                                            \
        if (const std::uint64_t rose = ::vlk::test::takeMessagesInTransaction(); rose != 0)         \
            QFAIL(::vlk::test::messagesInTransactionFault(rose).c_str());                           \
        if (const std::uint64_t rose = ::vlk::test::takeMessagesWithLineFeed(); rose != 0)          \
            QFAIL(::vlk::test::messagesWithLineFeedFault(rose).c_str());                            \
    } while (false)

// QTEST_MAIN, and a last check over the whole program for any test class
// whose cleanup() does not check.
#define VLK_QTEST_MAIN(TestObject)                                                                   \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        const int failed = QTest::qExec(&tc, argc, argv);                                          \
        if (const std::uint64_t rose = ::vlk::test::takeMessagesInTransaction(); rose != 0) {      \
            std::fprintf(stderr, "FAIL: %s\n", ::vlk::test::messagesInTransactionFault(rose).c_str()); \
            return failed + 1;                                                                     \
        }                                                                                          \
        if (const std::uint64_t rose = ::vlk::test::takeMessagesWithLineFeed(); rose != 0) {       \
            std::fprintf(stderr, "FAIL: %s\n", ::vlk::test::messagesWithLineFeedFault(rose).c_str()); \
            return failed + 1;                                                                     \
        }                                                                                          \
        return failed;                                                                             \
    }
