// Where an article's image is had from: its srcset candidates read, its placeholders
// (lazy-loading pages put a blank in src and the real address in data-src) told apart,
// and the one candidate to ask for at the width and scale it is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "features/article/html_document.h"

namespace orvane {

// `address` made absolute against `base` (an empty base resolves nothing); empty when it
// cannot be.
std::string resolvedAddress(std::string_view base, std::string_view address);

// The candidates of a srcset attribute, each address resolved against `base` and kept
// only when it is http(s).
std::vector<HtmlImageCandidate> parseSrcset(std::string_view srcset, std::string_view base);

// A stand-in a lazy-loading page shows until its script puts the real image: a data: URI
// (a transparent pixel) or a file named blank, spacer, placeholder or 1x1.
bool placeholderImage(std::string_view address);

struct ChosenImage {
  std::string url;
  // The image's pixels per CSS pixel: a 2x candidate is shown at half its size.
  double density = 1;
};

// The candidate for an image `deviceWidth` device pixels wide on a screen of `scale`: the
// smallest one at least that wide (width descriptors) or at least that dense (density
// descriptors, the plain address being 1x), else the largest. Empty when it has none.
ChosenImage chooseImage(const HtmlImage& image, int deviceWidth, double scale);

}  // namespace orvane
