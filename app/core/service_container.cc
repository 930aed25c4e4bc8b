#include "core/service_container.h"

#include "core/utils/preferences_store.h"

namespace orvane {

ServiceContainer::ServiceContainer(Overrides overrides) : overrides_(std::move(overrides)) {}

ServiceContainer::~ServiceContainer() {
  // Newest first, each before the services it was built from; all of them before the two
  // entries from main(). Released outside the list: a destructor may use the container.
  while (!instances_.empty()) {
    std::shared_ptr<void> released = std::move(instances_.back().instance);
    instances_.pop_back();
  }
}

void* ServiceContainer::find(std::type_index type) const {
  for (const auto& entry : instances_) {
    if (entry.type == type) return entry.instance.get();
  }
  return nullptr;
}

void ServiceContainer::release(std::type_index type) {
  for (auto entry = instances_.begin(); entry != instances_.end(); ++entry) {
    if (entry->type != type) continue;
    std::shared_ptr<void> released = std::move(entry->instance);
    instances_.erase(entry);
    return;
  }
}

PreferencesStore& ServiceContainer::preferences() const {
  if (!overrides_.preferences) {
    throw NotImplementedError("sharedPreferencesProvider deve essere sovrascritto in main()");
  }
  return *overrides_.preferences;
}

const std::string& ServiceContainer::installedVersion() const {
  if (!overrides_.installedVersion) {
    throw NotImplementedError("localAppVersionProvider deve essere sovrascritto in main()");
  }
  return *overrides_.installedVersion;
}

}  // namespace orvane
