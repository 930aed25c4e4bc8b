#include "core/ui/icons.h"

#include <gtkmm/icontheme.h>

#include <algorithm>
#include <array>

#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

constexpr std::array kIconNames = {
    icons::kNewspaper,    icons::kTopics,   icons::kBookmark,   icons::kBookmarkFilled,
    icons::kSources,      icons::kSettings, icons::kSearch,     icons::kAccount,
    icons::kLogout,       icons::kBack,     icons::kVisibility, icons::kVisibilityOff,
    icons::kMail,         icons::kLock,     icons::kKey,        icons::kRefresh,
    icons::kOpenExternal, icons::kShare,    icons::kTranslate,  icons::kSummary,
    icons::kError,        icons::kOffline,  icons::kUpdate,     icons::kCheck,
    icons::kClose,        icons::kAdd,      icons::kEdit,       icons::kDelete,
    icons::kMore,
};

}  // namespace

std::span<const char* const> allIconNames() {
  return kIconNames;
}

void installIconSearchPath(const std::filesystem::path& iconsDir) {
  auto theme = Gtk::IconTheme::get_default();
  if (!theme) {
    debugPrint("Orvane", "icone: nessun tema di icone (manca lo schermo)");
    return;
  }
  std::string folder = iconsDir.lexically_normal().string();
  std::vector<Glib::ustring> path = theme->get_search_path();
  if (std::find(path.begin(), path.end(), folder) != path.end()) return;
  theme->append_search_path(folder);
}

}  // namespace orvane
