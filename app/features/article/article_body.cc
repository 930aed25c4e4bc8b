#include "features/article/article_body.h"

#include <gtkmm/separator.h>

#include <algorithm>
#include <cmath>

#include "core/ui/article_image.h"
#include "core/utils/diagnostics.h"

namespace orvane {
namespace {

constexpr int kIndentPerLevel = 24;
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

}  // namespace

ArticleBody::ArticleBody(ImageLoader& loader) : loader_(loader) {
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
  auto table = get_buffer()->get_tag_table();
  const double base = basePixels();
  for (const auto& scaled : kScaledTags) {
    Pango::FontDescription size;
    size.set_absolute_size(base * scaled.relative * PANGO_SCALE);
    table->lookup(scaled.name)->property_font_desc() = size;
  }
  // Line height 1.6: the extra 0.6 of a line between wrapped lines and below each line;
  // a block ends with a paragraph's gap more.
  const int leading = static_cast<int>(std::lround(0.6 * base));
  auto body = table->lookup("body");
  body->property_pixels_inside_wrap() = leading;
  body->property_pixels_below_lines() = leading;
  table->lookup("block-end")->property_pixels_below_lines() =
      leading + static_cast<int>(std::lround(0.75 * base));
}

void ArticleBody::setTextScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  applyScale();
}

void ArticleBody::setDocument(HtmlDocument document) {
  document_ = std::move(document);
  render();
}

void ArticleBody::render() {
  auto buffer = get_buffer();
  buffer->set_text("");
  links_.clear();
  children_.clear();
  images_.clear();
  pressedLink_.clear();
  for (std::size_t i = 0; i < document_.blocks.size(); ++i) {
    if (i > 0) buffer->insert(buffer->end(), "\n");
    insertBlock(document_.blocks[i]);
  }
  sizeChildren();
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

void ArticleBody::insertBlock(const HtmlBlock& block) {
  auto buffer = get_buffer();
  auto table = buffer->get_tag_table();
  const int start = buffer->end().get_offset();
  if (block.kind == HtmlBlockKind::image || block.kind == HtmlBlockKind::rule) {
    auto anchor = buffer->create_child_anchor(buffer->end());
    ArticleImage* image = nullptr;
    Gtk::Widget* widget = nullptr;
    if (block.kind == HtmlBlockKind::image) {
      image = Gtk::manage(new ArticleImage(loader_, block.image, 1, ImageFit::contain));
      image->canvas().signalStateChanged().connect([this](ImageCanvas::State) { sizeChildren(); });
      images_.push_back(image);
      widget = image;
    } else {
      widget = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_HORIZONTAL));
    }
    widget->show_all();
    add_child_at_anchor(*widget, anchor);
    children_.push_back({widget, block.quoteDepth, image});
  } else {
    if (!block.marker.empty()) buffer->insert(buffer->end(), block.marker + "\t");
    for (const auto& run : block.runs) {
      std::vector<Glib::RefPtr<Gtk::TextTag>> tags;
      if (run.styles & htmlBold) tags.push_back(table->lookup("bold"));
      if (run.styles & htmlItalic) tags.push_back(table->lookup("italic"));
      if (run.styles & htmlUnderline) tags.push_back(table->lookup("underline"));
      if (run.styles & htmlStrike) tags.push_back(table->lookup("strike"));
      if (run.styles & htmlCode) tags.push_back(table->lookup("code"));
      if (!run.link.empty()) tags.push_back(table->lookup("link"));
      const int runStart = buffer->end().get_offset();
      if (tags.empty())
        buffer->insert(buffer->end(), run.text);
      else
        buffer->insert_with_tags(buffer->end(), run.text, tags);
      if (!run.link.empty()) links_.push_back({runStart, buffer->end().get_offset(), run.link});
    }
  }
  auto from = buffer->get_iter_at_offset(start);
  auto to = buffer->end();
  buffer->apply_tag(table->lookup("body"), from, to);
  switch (block.kind) {
    case HtmlBlockKind::heading:
      buffer->apply_tag_by_name("h" + std::to_string(std::clamp(block.level, 1, 6)), from, to);
      break;
    case HtmlBlockKind::preformatted:
      buffer->apply_tag_by_name("pre", from, to);
      break;
    case HtmlBlockKind::caption:
      buffer->apply_tag_by_name("caption", from, to);
      break;
    default:
      break;
  }
  if (auto indent = indentTag(block)) buffer->apply_tag(indent, from, to);
  auto lastLine = to;
  lastLine.set_line_offset(0);
  buffer->apply_tag_by_name("block-end", lastLine, to);
}

void ArticleBody::sizeChildren() {
  if (columnWidth_ <= 0) return;
  for (const auto& child : children_) {
    const int width = std::max(1, columnWidth_ - child.quoteDepth * kIndentPerLevel);
    int height = 1;
    if (child.image) {
      // 16:9 until the image is here, then its own proportions, at most a square.
      height = width * 9 / 16;
      if (const auto& picture = child.image->canvas().image(); picture && picture->get_width() > 0)
        height = std::min(width, width * picture->get_height() / picture->get_width());
    }
    int currentWidth = 0, currentHeight = 0;
    child.widget->get_size_request(currentWidth, currentHeight);
    if (currentWidth != width || currentHeight != height)
      child.widget->set_size_request(width, height);
  }
}

void ArticleBody::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::TextView::on_size_allocate(allocation);
  const int column = allocation.get_width() - get_left_margin() - get_right_margin();
  if (column != columnWidth_) {
    columnWidth_ = column;
    sizeChildren();
  }
}

void ArticleBody::on_style_updated() {
  Gtk::TextView::on_style_updated();
  auto style = get_style_context();
  auto table = get_buffer()->get_tag_table();
  Gdk::RGBA colour;
  if (style->lookup_color("orvane_primary", colour))
    table->lookup("link")->property_foreground_rgba() = colour;
  if (style->lookup_color("orvane_on_surface_variant", colour))
    table->lookup("caption")->property_foreground_rgba() = colour;
}

std::string ArticleBody::linkAt(int offset) const {
  auto found = std::find_if(links_.begin(), links_.end(), [offset](const Link& link) {
    return offset >= link.start && offset < link.end;
  });
  return found == links_.end() ? std::string() : found->address;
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
