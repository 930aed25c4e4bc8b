// Writes a briefing from the articles of one user's sources published in a span of
// time: the story clusters told by the most sources as the main stories, each in the
// words of its most central article, the user's followed topics with their articles, and
// short items for the other articles. The texts are built from the articles' own
// titles, summaries and excerpts.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orvane::service {

class Database;

struct ComposedBriefing {
  std::string title;
  std::string intro;
  nlohmann::json top = nlohmann::json::array();
  nlohmann::json topics = nlohmann::json::array();
  nlohmann::json brief = nlohmann::json::array();
};

// Fewer articles than this in the span make no briefing.
inline constexpr int kMinimumBriefingArticles = 2;

// Uses the articles published after `from` and up to `until` (milliseconds since the
// epoch); none when there are too few.
std::optional<ComposedBriefing> composeBriefing(Database& db, std::int64_t userId,
                                                std::int64_t from, std::int64_t until);

}  // namespace orvane::service
