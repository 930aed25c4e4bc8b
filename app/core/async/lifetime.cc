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
  if (!state_->alive) return;
  state_->alive = false;
  auto callbacks = std::move(state_->onEnd);
  state_->onEnd.clear();
  for (auto& [id, callback] : callbacks) callback();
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
