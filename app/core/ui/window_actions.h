// The keyboard actions of the application window, all declared in one table in
// window_actions.cc with their accelerators:
//   win.section(n)  Ctrl+1 … Ctrl+5   chooses home section n
//   win.search      Ctrl+F            opens the search
//   win.back        Alt+Left, Ctrl+W, Escape  goes back from a pushed screen
//   win.refresh     F5, Ctrl+R        reloads what the screen shows
// The reader's, while an article is shown:
//   win.text-larger   Ctrl+plus, Ctrl+equal, Ctrl+KP_Add   bigger reading text
//   win.text-smaller  Ctrl+minus, Ctrl+KP_Subtract         smaller reading text
//   win.text-reset    Ctrl+0                               the default size
//   win.save          Ctrl+S                               saves or removes the article
//   win.open-original Ctrl+O                               opens the article's own page
//   win.scroll(n)     Space, Page Down (1); Page Up (-1)   scrolls by a page
// The accelerators are the application's (gtk_application_set_accels_for_action), so
// they work wherever the focus is. Escape is the exception: it goes back only when the
// focused widget and its parents left it unhandled, so an entry or a pop-over that gives
// Escape its own meaning keeps it.
//
// Every action starts disabled. The widget that performs it binds a handler with
// ActionBinding and enables it while it can act (the home shell while it is shown, the
// router host while there is a screen to go back to); a disabled action leaves its keys
// to the focused widget.
#pragma once

#include <giomm/simpleaction.h>
#include <gtkmm/window.h>

#include <string>

namespace orvane {

namespace windowActions {

inline constexpr const char* kSection = "section";  // parameter: the section's index
inline constexpr const char* kSearch = "search";
inline constexpr const char* kBack = "back";
inline constexpr const char* kRefresh = "refresh";
inline constexpr const char* kTextLarger = "text-larger";
inline constexpr const char* kTextSmaller = "text-smaller";
inline constexpr const char* kTextReset = "text-reset";
inline constexpr const char* kSave = "save";
inline constexpr const char* kOpenOriginal = "open-original";
inline constexpr const char* kScroll = "scroll";  // parameter: pages down (negative: up)

// The action `name` of `window`'s "win" group; the group and the accelerators are set up
// on first use. Null for a name that is not in the table.
Glib::RefPtr<Gio::SimpleAction> find(Gtk::Window& window, const std::string& name);

}  // namespace windowActions

// Runs a handler when a window action is activated, for as long as the binding lives,
// and decides whether the action is enabled meanwhile (it starts disabled). Of two
// bindings of one action, the later one decides.
class ActionBinding {
 public:
  using Handler = sigc::slot<void(const Glib::VariantBase&)>;

  ActionBinding() = default;
  ActionBinding(Gtk::Window& window, const std::string& name, Handler handler);
  ~ActionBinding();
  ActionBinding(const ActionBinding&) = delete;
  ActionBinding& operator=(const ActionBinding&) = delete;
  ActionBinding(ActionBinding&& other) noexcept;
  ActionBinding& operator=(ActionBinding&& other) noexcept;

  void setEnabled(bool enabled);

 private:
  void connect();
  void release();

  Glib::RefPtr<Gio::SimpleAction> action_;
  Handler handler_;
  sigc::connection activated_;
};

}  // namespace orvane
