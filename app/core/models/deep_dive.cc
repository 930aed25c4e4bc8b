#include "core/models/deep_dive.h"

#include "core/models/json_read.h"

namespace orvane {

namespace {

std::vector<std::string> readStringList(const nlohmann::json& json, const char* key) {
  std::vector<std::string> list;
  const auto& value = member(json, key);
  if (!value.is_array()) return list;
  list.reserve(value.size());
  for (const auto& element : value) {
    if (element.is_string()) list.push_back(element.get<std::string>());
  }
  return list;
}

}  // namespace

DeepDive DeepDive::fromJson(const nlohmann::json& json) {
  return {readString(json, "what"), readStringList(json, "key_points"), readString(json, "context"),
          readOptionalString(json, "model"), readDate(json, "created_at")};
}

nlohmann::ordered_json DeepDive::toJson() const {
  nlohmann::ordered_json json = {{"what", what}, {"key_points", keyPoints}, {"context", context}};
  if (model) json["model"] = *model;
  if (createdAt) json["created_at"] = formatIsoUtc(*createdAt);
  return json;
}

}  // namespace orvane
