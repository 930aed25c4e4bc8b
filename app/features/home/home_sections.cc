/*
 * Builds each home section's screen and wraps it with what the shell may ask of it. The returned
 * view owns the screen, while its scroll closure and list pointer only refer to it, so neither may
 * be used after the widget is gone.
 */
#include "features/home/home_sections.h"

#include "features/feed/feed_screen.h"
#include "features/saved/saved_screen.h"
#include "features/settings/settings_screen.h"
#include "features/sources/sources_screen.h"
#include "features/topics/topics_screen.h"

namespace orvane {

HomeSectionView makeFeedSection(ServiceContainer& services) {
  auto screen = std::make_unique<FeedScreen>(services);
  // Taken before the move below empties the unique_ptr; the screen itself stays at the same
  // address.
  FeedScreen* shown = screen.get();
  return {std::move(screen), [shown] { shown->scrollToTop(); }, &shown->refreshableList()};
}

HomeSectionView makeTopicsSection(ServiceContainer& services) {
  auto screen = std::make_unique<TopicsScreen>(services);
  TopicsScreen* shown = screen.get();
  // The list pointer keeps its null default, which makes the shell hide its refresh button for
  // this section.
  return {std::move(screen), [shown] { shown->scrollToTop(); }};
}

HomeSectionView makeSavedSection(ServiceContainer& services) {
  auto screen = std::make_unique<SavedScreen>(services);
  SavedScreen* shown = screen.get();
  return {std::move(screen), [shown] { shown->scrollToTop(); }};
}

HomeSectionView makeSourcesSection(ServiceContainer& services) {
  auto screen = std::make_unique<SourcesScreen>(services);
  SourcesScreen* shown = screen.get();
  return {std::move(screen), [shown] { shown->scrollToTop(); }};
}

HomeSectionView makeSettingsSection(ServiceContainer& services) {
  auto screen = std::make_unique<SettingsScreen>(services);
  SettingsScreen* shown = screen.get();
  return {std::move(screen), [shown] { shown->scrollToTop(); }};
}

HomeSectionFactories homeSectionFactories() {
  // The position is the section's index, so this order must match kHomeSections.
  return {makeFeedSection, makeTopicsSection, makeSavedSection, makeSourcesSection,
          makeSettingsSection};
}

}  // namespace orvane
