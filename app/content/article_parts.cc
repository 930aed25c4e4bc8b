/*
 * Supplies the pieces that a card reuses from one article to the next. The source line and the
 * badge build their widgets once, and bind then rewrites text and visibility. A source line binds
 * itself at construction, while a badge has no text until its first bind.
 */
#include "content/article_parts.h"

#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/utils/time_texts_it.h"

namespace orvane {

void setMargins(Gtk::Widget& widget, int start, int end, int top, int bottom) {
  widget.set_margin_start(start);
  widget.set_margin_end(end);
  widget.set_margin_top(top);
  widget.set_margin_bottom(bottom);
}

std::string articleSourceName(const Article& article) {
  return article.source ? article.source->displayTitle() : "Fonte";
}

std::string articleDescription(const Article& article) {
  return joinTexts({articleSourceName(article),
                    article.publishedAt ? relativeTimeIt(*article.publishedAt) : "",
                    article.excerpt.value_or("")});
}

ArticleSourceLine::ArticleSourceLine(ImageLoader& loader, const Article& article, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6), icon_(loader, article.source, compact ? 8 : 10) {
  get_style_context()->add_class("article-source-line");
  if (compact) get_style_context()->add_class("compact");
  name_.set_name("article_source_name");
  name_.set_xalign(0);
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  name_.set_hexpand(true);
  name_.set_single_line_mode(true);
  age_.set_margin_start(2);  // with the row's 6: the 8 before the age
  // Leaves the age's visibility to bind, so a show_all from an enclosing card cannot reveal the
  // label of an undated article.
  age_.set_no_show_all(true);
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(name_);
  pack_start(age_, Gtk::PACK_SHRINK);
  show_all_children();
  bind(article);
}

void ArticleSourceLine::bind(const Article& article) {
  icon_.setSource(article.source);
  name_.set_text(articleSourceName(article));
  age_.setMoment(article.publishedAt);
  age_.set_visible(article.publishedAt.has_value());
}

ClusterBadge::ClusterBadge(std::function<void()> onTap) {
  get_style_context()->add_class("cluster-badge");
  set_relief(Gtk::RELIEF_NONE);
  set_halign(Gtk::ALIGN_START);
  set_focus_on_click(false);
  icon_.set_from_icon_name(icons::kLayers, Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(14);
  content_.pack_start(icon_, Gtk::PACK_SHRINK);
  content_.pack_start(text_, Gtk::PACK_SHRINK);
  add(content_);
  signal_clicked().connect(std::move(onTap));
  show_all_children();
  // From here a show_all from the card skips the button and its contents, which is why the
  // children are shown separately above and bind decides whether the badge appears.
  set_no_show_all(true);
}

void ClusterBadge::bind(const Article& article) {
  // The count leaves out the article itself: a cluster of 4 reads "+3 fonti", while a size of 1 or
  // no cluster hides the badge.
  const bool shown = article.cluster && article.cluster->size > 1;
  set_visible(shown);
  if (!shown) {
    // A reused badge must not keep the name built from the former article's id.
    set_name("");
    return;
  }
  set_name("cluster_badge_" + std::to_string(article.id));
  text_.set_text("+" + std::to_string(article.cluster->size - 1) + " fonti");
  setAccessibleName(*this, text_.get_text());
}

}  // namespace orvane
