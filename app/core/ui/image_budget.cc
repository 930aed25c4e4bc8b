/*
 * Turns a screen's size into the loader's two cache limits. The display version picks the monitor
 * with the largest logical area and passes its size and scale to the screen version, which treats
 * the loader's defaults as ceilings.
 */
#include "core/ui/image_budget.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>

#include <algorithm>

namespace orvane {

namespace {

constexpr std::size_t kBytesPerPixel = 4;
constexpr std::size_t kScreensKept = 2;
// A tiny or unknown screen still keeps a few cards' images.
constexpr std::size_t kMinPixelBytes = 4 * 1024 * 1024;

}  // namespace

ImageLoaderConfig imageConfigForScreen(int width, int height, int scale) {
  ImageLoaderConfig config;
  // The scale counts twice, once for each side; a negative side counts as zero.
  const auto devicePixels = static_cast<std::size_t>(std::max(width, 0)) *
                            static_cast<std::size_t>(std::max(height, 0)) *
                            static_cast<std::size_t>(std::max(scale, 1) * std::max(scale, 1));
  // 1920 × 1080 at scale 1 asks for 16,588,800 bytes, if the default allows it. That default must
  // not be below kMinPixelBytes, as std::clamp needs ordered bounds.
  config.pixelCacheBytes = std::clamp(devicePixels * kBytesPerPixel * kScreensKept, kMinPixelBytes,
                                      config.pixelCacheBytes);
  config.byteCacheBytes = std::min(config.pixelCacheBytes / 4, config.byteCacheBytes);
  return config;
}

ImageLoaderConfig imageConfigForDisplay() {
  auto display = Gdk::Display::get_default();
  if (!display) return {};
  int width = 0;
  int height = 0;
  int scale = 1;
  for (int index = 0; index < display->get_n_monitors(); ++index) {
    auto monitor = display->get_monitor(index);
    Gdk::Rectangle area;
    monitor->get_geometry(area);
    // On equal areas the earlier monitor stays, whatever the scales.
    if (area.get_width() * area.get_height() <= width * height) continue;
    width = area.get_width();
    height = area.get_height();
    scale = monitor->get_scale_factor();
  }
  return width > 0 ? imageConfigForScreen(width, height, scale) : ImageLoaderConfig{};
}

}  // namespace orvane
