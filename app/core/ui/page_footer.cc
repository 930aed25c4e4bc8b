/*
 * Builds a progress ring, an end text and a button in one box, and lets update choose which of
 * them is seen. The two flags lead to exactly one visible child, loading taking precedence over
 * the next page.
 */
#include "core/ui/page_footer.h"

#include <initializer_list>

namespace orvane {

PageFooter::PageFooter(const std::string& keyPrefix, const std::string& endText,
                       std::function<void()> onLoadMore)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), end_(endText), loadMore_("Carica altri") {
  set_name(keyPrefix + "_footer");
  set_halign(Gtk::ALIGN_CENTER);
  set_margin_top(24);
  set_margin_bottom(24);
  progress_.set_name(keyPrefix + "_footer_progress");
  progress_.set_halign(Gtk::ALIGN_CENTER);
  end_.set_name(keyPrefix + "_footer_end");
  end_.get_style_context()->add_class("caption");
  loadMore_.set_name(keyPrefix + "_load_more");
  loadMore_.get_style_context()->add_class("flat");
  loadMore_.signal_clicked().connect(std::move(onLoadMore));
  pack_start(progress_, Gtk::PACK_SHRINK);
  pack_start(end_, Gtk::PACK_SHRINK);
  pack_start(loadMore_, Gtk::PACK_SHRINK);
  // Without this, a show_all on a parent would reveal all three at once; set_visible still works
  // on them.
  for (Gtk::Widget* state : std::initializer_list<Gtk::Widget*>{&progress_, &end_, &loadMore_})
    state->set_no_show_all(true);
  // Starts as the end of the list, until the owner reports a next page or a load.
  update(false, false);
}

void PageFooter::update(bool isLoadingMore, bool hasNextPage) {
  progress_.set_visible(isLoadingMore);
  end_.set_visible(!isLoadingMore && !hasNextPage);
  loadMore_.set_visible(!isLoadingMore && hasNextPage);
}

}  // namespace orvane
