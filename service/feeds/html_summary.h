// What the service takes from a piece of HTML found in a feed or at a site's address,
// parsed by an HTML5 parser (the markup of the web is rarely well formed).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

struct HtmlSummary {
  std::string text;                       // the visible text, white space collapsed
  std::optional<std::string> firstImage;  // the "src" of the first <img>, as written
};

HtmlSummary summarizeHtml(std::string_view html);

// The visible text with a line break after each block (paragraph, heading, list item),
// white space inside a block collapsed; for the analysis, which needs to know where a
// paragraph or a heading ends.
std::string blockText(std::string_view html);

// The "href" of a page's first <link rel="alternate"> to an RSS or Atom document, as
// written.
std::optional<std::string> alternateFeedLink(std::string_view html);

}  // namespace orvane::service
