// The users' briefings, one per user and local day ("YYYY-MM-DD").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "briefing/briefing_composer.h"

namespace orvane::service {

class Database;

struct StoredBriefing {
  std::int64_t id = 0;
  std::string day;
  ComposedBriefing content;
  std::int64_t createdAt = 0;
};

class BriefingStore {
 public:
  explicit BriefingStore(Database& db) : db_(db) {}

  std::optional<StoredBriefing> forDay(std::int64_t userId, const std::string& day);
  // None when the briefing is not this user's.
  std::optional<StoredBriefing> byId(std::int64_t userId, std::int64_t id);
  // The most recent days first.
  std::vector<StoredBriefing> recent(std::int64_t userId, int limit);
  // Writes the day's briefing, replacing the one there (which keeps its id); the stored row.
  StoredBriefing save(std::int64_t userId, const std::string& day, const ComposedBriefing& content,
                      std::int64_t createdAt);
  // Removes the user's briefings of the days before `day`.
  void removeBefore(std::int64_t userId, const std::string& day);

 private:
  Database& db_;
};

}  // namespace orvane::service
