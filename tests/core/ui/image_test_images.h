// Images made for the image tests: encoded by GdkPixbuf from a gradient, so that decoding
// them gives known sizes and colours, and served from the test HTTP server.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/api/http_test_server.h"

namespace orvane::testing {

// A `width` × `height` image in `format` ("png", "jpeg", "bmp"), a gradient from red to
// blue, left to right.
inline std::string encodedImage(int width, int height, const char* format = "png") {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      guchar* p = pixels + y * stride + x * 3;
      p[0] = static_cast<guchar>(255 - 255 * x / std::max(1, width - 1));
      p[1] = static_cast<guchar>(128 * y / std::max(1, height - 1));
      p[2] = static_cast<guchar>(255 * x / std::max(1, width - 1));
    }
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  gboolean saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, nullptr, nullptr);
  g_object_unref(pixbuf);
  if (!saved) throw std::runtime_error("could not encode a test image");
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

// Serves `bytes` under `path` with the content type given.
inline void serveBytes(HttpTestServer& server, const std::string& path, std::string bytes,
                       std::string contentType = "image/png") {
  server.on(path, [bytes = std::move(bytes), contentType = std::move(contentType)](
                      SoupServerMessage* message, const HttpTestServer::Request&) {
    HttpTestServer::reply(message, 200, contentType, bytes);
  });
}

}  // namespace orvane::testing
