#include "core/ui/image_cache.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ImageCache, EvictsTheLeastRecentlyUsedUntilTheBytesFit) {
  ImageCache<int> cache(100);
  cache.put("a", 1, 40);
  cache.put("b", 2, 40);
  ASSERT_NE(cache.find("a"), nullptr);  // "b" is now the least recently used
  cache.put("c", 3, 40);
  EXPECT_TRUE(cache.contains("a"));
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("c"));
  EXPECT_EQ(cache.usedBytes(), 80u);

  // One heavy entry pushes out several light ones; the count of entries plays no part.
  for (int i = 0; i < 50; ++i) cache.put("icon" + std::to_string(i), i, 1);
  EXPECT_FALSE(cache.contains("a"));
  EXPECT_EQ(cache.size(), 51u);
  EXPECT_EQ(cache.usedBytes(), 90u);
  cache.put("photo", 9, 90);
  EXPECT_EQ(cache.usedBytes(), 100u);
  EXPECT_TRUE(cache.contains("photo"));
  EXPECT_FALSE(cache.contains("c"));
  EXPECT_FALSE(cache.contains("icon39"));
  EXPECT_EQ(*cache.find("icon40"), 40);
  EXPECT_EQ(cache.size(), 11u);
}

TEST(ImageCache, ReplacingReweighsAndTooLargeIsNotKept) {
  ImageCache<int> cache(100);
  cache.put("a", 1, 60);
  cache.put("a", 2, 30);
  EXPECT_EQ(cache.usedBytes(), 30u);
  EXPECT_EQ(*cache.find("a"), 2);
  cache.put("huge", 3, 101);
  EXPECT_FALSE(cache.contains("huge"));
  EXPECT_TRUE(cache.contains("a"));
  cache.put("a", 4, 101);  // a too large replacement drops the old value too
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.usedBytes(), 0u);
}

}  // namespace
}  // namespace orvane
