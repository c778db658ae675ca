// The main of a benchmark program without twins: its table, and status 1 when
// a benchmark failed, so that a run by the test command fails.
#include "ratioreporter.h"

int main(int argc, char** argv)
{
    return vlk::bench::runWithoutTwins(argc, argv);
}
