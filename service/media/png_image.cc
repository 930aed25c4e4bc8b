/*
 * Turns an RGB byte buffer into a PNG file in memory. Colours become bytes as they are set;
 * encoding then filters the rows, compresses them into one zlib stream and wraps header, data and
 * end marker in chunks. The chunk order and the big-endian numbers are fixed by the PNG format.
 */
#include "media/png_image.h"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace orvane::service {

namespace {

// The table is built once, on the first call, so each input byte costs one lookup instead of eight
// shifts. The all-ones start value and the final inversion belong to the CRC that PNG prescribes.
std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void appendChunk(std::string& out, std::string_view type, std::string_view data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so the two are joined first.
  std::string typed = std::string(type) + std::string(data);
  out += typed;
  appendBigEndian(out, crc32(typed));
}

// The zlib stream of the bytes, through GIO's compressor.
std::string zlibCompressed(const std::vector<std::uint8_t>& input) {
  GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_ZLIB, 6);
  std::string output;
  std::array<char, 65536> buffer{};
  std::size_t offset = 0;
  while (true) {
    gsize read = 0;
    gsize written = 0;
    GError* error = nullptr;
    GConverterResult result = g_converter_convert(
        G_CONVERTER(compressor), input.data() + offset, input.size() - offset, buffer.data(),
        buffer.size(), G_CONVERTER_INPUT_AT_END, &read, &written, &error);
    if (result == G_CONVERTER_ERROR) {
      std::string message = error->message;
      g_error_free(error);
      g_object_unref(compressor);
      throw std::runtime_error("compressione non riuscita: " + message);
    }
    // One call may fill the 64 KiB buffer before the input is used up. Advancing by what was read
    // and appending what was written lets the next call continue from there.
    offset += read;
    output.append(buffer.data(), written);
    if (result == G_CONVERTER_FINISHED) break;
  }
  g_object_unref(compressor);
  return output;
}

// Values outside 0 … 1 are clamped: 1.2 gives 255 and -0.1 gives 0, while 0.5 is 127.5 and rounds
// to 128.
std::uint8_t channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 3)) {}

// x must be in 0 … width - 1 and y in 0 … height - 1. In a picture 10 pixels wide, pixel (2, 1)
// starts at byte (1 * 10 + 2) * 3 = 36.
void Picture::set(int x, int y, const Rgb& colour) {
  auto at = static_cast<std::size_t>((y * width_ + x) * 3);
  pixels_[at] = channel(colour.r);
  pixels_[at + 1] = channel(colour.g);
  pixels_[at + 2] = channel(colour.b);
}

std::string Picture::png() const {
  // Each row starts with its filter type; "Sub" (1) stores the difference to the pixel on
  // the left, which keeps gradients small.
  auto rowBytes = static_cast<std::size_t>(width_ * 3);
  std::vector<std::uint8_t> filtered;
  filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * rowBytes;
    filtered.push_back(1);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // The left pixel's same channel lies 3 bytes back; the first pixel has none and is stored as
      // it is. The difference wraps modulo 256, as the decoder's addition does: 10 after 250 is
      // stored as 16.
      filtered.push_back(static_cast<std::uint8_t>(row[i] - (i >= 3 ? row[i - 3] : 0)));
    }
  }
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(width_));
  appendBigEndian(header, static_cast<std::uint32_t>(height_));
  // The explicit length keeps the zero bytes, which would otherwise end the text early.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace

  std::string png("\x89PNG\r\n\x1a\n", 8);
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", zlibCompressed(filtered));
  appendChunk(png, "IEND", {});
  return png;
}

}  // namespace orvane::service
