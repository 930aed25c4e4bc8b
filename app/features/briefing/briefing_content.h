// The reading layout of one briefing, in a scrolling list, one column at most 760 wide
// and centred: the title, the long date, the offline note, the intro, then the sections
// "In primo piano" (main stories with their article chips and "Copertura completa"), "I
// tuoi argomenti" (a topic chip, its text and its article chips) and "In breve" (bullet
// rows; a row with an article opens it). Every chip and every row with an article takes
// the focus in reading order and opens with Enter; a row without an article is only text.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

#include "core/models/briefing.h"
#include "core/ui/width_clamp.h"

namespace orvane {

class Router;

class BriefingContent : public Gtk::ScrolledWindow {
 public:
  static constexpr int kMaxWidth = kTextColumnMaxWidth;

  explicit BriefingContent(Router& router);

  // Builds the layout of `briefing`, with the offline note when `offline`.
  void show(const Briefing& briefing, bool offline);

 private:
  void addHeader(const Briefing& briefing, bool offline);
  void addSectionTitle(const char* title, int gapAbove, int gapBelow);
  void addTopItem(const BriefingTopItem& item, std::size_t position);
  void addTopicItem(const BriefingTopicItem& item);
  void addBriefRow(const BriefingBriefItem& item, std::size_t position);
  // A wrapping row of chips, one per article, each named `keyPrefix` + article id.
  // The story's text; a cut one with a "Mostra tutto" button (`key` + "_more") that
  // shows the whole and then offers "Mostra meno", the two named `key` + "_summary".
  Gtk::Widget& summary(const std::string& shortText, const std::optional<std::string>& fullText,
                       const std::string& key, double lineHeight);
  Gtk::Widget& articleChips(const std::vector<BriefingArticle>& articles,
                            const std::string& keyPrefix);
  Gtk::Button& chip(const char* iconName, const std::string& text, const std::string& key);

  Router& router_;
  WidthClamp clamp_{kMaxWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace orvane
