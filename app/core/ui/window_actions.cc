#include "core/ui/window_actions.h"

#include <giomm/simpleactiongroup.h>
#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "core/ui/shortcuts_window.h"
#include "core/utils/unhandled_failures.h"

namespace orvane {

namespace {

// What a window keeps of the table installed on it, under this key.
constexpr const char* kInstalledKey = "orvane-window-actions";

struct Installed {
  explicit Installed(const ActionTable& shortcuts) : table(shortcuts) {}
  ~Installed() {
    if (ownGroup != nullptr) g_object_unref(ownGroup);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  ActionTable table;
  GActionMap* map = nullptr;
  // The "win" group of a window that is no GtkApplicationWindow (which is its own group).
  GSimpleActionGroup* ownGroup = nullptr;
};

Installed* installedOn(GtkWindow* window) {
  return static_cast<Installed*>(g_object_get_data(G_OBJECT(window), kInstalledKey));
}

// A detailed action's name and its target (null for an action without a parameter).
struct Detailed {
  std::string name;
  GVariant* target = nullptr;  // owned
  explicit Detailed(const std::string& detailed) {
    gchar* parsedName = nullptr;
    if (g_action_parse_detailed_name(detailed.c_str(), &parsedName, &target, nullptr)) {
      name = parsedName;
      g_free(parsedName);
    }
  }
  ~Detailed() {
    if (target != nullptr) g_variant_unref(target);
  }
  Detailed(const Detailed&) = delete;
  Detailed& operator=(const Detailed&) = delete;
};

bool isKey(const std::string& accelerator, const GdkEventKey* event) {
  guint keyval = 0;
  GdkModifierType modifiers = GdkModifierType(0);
  gtk_accelerator_parse(accelerator.c_str(), &keyval, &modifiers);
  return keyval != 0 && gdk_keyval_to_lower(event->keyval) == gdk_keyval_to_lower(keyval) &&
         (event->state & gtk_accelerator_get_default_mod_mask()) == modifiers;
}

// The unhandled keys reach the window's own handlers only when the focused widget and its
// parents did not take them.
gboolean onUnhandledKey(GtkWidget* window, GdkEventKey* event, gpointer) {
  Installed* installed = installedOn(GTK_WINDOW(window));
  if (installed == nullptr) return FALSE;
  auto* actions = G_ACTION_GROUP(installed->map);
  for (const WindowShortcut& shortcut : installed->table.shortcuts()) {
    for (const std::string& key : shortcut.unhandledKeys) {
      if (!isKey(key, event)) continue;
      Detailed action(shortcut.action);
      if (!g_action_group_get_action_enabled(actions, action.name.c_str())) continue;
      g_action_group_activate_action(actions, action.name.c_str(), action.target);
      return TRUE;
    }
  }
  return FALSE;
}

void onShowShortcuts(GSimpleAction*, GVariant*, gpointer window) {
  if (Installed* installed = installedOn(GTK_WINDOW(window))) {
    showShortcutsWindow(*Glib::wrap(GTK_WINDOW(window)), installed->table);
  }
}

void addAction(GActionMap* map, const WindowShortcut& shortcut) {
  Detailed detailed(shortcut.action);
  if (detailed.name.empty() || g_action_map_lookup_action(map, detailed.name.c_str()) != nullptr) {
    return;
  }
  const GVariantType* parameter =
      detailed.target != nullptr ? g_variant_get_type(detailed.target) : nullptr;
  g_autoptr(GSimpleAction) action = g_simple_action_new(detailed.name.c_str(), parameter);
  g_simple_action_set_enabled(action, FALSE);
  g_action_map_add_action(map, G_ACTION(action));
}

bool hasAccelerators(GtkApplication* application, const std::string& detailed,
                     const std::vector<std::string>& accelerators) {
  g_auto(GStrv) current = gtk_application_get_accels_for_action(application, detailed.c_str());
  if (g_strv_length(current) != accelerators.size()) return false;
  for (guint i = 0; i < accelerators.size(); ++i) {
    if (accelerators[i] != current[i]) return false;
  }
  return true;
}

// Sets the application's accelerators once. A window learns of new accelerators only in an
// idle callback, which a busy main loop can hold back for a long time and which would drop the
// first shortcut typed meanwhile: every window is told at once instead.
// Of the enabled actions on one key GTK runs the one whose keys were set first: the table is
// set from its end, so that a feature's action takes a key from an app-wide one while enabled.
void setAccelerators(GtkApplication* application, const ActionTable& table) {
  bool changed = false;
  for (auto each = table.shortcuts().rbegin(); each != table.shortcuts().rend(); ++each) {
    const WindowShortcut& shortcut = *each;
    const std::string detailed = "win." + shortcut.action;
    if (hasAccelerators(application, detailed, shortcut.accelerators)) continue;
    std::vector<const char*> accels;
    for (const std::string& accel : shortcut.accelerators) accels.push_back(accel.c_str());
    accels.push_back(nullptr);
    gtk_application_set_accels_for_action(application, detailed.c_str(), accels.data());
    changed = true;
  }
  if (!changed) return;
  for (GList* window = gtk_application_get_windows(application); window != nullptr;
       window = window->next) {
    g_signal_emit_by_name(window->data, "keys-changed");
  }
}

}  // namespace

void windowActions::addAppWideActions(ActionTable& table) {
  table.add({.action = kRefresh,
             .accelerators = {"F5", "<Primary>r"},
             .title = "Aggiorna",
             .section = shortcutSections::kGeneral});
  table.add({.action = kShortcuts,
             .accelerators = {"<Primary>question", "F1"},
             .title = "Scorciatoie da tastiera",
             .section = shortcutSections::kGeneral});
  table.add({.action = kBack,
             .accelerators = {"<Alt>Left", "<Primary>w"},
             .title = "Torna indietro",
             .section = shortcutSections::kNavigation,
             .unhandledKeys = {"Escape"}});
}

void windowActions::install(Gtk::Window& window, const ActionTable& table) {
  GtkWindow* gtkWindow = window.gobj();
  if (installedOn(gtkWindow) != nullptr) return;
  auto* installed = new Installed(table);
  g_object_set_data_full(G_OBJECT(gtkWindow), kInstalledKey, installed,
                         [](gpointer data) { delete static_cast<Installed*>(data); });
  if (GTK_IS_APPLICATION_WINDOW(gtkWindow)) {
    installed->map = G_ACTION_MAP(gtkWindow);
  } else {
    installed->ownGroup = g_simple_action_group_new();
    installed->map = G_ACTION_MAP(installed->ownGroup);
    gtk_widget_insert_action_group(GTK_WIDGET(gtkWindow), "win",
                                   G_ACTION_GROUP(installed->ownGroup));
  }
  for (const WindowShortcut& shortcut : table.shortcuts()) addAction(installed->map, shortcut);
  if (auto* shortcuts = G_SIMPLE_ACTION(g_action_map_lookup_action(installed->map, kShortcuts))) {
    g_simple_action_set_enabled(shortcuts, TRUE);
    g_signal_connect_object(shortcuts, "activate", G_CALLBACK(guardedCallback<&onShowShortcuts>),
                            gtkWindow, GConnectFlags(0));
  }
  g_signal_connect_after(gtkWindow, "key-press-event", G_CALLBACK(guardedCallback<&onUnhandledKey>),
                         nullptr);
  if (GtkApplication* application = gtk_window_get_application(gtkWindow)) {
    setAccelerators(application, table);
  }
}

Glib::RefPtr<Gio::SimpleAction> windowActions::find(Gtk::Window& window, const std::string& name) {
  Installed* installed = installedOn(window.gobj());
  if (installed == nullptr) return {};
  GAction* action = g_action_map_lookup_action(installed->map, name.c_str());
  if (!G_IS_SIMPLE_ACTION(action)) return {};
  return Glib::wrap(G_SIMPLE_ACTION(action), true);
}

namespace {

// The binding that decides an action's enabled state: the latest one made, so that a
// screen going away after its successor bound the action leaves it as the successor set.
constexpr const char* kOwnerKey = "orvane-binding-owner";

bool owns(const Glib::RefPtr<Gio::SimpleAction>& action, const ActionBinding* binding) {
  return action && action->get_data(kOwnerKey) == binding;
}

}  // namespace

ActionBinding::ActionBinding(Gtk::Window& window, const std::string& name, Handler handler)
    : action_(windowActions::find(window, name)) {
  if (!action_) return;
  handler_ = std::move(handler);
  action_->set_data(kOwnerKey, this);
  action_->set_enabled(false);
  connect();
}

void ActionBinding::connect() {
  activated_ = action_->signal_activate().connect([this](const Glib::VariantBase& parameter) {
    if (owns(action_, this)) handler_(parameter);
  });
}

ActionBinding::~ActionBinding() {
  release();
}

ActionBinding::ActionBinding(ActionBinding&& other) noexcept {
  *this = std::move(other);
}

ActionBinding& ActionBinding::operator=(ActionBinding&& other) noexcept {
  if (this == &other) return *this;
  release();
  other.activated_.disconnect();
  if (!other.action_) return *this;
  if (owns(other.action_, &other)) other.action_->set_data(kOwnerKey, this);
  action_ = std::move(other.action_);
  handler_ = std::move(other.handler_);
  connect();
  return *this;
}

void ActionBinding::setEnabled(bool enabled) {
  if (owns(action_, this)) action_->set_enabled(enabled);
}

void ActionBinding::release() {
  activated_.disconnect();
  if (owns(action_, this)) {
    action_->set_enabled(false);
    action_->set_data(kOwnerKey, nullptr);
  }
  action_.reset();
}

}  // namespace orvane
