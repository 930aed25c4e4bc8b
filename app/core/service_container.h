// The shared service container: one instance of every service and shared state holder,
// created on first use and kept for the whole run. A type T joins by having a
// constructor T(ServiceContainer&); discard<T>() drops the instance so that the next
// use builds (and loads) it afresh. A keyed family holds one instance per key (an
// integer or a text, such as a cluster id or a topic slug), built by T(ServiceContainer&,
// key) on first use of that key; discard<T>(key) drops one, discardFamily<T>() all of
// them. Two entries come from main(): the preferences store and the installed version.
// Services hold references to the services they were built from, so the container
// destroys them, keyed or not, in the reverse order of their creation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>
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
  // The preferences store, or null when main() gave none.
  PreferencesStore* preferencesIfGiven() const { return overrides_.preferences.get(); }
  const std::string& installedVersion() const;
  const PlatformServices& platform() const { return overrides_.platform; }

  template <typename T>
  T& get() {
    return obtain<T>(Key{});
  }
  template <typename T, typename K>
  T& get(const K& key) {
    return obtain<T>(Key(key), key);
  }

  template <typename T>
  void discard() {
    release(typeid(T), Key{});
  }
  template <typename T, typename K>
  void discard(const K& key) {
    release(typeid(T), Key(key));
  }
  // Drops every keyed instance of T.
  template <typename T>
  void discardFamily() {
    releaseFamily(typeid(T));
  }

 private:
  // No key for the plain entries.
  using Key = std::variant<std::monostate, std::int64_t, std::string>;
  struct Entry {
    std::type_index type;
    Key key;
    std::shared_ptr<void> instance;
  };

  template <typename T, typename... Arguments>
  T& obtain(Key key, const Arguments&... arguments) {
    if (void* found = find(typeid(T), key)) return *static_cast<T*>(found);
    // The services T's constructor asks for are created, and listed, before T.
    auto instance = std::make_shared<T>(*this, arguments...);
    T& reference = *instance;
    instances_.push_back({typeid(T), std::move(key), std::move(instance)});
    return reference;
  }

  void* find(std::type_index type, const Key& key) const;
  void release(std::type_index type, const Key& key);
  void releaseFamily(std::type_index type);

  Overrides overrides_;
  std::vector<Entry> instances_;  // in the order of creation
};

}  // namespace orvane
