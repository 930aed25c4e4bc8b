/*
 * Tracks whether the desktop prefers dark colours. A local fallback, the GSettings key or GTK's
 * own settings, gives a value at once; a coroutine then asks the desktop portal over D-Bus, and
 * after its first usable answer the portal alone decides. The monitor and its coroutines share one
 * state object, which the D-Bus subscription refers to only weakly, so late results can arrive
 * after the monitor has gone and be dropped on its `alive` flag. Value changes after setup pass
 * through update(), and settle() releases those waiting for the first answer.
 */
#include "core/ui/color_scheme_monitor.h"

#include <gio/gio.h>
#include <giomm/settings.h>
#include <glibmm/main.h>
#include <gtkmm/settings.h>

#include <coroutine>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/main_loop.h"
#include "core/async/spawn.h"
#include "core/ui/theme.h"
#include "core/utils/diagnostics.h"
#include "core/utils/unhandled_failures.h"

namespace orvane {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
constexpr const char* kInterfaceSchema = "org.gnome.desktop.interface";
// A portal that is being started by the bus may take a while; its answer still counts
// when it comes after the root stopped waiting for it.
constexpr int kPortalCallTimeoutMs = 10000;
// ReadOne first; portals older than it answer only the wrapped Read.
constexpr const char* kReadMethods[] = {"ReadOne", "Read"};

using Source = ColorSchemeMonitor::Source;

// One coroutine waiting for the first answer, resumed by the answer or by its timer.
struct Waiter {
  std::coroutine_handle<> handle;
  sigc::connection timer;
  bool finished = false;

  // The answer and the timer both end up here, and whichever comes first wins. The flag matters
  // because resuming the same coroutine handle twice is undefined behaviour.
  void finish() {
    if (finished) return;
    finished = true;
    timer.disconnect();
    resumeOnMainLoop(handle);
  }
};

}  // namespace

namespace detail {

// Outlives the monitor while a coroutine still holds it. `alive` turns false when the monitor is
// destroyed, and code that continues after a wait must look at it before acting.
struct ColorSchemeState {
  bool alive = true;
  bool dark = false;
  bool settled = false;
  Source source = Source::Gtk;
  sigc::signal<void(bool)> changed;

  GCancellable* cancellable = g_cancellable_new();
  // Owned once followPortal stores it; released in the destructor.
  GDBusConnection* bus = nullptr;
  guint subscription = 0;

  Glib::RefPtr<Gio::Settings> interfaceSettings;
  Glib::RefPtr<Gtk::Settings> gtkSettings;
  std::vector<sigc::connection> fallbackConnections;

  std::vector<std::shared_ptr<Waiter>> waiters;

  ColorSchemeState() = default;
  ColorSchemeState(const ColorSchemeState&) = delete;
  ColorSchemeState& operator=(const ColorSchemeState&) = delete;
  ~ColorSchemeState() {
    g_object_unref(cancellable);
    if (bus != nullptr) g_object_unref(bus);
  }

  // The value is stored before the signal goes out, so a handler that reads prefersDark() sees the
  // new one. An unchanged value emits nothing.
  void update(bool value) {
    if (value == dark) return;
    dark = value;
    if (alive) changed.emit(value);
  }

  void settle() {
    settled = true;
    // The list is emptied before the loop, so a waiter added meanwhile cannot disturb the
    // iteration. Waiters whose timer fired earlier are still in it, and finish() does nothing for
    // them.
    for (auto& waiter : std::exchange(waiters, {})) waiter->finish();
  }

  // The GSettings key when it states a preference, else GTK's settings.
  std::pair<bool, Source> fallback() const {
    // Any other value, such as "default", states no preference and falls through to GTK's
    // settings.
    if (interfaceSettings) {
      Glib::ustring scheme = interfaceSettings->get_string(kColorSchemeKey);
      if (scheme == "prefer-dark") return {true, Source::GSettings};
      if (scheme == "prefer-light") return {false, Source::GSettings};
    }
    bool dark = false;
    if (gtkSettings) {
      dark = desktopPrefersDarkTheme(gtkSettings) ||
             gtkThemeNameIsDark(gtkSettings->property_gtk_theme_name().get_value());
    }
    return {dark, Source::Gtk};
  }

  void followFallback() {
    // Once the portal has answered, later changes of the local settings no longer count.
    if (source == Source::Portal) return;
    auto [value, from] = fallback();
    source = from;
    update(value);
  }

  void portalAnswered(bool value) {
    // Set before update(), so that handlers of the change already see the portal as the source.
    source = Source::Portal;
    update(value);
  }
};

}  // namespace detail

namespace {

using State = detail::ColorSchemeState;

// Gio::Settings::create aborts the program when the schema is not installed, and so does reading a
// key it lacks. Both are therefore looked up first, and without them only GTK's settings are used.
void setUpFallback(State& state) {
  GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
  GSettingsSchema* schema = schemas != nullptr
                                ? g_settings_schema_source_lookup(schemas, kInterfaceSchema, TRUE)
                                : nullptr;
  bool usable = schema != nullptr && g_settings_schema_has_key(schema, kColorSchemeKey);
  if (schema != nullptr) g_settings_schema_unref(schema);

  // The handlers hold a plain pointer, since an owning one would let the state keep itself alive
  // through its own settings. This relies on the monitor's destructor disconnecting them.
  State* raw = &state;
  if (usable) {
    state.interfaceSettings = Gio::Settings::create(kInterfaceSchema);
    state.fallbackConnections.push_back(
        state.interfaceSettings->signal_changed(kColorSchemeKey)
            .connect([raw](const Glib::ustring&) { raw->followFallback(); }));
  }
  state.gtkSettings = Gtk::Settings::get_default();
  if (state.gtkSettings) {
    state.fallbackConnections.push_back(
        state.gtkSettings->property_gtk_theme_name().signal_changed().connect(
            [raw] { raw->followFallback(); }));
  }
  // Read after connecting, because GSettings reports changes of a key only once it has been read
  // with a handler in place. The fields are set directly, as nobody can be listening yet.
  auto [value, from] = state.fallback();
  state.dark = value;
  state.source = from;
}

// The portal's value, unwrapped from as many variants as it comes in ("Read" adds one).
std::optional<std::uint32_t> colorSchemeValue(GVariant* value) {
  // Takes a reference of its own, so that each layer can be released alike while the caller's
  // value stays untouched. A uint32 1 inside two variants takes two rounds and gives 1.
  GVariant* current = g_variant_ref(value);
  while (g_variant_is_of_type(current, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(current);
    g_variant_unref(current);
    current = inner;
  }
  std::optional<std::uint32_t> result;
  if (g_variant_is_of_type(current, G_VARIANT_TYPE_UINT32)) {
    result = g_variant_get_uint32(current);
  } else if (g_variant_is_of_type(current, G_VARIANT_TYPE_INT32)) {
    // A negative number becomes 0 instead of wrapping round to a huge unsigned value. Other types
    // leave the result empty.
    result = static_cast<std::uint32_t>(std::max(0, g_variant_get_int32(current)));
  }
  g_variant_unref(current);
  return result;
}

// Only 1 asks for dark; the portal's "no preference" (0) and "prefer light" (2) both give false.
bool meansDark(std::uint32_t colorScheme) {
  return colorScheme == 1;
}

void onSettingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant* parameters, gpointer data) {
  // The subscription owns a weak reference, so a signal delivered after the state has gone fails
  // to lock and is ignored.
  auto state = static_cast<std::weak_ptr<State>*>(data)->lock();
  if (!state || !state->alive) return;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* nameSpace = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  // The "&s" strings point into `parameters` and must not be freed; only `value` is a new
  // reference, released at the end. The type test above is needed because g_variant_get requires a
  // matching format.
  g_variant_get(parameters, "(&s&sv)", &nameSpace, &key, &value);
  if (g_strcmp0(nameSpace, kAppearance) == 0 && g_strcmp0(key, kColorSchemeKey) == 0) {
    if (auto scheme = colorSchemeValue(value)) state->portalAnswered(meansDark(*scheme));
  }
  g_variant_unref(value);
}

// GDBus calls this when it drops the subscription, which frees the weak pointer allocated when
// subscribing.
void deleteStateReference(gpointer data) {
  delete static_cast<std::weak_ptr<State>*>(data);
}

// The error's message; frees the error.
std::string messageOf(GError* error) {
  std::string message = error != nullptr && error->message != nullptr ? error->message : "";
  if (error != nullptr) g_error_free(error);
  return message;
}

// Takes the shared pointer by value, so the coroutine frame keeps the state alive across its
// waits. After each wait the result is collected first and `alive` tested next, so that a reply or
// error arriving too late is still released.
Task<void> followPortal(std::shared_ptr<State> state) {
  GCancellable* cancellable = state->cancellable;
  AsyncResult connected = co_await gioCall([cancellable](GAsyncReadyCallback done, gpointer data) {
    g_bus_get(G_BUS_TYPE_SESSION, cancellable, done, data);
  });
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(connected.get(), &error);
  if (!state->alive) {
    if (bus != nullptr) g_object_unref(bus);
    g_clear_error(&error);
    co_return;
  }
  // Without a session bus the fallback value stands, and settling now spares the waiters their
  // full time limit.
  if (bus == nullptr) {
    debugPrint(kThemeComponent, "nessun bus di sessione (" + messageOf(error) + ")");
    state->settle();
    co_return;
  }
  state->bus = bus;
  // Subscribed before the first read, so that no change falls between the two.
  state->subscription = g_dbus_connection_signal_subscribe(
      bus, kPortalName, kSettingsInterface, "SettingChanged", kPortalPath, kAppearance,
      G_DBUS_SIGNAL_FLAGS_NONE, guardedCallback<&onSettingChanged>, new std::weak_ptr<State>(state),
      &deleteStateReference);

  // Goes round again only when the method is unknown: an older portal rejects "ReadOne" and is
  // then asked with "Read". Any reply, even one that cannot be read, and any other error end the
  // loop.
  for (const char* method : kReadMethods) {
    AsyncResult replied = co_await gioCall([&](GAsyncReadyCallback done, gpointer data) {
      g_dbus_connection_call(bus, kPortalName, kPortalPath, kSettingsInterface, method,
                             g_variant_new("(ss)", kAppearance, kColorSchemeKey),
                             G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kPortalCallTimeoutMs,
                             cancellable, done, data);
    });
    GError* callError = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(bus, replied.get(), &callError);
    if (!state->alive) {
      if (reply != nullptr) g_variant_unref(reply);
      g_clear_error(&callError);
      co_return;
    }
    if (reply != nullptr) {
      GVariant* value = g_variant_get_child_value(reply, 0);
      std::optional<std::uint32_t> scheme = colorSchemeValue(value);
      g_variant_unref(value);
      g_variant_unref(reply);
      if (scheme) {
        state->portalAnswered(meansDark(*scheme));
      } else {
        debugPrint(kThemeComponent, "risposta del portale non riconosciuta");
      }
      break;
    }
    // Tested before messageOf(), which frees the error.
    bool olderPortal = g_error_matches(callError, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    std::string problem = messageOf(callError);
    if (!olderPortal) {
      debugPrint(kThemeComponent, "portale non disponibile (" + problem + ")");
      break;
    }
  }
  // Reached with or without a usable answer; if both methods are unknown, the fallback value stays
  // in force.
  state->settle();
}

// Has a constructor on purpose: g++ 12 destroys an awaiter twice when it is built by
// aggregate initialisation inside the co_await expression itself.
struct FirstAnswerAwaiter {
  FirstAnswerAwaiter(std::shared_ptr<State> waitedState, std::chrono::milliseconds waitLimit)
      : state(std::move(waitedState)), limit(waitLimit) {}

  std::shared_ptr<State> state;
  std::chrono::milliseconds limit;

  // Does not suspend when the answer is in, the monitor has gone or the limit is zero or less; the
  // caller then gets the present value at once.
  bool await_ready() const noexcept {
    return state->settled || !state->alive || limit.count() <= 0;
  }
  void await_suspend(std::coroutine_handle<> handle) {
    auto waiter = std::make_shared<Waiter>();
    waiter->handle = handle;
    // The timer's slot and the state's list share the waiter, so it stays valid whichever of them
    // lets go first.
    waiter->timer = Glib::signal_timeout().connect(
        [waiter] {
          waiter->timer = {};  // this source ends with this call
          waiter->finish();
          return false;
        },
        static_cast<unsigned>(limit.count()));
    state->waiters.push_back(std::move(waiter));
  }
  void await_resume() const noexcept {}
};

// Returns whatever value holds when the wait ends. With a limit of 200 ms and a portal answering
// after 300, the caller gets the fallback value, and the changed signal follows if the portal
// disagrees.
Task<bool> waitForFirstAnswer(std::shared_ptr<State> state, std::chrono::milliseconds limit) {
  co_await FirstAnswerAwaiter(state, limit);
  co_return state->dark;
}

}  // namespace

ColorSchemeMonitor::ColorSchemeMonitor() : state_(std::make_shared<State>()) {
  // Comes first, so that prefersDark() has a value before the portal is asked.
  setUpFallback(*state_);
  spawn(followPortal(state_));
}

ColorSchemeMonitor::~ColorSchemeMonitor() {
  // Cleared before anything else, so that whatever the following steps set off finds the monitor
  // gone. Cancelling makes a pending D-Bus call end early, and followPortal then stops at its next
  // check.
  state_->alive = false;
  g_cancellable_cancel(state_->cancellable);
  if (state_->bus != nullptr && state_->subscription != 0) {
    g_dbus_connection_signal_unsubscribe(state_->bus, state_->subscription);
    state_->subscription = 0;
  }
  for (auto& connection : state_->fallbackConnections) connection.disconnect();
  state_->fallbackConnections.clear();
  state_->changed.clear();
  // Releases the coroutines still waiting in initialPreference(); they return the last known
  // value.
  state_->settle();
}

bool ColorSchemeMonitor::prefersDark() const {
  return state_->dark;
}

ColorSchemeMonitor::Source ColorSchemeMonitor::source() const {
  return state_->source;
}

bool ColorSchemeMonitor::settled() const {
  return state_->settled;
}

sigc::signal<void(bool)>& ColorSchemeMonitor::signalChanged() {
  return state_->changed;
}

Task<bool> ColorSchemeMonitor::initialPreference(std::chrono::milliseconds limit) {
  return waitForFirstAnswer(state_, limit);
}

// Only the end of the name counts, in any case: "Adwaita-dark" has 12 characters, so its last 5
// are compared from position 7 and match. The size test keeps a shorter name such as "dark" from
// making that subtraction wrap.
bool gtkThemeNameIsDark(const Glib::ustring& themeName) {
  std::string name = themeName.lowercase();
  auto endsWith = [&name](std::string_view suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return endsWith("-dark") || endsWith(":dark");
}

}  // namespace orvane
