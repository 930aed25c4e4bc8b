/*
 * Converts topic records to and from JSON and answers slug lookups over the followed and trending
 * lists. The lookups share one linear search, so the first of several topics with the same slug
 * wins. They hand out copies, and copyWith builds a new overview instead of changing this one.
 */
#include "core/models/topic.h"

#include <algorithm>

#include "core/models/json_read.h"
#include "core/models/json_write.h"
#include "core/models/shown_lengths.h"
#include "text/shown_text.h"

namespace orvane {

namespace {

// The pointer leads into `topics`, so it holds only while that vector lives unchanged; callers
// copy what they need before returning.
const TopicCount* findBySlug(const std::vector<TopicCount>& topics, std::string_view slug) {
  auto found = std::find_if(topics.begin(), topics.end(),
                            [slug](const TopicCount& topic) { return topic.slug == slug; });
  return found == topics.end() ? nullptr : &*found;
}

}  // namespace

Topic Topic::fromJson(const nlohmann::json& json) {
  return {readString(json, "slug"), readShownText(json, "label", kMaxTopicLabelLength)};
}

nlohmann::ordered_json Topic::toJson() const {
  return {{"slug", slug}, {"label", label}};
}

TopicCount TopicCount::fromJson(const nlohmann::json& json) {
  return {readString(json, "slug"), readShownText(json, "label", kMaxTopicLabelLength),
          readInteger(json, "count", 0)};
}

// A label read from JSON was limited to kMaxTopicLabelLength on reading, but the slug was read
// whole, so the limit is applied to it here.
std::string TopicCount::displayLabel() const {
  return label.empty() ? shownText(slug, kMaxTopicLabelLength) : label;
}

nlohmann::ordered_json TopicCount::toJson() const {
  return {{"slug", slug}, {"label", label}, {"count", count}};
}

TopicsOverview TopicsOverview::fromJson(const nlohmann::json& json) {
  return {readItemList<TopicCount>(json, "followed"), readItemList<TopicCount>(json, "trending")};
}

nlohmann::ordered_json TopicsOverview::toJson() const {
  return {{"followed", recordList(followed)}, {"trending", recordList(trending)}};
}

bool TopicsOverview::isFollowed(std::string_view slug) const {
  return findBySlug(followed, slug) != nullptr;
}

std::optional<TopicCount> TopicsOverview::followedTopic(std::string_view slug) const {
  if (const TopicCount* topic = findBySlug(followed, slug)) return *topic;
  return std::nullopt;
}

std::optional<std::string> TopicsOverview::labelFor(std::string_view slug) const {
  const TopicCount* topic = findBySlug(followed, slug);
  // Followed wins: with "ai" labelled "AI" in followed and "Tech" in trending, the result is "AI".
  if (topic == nullptr) topic = findBySlug(trending, slug);
  if (topic == nullptr) return std::nullopt;
  return topic->displayLabel();
}

// A list given but empty still replaces the old one; only an absent list keeps it.
TopicsOverview TopicsOverview::copyWith(TopicsOverviewChanges changes) const {
  return {changes.followed ? std::move(*changes.followed) : followed,
          changes.trending ? std::move(*changes.trending) : trending};
}

}  // namespace orvane
