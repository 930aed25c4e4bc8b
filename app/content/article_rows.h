// A column of article list rows, each named key prefix + article id, with 10 below each;
// tapping a row runs the action given.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/article_cards.h"

namespace orvane {

class ImageLoader;

class ArticleRows : public Gtk::Box {
 public:
  ArticleRows(ImageLoader& images, std::string keyPrefix, ArticleAction onOpen);

  // One row per article, in order, but for the article `leaveOut`.
  void setArticles(const std::vector<Article>& articles,
                   std::optional<std::int64_t> leaveOut = std::nullopt);
  bool empty() const { return rows_.empty(); }
  // Moves the focus `step` rows from the focused one (j / k).
  void stepFocus(long step) const;

 private:
  ImageLoader& images_;
  std::string keyPrefix_;
  ArticleAction onOpen_;
  std::vector<std::unique_ptr<ArticleListTile>> rows_;
};

}  // namespace orvane
