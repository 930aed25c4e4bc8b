// PagedList<Item>: a list that the service delivers page by page, each page naming the
// cursor of the next. The base of the states of such lists (the feed, the saved list,
// the search results, a topic's feed), which add their own fields. Its items need an
// `id`: a next page adds only the items not listed yet.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvane {

template <typename Item>
struct PagedList {
  std::vector<Item> items;                // the pages received so far, in order
  std::optional<std::string> nextCursor;  // none on the last page
  bool isLoadingMore = false;             // a next page is on its way

  // A next page may be asked for: there is one, and only one page loads at a time.
  bool canLoadMore() const { return nextCursor && !isLoadingMore; }

  // Still waiting for the page after `cursor`: no other list replaced this one meanwhile.
  bool awaitsPageAfter(const std::string& cursor) const {
    return isLoadingMore && nextCursor == cursor;
  }

  // Appends the items of `page` that are not listed yet, each id once where the page
  // first names it, takes `cursor` as the next one (none: that was the last page; the
  // cursor the page was asked with, again, ends the list too, or it would be asked for on
  // every scroll) and ends the loading. The number of items before, where the appended
  // ones begin.
  std::size_t appendPage(std::vector<Item> page, std::optional<std::string> cursor) {
    const std::size_t firstNew = items.size();
    std::unordered_set<decltype(Item::id)> listed;
    for (const Item& item : items) listed.insert(item.id);
    for (Item& item : page) {
      if (listed.insert(item.id).second) items.push_back(std::move(item));
    }
    nextCursor = cursor == nextCursor ? std::nullopt : std::move(cursor);
    isLoadingMore = false;
    return firstNew;
  }
};

}  // namespace orvane
