/*
 * Builds the article cards: a large one, a grid cell of fixed height and a list row. Each is a
 * button whose frame keeps its own copy of the article, runs the tap action with it and dims the
 * content once read. The text block is shared, and a style given by each card sets its gaps, line
 * counts and optional rows. The frame adds an empty content box, which each card then fills.
 */
#include "features/feed/article_cards.h"

#include <atk/atk.h>

namespace orvane {
namespace {

// A line limit works in GTK only on a label that both wraps and ellipsizes, so these settings
// belong together.
void setupText(Gtk::Label& label, const char* styleClass, int lines) {
  label.get_style_context()->add_class(styleClass);
  label.set_xalign(0);
  label.set_yalign(0);
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label.set_lines(lines);
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.set_max_width_chars(1);  // the width comes from the card, not from the text
}

// Keeps a reference to the article, not a copy, so the article must outlive the returned function.
// The cards pass their frame's article_, not the constructor's parameter, which may be gone by the
// time of a click; the action then also sees the current flags.
std::function<void()> bound(const ArticleAction& action, const Article& article) {
  return [action, &article] {
    if (action) action(article);
  };
}

}  // namespace

ArticleCardFrame::ArticleCardFrame(const Article& article, ArticleAction onTap,
                                   const char* styleClass)
    : article_(article) {
  auto style = get_style_context();
  style->add_class("card");
  style->add_class("article-card");
  style->add_class(styleClass);
  set_relief(Gtk::RELIEF_NONE);
  set_focus_on_click(false);
  add(content_);
  signal_clicked().connect([this, onTap = std::move(onTap)] {
    if (onTap) onTap(article_);
  });
  // The button has no label of its own, so screen readers are given the title as its name.
  if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(gobj())))
    atk_object_set_name(accessible, article.title.c_str());
  updateFlags(article);
}

// Takes over the two flags alone; title, excerpt and image stay those the card was built with.
void ArticleCardFrame::updateFlags(const Article& article) {
  article_.isRead = article.isRead;
  article_.isSaved = article.isSaved;
  content_.set_opacity(article_.isRead ? kReadOpacity : 1.0);
}

// A negative badgeGap means no badge at all: the list tile passes -1 with no cluster action. A gap
// of 0 or more still gives one only if makeClusterBadge() returns it.
ArticleCardText::ArticleCardText(ImageLoader& loader, const Article& article, const Style& style,
                                 std::function<void()> onClusterTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      source_(loader, article, style.compactSource),
      badge_(style.badgeGap < 0 ? nullptr : makeClusterBadge(article, std::move(onClusterTap))),
      title_(article.title),
      excerpt_(article.excerpt.value_or("")) {
  pack_start(source_, Gtk::PACK_SHRINK);
  if (badge_) {
    badge_->set_margin_top(style.badgeGap);
    pack_start(*badge_, Gtk::PACK_SHRINK);
  }
  setupText(title_, style.titleClass, style.titleLines);
  title_.set_margin_top(style.titleGap);
  title_.set_vexpand(style.titleFills);
  pack_start(title_, style.titleFills ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  if (article.excerpt || style.excerptAlways) {
    setupText(excerpt_, style.excerptClass, style.excerptLines);
    excerpt_.set_margin_top(style.excerptGap);
    pack_start(excerpt_, Gtk::PACK_SHRINK);
  }
}

FeaturedArticleCard::FeaturedArticleCard(ImageLoader& loader, const Article& article,
                                         ArticleAction onTap, ArticleAction onClusterTap)
    : ArticleCardFrame(article, std::move(onTap), "featured"),
      text_(loader, article,
            {false, 8, 10, "featured-title", 3, false, 8, "card-excerpt", 3, false},
            bound(onClusterTap, article_)) {
  if (article.imageUrl) {
    image_ = std::make_unique<ArticleImage>(loader, *article.imageUrl, 260);
    content_.pack_start(*image_, Gtk::PACK_SHRINK);
  }
  setMargins(text_, 18, 18, 14, 16);
  content_.pack_start(text_, Gtk::PACK_SHRINK);
  show_all_children();
}

ArticleCard::ArticleCard(ImageLoader& loader, const Article& article, ArticleAction onTap,
                         ArticleAction onClusterTap, const std::string& key)
    : ArticleCardFrame(article, std::move(onTap), "grid"),
      text_(loader, article, {true, 6, 8, "card-title", 3, true, 6, "card-excerpt-small", 2, true},
            bound(onClusterTap, article_)) {
  set_name(key);
  if (article.imageUrl) {
    image_ = std::make_unique<ArticleImage>(loader, *article.imageUrl, 140);
    content_.pack_start(*image_, Gtk::PACK_SHRINK);
  }
  setMargins(text_, 14, 14, 12, 12);
  content_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
}

// Minimum and natural height are the same, here and for any width, so a long title or a missing
// image can't change the cell's height.
void ArticleCard::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = kHeight;
}

void ArticleCard::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = kHeight;
}

// The text expands, so image and trailing widget keep their own width at the end of the row. A
// null trailing widget leaves its place out.
ArticleListTile::ArticleListTile(ImageLoader& loader, const Article& article, ArticleAction onTap,
                                 std::unique_ptr<Gtk::Widget> trailing)
    : ArticleCardFrame(article, std::move(onTap), "tile"),
      text_(loader, article,
            {true, -1, 6, "card-title", 2, false, 4, "card-excerpt-small", 2, false}, nullptr),
      trailing_(std::move(trailing)) {
  setMargins(row_, 12, 12, 12, 12);
  row_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  if (article.imageUrl) {
    image_ = std::make_unique<ArticleImage>(loader, *article.imageUrl, 76);
    image_->set_size_request(96, 76);
    image_->setCornerRadius(8);
    image_->set_valign(Gtk::ALIGN_START);
    image_->set_margin_start(12);
    row_.pack_start(*image_, Gtk::PACK_SHRINK);
  }
  if (trailing_) {
    trailing_->set_margin_start(4);
    trailing_->set_valign(Gtk::ALIGN_CENTER);
    row_.pack_start(*trailing_, Gtk::PACK_SHRINK);
  }
  content_.pack_start(row_, Gtk::PACK_SHRINK);
  show_all_children();
}

}  // namespace orvane
