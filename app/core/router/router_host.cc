#include "core/router/router_host.h"

#include <algorithm>

#include "core/router/router.h"
#include "core/service_container.h"

namespace orvane {

RouterHost::RouterHost(ServiceContainer& services, ScreenRegistry screens)
    : services_(services), router_(services.get<Router>()), screens_(std::move(screens)) {
  set_name("router_host");
  // A screen pushed on top slides in as the one under it slides out: a cross-fade would
  // show the two through each other for a moment.
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT);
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

void RouterHost::FocusMemory::remember(Gtk::Widget* widget) {
  forget();
  if (widget == nullptr) return;
  widget_ = widget->gobj();
  g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
}

void RouterHost::FocusMemory::forget() {
  if (widget_ == nullptr) return;
  g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  widget_ = nullptr;
}

Gtk::Widget* RouterHost::FocusMemory::widget() const {
  return widget_ == nullptr ? nullptr : Glib::wrap(widget_);
}

Gtk::Widget* RouterHost::currentScreen() const {
  return screensShown_.empty() ? nullptr : screensShown_.back().screen.get();
}

RouterHost::Shown* RouterHost::top() {
  return screensShown_.empty() ? nullptr : &screensShown_.back();
}

void RouterHost::sync() {
  const auto& stack = router_.stack();
  const std::uint64_t shownBefore = top() != nullptr ? top()->id : 0;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focused = window != nullptr ? window->get_focus() : nullptr;
  // Screens of entries that left the stack go.
  std::erase_if(screensShown_, [&](Shown& shown) {
    bool kept = std::any_of(stack.begin(), stack.end(),
                            [&](const Router::Entry& entry) { return entry.id == shown.id; });
    if (!kept) remove(*shown.screen);
    return !kept;
  });
  // New entries get their screens, in stack order.
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i < screensShown_.size() && screensShown_[i].id == stack[i].id) continue;
    auto screen = screens_.build(services_, stack[i].location);
    add(*screen);
    screen->show();
    screensShown_.insert(screensShown_.begin() + static_cast<std::ptrdiff_t>(i),
                         Shown{stack[i].id, std::move(screen)});
  }
  for (Shown& shown : screensShown_) {
    // The screen that was on top is now covered: it keeps its focused widget.
    if (shown.id == shownBefore && &shown != top() && focused != nullptr &&
        focused->is_ancestor(*shown.screen)) {
      shown.focus->remember(focused);
    }
  }
  if (Shown* shown = top()) {
    set_visible_child(*shown->screen);
    // Uncovered again: the focus goes back where it was.
    if (shown->id != shownBefore) {
      Gtk::Widget* remembered = shown->focus->widget();
      if (remembered != nullptr && remembered->is_ancestor(*shown->screen) &&
          remembered->get_can_focus()) {
        remembered->grab_focus();
      }
      shown->focus->forget();
    }
  }
  backAction_.setEnabled(router_.canGoBack());
}

}  // namespace orvane
