// The guard every test runs under: no message may be shown while a
// transaction is open, no other window (a lookup, a tick list, a file
// dialog) be asked for then either, no message may break its lines on a
// bare line feed, and no form's own save may read the stored tables before
// its write scope (the runtime counts those it sees, userport.h and
// writescope.h).
//
// GoogleTest programs get it from our test main (testmain.cpp), Qt Test
// programs from qtransactionguard.h. A test that trips the guard on
// purpose, to show that it works, forgives what it did.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::test {

// A fault the runtime counts: the check takes what rose since the last one
// and moves the baseline on, so one fault fails one test.
struct CountedFault {
    std::uint64_t (*count)();
    std::uint64_t baseline = 0;

    std::uint64_t take()
    {
        const std::uint64_t now = count();
        const std::uint64_t rose = now - baseline;
        baseline = now;
        return rose;
    }
    void forgive() { baseline = count(); }
};

inline CountedFault messagesInTransaction{shownInsideTransaction};
inline CountedFault messagesWithLineFeed{shownWithLineFeed};
inline CountedFault windowsInTransaction{windowsRefusedInsideTransaction};
inline CountedFault touchedBeforeScope{touchedBeforeWriteScope};

inline std::uint64_t takeMessagesInTransaction() { return messagesInTransaction.take(); }
inline void forgiveMessagesInTransaction() { messagesInTransaction.forgive(); }
inline std::uint64_t takeMessagesWithLineFeed() { return messagesWithLineFeed.take(); }
inline void forgiveMessagesWithLineFeed() { messagesWithLineFeed.forgive(); }
inline std::uint64_t takeWindowsInTransaction() { return windowsInTransaction.take(); }
inline void forgiveWindowsInTransaction() { windowsInTransaction.forgive(); }
inline std::uint64_t takeTouchedBeforeScope() { return touchedBeforeScope.take(); }
inline void forgiveTouchedBeforeScope() { touchedBeforeScope.forgive(); }

inline std::string messagesInTransactionFault(std::uint64_t count)
{
    return std::to_string(count)
           + " message(s) were shown while a transaction was open: ask before the write scope, tell after it";
}

inline std::string windowsInTransactionFault(std::uint64_t count)
{
    return std::to_string(count)
           + " window(s) other than a message were asked for while a transaction was open: choose before the write"
             " scope";
}

inline std::string touchedBeforeScopeFault(std::uint64_t count)
{
    return std::to_string(count)
           + " save(s) of a form's own read or wrote the stored tables before their write scope: what OK checks"
             " against other records goes in the form's checks, which run again inside the scope";
}

inline std::string messagesWithLineFeedFault(std::uint64_t count)
{
    return std::to_string(count)
           + " message(s) broke their lines on a line feed: the system's line break is the carriage return \"\\r\"";
}

}  // namespace vlk::test
