/*
 * Shows an article's HTML in a read-only text view, as a row of pieces that each own a range of
 * the buffer. setHtmlPieces finds the pieces that changed, _parse has them parsed on a worker
 * thread, and showPieces rewrites their ranges through fillPiece and insertBlock. Buffer positions
 * count characters, not bytes, and a piece's links, targets and decorations are kept relative to
 * its content start, so edits to earlier pieces leave them valid. generation_ numbers the
 * requests, and a parse that is no longer the current one is dropped.
 */
#include "features/article/article_body.h"

#include <gtkmm/separator.h>

#include <algorithm>
#include <cmath>

#include "core/async/spawn.h"
#include "core/async/worker.h"
#include "core/utils/diagnostics.h"
#include "features/article/body_decorations.h"
#include "features/article/image_sources.h"
#include "features/article/reader_embed.h"
#include "features/article/reader_image_accessible.h"
#include "features/article/unread_label.h"

namespace orvane {
namespace {

// In pixels; quote depth and list indent both count as levels.
constexpr int kIndentPerLevel = 24;
// Between a code block's text and the edges of its background.
constexpr int kCodePadding = 8;
// Between a table's columns, in body text sizes.
constexpr double kColumnGap = 1.5;
constexpr double kLineHeight = 1.6;
constexpr double kHeadingLineHeight = 1.25;
// Indexed by heading level less one: with a base of 20 pixels an h2 is 28 pixels high.
constexpr double kHeadingScale[] = {1.6, 1.4, 1.25, 1.12, 1.0, 0.95};

// The tags whose size follows the text scale, with their size relative to the base.
struct ScaledTag {
  const char* name;
  double relative;
};
constexpr ScaledTag kScaledTags[] = {{"body", 1.0},
                                     {"h1", kHeadingScale[0]},
                                     {"h2", kHeadingScale[1]},
                                     {"h3", kHeadingScale[2]},
                                     {"h4", kHeadingScale[3]},
                                     {"h5", kHeadingScale[4]},
                                     {"h6", kHeadingScale[5]},
                                     {"code", 0.9},
                                     {"caption", 0.85}};

// The linear search is fine for nine entries; a name without an entry has the body's size.
double relativeSize(std::string_view name) {
  for (const auto& scaled : kScaledTags)
    if (name == scaled.name) return scaled.relative;
  return 1.0;
}

// The documents of `sources`; fewer once a newer call than `generation` superseded them.
std::vector<HtmlDocument> parsePieces(std::vector<std::string> sources,
                                      std::shared_ptr<std::atomic<unsigned>> latest,
                                      unsigned generation, std::string base) {
  std::vector<HtmlDocument> documents;
  for (const auto& source : sources) {
    // Looked at between sources, so a superseded call still finishes the one it is parsing. The
    // short list it then returns is never indexed, because _parse checks the generation first.
    if (latest->load() != generation) break;
    documents.push_back(parseHtmlFragment(source, {}, base));
  }
  return documents;
}

// Runs as a class initialiser because GTK takes the accessible type from the widget class, not
// from an instance. The constructor registers a GType of its own name, so plain text views keep
// theirs.
void initBodyClass(void* gClass, void*) {
  gtk_widget_class_set_accessible_type(static_cast<GtkWidgetClass*>(gClass),
                                       readerBodyAccessibleType());
}

}  // namespace

// One thread, created at the first call and shared by all callers, so parses queue behind one
// another; that is why a superseded one should stop early.
WorkerThread& htmlParseWorker() {
  static WorkerThread worker("orvane-html");
  return worker;
}

ArticleBody::ArticleBody(ImageLoader& loader)
    : Glib::ObjectBase("OrvaneArticleBody"), Glib::ExtraClassInit(initBodyClass), loader_(loader) {
  set_name("article_body");
  get_style_context()->add_class("article-body");
  set_editable(false);
  set_cursor_visible(false);
  set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  set_accepts_tab(false);
  add_events(Gdk::POINTER_MOTION_MASK);
  // The tags must exist before applyScale, which uses the results of its lookups without testing
  // them.
  createTags();
  applyScale();
  clicks_ = Gtk::GestureMultiPress::create(*this);
  clicks_->set_button(GDK_BUTTON_PRIMARY);
  clicks_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  clicks_->signal_pressed().connect([this](int presses, double x, double y) {
    // Only the first press of a series arms a link; a double click, which selects a word, clears
    // it again.
    pressedLink_ = presses == 1 ? linkAtPoint(Gtk::TEXT_WINDOW_WIDGET, x, y) : std::string();
  });
  // A click, not the end of a selection, on the link it started on.
  clicks_->signal_released().connect([this](int, double x, double y) {
    if (pressedLink_.empty() || get_buffer()->get_has_selection()) return;
    if (linkAtPoint(Gtk::TEXT_WINDOW_WIDGET, x, y) == pressedLink_)
      openLink(std::exchange(pressedLink_, {}));
  });
}

// Moves the shared counter on, so that a parse still running on the worker stops at its next
// source instead of working for a view that is gone. The counter is held jointly with the worker
// and outlives the view.
ArticleBody::~ArticleBody() {
  latest_->store(++generation_);
}

// The order of the additions matters: where two tags set the same property, GTK lets the one added
// later win. "block-end" comes after "body" and the headings so that its larger gap below replaces
// theirs, and the indent tags, added on demand, can override the margin of "pre".
void ArticleBody::createTags() {
  auto table = get_buffer()->get_tag_table();
  auto add = [&](const char* name) {
    auto tag = Gtk::TextTag::create(name);
    table->add(tag);
    return tag;
  };
  add("body");
  for (const char* name : {"h1", "h2", "h3", "h4", "h5", "h6"})
    add(name)->property_weight() = Pango::WEIGHT_BOLD;
  add("bold")->property_weight() = Pango::WEIGHT_BOLD;
  add("italic")->property_style() = Pango::STYLE_ITALIC;
  add("underline")->property_underline() = Pango::UNDERLINE_SINGLE;
  add("strike")->property_strikethrough() = true;
  add("code")->property_family() = "monospace";
  add("math")->property_family() = "monospace";
  for (const char* name : {"sup", "sub"}) add(name)->property_scale() = 0.75;
  // A code block keeps its words whole; only a word longer than the line breaks.
  auto pre = add("pre");
  pre->property_family() = "monospace";
  pre->property_wrap_mode() = Gtk::WRAP_WORD_CHAR;
  pre->property_left_margin() = kCodePadding;
  pre->property_right_margin() = kCodePadding;
  add("quote");  // muted: its colour follows the style
  auto caption = add("caption");
  caption->property_justification() = Gtk::JUSTIFY_CENTER;
  caption->property_style() = Pango::STYLE_ITALIC;
  add("link")->property_underline() = Pango::UNDERLINE_SINGLE;
  add("block-end");
}

void ArticleBody::applyScale() {
  // Style updates come with every change of state; the text is laid out again only for
  // another font or scale.
  Pango::FontDescription font = get_pango_context()->get_font_description();
  // The key joins the font and the scale, for example "Sans 11 × 1.250000"; when neither has
  // changed, no tag is touched.
  std::string applied = font.to_string() + " × " + std::to_string(scale_);
  if (applied == appliedFont_) return;
  appliedFont_ = std::move(applied);
  auto table = get_buffer()->get_tag_table();
  const double base = basePixels();
  // The rise is in Pango units and worked out from the base size, so it has to be set anew with
  // each scale.
  table->lookup("sup")->property_rise() = static_cast<int>(std::lround(0.35 * base * PANGO_SCALE));
  table->lookup("sub")->property_rise() = -static_cast<int>(std::lround(0.2 * base * PANGO_SCALE));
  for (const auto& scaled : kScaledTags) {
    Pango::FontDescription size;
    size.set_absolute_size(base * scaled.relative * PANGO_SCALE);
    table->lookup(scaled.name)->property_font_desc() = size;
  }
  // GTK 3 has no line height: the space the font's own lines leave to `lineHeight` times
  // its size goes between wrapped lines, and half of it above and below each paragraph,
  // so that every line of the text, wrapped or not, is as far from the next.
  auto context = get_pango_context();
  font.set_absolute_size(base * PANGO_SCALE);
  // The width of a line of kCharactersPerLine average characters in the body font, in pixels; font
  // metrics come in Pango units, hence the division.
  const int measure = static_cast<int>(
      std::lround(kCharactersPerLine * context->get_metrics(font).get_approximate_char_width() /
                  static_cast<double>(PANGO_SCALE)));
  auto space = [&](const char* name, double pixels, double lineHeight) {
    font.set_absolute_size(pixels * PANGO_SCALE);
    const Pango::FontMetrics metrics = context->get_metrics(font);
    const double natural =
        static_cast<double>(metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE;
    // With a base of 16 pixels, a line height of 1.6 and natural lines of 19 pixels, 25.6 - 19
    // rounds to 7: 7 between wrapped lines, 3 above a paragraph and 4 below it. A font whose own
    // lines are already taller gets 0, since the spacing cannot be negative.
    const int extra = std::max(0, static_cast<int>(std::lround(lineHeight * pixels - natural)));
    auto tag = table->lookup(name);
    tag->property_pixels_inside_wrap() = extra;
    tag->property_pixels_above_lines() = extra / 2;
    tag->property_pixels_below_lines() = extra - extra / 2;
    // The part below the lines, which "block-end" must include because it replaces the paragraph's
    // own value: 4 + 12 = 16 pixels for the 16 pixel base.
    return extra - extra / 2;
  };
  const int below = space("body", base, kLineHeight);
  for (int level = 1; level <= 6; ++level)
    space(("h" + std::to_string(level)).c_str(), base * kHeadingScale[level - 1],
          kHeadingLineHeight);
  // A block ends with a paragraph's gap more.
  table->lookup("block-end")->property_pixels_below_lines() =
      below + static_cast<int>(std::lround(0.75 * base));
  // The new measure is stored before the tables are aligned again, as alignTables lays them out
  // against it; the handler hears of it last, when the tags and tables already agree.
  const bool measured = measure != measure_;
  measure_ = measure;
  for (auto& piece : pieces_) {
    alignTables(piece);
    for (const auto& unread : piece.unread) styleUnread(unread);
  }
  if (measured && measureChanged_) measureChanged_(measure_);
}

// The handler is called at once with the present measure, so a caller need not wait for the next
// change of font or scale.
void ArticleBody::onMeasureChanged(MeasureHandler handler) {
  measureChanged_ = std::move(handler);
  if (measureChanged_) measureChanged_(measure_);
}

void ArticleBody::setTextScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  applyScale();
}

// Nothing is parsed here: clearing html makes each piece differ from any source, so the next
// setHtmlPieces finds them all changed. Until then the old text stays on screen.
void ArticleBody::setSource(std::string address, std::optional<std::string> leadImage) {
  if (address == address_ && leadImage == leadImage_) return;
  address_ = std::move(address);
  leadImage_ = std::move(leadImage);
  // What was parsed against another address is parsed again.
  for (auto& piece : pieces_) piece.html.reset();
}

void ArticleBody::setHtml(std::string_view html) {
  setHtmlPieces({std::string(html)});
}

// Pieces are compared by position: with A, B, C shown, A, X, C parses index 1 alone, while X, A,
// B, C parses all four. The shown text stays in place until the new documents are ready.
void ArticleBody::setHtmlPieces(std::vector<std::string> pieces) {
  // The same pieces again (a screen showing its state anew) let their parse go on.
  if (parsing_ == pieces) return;
  // Both counters move together: generation_ is compared on the main loop, latest_ is what the
  // worker reads.
  latest_->store(++generation_);
  parsing_.reset();
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (i >= pieces_.size() || pieces_[i].html != pieces[i]) changed.push_back(i);
  if (changed.empty()) {
    // Nothing to parse, but the new list may be shorter than the shown one, and showPieces removes
    // the tail.
    showPieces(pieces.size(), {}, {});
    return;
  }
  // A copy, kept for the comparison at the top, since the task takes the pieces themselves.
  parsing_ = pieces;
  spawn(_parse(std::move(pieces), std::move(changed), generation_, lifetime_.token()));
}

// The piece is left without its html, so a later setHtmlPieces always parses position 0 again.
// Advancing the generation keeps a parse still under way from replacing this document.
void ArticleBody::setDocument(HtmlDocument document) {
  latest_->store(++generation_);
  parsing_.reset();
  std::vector<Piece> replacement(1);
  replacement[0].document = std::move(document);
  showPieces(1, {0}, std::move(replacement));
}

const HtmlDocument& ArticleBody::document() const {
  // Stands in when there are no pieces. Otherwise the reference points into the first piece and
  // lasts only until the pieces are next replaced.
  static const HtmlDocument none;
  return pieces_.empty() ? none : pieces_.front().document;
}

// The token and the generation are parameters because the coroutine may resume after the view is
// destroyed. Nothing of the view may be read after the wait before `alive` has been tested.
Task<void> ArticleBody::_parse(std::vector<std::string> pieces, std::vector<std::size_t> changed,
                               unsigned generation, LifetimeToken alive) {
  std::vector<std::string> sources;
  sources.reserve(changed.size());
  for (std::size_t i : changed) sources.push_back(pieces[i]);
  std::vector<HtmlDocument> documents = co_await runOn(
      htmlParseWorker(), &parsePieces, std::move(sources), latest_, generation, address_);
  // Past this test no newer request exists, so the worker never broke off and there is one
  // document for each changed index.
  if (!alive || generation != generation_) co_return;
  parsing_.reset();
  std::vector<Piece> replacements(changed.size());
  // The source is stored with its document, for setHtmlPieces to compare with next time. Moving
  // the strings out leaves the number of pieces, needed below, as it was.
  for (std::size_t j = 0; j < changed.size(); ++j) {
    replacements[j].html = std::move(pieces[changed[j]]);
    replacements[j].document = std::move(documents[j]);
  }
  showPieces(pieces.size(), changed, std::move(replacements));
}

// `changed` must be in ascending order and parallel to `replacements`, and must name every index
// beyond the shown pieces. `offset` is the buffer position where piece i starts: with lengths 10,
// 5 and 8 and a change at 1, characters 10 to 15 are erased and the new piece is filled in at 10.
void ArticleBody::showPieces(std::size_t count, const std::vector<std::size_t>& changed,
                             std::vector<Piece> replacements) {
  auto buffer = get_buffer();
  // The link was pressed in text that may be about to go; releasing the button on the new text
  // must not open it.
  pressedLink_.clear();
  int offset = 0;
  auto next = changed.begin();
  for (std::size_t i = 0; i < count; ++i) {
    if (next != changed.end() && *next == i) {
      Piece& replacement = replacements[static_cast<std::size_t>(next - changed.begin())];
      if (i == 0) dropLeadImage(replacement.document);
      if (i < pieces_.size()) {
        // The view drops the children of the anchors erased with the text.
        buffer->erase(buffer->get_iter_at_offset(offset),
                      buffer->get_iter_at_offset(offset + pieces_[i].length));
        // Its table tags are taken out after its text, and before the assignment discards the list
        // that names them.
        dropPiece(pieces_[i]);
        pieces_[i] = std::move(replacement);
      } else {
        pieces_.push_back(std::move(replacement));
      }
      fillPiece(pieces_[i], offset);
      ++next;
    }
    // Uses the length fillPiece has just set, so the next piece is found where it now starts.
    offset += pieces_[i].length;
  }
  if (pieces_.size() > count) {
    buffer->erase(buffer->get_iter_at_offset(offset), buffer->end());
    for (std::size_t i = count; i < pieces_.size(); ++i) dropPiece(pieces_[i]);
    pieces_.resize(count);
  }
  // Needs all the pieces in place, and comes before the loop below because it can change lengths
  // and leading breaks.
  mendLineBreaks();
  std::vector<ReaderImage*> images;
  int start = 0;
  // Images share their piece's content start through a pointer, so one store here moves all the
  // images of a piece that has shifted. The list is gathered in reading order.
  for (auto& piece : pieces_) {
    *piece.contentStart = start + (piece.leadingBreak ? 1 : 0);
    start += piece.length;
    for (const auto& image : piece.images) images.push_back(image.get());
  }
  images_.setOrder(std::move(images));
  sizeRules();
}

// Removes an opening image that repeats the lead image, shown elsewhere. An image can list several
// candidate addresses, so each is compared with the lead address both as given and resolved
// against the article's own.
void ArticleBody::dropLeadImage(HtmlDocument& document) const {
  if (!leadImage_ || document.blocks.empty()) return;
  const HtmlBlock& first = document.blocks.front();
  if (first.kind != HtmlBlockKind::image) return;
  const std::string lead = resolvedAddress(address_, *leadImage_);
  bool same = first.image.url == lead || first.image.url == *leadImage_;
  for (const auto& candidate : first.image.candidates)
    same = same || candidate.url == lead || candidate.url == *leadImage_;
  if (same) document.blocks.erase(document.blocks.begin());
}

// Writes one piece at `offset` and sets its length. Text gathers in `at` and goes into the buffer
// in as few insertions as the anchors allow, while `at.offset` already counts it; the tags are
// kept as spans and applied once all the text is in.
void ArticleBody::fillPiece(Piece& piece, int offset) {
  auto buffer = get_buffer();
  Insertion at{offset, offset, {}, {}};
  auto add = [&](std::string_view text) {
    at.text += text;
    at.offset += static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
  };
  // A provisional choice from the position alone; mendLineBreaks settles it when all the pieces
  // are known.
  piece.leadingBreak = offset > 0 && !piece.document.blocks.empty();
  if (piece.leadingBreak) add("\n");
  const int contentStart = at.offset;
  *piece.contentStart = contentStart;
  std::vector<Span> spans;
  const auto& blocks = piece.document.blocks;
  auto blockEnd = buffer->get_tag_table()->lookup("block-end");
  if (piece.document.plainText) {
    // Paragraphs of one line each, as many as a hostile page has: one insertion, and
    // the tags of every paragraph at once.
    std::string text;
    for (const auto& block : blocks) text += (text.empty() ? "" : "\n") + blockText(block);
    add(text);
    spans.push_back({contentStart, at.offset, blockEnd});
  } else {
    // Comes before the blocks, since insertBlock looks up each table row's tag in piece.tables.
    alignTables(piece);
    std::vector<int> textStarts;
    textStarts.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // Blocks of 5 and 7 characters give the spans 0 to 6 and 6 to 13, which merge into 0 to 13.
      if (i > 0) {
        // The line break takes the block end of the line it ends, so that the spans of
        // one-line blocks meet and go in as one.
        if (!spans.empty() && spans.back().tag == blockEnd && spans.back().end == at.offset)
          ++spans.back().end;
        add("\n");
      }
      textStarts.push_back(insertBlock(piece, blocks[i], at, contentStart, spans) - contentStart);
    }
    // A target is kept as its block's text start plus its offset in that text, counted from the
    // piece's content start.
    for (const auto& target : piece.document.targets)
      if (target.block < textStarts.size())
        piece.targets.push_back({target.name, textStarts[target.block] + target.offset});
  }
  // Everything pending must be in the buffer before the tags below are applied to its offsets.
  flush(piece, at);
  // The body's style under the piece's blocks and the line breaks between them.
  spans.push_back({contentStart, at.offset, buffer->get_tag_table()->lookup("body")});
  piece.length = at.offset - offset;
  // Spans of one tag that meet or overlap go in as one.
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.tag != b.tag ? a.tag.get() < b.tag.get() : a.start < b.start;
  });
  std::vector<Span> merged;
  for (auto& span : spans) {
    if (!merged.empty() && merged.back().tag == span.tag && span.start <= merged.back().end)
      merged.back().end = std::max(merged.back().end, span.end);
    else
      merged.push_back(std::move(span));
  }
  // Text inserted next to tagged text may take its tags.
  buffer->remove_all_tags(buffer->get_iter_at_offset(offset),
                          buffer->get_iter_at_offset(at.offset));
  for (const auto& span : merged)
    buffer->apply_tag(span.tag, buffer->get_iter_at_offset(span.start),
                      buffer->get_iter_at_offset(span.end));
}

// Brings the buffer up to at.offset. Each placeholder is swapped for an anchor, which also counts
// as one character, so offsets worked out earlier stay right. The queued entries point into the
// piece's document, which must not change before this runs.
void ArticleBody::flush(Piece& piece, Insertion& at) {
  auto buffer = get_buffer();
  if (!at.text.empty()) buffer->insert(buffer->get_iter_at_offset(at.start), at.text);
  at.text.clear();
  at.start = at.offset;
  // An image in the line takes the place of its character.
  for (const auto& placed : at.images) {
    buffer->erase(buffer->get_iter_at_offset(placed.offset),
                  buffer->get_iter_at_offset(placed.offset + 1));
    auto anchor = buffer->create_child_anchor(buffer->get_iter_at_offset(placed.offset));
    // The slot was reserved when the run was read, which keeps piece.images in reading order
    // although block images are added at once.
    piece.images[placed.slot] =
        images_.create(piece.contentStart, placed.offset - *piece.contentStart, *placed.image,
                       placed.indent, anchor);
  }
  at.images.clear();
  for (const auto& placed : at.unread) addUnread(piece, *placed.run, placed.offset);
  at.unread.clear();
}

// The pending text goes in first, because the anchor is placed at a real buffer position;
// afterwards both counters stand just past it.
Glib::RefPtr<Gtk::TextChildAnchor> ArticleBody::addAnchor(Piece& piece, Insertion& at) {
  flush(piece, at);
  auto buffer = get_buffer();
  auto anchor = buffer->create_child_anchor(buffer->get_iter_at_offset(at.offset));
  at.start = ++at.offset;
  return anchor;
}

// Keeps the rule that each piece with blocks, except the first such piece, starts with a line
// break. If an empty first piece gains text, the second one needs a break it did not have; if the
// first loses its text, the second must give its break up. Pieces without blocks are passed over.
void ArticleBody::mendLineBreaks() {
  auto buffer = get_buffer();
  int offset = 0;
  bool textBefore = false;
  for (auto& piece : pieces_) {
    if (!piece.document.blocks.empty()) {
      if (piece.leadingBreak != textBefore) {
        auto at = buffer->get_iter_at_offset(offset);
        if (textBefore) {
          at = buffer->insert(at, "\n");
          // The new break would otherwise take on the tags of the text around it, such as a link
          // or a heading.
          buffer->remove_all_tags(buffer->get_iter_at_offset(offset), at);
          ++piece.length;
        } else {
          buffer->erase(at, buffer->get_iter_at_offset(offset + 1));
          --piece.length;
        }
        piece.leadingBreak = textBefore;
      }
      textBefore = true;
    }
    offset += piece.length;
  }
}

// Blocks of the same depth share a tag, found by a name such as "indent-2-marked"; the tag stays
// in the table when pieces go. An empty result means that the block needs no indent.
Glib::RefPtr<Gtk::TextTag> ArticleBody::indentTag(const HtmlBlock& block) {
  const int levels = block.indent + block.quoteDepth;
  const bool marked = !block.marker.empty();
  if (levels == 0 && !marked) return {};
  const std::string name = "indent-" + std::to_string(levels) + (marked ? "-marked" : "");
  auto table = get_buffer()->get_tag_table();
  if (auto tag = table->lookup(name)) return tag;
  auto tag = Gtk::TextTag::create(name);
  // At two levels an unmarked block starts at 48 pixels; a marked one puts its marker at 24 and
  // its text, after the 24 pixel tab, at 48 as well, so the two line up.
  tag->property_left_margin() = levels * kIndentPerLevel;
  if (marked) {
    // A list item's marker hangs a level to the left of its text, which starts at the
    // tab after it, where its wrapped lines go (Pango indents those by the hang).
    tag->property_left_margin() = std::max(0, levels - 1) * kIndentPerLevel;
    tag->property_indent() = -kIndentPerLevel;
    Pango::TabArray tabs(1, true);
    tabs.set_tab(0, Pango::TAB_LEFT, kIndentPerLevel);
    tag->property_tabs() = tabs;
  }
  table->add(tag);
  return tag;
}

// Queues one block in `at` and records its spans, links and decorations. Spans use buffer offsets,
// as they are applied straight away; what the piece keeps is stored relative to contentStart.
// Returns where the text starts, past any marker.
int ArticleBody::insertBlock(Piece& piece, const HtmlBlock& block, Insertion& at, int contentStart,
                             std::vector<Span>& spans) {
  auto table = get_buffer()->get_tag_table();
  const int start = at.offset;
  const int inset = block.quoteDepth + block.indent;
  int lastLine = start;  // where the block's last line starts
  const std::string marker = block.marker.empty() ? std::string() : block.marker + "\t";
  auto addMarker = [&] {
    at.text += marker;
    at.offset += static_cast<int>(g_utf8_strlen(marker.data(), -1));
  };
  if (block.kind == HtmlBlockKind::image) {
    // A block image remains a character of the text and is painted by on_draw, unlike an image
    // within a line, which gets an anchor.
    at.text += kBlockImageCharacter;
    ++at.offset;
    auto image = images_.create(piece.contentStart, start - contentStart, block.image,
                                inset * kIndentPerLevel);
    spans.push_back({start, start + 1, images_.heightTag(*image)});
    piece.images.push_back(std::move(image));
  } else if (block.kind == HtmlBlockKind::rule || block.kind == HtmlBlockKind::embed) {
    // Must be queued before addAnchor, whose flush then puts the marker in front of the widget.
    addMarker();
    auto anchor = addAnchor(piece, at);
    Gtk::Widget* widget = nullptr;
    if (block.kind == HtmlBlockKind::embed)
      widget = Gtk::manage(new EmbedPlaceholder(
          block.embed, [this](const std::string& address) { openLink(address); }));
    else
      widget = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_HORIZONTAL));
    widget->show_all();
    add_child_at_anchor(*widget, anchor);
    // The widget belongs to the view, and the piece keeps only a plain pointer: the entry must go
    // when the anchor's text is erased, as showPieces does.
    piece.rules.push_back({widget, inset, block.kind == HtmlBlockKind::embed});
  } else {
    // One insertion for the block; its runs' tags from their lengths in characters. A
    // run hidden from screen readers takes the one character of its label's anchor.
    std::string text = marker;
    int runStart = start + static_cast<int>(g_utf8_strlen(text.data(), -1));
    for (const auto& run : block.runs) {
      if ((run.styles & htmlScreenHidden) && !run.image) {
        text += "\uFFFC";
        // No spans are recorded for such a run; its styles travel with the label and are applied
        // by styleUnread.
        at.unread.push_back({runStart++, &run});
        continue;
      }
      const int runEnd = runStart + static_cast<int>(g_utf8_strlen(
                                        run.text.data(), static_cast<gssize>(run.text.size())));
      text += run.text;
      if (run.image) {
        // The index of the empty slot added just below, which flush fills in. Until then the slot
        // holds a null pointer.
        at.images.push_back(
            {runStart, run.image.get(), inset * kIndentPerLevel, piece.images.size()});
        piece.images.emplace_back();
      }
      auto style = [&](unsigned flag, const char* name) {
        if (run.styles & flag) spans.push_back({runStart, runEnd, table->lookup(name)});
      };
      style(htmlBold, "bold");
      style(htmlItalic, "italic");
      style(htmlUnderline, "underline");
      style(htmlStrike, "strike");
      style(htmlCode, "code");
      style(htmlSuperscript, "sup");
      style(htmlSubscript, "sub");
      style(htmlMath, "math");
      // A link that cannot open is plain text: no colour, no hand, no click.
      if (openableLink(run.link) || !linkFragment(run.link).empty()) {
        spans.push_back({runStart, runEnd, table->lookup("link")});
        piece.links.push_back({runStart - contentStart, runEnd - contentStart, run.link});
      }
      runStart = runEnd;
    }
    // A block may hold line breaks of its own, and only its last line gets the gap that ends a
    // block. For "ab\ncd" starting at 10, the first three characters are skipped and lastLine is
    // 13.
    if (const auto lineBreak = text.rfind('\n'); lineBreak != std::string::npos)
      lastLine =
          start + static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(lineBreak + 1)));
    at.text += text;
    at.offset = runStart;
  }
  const int end = at.offset;
  auto blockTag = [&](const std::string& name) {
    spans.push_back({start, end, table->lookup(name)});
  };
  switch (block.kind) {
    case HtmlBlockKind::heading:
      // Levels outside 1 to 6 take the nearest heading: 0 becomes h1, 9 becomes h6.
      blockTag("h" + std::to_string(std::clamp(block.level, 1, 6)));
      break;
    case HtmlBlockKind::preformatted:
      blockTag("pre");
      break;
    case HtmlBlockKind::caption:
      blockTag("caption");
      break;
    case HtmlBlockKind::tableRow:
      for (const auto& aligned : piece.tables)
        if (aligned.id == block.table) spans.push_back({start, end, aligned.tag});
      break;
    default:
      break;
  }
  if (block.quoteDepth > 0) blockTag("quote");
  // Zero stands for no table here and in the decorations, so a row counts only with a table number
  // above zero.
  const int rowTable = block.kind == HtmlBlockKind::tableRow ? block.table : 0;
  if (block.quoteDepth > 0 || rowTable > 0)
    piece.decorations.push_back(
        {start - contentStart, end - contentStart, block.quoteDepth, rowTable, block.indent});
  if (auto indent = indentTag(block)) spans.push_back({start, end, indent});
  spans.push_back({lastLine, end, table->lookup("block-end")});
  // With the marker "•" and its tab the text starts two characters in, and targets are counted
  // from there.
  return start + static_cast<int>(g_utf8_strlen(marker.data(), -1));
}

// Swaps the placeholder for the anchor of a label, one character for one, so no other offset
// moves. The piece remembers the label with its styles because applyScale must style it again.
void ArticleBody::addUnread(Piece& piece, const HtmlRun& run, int offset) {
  auto buffer = get_buffer();
  buffer->erase(buffer->get_iter_at_offset(offset), buffer->get_iter_at_offset(offset + 1));
  auto* label = Gtk::manage(new UnreadLabel(run.text));
  label->show();
  add_child_at_anchor(*label, buffer->create_child_anchor(buffer->get_iter_at_offset(offset)));
  piece.unread.push_back({label, run.styles});
  styleUnread(piece.unread.back());
}

// A label takes nothing from the buffer's tags, so its font is built here from the same sizes: at
// a base of 20 pixels, code is 18. The whole attribute list is replaced, which makes repeated
// calls harmless.
void ArticleBody::styleUnread(const Unread& unread) {
  Pango::FontDescription font = get_pango_context()->get_font_description();
  const bool code = unread.styles & (htmlCode | htmlMath);
  if (code) font.set_family("monospace");
  if (unread.styles & htmlBold) font.set_weight(Pango::WEIGHT_BOLD);
  if (unread.styles & htmlItalic) font.set_style(Pango::STYLE_ITALIC);
  font.set_absolute_size(basePixels() * relativeSize(code ? "code" : "body") * PANGO_SCALE);
  Pango::AttrList attributes;
  auto attribute = Pango::Attribute::create_attr_font_desc(font);
  attributes.insert(attribute);
  unread.label->set_attributes(attributes);
}

void ArticleBody::sizeRules() {
  // No width has been allocated yet; on_size_allocate calls again once there is one.
  if (columnWidth_ <= 0) return;
  for (const auto& piece : pieces_) {
    for (const auto& rule : piece.rules) {
      // A column of 600 pixels leaves 552 for a rule two levels in; the floor of 1 covers a column
      // narrower than its indent.
      const int width = std::max(1, columnWidth_ - rule.inset * kIndentPerLevel);
      // A height of -1 lets an embed keep its natural height, while a separator is held to one
      // pixel.
      const int height = rule.naturalHeight ? -1 : 1;
      int currentWidth = 0, currentHeight = 0;
      rule.widget->get_size_request(currentWidth, currentHeight);
      if (currentWidth != width || currentHeight != height)
        rule.widget->set_size_request(width, height);
    }
  }
}

void ArticleBody::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::TextView::on_size_allocate(allocation);
  const int column = allocation.get_width() - get_left_margin() - get_right_margin();
  // A new height alone changes nothing here; rules and images depend on the column's width.
  if (column != columnWidth_) {
    columnWidth_ = column;
    sizeRules();
    images_.setColumn(column);
  }
}

bool ArticleBody::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool done = Gtk::TextView::on_draw(cr);
  auto text = get_window(Gtk::TEXT_WINDOW_TEXT);
  // GTK may call this for other windows of the view too, but the images belong to the text window.
  // They are painted after the base class has drawn the text.
  if (text && gtk_cairo_should_draw_window(cr->cobj(), text->gobj())) images_.draw(cr);
  drawDecorations(cr);
  return done;
}

void ArticleBody::on_style_updated() {
  Gtk::TextView::on_style_updated();
  // The style may have brought another font; applyScale itself returns early when it has not.
  applyScale();
  auto style = get_style_context();
  auto table = get_buffer()->get_tag_table();
  // A tag that changes lays its text out again: only a new colour is set.
  auto follow = [&](const char* name, Glib::PropertyProxy<bool> set,
                    Glib::PropertyProxy<Gdk::RGBA> rgba) {
    Gdk::RGBA colour;
    // A theme without the colour leaves the tag as it is.
    if (!style->lookup_color(name, colour)) return;
    // An unset colour reads as a null value, which cannot be compared.
    if (!set.get_value() || rgba.get_value() != colour) rgba = colour;
  };
  auto foreground = [&](const char* name, const char* tagName) {
    auto tag = table->lookup(tagName);
    follow(name, tag->property_foreground_set(), tag->property_foreground_rgba());
  };
  foreground("orvane_primary", "link");
  foreground("orvane_on_surface_variant", "caption");
  foreground("orvane_on_surface_variant", "quote");
  auto code = table->lookup("code");
  follow("orvane_surface_container", code->property_background_set(),
         code->property_background_rgba());
  auto pre = table->lookup("pre");
  follow("orvane_surface_container", pre->property_paragraph_background_set(),
         pre->property_paragraph_background_rgba());
}

// The ranges exclude their end. In a piece that starts at 10 with a leading break, a link from 4
// to 9 answers for offsets 15 to 19. The break itself gives -1 and matches nothing, and an offset
// past the last piece gives an empty string.
std::string ArticleBody::linkAt(int offset) const {
  int start = 0;
  for (const auto& piece : pieces_) {
    if (offset < start + piece.length) {
      const int inside = offset - start - (piece.leadingBreak ? 1 : 0);
      auto found = std::find_if(piece.links.begin(), piece.links.end(), [inside](const Link& link) {
        return inside >= link.start && inside < link.end;
      });
      return found == piece.links.end() ? std::string() : found->address;
    }
    start += piece.length;
  }
  return {};
}

std::string ArticleBody::linkAtPoint(Gtk::TextWindowType where, double x, double y) {
  int bufferX = 0, bufferY = 0;
  window_to_buffer_coords(where, static_cast<int>(x), static_cast<int>(y), bufferX, bufferY);
  GtkTextIter iter;
  // Fails for a point that is not over text, so the blank space after a line that ends in a link
  // does not count as the link.
  if (!gtk_text_view_get_iter_at_location(gobj(), &iter, bufferX, bufferY)) return {};
  return linkAt(gtk_text_iter_get_offset(&iter));
}

// A fragment is followed inside the text; other addresses must pass openableLink before the opener
// sees them, or go to the refusal handler. False means that nothing was found or allowed.
bool ArticleBody::openLink(const std::string& address) {
  if (const std::string_view fragment = linkFragment(address); !fragment.empty())
    return jumpTo(fragment);
  if (!openableLink(address)) {
    debugPrint("ArticleBody", "link scheme not handled");
    if (refused_) refused_(address);
    return false;
  }
  if (opener_) opener_(address);
  return true;
}

bool ArticleBody::on_motion_notify_event(GdkEventMotion* event) {
  auto window = get_window(Gtk::TEXT_WINDOW_TEXT);
  if (window && event->window == window->gobj()) {
    const bool onLink = !linkAtPoint(Gtk::TEXT_WINDOW_TEXT, event->x, event->y).empty();
    // The cursor is replaced only when the pointer enters or leaves a link, not at each movement.
    if (onLink != pointerOnLink_) {
      pointerOnLink_ = onLink;
      window->set_cursor(Gdk::Cursor::create(get_display(), onLink ? "pointer" : "text"));
    }
  }
  return Gtk::TextView::on_motion_notify_event(event);
}

// When a name occurs more than once, the first in reading order wins.
std::optional<int> ArticleBody::targetOffset(std::string_view name) const {
  int start = 0;
  for (const auto& piece : pieces_) {
    const int content = start + (piece.leadingBreak ? 1 : 0);
    for (const auto& target : piece.targets)
      if (target.name == name) return content + target.offset;
    start += piece.length;
  }
  return std::nullopt;
}

bool ArticleBody::jumpTo(std::string_view name) {
  std::optional<int> offset = targetOffset(name);
  // A link may write its target percent-encoded ("#caff%C3%A8" for the id "caffè").
  if (!offset) {
    // The name as written is tried first, so an id that itself contains a percent sign can match.
    // A malformed escape decodes to null and counts as not found.
    if (gchar* decoded = g_uri_unescape_string(std::string(name).c_str(), nullptr)) {
      offset = targetOffset(decoded);
      g_free(decoded);
    }
  }
  if (!offset) {
    debugPrint("ArticleBody", "link target not in the text");
    return false;
  }
  Gdk::Rectangle place;
  get_iter_location(get_buffer()->get_iter_at_offset(*offset), place);
  int x = 0, y = 0;
  // The handler receives the vertical position in the widget's own coordinates, not the buffer's,
  // and does the scrolling itself.
  buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, place.get_x(), place.get_y(), x, y);
  if (jump_) jump_(y);
  return true;
}

// Measures with the body font at its scaled size. The qualified name calls the free function;
// without it the call would resolve to this method.
void ArticleBody::alignTables(Piece& piece) {
  Pango::FontDescription font = get_pango_context()->get_font_description();
  font.set_absolute_size(basePixels() * PANGO_SCALE);
  auto layout = create_pango_layout("");
  layout->set_font_description(font);
  orvane::alignTables(piece.document, layout, columnGap(), measure_, get_buffer()->get_tag_table(),
                      piece.tables);
}

int ArticleBody::columnGap() const {
  return static_cast<int>(std::lround(kColumnGap * basePixels()));
}

// Table tags belong to one piece and would pile up in the shared tag table; the indent tags stay
// for reuse.
void ArticleBody::dropPiece(Piece& piece) {
  auto table = get_buffer()->get_tag_table();
  for (const auto& aligned : piece.tables) table->remove(aligned.tag);
}

void ArticleBody::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::TextView::get_preferred_width_vfunc(minimum, natural);
  // Caps the minimum at a third of the measure: 220 pixels for a measure of 660, however much the
  // text view asks for. The natural width is kept no smaller than that.
  minimum = std::min(minimum, measure_ / 3);
  natural = std::max(minimum, natural);
}

void ArticleBody::drawDecorations(const Cairo::RefPtr<Cairo::Context>& cr) {
  DecorationStyle style{.columnGap = columnGap(), .indentPerLevel = kIndentPerLevel};
  // Both colours are needed; under a theme that lacks either one, no decoration is drawn.
  if (!get_style_context()->lookup_color("orvane_primary", style.bar) ||
      !get_style_context()->lookup_color("orvane_outline_variant", style.rule))
    return;
  int pieceStart = 0;
  for (const auto& piece : pieces_) {
    const int content = pieceStart + (piece.leadingBreak ? 1 : 0);
    // Moved on before the call, since `content` already holds this piece's start. A false result
    // ends the walk over the remaining pieces.
    pieceStart += piece.length;
    if (!orvane::drawDecorations(*this, cr, style, content, piece.decorations, piece.tables))
      return;
  }
}

}  // namespace orvane
