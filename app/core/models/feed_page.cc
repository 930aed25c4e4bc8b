/*
 * Builds pages of articles from the service's JSON, tolerating a bad cursor or total.
 */
#include "core/models/feed_page.h"

#include "core/models/json_read.h"
#include "core/models/shown_lengths.h"

namespace orvane {

FeedPage FeedPage::fromJson(const nlohmann::json& json) {
  FeedPage page;
  page.items = readItemList<Article>(json, "items");
  if (std::string cursor = textOr(json, "next_cursor"); !cursor.empty()) {
    page.nextCursor = std::move(cursor);
  }
  if (auto total = lenientInteger(json, "total"); total && *total >= 0) page.total = total;
  return page;
}

ClusterPage ClusterPage::fromJson(const nlohmann::json& json) {
  // The result is dropped; the call matters because an "id" of the wrong kind fails the whole
  // page.
  readInteger(json, "id", 0);
  return {readShownText(json, "title", kMaxHeadlineLength), readItemList<Article>(json, "items")};
}

}  // namespace orvane
