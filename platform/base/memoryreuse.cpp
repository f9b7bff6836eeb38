#include "memoryreuse.h"

#include <malloc.h>

namespace {
// Blocks below this size come from the heap, not from a mapping of their own.
constexpr int MappedBlockThreshold = 4 * 1024 * 1024;
// Free memory at the top of the heap is returned only above this size.
constexpr int HeapTrimThreshold = 8 * 1024 * 1024;
} // namespace

void keepLargeBlocksForReuse()
{
    mallopt(M_MMAP_THRESHOLD, MappedBlockThreshold);
    mallopt(M_TRIM_THRESHOLD, HeapTrimThreshold);
}
