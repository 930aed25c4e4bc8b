// The local copy of the last briefing shown, so that it can be read offline: one JSON
// text under the preference "orvane.last_briefing". Only one briefing is kept.
#pragma once

#include <optional>
#include <string_view>

#include "core/async/task.h"
#include "core/models/briefing.h"

namespace orvane {

// The name that begins the diagnostic lines of the morning briefing.
inline constexpr std::string_view kBriefingComponent = "Briefing";

class PreferencesStore;
class ServiceContainer;

class BriefingCache {
 public:
  static constexpr const char* kKey = "orvane.last_briefing";

  explicit BriefingCache(ServiceContainer& services);
  explicit BriefingCache(PreferencesStore& preferences);

  // Replaces the stored briefing; a failed write is ignored.
  Task<void> save(Briefing briefing);
  // The stored briefing from the store's memory; none when there is none, when the text
  // is not a JSON object or not a readable briefing, or when it has neither id nor title.
  std::optional<Briefing> load() const;

 private:
  PreferencesStore& preferences_;
};

}  // namespace orvane
