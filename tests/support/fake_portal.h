// A stand-in for the desktop portal's Settings interface on the private session bus,
// served from the test process itself, for tests that follow the desktop's light or dark
// preference.
#pragma once

#include <gio/gio.h>

#include <cstdint>

#include "support/test_session.h"

namespace orvane::testing {

inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
inline constexpr const char* kAppearance = "org.freedesktop.appearance";

bool portalHasOwner();

// A call to the portal over the session bus connection the program listens on. Its
// reply comes after every signal the portal sent before it, and is handled after them:
// once it is in, the program has seen all of them.
bool roundTrip();

// Serves "color-scheme" of "org.freedesktop.appearance" (1 dark, 0 none, 2 light) through
// ReadOne, or only through the older Read when `hasReadOne` is false.
class FakePortal {
 public:
  FakePortal(std::uint32_t colorScheme, bool hasReadOne);
  ~FakePortal();
  FakePortal(const FakePortal&) = delete;
  FakePortal& operator=(const FakePortal&) = delete;

  bool waitUntilOwned();
  // Emits SettingChanged; a change of "color-scheme" is also what later reads answer.
  void announce(const char* nameSpace, const char* key, std::uint32_t value);

 private:
  static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer data);

  std::uint32_t colorScheme_;
  bool hasReadOne_;
  GDBusConnection* connection_ = nullptr;
  guint registration_ = 0;
  guint owner_ = 0;
  bool owned_ = false;
};

}  // namespace orvane::testing
