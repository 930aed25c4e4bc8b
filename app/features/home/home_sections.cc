#include "features/home/home_sections.h"

#include "features/feed/feed_screen.h"
#include "features/home/section_placeholder.h"
#include "features/saved/saved_screen.h"
#include "features/sources/sources_screen.h"
#include "features/topics/topics_screen.h"

namespace orvane {

namespace {

HomeSectionView placeholder(int index, const char* key) {
  const HomeSectionInfo& info = kHomeSections[index];
  auto screen = std::make_unique<SectionPlaceholder>(key, info.label, info.icon);
  SectionPlaceholder* shown = screen.get();
  return {std::move(screen), [shown] { shown->scrollToTop(); }};
}

}  // namespace

HomeSectionView makeFeedSection(ServiceContainer& services) {
  auto screen = std::make_unique<FeedScreen>(services);
  FeedScreen* shown = screen.get();
  return {std::move(screen), [shown] { shown->scrollToTop(); }};
}

HomeSectionView makeTopicsSection(ServiceContainer& services) {
  auto screen = std::make_unique<TopicsScreen>(services);
  TopicsScreen* shown = screen.get();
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

HomeSectionView makeSettingsSection(ServiceContainer&) {
  return placeholder(4, "home_section_settings");
}

HomeSectionFactories homeSectionFactories() {
  return {makeFeedSection, makeTopicsSection, makeSavedSection, makeSourcesSection,
          makeSettingsSection};
}

}  // namespace orvane
