// Pages of articles: a page of a paged list with the cursor of the next page, and the
// articles of one story cluster.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/article.h"

namespace orvane {

struct FeedPage {
  std::vector<Article> items;             // in the service's order
  std::optional<std::string> nextCursor;  // none on the last page
  std::optional<std::int64_t> total;      // the matches the service counted (search)

  // "items": read with readItemList as articles (an item that cannot be read is skipped, a
  // value that is not an array fails). "next_cursor": a non-empty string, anything else ends
  // paging. "total": a count of zero or more, anything else gives none.
  static FeedPage fromJson(const nlohmann::json& json);
};

struct ClusterPage {
  std::string title;
  std::vector<Article> items;

  // "id" must be a number or null (read and not kept); "title" text with default ""; "items"
  // as FeedPage reads them.
  static ClusterPage fromJson(const nlohmann::json& json);
};

}  // namespace orvane
