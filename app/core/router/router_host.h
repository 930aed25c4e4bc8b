// Shows the router's stack: one widget per entry, kept while the entry stays on the
// stack (so a screen below keeps its state while another is pushed), the top one
// visible. It performs the window action win.back (Alt+Left, Escape) while there is a
// screen to go back to. Going back gives the keyboard focus back to the widget that had
// it when the screen below was covered (the card that opened an article), so reading
// from the keyboard goes on where it left off.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/router/screen_registry.h"
#include "core/ui/window_actions.h"

namespace orvane {

class Router;
class ServiceContainer;

class RouterHost : public Gtk::Stack {
 public:
  RouterHost(ServiceContainer& services, ScreenRegistry screens);

  // The widget of the top entry.
  Gtk::Widget* currentScreen() const;

 protected:
  // A virtual override rather than a signal handler: it is not called while the host is
  // destroyed, when its members are gone.
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  // The widget that had the focus in a covered screen; forgotten when it goes.
  class FocusMemory {
   public:
    FocusMemory() = default;
    ~FocusMemory() { forget(); }
    FocusMemory(const FocusMemory&) = delete;
    FocusMemory& operator=(const FocusMemory&) = delete;

    void remember(Gtk::Widget* widget);
    void forget();
    Gtk::Widget* widget() const;

   private:
    GtkWidget* widget_ = nullptr;  // cleared by GObject when the widget is finalised
  };

  struct Shown {
    std::uint64_t id;
    std::unique_ptr<Gtk::Widget> screen;
    std::unique_ptr<FocusMemory> focus = std::make_unique<FocusMemory>();
  };

  void sync();
  Shown* top();

  ServiceContainer& services_;
  Router& router_;
  ScreenRegistry screens_;
  std::vector<Shown> screensShown_;
  ActionBinding backAction_;
};

}  // namespace orvane
