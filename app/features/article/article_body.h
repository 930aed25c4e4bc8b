// ArticleBody: the article's text drawn natively from its HTML (html_document.h) in a
// read-only, selectable, wrapping text view, whose own accessibility carries the text to
// screen readers. The base style is the large body text at 16 × the text scale with a
// line height of 1.6 (headings tighter); headings, emphasis, code, quotes, lists, table
// rows and captions are text tags, so a new scale changes the tags' sizes and spacing
// and nothing is parsed again.
// The body is a sequence of pieces (one for an article, one per chunk of a
// translation). HTML is parsed on a worker thread and shown when it is back; a call
// with other pieces supersedes one still parsing. Only the pieces that changed are
// parsed and their range of the buffer replaced; the others keep their text, images
// and links.
// Rules and the placeholders of embeds sit in the text as child widgets as wide as the
// column; embeds are never loaded; images are the body's own (reader_images.h) and come
// through the image loader only. Relative addresses resolve against the article's; an
// image that opens the article as its lead image already shows is left out. A link's
// address goes to the opener only for http, https and mailto; a link "#name" jumps to
// its target in the text; any other link is shown as plain text.
// Block quotes have a bar at their start, table rows light rules and columns that line
// up (body_decorations.h), code a tinted background.
#pragma once

#include <glibmm/extraclassinit.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/textview.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/article/body_decorations.h"
#include "features/article/html_document.h"
#include "features/article/reader_images.h"

namespace orvane {

class ImageLoader;
class WorkerThread;

// The one thread that parses the HTML of every body, one document after the other.
WorkerThread& htmlParseWorker();

class ArticleBody : public Glib::ExtraClassInit, public Gtk::TextView {
 public:
  using LinkHandler = std::function<void(const std::string& address)>;
  // The top of a link's target, in the body's own coordinates.
  using JumpHandler = std::function<void(int y)>;
  using MeasureHandler = std::function<void(int width)>;
  // Characters of body text a line of the column holds, about (a line breaks at words).
  static constexpr int kCharactersPerLine = 73;

  explicit ArticleBody(ImageLoader& loader);

  ~ArticleBody() override;

  // The article's address, which its relative addresses resolve against, and its lead
  // image's; for the HTML set from now on.
  void setSource(std::string address, std::optional<std::string> leadImage);
  void setHtml(std::string_view html);
  void setHtmlPieces(std::vector<std::string> pieces);
  // Shows a parsed document at once, as the one piece.
  void setDocument(HtmlDocument document);
  // The first piece's document (the whole of one set by setHtml or setDocument).
  const HtmlDocument& document() const;

  void setTextScale(double scale);
  double textScale() const { return scale_; }
  // The base text size in logical pixels.
  double basePixels() const { return 16 * scale_; }

  void onLinkOpened(LinkHandler handler) { opener_ = std::move(handler); }
  void onLinkRefused(LinkHandler handler) { refused_ = std::move(handler); }
  void onJump(JumpHandler handler) { jump_ = std::move(handler); }
  // Hands `address` to the opener when its scheme may open, or jumps to the target of a
  // link "#name"; false (and reported as refused) otherwise.
  bool openLink(const std::string& address);
  // The buffer offset where the target `name` begins, none when the text has no such.
  std::optional<int> targetOffset(std::string_view name) const;

  // The width of a column of kCharactersPerLine characters of body text at this scale;
  // the handler hears it now and whenever the font or the scale changes it.
  int measure() const { return measure_; }
  void onMeasureChanged(MeasureHandler handler);
  // The link's address at `offset` in the buffer, empty when there is none.
  std::string linkAt(int offset) const;

  const ReaderImages& images() const { return images_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_style_updated() override;
  // At least a third of the measure: a text view asks for its widest line (and its
  // widest child) as its minimum, which would keep the column from narrowing with the
  // window; the text wraps anew and the children follow the width it is given.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  struct Link {
    int start;  // from the start of the piece's text
    int end;
    std::string address;
  };
  // A rule or the placeholder of an embed, as wide as its column.
  struct Rule {
    Gtk::Widget* widget;
    int inset;           // the levels of indentation it sits in
    bool naturalHeight;  // an embed's placeholder: as high as it asks
  };
  // Text the page hides from screen readers, shown as a label in the text: a text
  // view reads all of its own text out.
  struct Unread {
    Gtk::Label* label;
    unsigned styles;  // HtmlStyle flags
  };
  struct Target {
    std::string name;
    int offset;  // from the start of the piece's text
  };
  struct Piece {
    std::optional<std::string> html;  // none for a document shown as it came
    HtmlDocument document;
    // The piece's characters in the buffer; a piece after another with text starts
    // with the line break that ends that one.
    int length = 0;
    bool leadingBreak = false;
    std::vector<Link> links;
    std::vector<Rule> rules;
    std::vector<std::unique_ptr<ReaderImage>> images;
    std::vector<Unread> unread;
    std::vector<Target> targets;
    std::vector<BodyDecoration> decorations;
    std::vector<BodyTable> tables;
    // Where its text starts in the buffer, after its leading line break.
    std::shared_ptr<int> contentStart = std::make_shared<int>(0);
  };

  // Text on its way into the buffer at one place, inserted in one go before an anchor
  // goes in and at the end: every insertion costs the view its notifications.
  struct Insertion {
    int start;   // where `text` goes
    int offset;  // where the next text goes, after `text`
    std::string text;
    struct InlineImage {
      int offset;
      const HtmlImage* image;
      int indent;
      std::size_t slot;  // its place in the piece's images, kept in the text's order
    };
    std::vector<InlineImage> images;  // to take the place of their characters in `text`
    struct UnreadText {
      int offset;
      const HtmlRun* run;
    };
    std::vector<UnreadText> unread;  // labels to take the place of their characters
  };

  // A span of the buffer and the tag it takes.
  struct Span {
    int start;
    int end;
    Glib::RefPtr<Gtk::TextTag> tag;
  };

  Task<void> _parse(std::vector<std::string> pieces, std::vector<std::size_t> changed,
                    unsigned generation, LifetimeToken alive);
  // Puts `replacements` at the indexes `changed` (ascending; past the end they are
  // added) and keeps `count` pieces.
  void showPieces(std::size_t count, const std::vector<std::size_t>& changed,
                  std::vector<Piece> replacements);
  void fillPiece(Piece& piece, int offset);
  // Gives the first piece with text no leading line break, and every later one its own.
  void mendLineBreaks();

  void createTags();
  void applyScale();
  // Adds the block's text at `at`, collecting its tags in `spans`; the offset where its
  // text (after any marker) starts.
  int insertBlock(Piece& piece, const HtmlBlock& block, Insertion& at, int contentStart,
                  std::vector<Span>& spans);
  void addUnread(Piece& piece, const HtmlRun& run, int offset);
  // The label's font: the body's at this scale, in the run's styles.
  void styleUnread(const Unread& unread);
  // Tab stops for each table of the piece, after its widest cells, within the measure.
  void alignTables(Piece& piece);
  int columnGap() const;
  void dropPiece(Piece& piece);
  bool jumpTo(std::string_view name);
  void drawDecorations(const Cairo::RefPtr<Cairo::Context>& cr);
  void flush(Piece& piece, Insertion& at);
  // Flushes and puts an anchor at the end.
  Glib::RefPtr<Gtk::TextChildAnchor> addAnchor(Piece& piece, Insertion& at);
  Glib::RefPtr<Gtk::TextTag> indentTag(const HtmlBlock& block);
  void sizeRules();
  // The first block left out when it is the lead image again.
  void dropLeadImage(HtmlDocument& document) const;
  // The link under a point of the window `where`.
  std::string linkAtPoint(Gtk::TextWindowType where, double x, double y);

  ImageLoader& loader_;
  double scale_ = 1.0;
  std::string appliedFont_;  // the font and scale the tags were last sized for
  std::string address_;
  std::optional<std::string> leadImage_;
  // Before the pieces, whose images it outlives.
  ReaderImages images_{*this, loader_};
  std::vector<Piece> pieces_;
  // The pieces being parsed, while they are.
  std::optional<std::vector<std::string>> parsing_;
  // Counts the calls that change the pieces; a parse for an older one is dropped.
  unsigned generation_ = 0;
  std::shared_ptr<std::atomic<unsigned>> latest_ = std::make_shared<std::atomic<unsigned>>(0);
  Lifetime lifetime_;
  int columnWidth_ = 0;
  // Watches clicks before the view's own handling, without taking them from it.
  Glib::RefPtr<Gtk::GestureMultiPress> clicks_;
  std::string pressedLink_;
  bool pointerOnLink_ = false;
  LinkHandler opener_;
  LinkHandler refused_;
  JumpHandler jump_;
  MeasureHandler measureChanged_;
  int measure_ = 0;
};

}  // namespace orvane
