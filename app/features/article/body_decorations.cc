/*
 * Lays out tables and paints the quotation bars and table rules of a text view. alignTables()
 * measures the cells, narrows the columns to the available width and stores tab stops, total width
 * and tag for each table. drawDecorations() reads the stops and widths to place the rules, so a
 * table not yet aligned gets none. Both rely on tabs separating the cells of a row.
 */
#include "features/article/body_decorations.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

namespace orvane {
namespace {

// A quotation's bar: where it starts in its level of indentation, and how wide it is.
constexpr double kQuoteBarStart = 6;
constexpr double kQuoteBarWidth = 3;
constexpr double kQuoteBarAlpha = 0.7;

// The widest cell of each column, table by table.
std::map<int, std::vector<int>> cellWidths(const HtmlDocument& document,
                                           const Glib::RefPtr<Pango::Layout>& layout) {
  std::map<int, std::vector<int>> widths;
  for (const auto& block : document.blocks) {
    if (block.kind != HtmlBlockKind::tableRow || block.table == 0) continue;
    std::vector<int>& columns = widths[block.table];
    const std::string text = blockText(block);
    // Splits the row at its tabs, empty cells included: "a", tab, "bb", tab gives three cells, the
    // last one empty. Even an empty row yields one cell, so a table in the map has at least one
    // column.
    for (std::size_t from = 0, column = 0;; ++column) {
      const std::size_t tab = text.find('\t', from);
      layout->set_text(text.substr(from, tab == std::string::npos ? tab : tab - from));
      int width = 0, height = 0;
      layout->get_pixel_size(width, height);
      // Rows may differ in length; the list grows by one whenever a row reaches a column not seen
      // before.
      if (columns.size() <= column) columns.push_back(0);
      columns[column] = std::max(columns[column], width);
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
  }
  return widths;
}

}  // namespace

void alignTables(const HtmlDocument& document, const Glib::RefPtr<Pango::Layout>& layout,
                 int columnGap, int measure, const Glib::RefPtr<Gtk::TextTagTable>& tagTable,
                 std::vector<BodyTable>& tables) {
  for (auto& [id, columns] : cellWidths(document, layout)) {
    const int gaps = columnGap * static_cast<int>(columns.size() - 1);
    const int cells = std::accumulate(columns.begin(), columns.end(), 0);
    // Room never falls below one pixel per column, even when the gaps alone exceed the measure.
    const int room = std::max(static_cast<int>(columns.size()), measure - gaps);
    // Columns shrink in proportion. With widths 100, 200 and 300, a gap of 20 and a measure of
    // 440, room is 400 and the widths become 66, 133 and 200.
    if (cells > room)
      for (int& width : columns) width = std::max(1, width * room / cells);
    // A table aligned before keeps its entry and tag, so text already carrying the tag moves when
    // its tabs change.
    auto found = std::find_if(tables.begin(), tables.end(),
                              [id = id](const BodyTable& table) { return table.id == id; });
    if (found == tables.end()) {
      tables.push_back({id, Gtk::TextTag::create(), {}, 0});
      tagTable->add(tables.back().tag);
      found = std::prev(tables.end());
    }
    found->stops.clear();
    // A stop is where the next column begins. Widths 66, 133 and 200 with a gap of 20 give stops
    // at 86 and 239 and a total width of 439.
    int edge = columns.front();
    for (std::size_t column = 1; column < columns.size(); ++column) {
      found->stops.push_back(edge + columnGap);
      edge += columnGap + columns[column];
    }
    found->width = edge;
    // A single column needs no tabs, but its width is already stored for the rules.
    if (found->stops.empty()) continue;
    Pango::TabArray tabs(static_cast<int>(found->stops.size()), true);
    for (std::size_t i = 0; i < found->stops.size(); ++i)
      tabs.set_tab(static_cast<int>(i), Pango::TAB_LEFT, found->stops[i]);
    found->tag->property_tabs() = tabs;
  }
}

bool drawDecorations(Gtk::TextView& view, const Cairo::RefPtr<Cairo::Context>& cr,
                     const DecorationStyle& style, int contentStart,
                     const std::vector<BodyDecoration>& decorations,
                     const std::vector<BodyTable>& tables) {
  Gdk::Rectangle visible;
  view.get_visible_rect(visible);
  auto buffer = view.get_buffer();
  for (std::size_t i = 0; i < decorations.size(); ++i) {
    const BodyDecoration& decoration = decorations[i];
    int top = 0, height = 0, lastTop = 0, lastHeight = 0;
    // Decoration offsets count from the start of the content, so contentStart turns them into
    // buffer offsets. The end is exclusive: end - 1 stays on the last line, and the maximum covers
    // an empty range.
    view.get_line_yrange(buffer->get_iter_at_offset(contentStart + decoration.start), top, height);
    view.get_line_yrange(
        buffer->get_iter_at_offset(contentStart + std::max(decoration.start, decoration.end - 1)),
        lastTop, lastHeight);
    const int bottom = lastTop + lastHeight;
    // Stops at the first decoration below the view, which relies on the list running from top to
    // bottom. The result is false in that case and true when the whole list was gone through.
    if (top > visible.get_y() + visible.get_height()) return false;
    if (bottom < visible.get_y()) continue;
    int left = 0, y0 = 0, y1 = 0;
    view.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, view.get_left_margin(), top, left, y0);
    view.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, view.get_left_margin(), bottom, left, y1);
    if (decoration.quoteDepth > 0) {
      cr->set_source_rgba(style.bar.get_red(), style.bar.get_green(), style.bar.get_blue(),
                          kQuoteBarAlpha);
      // One bar for each level of quotation: with an indent of 20, depth 2 puts bars at 6 and 26
      // from the left margin.
      for (int level = 0; level < decoration.quoteDepth; ++level)
        cr->rectangle(left + level * style.indentPerLevel + kQuoteBarStart, y0, kQuoteBarWidth,
                      y1 - y0);
      cr->fill();
    }
    auto table = std::find_if(tables.begin(), tables.end(), [&](const BodyTable& candidate) {
      return candidate.id == decoration.table;
    });
    // alignTables() makes no entry for table 0, so a decoration with that number ends here, with
    // its quotation bars at most.
    if (table == tables.end()) continue;
    // A rule below the row (above it too for the table's first), and between its columns.
    const double start =
        left + (decoration.inset + decoration.quoteDepth) * style.indentPerLevel + 0.5;
    cr->set_source_rgba(style.rule.get_red(), style.rule.get_green(), style.rule.get_blue(),
                        style.rule.get_alpha());
    // With a width of 1, the half-pixel shift of the horizontal rules centres them on a row of
    // pixels; at whole coordinates they would blur over two.
    cr->set_line_width(1);
    // Only a table's first row draws the rule above; a later row already has the one below its
    // predecessor.
    if (i == 0 || decorations[i - 1].table != decoration.table) {
      cr->move_to(start, y0 + 0.5);
      cr->line_to(start + table->width, y0 + 0.5);
    }
    cr->move_to(start, y1 - 0.5);
    cr->line_to(start + table->width, y1 - 0.5);
    // The rule stands in the middle of the gap: a stop at 86 with a gap of 20 puts it at 76,
    // between the column's edge at 66 and the next one's start.
    for (const int stop : table->stops) {
      cr->move_to(start + stop - style.columnGap / 2.0, y0);
      cr->line_to(start + stop - style.columnGap / 2.0, y1);
    }
    cr->stroke();
  }
  return true;
}

}  // namespace orvane
