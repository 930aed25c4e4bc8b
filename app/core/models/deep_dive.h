// The AI deep dive of an article, as the service sends it and the local store keeps it.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/models/iso_time.h"

namespace orvane {

struct DeepDive {
  std::string what;
  std::vector<std::string> keyPoints;
  std::string context;
  std::optional<std::string> model;   // kept, never shown
  std::optional<DateTime> createdAt;  // kept, never shown

  // "what" and "context" as text, "model" as optional text (a wrong kind fails with
  // FormatError); "key_points" keeps only the strings of an array; "created_at" by the date
  // rule.
  static DeepDive fromJson(const nlohmann::json& json);
  // "what", "key_points", "context", then "model" and "created_at" only when present.
  nlohmann::ordered_json toJson() const;

  bool operator==(const DeepDive&) const = default;
};

}  // namespace orvane
