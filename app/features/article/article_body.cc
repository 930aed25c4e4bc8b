#include "features/article/article_body.h"

#include <gtkmm/separator.h>

#include <algorithm>
#include <cmath>

#include "core/async/spawn.h"
#include "core/async/worker.h"
#include "core/utils/diagnostics.h"
#include "features/article/image_sources.h"
#include "features/article/reader_image_accessible.h"

namespace orvane {
namespace {

constexpr int kIndentPerLevel = 24;
constexpr double kLineHeight = 1.6;
constexpr double kHeadingLineHeight = 1.25;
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

// The documents of `sources`; fewer once a newer call than `generation` superseded them.
std::vector<HtmlDocument> parsePieces(std::vector<std::string> sources,
                                      std::shared_ptr<std::atomic<unsigned>> latest,
                                      unsigned generation, std::string base) {
  std::vector<HtmlDocument> documents;
  for (const auto& source : sources) {
    if (latest->load() != generation) break;
    documents.push_back(parseHtmlFragment(source, {}, base));
  }
  return documents;
}

void initBodyClass(void* gClass, void*) {
  gtk_widget_class_set_accessible_type(static_cast<GtkWidgetClass*>(gClass),
                                       readerBodyAccessibleType());
}

}  // namespace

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
  createTags();
  applyScale();
  clicks_ = Gtk::GestureMultiPress::create(*this);
  clicks_->set_button(GDK_BUTTON_PRIMARY);
  clicks_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  clicks_->signal_pressed().connect([this](int presses, double x, double y) {
    pressedLink_ = presses == 1 ? linkAtPoint(Gtk::TEXT_WINDOW_WIDGET, x, y) : std::string();
  });
  // A click, not the end of a selection, on the link it started on.
  clicks_->signal_released().connect([this](int, double x, double y) {
    if (pressedLink_.empty() || get_buffer()->get_has_selection()) return;
    if (linkAtPoint(Gtk::TEXT_WINDOW_WIDGET, x, y) == pressedLink_)
      openLink(std::exchange(pressedLink_, {}));
  });
}

ArticleBody::~ArticleBody() {
  latest_->store(++generation_);
}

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
  auto pre = add("pre");
  pre->property_family() = "monospace";
  pre->property_wrap_mode() = Gtk::WRAP_CHAR;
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
  std::string applied = font.to_string() + " × " + std::to_string(scale_);
  if (applied == appliedFont_) return;
  appliedFont_ = std::move(applied);
  auto table = get_buffer()->get_tag_table();
  const double base = basePixels();
  for (const auto& scaled : kScaledTags) {
    Pango::FontDescription size;
    size.set_absolute_size(base * scaled.relative * PANGO_SCALE);
    table->lookup(scaled.name)->property_font_desc() = size;
  }
  // GTK 3 has no line height: the space the font's own lines leave to `lineHeight` times
  // its size goes between wrapped lines, and half of it above and below each paragraph,
  // so that every line of the text, wrapped or not, is as far from the next.
  auto context = get_pango_context();
  auto space = [&](const char* name, double pixels, double lineHeight) {
    font.set_absolute_size(pixels * PANGO_SCALE);
    const Pango::FontMetrics metrics = context->get_metrics(font);
    const double natural =
        static_cast<double>(metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE;
    const int extra = std::max(0, static_cast<int>(std::lround(lineHeight * pixels - natural)));
    auto tag = table->lookup(name);
    tag->property_pixels_inside_wrap() = extra;
    tag->property_pixels_above_lines() = extra / 2;
    tag->property_pixels_below_lines() = extra - extra / 2;
    return extra - extra / 2;
  };
  const int below = space("body", base, kLineHeight);
  for (int level = 1; level <= 6; ++level)
    space(("h" + std::to_string(level)).c_str(), base * kHeadingScale[level - 1],
          kHeadingLineHeight);
  // A block ends with a paragraph's gap more.
  table->lookup("block-end")->property_pixels_below_lines() =
      below + static_cast<int>(std::lround(0.75 * base));
}

void ArticleBody::setTextScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  applyScale();
}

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

void ArticleBody::setHtmlPieces(std::vector<std::string> pieces) {
  // The same pieces again (a screen showing its state anew) let their parse go on.
  if (parsing_ == pieces) return;
  latest_->store(++generation_);
  parsing_.reset();
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (i >= pieces_.size() || pieces_[i].html != pieces[i]) changed.push_back(i);
  if (changed.empty()) {
    showPieces(pieces.size(), {}, {});
    return;
  }
  parsing_ = pieces;
  spawn(_parse(std::move(pieces), std::move(changed), generation_, lifetime_.token()));
}

void ArticleBody::setDocument(HtmlDocument document) {
  latest_->store(++generation_);
  parsing_.reset();
  std::vector<Piece> replacement(1);
  replacement[0].document = std::move(document);
  showPieces(1, {0}, std::move(replacement));
}

const HtmlDocument& ArticleBody::document() const {
  static const HtmlDocument none;
  return pieces_.empty() ? none : pieces_.front().document;
}

Task<void> ArticleBody::_parse(std::vector<std::string> pieces, std::vector<std::size_t> changed,
                               unsigned generation, LifetimeToken alive) {
  std::vector<std::string> sources;
  sources.reserve(changed.size());
  for (std::size_t i : changed) sources.push_back(pieces[i]);
  std::vector<HtmlDocument> documents = co_await runOn(
      htmlParseWorker(), &parsePieces, std::move(sources), latest_, generation, address_);
  if (!alive || generation != generation_) co_return;
  parsing_.reset();
  std::vector<Piece> replacements(changed.size());
  for (std::size_t j = 0; j < changed.size(); ++j) {
    replacements[j].html = std::move(pieces[changed[j]]);
    replacements[j].document = std::move(documents[j]);
  }
  showPieces(pieces.size(), changed, std::move(replacements));
}

void ArticleBody::showPieces(std::size_t count, const std::vector<std::size_t>& changed,
                             std::vector<Piece> replacements) {
  auto buffer = get_buffer();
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
        pieces_[i] = std::move(replacement);
      } else {
        pieces_.push_back(std::move(replacement));
      }
      fillPiece(pieces_[i], offset);
      ++next;
    }
    offset += pieces_[i].length;
  }
  if (pieces_.size() > count) {
    buffer->erase(buffer->get_iter_at_offset(offset), buffer->end());
    pieces_.resize(count);
  }
  mendLineBreaks();
  std::vector<ReaderImage*> images;
  int start = 0;
  for (auto& piece : pieces_) {
    *piece.contentStart = start + (piece.leadingBreak ? 1 : 0);
    start += piece.length;
    for (const auto& image : piece.images) images.push_back(image.get());
  }
  images_.setOrder(std::move(images));
  sizeRules();
}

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

void ArticleBody::fillPiece(Piece& piece, int offset) {
  auto buffer = get_buffer();
  Insertion at{offset, offset, {}, {}};
  auto add = [&](std::string_view text) {
    at.text += text;
    at.offset += static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
  };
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
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (i > 0) {
        // The line break takes the block end of the line it ends, so that the spans of
        // one-line blocks meet and go in as one.
        if (!spans.empty() && spans.back().tag == blockEnd && spans.back().end == at.offset)
          ++spans.back().end;
        add("\n");
      }
      insertBlock(piece, blocks[i], at, contentStart, spans);
    }
  }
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
    piece.images[placed.slot] =
        images_.create(piece.contentStart, placed.offset - *piece.contentStart, *placed.image,
                       placed.indent, anchor);
  }
  at.images.clear();
}

Glib::RefPtr<Gtk::TextChildAnchor> ArticleBody::addAnchor(Piece& piece, Insertion& at) {
  flush(piece, at);
  auto buffer = get_buffer();
  auto anchor = buffer->create_child_anchor(buffer->get_iter_at_offset(at.offset));
  at.start = ++at.offset;
  return anchor;
}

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

Glib::RefPtr<Gtk::TextTag> ArticleBody::indentTag(const HtmlBlock& block) {
  const int list = block.kind == HtmlBlockKind::listItem ? block.level : 0;
  if (list == 0 && block.quoteDepth == 0) return {};
  const std::string name =
      "indent-" + std::to_string(list) + "-" + std::to_string(block.quoteDepth);
  auto table = get_buffer()->get_tag_table();
  if (auto tag = table->lookup(name)) return tag;
  auto tag = Gtk::TextTag::create(name);
  tag->property_left_margin() = (list + block.quoteDepth) * kIndentPerLevel;
  // A list item's marker hangs in the margin before its text.
  if (list > 0) tag->property_indent() = -kIndentPerLevel;
  table->add(tag);
  return tag;
}

void ArticleBody::insertBlock(Piece& piece, const HtmlBlock& block, Insertion& at, int contentStart,
                              std::vector<Span>& spans) {
  auto table = get_buffer()->get_tag_table();
  const int start = at.offset;
  int lastLine = start;  // where the block's last line starts
  if (block.kind == HtmlBlockKind::image) {
    at.text += kBlockImageCharacter;
    ++at.offset;
    auto image = images_.create(piece.contentStart, start - contentStart, block.image,
                                block.quoteDepth * kIndentPerLevel);
    spans.push_back({start, start + 1, images_.heightTag(*image)});
    piece.images.push_back(std::move(image));
  } else if (block.kind == HtmlBlockKind::rule) {
    auto anchor = addAnchor(piece, at);
    auto* rule = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_HORIZONTAL));
    rule->show();
    add_child_at_anchor(*rule, anchor);
    piece.rules.push_back({rule, block.quoteDepth});
  } else {
    // One insertion for the block; its runs' tags from their lengths in characters.
    std::string text = block.marker.empty() ? std::string() : block.marker + "\t";
    int runStart = start + static_cast<int>(g_utf8_strlen(text.data(), -1));
    for (const auto& run : block.runs) {
      const int runEnd = runStart + static_cast<int>(g_utf8_strlen(
                                        run.text.data(), static_cast<gssize>(run.text.size())));
      text += run.text;
      if (run.image) {
        at.images.push_back(
            {runStart, run.image.get(), block.quoteDepth * kIndentPerLevel, piece.images.size()});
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
      if (!run.link.empty()) {
        spans.push_back({runStart, runEnd, table->lookup("link")});
        piece.links.push_back({runStart - contentStart, runEnd - contentStart, run.link});
      }
      runStart = runEnd;
    }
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
      blockTag("h" + std::to_string(std::clamp(block.level, 1, 6)));
      break;
    case HtmlBlockKind::preformatted:
      blockTag("pre");
      break;
    case HtmlBlockKind::caption:
      blockTag("caption");
      break;
    default:
      break;
  }
  if (auto indent = indentTag(block)) spans.push_back({start, end, indent});
  spans.push_back({lastLine, end, table->lookup("block-end")});
}

void ArticleBody::sizeRules() {
  if (columnWidth_ <= 0) return;
  for (const auto& piece : pieces_) {
    for (const auto& rule : piece.rules) {
      const int width = std::max(1, columnWidth_ - rule.quoteDepth * kIndentPerLevel);
      int currentWidth = 0, currentHeight = 0;
      rule.widget->get_size_request(currentWidth, currentHeight);
      if (currentWidth != width || currentHeight != 1) rule.widget->set_size_request(width, 1);
    }
  }
}

void ArticleBody::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::TextView::on_size_allocate(allocation);
  const int column = allocation.get_width() - get_left_margin() - get_right_margin();
  if (column != columnWidth_) {
    columnWidth_ = column;
    sizeRules();
    images_.setColumn(column);
  }
}

bool ArticleBody::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool done = Gtk::TextView::on_draw(cr);
  auto text = get_window(Gtk::TEXT_WINDOW_TEXT);
  if (text && gtk_cairo_should_draw_window(cr->cobj(), text->gobj())) images_.draw(cr);
  return done;
}

void ArticleBody::on_style_updated() {
  Gtk::TextView::on_style_updated();
  applyScale();
  auto style = get_style_context();
  auto table = get_buffer()->get_tag_table();
  // A tag that changes lays its text out again: only a new colour is set.
  auto follow = [&](const char* name, const char* tagName) {
    Gdk::RGBA colour;
    auto tag = table->lookup(tagName);
    if (!style->lookup_color(name, colour)) return;
    // An unset colour reads as a null value, which cannot be compared.
    if (!tag->property_foreground_set() || tag->property_foreground_rgba().get_value() != colour)
      tag->property_foreground_rgba() = colour;
  };
  follow("orvane_primary", "link");
  follow("orvane_on_surface_variant", "caption");
}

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
  if (!gtk_text_view_get_iter_at_location(gobj(), &iter, bufferX, bufferY)) return {};
  return linkAt(gtk_text_iter_get_offset(&iter));
}

bool ArticleBody::openLink(const std::string& address) {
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
    if (onLink != pointerOnLink_) {
      pointerOnLink_ = onLink;
      window->set_cursor(Gdk::Cursor::create(get_display(), onLink ? "pointer" : "text"));
    }
  }
  return Gtk::TextView::on_motion_notify_event(event);
}

}  // namespace orvane
