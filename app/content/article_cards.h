// The article cards every article list shows: the large featured card at the top of the
// feed, the grid card (exactly 320 high) and the list row that the saved list, search,
// topic feeds and clusters use. Each is one focusable card (CardSurface): a click, Enter
// or Space opens the article, a screen reader reads the title as its name and the source,
// age and excerpt as its description, and a read article's content is drawn at 62 %
// opacity. The action inside a card (the cluster badge, a row's trailing button) is a
// button of its own, which Tab reaches after the card itself. A card may offer a context
// menu that marks its article read or unread (ArticleCardMenu).
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "content/article_parts.h"
#include "core/models/article.h"
#include "core/ui/article_image.h"
#include "core/ui/card_surface.h"

namespace orvane {

class ArticleCardMenu;

class ArticleCardFrame : public CardSurface {
 public:
  static constexpr double kReadOpacity = 0.62;

  const Article& article() const { return article_; }
  // The same article with other flags (read, saved): the content's opacity follows.
  void updateFlags(const Article& article);
  // The opacity of the content: kReadOpacity for read articles, 1 otherwise.
  double contentOpacity() const { return content_.get_opacity(); }
  // Gives the card its context menu, whose entry marks the article read or unread.
  void offerReadToggle(std::function<void(const Article&)> toggle);
  // Null until offered.
  ArticleCardMenu* menu() { return menu_.get(); }

  ~ArticleCardFrame() override;

 protected:
  ArticleCardFrame(const Article& article, ArticleAction onTap, const char* styleClass);

  // Another article in the same frame: what a screen reader reads of it, and its flags.
  void bindFrame(const Article& article);

  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Article article_;
  std::unique_ptr<ArticleCardMenu> menu_;
};

// The text column of a card: the source line, the cluster badge (when the card has one),
// the title and the excerpt, with the gaps and line limits of each kind of card.
class ArticleCardText : public Gtk::Box {
 public:
  struct Style {
    bool compactSource;
    int badgeGap;  // above the badge; no badge when negative
    int titleGap;  // above the title
    const char* titleClass;
    int titleLines;
    bool titleFills;  // the title takes the free height
    int excerptGap;   // above the excerpt
    const char* excerptClass;
    int excerptLines;
    bool excerptAlways;  // an empty excerpt still takes its place
  };

  ArticleCardText(ImageLoader& loader, const Article& article, const Style& style,
                  std::function<void()> onClusterTap);

  void bind(const Article& article);
  // Line limits other than the style's: a card without its image has room for more.
  void setLines(int titleLines, int excerptLines);
  // The cluster badge, for the cards that have one.
  ClusterBadge* badge() { return badge_.get(); }

 private:
  bool excerptAlways_;
  ArticleSourceLine source_;
  std::unique_ptr<ClusterBadge> badge_;
  Gtk::Label title_;
  Gtk::Label excerpt_;
};

// The newest article: image 200 high (low enough that a laptop's first screen shows the
// title and the cards under it), source line, cluster badge, a large title (3 lines) and
// the excerpt (3 lines).
class FeaturedArticleCard : public ArticleCardFrame {
 public:
  static constexpr int kImageHeight = 200;

  FeaturedArticleCard(ImageLoader& loader, const Article& article, ArticleAction onTap,
                      ArticleAction onClusterTap);

  // Shows `article` instead of the current one.
  void bind(const Article& article);

 private:
  ArticleImage image_;
  ArticleCardText text_;
};

// A grid card named "article_<id>", exactly 320 high: image 140 high, compact source line,
// cluster badge, title (3 lines) and excerpt (2 lines); without an image the text takes
// its room, title 5 lines and excerpt 6. The feed's grid shows one card
// for one article after another as the list scrolls.
class ArticleCard : public ArticleCardFrame {
 public:
  static constexpr int kHeight = 320;

  ArticleCard(ImageLoader& loader, const Article& article, ArticleAction onTap,
              ArticleAction onClusterTap);

  // Shows `article` instead of the current one.
  void bind(const Article& article);

 protected:
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  ArticleImage image_;
  ArticleCardText text_;
};

// One row: source line, title (2 lines) and excerpt (2 lines) on the left, the image
// (96 × 76) and then `trailing` (an action such as an icon button), when given, on the
// right. No cluster badge.
class ArticleListTile : public ArticleCardFrame {
 public:
  ArticleListTile(ImageLoader& loader, const Article& article, ArticleAction onTap,
                  std::unique_ptr<Gtk::Widget> trailing = nullptr);

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 0};
  ArticleCardText text_;
  std::unique_ptr<ArticleImage> image_;
  std::unique_ptr<Gtk::Widget> trailing_;
};

}  // namespace orvane
