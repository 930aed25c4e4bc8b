/*
 * Reads and writes the briefing and its parts as JSON, and builds the labels shown for its
 * articles and topics. Briefing::fromJson reads its three lists through the fromJson of each item
 * type, and those items read their own articles the same way; toJson mirrors this nesting. Shown
 * texts are cut while being read, so the writers put them out unchanged.
 */
#include "core/models/briefing.h"

#include "core/models/json_read.h"
#include "core/models/json_write.h"
#include "core/models/shown_lengths.h"
#include "text/shown_text.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

// A number, or none for null and a missing key.
std::optional<std::int64_t> readOptionalInteger(const nlohmann::json& json, const char* key) {
  // Tested before readInteger, whose default of 0 would make a story without a cluster look like
  // one in cluster 0.
  if (member(json, key).is_null()) return std::nullopt;
  return readInteger(json, key, 0);
}

std::optional<std::string> readFullText(const nlohmann::json& json) {
  return readOptionalShownText(json, "full_text", kMaxSummaryLength);
}

// Leaves the key out when there is no full text, unlike "cluster_id", which is written as null;
// the reader gives none for both.
void writeFullText(nlohmann::ordered_json& json, const std::optional<std::string>& fullText) {
  if (fullText) json["full_text"] = *fullText;
}

// Keeps the calendar day: at UTC+2, local midnight of 5 March is written as the 5th at 00:00,
// where UTC would give the 4th at 22:00. parseIsoDateTime takes a text without a zone as local
// time, so the day holds even if the zone changes between writing and reading.
nlohmann::ordered_json localDateOrNull(const std::optional<DateTime>& time) {
  return time ? nlohmann::ordered_json(formatIsoLocal(*time)) : nlohmann::ordered_json();
}

}  // namespace

std::string BriefingArticle::displaySource() const {
  return sourceTitle.empty() ? "Fonte" : sourceTitle;
}

// Only the title is cut, so the whole label can be longer than kChipTitleLength. Title "Elections"
// with an empty source gives "Elections · Fonte".
std::string BriefingArticle::chipLabel() const {
  if (title.empty()) return displaySource();
  return capLength(title, kChipTitleLength) + " · " + displaySource();
}

BriefingArticle BriefingArticle::fromJson(const nlohmann::json& json) {
  return {readInteger(json, "id", 0), readShownText(json, "title", kMaxItemTitleLength),
          readShownText(json, "source_title", kMaxSourceTitleLength)};
}

nlohmann::ordered_json BriefingArticle::toJson() const {
  return {{"id", id}, {"title", title}, {"source_title", sourceTitle}};
}

// The values are matched to the members by position, so they must follow the order of declaration;
// swapping headline and text would still compile.
BriefingTopItem BriefingTopItem::fromJson(const nlohmann::json& json) {
  return {readShownText(json, "headline", kMaxHeadlineLength),
          readShownText(json, "text", kMaxSummaryLength), readOptionalInteger(json, "cluster_id"),
          readObjectList<BriefingArticle>(json, "articles"), readFullText(json)};
}

nlohmann::ordered_json BriefingTopItem::toJson() const {
  nlohmann::ordered_json json = {
      {"headline", headline},
      {"text", text},
      {"cluster_id", clusterId ? nlohmann::ordered_json(*clusterId) : nlohmann::ordered_json()},
      {"articles", recordList(articles)}};
  writeFullText(json, fullText);
  return json;
}

BriefingTopicItem BriefingTopicItem::fromJson(const nlohmann::json& json) {
  return {readString(json, "slug"), readShownText(json, "label", kMaxTopicLabelLength),
          readShownText(json, "text", kMaxSummaryLength),
          readObjectList<BriefingArticle>(json, "articles"), readFullText(json)};
}

// The label was cut when it was read, but the slug is kept raw, so it is thinned and cut here
// before being shown.
std::string BriefingTopicItem::displayLabel() const {
  return label.empty() ? shownText(slug, kMaxTopicLabelLength) : label;
}

nlohmann::ordered_json BriefingTopicItem::toJson() const {
  nlohmann::ordered_json json = {
      {"slug", slug}, {"label", label}, {"text", text}, {"articles", recordList(articles)}};
  writeFullText(json, fullText);
  return json;
}

BriefingBriefItem BriefingBriefItem::fromJson(const nlohmann::json& json) {
  return {readShownText(json, "text", kMaxSummaryLength),
          readNested<BriefingArticle>(json, "article")};
}

nlohmann::ordered_json BriefingBriefItem::toJson() const {
  return {{"text", text}, {"article", recordOrNull(article)}};
}

// Designated initializers must follow the order in which Briefing declares its members.
Briefing Briefing::fromJson(const nlohmann::json& json) {
  return {.id = readInteger(json, "id", 0),
          .date = readDate(json, "date"),
          .title = readShownText(json, "title", kMaxHeadlineLength),
          .intro = readShownText(json, "intro", kMaxIntroLength),
          .top = readObjectList<BriefingTopItem>(json, "top"),
          .topics = readObjectList<BriefingTopicItem>(json, "topics"),
          .brief = readObjectList<BriefingBriefItem>(json, "brief"),
          .createdAt = readDate(json, "created_at")};
}

nlohmann::ordered_json Briefing::toJson() const {
  return {{"id", id},
          {"date", localDateOrNull(date)},
          {"title", title},
          {"intro", intro},
          {"top", recordList(top)},
          {"topics", recordList(topics)},
          {"brief", recordList(brief)},
          {"created_at", dateOrNull(createdAt)}};
}

BriefingSummary BriefingSummary::fromJson(const nlohmann::json& json) {
  return {readInteger(json, "id", 0), readDate(json, "date"),
          readShownText(json, "title", kMaxHeadlineLength),
          readShownText(json, "intro", kMaxIntroLength)};
}

nlohmann::ordered_json BriefingSummary::toJson() const {
  return {{"id", id}, {"date", localDateOrNull(date)}, {"title", title}, {"intro", intro}};
}

}  // namespace orvane
