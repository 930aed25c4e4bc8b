/*
 * Turns an optional text or instant into its JSON value; a default-constructed ordered_json is the
 * null for an absent one.
 */
#include "core/models/json_write.h"

namespace orvane {

nlohmann::ordered_json textOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

nlohmann::ordered_json dateOrNull(const std::optional<DateTime>& time) {
  return time ? nlohmann::ordered_json(formatIsoUtc(*time)) : nlohmann::ordered_json();
}

}  // namespace orvane
