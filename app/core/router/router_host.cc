#include "core/router/router_host.h"

#include <algorithm>

#include "core/router/router.h"
#include "core/service_container.h"

namespace orvane {

RouterHost::RouterHost(ServiceContainer& services, ScreenRegistry screens)
    : services_(services), router_(services.get<Router>()), screens_(std::move(screens)) {
  set_name("router_host");
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  set_transition_duration(150);
  // A widget is trackable: the connection ends with it.
  router_.signalChanged().connect(sigc::mem_fun(*this, &RouterHost::sync));
  sync();
}

void RouterHost::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Stack::on_hierarchy_changed(previousToplevel);
  backAction_ = {};
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == nullptr) return;
  backAction_ = ActionBinding(*window, windowActions::kBack,
                              [this](const Glib::VariantBase&) { router_.back(); });
  backAction_.setEnabled(router_.canGoBack());
}

Gtk::Widget* RouterHost::currentScreen() const {
  return screensShown_.empty() ? nullptr : screensShown_.back().second.get();
}

void RouterHost::sync() {
  const auto& stack = router_.stack();
  // Screens of entries that left the stack go.
  std::erase_if(screensShown_, [&](auto& shown) {
    bool kept = std::any_of(stack.begin(), stack.end(),
                            [&](const Router::Entry& entry) { return entry.id == shown.first; });
    if (!kept) remove(*shown.second);
    return !kept;
  });
  // New entries get their screens, in stack order.
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i < screensShown_.size() && screensShown_[i].first == stack[i].id) continue;
    auto screen = screens_.build(services_, matchRoute(stack[i].location));
    add(*screen);
    screen->show();
    screensShown_.insert(screensShown_.begin() + static_cast<std::ptrdiff_t>(i),
                         {stack[i].id, std::move(screen)});
  }
  if (auto* top = currentScreen()) set_visible_child(*top);
  backAction_.setEnabled(router_.canGoBack());
}

}  // namespace orvane
