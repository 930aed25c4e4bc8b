// The paged list: the next-page guard and the rule that appends a page without repeats
// and ends at a cursor that does not move on.
#include "core/state/paged_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Checks when a PagedList may ask for its next page and how an answered page is merged into it,
// using a small record with an id and a label. The cursor and the loading flag decide the first
// question; appendPage then updates items, cursor and flag together. The tests set those fields
// directly, so a table row can start from a chosen state.
struct Entry {
  std::int64_t id = 0;
  std::string label;
};

using List = PagedList<Entry>;

std::vector<std::int64_t> ids(const List& list) {
  std::vector<std::int64_t> result;
  for (const Entry& entry : list.items) result.push_back(entry.id);
  return result;
}

TEST(PagedListTest, ANextPageIsAskedForOnlyWhenThereIsOneAndNoneLoads) {
  struct Case {
    std::optional<std::string> cursor;
    bool loading;
    bool canLoadMore;
    bool awaitsPageAfterC;
  };
  // Asking needs a cursor and no load under way. Awaiting the page after "c" needs a load under
  // way and that same cursor, so a list that has moved on to "d" does not await it.
  const Case cases[] = {
      {"c", false, true, false},          {"c", true, false, true},
      {"d", true, false, false},          {std::nullopt, false, false, false},
      {std::nullopt, true, false, false},
  };
  for (const Case& c : cases) {
    List list;
    list.nextCursor = c.cursor;
    list.isLoadingMore = c.loading;
    EXPECT_EQ(list.canLoadMore(), c.canLoadMore) << c.cursor.value_or("-") << c.loading;
    EXPECT_EQ(list.awaitsPageAfter("c"), c.awaitsPageAfterC) << c.cursor.value_or("-") << c.loading;
  }
}

TEST(PagedListTest, APageAddsEachUnlistedIdOnceWhereItFirstStands) {
  struct Case {
    const char* name;
    std::vector<Entry> page;
    std::optional<std::string> cursor;
    std::vector<std::int64_t> ids;
    std::optional<std::string> next;
  };
  const Case cases[] = {
      {"new ones", {{3, "c"}, {4, "d"}}, "n", {1, 2, 3, 4}, "n"},
      {"listed ones dropped", {{2, "again"}, {3, "c"}, {1, "again"}}, "n", {1, 2, 3}, "n"},
      {"a new one named twice",
       {{3, "c"}, {4, "d"}, {3, "again"}},
       std::nullopt,
       {1, 2, 3, 4},
       std::nullopt},
      {"nothing new", {{1, "again"}}, std::nullopt, {1, 2}, std::nullopt},
      {"the cursor it was asked with, again", {{3, "c"}}, "first", {1, 2, 3}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List list;
    list.items = {{1, "a"}, {2, "b"}};
    list.nextCursor = "first";
    list.isLoadingMore = true;
    // The result is the length before the page, which is also the index of the first new entry. It
    // is not the number added: the rows add 2, 1, 2, 0 and 1 entries, and all return 2.
    EXPECT_EQ(list.appendPage(c.page, c.cursor), 2u);
    EXPECT_EQ(ids(list), c.ids);
    // "again" marks the repeats, so this shows that a repeat is dropped and does not overwrite the
    // entry already listed.
    for (const Entry& entry : list.items) EXPECT_NE(entry.label, "again");
    // In the last row the answer names "first", the cursor it was asked with. Keeping it would
    // fetch the same page over and over, so the list ends there.
    EXPECT_EQ(list.nextCursor, c.next);
    EXPECT_FALSE(list.isLoadingMore);
  }
}

}  // namespace
}  // namespace orvane
