// What the article body (article_body.h) draws beside and over its text: a bar before each
// quotation, and the rules and lined-up columns of its tables.
#pragma once

#include <gtkmm.h>

#include <vector>

#include "features/article/html_document.h"

namespace orvane {

// A table of the body: its tag carries the tab stops where its columns start.
struct BodyTable {
  int id;  // HtmlBlock::table
  Glib::RefPtr<Gtk::TextTag> tag;
  std::vector<int> stops;  // where each column after the first starts, in pixels
  int width;
};

// A block drawn over: a quotation's bar, a table row's rules; offsets from the start of
// its piece's text.
struct BodyDecoration {
  int start;
  int end;
  int quoteDepth;
  int table;  // a table row's table, 0 for none
  int inset;  // list and definition levels around it
};

struct DecorationStyle {
  Gdk::RGBA bar;
  Gdk::RGBA rule;
  int columnGap;       // between a table's columns
  int indentPerLevel;  // the body's indentation of a level
};

// Sets the tab stops of the document's tables after their widest cells, measured with
// `layout` (in the body's font); columns wider than `measure` together share it in
// proportion. Tables `tables` lacks are added, their tags to `tagTable`.
void alignTables(const HtmlDocument& document, const Glib::RefPtr<Pango::Layout>& layout,
                 int columnGap, int measure, const Glib::RefPtr<Gtk::TextTagTable>& tagTable,
                 std::vector<BodyTable>& tables);

// Draws the decorations of a piece whose text starts at `contentStart`, those in view;
// false once one is below the view, as all after it are.
bool drawDecorations(Gtk::TextView& view, const Cairo::RefPtr<Cairo::Context>& cr,
                     const DecorationStyle& style, int contentStart,
                     const std::vector<BodyDecoration>& decorations,
                     const std::vector<BodyTable>& tables);

}  // namespace orvane
