// The guard every test runs under: no message may be shown while a
// transaction is open (the runtime counts those it sees, userport.h).
//
// GoogleTest programs get it from our test main (testmain.cpp), Qt Test
// programs from qtransactionguard.h. A test that trips the guard on
// purpose, to show that it works, calls forgiveMessagesInTransaction().
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/userport.h"

namespace vlk::test {

inline std::uint64_t guardBaseline = 0;

// Messages shown inside a transaction since the last check; the check moves
// the baseline on, so one fault fails one test.
inline std::uint64_t takeMessagesInTransaction()
{
    const std::uint64_t now = shownInsideTransaction();
    const std::uint64_t rose = now - guardBaseline;
    guardBaseline = now;
    return rose;
}

inline void forgiveMessagesInTransaction()
{
    guardBaseline = shownInsideTransaction();
}

inline std::string messagesInTransactionFault(std::uint64_t count)
{
    return std::to_string(count)
           + " message(s) were shown while a transaction was open: ask before the write scope, tell after it";
}

}  // namespace vlk::test
