// What the article's tree reader reads of an element's attributes.
#pragma once

#include <gumbo.h>

#include <string>
#include <string_view>

namespace orvane {

// The attribute's value, mended into UTF-8 (the parser writes a character reference
// beyond Unicode's range as a byte that is not); empty when it is absent.
std::string attribute(const GumboElement& element, const char* name);
bool hasAttribute(const GumboElement& element, const char* name);
// Whether the class attribute lists `name` among its words.
bool hasClass(const GumboElement& element, std::string_view name);

// Whether the page hides the element: the hidden attribute, or display:none or
// visibility:hidden in its own style.
bool hiddenElement(const GumboElement& element);

// Whether `address` starts with `scheme` (lower case) and a colon, in any letter case.
bool hasScheme(std::string_view address, std::string_view scheme);
bool webAddress(std::string_view address);

std::string trimmed(std::string_view text);

}  // namespace orvane
