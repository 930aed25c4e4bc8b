/*
 * Builds all the widgets of the section once and then turns each page state into which of them are
 * visible. The constructor that follows a shared page delegates to the one that shows a given
 * state, and its watch then passes every new value to setPageState(). That method alone fills the
 * rows and chooses between ring, rows, failure line and a hidden section.
 */
#include "features/cluster/cluster_section.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/image_loader.h"
#include "features/article/article_routes.h"

namespace orvane {

// The delegated constructor runs to its end before this body, so the section already stands in its
// loading state when watch_ is created. The retry callback reads watch_ only on a click, after it
// is set.
ClusterSection::ClusterSection(ServiceContainer& services, const ClusterRef& cluster,
                               std::int64_t articleId)
    : ClusterSection(
          services.get<ImageLoader>(), cluster, AsyncValue<ClusterPage>::loading(), articleId,
          [this] { watch_->retry(); },
          [&router = services.get<Router>()](const Article& article) {
            router.push(routes::article(article.id));
          }) {
  watch_ = std::make_unique<ClusterPageWatch>(services.get<ClusterPages>(), cluster.id,
                                              [this] { setPageState(watch_->value()); });
  // The shared page may already hold a value, which replaces the loading state given above.
  setPageState(watch_->value());
}

ClusterSection::ClusterSection(ImageLoader& images, const ClusterRef& cluster,
                               const AsyncValue<ClusterPage>& pageState, std::int64_t articleId,
                               std::function<void()> onRetry, ArticleAction onOpen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      articleId_(articleId),
      title_("Copertura completa · " + std::to_string(cluster.size) + " fonti"),
      items_(images, "cluster_reader_item_", std::move(onOpen)),
      failureText_("Copertura non disponibile al momento."),
      retry_("Riprova") {
  set_name("cluster_section");
  icon_.set_from_icon_name(icons::kLayers, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icon_.set_pixel_size(20);
  icon_.get_style_context()->add_class("primary-icon");
  hideFromScreenReaders(icon_);
  title_.set_name("cluster_section_title");
  markHeading(title_);
  title_.get_style_context()->add_class("title-text");
  title_.get_style_context()->add_class("cluster-section-title");
  title_.set_halign(Gtk::ALIGN_START);
  title_.set_line_wrap(true);
  header_.pack_start(icon_, Gtk::PACK_SHRINK);
  header_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);

  loading_.set_name("cluster_section_loading");
  loading_.set_margin_top(12);
  items_.set_margin_top(10);
  failure_.set_margin_top(8);
  failureText_.set_name("cluster_section_unavailable");
  failureText_.get_style_context()->add_class("secondary-text");
  failureText_.set_halign(Gtk::ALIGN_START);
  failureText_.set_line_wrap(true);
  failureText_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  failureText_.set_xalign(0);
  retry_.set_name("cluster_section_retry");
  retry_.get_style_context()->add_class("flat");
  retry_.set_valign(Gtk::ALIGN_CENTER);
  retry_.signal_clicked().connect(std::move(onRetry));
  failure_.pack_start(failureText_, Gtk::PACK_EXPAND_WIDGET);
  failure_.pack_start(retry_, Gtk::PACK_SHRINK);

  pack_start(header_, Gtk::PACK_SHRINK);
  pack_start(loading_, Gtk::PACK_SHRINK);
  pack_start(items_, Gtk::PACK_SHRINK);
  pack_start(failure_, Gtk::PACK_SHRINK);
  show_all_children();
  // The flag comes after show_all_children(): set earlier, it would make that call skip these
  // boxes and leave the text and button inside failure_ hidden.
  for (Gtk::Widget* managed :
       std::initializer_list<Gtk::Widget*>{this, &loading_, &items_, &failure_})
    managed->set_no_show_all(true);
  setPageState(pageState);
}

void ClusterSection::setPageState(const AsyncValue<ClusterPage>& pageState) {
  items_.setArticles(pageState.hasData() ? pageState.value().items : std::vector<Article>{},
                     articleId_);
  bool shown = true;
  if (pageState.hasData()) {
    // A page with no article but the one on display leaves no rows, so the header goes too.
    shown = !items_.empty();
  } else if (pageState.hasError()) {
    auto failure = apiFailure(pageState.error());
    // On a 404 failure_ is still made visible below, but inside a hidden section; an error that is
    // no API failure keeps the section shown.
    shown = !(failure && failure->statusCode() == 404);
  }
  loading_.set_visible(pageState.isLoading());
  items_.set_visible(!items_.empty());
  failure_.set_visible(pageState.hasError());
  set_visible(shown);
}

}  // namespace orvane
