// The reader ("/article/:id"): one article in full. The top bar has the back button, no
// title, and the save toggle ("article_save_button") and "Condividi", both disabled while
// there is no article. The body is the loading ring, the error view ("Impossibile aprire
// l'articolo" with "Riprova"), or the article's column (article_column.h), scrolling,
// centred and as wide as the body's measure (about 70–75 characters of its text) and the
// column's margins. Everything follows the screen's ReaderController.
//
// A link "#name" in the body scrolls to its target; Alt+Left then scrolls back to where
// the reader was, one jump at a time, before it goes back from the screen.
//
// Keyboard (while shown, reader_shortcuts.h): Ctrl+plus / Ctrl+minus / Ctrl+0 the text
// size, Ctrl+S save, Ctrl+O the original page, Space / Shift+Space / Page Down / Page Up,
// Up / Down and Home / End scroll, and the window's ways back (Escape, Alt+Left, Ctrl+W).
// An article opens with the focus on its text (on "Apri originale" without one), the
// column at its top; Tab walks the controls in order.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/ui/screen_top_bar.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/width_clamp.h"
#include "features/article/reader_controller.h"
#include "features/article/reader_links.h"
#include "features/article/reader_shortcuts.h"

namespace orvane {

class ArticleColumn;
class Router;
class ServiceContainer;

class ArticleScreen : public Gtk::Box {
 public:
  ArticleScreen(ServiceContainer& services, std::int64_t id);
  ~ArticleScreen() override;

  const ReaderState& state() const { return reader_.state(); }

  void share();
  void openOriginal();

 private:
  void onStateChanged();
  void showSaved(bool saved);
  void scroll(ScrollStep step, int direction);
  // The focus on the article's text, the column staying where it is.
  void focusText();
  // The reader marks the article read when it opens; this button marks it unread again.
  void showRead(bool read);
  Task<void> _toggleRead(LifetimeToken alive);
  // Scrolls to `y` of the body, remembering where the view was.
  void jumpTo(int y);
  void jumpBack();
  void scrollTo(double value);

  ServiceContainer& services_;
  Router& router_;
  ReaderController reader_;
  ReaderLinks links_;
  sigc::connection stateChanged_;

  ScreenTopBar topBar_;
  Gtk::Button save_;
  Gtk::Button share_;
  Gtk::Button read_;
  bool shownRead_ = true;
  Lifetime lifetime_;
  StatusStack status_{"article"};
  ErrorStateView error_;
  Gtk::ScrolledWindow scroller_;
  WidthClamp clamp_{0};        // as wide as the body's measure, once there is a body
  std::vector<double> jumps_;  // where the view was before each jump, the latest last
  std::unique_ptr<ArticleColumn> column_;
  // Set while a load runs: the next article shown replaces the column's.
  bool awaitingArticle_ = true;
  ReaderShortcuts shortcuts_;
};

}  // namespace orvane
