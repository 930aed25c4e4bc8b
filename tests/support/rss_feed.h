// Small RSS 2.0 documents for the local news service to read from a FeedServer: items with
// a title, a lead, an age and, when given, a longer text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/feed_server.h"

namespace orvane::testing {

struct RssItem {
  std::string title;
  std::string lead;
  std::int64_t hoursAgo = 0;
  std::string text;  // the item's HTML; the lead in a paragraph when empty
};

// The instant `hours` before now, as ISO 8601 in UTC.
std::string isoHoursAgo(std::int64_t hours);

// A feed titled `title` whose items link below "https://<length of the title>.example/".
FeedServer::Document rssFeed(const std::string& title, const std::vector<RssItem>& items);

}  // namespace orvane::testing
