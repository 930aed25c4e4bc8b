// Decoding and scaling a 1200×800 article image to a card's 320×180 logical pixels, at
// window scale 1 and 2, as the image loader does on its thread for every image shown.
// The image is a photograph-like gradient with noise, encoded by GdkPixbuf.
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>

#include "core/ui/image_decode.h"

namespace {

std::string encoded(const char* format) {
  constexpr int kWidth = 1200;
  constexpr int kHeight = 800;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kWidth, kHeight);
  std::minstd_rand noise(7);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      guchar* p = pixels + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 3;
      p[0] = static_cast<guchar>((x * 255 / kWidth + noise() % 24) % 256);
      p[1] = static_cast<guchar>((y * 255 / kHeight + noise() % 24) % 256);
      p[2] = static_cast<guchar>(((x + y) * 127 / kWidth + noise() % 24) % 256);
    }
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  // Lossy formats at the quality of a news site; PNG has no such setting.
  const char* quality = std::string(format) == "png" ? nullptr : "quality";
  bool saved =
      gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, nullptr, quality, "85", nullptr);
  g_object_unref(pixbuf);
  if (!saved) throw std::runtime_error(std::string("cannot encode ") + format);
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

void decodeForCard(benchmark::State& state, const char* format) {
  const std::string bytes = encoded(format);
  const int scale = static_cast<int>(state.range(0));
  const orvane::ImageSize target{320 * scale, 180 * scale};
  for (auto _ : state) {
    auto pixbuf = orvane::decodeImage(bytes, target, orvane::ImageFit::cover);
    benchmark::DoNotOptimize(pixbuf.get());
  }
  state.SetLabel(std::to_string(bytes.size() / 1024) + " KiB");
}
BENCHMARK_CAPTURE(decodeForCard, jpeg, "jpeg")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeForCard, png, "png")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeForCard, webp, "webp")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
