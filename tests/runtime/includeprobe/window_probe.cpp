// Built only by the UnitsCompileOnTheirOwnIncludes test, which expects this
// to fail: it calls the kit's text helper without including its header, as a
// window's unit once did. A build that precompiles our own headers, or batches
// this unit with another, would take it.
#include "ui/procedurewindow.h"

#include <QString>

QString vlkWindowProbe() { return vlk::ui::fromUtf8("x"); }
