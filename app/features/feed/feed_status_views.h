// The feed's views other than the list itself: the error view with "Riprova", the empty
// view, and the footer under the cards.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "core/ui/page_footer.h"

namespace orvane {

// Centred: the offline cloud, "Impossibile caricare il feed", the message, and "Riprova"
// ("feed_retry"). Named "feed_error".
class FeedErrorState : public Gtk::Box {
 public:
  explicit FeedErrorState(std::function<void()> onRetry);

  void setMessage(const std::string& message);
  std::string message() const { return message_.get_text(); }

 private:
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Label message_;
  Gtk::Button retry_;
  Gtk::Box retryContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image retryIcon_;
  Gtk::Label retryLabel_;
};

// Centred: a newspaper, "Nessun articolo" and the hint to add sources. Named "feed_empty".
class EmptyFeedState : public Gtk::Box {
 public:
  EmptyFeedState();

 private:
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Label message_;
};

// Under the cards: a progress ring while a page loads ("feed_footer_progress"), otherwise
// "Sei arrivato in fondo" at the end ("feed_footer_end") or "Carica altri"
// ("feed_load_more").
class FeedFooter : public PageFooter {
 public:
  explicit FeedFooter(std::function<void()> onLoadMore);
};

}  // namespace orvane
