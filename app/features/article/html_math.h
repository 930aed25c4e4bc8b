// A MathML formula as the reader shows it: a line of text.
#pragma once

#include <gumbo.h>

#include <string>

namespace orvane {

// The formula's TeX annotation when it has one, else the text of its elements in order,
// the other annotations left out; whitespace as written.
std::string mathText(const GumboElement& math);

}  // namespace orvane
