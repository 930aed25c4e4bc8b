// The morning briefing: one day's overview with its main stories, the user's topics and
// short items, each pointing to articles; the archive's summaries; and today's state as
// the service reports it. Readers are tolerant (json_read.h); the writers give the form
// of the local copy, read back by the same readers.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/iso_time.h"

namespace orvane {

struct BriefingArticle {
  std::int64_t id = 0;
  std::string title;
  std::string sourceTitle;

  // `sourceTitle` when not empty, else "Fonte".
  std::string displaySource() const;
  // What its chip says: the title cut to kChipTitleLength, then the source; the source
  // alone when the article has no title. Chips of one story differ by their articles.
  std::string chipLabel() const;
  static constexpr std::size_t kChipTitleLength = 32;

  static BriefingArticle fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "id", "title", "source_title"

  bool operator==(const BriefingArticle&) const = default;
};

struct BriefingTopItem {
  std::string headline;
  std::string text;
  std::optional<std::int64_t> clusterId;
  std::vector<BriefingArticle> articles;
  std::optional<std::string> fullText;  // the whole text, when `text` is cut

  static BriefingTopItem fromJson(const nlohmann::json& json);
  // "headline", "text", "cluster_id", "articles" and, when there is one, "full_text"
  nlohmann::ordered_json toJson() const;

  bool operator==(const BriefingTopItem&) const = default;
};

struct BriefingTopicItem {
  std::string slug;
  std::string label;
  std::string text;
  std::vector<BriefingArticle> articles;
  std::optional<std::string> fullText;  // the whole text, when `text` is cut

  // `label` when not empty, else `slug` (cut as a label is).
  std::string displayLabel() const;

  static BriefingTopicItem fromJson(const nlohmann::json& json);
  // "slug", "label", "text", "articles" and, when there is one, "full_text"
  nlohmann::ordered_json toJson() const;

  bool operator==(const BriefingTopicItem&) const = default;
};

struct BriefingBriefItem {
  std::string text;
  std::optional<BriefingArticle> article;

  static BriefingBriefItem fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "text", "article"

  bool operator==(const BriefingBriefItem&) const = default;
};

struct Briefing {
  std::int64_t id = 0;
  std::optional<DateTime> date;  // the day the briefing is for
  std::string title;
  std::string intro;
  std::vector<BriefingTopItem> top;
  std::vector<BriefingTopicItem> topics;
  std::vector<BriefingBriefItem> brief;
  std::optional<DateTime> createdAt;

  static Briefing fromJson(const nlohmann::json& json);
  // "date" as local time without a zone, "created_at" in UTC with "Z"; absent dates as null.
  nlohmann::ordered_json toJson() const;

  bool operator==(const Briefing&) const = default;
};

// One entry of the archive.
struct BriefingSummary {
  std::int64_t id = 0;
  std::optional<DateTime> date;
  std::string title;
  std::string intro;

  static BriefingSummary fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "id", "date", "title", "intro", as Briefing writes

  bool operator==(const BriefingSummary&) const = default;
};

// Today's briefing when it is ready; otherwise the time the service expects it. Both
// none: nothing is known.
struct BriefingToday {
  std::optional<Briefing> briefing;
  std::optional<DateTime> expectedAt;

  bool isEmpty() const { return !briefing && !expectedAt; }

  bool operator==(const BriefingToday&) const = default;
};

}  // namespace orvane
