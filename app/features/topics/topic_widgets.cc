/*
 * Builds the small parts of topic lists: count texts, a section heading, a chip for a followed
 * topic and a card for a trending one. Chip and card each place two buttons side by side, one to
 * open the topic and one to change whether it is followed, and leave the action to the callbacks
 * they are given. The buttons' names end in the slug, which lets focusPart() find one of them by
 * name.
 */
#include "features/topics/topic_widgets.h"

#include <initializer_list>
#include <utility>

#include "core/ui/accessible.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"

namespace orvane {

namespace {

void setIcon(Gtk::Image& image, const char* name, int size) {
  image.set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  // The pixel size overrides the icon size given above, so the icon is drawn at exactly this size.
  image.set_pixel_size(size);
}

// Stops at the first part whose name equals the key. False means that none did and the focus has
// not moved, so a caller can go on to other widgets.
bool focusNamed(const std::string& key, std::initializer_list<Gtk::Widget*> parts) {
  for (Gtk::Widget* part : parts) {
    if (part->get_name() == key) {
      part->grab_focus();
      return true;
    }
  }
  return false;
}

}  // namespace

std::string topicCountText(std::size_t count) {
  // Only 1 takes the singular: 0 gives "0 argomenti" and 2 gives "2 argomenti".
  return count == 1 ? std::string("1 argomento") : std::to_string(count) + " argomenti";
}

std::string articleCountText(std::int64_t count) {
  return count == 1 ? std::string("1 articolo") : std::to_string(count) + " articoli";
}

SectionTitle::SectionTitle(const std::string& key, const std::string& title,
                           const std::string& subtitle)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), title_(title), subtitle_(subtitle) {
  set_name(key);
  title_.get_style_context()->add_class("topics-section-title");
  markHeading(title_);
  subtitle_.get_style_context()->add_class("caption");
  for (Gtk::Label* label : {&title_, &subtitle_}) {
    label->set_halign(Gtk::ALIGN_START);
    label->set_xalign(0);
    // A long heading wraps onto more lines, whereas the labels of the chip and the tile below are
    // cut with an ellipsis.
    label->set_line_wrap(true);
    pack_start(*label, Gtk::PACK_SHRINK);
  }
  title_.set_name(key + "_title");
  subtitle_.set_name(key + "_subtitle");
  show_all_children();
}

FollowedTopicChip::FollowedTopicChip(const TopicCount& topic, std::function<void()> onOpen,
                                     std::function<void()> onUnfollow)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), label_(topic.displayLabel()) {
  get_style_context()->add_class("chip");
  get_style_context()->add_class("topic-chip");
  setIcon(icon_, icons::kTopics, 18);
  openContent_.pack_start(icon_, Gtk::PACK_SHRINK);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  // The limit bounds the width the label asks for, so one long topic cannot stretch the chip; the
  // accessible name below keeps the full text.
  label_.set_max_width_chars(40);
  openContent_.pack_start(label_, Gtk::PACK_SHRINK);
  open_.add(openContent_);
  open_.set_name("followed_topic_" + topic.slug);
  open_.get_style_context()->add_class("flat");
  setAccessibleName(open_, topic.displayLabel());
  open_.signal_clicked().connect(std::move(onOpen));

  // The button shows just an icon, so its text names the topic; otherwise the remove buttons of
  // several chips would read alike.
  const std::string removeText = "Smettere di seguire " + topic.displayLabel();
  setIconButton(remove_, icons::kClose, removeText, 18);
  remove_.set_name("followed_topic_remove_" + topic.slug);
  remove_.get_style_context()->add_class("flat");
  remove_.signal_clicked().connect(std::move(onUnfollow));

  pack_start(open_, Gtk::PACK_SHRINK);
  pack_start(remove_, Gtk::PACK_SHRINK);
  show_all_children();
}

bool FollowedTopicChip::focusPart(const std::string& key) {
  // For the slug "energia" the keys are "followed_topic_energia" and
  // "followed_topic_remove_energia".
  return focusNamed(key, {&open_, &remove_});
}

TrendingTopicTile::TrendingTopicTile(const TopicCount& topic, std::function<void()> onOpen,
                                     std::function<void()> onFollow)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      title_(topic.displayLabel()),
      subtitle_(articleCountText(topic.count)),
      follow_("Segui") {
  get_style_context()->add_class("card");
  get_style_context()->add_class("trending-topic");

  badge_.get_style_context()->add_class("topic-badge");
  badge_.set_valign(Gtk::ALIGN_CENTER);
  setIcon(badgeIcon_, icons::kTopics, 20);
  badge_.set_halign(Gtk::ALIGN_START);
  badgeIcon_.set_halign(Gtk::ALIGN_CENTER);
  badgeIcon_.set_valign(Gtk::ALIGN_CENTER);
  badge_.set_center_widget(badgeIcon_);
  title_.get_style_context()->add_class("card-title");
  subtitle_.get_style_context()->add_class("caption");
  for (Gtk::Label* label : {&title_, &subtitle_}) {
    label->set_halign(Gtk::ALIGN_START);
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    text_.pack_start(*label, Gtk::PACK_SHRINK);
  }
  text_.set_valign(Gtk::ALIGN_CENTER);
  rowContent_.pack_start(badge_, Gtk::PACK_SHRINK);
  rowContent_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  row_.add(rowContent_);
  row_.set_name("trending_topic_" + topic.slug);
  row_.get_style_context()->add_class("flat");
  row_.get_style_context()->add_class("trending-topic-row");
  setAccessibleName(row_, topic.displayLabel());
  // Read back from the label, so the description matches the count on display, "7 articoli" for 7.
  setAccessibleDescription(row_, subtitle_.get_text());
  row_.signal_clicked().connect(std::move(onOpen));

  follow_.set_name("topic_follow_" + topic.slug);
  follow_.get_style_context()->add_class("flat");
  follow_.set_valign(Gtk::ALIGN_CENTER);
  // The visible text is the same on every tile, so the accessible name adds the topic to tell the
  // buttons apart.
  setAccessibleName(follow_, "Segui " + topic.displayLabel());
  follow_.signal_clicked().connect(std::move(onFollow));

  // The row button takes the spare width, so the area that opens the topic reaches up to the
  // follow button.
  pack_start(row_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(follow_, Gtk::PACK_SHRINK);
  show_all_children();
}

bool TrendingTopicTile::focusPart(const std::string& key) {
  return focusNamed(key, {&row_, &follow_});
}

}  // namespace orvane
