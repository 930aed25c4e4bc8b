/*
 * Fills in the texts and widget names of the feed's error and empty views, and builds the footer
 * that ends the list. The footer holds its three widgets from the start and switches between them
 * by visibility alone, through update().
 */
#include "features/feed/feed_status_views.h"

#include <initializer_list>

#include "core/ui/icons.h"

namespace orvane {

FeedErrorState::FeedErrorState(std::function<void()> onRetry)
    : ErrorStateView("feed_error", "Impossibile caricare il feed", "feed_retry",
                     std::move(onRetry)) {}

EmptyFeedState::EmptyFeedState()
    : EmptyStateView(
          "feed_empty", icons::kNewspaper, "Nessun articolo",
          "Aggiungi qualche fonte dalla scheda \"Fonti\": gli articoli compariranno qui.") {}

FeedFooter::FeedFooter(std::function<void()> onLoadMore)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      end_("Sei arrivato in fondo"),
      loadMore_("Carica altri") {
  set_name("feed_footer");
  set_halign(Gtk::ALIGN_CENTER);
  set_margin_top(24);
  set_margin_bottom(24);
  progress_.set_name("feed_footer_progress");
  progress_.set_halign(Gtk::ALIGN_CENTER);
  end_.set_name("feed_footer_end");
  end_.get_style_context()->add_class("caption");
  loadMore_.set_name("feed_load_more");
  loadMore_.get_style_context()->add_class("flat");
  loadMore_.signal_clicked().connect(std::move(onLoadMore));
  pack_start(progress_, Gtk::PACK_SHRINK);
  pack_start(end_, Gtk::PACK_SHRINK);
  pack_start(loadMore_, Gtk::PACK_SHRINK);
  // Without this, a show_all() on a parent would show the ring, the end label and the button
  // together.
  for (Gtk::Widget* state : std::initializer_list<Gtk::Widget*>{&progress_, &end_, &loadMore_})
    state->set_no_show_all(true);
  update(false, false);
}

// Exactly one widget is visible after each call. Loading takes precedence: (true, true) shows the
// ring alone, (false, true) the button, (false, false) the end label.
void FeedFooter::update(bool isLoadingMore, bool hasNextPage) {
  progress_.set_visible(isLoadingMore);
  end_.set_visible(!isLoadingMore && !hasNextPage);
  loadMore_.set_visible(!isLoadingMore && hasNextPage);
}

}  // namespace orvane
