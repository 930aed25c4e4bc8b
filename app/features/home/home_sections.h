// The five sections of the home shell, in order: what the navigation shows for each and
// the one factory per section that builds its screen. A factory is called once, when its
// section is first shown; the screen it builds stays alive, hidden while another section
// is shown, for as long as the shell.
#pragma once

#include <gtkmm.h>

#include <array>
#include <functional>
#include <memory>

#include "core/ui/icons.h"

namespace orvane {

class RefreshableList;
class ServiceContainer;

struct HomeSectionInfo {
  const char* label;         // the navigation label and the top bar's title
  const char* icon;          // symbolic icon name
  const char* selectedIcon;  // while the section is shown
  const char* key;           // identity key of its navigation item
};

inline constexpr int kHomeSectionCount = 5;
inline constexpr int kFeedSection = 0;

inline constexpr std::array<HomeSectionInfo, kHomeSectionCount> kHomeSections{{
    {"Per te", icons::kHome, icons::kHomeFilled, "home_nav_feed"},
    {"Argomenti", icons::kTopics, icons::kTopicsFilled, "home_nav_topics"},
    {"Salvati", icons::kBookmark, icons::kBookmarkFilled, "home_nav_saved"},
    {"Fonti", icons::kSources, icons::kSourcesFilled, "home_nav_sources"},
    {"Impostazioni", icons::kSettings, icons::kSettingsFilled, "home_nav_settings"},
}};

// A section's screen and what the shell may ask of it.
struct HomeSectionView {
  std::unique_ptr<Gtk::Widget> widget;
  // Brings the screen back to its top; empty when the section has no such gesture.
  std::function<void()> scrollToTop;
  // The list the top bar's refresh button refreshes; null when the section has none there.
  RefreshableList* refreshable = nullptr;
};

using HomeSectionFactory = std::function<HomeSectionView(ServiceContainer&)>;
using HomeSectionFactories = std::array<HomeSectionFactory, kHomeSectionCount>;

HomeSectionView makeFeedSection(ServiceContainer& services);
HomeSectionView makeTopicsSection(ServiceContainer& services);
HomeSectionView makeSavedSection(ServiceContainer& services);
HomeSectionView makeSourcesSection(ServiceContainer& services);
HomeSectionView makeSettingsSection(ServiceContainer& services);

// The five factories above, in section order.
HomeSectionFactories homeSectionFactories();

}  // namespace orvane
