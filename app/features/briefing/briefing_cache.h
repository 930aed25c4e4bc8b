// The local copy of the last briefing shown, so that it can be read offline: one JSON object
// kept under "orvane.last_briefing" in the signed-in account's store. Only one briefing is
// kept per account.
#pragma once

#include <optional>
#include <string_view>

#include "core/async/task.h"
#include "core/models/briefing.h"

namespace orvane {

// The name that begins the diagnostic lines of the morning briefing.
inline constexpr std::string_view kBriefingComponent = "Briefing";

class AppDatabase;
class ServiceContainer;

class BriefingCache {
 public:
  static constexpr const char* kKey = "orvane.last_briefing";

  // The signed-in account's copy.
  explicit BriefingCache(ServiceContainer& services);
  explicit BriefingCache(AppDatabase& store);

  // Replaces the stored briefing; a failed write is ignored.
  Task<void> save(Briefing briefing);
  // The stored briefing; none when there is none, when the store cannot be read, when the
  // value is not a JSON object or not a readable briefing, or when it has neither id nor title.
  Task<std::optional<Briefing>> load();

 private:
  AppDatabase& store_;
};

}  // namespace orvane
