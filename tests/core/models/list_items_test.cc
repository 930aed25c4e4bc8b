// Lists of items the service pages: an item that cannot be read is skipped and the others
// kept, while a list that is not a list fails the whole answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/models/briefing.h"
#include "core/models/feed_page.h"
#include "core/models/json_read.h"
#include "core/models/source.h"
#include "core/models/topic.h"

namespace orvane {
namespace {

using nlohmann::json;
using Keys = std::vector<std::int64_t>;

template <typename T, typename Key>
Keys keysOf(const std::vector<T>& records, Key key) {
  Keys keys;
  for (const auto& record : records) keys.push_back(record.*key);
  return keys;
}

// One reader of a listed page: where its list is, which number tells its items apart, a text
// field of the item, and the read giving those numbers.
struct ListReader {
  const char* name;
  const char* listKey;
  const char* numberKey;
  const char* textKey;
  std::function<Keys(const json&)> read;
};

const ListReader kReaders[] = {
    {"feed page", "items", "id", "title",
     [](const json& page) { return keysOf(FeedPage::fromJson(page).items, &Article::id); }},
    {"cluster page", "items", "id", "url",
     [](const json& page) { return keysOf(ClusterPage::fromJson(page).items, &Article::id); }},
    {"followed topics", "followed", "count", "slug",
     [](const json& page) {
       return keysOf(TopicsOverview::fromJson(page).followed, &TopicCount::count);
     }},
    {"trending topics", "trending", "count", "label",
     [](const json& page) {
       return keysOf(TopicsOverview::fromJson(page).trending, &TopicCount::count);
     }},
    {"sources", "items", "id", "url",
     [](const json& page) { return keysOf(readItemList<Source>(page, "items"), &Source::id); }},
    {"briefing archive", "items", "id", "title",
     [](const json& page) {
       return keysOf(readItemList<BriefingSummary>(page, "items"), &BriefingSummary::id);
     }},
};

TEST(ListItemsTest, AnItemThatCannotBeReadIsSkippedAndTheOthersKept) {
  for (const ListReader& reader : kReaders) {
    const json bad[] = {
        {{reader.numberKey, 9}, {reader.textKey, 5}},
        {{reader.numberKey, 9}, {reader.textKey, json::array({"x"})}},
        // What 1e400 overflows to; the body parser itself refuses that literal.
        {{reader.numberKey, std::numeric_limits<double>::infinity()}},
        {{reader.numberKey, json::parse("18446744073709551616")}},
        {{reader.numberKey, json::parse("9223372036854775808")}},
        {{reader.numberKey, "9"}},
        "x",
        4,
        nullptr,
        json::array(),
    };
    for (const json& item : bad) {
      const json page = {
          {reader.listKey, {{{reader.numberKey, 1}}, item, {{reader.numberKey, 2}}}}};
      EXPECT_EQ(reader.read(page), (Keys{1, 2})) << reader.name << ": " << item.dump();
    }
  }
}

TEST(ListItemsTest, AListThatIsNotAListFailsAndAMissingOneIsEmpty) {
  for (const ListReader& reader : kReaders) {
    for (const json& value : {json("x"), json(3), json::object({{reader.numberKey, 1}})}) {
      EXPECT_THROW(reader.read(json{{reader.listKey, value}}), FormatError)
          << reader.name << ": " << value.dump();
    }
    EXPECT_EQ(reader.read(json{{reader.listKey, nullptr}}), Keys{}) << reader.name;
    EXPECT_EQ(reader.read(json::object()), Keys{}) << reader.name;
  }
}

TEST(ListItemsTest, ASourceWithoutAnIdIsSkipped) {
  const json page =
      json::parse(R"({"items": [{"id": 4}, {"url": "https://a.example"}, {"id": 7}]})");
  EXPECT_EQ(keysOf(readItemList<Source>(page, "items"), &Source::id), (Keys{4, 7}));
}

}  // namespace
}  // namespace orvane
