// The shared service container: one instance of every service and shared state holder,
// created on first use and kept for the whole run. A type T joins by having a
// constructor T(ServiceContainer&); discard<T>() drops the instance so that the next
// use builds (and loads) it afresh. Two entries come from main(): the preferences
// store and the installed version. Services hold references to the services they were
// built from, so the container destroys them in the reverse order of their creation.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/platform.h"

namespace orvane {

class PreferencesStore;

// Raised when an entry that main() must give is used without a value.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Services of the desktop, published by the launcher's plug-ins.
struct PlatformServices {
  std::shared_ptr<engine::SecureStorage> secureStorage;
  std::shared_ptr<engine::UrlLauncher> urlLauncher;
};

class ServiceContainer {
 public:
  struct Overrides {
    std::shared_ptr<PreferencesStore> preferences;
    std::optional<std::string> installedVersion;
    PlatformServices platform;
  };

  explicit ServiceContainer(Overrides overrides = {});
  ~ServiceContainer();
  ServiceContainer(const ServiceContainer&) = delete;
  ServiceContainer& operator=(const ServiceContainer&) = delete;

  PreferencesStore& preferences() const;
  const std::string& installedVersion() const;
  const PlatformServices& platform() const { return overrides_.platform; }

  template <typename T>
  T& get() {
    if (void* found = find(typeid(T))) return *static_cast<T*>(found);
    // The services T's constructor asks for are created, and listed, before T.
    auto instance = std::make_shared<T>(*this);
    T& reference = *instance;
    instances_.push_back({typeid(T), std::move(instance)});
    return reference;
  }

  template <typename T>
  void discard() {
    release(typeid(T));
  }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> instance;
  };

  void* find(std::type_index type) const;
  void release(std::type_index type);

  Overrides overrides_;
  std::vector<Entry> instances_;  // in the order of creation
};

}  // namespace orvane
