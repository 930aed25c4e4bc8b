/*
 * Shows the articles of one story cluster, following the shared page through page_. Each change of
 * the page runs onPageChanged(), which sets the title and picks the loading, error, empty or list
 * view. Choosing an article opens its route, and the error view's retry discards the page for all
 * its watchers.
 */
#include "features/cluster/cluster_screen.h"

#include <string>

#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/icons.h"
#include "core/ui/image_loader.h"
#include "features/article/article_routes.h"

namespace orvane {
namespace {

constexpr const char* kDefaultTitle = "Copertura completa";
constexpr const char* kGenericError = "Impossibile caricare la copertura.";

}  // namespace

ClusterScreen::ClusterScreen(ServiceContainer& services, std::int64_t id)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      router_(services.get<Router>()),
      page_(services.get<ClusterPages>(), id, [this] { onPageChanged(); }),
      topBar_(kDefaultTitle, [this] { router_.back(); }),
      errorView_("cluster", "Impossibile caricare la copertura", [this] { page_.retry(); }),
      emptyView_("cluster_empty", icons::kLayers, 48, "Copertura non disponibile",
                 "Gli altri articoli di questa notizia non sono più visibili."),
      rows_(services.get<ImageLoader>(), "cluster_article_",
            [this](const Article& article) { router_.push(routes::article(article.id)); }) {
  set_name("cluster_screen");
  list_.set_name("cluster_list");
  list_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list_.set_hexpand(true);
  list_.set_vexpand(true);
  column_.property_margin() = 16;
  count_.set_name("cluster_count");
  count_.get_style_context()->add_class("caption");
  count_.set_halign(Gtk::ALIGN_START);
  count_.set_margin_bottom(12);
  column_.pack_start(count_, Gtk::PACK_SHRINK);
  column_.pack_start(rows_, Gtk::PACK_SHRINK);
  // Lets the list scroll to keep the focused row in view when the user moves by keyboard.
  column_.set_focus_vadjustment(list_.get_vadjustment());
  clamp_.add(column_);
  list_.add(clamp_);

  pack_start(topBar_, Gtk::PACK_SHRINK);
  status_.setError(errorView_);
  status_.setEmpty(emptyView_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  // The watch reports changes only, so the page's present state is shown by hand. It comes after
  // show_all_children(), which would otherwise reveal a count that showList() had hidden.
  onPageChanged();
}

void ClusterScreen::onPageChanged() {
  const AsyncValue<ClusterPage>& value = page_.value();
  const ClusterPage* page = value.valueOrNull();
  // The default title stands in while no page is known and when the page's own title is empty.
  topBar_.setTitle(page != nullptr && !page->title.empty() ? page->title : kDefaultTitle);
  if (value.isLoading()) {
    status_.showLoading();
  } else if (page == nullptr) {
    // A failure that is not an ApiException carries no message meant for the user, so the general
    // text is shown.
    auto failure = apiFailure(value.error());
    errorView_.setMessage(failure ? failure->message() : kGenericError);
    status_.showError();
  } else if (page->items.empty()) {
    status_.showEmpty();
  } else {
    showList(*page);
    status_.showContent();
  }
}

void ClusterScreen::showList(const ClusterPage& page) {
  count_.set_text(std::to_string(page.items.size()) + " fonti raccontano questa notizia");
  // The sentence is worded for several sources: three articles give "3 fonti raccontano questa
  // notizia", while for a single one the line is hidden.
  count_.set_visible(page.items.size() > 1);
  rows_.setArticles(page.items);
}

}  // namespace orvane
