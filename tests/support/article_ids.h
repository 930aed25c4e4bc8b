// The ids of a list of articles, in order: what list tests compare.
#pragma once

#include <cstdint>
#include <vector>

#include "core/models/article.h"

namespace orvane::testing {

inline std::vector<std::int64_t> idsOf(const std::vector<Article>& articles) {
  std::vector<std::int64_t> ids;
  ids.reserve(articles.size());
  for (const Article& article : articles) ids.push_back(article.id);
  return ids;
}

}  // namespace orvane::testing
