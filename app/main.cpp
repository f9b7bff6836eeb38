/*
 * Calls keepLargeBlocksForReuse before anything else, then runs the command line.
 */
#include "startup.h"

#include "base/memoryreuse.h"

int main(int argc, char **argv)
{
    keepLargeBlocksForReuse();
    return runFromCommandLine(argc, argv);
}
