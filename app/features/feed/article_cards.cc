#include "features/feed/article_cards.h"

#include <atk/atk.h>

namespace orvane {
namespace {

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

void setMargins(Gtk::Widget& widget, int start, int end, int top, int bottom) {
  widget.set_margin_start(start);
  widget.set_margin_end(end);
  widget.set_margin_top(top);
  widget.set_margin_bottom(bottom);
}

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
  if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(gobj())))
    atk_object_set_name(accessible, article.title.c_str());
  updateFlags(article);
}

void ArticleCardFrame::updateFlags(const Article& article) {
  article_.isRead = article.isRead;
  article_.isSaved = article.isSaved;
  content_.set_opacity(article_.isRead ? kReadOpacity : 1.0);
}

FeaturedArticleCard::FeaturedArticleCard(ImageLoader& loader, const Article& article,
                                         ArticleAction onTap, ArticleAction onClusterTap)
    : ArticleCardFrame(article, std::move(onTap), "featured"),
      source_(loader, article, false),
      badge_(makeClusterBadge(article, bound(onClusterTap, article_))),
      title_(article.title),
      excerpt_(article.excerpt.value_or("")) {
  if (article.imageUrl) {
    image_ = std::make_unique<ArticleImage>(loader, *article.imageUrl, 260);
    content_.pack_start(*image_, Gtk::PACK_SHRINK);
  }
  setMargins(text_, 18, 18, 14, 16);
  text_.pack_start(source_, Gtk::PACK_SHRINK);
  if (badge_) {
    badge_->set_margin_top(8);
    text_.pack_start(*badge_, Gtk::PACK_SHRINK);
  }
  setupText(title_, "featured-title", 3);
  title_.set_margin_top(10);
  text_.pack_start(title_, Gtk::PACK_SHRINK);
  if (article.excerpt) {
    setupText(excerpt_, "card-excerpt", 3);
    excerpt_.set_margin_top(8);
    text_.pack_start(excerpt_, Gtk::PACK_SHRINK);
  }
  content_.pack_start(text_, Gtk::PACK_SHRINK);
  show_all_children();
}

ArticleCard::ArticleCard(ImageLoader& loader, const Article& article, ArticleAction onTap,
                         ArticleAction onClusterTap, const std::string& key)
    : ArticleCardFrame(article, std::move(onTap), "grid"),
      source_(loader, article, true),
      badge_(makeClusterBadge(article, bound(onClusterTap, article_))),
      title_(article.title),
      excerpt_(article.excerpt.value_or("")) {
  set_name(key);
  if (article.imageUrl) {
    image_ = std::make_unique<ArticleImage>(loader, *article.imageUrl, 140);
    content_.pack_start(*image_, Gtk::PACK_SHRINK);
  }
  setMargins(text_, 14, 14, 12, 12);
  text_.pack_start(source_, Gtk::PACK_SHRINK);
  if (badge_) {
    badge_->set_margin_top(6);
    text_.pack_start(*badge_, Gtk::PACK_SHRINK);
  }
  setupText(title_, "card-title", 3);
  title_.set_margin_top(8);
  title_.set_vexpand(true);
  text_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  setupText(excerpt_, "card-excerpt-small", 2);
  excerpt_.set_margin_top(6);
  text_.pack_start(excerpt_, Gtk::PACK_SHRINK);
  content_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
}

void ArticleCard::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = kHeight;
}

void ArticleCard::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = kHeight;
}

ArticleListTile::ArticleListTile(ImageLoader& loader, const Article& article, ArticleAction onTap,
                                 std::unique_ptr<Gtk::Widget> trailing)
    : ArticleCardFrame(article, std::move(onTap), "tile"),
      source_(loader, article, true),
      title_(article.title),
      excerpt_(article.excerpt.value_or("")),
      trailing_(std::move(trailing)) {
  setMargins(row_, 12, 12, 12, 12);
  text_.pack_start(source_, Gtk::PACK_SHRINK);
  setupText(title_, "card-title", 2);
  title_.set_margin_top(6);
  text_.pack_start(title_, Gtk::PACK_SHRINK);
  if (article.excerpt) {
    setupText(excerpt_, "card-excerpt-small", 2);
    excerpt_.set_margin_top(4);
    text_.pack_start(excerpt_, Gtk::PACK_SHRINK);
  }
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
