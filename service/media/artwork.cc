/*
 * Draws two kinds of PNG: covers from a theme and a seed, and square badges from a colour and a
 * mark name. Shapes are signed distances, negative inside, which min joins and max intersects.
 * Covers turn a distance into a soft edge, while badges only use its sign at several points per
 * pixel and average the colours. A cover's random numbers come from the seed alone, in a fixed
 * order, so adding or moving a draw changes what is drawn after it.
 */
#include "media/artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>

#include "media/png_image.h"

namespace orvane::service {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Palette {
  Rgb deep;
  Rgb mid;
  Rgb light;
  Rgb accent;
};

Rgb hex(std::uint32_t value) {
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

// A t of 0 gives a and 1 gives b; t is not clamped here.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The map is sorted by key, and coverPng picks by position for unknown themes, so adding an entry
// can change the colours of such covers.
const std::map<std::string_view, Palette>& palettes() {
  static const std::map<std::string_view, Palette> table = {
      {"news", {hex(0x1B2A4A), hex(0x3F51B5), hex(0xE8EAF6), hex(0xFFB74D)}},
      {"tech", {hex(0x0D1B2A), hex(0x1B998B), hex(0xC8F7F0), hex(0xF46036)}},
      {"science", {hex(0x10002B), hex(0x5A189A), hex(0xE0AAFF), hex(0xFFD166)}},
      {"economy", {hex(0x1D3557), hex(0x457B9D), hex(0xF1FAEE), hex(0xE63946)}},
      {"sport", {hex(0x143601), hex(0x538D22), hex(0xE9F5DB), hex(0xFFC300)}},
      {"environment", {hex(0x081C15), hex(0x2D6A4F), hex(0xD8F3DC), hex(0xF4A261)}},
      {"travel", {hex(0x3D1308), hex(0xC44536), hex(0xFFE8D6), hex(0x197278)}},
      {"world", {hex(0x22223B), hex(0x4A4E69), hex(0xF2E9E4), hex(0xC9ADA7)}},
      {"culture", {hex(0x2B0F0E), hex(0x9E2A2B), hex(0xFFF3B0), hex(0x335C67)}},
      {"weather", {hex(0x023E8A), hex(0x0096C7), hex(0xCAF0F8), hex(0xFFD60A)}},
  };
  return table;
}

// splitmix64: a small, well-mixed sequence from one seed.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
  // can be 0 but never reaches 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  double between(double low, double high) { return low + (high - low) * unit(); }

 private:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

// How much of a pixel lies inside a shape whose signed distance (in pixels, negative
// inside) is d.
double coverage(double d) {
  // The edge fades over one pixel: -0.5 gives 1, 0 gives one half, 0.5 gives 0.
  return std::clamp(0.5 - d, 0.0, 1.0);
}

// A wavy hill line in pixels, with the frequency in radians per pixel; the area below it is
// filled.
struct Ridge {
  double base;
  double amplitude;
  double frequency;
  double phase;
  Rgb colour;
};

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  double vx = bx - ax;
  double vy = by - ay;
  // t is the nearest place along the segment, clamped to its ends, which must differ because their
  // squared distance divides. From (0, 0) to (10, 0), the point (13, 4) gives 1.3, clamped to 1,
  // and so a distance of 5.
  double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

double roundedBox(double px, double py, double left, double top, double right, double bottom,
                  double radius) {
  double cx = (left + right) / 2;
  double cy = (top + bottom) / 2;
  // Measures to a box shrunk by the radius, then takes the radius off, which rounds the corners.
  // For the unit box with radius 0.22, the corner (0, 0) gives qx = qy = 0.22 and about 0.31 -
  // 0.22 = 0.09, so it lies outside.
  double qx = std::abs(px - cx) - ((right - left) / 2 - radius);
  double qy = std::abs(py - cy) - ((bottom - top) / 2 - radius);
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
         radius;
}

double triangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                double cy) {
  auto side = [&](double x0, double y0, double x1, double y1) {
    return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
  };
  // The corners must run clockwise as seen on screen, with y growing downward; in the other order,
  // interior points would count as outside.
  bool inside = side(ax, ay, bx, by) >= 0 && side(bx, by, cx, cy) >= 0 && side(cx, cy, ax, ay) >= 0;
  double edge = std::min({distanceToSegment(px, py, ax, ay, bx, by),
                          distanceToSegment(px, py, bx, by, cx, cy),
                          distanceToSegment(px, py, cx, cy, ax, ay)});
  return inside ? -edge : edge;
}

// The width lies half on each side of the radius: 0.26 with width 0.09 covers 0.215 to 0.305.
double ring(double px, double py, double cx, double cy, double radius, double width) {
  return std::abs(std::hypot(px - cx, py - cy) - radius) - width / 2;
}

// Signed distance of the white mark, in units of the badge (0 … 1), at a point;
// a second distance for holes cut out of it (in the badge colour).
struct MarkDistance {
  double mark;
  double hole;
};

MarkDistance markAt(std::string_view mark, double x, double y) {
  // Larger than any distance within the badge, so a mark without holes always passes the hole
  // test.
  constexpr double far = 10;
  if (mark == "feed") {
    double dot = std::hypot(x - 0.3, y - 0.7) - 0.08;
    double arcs = std::min(ring(x, y, 0.3, 0.7, 0.26, 0.09), ring(x, y, 0.3, 0.7, 0.44, 0.09));
    // Keeps only the part of the rings to the right of and above the dot's centre. The dot joins
    // after this cut, so it stays whole.
    double quadrant = std::max(0.3 - x, y - 0.7);
    return {std::min(dot, std::max(arcs, quadrant)), far};
  }
  if (mark == "globe") {
    double outline = ring(x, y, 0.5, 0.5, 0.3, 0.06);
    // Dividing x by 0.45 squeezes the circle into an ellipse 0.135 to each side. The value is then
    // no true distance, but badgePng uses only its sign.
    double meridian = std::abs(std::hypot((x - 0.5) / 0.45, y - 0.5) - 0.3) - 0.03;
    double equator = std::max(std::abs(y - 0.5) - 0.03, std::abs(x - 0.5) - 0.3);
    return {std::min({outline, meridian, equator}), far};
  }
  if (mark == "alien") {
    double head = std::hypot((x - 0.5) / 1.25, y - 0.6) - 0.2;
    double antenna = distanceToSegment(x, y, 0.5, 0.42, 0.62, 0.22) - 0.03;
    double knob = std::hypot(x - 0.64, y - 0.2) - 0.06;
    double eyes = std::min(std::hypot(x - 0.41, y - 0.58), std::hypot(x - 0.59, y - 0.58)) - 0.045;
    return {std::min({head, antenna, knob}), eyes};
  }
  if (mark == "bubble") {
    double body = roundedBox(x, y, 0.2, 0.22, 0.8, 0.66, 0.12);
    double tail = triangle(x, y, 0.3, 0.6, 0.46, 0.62, 0.28, 0.82);
    double bars = std::min(roundedBox(x, y, 0.36, 0.34, 0.44, 0.54, 0.03),
                           roundedBox(x, y, 0.56, 0.34, 0.64, 0.54, 0.03));
    return {std::min(body, tail), bars};
  }
  if (mark == "play") {
    double screen = roundedBox(x, y, 0.16, 0.28, 0.84, 0.72, 0.12);
    double arrow = triangle(x, y, 0.43, 0.38, 0.62, 0.5, 0.43, 0.62);
    return {screen, arrow};
  }
  if (mark == "y") {
    // The three strokes meet at (0.5, 0.52); taking 0.055 off the distance to the lines gives them
    // thickness and round ends.
    double strokes = std::min({distanceToSegment(x, y, 0.3, 0.24, 0.5, 0.52),
                               distanceToSegment(x, y, 0.7, 0.24, 0.5, 0.52),
                               distanceToSegment(x, y, 0.5, 0.52, 0.5, 0.78)}) -
                     0.055;
    return {strokes, far};
  }
  if (mark == "lines") {
    double bars = far;
    for (double row : {0.32, 0.5, 0.68}) {
      bars = std::min(bars, roundedBox(x, y, 0.24, row - 0.045, 0.76, row + 0.045, 0.04));
    }
    return {bars, far};
  }
  // An unknown mark name gets a plain dot.
  return {std::hypot(x - 0.5, y - 0.5) - 0.18, far};
}

Rgb parseColour(std::string_view text) {
  // Stays in use when the text is not seven characters starting with '#'.
  std::uint32_t value = 0x3F51B5;
  if (text.size() == 7 && text.front() == '#') {
    value =
        static_cast<std::uint32_t>(std::strtoul(std::string(text.substr(1)).c_str(), nullptr, 16));
  }
  return hex(value);
}

}  // namespace

// Depends on the bytes alone, so a text keeps its value across runs, which std::hash does not
// promise. The unsigned char keeps bytes above 127 from being sign-extended.
std::uint64_t stableHash(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

std::string coverPng(std::string_view theme, std::uint64_t seed, int width, int height) {
  Random random(seed);
  // An unknown theme takes the palette at seed modulo the table size, so it too keeps its colours
  // for a given seed.
  auto known = palettes().find(theme);
  const Palette& palette =
      known != palettes().end()
          ? known->second
          : std::next(palettes().begin(), static_cast<long>(seed % palettes().size()))->second;

  double angle = random.between(-0.5, 0.5);
  double sunX = random.between(0.15, 0.85) * width;
  double sunY = random.between(0.15, 0.45) * height;
  double sunRadius = random.between(0.1, 0.2) * height;
  std::vector<Ridge> ridges;
  int layers = 3;
  for (int i = 0; i < layers; ++i) {
    // Gives 0, 0.5 and 1 for the three layers; the division needs at least two.
    double depth = static_cast<double>(i) / (layers - 1);
    // Braces evaluate their values from left to right, which fixes the order of the draws. The
    // bases lie near 0.5, 0.66 and 0.82 of the height, so later ridges sit lower, and each makes
    // one to three main waves across the width.
    ridges.push_back({(0.5 + 0.16 * i + random.between(-0.04, 0.04)) * height,
                      random.between(0.03, 0.09) * height,
                      random.between(1.0, 3.0) * 2 * kPi / width, random.between(0, 2 * kPi),
                      mix(mix(palette.mid, palette.deep, 0.25 + 0.35 * depth), palette.accent,
                          i == 0 ? 0.18 : 0.0)});
  }
  struct Dot {
    double x, y, r;
  };
  std::vector<Dot> dots;
  for (int i = 0; i < 14; ++i) {
    dots.push_back({random.unit() * width, random.unit() * height * 0.5, random.between(1.0, 2.6)});
  }

  // The ridges' heights depend on the column only.
  std::vector<std::vector<double>> tops(ridges.size(), std::vector<double>(width));
  for (std::size_t r = 0; r < ridges.size(); ++r) {
    const Ridge& ridge = ridges[r];
    for (int x = 0; x < width; ++x) {
      double px = x + 0.5;
      tops[r][x] = ridge.base + ridge.amplitude * std::sin(ridge.frequency * px + ridge.phase) +
                   ridge.amplitude * 0.4 * std::sin(ridge.frequency * 2.7 * px + ridge.phase * 1.3);
    }
  }
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double px = x + 0.5;
      double py = y + 0.5;
      // Runs from top to bottom, tilted by the angle: at 800 by 400 with 0.5, the right edge is
      // about 200 pixels, or half the gradient, ahead of the middle.
      double t = std::clamp((py + (px - width / 2.0) * angle) / height, 0.0, 1.0);
      Rgb colour = mix(palette.deep, palette.mid, t);
      for (const Dot& dot : dots) {
        // Coverage is already 0 half a pixel outside the dot, so this skips only pixels the dot
        // cannot touch.
        if (std::abs(px - dot.x) > dot.r + 1 || std::abs(py - dot.y) > dot.r + 1) continue;
        colour =
            mix(colour, palette.light, 0.7 * coverage(std::hypot(px - dot.x, py - dot.y) - dot.r));
      }
      double sunDistance = std::hypot(px - sunX, py - sunY);
      // Falls from 1 at the sun's centre to 0 at 2.4 radii; squaring it below softens the outer
      // end.
      double glow = std::max(0.0, 1.0 - sunDistance / (sunRadius * 2.4));
      colour = mix(colour, palette.light, 0.25 * glow * glow);
      colour =
          mix(colour, mix(palette.light, palette.accent, 0.35), coverage(sunDistance - sunRadius));
      // Painted after the sun and from the highest base to the lowest, so ridges hide the sun and
      // later ones cover earlier ones.
      for (std::size_t r = 0; r < ridges.size(); ++r) {
        colour = mix(colour, ridges[r].colour, coverage(tops[r][x] - py));
      }
      picture.set(x, y, colour);
    }
  }
  return picture.png();
}

std::string badgePng(std::string_view colour, std::string_view mark, int size) {
  constexpr int samples = 4;
  Rgb background = parseColour(colour);
  Rgb white{1, 1, 1};
  Picture picture(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Sample points sit at the centres of a 4 by 4 grid in the pixel: for size 64, the first
          // is at 0.125 / 64. Dividing by the size gives the 0 to 1 units markAt expects.
          double u = (x + (sx + 0.5) / samples) / size;
          double v = (y + (sy + 0.5) / samples) / size;
          // Outside the rounded square the badge is white, like the page behind it.
          Rgb sample = roundedBox(u, v, 0, 0, 1, 1, 0.22) > 0 ? white : background;
          MarkDistance distance = markAt(mark, u, v);
          // A hole wins over the mark and leaves the sample as it was.
          if (distance.mark <= 0 && distance.hole > 0) sample = white;
          sum = {sum.r + sample.r, sum.g + sample.g, sum.b + sample.b};
        }
      }
      constexpr double count = samples * samples;
      picture.set(x, y, {sum.r / count, sum.g / count, sum.b / count});
    }
  }
  return picture.png();
}

}  // namespace orvane::service
