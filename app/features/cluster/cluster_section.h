// The reader's section of the other articles that tell the same story, under the
// article's action buttons. Its header ("Copertura completa · N fonti", N from the
// article's cluster reference) and, by the state of the cluster's page: a small loading
// ring; the page's articles other than the one on display (nothing at all when none
// remains); nothing for a cluster the service no longer knows (404); otherwise "Copertura
// non disponibile al momento." with "Riprova". Named "cluster_section"; hidden when it
// shows nothing, whatever show_all() of its parents says.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/models/article.h"
#include "core/state/async_value.h"
#include "core/ui/progress_ring.h"
#include "content/article_rows.h"
#include "features/cluster/cluster_pages.h"

namespace orvane {

class ImageLoader;
class ServiceContainer;

class ClusterSection : public Gtk::Box {
 public:
  // Follows the shared page of `cluster.id`: rows open their article, "Riprova" discards
  // the page for every screen that shows it.
  ClusterSection(ServiceContainer& services, const ClusterRef& cluster, std::int64_t articleId);
  // Shows `pageState` until setPageState() gives another; rows run `onOpen`.
  ClusterSection(ImageLoader& images, const ClusterRef& cluster,
                 const AsyncValue<ClusterPage>& pageState, std::int64_t articleId,
                 std::function<void()> onRetry, ArticleAction onOpen);

  void setPageState(const AsyncValue<ClusterPage>& pageState);

 private:
  std::int64_t articleId_;
  std::unique_ptr<ClusterPageWatch> watch_;

  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Image icon_;
  Gtk::Label title_;
  ProgressRing loading_{20};
  ArticleRows items_;
  Gtk::Box failure_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label failureText_;
  Gtk::Button retry_;
};

}  // namespace orvane
