// An RGB picture in memory and its PNG encoding (8 bits per channel, no alpha).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::service {

struct Rgb {
  double r = 0;  // each channel 0 … 1
  double g = 0;
  double b = 0;
};

class Picture {
 public:
  Picture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  void set(int x, int y, const Rgb& colour);

  // The PNG file: signature, IHDR, one zlib-compressed IDAT, IEND.
  std::string png() const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;  // RGB, row by row
};

}  // namespace orvane::service
