#include "core/async/lifetime.h"

namespace orvane {

Lifetime::Lifetime() : state_(std::make_shared<State>()) {}

Lifetime::~Lifetime() {
  end();
}

LifetimeToken Lifetime::token() const {
  return LifetimeToken(state_);
}

void Lifetime::end() {
  // A callback may destroy this object; the state stays until the loop is done.
  auto state = state_;
  if (!state->alive) return;
  state->alive = false;
  // One at a time, so that a callback withdrawing a later one takes effect.
  while (!state->onEnd.empty()) {
    auto first = state->onEnd.begin();
    auto callback = std::move(first->second);
    state->onEnd.erase(first);
    callback();
  }
}

std::uint64_t LifetimeToken::onEnd(std::function<void()> callback) const {
  if (!alive()) {
    callback();
    return 0;
  }
  auto id = state_->nextId++;
  state_->onEnd.emplace(id, std::move(callback));
  return id;
}

void LifetimeToken::removeOnEnd(std::uint64_t id) const {
  if (state_) state_->onEnd.erase(id);
}

}  // namespace orvane
