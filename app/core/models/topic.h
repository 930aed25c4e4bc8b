// Topics: the labels the service's AI attaches to an article, and the user's overview of
// followed and trending topics.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A topic of an article. Slugs compare as exact, case-sensitive texts.
struct Topic {
  std::string slug;
  std::string label;

  // "slug" and "label" as text ("" when absent or null); another kind fails with FormatError.
  static Topic fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "slug", "label"

  bool operator==(const Topic&) const = default;
};

// A topic of the overview with the number of recent articles that carry it.
struct TopicCount {
  std::string slug;
  std::string label;
  std::int64_t count = 0;

  // `label` when not empty, else `slug` (cut as a label is).
  std::string displayLabel() const;

  // "count" is truncated toward zero; a value of the wrong kind fails with FormatError.
  static TopicCount fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "slug", "label", "count"

  bool operator==(const TopicCount&) const = default;
};

// The changes of TopicsOverview::copyWith; a list not given stays as it is.
struct TopicsOverviewChanges {
  std::optional<std::vector<TopicCount>> followed;
  std::optional<std::vector<TopicCount>> trending;
};

struct TopicsOverview {
  std::vector<TopicCount> followed;
  std::vector<TopicCount> trending;

  // Each list read with readItemList: a missing or null member is empty, any other value
  // that is not an array fails, an item that cannot be read is skipped.
  static TopicsOverview fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "followed", "trending"

  bool isEmpty() const { return followed.empty() && trending.empty(); }
  bool isFollowed(std::string_view slug) const;
  // The first followed topic with that slug.
  std::optional<TopicCount> followedTopic(std::string_view slug) const;
  // The display label of the followed topic with that slug, else of the first trending one.
  std::optional<std::string> labelFor(std::string_view slug) const;

  TopicsOverview copyWith(TopicsOverviewChanges changes) const;

  bool operator==(const TopicsOverview&) const = default;
};

}  // namespace orvane
