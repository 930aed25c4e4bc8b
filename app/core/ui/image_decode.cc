#include "core/ui/image_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/utils/glib_text.h"
#include "core/utils/unhandled_failures.h"

namespace orvane {

namespace {

bool startsWith(std::string_view bytes, std::size_t offset, std::string_view magic) {
  return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

struct LoaderUnref {
  void operator()(GdkPixbufLoader* loader) const {
    // A loader must be closed before it goes; a broken image's error is not wanted here.
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
  }
};
using LoaderPtr = std::unique_ptr<GdkPixbufLoader, LoaderUnref>;

struct SizePlan {
  ImageSize target;
  ImageFit fit;
  double maxScale;
  ImageSize original;
  bool tooLarge = false;
};

double fitScale(int width, int height, ImageSize target, ImageFit fit, double maxScale = 0) {
  double x = static_cast<double>(target.width) / width;
  double y = static_cast<double>(target.height) / height;
  if (fit == ImageFit::cover) return std::max(x, y);
  return maxScale > 0 ? std::min({x, y, maxScale}) : std::min(x, y);
}

// Asks the loader for an image just large enough for the target: JPEG then decodes
// at a fraction of its size, and the final scaling has little left to do.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* plan = static_cast<SizePlan*>(data);
  plan->original = {width, height};
  if (width <= 0 || height <= 0 ||
      static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) > kMaxImagePixels) {
    plan->tooLarge = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);
    return;
  }
  double scale = fitScale(width, height, plan->target, plan->fit, plan->maxScale);
  if (scale >= 1) return;
  gdk_pixbuf_loader_set_size(loader, std::max(1, static_cast<int>(std::ceil(width * scale))),
                             std::max(1, static_cast<int>(std::ceil(height * scale))));
}

// `original`: the image's own size, before the loader's scaling, whose proportions the
// result keeps.
PixbufPtr scaleTo(GdkPixbuf* source, ImageSize original, ImageSize target, ImageFit fit,
                  double maxScale) {
  int width = gdk_pixbuf_get_width(source);
  int height = gdk_pixbuf_get_height(source);
  double scale = fitScale(width, height, target, fit);
  if (fit == ImageFit::contain) {
    double own = fitScale(original.width, original.height, target, fit, maxScale);
    int w = std::clamp(static_cast<int>(std::lround(original.width * own)), 1, target.width);
    int h = std::clamp(static_cast<int>(std::lround(original.height * own)), 1, target.height);
    if (w == width && h == height) return PixbufPtr(GDK_PIXBUF(g_object_ref(source)));
    return PixbufPtr(gdk_pixbuf_scale_simple(source, w, h, GDK_INTERP_BILINEAR));
  }
  if (width == target.width && height == target.height) {
    return PixbufPtr(GDK_PIXBUF(g_object_ref(source)));
  }
  PixbufPtr result(gdk_pixbuf_new(GDK_COLORSPACE_RGB, gdk_pixbuf_get_has_alpha(source), 8,
                                  target.width, target.height));
  if (!result) throw ImageDecodeError("memoria insufficiente per l'immagine");
  double offsetX = (target.width - width * scale) / 2;
  double offsetY = (target.height - height * scale) / 2;
  gdk_pixbuf_scale(source, result.get(), 0, 0, target.width, target.height, offsetX, offsetY, scale,
                   scale, GDK_INTERP_BILINEAR);
  return result;
}

// A PNG cut short still decodes, without an error, into a partly grey image; a whole
// one has its end chunk. (A JPEG has no end that every file keeps: some carry data
// after it. A JPEG cut off in transit is caught by its length.)
bool looksWhole(std::string_view bytes, std::string_view format) {
  if (format != "png") return true;
  constexpr std::size_t kTail = 4096;
  std::string_view tail = bytes.substr(bytes.size() > kTail ? bytes.size() - kTail : 0);
  return tail.find("IEND") != std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> sniffImageFormat(std::string_view bytes) {
  if (startsWith(bytes, 0, "\xFF\xD8\xFF")) return "jpeg";
  if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) return "png";
  if (startsWith(bytes, 0, "GIF87a") || startsWith(bytes, 0, "GIF89a")) return "gif";
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return "webp";
  if (startsWith(bytes, 0, "BM") && bytes.size() >= kImageSniffBytes) return "bmp";
  if (startsWith(bytes, 0, std::string_view("\0\0\1\0", 4))) return "ico";
  return std::nullopt;
}

PixbufPtr decodeImage(const std::string& bytes, ImageSize target, ImageFit fit, double maxScale) {
  if (target.width <= 0 || target.height <= 0) throw ImageDecodeError("dimensioni non valide");
  auto format = sniffImageFormat(bytes);
  if (!format) throw ImageDecodeError("non è un'immagine");
  if (!looksWhole(bytes, *format)) throw ImageDecodeError("immagine incompleta");
  GError* error = nullptr;
  LoaderPtr loader(gdk_pixbuf_loader_new_with_type(std::string(*format).c_str(), &error));
  if (!loader) throw ImageDecodeError(takeErrorMessage(error));
  SizePlan plan{target, fit, maxScale};
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(guardedCallback<&onSizePrepared>),
                   &plan);

  // Written in pieces, so that a refused size stops the decoding early.
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::size_t at = 0; at < bytes.size() && !plan.tooLarge; at += kPiece) {
    std::size_t length = std::min(kPiece, bytes.size() - at);
    if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data() + at),
                                 length, &error)) {
      throw ImageDecodeError(takeErrorMessage(error));
    }
  }
  if (plan.tooLarge) throw ImageDecodeError("immagine troppo grande");
  GdkPixbufLoader* raw = loader.release();
  bool closed = gdk_pixbuf_loader_close(raw, &error);
  PixbufPtr decoded;
  if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(raw)) {
    decoded.reset(GDK_PIXBUF(g_object_ref(pixbuf)));
  }
  g_object_unref(raw);
  if (!closed) throw ImageDecodeError(takeErrorMessage(error));
  if (!decoded) throw ImageDecodeError("immagine vuota");
  if (plan.original.width <= 0) {
    plan.original = {gdk_pixbuf_get_width(decoded.get()), gdk_pixbuf_get_height(decoded.get())};
  }
  return scaleTo(decoded.get(), plan.original, target, fit, maxScale);
}

}  // namespace orvane
