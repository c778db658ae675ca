// What a test program does once its tests have run, before its exit begins:
// what the test support made for the whole program (the test databases on a
// server) goes while the program can still speak to the server, making a
// lost connection again if it must. At exit the libraries such a connection
// stands on may already be gone.
#pragma once

#include <functional>

namespace vlk::test {

// Runs `f` as the test program's main ends its tests, the latest given first.
void atTestsEnd(std::function<void()> f);

// Runs what atTestsEnd was given, once; every test main calls it after its
// tests and before it returns.
void endTests();

}  // namespace vlk::test
