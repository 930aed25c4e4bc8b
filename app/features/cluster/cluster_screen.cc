#include "features/cluster/cluster_screen.h"

#include <initializer_list>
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
  loading_.set_name("cluster_loading");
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
  column_.set_focus_vadjustment(list_.get_vadjustment());
  clamp_.add(column_);
  list_.add(clamp_);

  pack_start(topBar_, Gtk::PACK_SHRINK);
  pack_start(loading_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(errorView_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(emptyView_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(list_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  // Their visibility follows the page, whatever show_all() says.
  for (Gtk::Widget* managed :
       std::initializer_list<Gtk::Widget*>{&loading_, &errorView_, &emptyView_, &list_, &count_})
    managed->set_no_show_all(true);
  onPageChanged();
}

void ClusterScreen::onPageChanged() {
  const AsyncValue<ClusterPage>& value = page_.value();
  const ClusterPage* page = value.valueOrNull();
  topBar_.setTitle(page != nullptr && !page->title.empty() ? page->title : kDefaultTitle);
  if (value.isLoading()) {
    showView(loading_);
  } else if (page == nullptr) {
    auto failure = apiFailure(value.error());
    errorView_.setMessage(failure ? failure->message() : kGenericError);
    showView(errorView_);
  } else if (page->items.empty()) {
    showView(emptyView_);
  } else {
    showList(*page);
    showView(list_);
  }
}

void ClusterScreen::showView(Gtk::Widget& view) {
  showOnly(view, {&loading_, &errorView_, &emptyView_, &list_});
}

void ClusterScreen::showList(const ClusterPage& page) {
  count_.set_text(std::to_string(page.items.size()) + " fonti raccontano questa notizia");
  count_.set_visible(page.items.size() > 1);
  rows_.setArticles(page.items);
}

}  // namespace orvane
