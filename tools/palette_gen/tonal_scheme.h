// The generation of the colour scheme, run at build time by palette_gen (and by the
// tests that check it).
//
// Colours are generated on tonal palettes. A palette keeps the hue and chroma of an
// Oklch colour and varies its tone, where tone is CIE L* (0 black .. 100 white): since
// relative luminance depends on tone alone, the contrast between two roles follows from
// their tones whatever the hue: every text role keeps at least 4.5:1 against the role it
// is drawn on. Chroma is reduced only as far as needed to stay inside sRGB.
#pragma once

#include <cstdint>

#include "core/ui/color_scheme.h"

namespace orvane {

// The scheme of `seedRgb` (0xRRGGBB); `dark` gives the variant for dark brightness.
ColorScheme colorSchemeFromSeed(std::uint32_t seedRgb, bool dark);

// WCAG 2 contrast ratio of two sRGB colours (1 … 21).
double contrastRatio(std::uint32_t first, std::uint32_t second);

}  // namespace orvane
