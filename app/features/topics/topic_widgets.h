// The parts the topics section is made of: the two-line section title, the chip of a
// followed topic and the tile of a trending topic, and the counts' Italian texts.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/models/topic.h"

namespace orvane {

// "1 argomento", "N argomenti".
std::string topicCountText(std::size_t count);
// "1 articolo", "N articoli".
std::string articleCountText(std::int64_t count);

// The title in the large title style and, 2 below, the subtitle small and muted.
class SectionTitle : public Gtk::Box {
 public:
  SectionTitle(const std::string& key, const std::string& title, const std::string& subtitle);

  void setSubtitle(const std::string& subtitle) { subtitle_.set_text(subtitle); }

 private:
  Gtk::Label title_;
  Gtk::Label subtitle_;
};

// A followed topic: the topic icon and the display label, named "followed_topic_<slug>",
// opening the topic; then the cross, named "followed_topic_remove_<slug>", with the tooltip
// "Smettere di seguire <label>", which unfollows it. Two buttons in one outline, each
// reached with Tab and pressed with Enter or Space.
class FollowedTopicChip : public Gtk::Box {
 public:
  FollowedTopicChip(const TopicCount& topic, std::function<void()> onOpen,
                    std::function<void()> onUnfollow);

  // Gives the focus to its part named `key`; false when it has no such part.
  bool focusPart(const std::string& key);

 private:
  Gtk::Button open_;
  Gtk::Box openContent_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Image icon_;
  Gtk::Label label_;
  Gtk::Button remove_;
};

// A trending topic on a card: the row, named "trending_topic_<slug>", with a round tinted
// badge, the display label and the article count, opens the topic; the text button
// "Segui", named "topic_follow_<slug>", follows it.
class TrendingTopicTile : public Gtk::Box {
 public:
  TrendingTopicTile(const TopicCount& topic, std::function<void()> onOpen,
                    std::function<void()> onFollow);

  bool focusPart(const std::string& key);

 private:
  Gtk::Button row_;
  Gtk::Box rowContent_{Gtk::ORIENTATION_HORIZONTAL, 16};
  Gtk::Box badge_;
  Gtk::Image badgeIcon_;
  Gtk::Box text_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Gtk::Button follow_;
};

}  // namespace orvane
