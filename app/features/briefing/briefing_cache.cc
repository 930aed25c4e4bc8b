/*
 * Moves one briefing between memory and an account's key-value store as JSON. Both directions turn
 * exceptions into a diagnostic line, so callers meet a failed read only as an absent briefing.
 */
#include "features/briefing/briefing_cache.h"

#include <exception>
#include <string>

#include "core/db/account_stores.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"

namespace orvane {

// The store is picked once, here: `store_` is a reference, so the object stays with the account
// that was current when it was built.
BriefingCache::BriefingCache(ServiceContainer& services)
    : BriefingCache(services.get<AccountStores>().current()) {}

BriefingCache::BriefingCache(AppDatabase& store) : store_(store) {}

Task<void> BriefingCache::save(Briefing briefing) {
  try {
    co_await store_.keepValue(kKey, briefing.toJson());
  } catch (const std::exception& error) {
    debugPrint(kBriefingComponent, std::string("copia locale non scritta: ") + error.what());
  }
}

Task<std::optional<Briefing>> BriefingCache::load() {
  try {
    std::optional<nlohmann::json> json = co_await store_.keptValue(kKey);
    // Earlier versions kept the object as a JSON text.
    if (json && json->is_string()) {
      *json = nlohmann::json::parse(json->get<std::string>(), nullptr, false);
    }
    // An old text that does not parse becomes a discarded value, which is not an object, so it
    // ends here without an exception.
    if (!json || !json->is_object()) co_return std::nullopt;
    Briefing briefing = Briefing::fromJson(*json);
    if (briefing.id == 0 && briefing.title.empty()) co_return std::nullopt;
    co_return briefing;
  } catch (const std::exception& error) {
    debugPrint(kBriefingComponent, std::string("copia locale illeggibile: ") + error.what());
  }
  co_return std::nullopt;
}

}  // namespace orvane
