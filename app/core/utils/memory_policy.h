// How the process's allocator gives memory back. Decoded images are blocks of hundreds
// of kilobytes; glibc raises its mmap threshold after the first such block is freed and
// from then on keeps freed pixels in the heap, so a scroll through many images leaves
// resident what the image caches had already let go. A fixed threshold keeps every
// large block in its own mapping, returned to the system when it is freed.
#pragma once

namespace orvane {

// Called once, first thing in the process's start.
void returnLargeBlocksToTheSystem();

}  // namespace orvane
