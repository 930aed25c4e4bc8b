/*
 * Reads and writes an article's deep dive; reading caps the shown texts and both the length and
 * number of key points.
 */
#include "core/models/deep_dive.h"

#include "core/models/json_read.h"
#include "core/models/shown_lengths.h"

namespace orvane {

DeepDive DeepDive::fromJson(const nlohmann::json& json) {
  return {readShownText(json, "what", kMaxSummaryLength),
          readShownTextList(json, "key_points", kMaxKeyPointLength, kMaxKeyPoints),
          readShownText(json, "context", kMaxSummaryLength), readOptionalString(json, "model"),
          readDate(json, "created_at")};
}

nlohmann::ordered_json DeepDive::toJson() const {
  nlohmann::ordered_json json = {{"what", what}, {"key_points", keyPoints}, {"context", context}};
  // Left out rather than written as null, so a reader must accept both keys missing.
  if (model) json["model"] = *model;
  if (createdAt) json["created_at"] = formatIsoUtc(*createdAt);
  return json;
}

}  // namespace orvane
