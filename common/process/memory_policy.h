// How the process's allocator gives memory back. Decoded images and downloaded feeds are
// blocks of hundreds of kilobytes or megabytes; glibc raises its mmap threshold after the
// first such block is freed and from then on keeps freed ones in the heap, so a scroll
// through many images, or many feeds read at once, leaves resident what was already let go.
// A fixed threshold keeps every large block in its own mapping, returned to the system when
// it is freed. The program and the local news service both start with it.
#pragma once

namespace orvane {

// Called once, first thing in the process's start.
void returnLargeBlocksToTheSystem();

}  // namespace orvane
