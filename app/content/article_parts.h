// The small parts the article cards are made of: the source line (icon, name, age) and
// the cluster badge.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/models/article.h"
#include "core/ui/relative_time_label.h"
#include "core/ui/source_icon.h"

namespace orvane {

class ImageLoader;

using ArticleAction = std::function<void(const Article&)>;

// The card parts' margins, one side at a time.
void setMargins(Gtk::Widget& widget, int start, int end, int top, int bottom);

// The source's name an article shows: "Fonte" without a source.
std::string articleSourceName(const Article& article);
// What a screen reader reads after an article's title: its source, age and excerpt.
std::string articleDescription(const Article& article);

// One row: the source icon, the source's name ("Fonte" without a source) cut with an
// ellipsis, and the article's age when it has a publication time.
class ArticleSourceLine : public Gtk::Box {
 public:
  ArticleSourceLine(ImageLoader& loader, const Article& article, bool compact);

  // The line of another article.
  void bind(const Article& article);

  std::string sourceName() const { return name_.get_text(); }

 private:
  SourceIcon icon_;
  Gtk::Label name_;
  RelativeTimeLabel age_;
};

// The pill "+N fonti" of an article whose cluster has more than one article, named
// "cluster_badge_<id>"; it is hidden for other articles.
class ClusterBadge : public Gtk::Button {
 public:
  explicit ClusterBadge(std::function<void()> onTap);

  // Shows the badge of `article`, or hides it when the article has none.
  void bind(const Article& article);

 private:
  Gtk::Box content_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Image icon_;
  Gtk::Label text_;
};

}  // namespace orvane
