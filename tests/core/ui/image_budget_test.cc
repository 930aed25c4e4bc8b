#include "core/ui/image_budget.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

TEST(ImageBudget, FollowsTheScreenBetweenAFloorAndTheLoadersDefault) {
  const ImageLoaderConfig defaults;
  const struct {
    int width, height, scale;
    std::size_t pixels, bytes;
  } cases[] = {
      {1280, 800, 1, 1280 * 800 * 4 * 2, 1280 * 800 * 2},
      {1280, 720, 2, 1280 * 720 * 4 * 4 * 2, 1280 * 720 * 4 * 2},
      {3840, 2160, 2, defaults.pixelCacheBytes, defaults.pixelCacheBytes / 4},
      {320, 200, 1, 4 * kMiB, kMiB},
      {0, 0, 0, 4 * kMiB, kMiB},
  };
  for (const auto& c : cases) {
    const ImageLoaderConfig config = imageConfigForScreen(c.width, c.height, c.scale);
    EXPECT_EQ(config.pixelCacheBytes, c.pixels) << c.width << "x" << c.height << "@" << c.scale;
    EXPECT_EQ(config.byteCacheBytes, c.bytes) << c.width << "x" << c.height << "@" << c.scale;
    EXPECT_EQ(config.maxDownloads, defaults.maxDownloads);
  }
}

}  // namespace
}  // namespace orvane
