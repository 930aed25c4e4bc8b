/*
 * Builds three kinds of card from a shared frame and a shared text column. The frame keeps its own
 * copy of the article, and both the tap and the cluster action read that copy when they fire, so
 * rebinding a card redirects them without reconnecting signals. The featured and grid cards pass a
 * new article to frame, text and image together; the list tile fixes its text and image at
 * construction.
 */
#include "content/article_cards.h"

#include "content/article_card_menu.h"

#include "core/ui/accessible.h"
#include "core/ui/wrapped_text.h"

namespace orvane {
namespace {

void setupText(Gtk::Label& label, const char* styleClass, int lines) {
  wrapText(label, styleClass, {.lines = lines, .widthFromParent = true});
  label.set_yalign(0);
}

// The action is copied but the article is held by reference, so it must outlive the returned
// function. The cards pass their own article_, which bindFrame overwrites in place: after a change
// from article 5 to article 9, a badge tap delivers 9.
std::function<void()> bound(const ArticleAction& action, const Article& article) {
  return [action, &article] {
    if (action) action(article);
  };
}

// The image of `article` in `image`, hidden for an article without one.
void bindImage(ArticleImage& image, const Article& article) {
  image.setAddress(article.imageUrl.value_or(""));
  image.set_visible(article.imageUrl.has_value());
}

}  // namespace

ArticleCardFrame::ArticleCardFrame(const Article& article, ArticleAction onTap,
                                   const char* styleClass)
    : article_(article) {
  auto style = get_style_context();
  style->add_class("card");
  style->add_class("article-card");
  style->add_class(styleClass);
  style->add_class("flat");
  add(content_);
  signal_activated().connect([this, onTap = std::move(onTap)] {
    if (onTap) onTap(article_);
  });
  bindFrame(article);
}

// Defined here because destroying menu_ needs the complete ArticleCardMenu, which the header only
// forward-declares.
ArticleCardFrame::~ArticleCardFrame() = default;

void ArticleCardFrame::offerReadToggle(std::function<void(const Article&)> toggle) {
  menu_ = std::make_unique<ArticleCardMenu>(*this, std::move(toggle));
}

void ArticleCardFrame::bindFrame(const Article& article) {
  article_ = article;
  setAccessibleName(*this, article.title);
  setAccessibleDescription(*this, articleDescription(article));
  updateFlags(article);
}

// Only the two flags are taken from the argument; the title, image and the rest of the stored
// article stay as they were. bindFrame calls this after copying the whole article, so the opacity
// follows there too.
void ArticleCardFrame::updateFlags(const Article& article) {
  article_.isRead = article.isRead;
  article_.isSaved = article.isSaved;
  content_.set_opacity(article_.isRead ? kReadOpacity : 1.0);
}

// A negative badgeGap leaves badge_ null and drops onClusterTap, so code that uses badge_ has to
// test it first.
ArticleCardText::ArticleCardText(ImageLoader& loader, const Article& article, const Style& style,
                                 std::function<void()> onClusterTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      excerptAlways_(style.excerptAlways),
      source_(loader, article, style.compactSource),
      badge_(style.badgeGap < 0 ? nullptr
                                : std::make_unique<ClusterBadge>(std::move(onClusterTap))) {
  pack_start(source_, Gtk::PACK_SHRINK);
  if (badge_) {
    badge_->set_margin_top(style.badgeGap);
    pack_start(*badge_, Gtk::PACK_SHRINK);
  }
  title_.set_name("article_card_title");
  excerpt_.set_name("article_card_excerpt");
  setupText(title_, style.titleClass, style.titleLines);
  title_.set_margin_top(style.titleGap);
  title_.set_vexpand(style.titleFills);
  pack_start(title_, style.titleFills ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  setupText(excerpt_, style.excerptClass, style.excerptLines);
  excerpt_.set_margin_top(style.excerptGap);
  // Keeps a card's show_all_children from undoing the visibility that bind chooses.
  excerpt_.set_no_show_all(true);
  pack_start(excerpt_, Gtk::PACK_SHRINK);
  title_.show();
  bind(article);
}

void ArticleCardText::bind(const Article& article) {
  source_.bind(article);
  if (badge_) badge_->bind(article);
  title_.set_text(article.title);
  excerpt_.set_text(article.excerpt.value_or(""));
  // An empty excerpt still takes its place where the style says so.
  excerpt_.set_visible(article.excerpt || excerptAlways_);
}

void ArticleCardText::setLines(int titleLines, int excerptLines) {
  title_.set_lines(titleLines);
  excerpt_.set_lines(excerptLines);
}

// The frame is built before the members, so article_ already exists when bound takes a reference
// to it. Glib::ObjectBase is a virtual base, which the most derived class must initialise itself.
FeaturedArticleCard::FeaturedArticleCard(ImageLoader& loader, const Article& article,
                                         ArticleAction onTap, ArticleAction onClusterTap)
    : Glib::ObjectBase(kTypeName),
      ArticleCardFrame(article, std::move(onTap), "featured"),
      image_(loader, "", kImageHeight),
      text_(loader, article,
            {false, 8, 10, "featured-title", 3, false, 8, "card-excerpt", 3, false},
            bound(onClusterTap, article_)) {
  setInnerAction(text_.badge());
  image_.set_no_show_all(true);
  content_.pack_start(image_, Gtk::PACK_SHRINK);
  setMargins(text_, 18, 18, 14, 16);
  content_.pack_start(text_, Gtk::PACK_SHRINK);
  show_all_children();
  // The frame and the text bound the article in their constructors; only the image is left.
  bindImage(image_, article);
}

void FeaturedArticleCard::bind(const Article& article) {
  bindFrame(article);
  text_.bind(article);
  bindImage(image_, article);
}

ArticleCard::ArticleCard(ImageLoader& loader, const Article& article, ArticleAction onTap,
                         ArticleAction onClusterTap)
    : Glib::ObjectBase(kTypeName),
      ArticleCardFrame(article, std::move(onTap), "grid"),
      image_(loader, "", 140),
      text_(loader, article, {true, 6, 8, "card-title", 3, true, 6, "card-excerpt-small", 2, true},
            bound(onClusterTap, article_)) {
  setInnerAction(text_.badge());
  image_.set_no_show_all(true);
  content_.pack_start(image_, Gtk::PACK_SHRINK);
  setMargins(text_, 14, 14, 12, 12);
  content_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  bind(article);
}

void ArticleCard::bind(const Article& article) {
  set_name("article_" + std::to_string(article.id));
  bindFrame(article);
  text_.bind(article);
  bindImage(image_, article);
  // Set anew at each bind because a reused card may gain or lose its image: going from an article
  // with one to an article without changes the limits from 3 and 2 to 5 and 6.
  const bool withImage = article.imageUrl.has_value();
  text_.setLines(withImage ? 3 : 5, withImage ? 2 : 6);
}

// Minimum and natural are equal and ignore the content, so a long title or excerpt does not raise
// the height the card asks for.
void ArticleCard::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = kHeight;
}

void ArticleCard::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = kHeight;
}

// The badge gap of -1 gives this card no badge, so the null cluster callback is never connected to
// one.
ArticleListTile::ArticleListTile(ImageLoader& loader, const Article& article, ArticleAction onTap,
                                 std::unique_ptr<Gtk::Widget> trailing)
    : Glib::ObjectBase(kTypeName),
      ArticleCardFrame(article, std::move(onTap), "tile"),
      text_(loader, article,
            {true, -1, 6, "card-title", 2, false, 4, "card-excerpt-small", 2, false}, nullptr),
      trailing_(std::move(trailing)) {
  setInnerAction(trailing_.get());
  setMargins(row_, 12, 12, 12, 12);
  row_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  // Decided once: a tile without an address gets no image widget, and the text takes that room.
  if (article.imageUrl) {
    image_ = std::make_unique<ArticleImage>(loader, *article.imageUrl, 76);
    image_->set_size_request(96, 76);
    image_->set_hexpand(false);  // the text takes the free width, the image stays at the end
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
