#include "core/service_container.h"

#include "core/utils/preferences_store.h"

namespace orvane {

ServiceContainer::ServiceContainer(Overrides overrides) : overrides_(std::move(overrides)) {}

ServiceContainer::~ServiceContainer() {
  // Services go before the two entries they may use.
  instances_.clear();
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
