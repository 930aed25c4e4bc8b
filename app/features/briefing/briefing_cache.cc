#include "features/briefing/briefing_cache.h"

#include <exception>
#include <string>

#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "core/utils/preferences_store.h"

namespace orvane {

BriefingCache::BriefingCache(ServiceContainer& services) : BriefingCache(services.preferences()) {}

BriefingCache::BriefingCache(PreferencesStore& preferences) : preferences_(preferences) {}

Task<void> BriefingCache::save(Briefing briefing) {
  try {
    co_await preferences_.setString(kKey, briefing.toJson().dump());
  } catch (const std::exception& error) {
    debugPrint(kBriefingComponent, std::string("copia locale non scritta: ") + error.what());
  }
}

std::optional<Briefing> BriefingCache::load() const {
  try {
    auto text = preferences_.getString(kKey);
    if (!text || text->empty()) return std::nullopt;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    Briefing briefing = Briefing::fromJson(json);
    if (briefing.id == 0 && briefing.title.empty()) return std::nullopt;
    return briefing;
  } catch (const std::exception& error) {
    debugPrint(kBriefingComponent, std::string("copia locale illeggibile: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace orvane
