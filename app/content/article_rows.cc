/*
 * Shows a list of articles as a box of tiles that setArticles rebuilds in full on each call; the
 * tiles belong to the vector, not to Gtk.
 */
#include "content/article_rows.h"

#include <utility>

#include "core/ui/article_steps.h"

namespace orvane {

ArticleRows::ArticleRows(ImageLoader& images, std::string keyPrefix, ArticleAction onOpen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      images_(images),
      keyPrefix_(std::move(keyPrefix)),
      onOpen_(std::move(onOpen)) {}

void ArticleRows::setArticles(const std::vector<Article>& articles,
                              std::optional<std::int64_t> leaveOut) {
  // Destroying the old tiles also takes them out of the box.
  rows_.clear();
  for (const Article& article : articles) {
    // With leaveOut empty the comparison is false for each id, so nothing is skipped.
    if (article.id == leaveOut) continue;
    auto row = std::make_unique<ArticleListTile>(images_, article, onOpen_);
    row->set_name(keyPrefix_ + std::to_string(article.id));
    row->set_margin_bottom(10);
    pack_start(*row, Gtk::PACK_SHRINK);
    row->show();
    rows_.push_back(std::move(row));
  }
}

void ArticleRows::stepFocus(long step) const {
  articleSteps::stepAmong(rows_, step);
}

}  // namespace orvane
