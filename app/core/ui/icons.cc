/*
 * Lists the application's icon names and makes the icons findable by name through GTK's default
 * theme. Installing registers the resource, adds its icon folder to the theme's search path, then
 * leaves a mark on the theme object. That mark is the state which later calls check, so there is
 * no static flag here.
 */
#include "core/ui/icons.h"

#include <gtkmm/icontheme.h>

#include <array>
#include <string>

#include "core/ui/app_resources.h"
#include "core/utils/diagnostics.h"

namespace orvane {

// The name that begins this component's diagnostic lines.
constexpr std::string_view kIconsComponent = "Icons";

namespace {

// Filled by hand: a constant added to icons.h stays out of allIconNames() until it is listed here
// too.
constexpr std::array kIconNames = {
    icons::kHome,
    icons::kHomeFilled,
    icons::kTopics,
    icons::kTopicsFilled,
    icons::kBookmark,
    icons::kBookmarkFilled,
    icons::kSources,
    icons::kSourcesFilled,
    icons::kSettings,
    icons::kSettingsFilled,
    icons::kSearch,
    icons::kAccount,
    icons::kLogout,
    icons::kBack,
    icons::kVisibility,
    icons::kVisibilityOff,
    icons::kAtSign,
    icons::kLock,
    icons::kTicket,
    icons::kRefresh,
    icons::kOpenExternal,
    icons::kShare,
    icons::kTranslate,
    icons::kSummary,
    icons::kError,
    icons::kOffline,
    icons::kUpdate,
    icons::kCheck,
    icons::kClose,
    icons::kAdd,
    icons::kEdit,
    icons::kDelete,
    icons::kMore,
    icons::kImageOff,
    icons::kRss,
    icons::kForum,
    icons::kGlobe,
    icons::kVideo,
    icons::kBolt,
    icons::kNewspaper,
    icons::kLayers,
    icons::kSearchOff,
    icons::kInfo,
    icons::kBookmarkRemove,
    // The reader's.
    icons::kArticle,
    icons::kBookmarkAdd,
    icons::kTextSmaller,
    icons::kTextLarger,
    icons::kTag,
    icons::kInsights,
    // The morning briefing's.
    icons::kSun,
    icons::kSunFilled,
    icons::kHistory,
    icons::kSparkle,
    // The sources'.
    icons::kLink,
    icons::kFilterOff,
    icons::kSwap,
    // The settings'.
    icons::kClock,
    icons::kPrivacy,
    icons::kChevron,
};

}  // namespace

std::span<const char* const> allIconNames() {
  return kIconNames;
}

void installIcons() {
  auto theme = Gtk::IconTheme::get_default();
  // Returns before the mark is set, so a later call can still install once a screen exists.
  if (!theme) {
    debugPrint(kIconsComponent, "nessun tema di icone (manca lo schermo)");
    return;
  }
  // Marked on the theme object, which lives as long as its screen.
  constexpr const char* kInstalledKey = "orvane-icons-installed";
  // Without this check each call would add the same path to the theme again.
  if (theme->get_data(kInstalledKey) != nullptr) return;
  registerAppResources();
  theme->add_resource_path(appResourcePath("icons"));
  // Just has to be non-null, since the check above compares with nullptr.
  theme->set_data(kInstalledKey, GINT_TO_POINTER(1));
}

}  // namespace orvane
