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

void* ServiceContainer::find(std::type_index type, const Key& key) const {
  for (const auto& entry : instances_) {
    if (entry.type == type && entry.key == key) return entry.instance.get();
  }
  return nullptr;
}

void ServiceContainer::release(std::type_index type, const Key& key) {
  for (auto entry = instances_.begin(); entry != instances_.end(); ++entry) {
    if (entry->type != type || entry->key != key) continue;
    std::shared_ptr<void> released = std::move(entry->instance);
    instances_.erase(entry);
    return;
  }
}

void ServiceContainer::releaseFamily(std::type_index type) {
  std::vector<std::shared_ptr<void>> released;  // in the order of creation
  std::erase_if(instances_, [&](Entry& entry) {
    if (entry.type != type || std::holds_alternative<std::monostate>(entry.key)) return false;
    released.push_back(std::move(entry.instance));
    return true;
  });
  // Newest first, as the container's own end does.
  while (!released.empty()) released.pop_back();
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
