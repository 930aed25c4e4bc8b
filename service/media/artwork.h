// The pictures the service draws for its demo articles and sources: abstract
// landscapes for lead images and figures, and a round-cornered badge with a simple
// mark for each source. The same arguments always draw the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::service {

// A landscape of width × height in the palette of the theme ("tech", "science", …;
// an unknown theme gets a palette chosen by the seed).
std::string coverPng(std::string_view theme, std::uint64_t seed, int width, int height);

// A size × size badge: the background colour ("#RRGGBB") and a white mark: "feed",
// "globe", "alien", "bubble", "play", "y" or "lines" (others give a plain dot).
std::string badgePng(std::string_view colour, std::string_view mark, int size);

// A stable 64-bit hash of a text, for seeds.
std::uint64_t stableHash(std::string_view text);

}  // namespace orvane::service
