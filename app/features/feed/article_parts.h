// The small parts the article cards are made of: the source type icon, the source's round
// icon, the source line (icon, name, age), the cluster badge and the image slot.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/models/article.h"

namespace orvane {

using ArticleAction = std::function<void(const Article&)>;

// The symbolic icon of a source type code; RSS for any code it does not know.
const char* sourceTypeIcon(const std::string& type);

// A filled circle of radius `radius` in the primary container with the source's type icon
// (1.2 × radius) inside; "rss" without a source.
class SourceIconCircle : public Gtk::Box {
 public:
  SourceIconCircle(const std::optional<ArticleSource>& source, int radius);

  std::string iconName() const { return icon_.property_icon_name().get_value(); }

 private:
  Gtk::Image icon_;
};

// One row: the source icon, the source's name ("Fonte" without a source) cut with an
// ellipsis, and the article's age when it has a publication time.
class ArticleSourceLine : public Gtk::Box {
 public:
  ArticleSourceLine(const Article& article, bool compact);

  std::string sourceName() const { return name_.get_text(); }

 private:
  SourceIconCircle icon_;
  Gtk::Label name_;
  Gtk::Label age_;
};

// The pill "+N fonti" of an article whose cluster has more than one article, named
// "cluster_badge_<id>"; for other articles makeClusterBadge gives none.
class ClusterBadge : public Gtk::Button {
 public:
  ClusterBadge(const Article& article, std::function<void()> onTap);

 private:
  Gtk::Box content_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Image icon_;
  Gtk::Label text_;
};

std::unique_ptr<ClusterBadge> makeClusterBadge(const Article& article, std::function<void()> onTap);

// Where an article's image goes, `height` high (-1: what the parent gives) and as wide as
// the space given: a box in the surface container colour until the image loader's widget
// takes its place. Named "article_image".
std::unique_ptr<Gtk::Widget> makeArticleImage(const std::string& address, int height);

}  // namespace orvane
