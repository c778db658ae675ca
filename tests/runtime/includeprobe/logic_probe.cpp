// Built only by the UnitsCompileOnTheirOwnIncludes test, which expects this
// to fail: it calls a runtime helper without including its header.
#include "runtime/date.h"

#include <string>

std::string vlkLogicProbe() { return vlk::padded("x", 3); }
