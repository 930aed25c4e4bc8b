// The reader's article view: one column, top to bottom, of the source line, the headline,
// the date row with the text size buttons, the summary and the topic chips, the reader
// panel (full text only), the lead image, the body (or the excerpt and a note), the row
// of "Apri originale", "Discussione" and "Salva", and the story's cluster section.
//
// setArticle() shows another article (a reload); update() follows the reader's state,
// changing only what differs: the body is set again only when its HTML pieces change.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "content/article_parts.h"
#include "core/models/article.h"
#include "core/ui/article_image.h"
#include "core/ui/relative_time_label.h"
#include "core/ui/wrap_row.h"
#include "features/article/article_body.h"
#include "features/article/reader_cards.h"
#include "features/article/reader_panel.h"

namespace orvane {

class ClusterSection;
class ReaderController;
class ReaderLinks;
class ServiceContainer;

class ArticleColumn : public Gtk::Box {
 public:
  static constexpr int kImageHeight = 260;

  ArticleColumn(ServiceContainer& services, ReaderController& reader, ReaderLinks& links,
                const Article& article);
  ~ArticleColumn() override;

  void setArticle(const Article& article);
  void update(const ReaderState& state);

  ArticleBody& body() { return body_; }
  // The focus on the body, or on "Apri originale" for an article without its text.
  void focusText();

 private:
  void showTopics(const std::vector<Topic>& topics);
  void showCluster(const Article& article);
  void setExcerptScale(double scale);

  ServiceContainer& services_;
  ReaderController& reader_;
  ReaderLinks& links_;
  std::string url_;
  std::optional<std::string> discussionUrl_;

  ArticleSourceLine source_;
  Gtk::Label title_;
  Gtk::Box dateRow_{Gtk::ORIENTATION_HORIZONTAL, 4};
  RelativeTimeLabel date_;
  Gtk::Button smaller_;
  Gtk::Button larger_;

  Gtk::Box aiBox_{Gtk::ORIENTATION_VERTICAL, 0};
  SummaryCard summary_{""};
  WrapRow topics_{8, 4};
  std::vector<std::unique_ptr<Gtk::Button>> chips_;

  ReaderPanel panel_;
  ArticleImage image_;
  ArticleBody body_;
  std::vector<std::string> pieces_;
  Gtk::Box withoutText_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label excerpt_;
  Gtk::Label note_;

  WrapRow buttons_{12, 8};
  Gtk::Button original_;
  Gtk::Button discussion_;
  Gtk::Button saveBottom_;

  std::unique_ptr<ClusterSection> cluster_;
  std::optional<ClusterRef> clusterShown_;
};

}  // namespace orvane
