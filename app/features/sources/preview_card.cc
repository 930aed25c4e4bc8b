/*
 * Builds the card once, in the constructor, from a preview it reads but does not keep, so a
 * different preview needs a new card. badgeOf prepares the badge's data before the body runs. The
 * fixed rows are members, while the sample rows are labels made by wrappedLine and owned by the
 * box they are packed into.
 */
#include "features/sources/preview_card.h"

#include <algorithm>

#include "core/ui/wrapped_text.h"
#include "core/utils/time_texts_it.h"

namespace orvane {

namespace {

ArticleSource badgeOf(const SourcePreview& preview) {
  return {
      .id = 0, .title = preview.displayTitle(), .iconUrl = preview.iconUrl, .type = preview.type};
}

// The label is managed: it belongs to the container it is packed into, so the caller must pack the
// reference it gets.
Gtk::Label& wrappedLine(const std::string& text, int lines) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  wrapText(*label, nullptr, {.lines = lines});
  return *label;
}

}  // namespace

PreviewCard::PreviewCard(ImageLoader& images, const SourcePreview& preview)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), badge_(images, badgeOf(preview), 20) {
  set_name("add_source_preview");
  get_style_context()->add_class("card");
  get_style_context()->add_class("preview-card");

  title_.set_text(preview.displayTitle());
  title_.set_name("add_source_preview_title");
  title_.set_xalign(0);
  title_.set_line_wrap(true);
  title_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // The line limit works only together with the wrapping above and the ellipsis below; without
  // either, a long name would not be cut at two lines.
  title_.set_lines(2);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.get_style_context()->add_class("source-title");
  std::string kind = sourceTypeLabel(preview.type);
  if (preview.siteUrl) kind.append(" · ").append(*preview.siteUrl);
  kind_.set_text(kind);
  kind_.set_name("add_source_preview_kind");
  kind_.set_xalign(0);
  kind_.set_ellipsize(Pango::ELLIPSIZE_END);
  kind_.get_style_context()->add_class("caption");
  kind_.get_style_context()->add_class("dim-label");
  texts_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(title_, Gtk::PACK_SHRINK);
  texts_.pack_start(kind_, Gtk::PACK_SHRINK);
  badge_.set_valign(Gtk::ALIGN_CENTER);
  top_.pack_start(badge_, Gtk::PACK_SHRINK);
  top_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(top_, Gtk::PACK_SHRINK);

  if (!preview.sample.empty()) {
    Gtk::Label& heading = wrappedLine("Ultimi articoli", 1);
    heading.get_style_context()->add_class("field-label");
    heading.set_margin_top(4);
    pack_start(heading, Gtk::PACK_SHRINK);
  }
  // With five samples three rows are made, with two both, and with none the loop does not run.
  const std::size_t shown = std::min(preview.sample.size(), kMaxSamples);
  for (std::size_t i = 0; i < shown; ++i) {
    const PreviewSample& sample = preview.sample[i];
    std::string line = "• " + sample.title;
    if (sample.publishedAt) line.append(" · ").append(relativeTimeIt(*sample.publishedAt));
    Gtk::Label& label = wrappedLine(line, 2);
    label.set_name("add_source_sample_" + std::to_string(i));
    pack_start(label, Gtk::PACK_SHRINK);
  }
  show_all_children();
}

}  // namespace orvane
