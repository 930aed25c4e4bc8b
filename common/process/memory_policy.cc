#include "process/memory_policy.h"

#include <malloc.h>

namespace orvane {

namespace {

// Smaller than a card's image or a downloaded feed, larger than the texts and widgets of a
// screen.
constexpr int kLargeBlockBytes = 128 * 1024;

}  // namespace

void returnLargeBlocksToTheSystem() {
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

}  // namespace orvane
