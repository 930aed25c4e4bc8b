// HolderWatch<Holder>: follows a shared holder that may be discarded and replaced by a
// new one (loading). onChange runs after every change of the holder, and after a discard
// put a new holder in place of the followed one; a discard of another holder is ignored.
#pragma once

#include <sigc++/sigc++.h>

#include <functional>
#include <utility>

namespace orvane {

template <typename Holder>
class HolderWatch : public sigc::trackable {
 public:
  // `find` gives the current holder, creating it when it is gone; `discarded` is the
  // front's signal, emitted once a discarded holder is destroyed.
  HolderWatch(sigc::signal<void()>& discarded, std::function<Holder&()> find,
              std::function<void()> onChange)
      : find_(std::move(find)), onChange_(std::move(onChange)) {
    discarded.connect(sigc::mem_fun(*this, &HolderWatch::onDiscarded));
    follow();
  }
  ~HolderWatch() { changed_.disconnect(); }
  HolderWatch(const HolderWatch&) = delete;
  HolderWatch& operator=(const HolderWatch&) = delete;

  const auto& value() const { return holder_->value(); }

 private:
  void follow() {
    holder_ = &find_();
    changed_ = holder_->signalChanged().connect([this] { onChange_(); });
  }
  void onDiscarded() {
    // Still connected: the followed holder lives, another one went.
    if (changed_.connected()) return;
    follow();
    onChange_();
  }

  std::function<Holder&()> find_;
  std::function<void()> onChange_;
  Holder* holder_ = nullptr;
  sigc::connection changed_;
};

}  // namespace orvane
