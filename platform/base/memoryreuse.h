#pragma once

// Keeps large freed blocks in the process for reuse instead of handing them back to
// the system at once. Writing a page of a PDF allocates and frees buffers of a few
// hundred kilobytes; returned to the system after every page, each new page faults
// them in again.
void keepLargeBlocksForReuse();
