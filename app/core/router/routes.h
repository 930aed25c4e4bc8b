// Builders of the paths that carry parameters.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

struct Routes {
  static std::string article(std::int64_t id);
  static std::string cluster(std::int64_t id);
  static std::string sourceEdit(std::int64_t id);
  static std::string briefing(std::int64_t id);
  // "/topics/<slug>", with "?label=<label>" only when the label is not empty; both
  // percent-encoded.
  static std::string topicFeed(const std::string& slug, const std::string& label);
};

}  // namespace orvane
