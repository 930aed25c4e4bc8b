/*
 * Reads an image's candidate addresses and picks the one to load for a given screen. parseSrcset
 * splits the attribute, drops placeholders, resolves each address against the base and keeps only
 * web addresses, with the width or density its descriptors gave. chooseImage later takes those
 * candidates together with the image's plain address, and returns the chosen address with the
 * density to show it at. Both resolvedAddress and chooseImage signal failure with an empty result.
 */
#include "features/article/image_sources.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "features/article/html_attributes.h"
#include "features/article/html_tags.h"
#include "text/ascii_case.h"

namespace orvane {
namespace {

// One descriptor of a candidate: "480w" or "1.5x"; anything else ("100h", junk) is none.
void readDescriptor(std::string_view text, HtmlImageCandidate& candidate) {
  // The shortest descriptor is one digit and a unit.
  if (text.size() < 2) return;
  const std::string number(text.substr(0, text.size() - 1));
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // Rejects text without a number, trailing junk, NaN (by the negated comparison) and values over
  // a million, which keeps the cast to int in range.
  if (end == number.c_str() || *end != '\0' || !(value > 0) || value > 1e6) return;
  const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
  if (unit == 'w') candidate.width = static_cast<int>(value);
  if (unit == 'x') candidate.density = value;
}

// Whether `address` starts with a scheme: it is absolute, kept as written.
bool absolute(std::string_view address) {
  // The scheme is what precedes the first colon, so "img/a:b.png" is relative because of its
  // slash.
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(address[0])))
    return false;
  return std::all_of(address.begin(), address.begin() + static_cast<long>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::string resolvedAddress(std::string_view base, std::string_view address) {
  if (address.empty()) return {};
  if (absolute(address)) return std::string(address);
  const std::string reference(address);
  const std::string from(base);
  // Without a base, GLib can resolve only an absolute reference, so a relative one gives null and
  // then an empty string.
  gchar* resolved = g_uri_resolve_relative(from.empty() ? nullptr : from.c_str(), reference.c_str(),
                                           G_URI_FLAGS_NONE, nullptr);
  if (!resolved) return {};
  std::string out = resolved;
  g_free(resolved);
  return out;
}

std::vector<HtmlImageCandidate> parseSrcset(std::string_view srcset, std::string_view base) {
  std::vector<HtmlImageCandidate> candidates;
  std::size_t at = 0;
  const std::size_t n = srcset.size();
  while (at < n) {
    while (at < n && (isHtmlSpace(srcset[at]) || srcset[at] == ',')) ++at;
    const std::size_t start = at;
    while (at < n && !isHtmlSpace(srcset[at])) ++at;
    std::string_view url = srcset.substr(start, at - start);
    // An address ending in commas ends its candidate there, without descriptors.
    bool ended = false;
    // Only white space ends an address, so commas within it stay: "w_10,h_5.jpg 2x" is one
    // candidate, while "a.jpg, b.jpg 2x" gives "a.jpg" with no descriptor and "b.jpg" at 2.
    while (!url.empty() && url.back() == ',') {
      url.remove_suffix(1);
      ended = true;
    }
    HtmlImageCandidate candidate;
    if (!ended) {
      const std::size_t comma = srcset.find(',', at);
      const std::size_t stop = comma == std::string_view::npos ? n : comma;
      for (std::size_t word = at; word < stop;) {
        while (word < stop && isHtmlSpace(srcset[word])) ++word;
        const std::size_t wordEnd = std::min(stop, srcset.find_first_of(" \t\n\r\f", word));
        if (wordEnd > word) readDescriptor(srcset.substr(word, wordEnd - word), candidate);
        word = wordEnd;
      }
      // Leaves `at` on the comma, which the next round skips.
      at = stop;
    }
    if (url.empty() || placeholderImage(url)) continue;
    candidate.url = resolvedAddress(base, url);
    if (webAddress(candidate.url)) candidates.push_back(std::move(candidate));
  }
  return candidates;
}

bool placeholderImage(std::string_view address) {
  const std::string lower = asciiLower(address);
  if (lower.empty() || lower.starts_with("data:")) return true;
  std::string_view path = lower;
  // The query and fragment are cut first, so "photo.jpg?x=blank" is not taken for a placeholder;
  // only the last path segment is tested.
  path = path.substr(0, path.find_first_of("?#"));
  const std::string_view name = path.substr(path.rfind('/') + 1);
  for (std::string_view stand : {"blank", "spacer", "placeholder", "1x1"})
    if (name.find(stand) != std::string_view::npos) return true;
  return false;
}

ChosenImage chooseImage(const HtmlImage& image, int deviceWidth, double scale) {
  std::vector<HtmlImageCandidate> widths, densities;
  for (const auto& candidate : image.candidates)
    (candidate.width > 0 ? widths : densities).push_back(candidate);
  // Candidates with a width take precedence; densities and the plain address are then ignored.
  if (!widths.empty()) {
    std::sort(widths.begin(), widths.end(),
              [](const auto& a, const auto& b) { return a.width < b.width; });
    auto fits = std::find_if(widths.begin(), widths.end(),
                             [&](const auto& c) { return c.width >= deviceWidth; });
    // The narrowest one that covers the device, else the widest: from 480, 800 and 1200, a device
    // width of 700 takes 800 and 1300 takes 1200.
    const HtmlImageCandidate& chosen = fits == widths.end() ? widths.back() : *fits;
    // Its CSS width is the width attribute's where there is one.
    const double density = image.width > 0 ? static_cast<double>(chosen.width) / image.width : 1;
    // An 800-pixel file with a width attribute of 400 has density 2; the floor of 0.1 keeps the
    // result well above zero.
    return {chosen.url, std::max(density, 0.1)};
  }
  for (auto& candidate : densities)
    if (candidate.density <= 0) candidate.density = 1;
  // The plain address stands in as the 1x candidate unless the list already has one.
  if (!image.url.empty() && std::none_of(densities.begin(), densities.end(),
                                         [](const auto& c) { return c.density == 1; }))
    densities.push_back({image.url, 0, 1});
  if (densities.empty()) return {};
  std::sort(densities.begin(), densities.end(),
            [](const auto& a, const auto& b) { return a.density < b.density; });
  // The lowest density that reaches the scale, else the highest: with 1, 2 and 3, a scale of 1.5
  // takes 2.
  auto fits = std::find_if(densities.begin(), densities.end(),
                           [&](const auto& c) { return c.density >= scale; });
  const HtmlImageCandidate& chosen = fits == densities.end() ? densities.back() : *fits;
  return {chosen.url, chosen.density};
}

}  // namespace orvane
