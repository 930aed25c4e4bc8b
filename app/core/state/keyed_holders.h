// KeyedHolders<Key, Holder>: the front of a keyed family of holders in the container,
// one Holder per key (a cluster id, a topic slug), built by Holder(ServiceContainer&, key)
// and loading on first use. The family's holders are discarded only through here, never
// by the container's discard directly, so that every watcher learns of it:
// signalDiscarded() is emitted once the holders are gone, and a HolderWatch then moves to
// the new holder of its key.
#pragma once

#include <sigc++/sigc++.h>

#include "core/service_container.h"

namespace orvane {

template <typename Key, typename Holder>
class KeyedHolders {
 public:
  explicit KeyedHolders(ServiceContainer& services) : services_(services) {}
  KeyedHolders(const KeyedHolders&) = delete;
  KeyedHolders& operator=(const KeyedHolders&) = delete;

  // Created, and loading, on first use of `key`.
  Holder& get(const Key& key) { return services_.get<Holder>(key); }
  // The next use of `key` loads afresh.
  void discard(const Key& key) {
    services_.discard<Holder>(key);
    discarded_.emit();
  }
  // Every holder of the family goes (a new user's session).
  void discardAll() {
    services_.discardFamily<Holder>();
    discarded_.emit();
  }

  // Emitted after a discard, once the holders are gone.
  sigc::signal<void()>& signalDiscarded() { return discarded_; }

 private:
  ServiceContainer& services_;
  sigc::signal<void()> discarded_;
};

}  // namespace orvane
