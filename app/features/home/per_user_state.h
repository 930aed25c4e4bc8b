// The state holders that belong to the signed-in user. Each time the home shell is
// created, that is after every sign-in, discardAll() drops every holder listed here from
// the container, so that the next use builds and loads it afresh and nothing of a
// previous user remains. Services and holders that are not tied to the user (the
// router, the authentication state, the accounts' stores) never join.
//
// A holder type joins with add<T>() (its discard<T>()); a keyed family joins with its own
// discard function. The program's own holders are added in the constructor.
#pragma once

#include <functional>
#include <set>
#include <typeindex>
#include <vector>

#include "core/service_container.h"

namespace orvane {

class PerUserState {
 public:
  using Discard = std::function<void(ServiceContainer&)>;

  explicit PerUserState(ServiceContainer& services);

  // Adding the same type again does nothing.
  template <typename T>
  void add() {
    if (!types_.insert(typeid(T)).second) return;
    add([](ServiceContainer& services) { services.discard<T>(); });
  }
  void add(Discard discard);

  // Runs every discard function, in the order they were added.
  void discardAll();

 private:
  ServiceContainer& services_;
  std::set<std::type_index> types_;
  std::vector<Discard> discards_;
};

}  // namespace orvane
