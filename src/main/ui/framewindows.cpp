// The windows the frame can open, and the frame actions that live outside
// the frame itself. Each area adds its windows here as they are built.
#include "main/ui/frame.h"

namespace vlk::main {

void registerFrameWindows()
{
}

}  // namespace vlk::main
