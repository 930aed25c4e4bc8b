// Writers' shared pieces: values written as null when absent, and lists of records. Writers
// build nlohmann::ordered_json so that their keys stay in the order they are written.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/models/iso_time.h"

namespace orvane {

nlohmann::ordered_json textOrNull(const std::optional<std::string>& text);

// The instant as formatIsoUtc writes it, or null.
nlohmann::ordered_json dateOrNull(const std::optional<DateTime>& time);

template <typename T>
nlohmann::ordered_json recordOrNull(const std::optional<T>& record) {
  return record ? record->toJson() : nlohmann::ordered_json();
}

template <typename T>
nlohmann::ordered_json recordList(const std::vector<T>& records) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& record : records) list.push_back(record.toJson());
  return list;
}

}  // namespace orvane
