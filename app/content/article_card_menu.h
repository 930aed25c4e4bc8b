// The context menu of an article card, opened with the secondary button, the Menu key or
// Shift+F10: "Segna come letto" or "Segna come non letto" by the article's read state.
#pragma once

#include <gtkmm.h>

#include <functional>

#include "core/models/article.h"

namespace orvane {

class ArticleCardFrame;

class ArticleCardMenu {
 public:
  // `toggle` gets the card's article as it is when the entry is chosen.
  ArticleCardMenu(ArticleCardFrame& card, std::function<void(const Article&)> toggle);
  ~ArticleCardMenu();
  ArticleCardMenu(const ArticleCardMenu&) = delete;
  ArticleCardMenu& operator=(const ArticleCardMenu&) = delete;

  Gtk::Menu& menu() { return menu_; }
  void open(const GdkEvent* trigger);

 private:
  ArticleCardFrame& card_;
  std::function<void(const Article&)> toggle_;
  Gtk::Menu menu_;
  Gtk::MenuItem readEntry_;
  sigc::connection pressed_;
  sigc::connection popup_;
};

}  // namespace orvane
