// Plain text out of the data set's HTML: for the search index and for the deep dives
// assembled from an article's own parts. The HTML is our own, well formed, without
// scripts or comments; this is not a general HTML parser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::service {

// The text without tags, entities decoded, white space collapsed.
std::string plainText(std::string_view html);

// The plain text of each <tag>…</tag> element, in order (elements of that tag do not
// nest in our HTML).
std::vector<std::string> elementTexts(std::string_view html, std::string_view tag);

// The names of the images the HTML shows from "/media/".
std::vector<std::string> mediaNames(std::string_view html);

}  // namespace orvane::service
