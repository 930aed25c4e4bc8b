// Decoding and scaling of downloaded images, safe to run on any thread: the bytes are
// handed to the GdkPixbuf loader of the one format their first bytes announce, so a page
// of HTML or a file of an unexpected kind never reaches a decoder; the image is decoded
// at about the size it is shown (JPEG decodes straight at a fraction of its size) and
// scaled to the exact device pixels wanted.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/utils/glib_ptr.h"

namespace orvane {

// How an image meets a box of another shape: `cover` fills the box, cropping the
// overflow around the centre; `contain` shows the whole image inside the box.
enum class ImageFit { cover, contain };

// In device pixels.
struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize&) const = default;
};

using PixbufPtr = ObjectPtr<GdkPixbuf>;

class ImageDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The GdkPixbuf loader name ("jpeg", "png", "gif", "webp", "bmp", "ico") for bytes that
// begin as an image of that format; none for anything else.
std::optional<std::string_view> sniffImageFormat(std::string_view bytes);

// Bytes enough for sniffImageFormat to decide.
inline constexpr std::size_t kImageSniffBytes = 12;

// Images with more pixels than this are refused before their pixels are allocated.
inline constexpr std::int64_t kMaxImagePixels = 40'000'000;

// `bytes` decoded and scaled to `target` (cover: exactly that size; contain: the largest
// size that fits, and with `maxScale` > 0 never enlarged more than that). Raises
// ImageDecodeError for bytes that are not a whole image of an accepted format.
PixbufPtr decodeImage(const std::string& bytes, ImageSize target, ImageFit fit,
                      double maxScale = 0);

}  // namespace orvane
