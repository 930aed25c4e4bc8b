/*
 * Produces list markers one at a time: the constructor fixes the start and direction from the list
 * element, and each call to next advances the count, so items must be passed in document order.
 */
#include "features/article/html_lists.h"

#include <charconv>
#include <optional>

#include "features/article/html_attributes.h"

namespace orvane {
namespace {

std::optional<int> integerAttribute(const GumboElement& element, const char* name) {
  const std::string text = trimmed(attribute(element, name));
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole trimmed text must be an integer that fits an int; "3a" or an overflow counts as no
  // attribute.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

int itemCount(const GumboElement& list) {
  int count = 0;
  for (unsigned i = 0; i < list.children.length; ++i) {
    const auto* node = static_cast<const GumboNode*>(list.children.data[i]);
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_LI) ++count;
  }
  return count;
}

}  // namespace

HtmlListCounter::HtmlListCounter(const GumboElement& list) : ordered_(list.tag == GUMBO_TAG_OL) {
  if (!ordered_) return;
  const bool reversed = hasAttribute(list, "reversed");
  step_ = reversed ? -1 : 1;
  // A reversed list of three items without a start gives "3.", "2.", "1.".
  next_ = integerAttribute(list, "start").value_or(reversed ? itemCount(list) : 1);
}

std::string HtmlListCounter::next(const GumboElement& item) {
  if (!ordered_) return "•";
  // A value applies to this item and those after it: 7 gives "7.", then "8." when counting up.
  if (auto value = integerAttribute(item, "value")) next_ = *value;
  const long long number = next_;
  next_ += step_;
  return std::to_string(number) + ".";
}

}  // namespace orvane
