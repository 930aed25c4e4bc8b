// The feed's views other than the list itself: the error view with "Riprova", the empty
// view, and the footer under the cards.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "core/ui/progress_ring.h"
#include "core/ui/status_views.h"

namespace orvane {

// "Impossibile caricare il feed", the message and "Riprova" ("feed_retry"). Named
// "feed_error".
class FeedErrorState : public ErrorStateView {
 public:
  explicit FeedErrorState(std::function<void()> onRetry);
};

// A newspaper, "Nessun articolo" and the hint to add sources. Named "feed_empty".
class EmptyFeedState : public EmptyStateView {
 public:
  EmptyFeedState();
};

// Under the cards: a progress ring while a page loads ("feed_footer_progress"), otherwise
// "Sei arrivato in fondo" at the end ("feed_footer_end") or "Carica altri"
// ("feed_load_more").
class FeedFooter : public Gtk::Box {
 public:
  explicit FeedFooter(std::function<void()> onLoadMore);

  void update(bool isLoadingMore, bool hasNextPage);

 private:
  ProgressRing progress_{24};
  Gtk::Label end_;
  Gtk::Button loadMore_;
};

}  // namespace orvane
