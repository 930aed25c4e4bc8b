#include "core/ui/window_actions.h"

#include <giomm/simpleactiongroup.h>
#include <gtk/gtk.h>

#include <utility>

namespace orvane {

namespace {

// The window actions; `parameter` is a GVariant type string, or null for none.
struct ActionEntry {
  const char* name;
  const char* parameter;
};

constexpr ActionEntry kActions[] = {
    {windowActions::kSection, "i"},          {windowActions::kSearch, nullptr},
    {windowActions::kBack, nullptr},         {windowActions::kRefresh, nullptr},
    {windowActions::kTextLarger, nullptr},   {windowActions::kTextSmaller, nullptr},
    {windowActions::kTextReset, nullptr},    {windowActions::kSave, nullptr},
    {windowActions::kOpenOriginal, nullptr}, {windowActions::kScroll, "i"},
};

// The application's accelerators of each detailed action (a null-terminated list).
struct Shortcut {
  const char* detailedAction;
  const char* accels[4];
};

constexpr Shortcut kShortcuts[] = {
    {"win.section(0)", {"<Primary>1", nullptr}},
    {"win.section(1)", {"<Primary>2", nullptr}},
    {"win.section(2)", {"<Primary>3", nullptr}},
    {"win.section(3)", {"<Primary>4", nullptr}},
    {"win.section(4)", {"<Primary>5", nullptr}},
    {"win.search", {"<Primary>f", nullptr}},
    {"win.back", {"<Alt>Left", "<Primary>w", nullptr}},
    {"win.refresh", {"F5", "<Primary>r", nullptr}},
    {"win.text-larger", {"<Primary>plus", "<Primary>equal", "<Primary>KP_Add", nullptr}},
    {"win.text-smaller", {"<Primary>minus", "<Primary>KP_Subtract", nullptr}},
    {"win.text-reset", {"<Primary>0", nullptr}},
    {"win.save", {"<Primary>s", nullptr}},
    {"win.open-original", {"<Primary>o", nullptr}},
    {"win.scroll(1)", {"space", "Page_Down", nullptr}},
    {"win.scroll(-1)", {"Page_Up", nullptr}},
};

// The key the "win" group is kept under on a window that is no GtkApplicationWindow.
constexpr const char* kGroupKey = "orvane-window-actions";

// Escape reaches the window's own handlers only when the focused widget and its parents
// did not take it.
gboolean onUnhandledKey(GtkWidget*, GdkEventKey* event, gpointer group) {
  if (event->keyval != GDK_KEY_Escape ||
      (event->state & gtk_accelerator_get_default_mod_mask()) != 0) {
    return FALSE;
  }
  auto* actions = G_ACTION_GROUP(group);
  if (!g_action_group_get_action_enabled(actions, windowActions::kBack)) return FALSE;
  g_action_group_activate_action(actions, windowActions::kBack, nullptr);
  return TRUE;
}

bool hasAccelerators(GtkApplication* application, const Shortcut& shortcut) {
  g_auto(GStrv) current =
      gtk_application_get_accels_for_action(application, shortcut.detailedAction);
  guint count = 0;
  while (shortcut.accels[count] != nullptr) ++count;
  if (g_strv_length(current) != count) return false;
  for (guint i = 0; i < count; ++i) {
    if (g_strcmp0(current[i], shortcut.accels[i]) != 0) return false;
  }
  return true;
}

// Sets the application's accelerators once. A window learns of new accelerators only in an
// idle callback, which a busy main loop can hold back for a long time and which would drop the
// first shortcut typed meanwhile: every window is told at once instead.
void setAccelerators(GtkApplication* application) {
  bool changed = false;
  for (const Shortcut& shortcut : kShortcuts) {
    if (hasAccelerators(application, shortcut)) continue;
    gtk_application_set_accels_for_action(application, shortcut.detailedAction, shortcut.accels);
    changed = true;
  }
  if (!changed) return;
  for (GList* window = gtk_application_get_windows(application); window != nullptr;
       window = window->next) {
    g_signal_emit_by_name(window->data, "keys-changed");
  }
}

GActionMap* installActions(GtkWindow* window) {
  GActionMap* map = nullptr;
  if (GTK_IS_APPLICATION_WINDOW(window)) {
    map = G_ACTION_MAP(window);
  } else {
    map = G_ACTION_MAP(g_simple_action_group_new());
    gtk_widget_insert_action_group(GTK_WIDGET(window), "win", G_ACTION_GROUP(map));
    g_object_set_data_full(G_OBJECT(window), kGroupKey, map, g_object_unref);
  }
  for (const ActionEntry& entry : kActions) {
    g_autoptr(GVariantType) parameter =
        entry.parameter != nullptr ? g_variant_type_new(entry.parameter) : nullptr;
    g_autoptr(GSimpleAction) action = g_simple_action_new(entry.name, parameter);
    g_simple_action_set_enabled(action, FALSE);
    g_action_map_add_action(map, G_ACTION(action));
  }
  g_signal_connect_object(window, "key-press-event", G_CALLBACK(onUnhandledKey), map,
                          G_CONNECT_AFTER);
  if (GtkApplication* application = gtk_window_get_application(window)) {
    setAccelerators(application);
  }
  return map;
}

GActionMap* actionsOf(GtkWindow* window) {
  GActionMap* map = GTK_IS_APPLICATION_WINDOW(window)
                        ? G_ACTION_MAP(window)
                        : static_cast<GActionMap*>(g_object_get_data(G_OBJECT(window), kGroupKey));
  if (map != nullptr && g_action_map_lookup_action(map, windowActions::kBack) != nullptr) {
    return map;
  }
  return installActions(window);
}

}  // namespace

Glib::RefPtr<Gio::SimpleAction> windowActions::find(Gtk::Window& window, const std::string& name) {
  GAction* action = g_action_map_lookup_action(actionsOf(window.gobj()), name.c_str());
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
