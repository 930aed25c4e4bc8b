// The application's own symbolic icons: SVGs on a 16×16 grid (data/icons/hicolor/
// scalable/actions, compiled into the application's resource), drawn in one colour so
// that GTK recolours them with the widget's CSS colour, and scalable, so they stay sharp
// at any size and window scale.
#pragma once

#include <span>
#include <string_view>

namespace orvane {

namespace icons {

inline constexpr const char* kHome = "orvane-home-symbolic";
inline constexpr const char* kHomeFilled = "orvane-home-filled-symbolic";
inline constexpr const char* kTopics = "orvane-topics-symbolic";
inline constexpr const char* kTopicsFilled = "orvane-topics-filled-symbolic";
inline constexpr const char* kBookmark = "orvane-bookmark-symbolic";
inline constexpr const char* kBookmarkFilled = "orvane-bookmark-filled-symbolic";
inline constexpr const char* kBookmarkRemove = "orvane-bookmark-remove-symbolic";
inline constexpr const char* kSources = "orvane-sources-symbolic";
inline constexpr const char* kSourcesFilled = "orvane-sources-filled-symbolic";
inline constexpr const char* kSettings = "orvane-settings-symbolic";
inline constexpr const char* kSettingsFilled = "orvane-settings-filled-symbolic";
inline constexpr const char* kSearch = "orvane-search-symbolic";
inline constexpr const char* kSearchOff = "orvane-search-off-symbolic";  // no results
inline constexpr const char* kAccount = "orvane-account-symbolic";
inline constexpr const char* kLogout = "orvane-logout-symbolic";
inline constexpr const char* kBack = "orvane-back-symbolic";
inline constexpr const char* kVisibility = "orvane-visibility-symbolic";
inline constexpr const char* kVisibilityOff = "orvane-visibility-off-symbolic";
inline constexpr const char* kAtSign = "orvane-at-symbolic";
inline constexpr const char* kLock = "orvane-lock-symbolic";
inline constexpr const char* kTicket = "orvane-ticket-symbolic";
inline constexpr const char* kRefresh = "orvane-refresh-symbolic";
inline constexpr const char* kOpenExternal = "orvane-open-external-symbolic";
inline constexpr const char* kShare = "orvane-share-symbolic";
inline constexpr const char* kTranslate = "orvane-translate-symbolic";
inline constexpr const char* kSummary = "orvane-summary-symbolic";
inline constexpr const char* kInsights = "orvane-insights-symbolic";
inline constexpr const char* kError = "orvane-error-symbolic";
inline constexpr const char* kInfo = "orvane-info-symbolic";
inline constexpr const char* kOffline = "orvane-offline-symbolic";
inline constexpr const char* kUpdate = "orvane-update-symbolic";
inline constexpr const char* kCheck = "orvane-check-symbolic";
inline constexpr const char* kClose = "orvane-close-symbolic";
inline constexpr const char* kAdd = "orvane-add-symbolic";
inline constexpr const char* kEdit = "orvane-edit-symbolic";
inline constexpr const char* kDelete = "orvane-delete-symbolic";
inline constexpr const char* kMore = "orvane-more-symbolic";
inline constexpr const char* kImageOff = "orvane-image-off-symbolic";
inline constexpr const char* kTag = "orvane-tag-symbolic";
inline constexpr const char* kLink = "orvane-link-symbolic";
inline constexpr const char* kFilterOff = "orvane-filter-off-symbolic";
inline constexpr const char* kSwap = "orvane-swap-symbolic";
// Source types (source_icon.h)
inline constexpr const char* kRss = "orvane-rss-symbolic";
inline constexpr const char* kForum = "orvane-forum-symbolic";
inline constexpr const char* kGlobe = "orvane-globe-symbolic";
inline constexpr const char* kVideo = "orvane-video-symbolic";
inline constexpr const char* kBolt = "orvane-bolt-symbolic";
inline constexpr const char* kNewspaper = "orvane-newspaper-symbolic";
inline constexpr const char* kLayers = "orvane-layers-symbolic";  // a story's cluster
// The reader's.
inline constexpr const char* kArticle = "orvane-article-symbolic";
inline constexpr const char* kBookmarkAdd = "orvane-bookmark-add-symbolic";
inline constexpr const char* kTextSmaller = "orvane-text-decrease-symbolic";
inline constexpr const char* kTextLarger = "orvane-text-increase-symbolic";
// The morning briefing
inline constexpr const char* kSun = "orvane-sun-symbolic";
inline constexpr const char* kSunFilled = "orvane-sun-filled-symbolic";
inline constexpr const char* kHistory = "orvane-history-symbolic";
inline constexpr const char* kSparkle = "orvane-sparkle-symbolic";
// The settings'.
inline constexpr const char* kClock = "orvane-clock-symbolic";
inline constexpr const char* kPrivacy = "orvane-privacy-symbolic";
inline constexpr const char* kChevron = "orvane-chevron-symbolic";  // a row that opens more

}  // namespace icons

// Every icon name above.
std::span<const char* const> allIconNames();

// Makes the icons of the application's resource part of the default icon theme; later
// calls do nothing.
void installIcons();

}  // namespace orvane
