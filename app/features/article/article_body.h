// ArticleBody: the article's text drawn natively from its HTML (html_document.h) in a
// read-only, selectable, wrapping text view, whose own accessibility carries the text to
// screen readers. The base style is the large body text at 16 × the text scale with a
// line height of 1.6; headings, emphasis, code, quotes, lists, table rows and captions
// are text tags, so a new scale changes the tags' sizes and nothing is parsed again.
// Images and rules sit in the text as child widgets as wide as the column; images come
// through the image loader only. A link's address goes to the opener only for http,
// https and mailto; any other is reported as refused.
#pragma once

#include <gtkmm/gesturemultipress.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "features/article/html_document.h"

namespace orvane {

class ArticleImage;
class ImageLoader;

class ArticleBody : public Gtk::TextView {
 public:
  using LinkHandler = std::function<void(const std::string& address)>;

  explicit ArticleBody(ImageLoader& loader);

  void setHtml(std::string_view html) { setDocument(parseHtmlFragment(html)); }
  // Shows another document (a translation) without parsing.
  void setDocument(HtmlDocument document);
  const HtmlDocument& document() const { return document_; }

  void setTextScale(double scale);
  double textScale() const { return scale_; }
  // The base text size in logical pixels.
  double basePixels() const { return 16 * scale_; }

  void onLinkOpened(LinkHandler handler) { opener_ = std::move(handler); }
  void onLinkRefused(LinkHandler handler) { refused_ = std::move(handler); }
  // Hands `address` to the opener when its scheme may open; false (and reported as
  // refused) otherwise.
  bool openLink(const std::string& address);
  // The link's address at `offset` in the buffer, empty when there is none.
  std::string linkAt(int offset) const;

  const std::vector<ArticleImage*>& images() const { return images_; }

 protected:
  bool on_motion_notify_event(GdkEventMotion* event) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_style_updated() override;

 private:
  struct Link {
    int start;
    int end;
    std::string address;
  };
  struct Child {
    Gtk::Widget* widget;
    int quoteDepth;
    ArticleImage* image;  // null for a rule
  };

  void createTags();
  void applyScale();
  void render();
  void insertBlock(const HtmlBlock& block);
  Glib::RefPtr<Gtk::TextTag> indentTag(const HtmlBlock& block);
  void sizeChildren();
  // The link under a point of the window `where`.
  std::string linkAtPoint(Gtk::TextWindowType where, double x, double y);

  ImageLoader& loader_;
  HtmlDocument document_;
  double scale_ = 1.0;
  std::vector<Link> links_;
  std::vector<Child> children_;
  std::vector<ArticleImage*> images_;
  int columnWidth_ = 0;
  // Watches clicks before the view's own handling, without taking them from it.
  Glib::RefPtr<Gtk::GestureMultiPress> clicks_;
  std::string pressedLink_;
  bool pointerOnLink_ = false;
  LinkHandler opener_;
  LinkHandler refused_;
};

}  // namespace orvane
