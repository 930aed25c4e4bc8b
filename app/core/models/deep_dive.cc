#include "core/models/deep_dive.h"

#include "core/models/json_read.h"

namespace orvane {

DeepDive DeepDive::fromJson(const nlohmann::json& json) {
  return {readString(json, "what"), readTextList(json, "key_points"), readString(json, "context"),
          readOptionalString(json, "model"), readDate(json, "created_at")};
}

nlohmann::ordered_json DeepDive::toJson() const {
  nlohmann::ordered_json json = {{"what", what}, {"key_points", keyPoints}, {"context", context}};
  if (model) json["model"] = *model;
  if (createdAt) json["created_at"] = formatIsoUtc(*createdAt);
  return json;
}

}  // namespace orvane
