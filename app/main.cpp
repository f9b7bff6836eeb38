#include "batchexport.h"
#include "commandline.h"
#include "startup.h"
#include "tapplication.h"

#include "base/memoryreuse.h"

int main(int argc, char **argv)
{
    keepLargeBlocksForReuse();
    prepareForBatchRun(argc, argv);
    TApplication app(argc, argv);
    const CommandLine options = parseCommandLine(app);
    if (options.batch)
        return runBatchExport(options.exportRequest);
    return runProgram(app, options.quitWhenShown);
}
