// An item as its elements are read. Several elements may give one field; the one of the
// best rank wins and, of equal ranks, the first: a repeated element never overrides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "feeds/feed_document.h"
#include "feeds/feed_text.h"

namespace orvane::service {

template <typename T>
class Ranked {
 public:
  // Rank 0 is the best.
  void offer(int rank, std::optional<T> value) {
    if (value && (!value_ || rank < rank_)) {
      value_ = std::move(value);
      rank_ = rank;
    }
  }
  const std::optional<T>& value() const { return value_; }

 private:
  std::optional<T> value_;
  int rank_ = 0;
};

struct ItemGuid {
  std::string id;
  bool permalink = false;  // whether it is also the item's address
};

struct ItemDraft {
  Ranked<std::string> title;
  Ranked<std::string> link;
  Ranked<ItemGuid> guid;
  Ranked<std::int64_t> publishedAt;
  Ranked<FeedText> summary;     // the excerpt's source
  Ranked<std::string> content;  // HTML
  Ranked<std::string> imageUrl;
  Ranked<std::string> author;
};

struct FinishedItem {
  FeedItem item;
  std::optional<std::string> htmlImage;  // the first image of its HTML, as written
};

// None for an item with neither a title nor a text.
std::optional<FinishedItem> finishedItem(const ItemDraft& draft);

}  // namespace orvane::service
