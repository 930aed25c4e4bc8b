/*
 * Turns one seed colour into the colours of a light or dark scheme. The seed passes from sRGB
 * through linear light into Oklab, where its hue and chroma shape a set of tonal palettes; each
 * colour is then one palette asked for one tone. That request solves for the lightness with the
 * right luminance, gives up chroma if sRGB cannot show it, and packs the result as 0xRRGGBB. The
 * contrast measure uses the same luminance formula, so it agrees with the tones up to byte
 * rounding.
 */
#include "palette_gen/tonal_scheme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

namespace {

// --- Colour spaces -------------------------------------------------------------------

struct Linear {
  // Light intensities, 0 to 1 for what sRGB can show. Values outside that range are kept, as they
  // are how inGamut recognises a colour that does not fit.
  double r = 0, g = 0, b = 0;
};

double toLinear(std::uint32_t channel) {
  // Undoes the sRGB transfer curve, since luminance and Oklab are sums of light and not of encoded
  // bytes: 128 becomes 0.502 and then about 0.216.
  double c = static_cast<double>(channel) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint32_t fromLinear(double c) {
  // Clamping keeps each channel within 0 to 255, so that rgbOf can shift and OR the channels
  // without one spilling into the next.
  c = std::clamp(c, 0.0, 1.0);
  double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint32_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
}

Linear linearOf(std::uint32_t rgb) {
  return {toLinear((rgb >> 16) & 0xFF), toLinear((rgb >> 8) & 0xFF), toLinear(rgb & 0xFF)};
}

std::uint32_t rgbOf(const Linear& c) {
  return (fromLinear(c.r) << 16) | (fromLinear(c.g) << 8) | fromLinear(c.b);
}

double luminance(const Linear& c) {
  return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// Tone is CIE L*, a function of relative luminance alone.
double luminanceOfTone(double tone) {
  // Inverts the L* formula: tone 50 gives (66 / 116)^3, about 0.184. Both branches give about
  // 0.00886 at tone 8, so the curve has no jump there.
  if (tone > 8.0) return std::pow((tone + 16.0) / 116.0, 3.0);
  return tone / 903.2962962962963;
}

// Oklab (Björn Ottosson), from and to linear sRGB.
struct Oklab {
  // `l` is lightness; `a` and `b` span the colour plane, where the angle is the hue, the distance
  // from the origin the chroma, and grey sits at the origin.
  double l = 0, a = 0, b = 0;
};

Oklab oklabOf(const Linear& c) {
  double l = std::cbrt(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b);
  double m = std::cbrt(0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b);
  double s = std::cbrt(0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Linear linearOf(const Oklab& c) {
  // Inverts oklabOf. The result is deliberately left unclamped, because the gamut test has to see
  // by how much it overshoots.
  double l = std::pow(c.l + 0.3963377774 * c.a + 0.2158037573 * c.b, 3.0);
  double m = std::pow(c.l - 0.1055613458 * c.a - 0.0638541728 * c.b, 3.0);
  double s = std::pow(c.l - 0.0894841775 * c.a - 1.2914855480 * c.b, 3.0);
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool inGamut(const Linear& c) {
  // Absorbs rounding at the edges of the range; fromLinear clamps away the excess, which is far
  // smaller than one byte step.
  constexpr double kSlack = 1e-6;
  return c.r >= -kSlack && c.r <= 1 + kSlack && c.g >= -kSlack && c.g <= 1 + kSlack &&
         c.b >= -kSlack && c.b <= 1 + kSlack;
}

// --- Tonal palettes ------------------------------------------------------------------

// A hue and chroma in Oklch (hue in radians).
struct TonalPalette {
  double hue = 0;
  double chroma = 0;

  // The colour of this hue and (at most) this chroma whose CIE L* is `tone`.
  std::uint32_t tone(double tone) const {
    // Only black has tone 0 and only white tone 100, so the ends need no search and come out
    // exact.
    if (tone <= 0) return 0x000000;
    if (tone >= 100) return 0xFFFFFF;
    double target = luminanceOfTone(tone);
    double a = std::cos(hue);
    double b = std::sin(hue);
    // The Oklab lightness giving the target luminance at chroma `c`: luminance grows
    // with lightness along a line of constant hue and chroma.
    auto atChroma = [&](double c) {
      double low = 0, high = 1;
      // Bisection: the lightness sought stays between `low` and `high`, and 50 halvings shrink
      // that interval from 1 to about 1e-15.
      for (int i = 0; i < 50; ++i) {
        double mid = (low + high) / 2;
        if (luminance(linearOf(Oklab{mid, c * a, c * b})) < target) {
          low = mid;
        } else {
          high = mid;
        }
      }
      return linearOf(Oklab{(low + high) / 2, c * a, c * b});
    };
    Linear best = atChroma(chroma);
    if (!inGamut(best)) {
      // The largest chroma still inside sRGB at this tone; grey always is.
      double low = 0, high = chroma;
      // Grey is the fallback should no candidate fit. Each candidate solves its lightness anew, so
      // the tone holds while chroma falls; lowering chroma at a fixed lightness would shift the
      // luminance and with it the contrast. `best` takes only colours that fit, so the result is
      // never the failing side of the last step.
      best = atChroma(0);
      for (int i = 0; i < 30; ++i) {
        double mid = (low + high) / 2;
        Linear candidate = atChroma(mid);
        if (inGamut(candidate)) {
          low = mid;
          best = candidate;
        } else {
          high = mid;
        }
      }
    }
    return rgbOf(best);
  }
};

struct Palettes {
  // palettesOf fills these with designated initializers, which must follow the order of
  // declaration: reorder both together.
  TonalPalette primary, secondary, tertiary, neutral, neutralVariant, error;
};

Palettes palettesOf(std::uint32_t seed) {
  Oklab lab = oklabOf(linearOf(seed));
  // For a grey seed `a` and `b` are close to zero, so its hue is arbitrary, yet the minimum accent
  // below still makes it visible.
  double hue = std::atan2(lab.b, lab.a);
  double chroma = std::hypot(lab.a, lab.b);
  constexpr double kDegree = std::numbers::pi / 180.0;
  // A seed without colour still gets a visible accent.
  double accent = std::max(chroma, 0.08);
  // An accent of 0.16 gives chromas of 0.053, 0.08, 0.01 and 0.02 for the next four palettes.
  // Above 0.192 both neutral caps apply, so a vivid seed cannot tint the surfaces strongly. The
  // error palette ignores the seed. A hue past a full turn does no harm, as it is only used
  // through cos and sin.
  return {
      .primary = {hue, accent},
      .secondary = {hue, accent / 3.0},
      .tertiary = {hue + 60.0 * kDegree, accent / 2.0},
      .neutral = {hue, std::min(accent / 16.0, 0.012)},
      .neutralVariant = {hue, std::min(accent / 8.0, 0.024)},
      .error = {27.0 * kDegree, 0.19},
  };
}

// The four roles of an accent palette: the colour, text on it, its container and text
// on the container.
void setAccentRoles(const TonalPalette& palette, bool dark, std::uint32_t& color, std::uint32_t& on,
                    std::uint32_t& container, std::uint32_t& onContainer) {
  // The tone gaps carry the contrast: 40 against 100 is about 6.5:1 and 80 against 20 about 7.7:1,
  // while the containers reach about 13:1 in light and 7:1 in dark. Moving one tone of a pair
  // means checking the other.
  color = palette.tone(dark ? 80 : 40);
  on = palette.tone(dark ? 20 : 100);
  container = palette.tone(dark ? 30 : 90);
  onContainer = palette.tone(dark ? 90 : 10);
}

}  // namespace

ColorScheme colorSchemeFromSeed(std::uint32_t seedRgb, bool dark) {
  // The mask drops anything above the 24 colour bits, such as an alpha byte.
  Palettes p = palettesOf(seedRgb & 0xFFFFFF);
  ColorScheme s;
  s.dark = dark;
  setAccentRoles(p.primary, dark, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
  setAccentRoles(p.secondary, dark, s.secondary, s.onSecondary, s.secondaryContainer,
                 s.onSecondaryContainer);
  setAccentRoles(p.tertiary, dark, s.tertiary, s.onTertiary, s.tertiaryContainer,
                 s.onTertiaryContainer);
  setAccentRoles(p.error, dark, s.error, s.onError, s.errorContainer, s.onErrorContainer);

  // Tones of the other roles: light variant, dark variant.
  auto pick = [dark](const TonalPalette& palette, double light, double darkTone) {
    return palette.tone(dark ? darkTone : light);
  };
  // These are the tones that primary has in the opposite variant.
  s.inversePrimary = pick(p.primary, 80, 40);
  s.background = pick(p.neutral, 98, 6);
  s.onBackground = pick(p.neutral, 10, 90);
  s.surface = pick(p.neutral, 98, 6);
  s.onSurface = pick(p.neutral, 10, 90);
  s.surfaceVariant = pick(p.neutralVariant, 90, 30);
  s.onSurfaceVariant = pick(p.neutralVariant, 30, 80);
  // The containers step away from the surface: darker in light (98, 96, 94, 92), lighter in dark
  // (6, 10, 12, 17).
  s.surfaceContainerLow = pick(p.neutral, 96, 10);
  s.surfaceContainer = pick(p.neutral, 94, 12);
  s.surfaceContainerHigh = pick(p.neutral, 92, 17);
  s.inverseSurface = pick(p.neutral, 20, 90);
  s.inverseOnSurface = pick(p.neutral, 95, 20);

  // Against the background, outline has about 4.3:1 in light and 5.8:1 in dark; outlineVariant is
  // much fainter, at 2:1 or less.
  s.outline = pick(p.neutralVariant, 50, 60);
  s.outlineVariant = pick(p.neutralVariant, 80, 30);
  return s;
}

double contrastRatio(std::uint32_t first, std::uint32_t second) {
  double a = luminance(linearOf(first & 0xFFFFFF));
  double b = luminance(linearOf(second & 0xFFFFFF));
  // Taking max and min makes the order of the arguments irrelevant. Equal colours give 1, and
  // black on white gives 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace orvane
