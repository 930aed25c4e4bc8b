#include "core/models/feed_page.h"

#include "core/models/json_read.h"

namespace orvane {

FeedPage FeedPage::fromJson(const nlohmann::json& json) {
  FeedPage page;
  page.items = readObjectList<Article>(json, "items");
  if (const auto& cursor = member(json, "next_cursor");
      cursor.is_string() && !cursor.get_ref<const std::string&>().empty()) {
    page.nextCursor = cursor.get<std::string>();
  }
  return page;
}

ClusterPage ClusterPage::fromJson(const nlohmann::json& json) {
  readInteger(json, "id", 0);
  return {readString(json, "title"), readObjectList<Article>(json, "items")};
}

}  // namespace orvane
