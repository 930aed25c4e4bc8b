/*
 * Answers questions about one element's attributes and about address strings, keeping no state
 * between calls. Values leave the parse tree as owned copies through attribute(), and the class
 * and style checks split those copies themselves. Presence is tested separately, because an absent
 * attribute and an empty one both read as an empty string.
 */
#include "features/article/html_attributes.h"

#include <algorithm>
#include <cctype>

#include "features/article/html_tags.h"
#include "text/ascii_case.h"
#include "text/unicode_text.h"

namespace orvane {
namespace {

// Whether the declarations of a style attribute set `property` to `value`.
bool styleSets(std::string_view style, std::string_view property, std::string_view value) {
  for (std::size_t start = 0; start <= style.size();) {
    std::size_t end = style.find(';', start);
    if (end == std::string_view::npos) end = style.size();
    const std::string_view declaration = style.substr(start, end - start);
    const std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos) {
      std::string setting = asciiLower(trimmed(declaration.substr(colon + 1)));
      // Cuts off the priority so that "display: none !important" compares as "none"; the second
      // trim removes the space that the cut leaves behind.
      if (const std::size_t important = setting.find("!important"); important != std::string::npos)
        setting = trimmed(setting.substr(0, important));
      if (asciiLower(trimmed(declaration.substr(0, colon))) == property && setting == value)
        return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
  return found ? validUtf8(found->value) : std::string();
}

bool hasAttribute(const GumboElement& element, const char* name) {
  return gumbo_get_attribute(&element.attributes, name) != nullptr;
}

bool hasClass(const GumboElement& element, std::string_view name) {
  const std::string classes = attribute(element, "class");
  for (std::size_t at = 0; at < classes.size();) {
    while (at < classes.size() && isHtmlSpace(classes[at])) ++at;
    std::size_t end = at;
    while (end < classes.size() && !isHtmlSpace(classes[end])) ++end;
    // Compares whole words, so the class "tweet-text" does not match "tweet".
    if (end > at && std::string_view(classes).substr(at, end - at) == name) return true;
    at = end;
  }
  return false;
}

bool hiddenElement(const GumboElement& element) {
  if (hasAttribute(element, "hidden")) return true;
  const std::string style = attribute(element, "style");
  return styleSets(style, "display", "none") || styleSets(style, "visibility", "hidden");
}

bool hasScheme(std::string_view address, std::string_view scheme) {
  // The size test comes first to keep the index of the colon in range. The colon keeps "https:"
  // from passing as "http", since its fifth character is 's'.
  if (address.size() <= scheme.size() || address[scheme.size()] != ':') return false;
  return std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

bool webAddress(std::string_view address) {
  return hasScheme(address, "http") || hasScheme(address, "https");
}

std::string trimmed(std::string_view text) {
  auto first = std::find_if_not(text.begin(), text.end(), isHtmlSpace);
  auto last = std::find_if_not(text.rbegin(), text.rend(), isHtmlSpace).base();
  // For text of spaces alone `first` stands at the end and `last` at the beginning, so this test
  // gives an empty string instead of an inverted range.
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace orvane
